// The hand-written QVR receiver PCS getters: the 8B/10B mode, the
// PCS-to-fabric width, double data mode, run length, the second clock
// multiplexer, self test, idle insertion, speed negotiation and bonding.
#include <climits>
#include <cstddef>

#include "familyhelper.h"
#include "rbc_hssi_util.h"
#include "rbc_qvr_hssi_pcs.h"
#include "rbc_report.h"
#include "vx_export.h"

namespace {

const char* const k_source = "db/rbc/rbc_qvr_hssi_rx_pcs";

bool flags_set(const RBC_RULE_FLAGS* flags) { return rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1); }
bool set(const bool& b) { return rbc_byte_is_set(b); }

template <class T>
void push(RBC_LEGAL_VALUES<T>* out, std::initializer_list<T> values) {
    out->insert(out->end(), values.begin(), values.end());
}

using RANGES = RBC_LEGAL_VALUES<std::pair<int32_t, int32_t>>;

struct MODE_RECORD {
    int32_t hint;
    bool b4;
    uint32_t w8, w12;
    bool b16;
    bool hint_valid, b4_valid, w8_valid, w12_valid, b16_valid;
};
static_assert(offsetof(MODE_RECORD, hint_valid) == 17, "valid bytes at 17 to 21");

struct WIDTH_RECORD {
    bool b0;
    int32_t w4, hint;
    bool b12;
    uint32_t w16;
    bool b20;
    bool b0_valid, w4_valid, hint_valid, b12_valid, w16_valid, b20_valid;
};
static_assert(offsetof(WIDTH_RECORD, hint) == 8 && offsetof(WIDTH_RECORD, b0_valid) == 21,
              "b0, w4, hint w8, b12, w16, b20, valid bytes at 21 to 26");

struct DOUBLE_DATA_RECORD {
    int32_t w0, w4, w8;
    bool b12;
    bool w0_valid, w4_valid, w8_valid, b12_valid;
};
static_assert(offsetof(DOUBLE_DATA_RECORD, w0_valid) == 13, "valid bytes at 13 to 16");

struct RUN_LENGTH_RECORD {
    int32_t hint;
    bool b4, b5;
    uint32_t w8;
    bool hint_valid, b4_valid, b5_valid, w8_valid;
};
static_assert(offsetof(RUN_LENGTH_RECORD, hint_valid) == 12, "valid bytes at 12 to 15");

struct CLK2_RECORD {
    int32_t hint;
    bool b4;
    int32_t w8, w12, w16;
    bool hint_valid, b4_valid, w8_valid, w12_valid, w16_valid;
};
static_assert(offsetof(CLK2_RECORD, hint_valid) == 20, "valid bytes at 20 to 24");

struct SELF_TEST_RECORD {
    int32_t hint, w4, w8;
    bool hint_valid, w4_valid, w8_valid;
};
static_assert(offsetof(SELF_TEST_RECORD, hint_valid) == 12, "valid bytes at 12 to 14");

struct IDLE_RECORD {
    int32_t hint, w4;
    bool b8, b9, b10;
    bool hint_valid, w4_valid, b8_valid, b9_valid, b10_valid;
};
static_assert(offsetof(IDLE_RECORD, hint_valid) == 11, "valid bytes at 11 to 15");

struct HINT_FLAG_RECORD {
    int32_t hint;
    bool b4;
    bool hint_valid, b4_valid;
};

struct HINT_RECORD {
    int32_t hint;
    bool hint_valid;
};

// A range's bound held within 32 bits.
int32_t bound(uint64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

}  // namespace

extern "C" VX_EXPORT bool rbc_get_rxpcs_8b10b_mode_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const MODE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_QVR_CODES* legal_values) {
    if (set(p->hint_valid))
        rbc_qvr_8b10b_modes(p->hint, set(p->b4_valid) && set(p->b4), set(p->w8_valid), p->w8, set(p->w12_valid),
                            p->w12, set(p->b16_valid), set(p->b16), legal_values, k_source);
    return !flags_set(flags);
}

extern "C" VX_EXPORT bool rbc_get_pcs_pld_width_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const WIDTH_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<int32_t>* legal_values) {
    bool has_device = false;
    const int32_t family = rbc_qvr_current_family(&has_device);
    if (flags_set(flags)) return false;
    if (!has_device || !set(p->hint_valid)) return true;
    const bool f42 = family == 42;
    const bool kind_valid = set(p->w4_valid), pma_valid = set(p->w16_valid);
    if (rbc_qvr_widths_by_hint(p->hint, set(p->b12_valid) && set(p->b12), f42, legal_values)) return true;
    switch (p->hint) {
        case 8: {
            const bool e = p->w4 == 1 || p->w4 == 2;
            if (pma_valid && kind_valid) {
                if (p->w16 == 10) {
                    push(legal_values, e ? std::initializer_list<int32_t>{8, 16} : std::initializer_list<int32_t>{10, 20});
                } else if (p->w16 == 20) {
                    legal_values->push_back(e ? 16 : 20);
                    if (!f42) legal_values->push_back(e ? 32 : 40);
                }
            } else if (pma_valid) {
                if (p->w16 == 10) {
                    push(legal_values, {8, 10, 16, 20});
                } else if (p->w16 == 20) {
                    push(legal_values, {16, 20});
                    if (!f42) push(legal_values, {32, 40});
                }
            } else if (kind_valid) {
                push(legal_values, e ? std::initializer_list<int32_t>{8, 16, 32}
                                     : std::initializer_list<int32_t>{10, 20, 40});
            } else {
                push(legal_values, {8, 10, 16, 20, 32, 40});
            }
            return true;
        }
        default: break;
    }
    if (rbc_get_protocol_hint_class(p->hint) != 7) return true;
    rbc_qvr_width_set(set(p->b0_valid), set(p->b0), kind_valid, p->w4, pma_valid, p->w16, f42, set(p->b20_valid),
                      set(p->b20), legal_values, k_source);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_rxpcs_use_double_data_mode_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const DOUBLE_DATA_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<bool>* legal_values) {
    if (set(p->b12_valid)) {
        const int32_t threshold = set(p->b12) ? 20 : 10;
        if (set(p->w4_valid))
            legal_values->push_back(p->w4 > threshold);
        else
            push(legal_values, {false, true});
    }
    return !flags_set(flags);
}

extern "C" VX_EXPORT bool rbc_get_rxpcs_cga_uint_run_length_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RUN_LENGTH_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RANGES* legal_values) {
    if (flags_set(flags)) return false;
    if (!set(p->hint_valid) || !set(p->w8_valid) || !set(p->b4_valid) || !set(p->b4)) {
        legal_values->emplace_back(4, 640);
        return true;
    }
    const uint64_t x = p->w8 / 2;
    switch (rbc_get_protocol_hint_class(p->hint)) {
        case 0: case 1: case 9: case 10: legal_values->emplace_back(bound(x), bound(32 * x)); break;
        case 7: legal_values->emplace_back(bound(x), bound((x <= 5 ? 32 : 64) * x)); break;
        case 20: case 21: legal_values->emplace_back(bound(x), bound(x)); break;
        default:
            if (x == 5) legal_values->emplace_back(160, 160);
            if (x == 10) legal_values->emplace_back(640, 640);
            break;
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_rxpcs_clk2_mux_select_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const CLK2_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_QVR_CODES* legal_values) {
    if (flags_set(flags)) return false;
    if (!set(p->hint_valid)) {
        push(legal_values, {0, 1, 2, 3});
        return true;
    }
    switch (rbc_get_protocol_hint_class(p->hint)) {
        case 0: legal_values->push_back(set(p->b4) ? 1 : 0); break;  // b4 read without its valid byte
        case 1: legal_values->push_back(2); break;
        case 8: case 20: legal_values->push_back(0); break;
        case 21: legal_values->push_back(1); break;
        case 9: case 10:
            if (!set(p->w8_valid))
                push(legal_values, {1, 2});
            else
                legal_values->push_back(p->w8 == 1 || p->w8 == 2 ? 2 : 1);
            break;
        default:
            if (!set(p->w8_valid))
                push(legal_values, {2, 0, 1});
            else if (p->w8 == 1)
                push(legal_values, {0, 1, 2, 3});
            else if (!set(p->b4_valid))
                push(legal_values, {0, 1});
            else if (!set(p->b4))
                legal_values->push_back(0);
            else
                legal_values->push_back(set(p->w16_valid) && p->w16 != 0 ? 2 : 1);
            break;
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_rxpcs_self_test_mode_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const SELF_TEST_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_QVR_CODES* legal_values) {
    if (flags_set(flags)) return false;
    static const int32_t k_all[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (!set(p->hint_valid)) {
        legal_values->insert(legal_values->end(), k_all, k_all + 10);
        return true;
    }
    switch (rbc_get_protocol_hint_class(p->hint)) {
        case 21:
            legal_values->push_back(7);
            legal_values->insert(legal_values->end(), k_all, k_all + 10);
            return true;
        case 20:
            if (!set(p->w8_valid))
                legal_values->insert(legal_values->end(), k_all, k_all + 10);
            else if (p->w8 == 8)
                push(legal_values, {0, 1, 3, 6});
            else if (p->w8 == 10)
                push(legal_values, {2, 6, 4});
            else if (p->w8 == 16)
                push(legal_values, {0, 3, 6});
            else if (p->w8 == 20)
                push(legal_values, {0, 3, 6, 4});
            else
                RBC_INTERNAL_ERROR("Invalid PMA serialization factor in RXPCS self test mode", k_source);
            return true;
        default: legal_values->push_back(7); return false;
    }
}

extern "C" VX_EXPORT bool rbc_get_rxpcs_disable_auto_idle_insertion_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const IDLE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<bool>* legal_values) {
    if (flags_set(flags)) return false;
    if (!set(p->hint_valid)) {
        push(legal_values, {false, true});
        return true;
    }
    switch (rbc_get_protocol_hint_class(p->hint)) {
        case 9: case 10: case 20: case 21: legal_values->push_back(false); break;
        case 0: case 1: case 8: legal_values->push_back(true); break;
        default: {
            const bool w4 = set(p->w4_valid) && p->w4 != 0;
            if (!set(p->b10_valid))
                push(legal_values, {false, true});
            else if (set(p->b10))
                push(legal_values, w4 && set(p->b8_valid) && !set(p->b8) ? std::initializer_list<bool>{true, false}
                                                                        : std::initializer_list<bool>{true});
            else
                push(legal_values, w4 && set(p->b9_valid) && set(p->b9) ? std::initializer_list<bool>{false, true}
                                                                       : std::initializer_list<bool>{false});
            break;
        }
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_rxpcs_pipe_auto_speed_nego_enable_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const HINT_FLAG_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<bool>* legal_values) {
    bool has_device = false;
    const int32_t family = rbc_qvr_current_family(&has_device);
    if (flags_set(flags)) return false;
    if (!has_device) return true;
    if (!set(p->hint_valid)) {
        push(legal_values, {false, true});
    } else if (family == 42) {
        legal_values->push_back(false);
    } else {
        const int32_t h = rbc_get_protocol_hint_class(p->hint);
        if (h == 9 || h == 10)
            push(legal_values, {true, false});
        else
            legal_values->push_back(false);
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_rxpcs_channel_bonding_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const HINT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_QVR_CODES* legal_values) {
    const int32_t family = rbc_qvr_current_family();
    if (set(p->hint_valid)) {
        switch (rbc_get_protocol_hint_class(p->hint)) {
            case 1: legal_values->push_back(1); break;
            case 9: push(legal_values, {0, 1, 2}); break;
            case 10:
                if (family == 7)
                    push(legal_values, {0, 1});
                else
                    push(legal_values, {0, 1, 2});
                break;
            default: legal_values->push_back(0); break;
        }
    }
    return !flags_set(flags);
}

namespace {

struct BIT_SLIP_RECORD {
    int32_t hint;
    bool b4, b5, b6;
    int32_t w8;
    bool b12;
    unsigned char unread[7];  // members the rule does not read
    bool hint_valid, b4_valid, b5_valid, b6_valid, w8_valid, b12_valid;
};
static_assert(offsetof(BIT_SLIP_RECORD, hint_valid) == 20, "valid bytes at 20 to 25");

struct PATTERN_LENGTH_RECORD {
    int32_t hint;
    bool b4, b5, b6;
    int32_t w8, w12;
    bool b16;
    int32_t w20, w24;
    bool b28;
    bool hint_valid, b4_valid, b5_valid, b6_valid, w8_valid, w12_valid, b16_valid, w20_valid, w24_valid, b28_valid;
};
static_assert(offsetof(PATTERN_LENGTH_RECORD, hint_valid) == 29, "valid bytes at 29 to 38");

struct BYTE_ORDER_RECORD {
    int32_t hint;
    bool b4, b5, b6;
    int32_t w8;
    bool b12, b13;
    int32_t w16, w20;
    bool ok[11];  // valid bytes 24 to 34: ok[1] guards the hint, ok[0] and ok[10] guard members not read here
};
static_assert(offsetof(BYTE_ORDER_RECORD, ok) == 24, "valid bytes at 24 to 34");

}  // namespace

extern "C" VX_EXPORT bool rbc_get_rxpcs_wa_bitslip_enable_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const BIT_SLIP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<bool>* legal_values) {
    if (!set(p->hint_valid)) {
        push(legal_values, {false, true});
        return !flags_set(flags);
    }
    bool handled = true;
    switch (p->hint) {
        case 8: push(legal_values, {false, true}); break;
        case 6: case 16: case 17: legal_values->push_back(true); break;
        case 11: case 12: case 13: case 19: case 21: legal_values->push_back(false); break;
        case 20:
            if (set(p->b6_valid) && set(p->b6) && set(p->w8_valid))
                legal_values->push_back(p->w8 == 4 || p->w8 == 6);
            else
                handled = false;
            break;
        default: handled = false; break;
    }
    switch (rbc_get_protocol_hint_class(p->hint)) {
        case 0: case 1: case 9: case 10: legal_values->push_back(false); break;
        case 7:
            if (handled) break;
            if (set(p->b4_valid) && set(p->b4)) {
                legal_values->push_back(true);
                handled = true;
            }
            // Kept as the rule has it: the b5 condition removes what the list holds, the caller's values too.
            if (set(p->b5_valid) && set(p->b12_valid) && set(p->b5) && !set(p->b12)) {
                if (legal_values->empty())
                    legal_values->push_back(false);
                else
                    legal_values->clear();
            } else if (!handled) {
                push(legal_values, {false, true});
            }
            break;
        default:
            if (!handled) push(legal_values, {false, true});
            break;
    }
    return !flags_set(flags);
}

extern "C" VX_EXPORT bool rbc_get_rxpcs_wa_align_pattern_length_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const PATTERN_LENGTH_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_QVR_CODES* legal_values) {
    static const std::initializer_list<int32_t> k_all = {7, 8, 10, 16, 20, 32};
    bool result = true;
    auto finish = [&] { return !flags_set(flags) && result; };
    if (!set(p->hint_valid)) {
        push(legal_values, k_all);
        return finish();
    }
    const bool w24 = set(p->w24_valid);
    bool handled = true;
    switch (p->hint) {
        case 6: push(legal_values, {8, 16}); break;
        case 11: case 12: legal_values->push_back(16); break;
        case 13: push(legal_values, {16, 32}); break;
        case 16: case 17: push(legal_values, {7, 10}); break;
        case 19: legal_values->push_back(10); break;
        case 8:
            if (set(p->b6_valid) && set(p->b6))
                result = false;
            else if (!w24 || p->w24 == 20)
                push(legal_values, {10, 20});
            else if (p->w24 == 10)
                legal_values->push_back(10);
            break;
        case 20:
            if (set(p->b16_valid) && set(p->w20_valid) && w24 && set(p->b16)) {
                const int32_t w = p->w24;
                switch (p->w20) {
                    case 4: case 6: legal_values->push_back(7); break;
                    case 0:
                        if (w == 8 || w == 16) legal_values->push_back(16);
                        if (w == 20) legal_values->push_back(20);
                        break;
                    case 1: legal_values->push_back(16); break;
                    case 2: legal_values->push_back(10); break;
                    case 3:
                        if (w == 8) legal_values->push_back(16);
                        if (w == 16) legal_values->push_back(32);
                        if (w == 20) legal_values->push_back(40);
                        break;
                    default: break;
                }
            } else {
                handled = false;
            }
            break;
        case 21:
            if (w24 && p->w24 == 10) legal_values->push_back(10);
            if (w24 && p->w24 == 20) legal_values->push_back(20);
            break;
        default: handled = false; break;
    }
    const int32_t h = rbc_get_protocol_hint_class(p->hint);
    if (h == 9 || h == 10) {
        legal_values->push_back(10);
        return finish();
    }
    if (h == 0 || h == 1) {
        push(legal_values, {7, 10});
        return finish();
    }
    if (handled) return finish();
    const bool b4 = set(p->b4_valid) && set(p->b4), b6 = set(p->b6_valid) && set(p->b6);
    if (!w24 && !set(p->b28_valid)) {
        if (b4 || b6)
            result = false;
        else
            push(legal_values, k_all);
        return finish();
    }
    if (!w24) {
        push(legal_values, set(p->b28) ? k_all : std::initializer_list<int32_t>{7, 10, 16});
    } else {
        switch (p->w24) {
            case 8: legal_values->push_back(16); break;
            case 10: push(legal_values, {7, 10}); break;
            case 16: push(legal_values, {8, 16, 32}); break;
            case 20: push(legal_values, {7, 10, 20}); break;
            default: break;
        }
    }
    if (b4 || b6) result = false;
    return finish();
}

extern "C" VX_EXPORT bool rbc_get_rxpcs_byte_order_mode_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const BYTE_ORDER_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_QVR_CODES* legal_values) {
    if (flags_set(flags)) return false;
    // ok[k] guards the byte 24 + k.
    auto ok = [&](int at) { return set(p->ok[at - 24]); };
    if (!ok(25)) {
        legal_values->push_back(0);
        return true;
    }
    bool handled = false;
    switch (p->hint) {
        case 6: case 11: case 16: case 17: case 19: legal_values->push_back(0); handled = true; break;
        default: break;
    }
    const bool b4 = set(p->b4), b5 = set(p->b5), b6 = set(p->b6), b12 = set(p->b12), b13 = set(p->b13);
    switch (rbc_get_protocol_hint_class(p->hint)) {
        case 0: case 1: case 9: case 10: case 20: legal_values->push_back(0); break;
        case 21:
            if (ok(33) && p->w20 == 10) legal_values->push_back(2);
            if (ok(33) && p->w20 == 20) legal_values->push_back(0);
            break;
        case 8:
            if (ok(33) && ok(32) && p->w20 == 20)
                push(legal_values, p->w16 != 0 ? std::initializer_list<int32_t>{5, 2, 0}
                                               : std::initializer_list<int32_t>{6, 3, 0});
            else
                legal_values->push_back(0);
            break;
        default:
            if (handled || !ok(34)) break;
            if (ok(24)) {
                if ((ok(26) && b4) || (ok(27) && b5) ||
                    (ok(28) && ok(27) && ok(29) && !b6 && !b5 && (p->w8 == 7 || p->w8 == 8 || p->w8 == 10)) ||
                    (ok(30) && b12) || (ok(31) && !b13)) {
                    legal_values->push_back(0);
                } else {
                    legal_values->push_back(0);
                    if (ok(33) && ok(32) && p->w20 == 16) legal_values->push_back(4);
                    if (ok(33) && ok(32) && p->w20 == 20) legal_values->push_back(p->w16 != 0 ? 5 : 6);
                }
            } else {
                legal_values->push_back(0);
                if (!ok(33)) break;
                if (p->w20 == 8 && ok(26) && ok(27) && ok(28) && ok(31) && !b4 && !b5 && !b6 && b13)
                    legal_values->push_back(1);
                else if (p->w20 == 10 && ok(26) && ok(28) && ok(30) && ok(31) && ok(32) && !b4 && !b12 && b6 && b13 &&
                         p->w16 != 0)
                    legal_values->push_back(2);
            }
            break;
    }
    return true;
}
