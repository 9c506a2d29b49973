// The hand-written QVR transmitter PCS getters: channel bonding, automatic
// speed negotiation, double data mode, the 8B/10B mode and the PCS-to-fabric
// width.
#include <cstddef>

#include "dev_part_manager.h"
#include "familyhelper.h"
#include "rbc_hssi_util.h"
#include "rbc_qvr_hssi_pcs.h"
#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

const char* const k_source = "db/rbc/rbc_qvr_hssi_tx_pcs";

bool flags_set(const RBC_RULE_FLAGS* flags) { return rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1); }
bool set(const bool& b) { return rbc_byte_is_set(b); }

template <class T>
void push(RBC_LEGAL_VALUES<T>* out, std::initializer_list<T> values) {
    out->insert(out->end(), values.begin(), values.end());
}

struct BONDING_RECORD {
    int32_t hint, w4;
    bool b8;
    bool hint_valid, w4_valid, b8_valid;
};
static_assert(offsetof(BONDING_RECORD, hint_valid) == 9, "the hint's valid byte at 9");

struct HINT_RECORD {
    int32_t hint;
    bool hint_valid;
};

struct DOUBLE_DATA_RECORD {
    int32_t hint;
    uint32_t w4, w8;
    bool hint_valid, w4_valid, w8_valid;
};
static_assert(offsetof(DOUBLE_DATA_RECORD, hint_valid) == 12, "valid bytes at 12 to 14");

struct MODE_RECORD {
    int32_t hint;
    bool b4;
    uint32_t w8, w12;
    bool hint_valid, b4_valid, w8_valid, w12_valid;
};
static_assert(offsetof(MODE_RECORD, hint_valid) == 16, "valid bytes at 16 to 19");

struct WIDTH_RECORD {
    bool b0;
    int32_t w4, hint;
    bool b12;
    uint32_t w16;
    bool b0_valid, w4_valid, hint_valid, b12_valid, w16_valid;
};
static_assert(offsetof(WIDTH_RECORD, hint) == 8 && offsetof(WIDTH_RECORD, b0_valid) == 20,
              "b0, w4, hint w8, b12, w16, valid bytes at 20 to 24");

// Widths as bits of a mask: 8, 10, 16, 20, 32, 40.
constexpr uint32_t k_widths[] = {8, 10, 16, 20, 32, 40};

unsigned width_bit(uint64_t w) {
    for (unsigned k = 0; k < 6; ++k)
        if (k_widths[k] == w) return 1u << k;
    return 0;
}

}  // namespace

void rbc_qvr_width_set(bool b0_valid, bool b0, bool w4_valid, int32_t w4, bool w16_valid, uint32_t w16, bool f42,
                       bool b20_valid, bool b20, RBC_LEGAL_VALUES<int32_t>* legal_values, const char* source) {
    unsigned a = 0x3f;  // {8, 10, 16, 20, 32, 40}
    bool emptied = false;
    if (w16_valid) {
        // Widths in 64 bits: doubling a caller's width never wraps.
        const uint64_t w = w16;
        if (w == 8)
            a &= ~(width_bit(10) | width_bit(20) | width_bit(32) | width_bit(40));
        else if (w == 10)
            a &= ~(width_bit(32) | width_bit(40));
        else if (w == 16)
            a &= ~(width_bit(8) | width_bit(10) | width_bit(20) | width_bit(40) | (f42 ? width_bit(32) : 0));
        else if (w == 20)
            a &= ~(width_bit(8) | width_bit(10) | (f42 ? width_bit(32) | width_bit(40) : 0));
        else
            emptied = true;
        uint64_t c = w;
        if (!emptied && b0_valid) {
            if (b0) {
                a &= ~width_bit(w);
                if (w % 10 == 0) a &= ~width_bit(4 * w / 5);
                c = 2 * w;
            } else {
                a &= ~width_bit(2 * w);
                if (w % 10 == 0) a &= ~width_bit(8 * w / 5);
            }
        }
        if (!emptied && w4_valid) {
            if (w4 == 1 || w4 == 2) {
                if (c % 10 != 0)
                    emptied = true;
                else
                    a &= ~(width_bit(c) | width_bit(2 * c));
            } else if (c % 10 == 0) {
                a &= ~(width_bit(4 * c / 5) | width_bit(8 * c / 5));
            }
        }
        if (emptied) a = 0;
        if (!emptied && b0_valid && w4_valid && !f42 && __builtin_popcount(a) != 1)
            RBC_INTERNAL_ERROR("avail_values.size() == 1", source);
    }
    // The receiver's step: its double-width switch.
    if (!emptied && b20_valid) {
        if (b20)
            a &= ~(width_bit(8) | width_bit(10) | (f42 ? width_bit(32) | width_bit(40) : 0));
        else
            a &= ~(width_bit(32) | width_bit(40));
    }
    legal_values->clear();
    for (unsigned k = 0; k < 6; ++k)
        if (a & (1u << k)) legal_values->push_back(static_cast<int32_t>(k_widths[k]));
}

bool rbc_qvr_widths_by_hint(int32_t hint, bool b12, bool f42, RBC_LEGAL_VALUES<int32_t>* legal_values) {
    switch (hint) {
        case 0: case 9: push(legal_values, {8, 16}); return true;
        case 1: case 12: case 19: case 21: legal_values->push_back(16); return true;
        case 11: legal_values->push_back(8); return true;
        case 16: legal_values->push_back(20); return true;
        case 17: push(legal_values, {10, 20}); return true;
        case 20: push(legal_values, {8, 10, 16, 20}); return true;
        case 6: case 13:
            if (!f42) legal_values->push_back(32);
            return true;
        case 10:
            if (!f42) legal_values->push_back(b12 ? 8 : 16);
            return true;
        default: return false;
    }
}

int32_t rbc_qvr_current_family(bool* has_device) {
    if (has_device) *has_device = DMGR_UTILITY::get_current_device() != nullptr;
    return RBC_DEVICE_UTILITY::get_family_enum();
}

void rbc_qvr_8b10b_none_test(RBC_QVR_CODES* legal_values, const char* source) {
    if (legal_values->empty()) {
        legal_values->push_back(0);
        return;
    }
    if ((*legal_values)[0] != 0) RBC_INTERNAL_ERROR("(*legal_values)[0] == CDB_CDR_8B10B_MODE_NONE", source);
}

extern "C" VX_EXPORT bool rbc_get_txpcs_channel_bonding_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const BONDING_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_QVR_CODES* legal_values) {
    const int32_t family = rbc_qvr_current_family();
    if (set(p->hint_valid)) {
        switch (p->hint) {
            case 6: case 11: case 12: case 13: case 16: case 17: case 19: legal_values->push_back(0); break;
            default:
                switch (rbc_get_protocol_hint_class(p->hint)) {
                    case 0: case 20: case 21: legal_values->push_back(0); break;
                    case 1: legal_values->push_back(1); break;
                    case 8: push(legal_values, {0, 1}); break;
                    case 10:
                        if (family == 7)
                            push(legal_values, {0, 1});
                        else
                            push(legal_values, {0, 1, 2});
                        break;
                    default: push(legal_values, {0, 1, 2}); break;
                }
        }
    }
    return !flags_set(flags);
}

extern "C" VX_EXPORT bool rbc_get_txpcs_pipe_auto_speed_nego_enable_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const HINT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<bool>* legal_values) {
    if (flags_set(flags)) return false;
    bool has_device = false;
    const int32_t family = rbc_qvr_current_family(&has_device);
    if (!has_device) return true;
    if (!set(p->hint_valid))
        push(legal_values, {false, true});
    else
        legal_values->push_back(rbc_get_protocol_hint_class(p->hint) == 10 && family != 42);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_txpcs_use_double_data_mode_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const DOUBLE_DATA_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<bool>* legal_values) {
    // The class is asked only for its internal errors.
    if (set(p->hint_valid)) (void)rbc_get_protocol_hint_class(p->hint);
    if (set(p->w4_valid) && set(p->w8_valid))
        legal_values->push_back(p->w4 > p->w8);
    else
        push(legal_values, {false, true});
    return !flags_set(flags);
}

void rbc_qvr_8b10b_modes(int32_t hint, bool b4, bool w8_valid, uint32_t w8, bool w12_valid, uint32_t w12,
                         bool b16_valid, bool b16, RBC_QVR_CODES* legal_values, const char* source) {
    auto by_w12 = [&](int32_t low, int32_t high) {
        if (!w12_valid)
            push(legal_values, {low, high});
        else
            legal_values->push_back(w12 <= 10 ? low : high);
    };
    switch (hint) {
        case 0: case 1: case 9: case 10: case 19: legal_values->push_back(1); break;
        case 6: case 11: case 12: case 13: case 16: case 17: case 20: legal_values->push_back(0); break;
        case 21: by_w12(1, 2); break;
        case 8:
            if (b4) {
                legal_values->push_back(0);
            } else if (!w8_valid) {
                if (!w12_valid)
                    push(legal_values, {0, 1, 2});
                else
                    push(legal_values, {0, w12 <= 10 ? 1 : 2});
            } else if (w8 == 8) {
                legal_values->push_back(1);
            } else if (w8 == 16) {
                by_w12(1, 2);
            } else if (w8 == 10 || w8 == 20 || w8 == 40) {
                rbc_qvr_8b10b_none_test(legal_values, source);
            } else if (w8 == 32) {
                legal_values->push_back(2);
            }
            break;
        case 7: {
            bool one = true, two = true;
            if (b4) legal_values->push_back(0);
            if (w12_valid) {
                if (w12 % 8 == 0 && w12 != 40)
                    rbc_qvr_8b10b_none_test(legal_values, source);
                else if (w12 <= 10)
                    two = false;
                else
                    one = false;
            }
            if (w8_valid) {
                if (w8 % 10 == 0)
                    rbc_qvr_8b10b_none_test(legal_values, source);
                else if (w8 <= 10)
                    two = false;
            }
            if (b16_valid) (b16 ? one : two) = false;
            if (legal_values->empty()) {
                legal_values->push_back(0);
                if (one) legal_values->push_back(1);
                if (two) legal_values->push_back(2);
            }
            break;
        }
        default: break;
    }
}

extern "C" VX_EXPORT bool rbc_get_txpcs_8b10b_mode_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const MODE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_QVR_CODES* legal_values) {
    if (set(p->hint_valid))
        rbc_qvr_8b10b_modes(p->hint, set(p->b4_valid) && set(p->b4), set(p->w8_valid), p->w8, set(p->w12_valid),
                            p->w12, false, false, legal_values, k_source);
    return !flags_set(flags);
}

extern "C" VX_EXPORT bool rbc_get_txpcs_pcs_pld_width_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const WIDTH_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<int32_t>* legal_values) {
    bool has_device = false;
    const int32_t family = rbc_qvr_current_family(&has_device);
    if (flags_set(flags)) return false;
    if (!has_device || !set(p->hint_valid)) return true;
    const bool f42 = family == 42;
    if (rbc_qvr_widths_by_hint(p->hint, set(p->b12_valid) && set(p->b12), f42, legal_values)) return true;
    switch (p->hint) {
        case 8: {
            const bool e = set(p->w4_valid) && (p->w4 == 1 || p->w4 == 2);
            if (!set(p->w16_valid)) {
                push(legal_values, {8, 10, 16, 20, 32, 40});
            } else if (p->w16 == 10) {
                if (e)
                    push(legal_values, {8, 16});
                else if (set(p->w4_valid))
                    push(legal_values, {10, 20});
                else
                    push(legal_values, {8, 10, 16, 20});
            } else if (p->w16 == 20) {
                if (e)
                    push(legal_values, f42 ? std::initializer_list<int32_t>{16} : std::initializer_list<int32_t>{16, 32});
                else if (set(p->w4_valid))
                    push(legal_values, f42 ? std::initializer_list<int32_t>{20} : std::initializer_list<int32_t>{20, 40});
                else
                    push(legal_values,
                         f42 ? std::initializer_list<int32_t>{16, 20} : std::initializer_list<int32_t>{16, 20, 32, 40});
            }
            return true;
        }
        default: break;
    }
    if (rbc_get_protocol_hint_class(p->hint) != 7) return true;
    rbc_qvr_width_set(set(p->b0_valid), set(p->b0), set(p->w4_valid), p->w4, set(p->w16_valid), p->w16, f42, false,
                      false, legal_values, k_source);
    return true;
}

namespace {

struct LIMIT_RECORD {
    int32_t w0, w4;
    bool b8, b9;
    bool w0_valid, w4_valid, b8_valid, b9_valid;
};
static_assert(offsetof(LIMIT_RECORD, w0_valid) == 10, "w0, w4, b8, b9, valid bytes at 10 to 13");

// The current part's speed and temperature grades, when the limits apply at
// all: no flag, a current device with an orderable part, w0 given, b9 set and
// w4 given as 4.
bool limit_grades(const LIMIT_RECORD* p, const RBC_RULE_FLAGS* flags, int32_t* speed, int32_t* temperature) {
    if (flags_set(flags) || !DMGR_UTILITY::get_current_device()) return false;
    if (!set(p->w0_valid) || !set(p->b9) || !set(p->w4_valid) || p->w4 != 4) return false;
    const DEV_PART_ENUM part = rbc_get_current_part();
    if (static_cast<int32_t>(part) >= static_cast<int32_t>(DEV_PART_GENERIC) ||
        static_cast<int32_t>(part) <= static_cast<int32_t>(DEV_PART_INVALID))
        return false;
    const DEV_PART_MANAGER parts;
    *speed = static_cast<int32_t>(parts.get_speed_of(part));
    *temperature = static_cast<int32_t>(parts.get_temperature_grade_of(part));
    return true;
}

}  // namespace

extern "C" VX_EXPORT bool rbc_get_txpcs_protocol_hint_speed_grade_limit_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const LIMIT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_QVR_CODES* legal_values) {
    int32_t s = 0, t = 0;
    if (!limit_grades(p, flags, &s, &t) || !set(p->b8)) return false;
    const bool slow = (p->w0 == 1 && s >= 13) || (p->w0 == 2 && (t == 2 ? s >= 13 : s >= 12));
    if (slow) legal_values->push_back(9);
    return slow;
}

extern "C" VX_EXPORT bool rbc_get_txpcs_channel_bonding_speed_grade_limit_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const LIMIT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_QVR_CODES* legal_values) {
    int32_t s = 0, t = 0;
    if (!limit_grades(p, flags, &s, &t) || p->w0 != 10 || !set(p->b8)) return false;
    if (s >= 13) {
        legal_values->push_back(0);
        return true;
    }
    if (s == 12 && t == 1) {
        push(legal_values, {0, 1});
        return true;
    }
    return false;
}
