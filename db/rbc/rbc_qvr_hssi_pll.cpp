// The hand-written getters of the QVR transceiver PLL and its CDR use: the
// getters that pick their inputs and hand them to the transceiver PLL
// computations, the PLL type, base and effective data rates, the charge-pump
// current table, VCO range, voltage regulators, the M check, the feedback
// select and the channel numbering. The constant ones are rows of
// h/data/rbc/rbc_qvr_hssi_pll_getters.tsv.
#include <algorithm>
#include <cstddef>

#include "dev_device.h"
#include "dev_migration_info.h"
#include "dev_part_manager.h"
#include "familyhelper.h"
#include "rbc_qvr_hssi_clock_divider.h"
#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

using namespace rbc_qvr_steps;

using BOOLS = RBC_LEGAL_VALUES<bool>;
using PATTERNS = RBC_LEGAL_VALUES<VTL_BOOL_VECTOR>;


// Many getters below answer false for the generic part, some of them after they have already
// appended values.
bool part_is_real() { return rbc_get_current_part() != DEV_PART_GENERIC; }
// Trait 13 moves several tables below to other values, among them the charge-pump currents and
// both regulator settings.
bool engineering_sample() { return rbc_test_current_part_trait(static_cast<DEV_PART_TRAIT_ENUM>(13)); }

// The protocol of a record: the direct value when given, else the index
// rule over the four candidates with the fallback, else the fallback.
int32_t protocol_of(bool direct_given, int32_t direct, bool index_given, int32_t index, const int32_t* candidates,
                    int32_t fallback) {
    // The order is the rule: a direct value wins even when an index is given too. The fallback is
    // returned without a look at its valid byte, so callers that need it given must test that
    // themselves. Transmitter getters without a direct value pass false and 0.
    if (direct_given) return direct;
    if (index_given)
        return rbc_select_by_index(index, candidates[0], candidates[1], candidates[2], candidates[3], fallback);
    return fallback;
}

// A comparison of half of a data rate times a multiplier with a limit, in
// 128 bits so that no multiplier overflows; an unset rate compares as the
// time library's unset value does (neither above, below nor equal).
struct HALF_TIMES {
    bool is_set;
    __int128 count;
    // The halving is an integer division done before the multiplication, so an odd count loses its
    // half: 7 with multiplier 2 gives 6, not 7. Only the product is widened, which is enough for a
    // 64-bit count and a 32-bit multiplier.
    HALF_TIMES(const BIG_TIME& rate, int32_t multiplier)
        : is_set(rate.is_set()), count(static_cast<__int128>(rate.get_time_value() / 2) * multiplier) {}
    bool above(const BIG_TIME& limit) const { return is_set && count > limit.get_time_value(); }
    // Both inclusive tests hold when the product equals the limit, while above does not.
    bool at_least(const BIG_TIME& limit) const { return is_set && count >= limit.get_time_value(); }
    bool at_most(const BIG_TIME& limit) const { return is_set && count <= limit.get_time_value(); }
};

// Appended when the receiver rate getter fails, so that its list holds a very wide range, 1000 to
// 1000000000 Mbps, instead of staying empty.
void push_failed_rx_range(RBC_TIME_RANGES* out) { rbc_push_mbps_range(1000, 1000000000, out); }

// ---- records --------------------------------------------------------------

struct RX_BANDWIDTH_RECORD {
    // In this and the following records ok[k] belongs to the k-th field, with each candidate
    // counted as a field of its own. Adding or moving a field therefore shifts the indexes used in
    // the getters.
    int32_t v0, v1, type;
    BIG_TIME v3, v4;
    int32_t protocol;
    bool ok[6];
};
static_assert(offsetof(RX_BANDWIDTH_RECORD, v3) == 16 && offsetof(RX_BANDWIDTH_RECORD, ok) == 52, "valid at 52");

// By field order ok[4] is the index, ok[5] is v5, ok[6] is the fallback and ok[7] to ok[10] are
// the four candidates.
struct TX_BANDWIDTH_RECORD {
    int32_t v0, v1, type;
    BIG_TIME v3;
    int32_t index;
    BIG_TIME v5;
    int32_t fallback, candidates[4];
    bool ok[11];
};
static_assert(offsetof(TX_BANDWIDTH_RECORD, v5) == 40 && offsetof(TX_BANDWIDTH_RECORD, ok) == 76, "valid at 76");

// ok[2] is the index, ok[3] the direct protocol, ok[4] the fallback and ok[9] is v9.
struct INPUT_CLOCK_RECORD {
    int32_t type;
    BIG_TIME v1;
    int32_t index, direct, fallback, candidates[4], v9;
    bool ok[10];
};
static_assert(offsetof(INPUT_CLOCK_RECORD, ok) == 56, "valid at 56");

struct RX_LOOP_FILTER_RECORD {
    int32_t v0, v1, type, v3, v4;
    bool ok[5];
};

struct TX_LOOP_FILTER_RECORD {
    int32_t v0, v1, type, v3, index, fallback, candidates[4];
    bool ok[10];
};

// ok[4], ok[5] and ok[6] are index, direct and fallback, the candidates take ok[7] to ok[10], and
// v11 has ok[11].
struct M_RECORD {
    BIG_TIME v0, v1;
    int32_t v2, type, index, direct, fallback, candidates[4], v11;
    bool ok[12];
};
static_assert(offsetof(M_RECORD, ok) == 72, "valid at 72");

// One integer fewer than the M record, so index, direct and fallback move down to ok[3], ok[4] and
// ok[5].
struct N_RECORD {
    BIG_TIME v0, v1;
    int32_t type, index, direct, fallback, candidates[4], v10;
    bool ok[11];
};
static_assert(offsetof(N_RECORD, ok) == 68, "valid at 68");

struct POST_SCALE_RECORD {
    BIG_TIME v0;
    int32_t v1, type, index, direct, fallback, candidates[4], v10;
    bool ok[11];
};
static_assert(offsetof(POST_SCALE_RECORD, ok) == 56, "valid at 56");

// This record has no direct protocol. ok[2] is the index, ok[3] is v3, ok[4] the fallback, and
// v10, v11 and v12 have ok[10] to ok[12].
struct PLL_TYPE_RECORD {
    BIG_TIME v0, v1;
    int32_t index, v3, fallback, candidates[4], v9;
    BIG_TIME v10;
    int32_t v11, v12;
    bool ok[13];
};
static_assert(offsetof(PLL_TYPE_RECORD, v10) == 64 && offsetof(PLL_TYPE_RECORD, ok) == 88, "valid at 88");

// ok[3] is the index, ok[4] the mode, ok[7] the direct protocol and ok[8] the fallback; the three
// times v1, v2 and v6 have ok[1], ok[2] and ok[6].
struct BASE_RATE_RECORD {
    int32_t type;
    BIG_TIME v1, v2;
    int32_t index, mode, v5;
    BIG_TIME v6;
    int32_t direct, fallback, candidates[4], v13;
    bool ok[14];
};
static_assert(offsetof(BASE_RATE_RECORD, v6) == 56 && offsetof(BASE_RATE_RECORD, ok) == 100, "valid at 100");

struct EFFECTIVE_RECORD {
    int32_t type;
    BIG_TIME v1;
    int32_t protocol, v3;
    bool ok[4];
};
static_assert(offsetof(EFFECTIVE_RECORD, ok) == 32, "valid at 32");

struct RX_RATE_RECORD {
    int32_t type, v1, v2, v3, hint;
    bool v5, v6, v7;
    bool ok[8];
};
// Five 4-byte integers and three bools make 23 bytes, and the valid bytes follow without padding.
static_assert(offsetof(RX_RATE_RECORD, ok) == 23, "valid at 23");

// N integers followed by their N valid bytes, ok[k] for v[k]. The getters below use it with 6, 8,
// 1 and 2 values.
template <int N>
struct INT_RECORD {
    int32_t v[N];
    bool ok[N];
};

struct RATE_TIMES_RECORD {
    BIG_TIME rate;
    int32_t v1, v2;
    bool ok[3];
};
static_assert(offsetof(RATE_TIMES_RECORD, ok) == 24, "valid at 24");

struct RATE_TYPE_RECORD {
    BIG_TIME rate;
    int32_t type;
    bool ok[2];
};
static_assert(offsetof(RATE_TYPE_RECORD, ok) == 20, "valid at 20");

// ok[4] is the index, ok[5] the bool v5, ok[6] is v6 and ok[7] the fallback. The bool is followed
// by padding, which is why v6 starts at 24.
struct FEEDBACK_RECORD {
    int32_t type, v1, v2, v3, index;
    bool v5;
    int32_t v6, fallback, candidates[4];
    bool ok[12];
};
static_assert(offsetof(FEEDBACK_RECORD, v6) == 24 && offsetof(FEEDBACK_RECORD, ok) == 48, "valid at 48");

struct DYNAMIC_RECORD {
    int32_t type, v1, v2;
    bool v3;
    bool ok[4];
};
static_assert(offsetof(DYNAMIC_RECORD, ok) == 13, "valid at 13");

// Whether the device of the last migratable part of family 50 is one of the
// two devices without the low charge-pump settings.
bool migration_target_is_special() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_MIGRATION_INFO* migration = device ? device->get_migration_info() : nullptr;
    if (!migration) return false;
    const DEV_PART_MANAGER parts;
    int32_t target = 0;
    const unsigned count = migration->get_number_of_migratable_parts();
    for (unsigned i = 0; i < count; ++i) {
        const DEV_PART_ENUM part = migration->get_part_enum_of(i);
        // A later part of family 50 overwrites an earlier one. With devices 456 and then 460, both
        // of family 50, the answer is false. Without such a part the target stays 0, which is not
        // special either.
        if (static_cast<int32_t>(parts.get_family_of(part)) == 50)
            target = static_cast<int32_t>(parts.get_device_of(part));
    }
    return target == 456 || target == 459;
}

// The current device is held against the same two numbers as the migration target above, so both
// places have to change together.
bool special_device(int32_t device) { return device == 456 || device == 459; }

}  // namespace

// The charge-pump current of one PLL setting (at most one value); answers
// whether the current part is a real one.
bool rbc_qvr_get_charge_pump_currents(int32_t code, int32_t a, int32_t b, int32_t bandwidth, int32_t mode,
                                      RBC_INT_VALUES* out) {
    const bool real = part_is_real();
    // The bandwidth indexes a three-element array in pick, so 0 to 2 has to be ensured here.
    // Another value adds nothing and still answers by the part.
    if (bandwidth < 0 || bandwidth > 2) return real;
    // The table is keyed by the product of a and b, not by either alone. It is taken in 64 bits so
    // that two large 32-bit factors do not overflow.
    const int64_t p = static_cast<int64_t>(a) * b;
    // Tells whether the lower of two currents applies: a family that fits, no trait 13 and no
    // special current device. With the argument true, family 32 fits as well, but then the
    // migration target must not be special.
    auto plain = [](bool with_32_and_target) {
        const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
        const bool family_fits = family == 50 || family == 7 || (with_32_and_target && family == 32);
        if (!family_fits || engineering_sample() || special_device(static_cast<int32_t>(rbc_get_current_device())))
            return false;
        return !with_32_and_target || !migration_target_is_special();
    };
    // A negative entry means that there is no current for that bandwidth, and nothing is appended.
    auto pick = [&](int32_t bw0, int32_t bw1, int32_t bw2) {
        const int32_t v[] = {bw0, bw1, bw2};
        if (v[bandwidth] >= 0) out->push_back(v[bandwidth]);
    };
    auto in = [p](std::initializer_list<int64_t> set) { return std::find(set.begin(), set.end(), p) != set.end(); };
    if (code == 9 || code == 14) {
        // Inside the picks, device and migration are looked up only for the bandwidth that needs
        // them; the 0 in the other branch is never chosen. With a = 2, b = 4 and bandwidth 2 the
        // product is 8, which gives 30 when plain(true) holds and 40 otherwise. Product 32 has no
        // value for bandwidth 2.
        if (mode == 0) {
            if (in({4, 5}))
                pick(10, 20, 30);
            else if (in({8, 10, 16, 20, 25, 40, 50}))
                pick(20, 30, bandwidth == 2 ? (plain(true) ? 30 : 40) : 0);
            else if (p == 32)
                pick(20, 30, -1);
        } else if (mode == 1) {
            // Mode 1 knows four products only, and 40 sits with 5 in the lower row, whereas in
            // mode 0 it belongs to the higher one.
            if (in({5, 40}))
                pick(10, 20, 30);
            else if (in({10, 20}))
                pick(20, 30, bandwidth == 2 ? (plain(true) ? 30 : 40) : 0);
        }
    } else if (code == 10) {
        // For products 10 and 20 the device already matters at bandwidth 1: 144 or 160. For 25 it
        // matters at bandwidth 2 alone, where the choice is 144 or 200.
        if (in({10, 20}))
            pick(120, bandwidth == 1 ? (plain(true) ? 144 : 160) : 0, bandwidth == 2 ? (plain(true) ? 144 : 200) : 0);
        else if (p == 25)
            pick(80, 120, bandwidth == 2 ? (plain(true) ? 144 : 200) : 0);
    } else if (code == 13) {
        // plain(false) is used here, so family 32 gets the higher currents and the migration
        // target is not consulted.
        if (p == 16)
            pick(120, bandwidth == 1 ? (plain(false) ? 144 : 160) : 0, bandwidth == 2 ? (plain(false) ? 144 : 200) : 0);
    }
    // A product, code or mode outside the tables leaves the list as it was without making the
    // answer false.
    return real;
}

// The M values of a PLL type and mode; `flag` set answers false, else
// whether the current part is a real one.
bool rbc_qvr_get_pll_m_candidates(bool flag, int32_t code, int32_t, int32_t, int32_t mode, RBC_INT_VALUES* out) {
    // These lists hold the same numbers as the products the charge-pump table above knows for each
    // code and mode. A value added here without an entry there would have no charge-pump current.
    if (code == 9 || code == 14) {
        if (mode == 0)
            push(out, {4, 5, 8, 10, 16, 20, 25, 32, 40, 50});
        else if (mode == 1)
            push(out, {5, 10, 20, 40});
    } else if (code == 10) {
        push(out, {10, 20, 25});
    } else if (code == 13) {
        out->push_back(16);
    }
    // The values are appended before the flag is considered, so a false answer can come with a
    // filled list.
    return flag ? false : part_is_real();
}

// ---- delegating getters ----------------------------------------------------

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_rx_bandwidth_type_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const RX_BANDWIDTH_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_INT_VALUES* legal_values) {
    // v0, v1, v3 and the protocol must be given. The type may be missing, since
    // rbc_get_code_or_default handles that, and v4 is passed on whether or not it is given.
    if (!set(p->ok[0]) || !set(p->ok[1]) || !set(p->ok[3]) || !set(p->ok[5])) return false;
    const bool ok = rbc_get_legal_pll_bandwidth_types(&p->v3, static_cast<int32_t>(flow), p->protocol,
                                                      rbc_get_code_or_default(p->type, set(p->ok[2])), p->v0, p->v1,
                                                      &p->v4, legal_values);
    // The flags are asked last: with the rule switched off the list keeps what was computed, and
    // only the answer changes. The delegating getters below end in the same way.
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_tx_bandwidth_type_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const TX_BANDWIDTH_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_INT_VALUES* legal_values) {
    // ok[6], the fallback, is required even when an index is given, because the index rule takes
    // the fallback as one of its arguments.
    if (!set(p->ok[0]) || !set(p->ok[1]) || !set(p->ok[3]) || !set(p->ok[6])) return false;
    const int32_t protocol = protocol_of(false, 0, set(p->ok[4]), p->index, p->candidates, p->fallback);
    const bool ok = rbc_get_legal_pll_bandwidth_types(&p->v3, static_cast<int32_t>(flow), protocol,
                                                      rbc_get_code_or_default(p->type, set(p->ok[2])), p->v0, p->v1,
                                                      &p->v5, legal_values);
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_input_clock_frequency_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const INPUT_CLOCK_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_TIME_RANGES* legal_values) {
    // This variable is shared by the getters and is no argument of the call, so it has to be
    // written before the computation starts. The flag number differs: it is the one after the last
    // flag passed as an argument, 6 here, 5 for N and 4 for M. The flags are read directly, so the
    // pointer must not be null.
    rbc_saved_rule_option_flag = flags->m_flags[6];
    // No input is mandatory in this getter: v1 travels with its valid byte, and the protocol ends
    // at the fallback when neither a direct value nor an index is given.
    const int32_t protocol = protocol_of(set(p->ok[3]), p->direct, set(p->ok[2]), p->index, p->candidates, p->fallback);
    const bool ok = rbc_get_pll_input_clock_frequencies(flag(flags, 2), flag(flags, 3), flag(flags, 4), flag(flags, 5),
                                                        set(p->ok[1]), &p->v1,
                                                        rbc_get_code_or_default(p->type, set(p->ok[0])), protocol,
                                                        p->v9, legal_values);
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_rx_loop_filter_r_bits_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RX_LOOP_FILTER_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_INT_VALUES* legal_values) {
    if (!set(p->ok[1]) || !set(p->ok[3]) || !set(p->ok[4])) return false;
    // Mind the argument order: v4 takes the place that the transmitter getter fills with the
    // protocol, and v0 comes last of the values although it is first in the record.
    const bool ok = rbc_get_legal_loop_filter_r_values(p->v4, rbc_get_code_or_default(p->type, set(p->ok[2])), p->v1,
                                                       p->v3, p->v0, legal_values, flag(flags, 2));
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_tx_loop_filter_r_bits_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TX_LOOP_FILTER_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_INT_VALUES* legal_values) {
    // v1, v3 and the fallback are required. An index without a fallback is not enough.
    if (!set(p->ok[1]) || !set(p->ok[3]) || !set(p->ok[5])) return false;
    const int32_t protocol = protocol_of(false, 0, set(p->ok[4]), p->index, p->candidates, p->fallback);
    const bool ok = rbc_get_legal_loop_filter_r_values(protocol, rbc_get_code_or_default(p->type, set(p->ok[2])),
                                                       p->v1, p->v3, p->v0, legal_values, flag(flags, 2));
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_m_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const M_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // The protocol needs a direct value or a fallback, so an index alone is refused here. The
    // refusal comes before the shared flag is written and leaves it unchanged.
    if (!set(p->ok[0]) || !set(p->ok[1]) || !set(p->ok[2]) || !set(p->ok[11]) || !(set(p->ok[5]) || set(p->ok[6])))
        return false;
    rbc_saved_rule_option_flag = flags->m_flags[4];
    const int32_t protocol = protocol_of(set(p->ok[5]), p->direct, set(p->ok[4]), p->index, p->candidates, p->fallback);
    const bool ok = rbc_get_pll_m_legal_values(flag(flags, 2), flag(flags, 3), &p->v0, &p->v1, p->v2,
                                               rbc_get_code_or_default(p->type, set(p->ok[3])), protocol, p->v11,
                                               legal_values);
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_n_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const N_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // Only v1 and a protocol source are required. v0 and v10 are passed on without a test of their
    // valid bytes.
    if (!set(p->ok[1]) || !(set(p->ok[4]) || set(p->ok[5]))) return false;
    rbc_saved_rule_option_flag = flags->m_flags[5];
    const int32_t protocol = protocol_of(set(p->ok[4]), p->direct, set(p->ok[3]), p->index, p->candidates, p->fallback);
    // v1 goes before v0 here, the reverse of the order in the M getter.
    const bool ok = rbc_get_pll_n_legal_values(flag(flags, 2), flag(flags, 3), flag(flags, 4), &p->v1, &p->v0,
                                               rbc_get_code_or_default(p->type, set(p->ok[2])), protocol, p->v10,
                                               legal_values);
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_vco_post_scale_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const POST_SCALE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // v0 and a direct protocol or fallback are required; v1 is not read by this getter.
    if (!set(p->ok[0]) || !(set(p->ok[4]) || set(p->ok[5]))) return false;
    rbc_saved_rule_option_flag = flags->m_flags[4];
    const int32_t protocol = protocol_of(set(p->ok[4]), p->direct, set(p->ok[3]), p->index, p->candidates, p->fallback);
    const bool ok = rbc_get_vco_post_scale_legal_values(flag(flags, 2), flag(flags, 3), &p->v0,
                                                        rbc_get_code_or_default(p->type, set(p->ok[2])), protocol,
                                                        p->v10, legal_values);
    return ok && !off(flags);
}

// ---- PLL type, data rates ------------------------------------------------------

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_pll_type_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const PLL_TYPE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // Two requests can bring types in: v3 being given asks for type 14, and the fallback asks for
    // the computed types. One of them is enough, but a generic part is refused at once.
    if (!set(p->ok[0]) || !set(p->ok[1]) || !(set(p->ok[3]) || set(p->ok[4])) || !part_is_real()) return false;
    rbc_saved_rule_option_flag = flags->m_flags[5];
    bool ok = true;
    // With v3 as the only request and no index the computation is skipped, ok stays true and the
    // list gains just 14.
    if (set(p->ok[4]) || set(p->ok[2])) {
        const int32_t protocol = protocol_of(false, 0, set(p->ok[2]), p->index, p->candidates, p->fallback);
        // Passed by address in place of v10 when that is not given, so it must live until the call
        // returns.
        const BIG_TIME unset;
        ok = rbc_get_pll_type_legal_values(flag(flags, 2), flag(flags, 3), flag(flags, 4), &p->v1, &p->v0,
                                           set(p->ok[10]) ? &p->v10 : &unset, protocol, p->v12, legal_values);
        // 14 is appended last, and only when the record asks for it.
        legal_values->erase(std::remove(legal_values->begin(), legal_values->end(), 14), legal_values->end());
    }
    // The erase above covers the whole list, a 14 put there by the caller included, so after this
    // line there is exactly one when v3 is given.
    if (set(p->ok[3])) legal_values->push_back(14);
    // v11 and the index take part in the agreement test with their valid bytes; a failed test
    // changes the answer but leaves the list.
    return ok && rbc_values_agree_if_valid(p->v11, p->index, set(p->ok[11]), set(p->ok[2])) && !off(flags);
}

// Works in two passes: the data rates for the code and protocol are collected in a local list,
// then a rate reaches the caller only if at least one pre-divider exists for it with the chosen
// reference clock.
extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_base_data_rate_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const BASE_RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_TIME_RANGES* legal_values) {
    const int32_t mode = rbc_get_base_data_rate_select(p->mode, p->type, set(p->ok[4]), set(p->ok[0]));
    const int32_t code = rbc_get_code_or_default(p->type, set(p->ok[0]));
    rbc_saved_rule_option_flag = flags->m_flags[5];
    // -1 remains when direct value, fallback and index are all missing, and both computations
    // below then receive it as the protocol.
    int32_t protocol = -1;
    if (set(p->ok[7]) || set(p->ok[8]) || set(p->ok[3]))
        protocol = protocol_of(set(p->ok[7]), p->direct, set(p->ok[3]), p->index, p->candidates, p->fallback);
    const BIG_TIME unset;
    // v2 is the reference for code 14 only. Without v2 that code uses v6 like the others, and the
    // unset time is used when v6 is missing too.
    const BIG_TIME* reference = code == 14 && set(p->ok[2]) ? &p->v2 : set(p->ok[6]) ? &p->v6 : &unset;
    RBC_TIME_RANGES rates;
    bool ok = rbc_get_pll_data_rate_legal_values(flag(flags, 2), flag(flags, 3), flag(flags, 4), set(p->ok[1]),
                                                 &p->v1, code, protocol, set(p->ok[13]) ? p->v13 : 0, &rates);
    for (const auto& r : rates) {
        // A divider can be checked for a single rate only, so a range with different ends is
        // dropped: 2500 to 2500 Mbps goes on, 600 to 6500 Mbps does not.
        if (!(r.first == r.second)) continue;
        RBC_INT_VALUES dividers;
        // The call stands left of the && so that it runs for each rate even after an earlier
        // failure; otherwise later rates would be lost from the list.
        ok = rbc_get_legal_pre_divide_values(protocol, code, mode, reference, &r.first, &dividers) && ok;
        if (!dividers.empty()) legal_values->push_back(r);
    }
    return ok && rbc_values_agree_if_valid(p->v5, p->index, set(p->ok[5]), set(p->ok[3])) && !off(flags);
}

// Code 14 with a protocol gets computed ranges, and codes 9 and 10 answer false with nothing
// appended. The rest, including code 14 without a protocol, gets the single range 0 to 0 and true.
extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_effective_data_rate_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const EFFECTIVE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_TIME_RANGES* legal_values) {
    rbc_saved_rule_option_flag = flags->m_flags[5];
    const int32_t code = rbc_get_code_or_default(p->type, set(p->ok[0]));
    bool ok;
    if (code == 14 && set(p->ok[2])) {
        ok = rbc_get_pll_data_rate_legal_values(flag(flags, 2), flag(flags, 3), flag(flags, 4), set(p->ok[1]), &p->v1,
                                                14, p->protocol, p->v3, legal_values);
    } else if (code == 9 || code == 10) {
        ok = false;
    } else {
        legal_values->emplace_back(BIG_TIME(0), BIG_TIME(0));
        ok = true;
    }
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_rx_pcs_pma_effective_datarate_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RX_RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_TIME_RANGES* legal_values) {
    const bool* ok = p->ok;
    // v2 is required for families that do not use it as well, since ok[2] is tested before the
    // family is known.
    const bool applies =
        part_is_real() && rbc_get_code_or_default(p->type, set(ok[0])) == 14 && set(ok[2]);
    bool result = false;
    if (applies) {
        // 26 is passed when no hint is given. The valid byte goes along, so the called code can
        // tell it from a real hint of 26.
        const int32_t hint = set(ok[4]) ? p->hint : 26;
        const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
        if (family == 42) {
            // A bool of the record is passed as true only when it is given and its own byte is
            // set; the value of a field that is not given is not used.
            result = rbc_get_effective_data_rate_range_by_package(set(ok[4]), hint, set(ok[5]), set(ok[5]) && set(p->v5),
                                                                  set(ok[3]), set(ok[3]) ? p->v3 : 0, set(ok[7]),
                                                                  set(ok[7]) && set(p->v7), legal_values);
        } else if (family == 7 || family == 32 || family == 50) {
            // Taken before the ranges are appended, because the cap below must leave the caller's
            // earlier ranges alone.
            const std::size_t first = legal_values->size();
            result = rbc_get_effective_data_rate_range(set(ok[4]), hint, set(ok[2]), p->v2, set(ok[5]),
                                                       set(ok[5]) && set(p->v5), set(ok[3]), set(ok[3]) ? p->v3 : 0,
                                                       set(ok[6]), set(ok[6]) && set(p->v6), set(ok[1]),
                                                       set(ok[1]) ? p->v1 : 0, legal_values, false);
            rbc_qvr_cap_family32_migration(legal_values, first);
        } else {
            // Other families succeed without a range of their own, so true can come with an
            // unchanged list.
            result = true;
        }
    }
    // Flag 1 is not asked here.
    if (flag(flags, 0) || flag(flags, 2)) result = false;
    // The wide range is added after whatever is already in the list, including ranges computed
    // before a flag turned the result false.
    if (!result) push_failed_rx_range(legal_values);
    return result;
}

// ---- charge pump, VCO, regulators ------------------------------------------

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_charge_pump_current_bits_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const INT_RECORD<6>* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    bool ok = set(p->ok[0]) && set(p->ok[1]) && set(p->ok[2]) && set(p->ok[4]);
    // -1 matches neither 9 nor 10, so a missing v[5] leads to the table.
    const int32_t x = set(p->ok[5]) ? p->v[5] : -1;
    const int32_t code = rbc_get_code_or_default(p->v[3], set(p->ok[3]));
    // The fixed 10 needs none of the four table inputs to be appended, yet the answer is still
    // false if one of them is missing.
    if (code == 14 && (x == 9 || x == 10)) {
        legal_values->push_back(10);
    } else if (ok) {
        // The record order differs from the argument order: v[1] and v[4] are the factors, v[0] is
        // the bandwidth and v[2] the mode.
        ok = rbc_qvr_get_charge_pump_currents(code, p->v[1], p->v[4], p->v[0], p->v[2], legal_values);
    }
    return ok && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_vco_range_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RATE_TIMES_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    if (!set(p->ok[0]) || !set(p->ok[1])) return false;
    const BIG_TIME limit(rbc_get_code_or_default(p->v2, set(p->ok[2])) == 13 ? "5100 Mbps" : "2942.5 Mbps", true);
    // A rate of 6000 Mbps with multiplier 1 gives 3000, above 2942.5, hence 0; under type 13 the
    // limit is 5100 and the result is 1. A product equal to the limit and an unset rate give 1
    // too.
    legal_values->push_back(HALF_TIMES(p->rate, p->v1).above(limit) ? 0 : 1);
    return !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_volt_reg_control_bits_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RATE_TIMES_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    if (!set(p->ok[0]) || !set(p->ok[2]) || !part_is_real()) return false;
    // The roles are swapped against the VCO range getter, which reads the same record: here v2 is
    // the multiplier and v1 the type.
    const HALF_TIMES x(p->rate, p->v2);
    const int32_t code = rbc_get_code_or_default(p->v1, set(p->ok[1]));
    const BIG_TIME high("3000.0 Mbps", true), low("2700.0 Mbps", true);
    const bool es = engineering_sample();
    // A rate of 5000 Mbps with multiplier 1 gives 2500, so 4 with trait 13 and 3 without. Between
    // the two limits, as 2850 from 5700 Mbps, and for an unset rate nothing is appended, though
    // the answer can be true.
    if (code == 10) {
        if (x.at_least(high))
            legal_values->push_back(3);
        else if (x.at_most(low))
            legal_values->push_back(es ? 4 : 3);
    } else if (code == 13) {
        // This is the negation of above, so exactly 4500 and an unset rate also give 4 when trait
        // 13 holds.
        legal_values->push_back(es && !x.above(BIG_TIME("4500.0 Mbps", true)) ? 4 : 3);
    } else {
        return false;
    }
    return !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_volt_reg_output_bits_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RATE_TYPE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    if (!set(p->ok[0]) || !part_is_real()) return false;
    const int32_t code = rbc_get_code_or_default(p->type, set(p->ok[1]));
    const bool es = engineering_sample();
    const int32_t variant = static_cast<int32_t>(rbc_get_current_family_variant());
    if (es || RBC_DEVICE_UTILITY::get_family_enum() == 42) {
        // An unset rate is not below the limit, so the is_set test is needed to keep it from
        // passing as a high one. Exactly 9900 Mbps counts as high.
        const bool high = variant == 13 && !(p->rate < BIG_TIME("9900.0 Mbps", true)) && p->rate.is_set() &&
                          code != 13;
        const int32_t base = static_cast<int32_t>(rbc_get_current_base_device());
        // The lower threshold of 7000 Mbps is reserved for base devices 443 and 446 with trait 13.
        // At 8000 Mbps such a part gets 30, while others in this branch get 20 unless the first
        // condition holds.
        const bool special = es && (base == 443 || base == 446) && !(p->rate < BIG_TIME("7000.0 Mbps", true)) &&
                             p->rate.is_set() && code != 13;
        legal_values->push_back(high || special ? 30 : 20);
    } else if (code == 10 || code == 13 || variant == 13) {
        // Without trait 13 and outside family 42 the rate plays no part: the type or variant 13
        // alone selects 30, and 0 is left for the rest.
        legal_values->push_back(30);
    } else {
        legal_values->push_back(0);
    }
    return !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_m_16_20_checks_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    const int32_t base = static_cast<int32_t>(rbc_get_current_base_device());
    // The rule exists only for parts with trait 13 on these two base devices; others get false and
    // an unchanged list.
    if (!engineering_sample() || (base != 443 && base != 446)) return false;
    push(legal_values, {1, 4, 5, 8, 10, 25});
    // Flags 1 and 2 do not switch this rule off: they admit 16 and 20. That is why the shared off
    // test is not used and flag 0 alone decides the answer.
    if (flag(flags, 1)) legal_values->push_back(16);
    if (flag(flags, 2)) legal_values->push_back(20);
    return !flag(flags, 0);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_pfd_fb_select_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const FEEDBACK_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    const bool* ok = p->ok;
    // 0 is legal in each case, so it is appended before any input or flag is examined.
    legal_values->push_back(0);
    const bool protocol_given = set(ok[4]) || set(ok[7]);
    const int32_t protocol =
        protocol_given ? protocol_of(false, 0, set(ok[4]), p->index, p->candidates, p->fallback) : -1;
    if (off(flags)) {
        // A switched-off rule leaves all three selections, 0, 1 and 2, in the list next to the
        // false answer.
        push(legal_values, {1, 2});
        return false;
    }
    bool result = true;
    // Selection 1 is considered for type 9, protocol 8 and v1 = 1 only, and v2, v3, v5 and v6 must
    // all be given because the steps below read them.
    if (rbc_get_code_or_default(p->type, set(ok[0])) == 9 && protocol_given && protocol == 8 && set(ok[1]) &&
        p->v1 == 1 && set(ok[2]) && set(ok[3]) && set(ok[5]) && set(ok[6])) {
        // v6 counts in full when v5 is set and halved otherwise. With v5 clear, v6 = 20 gives 10
        // and matches v2 = 10; an odd 21 gives 10 as well.
        const int32_t m = set(p->v5) ? p->v6 : p->v6 / 2;
        if (m == p->v2) {
            RBC_INT_VALUES candidates;
            result = rbc_qvr_get_pll_m_candidates(false, 9, p->v2, p->v3, 1, &candidates);
            // The product is compared with the mode 1 values 5, 10, 20 and 40. v2 = 10 and v3 = 2
            // give 20, so 1 is added; v3 = 3 gives 30 and leaves just 0.
            const int64_t product = static_cast<int64_t>(p->v2) * p->v3;
            if (std::find(candidates.begin(), candidates.end(), product) != candidates.end())
                legal_values->push_back(1);
        }
    }
    return result;
}

// ---- channel numbering and the rest ----------------------------------------------

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_channel_number_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const INT_RECORD<8>* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    const int32_t code = rbc_get_code_or_default(p->v[0], set(p->ok[0]));
    // An upper bound below the lower one keeps the loop from running, so a code that is not
    // handled here gets no channel.
    int32_t low = 0, high = -1;
    if (code == 9) {
        low = 4;
        high = 5;
    } else if (code == 14) {
        high = 5;
    } else if (code >= 10 && code <= 13) {
        high = 0;
    }
    // Code 11 has a channel but no exclusion. Of v[1] only the valid byte matters; its value is
    // not read.
    const bool exclusion =
        (code == 9 || code == 10 || code == 12 || code == 13) && set(p->ok[1]) && set(p->ok[3]) && set(p->ok[6]);
    for (int32_t channel = low; channel <= high; ++channel) {
        // A channel is skipped when v[3] and v[6] both name it, unless v[4] and v[7] are given and
        // equal. For code 9 with v[3] = v[6] = 4, v[4] = 1 and v[7] = 2, only channel 5 remains.
        if (exclusion && channel == p->v[3] && channel == p->v[6] &&
            !(set(p->ok[4]) && set(p->ok[7]) && p->v[4] == p->v[7]))
            continue;
        legal_values->push_back(channel);
    }
    return !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_logical_channel_address_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const INT_RECORD<1>* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    const int32_t code = rbc_get_code_or_default(p->v[0], set(p->ok[0]));
    // Codes 9 and 10 get 192 addresses, 0 to 764 in steps of 4; the others get the single address
    // 0.
    if (code == 9 || code == 10)
        for (int32_t address = 0; address < 768; address += 4) legal_values->push_back(address);
    else
        legal_values->push_back(0);
    return !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_pd_charge_pump_current_bits_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const INT_RECORD<2>* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    const int32_t code = rbc_get_code_or_default(p->v[0], set(p->ok[0]));
    // The condition for 10 is the one the charge-pump getter uses for code 14 with 9 or 10, so the
    // two have to stay in step.
    legal_values->push_back(code == 14 && set(p->ok[1]) && (p->v[1] == 9 || p->v[1] == 10) ? 10 : 5);
    return part_is_real() && !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_enable_dynamic_divider_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const DYNAMIC_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    const bool* ok = p->ok;
    if (rbc_get_code_or_default(p->type, set(ok[0])) != 14) {
        legal_values->push_back(false);
    } else if (set(ok[2]) && p->v2 == 9) {
        legal_values->push_back(false);
        if (set(ok[3]) && set(p->v3)) legal_values->push_back(true);
    } else if (set(ok[2]) && p->v2 == 10) {
        legal_values->push_back(true);
    } else {
        // Without a deciding v2, exactly one value is appended: true when v1 is given as 10,
        // otherwise false.
        legal_values->push_back(set(ok[1]) && p->v1 == 10);
    }
    return !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_qvr_hssi_pll_cdr_dprio_config_mode_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const INT_RECORD<1>* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    PATTERNS* legal_values) {
    VTL_BOOL_VECTOR pattern;
    pattern.resize(6, false);
    // The clear pattern is appended before bit 4 is set below. Codes 9 and 14 therefore get two
    // patterns that differ in that bit, and other codes only the clear one.
    legal_values->push_back(pattern);
    const int32_t code = rbc_get_code_or_default(p->v[0], set(p->ok[0]));
    if (code == 9 || code == 14) {
        pattern.set(4);
        legal_values->push_back(pattern);
    }
    return !off(flags);
}
