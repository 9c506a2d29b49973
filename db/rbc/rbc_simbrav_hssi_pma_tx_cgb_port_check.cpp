// The port getters of the Simbra V transmit clock generation block: the legal
// sources of its X1 and bonded inputs and the legal destinations of its
// bonded and serialiser outputs.
#include "rbc_getters_auto.h"
#include "rbc_hssi_pma_tx_cgb.h"

namespace {

constexpr RBC_CGB_FAMILY k_family = RBC_CGB_FAMILY::SIMBRAV;
constexpr int k_states = 12;

using STEPS = RBC_CGB_PORT_STEPS<k_family, k_states>;

// Simbra V bonded output: D3 when value [0] is 10 or the selector is 4 or 6;
// selector 5 gives hfclkpout the inputs it may drive, D3 to the others; any
// other selector gives the bonded inputs the output drives.
template <class V, class C>
bool bonded_out(int32_t flow, const V* v, const C* states, const RBC_RULE_FLAGS* flags, int32_t port,
                RBC_CGB_DESTINATIONS* out, const char* getter) {
    if (!STEPS::outputs_usable(v, states, flags)) return false;
    const int32_t xn = v->d1;
    if (v->d0 == 10 || xn == 4 || xn == 6 || (xn == 5 && port != 7738)) {
        out->push_back(k_rbc_cgb_d3);
        return true;
    }
    if (xn == 5) {
        if (flow == 4) {
            RBC_CGB_FAULT fault;
            rbc_cgb_fault(&fault, "HSSI_MIGRATION flow is not supported", rbc_cgb_port_check_source(k_family));
            return rbc_cgb_answer(false, fault, getter);
        }
        if (flow == 3) {
            rbc_cgb_append_bonded_inputs(k_family, port, out);
        } else {
            for (int32_t p : {6756, 6757, 6758, 6759, 6760, 6761, 6770, 6771, 6772, 6773})
                out->push_back(rbc_cgb_record<ATOM_PORT_DEST>(2, 524, p));
        }
        return true;
    }
    rbc_cgb_append_bonded_inputs(k_family, port, out);
    return true;
}

}  // namespace

bool rbc_get_simbrav_hssi_pma_tx_cgb_clkcdr1t_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return STEPS::x1_port(flow, v, states, flags, 6757, 3, legal_values, "clkcdr1t");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_clkcdr1b_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return STEPS::x1_port(flow, v, states, flags, 6756, 4, legal_values, "clkcdr1b");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_clkffpll_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return STEPS::x1_port(flow, v, states, flags, 6760, 2, legal_values, "clkffpll");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_clkcdrloc_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return STEPS::x1_port(flow, v, states, flags, 6758, 5, legal_values, "clkcdrloc");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_clkdnseg_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return STEPS::x1_port(flow, v, states, flags, 6759, 1, legal_values, "clkdnseg");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_clkupseg_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return STEPS::x1_port(flow, v, states, flags, 6761, 0, legal_values, "clkupseg");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_hfclkpx6up_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return STEPS::x1_port(flow, v, states, flags, 6771, 9, legal_values, "hfclkpx6up");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_hfclkpx6dn_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return STEPS::x1_port(flow, v, states, flags, 6770, 7, legal_values, "hfclkpx6dn");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_hfclkpxnup_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return STEPS::x1_port(flow, v, states, flags, 6773, 6, legal_values, "hfclkpxnup");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_hfclkpxndn_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return STEPS::x1_port(flow, v, states, flags, 6772, 8, legal_values, "hfclkpxndn");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_hfclkpx6up_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6771, 3, legal_values, "bonded_hfclkpx6up");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_lfclkpx6up_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6779, 3, legal_values, "bonded_lfclkpx6up");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_cpulsex6up_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6763, 3, legal_values, "bonded_cpulsex6up");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_pclkx6up_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6783, 3, legal_values, "bonded_pclkx6up");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_hfclkpx6dn_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6770, 1, legal_values, "bonded_hfclkpx6dn");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_lfclkpx6dn_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6778, 1, legal_values, "bonded_lfclkpx6dn");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_cpulsex6dn_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6762, 1, legal_values, "bonded_cpulsex6dn");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_pclkx6dn_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6782, 1, legal_values, "bonded_pclkx6dn");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_cpulsexndn_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6764, 2, legal_values, "bonded_cpulsexndn");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_hfclkpxndn_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6772, 2, legal_values, "bonded_hfclkpxndn");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_lfclkpxndn_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6780, 2, legal_values, "bonded_lfclkpxndn");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_pclkxndn_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6784, 2, legal_values, "bonded_pclkxndn");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_cpulsexnup_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6765, 0, legal_values, "bonded_cpulsexnup");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_hfclkpxnup_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6773, 0, legal_values, "bonded_hfclkpxnup");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_lfclkpxnup_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6781, 0, legal_values, "bonded_lfclkpxnup");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_bonded_pclkxnup_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::bonded_port(v, states, flags, 6785, 0, legal_values, "bonded_pclkxnup");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_out_cpulseout_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return bonded_out(flow, v, states, flags, 7734, legal_values, "out_cpulseout");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_out_hfclkpout_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return bonded_out(flow, v, states, flags, 7738, legal_values, "out_hfclkpout");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_out_lfclkpout_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return bonded_out(flow, v, states, flags, 7742, legal_values, "out_lfclkpout");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_out_pclkout_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return bonded_out(flow, v, states, flags, 7745, legal_values, "out_pclkout");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_out_cpulse_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::serialiser_out(v, states, flags, 4191, legal_values, "out_cpulse");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_out_hfclkp_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::serialiser_out(v, states, flags, 7737, legal_values, "out_hfclkp");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_out_lfclkp_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::serialiser_out(v, states, flags, 7741, legal_values, "out_lfclkp");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_out_pclk_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return STEPS::serialiser_out(v, states, flags, 7744, legal_values, "out_pclk");
}
