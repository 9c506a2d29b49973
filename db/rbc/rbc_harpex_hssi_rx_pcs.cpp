// The hand-written Harpex receiver PCS getters: self test, word-alignment
// pattern length, 8B/10B decoder, byte order, bit slip, the alignment state
// machine and the channel width.
#include <cstddef>

#include "rbc_harpex_hssi_pcs.h"
#include "rbc_hssi_util.h"
#include "rbc_pcs_body.h"
#include "rbc_report.h"

namespace {

// Works out which values a receiver PCS parameter may take, given the protocol hint in w0 and the
// other parameters of the record p. Each getter first answers false, with the caller's list
// untouched, when a rule flag is set or a required valid byte is zero; then it branches on the
// hint and fills the list. The self-test getter maps the hint to a class first, while the others
// compare it raw. The 8B/10B modes and the channel widths lean on helpers shared with the
// transmitter, which get k_source so that an internal error names this side.
const char* const k_source = "db/rbc/rbc_harpex_hssi_rx_pcs";

using namespace rbc_pcs_steps;

}  // namespace

// The answer and the list are separate results here: a hint class without a case still puts 7 in
// the list but answers false. Class 21 puts 7 in front of the full set 0 to 9, so 7 is there twice
// and comes first.
RBC_PCS_GETTER(rx_pcs_self_test_mode_harpex_hssi) {
    if (flags_set(flags) || !set(p->ok12)) return false;
    static const int32_t k_all[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    switch (rbc_get_protocol_hint_class(p->w0)) {
        case 10: legal_values->insert(legal_values->end(), k_all, k_all + 10); return true;
        case 20:
            if (!set(p->ok14))
                legal_values->insert(legal_values->end(), k_all, k_all + 10);
            else if (p->w8 == 8)
                push(legal_values, {0, 1, 3, 6});
            else if (p->w8 == 10)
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

RBC_PCS_GETTER(rx_pcs_align_pattern_length_harpex_hssi) {
    if (flags_set(flags) || !set(p->ok16)) return false;
    switch (p->w0) {
        case 0: case 1: case 16: case 17: push<uint32_t>(legal_values, {7, 10}); break;
        case 8: case 9: case 19: legal_values->push_back(10); break;
        case 21:
            if (set(p->ok21) && p->w12 == 10) legal_values->push_back(10);
            break;
        case 20: {
            // Hint 20 needs all three values given and b6 true; otherwise the answer is true with
            // nothing added.
            if (!set(p->ok19) || !set(p->ok20) || !set(p->ok21) || !set(p->b6)) break;
            hint20_align_pattern_lengths(p->w8, p->w12, legal_values);
            break;
        }
        case 7: {
            // The width picks the lengths first, then the two switches can turn the answer to
            // false without taking back what was added. With w12 at 8 and b5 given and true, the
            // list gets 16 and the answer is false. With no usable width and both switches off,
            // nothing is decided and all three lengths go in.
            bool decided = false, result = true;
            if (set(p->ok21) && p->w12 == 8) {
                legal_values->push_back(16);
                decided = true;
            } else if (set(p->ok21) && p->w12 == 10) {
                push<uint32_t>(legal_values, {7, 10});
                decided = true;
            }
            if (set(p->ok18) && set(p->b5)) decided = true, result = false;
            if (set(p->ok17) && set(p->b4)) return false;
            if (decided) return result;
            push<uint32_t>(legal_values, {7, 10, 16});
            break;
        }
        default: break;
    }
    return true;
}

RBC_PCS_GETTER(rx_pcs_dec_8b10b_mode_harpex_hssi) {
    if (flags_set(flags) || !set(p->ok16)) return false;
    const bool data_valid = set(p->ok19);
    // The shared rules answer their own hints completely, so only hint 7 and hints without a rule
    // get past this call; the latter end as true with nothing added.
    if (rbc_harpex_8b10b_modes(p->w0, set(p->ok18), static_cast<uint32_t>(p->w8), data_valid,
                               p->u12, legal_values, k_source))
        return true;
    switch (p->w0) {
        case 7:
            // The bool and the data width are read whatever their valid bytes say.
            if (!set(p->ok17) && !data_valid) break;
            if (set(p->b4) || p->u12 == 8)
                legal_values->push_back(0);
            else
                push(legal_values, {1, 0});
            break;
        default: break;
    }
    return true;
}

RBC_PCS_GETTER(rx_pcs_byte_order_mode_harpex_hssi) {
    if (flags_set(flags) || !set(p->ok20)) return false;
    // A switch that is not given matches neither true nor false, so one missing switch is enough
    // to rule out mode 1 or 2 below.
    auto is = [](const bool& valid, const bool& value, bool want) { return set(valid) && set(value) == want; };
    switch (p->w0) {
        case 0: case 1: case 8: case 9: case 16: case 17: case 19: case 20: legal_values->push_back(0); break;
        case 21:
            if (set(p->ok27) && p->w16 == 10) legal_values->push_back(2);
            if (set(p->ok27) && p->w16 == 20) legal_values->push_back(0);
            break;
        case 7:
            // Mode 0 is legal for hint 7 in any case; the others are added behind it. For example,
            // w16 at 8 with b4, b5 and b6 false and b7 true gives 0, 1.
            legal_values->push_back(0);
            if (!set(p->ok27)) break;
            if (p->w16 == 8 && is(p->ok21, p->b4, false) && is(p->ok22, p->b5, false) &&
                is(p->ok23, p->b6, false) && is(p->ok24, p->b7, true))
                legal_values->push_back(1);
            if (p->w16 == 10 && is(p->ok21, p->b4, false) && set(p->ok25) && p->w8 != 0 &&
                is(p->ok23, p->b6, true) && is(p->ok26, p->b12, false) && is(p->ok24, p->b7, true))
                legal_values->push_back(2);
            break;
        default: break;
    }
    return true;
}

RBC_PCS_GETTER(rx_pcs_bit_slip_enable_harpex_hssi) {
    if (flags_set(flags) || !set(p->ok12)) return false;
    switch (p->w0) {
        case 0: case 1: case 9: case 19: case 21: legal_values->push_back(false); break;
        case 8: push(legal_values, {false, true}); break;
        case 16: case 17: legal_values->push_back(true); break;
        case 20:
            // One value only: true for w8 at 4 or 6, false for any other w8.
            if (set(p->ok15) && set(p->b6) && set(p->ok16)) legal_values->push_back(p->w8 == 4 || p->w8 == 6);
            break;
        case 7:
            if (set(p->ok14) && set(p->b5)) legal_values->push_back(true);
            // Kept as the rule has it: the bit slip removes what the caller's list held.
            if (set(p->ok13) && set(p->b4)) {
                // From an empty list, b4 alone gives false. With b5 true as well, true goes in
                // first, this step clears it, and the empty test below then adds both values.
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

RBC_PCS_GETTER(rx_pcs_use_alignment_state_machine_harpex_hssi) {
    if (flags_set(flags) || !set(p->ok12)) return false;
    switch (p->w0) {
        case 0: case 1: case 9: case 20: case 21: legal_values->push_back(true); break;
        case 8: case 16: case 17: legal_values->push_back(false); break;
        case 7: case 19:
            // Both conditions can hold, and then false is added twice. The empty test looks at the
            // whole list, so values the caller already had also keep the default pair out.
            if (set(p->ok13) && set(p->b4)) legal_values->push_back(false);
            if (set(p->ok14) && p->w8 == 8) legal_values->push_back(false);
            if (legal_values->empty()) push(legal_values, {false, true});
            break;
        default: break;
    }
    return true;
}

RBC_PCS_GETTER(rx_pcs_channel_width_harpex_hssi) {
    if (flags_set(flags) || !set(p->ok16) || !set(p->ok17)) return false;
    const bool kind_valid = set(p->ok19);
    const bool pma_valid = set(p->ok20);
    // Read before the valid byte of the kind is tested, but used only where the kind is known to
    // be given.
    const bool kind12 = p->w8 == 1 || p->w8 == 2;
    // Hint 7 replaces the caller's list, the other hints add to it. Hint 8 with a PMA width other
    // than 10 adds nothing and still answers true.
    if (p->w0 == 7) {
        rbc_harpex_width_set(set(p->ok18), set(p->b5), kind_valid, p->w8, pma_valid,
                             p->u12, legal_values, k_source);
    } else if (p->w0 == 8) {
        // The receiver also reads the kind when the PMA width is not given.
        if ((!pma_valid || p->u12 == 10) && !kind_valid)
            push<uint32_t>(legal_values, {8, 10, 16, 20});
        else if (!pma_valid || p->u12 == 10)
            push<uint32_t>(legal_values, kind12 ? std::initializer_list<uint32_t>{8, 16}
                                                : std::initializer_list<uint32_t>{10, 20});
    } else {
        rbc_harpex_widths_by_hint(p->w0, set(p->b4), legal_values);
    }
    return true;
}
