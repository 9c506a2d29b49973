// The Veltor V PMA serializer and deserializer getters written by hand (the
// port getters without connection states are generated from
// h/data/rbc/rbc_veltorv_pma_ser_deser_getters.tsv): the direct transmit
// clock over its connection states, the serializer mode and the two
// auto-negotiation settings.
#include "rbc_getters_auto.h"

// The direct clock connects when d0 is set and the first port entry is valid
// with a first state of 2; an empty entry has no first state and answers false.
bool rbc_get_veltorv_hssi_pma_tx_ser_clkdivtx_pma_direct_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* connect_states,
    const RBC_RULE_FLAGS*, LEGAL_VALUES* legal_values) {
    if (!rbc_byte_is_set(p->d0)) return false;
    const RBC_CONNECT_STATE_ENTRY& entry = connect_states->ports[0];
    if (!rbc_byte_is_set(entry.is_valid) || entry.states.empty() || static_cast<int32_t>(entry.states[0]) != 2)
        return false;
    legal_values->push_back(ATOM_PORT_DEST{2, 720, 9224, -1});
    return true;
}

// The serializer mode is d1 itself.
bool rbc_get_veltorv_hssi_pma_tx_ser_mode_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(p->is_d1_valid)) return false;
    legal_values->push_back(static_cast<uint32_t>(p->d1));
    return true;
}

// Receive auto-negotiation: with d0 clear, true for d2 = 3 and for d2 = 0
// with d1 1 or 10.
bool rbc_get_veltorv_hssi_pma_rx_deser_auto_negotiation_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(p->is_d0_valid) || !rbc_byte_is_set(p->is_d1_valid) ||
        !rbc_byte_is_set(p->is_d2_valid) || rbc_byte_is_set(p->d0))
        return false;
    legal_values->push_back(p->d2 == 0 ? (p->d1 == 1 || p->d1 == 10) : p->d2 == 3);
    return true;
}

// Transmit auto-negotiation is d0 itself.
bool rbc_get_veltorv_hssi_pma_tx_ser_auto_negotiation_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(p->is_d0_valid)) return false;
    legal_values->push_back(rbc_byte_is_set(p->d0));
    return true;
}
