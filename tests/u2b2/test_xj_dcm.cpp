// The Caldrix clock-network module over a small device of our own: four
// tiles (top, middle, bottom at first coordinates 111 and 112) with clock
// multiplexers and another sub-block, a logic block of another type. The
// creator's records, its settings rules and edge rules, its port maps over
// hand-filled walker tables, the register mappings; the translator's
// grouping and its defaults-then-properties writing; the registrar.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "diagpost.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_module.h"
#include "u2b2_port_map_db.h"
#include "u2b2_test_support.h"
#include "u2b2_xj_dcm_config_creator_module.h"
#include "u2b2_xj_dcm_translator_module.h"
#include "vx_test_support.h"

namespace {

using u2test::internal_error_of;

// Tiles: DCM_TOP (cc_dcm_io_t), DCM_MID (cc_dcm_io_m_2), DCM_B111
// (cc_dcm_io_b_0 at x 111), DCM_B112 (cc_dcm_io_b_1 at x 112); each holds
// gmux2 and gmux9 (dcm_gmux) and xother (dcm_other, no tile block type).
// LAB_X1_Y1 is a la_lab. Tiles have the inputs clkin, data, gclk, the
// bidirectional pad and the output clkout.
std::unique_ptr<DBCM_DEVICE> make_dcm_device() {
    // Builds in a fixed order: blocks with ports and sub-blocks, intents, their attributes,
    // instances, finalize_block, and last the coordinates of the instances. The caller owns the
    // result.
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("dcmdev"));
    // The first setting in the list becomes the default, so the list must not be empty and its
    // order matters. The settings are added before set_default names one of them.
    auto attribute = [&d](const char* intent, const char* name, std::vector<const char*> settings) {
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(name), settings.size(), 4);
        for (const char* s : settings) a->add_setting(BCM_SYMBOL(s));
        a->set_default(BCM_SYMBOL(settings.front()));
        d->get_intent(BCM_SYMBOL(intent))->add_attribute(a);
    };
    IHC_BLOCK* gmux = d->create_block(BCM_SYMBOL("dcm_gmux"));
    gmux->add_port("MUX_INPUT", IHC_PORT_TYPE_INPUT);
    IHC_BLOCK* other = d->create_block(BCM_SYMBOL("dcm_other"));
    other->add_port("i", IHC_PORT_TYPE_INPUT);
    const char* tiles[] = {"cc_dcm_io_t", "cc_dcm_io_m_2", "cc_dcm_io_b_0", "cc_dcm_io_b_1"};
    // All four tile types get the same ports and sub-blocks, so differences between tiles in the
    // tests come from the type name and the coordinates alone.
    for (const char* t : tiles) {
        IHC_BLOCK* b = d->create_block(BCM_SYMBOL(t));
        for (const char* p : {"clkin", "data", "gclk"}) b->add_port(p, IHC_PORT_TYPE_INPUT);
        b->add_port("pad", IHC_PORT_TYPE_INOUT);
        b->add_port("clkout", IHC_PORT_TYPE_OUTPUT);
        // The sub-block name carries the cluster number: an edge in GCLK_CLUSTER_2 sets the child
        // gmux2. There are children for 2 and 9 only, so an edge in cluster 5 finds none.
        b->add_sub_block(gmux, "gmux2");
        b->add_sub_block(gmux, "gmux9");
        b->add_sub_block(other, "xother");
    }
    IHC_BLOCK* lab = d->create_block(BCM_SYMBOL("la_lab"));
    lab->add_port("i", IHC_PORT_TYPE_INPUT);
    // The attribute helper looks intents up by name, so all of them are created before its first
    // call.
    for (const char* t : {"dcm_gmux", "dcm_other", "cc_dcm_io_t", "cc_dcm_io_m_2", "cc_dcm_io_b_0", "cc_dcm_io_b_1",
                          "la_lab"})
        d->get_or_create_intent(BCM_SYMBOL(t));
    // The defaults of this and the next three attributes are VSS_SEL, IN0, NOENOUT and NOPRESET.
    // An edge into input 11 moves all four away from them.
    attribute("dcm_gmux", "att_premuxsel", {"VSS_SEL", "GCLK_INPUT_11"});
    attribute("dcm_gmux", "att_gclkmuxsel", {"IN0", "IN10", "IN11"});
    attribute("dcm_gmux", "att_enout_sel", {"NOENOUT", "ENOUT"});
    attribute("dcm_gmux", "att_engctrl", {"NOPRESET", "PRESET"});
    attribute("dcm_other", "att_other", {"OTHER_OFF", "OTHER_ON"});
    attribute("cc_dcm_io_t", "att_tristate_sel_gclk3", {"SELG3", "NOSELG3"});
    attribute("cc_dcm_io_m_2", "att_tristate_sel_gclk5", {"SELG5", "NOSELG5"});
    for (const char* t : {"cc_dcm_io_b_0", "cc_dcm_io_b_1"}) {
        attribute(t, "att_gclktri9_pre", {"TRISTATE9", "GCLK9"});
        attribute(t, "att_gclktri9_final_up", {"TRI9_UP", "GCLK9A_UP"});
        attribute(t, "att_gclktri9_final_dn", {"TRI9_DN", "GCLK9A_DN"});
    }
    d->add_bcm_intent_instance(BCM_SYMBOL("cc_dcm_io_t"), BCM_SYMBOL("DCM_TOP"));
    d->add_bcm_intent_instance(BCM_SYMBOL("cc_dcm_io_m_2"), BCM_SYMBOL("DCM_MID"));
    d->add_bcm_intent_instance(BCM_SYMBOL("cc_dcm_io_b_0"), BCM_SYMBOL("DCM_B111"));
    d->add_bcm_intent_instance(BCM_SYMBOL("cc_dcm_io_b_1"), BCM_SYMBOL("DCM_B112"));
    d->add_bcm_intent_instance(BCM_SYMBOL("la_lab"), BCM_SYMBOL("LAB_X1_Y1"));
    d->finalize_block();
    // The coordinates serve two purposes: group_atoms finds a tile by its location, and the first
    // one decides which side of the data register a bottom tile is on, 111 being below and 112
    // above.
    d->add_uid_mapping(BCM_SYMBOL("DCM_TOP"), 110, 3, 0);
    d->add_uid_mapping(BCM_SYMBOL("DCM_MID"), 110, 2, 0);
    d->add_uid_mapping(BCM_SYMBOL("DCM_B111"), 111, 0, 0);
    d->add_uid_mapping(BCM_SYMBOL("DCM_B112"), 112, 0, 0);
    d->add_uid_mapping(BCM_SYMBOL("LAB_X1_Y1"), 0, 1, 0);
    return d;
}

class XjDcm : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters. The chip is built over the device, the bundle over the chip, and
        // create_configs needs the bundle: without one the first record stops with the error
        // "context".
        env.reset(new u2test::DEVICE_ENV(false));
        device = make_dcm_device();
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip.get()));
        // The logic block is passed in as well, so that the records test can show the creator
        // skipping it.
        for (const char* name : {"DCM_TOP", "DCM_MID", "DCM_B111", "DCM_B112", "LAB_X1_Y1"})
            creator.create_configs(device->get_intent_instance(device->get_path(name)), &db);
        creator.set_device(device.get());
    }
    // The bundle holds a plain pointer to the chip, so it is removed before the members are
    // destroyed.
    void TearDown() override { DBCM_BUNDLE_SINGLETON::destroy_instance(); }

    U2B2_CONFIG* tile(const char* name) { return db.get_config(BCM_SYMBOL(name)); }
    // The record's "cc_dcm" property, "<unset>" when absent.
    static std::string property(const U2B2_CONFIG* config, const char* name) {
        VSYM value;
        // Names are looked up through vsym(), in the "cc_dcm" namespace. A property of the same
        // name in another namespace therefore reads as "<unset>".
        if (!config->properties().find_symbol(U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::vsym(name), value))
            return "<unset>";
        return value.cname();
    }
    // Shows the creator an edge of a tile as its populate would.
    void edge(U2B2_CONFIG* config, const char* from_path, const char* from, unsigned fi, const char* to_path,
              const char* to, unsigned ti) {
        // The clock-line names differ by tile group and stay in the creator between calls. Without
        // this step an edge would be judged by the names of the tile shown before.
        creator.set_dcm_variant_specific_symbols(config);
        // The call goes through the visitor interface, the way a walker reports an edge.
        static_cast<U2B2_BLC_VISITOR&>(creator).visit_edge(config, from_path, from, fi, to_path, to, ti);
    }

    std::unique_ptr<u2test::DEVICE_ENV> env;
    // Declared before the chip, which keeps a raw pointer to it, so the device is destroyed after
    // the chip.
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    U2B2_CFG_DB db;
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE creator;
};

// ---- records ---------------------------------------------------------------

TEST_F(XjDcm, RecordsOfTheTileVariantsOnly) {
    for (const char* name : {"DCM_TOP", "DCM_MID", "DCM_B111", "DCM_B112"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(db.config_exists(BCM_SYMBOL(name)));
        const U2B2_CONFIG* config = tile(name);
        // The module name is the same for all variants, while the type stays that of the tile
        // itself.
        EXPECT_EQ(config->get_module(), BCM_SYMBOL("dcm"));
        EXPECT_EQ(config->get_type(), device->get_intent_instance(device->get_path(name))->get_type());
        EXPECT_NE(config->get_child(BCM_SYMBOL("gmux2")), nullptr);
        EXPECT_NE(config->get_child(BCM_SYMBOL("gmux9")), nullptr);
    }
    // SetUp did hand the logic block to create_configs, so this shows a refusal and not an
    // omission.
    EXPECT_FALSE(db.config_exists(BCM_SYMBOL("LAB_X1_Y1")));
    // No bundle at the first record: "context".
    DBCM_BUNDLE_SINGLETON::destroy_instance();
    // A new creator is needed, because the fixture's one already made its first record while a
    // bundle existed.
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE fresh;
    U2B2_CFG_DB other;
    EXPECT_EQ(internal_error_of([&] { fresh.create_configs(device->get_intent_instance(device->get_path("DCM_TOP")),
                                                           &other); }),
              "context");
    // Puts back a bundle like the one SetUp made, so the fixture ends in its usual state.
    DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip.get()));
}

TEST_F(XjDcm, VariantGroupsAndClockLineNames) {
    struct CASE {
        const char* type;
        U2B2_DCM_GROUP_ENUM group;
    } cases[] = {{"cc_dcm_io_t", U2B2_DCM_GROUP_TOP},          {"cc_dcm_io_t_lpmux", U2B2_DCM_GROUP_TOP},
                 {"cc_dcm_io_m_1", U2B2_DCM_GROUP_MIDDLE},     {"cc_dcm_io_m_2", U2B2_DCM_GROUP_MIDDLE},
                 {"cc_dcm_io_b_0", U2B2_DCM_GROUP_BOTTOM},     {"cc_dcm_io_b_lpmux_1", U2B2_DCM_GROUP_BOTTOM},
                 {"dcm_gmux", U2B2_DCM_GROUP_NONE},            {"la_lab", U2B2_DCM_GROUP_NONE}};
    // The part after cc_dcm_io_ decides the group: t is top, m is middle, b is bottom, also with
    // lpmux in the name. The multiplexer is a sub-block and belongs to no group.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::group_of(BCM_SYMBOL(c.type)), c.group);
        // For these types, being a tile and having a group are the same thing.
        EXPECT_EQ(U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::is_top_level_dcm_bcm(BCM_SYMBOL(c.type)),
                  c.group != U2B2_DCM_GROUP_NONE);
    }
    creator.set_dcm_variant_specific_symbols(tile("DCM_MID"));
    // "gclk" is the second line of a middle tile but the first line of a bottom tile. The name
    // alone does not say which side of a tri-state it is on.
    EXPECT_EQ(creator.first_clock_line(), "gclk__ffthru");
    EXPECT_EQ(creator.second_clock_line(), "gclk");
    creator.set_dcm_variant_specific_symbols(tile("DCM_B111"));
    EXPECT_EQ(creator.first_clock_line(), "gclk");
    EXPECT_EQ(creator.second_clock_line(), "gclk_tribuf");
    // A record of another type leaves both names as they were.
    U2B2_CONFIG lab;
    // The record is made by hand and has just a path. The creator learns the type from the
    // instance at that path.
    lab.set_hpath(device->get_path("LAB_X1_Y1"));
    creator.set_dcm_variant_specific_symbols(&lab);
    // Still the name set for the bottom tile. A reset to the middle tile's names would have given
    // gclk__ffthru.
    EXPECT_EQ(creator.first_clock_line(), "gclk");
}

// ---- settings rules ---------------------------------------------------------

struct TRI_CASE {
    const char* tile;
    // The number of the clock line. It becomes part of both the attribute and its value, as in
    // att_tristate_sel_gclk3 and SELG3.
    unsigned gclk;
    // True lets the clock line through, false tri-states it.
    bool pass;
    const char* attribute;  // null: nothing written
    const char* value;
};

TEST_F(XjDcm, TriStateSettingPerGroupAndLine) {
    const TRI_CASE cases[] = {
        {"DCM_TOP", 3, true, "att_tristate_sel_gclk3", "SELG3"},
        {"DCM_TOP", 0, false, "att_tristate_sel_gclk0", "NOSELG0"},
        {"DCM_TOP", 5, true, nullptr, nullptr},
        {"DCM_MID", 5, true, "att_tristate_sel_gclk5", "SELG5"},
        {"DCM_MID", 8, true, nullptr, nullptr},
        {"DCM_B111", 9, true, "att_gclktri9_pre", "GCLK9"},
        {"DCM_B111", 11, false, "att_gclktri11_pre", "TRISTATE11"},
        {"DCM_B111", 2, true, nullptr, nullptr},
    };
    // The rows show two rules. A group writes a setting for its own lines only: the top tile for 0
    // and 3 but not 5, the middle for 5 but not 8, the bottom for 9 and 11 but not 2. Passing is
    // SELGn and blocking NOSELGn in the top and middle tiles, against GCLKn and TRISTATEn in the
    // bottom ones.
    for (const TRI_CASE& c : cases) {
        SCOPED_TRACE(std::string(c.tile) + " " + std::to_string(c.gclk));
        U2B2_CONFIG* config = tile(c.tile);
        const std::size_t before = config->properties().size();
        creator.set_gclk_tri_state_to_pass_through(config, c.gclk, c.pass);
        if (!c.attribute) {
            EXPECT_EQ(config->properties().size(), before);
            continue;
        }
        EXPECT_EQ(property(config, c.attribute), c.value);
    }
    for (const char* name : {"DCM_TOP", "DCM_MID", "DCM_B111"})
        EXPECT_EQ(internal_error_of([&] { creator.set_gclk_tri_state_to_pass_through(tile(name), 12, true); }),
                  "gmux_index <= LAST_GCLK_IN_BOTTOM_TILE");
}

struct BUS_CASE {
    const char* tile;
    unsigned gclk;
    bool pass;
    // Expected value of the _final_up attribute; the next field is for _final_dn.
    const char* up;
    const char* down;
};

TEST_F(XjDcm, BottomBusLinesAboveAndBelowTheDataRegister) {
    const BUS_CASE cases[] = {
        {"DCM_B111", 9, true, "GCLK9A_UP", "TRI9_DN"},
        {"DCM_B112", 9, true, "TRI9_UP", "GCLK9A_DN"},
        {"DCM_B111", 3, true, "GCLK3_UP", "TRI3_DN"},
        {"DCM_B112", 3, true, "TRI3_UP", "GCLK3_DN"},
        {"DCM_B111", 9, false, "TRI9_UP", "TRI9_DN"},
    };
    for (const BUS_CASE& c : cases) {
        SCOPED_TRACE(std::string(c.tile) + " " + std::to_string(c.gclk) + (c.pass ? " pass" : ""));
        U2B2_CONFIG* config = tile(c.tile);
        creator.set_bottom_tile_gclk_bus_line_to_pass_through(config, c.gclk, c.pass);
        const std::string n = std::to_string(c.gclk);
        EXPECT_EQ(property(config, ("att_gclktri" + n + "_final_up").c_str()), c.up);
        EXPECT_EQ(property(config, ("att_gclktri" + n + "_final_dn").c_str()), c.down);
    }
    // The predicate behind the table above: first coordinate 111 is not above the data register,
    // 112 is.
    EXPECT_FALSE(creator.is_above_data_register(tile("DCM_B111")));
    EXPECT_TRUE(creator.is_above_data_register(tile("DCM_B112")));
}

TEST_F(XjDcm, RepeatedAttributeWritesTwoLinesAndKeepsTheLast) {
    // Made before the calls, since it has to be in place when their debug lines are written.
    MSG_CAPTURE capture;
    U2B2_CONFIG* config = tile("DCM_TOP");
    creator.set_gclk_tri_state_to_pass_through(config, 1, true);
    creator.set_gclk_tri_state_to_pass_through(config, 1, false);
    // A line is logged per write, with the record's name, a dot and the attribute. Both writes
    // show in the log, although the property keeps only the second value.
    EXPECT_TRUE(capture.has_debug(" DCM_TOP.att_tristate_sel_gclk1 => SELG1"));
    EXPECT_TRUE(capture.has_debug(" DCM_TOP.att_tristate_sel_gclk1 => NOSELG1"));
    EXPECT_EQ(property(config, "att_tristate_sel_gclk1"), "NOSELG1");
}

// ---- edge rules ---------------------------------------------------------------

struct EDGE_CASE {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    const char* tile;
    // "/" is the tile itself; "/GCLK_CLUSTER_2/" is a sub-block inside it. The creator takes the
    // cluster number from this path.
    const char* from_path;
    const char* from;
    unsigned from_index;
    const char* to_path;
    const char* to;
    unsigned to_index;
    // Expected (record, attribute, value) triples; record "" is the tile, else a child.
    std::vector<std::vector<const char*>> expected;
    std::size_t tile_properties;  // the tile record's property count after the edge
};

// Each case runs with a fixture of its own, so the tile record starts without properties and the
// expected counts are absolute.
class XjDcmEdges : public XjDcm, public ::testing::WithParamInterface<EDGE_CASE> {};

TEST_P(XjDcmEdges, SetsWhatTheEdgeImplies) {
    const EDGE_CASE& c = GetParam();
    U2B2_CONFIG* config = tile(c.tile);
    edge(config, c.from_path, c.from, c.from_index, c.to_path, c.to, c.to_index);
    for (const auto& e : c.expected) {
        SCOPED_TRACE(std::string(e[0]) + " " + e[1]);
        // Tests the first character of the name: an empty one picks the tile, otherwise the named
        // child is looked up.
        const U2B2_CONFIG* target = *e[0] ? config->get_child(BCM_SYMBOL(e[0])) : config;
        EXPECT_EQ(property(target, e[1]), e[2]);
    }
    // Also catches settings that land in the wrong record. The multiplexer cases change gmux2 and
    // expect the tile's own count to stay 0.
    EXPECT_EQ(config->properties().size(), c.tile_properties);
}

// Three kinds of edge count. MUX_INPUT n in cluster m sets gmux m, with GCLK_INPUT_11 as premux
// for input 11 and VSS_SEL for input 10. CLOCK_OUT onto a clock line lets that line pass, and sets
// the bus lines only on the second line of a bottom tile. An edge between the two clock lines, in
// either direction, tri-states the line and in a bottom tile passes the bus. So gclk[10] to
// gclk_tribuf[10] in DCM_B112 gives TRISTATE10, TRI10_UP and GCLK10A_DN.
const EDGE_CASE kEdgeCases[] = {
    {"MuxInputOutsideACluster", "DCM_TOP", "/", "clkin", 0, "/xmux/", "MUX_INPUT", 11, {}, 0},
    {"MuxInputElevenOfClusterTwo", "DCM_TOP", "/", "clkin", 0, "/GCLK_CLUSTER_2/", "MUX_INPUT", 11,
     {{"gmux2", "att_premuxsel", "GCLK_INPUT_11"}, {"gmux2", "att_gclkmuxsel", "IN11"},
      {"gmux2", "att_enout_sel", "ENOUT"}, {"gmux2", "att_engctrl", "PRESET"}},
     0},
    {"MuxInputTenOfClusterTwo", "DCM_MID", "/", "clkin", 0, "/GCLK_CLUSTER_2/", "MUX_INPUT", 10,
     {{"gmux2", "att_premuxsel", "VSS_SEL"}, {"gmux2", "att_gclkmuxsel", "IN10"}},
     0},
    {"ClockOutOfClusterNineOntoTheSecondBottomLine", "DCM_B111", "/GCLK_CLUSTER_9/", "CLOCK_OUT", 0, "/",
     "gclk_tribuf", 9,
     {{"", "att_gclktri9_pre", "GCLK9"}, {"", "att_gclktri9_final_up", "GCLK9A_UP"},
      {"", "att_gclktri9_final_dn", "TRI9_DN"}},
     3},
    {"ClockOutOfClusterNineOntoTheFirstBottomLine", "DCM_B112", "/GCLK_CLUSTER_9/", "CLOCK_OUT", 0, "/", "gclk", 9,
     {{"", "att_gclktri9_pre", "GCLK9"}},
     1},
    {"ClockOutOutsideACluster", "DCM_B111", "/x/", "CLOCK_OUT", 0, "/", "gclk", 9, {}, 0},
    {"ClockOutOntoNoClockLine", "DCM_B111", "/GCLK_CLUSTER_9/", "CLOCK_OUT", 0, "/", "gclk__ffthru", 9, {}, 0},
    {"TopClockLineForward", "DCM_TOP", "/", "gclk__ffthru", 2, "/", "gclk", 2,
     {{"", "att_tristate_sel_gclk2", "NOSELG2"}},
     1},
    {"TopClockLineBackward", "DCM_TOP", "/", "gclk", 2, "/", "gclk__ffthru", 2,
     {{"", "att_tristate_sel_gclk2", "NOSELG2"}},
     1},
    {"BottomClockLine", "DCM_B112", "/", "gclk", 10, "/", "gclk_tribuf", 10,
     {{"", "att_gclktri10_pre", "TRISTATE10"}, {"", "att_gclktri10_final_up", "TRI10_UP"},
      {"", "att_gclktri10_final_dn", "GCLK10A_DN"}},
     3},
};

// The generator uses the case's own name, so a failure is reported by the rule it breaks instead
// of by a number.
INSTANTIATE_TEST_SUITE_P(Cases, XjDcmEdges, ::testing::ValuesIn(kEdgeCases),
                         [](const ::testing::TestParamInfo<EDGE_CASE>& i) { return std::string(i.param.name); });

TEST_F(XjDcm, EdgeErrorsAndDebugLines) {
    MSG_CAPTURE capture;
    edge(tile("DCM_TOP"), "/", "clkin", 1, "/GCLK_CLUSTER_2/", "MUX_INPUT", 11);
    // The edge line gives ports and indices but no paths, so edges in two clusters can log the
    // same text.
    EXPECT_TRUE(capture.has_debug("Edge: clkin[1] => MUX_INPUT[11]"));
    // The child's name is joined to the tile's with dots.
    EXPECT_TRUE(capture.has_debug(" DCM_TOP.gmux2.att_premuxsel => GCLK_INPUT_11"));
    // The indices 4 and 9 may differ here, since the line number is taken from the target. An edge
    // between two clock lines must have equal indices, as the error below shows for 1 and 2.
    edge(tile("DCM_B111"), "/GCLK_CLUSTER_9/", "CLOCK_OUT", 4, "/", "gclk", 9);
    EXPECT_TRUE(capture.has_debug("Edge: CLOCK_OUT[4] => gclk[9]"));
    EXPECT_EQ(internal_error_of([&] { edge(tile("DCM_TOP"), "/", "gclk", 1, "/", "gclk__ffthru", 2); }),
              "from_index == to_index");
    // A cluster without its gmux child: the record lookup's error.
    EXPECT_NE(internal_error_of([&] { edge(tile("DCM_TOP"), "/", "clkin", 0, "/GCLK_CLUSTER_5/", "MUX_INPUT", 1); }),
              "");
}

// ---- port maps ------------------------------------------------------------------

TEST_F(XjDcm, PortMapKeywordsAndIndices) {
    // The keyword may stand anywhere in the name, as lpclk does in the second check. The
    // comparison is case-sensitive, so an upper-case name has to be lowered before it is asked
    // about.
    EXPECT_TRUE(U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::has_clock_keyword("gclk"));
    EXPECT_TRUE(U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::has_clock_keyword("x_lpclk_y"));
    EXPECT_FALSE(U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::has_clock_keyword("data"));
    EXPECT_FALSE(U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::has_clock_keyword("GCLK"));
}

// ---- register mappings -------------------------------------------------------------

TEST_F(XjDcm, RegisterMappingsCommitWithRunningIndices) {
    // Mappings are first collected in the creator and reach a port map only through a commit for
    // one atom.
    U2B2_PORT_MAP_DB pm;
    creator.commit_register_mappings_for_atom(&pm, 4);  // empty list: nothing
    EXPECT_TRUE(pm.get(U2B2_LOGICAL_PORT(4, VSYM::use(VSYM::use_namespace("REGISTER"), "clk"), 0),
                       static_cast<U2B2_PORT_MAP_TYPE_ENUM>(0))
                    .empty());
    creator.add_register_mapping(4, VSYM("clk"), VGL::UID32(7));
    // Placed between the two mappings of atom 4 on purpose. It shares their list, but must neither
    // be committed with them nor use up one of their indices.
    creator.add_unregister_mapping(5, VSYM("clk"), VGL::UID32(8));
    creator.add_register_mapping(4, VSYM("clk"), VGL::UID32(9));
    // Register and unregister mappings are counted together.
    ASSERT_EQ(creator.register_mappings().size(), 3u);
    creator.commit_register_mappings_for_atom(&pm, 4);
    // The commit puts the plain port name "clk" into the REGISTER namespace, and the query has to
    // use that form.
    const VSYM reg = VSYM::use(VSYM::use_namespace("REGISTER"), "clk");
    const auto& registers = pm.get_logical_registers_for_atom(4);
    ASSERT_EQ(registers.size(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(registers[i].get_atom_id(), 4u);
        EXPECT_EQ(registers[i].get_port_id(), reg);
        // Offsets count from 0 within the atom, in the order the mappings were added: id 7 gets
        // offset 0 and id 9 gets offset 1, although another atom's mapping was added between them.
        EXPECT_EQ(registers[i].get_port_offset(), i);
        EXPECT_TRUE(registers[i].is_register_port());
        const auto& ids = pm.get(registers[i], static_cast<U2B2_PORT_MAP_TYPE_ENUM>(0));
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(ids[0].m_val, i == 0 ? 7u : 9u);
    }
    EXPECT_TRUE(pm.get_logical_unregisters_for_atom(5).empty());  // atom 5 not committed
    // The mapping of atom 5 was still waiting in the creator; the commit for atom 4 did not drop
    // it.
    creator.commit_register_mappings_for_atom(&pm, 5);
    ASSERT_EQ(pm.get_logical_unregisters_for_atom(5).size(), 1u);
    EXPECT_TRUE(pm.get_logical_unregisters_for_atom(5)[0].is_unregister_port());
    // A copy holds the same mappings.
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE copy(creator);
    EXPECT_EQ(copy.register_mappings().size(), 3u);
}

// ---- populate over a walked forest ------------------------------------------

const DB_INPUT_PORT_TYPE kDatain = static_cast<DB_INPUT_PORT_TYPE>(0);
const DB_OUTPUT_PORT_TYPE kDataout = static_cast<DB_OUTPUT_PORT_TYPE>(1);

// A bridge that knows no routing element for any terminal: both lookups return a null node. It
// lets a record have a bridge without a routing netlist.
struct TEST_BRIDGE : U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL {
    explicit TEST_BRIDGE(U2B2_NETLIST::NETLIST* atoms) : ATOM_ROUTE_NETLIST_BRIDGE_IMPL(atoms, nullptr) {}
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::OTERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::ITERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
};

// The test graph's LAB place block at (1, 1) stands for the bottom tile
// DCM_WALK (cc_dcm_io_b_0); its two LEs are the sub-blocks GCLK_CLUSTER_2 and
// GCLK_CLUSTER_9. Routing elements (LOCAL):
//   0 clkin[0] -> 1 MUX_INPUT[11] (in GCLK_CLUSTER_2)       from input clkin
//   2 CLOCK_OUT[0] (in GCLK_CLUSTER_9) -> 3 gclk_tribuf[9]  from bidirectional pad
//   4 gclk[10] -> 5 gclk_tribuf[10]                         from input gclk
//   6 <root name> -> 7 atom 1's data input                  from input data
class XjDcmWalk : public ::testing::Test {
protected:
    void SetUp() override {
        // Family 41 is one of the two for which the registrar creates this module.
        env.reset(new u2test::DEVICE_ENV(false, static_cast<DEV_FAMILY_ENUM>(41), 10));
        route = env->die->get_route_info();
        place = env->die->get_place_info();
        lab = env->place_gid(1, 1, 0);
        // Takes the first two LEs found at (1, 1). Their order is fixed from here on: le[0] stands
        // for GCLK_CLUSTER_2 and le[1] for GCLK_CLUSTER_9.
        for (const unsigned gid : place->get_blocks_at_coordinate(1, 1))
            if (place->get_place_block(gid)->get_element_enum() == DEV_ELEMENT_LE && le.size() < 2) le.push_back(gid);
        // Fatal, because the rest of the setup indexes both entries.
        ASSERT_EQ(le.size(), 2u);
        device = make_dcm_device();
        IHC_BLOCK* b = device->get_block(BCM_SYMBOL("cc_dcm_io_b_0"));
        // An extra port for the case that keeps a clock index: the mapped name gclk[3] must exist
        // in the device to have an id. It is added before finalize_block is run again.
        b->add_port("gclk[3]", IHC_PORT_TYPE_INPUT);
        device->add_bcm_intent_instance(BCM_SYMBOL("cc_dcm_io_b_0"), BCM_SYMBOL("DCM_WALK"));
        device->finalize_block();
        // The tile gets the coordinates of the graph's LAB block, which is how the device side and
        // the routing side come to mean the same place.
        device->add_uid_mapping(BCM_SYMBOL("DCM_WALK"), 1, 1, 0);
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        walker.reset(new U2B2_BLC_WALKER());
        // The walker goes into the bundle as a raw pointer and stays owned by the fixture.
        DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip.get(), nullptr, nullptr, walker.get()));
        // The records of another fixture may have made one at their end.
        manager = U2B2_CFG_DB_MANAGER::get_or_create_instance();
        // Created after the manager and, in TearDown, released before it.
        db.reset(new U2B2_CFG_DB());
        a1 = builder.atom(1, static_cast<CDB_ATOM_TYPE>(0));
        u2test::NETLIST_BUILDER::iterm(a1, kDatain, 0);
        // Atom 2, at the second LE, is in the record of one test only.
        a2 = builder.atom(2, static_cast<CDB_ATOM_TYPE>(0));
        u2test::NETLIST_BUILDER::iterm(a2, kDatain, 0);
        for (unsigned i = 0; i < 2; ++i) {
            const DYGR_PLACE_BLOCK* pb = place->get_place_block(le[i]);
            // Atom ids start at 1: atom 1 sits on le[0] and atom 2 on le[1].
            manager->set_location(i + 1, GEN_COORD(pb->get_x(), pb->get_y(), pb->get_z(), 0));
        }
        view.reset(new U2B2_NETLIST::ATOM_NETLIST(builder.netlist.get(), nullptr));
        bridge.reset(new TEST_BRIDGE(view.get()));
        // Puts all eight elements at the tile first. The calls of name() with a LE further down
        // then move elements 1 and 2 to their sub-blocks, so this loop has to come before them.
        for (unsigned i = 0; i < 8; ++i) {
            env->die->set_location(element(i), 1, 1, 0);
            env->die->set_location_index(element(i), static_cast<int>(i));
        }
        // The parent links and the names set below are what give an element inside a LE a path
        // such as "/GCLK_CLUSTER_2/".
        place->get_hierarchy_info()->set_parent(le[0], lab);
        place->get_hierarchy_info()->set_parent(le[1], lab);
        env->die->set_element_name(le[0], 13, "GCLK_CLUSTER_2");
        env->die->set_element_name(le[1], 13, "GCLK_CLUSTER_9");
        name(0, "clkin[0]", true);
        name(1, "MUX_INPUT[11]", false, 0);
        // Both a port of the tile and a port inside cluster 9: the walk can start at it, and the
        // edge still has the cluster in its path.
        name(2, "CLOCK_OUT[0]", true, 1);
        name(3, "gclk_tribuf[9]");
        name(4, "gclk[10]", true);
        name(5, "gclk_tribuf[10]");
        // Element 6 is left without a name or a tree here. Tests that need the data port add both
        // through data_root.
        name(7, "d_in");
        // Three trees of one edge each, one for each kind of edge the creator acts on.
        child(root(0), 1);
        child(root(2), 3);
        child(root(4), 5);
        // Ties the tile's ports to the root elements. A tree whose root is tied to no port is not
        // reached from the top level.
        route->set_block_icd_port_gid(lab, "INPUT", "clkin", element(0));
        route->set_block_icd_port_gid(lab, "BIDIR", "pad", element(2));
        route->set_block_icd_port_gid(lab, "INPUT", "gclk", element(4));
        route->set_block_icd_port_gid(lab, "INPUT", "data", element(6));
        // Makes element 7 input 0 of the LE that holds atom 1, so the data tree ends at a logical
        // port.
        route->set_block_port_info(element(7), le[0], kDatain, 0);
        creator.create_configs(device->get_intent_instance(device->get_path("DCM_WALK")), db.get());
        record = db->get_config(BCM_SYMBOL("DCM_WALK"));
        // The bridge is given to the record before a test calls populate_config on it.
        record->set_netlist_bridge(bridge.get());
    }
    void TearDown() override {
        // The bundle points to the chip and the walker, so it goes before those members do.
        DBCM_BUNDLE_SINGLETON::destroy_instance();
        db.reset();  // the records leave the manager first
        U2B2_CFG_DB_MANAGER::destroy_instance();
    }
    // Turns the small numbers of the drawing above into global ids of LOCAL routing elements.
    unsigned element(unsigned i) const { return env->route_gid(DEV_ELEMENT_LOCAL, i); }
    // Element i as a port of the tile (interface: a top-level port), or of
    // LE `sub` (its path the LE's name).
    void name(unsigned i, const std::string& port, bool interface = false, int sub = -1) {
        // With a LE given, the element is identified as a LE port and moved to that LE's
        // coordinates. Otherwise it stays at the tile and is identified as a LAB port.
        if (sub >= 0) {
            route->set_blc_identifiers(DEV_ELEMENT_LOCAL, static_cast<int>(i), DEV_ELEMENT_LE, "INPUT", port);
            const DYGR_PLACE_BLOCK* b = place->get_place_block(le[sub]);
            env->die->set_location(element(i), b->get_x(), b->get_y(), b->get_z());
            env->die->set_location_index(element(i), static_cast<int>(i));
        } else {
            route->set_blc_identifiers(DEV_ELEMENT_LOCAL, static_cast<int>(i), DEV_ELEMENT_LAB, "INPUT", port);
        }
        // Independent of the branch above, so an element inside a LE can be a top-level port as
        // well, as element 2 is.
        if (interface)
            route->set_blc_icd_port_name(DEV_ELEMENT_LOCAL, static_cast<int>(i), DEV_ELEMENT_LAB, "INPUT", port);
    }
    // Returns the id of the new tree node, which child() needs as its parent. It is not the
    // element's own id.
    VGL::UID32 root(unsigned i) { return entry.get_blc_re_network()->add_root(VGL::UID32(element(i))); }
    VGL::UID32 child(VGL::UID32 parent, unsigned i) {
        return entry.get_blc_re_network()->add_child(parent, VGL::UID32(element(i)));
    }
    // The data port's root element named `text`, leading to atom 1.
    void data_root(const std::string& text) {
        // Has to run before populate_config, which reads the names and walks the trees.
        name(6, text, true);
        child(root(6), 7);
    }
    static std::string property(const U2B2_CONFIG* config, const char* name) {
        VSYM value;
        if (!config->properties().find_symbol(U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::vsym(name), value))
            return "<unset>";
        return value.cname();
    }

    std::unique_ptr<u2test::DEVICE_ENV> env;
    DYGR_ROUTE_INFO* route = nullptr;
    DYGR_PLACE_INFO* place = nullptr;
    unsigned lab = 0;
    std::vector<unsigned> le;
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    // Kept here because the bundle is given only a plain pointer.
    std::unique_ptr<U2B2_BLC_WALKER> walker;
    U2B2_CFG_DB_MANAGER* manager = nullptr;
    u2test::NETLIST_BUILDER builder;
    CDB_ATOM_NODE* a1 = nullptr;
    CDB_ATOM_NODE* a2 = nullptr;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST> view;
    std::unique_ptr<TEST_BRIDGE> bridge;
    CDB_CHIP_DB_ENTRY entry{0};
    std::unique_ptr<U2B2_CFG_DB> db;
    U2B2_CONFIG* record = nullptr;
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE creator;
};

TEST_F(XjDcmWalk, PopulateWalksInputAndBidirectionalPorts) {
    data_root("DATA");
    MSG_CAPTURE capture;
    creator.populate_config(record, &entry, device.get());
    EXPECT_TRUE(capture.has_debug("::populate_config DCM_WALK"));
    // From clkin: the clock mux of cluster 2.
    EXPECT_EQ(property(record->get_child(BCM_SYMBOL("gmux2")), "att_premuxsel"), "GCLK_INPUT_11");
    // The tree from clkin ends in MUX_INPUT[11] of cluster 2, and the 11 gives IN11.
    EXPECT_EQ(property(record->get_child(BCM_SYMBOL("gmux2")), "att_gclkmuxsel"), "IN11");
    // From the bidirectional pad: cluster 9's clock output onto gclk_tribuf.
    EXPECT_EQ(property(record, "att_gclktri9_pre"), "GCLK9");
    // The tile is at first coordinate 1, below the data register like the one at 111, so the
    // upward bus line passes.
    EXPECT_EQ(property(record, "att_gclktri9_final_up"), "GCLK9A_UP");
    EXPECT_EQ(property(record, "att_gclktri9_final_dn"), "TRI9_DN");
    // From gclk: a clock line, tri-stated, its bus lines passing.
    EXPECT_EQ(property(record, "att_gclktri10_pre"), "TRISTATE10");
    // The gclk tree is an edge between the two clock lines: the line itself is tri-stated while
    // its bus line passes.
    EXPECT_EQ(property(record, "att_gclktri10_final_up"), "GCLK10A_UP");
    // Each edge once: the second pass finds the input trees walked.
    int mux_edges = 0;
    // Counts lines that match exactly, because has_debug would be just as content with two.
    for (const std::string& line : capture.debug_lines()) mux_edges += line == "Edge: clkin[0] => MUX_INPUT[11]";
    EXPECT_EQ(mux_edges, 1);
    // A record of another type is left alone.
    U2B2_CONFIG lab_record;
    lab_record.set_hpath(device->get_path("LAB_X1_Y1"));
    // The populate before this wrote many lines; they are removed so that silence can be tested.
    capture.clear();
    creator.populate_config(&lab_record, &entry, device.get());
    EXPECT_TRUE(capture.debug_lines().empty());
}

struct MAP_CASE {
    // Becomes the name of the generated test.
    const char* name;
    const char* root;      // the data port's root element
    const char* mapped;    // the port mapped to, null: the error below
    const char* error;
};

class XjDcmPortMap : public XjDcmWalk, public ::testing::WithParamInterface<MAP_CASE> {};

TEST_P(XjDcmPortMap, TopLevelNamesKeepClockIndicesOnly) {
    const MAP_CASE& c = GetParam();
    // Name and tree must be there before populate_config, and so must the atom, whose ports are
    // the ones mapped.
    data_root(c.root);
    record->add_atom(1);
    creator.populate_config(record, &entry, device.get());
    U2B2_PORT_MAP_DB pm;
    const U2B2_LOGICAL_PORT logical = U2B2_ATOM_PORT(1, kDatain, 0);
    // The map type is 1 for top level and 0 for timing. The register test above reads type 0 as
    // well.
    const U2B2_PORT_MAP_TYPE_ENUM top = static_cast<U2B2_PORT_MAP_TYPE_ENUM>(1);
    const U2B2_PORT_MAP_TYPE_ENUM timing = static_cast<U2B2_PORT_MAP_TYPE_ENUM>(0);
    // The refusal is tested on its own and the test ends here, since no mapping exists to compare.
    // The debug line shows the name in lower case although the root element is DATA[2].
    if (!c.mapped) {
        MSG_CAPTURE capture;
        EXPECT_EQ(internal_error_of([&] { creator.port_map_top_level(&pm, record, chip.get()); }), c.error);
        EXPECT_TRUE(capture.has_debug("Port data[2] does not have a zero index"));
        return;
    }
    MSG_CAPTURE capture;
    creator.port_map_timing(&pm, record, chip.get());
    creator.port_map_top_level(&pm, record, chip.get());
    // The expected id comes from the device by path and port name, so the test does not depend on
    // how ids are numbered.
    const VGL::UID32 id = device->get_port_id(device->get_path("DCM_WALK"), BCM_SYMBOL(c.mapped));
    // Exactly one id per map: a port reached once must not be entered twice.
    ASSERT_EQ(pm.get(logical, top).size(), 1u);
    EXPECT_EQ(pm.get(logical, top)[0].m_val, id.m_val);
    ASSERT_EQ(pm.get(logical, timing).size(), 1u);
    EXPECT_EQ(pm.get(logical, timing)[0].m_val, id.m_val);
    EXPECT_TRUE(capture.has_debug("::port_map_timing DCM_WALK"));
    EXPECT_TRUE(capture.has_debug("::port_map_top_level DCM_WALK"));
    EXPECT_TRUE(capture.has_debug(std::string(" Portname: ") + c.mapped));
    EXPECT_TRUE(capture.has_debug("End of unmaps"));
}

// Names are lowered, and then the index is judged. GCLK[3] is a clock name and keeps its index as
// gclk[3]. DATA[0] loses the zero and becomes data. DATA[2] is refused, because the index is
// neither a clock's nor zero.
INSTANTIATE_TEST_SUITE_P(Cases, XjDcmPortMap,
                         ::testing::Values(MAP_CASE{"ClockIndexKept", "GCLK[3]", "gclk[3]", nullptr},
                                           MAP_CASE{"PlainName", "DATA", "data", nullptr},
                                           MAP_CASE{"ZeroIndexDropped", "DATA[0]", "data", nullptr},
                                           MAP_CASE{"OtherIndexRefused", "DATA[2]", nullptr,
                                                    "top_level_port_index == 0"}),
                         [](const ::testing::TestParamInfo<MAP_CASE>& i) { return std::string(i.param.name); });

TEST_F(XjDcmWalk, UnmapsInTheTopLevelMapOnly) {
    // data -> atom 1; atom 1's output (element 8) -> atom 2 (element 9), so
    // atom 2's input and atom 1's output are reached from no top-level port.
    u2test::NETLIST_BUILDER::oterm(a1, kDataout, 0)->insert_fanout(a2->get_input_term_by_type(kDatain, 0));
    // SetUp placed elements 0 to 7 only, so the two new ones need their locations here.
    for (unsigned i = 8; i < 10; ++i) {
        env->die->set_location(element(i), 1, 1, 0);
        env->die->set_location_index(element(i), static_cast<int>(i));
    }
    name(8, "a1_out");
    name(9, "a2_in");
    // This root is tied to no port of the tile, unlike the ones in SetUp, so atom 2's input stays
    // out of reach from the top level.
    child(root(8), 9);
    // Element 8 is the output of atom 1's LE and element 9 the input of atom 2's. The tree between
    // them matches the netlist connection made above.
    route->set_block_port_gid(le[0], kDataout, 0, element(8));
    route->set_block_port_info(element(9), le[1], kDatain, 0);
    data_root("DATA");
    record->add_atom(1);
    record->add_atom(2);
    creator.populate_config(record, &entry, device.get());
    U2B2_PORT_MAP_DB pm;
    const U2B2_LOGICAL_PORT in1 = U2B2_ATOM_PORT(1, kDatain, 0);
    const U2B2_LOGICAL_PORT in2 = U2B2_ATOM_PORT(2, kDatain, 0);
    const U2B2_LOGICAL_PORT out1 = U2B2_ATOM_PORT(1, kDataout, 0);
    MSG_CAPTURE capture;
    creator.port_map_timing(&pm, record, chip.get());
    // Checked between the two calls, since afterwards it could not be told which of them made the
    // unmap.
    EXPECT_FALSE(pm.has_unmap(in2));
    EXPECT_FALSE(pm.has_timing_unmap(in2));
    creator.port_map_top_level(&pm, record, chip.get());
    EXPECT_TRUE(pm.has_unmap(in2));
    EXPECT_TRUE(pm.has_unmap(out1));
    // Atom 1's input is reached from the data port, so it is mapped and not unmapped.
    EXPECT_FALSE(pm.has_unmap(in1));
    EXPECT_EQ(pm.get(in1, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(1)).size(), 1u);
    // The lines of one tile's top-level maps against the golden.
    std::string text;
    // The capture also holds the lines of the timing map. Collecting starts at the heading of the
    // top-level map and stops at the first "End of unmaps" after it.
    bool in_top = false;
    for (const std::string& line : capture.debug_lines()) {
        if (line == "::port_map_top_level DCM_WALK") in_top = true;
        if (!in_top) continue;
        text += line + "\n";
        if (line == "End of unmaps") break;
    }
    // The whole text is compared, with a newline after each line. A change in wording or order of
    // these debug lines needs a matching change in the golden file.
    EXPECT_EQ(text, vxtest::read_file(std::string(VX_TEST_DATA_DIR) + "/u2b2/dcm_tile_maps.golden"));
}

// ---- translator -------------------------------------------------------------------

// Element types and top-level locations by atom id; nothing else is asked.
class GROUPING_NETLIST : public U2B2_NETLIST::NETLIST {
public:
    // Begin and end are both null iterators and get_node gives a null node, so this netlist cannot
    // be walked. Grouping has to work from the ids it is given.
    U2B2_NETLIST::NODE_ITERATOR_PTR node_begin() const override { return U2B2_NETLIST::NODE_ITERATOR_PTR(); }
    U2B2_NETLIST::NODE_ITERATOR_PTR node_end() const override { return U2B2_NETLIST::NODE_ITERATOR_PTR(); }
    U2B2_NETLIST::NODE_PTR get_node(unsigned) const override { return U2B2_NETLIST::NODE_PTR(); }
    bool has_location(unsigned id) const override { return places.count(id) != 0; }
    // at() throws for an id that was not added. The flag is ignored, and the answer is the same
    // for both values.
    DBCM_COORDINATE get_location(unsigned id, bool) const override { return places.at(id); }
    VSYM get_element_type(unsigned id, bool) const override { return types.at(id); }
    VSYM get_phys_impl(unsigned) const override { return VSYM(); }
    uint64_t get_lutmask(unsigned) const override { return 0; }
    uint64_t get_adder_lutmask(unsigned) const override { return 0; }
    void add(unsigned id, const char* element, int x, int y) {
        // The element name goes through LOCATION_ELEMENT_SYMBOL, and the tests write it in upper
        // case, unlike the tile types of the device.
        types[id] = LOCATION_ELEMENT_SYMBOL(element);
        places[id] = DBCM_COORDINATE(x, y, 0, 0);
    }
    std::map<unsigned, DBCM_COORDINATE> places;
    std::map<unsigned, VSYM> types;
};

TEST_F(XjDcm, GroupingByTileElement) {
    U2B2_XJ_DCM_TRANSLATOR_MODULE translator;
    GROUPING_NETLIST netlist;
    // Element and coordinates agree with a tile: (110, 3) is DCM_TOP and, on the next line, (111,
    // 0) is DCM_B111. Atom 3 is on a logic block; it has no record in db and grouping passes over
    // it.
    netlist.add(1, "CC_DCM_IO_T", 110, 3);
    netlist.add(2, "CC_DCM_IO_B_0", 111, 0);
    netlist.add(3, "LAB", 0, 1);
    std::set<unsigned> ids{1, 2, 3};
    MSG_CAPTURE capture;
    translator.group_atoms(&ids, &netlist, device.get(), &db);
    EXPECT_TRUE(tile("DCM_TOP")->has_atom(1));
    EXPECT_TRUE(tile("DCM_B111")->has_atom(2));
    EXPECT_TRUE(capture.has_debug("::group_atoms: added atom (atom_id=2 type=) to DCM_B111"));
    // A tile element where the device has no instance: the lookup's error.
    netlist.add(4, "CC_DCM_IO_M_1", 50, 50);
    // A set of its own, so the atoms grouped above are not handled again.
    std::set<unsigned> lost{4};
    EXPECT_EQ(internal_error_of([&] { translator.group_atoms(&lost, &netlist, device.get(), &db); }),
              "Could not find intent instance at (50,50,0)");
}

std::string setting(DBCM_CHIP& chip, const DBCM_DEVICE& d, const std::string& path, const char* attribute) {
    // Reads what was written to the chip, not the record. Paths here use slashes, while the debug
    // lines use dots.
    DBCM_INSTANCE& inst = chip.get_instance(d.get_path(path));
    return inst.symbol_exists(BCM_SYMBOL(attribute)) ? inst.get_symbol(BCM_SYMBOL(attribute)).cname() : "<unset>";
}

TEST_F(XjDcm, TranslatorWritesDefaultsThenProperties) {
    U2B2_XJ_DCM_TRANSLATOR_MODULE translator;
    U2B2_CONFIG* mid = tile("DCM_MID");
    // Input 10 of cluster 2 gives gmux2 its IN10, ENOUT and PRESET, the values looked for on the
    // chip below.
    edge(mid, "/", "clkin", 0, "/GCLK_CLUSTER_2/", "MUX_INPUT", 10);
    creator.set_gclk_tri_state_to_pass_through(mid, 5, false);
    // A foreign namespace's property and one on a child of another type.
    mid->get_child(BCM_SYMBOL("gmux2"))->properties().set_symbol(VSYM("att_engctrl"), VSYM("NOPRESET"));
    mid->get_child(BCM_SYMBOL("xother"))
        ->properties()
        .set_symbol(U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::vsym("att_other"), VSYM("OTHER_ON"));
    MSG_CAPTURE capture;
    // First the defaults are written for the tile and its sub-blocks, then the record's properties
    // over them. The other way round, the defaults would wipe out the settings.
    translator.translate(mid, chip.get());
    EXPECT_TRUE(capture.has_debug("::translate called on cc_dcm_io_m_2"));
    EXPECT_TRUE(capture.has_debug("+Attribute:DCM_MID.gmux2.att_gclkmuxsel -> IN10"));
    // The default is SELG5, so this value can only come from the property.
    EXPECT_EQ(setting(*chip, *device, "DCM_MID", "att_tristate_sel_gclk5"), "NOSELG5");
    EXPECT_EQ(setting(*chip, *device, "DCM_MID/gmux2", "att_gclkmuxsel"), "IN10");
    EXPECT_EQ(setting(*chip, *device, "DCM_MID/gmux2", "att_enout_sel"), "ENOUT");
    // The NOPRESET set under a plain name did not win: only properties in the "cc_dcm" namespace
    // are written.
    EXPECT_EQ(setting(*chip, *device, "DCM_MID/gmux2", "att_engctrl"), "PRESET");
    // gmux9 has a record but no properties. That its value is set at all shows the defaults pass
    // reaches children without settings.
    EXPECT_EQ(setting(*chip, *device, "DCM_MID/gmux9", "att_gclkmuxsel"), "IN0");  // default only
    // Here a property does exist in the right namespace, but the child's type is not one the
    // translator handles, so the default stays.
    EXPECT_EQ(setting(*chip, *device, "DCM_MID/xother", "att_other"), "OTHER_OFF");  // default only
    // Other types: silent.
    U2B2_CONFIG lab;
    lab.set_hpath(device->get_path("LAB_X1_Y1"));
    // Drops the lines of the first translation, so that the check below sees the logic block
    // alone.
    capture.clear();
    translator.translate(&lab, chip.get());
    EXPECT_TRUE(capture.debug_lines().empty());
    // Without a path the type cannot be found. This is an internal error, unlike a record of
    // another type, which is passed over in silence.
    U2B2_CONFIG no_path;
    EXPECT_EQ(internal_error_of([&] { translator.translate(&no_path, chip.get()); }), "bcm_hpath != NULL");
}

TEST_F(XjDcm, TranslatorTypes) {
    U2B2_XJ_DCM_TRANSLATOR_MODULE translator;
    // Tile variants count as dcm types, the multiplexer inside them does not.
    EXPECT_TRUE(translator.is_dcm_type(BCM_SYMBOL("cc_dcm_io_m_2")));
    EXPECT_FALSE(translator.is_dcm_type(BCM_SYMBOL("dcm_gmux")));
    EXPECT_TRUE(translator.is_bottom_dcm_type(BCM_SYMBOL("cc_dcm_io_b_lpmux_1")));
    EXPECT_FALSE(translator.is_bottom_dcm_type(BCM_SYMBOL("cc_dcm_io_t")));
    // A separate question from is_dcm_type: switch_mux is translated, while "dcm", the name of the
    // module, is not a block type to translate.
    EXPECT_TRUE(translator.is_translated_type(BCM_SYMBOL("switch_mux")));
    EXPECT_FALSE(translator.is_translated_type(BCM_SYMBOL("dcm")));
}

TEST(XjDcmRegistrar, ModuleForFamiliesFortyOneAndTenOnly) {
    U2B2_XJ_DCM_REGISTRAR* registrar = nullptr;
    // The registry holds registrars of several modules by base pointer, so the right one is found
    // by its dynamic type.
    for (U2B2_MODULE_REGISTRAR* r : U2B2_MODULE_REGISTRY::get_instance()->registrars())
        if (auto* d = dynamic_cast<U2B2_XJ_DCM_REGISTRAR*>(r)) registrar = d;
    ASSERT_NE(registrar, nullptr);
    // For a family it does not serve, the registrar returns null and raises no error.
    for (int family : {8, 11, 77}) EXPECT_EQ(registrar->create(static_cast<DEV_FAMILY_ENUM>(family)), nullptr);
    for (int family : {41, 10}) {
        U2B2_MODULE* module = registrar->create(static_cast<DEV_FAMILY_ENUM>(family));
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->get_type(), BCM_SYMBOL("dcm"));
        // The module asks to be run on blocks without atoms too.
        EXPECT_TRUE(module->run_on_empty_blocks());
        EXPECT_NE(dynamic_cast<U2B2_XJ_DCM_CONFIG_CREATOR_MODULE*>(module->get_config_creator_module()), nullptr);
        // create() returns a new module that the caller owns, one per call.
        delete module;
    }
}

// ---- property table walk ----------------------------------------------------------

TEST(PropertyTableSymbols, SymbolEntriesInKeyOrder) {
    std::unique_ptr<VSYM_PROPERTY_TABLE> t(VSYM_PROPERTY_TABLE::create());
    // The entries are added out of order, so the sorted result cannot be a by-product of
    // insertion.
    t->set_symbol(VSYM("zeta"), VSYM("z"));
    // An integer entry, which the walk over symbol entries has to leave out.
    t->set_int32(VSYM("alpha_int"), 3);
    // Sorted by its full name, cc_dcm::beta, which puts it between alpha and zeta.
    t->set_symbol(U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::vsym("beta"), VSYM("b"));
    t->set_symbol(VSYM("alpha"), VSYM("a"));
    // Setting the same key again replaces the value and adds no second entry, so alpha appears
    // once, as a2.
    t->set_symbol(VSYM("alpha"), VSYM("a2"));
    std::vector<std::string> seen;
    for (const auto& e : t->symbol_entries()) seen.push_back(e.first.get_full_name() + "=" + e.second.cname());
    EXPECT_EQ(seen, (std::vector<std::string>{"alpha=a2", "cc_dcm::beta=b", "zeta=z"}));
}

}  // namespace
