// containerkit stand-in: the non-template part of the container library:
// bucket-count rules, the load factor of the light hashes and the memory pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Smallest prime not below `n` (2 for n < 2).
unsigned vtl_hash_lite_get_next_prime(unsigned n);

// Bucket count for about `n` keys with room to spare: the smallest prime not
// below n + n/2 (never below n, never 0).
unsigned vtl_hash_50_percent_increase_size(unsigned n);

// The next bucket count of a light hash: the smallest prime not below
// n + n/2 + 1, so always larger than n.
unsigned vtl_hash_lite_50_percent_increase_size(unsigned n);

// The load factor at which the light hashes grow: m_numerator / m_denominator.
struct VTL_INT_FACTOR {
    int32_t m_numerator;
    int32_t m_denominator;
    // n x numerator / denominator (the threshold of n buckets), rounded up
    // when `round_up`, down otherwise; computed in 64 bits, capped to 32.
    uint32_t apply_to(uint32_t n, bool round_up) const;
    // n x denominator / numerator (the buckets that n entries need).
    uint32_t apply_to_reversely(uint32_t n, bool round_up) const;
};
extern const VTL_INT_FACTOR vtl_hash_load_factor_to_resize;

// Splits a text into the tokens between separator characters. Runs of
// separators (and separators at either end) make no empty tokens.
class VTL_TOKENIZER {
public:
    VTL_TOKENIZER(const char* text, const char* separators);
    // The next token: true with `token` filled, false (token emptied) at the end.
    bool get_token(std::string& token);
    // The same without copying: the token's first character and its length.
    bool next(const char*& begin, std::size_t& length);

private:
    bool is_separator(char c) const { return m_is_separator[static_cast<unsigned char>(c)]; }
    const char* m_pos;
    bool m_is_separator[256];
};

// Setup of a memory pool, in field order: alignment of every object, the
// number of objects of the first chunk, the largest chunk in bytes, the growth
// factor of chunk sizes and the number of chunks kept before growth stops.
struct VTL_MEM_POOL_SETUP_TABLE {
    unsigned m_alignment;
    unsigned m_first_chunk_objects;
    unsigned m_max_chunk_bytes;
    unsigned m_growth_factor;
    unsigned m_growth_steps;
};

// A pool of fixed-lifetime storage: allocate hands out storage from chunks;
// nothing is freed singly; destroying the pool releases every chunk.
class VTL_MEM_POOL {
public:
    explicit VTL_MEM_POOL(const VTL_MEM_POOL_SETUP_TABLE& setup);
    ~VTL_MEM_POOL();
    VTL_MEM_POOL(const VTL_MEM_POOL&) = delete;
    VTL_MEM_POOL& operator=(const VTL_MEM_POOL&) = delete;

    void* allocate(unsigned size);
    std::size_t chunk_count() const { return (m_first_chunk ? 1 : 0) + m_more_chunks.size(); }
    // The bytes that allocate hands out for a block of `size` bytes.
    std::size_t stride(unsigned size) const {
        const std::size_t a = m_setup.m_alignment;
        return (static_cast<std::size_t>(size ? size : 1) + a - 1) & ~(a - 1);
    }
    // Calls f(begin, bytes) on each chunk, in the order in which the pool
    // filled them, with the bytes handed out of it: the blocks lie one after
    // the other from its start.
    template <class F>
    void for_each_handed(F f) const {
        if (!m_first_chunk) return;
        f(static_cast<const char*>(m_first_chunk),
          m_more_chunks.empty() ? m_first_chunk_bytes - m_left : m_first_chunk_handed);
        for (std::size_t i = 0; i < m_more_chunks.size(); ++i)
            f(static_cast<const char*>(m_more_chunks[i].bytes),
              i + 1 == m_more_chunks.size() ? m_more_chunks[i].size - m_left : m_more_chunks[i].handed);
    }

private:
    VTL_MEM_POOL_SETUP_TABLE m_setup;
    // The chunks with their sizes and the bytes handed out of those before
    // the current one: most pools never need a second one.
    struct CHUNK {
        char* bytes;
        std::size_t size;
        std::size_t handed;
    };
    char* m_first_chunk = nullptr;
    std::size_t m_first_chunk_bytes = 0;
    std::size_t m_first_chunk_handed = 0;
    std::vector<CHUNK> m_more_chunks;
    char* m_cursor = nullptr;
    std::size_t m_left = 0;
    std::size_t m_next_chunk = 0;
    unsigned m_steps = 0;
};
