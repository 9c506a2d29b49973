// The definition heads of the hand-written PCS getters: the record its row
// in h/data/rbc/rbc_*_hssi_*x_pcs_getters.tsv declares, members named by
// byte position (w a signed and u an unsigned 32-bit value, b a bool, ok a
// valid byte), as `p`; the flags as `flags`; the list as `legal_values`.
// RBC_PCS_GETTER heads the exported getter itself (a row with 'define
// SOURCE'); RBC_PCS_BODY the body that the generated wrappers of a row with
// 'export SOURCE' call.
#pragma once

#include "rbc_getters_auto.h"

#define RBC_PCS_BODY(part)                                                                                     \
    bool rbc_get_##part##_config_legal_values_rule::body(                                                      \
        RBCGEN_FLOW_TYPE_ENUM, const rbc_get_##part##_config_legal_values_rule::RBC_PARAM_VALUES* p,           \
        const rbc_get_##part##_config_legal_values_rule::RBC_ACF_VALUES*,                                      \
        const rbc_get_##part##_config_legal_values_rule::RBC_CONNECT_STATES*, const RBC_RULE_FLAGS* flags,     \
        rbc_get_##part##_config_legal_values_rule::LEGAL_VALUES* legal_values)

#define RBC_PCS_GETTER(part)                                                                                   \
    bool rbc_get_##part##_config_legal_values(                                                                 \
        RBCGEN_FLOW_TYPE_ENUM, const rbc_get_##part##_config_legal_values_rule::RBC_PARAM_VALUES* p,           \
        const rbc_get_##part##_config_legal_values_rule::RBC_ACF_VALUES*,                                      \
        const rbc_get_##part##_config_legal_values_rule::RBC_CONNECT_STATES*, const RBC_RULE_FLAGS* flags,     \
        void*, rbc_get_##part##_config_legal_values_rule::LEGAL_VALUES* legal_values)
