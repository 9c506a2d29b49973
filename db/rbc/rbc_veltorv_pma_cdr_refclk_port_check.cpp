// The clock output of the Veltor V CDR reference-clock block, written by
// hand: unlike the other port getters it answers, and appends, only when
// flag 0 is set. The input ports are rows of
// h/data/rbc/rbc_veltorv_cdr_refclk_port_getters.tsv.
#include "rbc_getters_auto.h"

bool rbc_get_veltorv_pma_cdr_refclk_clkout_port_check_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES*, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (!rbc_flag_is_set(flags, 0)) return false;
    legal_values->push_back(ATOM_PORT_DEST{2, 673, 3154, -1});
    return true;
}
