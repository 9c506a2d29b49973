// The groundwork of the delay builder's wire-class switches: driver points
// by direction (signed at the die's edge), the switch-type sets and driver
// records of a profile die, the position of a switch on its driving wire,
// and the switch-delay table by id with its limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_fitter_delay_element.h"

#include "dygr_builder_stage_access.h"
#include "dygr_builder_test_support.h"
#include "dygr_chain_die.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using DRIVER = BUILDER::DRIVER_INFO;
using dygrtest::CHAIN_DIE;
using dygrtest::error_of;
using dygrtest::family_options;

DRIVER driver(int x, int y, int direction, int length) {
    DRIVER d;
    d.x = x;
    d.y = y;
    d.direction = direction;
    d.length = length;
    return d;
}

TEST(DygrWireClassSwitches, DriverPointsByDirection) {
    struct CASE {
        int x, y, length, direction;
        DRIVER expected;
    };
    const CASE cases[] = {
        {3, 2, 0, 0, driver(6, 2, 0, 0)},   {3, 2, 4, 1, driver(13, 2, 1, 4)}, {3, 2, 4, 2, driver(5, 2, 2, 4)},
        {3, 2, 4, 3, driver(7, 1, 3, 4)},   {3, 2, 4, 4, driver(7, 6, 4, 4)},
        // At the die's edge the driver lies before the first column or row.
        {0, 2, 4, 2, driver(-1, 2, 2, 4)},  {2, 0, 4, 3, driver(5, -1, 3, 4)}};
    for (const CASE& c : cases)
        EXPECT_EQ(c.expected, BUILDER::make_driver_info(c.x, c.y, c.length, c.direction))
            << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ("invalid direction", error_of([] { BUILDER::make_driver_info(1, 1, 1, 7); }));
    for (int direction : {5, 6, 8, -1})
        EXPECT_EQ("Unrecognized DEV_DIRECTION_ENUM", error_of([direction] { BUILDER::make_driver_info(1, 1, 1, direction); }))
            << direction;
}

TEST(DygrWireClassSwitches, TheSwitchDelayTableGivesOneIdPerPicosecondValue) {
    EXPECT_EQ(12, BUILDER::delay_to_ps(12.9e-12f));
    EXPECT_EQ(-3, BUILDER::delay_to_ps(-3.7e-12f));
    EXPECT_EQ(0, BUILDER::delay_to_ps(0.4e-12f));
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    CHAIN_DIE d(6);
    d.edge(d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), d.add(DEV_ELEMENT_LAB_LINE, 2, 2));
    dygrtest::BUILT_DIE run(6, d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    EXPECT_EQ("!switch_delay_lookup.empty()", error_of([&] { b.get_switch_delay(0, 0); }));
    EXPECT_EQ(0, b.get_switch_delay_id(25));
    EXPECT_EQ(1, b.get_switch_delay_id(-4));
    EXPECT_EQ(0, b.get_switch_delay_id(25));
    const DYGR_DELAY delay = b.get_switch_delay(1, 0);
    EXPECT_FLOAT_EQ(-4e-12f, delay.rise_delay);
    EXPECT_FLOAT_EQ(25e-12f, delay.fall_delay);
    EXPECT_EQ("switch delay id inside the switch-delay table", error_of([&] { b.get_switch_delay(2, 0); }));
    // Ids run to 32767; a new value after that is refused.
    for (int ps = 1000; b.get_switch_delay_table().size() < 32768u; ++ps) b.get_switch_delay_id(ps);
    EXPECT_EQ(32767, b.get_switch_delay_id(1000 + 32765));
    EXPECT_EQ("delay_size >= 0 && delay_size <= MAX_DELAY_ID", error_of([&] { b.get_switch_delay_id(-100); }));
    EXPECT_EQ(0, b.get_switch_delay_id(25));
    cfg_test_clear_all();
}

// The switch-type sets and one driver record per node of each type with length.
TEST(DygrWireClassSwitches, TablesOfAProfileDie) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    dygrtest::PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER b(body.get(), &options);
    b.build_setup();
    b.init_wire_class_sampling_tables();
    EXPECT_TRUE(b.get_wc_switch_src().test(DEV_ELEMENT_LE_BUFFER));
    EXPECT_FALSE(b.get_wc_switch_dest().test(DEV_ELEMENT_LE_BUFFER));
    EXPECT_TRUE(b.get_wc_switch_dest().test(DEV_ELEMENT_WIRE_MUX));
    EXPECT_FALSE(b.get_wc_switch_src().test(DEV_ELEMENT_WIRE_MUX));
    EXPECT_TRUE(b.get_wire_with_length().test(DEV_ELEMENT_LAB_LINE));
    for (std::size_t t = 0; t < b.get_wire_types().size(); ++t)
        if (b.get_wire_types()[t] == WIRE_TYPE_INTERFACE) {
            EXPECT_TRUE(b.get_wc_switch_dest().test(t)) << t;
        }
    const DYGR_ROUTE_INFO* routes = device.die()->get_route_info();
    ASSERT_EQ(b.get_element_info().size(), b.get_driver_info().size());
    int wires = 0;
    for (std::size_t row = 0; row < b.get_element_info().size(); ++row) {
        const BUILDER::ELEMENT_INFO& info = b.get_element_info()[row];
        const std::vector<DRIVER>& records = b.get_driver_info()[row];
        if (!b.get_wire_with_length().test(info.m_re_type)) {
            EXPECT_TRUE(records.empty()) << dstr_get_debug_string(info.m_re_type);
            continue;
        }
        ++wires;
        ASSERT_EQ(static_cast<std::size_t>(info.m_nelem), records.size());
        for (int k = 0; k < info.m_nelem; ++k) {
            const DYGR_ROUTE_ELEMENT* re = routes->get_route_element(routes->get_global_id(info.m_re_type, k));
            EXPECT_EQ(BUILDER::make_driver_info(re->get_x(), re->get_y(), re->get_length(), re->get_direction()),
                      records[k]);
        }
    }
    EXPECT_GT(wires, 1);
    EXPECT_EQ("m_driver_info.size() == 0", error_of([&] { b.init_wire_class_sampling_tables(); }));
    EXPECT_TRUE(b.is_partial_wire_type(DEV_ELEMENT_H24));
    EXPECT_FALSE(b.is_partial_wire_type(DEV_ELEMENT_H8));
    cfg_test_clear_all();
}

// An H4 driven RIGHT from x 2 (driver at half column 3) and LAB lines along it.
TEST(DygrWireClassSwitches, APartialWirePositionIsTheSwitchsDistanceFromTheDriver) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), w = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2);
    const unsigned at2 = d.add(DEV_ELEMENT_LAB_LINE, 2, 2, 0, 0, 0), at3 = d.add(DEV_ELEMENT_LAB_LINE, 3, 2, 0, 0, 0);
    const unsigned at5 = d.add(DEV_ELEMENT_LAB_LINE, 5, 2, 0, 0, 0), at6 = d.add(DEV_ELEMENT_LAB_LINE, 6, 2, 0, 0, 0);
    d.edge(s, w);
    for (unsigned l : {at2, at3, at5, at6}) d.edge(w, l);
    dygrtest::BUILT_DIE run(6, d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    EXPECT_EQ("m_is_wc_switch_src[from_re_type] && m_is_wc_switch_dest[to_re_type]",
              error_of([&] { b.get_partial_wire_position(d.gid(w), d.gid(at2)); }));
    b.init_wire_class_sampling_tables();
    // |2x - 3| / 2, truncated; at or beyond the wire's length: none.
    EXPECT_EQ(0, b.get_partial_wire_position(d.gid(w), d.gid(at2)));
    EXPECT_EQ(1, b.get_partial_wire_position(d.gid(w), d.gid(at3)));
    EXPECT_EQ(3, b.get_partial_wire_position(d.gid(w), d.gid(at5)));
    EXPECT_EQ(-1, b.get_partial_wire_position(d.gid(w), d.gid(at6)));
    // A source without length has no position; a type that no switch drives is refused.
    EXPECT_EQ(-1, b.get_partial_wire_position(d.gid(s), d.gid(w)));
    EXPECT_EQ("m_is_wc_switch_src[from_re_type] && m_is_wc_switch_dest[to_re_type]",
              error_of([&] { b.get_partial_wire_position(d.gid(w), d.gid(s)); }));
    cfg_test_clear_all();
}

// An H4 with two LAB lines (the second through the forbidden LIM_SNEAK) and,
// through a WIRE_MUX, an H24 (that drives an H4 on to a LAB line): its
// wire-class switches, with plain and with refined ids.
TEST(DygrWireClassSwitches, SwitchesOutOfANodeWithPlainAndRefinedIds) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), w = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2);
    const unsigned near = d.add(DEV_ELEMENT_LAB_LINE, 3, 2, 0, 0, 0, {DEV_ROUTING_SWITCH_LIM});
    const unsigned sneak =
        d.add(DEV_ELEMENT_LAB_LINE, 5, 2, 0, 0, 0, {DEV_ROUTING_SWITCH_LIM, DEV_ROUTING_SWITCH_LIM_SNEAK});
    const unsigned end = d.add(DEV_ELEMENT_LAB_LINE, 6, 3, 0, 0, 1);
    const unsigned mux = d.add(DEV_ELEMENT_WIRE_MUX, 6, 2, 1, 2), next = d.add(DEV_ELEMENT_H24, 6, 2, 1, 2);
    const unsigned on = d.add(DEV_ELEMENT_H4, 5, 4, 1, 2, 1), far = d.add(DEV_ELEMENT_LAB_LINE, 6, 4, 0, 0, 2);
    const unsigned orphan = d.add(DEV_ELEMENT_H4, 3, 5, 1, 2, 0);
    d.edge(s, w);
    d.edge(w, near);
    d.edge(w, sneak, 0, 1);
    d.edge(s, end);
    d.edge(s, sneak);  // the LAB line's own sampling path, through its first driver
    d.edge(w, mux);
    d.edge(mux, next);
    d.edge(next, on);
    d.edge(on, far);
    d.edge(orphan, far);
    for (bool refined : {false, true}) {
        dygrtest::PROFILE_DEVICE device(family_options(6), d.t);
        ASSERT_TRUE(device.ready());
        auto body = device.new_body();
        BUILDER::BUILDER_OPTIONS options;
        options.m_use_refined_wire_class_ids = refined;
        BUILDER b(body.get(), &options);
        b.build_setup();
        ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
        b.init_wire_class_sampling_tables();
        const int16_t wire = b.get_base_wire_class_id(d.gid(w)), line = b.get_base_wire_class_id(d.gid(near));
        ASSERT_GE(wire, 0);
        ASSERT_GE(line, 0);
        EXPECT_EQ(1, b.get_fanout_edge_index(d.gid(w), d.gid(sneak)));
        EXPECT_EQ("ifanout < fanout_size", error_of([&] { b.get_fanout_edge_index(d.gid(w), d.gid(end)); }));
        const int first_new = b.get_num_basic_wcids();

        std::vector<BUILDER::WIRE_CLASS_SWITCH> out(3);
        b.get_wire_class_switches(d.gid(w), out);
        ASSERT_EQ(3u, out.size()) << refined;
        EXPECT_EQ(d.gid(near), out[0].to);
        EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, out[0].mux);
        EXPECT_EQ(d.gid(sneak), out[1].to);
        EXPECT_EQ(d.gid(next), out[2].to);
        EXPECT_EQ(d.gid(mux), out[2].mux);
        EXPECT_EQ(b.get_base_wire_class_id(d.gid(next)), out[2].dest);
        EXPECT_EQ(wire, out[2].src);
        if (!refined) {
            for (const BUILDER::WIRE_CLASS_SWITCH& sw : out) EXPECT_EQ(wire, sw.src);
            EXPECT_EQ(line, out[0].dest);
            // Refined destinations do not depend on the option: the forbidden driver gets its own id.
            EXPECT_EQ(first_new, out[1].dest);
            EXPECT_EQ(first_new + 1, b.get_num_basic_wcids());
        } else {
            // Positions 1 and 3 on the wire: a source id each.
            EXPECT_EQ(first_new, out[0].src);
            EXPECT_EQ(first_new + 1, out[1].src);
            EXPECT_EQ(first_new + 2, out[1].dest);
            EXPECT_EQ(DEV_ELEMENT_H4, b.get_wcid_to_re_type_map().at(out[0].src));
            EXPECT_EQ(DEV_ELEMENT_LAB_LINE, b.get_wcid_to_re_type_map().at(out[1].dest));
            // Asked again: the same ids.
            b.get_wire_class_switches(d.gid(w), out);
            EXPECT_EQ(first_new + 1, out[1].src);
            EXPECT_EQ(first_new + 3, b.get_num_basic_wcids());
            EXPECT_EQ(2u, b.get_refined_src_wire_class_id_map().size());
            EXPECT_EQ(1u, b.get_refined_dest_wire_class_id_map().size());
        }
        EXPECT_EQ(line, b.refine_dest_wire_class_id(d.gid(w), d.gid(near), 0));
        // The class record of a node's base id; none for a type sampled by id.
        const BUILDER::WIRE_RC_CLASS* c = b.get_wire_class_of_node(d.gid(w));
        ASSERT_NE(nullptr, c);
        EXPECT_EQ(d.gid(w), c->sampled_gid);
        EXPECT_EQ(nullptr, b.get_wire_class_of_node(d.gid(s)));
        // A node's own delay: its class's for an rc type, its sampled one for an id type.
        EXPECT_EQ(c->delay, b.get_node_delay(d.gid(w)));
        const int s_row = [&] {
            for (std::size_t r = 0; r < b.get_element_info().size(); ++r)
                if (b.get_element_info()[r].m_re_type == DEV_ELEMENT_LE_BUFFER) return static_cast<int>(r);
            return -1;
        }();
        ASSERT_GE(s_row, 0);
        ASSERT_EQ(1, b.get_element_info()[s_row].m_sampling_method);
        EXPECT_EQ(b.get_cached_all_route_delay()[s_row][0], b.get_node_delay(d.gid(s)));
        EXPECT_TRUE(b.get_node_delay(d.gid(s)).is_legal());
        EXPECT_EQ("gid != DEV_ILLEGAL_GLOBAL_ID", error_of([&] { b.get_node_delay(DEV_ILLEGAL_GLOBAL_ID); }));
        // The route of a connection: the source before it, the LAB line after it.
        std::vector<unsigned> route;
        ASSERT_TRUE(b.get_wire_class_switch_route({d.gid(w), d.gid(near)}, route));
        EXPECT_EQ((std::vector<unsigned>{d.gid(s), d.gid(w), d.gid(near)}), route);
        ASSERT_TRUE(b.get_wire_class_switch_route({d.gid(w), d.gid(mux), d.gid(next)}, route));
        EXPECT_EQ((std::vector<unsigned>{d.gid(s), d.gid(w), d.gid(mux), d.gid(next), d.gid(on), d.gid(far)}), route);
        // An H4 nothing drives: its route starts at no route source.
        EXPECT_FALSE(b.is_wire_class_switch_sampleable({d.gid(orphan), d.gid(far)}));
        EXPECT_TRUE(b.is_wire_class_switch_sampleable({d.gid(w), d.gid(sneak)}));
        if (refined) continue;
        // The switch delay of a connection: the target's sampled delay less its own, for
        // a wire with length plus the wire's excess (not for H4 to LAB_LINE).
        BUILDER::SWITCH_MAP map;
        map[DYGR_ELEM_PAIR(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE)].is_front_delay_lumped = false;
        map[DYGR_ELEM_PAIR(DEV_ELEMENT_H4, DEV_ELEMENT_H24)].is_front_delay_lumped = false;
        auto minus = [](const DYGR_DELAY& a, const DYGR_DELAY& b) {
            return DYGR_DELAY(a.rise_delay - b.rise_delay, a.fall_delay - b.fall_delay);
        };
        int first = -1;
        BUILDER::SAMPLED_ROUTE sampled;
        DYGR_DELAY delay;
        ASSERT_TRUE(b.sample_wire_class_switch({d.gid(w), d.gid(near)}, 0, true, map, first, sampled, delay));
        ASSERT_EQ(3u, sampled.size());
        EXPECT_EQ(1, first);
        EXPECT_EQ(d.gid(near), sampled[2].first);
        EXPECT_EQ(minus(sampled[2].second, b.get_node_delay(d.gid(near))), delay);
        ASSERT_TRUE(b.sample_wire_class_switch({d.gid(w), d.gid(mux), d.gid(next)}, 1, true, map, first, sampled, delay));
        DYGR_DELAY expected = minus(sampled[3].second, b.get_node_delay(d.gid(next)));
        expected += minus(sampled[1].second, b.get_node_delay(d.gid(w)));
        EXPECT_EQ(expected, delay);
        ASSERT_TRUE(b.sample_wire_class_switch({d.gid(w), d.gid(mux), d.gid(next)}, 1, false, map, first, sampled, delay));
        EXPECT_EQ(minus(sampled[3].second, b.get_node_delay(d.gid(next))), delay);
        EXPECT_FALSE(b.sample_wire_class_switch({d.gid(orphan), d.gid(far)}, 2, true, map, first, sampled, delay));
        EXPECT_TRUE(sampled.empty());
        map[DYGR_ELEM_PAIR(DEV_ELEMENT_H4, DEV_ELEMENT_H24)].is_front_delay_lumped = true;
        EXPECT_EQ("!switch_map[switch_id].is_front_delay_lumped", error_of([&] {
                      b.sample_wire_class_switch({d.gid(w), d.gid(mux), d.gid(next)}, 3, true, map, first, sampled, delay);
                  }));
        // A pair the map lacks is not front-lumped: the target's delay less its own.
        map.erase(DYGR_ELEM_PAIR(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE));
        ASSERT_TRUE(b.sample_wire_class_switch({d.gid(w), d.gid(near)}, 3, true, map, first, sampled, delay));
        EXPECT_EQ(minus(sampled[2].second, b.get_node_delay(d.gid(near))), delay);
    }
    cfg_test_clear_all();
}

// ---- the stage over profile dies --------------------------------------------------

struct STAGE_CASE {
    int family;
    bool use_total;   // the family groups its pairs by element types
    bool partial;     // partial wires are sampled in the first setting
};

std::string share_line(const BUILDER::WC_SWITCH_RUN& run) {
    char line[64];
    const float share =
        run.total > 0 ? static_cast<float>(run.covered) / static_cast<float>(run.total) * 100.0f : 0.0f;
    std::snprintf(line, sizeof line, "%.2f%% switches are using wcid->wcid sampling", static_cast<double>(share));
    return line;
}

// The first setting's stage after node sampling, with no pair front-lumped:
// every counted pair keeps its first connection and the base id of its
// driving wire, the choice gives the pairs it simulates legal ids, the
// partial-wire means reach the delay elements, and the summary lines tell
// the counts.
// The sweep's walk from a switch's end against construct_sampling_path's
// walk (bit 31, bit 30 past the budget, else the size in bits 16-23 and the
// far end's type): on LE_BUFFER -> 60 H4 -> LAB_LINE, whose walks pass the
// 50-gid budget from either end's first twelve elements, the walks taken forward,
// backward and in strides, so that a walk ends on one known part way
// (known within, at and past the budget).
TEST(DygrWireClassSweep, TheSweepWalksAgreeWithTheSamplingPathsInAnyOrder) {
    CHAIN_DIE d(6);
    std::vector<unsigned> elements{d.add(DEV_ELEMENT_LE_BUFFER, 2, 2)};
    for (int i = 0; i < 60; ++i) {
        elements.push_back(d.add(DEV_ELEMENT_H4, 2, 2, 4, 2, i));
        d.edge(elements[elements.size() - 2], elements.back());
    }
    elements.push_back(d.add(DEV_ELEMENT_LAB_LINE, 3, 2));
    d.edge(elements[elements.size() - 2], elements.back());
    dygrtest::BUILT_DIE run(6, d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    std::vector<unsigned> forward;
    for (unsigned e : elements) forward.push_back(d.gid(e));
    const std::vector<unsigned> backward(forward.rbegin(), forward.rend());
    std::vector<unsigned> strides;
    for (std::size_t start = 0; start < 7; ++start)
        for (std::size_t i = start; i < forward.size(); i += 7) strides.push_back(forward[i]);
    for (bool fanins : {true, false}) {
        const std::vector<const std::vector<unsigned>*> orders{&forward, &backward, &strides};
        for (const std::vector<unsigned>* order : orders) {
            const std::vector<uint32_t> walks = DYGR_BUILDER_STAGE_ACCESS::sweep_walks(b, fanins, *order);
            int beyond = 0;
            for (std::size_t i = 0; i < order->size(); ++i) {
                std::vector<unsigned> path;
                uint32_t plain = 0x80000000u;
                if (b.construct_sampling_path((*order)[i], path, !fanins, fanins) < 0) {
                    plain |= 0x40000000u;
                    ++beyond;
                } else {
                    plain |= static_cast<uint32_t>(path.size()) << 16 |
                             static_cast<uint32_t>(b.get_element_type(fanins ? path.front() : path.back()));
                }
                EXPECT_EQ(plain, walks[i]) << (fanins ? "fanin" : "fanout") << " walk of gid " << (*order)[i];
            }
            // 51 gids or more: toward the LAB line from the LE_BUFFER and the
            // first eleven wires, toward the LE_BUFFER from the LAB line and the last eleven.
            EXPECT_EQ(12, beyond) << (fanins ? "fanin" : "fanout");
        }
    }
}

TEST(DygrWireClassStage, TheFirstSettingOverProfileDies) {
    const STAGE_CASE cases[] = {{6, false, true}, {42, true, false}, {48, true, true}, {44, false, true}};
    for (const STAGE_CASE& c : cases) {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        dygrtest::PROFILE_DEVICE device(family_options(c.family));
        ASSERT_TRUE(device.ready());
        auto body = device.new_body();
        const BUILDER::BUILDER_OPTIONS options;
        BUILDER b(body.get(), &options);
        b.build_setup();
        ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); })) << c.family;
        BUILDER::SWITCH_MAP switch_map;
        b.set_switch_map(&switch_map);
        BUILDER::WCID_SWITCH_MAP wcid_map;
        BUILDER::WC_SWITCH_DELAY_SUMS sums;
        MSG_CAPTURE capture;
        ASSERT_EQ("(no error)", error_of([&] { b.sample_wire_class_based_switch_delays(wcid_map, switch_map, sums); }))
            << c.family;
        const BUILDER::WC_SWITCH_RUN& run = b.get_wc_switch_run();
        EXPECT_EQ(c.partial, run.partial) << c.family;
        ASSERT_FALSE(run.wcid_switch_count.empty()) << c.family;
        EXPECT_EQ(run.wcid_switch_count.size(), run.wcid_switch_conn.size());
        // Default options: no refined source id; every switch carries its driving wire's base id.
        EXPECT_TRUE(b.get_refined_src_wire_class_id_map().empty());
        double total = 0;
        for (const auto& kv : run.wcid_switch_count) {
            total += kv.second;
            const std::vector<uint32_t>& conn = run.wcid_switch_conn.at(kv.first);
            ASSERT_TRUE(conn.size() == 2 || conn.size() == 3);
            EXPECT_EQ(b.get_base_wire_class_id(conn.front()), kv.first.first) << c.family;
            EXPECT_TRUE(b.is_wire_class_switch_sampleable(std::vector<unsigned>(conn.begin(), conn.end())));
        }
        EXPECT_EQ(total, run.total);
        EXPECT_GT(run.num_paths_sampled, 0) << c.family;
        EXPECT_GT(run.covered, 0.0) << c.family;
        EXPECT_LE(run.covered, run.total);
        // Every pair with ids for the setting reads its delay from the table.
        int with_ids = 0;
        for (const auto& kv : wcid_map) {
            ASSERT_TRUE(kv.second[0].is_legal());
            EXPECT_FALSE(kv.second[1].is_legal());
            EXPECT_TRUE(b.get_switch_delay(kv.second[0].rise_delay_id, kv.second[0].fall_delay_id).is_legal());
            ++with_ids;
        }
        EXPECT_GE(with_ids, run.num_paths_sampled);
        if (!c.use_total) {
            // Without groups, every pair above 0.1 % of its element-type pair's switches is simulated.
            std::map<std::pair<int, int>, double> per_types;
            auto type_of = [&](int16_t id) {
                auto it = b.get_wcid_to_re_type_map().find(id);
                return it == b.get_wcid_to_re_type_map().end() ? 0 : static_cast<int>(it->second);
            };
            for (const auto& kv : run.wcid_switch_count)
                per_types[std::make_pair(type_of(kv.first.first), type_of(kv.first.second))] += kv.second;
            for (const auto& kv : run.wcid_switch_count)
                if (kv.second > per_types[std::make_pair(type_of(kv.first.first), type_of(kv.first.second))] * 0.001f) {
                    EXPECT_TRUE(wcid_map.count(kv.first)) << kv.first.first << "->" << kv.first.second;
                }
        }
        // Sums add weighted delays, some below zero: their means are delays.
        for (const auto& kv : sums) {
            ASSERT_GT(kv.second.second, 0);
            DYGR_DELAY mean = kv.second.first;
            mean /= static_cast<float>(kv.second.second);
            EXPECT_TRUE(mean.is_legal()) << kv.first.first << "->" << kv.first.second << " " << c.family;
        }
        // With the new wire fragging the partial-wire keys come from partial-wire sampling instead.
        if (!b.use_new_wire_fragging()) {
            EXPECT_EQ(c.partial, !run.partial_wire_delay_stats.empty()) << c.family;
        }
        for (const auto& kv : run.partial_wire_delay_stats) {
            EXPECT_GT(kv.second.second, 0);
            EXPECT_LE(kv.second.second, options.m_wc_instance_threshold);
            const DYGR_FITTER_DELAY_ELEMENT* e = body->get_fitter_delay_element(kv.first.first);
            ASSERT_NE(nullptr, e);
            ASSERT_TRUE(e->has_wire_position_delay_at_pos(kv.first.second));
            DYGR_DELAY mean = kv.second.first;
            mean /= static_cast<float>(kv.second.second);
            EXPECT_EQ(mean, e->get_wire_position_delay(kv.first.second));
        }
        for (const char* line : {"Start of wire class based delay sampling",
                                 "Extracting wire class based switches from previous sampled routes",
                                 "Gathering wire class based switches from the rest of the chip",
                                 "End of wire class based delay sampling"})
            EXPECT_TRUE(capture.has_debug(line)) << line;
        EXPECT_TRUE(capture.has_debug(std::to_string(run.num_paths_sampled) + " paths sampled"));
        EXPECT_TRUE(capture.has_debug(share_line(run))) << share_line(run);
        EXPECT_TRUE(capture.has_debug("total number of wcids = " + std::to_string(b.get_num_basic_wcids())));
        // The tables exist once: a second first-setting run is refused.
        EXPECT_EQ("m_driver_info.size() == 0",
                  error_of([&] { b.sample_wire_class_based_switch_delays(wcid_map, switch_map, sums); }));
    }
    cfg_test_clear_all();
}

// Wire-class switch sampling off: the routes of node sampling alone, no
// counts and no summary but the number of wcids.
TEST(DygrWireClassStage, WithSamplingOffOnlyTheSampledRoutesCount) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    dygrtest::PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    BUILDER::BUILDER_OPTIONS options;
    options.m_use_wire_class_switch_sampling = false;
    BUILDER b(body.get(), &options);
    b.build_setup();
    ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
    BUILDER::SWITCH_MAP switch_map;
    b.set_switch_map(&switch_map);
    BUILDER::WCID_SWITCH_MAP wcid_map;
    BUILDER::WC_SWITCH_DELAY_SUMS sums;
    const std::size_t routes = b.get_sampled_routes().size();
    ASSERT_GT(routes, 0u);
    MSG_CAPTURE capture;
    ASSERT_EQ("(no error)", error_of([&] { b.sample_wire_class_based_switch_delays(wcid_map, switch_map, sums); }));
    const BUILDER::WC_SWITCH_RUN& run = b.get_wc_switch_run();
    EXPECT_FALSE(run.swept);
    EXPECT_TRUE(run.wcid_switch_count.empty());
    EXPECT_EQ(0, run.num_paths_sampled);
    EXPECT_EQ(routes, b.get_sampled_routes().size());
    // Node sampling's routes over wires at or past their end give pairs their ids.
    for (const auto& kv : wcid_map) EXPECT_TRUE(kv.second[0].is_legal());
    EXPECT_FALSE(capture.has_debug("Gathering wire class based switches from the rest of the chip"));
    EXPECT_FALSE(capture.has_debug("paths sampled"));
    EXPECT_FALSE(capture.has_debug("switches are using wcid->wcid sampling"));
    EXPECT_TRUE(capture.has_debug("total number of wcids = " + std::to_string(b.get_num_basic_wcids())));
    EXPECT_TRUE(capture.has_debug("End of wire class based delay sampling"));
    cfg_test_clear_all();
}

// A die whose only switch starts at a node sampled by id: nothing is
// counted, and the share prints 0.00 % rather than the quotient 0 / 0.
TEST(DygrWireClassStage, NoCountedSwitchPrintsAZeroShare) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    CHAIN_DIE d(6);
    d.edge(d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), d.add(DEV_ELEMENT_LAB_LINE, 2, 2));
    dygrtest::BUILT_DIE run(6, d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
    BUILDER::SWITCH_MAP switch_map;
    b.set_switch_map(&switch_map);
    BUILDER::WCID_SWITCH_MAP wcid_map;
    BUILDER::WC_SWITCH_DELAY_SUMS sums;
    MSG_CAPTURE capture;
    ASSERT_EQ("(no error)", error_of([&] { b.sample_wire_class_based_switch_delays(wcid_map, switch_map, sums); }));
    EXPECT_TRUE(b.get_wc_switch_run().wcid_switch_count.empty());
    EXPECT_TRUE(capture.has_debug("0 paths sampled"));
    EXPECT_TRUE(capture.has_debug("0.00% switches are using wcid->wcid sampling"));
    EXPECT_FALSE(capture.has_debug("nan"));
    cfg_test_clear_all();
}

// A whole build and its rebuild from the cache: the rebuild replays the
// cached switches (no sweep), counts the same pairs and simulates the same
// number of them.
TEST(DygrWireClassStage, ARebuildReplaysTheCachedSwitches) {
    for (int family : {6, 42}) {
        cfg_test_clear_all();
        dygrtest::PROFILE_DEVICE device(family_options(family));
        ASSERT_TRUE(device.ready());
        const BUILDER::BUILDER_OPTIONS options;
        BUILDER::WC_SWITCH_RUN fresh;
        int wcids = 0;
        {
            auto body = device.new_body();
            BUILDER b(body.get(), &options);
            ASSERT_EQ("(no error)", error_of([&] { b.build(); })) << family;
            fresh = b.get_wc_switch_run();
            wcids = b.get_num_basic_wcids();
            EXPECT_FALSE(fresh.replayed);
            ASSERT_NE(nullptr, b.get_fdi_cache());
            EXPECT_FALSE(b.get_fdi_cache()->get_objects(DYGR_FDI_CACHE_TYPE_PATH_WIRECLASS_SWITCH).empty());
            EXPECT_EQ(1u, b.get_fdi_cache()->get_objects(DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA).size());
        }
        auto body = device.new_body();
        BUILDER b(body.get(), &options);
        ASSERT_EQ("(no error)", error_of([&] { b.build(); })) << family;
        ASSERT_TRUE(b.get_fdi_cache()->is_data_loaded_from_pdb());
        const BUILDER::WC_SWITCH_RUN& again = b.get_wc_switch_run();
        EXPECT_TRUE(again.replayed);
        EXPECT_EQ(fresh.wcid_switch_count, again.wcid_switch_count);
        EXPECT_EQ(fresh.wcid_switch_conn, again.wcid_switch_conn);
        EXPECT_EQ(fresh.num_paths_sampled, again.num_paths_sampled);
        EXPECT_EQ(fresh.num_sweep_samples, again.num_sweep_samples);
        EXPECT_EQ(fresh.covered, again.covered);
        EXPECT_EQ(wcids, b.get_num_basic_wcids());
    }
    cfg_test_clear_all();
}

// ---- partial wires ----------------------------------------------------------------

// An H4 driven RIGHT (loads at raw positions 0..120, so segments of 30), a V4
// driven UP (five segments of 30), an H4 whose loads all sit at 0 (segments
// from its timing length, 140 / 4) and a load through a WIRE_MUX.
TEST(DygrPartialWires, LogicalLoadPositionsAndTheLoadAtAPosition) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), w = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2);
    const unsigned l0 = d.add(DEV_ELEMENT_LAB_LINE, 2, 2, 0, 0, 0), l1 = d.add(DEV_ELEMENT_LAB_LINE, 3, 2, 0, 0, 0);
    const unsigned l1b = d.add(DEV_ELEMENT_LAB_LINE, 3, 2, 0, 0, 1), l2 = d.add(DEV_ELEMENT_LAB_LINE, 4, 2, 0, 0, 0);
    const unsigned l4 = d.add(DEV_ELEMENT_LAB_LINE, 6, 2, 0, 0, 0);
    const unsigned mux = d.add(DEV_ELEMENT_WIRE_MUX, 5, 2, 1, 2), far = d.add(DEV_ELEMENT_H24, 5, 2, 1, 2);
    const unsigned v = d.add(DEV_ELEMENT_V4, 3, 3, 4, 3);
    const unsigned v0 = d.add(DEV_ELEMENT_LAB_LINE, 3, 3, 0, 0, 2), v1 = d.add(DEV_ELEMENT_LAB_LINE, 3, 4, 0, 0, 2);
    const unsigned v4 = d.add(DEV_ELEMENT_LAB_LINE, 3, 6, 0, 0, 2);
    const unsigned z = d.add(DEV_ELEMENT_H4, 2, 5, 4, 2);
    const unsigned z0 = d.add(DEV_ELEMENT_LAB_LINE, 2, 5, 0, 0, 0), z1 = d.add(DEV_ELEMENT_LAB_LINE, 3, 5, 0, 0, 0);
    d.edge(s, w);
    d.edge(w, l0, 0);
    d.edge(w, l1, 30);
    d.edge(w, l1b, 44);
    d.edge(w, l2, 45);  // halves round up
    d.edge(w, mux, 90);
    d.edge(mux, far);
    d.edge(w, l4, 120);
    d.edge(s, v);
    d.edge(v, v0, 0);
    d.edge(v, v1, 30);
    d.edge(v, v4, 150);
    d.edge(s, z);
    d.edge(z, z0, 0);
    d.edge(z, z1, 0);
    dygrtest::BUILT_DIE run(6, d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    struct CASE {
        unsigned from, to;
        int expected;
    };
    const CASE cases[] = {
        {w, l0, 0}, {w, l1, 1}, {w, l1b, 1}, {w, l2, 2}, {w, l4, 4}, {w, mux, 3},
        {w, far, 3},  // through the mux: the mux's position
        // A vertical wire: its first segment reads as 0 (not -1) in every family.
        {v, v0, 0}, {v, v1, 0}, {v, v4, 4},
        {z, z0, 0}, {z, z1, 0},
        {s, w, 0},    // no length
        {w, s, BUILDER::NO_LOAD_POSITION}, {l0, w, BUILDER::NO_LOAD_POSITION}};
    for (const CASE& c : cases)
        EXPECT_EQ(c.expected, b.get_logical_load_position(d.gid(c.from), d.gid(c.to))) << c.from << "->" << c.to;
    EXPECT_EQ("to_gid != DEV_ILLEGAL_GLOBAL_ID",
              error_of([&] { b.get_logical_load_position(d.gid(w), DEV_ILLEGAL_GLOBAL_ID); }));
    // The last non-mux load at a position; a mux only when allowed and alone.
    EXPECT_EQ(static_cast<int32_t>(d.gid(l1b)), b.get_load_at_position(d.gid(w), 1, true));
    EXPECT_EQ(static_cast<int32_t>(d.gid(l2)), b.get_load_at_position(d.gid(w), 2, false));
    EXPECT_EQ(-1, b.get_load_at_position(d.gid(w), 3, true));
    EXPECT_EQ(static_cast<int32_t>(d.gid(mux)), b.get_load_at_position(d.gid(w), 3, false));
    EXPECT_EQ(static_cast<int32_t>(d.gid(l4)), b.get_load_at_position(d.gid(w), 4, true));
    EXPECT_EQ("logical_length > 0", error_of([&] { b.get_load_at_position(d.gid(s), 0, true); }));
    cfg_test_clear_all();
}

// Under the new wire fragging the stage samples partial wires: one key per
// (element type, position) with count 1, the wire-position map of the body a
// copy of the builder's, and each class's delays rising with the position.
TEST(DygrPartialWires, TheNewFraggingSamplesEachWireClassOnce) {
    for (int family : {6, 15}) {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        cfg_test_set_value("fdi_enable_new_wire_fragging", "on");
        dygrtest::PROFILE_DEVICE device(family_options(family));
        ASSERT_TRUE(device.ready());
        auto body = device.new_body();
        const BUILDER::BUILDER_OPTIONS options;
        BUILDER b(body.get(), &options);
        b.build_setup();
        ASSERT_TRUE(b.use_new_wire_fragging());
        ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
        BUILDER::SWITCH_MAP switch_map;
        b.set_switch_map(&switch_map);
        BUILDER::WCID_SWITCH_MAP wcid_map;
        BUILDER::WC_SWITCH_DELAY_SUMS sums;
        ASSERT_EQ("(no error)", error_of([&] { b.sample_wire_class_based_switch_delays(wcid_map, switch_map, sums); }))
            << family;
        const auto& map = b.get_wire_pos_delay_map();
        EXPECT_FALSE(map.empty()) << family;
        EXPECT_EQ(map, *body->get_wire_pos_delay_map_ptr());
        int16_t wcid = -1;
        float top = 0.0f;
        for (const auto& kv : map) {
            EXPECT_TRUE(kv.second.is_legal());
            if (kv.first.first != wcid) {
                wcid = kv.first.first;
                top = 0.0f;
            }
            EXPECT_GE(BUILDER::delay_to_ps(kv.second.fall_delay), BUILDER::delay_to_ps(top)) << wcid;
            top = kv.second.fall_delay;
        }
        // On these dies every class's delay falls at the far end (a long wire's load there):
        // its positions stay in the map, but no type mean arises.
        const auto& stats = b.get_wc_switch_run().partial_wire_delay_stats;
        for (const auto& kv : stats) {
            EXPECT_EQ(1, kv.second.second);
            EXPECT_TRUE(b.is_partial_wire_type(kv.first.first));
            const DYGR_FITTER_DELAY_ELEMENT* e = body->get_fitter_delay_element(kv.first.first);
            ASSERT_NE(nullptr, e);
            EXPECT_EQ(kv.second.first, e->get_wire_position_delay(kv.first.second));
        }
    }
    cfg_test_clear_all();
}

// Sampleable: a wire of its type's representative length, loaded at its far
// end (not only through a WIRE_MUX), off the die's border rows and columns.
TEST(DygrPartialWires, AWireIsSampleableAwayFromTheBorderWithAFarLoad) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2);
    const unsigned good = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2), edge = d.add(DEV_ELEMENT_H4, 0, 3, 4, 2);
    const unsigned unloaded = d.add(DEV_ELEMENT_H4, 2, 4, 4, 2), shorter = d.add(DEV_ELEMENT_H4, 2, 5, 2, 2);
    const unsigned top = d.add(DEV_ELEMENT_H4, 2, 8, 4, 2);
    int index = 0;
    for (unsigned w : {good, edge, unloaded, shorter, top}) {
        // A copy: adding the loads grows the element table under a reference.
        const DYGR_DIE_TABLES::ELEMENT e = d.t.elements[w];
        const unsigned near = d.add(DEV_ELEMENT_LAB_LINE, e.x + 1, e.y == 8 ? 7 : e.y, 0, 0, index++);
        const unsigned far = d.add(DEV_ELEMENT_LAB_LINE, e.x + e.length, e.y == 8 ? 7 : e.y, 0, 0, index++);
        d.edge(s, w);
        d.edge(w, near, 30);
        d.edge(w, far, 30 * e.length);
    }
    // The unloaded wire's far end holds only a WIRE_MUX, which a sample avoids.
    const unsigned mux = d.add(DEV_ELEMENT_WIRE_MUX, 6, 4, 1, 2), next = d.add(DEV_ELEMENT_H24, 6, 4, 1, 2);
    d.t.elements[unloaded].edges.pop_back();
    --d.t.elements[unloaded].first_redundant;
    d.edge(unloaded, mux, 120);
    d.edge(mux, next);
    dygrtest::BUILT_DIE run(6, d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    b.init_wire_class_sampling_tables();
    EXPECT_TRUE(b.is_partial_wire_sampleable(d.gid(good)));
    EXPECT_FALSE(b.is_partial_wire_sampleable(d.gid(edge)));
    EXPECT_FALSE(b.is_partial_wire_sampleable(d.gid(unloaded)));
    EXPECT_FALSE(b.is_partial_wire_sampleable(d.gid(shorter)));
    EXPECT_FALSE(b.is_partial_wire_sampleable(d.gid(top)));
    EXPECT_FALSE(b.is_partial_wire_sampleable(d.gid(s)));  // no length
    EXPECT_EQ("re != NULL", error_of([&] { b.is_partial_wire_sampleable(DEV_ILLEGAL_GLOBAL_ID); }));
    cfg_test_clear_all();
}

// One H4 loaded by a LAB line at each of its five positions: its delays rise
// along the wire, so the type's position delays are its own scaled to the
// type's average representative delay at the far end.
TEST(DygrPartialWires, ARisingWireGivesItsTypeScaledPositionDelays) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    cfg_test_set_value("fdi_enable_new_wire_fragging", "on");
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), w = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2);
    d.edge(s, w);
    for (int p = 0; p <= 4; ++p) d.edge(w, d.add(DEV_ELEMENT_LAB_LINE, 2 + p, 2, 0, 0, 0), 30 * p);
    dygrtest::PROFILE_DEVICE device(family_options(6), d.t);
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER b(body.get(), &options);
    b.build_setup();
    ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
    BUILDER::SWITCH_MAP switch_map;
    b.set_switch_map(&switch_map);
    BUILDER::WCID_SWITCH_MAP wcid_map;
    BUILDER::WC_SWITCH_DELAY_SUMS sums;
    ASSERT_EQ("(no error)", error_of([&] { b.sample_wire_class_based_switch_delays(wcid_map, switch_map, sums); }));
    const int16_t wcid = b.get_base_wire_class_id(d.gid(w));
    const auto& map = b.get_wire_pos_delay_map();
    ASSERT_EQ(5u, map.size());
    const DYGR_DELAY full = map.at(std::make_pair(wcid, static_cast<int16_t>(4)));
    const BUILDER::ELEMENT_INFO* info = nullptr;
    for (const BUILDER::ELEMENT_INFO& row : b.get_element_info())
        if (row.m_re_type == DEV_ELEMENT_H4) info = &row;
    ASSERT_NE(nullptr, info);
    const auto& stats = b.get_wc_switch_run().partial_wire_delay_stats;
    ASSERT_EQ(5u, stats.size());
    for (int p = 0; p <= 4; ++p) {
        const DYGR_DELAY own = map.at(std::make_pair(wcid, static_cast<int16_t>(p)));
        const auto& stat = stats.at(std::make_pair(DEV_ELEMENT_H4, static_cast<int16_t>(p)));
        EXPECT_EQ(1, stat.second);
        EXPECT_FLOAT_EQ(own.fall_delay / full.fall_delay * info->m_average_representative_delay.fall_delay,
                        stat.first.fall_delay)
            << p;
        EXPECT_EQ(stat.first, body->get_fitter_delay_element(DEV_ELEMENT_H4)->get_wire_position_delay(p));
    }
    cfg_test_clear_all();
}

// In base family PRENSK no type has partial wires: nothing is sampled and the
// body's wire-position map becomes an empty copy.
TEST(DygrPartialWires, PrenskSamplesNoPartialWire) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    cfg_test_set_value("fdi_enable_new_wire_fragging", "on");
    dygrtest::PROFILE_DEVICE device(family_options(40, 56));
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    body->add_entry_to_wire_pos_delay_map(3, 1, DYGR_DELAY(1e-11f, 1e-11f));
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER b(body.get(), &options);
    b.build_setup();
    ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
    BUILDER::SWITCH_MAP switch_map;
    b.set_switch_map(&switch_map);
    BUILDER::WCID_SWITCH_MAP wcid_map;
    BUILDER::WC_SWITCH_DELAY_SUMS sums;
    ASSERT_EQ("(no error)", error_of([&] { b.sample_wire_class_based_switch_delays(wcid_map, switch_map, sums); }));
    EXPECT_FALSE(b.is_partial_wire_type(DEV_ELEMENT_H4));
    EXPECT_TRUE(b.get_wc_switch_run().partial_wire_delay_stats.empty());
    EXPECT_TRUE(b.get_wire_pos_delay_map().empty());
    EXPECT_TRUE(body->get_wire_pos_delay_map_ptr()->empty());
    cfg_test_clear_all();
}

}  // namespace
