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

// The type argument is a plain integer: the LC PLL getters pass 2, while the CDR PLL getters pass
// the role that role_of reads, where 0 is refused a PD L counter and 1 gets one in the combined
// getter.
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
// The counter getters use this as their gate for the reference clock and hand on the converted
// copy, whereas the output clock is only tested for being positive and goes on as the record holds
// it. A false result skips the search but does not by itself fail a single-counter getter, which
// still answers from the rule flags and the flow.
bool rbc_caldrix_get_positive_value_in_mhz(bool valid, BIG_TIME value, BIG_TIME* out);
void rbc_caldrix_convert_ranges_to_data_rate(const RBC_LEGAL_RANGES<BIG_TIME>* in, RBC_LEGAL_RANGES<BIG_TIME>* out);
// The pointer carries no length, so a caller has to take the element count from vec.
int32_t* rbc_caldrix_vector_to_int_array(const RBC_LEGAL_VALUES<int32_t>* vec);

bool rbc_caldrix_has_protocol_based_pll_rows(int32_t protocol);

// Searches through clockrules (each clears its output first).
bool rbc_caldrix_get_supported_n_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                          RBC_HSSI_PLL_TYPE type, bool restrict_flag, RBC_LEGAL_VALUES<int32_t>* out,
                                          int32_t fixed_m, int32_t fixed_m_value);
// The combined getters reuse one container for every step, so they must copy the front N out
// before this call clears the list. They also never go back: with N candidates 1 and 2, only 1 is
// passed as n, and an empty result here ends the chain without trying 2.
bool rbc_caldrix_get_supported_pfd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                              RBC_HSSI_PLL_TYPE type, int32_t n, bool restrict_flag,
                                              RBC_LEGAL_VALUES<int32_t>* out);
// The getters pass a bool as fixed_m, so it arrives as 0 or 1, with the factor in fixed_m_value.
// For the LC PLL, valid scales of 4 and 5 give 20, and 4 with the other not valid gives 4; when
// the factor is not used, both arguments are 0.
bool rbc_caldrix_get_supported_m_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                          RBC_HSSI_PLL_TYPE type, int32_t n, int32_t pfd_l, bool restrict_flag,
                                          bool auxiliary, RBC_LEGAL_VALUES<int32_t>* out, int32_t fixed_m,
                                          int32_t fixed_m_value);
// Here m comes before pfd_l, although the chain finds the PFD L counter first and answers in the
// order N, L, M, PD L. All three are int32_t, so swapped arguments would compile silently.
bool rbc_caldrix_get_supported_pd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                             RBC_HSSI_PLL_TYPE type, int32_t n, int32_t m, int32_t pfd_l,
                                             bool restrict_flag, bool auxiliary, RBC_LEGAL_VALUES<int32_t>* out);
// Both callers convert the output clock to MHz first and pass output_valid as true, because they
// skip the call when that conversion fails.
bool rbc_caldrix_get_supported_reference_clock_frequencies(bool output_valid, BIG_TIME output_clock,
                                                           RBC_HSSI_PLL_TYPE type, bool restrict_flag,
                                                           RBC_LEGAL_RANGES<BIG_TIME>* out, int32_t fixed_m,
                                                           int32_t fixed_m_value);
// The CDR getter passes its reference clock unconverted, asks for frequency without data_rate, and
// ignores the returned bool.
bool rbc_caldrix_get_supported_output_clock_frequencies(bool reference_valid, BIG_TIME reference_clock,
                                                        RBC_HSSI_PLL_TYPE type, bool restrict_flag,
                                                        RBC_LEGAL_RANGES<BIG_TIME>* out, bool frequency,
                                                        bool data_rate);
bool rbc_caldrix_check_n_counter_legal(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                       RBC_HSSI_PLL_TYPE type, int32_t n, bool* ok);
bool rbc_caldrix_check_vco_post_scale_legal(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                            RBC_HSSI_PLL_TYPE type, int32_t n, int32_t m, int32_t pfd_l, int32_t pd_l,
                                            bool restrict_flag, bool auxiliary, bool* ok);

// Protocol lookups (output cleared first).
bool rbc_caldrix_get_protocol_n_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                         RBC_HSSI_PLL_TYPE type, int32_t protocol, RBC_LEGAL_VALUES<int32_t>* out);
// An empty list with a true result makes the step fall back to the search; a false result skips
// the search and fails the step.
bool rbc_caldrix_get_protocol_pfd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                             RBC_HSSI_PLL_TYPE type, int32_t protocol, int32_t n,
                                             RBC_LEGAL_VALUES<int32_t>* out);
bool rbc_caldrix_get_protocol_m_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                         RBC_HSSI_PLL_TYPE type, int32_t protocol, int32_t n, int32_t pfd_l,
                                         bool auxiliary, RBC_LEGAL_VALUES<int32_t>* out);
// The CDR steps always try this lookup before the search, with the same n, m, pfd_l order and
// auxiliary false.
bool rbc_caldrix_get_protocol_pd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                            RBC_HSSI_PLL_TYPE type, int32_t protocol, int32_t n, int32_t m,
                                            int32_t pfd_l, bool auxiliary, RBC_LEGAL_VALUES<int32_t>* out);

}  // extern "C"
