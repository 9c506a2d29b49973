// The solver's hardware description and netlist over a toy description: fan-out
// limits, pin names, edges, nets from atom terms, absorption, pushes and
// pulls, the unrouted-pin search, snapshots and the dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "diagpost.h"
#include "u2b2_cdb_ibr_netlist.h"
#include "u2b2_test_support.h"
#include "u2b2_work_dir.h"
#include "vx_test_support.h"

using namespace U2B2_NETLIST;
using u2test::internal_error_of;
using u2test::NETLIST_BUILDER;

namespace {

// In (0), Out (1), a boundary mux (2) that may read the inputs, a cell (3)
// with an unnamed input and output, and a driver (4) that may feed the
// outputs. The mux reaches both cell inputs, the cell's Q the driver.
const SOLVER_HARDWARE_BLOCK_TYPE kTypes[] = {
    {0, 0, 40, 1, 0, 0}, {1, 40, 0, 0, 0, 0}, {2, 1, 1, 0, 1, 0}, {3, 2, 2, 0, 0, 0}, {4, 1, 1, 0, 0, 1}};
const SOLVER_HARDWARE_BLOCK kBlocks[] = {{0, 0, "In"}, {1, 1, "Out"}, {2, 2, "Mux"}, {3, 3, "Cell"}, {4, 4, "Drv"}};
const SOLVER_HARDWARE_PIN_NAME kNames[] = {{2, 0, 0, "I"}, {2, 0, 1, "O"},    {3, 0, 0, "X"},
                                           {3, 1, 1, "Q"}, {4, 0, 0, "Iold"}, {4, 0, 0, "I"}, {4, 0, 1, "O"}};
const SOLVER_HARDWARE_CONNECTION kConnections[] = {{2, 0, 3, 0}, {2, 0, 3, 1}, {3, 1, 4, 0}};
const SOLVER_HARDWARE_CONNECTION kAbsorbable[] = {{3, 1, 4, 0}};
const SOLVER_PULL_ROUTE kMuxToX[] = {{2, 0, 0, 3, 0}};
const SOLVER_PULL_ROUTE kMuxToBoth[] = {{2, 0, 0, 3, 0}, {2, 0, 0, 3, 1}};
const SOLVER_PUSH_ROUTE kQToDrv[] = {{3, 1, 4, 0, 0}};

struct TOY {
    SOLVER_HARDWARE_DESC desc{5, kTypes, 5, kBlocks, 7, kNames, 3, kConnections, 1, kAbsorbable};
    SOLVER_HARDWARE_NETLIST netlist{&desc};
};

// A driver atom with `sinks` fan-out terms on its COMB_OUT.
struct DRIVERS {
    NETLIST_BUILDER b;
    CDB_ATOM_NODE* reader;
    DRIVERS() { reader = b.atom(1, CDB_ATOM_CALDRIX_LCELL_COMB, "reader"); }
    CDB_ATOM_OTERM* driver(unsigned id, int sinks, DB_OUTPUT_PORT_TYPE type = DB_OUTPUT_COMB_OUT) {
        CDB_ATOM_NODE* node = b.atom(id, CDB_ATOM_CALDRIX_LCELL_COMB, nullptr);
        CDB_ATOM_OTERM* out = NETLIST_BUILDER::oterm(node, type);
        for (int i = 0; i < sinks; ++i) {
            CDB_ATOM_NODE* sink = b.atom(10000 + id * 10 + i, CDB_ATOM_CALDRIX_FF, nullptr);
            out->insert_fanout(NETLIST_BUILDER::iterm(sink, DB_INPUT_DATAIN));
        }
        return out;
    }
};

std::vector<std::string> debug_lines_of(const std::function<void()>& fn) {
    std::vector<std::string> lines;
    MSG_DEBUG_SINK previous = msg_set_debug_sink(
        [&](const char*, int, const std::string& text) { lines.push_back(text); });
    fn();
    msg_set_debug_sink(previous);
    return lines;
}

}  // namespace

TEST(SolverDesc, FanoutLimitsNamesAndDebugListing) {
    std::vector<std::string> lines;
    lines = debug_lines_of([] { TOY toy; });
    ASSERT_EQ(lines.size(), 5u + 40u + 40u + 2u + 4u + 2u);
    EXPECT_EQ(lines[0], "0 In");
    EXPECT_EQ(lines[1], "   O 0 40 OPin 0");
    EXPECT_EQ(lines[41], "1 Out");
    EXPECT_EQ(lines[42], "   I 0 IPin 0");
    const std::vector<std::string> tail(lines.end() - 11, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"2 Mux", "   I 0 I", "   O 0 3 O", "3 Cell", "   I 0 X", "   I 1 IPin 1",
                                              "   O 0 1 OPin 0", "   O 1 2 Q", "4 Drv", "   I 0 I", "   O 0 1 O"}));
    TOY toy;
    EXPECT_EQ(toy.desc.get_max_fanout(4, 0), 1);
    char name[16];
    toy.desc.get_input_pin_name(name, sizeof name, 3, 1);
    EXPECT_STREQ(name, "IPin 1");
    toy.desc.get_output_pin_name(name, sizeof name, 3, 0);
    EXPECT_STREQ(name, "OPin 0");
    toy.desc.get_input_pin_name(name, sizeof name, 4, 0);
    EXPECT_STREQ(name, "I");  // the later record of a pin replaces the earlier one
    char tiny[4];
    toy.desc.get_input_pin_name(tiny, sizeof tiny, 1, 17);
    EXPECT_STREQ(tiny, "IPi");  // bounded by the buffer
    EXPECT_EQ(internal_error_of([&] { toy.desc.get_input_pin_name(name, sizeof name, 3, 2); }),
              "ipin >= 0 && ipin < block_type->num_input_pins");
    EXPECT_EQ(internal_error_of([&] { toy.desc.get_output_pin_name(name, sizeof name, 5, 0); }),
              "iblock >= 0 && iblock < m_num_blocks");
}

TEST(SolverDesc, MalformedTablesAreInternalErrors) {
    const SOLVER_HARDWARE_BLOCK_TYPE bad_id[] = {{0, 0, 40, 1, 0, 0}, {7, 40, 0, 0, 0, 0}};
    const SOLVER_HARDWARE_BLOCK two[] = {{0, 0, "In"}, {1, 1, "Out"}};
    const SOLVER_HARDWARE_BLOCK bad_type[] = {{0, 0, "In"}, {1, 9, "Out"}};
    const SOLVER_HARDWARE_PIN_NAME bad_pin[] = {{1, 40, 0, "x"}};
    const SOLVER_HARDWARE_PIN_NAME bad_pin_type[] = {{2, 0, 0, "x"}};
    const SOLVER_HARDWARE_CONNECTION bad_block[] = {{2, 0, 1, 0}};
    const SOLVER_HARDWARE_CONNECTION no_outputs[] = {{1, 0, 1, 0}};
    const SOLVER_HARDWARE_CONNECTION bad_pin_conn[] = {{0, 40, 1, 0}};
    EXPECT_EQ(internal_error_of([&] { SOLVER_HARDWARE_DESC(2, bad_id, 2, two, 0, nullptr, 0, nullptr, 0, nullptr); }),
              "block_type->block_type_id == iblock_type");
    EXPECT_EQ(internal_error_of([&] { SOLVER_HARDWARE_DESC(2, kTypes, 2, bad_type, 0, nullptr, 0, nullptr, 0, nullptr); }),
              "iblock_type >= 0 && iblock_type < m_num_block_types");
    EXPECT_EQ(internal_error_of([&] { SOLVER_HARDWARE_DESC(2, kTypes, 2, two, 1, bad_pin, 0, nullptr, 0, nullptr); }),
              "pin->pin_id < block_type->num_input_pins");
    EXPECT_EQ(internal_error_of([&] { SOLVER_HARDWARE_DESC(2, kTypes, 2, two, 1, bad_pin_type, 0, nullptr, 0, nullptr); }),
              "pin->block_type >= 0 && pin->block_type < num_block_types");
    EXPECT_EQ(internal_error_of([&] { SOLVER_HARDWARE_DESC(2, kTypes, 2, two, 0, nullptr, 1, bad_block, 0, nullptr); }),
              "output_block >= 0 && output_block < num_blocks");
    EXPECT_EQ(internal_error_of([&] { SOLVER_HARDWARE_DESC(2, kTypes, 2, two, 0, nullptr, 1, no_outputs, 0, nullptr); }),
              "output_pin >= 0 && output_pin < m_block_types[ output_block_type ].num_output_pins");
    EXPECT_EQ(internal_error_of([&] { SOLVER_HARDWARE_DESC(2, kTypes, 2, two, 0, nullptr, 1, bad_pin_conn, 0, nullptr); }),
              "output_pin >= 0 && output_pin < m_block_types[ output_block_type ].num_output_pins");
}

TEST(SolverNetlist, ConnectAndDisconnect) {
    TOY toy;
    SOLVER_HARDWARE_NETLIST& n = toy.netlist;
    n.connect(2, 0, 3, 0);
    EXPECT_EQ(internal_error_of([&] { n.connect(0, 5, 3, 0); }),
              "input_pin_ptr->edge.connecting_block == SOLVER_UNCONNECTED");
    n.connect(2, 0, 3, 1);
    n.connect(2, 0, 1, 7);
    EXPECT_EQ(n.get_output_pin(2, 0).pin_fanout, 3);
    EXPECT_EQ(internal_error_of([&] { n.connect(2, 0, 1, 8); }),
              "output_pin_ptr->pin_fanout < output_pin_ptr->pin_max_fanout");
    n.get_output_pin(2, 0).ale_input_routed_by_output = 7;
    n.disconnect(2, 0, 3, 0);  // one of several sinks: the routed net stays
    EXPECT_EQ(n.get_output_pin(2, 0).ale_input_routed_by_output, 7);
    EXPECT_EQ(n.get_input_pin(3, 0).edge.connecting_block, SOLVER_UNCONNECTED);
    EXPECT_EQ(internal_error_of([&] { n.disconnect(2, 0, 3, 0); }),
              "input_pin_ptr->edge.connecting_block == output_block");
    n.disconnect(2, 0, 1, 7);
    n.disconnect(2, 0, 3, 1);  // the last sink clears it
    EXPECT_EQ(n.get_output_pin(2, 0).ale_input_routed_by_output, SOLVER_UNCONNECTED);
    EXPECT_EQ(n.get_output_pin(2, 0).pin_fanout, 0);

    struct BAD {
        int ob, op, ib, ip;
        const char* text;
    };
    const BAD bad[] = {{5, 0, 3, 0, "output_block >= 0 && output_block < num_blocks"},
                       {2, 0, -1, 0, "input_block >= 0 && input_block < num_blocks"},
                       {2, 0, 3, -1, "input_pin >= 0"},
                       {2, 0, 3, 2, "input_pin < blocks[ input_block ].get_num_input_pins()"},
                       {2, -1, 3, 0, "output_pin >= 0"},
                       {2, 1, 3, 0, "output_pin < blocks[ output_block ].get_num_output_pins()"}};
    for (const BAD& b : bad) {
        EXPECT_EQ(internal_error_of([&] { n.connect(b.ob, b.op, b.ib, b.ip); }), b.text) << b.text;
        EXPECT_EQ(internal_error_of([&] { n.disconnect(b.ob, b.op, b.ib, b.ip); }), b.text) << b.text;
    }
}

TEST(SolverNetlist, NetsFromAtomTerms) {
    TOY toy;
    SOLVER_HARDWARE_NETLIST& n = toy.netlist;
    DRIVERS d;
    CDB_ATOM_OTERM* wide = d.driver(2, 7);
    CDB_ATOM_OTERM* narrow = d.driver(3, 2);
    wide->insert_fanout(NETLIST_BUILDER::iterm(d.reader, DB_INPUT_DATAA));
    narrow->insert_fanout(NETLIST_BUILDER::iterm(d.reader, DB_INPUT_DATAB));
    NETLIST_BUILDER::iterm(d.reader, DB_INPUT_DATAC)->set_tie(CDB_NET_ITERM::TIE_VCC);
    NETLIST_BUILDER::iterm(d.reader, DB_INPUT_DATAD)->set_tie(CDB_NET_ITERM::TIE_GND);
    NETLIST_BUILDER::iterm(d.reader, DB_INPUT_DATAE);  // no driver
    NETLIST_BUILDER::oterm(d.reader, DB_OUTPUT_SUM_OUT);  // no fan-out
    ATOM_NETLIST_ABSTRACTION atoms(d.b.netlist.get());
    const ATOM_NODE_ABSTRACTION reader = atoms.get_node(1);
    const char* in_a = u2b2_port_type_translator().get_debug_string_name(DB_INPUT_DATAA);
    const char* in_b = u2b2_port_type_translator().get_debug_string_name(DB_INPUT_DATAB);
    int net = -9;
    for (DB_INPUT_PORT_TYPE tied : {DB_INPUT_DATAC, DB_INPUT_DATAD}) {
        ASSERT_TRUE(n.get_input_net(reader, ITERM_SYMBOL(u2b2_port_type_translator().get_debug_string_name(tied)), net));
        EXPECT_EQ(net, tied == DB_INPUT_DATAC ? 0 : 1);
    }
    EXPECT_EQ(n.get_num_nets(), 2);  // the constants never enter the table
    ASSERT_TRUE(n.get_input_net(reader, ITERM_SYMBOL(in_a), net));
    EXPECT_EQ(net, 2);
    EXPECT_EQ(n.get_net(2).atom_id, 2u);
    EXPECT_EQ(n.get_net(2).remaining_external_pins, 5);  // 8 sinks, capped
    ASSERT_TRUE(n.get_input_net(reader, ITERM_SYMBOL(in_b), net));
    EXPECT_EQ(net, 3);
    EXPECT_EQ(n.get_net(3).remaining_external_pins, 3);
    ASSERT_TRUE(n.get_input_net(reader, ITERM_SYMBOL(in_a), net));
    EXPECT_EQ(net, 2);  // the same (atom, type, index) is the same net
    const ATOM_NODE_ABSTRACTION driver2 = atoms.get_node(2);
    ASSERT_TRUE(n.get_output_net(driver2, OTERM_SYMBOL(u2b2_port_type_translator().get_debug_string_name(DB_OUTPUT_COMB_OUT)), net));
    EXPECT_EQ(net, 2);
    EXPECT_FALSE(n.get_input_net(reader, ITERM_SYMBOL(u2b2_port_type_translator().get_debug_string_name(DB_INPUT_DATAE)), net));
    EXPECT_FALSE(n.get_input_net(reader, ITERM_SYMBOL(u2b2_port_type_translator().get_debug_string_name(DB_INPUT_DATAF)), net));
    EXPECT_FALSE(n.get_output_net(reader, OTERM_SYMBOL(u2b2_port_type_translator().get_debug_string_name(DB_OUTPUT_SUM_OUT)), net));
    EXPECT_FALSE(n.get_output_net(reader, OTERM_SYMBOL(u2b2_port_type_translator().get_debug_string_name(DB_OUTPUT_COMB_OUT)), net));
    EXPECT_EQ(internal_error_of([&] { n.get_input_net(ATOM_NODE_ABSTRACTION(), ITERM_SYMBOL(in_a), net); }),
              "!atom.is_null()");

    // Up to net 39; the 39th distinct driver overflows the table.
    for (unsigned id = 100; id < 136; ++id) {
        ATOM_OTERM_ABSTRACTION t(d.driver(id, 1));
        EXPECT_EQ(n.add_net(id, t, 0), static_cast<int>(id - 100 + 4));
    }
    EXPECT_EQ(n.get_num_nets(), 40);
    ATOM_OTERM_ABSTRACTION again(wide);
    EXPECT_EQ(n.add_net(2, again, 0), 2);
    ATOM_OTERM_ABSTRACTION extra(d.driver(200, 1));
    EXPECT_EQ(internal_error_of([&] { n.add_net(200, extra, 0); }), "num_alm_nets < MAX_SOLVER_NETS");
    n.reset();
    EXPECT_EQ(n.get_num_nets(), 2);
    EXPECT_EQ(n.add_net(200, extra, 0), 2);
}

namespace {
// Net `n` enters on the driver's input and leaves `sinks` times; the cell's
// Q carries it out as well.
struct ABSORB_CASE {
    const char* name;
    int outside_sinks;
    bool keeps_output_edge;
};
void PrintTo(const ABSORB_CASE& c, std::ostream* os) { *os << c.name; }
class SolverAbsorb : public testing::TestWithParam<ABSORB_CASE> {};
}  // namespace

TEST_P(SolverAbsorb, DedicatedConnectionReplacesTheDetour) {
    TOY toy;
    SOLVER_HARDWARE_NETLIST& n = toy.netlist;
    DRIVERS d;
    ATOM_OTERM_ABSTRACTION t(d.driver(2, GetParam().outside_sinks));
    ASSERT_EQ(n.add_net(2, t, 0), 2);
    n.connect(0, 2, 4, 0);
    n.connect(3, 1, 1, 2);
    n.absorb_dedicated_connections(1, kAbsorbable, 0, 1);
    EXPECT_EQ(n.get_input_pin(4, 0).edge.connecting_block, 3);
    EXPECT_EQ(n.get_input_pin(4, 0).edge.connecting_pin, 1);
    EXPECT_EQ(n.get_output_pin(0, 2).pin_fanout, 0);
    EXPECT_EQ(n.get_net(2).remaining_external_pins, GetParam().outside_sinks - 1);
    EXPECT_EQ(n.get_input_pin(1, 2).edge.connecting_block == 3, GetParam().keeps_output_edge);
    EXPECT_EQ(n.get_output_pin(3, 1).pin_fanout, GetParam().keeps_output_edge ? 2 : 1);
    n.absorb_dedicated_connections(1, kAbsorbable, 0, 1);  // nothing left to absorb
    EXPECT_EQ(n.get_input_pin(4, 0).edge.connecting_block, 3);
}

INSTANTIATE_TEST_SUITE_P(Sinks, SolverAbsorb,
                         testing::Values(ABSORB_CASE{"TwoOutsideSinks", 2, true},
                                         ABSORB_CASE{"OneOutsideSink", 1, false}),
                         [](const testing::TestParamInfo<ABSORB_CASE>& info) { return info.param.name; });

TEST(SolverNetlist, AbsorbBelowZeroIsAnInternalError) {
    TOY toy;
    SOLVER_HARDWARE_NETLIST& n = toy.netlist;
    DRIVERS d;
    ATOM_OTERM_ABSTRACTION t(d.driver(2, 0));
    ASSERT_EQ(n.add_net(2, t, 0), 2);
    n.connect(0, 2, 4, 0);
    n.connect(3, 1, 1, 2);
    EXPECT_EQ(internal_error_of([&] { n.absorb_dedicated_connections(1, kAbsorbable, 0, 1); }),
              "remaining_external_pins >= 0");
}

TEST(SolverNetlist, PullsSharePushesAndUnroutedPins) {
    TOY toy;
    SOLVER_HARDWARE_NETLIST& n = toy.netlist;
    int block = -9, pin = -9, was_input = -9, net = -9;
    EXPECT_EQ(n.find_unrouted_pin(0, 1, block, pin, was_input, net), 1);
    EXPECT_EQ(block, -9);

    // Both cell inputs read net 5: the first route takes the free mux, the
    // second shares it.
    n.connect(0, 5, 3, 0);
    n.connect(0, 5, 3, 1);
    ASSERT_EQ(n.find_unrouted_pin(0, 1, block, pin, was_input, net), 0);
    EXPECT_EQ(std::vector<int>({block, pin, was_input, net}), std::vector<int>({3, 0, 1, 5}));
    n.pull_from_inputs(2, kMuxToBoth, 0);
    EXPECT_EQ(n.get_input_pin(2, 0).edge.connecting_block, 0);
    EXPECT_EQ(n.get_output_pin(2, 0).ale_input_routed_by_output, 5);
    EXPECT_EQ(n.get_output_pin(2, 0).pin_fanout, 2);
    EXPECT_EQ(n.get_output_pin(0, 5).pin_fanout, 1);

    // A mux already carrying another net is skipped.
    n.disconnect(2, 0, 3, 0);
    n.connect(0, 6, 3, 0);
    n.pull_from_inputs(1, kMuxToX, 0);
    EXPECT_EQ(n.get_input_pin(3, 0).edge.connecting_block, 0);
    EXPECT_EQ(n.get_input_pin(3, 0).edge.connecting_pin, 6);

    // The cell's Q leaves the element: unrouted until pushed onto the driver.
    n.connect(3, 1, 1, 9);
    n.disconnect(0, 6, 3, 0);
    ASSERT_EQ(n.find_unrouted_pin(0, 1, block, pin, was_input, net), 0);
    EXPECT_EQ(std::vector<int>({block, pin, was_input, net}), std::vector<int>({3, 1, 0, 9}));
    n.push_to_outputs(1, kQToDrv, 1);
    EXPECT_EQ(n.get_input_pin(4, 0).edge.connecting_block, 3);
    EXPECT_EQ(n.get_input_pin(1, 9).edge.connecting_block, 4);
    EXPECT_EQ(n.get_output_pin(3, 1).ale_input_routed_by_output, 9);
    EXPECT_EQ(n.find_unrouted_pin(0, 1, block, pin, was_input, net), 1);
    n.push_to_outputs(1, kQToDrv, 1);  // the target is taken: nothing changes
    EXPECT_EQ(n.get_output_pin(3, 1).pin_fanout, 1);
}

TEST(SolverNetlist, SnapshotRoundTripAndReset) {
    TOY toy;
    SOLVER_HARDWARE_NETLIST& n = toy.netlist;
    SOLVER_HARDWARE_NETLIST snapshot(&toy.desc);
    DRIVERS d;
    ATOM_OTERM_ABSTRACTION t(d.driver(2, 3));
    n.add_net(2, t, 0);
    n.connect(0, 2, 3, 0);
    n.connect(3, 1, 1, 2);
    n.get_block(3).atom_id = 77;
    n.get_block(3).share_chain = 1;
    snapshot.copy_from(&n);
    n.reset();
    EXPECT_EQ(n.get_block(3).atom_id, -1);
    EXPECT_EQ(n.get_block(3).share_chain, 0);
    EXPECT_EQ(n.get_output_pin(3, 1).pin_fanout, 0);
    n.copy_from(&snapshot);
    EXPECT_EQ(n.get_num_nets(), 3);
    EXPECT_EQ(n.get_net(2).atom_id, 2u);
    EXPECT_EQ(n.get_block(3).atom_id, 77);
    EXPECT_EQ(n.get_block(3).share_chain, 1);
    EXPECT_EQ(n.get_input_pin(3, 0).edge.connecting_pin, 2);
    EXPECT_EQ(n.get_output_pin(3, 1).fanout[0].connecting_pin, 2);
    n.disconnect(3, 1, 1, 2);  // the copy is a working netlist
    EXPECT_EQ(n.get_output_pin(3, 1).pin_fanout, 0);

    const SOLVER_HARDWARE_BLOCK fewer[] = {{0, 0, "In"}, {1, 1, "Out"}};
    SOLVER_HARDWARE_DESC small(5, kTypes, 2, fewer, 0, nullptr, 0, nullptr, 0, nullptr);
    SOLVER_HARDWARE_NETLIST other(&small);
    EXPECT_EQ(internal_error_of([&] { other.copy_from(&n); }), "num_blocks == src->num_blocks");
    const SOLVER_HARDWARE_BLOCK retyped[] = {{0, 0, "In"}, {1, 1, "Out"}, {2, 4, "Mux"}, {3, 3, "Cell"}, {4, 4, "Drv"}};
    SOLVER_HARDWARE_DESC swapped(5, kTypes, 5, retyped, 0, nullptr, 0, nullptr, 0, nullptr);
    SOLVER_HARDWARE_NETLIST mismatched(&swapped);
    EXPECT_EQ(internal_error_of([&] { mismatched.copy_from(&n); }),
              "dst_block->get_block_type() == src_block->get_block_type()");
}

TEST(SolverNetlist, DumpWritesTheGraphFileAndTheListing) {
    soltest::SCOPED_WORK_DIR work("solver_dump");
    ASSERT_TRUE(work.entered());
    TOY toy;
    SOLVER_HARDWARE_NETLIST& n = toy.netlist;
    DRIVERS d;
    ATOM_OTERM_ABSTRACTION t(d.driver(2, 3));
    n.add_net(2, t, 0);
    n.connect(0, 2, 2, 0);
    n.connect(2, 0, 3, 0);
    n.get_output_pin(2, 0).ale_input_routed_by_output = 2;
    n.connect(3, 1, 1, 2);
    vxtest::write_file("netlist.dot", "an older, longer file that the dump replaces whole\n");
    testing::internal::CaptureStdout();
    n.dump();
    const std::string listing = testing::internal::GetCapturedStdout();
    const std::string dot = vxtest::read_file("netlist.dot");
    const std::string golden = std::string(VX_TEST_DATA_DIR) + "/u2b2/solver_toy_";
    EXPECT_EQ(dot, vxtest::read_file(golden + "netlist.dot"));
    // The listing names the driving port type by its symbol's number, which
    // depends on what the process interned before: the golden file has @OTERM@.
    std::string expected = vxtest::read_file(golden + "listing.txt");
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", OTERM_SYMBOL("COMB_OUT").id());
    const std::size_t at = expected.find("@OTERM@");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, 7, hex);
    EXPECT_EQ(listing, expected);
}

TEST(SolverNetlist, DumpThatCannotWriteTheFileLeavesADebugLine) {
    soltest::SCOPED_WORK_DIR work("solver_dump_blocked");
    ASSERT_TRUE(work.entered());
    // A directory in the file's place: no process can open it for writing.
    ASSERT_TRUE(std::filesystem::create_directory("netlist.dot"));
    TOY toy;
    testing::internal::CaptureStdout();
    const std::vector<std::string> lines = debug_lines_of([&] { toy.netlist.dump(); });
    const std::string listing = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(listing.empty());  // the listing does not depend on the file
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Cannot write netlist.dot: ", 0), 0u) << lines[0];
}
