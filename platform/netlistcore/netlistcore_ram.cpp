// netlistcore stand-in: the word-wise copy of memory-content bits.
#include "netlistcore_ram.h"

#include <cstddef>
#include <cstring>

namespace {

// 32 bits of `words` (a vector of `num_bits` bits) from bit `at` on; bits
// past the end read 0.
inline uint32_t read32(const uint32_t* words, uint32_t num_words, uint64_t at) {
    const uint64_t w = at / 32;
    const unsigned shift = static_cast<unsigned>(at % 32);
    uint64_t lo = w < num_words ? words[w] : 0u;
    if (shift) {
        const uint64_t hi = w + 1 < num_words ? words[w + 1] : 0u;
        lo = (lo >> shift) | (hi << (32 - shift));
    }
    return static_cast<uint32_t>(lo);
}

}  // namespace

uint32_t cdb_ram_copy_any(const VTL_BOOL_VECTOR& source, int first, int end, VTL_BOOL_VECTOR& destination,
                          int destination_bit) {
    if (first < 0 || end < first || destination_bit < 0 || static_cast<uint64_t>(end) > source.size() ||
        static_cast<uint64_t>(destination_bit) + static_cast<uint64_t>(end - first) > destination.size())
        MSG_INTERNAL_ERROR::reportf_source("NETLISTCORE", __FILE__, __LINE__,
                                    "cdb_ram_copy: bits %d to %d of a %u-bit source do not fit at bit %d of a "
                                    "%u-bit destination",
                                    first, end, source.size(), destination_bit, destination.size());
    const uint32_t count = static_cast<uint32_t>(end - first);
    if (count == 0) return 0;
    if (((static_cast<uint32_t>(first) | static_cast<uint32_t>(destination_bit) | count) & 31u) == 0) {
        // Whole words on both sides.
        std::memcpy(destination.get_words() + destination_bit / 32, source.get_words() + first / 32,
                    std::size_t{count / 32} * sizeof(uint32_t));
        return count;
    }
    const uint32_t* from = source.get_words();
    const uint32_t from_words = source.get_word_count();
    uint32_t* to = destination.get_words();
    uint64_t src = static_cast<uint64_t>(first);
    uint64_t dst = static_cast<uint64_t>(destination_bit);
    uint32_t left = count;
    // A partial first destination word, then whole words, then the tail.
    const unsigned head = static_cast<unsigned>(dst % 32);
    if (head) {
        const uint32_t n = left < 32 - head ? left : 32 - head;
        const uint32_t mask = static_cast<uint32_t>(((uint64_t{1} << n) - 1u) << head);
        const uint32_t bits = read32(from, from_words, src) << head;
        to[dst / 32] = (to[dst / 32] & ~mask) | (bits & mask);
        src += n;
        dst += n;
        left -= n;
    }
    if (src % 32 == 0) {
        // Aligned on both sides: whole words.
        const uint32_t whole = left / 32;
        if (whole) std::memcpy(to + dst / 32, from + src / 32, std::size_t{whole} * sizeof(uint32_t));
        src += uint64_t{whole} * 32;
        dst += uint64_t{whole} * 32;
        left -= whole * 32;
    } else {
        while (left >= 32) {
            to[dst / 32] = read32(from, from_words, src);
            src += 32;
            dst += 32;
            left -= 32;
        }
    }
    if (left) {
        const uint32_t mask = static_cast<uint32_t>((uint64_t{1} << left) - 1u);
        const uint32_t bits = read32(from, from_words, src);
        to[dst / 32] = (to[dst / 32] & ~mask) | (bits & mask);
    }
    return count;
}
