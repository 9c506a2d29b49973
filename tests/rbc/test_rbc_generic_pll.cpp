// The generic PLL getters bound by name: false in every case, the gates, the
// families and their PLL kind word, the assigned output frequency, the tables
// handed to clockcalc and the texts of failed casts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clockcalc.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rbc_pll_fixture.h"
#include "rulecasts.h"

namespace {

// The family first: every case names one.
struct DEVICE : rbctest::PLL_DEVICE {
    explicit DEVICE(int32_t family, bool with_device = true) : PLL_DEVICE(with_device, family) {}
};


rbctest::LIBRARY& library() {
    static rbctest::LIBRARY* l = new rbctest::LIBRARY(RBC_LIBRARY);
    return *l;
}

// The dependency records by the layout rules: output-counter getters 56
// values, the PLL output getter 57, the reference-clock getter its boolean.
std::vector<std::string> counter_kinds() {
    std::vector<std::string> k = {"time", "time", "time", "int", "bool"};
    for (int n = 1; n <= 17; ++n) k.insert(k.end(), {"time", "time", "int"});
    return k;
}
std::vector<std::string> output_kinds() {
    std::vector<std::string> k = {"time", "bool", "time"};
    for (int n = 0; n <= 17; ++n) k.insert(k.end(), {"time", "time", "int"});
    return k;
}
void set_time(rbctest::RECORD& r, std::size_t k, const BIG_TIME& t, bool valid = true) {
    std::memcpy(r.data() + r.offset(k), &t, sizeof(t));
    r.set_valid(k, valid ? 1 : 0);
}

struct ACF {
    int32_t pll_type;
    bool pll_type_valid;
    BIG_TIME channel_spacing;
    bool channel_spacing_valid;
    int32_t a2;
    bool a2_valid;
    int32_t a3;
    bool a3_valid;
    BIG_TIME output_clock_frequency;
    bool output_clock_frequency_valid;
};
static_assert(offsetof(ACF, channel_spacing) == 8 && offsetof(ACF, output_clock_frequency) == 48,
              "pairs at their natural alignment");

ACF acf(int32_t type, bool valid) {
    return ACF{type, valid, BIG_TIME("5 MHz", true), true, 0, false, 0, false, BIG_TIME(), false};
}

struct GETTER {
    const char* name;
    const char* function;
    bool counter;  // an output-counter getter (else PLL output or reference clock)
};
const GETTER k_getters[] = {
    {"rbc_get_reference_clock_frequency_generic_pll_legal_values", "pll_get_reference_clock_frequency_range", false},
    {"rbc_get_output_clock_frequency_generic_pll_legal_values", "pll_get_veltorv_counter_output_clock_frequency_values", true},
    {"rbc_get_phase_shift_generic_pll_legal_values", "pll_get_veltorv_counter_phase_shift_values", true},
    {"rbc_get_duty_cycle_generic_pll_legal_values", "pll_get_veltorv_counter_duty_cycle_values", true},
    {"rbc_get_pll_output_clock_frequency_generic_pll_legal_values", "pll_get_veltorv_pll_output_clock_frequency_values", false},
};

// Scripts one value into the function's result; the count appended.
std::size_t script_one_value(const std::string& function) {
    if (function == "pll_get_reference_clock_frequency_range") {
        const PLL_FREQUENCY_RANGE_TYPE r = {10, 20, 0, 0};
        CLOCKCALC_FAKE::set_result(function, &r, sizeof(r));
    } else if (function == "pll_get_veltorv_counter_duty_cycle_values") {
        const int32_t ints[2] = {1, 55};
        CLOCKCALC_FAKE::set_result(function, ints, sizeof(ints));
    } else {
        const PLL_FREQUENCY_VALUE_TYPE f = {1000000, 0, 0};
        CLOCKCALC_FAKE::set_result(function, &f, sizeof(f));
    }
    return 1;
}

// Calls a getter with a container of its element prefilled with one value;
// answers the answer and the count added.
struct OUTCOME {
    bool answer;
    long added;
};
OUTCOME call(const GETTER& g, int flow, const void* params, const ACF& a) {
    rbctest::GETTER f = library().getter(g.name);
    if (!f) throw std::runtime_error(std::string("not exported: ") + g.name);
    const rbctest::FLAGS flags;
    const std::string name = g.name;
    if (name == "rbc_get_reference_clock_frequency_generic_pll_legal_values") {
        RBC_LEGAL_RANGES<BIG_TIME> v(1);
        const bool answer = f(flow, params, &a, nullptr, flags.bytes, nullptr, &v);
        return {answer, static_cast<long>(v.size()) - 1};
    }
    if (name == "rbc_get_duty_cycle_generic_pll_legal_values") {
        RBC_LEGAL_VALUES<int> v(1, -1);
        const bool answer = f(flow, params, &a, nullptr, flags.bytes, nullptr, &v);
        return {answer, static_cast<long>(v.size()) - 1};
    }
    RBC_LEGAL_VALUES<BIG_TIME> v(1);
    const bool answer = f(flow, params, &a, nullptr, flags.bytes, nullptr, &v);
    return {answer, static_cast<long>(v.size()) - 1};
}

bool in_six(int32_t family) {
    return family == 8 || family == 9 || family == 10 || family == 17 || family == 41 || family == 48;
}

TEST(GenericPll, FalseInEveryCaseWithValuesOnlyForTheSixFamiliesAndAPassedGate) {
    rbctest::RECORD counter(counter_kinds()), output(output_kinds());
    const unsigned char refclk = 1;
    for (const GETTER& g : k_getters)
        for (int32_t family : {8, 9, 10, 17, 41, 48, 7, 50})
            for (int gate = 0; gate < 3; ++gate)
                for (int flow : {0, 1})
                    for (bool answering : {true, false}) {
                        SCOPED_TRACE(std::string(g.name) + " family " + std::to_string(family) + " gate " +
                                     std::to_string(gate) + " flow " + std::to_string(flow) +
                                     (answering ? " answering" : " declining"));
                        DEVICE device(family);
                        script_one_value(g.function);
                        if (!answering) CLOCKCALC_FAKE::set_answer(g.function, 0);
                        // gate 0: FPLL valid; 1: 118 not valid; 2: another type, valid.
                        const ACF a = gate == 0 ? acf(118, true) : gate == 1 ? acf(118, false) : acf(117, true);
                        const void* params = g.counter ? static_cast<const void*>(counter.data())
                                             : std::string(g.name).find("pll_output") != std::string::npos
                                                 ? static_cast<const void*>(output.data())
                                                 : static_cast<const void*>(&refclk);
                        const OUTCOME o = call(g, flow, params, a);
                        EXPECT_FALSE(o.answer);
                        const bool gated = std::string(g.name).find("pll_output") != std::string::npos
                                               ? true
                                               : std::string(g.name) ==
                                                         "rbc_get_output_clock_frequency_generic_pll_legal_values"
                                                     ? gate == 0 || flow != 0
                                                     : gate == 0;
                        const bool computes = gated && in_six(family);
                        EXPECT_EQ(o.added, computes && answering ? 1 : 0);
                        const auto& calls = CLOCKCALC_FAKE::calls();
                        ASSERT_EQ(calls.size(), computes ? 1u : 0u);
                        if (computes) {
                            EXPECT_EQ(calls[0].function, g.function);
                            EXPECT_EQ(calls[0].device_word4, family == 10 || family == 41 ? 6 : 0);
                        }
                    }
}

TEST(GenericPll, AnAssignedOutputFrequencyIsAppendedWithoutDeviceSettings) {
    DEVICE device(7, false);
    rbctest::RECORD output(output_kinds());
    ACF a = acf(117, true);
    a.output_clock_frequency = BIG_TIME("125 MHz", true);
    a.output_clock_frequency_valid = true;
    RBC_LEGAL_VALUES<BIG_TIME> v = {BIG_TIME("1 MHz", true)};
    auto f = library().getter("rbc_get_pll_output_clock_frequency_generic_pll_legal_values");
    EXPECT_FALSE(f(3, output.data(), &a, nullptr, rbctest::FLAGS().bytes, nullptr, &v));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].get_time_value(), 125000000);
    EXPECT_TRUE(CLOCKCALC_FAKE::calls().empty());
}

TEST(GenericPll, TablesHandedToClockcalcByOutputClock) {
    DEVICE device(48);
    // Output-counter getters: clock N (1 to 17) in entry N - 1; entry 17 keeps its start values.
    rbctest::RECORD counter(counter_kinds());
    counter.set_byte(4, 1);  // the boolean, its valid byte clear
    for (int n = 1; n <= 17; ++n) {
        const std::size_t k = 5 + 3 * (n - 1);
        if (n % 2) {
            set_time(counter, k, BIG_TIME(1000 * n, BIG_TIME::HERTZ));
            set_time(counter, k + 1, BIG_TIME(10 * n, BIG_TIME::PICOSECOND));
            counter.set_int(k + 2, n);
            counter.set_valid(k + 2, 1);
        } else {
            counter.set_int(k + 2, n);  // not valid: keeps 50
        }
    }
    ACF a = acf(118, true);
    call(k_getters[2], 0, counter.data(), a);
    const CLOCKCALC_FAKE::TABLES& t = CLOCKCALC_FAKE::last_tables();
    EXPECT_EQ(t.flag, PLL_TRUE) << "the boolean is read without its valid byte";
    EXPECT_EQ(t.duty_cycle, 50) << "no valid desired duty cycle";
    for (int e = 0; e < 18; ++e) {
        SCOPED_TRACE("entry " + std::to_string(e));
        const int n = e + 1;
        const bool filled = e < 17 && n % 2;
        EXPECT_EQ(t.frequencies[e].hertz, filled ? 1000u * n : 0u);
        EXPECT_EQ(t.frequencies[e].code, 0);
        EXPECT_EQ(t.phases[e].picoseconds, filled ? 10 * n : 0);
        EXPECT_EQ(t.phases[e].code, 1);
        EXPECT_EQ(t.duty_cycles[e], filled ? n : 50);
    }
    // The PLL output getter: clock N (0 to 17) in entry N.
    rbctest::RECORD output(output_kinds());
    for (int n = 0; n <= 17; ++n) {
        set_time(output, 3 + 3 * n, BIG_TIME(2000 + n, BIG_TIME::HERTZ));
        output.set_int(3 + 3 * n + 2, 60 + n);
        output.set_valid(3 + 3 * n + 2, 1);
    }
    call(k_getters[4], 0, output.data(), a);
    EXPECT_EQ(CLOCKCALC_FAKE::last_tables().flag, PLL_FALSE);
    for (int e = 0; e < 18; ++e) {
        EXPECT_EQ(CLOCKCALC_FAKE::last_tables().frequencies[e].hertz, 2000u + e);
        EXPECT_EQ(CLOCKCALC_FAKE::last_tables().duty_cycles[e], 60 + e);
    }
}

TEST(GenericPll, AFailedCastIsTheInternalErrorNamingIt) {
    struct CASE {
        int getter;
        int clock;  // the output clock whose frequency does not convert; -1: the result's cast fails
        const char* text;
    };
    const CASE cases[] = {
        {1, 5, "RBC_CAST_UTILITY::cast(param_values.outclk5_cga_time_output_clock_frequency, "
               "&pll_output_counter_output_clock_frequency_array[index])"},
        {4, 0, "RBC_CAST_UTILITY::cast(param_values.outclk0_cga_time_output_clock_frequency, "
               "&pll_output_counter_output_clock_frequency_array[index])"},
        {0, -1, "RBC_CAST_UTILITY::cast(legal_range, legal_values)"},
        {1, -1, "RBC_CAST_UTILITY::cast(frequency_array, legal_values)"},
        {2, -1, "RBC_CAST_UTILITY::cast(phase_array, legal_values)"},
        {3, -1, "RBC_CAST_UTILITY::cast(int_array, legal_values)"},
        {4, -1, "RBC_CAST_UTILITY::cast(frequency_array, legal_values)"},
    };
    for (const CASE& c : cases) {
        const GETTER& g = k_getters[c.getter];
        SCOPED_TRACE(std::string(g.name) + " " + c.text);
        DEVICE device(41);
        rbctest::RECORD counter(counter_kinds()), output(output_kinds());
        ACF a = acf(118, true);
        a.channel_spacing_valid = false;
        const unsigned char refclk = 0;
        if (c.clock > 0) set_time(counter, 5 + 3 * (c.clock - 1), BIG_TIME("3 ns", true));
        if (c.clock == 0) set_time(output, 3, BIG_TIME("3 ns", true));
        if (c.clock < 0) RBC_CAST_UTILITY::set_fail_for_test(true);
        const void* params = g.counter ? static_cast<const void*>(counter.data())
                             : c.getter == 4 ? static_cast<const void*>(output.data())
                                             : static_cast<const void*>(&refclk);
        try {
            call(g, 0, params, a);
            ADD_FAILURE() << "no internal error";
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), c.text);
            EXPECT_EQ(e.file(), "db/rbc/rbc_generic_pll");
        }
    }
}

}  // namespace
