// The output-counter and DPA-output getters of the fractional PLLs of Veltor
// V, Tornal V and Simbra V, and the counter settings that the counter member
// rows (rbc_<family>_pll_output_counter.tsv) copy. The internal errors name
// each family's module.
#include "rbc_pll_output_counter.h"

#include "rbc_pll_util.h"
#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

// These texts are the expressions an internal error quotes when the step they describe fails. They
// are plain strings written in terms of the getter's param_values, so renaming a local variable or
// a view member does not change them, and an edit to the calls below does not either.
const char* const k_veltorv_counter = "db/rbc/rbc_veltorv_pll_output_counter";
const char* const k_two_source_text =
    "get_fractional_pll_output_clock_frequency(param_values.is_this_cga_enum_cnt_fpll_src_valid, "
    "param_values.is_fractional_pll0_cga_time_output_clock_frequency_valid, "
    "param_values.is_fractional_pll1_cga_time_output_clock_frequency_valid, param_values.this_cga_enum_cnt_fpll_src, "
    "param_values.fractional_pll0_cga_time_output_clock_frequency, "
    "param_values.fractional_pll1_cga_time_output_clock_frequency, &fractional_pll_output_clock_frequency)";
// The text for the family with fractional PLL 0 alone; counter_start picks between this and the
// two-source text by whether the view has a second PLL.
const char* const k_one_source_text =
    "get_fractional_pll_output_clock_frequency(param_values.is_this_cga_enum_cnt_fpll_src_valid, "
    "param_values.is_fractional_pll0_cga_time_output_clock_frequency_valid, param_values.this_cga_enum_cnt_fpll_src, "
    "param_values.fractional_pll0_cga_time_output_clock_frequency, &fractional_pll_output_clock_frequency)";
const char* const k_fpll_cast_text = "RBC_CAST_UTILITY::cast(output_clock_frequency, fractional_pll_output_clock_frequency)";
const char* const k_output_cast_text =
    "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency, "
    "&pll_output_counter_settings.output_clock_frequency)";
const char* const k_phase_cast_text =
    "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift, &pll_output_counter_settings.phase_shift)";

}  // namespace

// Picks the frequency that feeds the counter: source 0 takes PLL 0 and source 1 takes PLL 1, each
// only when its own valid flag is set. Any other source, or a chosen PLL without a valid
// frequency, answers false and leaves the output alone. The validity of the PLL that was not
// chosen does not matter: source 1 with PLL 0 missing still succeeds.
bool get_fractional_pll_output_clock_frequency(bool is_source_valid, bool is_fractional_pll0_valid,
                                               bool is_fractional_pll1_valid, int32_t source,
                                               const BIG_TIME& fractional_pll0_frequency,
                                               const BIG_TIME& fractional_pll1_frequency,
                                               PLL_FREQUENCY_VALUE_TYPE* fractional_pll_output_clock_frequency) {
    if (!is_source_valid) return false;
    const BIG_TIME* output_clock_frequency = nullptr;
    if (source == 0 && is_fractional_pll0_valid) output_clock_frequency = &fractional_pll0_frequency;
    if (source == 1 && is_fractional_pll1_valid) output_clock_frequency = &fractional_pll1_frequency;
    if (!output_clock_frequency) return false;
    // By now a usable source has been found, so a failed conversion is raised as an internal error
    // and not reported through the false answer, which stands for a missing input.
    if (!RBC_CAST_UTILITY::cast(*output_clock_frequency, fractional_pll_output_clock_frequency))
        RBC_INTERNAL_ERROR(k_fpll_cast_text, k_veltorv_counter);
    return true;
}

namespace rbc_pll_output_counter {

// The whole number by which the PLL frequency is divided to come nearest the request, worked out
// from the two delays. Adding half the PLL delay before dividing rounds to nearest: delays of 1000
// and 3400 give 3900 / 1000 = 3, while 1000 and 3500 give 4000 / 1000 = 4.
int64_t counter_division(int32_t fractional_pll_delay, int32_t requested_delay) {
    // A PLL delay of 0 would divide by zero, so 1 is used in its place; the requested delay itself
    // then becomes the division, before the clamp.
    const int64_t d = fractional_pll_delay == 0 ? 1 : fractional_pll_delay;
    // The requested delay is widened before the addition, so that a value near the 32-bit limit
    // does not overflow.
    const int64_t k = (static_cast<int64_t>(requested_delay) + fractional_pll_delay / 2) / d;
    // The result is held to 1 to 512. The lower bound also means that the caller can divide by it
    // without a zero check.
    return k < 1 ? 1 : k > 512 ? 512 : k;
}

// Expects settings whose dividers have already been worked out. The value 50 goes in first and
// whatever the dividers are, so the list gains at least one entry; a bypassed counter gets no
// other.
void append_duty_cycles(const PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS& s, RBC_LEGAL_VALUES<int>* legal_values) {
    legal_values->push_back(50);
    if (s.dprio0_cnt_bypass_en != PLL_FALSE) return;
    // The high and low counts together make the counter's total division c. The sum is taken in 64
    // bits.
    const int64_t c = static_cast<int64_t>(s.dprio0_cnt_hi_div) + s.dprio0_cnt_lo_div;
    // A division of 1 or less has no step to offer, and the upper bound of 1024 keeps the loop
    // below to at most 2046 values.
    if (c <= 1 || c > 1024) return;
    // The edge moves in half counts, so duty i is 100 * i / (2 * c) percent; adding c before the
    // division rounds it to nearest. With high 2 and low 1, c is 3 and i runs from 1 to 4: 103/6,
    // 203/6, 303/6 and 403/6 give 17, 33, 50 and 67. The value at i = c is 50 again, so the list
    // holds 50 twice; duplicates are not filtered here.
    for (int64_t i = 1; i <= 2 * c - 2; ++i) legal_values->push_back(static_cast<int>((100 * i + c) / (2 * c)));
}

// Appends the phase shifts in picoseconds, in steps of an eighth of the PLL period, where f is the
// PLL frequency in hertz and not the counter's output frequency. The list starts at 0 and stops
// one step short of a full output period.
void append_phase_steps(const PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS& s, uint64_t f,
                        RBC_LEGAL_VALUES<BIG_TIME>* legal_values) {
    // Eight steps per PLL period, times the PLL periods in one output period. Bypass counts as a
    // division of 1, so it gives 8 steps; high 2 and low 1 give 24.
    const int64_t n = s.dprio0_cnt_bypass_en != PLL_FALSE
                          ? 8
                          : 8 * (static_cast<int64_t>(s.dprio0_cnt_hi_div) + s.dprio0_cnt_lo_div);
    // A zero frequency would divide by zero below. The limit of 8192 is 8 times 1024, the same
    // largest division that the duty cycles accept. Nothing is appended in any of these cases.
    if (f == 0 || n <= 0 || n > 8192) return;
    // 128-bit, so that a frequency above 2^61 does not wrap.
    const unsigned __int128 f128 = f;
    for (int64_t i = 0; i < n; ++i) {
        // Step i is i * 10^12 / (8 * f) picoseconds, and adding 4 * f, half the divisor, rounds to
        // nearest. At 600 MHz the exact steps 208.33 and 416.67 become 208 and 417. Each step is
        // computed from i afresh, so rounding errors do not add up along the list.
        const unsigned __int128 step = (static_cast<unsigned __int128>(i) * 1000000000000ULL + 4 * f128) / (8 * f128);
        // Built in place: a copy of a temporary would read back, as one
        // 16-byte load, the two halves just stored, and stall on each step.
        legal_values->emplace_back(static_cast<int64_t>(step), BIG_TIME::PICOSECOND);
    }
}

namespace {

// Veltor V and Simbra V: six values, then their valid bytes.
struct COUNTER_PARAM_VALUES {
    // The getters read the caller's block through this struct, and their C linkage puts no
    // parameter types in the symbol name, so a changed member order or size would not show at link
    // time. The 4-byte source is followed by padding, which puts the first time at byte 8.
    int32_t this_cga_enum_cnt_fpll_src;
    BIG_TIME this_cga_time_output_clock_frequency;
    BIG_TIME this_cga_time_phase_shift;
    // A 4-byte value between times: it sits at byte 40, and padding brings the next time to byte
    // 48.
    int32_t this_cga_int_duty_cycle;
    BIG_TIME fractional_pll0_cga_time_output_clock_frequency;
    BIG_TIME fractional_pll1_cga_time_output_clock_frequency;
    bool is_this_cga_enum_cnt_fpll_src_valid;
    bool is_this_cga_time_output_clock_frequency_valid;
    bool is_this_cga_time_phase_shift_valid;
    bool is_this_cga_int_duty_cycle_valid;
    bool is_fractional_pll0_cga_time_output_clock_frequency_valid;
    bool is_fractional_pll1_cga_time_output_clock_frequency_valid;
};
// Tornal V: fractional PLL 0 alone.
struct TORNALV_COUNTER_PARAM_VALUES {
    // The first four values have the same offsets as in the two-source struct. With one time
    // fewer, the valid bytes start at 64 and not at 80, so a block of one layout must not be read
    // as the other.
    int32_t this_cga_enum_cnt_fpll_src;
    BIG_TIME this_cga_time_output_clock_frequency;
    BIG_TIME this_cga_time_phase_shift;
    int32_t this_cga_int_duty_cycle;
    BIG_TIME fractional_pll0_cga_time_output_clock_frequency;
    bool is_this_cga_enum_cnt_fpll_src_valid;
    bool is_this_cga_time_output_clock_frequency_valid;
    bool is_this_cga_time_phase_shift_valid;
    bool is_this_cga_int_duty_cycle_valid;
    bool is_fractional_pll0_cga_time_output_clock_frequency_valid;
};
// Pins the offsets that callers rely on. If a member is added or the size of BIG_TIME changes, the
// build stops here and no valid flag is read from the wrong byte.
static_assert(offsetof(COUNTER_PARAM_VALUES, this_cga_time_output_clock_frequency) == 8 &&
                  offsetof(COUNTER_PARAM_VALUES, this_cga_int_duty_cycle) == 40 &&
                  offsetof(COUNTER_PARAM_VALUES, is_this_cga_enum_cnt_fpll_src_valid) == 80 &&
                  offsetof(TORNALV_COUNTER_PARAM_VALUES, is_this_cga_enum_cnt_fpll_src_valid) == 64,
              "values at their natural alignment, then the valid bytes");

// Both layouts seen alike.
struct COUNTER_VIEW {
    // Both view_of overloads and the two settings functions near the end fill this struct by
    // position. These flags are all bool, so swapping two of them, here or in an initializer,
    // would still compile and mix up which inputs count as present.
    bool source_valid, output_valid, phase_valid, duty_valid, pll0_valid, pll1_valid;
    int32_t source;
    // The times are pointed to and not copied, so a view must not outlive the parameter block or
    // the references it was made from. Each use in this code stays within one call.
    const BIG_TIME* output;
    const BIG_TIME* phase;
    int32_t duty;
    const BIG_TIME* pll0;
    // This pointer also serves as the family switch: counter_start takes the two-source path when
    // it is set and the one-source path when it is null. An absent second frequency in a
    // two-source family is told by pll1_valid, with the pointer still set.
    const BIG_TIME* pll1;  // null for the one-source family
    const char* module;
};

// The overload is chosen by the type of the parameter block, so the same getter macro serves both
// layouts. Nothing is checked or converted here; a time whose flag is clear is still pointed to,
// and the flag has to be tested before it is used.
COUNTER_VIEW view_of(const COUNTER_PARAM_VALUES* p, const char* module) {
    return {rbc_byte_is_set(p->is_this_cga_enum_cnt_fpll_src_valid),
            rbc_byte_is_set(p->is_this_cga_time_output_clock_frequency_valid),
            rbc_byte_is_set(p->is_this_cga_time_phase_shift_valid),
            rbc_byte_is_set(p->is_this_cga_int_duty_cycle_valid),
            rbc_byte_is_set(p->is_fractional_pll0_cga_time_output_clock_frequency_valid),
            rbc_byte_is_set(p->is_fractional_pll1_cga_time_output_clock_frequency_valid),
            p->this_cga_enum_cnt_fpll_src,
            &p->this_cga_time_output_clock_frequency,
            &p->this_cga_time_phase_shift,
            p->this_cga_int_duty_cycle,
            &p->fractional_pll0_cga_time_output_clock_frequency,
            &p->fractional_pll1_cga_time_output_clock_frequency,
            module};
}
// The one-source layout: the second PLL's flag is false and its pointer null, which sends
// counter_start down the path that accepts source 0 alone.
COUNTER_VIEW view_of(const TORNALV_COUNTER_PARAM_VALUES* p, const char* module) {
    return {rbc_byte_is_set(p->is_this_cga_enum_cnt_fpll_src_valid),
            rbc_byte_is_set(p->is_this_cga_time_output_clock_frequency_valid),
            rbc_byte_is_set(p->is_this_cga_time_phase_shift_valid),
            rbc_byte_is_set(p->is_this_cga_int_duty_cycle_valid),
            rbc_byte_is_set(p->is_fractional_pll0_cga_time_output_clock_frequency_valid),
            false,
            p->this_cga_enum_cnt_fpll_src,
            &p->this_cga_time_output_clock_frequency,
            &p->this_cga_time_phase_shift,
            p->this_cga_int_duty_cycle,
            &p->fractional_pll0_cga_time_output_clock_frequency,
            nullptr,
            module};
}

// The working records of one call.
struct COUNTER_CALL {
    // Filled by counter_start. The getters need it to succeed, but among the later steps it is
    // counter_member_settings that hands it on to the library.
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    PLL_FREQUENCY_VALUE_TYPE fractional_pll_output_clock_frequency = {};
    // Holds both the requests and the results: the library calls get it as input and output, so
    // what one step stores is seen by the next.
    PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS settings = {};
};

// Device settings (false without), the feeding frequency (an internal error
// when it cannot be had), the requested frequency's start value.
bool counter_start(const COUNTER_VIEW& v, COUNTER_CALL* c) {
    // The device comes first, so that without one the answer is a quiet false and no internal
    // error about the source is raised.
    if (!RBC_DEVICE_UTILITY::get_device_settings(&c->device)) return false;
    if (v.pll1) {
        if (!get_fractional_pll_output_clock_frequency(v.source_valid, v.pll0_valid, v.pll1_valid, v.source, *v.pll0,
                                                       *v.pll1, &c->fractional_pll_output_clock_frequency))
            RBC_INTERNAL_ERROR(k_two_source_text, v.module);
    } else {
        // With one PLL there is nothing to choose, but the source must still be present and be 0,
        // and the PLL frequency valid. The conversion is a separate step, so it has its own error
        // text.
        if (!v.source_valid || v.source != 0 || !v.pll0_valid) RBC_INTERNAL_ERROR(k_one_source_text, v.module);
        if (!RBC_CAST_UTILITY::cast(*v.pll0, &c->fractional_pll_output_clock_frequency))
            RBC_INTERNAL_ERROR(k_fpll_cast_text, v.module);
    }
    // The start values have to be in place before cast_output and cast_phase, which replace them.
    // They stay in force for a request that is not cast: the divider step in counter_divided runs
    // with the start phase, and counter_member_settings keeps either one when its flag is clear.
    c->settings.output_clock_frequency = {0, 2, 0};
    c->settings.phase_shift = {0, 1, 0};
    return true;
}

// Does not look at output_valid: the caller tests it first, and calls counter_start before this,
// which would otherwise overwrite the request.
void cast_output(const COUNTER_VIEW& v, COUNTER_CALL* c) {
    if (!RBC_CAST_UTILITY::cast(*v.output, &c->settings.output_clock_frequency))
        RBC_INTERNAL_ERROR(k_output_cast_text, v.module);
}
// Like cast_output, this relies on the caller having tested phase_valid and run counter_start.
void cast_phase(const COUNTER_VIEW& v, COUNTER_CALL* c) {
    if (!RBC_CAST_UTILITY::cast(*v.phase, &c->settings.phase_shift)) RBC_INTERNAL_ERROR(k_phase_cast_text, v.module);
}

// The start, the requested frequency and duty cycle present, the divider
// settings answering 0 (success).
bool counter_divided(const COUNTER_VIEW& v, COUNTER_CALL* c) {
    if (!counter_start(v, c)) return false;
    // A missing request answers false here, unlike a missing source, which counter_start has
    // already raised as an internal error.
    if (!v.output_valid || !v.duty_valid) return false;
    cast_output(v, c);
    // The settings are both read and written by this call: the requested frequency goes in and the
    // dividers come back in the same record. Zero means success, the reverse of the library calls
    // in this code that are tested as true.
    return pll_output_counter_divider_settings(&c->fractional_pll_output_clock_frequency, &c->settings, v.duty,
                                               &c->settings) == 0;
}

// Offers at most one frequency: the PLL frequency over the nearest whole division. The dividers
// found by counter_divided decide whether there is an answer, but the value itself comes from
// counter_division. A request whose delay is 3.4 times the PLL's gives a third of the PLL
// frequency.
bool output_clock_frequency(const COUNTER_VIEW& v, RBC_LEGAL_VALUES<BIG_TIME>* legal_values) {
    COUNTER_CALL c;
    if (!counter_divided(v, &c)) return false;
    // A PLL frequency of 0 has nothing to divide; the answer is true with nothing appended.
    if (c.fractional_pll_output_clock_frequency.hertz == 0) return true;
    BIG_TIME f;
    RBC_CAST_UTILITY::cast(c.fractional_pll_output_clock_frequency, &f);
    legal_values->push_back(f / counter_division(f.convert_to_tsm_delay(), v.output->convert_to_tsm_delay()));
    return true;
}

// The list depends on the requested duty cycle as well as the frequency, since both go into the
// divider step whose high and low counts are read here.
bool duty_cycle(const COUNTER_VIEW& v, RBC_LEGAL_VALUES<int>* legal_values) {
    COUNTER_CALL c;
    if (!counter_divided(v, &c)) return false;
    append_duty_cycles(c.settings, legal_values);
    return true;
}

bool phase_shift(const COUNTER_VIEW& v, RBC_LEGAL_VALUES<BIG_TIME>* legal_values) {
    COUNTER_CALL c;
    if (!counter_start(v, &c)) return false;
    // All three requests must be present before any is converted, so a missing phase answers false
    // without running the divider step.
    if (!v.output_valid || !v.duty_valid || !v.phase_valid) return false;
    cast_output(v, &c);
    if (pll_output_counter_divider_settings(&c.fractional_pll_output_clock_frequency, &c.settings, v.duty,
                                            &c.settings) != 0)
        return false;
    // The order matters: the dividers are worked out first, then the phase request is stored in
    // the same record, and the phase step below gets both together.
    cast_phase(v, &c);
    if (pll_output_counter_phase_shift_settings(&c.fractional_pll_output_clock_frequency, &c.settings.phase_shift,
                                                &c.settings, &c.settings) != 0)
        return false;
    // The bypass flag and counts are read after the phase step, which has the settings as its
    // output as well.
    append_phase_steps(c.settings, c.fractional_pll_output_clock_frequency.hertz, legal_values);
    return true;
}

// The counter settings the member getters copy: the requests (start values
// when not valid, duty 50), then the library's settings.
int counter_member_settings(const COUNTER_VIEW& v, PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings) {
    // Answers -1 without device settings, 0 when the library refuses, and 1 on success. The
    // caller's record is written in the last case alone, so after -1 or 0 it still holds what it
    // held before. Unlike the getters above, missing requests do not stop it.
    COUNTER_CALL c;
    if (!counter_start(v, &c)) return -1;
    if (v.output_valid) cast_output(v, &c);
    if (v.phase_valid) cast_phase(v, &c);
    // The duty cycle goes into the settings record here, whereas the getters pass it to the
    // divider step as an argument.
    c.settings.duty_cycle = v.duty_valid ? v.duty : 50;
    if (!pll_get_veltorv_pll_output_counter_settings(&c.device, &c.fractional_pll_output_clock_frequency, &c.settings))
        return 0;
    *settings = c.settings;
    return 1;
}

// The answer of the counter source getters. It does not affect the list, which is filled before
// this is asked.
bool flow3(RBCGEN_FLOW_TYPE_ENUM flow) { return static_cast<int32_t>(flow) == 3; }

// Has two separate outcomes. The list gets the device's output frequency limits when the library
// supplies them; the answer depends on flag 0, which makes it false even when the list was filled.
// Refused limits leave the list as it was, and the answer is still true with flag 0 clear. Without
// device settings it is false with no change.
bool fout_device_range(const RBC_RULE_FLAGS* flags, RBC_CAST_UTILITY::TIME_RANGES* legal_values, const char* module) {
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    PLL_VELTORV_DEVICE_LIMITS veltorv_device_limits = {};
    if (pll_get_device_limits(&device, &veltorv_device_limits) &&
        !RBC_CAST_UTILITY::cast(veltorv_device_limits.fout, legal_values))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(veltorv_device_limits.fout, legal_values)", module);
    return !rbc_flag_is_set(flags, 0);
}

// DPA output: both answer false, after appending.
struct DPA_CLOCK_PARAM_VALUES {
    // The time comes first and its valid byte follows, as in the counter's blocks; the caller's
    // memory is read through this layout.
    BIG_TIME fractional_pll_cga_time_output_clock_frequency;
    bool is_fractional_pll_cga_time_output_clock_frequency_valid;
};
struct DPA_DIVIDER_PARAM_VALUES {
    // The DPA output's own requested frequency precedes the PLL's, and the valid bytes keep that
    // order.
    BIG_TIME this_cga_time_output_clock_frequency;
    BIG_TIME fractional_pll_cga_time_output_clock_frequency;
    bool is_this_cga_time_output_clock_frequency_valid;
    bool is_fractional_pll_cga_time_output_clock_frequency_valid;
};

// An invalid input is not an error: the output keeps its value, so callers must initialize it
// first. Both do so with zeros, and the library is then asked with a zero PLL frequency.
void dpa_fractional_pll(bool valid, const BIG_TIME& frequency, PLL_FREQUENCY_VALUE_TYPE* out, const char* module) {
    if (valid && !RBC_CAST_UTILITY::cast(frequency, out))
        RBC_INTERNAL_ERROR(
            "RBC_CAST_UTILITY::cast(param_values.fractional_pll_cga_time_output_clock_frequency, "
            "&fractional_pll_output_clock_frequency)",
            module);
}

bool dpa_output_clock_frequency(const DPA_CLOCK_PARAM_VALUES* p, RBC_LEGAL_VALUES<BIG_TIME>* legal_values,
                                const char* module) {
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    PLL_FREQUENCY_VALUE_TYPE fractional_pll_output_clock_frequency = {};
    dpa_fractional_pll(rbc_byte_is_set(p->is_fractional_pll_cga_time_output_clock_frequency_valid),
                       p->fractional_pll_cga_time_output_clock_frequency, &fractional_pll_output_clock_frequency,
                       module);
    // The array is passed by address with its size as part of the type, so the count of six has to
    // match what the library call and the cast accept.
    PLL_FREQUENCY_VALUE_TYPE pll_dpa_output_clock_frequency_values[6] = {};
    if (!pll_get_veltorv_dpa_output_clock_frequency_values(&device, &fractional_pll_output_clock_frequency,
                                                           &pll_dpa_output_clock_frequency_values))
        return false;
    if (!RBC_CAST_UTILITY::cast(pll_dpa_output_clock_frequency_values, legal_values))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(pll_dpa_output_clock_frequency_values, legal_values)", module);
    // The false answer is the same with values appended as without, so a caller has to look at the
    // list itself to learn whether any were found.
    return false;
}

// Appends a single divider when the library accepts the settings. Both frequencies are optional:
// one that is not valid stays zero in the record handed to the library, which then decides.
bool dpa_vcoph_div(const DPA_DIVIDER_PARAM_VALUES* p, RBC_LEGAL_VALUES<int>* legal_values, const char* module) {
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    PLL_FREQUENCY_VALUE_TYPE fractional_pll_output_clock_frequency = {};
    dpa_fractional_pll(rbc_byte_is_set(p->is_fractional_pll_cga_time_output_clock_frequency_valid),
                       p->fractional_pll_cga_time_output_clock_frequency, &fractional_pll_output_clock_frequency,
                       module);
    PLL_VELTORV_PLL_DPA_OUTPUT_SETTINGS pll_dpa_output_settings = {};
    if (rbc_byte_is_set(p->is_this_cga_time_output_clock_frequency_valid) &&
        !RBC_CAST_UTILITY::cast(p->this_cga_time_output_clock_frequency, &pll_dpa_output_settings.output_clock_frequency))
        RBC_INTERNAL_ERROR(
            "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency, "
            "&pll_dpa_output_settings.output_clock_frequency)",
            module);
    if (pll_get_veltorv_pll_dpa_output_settings(&device, &fractional_pll_output_clock_frequency,
                                                &pll_dpa_output_settings))
        legal_values->push_back(pll_dpa_output_settings.pll_vcoph_div);
    return false;
}

}  // namespace
}  // namespace rbc_pll_output_counter

using namespace rbc_pll_output_counter;

int rbc_get_pll_output_counter_settings(bool is_source_valid, bool is_output_valid, bool is_phase_valid,
                                        bool is_duty_valid, bool is_pll0_valid, bool is_pll1_valid, int32_t source,
                                        const BIG_TIME& output, const BIG_TIME& phase, int32_t duty,
                                        const BIG_TIME& pll0, const BIG_TIME& pll1, const char* module,
                                        PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings) {
    // The view points at the caller's references and lives until the call returns. Its second PLL
    // pointer is always set here, so the two-source rules apply even when is_pll1_valid is false.
    return counter_member_settings({is_source_valid, is_output_valid, is_phase_valid, is_duty_valid, is_pll0_valid,
                                    is_pll1_valid, source, &output, &phase, duty, &pll0, &pll1, module},
                                   settings);
}

int rbc_get_tornalv_pll_output_counter_settings(bool is_source_valid, bool is_output_valid, bool is_phase_valid,
                                                bool is_duty_valid, bool is_pll0_valid, int32_t source,
                                                const BIG_TIME& output, const BIG_TIME& phase, int32_t duty,
                                                const BIG_TIME& pll0, const char* module,
                                                PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings) {
    // The null second PLL selects the one-source rules; a source other than 0 is then an internal
    // error.
    return counter_member_settings({is_source_valid, is_output_valid, is_phase_valid, is_duty_valid, is_pll0_valid,
                                    false, source, &output, &phase, duty, &pll0, nullptr, module},
                                   settings);
}

// The one signature shared by the exported getters. The parameters without a name are accepted but
// cannot be used by a body, and passing void for params gives an untyped pointer, for a getter
// that reads no values.
#define RBC_GETTER(name, params, container)                                                                    \
    extern "C" VX_EXPORT bool name(RBCGEN_FLOW_TYPE_ENUM flow, const params* param_values, const void*,        \
                                   const void*, const RBC_RULE_FLAGS* flags, void*, container* legal_values)

// The computed getters and the device range, under each family's name.
#define RBC_COMPUTED(family, params, module)                                                                   \
    RBC_GETTER(rbc_get_pll_output_counter_output_clock_frequency_##family##_pll_config_legal_values, params,   \
               RBC_LEGAL_VALUES<BIG_TIME>) {                                                                    \
        (void)flow, (void)flags;                                                                                \
        return output_clock_frequency(view_of(param_values, module), legal_values);                             \
    }                                                                                                           \
    RBC_GETTER(rbc_get_pll_output_counter_phase_shift_##family##_pll_config_legal_values, params,              \
               RBC_LEGAL_VALUES<BIG_TIME>) {                                                                    \
        (void)flow, (void)flags;                                                                                \
        return phase_shift(view_of(param_values, module), legal_values);                                        \
    }                                                                                                           \
    RBC_GETTER(rbc_get_pll_output_counter_duty_cycle_##family##_pll_config_legal_values, params,               \
               RBC_LEGAL_VALUES<int>) {                                                                         \
        (void)flow, (void)flags;                                                                                \
        return duty_cycle(view_of(param_values, module), legal_values);                                         \
    }                                                                                                           \
    RBC_GETTER(rbc_get_pll_output_counter_fout_device_range_##family##_pll_config_legal_values, void,          \
               RBC_CAST_UTILITY::TIME_RANGES) {                                                                 \
        (void)flow, (void)param_values;                                                                         \
        return fout_device_range(flags, legal_values, module);                                                  \
    }

// Each line defines four exported getters. The parameter struct picks the view_of overload and
// with it the one-source or two-source path, so it must match the block that the family's callers
// pass.
RBC_COMPUTED(veltorv, COUNTER_PARAM_VALUES, "db/rbc/rbc_veltorv_pll_output_counter")
RBC_COMPUTED(simbrav, COUNTER_PARAM_VALUES, "db/rbc/rbc_simbrav_pll_output_counter")
RBC_COMPUTED(tornalv, TORNALV_COUNTER_PARAM_VALUES, "db/rbc/rbc_tornalv_pll_output_counter")

// The counter's sources: the container emptied, then filled, in every flow.
RBC_GETTER(rbc_get_pll_output_counter_cnt_fpll_src_veltorv_pll_config_legal_values, COUNTER_PARAM_VALUES,
           RBC_LEGAL_VALUES<int>) {
    (void)flags;
    // Both PLLs are passed with their flags, whatever the flow, and the flow is looked at
    // afterwards for the answer alone.
    rbc_get_output_counter_fpll_src_legal_values(
        rbc_byte_is_set(param_values->is_fractional_pll0_cga_time_output_clock_frequency_valid),
        param_values->fractional_pll0_cga_time_output_clock_frequency,
        rbc_byte_is_set(param_values->is_fractional_pll1_cga_time_output_clock_frequency_valid),
        param_values->fractional_pll1_cga_time_output_clock_frequency, legal_values);
    return flow3(flow);
}
RBC_GETTER(rbc_get_pll_output_counter_cnt_fpll_src_simbrav_pll_config_legal_values, COUNTER_PARAM_VALUES,
           RBC_LEGAL_VALUES<int>) {
    // Forwarding works because both families use the same parameter struct. The null arguments
    // stand in the positions of parameters that the getter ignores.
    return rbc_get_pll_output_counter_cnt_fpll_src_veltorv_pll_config_legal_values(flow, param_values, nullptr, nullptr,
                                                                                   flags, nullptr, legal_values);
}
RBC_GETTER(rbc_get_pll_output_counter_cnt_fpll_src_tornalv_pll_config_legal_values, TORNALV_COUNTER_PARAM_VALUES,
           RBC_LEGAL_VALUES<int>) {
    (void)flags;
    // The second PLL is marked not valid, and the 0 MHz time just fills its parameter; the
    // temporary lives until the call has returned.
    rbc_get_output_counter_fpll_src_legal_values(
        rbc_byte_is_set(param_values->is_fractional_pll0_cga_time_output_clock_frequency_valid),
        param_values->fractional_pll0_cga_time_output_clock_frequency, false, BIG_TIME("0 MHz", true), legal_values);
    return flow3(flow);
}

// DPA output of Veltor V and Simbra V.
#define RBC_DPA(family)                                                                                        \
    RBC_GETTER(rbc_get_pll_dpa_output_output_clock_frequency_##family##_pll_config_legal_values,               \
               DPA_CLOCK_PARAM_VALUES, RBC_LEGAL_VALUES<BIG_TIME>) {                                            \
        (void)flow, (void)flags;                                                                                \
        return dpa_output_clock_frequency(param_values, legal_values, "db/rbc/rbc_" #family "_pll_dpa_output"); \
    }                                                                                                           \
    RBC_GETTER(rbc_get_pll_dpa_output_pll_vcoph_div_##family##_pll_config_legal_values,                        \
               DPA_DIVIDER_PARAM_VALUES, RBC_LEGAL_VALUES<int>) {                                               \
        (void)flow, (void)flags;                                                                                \
        return dpa_vcoph_div(param_values, legal_values, "db/rbc/rbc_" #family "_pll_dpa_output");             \
    }
// The family name is used twice: pasted into the function names and turned into text for the
// module, as in db/rbc/rbc_veltorv_pll_dpa_output.
RBC_DPA(veltorv)
RBC_DPA(simbrav)
