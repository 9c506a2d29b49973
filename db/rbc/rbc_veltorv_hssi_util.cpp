// The transceiver utilities of the Veltor V rule set: device gates, timing
// lookups by PLL type with the node substitutions of the family variants,
// the limits record of a PLL with its range switches, and conversions.
#include "rbc_veltorv_hssi_util.h"

#include <memory>

#include "clockcalc.h"
#include "clockrules.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_hssi_util.h"
#include "rbc_protocol_counter_lookup.h"
#include "rulecasts.h"
#include "startupopts.h"
#include "vx_export.h"

namespace {

// Every field of the limits record is asked for in this unit, so the plain integers that the
// timing lookups return are taken as megahertz there.
constexpr BIG_TIME::TIME_UNIT MHZ = BIG_TIME::MEGAHERTZ;
constexpr BIG_TIME::TIME_UNIT MBPS = BIG_TIME::MEGABPS;

// Both engineering sample gates below test this one trait, so they agree on what counts as a
// sample.
constexpr int32_t k_engineering_sample_trait = 13;
constexpr int32_t k_automotive_grade = 4;
constexpr int32_t k_tornalv_automotive_node = 398;

// The timing values of the limits.
constexpr int32_t k_vco_min = 493, k_vco_max = 494, k_ref_clock_min = 498, k_ref_clock_max = 499;
// The reference clock, PFD and PPM kinds are read through the micro lookups, which take no index.
// The VCO, output clock and gear kinds go through the integer lookups, whose index picks the band.
// Keep a new kind with the matching reader.
constexpr int32_t k_output_clock_min = 500, k_output_clock_max = 501, k_pfd_min = 503, k_pfd_max = 504;
constexpr int32_t k_vco_gear_limit = 762, k_ppm_clock_max = 1062;

// Both bounds are exclusive and rest on the enum order, with DEV_PART_INVALID below the real parts
// and DEV_PART_GENERIC above them. The gates ask this before they query the part manager, so
// neither marker value reaches it.
bool is_orderable(DEV_PART_ENUM part) {
    return static_cast<int32_t>(part) > static_cast<int32_t>(DEV_PART_INVALID) &&
           static_cast<int32_t>(part) < static_cast<int32_t>(DEV_PART_GENERIC);
}

// The part of the current device's basic data, or DEV_PART_INVALID without
// a device, part information or basic data (as the gates that need both ask).
DEV_PART_ENUM part_with_part_info() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    // The part information is only tested for presence, and the part itself comes from the basic
    // data. The invalid part returned here then fails is_orderable in the caller.
    if (!device || !device->get_part_info() || !device->get_basic_info()) return DEV_PART_INVALID;
    return device->get_basic_info()->get_part_enum();
}

// These variants get other node lists in the class 0 lookups and, together with the automotive
// grade, one more node in the Tornalv integer lookup. Variant 0, given for a part that is not
// orderable, is not among them.
bool is_high_speed_variant(int32_t variant) {
    return variant == 13 || variant == 14 || variant == 16 || variant == 17;
}

// Types 0 and 1 share node 219, so their looked-up limits are the same. A type outside 0 to 3 has
// no node and ends in the internal error, which makes this the type check of each lookup that goes
// through it.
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
    // Callers fill the slots from 1 upwards and leave slot 0 at 20. The slots are passed on by
    // position, so a node's place in the list is part of the question asked.
    int32_t n[DTM_NODE_COUNT] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// The node list of a family-class-0 device for the asked node; false where
// the variant has no value for the node.
bool veltorv_node_list(int32_t node, NODE_LIST* list) {
    // On success the list holds the full question: for a high-speed variant, node 220 becomes 20,
    // 383, 379, 385 and node 219 becomes 20, 219, 379. On false the list is untouched and the
    // caller must not look it up, since it would then ask for node 20 alone.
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
    // Other variants replace just node 220, by 382, and pass every other node through unchecked.
    // This path therefore cannot fail, unlike the one above.
    list->n[1] = node == 220 ? 382 : node;
    return true;
}

// Spreads the array over the library's ten positional node arguments, so it reads slots 0 to 9
// whatever the list's filled length.
int32_t micro(const DTM_TIMING_INFO* info, DTM_ENUM kind, const NODE_LIST& l) {
    return info->get_micro_node_delay(kind, l.n[0], l.n[1], l.n[2], l.n[3], l.n[4], l.n[5], l.n[6], l.n[7], l.n[8],
                                      l.n[9]);
}

int32_t integer(const DTM_TIMING_INFO* info, DTM_ENUM kind, int32_t index, const NODE_LIST& l) {
    return info->get_integer_node_delay(kind, index, l.n[0], l.n[1], l.n[2], l.n[3], l.n[4], l.n[5], l.n[6], l.n[7],
                                        l.n[8], l.n[9]);
}

// The no-delay marker is filtered out before it can be stored as a time, and then the output keeps
// its earlier value. Callers must look at the result before they use the output.
bool store(int32_t value, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    if (value == RBC_NO_NODE_DELAY) return false;
    return out->set_time(static_cast<int64_t>(value), unit);
}

// A limit that is not found leaves its field as it was and is reported by the result alone, which
// rbc_get_hssi_pll_limits gathers over all its fields.
bool micro_limit(int32_t kind, RBC_HSSI_PLL_TYPE type, BIG_TIME* out) {
    return rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(kind), node_of_pll_type(type), MHZ, out);
}

bool integer_limit(int32_t kind, RBC_HSSI_PLL_TYPE type, int32_t index, BIG_TIME* out) {
    return rbc_get_hssi_integer_node_time(static_cast<DTM_ENUM>(kind), node_of_pll_type(type), index, MHZ, out);
}

// The range switches, each read once per process.
bool extend_to_12p8g() {
    // The static local is set on the first call, so a setting changed later in the same process
    // has no effect here. The same holds for the three switches below.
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

// The two unit ranges leave out 11, which is neither a frequency nor a data rate. The conversion
// below takes an input in such a unit to its internal error.
bool is_frequency_unit(int32_t unit) { return unit >= 7 && unit <= 10; }
bool is_data_rate_unit(int32_t unit) { return unit >= 12 && unit <= 14; }

// The value written in `from` at its greatest precision, read back in `to`.
BIG_TIME relabel_through_text(const BIG_TIME& value, BIG_TIME::TIME_UNIT from, BIG_TIME::TIME_UNIT to) {
    // The number is kept and only its dimension changes: 5000 MHz is written as the number 5000
    // and read back as 5000 Mbps. The factor of two between clock and data rate must already have
    // been applied by the caller.
    const MEM_STRING text = value.to_string_without_unit(from, BIG_TIME::get_max_precision_for(from), false);
    return BIG_TIME(text.c_str(), to, true);
}

}  // namespace

extern "C" {

// ---- device gates ----------------------------------------------------------------

VX_EXPORT RBC_HSSI_FAMILY_CLASS rbc_get_hssi_family_class() {
    // The class decides how nodes are looked up: class 0 uses the variant node lists, class 1 the
    // plain node, and class 2 the plain node with the automotive addition for integer values. It
    // is also handed to the counter library, so the numbers are a contract with it.
    switch (RBC_DEVICE_UTILITY::get_family_enum()) {
        case 9:
        case 48: return 0;
        case 8: return 1;
        case 17: return 2;
        default: VX_INTERNAL_ERROR("Unsupported family type");
    }
}

// The answer has three values: 0 for a part with the sample trait, 1 for a part without it, and 2
// where the question does not apply, that is without device data, for a family other than 9 and
// 48, or for a part that is not orderable.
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

// Status 2 makes both this and the sample gate below false, so a false answer here does not mean
// the device is an engineering sample.
VX_EXPORT bool rbc_is_production_device() { return rbc_get_engineering_sample_status() == 1; }

VX_EXPORT bool rbc_is_engineering_sample_device() { return rbc_get_engineering_sample_status() == 0; }

// The family is not tested here; the device number must lie in 406 to 415, both ends included. The
// range is tested first, so the trait is asked only for devices inside it.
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
    // Grade 0 stands for no grade. It differs from the automotive grade, so the Tornalv lookup
    // then adds no extra node.
    if (!is_orderable(part)) return static_cast<DEV_TEMPERATURE_ENUM>(0);
    return DEV_PART_MANAGER().get_temperature_grade_of(part);
}

VX_EXPORT DEV_FAMILY_VARIANT_ENUM rbc_get_current_family_variant() {
    const DEV_PART_ENUM part = rbc_get_current_part();
    // A part that is not orderable has no variant (the catalogue would refuse it).
    if (!is_orderable(part)) return static_cast<DEV_FAMILY_VARIANT_ENUM>(0);
    return DEV_PART_MANAGER().get_family_variant_of(part);
}

VX_EXPORT bool rbc_is_supported_flow_type(int32_t flow) { return rbc_flow_is_supported(flow); }

// Zero is not positive, and an invalid value is refused before it is compared, so callers may pass
// whatever the value holds when the flag is false.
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
    // Both conditions must hold for node 398 to follow the asked node, giving 20, node, 398. With
    // either one missing the list stays 20, node.
    if (static_cast<int32_t>(rbc_get_current_temperature_grade()) == k_automotive_grade &&
        is_high_speed_variant(static_cast<int32_t>(rbc_get_current_family_variant())))
        list.n[2] = k_tornalv_automotive_node;
    return integer(info, kind, index, list);
}

// An index of -1 means that the value has no index and selects the micro lookup. No timing
// information and a node without a list both give the no-delay marker, which store later turns
// into a false result.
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
    // Only class 0 rewrites the node for the variant. Classes 1 and 2 both ask with the plain
    // node, so the automotive addition of class 2 applies to integer values and not to these.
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
    // Each class brings its own node list, but all paths end in the same marker for a missing
    // value, so one store call serves them. For class 0 an index of -1 still reaches the micro
    // lookup through rbc_get_veltorv_node_delay.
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

// Gives the looked-up value for the band as it stands. The range switches are applied in
// rbc_get_hssi_pll_limits alone, so with a switch on the two can differ for the same type.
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
    // The sums with &= do not stop at the first failure: each lookup still runs and fills its
    // field if it can. A false result means that at least one field was not found, not that the
    // record is empty.
    bool ok = rbc_get_hssi_pll_ref_clock_min(type, MHZ, &limits->ref_clock_min);
    ok &= micro_limit(k_ref_clock_max, type, &limits->ref_clock_max);
    ok &= micro_limit(k_pfd_min, type, &limits->pfd_min);
    ok &= micro_limit(k_pfd_max, type, &limits->pfd_max);
    ok &= integer_limit(k_output_clock_min, type, 0, &limits->output_clock_min);
    // For type 2 the record holds two VCO bands: index 0 fills the plain fields and index 1 the
    // band 1 fields, and the greatest output clock is taken from index 1 too. The PPM field is not
    // set on this path.
    if (type == 2) {
        ok &= integer_limit(k_output_clock_max, type, 1, &limits->output_clock_max);
        ok &= integer_limit(k_vco_min, type, 1, &limits->vco_band1_min);
        ok &= integer_limit(k_vco_max, type, 1, &limits->vco_band1_max);
        ok &= integer_limit(k_vco_min, type, 0, &limits->vco_min);
        ok &= integer_limit(k_vco_max, type, 0, &limits->vco_max);
        if (screened || dash_one) limits->vco_band1_max = BIG_TIME("14100 Mhz", true);
        // This comes after the 14100 MHz case on purpose: with both switches on, the wider 15100
        // MHz wins. The switches replace a value but do not repair the result, so a failed lookup
        // still makes the function return false.
        if (extended) limits->vco_band1_max = BIG_TIME("15100 Mhz", true);
        return ok;
    }
    ok &= micro_limit(k_ppm_clock_max, type, &limits->ppm_clock_max);
    ok &= integer_limit(k_output_clock_max, type, 0, &limits->output_clock_max);
    ok &= integer_limit(k_vco_min, type, 0, &limits->vco_min);
    ok &= integer_limit(k_vco_max, type, 0, &limits->vco_max);
    // The types other than 2 have one VCO band, and the second is written as zero so that the
    // counter library gets defined numbers for it.
    limits->vco_band1_min = BIG_TIME("0 Mhz", true);
    limits->vco_band1_max = BIG_TIME("0 Mhz", true);
    if (type == 0 || type == 1) {
        if (to_12p8g) limits->vco_max = limits->output_clock_max = BIG_TIME("6400 Mhz", true);
        // The later line wins again, so with both switches on the limit is 7050 MHz and not 6400
        // MHz. These are clock values: at two bits a cycle they stand for 14100 and 12800 Mbps.
        // Type 3 is left at its looked-up limits.
        if (screened) limits->vco_max = limits->output_clock_max = BIG_TIME("7050 Mhz", true);
    }
    return ok;
}

// The result is the lower of two minimums: with a reference minimum of 50 MHz and a PFD minimum of
// 25 MHz it is 25 MHz. If only the second lookup fails, the output already holds the first value,
// but the result is false.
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
    // The range is appended only when both ends are known, so a failure adds no half-open range.
    // Earlier entries of the output are kept.
    const bool ok = rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(k_pfd_min), node, unit, &low) &&
                    rbc_get_hssi_micro_node_time(static_cast<DTM_ENUM>(k_pfd_max), node, unit, &high);
    if (ok) out->push_back({low, high});
    return ok;
}

VX_EXPORT bool rbc_add_hssi_pll_ref_clock_range(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit,
                                                RBC_LEGAL_RANGES<BIG_TIME>* out) {
    // Type 3 has a fixed range that needs no timing information, so this path succeeds without a
    // device and ignores the asked unit. The limits record does not use it and keeps looked-up
    // values for the same type.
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

// One clock cycle carries two bits, so 5156.25 MHz becomes 10312.5 Mbps and back. A value already
// in the target's dimension is copied with its own unit, so a frequency in another unit is not
// rescaled to the target. An input that is neither kind ends in the internal error.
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

// Appends without clearing, which lets the output clock search place the data rates after the
// frequencies in one list. Input and output must be different lists, since appending to the list
// being walked would invalidate the loop.
VX_EXPORT void rbc_convert_ranges_to_data_rate(const RBC_LEGAL_RANGES<BIG_TIME>* in, RBC_LEGAL_RANGES<BIG_TIME>* out) {
    for (const auto& range : *in) {
        // An end without value (the range of an unknown clock) stays without value.
        BIG_TIME low, high;
        if (range.first.is_set()) rbc_convert_frequency_data_rate(&range.first, MBPS, &low);
        if (range.second.is_set()) rbc_convert_frequency_data_rate(&range.second, MBPS, &high);
        out->push_back({low, high});
    }
}

// On a refused value the output is not written. Otherwise a data rate comes out as its clock, so
// 5000 Mbps gives 2500 MHz.
VX_EXPORT bool rbc_get_positive_value_in_mhz(bool valid, BIG_TIME value, BIG_TIME* out) {
    if (!rbc_is_positive_value(valid, value)) return false;
    rbc_convert_frequency_data_rate(&value, MHZ, out);
    return true;
}

// The value is written as text in the new unit at that unit's greatest precision and assigned
// back. The early return spares a value already in the unit this round trip.
VX_EXPORT void rbc_convert_time_unit(BIG_TIME* time, BIG_TIME::TIME_UNIT unit) {
    VX_ASSERT_TEXT(time != nullptr, "time != NULL");
    if (time->get_time_unit() == unit) return;
    const MEM_STRING text = time->to_string(unit, BIG_TIME::get_max_precision_for(unit), true);
    *time = text.c_str();
}

VX_EXPORT bool rbc_get_ppm_divider_candidates(RBC_HSSI_PLL_TYPE type, const BIG_TIME* reference_clock, int32_t divisor,
                                              RBC_LEGAL_VALUES<int32_t>* out) {
    // Tested before the type, so a zero divisor fails even for types 0 and 3, which do not divide
    // by it.
    if (divisor == 0) return false;
    // These types have fixed choices, 1 and 2 for type 0 and 2 and 4 for type 3, and need neither
    // the clock nor the limit.
    if (type == 0 || type == 3) {
        const int32_t candidates[2] = {type == 0 ? 1 : 2, type == 0 ? 2 : 4};
        out->insert(out->end(), candidates, candidates + 2);
        return true;
    }
    BIG_TIME limit;
    if (!rbc_get_hssi_pll_ppm_clock_max(type, MHZ, &limit)) return false;
    // The divided clock picks the smallest divider that keeps it within the limit. With a limit of
    // 125 MHz, 100 MHz gives 1, while 125 and 250 MHz give 2. Above 250 MHz nothing is appended
    // and the result is still true, so callers must also look at the list.
    const BIG_TIME q = *reference_clock / divisor;
    if (q < limit)
        out->push_back(1);
    else if (!(q > limit * 2))
        out->push_back(2);
    return true;
}

}  // extern "C"

// ---- PLL candidate lists, searches and checks -----------------------------------------

namespace {

using INT_VALUES = RBC_LEGAL_VALUES<int32_t>;

// These are the same type codes that the limits and range functions above test as bare numbers.
// They are passed unchanged to the counter library, so they must not be renumbered.
constexpr int32_t k_cmu = 0, k_cdr = 1, k_atx = 2, k_att = 3;

// Unlike append, this drops what the list held. The candidate getters start with it or with a
// clear, so a reused list does not keep old counters.
void assign(INT_VALUES* out, std::initializer_list<int32_t> values) {
    out->clear();
    out->insert(out->end(), values.begin(), values.end());
}

void append(INT_VALUES* out, std::initializer_list<int32_t> values) { out->insert(out->end(), values.begin(), values.end()); }

// The thresholds K1, K2, K3 of the PFD L candidates by family.
struct PFD_L_THRESHOLDS {
    BIG_TIME k1, k2, k3;
};

// The three values must stay in falling order, because the PFD L getter tests K3, then K2, then
// K1, and each test relies on the ones before it having failed.
PFD_L_THRESHOLDS pfd_l_thresholds() {
    switch (RBC_DEVICE_UTILITY::get_family_enum()) {
        case 9:
        case 48: return {BIG_TIME("3250 MHz", true), BIG_TIME("1625 MHz", true), BIG_TIME("750 MHz", true)};
        case 8:
        case 17: return {BIG_TIME("2000 MHz", true), BIG_TIME("1000 MHz", true), BIG_TIME("500 MHz", true)};
        default: VX_INTERNAL_ERROR("Unsupported family type");
    }
}

// A counter list as the library takes it; the array is released on every path.
struct INT_ARRAY {
    // An empty list becomes a null pointer with count 0. That is a normal case for the PD L list,
    // which has entries for CDR and ATT alone.
    explicit INT_ARRAY(const INT_VALUES& v) : values(rbc_vector_to_int_array(&v)), count(static_cast<int32_t>(v.size())) {}
    std::unique_ptr<int32_t[]> values;
    int32_t count;
};

// The fields of a limits record as 64-bit counts: all eleven, or the six from
// output_clock_min to vco_band1_max.
struct LIMIT_COUNTS {
    explicit LIMIT_COUNTS(const RBC_HSSI_PLL_LIMITS& l) {
        // The order of this table is the library's argument layout and not that of the record. For
        // type 2 the PPM entry comes from a field that the limits function does not set.
        const BIG_TIME* f[11] = {&l.ref_clock_min, &l.ref_clock_max, &l.ppm_clock_max, &l.output_clock_min,
                                 &l.output_clock_max, &l.vco_min, &l.vco_max, &l.vco_band1_min, &l.vco_band1_max,
                                 &l.pfd_min, &l.pfd_max};
        for (int i = 0; i < 11; ++i) all[i] = f[i]->get_time_value();
        // Entries 3 to 8 run from the least output clock to the band 1 maximum. Adding a field
        // ahead of them in the table would shift this window, and the 3 would have to move with
        // it.
        for (int i = 0; i < 6; ++i) six[i] = all[3 + i];
    }
    int64_t all[11];
    int64_t six[6];
};

// The common start of a search: the family class, the part, the limits.
struct SEARCH {
    // The limits are read even for the generic part, but then ok stays false. Searches clear their
    // output first and test ok before they use the limits.
    SEARCH(RBC_HSSI_PLL_TYPE type) : family_class(rbc_get_hssi_family_class()) {
        ok = rbc_get_current_part() != DEV_PART_GENERIC;
        ok &= rbc_get_hssi_pll_limits(&limits, type);
    }
    RBC_HSSI_FAMILY_CLASS family_class;
    bool ok;
    RBC_HSSI_PLL_LIMITS limits;
};

// Appends at most `capacity` of the library's results, whatever count it wrote back.
void append_results(const int32_t* results, int32_t written, int32_t capacity, INT_VALUES* out) {
    // The count comes back from the library, so it is held to the size of the array that was given
    // to it: with room for 4, a count of 6 copies 4 and a count of -1 copies none.
    const int32_t n = written < 0 ? 0 : written < capacity ? written : capacity;
    out->insert(out->end(), results, results + n);
}

BIG_TIME zero_mhz() { return BIG_TIME("0 MHz", true); }

// Builds just the lists whose pointers are not null, so a search passes null for a counter that is
// already chosen. Each getter clears its list before filling it.
void candidate_lists(const BIG_TIME* reference_clock, const BIG_TIME* output_clock, RBC_HSSI_PLL_TYPE type,
                     bool restrict_flag, bool fixed_n, INT_VALUES* n, INT_VALUES* m, INT_VALUES* pfd_l,
                     INT_VALUES* pd_l) {
    // The upper value is zero, so the test against 5000 Mbps in the N getter is met, and its order
    // of candidates then depends on the type and the reference clock alone.
    const BIG_TIME upper = zero_mhz();
    if (n) rbc_get_n_counter_candidates(reference_clock, &upper, type, n, fixed_n);
    if (m) rbc_get_m_counter_candidates(type, m, output_clock);
    // The flag is turned round here: a restricted search is a narrow one and gets a single PFD L
    // candidate instead of the full list.
    if (pfd_l) rbc_get_pfd_l_counter_candidates(output_clock, type, !restrict_flag, pfd_l, true);
    if (pd_l) rbc_get_pd_l_counter_candidates(type, pd_l, true);
}

// The step lies at one hundred million: values from there on may differ by up to 99 and still
// count as the same, smaller ones by up to 9.
int64_t frequency_tolerance(int64_t value) { return value > 99999999 ? 100 : 10; }

}  // namespace

// Apart from the fixed case the set is the same and only the order changes, putting 2 ahead of 1
// for CDR and ATT with a reference above 400 Mbps. The order matters because the library is given
// the candidates in it.
VX_EXPORT void rbc_get_n_counter_candidates(const BIG_TIME* reference_clock, const BIG_TIME* upper,
                                            RBC_HSSI_PLL_TYPE type, INT_VALUES* out, bool fixed) {
    if (fixed)
        assign(out, {1});
    else if ((type == k_cdr || type == k_att) && *upper < BIG_TIME("5000 Mbps", true) &&
             *reference_clock > BIG_TIME("400 Mbps", true))
        assign(out, {2, 1, 4, 8});
    else
        assign(out, {1, 2, 4, 8});
}

// The first four values have their own order for each group of types, and the family then decides
// whether the seven larger ones follow. Since assign clears the list, the append must come after
// it.
VX_EXPORT void rbc_get_m_counter_candidates(RBC_HSSI_PLL_TYPE type, INT_VALUES* out, const BIG_TIME* output_clock) {
    if (type == k_cmu || type == k_cdr)
        assign(out, {10, 8, 4, 5});
    else if (type == k_atx || type == k_att)
        assign(out, {4, 5, 8, 10});
    else
        VX_INTERNAL_ERROR("Unsupported pll type");
    switch (RBC_DEVICE_UTILITY::get_family_enum()) {
        case 8:
        case 9:
        case 48: append(out, {12, 16, 20, 25, 32, 40, 50}); break;
        case 17:
            // Family 17 drops the multipliers from 12 upwards for output clocks above 2500 MHz; at
            // exactly 2500 MHz they are still offered. This is the one place where the output
            // clock is read, so it must not be null for this family.
            if (!(*output_clock > BIG_TIME("2500 MHz", true))) append(out, {12, 16, 20, 25, 32, 40, 50});
            break;
        default: VX_INTERNAL_ERROR("Unsupported family type");
    }
}

// The order of the result is the order of preference, chosen by the output clock. For family 9 a
// clock of 500 MHz gives 8, 4, 2, 1, a clock of 1000 MHz gives 4, 2, 1, 8, and 3250 MHz or more
// gives 1, 2, 4, 8. The tests on type and flags come first, so the thresholds apply only to wide,
// ordered requests for CMU and CDR.
VX_EXPORT void rbc_get_pfd_l_counter_candidates(const BIG_TIME* output_clock, RBC_HSSI_PLL_TYPE type, bool wide,
                                                INT_VALUES* out, bool ordered) {
    const PFD_L_THRESHOLDS k = pfd_l_thresholds();
    const bool excludes_one = rbc_excludes_pfd_l_counter_one(type);
    const BIG_TIME& f = *output_clock;
    out->clear();
    // Adds 1 at the place in the order where it is called, unless the family rules it out for this
    // type. For CDR of family 8 at 600 MHz the list is then 4, 2, 8.
    auto plus_one = [&] {
        if (!excludes_one) out->push_back(1);
    };
    if (type == k_att) {
        append(out, {2});
    } else if (!wide) {
        // A narrow request has one candidate: 2 for ATX and 1 for the others. The exclusion of 1
        // is not applied here.
        append(out, {type == k_atx ? 2 : 1});
    } else if (excludes_one && f > BIG_TIME("2000 MHz", true) && !(f > BIG_TIME("5156.24 MHz", true))) {
        // With 1 ruled out, clocks above 2000 and up to 5156.24 MHz take this order whether or not
        // an ordered list was asked for.
        append(out, {2, 4, 8});
    } else if (!ordered) {
        append(out, {8, 4, 2});
        if (type != k_atx) plus_one();
    } else if (type == k_atx) {
        append(out, {2, 4, 8});
    } else if (f < k.k3) {
        append(out, {8, 4, 2});
        plus_one();
    } else if (f < k.k2) {
        append(out, {4, 2});
        plus_one();
        append(out, {8});
    } else if (f < k.k1) {
        append(out, {2, 4, 8});
        plus_one();
    } else {
        plus_one();
        append(out, {2, 4, 8});
    }
}

// CMU and ATX get an empty list, and that is not an error. The searches therefore insist on PD L
// candidates for CDR alone.
VX_EXPORT void rbc_get_pd_l_counter_candidates(RBC_HSSI_PLL_TYPE type, INT_VALUES* out, bool ascending) {
    out->clear();
    if (type == k_cdr)
        ascending ? append(out, {1, 2, 4, 8}) : append(out, {8, 4, 2, 1});
    else if (type == k_att)
        append(out, {1});
}

VX_EXPORT bool rbc_excludes_pfd_l_counter_one(RBC_HSSI_PLL_TYPE type) {
    switch (RBC_DEVICE_UTILITY::get_family_enum()) {
        case 8:
        case 17: return type == k_cdr;
        case 9:
        case 48: return false;
        default: VX_INTERNAL_ERROR("Unsupported family type");
    }
}

// The caller owns the array and must release it with delete[]; INT_ARRAY does so through its
// unique_ptr. An empty vector gives null, so the count has to travel separately.
VX_EXPORT int32_t* rbc_vector_to_int_array(const INT_VALUES* vec) {
    VX_ASSERT_TEXT(vec != nullptr, "vec != NULL");
    if (vec->empty()) return nullptr;
    int32_t* a = new int32_t[vec->size()];
    std::copy(vec->begin(), vec->end(), a);
    return a;
}

// The result tells whether the search could be made, not whether it found anything: true with an
// empty list means that no N fits. False means the generic part or incomplete limits.
VX_EXPORT bool rbc_get_supported_n_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                            RBC_HSSI_PLL_TYPE type, bool restrict_flag, INT_VALUES* out, bool fixed_m,
                                            int32_t fixed_m_value) {
    SEARCH s(type);
    out->clear();
    if (!s.ok) return false;
    INT_VALUES n, m, pfd_l, pd_l;
    // A fixed_m_value other than zero limits the N candidates to 1, whatever the fixed_m flag
    // says. The flag and the value are also passed on to the library.
    candidate_lists(reference_clock, output_clock, type, restrict_flag, fixed_m_value != 0, &n, &m, &pfd_l, &pd_l);
    if (n.empty() || m.empty() || pfd_l.empty() || (type == k_cdr && pd_l.empty())) return true;
    const INT_ARRAY an(n), am(m), apfd(pfd_l), apd(pd_l);
    const LIMIT_COUNTS l(s.limits);
    // The array has one place for each N candidate. The count enters the call as that capacity and
    // returns as the number written, which append_results then holds to the capacity.
    std::unique_ptr<int32_t[]> result(new int32_t[n.size()]);
    int32_t count = an.count;
    rbc_hssi_pll_get_supported_n(reference_clock->get_time_value(), output_clock->get_time_value(), type, &l.all,
                                 an.values.get(), an.count, am.values.get(), am.count, apfd.values.get(), apfd.count,
                                 apd.values.get(), apd.count, result.get(), &count, fixed_m, fixed_m_value,
                                 s.family_class, restrict_flag);
    append_results(result.get(), count, an.count, out);
    return true;
}

// The second step of the chain: N is already chosen and is passed as a number, so no N list is
// built. The result array is sized by the PFD L candidates, and the library takes the six limits
// here instead of eleven.
VX_EXPORT bool rbc_get_supported_pfd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                RBC_HSSI_PLL_TYPE type, int32_t n, bool restrict_flag,
                                                INT_VALUES* out) {
    SEARCH s(type);
    out->clear();
    if (!s.ok) return false;
    INT_VALUES m, pfd_l, pd_l;
    candidate_lists(reference_clock, output_clock, type, restrict_flag, false, nullptr, &m, &pfd_l, &pd_l);
    if (m.empty() || pfd_l.empty() || (type == k_cdr && pd_l.empty())) return true;
    const INT_ARRAY am(m), apfd(pfd_l), apd(pd_l);
    const LIMIT_COUNTS l(s.limits);
    std::unique_ptr<int32_t[]> result(new int32_t[pfd_l.size()]);
    int32_t count = apfd.count;
    rbc_hssi_pll_get_supported_pfd_vco_post_scale(reference_clock->get_time_value(), output_clock->get_time_value(),
                                                  type, &l.six, am.values.get(), am.count, apfd.values.get(),
                                                  apfd.count, apd.values.get(), apd.count, n, result.get(), &count,
                                                  s.family_class, restrict_flag);
    append_results(result.get(), count, apfd.count, out);
    return true;
}

// The third step: N and PFD L are given, and the remaining freedom lies in M and, for CDR, in PD
// L. Only those two lists are built, and the answers are drawn from the M candidates.
VX_EXPORT bool rbc_get_supported_m_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                            RBC_HSSI_PLL_TYPE type, int32_t n, int32_t pfd_l, bool restrict_flag,
                                            int32_t auxiliary, INT_VALUES* out, bool fixed_m, int32_t fixed_m_value) {
    SEARCH s(type);
    out->clear();
    if (!s.ok) return false;
    INT_VALUES m, pd_l;
    candidate_lists(reference_clock, output_clock, type, restrict_flag, false, nullptr, &m, nullptr, &pd_l);
    if (m.empty() || (type == k_cdr && pd_l.empty())) return true;
    const INT_ARRAY am(m), apd(pd_l);
    const LIMIT_COUNTS l(s.limits);
    std::unique_ptr<int32_t[]> result(new int32_t[m.size()]);
    int32_t count = am.count;
    rbc_hssi_pll_get_supported_m(reference_clock->get_time_value(), output_clock->get_time_value(), type, &l.six,
                                 am.values.get(), am.count, apd.values.get(), apd.count, n, pfd_l, auxiliary,
                                 result.get(), &count, fixed_m, fixed_m_value, s.family_class, restrict_flag);
    append_results(result.get(), count, am.count, out);
    return true;
}

// The last step, with N, M and PFD L given. CMU and ATX have no PD L candidates and return true
// with an empty list before the library is asked.
VX_EXPORT bool rbc_get_supported_pd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                               RBC_HSSI_PLL_TYPE type, int32_t n, int32_t m, int32_t pfd_l,
                                               bool restrict_flag, int32_t auxiliary, INT_VALUES* out) {
    SEARCH s(type);
    out->clear();
    if (!s.ok) return false;
    INT_VALUES pd_l;
    candidate_lists(reference_clock, output_clock, type, restrict_flag, false, nullptr, nullptr, nullptr, &pd_l);
    if (pd_l.empty()) return true;
    const INT_ARRAY apd(pd_l);
    const LIMIT_COUNTS l(s.limits);
    std::unique_ptr<int32_t[]> result(new int32_t[pd_l.size()]);
    int32_t count = apd.count;
    rbc_hssi_pll_get_supported_pd_vco_post_scale(reference_clock->get_time_value(), output_clock->get_time_value(),
                                                 type, &l.six, apd.values.get(), apd.count, n, m, pfd_l, auxiliary,
                                                 result.get(), &count, s.family_class, restrict_flag);
    append_results(result.get(), count, apd.count, out);
    return true;
}

// The tolerance is taken from the new value and not from the earlier ones. 100000050 next to
// 100000000 is the same frequency, since 50 is below 100, while 50000050 next to 50000000 is
// distinct, since 50 is not below 10. With no earlier values the answer is true.
VX_EXPORT bool rbc_is_distinct_frequency_value(int64_t value, const int64_t* earlier, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const int64_t d = value > earlier[i] ? value - earlier[i] : earlier[i] - value;
        if (d < frequency_tolerance(value)) return false;
    }
    return true;
}

namespace {

// The 64-bit frequency results, at most `capacity` of them, in Hz; the
// lists' product sizes the result array.
std::vector<int64_t> frequency_results(const std::unique_ptr<int64_t[]>& result, int32_t written, int32_t capacity) {
    const int32_t n = written < 0 ? 0 : written < capacity ? written : capacity;
    return std::vector<int64_t>(result.get(), result.get() + n);
}

// The library's counts are in hertz, and this turns them into MHz values for the ranges that the
// searches return.
BIG_TIME frequency_in_mhz(int64_t hz) {
    BIG_TIME f(hz, BIG_TIME::HERTZ);
    rbc_convert_time_unit(&f, MHZ);
    return f;
}

// Gives the most results that the candidate lists can produce, which sizes the result array. Four
// N, eleven M and four PFD L values make 176, and four PD L values for CDR make 704. PD L is left
// out for other types, since an empty list would bring the product to zero.
int32_t combinations(const INT_VALUES& n, const INT_VALUES& m, const INT_VALUES& pfd_l, const INT_VALUES& pd_l,
                     RBC_HSSI_PLL_TYPE type) {
    int64_t c = static_cast<int64_t>(n.size()) * static_cast<int64_t>(m.size()) * static_cast<int64_t>(pfd_l.size());
    if (type == k_cdr) c *= static_cast<int64_t>(pd_l.size());
    return static_cast<int32_t>(c);
}

}  // namespace

VX_EXPORT bool rbc_get_supported_reference_clock_frequencies(bool output_clock_valid, BIG_TIME output_clock,
                                                             RBC_HSSI_PLL_TYPE type, bool restrict_flag,
                                                             RBC_LEGAL_RANGES<BIG_TIME>* out, bool fixed_m,
                                                             int32_t fixed_m_value) {
    SEARCH s(type);
    out->clear();
    bool ok = s.ok;
    if (ok && output_clock_valid) {
        // The reference clock is what is being searched for, so an unset value stands in for it.
        // It reaches just the N getter, where it plays a part in the order of the candidates.
        const BIG_TIME no_reference;
        INT_VALUES n, m, pfd_l, pd_l;
        candidate_lists(&no_reference, &output_clock, type, restrict_flag, fixed_m_value != 0, &n, &m, &pfd_l, &pd_l);
        // A fixed M replaces the whole candidate list. This has to happen before the arrays are
        // built and the capacity is computed, as both are taken from the list.
        if (fixed_m) assign(&m, {fixed_m_value});
        if (!n.empty() && !m.empty() && !pfd_l.empty() && !(type == k_cdr && pd_l.empty())) {
            const INT_ARRAY an(n), am(m), apfd(pfd_l), apd(pd_l);
            const LIMIT_COUNTS l(s.limits);
            const int32_t capacity = combinations(n, m, pfd_l, pd_l, type);
            std::unique_ptr<int64_t[]> result(new int64_t[static_cast<std::size_t>(capacity)]);
            int32_t count = capacity;
            rbc_hssi_pll_get_supported_reference_clock_frequency(
                output_clock.get_time_value(), type, &l.all, an.values.get(), an.count, am.values.get(), am.count,
                apfd.values.get(), apfd.count, apd.values.get(), apd.count, result.get(), &count, s.family_class,
                restrict_flag);
            const std::vector<int64_t> found = frequency_results(result, count, capacity);
            // Each value is compared with all earlier results, including those that were
            // themselves dropped. From 100000000, 100000060 and 100000120 only the first is kept,
            // because the third lies within 100 of the second.
            for (std::size_t i = 0; i < found.size(); ++i)
                if (rbc_is_distinct_frequency_value(found[i], found.data(), static_cast<int32_t>(i)))
                    rbc_add_point_range_if_uncovered(frequency_in_mhz(found[i]), out);
        }
    } else {
        // Reached without a valid output clock, and also when the start of the search failed. In
        // the second case the type's whole range may still be in the output while the result stays
        // false, so callers must test the result and not the list.
        RBC_LEGAL_RANGES<BIG_TIME> ranges;
        ok &= rbc_add_hssi_pll_ref_clock_range(type, MHZ, &ranges);
        for (const auto& r : ranges) {
            bool held = false;
            for (const auto& o : *out) held = held || (o.first == r.first && o.second == r.second);
            if (!held) out->push_back(r);
        }
    }
    return ok;
}

VX_EXPORT bool rbc_get_supported_output_clock_frequencies(bool reference_clock_valid, BIG_TIME reference_clock,
                                                          RBC_HSSI_PLL_TYPE type, bool restrict_flag,
                                                          RBC_LEGAL_RANGES<BIG_TIME>* out, bool frequency,
                                                          bool data_rate) {
    SEARCH s(type);
    out->clear();
    // Unlike the reference clock search, a failed start leaves the output empty here.
    if (!s.ok) return false;
    RBC_LEGAL_RANGES<BIG_TIME> working;
    if (reference_clock_valid) {
        const BIG_TIME no_output;
        INT_VALUES n, m, pfd_l, pd_l;
        candidate_lists(&reference_clock, &no_output, type, restrict_flag, false, &n, &m, &pfd_l, &pd_l);
        if (!n.empty() && !m.empty() && !pfd_l.empty() && !(type == k_cdr && pd_l.empty())) {
            const INT_ARRAY an(n), am(m), apfd(pfd_l), apd(pd_l);
            const LIMIT_COUNTS l(s.limits);
            // The capacity must be computed from the same four lists that go to the library, or
            // the result array would not match what the library can write.
            const int32_t capacity = combinations(n, m, pfd_l, pd_l, type);
            std::unique_ptr<int64_t[]> result(new int64_t[static_cast<std::size_t>(capacity)]);
            int32_t count = capacity;
            rbc_hssi_pll_get_supported_output_clock_frequency(
                reference_clock.get_time_value(), type, &l.all, an.values.get(), an.count, am.values.get(), am.count,
                apfd.values.get(), apfd.count, apd.values.get(), apd.count, result.get(), &count, s.family_class,
                restrict_flag);
            // A frequency whose data rate would not count is none the rules can show.
            for (int64_t hz : frequency_results(result, count, capacity))
                if (hz <= INT64_MAX / 2 && hz >= INT64_MIN / 2)
                    rbc_add_point_range_if_uncovered(frequency_in_mhz(hz), &working);
        }
    } else {
        // With the reference unknown, one range without ends stands for an open answer. The data
        // rate conversion keeps such ends unset.
        working.push_back({BIG_TIME(), BIG_TIME()});
    }
    if (!working.empty()) {
        // One flag alone selects its own kind, while both flags or neither give both kinds, the
        // frequencies first. A found 2500 MHz then appears as 2500 MHz and again as 5000 Mbps.
        if (!(data_rate && !frequency)) out->insert(out->end(), working.begin(), working.end());
        if (!(frequency && !data_rate)) rbc_convert_ranges_to_data_rate(&working, out);
    }
    return true;
}

VX_EXPORT bool rbc_check_vco_post_scale_legal(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                              RBC_HSSI_PLL_TYPE type, int32_t n, int32_t m, int32_t pfd_l,
                                              int32_t pd_l, bool restrict_flag, bool auxiliary, bool* ok) {
    // Two answers leave this function: the result says whether the counters are legal, and ok is
    // only ever lowered, when the limits cannot be read. The caller must set ok before the first
    // call and can gather several checks in it.
    const RBC_HSSI_FAMILY_CLASS family_class = rbc_get_hssi_family_class();
    RBC_HSSI_PLL_LIMITS l;
    const bool found = rbc_get_hssi_pll_limits(&l, type);
    *ok &= found;
    if (!found) return false;
    const BIG_TIME zero("0", true);
    // A zero VCO bound makes the counters illegal at once, without asking the library and without
    // lowering ok.
    if (l.vco_min == zero || l.vco_max == zero) return false;
    return rbc_hssi_pll_check_vco_post_scale_is_legal(
               reference_clock->get_time_value(), output_clock->get_time_value(), l.vco_min.get_time_value(),
               l.vco_max.get_time_value(), l.vco_band1_min.get_time_value(), l.vco_band1_max.get_time_value(),
               l.output_clock_min.get_time_value(), l.output_clock_max.get_time_value(), type, n, m, pfd_l, pd_l,
               auxiliary, family_class, restrict_flag) == 1;
}

VX_EXPORT bool rbc_check_n_counter_legal(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                         RBC_HSSI_PLL_TYPE type, int32_t n, bool* ok) {
    // As ok is gathered and then tested, an ok that is already false on entry makes the result
    // false even when these lookups succeed. The PPM limit is looked up for CDR alone and goes to
    // the library as zero for the other types.
    RBC_LEGAL_RANGES<BIG_TIME> references, pfds;
    *ok &= rbc_add_hssi_pll_ref_clock_range(type, MHZ, &references);
    *ok &= rbc_add_hssi_pll_pfd_range(type, MHZ, &pfds);
    BIG_TIME ppm("0 Mhz", true);
    if (type == k_cdr) *ok &= rbc_get_hssi_pll_ppm_clock_max(type, MHZ, &ppm);
    if (!*ok || references.empty() || pfds.empty()) return false;
    // The N value must be legal for every pairing of a reference range with a PFD range. Neither
    // list can be empty here, so true means that at least one check was made.
    bool legal = true;
    for (const auto& r : references)
        for (const auto& p : pfds)
            legal &= rbc_hssi_pll_check_n_is_legal(reference_clock->get_time_value(), output_clock->get_time_value(),
                                                   r.first.get_time_value(), r.second.get_time_value(),
                                                   p.first.get_time_value(), p.second.get_time_value(),
                                                   ppm.get_time_value(), type, n) == 1;
    return legal;
}

// ---- protocol lookups -------------------------------------------------------------

namespace rbc_veltorv {

// A code: true when the family's table holds a row of the protocol code.
bool rbc_has_protocol_based_pll_rows(int32_t protocol) {
    // Without a family there is no table to ask, so the answer is false and not an error. Only the
    // protocol field is set in the query, which leaves clocks and counters out of the match.
    const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
    if (family == RBC_NO_FAMILY) return false;
    RBC_PROTOCOL_BASED_PLL_QUERY query;
    query.set_query_field(0, protocol);
    RBC_PROTOCOL_BASED_PLL_ROWS rows;
    query.find_matching_params(family, &rows);
    return !rows.empty();
}

// Which lookup: the fields it sets and the field it answers.
enum LOOKUP { LOOKUP_N, LOOKUP_PFD_L, LOOKUP_M, LOOKUP_PD_L };

// All four protocol getters meet here. A protocol without rows is no failure: the result is true
// and the list stays empty, so the caller has to tell that from a false result.
bool protocol_lookup(LOOKUP kind, const BIG_TIME* reference_clock, const BIG_TIME* output_clock, int32_t type,
                     int32_t protocol, int32_t n, int32_t m, int32_t pfd_l, bool auxiliary, INT_VALUES* out) {
    bool ok = rbc_get_current_part() != DEV_PART_GENERIC;
    out->clear();
    // ATT takes its PFD L values from here and not from the table. They are given even for the
    // generic part, though the result is then false.
    if (kind == LOOKUP_PFD_L && type == k_att) {
        append(out, {2, 1});
        return ok;
    }
    if (!ok || !rbc_has_protocol_based_pll_rows(protocol)) return ok;
    // The lookup kind is cast to the shared enum, so the two enums must keep the same order. The
    // two legality checks are passed in as callbacks, which lets the shared code test rows by this
    // family's limits.
    return rbc_protocol_counter_rows(static_cast<RBC_PROTOCOL_LOOKUP>(kind), reference_clock, output_clock, type,
                                     protocol, n, m, pfd_l, auxiliary, rbc_check_n_counter_legal,
                                     rbc_check_vco_post_scale_legal, ok, out);
}

}  // namespace rbc_veltorv

// The zeros stand for counters that are not chosen yet. The getters are meant for the order N, PFD
// L, M, PD L, and each takes the counters of the steps before it.
VX_EXPORT bool rbc_get_protocol_n_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                           int32_t type, int32_t protocol, INT_VALUES* out) {
    return rbc_veltorv::protocol_lookup(rbc_veltorv::LOOKUP_N, reference_clock, output_clock, type, protocol, 0, 0, 0,
                                        false, out);
}

VX_EXPORT bool rbc_get_protocol_pfd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                               int32_t type, int32_t protocol, int32_t n, INT_VALUES* out) {
    return rbc_veltorv::protocol_lookup(rbc_veltorv::LOOKUP_PFD_L, reference_clock, output_clock, type, protocol, n, 0,
                                        0, false, out);
}

VX_EXPORT bool rbc_get_protocol_m_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                           int32_t type, int32_t protocol, int32_t n, int32_t pfd_l, bool auxiliary,
                                           INT_VALUES* out) {
    return rbc_veltorv::protocol_lookup(rbc_veltorv::LOOKUP_M, reference_clock, output_clock, type, protocol, n, 0,
                                        pfd_l, auxiliary, out);
}

VX_EXPORT bool rbc_get_protocol_pd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                              int32_t type, int32_t protocol, int32_t n, int32_t m, int32_t pfd_l,
                                              bool auxiliary, INT_VALUES* out) {
    return rbc_veltorv::protocol_lookup(rbc_veltorv::LOOKUP_PD_L, reference_clock, output_clock, type, protocol, n, m,
                                        pfd_l, auxiliary, out);
}

// ---- bandwidth settings and PCS-PMA interface helpers ----------------------------------

namespace {

// The mode picks the library's table for both bandwidth settings. For ATX only status 0 gives 2,
// so a device whose sample status does not apply takes 5 like a production part.
int32_t bandwidth_mode(RBC_HSSI_PLL_TYPE type) {
    switch (type) {
        case k_cmu:
        case k_cdr: return 1;
        case k_atx: return rbc_get_engineering_sample_status() == 0 ? 2 : 5;
        default: return 4;
    }
}

// The first source that yields a code wins: the first override, then the second, then the block
// select. An override with a value outside its table does not decide anything, so a first value of
// 7 with a second value of 5 gives 3 from the second override.
int32_t protocol_code(int32_t block_select, int32_t mode, bool first_override, int32_t first_value,
                      bool second_override, int32_t second_value, const char* error) {
    int32_t code = 0;
    if (first_override) code = first_value == 0 ? 1 : first_value == 1 ? 2 : first_value == 2 ? 3 : 0;
    if (code != 0) return code;
    if (second_override) {
        if (second_value == 0) return 1;
        if (second_value == 1) return 2;
        if (second_value == 5) return 3;
    }
    // Only block 0 depends on the mode. Any other block select than 0, 2 or 3 ends in the internal
    // error, but an override that yields a code returns before this is tested.
    switch (block_select) {
        case 0: return rbc_get_8g_protocol_code(mode);
        case 2: return 0;
        case 3: return 3;
        default: VX_INTERNAL_ERROR(error);
    }
}

// One state equal to 2 is enough. An invalid flag hides the states, so they are not looked at.
bool counts(bool valid, const RBC_CONNECT_STATE_VECTOR& states) {
    if (!valid) return false;
    for (RBCGEN_CONNECT_STATE_ENUM s : states)
        if (static_cast<int32_t>(s) == 2) return true;
    return false;
}

}  // namespace

VX_EXPORT bool rbc_get_loop_filter_resistor_settings(const BIG_TIME*, const BIG_TIME*, const BIG_TIME*,
                                                     const BIG_TIME*, RBC_HSSI_PLL_TYPE type, int32_t counter1,
                                                     int32_t counter2, bool preset_valid, int32_t preset, bool,
                                                     int32_t, INT_VALUES* out, RBC_HSSI_FAMILY_CLASS family_class) {
    bool ok = rbc_get_current_part() != DEV_PART_GENERIC;
    out->clear();
    // A type out of range is a failure here, while the charge pump getter below answers the same
    // case with its part check alone.
    if (type < 0 || type > 3) return false;
    const int32_t mode = bandwidth_mode(type);
    // The division is the product of the two counters, formed in unsigned arithmetic so that an
    // overflow wraps instead of being undefined. The library then judges whether the product is
    // valid for the mode.
    const int32_t division = static_cast<int32_t>(static_cast<uint32_t>(counter1) * static_cast<uint32_t>(counter2));
    const int32_t setting = preset_valid ? preset : 0;
    ok &= pll_bw_valid(division, mode, family_class) != 0;
    int result = 0;
    // A division that is valid but has no resistor value leaves the list empty and the result
    // true.
    if (ok && pll_bw_obtain_r_value(division, setting, mode, &result, family_class) != 0) out->push_back(result);
    return ok;
}

VX_EXPORT bool rbc_get_charge_pump_current_settings(const BIG_TIME*, const BIG_TIME*, const BIG_TIME*,
                                                    const BIG_TIME*, RBC_HSSI_PLL_TYPE type, int32_t protocol,
                                                    int32_t counter1, int32_t counter2, bool preset_valid,
                                                    int32_t preset, bool, int32_t setting_value, INT_VALUES* out,
                                                    RBC_HSSI_FAMILY_CLASS family_class) {
    bool ok = rbc_get_current_part() != DEV_PART_GENERIC;
    out->clear();
    if (type < 0 || type > 3) return ok;
    const int32_t division = static_cast<int32_t>(static_cast<uint32_t>(counter1) * static_cast<uint32_t>(counter2));
    const int32_t setting = preset_valid ? preset : 0;
    // Protocol 5 is fixed for each type, the other conditions for CMU only. The flag is used below
    // just for CMU and CDR, so it changes nothing for ATX and ATT.
    const bool fixed = protocol == 5 || (type == k_cmu && (setting_value == 242 || setting_value == 243 ||
                                                            protocol == 2 || protocol == 3));
    const int32_t mode = bandwidth_mode(type);
    ok &= pll_bw_valid(division, mode, family_class) != 0;
    if (!ok) return false;
    int32_t asked = setting;
    // A fixed setup allows no preset of its own: a preset other than zero returns an empty list
    // with a true result. Without one, the current is asked for setting 3 instead of 0.
    if ((type == k_cmu || type == k_cdr) && fixed) {
        if (preset_valid && preset != 0) return ok;
        asked = 3;
    }
    int result = 0;
    if (pll_bw_obtain_cp_current_value(division, asked, mode, &result, family_class) != 0) out->push_back(result);
    return ok;
}

// Modes 2 and 3 share code 9, and a mode that is not listed gives 0, the same code that block
// select 2 gives in protocol_code.
VX_EXPORT int32_t rbc_get_8g_protocol_code(int32_t mode) {
    switch (mode) {
        case 0: return 1;
        case 1: return 2;
        case 2:
        case 3: return 9;
        case 4: return 4;
        case 5: return 6;
        case 10: return 3;
        default: return 0;
    }
}

// The two unnamed arguments are not used. This and the receive getter below share their whole
// decision and differ only in the error text for an unknown block select.
VX_EXPORT int32_t rbc_get_tx_protocol_code(int32_t block_select, int32_t mode, int32_t, int32_t, bool first_override,
                                           int32_t first_value, bool second_override, int32_t second_value) {
    return protocol_code(block_select, mode, first_override, first_value, second_override, second_value,
                         "Unexpected TX PCS PMA IF Block Select");
}

VX_EXPORT int32_t rbc_get_rx_protocol_code(int32_t block_select, int32_t mode, int32_t, int32_t, bool first_override,
                                           int32_t first_value, bool second_override, int32_t second_value) {
    return protocol_code(block_select, mode, first_override, first_value, second_override, second_value,
                         "Unexpected RX PCS PMA IF Block Select");
}

// The fields of the chosen side are copied before the answer is worked out, so the selected fields
// are written even when the result is false.
VX_EXPORT bool rbc_select_pcs_pma_side(RBC_PCS_PMA_SIDE* side) {
    const bool first = side->select_first;
    side->selected_block_select = first ? side->first_block_select : side->second_block_select;
    side->selected_value1 = first ? side->first_value1 : side->second_value1;
    side->selected_value2 = first ? side->first_value2 : side->second_value2;
    side->selected_value3 = first ? side->first_value3 : side->second_value3;
    switch (side->selected_block_select) {
        // Block 0 counts as used by the chosen side's own flag, or when both sides have their
        // shared flag set; one shared flag alone is not enough. Block 3 has a single flag for both
        // sides.
        case 0: return (first ? side->first_block0 : side->second_block0) || (side->first_shared && side->second_shared);
        case 2: return first ? side->first_block2 : side->second_block2;
        case 3: return side->block3;
        default: return false;
    }
}

// For block 0 the flags work in pairs, so f1 with f2 is enough but f1 with f3 is not. Each other
// known block has one flag of its own, and an unknown block gives false and no error.
VX_EXPORT bool rbc_check_pcs_pma_block_usage(int32_t block_select, bool f1, bool f2, bool f3, bool f4, bool f5,
                                             bool f6) {
    switch (block_select) {
        case 0: return (f1 && f2) || (f3 && f4);
        case 2: return f5;
        case 3: return f6;
        default: return false;
    }
}

// For CMU, f1 or f6 alone is enough, or one of the pairs f2 with f3 and f4 with f5, but f7 rules
// it out. CDR needs f7 with f1 and f6 both clear, and the pairs do not matter there. The two
// answers can thus not both be true for the same flags.
VX_EXPORT bool rbc_check_cdr_pll_usage(RBC_HSSI_PLL_TYPE type, bool f1, bool f2, bool f3, bool f4, bool f5, bool f6,
                                       bool f7) {
    if (type == k_cmu) return (f1 || f6 || (f2 && f3) || (f4 && f5)) ? !f7 : false;
    if (type == k_cdr) return !f1 && !f6 ? f7 : false;
    return true;
}

// The second side's own answer is written on every call, so a caller that sees a difference can
// tell which side holds state 2.
VX_EXPORT bool rbc_differs_connect_state_2(bool first_valid, RBC_CONNECT_STATE_VECTOR first_states, bool second_valid,
                                           RBC_CONNECT_STATE_VECTOR second_states, bool* second_counts) {
    const bool first = counts(first_valid, first_states);
    const bool second = counts(second_valid, second_states);
    *second_counts = second;
    return first != second;
}

// The steps run in order and share the output: 40 is halved to 20, and a multiplier of 2 then
// gives 40. Without halving, the multiplication works on what the caller left in the output, so it
// must be set beforehand. An odd value loses its remainder, as 25 gives 12.
VX_EXPORT void rbc_get_fixed_m_value(RBC_CONNECT_STATE_VECTOR, bool halve, int32_t halve_value, bool, int32_t,
                                     bool multiply, int32_t multiply_value, int32_t* out) {
    if (halve) *out = static_cast<int32_t>(static_cast<uint32_t>(halve_value) >> 1);
    if (multiply) *out = static_cast<int32_t>(static_cast<uint32_t>(*out) * static_cast<uint32_t>(multiply_value));
}
