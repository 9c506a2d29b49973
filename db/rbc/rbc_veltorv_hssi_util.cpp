// The transceiver utilities of the Veltor V rule set: device gates, timing
// lookups by PLL type with the node substitutions of the family variants,
// the limits record of a PLL with its range switches, and conversions.
#include "rbc_veltorv_hssi_util.h"

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_hssi_util.h"
#include "rulecasts.h"
#include "startupopts.h"
#include "vx_export.h"

namespace {

constexpr BIG_TIME::TIME_UNIT MHZ = BIG_TIME::MEGAHERTZ;
constexpr BIG_TIME::TIME_UNIT MBPS = BIG_TIME::MEGABPS;

constexpr int32_t k_engineering_sample_trait = 13;
constexpr int32_t k_automotive_grade = 4;
constexpr int32_t k_tornalv_automotive_node = 398;

// The timing values of the limits.
constexpr int32_t k_vco_min = 493, k_vco_max = 494, k_ref_clock_min = 498, k_ref_clock_max = 499;
constexpr int32_t k_output_clock_min = 500, k_output_clock_max = 501, k_pfd_min = 503, k_pfd_max = 504;
constexpr int32_t k_vco_gear_limit = 762, k_ppm_clock_max = 1062;

bool is_orderable(DEV_PART_ENUM part) {
    return static_cast<int32_t>(part) > static_cast<int32_t>(DEV_PART_INVALID) &&
           static_cast<int32_t>(part) < static_cast<int32_t>(DEV_PART_GENERIC);
}

// The part of the current device's basic data, or DEV_PART_INVALID without
// a device, part information or basic data (as the gates that need both ask).
DEV_PART_ENUM part_with_part_info() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (!device || !device->get_part_info() || !device->get_basic_info()) return DEV_PART_INVALID;
    return device->get_basic_info()->get_part_enum();
}

bool is_high_speed_variant(int32_t variant) {
    return variant == 13 || variant == 14 || variant == 16 || variant == 17;
}

int32_t node_of_pll_type(RBC_HSSI_PLL_TYPE type) {
    switch (type) {
        case 0:
        case 1: return 219;
        case 2: return 220;
        case 3: return 221;
        default: VX_INTERNAL_ERROR("Unsupported pll type");
    }
}

// The ten node slots of a lookup: 20, then the nodes after it, the rest 0.
struct NODE_LIST {
    int32_t n[DTM_NODE_COUNT] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// The node list of a family-class-0 device for the asked node; false where
// the variant has no value for the node.
bool veltorv_node_list(int32_t node, NODE_LIST* list) {
    const int32_t variant = static_cast<int32_t>(rbc_get_current_family_variant());
    if (is_high_speed_variant(variant)) {
        if (node == 218 || node == 219) {
            list->n[1] = node;
            list->n[2] = 379;
        } else if (node == 220) {
            list->n[1] = 383;
            list->n[2] = 379;
            list->n[3] = 385;
        } else if (node == 221) {
            list->n[1] = 221;
        } else {
            return false;
        }
        return true;
    }
    list->n[1] = node == 220 ? 382 : node;
    return true;
}

int32_t micro(const DTM_TIMING_INFO* info, DTM_ENUM kind, const NODE_LIST& l) {
    return info->get_micro_node_delay(kind, l.n[0], l.n[1], l.n[2], l.n[3], l.n[4], l.n[5], l.n[6], l.n[7], l.n[8],
                                      l.n[9]);
}

int32_t integer(const DTM_TIMING_INFO* info, DTM_ENUM kind, int32_t index, const NODE_LIST& l) {
    return info->get_integer_node_delay(kind, index, l.n[0], l.n[1], l.n[2], l.n[3], l.n[4], l.n[5], l.n[6], l.n[7],
                                        l.n[8], l.n[9]);
}

bool store(int32_t value, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    if (value == RBC_NO_NODE_DELAY) return false;
    return out->set_time(static_cast<int64_t>(value), unit);
}

bool micro_limit(int32_t kind, RBC_HSSI_PLL_TYPE type, BIG_TIME* out) {
    return rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(kind), node_of_pll_type(type), MHZ, out);
}

bool integer_limit(int32_t kind, RBC_HSSI_PLL_TYPE type, int32_t index, BIG_TIME* out) {
    return rbc_get_hssi_integer_node_time(static_cast<DTM_ENUM>(kind), node_of_pll_type(type), index, MHZ, out);
}

// The range switches, each read once per process.
bool extend_to_12p8g() {
    static const bool on = cfg_is_on("rbc_extend_hssi_pll_range_to_12p8g", false);
    return on;
}
bool extend_to_14p1g_for_screened_parts() {
    static const bool on = cfg_is_on("rbc_extend_hssi_range_to_14p1g_to_support_specially_screened_parts", false);
    return on;
}
bool enable_14p1g_for_dash_one_atx() {
    static const bool on = cfg_is_on("hssi_enable_14p1g_for_all_dash_one_atx_plls", false);
    return on;
}
bool enable_extended_atx_range() {
    static const bool on = cfg_is_on("hssi_enable_extended_atx_pll_range", false);
    return on;
}

bool is_frequency_unit(int32_t unit) { return unit >= 7 && unit <= 10; }
bool is_data_rate_unit(int32_t unit) { return unit >= 12 && unit <= 14; }

// The value written in `from` at its greatest precision, read back in `to`.
BIG_TIME relabel_through_text(const BIG_TIME& value, BIG_TIME::TIME_UNIT from, BIG_TIME::TIME_UNIT to) {
    const MEM_STRING text = value.to_string_without_unit(from, BIG_TIME::get_max_precision_for(from), false);
    return BIG_TIME(text.c_str(), to, true);
}

}  // namespace

extern "C" {

// ---- device gates ----------------------------------------------------------------

VX_EXPORT RBC_HSSI_FAMILY_CLASS rbc_get_hssi_family_class() {
    switch (RBC_DEVICE_UTILITY::get_family_enum()) {
        case 9:
        case 48: return 0;
        case 8: return 1;
        case 17: return 2;
        default: VX_INTERNAL_ERROR("Unsupported family type");
    }
}

VX_EXPORT int32_t rbc_get_engineering_sample_status() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (!device || !device->get_part_info() || !device->get_basic_info()) return 2;
    const DEV_BASIC_INFO* basic = device->get_basic_info();
    const int32_t family = static_cast<int32_t>(basic->get_family_enum());
    if (family != 48 && family != 9) return 2;
    // A part that is not orderable has no traits the catalogue could test.
    const DEV_PART_ENUM part = basic->get_part_enum();
    if (!is_orderable(part)) return 2;
    return DEV_PART_MANAGER().test_part_trait_of(part, static_cast<DEV_PART_TRAIT_ENUM>(k_engineering_sample_trait))
               ? 0
               : 1;
}

VX_EXPORT bool rbc_is_production_device() { return rbc_get_engineering_sample_status() == 1; }

VX_EXPORT bool rbc_is_engineering_sample_device() { return rbc_get_engineering_sample_status() == 0; }

VX_EXPORT bool rbc_is_engineering_sample_of_devices_406_415() {
    const DEV_PART_ENUM part = part_with_part_info();
    if (!is_orderable(part)) return false;
    const DEV_PART_MANAGER manager;
    const int32_t device = static_cast<int32_t>(manager.get_device_of(part));
    return device >= 406 && device <= 415 &&
           manager.test_part_trait_of(part, static_cast<DEV_PART_TRAIT_ENUM>(k_engineering_sample_trait));
}

VX_EXPORT DEV_TEMPERATURE_ENUM rbc_get_current_temperature_grade() {
    const DEV_PART_ENUM part = rbc_get_current_part();
    if (!is_orderable(part)) return static_cast<DEV_TEMPERATURE_ENUM>(0);
    return DEV_PART_MANAGER().get_temperature_grade_of(part);
}

VX_EXPORT DEV_FAMILY_VARIANT_ENUM rbc_get_current_family_variant() {
    const DEV_PART_ENUM part = rbc_get_current_part();
    // A part that is not orderable has no variant (the catalogue would refuse it).
    if (!is_orderable(part)) return static_cast<DEV_FAMILY_VARIANT_ENUM>(0);
    return DEV_PART_MANAGER().get_family_variant_of(part);
}

VX_EXPORT bool rbc_is_supported_flow_type(int32_t flow) { return flow == 0 || flow == 2 || flow == 3; }

VX_EXPORT bool rbc_is_positive_value(bool valid, BIG_TIME value) { return valid && value > BIG_TIME(0); }

VX_EXPORT bool rbc_check_time_value(const BIG_TIME* value) {
    (void)value->get_time_unit();
    return true;
}

// ---- timing lookups ----------------------------------------------------------------

VX_EXPORT int32_t rbc_get_tornalv_integer_node_delay(DTM_ENUM kind, int32_t node, int32_t index) {
    const DTM_TIMING_INFO* info = rbc_get_current_timing_info();
    if (!info) return RBC_NO_NODE_DELAY;
    NODE_LIST list;
    list.n[1] = node;
    if (static_cast<int32_t>(rbc_get_current_temperature_grade()) == k_automotive_grade &&
        is_high_speed_variant(static_cast<int32_t>(rbc_get_current_family_variant())))
        list.n[2] = k_tornalv_automotive_node;
    return integer(info, kind, index, list);
}

VX_EXPORT int32_t rbc_get_veltorv_node_delay(DTM_ENUM kind, int32_t node, int32_t index) {
    const DTM_TIMING_INFO* info = rbc_get_current_timing_info();
    if (!info) return RBC_NO_NODE_DELAY;
    NODE_LIST list;
    if (!veltorv_node_list(node, &list)) return RBC_NO_NODE_DELAY;
    return index == -1 ? micro(info, kind, list) : integer(info, kind, index, list);
}

VX_EXPORT bool rbc_get_hssi_micro_node_time(DTM_ENUM kind, int32_t node, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    const DTM_TIMING_INFO* info = rbc_get_current_timing_info();
    if (!info) return false;
    NODE_LIST list;
    if (rbc_get_hssi_family_class() == 0) {
        if (!veltorv_node_list(node, &list)) return false;
    } else {
        list.n[1] = node;
    }
    return store(micro(info, kind, list), unit, out);
}

VX_EXPORT bool rbc_get_hssi_integer_node_time(DTM_ENUM kind, int32_t node, int32_t index, BIG_TIME::TIME_UNIT unit,
                                              BIG_TIME* out) {
    const DTM_TIMING_INFO* info = rbc_get_current_timing_info();
    if (!info) return false;
    int32_t value;
    switch (rbc_get_hssi_family_class()) {
        case 0: value = rbc_get_veltorv_node_delay(kind, node, index); break;
        case 1: {
            NODE_LIST list;
            list.n[1] = node;
            value = integer(info, kind, index, list);
            break;
        }
        default: value = rbc_get_tornalv_integer_node_delay(kind, node, index); break;
    }
    return store(value, unit, out);
}

VX_EXPORT bool rbc_get_hssi_pll_vco_max_frequency(RBC_HSSI_PLL_TYPE type, int32_t band, BIG_TIME::TIME_UNIT unit,
                                                  BIG_TIME* out) {
    return rbc_get_hssi_integer_node_time(static_cast<DTM_ENUM>(k_vco_max), node_of_pll_type(type), band, unit, out);
}

VX_EXPORT bool rbc_get_hssi_pll_vco_gear_limit(RBC_HSSI_PLL_TYPE type, int32_t band, BIG_TIME::TIME_UNIT unit,
                                               BIG_TIME* out) {
    return rbc_get_hssi_integer_node_time(static_cast<DTM_ENUM>(k_vco_gear_limit), node_of_pll_type(type), band, unit,
                                          out);
}

VX_EXPORT bool rbc_get_hssi_pll_ppm_clock_max(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    return rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(k_ppm_clock_max), node_of_pll_type(type), unit, out);
}

// ---- limits, ranges, conversions ---------------------------------------------------

VX_EXPORT bool rbc_get_hssi_pll_limits(RBC_HSSI_PLL_LIMITS* limits, RBC_HSSI_PLL_TYPE type) {
    const bool to_12p8g = extend_to_12p8g();
    const bool screened = extend_to_14p1g_for_screened_parts();
    const bool dash_one = enable_14p1g_for_dash_one_atx();
    const bool extended = enable_extended_atx_range();
    (void)node_of_pll_type(type);
    bool ok = rbc_get_hssi_pll_ref_clock_min(type, MHZ, &limits->ref_clock_min);
    ok &= micro_limit(k_ref_clock_max, type, &limits->ref_clock_max);
    ok &= micro_limit(k_pfd_min, type, &limits->pfd_min);
    ok &= micro_limit(k_pfd_max, type, &limits->pfd_max);
    ok &= integer_limit(k_output_clock_min, type, 0, &limits->output_clock_min);
    if (type == 2) {
        ok &= integer_limit(k_output_clock_max, type, 1, &limits->output_clock_max);
        ok &= integer_limit(k_vco_min, type, 1, &limits->vco_band1_min);
        ok &= integer_limit(k_vco_max, type, 1, &limits->vco_band1_max);
        ok &= integer_limit(k_vco_min, type, 0, &limits->vco_min);
        ok &= integer_limit(k_vco_max, type, 0, &limits->vco_max);
        if (screened || dash_one) limits->vco_band1_max = BIG_TIME("14100 Mhz", true);
        if (extended) limits->vco_band1_max = BIG_TIME("15100 Mhz", true);
        return ok;
    }
    ok &= micro_limit(k_ppm_clock_max, type, &limits->ppm_clock_max);
    ok &= integer_limit(k_output_clock_max, type, 0, &limits->output_clock_max);
    ok &= integer_limit(k_vco_min, type, 0, &limits->vco_min);
    ok &= integer_limit(k_vco_max, type, 0, &limits->vco_max);
    limits->vco_band1_min = BIG_TIME("0 Mhz", true);
    limits->vco_band1_max = BIG_TIME("0 Mhz", true);
    if (type == 0 || type == 1) {
        if (to_12p8g) limits->vco_max = limits->output_clock_max = BIG_TIME("6400 Mhz", true);
        if (screened) limits->vco_max = limits->output_clock_max = BIG_TIME("7050 Mhz", true);
    }
    return ok;
}

VX_EXPORT bool rbc_get_hssi_pll_ref_clock_min(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    const int32_t node = node_of_pll_type(type);
    const bool first = rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(k_ref_clock_min), node, unit, out);
    BIG_TIME pfd_min;
    const bool second = rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(k_pfd_min), node, unit, &pfd_min);
    if (first && second && pfd_min < *out) *out = pfd_min;
    return first && second;
}

VX_EXPORT bool rbc_add_hssi_pll_pfd_range(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit,
                                          RBC_LEGAL_RANGES<BIG_TIME>* out) {
    const int32_t node = node_of_pll_type(type);
    BIG_TIME low, high;
    const bool ok = rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(k_pfd_min), node, unit, &low) &&
                    rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(k_pfd_max), node, unit, &high);
    if (ok) out->push_back({low, high});
    return ok;
}

VX_EXPORT bool rbc_add_hssi_pll_ref_clock_range(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit,
                                                RBC_LEGAL_RANGES<BIG_TIME>* out) {
    if (type == 3) {
        out->push_back({BIG_TIME("400 Mhz", true), BIG_TIME("875 Mhz", true)});
        return true;
    }
    BIG_TIME low, high;
    const bool first = rbc_get_hssi_pll_ref_clock_min(type, unit, &low);
    const bool second =
        rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(k_ref_clock_max), node_of_pll_type(type), unit, &high);
    if (first && second) out->push_back({low, high});
    return first && second;
}

VX_EXPORT void rbc_convert_frequency_data_rate(const BIG_TIME* in, BIG_TIME::TIME_UNIT target, BIG_TIME* out) {
    const int32_t unit = static_cast<int32_t>(in->get_time_unit());
    if (is_frequency_unit(unit) && is_data_rate_unit(target)) {
        *out = relabel_through_text(*in * 2, MHZ, MBPS);
    } else if (is_data_rate_unit(unit) && is_frequency_unit(target)) {
        *out = relabel_through_text(*in / 2, MBPS, MHZ);
    } else if (is_frequency_unit(unit) || is_data_rate_unit(unit)) {
        *out = *in;
    } else {
        VX_INTERNAL_ERROR("Invalid frequency time unit");
    }
}

VX_EXPORT void rbc_convert_ranges_to_data_rate(const RBC_LEGAL_RANGES<BIG_TIME>* in, RBC_LEGAL_RANGES<BIG_TIME>* out) {
    for (const auto& range : *in) {
        BIG_TIME low, high;
        rbc_convert_frequency_data_rate(&range.first, MBPS, &low);
        rbc_convert_frequency_data_rate(&range.second, MBPS, &high);
        out->push_back({low, high});
    }
}

VX_EXPORT bool rbc_get_positive_value_in_mhz(bool valid, BIG_TIME value, BIG_TIME* out) {
    if (!rbc_is_positive_value(valid, value)) return false;
    rbc_convert_frequency_data_rate(&value, MHZ, out);
    return true;
}

VX_EXPORT void rbc_convert_time_unit(BIG_TIME* time, BIG_TIME::TIME_UNIT unit) {
    VX_ASSERT_TEXT(time != nullptr, "time != NULL");
    if (time->get_time_unit() == unit) return;
    const MEM_STRING text = time->to_string(unit, BIG_TIME::get_max_precision_for(unit), true);
    *time = text.c_str();
}

VX_EXPORT bool rbc_get_ppm_divider_candidates(RBC_HSSI_PLL_TYPE type, const BIG_TIME* reference_clock, int32_t divisor,
                                              RBC_LEGAL_VALUES<int32_t>* out) {
    if (divisor == 0) return false;
    if (type == 0 || type == 3) {
        const int32_t candidates[2] = {type == 0 ? 1 : 2, type == 0 ? 2 : 4};
        out->insert(out->end(), candidates, candidates + 2);
        return true;
    }
    BIG_TIME limit;
    if (!rbc_get_hssi_pll_ppm_clock_max(type, MHZ, &limit)) return false;
    const BIG_TIME q = *reference_clock / divisor;
    if (q < limit)
        out->push_back(1);
    else if (!(q > limit * 2))
        out->push_back(2);
    return true;
}

}  // extern "C"
