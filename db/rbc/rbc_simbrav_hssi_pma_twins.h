// What the Simbra V PMA getters share with their Veltor V twins: the start
// and the 8G PCS branch of the deserializer mode, and the receive buffer's
// data input. Templates over each getter's generated records.
#pragma once

#include <cstdint>

#include "rbc_getter_types.h"
#include "rbc_report.h"

// The deserializer mode goes on to its block selector only with flag 0 clear,
// d0 valid and d0 and d1 false; an unknown selector is incomplete input (0
// appended). False when the getter answers false here.
template <class R, class VALUES>
bool rbc_deser_mode_goes_on(const R* p, const RBC_RULE_FLAGS* flags, VALUES* legal_values) {
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(p->is_d0_valid) || rbc_byte_is_set(p->d1) ||
        rbc_byte_is_set(p->d0))
        return false;
    if (!rbc_byte_is_set(p->is_rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel_valid)) {
        legal_values->push_back(0);
        return false;
    }
    return true;
}

// The 8G PCS branch: the width of the receive PMA data width (8, 10, 16, 20);
// 0 and false when d2 or the width is unknown; another width is the internal
// error of `source` at `line`.
template <class R, class VALUES>
bool rbc_deser_mode_8g_width(const R* p, VALUES* legal_values, const char* source, int line) {
    if (!rbc_byte_is_set(p->is_d2_valid) || !rbc_byte_is_set(p->is_rxpcs8g_cga_enum_hd_pcs8g_digi_rx_pma_dw_valid)) {
        legal_values->push_back(0);
        return false;
    }
    static const uint32_t k_widths[] = {8, 10, 16, 20};
    const int32_t width = p->rxpcs8g_cga_enum_hd_pcs8g_digi_rx_pma_dw;
    if (width < 0 || width > 3) {
        RBC_INTERNAL_ERROR_AT("unsupported rxpcs8g_cga_enum_hd_pcs8g_digi_rx_pma_dw", source, line);
        return false;
    }
    legal_values->push_back(k_widths[width]);
    return true;
}

// The receive buffer's data input: with all four port entries valid and flag
// 0 clear, one source (connect kind 2) when the first entry holds exactly one
// state.
template <class STATES, class VALUES>
bool rbc_rx_buf_multifanout(const STATES* connect_states, const RBC_RULE_FLAGS* flags, int32_t atom_type,
                            int32_t port_type, VALUES* legal_values) {
    for (const RBC_CONNECT_STATE_ENTRY& entry : connect_states->ports)
        if (!rbc_byte_is_set(entry.is_valid)) return false;
    if (rbc_flag_is_set(flags, 0)) return false;
    if (connect_states->ports[0].states.size() == 1)
        legal_values->push_back(ATOM_PORT_SRC{2, atom_type, port_type, -1});
    return true;
}
