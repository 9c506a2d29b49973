// The port getters of the Veltor V PCS and PMA blocks that read connection
// states, written by hand (the others are generated from
// h/data/rbc/rbc_veltorv_pcs_port_getters.tsv).
#include "rbc_getters_auto.h"
#include "rbc_simbrav_hssi_pma_twins.h"

// The receive buffer's data input: with all four port entries valid and flag
// 0 clear, one source when the first entry holds exactly one state.
bool rbc_get_veltorv_hssi_pma_rx_buf_datain_multifanout_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES*, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* connect_states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return rbc_rx_buf_multifanout(connect_states, flags, 188, 114, legal_values);
}
