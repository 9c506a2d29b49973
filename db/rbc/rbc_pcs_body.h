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

#include <cstdint>
#include <initializer_list>

// The steps the QVR and Harpex PCS getters share; a PCS source takes them in
// with `using namespace rbc_pcs_steps` inside its own unnamed namespace.
namespace rbc_pcs_steps {

// Flag 0 or flag 1 makes a PCS getter answer false.
inline bool flags_set(const RBC_RULE_FLAGS* flags) { return rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1); }
inline bool set(const bool& b) { return rbc_byte_is_set(b); }

template <class T>
void push(RBC_LEGAL_VALUES<T>* out, std::initializer_list<T> values) {
    out->insert(out->end(), values.begin(), values.end());
}

// The PCS-to-fabric widths as bits of a mask: 8, 10, 16, 20, 32, 40.
constexpr uint32_t k_widths[] = {8, 10, 16, 20, 32, 40};

inline unsigned width_bit(uint64_t w) {
    for (unsigned k = 0; k < sizeof k_widths / sizeof k_widths[0]; ++k)
        if (k_widths[k] == w) return 1u << k;
    return 0;
}

// The word-alignment pattern lengths of the receivers' hint 20 (both lines):
// by the word-aligner mode, the PMA width picks among 16, 20, 32 and 40;
// modes 4 and 6 give 7, 1 gives 16, 2 gives 10, anything else nothing.
template <class T>
void hint20_align_pattern_lengths(int32_t mode, int32_t width, RBC_LEGAL_VALUES<T>* out) {
    switch (mode) {
        case 4: case 6: out->push_back(7); break;
        case 0:
            if (width == 8 || width == 16) out->push_back(16);
            if (width == 20) out->push_back(20);
            break;
        case 1: out->push_back(16); break;
        case 2: out->push_back(10); break;
        case 3:
            if (width == 8) out->push_back(16);
            if (width == 16) out->push_back(32);
            if (width == 20) out->push_back(40);
            break;
        default: break;
    }
}

}  // namespace rbc_pcs_steps
