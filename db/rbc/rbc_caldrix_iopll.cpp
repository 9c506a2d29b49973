// The reference-clock getters of the Caldrix IOPLL and CMU fPLL: they ask for
// the device settings and answer false whatever they get, leaving the
// container untouched. The member getters are generated from
// h/data/rbc/rbc_caldrix_iopll.tsv.
#include "clockcalc.h"
#include "rbc_getter_types.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

bool reference_clock_frequency() {
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    (void)RBC_DEVICE_UTILITY::get_device_settings(&device);
    return false;
}

}  // namespace

extern "C" VX_EXPORT bool rbc_get_iopll_reference_clock_frequency_caldrix_pll_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS*, void*, void*) {
    return reference_clock_frequency();
}

extern "C" VX_EXPORT bool rbc_get_cmu_fpll_reference_clock_frequency_caldrix_pll_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS*, void*, void*) {
    return reference_clock_frequency();
}
