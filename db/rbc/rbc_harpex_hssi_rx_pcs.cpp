// The hand-written Harpex receiver PCS getters: self test, word-alignment
// pattern length, 8B/10B decoder, byte order, bit slip, the alignment state
// machine and the channel width.
#include <cstddef>

#include "rbc_harpex_hssi_pcs.h"
#include "rbc_hssi_util.h"
#include "rbc_report.h"
#include "vx_export.h"

namespace {

const char* const k_source = "db/rbc/rbc_harpex_hssi_rx_pcs";

bool flags_set(const RBC_RULE_FLAGS* flags) { return rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1); }
bool set(const bool& b) { return rbc_byte_is_set(b); }

template <class T>
void push(RBC_LEGAL_VALUES<T>* out, std::initializer_list<T> values) {
    out->insert(out->end(), values.begin(), values.end());
}

struct SELF_TEST_RECORD {
    int32_t hint, unread, serialization;
    bool hint_valid, unread_valid, serialization_valid;
};
static_assert(offsetof(SELF_TEST_RECORD, hint_valid) == 12, "three values, three valid bytes");

struct PATTERN_LENGTH_RECORD {
    int32_t hint;
    bool b4, b5, b6;
    int32_t w8, w12;
    bool hint_valid, b4_valid, b5_valid, b6_valid, w8_valid, w12_valid;
};
static_assert(offsetof(PATTERN_LENGTH_RECORD, hint_valid) == 16, "six values, six valid bytes");

struct DECODER_RECORD {
    int32_t hint;
    bool b4;
    int32_t width;
    uint32_t data_width;
    bool hint_valid, b4_valid, width_valid, data_width_valid;
};
static_assert(offsetof(DECODER_RECORD, hint_valid) == 16, "four values, four valid bytes");

struct BYTE_ORDER_RECORD {
    int32_t hint;
    bool b4, b5, b6, b7;
    int32_t w8;
    bool b12;
    int32_t w16;
    bool hint_valid, b4_valid, b5_valid, b6_valid, b7_valid, w8_valid, b12_valid, w16_valid;
};
static_assert(offsetof(BYTE_ORDER_RECORD, hint_valid) == 20, "eight values, eight valid bytes");

struct BIT_SLIP_RECORD {
    int32_t hint;
    bool b4, b5, b6;
    int32_t w8;
    bool hint_valid, b4_valid, b5_valid, b6_valid, w8_valid;
};
static_assert(offsetof(BIT_SLIP_RECORD, hint_valid) == 12, "five values, five valid bytes");

struct STATE_MACHINE_RECORD {
    int32_t hint;
    bool b4;
    int32_t w8;
    bool hint_valid, b4_valid, w8_valid;
};
static_assert(offsetof(STATE_MACHINE_RECORD, hint_valid) == 12, "three values, three valid bytes");


}  // namespace

extern "C" VX_EXPORT bool rbc_get_rx_pcs_self_test_mode_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const SELF_TEST_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_HARPEX_CODES* legal_values) {
    if (flags_set(flags) || !set(p->hint_valid)) return false;
    static const int32_t k_all[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    switch (rbc_get_protocol_hint_class(p->hint)) {
        case 10: legal_values->insert(legal_values->end(), k_all, k_all + 10); return true;
        case 20:
            if (!set(p->serialization_valid))
                legal_values->insert(legal_values->end(), k_all, k_all + 10);
            else if (p->serialization == 8)
                push(legal_values, {0, 1, 3, 6});
            else if (p->serialization == 10)
                push(legal_values, {2, 6, 4});
            else
                RBC_INTERNAL_ERROR("Invalid PMA serialization factor in RXPCS self test mode", k_source);
            return true;
        case 21:
            legal_values->push_back(7);
            legal_values->insert(legal_values->end(), k_all, k_all + 10);
            return true;
        default: legal_values->push_back(7); return false;
    }
}

extern "C" VX_EXPORT bool rbc_get_rx_pcs_align_pattern_length_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const PATTERN_LENGTH_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_HARPEX_WIDTHS* legal_values) {
    if (flags_set(flags) || !set(p->hint_valid)) return false;
    switch (p->hint) {
        case 0: case 1: case 16: case 17: push<uint32_t>(legal_values, {7, 10}); break;
        case 8: case 9: case 19: legal_values->push_back(10); break;
        case 21:
            if (set(p->w12_valid) && p->w12 == 10) legal_values->push_back(10);
            break;
        case 20: {
            if (!set(p->b6_valid) || !set(p->w8_valid) || !set(p->w12_valid) || !set(p->b6)) break;
            const int32_t d6 = p->w12;
            switch (p->w8) {
                case 4: case 6: legal_values->push_back(7); break;
                case 0:
                    if (d6 == 8 || d6 == 16) legal_values->push_back(16);
                    if (d6 == 20) legal_values->push_back(20);
                    break;
                case 1: legal_values->push_back(16); break;
                case 2: legal_values->push_back(10); break;
                case 3:
                    if (d6 == 8) legal_values->push_back(16);
                    if (d6 == 16) legal_values->push_back(32);
                    if (d6 == 20) legal_values->push_back(40);
                    break;
                default: break;
            }
            break;
        }
        case 7: {
            bool decided = false, result = true;
            if (set(p->w12_valid) && p->w12 == 8) {
                legal_values->push_back(16);
                decided = true;
            } else if (set(p->w12_valid) && p->w12 == 10) {
                push<uint32_t>(legal_values, {7, 10});
                decided = true;
            }
            if (set(p->b5_valid) && set(p->b5)) decided = true, result = false;
            if (set(p->b4_valid) && set(p->b4)) return false;
            if (decided) return result;
            push<uint32_t>(legal_values, {7, 10, 16});
            break;
        }
        default: break;
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_rx_pcs_dec_8b10b_mode_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const DECODER_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_HARPEX_CODES* legal_values) {
    if (flags_set(flags) || !set(p->hint_valid)) return false;
    const bool data_valid = set(p->data_width_valid);
    if (rbc_harpex_8b10b_modes(p->hint, set(p->width_valid), static_cast<uint32_t>(p->width), data_valid,
                               p->data_width, legal_values, k_source))
        return true;
    switch (p->hint) {
        case 7:
            // The bool and the data width are read whatever their valid bytes say.
            if (!set(p->b4_valid) && !data_valid) break;
            if (set(p->b4) || p->data_width == 8)
                legal_values->push_back(0);
            else
                push(legal_values, {1, 0});
            break;
        default: break;
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_rx_pcs_byte_order_mode_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const BYTE_ORDER_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_HARPEX_CODES* legal_values) {
    if (flags_set(flags) || !set(p->hint_valid)) return false;
    auto is = [](const bool& valid, const bool& value, bool want) { return set(valid) && set(value) == want; };
    switch (p->hint) {
        case 0: case 1: case 8: case 9: case 16: case 17: case 19: case 20: legal_values->push_back(0); break;
        case 21:
            if (set(p->w16_valid) && p->w16 == 10) legal_values->push_back(2);
            if (set(p->w16_valid) && p->w16 == 20) legal_values->push_back(0);
            break;
        case 7:
            legal_values->push_back(0);
            if (!set(p->w16_valid)) break;
            if (p->w16 == 8 && is(p->b4_valid, p->b4, false) && is(p->b5_valid, p->b5, false) &&
                is(p->b6_valid, p->b6, false) && is(p->b7_valid, p->b7, true))
                legal_values->push_back(1);
            if (p->w16 == 10 && is(p->b4_valid, p->b4, false) && set(p->w8_valid) && p->w8 != 0 &&
                is(p->b6_valid, p->b6, true) && is(p->b12_valid, p->b12, false) && is(p->b7_valid, p->b7, true))
                legal_values->push_back(2);
            break;
        default: break;
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_rx_pcs_bit_slip_enable_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const BIT_SLIP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<bool>* legal_values) {
    if (flags_set(flags) || !set(p->hint_valid)) return false;
    switch (p->hint) {
        case 0: case 1: case 9: case 19: case 21: legal_values->push_back(false); break;
        case 8: push(legal_values, {false, true}); break;
        case 16: case 17: legal_values->push_back(true); break;
        case 20:
            if (set(p->b6_valid) && set(p->b6) && set(p->w8_valid)) legal_values->push_back(p->w8 == 4 || p->w8 == 6);
            break;
        case 7:
            if (set(p->b5_valid) && set(p->b5)) legal_values->push_back(true);
            // Kept as the rule has it: the bit slip removes what the caller's list held.
            if (set(p->b4_valid) && set(p->b4)) {
                if (legal_values->empty())
                    legal_values->push_back(false);
                else
                    legal_values->clear();
            }
            if (legal_values->empty()) push(legal_values, {false, true});
            break;
        default: break;
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_rx_pcs_use_alignment_state_machine_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const STATE_MACHINE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_LEGAL_VALUES<bool>* legal_values) {
    if (flags_set(flags) || !set(p->hint_valid)) return false;
    switch (p->hint) {
        case 0: case 1: case 9: case 20: case 21: legal_values->push_back(true); break;
        case 8: case 16: case 17: legal_values->push_back(false); break;
        case 7: case 19:
            if (set(p->b4_valid) && set(p->b4)) legal_values->push_back(false);
            if (set(p->w8_valid) && p->w8 == 8) legal_values->push_back(false);
            if (legal_values->empty()) push(legal_values, {false, true});
            break;
        default: break;
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_rx_pcs_channel_width_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_HARPEX_WIDTH_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_HARPEX_WIDTHS* legal_values) {
    if (flags_set(flags) || !set(p->hint_valid) || !set(p->single_valid)) return false;
    const bool kind_valid = set(p->kind_valid);
    const bool pma_valid = set(p->pma_valid);
    const bool kind12 = p->kind == 1 || p->kind == 2;
    if (p->hint == 7) {
        rbc_harpex_width_set(set(p->double_valid), set(p->double_width), kind_valid, p->kind, pma_valid,
                             p->pma_width, legal_values, k_source);
    } else if (p->hint == 8) {
        // The receiver also reads the kind when the PMA width is not given.
        if ((!pma_valid || p->pma_width == 10) && !kind_valid)
            push<uint32_t>(legal_values, {8, 10, 16, 20});
        else if (!pma_valid || p->pma_width == 10)
            push<uint32_t>(legal_values, kind12 ? std::initializer_list<uint32_t>{8, 16}
                                                : std::initializer_list<uint32_t>{10, 20});
    } else {
        rbc_harpex_widths_by_hint(p->hint, set(p->single_width), legal_values);
    }
    return true;
}
