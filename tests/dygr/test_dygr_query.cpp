// The node-level delay queries over a synthetic routing graph: the switch
// query's three roads with the LAB clock lump and the lumped-front setting,
// the wire, LEIM, LAB-output and fanout-effect queries, the delay-query
// data's modes, the electrical summary of a node and the cached clock paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_family_info_mgr_body.h"
#include "dygr_query_model.h"
#include "dygr_test_support.h"
#include "spiceengine.h"
#include "startupopts.h"

namespace {

using dygrtest::graph_kind;
using dygrtest::internal_error_of;
using dygrtest::ns;
using dygrtest::QUERY_MODEL;
using dygrtest::S0;
using dygrtest::S1;
using BODY = DYGR_FITTER_DELAY_INFO_BODY;

// Each entry is 100 ps above the one before, so a delay in an expectation names the id it came
// from: id 0 is 100 ps and id 7 is 800 ps. Ids from 8 upward lie beyond the table.
const std::vector<int32_t> LOOKUP = {100, 200, 300, 400, 500, 600, 700, 800};

// The arguments are indexes into LOOKUP, not picoseconds: ps(2, 3) is 300 ps rise and 400 ps fall.
// Both must lie in 0 to 7, because the vector access does not check them.
DYGR_DELAY ps(int rise_id, int fall_id) {
    return DYGR_DELAY(static_cast<float>(LOOKUP[rise_id]) * 1e-12f, static_cast<float>(LOOKUP[fall_id]) * 1e-12f);
}

// Only setting 0 gets ids. Setting 1 keeps its default pair, which the queries take as absent, so
// a question for setting 1 falls back to setting 0.
DYGR_MULTI_DELAY_ID_PAIR ids0(int16_t rise, int16_t fall) {
    DYGR_MULTI_DELAY_ID_PAIR ids;
    ids[S0] = DYGR_DELAY_ID_PAIR(rise, fall);
    return ids;
}

// The flag decides which of the two settings passed to a switch query selects the ids: the first
// when it is set, the second when it is not. Setting 1 stays empty until a caller fills
// p.delay_id[S1].
DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY property(int16_t rise, int16_t fall, bool lumped = false) {
    DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY p;
    p.delay_id = ids0(rise, fall);
    p.is_front_delay_lumped = lumped;
    return p;
}

// As a macro it reports a failure at the line of the calling test. The two locals evaluate each
// argument once, so a query passed in runs a single time, and the do-while form makes the whole a
// single statement that fits under a loop without braces.
#define EXPECT_DELAY(expected, actual)                          \
    do {                                                        \
        const DYGR_DELAY e_ = (expected), a_ = (actual);        \
        EXPECT_FLOAT_EQ(e_.rise_delay, a_.rise_delay);          \
        EXPECT_FLOAT_EQ(e_.fall_delay, a_.fall_delay);          \
    } while (0)

// Grid 12 x 7: border cells IO, column 4 MEM, the rest LAB. Edge e of a node
// of kind k leads to kind k + 1 + e (LAB_LINE to LOCAL and LE_BUFFER).
DYGR_GRAPH_SHAPE switch_shape() {
    // The 12 x 7 grid has 84 cells and there are 84 LAB_LINE nodes, one for each cell. The port
    // test depends on this when it takes node 8 as the line at (1, 1); changing the grid or the
    // count moves that node.
    DYGR_GRAPH_SHAPE shape;
    shape.nx = 12;
    shape.ny = 7;
    shape.kinds = {graph_kind(DEV_ELEMENT_LAB_LINE, 84),       graph_kind(DEV_ELEMENT_LOCAL, 40),
                  graph_kind(DEV_ELEMENT_LE_BUFFER, 20),      graph_kind(DEV_ELEMENT_BLK_CLK_BUF, 5),
                  graph_kind(DEV_ELEMENT_LAB_SEC_MUX, 5),     graph_kind(DEV_ELEMENT_LAB_CLK_INTERNAL, 5),
                  graph_kind(DEV_ELEMENT_WIRE_MUX, 5),        graph_kind(DEV_ELEMENT_LE, 5)};
    // The position in this list is the index a LEIM query takes. The part after the underscore is
    // the port alias, here ending up as ports 12, 13, 14, 16 and 17, and the prefix -1 leaves
    // index 4 without a port.
    shape.leim_names = {"0_A", "1_B", "2_DC0", "3_E1", "-1_F0", "5_F1"};
    return shape;
}

// The element is registered first and filled afterwards through the same pointer, so the body
// works on this very object and sees later changes to it. Callers use the returned pointer in the
// same way to add samples.
DYGR_FITTER_DELAY_ELEMENT_RC* add_rc(BODY& body, DEV_ELEMENT_ENUM type, const std::vector<int16_t>& wcids) {
    DYGR_FITTER_DELAY_ELEMENT* e = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_RC, type);
    body.add_fitter_delay_element(e);
    e->set_maximum_length(8);
    // Each RC element made here has the same 9 ns average, a figure no sample uses, so a 9/9
    // answer shows that the wire query fell back to the average.
    e->set_average_linear_delays(ns(9, 9), S0);
    e->cast_to_rc_pattern()->set_vec_of_wire_class_id(wcids);
    return e->cast_to_rc_pattern();
}

// The model of the switch and wire tests: LAB_LINE and LOCAL are RC
// elements (LAB_LINE node i has class i % 4, node 5 none; LOCAL node i class
// 10 + i % 2), LE_BUFFER an ID element, BLK_CLK_BUF a constant one.
struct SWITCH_MODEL : QUERY_MODEL {
    // The order of the steps matters. The graph comes first because gids and node counts are taken
    // from it, and the query data is built before the edge search at the end, which reads the
    // edge-driver map. The wire-class switches are added after that build, so the queries must
    // also see properties that arrive late.
    SWITCH_MODEL() : QUERY_MODEL(switch_shape()) {
        // The checks in this constructor are EXPECT and not ASSERT, because the ASSERT macros
        // return from the enclosing function and cannot be used in a constructor. A failed load is
        // therefore recorded and the construction goes on.
        EXPECT_TRUE(load_graph());
        BODY& b = body();
        b.set_switch_delay_lookup(LOOKUP);
        std::vector<int16_t> lab_wcids(84);
        for (int i = 0; i < 84; ++i) lab_wcids[i] = static_cast<int16_t>(i % 4);
        // Node 5 would have class 1 by the rule above. Without a class it has neither a wire
        // sample nor a wire-class switch, which sends the wire query to the average and the switch
        // query to the element-pair property.
        lab_wcids[5] = -1;
        DYGR_FITTER_DELAY_ELEMENT_RC* lab = add_rc(b, DEV_ELEMENT_LAB_LINE, lab_wcids);
        // Class 1 appears in two samples of one list and once at a shorter length.
        const auto d3 = static_cast<DEV_ROUTING_SWITCH_ENUM>(30);
        // Class 1 has two samples at the same length and driver. The one with the lower third
        // figure wins, so the wire query answers 1/2 ns and not 3/4 ns.
        lab->add_simple_delays(4, d3, 1.0f, ns(1, 2), 1, S0, false);
        lab->add_simple_delays(4, d3, 2.0f, ns(3, 4), 1, S0, false);
        // Class 2 is sampled at length 4 with 5/6 ns and at length 2 with 7/8 ns; the shorter
        // length wins. The setting-1 delay repeats length, driver and third figure of the length-2
        // sample and so completes that sample. Classes 0 and 3 get no sample and use the average.
        lab->add_simple_delays(4, d3, 3.0f, ns(5, 6), 2, S0, false);
        lab->add_simple_delays(2, d3, 1.5f, ns(7, 8), 2, S0, false);
        lab->add_simple_delays(2, d3, 1.5f, ns(7.5f, 8.5f), 2, S1, false);
        // LOCAL classes are 10 and 11, apart from the 0 to 3 of LAB_LINE, so a lookup that mixed
        // up source and destination class would miss.
        std::vector<int16_t> local_wcids(40);
        for (int i = 0; i < 40; ++i) local_wcids[i] = static_cast<int16_t>(10 + i % 2);
        add_rc(b, DEV_ELEMENT_LOCAL, local_wcids);

        DYGR_FITTER_DELAY_ELEMENT* le =
            DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ID, DEV_ELEMENT_LE_BUFFER);
        b.add_fitter_delay_element(le);
        le->set_average_linear_delays(ns(0.5f, 0.6f), S0);
        le->set_average_linear_delays(ns(0.7f, 0.8f), S1);
        // Only node 3 belongs to the group, and the group has a setting-0 delay only. Asked for
        // setting 1, node 3 answers the group's 0.1/0.2 ns and not the element's setting-1 average
        // of 0.7/0.8 ns: the node's own data goes before the average, even in the other setting.
        const int group = le->cast_to_id_pattern()->add_new_group_id();
        le->cast_to_id_pattern()->add_gid_to_group_id(gid(DEV_ELEMENT_LE_BUFFER, 3), group);
        le->cast_to_id_pattern()->add_simple_delays(group, ns(0.1f, 0.2f), S0);
        // The effect is stored in the element of the driving type and keyed by the type of the
        // fanout, so LE_BUFFER to LOCAL has one while LOCAL to LE_BUFFER has none.
        le->add_fanout_effect_delay(DEV_ELEMENT_LOCAL, ns(0.25f, 0.35f));

        DYGR_FITTER_DELAY_ELEMENT* clk =
            DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_BLK_CLK_BUF);
        b.add_fitter_delay_element(clk);
        clk->set_average_linear_delays(ns(2, 3), S0);

        // This map selects the road a switch query takes for a pair of types. A pair that is not
        // listed, such as LOCAL to LAB_LINE, answers zero. LOCAL to LE_BUFFER is listed but gets
        // neither a gid switch nor a property, so it ends at zero as well.
        b.set_elem_pair_switch_type_map({
            {{DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LOCAL}, DYGR_SWITCH_SAMPLING_TYPE_RC},
            {{DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LOCAL}, DYGR_SWITCH_SAMPLING_TYPE_RE},
            {{DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LE_BUFFER}, DYGR_SWITCH_SAMPLING_TYPE_GID},
            {{DEV_ELEMENT_LOCAL, DEV_ELEMENT_LE_BUFFER}, DYGR_SWITCH_SAMPLING_TYPE_GID},
            {{DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_LAB_CLK_INTERNAL}, DYGR_SWITCH_SAMPLING_TYPE_RE},
            {{DEV_ELEMENT_LAB_SEC_MUX, DEV_ELEMENT_LAB_CLK_INTERNAL}, DYGR_SWITCH_SAMPLING_TYPE_RE},
            {{DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_BLK_CLK_BUF}, DYGR_SWITCH_SAMPLING_TYPE_RE},
            {{DEV_ELEMENT_WIRE_MUX, DEV_ELEMENT_LOCAL}, DYGR_SWITCH_SAMPLING_TYPE_RE},
        });
        // The two settings carry different ids, 0/1 and 2/2, so the answer shows which setting the
        // query applied: 100/200 ps or 300/300 ps.
        DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY two = property(0, 1);
        two.delay_id[S1] = DYGR_DELAY_ID_PAIR(2, 2);
        b.add_switch_property(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LOCAL, two);
        b.add_switch_property(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LOCAL, property(7, 7));
        b.add_switch_property(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LE_BUFFER, property(4, 5));
        b.add_switch_property(DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_LAB_CLK_INTERNAL, property(6, 7));
        b.add_switch_property(DEV_ELEMENT_LAB_SEC_MUX, DEV_ELEMENT_LAB_CLK_INTERNAL, property(6, 6));
        // The only lumped property of the model. Its settings are as far apart as the lookup
        // allows, 100 ps and 800 ps, which makes a choice by the wrong setting plain.
        DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY lumped = property(0, 0, true);
        lumped.delay_id[S1] = DYGR_DELAY_ID_PAIR(7, 7);
        b.add_switch_property(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_BLK_CLK_BUF, lumped);
        // Rise id 50 lies beyond the eight lookup entries while fall id 1 is valid. The query then
        // answers zero for both edges, not 200 ps for the fall alone.
        b.add_switch_property(DEV_ELEMENT_WIRE_MUX, DEV_ELEMENT_LOCAL, property(50, 1));
        // This node pair also has the element-pair property 4/5. The gid-based ids win, so the
        // pair answers 300/400 ps, while LAB_LINE node 1 to the same target has no entry and
        // answers 500/600 ps.
        b.add_gid_based_switch_property(gid(DEV_ELEMENT_LAB_LINE, 0), gid(DEV_ELEMENT_LE_BUFFER, 0),
                                        DYGR_DELAY_ID_PAIR(2, 3), S0);
        // Ports 16 and 12 are the ones behind the LEIM names 3_E1 and 0_A. Port 16 has both
        // settings and port 12 only setting 0, which gives the port test a direct answer and a
        // fallback.
        b.set_leim_switch_adjustment_delay(16, ns(0.01f, 0.02f), S0);
        b.set_leim_switch_adjustment_delay(16, ns(0.03f, 0.04f), S1);
        b.set_leim_switch_adjustment_delay(12, ns(0.05f, 0.06f), S0);
        b.set_lab_output_mode_delta_delay(DB_OUTPUT_PORT_TYPE(1), ns(0.07f, 0.08f), S0);
        b.set_data_loaded(true);
        // The argument asks for the timing data too. Without it there is no edge-driver map for
        // the search below, and the switch and wire queries raise an error.
        b.load_delay_query_data(true);

        // A LAB_LINE -> LOCAL edge that carries a driver (its driver index is 1 or more).
        edge_from = find_node(DEV_ELEMENT_LAB_LINE, [&](unsigned a) {
            if (lab_wcids[a - gid(DEV_ELEMENT_LAB_LINE, 0)] == -1) return false;
            const DYGR_ROUTE_ELEMENT* re = route().get_route_element(a);
            for (int e = 0; e < re->get_first_purely_redundant_edge(); ++e) {
                const unsigned f = re->get_fanout_incl_purely_redundant_edges(e);
                // The driver is found in two steps: the source's timing node gives the index of
                // the driver at this load, and that index is then resolved in the timing node of
                // the destination. Resolving it in the source would give another switch.
                const int idriver = timing().get_timing_node(a)->get_load_idriver(e);
                if (route().get_route_element(f)->get_element_enum() == DEV_ELEMENT_LOCAL && idriver >= 1) {
                    edge_to = f;
                    edge_driver = timing().get_timing_node(f)->get_driver_type(idriver);
                    return true;
                }
            }
            return false;
        });
        EXPECT_NE(DEV_ILLEGAL_GLOBAL_ID, edge_from);
        src = lab_wcids[edge_from - gid(DEV_ELEMENT_LAB_LINE, 0)];
        dest = local_wcids[edge_to - gid(DEV_ELEMENT_LOCAL, 0)];
        // A LOCAL node of the same class that no driver edge from edge_from reaches.
        plain_to = find_node(DEV_ELEMENT_LOCAL, [&](unsigned f) {
            return local_wcids[f - gid(DEV_ELEMENT_LOCAL, 0)] == dest &&
                   !b.get_delay_query_data().rc_edge_driver_map.count({edge_from, f});
        });
        EXPECT_NE(DEV_ILLEGAL_GLOBAL_ID, plain_to);
        // Class 12 belongs to no LOCAL node, so its switch is reached only through the refinement.
        // The query to edge_to turns dest into 12 and answers ids 5/6, 600/700 ps; the query to
        // plain_to keeps dest and answers ids 1/2, 200/300 ps.
        b.set_refined_dest_wire_class_id_map({{{dest, edge_driver}, 12}});
        b.add_rc_based_switch_property(src, 12, ids0(5, 6));
        b.add_rc_based_switch_property(src, dest, ids0(1, 2));
    }

    // The illegal gid marks a search that found nothing, and the checks in the constructor compare
    // against it. Tests may use these gids only when both searches succeeded.
    unsigned edge_from = DEV_ILLEGAL_GLOBAL_ID, edge_to = DEV_ILLEGAL_GLOBAL_ID, plain_to = DEV_ILLEGAL_GLOBAL_ID;
    DEV_ROUTING_SWITCH_ENUM edge_driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(0);
    // The unrefined wire classes of edge_from and edge_to; dest is also the class of plain_to.
    int16_t src = -1, dest = -1;
};

// The three roads of the switch query (GID, RC, element pair), each falling
// back to the element-pair property, and the answers without data.
TEST(DygrSwitchQuery, RoadsAndFallbacks) {
    SWITCH_MODEL m;
    BODY& b = m.body();
    const unsigned lab0 = m.gid(DEV_ELEMENT_LAB_LINE, 0), le0 = m.gid(DEV_ELEMENT_LE_BUFFER, 0);
    const unsigned le1 = m.gid(DEV_ELEMENT_LE_BUFFER, 1), local0 = m.gid(DEV_ELEMENT_LOCAL, 0);
    const unsigned lab_no_class = m.gid(DEV_ELEMENT_LAB_LINE, 5);
    // The tag is that of a route element but the index is far above the 169 nodes of the shape, so
    // the query has to check the range and not just the tag.
    const unsigned past_end = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | 0xFFFFF;
    struct CASE {
        const char* what;
        unsigned from, to;
        CDB_PWR_TILE_SETTING_ENUM first, second;
        DYGR_DELAY expected;
    };
    // For a pair that is not lumped the second setting counts: LE_BUFFER to LOCAL with S0, S1
    // gives ids 2/2, 300 ps. For a lumped pair it is the first: LE_BUFFER to BLK_CLK_BUF with S1,
    // S0 gives ids 7/7, 800 ps. The two LAB clock rows have properties in the model, so their
    // zeros come from the lump and not from absent data.
    const CASE cases[] = {
        {"GID pair with only setting 0, asked setting 1", lab0, le0, S1, S1, ps(2, 3)},
        {"GID pair, node pair missing: element-pair property", m.gid(DEV_ELEMENT_LAB_LINE, 1), le0, S0, S0, ps(4, 5)},
        {"GID pair without node pair nor property", m.gid(DEV_ELEMENT_LOCAL, 1), le1, S0, S0, DYGR_DELAY(0, 0)},
        {"RC pair along a driver edge: refined destination class", m.edge_from, m.edge_to, S0, S0, ps(5, 6)},
        {"RC pair off the edge: plain classes", m.edge_from, m.plain_to, S0, S0, ps(1, 2)},
        {"RC pair from a node without class: element-pair property", lab_no_class, local0, S0, S0, ps(7, 7)},
        {"RE pair, setting 0", le0, local0, S1, S0, ps(0, 1)},
        {"RE pair not lumped: the second setting applies", le0, local0, S0, S1, ps(2, 2)},
        {"RE pair lumped: the first setting applies", le0, m.gid(DEV_ELEMENT_BLK_CLK_BUF, 0), S1, S0, ps(7, 7)},
        {"lumped pair, first setting 0", le0, m.gid(DEV_ELEMENT_BLK_CLK_BUF, 0), S0, S1, ps(0, 0)},
        {"BLK_CLK_BUF to LAB_CLK_INTERNAL lumps to the flip-flop", m.gid(DEV_ELEMENT_BLK_CLK_BUF, 0),
         m.gid(DEV_ELEMENT_LAB_CLK_INTERNAL, 0), S0, S0, DYGR_DELAY(0, 0)},
        {"LAB_SEC_MUX to LAB_CLK_INTERNAL lumps too", m.gid(DEV_ELEMENT_LAB_SEC_MUX, 0),
         m.gid(DEV_ELEMENT_LAB_CLK_INTERNAL, 0), S0, S0, DYGR_DELAY(0, 0)},
        {"pair without sampling type", local0, lab0, S0, S0, DYGR_DELAY(0, 0)},
        {"delay id beyond the lookup", m.gid(DEV_ELEMENT_WIRE_MUX, 0), local0, S0, S0, DYGR_DELAY(0, 0)},
        {"gid beyond the graph", past_end, local0, S0, S0, DYGR_DELAY(0, 0)},
        {"no gid", le0, DEV_ILLEGAL_GLOBAL_ID, S0, S0, DYGR_DELAY(0, 0)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // The body and the facade are asked the same question, since the facade can have a road of
        // its own and both must agree.
        EXPECT_DELAY(c.expected, b.query_switch_delay(c.from, c.to, c.first, c.second));
        EXPECT_DELAY(c.expected, m.fdi.query_switch_delay(c.from, c.to, c.first, c.second));
    }
}

TEST(DygrSwitchQuery, LabClockLumpFollowsTheIniSwitchAndSourceRefinementIsRefused) {
    // The setting has to be in place before the model is built. With the lump off, the two clock
    // pairs show their properties, 700/800 ps and 700/700 ps, where the default answers zero.
    cfg_test_set_value("tis_lump_labclk_delay_to_ff", "off");
    {
        SWITCH_MODEL m;
        EXPECT_DELAY(ps(6, 7), m.body().query_switch_delay(m.gid(DEV_ELEMENT_BLK_CLK_BUF, 0),
                                                           m.gid(DEV_ELEMENT_LAB_CLK_INTERNAL, 0), S0, S0));
        EXPECT_DELAY(ps(6, 6), m.body().query_switch_delay(m.gid(DEV_ELEMENT_LAB_SEC_MUX, 1),
                                                           m.gid(DEV_ELEMENT_LAB_CLK_INTERNAL, 2), S0, S0));
    }
    // The configuration outlives the block and the model in it. Without this call the second
    // model, and tests run later in the same process, would still have the lump switched off.
    cfg_test_clear_all();

    SWITCH_MODEL m;
    // The entry need not match the queried pair. A source map that is not empty is enough to make
    // an RC query with classes at both ends raise an error, whose text is the failed condition
    // itself.
    m.body().set_refined_src_wire_class_id_map({{{1, 2}, 3}});
    EXPECT_EQ("m_refined_src_wire_class_id_map.empty()",
              internal_error_of([&] { m.body().query_switch_delay(m.edge_from, m.plain_to, S0, S0); }));
    // Without classes on both ends the source refinement is not consulted.
    EXPECT_DELAY(ps(7, 7), m.body().query_switch_delay(m.gid(DEV_ELEMENT_LAB_LINE, 5), m.plain_to, S0, S0));
    // The pair is not lumped, so the second setting is the one applied, and 2 is the first value
    // beyond the valid range.
    EXPECT_EQ("pwr_setting >= 0 && pwr_setting < CDB_PWR_TILE_SETTING_MAX",
              internal_error_of([&] {
                  m.body().query_switch_delay(m.gid(DEV_ELEMENT_LE_BUFFER, 0), m.gid(DEV_ELEMENT_LOCAL, 0), S0,
                                              static_cast<CDB_PWR_TILE_SETTING_ENUM>(2));
              }));
}

// The cases fix the order of fallbacks for a wire: the node's own delay in the asked setting, its
// own delay in setting 0, the element's average in the asked setting, the average in setting 0. A
// type without an element answers zero, as does a gid beyond the graph.
TEST(DygrWireQuery, ByPatternWithAverageFallback) {
    SWITCH_MODEL m;
    BODY& b = m.body();
    // LAB_LINE node i has class i % 4: class 1 keeps the lowest-rc sample of
    // its list, class 2 the sample of the shorter length, with its setting 1.
    struct CASE {
        const char* what;
        unsigned gid;
        CDB_PWR_TILE_SETTING_ENUM setting;
        DYGR_DELAY expected;
    };
    const CASE cases[] = {
        {"RC class in two samples of one list", m.gid(DEV_ELEMENT_LAB_LINE, 1), S0, ns(1, 2)},
        {"RC class at two lengths", m.gid(DEV_ELEMENT_LAB_LINE, 2), S0, ns(7, 8)},
        {"RC class with setting 1", m.gid(DEV_ELEMENT_LAB_LINE, 6), S1, ns(7.5f, 8.5f)},
        {"RC class without setting 1 falls back", m.gid(DEV_ELEMENT_LAB_LINE, 1), S1, ns(1, 2)},
        {"RC class without wire delay: average", m.gid(DEV_ELEMENT_LAB_LINE, 3), S0, ns(9, 9)},
        {"RC node without class: average", m.gid(DEV_ELEMENT_LAB_LINE, 5), S0, ns(9, 9)},
        {"ID node of a group", m.gid(DEV_ELEMENT_LE_BUFFER, 3), S0, ns(0.1f, 0.2f)},
        {"ID group without setting 1 falls back", m.gid(DEV_ELEMENT_LE_BUFFER, 3), S1, ns(0.1f, 0.2f)},
        {"ID node outside the groups: average of the setting", m.gid(DEV_ELEMENT_LE_BUFFER, 4), S1, ns(0.7f, 0.8f)},
        {"CONSTANT node: average", m.gid(DEV_ELEMENT_BLK_CLK_BUF, 0), S0, ns(2, 3)},
        {"CONSTANT node, setting 1 falls back", m.gid(DEV_ELEMENT_BLK_CLK_BUF, 0), S1, ns(2, 3)},
        {"type without element", m.gid(DEV_ELEMENT_WIRE_MUX, 0), S0, DYGR_DELAY(0, 0)},
        {"gid beyond the graph", DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | 0xFFFFF, S0, DYGR_DELAY(0, 0)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DELAY(c.expected, b.query_wire_delay(c.gid, c.setting));
        EXPECT_DELAY(c.expected, m.fdi.query_wire_delay(c.gid, c.setting));
    }
    // No gid at all is an error here, while a gid beyond the graph gives zero. The switch query is
    // more lenient and answers zero for both.
    EXPECT_EQ("wire_gid != DEV_ILLEGAL_GLOBAL_ID",
              internal_error_of([&] { b.query_wire_delay(DEV_ILLEGAL_GLOBAL_ID, S0); }));
    EXPECT_EQ("pwr_state >= 0 && pwr_state < CDB_PWR_TILE_SETTING_MAX",
              internal_error_of([&] { b.query_wire_delay(m.gid(DEV_ELEMENT_LAB_LINE, 0), CDB_PWR_TILE_SETTING_MAX); }));
}

// LEIM deltas of LAB lines at LAB positions; LAB-output deltas of LE
// buffers and local lines inside LABs; fanout effects by element pair.
TEST(DygrPortQueries, LeimOtermAndFanoutEffect) {
    SWITCH_MODEL m;
    BODY& b = m.body();
    const DYGR_PLACE_INFO& place = *m.die.get_place_info();
    // LAB_LINE node i sits at cell i (x = i / 7, y = i % 7): node 8 at (1, 1) is in a LAB, node 0 at (0, 0) in IO.
    const unsigned lab_line = m.gid(DEV_ELEMENT_LAB_LINE, 8), io_line = m.gid(DEV_ELEMENT_LAB_LINE, 0);
    // The cases below rest on this position being a LAB. The assertion stops the test with a clear
    // message if the grid changes, where the LEIM rows would otherwise just give zeros.
    ASSERT_EQ("LAB", place.get_blk_interfaces_info()->get_interface_name(DYGR_BLOCK_INTERFACE_TYPE_LAB, 1, 1));
    struct LEIM_CASE {
        const char* what;
        unsigned gid;
        int index;
        DYGR_DELAY expected;
    };
    // The query runs with settings S0 and S1. Port 16 answers its setting-1 figure, 0.03/0.04 ns,
    // so the second setting decides; port 12 has no setting 1 and falls back to 0.05/0.06 ns.
    const LEIM_CASE leims[] = {
        {"3_E1: port 16 of the second setting", lab_line, 3, ns(0.03f, 0.04f)},
        {"0_A: port 12, setting 1 falls back", lab_line, 0, ns(0.05f, 0.06f)},
        {"1_B: port without adjustment", lab_line, 1, DYGR_DELAY(0, 0)},
        {"index beyond the interface", lab_line, 6, DYGR_DELAY(0, 0)},
        {"negative index", lab_line, -1, DYGR_DELAY(0, 0)},
        {"LAB line outside a LAB", io_line, 3, DYGR_DELAY(0, 0)},
        {"not a LAB line", m.gid(DEV_ELEMENT_LOCAL, 8), 3, DYGR_DELAY(0, 0)},
        {"gid beyond the graph", DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | 0xFFFFF, 3, DYGR_DELAY(0, 0)},
    };
    for (const LEIM_CASE& c : leims) {
        SCOPED_TRACE(c.what);
        EXPECT_DELAY(c.expected, m.fdi.query_leim_delta_delay(c.gid, c.index, S0, S1));
    }
    // Index 4 is the entry with prefix -1. It lies inside the table but has no port, and this
    // raises an error, whereas an index outside the table answers zero.
    EXPECT_EQ("input_port != DB_MAX_INPUT_PORT_TYPE",
              internal_error_of([&] { b.query_leim_delta_delay(lab_line, 4, S0, S0); }));

    const unsigned in_lab = place.get_global_id(0, 1, 1, 3);  // an FF inside an LE inside the LAB at (1, 1)
    const unsigned io_block = place.get_global_id(0, 0, 0, 0);
    const unsigned le_buffer = m.gid(DEV_ELEMENT_LE_BUFFER, 0), local = m.gid(DEV_ELEMENT_LOCAL, 0);
    const auto p1 = DB_OUTPUT_PORT_TYPE(1), p2 = DB_OUTPUT_PORT_TYPE(2);
    struct OTERM_CASE {
        const char* what;
        unsigned block, gid;
        DB_OUTPUT_PORT_TYPE port;
        DYGR_DELAY expected;
    };
    // A delta needs three things at once: a block inside a LAB, a node that is an LE buffer or a
    // local line, and a port with a stored delta. The last three rows each take one of these away
    // and get zero.
    const OTERM_CASE oterms[] = {
        {"LE buffer in a LAB", in_lab, le_buffer, p1, ns(0.07f, 0.08f)},
        {"local line in a LAB, setting 1 falls back", in_lab, local, p1, ns(0.07f, 0.08f)},
        {"port without delta", in_lab, le_buffer, p2, DYGR_DELAY(0, 0)},
        {"block outside a LAB", io_block, le_buffer, p1, DYGR_DELAY(0, 0)},
        {"neither LE buffer nor local line", in_lab, lab_line, p1, DYGR_DELAY(0, 0)},
    };
    for (const OTERM_CASE& c : oterms) {
        SCOPED_TRACE(c.what);
        EXPECT_DELAY(c.expected, m.fdi.query_oterm_delta_delay(c.block, c.port, 0, c.gid, S0, S1));
    }
    EXPECT_EQ("place_block != 0",
              internal_error_of([&] { b.query_oterm_delta_delay(DEV_ILLEGAL_GLOBAL_ID, p1, 0, le_buffer, S0, S0); }));

    // The effect holds in one direction only. The reversed pair, a fanout type without an entry
    // and an absent fanout all answer zero and raise no error.
    EXPECT_DELAY(ns(0.25f, 0.35f), m.fdi.query_fanout_effect_delay(le_buffer, local, S0, S0));
    EXPECT_DELAY(DYGR_DELAY(0, 0), m.fdi.query_fanout_effect_delay(local, le_buffer, S0, S0));
    EXPECT_DELAY(DYGR_DELAY(0, 0), m.fdi.query_fanout_effect_delay(le_buffer, lab_line, S0, S0));
    EXPECT_DELAY(DYGR_DELAY(0, 0), m.fdi.query_fanout_effect_delay(le_buffer, DEV_ILLEGAL_GLOBAL_ID, S0, S0));
}

TEST(DygrQueryData, TablesFollowTheModelAndTheGraph) {
    SWITCH_MODEL m;
    // This is a reference into the body and not a copy, so the checks after the data is freed read
    // the same object in its emptied state.
    const BODY::DELAY_QUERY_DATA& q = m.body().get_delay_query_data();
    ASSERT_TRUE(m.body().is_query_data_loaded());
    EXPECT_EQ(static_cast<std::size_t>(DEV_ELEMENT_MAX), q.front_delay_lumped_table.size());
    // The first index is the driving type and the second the driven one, so the lumped flag of
    // LE_BUFFER to BLK_CLK_BUF must not show up in the reversed entry.
    EXPECT_TRUE(q.front_delay_lumped_table[DEV_ELEMENT_LE_BUFFER][DEV_ELEMENT_BLK_CLK_BUF]);
    EXPECT_FALSE(q.front_delay_lumped_table[DEV_ELEMENT_LE_BUFFER][DEV_ELEMENT_LOCAL]);
    EXPECT_FALSE(q.front_delay_lumped_table[DEV_ELEMENT_BLK_CLK_BUF][DEV_ELEMENT_LE_BUFFER]);
    // Only the RC types have wire-class vectors and edge drivers.
    EXPECT_NE(nullptr, q.wire_class_id_vectors[DEV_ELEMENT_LAB_LINE]);
    EXPECT_NE(nullptr, q.wire_class_id_vectors[DEV_ELEMENT_LOCAL]);
    EXPECT_EQ(nullptr, q.wire_class_id_vectors[DEV_ELEMENT_LE_BUFFER]);
    EXPECT_EQ(nullptr, q.wire_class_id_vectors[DEV_ELEMENT_BLK_CLK_BUF]);
    ASSERT_FALSE(q.rc_edge_driver_map.empty());
    for (const auto& kv : q.rc_edge_driver_map) {
        for (unsigned gid : {kv.first.first, kv.first.second}) {
            const DEV_ELEMENT_ENUM t = m.route().get_route_element(gid)->get_element_enum();
            ASSERT_TRUE(t == DEV_ELEMENT_LAB_LINE || t == DEV_ELEMENT_LOCAL);
        }
    }
    EXPECT_EQ(m.edge_driver, q.rc_edge_driver_map.at({m.edge_from, m.edge_to}));
    // Classes 1 and 2 are the only ones with wire samples. Classes 0, 3, 10 and 11 occur on nodes
    // but get no entry, which is what sends their nodes to the average.
    EXPECT_EQ(2u, q.wire_class_delay_map.size());
    // One LAB interface, shared by every LAB cell; its LEIMs by alias, "-1_F0" unassigned.
    ASSERT_EQ(1u, q.rb_iface_to_vec_of_iport_map.size());
    const std::vector<int32_t>& ports = q.rb_iface_to_vec_of_iport_map.begin()->second;
    // Entries follow the order of the LEIM names: A is 12, B 13, DC0 14, E1 16 and F1 17. The
    // fifth keeps the maximum value as the mark of an unassigned port, which the LEIM query then
    // refuses.
    EXPECT_EQ((std::vector<int32_t>{12, 13, 14, 16, DB_MAX_INPUT_PORT_TYPE, 17}), ports);
    // The grid is indexed by x and then y. The border cell (0, 0) and the MEM cell (4, 3) hold
    // null, and the LAB cell (1, 1) points to the shared interface that is the key of the port
    // map.
    EXPECT_EQ(12u, q.rb_iface_grid.size());
    EXPECT_EQ(nullptr, q.rb_iface_grid[0][0]);
    EXPECT_EQ(nullptr, q.rb_iface_grid[4][3]);
    EXPECT_EQ(q.rb_iface_to_vec_of_iport_map.begin()->first, q.rb_iface_grid[1][1]);

    m.fdi.free_delay_query_data();
    EXPECT_FALSE(m.body().is_query_data_loaded());
    EXPECT_EQ(nullptr, q.route_info);
    EXPECT_TRUE(q.rc_edge_driver_map.empty() && q.rb_iface_grid.empty() && q.wire_class_delay_map.empty());
    // Once the data is freed, a query raises an error; it neither rebuilds the data nor answers
    // from the element averages.
    EXPECT_EQ("m_query_data_loaded", internal_error_of([&] { m.fdi.query_wire_delay(m.gid(DEV_ELEMENT_LOCAL, 0), S0); }));
    // Emptying the model drops the tables that point into its elements.
    m.fdi.load_delay_query_data(true);
    m.fdi.destroy_data();
    EXPECT_FALSE(m.body().is_query_data_loaded());
}

// The facade's inline wire answers read the tables of the body it holds now:
// rebuilt tables, and a body replaced by one without query data.
TEST(DygrQueryIndexes, FacadeFollowsItsBody) {
    SWITCH_MODEL m;
    const unsigned gid = m.gid(DEV_ELEMENT_LOCAL, 0);
    // LOCAL node 0 has class 10, which has no samples, so the answer is the 9/9 ns average. It
    // serves as the reference for the facade before and after the tables are rebuilt.
    const DYGR_DELAY answer = m.body().query_wire_delay(gid, S0);
    ASSERT_TRUE(answer.is_legal());
    EXPECT_DELAY(answer, m.fdi.query_wire_delay(gid, S0));
    m.fdi.free_delay_query_data();
    m.fdi.load_delay_query_data(true);
    ASSERT_TRUE(m.body().get_delay_query_data().indexed);
    EXPECT_DELAY(answer, m.fdi.query_wire_delay(gid, S0));
    // The new body has no query data. A facade that still pointed at the tables of the old body
    // would go on answering 9/9 ns here and raise nothing.
    m.fdi.replace_body(new BODY());
    EXPECT_EQ("m_query_data_loaded", internal_error_of([&] { m.fdi.query_wire_delay(gid, S0); }));
}

TEST(DygrQueryData, ModesAndMissingViews) {
    {
        SWITCH_MODEL m;  // built with timing data
        // Data that was built with timing also satisfies a request without it, so this call leaves
        // the timing view in place.
        m.fdi.load_delay_query_data(false);
        m.fdi.load_delay_query_data(true);
        EXPECT_TRUE(m.body().get_delay_query_data().route_timing_info);
    }
    {
        QUERY_MODEL m(switch_shape());
        // Without timing only the plain views of the graph are filled and the lumped-front table
        // stays empty. The graph has not been loaded by hand here; building the data loads it.
        m.fdi.load_delay_query_data(false);
        const BODY::DELAY_QUERY_DATA& q = m.body().get_delay_query_data();
        EXPECT_TRUE(q.route_info && q.place_info && q.vec_of_route_elements_ptr && q.vec_of_route_element_list_info_ptr);
        EXPECT_EQ(nullptr, q.route_timing_info);
        EXPECT_TRUE(q.front_delay_lumped_table.empty());
        // Repeating the same mode is accepted. Asking for timing on top of data built without it
        // is an error, because existing data is not extended in place.
        m.fdi.load_delay_query_data(false);
        EXPECT_EQ("need_timing_data && query_data->route_timing_info || !need_timing_data && query_data->route_info",
                  internal_error_of([&] { m.fdi.load_delay_query_data(true); }));
        // Enough for the LAB-output and fanout queries, not for those that need the timing tables.
        const unsigned in_lab = m.die.get_place_info()->get_global_id(0, 1, 1, 0);
        EXPECT_DELAY(DYGR_DELAY(0, 0), m.fdi.query_oterm_delta_delay(in_lab, DB_OUTPUT_PORT_TYPE(1), 0,
                                                                      m.gid(DEV_ELEMENT_LOCAL, 0), S0, S0));
        EXPECT_EQ("query_data->route_timing_info != 0",
                  internal_error_of([&] { m.fdi.query_switch_delay(m.gid(DEV_ELEMENT_LOCAL, 0), m.gid(DEV_ELEMENT_LOCAL, 1), S0, S0); }));
    }
    {
        // A grid of border cells only has no LAB interface.
        DYGR_GRAPH_SHAPE shape = switch_shape();
        // In a 2 x 2 grid each cell is a border cell and so IO.
        shape.nx = 2;
        shape.ny = 2;
        QUERY_MODEL m(shape);
        m.fdi.load_delay_query_data(true);
        EXPECT_TRUE(m.body().get_delay_query_data().rb_iface_to_vec_of_iport_map.empty());
        // Port 16 has an adjustment, so the zeros below come from the cell not being a LAB. Even
        // index 4, whose entry has no port and raises an error inside a LAB, answers zero here.
        m.body().set_leim_switch_adjustment_delay(16, ns(1, 1), S0);
        for (int index = 0; index < 6; ++index)
            EXPECT_DELAY(DYGR_DELAY(0, 0), m.fdi.query_leim_delta_delay(m.gid(DEV_ELEMENT_LAB_LINE, 0), index, S0, S0));
    }
    struct CASE {
        const char* what;
        // The change is applied to a fresh model before its query data is built, and the expected
        // text is the check in the build that fails because of it.
        std::function<void(QUERY_MODEL&)> change;
        const char* error;
    };
    const CASE cases[] = {
        {"no die", [](QUERY_MODEL& m) { m.body().set_transient_data_members(nullptr); }, "m_die_info != 0"},
        {"no place information", [](QUERY_MODEL& m) { m.die.set_place_info(nullptr); }, "query_data->place_info != 0"},
        {"a graph that does not load", [](QUERY_MODEL& m) { m.die.set_graph_shape(DYGR_GRAPH_SHAPE()); },
         "query_data->place_info->load_data()"},
        {"a LEIM alias outside the table",
         [](QUERY_MODEL& m) {
             DYGR_GRAPH_SHAPE shape = switch_shape();
             shape.leim_names = {"0_A", "1_Q7"};
             m.die.set_graph_shape(shape);
         },
         "iter != alias_port_map.end()"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        QUERY_MODEL m(switch_shape());
        c.change(m);
        EXPECT_EQ(c.error, internal_error_of([&] { m.fdi.load_delay_query_data(true); }));
    }
    // Place information is present, so the build gets past that check and stops at the route
    // information. The route information is required even when no timing is asked for.
    DYGR_DIE_INFO hand_filled;  // place blocks by hand, no route information
    DYGR_FITTER_DELAY_INFO fdi;
    hand_filled.set_place_info(new DYGR_PLACE_INFO());
    fdi.get_body()->set_transient_data_members(&hand_filled);
    EXPECT_EQ("query_data->route_info != 0", internal_error_of([&] { fdi.load_delay_query_data(false); }));
}

// ---- the flat indexes against the model's maps ------------------------------------

// The answer of a query, exactly, or the text of its internal error.
std::string outcome(const std::function<DYGR_DELAY()>& query) {
    // An error takes the place of the answer and has its own prefix, so a query that raises can
    // never compare equal to one that returns a delay.
    DYGR_DELAY d;
    const std::string error = internal_error_of([&] { d = query(); });
    if (!error.empty()) return "error: " + error;
    char text[64];
    // The hexadecimal float format loses no digits, so equal texts mean equal values. This is
    // stricter than EXPECT_DELAY, which accepts a small rounding difference.
    std::snprintf(text, sizeof text, "%a %a", d.rise_delay, d.fall_delay);
    return text;
}

// A random model over a graph of eight kinds: RC, ID and constant elements
// (one without a setting-0 average, one type without element), every
// sampling type, switches with identifiers beyond the lookup or only in one
// setting, gid-based switches on edges and off them, wire-class switches
// and, by the variant, refined destinations and the LAB clock lump.
struct RANDOM_MODEL : QUERY_MODEL {
    // The function is static because its result goes to the base constructor, which runs before
    // any member of this struct exists. The graph seed is fixed, so the test's variants share one
    // graph shape and differ in the data laid over it.
    static DYGR_GRAPH_SHAPE shape() {
        DYGR_GRAPH_SHAPE s;
        s.nx = 10;
        s.ny = 8;
        s.kinds = {graph_kind(DEV_ELEMENT_LAB_LINE, 300, 8, 3),        graph_kind(DEV_ELEMENT_LOCAL, 200, 8, 3, 1, 40),
                   graph_kind(DEV_ELEMENT_LE_BUFFER, 150, 8, 3),       graph_kind(DEV_ELEMENT_WIRE_MUX, 60, 8, 3),
                   graph_kind(DEV_ELEMENT_BLK_CLK_BUF, 20, 8, 3),      graph_kind(DEV_ELEMENT_LAB_SEC_MUX, 20, 8, 3),
                   graph_kind(DEV_ELEMENT_LAB_CLK_INTERNAL, 20, 8, 3), graph_kind(DEV_ELEMENT_LE, 30, 8, 3)};
        s.seed = 7;
        return s;
    }
    // These are the eight kinds of the graph; the switch tables are drawn over their 64 ordered
    // pairs. LE is the one that never gets a delay element.
    static const std::vector<DEV_ELEMENT_ENUM>& types() {
        static const std::vector<DEV_ELEMENT_ENUM> t = {DEV_ELEMENT_LAB_LINE,    DEV_ELEMENT_LOCAL,
                                                        DEV_ELEMENT_LE_BUFFER,   DEV_ELEMENT_WIRE_MUX,
                                                        DEV_ELEMENT_BLK_CLK_BUF, DEV_ELEMENT_LAB_SEC_MUX,
                                                        DEV_ELEMENT_LAB_CLK_INTERNAL, DEV_ELEMENT_LE};
        return t;
    }

    // Everything is drawn from one generator in sequence, so adding or moving a draw changes all
    // that follows. The models may also differ between standard libraries, as the distribution's
    // algorithm is not fixed by the language. That does no harm here: two roads are compared on
    // the same model and no figure is written down.
    RANDOM_MODEL(unsigned seed, bool refined_dest, bool refined_src) : QUERY_MODEL(shape()), rng(seed) {
        EXPECT_TRUE(load_graph());
        BODY& b = body();
        std::vector<int32_t> lookup(40);
        for (int32_t& v : lookup) v = pick(1, 900);
        b.set_switch_delay_lookup(lookup);
        auto delay = [&] { return ns(0.01f * pick(1, 300), 0.01f * pick(1, 300)); };
        // The average of setting 1 is present in about half of the elements. The caller decides
        // about setting 0; an element without it makes some wire queries raise an error.
        auto element = [&](DYGR_TIMING_PATTERN_ENUM pattern, DEV_ELEMENT_ENUM type, bool with_setting0) {
            DYGR_FITTER_DELAY_ELEMENT* e = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(pattern, type);
            b.add_fitter_delay_element(e);
            e->set_maximum_length(8);
            if (with_setting0) e->set_average_linear_delays(delay(), S0);
            if (pick(0, 1)) e->set_average_linear_delays(delay(), S1);
            return e;
        };
        // RC: classes per node (some none, the vector a little short), samples with and without setting 1.
        for (DEV_ELEMENT_ENUM type : {DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LOCAL}) {
            DYGR_FITTER_DELAY_ELEMENT_RC* rc = element(DYGR_TIMING_PATTERN_RC, type, true)->cast_to_rc_pattern();
            const int16_t first = type == DEV_ELEMENT_LAB_LINE ? 0 : 20;
            // The vector ends ten entries before the nodes do, so for the last ten nodes of each
            // type the query must notice that there is no class and not read past the end.
            std::vector<int16_t> wcids(route().get_num_element(type) - 10);
            // About one node in ten has no class. The others get 0 to 9 for LAB_LINE and 20 to 29
            // for LOCAL, the same ranges the wire-class switches below are drawn over.
            for (int16_t& w : wcids) w = pick(0, 9) == 0 ? -1 : static_cast<int16_t>(first + pick(0, 9));
            rc->set_vec_of_wire_class_id(wcids);
            // Only the first eight of the ten classes receive samples, so nodes of the last two
            // have a class but no wire delay and go to the average.
            for (int c = 0; c < 8; ++c)
                for (int length : {2, 4}) {
                    const auto driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(30 + pick(0, 1));
                    const float r = 0.5f * pick(1, 40);
                    // Two classes can draw the same length, driver and r. The later one is
                    // skipped, so a class may keep a sample at one length only or at neither.
                    if (rc->has_exact_simple_delays(length, driver, r)) continue;
                    rc->add_simple_delays(length, driver, r, delay(), static_cast<int16_t>(first + c), S0, false);
                    if (pick(0, 1)) rc->add_simple_delays(length, driver, r, delay(), static_cast<int16_t>(first + c), S1, false);
                }
        }
        // ID: groups with and without delays; two thirds of the nodes in a group.
        DYGR_FITTER_DELAY_ELEMENT_ID* id = element(DYGR_TIMING_PATTERN_ID, DEV_ELEMENT_LE_BUFFER, true)->cast_to_id_pattern();
        // The loop index doubles as the group id, which relies on new groups being numbered from 0
        // upward. Groups 0, 5, 10 and so on have no delay at all; of the rest, multiples of 3 such
        // as 3, 6 and 9 also have setting 1.
        for (int g = 0; g < 30; ++g) {
            id->add_new_group_id();
            if (g % 5 != 0) id->add_simple_delays(g, delay(), S0);
            if (g % 3 == 0 && g % 5 != 0) id->add_simple_delays(g, delay(), S1);
        }
        for (unsigned i = 0; i < route().get_num_element(DEV_ELEMENT_LE_BUFFER); ++i)
            if (pick(0, 2) != 0) id->add_gid_to_group_id(gid(DEV_ELEMENT_LE_BUFFER, i), pick(0, 29));
        element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_WIRE_MUX, true);
        element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_BLK_CLK_BUF, true);
        element(DYGR_TIMING_PATTERN_ID, DEV_ELEMENT_LAB_SEC_MUX, true);
        element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_LAB_CLK_INTERNAL, false);  // no setting-0 average

        BODY::SWITCH_TYPE_MAP sampling;
        const DYGR_SWITCH_SAMPLING_TYPE_ENUM kinds[] = {DYGR_SWITCH_SAMPLING_TYPE_GID, DYGR_SWITCH_SAMPLING_TYPE_RE,
                                                        DYGR_SWITCH_SAMPLING_TYPE_RC};
        // Ids run from 0 to 44 while the lookup has 40 entries, so about one id in nine lies
        // beyond it.
        auto ids = [&] { return DYGR_DELAY_ID_PAIR(static_cast<int16_t>(pick(0, 44)), static_cast<int16_t>(pick(0, 44))); };
        for (DEV_ELEMENT_ENUM from : types())
            for (DEV_ELEMENT_ENUM to : types()) {
                // The sampling type and the property are drawn independently. Some pairs therefore
                // have a road but no property to fall back on, and others a property that no road
                // leads to.
                if (pick(0, 4) != 0) sampling[DYGR_ELEM_PAIR(from, to)] = kinds[pick(0, 2)];
                if (pick(0, 3) == 0) continue;
                DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY p;
                // A property may end up with both settings, with one of them or with neither,
                // which covers the fallbacks between settings and the empty case.
                if (pick(0, 5) != 0) p.delay_id[S0] = ids();
                if (pick(0, 1)) p.delay_id[S1] = ids();
                p.is_front_delay_lumped = pick(0, 2) == 0;
                b.add_switch_property(from, to, p);
            }
        b.set_elem_pair_switch_type_map(sampling);
        for (unsigned n = 0; n < route().get_element_list()->size(); ++n) {
            const unsigned from = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | n;
            const DYGR_ROUTE_ELEMENT* re = route().get_route_element(from);
            for (int e = 0; e < re->get_num_edges(); ++e) {
                const unsigned to = re->get_fanout_incl_purely_redundant_edges(e);
                // Several edges of a node can lead to the same target, so a pair that already has
                // a gid-based switch is passed over.
                if (pick(0, 2) != 0 || b.has_gid_based_switch_property(from, to)) continue;
                b.add_gid_based_switch_property(from, to, ids(), pick(0, 3) ? S0 : S1);
                // When the first draw went to setting 1, that pair is already legal and is left
                // alone. Otherwise about a third of the switches receive setting 1 in addition to
                // setting 0.
                if (pick(0, 2) == 0 && !b.get_gid_based_switch_property(from, to)[S1].is_legal())
                    b.add_gid_based_switch_property(from, to, ids(), S1);
            }
        }
        // The class ranges match the nodes' classes. About a third of the combinations stay
        // without a switch, so RC pairs also take the fallback to the element-pair property.
        for (int s = 0; s < 10; ++s)
            for (int d = 20; d < 30; ++d)
                if (pick(0, 2) != 0) b.add_rc_based_switch_property(static_cast<int16_t>(s), static_cast<int16_t>(d), ids(), S0);
        // Refined classes of LOCAL destinations driven by switch 40, the fixed driver of every LOCAL node.
        if (refined_dest)
            b.set_refined_dest_wire_class_id_map({{{21, static_cast<DEV_ROUTING_SWITCH_ENUM>(40)}, 29},
                                                  {{23, static_cast<DEV_ROUTING_SWITCH_ENUM>(40)}, 5}});
        if (refined_src) b.set_refined_src_wire_class_id_map({{{1, 2}, 3}});
        b.set_data_loaded(true);
        b.load_delay_query_data(true);
    }

    // Both ends are included: pick(0, 4) has five outcomes, so a test for nonzero holds four times
    // in five.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // The generator lives on after construction; the test goes on drawing its node pairs and
    // settings from it.
    std::mt19937 rng;
};

TEST(DygrQueryIndexes, AnswerAsTheMapsOverRandomModels) {
    struct CASE {
        const char* what;
        unsigned seed;
        bool refined_dest, refined_src, lump_off;
    };
    const CASE cases[] = {
        {"plain", 1, false, false, false},
        {"refined destinations", 2, true, false, false},
        {"refined sources (RC pairs with classes raise)", 3, false, true, false},
        {"LAB clock not lumped", 4, true, false, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is present only while the model is built and is cleared before the queries,
        // so the other rows start from the default.
        if (c.lump_off) cfg_test_set_value("tis_lump_labclk_delay_to_ff", "off");
        RANDOM_MODEL m(c.seed, c.refined_dest, c.refined_src);
        cfg_test_clear_all();
        const BODY& b = m.body();
        // The comparison below is meant to set the indexes against the maps; without built indexes
        // it would say nothing about them.
        ASSERT_TRUE(b.get_delay_query_data().indexed);
        const unsigned n = static_cast<unsigned>(m.route().get_element_list()->size());
        const unsigned tag = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
        // Every node, gids beyond the graph, of another tag and none.
        std::vector<unsigned> gids;
        for (unsigned i = 0; i < n; ++i) gids.push_back(tag | i);
        // The first of these is the index just past the last node, the boundary where a range
        // check that is off by one would fail.
        for (unsigned g : {tag | n, tag | 0xFFFFFFu, 0x05000000u | 7u, 7u, DEV_ILLEGAL_GLOBAL_ID}) gids.push_back(g);
        const CDB_PWR_TILE_SETTING_ENUM settings[] = {S0, S1, static_cast<CDB_PWR_TILE_SETTING_ENUM>(2)};
        int errors = 0;
        for (unsigned gid : gids)
            for (CDB_PWR_TILE_SETTING_ENUM s : settings) {
                const std::string fast = outcome([&] { return b.query_wire_delay(gid, s); });
                // Errors are compared as text, so the two roads must refuse the same queries and
                // for the same failed condition. An assertion stops at the first mismatch, which
                // keeps the output short over so many nodes.
                ASSERT_EQ(outcome([&] { return b.query_wire_delay_by_maps(gid, s); }), fast) << std::hex << gid << " " << s;
                // The facade answers its common case inline.
                ASSERT_EQ(outcome([&] { return m.fdi.query_wire_delay(gid, s); }), fast) << std::hex << gid << " " << s;
                errors += fast.compare(0, 6, "error:") == 0;
            }
        EXPECT_GT(errors, 0);  // the element without a setting-0 average, setting 2, no gid
        // Every edge, random pairs of nodes and the gids above, in random pairs of settings.
        std::vector<std::pair<unsigned, unsigned>> pairs;
        for (unsigned i = 0; i < n; ++i) {
            const DYGR_ROUTE_ELEMENT* re = m.route().get_route_element(tag | i);
            for (int e = 0; e < re->get_num_edges(); ++e) pairs.emplace_back(tag | i, re->get_fanout_incl_purely_redundant_edges(e));
        }
        // The list of gids includes the invalid ones, so either end of a random pair, or both, can
        // lie outside the graph.
        for (int k = 0; k < 3000; ++k) pairs.emplace_back(gids[m.pick(0, static_cast<int>(gids.size()) - 1)],
                                                          gids[m.pick(0, static_cast<int>(gids.size()) - 1)]);
        for (const auto& p : pairs) {
            // The first setting is valid throughout. The second is the invalid value 2 in about a
            // fifth of the pairs, so the range check is compared as well.
            const CDB_PWR_TILE_SETTING_ENUM first = settings[m.pick(0, 1)], second = settings[m.pick(0, 4) ? m.pick(0, 1) : 2];
            const std::string by_maps = outcome([&] { return b.query_switch_delay_by_maps(p.first, p.second, first, second); });
            ASSERT_EQ(by_maps, outcome([&] { return b.query_switch_delay(p.first, p.second, first, second); }))
                << std::hex << p.first << " -> " << p.second << " " << first << second;
            ASSERT_EQ(by_maps, outcome([&] { return m.fdi.query_switch_delay(p.first, p.second, first, second); }))
                << std::hex << p.first << " -> " << p.second << " " << first << second;
        }
    }
}

// Tables of the model that change after the data is built are still
// answered, by the body and by the facade's inline road: a model with an ID
// element, a gid-sampled pair with one gid switch of setting 0 and an
// element-pair-sampled pair without property, built, then changed.
TEST(DygrQueryIndexes, LateChangesAreAnswered) {
    using QUERY = std::function<DYGR_DELAY(QUERY_MODEL&, bool facade)>;
    struct CASE {
        const char* what;
        // This runs after the data is built and after the query has been answered once. The same
        // query is then repeated and must give the second expected delay.
        std::function<void(QUERY_MODEL&)> add;
        QUERY query;
        DYGR_DELAY before, after;
    };
    auto lab = [](QUERY_MODEL& m, unsigned i) { return m.gid(DEV_ELEMENT_LAB_LINE, i); };
    auto le = [](QUERY_MODEL& m, unsigned i) { return m.gid(DEV_ELEMENT_LE_BUFFER, i); };
    // The element is reached through a mutable pointer, so a gid added to one of its groups does
    // not pass through the add methods of the body.
    auto id_of = [](QUERY_MODEL& m) {
        return m.body().get_mutable_fitter_delay_element(DEV_ELEMENT_LE_BUFFER)->cast_to_id_pattern();
    };
    // Gids are worked out inside the returned function because each row has a model of its own.
    // The functions are captured by copy, since the parameters are gone by the time the query
    // runs.
    auto switch_query = [](std::function<unsigned(QUERY_MODEL&)> from, std::function<unsigned(QUERY_MODEL&)> to,
                           CDB_PWR_TILE_SETTING_ENUM setting) -> QUERY {
        return [=](QUERY_MODEL& m, bool facade) {
            return facade ? m.fdi.query_switch_delay(from(m), to(m), setting, setting)
                          : m.body().query_switch_delay(from(m), to(m), setting, setting);
        };
    };
    auto wire_query = [](std::function<unsigned(QUERY_MODEL&)> gid) -> QUERY {
        return [=](QUERY_MODEL& m, bool facade) {
            return facade ? m.fdi.query_wire_delay(gid(m), S0) : m.body().query_wire_delay(gid(m), S0);
        };
    };
    auto lab1 = [&](QUERY_MODEL& m) { return lab(m, 1); };
    auto le0 = [&](QUERY_MODEL& m) { return le(m, 0); };
    auto le1 = [&](QUERY_MODEL& m) { return le(m, 1); };
    // In the first two rows the pair has no gid-based switch at first and shows the property's
    // 500/600 ps. In the third it has setting 0 only, so a question for setting 1 gives 300/400 ps
    // until the 800/800 ps pair arrives.
    const CASE cases[] = {
        {"a gid-based switch",
         [&](QUERY_MODEL& m) { m.body().add_gid_based_switch_property(lab1(m), le0(m), DYGR_DELAY_ID_PAIR(6, 6), S0); },
         switch_query(lab1, le0, S0), ps(4, 5), ps(6, 6)},
        {"a setting-1 pair of a new gid-based switch",
         [&](QUERY_MODEL& m) { m.body().add_gid_based_switch_property(lab1(m), le0(m), DYGR_DELAY_ID_PAIR(7, 6), S1); },
         switch_query(lab1, le0, S1), ps(4, 5), ps(7, 6)},
        // The switch tables keep their sizes: only a count of changes tells.
        {"a setting-1 pair of an indexed gid-based switch",
         [&](QUERY_MODEL& m) { m.body().add_gid_based_switch_property(lab1(m), le1(m), DYGR_DELAY_ID_PAIR(7, 7), S1); },
         switch_query(lab1, le1, S1), ps(2, 3), ps(7, 7)},
        {"the property of a pair sampled by element pair",
         [&](QUERY_MODEL& m) { m.body().add_switch_property(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LAB_LINE, property(1, 0)); },
         switch_query(le0, lab1, S0), DYGR_DELAY(0, 0), ps(1, 0)},
        {"a gid in an ID group", [&](QUERY_MODEL& m) { id_of(m)->add_gid_to_group_id(le(m, 4), 0); },
         wire_query([&](QUERY_MODEL& m) { return le(m, 4); }), ns(0.5f, 0.6f), ns(0.1f, 0.2f)},
        {"an element of a type that had none",
         [&](QUERY_MODEL& m) {
             // The element is registered before it receives its average, so the new delay is set
             // on an object the body already holds. WIRE_MUX answers zero until then.
             DYGR_FITTER_DELAY_ELEMENT* e =
                 DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_WIRE_MUX);
             m.body().add_fitter_delay_element(e);
             e->set_average_linear_delays(ns(4, 4), S0);
         },
         wire_query([](QUERY_MODEL& m) { return m.gid(DEV_ELEMENT_WIRE_MUX, 0); }), DYGR_DELAY(0, 0), ns(4, 4)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        QUERY_MODEL m(switch_shape());
        ASSERT_TRUE(m.load_graph());
        BODY& b = m.body();
        b.set_switch_delay_lookup(LOOKUP);
        DYGR_FITTER_DELAY_ELEMENT* e =
            DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ID, DEV_ELEMENT_LE_BUFFER);
        b.add_fitter_delay_element(e);
        e->set_average_linear_delays(ns(0.5f, 0.6f), S0);
        // This is the element's first group and has the id 0, which the row that adds LE_BUFFER
        // node 4 names directly.
        const int group = id_of(m)->add_new_group_id();
        id_of(m)->add_simple_delays(group, ns(0.1f, 0.2f), S0);
        id_of(m)->add_gid_to_group_id(le(m, 3), group);
        b.set_elem_pair_switch_type_map({{{DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LE_BUFFER}, DYGR_SWITCH_SAMPLING_TYPE_GID},
                                         {{DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LAB_LINE}, DYGR_SWITCH_SAMPLING_TYPE_RE}});
        b.add_switch_property(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LE_BUFFER, property(4, 5));
        b.add_gid_based_switch_property(lab1(m), le1(m), DYGR_DELAY_ID_PAIR(2, 3), S0);
        b.set_data_loaded(true);
        b.load_delay_query_data(true);
        ASSERT_TRUE(b.get_delay_query_data().indexed);
        // Both roads are asked before and after the change. The facade has thus already answered
        // from the earlier tables when the change comes, and an answer kept from then would show.
        auto expect_answer = [&](const DYGR_DELAY& expected) {
            for (bool facade : {false, true}) {
                SCOPED_TRACE(facade ? "facade" : "body");
                EXPECT_DELAY(expected, c.query(m, facade));
            }
        };
        expect_answer(c.before);
        c.add(m);
        expect_answer(c.after);
    }
}

// LE_BUFFER edges lead to WIRE_MUX (edge 0 and the redundant edge 2) and to
// LOCAL (edge 1), whose drivers are all of one switch; LAB_LINE nodes have
// no edges, only LEIM loads; LE nodes have neither length nor loads.
DYGR_GRAPH_SHAPE rc_shape(int local_driver) {
    DYGR_GRAPH_SHAPE shape;
    shape.nx = 6;
    shape.ny = 6;
    // WIRE_MUX nodes are given driver 2 like the undriven LOCAL nodes, yet they still count as
    // loads: the expectations use a switch chosen by the family for them, 22 or 24.
    shape.kinds = {graph_kind(DEV_ELEMENT_LE_BUFFER, 4, 6, 2, 1), graph_kind(DEV_ELEMENT_WIRE_MUX, 4, 3, 0, 0, 2),
                  graph_kind(DEV_ELEMENT_LOCAL, 4, 3, 0, 0, local_driver), graph_kind(DEV_ELEMENT_LAB_LINE, 8, 4, 0, 0),
                  graph_kind(DEV_ELEMENT_LE, 1, 0, 0, 0)};
    return shape;
}

// The figure is read from the spice engine, so the expectations follow its table. It is in the
// unit wire_capacitance has after its factor 1e-15 and can be added to it directly.
double cin(int driver) {
    return NLSPC_ENGINE::get_nlspc_engine(0)->get_input_capacitance_for_driver(
        static_cast<DEV_ROUTING_SWITCH_ENUM>(driver), 1, 0);
}

TEST(DygrNodeRc, LoadsByDriverAndFamily) {
    struct CASE {
        const char* what;
        int local_driver;  // the switch driving every LOCAL node; 2 is NIL, whose loads are skipped
        int family;
        double loads;      // the input capacitance of the loads
    };
    // Edges 0 and 2 both reach a WIRE_MUX, hence the factor 2: the purely redundant edge loads the
    // node like any other. Edge 1 reaches LOCAL and adds its driver's capacitance only when that
    // driver is not NIL.
    const CASE cases[] = {
        {"WIRE_MUX loads are SEG16V by default, NIL loads skipped", 2, 1, 2 * cin(22)},
        {"WIRE_MUX loads are SEG12V for family 7", 2, 7, 2 * cin(24)},
        {"WIRE_MUX loads are SEG12V for family 51", 2, 51, 2 * cin(24)},
        {"a driven LOCAL load adds its driver's capacitance", 30, 1, 2 * cin(22) + cin(30)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        QUERY_MODEL m(rc_shape(c.local_driver));
        ASSERT_TRUE(m.load_graph());
        m.body().set_internal_family(static_cast<DEV_FAMILY_ENUM>(c.family));
        const unsigned gid = m.gid(DEV_ELEMENT_LE_BUFFER, 1);
        const DYGR_ROUTE_TIMING_NODE* tn = m.timing().get_timing_node(gid);
        BODY::NODE_RC_PROPERTIES rc;
        ASSERT_TRUE(m.body().find_node_rc(gid, rc));
        const float length = static_cast<float>(tn->get_length());
        // A node without length and loads takes another road for its rc figure, so the products
        // below hold only for a positive length.
        ASSERT_GT(length, 0.0f);
        EXPECT_FLOAT_EQ(length * tn->get_resistance_per_micron(), rc.resistance);
        EXPECT_FLOAT_EQ(length * tn->get_capacitance_per_micron() * 1e-15f, rc.wire_capacitance);
        // The wire part is scaled from the per-micron figure, whereas the loads are added
        // unscaled. In this default form the rc delay is simply the product of total resistance
        // and total capacitance.
        EXPECT_FLOAT_EQ(static_cast<float>(rc.wire_capacitance + c.loads), rc.capacitance);
        EXPECT_FLOAT_EQ(rc.resistance * rc.capacitance, rc.rc_delay);
        // Two lengths are in play: the reported one is that of the route element, while resistance
        // and capacitance are computed from the timing node's length.
        EXPECT_EQ(m.route().get_route_element(gid)->get_length(), rc.length);
        EXPECT_EQ(tn->get_driver_type(0), rc.driver_type);
    }
}

TEST(DygrNodeRc, LeimLoadsZeroNodesElmoreAndErrors) {
    QUERY_MODEL m(rc_shape(2));
    ASSERT_TRUE(m.load_graph());
    const DYGR_ROUTE_INFO_BODY& route = *m.route().get_body();
    const unsigned lab_line = m.find_node(DEV_ELEMENT_LAB_LINE,
                                          [&](unsigned g) { return route.get_num_leim_fanout_from_lab_or_local_line(g) > 0; });
    ASSERT_NE(DEV_ILLEGAL_GLOBAL_ID, lab_line);
    BODY::NODE_RC_PROPERTIES rc;
    ASSERT_TRUE(m.body().find_node_rc(lab_line, rc));
    // LAB_LINE nodes have no edges in this shape, so the LEIMs are the whole load, each counted
    // with the input capacitance of driver 74.
    EXPECT_FLOAT_EQ(static_cast<float>(rc.wire_capacitance + route.get_num_leim_fanout_from_lab_or_local_line(lab_line) * cin(74)),
                    rc.capacitance);

    // No length and no loads: the element type stands for the rc figure.
    ASSERT_TRUE(m.body().find_node_rc(m.gid(DEV_ELEMENT_LE, 0), rc));
    // The struct still holds the values of the LAB line, so these zeros show that the call writes
    // the fields afresh.
    EXPECT_EQ(0.0f, rc.resistance);
    EXPECT_EQ(0.0f, rc.capacitance);
    EXPECT_FLOAT_EQ(static_cast<float>(DEV_ELEMENT_LE) * 1e-15f, rc.rc_delay);
    EXPECT_EQ(0, rc.length);

    EXPECT_EQ("gid != DEV_ILLEGAL_GLOBAL_ID", internal_error_of([&] { m.body().find_node_rc(DEV_ILLEGAL_GLOBAL_ID, rc); }));
    EXPECT_EQ("ire != NULL", internal_error_of([&] {
                  m.body().find_node_rc(DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | 0xFFFF, rc);
              }));
    // The body is tried first without a die and then with a die that has no graph, which reaches
    // the two checks one after the other with the same gid.
    DYGR_FITTER_DELAY_INFO_BODY unbound;
    EXPECT_EQ("m_die_info != NULL", internal_error_of([&] { unbound.find_node_rc(lab_line, rc); }));
    DYGR_DIE_INFO no_graph;
    unbound.set_transient_data_members(&no_graph);
    EXPECT_EQ("route_info != NULL", internal_error_of([&] { unbound.find_node_rc(lab_line, rc); }));

    // The Elmore form: half the wire's own rc plus each load at its position.
    cfg_test_set_value("fdi_enable_elmore_rc_binning", "on");
    QUERY_MODEL e(rc_shape(2));
    cfg_test_clear_all();
    ASSERT_TRUE(e.load_graph());
    const unsigned gid = e.gid(DEV_ELEMENT_LE_BUFFER, 2);
    const DYGR_ROUTE_TIMING_NODE* tn = e.timing().get_timing_node(gid);
    const double r = tn->get_resistance_per_micron(), c = tn->get_capacitance_per_micron(), length = tn->get_length();
    // The wire's term is half of its resistance times its capacitance. The inner cast to float
    // follows the precision in which the resistance is stored.
    double expected = 0.5e-15 * (static_cast<float>(length * r) * c * length);
    // Each load contributes its position times the resistance per micron times its input
    // capacitance. Edge 1 is left out because its LOCAL target has the NIL driver in this shape.
    for (int edge : {0, 2}) expected += tn->get_load(edge).first * cin(22) * r;
    ASSERT_TRUE(e.body().find_node_rc(gid, rc));
    EXPECT_FLOAT_EQ(static_cast<float>(expected), rc.rc_delay);
}

// Clock paths start at CLK_BUFFER nodes with gid-sampled switches into
// GLOBAL_CLK_H and continue over element averages and element-pair switches.
struct CLOCK_MODEL : QUERY_MODEL {
    // Only the first two types of the clock paths have nodes. The later ones are described by
    // averages and element-pair switches alone, which is all the path delay needs of them.
    static DYGR_GRAPH_SHAPE shape() {
        DYGR_GRAPH_SHAPE s;
        s.nx = 4;
        s.ny = 4;
        s.kinds = {graph_kind(DEV_ELEMENT_CLK_BUFFER, 4), graph_kind(DEV_ELEMENT_GLOBAL_CLK_H, 4)};
        return s;
    }
    // Only a setting-0 average is stored. The test calls this once more after the data is built,
    // to add the IO clock driver.
    void element(DEV_ELEMENT_ENUM type, const DYGR_DELAY& average) {
        DYGR_FITTER_DELAY_ELEMENT* e = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ID, type);
        body().add_fitter_delay_element(e);
        e->set_average_linear_delays(average, S0);
    }
    CLOCK_MODEL() : QUERY_MODEL(shape()) {
        EXPECT_TRUE(load_graph());
        BODY& b = body();
        // The path query depends on the family: 7 is accepted, while the test shows 8 being
        // refused.
        b.set_internal_family(static_cast<DEV_FAMILY_ENUM>(7));
        b.set_switch_delay_lookup(LOOKUP);
        element(DEV_ELEMENT_CLK_BUFFER, ns(2, 2));
        DYGR_FITTER_DELAY_ELEMENT_ID* cb = b.get_mutable_fitter_delay_element(DEV_ELEMENT_CLK_BUFFER)->cast_to_id_pattern();
        const int group = cb->add_new_group_id();
        cb->add_gid_to_group_id(gid(DEV_ELEMENT_CLK_BUFFER, 0), group);
        cb->add_simple_delays(group, ns(1, 1), S0);
        element(DEV_ELEMENT_GLOBAL_CLK_H, ns(0.1f, 0.2f));
        element(DEV_ELEMENT_GLOBAL_CLK_V, ns(0.3f, 0.4f));
        element(DEV_ELEMENT_LAB_CLK, ns(0.5f, 0.6f));
        element(DEV_ELEMENT_LR_IO_CLK, ns(0.7f, 0.8f));
        // The switches out of GLOBAL_CLK_V have no sampling type. A plain switch query would
        // answer zero for such a pair, but the path delay takes their properties all the same.
        b.set_elem_pair_switch_type_map({{{DEV_ELEMENT_CLK_BUFFER, DEV_ELEMENT_GLOBAL_CLK_H}, DYGR_SWITCH_SAMPLING_TYPE_GID},
                                         {{DEV_ELEMENT_GLOBAL_CLK_H, DEV_ELEMENT_GLOBAL_CLK_V}, DYGR_SWITCH_SAMPLING_TYPE_RE}});
        b.add_switch_property(DEV_ELEMENT_GLOBAL_CLK_H, DEV_ELEMENT_GLOBAL_CLK_V, property(0, 1));
        b.add_switch_property(DEV_ELEMENT_GLOBAL_CLK_V, DEV_ELEMENT_LAB_CLK, property(1, 2));
        b.add_switch_property(DEV_ELEMENT_GLOBAL_CLK_V, DEV_ELEMENT_LR_IO_CLK, property(2, 3));
        b.add_switch_property(DEV_ELEMENT_GLOBAL_CLK_V, DEV_ELEMENT_LR_IO_CLK_DRIVER, property(3, 4));
        b.add_switch_property(DEV_ELEMENT_LR_IO_CLK_DRIVER, DEV_ELEMENT_LR_IO_CLK, property(4, 5));
        // Node 0: 100 ps + its own 1 ns; nodes 1 and 2: 300 ps + the 2 ns average, equal rise, other fall.
        const unsigned h0 = gid(DEV_ELEMENT_GLOBAL_CLK_H, 0);
        b.add_gid_based_switch_property(gid(DEV_ELEMENT_CLK_BUFFER, 0), h0, DYGR_DELAY_ID_PAIR(0, 0), S0);
        b.add_gid_based_switch_property(gid(DEV_ELEMENT_CLK_BUFFER, 1), h0, DYGR_DELAY_ID_PAIR(2, 3), S0);
        b.add_gid_based_switch_property(gid(DEV_ELEMENT_CLK_BUFFER, 2), h0, DYGR_DELAY_ID_PAIR(2, 5), S0);
        b.set_data_loaded(true);
        // The paths are computed without the timing tables, so the lighter mode is enough.
        b.load_delay_query_data(false);
    }
};

TEST(DygrCachedPath, RangeAndPathsOfTheClockNetwork) {
    CLOCK_MODEL m;
    BODY& b = m.body();
    DYGR_DELAY min, max;
    // Each gid-based switch between the two types counts with the wire delay of its source added:
    // 1.1/1.1 ns from node 0, 2.3/2.4 ns from node 1 and 2.3/2.6 ns from node 2. The order goes by
    // rise, so node 2 does not replace node 1 although its fall is larger.
    b.get_range_for_gid_based_re_delay(DEV_ELEMENT_CLK_BUFFER, DEV_ELEMENT_GLOBAL_CLK_H, min, max);
    DYGR_DELAY expected_min = ps(0, 0), expected_max = ps(2, 3);
    expected_min += ns(1, 1);
    expected_max += ns(2, 2);
    EXPECT_DELAY(expected_min, min);
    EXPECT_DELAY(expected_max, max);  // of two equal rise delays the first stays

    DYGR_DELAY lab = expected_max;
    // The path starts from the maximum of the range, 2.3/2.4 ns, and adds each element average and
    // each switch once. That gives 3.5 ns rise and 4.1 ns fall.
    for (const DYGR_DELAY& d : {ns(0.1f, 0.2f), ns(0.3f, 0.4f), ps(0, 1), ns(0.5f, 0.6f), ps(1, 2)}) lab += d;
    EXPECT_DELAY(lab, m.fdi.get_cached_path_delay(static_cast<DYGR_FITTER_DELAY_INFO::PATH_DELAY_TYPE>(0)));
    DYGR_DELAY io = expected_max;
    // This path shares the start and the global clock part with the one above and ends in
    // LR_IO_CLK through a direct switch, for 3.8 ns rise and 4.4 ns fall.
    for (const DYGR_DELAY& d : {ns(0.1f, 0.2f), ns(0.3f, 0.4f), ps(0, 1), ns(0.7f, 0.8f), ps(2, 3)}) io += d;
    const auto type1 = static_cast<DYGR_FITTER_DELAY_INFO::PATH_DELAY_TYPE>(1);
    EXPECT_DELAY(io, m.fdi.get_cached_path_delay(type1));
    // With the IO clock driver the path holds one element and one switch more.
    m.element(DEV_ELEMENT_LR_IO_CLK_DRIVER, ns(0.9f, 1.0f));
    DYGR_DELAY driven = expected_max;
    for (const DYGR_DELAY& d : {ns(0.1f, 0.2f), ns(0.3f, 0.4f), ps(0, 1), ns(0.9f, 1.0f), ps(3, 4), ns(0.7f, 0.8f), ps(4, 5)})
        driven += d;
    EXPECT_DELAY(driven, m.fdi.get_cached_path_delay(type1));

    EXPECT_EQ("Unsupported path delay type",
              internal_error_of([&] { b.get_cached_path_delay(static_cast<DYGR_FITTER_DELAY_INFO::PATH_DELAY_TYPE>(16)); }));
    // Type 6 starts CLK_BUFFER -> GLOBAL_CLOCK, which is not gid-sampled.
    EXPECT_EQ("map_iter != m_elem_pair_switch_type_map.end() && (*map_iter).second == DYGR_SWITCH_SAMPLING_TYPE_GID",
              internal_error_of([&] { b.get_cached_path_delay(static_cast<DYGR_FITTER_DELAY_INFO::PATH_DELAY_TYPE>(6)); }));
    // Path type 1 worked a moment ago, so this error comes from the family alone.
    b.set_internal_family(static_cast<DEV_FAMILY_ENUM>(8));
    EXPECT_EQ("Unsupported architecture", internal_error_of([&] { b.get_cached_path_delay(type1); }));
    // The family is still the unsupported one, yet the error is the one about query data: that
    // check comes before the check of the architecture.
    b.free_delay_query_data();
    EXPECT_EQ("m_query_data_loaded", internal_error_of([&] { b.get_cached_path_delay(type1); }));
}

// The family traits through the die's device; the catalogue is a small
// fixture of three families.
TEST(DygrFamilyTraits, RiseFallAndOperatingConditions) {
    devtest::SCRATCH_DIR dir("dygr_traits");
    const auto fam = [](int f) { return static_cast<DEV_FAMILY_ENUM>(f); };
    std::string text;
    // The family names are taken from the debug strings of the enum values, so the catalogue text
    // and the values used below cannot drift apart. Family 1 has both traits, family 2 has
    // rise/fall support marked as hidden, and family 3 has neither.
    text += std::string("family ") + dstr_get_debug_string(fam(1)) +
            "\n\tTRAITS = HAS_RISEFALL_DELAY_SUPPORT\n\tTRAITS = HAS_TIMING_OPERATING_CONDITIONS\nend\n";
    text += std::string("family ") + dstr_get_debug_string(fam(2)) +
            "\n\tTRAITS = HAS_RISEFALL_DELAY_SUPPORT\n\tTRAITS = RISEFALL_SUPPORT_IS_HIDDEN\nend\n";
    text += std::string("family ") + dstr_get_debug_string(fam(3)) + "\n\tBAK_VERSION = 1\nend\n";
    ASSERT_TRUE(DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(
        FIO_PATH(devtest::put_file(dir.path(), "traits.part", text))));
    struct CASE {
        int family;
        bool risefall, operating_conditions;
    };
    // Family 2 carries the rise/fall trait but must answer false, because the hidden mark
    // overrides it.
    for (const CASE& c : {CASE{1, true, true}, CASE{2, false, false}, CASE{3, false, false}}) {
        SCOPED_TRACE(c.family);
        DEV_DEVICE_BODY* device_body = new DEV_DEVICE_BODY();
        DEV_BASIC_INFO_BODY* basic_body = new DEV_BASIC_INFO_BODY();
        basic_body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), DEV_DEVICE_GENERIC);
        basic_body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), fam(c.family));
        device_body->set_basic_info(new DEV_BASIC_INFO(basic_body));
        DYGR_DIE_INFO* die = new DYGR_DIE_INFO();
        device_body->set_die_info(die);
        DEV_DEVICE device(device_body);
        // The body finds its traits by going from the die to the device and on to the basic info.
        // Putting the die into the device gives only one direction; this call adds the way back.
        die->get_body()->set_device(&device);
        BODY body;
        body.set_transient_data_members(die);
        EXPECT_EQ(die, body.get_die_info());
        // The family was not set on the body in this test. It comes from the device behind the
        // die.
        EXPECT_EQ(fam(c.family), body.get_internal_family());
        EXPECT_EQ(c.risefall, body.has_risefall_support());
        EXPECT_EQ(c.operating_conditions, body.has_multiple_operating_conditions());
    }
    BODY no_die;
    EXPECT_EQ("m_die_info != 0", internal_error_of([&] { no_die.has_risefall_support(); }));
    // A die is present now, so the query passes the first check and stops at the basic info, which
    // cannot be reached without a device.
    DYGR_DIE_INFO orphan;  // a die without a device
    no_die.set_transient_data_members(&orphan);
    EXPECT_EQ("basic_info != 0", internal_error_of([&] { no_die.has_multiple_operating_conditions(); }));
}

}  // namespace
