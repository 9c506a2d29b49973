// The symbol library: interned symbols, symbol tables and path trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dbcm_test_support.h"
#include "containerkit.h"
#include "symboltable.h"

namespace {

// Checks symbols first, then the tables and path trees that use them as keys, and last a tokenizer
// and the hash load factor on their own. The tree archive tests run a loop through one file:
// write_tree stores a tree, the test renames a child in the unpacked payload and packs it over the
// same file, and read_tree gives back a tree or an error text. That path is shared by these steps,
// so their order matters.
TEST(Symbols, EqualTextsGiveEqualSymbols) {
    VSYM a("lab"), b(std::string("lab")), c("le");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_STREQ(a.cname(), "lab");
    EXPECT_TRUE(VSYM::NULL_VALUE.is_null());
    EXPECT_TRUE(VSYM("").is_null());
    EXPECT_TRUE(BCM_SYMBOL().is_null());
    EXPECT_STREQ(BCM_SYMBOL().cname(), "");
    EXPECT_EQ(BCM_SYMBOL(a), a);
    // Ordering follows the texts, whatever the order of interning.
    VSYM z("zz_late"), y("aa_late");
    EXPECT_TRUE(y < z);
    EXPECT_FALSE(z < y);
    EXPECT_FALSE(a < a);
    // Sorted by text the set reads aa_late, lab, zz_late, so begin() is y although z was interned
    // before it.
    std::set<VSYM> s{z, y, a};
    EXPECT_EQ(s.begin()->cname(), std::string("aa_late"));
    // find never interns.
    EXPECT_EQ(VSYM::find("lab", 3), a);
    EXPECT_TRUE(VSYM::find("never_interned_text", 19).is_null());
    // The repeat is the real check: had the first lookup interned the text, this one would find it
    // and return a symbol that is not null.
    EXPECT_TRUE(VSYM::find("never_interned_text", 19).is_null());
}

TEST(Symbols, ManySymbolsStayDistinctAndFindable) {
    std::vector<VSYM> syms;
    for (int i = 0; i < 50000; ++i) syms.emplace_back("sym_" + std::to_string(i));
    // Lookups start after the last insert, so they run against the full table. The stride of 997
    // samples 51 of the 50000 symbols, the last being sym_49850.
    for (int i = 0; i < 50000; i += 997) {
        const std::string t = "sym_" + std::to_string(i);
        EXPECT_EQ(VSYM::find(t.c_str(), t.size()), syms[i]);
        EXPECT_EQ(std::string(syms[i].cname()), t);
    }
    EXPECT_NE(syms[1], syms[2]);
}

TEST(SymbolTable, RowsColumnsAndCells) {
    VSYM_TABLE t(2, 2);
    EXPECT_TRUE(t.add_row(VSYM("A")));
    EXPECT_FALSE(t.add_row(VSYM("A")));
    t.add_row(VSYM("B"));
    // No call here adds a column by name: set creates b0 and b1 on first use, which is why
    // num_cols is 2 below.
    EXPECT_FALSE(t.col_exists(VSYM("b0")));
    t.set(VSYM("A"), VSYM("b0"), VSYM("1"));
    t.set(VSYM("B"), VSYM("b1"), VSYM("0"));
    EXPECT_EQ(t.num_rows(), 2u);
    EXPECT_EQ(t.num_cols(), 2u);
    EXPECT_EQ(t.at(VSYM("A"), VSYM("b0")), VSYM("1"));
    // Column b1 exists through row B alone, so this cell was not set and reads as null.
    EXPECT_TRUE(t.at(VSYM("A"), VSYM("b1")).is_null());
    EXPECT_EQ(t.at(1, 1), VSYM("0"));
    EXPECT_TRUE(t.at(5, 0).is_null());
    EXPECT_EQ(t.row(1), VSYM("B"));
    std::unique_ptr<VTL::ABSTRACT_ITERATOR<VSYM>> cols(t.get_col_iterator());
    std::vector<std::string> names;
    for (cols->first(); !cols->is_done(); cols->next()) names.push_back(cols->current_item().cname());
    EXPECT_EQ(names, (std::vector<std::string>{"b0", "b1"}));
    VSYM_TABLE copy(t);
    copy.set(VSYM("A"), VSYM("b0"), VSYM("0"));
    EXPECT_EQ(t.at(VSYM("A"), VSYM("b0")), VSYM("1")) << "a copy is deep";
}

TEST(PathTree, NodesByNameWithStableAddresses) {
    BCM_HPATH root;
    BCM_HPATH* a = root.add_element(VSYM("a"));
    BCM_HPATH* b = a->add_element(VSYM("b"));
    EXPECT_EQ(a->use_element(VSYM("b")), b);
    EXPECT_EQ(root.get_element(VSYM("a")), a);
    EXPECT_EQ(root.get_element("a", 1), a);
    // Lookup goes one level down: b is a child of a, so the root does not find it.
    EXPECT_EQ(root.get_element(VSYM("b")), nullptr);
    EXPECT_TRUE(a->element_exists(VSYM("b")));
    // A thousand siblings make the child container grow, which would move b if nodes were stored
    // by value in a reallocating array.
    for (int i = 0; i < 1000; ++i) a->add_element(VSYM("n" + std::to_string(i)));
    EXPECT_EQ(a->get_element(VSYM("b")), b) << "node addresses stay";
    EXPECT_EQ(b->get_parent(), a);
    EXPECT_EQ(b->get_path("/", false), "a/b");
    EXPECT_EQ(b->get_path(".", true), "a.b") << "an unnamed root adds nothing";
    EXPECT_EQ(root.get_path("/", false), "");
    EXPECT_STREQ(b->get_cname(), "b");
    // Children come in the order of their names.
    std::vector<std::string> names;
    for (auto it = root.add_element(VSYM("c"))->children_begin(); it != root.get_element(VSYM("c"))->children_end(); ++it)
        names.push_back(it->first.cname());
    EXPECT_TRUE(names.empty());
    root.add_element(VSYM("0first"));
    auto it = root.children_begin();
    EXPECT_STREQ(it->first.cname(), "0first");
}

TEST(PathTree, ADeepTreeIsFreedWithoutRecursion) {
    std::unique_ptr<BCM_HPATH> root(new BCM_HPATH());
    BCM_HPATH* n = root.get();
    // n moves down to the node just made, giving a chain 200000 levels deep rather than 200000
    // siblings. A destructor that called itself per level would nest as deep.
    for (int i = 0; i < 200000; ++i) n = n->add_element(VSYM("d"));
    root.reset();  // must not exhaust the stack
    SUCCEED();
}

std::vector<std::string> child_names(const VSYM_HPATH& node) {
    std::vector<std::string> names;
    for (auto it = node.children_begin(); it != node.children_end(); ++it) names.push_back(it->first.cname());
    return names;
}

// Children come in name order however they were added, and stay findable.
struct CHILD_ORDER_CASE {
    const char* label;
    // Names in the order of adding. The test relies on no name being repeated, and on co_m being
    // absent, since it adds that one itself.
    std::vector<std::string> added;
    std::vector<std::string> walked;
};
void PrintTo(const CHILD_ORDER_CASE& c, std::ostream* os) { *os << c.label; }
class ChildOrder : public ::testing::TestWithParam<CHILD_ORDER_CASE> {};

TEST_P(ChildOrder, WalksInNameOrder) {
    BCM_HPATH root;
    std::vector<BCM_HPATH*> made;
    for (const std::string& n : GetParam().added) made.push_back(root.add_element(VSYM(n)));
    EXPECT_EQ(child_names(root), GetParam().walked);
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(root.get_element(VSYM(GetParam().added[i])), made[i]) << "a node keeps its address";
        EXPECT_EQ(made[i]->get_parent(), &root);
    }
    // A child added after a walk joins the order.
    root.add_element(VSYM("co_m"));
    std::vector<std::string> more = GetParam().walked;
    // upper_bound finds the place that keeps the expected list sorted: for co_x, co_y, co_z it is
    // the front, for co_a, co_b, co_c the end.
    more.insert(std::upper_bound(more.begin(), more.end(), "co_m"), "co_m");
    EXPECT_EQ(child_names(root), more);
    EXPECT_EQ(root.num_children(), more.size());
}

// Names compare as text, so co_10 and co_11 come before co_2: the character 1 is less than 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildOrder,
    ::testing::Values(CHILD_ORDER_CASE{"none", {}, {}},
                      CHILD_ORDER_CASE{"in order", {"co_a", "co_b", "co_c"}, {"co_a", "co_b", "co_c"}},
                      CHILD_ORDER_CASE{"reversed", {"co_z", "co_y", "co_x"}, {"co_x", "co_y", "co_z"}},
                      CHILD_ORDER_CASE{"numbers as text", {"co_2", "co_10", "co_1", "co_11"},
                                       {"co_1", "co_10", "co_11", "co_2"}},
                      CHILD_ORDER_CASE{"one", {"co_q"}, {"co_q"}}),
    [](const auto& info) { return vxtest::label_name(info.index, info.param.label); });

// A tree through an archive: the children come back in name order whatever
// their order in the file, and a name given twice is refused.
std::string tree_path() { return dbcmtest::out_path("tree.pdb"); }

// Returns void because ASSERT_TRUE leaves the function with a bare return; a failure here is
// recorded but does not stop the calling test.
void write_tree(VSYM_HPATH* root) {
    PDB_ARCHIVE archive(tree_path().c_str());
    PDB_SEGMENT_WRITER writer(archive, PDB_ANY_SEG_BASE::s_segment_info, "", "pdb");
    ASSERT_TRUE(pdb_write_virtual_root(writer, root, 0, CLW_COMPRESSION_NONE));
}

// The tree read back, or null with the error text.
std::unique_ptr<VSYM_HPATH> read_tree(std::string& error) {
    PDB_ARCHIVE archive(tree_path().c_str());
    PDB_SEGMENT_READER reader(archive, PDB_ANY_SEG_BASE::s_segment_info, "", "pdb");
    // Starts null so that a read which fails before making a node yields an empty pointer;
    // whatever the reader did set is owned by the result.
    VSYM_HPATH* root = nullptr;
    try {
        if (!pdb_read_virtual_root(reader, root)) error = "read failed";
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        error = e.text();
    }
    return std::unique_ptr<VSYM_HPATH>(root);
}

struct TREE_FILE_CASE {
    const char* label;
    const char* from;  // a child's name in the file replaced by another of the same length
    const char* to;
    std::vector<std::string> walked;  // empty: the read fails
};
void PrintTo(const TREE_FILE_CASE& c, std::ostream* os) { *os << c.label; }
class TreeFile : public ::testing::TestWithParam<TREE_FILE_CASE> {};

TEST_P(TreeFile, ChildrenComeBackInNameOrder) {
    BCM_HPATH root;
    for (const char* n : {"tf_c", "tf_a", "tf_b"}) root.add_element(VSYM(n))->add_element(VSYM("tf_leaf"));
    write_tree(&root);
    const std::string written = vxtest::read_file(tree_path());
    write_tree(&root);
    EXPECT_EQ(vxtest::read_file(tree_path()), written) << "the same tree gives the same bytes";

    std::vector<unsigned char> payload = pdb_segment_payload(
        std::vector<unsigned char>(written.begin(), written.end()), PDB_ANY_SEG_BASE::s_segment_info, "");
    std::string text(payload.begin(), payload.end());
    const std::size_t length = std::strlen(GetParam().from);
    // Equal lengths let the name be replaced in place without changing the payload's size.
    ASSERT_EQ(std::strlen(GetParam().to), length);
    // The search resumes behind the replaced text. In the case where from and to are both tf_a,
    // resuming at the same position would match forever.
    for (std::size_t at = text.find(GetParam().from); at != std::string::npos; at = text.find(GetParam().from, at + length))
        text.replace(at, length, GetParam().to);
    const std::vector<unsigned char> image = pdb_archive_image(
        PDB_ANY_SEG_BASE::s_segment_info, "", "pdb", std::vector<unsigned char>(text.begin(), text.end()), false);
    vxtest::write_file(tree_path(), std::string(image.begin(), image.end()));

    std::string error;
    std::unique_ptr<VSYM_HPATH> back = read_tree(error);
    if (GetParam().walked.empty()) {
        EXPECT_EQ(back, nullptr);
        EXPECT_EQ(error, "Damaged archive: a path node has two children of one name");
        return;
    }
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(child_names(*back), GetParam().walked);
    for (const std::string& n : GetParam().walked) {
        const VSYM_HPATH* child = back->get_element(VSYM(n));
        ASSERT_NE(child, nullptr) << n;
        EXPECT_EQ(child->get_parent(), back.get());
        EXPECT_EQ(child->get_path("/", false), n);
        EXPECT_EQ(child_names(*child), std::vector<std::string>{"tf_leaf"});
    }
}

// Changing tf_a to tf_d must move that child behind tf_b and tf_c; changing it to tf_b leaves two
// children named tf_b. The leaves are untouched, since tf_leaf does not contain tf_a.
INSTANTIATE_TEST_SUITE_P(Cases, TreeFile,
                         ::testing::Values(TREE_FILE_CASE{"as written", "tf_a", "tf_a", {"tf_a", "tf_b", "tf_c"}},
                                           TREE_FILE_CASE{"out of name order", "tf_a", "tf_d", {"tf_b", "tf_c", "tf_d"}},
                                           TREE_FILE_CASE{"a name twice", "tf_a", "tf_b", {}}),
    vxtest::CASE_INDEX_NAME());

}  // namespace

namespace {

struct TOKEN_CASE {
    const char* text;
    // A set of single characters, not one delimiter string: with space and tab given, a text
    // holding one of both splits in three.
    const char* separators;
    std::vector<std::string> tokens;
};
void PrintTo(const TOKEN_CASE& c, std::ostream* os) { *os << "\"" << c.text << "\""; }
class Tokenizer : public ::testing::TestWithParam<TOKEN_CASE> {};

TEST_P(Tokenizer, DropsEmptyTokens) {
    VTL_TOKENIZER t(GetParam().text, GetParam().separators);
    std::vector<std::string> got;
    // A text without tokens goes straight to the end, so the old content shows whether the end
    // really clears the string.
    std::string token = "stale";
    while (t.get_token(token)) got.push_back(token);
    EXPECT_EQ(got, GetParam().tokens);
    EXPECT_EQ(token, "") << "the end empties the token";
    EXPECT_FALSE(t.get_token(token));
}
INSTANTIATE_TEST_SUITE_P(Cases, Tokenizer,
                         ::testing::Values(TOKEN_CASE{"a/b", "/", {"a", "b"}}, TOKEN_CASE{"", "/", {}},
                                           TOKEN_CASE{"///", "/", {}}, TOKEN_CASE{"/a//b/", "/", {"a", "b"}},
                                           TOKEN_CASE{"a b\tc", " \t", {"a", "b", "c"}},
                                           TOKEN_CASE{"a/b", "", {"a/b"}}),
                         vxtest::CASE_INDEX_NAME());

TEST(LoadFactor, ThresholdsAndBucketCountsMeet) {
    const VTL_INT_FACTOR& f = vtl_hash_load_factor_to_resize;
    for (uint32_t n : {1u, 48u, 1000u, 123457u}) {
        // Goes from entries to buckets and back: the count needed for n entries is raised to a
        // prime, and the threshold of that many buckets must still reach n.
        const uint32_t buckets = vtl_hash_lite_get_next_prime(f.apply_to_reversely(n, true));
        EXPECT_GE(f.apply_to(buckets, false), n) << "the bucket count for n entries holds them below its threshold";
    }
    // The product is formed in 64 bits because 32 could overflow, and adding the denominator less
    // one before dividing rounds up: with a factor of 2/3, 10 would give (20 + 2) / 3 = 7.
    EXPECT_EQ(f.apply_to(0xFFFFFFFFu, true), static_cast<uint32_t>((0xFFFFFFFFull * f.m_numerator + f.m_denominator - 1) /
                                                                   f.m_denominator));
    EXPECT_EQ(f.apply_to_reversely(0xFFFFFFFFu, true), 0xFFFFFFFFu) << "capped to 32 bits";
}

}  // namespace
