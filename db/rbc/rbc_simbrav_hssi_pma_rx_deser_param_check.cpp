// The deserializer mode of the Simbra V PMA, written by hand: the parallel
// width in bits that the receive PCS-PMA interface block and the 8G PCS data
// width give (Simbra V has no 10G PCS branch). The internal errors report
// fixed lines of this rule's source.
#include "rbc_getters_auto.h"
#include "rbc_report.h"

namespace {

constexpr const char* k_source = "db/rbc/rbc_simbrav_hssi_pma_rx_deser_param_check";

}  // namespace

bool rbc_get_simbrav_hssi_pma_rx_deser_mode_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(p->is_d0_valid) || rbc_byte_is_set(p->d1) ||
        rbc_byte_is_set(p->d0))
        return false;
    // An unknown block selector is incomplete input, as an unknown width is.
    if (!rbc_byte_is_set(p->is_rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel_valid)) {
        legal_values->push_back(0);
        return false;
    }
    const int32_t block = p->rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel;
    if (block == 0) {  // 8G PCS
        if (!rbc_byte_is_set(p->is_d2_valid) || !rbc_byte_is_set(p->is_rxpcs8g_cga_enum_hd_pcs8g_digi_rx_pma_dw_valid)) {
            legal_values->push_back(0);
            return false;
        }
        static const uint32_t k_widths[] = {8, 10, 16, 20};
        const int32_t width = p->rxpcs8g_cga_enum_hd_pcs8g_digi_rx_pma_dw;
        if (width < 0 || width > 3) {
            RBC_INTERNAL_ERROR_AT("unsupported rxpcs8g_cga_enum_hd_pcs8g_digi_rx_pma_dw", k_source, 116);
            return false;
        }
        legal_values->push_back(k_widths[width]);
        return true;
    }
    if (block == 3) {
        legal_values->push_back(0);
        return false;
    }
    RBC_INTERNAL_ERROR_AT("unsupported rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel", k_source, 131);
    return false;
}
