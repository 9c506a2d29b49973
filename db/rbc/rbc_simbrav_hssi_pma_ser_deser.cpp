// The Simbra V PMA serializer and deserializer getters written by hand (the
// port getters without connection states are generated from
// h/data/rbc/rbc_simbrav_pma_ser_deser_getters.tsv): the PMA-direct device
// check, the serializer mode and the receive buffer's data input.
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "familyhelper.h"
#include "rbc_getters_auto.h"
#include "rbc_simbrav_hssi_pma_twins.h"

namespace {

// The part of the current device for the PMA-direct check: DEV_PART_INVALID
// without a device, part information or basic data.
DEV_PART_ENUM pma_direct_part() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (!device || !device->get_part_info()) return DEV_PART_INVALID;
    const DEV_BASIC_INFO* basic = device->get_basic_info();
    return basic ? basic->get_part_enum() : DEV_PART_INVALID;
}

bool has_pma_direct(int32_t variant) {
    return (variant >= 13 && variant <= 17 && variant != 15) || variant == 27 || variant == 28;
}

}  // namespace

// Whether the channel may run PMA-direct: true and false on the variants that
// have it, false alone elsewhere; the answer is the flags and the flow's.
bool rbc_get_simbrav_hssi_pma_rx_deser_pma_direct_device_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES*, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    const int32_t f = static_cast<int32_t>(flow);
    const bool result = !rbc_flag_is_set(flags, 0) && !rbc_flag_is_set(flags, 1) && (f == 2 || f == 3);
    const DEV_PART_ENUM part = pma_direct_part();
    const int32_t p = static_cast<int32_t>(part);
    const int32_t variant = p > static_cast<int32_t>(DEV_PART_INVALID) && p < static_cast<int32_t>(DEV_PART_GENERIC)
                                ? static_cast<int32_t>(DEV_PART_MANAGER().get_family_variant_of(part))
                                : 0;
    if (has_pma_direct(variant)) legal_values->push_back(true);
    legal_values->push_back(false);
    return result;
}

// The serializer mode is d0 itself.
bool rbc_get_simbrav_hssi_pma_tx_ser_mode_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(p->is_d0_valid)) return false;
    legal_values->push_back(static_cast<uint32_t>(p->d0));
    return true;
}

// The receive buffer's data input: with all four port entries valid and flag
// 0 clear, one source when the first entry holds exactly one state.
bool rbc_get_simbrav_hssi_pma_rx_buf_datain_multifanout_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES*, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES* connect_states,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return rbc_rx_buf_multifanout(connect_states, flags, 371, 114, legal_values);
}
