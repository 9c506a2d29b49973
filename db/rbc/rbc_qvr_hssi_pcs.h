// What the QVR receiver and transmitter PCS getters share: the current
// device's family, the 8B/10B NONE test and the width-set algorithm.
#pragma once

#include <cstdint>

#include "rbc_getter_types.h"

using RBC_QVR_CODES = RBC_LEGAL_VALUES<int32_t>;

// The current device's family; `has_device` tells whether there is a current
// device. Without a device or its basic information the family is 58 (no
// family), so that it counts as neither 7 nor 42.
int32_t rbc_qvr_current_family(bool* has_device = nullptr);

// An empty list gets mode 0 (NONE); a list that starts with 0 is kept; a list
// that starts with another mode is an internal error of `source`.
void rbc_qvr_8b10b_none_test(RBC_QVR_CODES* legal_values, const char* source);

// The 8B/10B modes by the raw hint: the b4 switch (given and set), the width
// w8, the data width w12 and the receiver's b16 (not given on the
// transmitter side).
void rbc_qvr_8b10b_modes(int32_t hint, bool b4, bool w8_valid, uint32_t w8, bool w12_valid, uint32_t w12,
                         bool b16_valid, bool b16, RBC_QVR_CODES* legal_values, const char* source);

// The PCS-to-fabric widths of class 7: from {8, 10, 16, 20, 32, 40} by the
// double-width switch b0, the byte-order kind w4, the PMA width w16, family
// 42 and the receiver's b20 (not given on the transmitter side); the list is
// replaced by them in increasing order.
void rbc_qvr_width_set(bool b0_valid, bool b0, bool w4_valid, int32_t w4, bool w16_valid, uint32_t w16, bool f42,
                       bool b20_valid, bool b20, RBC_LEGAL_VALUES<int32_t>* legal_values, const char* source);

// The PCS-to-fabric widths by the raw hint (every hint but 8 and class 7's
// own), with b12 (given and set) and family 42; false for other hints.
bool rbc_qvr_widths_by_hint(int32_t hint, bool b12, bool f42, RBC_LEGAL_VALUES<int32_t>* legal_values);
