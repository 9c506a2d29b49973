// netlistcore's copy of a range of memory-content bits between bit vectors.
#pragma once

#include <cstdint>

#include "vtl_bool_vector_sys.h"

// Copies the bits first .. end - 1 of `source` into `destination` from bit
// `destination_bit` on, word by word; answers the number of bits copied.
// The whole range is checked before anything is written: first > end, a
// negative position, end past the source or a destination shorter than
// destination_bit + (end - first) bits is an internal error naming the
// range, and the destination is left as it was.
uint32_t cdb_ram_copy(const VTL_BOOL_VECTOR& source, int first, int end, VTL_BOOL_VECTOR& destination,
                      int destination_bit);
