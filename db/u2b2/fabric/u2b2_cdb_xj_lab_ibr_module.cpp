// The LAB solver: placement of a record's atoms into element slots, the solve
// of every used element (with a verbose replay and dump on failure) and the
// commit onto the block's routing graph.
#include "u2b2_cdb_xj_lab_ibr_module.h"

#include <cstdio>
#include <cstring>

#include "basicutil.h"
#include "diagpost.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_alm_tables_auto.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"

namespace {
constexpr unsigned kEmptySlot = 0xffffffffu;
constexpr std::size_t kNameSize = 256;

bool bound(const CDB_IBR_LOGICAL_PORT& port) { return port.m_atom_id != kEmptySlot; }

// A commit-table name with the ALE digit in place of the 'X' at index 3.
void ale_name(char (&out)[kNameSize], const char* name_template, int iale) {
    std::snprintf(out, sizeof out, "%s", name_template);
    if (std::strlen(out) > 3) out[3] = static_cast<char>('0' + iale);
}

void mark_routed(CDB_IBR_BLOCK* block, const char* source, const char* target) {
    const CDB_IBR_SYMBOL ibr_src(source);
    const CDB_IBR_SYMBOL ibr_dst(target);
    block->set_routed(ibr_src, ibr_dst, true);
    VX_ASSERT(block->is_routed( ibr_src, ibr_dst ));
}

void bind(CDB_IBR_BLOCK* block, const CDB_IBR_LOGICAL_PORT& port, const char* format, int iale, int index) {
    if (!bound(port)) return;
    char name[kNameSize];
    std::snprintf(name, sizeof name, format, iale, index);
    block->bind_graph_port_to_logical_port(CDB_IBR_SYMBOL(name), port);
}
}  // namespace

SOLVER_HARDWARE_LAB::SOLVER_HARDWARE_LAB() {
    if (!SOLVER_HARDWARE_ALE::is_meta_data_inited()) SOLVER_HARDWARE_ALE::initialize_alm_meta_data();
    for (unsigned& atom : m_atoms) atom = kEmptySlot;
    for (SOLVER_HARDWARE_ALE*& ale : m_ales) ale = nullptr;
    for (SOLVER_HARDWARE_ALE*& ale : m_ales) ale = new SOLVER_HARDWARE_ALE();
}

SOLVER_HARDWARE_LAB::~SOLVER_HARDWARE_LAB() {
    for (SOLVER_HARDWARE_ALE*& ale : m_ales) {
        delete ale;
        ale = nullptr;
    }
}

const SOLVER_HARDWARE_ALE* SOLVER_HARDWARE_LAB::get_hardware_ale(int iale) const {
    VX_ASSERT(iale >= 0);
    VX_ASSERT((size_t)iale < SOLVER_ALMS_PER_LAB);
    return m_ales[iale];
}

void SOLVER_HARDWARE_LAB::populate_from_u2b_cfg(const U2B2_CONFIG& cfg) {
    GEN_PROFILER profile("U2B2_CDB", "ALE solver");
    for (unsigned& atom : m_atoms) atom = kEmptySlot;
    bool first = true;
    GEN_COORD first_coord;
    for (U2B2_CONFIG::const_iterator it = cfg.begin(); it != cfg.end(); ++it) {
        const unsigned atom = *it;
        const GEN_COORD coord = cfg.get_location(atom, false);
        if (first) {
            first_coord = coord;
            first = false;
        }
        VX_ASSERT(first_coord.get_x() == coord.get_x());
        VX_ASSERT(first_coord.get_y() == coord.get_y());
        const int sub = coord.get_z();
        VX_ASSERT(sub >= 0);
        VX_ASSERT((size_t)sub < SOLVER_ALMS_PER_LAB * SOLVER_ATOMS_PER_ALM);
        if (m_atoms[sub] != kEmptySlot)
            VX_INTERNAL_ERRORF("Can't place atom %u at ALE %i, FRAG %i because atom %u is already placed there", atom,
                               sub / SOLVER_ATOMS_PER_ALM, sub % SOLVER_ATOMS_PER_ALM, m_atoms[sub]);
        m_atoms[sub] = atom;
    }
    // Each element chooses its LUT population variant from its own atoms and
    // solves with that choice (a LAB-wide flag would hand the fixed LEIM
    // tables to a plainly populated element beside mapped ones).
    A2C_INTERFACE* a2c = A2C_INTERFACE::get_instance();
    VX_ASSERT(a2c != NULL);
    const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* abstraction = cfg.get_netlist_abstraction();
    for (std::size_t iale = 0; iale < SOLVER_ALMS_PER_LAB; ++iale) {
        SOLVER_HARDWARE_ALE* ale = m_ales[iale];
        VX_ASSERT(ale != NULL);
        ale->reset();
        const unsigned* slots = &m_atoms[iale * SOLVER_ATOMS_PER_ALM];
        bool any = false;
        for (int f = 0; f < SOLVER_ATOMS_PER_ALM; ++f) any = any || slots[f] != kEmptySlot;
        if (!any) continue;
        VX_ASSERT_TEXT(abstraction != NULL, "cfg.get_netlist_abstraction() != NULL");
        ale->load(slots, *abstraction);
        const int return_status = ale->solve(false, false, 1, ale->populated_from_a2c());
        if (return_status != E_ZW_ALE_SOLUTION_FOUND) {
            u2b2_netlist_debug("ALM SOLVER FAILURE!!!");
            // Replay the failure from the populated netlist, printing and
            // dumping every stage.
            ale->reset();
            ale->load(slots, *abstraction);
            ale->solve(true, false, 1, ale->populated_from_a2c());
            ale->get_netlist()->dump();
            VX_ASSERT(return_status == E_ZW_ALE_SOLUTION_FOUND);
        }
    }
}

void SOLVER_HARDWARE_LAB::commit_decisions_to_ibr_graph(CDB_IBR_BLOCK* block) const {
    GEN_PROFILER profile("U2B2_CDB", "ALE commit");
    VX_ASSERT(block != NULL);
    using U2B2_ALM_TABLES::alm_commit_rows;
    for (int i = 0; i < static_cast<int>(SOLVER_ALMS_PER_LAB); ++i) {
        const SOLVER_HARDWARE_ALE* ale = m_ales[i];
        const SOLVER_HARDWARE_NETLIST* n = ale->get_netlist();
        for (const U2B2_ALM_TABLES::SOLVER_COMMIT_ROW& row : alm_commit_rows) {
            const SOLVER_HARDWARE_NETLIST_EDGE& e = n->get_input_pin(row.input_block, row.input_pin).edge;
            if (e.connecting_block != row.output_block || e.connecting_pin != row.output_pin) continue;
            char ibr_src[kNameSize];
            char ibr_dst[kNameSize];
            ale_name(ibr_src, row.source, i);
            ale_name(ibr_dst, row.target, i);
            mark_routed(block, ibr_src, ibr_dst);
        }
        const unsigned* slots = &m_atoms[i * SOLVER_ATOMS_PER_ALM];
        if (slots[0] != kEmptySlot || slots[3] != kEmptySlot) {
            for (int lut = 0; lut < 2; ++lut) {
                for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin) {
                    const CDB_IBR_LOGICAL_PORT& port = ale->m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS * lut + pin];
                    if (!bound(port)) continue;
                    char name[kNameSize];
                    std::snprintf(name, sizeof name, "ale%d_lut%d_%c", i, lut, 'a' + pin);
                    block->bind_graph_port_to_logical_port(CDB_IBR_SYMBOL(name), port);
                }
                bind(block, ale->m_lut_combout[lut], "ale%d_lut%d_combout", i, lut);
                bind(block, ale->m_lut_sumout[lut], "ale%d_lut%d_combout", i, lut);
                bind(block, ale->m_lut_cout[lut], "ale%d_lut%d_cout", i, lut);
                bind(block, ale->m_lut_shareout[lut], "ale%d_lut%d_atscout", i, lut);
                bind(block, ale->m_lut_cin[lut], "ale%d_lut%d_cin", i, lut);
                bind(block, ale->m_lut_sharein[lut], "ale%d_lut%d_atscin", i, lut);
            }
        }
        static const int kRegisterSlots[4] = {1, 2, 4, 5};
        for (int ff = 0; ff < 4; ++ff) {
            if (slots[kRegisterSlots[ff]] == kEmptySlot) continue;
            bind(block, ale->m_ff_out[ff], "ale%d_ff%d_out", i, ff);
            bind(block, ale->m_ff_d[ff], "ale%d_ff%d_din", i, ff);
            bind(block, ale->m_logical_to_sdata_map[ff], "ale%d_ff%d_sdata", i, ff);
            bind(block, ale->m_ff_sclear[ff], "ale%d_ff%d_sclear", i, ff);
            bind(block, ale->m_ff_sload[ff], "ale%d_ff%d_sload", i, ff);
            bind(block, ale->m_ff_clk[ff], "ale%d_ff%d_clk", i, ff);
            bind(block, ale->m_ff_ce[ff], "ale%d_ff%d_ce", i, ff);
            bind(block, ale->m_ff_clr[ff], "ale%d_ff%d_clr", i, ff);
        }
        for (int lut = 0; lut < 2; ++lut) {
            const SOLVER_HARDWARE_NETLIST_BLOCK& b = n->get_block(ZW_ALE_NETLIST_LUT_0 + lut);
            if (b.atom_id != -2) continue;
            int num_inputs = 0;
            int found_input = -1;
            for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin) {
                if (b.input_pins[pin].edge.connecting_block == SOLVER_UNCONNECTED) continue;
                ++num_inputs;
                found_input = pin;
            }
            if (num_inputs == 0) continue;  // a constant LUT
            VX_ASSERT(num_inputs == 1);
            VX_ASSERT(found_input != 6);
            char source[kNameSize];
            char target[kNameSize];
            std::snprintf(source, sizeof source, "ale%d_lut%d_%c", i, lut, 'a' + found_input);
            std::snprintf(target, sizeof target, "ale%d_lut%d_combout", i, lut);
            mark_routed(block, source, target);
        }
    }
}
