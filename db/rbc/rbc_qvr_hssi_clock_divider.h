// What the QVR clock-divider, transceiver-PLL, hard-IP and PMA getters share:
// the steps every hand-written getter takes (flags, valid bytes, appending a
// list) and the cap of the effective data-rate ranges on a device that
// migrates to family 32.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "rbc_hssi_util.h"

namespace rbc_qvr_steps {

// Flag 0 or flag 1 switches a rule off.
inline bool off(const RBC_RULE_FLAGS* flags) { return rbc_flag_is_set(flags, 0) || rbc_flag_is_set(flags, 1); }
inline bool flag(const RBC_RULE_FLAGS* flags, int k) { return rbc_flag_is_set(flags, k); }
// A valid byte or bool value of a record.
inline bool set(const bool& b) { return rbc_byte_is_set(b); }

template <class T>
void push(RBC_LEGAL_VALUES<T>* out, std::initializer_list<T> values) {
    out->insert(out->end(), values.begin(), values.end());
}

}  // namespace rbc_qvr_steps

// When the current device has migratable parts and one of them is of family
// 32, the ranges appended from `first` on are replaced by the first of them
// with its upper bound lowered to 6500 Mbps when it was higher. Ranges before
// `first` (the caller's own) stay.
void rbc_qvr_cap_family32_migration(RBC_TIME_RANGES* ranges, std::size_t first);
