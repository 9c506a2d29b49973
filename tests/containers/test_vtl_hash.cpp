// VTL_HASH: string hash values, buckets, growth, iteration, erase, copy.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "containerkit.h"
#include "heapsvc.h"
#include "vtl_hash_sys.h"

namespace {

using UHASH = VTL_HASH<unsigned, unsigned, VTL_OPS<unsigned>>;
using SHASH = VTL_HASH<std::string, int, VTL_STL_STRING_OPS>;
using CISHASH = VTL_HASH<std::string, int, VTL_CASE_INSENSITIVE_STL_STRING_OPS>;
using CHASH = VTL_HASH<const char*, int, VTL_CSTRING_OPS>;
using CICHASH = VTL_HASH<const char*, int, VTL_CASE_INSENSITIVE_CSTRING_OPS>;

// One key with its expected hash under the exact and the case-insensitive operations. The bucket
// fields are those hashes modulo 61, the bucket count of a hash built without a size, so they hold
// only while the table has not grown.
struct HashCase {
    const char* key;
    uint32_t exact;
    uint32_t nocase;
    uint32_t bucket_exact;   // of 61
    uint32_t bucket_nocase;  // of 61
};

// Each byte c turns the value h into h ^ ((h << 5) + (h >> 2) + c), starting from 0. For "AB", 'A'
// gives 65 and 'B' gives 65 ^ (2080 + 16 + 66) = 2099, and 2099 % 61 = 25. Without case the same
// steps run over "ab": 97 ^ (3104 + 24 + 98) = 3323, bucket 29. "NONE" and "None" differ in the
// exact column but share the other one.
const HashCase kHashCases[] = {
    {"", 0u, 0u, 0u, 0u},
    {"A", 65u, 97u, 4u, 36u},
    {"a", 97u, 97u, 36u, 36u},
    {"AB", 2099u, 3323u, 25u, 29u},
    {"NONE", 2805091u, 3734026u, 2805091u % 61u, 33u},
    {"None", 2846169u, 3734026u, 2846169u % 61u, 33u},
    {"\xE9", 4294967273u, 4294967273u, 34u, 34u},
};

TEST(VtlStringHash, ValuesAndBucketsOfEveryKeyOperation) {
    for (const HashCase& c : kHashCases) {
        SCOPED_TRACE(c.key);
        const uint32_t nocase = c.nocase;
        const uint32_t bnocase = c.bucket_nocase;
        EXPECT_EQ(VTL_STL_STRING_OPS::hash(c.key), c.exact);
        EXPECT_EQ(VTL_CSTRING_OPS::hash(c.key), c.exact);
        EXPECT_EQ(VTL_CASE_INSENSITIVE_STL_STRING_OPS::hash(c.key), nocase);
        EXPECT_EQ(VTL_CASE_INSENSITIVE_CSTRING_OPS::hash(c.key), nocase);
        // These two lines check the case table against itself, so a mistyped bucket shows up here
        // and not as a failure of the hash.
        EXPECT_EQ(c.exact % 61u, c.bucket_exact);
        EXPECT_EQ(nocase % 61u, bnocase);

        // Every key gets a fresh table of each kind, so it is the sole entry and the bucket count
        // is still 61 when its position is read.
        SHASH s;
        EXPECT_EQ(s.insert(c.key, 1).first.get_bucket_index(), c.bucket_exact);
        CHASH cs;
        EXPECT_EQ(cs.insert(c.key, 1).first.get_bucket_index(), c.bucket_exact);
        CISHASH ci;
        EXPECT_EQ(ci.insert(c.key, 1).first.get_bucket_index(), bnocase);
        CICHASH cic;
        EXPECT_EQ(cic.insert(c.key, 1).first.get_bucket_index(), bnocase);
    }
}

TEST(VtlStringHash, HighBytesAddNegativeAmounts) {
    // 0xE9 is -23 as a signed byte; a second byte continues from that value.
    const uint32_t h1 = static_cast<uint32_t>(-23);
    // From 0 the first byte yields just its own signed value, -23. The expected text then applies
    // one more step to that value with -128 for 0x80. The shifts work on uint32_t, so h1 >> 2
    // brings in zero bits and the sum wraps modulo 2^32.
    EXPECT_EQ(VTL_STL_STRING_OPS::hash(std::string("\xE9\x80")),
              h1 ^ ((h1 << 5) + (h1 >> 2) + static_cast<uint32_t>(-128)));
    // Only A..Z are lowered: high bytes and punctuation hash alike in both variants.
    for (const char* k : {"\xC9", "@[`{", "\x7F\xFF"})
        EXPECT_EQ(VTL_STL_STRING_OPS::hash(k), VTL_CASE_INSENSITIVE_STL_STRING_OPS::hash(k)) << k;
    // The std::string operations hash every byte, embedded zeros included.
    EXPECT_NE(VTL_STL_STRING_OPS::hash(std::string("a\0b", 3)), VTL_STL_STRING_OPS::hash(std::string("a")));
}

// The case-insensitive equality is gen_stricmp's: 'A' to 'Z' fold only, and
// the texts end at their first zero byte.
TEST(VtlStringOps, CaseInsensitiveEqualityFoldsAsGenStricmp) {
    // '@' and '`', or '[' and '{', lie 0x20 apart just as 'A' and 'a' do, so a fold that merely
    // sets that bit would wrongly make them equal. 0xC9 and 0xE9 test the same for high bytes.
    // Strings with a zero byte inside pass their length, because the constructor from a plain
    // literal would stop at that zero.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"PAD_IO_17", "pad_io_17"},
        {"PadA", "pAdB"},
        {"@[`{", "`{@["},
        {"@", "`"},
        {"[", "{"},
        {"\xC9", "\xE9"},
        {"\xC9x", "\xC9X"},
        {"ab", "abc"},
        {std::string("a\0b", 3), std::string("A\0c", 3)},
        {std::string("a\0b", 3), "A"},
        {std::string("ab\0", 3), std::string("aB\0", 3)},
        {std::string("a\0", 2), std::string("b\0", 2)},
    };
    for (const auto& c : cases) {
        // The expected answer comes from gen_stricmp itself, so the two functions have to agree
        // even where a case looks surprising: "a\0b" and "A\0c" are equal, since both end at the
        // zero byte.
        const bool expected = gen_stricmp(c.first.c_str(), c.second.c_str()) == 0;
        EXPECT_EQ(VTL_CASE_INSENSITIVE_STL_STRING_OPS::equal(c.first, c.second), expected) << c.first << " " << c.second;
        // The swapped call checks that equality does not depend on which side holds the stored
        // key.
        EXPECT_EQ(VTL_CASE_INSENSITIVE_STL_STRING_OPS::equal(c.second, c.first), expected) << c.first << " " << c.second;
    }
}

struct Key64Case {
    uint64_t key;
    uint32_t hash;
};

// Narrow integers are used as their own hash, with -1 wrapping to 0xFFFFFFFF. A 64-bit key becomes
// the low 32 bits of (key >> 33) ^ (key << 1): key 1 gives 0 ^ 2 = 2, and 2^33 gives 1 ^ 0 = 1.
TEST(VtlOps, IntegerKeysHashToThemselvesAnd64BitKeysFold) {
    EXPECT_EQ(VTL_OPS<unsigned>::hash(12345u), 12345u);
    EXPECT_EQ(VTL_OPS<int>::hash(-1), 0xFFFFFFFFu);
    const Key64Case cases[] = {
        {0u, 0u},
        {1u, 2u},
        {uint64_t{1} << 33, 1u},
        {0xFFFFFFFFFFFFFFFFull, 0x7FFFFFFFu ^ 0xFFFFFFFEu},
        {0x123456789ABCDEFull, static_cast<uint32_t>((0x123456789ABCDEFull >> 33) ^ (0x123456789ABCDEFull << 1))},
    };
    for (const Key64Case& c : cases) {
        EXPECT_EQ(VTL_OPS<uint64_t>::hash(c.key), c.hash) << c.key;
        // The signed variant has to shift as unsigned. For the all-ones key, which is -1 here, a
        // sign-extending shift would give 0xFFFFFFFF ^ 0xFFFFFFFE = 1 where the case expects
        // 0x80000001.
        EXPECT_EQ(VTL_OPS<int64_t>::hash(static_cast<int64_t>(c.key)), c.hash) << c.key;
    }
    VTL_HASH<uint64_t, int, VTL_OPS<uint64_t>> h;
    // The shift binds tighter than the |, so k sits both in the low bits and from bit 40 up, and
    // both halves reach the hash. For k = 1 that is (2^40 >> 33) ^ 2 = 128 ^ 2 = 130.
    for (uint64_t k = 0; k < 500; ++k) h[k << 40 | k] = static_cast<int>(k);
    for (uint64_t k = 0; k < 500; ++k) {
        auto it = h.find(k << 40 | k);
        ASSERT_NE(it, h.end());
        EXPECT_EQ(it.get_value(), static_cast<int>(k));
        // The table grows several times while it is filled, so the bucket is compared with the
        // current count and not with 61.
        EXPECT_EQ(it.get_bucket_index(), VTL_OPS<uint64_t>::hash(k << 40 | k) % h.get_bucket_count());
    }
    // Every stored key above 0 has bits from 40 up, so a plain 7 must miss although the low bits
    // of one stored key are 7.
    EXPECT_EQ(h.find(7), h.end());
}

TEST(VtlHash, ConstructionSizes) {
    UHASH d;
    EXPECT_EQ(d.get_bucket_count(), 61u);
    EXPECT_EQ(d.size(), 0u);
    EXPECT_EQ(d.get_collision_count(), 0u);
    EXPECT_EQ(d.begin(), d.end());
    // The size given to the constructor is not the bucket count itself: it first goes through
    // vtl_hash_50_percent_increase_size.
    VTL_HASH<std::string, int, VTL_STL_STRING_OPS> hinted(48);
    EXPECT_EQ(hinted.get_bucket_count(), vtl_hash_50_percent_increase_size(48));
}

// Growth happens exactly when (n / 4) * 5 first exceeds the bucket count.
template <class H, class MakeKey>
void check_growth_at_52nd_key(MakeKey make_key) {
    H h;
    // With 51 keys the integer division gives (51 / 4) * 5 = 60, which still fits 61 buckets. The
    // next key makes it (52 / 4) * 5 = 65 and forces the growth.
    for (unsigned i = 0; i < 51; ++i) h[make_key(i)] = static_cast<int>(i);
    EXPECT_EQ(h.get_bucket_count(), 61u);
    EXPECT_EQ(h.size(), 51u);
    h[make_key(51)] = 51;
    // The new size is computed from the product 65, not from the old bucket count.
    EXPECT_EQ(h.get_bucket_count(), vtl_hash_50_percent_increase_size(65));
    // The count has to read 0 for the string keys too, so growth starts it afresh: neither
    // collisions of the smaller table nor the relinking of nodes may show in it.
    EXPECT_EQ(h.get_collision_count(), 0u);
    EXPECT_EQ(h.size(), 52u);
    // Growth moves each node to another chain, so each key is looked up again and its value
    // compared, to show that none was lost or mixed up.
    for (unsigned i = 0; i < 52; ++i) {
        auto it = h.find(make_key(i));
        ASSERT_NE(it, h.end());
        EXPECT_EQ(static_cast<unsigned>(it.get_value()), i);
    }
}

TEST(VtlHash, GrowsWhenThe52ndKeyIsAdded) {
    // 7919 % 61 is 50 and 61 is prime, so the first 51 multiples fall into 51 different buckets.
    // The string keys of the next two calls have no such spacing.
    check_growth_at_52nd_key<VTL_HASH<unsigned, int, VTL_OPS<unsigned>>>([](unsigned i) { return i * 7919u; });
    check_growth_at_52nd_key<SHASH>([](unsigned i) { return "key" + std::to_string(i); });
    check_growth_at_52nd_key<CISHASH>([](unsigned i) { return "Key" + std::to_string(i); });
}

TEST(VtlHash, GrowthThroughInsertAndReserve) {
    UHASH h;
    // The same threshold as through operator[], reached through insert, which also reports whether
    // the key was new.
    for (unsigned i = 0; i < 51; ++i) EXPECT_TRUE(h.insert(i, i).second);
    auto r = h.insert(51, 51);
    EXPECT_TRUE(r.second);
    EXPECT_EQ(h.get_bucket_count(), vtl_hash_50_percent_increase_size(65));
    // The returned position belongs to the grown table.
    EXPECT_EQ(r.first.get_bucket_index(), 51u % h.get_bucket_count());
    EXPECT_EQ(r.first.get_key(), 51u);

    UHASH z;
    z.reserve(40);  // (40 / 4) * 5 = 50 <= 61
    EXPECT_EQ(z.get_bucket_count(), 61u);
    // (1000 / 4) * 5 = 1250 exceeds 61, so the table is resized at once and to the size for 1250.
    z.reserve(1000);
    EXPECT_EQ(z.get_bucket_count(), vtl_hash_50_percent_increase_size(1250));
    const uint32_t b = z.get_bucket_count();
    for (unsigned i = 0; i < 1000; ++i) z[i] = i;
    // While 1000 keys are added the product never passes 1250, so after the reserve no further
    // growth may happen.
    EXPECT_EQ(z.get_bucket_count(), b);
}

TEST(VtlHash, CollisionCount) {
    UHASH h;
    // Unsigned keys hash to themselves, so 0, 61 and 122 all land in bucket 0. The second and
    // third key each find it occupied and count one, while 5 has a bucket to itself.
    h[0] = 0;
    h[61] = 1;   // same bucket as 0
    h[122] = 2;  // again
    h[5] = 3;
    EXPECT_EQ(h.get_collision_count(), 2u);
    h.erase(61);
    // The count records insertions into occupied buckets, not the chains as they stand now, so
    // neither erase nor clear lowers it.
    EXPECT_EQ(h.get_collision_count(), 2u);
    h.clear();
    EXPECT_EQ(h.get_collision_count(), 2u);
}

TEST(VtlHash, PresentKeys) {
    SHASH h;
    h["x"] = 1;
    EXPECT_EQ(h["x"], 1);
    EXPECT_EQ(h.size(), 1u);
    // On a key that is present, insert keeps the old value and returns its position with false.
    // Assigning through operator[] replaces the value instead.
    auto r = h.insert("x", 2);
    EXPECT_FALSE(r.second);
    EXPECT_EQ(r.first.get_value(), 1);
    EXPECT_EQ(h.size(), 1u);
    // Reading an absent key through operator[] adds it, hence the size of 2 on the next line. Use
    // find to look without adding.
    EXPECT_EQ(h["absent"], 0);  // value-initialised
    EXPECT_EQ(h.size(), 2u);
    // A key given by move goes into its node when absent and is left as it
    // was when present.
    const std::string long_key(40, 'k');
    std::string moved = long_key;
    h[std::move(moved)] = 5;
    EXPECT_EQ(h[long_key], 5);
    std::string again = long_key;
    // std::move is only a cast, so the string loses its text only if the table really takes it.
    // The key is present here, so only the value may change and the caller's string must stay
    // whole.
    h[std::move(again)] = 6;
    EXPECT_EQ(again, long_key);
    EXPECT_EQ(h[long_key], 6);
    EXPECT_EQ(h.size(), 3u);
    // An absent key's value is value-initialised whatever its type: an empty string here and a
    // null pointer below, never an indeterminate one.
    VTL_HASH<unsigned, std::string, VTL_OPS<unsigned>> sv;
    EXPECT_EQ(sv[3], "");
    VTL_HASH<unsigned, int*, VTL_OPS<unsigned>> pv;
    EXPECT_EQ(pv[3], nullptr);
}

template <class H>
void check_case_insensitive_spelling() {
    H h;
    const char* spellings[] = {"abc", "Abc", "ABC"};
    // The first spelling creates the entry with value 0, and the other two find it again, so one
    // entry counts up to 3.
    for (const char* s : spellings) h[s] += 1;
    EXPECT_EQ(h.size(), 1u);
    auto it = h.begin();
    ASSERT_NE(it, h.end());
    // Building a std::string compares text for both key types this template is used with; bare
    // const char* keys would be compared by address.
    EXPECT_EQ(std::string(it.get_key()), "abc");
    EXPECT_EQ(it.get_value(), 3);
    EXPECT_FALSE(h.insert("aBC", 9).second);
    EXPECT_NE(h.find("ABC"), h.end());
    h.erase("ABc");
    EXPECT_EQ(h.size(), 0u);
}

TEST(VtlHash, CaseInsensitiveKeysKeepTheFirstSpelling) {
    check_case_insensitive_spelling<CISHASH>();
    check_case_insensitive_spelling<CICHASH>();
    // The same three spellings stay three separate keys under the exact operations, which shows
    // that the merging above comes from the operations class.
    SHASH exact;
    CHASH cexact;
    for (const char* s : {"abc", "Abc", "ABC"}) {
        exact[s] = 1;
        cexact[s] = 1;
    }
    EXPECT_EQ(exact.size(), 3u);
    EXPECT_EQ(cexact.size(), 3u);
}

TEST(VtlHash, CStringKeysAreNotCopied) {
    const char* key = "static-key";
    CHASH h;
    h[key] = 4;
    // EXPECT_EQ on two const char* compares addresses, so this holds only if the table stores the
    // caller's pointer. Such key texts must therefore outlive their entries.
    EXPECT_EQ(h.begin().get_key(), key);
    std::string other = "static-key";
    // Lookup still goes by text: the same characters in another buffer find the entry.
    EXPECT_EQ(h.find(other.c_str()).get_value(), 4);
}

TEST(VtlHash, EraseAndClearNeverShrink) {
    UHASH h;
    for (unsigned i = 0; i < 200; ++i) h[i] = i;
    const uint32_t grown = h.get_bucket_count();
    const uint32_t collisions = h.get_collision_count();
    // Erasing a key that is not there is allowed and changes nothing.
    h.erase(100000);  // absent
    EXPECT_EQ(h.size(), 200u);
    for (unsigned i = 0; i < 150; ++i) h.erase(i);
    EXPECT_EQ(h.size(), 50u);
    EXPECT_EQ(h.get_bucket_count(), grown);
    for (unsigned i = 0; i < 150; ++i) EXPECT_EQ(h.find(i), h.end());
    for (unsigned i = 150; i < 200; ++i) EXPECT_NE(h.find(i), h.end());
    h.clear();
    EXPECT_EQ(h.size(), 0u);
    // Clearing drops the entries but keeps the grown bucket count and the collision count, so a
    // refill does not have to grow again.
    EXPECT_EQ(h.get_bucket_count(), grown);
    EXPECT_EQ(h.get_collision_count(), collisions);
    EXPECT_EQ(h.begin(), h.end());
}

TEST(VtlHash, EraseUnlinksHeadMiddleAndTailOfAChain) {
    // 0, 61, 122, 183 share bucket 0; the chain runs from the key added last.
    struct Case {
        unsigned erased;
        std::vector<unsigned> rest;
    };
    // Adding 0, 61, 122, 183 in that order links each new key at the head, so the chain reads 183,
    // 122, 61, 0. The cases remove its head, a middle node and its tail, and the rest must keep
    // their order.
    const Case cases[] = {{183, {122, 61, 0}}, {61, {183, 122, 0}}, {0, {183, 122, 61}}};
    for (const Case& c : cases) {
        UHASH h;
        for (unsigned k : {0u, 61u, 122u, 183u}) h[k] = k;
        h.erase(c.erased);
        std::vector<unsigned> got;
        for (auto it = h.begin(); it != h.end(); ++it) got.push_back(it.get_key());
        EXPECT_EQ(got, c.rest) << c.erased;
    }
}

TEST(VtlHash, IterationOrderIsBucketThenChain) {
    UHASH h;
    for (unsigned k : {62u, 1u, 0u, 61u, 60u}) h[k] = k;
    std::vector<unsigned> got;
    for (auto it = h.begin(); it != h.end(); it++) got.push_back(it.get_key());
    // 62 and 1 share bucket 1, 0 and 61 share bucket 0, and 60 is alone. Buckets are walked
    // upwards and each chain from the key added last: 61, 0, then 1, 62, then 60.
    EXPECT_EQ(got, (std::vector<unsigned>{61, 0, 1, 62, 60}));
}

TEST(VtlHash, IterationContinuesAfterGrowth) {
    UHASH h;
    for (unsigned i = 0; i < 51; ++i) h[i * 13u] = i;
    auto it = h.begin();
    std::set<unsigned> seen;
    for (int step = 0; step < 20; ++step, ++it) seen.insert(it.get_key());
    const unsigned current = it.get_key();
    // The iterator stands on `current` while its node is relinked, so it has to find its way on
    // from the key in the new layout.
    h[100000u] = 0;  // the 52nd key: the table grows under the iterator
    ASSERT_EQ(h.get_bucket_count(), vtl_hash_50_percent_increase_size(65));
    // Expected continuation: what follows `current` in the grown table's order.
    std::vector<unsigned> expected;
    bool after = false;
    // A second walk over the grown table gives the reference order, collected from the key after
    // `current` to the end. Keys visited before the growth may lie in that stretch and then come
    // up again.
    for (auto f = h.begin(); f != h.end(); ++f) {
        if (after) expected.push_back(f.get_key());
        if (f.get_key() == current) after = true;
    }
    std::vector<unsigned> got;
    // The increment comes first because `current` itself is not part of the expected list.
    for (++it; it != h.end(); ++it) got.push_back(it.get_key());
    EXPECT_EQ(got, expected);
}

TEST(VtlHash, IterationSkipsKeysErasedAhead) {
    UHASH h;
    for (unsigned i = 0; i < 40; ++i) h[i] = i;
    std::multiset<unsigned> seen;
    for (auto it = h.begin(); it != h.end(); ++it) {
        seen.insert(it.get_key());
        // 40 keys in 61 buckets are walked as 0, 1, 2 and so on, so 11 is the very next entry and
        // 30 lies further ahead. The iterator must not depend on a successor picked before the
        // erase.
        if (it.get_key() == 10) {
            h.erase(11);
            h.erase(30);
        }
    }
    EXPECT_EQ(seen.size(), 38u);
    EXPECT_EQ(seen.count(11), 0u);
    EXPECT_EQ(seen.count(30), 0u);
    // A multiset keeps duplicates, so a key visited twice would show here, where a set would hide
    // it.
    for (unsigned k : seen) EXPECT_EQ(seen.count(k), 1u);
}

TEST(VtlHash, CopyAssignmentAndCopyConstruction) {
    UHASH src;
    for (unsigned k : {0u, 61u, 122u, 7u}) src[k] = k + 1;
    // 104 keys give (104 / 4) * 5 = 130, more than 61, so the source has grown and the target has
    // to take over a different bucket count.
    for (unsigned i = 1000; i < 1100; ++i) src[i] = i;  // grows
    src.erase(1050);

    UHASH dst;
    dst[0] = 99;
    dst[61] = 98;  // one collision before the assignment
    ASSERT_EQ(dst.get_collision_count(), 1u);
    dst = src;
    EXPECT_EQ(dst.get_bucket_count(), src.get_bucket_count());
    EXPECT_EQ(dst.size(), src.size());
    // Sorted maps make the contents comparable without regard to the order of the walk.
    std::map<unsigned, unsigned> a, b;
    for (auto it = src.begin(); it != src.end(); ++it) a[it.get_key()] = it.get_value();
    for (auto it = dst.begin(); it != dst.end(); ++it) b[it.get_key()] = it.get_value();
    EXPECT_EQ(a, b);

    // Within a bucket the copy's chain runs in the opposite order.
    std::map<uint32_t, std::vector<unsigned>> chains_src, chains_dst;
    for (auto it = src.begin(); it != src.end(); ++it) chains_src[it.get_bucket_index()].push_back(it.get_key());
    for (auto it = dst.begin(); it != dst.end(); ++it) chains_dst[it.get_bucket_index()].push_back(it.get_key());
    ASSERT_EQ(chains_src.size(), chains_dst.size());
    size_t long_chains = 0;
    for (const auto& kv : chains_src) {
        std::vector<unsigned> reversed(kv.second.rbegin(), kv.second.rend());
        // A source chain x, y comes out as y, x: that is what walking it from the head and linking
        // each copy at the head gives.
        EXPECT_EQ(chains_dst[kv.first], reversed) << "bucket " << kv.first;
        if (kv.second.size() > 1) ++long_chains;
    }
    // Chains of one key read the same in both directions, so at least one longer chain is needed
    // for the reversal check to mean anything.
    EXPECT_GT(long_chains, 0u);

    // The collision count carries the cleared table's count plus the copy's.
    UHASH fresh(src);
    // `fresh` started with no count of its own, so it shows what copying this source adds. `dst`
    // had 1 before the assignment and keeps it on top.
    EXPECT_EQ(dst.get_collision_count(), 1u + fresh.get_collision_count());

    // Copies are independent.
    fresh[0] = 12345;
    EXPECT_EQ(src[0], 1u);
    const UHASH& itself = dst;  // a self-assignment, meant
    // An assignment that cleared the target before reading the source would lose everything here,
    // since both are the same table.
    dst = itself;
    EXPECT_EQ(dst.size(), src.size());

    SHASH s1;
    s1["one"] = 1;
    SHASH s2(s1);
    s1["one"] = 2;
    EXPECT_EQ(s2["one"], 1);
}

// A value whose copy can be made to fail.
struct Fragile {
    // The number of copies that still succeed: with 10, ten copies pass and the eleventh throws.
    // At -1 the counter only moves further from 0, so copying does not fail.
    static int s_copies_left;
    int v = 0;
    Fragile() = default;
    explicit Fragile(int x) : v(x) {}
    // Declaring this constructor suppresses the implicit move constructor, so temporaries handed
    // to a table are copied and counted too.
    Fragile(const Fragile& o) : v(o.v) {
        if (s_copies_left-- == 0) throw std::runtime_error("copy failed");
    }
    Fragile& operator=(const Fragile& o) {
        v = o.v;
        return *this;
    }
};
int Fragile::s_copies_left = -1;

TEST(VtlHash, FailedCopyLeavesTheTargetAsItWas) {
    // Taken before the inner block, so that the comparison after it also covers what the
    // destructors release.
    const long live = mem_live_allocation_count();
    {
        VTL_HASH<unsigned, Fragile, VTL_OPS<unsigned>> src, dst;
        for (unsigned i = 0; i < 30; ++i) src.insert(i, Fragile(static_cast<int>(i)));
        dst.insert(500, Fragile(5));
        // The assignment copies 30 values and fails partway. The target must still hold its old
        // key 500, so it cannot be emptied until the copy is complete.
        Fragile::s_copies_left = 10;
        EXPECT_THROW(dst = src, std::runtime_error);
        Fragile::s_copies_left = -1;
        EXPECT_EQ(dst.size(), 1u);
        EXPECT_EQ(dst.find(500).get_value().v, 5);

        Fragile::s_copies_left = 0;
        EXPECT_THROW(src.insert(999, Fragile(1)), std::runtime_error);
        Fragile::s_copies_left = -1;
        EXPECT_EQ(src.size(), 30u);
        EXPECT_EQ(src.find(999), src.end());

        // A failure on the key that would grow the table changes nothing either.
        VTL_HASH<unsigned, Fragile, VTL_OPS<unsigned>> g;
        for (unsigned i = 0; i < 51; ++i) g.insert(i, Fragile(1));
        // Key 51 is the one that would grow the table. When its value cannot be copied, the bucket
        // count must still be 61, so the growth must not outlast the failure.
        Fragile::s_copies_left = 0;
        EXPECT_THROW(g.insert(51, Fragile(1)), std::runtime_error);
        Fragile::s_copies_left = -1;
        EXPECT_EQ(g.get_bucket_count(), 61u);
        EXPECT_EQ(g.size(), 51u);
        using FHASH = VTL_HASH<unsigned, Fragile, VTL_OPS<unsigned>>;
        // The constructor throws, so no destructor runs for `copy`. It has to release the nodes
        // already made itself, which the live count at the end checks.
        Fragile::s_copies_left = 3;
        EXPECT_THROW(FHASH copy(src), std::runtime_error);
        Fragile::s_copies_left = -1;
    }
    EXPECT_EQ(mem_live_allocation_count(), live);
}

// An empty hash holds no heap memory however it became empty, answers as a
// hash of its bucket count, and its first key lands where it always did.
TEST(VtlHash, EmptyHashesHoldNoHeapMemory) {
    // A way to arrive at an empty hash, given as a plain function pointer that the captureless
    // lambdas convert to, and the bucket count the hash must report afterwards.
    struct Case {
        const char* name;
        void (*make_empty)(UHASH& h);
        uint32_t buckets;
    };
    const Case cases[] = {
        {"built", [](UHASH&) {}, 61u},
        {"reserved", [](UHASH& h) { h.reserve(1000); }, vtl_hash_50_percent_increase_size(1250)},
        {"cleared", [](UHASH& h) {
             for (unsigned i = 0; i < 40; ++i) h[i] = i;
             h.clear();
         }, 61u},
        {"assigned an empty one", [](UHASH& h) {
             h[1] = 1;
             // Assigning an empty hash still passes on its bucket count, although it has no array
             // behind it.
             h = UHASH(100);
         }, vtl_hash_50_percent_increase_size(100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UHASH h;
        c.make_empty(h);
        // Read after make_empty, so the figure includes whatever `h` still holds; the exact
        // difference after the first insertion reveals whether that was a bucket array.
        const long live = mem_live_allocation_count();
        const UHASH copy(h);
        EXPECT_EQ(mem_live_allocation_count(), live);
        // The cast gives both list elements the type const UHASH*, which the range-for needs to
        // deduce the list.
        for (const UHASH* e : {static_cast<const UHASH*>(&h), &copy}) {
            EXPECT_EQ(e->get_bucket_count(), c.buckets);
            EXPECT_EQ(e->size(), 0u);
            EXPECT_EQ(e->begin(), e->end());
            EXPECT_EQ(e->find(5), e->end());
            EXPECT_FALSE(e->contains(5));
        }
        h.erase(5);
        h.clear();
        EXPECT_EQ(mem_live_allocation_count(), live);
        // The key is 5 above the bucket count, so it must land in bucket 5: for 61 buckets, 66 %
        // 61 = 5. It also shows that the reported count is the one really used.
        auto r = h.insert(c.buckets + 5, 7);
        EXPECT_TRUE(r.second);
        EXPECT_EQ(r.first.get_bucket_index(), 5u);
        EXPECT_EQ(h.get_bucket_count(), c.buckets);
        EXPECT_EQ(h.begin().get_key(), c.buckets + 5);
        // Exactly two allocations mean that the bucket array is made only now; an array kept from
        // before would leave a difference of 1.
        EXPECT_EQ(mem_live_allocation_count(), live + 2);  // the bucket array and the node
    }
    // A first insertion that fails leaves nothing allocated.
    const long live = mem_live_allocation_count();
    {
        VTL_HASH<unsigned, Fragile, VTL_OPS<unsigned>> f;
        Fragile::s_copies_left = 0;
        EXPECT_THROW(f.insert(1, Fragile(1)), std::runtime_error);
        Fragile::s_copies_left = -1;
        // Checked while the table still exists, so its destructor cannot be what gave the memory
        // back.
        EXPECT_EQ(mem_live_allocation_count(), live);
        EXPECT_EQ(f.size(), 0u);
        EXPECT_EQ(f.begin(), f.end());
    }
    EXPECT_EQ(mem_live_allocation_count(), live);
}

TEST(VtlHash, ReleasesEverything) {
    const long live = mem_live_allocation_count();
    {
        SHASH a;
        // The long keys need storage of their own besides the nodes, so key strings that were not
        // destroyed properly could show up as well.
        for (int i = 0; i < 1000; ++i) a["a long key that leaves the small buffer " + std::to_string(i)] = i;
        SHASH b(a);
        SHASH c;
        c = b;
        c.clear();
        a.erase("a long key that leaves the small buffer 5");
    }
    EXPECT_EQ(mem_live_allocation_count(), live);
}

}  // namespace
