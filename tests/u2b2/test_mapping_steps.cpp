// The mapping run's steps: the atom-to-cluster store, the carry-chain and
// location steps with the placement-element choice and the RPI bits, the
// timing-analysis interface and the port-map coverage check.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "blockgraphs.h"
#include "dbcm_instance.h"
#include "dbcm_rpi.h"
#include "diagpost.h"
#include "startupopts.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_config_creator_module.h"
#include "u2b2_logical_port.h"
#include "u2b2_mapping_test_support.h"
#include "u2b2_port_mapping_coverage_check_op.h"
#include "u2b2_sta_interface.h"
#include "vx_test_support.h"

namespace {

using devtest::internal_error_of;
using u2test::MAP_DEVICE_OPTIONS;
using u2test::MAP_ENV;

// The numbers must be the ones the netlist knows by these names: the tests build terms from the
// numeric types, then look them up through ITERM_SYMBOL("DATAB") or expect "SHIFT_OUT" in the
// report text.
const DB_INPUT_PORT_TYPE DATAB = static_cast<DB_INPUT_PORT_TYPE>(13);
const DB_INPUT_PORT_TYPE DATAC = static_cast<DB_INPUT_PORT_TYPE>(14);
const DB_OUTPUT_PORT_TYPE SHIFT_OUT = static_cast<DB_OUTPUT_PORT_TYPE>(3);

// ---- atom-to-cluster store --------------------------------------------------

TEST(AtomToClusterStore, SingletonRules) {
    // Asking for the instance makes it on the first call and returns the same object afterwards.
    A2C_INTERFACE* a = A2C_INTERFACE::get_or_create_instance();
    EXPECT_EQ(a, A2C_INTERFACE::get_or_create_instance());
    EXPECT_EQ(a, A2C_INTERFACE::get_instance());
    // Creating over a live store and destroying an absent one are both internal errors. Each test
    // that creates the store must therefore destroy it before it ends, or the next
    // create_instance() fails.
    EXPECT_EQ(internal_error_of([] { A2C_INTERFACE::create_instance(); }), "s_instance == NULL");
    A2C_INTERFACE::destroy_instance();
    EXPECT_EQ(nullptr, A2C_INTERFACE::get_instance());
    EXPECT_EQ(internal_error_of([] { A2C_INTERFACE::destroy_instance(); }), "s_instance != NULL");
}

// A second write under the same key is ignored without an error, so "a" survives the later "b".
// Atom 6 still takes "b", because values are kept per atom and key.
TEST(AtomToClusterStore, MetadataKeepsTheFirstValue) {
    A2C_INTERFACE* a2c = A2C_INTERFACE::create_instance();
    const VSYM k("k"), other("other"), a("a"), b("b"), block("LAB_X1_Y0");
    EXPECT_EQ(VSYM::NULL_VALUE, a2c->get_atom_metadata(5, k));
    a2c->set_atom_metadata(5, k, a);
    a2c->set_atom_metadata(5, k, b);
    a2c->set_atom_metadata(6, k, b);
    EXPECT_EQ(a, a2c->get_atom_metadata(5, k));
    EXPECT_EQ(b, a2c->get_atom_metadata(6, k));
    EXPECT_EQ(VSYM::NULL_VALUE, a2c->get_atom_metadata(5, other));
    a2c->set_block_metadata(block, k, a);
    a2c->set_block_metadata(block, k, b);
    EXPECT_EQ(a, a2c->get_block_metadata(block, k));
    // Block and key are not interchangeable: with the two symbols swapped the lookup finds nothing
    // and gives the null symbol.
    EXPECT_EQ(VSYM::NULL_VALUE, a2c->get_block_metadata(k, block));
    A2C_INTERFACE::destroy_instance();
}

// Unlike the metadata, mappings accumulate: each call appends to the port's list, and repeats are
// kept in order.
TEST(AtomToClusterStore, MappingsPerLogicalPort) {
    A2C_INTERFACE* a2c = A2C_INTERFACE::create_instance();
    CDB_ATOM_NODE node(CDB_ATOM_CALDRIX_LCELL_COMB);
    node.set_id(9);
    CDB_ATOM_ITERM* in = node.make_input_term(DATAB);
    node.set_input_term_by_type(in, DATAB, 0);
    CDB_ATOM_OTERM* out = node.make_output_term(static_cast<DB_OUTPUT_PORT_TYPE>(3));
    node.set_output_term_by_type(out, static_cast<DB_OUTPUT_PORT_TYPE>(3), 0);
    // Held by reference on purpose, because the next check compares addresses and not contents. It
    // is read before the first mapping is set for this port.
    const std::vector<VSYM>& empty = a2c->get_atom_mapping(in);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(&empty, &a2c->get_atom_mapping(U2B2_LOGICAL_PORT(77, ITERM_SYMBOL("DATAA"), 0)))
        << "every unmapped port shares one empty list";
    a2c->set_atom_mapping(in, VSYM("s"));
    a2c->set_atom_mapping(in, VSYM("s"));
    a2c->set_atom_mapping(out, VSYM("t"));
    EXPECT_EQ((std::vector<VSYM>{VSYM("s"), VSYM("s")}), a2c->get_atom_mapping(in));
    EXPECT_EQ((std::vector<VSYM>{VSYM("t")}), a2c->get_atom_mapping(out));
    // A logical port built from the term reaches the same list as the term itself, so callers may
    // use either form.
    EXPECT_EQ((std::vector<VSYM>{VSYM("s"), VSYM("s")}), a2c->get_atom_mapping(U2B2_LOGICAL_PORT(in)));
    A2C_INTERFACE::destroy_instance();
}

// Clusters keep their insertion order and are read by index, valid from 0 to get_num_clusters() -
// 1. The store accepts n2 in two clusters; it is set_atom_locations that rejects an atom met
// twice.
TEST(AtomToClusterStore, ClustersInOrderAndCleared) {
    A2C_INTERFACE* a2c = A2C_INTERFACE::create_instance();
    CDB_ATOM_NODE n1(CDB_ATOM_CALDRIX_LCELL_COMB), n2(CDB_ATOM_CALDRIX_LCELL_COMB);
    a2c->add_cluster_of_atoms({{&n1, 0}, {&n2, 2}});
    a2c->add_cluster_of_atoms({{&n2, 0}});
    ASSERT_EQ(2u, a2c->get_num_clusters());
    EXPECT_EQ((A2C_INTERFACE::CLUSTER{{&n1, 0}, {&n2, 2}}), a2c->get_cluster_of_atoms(0));
    EXPECT_EQ(internal_error_of([&] { a2c->get_cluster_of_atoms(2); }),
              "cluster < m_atom_z_location_clusters.size()");
    a2c->clear_atom_clusters();
    EXPECT_EQ(0u, a2c->get_num_clusters());
    A2C_INTERFACE::destroy_instance();
}

// ---- carry chains and atom locations ----------------------------------------

// The location the manager recorded for an atom.
GEN_COORD located(unsigned id) { return U2B2_CFG_DB_MANAGER::get_instance()->get_location(id, false); }

// The clusters of the store as (atom id, z offset) lists.
std::vector<std::vector<std::pair<unsigned, unsigned>>> clusters() {
    std::vector<std::vector<std::pair<unsigned, unsigned>>> out;
    const A2C_INTERFACE* a2c = A2C_INTERFACE::get_instance();
    for (unsigned c = 0; c < a2c->get_num_clusters(); ++c) {
        out.emplace_back();
        for (const auto& m : a2c->get_cluster_of_atoms(c)) out.back().emplace_back(m.first->get_id(), m.second);
    }
    return out;
}

// The order matters: process_carry_chains writes the clusters into the atom-to-cluster store, and
// set_atom_locations then gives each cluster a layer. Run the other way round, chained atoms would
// be located before their clusters exist.
void run_steps(MAP_ENV& env) {
    U2B2_CONFIG_CREATOR_MODULE::process_carry_chains(env.entry.get());
    U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(env.entry.get());
}

// Coordinates read x, y, z, layer. A placed atom keeps its own x, y and z and goes on layer 0, so
// atom 4, placed at 1, 0, 1, is located at (1, 0, 1, 0).
TEST(MappingSteps, AllPlacedAtomsLiveOnLayerZeroAndHigherRoutingBlocksGo) {
    MAP_ENV env;
    ASSERT_TRUE(env.tables_loaded);
    CDB_ATOM_NODE* a = env.lcell(4, true, 1, 0, 1);
    CDB_ATOM_NODE* b = env.lcell(8, true, 2, 0, 2);
    MAP_ENV::carry(a, b);  // placed links form no chain
    auto* ibr = new CDB_IBR_MANAGER(env.bcm_device.get());
    env.entry->set_ibr_manager(ibr);
    // Three routing blocks on layers 0, 1 and 3. Only layer 0 is in use after the run, so the
    // other two must be removed while the entry keeps the same manager object.
    ibr->get_block_at(GEN_COORD(1, 0, 0, 0), CDB_IBR_SYMBOL("la_lab"), static_cast<DEV_FAMILY_ENUM>(41));
    ibr->get_block_at(GEN_COORD(1, 0, 0, 1), CDB_IBR_SYMBOL("la_lab"), static_cast<DEV_FAMILY_ENUM>(41));
    ibr->get_block_at(GEN_COORD(2, 0, 0, 3), CDB_IBR_SYMBOL("la_lab"), static_cast<DEV_FAMILY_ENUM>(41));
    run_steps(env);
    EXPECT_TRUE(clusters().empty());
    EXPECT_EQ(GEN_COORD(1, 0, 1, 0), located(4));
    EXPECT_EQ(GEN_COORD(2, 0, 2, 0), located(8));
    EXPECT_EQ(1u, U2B2_CFG_DB_MANAGER::get_instance()->get_num_layers());
    EXPECT_EQ(ibr, env.entry->get_ibr_manager());
    EXPECT_EQ(1u, ibr->get_num_blocks());
    EXPECT_NE(nullptr, ibr->find_block_at(GEN_COORD(1, 0, 0, 0), CDB_IBR_SYMBOL("la_lab")));
}

// Each top-level block counts its own layers from 1. Atoms 1 and 2 share the block at (1, 0) and
// get layers 1 and 2, while atom 3 goes to the IO block at (0, 0) and starts again at 1.
TEST(MappingSteps, UnplacedAtomsGetLayersCountedPerTopLevelBlock) {
    MAP_ENV env;
    env.lcell(1);
    env.lcell(2);
    env.atom(3, CDB_ATOM_CALDRIX_IO_IBUF, DEV_ELEMENT_IO, false);
    env.lcell(4, true, 2, 0, 1);
    run_steps(env);
    // The LE_COMB atoms' default block is the first LAB (a multi-purpose host).
    EXPECT_EQ(GEN_COORD(1, 0, 0, 1), located(1));
    EXPECT_EQ(GEN_COORD(1, 0, 0, 2), located(2));
    EXPECT_EQ(GEN_COORD(0, 0, 0, 1), located(3));
    EXPECT_EQ(GEN_COORD(2, 0, 1, 0), located(4));
    // The highest layer used is 2, and layer 0 counts as well, which makes three.
    EXPECT_EQ(3u, U2B2_CFG_DB_MANAGER::get_instance()->get_num_layers());
    ASSERT_NE(nullptr, env.entry->get_ibr_manager()) << "a manager is made for the entry";
    // Repeatable: the locations are forgotten first.
    U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(env.entry.get());
    // Had the first run's locations been kept, atom 2 would now meet an earlier assignment or be
    // pushed to a higher layer; it gets layer 2 again.
    EXPECT_EQ(GEN_COORD(1, 0, 0, 2), located(2));
}

// One chain and the clusters it must be cut into. Each pair in expected is an atom id and its z
// offset within the cluster.
struct CHAIN_CASE {
    const char* name;
    MAP_DEVICE_OPTIONS options;
    std::vector<unsigned> ids;  // the chain, unplaced, in carry order
    std::vector<std::vector<std::pair<unsigned, unsigned>>> expected;
};

class CarryChains : public testing::TestWithParam<CHAIN_CASE> {};

// Builds the chain, runs both steps, then checks the clusters and the location that follows from
// each. With nine atoms, atom 6 is second in the second cluster, so its offset is 2 and its
// location (1, 0, 2, 2).
TEST_P(CarryChains, AreCutIntoClustersEachOnItsOwnLayer) {
    MAP_ENV env(GetParam().options);
    std::vector<CDB_ATOM_NODE*> nodes;
    // Listed from the middle, so the walk goes both ways.
    for (unsigned id : GetParam().ids) nodes.push_back(env.lcell(id));
    std::rotate(nodes.begin(), nodes.begin() + nodes.size() / 2, nodes.end());
    std::vector<CDB_ATOM_NODE*> in_order;
    for (unsigned id : GetParam().ids)
        for (CDB_ATOM_NODE* n : nodes)
            if (n->get_id() == id) in_order.push_back(n);
    // Links each atom to its successor. Writing the bound as i + 1 < size keeps it correct for a
    // chain of one or none, where size - 1 could wrap round.
    for (std::size_t i = 0; i + 1 < in_order.size(); ++i) MAP_ENV::carry(in_order[i], in_order[i + 1]);
    run_steps(env);
    ASSERT_EQ(GetParam().expected, clusters());
    // Layer 0 belongs to placed atoms, so the first cluster sits on layer 1 and every further
    // cluster one layer higher. All of them share the default block at (1, 0), and the z offset
    // becomes the z coordinate.
    int layer = 0;
    for (const auto& cluster : GetParam().expected) {
        ++layer;
        for (const auto& m : cluster) EXPECT_EQ(GEN_COORD(1, 0, static_cast<int>(m.second), layer), located(m.first));
    }
}

// Sets the three basic-data items that the cluster size and z step depend on. Changing only the
// last from 2 to 8 takes the step from 2 to 0 in the cases below; a last value of 0 is refused by
// process_carry_chains.
MAP_DEVICE_OPTIONS items(int a, int b, int c) {
    MAP_DEVICE_OPTIONS o;
    o.item_31 = a;
    o.item_23 = b;
    o.item_32 = c;
    return o;
}

// In the first case the ninth atom is left over and forms a cluster of its own, starting again at
// offset 0. The id 3000000000 does not fit a signed 32-bit integer, so ids must stay unsigned
// throughout. The case name becomes the test name's suffix, so it must be unique and made of
// characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarryChains,
    testing::Values(
        // L = 7, S = 2: floor(7 / 2) + 1 = 4 atoms a cluster, z 0, 2, 4, 6.
        CHAIN_CASE{"NineAtomsInClustersOfFour", items(4, 2, 2), {1, 2, 3, 4, 5, 6, 7, 8, 9},
                   {{{1, 0}, {2, 2}, {3, 4}, {4, 6}}, {{5, 0}, {6, 2}, {7, 4}, {8, 6}}, {{9, 0}}}},
        // S = 0: one cluster, every offset 0.
        CHAIN_CASE{"ZeroStepIsOneCluster", items(4, 2, 8), {1, 2, 3}, {{{1, 0}, {2, 0}, {3, 0}}}},
        // Ids far above the netlist's size.
        CHAIN_CASE{"SparseIds", items(4, 2, 2), {7, 100000, 3000000000u}, {{{7, 0}, {100000, 2}, {3000000000u, 4}}}}),
    [](const testing::TestParamInfo<CHAIN_CASE>& info) { return std::string(info.param.name); });

// The head of the chain has a carry input that exists but is tied to a constant, so there is no
// driving atom behind it. The walk back must stop there and still treat atom 1 as the start.
TEST(MappingSteps, TiedCarryInputEndsTheChainAndIsolatedAtomsStandAlone) {
    MAP_ENV env;
    CDB_ATOM_NODE* a = env.lcell(1);
    CDB_ATOM_NODE* b = env.lcell(2);
    env.lcell(3);  // no carry terms
    MAP_ENV::carry(a, b);
    CDB_ATOM_ITERM* tied = a->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(2), 0);
    // carry(a, b) gives only b a carry input, so the term on a has to be made by hand before it
    // can be tied.
    ASSERT_EQ(nullptr, tied);
    tied = a->make_input_term(static_cast<DB_INPUT_PORT_TYPE>(2));
    a->set_input_term_by_type(tied, static_cast<DB_INPUT_PORT_TYPE>(2), 0);
    tied->set_tie(CDB_NET_ITERM::TIE_VCC);
    run_steps(env);
    // Atom 3 appears in no cluster: an atom without carry links is left to set_atom_locations,
    // which places it after the clusters. The chain takes layer 1, so atom 3 gets layer 2.
    EXPECT_EQ((std::vector<std::vector<std::pair<unsigned, unsigned>>>{{{1, 0}, {2, 2}}}), clusters());
    EXPECT_EQ(GEN_COORD(1, 0, 0, 1), located(1));
    EXPECT_EQ(GEN_COORD(1, 0, 0, 2), located(3)) << "the isolated atom takes the next layer alone";
}

// Every block builds its own environment, so the state broken in one case does not reach the next.
TEST(MappingSteps, CarryLoopAndBadInputsAreInternalErrors) {
    {
        MAP_ENV env;
        CDB_ATOM_NODE* a = env.lcell(1);
        CDB_ATOM_NODE* b = env.lcell(2);
        MAP_ENV::carry(a, b);
        // Atom 2 now feeds atom 1, so the chain has no head. The walk towards the start returns to
        // an atom it has already visited, and the visited check turns an endless loop into an
        // error.
        MAP_ENV::carry(b, a);
        EXPECT_EQ(internal_error_of([&] { U2B2_CONFIG_CREATOR_MODULE::process_carry_chains(env.entry.get()); }),
                  "!visited_atoms.test( prev_id )");
    }
    {
        MAP_ENV env(items(4, 2, 0));
        env.lcell(1);
        EXPECT_EQ(internal_error_of([&] { U2B2_CONFIG_CREATOR_MODULE::process_carry_chains(env.entry.get()); }),
                  "Basic-data item 32 of the current device is 0: the carry z step cannot be formed");
    }
    {
        MAP_ENV env;
        // The environment has already made the store, so it can be taken away here. Both steps
        // need it and must report its absence.
        A2C_INTERFACE::destroy_instance();
        EXPECT_EQ(internal_error_of([&] { U2B2_CONFIG_CREATOR_MODULE::process_carry_chains(env.entry.get()); }),
                  "a2c != NULL");
        EXPECT_EQ(internal_error_of([&] { U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(env.entry.get()); }),
                  "a2c != NULL");
    }
    {
        MAP_ENV env;
        CDB_ATOM_NODE* placed = env.lcell(1, true);
        // Clusters are for unplaced atoms only: they are given a layer above 0, which would
        // contradict a placed atom's own position.
        A2C_INTERFACE::get_instance()->add_cluster_of_atoms({{placed, 0}});
        EXPECT_EQ(internal_error_of([&] { U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(env.entry.get()); }),
                  "A2C cluster contains a placed block");
    }
    {
        MAP_ENV env;
        CDB_ATOM_NODE* a = env.lcell(1);
        A2C_INTERFACE::get_instance()->add_cluster_of_atoms({{a, 0}});
        // The store takes the duplicate without complaint. The first cluster locates the atom, and
        // the second finds it already located.
        A2C_INTERFACE::get_instance()->add_cluster_of_atoms({{a, 0}});
        EXPECT_EQ(internal_error_of([&] { U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(env.entry.get()); }),
                  "Atom in A2C cluster already assigned location");
    }
    {
        MAP_ENV env;
        // An unplaced atom needs a default block whose type can host its element. No block type
        // here hosts an IO pad, so the step fails and does not invent a location.
        env.atom(1, CDB_ATOM_CALDRIX_IO_PAD, DEV_ELEMENT_IO_PAD, false);
        EXPECT_EQ(internal_error_of([&] { U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(env.entry.get()); }),
                  "Could not find compatible block type for element 602");
    }
}

// Opens the protected placement-element query.
struct CREATOR_PROBE : U2B2_CONFIG_CREATOR_MODULE {
    using U2B2_CONFIG_CREATOR_MODULE::get_place_element_for_atom_element;
};

// An element with a block type of its own maps to itself, as FF and IO do. LE_COMB has none, so
// the search falls back to the tables of the multi-purpose blocks and finds the LAB.
TEST(MappingSteps, DedicatedBlockTypesWinOverMultiPurposeHosts) {
    {
        MAP_ENV env;
        EXPECT_EQ(DEV_ELEMENT_FF, CREATOR_PROBE::get_place_element_for_atom_element(DEV_ELEMENT_FF));
        EXPECT_EQ(DEV_ELEMENT_LAB, CREATOR_PROBE::get_place_element_for_atom_element(DEV_ELEMENT_LE_COMB));
        EXPECT_EQ(DEV_ELEMENT_IO, CREATOR_PROBE::get_place_element_for_atom_element(DEV_ELEMENT_IO));
    }
    // Without FF blocks the same query for FF has to take the fallback, which shows that the
    // dedicated type was a preference and not the only answer.
    MAP_DEVICE_OPTIONS no_ff;
    no_ff.with_ff_blocks = false;
    MAP_ENV env(no_ff);
    EXPECT_EQ(DEV_ELEMENT_LAB, CREATOR_PROBE::get_place_element_for_atom_element(DEV_ELEMENT_FF))
        << "the second row of the LAB's table";
    // Table rows must hold exactly two values. This replaces the LAB's table with a single row of
    // three, and the LE_COMB query, which has to read that table, stops at the size check.
    DEV_INT_2D_VECTOR bad(1, DEV_INT_VECTOR{508, 0, 1});
    env.device->get_basic_info()->get_element_by_enum(DEV_ELEMENT_LAB)->get_body()->set_2d_int_data(
        static_cast<DEV_ELEMENT_DESC_2D_INT_DATA_ENUM>(29), bad);
    EXPECT_EQ(internal_error_of([] { CREATOR_PROBE::get_place_element_for_atom_element(DEV_ELEMENT_LE_COMB); }),
              "row.size() == 2");
}

// One input term state and the RPI bit it must produce. The tie is kept as an int and cast when
// the term is set up.
struct RPI_CASE {
    const char* name;
    int tie;             // CDB_NET_ITERM::TIE
    bool inverted;
    bool active_high;    // the atom's answer for the port type when tied off
    const char* port;    // the block port ("ena" has no RPI mux)
    int expected;        // -1: no bit set
};

class RpiForIterm : public testing::TestWithParam<RPI_CASE> {};

// The bit is set through the netlist view and read back from the chip's RPI for the block at
// LAB_X1_Y0, the one that owns the port. Only datab is given a mux, so a case naming another port
// exercises the path without one.
TEST_P(RpiForIterm, SetsTheBitTheTermNeeds) {
    const RPI_CASE& c = GetParam();
    MAP_ENV env;
    CDB_ATOM_NODE* a = env.lcell(1, true);
    CDB_ATOM_ITERM* term = a->make_input_term(DATAB);
    a->set_input_term_by_type(term, DATAB, 0);
    term->set_tie(static_cast<CDB_NET_ITERM::TIE>(c.tie));
    term->set_inverted(c.inverted);
    a->set_active_high_port(DATAB, c.active_high);
    const VGL::UID32 datab = env.lab_port(1, "datab");
    env.bcm_device->add_port_to_rpi_mux_mapping(datab, "rpi_mux_datab");
    const VGL::UID32 port = env.lab_port(1, c.port);
    U2B2_NETLIST::ATOM_NETLIST view(env.netlist, nullptr);
    U2B2_NETLIST::NODE_PTR node = view.get_node(1);
    U2B2_NETLIST::ITERM_PTR iterm = node->get_iterm_by_type(ITERM_SYMBOL("DATAB"), 0);
    U2B2_CONFIG_CREATOR_MODULE::set_rpi_for_iterm(node, iterm, port, env.chip);
    const DBCM_RPI& rpi = env.chip->get_rpi(env.bcm_device->get_path("LAB_X1_Y0"));
    // A port without a mux must leave no entry at all, so the whole map is checked; a stored 0
    // would be wrong too.
    if (c.expected < 0) {
        EXPECT_TRUE(rpi.get_rpi_map().empty());
    } else {
        EXPECT_EQ(c.expected == 1, rpi.get_rpi_bit(port));
    }
}

// For a tied term the bit is 1 when the tied level differs from the active level: ground on an
// active-high port gives 1, VCC on the same port gives 0. For an untied term the bit follows the
// inversion flag. NoMux is inverted and would need a 1, yet nothing is stored.
INSTANTIATE_TEST_SUITE_P(Cases, RpiForIterm,
                         testing::Values(RPI_CASE{"VccActiveHigh", 1, false, true, "datab", 0},
                                         RPI_CASE{"VccActiveLow", 1, false, false, "datab", 1},
                                         RPI_CASE{"GndActiveHigh", 2, false, true, "datab", 1},
                                         RPI_CASE{"GndActiveLow", 2, false, false, "datab", 0},
                                         RPI_CASE{"Inverted", 0, true, false, "datab", 1},
                                         RPI_CASE{"Plain", 0, false, true, "datab", 0},
                                         RPI_CASE{"NoMux", 0, true, false, "ena", -1}),
                         [](const testing::TestParamInfo<RPI_CASE>& info) { return std::string(info.param.name); });

// The same value is sent to a port without a mux and to one with it. The map ends with one entry,
// so the first call was ignored without an error.
TEST(MappingSteps, RpiForBcmPortOnlyWithAMux) {
    MAP_ENV env;
    const VGL::UID32 datab = env.lab_port(2, "datab");
    env.bcm_device->add_port_to_rpi_mux_mapping(datab, "rpi_mux_datab");
    U2B2_CONFIG_CREATOR_MODULE::set_rpi_for_bcm_port(true, env.lab_port(2, "ena"), env.chip);
    U2B2_CONFIG_CREATOR_MODULE::set_rpi_for_bcm_port(true, datab, env.chip);
    const DBCM_RPI& rpi = env.chip->get_rpi(env.bcm_device->get_path("LAB_X2_Y0"));
    EXPECT_EQ(1u, rpi.get_rpi_map().size());
    EXPECT_TRUE(rpi.get_rpi_bit(datab));
}

// ---- timing-analysis interface ----------------------------------------------

TEST(StaInterface, RecordedLocationThenPlacement) {
    // The lookup prefers the location recorded in the configuration manager, and uses the atom's
    // own placement when none is recorded.
    MAP_ENV env;
    DBCM_DB_MANAGER::get_instance()->create_sparse_chip(env.bcm_device.get(), 1);
    DBCM_CHIP* layer2 = DBCM_DB_MANAGER::get_instance()->create_sparse_chip(env.bcm_device.get(), 2);
    CDB_ATOM_NODE* moved = env.lcell(1);
    U2B2_CFG_DB_MANAGER::get_instance()->set_location(1, GEN_COORD(2, 0, 0, 2));
    // Starts at a value no case expects, so the checks prove that the call writes the layer.
    unsigned layer = 99;
    DBCM_INSTANCE& at2 = U2B2_STA_INTERFACE::get_instance(moved, layer);
    EXPECT_EQ(2u, layer);
    // Addresses are compared because the caller must get the chip's own instance on the right
    // layer, not an equal one.
    EXPECT_EQ(&layer2->get_instance(2, 0, 0), &at2);
    // This atom has no recorded location, so its placement on layer 0 decides. Its z of 2 lies
    // inside the block, and the instance returned is that of the top-level block at z 0.
    CDB_ATOM_NODE* in_le = env.lcell(2, true, 1, 0, 2);  // inside the LE sub-block of the first LAB
    DBCM_INSTANCE& at0 = U2B2_STA_INTERFACE::get_instance(in_le, layer);
    EXPECT_EQ(0u, layer);
    EXPECT_EQ(&env.chip->get_instance(1, 0, 0), &at0);
    // Neither placed nor recorded, so both sources fail and the error names the atom.
    CDB_ATOM_NODE* nowhere = env.lcell(5);
    EXPECT_EQ(internal_error_of([&] { U2B2_STA_INTERFACE::get_instance(nowhere, layer); }),
              "No location can be found for atom 5");
    EXPECT_EQ(internal_error_of([&] { U2B2_STA_INTERFACE::get_instance(nullptr, layer); }), "node != NULL");
}

// ---- port-map coverage check ------------------------------------------------

class CoverageCheck : public testing::Test {
protected:
    // The report is written under a relative name, so the test must be inside its own directory
    // first. The debug sink is then replaced to collect the statistics lines, keeping only those
    // with the U2B2_CDB tag.
    void SetUp() override {
        ASSERT_TRUE(m_dir.entered());
        m_previous = msg_set_debug_sink([this](const char* tag, int, const std::string& text) {
            if (std::string(tag) == "U2B2_CDB") m_debug.push_back(text);
        });
    }
    // The installed sink captures this fixture, so the previous one must be back before the
    // fixture is destroyed. Clearing the switch keeps the report off for later tests.
    void TearDown() override {
        msg_set_debug_sink(m_previous);
        cfg_test_clear_value("u2b2_write_port_map_coverage_report");
    }
    std::string statistics() const {
        std::string out;
        for (const std::string& line : m_debug) out += line + "\n";
        return out;
    }
    // A file that cannot be opened gives an empty string, so a missing report shows up as a failed
    // comparison.
    static std::string read(const char* name) {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    u2test::WORKING_DIR m_dir{"coverage_check"};
    MSG_DEBUG_SINK m_previous;
    std::vector<std::string> m_debug;
};

// Atom 3 (first LAB) drives DATAB and DATAC of atom 12 (second LAB) from
// SHIFT_OUT; atom 12 lists DATAB as shareable; atom 20 (IO block) has no
// terms; atom 30 is unplaced, located by the run at the second LAB, with an
// unconnected input. Maps: DATAB top-level, SHIFT_OUT timing.
struct COVERAGE_DESIGN {
    // Three terms count towards coverage: SHIFT_OUT of atom 3, and DATAB and DATAC of atom 12. The
    // unconnected input of atom 30 is left out of the totals.
    explicit COVERAGE_DESIGN(MAP_ENV& env) {
        driver = env.lcell(3, true, 1, 0, 1);
        sink = env.lcell(12, true, 2, 0, 1);
        datab = MAP_ENV::connect(driver, SHIFT_OUT, sink, DATAB);
        MAP_ENV::connect(driver, SHIFT_OUT, sink, DATAC);
        sink->add_shareable_input_port_type(DATAB);
        env.atom(20, CDB_ATOM_CALDRIX_IO_IBUF, DEV_ELEMENT_IO, true, 0, 0, 0);
        CDB_ATOM_NODE* unplaced = env.lcell(30);
        CDB_ATOM_ITERM* open = unplaced->make_input_term(DATAB);
        unplaced->set_input_term_by_type(open, DATAB, 0);
        // Recorded by hand because the location step is not run here; the check stops with an
        // error at an atom that has no location.
        U2B2_CFG_DB_MANAGER::get_instance()->set_location(30, GEN_COORD(2, 0, 0, 0));
        env.port_map_db.map(U2B2_LOGICAL_PORT(datab), VGL::UID32(1), TOP_LEVEL);
        env.port_map_db.map(U2B2_LOGICAL_PORT(driver->get_output_term_by_type(SHIFT_OUT, 0)), VGL::UID32(2), TIMING);
    }
    CDB_ATOM_NODE* driver;
    CDB_ATOM_NODE* sink;
    CDB_ATOM_ITERM* datab;
};

TEST_F(CoverageCheck, CountsPerBlockTypeAndSumsTwoKinds) {
    MAP_ENV env;
    COVERAGE_DESIGN design(env);
    U2B2_PORT_MAP_COVERAGE_CHECK_OP check(DBCM_BUNDLE_SINGLETON::get_bundle());
    // Block data is a pair of covered and total terms. DATAB is mapped and DATAC is covered
    // through the shareable DATAB, while SHIFT_OUT has no top-level map, which gives 2 of 3.
    check.work(TOP_LEVEL);
    EXPECT_EQ(std::make_pair(2u, 3u), check.get_block_data(VSYM("la_lab")));
    EXPECT_EQ(std::make_pair(0u, 0u), check.get_block_data(VSYM("io_blk")));
    const std::string first = statistics();
    EXPECT_NE(std::string::npos, first.find("Mapping statistics:\n")) << first;
    EXPECT_NE(std::string::npos, first.find("\tla_lab\t2/3 (66.67%)\n")) << first;
    EXPECT_NE(std::string::npos, first.find("\tio_blk\t0/0 (100.00%)\n")) << "0 of 0 covered is all of them";
    // Drops the first run's lines so that the next search sees only the second run's statistics.
    m_debug.clear();
    // The same object adds to its counts. Timing covers only SHIFT_OUT, 1 of 3, and 2/3 plus 1/3
    // is reported as 3/6.
    check.work(TIMING);
    EXPECT_EQ(std::make_pair(3u, 6u), check.get_block_data(VSYM("la_lab")));
    EXPECT_NE(std::string::npos, statistics().find("\tla_lab\t3/6 (50.00%)\n")) << statistics();
    EXPECT_EQ(internal_error_of([&] { check.get_block_data(VSYM("nosuch")); }), "iter != m_block_data.end()");
    unsigned types = 0;
    // The IO block type is listed although its atom has no terms, so a type gets its entry from an
    // atom and not from a counted term.
    for (auto it = check.begin(); !it.is_end(); ++it) ++types;
    EXPECT_EQ(2u, types);
    EXPECT_FALSE(std::ifstream("U2B2_TOP_LEVEL_PORT_MAP_COVERAGE_CHECK_STATS.txt").good())
        << "no report without the switch";
}

TEST_F(CoverageCheck, ReportListsTheUncoveredTerms) {
    MAP_ENV env;
    COVERAGE_DESIGN design(env);
    cfg_test_set_value("u2b2_write_port_map_coverage_report", "on");
    {
        // The scope destroys the check before its file is read. Each kind uses a fresh object and
        // writes to a file named after that kind.
        U2B2_PORT_MAP_COVERAGE_CHECK_OP check(DBCM_BUNDLE_SINGLETON::get_bundle());
        check.work(TOP_LEVEL);
    }
    // Compared in full, so it also proves that DATAC and the unconnected input of atom 30 are not
    // listed. The space before the line break after "database." is part of the expected text.
    EXPECT_EQ("# U2B 2.0 Port Mapping Coverage Check\n#\n"
              "# The lines in this file indicate logical iterms/oterms that did\n"
              "# not have an associated port map in the port map database. \n#\n\n"
              "Atom:3 Port:SHIFT_OUT Offset:0\n",
              read("U2B2_TOP_LEVEL_PORT_MAP_COVERAGE_CHECK_STATS.txt"));
    {
        U2B2_PORT_MAP_COVERAGE_CHECK_OP check(DBCM_BUNDLE_SINGLETON::get_bundle());
        check.work(TIMING);
    }
    const std::string timing = read("U2B2_TIMING_PORT_MAP_COVERAGE_CHECK_STATS.txt");
    // The leading line break ties the match to the start of a line, and the single string also
    // fixes the order of the two ports.
    EXPECT_NE(std::string::npos, timing.find("\nAtom:12 Port:DATAB Offset:0\nAtom:12 Port:DATAC Offset:0\n"))
        << timing;
}

TEST_F(CoverageCheck, MissingPiecesAreInternalErrors) {
    MAP_ENV env;
    env.lcell(5);  // unplaced, never located
    CDB_ATOM_NODE* a = env.lcell(6, true);
    (void)a;
    // Construction succeeds in all three cases here. The location, netlist and port map database
    // are checked only when work() runs, which is why only that call is wrapped.
    U2B2_PORT_MAP_COVERAGE_CHECK_OP check(DBCM_BUNDLE_SINGLETON::get_bundle());
    EXPECT_EQ(internal_error_of([&] { check.work(TOP_LEVEL); }), "No location can be found for atom 5");
    DBCM_BUNDLE no_netlist(env.chip, nullptr, &env.port_map_db);
    U2B2_PORT_MAP_COVERAGE_CHECK_OP without(&no_netlist);
    EXPECT_EQ(internal_error_of([&] { without.work(TOP_LEVEL); }), "netlist != NULL");
    DBCM_BUNDLE no_db(env.chip, env.netlist, nullptr);
    U2B2_PORT_MAP_COVERAGE_CHECK_OP without_db(&no_db);
    EXPECT_EQ(internal_error_of([&] { without_db.work(TOP_LEVEL); }), "db != NULL");
}

}  // namespace
