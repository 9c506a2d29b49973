// The delay builder's connection lookup table: chains over the profile dies
// of every served base family, the cache road, dead nodes, the hop budget,
// the first fanin kept, the new construction's driver rule, and the
// structural tests (LAB-line usability, touching wires, the PRENSK LAB test).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dygr_builder_test_support.h"
#include "dygr_chain_die.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using dygrtest::CHAIN_DIE;
using BUILT = dygrtest::BUILT_DIE;
using dygrtest::PROFILE_DEVICE;
using dygrtest::error_of;
using dygrtest::family_options;
using dygrtest::read_file;

// SetUp and TearDown both clear every configuration setting, so a value set in one test can't leak
// into the next. The cache is switched off by default, which makes each builder compute its own
// lookup table; a test that wants the cache has to clear this setting first.
class DygrConnectionLookup : public ::testing::Test {
protected:
    void SetUp() override {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    }
    void TearDown() override { cfg_test_clear_all(); }
};

// The driver type of the non-redundant edge from one element to another (NONE without one).
int edge_driver(const PROFILE_DEVICE& d, unsigned from, unsigned to) {
    const DYGR_ROUTE_ELEMENT* re = d.die()->get_route_info()->get_route_element(from);
    const DYGR_ROUTE_TIMING_NODE* tn = d.die()->get_route_timing_info()->get_timing_node(from);
    const DYGR_ROUTE_TIMING_NODE* to_tn = d.die()->get_route_timing_info()->get_timing_node(to);
    // Stopping at the first purely redundant edge keeps the redundant ones out of the search. An
    // edge only carries a driver index on the load, so the driver type has to be read from the
    // target's timing node, not from the source's.
    for (int e = 0; e < re->get_first_purely_redundant_edge(); ++e)
        if (re->get_fanout_incl_purely_redundant_edges(e) == to) return to_tn->get_driver_type(tn->get_load_idriver(e));
    return 0;
}

// ---- profile dies ----------------------------------------------------------------

class DygrConnectionLookupProfile : public DygrConnectionLookup, public ::testing::WithParamInterface<int> {};

// Checks the whole table of each profile family against independent queries: the valid flag
// against has_complete_path, and each valid node against a path really built through it. The
// statistics file is then compared line by line with the builder's counters.
TEST_P(DygrConnectionLookupProfile, ValidNodesLieOnCompleteChainsAndTheStatisticsFileCountsTheDead) {
    const int base = GetParam();
    // PRENSK itself has no timing model: a device of GAVROLT stands for it.
    BUILT run(base == 56 ? 53 : base, dygr_profile_die(base, 8, 8), base == 56 ? 56 : 0);
    ASSERT_TRUE(run.builder);
    const BUILDER& b = *run.builder;
    const DYGR_ROUTE_INFO* route = run.device.die()->get_route_info();
    const auto& table = b.get_connection_lookup();
    // Rows of the table run parallel to get_element_info(), so the same row index gives the type,
    // its entries and, further down, its dead count.
    ASSERT_EQ(b.get_element_info().size(), table.size());
    int valid_wires = 0;
    for (std::size_t row = 0; row < table.size(); ++row) {
        const DEV_ELEMENT_ENUM type = b.get_element_info()[row].m_re_type;
        SCOPED_TRACE(dstr_get_debug_string(type));
        ASSERT_EQ(route->get_num_element(type), table[row].size());
        for (std::size_t k = 0; k < table[row].size(); ++k) {
            // Table columns are indices within one element type, while fanin, fanout and the path
            // functions work with global ids, hence the conversion.
            const unsigned gid = route->get_global_id(type, static_cast<unsigned>(k));
            const connection_lookup& c = table[row][k];
            EXPECT_EQ(c.valid, b.has_complete_path(gid)) << k;
            // An illegal id means that no neighbour was chosen on that side. Where there is one,
            // its own choice in the same direction must not lead back to this node, or a walk
            // along the table would bounce between the two.
            if (c.fanout != DEV_ILLEGAL_GLOBAL_ID) {
                EXPECT_NE(gid, b.get_connection_lookup_table_fanout(c.fanout));
                if (b.use_new_sampling_path_construction()) {
                    EXPECT_NE(DEV_ROUTING_SWITCH_LIM_SNEAK_RIGHT, edge_driver(run.device, gid, c.fanout));
                }
            }
            if (c.fanin != DEV_ILLEGAL_GLOBAL_ID) {
                EXPECT_NE(gid, b.get_connection_lookup_table_fanin(c.fanin));
            }
            // Entries that are not valid may still hold a fanin or a fanout, so the checks above
            // cover them too; only valid ones must yield a full path.
            if (!c.valid) continue;
            std::vector<unsigned> path;
            const int idx = b.construct_sampling_path(gid, path, true, true);
            // A negative index reports failure, and the vector may then be empty, so this has to
            // stop the test before path[idx] is read.
            ASSERT_GE(idx, 0);
            EXPECT_EQ(gid, path[idx]);
            EXPECT_TRUE(b.is_path_valid_for_delay_sampling(path)) << k;
            // Counting the valid H4 wires guards against a pass by default: with no valid entry at
            // all, the path checks above would never run.
            if (type == DEV_ELEMENT_H4) ++valid_wires;
        }
    }
    EXPECT_GT(valid_wires, 0) << "the profile die's wires are sampled";

    // One line per row: "<type> = <dead>/<nelem> (<percent>%)"; no dead nodes outside the elimination families.
    std::istringstream lines(read_file(b.get_file_prefix() + "_dead_node_stats.txt"));
    std::string line;
    for (std::size_t row = 0; row < table.size(); ++row) {
        ASSERT_TRUE(std::getline(lines, line));
        const BUILDER::ELEMENT_INFO& info = b.get_element_info()[row];
        const int dead = b.get_num_dead_nodes()[row];
        // Families that skip the elimination must report zero for every row; the others may report
        // any number, which the text comparison below then uses.
        if (!b.runs_dead_node_elimination()) {
            EXPECT_EQ(0, dead);
        }
        // The percentage is an integer division and rounds down: 3 dead of 8 gives 300 / 8 = 37,
        // written as "3/8 (37%)". It needs m_nelem to be above zero for every row.
        EXPECT_EQ(std::string(dstr_get_debug_string(info.m_re_type)) + " = " + std::to_string(dead) + "/" +
                      std::to_string(info.m_nelem) + " (" + std::to_string(dead * 100 / info.m_nelem) + "%)",
                  line);
    }
    // No further line may follow, so the file has exactly one line per table row.
    EXPECT_FALSE(std::getline(lines, line));
}

// The suffix makes the family visible in the test name, for example BaseFamily50.
INSTANTIATE_TEST_SUITE_P(Families, DygrConnectionLookupProfile, ::testing::ValuesIn(dygr_profile_families()),
                         [](const ::testing::TestParamInfo<int>& i) { return "BaseFamily" + std::to_string(i.param); });

// Builds twice on one device. The first run fills the cache, the second must load from it and
// still give the same table, statistics and dump.
TEST_F(DygrConnectionLookup, ACacheHitWritesTheSameStatisticsAndDumpWithoutBuildingAgain) {
    // Undoes the fixture's setting that disables the cache; without this the second build would
    // compute everything again.
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_dump_connection_lookup_table", "on");
    PROFILE_DEVICE device(family_options(50));
    ASSERT_TRUE(device.ready());
    const BUILDER::BUILDER_OPTIONS options;
    std::string stats, dump;
    // Held outside the inner scope as a copy, because the first builder and its body are gone by
    // the time the tables are compared.
    BUILDER::CONNECTION_LOOKUP_TABLE first;
    {
        auto body = device.new_body();
        BUILDER b(body.get(), &options);
        b.build();
        first = b.get_connection_lookup();
        stats = read_file(b.get_file_prefix() + "_dead_node_stats.txt");
        dump = read_file("fdi_connection_lookup_table.txt");
        // Both files are removed so that the later reads can only succeed on what the second
        // builder writes, not on leftovers of the first.
        std::remove((b.get_file_prefix() + "_dead_node_stats.txt").c_str());
        std::remove("fdi_connection_lookup_table.txt");
    }
    // Two empty strings would compare equal later on, so the first run's output is checked for
    // content here.
    ASSERT_FALSE(stats.empty());
    ASSERT_NE(std::string::npos, dump.find("\ninvalid paths\n"));
    auto body = device.new_body();
    BUILDER b(body.get(), &options);
    b.build();
    ASSERT_NE(nullptr, b.get_fdi_cache());
    // Shows that this was a real cache hit; the equal results below would also come out of a plain
    // rebuild.
    EXPECT_TRUE(b.get_fdi_cache()->is_data_loaded_from_pdb());
    EXPECT_EQ(stats, read_file(b.get_file_prefix() + "_dead_node_stats.txt"));
    EXPECT_EQ(dump, read_file("fdi_connection_lookup_table.txt"));
    const auto& again = b.get_connection_lookup();
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t row = 0; row < first.size(); ++row) {
        ASSERT_EQ(first[row].size(), again[row].size());
        for (std::size_t k = 0; k < first[row].size(); ++k) {
            EXPECT_EQ(first[row][k].fanin, again[row][k].fanin);
            EXPECT_EQ(first[row][k].fanout, again[row][k].fanout);
            EXPECT_EQ(first[row][k].valid, again[row][k].valid);
        }
    }
    // The cache frees its connectivity graph once the table is taken from it.
    EXPECT_TRUE(b.get_fdi_cache()->get_objects(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH).empty() ||
                b.get_fdi_cache()->get_objects(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH)[0] == nullptr);
}

// ---- dies of explicit tables ---------------------------------------------------------

TEST_F(DygrConnectionLookup, DeadNodesSinksSourcesAndTheDumpOfAnInvalidNode) {
    // add() returns an index into the explicit tables, not a global id; d.gid() translates it
    // before the builder is asked anything.
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), a = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2),
                   l = d.add(DEV_ELEMENT_LAB_LINE, 3, 2);
    const unsigned stub = d.add(DEV_ELEMENT_H4, 2, 3, 4, 2);     // fed, feeds nothing
    const unsigned alone = d.add(DEV_ELEMENT_H4, 2, 4, 4, 2);    // neither fed nor feeding
    const unsigned unfed = d.add(DEV_ELEMENT_LAB_LINE, 5, 5);    // a sink nothing reaches
    const unsigned lone_src = d.add(DEV_ELEMENT_LE_BUFFER, 5, 5);  // a source nothing feeds
    d.edge(s, a);
    d.edge(a, l);
    d.edge(s, stub);
    // Gives l a second fanin and makes lone_src a source with a fanout, so that only its missing
    // fanin is under test.
    d.edge(lone_src, l);
    BUILT run(6, d.t);
    ASSERT_TRUE(run.builder);
    const BUILDER& b = *run.builder;
    const auto valid = [&](unsigned i) { return b.is_element_valid_for_sampling(d.gid(i)); };
    EXPECT_TRUE(valid(s));
    EXPECT_TRUE(valid(a));
    EXPECT_TRUE(valid(l)) << "a sink without fanout is no dead node";
    EXPECT_TRUE(valid(lone_src)) << "a source without fanin is no dead node";
    EXPECT_FALSE(valid(stub));
    EXPECT_FALSE(valid(alone));
    EXPECT_FALSE(valid(unfed));
    // Maps a type to its row in the counters. Among the H4 wires stub counts once, for its missing
    // fanout, and alone twice, for both sides: 1 + 2 = 3. The counter can therefore exceed the
    // number of distinct dead wires.
    const auto dead = [&](DEV_ELEMENT_ENUM t) { return b.get_num_dead_nodes()[b.get_dev_elem_to_elem_idx_map()[t]]; };
    // The unfed, unconnected wire is counted by both phases.
    EXPECT_EQ(3, dead(DEV_ELEMENT_H4));
    EXPECT_EQ(1, dead(DEV_ELEMENT_LAB_LINE));
    EXPECT_EQ(0, dead(DEV_ELEMENT_LE_BUFFER));
    // The source feeds both a and stub, but only a leads on to a sink, so a is the one recorded.
    EXPECT_EQ(d.gid(a), b.get_connection_lookup_table_fanout(d.gid(s)));
    EXPECT_EQ(d.gid(s), b.get_connection_lookup_table_fanin(d.gid(a)));

    b.dump_connection_lookup_table("dump.txt");
    const std::string text = read_file("dump.txt");
    const std::string name = run.device.die()->get_route_info()->get_body()->get_string_representation(d.gid(alone));
    const std::string repr = name + "(" + std::to_string(d.gid(alone)) + ")";
    // A node with no neighbour on either side is still dumped, with "illegal" in both places.
    EXPECT_NE(std::string::npos, text.find("illegal -> " + repr + " -> illegal\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\ninvalid paths\n" ));
    // In the invalid section the walk for this node holds only the node itself, and nothing
    // follows the arrow.
    EXPECT_NE(std::string::npos, text.find(repr + " : " + repr + " -> \n")) << text;
}

TEST_F(DygrConnectionLookup, EchoFanoutsAreNoLiveFanouts) {
    // A family that checks back edges: elsewhere the pair would be an internal error.
    CHAIN_DIE d(50);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), a = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2),
                   q = d.add(DEV_ELEMENT_IQTXRX, 2, 2), other = d.add(DEV_ELEMENT_H4, 3, 3, 4, 2);
    d.edge(s, a);
    d.edge(a, q);
    // This back edge closes a loop of two nodes: a's only fanout q leads straight back to a.
    d.edge(q, a);
    BUILT run(50, d.t);
    ASSERT_TRUE(run.builder);
    EXPECT_TRUE(run.builder->is_echo_fanout(d.gid(a), d.gid(q)));
    EXPECT_FALSE(run.builder->is_echo_fanout(d.gid(other), d.gid(q)));
    // The query depends on the order of its arguments: a and q drive each other, yet only q as a
    // fanout of a counts as an echo.
    EXPECT_FALSE(run.builder->is_echo_fanout(d.gid(q), d.gid(a)));
}

// A chain LE_BUFFER -> n H4 wires -> LAB_LINE: the walks allow 49 hop
// increments, a path holds at most 50 gids.
struct HOP_CASE {
    // A path holds the wires plus the source and the LAB line: 47 wires give 49 gids, 48 give the
    // full 50, and 49 would need 51 and so fail.
    int wires;
    bool complete;
    int path_size;  // 0: beyond the budget
};

class DygrConnectionLookupHops : public DygrConnectionLookup, public ::testing::WithParamInterface<HOP_CASE> {};

TEST_P(DygrConnectionLookupHops, ChainsWithinTheHopBudget) {
    const HOP_CASE& c = GetParam();
    CHAIN_DIE d(6);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2);
    unsigned prev = s, first = 0;
    for (int i = 0; i < c.wires; ++i) {
        // The wires share type, position, length and direction; the last argument i is what tells
        // them apart.
        const unsigned w = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2, i);
        if (i == 0) first = w;
        d.edge(prev, w);
        prev = w;
    }
    d.edge(prev, d.add(DEV_ELEMENT_LAB_LINE, 3, 2));
    BUILT run(6, d.t);
    ASSERT_TRUE(run.builder);
    // Seen from the first wire, the source is one hop back and the LAB line c.wires hops ahead.
    // With 48 wires that is 1 + 48 = 49 and just fits; with 49 wires it is 50 and the chain counts
    // as incomplete.
    EXPECT_EQ(c.complete, run.builder->has_complete_path(d.gid(first)));
    EXPECT_EQ(c.complete, run.builder->is_element_valid_for_sampling(d.gid(first)));
    std::vector<unsigned> path;
    const int idx = run.builder->construct_sampling_path(d.gid(first), path, true, true);
    EXPECT_EQ(static_cast<std::size_t>(c.path_size), path.size());
    // On success the source is at index 0 and the first wire at 1. On failure the index is -1 and
    // the path is left empty.
    EXPECT_EQ(c.path_size ? 1 : -1, idx);
    if (c.path_size) {
        EXPECT_EQ(d.gid(s), path.front());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DygrConnectionLookupHops,
                         ::testing::Values(HOP_CASE{47, true, 49}, HOP_CASE{48, true, 50}, HOP_CASE{49, false, 0}),
                         [](const ::testing::TestParamInfo<HOP_CASE>& i) {
                             return "Wires" + std::to_string(i.param.wires);
                         });

// Fanin and fanout are chosen separately, so the table need not be symmetric: l keeps s1 as its
// fanin, while s2 still names l as its fanout.
TEST_F(DygrConnectionLookup, TheFirstFaninStaysWhenTheScoresAreEqual) {
    CHAIN_DIE d(6);
    const unsigned s1 = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2, 0, 0, 0), s2 = d.add(DEV_ELEMENT_LE_BUFFER, 5, 5, 0, 0, 1),
                   l = d.add(DEV_ELEMENT_LAB_LINE, 3, 2);
    d.edge(s1, l);
    d.edge(s2, l);
    BUILT run(6, d.t);
    ASSERT_TRUE(run.builder);
    EXPECT_EQ(d.gid(s1), run.builder->get_connection_lookup_table_fanin(d.gid(l)));
    EXPECT_EQ(d.gid(l), run.builder->get_connection_lookup_table_fanout(d.gid(s2)));
}

TEST_F(DygrConnectionLookup, NewConstructionSkipsLimSneakRightAndKeepsAFanoutOnceSet) {
    CHAIN_DIE d(50);
    // The source drives the wire through LIM_SNEAK_RIGHT and the LAB line directly.
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2);
    const unsigned a = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2, 0, {DEV_ROUTING_SWITCH_LIM_SNEAK_RIGHT});
    const unsigned l = d.add(DEV_ELEMENT_LAB_LINE, 2, 2), l2 = d.add(DEV_ELEMENT_LAB_LINE, 3, 2, 0, 0, 1);
    // This edge is added before the one to l, so a plain first-come choice would pick a; the
    // driver type is what rules it out.
    d.edge(s, a);
    d.edge(s, l);
    d.edge(a, l2);
    BUILT run(50, d.t);
    ASSERT_TRUE(run.builder);
    const BUILDER& b = *run.builder;
    // The driver rule belongs to the new construction, so the expectations below only mean
    // something when this family uses it.
    ASSERT_TRUE(b.use_new_sampling_path_construction());
    EXPECT_NE(d.gid(s), b.get_connection_lookup_table_fanin(d.gid(a)));
    EXPECT_EQ(d.gid(l), b.get_connection_lookup_table_fanout(d.gid(s)));
    EXPECT_EQ(d.gid(l), b.choose_sampling_fanout(d.gid(s)));
}

// ---- structural tests ----------------------------------------------------------------

TEST_F(DygrConnectionLookup, LabLinesAreUsableWhereTheirBlockInterfaceConnectsThem) {
    CHAIN_DIE d(15);
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2);
    const unsigned at_lab = d.add(DEV_ELEMENT_LAB_LINE, 2, 2, 0, 0, 0);
    const unsigned at_io = d.add(DEV_ELEMENT_LAB_LINE, 0, 0, 0, 0, 0);
    const unsigned beyond = d.add(DEV_ELEMENT_LAB_LINE, 3, 2, 0, 0, 40);
    const unsigned local = d.add(DEV_ELEMENT_LOCAL, 2, 2, 0, 0, 0);
    // All three lines get a fanin from s, so the two that end up invalid can't have failed for
    // want of a driver.
    d.edge(s, at_lab);
    d.edge(s, at_io);
    d.edge(s, beyond);
    BUILT run(15, d.t);
    ASSERT_TRUE(run.builder);
    const BUILDER& b = *run.builder;
    ASSERT_TRUE(b.needs_lab_line_check());
    EXPECT_NE(0, b.is_usable_lab_line(d.gid(at_lab)));
    // The LOCAL element has no edges at all and is still usable: this test looks at the block
    // interface, not at the routing graph.
    EXPECT_NE(0, b.is_usable_lab_line(d.gid(local)));
    EXPECT_EQ(0, b.is_usable_lab_line(d.gid(at_io)));
    EXPECT_EQ(0, b.is_usable_lab_line(d.gid(beyond)));
    EXPECT_TRUE(b.is_element_valid_for_sampling(d.gid(at_lab)));
    EXPECT_FALSE(b.is_element_valid_for_sampling(d.gid(at_io)));
    EXPECT_FALSE(b.is_element_valid_for_sampling(d.gid(beyond)));
    // Of the three fanouts only at_lab is usable, which leaves it as the source's single
    // candidate.
    EXPECT_EQ(d.gid(at_lab), b.get_connection_lookup_table_fanout(d.gid(s)));
    // Calling this with another type breaks its precondition and raises an error whose text is the
    // failed condition, so callers must check the type first.
    EXPECT_EQ("re_type == DEV_ELEMENT_LAB_LINE || re_type == DEV_ELEMENT_LOCAL",
              error_of([&] { b.is_usable_lab_line(d.gid(s)); }));
}

TEST_F(DygrConnectionLookup, BlockPortsOfPortType2AreLeimDrivenTypes) {
    CHAIN_DIE d(6);
    // The LAB's first implementation gets an input port of port type 2 on LOCAL and one on a type without elements.
    d.t.block_types[0].impls[0].ports.push_back({0, 2, DEV_ELEMENT_LOCAL});
    d.t.block_types[0].impls[0].ports.push_back({0, 2, DEV_ELEMENT_H24});
    // The middle number is the port type. This entry differs from the LOCAL one in having type 1,
    // which must keep LAB_LINE out of the set.
    d.t.block_types[0].impls[0].ports.push_back({0, 1, DEV_ELEMENT_LAB_LINE});
    const unsigned s = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), local = d.add(DEV_ELEMENT_LOCAL, 2, 2);
    const unsigned leim = d.add(DEV_ELEMENT_LEIM, 2, 2), line = d.add(DEV_ELEMENT_LAB_LINE, 2, 2);
    d.edge(s, local);
    d.edge(leim, line);  // the graph itself has no LEIM -> LOCAL edge
    // The builder reads the block tables while it is being built, so the extra ports must be in
    // d.t before this point.
    BUILT run(6, d.t);
    ASSERT_TRUE(run.builder);
    const BUILDER& b = *run.builder;
    EXPECT_TRUE(b.get_leim_driven_port_re().test(DEV_ELEMENT_LOCAL));
    EXPECT_FALSE(b.get_leim_driven_port_re().test(DEV_ELEMENT_H24)) << "no elements";
    EXPECT_FALSE(b.get_leim_driven_port_re().test(DEV_ELEMENT_LAB_LINE)) << "port type 1";
    // The matrix bit can only come from the port, since the one LEIM edge in the graph goes to a
    // LAB line.
    EXPECT_TRUE(b.get_chip_conn_matrix()[DEV_ELEMENT_LEIM].test(DEV_ELEMENT_LOCAL));
}

// One pair of elements: the source's position is fixed by the test, and the fields prefixed to_
// place the target relative to it.
struct CONNECTION_CASE {
    const char* name;
    int family;
    DEV_ELEMENT_ENUM from_type, to_type;
    int to_x, to_y, to_direction;
    bool valid;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CONNECTION_CASE; failures then show the case name instead of raw bytes.
void PrintTo(const CONNECTION_CASE& c, std::ostream* os) { *os << c.name; }

class DygrValidConnection : public DygrConnectionLookup, public ::testing::WithParamInterface<CONNECTION_CASE> {};

TEST_P(DygrValidConnection, WirePairsMustTouchAndPrenskLabLinesNeedALab) {
    const CONNECTION_CASE& c = GetParam();
    // For family 53 the die is built from the tables of base 56 and that base is passed on, the
    // same pairing the profile test uses.
    CHAIN_DIE d(c.family == 53 ? 56 : c.family);
    const int base = c.family == 53 ? 56 : 0;
    // From: a wire of length 4 at (1, 1) pointing right (or up).
    const bool vertical = c.from_type != DEV_ELEMENT_H24;
    const unsigned from = d.add(c.from_type, 1, 1, 4, vertical ? 3 : 2);
    const unsigned to = d.add(c.to_type, c.to_x, c.to_y, c.to_type == DEV_ELEMENT_LAB_LINE ? 0 : 4, c.to_direction);
    BUILT run(c.family, d.t, base);
    ASSERT_TRUE(run.builder);
    EXPECT_EQ(c.valid, run.builder->is_valid_connection(d.gid(from), d.gid(to)));
}

// The source wire starts at 1 with length 4 and so reaches 5: a target in the same direction at 5
// touches it, one at 6 does not. H24ApartOtherDirection also starts at 6 but is valid, as wires of
// different directions need not touch. The last case shows that family 53 accepts a LAB line at
// (0, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, DygrValidConnection,
    ::testing::Values(CONNECTION_CASE{"H24Touching", 6, DEV_ELEMENT_H24, DEV_ELEMENT_H24, 5, 1, 2, true},
                      CONNECTION_CASE{"H24OneApart", 6, DEV_ELEMENT_H24, DEV_ELEMENT_H24, 6, 1, 2, false},
                      CONNECTION_CASE{"H24ApartOtherDirection", 6, DEV_ELEMENT_H24, DEV_ELEMENT_H24, 6, 1, 1, true},
                      CONNECTION_CASE{"V4Overlapping", 6, DEV_ELEMENT_V4, DEV_ELEMENT_V16, 1, 3, 3, true},
                      CONNECTION_CASE{"V4OneApart", 6, DEV_ELEMENT_V4, DEV_ELEMENT_V16, 1, 6, 3, false},
                      CONNECTION_CASE{"GavroltLabLineAtAnIo", 53, DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE, 0, 0, 0,
                                      true}),
    [](const ::testing::TestParamInfo<CONNECTION_CASE>& i) { return std::string(i.param.name); });

}  // namespace
