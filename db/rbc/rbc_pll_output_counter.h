// The output side of the fractional PLLs of Veltor V, Tornal V and Simbra V:
// output counters and DPA output. One body per behaviour, exported under
// each family's names.
#pragma once

#include <cstdint>

#include "clockcalc.h"
#include "rbc_getter_types.h"
#include "widetime.h"

// The frequency of the fractional PLL that feeds a counter: false when the
// source is not valid, is neither 0 nor 1, or its frequency is not valid.
// A frequency that does not convert is an internal error.
bool get_fractional_pll_output_clock_frequency(bool is_source_valid, bool is_fractional_pll0_valid,
                                               bool is_fractional_pll1_valid, int32_t source,
                                               const BIG_TIME& fractional_pll0_frequency,
                                               const BIG_TIME& fractional_pll1_frequency,
                                               PLL_FREQUENCY_VALUE_TYPE* fractional_pll_output_clock_frequency);

// The counter settings that the member getters of one family copy: -1
// without device settings, 0 when the library declines, 1 with `settings`
// filled. The requests not valid keep their start values, the duty cycle 50.
// A feeding frequency that cannot be had is an internal error naming `module`.
int rbc_get_pll_output_counter_settings(bool is_source_valid, bool is_output_valid, bool is_phase_valid,
                                        bool is_duty_valid, bool is_pll0_valid, bool is_pll1_valid, int32_t source,
                                        const BIG_TIME& output, const BIG_TIME& phase, int32_t duty,
                                        const BIG_TIME& pll0, const BIG_TIME& pll1, const char* module,
                                        PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings);
// Tornal V: fractional PLL 0 alone feeds the counter.
int rbc_get_tornalv_pll_output_counter_settings(bool is_source_valid, bool is_output_valid, bool is_phase_valid,
                                                bool is_duty_valid, bool is_pll0_valid, int32_t source,
                                                const BIG_TIME& output, const BIG_TIME& phase, int32_t duty,
                                                const BIG_TIME& pll0, const char* module,
                                                PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings);

namespace rbc_pll_output_counter {

// The division factor closest to the requested period: (r + d / 2) / d in 64
// bits (d taken as 1 when 0), clamped to 1..512.
int64_t counter_division(int32_t fractional_pll_delay, int32_t requested_delay);
// 50, then for C = hi + lo above 1 (unbypassed) the duty cycles of 1..2C-2 half
// periods in whole percent; a C above 1024 gives 50 alone.
void append_duty_cycles(const PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS& settings, RBC_LEGAL_VALUES<int>* legal_values);
// Eight steps per counter period (8 when bypassed) of one eighth of the
// fractional PLL period, in picoseconds rounded half up; nothing for a
// frequency of 0 or a count outside 1..8192.
void append_phase_steps(const PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS& settings, uint64_t fractional_pll_frequency,
                        RBC_LEGAL_VALUES<BIG_TIME>* legal_values);

}  // namespace rbc_pll_output_counter
