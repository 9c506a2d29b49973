// The utilities of the Caldrix transceiver PLLs: timing lookups of the PFD
// range and the PPM clock limit, the constant PLL limits, the counter
// candidate lists, the connect-state flag, the conversions (shared with the
// Veltor V utilities) and the protocol-table test. All are exported.
#pragma once

#include <cstdint>

#include "rbc_getter_types.h"
#include "rbc_veltorv_hssi_util.h"
#include "widetime.h"

extern "C" {

bool rbc_caldrix_get_pll_pfd_min(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out);
bool rbc_caldrix_get_pll_pfd_max(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out);
bool rbc_caldrix_get_pll_ppm_clock_max(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out);
bool rbc_caldrix_add_pll_pfd_range(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, RBC_LEGAL_RANGES<BIG_TIME>* out);
bool rbc_caldrix_add_pll_ref_clock_range(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit,
                                         RBC_LEGAL_RANGES<BIG_TIME>* out);

bool rbc_caldrix_get_pll_limits(RBC_HSSI_PLL_LIMITS* limits, RBC_HSSI_PLL_TYPE type);

void rbc_caldrix_get_n_counter_candidates(const BIG_TIME* reference_clock, const BIG_TIME* unused,
                                          const BIG_TIME* pfd_max, RBC_HSSI_PLL_TYPE type,
                                          RBC_LEGAL_VALUES<int32_t>* out, bool fixed);
void rbc_caldrix_get_m_counter_candidates(RBC_HSSI_PLL_TYPE type, RBC_LEGAL_VALUES<int32_t>* out);
void rbc_caldrix_get_pfd_l_counter_candidates(const BIG_TIME* output_clock, RBC_HSSI_PLL_TYPE type, bool unused_a,
                                              RBC_LEGAL_VALUES<int32_t>* out, bool unused_b);
void rbc_caldrix_get_pd_l_counter_candidates(RBC_HSSI_PLL_TYPE type, RBC_LEGAL_VALUES<int32_t>* out, bool unused);

bool rbc_get_connect_state_flag(bool valid, RBC_LEGAL_VALUES<RBCGEN_CONNECT_STATE_ENUM> states, int32_t* flag);

void rbc_caldrix_convert_frequency_data_rate(const BIG_TIME* in, BIG_TIME::TIME_UNIT target, BIG_TIME* out);
void rbc_caldrix_convert_time_unit(BIG_TIME* time, BIG_TIME::TIME_UNIT unit);
bool rbc_caldrix_get_positive_value_in_mhz(bool valid, BIG_TIME value, BIG_TIME* out);
void rbc_caldrix_convert_ranges_to_data_rate(const RBC_LEGAL_RANGES<BIG_TIME>* in, RBC_LEGAL_RANGES<BIG_TIME>* out);
int32_t* rbc_caldrix_vector_to_int_array(const RBC_LEGAL_VALUES<int32_t>* vec);

bool rbc_caldrix_has_protocol_based_pll_rows(int32_t protocol);

}  // extern "C"
