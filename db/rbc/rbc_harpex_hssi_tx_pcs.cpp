// The hand-written Harpex CMU and transmitter PCS getters: the XAUI state
// machine's compatibility switches, double data mode, the 8B/10B encoder
// mode and the channel width.
#include <cstddef>

#include "rbc_harpex_hssi_pcs.h"
#include "rbc_hssi_util.h"
#include "rbc_pcs_body.h"
#include "rbc_report.h"

namespace {

// Works out the legal values of the CMU and transmitter PCS parameters, and implements the 8B/10B
// and channel-width rules that the receiver getters call too. The getters test flags and valid
// bytes, then choose by protocol hint; hints 8 and 21 also read the widths for the 8B/10B mode,
// and hint 7 narrows the channel widths through a bit set. The shared functions take plain values
// with separate valid switches, so they do not depend on the layout of either side's record.
// Results go to the caller's list.
const char* const k_source = "db/rbc/rbc_harpex_hssi_tx_pcs";

using namespace rbc_pcs_steps;

void push_all(RBC_HARPEX_CODES* out, std::initializer_list<int32_t> values) {
    for (int32_t v : values) rbc_append(out, v);
}

}  // namespace

void rbc_harpex_8b10b_none_test(RBC_HARPEX_CODES* legal_values, const char* source) {
    if (legal_values->empty()) {
        legal_values->push_back(0);
        return;
    }
    // Only the first entry is looked at, and nothing is added to a list that has one: 0, 1 passes,
    // 1, 0 is an internal error.
    if ((*legal_values)[0] != 0) RBC_INTERNAL_ERROR("(*legal_values)[0] == CDB_CDR_8B10B_MODE_NONE", source);
}

namespace {

// The shared modes of hints 8 and 21, read from the widths.
__attribute__((always_inline)) inline bool width_modes(int32_t hint, bool width_valid, uint32_t width,
                                                       bool data_width_valid, uint32_t data_width,
                                                       RBC_HARPEX_CODES* legal_values, const char* source) {
    // Hint 21 ignores the channel width and never offers mode 0: a data width of 10 gives 1, one
    // of 16 gives 2, and a missing one gives 2, 1 in that order.
    if (hint == 21) {
        if (!data_width_valid)
            push_all(legal_values, {2, 1});
        else
            rbc_append(legal_values, data_width > 10 ? 2 : 1);
        return true;
    }
    // Without the channel width mode 0 stays possible, and the data width only decides whether 1
    // or 2 goes with it.
    if (!width_valid) {
        if (!data_width_valid)
            push_all(legal_values, {0, 1, 2});
        else if (data_width <= 10)
            push_all(legal_values, {0, 1});
        else
            push_all(legal_values, {0, 2});
        return true;
    }
    // A given width settles most cases alone: 8 means mode 1, while 10 and 20 mean mode 0 and
    // require that no other mode heads the list. Width 16 needs the data width too, and a width
    // not listed adds nothing but still answers true.
    if (width == 8) {
        rbc_append(legal_values, 1);
    } else if (width == 10 || width == 20) {
        rbc_harpex_8b10b_none_test(legal_values, source);
    } else if (width == 16) {
        if (!data_width_valid)
            push_all(legal_values, {1, 2});
        else
            rbc_append(legal_values, data_width <= 10 ? 1 : 2);
    }
    return true;
}

// The shared modes by hint: one value appended for most, the widths read
// for 8 and 21 (`widths()`), `other()` answering any other hint.
template <class WIDTHS, class OTHER>
__attribute__((always_inline)) inline bool modes_by_hint(int32_t hint, RBC_HARPEX_CODES* legal_values, WIDTHS widths,
                                                         OTHER other) {
    switch (hint) {
        case 0: case 1: case 9: case 19: return rbc_append_and_succeed(legal_values, 1);
        case 16: case 17: case 20: return rbc_append_and_succeed(legal_values, 0);
        case 8: case 21: return widths();
        default: return other();
    }
}

}  // namespace

bool rbc_harpex_8b10b_modes(int32_t hint, bool width_valid, uint32_t width, bool data_width_valid,
                            uint32_t data_width, RBC_HARPEX_CODES* legal_values, const char* source) {
    return modes_by_hint(
        hint, legal_values,
        [&] { return width_modes(hint, width_valid, width, data_width_valid, data_width, legal_values, source); },
        [] { return false; });
}

void rbc_harpex_width_set(bool double_valid, bool double_width, bool kind_valid, int32_t kind, bool pma_valid,
                          uint32_t pma_width, RBC_HARPEX_WIDTHS* legal_values, const char* source) {
    // One bit stands for each candidate width, and each given value strikes some out. PMA width 10
    // with double width on leaves 16 and 20 and makes w 20; kind 1 then strikes 20 and leaves 16,
    // any kind but 1 and 2 strikes 16 and leaves 20. With the PMA width not given, the other two
    // values are ignored and all four widths stay.
    unsigned set = width_bit(8) | width_bit(10) | width_bit(16) | width_bit(20);
    bool emptied = false;  // emptied on the way: the widths go to the list as they are
    if (pma_valid) {
        // Widths in 64 bits: doubling a caller's width never wraps.
        uint64_t w = pma_width;
        if (w == 8) {
            set &= ~(width_bit(10) | width_bit(20));
        } else if (w != 10) {
            emptied = true;
        }
        if (!emptied && double_valid) {
            if (double_width) {
                set &= ~width_bit(w);
                // For a w of 10 this strikes 8, the width with eight bits kept of every ten. w is
                // doubled only afterwards, because both strikes concern the single width.
                if (w % 10 == 0) set &= ~width_bit(4 * w / 5);
                w *= 2;
            } else {
                set &= ~width_bit(2 * w);
                if (w % 10 == 0) set &= ~width_bit(8 * w / 5);
            }
        }
        if (!emptied && kind_valid) {
            if (kind == 1 || kind == 2) {
                // Kinds 1 and 2 need a w that is a multiple of ten, so PMA width 8 leaves no width
                // at all.
                if (w % 10 != 0)
                    emptied = true;
                else
                    set &= ~(width_bit(w) | width_bit(2 * w));
            } else if (w % 10 == 0) {
                set &= ~(width_bit(4 * w / 5) | width_bit(8 * w / 5));
            }
        }
        if (emptied) set = 0;
        // An emptied set is a valid result and is not checked. With one of the three values
        // missing, more than one width may rightly remain.
        if (!emptied && double_valid && kind_valid && __builtin_popcount(set) != 1)
            RBC_INTERNAL_ERROR("avail_values.size() == 1", source);
    }
    legal_values->clear();
    for (unsigned k = 0; k < sizeof k_widths / sizeof k_widths[0]; ++k)
        if (set & (1u << k)) legal_values->push_back(k_widths[k]);
}

// Adds to the list, unlike rbc_harpex_width_set, which replaces it. The channel-width getters
// ignore the result, so a hint unknown here leaves their list as it was and they still answer
// true.
bool rbc_harpex_widths_by_hint(int32_t hint, bool double_width, RBC_HARPEX_WIDTHS* legal_values) {
    auto push = [&](std::initializer_list<uint32_t> values) {
        legal_values->insert(legal_values->end(), values.begin(), values.end());
    };
    switch (hint) {
        case 0: push({8}); return true;
        case 9: push({double_width ? 8u : 16u}); return true;
        case 1: case 19: case 21: push({16}); return true;
        case 16: push({20}); return true;
        case 17: push({10, 20}); return true;
        case 20: push({8, 10, 16, 20}); return true;
        default: return false;
    }
}

RBC_PCS_BODY(cmu_rx_xaui_sm_backward_compatible_enable_harpex_hssi) {
    const auto* const param_values = p;
    // A set flag gives both values along with false, so the list is filled even when the rule is
    // off.
    if (flags_set(flags)) {
        legal_values->push_back(true);
        legal_values->push_back(false);
        return false;
    }
    if (rbc_byte_is_set(param_values->ok4) && param_values->w0 == 8) {
        legal_values->push_back(false);
    } else {
        legal_values->push_back(true);
        legal_values->push_back(false);
    }
    return true;
}

RBC_PCS_GETTER(tx_pcs_use_double_data_mode_harpex_hssi) {
    if (flags_set(flags) || !rbc_byte_is_set(p->ok16) || !rbc_byte_is_set(p->ok17)) return false;
    // The branches test the hint class, not the raw hint. Classes without a branch of their own
    // compare u8 with u12 when both are given: 20 against 10 gives true, 10 against 10 gives
    // false. Otherwise both values are legal, with false first.
    const int32_t h = rbc_get_protocol_hint_class(p->w0);
    if (h == 0) {
        legal_values->push_back(false);
    } else if (h == 1 || h == 7) {
        legal_values->push_back(true);
        legal_values->push_back(false);
    } else if (h == 9) {
        legal_values->push_back(!rbc_byte_is_set(p->b4));
    } else if (rbc_byte_is_set(p->ok18) && rbc_byte_is_set(p->ok19)) {
        legal_values->push_back(p->u8 > p->u12);
    } else {
        legal_values->push_back(false);
        legal_values->push_back(true);
    }
    return true;
}

namespace {

template <class RECORD>
__attribute__((noinline)) bool enc_8b10b_hint_7(const RECORD* p, RBC_HARPEX_CODES* legal_values) {
    // Each condition that rules out encoding asks for mode 0. The none test adds it only to an
    // empty list, so with u12 at 16 and u8 at 20 the list still ends as a single 0. Modes 0 and 1
    // are both offered only if the list is empty after all three.
    if (rbc_byte_is_set(p->ok17) && rbc_byte_is_set(p->b4)) legal_values->push_back(0);
    if (rbc_byte_is_set(p->ok19) && p->u12 % 8 == 0)
        rbc_harpex_8b10b_none_test(legal_values, k_source);
    if (rbc_byte_is_set(p->ok18) && p->u8 % 10 == 0) rbc_harpex_8b10b_none_test(legal_values, k_source);
    if (legal_values->empty()) push_all(legal_values, {0, 1});
    return true;
}

template <class RECORD>
__attribute__((noinline)) bool enc_8b10b_by_widths(const RECORD* p, RBC_HARPEX_CODES* legal_values) {
    return width_modes(p->w0, rbc_byte_is_set(p->ok18), p->u8, rbc_byte_is_set(p->ok19), p->u12, legal_values,
                       k_source);
}

}  // namespace

// The single-value modes append in place; hint 7 (none of the shared modes'
// hints) and the modes read from the widths go on out of line as tail
// calls, so that the getter keeps no stack frame and reads no width before
// it knows the hint.
RBC_PCS_GETTER(tx_pcs_enc_8b10b_mode_harpex_hssi) {
    if (flags_set(flags) || !rbc_byte_is_set(p->ok16)) return false;
    // A hint that is neither shared nor 7 answers true with nothing added, where
    // rbc_harpex_8b10b_modes answers false.
    return modes_by_hint(
        p->w0, legal_values, [&] { return enc_8b10b_by_widths(p, legal_values); },
        [&] { return p->w0 == 7 ? enc_8b10b_hint_7(p, legal_values) : true; });
}

RBC_PCS_GETTER(tx_pcs_channel_width_harpex_hssi) {
    if (flags_set(flags) || !rbc_byte_is_set(p->ok16) || !rbc_byte_is_set(p->ok17)) return false;
    const bool kind_valid = rbc_byte_is_set(p->ok19);
    const bool pma_valid = rbc_byte_is_set(p->ok20);
    if (p->w0 == 7) {
        rbc_harpex_width_set(rbc_byte_is_set(p->ok18), rbc_byte_is_set(p->b5), kind_valid, p->w8,
                             pma_valid, p->u12, legal_values, k_source);
    } else if (p->w0 == 8) {
        auto push = [&](std::initializer_list<uint32_t> v) { legal_values->insert(legal_values->end(), v); };
        // Without the PMA width all four widths are legal even if the kind is given: kind 1 gives
        // 8, 10, 16, 20 here, but 8, 16 in the receiver's getter. A PMA width other than 10 adds
        // nothing.
        if (!pma_valid || (p->u12 == 10 && !kind_valid))
            push({8, 10, 16, 20});
        else if (p->u12 == 10)
            push(p->w8 == 1 || p->w8 == 2 ? std::initializer_list<uint32_t>{8, 16}
                                              : std::initializer_list<uint32_t>{10, 20});
    } else {
        rbc_harpex_widths_by_hint(p->w0, rbc_byte_is_set(p->b4), legal_values);
    }
    return true;
}
