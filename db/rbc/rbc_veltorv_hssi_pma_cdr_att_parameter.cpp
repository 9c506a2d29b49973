// The getters of the ATT clock and data recovery of Veltor V written by hand
// (the fixed lists are generated from h/data/rbc/rbc_veltorv_cdr_att_getters.tsv).
#include "rbc_getters_auto.h"
#include "rbc_veltorv_hssi_util.h"

namespace {

// The assignment value HIGH of the bandwidth preset.
constexpr int32_t k_preset_high = 61;

}  // namespace

// 140 when the bandwidth preset is HIGH, else 320; the value is appended
// whatever the flags and the flow say.
bool rbc_get_veltorv_hssi_pma_cdr_att_pd_bw_ctrl_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES*, const RBC_ACF_VALUES* acf_values, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    const bool ok = !rbc_flag_is_set(flags, 0) && !rbc_flag_is_set(flags, 1);
    const RBC_ACF_VALUE& preset = acf_values->values[0];
    legal_values->push_back(rbc_byte_is_set(preset.is_valid) && preset.value == k_preset_high ? 140 : 320);
    return ok && rbc_is_supported_flow_type(flow);
}
