// The QVR receiver PMA checks: termination, protocol hints, common mode,
// loopback and test selections, equaliser controls, DFE clock settings, the
// three signal-detection settings (by whether detection is on for the
// channel), adaptive equalisation and the eye-monitor bandwidth. The constant
// ones are rows of h/data/rbc/rbc_qvr_hssi_pma_getters.tsv (with the transmitter's).
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>

#include "blockenumtext.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_qvr_hssi_clock_divider.h"
#include "rbc_hssi_util.h"
#include "rbc_qvr_hssi_pma.h"
#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

using namespace rbc_qvr_steps;

using BOOLS = RBC_LEGAL_VALUES<bool>;
using INT_RANGES = RBC_LEGAL_RANGES<int32_t>;


// Null means no device is current. Each getter here that needs a device tests for null before
// adding values, so without one its list stays as it came in.
const DEV_DEVICE* device() { return DMGR_UTILITY::get_current_device(); }
int32_t family() { return RBC_DEVICE_UTILITY::get_family_enum(); }

const char* flow_text(int32_t flow) { return astr_get_debug_string(static_cast<RBCGEN_FLOW_TYPE_NAME_ENUM>(flow)); }

struct TYPE_RECORD {
    int32_t type;
    bool ok0;
};

struct HINT_RECORD {
    int32_t hint;
    bool ok0;
};

// The getters read these records straight from the caller's memory through `p`, with each `ok`
// byte telling whether the matching field holds a usable value. A field is meaningful only after
// its byte has been tested.
struct TYPE_RATE_RECORD {
    int32_t type;
    BIG_TIME rate;
    bool ok0, ok1;
};
// The 4-byte type sits at 0 and the 16-byte rate starts at 8 after padding, which puts the first
// valid byte at 24. Adding, reordering or resizing a field breaks the match with the caller's
// layout, and this stops the build.
static_assert(offsetof(TYPE_RATE_RECORD, ok0) == 24, "valid bytes at 24, 25");

struct SIGNAL_DETECT_RECORD {
    int32_t hint;
    BIG_TIME rate;
    int32_t mode;
    bool ok0, ok1, ok2;
};
static_assert(offsetof(SIGNAL_DETECT_RECORD, mode) == 24 && offsetof(SIGNAL_DETECT_RECORD, ok0) == 28,
              "valid bytes at 28 to 30");

struct ADCE_RECORD {
    int32_t type, hint;
    BIG_TIME rate;
    int32_t mode;
    bool ok0, ok1, ok2, ok3;
};
// Two ints fill the first 8 bytes, so the rate needs no padding here: it runs from 8 to 24, the
// mode takes 24 to 28, and the valid bytes follow.
static_assert(offsetof(ADCE_RECORD, ok0) == 28, "valid bytes at 28 to 31");

struct RATE_RECORD {
    BIG_TIME rate;
    bool ok0;
};

// One signal-detection setting: its value set and (hint, value) table.
struct SD_TABLE {
    const char* name;
    const int32_t* set;
    int32_t size;
    const std::pair<int32_t, int32_t>* entries;
    int32_t count;
};

constexpr int32_t k_one_to_14[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr int32_t k_one_to_8[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::pair<int32_t, int32_t> k_loss_entries[] = {{9, 3}, {10, 3}, {7, 9}};
constexpr std::pair<int32_t, int32_t> k_valid_entries[] = {{9, 14}, {10, 14}, {7, 14}};
// Keys may repeat: hint 7 has two rows, 2 and 6. The count in the matching SD_TABLE is written by
// hand and must follow the number of rows, here 4.
constexpr std::pair<int32_t, int32_t> k_hysteresis_entries[] = {{9, 4}, {10, 4}, {7, 2}, {7, 6}};

const SD_TABLE k_loss = {"rx_pma_signal_detect_loss_threshold", k_one_to_14, 14, k_loss_entries, 3};
const SD_TABLE k_valid = {"rx_pma_signal_detect_hysteresis_valid_threshold", k_one_to_14, 14, k_valid_entries, 3};
const SD_TABLE k_hysteresis = {"rx_pma_signal_detect_hysteresis", k_one_to_8, 8, k_hysteresis_entries, 4};

// Whether signal detection is on for the hint and 8B/10B mode (-1 counts as
// 0), as is_rbc_sd_enabled answers it; in place for the untraced calls.
inline bool sd_enabled(int32_t hint, int32_t mode) {
    // Hints 9 and 10 are on whatever the mode; hint 7 also needs a mode other than 0 and -1. So
    // (7, 1) is on, while (7, -1) and (7, 0) are off. The -1 test has to stay here because
    // signal_detect passes its mode in without normalising it.
    return (hint == 7 && mode != 0 && mode != -1) || hint == 9 || hint == 10;
}

// Shared body of the three signal-detection getters, which differ only in the table they pass. A
// false return means the check does not apply, and `out` has not been touched by then.
bool signal_detect(const SD_TABLE& table, int32_t flow, const SIGNAL_DETECT_RECORD* p, const RBC_RULE_FLAGS* flags,
                   RBC_INT_VALUES* out) {
    // The channel is asked once; nothing is formatted when it is off.
    const bool traced = msg_local_debug_is_on(MSG_D_LEVEL_2);
    if (traced) rbc_debug_printf(">>> %s: flow = %s", table.name, flow_text(flow));
    // Flag 1 stops the check only for a nonzero flow; flags 0 and 2 on the next line stop it for
    // every flow.
    if (flow != 0 && flag(flags, 1)) return false;
    // The rate must be known as well as the hint, although it never changes the answer and is only
    // printed in the trace.
    if (flag(flags, 0) || flag(flags, 2) || !set(p->ok0) || !set(p->ok1)) return false;
    // A missing mode counts as 0, so hint 7 without a mode is off, while hints 9 and 10 stay on.
    const int32_t mode = set(p->ok2) ? p->mode : 0;
    // Only a traced call needs the query's trace; the answer is the same.
    const bool on = traced ? is_rbc_sd_enabled({p->hint, p->rate, mode, flag(flags, 3), traced})
                           : sd_enabled(p->hint, mode);
    // The table is recognised by its address, so the caller has to pass k_hysteresis itself; a
    // copy with equal contents would lose this trace line.
    if (traced && &table == &k_hysteresis)
        rbc_debug_printf(">>> rx_pma_signal_detect_hysteresis: SD feature ena = %s", on ? "TRUE" : "FALSE");
    // The helper receives the inverted answer. Hint 9 arrives with false, since detection is on;
    // hint 7 with mode 0 arrives with true.
    rbc_get_legal_values_by_key(table.set, table.size, table.entries, table.count, p->hint, !on, out);
    return true;
}

// Both ends are inclusive: exactly 2500 Mbps and exactly 6500 Mbps pass. An unset rate fails
// through the last term, whatever the two comparisons gave.
bool in_adce_range(const BIG_TIME& rate) {
    return !(rate < BIG_TIME("2500 Mbps", true)) && !(rate > BIG_TIME("6500 Mbps", true)) && rate.is_set();
}

}  // namespace

bool is_rbc_sd_enabled(RBC_SD_QUERY query) {
    // Normalising first makes the trace print the name of mode 0 for -1. The result does not
    // depend on it, because sd_enabled rejects both values for hint 7.
    const int32_t mode = query.mode == -1 ? 0 : query.mode;
    // The trace's arguments are prepared only when someone reads the channel.
    if (query.traced)
        rbc_debug_printf(">>> is_rbc_sd_enabled: protocol_hint = %s, data_rate = %s, 8b10b = %s, advanced_ini = %s",
                         astr_get_debug_string(static_cast<CDB_CDR_PROTOCOL_HINT_NAME_ENUM>(query.hint)),
                         query.rate.to_string(BIG_TIME::MEGABPS, BIG_TIME::get_max_precision_for(BIG_TIME::MEGABPS),
                                              true)
                             .c_str(),
                         astr_get_debug_string(static_cast<CDB_CDR_8B10B_MODE_NAME_ENUM>(mode)),
                         query.advanced ? "TRUE" : "FALSE");
    // Only the hint and the mode decide; the rate and the advanced setting are there for the
    // trace.
    return sd_enabled(query.hint, mode);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_termination_setting_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TYPE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // This exit comes before the flags are read, so without a device the result is true even when
    // they would turn the check off.
    if (!device()) return true;
    // An unknown type is passed as -1, and the helper, not this getter, receives the flags'
    // verdict.
    return rbc_get_legal_oct_values(family(), set(p->ok0) ? p->type : -1, off(flags), legal_values);
}

namespace {
// The helper is called before the flags are consulted, so the list may have been filled even when
// the result is false. Callers have to go by the return value, not by whether the list is empty.
bool protocol_hints(const RBC_RULE_FLAGS* flags, RBC_INT_VALUES* legal_values) {
    const bool ok = rbc_get_legal_protocol_hints(legal_values);
    return ok && !off(flags);
}
}  // namespace

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_protocol_hint_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    return protocol_hints(flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_protocol_hint_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    return protocol_hints(flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_send_direct_reverse_serial_loopback_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TYPE_RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // Types 0 to 3 allow all three values at any rate. An unknown type, or one outside 0 to 4,
    // adds nothing.
    if (set(p->ok0)) {
        if (p->type >= 0 && p->type <= 3)
            push(legal_values, {0, 1, 2});
        else if (p->type == 4) {
            // For type 4 the value 1 needs a known rate of at most 8500 Mbps. Exactly 8500 still
            // gives {0, 1, 2}; a higher, missing or unset rate gives {0, 2}.
            if (set(p->ok1) && p->rate.is_set() && !(p->rate > BIG_TIME("8500 Mbps", true)))
                push(legal_values, {0, 1, 2});
            else
                push(legal_values, {0, 2});
        }
    }
    return !off(flags);
}

namespace {
bool eq_ctrl(const RBC_RULE_FLAGS* flags, INT_RANGES* legal_values) {
    // The control is one range, not a list of values: 0 to 1 on family 42 and 0 to 7 on the
    // others. Without a device no range is added.
    if (device()) legal_values->emplace_back(0, family() == 42 ? 1 : 7);
    return !off(flags);
}
}  // namespace

// The argument is pasted into an unmangled exported symbol, so changing it renames the function
// that outside code looks up.
#define RBC_QVR_EQ_CTRL(name)                                                                                     \
    extern "C" VX_EXPORT bool rbc_get_check_rx_pma_##name##_qvr_hssi_config_legal_values(                         \
        RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,         \
        INT_RANGES* legal_values) {                                                                               \
        return eq_ctrl(flags, legal_values);                                                                      \
    }
RBC_QVR_EQ_CTRL(eqa_ctrl)
RBC_QVR_EQ_CTRL(eqb_ctrl)
RBC_QVR_EQ_CTRL(eqc_ctrl)
RBC_QVR_EQ_CTRL(eqd_ctrl)
RBC_QVR_EQ_CTRL(eqv_ctrl)
#undef RBC_QVR_EQ_CTRL

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_eq_dc_gain_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TYPE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    if (device()) {
        const int32_t f = family();
        // The family is tested before the type, so families 42 and 7 get their values even with an
        // unknown type. On the others, type 2 or an unknown type adds nothing.
        if (f == 42 || f == 7)
            push(legal_values, {0, 3, 6});
        else if (set(p->ok0) && (p->type == 0 || p->type == 1 || p->type == 3 || p->type == 4))
            push(legal_values, {0, 3, 6, 9, 12});
    }
    return !off(flags);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_ppm_gen1_x2cnt_ena_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // Flows 2 and 3 pin the setting to 0. No device is needed here, so values are added in every
    // case.
    if (flow == 2 || flow == 3)
        legal_values->push_back(0);
    else
        push(legal_values, {0, 1});
    return !off(flags);
}

namespace {
// The DFE clock settings: 0 on family 42, else 1, 0 and then 2 to `last`.
bool dfe_clock(int32_t last, const RBC_RULE_FLAGS* flags, RBC_INT_VALUES* legal_values) {
    if (device()) {
        if (family() == 42) {
            legal_values->push_back(0);
        } else {
            // The value 1 goes in ahead of 0, so the list is deliberately not ascending: a `last`
            // of 5 gives 1, 0, 2, 3, 4, 5. Folding these two into the loop would change the order
            // the caller receives.
            push(legal_values, {1, 0});
            for (int32_t v = 2; v <= last; ++v) legal_values->push_back(v);
        }
    }
    return !off(flags);
}
}  // namespace

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_dfe_piclk_bandwidth_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    return dfe_clock(5, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_dfe_piclk_sel_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    return dfe_clock(8, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_dfe_piclk_phase_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    return dfe_clock(16, flags, legal_values);
}

namespace {
bool use_pma_direct(const TYPE_RECORD* p, const RBC_RULE_FLAGS* flags, BOOLS* legal_values) {
    // The type must be known even on families 42 and 7, where its value is then ignored. With an
    // unknown type the list is left alone.
    if (set(p->ok0) && device()) {
        const int32_t f = family();
        if (f == 42 || f == 7)
            legal_values->push_back(false);
        else if (p->type == 0 || p->type == 1 || p->type == 4)
            push(legal_values, {true, false});
        else if (p->type == 2 || p->type == 3)
            legal_values->push_back(true);
    }
    return !off(flags);
}
}  // namespace

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_use_pma_direct_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TYPE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    return use_pma_direct(p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_tx_pma_use_pma_direct_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const TYPE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    return use_pma_direct(p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_force_signal_detect_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const HINT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    // Unlike most getters here, this one leaves the list untouched when the flags turn it off.
    if (off(flags) || !set(p->ok0)) return false;
    legal_values->push_back(true);
    // True is offered in every case and comes first; false joins it for flag 2 or hint 9. Without
    // flag 2, hint 10 gets only true.
    if (flag(flags, 2) || p->hint == 9) legal_values->push_back(false);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_signal_detect_loss_threshold_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const SIGNAL_DETECT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_INT_VALUES* legal_values) {
    return signal_detect(k_loss, flow, p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_signal_detect_hysteresis_valid_threshold_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const SIGNAL_DETECT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_INT_VALUES* legal_values) {
    return signal_detect(k_valid, flow, p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_signal_detect_hysteresis_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const SIGNAL_DETECT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_INT_VALUES* legal_values) {
    return signal_detect(k_hysteresis, flow, p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_adaptive_equalization_mode_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const ADCE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    // The flags settle only the return value. The list is worked out the same way either way, and
    // every exit below returns this same result.
    const bool r = !off(flags);
    const DEV_DEVICE* dev = device();
    if (!dev) return r;
    if (family() == 42) {
        legal_values->push_back(0);
        return r;
    }
    // The tests below run from the strongest restriction to the weakest, and the first that
    // matches ends the function. Without basic data the speed test is skipped and the later ones
    // still apply.
    if (const DEV_BASIC_INFO* basic = dev->get_basic_info()) {
        const DEV_PART_ENUM part = basic->get_part_enum();
        // Basic data without a device code has no device to test; the
        // catalogue is asked only for a real part (not the generic one).
        const bool has_device_code =
            basic->get_body()->is_valid_enum_enum(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0));
        // Speed 16 is the grade the trace calls -4. This comes before flag 2, so the flag cannot
        // widen the choice for such a part. The bounds on the part come before the catalogue call,
        // so it never sees an invalid or generic part.
        if (has_device_code && static_cast<int32_t>(basic->get_device_enum()) != 521 && part > DEV_PART_INVALID &&
            part < DEV_PART_GENERIC && static_cast<int32_t>(DEV_PART_MANAGER().get_speed_of(part)) == 16) {
            legal_values->push_back(0);
            rbc_debug_printf(">>> ADCE invalid for -4 speedgrades");
            return r;
        }
    }
    // Flag 2 skips the mode, hint, type and rate tests, but not the family and speed tests above.
    if (flag(flags, 2)) {
        push(legal_values, {0, 1, 2});
        return r;
    }
    // An unknown mode is handled like mode 0.
    if (!set(p->ok3) || p->mode == 0) {
        legal_values->push_back(0);
        rbc_debug_printf(">>> ADCE invalid for non-8b/10b");
        return r;
    }
    if (p->hint == 9 || p->hint == 10) {
        legal_values->push_back(0);
        rbc_debug_printf(">>> ADCE invalid in PCIE mode");
        return r;
    }
    // With an unknown type nothing is added, so an empty list here means undecided, whereas {0}
    // means only 0 is legal.
    if (!set(p->ok0)) return r;
    // A missing rate counts as out of range, so types 0, 1 and 4 fall back to 0. Type 0 at 3125
    // Mbps gets {0, 1, 2}; at 8500 Mbps it gets {0}.
    const bool in_range = set(p->ok2) && in_adce_range(p->rate);
    switch (p->type) {
        case 0: case 1:
            if (in_range) {
                push(legal_values, {0, 1, 2});
            } else {
                legal_values->push_back(0);
                rbc_debug_printf(">>> ADCE invalid for speeds outside of 2.5-6.5Gbps");
            }
            break;
        // These types get 0 at every rate.
        case 2: case 3: legal_values->push_back(0); break;
        case 4:
            if (in_range)
                push(legal_values, {0, 1, 2});
            else
                legal_values->push_back(0);
            break;
        default: break;
    }
    return r;
}

extern "C" VX_EXPORT bool rbc_get_check_eyemon_bandwidth_qvr_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_INT_VALUES* legal_values) {
    const bool r = !off(flags);
    const DEV_DEVICE* dev = device();
    if (!dev) return r;
    if (family() == 42) {
        legal_values->push_back(0);
        rbc_debug_printf(">>> rx_pma eyemon bandwidth fixup for Corvash");
        return r;
    }
    const DEV_BASIC_INFO* basic = dev->get_basic_info();
    // Missing basic data becomes an invalid part, which the next test sends away. That is why
    // `basic` can be dereferenced further down without another null check.
    const DEV_PART_ENUM part = basic ? basic->get_part_enum() : DEV_PART_INVALID;
    if (part >= DEV_PART_GENERIC || part <= DEV_PART_INVALID) {
        push(legal_values, {0, 1, 2, 3, 4});
        return r;
    }
    const bool es = DEV_PART_MANAGER().test_part_trait_of(part, static_cast<DEV_PART_TRAIT_ENUM>(13));
    // Without a device code `d` stays 0, which matches none of the three devices tested next.
    const int32_t d = basic->get_body()->is_valid_enum_enum(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0))
                          ? static_cast<int32_t>(basic->get_device_enum())
                          : 0;
    // Both the device and the part trait must match. Other devices with the trait go on to the
    // rate bands.
    if ((d == 443 || d == 446 || d == 447) && es) {
        legal_values->push_back(0);
        rbc_debug_printf(">>> rx_pma eyemon bandwidth fixup for ES devices");
        return r;
    }
    rbc_debug_printf(es ? ">>> rx_pma eyemon bandwidth fixup:  engineering sample trait true"
                        : ">>> rx_pma eyemon bandwidth fixup: engineering sample trait false");
    const BIG_TIME& rate = p->rate;
    // The same five values are legal in each case; the rate only changes their order, moving the
    // band's own value to the front and 0 to the end. The upper bounds are exclusive: 3125 Mbps
    // gives {3, 1, 2, 4, 0}, and exactly 2500 Mbps falls in that band too.
    if (!set(p->ok0) || !rate.is_set())
        push(legal_values, {0, 1, 2, 3, 4});
    else if (rate < BIG_TIME("1000 Mbps", true))
        push(legal_values, {1, 2, 3, 4, 0});
    else if (rate < BIG_TIME("2500 Mbps", true))
        push(legal_values, {2, 1, 3, 4, 0});
    else if (rate < BIG_TIME("5000 Mbps", true))
        push(legal_values, {3, 1, 2, 4, 0});
    else
        push(legal_values, {4, 1, 2, 3, 0});
    return r;
}
