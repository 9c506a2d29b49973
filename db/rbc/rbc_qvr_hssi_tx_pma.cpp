// The QVR transmitter PMA checks: common mode, termination, serialization
// factor, analog power, tap inversion, the VOD selection, the slew rate and
// the nine pre-emphasis rules, which weigh the taps' strengths against the
// VOD strength. The constant ones are rows of
// h/data/rbc/rbc_qvr_hssi_pma_getters.tsv.
#include <cstddef>
#include <initializer_list>

#include "dev_device.h"
#include "familyhelper.h"
#include "rbc_qvr_hssi_clock_divider.h"
#include "rbc_hssi_util.h"
#include "rbc_qvr_hssi_pma.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

using namespace rbc_qvr_steps;

using BOOLS = RBC_LEGAL_VALUES<bool>;


bool has_device() { return DMGR_UTILITY::get_current_device() != nullptr; }
// Gives -1 without a device, so comparisons with 42 or 7 are simply false. The slew rate getter
// relies on this, since it makes no device test of its own.
int32_t family() { return has_device() ? RBC_DEVICE_UTILITY::get_family_enum() : -1; }

bool at_least(bool given, const BIG_TIME& rate, const char* limit) {
    return given && rate.is_set() && !(rate < BIG_TIME(limit, true));
}

// The driver's current of a VOD setting.
constexpr int32_t k_vod_current[] = {2, 4, 6, 7, 8, 9, 10, 12};

// The strength ratios of the pre-tap and second post-tap (settings 0..15)
// and of the first post-tap (settings 0..31).
constexpr double k_short_tap_ratio[] = {0, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0,
                                        1.125, 1.25, 1.375, 1.5, 1.625, 1.75, 1.875, 2.0};
// The steps are uneven: 0.5 at setting 1, 1.0 at 5, 3.0 at 21, 3.5 at 23 and 5.875 at 31. The
// table cannot be replaced by a formula on the setting.
constexpr double k_post_tap_ratio[] = {0,     0.5,   0.625, 0.75, 0.875, 1.0,  1.125, 1.25,  1.375, 1.5,  1.625,
                                       1.75,  1.875, 2.0,   2.125, 2.25, 2.375, 2.5,  2.625, 2.75,  2.875, 3.0,
                                       3.25,  3.5,   3.75,  4.0,   4.25, 4.5,   4.75, 5.0,   5.5,   5.875};

// Zero means "no resistance known" and is what termination_ohms tests to end a getter. Termination
// 1 also lands here as 0, but termination_ohms handles it earlier.
int32_t ohms_of(int32_t termination) {
    switch (termination) {
        case 30: return 100;
        case 31: return 120;
        case 32: return 150;
        case 33: return 85;
        default: return 0;
    }
}

// The strength of candidate setting s (within its table) at R ohms, as
// rbc_qvr_get_preemp_tap_strength gives it.
inline int32_t strength_at(const double* ratios, int32_t s, int32_t ohms) {
    // Adding 0.5 before the cast rounds to nearest because no ratio is negative: 0.375 * 85 =
    // 31.875 gives 32. The index is not checked here, so callers must keep s within the table they
    // pass.
    return static_cast<int32_t>(ratios[s] * ohms + 0.5);
}

// 0.4 times a strength, truncated toward zero.
int32_t fraction(int32_t strength) { return static_cast<int32_t>(0.4 * strength); }

// The pre-tap rules' record: three values, then their valid bytes at 12..14
// (15 bytes; nothing past the third valid byte is the caller's).
struct PRETAP_RECORD {
    int32_t termination, vod, post_tap;
    bool ok[3];
};
static_assert(offsetof(PRETAP_RECORD, ok) == 12, "valid bytes at 12");

// The second post-tap rules' record: four values, valid bytes at 16..19.
struct POSTTAP2_RECORD {
    int32_t termination, vod, post_tap, pre_tap;
    bool ok[4];
};
static_assert(offsetof(POSTTAP2_RECORD, ok) == 16, "valid bytes at 16");

// Four 32-bit values fill the first 16 bytes, so the rate follows without padding. The asserts
// together fix BIG_TIME at 16 bytes; a change of its size moves the valid bytes.
struct POST_TAP_RECORD {
    int32_t termination, vod, type, hint;
    BIG_TIME rate;
    bool ok[5];
};
static_assert(offsetof(POST_TAP_RECORD, rate) == 16 && offsetof(POST_TAP_RECORD, ok) == 32, "valid bytes at 32");

// Three values take 12 bytes, and 4 bytes of padding put the rate at 16, which is why the valid
// bytes land at 32 just as in POST_TAP_RECORD.
struct VOD_RECORD {
    int32_t termination, type, hint;
    BIG_TIME rate;
    bool ok[4];
};
static_assert(offsetof(VOD_RECORD, ok) == 32, "valid bytes at 32");

struct TYPE_HINT_RATE_RECORD {
    int32_t type, hint;
    BIG_TIME rate;
    bool ok[3];
};
static_assert(offsetof(TYPE_HINT_RATE_RECORD, ok) == 24, "valid bytes at 24");

// Padding after the hint puts the rate at 8, so the valid bytes stand at 24 although this record
// has one value fewer than TYPE_HINT_RATE_RECORD.
struct HINT_RATE_RECORD {
    int32_t hint;
    BIG_TIME rate;
    bool ok[2];
};
static_assert(offsetof(HINT_RATE_RECORD, ok) == 24, "valid bytes at 24");

struct ONE_RECORD {
    int32_t v0;
    bool ok0;
};

struct TWO_RECORD {
    int32_t v0, v1;
    bool ok0, ok1;
};

// The termination step of the tap rules: R for 1 (0, and the answer turns
// false) and for 30 to 33; false (the getter ends) for any other value, and,
// with `restricted_on_42` on family 42, for 31 and 33 as well.
bool termination_ohms(int32_t termination, bool restricted_on_42, int32_t* ohms, bool* result) {
    // Returning true keeps the getter running with R = 0, so every strength is 0. Rules of the
    // form "at most 1400" then append all their candidates and those asking for at least 165
    // append none, while the final answer is false either way.
    if (termination == 1) {
        *ohms = 0;
        *result = false;
        return true;
    }
    // This test stands after the one for 1, so termination 1 is treated alike on family 42 and
    // elsewhere.
    if (restricted_on_42 && family() == 42 && termination != 30 && termination != 32) return false;
    *ohms = ohms_of(termination);
    return *ohms != 0;
}

// The tap rules' view of one channel: R, V and the answer so far.
struct TAP_CONTEXT {
    // The zeros matter when no termination is given: tap_context then leaves R untouched and V
    // becomes 0.
    int32_t ohms = 0;
    int32_t v = 0;
    bool result = true;
};

// The VOD strength of a setting at R; 0 outside the table.
int32_t vod_strength(bool given, int32_t vod, int32_t ohms) {
    // Current times resistance: setting 7 at 100 ohms gives 12 * 100 = 1200. An unknown setting
    // has current 0 and so strength 0.
    return given ? rbc_qvr_get_vod_current(vod) * ohms : 0;
}

}  // namespace

int32_t rbc_qvr_get_vod_current(int32_t setting) {
    return setting >= 0 && setting <= 7 ? k_vod_current[setting] : 0;
}

// Taps 0 and 2 share the short table, tap 1 has the long one. An unknown tap, setting or
// termination gives 0 rather than an error. Example: termination 30, setting 8, tap 1 is 1.375 *
// 100 = 137.5, rounded to 138.
int32_t rbc_qvr_get_preemp_tap_strength(int32_t termination, int32_t setting, int32_t tap) {
    double ratio = 0;
    if ((tap == 0 || tap == 2) && setting >= 0 && setting <= 15)
        ratio = k_short_tap_ratio[setting];
    else if (tap == 1 && setting >= 0 && setting <= 31)
        ratio = k_post_tap_ratio[setting];
    return static_cast<int32_t>(ratio * ohms_of(termination) + 0.5);
}

namespace {

// Termination handling and V for a tap rule; false when the getter ends
// with nothing appended.
bool tap_context(bool termination_given, int32_t termination, bool vod_given, int32_t vod, bool restricted_on_42,
                 const RBC_RULE_FLAGS* flags, TAP_CONTEXT* c) {
    // The flags' answer must be stored first, since termination_ohms may then overwrite it with
    // false for termination 1. When this function returns false, callers answer with their own r
    // instead of c->result.
    c->result = !off(flags);
    if (termination_given && !termination_ohms(termination, restricted_on_42, &c->ohms, &c->result)) return false;
    c->v = vod_strength(vod_given && termination_given, vod, c->ohms);
    return true;
}

// Tries settings 0 to last, both included, and appends those that pass in ascending order.
template <class CONDITION>
void push_settings(int32_t last, CONDITION condition, RBC_INT_VALUES* out) {
    for (int32_t s = 0; s <= last; ++s)
        if (condition(s)) out->push_back(s);
}

// Pre-tap rules: (0) termination, (1) VOD, (2) first post-tap.
template <class CONDITION>
bool pretap_rule(bool third, const PRETAP_RECORD* p, const RBC_RULE_FLAGS* flags, RBC_INT_VALUES* out,
                 CONDITION condition) {
    const bool r = !off(flags);
    if (!has_device()) return r;
    const int32_t f = family();
    // The third rule tests VOD and first post-tap before the family, so on families 42 and 7 a
    // missing one gives an empty list there, whereas the first two rules still append 0.
    if (third) {
        if (!set(p->ok[1]) || !set(p->ok[2])) return r;
    }
    if (f == 42 || f == 7) {
        out->push_back(0);
        return r;
    }
    // The third rule may go on without a termination. R, V and all strengths are then 0, its
    // condition reads 0 <= 0, and all 16 settings are appended.
    if (!third && (!set(p->ok[0]) || !set(p->ok[1]) || !set(p->ok[2]))) return r;
    TAP_CONTEXT c;
    if (!tap_context(set(p->ok[0]), p->termination, set(p->ok[1]), p->vod, false, flags, &c)) return r;
    // The post-tap strength does not depend on the candidate, so it is worked out once before the
    // sweep.
    const int32_t p1 = set(p->ok[0]) ? rbc_qvr_get_preemp_tap_strength(p->termination, p->post_tap, 1) : 0;
    const int32_t ohms = set(p->ok[0]) ? ohms_of(p->termination) : 0;
    push_settings(15, [&](int32_t s) { return condition(c.v, p1, strength_at(k_short_tap_ratio, s, ohms)); }, out);
    return c.result;
}

// First post-tap rules: (0) termination, (1) VOD, (2) channel type,
// (3) hint, (4) data rate.
template <class CONDITION>
bool posttap1_rule(bool third, const POST_TAP_RECORD* p, const RBC_RULE_FLAGS* flags, RBC_INT_VALUES* out,
                   CONDITION condition) {
    const bool r = !off(flags);
    // VOD is required by all three rules, the termination by the first two. This is why
    // tap_context below gets a plain true for the VOD.
    if (!has_device() || !set(p->ok[1]) || (!third && !set(p->ok[0]))) return r;
    TAP_CONTEXT c;
    // The first two rules pass the family 42 restriction, so terminations 31 and 33 end them
    // there; the third rule accepts both.
    if (!tap_context(set(p->ok[0]), p->termination, true, p->vod, !third, flags, &c)) return r;
    const int32_t ohms = set(p->ok[0]) ? ohms_of(p->termination) : 0;
    auto strength = [&](int32_t s) { return strength_at(k_post_tap_ratio, s, ohms); };
    if (family() == 42) {
        // R = 150 means termination 32. The condition must be skipped: the VOD getter offers just
        // setting 7 for this channel, so V = 12 * 150 = 1800, and rule 1 would leave 1400 - 1800 =
        // -400 and refuse every setting.
        if (c.ohms == 150 && set(p->ok[3]) && p->hint == 8 && at_least(set(p->ok[4]), p->rate, "5000.0 Mbps")) {
            // The one setting of this channel: legal whatever the swing.
            out->push_back(23);
        } else {
            // These settings have the ratios 0, 0.5, 1.0, 1.5, 2.0, 2.5 and 3.0, an even grid
            // taken from the uneven table.
            for (int32_t s : {0, 1, 5, 9, 13, 17, 21})
                if (condition(c.v, strength(s))) out->push_back(s);
        }
    } else {
        // The channel type matters outside family 42 alone. A missing type or one above 4 ends the
        // rule with nothing appended.
        if (!set(p->ok[2]) || p->type > 4) return r;
        push_settings(31, [&](int32_t s) { return condition(c.v, strength(s)); }, out);
    }
    return c.result;
}

// Second post-tap rules: (0) termination, (1) VOD, (2) first post-tap,
// (3) pre-tap.
template <class CONDITION>
bool posttap2_rule(bool third, const POSTTAP2_RECORD* p, const RBC_RULE_FLAGS* flags, RBC_INT_VALUES* out,
                   CONDITION condition) {
    const bool r = !off(flags);
    if (!has_device()) return r;
    const int32_t f = family();
    // Here the third rule gives the fixed 0 on family 42 but sweeps on family 7, while the first
    // two give 0 on both.
    if (third) {
        if (!set(p->ok[1]) || !set(p->ok[2])) return r;
        if (f == 42) {
            out->push_back(0);
            return r;
        }
    } else {
        if (f == 42 || f == 7) {
            out->push_back(0);
            return r;
        }
        // A given VOD setting outside 0 to 7 has current 0 and ends the first two rules with an
        // empty list.
        if (set(p->ok[1]) && rbc_qvr_get_vod_current(p->vod) == 0) return r;
        for (int k = 0; k < 4; ++k)
            if (!set(p->ok[k])) return r;
    }
    TAP_CONTEXT c;
    if (!tap_context(set(p->ok[0]), p->termination, set(p->ok[1]), p->vod, false, flags, &c)) return r;
    const bool t = set(p->ok[0]);
    const int32_t p1 = t ? rbc_qvr_get_preemp_tap_strength(p->termination, p->post_tap, 1) : 0;
    // The third rule does not require the pre-tap; when it is missing it counts as strength 0.
    const int32_t pre = t && set(p->ok[3]) ? rbc_qvr_get_preemp_tap_strength(p->termination, p->pre_tap, 0) : 0;
    const int32_t ohms = t ? ohms_of(p->termination) : 0;
    push_settings(15, [&](int32_t s) { return condition(c.v, p1, pre, strength_at(k_short_tap_ratio, s, ohms)); },
                  out);
    return c.result;
}

}  // namespace

// ---- pre-emphasis ---------------------------------------------------------------

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_pretap_settings_rule_1_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const PRETAP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // The post-tap's share and V use up part of 1400, and the pre-tap's share must fit in the
    // rest. At 120 ohms with VOD 6 (1200) and post-tap 17 (300, share 120), 80 is left: setting 12
    // has share 78 and passes, 13 has 84 and fails.
    return pretap_rule(false, p, flags, legal_values,
                       [](int32_t v, int32_t p1, int32_t pre) { return fraction(pre) <= 1400 - fraction(p1) - v; });
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_pretap_settings_rule_2_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const PRETAP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // At least 165 must remain once both taps are taken from V. With V = 400 and p1 = 100,
    // strengths up to 135 pass: setting 9 (125) does, setting 10 (138) does not.
    return pretap_rule(false, p, flags, legal_values,
                       [](int32_t v, int32_t p1, int32_t pre) { return v - p1 - pre >= 165; });
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_pretap_settings_rule_3_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const PRETAP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    return pretap_rule(true, p, flags, legal_values, [](int32_t v, int32_t p1, int32_t pre) {
        // Subtracting the truncated negative product adds 0.4 of the taps to V. With V = 400 and
        // taps of 300 in all, 520 <= 700 passes; with 350, 540 <= 350 fails. Taps stronger than V
        // make the right side negative and fail.
        return v - static_cast<int32_t>(-0.4 * (pre + p1)) <= 7 * (v - p1 - pre);
    });
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_posttap1_settings_rule_1_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const POST_TAP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // With V = 1200 the share may reach 200: setting 29 at 100 ohms (500, share 200) just passes,
    // setting 30 (550, share 220) fails.
    return posttap1_rule(false, p, flags, legal_values, [](int32_t v, int32_t p1) { return fraction(p1) <= 1400 - v; });
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_posttap1_settings_rule_2_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const POST_TAP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    return posttap1_rule(false, p, flags, legal_values, [](int32_t v, int32_t p1) { return v - p1 >= 165; });
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_posttap1_settings_rule_3_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const POST_TAP_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // With V = 200 at 100 ohms, setting 9 (150) passes as 260 <= 350, and setting 10 (163) fails
    // as 265 <= 259 is false.
    return posttap1_rule(true, p, flags, legal_values, [](int32_t v, int32_t p1) {
        return v - static_cast<int32_t>(-0.4 * p1) <= 7 * (v - p1);
    });
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_posttap2_settings_rule_1_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const POSTTAP2_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // The pre-tap is taken off the first post-tap before the 0.4 is applied, so it widens the
    // room. With p1 = 100 and pre = 150 the share is -20 and the limit becomes 1420 - V.
    return posttap2_rule(false, p, flags, legal_values, [](int32_t v, int32_t p1, int32_t pre, int32_t p2) {
        return fraction(p2) <= 1400 - fraction(p1 - pre) - v;
    });
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_posttap2_settings_rule_2_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const POSTTAP2_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    return posttap2_rule(false, p, flags, legal_values,
                         [](int32_t v, int32_t p1, int32_t pre, int32_t p2) { return v - pre - p1 - p2 >= 165; });
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_posttap2_settings_rule_3_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const POSTTAP2_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // The same ratio limit as the pre-tap's third rule, with the strengths of all three taps
    // summed.
    return posttap2_rule(true, p, flags, legal_values, [](int32_t v, int32_t p1, int32_t pre, int32_t p2) {
        return v - static_cast<int32_t>(-0.4 * (p1 + pre + p2)) <= 7 * (v - p2 - p1 - pre);
    });
}

// ---- VOD, slew rate and the simple getters -----------------------------------------

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_vod_selection_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const VOD_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    const bool r = !off(flags);
    if (!has_device() || !set(p->ok[0])) return r;
    const int32_t t = p->termination;
    if (family() != 42) {
        if (!set(p->ok[1]) || p->type > 4) return r;
        int32_t last = -1;
        // The last setting keeps the VOD strength below the 1400 of the tap rules: 12 * 100 = 1200
        // and 12 * 85 = 1020 at setting 7, 10 * 120 = 1200 at 6, 9 * 150 = 1350 at 5. One setting
        // more would give 1440 at 120 ohms and 1500 at 150.
        switch (t) {
            case 1: return false;
            case 30: case 33: last = 7; break;
            case 31: last = 6; break;
            case 32: last = 5; break;
            default: return r;
        }
        for (int32_t v = 0; v <= last; ++v) legal_values->push_back(v);
        return r;
    }
    // Family 42 does not read the channel type. Termination 32 without hint 8 at 5000.0 Mbps or
    // more, like any value but 30 and 1, leaves the list empty and gives r.
    if (t == 30) {
        push(legal_values, {1, 2, 4, 5, 6, 7});
    } else if (t == 32 && set(p->ok[2]) && p->hint == 8 && at_least(set(p->ok[3]), p->rate, "5000.0 Mbps")) {
        legal_values->push_back(7);
    } else if (t == 1) {
        return false;
    }
    return r;
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_slew_rate_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const HINT_RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    const bool r = !off(flags);
    // A hint outside 0 to 21 leaves the list empty, so the default branch below sees known hints
    // alone.
    if (!set(p->ok[0]) || p->hint < 0 || p->hint > 21) return r;
    const bool rate_given = set(p->ok[1]) && p->rate.is_set();
    switch (p->hint) {
        case 0: legal_values->push_back(2); break;
        case 1: legal_values->push_back(1); break;
        case 6: case 10: legal_values->push_back(0); break;
        case 9: push(legal_values, {1, 0}); break;
        // These hints are named so that they append nothing instead of falling into the rate
        // bands.
        case 2: case 3: case 4: case 5: case 18: break;
        case 8:
            if (family() == 42 && at_least(rate_given, p->rate, "5000.0 Mbps"))
                legal_values->push_back(1);
            else
                push(legal_values, {0, 1, 2, 3});
            break;
        default:
            // Each limit belongs to the band above it: exactly 1000.0 Mbps gives 1, 2, 3, 0 and
            // exactly 3000.0 Mbps gives 0, 1. The values are appended in the order written, which
            // is not sorted.
            if (!rate_given)
                push(legal_values, {0, 1, 2, 3});
            else if (p->rate < BIG_TIME("1000.0 Mbps", true))
                push(legal_values, {2, 1, 3});
            else if (p->rate < BIG_TIME("3000.0 Mbps", true))
                push(legal_values, {1, 2, 3, 0});
            else
                push(legal_values, {0, 1});
    }
    return r;
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_common_mode_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const ONE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    if (has_device()) {
        // Family 42 answers without reading the record; other families need the value to be given.
        if (family() == 42) {
            push(legal_values, {0, 3});
        } else if (set(p->ok0)) {
            switch (p->v0) {
                case 9: case 10: push(legal_values, {3, 4}); break;
                case 2: case 3: case 4: case 5: case 18: break;
                default:
                    if (p->v0 >= 0 && p->v0 <= 21) push(legal_values, {0, 1, 3, 4});
            }
        }
    }
    return !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_termination_setting_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TYPE_HINT_RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_INT_VALUES* legal_values) {
    // Both early exits answer true whatever the flags say. The flags count just for the last call,
    // which receives them as its third argument.
    if (!has_device()) return true;
    const int32_t f = family();
    if (f == 42 && set(p->ok[1]) && p->hint == 8 && at_least(set(p->ok[2]), p->rate, "5000.0 Mbps")) {
        legal_values->push_back(32);
        return true;
    }
    // A missing channel type is passed on as -1.
    return rbc_get_legal_oct_values(f, set(p->ok[0]) ? p->type : -1, off(flags), legal_values);
}

namespace {
// Shared by the transmit and receive getters, so a change here alters both.
bool serialization_factor(const TWO_RECORD* p, const RBC_RULE_FLAGS* flags, RBC_INT_VALUES* out) {
    if (has_device() && set(p->ok0) && p->v0 <= 4) {
        const int32_t type = p->v0;
        // Type 2 is settled before the second value is looked at; a negative type appends nothing.
        if (type == 2) {
            out->push_back(64);
        } else if (type >= 0) {
            // The hint is read without its valid byte.
            switch (p->v1) {
                case 0: case 1: case 9: case 10: case 16: case 17: case 19: out->push_back(10); break;
                case 6: case 13: out->push_back(16); break;
                case 8: push(out, {10, 20}); break;
                case 11: case 12: out->push_back(8); break;
                case 14: case 15: push(out, {16, 20}); break;
                // Catches values outside the listed range too, so an unknown second value gets the
                // full set.
                default: push(out, {8, 10, 16, 20}); break;
            }
        }
    }
    return !off(flags);
}
}  // namespace

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_serialization_factor_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TWO_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    return serialization_factor(p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_deserialization_factor_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TWO_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    return serialization_factor(p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_analog_power_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    if (has_device()) {
        const int32_t f = family();
        // Families 42 and 7 lose the middle value 2; the order stays descending.
        if (f == 42 || f == 7)
            push(legal_values, {3, 1});
        else
            push(legal_values, {3, 2, 1});
    }
    return !off(flags);
}

namespace {
// Families 42 and 7, whose first two pre-tap and second post-tap rules allow just setting 0, get
// false alone; others get true first, then false.
bool tap_invert(const RBC_RULE_FLAGS* flags, BOOLS* out) {
    if (has_device()) {
        const int32_t f = family();
        if (f == 42 || f == 7)
            out->push_back(false);
        else
            push(out, {true, false});
    }
    return !off(flags);
}
}  // namespace

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_pretap_invert_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    return tap_invert(flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_preemp_posttap2_invert_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    return tap_invert(flags, legal_values);
}
