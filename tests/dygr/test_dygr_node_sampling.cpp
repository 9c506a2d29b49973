// The delay builder's RC classification of wires, the fanout-effect estimate
// and node delay sampling over a small die whose every type samples: groups
// of equal delay, wire classes with their ids, the statistics file, delays
// held to the RC model, and the replay of the FDI cache's paths and classes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "dygr_builder_test_support.h"
#include "dygr_chain_die.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_element.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_rc_reference.h"
#include "dygr_tim_interface.h"
#include "routinggraph.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using PROPS = DYGR_FITTER_DELAY_INFO::NODE_RC_PROPERTIES;
using dygrtest::CHAIN_DIE;
using dygrtest::PROFILE_DEVICE;
using dygrtest::error_of;
using dygrtest::family_options;
using dygrtest::read_file;

PROPS props(float rc, int driver, int length) {
    PROPS p;
    p.rc_delay = rc;
    p.driver_type = static_cast<DEV_ROUTING_SWITCH_ENUM>(driver);
    p.length = length;
    return p;
}

// ---- classification engine --------------------------------------------------------

TEST(DygrWireClasses, KeysClassesAndQuantisation) {
    BUILDER::RC_BUCKETS buckets(5);
    bool created = false;
    const auto classify = [&](const PROPS& p, bool count) { return BUILDER::classify_wire_rc(p, buckets, created, count); };
    BUILDER::WIRE_RC_CLASS* a = classify(props(2.0004e-13f, 7, 2), true);
    EXPECT_TRUE(created);
    EXPECT_EQ(DEV_ILLEGAL_GLOBAL_ID, a->sampled_gid);
    EXPECT_EQ(1, a->num_nodes);
    EXPECT_EQ(DYGR_DELAY::ILLEGAL_DYGR_DELAY, a->delay);
    // Less than a femtosecond apart: the same class, counted.
    EXPECT_EQ(a, classify(props(2.0008e-13f, 7, 2), true));
    EXPECT_FALSE(created);
    EXPECT_EQ(2, a->num_nodes);
    // Another driver, another length: other classes.
    EXPECT_NE(a, classify(props(2.0004e-13f, 8, 2), true));
    EXPECT_NE(a, classify(props(2.0004e-13f, 7, 3), true));
    // Restored classes are never counted into an existing one: equal keys keep their insertion order.
    BUILDER::WIRE_RC_CLASS* again = classify(props(2.0004e-13f, 7, 2), false);
    EXPECT_TRUE(created);
    EXPECT_NE(a, again);
    const auto range = buckets[2].equal_range(BUILDER::wire_rc_class_key(2.0004e-13f, 7));
    ASSERT_EQ(2, std::distance(range.first, range.second));
    EXPECT_EQ(a, range.first->second.get());
    EXPECT_EQ(200 * 426 + 7, BUILDER::wire_rc_class_key(2.0004e-13f, 7));

    EXPECT_EQ("wire_rc.logical_length < (int)inout_classifications.size()",
              error_of([&] { classify(props(1e-13f, 7, 5), true); }));
    EXPECT_EQ("wire_rc.logical_length >= 0", error_of([&] { classify(props(1e-13f, 7, -1), true); }));
    // 5041040 femtoseconds is the last RC the key holds.
    EXPECT_EQ("int_rc + 1 < INT_MAX / DEV_ROUTING_SWITCH_MAX", error_of([&] { BUILDER::wire_rc_class_key(5.1e-9f, 1); }));
    EXPECT_EQ("(no error)", error_of([&] { BUILDER::wire_rc_class_key(5.0e-9f, 1); }));

    struct Q {
        float rc, want;
    };
    for (const Q& q : {Q{1.4e-13f, 1e-13f}, Q{1.6e-13f, 2e-13f}, Q{2.49e-13f, 2e-13f}, Q{-1.6e-13f, -2e-13f}, Q{0.0f, 0.0f}})
        EXPECT_NEAR(q.want, BUILDER::quantise_rc(q.rc, 1e-13f), 1e-19) << q.rc;
}

TEST(DygrWireClasses, TheFanoutEffectIsTheSlopeOfTheSeries) {
    struct CASE {
        std::vector<float> ps;  // rise = fall for the second column's use below
        std::vector<float> fall_ps;
        float rise, fall, err_rise, err_fall;
    };
    const CASE cases[] = {{{10, 12, 14}, {10, 13, 16}, 2, 3, 0, 0}, {{10, 11, 15}, {10, 11, 15}, 2, 2, 2, 2}};
    for (const CASE& c : cases) {
        std::vector<DYGR_DELAY> d;
        for (std::size_t i = 0; i < c.ps.size(); ++i) d.emplace_back(c.ps[i] * 1e-12f, c.fall_ps[i] * 1e-12f);
        DYGR_DELAY err;
        const DYGR_DELAY e = BUILDER::estimate_fanout_effect(d, err);
        EXPECT_NEAR(c.rise * 1e-12, e.rise_delay, 1e-17);
        EXPECT_NEAR(c.fall * 1e-12, e.fall_delay, 1e-17);
        EXPECT_NEAR(c.err_rise * 1e-12, err.rise_delay, 1e-17);
        EXPECT_NEAR(c.err_fall * 1e-12, err.fall_delay, 1e-17);
    }
    // A component below a femtosecond is exactly 0.
    DYGR_DELAY err;
    const DYGR_DELAY tiny = BUILDER::estimate_fanout_effect({DYGR_DELAY(1e-11f, 1e-11f), DYGR_DELAY(1e-11f + 5e-16f, 2e-11f)}, err);
    EXPECT_EQ(0.0f, tiny.rise_delay);
    EXPECT_GT(tiny.fall_delay, 0.0f);
}

// ---- node sampling over a small die ------------------------------------------------------

class DygrNodeSampling : public ::testing::Test {
protected:
    void SetUp() override {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    }
    void TearDown() override { cfg_test_clear_all(); }
};

// Three chains LE_BUFFER -> H4 -> LAB_LINE and four IO inputs (a periphery
// type, sampled by id) to LAB lines, the fourth electrically equal to the
// first. Two of the wires share their RC, the third has its own.
struct SAMPLING_DIE {
    CHAIN_DIE d{6};
    std::vector<unsigned> sources, wires, lines, ios, extra_lines;
    SAMPLING_DIE() {
        const int xs[3] = {2, 3, 5};
        for (int k = 0; k < 3; ++k) {
            sources.push_back(d.add(DEV_ELEMENT_LE_BUFFER, xs[k], 2, 0, 0, k));
            wires.push_back(d.add(DEV_ELEMENT_H4, xs[k], 2, 4, 2, k));
            lines.push_back(d.add(DEV_ELEMENT_LAB_LINE, xs[k], 3, 0, 0, k));
            d.edge(sources[k], wires[k]);
            d.edge(wires[k], lines[k]);
        }
        // Two more LAB lines on every wire, for the fanout paths of the fanout effect.
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 2; ++j) {
                extra_lines.push_back(d.add(DEV_ELEMENT_LAB_LINE, xs[k], 5 + j, 0, 0, 3 + j));
                d.edge(wires[k], extra_lines.back());
            }
        d.t.elements[wires[2]].c_per_micron = 0.3f;
        for (int k = 0; k < 4; ++k) {
            ios.push_back(d.add(DEV_ELEMENT_IO_DATAIN, xs[k % 3], 4, 0, 0, k));
            d.edge(ios[k], lines[k % 3]);
        }
        d.t.elements[ios[1]].r_per_micron = 1.5f;
        d.t.elements[ios[2]].r_per_micron = 2.5f;
        d.t.elements[ios[3]].r_per_micron = d.t.elements[ios[0]].r_per_micron;
    }
};

struct SAMPLED {
    explicit SAMPLED(const DYGR_DIE_TABLES& t) : device(family_options(6), t), body(device.new_body()) {
        if (!device.ready()) return;
        builder.reset(new BUILDER(body.get(), &options));
        builder->build_setup();
        builder->sample_node_delays();
    }
    PROFILE_DEVICE device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    const BUILDER::BUILDER_OPTIONS options;
    std::unique_ptr<BUILDER> builder;
};

TEST_F(DygrNodeSampling, IdGroupsWireClassesAndTheStatisticsFile) {
    SAMPLING_DIE s;
    SAMPLED run(s.d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    const auto g = [&](unsigned i) { return s.d.gid(i); };
    const int io_row = b.get_dev_elem_to_elem_idx_map()[DEV_ELEMENT_IO_DATAIN];
    ASSERT_GE(io_row, 0);
    ASSERT_EQ(1, b.get_element_info()[io_row].m_sampling_method);

    // Id: three distinct delays, three groups in order of appearance; the fourth input joins the first.
    const DYGR_FITTER_DELAY_ELEMENT_ID* id = run.body->get_fitter_delay_element(DEV_ELEMENT_IO_DATAIN)->cast_to_id_pattern();
    ASSERT_NE(nullptr, id);
    EXPECT_EQ(3u, id->get_num_group_ids());
    for (int k = 0; k < 3; ++k) EXPECT_EQ(k, id->get_gid_to_group_id_map().at(g(s.ios[k])));
    EXPECT_EQ(0, id->get_gid_to_group_id_map().at(g(s.ios[3])));
    const std::vector<DYGR_DELAY>& cached = b.get_cached_all_route_delay()[io_row];
    ASSERT_EQ(4u, cached.size());
    for (int k = 0; k < 4; ++k) {
        DYGR_DELAY want;
        b.sample_node_delay(want, g(s.ios[k]), false, false, false, false);
        EXPECT_EQ(want, cached[k]) << k;
        EXPECT_EQ(want, id->get_simple_delays(g(s.ios[k]), static_cast<CDB_PWR_TILE_SETTING_ENUM>(0)));
    }

    // Rc: the wires make two classes, the first of two nodes; ids dense in row order.
    const int wire_row = b.get_dev_elem_to_elem_idx_map()[DEV_ELEMENT_H4];
    const DYGR_FITTER_DELAY_ELEMENT_RC* rc = run.body->get_fitter_delay_element(DEV_ELEMENT_H4)->cast_to_rc_pattern();
    ASSERT_NE(nullptr, rc);
    const std::vector<int16_t>& ids = *rc->get_vec_of_wire_class_id();
    ASSERT_EQ(3u, ids.size());
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[0], ids[2]);
    int classes = 0;
    for (const BUILDER::RC_BUCKET& bucket : b.get_rc_classifications()[wire_row])
        for (const auto& entry : bucket) {
            ++classes;
            EXPECT_TRUE(entry.second->delay.is_legal());
        }
    EXPECT_EQ(2, classes);
    EXPECT_EQ(static_cast<std::size_t>(b.get_num_basic_wcids()), b.get_wcid_to_rc_map().size());
    for (const auto& e : b.get_wcid_to_re_type_map()) EXPECT_LT(e.first, b.get_num_basic_wcids());
    EXPECT_TRUE(b.get_unsampled_wcids().empty());
    EXPECT_EQ(b.get_wcid_to_rc_map(), run.body->get_wcid_to_rc_map());

    // One line per row: every node sampled.
    std::istringstream lines(read_file(b.get_file_prefix() + "_node_sampling_stats.txt"));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ("#sampled / #non-dead nodes", line);
    for (const BUILDER::ELEMENT_INFO& row : b.get_element_info()) {
        ASSERT_TRUE(std::getline(lines, line));
        const std::string n = std::to_string(row.m_nelem);
        EXPECT_EQ(std::string(dstr_get_debug_string(row.m_re_type)) + " = " + n + "/" + n + " (100%)", line);
    }
}

TEST_F(DygrNodeSampling, WireClassDelaysAreTheRcModelsOverTheRepresentativesPath) {
    SAMPLING_DIE s;
    SAMPLED run(s.d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    const dygrtest::RC_REFERENCE reference{run.device, 0};
    const int wire_row = b.get_dev_elem_to_elem_idx_map()[DEV_ELEMENT_H4];
    const DYGR_FITTER_DELAY_ELEMENT_RC* rc = run.body->get_fitter_delay_element(DEV_ELEMENT_H4)->cast_to_rc_pattern();
    for (const BUILDER::RC_BUCKET& bucket : b.get_rc_classifications()[wire_row])
        for (const auto& entry : bucket) {
            const BUILDER::WIRE_RC_CLASS& c = *entry.second;
            std::vector<unsigned> path;
            const int idx = b.construct_sampling_path(c.sampled_gid, path, true, true);
            ASSERT_GE(idx, 0);
            s_tim_delay_tree_node* tree = b.get_tim_interface()->build_delay_tree(path);
            b.get_tim_interface()->annotate_delay_tree(tree, 0);
            const double want = reference.node_rise(b.get_tim_interface()->get_nth_router_node(tree, idx + 1));
            DYGR_TIM_INTERFACE::delete_delay_tree(tree);
            EXPECT_NEAR(want, c.delay.rise_delay, 1e-5 * want);
            EXPECT_NEAR(1.1 * want, c.delay.fall_delay, 1e-5 * want);
            EXPECT_EQ(c.delay, rc->get_simple_delays(c.logical_length, c.driver_type, c.rc,
                                                     static_cast<CDB_PWR_TILE_SETTING_ENUM>(0)));
        }
    // The row's averages weigh each class by its nodes.
    const BUILDER::ELEMENT_INFO& row = b.get_element_info()[wire_row];
    EXPECT_TRUE(row.m_average_delay.is_legal());
    EXPECT_FALSE(row.m_maximum_delay.rise_delay < row.m_average_delay.rise_delay);
    EXPECT_FALSE(row.m_minimum_delay.rise_delay > row.m_average_delay.rise_delay);
    // BELVOR records the overall average as the element's average.
    EXPECT_EQ(row.m_average_delay, rc->get_average_linear_delays(static_cast<CDB_PWR_TILE_SETTING_ENUM>(0)));
}

TEST_F(DygrNodeSampling, ARunFromTheCacheReplaysTheSameGroupsAndClasses) {
    cfg_test_clear_all();
    SAMPLING_DIE s;
    PROFILE_DEVICE device(family_options(6), s.d.t);
    ASSERT_TRUE(device.ready());
    const BUILDER::BUILDER_OPTIONS options;
    std::vector<int16_t> first_ids;
    std::map<int16_t, float> first_rc;
    std::string first_stats;
    std::vector<DYGR_DELAY> first_io;
    {
        auto body = device.new_body();
        BUILDER b(body.get(), &options);
        b.build_setup();
        b.sample_node_delays();
        ASSERT_NE(nullptr, b.get_fdi_cache());
        // One path per node of the id types (the periphery types LE_BUFFER and IO_DATAIN).
        std::size_t id_nodes = 0;
        for (const BUILDER::ELEMENT_INFO& row : b.get_element_info())
            if (row.m_sampling_method == 1) id_nodes += static_cast<std::size_t>(row.m_nelem);
        EXPECT_EQ(7u, id_nodes);
        EXPECT_EQ(id_nodes, b.get_fdi_cache()->get_objects(DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL).size());
        EXPECT_FALSE(b.get_fdi_cache()->get_objects(DYGR_FDI_CACHE_TYPE_RE_NODE_RC_SAMPLING_DATA).empty());
        ASSERT_TRUE(b.get_fdi_cache()->write_data_to_pdb());
        first_ids = *body->get_fitter_delay_element(DEV_ELEMENT_H4)->cast_to_rc_pattern()->get_vec_of_wire_class_id();
        first_rc = b.get_wcid_to_rc_map();
        first_stats = read_file(b.get_file_prefix() + "_node_sampling_stats.txt");
        first_io = b.get_cached_all_route_delay()[b.get_dev_elem_to_elem_idx_map()[DEV_ELEMENT_IO_DATAIN]];
    }
    auto body = device.new_body();
    BUILDER b(body.get(), &options);
    b.build_setup();
    ASSERT_TRUE(b.get_fdi_cache()->is_data_loaded_from_pdb());
    b.sample_node_delays();
    EXPECT_EQ(first_ids, *body->get_fitter_delay_element(DEV_ELEMENT_H4)->cast_to_rc_pattern()->get_vec_of_wire_class_id());
    EXPECT_EQ(first_rc, b.get_wcid_to_rc_map());
    EXPECT_EQ(first_stats, read_file(b.get_file_prefix() + "_node_sampling_stats.txt"));
    EXPECT_EQ(first_io, b.get_cached_all_route_delay()[b.get_dev_elem_to_elem_idx_map()[DEV_ELEMENT_IO_DATAIN]]);
    // Ids created after the restored ones continue above them.
    EXPECT_EQ(static_cast<int>(first_rc.rbegin()->first) + 1, b.get_num_basic_wcids());
}

TEST_F(DygrNodeSampling, BestClassesAndRepresentatives) {
    SAMPLING_DIE s;
    SAMPLED run(s.d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    const int row = b.get_dev_elem_to_elem_idx_map()[DEV_ELEMENT_H4];
    const auto g = [&](unsigned i) { return s.d.gid(i); };
    BUILDER::WIRE_RC_CLASS many, long_one;
    many.sampled_gid = long_one.sampled_gid = g(s.wires[0]);
    many.num_nodes = 5;
    long_one.logical_length = 4;
    EXPECT_TRUE(b.is_better_wire_class(row, nullptr, &many));
    EXPECT_FALSE(b.is_better_wire_class(row, &many, &many));
    // The representative length (4 for H4) wins over a larger class; then more nodes or a longer length win.
    EXPECT_TRUE(b.is_better_wire_class(row, &many, &long_one));
    EXPECT_TRUE(b.is_better_wire_class(row, &long_one, &many));
    EXPECT_EQ("second != NULL", error_of([&] { b.is_better_wire_class(row, &many, nullptr); }));
    // The LAB test looks at place z 0, where this family places no block (its blocks sit at z -1).
    EXPECT_FALSE(b.has_lab_at_element(g(s.wires[0])));

    // Representatives: any candidate replaces none; the nearer to the centre (4, 4) wins; a tie keeps the current.
    EXPECT_TRUE(b.is_better_representative(row, DEV_ILLEGAL_GLOBAL_ID, g(s.wires[0])));
    EXPECT_TRUE(b.is_better_representative(row, g(s.wires[1]), g(s.wires[0])));   // midpoints (5, 2) and (4, 2)
    EXPECT_FALSE(b.is_better_representative(row, g(s.wires[0]), g(s.wires[1])));
    EXPECT_FALSE(b.is_better_representative(row, g(s.wires[1]), g(s.wires[2])));  // (5, 2) and (7, 2)
    EXPECT_FALSE(b.is_better_representative(row, g(s.wires[1]), g(s.wires[1])));
    EXPECT_EQ("second != DEV_ILLEGAL_GLOBAL_ID",
              error_of([&] { b.is_better_representative(row, g(s.wires[1]), DEV_ILLEGAL_GLOBAL_ID); }));

    // One id per class, asked twice.
    const BUILDER::WIRE_RC_CLASS* c = b.get_rc_classifications()[row][4].begin()->second.get();
    EXPECT_EQ(b.get_or_create_wire_class_id(c), b.get_or_create_wire_class_id(c));
    const int before = b.get_num_basic_wcids();
    EXPECT_EQ(before, b.get_or_create_wire_class_id(&many));
    EXPECT_EQ(before + 1, b.get_num_basic_wcids());
    EXPECT_EQ(BUILDER::NO_WIRE_CLASS_ID, b.get_or_create_wire_class_id(nullptr));
}

TEST_F(DygrNodeSampling, FanoutEffectsGoTowardsTheRowsAWireMayDrive) {
    SAMPLING_DIE s;
    SAMPLED run(s.d.t);
    ASSERT_TRUE(run.builder);
    const BUILDER& b = *run.builder;
    const auto row_of = [&](DEV_ELEMENT_ENUM t) { return b.get_dev_elem_to_elem_idx_map()[t]; };
    const auto& effects = b.get_fanout_effect_delays();
    const DYGR_FITTER_DELAY_ELEMENT* wire = run.body->get_fitter_delay_element(DEV_ELEMENT_H4);
    // The wire's further LAB lines give a series: an entry towards LAB lines, none towards a type it cannot drive.
    ASSERT_TRUE(wire->has_fanout_effect_delay_of_element(DEV_ELEMENT_LAB_LINE));
    EXPECT_EQ(effects[row_of(DEV_ELEMENT_H4)][row_of(DEV_ELEMENT_LAB_LINE)],
              wire->get_fanout_effect_delay_of_element(DEV_ELEMENT_LAB_LINE));
    EXPECT_FALSE(wire->has_fanout_effect_delay_of_element(DEV_ELEMENT_LE_BUFFER));
    EXPECT_FALSE(wire->has_fanout_effect_delay_of_element(DEV_ELEMENT_IO_DATAIN));
}

}  // namespace

namespace {

struct LAB_CASE {
    const char* name;
    int family, base;
    int lab_data_inputs;  // basic key 31; 0 leaves it unset
    bool six;
};

void PrintTo(const LAB_CASE& c, std::ostream* os) { *os << c.name; }

class DygrLabDelays : public DygrNodeSampling, public ::testing::WithParamInterface<LAB_CASE> {};

// The preferences of the LAB's cell types, to compare with the defaults.
std::string preferences(const DYGR_TIM_INTERFACE& tim) {
    std::string text;
    for (DEV_ELEMENT_ENUM t : {DEV_ELEMENT_LAB, DEV_ELEMENT_LE, DEV_ELEMENT_LE_COMB, DEV_ELEMENT_LE_FF, DEV_ELEMENT_FF}) {
        const DYGR_TIM_INTERFACE::BLOCK_TYPE_PREFERENCES* p = tim.get_block_type_preferences(t);
        if (!p) continue;
        text += std::to_string(t) + ":" + std::to_string(p->m_oport_type) + "," + std::to_string(p->m_iport_type) + "," +
                std::to_string(p->m_src_subblk_type.first) + "," + std::to_string(p->m_src_subblk_type.second) + "," +
                std::to_string(p->m_sink_subblk_type.first) + "," + std::to_string(p->m_sink_subblk_type.second) + ";";
    }
    return text;
}

TEST_P(DygrLabDelays, LeimAdjustmentsAndOutputModeDeltasLandInTheBody) {
    const LAB_CASE& c = GetParam();
    dygrtest::PROFILE_OPTIONS o = family_options(c.family, c.base);
    o.lab_data_inputs = c.lab_data_inputs;
    // The sampling LAB (x 6 with six inputs, else 2; y 2) with four LAB lines fed by LE buffers and a local line.
    CHAIN_DIE d(c.base ? c.base : c.family);
    const int x = c.six ? 6 : 2;
    for (int k = 0; k < 4; ++k) d.edge(d.add(DEV_ELEMENT_LE_BUFFER, x, 2, 0, 0, k), d.add(DEV_ELEMENT_LAB_LINE, x, 2, 0, 0, k));
    d.add(DEV_ELEMENT_LOCAL, x, 2, 0, 0, 0);
    PROFILE_DEVICE device(o, d.t);
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER b(body.get(), &options);
    b.build_setup();
    EXPECT_EQ(c.six, b.has_six_input_lab());
    const std::string defaults = preferences(*b.get_tim_interface());
    const CDB_PWR_TILE_SETTING_ENUM setting = static_cast<CDB_PWR_TILE_SETTING_ENUM>(0);

    b.sample_leim_switch_adjustment_delays();
    EXPECT_EQ(defaults, preferences(*b.get_tim_interface()));
    const std::size_t n = c.six ? 6 : 4;
    ASSERT_EQ(n, body->get_leim_switch_adjustment_delays().size());
    float min_rise = 1, min_fall = 1;
    for (std::size_t k = 0; k < n; ++k) {
        const DYGR_DELAY& d = body->get_leim_switch_adjustment_delay(static_cast<int32_t>(12 + k), setting);
        ASSERT_TRUE(d.is_legal()) << k;
        EXPECT_GE(d.rise_delay, 0.0f);
        EXPECT_GE(d.fall_delay, 0.0f);
        min_rise = std::min(min_rise, d.rise_delay);
        min_fall = std::min(min_fall, d.fall_delay);
    }
    // The cheapest input is the origin, rise and fall apart.
    EXPECT_EQ(0.0f, min_rise);
    EXPECT_EQ(0.0f, min_fall);

    b.sample_lab_output_mode_delta_delays();
    EXPECT_EQ(defaults, preferences(*b.get_tim_interface()));
    EXPECT_EQ(DYGR_DELAY(0.0f, 0.0f), body->get_lab_output_mode_delta_delay(9, setting));
    EXPECT_TRUE(body->get_lab_output_mode_delta_delay(10, setting).is_legal());
    EXPECT_EQ(c.six ? 3u : 2u, body->get_lab_output_mode_delta_delays().size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DygrLabDelays,
    ::testing::Values(LAB_CASE{"TornalIISixInputs", 15, 0, 6, true}, LAB_CASE{"TornalIIFourInputs", 15, 0, 0, false},
                      LAB_CASE{"GavroltSixInputs", 53, 56, 4, true}, LAB_CASE{"GavroltFourInputs", 53, 56, 0, false}),
    [](const ::testing::TestParamInfo<LAB_CASE>& i) { return std::string(i.param.name); });

// The LAB line of an input is the first whose LIM node reaches a LEIM alias
// naming the port without "-1": the alias "-1_A" on LIM node 0 is passed
// over for A, whose line is 1; B finds line 0, which nothing drives, and its
// measurement is refused.
TEST_F(DygrNodeSampling, AnAliasHoldingMinusOneIsPassedOver) {
    dygrtest::PROFILE_OPTIONS o = family_options(15);
    o.lab_data_inputs = 6;
    CHAIN_DIE d(15);
    d.t.leim_names = {"-1_A", "0_B", "0_A", "0_DC0"};
    d.t.lim_names = {"0_LIM", "1_LIM"};
    d.t.lim_connections = {2, 2};
    d.add(DEV_ELEMENT_LAB_LINE, 6, 2, 0, 0, 0);
    d.edge(d.add(DEV_ELEMENT_LE_BUFFER, 6, 2), d.add(DEV_ELEMENT_LAB_LINE, 6, 2, 0, 0, 1));
    d.add(DEV_ELEMENT_LOCAL, 6, 2, 0, 0, 0);
    PROFILE_DEVICE device(o, d.t);
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER b(body.get(), &options);
    b.build_setup();
    const unsigned lab = b.find_sampling_lab();
    EXPECT_TRUE(b.compute_extra_leim_delay(lab, 12).is_legal());
    EXPECT_EQ("new_delay.is_legal()", error_of([&] { b.compute_extra_leim_delay(lab, 13); }));
    EXPECT_EQ("found", error_of([&] { b.compute_extra_leim_delay(lab, 16); }));
}

// The second power setting over a low-power profile die whose element-table
// types are low-power every other one: only those get a value of their own
// for it (the others keep the first pass's), and every group of a low-power
// id type gets its copy.
struct PASS_CASE {
    const char* name;
    int family;
};

void PrintTo(const PASS_CASE& c, std::ostream* os) { *os << c.name; }

class DygrSecondPass : public DygrNodeSampling, public ::testing::WithParamInterface<PASS_CASE> {};

TEST_P(DygrSecondPass, OnlyLowPowerTypesAreSampledAgain) {
    dygrtest::PROFILE_OPTIONS o = family_options(GetParam().family);
    o.low_power = true;
    {
        PROFILE_DEVICE device(o);
        ASSERT_TRUE(device.ready());
        auto body = device.new_body();
        const BUILDER::BUILDER_OPTIONS options;
        BUILDER b(body.get(), &options);
        b.build_setup();
        for (std::size_t k = 0; k < b.get_element_info().size(); k += 2)
            o.low_power_types.push_back(b.get_element_info()[k].m_re_type);
    }
    PROFILE_DEVICE device(o);
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER b(body.get(), &options);
    b.build();
    ASSERT_TRUE(b.has_low_power_mode());
    int low_power = 0, other = 0, id_groups = 0;
    for (const BUILDER::ELEMENT_INFO& row : b.get_element_info()) {
        const DEV_ELEMENT_ENUM type = row.m_re_type;
        const char* name = dstr_get_debug_string(type);
        const DYGR_FITTER_DELAY_ELEMENT* e = body->get_fitter_delay_element(type);
        ASSERT_NE(nullptr, e) << name;
        const bool lp = b.get_low_power_re().test(type);
        (lp ? low_power : other) += 1;
        EXPECT_TRUE(e->get_average_linear_delays()[0].is_legal()) << name;
        EXPECT_EQ(lp, e->get_average_linear_delays()[1].is_legal()) << name;
        if (const DYGR_FITTER_DELAY_ELEMENT_ID* id = e->cast_to_id_pattern())
            for (const DYGR_MULTI_DELAY& group : id->get_simple_delays()) {
                EXPECT_TRUE(group[0].is_legal()) << name;
                EXPECT_EQ(lp, group[1].is_legal()) << name;
                id_groups += lp;
            }
    }
    EXPECT_GT(low_power, 0);
    EXPECT_GT(other, 0);
    EXPECT_GT(id_groups, 0);
}

INSTANTIATE_TEST_SUITE_P(Families, DygrSecondPass,
                         ::testing::Values(PASS_CASE{"Belvor", 6}, PASS_CASE{"Corvash", 42}, PASS_CASE{"Mirl", 14}),
                         [](const ::testing::TestParamInfo<PASS_CASE>& i) { return std::string(i.param.name); });

// A constant type's fanout effect belongs to the first pass, in CORVASH to the
// second: no element-table row is constant, so the sampler is called on the
// LE buffers' row in the first pass.
TEST_F(DygrNodeSampling, AConstantTypesFanoutEffectWaitsForTheSecondPassInCorvash) {
    for (int family : {6, 42}) {
        dygrtest::PROFILE_OPTIONS o = family_options(family);
        o.low_power = true;
        o.low_power_types = {DEV_ELEMENT_LE_BUFFER};
        PROFILE_DEVICE device(o);
        ASSERT_TRUE(device.ready());
        auto body = device.new_body();
        const BUILDER::BUILDER_OPTIONS options;
        BUILDER b(body.get(), &options);
        b.build_setup();
        ASSERT_TRUE(b.is_fanout_effect_type(DEV_ELEMENT_LE_BUFFER));
        b.sample_constant_node_delays(DEV_ELEMENT_LE_BUFFER);
        const DYGR_FITTER_DELAY_ELEMENT* e = body->get_fitter_delay_element(DEV_ELEMENT_LE_BUFFER);
        ASSERT_NE(nullptr, e) << family;
        ASSERT_NE(nullptr, e->cast_to_constant_pattern()) << family;
        EXPECT_TRUE(e->get_average_linear_delays()[0].is_legal()) << family;
        EXPECT_EQ(family == 42, e->get_fanout_effect_delays().empty()) << family;
    }
}

TEST_F(DygrNodeSampling, LeimDrivenPortTypesGetOneRouteFromTheLeimEach) {
    cfg_test_clear_all();
    CHAIN_DIE d(6);
    d.t.block_types[0].impls[0].ports.push_back({0, 2, DEV_ELEMENT_LOCAL});
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), local = d.add(DEV_ELEMENT_LOCAL, 2, 2);
    const unsigned leim = d.add(DEV_ELEMENT_LEIM, 2, 2), line = d.add(DEV_ELEMENT_LAB_LINE, 2, 2);
    d.edge(s, local);
    d.edge(leim, line);
    PROFILE_DEVICE device(family_options(6), d.t);
    ASSERT_TRUE(device.ready());
    const BUILDER::BUILDER_OPTIONS options;
    {
        auto body = device.new_body();
        BUILDER b(body.get(), &options);
        b.build_setup();
        b.sample_res_implicitly_driven_by_leims();
        ASSERT_EQ(1u, b.get_sampled_routes().size());
        const BUILDER::SAMPLED_ROUTE& route = b.get_sampled_routes()[0];
        ASSERT_EQ(2u, route.size());
        EXPECT_EQ(d.gid(leim), route[0].first);
        EXPECT_EQ(d.gid(local), route[1].first);
        EXPECT_TRUE(route[1].second.is_legal());
        ASSERT_EQ(1u, b.get_fdi_cache()->get_objects(DYGR_FDI_CACHE_TYPE_PATH_LEIMDRIVEN_SWITCH).size());
        EXPECT_TRUE(b.get_fdi_cache()->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_LEIMDRIVEN_SWITCH));
        ASSERT_TRUE(b.get_fdi_cache()->write_data_to_pdb());
    }
    // From the cache: the same route, replayed.
    auto body = device.new_body();
    BUILDER b(body.get(), &options);
    b.build_setup();
    ASSERT_TRUE(b.get_fdi_cache()->is_data_loaded_from_pdb());
    b.sample_res_implicitly_driven_by_leims();
    ASSERT_EQ(1u, b.get_sampled_routes().size());
    EXPECT_EQ(d.gid(leim), b.get_sampled_routes()[0][0].first);
}

}  // namespace

namespace {

using EXPERIMENT = BUILDER::ROUTE_EXPERIMENT;

TEST(DygrRouteExperiments, StepsMarksAndWireMuxSteps) {
    EXPERIMENT e(true);
    EXPECT_EQ("UNKNOWN", e.m_name);
    EXPECT_EQ(426u, e.m_forbidden_switches.size());
    e.add_step(DEV_ELEMENT_LE_BUFFER, false);
    e.add_step(DEV_ELEMENT_H4, false);
    e.add_wire_step(DEV_ELEMENT_V16, true);  // the start mark falls on the WIRE_MUX
    e.add_step(DEV_ELEMENT_V4, true);
    EXPECT_EQ((std::vector<DEV_ELEMENT_ENUM>{DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_H4, DEV_ELEMENT_WIRE_MUX, DEV_ELEMENT_V16,
                                             DEV_ELEMENT_V4}),
              e.m_route_elements);
    EXPECT_EQ(2, e.m_idx_start);
    EXPECT_EQ(4, e.m_idx_end);
    EXPECT_EQ("m_idx_end == OPEN", error_of([&] { e.add_step(DEV_ELEMENT_LAB_LINE, true); }));
    // An end mark on a long wire falls on the wire, behind an unmarked WIRE_MUX.
    EXPERIMENT f(true);
    f.add_step(DEV_ELEMENT_H4, true);
    f.add_wire_step(DEV_ELEMENT_H24, true);
    EXPECT_EQ(0, f.m_idx_start);
    EXPECT_EQ(2, f.m_idx_end);
    EXPERIMENT g(false);
    g.add_wire_step(DEV_ELEMENT_H24, true);
    EXPECT_EQ(0, g.m_idx_start);
    g.reset();
    EXPECT_TRUE(g.m_route_elements.empty());
    EXPECT_EQ(-1, g.m_idx_start);
}

TEST_F(DygrNodeSampling, RouteExperimentsFindARouteWithItsOffsetAndSkipForbiddenSwitches) {
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), a = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2);
    const unsigned l = d.add(DEV_ELEMENT_LAB_LINE, 6, 2), near = d.add(DEV_ELEMENT_LAB_LINE, 3, 2, 0, 0, 1);
    const unsigned sneak = d.add(DEV_ELEMENT_LAB_LINE, 6, 3, 0, 0, 0, {DEV_ROUTING_SWITCH_LIM_SNEAK});
    d.edge(s, a);
    d.edge(a, near);
    d.edge(a, l);
    d.edge(a, sneak);
    SAMPLED run(d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    auto experiment = [](int dx, int dy) {
        EXPERIMENT e(false);
        e.m_name = "H4 right";
        e.add_step(DEV_ELEMENT_LE_BUFFER, true);
        e.add_step(DEV_ELEMENT_H4, false);
        e.add_step(DEV_ELEMENT_LAB_LINE, true);
        e.m_offset_x = dx;
        e.m_offset_y = dy;
        e.m_check_offset = e.m_check_lab_at_end = true;
        return e;
    };
    EXPERIMENT e = experiment(4, 0);
    ASSERT_TRUE(b.prepare_route_experiment(e));
    EXPECT_TRUE(e.m_forbidden_switches.test(DEV_ROUTING_SWITCH_LIM_SNEAK));
    b.set_current_route_experiment(&e);
    b.get_temp_route().assign(3, 0);
    ASSERT_TRUE(b.run_route_experiment(INT_MAX, false));
    EXPECT_EQ((std::vector<unsigned>{d.gid(s), d.gid(a), d.gid(l)}), b.get_temp_route())
        << "the offset picks the far LAB line";
    // (4, 1) is the LAB line behind LIM_SNEAK, a switch this family forbids: no route.
    EXPERIMENT forbidden = experiment(4, 1);
    ASSERT_TRUE(b.prepare_route_experiment(forbidden));
    b.set_current_route_experiment(&forbidden);
    EXPECT_FALSE(b.run_route_experiment(INT_MAX, false));
    // An offset of nx - 2 is dropped without a full-length element and kept with one.
    EXPERIMENT wide = experiment(6, 0);
    ASSERT_TRUE(b.prepare_route_experiment(wide));
    EXPECT_FALSE(wide.m_check_offset);
    EXPECT_EQ(0, wide.m_offset_x);
    EXPERIMENT full = experiment(6, 0);
    full.m_full_length_element = DEV_ELEMENT_H4;
    ASSERT_TRUE(b.prepare_route_experiment(full));
    EXPECT_TRUE(full.m_check_offset);
    EXPECT_EQ(6, full.m_offset_x);
    // A step type the device lacks: refused, after the forbidden switches were set.
    EXPERIMENT lacking = experiment(4, 0);
    lacking.m_route_elements[1] = DEV_ELEMENT_H8;
    EXPECT_FALSE(b.prepare_route_experiment(lacking));
    EXPECT_TRUE(lacking.m_forbidden_switches.test(DEV_ROUTING_SWITCH_FDIM_SEG4H));
    EXPECT_TRUE(b.has_lab_at_location(6, 2));
    EXPECT_FALSE(b.has_lab_at_location(0, 0));
}

// The strict sweep refuses a measured element that is not valid for
// sampling and takes a later valid one; the relaxed sweep takes it when it is
// the only route.
TEST_F(DygrNodeSampling, TheRelaxedSweepAcceptsAnElementTheStrictOneRefuses) {
    CHAIN_DIE d(6);
    // An H4 nothing drives (dead) first, then one behind an LE buffer.
    const unsigned dead = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2, 0), far = d.add(DEV_ELEMENT_LAB_LINE, 6, 2);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 3, 3), live = d.add(DEV_ELEMENT_H4, 3, 3, 4, 2, 1);
    const unsigned near = d.add(DEV_ELEMENT_LAB_LINE, 3, 4, 0, 0, 1);
    d.edge(dead, far);
    d.edge(s, live);
    d.edge(live, near);
    SAMPLED run(d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    ASSERT_FALSE(b.is_element_valid_for_sampling(d.gid(dead)));
    ASSERT_TRUE(b.is_element_valid_for_sampling(d.gid(live)));
    auto experiment = [](bool offset) {
        EXPERIMENT e(false);
        e.add_step(DEV_ELEMENT_H4, true);
        e.add_step(DEV_ELEMENT_LAB_LINE, true);
        e.m_offset_x = offset ? 4 : 0;
        e.m_check_offset = offset;
        return e;
    };
    EXPERIMENT any = experiment(false), right = experiment(true);
    ASSERT_TRUE(b.prepare_route_experiment(any));
    ASSERT_TRUE(b.prepare_route_experiment(right));
    b.get_temp_route().assign(2, 0);
    b.set_current_route_experiment(&any);
    ASSERT_TRUE(b.run_route_experiment(INT_MAX, false));
    EXPECT_EQ((std::vector<unsigned>{d.gid(live), d.gid(near)}), b.get_temp_route());
    // Four tiles right only from the dead H4: the relaxed sweep.
    b.set_current_route_experiment(&right);
    ASSERT_TRUE(b.run_route_experiment(INT_MAX, false));
    EXPECT_EQ((std::vector<unsigned>{d.gid(dead), d.gid(far)}), b.get_temp_route());
}

// The search remembers where it found no route only for the end place it
// sought: two LE buffers drive one H4 that reaches a LAB line at (6, 2); the
// first buffer's place wants (5, 2) and fails through the H4, the second's
// wants (6, 2) and succeeds through the same H4.
TEST_F(DygrNodeSampling, ASharedElementIsSearchedAgainForAnotherEndPlace) {
    CHAIN_DIE d(6);
    const unsigned first = d.add(DEV_ELEMENT_LE_BUFFER, 1, 2), second = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2, 0, 0, 1);
    const unsigned h = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2), l = d.add(DEV_ELEMENT_LAB_LINE, 6, 2);
    d.edge(first, h);
    d.edge(second, h);
    d.edge(h, l);
    SAMPLED run(d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    EXPERIMENT e(false);
    e.m_name = "H4 right";
    e.add_step(DEV_ELEMENT_LE_BUFFER, true);
    e.add_step(DEV_ELEMENT_H4, false);
    e.add_step(DEV_ELEMENT_LAB_LINE, true);
    e.m_offset_x = 4;
    e.m_check_offset = e.m_check_lab_at_end = true;
    ASSERT_TRUE(b.prepare_route_experiment(e));
    b.set_current_route_experiment(&e);
    b.get_temp_route().assign(3, 0);
    ASSERT_TRUE(b.run_route_experiment(INT_MAX, false));
    EXPECT_EQ((std::vector<unsigned>{d.gid(second), d.gid(h), d.gid(l)}), b.get_temp_route());
    b.set_current_route_experiment(nullptr);
}

// Runs the prepared experiment `e` over the whole die: it finds no route
// when `route` is empty, else exactly the die elements of `route` in order.
void expect_experiment_route(BUILDER& b, EXPERIMENT& e, const CHAIN_DIE& d, const std::vector<unsigned>& route,
                             const std::string& label) {
    b.set_current_route_experiment(&e);
    b.get_temp_route().assign(e.m_route_elements.size(), 0);
    if (route.empty()) {
        EXPECT_FALSE(b.run_route_experiment(INT_MAX, false)) << label;
        return;
    }
    ASSERT_TRUE(b.run_route_experiment(INT_MAX, false)) << label;
    std::vector<unsigned> expected;
    for (unsigned i : route) expected.push_back(d.gid(i));
    EXPECT_EQ(expected, b.get_temp_route()) << label;
}

// Routes whose steps go back and forth: LE buffer (4, 2) -> H4 (4, 2) -> H4
// two tiles left -> LAB line three tiles right of it, one tile right of the
// start; LE buffer (4, 5) -> V4 -> V4 two tiles down -> LAB line three up.
// Only the net offset of the steps finds them; an offset no combination of
// the steps' edges gives fails, and so does one the step types give but no
// element chain (an H4 straight to a LAB line: only the second H4 drives one).
TEST_F(DygrNodeSampling, RouteExperimentsEndAtTheNetOffsetOfTheirSteps) {
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 4, 2), a = d.add(DEV_ELEMENT_H4, 4, 2, 4, 2);
    const unsigned back = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2, 1), l = d.add(DEV_ELEMENT_LAB_LINE, 5, 2);
    const unsigned s2 = d.add(DEV_ELEMENT_LE_BUFFER, 4, 5, 0, 0, 1), v = d.add(DEV_ELEMENT_V4, 4, 5, 4, 2);
    const unsigned down = d.add(DEV_ELEMENT_V4, 4, 3, 4, 2, 1), l2 = d.add(DEV_ELEMENT_LAB_LINE, 4, 6, 0, 0, 1);
    d.edge(s, a);
    d.edge(a, back);
    d.edge(back, l);
    d.edge(s2, v);
    d.edge(v, down);
    d.edge(down, l2);
    dygrtest::BUILT_DIE run(6, d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    struct CASE {
        DEV_ELEMENT_ENUM wire;
        int steps;  // wire steps
        int dx, dy;
        std::vector<unsigned> route;  // table elements, empty: none found
    };
    const CASE cases[] = {
        {DEV_ELEMENT_H4, 2, 1, 0, {s, a, back, l}},  {DEV_ELEMENT_H4, 2, 3, 0, {}},
        {DEV_ELEMENT_H4, 2, -1, 0, {}},              {DEV_ELEMENT_H4, 2, 1, 1, {}},
        {DEV_ELEMENT_H4, 1, 3, 0, {}},               {DEV_ELEMENT_V4, 2, 0, 1, {s2, v, down, l2}},
        {DEV_ELEMENT_V4, 2, 0, -1, {}},              {DEV_ELEMENT_V4, 2, 1, 1, {}},
    };
    for (const CASE& c : cases) {
        EXPERIMENT e(false);
        e.add_step(DEV_ELEMENT_LE_BUFFER, true);
        for (int k = 0; k < c.steps; ++k) e.add_step(c.wire, false);
        e.add_step(DEV_ELEMENT_LAB_LINE, true);
        e.m_offset_x = c.dx;
        e.m_offset_y = c.dy;
        e.m_check_offset = true;
        ASSERT_TRUE(b.prepare_route_experiment(e));
        ASSERT_TRUE(e.m_check_offset);
        expect_experiment_route(b, e, d, c.route,
                                std::string(c.wire == DEV_ELEMENT_H4 ? "H4" : "V4") + " x" + std::to_string(c.steps) +
                                    " (" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")");
    }
    b.set_current_route_experiment(nullptr);
}

// The same back and forth where only the relaxed sweep finds the route: an
// H4 nothing drives (not valid for sampling) at (4, 2) -> H4 two tiles left
// -> LAB line three right of it; an H4 at (3, 4), first in the list, ends
// two tiles right through another H4.
TEST_F(DygrNodeSampling, TheRelaxedSweepFindsARouteAtTheNetOffsetOfItsSteps) {
    CHAIN_DIE d(6);
    const unsigned other = d.add(DEV_ELEMENT_H4, 3, 4, 4, 2, 2), near = d.add(DEV_ELEMENT_LAB_LINE, 5, 4, 0, 0, 1);
    const unsigned dead = d.add(DEV_ELEMENT_H4, 4, 2, 4, 2), back = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2, 1);
    const unsigned l = d.add(DEV_ELEMENT_LAB_LINE, 5, 2), hop = d.add(DEV_ELEMENT_H4, 4, 4, 4, 2, 3);
    d.edge(other, hop);
    d.edge(hop, near);
    d.edge(dead, back);
    d.edge(back, l);
    dygrtest::BUILT_DIE run(6, d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    ASSERT_FALSE(b.is_element_valid_for_sampling(d.gid(dead)));
    struct CASE {
        int dx, dy;
        std::vector<unsigned> route;  // empty: none found
    };
    const CASE cases[] = {{1, 0, {dead, back, l}}, {2, 0, {other, hop, near}}, {1, 1, {}}, {3, 0, {}}, {-1, 0, {}}};
    for (const CASE& c : cases) {
        EXPERIMENT e(false);
        e.add_step(DEV_ELEMENT_H4, true);
        e.add_step(DEV_ELEMENT_H4, false);
        e.add_step(DEV_ELEMENT_LAB_LINE, true);
        e.m_offset_x = c.dx;
        e.m_offset_y = c.dy;
        e.m_check_offset = true;
        ASSERT_TRUE(b.prepare_route_experiment(e));
        expect_experiment_route(b, e, d, c.route, "(" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")");
    }
    b.set_current_route_experiment(nullptr);
}

// A class's representative is where its delay is sampled: an element that
// cannot be sampled (nothing drives it) does not replace one that can, though
// it lies nearer the centre (4, 4) and has its preferred neighbours; the class
// then has a legal delay.
TEST_F(DygrNodeSampling, AnElementNotValidForSamplingDoesNotBecomeTheRepresentative) {
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 1, 2), live = d.add(DEV_ELEMENT_H4, 1, 2, 4, 2, 0);
    const unsigned near = d.add(DEV_ELEMENT_LAB_LINE, 5, 2);
    const unsigned dead = d.add(DEV_ELEMENT_H4, 2, 4, 4, 2, 0), far = d.add(DEV_ELEMENT_LAB_LINE, 6, 4);
    d.edge(s, live);
    d.edge(live, near);
    d.edge(dead, far);
    SAMPLED run(d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    ASSERT_TRUE(b.is_element_valid_for_sampling(d.gid(live)));
    ASSERT_FALSE(b.is_element_valid_for_sampling(d.gid(dead)));
    ASSERT_EQ(b.raw_wire_class_id(d.gid(live)), b.raw_wire_class_id(d.gid(dead)));
    ASSERT_TRUE(b.has_preferred_neighbours(d.gid(dead), true, true));
    const int row = b.get_dev_elem_to_elem_idx_map()[DEV_ELEMENT_H4];
    EXPECT_FALSE(b.is_better_representative(row, d.gid(live), d.gid(dead)));
    EXPECT_TRUE(b.is_better_representative(row, d.gid(dead), d.gid(live)));
    const BUILDER::WIRE_RC_CLASS* c = b.get_wire_class_of_node(d.gid(live));
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(d.gid(live), c->sampled_gid);
    EXPECT_TRUE(c->delay.is_legal());
    EXPECT_EQ(b.get_base_wire_class_id(d.gid(live)), b.get_base_wire_class_id(d.gid(dead)));
}

// Candidates counted against the limit: three LE buffers at (2, 2) with no
// route and one at (3, 2) with one; a fifth at (5, 2), whose end two tiles
// right lies outside the grid bounds, comes first and never counts.
TEST_F(DygrNodeSampling, TheCandidateLimitCountsLocationsOrCandidates) {
    CHAIN_DIE d(6);
    d.add(DEV_ELEMENT_LE_BUFFER, 5, 2, 0, 0, 0);
    for (int k = 0; k < 3; ++k) d.add(DEV_ELEMENT_LE_BUFFER, 2, 2, 0, 0, k);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 3, 2, 0, 0, 0), w = d.add(DEV_ELEMENT_H4, 3, 2, 2, 2);
    const unsigned line = d.add(DEV_ELEMENT_LAB_LINE, 5, 2);
    d.edge(s, w);
    d.edge(w, line);
    SAMPLED run(d.t);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    EXPERIMENT e(false);
    e.add_step(DEV_ELEMENT_LE_BUFFER, true);
    e.add_step(DEV_ELEMENT_H4, false);
    e.add_step(DEV_ELEMENT_LAB_LINE, true);
    e.m_offset_x = 2;
    e.m_check_offset = e.m_check_lab_at_end = true;
    ASSERT_TRUE(b.prepare_route_experiment(e));
    b.set_current_route_experiment(&e);
    struct CASE {
        int max;
        bool distinct;
        bool found;
    };
    // Counted candidates: (2, 2) three times, or once with distinct locations; then (3, 2).
    const CASE cases[] = {{0, false, false}, {1, false, false}, {2, false, false}, {3, false, true},
                          {0, true, false},  {1, true, true},   {INT_MAX, false, true}};
    for (const CASE& c : cases) {
        b.get_temp_route().assign(3, 0);
        EXPECT_EQ(c.found, b.run_route_experiment(c.max, c.distinct)) << c.max << " " << c.distinct;
        if (c.found) {
            EXPECT_EQ((std::vector<unsigned>{d.gid(s), d.gid(w), d.gid(line)}), b.get_temp_route());
        }
    }
    // With max 0 the one counted candidate is the first inside the bounds: a route from it is found.
    CHAIN_DIE first(6);
    first.add(DEV_ELEMENT_LE_BUFFER, 5, 2, 0, 0, 0);
    const unsigned s1 = first.add(DEV_ELEMENT_LE_BUFFER, 3, 2, 0, 0, 0);
    first.add(DEV_ELEMENT_LE_BUFFER, 3, 3, 0, 0, 1);
    const unsigned w1 = first.add(DEV_ELEMENT_H4, 3, 2, 2, 2), line1 = first.add(DEV_ELEMENT_LAB_LINE, 5, 2);
    first.edge(s1, w1);
    first.edge(w1, line1);
    SAMPLED run1(first.t);
    ASSERT_TRUE(run1.builder);
    EXPERIMENT e1 = e;
    ASSERT_TRUE(run1.builder->prepare_route_experiment(e1));
    run1.builder->set_current_route_experiment(&e1);
    run1.builder->get_temp_route().assign(3, 0);
    EXPECT_TRUE(run1.builder->run_route_experiment(0, false));
}

}  // namespace

namespace {

const BUILDER::ROUTE_EXPERIMENT* experiment_named(const BUILDER& b, const std::string& name) {
    for (const BUILDER::ROUTE_EXPERIMENT& e : b.get_route_experiments())
        if (e.m_name == name) return &e;
    return nullptr;
}

TEST_F(DygrNodeSampling, CharacteristicExperimentsFollowTheDevicesWires) {
    // A 32-tile die with H20 but no H24, V4 but no V8, and WIRE_MUX elements.
    CHAIN_DIE d(6, 32);
    for (DEV_ELEMENT_ENUM t : {DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_H4, DEV_ELEMENT_V4, DEV_ELEMENT_H20, DEV_ELEMENT_V16,
                               DEV_ELEMENT_WIRE_MUX, DEV_ELEMENT_LAB_LINE})
        d.add(t, 2, 2, t == DEV_ELEMENT_LAB_LINE || t == DEV_ELEMENT_LE_BUFFER || t == DEV_ELEMENT_WIRE_MUX ? 0 : 4, 2);
    d.edge(0, 6);  // the LE buffer drives the LAB line
    PROFILE_DEVICE device(family_options(6), d.t);
    ASSERT_TRUE(device.ready());
    const BUILDER::BUILDER_OPTIONS options;
    auto body = device.new_body();
    BUILDER b(body.get(), &options);
    b.build_setup();
    b.sample_characteristic_switch_delays();
    EXPECT_EQ(nullptr, experiment_named(b, "H8 right")) << "no H8 elements";
    EXPECT_EQ(nullptr, experiment_named(b, "V8->V8"));
    const BUILDER::ROUTE_EXPERIMENT* right = experiment_named(b, "LONG_H right");
    ASSERT_NE(nullptr, right);
    EXPECT_EQ(27, right->m_offset_x) << "H20: LH + 7";
    EXPECT_TRUE(right->m_check_offset);
    EXPECT_EQ((std::vector<DEV_ELEMENT_ENUM>{DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_H4, DEV_ELEMENT_WIRE_MUX, DEV_ELEMENT_H20,
                                             DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE}),
              right->m_route_elements);
    const BUILDER::ROUTE_EXPERIMENT* left = experiment_named(b, "LONG_H left");
    ASSERT_NE(nullptr, left);
    EXPECT_EQ(-27, left->m_offset_x);
    // With WIRE_MUX, LONG_V->V4 measures from the WIRE_MUX before the long wire to the V4.
    const BUILDER::ROUTE_EXPERIMENT* v4 = experiment_named(b, "LONG_V->V4");
    ASSERT_NE(nullptr, v4);
    EXPECT_EQ(DEV_ELEMENT_WIRE_MUX, v4->m_route_elements[v4->m_idx_start]);
    EXPECT_EQ(DEV_ELEMENT_V4, v4->m_route_elements[v4->m_idx_end]);
    // An offset beyond the grid is dropped by the preparation, and the mirror inherits that.
    EXPECT_EQ(0, experiment_named(b, "LONG_V->LONG_V")->m_offset_y);
    EXPECT_FALSE(experiment_named(b, "LONG_V->LONG_V")->m_check_offset);
    const BUILDER::ROUTE_EXPERIMENT* io = experiment_named(b, "IO_DATAIN->LL");
    EXPECT_EQ(nullptr, io) << "no IO_DATAIN elements";
}

TEST_F(DygrNodeSampling, CharacteristicExperimentsSampleTheirSegmentsAndReplayFromTheCache) {
    cfg_test_clear_all();
    // "H4 right" finds LE_BUFFER (2, 2) -> H4 -> LAB_LINE (6, 2); "LL right" finds no LAB line one tile on.
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), a = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2);
    const unsigned l = d.add(DEV_ELEMENT_LAB_LINE, 6, 2);
    d.edge(s, a);
    d.edge(a, l);
    PROFILE_DEVICE device(family_options(6), d.t);
    ASSERT_TRUE(device.ready());
    const BUILDER::BUILDER_OPTIONS options;
    std::vector<BUILDER::SAMPLED_ROUTE> first;
    std::size_t experiments = 0;
    {
        auto body = device.new_body();
        BUILDER b(body.get(), &options);
        b.build_setup();
        b.sample_characteristic_switch_delays();
        experiments = b.get_route_experiments().size();
        ASSERT_GT(experiments, 0u);
        EXPECT_EQ(experiments, b.get_fdi_cache()->get_objects(DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH).size());
        first = b.get_sampled_routes();
        ASSERT_EQ(1u, first.size()) << "H4 right only";
        // The measured segment: from the LE buffer to the LAB line.
        ASSERT_EQ(3u, first[0].size());
        EXPECT_EQ(d.gid(s), first[0][0].first);
        EXPECT_EQ(d.gid(l), first[0][2].first);
        for (const BUILDER::SAMPLED_ROUTE& r : first)
            for (const BUILDER::NODE_DELAY& n : r) EXPECT_TRUE(n.second.is_legal());
        // A failed search is cached as a failure with no route: what it left in the temporary
        // route (0 entries, or a partial walk) is no route of the die, and a cache holding it
        // would not pass the die check when it is read back.
        int failed = 0;
        for (const DYGR_FDI_CACHE_OBJECT* o : b.get_fdi_cache()->get_objects(DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH)) {
            const DYGR_FDI_PATH_CHARACTERISTIC_SWITCH* p = o->cast_to_path()->cast_to_characteristic_switch();
            ASSERT_NE(nullptr, p);
            if (p->get_success()) continue;
            ++failed;
            EXPECT_TRUE(p->get_path().empty());
        }
        EXPECT_EQ(static_cast<int>(experiments) - 1, failed);
        ASSERT_TRUE(b.get_fdi_cache()->write_data_to_pdb());
    }
    auto body = device.new_body();
    BUILDER b(body.get(), &options);
    MSG_CAPTURE capture;
    b.build_setup();
    // The cache with the failures is taken (no refusal) and replays them as failures.
    ASSERT_NE(nullptr, b.get_fdi_cache());
    EXPECT_TRUE(b.get_fdi_cache()->is_data_loaded_from_pdb());
    EXPECT_TRUE(capture.posted().empty());
    b.sample_characteristic_switch_delays();
    EXPECT_EQ(experiments, b.get_route_experiments().size());
    ASSERT_EQ(first.size(), b.get_sampled_routes().size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].size(), b.get_sampled_routes()[i].size());
        for (std::size_t k = 0; k < first[i].size(); ++k) EXPECT_EQ(first[i][k], b.get_sampled_routes()[i][k]);
    }
}

TEST_F(DygrNodeSampling, TheSkippedBaseFamiliesRunNoExperiment) {
    cfg_test_clear_all();
    PROFILE_DEVICE device(family_options(50), dygr_profile_die(50, 8, 8));
    ASSERT_TRUE(device.ready());
    const BUILDER::BUILDER_OPTIONS options;
    auto body = device.new_body();
    BUILDER b(body.get(), &options);
    b.build_setup();
    b.sample_characteristic_switch_delays();
    EXPECT_TRUE(b.get_route_experiments().empty());
    EXPECT_TRUE(b.get_sampled_routes().empty());
    EXPECT_FALSE(b.get_fdi_cache()->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_CHARACTERISTIC_SWITCH));
}

}  // namespace

namespace {

TEST_F(DygrNodeSampling, WirePositionDelaysOneRouteExperimentPerPosition) {
    // An H4 from (1, 2) to the right with a LAB line at every position; x 4 holds no LAB (a MAC column).
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 1, 2), a = d.add(DEV_ELEMENT_H4, 1, 2, 4, 2);
    d.edge(s, a);
    for (int k = 0; k <= 4; ++k) d.edge(a, d.add(DEV_ELEMENT_LAB_LINE, 1 + k, 2, 0, 0, k), k);
    PROFILE_DEVICE device(family_options(6), d.t);
    ASSERT_TRUE(device.ready());
    for (bool wire_class_sampling : {false, true}) {
        SCOPED_TRACE(wire_class_sampling);
        BUILDER::BUILDER_OPTIONS options;
        options.m_use_wire_class_switch_sampling = wire_class_sampling;
        auto body = device.new_body();
        BUILDER b(body.get(), &options);
        b.build_setup();
        DYGR_FITTER_DELAY_ELEMENT_RC element(DEV_ELEMENT_H4);
        b.sample_wire_position_delays(DEV_ELEMENT_H4, &element);
        if (wire_class_sampling) {
            EXPECT_TRUE(element.get_wire_position_delays().empty()) << "off with the shipped options";
            continue;
        }
        ASSERT_EQ(5u, element.get_wire_position_delays().size());
        for (int k = 0; k <= 4; ++k) EXPECT_EQ(k != 3, element.get_wire_position_delay(k).is_legal()) << k;
        EXPECT_EQ("Unsupported wire", error_of([&] { b.sample_wire_position_delays(DEV_ELEMENT_LAB_LINE, &element); }));
    }
}

}  // namespace
