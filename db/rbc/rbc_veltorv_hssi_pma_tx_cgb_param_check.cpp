// The parameter getters of the Veltor V transmit clock generation block. The
// X1 and xN clock-source selectors, the data rate and the X1 divider are
// the rules both families share (rbc_cgb_param_bodies.h, expanded here
// under this family's names); this source keeps the family's own
// serialisation-width rules and the auto-negotiation flag, which
// answers for Simbra V too.
#include "rbc_cgb_param_bodies.h"

namespace {

constexpr const char* k_source = "db/rbc/rbc_veltorv_hssi_pma_tx_cgb_param_check";

using PARAM_STEPS = RBC_CGB_PARAM_STEPS<RBC_CGB_FAMILY::VELTORV>;

}  // namespace

// The selectors, the data rate and the X1 divider (one rule for both families).
RBC_CGB_SHARED_PARAM_BODIES(veltorv)

namespace {

template <class V>
bool all_valid(const V* v) {
    return rbc_byte_is_set(v->is_d0_valid) && rbc_byte_is_set(v->is_d1_valid) && rbc_byte_is_set(v->is_d2_valid) &&
           rbc_byte_is_set(v->is_d3_valid) && rbc_byte_is_set(v->is_d4_valid) && rbc_byte_is_set(v->is_d5_valid);
}

}  // namespace

// The 8G width of the code in value [4] (value [5] 0 selects this mode).
bool rbc_get_veltorv_hssi_pma_tx_cgb_mode_8g_bonded_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !all_valid(v) || v->d5 != 0) return false;
    RBC_CGB_FAULT fault;
    RBC_LEGAL_VALUES<int32_t> widths;
    const bool ok = rbc_get_cgb_mode_width(v->d3 != 12 && v->d4 != 4, false, v->d1, v->d4, 0, &widths, k_source,
                                           &fault);
    if (!rbc_cgb_answer(ok, fault, "rbc_get_veltorv_hssi_pma_tx_cgb_mode_8g_bonded_veltorv_hssi_config_legal_values")) return false;
    legal_values->insert(legal_values->end(), widths.begin(), widths.end());
    return true;
}

// The 10G width of the code in value [3] (value [5] 2 selects this mode).
bool rbc_get_veltorv_hssi_pma_tx_cgb_mode_10g_bonded_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !all_valid(v) || v->d5 != 2) return false;
    RBC_CGB_FAULT fault;
    RBC_LEGAL_VALUES<int32_t> widths;
    const bool ok = rbc_get_cgb_mode_width(false, v->d4 != 14, v->d1, 0, v->d3, &widths, k_source, &fault);
    if (!rbc_cgb_answer(ok, fault, "rbc_get_veltorv_hssi_pma_tx_cgb_mode_10g_bonded_veltorv_hssi_config_legal_values")) return false;
    legal_values->insert(legal_values->end(), widths.begin(), widths.end());
    return true;
}

// True when the mode (value [1]) switches between two clocks (1 or 10).
bool rbc_get_veltorv_hssi_pma_tx_cgb_mode_auto_negotiation_bonded_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid) || !rbc_byte_is_set(v->is_d1_valid)) return false;
    legal_values->push_back(v->d1 == 1 || v->d1 == 10);
    return true;
}
