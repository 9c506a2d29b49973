// The M20K and LUTRAM binders: which graph port each logical port of the
// memory atoms is tied to.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "u2b2_netlist_factory.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_xj_lutram_ibr.h"
#include "u2b2_xj_m20k_ibr.h"

namespace {

using ramtest::ATOM;
using ramtest::IN_TERM;
using ramtest::NETLIST_OF_ATOMS;
using ramtest::RECORD;

// Turns a refusal into a value a test can compare: the text of a thrown ERR_MSG_EXCEPTION, or ""
// when f returns normally. Tests therefore write ASSERT_EQ("", ...) for success and compare the
// exact text for a failure. An exception of another, unrelated type is not caught here and fails
// the test through the framework.
template <class F>
std::string error_of(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// The golden listing; a listing that differs is written beside the build's
// test files as <name>.actual, for a look.
void expect_golden(const char* name, const std::string& actual) {
    // Binary mode on both the golden and the .actual file keeps the comparison byte for byte,
    // without line-end translation. If the golden cannot be opened, text stays empty, so a
    // non-empty listing fails and is still written out, which is a way to obtain a first listing
    // for a new golden.
    std::ifstream in(std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), actual) << name;
    if (text.str() != actual) {
        std::ofstream(std::string(VX_TEST_TMP_DIR) + "/" + name + ".actual", std::ios::binary) << actual;
    }
}

// The control inputs that the golden listings ask bindings_of about. The model-atom tests and
// MemoryAtomText pass the same list because they compare against the same golden files, so a
// change here has to go with new goldens.
const std::vector<std::string> M20K_CONTROL = {"CLK0", "CLK1", "ENA0", "ENA1", "ENA2", "ENA3", "CLR0",
                                               "CLR1", "PORTARE", "PORTAWE", "PORTBRE", "PORTBWE",
                                               "PORTAADDRSTALL", "PORTBADDRSTALL"};
const std::vector<std::string> LUTRAM_CONTROL = {"CLK0", "CLK1", "ENA0", "ENA1", "ACLR"};

// An input with index 0 tied to output Q 0 of driver_atom. The driver's identity is what makes two
// inputs the same signal: two terms built with driver 51 share a clock port in
// PortBAtomsShareOrTakeTheAlternateClock, while 52 has to go elsewhere. The global flag steers the
// binder to another port, such as MEMCLKB instead of a LEIMCLK port.
IN_TERM driven(const char* type, unsigned driver_atom, bool global = false) {
    IN_TERM t{type, 0};
    t.global = global;
    t.has_driver = true;
    t.driver = ramtest::DRIVER{driver_atom, "Q", 0};
    return t;
}

// The term exists on the atom but has no signal. This differs from leaving the term out, and the
// two binders treat it differently: the M20K one still binds an unconnected CLK0, the LUTRAM one
// leaves an unconnected CLK1 unbound.
IN_TERM unconnected(const char* type) {
    IN_TERM t{type, 0};
    t.connected = false;
    return t;
}

// The graph ports of one logical port, by name.
std::vector<std::string> ports_of(const CDB_IBR_BLOCK& block, unsigned atom, const char* type, unsigned index) {
    std::vector<std::string> out;
    // Looks up by the triple of atom, terminal type and index. An unbound logical port gives an
    // empty vector, which tests compare with NAMES{}; comparing with a one-name vector also proves
    // that no second graph port was bound.
    for (unsigned p : block.get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, ITERM_SYMBOL(type), index}))
        out.push_back(block.get_port_name(p).cname());
    return out;
}
// The same lookup for outputs. The type must be made with OTERM_SYMBOL here, since input and
// output terminal types are separate symbols.
std::vector<std::string> out_ports_of(const CDB_IBR_BLOCK& block, unsigned atom, const char* type, unsigned index) {
    std::vector<std::string> out;
    for (unsigned p : block.get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, OTERM_SYMBOL(type), index}))
        out.push_back(block.get_port_name(p).cname());
    return out;
}
using NAMES = std::vector<std::string>;

// A RAM atom whose two ports share a width and mode.
ATOM& m20k_atom(NETLIST_OF_ATOMS& netlist, unsigned id, int z, int physical, int ram_mode, int width, int mode) {
    // z is the slice position within the block, physical picks port A (0) or B (1), and ram_mode
    // is the index of the flag that is set. Width is the atom's own data width, while mode is the
    // width the whole port is configured for: a memory sliced to one bit on a 20-wide port has
    // width 1 and mode 20. The returned reference lets a test chain its terminals.
    ATOM& atom = netlist.add(id, z);
    atom.width(0, width, mode).width(1, width, mode).physical(physical).view(0).flag(0, ram_mode);
    return atom;
}

// Fresh netlist and debug list for each test, with the solver's debug messages collected so that a
// test can count and compare them.
struct M20kTest : testing::Test {
    NETLIST_OF_ATOMS netlist;
    std::vector<std::string> debug;
    MSG_DEBUG_SINK previous;
    void SetUp() override {
        // The lambda holds this fixture's address, so TearDown has to put the previous sink back
        // before the fixture is destroyed; otherwise a later message would write into a dead
        // vector.
        previous = msg_set_debug_sink([this](const char*, int, const std::string& text) { debug.push_back(text); });
    }
    void TearDown() override { msg_set_debug_sink(previous); }
    std::string solve(RECORD& record) {
        return error_of([&] { U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr(); });
    }
};

// A single atom, 40 bits wide, that writes through port A and reads through port B. Its controls
// cover three kinds: locally driven (CLK0, CLR0), globally driven (CLK1) and present but
// unconnected (ENA0). The first row of the Goldens parameters describes the same atom, so the two
// must change together.
TEST_F(M20kTest, X40AtomGolden) {
    ATOM& atom = m20k_atom(netlist, 1, 0, 0, 3, 40, 40);
    atom.set_int(3, 0, 4).in("PORTADATAIN", 40).out("PORTBDATAOUT", 40).in("PORTAADDR", 9).in("PORTBADDR", 9);
    atom.in("PORTABYTEENAMASKS", 4);
    atom.inputs.push_back(driven("CLK0", 7));
    atom.inputs.push_back(driven("CLK1", 8, true));
    atom.inputs.push_back(unconnected("ENA0"));
    atom.inputs.push_back(driven("CLR0", 9));
    RECORD record(netlist, "mm_m20k", {1});
    ASSERT_EQ("", solve(record));
    expect_golden("m20k_x40.bindings", ramtest::bindings_of(record.block(), netlist, {1}, M20K_CONTROL));
}

TEST_F(M20kTest, PackedPairGolden) {
    // A 20-wide memory on physical port A and one sliced into width-1 atoms on B.
    ATOM& a = m20k_atom(netlist, 1, 0, 0, 4, 20, 20);
    // The arguments of set_int are key, port and value; key 3 is the byte-enable width, so here
    // port 0 has two byte enables for its 20 data bits.
    a.set_int(3, 0, 2).in("PORTADATAIN", 20).out("PORTADATAOUT", 20).in("PORTAADDR", 10).in("PORTABYTEENAMASKS", 2);
    a.inputs.push_back(driven("CLK0", 11));
    a.inputs.push_back(driven("ENA0", 21));
    a.inputs.push_back(driven("CLR1", 30, true));
    a.inputs.push_back(driven("PORTAWE", 41));
    for (unsigned id : {2u, 3u}) {
        // Atoms 2 and 3 land on slices 20 and 21. Slices on physical port B start at port A's
        // width mode, here 20, and a lower one is refused (see "port-B atom below port A's
        // slices").
        ATOM& b = m20k_atom(netlist, id, 18 + static_cast<int>(id), 1, 4, 1, 20);
        b.set_int(3, 0, 1).in("PORTADATAIN", 1).out("PORTADATAOUT", 1).in("PORTAADDR", 10).in("PORTABYTEENAMASKS", 1);
        // The two port-B atoms share one clock signal (12) but have their own enables (22 and 23)
        // and write enables (42 and 43). CLR1 is one global signal, 30, across all three atoms.
        b.inputs.push_back(driven("CLK0", 12));
        b.inputs.push_back(driven("ENA0", 20 + id));
        b.inputs.push_back(driven("CLR1", 30, true));
        b.inputs.push_back(driven("PORTAWE", 40 + id));
    }
    RECORD record(netlist, "mm_m20k", {1, 2, 3});
    ASSERT_EQ("", solve(record));
    expect_golden("m20k_packed20.bindings", ramtest::bindings_of(record.block(), netlist, {1, 2, 3}, M20K_CONTROL));
}

// Each half of the word has 16 bits spread over positions 0 to 18, leaving out 4, 9 and 14.
// Position is i + i / 4 within the half: index 4 gives 5, index 15 gives 15 + 3 = 18. Index 16
// starts again at 0 on port B, and index 31 ends at B_DIN18.
TEST_F(M20kTest, DataPositionsSkipEveryFifthInPowerOfTwoModes) {
    m20k_atom(netlist, 1, 0, 0, 4, 32, 32).in("PORTADATAIN", 32).out("PORTADATAOUT", 32);
    RECORD record(netlist, "mm_m20k", {1});
    ASSERT_EQ("", solve(record));
    const struct {
        unsigned index;
        const char* port;
    } cases[] = {{0, "A_DIN0"}, {3, "A_DIN3"}, {4, "A_DIN5"}, {15, "A_DIN18"}, {16, "B_DIN0"}, {31, "B_DIN18"}};
    for (const auto& c : cases) {
        EXPECT_EQ(NAMES{c.port}, ports_of(record.block(), 1, "PORTADATAIN", c.index)) << c.index;
        // Derives the output name from the input name by replacing the four characters "_DIN"
        // after the port letter: A_DIN18 becomes A_DOUT18. Outputs are thus expected at the same
        // positions as inputs.
        const std::string out = std::string(c.port).replace(1, 4, "_DOUT");
        EXPECT_EQ(NAMES{out}, out_ports_of(record.block(), 1, "PORTADATAOUT", c.index)) << c.index;
    }
}

TEST_F(M20kTest, AddressPositions) {
    // Mode 1: address width 14.
    m20k_atom(netlist, 1, 0, 0, 4, 1, 1).in("PORTAADDR", 14);
    // A read-only x40 atom reads its address from port B's bits.
    m20k_atom(netlist, 2, 0, 0, 1, 40, 40).in("PORTAADDR", 9).in("PORTADATAIN", 1);
    // Both atoms sit at slice 0 of the same netlist, so they are bound through separate records
    // that list one atom each.
    RECORD wide(netlist, "mm_m20k", {1});
    ASSERT_EQ("", solve(wide));
    for (unsigned i = 0; i < 14; ++i) {
        // The address bits are rotated: indexes 0 to 6 go to A_ADD6 to A_ADD12, indexes 7 to 12 go
        // to A_ADD0 to A_ADD5, and 13 stays at 13. Every one of the 14 positions is used once.
        const unsigned p = i == 13 ? 13 : (i >= 7 ? i - 7 : i + 6);
        EXPECT_EQ(NAMES{"A_ADD" + std::to_string(p)}, ports_of(wide.block(), 1, "PORTAADDR", i)) << i;
    }
    RECORD rom(netlist, "mm_m20k", {2});
    ASSERT_EQ("", solve(rom));
    // The 9-bit address of the x40 mode is laid out differently again: bit 0 goes to position 11
    // and the top bit, 8, to 13. The terminal is still called PORTAADDR on the atom, although the
    // graph port belongs to B.
    EXPECT_EQ(NAMES{"B_ADD13"}, ports_of(rom.block(), 2, "PORTAADDR", 8));
    EXPECT_EQ(NAMES{"B_ADD11"}, ports_of(rom.block(), 2, "PORTAADDR", 0));
    EXPECT_EQ(NAMES{}, ports_of(rom.block(), 2, "PORTADATAIN", 0)) << "a read-only atom binds no data input";
}

TEST_F(M20kTest, PortBAtomsShareOrTakeTheAlternateClock) {
    m20k_atom(netlist, 1, 0, 0, 4, 1, 20).inputs.push_back(driven("CLK0", 50));
    // The three atoms take slices 20, 21 and 22 on physical port B. Clock 51 takes LEIMCLK0, the
    // different clock 52 falls back to LEIMCLK1, and the second use of 51 finds its own signal on
    // LEIMCLK0 and joins it.
    for (unsigned id : {2u, 3u, 4u}) m20k_atom(netlist, id, 18 + id, 1, 4, 1, 20);
    netlist.atom(2).inputs.push_back(driven("CLK0", 51));
    netlist.atom(3).inputs.push_back(driven("CLK0", 52));
    netlist.atom(4).inputs.push_back(driven("CLK0", 51));
    RECORD record(netlist, "mm_m20k", {1, 2, 3, 4});
    ASSERT_EQ("", solve(record));
    EXPECT_EQ(NAMES{"LEIMCLK0"}, ports_of(record.block(), 1, "CLK0", 0));
    EXPECT_EQ(NAMES{"LEIMCLK0"}, ports_of(record.block(), 2, "CLK0", 0));
    EXPECT_EQ(NAMES{"LEIMCLK1"}, ports_of(record.block(), 3, "CLK0", 0));
    EXPECT_EQ(NAMES{"LEIMCLK0"}, ports_of(record.block(), 4, "CLK0", 0)) << "the same signal shares the port";

    // Three different clocks, 62, 63 and 64, need one port more than the two choices give. The
    // third atom finds both taken by other signals, and the solver raises an error instead of
    // overwriting a binding.
    NETLIST_OF_ATOMS three;
    m20k_atom(three, 1, 0, 0, 4, 1, 20);
    for (unsigned id : {2u, 3u, 4u}) m20k_atom(three, id, 18 + id, 1, 4, 1, 20).inputs.push_back(driven("CLK0", 60 + id));
    RECORD full(three, "mm_m20k", {1, 2, 3, 4});
    EXPECT_EQ("driver_port == occupied_port", error_of([&] { U2B2_XJ_M20K_IBR_SOLVER(&full.config()).populate_ibr(); }));
}

// Control inputs go by a fixed table rather than by the terms an atom has: CLK0 is bound though
// unconnected, and ENA2 though the atom has no such term. Code that reads the bindings therefore
// cannot take a bound control port as proof of a signal.
TEST_F(M20kTest, ControlRowsAreBoundEvenWithoutATerm) {
    ATOM& atom = m20k_atom(netlist, 1, 0, 0, 4, 1, 20);
    atom.inputs.push_back(unconnected("CLK0"));
    atom.inputs.push_back(driven("CLK1", 5, true));
    atom.inputs.push_back(driven("ENA0", 6, true));
    RECORD record(netlist, "mm_m20k", {1});
    ASSERT_EQ("", solve(record));
    EXPECT_EQ(NAMES{"LEIMCLK0"}, ports_of(record.block(), 1, "CLK0", 0));
    EXPECT_EQ(NAMES{"MEMCLKB"}, ports_of(record.block(), 1, "CLK1", 0));
    EXPECT_EQ(NAMES{"LEIMCE10"}, ports_of(record.block(), 1, "ENA2", 0)) << "no such term";
    // A global enable goes to "INVALID", which the graph lacks: nothing bound, a debug line.
    EXPECT_EQ(NAMES{}, ports_of(record.block(), 1, "ENA0", 0));
    // Exactly one message: a port name the graph lacks is skipped with a debug line and does not
    // stop the solver, so solve still returns "".
    ASSERT_EQ(1u, debug.size());
    EXPECT_EQ("M20K: graph port INVALID is not in the block's graph; ENA0 0 of atom 1 is not bound", debug[0]);
}

// Each case builds the smallest netlist that breaks one rule and compares the full error text, so
// rewording a message or a checked condition in the solver needs a change here. The builders
// capture nothing, which lets them be stored as plain function pointers.
TEST_F(M20kTest, Refusals) {
    const struct {
        const char* what;
        void (*build)(NETLIST_OF_ATOMS&);
        const char* error;
    } cases[] = {
        {"byte enables with both data widths 0",
         [](NETLIST_OF_ATOMS& n) { m20k_atom(n, 1, 0, 0, 4, 0, 20).set_int(3, 0, 1).in("PORTABYTEENAMASKS", 1); },
         "Byte enable PORTABYTEENAMASKS 0 of atom 1: the RAM slice has data width 0 on both ports"},
        {"composite slice",
         [](NETLIST_OF_ATOMS& n) {
             // Two atoms that are each 2 bits wide in one block are refused, while several 1-bit
             // atoms are accepted. A wider atom is accepted when it is alone on its port, as in
             // PackedPairGolden.
             m20k_atom(n, 1, 0, 0, 4, 2, 20);
             m20k_atom(n, 2, 2, 0, 4, 2, 20);
         },
         "Composite RAM slices are not supported in XJ"},
        {"port-A mode differs",
         [](NETLIST_OF_ATOMS& n) {
             // All atoms of a block must agree on the width mode, port by port. These atoms have
             // no terminals, so the disagreement is found from the parameters alone.
             m20k_atom(n, 1, 0, 0, 4, 1, 20);
             m20k_atom(n, 2, 1, 0, 4, 1, 40);
         },
         "m_port_a_width_mode == U2B2_RAM_UTIL::get_data_width_mode( slice, CDB_RAM_PORT_A )"},
        {"port-B mode differs",
         [](NETLIST_OF_ATOMS& n) {
             m20k_atom(n, 1, 0, 0, 4, 1, 20);
             // The second width call replaces only port B's mode with 10, so port A still agrees
             // and the port-B check is the one reached.
             m20k_atom(n, 2, 1, 0, 4, 1, 20).width(1, 1, 10);
         },
         "m_port_b_width_mode == U2B2_RAM_UTIL::get_data_width_mode( slice, CDB_RAM_PORT_B )"},
        {"port-B data past the port",
         [](NETLIST_OF_ATOMS& n) { m20k_atom(n, 1, 0, 0, 29, 21, 20).in("PORTBDATAIN", 21); },
         "physical_index < MAX_DATA_WIDTH_PER_PORT"},
        {"port-B atom below port A's slices",
         [](NETLIST_OF_ATOMS& n) {
             m20k_atom(n, 1, 0, 0, 4, 1, 20);
             // Slice 5 is below 20, port A's width mode, so it cannot belong to physical port B.
             m20k_atom(n, 2, 5, 1, 4, 1, 20).in("PORTADATAIN", 1);
         },
         "slice_index >= m_port_a_width_mode"},
        {"unknown mode", [](NETLIST_OF_ATOMS& n) { m20k_atom(n, 1, 0, 0, 4, 1, 3).in("PORTADATAIN", 1); },
         "Unexpected RAM data width mode 3"},
    };
    for (const auto& c : cases) {
        NETLIST_OF_ATOMS n;
        c.build(n);
        std::vector<unsigned> ids;
        // A case may build one atom or two; has_location tells whether id 2 was added, so that the
        // record lists just the atoms that exist.
        for (unsigned id = 1; id <= 2; ++id)
            if (n.has_location(id)) ids.push_back(id);
        RECORD record(n, "mm_m20k", ids);
        EXPECT_EQ(c.error, error_of([&] { U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr(); })) << c.what;
    }
    NETLIST_OF_ATOMS n;
    m20k_atom(n, 1, 0, 0, 4, 1, 20);
    RECORD record(n, "mm_m20k", {1});
    record.config().set_ibr_block(nullptr);
    EXPECT_EQ("m_block", error_of([&] { U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr(); }));
    // The block is still null at this point, yet the error names m_atom_netlist: the netlist is
    // checked before the block.
    record.config().set_netlist_bridge(nullptr);
    EXPECT_EQ("m_atom_netlist", error_of([&] { U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr(); }));
}

// A LUTRAM slice at z.
ATOM& lutram_atom(NETLIST_OF_ATOMS& netlist, unsigned id, int z) {
    // A LUTRAM atom needs no width, mode or physical port; its type and slice position are enough
    // for the binder.
    ATOM& atom = netlist.add(id, z);
    atom.basic_type = "LUTRAM";
    return atom;
}

// Reuses the netlist and the debug sink of the M20K fixture. Its solve hides the inherited one
// rather than overriding it, so the LUTRAM solver is chosen because the test bodies are members of
// a class derived from LutramTest.
struct LutramTest : M20kTest {
    std::string solve(RECORD& record) {
        return error_of([&] { U2B2_XJ_LUTRAM_IBR_SOLVER(&record.config()).populate_ibr(); });
    }
};

TEST_F(LutramTest, SliceGolden) {
    ATOM& atom = lutram_atom(netlist, 1, 0);
    atom.in("PORTADATAIN", 20).out("PORTBDATAOUT", 20).in("PORTAADDR", 5).in("PORTBADDR", 5);
    atom.in("PORTABYTEENAMASKS", 2);
    atom.inputs.push_back(driven("CLK0", 7));
    atom.inputs.push_back(driven("CLK1", 8, true));
    atom.inputs.push_back(driven("ENA0", 9, true));
    atom.inputs.push_back(unconnected("ENA1"));
    atom.inputs.push_back(driven("ACLR", 10));
    RECORD record(netlist, "la_mlab", {1});
    ASSERT_EQ("", solve(record));
    expect_golden("mlab_slice.bindings", ramtest::bindings_of(record.block(), netlist, {1}, LUTRAM_CONTROL));
    // The global ENA0 accounts for the one message. The unconnected ENA1 is passed over silently.
    ASSERT_EQ(1u, debug.size());
    EXPECT_EQ("LUTRAM: graph port INVALID is not in the block's graph; ENA0 0 of atom 1 is not bound", debug[0]);
}

// The slice position shifts which port a terminal gets, so the atoms sit at slices 3, 0, 30, 36
// and 0 of one block. Atom 5 adds the controls: a global clock goes to labclka, while a local
// clear, even from the same driver, goes to lsimb.
TEST_F(LutramTest, PortsBySliceIndex) {
    lutram_atom(netlist, 1, 3).in("PORTADATAIN", 10);
    lutram_atom(netlist, 2, 0).out("PORTBDATAOUT", 20);
    lutram_atom(netlist, 3, 30).in("PORTABYTEENAMASKS", 1);
    lutram_atom(netlist, 4, 36).in("PORTBADDR", 1);
    ATOM& control = lutram_atom(netlist, 5, 0);
    control.inputs.push_back(unconnected("CLK1"));
    control.inputs.push_back(driven("CLK0", 9, true));
    control.inputs.push_back(driven("ACLR", 9));
    RECORD record(netlist, "la_mlab", {1, 2, 3, 4, 5});
    ASSERT_EQ("", solve(record));
    EXPECT_EQ(NAMES{"ale0_leime1"}, ports_of(record.block(), 1, "PORTADATAIN", 0));
    EXPECT_EQ(NAMES{"ale9_leime0"}, ports_of(record.block(), 1, "PORTADATAIN", 9));
    EXPECT_EQ(NAMES{"ale5_out3"}, out_ports_of(record.block(), 2, "PORTBDATAOUT", 19));
    EXPECT_EQ(NAMES{"ale0_out0"}, out_ports_of(record.block(), 2, "PORTBDATAOUT", 0));
    EXPECT_EQ(NAMES{"ale9_leimf1"}, ports_of(record.block(), 3, "PORTABYTEENAMASKS", 0));
    EXPECT_EQ(NAMES{"ale8_leima"}, ports_of(record.block(), 4, "PORTBADDR", 0));
    EXPECT_EQ(NAMES{}, ports_of(record.block(), 5, "CLK1", 0)) << "an unconnected term is not bound";
    EXPECT_EQ(NAMES{"labclka"}, ports_of(record.block(), 5, "CLK0", 0));
    EXPECT_EQ(NAMES{"lsimb"}, ports_of(record.block(), 5, "ACLR", 0));
}

TEST_F(LutramTest, Refusals) {
    const struct {
        int z;
        const char* type;
        unsigned count;
        const char* error;
    } cases[] = {
        {30, "PORTABYTEENAMASKS", 2, "iterm_index + slice_index / ALMS_PER_MLAB < num_byte_enable_leim_assignments"},
        {0, "PORTAADDR", 6, "iterm_index < num_write_address_leim_assignments"},
        {0, "PORTBADDR", 6, "iterm_index < num_read_address_leim_assignments"},
        {4, "PORTBADDR", 0, "sublocation % SUBLOCATION_FACTOR == 0"},
    };
    for (const auto& c : cases) {
        NETLIST_OF_ATOMS n;
        lutram_atom(n, 1, c.z).in(c.type, c.count);
        RECORD record(n, "la_mlab", {1});
        EXPECT_EQ(c.error, error_of([&] { U2B2_XJ_LUTRAM_IBR_SOLVER(&record.config()).populate_ibr(); })) << c.type;
    }
    // A lone write-address bit 5 is refused too.
    NETLIST_OF_ATOMS n;
    // Shows that the limit applies to the bit's index and not to how many address terms the atom
    // has.
    lutram_atom(n, 1, 0).inputs.push_back(IN_TERM{"PORTAADDR", 5});
    RECORD record(n, "la_mlab", {1});
    EXPECT_EQ("iterm_index < num_write_address_leim_assignments",
              error_of([&] { U2B2_XJ_LUTRAM_IBR_SOLVER(&record.config()).populate_ibr(); }));
    record.config().set_ibr_block(nullptr);
    EXPECT_EQ("m_block", error_of([&] { U2B2_XJ_LUTRAM_IBR_SOLVER(&record.config()).populate_ibr(); }));
}

// The memory atoms of the binders' goldens written as atom text (the M20K
// atoms of the x40 and packed-pair goldens with their parameters by key and
// port, as the sample design's M20K is; the memory-mode slice golden's
// LUTRAM atom) and read into the mapping netlist: the binders make the same
// bindings from them as from the model atoms. A pad (atom 90) drives every
// data, address and byte-enable input; atoms 91 to 99 drive the control
// inputs; every data output drives an input of atom 89 (an output without
// fanout binds nothing).
struct TEXT_ATOM {
    const char* type;  // CALDRIX_RAM (with the RAM parameters) or CALDRIX_LUTRAM
    unsigned id;
    int z, physical, ram_mode, width, mode, byte_enable_width;
    std::vector<std::pair<std::string, unsigned>> inputs, outputs;  // (type, count)
    std::vector<std::pair<std::string, int>> controls;              // (type, driver; 0: unconnected)
    std::vector<std::string> global;                                // controls driven globally
};

// Terminal and parameter lines carry no atom id; they belong to the atom line above them. The
// sink's terminals are therefore gathered in their own string while the memory atoms are being
// written, and the connect lines in a third, so that they come after every atom and terminal they
// name.
std::string atom_text(const std::vector<TEXT_ATOM>& atoms) {
    std::string text = "vornexa-atoms 1\npart -\natom 90 CALDRIX_IO_PAD - - unplaced\noterm PAD_OUT 0\n";
    for (unsigned d = 91; d <= 99; ++d) text += "atom " + std::to_string(d) + " CALDRIX_IO_PAD - - unplaced\noterm PAD_OUT 0\n";
    std::string connects, sink = "atom 89 CALDRIX_LCELL_COMB - - unplaced\n";
    unsigned sinks = 0;
    for (const TEXT_ATOM& a : atoms) {
        const std::string id = std::to_string(a.id);
        const bool ram = std::string(a.type) == "CALDRIX_RAM";
        text += "atom " + id + " " + a.type + " m" + id + (ram ? " MEDIUM_EAB" : " MP_MLAB_COMB") + " unplaced\n";
        for (const auto& in : a.inputs)
            for (unsigned i = 0; i < in.second; ++i) {
                text += "iterm " + in.first + " " + std::to_string(i) + "\n";
                connects += "connect 90 PAD_OUT 0 " + id + " " + in.first + " " + std::to_string(i) + "\n";
            }
        for (const auto& c : a.controls) {
            const bool global = std::find(a.global.begin(), a.global.end(), c.first) != a.global.end();
            text += "iterm " + c.first + " 0" + (global ? " global" : "") + "\n";
            // Driver 0 writes the terminal line but no connect line, which is the text form of
            // unconnected().
            if (c.second) connects += "connect " + std::to_string(c.second) + " PAD_OUT 0 " + id + " " + c.first + " 0\n";
        }
        for (const auto& out : a.outputs)
            for (unsigned i = 0; i < out.second; ++i) {
                text += "oterm " + out.first + " " + std::to_string(i) + "\n";
                // The sink index runs on across all atoms, so no two outputs share an input. The
                // packed pair has 20 + 1 + 1 outputs and uses DATAA 0 to 21. The count is raised
                // only in the connect line below, so both lines carry the same number.
                sink += "iterm DATAA " + std::to_string(sinks) + "\n";
                connects += "connect " + id + " " + out.first + " " + std::to_string(i) + " 89 DATAA " +
                            std::to_string(sinks++) + "\n";
            }
        if (!ram) continue;
        for (int port = 0; port < 2; ++port) {
            text += "param bits_at 0 " + std::to_string(port) + " b";
            // Matches flag(0, ram_mode) of the model atom: port 0 has a single '1' at position
            // ram_mode, so mode 3 starts 0001, and port 1 has zeros throughout.
            for (int k = 0; k < 87; ++k) text += port == 0 && k == a.ram_mode ? '1' : '0';
            text += "\n";
        }
        // Port B's byte enables: none (the model atom's absent integers read 0).
        text += "param int_at 3 0 " + std::to_string(a.byte_enable_width) + "\nparam int_at 3 1 0\n";
        // Key 5 holds the width and key 6 the width mode. Both ports get the same values, as in
        // m20k_atom.
        for (int key : {5, 6})
            for (int port = 0; port < 2; ++port)
                text += "param int_at " + std::to_string(key) + " " + std::to_string(port) + " " +
                        std::to_string(key == 5 ? a.width : a.mode) + "\n";
        text += "param enum physical_port " + std::to_string(a.physical) + "\nparam enum content_view 0\n";
    }
    return text + sink + connects;
}

class MemoryAtomText : public testing::TestWithParam<std::pair<const char*, std::vector<TEXT_ATOM>>> {};

// Runs text through the parser, the mapping netlist and the bridge, then the same solvers as
// above. Driver ids differ from the model tests (91 instead of 7 for the x40 CLK0), so what has to
// agree is which inputs share a driver, not the ids themselves.
TEST_P(MemoryAtomText, BindingsMatchTheModelAtomsGolden) {
    const std::vector<TEXT_ATOM>& atoms = GetParam().second;
    const bool lutram = std::string(atoms.front().type) == "CALDRIX_LUTRAM";
    const char* block_type = lutram ? "la_mlab" : "mm_m20k";
    const std::string text = atom_text(atoms);
    std::string error;
    // A parse failure gives a null entry and puts the reason in error, which the next assertion
    // prints. The entry is declared before the view and the bridge built on it, so it is destroyed
    // after them.
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_parse_atom_netlist("m20k.atoms", text.data(), text.size(), &error));
    ASSERT_NE(nullptr, entry) << error;
    std::unique_ptr<U2B2_NETLIST::NETLIST> view(U2B2_NETLIST_FACTORY::create(nullptr, entry->get_atom_netlist(), nullptr));
    U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP bridge(view.get(), nullptr);
    CDB_IBR_BLOCK block(CDB_IBR_SYMBOL(block_type), GEN_COORD(4, 1, 0, 0), CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL(block_type)));
    U2B2_CONFIG config(BCM_SYMBOL(lutram ? "mlab" : "m20k"), BCM_SYMBOL(block_type));
    std::vector<unsigned> ids;
    for (const TEXT_ATOM& a : atoms) {
        config.add_atom(a.id);
        ids.push_back(a.id);
        // The slice position is not part of the atom text; it is set here in the shared location
        // database, under the same block coordinates (4, 1) as the block above.
        U2B2_CFG_DB_MANAGER::get_or_create_instance()->set_location(a.id, GEN_COORD(4, 1, a.z, 0));
    }
    config.set_netlist_bridge(&bridge);
    config.set_ibr_block(&block);
    if (lutram) {
        ASSERT_EQ("", error_of([&] { U2B2_XJ_LUTRAM_IBR_SOLVER(&config).populate_ibr(); }));
    } else {
        ASSERT_EQ("", error_of([&] { U2B2_XJ_M20K_IBR_SOLVER(&config).populate_ibr(); }));
    }
    expect_golden(GetParam().first, ramtest::bindings_of(block, *view, ids, lutram ? LUTRAM_CONTROL : M20K_CONTROL));
    // The location database is shared between tests, and atom id 1 occurs in all three parameter
    // rows, so the instance is dropped before the next row sets its own locations.
    U2B2_CFG_DB_MANAGER::destroy_instance();
}

using TA = TEXT_ATOM;
// Rows follow the model-atom tests of the same golden. Equal driver numbers stand for one signal:
// 95 clocks both port-B atoms as 12 does there, and 93 clears all three as 30 does. The LUTRAM row
// has zeros in the RAM fields, which atom_text does not write.
INSTANTIATE_TEST_SUITE_P(
    Goldens, MemoryAtomText,
    testing::Values(
        std::make_pair("m20k_x40.bindings",
                       std::vector<TA>{{"CALDRIX_RAM", 1, 0, 0, 3, 40, 40, 4,
                                        {{"PORTADATAIN", 40}, {"PORTAADDR", 9}, {"PORTBADDR", 9},
                                         {"PORTABYTEENAMASKS", 4}},
                                        {{"PORTBDATAOUT", 40}},
                                        {{"CLK0", 91}, {"CLK1", 92}, {"ENA0", 0}, {"CLR0", 93}},
                                        {"CLK1"}}}),
        std::make_pair("m20k_packed20.bindings",
                       std::vector<TA>{{"CALDRIX_RAM", 1, 0, 0, 4, 20, 20, 2,
                                        {{"PORTADATAIN", 20}, {"PORTAADDR", 10}, {"PORTABYTEENAMASKS", 2}},
                                        {{"PORTADATAOUT", 20}},
                                        {{"CLK0", 91}, {"ENA0", 92}, {"CLR1", 93}, {"PORTAWE", 94}},
                                        {"CLR1"}},
                                       {"CALDRIX_RAM", 2, 20, 1, 4, 1, 20, 1,
                                        {{"PORTADATAIN", 1}, {"PORTAADDR", 10}, {"PORTABYTEENAMASKS", 1}},
                                        {{"PORTADATAOUT", 1}},
                                        {{"CLK0", 95}, {"ENA0", 96}, {"CLR1", 93}, {"PORTAWE", 97}},
                                        {"CLR1"}},
                                       {"CALDRIX_RAM", 3, 21, 1, 4, 1, 20, 1,
                                        {{"PORTADATAIN", 1}, {"PORTAADDR", 10}, {"PORTABYTEENAMASKS", 1}},
                                        {{"PORTADATAOUT", 1}},
                                        {{"CLK0", 95}, {"ENA0", 98}, {"CLR1", 93}, {"PORTAWE", 99}},
                                        {"CLR1"}}}),
        std::make_pair("mlab_slice.bindings",
                       std::vector<TA>{{"CALDRIX_LUTRAM", 1, 0, 0, 0, 0, 0, 0,
                                        {{"PORTADATAIN", 20}, {"PORTAADDR", 5}, {"PORTBADDR", 5},
                                         {"PORTABYTEENAMASKS", 2}},
                                        {{"PORTBDATAOUT", 20}},
                                        {{"CLK0", 91}, {"CLK1", 92}, {"ENA0", 93}, {"ENA1", 0}, {"ACLR", 94}},
                                        {"CLK1", "ENA0"}}})),
    [](const testing::TestParamInfo<MemoryAtomText::ParamType>& info) {
        // Names each test after its golden: the five-character prefix and the extension are cut
        // off, so "m20k_x40.bindings", with its dot at 8, gives the 3 characters "x40". A new
        // golden needs a prefix of the same length, and the rest must be unique and made of
        // letters, digits or underscores, as the framework requires.
        return std::string(info.param.first).substr(5, std::string(info.param.first).find('.') - 5);
    });

}  // namespace

