// clockcalc stand-in: the functions of the PLL computation library over the
// generated settings records, answered by a scriptable fake.
//
// Every function logs its call (name, and the fourth word of its device
// settings, -1 for a function without them), empties its result arrays
// (PLL_NO_VALUE_CODE, count 0), copies the values scripted for the record's
// members and the function's result, and gives the scripted answer: by
// default 1 (answered), and 0 (success) for the two output-counter
// divider and phase-shift functions, which answer 0 on success. A member
// that no script sets keeps the caller's bytes: the rules zero their records,
// so an unscripted member getter answers its member's zero value.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "clockcalc_records_auto.h"
#include "clockcalc_types.h"

using PLL_FREQUENCY_ARRAY_18 = PLL_FREQUENCY_VALUE_TYPE[18];
using PLL_PHASE_ARRAY_18 = PLL_PHASE_VALUE_TYPE[18];
using PLL_INT_ARRAY_18 = int32_t[18];

extern "C" {
int pll_get_veltorv_fractional_pll_settings(PLL_VELTORV_DEVICE_SETTINGS* device,
                                            PLL_VELTORV_FRACTIONAL_PLL_SETTINGS* settings);
int pll_get_caldrix_iopll_settings(PLL_VELTORV_DEVICE_SETTINGS* device, PLL_CALDRIX_IOPLL_SETTINGS* settings);
int pll_get_caldrix_cmu_fpll_settings(PLL_VELTORV_DEVICE_SETTINGS* device, PLL_CALDRIX_CMU_FPLL_SETTINGS* settings);
int pll_get_caldrix_cmu_fpll_refclk_select_settings(PLL_VELTORV_DEVICE_SETTINGS* device,
                                                    PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS* settings);
int pll_get_veltorv_pll_lvds_output_settings(PLL_VELTORV_PLL_LVDS_OUTPUT_SETTINGS* settings);
int pll_get_reference_clock_frequency_range(PLL_VELTORV_DEVICE_SETTINGS* device, PLL_BOOLEAN flag,
                                            const PLL_FREQUENCY_VALUE_TYPE* channel_spacing,
                                            PLL_FREQUENCY_RANGE_TYPE* range);
int pll_get_veltorv_counter_output_clock_frequency_values(
    PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE* reference_clock, PLL_BOOLEAN flag,
    const PLL_FREQUENCY_VALUE_TYPE* channel_spacing, const PLL_FREQUENCY_VALUE_TYPE* dpa_clock,
    const PLL_FREQUENCY_VALUE_TYPE* desired_frequency, const PLL_PHASE_VALUE_TYPE* phase, int duty_cycle,
    const PLL_FREQUENCY_ARRAY_18* frequencies, const PLL_PHASE_ARRAY_18* phases, const PLL_INT_ARRAY_18* duty_cycles,
    PLL_FREQUENCY_VALUE_TYPE (*result)[6]);
int pll_get_veltorv_counter_phase_shift_values(
    PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE* reference_clock, PLL_BOOLEAN flag,
    const PLL_FREQUENCY_VALUE_TYPE* channel_spacing, const PLL_FREQUENCY_VALUE_TYPE* dpa_clock,
    const PLL_FREQUENCY_VALUE_TYPE* desired_frequency, const PLL_PHASE_VALUE_TYPE* phase, int duty_cycle,
    const PLL_FREQUENCY_ARRAY_18* frequencies, const PLL_PHASE_ARRAY_18* phases, const PLL_INT_ARRAY_18* duty_cycles,
    PLL_PHASE_VALUE_TYPE (*result)[6]);
int pll_get_veltorv_counter_duty_cycle_values(
    PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE* reference_clock, PLL_BOOLEAN flag,
    const PLL_FREQUENCY_VALUE_TYPE* channel_spacing, const PLL_FREQUENCY_VALUE_TYPE* dpa_clock,
    const PLL_FREQUENCY_VALUE_TYPE* desired_frequency, const PLL_PHASE_VALUE_TYPE* phase, int duty_cycle,
    const PLL_FREQUENCY_ARRAY_18* frequencies, const PLL_PHASE_ARRAY_18* phases, const PLL_INT_ARRAY_18* duty_cycles,
    int32_t (*result)[4097]);
int pll_get_veltorv_pll_output_clock_frequency_values(
    PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE* reference_clock, PLL_BOOLEAN flag,
    const PLL_FREQUENCY_VALUE_TYPE* channel_spacing, const PLL_FREQUENCY_VALUE_TYPE* dpa_clock,
    const PLL_FREQUENCY_ARRAY_18* frequencies, const PLL_PHASE_ARRAY_18* phases, const PLL_INT_ARRAY_18* duty_cycles,
    PLL_FREQUENCY_VALUE_TYPE (*result)[512]);
int pll_get_device_limits(PLL_VELTORV_DEVICE_SETTINGS* device, PLL_VELTORV_DEVICE_LIMITS* limits);
int pll_get_veltorv_dpa_output_clock_frequency_values(PLL_VELTORV_DEVICE_SETTINGS* device,
                                                      const PLL_FREQUENCY_VALUE_TYPE* fractional_pll_frequency,
                                                      PLL_FREQUENCY_VALUE_TYPE (*result)[6]);
int pll_get_veltorv_pll_dpa_output_settings(PLL_VELTORV_DEVICE_SETTINGS* device,
                                            const PLL_FREQUENCY_VALUE_TYPE* fractional_pll_frequency,
                                            PLL_VELTORV_PLL_DPA_OUTPUT_SETTINGS* settings);
int pll_get_veltorv_pll_output_counter_settings(PLL_VELTORV_DEVICE_SETTINGS* device,
                                                const PLL_FREQUENCY_VALUE_TYPE* fractional_pll_frequency,
                                                PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings);
// The request record carries the requested output clock frequency as its
// first member. These two answer 0 on success.
int pll_output_counter_divider_settings(const PLL_FREQUENCY_VALUE_TYPE* fractional_pll_frequency,
                                        const PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* request, int duty_cycle,
                                        PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings);
int pll_output_counter_phase_shift_settings(const PLL_FREQUENCY_VALUE_TYPE* fractional_pll_frequency,
                                            const PLL_PHASE_VALUE_TYPE* phase_shift,
                                            const PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* request,
                                            PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings);
int pll_get_caldrix_cmu_fpll_vco_frequency_values(
    PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE* reference_clock, int flag,
    const PLL_FREQUENCY_VALUE_TYPE* hssi_output_clock, const PLL_FREQUENCY_VALUE_TYPE (*frequencies)[4],
    const PLL_PHASE_VALUE_TYPE (*phases)[4], const int32_t (*duty_cycles)[4], PLL_FREQUENCY_VALUE_TYPE (*result)[256]);
// The loop bandwidth of the transceiver PLLs, by loop division (the product
// of two counters) and bandwidth mode (1 channel PLLs, 2 and 5 LC PLLs, 4
// ATT). A division is valid from 1 up to the mode's maximum: 400 for mode 1,
// 200 for 2, 100 for 4, 250 for 5 (no other mode is valid). The division
// band is 0 up to 20, 1 up to 80, 2 above. The resistor setting is
// {12, 8, 4}[band] + setting (+ 20 in mode 4), the charge-pump current
// {30, 20, 10}[band] x (setting + 1); both only for a valid division and a
// setting 0 to 3. Each answers non-zero on success and writes `*result` then.
int pll_bw_valid(int division, int mode, int family_class);
int pll_bw_obtain_r_value(int division, int setting, int mode, int* result, int family_class);
int pll_bw_obtain_cp_current_value(int division, int setting, int mode, int* result, int family_class);
int pll_get_caldrix_cmu_fpll_output_clock_frequency_values(
    PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE* reference_clock, int flag,
    const PLL_FREQUENCY_VALUE_TYPE* vco_frequency, const PLL_FREQUENCY_VALUE_TYPE* desired_frequency,
    const PLL_PHASE_VALUE_TYPE* desired_phase, int desired_duty_cycle, const PLL_FREQUENCY_VALUE_TYPE (*frequencies)[4],
    const PLL_PHASE_VALUE_TYPE (*phases)[4], const int32_t (*duty_cycles)[4], PLL_FREQUENCY_VALUE_TYPE (*result)[6]);
}

// The script of the fake. Not thread-safe: tests set it up before calling.
class CLOCKCALC_FAKE {
public:
    struct CALL {
        std::string function;
        int32_t device_word4;  // -1 for a function without device settings
        std::vector<int64_t> args = {};  // the arguments of the bandwidth functions, in order
        // and of the CMU fPLL frequency functions (see clockcalc.cpp)
    };
    // Back to the default answers, no scripted values, an empty log.
    static void reset();
    static void set_answer(const std::string& function, int answer);
    // Bytes copied into `member` of every `record` (its type name, such as
    // "PLL_VELTORV_FRACTIONAL_PLL_SETTINGS") that a function fills; false for
    // an unknown record or member or a size other than the member's.
    static bool set_member(const std::string& record, const std::string& member, const void* bytes, std::size_t size);
    // Bytes copied to the start of the function's result (array, range, or
    // the int of a bandwidth function in place of the table's value);
    // false for an unknown function or bytes larger than the result.
    static bool set_result(const std::string& function, const void* bytes, std::size_t size);
    static const std::vector<CALL>& calls();

    // The inputs of the last call of a counter function or of
    // pll_get_veltorv_pll_output_clock_frequency_values: its three 18-entry
    // tables, its boolean and its desired duty cycle (-1 for the PLL
    // output function); pll_get_reference_clock_frequency_range sets the
    // boolean alone.
    struct TABLES {
        PLL_FREQUENCY_VALUE_TYPE frequencies[18];
        PLL_PHASE_VALUE_TYPE phases[18];
        int32_t duty_cycles[18];
        PLL_BOOLEAN flag;
        int32_t duty_cycle;
    };
    static const TABLES& last_tables();
};
