// What the Harpex transmitter and receiver PMA checks share: the record of
// one 32-bit value, the flag test of every Harpex check, the common-mode and
// termination rules, and the driver's output-voltage model.
#pragma once

#include <cstdint>
#include <utility>

#include "rbc_getter_types.h"

struct RBC_HARPEX_ONE_VALUE {
    int32_t d1;
    bool ok1;
};

inline bool rbc_harpex_off(const RBC_RULE_FLAGS* flags) {
    return rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1);
}

// `mode`, then 0 when the flow is not 0; D1 (only its valid byte) required.
bool rbc_harpex_common_mode(int32_t mode, RBCGEN_FLOW_TYPE_ENUM flow, const RBC_HARPEX_ONE_VALUE* p,
                            const RBC_RULE_FLAGS* flags, RBC_LEGAL_VALUES<int32_t>* legal_values);

// The current family's termination settings, whether the rule applies
// (flags clear and every value given) or not; the answer of the termination
// lookup, or whether it applies without a current device.
bool rbc_harpex_termination(bool all_given, const RBC_RULE_FLAGS* flags, RBC_LEGAL_VALUES<int32_t>* legal_values);

// The driver current of a VOD setting; false for a setting not in the table.
bool rbc_harpex_get_vod_current(int32_t setting, double* current);
// The three limits of the output voltage (high, low): high at most 1.4 V,
// low above 0.1 V, high / low below 7.
bool rbc_harpex_vod_within_upper_limit(const std::pair<double, double>& v);
bool rbc_harpex_vod_above_lower_limit(const std::pair<double, double>& v);
bool rbc_harpex_vod_ratio_within_limit(const std::pair<double, double>& v);
// The VOD settings that meet the three limits at R ohms without pre-emphasis.
void rbc_harpex_get_legal_vod_settings(double r, RBC_LEGAL_VALUES<uint32_t>* legal_values);
// The first post-tap settings that meet limit `rule` (1 to 3) at R ohms and
// the VOD setting; false for a VOD setting not in the table.
bool rbc_harpex_get_legal_posttap1_settings(double r, int rule, int32_t vod, RBC_LEGAL_VALUES<uint32_t>* legal_values);
