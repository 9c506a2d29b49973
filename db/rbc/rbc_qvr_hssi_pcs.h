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
