// The symbol library: interned symbols, symbol tables and path trees.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "dbcm_test_support.h"
#include "containerkit.h"
#include "symboltable.h"

namespace {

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
    std::set<VSYM> s{z, y, a};
    EXPECT_EQ(s.begin()->cname(), std::string("aa_late"));
    // find never interns.
    EXPECT_EQ(VSYM::find("lab", 3), a);
    EXPECT_TRUE(VSYM::find("never_interned_text", 19).is_null());
    EXPECT_TRUE(VSYM::find("never_interned_text", 19).is_null());
}

TEST(Symbols, ManySymbolsStayDistinctAndFindable) {
    std::vector<VSYM> syms;
    for (int i = 0; i < 50000; ++i) syms.emplace_back("sym_" + std::to_string(i));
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
    EXPECT_FALSE(t.col_exists(VSYM("b0")));
    t.set(VSYM("A"), VSYM("b0"), VSYM("1"));
    t.set(VSYM("B"), VSYM("b1"), VSYM("0"));
    EXPECT_EQ(t.num_rows(), 2u);
    EXPECT_EQ(t.num_cols(), 2u);
    EXPECT_EQ(t.at(VSYM("A"), VSYM("b0")), VSYM("1"));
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
    EXPECT_EQ(root.get_element(VSYM("b")), nullptr);
    EXPECT_TRUE(a->element_exists(VSYM("b")));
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
    for (int i = 0; i < 200000; ++i) n = n->add_element(VSYM("d"));
    root.reset();  // must not exhaust the stack
    SUCCEED();
}

}  // namespace

namespace {

struct TOKEN_CASE {
    const char* text;
    const char* separators;
    std::vector<std::string> tokens;
};
void PrintTo(const TOKEN_CASE& c, std::ostream* os) { *os << "\"" << c.text << "\""; }
class Tokenizer : public ::testing::TestWithParam<TOKEN_CASE> {};

TEST_P(Tokenizer, DropsEmptyTokens) {
    VTL_TOKENIZER t(GetParam().text, GetParam().separators);
    std::vector<std::string> got;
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
        const uint32_t buckets = vtl_hash_lite_get_next_prime(f.apply_to_reversely(n, true));
        EXPECT_GE(f.apply_to(buckets, false), n) << "the bucket count for n entries holds them below its threshold";
    }
    EXPECT_EQ(f.apply_to(0xFFFFFFFFu, true), static_cast<uint32_t>((0xFFFFFFFFull * f.m_numerator + f.m_denominator - 1) /
                                                                   f.m_denominator));
    EXPECT_EQ(f.apply_to_reversely(0xFFFFFFFFu, true), 0xFFFFFFFFu) << "capped to 32 bits";
}

}  // namespace
