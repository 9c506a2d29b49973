// The PLL settings builders and the two list functions the PLL getters share,
// with the clock-control clock-enable getters that answer through one of them.
#include "rbc_pll_util.h"

#include <string>

#include "rbc_report.h"
#include "vx_export.h"

namespace {

const char* const k_source = "db/rbc/rbc_pll_util";

// The name of an input, with its output index when it has one (-1: none).
struct NAME {
    const char* text;
    int index;
    std::string str() const { return index < 0 ? text : text + std::to_string(index); }
};

// The text of a failed cast: the input's name, then the member's address.
[[noreturn]] void report_cast(const std::string& input, const char* record, const std::string& member, int line) {
    const std::string text = "RBC_CAST_UTILITY::cast(" + input + ", &" + record + "->" + member + ")";
    RBC_INTERNAL_ERROR_AT(text.c_str(), k_source, line);
}

// Casts `value` into `*member`, the input named like its member; a cast
// that answers false is the internal error.
template <class VALUE, class MEMBER>
void cast_member(const VALUE& value, MEMBER* member, const char* record, NAME name, int line) {
    if (!RBC_CAST_UTILITY::cast(value, member)) report_cast(name.str(), record, name.str(), line);
}
template <class VALUE, class MEMBER>
void cast_member(const VALUE& value, MEMBER* member, const char* record, const char* name, int line) {
    cast_member(value, member, record, NAME{name, -1}, line);
}
// The same with a constant or expression as the source.
template <class MEMBER>
void cast_constant(bool value, MEMBER* member, const char* record, const char* source, const char* name, int line) {
    if (!RBC_CAST_UTILITY::cast(value, member)) report_cast(source, record, name, line);
}

const PLL_FREQUENCY_VALUE_TYPE k_zero_frequency = {0, 0, 0};
const PLL_PHASE_VALUE_TYPE k_zero_phase = {0, 1, 0};

// The frequency members, then start values and casts of one input each.
void set_frequency(const BIG_TIME& value, bool valid, PLL_FREQUENCY_VALUE_TYPE* member, const char* record,
                   NAME name, int line) {
    *member = k_zero_frequency;
    if (valid) cast_member(value, member, record, name, line);
}
void set_phase(const BIG_TIME& value, bool valid, PLL_PHASE_VALUE_TYPE* member, const char* record, NAME name,
               int line) {
    *member = k_zero_phase;
    if (valid) cast_member(value, member, record, name, line);
}

// The clock inputs of the IOPLL and the CMU fPLL, by output index.
template <int N>
struct CLOCK_INPUTS {
    const BIG_TIME* frequency[N];
    const BIG_TIME* phase[N];
    const int* duty[N];
    bool frequency_valid[N];
    bool phase_valid[N];
    bool duty_valid[N];
};
template <int N>
struct CLOCK_MEMBERS {
    PLL_FREQUENCY_VALUE_TYPE* frequency[N];
    PLL_PHASE_VALUE_TYPE* phase[N];
    int32_t* duty[N];
};

struct COMMON_INPUTS {
    ACF_ENUM_VALUE_ENUM bandwidth_preset;
    ACF_ENUM_VALUE_ENUM compensation_mode;
    ACF_ENUM_VALUE_ENUM feedback_clock_signal;
    bool auto_reset;
    bool bandwidth_preset_valid;
    bool compensation_mode_valid;
    bool feedback_clock_signal_valid;
    bool auto_reset_valid;
};

// Output clocks by rising index: frequencies, then phase shifts, then duty
// cycles; then preset, mode, global-clock feedback and auto reset.
template <int N, class RECORD>
void write_clocks_and_common(const CLOCK_INPUTS<N>& in, const CLOCK_MEMBERS<N>& m, const COMMON_INPUTS& c,
                             RECORD* s, const char* record) {
    for (int k = 0; k < N; ++k)
        set_frequency(*in.frequency[k], in.frequency_valid[k], m.frequency[k], record,
                      NAME{"output_clock_frequency_", k}, __LINE__);
    for (int k = 0; k < N; ++k)
        set_phase(*in.phase[k], in.phase_valid[k], m.phase[k], record, NAME{"phase_shift_", k}, __LINE__);
    for (int k = 0; k < N; ++k) *m.duty[k] = in.duty_valid[k] ? *in.duty[k] : 0;
    s->bandwidth_preset = static_cast<PLL_BANDWIDTH_PRESET_ENUM>(0);
    if (c.bandwidth_preset_valid) cast_member(c.bandwidth_preset, &s->bandwidth_preset, record, "bandwidth_preset", __LINE__);
    s->compensation_mode = static_cast<PLL_COMPENSATION_MODE_ENUM>(0);
    if (c.compensation_mode_valid)
        cast_member(c.compensation_mode, &s->compensation_mode, record, "compensation_mode", __LINE__);
    s->feedback_use_global_clk = PLL_TRUE;
    if (c.feedback_clock_signal_valid)
        cast_constant(c.feedback_clock_signal != ACF_ENUM_VALUE_REGIONAL_CLOCK, &s->feedback_use_global_clk, record,
                      "(feedback_clock_signal == ACF_ENUM_VALUE_REGIONAL_CLOCK) ? PLL_FALSE : PLL_TRUE",
                      "feedback_use_global_clk", __LINE__);
    s->auto_reset = PLL_FALSE;
    if (c.auto_reset_valid) cast_member(c.auto_reset, &s->auto_reset, record, "auto_reset", __LINE__);
}

}  // namespace

bool rbc_get_fractional_pll_settings(const BIG_TIME& reference_clock_frequency, const BIG_TIME& output_clock_frequency,
                                     bool uses_fractional_vco_multiplier, const BIG_TIME& channel_spacing,
                                     ACF_ENUM_VALUE_ENUM bandwidth_preset, ACF_ENUM_VALUE_ENUM compensation_mode,
                                     bool auto_reset, bool is_reference_clock_frequency_valid,
                                     bool is_output_clock_frequency_valid, bool is_uses_fractional_vco_multiplier_valid,
                                     bool is_channel_spacing_valid, bool is_bandwidth_preset_valid,
                                     bool is_compensation_mode_valid, bool is_auto_reset_valid,
                                     ACF_ENUM_VALUE_ENUM feedback_clock_signal, bool is_feedback_clock_signal_valid,
                                     PLL_VELTORV_FRACTIONAL_PLL_SETTINGS* fractional_pll_settings) {
    PLL_VELTORV_DEVICE_SETTINGS device;
    if (!RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    const char* const r = "fractional_pll_settings";
    PLL_VELTORV_FRACTIONAL_PLL_SETTINGS* s = fractional_pll_settings;
    set_frequency(reference_clock_frequency, is_reference_clock_frequency_valid, &s->reference_clock_frequency, r,
                  NAME{"reference_clock_frequency", -1}, __LINE__);
    set_frequency(output_clock_frequency, is_output_clock_frequency_valid, &s->output_clock_frequency, r,
                  NAME{"output_clock_frequency", -1}, __LINE__);
    set_frequency(channel_spacing, is_channel_spacing_valid, &s->channel_spacing, r, NAME{"channel_spacing", -1},
                  __LINE__);
    s->bandwidth_preset = static_cast<PLL_BANDWIDTH_PRESET_ENUM>(0);
    if (is_bandwidth_preset_valid) cast_member(bandwidth_preset, &s->bandwidth_preset, r, "bandwidth_preset", __LINE__);
    s->compensation_mode = static_cast<PLL_COMPENSATION_MODE_ENUM>(0);
    if (is_compensation_mode_valid)
        cast_member(compensation_mode, &s->compensation_mode, r, "compensation_mode", __LINE__);

    // Feedback: global clock unless the signal says regional; a far or near
    // signal also takes its return path.
    s->feedback_use_global_clk = PLL_TRUE;
    s->feedback_use_far_return_path = PLL_FALSE;
    s->feedback_use_near_return_path = PLL_FALSE;
    if (is_feedback_clock_signal_valid) {
        const int signal = static_cast<int>(feedback_clock_signal);
        if (signal == ACF_ENUM_VALUE_FAR_GLOBAL_CLOCK || signal == ACF_ENUM_VALUE_FAR_REGIONAL_CLOCK)
            cast_constant(true, &s->feedback_use_far_return_path, r, "PLL_TRUE", "feedback_use_far_return_path",
                          __LINE__);
        if (signal == ACF_ENUM_VALUE_NEAR_GLOBAL_CLOCK || signal == ACF_ENUM_VALUE_NEAR_REGIONAL_CLOCK)
            cast_constant(true, &s->feedback_use_near_return_path, r, "PLL_TRUE", "feedback_use_near_return_path",
                          __LINE__);
        if (signal == ACF_ENUM_VALUE_REGIONAL_CLOCK || signal == ACF_ENUM_VALUE_FAR_REGIONAL_CLOCK ||
            signal == ACF_ENUM_VALUE_NEAR_REGIONAL_CLOCK)
            cast_constant(false, &s->feedback_use_global_clk, r, "PLL_FALSE", "feedback_use_global_clk", __LINE__);
        else
            cast_constant(true, &s->feedback_use_global_clk, r, "PLL_TRUE", "feedback_use_global_clk", __LINE__);
    }

    s->auto_reset = PLL_FALSE;
    if (is_auto_reset_valid) cast_member(auto_reset, &s->auto_reset, r, "auto_reset", __LINE__);
    s->uses_fractional_vco_multiplier = PLL_FALSE;
    if (is_uses_fractional_vco_multiplier_valid)
        cast_member(uses_fractional_vco_multiplier, &s->uses_fractional_vco_multiplier, r,
                    "uses_fractional_vco_multiplier", __LINE__);
    return pll_get_veltorv_fractional_pll_settings(&device, s) != 0;
}

bool rbc_get_iopll_settings(
    const BIG_TIME& reference_clock_frequency, const BIG_TIME& vco_frequency, const BIG_TIME& output_clock_frequency_0,
    const BIG_TIME& output_clock_frequency_1, const BIG_TIME& output_clock_frequency_2,
    const BIG_TIME& output_clock_frequency_3, const BIG_TIME& output_clock_frequency_4,
    const BIG_TIME& output_clock_frequency_5, const BIG_TIME& output_clock_frequency_6,
    const BIG_TIME& output_clock_frequency_7, const BIG_TIME& output_clock_frequency_8, const BIG_TIME& phase_shift_0,
    const BIG_TIME& phase_shift_1, const BIG_TIME& phase_shift_2, const BIG_TIME& phase_shift_3,
    const BIG_TIME& phase_shift_4, const BIG_TIME& phase_shift_5, const BIG_TIME& phase_shift_6,
    const BIG_TIME& phase_shift_7, const BIG_TIME& phase_shift_8, const int& duty_cycle_0, const int& duty_cycle_1,
    const int& duty_cycle_2, const int& duty_cycle_3, const int& duty_cycle_4, const int& duty_cycle_5,
    const int& duty_cycle_6, const int& duty_cycle_7, const int& duty_cycle_8, ACF_ENUM_VALUE_ENUM bandwidth_preset,
    ACF_ENUM_VALUE_ENUM compensation_mode, ACF_ENUM_VALUE_ENUM feedback_clock_signal, bool auto_reset,
    bool is_reference_clock_frequency_valid, bool is_vco_frequency_valid, bool is_output_clock_frequency_0_valid,
    bool is_output_clock_frequency_1_valid, bool is_output_clock_frequency_2_valid,
    bool is_output_clock_frequency_3_valid, bool is_output_clock_frequency_4_valid,
    bool is_output_clock_frequency_5_valid, bool is_output_clock_frequency_6_valid,
    bool is_output_clock_frequency_7_valid, bool is_output_clock_frequency_8_valid, bool is_phase_shift_0_valid,
    bool is_phase_shift_1_valid, bool is_phase_shift_2_valid, bool is_phase_shift_3_valid,
    bool is_phase_shift_4_valid, bool is_phase_shift_5_valid, bool is_phase_shift_6_valid,
    bool is_phase_shift_7_valid, bool is_phase_shift_8_valid, bool is_duty_cycle_0_valid, bool is_duty_cycle_1_valid,
    bool is_duty_cycle_2_valid, bool is_duty_cycle_3_valid, bool is_duty_cycle_4_valid, bool is_duty_cycle_5_valid,
    bool is_duty_cycle_6_valid, bool is_duty_cycle_7_valid, bool is_duty_cycle_8_valid,
    bool is_bandwidth_preset_valid, bool is_compensation_mode_valid, bool is_feedback_clock_signal_valid,
    bool is_auto_reset_valid, PLL_CALDRIX_IOPLL_SETTINGS* iopll_settings) {
    PLL_VELTORV_DEVICE_SETTINGS device;
    if (!RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    const char* const r = "iopll_settings";
    PLL_CALDRIX_IOPLL_SETTINGS* s = iopll_settings;
    set_frequency(reference_clock_frequency, is_reference_clock_frequency_valid, &s->reference_clock_frequency, r,
                  NAME{"reference_clock_frequency", -1}, __LINE__);
    set_frequency(vco_frequency, is_vco_frequency_valid, &s->vco_frequency, r, NAME{"vco_frequency", -1}, __LINE__);
    const CLOCK_INPUTS<RBC_IOPLL_OUTPUT_COUNT> in = {
        {&output_clock_frequency_0, &output_clock_frequency_1, &output_clock_frequency_2, &output_clock_frequency_3,
         &output_clock_frequency_4, &output_clock_frequency_5, &output_clock_frequency_6, &output_clock_frequency_7,
         &output_clock_frequency_8},
        {&phase_shift_0, &phase_shift_1, &phase_shift_2, &phase_shift_3, &phase_shift_4, &phase_shift_5,
         &phase_shift_6, &phase_shift_7, &phase_shift_8},
        {&duty_cycle_0, &duty_cycle_1, &duty_cycle_2, &duty_cycle_3, &duty_cycle_4, &duty_cycle_5, &duty_cycle_6,
         &duty_cycle_7, &duty_cycle_8},
        {is_output_clock_frequency_0_valid, is_output_clock_frequency_1_valid, is_output_clock_frequency_2_valid,
         is_output_clock_frequency_3_valid, is_output_clock_frequency_4_valid, is_output_clock_frequency_5_valid,
         is_output_clock_frequency_6_valid, is_output_clock_frequency_7_valid, is_output_clock_frequency_8_valid},
        {is_phase_shift_0_valid, is_phase_shift_1_valid, is_phase_shift_2_valid, is_phase_shift_3_valid,
         is_phase_shift_4_valid, is_phase_shift_5_valid, is_phase_shift_6_valid, is_phase_shift_7_valid,
         is_phase_shift_8_valid},
        {is_duty_cycle_0_valid, is_duty_cycle_1_valid, is_duty_cycle_2_valid, is_duty_cycle_3_valid,
         is_duty_cycle_4_valid, is_duty_cycle_5_valid, is_duty_cycle_6_valid, is_duty_cycle_7_valid,
         is_duty_cycle_8_valid}};
    const CLOCK_MEMBERS<RBC_IOPLL_OUTPUT_COUNT> m = {
        {&s->output_clock_frequency_0, &s->output_clock_frequency_1, &s->output_clock_frequency_2,
         &s->output_clock_frequency_3, &s->output_clock_frequency_4, &s->output_clock_frequency_5,
         &s->output_clock_frequency_6, &s->output_clock_frequency_7, &s->output_clock_frequency_8},
        {&s->phase_shift_0, &s->phase_shift_1, &s->phase_shift_2, &s->phase_shift_3, &s->phase_shift_4,
         &s->phase_shift_5, &s->phase_shift_6, &s->phase_shift_7, &s->phase_shift_8},
        {&s->duty_cycle_0, &s->duty_cycle_1, &s->duty_cycle_2, &s->duty_cycle_3, &s->duty_cycle_4, &s->duty_cycle_5,
         &s->duty_cycle_6, &s->duty_cycle_7, &s->duty_cycle_8}};
    const COMMON_INPUTS c = {bandwidth_preset,          compensation_mode,          feedback_clock_signal,
                             auto_reset,                is_bandwidth_preset_valid, is_compensation_mode_valid,
                             is_feedback_clock_signal_valid, is_auto_reset_valid};
    write_clocks_and_common(in, m, c, s, r);
    device.mode = RBC_IOPLL_DEVICE_MODE;
    return pll_get_caldrix_iopll_settings(&device, s) != 0;
}

bool rbc_get_cmu_fpll_settings(
    const BIG_TIME& reference_clock_frequency, const BIG_TIME& vco_frequency,
    const BIG_TIME& hssi_output_clock_frequency, const BIG_TIME& output_clock_frequency_0,
    const BIG_TIME& output_clock_frequency_1, const BIG_TIME& output_clock_frequency_2,
    const BIG_TIME& output_clock_frequency_3, const BIG_TIME& phase_shift_0, const BIG_TIME& phase_shift_1,
    const BIG_TIME& phase_shift_2, const BIG_TIME& phase_shift_3, const int& duty_cycle_0, const int& duty_cycle_1,
    const int& duty_cycle_2, const int& duty_cycle_3, ACF_ENUM_VALUE_ENUM bandwidth_preset,
    ACF_ENUM_VALUE_ENUM compensation_mode, ACF_ENUM_VALUE_ENUM feedback_clock_signal, bool auto_reset,
    bool is_reference_clock_frequency_valid, bool is_vco_frequency_valid, bool is_hssi_output_clock_frequency_valid,
    bool is_output_clock_frequency_0_valid, bool is_output_clock_frequency_1_valid,
    bool is_output_clock_frequency_2_valid, bool is_output_clock_frequency_3_valid, bool is_phase_shift_0_valid,
    bool is_phase_shift_1_valid, bool is_phase_shift_2_valid, bool is_phase_shift_3_valid,
    bool is_duty_cycle_0_valid, bool is_duty_cycle_1_valid, bool is_duty_cycle_2_valid, bool is_duty_cycle_3_valid,
    bool is_bandwidth_preset_valid, bool is_compensation_mode_valid, bool is_feedback_clock_signal_valid,
    bool is_auto_reset_valid, PLL_CALDRIX_CMU_FPLL_SETTINGS* cmu_fpll_settings) {
    PLL_VELTORV_DEVICE_SETTINGS device;
    if (!RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    const char* const r = "cmu_fpll_settings";
    PLL_CALDRIX_CMU_FPLL_SETTINGS* s = cmu_fpll_settings;
    set_frequency(reference_clock_frequency, is_reference_clock_frequency_valid, &s->reference_clock_frequency, r,
                  NAME{"reference_clock_frequency", -1}, __LINE__);
    set_frequency(vco_frequency, is_vco_frequency_valid, &s->vco_frequency, r, NAME{"vco_frequency", -1}, __LINE__);
    set_frequency(hssi_output_clock_frequency, is_hssi_output_clock_frequency_valid, &s->hssi_output_clock_frequency, r,
                  NAME{"hssi_output_clock_frequency", -1}, __LINE__);
    const CLOCK_INPUTS<RBC_CMU_FPLL_OUTPUT_COUNT> in = {
        {&output_clock_frequency_0, &output_clock_frequency_1, &output_clock_frequency_2, &output_clock_frequency_3},
        {&phase_shift_0, &phase_shift_1, &phase_shift_2, &phase_shift_3},
        {&duty_cycle_0, &duty_cycle_1, &duty_cycle_2, &duty_cycle_3},
        {is_output_clock_frequency_0_valid, is_output_clock_frequency_1_valid, is_output_clock_frequency_2_valid,
         is_output_clock_frequency_3_valid},
        {is_phase_shift_0_valid, is_phase_shift_1_valid, is_phase_shift_2_valid, is_phase_shift_3_valid},
        {is_duty_cycle_0_valid, is_duty_cycle_1_valid, is_duty_cycle_2_valid, is_duty_cycle_3_valid}};
    const CLOCK_MEMBERS<RBC_CMU_FPLL_OUTPUT_COUNT> m = {
        {&s->output_clock_frequency_0, &s->output_clock_frequency_1, &s->output_clock_frequency_2,
         &s->output_clock_frequency_3},
        {&s->phase_shift_0, &s->phase_shift_1, &s->phase_shift_2, &s->phase_shift_3},
        {&s->duty_cycle_0, &s->duty_cycle_1, &s->duty_cycle_2, &s->duty_cycle_3}};
    const COMMON_INPUTS c = {bandwidth_preset,          compensation_mode,          feedback_clock_signal,
                             auto_reset,                is_bandwidth_preset_valid, is_compensation_mode_valid,
                             is_feedback_clock_signal_valid, is_auto_reset_valid};
    write_clocks_and_common(in, m, c, s, r);
    device.mode = RBC_CMU_FPLL_DEVICE_MODE;
    return pll_get_caldrix_cmu_fpll_settings(&device, s) != 0;
}

bool rbc_get_cmu_fpll_refclk_select_settings(PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS* settings) {
    PLL_VELTORV_DEVICE_SETTINGS device;
    if (!RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    device.mode = RBC_CMU_FPLL_DEVICE_MODE;
    return pll_get_caldrix_cmu_fpll_refclk_select_settings(&device, settings) != 0;
}

bool rbc_get_pll_lvds_output_settings(PLL_VELTORV_PLL_LVDS_OUTPUT_SETTINGS* settings) {
    return pll_get_veltorv_pll_lvds_output_settings(settings) != 0;
}

bool rbc_get_output_counter_fpll_src_legal_values(bool is_first_valid, const BIG_TIME& first, bool is_second_valid,
                                                  const BIG_TIME& second, RBC_LEGAL_VALUES<int>* legal_values) {
    RBC_LEGAL_VALUES<int>().swap(*legal_values);
    if (is_first_valid && first.get_time_value() > 0) legal_values->push_back(0);
    // The second source needs more than 1, not more than 0.
    if (is_second_valid && second.get_time_value() > 1) legal_values->push_back(1);
    return true;
}

bool rbc_get_clkctrl_iport_clock_enable_legal_values(bool is_valid, int32_t value,
                                                     RBC_LEGAL_VALUES<ATOM_PORT_SRC>* legal_values) {
    if (!is_valid || value != 3) return false;
    legal_values->push_back({3, 720, 9983, -1});
    legal_values->push_back({0, 720, 9983, -1});
    return true;
}

namespace rbc_clkctrl_iport_clock_enable {

// Dependency value 0 and its valid byte.
struct RBC_PARAM_VALUES {
    int32_t d0;
    bool is_d0_valid;
};

bool answer(const RBC_PARAM_VALUES* param_values, RBC_LEGAL_VALUES<ATOM_PORT_SRC>* legal_values) {
    return rbc_get_clkctrl_iport_clock_enable_legal_values(rbc_byte_is_set(param_values->is_d0_valid),
                                                           param_values->d0, legal_values);
}

}  // namespace rbc_clkctrl_iport_clock_enable

extern "C" VX_EXPORT bool rbc_get_veltorv_clkctrl_iport_clock_enable_veltorv_pll_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const rbc_clkctrl_iport_clock_enable::RBC_PARAM_VALUES* param_values, const void*,
    const void*, const RBC_RULE_FLAGS*, void*, RBC_LEGAL_VALUES<ATOM_PORT_SRC>* legal_values) {
    return rbc_clkctrl_iport_clock_enable::answer(param_values, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_simbrav_clkctrl_iport_clock_enable_simbrav_pll_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const rbc_clkctrl_iport_clock_enable::RBC_PARAM_VALUES* param_values, const void*,
    const void*, const RBC_RULE_FLAGS*, void*, RBC_LEGAL_VALUES<ATOM_PORT_SRC>* legal_values) {
    return rbc_clkctrl_iport_clock_enable::answer(param_values, legal_values);
}
