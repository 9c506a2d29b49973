// VTL_HASH_SET_LITE and VTL_BOOL_VECTOR.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "containerkit.h"
#include "diagpost.h"
#include "heapsvc.h"
#include "vtl_bool_vector_sys.h"
#include "vtl_hash_set_lite_sys.h"

namespace {

using SET = VTL_HASH_SET_LITE<unsigned, VTL_OPS<unsigned>>;

// Computes the bucket count a set should start with: 48 entries divided by the load factor,
// rounded up in integer arithmetic, then passed to the prime lookup. A factor of 3/4, for
// instance, would give (3 + 192 - 1) / 3 = 64 before that lookup.
uint32_t initial_lite_buckets() {
    const int32_t f1 = vtl_hash_load_factor_to_resize.m_numerator;
    const int32_t f2 = vtl_hash_load_factor_to_resize.m_denominator;
    return vtl_hash_lite_get_next_prime(static_cast<uint32_t>((f1 + 48 * f2 - 1) / f1));
}

TEST(VtlHashSetLite, EmptySetHoldsNoStorage) {
    const long live = mem_live_allocation_count();
    // The set reports its starting bucket count without having allocated the buckets. Lookups must
    // cope with that state and must not allocate either.
    SET s;
    EXPECT_EQ(mem_live_allocation_count(), live);
    EXPECT_FALSE(s.contains(0));
    EXPECT_FALSE(s.contains(12345));
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.get_bucket_count(), initial_lite_buckets());
    EXPECT_EQ(mem_live_allocation_count(), live);
}

TEST(VtlHashSetLite, InsertAndContains) {
    SET s;
    EXPECT_TRUE(s.insert(7));
    // insert tells whether the key was new. A repeated key returns false and leaves the size
    // alone.
    EXPECT_FALSE(s.insert(7));
    EXPECT_EQ(s.size(), 1u);
    EXPECT_TRUE(s.contains(7));
    EXPECT_FALSE(s.contains(7 + s.get_bucket_count()));  // same bucket, other key
    EXPECT_TRUE(s.insert(7 + s.get_bucket_count()));
    EXPECT_TRUE(s.contains(7 + s.get_bucket_count()));
    EXPECT_EQ(s.size(), 2u);
}

TEST(VtlHashSetLite, GrowsPastTheThreshold) {
    const int64_t f1 = vtl_hash_load_factor_to_resize.m_numerator;
    const int64_t f2 = vtl_hash_load_factor_to_resize.m_denominator;
    const long live = mem_live_allocation_count();
    {
        SET s;
        std::mt19937 rng(7);
        std::set<unsigned> model;
        // The bucket count that the set ought to have, carried along by the test and compared
        // after each insert.
        uint32_t buckets = s.get_bucket_count();
        for (int i = 0; i < 20000; ++i) {
            // 20000 draws from 50000 values give repeated keys, and they leave many values unused,
            // so the final loop tests present and absent keys alike.
            const unsigned k = rng() % 50000;
            EXPECT_EQ(s.insert(k), model.insert(k).second);
            // The limit is rounded down, and the product is formed in 64 bits so that it cannot
            // overflow. Reaching the limit does not grow the table; passing it does. A repeated
            // key leaves the size as it was and so must not cause growth.
            const uint32_t threshold = static_cast<uint32_t>((f1 * buckets) / f2);
            if (s.size() > threshold) buckets = vtl_hash_lite_50_percent_increase_size(buckets);
            ASSERT_EQ(s.get_bucket_count(), buckets) << i;
        }
        EXPECT_EQ(s.size(), model.size());
        for (unsigned k = 0; k < 50000; ++k) ASSERT_EQ(s.contains(k), model.count(k) == 1) << k;
    }
    EXPECT_EQ(mem_live_allocation_count(), live);
}

// ---- VTL_BOOL_VECTOR --------------------------------------------------------

std::vector<uint32_t> set_bits(const VTL_BOOL_VECTOR& v) {
    // Lists the positions of the set bits in ascending order through test(), so it shows what a
    // caller sees, independent of the storage behind it.
    std::vector<uint32_t> r;
    for (uint32_t i = 0; i < v.size(); ++i)
        if (v.test(i)) r.push_back(i);
    return r;
}

VTL_BOOL_VECTOR all_set(uint32_t n) {
    VTL_BOOL_VECTOR v(n);
    for (uint32_t i = 0; i < n; ++i) v.set(i);
    return v;
}

TEST(VtlBoolVector, Construction) {
    const long live = mem_live_allocation_count();
    VTL_BOOL_VECTOR empty;
    VTL_BOOL_VECTOR zero(0);
    // Neither form of an empty vector may allocate, because small vectors keep their words inside
    // the object.
    EXPECT_EQ(mem_live_allocation_count(), live);
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.get_capacity(), VTL_BOOL_VECTOR::INLINE_WORDS);
    EXPECT_EQ(empty, zero);
    VTL_BOOL_VECTOR v(33);
    EXPECT_EQ(v.size(), 33u);
    // Capacity is counted in 32-bit words and not in bits: 33 bits need two of them.
    EXPECT_EQ(v.get_capacity(), 2u);
    EXPECT_EQ(v.get_word_count(), 2u);
    EXPECT_TRUE(set_bits(v).empty());
}

TEST(VtlBoolVector, ResetClearsExactlyTheRange) {
    struct Case {
        uint32_t bits, first, last;
        std::vector<uint32_t> words;  // expected words in use after the reset
    };
    // Both ends of the range are included. Clearing 30 to 33 of 40 bits takes the top two bits of
    // word 0, leaving 0x3FFFFFFF, and the low two of word 1, turning 0xFF into 0xFC. The cases
    // that cover whole words matter because a mask built by shifting a 32-bit value by 32 would be
    // undefined.
    const Case cases[] = {
        {40, 3, 5, {0xFFFFFFC7u, 0xFFu}},
        {40, 30, 33, {0x3FFFFFFFu, 0xFCu}},
        {40, 0, 39, {0u, 0u}},
        {64, 5, 31, {0x1Fu, 0xFFFFFFFFu}},
        {64, 0, 31, {0u, 0xFFFFFFFFu}},
        {64, 32, 63, {0xFFFFFFFFu, 0u}},
        {96, 31, 64, {0x7FFFFFFFu, 0u, 0xFFFFFFFEu}},
        {96, 10, 10, {0xFFFFFBFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}},
        {32, 0, 31, {0u}},
        {7, 6, 6, {0x3Fu}},
    };
    for (const Case& c : cases) {
        VTL_BOOL_VECTOR v = all_set(c.bits);
        v.reset(c.first, c.last);
        ASSERT_EQ(v.get_word_count(), c.words.size());
        for (size_t w = 0; w < c.words.size(); ++w)
            EXPECT_EQ(v.get_words()[w], c.words[w]) << c.bits << " " << c.first << ".." << c.last << " word " << w;
        EXPECT_EQ(v.size(), c.bits);
    }
    VTL_BOOL_VECTOR none;
    // size() - 1 wraps to the largest unsigned value here. The call must still be accepted and do
    // nothing, although the usual condition last < m_num_bits does not hold.
    none.reset(0, none.size() - 1);  // the whole of an empty vector
    EXPECT_EQ(none.size(), 0u);
}

TEST(VtlBoolVector, ResizeAndReserve) {
    VTL_BOOL_VECTOR v = all_set(70);
    v.resize(10);
    EXPECT_EQ(v.size(), 10u);
    EXPECT_EQ(v.get_capacity(), 3u);  // storage never shrinks
    // Growing again must not bring back the old bits 10 to 69, even though the storage that once
    // held them is still in use.
    v.resize(70);
    EXPECT_EQ(set_bits(v), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    v.resize(5);
    // The fill value applies to the added positions 5 to 39. Bits 0 to 4 were kept and were set
    // already, so all 40 are set.
    v.resize(40, true);
    std::vector<uint32_t> expect;
    for (uint32_t i = 0; i < 40; ++i) expect.push_back(i);
    EXPECT_EQ(set_bits(v), expect);
    // When shrinking, the fill value has no effect. Bits 32 to 35 remain in word 1, which gives
    // 0xF, and the bits above them must be zero.
    v.resize(36, true);
    EXPECT_EQ(v.get_words()[1], 0xFu);
    v.resize(100, false);
    EXPECT_EQ(set_bits(v).size(), 36u);
    EXPECT_EQ(v.get_capacity(), 4u);

    VTL_BOOL_VECTOR r(3);
    r.set(1);
    r.reserve(200);
    EXPECT_EQ(r.size(), 3u);
    // 200 bits round up to 7 words. Reserving changes neither the size nor the bits, and a smaller
    // request later is ignored.
    EXPECT_EQ(r.get_capacity(), 7u);
    EXPECT_EQ(set_bits(r), (std::vector<uint32_t>{1}));
    r.reserve(10);
    EXPECT_EQ(r.get_capacity(), 7u);
}

TEST(VtlBoolVector, Equality) {
    struct Case {
        uint32_t a_bits, b_bits;
        std::vector<uint32_t> a_set, b_set;
        bool equal;
    };
    // The size is part of the value: 10 and 11 bits differ even when no bit is set in either.
    const Case cases[] = {
        {10, 10, {}, {}, true},
        {10, 11, {}, {}, false},
        {0, 1, {}, {}, false},
        {64, 64, {0, 63}, {0, 63}, true},
        {64, 64, {0, 63}, {0, 62}, false},
    };
    for (const Case& c : cases) {
        VTL_BOOL_VECTOR a(c.a_bits), b(c.b_bits);
        for (uint32_t i : c.a_set) a.set(i);
        for (uint32_t i : c.b_set) b.set(i);
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a != b, !c.equal);
    }
    // Equal although the storage differs: a shrunk vector against a fresh one.
    VTL_BOOL_VECTOR big = all_set(100);
    // Leaves 3 bits in storage for 100. Comparison must look at the words in use and not at the
    // capacity, and bits beyond the size must not disturb it.
    big.resize(3);
    VTL_BOOL_VECTOR small(3);
    for (uint32_t i = 0; i < 3; ++i) small.set(i);
    EXPECT_EQ(big, small);
}

TEST(VtlBoolVector, BitAccessAndValues) {
    VTL_BOOL_VECTOR v(40);
    v.set(0);
    v.set(39);
    v.set_value(5, true);
    v.set_value(0, false);
    EXPECT_EQ(set_bits(v), (std::vector<uint32_t>{5, 39}));
    EXPECT_TRUE(v.get_value(39));
    v.clear(39);
    EXPECT_FALSE(v.get_value(39));
    // Arguments are the value, the number of bits and the position of the lowest one. 0xA5 has
    // bits 0, 2, 5 and 7 set, which land on 30, 32, 35 and 37, across a word boundary.
    v.set_bits_from_value(0xA5u, 8, 30);
    EXPECT_EQ(set_bits(v), (std::vector<uint32_t>{5, 30, 32, 35, 37}));
    // Zero bits of the value are written too, so this clears positions 30 to 37 and leaves bit 5
    // outside them alone.
    v.set_bits_from_value(0u, 8, 30);
    EXPECT_EQ(set_bits(v), (std::vector<uint32_t>{5}));
    VTL_BOOL_VECTOR w(64);
    // A full word at a word boundary must fill word 1 and not spill into word 0. It is the widest
    // value that is accepted.
    w.set_bits_from_value(0xFFFFFFFFu, 32, 32);
    EXPECT_EQ(w.get_words()[0], 0u);
    EXPECT_EQ(w.get_words()[1], 0xFFFFFFFFu);
    v.clear_all();
    EXPECT_EQ(v.size(), 40u);
    EXPECT_TRUE(set_bits(v).empty());
}

TEST(VtlBoolVector, TextFormAndComplement) {
    struct Case {
        const char* text;
        std::vector<uint32_t> bits;
    };
    // The leftmost character is the highest bit, so "1100" sets bits 2 and 3, and the one in the
    // 33-character text is bit 32.
    const Case cases[] = {{"001", {0}}, {"1100", {2, 3}}, {"", {}}, {"00000000", {}},
                          {"100000000000000000000000000000000", {32}}};
    for (const Case& c : cases) {
        // Starting from 50 set bits shows that the assignment takes both size and content from the
        // text and leaves no old bit behind.
        VTL_BOOL_VECTOR v = all_set(50);
        v = c.text;
        EXPECT_EQ(v.size(), std::string(c.text).size());
        EXPECT_EQ(set_bits(v), c.bits) << c.text;
        EXPECT_EQ(v.to_string(), c.text);
    }
    VTL_BOOL_VECTOR v(33);
    v.set(1);
    // The complement is confined to the size. Bit 32 is the one bit in use of word 1, so that word
    // becomes 1 and not 0xFFFFFFFF.
    VTL_BOOL_VECTOR c = ~v;
    EXPECT_EQ(c.size(), 33u);
    EXPECT_EQ(c.get_words()[0], 0xFFFFFFFDu);
    EXPECT_EQ(c.get_words()[1], 1u);
    EXPECT_EQ(~c, v);
    EXPECT_EQ((~VTL_BOOL_VECTOR()).size(), 0u);
}

TEST(VtlBoolVector, CopiesAreIndependent) {
    VTL_BOOL_VECTOR a = all_set(70);
    VTL_BOOL_VECTOR b(a);
    EXPECT_EQ(a, b);
    b.clear(3);
    EXPECT_TRUE(a.test(3));
    VTL_BOOL_VECTOR small(5);
    small.set(4);
    a = small;  // keeps its larger storage, the rest of it clear
    EXPECT_EQ(a.size(), 5u);
    EXPECT_EQ(a, small);
    EXPECT_EQ(a.get_capacity(), 3u);
    // Growing back to 70 would uncover any bit of the old content that the assignment had left in
    // the larger storage.
    a.resize(70);
    EXPECT_EQ(set_bits(a), (std::vector<uint32_t>{4}));
    small = a;  // grows
    EXPECT_EQ(small, a);
    const VTL_BOOL_VECTOR& itself = small;  // a self-assignment, meant
    // Assigning a vector to itself must not release or clear the storage it is about to copy from.
    small = itself;
    EXPECT_EQ(small, a);
}

TEST(VtlBoolVector, WordAccessForPersistence) {
    VTL_BOOL_VECTOR v;
    v.resize(33);
    ASSERT_EQ(v.get_word_count(), 2u);
    v.get_words()[0] = 0x80000001u;
    v.get_words()[1] = 0xFFFFFFFFu;  // as read from a file
    // Words written directly can carry bits beyond the size. They have to be cleared before the
    // vector is used further, since comparison and growth count on them being zero. With 33 bits,
    // word 1 keeps its lowest bit.
    v.clear_unused_bits();
    EXPECT_EQ(v.get_words()[1], 1u);
    EXPECT_EQ(set_bits(v), (std::vector<uint32_t>{0, 31, 32}));
}

// A vector of n bits with a pattern that reaches its last bit.
VTL_BOOL_VECTOR patterned(uint32_t n) {
    VTL_BOOL_VECTOR v(n);
    for (uint32_t i = 0; i < n; i += 3) v.set(i);
    // Guarded because n - 1 would wrap for an empty vector.
    if (n) v.set(n - 1);
    return v;
}

// Copies the words in use into a plain vector, so they can still be compared after the source has
// been moved from.
std::vector<uint32_t> words_of(const VTL_BOOL_VECTOR& v) { return {v.get_words(), v.get_words() + v.get_word_count()}; }

// Up to 64 bits live inside the vector; copies, moves, swaps and resizes
// between that form and allocated storage keep bits, size and word view, and
// release what they allocated.
TEST(VtlBoolVector, InlineAndAllocatedForms) {
    // The sizes sit on and beside the 32-bit word boundary and the 64-bit limit of the inline
    // form, with 200 as a clear case of allocated storage.
    const uint32_t sizes[] = {0, 1, 31, 32, 63, 64, 65, 200};
    const long live = mem_live_allocation_count();
    for (uint32_t n : sizes) {
        SCOPED_TRACE(n);
        const bool allocates = n > 64;
        {
            const long before = mem_live_allocation_count();
            VTL_BOOL_VECTOR v = patterned(n);
            // A vector above the limit makes exactly one allocation, and the others make none.
            EXPECT_EQ(mem_live_allocation_count() - before, allocates ? 1 : 0);
            const std::vector<uint32_t> bits = set_bits(v), words = words_of(v);
            EXPECT_EQ(v.get_word_count(), (n + 31) / 32);

            VTL_BOOL_VECTOR copy(v);
            EXPECT_EQ(copy, v);
            if (n) copy.clear(n - 1);
            EXPECT_EQ(set_bits(v), bits);  // the copy has storage of its own
            // Clearing the last bit made the copy differ, except for the empty vector, which has
            // no bit to clear.
            EXPECT_EQ(n == 0, copy == v);

            VTL_BOOL_VECTOR moved(std::move(v));
            EXPECT_EQ(set_bits(moved), bits);
            EXPECT_EQ(words_of(moved), words);
            // A vector that has been moved from must be empty, which is more than the valid but
            // unspecified state that the standard library promises for its own types.
            EXPECT_EQ(v.size(), 0u);
            EXPECT_EQ(v, VTL_BOOL_VECTOR());
            v.resize(3);  // a moved-from vector is usable
            v.set(2);
            EXPECT_EQ(set_bits(v), (std::vector<uint32_t>{2}));

            // Move and copy assignment onto both forms.
            for (uint32_t target : sizes) {
                SCOPED_TRACE(target);
                VTL_BOOL_VECTOR a = patterned(target), b = patterned(target);
                // The temporary makes this a move assignment, while the next line is a copy
                // assignment. Between them, each pair of sizes runs through both, including from
                // inline to allocated and back.
                a = VTL_BOOL_VECTOR(moved);
                b = moved;
                EXPECT_EQ(a, moved);
                EXPECT_EQ(b, moved);
                EXPECT_EQ(words_of(b), words);
                // One bit more than the larger of both sizes uncovers leftovers of the old
                // content. With n = 1 and target = 200 the vector grows to 201 bits, and bit 0
                // must be the only one set.
                b.resize(std::max(n, target) + 1);  // words beyond the old size stay clear
                EXPECT_EQ(set_bits(b), bits);
                VTL_BOOL_VECTOR other = patterned(target);
                const std::vector<uint32_t> other_bits = set_bits(other);
                // std::swap and the unqualified swap below, which is found through the type of its
                // arguments, must give the same result. The second call restores the first state.
                std::swap(a, other);
                EXPECT_EQ(set_bits(a), other_bits);
                EXPECT_EQ(set_bits(other), bits);
                EXPECT_EQ(a.size(), target);
                swap(a, other);
                EXPECT_EQ(a, moved);
            }
            VTL_BOOL_VECTOR& itself = moved;  // a self-move, meant
            // A self-move must keep the content. Taking over the storage and then emptying the
            // source would lose it.
            moved = std::move(itself);
            EXPECT_EQ(set_bits(moved), bits);
        }
        // Compared after the block has ended, so that any vector which did not release its storage
        // shows up under the size being traced.
        EXPECT_EQ(mem_live_allocation_count(), live);
    }
}

TEST(VtlBoolVector, ResizeAcrossTheInlineBoundary) {
    struct Case {
        uint32_t from, to;
        bool fill;
    };
    const Case cases[] = {{64, 65, false}, {64, 65, true}, {63, 200, true}, {1, 64, true},
                          {200, 3, false}, {65, 64, false}, {0, 65, true}, {32, 33, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        VTL_BOOL_VECTOR v = patterned(c.from);
        std::vector<uint32_t> expect;
        // Bits below the new size survive. From 200 to 3 that leaves bit 0 alone, because the
        // pattern sets every third bit.
        for (uint32_t i : set_bits(v))
            if (i < c.to) expect.push_back(i);
        // When the vector shrinks, this loop has no steps, so a fill value would add nothing.
        if (c.fill)
            for (uint32_t i = c.from; i < c.to; ++i) expect.push_back(i);
        v.resize(c.to, c.fill);
        EXPECT_EQ(v.size(), c.to);
        EXPECT_EQ(set_bits(v), expect);
        VTL_BOOL_VECTOR fresh(c.to);
        for (uint32_t i : expect) fresh.set(i);
        EXPECT_EQ(v, fresh);
        // Comparing the raw words with those of a fresh vector also shows that the unused bits of
        // the last word are zero.
        EXPECT_EQ(words_of(v), words_of(fresh));
        // Storage is allocated once either size exceeds 64 bits, and it is kept on shrinking: from
        // 65 to 64 the vector does not return to the inline form.
        EXPECT_EQ(v.get_capacity() > VTL_BOOL_VECTOR::INLINE_WORDS, std::max(c.from, c.to) > 64);
    }
}

TEST(VtlBoolVector, InternalErrors) {
    struct Case {
        const char* name;
        void (*op)();
        const char* text;
    };
    // The size cases sit just past the limits: 33 bits for a 32-bit word, positions 7 + 4 = 11 in
    // a vector of 10, and index 10 or 64 where the last valid one is one lower.
    const Case cases[] = {
        {"null text", [] { VTL_BOOL_VECTOR v; v = static_cast<const char*>(nullptr); }, "bit_str != 0"},
        {"bad text", [] { VTL_BOOL_VECTOR v; v = "01x1"; }, "Invalid character seen in VTL_BOOL_VECTOR::operator ="},
        {"wide value", [] { VTL_BOOL_VECTOR v(64); v.set_bits_from_value(0, 33, 0); }, "num_bits <= BIT_STORE_SIZE"},
        {"value past size", [] { VTL_BOOL_VECTOR v(10); v.set_bits_from_value(1, 4, 7); },
         "position + num_bits <= m_num_bits"},
        {"set past size", [] { VTL_BOOL_VECTOR v(10); v.set(10); }, "i < m_num_bits"},
        {"test past size", [] { VTL_BOOL_VECTOR v(64); (void)v.test(64); }, "i < m_num_bits"},
        {"reset past size", [] { VTL_BOOL_VECTOR v(10); v.reset(2, 10); }, "first <= last && last < m_num_bits"},
        {"reversed reset", [] { VTL_BOOL_VECTOR v(10); v.reset(5, 4); }, "first <= last && last < m_num_bits"},
    };
    for (const Case& c : cases) {
        try {
            c.op();
            // Non-fatal, so the remaining cases still run when one operation does not report.
            ADD_FAILURE() << c.name << ": no internal error";
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), c.text) << c.name;
            EXPECT_EQ(e.file(), "vtl_bool_vector_sys") << c.name;
        }
    }
    // A rejected text leaves the vector as it was.
    VTL_BOOL_VECTOR v;
    v = "101";
    // The first character is valid and the second is not, so the text has to be checked in full
    // before the vector is changed.
    EXPECT_THROW(v = "12", ERR_MSG_EXCEPTION);
    EXPECT_EQ(v.to_string(), "101");
}

}  // namespace
