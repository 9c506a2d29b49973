// The ALM model and the element: static data built once, fan-out limits of
// the description, the population of an element from its atoms, the LEIM
// allocation and the staged solve over a table of ALM scenarios.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diagpost.h"
#include "u2b2_alm_tables_auto.h"
#include "u2b2_solver_test_support.h"

using namespace soltest;
using u2test::internal_error_of;

// Edges compare and print in the tests (found by argument lookup).
inline bool operator==(const SOLVER_HARDWARE_NETLIST_EDGE& a, const SOLVER_HARDWARE_NETLIST_EDGE& b) {
    return a.connecting_block == b.connecting_block && a.connecting_pin == b.connecting_pin;
}
// A failed comparison then prints as block.pin, so 14.1 is pin 1 of block 14.
inline std::ostream& operator<<(std::ostream& os, const SOLVER_HARDWARE_NETLIST_EDGE& e) {
    return os << e.connecting_block << "." << e.connecting_pin;
}

namespace {
using SLOTS = std::vector<unsigned>;

// One row of the solve table. The expected mode is compared on failing rows too, so a row that
// fails must still name the mode the element is left in.
struct SCENARIO {
    const char* name;
    // Creates the atoms and returns their ids by slot: 0 and 3 hold the LUTs, 1 and 2 the
    // registers of the first half, 4 and 5 those of the second. kNone leaves a slot empty.
    std::function<SLOTS(ALM_ATOMS&)> build;
    int mode;
    // 0 means solved and switches on the routing checks in the test body; the failing rows expect
    // 1 or 2.
    int result;
    // Runs after the common checks; a null function skips it.
    std::function<void(const SOLVER_HARDWARE_ALE&)> check;
};

SOLVER_HARDWARE_NETLIST_EDGE edge(int block, int pin) { return {block, pin}; }
// Looks from the sink back to its driver: the edge names the block and output pin feeding this
// input, or SOLVER_UNCONNECTED as the block when nothing does.
SOLVER_HARDWARE_NETLIST_EDGE in(const SOLVER_HARDWARE_ALE& ale, int block, int pin) {
    return ale.get_netlist()->get_input_pin(block, pin).edge;
}

// The checks use raw block numbers: 0 is the input block, 14 and 15 the two LUTs, 16 and 17 the
// registers of the first half. A LEIM sits at its number plus 2, so E0 (1) is block 3, DC0 (2) is
// block 4 and F1 (7) is block 9.
const SCENARIO kScenarios[] = {
    {"FracturedTwoLuts",
     [](ALM_ATOMS& a) {
         a.lut(1, 4);
         a.lut(2, 3);
         return SLOTS{1, kNone, kNone, 2, kNone, kNone};
     },
     0, 0,
     [](const SOLVER_HARDWARE_ALE& ale) {
         EXPECT_EQ(in(ale, 21, 0), edge(14, ZW_ALE_LUT_OUT_COMB));  // the first push route of each LUT
         EXPECT_EQ(in(ale, 23, 0), edge(15, ZW_ALE_LUT_OUT_COMB));
     }},
    {"VccLutFeedsRegister",
     [](ALM_ATOMS& a) {
         CDB_ATOM_NODE* ff = a.ff(5);
         // The register's data is a constant, not a net, so nothing from the input block can feed
         // it. The solver has to turn the empty LUT 0 into a source of VCC.
         NETLIST_BUILDER::iterm(ff, DB_INPUT_REG_DATA_IN)->set_tie(CDB_NET_ITERM::TIE_VCC);
         a.lut(2, 3);
         return SLOTS{kNone, 5, kNone, 2, kNone, kNone};
     },
     0, 0,
     [](const SOLVER_HARDWARE_ALE& ale) {
         // -2 marks a LUT block the solver took for its own use. An empty block has -1, and one
         // filled from a slot has the atom's id.
         EXPECT_EQ(ale.get_netlist()->get_block(14).atom_id, -2);
         EXPECT_EQ(in(ale, 16, 0), edge(14, 1));
     }},
    {"VccLutInSixInputModeFails",
     [](ALM_ATOMS& a) {
         // The six-input LUT occupies block 14, so the place that made VCC in the scenario above
         // is gone and the tied register cannot be served.
         a.lut(1, 6);
         CDB_ATOM_NODE* ff = a.ff(5);
         NETLIST_BUILDER::iterm(ff, DB_INPUT_REG_DATA_IN)->set_tie(CDB_NET_ITERM::TIE_VCC);
         return SLOTS{1, 5, kNone, kNone, kNone, kNone};
     },
     1, 2, nullptr},
    {"SharedWireLut",
     [](ALM_ATOMS& a) {
         // Both registers read one net, so a single pass-through LUT is enough: block 14 takes the
         // net on one pin and its Combout, pin 1, drives both data inputs.
         CDB_ATOM_OTERM* d = a.source();
         ALM_ATOMS::read(d, a.ff(5), DB_INPUT_REG_DATA_IN);
         ALM_ATOMS::read(d, a.ff(6), DB_INPUT_REG_DATA_IN);
         return SLOTS{kNone, 5, 6, kNone, kNone, kNone};
     },
     0, 0,
     [](const SOLVER_HARDWARE_ALE& ale) {
         EXPECT_EQ(ale.get_netlist()->get_block(14).atom_id, -2);
         EXPECT_EQ(in(ale, 16, 0), edge(14, 1));
         EXPECT_EQ(in(ale, 17, 0), edge(14, 1));
         EXPECT_EQ(in(ale, 14, ZW_ALE_LUT_IN_C), edge(4, 0));  // LEIM DC0 reaches pin C
     }},
    {"DifferentSyncDataNetsFail",
     [](ALM_ATOMS& a) {
         // Both LUT places are taken, so no pass-through LUT can be made, and the two registers
         // read different nets. In the next scenario the registers share one net and the solve
         // succeeds.
         a.lut(1, 3);
         a.lut(2, 3);
         ALM_ATOMS::read(a.source(), a.ff(5), DB_INPUT_REG_DATA_IN);
         ALM_ATOMS::read(a.source(), a.ff(6), DB_INPUT_REG_DATA_IN);
         return SLOTS{1, 5, 6, 2, kNone, kNone};
     },
     0, 2, nullptr},
    {"RetryRoutesSyncDataThroughF1",
     [](ALM_ATOMS& a) {
         // In mode 1 a six-input LUT 0 uses LEIMs A, B, DC0, DC1, E0 and F0. That leaves E1 and
         // F1, which is why the synchronous data has to end up on F1.
         a.lut(1, 6);
         // Registers without outputs: both output drivers of the half stay
         // for the LUT.
         CDB_ATOM_OTERM* s = a.source();
         ALM_ATOMS::read(s, a.b.atom(5, CDB_ATOM_CALDRIX_FF), DB_INPUT_SDATA);
         ALM_ATOMS::read(s, a.b.atom(6, CDB_ATOM_CALDRIX_FF), DB_INPUT_SDATA);
         return SLOTS{1, 5, 6, kNone, kNone, kNone};
     },
     1, 0,
     [](const SOLVER_HARDWARE_ALE& ale) {
         EXPECT_EQ(in(ale, 16, ZW_ALE_FF_IN_SDATA), edge(9, 0));  // LEIM F1
         EXPECT_EQ(in(ale, 17, ZW_ALE_FF_IN_SDATA), edge(9, 0));
         // Only the driving block is compared, since which input pin carries the net does not
         // matter here. Block 0 as driver shows that E0 is in use.
         EXPECT_EQ(in(ale, 3, 0).connecting_block, 0);  // LEIM E0 went to the LUT
     }},
    {"TwoSixInputLutsFailTheLutPull",
     [](ALM_ATOMS& a) {
         // Mode 9 gives each LUT six LEIMs, but A, B, DC0 and DC1 are common to both. The eight
         // LEIMs can therefore serve two six-input LUTs only when four of their nets are shared.
         a.lut(1, 6);
         a.lut(2, 6);
         return SLOTS{1, kNone, kNone, 2, kNone, kNone};
     },
     9, 1, nullptr},
    {"SevenInputLutReadsGThroughLut1D",
     [](ALM_ATOMS& a) {
         // No LEIM leads to pin G in the mode tables. In mode 2 LUT 1 keeps a single LEIM, E1 on
         // its pin D, and the seventh input enters there.
         a.lut(1, 7);
         return SLOTS{1, kNone, kNone, kNone, kNone, kNone};
     },
     2, 0,
     [](const SOLVER_HARDWARE_ALE& ale) {
         EXPECT_EQ(in(ale, 15, ZW_ALE_LUT_IN_D), edge(12, 0));
         EXPECT_EQ(in(ale, 14, ZW_ALE_LUT_IN_G).connecting_block, SOLVER_UNCONNECTED);
         // The bindings are one flat array with LUT 1's row after LUT 0's. The seventh input is
         // bound in LUT 1's row but still names atom 1, because it belongs to the LUT in slot 0.
         EXPECT_EQ(ale.m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS + ZW_ALE_LUT_IN_D].m_atom_id, 1u);
         EXPECT_EQ(ale.m_lut_data_inputs[ZW_ALE_LUT_IN_G].m_atom_id, kNone);
     }},
    {"SixInputLut1",
     [](ALM_ATOMS& a) {
         // The mode depends on the slot as well as the size: six inputs in slot 0 give mode 1, the
         // same LUT in slot 3 gives mode 3.
         a.lut(2, 6);
         return SLOTS{kNone, kNone, kNone, 2, kNone, kNone};
     },
     3, 0, nullptr},
    {"SevenInputLut1",
     [](ALM_ATOMS& a) {
         // Mirror image of mode 2: the seventh input of LUT 1 comes in on pin D of LUT 0, so its
         // binding is in the first row and names atom 2.
         a.lut(2, 7);
         return SLOTS{kNone, kNone, kNone, 2, kNone, kNone};
     },
     4, 0,
     [](const SOLVER_HARDWARE_ALE& ale) {
         EXPECT_EQ(ale.m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS + ZW_ALE_LUT_IN_G].m_atom_id, kNone);
         EXPECT_EQ(ale.m_lut_data_inputs[ZW_ALE_LUT_IN_D].m_atom_id, 2u);
     }},
    {"AdderWithSumOut",
     [](ALM_ATOMS& a) {
         // The third argument keeps the combinational output inside; only the sums leave, through
         // the sinks below.
         CDB_ATOM_NODE* l0 = a.lut(1, 2, false);
         CDB_ATOM_NODE* l1 = a.lut(2, 2, false);
         a.sink(NETLIST_BUILDER::oterm(l0, DB_OUTPUT_SUM_OUT));
         a.sink(NETLIST_BUILDER::oterm(l1, DB_OUTPUT_SUM_OUT));
         ALM_ATOMS::read(NETLIST_BUILDER::oterm(l0, DB_OUTPUT_CARRY_OUT), l1, DB_INPUT_CARRY_IN);
         // The chain also needs a start from outside the element, otherwise LUT 0's carry input
         // would have no net to route.
         ALM_ATOMS::read(a.source(), l0, DB_INPUT_CARRY_IN);
         return SLOTS{1, kNone, kNone, 2, kNone, kNone};
     },
     8, 0,
     [](const SOLVER_HARDWARE_ALE& ale) {
         EXPECT_EQ(in(ale, 15, ZW_ALE_LUT_IN_CIN), edge(14, ZW_ALE_LUT_OUT_COUT));  // absorbed
         // The first carry comes through block 24, whereas the link between the two LUTs is a
         // direct edge that leaves the element at no point.
         EXPECT_EQ(in(ale, 14, ZW_ALE_LUT_IN_CIN), edge(24, 0));
     }},
    {"AdderWithShareChain",
     [](ALM_ATOMS& a) {
         CDB_ATOM_NODE* l0 = a.lut(1, 2, false);
         CDB_ATOM_NODE* l1 = a.lut(2, 2, false);
         a.sink(NETLIST_BUILDER::oterm(l0, DB_OUTPUT_SUM_OUT));
         a.sink(NETLIST_BUILDER::oterm(l1, DB_OUTPUT_SUM_OUT));
         // Same LUTs and sums as in the carry scenario, with the link and its outside feed moved
         // to another pair of ports. That alone changes the expected mode from 8 to 5.
         ALM_ATOMS::read(NETLIST_BUILDER::oterm(l0, static_cast<DB_OUTPUT_PORT_TYPE>(252)), l1,
                         static_cast<DB_INPUT_PORT_TYPE>(271));
         ALM_ATOMS::read(a.source(), l0, static_cast<DB_INPUT_PORT_TYPE>(271));
         return SLOTS{1, kNone, kNone, 2, kNone, kNone};
     },
     5, 0,
     [](const SOLVER_HARDWARE_ALE& ale) {
         EXPECT_EQ(in(ale, 15, ZW_ALE_LUT_IN_SHAREIN), edge(14, ZW_ALE_LUT_OUT_SHAREOUT));
     }},
    {"QuickFeedbackFromFf0",
     [](ALM_ATOMS& a) {
         CDB_ATOM_NODE* l0 = a.lut(1, 3);
         CDB_ATOM_NODE* ff = a.b.atom(5, CDB_ATOM_CALDRIX_FF);
         CDB_ATOM_OTERM* q = NETLIST_BUILDER::oterm(ff, DB_OUTPUT_REGOUT);
         a.sink(q);
         // The register's output both leaves the element and feeds the LUT beside it, so the LUT
         // can take it directly rather than through a LEIM.
         ALM_ATOMS::read(q, l0, DB_INPUT_DATAD);
         return SLOTS{1, 5, kNone, kNone, kNone, kNone};
     },
     0, 0,
     [](const SOLVER_HARDWARE_ALE& ale) {
         EXPECT_EQ(in(ale, 14, ZW_ALE_LUT_IN_D), edge(11, 0));
         // Block 11 stands in front of LUT 0's pin D, and its input 2 comes straight from register
         // 0. Without this path pin D would need LEIM E0 in mode 0.
         EXPECT_EQ(in(ale, 11, 2), edge(16, 0));
         EXPECT_EQ(in(ale, 3, 0).connecting_block, SOLVER_UNCONNECTED);  // LEIM E0 stays free
     }},
};

// gtest finds this by argument lookup and prints the name; without it a failing row would be shown
// as raw bytes.
void PrintTo(const SCENARIO& s, std::ostream* os) { *os << s.name; }

class SolverScenario : public SolverTest, public testing::WithParamInterface<SCENARIO> {};
}  // namespace

// Builds the row's atoms, solves them in a fresh element and compares result and mode. A solved
// element must also be fully routed, have bindings that agree with its edges and stay within the
// fan-out limits.
TEST_P(SolverScenario, SolvesToTheExpectedModeAndResult) {
    ALM_ATOMS atoms;
    const SLOTS slots = GetParam().build(atoms);
    unsigned six[SOLVER_ATOMS_PER_ALM];
    // The copy reads SOLVER_ATOMS_PER_ALM entries without a bounds check, so each build function
    // must return a full set of slots, with kNone for the unused ones.
    for (int i = 0; i < SOLVER_ATOMS_PER_ALM; ++i) six[i] = slots[i];
    SOLVER_HARDWARE_ALE ale;
    const int result = solve(ale, six, atoms.view());
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(ale.get_mode(), GetParam().mode);
    if (result == 0) {
        EXPECT_TRUE(fully_routed(ale));
        // A data-input binding sits exactly where a LUT pin is driven.
        for (int lut = 0; lut < 2; ++lut) {
            // Skips empty LUTs (-1) and those the solver made itself (-2). The latter have driven
            // pins but no atom in a slot that a binding could name.
            if (ale.get_netlist()->get_block(14 + lut).atom_id < 0) continue;
            // The comparison works both ways: a bound pin without a driver fails, and so does a
            // driven pin without a binding.
            for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin)
                EXPECT_EQ(ale.m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS * lut + pin].m_atom_id != kNone,
                          in(ale, 14 + lut, pin).connecting_block != SOLVER_UNCONNECTED)
                    << "LUT " << lut << " pin " << pin;
        }
        for (int block = 0; block < ZW_NUM_ALM_BLOCKS; ++block)
            for (int pin = 0; pin < ale.get_netlist()->get_block(block).get_num_output_pins(); ++pin) {
                const SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& out = ale.get_netlist()->get_output_pin(block, pin);
                EXPECT_LE(out.pin_fanout, out.pin_max_fanout);
            }
    }
    if (GetParam().check) GetParam().check(ale);
}

// The row name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Alm, SolverScenario, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<SCENARIO>& info) { return info.param.name; });

// A half of the ALM has two output drivers, and a register's Q reaches only
// its own (FF 0 driver 0, FF 1 driver 1). LUT 0 and two registers without a
// data input at z 1 and 2, all three leaving the element, are one output too
// many: the solve fails on LUT 0's combinational output, the way the
// hardware does. The same half with one of the three kept inside solves.
TEST_F(SolverTest, HalfWithThreeLeavingOutputsFailsOnTheLutOutput) {
    // The flags say which outputs leave the half. Three leaving outputs against two drivers fail;
    // clearing any one flag leaves two, which fit.
    struct CASE {
        const char* name;
        bool lut_leaves, ff0_leaves, ff1_leaves;
        int result;
    };
    const CASE cases[] = {
        {"LUT and both registers leave", true, true, true, 1},
        {"LUT inside", false, true, true, 0},
        {"FF 0 inside", true, false, true, 0},
        {"FF 1 inside", true, true, false, 0},
    };
    for (const CASE& c : cases) {
        ALM_ATOMS a;
        a.lut(1, 4, c.lut_leaves);
        CDB_ATOM_OTERM* clock = a.source();
        for (int k = 0; k < 2; ++k) {
            CDB_ATOM_NODE* ff = a.b.atom(5 + k, CDB_ATOM_CALDRIX_FF);
            // The registers get a clock and no data input, so they add no demand for LUTs or LEIMs
            // and the output drivers are the only thing in short supply.
            ALM_ATOMS::read(clock, ff, DB_INPUT_CLK);
            if (k == 0 ? c.ff0_leaves : c.ff1_leaves) a.sink(NETLIST_BUILDER::oterm(ff, DB_OUTPUT_REGOUT));
        }
        const unsigned slots[6] = {1, 5, 6, kNone, kNone, kNone};
        SOLVER_HARDWARE_ALE ale;
        EXPECT_EQ(solve(ale, slots, a.view()), c.result) << c.name;
        EXPECT_EQ(ale.get_mode(), 0) << c.name;
        int block = -1, pin = -1, was_input = -1, net = -1;
        // find_unrouted_pin returns 1 when nothing is left to route. Otherwise it fills in the pin
        // it stopped at, which the checks below compare.
        const bool unrouted = ale.get_netlist()->find_unrouted_pin(0, 1, block, pin, was_input, net) != 1;
        EXPECT_EQ(unrouted, c.result != 0) << c.name;
        if (unrouted) {
            EXPECT_EQ(block, 14) << c.name;
            EXPECT_EQ(pin, ZW_ALE_LUT_OUT_COMB) << c.name;
            EXPECT_EQ(was_input, 0) << c.name;
            // The registers keep their drivers even in the failing case, so the LUT is the one
            // that goes without.
            EXPECT_EQ(in(ale, 20, 0), edge(16, 0)) << c.name;  // each Q holds its own driver
            EXPECT_EQ(in(ale, 21, 0), edge(17, 0)) << c.name;
        }
    }
}

// The description is static and shared, so its limits are read without an element, and creating
// another LAB must leave it untouched.
TEST_F(SolverTest, AlmDescriptionFanoutsAndOneCopyPerProcess) {
    const SOLVER_HARDWARE_DESC* desc = SOLVER_HARDWARE_ALE::get_alm_desc();
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->get_max_fanout(3, 0), 5);  // LEIM E0: 1 + 4 connections
    for (int pin = 0; pin < 40; ++pin) EXPECT_EQ(desc->get_max_fanout(0, pin), 40);
    EXPECT_EQ(desc->get_max_fanout(4, 0), 3);   // LEIM DC0
    EXPECT_EQ(desc->get_max_fanout(14, 1), 5);  // LUT 0 Combout
    std::vector<std::string> lines;
    // The sink captures a local vector by reference. The previous sink has to be put back before
    // this test returns, or later messages would write to a dead object.
    MSG_DEBUG_SINK previous =
        msg_set_debug_sink([&](const char*, int, const std::string& text) { lines.push_back(text); });
    { SOLVER_HARDWARE_LAB second; }
    msg_set_debug_sink(previous);
    EXPECT_TRUE(lines.empty());  // a second LAB neither rebuilds nor prints the description
    EXPECT_EQ(SOLVER_HARDWARE_ALE::get_alm_desc(), desc);
    // The description already exists at this point, so a repeated call must stop with an internal
    // error whose text is the failed condition.
    EXPECT_EQ(internal_error_of([] { SOLVER_HARDWARE_ALE::initialize_alm_meta_data(); }),
              "meta_data_inited == false");
}

// Rows are indexed by mode, then LUT, then input A to G, and -1 means no LEIM reaches that pin. In
// mode 0 LUT 0 gets D from E0 (1) and has nothing on E or G.
TEST_F(SolverTest, LeimTracedMapsAndSharableMasks) {
    // LEIM numbers: F0 0, E0 1, DC0 2, A 3, B 4, DC1 5, E1 6, F1 7.
    const int traced[10][2][7] = {
        {{3, 4, 2, 1, -1, 0, -1}, {3, 4, 5, 6, -1, 7, -1}}, {{3, 4, 2, 5, 1, 0, -1}, {3, 4, 5, 2, 6, 7, -1}},
        {{3, 4, 2, 5, 1, 0, -1}, {-1, -1, -1, 6, -1, -1, -1}}, {{3, 4, 2, 5, 1, 0, -1}, {3, 4, 5, 2, 6, 7, -1}},
        {{-1, -1, -1, 1, -1, -1, -1}, {3, 4, 5, 2, 6, 7, -1}}, {{3, 4, 2, 1, -1, 0, -1}, {3, 4, 5, 6, -1, 7, -1}},
        {{3, 4, 2, 1, -1, 0, -1}, {3, 4, 5, 6, -1, 7, -1}},   {{3, 4, 2, 1, -1, 0, -1}, {3, 4, 5, 6, -1, 7, -1}},
        {{3, 4, 2, 1, -1, 0, -1}, {3, 4, 5, 6, -1, 7, -1}},   {{3, 4, 2, 5, 1, 0, -1}, {3, 4, 5, 2, 6, 7, -1}}};
    const int ab = (1 << 3) | (1 << 4);
    // A LEIM is sharable when it appears in both LUT rows of a mode. Mode 0 has only A and B in
    // common, 8 + 16 = 24; mode 1 adds DC0 and DC1, 24 + 4 + 32 = 60; modes 2 and 4 have none in
    // common.
    const int sharable[10] = {ab, ab | 4 | 32, 0, ab | 4 | 32, 0, ab, ab, ab, ab, ab | 4 | 32};
    for (int m = 0; m < 10; ++m) {
        EXPECT_EQ(leim_allocation_data.potentially_sharable_leims[m], sharable[m]) << "mode " << m;
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < 7; ++i) {
                EXPECT_EQ(leim_allocation_data.lut_input_to_leim[m][l][i], traced[m][l][i])
                    << "mode " << m << " LUT " << l << " input " << i;
                // The reverse table must lead back to the same input: mode 1 sends LUT 0's D to
                // LEIM 5, so entry 5 must hold 3. A -1 is skipped because it cannot serve as an
                // index.
                if (traced[m][l][i] >= 0) {
                    EXPECT_EQ(leim_allocation_data.leim_to_lut_input[m][l][traced[m][l][i]], i);
                }
            }
    }
    // The table counts set bits over a mask of the eight LEIMs: 0xff has 8, 0x1f has 5.
    EXPECT_EQ(leim_allocation_data.bit_counts[0xff], 8);
    EXPECT_EQ(leim_allocation_data.bit_counts[0x1f], 5);
}

namespace {
// LUT inputs on the input block for the allocation, nets as given.
struct LEIM_CASE {
    const char* name;
    int mode;
    // When set, an input must use the LEIM its own pin has in the mode table. When clear, it may
    // move to another pin of the LUT.
    bool fixed;
    // The net number is also the output pin of input block 0 that drives the LUT pin, so it must
    // stay below 40.
    std::vector<std::pair<int, int>> lut0;  // pin, net
    std::vector<std::pair<int, int>> lut1;
    // Runs once the LUT inputs are connected and before the allocation, mostly to make LEIMs busy;
    // may be null.
    std::function<void(SOLVER_HARDWARE_NETLIST&)> prepare;
    // Block of the register whose output may feed back into LUT 0, or -1 for none.
    int qfb0;
    // Unlike the staged solve, the allocation reports success as 1; the failing cases expect 2.
    int result;
    std::function<void(const SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map&)> check;
};
void PrintTo(const LEIM_CASE& c, std::ostream* os) { *os << c.name; }

const LEIM_CASE kLeimCases[] = {
    {"SameOnlyLeimTwiceFails", 7, false, {{0, 5}, {1, 6}}, {},
     [](SOLVER_HARDWARE_NETLIST& n) {
         n.connect(0, 20, 4, 0);  // DC0 and A busy: both inputs can only take B
         n.connect(0, 21, 5, 0);
     },
     -1, 2, nullptr},
    {"PartnersShareTheHigherOfAB", 0, false, {{0, 5}}, {{0, 5}},
     [](SOLVER_HARDWARE_NETLIST& n) {
         // These are block numbers, not LEIM numbers: all LEIM blocks except 5 (A) and 6 (B). The
         // nets 32 to 39 differ from net 5, so none of these LEIMs can serve it.
         for (int leim : {2, 3, 4, 7, 8, 9}) n.connect(0, 30 + leim, leim, 0);  // only A and B stay free
     },
     -1, 1,
     [](const SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map& m) {
         EXPECT_EQ(m.lut_inputs[0].inputs[0].assigned_leim, 4);
         EXPECT_EQ(m.lut_inputs[1].inputs[0].assigned_leim, 4);
         // The partner is an index into the other LUT's input list; each list has one entry here,
         // so it is 0.
         EXPECT_EQ(m.lut_inputs[0].inputs[0].partner_input, 0);
     }},
    {"CarriedNetIsTakenFirst", 0, false, {{0, 5}}, {{0, 5}},
     [](SOLVER_HARDWARE_NETLIST& n) {
         n.connect(0, 5, 5, 0);  // LEIM A carries net 5 already
         n.connect(5, 0, 1, 5);
         // Records that the LEIM's output carries net 5. The edges show that block 5 is in use,
         // and this field ties its output to the net.
         n.get_output_pin(5, 0).ale_input_routed_by_output = 5;
     },
     -1, 1,
     [](const SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map& m) {
         EXPECT_EQ(m.lut_inputs[0].inputs[0].assigned_leim, 3);  // pre-allocated
         EXPECT_EQ(m.lut_inputs[1].inputs[0].assigned_leim, 7);  // a free LEIM, F1 before the sharable ones
     }},
    {"FreePassPrefersUnsharableLeims", 0, false, {{0, 5}}, {}, nullptr, -1, 1,
     [](const SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map& m) {
         EXPECT_EQ(m.lut_inputs[0].inputs[0].assigned_leim, 2);  // DC0, not B
         // The input was connected at pin A but follows its LEIM: DC0 leads to pin C, so the net
         // ends on pin 2.
         EXPECT_EQ(m.lut_inputs[0].inputs[0].input_is_routed_to_this_lut_block_pin, 2);
     }},
    {"QuickFeedbackPseudoLeim", 0, false, {{3, 9}}, {},
     [](SOLVER_HARDWARE_NETLIST& n) {
         n.get_block(16).atom_id = 7;
         n.connect(16, 0, 20, 0);
         // Register 0's output carries net 9, the net LUT 0 wants on pin D, so it matches without
         // passing through the input block.
         n.get_output_pin(16, 0).ale_input_routed_by_output = 9;
         n.connect(0, 11, 3, 0);  // LEIM E0 busy
     },
     16, 1,
     [](const SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map& m) {
         // The feedback path is recorded under E0's number in its own field, and assigned_leim
         // stays -1. E0 itself can therefore be busy with another net.
         EXPECT_EQ(m.lut_inputs[0].inputs[0].assigned_qfb_leim, 1);
         EXPECT_EQ(m.lut_inputs[0].inputs[0].assigned_leim, -1);
         EXPECT_EQ(m.lut_inputs[0].inputs[0].input_is_routed_to_this_lut_block_pin, 3);
     }},
    {"FixedTablesHaveNoLeimForPinE", 0, true, {{0, 5}, {4, 6}}, {}, nullptr, -1, 2, nullptr},
    {"FixedTablesKeepThePin", 0, true, {{0, 5}, {3, 6}}, {}, nullptr, -1, 1,
     [](const SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map& m) {
         EXPECT_EQ(m.lut_inputs[0].inputs[0].assigned_leim, 3);
         // Entries are in list order, not pin order: entry 1 is the input on pin 3, whose LEIM in
         // mode 0 is E0.
         EXPECT_EQ(m.lut_inputs[0].inputs[1].assigned_leim, 1);
         EXPECT_EQ(m.lut_inputs[0].inputs[1].input_is_routed_to_this_lut_block_pin, 3);
     }},
};

class SolverLeims : public SolverTest, public testing::WithParamInterface<LEIM_CASE> {};
}  // namespace

// Puts the LUT inputs straight into a netlist, lets the case occupy LEIMs and runs the allocation
// alone, without an element or a solve around it.
TEST_P(SolverLeims, AllocatesAsTheTablesAllow) {
    const LEIM_CASE& c = GetParam();
    SOLVER_HARDWARE_NETLIST n(SOLVER_HARDWARE_ALE::get_alm_desc());
    for (const auto& p : c.lut0) n.connect(0, p.second, 14, p.first);
    for (const auto& p : c.lut1) n.connect(0, p.second, 15, p.first);
    if (c.prepare) c.prepare(n);
    SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* map = solver_create_lut_input_to_leim_map();
    const int q[2] = {c.qfb0, -1};
    // LEIM numbers of E0 and E1, which feed pin D of LUT 0 and LUT 1 in mode 0; the feedback
    // allocation is recorded under these.
    const int f[2] = {1, 6};
    EXPECT_EQ(solver_allocate_leims(n, map, c.mode, q, f, c.fixed), c.result);
    if (c.check) c.check(*map);
    if (c.result == 1) {
        int used = 0;
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < map->lut_inputs[l].num_inputs; ++i) {
                const SOLVER_HARDWARE_NETLIST_lut_input& r = map->lut_inputs[l].inputs[i];
                // Takes whichever path the input was given. A placed input has one of the two
                // numbers, so a negative value here means it was left out.
                const int leim = r.assigned_leim >= 0 ? r.assigned_leim : r.assigned_qfb_leim;
                ASSERT_GE(leim, 0);
                EXPECT_TRUE(r.feasible_leim_ids & (1 << leim) || r.qfb_leims & (1 << leim));
                // LUT 0's inputs are visited first, so a shared LEIM already has its bit in the
                // mask. With both partners on B, LUT 0 sets bit 16 and LUT 1 must skip the check.
                if (l == 1 && r.partner_input >= 0 &&
                    map->lut_inputs[0].inputs[r.partner_input].assigned_leim == r.assigned_leim)
                    continue;  // shared by partners
                EXPECT_FALSE(used & (1 << leim)) << "LEIM " << leim << " used twice";
                used |= 1 << leim;
            }
    }
    // The map comes from the matching create function and is freed by hand, after the last read of
    // its entries.
    solver_destroy_lut_input_to_leim_map(map);
}

INSTANTIATE_TEST_SUITE_P(Cases, SolverLeims, testing::ValuesIn(kLeimCases),
                         [](const testing::TestParamInfo<LEIM_CASE>& info) { return info.param.name; });

TEST_F(SolverTest, RoutingNamesGiveLutPins) {
    const std::pair<const char*, int> names[] = {{"leima", 0},   {"leimb", 1},  {"leimdc0", 2}, {"leimdc1", 3},
                                                 {"xxxxd_1", 3}, {"leime0", 4}, {"leime1", 5},  {"leimf0", 6},
                                                 {"leimf1", 5}};
    // The first four characters are not compared, as the name starting with xxxx shows. Two names
    // may give the same pin: leime1 and leimf1 both give 5.
    for (const auto& n : names) EXPECT_EQ(SOLVER_HARDWARE_ALE::lut_pin_from_routing_name(VSYM(n.first)), n.second) << n.first;
    // Rejected are an unknown letter, a missing digit, a name that is too short, an empty one and
    // a digit out of range. The message repeats the name as given.
    for (const char* bad : {"leimg", "leimd", "lei", "", "leimf2"})
        EXPECT_EQ(internal_error_of([&] { SOLVER_HARDWARE_ALE::lut_pin_from_routing_name(VSYM(bad)); }),
                  std::string("Unknown LUT pin: ") + bad);
}

// Loads the element without solving it, so the checks see the edges and bindings as the population
// leaves them.
TEST_F(SolverTest, PopulationPlacesPortsAndBindings) {
    ALM_ATOMS a;
    CDB_ATOM_NODE* l0 = a.lut(1, 3);
    // The terminal exists but has no net, and must be treated as if it were absent.
    NETLIST_BUILDER::iterm(l0, DB_INPUT_DATAE);  // not connected: pin E stays free
    CDB_ATOM_NODE* l1 = a.lut(2, 2);
    NETLIST_BUILDER::iterm(l1, DB_INPUT_DATAC)->set_tie(CDB_NET_ITERM::TIE_GND);
    CDB_ATOM_NODE* ff = a.b.atom(6, CDB_ATOM_CALDRIX_FF);
    // The clock enable gets only a binding, whereas the clock read below gets a binding's net
    // routed as an edge from the input block.
    ALM_ATOMS::read(a.source(), ff, DB_INPUT_ENA);
    ALM_ATOMS::read(a.source(), ff, DB_INPUT_CLK);
    const unsigned slots[6] = {1, kNone, 6, 2, kNone, kNone};
    SOLVER_HARDWARE_ALE ale;
    ale.reset();
    ale.load(slots, a.view());
    EXPECT_FALSE(ale.populated_from_a2c());
    const SOLVER_HARDWARE_NETLIST& n = *ale.get_netlist();
    EXPECT_EQ(n.get_block(14).atom_id, 1);
    EXPECT_EQ(n.get_block(17).atom_id, 6);  // fragment 2 is FF 1
    EXPECT_EQ(n.get_block(16).atom_id, -1);
    EXPECT_EQ(n.get_input_pin(14, 4).edge.connecting_block, SOLVER_UNCONNECTED);
    EXPECT_EQ(ale.m_lut_data_inputs[4].m_atom_id, kNone);
    // A tied input is wired to a constant output, so it counts as connected although no net
    // reaches it.
    EXPECT_EQ(n.get_input_pin(15, 2).edge.connecting_pin, 1);  // GND
    EXPECT_EQ(n.get_input_pin(17, ZW_ALE_FF_IN_CLK).edge.connecting_block, 0);
    EXPECT_EQ(ale.m_ff_ce[1].m_atom_id, 6u);  // bound, no edge
    EXPECT_EQ(ale.m_ff_d[0], solver_empty_binding());
    EXPECT_EQ(ale.m_lut_combout[1].m_atom_id, 2u);
}

TEST_F(SolverTest, MappedLutIsPlacedFromTheStoreAndDetectedAsSixInput) {
    ALM_ATOMS a;
    CDB_ATOM_NODE* l0 = a.b.atom(1, CDB_ATOM_CALDRIX_LCELL_COMB);
    const char* names[5] = {"leima", "leimb", "leimdc0", "leimdc1", "leime0"};
    // The names are assigned in reverse: DATAA gets leime0 and lands on pin 4, DATAE gets leima
    // and lands on pin 0, and DATAC stays on pin 2.
    for (int i = 0; i < 5; ++i) {
        CDB_ATOM_ITERM* t = ALM_ATOMS::read(a.source(), l0, static_cast<DB_INPUT_PORT_TYPE>(DB_INPUT_DATAA + i));
        A2C_INTERFACE::get_instance()->set_atom_mapping(t, VSYM(names[4 - i]));
    }
    a.sink(NETLIST_BUILDER::oterm(l0, DB_OUTPUT_COMB_OUT));
    const unsigned slots[6] = {1, kNone, kNone, kNone, kNone, kNone};
    SOLVER_HARDWARE_ALE ale;
    ale.reset();
    ale.load(slots, a.view());
    EXPECT_TRUE(ale.populated_from_a2c());
    // DATAA was routed through "leime0": it sits on pin E.
    EXPECT_EQ(ale.m_lut_data_inputs[4].m_port_type, ITERM_SYMBOL("DATAA"));
    EXPECT_EQ(ale.solve(false, false, 1, true), 0);
    // The LUT has five inputs but one sits on pin E, which has no LEIM in mode 0, so the six-input
    // mode is needed.
    EXPECT_EQ(ale.get_mode(), 1);
    EXPECT_TRUE(fully_routed(ale));
}
