// The delay builder's periphery switches: start drivers and starting points,
// the walks and their completion (through the start driver, and for an
// interface element also through a LOCAL line of its LAB), the 50-element
// limit, the segment of a sampled route that covers the periphery, the
// later setting's pruning, and the routes of the FDI cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_builder_stage_access.h"
#include "dygr_builder_test_support.h"
#include "dygr_chain_die.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using ACCESS = DYGR_BUILDER_STAGE_ACCESS;
using dygrtest::CHAIN_DIE;
using dygrtest::error_of;
using dygrtest::family_options;

std::vector<std::vector<unsigned>> gids(const CHAIN_DIE& d, const std::vector<std::vector<unsigned>>& rows) {
    std::vector<std::vector<unsigned>> out;
    for (const std::vector<unsigned>& row : rows) {
        out.push_back({});
        for (unsigned i : row) out.back().push_back(d.gid(i));
    }
    return out;
}

// A LAB tile at (2, 2): an LE output drives a LAB line, a local line and an H4
// that ends at an output-buffer input (periphery); the LAB line and the local
// line lie at the place of the LAB's secondary mux (interface), which no
// core element may drive.
struct PERIPHERY_DIE {
    CHAIN_DIE d{6};
    unsigned le, ll, lo, sec, h, out, end;
    PERIPHERY_DIE() {
        le = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2);
        ll = d.add(DEV_ELEMENT_LAB_LINE, 2, 2);
        lo = d.add(DEV_ELEMENT_LOCAL, 2, 2);
        sec = d.add(DEV_ELEMENT_LAB_SEC_MUX, 2, 2);
        h = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2);
        out = d.add(DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT, 6, 2);
        end = d.add(DEV_ELEMENT_LAB_LINE, 6, 2);
        d.edge(le, ll);
        d.edge(le, lo);
        d.edge(le, h);
        d.edge(h, out);
        d.edge(h, end);
    }
};

TEST(DygrPeripherySwitches, StartDriversWalksAndTheLocalLineRoute) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    PERIPHERY_DIE p;
    dygrtest::BUILT_DIE run(6, p.d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
    const std::size_t routes_before = b.get_sampled_routes().size();
    ASSERT_EQ(WIRE_TYPE_INTERFACE, b.get_wire_types()[DEV_ELEMENT_LAB_SEC_MUX]);
    ASSERT_EQ(WIRE_TYPE_PERIPHERY, b.get_wire_types()[DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT]);
    ASSERT_FALSE(b.get_periphery_conn_matrix()[DEV_ELEMENT_LOCAL].test(DEV_ELEMENT_LAB_SEC_MUX));
    MSG_CAPTURE capture;
    ASSERT_EQ("(no error)", error_of([&] { ACCESS::periphery(b); }));
    // The H4 starts the output-buffer input, the LAB line the secondary mux.
    const std::map<unsigned, unsigned> drivers{{p.d.gid(p.out), p.d.gid(p.h)}, {p.d.gid(p.sec), p.d.gid(p.ll)}};
    EXPECT_EQ(drivers, b.get_periphery_start_drivers());
    EXPECT_EQ((std::set<uint32_t>{p.d.gid(p.out), p.d.gid(p.sec)}), b.get_periphery_starting_points_set());
    // One route through the H4; two into the mux, through the LAB line and through the local line.
    std::vector<std::vector<unsigned>> paths = b.get_periphery_paths();
    std::sort(paths.begin(), paths.end());
    // The fanin chains run from the LE output (the local line's too, through its lookup fanin).
    std::vector<std::vector<unsigned>> expected =
        gids(p.d, {{p.le, p.h, p.out}, {p.le, p.ll, p.sec}, {p.le, p.lo, p.sec}});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, paths);
    EXPECT_TRUE(b.get_periphery_conn_matrix()[DEV_ELEMENT_LAB_LINE].test(DEV_ELEMENT_LAB_SEC_MUX));
    EXPECT_TRUE(b.get_periphery_conn_matrix()[DEV_ELEMENT_LOCAL].test(DEV_ELEMENT_LAB_SEC_MUX));
    int res = 0;
    for (const auto& path : paths) res += static_cast<int>(path.size());
    EXPECT_TRUE(capture.has_debug("num paths = 3, num REs = " + std::to_string(res)));
    for (const char* line : {"Start of periphery delay sampling", "Sampling periphery routes ...", "Statistics:",
                             "End of periphery delay sampling"})
        EXPECT_TRUE(capture.has_debug(line)) << line;
    // Each sampled route's part over the periphery is added to the sampled routes.
    EXPECT_EQ(routes_before + 3, b.get_sampled_routes().size());
}

// The part of a sampled route that covers the periphery: from the driver of
// its first periphery or interface node to the first core node after it that
// neither is transitive nor leads back into the periphery.
// The periphery stage finds LAB and local lines by place: the first of the
// type's list at a place and index, inside the grid and outside it (a die may
// place elements there), nothing at a place or index without one.
TEST(DygrPeripherySwitches, ElementsByPlaceAnswerTheFirstOfTheListInsideAndOutsideTheGrid) {
    cfg_test_clear_all();
    PERIPHERY_DIE p;
    CHAIN_DIE& d = p.d;
    const unsigned twin = d.add(DEV_ELEMENT_LAB_LINE, 2, 2);  // after p.ll at (2, 2), index 0
    const unsigned second = d.add(DEV_ELEMENT_LAB_LINE, 2, 2, 0, 0, 1);
    const unsigned corner = d.add(DEV_ELEMENT_LAB_LINE, 7, 7, 0, 0, 2);
    const unsigned outside = d.add(DEV_ELEMENT_LAB_LINE, -1, 3), outside_twin = d.add(DEV_ELEMENT_LAB_LINE, -1, 3);
    const unsigned beyond = d.add(DEV_ELEMENT_LAB_LINE, 8, 0, 0, 0, 1);
    dygrtest::BUILT_DIE run(6, d.t);
    ASSERT_TRUE(run.builder);
    struct CASE {
        int x, y, index;
        unsigned expected;  // table element, or ~0u: none
    };
    const unsigned none = ~0u;
    const CASE cases[] = {{2, 2, 0, p.ll},    {2, 2, 1, second}, {2, 2, 2, none},       {6, 2, 0, p.end},
                          {7, 7, 2, corner},  {7, 7, 0, none},   {-1, 3, 0, outside},   {-1, 3, 1, none},
                          {8, 0, 1, beyond},  {8, 0, 0, none},   {3, 2, 0, none},       {0, -1, 0, none}};
    for (const CASE& c : cases) {
        const unsigned found = ACCESS::element_at(*run.builder, DEV_ELEMENT_LAB_LINE, c.x, c.y, c.index);
        EXPECT_EQ(c.expected == none ? DEV_ILLEGAL_GLOBAL_ID : d.gid(c.expected), found)
            << "(" << c.x << ", " << c.y << ", " << c.index << ")";
    }
    EXPECT_NE(d.gid(twin), d.gid(p.ll));
    EXPECT_NE(d.gid(outside_twin), d.gid(outside));
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, ACCESS::element_at(*run.builder, DEV_ELEMENT_H8, 2, 2, 0)) << "no H8 elements";
}

TEST(DygrPeripherySwitches, TheSegmentOfASampledRoute) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    PERIPHERY_DIE p;
    const unsigned mux = p.d.add(DEV_ELEMENT_WIRE_MUX, 2, 2, 1, 2), h2 = p.d.add(DEV_ELEMENT_H4, 3, 2, 4, 2);
    p.d.edge(p.le, mux);
    p.d.edge(mux, h2);
    p.d.edge(h2, p.ll);
    dygrtest::BUILT_DIE run(6, p.d.t);
    ASSERT_TRUE(run.builder);
    const BUILDER& b = *run.builder;
    ASSERT_TRUE(b.get_transitive_re().test(DEV_ELEMENT_WIRE_MUX));
    struct CASE {
        std::vector<unsigned> route;
        std::vector<unsigned> segment;
    };
    const CASE cases[] = {
        {{p.lo, p.ll, p.sec}, {p.ll, p.sec}},           // from the interface node's driver
        {{p.le, p.h, p.out}, {p.le, p.h, p.out}},       // a core node leading back into the periphery
        {{p.lo, p.ll}, {}},                             // no periphery node: no segment
        {{p.h, p.out, p.ll, p.lo}, {p.h, p.out, p.ll}},  // ends at the first core node after it
        {{p.le, mux, h2, p.ll}, {p.le, mux, h2}},       // past a transitive node
    };
    for (const CASE& c : cases) {
        BUILDER::SAMPLED_ROUTE route;
        for (unsigned i : c.route) route.push_back({p.d.gid(i), DYGR_DELAY(1e-12f * i, 2e-12f * i)});
        BUILDER::SAMPLED_ROUTE expected;
        for (unsigned i : c.segment) expected.push_back({p.d.gid(i), DYGR_DELAY(1e-12f * i, 2e-12f * i)});
        const BUILDER::SAMPLED_ROUTE segment = b.get_periphery_segment(route);
        ASSERT_EQ(expected.size(), segment.size()) << c.route.size() << " " << c.route.front();
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(expected[k].first, segment[k].first);
            EXPECT_EQ(expected[k].second, segment[k].second);
        }
    }
    cfg_test_clear_all();
}

// Interface elements: one starting point per LAB-line wire class; none with a
// LAB line at its place stops the build; a die without periphery has no routes.
TEST(DygrPeripherySwitches, InterfaceStartsByWireClassAndTheirErrors) {
    for (bool same_class : {true, false}) {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        CHAIN_DIE d(6);
        // Two muxes of one tile share its first LAB line; muxes of two tiles have LAB lines of two classes.
        const int x2 = same_class ? 2 : 3;
        const unsigned le = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), le2 = d.add(DEV_ELEMENT_LE_BUFFER, x2, 2, 0, 0, 1);
        const unsigned ll = d.add(DEV_ELEMENT_LAB_LINE, 2, 2), ll2 = d.add(DEV_ELEMENT_LAB_LINE, x2, 2, 0, 0, 1);
        const unsigned sec = d.add(DEV_ELEMENT_LAB_SEC_MUX, 2, 2),
                       sec2 = d.add(DEV_ELEMENT_LAB_SEC_MUX, x2, 2, 0, 0, 1);
        // The second route of each mux starts at a local line of its LAB.
        d.edge(le, d.add(DEV_ELEMENT_LOCAL, 2, 2));
        if (!same_class) d.edge(le2, d.add(DEV_ELEMENT_LOCAL, 3, 2));
        if (!same_class) d.t.elements[ll2].r_per_micron = 3.0f;
        d.edge(le, ll);
        d.edge(le2, ll2);
        dygrtest::BUILT_DIE run(6, d.t);
        ASSERT_TRUE(run.builder);
        BUILDER& b = *run.builder;
        ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
        if (!same_class) {
            ASSERT_NE(b.get_base_wire_class_id(d.gid(ll)), b.get_base_wire_class_id(d.gid(ll2)));
        }
        ASSERT_EQ("(no error)", error_of([&] { ACCESS::periphery(b); }));
        std::map<unsigned, unsigned> drivers{{d.gid(sec), d.gid(ll)}};
        if (!same_class) drivers[d.gid(sec2)] = d.gid(ll2);
        EXPECT_EQ(drivers, b.get_periphery_start_drivers()) << same_class;
    }
    {
        // A mux in a LAB without a local line.
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        CHAIN_DIE d(6);
        d.edge(d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), d.add(DEV_ELEMENT_LAB_LINE, 2, 2));
        d.add(DEV_ELEMENT_LAB_SEC_MUX, 2, 2);
        dygrtest::BUILT_DIE run(6, d.t);
        ASSERT_TRUE(run.builder);
        ASSERT_EQ("(no error)", error_of([&] { run.builder->sample_node_delays(); }));
        EXPECT_EQ("node_found", error_of([&] { ACCESS::periphery(*run.builder); }));
    }
    {
        // A mux with no LAB line at its place.
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        CHAIN_DIE d(6);
        d.edge(d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), d.add(DEV_ELEMENT_LAB_LINE, 2, 2));
        d.add(DEV_ELEMENT_LAB_SEC_MUX, 4, 4);
        dygrtest::BUILT_DIE run(6, d.t);
        ASSERT_TRUE(run.builder);
        ASSERT_EQ("(no error)", error_of([&] { run.builder->sample_node_delays(); }));
        EXPECT_EQ("node_found", error_of([&] { ACCESS::periphery(*run.builder); }));
    }
    {
        // Core elements only.
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        CHAIN_DIE d(6);
        d.edge(d.add(DEV_ELEMENT_LOCAL, 2, 2), d.add(DEV_ELEMENT_LAB_LINE, 2, 2));
        dygrtest::BUILT_DIE run(6, d.t);
        ASSERT_TRUE(run.builder);
        MSG_CAPTURE capture;
        ASSERT_EQ("(no error)", error_of([&] { ACCESS::periphery(*run.builder); }));
        EXPECT_TRUE(run.builder->get_periphery_starting_points_set().empty());
        EXPECT_TRUE(capture.has_debug("num paths = 0, num REs = 0"));
        EXPECT_TRUE(capture.has_debug("End of periphery delay sampling"));
        EXPECT_TRUE(run.builder->get_sampled_routes().empty());
    }
    cfg_test_clear_all();
}

// A walk completed through its start driver's fanin chain: a route of 50
// routing elements is stored, one of 51 dropped; a walk that does not end at
// a route sink, or is empty, is refused or dropped.
TEST(DygrPeripherySwitches, ACompletedRouteOfFiftyElementsIsStoredAndOneOfFiftyOneDropped) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    PERIPHERY_DIE p;
    dygrtest::BUILT_DIE run(6, p.d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
    ASSERT_EQ("(no error)", error_of([&] { ACCESS::periphery(b); }));
    const std::size_t stored = b.get_periphery_paths().size();
    // The walk's own elements are not checked: the output-buffer input again and again, after [le, h].
    for (std::size_t n : {48u, 49u}) {
        const std::vector<unsigned> walk(n, p.d.gid(p.out));
        ASSERT_EQ("(no error)", error_of([&] { b.complete_periphery_path(walk); }));
    }
    ASSERT_EQ(stored + 1, b.get_periphery_paths().size());
    EXPECT_EQ(50u, b.get_periphery_paths().back().size());
    EXPECT_EQ(p.d.gid(p.le), b.get_periphery_paths().back().front());
    // A walk that ends at a periphery element which is no route sink is dropped; one that ends at
    // a core element goes on along its fanout chain to a route sink.
    ASSERT_FALSE(b.get_route_sink().test(DEV_ELEMENT_LE_BUFFER));
    ASSERT_EQ("(no error)", error_of([&] { b.complete_periphery_path({p.d.gid(p.out), p.d.gid(p.le)}); }));
    EXPECT_EQ(stored + 1, b.get_periphery_paths().size());
    ASSERT_EQ("(no error)", error_of([&] { b.complete_periphery_path({p.d.gid(p.out), p.d.gid(p.h)}); }));
    ASSERT_EQ(stored + 2, b.get_periphery_paths().size());
    EXPECT_EQ(gids(p.d, {{p.le, p.h, p.out, p.h, p.end}})[0], b.get_periphery_paths().back());
    EXPECT_EQ("route.size() > 0", error_of([&] { b.complete_periphery_path({}); }));
    cfg_test_clear_all();
}

// The later setting keeps and samples only the routes that cross a switch
// whose lumped side is a low-power type.
TEST(DygrPeripherySwitches, TheLaterSettingPrunesRoutesWithoutALowPowerSwitch) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    PERIPHERY_DIE p;
    dygrtest::PROFILE_OPTIONS o = family_options(6);
    o.low_power = true;
    o.low_power_types = {DEV_ELEMENT_H4};
    dygrtest::PROFILE_DEVICE device(o, p.d.t);
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER b(body.get(), &options);
    b.build_setup();
    ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
    ASSERT_EQ("(no error)", error_of([&] { ACCESS::periphery(b); }));
    ASSERT_EQ(3u, b.get_periphery_paths().size());
    BUILDER::SWITCH_MAP map;
    map[DYGR_ELEM_PAIR(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_H4)].is_front_delay_lumped = false;
    b.set_switch_map(&map);
    ACCESS::set_setting(b, 1);
    const std::size_t before = b.get_sampled_routes().size();
    MSG_CAPTURE capture;
    ASSERT_EQ("(no error)", error_of([&] { ACCESS::periphery(b); }));
    ASSERT_EQ(1u, b.get_periphery_paths().size());
    EXPECT_EQ(gids(p.d, {{p.le, p.h, p.out}})[0], b.get_periphery_paths()[0]);
    EXPECT_TRUE(capture.has_debug("num paths = 1, num REs = 3"));
    EXPECT_EQ(before + 1, b.get_sampled_routes().size());
    b.set_switch_map(nullptr);
    cfg_test_clear_all();
}

// Whole builds over profile dies: starting points are the start drivers'
// keys, every stored route runs from a route source to a route sink within
// 50 elements, the cache holds them (kind 6) and the connections (kind 13),
// and a rebuild takes both from the cache.
TEST(DygrPeripherySwitches, ProfileDiesStoreTheirRoutesInTheCacheAndReplayThem) {
    for (int family : {6, 42, 48, 56}) {
        cfg_test_clear_all();
        dygrtest::PROFILE_DEVICE device(family == 56 ? family_options(40, 56) : family_options(family));
        ASSERT_TRUE(device.ready());
        const BUILDER::BUILDER_OPTIONS options;
        std::vector<std::vector<unsigned>> paths;
        std::vector<VTL_BOOL_VECTOR> matrix;
        {
            auto body = device.new_body();
            BUILDER b(body.get(), &options);
            MSG_CAPTURE capture;
            ASSERT_EQ("(no error)", error_of([&] { b.build(); })) << family;
            paths = b.get_periphery_paths();
            matrix = b.get_periphery_conn_matrix();
            std::set<uint32_t> keys;
            for (const auto& kv : b.get_periphery_start_drivers()) {
                keys.insert(kv.first);
                EXPECT_TRUE(b.is_element_valid_for_sampling(kv.second));
                const int wire = b.get_wire_types()[b.get_element_type(kv.first)];
                EXPECT_TRUE(wire == WIRE_TYPE_PERIPHERY || wire == WIRE_TYPE_INTERFACE) << family;
            }
            EXPECT_EQ(keys, b.get_periphery_starting_points_set());
            std::size_t res = 0;
            for (const auto& path : paths) {
                res += path.size();
                ASSERT_FALSE(path.empty());
                EXPECT_LE(path.size(), 50u);
                EXPECT_TRUE(b.get_route_src().test(b.get_element_type(path.front())));
                EXPECT_TRUE(b.get_route_sink().test(b.get_element_type(path.back())));
            }
            EXPECT_TRUE(capture.has_debug("num paths = " + std::to_string(paths.size()) +
                                          ", num REs = " + std::to_string(res)))
                << family;
            const DYGR_FDI_CACHE* cache = b.get_fdi_cache();
            ASSERT_NE(nullptr, cache);
            EXPECT_EQ(paths.size(), cache->get_objects(DYGR_FDI_CACHE_TYPE_PATH_PERIPHERY_SWITCH).size());
            ASSERT_EQ(1u, cache->get_objects(DYGR_FDI_CACHE_TYPE_PERIPHERY_SAMPLING_DATA).size());
            const DYGR_FDI_PERIPHERY_SAMPLING_DATA* data =
                cache->get_objects(DYGR_FDI_CACHE_TYPE_PERIPHERY_SAMPLING_DATA)[0]->cast_to_periphery_sampling_data();
            ASSERT_NE(nullptr, data);
            EXPECT_EQ(matrix, data->get_periphery_conn_matrix());
        }
        if (family != 48) {
            EXPECT_FALSE(paths.empty()) << family;
        }
        auto body = device.new_body();
        BUILDER again(body.get(), &options);
        ASSERT_EQ("(no error)", error_of([&] { again.build(); })) << family;
        ASSERT_TRUE(again.get_fdi_cache()->is_data_loaded_from_pdb());
        EXPECT_EQ(paths, again.get_periphery_paths()) << family;
        EXPECT_EQ(matrix, again.get_periphery_conn_matrix()) << family;
    }
    cfg_test_clear_all();
}

}  // namespace
