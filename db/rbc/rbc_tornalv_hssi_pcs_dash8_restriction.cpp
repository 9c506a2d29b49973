// The Tornal V byte serializer and deserializer on the -8 speed grades 8_H7
// and 8_H6 (38, 39): two values of d0 allow only 0 there; 0 and 1 are legal
// everywhere else. The flags are tested before anything is appended.
#include "rbc_getters_auto.h"
#include "rulecasts.h"

namespace {

template <class VALUES>
bool dash8_restriction(int32_t d0, const RBC_RULE_FLAGS* flags, VALUES* legal_values) {
    using E = typename VALUES::value_type;
    if (rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1)) return false;
    const int32_t speed = RBC_DEVICE_UTILITY::get_speed_grade_enum();
    legal_values->push_back(static_cast<E>(0));
    if ((speed == 38 || speed == 39) && (d0 == 2 || d0 == 3)) return true;
    legal_values->push_back(static_cast<E>(1));
    return true;
}

}  // namespace

bool rbc_get_hssi_tx_pcs_byte_serializer_dash8_speed_grade_restriction_rule_tornalv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return dash8_restriction(p->d0, flags, legal_values);
}

bool rbc_get_hssi_rx_pcs_byte_deserializer_dash8_speed_grade_restriction_rule_tornalv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* p, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    return dash8_restriction(p->d0, flags, legal_values);
}
