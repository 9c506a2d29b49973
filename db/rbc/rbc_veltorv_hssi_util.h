// The transceiver utilities of the Veltor V rule set that the other rule
// modules and the generated rules share: device gates, the timing lookups of
// the transceiver PLLs, their limits and range switches, and the conversions
// between frequencies and data rates. The gates and utilities are exported
// C functions (h/data/rbc/rbc_exports.tsv). Frequencies are BIG_TIME values.
#pragma once

#include <cstdint>

#include "dstr_translator.h"
#include "rbc_getter_types.h"
#include "timingdata.h"
#include "widetime.h"

// 0 for families 9 and 48, 1 for family 8, 2 for family 17.
using RBC_HSSI_FAMILY_CLASS = int32_t;
// 0 CMU, 1 CDR, 2 ATX, 3 ATT.
using RBC_HSSI_PLL_TYPE = int32_t;

// The limits of one PLL, in field order (the order in which the searches
// hand them to the PLL-rule library).
struct RBC_HSSI_PLL_LIMITS {
    BIG_TIME ref_clock_min;
    BIG_TIME ref_clock_max;
    BIG_TIME ppm_clock_max;
    BIG_TIME output_clock_min;
    BIG_TIME output_clock_max;
    BIG_TIME vco_min;
    BIG_TIME vco_max;
    BIG_TIME vco_band1_min;
    BIG_TIME vco_band1_max;
    BIG_TIME pfd_min;
    BIG_TIME pfd_max;
};

// The timing lookups answer this for a value they do not hold.
constexpr int32_t RBC_NO_NODE_DELAY = static_cast<int32_t>(0x80000001u);

extern "C" {

// ---- device gates ----------------------------------------------------------------

RBC_HSSI_FAMILY_CLASS rbc_get_hssi_family_class();
// 0 engineering sample, 1 production part, 2 not applicable (no device or
// data, a part that is not orderable, a family other than 48 and 9).
int32_t rbc_get_engineering_sample_status();
bool rbc_is_production_device();
bool rbc_is_engineering_sample_device();
bool rbc_is_engineering_sample_of_devices_406_415();
DEV_TEMPERATURE_ENUM rbc_get_current_temperature_grade();
// 0 without a current device or basic data, or when its part is not
// orderable; otherwise the part's family variant.
DEV_FAMILY_VARIANT_ENUM rbc_get_current_family_variant();
// True for the flows 0, 2 and 3.
bool rbc_is_supported_flow_type(int32_t flow);
bool rbc_is_positive_value(bool valid, BIG_TIME value);
// Accepts every value.
bool rbc_check_time_value(const BIG_TIME* value);

// ---- timing lookups ----------------------------------------------------------------

int32_t rbc_get_tornalv_integer_node_delay(DTM_ENUM kind, int32_t node, int32_t index);
int32_t rbc_get_veltorv_node_delay(DTM_ENUM kind, int32_t node, int32_t index);
bool rbc_get_hssi_micro_node_time(DTM_ENUM kind, int32_t node, BIG_TIME::TIME_UNIT unit, BIG_TIME* out);
bool rbc_get_hssi_integer_node_time(DTM_ENUM kind, int32_t node, int32_t index, BIG_TIME::TIME_UNIT unit,
                                    BIG_TIME* out);
bool rbc_get_hssi_pll_vco_max_frequency(RBC_HSSI_PLL_TYPE type, int32_t band, BIG_TIME::TIME_UNIT unit, BIG_TIME* out);
bool rbc_get_hssi_pll_vco_gear_limit(RBC_HSSI_PLL_TYPE type, int32_t band, BIG_TIME::TIME_UNIT unit, BIG_TIME* out);
bool rbc_get_hssi_pll_ppm_clock_max(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out);

// ---- limits, ranges, conversions ---------------------------------------------------

bool rbc_get_hssi_pll_limits(RBC_HSSI_PLL_LIMITS* limits, RBC_HSSI_PLL_TYPE type);
bool rbc_get_hssi_pll_ref_clock_min(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out);
bool rbc_add_hssi_pll_pfd_range(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, RBC_LEGAL_RANGES<BIG_TIME>* out);
bool rbc_add_hssi_pll_ref_clock_range(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit,
                                      RBC_LEGAL_RANGES<BIG_TIME>* out);
void rbc_convert_frequency_data_rate(const BIG_TIME* in, BIG_TIME::TIME_UNIT target, BIG_TIME* out);
void rbc_convert_ranges_to_data_rate(const RBC_LEGAL_RANGES<BIG_TIME>* in, RBC_LEGAL_RANGES<BIG_TIME>* out);
bool rbc_get_positive_value_in_mhz(bool valid, BIG_TIME value, BIG_TIME* out);
void rbc_convert_time_unit(BIG_TIME* time, BIG_TIME::TIME_UNIT unit);
bool rbc_get_ppm_divider_candidates(RBC_HSSI_PLL_TYPE type, const BIG_TIME* reference_clock, int32_t divisor,
                                    RBC_LEGAL_VALUES<int32_t>* out);

}  // extern "C"

// ---- PLL candidate lists, searches and checks -----------------------------------------

// A side of the PCS-PMA interface that the getters fill, then the selected outputs.
struct RBC_PCS_PMA_SIDE {
    bool first_shared;
    bool second_shared;
    bool select_first;
    int32_t first_block_select;
    int32_t second_block_select;
    bool first_block0;
    bool second_block0;
    bool first_block2;
    bool second_block2;
    bool block3;
    int32_t first_value1, second_value1, first_value2, second_value2, first_value3, second_value3;
    int32_t selected_block_select, selected_value1, selected_value2, selected_value3;
};

using RBC_CONNECT_STATE_VECTOR = RBC_LEGAL_VALUES<RBCGEN_CONNECT_STATE_ENUM>;

extern "C" {

void rbc_get_n_counter_candidates(const BIG_TIME* reference_clock, const BIG_TIME* upper, RBC_HSSI_PLL_TYPE type,
                                  RBC_LEGAL_VALUES<int32_t>* out, bool fixed);
void rbc_get_m_counter_candidates(RBC_HSSI_PLL_TYPE type, RBC_LEGAL_VALUES<int32_t>* out, const BIG_TIME* output_clock);
void rbc_get_pfd_l_counter_candidates(const BIG_TIME* output_clock, RBC_HSSI_PLL_TYPE type, bool wide,
                                      RBC_LEGAL_VALUES<int32_t>* out, bool ordered);
void rbc_get_pd_l_counter_candidates(RBC_HSSI_PLL_TYPE type, RBC_LEGAL_VALUES<int32_t>* out, bool ascending);
bool rbc_excludes_pfd_l_counter_one(RBC_HSSI_PLL_TYPE type);
// A new array of the vector's values (release with delete[]), null for an empty vector.
int32_t* rbc_vector_to_int_array(const RBC_LEGAL_VALUES<int32_t>* vec);

bool rbc_get_supported_n_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                  RBC_HSSI_PLL_TYPE type, bool restrict_flag, RBC_LEGAL_VALUES<int32_t>* out,
                                  bool fixed_m, int32_t fixed_m_value);
bool rbc_get_supported_pfd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                      RBC_HSSI_PLL_TYPE type, int32_t n, bool restrict_flag,
                                      RBC_LEGAL_VALUES<int32_t>* out);
bool rbc_get_supported_m_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                  RBC_HSSI_PLL_TYPE type, int32_t n, int32_t pfd_l, bool restrict_flag,
                                  int32_t auxiliary, RBC_LEGAL_VALUES<int32_t>* out, bool fixed_m,
                                  int32_t fixed_m_value);
bool rbc_get_supported_pd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                     RBC_HSSI_PLL_TYPE type, int32_t n, int32_t m, int32_t pfd_l, bool restrict_flag,
                                     int32_t auxiliary, RBC_LEGAL_VALUES<int32_t>* out);
bool rbc_get_supported_reference_clock_frequencies(bool output_clock_valid, BIG_TIME output_clock,
                                                   RBC_HSSI_PLL_TYPE type, bool restrict_flag,
                                                   RBC_LEGAL_RANGES<BIG_TIME>* out, bool fixed_m,
                                                   int32_t fixed_m_value);
bool rbc_get_supported_output_clock_frequencies(bool reference_clock_valid, BIG_TIME reference_clock,
                                                RBC_HSSI_PLL_TYPE type, bool restrict_flag,
                                                RBC_LEGAL_RANGES<BIG_TIME>* out, bool frequency, bool data_rate);
// True when `value` differs from each of the `count` earlier values by at
// least 10 (100 above 99,999,999).
bool rbc_is_distinct_frequency_value(int64_t value, const int64_t* earlier, int32_t count);
bool rbc_check_vco_post_scale_legal(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                    RBC_HSSI_PLL_TYPE type, int32_t n, int32_t m, int32_t pfd_l, int32_t pd_l,
                                    bool restrict_flag, bool auxiliary, bool* ok);
bool rbc_check_n_counter_legal(const BIG_TIME* reference_clock, const BIG_TIME* output_clock, RBC_HSSI_PLL_TYPE type,
                               int32_t n, bool* ok);

// ---- protocol lookups -------------------------------------------------------------

bool rbc_get_protocol_n_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock, int32_t type,
                                 int32_t protocol, RBC_LEGAL_VALUES<int32_t>* out);
bool rbc_get_protocol_pfd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock, int32_t type,
                                     int32_t protocol, int32_t n, RBC_LEGAL_VALUES<int32_t>* out);
bool rbc_get_protocol_m_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock, int32_t type,
                                 int32_t protocol, int32_t n, int32_t pfd_l, bool auxiliary,
                                 RBC_LEGAL_VALUES<int32_t>* out);
bool rbc_get_protocol_pd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock, int32_t type,
                                    int32_t protocol, int32_t n, int32_t m, int32_t pfd_l, bool auxiliary,
                                    RBC_LEGAL_VALUES<int32_t>* out);

// ---- bandwidth settings and PCS-PMA interface helpers ----------------------------------

// The four times and the second flag and value take no part.
bool rbc_get_loop_filter_resistor_settings(const BIG_TIME* frequency, const BIG_TIME* vco_frequency,
                                           const BIG_TIME* zero_a, const BIG_TIME* zero_b, RBC_HSSI_PLL_TYPE type,
                                           int32_t counter1, int32_t counter2, bool preset_valid, int32_t preset,
                                           bool second_valid, int32_t second, RBC_LEGAL_VALUES<int32_t>* out,
                                           RBC_HSSI_FAMILY_CLASS family_class);
// The four times and the setting's valid flag take no part.
bool rbc_get_charge_pump_current_settings(const BIG_TIME* frequency, const BIG_TIME* vco_frequency,
                                          const BIG_TIME* zero_a, const BIG_TIME* zero_b, RBC_HSSI_PLL_TYPE type,
                                          int32_t protocol, int32_t counter1, int32_t counter2, bool preset_valid,
                                          int32_t preset, bool setting_valid, int32_t setting,
                                          RBC_LEGAL_VALUES<int32_t>* out, RBC_HSSI_FAMILY_CLASS family_class);
int32_t rbc_get_8g_protocol_code(int32_t mode);
int32_t rbc_get_tx_protocol_code(int32_t block_select, int32_t mode, int32_t a, int32_t b, bool first_override,
                                 int32_t first_value, bool second_override, int32_t second_value);
int32_t rbc_get_rx_protocol_code(int32_t block_select, int32_t mode, int32_t a, int32_t b, bool first_override,
                                 int32_t first_value, bool second_override, int32_t second_value);
bool rbc_select_pcs_pma_side(RBC_PCS_PMA_SIDE* side);
bool rbc_check_pcs_pma_block_usage(int32_t block_select, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6);
bool rbc_check_cdr_pll_usage(RBC_HSSI_PLL_TYPE type, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7);
bool rbc_differs_connect_state_2(bool first_valid, RBC_CONNECT_STATE_VECTOR first_states, bool second_valid,
                                 RBC_CONNECT_STATE_VECTOR second_states, bool* second_counts);
void rbc_get_fixed_m_value(RBC_CONNECT_STATE_VECTOR states, bool halve, int32_t halve_value, bool other,
                           int32_t other_value, bool multiply, int32_t multiply_value, int32_t* out);

}  // extern "C"
