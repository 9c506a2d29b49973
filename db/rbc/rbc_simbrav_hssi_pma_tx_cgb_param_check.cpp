// The parameter getters of the Simbra V transmit clock generation block. The
// X1 and xN clock-source selectors, the data rate and the X1 divider are
// the rules both families share (rbc_cgb_param_bodies.h, expanded here
// under this family's names); this source keeps the family's own
// serialisation-width rules.
#include "rbc_cgb_param_bodies.h"

namespace {

constexpr const char* k_source = "db/rbc/rbc_simbrav_hssi_pma_tx_cgb_param_check";

using PARAM_STEPS = RBC_CGB_PARAM_STEPS<RBC_CGB_FAMILY::SIMBRAV>;

}  // namespace

// The selectors, the data rate and the X1 divider (one rule for both families).
RBC_CGB_SHARED_PARAM_BODIES(simbrav)

namespace {

// The 8G width (values [0] to [4] needed), then with value [5] true every
// width of the bonded modes as well; `keep_list` adds them also when the
// width was not computed.
template <class V, class C>
bool width_8g(const V* v, const RBC_RULE_FLAGS* flags, C* legal_values, bool keep_list, const char* getter) {
    const bool usable = rbc_cgb_flag_clear(flags) && rbc_byte_is_set(v->is_d0_valid) && rbc_byte_is_set(v->is_d1_valid) &&
                        rbc_byte_is_set(v->is_d2_valid) && rbc_byte_is_set(v->is_d3_valid) &&
                        rbc_byte_is_set(v->is_d4_valid);
    if (!usable && !keep_list) return false;
    bool result = false;
    RBC_LEGAL_VALUES<int32_t> widths;
    if (usable) {
        RBC_CGB_FAULT fault;
        const bool ok =
            rbc_get_cgb_mode_width(v->d3 != 12 && v->d4 != 4, false, v->d1, v->d4, 0, &widths, k_source, &fault);
        if (fault.text != nullptr) return rbc_cgb_answer(ok, fault, getter);
        result = ok;
    }
    legal_values->insert(legal_values->end(), widths.begin(), widths.end());
    if (rbc_byte_is_set(v->d5)) {
        static constexpr int32_t k_all[] = {8, 10, 16, 20, 64, 80};
        legal_values->insert(legal_values->end(), k_all, k_all + 6);
    }
    return result;
}

}  // namespace

bool rbc_get_simbrav_hssi_pma_tx_cgb_mode_8g_single_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return width_8g(v, flags, legal_values, false, "rbc_get_simbrav_hssi_pma_tx_cgb_mode_8g_single_simbrav_hssi_config_legal_values");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_mode_8g_bonded_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return width_8g(v, flags, legal_values, true, "rbc_get_simbrav_hssi_pma_tx_cgb_mode_8g_bonded_simbrav_hssi_config_legal_values");
}
