// The memory-atom queries, the flag set they read through and the word-wise
// copy of content bits.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cellnetlist.h"
#include "netlistcore_ram.h"
#include "portstrings.h"
#include "startupopts.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_ram_util.h"
#include "u2b2_test_support.h"

namespace {

using ramtest::ATOM;
using ramtest::NETLIST_OF_ATOMS;
using U2B2_NETLIST::NODE_PTR;

// The internal-error text of a call, or "" when it returns.
template <class F>
std::string error_of(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// One atom with the given flags on ports A and B.
struct FLAGGED {
    NETLIST_OF_ATOMS netlist;
    // The order within a list has no effect, since each entry just sets its flag.
    FLAGGED(std::initializer_list<int> a, std::initializer_list<int> b) {
        ATOM& atom = netlist.add(1, 0);
        for (int n : a) atom.flag(0, n);
        for (int n : b) atom.flag(1, n);
    }
    NODE_PTR node() const { return netlist.get_node(1); }
};

// These casts let the tables below hold plain port numbers, including ones that the queries
// refuse, such as input 50 and output 43.
DB_INPUT_PORT_TYPE in(int n) { return static_cast<DB_INPUT_PORT_TYPE>(n); }
DB_OUTPUT_PORT_TYPE out(int n) { return static_cast<DB_OUTPUT_PORT_TYPE>(n); }

TEST(RamUtil, AddressWidthByDataWidthMode) {
    // The width is the base-2 logarithm of the word count: mode 40 needs 9 address bits for 512
    // words and mode 20 needs 10 for 1024. Modes 4 and 5 share 12, because 4096 * 4 = 16384 and
    // 4096 * 5 = 20480 both fit in 20480 bits. Mode 0 answers 0 instead of failing.
    const struct {
        unsigned mode;
        unsigned width;
    } cases[] = {{0, 0}, {1, 14}, {2, 13}, {4, 12}, {5, 12}, {8, 11}, {10, 11}, {16, 10}, {20, 10}, {32, 9}, {40, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(c.width, U2B2_RAM_UTIL::get_address_width_by_data_width_mode(c.mode)) << "mode " << c.mode;
    for (unsigned mode : {3u, 6u, 7u, 9u, 41u})
        EXPECT_EQ("Unexpected RAM data width mode " + std::to_string(mode),
                  error_of([&] { U2B2_RAM_UTIL::get_address_width_by_data_width_mode(mode); }));
}

TEST(RamUtil, ParametersAsTheNodeReportsThem) {
    NETLIST_OF_ATOMS netlist;
    ATOM& atom = netlist.add(1, 0);
    // set_int takes a parameter number, a port and a value: number 2 is read back as the address
    // width and number 3 as the byte enable width. The two ports get different address and data
    // widths, so a query that reads the wrong port fails.
    atom.set_int(2, 0, 9).set_int(2, 1, 10).set_int(3, 1, 2).width(0, 40, 40).width(1, 20, 20).addresses(1, 5, 300);
    atom.physical(1).view(0);
    atom.enums[184] = 1;
    atom.content = "1101";
    NODE_PTR node = netlist.get_node(1);
    EXPECT_EQ(9u, U2B2_RAM_UTIL::get_address_width(node, CDB_RAM_PORT_A));
    EXPECT_EQ(10u, U2B2_RAM_UTIL::get_address_width(node, CDB_RAM_PORT_B));
    EXPECT_EQ(2u, U2B2_RAM_UTIL::get_byte_enable_width(node, CDB_RAM_PORT_B));
    EXPECT_EQ(40u, U2B2_RAM_UTIL::get_data_width(node, CDB_RAM_PORT_A));
    EXPECT_EQ(20u, U2B2_RAM_UTIL::get_data_width_mode(node, CDB_RAM_PORT_B));
    EXPECT_EQ(5u, U2B2_RAM_UTIL::get_first_address(node, CDB_RAM_PORT_B));
    EXPECT_EQ(300u, U2B2_RAM_UTIL::get_last_address(node, CDB_RAM_PORT_B));
    EXPECT_EQ(CDB_RAM_PORT_B, U2B2_RAM_UTIL::get_physical_port(node));
    EXPECT_EQ(CDB_RAM_PORT_A, U2B2_RAM_UTIL::get_content_view(node));
    EXPECT_EQ(static_cast<CDB_ECC_PIPELINE_STAGE_ENABLED_ENUM>(1), U2B2_RAM_UTIL::get_ecc_pipeline_stage_enabled(node));
    EXPECT_EQ("1101", U2B2_RAM_UTIL::get_content(node).to_string());
}

TEST(RamUtil, FlagSetTakesExactly87Bits) {
    NETLIST_OF_ATOMS netlist;
    ATOM& atom = netlist.add(1, 0);
    atom.flag(0, 86);
    EXPECT_TRUE(U2B2_RAM_UTIL::ram_mode_is(netlist.get_node(1), CDB_RAM_PORT_A, static_cast<CDB_RAM_FLAG_ENUM>(86)));
    EXPECT_EQ(87, CDB_RAM_FLAG_MAX);
    for (uint32_t bits : {86u, 88u, 0u}) {
        // Only port B's vector gets a wrong size. The size must match exactly: one bit short, one
        // bit over and empty all fail the same check.
        atom.flags[1] = VTL_BOOL_VECTOR(bits);
        EXPECT_EQ("rhs.size() == MAX_SIZE",
                  error_of([&] { U2B2_RAM_UTIL::get_ram_mode_by_value(netlist.get_node(1), CDB_RAM_PORT_B); }))
            << bits << " bits";
    }
}

TEST(RamUtil, FlagSetMembers) {
    U2B2_RAM_UTIL::RAM_FLAGS flags;
    EXPECT_FALSE(flags.any());
    flags.set(CDB_RAM_FLAG_TRUE_DUAL_PORT);
    flags.set(static_cast<CDB_RAM_FLAG_ENUM>(86));
    EXPECT_TRUE(flags.is_set(CDB_RAM_FLAG_TRUE_DUAL_PORT));
    EXPECT_EQ(29, CDB_RAM_FLAG_TRUE_DUAL_PORT);
    // Reading and writing treat an outside flag differently: is_set answers false, while set
    // throws below.
    EXPECT_FALSE(flags.is_set(CDB_RAM_FLAG_INVALID)) << "outside the set reads as clear";
    EXPECT_FALSE(flags.is_set(static_cast<CDB_RAM_FLAG_ENUM>(87)));
    EXPECT_EQ("flag < MAX_SIZE", error_of([&] { flags.set(static_cast<CDB_RAM_FLAG_ENUM>(87)); }));
    flags.clear(CDB_RAM_FLAG_TRUE_DUAL_PORT);
    EXPECT_FALSE(flags[CDB_RAM_FLAG_TRUE_DUAL_PORT]);
    EXPECT_TRUE(flags.any());
    EXPECT_EQ(87u, flags.get_bits().size());
    const U2B2_RAM_UTIL::RAM_FLAGS copy(flags.get_bits());
    EXPECT_EQ(flags, copy);
}

// is_set reads this flag as clear, but ram_mode_is throws. The blank at the start of the expected
// text belongs to the message.
TEST(RamUtil, RamModeIsRefusesTheInvalidFlag) {
    FLAGGED f({1}, {});
    EXPECT_EQ(" There was a call made to U2B2_RAM_UTIL::ram_mode_is() with the argument CDB_RAM_FLAG_INVALID which "
              "is invalid.",
              error_of([&] { U2B2_RAM_UTIL::ram_mode_is(f.node(), CDB_RAM_PORT_A, CDB_RAM_FLAG_INVALID); }));
}

TEST(RamUtil, ModeWriteModeAndFlowThrough) {
    // When several mode flags are set, the lower number wins in these cases: 29 with 4 gives 4,
    // and 1 with 3 gives 1. Write modes do likewise, 78 with 79 giving 78. Flag 79 alone leaves
    // the RAM mode at -1, the answer when no mode flag is set.
    const struct {
        std::initializer_list<int> a;
        int ram_mode;
        int write_mode;
    } modes[] = {
        {{}, -1, -1},       {{29, 4}, 4, -1},  {{3, 29}, 3, -1},   {{1, 3}, 1, -1},
        {{29}, 29, -1},     {{79}, -1, 79},    {{78, 79}, -1, 78}, {{77, 79}, -1, 77},
    };
    for (const auto& c : modes) {
        FLAGGED f(c.a, {});
        EXPECT_EQ(c.ram_mode, U2B2_RAM_UTIL::get_ram_mode(f.node()));
        EXPECT_EQ(c.write_mode, U2B2_RAM_UTIL::get_write_mode(f.node(), CDB_RAM_PORT_A));
    }
    // Flag 75 or 76 answers 1. Flag 55 alone answers 0, as an empty set does, but 55 together with
    // 76 is a contradiction and throws.
    const struct {
        std::initializer_list<int> b;
        const char* answer;  // "1", "0" or the error
    } flows[] = {{{75}, "1"}, {{76}, "1"}, {{55}, "0"}, {{}, "0"}, {{76, 55}, "old_data == false"}};
    for (const auto& c : flows) {
        FLAGGED f({}, c.b);
        std::string got;
        const std::string error =
            error_of([&] { got = U2B2_RAM_UTIL::get_same_port_flow_thru(f.node(), CDB_RAM_PORT_B) ? "1" : "0"; });
        EXPECT_EQ(c.answer, error.empty() ? got : error);
    }
}

// Port-A flags, port-B flags, the port asked about, the answer or the error.
struct PORT_CASE {
    std::initializer_list<int> a;
    std::initializer_list<int> b;
    int port;
    const char* answer;
};

template <class ASK>
void check_ports(const char* what, const std::initializer_list<PORT_CASE>& cases, ASK ask) {
    for (const PORT_CASE& c : cases) {
        FLAGGED f(c.a, c.b);
        int got = 0;
        const std::string error = error_of([&] { got = ask(f.node(), c.port); });
        EXPECT_EQ(c.answer, error.empty() ? std::to_string(got) : error) << what << " of port " << c.port;
    }
}

TEST(RamUtil, ClocksAndClears) {
    // Flag 24 on port A is refused even when the question is about a port-B input such as 93. In
    // these cases a port-B input gets a clock when port A carries mode flag 3 or 29 and port B
    // carries flag 11; flag 24 on port B then picks 34 over 33. Without the mode flag the answer
    // is 9224, even with 11 and 24 set.
    check_ports("input clock",
                {{{24}, {}, 81, "Port A input clock should always be clock 0"},
                 {{24}, {}, 93, "Port A input clock should always be clock 0"},
                 {{}, {11, 24}, 93, "9224"},
                 {{3}, {11}, 93, "33"},
                 {{29}, {11, 24}, 108, "34"},
                 {{3}, {}, 172, "9224"},
                 {{}, {}, 81, "33"},
                 {{}, {}, 171, "33"},
                 {{}, {}, 50, "Unsupported input port for clock found"}},
                [](const NODE_PTR& n, int p) { return U2B2_RAM_UTIL::get_clock_used(n, in(p)); });
    // Flag 9 on the port asked about gives its output a clock, and flag 26 moves it from 33 to 34.
    // Port B needs no mode flag on port A here, unlike its inputs.
    check_ports("output clock",
                {{{9}, {}, 41, "33"},
                 {{9, 26}, {}, 41, "34"},
                 {{}, {9, 26}, 42, "34"},
                 {{}, {}, 41, "9224"},
                 {{}, {}, 43, "Unsupported output port for clock found"}},
                [](const NODE_PTR& n, int p) { return U2B2_RAM_UTIL::get_clock_used(n, out(p)); });
    // Flag 20 turns the clear on and 25 moves it from 37 to 38. For port B they count only if port
    // A has a mode flag: the same {20, 25} gives 38 with flag 3 and 9224 without.
    check_ports("input clear",
                {{{20}, {}, 107, "37"},
                 {{}, {}, 107, "9224"},
                 {{3}, {20, 25}, 108, "38"},
                 {{}, {20, 25}, 108, "9224"},
                 {{29}, {20}, 108, "37"},
                 {{}, {}, 50, "Unsupported input port for clear found"}},
                [](const NODE_PTR& n, int p) { return U2B2_RAM_UTIL::get_clear_used(n, in(p)); });
    // Flags 21 and 27 play the parts that 20 and 25 play for inputs. Port B depends on port A's
    // mode flag here too, although its output clock does not.
    check_ports("output clear",
                {{{21, 27}, {}, 41, "38"},
                 {{21}, {}, 41, "37"},
                 {{}, {21}, 42, "9224"},
                 {{3}, {21}, 42, "37"},
                 {{29}, {21, 27}, 42, "38"},
                 {{}, {}, 44, "Unsupported output port for clear found"}},
                [](const NODE_PTR& n, int p) { return U2B2_RAM_UTIL::get_clear_used(n, out(p)); });
}

TEST(RamUtil, ClockEnablesByRegisterKind) {
    // Kind 0 reads flags 65 to 68 and kind 1 reads 69 to 72. The first two of each group give
    // enables 39 and 40, the last two 41 and 42, for clocks 33 and 34 in turn. A flag for the
    // other clock gives 9224, as kind 0 with clock 33 and flag 66 shows. Either port may hold the
    // flag, so 68 works from both.
    const struct {
        int kind;
        int clock;
        std::initializer_list<int> a;
        std::initializer_list<int> b;
        const char* answer;
    } cases[] = {
        {0, 33, {65}, {}, "39"},   {0, 33, {67}, {}, "41"},  {0, 33, {66}, {}, "9224"}, {0, 34, {}, {66}, "40"},
        {0, 34, {68}, {}, "42"},   {0, 34, {}, {68}, "42"},  {1, 33, {69}, {}, "39"},   {1, 33, {71}, {}, "41"},
        {1, 34, {}, {70}, "40"},   {1, 34, {72}, {}, "42"},  {2, 33, {71}, {}, "9224"}, {2, 34, {}, {70}, "40"},
        {2, 34, {72}, {72}, "9224"}, {3, 33, {65}, {}, "9224"}, {3, 50, {}, {}, "9224"},
        {0, 50, {}, {}, "clock == DB_CLOCK1"},  {2, 37, {}, {}, "clock == DB_CLOCK1"},
    };
    // Kind 2 takes flag 70 but ignores 71 and 72. Kind 3 answers 9224 even for clock 50, while
    // kinds 0 and 2 throw when the clock is neither 33 nor 34.
    for (const auto& c : cases) {
        FLAGGED f(c.a, c.b);
        int got = 0;
        const std::string error = error_of([&] {
            got = U2B2_RAM_UTIL::get_enable_for_clock(f.node(), in(c.clock),
                                                      static_cast<U2B2_RAM_UTIL::REGISTER_TYPE>(c.kind));
        });
        EXPECT_EQ(c.answer, error.empty() ? std::to_string(got) : error) << "kind " << c.kind << " clock " << c.clock;
    }
}

TEST(RamUtil, BistOffAnswersOneForEveryAtom) {
    NETLIST_OF_ATOMS netlist;
    // Entry 185 is the value get_bist_ena reads when the switch is on. Storing 0 in one atom and 1
    // in the other shows that neither matters while it is off.
    netlist.add(1, 0).enums[185] = 0;
    netlist.add(2, 0).enums[185] = 1;
    EXPECT_EQ(1, U2B2_RAM_UTIL::get_bist_ena(netlist.get_node(1)));
    EXPECT_EQ(1, U2B2_RAM_UTIL::get_bist_ena(netlist.get_node(2)));
    // Read once: switching it on later changes nothing in this process.
    cfg_test_set_value("m20k_allow_use_of_bist_feature", "on");
    EXPECT_EQ(1, U2B2_RAM_UTIL::get_bist_ena(netlist.get_node(1)));
    cfg_test_clear_value("m20k_allow_use_of_bist_feature");
}

TEST(RamUtil, BistOnReadsTheNode) {
    // The switch must be on before the first get_bist_ena call of the process, because it is read
    // once. After a test that read it as off, this atom would answer 1, so this test needs a
    // process of its own.
    cfg_test_set_value("m20k_allow_use_of_bist_feature", "on");
    NETLIST_OF_ATOMS netlist;
    netlist.add(1, 0).enums[185] = 0;
    EXPECT_EQ(0, U2B2_RAM_UTIL::get_bist_ena(netlist.get_node(1)));
    cfg_test_clear_value("m20k_allow_use_of_bist_feature");
}

TEST(RamUtil, SliceInformationByAtomKindPortAndBit) {
    CDB_ATOM_NODE ram(CDB_ATOM_CALDRIX_RAM), lutram(CDB_ATOM_CALDRIX_LUTRAM);
    const CDB_RAM_SLICE_INFO ram_b3{1, 3, 0, 511}, lutram_7{0, 7, 0, 31};
    // For the RAM the last two numbers are port 1 and bit 3; for the LUTRAM the bit, 7, comes
    // first and is followed by 0.
    cga_set_ram_slice_info(&ram, 0, 1, 3, ram_b3);
    cga_set_ram_slice_info(&lutram, 3, 7, 0, lutram_7);
    NODE_PTR ram_node(new U2B2_NETLIST::ATOM_NODE(&ram));
    NODE_PTR lutram_node(new U2B2_NETLIST::ATOM_NODE(&lutram));
    // The terms come from a separate netlist, since the lookup takes the atom from the node and
    // only the type and index from the term.
    NETLIST_OF_ATOMS terms;
    terms.add(9, 0).out("PORTBDATAOUT", 8).out("PORTADATAOUT", 8).out("PORTAADDR", 1);
    NODE_PTR holder = terms.get_node(9);
    auto term = [&](const char* type, unsigned short i) { return holder->get_oterm_by_type(OTERM_SYMBOL(type), i); };

    EXPECT_EQ(ram_b3, U2B2_RAM_UTIL::get_slice_info(ram_node, term("PORTBDATAOUT", 3)));
    EXPECT_EQ(lutram_7, U2B2_RAM_UTIL::get_slice_info(lutram_node, term("PORTADATAOUT", 7)));
    EXPECT_EQ("Could not retrieve CGA parameter",
              error_of([&] { U2B2_RAM_UTIL::get_slice_info(ram_node, term("PORTADATAOUT", 3)); }));
    EXPECT_EQ("!oterm.is_null()",
              error_of([&] { U2B2_RAM_UTIL::get_slice_info(ram_node, U2B2_NETLIST::OTERM_PTR()); }));
    EXPECT_EQ("oterm->get_type() == \"PORTBDATAOUT\"",
              error_of([&] { U2B2_RAM_UTIL::get_slice_info(ram_node, term("PORTAADDR", 0)); }));
    CDB_ATOM_NODE ff(CDB_ATOM_CALDRIX_FF);
    NODE_PTR ff_node(new U2B2_NETLIST::ATOM_NODE(&ff));
    EXPECT_EQ("node->get_basic_type() == ram_symbol",
              error_of([&] { U2B2_RAM_UTIL::get_slice_info(ff_node, term("PORTBDATAOUT", 3)); }));
    // A node that is no view of a compiler atom has no slice record.
    EXPECT_EQ("Could not retrieve CGA parameter",
              error_of([&] { U2B2_RAM_UTIL::get_slice_info(terms.get_node(9), term("PORTBDATAOUT", 3)); }));
    cga_clear_ram_slice_info(&ram);
    EXPECT_EQ("Could not retrieve CGA parameter",
              error_of([&] { U2B2_RAM_UTIL::get_slice_info(ram_node, term("PORTBDATAOUT", 3)); }));
    // Leaves no record behind for the local atoms, whose addresses later tests could reuse.
    cga_clear_all_ram_slice_info();
}

// A bit pattern no word boundary repeats.
VTL_BOOL_VECTOR pattern(uint32_t n, uint32_t seed) {
    VTL_BOOL_VECTOR v(n);
    uint32_t x = seed * 2654435761u + 1;
    for (uint32_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Bit 16 is used because the lowest bits of such a generator repeat with very short
        // periods; bit 0 just alternates.
        if ((x >> 16) & 1u) v.set(i);
    }
    return v;
}

TEST(RamCopy, CopiesRangesAtAnyAlignmentAndNothingElse) {
    // Source bits first to end - 1 go to the destination from bit at on. The cases cover an empty
    // range, aligned runs and shifted ones: {3, 35, 1} moves 32 bits to 1..32 and crosses a
    // multiple of 32 on both sides.
    const struct {
        int first, end, at;
    } cases[] = {{0, 0, 0},    {0, 32, 0},   {0, 512, 0},   {5, 6, 70},    {3, 35, 1},   {31, 97, 64},
                 {64, 576, 7}, {1, 300, 33}, {100, 101, 0}, {0, 700, 300}, {17, 1000, 0}, {32, 1024, 0}};
    const VTL_BOOL_VECTOR source = pattern(1024, 1);
    for (const auto& c : cases) {
        VTL_BOOL_VECTOR destination = pattern(1100, 2);
        const VTL_BOOL_VECTOR before = destination;
        EXPECT_EQ(static_cast<uint32_t>(c.end - c.first), cdb_ram_copy(source, c.first, c.end, destination, c.at));
        for (uint32_t i = 0; i < destination.size(); ++i) {
            // Maps a destination bit back to its source bit: for {5, 6, 70}, bit 70 comes from 70
            // - 70 + 5 = 5. The arithmetic is signed because bits below at can give a negative
            // number, which inside then rules out.
            const int from = static_cast<int>(i) - c.at + c.first;
            const bool inside = static_cast<int>(i) >= c.at && from < c.end;
            ASSERT_EQ(inside ? source.test(static_cast<uint32_t>(from)) : before.test(i), destination.test(i))
                << "bit " << i << " of copy " << c.first << ".." << c.end << " at " << c.at;
        }
    }
}

TEST(RamCopy, ChecksTheWholeRangeBeforeWriting) {
    const VTL_BOOL_VECTOR source = pattern(100, 3);
    // The cases are a source range one bit too long, a reversed range, a negative first, a
    // negative at, and two writes that pass the end by one bit: 101 + 100 and 191 + 10 are both
    // 201 of 200.
    const struct {
        int first, end, at;
        uint32_t destination_bits;
    } cases[] = {{0, 101, 0, 200}, {50, 40, 0, 200}, {-1, 10, 0, 200}, {0, 10, -1, 200},
                 {0, 100, 101, 200}, {90, 100, 191, 200}};
    for (const auto& c : cases) {
        VTL_BOOL_VECTOR destination = pattern(c.destination_bits, 4);
        const VTL_BOOL_VECTOR before = destination;
        const std::string error = error_of([&] { cdb_ram_copy(source, c.first, c.end, destination, c.at); });
        EXPECT_NE(std::string::npos, error.find("cdb_ram_copy: bits")) << error;
        // The destination holds a pattern and not zeros, so bits written before the throw would
        // show as a difference.
        EXPECT_EQ(before, destination);
    }
}

}  // namespace

// A RAM atom made through the atom view: its terms carry the type names the
// binders compare, and those types' numbers are the ones the clock and clear
// queries answer for (port A on clock 0, port B here on clock 1 and clear 1).
TEST(RamUtilAtomView, RealRamTermsNameTheTypesTheQueriesRead) {
    u2test::NETLIST_BUILDER b;
    CDB_ATOM_NODE* ram = b.atom(1, CDB_ATOM_CALDRIX_RAM, "top|ram");
    struct TERM {
        DB_INPUT_PORT_TYPE type;
        const char* name;
        int clock;
    };
    // Listed in the order in which the view walks the terms, as the loop below compares by
    // position.
    const TERM inputs[] = {
        {DB_INPUT_PORTADATAIN, "PORTADATAIN", 33},   {DB_INPUT_PORTAADDR, "PORTAADDR", 33},
        {DB_INPUT_PORTABYTEENAMASKS, "PORTABYTEENAMASKS", 33}, {DB_INPUT_PORTAWE, "PORTAWE", 33},
        {DB_INPUT_PORTARE, "PORTARE", 33},           {DB_INPUT_PORTAADDRSTALL, "PORTAADDRSTALL", 33},
        {DB_INPUT_PORTBDATAIN, "PORTBDATAIN", 34},   {DB_INPUT_PORTBADDR, "PORTBADDR", 34},
        {DB_INPUT_PORTBBYTEENAMASKS, "PORTBBYTEENAMASKS", 34}, {DB_INPUT_PORTBWE, "PORTBWE", 34},
        {DB_INPUT_PORTBRE, "PORTBRE", 34},           {DB_INPUT_PORTBADDRSTALL, "PORTBADDRSTALL", 34}};
    for (const TERM& t : inputs) u2test::NETLIST_BUILDER::iterm(ram, t.type);
    u2test::NETLIST_BUILDER::oterm(ram, DB_OUTPUT_PORTADATAOUT);
    u2test::NETLIST_BUILDER::oterm(ram, DB_OUTPUT_PORTBDATAOUT);
    auto flags = [&](int port, std::initializer_list<int> on) {
        CDB_PARAM_VALUE v;
        // The flag set accepts exactly 87 bits, so the vector gets its full size before single
        // flags are set.
        v.bits.assign(87, false);
        for (int n : on) v.bits[n] = true;
        ram->set_parameter(CDB_PARAM_KEY{CDB_PARAM_BITS_AT, 0, port, 0}, v);
    };
    flags(0, {3, 9, 20, 21});           // simple dual port; output and input registers cleared
    // Flags 24 and 26 choose clock 34 for inputs and outputs, 25 and 27 choose clear 38. Flag 11
    // takes effect for the inputs because port A has mode flag 3.
    flags(1, {9, 11, 20, 21, 24, 25, 26, 27});  // port B on clock 1 and clear 1
    U2B2_NETLIST::ATOM_NETLIST view(b.netlist.get(), nullptr);
    const NODE_PTR node = view.get_node(1);
    const DBS_TRANSLATOR names;
    std::size_t seen = 0;
    for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next(), ++seen) {
        // Stops the test before inputs is read past its end if the view offers more terms; the
        // count after the loop catches fewer.
        ASSERT_LT(seen, std::size(inputs));
        const TERM& t = inputs[seen];
        SCOPED_TRACE(t.name);
        const U2B2_NETLIST::ITERM_PTR term = it->get();
        EXPECT_EQ(term->get_type(), ITERM_SYMBOL(t.name));
        const DB_INPUT_PORT_TYPE number = names.get_input_port_type_by_string(term->get_type().cname());
        EXPECT_EQ(t.type, number);
        EXPECT_EQ(t.clock, static_cast<int>(U2B2_RAM_UTIL::get_clock_used(node, number)));
    }
    EXPECT_EQ(std::size(inputs), seen);
    EXPECT_EQ(37, static_cast<int>(U2B2_RAM_UTIL::get_clear_used(node, DB_INPUT_PORTABYTEENAMASKS)));
    EXPECT_EQ(38, static_cast<int>(U2B2_RAM_UTIL::get_clear_used(node, DB_INPUT_PORTBBYTEENAMASKS)));
    const struct {
        const char* name;
        int clock, clear;
    } outputs[] = {{"PORTADATAOUT", 33, 37}, {"PORTBDATAOUT", 34, 38}};
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.name);
        const U2B2_NETLIST::OTERM_PTR term = node->get_oterm_by_type(OTERM_SYMBOL(o.name), 0);
        ASSERT_NE(nullptr, term.get());
        const DB_OUTPUT_PORT_TYPE number = names.get_output_port_type_by_string(term->get_type().cname());
        EXPECT_EQ(o.clock, static_cast<int>(U2B2_RAM_UTIL::get_clock_used(node, number)));
        EXPECT_EQ(o.clear, static_cast<int>(U2B2_RAM_UTIL::get_clear_used(node, number)));
    }
}
