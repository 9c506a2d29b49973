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
