// The transceiver utilities of the older families: protocol hints, current
// device questions, timing limits, ranges and frequency sets, the
// transceiver PLL solver and the effective data-rate ranges. Internal
// functions of legalrules (not exported). Frequencies are BIG_TIME values in
// MHz (unit 9), data rates in Mbps (unit 13); integer range limits are in
// thousandths of a Mbps or MHz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "dev_device.h"
#include "dstr_translator.h"
#include "familyhelper.h"
#include "rbc_getter_types.h"
#include "rbc_protocol_based_pll.h"
#include "rbc_veltorv_hssi_util.h"
#include "timingdata.h"
#include "widetime.h"

using RBC_TIME_RANGES = RBC_LEGAL_RANGES<BIG_TIME>;
using RBC_INT_VALUES = RBC_LEGAL_VALUES<int32_t>;
using TIME_UNIT = BIG_TIME::TIME_UNIT;

// ---- device context, protocol hints, OCT ---------------------------------------

int32_t rbc_get_protocol_hint_class(int32_t protocol_hint);
int32_t rbc_get_code_or_default(int32_t value, bool valid);
int32_t rbc_get_base_data_rate_select(int32_t value, int32_t pll_type, bool value_valid, bool type_valid);
bool rbc_values_agree_if_valid(int32_t a, int32_t b, bool a_valid, bool b_valid);
int32_t rbc_select_by_index(int32_t index, int32_t first, int32_t second, int32_t third, int32_t fourth,
                            int32_t fallback);
int32_t rbc_get_oct_ohms(int32_t oct_setting);

DTM_TIMING_INFO* rbc_get_current_timing_info();
// DEV_PART_GENERIC without a device or basic data.
DEV_PART_ENUM rbc_get_current_part();
// 0 (false) without a device, or when its part is not orderable.
DEV_DEVICE_ENUM rbc_get_current_device();
DEV_DEVICE_ENUM rbc_get_current_base_device();

DEV_SPEED_ENUM rbc_get_current_speed();
bool rbc_test_current_part_trait(DEV_PART_TRAIT_ENUM trait);

// ---- timing limits -------------------------------------------------------------
//
// A PLL type's limit is the micro node delay (id, 20, the type's node, the
// mode node, 0 ...) of the current device's table: node 218, 220, 223, 222,
// 224, 219 for types 9 to 14, 0 for any other; mode node 248 for mode 27,
// 249 for mode 28, 0 for any other. False without a device or table, or for
// a limit the table does not hold (`out` unchanged then).
//
// The limits read so far are kept per thread in a direct-mapped cache of
// 1024 entries, found from the arguments alone. An entry holds for the table
// whose change stamp it keeps (DTM_TIMING_INFO::get_change_stamp(): no two
// tables share one and every set makes a new one), so a read of another
// table, or of the same one after a change, finds no entry of it. Its key is
// the id with the row of the type's node and the mode node (7 x 3 rows); ids
// of 2^27 and beyond (and negative ones) are read from the table each time.
// The solver reads the same few limits again for every N and M candidate;
// consecutive ids of one row fall into consecutive entries. The read is
// inline so that its callers reach the cache without a call of their own.
struct RBC_LIMIT_CACHE {
    struct ENTRY {
        uint64_t stamp;  // 0 (never a table's stamp) for an empty entry
        uint32_t key;    // id << 5 | row
        int32_t value;
    };
    static constexpr std::size_t k_size = 1024;
    static constexpr uint32_t k_id_limit = 1u << 27;
    ENTRY entries[k_size];
};
inline thread_local RBC_LIMIT_CACHE rbc_limit_cache = {};

// The row of a PLL type (9 to 14, any other) and a mode index (0 for no mode
// node, 1 for node 248, 2 for node 249).
inline uint32_t rbc_limit_row(int32_t pll_type, uint32_t mode_index) {
    const uint32_t type_index = static_cast<uint32_t>(pll_type) - 9u;
    return (type_index < 6u ? type_index : 6u) * 3u + mode_index;
}

// A limit's value as a time: false for DTM_ILLEGAL_DELAY.
inline bool rbc_set_limit_time(int32_t value, TIME_UNIT unit, BIG_TIME* out) {
    if (value == DTM_ILLEGAL_DELAY) return false;
    return out->set_time(static_cast<int64_t>(value), unit);
}

// Out of line: the read of an id the cache does not keep, and the read of a
// missed entry from the table (kept in the entry `e` after).
bool rbc_read_timing_limit_uncached(int32_t pll_type, uint32_t mode_index, DTM_ENUM id, TIME_UNIT unit,
                                    BIG_TIME* out);
bool rbc_read_timing_limit_from_table(const DTM_TIMING_INFO* info, RBC_LIMIT_CACHE::ENTRY* e, uint32_t key,
                                      TIME_UNIT unit, BIG_TIME* out);

inline bool rbc_read_timing_limit(int32_t pll_type, uint32_t mode_index, DTM_ENUM id, TIME_UNIT unit,
                                  BIG_TIME* out) {
    const uint32_t u = static_cast<uint32_t>(id);
    if (__builtin_expect(u >= RBC_LIMIT_CACHE::k_id_limit, 0))
        return rbc_read_timing_limit_uncached(pll_type, mode_index, id, unit, out);
    const uint32_t row = rbc_limit_row(pll_type, mode_index);
    const uint32_t key = u << 5 | row;
    RBC_LIMIT_CACHE::ENTRY* e = &rbc_limit_cache.entries[(u + row * 0x9E37u) & (RBC_LIMIT_CACHE::k_size - 1)];
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DTM_TIMING_INFO* info = device ? device->get_timing_info() : nullptr;
    if (__builtin_expect(!info, 0)) return false;
    if (__builtin_expect(e->stamp == info->get_change_stamp() && e->key == key, 1))
        return rbc_set_limit_time(e->value, unit, out);
    return rbc_read_timing_limit_from_table(info, e, key, unit, out);
}

inline bool rbc_get_timing_limit(int32_t pll_type, DTM_ENUM id, TIME_UNIT unit, BIG_TIME* out) {
    return rbc_read_timing_limit(pll_type, 0, id, unit, out);
}

inline bool rbc_get_timing_limit_for_mode(int32_t pll_type, int32_t mode, DTM_ENUM id, TIME_UNIT unit,
                                          BIG_TIME* out) {
    return rbc_read_timing_limit(pll_type, mode == 27 ? 1 : mode == 28 ? 2 : 0, id, unit, out);
}

// ---- input clock limits, protocol queries ------------------------------------

bool rbc_get_input_clock_lower_limit(int32_t n, int32_t protocol_hint, int32_t pll_type, TIME_UNIT unit,
                                     BIG_TIME* out);
bool rbc_get_capped_input_clock_lower_limit(int32_t n, int32_t protocol_hint, int32_t pll_type, TIME_UNIT unit,
                                            BIG_TIME* out);
bool rbc_get_input_clock_upper_limit(int32_t n, int32_t protocol_hint, int32_t pll_type, TIME_UNIT unit,
                                     BIG_TIME* out);

void rbc_set_query_protocol(RBC_PROTOCOL_BASED_PLL_QUERY* query, int32_t protocol_hint);
void rbc_set_query_pll_type_class(RBC_PROTOCOL_BASED_PLL_QUERY* query, int32_t pll_type);

// ---- ranges, frequency sets, protocol-based lookups --------------------------

void rbc_push_range_in_unit(int32_t lower, int32_t upper, RBC_TIME_RANGES* out, TIME_UNIT unit);
void rbc_push_mbps_range(int32_t lower, int32_t upper, RBC_TIME_RANGES* out);
void rbc_push_mhz_range(int32_t lower, int32_t upper, RBC_TIME_RANGES* out);
bool rbc_add_point_range_if_uncovered(BIG_TIME value, RBC_TIME_RANGES* out);
void rbc_relabel_time_unit(TIME_UNIT new_unit, BIG_TIME* value);
bool rbc_get_legal_protocol_hints(RBC_INT_VALUES* out);
bool rbc_get_legal_oct_values(int32_t family, int32_t setting, bool flag, RBC_INT_VALUES* out);
bool rbc_get_legal_cdr_dprio_config_modes(int32_t family, int32_t a, int32_t b, uint32_t c, bool d, bool enable,
                                          RBC_INT_VALUES* out);
bool rbc_get_legal_pll_bandwidth_types(const BIG_TIME* reference_clock, int32_t flow, int32_t protocol_hint,
                                       int32_t pll_type, int32_t x, int32_t y, const BIG_TIME* data_rate,
                                       RBC_INT_VALUES* out);
bool rbc_get_legal_loop_filter_r_values(int32_t protocol_hint, int32_t pll_type, int32_t x, int32_t y,
                                        int32_t selector, RBC_INT_VALUES* out, bool flag);
void rbc_check_cmu_vcceh_voltage(bool a_given, const BIG_TIME* a, bool b_given, const BIG_TIME* b, bool c_given,
                                 int32_t c, bool* low, bool* high);
void rbc_order_value_set_by_default(const int32_t* set, int32_t size, const std::pair<int32_t, int32_t>* table,
                                    int32_t pairs, int32_t key, RBC_INT_VALUES* out);
void rbc_get_legal_values_by_key(const int32_t* set, int32_t size, const std::pair<int32_t, int32_t>* table,
                                 int32_t pairs, int32_t key, bool default_order, RBC_INT_VALUES* out);
bool rbc_get_protocol_based_pll_n_candidates(const BIG_TIME* reference_clock, const BIG_TIME* base_data_rate,
                                             int32_t pll_type, int32_t protocol_hint, bool clock_given,
                                             bool rate_given, bool type_given, bool hint_given, RBC_INT_VALUES* out);
bool rbc_get_legal_pre_divide_values(int32_t protocol_hint, int32_t pll_type, int32_t mode,
                                     const BIG_TIME* effective_rate, const BIG_TIME* base_rate, RBC_INT_VALUES* out);
bool rbc_push_input_clock_ranges(int32_t n, int32_t protocol_hint, int32_t pll_type, TIME_UNIT unit,
                                 RBC_TIME_RANGES* out);
bool rbc_get_pfd_upper_limit(bool flag2, bool flag3, const BIG_TIME* data_rate, int32_t n, int32_t m,
                             int32_t protocol_hint, int32_t pll_type, TIME_UNIT unit, BIG_TIME* out);
bool rbc_push_pfd_ranges(bool flag2, bool flag3, const BIG_TIME* data_rate, int32_t n, int32_t m,
                         int32_t protocol_hint, int32_t pll_type, TIME_UNIT unit, RBC_TIME_RANGES* out);

// ---- the transceiver PLL solver ----------------------------------------------

// One of the calling getters' flag bytes, handed to the post-scale
// computation; 0 at load.
extern unsigned char rbc_saved_rule_option_flag;

bool rbc_get_vco_post_scale_legal_values(bool option_a, bool option_b, const BIG_TIME* data_rate, int32_t pll_type,
                                         int32_t protocol_hint, int32_t mode, RBC_INT_VALUES* out);
bool rbc_get_pll_m_legal_values(bool option_a, bool option_b, const BIG_TIME* data_rate,
                                const BIG_TIME* reference_clock, int32_t n, int32_t pll_type, int32_t protocol_hint,
                                int32_t mode, RBC_INT_VALUES* out);
bool rbc_get_pll_n_legal_values(bool flag2, bool flag3, bool flag4, const BIG_TIME* reference_clock,
                                const BIG_TIME* data_rate, int32_t pll_type, int32_t protocol_hint, int32_t mode,
                                RBC_INT_VALUES* out);
bool rbc_get_pll_type_legal_values(bool flag2, bool flag3, bool flag4, const BIG_TIME* reference_clock,
                                   const BIG_TIME* data_rate, const BIG_TIME* effective_rate, int32_t protocol_hint,
                                   int32_t mode, RBC_INT_VALUES* out);
bool rbc_get_pll_input_clock_frequencies(bool flag2, bool flag3, bool flag4, bool flag5, bool rate_given,
                                         const BIG_TIME* data_rate, int32_t pll_type, int32_t protocol_hint,
                                         int32_t mode, RBC_TIME_RANGES* out);
bool rbc_get_pll_data_rate_legal_values(bool flag2, bool flag3, bool flag4, bool clock_given,
                                        const BIG_TIME* reference_clock, int32_t pll_type, int32_t protocol_hint,
                                        int32_t mode, RBC_TIME_RANGES* out);

// ---- effective data-rate ranges -------------------------------------------------

extern "C" bool rbc_get_effective_data_rate_range(bool first_hint_given, int32_t first_hint, bool second_hint_given,
                                                  int32_t second_hint, bool c_given, bool c, bool width_given,
                                                  int32_t width, bool d_given, bool d, bool mode_given, int32_t mode,
                                                  RBC_TIME_RANGES* out, bool mismatch);
extern "C" bool rbc_get_effective_data_rate_range_by_package(bool hint_given, int32_t hint, bool c_given, bool c,
                                                             bool width_given, int32_t width, bool e_given, bool e,
                                                             RBC_TIME_RANGES* out);
