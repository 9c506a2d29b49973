// VTL_HASH_LITE: insertion, growth, iterator checks, erase and node reuse,
// clear, copy and assignment, and the order within a bucket.
#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "dbcm_test_support.h"
#include "symboltable.h"
#include "vtl_hash_lite_sys.h"

namespace {

using UHASH = VTL_HASH_LITE<unsigned, int, VTL_OPS<unsigned>>;

// Copies the table into an ordered map, so two tables can be compared by content whatever the
// order within their buckets.
std::map<unsigned, int> contents(const UHASH& h) {
    std::map<unsigned, int> m;
    for (auto it = h.begin(); it != h.end(); ++it) m[it.get_key()] = it.get_value();
    return m;
}

TEST(LiteHash, StartsWithoutStorageAndKeepsTheFirstValueOfAKey) {
    UHASH h;
    EXPECT_EQ(h.count(), 0u);
    EXPECT_FALSE(h.has_bucket_array());
    EXPECT_FALSE(h.has_pool());
    // The bucket count is already reported before an array exists, so callers can't take a nonzero
    // count as a sign of storage.
    EXPECT_EQ(h.bucket_count(), vtl_hash_lite_get_next_prime(vtl_hash_load_factor_to_resize.apply_to_reversely(48, true)));
    EXPECT_TRUE(h.find(7).is_end());
    EXPECT_TRUE(h.insert(7, 70));
    // Inserting a present key returns false and leaves its value alone, so 70 stays and 71 is
    // dropped.
    EXPECT_FALSE(h.insert(7, 71));
    EXPECT_EQ(h.count(), 1u);
    EXPECT_EQ(h.find(7).get_value(), 70);
    // The index operator inserts an absent key, so this read raises the count to 2. find is the
    // way to look without adding.
    EXPECT_EQ(h[8], 0);  // a new slot starts as zero
    EXPECT_EQ(h.count(), 2u);
}

// Fills the table exactly to its threshold, where it must not have grown yet, and then adds one
// more entry. The addresses taken on the way show that growth links the nodes anew without moving
// them, so pointers to values stay good.
TEST(LiteHash, GrowsOnceAtTheThresholdAndKeepsSlotsInPlace) {
    UHASH h;
    const uint32_t start = h.bucket_count();
    const uint32_t threshold = h.resize_threshold();
    std::vector<int*> slots;
    for (unsigned k = 0; k < threshold; ++k) {
        h.insert(k * 7, static_cast<int>(k));
        slots.push_back(&h[k * 7]);
    }
    EXPECT_EQ(h.bucket_count(), start);
    // The iterator has to be made before the next insertion, because it remembers the bucket count
    // of that moment and compares it when it advances.
    auto before = h.begin();
    h.insert(threshold * 7, 1);  // the count now exceeds the threshold
    EXPECT_EQ(h.bucket_count(), vtl_hash_lite_50_percent_increase_size(start));
    EXPECT_EQ(h.count(), threshold + 1);
    for (unsigned k = 0; k <= threshold; ++k) EXPECT_FALSE(h.find(k * 7).is_end()) << k;
    for (unsigned k = 0; k < threshold; ++k) EXPECT_EQ(&h[k * 7], slots[k]) << "value slots never move";
    // An iterator made before the growth fails on its next advance.
    EXPECT_EQ(dbcmtest::internal_error_of([&] { ++before; }),
              "(m_hash != 0) && (m_bucket_cnt == m_hash->bucket_count())");
}

// The walk over every entry meets what the iterators meet, in their order.
class LiteHashWalk : public ::testing::TestWithParam<unsigned> {};

// Erasing every third key leaves gaps in the buckets. With one entry the table ends up empty but
// has had storage; with 500 entries 167 go and 333 are left.
TEST_P(LiteHashWalk, MeetsTheEntriesOfTheIterators) {
    UHASH h;
    for (unsigned k = 0; k < GetParam(); ++k) h.insert(k * 13, static_cast<int>(k));
    for (unsigned k = 0; k < GetParam(); k += 3) h.erase(k * 13);
    std::vector<std::pair<unsigned, int>> iterated, walked;
    for (auto it = h.begin(); it != h.end(); ++it) iterated.emplace_back(it.get_key(), it.get_value());
    h.for_each_entry([&](const unsigned& k, int& v) { walked.emplace_back(k, v); });
    EXPECT_EQ(walked, iterated);
    // Without this, both walks could miss the same entry and still agree.
    EXPECT_EQ(walked.size(), h.count());
}

INSTANTIATE_TEST_SUITE_P(Counts, LiteHashWalk, ::testing::Values(0u, 1u, 2u, 500u),
    vxtest::CASE_INDEX_NAME());

// The walk in pool order meets the entries in the order they were made, and
// only while every node of the pool is an entry.
TEST(LiteHash, WalksInPoolOrderWhileEveryNodeIsAnEntry) {
    // The list is emptied first, so an empty list after a refused walk shows that the callback was
    // not called at all, not even for the entries before the unlinked node.
    auto pool_walk = [](const UHASH& h, std::vector<std::pair<unsigned, int>>& walked) {
        walked.clear();
        return h.for_each_entry_in_pool_order([&](const unsigned& k, int& v) { walked.emplace_back(k, v); });
    };
    std::vector<std::pair<unsigned, int>> walked, made;
    UHASH h;
    EXPECT_TRUE(pool_walk(h, walked));
    EXPECT_TRUE(walked.empty());
    for (unsigned k = 0; k < 500; ++k) {
        h.insert(k * 13, static_cast<int>(k));  // across several pool chunks
        made.emplace_back(k * 13, static_cast<int>(k));
    }
    EXPECT_TRUE(pool_walk(h, walked));
    EXPECT_EQ(walked, made);
    // Key 13 was made second, so its node is at index 1 of the pool.
    ASSERT_TRUE(h.erase(13));
    EXPECT_FALSE(pool_walk(h, walked)) << "an unlinked node is kept for reuse";
    EXPECT_TRUE(walked.empty());
    h.insert(7, 70);  // takes the unlinked node again
    // The new entry appears where the erased one was, since pool order follows the nodes and not
    // the time of insertion.
    made[1] = {7, 70};
    EXPECT_TRUE(pool_walk(h, walked));
    EXPECT_EQ(walked, made);
    h.clear(true, true);  // every node onto the free list
    EXPECT_FALSE(pool_walk(h, walked));
    EXPECT_TRUE(walked.empty());
    h.clear(true, false);  // a new, empty pool
    EXPECT_TRUE(pool_walk(h, walked));
    EXPECT_TRUE(walked.empty());
}

// An iterator that was never given a table must raise an internal error when compared or advanced,
// and the text of the failed condition tells which check caught it.
TEST(LiteHash, IteratorChecks) {
    UHASH h;
    h.insert(1, 1);
    UHASH::const_iterator unset;
    EXPECT_EQ(dbcmtest::internal_error_of([&] { (void)(unset == h.end()); }), "hash != 0");
    EXPECT_EQ(dbcmtest::internal_error_of([&] { ++unset; }), "(m_hash != 0) && (m_bucket_cnt == m_hash->bucket_count())");
    // find sets the table even for an absent key.
    EXPECT_TRUE(h.find(99) == h.end());
}

// The address of the value identifies the node. Key 4 is erased, and key 100 must then get the
// same address. Erasing does not shrink the bucket array.
TEST(LiteHash, EraseUnlinksAndTheNextInsertionReusesTheNode) {
    UHASH h;
    for (unsigned k = 0; k < 10; ++k) h.insert(k, static_cast<int>(k));
    int* slot = &h[4];
    const uint32_t buckets = h.bucket_count();
    EXPECT_TRUE(h.erase(4));
    EXPECT_FALSE(h.erase(4));
    EXPECT_EQ(h.count(), 9u);
    EXPECT_TRUE(h.find(4).is_end());
    EXPECT_EQ(h.bucket_count(), buckets);
    h.insert(100, 5);
    EXPECT_EQ(&h[100], slot) << "the erased node is taken from the free list";
    EXPECT_EQ(h.count(), 10u);
}

// The two flags are passed to clear in this order.
struct CLEAR_CASE {
    bool keep_buckets;
    bool keep_nodes;
};
void PrintTo(const CLEAR_CASE& c, std::ostream* os) { *os << "keep_buckets=" << c.keep_buckets << " keep_nodes=" << c.keep_nodes; }
class LiteHashClear : public ::testing::TestWithParam<CLEAR_CASE> {};

// Whatever the flags, the table must be empty and usable afterwards. They decide only whether the
// bucket count stays at its grown size and whether old nodes serve new entries.
TEST_P(LiteHashClear, EmptiesTheTableAsTheFlagsSay) {
    const CLEAR_CASE c = GetParam();
    UHASH h;
    const uint32_t start = h.bucket_count();
    for (unsigned k = 0; k < 200; ++k) h.insert(k, 1);
    const uint32_t grown = h.bucket_count();
    // If the table had not grown, the grown and starting counts would be equal and the check of
    // keep_buckets would prove nothing.
    ASSERT_GT(grown, start);
    std::set<int*> slots;
    for (unsigned k = 0; k < 200; ++k) slots.insert(&h[k]);
    h.clear(c.keep_buckets, c.keep_nodes);
    EXPECT_EQ(h.count(), 0u);
    EXPECT_TRUE(h.begin().is_end());
    EXPECT_EQ(h.bucket_count(), c.keep_buckets ? grown : start);
    // A table keeps both its bucket array and its pool, or neither.
    EXPECT_EQ(h.has_bucket_array(), h.has_pool());
    // Either flag is enough to keep storage. With only keep_nodes set, the bucket count returns to
    // its start but an array is still there.
    EXPECT_EQ(h.has_bucket_array(), c.keep_buckets || c.keep_nodes);
    EXPECT_TRUE(h.find(5).is_end());
    h.insert(5, 6);
    // Reuse is checked only when nodes are kept. A new pool could happen to get the same
    // addresses, so the opposite can't be tested.
    if (c.keep_nodes) {
        EXPECT_EQ(slots.count(&h[5]), 1u) << "kept nodes are reused";
    }
    EXPECT_EQ(h.find(5).get_value(), 6);
    EXPECT_EQ(h.count(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Flags, LiteHashClear,
                         ::testing::Values(CLEAR_CASE{false, false}, CLEAR_CASE{false, true}, CLEAR_CASE{true, false},
                                           CLEAR_CASE{true, true}),
                         vxtest::CASE_INDEX_NAME());

// Copies own their nodes, and assignment replaces everything the target held, including its bucket
// count. Copying a table without storage must not create any.
TEST(LiteHash, CopyAndAssignment) {
    UHASH empty;
    UHASH empty_copy(empty);
    EXPECT_FALSE(empty_copy.has_bucket_array());
    EXPECT_EQ(empty_copy.bucket_count(), empty.bucket_count());

    UHASH full;
    for (unsigned k = 0; k < 100; ++k) full.insert(k, static_cast<int>(k) * 2);
    UHASH copy(full);
    EXPECT_EQ(copy.bucket_count(), full.bucket_count());
    EXPECT_EQ(contents(copy), contents(full));
    copy[3] = -1;
    EXPECT_EQ(full.find(3).get_value(), 6) << "the copy has nodes of its own";

    UHASH target;
    // This entry clashes with full, where key 1 has the value 2, so a merge that kept the first
    // value would show up.
    target.insert(1, 1);
    target = full;
    EXPECT_EQ(contents(target), contents(full));
    const UHASH& itself = target;  // self-assignment changes nothing
    target = itself;
    EXPECT_EQ(contents(target), contents(full));
    // Assigning an empty table also gives up the storage and brings the bucket count back to its
    // starting value.
    target = empty;
    EXPECT_EQ(target.count(), 0u);
    EXPECT_FALSE(target.has_bucket_array());
    EXPECT_EQ(target.bucket_count(), UHASH().bucket_count());
}

// Keys that differ by a multiple of the bucket count share a bucket, and a new node goes to its
// front, so 3, 3 + b and 3 + 2b come out in reverse. Key 1 is inserted last but comes first,
// because iteration goes through the buckets in ascending order. This holds only while the table
// does not grow, as b would then be out of date.
TEST(LiteHash, TheNewestKeyOfABucketComesFirst) {
    UHASH h;
    const unsigned b = h.bucket_count();
    h.insert(3, 1);
    h.insert(3 + b, 2);
    h.insert(3 + 2 * b, 3);
    h.insert(1, 0);
    std::vector<unsigned> order;
    for (auto it = h.begin(); it != h.end(); ++it) order.push_back(it.get_key());
    EXPECT_EQ(order, (std::vector<unsigned>{1, 3 + 2 * b, 3 + b, 3}));
}

// A pointer hashes to its low 32 bits shifted left by one, XORed with its high 32 bits shifted
// right by one: 0x200000010 gives 0x20 ^ 0x1 = 0x21. An id hashes to its own value.
TEST(LiteHash, KeyOperations) {
    const unsigned char bytes[16] = {};
    const unsigned char* p = bytes;
    // Widening to 64 bits keeps the shift by 32 below defined where pointers have only 32 bits.
    const uint64_t a = reinterpret_cast<uintptr_t>(p);
    EXPECT_EQ(VTL_OPS<const unsigned char*>::hash(p),
              static_cast<uint32_t>((static_cast<uint32_t>(a) << 1) ^ (static_cast<uint32_t>(a >> 32) >> 1)));
    EXPECT_EQ(VTL_OPS<VGL::UID32>::hash(VGL::UID32(77)), 77u);
    VTL_HASH_LITE<VSYM, int, VSYM_HASH_OPS> by_symbol;
    by_symbol.insert(VSYM("alpha"), 1);
    by_symbol.insert(VSYM("beta"), 2);
    // A symbol made from a std::string must find the entry made from a literal with the same text.
    EXPECT_EQ(by_symbol.find(VSYM(std::string("alpha"))).get_value(), 1);
    EXPECT_TRUE(by_symbol.find(VSYM("gamma")).is_end());
}

}  // namespace
