// GEN_STRING_HASH and its red-black bucket trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "basicutil.h"
#include "diagpost.h"
#include "gen_string_hash_sys.h"
#include "heapsvc.h"

namespace {

using HASH = GEN_STRING_HASH<int>;
using NODE = GEN_STRING_RBTREE_NODE<int>;
using TREE = GEN_STRING_RBTREE<int>;

// Follows the list that runs through all nodes of the hash, which gives insertion order. The order
// of buckets or of keys within a tree plays no part, and the end is a null pointer.
std::vector<std::string> list_keys(const HASH& h) {
    std::vector<std::string> keys;
    for (NODE* n = h.get_first(); n; n = n->get_next()) keys.push_back(n->get_key());
    return keys;
}

// Checks every red-black property of a tree and returns its black height.
int check_subtree(const TREE& t, const NODE* x, const std::string* lo, const std::string* hi, uint32_t& count) {
    // Leaves are the tree's own sentinel and not null, so this is where the recursion stops. The
    // sentinel counts as one black level: a lone black root over two sentinels has height 2.
    if (x == t.nil()) return 1;
    ++count;
    EXPECT_EQ(x->m_tree, &t);
    EXPECT_TRUE(x->m_color == GEN_RB_RED || x->m_color == GEN_RB_BLACK);
    // lo and hi are exclusive bounds handed down from the ancestors, null meaning unbounded. They
    // catch a key that is on the correct side of its parent but on the wrong side of a node higher
    // up, and since they are strict they catch duplicates too.
    if (lo) {
        EXPECT_LT(*lo, x->get_key());
    }
    if (hi) {
        EXPECT_LT(x->get_key(), *hi);
    }
    // A red node may not have a red child. The colours can be read without a test for missing
    // children because the sentinel is itself a black node.
    if (x->m_color == GEN_RB_RED) {
        EXPECT_EQ(x->m_left->m_color, GEN_RB_BLACK);
        EXPECT_EQ(x->m_right->m_color, GEN_RB_BLACK);
    }
    // The parent link is checked for real children alone: one sentinel stands in for all missing
    // children and cannot point back to each of their parents.
    if (x->m_left != t.nil()) {
        EXPECT_EQ(x->m_left->m_parent, x);
    }
    if (x->m_right != t.nil()) {
        EXPECT_EQ(x->m_right->m_parent, x);
    }
    const int l = check_subtree(t, x->m_left, lo, &x->get_key(), count);
    const int r = check_subtree(t, x->m_right, &x->get_key(), hi, count);
    // Every path down must cross the same number of black nodes. This is an EXPECT because the
    // fatal ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(l, r);
    return l + (x->m_color == GEN_RB_BLACK ? 1 : 0);
}

// Checks the sentinel first, since check_subtree relies on it being black and on recognising it by
// address. An empty tree passes as well: its root is the sentinel, the count is 0 and the height
// 1.
int check_tree(const TREE& t) {
    const NODE* nil = t.nil();
    EXPECT_EQ(nil->m_color, GEN_RB_BLACK);
    EXPECT_EQ(nil->m_left, nil);
    EXPECT_EQ(nil->m_right, nil);
    EXPECT_EQ(nil->m_pair, nullptr);
    EXPECT_EQ(t.get_root()->m_color, GEN_RB_BLACK);
    if (t.get_root() != nil) {
        EXPECT_EQ(t.get_root()->m_parent, nil);
    }
    uint32_t count = 0;
    const int bh = check_subtree(t, t.get_root(), nullptr, nullptr, count);
    // The nodes reached by the walk must equal the tree's own count, so a subtree lost in a
    // rotation is noticed even if what remains is well formed.
    EXPECT_EQ(count, t.size());
    return bh;
}

TEST(GenStringHash, Construction) {
    HASH h;
    EXPECT_EQ(h.get_bucket_count(), 1021);
    EXPECT_EQ(h.size(), 0u);
    EXPECT_TRUE(h.get_auto_grow());
    EXPECT_EQ(h.get_first(), nullptr);
    EXPECT_EQ(h.get_last(), nullptr);
    // Buckets start without a tree, and find on such a bucket has to answer null and not create
    // one.
    for (int i = 0; i < h.get_bucket_count(); ++i) ASSERT_EQ(h.get_tree(i), nullptr);
    EXPECT_EQ(h.find("x"), nullptr);
    HASH small(7, false);
    EXPECT_EQ(small.get_bucket_count(), 7);
    EXPECT_FALSE(small.get_auto_grow());
    // The bucket count is checked in the constructor, and the text of the exception is the
    // condition that failed.
    try {
        HASH bad(0, true);
        FAIL() << "a hash without buckets was built";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "n_buckets > 0");
    }
}

TEST(GenStringHash, KeysLandInTheBucketOfTheStringHash) {
    struct Case {
        const char* key;
        int bucket;  // of 61
    };
    // Keys are reduced modulo 61: "A" is 65, which leaves 4. The "\xE9" entry fits a byte taken as
    // signed: -23 wraps to 4294967273, which leaves 34, while 233 would leave 50. Changing the
    // signedness would move such keys to other buckets.
    const Case cases[] = {{"", 0}, {"A", 4}, {"AB", 25}, {"\xE9", 34}, {"NONE", 2805091 % 61}};
    for (const Case& c : cases) {
        HASH h(61, false);
        h[c.key] = 1;
        // Looks at all 61 buckets, so a tree in any place but the expected one fails as well.
        for (int i = 0; i < 61; ++i) EXPECT_EQ(h.get_tree(i) != nullptr, i == c.bucket) << c.key << " " << i;
    }
}

TEST(GenStringHash, ResizeOnlyGrows) {
    struct Case {
        int32_t request;
        int32_t buckets;
    };
    // Requests up to the present 1021 buckets, including zero and negative ones, change nothing. A
    // larger one is taken exactly as given, 1022 for example, and is not rounded the way automatic
    // growth picks its size.
    const Case cases[] = {{0, 1021}, {-5, 1021}, {1000, 1021}, {1021, 1021}, {1022, 1022}, {3268, 3268}};
    for (const Case& c : cases) {
        HASH h;
        h["a"] = 1;
        h["b"] = 2;
        h.resize(c.request);
        EXPECT_EQ(h.get_bucket_count(), c.buckets) << c.request;
        EXPECT_EQ(h.find("a")->get_value(), 1);
        EXPECT_EQ(h.find("b")->get_value(), 2);
        EXPECT_EQ(list_keys(h), (std::vector<std::string>{"a", "b"}));
    }
}

TEST(GenStringHash, GrowsAtThe1021stEntryKeepingInsertionOrder) {
    HASH h;
    std::vector<std::string> keys;
    // 1020 entries in 1021 buckets are one short of the limit, so the table must still have its
    // first size afterwards.
    for (int i = 0; i < 1020; ++i) {
        keys.push_back("k" + std::to_string(i * 37));
        h[keys.back().c_str()] = i;
    }
    EXPECT_EQ(h.get_bucket_count(), 1021);
    EXPECT_EQ(list_keys(h), keys);
    keys.push_back("last");
    h["last"] = 1020;
    // The insert that makes the entry count reach the bucket count triggers growth. The new size
    // is gen_hash_next_size of twice the old one, 2 * 1021 = 2042.
    EXPECT_EQ(h.get_bucket_count(), static_cast<int32_t>(gen_hash_next_size(2042)));
    EXPECT_EQ(h.size(), 1021u);
    EXPECT_EQ(list_keys(h), keys);
    EXPECT_EQ(h.get_first()->get_key(), keys.front());
    EXPECT_EQ(h.get_last()->get_key(), "last");
    for (int i = 0; i < 1021; ++i) ASSERT_EQ(h.find(keys[i].c_str())->get_value(), i);
    // Every node sits in the tree of its recomputed bucket.
    for (NODE* n = h.get_first(); n; n = n->get_next()) {
        // The bucket is computed afresh with the new count. A node that was left in its old tree,
        // or moved without its m_tree being updated, fails here.
        const uint32_t b = vtl_cstring_hash(n->get_key().c_str()) % static_cast<uint32_t>(h.get_bucket_count());
        ASSERT_EQ(n->m_tree, h.get_tree(static_cast<int32_t>(b)));
    }
    // Growth continues as entries are added.
    for (int i = 0; i < 5000; ++i) h[("more" + std::to_string(i)).c_str()] = i;
    // 6021 entries are stored now, so the table must have grown more than once to stay ahead of
    // them.
    EXPECT_GT(h.get_bucket_count(), static_cast<int32_t>(h.size()));
}

TEST(GenStringHash, WithoutAutoGrowTheTableKeepsItsSize) {
    // 300 keys in 3 buckets make trees of many nodes, so the lookups and check_tree exercise the
    // trees and not just the hashing.
    HASH h(3, false);
    for (int i = 0; i < 300; ++i) h[std::to_string(i).c_str()] = i;
    EXPECT_EQ(h.get_bucket_count(), 3);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(h.find(std::to_string(i).c_str())->get_value(), i);
    for (int i = 0; i < 3; ++i) check_tree(*h.get_tree(i));
    // Switching off automatic growth does not block an explicit resize.
    h.resize(50);
    EXPECT_EQ(h.get_bucket_count(), 50);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(h.find(std::to_string(i).c_str())->get_value(), i);
}

// A bucket keeps its tree (the same sentinel) through growth, emptied or not;
// a new bucket gets a tree only when a key falls into it.
TEST(GenStringHash, GrowthKeepsTheTreesOfTheOldBuckets) {
    HASH h(7, false);
    for (int i = 0; i < 40; ++i) h[("key" + std::to_string(i)).c_str()] = i;
    std::vector<const NODE*> sentinels;
    for (int i = 0; i < 7; ++i) {
        // The 40 keys must reach all 7 buckets. An ASSERT is needed because the next line goes
        // through the pointer.
        ASSERT_NE(h.get_tree(i), nullptr) << i;
        sentinels.push_back(h.get_tree(i)->nil());
    }
    h.resize(1021);
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(h.get_tree(i), nullptr) << i;
        // The address of the sentinel identifies the tree: a tree that had been thrown away and
        // rebuilt during the resize would normally show another one.
        EXPECT_EQ(h.get_tree(i)->nil(), sentinels[i]) << i;
        check_tree(*h.get_tree(i));
    }
    // Marks the buckets that hold a key after the resize. The comparison below starts at 7 because
    // the first seven keep their trees even when all their keys have moved away.
    std::vector<bool> used(1021, false);
    for (NODE* n = h.get_first(); n; n = n->get_next()) {
        const uint32_t b = vtl_cstring_hash(n->get_key().c_str()) % 1021u;
        used[b] = true;
        ASSERT_EQ(n->m_tree, h.get_tree(static_cast<int32_t>(b)));
    }
    for (int i = 7; i < 1021; ++i) EXPECT_EQ(h.get_tree(i) != nullptr, used[i]) << i;
    for (int i = 0; i < 40; ++i) EXPECT_EQ(h.find(("key" + std::to_string(i)).c_str())->get_value(), i);
}

TEST(GenStringHash, SetOperatorIndexAndFind) {
    HASH h;
    // Indexing with an unknown key adds it with the value 0, so even a read through [] raises the
    // size. find, used at the end of this test, adds nothing.
    EXPECT_EQ(h["fresh"], 0);
    EXPECT_EQ(h.size(), 1u);
    NODE* n = h.set("k", 5);
    EXPECT_EQ(n->get_value(), 5);
    // Setting a known key writes the new value into the existing node. The size stays the same and
    // node pointers that were handed out earlier stay valid.
    EXPECT_EQ(h.set("k", 6), n);
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.find("k")->get_value(), 6);
    h["k"] = 7;
    EXPECT_EQ(n->get_value(), 7);
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.find("K"), nullptr);
    EXPECT_EQ(h.find("absent"), nullptr);
}

TEST(GenStringHash, KeysAreCaseSensitiveAndOrderedBytewise) {
    HASH h(1, false);  // one tree holds everything
    for (const char* k : {"abc", "ABC", "AB", "ABC\x80", "ABD", "", "A"}) h[k] = 1;
    EXPECT_EQ(h.size(), 7u);
    const TREE& t = *h.get_tree(0);
    std::vector<std::string> in_order;
    // Inside a tree the walk ends at the sentinel, unlike the hash's own list, which ends at null.
    // A loop that tests for null here would not stop where it should.
    for (NODE* n = t.first(); n != t.nil(); n = t.next(n)) in_order.push_back(n->get_key());
    EXPECT_EQ(in_order, (std::vector<std::string>{"", "A", "AB", "ABC", "ABC\x80", "ABD", "abc"}));
    check_tree(t);
}

// The key order of the trees against std::string's (bytes as unsigned values,
// then length), over pairs of keys that share prefixes of every length up to
// and past several 8-byte words and then differ in a low or high byte.
TEST(GenStringHash, KeyCompareMatchesBytewiseOrderAtEveryLength) {
    // A compare function may return any positive or negative number, so both results are reduced
    // to -1, 0 or 1 before they are compared.
    auto sign = [](int c) { return (c > 0) - (c < 0); };
    // The values lie on both sides of 0x7f and 0x80, where signed and unsigned order part: as
    // signed bytes 0x80 would sort below 0x01.
    const char bytes[] = {'\x01', 'A', 'Z', '\x7f', '\x80', '\xe9', '\xff'};
    std::mt19937 rng(7);
    for (std::size_t prefix = 0; prefix <= 40; ++prefix) {
        std::string common;
        for (std::size_t i = 0; i < prefix; ++i) common.push_back(bytes[rng() % sizeof bytes]);
        for (char x : bytes) {
            for (char y : bytes) {
                for (std::size_t tail = 0; tail <= 9; ++tail) {
                    std::string a = common + x, b = common + y;
                    // When x and y differ, the tails must not matter, whatever their bytes or
                    // lengths. When x equals y, the tails decide the order. Tails of 0 to 9 bytes
                    // move the end of the key across a word boundary.
                    a.append(tail, bytes[rng() % sizeof bytes]);
                    b.append(rng() % 10, bytes[rng() % sizeof bytes]);
                    // Besides the two keys against each other, this covers a key against its own
                    // proper prefix in both directions, where just the length decides, and a key
                    // against itself, which must give 0.
                    for (const auto& kb : {std::make_pair(a, b), std::make_pair(a, common), std::make_pair(common, b),
                                           std::make_pair(a, a)}) {
                        const std::string& k = kb.first;
                        const std::string& l = kb.second;
                        ASSERT_EQ(sign(gen_string_key_compare(k.data(), k.size(), l.data(), l.size())),
                                  sign(k.compare(l)))
                            << "prefix " << prefix << " lengths " << k.size() << " " << l.size();
                    }
                }
            }
        }
    }
    // Long keys with shared prefixes land in one tree and are found again.
    HASH h(1, false);
    std::vector<std::string> keys;
    // 41 lengths times 7 last bytes make 287 different keys, since none of the last bytes is P.
    for (std::size_t n = 0; n <= 40; ++n)
        for (char x : bytes) keys.push_back(std::string(n, 'P') + x);
    int i = 0;
    for (const std::string& k : keys) h[k.c_str()] = i++;
    check_tree(*h.get_tree(0));
    i = 0;
    // The final lookup passes a length, so find must stop there and not at the terminating zero.
    // For the one-byte keys that length is 0, and the empty key is not stored either.
    for (const std::string& k : keys) {
        ASSERT_NE(h.find(k.c_str()), nullptr) << k;
        EXPECT_EQ(h.find(k.c_str())->get_value(), i++);
        // Its prefix without the last byte is all P, never a key.
        EXPECT_EQ(h.find(k.c_str(), k.size() - 1), nullptr) << k;
    }
}

TEST(GenStringHash, ClearKeepsBucketsAndTrees) {
    HASH h;
    for (int i = 0; i < 2000; ++i) h[std::to_string(i).c_str()] = i;
    const int32_t buckets = h.get_bucket_count();
    std::vector<int> trees;
    // Remembers which buckets have a tree before the clear. They must keep it, emptied, with the
    // root back at the sentinel.
    for (int i = 0; i < buckets; ++i)
        if (h.get_tree(i)) trees.push_back(i);
    h.clear();
    EXPECT_EQ(h.size(), 0u);
    EXPECT_EQ(h.get_bucket_count(), buckets);
    EXPECT_EQ(h.get_first(), nullptr);
    EXPECT_EQ(h.get_last(), nullptr);
    for (int i : trees) {
        ASSERT_NE(h.get_tree(i), nullptr);
        EXPECT_EQ(h.get_tree(i)->size(), 0u);
        EXPECT_EQ(h.get_tree(i)->get_root(), h.get_tree(i)->nil());
    }
    EXPECT_EQ(h.find("5"), nullptr);
    // The cleared table must take new entries. The list then holds this key alone, which shows
    // that no link to an old node survived.
    h["5"] = 55;
    EXPECT_EQ(h.find("5")->get_value(), 55);
    EXPECT_EQ(list_keys(h), (std::vector<std::string>{"5"}));
}

TEST(GenStringRbTree, InvariantsHoldOverALargeRandomInsertRun) {
    std::mt19937 rng(12345);
    // The same entries go into one single tree, into a growing table and into a std::map, which
    // serves as the reference for sizes and values.
    HASH one(1, false);
    HASH grown;
    std::map<std::string, int> model;
    for (int i = 0; i < 20000; ++i) {
        std::string k;
        const int len = static_cast<int>(rng() % 12);
        // Bytes run from 1 to 255. Zero is left out because the keys are passed as C strings and
        // would end there. Short lengths, 0 included, make repeated keys likely, so overwriting is
        // exercised too.
        for (int j = 0; j < len; ++j) k.push_back(static_cast<char>(1 + rng() % 255));
        const int v = static_cast<int>(rng());
        one.set(k.c_str(), v);
        grown.set(k.c_str(), v);
        model[k] = v;
        // A full check visits all nodes, so it is made at every 4000th step and once more after
        // the loop.
        if (i % 4000 == 0) check_tree(*one.get_tree(0));
    }
    const int bh = check_tree(*one.get_tree(0));
    // A red-black tree of n nodes has black height at most log2(n + 1) + 1.
    EXPECT_LE(bh, 16);
    EXPECT_EQ(one.size(), model.size());
    EXPECT_EQ(grown.size(), model.size());
    for (int i = 0; i < grown.get_bucket_count(); ++i)
        if (grown.get_tree(i)) {
            check_tree(*grown.get_tree(i));
        }
    for (const auto& kv : model) {
        ASSERT_EQ(one.find(kv.first.c_str())->get_value(), kv.second);
        ASSERT_EQ(grown.find(kv.first.c_str())->get_value(), kv.second);
    }
    // Ascending and descending insertions, the worst cases of an unbalanced tree.
    HASH seq(1, false);
    for (int i = 0; i < 4096; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08d", i);
        seq[buf] = i;
        // The second run counts down from z00100000 to z00095905. Its prefix sorts after all
        // digits, so one half of the tree grows by ascending keys and the other by descending
        // ones.
        std::snprintf(buf, sizeof buf, "z%08d", 100000 - i);
        seq[buf] = i;
    }
    // 8192 nodes allow a black height of log2(8193) + 1, just over 14. A tree that had degenerated
    // into a chain could not meet the red-black checks.
    EXPECT_LE(check_tree(*seq.get_tree(0)), 15);
}

TEST(GenStringRbTree, RotationsWithoutAChildAreInternalErrors) {
    struct Case {
        bool left;
        const char* text;
    };
    const Case cases[] = {{true, "x->m_right != this->nil()"}, {false, "y->m_left != this->nil()"}};
    for (const Case& c : cases) {
        TREE t;
        NODE* n = NODE::create("only", 4, 1);
        // The node is created outside a hash, so the test itself ties it to this tree: all links
        // go to this tree's sentinel and m_tree to the tree.
        n->m_parent = n->m_left = n->m_right = t.nil();
        n->m_tree = &t;
        t.insert(n);
        try {
            // The only node has the sentinel on both sides, so neither rotation has a child to
            // lift into its place.
            if (c.left)
                t.rotate_left(t.get_root());
            else
                t.rotate_right(t.get_root());
            FAIL() << "rotation without a child did not report";
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), c.text);
            EXPECT_EQ(e.module_tag(), VX_MODULE_TAG);
            EXPECT_EQ(e.file(), "gen_string_rbtree_sys");
        }
        // The condition is tested before any link is changed, so the tree must be exactly as it
        // was after the exception.
        EXPECT_EQ(t.get_root(), n);
        EXPECT_EQ(t.size(), 1u);
    }
}

// find and first answer with the sentinel when there is nothing to return, whereas find of the
// hash answers with null.
TEST(GenStringRbTree, EmptyTree) {
    TREE t;
    EXPECT_EQ(t.get_root(), t.nil());
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.find("a"), t.nil());
    EXPECT_EQ(t.first(), t.nil());
    check_tree(t);
}

// A value whose copy can be made to fail.
struct Fragile {
    // Number of copies that still succeed before one throws. With 0 the next copy throws, with 2
    // the third one does, and from -1 the counter just moves further away from zero.
    static int s_copies_left;
    int v = 0;
    Fragile() = default;
    Fragile(int x) : v(x) {}
    Fragile(const Fragile& o) : v(o.v) {
        // The counter is lowered before the throw, so after a failure it stands at -1 and later
        // copies succeed again.
        if (s_copies_left-- == 0) throw std::runtime_error("copy failed");
    }
    Fragile& operator=(const Fragile& o) = default;
};
int Fragile::s_copies_left = -1;

TEST(GenStringHash, ReleasesEverythingAndSurvivesAFailedInsert) {
    // The baseline is taken before the table exists, and the inner block ends its life before the
    // count is compared at the bottom.
    const long live = mem_live_allocation_count();
    {
        GEN_STRING_HASH<Fragile> h;
        h.set("a", Fragile(1));
        Fragile::s_copies_left = 0;
        EXPECT_THROW(h.set("b", Fragile(2)), std::runtime_error);
        Fragile::s_copies_left = -1;
        // The failed insert must leave no trace in the count, the tree or the insertion list,
        // whose last node is still the one for "a".
        EXPECT_EQ(h.size(), 1u);
        EXPECT_EQ(h.find("b"), nullptr);
        EXPECT_EQ(h.get_last(), h.get_first());
        // These keys are too long to be kept inside a std::string, so key storage is covered by
        // the leak check as well as the nodes. 3000 entries also take the table through growth.
        for (int i = 0; i < 3000; ++i) h.set(("a key longer than the small string buffer " + std::to_string(i)).c_str(), i);
        h.clear();
        // Filling the table again after clear leaves entries for the destructor, so both ways of
        // releasing nodes are covered.
        for (int i = 0; i < 100; ++i) h.set(std::to_string(i).c_str(), i);
    }
    EXPECT_EQ(mem_live_allocation_count(), live);
}

}  // namespace
