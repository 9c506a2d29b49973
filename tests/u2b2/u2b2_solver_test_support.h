// Shared by the logic-element solver tests: small atom netlists around one
// ALM (outside drivers and sinks, LUT and register atoms), the process-wide
// ALM data and an atom-to-cluster store per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "u2b2_a2c_interface.h"
#include "u2b2_cdb_xj_lab_ibr_module.h"
#include "u2b2_test_support.h"

namespace soltest {

using u2test::NETLIST_BUILDER;
constexpr unsigned kNone = 0xffffffffu;

struct ALM_ATOMS {
    NETLIST_BUILDER b;
    unsigned next_id = 1000;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION> abstraction;

    // A fresh outside driver's output.
    CDB_ATOM_OTERM* source() {
        CDB_ATOM_NODE* node = b.atom(next_id++, CDB_ATOM_CALDRIX_LCELL_COMB);
        return NETLIST_BUILDER::oterm(node, DB_OUTPUT_COMB_OUT);
    }
    // An outside register reading the output.
    void sink(CDB_ATOM_OTERM* out) {
        CDB_ATOM_NODE* node = b.atom(next_id++, CDB_ATOM_CALDRIX_FF);
        out->insert_fanout(NETLIST_BUILDER::iterm(node, DB_INPUT_REG_DATA_IN));
    }
    static CDB_ATOM_ITERM* read(CDB_ATOM_OTERM* src, CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE type) {
        CDB_ATOM_ITERM* term = NETLIST_BUILDER::iterm(node, type);
        src->insert_fanout(term);
        return term;
    }
    // A LUT atom whose first `inputs` data inputs read fresh outside drivers
    // and whose combinational output leaves the element.
    CDB_ATOM_NODE* lut(unsigned id, int inputs, bool comb_out = true) {
        CDB_ATOM_NODE* node = b.atom(id, CDB_ATOM_CALDRIX_LCELL_COMB);
        for (int i = 0; i < inputs; ++i) read(source(), node, static_cast<DB_INPUT_PORT_TYPE>(DB_INPUT_DATAA + i));
        if (comb_out) sink(NETLIST_BUILDER::oterm(node, DB_OUTPUT_COMB_OUT));
        return node;
    }
    // A register atom whose Q leaves the element.
    CDB_ATOM_NODE* ff(unsigned id) {
        CDB_ATOM_NODE* node = b.atom(id, CDB_ATOM_CALDRIX_FF);
        sink(NETLIST_BUILDER::oterm(node, DB_OUTPUT_REGOUT));
        return node;
    }
    const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION& view() {
        abstraction.reset(new U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION(b.netlist.get()));
        return *abstraction;
    }
};

// The ALM data of the process and a fresh atom-to-cluster store.
class SolverTest : public testing::Test {
protected:
    void SetUp() override {
        if (!SOLVER_HARDWARE_ALE::is_meta_data_inited()) SOLVER_HARDWARE_ALE::initialize_alm_meta_data();
        if (A2C_INTERFACE::get_instance()) A2C_INTERFACE::destroy_instance();
        A2C_INTERFACE::create_instance();
    }
    void TearDown() override {
        if (A2C_INTERFACE::get_instance()) A2C_INTERFACE::destroy_instance();
    }
    // Reset, load and solve as the LAB does.
    static int solve(SOLVER_HARDWARE_ALE& ale, const unsigned (&slots)[SOLVER_ATOMS_PER_ALM],
                     const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION& view) {
        ale.reset();
        ale.load(slots, view);
        return ale.solve(false, false, 1, ale.populated_from_a2c());
    }
    static bool fully_routed(const SOLVER_HARDWARE_ALE& ale) {
        int block, pin, was_input, net;
        return ale.get_netlist()->find_unrouted_pin(0, 1, block, pin, was_input, net) == 1;
    }
    static SOLVER_HARDWARE_NETLIST_EDGE driver(const SOLVER_HARDWARE_ALE& ale, int block, int pin) {
        return ale.get_netlist()->get_input_pin(block, pin).edge;
    }
};

}  // namespace soltest
