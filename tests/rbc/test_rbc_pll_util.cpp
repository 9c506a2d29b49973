// The PLL settings builders over the clockcalc fake: start values, each input
// by its own valid flag, the feedback tables, the device's PLL kind word,
// refusals and the texts of failed casts; the two list functions; the
// clock-enable getters bound by name.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clockcalc.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_harness.h"
#include "rbc_pll_fixture.h"
#include "rbc_pll_util.h"
#include "rulecasts.h"

namespace {

using DEVICE = rbctest::PLL_DEVICE;

// Frequencies and phase shifts both come through here, because the unit is part of the text: "100
// MHz" and "100 ps" are both read by this one constructor form.
BIG_TIME T(const char* text) { return BIG_TIME(text, true); }
// The tests keep enum inputs as plain numbers, so a table can hold values such as 0 and -1 beside
// the real signals; the cast happens only at the call.
ACF_ENUM_VALUE_ENUM A(int v) { return static_cast<ACF_ENUM_VALUE_ENUM>(v); }


// A record filled with a byte pattern, so that a member left alone shows.
template <class RECORD>
RECORD filled(unsigned char byte = 0xab) {
    // The fill covers the whole object, padding included, which is what lets untouched compare
    // whole records as bytes.
    RECORD r;
    std::memset(static_cast<void*>(&r), byte, sizeof(r));
    return r;
}

// Holds only for a record made with the default byte of filled. One filled with another byte, such
// as the 0x5a of the LVDS record below, must be compared with its own copy instead.
template <class RECORD>
bool untouched(const RECORD& r) {
    const RECORD pattern = filled<RECORD>();
    return std::memcmp(&r, &pattern, sizeof(r)) == 0;
}

// Runs f and returns the text of the ERR_MSG_EXCEPTION it throws, or an empty string when it
// returns normally. An exception of another type passes through to the test. The string behind
// file is written only on a throw, as file name, one space and module tag, for example
// "db/rbc/rbc_pll_util RBC".
std::string error_of(const std::function<void()>& f, std::string* file = nullptr) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (file) *file = e.file() + " " + e.module_tag();
        return e.text();
    }
    return "";
}

// The fractional builder's inputs; all valid unless cleared.
struct FRACTIONAL_INPUTS {
    BIG_TIME reference = T("100 MHz"), output = T("250 MHz"), spacing = T("5 MHz");
    bool fractional = true;
    // Numbers with known results in the tests below: preset 61 becomes PLL_BANDWIDTH_PRESET_HIGH,
    // mode 117 becomes PLL_COMPENSATION_ZERO_DELAY, and signal 107 sets the global clock feedback
    // with no return path.
    int preset = 61, mode = 117, feedback = 107;
    bool auto_reset = true;
    bool valid[8] = {true, true, true, true, true, true, true, true};  // last: feedback
    // Hands the inputs over by position. The first seven flags go as one block after auto_reset,
    // while the flag of the feedback signal follows that signal, just before the record. The
    // result is the builder's own answer.
    bool call(PLL_VELTORV_FRACTIONAL_PLL_SETTINGS* s) const {
        return rbc_get_fractional_pll_settings(reference, output, fractional, spacing, A(preset), A(mode), auto_reset,
                                               valid[0], valid[1], valid[2], valid[3], valid[4], valid[5], valid[6],
                                               A(feedback), valid[7], s);
    }
};

// The IOPLL and CMU fPLL inputs: the clocks by index, then the four settings.
template <int N>
struct CLOCK_INPUTS {
    // The hssi clock and its flag are used only by the CMU overload of call; the IOPLL overload
    // does not pass them.
    BIG_TIME reference = T("100 MHz"), vco = T("1200 MHz"), hssi = T("625 MHz");
    BIG_TIME output[N], phase[N];
    int duty[N];
    int preset = 61, mode = 117, feedback = 107;
    bool auto_reset = true;
    // reference, vco, (hssi), outputs, phases, duties, preset, mode, feedback, auto reset
    bool valid_reference = true, valid_vco = true, valid_hssi = true;
    // These arrays, like output, phase and duty, have no initialisers of their own; the
    // constructor fills all N entries.
    bool valid_output[N], valid_phase[N], valid_duty[N];
    bool valid_preset = true, valid_mode = true, valid_feedback = true, valid_auto_reset = true;
    // Gives each clock values that differ by index, so an input that lands in a neighbour's member
    // is noticed. For k = 8 the output is 10000008 Hz, the phase 900 ps and the duty 48; for k = 0
    // they are 10000000 Hz, 100 ps and 40.
    CLOCK_INPUTS() {
        for (int k = 0; k < N; ++k) {
            output[k] = BIG_TIME(10000000 + k, BIG_TIME::HERTZ);
            phase[k] = T((std::to_string(100 * (k + 1)) + " ps").c_str());
            duty[k] = 40 + k;
            valid_output[k] = valid_phase[k] = valid_duty[k] = true;
        }
    }
    // Clears only the flags. The values stay as they were, auto_reset still true among them, so a
    // builder that copied an input without looking at its flag would leave something other than
    // the start value.
    void clear_all() {
        valid_reference = valid_vco = valid_hssi = valid_preset = valid_mode = valid_feedback = valid_auto_reset =
            false;
        for (int k = 0; k < N; ++k) valid_output[k] = valid_phase[k] = valid_duty[k] = false;
    }
};
using IOPLL_INPUTS = CLOCK_INPUTS<9>;
using CMU_INPUTS = CLOCK_INPUTS<4>;

// Spreads the arrays into the builder's long positional list: clocks, nine outputs, nine phases,
// nine duties, the settings, then the flags in the same grouping. Neighbouring arguments share a
// type, so the compiler does not notice two that are swapped; the distinct values set per index
// are what reveal it.
bool call(const IOPLL_INPUTS& i, PLL_CALDRIX_IOPLL_SETTINGS* s) {
    const BIG_TIME* o = i.output;
    const BIG_TIME* p = i.phase;
    const int* d = i.duty;
    const bool* vo = i.valid_output;
    const bool* vp = i.valid_phase;
    const bool* vd = i.valid_duty;
    return rbc_get_iopll_settings(
        i.reference, i.vco, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], p[0], p[1], p[2], p[3], p[4], p[5],
        p[6], p[7], p[8], d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], A(i.preset), A(i.mode),
        A(i.feedback), i.auto_reset, i.valid_reference, i.valid_vco, vo[0], vo[1], vo[2], vo[3], vo[4], vo[5], vo[6],
        vo[7], vo[8], vp[0], vp[1], vp[2], vp[3], vp[4], vp[5], vp[6], vp[7], vp[8], vd[0], vd[1], vd[2], vd[3], vd[4],
        vd[5], vd[6], vd[7], vd[8], i.valid_preset, i.valid_mode, i.valid_feedback, i.valid_auto_reset, s);
}
// Differs from the IOPLL overload in passing the hssi clock third, with its flag third among the
// flags, and in having four output clocks. The shared name lets the templated test below call
// either builder.
bool call(const CMU_INPUTS& i, PLL_CALDRIX_CMU_FPLL_SETTINGS* s) {
    const BIG_TIME* o = i.output;
    const BIG_TIME* p = i.phase;
    const int* d = i.duty;
    const bool* vo = i.valid_output;
    const bool* vp = i.valid_phase;
    const bool* vd = i.valid_duty;
    return rbc_get_cmu_fpll_settings(i.reference, i.vco, i.hssi, o[0], o[1], o[2], o[3], p[0], p[1], p[2], p[3], d[0],
                                     d[1], d[2], d[3], A(i.preset), A(i.mode), A(i.feedback), i.auto_reset,
                                     i.valid_reference, i.valid_vco, i.valid_hssi, vo[0], vo[1], vo[2], vo[3], vp[0],
                                     vp[1], vp[2], vp[3], vd[0], vd[1], vd[2], vd[3], i.valid_preset, i.valid_mode,
                                     i.valid_feedback, i.valid_auto_reset, s);
}

// The members of one output clock, read from either record.
struct CLOCK {
    // A common shape for both records, so one loop can check the nine clocks of one and the four
    // of the other.
    PLL_FREQUENCY_VALUE_TYPE frequency;
    PLL_PHASE_VALUE_TYPE phase;
    int32_t duty;
};
// The record has a separately named member for each clock, so they are gathered into arrays that
// an index can reach. The order of each list must follow the member numbers. k must lie in 0 to 8,
// as nothing here checks it.
CLOCK clock_of(const PLL_CALDRIX_IOPLL_SETTINGS& s, int k) {
    const PLL_FREQUENCY_VALUE_TYPE f[] = {s.output_clock_frequency_0, s.output_clock_frequency_1,
                                          s.output_clock_frequency_2, s.output_clock_frequency_3,
                                          s.output_clock_frequency_4, s.output_clock_frequency_5,
                                          s.output_clock_frequency_6, s.output_clock_frequency_7,
                                          s.output_clock_frequency_8};
    const PLL_PHASE_VALUE_TYPE p[] = {s.phase_shift_0, s.phase_shift_1, s.phase_shift_2,
                                      s.phase_shift_3, s.phase_shift_4, s.phase_shift_5,
                                      s.phase_shift_6, s.phase_shift_7, s.phase_shift_8};
    const int32_t d[] = {s.duty_cycle_0, s.duty_cycle_1, s.duty_cycle_2, s.duty_cycle_3, s.duty_cycle_4,
                         s.duty_cycle_5, s.duty_cycle_6, s.duty_cycle_7, s.duty_cycle_8};
    return {f[k], p[k], d[k]};
}
// The same for the four clocks of this record; k must lie in 0 to 3.
CLOCK clock_of(const PLL_CALDRIX_CMU_FPLL_SETTINGS& s, int k) {
    const PLL_FREQUENCY_VALUE_TYPE f[] = {s.output_clock_frequency_0, s.output_clock_frequency_1,
                                          s.output_clock_frequency_2, s.output_clock_frequency_3};
    const PLL_PHASE_VALUE_TYPE p[] = {s.phase_shift_0, s.phase_shift_1, s.phase_shift_2, s.phase_shift_3};
    const int32_t d[] = {s.duty_cycle_0, s.duty_cycle_1, s.duty_cycle_2, s.duty_cycle_3};
    return {f[k], p[k], d[k]};
}

void expect_zero_frequency(const PLL_FREQUENCY_VALUE_TYPE& f) {
    EXPECT_EQ(f.hertz, 0u);
    EXPECT_EQ(f.code, 0);
}
// The start value of a phase has code 1, where that of a frequency has code 0. A record that was
// merely zeroed would therefore fail here.
void expect_zero_phase(const PLL_PHASE_VALUE_TYPE& p) {
    EXPECT_EQ(p.picoseconds, 0);
    EXPECT_EQ(p.code, 1);
}

// ---- start values and the device's PLL kind word ----------------------------

TEST(PllSettingsBuilders, AllValidFlagsClearGiveTheStartValuesAndStillAskClockcalc) {
    DEVICE device;
    FRACTIONAL_INPUTS f;
    // The values behind the flags stay set, with fractional and auto_reset true, so the PLL_FALSE
    // expected for both below shows that the flags decide and not the inputs.
    for (bool& v : f.valid) v = false;
    auto fs = filled<PLL_VELTORV_FRACTIONAL_PLL_SETTINGS>();
    EXPECT_TRUE(f.call(&fs));
    expect_zero_frequency(fs.reference_clock_frequency);
    expect_zero_frequency(fs.output_clock_frequency);
    expect_zero_frequency(fs.channel_spacing);
    EXPECT_EQ(fs.bandwidth_preset, 0);
    EXPECT_EQ(fs.compensation_mode, 0);
    EXPECT_EQ(fs.auto_reset, PLL_FALSE);
    EXPECT_EQ(fs.uses_fractional_vco_multiplier, PLL_FALSE);
    // Global feedback is the start value even though no feedback signal is valid; the two return
    // paths start out false.
    EXPECT_EQ(fs.feedback_use_global_clk, PLL_TRUE);
    EXPECT_EQ(fs.feedback_use_far_return_path, PLL_FALSE);
    EXPECT_EQ(fs.feedback_use_near_return_path, PLL_FALSE);

    IOPLL_INPUTS io;
    io.clear_all();
    auto is = filled<PLL_CALDRIX_IOPLL_SETTINGS>();
    EXPECT_TRUE(call(io, &is));
    expect_zero_frequency(is.reference_clock_frequency);
    expect_zero_frequency(is.vco_frequency);
    // Each clock is read through clock_of, so all 27 members of the nine clocks are covered:
    // frequency, phase and duty for each.
    for (int k = 0; k < 9; ++k) {
        expect_zero_frequency(clock_of(is, k).frequency);
        expect_zero_phase(clock_of(is, k).phase);
        EXPECT_EQ(clock_of(is, k).duty, 0);
    }
    EXPECT_EQ(is.bandwidth_preset, 0);
    EXPECT_EQ(is.compensation_mode, 0);
    EXPECT_EQ(is.auto_reset, PLL_FALSE);
    EXPECT_EQ(is.feedback_use_global_clk, PLL_TRUE);

    CMU_INPUTS cmu;
    cmu.clear_all();
    auto cs = filled<PLL_CALDRIX_CMU_FPLL_SETTINGS>();
    EXPECT_TRUE(call(cmu, &cs));
    expect_zero_frequency(cs.hssi_output_clock_frequency);
    for (int k = 0; k < 4; ++k) {
        expect_zero_frequency(clock_of(cs, k).frequency);
        expect_zero_phase(clock_of(cs, k).phase);
        EXPECT_EQ(clock_of(cs, k).duty, 0);
    }
    EXPECT_EQ(cs.feedback_use_global_clk, PLL_TRUE);
    EXPECT_EQ(cs.auto_reset, PLL_FALSE);

    auto rs = filled<PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS>();
    EXPECT_TRUE(rbc_get_cmu_fpll_refclk_select_settings(&rs));
    // A byte other than the usual 0xab is used here, and the copy taken before the call is the
    // reference for the comparison.
    auto ls = filled<PLL_VELTORV_PLL_LVDS_OUTPUT_SETTINGS>(0x5a);
    const auto before = ls;
    EXPECT_TRUE(rbc_get_pll_lvds_output_settings(&ls));
    EXPECT_EQ(std::memcmp(&ls, &before, sizeof(ls)), 0) << "the LVDS builder sets no member itself";

    // The kind word as each builder hands it over: as filled (0), 6, 0, 0, none.
    const std::vector<std::pair<std::string, int>> expected = {
        {"pll_get_veltorv_fractional_pll_settings", 0},
        {"pll_get_caldrix_iopll_settings", 6},
        {"pll_get_caldrix_cmu_fpll_settings", 0},
        {"pll_get_caldrix_cmu_fpll_refclk_select_settings", 0},
        {"pll_get_veltorv_pll_lvds_output_settings", -1}};
    // The fake records its calls in the order they were made, so the expected list must follow the
    // order of the five builder calls above.
    const auto& calls = CLOCKCALC_FAKE::calls();
    // The size is asserted first because the loop indexes calls by the positions of expected. It
    // also shows that each builder asked clockcalc exactly once, although no input was valid.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].function, expected[i].first);
        EXPECT_EQ(calls[i].device_word4, expected[i].second) << calls[i].function;
    }
}

TEST(PllSettingsBuilders, ValidInputsAreConvertedWithCompensationBeforeBandwidthInTheRecord) {
    DEVICE device;
    // The checks below read members by name and would pass with the two in either order, so the
    // layout is pinned at compile time.
    static_assert(offsetof(PLL_CALDRIX_IOPLL_SETTINGS, compensation_mode) <
                      offsetof(PLL_CALDRIX_IOPLL_SETTINGS, bandwidth_preset),
                  "compensation precedes bandwidth in the IOPLL record");
    static_assert(offsetof(PLL_CALDRIX_CMU_FPLL_SETTINGS, compensation_mode) <
                      offsetof(PLL_CALDRIX_CMU_FPLL_SETTINGS, bandwidth_preset),
                  "compensation precedes bandwidth in the CMU fPLL record");
    FRACTIONAL_INPUTS f;
    auto fs = filled<PLL_VELTORV_FRACTIONAL_PLL_SETTINGS>();
    EXPECT_TRUE(f.call(&fs));
    // Frequencies arrive in hertz as whole numbers: 100 MHz is 100000000, 250 MHz is 250000000 and
    // 5 MHz is 5000000.
    EXPECT_EQ(fs.reference_clock_frequency.hertz, 100000000u);
    EXPECT_EQ(fs.output_clock_frequency.hertz, 250000000u);
    EXPECT_EQ(fs.channel_spacing.hertz, 5000000u);
    EXPECT_EQ(fs.bandwidth_preset, PLL_BANDWIDTH_PRESET_HIGH);
    EXPECT_EQ(fs.compensation_mode, PLL_COMPENSATION_ZERO_DELAY);
    EXPECT_EQ(fs.auto_reset, PLL_TRUE);
    EXPECT_EQ(fs.uses_fractional_vco_multiplier, PLL_TRUE);

    IOPLL_INPUTS io;
    auto is = filled<PLL_CALDRIX_IOPLL_SETTINGS>();
    EXPECT_TRUE(call(io, &is));
    EXPECT_EQ(is.vco_frequency.hertz, 1200000000u);
    EXPECT_EQ(is.bandwidth_preset, PLL_BANDWIDTH_PRESET_HIGH);
    EXPECT_EQ(is.compensation_mode, PLL_COMPENSATION_ZERO_DELAY);
    EXPECT_EQ(is.auto_reset, PLL_TRUE);

    CMU_INPUTS cmu;
    auto cs = filled<PLL_CALDRIX_CMU_FPLL_SETTINGS>();
    EXPECT_TRUE(call(cmu, &cs));
    EXPECT_EQ(cs.hssi_output_clock_frequency.hertz, 625000000u);
    EXPECT_EQ(cs.bandwidth_preset, PLL_BANDWIDTH_PRESET_HIGH);
    EXPECT_EQ(cs.compensation_mode, PLL_COMPENSATION_ZERO_DELAY);
}

// Output clock k alone valid, one input kind at a time: only its own member
// changes, with its own index's value.
template <class INPUTS, class RECORD>
void each_clock_by_its_own_flag(int count) {
    // Makes count times three builder calls, 27 for the IOPLL and 12 for the CMU fPLL. count must
    // equal the N of INPUTS, since it bounds the index into the flag arrays as well as the clocks
    // read back.
    for (int k = 0; k < count; ++k)
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE("clock " + std::to_string(k) + " kind " + std::to_string(kind));
            INPUTS in;
            in.clear_all();
            (kind == 0 ? in.valid_output : kind == 1 ? in.valid_phase : in.valid_duty)[k] = true;
            // A fresh filled record for each call keeps a value written for an earlier clock from
            // passing as a result of this one.
            auto s = filled<RECORD>();
            ASSERT_TRUE(call(in, &s));
            // All clocks are examined, not just k, so a value written to the wrong index shows up
            // as well as one that was not written.
            for (int j = 0; j < count; ++j) {
                const CLOCK c = clock_of(s, j);
                if (j == k && kind == 0) {
                    // With k = 2 and kind 0 this is 10000002 Hz for clock 2. Under kind 1 the same
                    // clock has 300 ps, and under kind 2 a duty of 42, while the other members
                    // keep their start values.
                    EXPECT_EQ(c.frequency.hertz, 10000000u + k);
                } else {
                    expect_zero_frequency(c.frequency);
                }
                if (j == k && kind == 1) {
                    EXPECT_EQ(c.phase.picoseconds, 100 * (k + 1));
                } else {
                    expect_zero_phase(c.phase);
                }
                EXPECT_EQ(c.duty, j == k && kind == 2 ? 40 + k : 0);
            }
        }
}

TEST(PllSettingsBuilders, EachOutputClockTakesItsOwnInputOnlyByItsOwnFlag) {
    DEVICE device;
    each_clock_by_its_own_flag<IOPLL_INPUTS, PLL_CALDRIX_IOPLL_SETTINGS>(9);
    each_clock_by_its_own_flag<CMU_INPUTS, PLL_CALDRIX_CMU_FPLL_SETTINGS>(4);
}

// ---- feedback ---------------------------------------------------------------

struct FEEDBACK_CASE {
    // One row of a feedback table. The IOPLL and CMU test reads only global and leaves far and
    // near as empty braces.
    int signal;
    bool valid;
    PLL_BOOLEAN global, far, near;
};

TEST(PllSettingsBuilders, FractionalFeedbackBySignal) {
    DEVICE device;
    // Signals 107 to 112 work in pairs: 107 and 108 use no return path, 109 and 110 the far one,
    // 111 and 112 the near one. Within a pair the odd number sets the global clock and the even
    // one clears it. The numbers outside that range, 113, 0 and -1, give the start values, and so
    // does a known signal whose flag is clear.
    const FEEDBACK_CASE cases[] = {
        {107, true, PLL_TRUE, PLL_FALSE, PLL_FALSE},  {108, true, PLL_FALSE, PLL_FALSE, PLL_FALSE},
        {109, true, PLL_TRUE, PLL_TRUE, PLL_FALSE},   {110, true, PLL_FALSE, PLL_TRUE, PLL_FALSE},
        {111, true, PLL_TRUE, PLL_FALSE, PLL_TRUE},   {112, true, PLL_FALSE, PLL_FALSE, PLL_TRUE},
        {113, true, PLL_TRUE, PLL_FALSE, PLL_FALSE},  {0, true, PLL_TRUE, PLL_FALSE, PLL_FALSE},
        {-1, true, PLL_TRUE, PLL_FALSE, PLL_FALSE},   {110, false, PLL_TRUE, PLL_FALSE, PLL_FALSE},
        {112, false, PLL_TRUE, PLL_FALSE, PLL_FALSE},
    };
    for (const FEEDBACK_CASE& c : cases) {
        SCOPED_TRACE("signal " + std::to_string(c.signal) + (c.valid ? " valid" : " not valid"));
        FRACTIONAL_INPUTS f;
        f.feedback = c.signal;
        f.valid[7] = c.valid;
        auto s = filled<PLL_VELTORV_FRACTIONAL_PLL_SETTINGS>();
        ASSERT_TRUE(f.call(&s));
        EXPECT_EQ(s.feedback_use_global_clk, c.global);
        EXPECT_EQ(s.feedback_use_far_return_path, c.far);
        EXPECT_EQ(s.feedback_use_near_return_path, c.near);
    }
}

TEST(PllSettingsBuilders, IopllAndCmuFeedbackIsGlobalUnlessRegional) {
    DEVICE device;
    // Only 108, the regional clock, clears the global member, and only when its flag is set.
    // Signals 110 and 112 clear it in the fractional builder but leave it set here.
    const FEEDBACK_CASE cases[] = {
        {108, true, PLL_FALSE, {}, {}}, {107, true, PLL_TRUE, {}, {}}, {110, true, PLL_TRUE, {}, {}},
        {112, true, PLL_TRUE, {}, {}},  {113, true, PLL_TRUE, {}, {}}, {108, false, PLL_TRUE, {}, {}},
    };
    for (const FEEDBACK_CASE& c : cases) {
        SCOPED_TRACE("signal " + std::to_string(c.signal) + (c.valid ? " valid" : " not valid"));
        IOPLL_INPUTS io;
        io.feedback = c.signal;
        io.valid_feedback = c.valid;
        auto is = filled<PLL_CALDRIX_IOPLL_SETTINGS>();
        ASSERT_TRUE(call(io, &is));
        EXPECT_EQ(is.feedback_use_global_clk, c.global);
        CMU_INPUTS cmu;
        cmu.feedback = c.signal;
        cmu.valid_feedback = c.valid;
        auto cs = filled<PLL_CALDRIX_CMU_FPLL_SETTINGS>();
        ASSERT_TRUE(call(cmu, &cs));
        EXPECT_EQ(cs.feedback_use_global_clk, c.global);
    }
}

// ---- refusals -----------------------------------------------------------------

TEST(PllSettingsBuilders, WithoutDeviceSettingsTheRecordIsUntouchedAndClockcalcNotAsked) {
    // The argument false gives a device without settings. The inputs used below are all valid, so
    // an unchanged record shows that the builder refuses before its first write.
    DEVICE device(false);
    auto fs = filled<PLL_VELTORV_FRACTIONAL_PLL_SETTINGS>();
    auto is = filled<PLL_CALDRIX_IOPLL_SETTINGS>();
    auto cs = filled<PLL_CALDRIX_CMU_FPLL_SETTINGS>();
    auto rs = filled<PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS>();
    EXPECT_FALSE(FRACTIONAL_INPUTS().call(&fs));
    EXPECT_FALSE(call(IOPLL_INPUTS(), &is));
    EXPECT_FALSE(call(CMU_INPUTS(), &cs));
    EXPECT_FALSE(rbc_get_cmu_fpll_refclk_select_settings(&rs));
    EXPECT_TRUE(untouched(fs));
    EXPECT_TRUE(untouched(is));
    EXPECT_TRUE(untouched(cs));
    EXPECT_TRUE(untouched(rs));
    EXPECT_TRUE(CLOCKCALC_FAKE::calls().empty());
}

TEST(PllSettingsBuilders, ADecliningClockcalcIsFalseWithTheChosenSettingsWritten) {
    DEVICE device;
    for (const char* f : {"pll_get_veltorv_fractional_pll_settings", "pll_get_caldrix_iopll_settings",
                          "pll_get_caldrix_cmu_fpll_settings", "pll_get_caldrix_cmu_fpll_refclk_select_settings",
                          "pll_get_veltorv_pll_lvds_output_settings"})
        CLOCKCALC_FAKE::set_answer(f, 0);
    // The record is filled by the builder before clockcalc is asked, so a declined request still
    // leaves the converted inputs in it. Callers must go by the returned value, not by the
    // contents of the record.
    auto fs = filled<PLL_VELTORV_FRACTIONAL_PLL_SETTINGS>();
    EXPECT_FALSE(FRACTIONAL_INPUTS().call(&fs));
    EXPECT_EQ(fs.reference_clock_frequency.hertz, 100000000u);
    auto is = filled<PLL_CALDRIX_IOPLL_SETTINGS>();
    EXPECT_FALSE(call(IOPLL_INPUTS(), &is));
    // Clock 8 is the last of the nine and its duty is 40 + 8 = 48, so the per-clock inputs were
    // written to the end.
    EXPECT_EQ(is.duty_cycle_8, 48);
    auto cs = filled<PLL_CALDRIX_CMU_FPLL_SETTINGS>();
    EXPECT_FALSE(call(CMU_INPUTS(), &cs));
    // Likewise the last of four clocks: 40 + 3 = 43.
    EXPECT_EQ(cs.duty_cycle_3, 43);
    PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS rs{};
    EXPECT_FALSE(rbc_get_cmu_fpll_refclk_select_settings(&rs));
    PLL_VELTORV_PLL_LVDS_OUTPUT_SETTINGS ls{};
    EXPECT_FALSE(rbc_get_pll_lvds_output_settings(&ls));
}

// The cast that fails after `casts` good ones names itself; all inputs valid.
struct CAST_FAILURE {
    const char* builder;
    int feedback;
    // The number of casts that succeed first, which is also the zero-based position of the one
    // that fails.
    int casts;
    // Compared in full, down to the spelling of the argument names, so a renamed parameter in a
    // builder's cast expression needs the same change here.
    const char* text;
};

TEST(PllSettingsBuilders, AFailedCastIsTheInternalErrorNamingItsCast) {
    // The positions follow the order of casts with all inputs valid. For the IOPLL: reference 0,
    // vco 1, outputs 2 to 10, phases 11 to 19, preset 20, mode 21, feedback 22, auto reset 23.
    // Duties take no position, as phase 8 is 19 and the preset is 20. In the CMU builder hssi is
    // 2, outputs 3 to 6, phases 7 to 10, feedback 13 and auto reset 14. In the fractional builder
    // feedback starts at 5; signals 110 and 111 make two casts there, the return path first and
    // the global clock second.
    const CAST_FAILURE cases[] = {
        {"fractional", 107, 0, "RBC_CAST_UTILITY::cast(reference_clock_frequency, &fractional_pll_settings->reference_clock_frequency)"},
        {"fractional", 107, 1, "RBC_CAST_UTILITY::cast(output_clock_frequency, &fractional_pll_settings->output_clock_frequency)"},
        {"fractional", 107, 2, "RBC_CAST_UTILITY::cast(channel_spacing, &fractional_pll_settings->channel_spacing)"},
        {"fractional", 107, 3, "RBC_CAST_UTILITY::cast(bandwidth_preset, &fractional_pll_settings->bandwidth_preset)"},
        {"fractional", 107, 4, "RBC_CAST_UTILITY::cast(compensation_mode, &fractional_pll_settings->compensation_mode)"},
        {"fractional", 107, 5, "RBC_CAST_UTILITY::cast(PLL_TRUE, &fractional_pll_settings->feedback_use_global_clk)"},
        {"fractional", 107, 6, "RBC_CAST_UTILITY::cast(auto_reset, &fractional_pll_settings->auto_reset)"},
        {"fractional", 107, 7, "RBC_CAST_UTILITY::cast(uses_fractional_vco_multiplier, &fractional_pll_settings->uses_fractional_vco_multiplier)"},
        {"fractional", 108, 5, "RBC_CAST_UTILITY::cast(PLL_FALSE, &fractional_pll_settings->feedback_use_global_clk)"},
        {"fractional", 110, 5, "RBC_CAST_UTILITY::cast(PLL_TRUE, &fractional_pll_settings->feedback_use_far_return_path)"},
        {"fractional", 110, 6, "RBC_CAST_UTILITY::cast(PLL_FALSE, &fractional_pll_settings->feedback_use_global_clk)"},
        {"fractional", 111, 5, "RBC_CAST_UTILITY::cast(PLL_TRUE, &fractional_pll_settings->feedback_use_near_return_path)"},
        {"fractional", 111, 6, "RBC_CAST_UTILITY::cast(PLL_TRUE, &fractional_pll_settings->feedback_use_global_clk)"},
        {"iopll", 107, 0, "RBC_CAST_UTILITY::cast(reference_clock_frequency, &iopll_settings->reference_clock_frequency)"},
        {"iopll", 107, 1, "RBC_CAST_UTILITY::cast(vco_frequency, &iopll_settings->vco_frequency)"},
        {"iopll", 107, 10, "RBC_CAST_UTILITY::cast(output_clock_frequency_8, &iopll_settings->output_clock_frequency_8)"},
        {"iopll", 107, 11, "RBC_CAST_UTILITY::cast(phase_shift_0, &iopll_settings->phase_shift_0)"},
        {"iopll", 107, 19, "RBC_CAST_UTILITY::cast(phase_shift_8, &iopll_settings->phase_shift_8)"},
        {"iopll", 107, 20, "RBC_CAST_UTILITY::cast(bandwidth_preset, &iopll_settings->bandwidth_preset)"},
        {"iopll", 107, 21, "RBC_CAST_UTILITY::cast(compensation_mode, &iopll_settings->compensation_mode)"},
        {"iopll", 108, 22, "RBC_CAST_UTILITY::cast((feedback_clock_signal == ACF_ENUM_VALUE_REGIONAL_CLOCK) ? PLL_FALSE : PLL_TRUE, &iopll_settings->feedback_use_global_clk)"},
        {"iopll", 107, 23, "RBC_CAST_UTILITY::cast(auto_reset, &iopll_settings->auto_reset)"},
        {"cmu", 107, 2, "RBC_CAST_UTILITY::cast(hssi_output_clock_frequency, &cmu_fpll_settings->hssi_output_clock_frequency)"},
        {"cmu", 107, 6, "RBC_CAST_UTILITY::cast(output_clock_frequency_3, &cmu_fpll_settings->output_clock_frequency_3)"},
        {"cmu", 107, 10, "RBC_CAST_UTILITY::cast(phase_shift_3, &cmu_fpll_settings->phase_shift_3)"},
        {"cmu", 107, 13, "RBC_CAST_UTILITY::cast((feedback_clock_signal == ACF_ENUM_VALUE_REGIONAL_CLOCK) ? PLL_FALSE : PLL_TRUE, &cmu_fpll_settings->feedback_use_global_clk)"},
        {"cmu", 107, 14, "RBC_CAST_UTILITY::cast(auto_reset, &cmu_fpll_settings->auto_reset)"},
    };
    for (const CAST_FAILURE& c : cases) {
        SCOPED_TRACE(std::string(c.builder) + " after " + std::to_string(c.casts));
        DEVICE device;
        // A count of 0 makes the very first cast fail; 22 lets positions 0 to 21 pass and fails
        // the feedback cast.
        RBC_CAST_UTILITY::set_fail_after_for_test(c.casts);
        std::string where;
        const std::string builder = c.builder;
        const std::string text = error_of(
            [&] {
                if (builder == "fractional") {
                    FRACTIONAL_INPUTS f;
                    f.feedback = c.feedback;
                    auto s = filled<PLL_VELTORV_FRACTIONAL_PLL_SETTINGS>();
                    f.call(&s);
                } else if (builder == "iopll") {
                    IOPLL_INPUTS in;
                    in.feedback = c.feedback;
                    auto s = filled<PLL_CALDRIX_IOPLL_SETTINGS>();
                    call(in, &s);
                } else {
                    // Any builder name other than the two tested above ends up here, so a new kind
                    // of row in the table needs its own branch.
                    CMU_INPUTS in;
                    in.feedback = c.feedback;
                    auto s = filled<PLL_CALDRIX_CMU_FPLL_SETTINGS>();
                    call(in, &s);
                }
            },
            &where);
        // If nothing was thrown, error_of returned an empty string and where stayed empty, so both
        // comparisons fail rather than pass unnoticed.
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(where, "db/rbc/rbc_pll_util RBC");
        EXPECT_TRUE(CLOCKCALC_FAKE::calls().empty()) << "clockcalc is not asked after a failed cast";
    }
}

// ---- the two list functions ---------------------------------------------------

struct SOURCE_CASE {
    const char* name;
    bool first_valid;
    int64_t first;
    bool second_valid;
    int64_t second;
    std::vector<int> expected;
};

TEST(OutputCounterFpllSources, EmptiesThenAddsEachSourceByItsOwnThreshold) {
    // The first source is added as 0 from a value of 1 upwards, the second as 1 only from 2
    // upwards. With both at 1 the list is therefore {0}. A clear flag keeps its source out
    // whatever the value, even INT64_MAX, and zero or negative values add nothing.
    const SOURCE_CASE cases[] = {
        {"both invalid", false, 5, false, 5, {}},
        {"both above", true, 5, true, 5, {0, 1}},
        {"first 1, second 1", true, 1, true, 1, {0}},
        {"second 2 only", false, 5, true, 2, {1}},
        {"first 0", true, 0, true, 2, {1}},
        {"negatives", true, -5, true, -5, {}},
        {"valid bits clear, large", false, INT64_MAX, false, INT64_MAX, {}},
    };
    for (const SOURCE_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // The entries already present must be gone afterwards; the function replaces the list
        // instead of adding to it.
        RBC_LEGAL_VALUES<int> v = {7, 8, 9};
        const BIG_TIME first(c.first, BIG_TIME::HERTZ), second(c.second, BIG_TIME::HERTZ);
        // Checks that the constructor keeps the raw number, negatives and INT64_MAX included;
        // otherwise the case would not be testing the threshold it names.
        ASSERT_EQ(first.get_time_value(), c.first);
        EXPECT_TRUE(rbc_get_output_counter_fpll_src_legal_values(c.first_valid, first, c.second_valid, second, &v));
        EXPECT_EQ(std::vector<int>(v.begin(), v.end()), c.expected);
        if (c.expected.empty()) {
            EXPECT_EQ(v.capacity(), 0u) << "the storage is released";
        }
    }
    // The one-source caller: a clear second flag with "0 MHz".
    RBC_LEGAL_VALUES<int> v;
    // The second value is 0 as well as not valid, so only the first source, 400 MHz, gives an
    // entry.
    EXPECT_TRUE(rbc_get_output_counter_fpll_src_legal_values(true, T("400 MHz"), false, T("0 MHz"), &v));
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), std::vector<int>{0});
}

bool same(const ATOM_PORT_SRC& a, const ATOM_PORT_SRC& b) {
    return a.connect_kind == b.connect_kind && a.atom_type == b.atom_type && a.port_type == b.port_type &&
           a.port_index == b.port_index;
}

using CLOCK_ENABLE = bool (*)(int32_t, const void*, const void*, const void*, const unsigned char*, void*,
                              RBC_LEGAL_VALUES<ATOM_PORT_SRC>*);

TEST(ClockEnable, TwoSourcesForAValidThreeThroughTheFunctionAndBothExports) {
    // RTLD_NOW resolves the library's symbols at once, so an unresolved one makes the load fail
    // here. RTLD_LOCAL keeps its names out of later global lookups, and the exports are reached
    // through the handle. RTLD_NODELETE keeps the library in memory after the dlclose at the end.
    void* handle = dlopen(RBC_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(handle, nullptr) << dlerror();
    // The record given to the exports, holding the value first and its valid byte after it. One
    // object serves all cases, so both members are set again before each call.
    struct {
        int32_t d0;
        bool valid;
    } record;
    const unsigned char all_flags[7] = {1, 1, 1, 1, 1, 1, 1};
    // kind3 and kind0 are the two sources that get appended and differ only in their first member.
    // other is an unrelated record whose survival is checked.
    const ATOM_PORT_SRC kind3 = {3, 720, 9983, -1}, kind0 = {0, 720, 9983, -1}, other = {2, 1, 2, 3};
    struct CASE {
        bool valid;
        int32_t value;
        bool answer;
    };
    // Only the value 3 with its flag set is accepted; 3 without the flag, and 0, 4 and -3 with it,
    // are refused.
    const CASE cases[] = {{true, 3, true}, {false, 3, false}, {true, 0, false}, {true, 4, false}, {true, -3, false}};
    for (const char* name : {"rbc_get_veltorv_clkctrl_iport_clock_enable_veltorv_pll_config_legal_values",
                             "rbc_get_simbrav_clkctrl_iport_clock_enable_simbrav_pll_config_legal_values", ""})
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::string(*name ? name : "function") + " value " + std::to_string(c.value));
            // An equal record already present does not prevent the append.
            RBC_LEGAL_VALUES<ATOM_PORT_SRC> v = {other, kind3};
            bool answer;
            // The exports are looked up by name and take the value and flag from the record; the
            // remaining round calls the function directly with the same two values. All three
            // routes must give the same answer and list.
            if (*name) {
                const rbctest::BY_NAME<CLOCK_ENABLE> getter(dlsym(handle, name));
                ASSERT_NE(getter, nullptr);
                record.d0 = c.value;
                // Assigning to a bool would store just 0 or 1. Writing the byte itself gives 0x41,
                // which has its lowest bit and a higher one set, and the getter has to accept that
                // as valid.
                std::memset(&record.valid, c.valid ? 0x41 : 0, 1);
                answer = getter(3, &record, nullptr, nullptr, all_flags, nullptr, &v);
            } else {
                answer = rbc_get_clkctrl_iport_clock_enable_legal_values(c.valid, c.value, &v);
            }
            EXPECT_EQ(answer, c.answer);
            // Two sources join the two records already there, making 4, and a refusal leaves 2.
            // The assertion stops the test before v[2] and v[3] are read from a shorter list.
            ASSERT_EQ(v.size(), c.answer ? 4u : 2u);
            // Unlike the counter source function above, this one keeps what the list held and adds
            // at the end, kind3 before kind0.
            EXPECT_TRUE(same(v[0], other) && same(v[1], kind3));
            if (c.answer) {
                EXPECT_TRUE(same(v[2], kind3) && same(v[3], kind0));
            }
        }
    dlclose(handle);
}

}  // namespace
