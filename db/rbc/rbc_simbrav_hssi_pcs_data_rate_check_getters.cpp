// The Simbra V PCS data-rate getters (rows of
// h/data/rbc/rbc_pcs_data_rate_getters.tsv), which serve Tornal V too. Ten
// values: 0 the interface (0 the 8G PCS), 1 the direct width, 2 the direct
// flag, 3 the protocol, 4 its detail, 5 the data width, 6 low latency, 7 the
// latency mode, 8 and 9 the width factors.
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "familyhelper.h"
#include "rbc_getters_auto.h"
#include "rbc_report.h"
#include "rbc_simbrav_hssi_pcs_data_rate_check.h"
#include "rbc_veltorv_hssi_util.h"

namespace {

using UNIT = BIG_TIME::TIME_UNIT;

// The variants whose direct flag makes the getters not apply.
bool refuses_direct_flag(int32_t variant) { return (variant >= 7 && variant <= 11) || (variant >= 24 && variant <= 26); }

// The speed grade of the current device's part; 0 without one.
int32_t current_speed_grade() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_BASIC_INFO* basic = device ? device->get_basic_info() : nullptr;
    const DEV_PART_ENUM part = basic ? basic->get_part_enum() : DEV_PART_INVALID;
    return rbc_is_orderable_part(part) ? static_cast<int32_t>(DEV_PART_MANAGER().get_speed_of(part)) : 0;
}

template <class R>
bool is_pma_direct(const R* p) {
    return !rbc_values_valid(p, {0}) || p->d0 != 0 || p->d2 != 0;
}

template <class R>
bool applies(const R* p, const RBC_RULE_FLAGS* flags, bool transmit) {
    if (rbc_flag_is_set(flags, 0)) return false;
    const DEV_PART_ENUM part = rbc_get_current_part();
    if (part == DEV_PART_GENERIC) return false;
    const bool pcs_values = rbc_values_valid(p, {0}) && p->d0 == 0 && rbc_values_valid(p, {3, 5, 6, 7, 8, 9});
    const bool known = (rbc_values_valid(p, {1}) && ((transmit && p->d1 >= 80) || pcs_values)) || p->d2 != 0;
    if (!known) return false;
    const int32_t variant = rbc_is_orderable_part(part) ? static_cast<int32_t>(DEV_PART_MANAGER().get_family_variant_of(part)) : 0;
    if (refuses_direct_flag(variant) && p->d2 != 0) return false;
    // The PMA-direct path computes over the direct width: unknown, it leaves
    // nothing to compute with.
    return !is_pma_direct(p) || rbc_values_valid(p, {1});
}

template <class R>
bool q5_data_rate(const R* p, const RBC_RULE_FLAGS* flags, bool transmit, UNIT unit, RBC_TIME_RANGES* out) {
    if (!applies(p, flags, transmit)) {
        rbc_push_mbps_range(1000, 1000000000, out);
        return false;
    }
    const bool add_6144_point = p->d3 == 2 || p->d3 == 3;
    if (is_pma_direct(p)) {
        get_q5_pcs_data_rate_range(true, p->d1, 399, 250, get_q5_pma_width_node(p->d1), get_q5_pld_width_node(p->d1),
                                   out, unit, false, false, false, add_6144_point);
        return true;
    }
    const int pma_width = rbc_pcs8g_pma_data_width(p->d5, transmit, "db/rbc/rbc_simbrav_hssi_pcs_data_rate_check");
    const int pld_width = transmit ? get_q5_8g_tx_pld_width(p->d5, p->d8, p->d9) : get_q5_8g_rx_pld_width(p->d5, p->d8, p->d9);
    const int latency_node = p->d6 == 1 ? 238 : p->d7 == 2 ? 239 : 237;
    const bool limit_20_40_to_6p6g = rbc_flag_is_set(flags, 2) && current_speed_grade() != 0 && current_speed_grade() < 30;
    get_q5_pcs_data_rate_range(false, pma_width, get_q5_protocol_node(p->d3, p->d4), latency_node,
                               get_q5_pma_width_node(pma_width), get_q5_pld_width_node(pld_width), out, unit,
                               limit_20_40_to_6p6g, rbc_flag_is_set(flags, 1), p->d9 == 1, add_6144_point);
    if (rbc_flag_is_set(flags, 3)) {
        rbc_debug_printf(transmit ? "q5_tx_pcs_data_rate_range" : "q5_rx_pcs_data_rate_range");
        rbc_debug_printf("\tis_pma_direct  = %s", "FALSE");
        rbc_debug_printf("\tpma_width      = %d", pma_width);
        rbc_debug_printf("\tpld_width      = %d", pld_width);
        rbc_debug_printf("\tis_normal_low_latency = %s", latency_node == 239 ? "FALSE" : "TRUE");
    }
    return true;
}

}  // namespace

bool rbc_get_simbrav_hssi_tx_pcs_data_rate_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return q5_data_rate(p, flags, true, BIG_TIME::MEGABPS, legal_values);
}

// The receive unit follows the flow: Mbps for flow 0, MHz otherwise.
bool rbc_get_simbrav_hssi_rx_pcs_data_rate_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return q5_data_rate(p, flags, false, static_cast<int32_t>(flow) == 0 ? BIG_TIME::MEGABPS : BIG_TIME::MEGAHERTZ,
                        legal_values);
}
