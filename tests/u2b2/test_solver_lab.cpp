// The LAB solver over a record: slots from locations, the solve of each used
// element, its failure report, and the commit onto the "la_lab" graph.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "diagpost.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_solver_test_support.h"
#include "u2b2_work_dir.h"
#include "vx_test_support.h"

using namespace soltest;
using u2test::internal_error_of;

namespace {
class SolverLab : public SolverTest {
protected:
    void SetUp() override {
        SolverTest::SetUp();
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
        U2B2_CFG_DB_MANAGER::create_instance();
        graph = CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab"));
        ASSERT_NE(graph, nullptr);
    }
    void TearDown() override {
        cfg.reset();
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
        SolverTest::TearDown();
    }
    // Places the atom at (1, 1, z) in the record.
    void place(unsigned atom, int z, int x = 1) {
        U2B2_CFG_DB_MANAGER::get_instance()->set_location(atom, GEN_COORD(x, 1, z, 0));
        cfg->add_atom(atom);
    }
    void bind_view() { cfg->set_netlist_abstraction(const_cast<U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION*>(&atoms.view())); }
    bool routed(const char* from, const char* to) const { return block.is_routed(CDB_IBR_SYMBOL(from), CDB_IBR_SYMBOL(to)); }

    ALM_ATOMS atoms;
    std::unique_ptr<U2B2_CONFIG> cfg{new U2B2_CONFIG()};
    const CDB_IBR_GRAPH* graph = nullptr;
    CDB_IBR_BLOCK block{CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 1, 0, 0), CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab"))};
    SOLVER_HARDWARE_LAB lab;
};
}  // namespace

TEST_F(SolverLab, EmptyRecordSolvesNothingAndCommitsNothing) {
    bind_view();
    lab.populate_from_u2b_cfg(*cfg);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(lab.get_hardware_ale(i)->get_mode(), -1);
    lab.commit_decisions_to_ibr_graph(&block);
    EXPECT_FALSE(routed("ale0_lut0_combout", "ale0_out0"));
    EXPECT_EQ(internal_error_of([&] { lab.get_hardware_ale(10); }), "(size_t)iale < SOLVER_ALMS_PER_LAB");
    EXPECT_EQ(internal_error_of([&] { lab.get_hardware_ale(-1); }), "iale >= 0");
}

TEST_F(SolverLab, SlotsFromLocationsAndTheirErrors) {
    atoms.lut(1, 3);
    atoms.ff(2);
    place(1, 0);
    place(2, 59);
    bind_view();
    lab.populate_from_u2b_cfg(*cfg);
    EXPECT_EQ(lab.get_atom_slot(0), 1u);
    EXPECT_EQ(lab.get_atom_slot(59), 2u);
    EXPECT_EQ(lab.get_hardware_ale(0)->get_mode(), 0);
    EXPECT_EQ(lab.get_hardware_ale(9)->get_mode(), 0);
    EXPECT_EQ(lab.get_hardware_ale(5)->get_mode(), -1);

    atoms.ff(3);
    place(3, 59);
    bind_view();
    EXPECT_EQ(internal_error_of([&] { lab.populate_from_u2b_cfg(*cfg); }),
              "Can't place atom 3 at ALE 9, FRAG 5 because atom 2 is already placed there");
    cfg->remove_atom(3);
    place(3, 60);
    EXPECT_EQ(internal_error_of([&] { lab.populate_from_u2b_cfg(*cfg); }),
              "(size_t)sub < SOLVER_ALMS_PER_LAB * SOLVER_ATOMS_PER_ALM");
    cfg->remove_atom(3);
    place(3, 7, 2);
    EXPECT_EQ(internal_error_of([&] { lab.populate_from_u2b_cfg(*cfg); }), "first_coord.get_x() == coord.get_x()");
    cfg->remove_atom(3);
    A2C_INTERFACE::destroy_instance();
    EXPECT_EQ(internal_error_of([&] { lab.populate_from_u2b_cfg(*cfg); }), "a2c != NULL");
}

TEST_F(SolverLab, CommitMarksRoutesAndBindsPorts) {
    // ALE 2: a register fed from outside through a wire LUT on pin c.
    ALM_ATOMS::read(atoms.source(), atoms.ff(20), DB_INPUT_REG_DATA_IN);
    place(20, 13);
    // ALE 0: an adder whose sum leaves the element.
    CDB_ATOM_NODE* adder = atoms.lut(10, 2, false);
    atoms.sink(NETLIST_BUILDER::oterm(adder, DB_OUTPUT_SUM_OUT));
    ALM_ATOMS::read(atoms.source(), adder, DB_INPUT_CARRY_IN);
    place(10, 0);
    // ALE 1: FF 0 feeds LUT 0 back through quick feedback.
    CDB_ATOM_NODE* l = atoms.lut(30, 3);
    CDB_ATOM_NODE* ff = atoms.b.atom(31, CDB_ATOM_CALDRIX_FF);
    CDB_ATOM_OTERM* q = NETLIST_BUILDER::oterm(ff, DB_OUTPUT_REGOUT);
    atoms.sink(q);
    ALM_ATOMS::read(q, l, DB_INPUT_DATAD);
    place(30, 6);
    place(31, 7);
    bind_view();
    lab.populate_from_u2b_cfg(*cfg);
    lab.commit_decisions_to_ibr_graph(&block);

    EXPECT_TRUE(routed("ale2_lut0_c", "ale2_lut0_combout"));
    EXPECT_TRUE(routed("ale2_lut0_combout", "ale2_ff0_din"));
    EXPECT_TRUE(routed("ale2_leimdc0", "ale2_lut0_c"));
    const SOLVER_HARDWARE_ALE* ale0 = lab.get_hardware_ale(0);
    EXPECT_EQ(ale0->get_mode(), 8);
    const std::vector<unsigned>& sum_ports = block.get_graph_ports_from_logical_port(ale0->m_lut_sumout[0]);
    ASSERT_EQ(sum_ports.size(), 1u);
    EXPECT_EQ(block.get_port_name(sum_ports[0]), CDB_IBR_SYMBOL("ale0_lut0_combout"));
    EXPECT_TRUE(routed("ale1_ff0_out", "ale1_ble0_qfb_sel"));
    EXPECT_TRUE(routed("ale1_ble0_qfb_sel", "ale1_d0_select"));
    EXPECT_TRUE(routed("ale1_d0_select", "ale1_lut0_d"));
    EXPECT_FALSE(routed("ale3_lut0_combout", "ale3_out0"));
    const std::vector<unsigned>& q_ports = block.get_graph_ports_from_logical_port(lab.get_hardware_ale(1)->m_ff_out[0]);
    ASSERT_EQ(q_ports.size(), 1u);
    EXPECT_EQ(block.get_port_name(q_ports[0]), CDB_IBR_SYMBOL("ale1_ff0_out"));
}

TEST_F(SolverLab, PlainElementBesideAMappedOneKeepsTheFreeTables) {
    // ALE 0 is placed from the store; ALE 1 is plain and uses pin E in
    // fractured mode, which only the free-choice tables can serve.
    CDB_ATOM_NODE* mapped = atoms.b.atom(1, CDB_ATOM_CALDRIX_LCELL_COMB);
    CDB_ATOM_ITERM* t = ALM_ATOMS::read(atoms.source(), mapped, DB_INPUT_DATAA);
    A2C_INTERFACE::get_instance()->set_atom_mapping(t, VSYM("leima"));
    atoms.sink(NETLIST_BUILDER::oterm(mapped, DB_OUTPUT_COMB_OUT));
    atoms.lut(2, 5);
    place(1, 0);
    place(2, 6);
    bind_view();
    lab.populate_from_u2b_cfg(*cfg);
    EXPECT_TRUE(lab.get_hardware_ale(0)->populated_from_a2c());
    EXPECT_FALSE(lab.get_hardware_ale(1)->populated_from_a2c());
    EXPECT_EQ(lab.get_hardware_ale(1)->get_mode(), 0);
}

// The text with each "@OTERM:<type>@" replaced by that output type
// symbol's number in hexadecimal, as the listing prints it.
static std::string with_oterm_ids(std::string text) {
    for (std::size_t at = text.find("@OTERM:"); at != std::string::npos; at = text.find("@OTERM:", at)) {
        const std::size_t end = text.find('@', at + 7);
        if (end == std::string::npos) break;
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", OTERM_SYMBOL(text.substr(at + 7, end - at - 7).c_str()).id());
        text.replace(at, end + 1 - at, hex);
    }
    return text;
}

TEST_F(SolverLab, FailureReplaysThePopulatedElementAndDumps) {
    atoms.lut(1, 6);
    atoms.lut(2, 6);
    place(1, 0);
    place(2, 3);
    bind_view();
    SCOPED_WORK_DIR work("solver_lab_failure");
    ASSERT_TRUE(work.entered());
    // What a freshly loaded element dumps: the replay must start from it.
    SOLVER_HARDWARE_ALE fresh;
    const unsigned slots[6] = {1, kNone, kNone, 2, kNone, kNone};
    fresh.reset();
    fresh.load(slots, *atoms.abstraction);  // the record's own view
    testing::internal::CaptureStdout();
    fresh.get_netlist()->dump();
    const std::string populated = testing::internal::GetCapturedStdout();

    std::vector<std::string> lines;
    MSG_DEBUG_SINK previous =
        msg_set_debug_sink([&](const char*, int, const std::string& text) { lines.push_back(text); });
    testing::internal::CaptureStdout();
    const std::string error = internal_error_of([&] { lab.populate_from_u2b_cfg(*cfg); });
    const std::string listing = testing::internal::GetCapturedStdout();
    msg_set_debug_sink(previous);
    const std::string dot = vxtest::read_file("netlist.dot");
    EXPECT_EQ(error, "return_status == E_ZW_ALE_SOLUTION_FOUND");
    // The debug lines, one per line of the golden file (each header ends in
    // its own line end).
    std::string headers;
    for (const std::string& line : lines) headers += line + "\n";
    EXPECT_EQ(headers, vxtest::read_file(std::string(VX_TEST_DATA_DIR) + "/u2b2/solver_failed_ale_headers.txt"));
    EXPECT_EQ(listing.compare(0, populated.size(), populated), 0) << "the replay does not start from the load";
    EXPECT_EQ(dot.rfind("digraph netlist {", 0), 0u);
    // The dump after the replay: the element as it failed. The listing names
    // each net's driving port type by its symbol's number, which depends on
    // what the process interned before; the golden file has @OTERM:<type>@.
    const std::size_t last = listing.rfind("\nBlock ALM Inputs\n");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(listing.substr(last + 1),
              with_oterm_ids(vxtest::read_file(std::string(VX_TEST_DATA_DIR) + "/u2b2/solver_failed_ale_listing.txt")));
}

TEST_F(SolverLab, ElementLeftEmptyKeepsNoBindingOfTheBlockBefore) {
    atoms.lut(1, 3);
    atoms.ff(2);
    place(1, 0);
    place(2, 1);
    bind_view();
    lab.populate_from_u2b_cfg(*cfg);
    ASSERT_EQ(lab.get_hardware_ale(0)->m_lut_combout[0].m_atom_id, 1u);
    cfg->remove_atom(1);
    cfg->remove_atom(2);
    lab.populate_from_u2b_cfg(*cfg);
    const SOLVER_HARDWARE_ALE& ale = *lab.get_hardware_ale(0);
    EXPECT_EQ(ale.m_lut_combout[0], solver_empty_binding());
    EXPECT_EQ(ale.m_lut_data_inputs[0], solver_empty_binding());
    EXPECT_EQ(ale.m_ff_out[0], solver_empty_binding());
    EXPECT_EQ(ale.m_ff_clk[0], solver_empty_binding());
    // A fresh element reads empty too (atom 0 is an atom).
    SOLVER_HARDWARE_ALE fresh;
    EXPECT_EQ(fresh.m_ff_d[3], solver_empty_binding());
}
