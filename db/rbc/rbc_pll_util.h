// The functions that the PLL rule getters share: the settings builders that
// fill the chosen settings of a clockcalc record from rule inputs and let
// clockcalc complete it for the current device, and two functions that
// compute a legal-value list directly. None of them is exported.
#pragma once

#include <cstdint>

#include "clockcalc.h"
#include "rbc_getter_types.h"
#include "rulecasts.h"

// The feedback clock signals the builders tell apart.
constexpr ACF_ENUM_VALUE_ENUM ACF_ENUM_VALUE_GLOBAL_CLOCK = static_cast<ACF_ENUM_VALUE_ENUM>(107);
constexpr ACF_ENUM_VALUE_ENUM ACF_ENUM_VALUE_REGIONAL_CLOCK = static_cast<ACF_ENUM_VALUE_ENUM>(108);
constexpr ACF_ENUM_VALUE_ENUM ACF_ENUM_VALUE_FAR_GLOBAL_CLOCK = static_cast<ACF_ENUM_VALUE_ENUM>(109);
constexpr ACF_ENUM_VALUE_ENUM ACF_ENUM_VALUE_FAR_REGIONAL_CLOCK = static_cast<ACF_ENUM_VALUE_ENUM>(110);
constexpr ACF_ENUM_VALUE_ENUM ACF_ENUM_VALUE_NEAR_GLOBAL_CLOCK = static_cast<ACF_ENUM_VALUE_ENUM>(111);
constexpr ACF_ENUM_VALUE_ENUM ACF_ENUM_VALUE_NEAR_REGIONAL_CLOCK = static_cast<ACF_ENUM_VALUE_ENUM>(112);

// The PLL kind word of the device settings for the IOPLL and the CMU fPLL.
constexpr int32_t RBC_IOPLL_DEVICE_MODE = 6;
constexpr int32_t RBC_CMU_FPLL_DEVICE_MODE = 0;

constexpr int RBC_IOPLL_OUTPUT_COUNT = 9;
constexpr int RBC_CMU_FPLL_OUTPUT_COUNT = 4;

// False without device settings (record untouched), else clockcalc's answer.
bool rbc_get_fractional_pll_settings(const BIG_TIME& reference_clock_frequency, const BIG_TIME& output_clock_frequency,
                                     bool uses_fractional_vco_multiplier, const BIG_TIME& channel_spacing,
                                     ACF_ENUM_VALUE_ENUM bandwidth_preset, ACF_ENUM_VALUE_ENUM compensation_mode,
                                     bool auto_reset, bool is_reference_clock_frequency_valid,
                                     bool is_output_clock_frequency_valid, bool is_uses_fractional_vco_multiplier_valid,
                                     bool is_channel_spacing_valid, bool is_bandwidth_preset_valid,
                                     bool is_compensation_mode_valid, bool is_auto_reset_valid,
                                     ACF_ENUM_VALUE_ENUM feedback_clock_signal, bool is_feedback_clock_signal_valid,
                                     PLL_VELTORV_FRACTIONAL_PLL_SETTINGS* fractional_pll_settings);

// 67 arguments: 33 inputs, their 33 valid flags in the same order, the record.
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
    bool is_auto_reset_valid, PLL_CALDRIX_IOPLL_SETTINGS* iopll_settings);

// 39 arguments: 19 inputs, their 19 valid flags in the same order, the record.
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
    bool is_auto_reset_valid, PLL_CALDRIX_CMU_FPLL_SETTINGS* cmu_fpll_settings);

bool rbc_get_cmu_fpll_refclk_select_settings(PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS* settings);

// Reads no device settings: clockcalc fills the caller's record.
bool rbc_get_pll_lvds_output_settings(PLL_VELTORV_PLL_LVDS_OUTPUT_SETTINGS* settings);

// Empties the vector, then source 0 when the first frequency is valid and
// above 0, source 1 when the second is valid and above 1. Always true.
bool rbc_get_output_counter_fpll_src_legal_values(bool is_first_valid, const BIG_TIME& first, bool is_second_valid,
                                                  const BIG_TIME& second, RBC_LEGAL_VALUES<int>* legal_values);

// The two clock-enable sources when the dependency is valid and 3 (true);
// otherwise nothing appended and false.
bool rbc_get_clkctrl_iport_clock_enable_legal_values(bool is_valid, int32_t value,
                                                     RBC_LEGAL_VALUES<ATOM_PORT_SRC>* legal_values);
