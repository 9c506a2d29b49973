// The deserializer mode of the Simbra V PMA, written by hand: the parallel
// width in bits that the receive PCS-PMA interface block and the 8G PCS data
// width give (Simbra V has no 10G PCS branch). The internal errors report
// fixed lines of this rule's source.
#include "rbc_getters_auto.h"
#include "rbc_report.h"
#include "rbc_simbrav_hssi_pma_twins.h"

namespace {

constexpr const char* k_source = "db/rbc/rbc_simbrav_hssi_pma_rx_deser_param_check";

}  // namespace

bool rbc_get_simbrav_hssi_pma_rx_deser_mode_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (!rbc_deser_mode_goes_on(p, flags, legal_values)) return false;
    const int32_t block = p->rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel;
    if (block == 0) return rbc_deser_mode_8g_width(p, legal_values, k_source, 116);  // 8G PCS
    if (block == 3) {
        legal_values->push_back(0);
        return false;
    }
    RBC_INTERNAL_ERROR_AT("unsupported rxiface_cga_enum_hd_smrt_rx_pcs_pma_if_block_sel", k_source, 131);
    return false;
}
