// The output-counter, DPA-output, LVDS-output and reference-clock select
// getters of the fractional PLLs bound by name, over the clockcalc fake: the
// worked lists, the shared start of each family, the answers by flow, the
// device range and the texts of failed casts.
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

// Each test builds the full bound name from its parts and calls through the result, so a getter is
// reached here by the name it was bound under and not by a declared symbol.
rbctest::GETTER getter(const std::string& name) { return rbctest::bound_getter(name); }

// The one library record behind all three families: the tests fill this Veltor V name also before
// they call the tornalv and simbrav getters.
const char* const k_record = "PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS";

// The counter record of a family: source, requested frequency, phase, duty,
// fractional PLL 0 (and 1 for the two-source families).
struct COUNTER {
    // The list fixes the field numbers used throughout: 0 source, 1 requested frequency, 2 phase,
    // 3 duty, 4 fractional PLL 0, 5 fractional PLL 1. The one-source record ends at field 4, so
    // nothing may touch field 5 without asking two_sources first.
    explicit COUNTER(bool two_sources)
        : record(two_sources ? std::vector<std::string>{"enum", "time", "time", "int", "time", "time"}
                             : std::vector<std::string>{"enum", "time", "time", "int", "time"}) {}
    // Writes the raw bytes at the field's offset and marks the field valid in one step. A test
    // that wants a filled but not valid field must clear the flag after this call.
    void time(std::size_t k, const BIG_TIME& t) {
        std::memcpy(record.data() + record.offset(k), &t, sizeof(t));
        record.set_valid(k, 1);
    }
    // Source 0 fed at `pll0`, the request at `requested`, duty 50, phase 0 ps.
    COUNTER& standard(const BIG_TIME& pll0, const BIG_TIME& requested) {
        // Fields 0 to 4 are filled and marked valid; field 5 is left alone. A test that selects
        // source 1 has to supply that frequency itself.
        record.set_int(0, 0);
        record.set_valid(0, 1);
        time(1, requested);
        time(2, BIG_TIME("0 ps", true));
        record.set_int(3, 50);
        record.set_valid(3, 1);
        time(4, pll0);
        return *this;
    }
    // Open to the tests, which start from standard() and then spoil one field or one valid flag.
    rbctest::RECORD record;
};

// The 4 is the size of the int32_t handed over by address. ASSERT_TRUE returns from the enclosing
// void function, so a failure here ends this helper and is reported, while the calling test runs
// on.
void script_int(const char* member, int32_t v) { ASSERT_TRUE(CLOCKCALC_FAKE::set_member(k_record, member, &v, 4)); }
// Sets the three members of counter 0 from which the duty-cycle and phase-shift lists are worked
// out. The flag is stored as a 32-bit 0 or 1 like the counts.
void script_counts(bool bypass, int32_t hi, int32_t lo) {
    script_int("dprio0_cnt_bypass_en", bypass ? 1 : 0);
    script_int("dprio0_cnt_hi_div", hi);
    script_int("dprio0_cnt_lo_div", lo);
}

const char* const k_families[] = {"veltorv", "tornalv", "simbrav"};
// For example "duty_cycle" and "veltorv" give
// rbc_get_pll_output_counter_duty_cycle_veltorv_pll_config_legal_values.
std::string counter_name(const std::string& what, const std::string& family) {
    return "rbc_get_pll_output_counter_" + what + "_" + family + "_pll_config_legal_values";
}
// Decides the record layout and the expected error text. The test is for the one exception, so a
// family added to k_families counts as two-sourced unless it is named here.
bool two_sources(const std::string& family) { return family != "tornalv"; }

// The list is a leading 50 followed by i * 100 / (2 * N) for i from 1 to 2 * N - 2, where N is hi
// + lo, rounded to the nearest whole percent. With hi 2 and lo 1, N is 3 and the step 16.67,
// giving 17, 33, 50 and 67. With N = 1 the range of i is empty and 50 stands alone.
TEST(PllOutputCounter, DutyCyclesByCounterDivision) {
    struct CASE {
        bool bypass;
        int32_t hi, lo;
        // Compared in order and with duplicates: for N above 1 the value 50 comes twice, once in
        // front and once as step i = N.
        std::vector<int> expected;
    };
    // A bypassed counter gives 50 alone although its counts add up to 3. The last row adds two
    // counts of 2147483647, whose sum 4294967294 does not fit 32 signed bits; a wrapped sum would
    // come out as -2.
    const CASE cases[] = {
        {false, 1, 0, {50}},
        {false, 1, 1, {50, 25, 50}},
        {false, 2, 1, {50, 17, 33, 50, 67}},
        {false, 2, 2, {50, 13, 25, 38, 50, 63, 75}},
        {true, 2, 1, {50}},
        {false, 2000, 1, {50}},              // a ratio above 1024: 50 alone
        {false, -5, 1, {50}},                // a negative count
        {false, 2147483647, 2147483647, {50}},  // no overflow in the sum
    };
    for (const char* family : k_families)
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(family) + " hi " + std::to_string(c.hi) + " lo " + std::to_string(c.lo));
            rbctest::PLL_DEVICE device;
            // The division is taken from these scripted counts, so the two frequencies below only
            // have to be present and valid.
            script_counts(c.bypass, c.hi, c.lo);
            COUNTER p(two_sources(family));
            p.standard(BIG_TIME("1 GHz", true), BIG_TIME("500 MHz", true));
            RBC_LEGAL_VALUES<int> v;
            const rbctest::FLAGS flags;
            EXPECT_TRUE(getter(counter_name("duty_cycle", family))(2, p.record.data(), nullptr, nullptr, flags.bytes,
                                                                 nullptr, &v));
            // Copied into a plain vector so that both sides of the comparison have the same type.
            EXPECT_EQ(std::vector<int>(v.begin(), v.end()), c.expected);
        }
}

// The step is an eighth of the fractional period, and the list has 8 * (hi + lo) entries starting
// at 0, or 8 when bypassed. At 300 MHz the period is 3333.33 ps and the step 416.67 ps. Each entry
// is rounded from the exact multiple: the third is 833, where adding up rounded steps of 417 would
// give 834.
TEST(PllOutputCounter, PhaseStepsOfOneEighthOfTheFractionalPeriod) {
    struct CASE {
        const char* pll0;
        bool bypass;
        int32_t hi, lo;
        // The full length of the list, while first_ps holds just the leading values that are
        // compared one by one.
        std::size_t count;
        std::vector<int64_t> first_ps;
    };
    // The limit is met exactly by 1000 + 24 = 1024 divisions, which make 8192 steps and are still
    // listed. One more division makes 8200 and the list is empty, though the answer stays true.
    const CASE cases[] = {
        {"300 MHz", true, 0, 0, 8, {0, 417, 833, 1250, 1667}},
        {"300 MHz", false, 2, 1, 24, {0, 417, 833, 1250, 1667}},
        {"1 GHz", false, 1, 1, 16, {0, 125, 250}},
        {"0 MHz", true, 0, 0, 0, {}},          // no frequency: nothing, still true
        {"300 MHz", false, 1000, 24, 8192, {0, 417}},
        {"300 MHz", false, 1000, 25, 0, {}},   // a count above 8192
        {"300 MHz", false, -2, 1, 0, {}},      // a negative count
    };
    for (const char* family : k_families)
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(family) + " " + c.pll0 + " count " + std::to_string(c.count));
            rbctest::PLL_DEVICE device;
            script_counts(c.bypass, c.hi, c.lo);
            COUNTER p(two_sources(family));
            p.standard(BIG_TIME(c.pll0, true), BIG_TIME("100 MHz", true));
            RBC_LEGAL_VALUES<BIG_TIME> v;
            const rbctest::FLAGS flags;
            EXPECT_TRUE(getter(counter_name("phase_shift", family))(3, p.record.data(), nullptr, nullptr, flags.bytes,
                                                                  nullptr, &v));
            // An assertion and not an expectation, because the loop below indexes v and must not
            // run on a shorter list.
            ASSERT_EQ(v.size(), c.count);
            for (std::size_t i = 0; i < c.first_ps.size(); ++i) {
                EXPECT_EQ(v[i].get_time_value(), BIG_TIME(c.first_ps[i], BIG_TIME::PICOSECOND).get_time_value());
                // Checked apart from the number, so that a list in another unit fails even where
                // the numbers agree.
                EXPECT_EQ(v[i].get_time_unit(), BIG_TIME::PICOSECOND);
            }
        }
}

// Eight times 2^62 Hz is 2^65, which is past 64 bits, so a step computed with a plain 64-bit
// product would be wrong. The true step is about 0.00000003 ps.
TEST(PllOutputCounter, PhaseStepsOfAHugeFrequencyDoNotWrap) {
    rbctest::PLL_DEVICE device;
    // Bypassed, so one division and eight steps are expected.
    script_counts(true, 0, 0);
    COUNTER p(true);
    BIG_TIME huge;
    ASSERT_TRUE(huge.set_time(INT64_C(1) << 62, BIG_TIME::HERTZ));
    p.standard(huge, BIG_TIME("100 MHz", true));
    RBC_LEGAL_VALUES<BIG_TIME> v;
    const rbctest::FLAGS flags;
    EXPECT_TRUE(getter(counter_name("phase_shift", "veltorv"))(3, p.record.data(), nullptr, nullptr, flags.bytes,
                                                               nullptr, &v));
    // All eight entries stay in the list although they round to the same 0: equal steps are not
    // merged.
    ASSERT_EQ(v.size(), 8u);
    for (const BIG_TIME& t : v) EXPECT_EQ(t.get_time_value(), 0);  // well below a picosecond, rounded
}

// The factor is the requested period divided by the fractional period, rounded to the nearest
// whole number and held between 1 and 512. A request of 2.5 GHz has a period of 400 ps, and (400 +
// 500) / 1000 is 0, which is raised to 1. A request of 1666667 Hz gives about 600, which is
// lowered to 512.
TEST(PllOutputCounter, OutputClockIsTheFractionalFrequencyByTheClosestFactor) {
    struct CASE {
        int64_t requested_hz;  // a fractional PLL of 1 GHz: period 1000 ps
        // The divisor expected after rounding and limiting, from which the expected frequency is
        // worked out below.
        int64_t factor;
    };
    const CASE cases[] = {
        {294117647, 3},   // period 3400: (3400 + 500) / 1000
        {2500000000, 1},  // period 400, below half
        {1000000000, 1},
        {1666667, 512},   // period 600000, above 512.5 times
        {1, 512},
    };
    for (const char* family : k_families)
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(family) + " " + std::to_string(c.requested_hz));
            rbctest::PLL_DEVICE device;
            COUNTER p(two_sources(family));
            BIG_TIME requested;
            // Given in whole hertz so that the periods in the table come out as stated.
            ASSERT_TRUE(requested.set_time(c.requested_hz, BIG_TIME::HERTZ));
            p.standard(BIG_TIME("1 GHz", true), requested);
            RBC_LEGAL_VALUES<BIG_TIME> v;
            const rbctest::FLAGS flags;
            EXPECT_TRUE(getter(counter_name("output_clock_frequency", family))(1, p.record.data(), nullptr, nullptr,
                                                                             flags.bytes, nullptr, &v));
            ASSERT_EQ(v.size(), 1u);
            // Integer division drops the fraction: factor 3 gives 333333333 Hz and factor 512
            // gives 1953125 Hz.
            EXPECT_EQ(v[0].get_time_value(), 1000000000 / c.factor);
        }
}

// The answer of each computed getter when a request is missing or the
// library declines; the container is left as it was.
TEST(PllOutputCounter, ComputedGettersFalseWithoutRequestsOrWhenDeclined) {
    // One row takes away one thing at most: a field of the record or one library call. The output
    // clock needs the requested frequency and the duty but not the phase, hence the single row
    // that answers true.
    struct CASE {
        const char* what;
        // A field number of the COUNTER record, so 1 is the requested frequency, 2 the phase and 3
        // the duty.
        int missing;  // the value left not valid (-1: none)
        // The library call made to decline. The phase shift has two such rows because either of
        // its two calls can stop it.
        const char* declining;
        bool answer;
    };
    const CASE cases[] = {
        {"output_clock_frequency", 1, nullptr, false},
        {"output_clock_frequency", 3, nullptr, false},
        {"output_clock_frequency", 2, nullptr, true},
        {"output_clock_frequency", -1, "pll_output_counter_divider_settings", false},
        {"duty_cycle", 3, nullptr, false},
        {"duty_cycle", -1, "pll_output_counter_divider_settings", false},
        {"phase_shift", 2, nullptr, false},
        {"phase_shift", -1, "pll_output_counter_divider_settings", false},
        {"phase_shift", -1, "pll_output_counter_phase_shift_settings", false},
    };
    for (const char* family : k_families)
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(family) + " " + c.what + " " + std::to_string(c.missing) + " " +
                         (c.declining ? c.declining : "-"));
            rbctest::PLL_DEVICE device;
            // For these calls 7 counts as declined, whereas the pll_get_ calls in the other tests
            // decline with 0. The two conventions must not be mixed up when a row is added.
            if (c.declining) CLOCKCALC_FAKE::set_answer(c.declining, 7);
            COUNTER p(two_sources(family));
            p.standard(BIG_TIME("1 GHz", true), BIG_TIME("500 MHz", true));
            // Must come after standard(), which marks this field valid.
            if (c.missing >= 0) p.record.set_valid(c.missing, 0);
            const rbctest::FLAGS flags;
            const rbctest::GETTER g = getter(counter_name(c.what, family));
            // The getter takes its container as an untyped pointer, so the element type has to be
            // chosen here to suit the getter; a wrong choice would not be caught at compile time.
            if (std::string(c.what) == "duty_cycle") {
                // One entry is put in beforehand, so that a refused call which cleared or extended
                // the container shows up in its size.
                RBC_LEGAL_VALUES<int> v(1, -1);
                EXPECT_EQ(g(3, p.record.data(), nullptr, nullptr, flags.bytes, nullptr, &v), c.answer);
                if (!c.answer) {
                    EXPECT_EQ(v.size(), 1u);
                }
            } else {
                RBC_LEGAL_VALUES<BIG_TIME> v(1);
                EXPECT_EQ(g(3, p.record.data(), nullptr, nullptr, flags.bytes, nullptr, &v), c.answer);
                if (!c.answer) {
                    EXPECT_EQ(v.size(), 1u);
                }
            }
        }
}

// The shared start of every getter that needs the feeding frequency: no
// device settings answer false before any check; a source that cannot be had
// is the internal error of the family.
TEST(PllOutputCounter, SharedStartByFamily) {
    // The error text is the failed call spelled out, argument by argument, so renaming a parameter
    // or changing the order in the getters' call changes the expected string too.
    const char* const two =
        "get_fractional_pll_output_clock_frequency(param_values.is_this_cga_enum_cnt_fpll_src_valid, "
        "param_values.is_fractional_pll0_cga_time_output_clock_frequency_valid, "
        "param_values.is_fractional_pll1_cga_time_output_clock_frequency_valid, "
        "param_values.this_cga_enum_cnt_fpll_src, param_values.fractional_pll0_cga_time_output_clock_frequency, "
        "param_values.fractional_pll1_cga_time_output_clock_frequency, &fractional_pll_output_clock_frequency)";
    // The one-source form lacks both arguments of fractional PLL 1: its valid flag and its
    // frequency.
    const char* const one =
        "get_fractional_pll_output_clock_frequency(param_values.is_this_cga_enum_cnt_fpll_src_valid, "
        "param_values.is_fractional_pll0_cga_time_output_clock_frequency_valid, "
        "param_values.this_cga_enum_cnt_fpll_src, param_values.fractional_pll0_cga_time_output_clock_frequency, "
        "&fractional_pll_output_clock_frequency)";
    // Each setup departs from the standard record or device in one point. Source 1 is good for the
    // two-source families and an error for tornalv, while source 2 is an error for all three.
    enum SETUP { NO_DEVICE, SOURCE_NOT_VALID, SOURCE_2, SOURCE_1, PLL0_NOT_VALID };
    // The three computed getters and two member getters are run through the same setups to show
    // that they share this start.
    const char* const whats[] = {"output_clock_frequency", "phase_shift", "duty_cycle", "c_cnt_prst",
                                 "dprio0_cnt_hi_div"};
    for (const char* family : k_families)
        for (const char* what : whats)
            for (SETUP s : {NO_DEVICE, SOURCE_NOT_VALID, SOURCE_2, SOURCE_1, PLL0_NOT_VALID}) {
                SCOPED_TRACE(std::string(family) + " " + what + " setup " + std::to_string(s));
                rbctest::PLL_DEVICE device(s != NO_DEVICE);
                const bool two_sourced = two_sources(family);
                COUNTER p(two_sourced);
                p.standard(BIG_TIME("1 GHz", true), BIG_TIME("500 MHz", true));
                // Gives source 1 a valid frequency to find, so that SOURCE_1 succeeds where the
                // family has a second source.
                if (two_sourced) p.time(5, BIG_TIME("800 MHz", true));
                if (s == SOURCE_NOT_VALID) p.record.set_valid(0, 0);
                if (s == SOURCE_2) p.record.set_int(0, 2);
                if (s == SOURCE_1) p.record.set_int(0, 1);
                // Field 4 matters here because the source is still 0 from standard().
                if (s == PLL0_NOT_VALID) p.record.set_valid(4, 0);
                RBC_LEGAL_VALUES<int> ints;
                RBC_LEGAL_VALUES<BIG_TIME> times;
                // Duty, c_cnt and dprio names take whole numbers and the other two take times. The
                // choice goes by the start of the name, so a new entry in whats must suit these
                // prefixes.
                void* v = std::string(what).find("duty") == 0 || std::string(what).find("c_cnt") == 0 ||
                                  std::string(what).find("dprio") == 0
                              ? static_cast<void*>(&ints)
                              : static_cast<void*>(&times);
                const rbctest::FLAGS flags;
                // Without device settings there is no error, whatever the source, and a two-source
                // family accepts source 1. The remaining combinations must throw.
                const bool error_expected = s != NO_DEVICE && !(s == SOURCE_1 && two_sourced);
                try {
                    const bool answer =
                        getter(counter_name(what, family))(3, p.record.data(), nullptr, nullptr, flags.bytes, nullptr, v);
                    // Reached when the getter returned normally. The answer itself is judged for
                    // NO_DEVICE alone, since the other getters differ in it by design.
                    EXPECT_FALSE(error_expected) << "no internal error";
                    if (s == NO_DEVICE) {
                        EXPECT_FALSE(answer);
                        EXPECT_TRUE(ints.empty() && times.empty());
                        // An empty call record shows that the getter gave up before it asked the
                        // library for anything.
                        EXPECT_TRUE(CLOCKCALC_FAKE::calls().empty());
                    }
                } catch (const ERR_MSG_EXCEPTION& e) {
                    EXPECT_TRUE(error_expected) << e.text();
                    EXPECT_EQ(e.text(), two_sourced ? two : one);
                    // A missing source is reported under the file of the family that was called,
                    // also for simbrav; a failed cast of the same frequency is reported
                    // differently, as the cast test below shows.
                    EXPECT_EQ(e.file(), "db/rbc/rbc_" + std::string(family) + "_pll_output_counter");
                }
            }
}

// Veltor V's members answer by flow or always false and do nothing outside
// flow 3; the others answer false in every flow, after appending.
TEST(PllOutputCounter, MemberAnswersByFamilyAndFlow) {
    struct CASE {
        const char* family;
        const char* member;
        int flow;
        // Independent of appended: the Veltor V dprio0_cnt_lo_div adds its value in flow 3 and
        // still answers false.
        bool answer;
        bool appended;
    };
    const CASE cases[] = {
        {"veltorv", "dprio0_cnt_hi_div", 3, true, true},  {"veltorv", "dprio0_cnt_lo_div", 3, false, true},
        {"veltorv", "dprio0_cnt_hi_div", 2, false, false}, {"veltorv", "dprio1_cnt_hi_div", 3, false, true},
        {"veltorv", "c_cnt_in_src", 3, true, true},        {"veltorv", "c_cnt_ph_mux_prst", 1, false, false},
        {"simbrav", "dprio0_cnt_hi_div", 3, false, true},  {"simbrav", "dprio1_cnt_lo_div", 2, false, true},
        {"tornalv", "dprio0_cnt_hi_div", 3, false, true},  {"tornalv", "c_cnt_prst", 2, false, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.member + " flow " + std::to_string(c.flow));
        rbctest::PLL_DEVICE device;
        // The member is set to 6 whatever the flow, so an empty container in flows 1 and 2 comes
        // from the getter and not from a missing value.
        script_int(c.member, 6);
        COUNTER p(two_sources(c.family));
        p.standard(BIG_TIME("1 GHz", true), BIG_TIME("500 MHz", true));
        RBC_LEGAL_VALUES<int> v;
        const rbctest::FLAGS flags;
        EXPECT_EQ(getter(counter_name(c.member, c.family))(c.flow, p.record.data(), nullptr, nullptr, flags.bytes,
                                                           nullptr, &v),
                  c.answer);
        // The whole container is compared, so a value added twice would fail as well.
        EXPECT_EQ(v, c.appended ? RBC_LEGAL_VALUES<int>{6} : RBC_LEGAL_VALUES<int>{});
    }
}

// A member reaches the container as a bool, a list of times or a whole number, depending on its
// kind. The last part shows that a declining library does not turn the answer of such a getter to
// false.
TEST(PllOutputCounter, MembersOfThreeKindsAndADecliningLibrary) {
    rbctest::PLL_DEVICE device;
    // The library record keeps the flag as a 32-bit integer, and the getter delivers it as a bool.
    const int32_t yes = 1;
    ASSERT_TRUE(CLOCKCALC_FAKE::set_member(k_record, "dprio1_cnt_odd_div_even_duty_en", &yes, 4));
    // Two of the six delays are given and the language sets the other four to zero. The test asks
    // for at least two entries and checks the second, 20 ps.
    PLL_PHASE_VALUE_TYPE delays[6] = {{10, 1, 0}, {20, 1, 0}};
    ASSERT_TRUE(CLOCKCALC_FAKE::set_member(k_record, "c_cnt_fine_dly", delays, sizeof(delays)));
    COUNTER p(true);
    p.standard(BIG_TIME("1 GHz", true), BIG_TIME("500 MHz", true));
    const rbctest::FLAGS flags;
    RBC_LEGAL_VALUES<bool> bools;
    EXPECT_FALSE(getter(counter_name("dprio1_cnt_odd_div_even_duty_en", "simbrav"))(3, p.record.data(), nullptr,
                                                                                     nullptr, flags.bytes, nullptr,
                                                                                     &bools));
    EXPECT_EQ(bools, RBC_LEGAL_VALUES<bool>{true});
    RBC_LEGAL_VALUES<BIG_TIME> times;
    EXPECT_TRUE(getter(counter_name("c_cnt_fine_dly", "veltorv"))(3, p.record.data(), nullptr, nullptr, flags.bytes,
                                                                  nullptr, &times));
    ASSERT_GE(times.size(), 2u);
    EXPECT_EQ(times[1].get_time_value(), BIG_TIME(20, BIG_TIME::PICOSECOND).get_time_value());

    // Here 0 means declined. In flow 3 the Veltor V getter still answers true, and the 9 put in
    // beforehand stays alone.
    CLOCKCALC_FAKE::set_answer("pll_get_veltorv_pll_output_counter_settings", 0);
    RBC_LEGAL_VALUES<int> kept(1, 9);
    EXPECT_TRUE(getter(counter_name("c_cnt_prst", "veltorv"))(3, p.record.data(), nullptr, nullptr, flags.bytes,
                                                              nullptr, &kept));
    EXPECT_EQ(kept, RBC_LEGAL_VALUES<int>{9});
}

// With device settings the answer is the opposite of flag 0, even when the library declines and no
// range is added. Without them it is false and nothing is added.
TEST(PllOutputCounter, DeviceRangeFilledAndAnsweredByTheFirstFlag) {
    struct CASE {
        bool with_device;
        bool declining;
        bool flag0;
        bool answer;
        std::size_t added;
    };
    const CASE cases[] = {
        {true, false, false, true, 1}, {true, false, true, false, 1}, {true, true, false, true, 0},
        {false, false, false, false, 0},
    };
    for (const char* family : k_families)
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(family) + " flag " + std::to_string(c.flag0) + " device " +
                         std::to_string(c.with_device));
            rbctest::PLL_DEVICE device(c.with_device);
            // Declining affects what is added and not what is answered.
            if (c.declining) CLOCKCALC_FAKE::set_answer("pll_get_device_limits", 0);
            const PLL_FREQUENCY_RANGE_TYPE fout = {5000000, 800000000, 0, 0};
            ASSERT_TRUE(CLOCKCALC_FAKE::set_member("PLL_VELTORV_DEVICE_LIMITS", "fout", &fout, sizeof(fout)));
            RBC_CAST_UTILITY::TIME_RANGES v;
            // The braces list the flags that are set: {0} sets the first one and {} sets none.
            const rbctest::FLAGS flags = c.flag0 ? rbctest::FLAGS{0} : rbctest::FLAGS{};
            // No parameters are passed, as the range depends on the device and not on a request.
            EXPECT_EQ(getter(counter_name("fout_device_range", family))(1, nullptr, nullptr, nullptr, flags.bytes,
                                                                        nullptr, &v),
                      c.answer);
            ASSERT_EQ(v.size(), c.added);
            if (c.added) {
                // The range arrives as a pair whose second part is the upper end of fout in hertz.
                EXPECT_EQ(v[0].second.get_time_value(), 800000000);
            }
        }
}

// Source 0 is listed in all these rows and source 1 only where the record has a valid fractional
// PLL 1. The list is filled in each flow tried, but the answer is true in flow 3 alone.
TEST(PllOutputCounter, SourcesEmptyTheContainerAndAnswerInFlowThree) {
    struct CASE {
        const char* family;
        int flow;
        bool pll1_valid;
        std::vector<int> expected;
    };
    const CASE cases[] = {
        {"veltorv", 3, true, {0, 1}}, {"veltorv", 2, false, {0}}, {"simbrav", 3, true, {0, 1}},
        {"tornalv", 3, true, {0}},    {"tornalv", 1, true, {0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " flow " + std::to_string(c.flow));
        rbctest::PLL_DEVICE device;
        COUNTER p(two_sources(c.family));
        p.standard(BIG_TIME("1 GHz", true), BIG_TIME("500 MHz", true));
        if (two_sources(c.family)) {
            p.time(5, BIG_TIME("800 MHz", true));
            // Follows time(), which has just marked the field valid.
            p.record.set_valid(5, c.pll1_valid ? 1 : 0);
        }
        // The three old entries must be gone afterwards; the other getters add to what is already
        // there.
        RBC_LEGAL_VALUES<int> v = {7, 7, 7};
        const rbctest::FLAGS flags;
        EXPECT_EQ(getter(counter_name("cnt_fpll_src", c.family))(c.flow, p.record.data(), nullptr, nullptr,
                                                                 flags.bytes, nullptr, &v),
                  c.flow == 3);
        EXPECT_EQ(std::vector<int>(v.begin(), v.end()), c.expected);
    }
}

// The casts run in a fixed order: first the fractional frequency, then the requested frequency,
// then the phase. Letting 0, 1 or 2 of them succeed picks which one fails, and the text tells
// which it was.
TEST(PllOutputCounter, AFailedCastIsTheInternalErrorNamingIt) {
    const char* const fpll = "RBC_CAST_UTILITY::cast(output_clock_frequency, fractional_pll_output_clock_frequency)";
    const char* const out =
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency, "
        "&pll_output_counter_settings.output_clock_frequency)";
    const char* const phase =
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift, &pll_output_counter_settings.phase_shift)";
    struct CASE {
        const char* family;
        const char* what;
        int succeeding;  // casts that succeed before the failing one
        const char* text;
        const char* file;
    };
    // With no cast succeeding, simbrav reports the veltorv file, because the two-source families
    // share that first step; tornalv reports its own. From the second cast on, the file is that of
    // the family called. The device range has a single cast, straight into the container.
    const CASE cases[] = {
        {"veltorv", "c_cnt_prst", 0, fpll, "db/rbc/rbc_veltorv_pll_output_counter"},
        {"simbrav", "c_cnt_prst", 0, fpll, "db/rbc/rbc_veltorv_pll_output_counter"},
        {"tornalv", "c_cnt_prst", 0, fpll, "db/rbc/rbc_tornalv_pll_output_counter"},
        {"simbrav", "c_cnt_prst", 1, out, "db/rbc/rbc_simbrav_pll_output_counter"},
        {"tornalv", "c_cnt_prst", 2, phase, "db/rbc/rbc_tornalv_pll_output_counter"},
        {"veltorv", "output_clock_frequency", 1, out, "db/rbc/rbc_veltorv_pll_output_counter"},
        {"veltorv", "phase_shift", 2, phase, "db/rbc/rbc_veltorv_pll_output_counter"},
        {"simbrav", "fout_device_range", 0, "RBC_CAST_UTILITY::cast(veltorv_device_limits.fout, legal_values)",
         "db/rbc/rbc_simbrav_pll_output_counter"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + c.what + " " + c.text);
        rbctest::PLL_DEVICE device;
        COUNTER p(two_sources(c.family));
        p.standard(BIG_TIME("1 GHz", true), BIG_TIME("500 MHz", true));
        // Armed just before the call, after the record is ready, so that the count applies to the
        // getter's own casts.
        RBC_CAST_UTILITY::set_fail_after_for_test(c.succeeding);
        RBC_LEGAL_VALUES<int> ints;
        RBC_LEGAL_VALUES<BIG_TIME> times;
        RBC_CAST_UTILITY::TIME_RANGES ranges;
        const std::string what = c.what;
        // Three container types are possible here, and the pointer must match the getter because
        // nothing checks it later.
        void* v = what == "c_cnt_prst" ? static_cast<void*>(&ints)
                  : what == "fout_device_range" ? static_cast<void*>(&ranges)
                                                : static_cast<void*>(&times);
        const rbctest::FLAGS flags;
        try {
            getter(counter_name(c.what, c.family))(3, p.record.data(), nullptr, nullptr, flags.bytes, nullptr, v);
            // A getter that returns without throwing fails the case, and the loop still goes on to
            // the next one.
            ADD_FAILURE() << "no internal error";
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), c.text);
            EXPECT_EQ(e.file(), c.file);
        }
    }
}

// DPA output of Veltor V and Simbra V: false after appending.
TEST(PllOutputCounter, DpaOutputFalseAfterAppending) {
    for (const char* family : {"veltorv", "simbrav"})
        for (bool declining : {false, true}) {
            SCOPED_TRACE(std::string(family) + (declining ? " declining" : ""));
            rbctest::PLL_DEVICE device;
            const PLL_FREQUENCY_VALUE_TYPE six[6] = {{100, 0, 0}, {200, 0, 0}, {300, 0, 0},
                                                     {400, 0, 0}, {500, 0, 0}, {600, 0, 0}};
            ASSERT_TRUE(CLOCKCALC_FAKE::set_result("pll_get_veltorv_dpa_output_clock_frequency_values", six,
                                                   sizeof(six)));
            const int32_t div = 4;
            ASSERT_TRUE(
                CLOCKCALC_FAKE::set_member("PLL_VELTORV_PLL_DPA_OUTPUT_SETTINGS", "pll_vcoph_div", &div, sizeof(div)));
            // The values stay scripted and the calls alone are made to decline, so the empty
            // containers below follow from the refusal.
            if (declining) {
                CLOCKCALC_FAKE::set_answer("pll_get_veltorv_dpa_output_clock_frequency_values", 0);
                CLOCKCALC_FAKE::set_answer("pll_get_veltorv_pll_dpa_output_settings", 0);
            }
            // The frequency getter takes a record with one time and the divider getter one with
            // two. Only the first is filled; the divider is appended from the second just as it
            // was built.
            rbctest::RECORD one({"time"}), two({"time", "time"});
            const BIG_TIME f("1 GHz", true);
            std::memcpy(one.data(), &f, sizeof(f));
            one.set_valid(0, 1);
            const rbctest::FLAGS flags;
            RBC_LEGAL_VALUES<BIG_TIME> times;
            EXPECT_FALSE(getter(std::string("rbc_get_pll_dpa_output_output_clock_frequency_") + family +
                                "_pll_config_legal_values")(3, one.data(), nullptr, nullptr, flags.bytes, nullptr,
                                                            &times));
            // All six frequencies are appended, or none when the library declines. The answer is
            // false both times, so the size is what tells the two apart.
            EXPECT_EQ(times.size(), declining ? 0u : 6u);
            RBC_LEGAL_VALUES<int> ints;
            EXPECT_FALSE(getter(std::string("rbc_get_pll_dpa_output_pll_vcoph_div_") + family +
                                "_pll_config_legal_values")(3, two.data(), nullptr, nullptr, flags.bytes, nullptr,
                                                            &ints));
            EXPECT_EQ(ints, declining ? RBC_LEGAL_VALUES<int>{} : RBC_LEGAL_VALUES<int>{4});
        }
}

// LVDS output: true in every case, the container kept when declined.
TEST(PllOutputCounter, LvdsOutputAlwaysTrue) {
    const char* const members[] = {"pll_loaden_coarse_dly",  "pll_loaden_enable_disable",  "pll_loaden_fine_dly",
                                   "pll_lvdsclk_coarse_dly", "pll_lvdsclk_enable_disable", "pll_lvdsclk_fine_dly"};
    for (const char* family : k_families)
        for (const char* member : members)
            for (bool declining : {false, true}) {
                SCOPED_TRACE(std::string(family) + " " + member + (declining ? " declining" : ""));
                // Built without device settings: unlike the counter getters, these need none, and
                // they get no parameters either.
                rbctest::PLL_DEVICE device(false);
                if (declining) CLOCKCALC_FAKE::set_answer("pll_get_veltorv_pll_lvds_output_settings", 0);
                const rbctest::GETTER g = getter(std::string("rbc_get_pll_lvds_output_") + member + "_" + family +
                                                 "_pll_config_legal_values");
                const rbctest::FLAGS flags;
                // The two enable_disable members are bools and the other four are times. The
                // "loaden" in some names does not contain "enable", so the search does not confuse
                // them.
                const bool is_bool = std::string(member).find("enable") != std::string::npos;
                std::size_t size;
                if (is_bool) {
                    // One entry is there from the start, so a size of 1 means that nothing was
                    // added.
                    RBC_LEGAL_VALUES<bool> v(1, false);
                    EXPECT_TRUE(g(1, nullptr, nullptr, nullptr, flags.bytes, nullptr, &v));
                    size = v.size();
                } else {
                    RBC_LEGAL_VALUES<BIG_TIME> v(1);
                    EXPECT_TRUE(g(1, nullptr, nullptr, nullptr, flags.bytes, nullptr, &v));
                    size = v.size();
                }
                if (declining) {
                    EXPECT_EQ(size, 1u);
                } else {
                    EXPECT_GT(size, 1u);
                }
                // The cast failure tried below needs a library that has delivered something to
                // cast.
                if (declining) continue;
                // This switch stays on until it is turned off, unlike the counted failure used
                // above. It is reset after the catch block, since otherwise the casts of the next
                // member would fail too.
                RBC_CAST_UTILITY::set_fail_for_test(true);
                RBC_LEGAL_VALUES<BIG_TIME> times;
                RBC_LEGAL_VALUES<bool> bools;
                try {
                    g(1, nullptr, nullptr, nullptr, flags.bytes, nullptr,
                      is_bool ? static_cast<void*>(&bools) : static_cast<void*>(&times));
                    ADD_FAILURE() << "no internal error";
                } catch (const ERR_MSG_EXCEPTION& e) {
                    // The text names the member, and the file names the family.
                    EXPECT_EQ(e.text(), std::string("RBC_CAST_UTILITY::cast(pll_lvds_output_settings.") + member +
                                            ", legal_values)");
                    EXPECT_EQ(e.file(), std::string("db/rbc/rbc_") + family + "_pll_lvds_output");
                }
                RBC_CAST_UTILITY::set_fail_for_test(false);
            }
}

// The Veltor V clkin getter adds the same record on each call, in flow 3 and in flow 1, without
// looking for one already present, and answers false. The five other ports add nothing and answer
// false as well.
TEST(PllOutputCounter, ReferenceClockSelectPorts) {
    const rbctest::FLAGS flags;
    // A record that was there before must stay in front of the two that are added.
    rbctest::PORT_VECTOR v = {{2, 1, 1, 0}};
    const rbctest::GETTER clkin = getter("rbc_get_veltorv_pll_refclk_select_iport_clkin_veltorv_pll_config_legal_values");
    EXPECT_FALSE(clkin(3, nullptr, nullptr, nullptr, flags.bytes, nullptr, &v));
    EXPECT_FALSE(clkin(1, nullptr, nullptr, nullptr, flags.bytes, nullptr, &v));
    const rbctest::PORT_RECORD source = {3, 720, 9983, -1};
    EXPECT_EQ(v, (rbctest::PORT_VECTOR{{2, 1, 1, 0}, source, source}));
    for (const char* port : {"adjpllin", "cclk", "coreclkin", "iqtxrxclkin", "plliqclkin"}) {
        SCOPED_TRACE(port);
        rbctest::PORT_VECTOR w;
        EXPECT_FALSE(getter(std::string("rbc_get_veltorv_pll_refclk_select_iport_") + port +
                            "_veltorv_pll_config_legal_values")(3, nullptr, nullptr, nullptr, flags.bytes, nullptr, &w));
        EXPECT_TRUE(w.empty());
    }
}

}  // namespace
