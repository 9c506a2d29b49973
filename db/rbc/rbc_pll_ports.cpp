// The Simbra V CDR PLL reset input, which decides on the port's connection
// states; the other PLL, reference-clock select and CDR PLL port getters are
// rows of h/data/rbc/rbc_pll_port_getters.tsv.
#include "rbc_caldrix_hssi_util.h"
#include "rbc_getter_types.h"
#include "vx_export.h"

// Admitted when the port's last recorded connection state is 2.
extern "C" VX_EXPORT bool rbc_get_simbrav_cdr_pll_iport_rstn_simbrav_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void* connect_states, const RBC_RULE_FLAGS*, void*,
    RBC_LEGAL_VALUES<ATOM_PORT_SRC>* legal_values) {
    const auto* entry = static_cast<const RBC_CONNECT_STATE_ENTRY*>(connect_states);
    int flag = -1;
    if (!rbc_get_connect_state_flag(rbc_byte_is_set(entry->is_valid), entry->states, &flag) || flag != 1) return false;
    static const ATOM_PORT_SRC k_sources[] = {{2, 527, 7760, -1}, {3, 720, 9983, -1}};
    legal_values->insert(legal_values->end(), k_sources, k_sources + 2);
    return true;
}
