// The computed fractional-PLL getters of Veltor V, Tornal V and Simbra V: one
// body each, exported under each family's name; the internal errors name the
// family's module.
#include "rbc_fractional_pll.h"

#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

// Entries already in the list stay in front, since this only appends. For a computed value of 0 to
// 5 all six values go in exactly once: 4 gives 4, 0, 1, 2, 3, 5, and 1 gives 1, 3, 4, 5, 0, 2.
void rbc_append_mimic_fbclk_order(CDB_PLL_MIMIC_FBCLK_ENUM computed,
                                  RBC_LEGAL_VALUES<CDB_PLL_MIMIC_FBCLK_ENUM>* legal_values) {
    const int32_t c = static_cast<int32_t>(computed);
    legal_values->push_back(computed);
    // The grouping below holds for 0 to 5 alone. Without this return a value such as 7 would be
    // followed by 0, 1, 2 and then 3, 4, 5, none of them left out.
    if (c < 0 || c > 5) return;
    const int32_t other = c < 3 ? 3 : 0, own = c < 3 ? 0 : 3;
    for (int32_t v = other; v < other + 3; ++v) legal_values->push_back(static_cast<CDB_PLL_MIMIC_FBCLK_ENUM>(v));
    for (int32_t v = own; v < own + 3; ++v)
        if (v != c) legal_values->push_back(static_cast<CDB_PLL_MIMIC_FBCLK_ENUM>(v));
}

namespace rbc_fractional_pll {

using TIME_RANGES = RBC_CAST_UTILITY::TIME_RANGES;

// The reference-clock getter: a flag read without its valid byte.
struct REFCLK_PARAM_VALUES {
    // Any nonzero flag counts as true. The caller passes this record by pointer through the
    // exports, so the order and types of the members are the layout it must have filled.
    int32_t flag;
    bool is_flag_valid;
};
struct SPACING_ACF_VALUES {
    BIG_TIME this_pll_channel_spacing;
    bool is_this_pll_channel_spacing_valid;
};
struct FVCO_PARAM_VALUES {
    int32_t divisor;
    bool is_divisor_valid;
};
// The output-clock getter; d1 and d4 are not read.
struct OUTCLK_PARAM_VALUES {
    BIG_TIME this_cga_time_reference_clock_frequency;
    // d1 and d4, with their valid bytes, hold the places between the values that are read;
    // dropping one would move the members after it away from where the caller put them.
    int32_t d1;
    BIG_TIME pll_output_counter_cga_time_output_clock_frequency;
    BIG_TIME pll_output_counter_cga_time_phase_shift;
    int32_t d4;
    bool is_this_cga_time_reference_clock_frequency_valid;
    bool is_d1_valid;
    bool is_pll_output_counter_cga_time_output_clock_frequency_valid;
    bool is_pll_output_counter_cga_time_phase_shift_valid;
    bool is_d4_valid;
};

// The three getters test this first; in another flow they answer false before they ask for the
// device settings or cast a value.
bool range_flow(RBCGEN_FLOW_TYPE_ENUM flow) { return flow == 2 || flow == 3; }

// False means that the flow or the device settings ruled the getter out. True means that the
// library was asked, even when it had no range to give and nothing was cast into legal_values. The
// range is worked out from the device, the flag and the channel spacing.
bool reference_clock(RBCGEN_FLOW_TYPE_ENUM flow, const REFCLK_PARAM_VALUES* param_values,
                     const SPACING_ACF_VALUES* acf_values, TIME_RANGES* legal_values, const char* source) {
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!range_flow(flow) || !RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    PLL_FREQUENCY_VALUE_TYPE channel_spacing = {};
    // The valid byte is tested first, so an unset spacing is never cast and cannot raise the
    // internal error; the library then gets the zeroed spacing.
    if (rbc_byte_is_set(acf_values->is_this_pll_channel_spacing_valid) &&
        !RBC_CAST_UTILITY::cast(acf_values->this_pll_channel_spacing, &channel_spacing))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(acf_values.this_pll_channel_spacing, &channel_spacing)", source);
    const PLL_BOOLEAN flag = rbc_cast_to_pll_boolean(param_values->flag != 0);
    PLL_FREQUENCY_RANGE_TYPE reference_clock_frequency_range = {};
    if (!pll_get_reference_clock_frequency_range(&device, flag, &channel_spacing, &reference_clock_frequency_range))
        return true;
    if (!RBC_CAST_UTILITY::cast(reference_clock_frequency_range, legal_values))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(reference_clock_frequency_range, legal_values)", source);
    return true;
}

// Takes the VCO limits out of the device limits and, given a divisor, scales both ends down by it,
// so the range cast into legal_values is that of the divided frequency. It answers false and true
// on the same terms as reference_clock.
bool fvco_device_range(RBCGEN_FLOW_TYPE_ENUM flow, const FVCO_PARAM_VALUES* param_values, TIME_RANGES* legal_values,
                       const char* source) {
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!range_flow(flow) || !RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    PLL_VELTORV_DEVICE_LIMITS veltorv_device_limits = {};
    if (!pll_get_device_limits(&device, &veltorv_device_limits)) return true;
    // Unsigned division by the divisor widened with its sign; a divisor of 0
    // leaves the range as the library gave it.
    if (rbc_byte_is_set(param_values->is_divisor_valid) && param_values->divisor != 0) {
        // The division drops the remainder: limits of 601 and 1300 with a divisor of 2 become 300
        // and 650. Both ends use the same divisor, so the lower one cannot pass the upper.
        const uint64_t d = static_cast<uint64_t>(static_cast<int64_t>(param_values->divisor));
        veltorv_device_limits.fvco.lower /= d;
        veltorv_device_limits.fvco.upper /= d;
    }
    if (!RBC_CAST_UTILITY::cast(veltorv_device_limits.fvco, legal_values))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(veltorv_device_limits.fvco, legal_values)", source);
    return true;
}

// No container comes in and the answer is false on both paths. Past the flow and device tests the
// work is four casts, and what a caller can notice of them is the internal error of a value that
// will not convert.
bool output_clock(RBCGEN_FLOW_TYPE_ENUM flow, const OUTCLK_PARAM_VALUES* p, const SPACING_ACF_VALUES* a,
                  const char* source) {
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!range_flow(flow) || !RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    PLL_FREQUENCY_VALUE_TYPE reference_clock_frequency = {}, channel_spacing = {}, counter_output_clock_frequency = {};
    PLL_PHASE_VALUE_TYPE counter_phase_shift = {0, 5, 0};
    if (rbc_byte_is_set(p->is_this_cga_time_reference_clock_frequency_valid) &&
        !RBC_CAST_UTILITY::cast(p->this_cga_time_reference_clock_frequency, &reference_clock_frequency))
        RBC_INTERNAL_ERROR(
            "RBC_CAST_UTILITY::cast(param_values.this_cga_time_reference_clock_frequency, &reference_clock_frequency)",
            source);
    if (rbc_byte_is_set(a->is_this_pll_channel_spacing_valid) &&
        !RBC_CAST_UTILITY::cast(a->this_pll_channel_spacing, &channel_spacing))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(acf_values.this_pll_channel_spacing, &channel_spacing)", source);
    if (rbc_byte_is_set(p->is_pll_output_counter_cga_time_output_clock_frequency_valid) &&
        !RBC_CAST_UTILITY::cast(p->pll_output_counter_cga_time_output_clock_frequency,
                                &counter_output_clock_frequency))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(param_values.pll_output_counter_cga_time_output_clock_frequency, "
                           "&counter_output_clock_frequency)",
                           source);
    if (rbc_byte_is_set(p->is_pll_output_counter_cga_time_phase_shift_valid) &&
        !RBC_CAST_UTILITY::cast(p->pll_output_counter_cga_time_phase_shift, &counter_phase_shift))
        RBC_INTERNAL_ERROR(
            "RBC_CAST_UTILITY::cast(param_values.pll_output_counter_cga_time_phase_shift, &counter_phase_shift)",
            source);
    return false;
}

}  // namespace rbc_fractional_pll

using namespace rbc_fractional_pll;

// Three exports per family, each naming its family's module.
#define RBC_FRACTIONAL_PLL_FAMILY(family)                                                                            \
    extern "C" VX_EXPORT bool rbc_get_fractional_pll_reference_clock_frequency_##family##_pll_config_legal_values( \
        RBCGEN_FLOW_TYPE_ENUM flow, const REFCLK_PARAM_VALUES* param_values, const SPACING_ACF_VALUES* acf_values, \
        const void*, const RBC_RULE_FLAGS*, void*, TIME_RANGES* legal_values) {                                   \
        return reference_clock(flow, param_values, acf_values, legal_values,                                       \
                               "db/rbc/rbc_" #family "_fractional_pll");                                           \
    }                                                                                                              \
    extern "C" VX_EXPORT bool rbc_get_fractional_pll_fvco_device_range_##family##_pll_config_legal_values(         \
        RBCGEN_FLOW_TYPE_ENUM flow, const FVCO_PARAM_VALUES* param_values, const void*, const void*,               \
        const RBC_RULE_FLAGS*, void*, TIME_RANGES* legal_values) {                                                 \
        return fvco_device_range(flow, param_values, legal_values, "db/rbc/rbc_" #family "_fractional_pll");      \
    }                                                                                                              \
    extern "C" VX_EXPORT bool rbc_get_fractional_pll_output_clock_frequency_##family##_pll_config_legal_values(    \
        RBCGEN_FLOW_TYPE_ENUM flow, const OUTCLK_PARAM_VALUES* param_values, const SPACING_ACF_VALUES* acf_values, \
        const void*, const RBC_RULE_FLAGS*, void*, void*) {                                                        \
        return output_clock(flow, param_values, acf_values, "db/rbc/rbc_" #family "_fractional_pll");             \
    }

// Each use defines three exports with C linkage, where parameter types do not enter the symbol, so
// the family in the name is what keeps them apart. The name also goes into the internal errors:
// veltorv reports as db/rbc/rbc_veltorv_fractional_pll.
RBC_FRACTIONAL_PLL_FAMILY(veltorv)
RBC_FRACTIONAL_PLL_FAMILY(tornalv)
RBC_FRACTIONAL_PLL_FAMILY(simbrav)
