// Symbols as the mapping flow uses them: interning, namespaces and typed
// symbols, comparison with texts, path trees and property tables.
#include <gtest/gtest.h>

#include "symboltable.h"
#include "vsym_property_table.h"

namespace {

TEST(Symbols, EqualTextsGiveOneSymbolAndNamespacesKeepThemApart) {
    // Interning makes equality a matter of identity: the text reaches the table once as a literal
    // and once as a std::string, and both must give the same symbol.
    EXPECT_EQ(BCM_SYMBOL("lab"), VSYM(std::string("lab")));
    EXPECT_EQ(BCM_SYMBOL("lab").id(), static_cast<unsigned>(VSYM("lab")));
    EXPECT_NE(BCM_SYMBOL("lab"), BCM_SYMBOL("mlab"));
    EXPECT_TRUE(BCM_SYMBOL("lab") == "lab");
    EXPECT_TRUE(BCM_SYMBOL("lab") != "LAB");
    EXPECT_TRUE(VSYM::NULL_VALUE == nullptr);

    const VSYM reg = VSYM::use_namespace("REGISTER");
    const VSYM a = VSYM::use(reg, "clk");
    EXPECT_EQ(a, VSYM::use(reg, "clk"));
    // The namespace is part of a symbol's identity, so REGISTER::clk and plain clk differ although
    // each of them compares equal to the text "clk".
    EXPECT_NE(a, VSYM("clk"));
    EXPECT_NE(ITERM_SYMBOL("clk"), OTERM_SYMBOL("clk"));
    EXPECT_NE(ITERM_SYMBOL("clk"), a);
    EXPECT_EQ(ITERM_SYMBOL("clk"), ITERM_SYMBOL(std::string("clk")));
    EXPECT_STREQ(a.cname(), "clk");
    EXPECT_TRUE(a == "clk") << "a namespaced symbol compares by its own text";
    EXPECT_EQ(a.get_namespace(), reg);
    EXPECT_EQ(a.get_full_name(), "REGISTER::clk");
    EXPECT_EQ(VSYM("clk").get_full_name(), "clk");
    EXPECT_TRUE(VSYM("clk").get_namespace().is_null());
    EXPECT_EQ(BASIC_ATOM_TYPE_SYMBOL("FF").get_namespace(), BASIC_ATOM_TYPE_SYMBOL::name_space());
    // A strict order over equal texts in different namespaces.
    const VSYM b = OTERM_SYMBOL("clk"), c = VSYM("clk");
    // EXPECT_NE on the two directions demands that exactly one of them holds. It does not fix
    // which namespace sorts first, only that symbols of equal text are not taken as equivalent.
    EXPECT_NE(a < b, b < a);
    EXPECT_NE(a < c, c < a);
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(VSYM("abc") < VSYM("abd"));
    // Equal symbols must hash alike, or a hash container would miss an entry looked up through a
    // symbol made a second time.
    EXPECT_EQ(VSYM_HASH_OPS::hash(a), VSYM_HASH_OPS::hash(VSYM::use(reg, "clk")));
}

TEST(Symbols, PathTreesKeepTheirNodesAndSymbolOrder) {
    BCM_HPATH root;
    BCM_HPATH* top = root.use_element(BCM_SYMBOL("top"));
    BCM_HPATH* z = top->use_element(BCM_SYMBOL("z"));
    BCM_HPATH* a = top->use_element(BCM_SYMBOL("a"));
    BCM_HPATH* leaf = a->use_element(BCM_SYMBOL("leaf"));
    // The pointers z, a and leaf were taken before these 200 siblings go in, so the checks below
    // would notice nodes that move when the container grows.
    for (int i = 0; i < 200; ++i) top->use_element(BCM_SYMBOL("n" + std::to_string(i)));
    EXPECT_EQ(top->use_element(BCM_SYMBOL("z")), z) << "a node keeps its address as the tree grows";
    EXPECT_EQ(top->get_element(BCM_SYMBOL("a")), a);
    EXPECT_EQ(top->get_element(BCM_SYMBOL("missing")), nullptr);
    EXPECT_TRUE(top->element_exists(BCM_SYMBOL("a")));
    std::vector<VSYM> order;
    for (auto it = top->children_begin(); it != top->children_end(); ++it) order.push_back(it->first);
    // The children went in as z, a, n0 to n199. Sorted order therefore has to come from the
    // container, and "a" comes to the front.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.front(), "a");
    // The root has no symbol of its own and adds neither text nor separator: the path starts at
    // "top".
    EXPECT_EQ(leaf->get_path(".", true), "top.a.leaf");
    EXPECT_EQ(leaf->get_path("__", true), "top__a__leaf");
    EXPECT_EQ(leaf->get_path("/", true), "top/a/leaf");
    EXPECT_STREQ(leaf->get_cname(), "leaf");
}

TEST(Symbols, PropertyValuesReadBackByName) {
    std::unique_ptr<VSYM_PROPERTY_TABLE> t(VSYM_PROPERTY_TABLE::create());
    const VSYM width("width"), used("used"), mode("mode"), never("never");
    t->set_int32(width, -12);
    t->set_bool(used, true);
    t->set_symbol(mode, BCM_SYMBOL("dual_port"));
    EXPECT_EQ(t->get_int32(width), -12);
    EXPECT_TRUE(t->get_bool(used));
    EXPECT_EQ(t->get_symbol(mode), "dual_port");
    EXPECT_EQ(t->size(), 3u);
    // Unknown names and other kinds give the empty value and leave outputs alone.
    int32_t v = 5;
    // v starts at 5, a value that no property here holds, so a failed find that wrote a default
    // would show up below.
    EXPECT_FALSE(t->find_int32(never, v));
    EXPECT_FALSE(t->find_int32(mode, v));
    EXPECT_EQ(v, 5);
    // get_int32 answers 0 for an unknown name, just as for a stored 0; only find_int32 or get_kind
    // tells the two apart.
    EXPECT_EQ(t->get_int32(never), 0);
    EXPECT_TRUE(t->get_symbol(width).is_null());
    EXPECT_EQ(t->get_kind(never), VSYM_PROPERTY_TABLE::KIND_NONE);
    t->set_bool(width, false);  // a write replaces the value and its kind
    EXPECT_EQ(t->get_kind(width), VSYM_PROPERTY_TABLE::KIND_BOOL);
    EXPECT_EQ(t->get_int32(width), 0);
    EXPECT_TRUE(t->remove(width));
    EXPECT_FALSE(t->exists(width));
}

TEST(Symbols, BitVectorPropertiesReadBackByKind) {
    std::unique_ptr<VSYM_PROPERTY_TABLE> t(VSYM_PROPERTY_TABLE::create());
    const VSYM bits("bits"), mode("mode");
    VTL_BOOL_VECTOR v(6);
    v.set(0);
    t->set_bitvec(bits, v);
    t->set_symbol(mode, BCM_SYMBOL("x"));
    v.set(5);  // the table holds its own copy
    VTL_BOOL_VECTOR out;
    ASSERT_TRUE(t->find_bitvec(bits, out));
    // to_string puts the highest index first: bit 0 of six is the last character. Had the table
    // shared v, the later set(5) would give "100001".
    EXPECT_EQ("000001", out.to_string());
    VTL_BOOL_VECTOR untouched(3);
    EXPECT_FALSE(t->find_bitvec(mode, untouched)) << "a symbol is no bit vector";
    EXPECT_EQ(3u, untouched.size());
    EXPECT_TRUE(t->has_bitvec(bits));
    EXPECT_FALSE(t->has_symbol(bits));
    EXPECT_TRUE(t->has_symbol(mode));
    EXPECT_FALSE(t->has_bitvec(mode));
    EXPECT_FALSE(t->has_bool(mode));
    EXPECT_FALSE(t->has_int32(bits));
    t->set_int32(bits, 3);  // a write of another kind replaces the vector
    EXPECT_TRUE(t->has_int32(bits));
    EXPECT_FALSE(t->find_bitvec(bits, out));
}

}  // namespace
