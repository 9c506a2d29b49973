// What the Harpex transmitter and receiver PCS getters share: the 8B/10B
// NONE test, the 8B/10B modes of hint 8 and the width-set algorithm.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rbc_getter_types.h"

using RBC_HARPEX_CODES = RBC_LEGAL_VALUES<int32_t>;
using RBC_HARPEX_WIDTHS = RBC_LEGAL_VALUES<uint32_t>;

// An empty list gets mode 0 (NONE); a list that starts with 0 is kept; a list
// that starts with another mode is an internal error of `source`.
void rbc_harpex_8b10b_none_test(RBC_HARPEX_CODES* legal_values, const char* source);

// The 8B/10B modes by the raw hint (0, 1, 8, 9, 16, 17, 19, 20, 21), by the
// width (`width`) and the data width (`data_width`) when given; false for
// the other hints, which each side answers itself.
bool rbc_harpex_8b10b_modes(int32_t hint, bool width_valid, uint32_t width, bool data_width_valid,
                            uint32_t data_width, RBC_HARPEX_CODES* legal_values, const char* source);

// The channel widths of hint 7: from {8, 10, 16, 20} by the PMA width, the
// double-width switch and the byte-order kind; the list is replaced by them in
// increasing order. All three given and not exactly one width left is an
// internal error of `source`.
void rbc_harpex_width_set(bool double_valid, bool double_width, bool kind_valid, int32_t kind, bool pma_valid,
                          uint32_t pma_width, RBC_HARPEX_WIDTHS* legal_values, const char* source);

// The channel widths by the raw hint (every hint but 7 and 8); false when the
// hint has no widths of its own.
bool rbc_harpex_widths_by_hint(int32_t hint, bool double_width, RBC_HARPEX_WIDTHS* legal_values);
