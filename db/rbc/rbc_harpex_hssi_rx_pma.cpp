// The Harpex receiver PMA checks written by hand: equaliser settings put in
// front, common mode, deserialization factor, termination, signal detect, the
// clock-recovery loops, the protocol hints a device allows, the local divider
// and the effective data rates at the PCS-PMA interface. The constant checks
// are rows of h/data/rbc/rbc_harpex_hssi_pma_getters.tsv.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "familyhelper.h"
#include "rbc_harpex_hssi_pma.h"
#include "rbc_hssi_util.h"
#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

// Answers the receiver PMA checks and holds the rules that the transmitter side shares: common
// mode, termination, protocol hints and effective data rate. Each exported getter views the
// caller's parameters through a small record, tests the rule flags and valid bytes, and adds legal
// values to the caller's list. Some answers need only constants, others ask for the current device
// or part and pass the question on to the lookup functions. An answer of false does not imply an
// untouched list, because some rules fill it even when they do not apply.
const char* const k_source = "db/rbc/rbc_harpex_hssi_rx_pma";

using UNSIGNED = RBC_LEGAL_VALUES<uint32_t>;
using BOOLS = RBC_LEGAL_VALUES<bool>;

bool set(const bool& b) { return rbc_byte_is_set(b); }

// Values the caller already had move behind the new ones: a list holding 9 becomes 0, 3, 6, 9 for
// the DC gain.
void put_in_front(std::initializer_list<uint32_t> values, UNSIGNED* out) {
    out->insert(out->begin(), values.begin(), values.end());
}

// The getters read the caller's memory through these records, so field order and sizes are part of
// the interface. Two bytes of padding follow d1's bool only up to the alignment of hint; the
// asserts catch a shift of the valid bytes.
struct SIGNAL_DETECT_RECORD {
    bool d1;
    int32_t hint;
    bool ok1, ok2;
};
static_assert(offsetof(SIGNAL_DETECT_RECORD, ok1) == 8, "valid bytes at 8, 9");

struct INT_BOOL_RECORD {
    int32_t d1;
    bool d2;
    bool ok1, ok2;
};
static_assert(offsetof(INT_BOOL_RECORD, ok1) == 5, "valid bytes at 5, 6");

struct RATE_RECORD {
    BIG_TIME rate;
    bool ok1;
};

// The asserted offset 26 means that rate fills the first 16 bytes: hint is at 16, width at 20, d4
// and d5 at 24 and 25. The valid bytes follow in field order, so ok2 belongs to hint and ok3 to
// width.
struct LOCAL_DIVIDER_RECORD {
    BIG_TIME rate;
    int32_t hint, width;
    bool d4, d5;
    bool ok1, ok2, ok3, ok4, ok5;
};
static_assert(offsetof(LOCAL_DIVIDER_RECORD, ok1) == 26, "valid bytes at 26 to 30");

struct EFFECTIVE_RATE_RECORD {
    int32_t hint, width;
    bool d3, d4;
    bool ok1, ok2, ok3, ok4;
};
static_assert(offsetof(EFFECTIVE_RATE_RECORD, ok1) == 10, "valid bytes at 10 to 13");

// The signal-detect values of one hint: hint 7, hint 9, hint 21, the rest.
struct SD_ROW {
    // These lists do not own their elements. A row may be used only during the call that spells it
    // out; keeping one for later would leave it pointing at arrays that are gone.
    std::initializer_list<uint32_t> h7, h9, h21, other;
};

bool signal_detect(const SD_ROW& row, RBCGEN_FLOW_TYPE_ENUM flow, const SIGNAL_DETECT_RECORD* p,
                   const RBC_RULE_FLAGS* flags, UNSIGNED* out) {
    // Flag 1 blocks this check only outside flow 0, unlike rbc_harpex_off, which blocks on it in
    // every flow. Using that helper here would change the answer for flow 0.
    if (flow != 0 && rbc_flag_is_set(flags, 1)) return false;
    if (rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 2) || !set(p->ok1) || !set(p->ok2)) return false;
    // Only the valid byte of d1 counts; its value is not read. For the loss threshold, hint 9
    // gives 3, hint 21 gives 14, 9, and a hint without its own column, such as 0, gives 14, 1.
    const std::initializer_list<uint32_t>& v = p->hint == 7 ? row.h7 : p->hint == 9 ? row.h9 : p->hint == 21 ? row.h21 : row.other;
    out->insert(out->end(), v.begin(), v.end());
    return true;
}

// The clock-recovery loop checks answer false in flow 1 and with flag 2.
bool loop_applies(RBCGEN_FLOW_TYPE_ENUM flow, const RBC_RULE_FLAGS* flags) {
    return !rbc_harpex_off(flags) && flow != 1 && !rbc_flag_is_set(flags, 2);
}

bool is_device(int32_t device, std::initializer_list<int32_t> devices) {
    for (int32_t d : devices)
        if (d == device) return true;
    return false;
}

}  // namespace

bool rbc_harpex_common_mode(int32_t mode, RBCGEN_FLOW_TYPE_ENUM flow, const RBC_HARPEX_ONE_VALUE* p,
                            const RBC_RULE_FLAGS* flags, RBC_LEGAL_VALUES<int32_t>* legal_values) {
    if (rbc_harpex_off(flags) || !set(p->ok1)) return false;
    legal_values->push_back(mode);
    if (flow != 0) legal_values->push_back(0);
    return true;
}

bool rbc_harpex_termination(bool all_given, const RBC_RULE_FLAGS* flags, RBC_LEGAL_VALUES<int32_t>* legal_values) {
    const bool applies = !rbc_harpex_off(flags) && all_given;
    if (!DMGR_UTILITY::get_current_device()) return applies;
    // The lookup is made even when the rule does not apply; the third argument tells it so, and
    // its answer is returned in place of `applies`.
    return rbc_get_legal_oct_values(RBC_DEVICE_UTILITY::get_family_enum(), -1, !applies, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_eq_setting_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    UNSIGNED* legal_values) {
    if (rbc_harpex_off(flags)) return false;
    put_in_front({0, 1, 4, 5, 7}, legal_values);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_eq_dc_gain_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const void*, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    UNSIGNED* legal_values) {
    if (rbc_harpex_off(flags)) return false;
    put_in_front({0, 3, 6}, legal_values);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_common_mode_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_HARPEX_ONE_VALUE* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, RBC_LEGAL_VALUES<int32_t>* legal_values) {
    // Flow 0 gives 4 alone; another flow gives 4, 0.
    return rbc_harpex_common_mode(4, flow, p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_deserialization_factor_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_HARPEX_ONE_VALUE* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    UNSIGNED* legal_values) {
    if (rbc_harpex_off(flags) || !set(p->ok1)) return false;
    // A hint without a case is an internal error, not an empty answer, so a new hint has to be
    // listed here.
    switch (p->d1) {
        case 0: case 1: case 9: case 8: case 16: case 17: case 19: case 21: legal_values->push_back(10); break;
        case 7: case 20: legal_values->insert(legal_values->end(), {8, 10}); break;
        default: RBC_INTERNAL_ERROR("Unsupported protocol hint", k_source);
    }
    return true;
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_termination_setting_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RBC_HARPEX_ONE_VALUE* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<int32_t>* legal_values) {
    return rbc_harpex_termination(set(p->ok1), flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_signal_detect_loss_threshold_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const SIGNAL_DETECT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, UNSIGNED* legal_values) {
    return signal_detect({{14, 1, 9}, {3}, {14, 9}, {14, 1}}, flow, p, flags, legal_values);
}

extern "C" VX_EXPORT bool
rbc_get_check_rx_pma_signal_detect_hysteresis_valid_threshold_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const SIGNAL_DETECT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, UNSIGNED* legal_values) {
    return signal_detect({{1, 14}, {14}, {1, 14}, {1, 14}}, flow, p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_signal_detect_hysteresis_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const SIGNAL_DETECT_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, UNSIGNED* legal_values) {
    return signal_detect({{1, 4, 8}, {4}, {1, 4, 8}, {1, 8}}, flow, p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_loop_1_digital_filter_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const INT_BOOL_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    UNSIGNED* legal_values) {
    // Both parameters must be given, but their values do not matter: the answer is 8 whatever they
    // hold.
    if (!loop_applies(flow, flags) || !set(p->ok1) || !set(p->ok2)) return false;
    legal_values->push_back(8);
    return true;
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_enable_second_order_loop_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_HARPEX_ONE_VALUE* p, const void*, const void*, const RBC_RULE_FLAGS* flags,
    void*, BOOLS* legal_values) {
    if (!loop_applies(flow, flags) || !set(p->ok1)) return false;
    legal_values->push_back(false);
    return true;
}

namespace {
// Hint 8 depends on the device and goes in before the common hints are asked for. A device in
// neither group adds nothing here but still counts as one the rule applies to.
bool protocol_hints(const RATE_RECORD* p, const RBC_RULE_FLAGS* flags, RBC_LEGAL_VALUES<int32_t>* legal_values) {
    const int32_t device = static_cast<int32_t>(rbc_get_current_device());
    const bool applies = !rbc_harpex_off(flags) && device != 0;
    if (applies) {
        if (is_device(device, {339, 340, 341})) {
            // The comparison is turned round so that the limit itself passes: 2400 Mbps allows
            // hint 8, 2500 Mbps does not. Without a given rate the hint is left out.
            if (set(p->ok1) && !(BIG_TIME("2400 Mbps", true) < p->rate)) legal_values->push_back(8);
        } else if (is_device(device, {342, 343, 344, 345, 346})) {
            legal_values->push_back(8);
        }
    }
    // The call stands left of && so that it runs even when the rule does not apply; swapped, it
    // would be skipped and the list would miss what it adds.
    return rbc_get_legal_protocol_hints(legal_values) && applies;
}
}  // namespace

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_protocol_hint_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<int32_t>* legal_values) {
    return protocol_hints(p, flags, legal_values);
}

// The transmitter's getter sits beside the receiver's because protocol_hints is local to this
// source file.
extern "C" VX_EXPORT bool rbc_get_check_tx_pma_protocol_hint_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_LEGAL_VALUES<int32_t>* legal_values) {
    return protocol_hints(p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_check_rx_pma_enable_local_divider_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const LOCAL_DIVIDER_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    BOOLS* legal_values) {
    const int32_t device = static_cast<int32_t>(rbc_get_current_device());
    bool applies = device != 0 && !rbc_harpex_off(flags);
    if (!applies) return false;
    // Without a rate the rule still applies, so the answer is true, but the list gets nothing, not
    // even false.
    if (!set(p->ok1)) return applies;
    // Leaving the divider off is legal on every device once the rate is given; only devices 342 to
    // 344 go on to ask whether it may be on.
    legal_values->push_back(false);
    if (!is_device(device, {342, 343, 344})) return applies;
    RBC_TIME_RANGES ranges;
    // The values go in as they stand, given or not.
    applies = rbc_get_effective_data_rate_range_by_package(set(p->ok2), p->hint, set(p->ok4), set(p->d4), set(p->ok3),
                                                           p->width, set(p->ok5), set(p->d5), &ranges) &&
              applies;
    if (applies && !ranges.empty()) {
        // Only the first range counts, and both ends are included. If it ran from 600 to 3200
        // Mbps, true would be added for rates from 1200 to 6400 Mbps.
        const BIG_TIME low = ranges.front().first * 2, high = ranges.front().second * 2;
        if (!(p->rate < low) && !(high < p->rate)) legal_values->push_back(true);
    }
    return applies;
}

namespace {
bool effective_rate(const EFFECTIVE_RATE_RECORD* p, const RBC_RULE_FLAGS* flags, RBC_TIME_RANGES* legal_values) {
    // When the rule cannot be applied the caller still gets a range, 1 to 1000000 Mbps, together
    // with false. A caller that looks only at the list therefore sees a very wide limit, not an
    // empty one.
    if (rbc_get_current_part() == DEV_PART_GENERIC || !set(p->ok1) || !set(p->ok2) || rbc_harpex_off(flags)) {
        legal_values->emplace_back(BIG_TIME(1, BIG_TIME::MEGABPS), BIG_TIME(1000000, BIG_TIME::MEGABPS));
        return false;
    }
    // Hint and width go in as given because the test above has made sure of it. d3 and d4 are
    // forced to false when not given, whereas the local divider check passes its switches on as
    // they stand.
    return rbc_get_effective_data_rate_range_by_package(true, p->hint, set(p->ok3), set(p->ok3) && set(p->d3), true,
                                                        p->width, set(p->ok4), set(p->ok4) && set(p->d4),
                                                        legal_values);
}
}  // namespace

extern "C" VX_EXPORT bool rbc_get_harpex_hssi_rx_pcs_pma_effective_datarate_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const EFFECTIVE_RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_TIME_RANGES* legal_values) {
    return effective_rate(p, flags, legal_values);
}

extern "C" VX_EXPORT bool rbc_get_harpex_hssi_tx_pcs_pma_effective_datarate_harpex_hssi_config_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const EFFECTIVE_RATE_RECORD* p, const void*, const void*, const RBC_RULE_FLAGS* flags, void*,
    RBC_TIME_RANGES* legal_values) {
    return effective_rate(p, flags, legal_values);
}
