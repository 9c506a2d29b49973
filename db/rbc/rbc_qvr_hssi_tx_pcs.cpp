// The hand-written QVR transmitter PCS getters: channel bonding, automatic
// speed negotiation, double data mode, the 8B/10B mode and the PCS-to-fabric
// width.
#include <cstddef>

#include "dev_part_manager.h"
#include "familyhelper.h"
#include "rbc_hssi_util.h"
#include "rbc_qvr_hssi_pcs.h"
#include "rbc_pcs_body.h"
#include "rbc_report.h"
#include "rulecasts.h"

namespace {

// Handed to the shared helpers below so that an internal error names the file whose getter called
// them.
const char* const k_source = "db/rbc/rbc_qvr_hssi_tx_pcs";

using namespace rbc_pcs_steps;

}  // namespace

// Starts from all six widths and strikes out those each known input excludes; an input whose valid
// flag is false strikes out nothing. Take w16 = 10, b0 true, w4 = 1, not f42: 10 leaves {8, 10,
// 16, 20}, b0 removes 10 and 8, and w4 removes 20, which leaves {16}.
void rbc_qvr_width_set(bool b0_valid, bool b0, bool w4_valid, int32_t w4, bool w16_valid, uint32_t w16, bool f42,
                       bool b20_valid, bool b20, RBC_LEGAL_VALUES<int32_t>* legal_values, const char* source) {
    unsigned a = 0x3f;  // {8, 10, 16, 20, 32, 40}
    bool emptied = false;
    if (w16_valid) {
        // Widths in 64 bits: doubling a caller's width never wraps.
        const uint64_t w = w16;
        // Off f42, 8 leaves {8, 16}, 10 leaves {8, 10, 16, 20}, 16 leaves {16, 32} and 20 leaves
        // {16, 20, 32, 40}. On f42 the last two shrink to {16} and {16, 20}. Any other width
        // leaves nothing.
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
        // `c` is the width the w4 step works on: doubled when b0 is known and true, otherwise `w`
        // itself.
        uint64_t c = w;
        if (!emptied && b0_valid) {
            if (b0) {
                a &= ~width_bit(w);
                // A multiple of ten has a partner at four fifths of its size, 8 for 10 and 16 for
                // 20, which must go together with it. With b0 false the doubled pair goes instead:
                // 20 and 16 for a width of 10.
                if (w % 10 == 0) a &= ~width_bit(4 * w / 5);
                c = 2 * w;
            } else {
                a &= ~width_bit(2 * w);
                if (w % 10 == 0) a &= ~width_bit(8 * w / 5);
            }
        }
        if (!emptied && w4_valid) {
            // Values 1 and 2 keep only the four-fifths partners, so they need a multiple of ten:
            // with w16 = 16 they leave no width at all. Any other value removes the partners and
            // keeps the tens.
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
        // With b0 and w4 both known, the steps above must have left one width. f42 is exempt
        // because its cuts can leave none: width 20, b0 true and w4 = 0 call for 40, which f42 has
        // already lost.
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
    // Unlike the getters that append, this replaces whatever the list held. The values come out in
    // the order of k_widths, so bit k of the mask must stand for entry k of that table.
    legal_values->clear();
    for (unsigned k = 0; k < 6; ++k)
        if (a & (1u << k)) legal_values->push_back(static_cast<int32_t>(k_widths[k]));
}

// The result tells whether the hint settles the question, not whether a width was found. Hint 6 on
// f42 returns true with nothing added, and the caller must stop there; false leaves the list
// untouched for the caller to work out.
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
    // The pointer is optional. The family is read even when no device is current, so callers that
    // care must look at this flag.
    if (has_device) *has_device = DMGR_UTILITY::get_current_device() != nullptr;
    return RBC_DEVICE_UTILITY::get_family_enum();
}

void rbc_qvr_8b10b_none_test(RBC_QVR_CODES* legal_values, const char* source) {
    // Makes sure the list starts with 0 without adding it twice, so the mode rules can call this
    // repeatedly as several widths point to mode 0.
    if (legal_values->empty()) {
        legal_values->push_back(0);
        return;
    }
    if ((*legal_values)[0] != 0) RBC_INTERNAL_ERROR("(*legal_values)[0] == CDB_CDR_8B10B_MODE_NONE", source);
}

RBC_PCS_GETTER(txpcs_channel_bonding_qvr_hssi) {
    const int32_t family = rbc_qvr_current_family();
    if (set(p->ok9)) {
        switch (p->w0) {
            // These hints are answered directly, without asking for their class; the rest go by
            // class. With an unknown hint nothing is added.
            case 6: case 11: case 12: case 13: case 16: case 17: case 19: legal_values->push_back(0); break;
            default:
                switch (rbc_get_protocol_hint_class(p->w0)) {
                    case 0: case 20: case 21: legal_values->push_back(0); break;
                    case 1: legal_values->push_back(1); break;
                    case 8: push(legal_values, {0, 1}); break;
                    case 10:
                        // Only class 10 depends on the family: family 7 loses the value 2.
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

RBC_PCS_GETTER(txpcs_pipe_auto_speed_nego_enable_qvr_hssi) {
    if (flags_set(flags)) return false;
    bool has_device = false;
    const int32_t family = rbc_qvr_current_family(&has_device);
    // A missing device still counts as success but adds nothing, whereas a set flag returned false
    // above.
    if (!has_device) return true;
    // An unknown hint leaves both values open. A known one fixes the answer: true only for class
    // 10 outside family 42.
    if (!set(p->ok4))
        push(legal_values, {false, true});
    else
        legal_values->push_back(rbc_get_protocol_hint_class(p->w0) == 10 && family != 42);
    return true;
}

RBC_PCS_GETTER(txpcs_use_double_data_mode_qvr_hssi) {
    // The class is asked only for its internal errors.
    if (set(p->ok12)) (void)rbc_get_protocol_hint_class(p->w0);
    // With both widths known a single value remains. The comparison is strict: 40 against 20 gives
    // true, 20 against 20 gives false.
    if (set(p->ok13) && set(p->ok14))
        legal_values->push_back(p->u4 > p->u8);
    else
        push(legal_values, {false, true});
    return !flags_set(flags);
}

void rbc_qvr_8b10b_modes(int32_t hint, bool b4, bool w8_valid, uint32_t w8, bool w12_valid, uint32_t w12,
                         bool b16_valid, bool b16, RBC_QVR_CODES* legal_values, const char* source) {
    // Picks by the width w12: up to 10 gives the low mode, above 10 the high one, and an unknown
    // width offers both.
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
            // The inputs rank b4, then w8, then w12. With b4 clear, w8 = 16 and w12 = 20 give mode
            // 2, while w8 = 20 gives mode 0 whatever w12 is.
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
            // Hint 7 works by elimination: `one` and `two` say whether modes 1 and 2 are still
            // possible, and a list that is no longer empty means mode 0 has been forced.
            bool one = true, two = true;
            if (b4) legal_values->push_back(0);
            if (w12_valid) {
                // 40 divides by both 8 and 10, so it is kept out of the multiples of 8 that force
                // mode 0 and only rules out mode 1.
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
            // True rules out mode 1 and false rules out mode 2.
            if (b16_valid) (b16 ? one : two) = false;
            // Nothing forced mode 0, so it is offered along with the modes still possible. w12 =
            // 20 with w8 = 16 gives {0, 2}; w12 = 20 with w8 = 20 has already forced {0} and skips
            // this.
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

RBC_PCS_GETTER(txpcs_8b10b_mode_qvr_hssi) {
    // b4 counts as false when unknown, and b16 is passed as unknown, so hint 7 is decided here by
    // b4 and the two widths alone.
    if (set(p->ok16))
        rbc_qvr_8b10b_modes(p->w0, set(p->ok17) && set(p->b4), set(p->ok18), p->u8, set(p->ok19),
                            p->u12, false, false, legal_values, k_source);
    return !flags_set(flags);
}

RBC_PCS_GETTER(txpcs_pcs_pld_width_qvr_hssi) {
    bool has_device = false;
    const int32_t family = rbc_qvr_current_family(&has_device);
    if (flags_set(flags)) return false;
    if (!has_device || !set(p->ok22)) return true;
    const bool f42 = family == 42;
    // The fixed table comes first; hint 8 and the hints of class 7 are among those it leaves open,
    // and they are handled below.
    if (rbc_qvr_widths_by_hint(p->w8, set(p->ok23) && set(p->b12), f42, legal_values)) return true;
    switch (p->w8) {
        case 8: {
            // An unknown w4 also makes `e` false, so the branches below test ok21 again to tell
            // "neither 1 nor 2" from "unknown". For u16 = 10 these give {8, 16} with `e`, {10, 20}
            // without it, and all four when unknown.
            const bool e = set(p->ok21) && (p->w4 == 1 || p->w4 == 2);
            if (!set(p->ok24)) {
                push(legal_values, {8, 10, 16, 20, 32, 40});
            } else if (p->u16 == 10) {
                if (e)
                    push(legal_values, {8, 16});
                else if (set(p->ok21))
                    push(legal_values, {10, 20});
                else
                    push(legal_values, {8, 10, 16, 20});
            } else if (p->u16 == 20) {
                // The same three-way split one size up, with 32 and 40 left out on f42. A known
                // u16 other than 10 and 20 adds nothing.
                if (e)
                    push(legal_values, f42 ? std::initializer_list<int32_t>{16} : std::initializer_list<int32_t>{16, 32});
                else if (set(p->ok21))
                    push(legal_values, f42 ? std::initializer_list<int32_t>{20} : std::initializer_list<int32_t>{20, 40});
                else
                    push(legal_values,
                         f42 ? std::initializer_list<int32_t>{16, 20} : std::initializer_list<int32_t>{16, 20, 32, 40});
            }
            return true;
        }
        default: break;
    }
    // A hint of any other class succeeds with nothing added.
    if (rbc_get_protocol_hint_class(p->w8) != 7) return true;
    rbc_qvr_width_set(set(p->ok20), set(p->b0), set(p->ok21), p->w4, set(p->ok24), p->u16, f42, false,
                      false, legal_values, k_source);
    return true;
}

namespace {

// The current part's speed and temperature grades, when the limits apply at
// all: no flag, a current device with an orderable part, w0 given, b9 set and
// w4 given as 4.
template <class RECORD>
bool limit_grades(const RECORD* p, const RBC_RULE_FLAGS* flags, int32_t* speed, int32_t* temperature) {
    if (flags_set(flags) || !DMGR_UTILITY::get_current_device()) return false;
    if (!set(p->ok10) || !set(p->b9) || !set(p->ok11) || p->w4 != 4) return false;
    const DEV_PART_ENUM part = rbc_get_current_part();
    // The catalogue is asked for grades only after this range test, so both ends, invalid and
    // generic, are excluded.
    if (static_cast<int32_t>(part) >= static_cast<int32_t>(DEV_PART_GENERIC) ||
        static_cast<int32_t>(part) <= static_cast<int32_t>(DEV_PART_INVALID))
        return false;
    const DEV_PART_MANAGER parts;
    *speed = static_cast<int32_t>(parts.get_speed_of(part));
    *temperature = static_cast<int32_t>(parts.get_temperature_grade_of(part));
    return true;
}

}  // namespace

RBC_PCS_GETTER(txpcs_protocol_hint_speed_grade_limit_qvr_hssi) {
    int32_t s = 0, t = 0;
    // A false result means no limit applies and leaves the list alone; it does not mean that no
    // value is legal.
    if (!limit_grades(p, flags, &s, &t) || !set(p->b8)) return false;
    // For w0 = 2 the threshold depends on the temperature grade: speed 12 is slow at t = 1 but not
    // at t = 2, where it takes 13. For w0 = 1 it is 13 at any temperature.
    const bool slow = (p->w0 == 1 && s >= 13) || (p->w0 == 2 && (t == 2 ? s >= 13 : s >= 12));
    if (slow) legal_values->push_back(9);
    return slow;
}

RBC_PCS_GETTER(txpcs_channel_bonding_speed_grade_limit_qvr_hssi) {
    int32_t s = 0, t = 0;
    if (!limit_grades(p, flags, &s, &t) || p->w0 != 10 || !set(p->b8)) return false;
    // From 13 up the temperature no longer matters and only 0 remains. Speed 12 is limited to {0,
    // 1}, and only at temperature grade 1; any other pair is unlimited and returns false.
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
