// The delay builder's sampling toolkit: geometry and spread scores, fanout
// paths chosen by score, node delays held to the RC model's reference over
// the built path, the sample series with added loads and fanout paths, the
// scaling-factor route types and the low-power tests' preconditions.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dygr_builder_test_support.h"
#include "dygr_chain_die.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_rc_reference.h"
#include "dygr_tim_interface.h"
#include "routinggraph.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using dygrtest::CHAIN_DIE;
using BUILT = dygrtest::BUILT_DIE;
using dygrtest::PROFILE_DEVICE;
using dygrtest::error_of;
using dygrtest::family_options;

// Each test starts and ends with all options cleared, so a value set in one test cannot reach the
// next. The cache option is set after the clearing, which would otherwise wipe it, and before a
// test body makes its builder.
class DygrSampling : public ::testing::Test {
protected:
    void SetUp() override {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    }
    void TearDown() override { cfg_test_clear_all(); }
};

// ---- geometry ----------------------------------------------------------------------

TEST_F(DygrSampling, MidpointsEndPointsDistancesAndSpreadScores) {
    // The wires are five long, so their midpoints lie 5 / 2 = 2 steps from the lower coordinate.
    // The last two H4 have direction 0, one of length 1 and one of length 5, to tell apart when a
    // direction is needed.
    CHAIN_DIE d(6, 16);
    const unsigned left = d.add(DEV_ELEMENT_H4, 10, 3, 5, 1), right = d.add(DEV_ELEMENT_H4, 10, 3, 5, 2);
    const unsigned up = d.add(DEV_ELEMENT_V4, 3, 10, 5, 3), down = d.add(DEV_ELEMENT_V4, 3, 10, 5, 4);
    const unsigned point = d.add(DEV_ELEMENT_LAB_LINE, 4, 4), short_wire = d.add(DEV_ELEMENT_H4, 7, 7, 1, 0);
    const unsigned no_direction = d.add(DEV_ELEMENT_H4, 7, 7, 5, 0);
    BUILT run(6, d.t);
    ASSERT_TRUE(run.builder);
    const BUILDER& b = *run.builder;
    using LOC = BUILDER::LOCATION;
    struct CASE {
        unsigned element;
        LOC midpoint, end_point;
    };
    // Both wires of a pair share the midpoint, 10 + 2 = 12, while the end point follows the
    // direction: 10 for left and down, 10 + 5 = 15 for right and up. A LAB line answers its own
    // location for both.
    for (const CASE& c : {CASE{left, {12, 3}, {10, 3}}, CASE{right, {12, 3}, {15, 3}}, CASE{up, {3, 12}, {3, 15}},
                          CASE{down, {3, 12}, {3, 10}}, CASE{point, {4, 4}, {4, 4}}}) {
        SCOPED_TRACE(c.element);
        EXPECT_EQ(c.midpoint, b.get_wire_midpoint(d.gid(c.element)));
        EXPECT_EQ(c.end_point, b.get_wire_end_point(d.gid(c.element)));
    }
    // Half of length 1 rounds down to 0, so the midpoint is the wire's own location and no
    // direction is needed. The end point of the same wire is refused, as is the midpoint of the
    // longer wire without a direction.
    EXPECT_EQ(LOC(7, 7), b.get_wire_midpoint(d.gid(short_wire)));
    EXPECT_EQ("unsupported architecture", error_of([&] { b.get_wire_midpoint(d.gid(no_direction)); }));
    EXPECT_EQ("unsupported architecture", error_of([&] { b.get_wire_end_point(d.gid(short_wire)); }));

    // Measured between the midpoints (12, 3) and (3, 12): 9 + 9 = 18.
    EXPECT_EQ(18, b.get_midpoint_distance(d.gid(right), d.gid(up)));
    // An illegal third node scores 0 whatever the others are. An illegal first node only drops the
    // weighted part and leaves the plain midpoint distance of 18.
    EXPECT_EQ(0, b.get_spread_score(d.gid(point), d.gid(right), DEV_ILLEGAL_GLOBAL_ID));
    EXPECT_EQ(18, b.get_spread_score(DEV_ILLEGAL_GLOBAL_ID, d.gid(right), d.gid(up)));
    // The distance from where the path came weighs a thousandfold: |4 - 3| + |4 - 12| = 9.
    EXPECT_EQ(18 + 1000 * 9, b.get_spread_score(d.gid(point), d.gid(right), d.gid(up)));
    // The score accepts illegal ids, but the distance itself asserts on them, so a caller has to
    // sort them out first.
    EXPECT_EQ("one != DEV_ILLEGAL_GLOBAL_ID && two != DEV_ILLEGAL_GLOBAL_ID",
              error_of([&] { b.get_midpoint_distance(d.gid(up), DEV_ILLEGAL_GLOBAL_ID); }));
}

// ---- fanout paths ---------------------------------------------------------------------

// s -> a -> l is the main path; a also reaches LAB lines far and near, and a
// wire b that leads on to a LAB line of its own.
struct FANOUT_DIE {
    CHAIN_DIE d{6};
    // These are indices within d, not global ids; they go through d.gid() before the builder sees
    // them.
    unsigned s, a, l, far_line, near_line, mirror_line, b, b_line;
    explicit FANOUT_DIE(bool mirrored) {
        s = d.add(DEV_ELEMENT_LE_BUFFER, 3, 3);
        a = d.add(DEV_ELEMENT_H4, 3, 3, 0, 0);
        l = d.add(DEV_ELEMENT_LAB_LINE, 3, 3, 0, 0, 0);
        near_line = d.add(DEV_ELEMENT_LAB_LINE, 3, 4, 0, 0, 1);
        // This line is 3 + 3 = 6 steps from (3, 3), against 1 step for near_line, so it has the
        // better spread.
        far_line = d.add(DEV_ELEMENT_LAB_LINE, 6, 6, 0, 0, 2);
        mirror_line = d.add(DEV_ELEMENT_LAB_LINE, 0, 0, 0, 0, 3);  // as far from (3, 3) as far_line
        b = d.add(DEV_ELEMENT_H4, 5, 1, 0, 0, 1);
        b_line = d.add(DEV_ELEMENT_LAB_LINE, 5, 1, 0, 0, 0);
        d.edge(s, a);
        d.edge(a, l);
        d.edge(a, near_line);
        // The order of the edges matters here: mirror_line comes before far_line in the fanout of
        // a, so that a tie between the two shows which edge is kept.
        if (mirrored) d.edge(a, mirror_line);
        d.edge(a, far_line);
        d.edge(a, b);
        d.edge(b, b_line);
    }
};

TEST_F(DygrSampling, FanoutPathsTakeTheFirstHopByScoreAndThenFollowTheTable) {
    FANOUT_DIE f(false);
    BUILT run(6, f.d.t);
    ASSERT_TRUE(run.builder);
    const BUILDER& b = *run.builder;
    const auto g = [&](unsigned i) { return f.d.gid(i); };
    // The choice of a first hop depends on where the path came from, so the table has to give s as
    // the fanin of a before the scores mean anything.
    ASSERT_EQ(g(f.s), b.get_connection_lookup_table_fanin(g(f.a)));
    std::set<unsigned> excluded;
    // The main path is excluded, or its own sink l would be a candidate LAB line for the fanout
    // path too.
    BUILDER::add_path_to_set({g(f.s), g(f.a), g(f.l)}, excluded);
    std::vector<unsigned> path;
    // Of the LAB lines left, far_line at distance 6 beats near_line at distance 1. The path holds
    // only what follows a, not a itself.
    ASSERT_TRUE(b.construct_fanout_path(g(f.a), path, excluded, DEV_ELEMENT_LAB_LINE));
    EXPECT_EQ(std::vector<unsigned>{g(f.far_line)}, path);
    path.clear();
    // The type binds the first hop only: b is the one H4 that a reaches, and from there the table
    // leads on to the LAB line b_line, which ends the path.
    ASSERT_TRUE(b.construct_fanout_path(g(f.a), path, excluded, DEV_ELEMENT_H4));
    EXPECT_EQ((std::vector<unsigned>{g(f.b), g(f.b_line)}), path);
    // Nothing of the first hop's type is left.
    excluded.insert(g(f.b));
    path.clear();
    EXPECT_FALSE(b.construct_fanout_path(g(f.a), path, excluded, DEV_ELEMENT_H4));
    EXPECT_TRUE(path.empty());
    // The output vector has to be empty on entry, which is why path is cleared before each call
    // above.
    std::vector<unsigned> not_empty{g(f.s)};
    EXPECT_EQ("out_path.size() == 0",
              error_of([&] { b.construct_fanout_path(g(f.a), not_empty, excluded, DEV_ELEMENT_H4); }));
}

// With the mirrored edge, (0, 0) and (6, 6) are both 6 steps from (3, 3). The later far_line does
// not replace mirror_line, so a new score has to be strictly better to win.
TEST_F(DygrSampling, AmongEqualScoresTheFirstFanoutEdgeWins) {
    FANOUT_DIE f(true);
    BUILT run(6, f.d.t);
    ASSERT_TRUE(run.builder);
    std::set<unsigned> excluded{f.d.gid(f.s), f.d.gid(f.a), f.d.gid(f.l)};
    std::vector<unsigned> path;
    ASSERT_TRUE(run.builder->construct_fanout_path(f.d.gid(f.a), path, excluded, DEV_ELEMENT_LAB_LINE));
    EXPECT_EQ(std::vector<unsigned>{f.d.gid(f.mirror_line)}, path);
}

// ---- delays ---------------------------------------------------------------------------

// The valid routing elements of a type in a built profile die.
std::vector<unsigned> valid_nodes(const BUILDER& b, const PROFILE_DEVICE& d, DEV_ELEMENT_ENUM type) {
    std::vector<unsigned> found;
    const DYGR_ROUTE_INFO* route = d.die()->get_route_info();
    // Elements are taken in the order of their index within the type, so the first entry is the
    // same node on each run. The result is empty when no element validates, which the callers
    // check before they index it.
    for (unsigned k = 0; k < route->get_num_element(type); ++k)
        if (b.is_element_valid_for_sampling(route->get_global_id(type, k))) found.push_back(route->get_global_id(type, k));
    return found;
}

TEST_F(DygrSampling, NodeDelaysAreTheRcModelsOverTheBuiltPath) {
    BUILT run(6, dygr_profile_die(6, 8, 8));
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    const std::vector<unsigned> wires = valid_nodes(b, run.device, DEV_ELEMENT_H4);
    ASSERT_FALSE(wires.empty());
    // The expected value comes from this separate computation and not from the builder, so a
    // shared mistake in sampling cannot hide itself.
    const dygrtest::RC_REFERENCE reference{run.device, 0};
    for (std::size_t i = 0; i < wires.size() && i < 6; ++i) {
        SCOPED_TRACE(wires[i]);
        DYGR_DELAY delay;
        std::vector<unsigned> path;
        int idx = -1;
        b.sample_node_delay(delay, wires[i], false, false, true, path, idx, false);
        std::vector<unsigned> expected_path;
        // The index is the position of the measured node in the path. The path is built again here
        // to show that sampling used the same one.
        ASSERT_EQ(b.construct_sampling_path(wires[i], expected_path, true, true), idx);
        ASSERT_EQ(expected_path, path);
        // The tree is built and annotated again over the sampled path. The node at path index idx
        // is router node idx + 1 of the tree. The tree belongs to the caller and is deleted only
        // after the reference has read its node.
        s_tim_delay_tree_node* tree = b.get_tim_interface()->build_delay_tree(path);
        b.get_tim_interface()->annotate_delay_tree(tree, 0);
        const double want = reference.node_rise(b.get_tim_interface()->get_nth_router_node(tree, idx + 1));
        DYGR_TIM_INTERFACE::delete_delay_tree(tree);
        EXPECT_NEAR(want, delay.rise_delay, 1e-5 * want);
        // The reference gives only the rise. The fall is expected at 1.1 times that, with the
        // tolerance still a fraction of the rise.
        EXPECT_NEAR(1.1 * want, delay.fall_delay, 1e-5 * want);
        // The recorded route: every node of the path with its delay, the measured one among them.
        ASSERT_EQ(i + 1, b.get_sampled_routes().size());
        const BUILDER::SAMPLED_ROUTE& route = b.get_sampled_routes().back();
        ASSERT_EQ(path.size(), route.size());
        for (std::size_t k = 0; k < path.size(); ++k) EXPECT_EQ(path[k], route[k].first);
        // The route keeps the order of the path, so idx finds the measured node in both.
        EXPECT_EQ(delay, route[idx].second);
    }
    // A node the table does not validate gives the illegal delay and leaves the path alone.
    const DYGR_ROUTE_INFO* route = run.device.die()->get_route_info();
    for (unsigned k = 0; k < route->get_num_element(DEV_ELEMENT_H4); ++k) {
        const unsigned gid = route->get_global_id(DEV_ELEMENT_H4, k);
        if (b.is_element_valid_for_sampling(gid)) continue;
        // The delay starts at zero because a default one is illegal already, which would hide a
        // call that writes nothing. The 7 and the 5 are markers that have to survive the call.
        DYGR_DELAY delay(0, 0);
        std::vector<unsigned> path{7};
        int idx = 5;
        b.sample_node_delay(delay, gid, false, false, false, path, idx, false);
        EXPECT_EQ(DYGR_DELAY::ILLEGAL_DYGR_DELAY, delay);
        EXPECT_EQ(std::vector<unsigned>{7}, path);
        EXPECT_EQ(5, idx);
        break;
    }
    // An illegal id is a caller's error and asserts, unlike a real node that does not validate,
    // which only gives an illegal delay.
    DYGR_DELAY unused;
    EXPECT_EQ("gid != DEV_ILLEGAL_GLOBAL_ID",
              error_of([&] { b.sample_node_delay(unused, DEV_ILLEGAL_GLOBAL_ID, false, false, false, false); }));
}

TEST_F(DygrSampling, PreferredNeighboursGateTheNodeDelay) {
    // The wire's preferred fanin is LE_BUFFER: a path from IO_DATAIN is refused when the fanin is checked.
    CHAIN_DIE d(6);
    const unsigned io = d.add(DEV_ELEMENT_IO_DATAIN, 2, 2), a = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2),
                   l = d.add(DEV_ELEMENT_LAB_LINE, 3, 2);
    d.edge(io, a);
    d.edge(a, l);
    BUILT run(6, d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    // The node validates, so the refusal below can come only from the neighbour check.
    ASSERT_TRUE(b.is_element_valid_for_sampling(d.gid(a)));
    EXPECT_FALSE(b.has_preferred_neighbours(d.gid(a), true, false));
    EXPECT_TRUE(b.has_preferred_neighbours(d.gid(a), false, true));
    DYGR_DELAY delay;
    // The two flags after the node ask for the fanin and the fanout check. The same path is
    // refused with the first and accepted with the second, since its LAB line is a preferred
    // fanout.
    b.sample_node_delay(delay, d.gid(a), true, false, false, false);
    EXPECT_EQ(DYGR_DELAY::ILLEGAL_DYGR_DELAY, delay);
    b.sample_node_delay(delay, d.gid(a), false, true, false, false);
    EXPECT_TRUE(delay.is_legal());
    EXPECT_GT(delay.rise_delay, 0.0f);
}

struct SERIES_CASE {
    const char* name;
    int fanout_samples;
};

// The fixture already brings the gtest Test base, so the parameter is added through
// WithParamInterface; TestWithParam would bring that base in a second time.
class DygrSamplingSeries : public DygrSampling, public ::testing::WithParamInterface<SERIES_CASE> {};

TEST_P(DygrSamplingSeries, LoadsAndFanoutPathsGrowTheDelayUpToTheSampleCount) {
    const SERIES_CASE& c = GetParam();
    BUILT run(6, dygr_profile_die(6, 8, 8), 0, c.fanout_samples);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    // A LAB line (a route sink) takes added loads.
    const std::vector<unsigned> lines = valid_nodes(b, run.device, DEV_ELEMENT_LAB_LINE);
    ASSERT_FALSE(lines.empty());
    std::vector<DYGR_DELAY> loads;
    // The first entry is the delay without any added load, as the comparison with the plain node
    // delay below shows. Further entries each carry more load, up to the sample count.
    b.sample_delays_with_added_loads(lines[0], loads);
    ASSERT_GE(loads.size(), 1u);
    EXPECT_LE(loads.size(), static_cast<std::size_t>(c.fanout_samples));
    // Each added load is a greater delay (rise first, then fall).
    for (std::size_t i = 1; i < loads.size(); ++i) {
        EXPECT_TRUE(loads[i].rise_delay > loads[i - 1].rise_delay ||
                    (loads[i].rise_delay == loads[i - 1].rise_delay && loads[i].fall_delay > loads[i - 1].fall_delay))
            << i;
    }
    DYGR_DELAY base;
    b.sample_node_delay(base, lines[0], false, false, false, false);
    EXPECT_EQ(base, loads[0]);
    // A wire takes fanout paths to further LAB lines.
    const std::vector<unsigned> wires = valid_nodes(b, run.device, DEV_ELEMENT_H4);
    ASSERT_FALSE(wires.empty());
    std::vector<DYGR_DELAY> paths;
    b.sample_delays_with_fanout_paths(wires[0], paths, DEV_ELEMENT_LAB_LINE);
    ASSERT_GE(paths.size(), 1u);
    EXPECT_LE(paths.size(), static_cast<std::size_t>(c.fanout_samples));
    // Unlike the loads, a further fanout path may leave the delay equal, but neither rise nor fall
    // may drop.
    for (std::size_t i = 1; i < paths.size(); ++i) {
        EXPECT_GE(paths[i].rise_delay, paths[i - 1].rise_delay);
        EXPECT_GE(paths[i].fall_delay, paths[i - 1].fall_delay);
    }
    // A count of 1 leaves room for the unloaded sample alone, so both series stop there.
    if (c.fanout_samples == 1) {
        EXPECT_EQ(1u, loads.size());
        EXPECT_EQ(1u, paths.size());
    } else {
        EXPECT_GT(loads.size(), 1u) << "the LAB holds further sinks";
    }
    // loads is still filled from the call above, and a filled output vector is refused rather than
    // appended to.
    EXPECT_EQ("out_sampled_delay.size() == 0", error_of([&] { b.sample_delays_with_added_loads(lines[0], loads); }));
    // A wire is no path end: the added loads need a sink.
    std::vector<DYGR_DELAY> none;
    // The measured node has to be the last of its path. A wire is followed by at least its sink,
    // so its index falls short of path.size() - 1.
    EXPECT_EQ("re_idx == ((int)path.size() - 1)", error_of([&] { b.sample_delays_with_added_loads(wires[0], none); }));
}

INSTANTIATE_TEST_SUITE_P(Cases, DygrSamplingSeries,
                         ::testing::Values(SERIES_CASE{"OneSample", 1}, SERIES_CASE{"ThreeSamples", 3}),
                         [](const ::testing::TestParamInfo<SERIES_CASE>& i) { return std::string(i.param.name); });

TEST_F(DygrSampling, ScalingRouteTypesLowPowerPreconditionsAndPathValidity) {
    CHAIN_DIE d(6);
    // isolated gets no edges, so no path runs through it and the table does not validate it.
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), a = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2),
                   l = d.add(DEV_ELEMENT_LAB_LINE, 3, 2), isolated = d.add(DEV_ELEMENT_H4, 5, 5, 4, 2, 1);
    d.edge(s, a);
    d.edge(a, l);
    BUILT run(6, d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    using RT = DYGR_FITTER_DELAY_INFO;
    for (DEV_ELEMENT_ENUM t : {DEV_ELEMENT_LOCAL, DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_H4, DEV_ELEMENT_H24,
                               DEV_ELEMENT_V16, DEV_ELEMENT_IO_BUS})
        EXPECT_EQ(RT::SCALING_FACTOR_ROUTE_TYPE_0, b.get_scaling_factor_route_type(t)) << t;
    EXPECT_EQ(RT::SCALING_FACTOR_ROUTE_TYPE_1, b.get_scaling_factor_route_type(DEV_ELEMENT_LAB_CLK));
    // A LAB line has no scaling route type, and asking for one raises an error instead of falling
    // back to type 0.
    EXPECT_EQ("Unexpected re type", error_of([&] { b.get_scaling_factor_route_type(DEV_ELEMENT_LAB_LINE); }));

    const std::vector<unsigned> path{d.gid(s), d.gid(a), d.gid(l)};
    EXPECT_TRUE(b.is_path_valid_for_delay_sampling(path));
    // A path has to run from a source to a sink. Without s it is refused unless the last flag is
    // set, without l it is refused, and an empty path is invalid but raises no error.
    EXPECT_FALSE(b.is_path_valid_for_delay_sampling({d.gid(a), d.gid(l)}));
    EXPECT_TRUE(b.is_path_valid_for_delay_sampling({d.gid(a), d.gid(l)}, false, true));
    EXPECT_FALSE(b.is_path_valid_for_delay_sampling({d.gid(s), d.gid(a)}));
    EXPECT_FALSE(b.is_path_valid_for_delay_sampling({}));

    // build() lets the switch map go after its passes.
    EXPECT_EQ("m_switch_map != 0", error_of([&] { b.path_touches_low_power_re(path); }));
    BUILDER::SWITCH_MAP map;
    // A lumped front delay alone does not make a switch low-power, so the path over this pair
    // still touches none.
    map[DYGR_ELEM_PAIR(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE)].is_front_delay_lumped = true;
    b.set_switch_map(&map);
    EXPECT_FALSE(b.path_touches_low_power_re({}));
    EXPECT_FALSE(b.path_touches_low_power_re(path));
    EXPECT_FALSE(b.switch_touches_low_power_re(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_H4));
    // The builder keeps a pointer to the local map, which is destroyed before run is, so the
    // pointer is taken back here.
    b.set_switch_map(nullptr);

    // A multicorner sample needs a node the table validates.
    b.sample_multicorner_scaling(d.gid(a));
    EXPECT_EQ("is_element_valid_for_sampling( gid )", error_of([&] { b.sample_multicorner_scaling(d.gid(isolated)); }));
}

}  // namespace
