// netlistcore's copy of a range of memory-content bits between bit vectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vtl_bool_vector_sys.h"

// cdb_ram_copy copies the bits first .. end - 1 of `source` into
// `destination` from bit `destination_bit` on, word by word; answers the
// number of bits copied.
// The whole range is checked before anything is written: first > end, a
// negative position, end past the source or a destination shorter than
// destination_bit + (end - first) bits is an internal error naming the
// range, and the destination is left as it was.
uint32_t cdb_ram_copy_any(const VTL_BOOL_VECTOR& source, int first, int end, VTL_BOOL_VECTOR& destination,
                          int destination_bit);

// Ranges of whole words that fit are copied here; the rest (and every fault)
// goes to cdb_ram_copy_any.
inline uint32_t cdb_ram_copy(const VTL_BOOL_VECTOR& source, int first, int end, VTL_BOOL_VECTOR& destination,
                             int destination_bit) {
    const uint32_t count = static_cast<uint32_t>(end - first);
    if (first >= 0 && end > first && destination_bit >= 0 &&
        ((static_cast<uint32_t>(first) | static_cast<uint32_t>(destination_bit) | count) & 31u) == 0 &&
        static_cast<uint64_t>(end) <= source.size() &&
        static_cast<uint64_t>(destination_bit) + count <= destination.size()) {
        std::memcpy(destination.get_words() + destination_bit / 32, source.get_words() + first / 32,
                    std::size_t{count / 32} * sizeof(uint32_t));
        return count;
    }
    return cdb_ram_copy_any(source, first, end, destination, destination_bit);
}
