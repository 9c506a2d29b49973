// The hand-written getters of the QVR transceiver clock divider: the
// divider type, both effective data rates, pre-divide and divide-by values,
// the dynamic dividers, the input-clock selection and the internal VCO
// bypass, the test-only flag, and the Veltor II GX termination and CDR
// reconfiguration getters (five arguments). The table-shaped selections are
// rows of h/data/rbc/rbc_qvr_hssi_clock_divider_getters.tsv.
#include "rbc_qvr_hssi_clock_divider.h"

#include <cstddef>

#include "dev_device.h"
#include "dev_migration_info.h"
#include "dev_part_manager.h"
#include "familyhelper.h"
#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

using namespace rbc_qvr_steps;

// Works out the legal values of transceiver settings, mostly for the QVR clock divider, one
// exported getter per setting. A getter reads a packed record of inputs and their valid bytes,
// appends what is legal to the caller's vector and returns a status. List and status are separate:
// some getters append values and still return false, and an empty list can come with true. Shared
// helpers check a mode against the side in use and decide the dynamic divider from code and switch
// pairs. Apart from one saved option flag, the getters write only to the caller's list.
const char* const k_source = "db/rbc/rbc_qvr_hssi_clock_divider";

using BOOLS = RBC_LEGAL_VALUES<bool>;


// The Veltor II GX getters' second record: the family code.
struct FAMILY_RECORD {
    int32_t family;
    bool family_valid;
};

// Byte okN belongs to value vN. Three integers fill bytes 0 to 11 and two bools 12 and 13, so the
// valid bytes start at 14 without padding; reordering members would break that.
struct RX_DPRIO_RECORD {
    int32_t v0, v1, v2;
    bool v3, v4;
    bool ok0, ok1, ok2, ok3, ok4;
};
static_assert(offsetof(RX_DPRIO_RECORD, ok0) == 14, "valid bytes at 14 to 18");

// Two integers and one bool take 9 bytes, and the valid bytes follow directly.
struct TX_DPRIO_RECORD {
    int32_t v0, v1;
    bool v2;
    bool ok0, ok1, ok2;
};
static_assert(offsetof(TX_DPRIO_RECORD, ok0) == 9, "valid bytes at 9 to 11");

// A family that is not given becomes 0, which the helpers then receive as the family code.
int32_t family_of(const FAMILY_RECORD* r) { return set(r->family_valid) ? r->family : 0; }

// The valid bytes count array elements singly: 0 mode, 1 side, 2 protocol, 3 to 6 candidates, 7 to
// 10 type, rate, time and index of side 0, 11 to 14 the same for side 1, and 15 for v15.
struct EFFECTIVE_RATE_RECORD {
    int32_t mode, side, protocol, candidates[4], type0;
    BIG_TIME rate0, time0;
    int32_t index0, type1;
    BIG_TIME rate1, time1;
    int32_t index1, v15;
    bool ok[16];
};
static_assert(offsetof(EFFECTIVE_RATE_RECORD, rate0) == 32 && offsetof(EFFECTIVE_RATE_RECORD, rate1) == 72 &&
                  offsetof(EFFECTIVE_RATE_RECORD, ok) == 112,
              "times at 32, 48, 72, 88; valid bytes at 112 to 127");

// The valid bytes run 0 mode, 1 v1, 2 side, 3 fallback, 4 to 7 candidates, then time, type and
// index of side 0 at 8 to 10 and of side 1 at 11 to 13. Time comes before type here, unlike in
// EFFECTIVE_RATE_RECORD.
struct PRE_DIVIDE_RECORD {
    int32_t mode;
    BIG_TIME v1;
    int32_t side, fallback, candidates[4];
    BIG_TIME time0;
    int32_t type0, index0;
    BIG_TIME time1;
    int32_t type1, index1;
    bool ok[14];
};
static_assert(offsetof(PRE_DIVIDE_RECORD, time0) == 48 && offsetof(PRE_DIVIDE_RECORD, time1) == 72 &&
                  offsetof(PRE_DIVIDE_RECORD, ok) == 96,
              "times at 8, 48, 72; valid bytes at 96 to 109");

// The three bools end at byte 67, so one byte of padding precedes v19 at 68. Valid byte i belongs
// to field i throughout, v16 to v19 included.
struct TX_RATE_RECORD {
    int32_t v[16];
    bool v16, v17, v18;
    int32_t v19;
    bool ok[20];
};
static_assert(offsetof(TX_RATE_RECORD, v19) == 68 && offsetof(TX_RATE_RECORD, ok) == 72, "valid bytes at 72 to 91");

// N also fixes where the valid bytes begin, at 4 * N: 36 for the 9 fields of the divide-by getter.
// A wrong N would read values as flags.
template <int N>
struct INT_RECORD {
    int32_t v[N];
    bool ok[N];
};

// Mode 0 asks a selected value of 0 or 1, modes 2 and 3 their own value;
// any other mode accepts every value.
bool mode_agrees(int32_t mode, int32_t selected) {
    switch (mode) {
        // Accepting 0 matters because selected_mode_value answers 0 for a side that gives nothing:
        // mode 0 then still agrees, while modes 2 and 3 do not.
        case 0: return selected == 0 || selected == 1;
        case 2: return selected == 2;
        case 3: return selected == 3;
        default: return true;
    }
}

// The mode value of the side the selector names (0 or 1), 0 when that side
// gives none.
template <int N>
int32_t selected_mode_value(const INT_RECORD<N>* p, int selector, int side0, int side1) {
    // For example, selector 1 with a given side1 value of 3 answers 3, which mode_agrees accepts
    // for mode 3 and rejects for mode 2.
    if (p->v[selector] == 0 && set(p->ok[side0])) return p->v[side0];
    if (p->v[selector] == 1 && set(p->ok[side1])) return p->v[side1];
    return 0;
}

// The (code, switch) cascade of the dynamic dividers: true when a pair's
// code was 9 or 10 and decided what was pushed.
template <int N>
bool dynamic_pair(const INT_RECORD<N>* p, int code, int on, BOOLS* out) {
    // False means undecided, not failed: nothing was pushed and the caller goes on to its next
    // pair.
    if (!set(p->ok[code])) return false;
    // Code 9 leaves the divider optional: false is pushed first, and true joins it only when the
    // switch is given and not 0.
    if (p->v[code] == 9) {
        out->push_back(false);
        if (set(p->ok[on]) && p->v[on] != 0) out->push_back(true);
        return true;
    }
    // Code 10 forces the divider on, whatever the switch holds.
    if (p->v[code] == 10) {
        out->push_back(true);
        return true;
    }
    return false;
}

// The closing agreement of the dynamic dividers: the mode against the
// selected side's mode value, and the last pair equal when both are given.
template <int N>
bool dynamic_agreement(const INT_RECORD<N>* p, int selector, int side0, int side1, int mode, int a, int b) {
    bool ok = true;
    // The mode is compared only when it and at least one side value are given, so missing inputs
    // alone cause no disagreement.
    if (set(p->ok[mode]) && (set(p->ok[side0]) || set(p->ok[side1])) &&
        !mode_agrees(p->v[mode], selected_mode_value(p, selector, side0, side1)))
        ok = false;
    if (set(p->ok[a]) && set(p->ok[b]) && p->v[a] != p->v[b]) ok = false;
    return ok;
}

// Passing a null pointer for %s is undefined, so a missing name is printed as empty text.
const char* user_string_or_empty(const char* s) { return s ? s : ""; }

}  // namespace

void rbc_qvr_cap_family32_migration(RBC_TIME_RANGES* ranges, std::size_t first) {
    // Entries before first belong to the caller and stay untouched; if nothing was added after
    // them there is nothing to cap.
    if (ranges->size() <= first) return;
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_MIGRATION_INFO* migration = device ? device->get_migration_info() : nullptr;
    if (!migration) return;
    const unsigned count = migration->get_number_of_migratable_parts();
    const DEV_PART_MANAGER parts;
    bool to_32 = false;
    // One migratable part of family 32 is enough, and the search stops there.
    for (unsigned i = 0; i < count && !to_32; ++i)
        to_32 = static_cast<int32_t>(parts.get_family_of(migration->get_part_enum_of(i))) == 32;
    if (!to_32) return;
    // Only the range at first survives, with its upper end lowered to 6500 Mbps if it was higher.
    // With first = 2 and five ranges, entries 3 and 4 are erased, and an upper end of 8500 Mbps in
    // entry 2 becomes 6500.
    ranges->erase(ranges->begin() + static_cast<std::ptrdiff_t>(first) + 1, ranges->end());
    const BIG_TIME cap(6500, BIG_TIME::MEGABPS);
    if ((*ranges)[first].second > cap) (*ranges)[first].second = cap;
}

// ---- Veltor II GX: termination and CDR reconfiguration (five arguments) ------

extern "C" VX_EXPORT bool rbc_get_rx_enum_oct_type_veltoriigx_hssi_config_legal_values(
    const void*, const FAMILY_RECORD* family, const void*, const RBC_RULE_FLAGS*, RBC_INT_VALUES* legal_values) {
    // The helper's answer is dropped here and the getter returns true, while the tx getter passes
    // that answer on.
    rbc_get_legal_oct_values(family_of(family), -1, false, legal_values);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_tx_enum_oct_type_veltoriigx_hssi_config_legal_values(
    const void*, const FAMILY_RECORD* family, const void*, const RBC_RULE_FLAGS*, RBC_INT_VALUES* legal_values) {
    return rbc_get_legal_oct_values(family_of(family), -1, false, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_rx_flag_cdr_dprio_config_mode_veltoriigx_hssi_config_legal_values(
    const RX_DPRIO_RECORD* p, const FAMILY_RECORD* family, const void*, const RBC_RULE_FLAGS* flags,
    RBC_INT_VALUES* legal_values) {
    // Field 1 goes in before field 0, so a and b are not in record order. An absent value is
    // passed as -1.
    const int32_t a = set(p->ok1) ? p->v1 : -1;
    const int32_t b = set(p->ok0) ? p->v0 : -1;
    // The cast in the call turns an absent value's -1 into 0xFFFFFFFF.
    const int32_t c = set(p->ok2) ? p->v2 : -1;
    // False only when both bools are given and both are clear; if either is missing the result is
    // true.
    const bool d = set(p->ok3) && set(p->ok4) ? set(p->v3) || set(p->v4) : true;
    return rbc_get_legal_cdr_dprio_config_modes(family_of(family), a, b, static_cast<uint32_t>(c), d,
                                                rbc_flag_is_set(flags, 0), legal_values);
}

extern "C" VX_EXPORT bool rbc_get_tx_flag_cdr_dprio_config_mode_veltoriigx_hssi_config_legal_values(
    const TX_DPRIO_RECORD* p, const FAMILY_RECORD* family, const void*, const RBC_RULE_FLAGS* flags,
    RBC_INT_VALUES* legal_values) {
    const int32_t a = set(p->ok1) ? p->v1 : -1;
    const int32_t b = set(p->ok0) ? p->v0 : -1;
    const bool d = set(p->ok2) ? set(p->v2) : true;
    // This record has no counterpart to the third rx integer, so a fixed 0 is passed in its place.
    return rbc_get_legal_cdr_dprio_config_modes(family_of(family), a, b, 0, d, rbc_flag_is_set(flags, 0),
                                                legal_values);
}

// ---- QVR clock divider ---------------------------------------------------------

extern "C" VX_EXPORT bool rbc_get_rtest_is_test_only_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    legal_values->push_back(false);
    if (rbc_flag_is_set(flags, 0)) legal_values->push_back(true);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_clock_divider_divider_type_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    if (off(flags)) return false;
    const int32_t f = static_cast<int32_t>(flow);
    // These flows get all five types without a look at the device.
    if (f == 1 || f == 4 || f == 5) {
        push(legal_values, {0, 1, 2, 3, 4});
        return true;
    }
    // Any other flow outside 0, 2 and 3 succeeds with nothing added.
    if (f != 0 && f != 2 && f != 3) return true;
    const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
    const int32_t variant = static_cast<int32_t>(rbc_get_current_family_variant());
    if (family == 7 || family == 42) {
        push(legal_values, {0, 1, 2, 3});
    } else if (family == 32 || family == 50) {
        // For families 32 and 50 the variant decides: 7 gets types 0 to 3, 13 also gets 4, placed
        // first in the list, and any other variant gets none.
        if (variant == 7)
            push(legal_values, {0, 1, 2, 3});
        else if (variant == 13)
            push(legal_values, {4, 0, 1, 2, 3});
    }
    // An empty list is only reported to the debug output; the getter still returns true. The enums
    // are checked first, so that the message asks for names of valid values only.
    if (legal_values->empty()) {
        const DEV_FAMILY_ENUM fe = static_cast<DEV_FAMILY_ENUM>(family);
        const DEV_FAMILY_VARIANT_ENUM ve = static_cast<DEV_FAMILY_VARIANT_ENUM>(variant);
        if (!dstr_is_valid_dev_family_enum(fe))
            rbc_debug_printf("DOES NOT CONTAIN HSSI_DIVIDER");
        else if (!dstr_is_valid_dev_family_variant_enum(ve))
            rbc_debug_printf("family_enum = %s DOES NOT CONTAIN HSSI_DIVIDER",
                             user_string_or_empty(dstr_get_user_string(fe)));
        else
            rbc_debug_printf("family_variant_enum = %s, family_num = %s DOES NOT CONTAIN HSSI_DIVIDER",
                             user_string_or_empty(dstr_get_user_string(ve)),
                             user_string_or_empty(dstr_get_user_string(fe)));
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_clock_divider_effective_data_rate_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const EFFECTIVE_RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_TIME_RANGES* legal_values) {
    // Without both side and protocol no rates are produced and the answer is false, though the
    // steps before that still run.
    const bool given = set(p->ok[1]) && set(p->ok[2]);
    // This global is overwritten on every call, before any input is checked, and keeps its value
    // after the getter returns. The flags pointer must not be null here.
    rbc_saved_rule_option_flag = flags->m_flags[6];
    const int32_t side = set(p->ok[1]) ? p->side : -1;
    // These defaults stand when the side is neither 0 nor 1. A null rate or time means not given.
    int32_t type = 9;
    const BIG_TIME* rate = nullptr;
    const BIG_TIME* time = nullptr;
    bool index_given = false;
    int32_t index = 0;
    if (side == 0 || side == 1) {
        // Start of the side's group of four valid bytes, in the order type, rate, time, index. For
        // side 1 the rate's byte is therefore ok[12] and the index's ok[14].
        const int code_at = side == 0 ? 7 : 11;
        type = rbc_get_code_or_default(side == 0 ? p->type0 : p->type1, set(p->ok[code_at]));
        if (set(p->ok[code_at + 1])) rate = side == 0 ? &p->rate0 : &p->rate1;
        if (set(p->ok[code_at + 2])) time = side == 0 ? &p->time0 : &p->time1;
        index_given = set(p->ok[code_at + 3]);
        index = side == 0 ? p->index0 : p->index1;
    }
    // A given index picks among the four candidates, with the plain protocol passed along as the
    // last choice. Without an index the protocol is used as it is, or -1 if absent.
    const int32_t protocol =
        index_given ? rbc_select_by_index(index, p->candidates[0], p->candidates[1], p->candidates[2],
                                          p->candidates[3], p->protocol)
                    : (set(p->ok[2]) ? p->protocol : -1);
    BIG_TIME minimum, maximum;
    bool limits = rbc_get_timing_limit(type, static_cast<DTM_ENUM>(500), BIG_TIME::MEGABPS, &minimum);
    // The call stands before && so that it runs, and can fill the maximum, even when the minimum
    // was not found.
    limits = rbc_get_timing_limit(type, static_cast<DTM_ENUM>(501), BIG_TIME::MEGABPS, &maximum) && limits;
    // Each override replaces the looked-up maximum but does not mend a failed lookup, as limits
    // keeps its value. The type tests make the two cases exclusive.
    if (rbc_flag_is_set(flags, 3) && static_cast<int32_t>(rbc_get_current_family_variant()) == 13 && type != 10)
        maximum = BIG_TIME("11300.0 Mbps", true);
    else if (rbc_flag_is_set(flags, 4) && type == 10)
        maximum = BIG_TIME("6400.0 Mbps", true);
    bool ok = given;
    // A missing limit fails the answer; the ranges are computed all the same
    // (an unset bound filters nothing).
    if (given) {
        // A given rate is divided by each legal pre-divide value, and quotients outside the limits
        // are dropped.
        if (rate) {
            RBC_INT_VALUES dividers;
            const BIG_TIME unset;
            if (!rbc_get_legal_pre_divide_values(protocol, type, set(p->ok[0]) ? p->mode : 0, &unset, rate,
                                                 &dividers))
                ok = false;
            for (int32_t d : dividers) {
                if (d <= 0) continue;  // no divider of the tables; never a rate
                // Each surviving quotient becomes a range of a single value. For 10000 Mbps,
                // dividers 1, 2 and 4 and limits of 2000 and 6400, the result is 5000 and 2500. A
                // quotient equal to a limit is kept.
                const BIG_TIME r = *rate / d;
                if (!(r > maximum) && !(r < minimum)) legal_values->emplace_back(r, r);
            }
        } else {
            const BIG_TIME unset;
            // The helper gets an unset time when none is given, and the flag time != nullptr tells
            // it which case applies.
            if (!rbc_get_pll_data_rate_legal_values(rbc_flag_is_set(flags, 2), rbc_flag_is_set(flags, 3),
                                                    rbc_flag_is_set(flags, 4), time != nullptr, time ? time : &unset,
                                                    type, protocol, p->v15, legal_values))
                ok = false;
        }
    }
    // Ranges already appended stay in the list even when this returns false.
    return ok && limits && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_clock_divider_pre_divide_by_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const PRE_DIVIDE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // A side counts only when it is the selected one and both its type and its time are given.
    const bool side0 = set(p->ok[2]) && set(p->ok[9]) && set(p->ok[8]) && p->side == 0;
    const bool side1 = set(p->ok[2]) && set(p->ok[11]) && set(p->ok[12]) && p->side == 1;
    bool ok;
    if (!side0 && !side1) {
        // With no complete side the only choice is to divide by 1.
        legal_values->push_back(1);
        ok = true;
    } else {
        const bool index_given = side0 ? set(p->ok[10]) : set(p->ok[13]);
        const int32_t index = index_given ? (side0 ? p->index0 : p->index1) : 0;
        // A given index chooses among the candidates of this record; otherwise the fallback is the
        // protocol.
        const int32_t protocol =
            index_given ? rbc_select_by_index(index, p->candidates[0], p->candidates[1], p->candidates[2],
                                              p->candidates[3], p->fallback)
                        : p->fallback;
        ok = rbc_get_legal_pre_divide_values(protocol, side0 ? p->type0 : p->type1, p->mode, &p->v1,
                                             side0 ? &p->time0 : &p->time1, legal_values);
    }
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_tx_pcs_pma_effective_datarate_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TX_RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_TIME_RANGES* legal_values) {
    // The caller gets a very wide range, 1000 to 1000000000 Mbps, together with false, so the list
    // is not empty although the getter declines.
    if (off(flags) || rbc_flag_is_set(flags, 2)) {
        rbc_push_mbps_range(1000, 1000000000, legal_values);
        return false;
    }
    const bool* ok = p->ok;
    // Needs a specific part, a side of 0 or 1, and fields 1 and 7 given; otherwise nothing is
    // appended.
    if (rbc_get_current_part() == DEV_PART_GENERIC || !set(ok[0]) || (p->v[0] != 0 && p->v[0] != 1) ||
        !set(ok[7]) || !set(ok[1]))
        return false;
    int32_t selected = 0;
    if (p->v[0] == 0 && set(ok[4]))
        selected = p->v[4];
    else if (p->v[0] == 1 && set(ok[6]))
        selected = p->v[6];
    // A disagreement does not end the getter. It is collected and handed to the range helper used
    // for families 7, 32 and 50.
    bool mismatch = false;
    if (set(ok[13]) && (set(ok[4]) || set(ok[6])) && !mode_agrees(p->v[13], selected)) mismatch = true;
    if (set(ok[19]) && set(ok[14]) && p->v19 != p->v[14]) mismatch = true;
    // 26 stands in for an absent field 15, and the valid flag goes to the helper beside it. Other
    // absent inputs are passed the same way, as a false flag with a value of 0 or false.
    const int32_t hint = set(ok[15]) ? p->v[15] : 26;
    const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
    if (family == 42)
        return rbc_get_effective_data_rate_range_by_package(set(ok[15]), hint, set(ok[16]),
                                                            set(ok[16]) && set(p->v16), set(ok[12]),
                                                            set(ok[12]) ? p->v[12] : 0, set(ok[18]),
                                                            set(ok[18]) && set(p->v18), legal_values);
    if (family == 7 || family == 32 || family == 50) {
        // Remembers where this call's ranges begin, so that the migration cap leaves earlier
        // entries alone.
        const std::size_t first = legal_values->size();
        const bool r = rbc_get_effective_data_rate_range(
            set(ok[15]), hint, set(ok[7]), p->v[7], set(ok[16]), set(ok[16]) && set(p->v16), set(ok[12]),
            set(ok[12]) ? p->v[12] : 0, set(ok[17]), set(ok[17]) && set(p->v17), set(ok[2]), set(ok[2]) ? p->v[2] : 0,
            legal_values, mismatch);
        rbc_qvr_cap_family32_migration(legal_values, first);
        return r;
    }
    // Any other family succeeds without adding a range.
    return true;
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_clock_divider_divide_by_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const INT_RECORD<9>* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // Field 3 only has to be given; its value is not read.
    if (off(flags) || !set(p->ok[0]) || !set(p->ok[2]) || !set(p->ok[3])) return false;
    const int32_t type = p->v[0], width = p->v[2];
    // Types 0 to 3 answer 4 for widths 8 and 16 and 5 for widths 10 and 20. Type 4 answers 16 for
    // width 64 alone. Any other pairing adds nothing, and the mode check alone then decides the
    // result.
    if (type >= 0 && type <= 3) {
        if (width == 8 || width == 16)
            legal_values->push_back(4);
        else if (width == 10 || width == 20)
            legal_values->push_back(5);
    } else if (type == 4 && width == 64) {
        legal_values->push_back(16);
    }
    // The mode is read whether it is given or not.
    return mode_agrees(p->v[4], selected_mode_value(p, 1, 6, 8));
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_clock_divider_enable_dynamic_divider_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const INT_RECORD<13>* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    bool ok = true;
    if (set(p->ok[0])) {
        // Type 3 is refused here and is the one type that the lc getter below accepts.
        if (p->v[0] == 3) {
            ok = false;
        } else if (set(p->ok[2])) {
            // When field 2 is given, both choices are legal and the code pairs are not consulted.
            push(legal_values, {false, true});
        } else if (!dynamic_pair(p, 3, 4, legal_values) && !dynamic_pair(p, 5, 6, legal_values)) {
            // Reached when neither pair decided: a single value is pushed, true only when field 12
            // is given and equals 10.
            legal_values->push_back(set(p->ok[12]) && p->v[12] == 10);
        }
    }
    // Field 1 selects side field 8 or 9 to compare with mode field 10, and fields 7 and 11 must be
    // equal when both are given. A disagreement fails the answer but does not take back pushed
    // values.
    ok = dynamic_agreement(p, 1, 8, 9, 10, 7, 11) && ok;
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_lc_clock_divider_enable_dynamic_divider_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const INT_RECORD<11>* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    bool ok = true;
    if (set(p->ok[0])) {
        if (p->v[0] != 3)
            ok = false;
        else if (!dynamic_pair(p, 2, 3, legal_values) && !dynamic_pair(p, 4, 5, legal_values))
            legal_values->push_back(set(p->ok[4]) && p->v[4] == 10);
    }
    // The same check as above; apart from the selector each index is one lower, to suit this
    // record's layout.
    ok = dynamic_agreement(p, 1, 7, 8, 9, 6, 10) && ok;
    return ok && !off(flags);
}

namespace {
// The two bools end at byte 5, so two bytes of padding precede v3 at 8. The valid bytes follow v4
// at 16.
struct INCLK_RECORD {
    int32_t type;
    bool v1, v2;
    int32_t v3, v4;
    bool ok0, ok1, ok2, ok3, ok4;
};
static_assert(offsetof(INCLK_RECORD, v3) == 8 && offsetof(INCLK_RECORD, ok0) == 16, "valid bytes at 16 to 20");
}  // namespace

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_clock_divider_inclk_select_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const INCLK_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    if (off(flags) || !set(p->ok0) || !set(p->ok1) || !set(p->ok2)) return false;
    const int32_t type = p->type;
    // In flow 0 the type alone decides: 0 to 2 give input 1, 3 and 4 give both inputs, and any
    // other type gives none.
    if (static_cast<int32_t>(flow) == 0) {
        if (type >= 0 && type <= 2)
            legal_values->push_back(1);
        else if (type == 3 || type == 4)
            push(legal_values, {0, 1});
    } else if (type == 0 || (!set(p->v1) && set(p->v2))) {
        // Only the valid bytes of fields 3 and 4 count here, not their values. Types 3 and 4 never
        // get input 1 on this path, so type 3 with v1 clear and v2 set is offered 0 at most.
        if (set(p->ok3)) legal_values->push_back(0);
        if (type != 3 && type != 4 && set(p->ok4)) legal_values->push_back(1);
    } else {
        // The remaining cases offer both inputs whether or not fields 3 and 4 are given.
        push(legal_values, {0, 1});
    }
    return true;
}

namespace {
// Only the valid byte of v1 is used by the getter, not the value.
struct BYPASS_RECORD {
    int32_t type, v1;
    bool ok0, ok1;
};
}  // namespace

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_clock_divider_use_vco_bypass_internal_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const BYPASS_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    // Flag 0 without flag 1 switches the getter off, before the record is read.
    if (rbc_flag_is_set(flags, 0) && !rbc_flag_is_set(flags, 1)) return false;
    // Without a type the list stays as it was and the answer is still true.
    if (!set(p->ok0)) return true;
    legal_values->push_back(false);
    switch (p->type) {
        case 0: case 4: break;
        case 1: case 2: case 3:
            // Types 1 to 3 may bypass only when field 1 is given; types 0 and 4 keep the lone
            // false.
            if (set(p->ok1)) legal_values->push_back(true);
            break;
        // An unknown type is an internal error rather than a refusal; false has already been
        // pushed by then.
        default: RBC_INTERNAL_ERROR_AT("Unsupported CGA_ENUM_DIVIDER_TYPE", k_source, 828);
    }
    return true;
}
