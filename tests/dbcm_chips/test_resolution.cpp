// Settings propagation and resolution: the bit merge, the worked examples of
// a parent driving its child through a nested bit, conflicting and
// preferred plain bits, choosing unset attributes, and three-level nesting.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "chips_test_support.h"

namespace {

using chipstest::internal_error_of;
using BITS = DBCM_CHIP::BIT_SETTINGS;

// ---- the bit merge ---------------------------------------------------------

struct MERGE_CASE {
    const char* stored;  // "" for none
    const char* setting;
    bool answer;
    const char* after;  // "" for none
};
std::ostream& operator<<(std::ostream& o, const MERGE_CASE& c) {
    return o << "stored '" << c.stored << "' new '" << c.setting << "'";
}

class BitMerge : public ::testing::TestWithParam<MERGE_CASE> {};

TEST_P(BitMerge, AnswersAndStoresOnlyWhenAsked) {
    const MERGE_CASE& c = GetParam();
    const VSYM_PATH bit{VSYM("blk"), VSYM("b")};
    for (bool set : {false, true}) {
        BITS table;
        if (*c.stored) table.insert(bit, VSYM(c.stored));
        EXPECT_EQ(DBCM_CHIP::resolve_or_set_bit(table, bit, BCM_SYMBOL(c.setting), set), c.answer) << set;
        const char* expected = set ? c.after : c.stored;
        auto it = table.find(bit);
        EXPECT_EQ(it.is_end() ? std::string() : std::string(it.get_value().cname()), expected) << "set " << set;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BitMerge,
    ::testing::Values(MERGE_CASE{"", "<1>", true, "<1>"}, MERGE_CASE{"?", "0", true, "0"},
                      MERGE_CASE{"0", "?", true, "0"}, MERGE_CASE{"<1>", "?", true, "<1>"},
                      MERGE_CASE{"1", "1", true, "1"}, MERGE_CASE{"<0>", "<0>", true, "<0>"},
                      MERGE_CASE{"<0>", "1", true, "1"}, MERGE_CASE{"<1>", "0", true, "0"},
                      MERGE_CASE{"1", "<0>", true, "1"}, MERGE_CASE{"0", "<1>", true, "0"},
                      MERGE_CASE{"<0>", "<1>", true, "?"}, MERGE_CASE{"<1>", "<0>", true, "?"},
                      MERGE_CASE{"0", "1", false, "0"}, MERGE_CASE{"1", "0", false, "1"}),
    vxtest::CASE_INDEX_NAME());

TEST(BitMergeOrder, TheResultDependsOnTheOrder) {
    const VSYM_PATH bit{VSYM("b")};
    auto merge_all = [&](std::vector<const char*> values) {
        BITS table;
        for (const char* v : values) EXPECT_TRUE(DBCM_CHIP::resolve_or_set_bit(table, bit, BCM_SYMBOL(v), true));
        return std::string(table.find(bit).get_value().cname());
    };
    EXPECT_EQ(merge_all({"<0>", "<1>", "<0>"}), "<0>");
    EXPECT_EQ(merge_all({"<0>", "<0>", "<1>"}), "?");
}

TEST(BitMergeOrder, AValueThatIsNoBitValueIsAnInternalError) {
    BITS table;
    EXPECT_EQ(internal_error_of([&] { DBCM_CHIP::resolve_or_set_bit(table, VSYM_PATH{VSYM("b")}, BCM_SYMBOL("2"), true); }),
              "setting == DBCM_ATTRIBUTE::DONT_CARE || setting == DBCM_ATTRIBUTE::ZERO || setting == "
              "DBCM_ATTRIBUTE::ONE || setting == DBCM_ATTRIBUTE::DONT_CARE_ZERO || setting == "
              "DBCM_ATTRIBUTE::DONT_CARE_ONE");
}

// ---- a parent and its children ---------------------------------------------

const BCM_SYMBOL MODE("mode"), CFG("cfg");

class Resolution : public ::testing::Test {
protected:
    void SetUp() override {
        device = chipstest::make_model();
        chip.reset(new DBCM_DENSE_CHIP(device.get()));
        chip->initialize();
    }
    DBCM_INSTANCE& at(const char* path) { return chip->get_instance(device->get_path(path)); }
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
};

TEST_F(Resolution, AParentSettingReachesItsChild) {
    at("t0").set_symbol(CFG, BCM_SYMBOL("A"));
    EXPECT_TRUE(chip->propagate_resolve_and_validate(at("t0")));
    EXPECT_EQ(at("t0/s").get_symbol(MODE), BCM_SYMBOL("FAST")) << "set by propagation";
    EXPECT_FALSE(at("t0/c").symbol_exists(MODE)) << "three settings fit c: it stays unset";
}

TEST_F(Resolution, AChildSettingChoosesTheParentSetting) {
    at("t0/s").set_symbol(MODE, BCM_SYMBOL("SLOW"));
    EXPECT_TRUE(chip->propagate_resolve_and_validate(at("t0")));
    EXPECT_EQ(at("t0").get_symbol(CFG), BCM_SYMBOL("B"));
}

TEST_F(Resolution, ADisagreeingChildEndsPropagationWithoutResolving) {
    at("t0").set_symbol(CFG, BCM_SYMBOL("A"));
    at("t0/s").set_symbol(MODE, BCM_SYMBOL("SLOW"));
    EXPECT_FALSE(chip->propagate_settings_to_nested_attributes(at("t0")));
    EXPECT_FALSE(chip->propagate_resolve_and_validate(at("t0")));
    EXPECT_EQ(at("t0/s").get_symbol(MODE), BCM_SYMBOL("SLOW")) << "a present setting is never overwritten";
    EXPECT_FALSE(chip->resolve_and_validate_assignments(at("t0"))) << "the check finds the same disagreement";
}

TEST_F(Resolution, ASparseChipMakesNothingBeyondTheBlocksSubtree) {
    DBCM_SPARSE_CHIP sparse(device.get());
    DBCM_INSTANCE& t0 = sparse.get_instance(BCM_SYMBOL("t0"));
    t0.set_symbol(CFG, BCM_SYMBOL("B"));
    EXPECT_TRUE(sparse.propagate_resolve_and_validate(t0));
    EXPECT_EQ(sparse.get_number_of_instances(), 3u);
    EXPECT_EQ(sparse.get_instance(device->get_path("t0/s")).get_symbol(MODE), BCM_SYMBOL("SLOW"));
}

TEST_F(Resolution, ANestedBitNamingNoChildIsAnInternalError) {
    DBCM_ATTRIBUTE* cfg = device->get_intent(BCM_SYMBOL("top"))->get_attribute(CFG);
    cfg->set_bit(BCM_SYMBOL("A"), BCM_SYMBOL("q.mode"), BCM_SYMBOL("FAST"));
    cfg->set_bit(BCM_SYMBOL("B"), BCM_SYMBOL("q.mode"), BCM_SYMBOL("FAST"));
    at("t0").set_symbol(CFG, BCM_SYMBOL("A"));
    EXPECT_EQ(internal_error_of([&] { chip->propagate_resolve_and_validate(at("t0")); }), "q is not a child of t0");
}

// ---- one block, two attributes on one plain bit ----------------------------

// Block type "two" with attributes p and q that both drive the plain bit b.
std::unique_ptr<DBCM_DEVICE> make_two() {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("two"));
    chipstest::add_block(*d, "two", {"i"});
    DBCM_INTENT* i = d->get_or_create_intent(BCM_SYMBOL("two"));
    chipstest::add_custom(i, "p", {{"P0", {{"b", "0"}}}, {"P1", {{"b", "1"}}}, {"PD", {{"b", "<1>"}}}, {"PQ", {{"b", "?"}}}},
                          "P0");
    chipstest::add_custom(i, "q", {{"Q0", {{"b", "0"}}}, {"Q1", {{"b", "1"}}}}, "Q0");
    EXPECT_TRUE(d->add_bcm_intent_instance(BCM_SYMBOL("two"), BCM_SYMBOL("w")));
    return d;
}

struct PLAIN_CASE {
    const char* p;
    const char* q;  // "" leaves q unset
    bool answer;
    const char* q_after;
};
std::ostream& operator<<(std::ostream& o, const PLAIN_CASE& c) { return o << "p=" << c.p << " q=" << c.q; }

class PlainBits : public ::testing::TestWithParam<PLAIN_CASE> {};

TEST_P(PlainBits, MergeCheckAndChoose) {
    const PLAIN_CASE& c = GetParam();
    std::unique_ptr<DBCM_DEVICE> d = make_two();
    DBCM_DENSE_CHIP chip(d.get());
    chip.initialize();
    DBCM_INSTANCE& w = chip.get_instance(BCM_SYMBOL("w"));
    w.set_symbol(BCM_SYMBOL("p"), BCM_SYMBOL(c.p));
    if (*c.q) w.set_symbol(BCM_SYMBOL("q"), BCM_SYMBOL(c.q));
    EXPECT_EQ(chip.resolve_and_validate_assignments(w), c.answer);
    EXPECT_EQ(std::string(w.get_symbol(BCM_SYMBOL("q")).is_null() ? "" : w.get_symbol(BCM_SYMBOL("q")).cname()),
              c.q_after);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainBits,
                         ::testing::Values(PLAIN_CASE{"P0", "Q1", false, "Q1"}, PLAIN_CASE{"PD", "Q0", true, "Q0"},
                                           PLAIN_CASE{"P1", "", true, "Q1"}, PLAIN_CASE{"P0", "", true, "Q0"},
                                           PLAIN_CASE{"PQ", "", true, ""}, PLAIN_CASE{"PD", "", true, ""}),
    vxtest::CASE_INDEX_NAME());

// ---- three levels ----------------------------------------------------------

// g (type "g3") over m (type "mid") over l (type "leaf"): g's top drives
// m.sel, whose settings drive l.mode and the plain bit z.
std::unique_ptr<DBCM_DEVICE> make_three() {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("three"));
    IHC_BLOCK* leaf = chipstest::add_block(*d, "leaf", {"a"});
    IHC_BLOCK* mid = chipstest::add_block(*d, "mid", {"a"});
    IHC_BLOCK* g3 = chipstest::add_block(*d, "g3", {"a"});
    mid->add_sub_block(leaf, "l");
    g3->add_sub_block(mid, "m");
    chipstest::add_custom(d->get_or_create_intent(BCM_SYMBOL("leaf")), "mode",
                          {{"FAST", {{"x", "1"}, {"y", "<0>"}}}, {"SLOW", {{"x", "0"}, {"y", "?"}}}}, "SLOW");
    chipstest::add_custom(d->get_or_create_intent(BCM_SYMBOL("mid")), "sel",
                          {{"S1", {{"l.mode", "FAST"}, {"z", "1"}}}, {"S2", {{"l.mode", "SLOW"}, {"z", "0"}}}}, "S1");
    chipstest::add_custom(d->get_or_create_intent(BCM_SYMBOL("g3")), "top",
                          {{"T1", {{"m.sel", "S1"}, {"k", "<1>"}}}, {"T2", {{"m.sel", "S2"}, {"k", "<0>"}}}}, "T1");
    EXPECT_TRUE(d->add_bcm_intent_instance(BCM_SYMBOL("g3"), BCM_SYMBOL("g")));
    return d;
}

TEST(ThreeLevels, SettingsReachDownAndUpThroughTwoNestedBits) {
    std::unique_ptr<DBCM_DEVICE> d = make_three();
    for (bool from_top : {true, false}) {
        DBCM_DENSE_CHIP chip(d.get());
        chip.initialize();
        DBCM_INSTANCE& g = chip.get_instance(BCM_SYMBOL("g"));
        DBCM_INSTANCE& m = chip.get_instance(d->get_path("g/m"));
        DBCM_INSTANCE& l = chip.get_instance(d->get_path("g/m/l"));
        if (from_top) {
            g.set_symbol(BCM_SYMBOL("top"), BCM_SYMBOL("T2"));
        } else {
            l.set_symbol(MODE, BCM_SYMBOL("SLOW"));
        }
        EXPECT_TRUE(chip.propagate_resolve_and_validate(g)) << from_top;
        EXPECT_EQ(g.get_symbol(BCM_SYMBOL("top")), BCM_SYMBOL("T2")) << from_top;
        EXPECT_EQ(m.get_symbol(BCM_SYMBOL("sel")), BCM_SYMBOL("S2")) << from_top;
        EXPECT_EQ(l.get_symbol(MODE), BCM_SYMBOL("SLOW")) << from_top;
        EXPECT_TRUE(chip.validate()) << "every attribute of the tree is set";
    }
}

// g over m0 and m1 of one type over a leaf l each: T1 drives m0 to S1 and
// m1 to S2, whose nested bit l.mode fixes the leaves differently.
TEST(ThreeLevels, SiblingsOfOneTypeKeepTheirOwnNestedMaps) {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("siblings"));
    IHC_BLOCK* leaf = chipstest::add_block(*d, "leaf", {"a"});
    IHC_BLOCK* mid = chipstest::add_block(*d, "mid", {"a"});
    IHC_BLOCK* g = chipstest::add_block(*d, "g", {"a"});
    mid->add_sub_block(leaf, "l");
    g->add_sub_block(mid, "m0");
    g->add_sub_block(mid, "m1");
    chipstest::add_custom(d->get_or_create_intent(BCM_SYMBOL("leaf")), "mode",
                          {{"FAST", {{"x", "1"}}}, {"SLOW", {{"x", "0"}}}}, "SLOW");
    chipstest::add_custom(d->get_or_create_intent(BCM_SYMBOL("mid")), "sel",
                          {{"S1", {{"l.mode", "FAST"}}}, {"S2", {{"l.mode", "SLOW"}}}}, "S1");
    chipstest::add_custom(d->get_or_create_intent(BCM_SYMBOL("g")), "top",
                          {{"T1", {{"m0.sel", "S1"}, {"m1.sel", "S2"}}}, {"T2", {{"m0.sel", "S2"}, {"m1.sel", "S1"}}}},
                          "T1");
    ASSERT_TRUE(d->add_bcm_intent_instance(BCM_SYMBOL("g"), BCM_SYMBOL("g0")));
    for (bool from_top : {true, false}) {
        DBCM_DENSE_CHIP chip(d.get());
        chip.initialize();
        DBCM_INSTANCE& top = chip.get_instance(BCM_SYMBOL("g0"));
        if (from_top) {
            top.set_symbol(BCM_SYMBOL("top"), BCM_SYMBOL("T1"));
        } else {
            chip.get_instance(d->get_path("g0/m0/l")).set_symbol(MODE, BCM_SYMBOL("FAST"));
            chip.get_instance(d->get_path("g0/m1/l")).set_symbol(MODE, BCM_SYMBOL("SLOW"));
        }
        EXPECT_TRUE(chip.propagate_resolve_and_validate(top)) << from_top;
        EXPECT_EQ(top.get_symbol(BCM_SYMBOL("top")), BCM_SYMBOL("T1")) << from_top;
        EXPECT_EQ(chip.get_instance(d->get_path("g0/m1")).get_symbol(BCM_SYMBOL("sel")), BCM_SYMBOL("S2")) << from_top;
    }
}

}  // namespace

// ---- path key operations and the pools of the resolution tables -------------

namespace {

struct PATH_HASH_CASE {
    std::vector<const char*> names;
};
std::ostream& operator<<(std::ostream& o, const PATH_HASH_CASE& c) { return o << c.names.size() << " symbols"; }

VSYM_PATH path_of(const std::vector<const char*>& names) {
    VSYM_PATH p;
    for (const char* n : names) p.push_back(VSYM(n));
    return p;
}

class PathHash : public ::testing::TestWithParam<PATH_HASH_CASE> {};

// Starts at 0x86493715; each symbol in order: h = h + (h >> 4) + id, 32 bits.
TEST_P(PathHash, FoldsTheSymbolIdsInOrder) {
    const VSYM_PATH p = path_of(GetParam().names);
    uint64_t h = 0x86493715u;
    for (const VSYM& s : p) h = (h + (h >> 4) + s.id()) & 0xffffffffu;
    EXPECT_EQ(VSYM_PATH_OPS::hash(p), static_cast<uint32_t>(h));
}

INSTANTIATE_TEST_SUITE_P(Paths, PathHash,
                         ::testing::Values(PATH_HASH_CASE{{}}, PATH_HASH_CASE{{"b"}}, PATH_HASH_CASE{{"blk", "b"}},
                                           PATH_HASH_CASE{{"top", "mid", "leaf", "bit"}}),
    vxtest::CASE_INDEX_NAME());

TEST(PathHash, KnownValues) {
    EXPECT_EQ(VSYM_PATH_OPS::hash(VSYM_PATH{}), 0x86493715u);
    const VSYM a("pathhash_a");
    EXPECT_EQ(VSYM_PATH_OPS::hash(VSYM_PATH{a}), 0x8EADCA86u + a.id());
    // The first symbol's contribution is shifted into the second step, so
    // order counts.
    const VSYM b("pathhash_b");
    const uint32_t h1 = 0x8EADCA86u + a.id();
    EXPECT_EQ(VSYM_PATH_OPS::hash(VSYM_PATH{a, b}), h1 + (h1 >> 4) + b.id());
}

struct PATH_EQUAL_CASE {
    std::vector<const char*> a;
    std::vector<const char*> b;
    bool equal;
};
std::ostream& operator<<(std::ostream& o, const PATH_EQUAL_CASE& c) {
    return o << c.a.size() << " vs " << c.b.size() << (c.equal ? " equal" : " differ");
}

class PathEqual : public ::testing::TestWithParam<PATH_EQUAL_CASE> {};

TEST_P(PathEqual, SameLengthAndSameSymbolsInOrder) {
    const PATH_EQUAL_CASE& c = GetParam();
    EXPECT_EQ(VSYM_PATH_OPS::equal(path_of(c.a), path_of(c.b)), c.equal);
    EXPECT_EQ(VSYM_PATH_OPS::equal(path_of(c.b), path_of(c.a)), c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathEqual,
    ::testing::Values(PATH_EQUAL_CASE{{}, {}, true}, PATH_EQUAL_CASE{{"x", "b"}, {"x", "b"}, true},
                      PATH_EQUAL_CASE{{"x", "b"}, {"b", "x"}, false}, PATH_EQUAL_CASE{{"x"}, {"x", "b"}, false},
                      PATH_EQUAL_CASE{{"x", "b"}, {"x", "c"}, false}, PATH_EQUAL_CASE{{}, {"x"}, false}),
    vxtest::CASE_INDEX_NAME());

struct POOL_CASE {
    const char* table;
    VTL_MEM_POOL_SETUP_TABLE setup;
    VTL_MEM_POOL_SETUP_TABLE expected;
};
std::ostream& operator<<(std::ostream& o, const POOL_CASE& c) { return o << c.table; }

class PoolSetup : public ::testing::TestWithParam<POOL_CASE> {};

TEST_P(PoolSetup, TableUsesItsNumbers) {
    const POOL_CASE& c = GetParam();
    EXPECT_EQ(c.setup.m_alignment, c.expected.m_alignment);
    EXPECT_EQ(c.setup.m_first_chunk_objects, c.expected.m_first_chunk_objects);
    EXPECT_EQ(c.setup.m_max_chunk_bytes, c.expected.m_max_chunk_bytes);
    EXPECT_EQ(c.setup.m_growth_factor, c.expected.m_growth_factor);
    EXPECT_EQ(c.setup.m_growth_steps, c.expected.m_growth_steps);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PoolSetup,
    ::testing::Values(
        POOL_CASE{"nested bits", DBCM_CHIP::NESTED_BIT_SETTINGS::pool_setup(), {4, 560, 4096, 4, 7}},
        POOL_CASE{"bit settings", DBCM_CHIP::BIT_SETTINGS::pool_setup(), {4, 512, 4096, 4, 7}},
        POOL_CASE{"instances", DBCM_CHIP::INSTANCE_MAP::pool_setup(), {4, 512, 4096, 4, 7}},
        POOL_CASE{"symbol to int", VTL_HASH_LITE<VSYM, int, VSYM_HASH_OPS>::pool_setup(), {4, 512, 4096, 4, 7}},
        POOL_CASE{"symbol to bit settings of ints",
                  VTL_HASH_LITE<VSYM, VTL_HASH_LITE<VSYM_PATH, int, VSYM_PATH_OPS>, VSYM_HASH_OPS>::pool_setup(),
                  {4, 512, 4096, 4, 7}}),
    [](const auto& info) { return vxtest::label_name(info.index, info.param.table); });

// A nested map made, filled, copied and cleared with its own pool keeps its
// values.
TEST(PoolSetup, NestedMapHoldsItsBitSettings) {
    DBCM_CHIP::NESTED_BIT_SETTINGS nested;
    for (int i = 0; i < 200; ++i) {
        DBCM_CHIP::BIT_SETTINGS& bits = nested[VSYM(("nested_" + std::to_string(i)).c_str())];
        bits.insert(VSYM_PATH{VSYM("child"), VSYM("b")}, VSYM(i % 2 ? "1" : "0"));
    }
    DBCM_CHIP::NESTED_BIT_SETTINGS copy(nested);
    nested.clear(true, true);
    EXPECT_EQ(copy.count(), 200u);
    EXPECT_TRUE(copy.has_pool());
    for (int i = 0; i < 200; ++i) {
        auto it = copy.find(VSYM(("nested_" + std::to_string(i)).c_str()));
        ASSERT_FALSE(it.is_end());
        auto bit = it.get_value().find(VSYM_PATH{VSYM("child"), VSYM("b")});
        ASSERT_FALSE(bit.is_end());
        EXPECT_EQ(bit.get_value(), VSYM(i % 2 ? "1" : "0"));
    }
}

}  // namespace
