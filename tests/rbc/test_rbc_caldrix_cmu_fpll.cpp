// The CMU fPLL frequency and reference-clock-switch getters bound by name:
// false in every case, the clocks handed to clockcalc by output clock, the
// mode flag, conversions before the device settings and the cast texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clockcalc.h"
#include "diagpost.h"
#include "rbc_getter_types.h"
#include "rbc_bound_getter.h"
#include "rbc_harness.h"
#include "rbc_pll_fixture.h"
#include "rulecasts.h"

namespace {

// Each test looks a getter up here by its full string name and calls it with a flow number, the
// raw bytes of a parameter record, flags and an untyped output container. What the getter passed
// on is then read back from the fake clock library's call log. A misspelt name or a shifted record
// position therefore shows up only when the test runs, not when it compiles.
rbctest::GETTER getter(const std::string& name) { return rbctest::bound_getter(name); }

// Fifteen fields: the reference clock at 0, the mode at 2, then three fields for each of the four
// output clocks. Clock k has its frequency at 3 + 3k, its phase shift at 4 + 3k and its duty cycle
// at 5 + 3k, so clock 2 sits at 9, 10 and 11.
std::vector<std::string> vco_kinds() {
    std::vector<std::string> k = {"time", "time", "int"};
    for (int c = 0; c < 4; ++c) k.insert(k.end(), {"time", "time", "int"});
    return k;
}
// Also fifteen fields, but in another order: reference clock, VCO frequency, then the getter's own
// clock at 2 to 4 and the mode at 5. The three remaining clocks follow from 6 in steps of three. A
// record built for one layout has its values in the wrong places for the other.
std::vector<std::string> output_kinds() {
    std::vector<std::string> k = {"time", "time", "time", "time", "int", "int"};
    for (int c = 0; c < 3; ++c) k.insert(k.end(), {"time", "time", "int"});
    return k;
}
// The record is raw bytes, so the time is copied in at the field's own offset and the field is
// then marked valid separately. The field must be of kind "time". ASSERT_TRUE needs a void
// function and leaves only this helper, not the calling test.
void set_hz(rbctest::RECORD& r, std::size_t k, int64_t hz) {
    BIG_TIME t;
    ASSERT_TRUE(t.set_time(hz, BIG_TIME::HERTZ));
    std::memcpy(r.data() + r.offset(k), &t, sizeof(t));
    r.set_valid(k, 1);
}
void set_ps(rbctest::RECORD& r, std::size_t k, int64_t ps) {
    const BIG_TIME t(ps, BIG_TIME::PICOSECOND);
    std::memcpy(r.data() + r.offset(k), &t, sizeof(t));
    r.set_valid(k, 1);
}
// The value is stored even when the field is marked not valid, which lets a test tell a getter
// that reads the stored value from one that respects the valid mark.
void set_int(rbctest::RECORD& r, std::size_t k, int32_t v, bool valid = true) {
    r.set_int(k, v);
    r.set_valid(k, valid ? 1 : 0);
}

// The digit picks which of the four output clocks, 0 to 3, the getter answers for; the rest of the
// name is the same for all four.
std::string output_name(int n) {
    return "rbc_get_cmu_fpll_output_clock_frequency_" + std::to_string(n) + "_caldrix_pll_config_legal_values";
}
const char* const k_vco = "rbc_get_cmu_fpll_vco_frequency_caldrix_pll_config_legal_values";

// The output getter for clock n with clock k at 1000 + 100 k Hz, 10 + k ps
// and duty 20 + k, its own clock at positions 3-5, the others after the mode.
rbctest::RECORD output_record(int n, int32_t mode, bool mode_valid) {
    rbctest::RECORD r(output_kinds());
    set_hz(r, 0, 100000000);
    set_hz(r, 1, 2000000000);
    set_hz(r, 2, 1000 + 100 * n);
    set_ps(r, 3, 10 + n);
    set_int(r, 4, 20 + n);
    set_int(r, 5, mode, mode_valid);
    // The other clocks stay in ascending order and close the gap left by clock n. For n = 2, clock
    // 0 lands at 6 to 8, clock 1 at 9 to 11 and clock 3 at 12 to 14. The counter moves only for a
    // clock that is written, so it ends at 3.
    for (int k = 0, other = 0; k < 4; ++k) {
        if (k == n) continue;
        set_hz(r, 6 + 3 * other, 1000 + 100 * k);
        set_ps(r, 7 + 3 * other, 10 + k);
        set_int(r, 8 + 3 * other, 20 + k);
        ++other;
    }
    return r;
}

TEST(CaldrixCmuFpll, OutputClocksHandedInClockOrderWithTheModeFlag) {
    struct CASE {
        int n;
        int32_t mode;
        bool mode_valid;
        int64_t flag;
    };
    // The flag is 1 for mode 1 and 0 for the modes 0, 2 and -1. The second case marks mode 1 as
    // not valid and still expects 1, so the stored mode counts whatever its valid mark says.
    const CASE cases[] = {{2, 1, true, 1}, {2, 1, false, 1}, {0, 0, true, 0}, {3, 2, true, 0}, {1, -1, false, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE("clock " + std::to_string(c.n) + " mode " + std::to_string(c.mode));
        rbctest::PLL_DEVICE device;
        // The fake library answers with this one entry, and its first number must come back as the
        // time value of the single legal value.
        const PLL_FREQUENCY_VALUE_TYPE one = {500000, 0, 0};
        CLOCKCALC_FAKE::set_result("pll_get_caldrix_cmu_fpll_output_clock_frequency_values", &one, sizeof(one));
        const rbctest::RECORD r = output_record(c.n, c.mode, c.mode_valid);
        RBC_LEGAL_VALUES<BIG_TIME> v;
        const rbctest::FLAGS flags;
        // The answer is false although a value is appended, so a caller must look at the container
        // and not at the return value to learn whether there are frequencies.
        EXPECT_FALSE(getter(output_name(c.n))(1, r.data(), nullptr, nullptr, flags.bytes, nullptr, &v));
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].get_time_value(), 500000);
        ASSERT_EQ(CLOCKCALC_FAKE::calls().size(), 1u);
        const CLOCKCALC_FAKE::CALL& call = CLOCKCALC_FAKE::calls()[0];
        EXPECT_EQ(call.device_word4, 0);
        // The order is the flag, the getter's own frequency, phase shift and duty cycle, then four
        // frequencies, four phase shifts and four duty cycles by clock number. For clock 2 with
        // mode 1 this starts 1, 1200, 12, 22, 1000, 1100. The own clock appears twice: once in
        // front and once in its numbered slot, although the record holds it only once.
        const std::vector<int64_t> expected = {c.flag,   1000 + 100 * c.n, 10 + c.n, 20 + c.n, 1000, 1100, 1200,
                                               1300,     10,               11,       12,       13,   20,   21,
                                               22,       23};
        EXPECT_EQ(call.args, expected);
    }
}

TEST(CaldrixCmuFpll, VcoGetterTakesTheClocksInRecordOrder) {
    rbctest::PLL_DEVICE device;
    rbctest::RECORD r(vco_kinds());
    set_hz(r, 0, 100000000);
    // Mode 1 is stored but marked not valid, and the flag expected below is still 1, as with the
    // output getters.
    set_int(r, 2, 1, false);
    for (int k = 0; k < 4; ++k) {
        // The phase shift at 4 + 3k is left out on purpose, so that one call shows valid
        // frequencies and duty cycles next to phase shifts that fall back to zero.
        set_hz(r, 3 + 3 * k, 1000 + 100 * k);
        set_int(r, 5 + 3 * k, 20 + k);
    }
    RBC_LEGAL_VALUES<BIG_TIME> v(1);
    const rbctest::FLAGS flags;
    EXPECT_FALSE(getter(k_vco)(3, r.data(), nullptr, nullptr, flags.bytes, nullptr, &v));
    ASSERT_EQ(CLOCKCALC_FAKE::calls().size(), 1u);
    // Phase shifts not valid: zero.
    const std::vector<int64_t> expected = {1, 1000, 1100, 1200, 1300, 0, 0, 0, 0, 20, 21, 22, 23};
    EXPECT_EQ(CLOCKCALC_FAKE::calls()[0].args, expected);
}

TEST(CaldrixCmuFpll, NothingValidStillAsksWithZerosAndFifty) {
    for (const std::string& name : {std::string(k_vco), output_name(1)}) {
        SCOPED_TRACE(name);
        rbctest::PLL_DEVICE device;
        // No field is set here, so each argument seen by the library is a default chosen by the
        // getter.
        const rbctest::RECORD r(name == k_vco ? vco_kinds() : output_kinds());
        RBC_LEGAL_VALUES<BIG_TIME> v;
        const rbctest::FLAGS flags;
        EXPECT_FALSE(getter(name)(3, r.data(), nullptr, nullptr, flags.bytes, nullptr, &v));
        ASSERT_EQ(CLOCKCALC_FAKE::calls().size(), 1u);
        // A missing frequency or phase shift becomes 0 and a missing duty cycle becomes 50. The
        // VCO getter sends 13 values, the flag and three groups of four; an output getter sends
        // 16, since its own frequency, phase shift and duty cycle come first.
        std::vector<int64_t> expected = name == k_vco ? std::vector<int64_t>{0} : std::vector<int64_t>{0, 0, 0, 50};
        expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, 0, 0, 50, 50, 50, 50});
        EXPECT_EQ(CLOCKCALC_FAKE::calls()[0].args, expected);
    }
}

// Without a device, or when the library declines, the container is kept.
TEST(CaldrixCmuFpll, NoDeviceOrDecliningLibraryKeepsTheContainer) {
    for (bool with_device : {false, true})
        for (const std::string& name : {std::string(k_vco), output_name(0), output_name(3)}) {
            SCOPED_TRACE(name + (with_device ? " declining" : " no device"));
            rbctest::PLL_DEVICE device(with_device);
            CLOCKCALC_FAKE::set_answer("pll_get_caldrix_cmu_fpll_vco_frequency_values", 0);
            CLOCKCALC_FAKE::set_answer("pll_get_caldrix_cmu_fpll_output_clock_frequency_values", 0);
            // Clock 3's getter gets the record built for clock 0 as well. That does no harm,
            // because the layout is the same for each output getter and only the number of calls
            // and the container size are checked.
            const rbctest::RECORD r = name == k_vco ? rbctest::RECORD(vco_kinds()) : output_record(0, 1, true);
            RBC_LEGAL_VALUES<BIG_TIME> v(2);
            const rbctest::FLAGS flags;
            EXPECT_FALSE(getter(name)(3, r.data(), nullptr, nullptr, flags.bytes, nullptr, &v));
            EXPECT_EQ(v.size(), 2u);
            // A declining library was asked once, while without a device the getter gives up
            // before asking. Both leave the two elements in place.
            EXPECT_EQ(CLOCKCALC_FAKE::calls().size(), with_device ? 1u : 0u);
        }
}

// The conversions come first: a failing one ends the call even without a
// current device.
TEST(CaldrixCmuFpll, AFailedCastIsTheInternalErrorNamingIt) {
    struct CASE {
        const char* name;
        int succeeding;
        bool with_device;
        const char* text;
    };
    const std::string out2 = output_name(2);
    // The number is how many casts succeed before one fails, so it fixes the order of the casts.
    // An output getter casts the reference clock, the VCO frequency, its own frequency and its own
    // phase shift as casts 0 to 3, then frequency and phase shift for clocks 0 to 3 as casts 4 to
    // 11. Clock 2's frequency is thus 4 + 2 * 2 = 8. Cast 12 converts the library's answer, which
    // is why only that case needs a device.
    const CASE cases[] = {
        {k_vco, 0, false,
         "RBC_CAST_UTILITY::cast(param_values.this_cga_time_reference_clock_frequency, &reference_clock_frequency)"},
        {out2.c_str(), 1, false,
         "RBC_CAST_UTILITY::cast(param_values.this_cga_time_vco_frequency, &pll_vco_frequency)"},
        {out2.c_str(), 2, false,
         "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_2, &desired_output_clock_frequency)"},
        {out2.c_str(), 3, false, "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift_2, &desired_phase_shift)"},
        {out2.c_str(), 4, false,
         "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_0, "
         "&pll_output_counter_output_clock_frequency_array[index])"},
        {out2.c_str(), 5, false,
         "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift_0, "
         "&pll_output_counter_phase_shift_array[index])"},
        {out2.c_str(), 8, false,
         "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_2, "
         "&pll_output_counter_output_clock_frequency_array[index])"},
        {out2.c_str(), 12, true, "RBC_CAST_UTILITY::cast(frequency_array, legal_values)"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        rbctest::PLL_DEVICE device(c.with_device);
        // The VCO case needs just a valid reference clock, because its very first cast is the one
        // that fails.
        const rbctest::RECORD r = std::string(c.name) == k_vco ? [] {
            rbctest::RECORD v(vco_kinds());
            set_hz(v, 0, 100000000);
            return v;
        }()
                                                               : output_record(2, 0, true);
        RBC_CAST_UTILITY::set_fail_after_for_test(c.succeeding);
        RBC_LEGAL_VALUES<BIG_TIME> v;
        const rbctest::FLAGS flags;
        try {
            getter(c.name)(3, r.data(), nullptr, nullptr, flags.bytes, nullptr, &v);
            // Reached only when the getter returns normally; without it a getter that swallowed
            // the failure would pass unnoticed.
            ADD_FAILURE() << "no internal error";
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), c.text);
            EXPECT_EQ(e.file(), "db/rbc/rbc_caldrix_cmu_fpll");
        }
    }
}

TEST(CaldrixCmuFpll, ReferenceClockSwitchesFalseAfterAppending) {
    const char* const record = "PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS";
    struct CASE {
        const char* member;
        bool is_int;
    };
    const CASE cases[] = {{"pll_manu_clk_sw_en", false}, {"pll_auto_clk_sw_en", false},
                          {"pll_clk_loss_sw_en", false}, {"pll_clk_sw_dly", true}};
    for (const CASE& c : cases)
        for (int setup = 0; setup < 3; ++setup) {  // 0 filled, 1 no device, 2 failing cast
            SCOPED_TRACE(std::string(c.member) + " setup " + std::to_string(setup));
            rbctest::PLL_DEVICE device(setup != 1);
            // Two values followed by their count, so both true and false are on offer to the
            // getter.
            PLL_BOOL_PARAMETER_STRUCT both = {{PLL_TRUE, PLL_FALSE}, 2};
            // A full block of 4097 numbers is set, one count and room for 4096 values, although
            // only the delays 4 and 5 are in use.
            std::vector<int32_t> delays(4097, 0);  // a count, then the values
            delays[0] = 2;
            delays[1] = 4;
            delays[2] = 5;
            if (c.is_int) {
                ASSERT_TRUE(CLOCKCALC_FAKE::set_member(record, c.member, delays.data(), delays.size() * 4));
            } else {
                ASSERT_TRUE(CLOCKCALC_FAKE::set_member(record, c.member, &both, sizeof(both)));
            }
            if (setup == 2) RBC_CAST_UTILITY::set_fail_for_test(true);
            const rbctest::GETTER g =
                getter(std::string("rbc_get_cmu_fpll_refclk_select_") + c.member + "_caldrix_pll_config_legal_values");
            const rbctest::FLAGS flags;
            // Each container starts with one element, so growth is measured as size minus one and
            // a getter that cleared the container would be caught.
            RBC_LEGAL_VALUES<int> ints(1, 7);
            RBC_LEGAL_VALUES<bool> bools(1, false);
            // The getter takes an untyped pointer, so the element type must match the member: int
            // for the delay and bool for the three switches. A mismatch would compile and corrupt
            // memory.
            void* v = c.is_int ? static_cast<void*>(&ints) : static_cast<void*>(&bools);
            try {
                // No parameter record is passed: these getters answer from the device settings
                // alone.
                EXPECT_FALSE(g(3, nullptr, nullptr, nullptr, flags.bytes, nullptr, v));
                // A normal return is right for the filled and the no-device setup only; the
                // failing cast must leave through the handler below.
                EXPECT_NE(setup, 2) << "no internal error";
                const std::size_t added = (c.is_int ? ints.size() : bools.size()) - 1;
                if (setup == 0) {
                    EXPECT_GE(added, 1u);
                } else {
                    EXPECT_EQ(added, 0u);
                }
            } catch (const ERR_MSG_EXCEPTION& e) {
                EXPECT_EQ(setup, 2);
                EXPECT_EQ(e.text(), std::string("RBC_CAST_UTILITY::cast(legal_settings.") + c.member + ", legal_values)");
                EXPECT_EQ(e.file(), "db/rbc/rbc_caldrix_cmu_fpll");
            }
        }
}

TEST(CaldrixCmuFpll, ReferenceClockSelectPairFalseAfterAppending) {
    for (const char* member : {"pll_clk_loss_edge", "pll_sw_refclk_src"})
        for (bool with_device : {true, false}) {
            SCOPED_TRACE(std::string(member) + (with_device ? "" : " no device"));
            rbctest::PLL_DEVICE device(with_device);
            const int32_t value = 3;
            ASSERT_TRUE(CLOCKCALC_FAKE::set_member("PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS", member, &value, 4));
            RBC_LEGAL_VALUES<int> v(1, 9);
            const rbctest::FLAGS flags{0, 1};
            EXPECT_FALSE(getter(std::string("rbc_get_cmu_fpll_refclk_select_") + member +
                                "_caldrix_pll_config_legal_values")(3, nullptr, nullptr, nullptr, flags.bytes, nullptr,
                                                                    &v));
            // The value 3 goes behind the 9 already there; without a device the 9 stays alone. The
            // call still answers false in both cases.
            EXPECT_EQ(v, with_device ? (RBC_LEGAL_VALUES<int>{9, 3}) : RBC_LEGAL_VALUES<int>{9});
        }
}

// The setting getters: true for every flow but 1, the member appended
// whenever the settings are had; an enumeration appended, others cast.
TEST(CaldrixCmuFpll, SettingGettersByFlowAndKind) {
    const char* const record = "PLL_CALDRIX_CMU_FPLL_SETTINGS";
    const int32_t mux = 2, counter = 17;
    struct CASE {
        const char* member;
        int flow;
        bool declining;
        bool answer;
        std::vector<int> added;
    };
    // Answer and appended values are independent. Flow 1 answers false yet still appends the 2,
    // while flow 3 with a declining library answers true and appends nothing.
    const CASE cases[] = {
        {"pll_fbclk_mux_1", 1, false, false, {2}}, {"pll_fbclk_mux_1", 2, false, true, {2}},
        {"pll_fbclk_mux_1", 3, true, true, {}},    {"pll_m_counter", 0, false, true, {17}},
        {"pll_m_counter", 1, true, false, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " flow " + std::to_string(c.flow));
        rbctest::PLL_DEVICE device;
        ASSERT_TRUE(CLOCKCALC_FAKE::set_member(record, "pll_fbclk_mux_1", &mux, 4));
        ASSERT_TRUE(CLOCKCALC_FAKE::set_member(record, "pll_m_counter", &counter, 4));
        if (c.declining) CLOCKCALC_FAKE::set_answer("pll_get_caldrix_cmu_fpll_settings", 0);
        std::vector<std::string> params = {"time", "time", "time"};
        for (int k = 0; k < 4; ++k) params.insert(params.end(), {"time", "time", "int"});
        rbctest::RECORD deps(params);
        // The getter receives this as a raw pointer, so the order and types of the fields are the
        // contract: a value followed by its valid mark, four times. Zero initialisation leaves all
        // four marked not valid.
        struct ACF {
            bool auto_reset, auto_reset_valid;
            int32_t bandwidth_preset;
            bool bandwidth_preset_valid;
            int32_t compensation_mode;
            bool compensation_mode_valid;
            int32_t feedback_clock_signal;
            bool feedback_clock_signal_valid;
        } acf = {};
        RBC_LEGAL_VALUES<int> v(1, 9);
        const rbctest::FLAGS flags;
        EXPECT_EQ(getter(std::string("rbc_get_cmu_fpll_") + c.member + "_caldrix_pll_config_legal_values")(
                      c.flow, deps.data(), &acf, nullptr, flags.bytes, nullptr, &v),
                  c.answer);
        RBC_LEGAL_VALUES<int> expected = {9};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(v, expected);
        // Only the last call is examined, since this test does not fix how many calls a getter
        // makes to obtain the settings.
        ASSERT_FALSE(CLOCKCALC_FAKE::calls().empty());
        EXPECT_EQ(CLOCKCALC_FAKE::calls().back().device_word4, 0);
    }
}

TEST(CaldrixCmuFpll, AFailedSettingCastNamesTheMember) {
    rbctest::PLL_DEVICE device;
    std::vector<std::string> params = {"time", "time", "time"};
    for (int k = 0; k < 4; ++k) params.insert(params.end(), {"time", "time", "int"});
    rbctest::RECORD deps(params);
    // Zeroed bytes take the place of the four value and valid pairs used in the previous test.
    // With four-byte aligned integers those need 28 bytes, so 32 cover them.
    unsigned char acf[32] = {};
    // The switch is set just before the call, so the failing cast is the one that stores the
    // setting, and its text must name the member asked for.
    RBC_CAST_UTILITY::set_fail_for_test(true);
    RBC_LEGAL_VALUES<BIG_TIME> v;
    const rbctest::FLAGS flags;
    try {
        getter("rbc_get_cmu_fpll_pll_m_counter_fine_dly_caldrix_pll_config_legal_values")(3, deps.data(), acf, nullptr,
                                                                                         flags.bytes, nullptr, &v);
        ADD_FAILURE() << "no internal error";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "RBC_CAST_UTILITY::cast(legal_settings.pll_m_counter_fine_dly, legal_values)");
        EXPECT_EQ(e.file(), "db/rbc/rbc_caldrix_cmu_fpll");
    }
}

}  // namespace
