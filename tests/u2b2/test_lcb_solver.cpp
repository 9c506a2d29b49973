// The LAB control-block solver: the signals a LAB's registers give and the
// slot limits, the search (priorities, ties, the pre-check, the give-up), the
// paths the conversion marks, the ALE binding, and the settings translation
// alone and after both LAB solvers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "diagpost.h"
#include "startupopts.h"
#include "u2b2_cdb_xj_lab_ibr_module.h"
#include "u2b2_lcb_test_support.h"
#include "u2b2_work_dir.h"
#include "vx_test_support.h"

using namespace lcbtest;
using u2test::internal_error_of;

namespace {

// Opens the protected steps for the tests.
class OPEN_SOLVER : public U2B2_XJ_LAB_LCB_SOLVER {
public:
    using U2B2_XJ_LAB_LCB_SOLVER::bind_to_ale;
    using U2B2_XJ_LAB_LCB_SOLVER::build_queue;
    using U2B2_XJ_LAB_LCB_SOLVER::convert_to_block;
    using U2B2_XJ_LAB_LCB_SOLVER::check_for_deterministic_failures;
    using U2B2_XJ_LAB_LCB_SOLVER::populate_signals;
    using U2B2_XJ_LAB_LCB_SOLVER::solve_xj_lcb;
    using U2B2_XJ_LAB_LCB_SOLVER::try_to_route_lab_sclear;
    using U2B2_XJ_LAB_LCB_SOLVER::try_to_route_lab_sldorclr;
};

// Gives a test a fresh record and solver on top of two process-wide singletons. Many table tests
// call SetUp and TearDown again inside their loops, in addition to the calls the framework makes,
// so both must tolerate whatever state the previous call left behind.
class LcbTest : public testing::Test {
protected:
    void SetUp() override {
        // A live instance is destroyed before a new one is created, because SetUp also runs in
        // loops where the framework's own SetUp has already created one.
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
        U2B2_CFG_DB_MANAGER::create_instance();
        if (A2C_INTERFACE::get_instance()) A2C_INTERFACE::destroy_instance();
        A2C_INTERFACE::create_instance();
        lab.reset(new LAB_RECORD());
        // The solver comes after the A2C interface: its constructor raises "A2C database was not
        // initialized" when no instance exists.
        solver.reset(new OPEN_SOLVER());
    }
    void TearDown() override {
        // Solver and record go before the singletons they were built under, in the reverse of the
        // order in SetUp.
        solver.reset();
        lab.reset();
        // Drops configuration values a test has set, such as the debug switch, so they do not
        // reach the next test.
        cfg_test_clear_all();
        if (A2C_INTERFACE::get_instance()) A2C_INTERFACE::destroy_instance();
        // The null check lets TearDown run twice in a row, which happens when a loop ends with its
        // own TearDown and the framework then adds another.
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    }
    // The record's registers collected into `signals` as the solve does.
    void collect(CDB_IBR_SIGNALS& signals) {
        // Binding comes first, since the walk below needs the view and the graph of the bound
        // block. The occupancy is local to this helper, so callers that go on to search or bind
        // make their own.
        lab->bind();
        CDB_IBR_OCCUPANCY_MANAGER occ(lab->block.graph());
        for (U2B2_CONFIG::const_iterator it = lab->cfg->begin(); it != lab->cfg->end(); ++it) {
            const U2B2_NETLIST::ATOM_NODE_ABSTRACTION node = lab->view->get_node(*it);
            // LUT nodes are skipped here, so the collected signals come from registers alone. An
            // internal error in populate_signals leaves the loop at once and keeps what `signals`
            // already holds, which the fourth-pair test relies on.
            if (node.get_basic_type() == BASIC_ATOM_TYPE_SYMBOL("FF")) solver->populate_signals(node, signals, occ);
        }
    }
    // Runs a complete solve with a new solver and returns the text of the internal error it
    // raises, or an empty string if there is none. Binding happens outside the guarded call, so an
    // error there is not taken for one of the solver.
    std::string solve_error() {
        lab->bind();
        return internal_error_of([&] { U2B2_XJ_LAB_LCB_SOLVER().solve_lcb(lab->cfg.get()); });
    }
    void solve() {
        lab->bind();
        // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper, not
        // the calling test.
        ASSERT_TRUE(U2B2_XJ_LAB_LCB_SOLVER().solve_lcb(lab->cfg.get()));
    }

    std::unique_ptr<LAB_RECORD> lab;
    std::unique_ptr<OPEN_SOLVER> solver;
};

// Lists the occupied slots in a fixed order, so results can be compared as plain vectors whatever
// order the collection filled them in. The names span the full capacity: three clock/enable pairs,
// two clears, one sclr and one sldorclr.
std::vector<std::string> names_of(const CDB_IBR_SIGNALS& signals) {
    std::vector<std::string> out;
    for (const char* n : {"clk[0]", "clk[1]", "clk[2]", "nclr[0]", "nclr[1]", "sclr", "sldorclr"})
        if (signals.exists(CDB_IBR_SYMBOL(n))) out.push_back(n);
    return out;
}

}  // namespace

// ---- collection -------------------------------------------------------------

TEST_F(LcbTest, TenRegistersOnOneClockAndEnableShareOneSlot) {
    // A position counts six places per ALE, with registers at remainders 1, 2, 4 and 5 and LUTs at
    // 0 and 3. The formula gives 1, 7, up to 55, so the ten registers sit at register 0 of ALEs 0
    // to 9 and differ in nothing but place.
    for (unsigned i = 0; i < 10; ++i) lab->add(1 + i, FF{static_cast<int>(6 * i + 1), 1, 2, 3});
    CDB_IBR_SIGNALS signals;
    collect(signals);
    EXPECT_EQ(names_of(signals), (std::vector<std::string>{"clk[0]", "nclr[0]"}));
    // The slot holds the combined clock-enable signal, not the clock itself. Operand 0 is the
    // clock and operand 1 the enable, and driver number n in an FF shows up as atom 900 + n, so 1
    // and 2 become 901 and 902.
    const CDB_IBR_SIGNAL* ce = signals.get(CDB_IBR_SYMBOL("clk[0]"));
    EXPECT_STREQ(ce->name(), "clkena");
    EXPECT_EQ(ce->m_type, CDB_IBR_SIGNAL_CLOCK_ENABLE);
    EXPECT_EQ(ce->m_priority, 256u);
    EXPECT_EQ(ce->at(0)->m_driver.m_atom_id, 901u);
    EXPECT_EQ(ce->at(1)->m_driver.m_atom_id, 902u);
    // A driven local clear has priority 2048 against 256 for a clock/enable pair, so the search
    // places it before the pairs.
    EXPECT_EQ(signals.get(CDB_IBR_SYMBOL("nclr[0]"))->m_priority, 2048u);
    // The two operands are stored as signals of their own beside the pair built from them,
    // although just the pair gets a slot name. Ten registers add no duplicates, because equal
    // signals are merged.
    EXPECT_EQ(signals.size(), 4u) << "clock, enable, clock-enable, clear";
}

TEST_F(LcbTest, SignalsOfOneRegister) {
    struct CASE {
        const char* what;
        // Fields run: position, clock, enable, clear, sclr, sload, letters of the global ports,
        // letters of the inverted ports, pulse width. 0 omits a port and -1 gives a port without
        // driver. The letters are c for clock, a for clear, s for sclr and l for sload.
        FF ff;
        std::vector<std::string> names;
        // Bits of m_flags as the cases show them: 1 for a disconnected signal, 4 for a global one,
        // 8 for an inverted one. A register with no clear port gives 1 | 4 = 5, while a clear port
        // that merely lacks a driver gives 1.
        unsigned nclr_flags;
        // A global clear drops to priority 1, which puts it behind the pairs at 256. A
        // disconnected clear that is not global keeps 2048 like a driven one.
        uint32_t nclr_priority;
    };
    const std::vector<CASE> cases = {
        {"no clear port: disconnected and global", FF{1, 1}, {"clk[0]", "nclr[0]"}, 1 | 4, 1},
        {"clear port without driver", FF{1, 1, 0, -1}, {"clk[0]", "nclr[0]"}, 1, 2048},
        {"global clear", FF{1, 1, 0, 3, 0, 0, "a"}, {"clk[0]", "nclr[0]"}, 4, 1},
        {"inverted clear", FF{1, 1, 0, 3, 0, 0, "", "a"}, {"clk[0]", "nclr[0]"}, 8, 2048},
        {"sload only", FF{1, 1, 0, 3, 0, 5}, {"clk[0]", "nclr[0]", "sldorclr"}, 0, 2048},
        {"sclr and sload", FF{1, 1, 0, 3, 4, 5}, {"clk[0]", "nclr[0]", "sclr", "sldorclr"}, 0, 2048},
        {"sclr port without driver: no signal", FF{1, 1, 0, 3, -1}, {"clk[0]", "nclr[0]"}, 0, 2048},
    };
    for (const CASE& c : cases) {
        // Each case needs an empty record, since registers left from the case before would add
        // signals and change the slots.
        SetUp();
        lab->add(1, c.ff);
        CDB_IBR_SIGNALS signals;
        collect(signals);
        EXPECT_EQ(names_of(signals), c.names) << c.what;
        const CDB_IBR_SIGNAL* nclr = signals.get(CDB_IBR_SYMBOL("nclr[0]"));
        EXPECT_EQ(nclr->m_flags, c.nclr_flags) << c.what;
        EXPECT_EQ(nclr->m_priority, c.nclr_priority) << c.what;
        // The slot exists as soon as either synchronous input is driven, and the missing one is a
        // null operand. Operand 0 is the sload and operand 1 the sclr. With an sclr port of -1 and
        // no sload there is no slot, so this block is skipped.
        if (const CDB_IBR_SIGNAL* s = signals.get(CDB_IBR_SYMBOL("sldorclr"))) {
            EXPECT_EQ(s->at(0) != nullptr, c.ff.sload != 0) << c.what;
            EXPECT_EQ(s->at(1) != nullptr, c.ff.sclr != 0) << c.what;
            EXPECT_EQ(s->m_priority, 4096u) << c.what;
        }
        TearDown();
    }
}

TEST_F(LcbTest, SlotLimitsStopWithTheirTexts) {
    struct CASE {
        std::vector<FF> ffs;
        const char* text;
    };
    // The limits are three pairs, two clears, one sclr and one sldorclr. In the second case the
    // register without clear port brings the third clear, because its disconnected global clear is
    // a signal too. In the last case both registers share sclr 4, but (none, 4) and (5, 4) are
    // different sldorclr pairs.
    const std::vector<CASE> cases = {
        {{FF{1, 1, 2}, FF{2, 1, 3}, FF{4, 1, 4}, FF{5, 1, 5}}, "Too many clock/enable signals"},
        {{FF{1, 1, 0, 3}, FF{2, 1, 0, 4}, FF{4, 1}}, "Too many asynchronous clear signals"},
        {{FF{1, 1, 0, 3, 4}, FF{2, 1, 0, 3, 5}}, "Too many synchronous clear signals"},
        {{FF{1, 1, 0, 3, 0, 4}, FF{2, 1, 0, 3, 0, 5}}, "Too many sload/sclr signals"},
        {{FF{1, 1, 0, 3, 4}, FF{2, 1, 0, 3, 4, 5}}, "Too many sload/sclr signals"},
    };
    for (const CASE& c : cases) {
        SetUp();
        for (unsigned i = 0; i < c.ffs.size(); ++i) lab->add(10 + i, c.ffs[i]);
        MSG_CAPTURE capture;
        EXPECT_EQ(solve_error(), c.text);
        // Stops the test before back() is called on an empty list, which would be undefined.
        ASSERT_FALSE(capture.debug_lines().empty());
        EXPECT_NE(capture.debug_lines().back().find(c.text), std::string::npos) << "the collection names the signal";
        TearDown();
    }
}

TEST_F(LcbTest, TheFourthPairStopsAtTheRegisterThatBringsIt) {
    // Atom-id order decides: atoms 10 to 12 bring three pairs, 13 repeats
    // one, 14 brings the fourth.
    const FF ffs[] = {FF{1, 1, 2}, FF{2, 1, 3}, FF{4, 1, 4}, FF{5, 1, 2}, FF{7, 1, 6}};
    // The enables come in the order 2, 3, 4, 2, 6 on one clock. Atom 13 finds its pair already
    // present and takes no slot, so the limit is reached at atom 14 and not before.
    for (unsigned i = 0; i < 5; ++i) lab->add(10 + i, ffs[i]);
    CDB_IBR_SIGNALS signals;
    MSG_CAPTURE capture;
    EXPECT_EQ(internal_error_of([&] { collect(signals); }), "Too many clock/enable signals");
    // The error leaves earlier slots intact: clk[2] still holds the third pair, whose enable 4 is
    // driven by atom 904.
    EXPECT_EQ(signals.get(CDB_IBR_SYMBOL("clk[2]"))->at(1)->m_driver.m_atom_id, 904u);
    EXPECT_NE(capture.debug_lines().back().find("op1=enable#"), std::string::npos) << capture.debug_lines().back();
}

// ---- queue and search ----------------------------------------------------------

TEST(LcbQueue, PopsByPriorityThenOlderFirst) {
    struct CASE {
        std::vector<uint32_t> priorities;  // by identifier
        std::vector<unsigned> order;       // identifiers popped
    };
    // In the first case the two entries at 4096 leave first, then 2048, then the three at 256 by
    // rising identifier, and the entry at 1 comes last although its identifier 3 is lower than
    // theirs.
    const std::vector<CASE> cases = {
        {{4096, 4096, 2048, 1, 256, 256, 256}, {0, 1, 2, 4, 5, 6, 3}},
        {{1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6}},
        {{1, 2, 3, 4, 5, 6, 7}, {6, 5, 4, 3, 2, 1, 0}},
        {{256, 512, 256}, {1, 0, 2}},
        {{0xFFFFFFFFu, 0x80000000u, 0xFFFFFFFFu}, {0, 2, 1}},
        {{7}, {0}},
    };
    for (const CASE& c : cases) {
        std::vector<CDB_IBR_SIGNAL> s(c.priorities.size());
        U2B2_LCB_SIGNAL_QUEUE q;
        // Identifiers are set by hand because no collection assigns them here, and the queue needs
        // them to break ties. With seven entries the push order below is 3, 1, 6, 4, 2, 0, 5.
        for (unsigned i = 0; i < s.size(); ++i) {
            s[i].m_id = i;
            s[i].m_priority = c.priorities[i];
        }
        // Pushed in a scrambled order: the result must not depend on it.
        for (unsigned i = 0; i < s.size(); ++i) q.push(&s[(i * 5 + 3) % s.size()]);  // 5 is prime to every size here
        std::vector<unsigned> popped;
        while (!q.empty()) popped.push_back(q.pop()->m_id);
        EXPECT_EQ(popped, c.order);
    }
    U2B2_LCB_SIGNAL_QUEUE full;
    CDB_IBR_SIGNAL one;
    // The same pointer fills the whole queue, so duplicates count toward the capacity. One more
    // push is an internal error that carries the failed condition as its text.
    for (unsigned i = 0; i < U2B2_LCB_SIGNAL_QUEUE::CAPACITY; ++i) full.push(&one);
    EXPECT_EQ(internal_error_of([&] { full.push(&one); }), "size < CAPACITY");
}

TEST_F(LcbTest, AFailedSignalDoublesItsPriorityAndSaturates) {
    // Three distinct clocks: the third cannot be placed.
    lab->add(1, FF{1, 1});
    lab->add(2, FF{2, 2});
    lab->add(3, FF{4, 3});
    CDB_IBR_SIGNALS signals;
    collect(signals);
    // Pairs get their slots in atom order, so clk[2] is the clock of atom 3. Two local clocks
    // already use lsima and lsimd, which leaves no entry for a third.
    CDB_IBR_SIGNAL* third = signals.get(CDB_IBR_SYMBOL("clk[2]"));
    // Each pair gives the priority before and after one failure. 0x7FFFFFFF still doubles to
    // 0xFFFFFFFE, while 0x80000000 would become 2^32 and wrap to 0, so it is held at the maximum.
    // A wrap would send the signal that fails most to the back of the queue.
    for (const auto& c : std::vector<std::pair<uint32_t, uint32_t>>{
             {256, 512}, {0x7FFFFFFFu, 0xFFFFFFFEu}, {0x80000000u, 0xFFFFFFFFu}, {0xFFFFFFFFu, 0xFFFFFFFFu}}) {
        // Puts the two older clocks at the maximum so that the third is the one left without a
        // line in each round. The round before has changed priorities, so they are set again.
        for (const char* n : {"clk[0]", "clk[1]"}) signals.get(CDB_IBR_SYMBOL(n))->m_priority = 0xFFFFFFFFu;
        third->m_priority = c.first;
        // A new occupancy per round, since the attempt before has already taken lines. The queue
        // is rebuilt as well, because its order follows the priorities just written.
        CDB_IBR_OCCUPANCY_MANAGER occ(lab->block.graph());
        // The other clocks are older, so they lead even at equal priority.
        EXPECT_FALSE(solver->solve_xj_lcb(occ, OPEN_SOLVER::build_queue(signals)));
        EXPECT_EQ(third->m_priority, c.second) << c.first;
    }
}

// Checks the outcome of a search through the edges marked in the block, not through the occupancy.
// Reading a case means following a path from an entry line such as lsima, through the internal
// nodes, to a lab_ output and from there to the ALE inputs.
TEST_F(LcbTest, PlacementsOfTheSearch) {
    struct CASE {
        const char* what;
        std::vector<FF> ffs;
        std::vector<std::pair<const char*, const char*>> routed;
        // Edges that must stay unmarked. They tell apart routes that end alike: a local clock
        // reaches labclka_int from lsima, a global one from labclka. They also pin partial paths,
        // as with an sclr and no sload, where lsimd~pinv to lab_sload is marked but lsimd to
        // lsimd~pinv is not.
        std::vector<std::pair<const char*, const char*>> not_routed;
    };
    // The cases show how early placements push later ones aside. A pair normally takes lab_clk1
    // with its enable on lsimb. With two local clears, which outrank the pairs, lsimf and lsimb
    // are gone, so the first pair moves to lab_clk2 with its enable on lsime. An sclr takes lsimf,
    // so a single clear falls back to lsimb and lab_nclr0.
    const std::vector<CASE> cases = {
        {"two local clocks take lsima and lsimd",
         {FF{1, 1}, FF{2, 2}},
         {{"lsima", "labclka_int"}, {"labclka_int", "dft_out1"}, {"lsimd", "labclkb_int"}, {"labclkb_int", "A"},
          {"A", "lab_clk2_clk"}},
         {{"labclka", "labclka_int"}}},
        {"one clock, two enables: lsimb then lsime, one internal line",
         {FF{1, 1, 2}, FF{2, 1, 3}},
         {{"lsima", "labclka_int"}, {"labclka_int", "dft_out1"}, {"labclka_int", "A"}, {"lsimb", "lsimb~pinv"},
          {"lsimb~pinv", "lab_clk1_ce"}, {"lsime", "lsime~pinv"}, {"lsime~pinv", "lab_clk2_ce"}},
         {{"lsimd", "labclkb_int"}}},
        {"three pairs on one clock fill the third output last",
         {FF{1, 1, 2}, FF{2, 1, 3}, FF{4, 1, 4}},
         {{"labclka_int", "dft_out0"}, {"dft_out0", "lab_clk0_clk"}, {"lsimc", "lsimc~pinv"},
          {"lsimc~pinv", "lab_clk0_ce"}},
         {}},
        {"a disconnected enable takes no line",
         {FF{1, 1}},
         {{"dft_out1", "lab_clk1_clk"}},
         {{"lsimb", "lsimb~pinv"}, {"lsimb~pinv", "lab_clk1_ce"}}},
        {"a global clock enters through labclka",
         {FF{1, 1, 2, 0, 0, 0, "c"}},
         {{"labclka", "labclka_int"}, {"labclka_int", "dft_out1"}, {"dft_out1", "lab_clk1_clk"},
          {"lsimb", "lsimb~pinv"}, {"lsimb~pinv", "lab_clk1_ce"}, {"lab_clk1_clk", "ale0_clkin_1"}},
         {{"lsima", "labclka_int"}}},
        {"two local clears take lsimf and lsimb; the enable moves to lab_clk2_clk",
         {FF{1, 1, 2, 3}, FF{2, 1, 2, 4}, FF{4, 1, 5, 4}},
         {{"lsimf", "dft_out3"}, {"dft_out3", "dft_out3~pinv"}, {"lsimb", "dft_out2"}, {"dft_out2~pinv", "lab_nclr0"},
          {"A", "lab_clk2_clk"}, {"lsime", "lsime~pinv"}, {"lsime~pinv", "lab_clk2_ce"}, {"dft_out0", "lab_clk0_clk"},
          {"lsimc", "lsimc~pinv"}},
         {{"lsimb", "lsimb~pinv"}, {"dft_out1", "lab_clk1_clk"}}},
        {"the sclr goes first; the clear then takes lab_nclr0",
         {FF{1, 1, 0, 3, 4}},
         {{"lsimf", "lsimf~pinv"}, {"lsimf~pinv", "lab_nsynclr"}, {"lab_nsynclr", "lab_synclr"},
          {"lab_nsynclr", "lab_sldorclr"}, {"lsimd~pinv", "lab_sload"}, {"lab_sload", "lab_sldorclr"},
          {"lsimb", "dft_out2"}, {"lab_synclr", "ale0_sclear"}, {"lab_sldorclr", "ale0_sload"}},
         {{"lsimf", "dft_out3"}, {"lsimd", "lsimd~pinv"}}},
        {"an inverted clear passes its ~inv stage",
         {FF{1, 1, 0, 3, 4, 0, "", "a"}},
         {{"lsimb", "dft_out2"}, {"dft_out2", "dft_out2~inv"}, {"dft_out2~inv", "dft_out2~pinv"}},
         {{"dft_out2", "dft_out2~pinv"}}},
        {"a global clear is placed last, on labclkd",
         {FF{1, 1, 0, 3, 0, 0, "a"}},
         {{"labclkd", "dft_out3"}, {"dft_out3~pinv", "lab_nclr1"}, {"lab_nclr1", "ale0_clrin_1"}},
         {}},
        {"a register without clear port routes its disconnected global clear",
         {FF{7, 1}},
         {{"labclkd", "dft_out3"}, {"lab_nclr1", "ale1_clrin_1"}, {"ale1_clrin_1", "ale1_clrsel_top"},
          {"ale1_clrin_1", "ale1_clrsel_bot"}},
         {}},
        {"an inverted sload and an sclr",
         {FF{1, 1, 0, 3, 4, 5, "", "l"}},
         {{"lsimd", "lsimd~inv"}, {"lsimd~inv", "lsimd~pinv"}, {"lsimf", "lsimf~pinv"}, {"lab_sload", "lab_sldorclr"}},
         {{"lsimd", "lsimd~pinv"}, {"lsimf", "lsimf~inv"}}},
        {"a record without registers routes nothing", {}, {}, {{"lsima", "labclka_int"}, {"lsimd~pinv", "lab_sload"}}},
    };
    for (const CASE& c : cases) {
        // Marks stay in the block after a solve, so a record reused between cases could satisfy an
        // expectation with an edge of the case before.
        SetUp();
        for (unsigned i = 0; i < c.ffs.size(); ++i) lab->add(10 + i, c.ffs[i]);
        solve();
        for (const auto& e : c.routed) EXPECT_TRUE(lab->routed(e.first, e.second)) << c.what << ": " << e.first << " -> " << e.second;
        for (const auto& e : c.not_routed)
            EXPECT_FALSE(lab->routed(e.first, e.second)) << c.what << ": " << e.first << " -> " << e.second;
        TearDown();
    }
}

TEST_F(LcbTest, TheBindingRoutesEachRegistersAleInputs) {
    // Position 19 is 3 * 6 + 1, hence ALE 3, register 0. The last field is the pulse width, which
    // the solve records under the number of the lab clock output the register's pair was given.
    lab->add(1, FF{19, 1, 2, 3, 0, 0, "c", "", 2});  // ALE 3, register 0
    // Same clock but enable 4 instead of 2, so this register brings a second pair and uses
    // lab_clk2 and the second clock and enable inputs of the same ALE.
    lab->add(2, FF{20, 1, 4, 3, 0, 0, "c", "", 5});  // ALE 3, register 1, second pair
    solve();
    // The first register alone marks both the top and the bot selector behind clkin_1 and cein_1.
    // The second one enters by clkin_2 and cein_2, and both share clear 3 on clrin_1.
    for (const auto& e : std::vector<std::pair<const char*, const char*>>{
             {"lab_clk1_clk", "ale3_clkin_1"}, {"lab_clk1_ce", "ale3_cein_1"}, {"ale3_clkin_1", "ale3_clksel_top"},
             {"ale3_clkin_1", "ale3_clksel_bot"}, {"ale3_cein_1", "ale3_cesel_top"}, {"ale3_cein_1", "ale3_cesel_bot"},
             {"lab_clk2_clk", "ale3_clkin_2"}, {"lab_clk2_ce", "ale3_cein_2"}, {"lab_nclr1", "ale3_clrin_1"},
             {"ale3_clrin_1", "ale3_clrsel_top"}})
        EXPECT_TRUE(lab->routed(e.first, e.second)) << e.first << " -> " << e.second;
    // Neither register has an sclr, so the ALE input for it stays unmarked.
    EXPECT_FALSE(lab->routed("lab_synclr", "ale3_sclear"));
    // Width 2 belongs to the pair on lab_clk1 and width 5 to the pair on lab_clk2. Output 0 serves
    // no pair, and its property is absent rather than zero.
    EXPECT_EQ(lab->cfg->properties().get_int32(VSYM("PULSE_WIDTH_1")), 2);
    EXPECT_EQ(lab->cfg->properties().get_int32(VSYM("PULSE_WIDTH_2")), 5);
    EXPECT_FALSE(lab->cfg->properties().exists(VSYM("PULSE_WIDTH_0")));
}

// Walks bind_to_ale through its checks in order: pair found, pair matched, clear, sclr, sldorclr.
// No search runs. Each step occupies one more port by hand, which lets the next call get past the
// check that stopped the last one, so the steps cannot be reordered.
TEST_F(LcbTest, BindingAndConversionFailuresWithTheirDebugLines) {
    lab->add(7, FF{19, 1, 2, 3, 4});  // ALE 3, register 0
    CDB_IBR_SIGNALS signals;
    collect(signals);
    CDB_IBR_OCCUPANCY_MANAGER occ(lab->block.graph());
    // Compares whole lines, so a change in the position, ALE or register number of the debug text
    // is noticed.
    auto has_line = [](const MSG_CAPTURE& c, const std::string& text) {
        for (const std::string& l : c.debug_lines())
            if (l == text) return true;
        return false;
    };
    {
        MSG_CAPTURE capture;
        // An empty collection fails at the lookup of the atom's pair, before any port is compared.
        CDB_IBR_SIGNALS none;
        EXPECT_EQ(internal_error_of([&] { solver->bind_to_ale(lab->cfg.get(), occ, none, &lab->block); }),
                  "Could not find clock enable signal for atom 7");
    }
    {
        MSG_CAPTURE capture;
        EXPECT_EQ(internal_error_of([&] { solver->bind_to_ale(lab->cfg.get(), occ, signals, &lab->block); }),
                  "Could not match clock enable with signal");
        // Position 19 splits into ALE 3 and, with remainder 1, register 0. This line comes out
        // before the match fails, so the log names the register concerned.
        EXPECT_TRUE(has_line(capture, "Atom 7 (1,1,19) ALE:3 FF:0"));
        const CDB_IBR_SIGNAL* ce = signals.get(CDB_IBR_SYMBOL("clk[0]"));
        EXPECT_TRUE(has_line(capture, "Clock enable: " + ce->debug_string()));
    }
    const CDB_IBR_SIGNAL* ce = signals.get(CDB_IBR_SYMBOL("clk[0]"));
    // The port is occupied by the combined pair, since binding matches a register's clock-enable
    // signal and not its plain clock.
    occ.occupy(CDB_IBR_SYMBOL("lab_clk1_clk"), ce);
    {
        MSG_CAPTURE capture;
        EXPECT_EQ(internal_error_of([&] { solver->bind_to_ale(lab->cfg.get(), occ, signals, &lab->block); }),
                  "Could not match clear with signal");
        EXPECT_TRUE(has_line(capture, "Clear: " + signals.get(CDB_IBR_SYMBOL("nclr[0]"))->debug_string()));
    }
    // Either clear output serves for the match: here the clear sits on lab_nclr0, while a search
    // with nothing in the way would use lab_nclr1.
    occ.occupy(CDB_IBR_SYMBOL("lab_nclr0"), signals.get(CDB_IBR_SYMBOL("nclr[0]")));
    EXPECT_EQ(internal_error_of([&] { solver->bind_to_ale(lab->cfg.get(), occ, signals, &lab->block); }),
              "Could not match synch clear with signal");
    occ.occupy(CDB_IBR_SYMBOL("lab_synclr"), signals.get(CDB_IBR_SYMBOL("sclr")));
    {
        MSG_CAPTURE capture;
        // The text is the same as for a missing sclr, so the debug line is what shows that the
        // sldorclr check was reached.
        EXPECT_EQ(internal_error_of([&] { solver->bind_to_ale(lab->cfg.get(), occ, signals, &lab->block); }),
                  "Could not match synch clear with signal");
        EXPECT_TRUE(has_line(capture, "sload_or_sclr: " + signals.get(CDB_IBR_SYMBOL("sldorclr"))->debug_string()));
    }
    occ.occupy(CDB_IBR_SYMBOL("lab_sldorclr"), signals.get(CDB_IBR_SYMBOL("sldorclr")));
    // With all four signals of the register on matching ports the binding goes through.
    EXPECT_TRUE(solver->bind_to_ale(lab->cfg.get(), occ, signals, &lab->block));
    // An occupant the collection does not hold.
    CDB_IBR_SIGNAL stranger;
    // Collections number their signals upward from 0, so 77 is not in one this small. The
    // conversion looks each occupant up and stops on the null result instead of marking a path for
    // an unknown signal.
    stranger.m_id = 77;
    occ.occupy(CDB_IBR_SYMBOL("lab_clk0_clk"), &stranger);
    EXPECT_EQ(internal_error_of([&] { solver->convert_to_block(occ, signals, &lab->block); }), "signal != NULL");
}

// The two properties come from the LUTs at position 0 for secmux_tto and position 30 for
// secmux_bto, the first LUT of ALE 0 and of ALE 5. LUTs at 3 and 33, the second places of the same
// ALEs, record nothing.
TEST_F(LcbTest, TieOffPropertiesOfTheFirstLuts) {
    struct CASE {
        std::vector<LUT> luts;
        const char* tto;  // "" when not recorded
        const char* bto;
    };
    // The second LUT field decides the value: -2 and 0 give TRUE, 7 and -3 give FALSE. With no LUT
    // at the position the property stays unset, which reads back as an empty string.
    const std::vector<CASE> cases = {
        {{LUT{0, -2}}, "TRUE", ""},
        {{LUT{0, 7}, LUT{30, 0}}, "FALSE", "TRUE"},
        {{LUT{0, -3}, LUT{30, -2}}, "FALSE", "TRUE"},
        {{LUT{3, 7}, LUT{33, 7}}, "", ""},
        {{}, "", ""},
    };
    for (const CASE& c : cases) {
        SetUp();
        for (unsigned i = 0; i < c.luts.size(); ++i) lab->add(10 + i, c.luts[i]);
        solve();
        EXPECT_STREQ(lab->cfg->properties().get_symbol(VSYM("secmux_tto")).cname(), c.tto);
        EXPECT_STREQ(lab->cfg->properties().get_symbol(VSYM("secmux_bto")).cname(), c.bto);
        TearDown();
    }
}

TEST_F(LcbTest, FailuresOfTheSolve) {
    struct CASE {
        const char* what;
        std::vector<FF> ffs;
        std::vector<LUT> luts;
        const char* text;
        const char* debug;  // a debug line that must be there ("" for none)
    };
    // In the second case the clears can enter by lsimf and lsimb and the sclr needs lsimf, so
    // three signals compete for two lines and the check before the search stops it. Position 3 is
    // a LUT place, 7 a register place, and 60 / 6 = 10 lies just past the last ALE, number 9.
    const std::vector<CASE> cases = {
        {"a third distinct clock", {FF{1, 1}, FF{2, 2}, FF{4, 3}}, {}, "LCB solver could not find a legal solution",
         "Could not find solution for lab_1"},
        {"two local clears and a distinct sclr", {FF{1, 1, 0, 3, 5}, FF{2, 1, 0, 4}}, {},
         "There was a deterministic failure", "Signals: "},
        {"a register in a LUT slot", {FF{3, 1}}, {}, "ff != -1", ""},
        {"a LUT in a register slot", {}, {LUT{7}}, "lut != -1", ""},
        {"a register past the tenth ALE", {FF{60, 1}}, {}, "ale < 10", ""},
    };
    for (const CASE& c : cases) {
        SetUp();
        // The debug line of a failed search names the record by its UID, so one is set for the
        // comparison.
        lab->cfg->properties().set_symbol(VSYM("UID"), VSYM("lab_1"));
        for (unsigned i = 0; i < c.ffs.size(); ++i) lab->add(10 + i, c.ffs[i]);
        // LUT atoms start at 20 so that their identifiers do not meet those of the registers,
        // which start at 10.
        for (unsigned i = 0; i < c.luts.size(); ++i) lab->add(20 + i, c.luts[i]);
        MSG_CAPTURE capture;
        EXPECT_EQ(solve_error(), c.text) << c.what;
        if (*c.debug) {
            const auto& lines = capture.debug_lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(c.debug) != std::string::npos; }))
                << c.what;
        }
        TearDown();
    }
    // Record preconditions.
    SetUp();
    lab->bind();
    // The fields are cleared one after another and stay cleared, and the reported text changes
    // each time. That fixes the order of the checks: bridge, then netlist abstraction, then block.
    lab->cfg->set_ibr_block(nullptr);
    EXPECT_EQ(internal_error_of([&] { U2B2_XJ_LAB_LCB_SOLVER().solve_lcb(lab->cfg.get()); }), "block != NULL");
    lab->cfg->set_netlist_abstraction(nullptr);
    EXPECT_EQ(internal_error_of([&] { U2B2_XJ_LAB_LCB_SOLVER().solve_lcb(lab->cfg.get()); }),
              "atom_netlist_abstraction != NULL");
    lab->cfg->set_netlist_bridge(nullptr);
    EXPECT_EQ(internal_error_of([&] { U2B2_XJ_LAB_LCB_SOLVER().solve_lcb(lab->cfg.get()); }), "bridge != NULL");
    CDB_IBR_BLOCK empty(CDB_IBR_SYMBOL("la_none"), GEN_COORD(1, 1, 0, 0), nullptr);
    // The record above has lost its bridge and abstraction, so a new one is needed to get as far
    // as the ports of the block.
    SetUp();
    lab->bind();
    lab->cfg->set_ibr_block(&empty);
    EXPECT_EQ(internal_error_of([&] { U2B2_XJ_LAB_LCB_SOLVER().solve_lcb(lab->cfg.get()); }),
              "Unknown port lab_clk0_clk")
        << "a block type without the LAB's ports";
    // Done last, since no solver can be constructed afterwards. TearDown checks for an instance
    // before destroying it, so the missing one does no harm.
    A2C_INTERFACE::destroy_instance();
    EXPECT_EQ(internal_error_of([&] { U2B2_XJ_LAB_LCB_SOLVER(); }), "A2C database was not initialized");
}

TEST_F(LcbTest, GlobalSynchronousSignalsAreInternalErrors) {
    // The collection never marks them global; a caller's signal may be.
    CDB_IBR_SIGNALS signals;
    // Drivers 7 and 8 need no netlist nodes, because the routing steps are called directly with
    // these signals.
    CDB_IBR_SIGNAL* sclr = signals.add(new CDB_IBR_SIGNAL(CDB_IBR_SYMBOL("sclr"), CDB_IBR_SIGNAL_SYNC_CLEAR,
                                                          CDB_IBR_LOGICAL_PORT{7, VSYM("COMBOUT"), 0}, 1));
    CDB_IBR_SIGNAL* sload = signals.add(new CDB_IBR_SIGNAL(CDB_IBR_SYMBOL("sload"), CDB_IBR_SIGNAL_SYNC_LOAD,
                                                           CDB_IBR_LOGICAL_PORT{8, VSYM("COMBOUT"), 0}, 1));
    CDB_IBR_SIGNAL* both = new CDB_IBR_SIGNAL(CDB_IBR_SYMBOL("sldorclr"), CDB_IBR_SIGNAL_SLOAD_OR_SCLR,
                                              CDB_IBR_LOGICAL_PORT{}, 1);
    // Operands are set before the signal is added, since they take part in the comparison with
    // signals already held.
    both->set_operand(0, sload);
    both->set_operand(1, sclr);
    signals.add(both);
    sclr->m_flags = CDB_IBR_SIGNAL::FLAG_GLOBAL;
    sload->m_flags = CDB_IBR_SIGNAL::FLAG_GLOBAL;
    CDB_IBR_OCCUPANCY_MANAGER occ(lab->block.graph());
    const CDB_IBR_SYMBOL lsimd("lsimd"), lsimf("lsimf");
    EXPECT_EQ(internal_error_of([&] { solver->try_to_route_lab_sclear(occ, sclr, CDB_IBR_SYMBOL("lab_synclr"), lsimf); }),
              "SCLR signal cannot be global");
    // Both operands are global at this point, and the error names the sload, so operand 0 is
    // checked first. Its flag is cleared below to reach the same check on the sclr.
    EXPECT_EQ(internal_error_of([&] {
                  solver->try_to_route_lab_sldorclr(occ, both, CDB_IBR_SYMBOL("lab_sldorclr"), lsimd, lsimf);
              }),
              "SLOAD signal cannot be global");
    sload->m_flags = 0;
    EXPECT_EQ(internal_error_of([&] {
                  solver->try_to_route_lab_sldorclr(occ, both, CDB_IBR_SYMBOL("lab_sldorclr"), lsimd, lsimf);
              }),
              "SCLR signal cannot be global");
    // A taken target answers whether this signal holds it, changing nothing.
    CDB_IBR_OCCUPANCY_MANAGER taken(lab->block.graph());
    // The target is held by the sload, so routing the sclr there answers false and must leave the
    // entry line lsimf vacant for others.
    taken.occupy(CDB_IBR_SYMBOL("lab_synclr"), sload);
    EXPECT_FALSE(solver->try_to_route_lab_sclear(taken, sclr, CDB_IBR_SYMBOL("lab_synclr"), lsimf));
    EXPECT_TRUE(taken.is_vacant(lsimf));
    // occupy is the strict form: on a port already taken by another signal it raises an internal
    // error, where try_occupy would just return false.
    EXPECT_EQ(internal_error_of([&] { taken.occupy(CDB_IBR_SYMBOL("lab_synclr"), sclr); }), "is_vacant(name)");
    EXPECT_EQ(internal_error_of([&] { taken.is_vacant(CDB_IBR_SYMBOL("no_such_port")); }), "Unknown port no_such_port");
}

// Three local clocks on two entry lines can never be solved, so the search uses up its attempts.
// This form repeats attempts and converts on success, while the form taking an occupancy and a
// queue makes a single attempt.
TEST_F(LcbTest, TheGiveUpComesAfter4096Attempts) {
    lab->add(1, FF{1, 1});
    lab->add(2, FF{2, 2});
    lab->add(3, FF{4, 3});
    CDB_IBR_SIGNALS signals;
    collect(signals);
    CDB_IBR_OCCUPANCY_MANAGER occ(lab->block.graph());
    EXPECT_EQ(internal_error_of([&] { solver->solve_xj_lcb(nullptr, signals, occ, &lab->block); }),
              "LCB solver could not find a legal solution");
    // The heap is built once: its root, clk[0], is taken first in every
    // attempt and never fails. The other two overtake each other as each
    // failure doubles the loser's priority, until both saturate.
    EXPECT_EQ(signals.get(CDB_IBR_SYMBOL("clk[0]"))->m_priority, 256u);
    // From 256, 23 doublings give 0x80000000 and the next failure saturates. Each of the two
    // clocks thus needs 24 failures, 48 together, far below the 4096 attempts.
    for (const char* n : {"clk[1]", "clk[2]"}) EXPECT_EQ(signals.get(CDB_IBR_SYMBOL(n))->m_priority, 0xFFFFFFFFu) << n;
    EXPECT_FALSE(lab->routed("lsima", "labclka_int")) << "a failed solve converts nothing";
}

TEST_F(LcbTest, DotFileUnderTheDebugSwitch) {
    struct CASE {
        const char* uid;
        const char* file;
    };
    // Letters, digits, dots, dashes and underscores pass, and other bytes become an underscore.
    // With the slash replaced, "../x" turns into a plain file name and cannot leave the directory.
    // An empty UID gives "lcb.dot" without a leading dot.
    const std::vector<CASE> names = {
        {"u123", "u123.lcb.dot"}, {"a/b c", "a_b_c.lcb.dot"}, {"../x", ".._x.lcb.dot"},
        {"lab-1_2.z", "lab-1_2.z.lcb.dot"}, {"", "lcb.dot"}, {"\xe9t\xe9", "_t_.lcb.dot"}};
    for (const CASE& c : names) EXPECT_EQ(U2B2_XJ_LAB_LCB_SOLVER::dot_file_name(c.uid), c.file) << c.uid;

    // The dot files are written relative to the working directory, so the test moves into one of
    // its own first.
    soltest::SCOPED_WORK_DIR dir("lcb_dot");
    ASSERT_TRUE(dir.entered());
    lab->add(1, FF{1, 1});
    lab->cfg->properties().set_symbol(VSYM("UID"), VSYM("u123"));
    solve();
    EXPECT_FALSE(std::ifstream("u123.lcb.dot").good()) << "switch off: no file";
    // The switch is read at solve time, so it takes effect for the next solve without building the
    // record again. TearDown clears it.
    cfg_test_set_value("u2b2_debug_msg", "on");
    solve();
    const std::string dot = vxtest::read_file("u123.lcb.dot");
    EXPECT_NE(dot.find("digraph \"la_lab\""), std::string::npos);
    EXPECT_NE(dot.find("[style=bold]"), std::string::npos);
    lab->cfg->properties().set_symbol(VSYM("UID"), VSYM("sub/dir"));
    solve();
    EXPECT_TRUE(std::ifstream("sub_dir.lcb.dot").good()) << "the name stays in the working directory";
    CDB_IBR_SIGNALS signals;
    CDB_IBR_OCCUPANCY_MANAGER occ(lab->block.graph());
    // With no signals the queue is empty and the search succeeds at once. The record is null, so
    // there is no UID to build the name from.
    EXPECT_TRUE(solver->solve_xj_lcb(nullptr, signals, occ, &lab->block));
    EXPECT_TRUE(std::ifstream("lcb.dot").good()) << "no record: lcb.dot";
}

// ---- translation -------------------------------------------------------------

namespace {
// Adds a device and chip made from the settings table, so that translation has instances to write
// to. Both are built once per test; a test that needs a new record calls the base class functions
// by qualified name and keeps this chip.
class LcbTranslate : public LcbTest {
protected:
    void SetUp() override {
        LcbTest::SetUp();
        rows = read_setting_rows(std::string(VX_REGISTRY_DIR) + "/u2b2/lcb_settings.tsv");
        // Guards the table itself. A failed assertion in SetUp keeps the test body from running,
        // so no test compares listings made from a partial table.
        ASSERT_EQ(rows.size(), 19u);
        device = make_lcb_device(rows);
        chip.reset(new DBCM_DENSE_CHIP(device.get()));
        chip->initialize();
    }
    // Translates the current record into the LAB at X1 Y1 and returns the listing of all table
    // rows. It does not solve: what comes out depends on the properties and marked edges the
    // caller has prepared.
    std::string translate() {
        DBCM_INSTANCE& inst = chip->get_instance(BCM_SYMBOL("LAB_X1_Y1"));
        // EXPECT_TRUE, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(U2B2_XJ_LAB_LCB_SOLVER().translate_lcb(lab->cfg.get(), chip.get(), &inst));
        return settings_listing(*chip, *device, rows);
    }
    // Reads back one setting of an element below the LAB, named by its path relative to LAB_X1_Y1.
    std::string setting(const char* element, const char* name) {
        return chip->get_instance(device->get_path(std::string("LAB_X1_Y1/") + element))
            .get_symbol(BCM_SYMBOL(name))
            .cname();
    }
    std::vector<SETTING_ROW> rows;
    // Declared before the chip so that it is destroyed after it: the chip was given a plain
    // pointer to the device.
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
};
}  // namespace

TEST_F(LcbTranslate, WithoutBlockEveryTestIsFalse) {
    // Without a block there are no edges to ask about, so questions about routing count as not
    // routed and the translation still completes.
    lab->cfg->set_ibr_block(nullptr);
    EXPECT_EQ(translate(), vxtest::read_file(std::string(VX_TEST_DATA_DIR) + "/u2b2/lcb_no_block.golden"));
}

// Sets edges and properties by hand, without a solve, to reach source selections one by one.
// Combinations a search would not leave behind are possible this way, such as both internal clock
// lines marked into A.
TEST_F(LcbTranslate, PropertiesAndClockSources) {
    lab->cfg->properties().set_symbol(VSYM("secmux_bto"), VSYM("FALSE"));
    lab->cfg->properties().set_int32(VSYM("PULSE_DELAY_1"), 2);
    lab->block.set_routed(CDB_IBR_SYMBOL("labclkb_int"), CDB_IBR_SYMBOL("dft_out0"), true);
    lab->block.set_routed(CDB_IBR_SYMBOL("labclka_int"), CDB_IBR_SYMBOL("A"), true);
    lab->block.set_routed(CDB_IBR_SYMBOL("labclkb_int"), CDB_IBR_SYMBOL("A"), true);
    lab->block.set_routed(CDB_IBR_SYMBOL("A~inv"), CDB_IBR_SYMBOL("lab_clk2_clk"), true);
    translate();
    EXPECT_EQ(setting("xsecmux/xatsc", "secmux_bto"), "DISABLE_BTO");
    EXPECT_EQ(setting("xsecmux/xatsc", "secmux_tto"), "ENABLE_TTO");
    EXPECT_EQ(setting("xsecmux/xlabclk/xclkgen0", "smxclk_inputs"), "CLK1MX");
    // Nothing was marked for generator 1, so CLK0MX is what it gets by default. The unset
    // secmux_tto likewise comes out as ENABLE_TTO.
    EXPECT_EQ(setting("xsecmux/xlabclk/xclkgen1", "smxclk_inputs"), "CLK0MX");
    // With both lines marked into A, labclka_int wins and gives CLK0MX. The marked edge from A~inv
    // to lab_clk2_clk adds the leading N.
    EXPECT_EQ(setting("xsecmux/xlabclk/xclkgen2", "smxclk_inputs"), "NCLK0MX");
    EXPECT_EQ(setting("xsecmux/xlabclk/xclkgen0", "pulgen_del_setting"), "NO_PULGEN");
    // The delay applies to the generator with the number in the property name: PULSE_DELAY_1 = 2
    // gives NDLY2 here, while generator 0, with no property, has NO_PULGEN.
    EXPECT_EQ(setting("xsecmux/xlabclk/xclkgen1", "pulgen_del_setting"), "NDLY2");
}

TEST_F(LcbTranslate, ErrorsOfTheWriters) {
    lab->cfg->properties().set_symbol(VSYM("secmux_bto"), VSYM("MAYBE"));
    DBCM_INSTANCE& inst = chip->get_instance(BCM_SYMBOL("LAB_X1_Y1"));
    U2B2_XJ_LAB_LCB_SOLVER s;
    EXPECT_EQ(internal_error_of([&] { s.translate_lcb(lab->cfg.get(), chip.get(), &inst); }),
              "Unknown secmux_bto setting: MAYBE");
    // The first bad value ends the translation, so it has to be made valid before the error of the
    // next writer can show.
    lab->cfg->properties().set_symbol(VSYM("secmux_bto"), VSYM("TRUE"));
    // Values are compared with regard to case: "true" is refused where "TRUE" is accepted.
    lab->cfg->properties().set_symbol(VSYM("secmux_tto"), VSYM("true"));
    EXPECT_EQ(internal_error_of([&] { s.translate_lcb(lab->cfg.get(), chip.get(), &inst); }),
              "Unknown secmux_tto setting: true");
    lab->cfg->properties().remove(VSYM("secmux_tto"));
    // A delay of 2 is accepted in the test above; 3 is refused.
    lab->cfg->properties().set_int32(VSYM("PULSE_DELAY_2"), 3);
    EXPECT_EQ(internal_error_of([&] { s.translate_lcb(lab->cfg.get(), chip.get(), &inst); }), "Error");
    // Calls a writer directly with an element that exists but has the wrong kind, which
    // translate_lcb itself would not pass to it.
    DBCM_INSTANCE& xleim = chip->get_instance(device->get_path("LAB_X1_Y1/xsecmux/xlabclk/xleim"));
    EXPECT_EQ(internal_error_of([&] { s.xlabclk__xclkgenX__pulgen_del_setting(lab->cfg.get(), chip.get(), &xleim, 0); }),
              "Error")
        << "not a clock generator";
    // An element inside the LAB is passed as if it were the LAB. The lookup of the elements below
    // it fails and the error names the first one missing.
    DBCM_INSTANCE& xatsc = chip->get_instance(device->get_path("LAB_X1_Y1/xsecmux/xatsc"));
    EXPECT_EQ(internal_error_of([&] { s.translate_lcb(lab->cfg.get(), chip.get(), &xatsc); }),
              "LAB instance has no element xsecmux/xlabclk/xleim");
}

TEST_F(LcbTranslate, TheBypassWarningComesOncePerProcess) {
    MSG_CAPTURE capture;
    translate();
    // The second call repeats the first, and the third below changes record and solver object. One
    // warning from three translations shows that the memory of it belongs to neither.
    translate();
    LAB_RECORD other;
    other.bind();
    DBCM_INSTANCE& inst = chip->get_instance(BCM_SYMBOL("LAB_X1_Y1"));
    U2B2_XJ_LAB_LCB_SOLVER().translate_lcb(other.cfg.get(), chip.get(), &inst);
    const auto& lines = capture.debug_lines();
    ASSERT_EQ(std::count(lines.begin(), lines.end(), "****** HACK WARNING ******"), 1);
    const auto at = std::find(lines.begin(), lines.end(), "****** HACK WARNING ******");
    // The banner spans four lines. This check must come before at[1] to at[3] are read, as they
    // could otherwise lie past the end.
    ASSERT_LE(at + 4, lines.end());
    EXPECT_NE(at[1].find("contains a hack by the fabric solver maintainers and is tracked by case 93141"),
              std::string::npos)
        << at[1];
    EXPECT_EQ(at[2], "\tDescription: LAB attribute secmux_bypass is set to DISABLE_BYPASS.");
    EXPECT_EQ(at[3], "**** END HACK WARNING ****");
}

// Both solvers over the LABs of the table, then the translation: the
// settings of every LAB against the golden listing.
TEST_F(LcbTranslate, SettingsAfterBothSolversMatchTheGolden) {
    struct CASE {
        const char* name;
        std::vector<FF> ffs;
        std::vector<LUT> luts;
    };
    const std::vector<CASE> cases = {
        {"empty", {}, {}},
        {"one local clock, no clear port", {FF{7, 1}, FF{8, 1}}, {LUT{0, 0}}},
        {"shared clock, two enables", {FF{7, 1, 2, 3}, FF{8, 1, 4, 3}}, {LUT{0, -3}, LUT{30, -2}}},
        {"distinct clock-enable pairs", {FF{1, 1, 2}, FF{7, 5, 6}, FF{8, 5, 2}}, {}},
        {"global clock and global clear", {FF{1, 1, 2, 3, 0, 0, "ca"}, FF{2, 1, 2, 3, 0, 0, "ca"}}, {}},
        {"two local clears", {FF{1, 1, 2, 3}, FF{2, 1, 2, 4}}, {}},
        {"sclr and inverted clear", {FF{1, 1, 0, 3, 4, 0, "", "a"}}, {}},
        {"inverted sclr", {FF{1, 1, 0, 3, 4, 0, "", "s"}}, {}},
        {"sload only", {FF{1, 1, 0, 3, 0, 5}}, {}},
        {"inverted sload and sclr", {FF{1, 1, 0, 0, 4, 5, "", "l"}}, {}},
        {"global clock beside a local one", {FF{1, 1, 0, 0, 0, 0, "c"}, FF{2, 6}}, {}},
    };
    soltest::SCOPED_WORK_DIR dir("lcb_golden");
    std::string listing;
    for (const CASE& c : cases) {
        // Qualified calls renew the record, solver and singletons but keep the device and chip. A
        // plain SetUp would go to the derived version and build those again for each case.
        LcbTest::TearDown();
        LcbTest::SetUp();
        // Clears the settings written for the case before, which would otherwise show in this
        // listing wherever the translation leaves a value alone.
        chip->reset();
        for (unsigned i = 0; i < c.ffs.size(); ++i) lab->add(10 + i, c.ffs[i]);
        for (unsigned i = 0; i < c.luts.size(); ++i) lab->add(30 + i, c.luts[i]);
        lab->bind();
        // Must come before both solvers: they mark edges in the same block, and clearing between
        // them would lose the control-block routes.
        lab->block.reset_all_routed();
        ASSERT_TRUE(U2B2_XJ_LAB_LCB_SOLVER().solve_lcb(lab->cfg.get())) << c.name;
        SOLVER_HARDWARE_LAB ale_solver;
        // The ALE solver adds its decisions to the block the LCB solver has already marked, and
        // translate then reads the combined result. An empty string means that no internal error
        // was raised.
        EXPECT_EQ(internal_error_of([&] {
                      ale_solver.populate_from_u2b_cfg(*lab->cfg);
                      ale_solver.commit_decisions_to_ibr_graph(&lab->block);
                  }),
                  "")
            << c.name;
        // One heading per case keeps a difference in the joined listing traceable to its LAB.
        listing += std::string("== ") + c.name + "\n" + translate();
    }
    const std::string golden_path = std::string(VX_TEST_DATA_DIR) + "/u2b2/lcb_settings.golden";
    const std::string golden = vxtest::read_file(golden_path);
    const std::string actual = std::string(VX_TEST_TMP_DIR) + "/lcb_settings.actual";
    // Written on a mismatch alone, so that the complete new listing can be compared with the
    // golden file.
    if (listing != golden) std::ofstream(actual) << listing;
    EXPECT_EQ(listing, golden) << "the listing is in " << actual;
}

// ---- the routing library's signals and occupancy -------------------------------

TEST(IbrSignals, EqualSignalsAreOneAndNamesStay) {
    CDB_IBR_SIGNALS signals;
    const CDB_IBR_LOGICAL_PORT d1{1, VSYM("COMBOUT"), 0}, d2{2, VSYM("COMBOUT"), 0};
    // Returns an unowned signal: once add accepts it, it belongs to the collection, and otherwise
    // the caller must delete it.
    auto make = [](const CDB_IBR_LOGICAL_PORT& d, unsigned flags, CDB_IBR_SIGNAL_TYPE_ENUM type = CDB_IBR_SIGNAL_CLOCK) {
        CDB_IBR_SIGNAL* s = new CDB_IBR_SIGNAL(CDB_IBR_SYMBOL("clock"), type, d, 1);
        s->m_flags = flags;
        return s;
    };
    CDB_IBR_SIGNAL* a = signals.add(make(d1, 0));
    CDB_IBR_SIGNAL* again = make(d1, 0);
    EXPECT_EQ(signals.add(again), a) << "equal type, driver, flags and operands";
    // add returned the signal it already held and did not take this one, so it must be freed here.
    delete again;
    struct CASE {
        CDB_IBR_SIGNAL* s;
        const char* what;
    };
    for (const CASE& c : {CASE{make(d2, 0), "another driver"}, CASE{make(d1, 8), "other flags"},
                          CASE{make(d1, 0, CDB_IBR_SIGNAL_ENABLE), "another type"}}) {
        EXPECT_EQ(signals.add(c.s), c.s) << c.what;
        // A new signal gets the size before insertion as its identifier, so identifiers are
        // consecutive and double as indices for get.
        EXPECT_EQ(c.s->m_id, signals.size() - 1) << c.what;
    }
    CDB_IBR_SIGNAL* pair = new CDB_IBR_SIGNAL(CDB_IBR_SYMBOL("clkena"), CDB_IBR_SIGNAL_CLOCK_ENABLE, CDB_IBR_LOGICAL_PORT{}, 1);
    pair->set_operand(0, a);
    EXPECT_EQ(signals.add(pair), pair);
    // Lives on the stack and is used for lookups, not added. It differs from the stored pair in
    // its kind name and, for now, in its missing operand.
    CDB_IBR_SIGNAL probe(CDB_IBR_SYMBOL("other"), CDB_IBR_SIGNAL_CLOCK_ENABLE, CDB_IBR_LOGICAL_PORT{}, 1);
    EXPECT_EQ(signals.get(probe), nullptr) << "operands differ";
    probe.set_operand(0, a);
    EXPECT_EQ(signals.get(probe), pair) << "the kind name is not part of equality";
    EXPECT_FALSE(signals.exists(static_cast<const CDB_IBR_SIGNAL*>(nullptr)));
    // exists with a pointer asks for that very object, whereas get with a signal finds an equal
    // one, which is why the same probe succeeds above and fails here.
    EXPECT_FALSE(signals.exists(&probe)) << "an equal signal the collection does not hold";
    EXPECT_EQ(signals.get(99u), nullptr);
    // Adding a signal does not name it; slot names are a separate step, and a name can be given
    // once.
    EXPECT_FALSE(signals.named_signal_exists(a));
    signals.add_named_signal(CDB_IBR_SYMBOL("clk[0]"), a);
    EXPECT_TRUE(signals.named_signal_exists(a));
    EXPECT_EQ(signals.get(CDB_IBR_SYMBOL("clk[0]")), a);
    EXPECT_STREQ(signals.get_signal_name(a).cname(), "clk[0]");
    EXPECT_EQ(internal_error_of([&] { signals.add_named_signal(CDB_IBR_SYMBOL("clk[0]"), pair); }), "!exists(name)");
    EXPECT_EQ(internal_error_of([&] { signals.resolve(&probe); }), "exists(signal)");
    // The count is one past the last type, and it yields a fixed text instead of reading beyond
    // the name table.
    EXPECT_STREQ(cdb_ibr_get_debug_string(CDB_IBR_SIGNAL_TYPE_COUNT), "UNKNOWN_SIGNAL_TYPE");
    // The priority was not set by this test and shows as 0. The identifier 0 marks the first
    // signal added.
    EXPECT_EQ(a->debug_string(), "clock#0 CDB_IBR_SIGNAL_CLOCK driver=(1,COMBOUT,0) prio=0 flags=0");
}

TEST(IbrOccupancy, CopiesAreIndependent) {
    const CDB_IBR_GRAPH* graph = CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab"));
    CDB_IBR_SIGNAL s1, s2;
    // Distinct identifiers are set by hand, because these signals are in no collection that would
    // number them.
    s1.m_id = 1;
    s2.m_id = 2;
    CDB_IBR_OCCUPANCY_MANAGER first(graph);
    const CDB_IBR_SYMBOL line("lsima"), other("lsimd");
    EXPECT_TRUE(first.try_occupy(line, &s1));
    // Taking a port twice for one signal succeeds, so paths of the same signal may share a node,
    // as two pairs on one clock share labclka_int.
    EXPECT_TRUE(first.try_occupy(line, &s1)) << "held by the same signal";
    EXPECT_FALSE(first.try_occupy(line, &s2));
    EXPECT_TRUE(first.can_occupy(line, &s1));
    EXPECT_FALSE(first.can_occupy(line, &s2));
    EXPECT_EQ(first.get_occupant(other), CDB_IBR_OCCUPANCY_MANAGER::VACANT);
    CDB_IBR_OCCUPANCY_MANAGER copy(graph);
    copy.occupy(other, &s2);
    // Assignment replaces the whole state: the line that copy had taken for s2 is vacant again,
    // and the source's line is now held in both.
    copy = first;
    EXPECT_TRUE(copy.is_vacant(other)) << "the copy is the source's state";
    EXPECT_TRUE(copy.is_occupied_by(line, &s1));
    copy.reset();
    EXPECT_TRUE(first.is_occupied_by(line, &s1)) << "the source is untouched";
    EXPECT_EQ(copy.get_occupant(graph->get_port_id(line)), CDB_IBR_OCCUPANCY_MANAGER::VACANT);
    // Port identifiers run from 0 to the number of ports minus 1, so this is the first invalid
    // one.
    EXPECT_EQ(internal_error_of([&] { copy.get_occupant(graph->get_num_ports()); }),
              "Unknown port id " + std::to_string(graph->get_num_ports()));
}
