// VTL_BOOL_VECTOR: a bit vector stored in 32-bit words. Bit i is bit i % 32 of
// word i / 32, counting from the least significant bit. Bits at or above the
// bit count, and words beyond those in use, are always clear, so vectors
// compare word by word. Up to 64 bits live inside the object; beyond, the
// words are allocated. Storage only grows (a vector moved into takes the
// other's storage).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "diagpost.h"
#include "heapsvc.h"

class VTL_BOOL_VECTOR {
public:
    // Width of one storage word in bits.
    static constexpr unsigned BIT_STORE_SIZE = 32;
    // Words held inside the object: most vectors (the validity bits of typed
    // data) are that small and so never allocate.
    static constexpr uint32_t INLINE_WORDS = 2;

    VTL_BOOL_VECTOR() : m_num_bits(0), m_capacity(INLINE_WORDS) { clear_inline(); }

    // n bits, all clear; up to 64 bits allocate nothing.
    explicit VTL_BOOL_VECTOR(uint32_t n) : VTL_BOOL_VECTOR() {
        reserve(n);
        m_num_bits = n;
    }

    VTL_BOOL_VECTOR(const VTL_BOOL_VECTOR& other) : VTL_BOOL_VECTOR() {
        reserve(other.m_num_bits);
        const uint32_t w = other.get_word_count();
        if (w) std::memcpy(words(), other.words(), w * sizeof(uint32_t));
        m_num_bits = other.m_num_bits;
    }

    // Takes the other vector's bits and storage; the other is left empty.
    VTL_BOOL_VECTOR(VTL_BOOL_VECTOR&& other) noexcept
        : m_store(other.m_store), m_num_bits(other.m_num_bits), m_capacity(other.m_capacity) {
        other.m_num_bits = 0;
        other.m_capacity = INLINE_WORDS;
        other.clear_inline();
    }

    VTL_BOOL_VECTOR& operator=(VTL_BOOL_VECTOR&& other) noexcept {
        if (this != &other) {
            VTL_BOOL_VECTOR taken(static_cast<VTL_BOOL_VECTOR&&>(other));
            swap(taken);
        }
        return *this;
    }

    void swap(VTL_BOOL_VECTOR& other) noexcept {
        const STORE store = m_store;
        m_store = other.m_store;
        other.m_store = store;
        const uint32_t bits = m_num_bits, capacity = m_capacity;
        m_num_bits = other.m_num_bits;
        m_capacity = other.m_capacity;
        other.m_num_bits = bits;
        other.m_capacity = capacity;
    }

    // Takes the other vector's size and bits; storage is kept when it is large enough.
    VTL_BOOL_VECTOR& operator=(const VTL_BOOL_VECTOR& other) {
        if (this == &other) return *this;
        const uint32_t w = other.get_word_count();
        if (w > m_capacity) {
            uint32_t* grown = alloc_words(w);
            release();
            m_store.heap = grown;
            m_capacity = w;
        }
        uint32_t* mine = words();
        if (w) std::memcpy(mine, other.words(), w * sizeof(uint32_t));
        if (m_capacity > w) std::memset(mine + w, 0, (m_capacity - w) * sizeof(uint32_t));
        m_num_bits = other.m_num_bits;
        return *this;
    }

    // A text of '0' and '1', the last character being bit 0. The text is
    // checked before the vector changes.
    VTL_BOOL_VECTOR& operator=(const char* bit_str) {
        if (!(bit_str != 0)) MSG_INTERNAL_ERROR::report("bit_str != 0", VX_MODULE_TAG, "vtl_bool_vector_sys", __LINE__);
        const std::size_t len = std::strlen(bit_str);
        for (std::size_t i = 0; i < len; ++i)
            if (bit_str[i] != '0' && bit_str[i] != '1')
                MSG_INTERNAL_ERROR::report("Invalid character seen in VTL_BOOL_VECTOR::operator =", VX_MODULE_TAG,
                                           "vtl_bool_vector_sys", __LINE__);
        if (len > 0xFFFFFFFFu)
            MSG_INTERNAL_ERROR::report("strlen(bit_str) <= UINT_MAX", VX_MODULE_TAG, "vtl_bool_vector_sys", __LINE__);
        resize(0);
        resize(static_cast<uint32_t>(len));
        for (std::size_t i = 0; i < len; ++i)
            if (bit_str[len - 1 - i] == '1') words()[i / 32] |= 1u << (i % 32);
        return *this;
    }

    ~VTL_BOOL_VECTOR() { release(); }

    uint32_t size() const { return m_num_bits; }
    // Words of storage, at least INLINE_WORDS.
    uint32_t get_capacity() const { return m_capacity; }
    // Words in use: (bit count + 31) / 32.
    uint32_t get_word_count() const { return words_for(m_num_bits); }
    // The words themselves, for persistence. A writer through the non-const
    // pointer calls clear_unused_bits() afterwards.
    const uint32_t* get_words() const { return words(); }
    uint32_t* get_words() { return words(); }
    // Clears the bits of the last word in use at or above the bit count.
    void clear_unused_bits() {
        const uint32_t r = m_num_bits % 32;
        if (r) words()[m_num_bits / 32] &= (1u << r) - 1u;
    }

    // Storage for at least n bits; the bit count does not change.
    void reserve(uint32_t n) {
        if (static_cast<uint64_t>(n) <= static_cast<uint64_t>(m_capacity) * 32u) return;
        const uint32_t w = words_for(n);
        uint32_t* grown = alloc_words(w);
        std::memcpy(grown, words(), m_capacity * sizeof(uint32_t));
        release();
        m_store.heap = grown;
        m_capacity = w;
    }

    // n bits: bits from n on are cleared when shrinking; new bits take `fill`.
    void resize(uint32_t n, bool fill = false) {
        const uint32_t old = m_num_bits;
        if (old > n) clear_range(n, old - 1);
        reserve(n);
        m_num_bits = n;
        if (fill && n > old) set_range(old, n - 1);
    }

    // Clears bits first to last inclusive.
    void reset(uint32_t first, uint32_t last) {
        if (first == 0 && last == m_num_bits - 1) {
            clear_all();
            return;
        }
        if (!(first <= last && last < m_num_bits))
            MSG_INTERNAL_ERROR::report("first <= last && last < m_num_bits", VX_MODULE_TAG, "vtl_bool_vector_sys",
                                       __LINE__);
        clear_range(first, last);
    }

    // Zeroes every word in use; the bit count stays.
    void clear_all() {
        const uint32_t w = get_word_count();
        if (w) std::memset(words(), 0, w * sizeof(uint32_t));
    }

    void set(uint32_t i) {
        check_index(i, __LINE__);
        words()[i / 32] |= 1u << (i % 32);
    }
    void clear(uint32_t i) {
        check_index(i, __LINE__);
        words()[i / 32] &= ~(1u << (i % 32));
    }
    void set_value(uint32_t i, bool value) {
        if (value)
            set(i);
        else
            clear(i);
    }
    bool test(uint32_t i) const {
        check_index(i, __LINE__);
        return (words()[i / 32] >> (i % 32)) & 1u;
    }
    bool get_value(uint32_t i) const { return test(i); }

    // Bit k of value (k below num_bits) becomes bit position + k.
    void set_bits_from_value(uint32_t value, uint32_t num_bits, uint32_t position) {
        if (!(num_bits <= BIT_STORE_SIZE))
            MSG_INTERNAL_ERROR::report("num_bits <= BIT_STORE_SIZE", VX_MODULE_TAG, "vtl_bool_vector_sys", __LINE__);
        if (!(static_cast<uint64_t>(position) + num_bits <= m_num_bits))
            MSG_INTERNAL_ERROR::report("position + num_bits <= m_num_bits", VX_MODULE_TAG, "vtl_bool_vector_sys",
                                       __LINE__);
        for (uint32_t k = 0; k < num_bits; ++k) {
            const uint32_t i = position + k;
            if ((value >> k) & 1u)
                words()[i / 32] |= 1u << (i % 32);
            else
                words()[i / 32] &= ~(1u << (i % 32));
        }
    }

    // Every bit complemented; bits past the size stay clear.
    VTL_BOOL_VECTOR operator~() const {
        VTL_BOOL_VECTOR r(m_num_bits);
        const uint32_t w = get_word_count();
        const uint32_t* mine = words();
        uint32_t* theirs = r.words();
        for (uint32_t i = 0; i < w; ++i) theirs[i] = ~mine[i];
        r.clear_unused_bits();
        return r;
    }

    // One character per bit, '1' set and '0' clear, the highest index first.
    std::string to_string() const {
        std::string s(m_num_bits, '0');
        const uint32_t* bits = words();
        for (uint32_t i = 0; i < m_num_bits; ++i)
            if ((bits[i / 32] >> (i % 32)) & 1u) s[m_num_bits - 1 - i] = '1';
        return s;
    }

    bool operator==(const VTL_BOOL_VECTOR& o) const {
        if (m_num_bits != o.m_num_bits) return false;
        const uint32_t w = get_word_count();
        return w == 0 || std::memcmp(words(), o.words(), w * sizeof(uint32_t)) == 0;
    }
    bool operator!=(const VTL_BOOL_VECTOR& o) const { return !(*this == o); }

private:
    static uint32_t words_for(uint32_t n) { return static_cast<uint32_t>((static_cast<uint64_t>(n) + 31u) / 32u); }

    static uint32_t* alloc_words(uint32_t w) {
        void* p = mem_malloc_wrapper(static_cast<std::size_t>(w) * sizeof(uint32_t), "uint32_t", "vtl_bool_vector_sys");
        std::memset(p, 0, static_cast<std::size_t>(w) * sizeof(uint32_t));
        return static_cast<uint32_t*>(p);
    }

    void check_index(uint32_t i, int line) const {
        if (!(i < m_num_bits)) MSG_INTERNAL_ERROR::report("i < m_num_bits", VX_MODULE_TAG, "vtl_bool_vector_sys", line);
    }

    // Bits first to last inclusive (first <= last < capacity * 32): within one
    // word a mask; otherwise the two partial end words and every word between.
    void clear_range(uint32_t first, uint32_t last) {
        const uint32_t lo = first / 32, hi = last / 32;
        if (lo == hi) {
            words()[lo] &= ~span_mask(first % 32, last % 32);
            return;
        }
        words()[lo] &= ~span_mask(first % 32, 31);
        words()[hi] &= ~span_mask(0, last % 32);
        for (uint32_t w = lo + 1; w < hi; ++w) words()[w] = 0;
    }
    void set_range(uint32_t first, uint32_t last) {
        const uint32_t lo = first / 32, hi = last / 32;
        if (lo == hi) {
            words()[lo] |= span_mask(first % 32, last % 32);
            return;
        }
        words()[lo] |= span_mask(first % 32, 31);
        words()[hi] |= span_mask(0, last % 32);
        for (uint32_t w = lo + 1; w < hi; ++w) words()[w] = 0xFFFFFFFFu;
    }
    // Bits a to b (a <= b <= 31) of one word.
    static uint32_t span_mask(uint32_t a, uint32_t b) {
        const uint64_t width = b - a + 1;
        return static_cast<uint32_t>(((uint64_t{1} << width) - 1u) << a);
    }

    // The words: inside the object while the capacity is INLINE_WORDS, else
    // allocated.
    union STORE {
        uint32_t* heap;
        uint32_t inline_words[INLINE_WORDS];
    };

    bool is_inline() const { return m_capacity <= INLINE_WORDS; }
    uint32_t* words() { return is_inline() ? m_store.inline_words : m_store.heap; }
    const uint32_t* words() const { return is_inline() ? m_store.inline_words : m_store.heap; }
    void clear_inline() {
        for (uint32_t& w : m_store.inline_words) w = 0;
    }
    void release() {
        if (!is_inline()) mem_free_wrapper(m_store.heap);
    }

    STORE m_store;
    uint32_t m_num_bits;
    uint32_t m_capacity;  // words of storage
};

inline void swap(VTL_BOOL_VECTOR& a, VTL_BOOL_VECTOR& b) noexcept { a.swap(b); }
