// The timing interface over profile dies and dies of explicit tables: the
// shape of delay trees, their delays against a reference Elmore sum, the
// readers of router-node delays, the fix-up of family 50, and the source and
// sink block selection (priorities, wire scans, preferred sources, LEIM names).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "diagpost.h"
#include "dygr_builder_test_support.h"
#include "dygr_rc_reference.h"
#include "dygr_tim_interface.h"
#include "rcmodeler.h"
#include "routinggraph.h"
#include "spiceengine.h"
#include "startupopts.h"

namespace {

using dygrtest::PROFILE_DEVICE;
using dygrtest::PROFILE_OPTIONS;
using dygrtest::error_of;
using dygrtest::family_options;
using NODE = s_tim_delay_tree_node;
using TABLES = DYGR_DIE_TABLES;

// Owns a tree and frees it.
struct TREE {
    // Takes ownership of a finished tree. Nodes hung below the root later are released with it, so
    // one TREE per root is enough, and a node that has a parent must not get its own.
    explicit TREE(NODE* r) : root(r) {}
    // The call needs no interface object, so the tree doesn't depend on which DYGR_TIM_INTERFACE
    // built it.
    ~TREE() { DYGR_TIM_INTERFACE::delete_delay_tree(root); }
    NODE* root;
};

const DYGR_ROUTE_INFO* routes(const PROFILE_DEVICE& d) { return d.die()->get_route_info(); }

// The first gid of a type at a tile.
unsigned gid_at(const PROFILE_DEVICE& d, DEV_ELEMENT_ENUM type, int x, int y, int k = 0) {
    // A linear scan over the elements of one type. The index i counts within the type and has to
    // be turned into a global id before the element can be read. The position and the index k must
    // both match, and the first hit wins.
    const DYGR_ROUTE_INFO* r = routes(d);
    for (unsigned i = 0; i < r->get_num_element(type); ++i) {
        const unsigned gid = r->get_global_id(type, i);
        const DYGR_ROUTE_ELEMENT* re = r->get_route_element(gid);
        if (re->get_x() == x && re->get_y() == y && re->get_index() == k) return gid;
    }
    // A miss is reported by this sentinel, not by an error, so a caller that depends on the
    // profile having the element must check for it.
    return DEV_ILLEGAL_GLOBAL_ID;
}

// The first fanout of a gid of a type.
unsigned fanout_of_type(const PROFILE_DEVICE& d, unsigned gid, DEV_ELEMENT_ENUM type) {
    const DYGR_ROUTE_ELEMENT* re = routes(d)->get_route_element(gid);
    // The accessor below also numbers the purely redundant edges. Stopping at the first of them
    // keeps the helper on real connections, so an element reachable just over a redundant edge
    // counts as not found.
    for (int e = 0; e < re->get_first_purely_redundant_edge(); ++e) {
        const unsigned f = re->get_fanout_incl_purely_redundant_edges(e);
        if (routes(d)->get_route_element(f)->get_element_enum() == type) return f;
    }
    return DEV_ILLEGAL_GLOBAL_ID;
}

// ---- trees --------------------------------------------------------------------

TEST(DygrTimInterface, OneGidGivesSourceRoutingNodeAndSink) {
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), true);
    const unsigned lab_line = gid_at(device, DEV_ELEMENT_LAB_LINE, 1, 1);
    // One gid makes a tree of three nodes: a source block the builder selects, the routing node
    // for the gid, and a sink block it selects.
    TREE tree(tim.build_delay_tree({lab_line}));
    NODE* root = tree.root;
    ASSERT_EQ(1u, root->num_children);
    NODE* re = root->children[0];
    ASSERT_EQ(1u, re->num_children);
    NODE* sink = re->children[0];
    EXPECT_EQ(0u, sink->num_children);
    EXPECT_EQ(lab_line, re->gid);
    // DEV_ELEMENT_MAX as the block type marks a routing node. The source and sink nodes carry a
    // real block type instead.
    EXPECT_EQ(DEV_ELEMENT_MAX, re->blk_type);
    EXPECT_EQ(DEV_ELEMENT_LE_FF, root->blk_type);
    // The root has no output port left because the builder moves it one node down. A reader
    // looking for the source's port must look at the first routing node.
    EXPECT_EQ(DB_MAX_OUTPUT_PORT_TYPE, root->oport_type);
    EXPECT_EQ(10, re->oport_type);  // the LE_FF's output port, moved to the node it drives
    EXPECT_EQ(DEV_ELEMENT_LE_COMB, sink->blk_type);
    EXPECT_EQ(17, sink->iport_type);  // four LAB data inputs
    EXPECT_EQ(DB_MAX_INPUT_PORT_TYPE, root->iport_type);
    // A freshly built tree holds this huge value as its delay until a model annotates it, so a
    // delay read too early stands out.
    EXPECT_EQ(1.0e30f, sink->rise_delay);
    EXPECT_EQ(1, tim.get_num_router_nodes(root));
    // Positions count routing nodes from 1 and leave out the source block. With one gid, position
    // 1 is the node and position 2 would be the sink block, which the next check expects to be
    // refused.
    EXPECT_EQ(re, tim.get_nth_router_node(root, 1));
    EXPECT_EQ("curr->num_children == 1", error_of([&] { tim.get_nth_router_node(root, 2); }));
    EXPECT_EQ("gids.size() >= 1", error_of([&] { tim.build_delay_tree({}); }));
}

// A source, a wire and a LAB line of the profile of family 6.
std::vector<unsigned> three_hop_path(const PROFILE_DEVICE& device) {
    // The hops are found by following fanouts, not by coordinates, so neighbouring gids in the
    // result are connected in the routing graph. The order is driver first, which is the order
    // build_delay_tree takes.
    const unsigned source = gid_at(device, DEV_ELEMENT_LE_BUFFER, 1, 1);
    const unsigned wire = fanout_of_type(device, source, DEV_ELEMENT_V4);
    const unsigned lab_line = fanout_of_type(device, wire, DEV_ELEMENT_LAB_LINE);
    return {source, wire, lab_line};
}

// Checks annotation in two ways: absolute values against a separately computed reference, then the
// direction of change when a branch adds load. The tree is reused throughout, so each annotation
// overwrites the delays of the one before.
TEST(DygrTimInterface, AnnotatedDelaysAreTheElmoreSumUnderEveryLoad) {
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), true);
    const std::vector<unsigned> path = three_hop_path(device);
    // The lookup helpers report a miss by value, so the path is checked here before a tree is
    // built from it.
    ASSERT_EQ(0u, std::count(path.begin(), path.end(), DEV_ILLEGAL_GLOBAL_ID));
    TREE tree(tim.build_delay_tree(path));
    for (int kind : {0, 1}) {
        tim.annotate_delay_tree(tree.root, kind);
        dygrtest::RC_REFERENCE{device, kind}.expect_tree(tree.root);
    }
    // The loop leaves the numbers of model 1 in the tree. Going back to model 0 makes the delays
    // saved below comparable with those taken after the branch is added.
    tim.annotate_delay_tree(tree.root, 0);
    // The three nodes are looked up while the path is still unbranched, because the walk to the
    // nth routing node expects one child per node. The pointers stay usable after the branch is
    // added.
    const NODE* source = tim.get_nth_router_node(tree.root, 1);
    const NODE* wire = tim.get_nth_router_node(tree.root, 2);
    const NODE* line = tim.get_nth_router_node(tree.root, 3);
    const DYGR_DELAY source_before = tim.get_router_node_delay(source, false);
    const DYGR_DELAY wire_before = tim.get_router_node_delay(wire, false);
    const DYGR_DELAY line_before = tim.get_router_node_delay(line, false);
    // A branch from the wire loads it and every node above it: the delay through the wire into
    // the LAB line (what the builder reads as the wire's delay) grows, and so does the source's;
    // the LAB line's own stays.
    tim.add_fanout_path(tree.root, 2, {fanout_of_type(device, path[1], DEV_ELEMENT_V4)});
    // Adding a path changes the shape of the tree but not the stored delays, so the new load shows
    // up after another annotation.
    tim.annotate_delay_tree(tree.root, 0);
    dygrtest::RC_REFERENCE{device, 0}.expect_tree(tree.root);
    // The original LAB line must remain child 0 of the wire, because the wire's delay is read from
    // its first child. If the branch took that place, the comparisons below would measure another
    // path.
    ASSERT_EQ(line, wire->children[0]);
    EXPECT_GT(tim.get_router_node_delay(wire, false).rise_delay, wire_before.rise_delay);
    EXPECT_GT(tim.get_router_node_delay(wire, false).fall_delay, wire_before.fall_delay);
    EXPECT_GT(tim.get_router_node_delay(source, false).rise_delay, source_before.rise_delay);
    EXPECT_FLOAT_EQ(line_before.rise_delay, tim.get_router_node_delay(line, false).rise_delay);
    // The count matches the annotations run so far: two in the loop, one to return to model 0 and
    // one after the branch, 2 + 1 + 1 = 4. Building the tree and adding the path don't add to it.
    EXPECT_EQ(4u, tim.get_num_fdi_paths_sampled());
    // Models exist for kinds 0 and 1. Kind 2 fails at the lookup, before a delay is touched.
    EXPECT_EQ("tapi_i != m_tapi_advanced_spice_rc_container.end()", error_of([&] { tim.annotate_delay_tree(tree.root, 2); }));
}

// Each model annotates over the die the timing interface hands it, whichever
// device is current; a model handed no die refuses to annotate.
TEST(DygrTimInterface, TheModelsAnnotateOverTheDevicesOwnDie) {
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), true);
    for (int kind : {0, 1}) {
        ASSERT_NE(nullptr, tim.get_model(kind));
        EXPECT_EQ(device.die(), tim.get_model(kind)->get_die_info());
    }
    TREE tree(tim.build_delay_tree(three_hop_path(device)));
    // With no current device set, a model that found its die through that global would have
    // nothing to work on. Matching the reference here shows that the die comes from the interface.
    DMGR_UTILITY::set_current_device(nullptr);
    tim.annotate_delay_tree(tree.root, 0);
    dygrtest::RC_REFERENCE{device, 0}.expect_tree(tree.root);
    // Built directly with null pointers, outside the interface, so nothing has handed this model a
    // die.
    TAPI_ADVANCED_SPICE_RC bare(static_cast<DEV_FAMILY_ENUM>(6), 1, nullptr, nullptr, 0, false, false);
    // The current device is put back before the bare model runs. Its refusal is then due to the
    // die it lacks and not to an empty global, and it shows that the model doesn't fall back on
    // the current device.
    DMGR_UTILITY::set_current_device(device.device());
    EXPECT_EQ("the RC model was handed no die with a routing graph",
              error_of([&] { bare.annotate_vpr_delay_tree(tree.root); }));
}

// A routing node's delay is read at its first child, because that is where the signal has passed
// through the node. For the first routing node the child's arrival is the answer. For a later one,
// the node's own arrival is subtracted, unless the last argument asks for the plain arrival.
TEST(DygrTimInterface, RouterNodeDelaysAreArrivalsOrDifferences) {
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    TREE tree(tim.build_delay_tree(three_hop_path(device)));
    tim.annotate_delay_tree(tree.root, 0);
    const NODE* first = tim.get_nth_router_node(tree.root, 1);
    const NODE* second = tim.get_nth_router_node(tree.root, 2);
    EXPECT_EQ(DYGR_DELAY(*second), tim.get_router_node_delay(first, false));
    // Worked for node 2: the arrival at its child, the LAB line, minus the arrival at node 2
    // itself. Rise and fall are subtracted together.
    DYGR_DELAY diff(*second->children[0]);
    diff -= DYGR_DELAY(*second);
    EXPECT_EQ(diff, tim.get_nth_router_node_delay(tree.root, 2, false));
    EXPECT_EQ(DYGR_DELAY(*second->children[0]), tim.get_nth_router_node_delay(tree.root, 2, true));
    // The sink delay is the arrival at the leaf. Below the second routing node come the LAB line
    // and then the sink block, hence the two steps down.
    EXPECT_EQ(DYGR_DELAY(*second->children[0]->children[0]), tim.get_sink_delay(tree.root));
    EXPECT_EQ("m_dygr_die_info_body->is_router_id( node->gid )",
              error_of([&] { tim.get_router_node_delay(tree.root, false); }));
}

struct ROUNDING_CASE {
    // Becomes the suffix of the generated test name, so it has to be unique within the suite and
    // made of letters and digits.
    const char* name;
    // The child's arrival minus the node's own, in the units of the delay fields. A negative value
    // means the signal seems to reach the child before the node.
    float difference;
    // True where the reader is expected to return exactly 0 instead of the small negative
    // difference.
    bool zeroed;
};

class DygrTimRounding : public ::testing::TestWithParam<ROUNDING_CASE> {};

TEST_P(DygrTimRounding, NegativeNoiseBelowAHundredThousandthIsZero) {
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    const std::vector<unsigned> path = three_hop_path(device);
    // The nodes are made by hand to control their delays exactly. Passing DEV_ELEMENT_MAX makes
    // them routing nodes, and there is no source or sink block in this tree.
    NODE* a = tim.create_delay_tree_node(path[0], DEV_ELEMENT_MAX);
    NODE* b = tim.create_delay_tree_node(path[1], DEV_ELEMENT_MAX);
    NODE* c = tim.create_delay_tree_node(path[2], DEV_ELEMENT_MAX);
    // The node under test, b, needs a routing node above it. Directly below a source block its
    // delay would be read as a plain arrival, and no subtraction would take place.
    tim.add_child_node(a, b);
    tim.add_child_node(b, c);
    // Owning a is enough, since b and c hang below it by now.
    TREE tree(a);
    c->rise_delay = c->fall_delay = 1e-10f;
    // Subtracting the case's difference puts b later than c when the difference is negative: for
    // -3e-16, b is 1e-10 + 3e-16 and c is 1e-10.
    b->rise_delay = b->fall_delay = 1e-10f - GetParam().difference;
    const DYGR_DELAY d = tim.get_router_node_delay(b, false);
    // The expected value is recomputed from the stored floats and not taken from the parameter.
    // The subtraction that set b has already rounded, so an exact comparison with the parameter
    // could fail.
    const float want = GetParam().zeroed ? 0.0f : c->rise_delay - b->rise_delay;
    EXPECT_EQ(want, d.rise_delay);
    EXPECT_EQ(want, d.fall_delay);
    // A node may have one parent. c already hangs below b, and a second parent would make it
    // reachable twice when the tree is walked or freed.
    EXPECT_EQ("child_node->u.parent == NULL", error_of([&] { tim.add_child_node(a, c); }));
}

// The first two cases lie on either side of the limit. Against an arrival of 1e-10, a difference
// of -3e-16 is 3 millionths and becomes 0, while -3e-15 is 3 hundred-thousandths and stays
// negative. The positive case shows that ordinary differences pass unchanged.
INSTANTIATE_TEST_SUITE_P(Differences, DygrTimRounding,
                         ::testing::Values(ROUNDING_CASE{"Minus3e16", -3e-16f, true},
                                           ROUNDING_CASE{"Minus3e15", -3e-15f, false},
                                           ROUNDING_CASE{"Positive", 4e-12f, false}),
                         [](const ::testing::TestParamInfo<ROUNDING_CASE>& info) { return std::string(info.param.name); });

// Covers three outcomes of the fix-up: an illegal node with a parent, an illegal root, and a node
// without a gid, which is an error.
TEST(DygrTimInterface, FixUpReplacesBothDelaysOfAnIllegalNode) {
    PROFILE_DEVICE device(family_options(50));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    NODE* parent = tim.create_delay_tree_node(0x01000000u, DEV_ELEMENT_MAX);
    NODE* child = tim.create_delay_tree_node(0x01000001u, DEV_ELEMENT_MAX);
    tim.add_child_node(parent, child);
    TREE tree(parent);
    parent->rise_delay = 5e-11f;
    parent->fall_delay = 6e-11f;
    // Just the rise delay is out of range here. The fall delay is plausible, yet it's replaced
    // too, so the pair stays consistent.
    child->rise_delay = 2e-4f;
    child->fall_delay = 1e-10f;
    tim.fix_up_vpr_delay_tree(parent);
    // The replacement is the parent's delay plus 1e-10, taken separately for each edge: 5e-11 +
    // 1e-10 = 1.5e-10 for rise and 6e-11 + 1e-10 = 1.6e-10 for fall.
    EXPECT_FLOAT_EQ(1.5e-10f, child->rise_delay);
    EXPECT_FLOAT_EQ(1.6e-10f, child->fall_delay);
    // The root has no parent to derive a delay from, so an illegal value there resets both of its
    // delays to 0, including the fall delay that was still valid.
    parent->rise_delay = 1e30f;
    tim.fix_up_vpr_delay_tree(parent);
    EXPECT_EQ(0.0f, parent->rise_delay);
    EXPECT_EQ(0.0f, parent->fall_delay);
    // The bad gid sits on the child while the call starts at the parent, so the error also shows
    // that the fix-up descends into the tree.
    child->gid = DEV_ILLEGAL_GLOBAL_ID;
    EXPECT_EQ("node->gid != DEV_ILLEGAL_GLOBAL_ID", error_of([&] { tim.fix_up_vpr_delay_tree(parent); }));
}

TEST(DygrTimInterface, FanoutPathsHangBelowTheirDepth) {
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    const std::vector<unsigned> path = three_hop_path(device);
    TREE tree(tim.build_delay_tree(path));
    // Depth 0 is the source block itself, so the new path starts there as a second child and
    // shares no routing node with the first path.
    tim.add_fanout_path(tree.root, 0, {path[1]});
    ASSERT_EQ(2u, tree.root->num_children);
    EXPECT_EQ(path[1], tree.root->children[1]->gid);
    // An added path is completed with a sink block of its own, just as a built one is, and that
    // sink has an input port selected.
    ASSERT_EQ(1u, tree.root->children[1]->num_children);
    EXPECT_NE(DB_MAX_INPUT_PORT_TYPE, tree.root->children[1]->children[0]->iport_type);
    // Getting to depth 1 means stepping down from the root, which now has two children. The step
    // is ambiguous and is refused, so deeper branches must be added while the way down to them is
    // still single.
    EXPECT_EQ("fanout_node->num_children == 1", error_of([&] { tim.add_fanout_path(tree.root, 1, {path[1]}); }));
    // A node without children has no existing path to branch from, so even depth 0 is refused.
    TREE lone(tim.create_delay_tree_node(path[0], DEV_ELEMENT_MAX));
    EXPECT_EQ("fanout_node->num_children != 0", error_of([&] { tim.add_fanout_path(lone.root, 0, {path[1]}); }));
    EXPECT_EQ("gids.size() >= 1", error_of([&] { tim.add_fanout_path(tree.root, 0, {}); }));
}

TEST(DygrTimInterface, AnExtraLabSinkIsTheNextFreeLogicSubBlock) {
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    TREE tree(tim.build_delay_tree({gid_at(device, DEV_ELEMENT_LAB_LINE, 1, 1)}));
    NODE* re = tree.root->children[0];
    // The extra sink goes below the last routing node, next to the existing one. It's a different
    // block of the same type and uses the same input port type, so both sinks are loads on one
    // line.
    ASSERT_TRUE(tim.add_extra_lab_sink(tree.root));
    ASSERT_EQ(2u, re->num_children);
    EXPECT_NE(re->children[0]->gid, re->children[1]->gid);
    EXPECT_EQ(DEV_ELEMENT_LE_COMB, re->children[1]->blk_type);
    EXPECT_EQ(re->children[0]->iport_type, re->children[1]->iport_type);
    // A path ending in an IO tile's periphery sink has no LAB there.
    TREE io(tim.build_delay_tree({gid_at(device, DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT, 0, 3)}));
    // A failed request is reported by the return value and leaves the tree as it was, which the
    // child count confirms.
    EXPECT_FALSE(tim.add_extra_lab_sink(io.root));
    EXPECT_EQ(1u, io.root->children[0]->num_children);
}

TEST(DygrTimInterface, PowerSettingsReachEveryTileOfEveryModel) {
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), true);
    // The value 2 lies just past the valid range. It's tried before a valid setting is made, so
    // the checks below can't depend on it.
    EXPECT_EQ("tile_setting >= 0 && tile_setting < CDB_PWR_TILE_SETTING_MAX",
              error_of([&] { tim.set_pwr_tile_setting(static_cast<CDB_PWR_TILE_SETTING_ENUM>(2)); }));
    tim.set_pwr_tile_setting(static_cast<CDB_PWR_TILE_SETTING_ENUM>(1));
    for (int kind : {0, 1}) {
        const TAPI_ADVANCED_SPICE_RC* model = tim.get_model(kind);
        ASSERT_NE(nullptr, model);
        for (int tile = 0; tile < model->get_num_pwr_setting_tiles(); ++tile)
            EXPECT_EQ(1, model->get_pwr_setting_of_tile(tile));
    }
    // A low-power tile is slower by the model's factor.
    TREE tree(tim.build_delay_tree({gid_at(device, DEV_ELEMENT_LAB_LINE, 1, 1)}));
    // The setting lives in the models, not in the tree. Delays follow a changed setting after the
    // next annotation, which is why both readings are preceded by one.
    tim.annotate_delay_tree(tree.root, 0);
    const float slow = tim.get_sink_delay(tree.root).rise_delay;
    tim.set_pwr_tile_setting(static_cast<CDB_PWR_TILE_SETTING_ENUM>(0));
    tim.annotate_delay_tree(tree.root, 0);
    // The slow delay was copied out before the second annotation overwrote the tree. Setting 1 is
    // expected to give 1.25 times the delay of setting 0, within a millionth of the slow value.
    EXPECT_NEAR(1.25f * tim.get_sink_delay(tree.root).rise_delay, slow, 1e-6f * slow);
}

// ---- the sink z of family 50 ------------------------------------------------------

struct SINK_Z_CASE {
    const char* name;
    // Position of the driver along a line whose timing length the test sets to 4, so 2 is the
    // middle and 9 lies past the end.
    int driver_pos;
    // Compared after halving, so both z values of a pair are accepted: 39 stands for 38 or 39.
    int expected_z;
};

class DygrTimSinkZ : public ::testing::TestWithParam<SINK_Z_CASE> {};

TEST_P(DygrTimSinkZ, TheDriverPositionAlongALocalLinePicksTheSinkZ) {
    // The tables are changed before the device is made from them. Just the local line with index 0
    // at (1, 1) is altered, the same one gid_at picks below.
    TABLES t = dygr_profile_die(50, 8, 8);
    unsigned local = 0;
    for (std::size_t i = 0; i < t.elements.size(); ++i)
        if (t.elements[i].type == DEV_ELEMENT_LOCAL && t.elements[i].x == 1 && t.elements[i].y == 1 &&
            t.elements[i].index == 0) {
            t.elements[i].timing_length = 4;
            t.elements[i].driver_pos = GetParam().driver_pos;
            local = static_cast<unsigned>(i);
        }
    PROFILE_DEVICE device(family_options(50), t);
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    // The choice by driver position needs a device that places by z. Without this the checks below
    // would be about another selection rule.
    ASSERT_TRUE(tim.arch_use_z_coordinates());
    (void)local;
    TREE tree(tim.build_delay_tree({gid_at(device, DEV_ELEMENT_LOCAL, 1, 1, 0)}));
    const NODE* sink = tree.root->children[0]->children[0];
    const DYGR_PLACE_BLOCK* block = device.die()->get_place_info()->get_place_block(sink->gid);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(DEV_ELEMENT_LE_COMB, sink->blk_type);
    EXPECT_EQ(GetParam().expected_z / 2, block->get_z() / 2);
    // The source is matched by the local line's index: z 0.
    const DYGR_PLACE_BLOCK* source = device.die()->get_place_info()->get_place_block(tree.root->gid);
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(0, source->get_z() / 2);
}

// The sink z doesn't rise steadily with the position: 0 of 4 gives 39, 2 of 4 gives 0, 3 of 4
// gives 10, and 9 of 4, past the end, gives 19.
INSTANTIATE_TEST_SUITE_P(Positions, DygrTimSinkZ,
                         ::testing::Values(SINK_Z_CASE{"Start", 0, 39}, SINK_Z_CASE{"Middle", 2, 0},
                                           SINK_Z_CASE{"ThreeQuarters", 3, 10}, SINK_Z_CASE{"Beyond", 9, 19}),
                         [](const ::testing::TestParamInfo<SINK_Z_CASE>& info) { return std::string(info.param.name); });

// ---- best blocks and scans over a die of explicit tables ---------------------------------

// Family-6 block types; LAB implementation 1 lacks the sink sub-block.
TABLES selection_tables() {
    TABLES t;
    // The grid of 10 by 6 fixes the 60 entries the best-block test expects and the factor 10 in
    // its index x + 10 * y.
    t.nx = 10;
    t.ny = 6;
    TABLES::BLOCK_TYPE lab;
    lab.type = DEV_ELEMENT_LAB;
    lab.composite = true;
    TABLES::IMPL full;
    full.impl = 390;
    full.subblocks = {{DEV_ELEMENT_LE_FF, 1, 0, 0, 0}, {DEV_ELEMENT_LE_COMB, 1, 0, 0, 1}};
    // Starts as a copy of the full implementation, then gets its own number and a shorter
    // sub-block list holding just the register.
    TABLES::IMPL half = full;
    half.impl = 391;
    half.subblocks = {{DEV_ELEMENT_LE_FF, 1, 0, 0, 0}};
    // The order matters: blocks refer to an implementation by its place in this list, 0 for full
    // and 1 for half.
    lab.impls = {full, half};
    t.block_types.push_back(lab);
    for (DEV_ELEMENT_ENUM type : {DEV_ELEMENT_LE_FF, DEV_ELEMENT_LE_COMB, DEV_ELEMENT_IO, DEV_ELEMENT_CLK_BUFFER,
                                  DEV_ELEMENT_FF}) {
        TABLES::BLOCK_TYPE bt;
        bt.type = type;
        bt.impls.push_back(TABLES::IMPL());
        t.block_types.push_back(bt);
    }
    // Appends a block and returns its index, which a later sub-block passes as its parent. Parents
    // therefore have to be added before their sub-blocks.
    auto block = [&](DEV_ELEMENT_ENUM type, int x, int y, int z, int parent = -1, int impl = 0) {
        TABLES::BLOCK b;
        b.type = type;
        b.x = x;
        b.y = y;
        b.z = z;
        // A sub-block's sub-location is its z rounded down to even, so z 20 and 21 share 20. A
        // block without a parent and with negative z counts up from 0: -1 gives 0 and -2 gives 1.
        // Otherwise the z is used as it is.
        b.sub_location = parent >= 0 ? z & ~1 : (z < 0 ? -1 - z : z);
        b.parent = parent;
        b.impl = impl;
        t.blocks.push_back(b);
        return static_cast<int>(t.blocks.size() - 1);
    };
    // Adds a LAB together with its sub-blocks. The LAB's z decides theirs: at -1 the register gets
    // 10 * 2 = 20 and the other sub-block 21, while at -2 they get 30 and 31. Two LABs on one tile
    // thus keep their sub-blocks apart.
    auto lab_at = [&](int x, int y, int z, int impl = 0) {
        const int l = block(DEV_ELEMENT_LAB, x, y, z, -1, impl);
        block(DEV_ELEMENT_LE_FF, x, y, 10 * (1 - z), l);
        // Implementation 1 lists no such sub-block, so adding one would contradict the type
        // tables.
        if (impl == 0) block(DEV_ELEMENT_LE_COMB, x, y, 10 * (1 - z) + 1, l);
    };
    // The order of the blocks below is part of the test, since ties are settled by the first one
    // visited. Swapping the two LABs at (3, 1) would change the expected result.
    lab_at(1, 1, -1);  // LAB and IO: the IO
    block(DEV_ELEMENT_IO, 1, 1, 5);
    lab_at(2, 1, -1);  // LAB and clock buffer: the clock buffer
    block(DEV_ELEMENT_CLK_BUFFER, 2, 1, 5);
    lab_at(3, 1, -1);  // two LABs: the first
    lab_at(3, 1, -2);
    block(DEV_ELEMENT_FF, 4, 1, 0);  // priority 0 only: none
    lab_at(1, 2, -1, 1);             // no sink sub-block: never best
    lab_at(7, 3, -1);                // the wire scans end here
    lab_at(7, 4, -1);
    // The start position is the smaller x for both directions here. Length counts tiles, including
    // the first.
    auto wire = [&](DEV_ELEMENT_ENUM type, int x, int y, int length, int direction) {
        TABLES::ELEMENT e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.length = length;
        e.direction = direction;
        e.timing_length = 100;
        e.drivers = {6};
        t.elements.push_back(e);
    };
    wire(DEV_ELEMENT_H4, 5, 3, 3, 2);  // RIGHT over 5, 6, 7
    wire(DEV_ELEMENT_H8, 5, 4, 3, 1);  // LEFT, scanned toward larger x as well
    wire(DEV_ELEMENT_H20, 1, 5, 3, 2); // no block on its way
    wire(DEV_ELEMENT_LAB_LINE, 3, 1, 0, 0);
    return t;
}

// Each tile gets the one block that a wire ending there would use. The test reads the whole table
// the interface prepares, one entry per tile, row by row.
TEST(DygrTimSelection, BestBlocksByPriorityFirstVisitedOnTies) {
    const TABLES t = selection_tables();
    ASSERT_EQ("", t.check());
    PROFILE_DEVICE device(family_options(6), t);
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    const std::vector<DYGR_TIM_INTERFACE::BLOCK_INFO>& best = tim.get_best_block_info_at_coord();
    ASSERT_EQ(60u, best.size());
    auto at = [&](int x, int y) { return best[static_cast<std::size_t>(x + 10 * y)]; };
    EXPECT_EQ(DYGR_TIM_INTERFACE::BLOCK_INFO(DEV_ELEMENT_IO, 5), at(1, 1));
    EXPECT_EQ(DYGR_TIM_INTERFACE::BLOCK_INFO(DEV_ELEMENT_CLK_BUFFER, 5), at(2, 1));
    // The number in the result is the sub-location, not the z. The first LAB has z -1 and reads 0,
    // while the second, at z -2, would have read 1 and so given away a wrong tie-break.
    EXPECT_EQ(DYGR_TIM_INTERFACE::BLOCK_INFO(DEV_ELEMENT_LAB, 0), at(3, 1));
    // DEV_ELEMENT_MAX with -128 is the entry of a tile with no usable block. It's the same for a
    // block of priority 0, for a LAB without the sink sub-block and for an empty tile.
    EXPECT_EQ(DYGR_TIM_INTERFACE::BLOCK_INFO(DEV_ELEMENT_MAX, -128), at(4, 1));
    EXPECT_EQ(DYGR_TIM_INTERFACE::BLOCK_INFO(DEV_ELEMENT_MAX, -128), at(1, 2));
    EXPECT_EQ(DYGR_TIM_INTERFACE::BLOCK_INFO(DEV_ELEMENT_MAX, -128), at(0, 0));
    // The default LAB sub-block: the first LAB's register.
    EXPECT_EQ(DEV_ELEMENT_LE_FF, tim.get_default_lab_subblk_elem());
    EXPECT_EQ(device.die()->get_place_info()->get_subblocks_of(
                  device.die()->get_place_info()->get_block_global_id_by_index(DEV_ELEMENT_LAB, 0))[0],
              tim.get_default_lab_subblk_gid());
}

struct SCAN_CASE {
    const char* name;
    DEV_ELEMENT_ENUM type;
    int x, y;  // the position found; -1 for none
};

class DygrTimScan : public ::testing::TestWithParam<SCAN_CASE> {};

TEST_P(DygrTimScan, AWireConnectsAtTheFirstTileOfItsSpanWithABlock) {
    PROFILE_DEVICE device(family_options(6), selection_tables());
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    // The tables hold one wire of each scanned type, so index 0 within the type is the wire meant.
    const unsigned gid = device.die()->get_route_info()->get_global_id(GetParam().type, 0);
    // A lone routing node is enough, because the scan depends on the wire's own span and not on
    // the tree around it.
    TREE node(tim.create_delay_tree_node(gid, DEV_ELEMENT_MAX));
    DYGR_TIM_INTERFACE::POSITION pos;
    const DYGR_TIM_INTERFACE::BLOCK_INFO info = tim.get_block_info_for_route_element(node.root, false, &pos);
    // Both the block and the tile are checked. A scan that finds nothing reports position (-1, -1)
    // along with DEV_ELEMENT_MAX.
    EXPECT_EQ(DYGR_TIM_INTERFACE::POSITION(GetParam().x, GetParam().y), pos);
    EXPECT_EQ(GetParam().x < 0 ? DEV_ELEMENT_MAX : DEV_ELEMENT_LAB, info.first);
}

// Both four- and eight-type wires start at x 5 with length 3, so tiles 5 and 6 are passed over
// before the LAB at 7 is found. The last wire covers 1 to 3 in row 5, where no block stands.
INSTANTIATE_TEST_SUITE_P(Wires, DygrTimScan,
                         ::testing::Values(SCAN_CASE{"Right", DEV_ELEMENT_H4, 7, 3},
                                           SCAN_CASE{"LeftToo", DEV_ELEMENT_H8, 7, 4},
                                           SCAN_CASE{"Nothing", DEV_ELEMENT_H20, -1, -1}),
                         [](const ::testing::TestParamInfo<SCAN_CASE>& info) { return std::string(info.param.name); });

// Family 50 without z: a LAB at the origin, a receive PCS block at (2, 3), two IQPCSRXOUT sources.
TABLES pcs_tables() {
    TABLES t;
    t.nx = 6;
    t.ny = 8;
    TABLES::BLOCK_TYPE lab;
    lab.type = DEV_ELEMENT_LAB;
    lab.composite = true;
    TABLES::IMPL impl;
    impl.impl = 390;
    impl.subblocks = {{DEV_ELEMENT_FF, 390, 0, 0, 0}, {DEV_ELEMENT_LE_COMB, 1, 0, 0, 1}};
    lab.impls = {impl};
    t.block_types.push_back(lab);
    for (DEV_ELEMENT_ENUM type : {DEV_ELEMENT_FF, DEV_ELEMENT_LE_COMB, DEV_ELEMENT_HSSI_RX_PCS}) {
        TABLES::BLOCK_TYPE bt;
        bt.type = type;
        TABLES::IMPL i;
        // The register type needs implementation 390 to agree with the LAB's sub-block entry
        // above, and the other types use 1.
        i.impl = type == DEV_ELEMENT_FF ? 390 : 1;
        bt.impls.push_back(i);
        t.block_types.push_back(bt);
    }
    // The two sub-blocks name their parent by its index in this list, 0, so the LAB has to stay
    // first.
    t.blocks = {{DEV_ELEMENT_LAB, 0, 0, -1, 0, -1, 0},
                {DEV_ELEMENT_FF, 0, 0, 0, 0, 0, 0},
                {DEV_ELEMENT_LE_COMB, 0, 0, 1, 0, 0, 0},
                {DEV_ELEMENT_HSSI_RX_PCS, 2, 3, 0, 0, -1, 0}};
    // Rows 1 and 5 are chosen for the two-row offset: 1 - 2 = -1 falls off the grid, and 5 - 2 = 3
    // is the row of the receive PCS block.
    for (int y : {1, 5}) {
        TABLES::ELEMENT e;
        e.type = DEV_ELEMENT_IQPCSRXOUT;
        e.x = 2;
        e.y = y;
        e.drivers = {3};
        t.elements.push_back(e);
    }
    return t;
}

TEST(DygrTimSelection, ReceivePcsOutputsLookTwoRowsDown) {
    PROFILE_DEVICE device(family_options(50), pcs_tables());
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    const unsigned at1 = device.die()->get_route_info()->get_global_id(DEV_ELEMENT_IQPCSRXOUT, 0);
    const unsigned at5 = device.die()->get_route_info()->get_global_id(DEV_ELEMENT_IQPCSRXOUT, 1);
    // The source position for row 1 would be negative and is refused, not clamped to row 0.
    EXPECT_EQ("pos.second >= 0", error_of([&] { TREE t(tim.build_delay_tree({at1})); }));
    TREE tree(tim.build_delay_tree({at5}));
    EXPECT_EQ(DEV_ELEMENT_HSSI_RX_PCS, tree.root->blk_type);
    EXPECT_EQ(device.die()->get_place_info()->get_block_global_id(DEV_ELEMENT_HSSI_RX_PCS, 2, 3, 0), tree.root->gid);
    // The port sits on the routing node because the builder moves it there from the source block.
    EXPECT_EQ(22, tree.root->children[0]->oport_type);
    // No block where the output lies: the sink is the default LAB sub-block.
    EXPECT_EQ(tim.get_default_lab_subblk_gid(), tree.root->children[0]->children[0]->gid);
}

struct IO_SINK_CASE {
    const char* name;
    int family;
    // Handed to family_options next to the family; 0 is used by the cases that need no separate
    // base.
    int base;
    bool io_kept;
};

class DygrTimIoSink : public ::testing::TestWithParam<IO_SINK_CASE> {};

// Only the internal family 56 keeps an IO sink, and it has no timing model:
// every served device ends such a path at the default LAB sub-block.
TEST_P(DygrTimIoSink, AnIoSinkBecomesTheDefaultLabSubBlock) {
    PROFILE_DEVICE device(family_options(GetParam().family, GetParam().base));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    // The line picked lies at an IO tile, so a selection that went by position alone would end at
    // the IO block there.
    TREE tree(tim.build_delay_tree({gid_at(device, DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT, 0, 3)}));
    const NODE* sink = tree.root->children[0]->children[0];
    if (GetParam().io_kept) {
        EXPECT_EQ(DEV_ELEMENT_IO, sink->blk_type);
        EXPECT_EQ(19, sink->iport_type);
    } else {
        EXPECT_EQ(tim.get_default_lab_subblk_gid(), sink->gid);
        EXPECT_EQ(tim.get_default_lab_subblk_elem(), sink->blk_type);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, DygrTimIoSink,
                         ::testing::Values(IO_SINK_CASE{"Belvor", 6, 0, false}, IO_SINK_CASE{"Mirl", 14, 0, false},
                                           IO_SINK_CASE{"LumoV", 40, 56, false}),
                         [](const ::testing::TestParamInfo<IO_SINK_CASE>& info) { return std::string(info.param.name); });

TEST(DygrTimSelection, SinkPortsFollowWhatTheLastLineReaches) {
    TABLES t = dygr_profile_die(6, 8, 8);
    // Neither 17, the sink's usual port, nor its alternative 16 is reachable from this line, which
    // forces the last fallback. The larger port is listed first, so picking 20 shows that the
    // smallest is taken and not the first.
    for (TABLES::ELEMENT& e : t.elements)
        if (e.type == DEV_ELEMENT_LAB_LINE && e.x == 2 && e.y == 2 && e.index == 2) e.reachable_ports = {21, 20};
    PROFILE_DEVICE device(family_options(6), t);
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    struct CASE {
        DEV_ELEMENT_ENUM type;
        int k;
        int port;
    };
    // LAB lines: the sink's port (17) when reached, else its alternative, else the smallest;
    // local lines: by the LEIM names they reach.
    for (const CASE& c : {CASE{DEV_ELEMENT_LAB_LINE, 0, 17}, CASE{DEV_ELEMENT_LAB_LINE, 1, 16},
                          CASE{DEV_ELEMENT_LAB_LINE, 2, 20}, CASE{DEV_ELEMENT_LOCAL, 0, 16},
                          CASE{DEV_ELEMENT_LOCAL, 1, 17}}) {
        // Building a tree per case keeps the choices independent, and the tree is freed at the end
        // of each round.
        TREE tree(tim.build_delay_tree({gid_at(device, c.type, 2, 2, c.k)}));
        EXPECT_EQ(c.port, tree.root->children[0]->children[0]->iport_type) << c.type << " " << c.k;
    }
}

struct LEIM_CASE {
    const char* name;
    int sub_loc;
    int port;
    // Selects family 50 with two LAB data inputs in place of family 6 with four.
    bool new_construction;
    const char* leim;  // null: an internal error
};

class DygrTimLeimName : public ::testing::TestWithParam<LEIM_CASE> {};

// A name is the sub-location, an underscore and a letter code for the port. Ports 16 and 17 need
// an even sub-location, while ports 14 and 15 accept an odd one.
TEST_P(DygrTimLeimName, NamesCountBySubLocation) {
    const LEIM_CASE& c = GetParam();
    PROFILE_OPTIONS o = family_options(c.new_construction ? 50 : 6);
    // Set before the device is made, since the options are what it's built from.
    o.lab_data_inputs = c.new_construction ? 2 : 4;
    PROFILE_DEVICE device(o);
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    std::string got;
    // A name and an error text end up in the same string, so one comparison serves both outcomes,
    // and an unexpected error shows its text in the failure.
    try {
        got = tim.get_leim_name(c.sub_loc, static_cast<DB_INPUT_PORT_TYPE>(c.port));
    } catch (const ERR_MSG_EXCEPTION& e) {
        got = e.text();
    }
    EXPECT_EQ(c.leim ? std::string(c.leim) : std::string("(block_sub_loc % 2) == 0"), got);
}

// With the newer construction the sub-location is halved first: 6 / 2 = 3 gives 3_E1, where the
// older one gives 6_E1. Sub-location 5 is refused for port 16 but not for port 9, so the even
// check depends on the port.
INSTANTIATE_TEST_SUITE_P(
    Names, DygrTimLeimName,
    ::testing::Values(LEIM_CASE{"E1", 6, 16, false, "6_E1"}, LEIM_CASE{"F0", 4, 17, false, "4_F0"},
                      LEIM_CASE{"C", 3, 14, false, "3_C"}, LEIM_CASE{"D", 3, 15, false, "3_D"},
                      LEIM_CASE{"OtherPort", 5, 9, false, ""}, LEIM_CASE{"OddE", 5, 16, false, nullptr},
                      LEIM_CASE{"NewConstructionDivides", 6, 16, true, "3_E1"}),
    [](const ::testing::TestParamInfo<LEIM_CASE>& info) { return std::string(info.param.name); });

TEST(DygrTimSelection, AlternativePortsAndPreferenceChecks) {
    // The ports 14 and 15 stand in for each other, as do 16 and 17. Other ports, such as 18 and 9,
    // are their own alternative, so a caller gets a usable port back without testing for a missing
    // one.
    const std::map<int, int> alternatives{{14, 15}, {15, 14}, {16, 17}, {17, 16}, {18, 18}, {9, 9}};
    for (const auto& kv : alternatives)
        EXPECT_EQ(kv.second, DYGR_TIM_INTERFACE::get_alternative_iport_type(static_cast<DB_INPUT_PORT_TYPE>(kv.first)));
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    // A composite type is connected through its sub-blocks, so ports are set on those and not on
    // the LAB.
    EXPECT_EQ("!blk_type_info->is_composite()",
              error_of([&] { tim.set_preferred_port_types(DEV_ELEMENT_LAB, static_cast<DB_OUTPUT_PORT_TYPE>(1),
                                                          static_cast<DB_INPUT_PORT_TYPE>(1)); }));
    // A wire type is no block type and has no entry in the preference table. The index check
    // catches it before the table is read.
    EXPECT_EQ("blk_type_index >= 0 && blk_type_index < (int)m_block_type_preferences.size()",
              error_of([&] { tim.set_preferred_port_types(DEV_ELEMENT_H4, static_cast<DB_OUTPUT_PORT_TYPE>(1),
                                                          static_cast<DB_INPUT_PORT_TYPE>(1)); }));
    // A changed port comes back with the defaults.
    tim.set_preferred_port_types(DEV_ELEMENT_LE_FF, static_cast<DB_OUTPUT_PORT_TYPE>(3), static_cast<DB_INPUT_PORT_TYPE>(4));
    // Read back before the reset, so the defaults checked below are known to be restored and not
    // merely left untouched.
    EXPECT_EQ(3, tim.get_block_type_preferences(DEV_ELEMENT_LE_FF)->m_oport_type);
    tim.reset_block_type_preferences();
    EXPECT_EQ(10, tim.get_block_type_preferences(DEV_ELEMENT_LE_FF)->m_oport_type);
    EXPECT_EQ(19, tim.get_block_type_preferences(DEV_ELEMENT_LE_FF)->m_iport_type);
    // Some routing elements have a preferred kind of source block. DEV_ELEMENT_MAX means there is
    // no preference, as for the ordinary wire in the next check.
    EXPECT_EQ(DEV_ELEMENT_HSSI_RX_PCS, tim.get_preferred_src_blk_type(DEV_ELEMENT_IQPCSRXOUT));
    EXPECT_EQ(DEV_ELEMENT_MAX, tim.get_preferred_src_blk_type(DEV_ELEMENT_H4));
}

// A multi-purpose element matches the candidates its rows name (any
// implementation for a candidate of implementation 0); others match by type.
TEST(DygrTimSelection, MultiPurposeElementsMatchByTheirRows) {
    PROFILE_DEVICE device(family_options(14));
    ASSERT_TRUE(device.ready());
    DYGR_TIM_INTERFACE tim(device.device(), false);
    const DEV_BASIC_INFO* basic = device.device()->get_basic_info();
    // Changes the device's own element descriptor, so a mark stays for the rest of the test. The
    // matching picks it up although the interface was made earlier.
    auto mark = [&](DEV_ELEMENT_ENUM type, std::initializer_list<std::pair<int, int>> rows) {
        DEV_ELEMENT_DESC_BODY* body = basic->get_element_by_enum(type)->get_body();
        body->set_bool_data(DEV_ELEMENT_DESC_BOOL_IS_MULTI_PURPOSE, true);
        // An empty list sets the flag and leaves the table out. The last check relies on exactly
        // that state.
        if (rows.size() == 0) return;
        DEV_INT_2D_VECTOR table;
        // A row pairs an element type with an implementation, in that order.
        for (const auto& r : rows) {
            DEV_INT_VECTOR row;
            row.push_back(r.first);
            row.push_back(r.second);
            table.push_back(row);
        }
        body->set_2d_int_data(DEV_ELEMENT_DESC_2D_INT_MULTI_PURPOSE_TYPES, table);
    };
    mark(DEV_ELEMENT_MAC, {{DEV_ELEMENT_FF, 390}, {DEV_ELEMENT_LE_COMB, 1}});
    using ST = DYGR_TIM_INTERFACE::SUBBLOCK_TYPE;
    // As a candidate's implementation, 0 accepts whatever implementation the row names.
    const DEV_PHYS_IMPL_ENUM any = static_cast<DEV_PHYS_IMPL_ENUM>(0);
    struct CASE {
        DEV_ELEMENT_ENUM type;
        std::vector<ST> candidates;
        DEV_ELEMENT_ENUM match;  // DEV_ELEMENT_MAX: none
    };
    // The multi-purpose element needs both type and implementation to agree with a row, so a
    // register with 394 fails against 390. A candidate that fits no row is skipped and the next is
    // tried. For the plain register element the implementation plays no part, and 394 matches
    // there.
    for (const CASE& c :
         {CASE{DEV_ELEMENT_MAC, {{DEV_ELEMENT_FF, DEV_PHYS_IMPL_LAB}}, DEV_ELEMENT_FF},
          CASE{DEV_ELEMENT_MAC, {{DEV_ELEMENT_FF, static_cast<DEV_PHYS_IMPL_ENUM>(394)}}, DEV_ELEMENT_MAX},
          CASE{DEV_ELEMENT_MAC, {{DEV_ELEMENT_H4, any}, {DEV_ELEMENT_LE_COMB, any}}, DEV_ELEMENT_LE_COMB},
          CASE{DEV_ELEMENT_FF, {{DEV_ELEMENT_FF, static_cast<DEV_PHYS_IMPL_ENUM>(394)}}, DEV_ELEMENT_FF},
          CASE{DEV_ELEMENT_FF, {{DEV_ELEMENT_LE, any}, {DEV_ELEMENT_LE_COMB, any}}, DEV_ELEMENT_MAX}}) {
        // Reset for each case, so a match left over from the previous one can't pass for the
        // current result, and a failed search is seen to leave it at DEV_ELEMENT_MAX.
        DEV_ELEMENT_ENUM out = DEV_ELEMENT_MAX;
        EXPECT_EQ(c.match != DEV_ELEMENT_MAX, tim.find_matching_element_type(c.type, c.candidates, &out)) << c.type;
        EXPECT_EQ(c.match, out) << c.type;
    }
    DEV_ELEMENT_ENUM out = DEV_ELEMENT_MAX;
    // A candidate has to be a concrete type. One that is itself multi-purpose is refused, even
    // when the element being matched is a plain one.
    EXPECT_EQ("!(desc->is_valid_bool_enum(DEV_ELEMENT_DESC_BOOL_IS_MULTI_PURPOSE) && "
              "desc->get_bool_data(DEV_ELEMENT_DESC_BOOL_IS_MULTI_PURPOSE))",
              error_of([&] { tim.find_matching_element_type(DEV_ELEMENT_FF, {{DEV_ELEMENT_MAC, any}}, &out); }));
    // Flagged without rows, the element can't be matched, and that is an error and not a plain
    // failure to match.
    mark(DEV_ELEMENT_IO, {});
    EXPECT_EQ("elem_desc->is_valid_2d_int_enum(DEV_ELEMENT_DESC_2D_INT_MULTI_PURPOSE_TYPES)",
              error_of([&] { tim.find_matching_element_type(DEV_ELEMENT_IO, {{DEV_ELEMENT_FF, any}}, &out); }));
}

TEST(DygrTimSelection, AnUnservedBaseFamilyIsUnsupported) {
    TABLES t = dygr_profile_die(6, 8, 8);
    // The tables are those of family 6, while the options name family 41. The device still becomes
    // ready, so the refusal comes from the timing interface's constructor and not from loading the
    // die.
    PROFILE_DEVICE device(family_options(41), t);
    ASSERT_TRUE(device.ready());
    EXPECT_EQ("unsupported architecture", error_of([&] { DYGR_TIM_INTERFACE tim(device.device(), false); }));
}

}  // namespace
