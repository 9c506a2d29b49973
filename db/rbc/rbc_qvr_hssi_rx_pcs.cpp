// The hand-written QVR receiver PCS getters: the 8B/10B mode, the
// PCS-to-fabric width, double data mode, run length, the second clock
// multiplexer, self test, idle insertion, speed negotiation and bonding.
#include <climits>
#include <cstddef>

#include "familyhelper.h"
#include "rbc_hssi_util.h"
#include "rbc_qvr_hssi_pcs.h"
#include "rbc_pcs_body.h"
#include "rbc_report.h"

namespace {

// Works out which values a receiver PCS setting may take from the inputs known so far, appending
// them to the caller's legal_values. The ok members are validity bytes: depending on the getter, a
// missing input yields a wide candidate list, a fixed fallback or nothing at all. The rules then
// branch on the exact hint, on its class from rbc_get_protocol_hint_class, or on the device
// family. Getters that test flags first leave the list untouched when they return false for that
// reason; those that test flags last have already appended, so false does not mean that nothing
// was added.
const char* const k_source = "db/rbc/rbc_qvr_hssi_rx_pcs";

using namespace rbc_pcs_steps;

using RANGES = RBC_LEGAL_VALUES<std::pair<int32_t, int32_t>>;

// A range's bound held within 32 bits.
int32_t bound(uint64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

}  // namespace

// Adds nothing while ok17 is clear. The b4 input counts as false unless ok18 vouches for it,
// whereas ok21 and b16 go to the helper separately, so the helper can tell unknown from clear.
RBC_PCS_GETTER(rxpcs_8b10b_mode_qvr_hssi) {
    if (set(p->ok17))
        rbc_qvr_8b10b_modes(p->w0, set(p->ok18) && set(p->b4), set(p->ok19), p->u8, set(p->ok20),
                            p->u12, set(p->ok21), set(p->b16), legal_values, k_source);
    return !flags_set(flags);
}

// Without a device or a valid hint the answer is true with nothing added, so a caller must not
// read true as "the list has entries". Rules are tried from specific to general: the per-hint
// helper, then hint 8, then class 7.
RBC_PCS_GETTER(pcs_pld_width_qvr_hssi) {
    bool has_device = false;
    const int32_t family = rbc_qvr_current_family(&has_device);
    if (flags_set(flags)) return false;
    if (!has_device || !set(p->ok23)) return true;
    const bool f42 = family == 42;
    const bool kind_valid = set(p->ok22), pma_valid = set(p->ok25);
    // A true result means the helper has settled this hint, so the rules below must not add to it.
    if (rbc_qvr_widths_by_hint(p->w8, set(p->ok24) && set(p->b12), f42, legal_values)) return true;
    switch (p->w8) {
        case 8: {
            // Chooses the multiples of 8 over the multiples of 10. It is computed before
            // kind_valid is tested, but only the branches where kind_valid holds use it.
            const bool e = p->w4 == 1 || p->w4 == 2;
            if (pma_valid && kind_valid) {
                if (p->u16 == 10) {
                    push(legal_values, e ? std::initializer_list<int32_t>{8, 16} : std::initializer_list<int32_t>{10, 20});
                } else if (p->u16 == 20) {
                    // A u16 of 20 gives the equal width and, except on family 42, its double. With
                    // w4 at 1 that is 16 and 32, and on family 42 just 16.
                    legal_values->push_back(e ? 16 : 20);
                    if (!f42) legal_values->push_back(e ? 32 : 40);
                }
            } else if (pma_valid) {
                // With w4 unknown, both the 8-based and the 10-based widths stay possible for the
                // given u16.
                if (p->u16 == 10) {
                    push(legal_values, {8, 10, 16, 20});
                } else if (p->u16 == 20) {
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
    // Classes other than 7 have no width rule here, so they return true with the list as it
    // stands.
    if (rbc_get_protocol_hint_class(p->w8) != 7) return true;
    rbc_qvr_width_set(set(p->ok21), set(p->b0), kind_valid, p->w4, pma_valid, p->u16, f42, set(p->ok26),
                      set(p->b20), legal_values, k_source);
    return true;
}

RBC_PCS_GETTER(rxpcs_use_double_data_mode_qvr_hssi) {
    if (set(p->ok16)) {
        // The comparison is strict, so a width equal to the threshold does not need double mode. A
        // w4 of 16 gives true against 10 but false against 20, and a w4 of 20 with b12 set gives
        // false.
        const int32_t threshold = set(p->b12) ? 20 : 10;
        if (set(p->ok14))
            legal_values->push_back(p->w4 > threshold);
        else
            push(legal_values, {false, true});
    }
    return !flags_set(flags);
}

// Each entry is a minimum and maximum pair. If an input is not valid or b4 is clear, the full
// range 4 to 640 is offered instead of a computed one.
RBC_PCS_GETTER(rxpcs_cga_uint_run_length_qvr_hssi) {
    if (flags_set(flags)) return false;
    if (!set(p->ok12) || !set(p->ok15) || !set(p->ok13) || !set(p->b4)) {
        legal_values->emplace_back(4, 640);
        return true;
    }
    // Integer division, so an odd u8 loses its remainder. A u8 of 20 gives 10, hence 10 to 320 for
    // class 0 and 10 to 640 for class 7; a u8 of 10 gives 5, hence 5 to 160 for both.
    const uint64_t x = p->u8 / 2;
    switch (rbc_get_protocol_hint_class(p->w0)) {
        case 0: case 1: case 9: case 10: legal_values->emplace_back(bound(x), bound(32 * x)); break;
        case 7: legal_values->emplace_back(bound(x), bound((x <= 5 ? 32 : 64) * x)); break;
        case 20: case 21: legal_values->emplace_back(bound(x), bound(x)); break;
        default:
            // For the remaining classes a single fixed length is legal, and only for a halved
            // value of 5 or 10. Other values add nothing, yet the getter still returns true.
            if (x == 5) legal_values->emplace_back(160, 160);
            if (x == 10) legal_values->emplace_back(640, 640);
            break;
    }
    return true;
}

RBC_PCS_GETTER(rxpcs_clk2_mux_select_qvr_hssi) {
    if (flags_set(flags)) return false;
    // With the hint unknown all four selections are open. Once it is known, selection 3 survives
    // only in the default branch with w8 equal to 1.
    if (!set(p->ok20)) {
        push(legal_values, {0, 1, 2, 3});
        return true;
    }
    switch (rbc_get_protocol_hint_class(p->w0)) {
        case 0: legal_values->push_back(set(p->b4) ? 1 : 0); break;  // b4 read without its valid byte
        case 1: legal_values->push_back(2); break;
        case 8: case 20: legal_values->push_back(0); break;
        case 21: legal_values->push_back(1); break;
        case 9: case 10:
            if (!set(p->ok22))
                push(legal_values, {1, 2});
            else
                legal_values->push_back(p->w8 == 1 || p->w8 == 2 ? 2 : 1);
            break;
        default:
            // The order of these tests matters: w8 is settled before b4 is looked at, and w16
            // counts only once b4 is known and set. With w8 at 3 and b4 set, a valid nonzero w16
            // gives 2, while a zero or unknown w16 gives 1.
            if (!set(p->ok22))
                push(legal_values, {2, 0, 1});
            else if (p->w8 == 1)
                push(legal_values, {0, 1, 2, 3});
            else if (!set(p->ok21))
                push(legal_values, {0, 1});
            else if (!set(p->b4))
                legal_values->push_back(0);
            else
                legal_values->push_back(set(p->ok24) && p->w16 != 0 ? 2 : 1);
            break;
    }
    return true;
}

RBC_PCS_GETTER(rxpcs_self_test_mode_qvr_hssi) {
    if (flags_set(flags)) return false;
    static const int32_t k_all[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (!set(p->ok12)) {
        legal_values->insert(legal_values->end(), k_all, k_all + 10);
        return true;
    }
    switch (rbc_get_protocol_hint_class(p->w0)) {
        case 21:
            // Mode 7 goes in ahead of the full range, which contains it again, so this class adds
            // eleven entries rather than ten.
            legal_values->push_back(7);
            legal_values->insert(legal_values->end(), k_all, k_all + 10);
            return true;
        case 20:
            // The serialization factor narrows the modes; while it is unknown all ten remain. A
            // known factor other than 8, 10, 16 or 20 is reported as an internal error and adds no
            // mode.
            if (!set(p->ok14))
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
        // False is returned here even with no flag set, although mode 7 has been appended.
        default: legal_values->push_back(7); return false;
    }
}

RBC_PCS_GETTER(rxpcs_disable_auto_idle_insertion_qvr_hssi) {
    if (flags_set(flags)) return false;
    if (!set(p->ok11)) {
        push(legal_values, {false, true});
        return true;
    }
    switch (rbc_get_protocol_hint_class(p->w0)) {
        case 9: case 10: case 20: case 21: legal_values->push_back(false); break;
        case 0: case 1: case 8: legal_values->push_back(true); break;
        default: {
            // An unknown w4 is treated as zero, which rules out the second choice in both branches
            // below.
            const bool w4 = set(p->ok12) && p->w4 != 0;
            // The value of b10 decides which setting is always offered: true when set, false when
            // clear. The opposite one joins it only with a nonzero w4 and a known b8 that is
            // clear, or a known b9 that is set, respectively.
            if (!set(p->ok15))
                push(legal_values, {false, true});
            else if (set(p->b10))
                push(legal_values, w4 && set(p->ok13) && !set(p->b8) ? std::initializer_list<bool>{true, false}
                                                                        : std::initializer_list<bool>{true});
            else
                push(legal_values, w4 && set(p->ok14) && set(p->b9) ? std::initializer_list<bool>{false, true}
                                                                       : std::initializer_list<bool>{false});
            break;
        }
    }
    return true;
}

RBC_PCS_GETTER(rxpcs_pipe_auto_speed_nego_enable_qvr_hssi) {
    bool has_device = false;
    const int32_t family = rbc_qvr_current_family(&has_device);
    if (flags_set(flags)) return false;
    if (!has_device) return true;
    // The hint's validity is tested before the family, so an unknown hint offers both values even
    // on family 42. With a known hint that family gets false alone.
    if (!set(p->ok5)) {
        push(legal_values, {false, true});
    } else if (family == 42) {
        legal_values->push_back(false);
    } else {
        const int32_t h = rbc_get_protocol_hint_class(p->w0);
        if (h == 9 || h == 10)
            push(legal_values, {true, false});
        else
            legal_values->push_back(false);
    }
    return true;
}

// Adds nothing while the hint is unknown. Class 10 depends on the device: family 7 loses mode 2,
// which other families keep.
RBC_PCS_GETTER(rxpcs_channel_bonding_qvr_hssi) {
    const int32_t family = rbc_qvr_current_family();
    if (set(p->ok4)) {
        switch (rbc_get_protocol_hint_class(p->w0)) {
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

// Two passes add values: the first goes by exact hint, the second by hint class. The handled flag
// carries over whether the first pass settled the matter, so that the fallback of both values is
// not added on top.
RBC_PCS_GETTER(rxpcs_wa_bitslip_enable_qvr_hssi) {
    if (!set(p->ok20)) {
        push(legal_values, {false, true});
        return !flags_set(flags);
    }
    bool handled = true;
    switch (p->w0) {
        case 8: push(legal_values, {false, true}); break;
        case 6: case 16: case 17: legal_values->push_back(true); break;
        case 11: case 12: case 13: case 19: case 21: legal_values->push_back(false); break;
        case 20:
            // Hint 20 is settled here only if all three tests hold; otherwise it is left to the
            // class pass. A w8 of 4 or 6 then gives true, and any other value false.
            if (set(p->ok23) && set(p->b6) && set(p->ok24))
                legal_values->push_back(p->w8 == 4 || p->w8 == 6);
            else
                handled = false;
            break;
        default: handled = false; break;
    }
    switch (rbc_get_protocol_hint_class(p->w0)) {
        // These classes do not consult handled, so false is appended after whatever the exact hint
        // added.
        case 0: case 1: case 9: case 10: legal_values->push_back(false); break;
        case 7:
            if (handled) break;
            if (set(p->ok21) && set(p->b4)) {
                legal_values->push_back(true);
                handled = true;
            }
            // Kept as the rule has it: the b5 condition removes what the list holds, the caller's values too.
            if (set(p->ok22) && set(p->ok25) && set(p->b5) && !set(p->b12)) {
                // An empty list gains false, a filled one is emptied. If b4 has just contributed
                // true, that entry goes too and the getter leaves no values.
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

RBC_PCS_GETTER(rxpcs_wa_align_pattern_length_qvr_hssi) {
    static const std::initializer_list<int32_t> k_all = {7, 8, 10, 16, 20, 32};
    bool result = true;
    // Every exit must go through this, since it joins the flags with the rule's own verdict. A
    // false verdict can come with values already in the list.
    auto finish = [&] { return !flags_set(flags) && result; };
    if (!set(p->ok29)) {
        push(legal_values, k_all);
        return finish();
    }
    const bool w24 = set(p->ok37);
    bool handled = true;
    switch (p->w0) {
        case 6: push(legal_values, {8, 16}); break;
        case 11: case 12: legal_values->push_back(16); break;
        case 13: push(legal_values, {16, 32}); break;
        case 16: case 17: push(legal_values, {7, 10}); break;
        case 19: legal_values->push_back(10); break;
        // A valid, set b6 refuses hint 8 without adding a length. Otherwise an unknown w24 is
        // treated like 20 and offers both 10 and 20.
        case 8:
            if (set(p->ok32) && set(p->b6))
                result = false;
            else if (!w24 || p->w24 == 20)
                push(legal_values, {10, 20});
            else if (p->w24 == 10)
                legal_values->push_back(10);
            break;
        case 20:
            if (set(p->ok35) && set(p->ok36) && w24 && set(p->b16)) {
                hint20_align_pattern_lengths(p->w20, p->w24, legal_values);
            } else {
                handled = false;
            }
            break;
        case 21:
            // Hint 21 stays handled even if w24 is unknown or has another value, so no fallback
            // list follows in that case.
            if (w24 && p->w24 == 10) legal_values->push_back(10);
            if (w24 && p->w24 == 20) legal_values->push_back(20);
            break;
        default: handled = false; break;
    }
    // The class tests come before handled is checked, so classes 9, 10, 0 and 1 append their
    // lengths after any the exact hint gave.
    const int32_t h = rbc_get_protocol_hint_class(p->w0);
    if (h == 9 || h == 10) {
        legal_values->push_back(10);
        return finish();
    }
    if (h == 0 || h == 1) {
        push(legal_values, {7, 10});
        return finish();
    }
    if (handled) return finish();
    const bool b4 = set(p->ok30) && set(p->b4), b6 = set(p->ok32) && set(p->b6);
    // With neither w24 nor b28 known, a set b4 or b6 refuses before anything is appended;
    // otherwise every length is open.
    if (!w24 && !set(p->ok38)) {
        if (b4 || b6)
            result = false;
        else
            push(legal_values, k_all);
        return finish();
    }
    if (!w24) {
        push(legal_values, set(p->b28) ? k_all : std::initializer_list<int32_t>{7, 10, 16});
    } else {
        // A known w24 takes precedence over b28. For example, 8 leaves only length 16, while 16
        // allows 8, 16 and 32; an unlisted w24 adds nothing.
        switch (p->w24) {
            case 8: legal_values->push_back(16); break;
            case 10: push(legal_values, {7, 10}); break;
            case 16: push(legal_values, {8, 16, 32}); break;
            case 20: push(legal_values, {7, 10, 20}); break;
            default: break;
        }
    }
    // Unlike the branch with neither input known, this refusal comes after the lengths were
    // appended, and they stay in the list.
    if (b4 || b6) result = false;
    return finish();
}

RBC_PCS_GETTER(rxpcs_byte_order_mode_qvr_hssi) {
    if (flags_set(flags)) return false;
    // ok24 to ok34 are the valid bytes; ok25 guards the hint, ok24 and ok34
    // guard members the rule reads no value of.
    if (!set(p->ok25)) {
        legal_values->push_back(0);
        return true;
    }
    bool handled = false;
    // These hints take mode 0. The handled flag holds back only the default branch of the class
    // switch; the named classes still append their own values.
    switch (p->w0) {
        case 6: case 11: case 16: case 17: case 19: legal_values->push_back(0); handled = true; break;
        default: break;
    }
    // Read ahead of their validity bytes, so these are meaningful only together with them. Each
    // use below tests the matching ok member as well, and a new use must do the same.
    const bool b4 = set(p->b4), b5 = set(p->b5), b6 = set(p->b6), b12 = set(p->b12), b13 = set(p->b13);
    switch (rbc_get_protocol_hint_class(p->w0)) {
        case 0: case 1: case 9: case 10: case 20: legal_values->push_back(0); break;
        case 21:
            // Class 21 gets mode 2 for a w20 of 10 and mode 0 for 20. An unknown or different w20
            // adds nothing, still with a true result.
            if (set(p->ok33) && p->w20 == 10) legal_values->push_back(2);
            if (set(p->ok33) && p->w20 == 20) legal_values->push_back(0);
            break;
        case 8:
            // Only a known w20 of 20 with a known w16 opens more than mode 0: a nonzero w16 gives
            // 5, 2 and 0, a zero one 6, 3 and 0.
            if (set(p->ok33) && set(p->ok32) && p->w20 == 20)
                push(legal_values, p->w16 != 0 ? std::initializer_list<int32_t>{5, 2, 0}
                                               : std::initializer_list<int32_t>{6, 3, 0});
            else
                legal_values->push_back(0);
            break;
        default:
            if (handled || !set(p->ok34)) break;
            if (set(p->ok24)) {
                // Any one of these conditions restricts the answer to mode 0. An unknown input
                // cannot trigger its condition, so missing data leaves the wider choice open.
                if ((set(p->ok26) && b4) || (set(p->ok27) && b5) ||
                    (set(p->ok28) && set(p->ok27) && set(p->ok29) && !b6 && !b5 && (p->w8 == 7 || p->w8 == 8 || p->w8 == 10)) ||
                    (set(p->ok30) && b12) || (set(p->ok31) && !b13)) {
                    legal_values->push_back(0);
                } else {
                    legal_values->push_back(0);
                    // Mode 0 is joined by at most one more, picked by w20. A w20 of 20 with w16 at
                    // 1 gives 0 and 5, with w16 at 0 it gives 0 and 6, and a w20 of 16 gives 0 and
                    // 4.
                    if (set(p->ok33) && set(p->ok32) && p->w20 == 16) legal_values->push_back(4);
                    if (set(p->ok33) && set(p->ok32) && p->w20 == 20) legal_values->push_back(p->w16 != 0 ? 5 : 6);
                }
            } else {
                legal_values->push_back(0);
                if (!set(p->ok33)) break;
                // With ok24 clear the extra modes need positive proof: every input named in the
                // condition must be known as well as have the right value. A w20 of 8 can add mode
                // 1 and a w20 of 10 mode 2; otherwise mode 0 stands alone.
                if (p->w20 == 8 && set(p->ok26) && set(p->ok27) && set(p->ok28) && set(p->ok31) && !b4 && !b5 && !b6 && b13)
                    legal_values->push_back(1);
                else if (p->w20 == 10 && set(p->ok26) && set(p->ok28) && set(p->ok30) && set(p->ok31) && set(p->ok32) && !b4 && !b12 && b6 && b13 &&
                         p->w16 != 0)
                    legal_values->push_back(2);
            }
            break;
    }
    return true;
}
