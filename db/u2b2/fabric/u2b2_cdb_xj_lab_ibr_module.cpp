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
// Marks two things: a free entry in m_atoms and, through bound(), a logical port that no atom
// uses. An atom with this id could therefore not be told from an empty slot.
constexpr unsigned kEmptySlot = 0xffffffffu;
constexpr std::size_t kNameSize = 256;

bool bound(const CDB_IBR_LOGICAL_PORT& port) { return port.m_atom_id != kEmptySlot; }

// Derived from the table itself, so the name cache and both loops over the rows follow when rows
// are added or removed.
constexpr std::size_t kCommitRows = sizeof U2B2_ALM_TABLES::alm_commit_rows / sizeof U2B2_ALM_TABLES::alm_commit_rows[0];
// The order must match kFfFormats in commit_names(), which is indexed by these values; FF_PORTS is
// the count and stays last.
enum { FF_OUT, FF_DIN, FF_SDATA, FF_SCLEAR, FF_SLOAD, FF_CLK, FF_CE, FF_CLR, FF_PORTS };

// The graph-port names the commit uses, for every ALE, interned once per
// process (a LAB commit marks and binds a few hundred of them).
struct COMMIT_NAMES {
    // Indexed by ALE, then by the row number in alm_commit_rows, then 0 for the source name and 1
    // for the target name.
    CDB_IBR_SYMBOL rows[SOLVER_ALMS_PER_LAB][kCommitRows][2];
    CDB_IBR_SYMBOL lut_pins[SOLVER_ALMS_PER_LAB][2][SOLVER_LUT_DATA_INPUTS];
    CDB_IBR_SYMBOL combout[SOLVER_ALMS_PER_LAB][2];
    CDB_IBR_SYMBOL cout[SOLVER_ALMS_PER_LAB][2];
    CDB_IBR_SYMBOL atscout[SOLVER_ALMS_PER_LAB][2];
    CDB_IBR_SYMBOL cin[SOLVER_ALMS_PER_LAB][2];
    CDB_IBR_SYMBOL atscin[SOLVER_ALMS_PER_LAB][2];
    // The second index is the register number 0 to 3, not the atom slot number.
    CDB_IBR_SYMBOL ff[SOLVER_ALMS_PER_LAB][4][FF_PORTS];
};

// A commit-table name with the ALE digit in place of the 'X' at index 3.
CDB_IBR_SYMBOL ale_name(const char* name_template, int iale) {
    char out[kNameSize];
    std::snprintf(out, sizeof out, "%s", name_template);
    // Writes a single character, so iale must be 0 to 9; 10 would give ':'. A name of three
    // characters or fewer has no index 3 to replace and passes unchanged.
    if (std::strlen(out) > 3) out[3] = static_cast<char>('0' + iale);
    return CDB_IBR_SYMBOL(out);
}

// The format must take exactly two ints, the ALE first and the LUT or register second:
// "ale%d_ff%d_clk" with 3 and 2 gives "ale3_ff2_clk".
CDB_IBR_SYMBOL port_name(const char* format, int iale, int index) {
    char name[kNameSize];
    std::snprintf(name, sizeof name, format, iale, index);
    return CDB_IBR_SYMBOL(name);
}

const COMMIT_NAMES& commit_names() {
    // The lambda runs on the first call only, and later calls return the same table. It is held by
    // pointer and not deleted here, so references to it stay valid during static destruction at
    // exit.
    static const COMMIT_NAMES* const names = [] {
        COMMIT_NAMES* n = new COMMIT_NAMES();
        static const char* const kFfFormats[FF_PORTS] = {"ale%d_ff%d_out",    "ale%d_ff%d_din",   "ale%d_ff%d_sdata",
                                                         "ale%d_ff%d_sclear", "ale%d_ff%d_sload", "ale%d_ff%d_clk",
                                                         "ale%d_ff%d_ce",     "ale%d_ff%d_clr"};
        for (int i = 0; i < static_cast<int>(SOLVER_ALMS_PER_LAB); ++i) {
            for (std::size_t r = 0; r < kCommitRows; ++r) {
                n->rows[i][r][0] = ale_name(U2B2_ALM_TABLES::alm_commit_rows[r].source, i);
                n->rows[i][r][1] = ale_name(U2B2_ALM_TABLES::alm_commit_rows[r].target, i);
            }
            for (int lut = 0; lut < 2; ++lut) {
                for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin) {
                    char name[kNameSize];
                    // Pins are lettered from 'a', so ALE 2, LUT 1, pin 3 becomes "ale2_lut1_d".
                    std::snprintf(name, sizeof name, "ale%d_lut%d_%c", i, lut, 'a' + pin);
                    n->lut_pins[i][lut][pin] = CDB_IBR_SYMBOL(name);
                }
                n->combout[i][lut] = port_name("ale%d_lut%d_combout", i, lut);
                n->cout[i][lut] = port_name("ale%d_lut%d_cout", i, lut);
                n->atscout[i][lut] = port_name("ale%d_lut%d_atscout", i, lut);
                n->cin[i][lut] = port_name("ale%d_lut%d_cin", i, lut);
                n->atscin[i][lut] = port_name("ale%d_lut%d_atscin", i, lut);
            }
            for (int ff = 0; ff < 4; ++ff)
                for (int k = 0; k < FF_PORTS; ++k) n->ff[i][ff][k] = port_name(kFfFormats[k], i, ff);
        }
        return n;
    }();
    return *names;
}

void mark_routed(CDB_IBR_BLOCK* block, const CDB_IBR_SYMBOL& ibr_src, const CDB_IBR_SYMBOL& ibr_dst) {
    // Sets the flag and reads it back, so a connection that did not take the mark stops the commit
    // here.
    block->set_routed(ibr_src, ibr_dst, true);
    VX_ASSERT(block->is_routed( ibr_src, ibr_dst ));
}

void bind(CDB_IBR_BLOCK* block, const CDB_IBR_LOGICAL_PORT& port, const CDB_IBR_SYMBOL& name) {
    // Unbound ports are skipped here, which lets the commit pass every port of a LUT or register
    // without testing each one.
    if (bound(port)) block->bind_graph_port_to_logical_port(name, port);
}
}  // namespace

SOLVER_HARDWARE_LAB::SOLVER_HARDWARE_LAB() {
    // The metadata belongs to the class and not to one element, so it is set up only if still
    // missing, and before the elements below are built.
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

// The LAB keeps ownership; the pointer is valid only as long as the LAB lives.
const SOLVER_HARDWARE_ALE* SOLVER_HARDWARE_LAB::get_hardware_ale(int iale) const {
    VX_ASSERT(iale >= 0);
    VX_ASSERT((size_t)iale < SOLVER_ALMS_PER_LAB);
    return m_ales[iale];
}

// Works in two passes: the first sorts the atoms into m_atoms by location, the second loads and
// solves each element from its own stretch of that array. It may be called again, since slots and
// elements are cleared first.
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
        // All atoms must share the x and y of the first one; only z may differ, and it selects the
        // slot.
        VX_ASSERT(first_coord.get_x() == coord.get_x());
        VX_ASSERT(first_coord.get_y() == coord.get_y());
        // z counts slots across the whole LAB: z / SOLVER_ATOMS_PER_ALM is the element and the
        // remainder is the position in it, so z == SOLVER_ATOMS_PER_ALM is the first slot of ALE
        // 1.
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
        // Done before the test for an empty element, because the commit reads the netlist of every
        // element, used or not.
        ale->reset();
        const unsigned* slots = &m_atoms[iale * SOLVER_ATOMS_PER_ALM];
        bool any = false;
        for (int f = 0; f < SOLVER_ATOMS_PER_ALM; ++f) any = any || slots[f] != kEmptySlot;
        if (!any) continue;
        // Checked only once an element has atoms, so an empty configuration passes without an
        // abstraction.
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
            // Tests the status of the first solve, not of the replay, so the failure still stops
            // here if the replay finds a solution.
            VX_ASSERT(return_status == E_ZW_ALE_SOLUTION_FOUND);
        }
    }
}

// Needs populate_from_u2b_cfg to have run. For each element it marks the routed connections, binds
// LUT and register ports, and last marks the paths through LUTs the solver turned into wires.
void SOLVER_HARDWARE_LAB::commit_decisions_to_ibr_graph(CDB_IBR_BLOCK* block) const {
    GEN_PROFILER profile("U2B2_CDB", "ALE commit");
    VX_ASSERT(block != NULL);
    using U2B2_ALM_TABLES::alm_commit_rows;
    const COMMIT_NAMES& names = commit_names();
    for (int i = 0; i < static_cast<int>(SOLVER_ALMS_PER_LAB); ++i) {
        const SOLVER_HARDWARE_ALE* ale = m_ales[i];
        const SOLVER_HARDWARE_NETLIST* n = ale->get_netlist();
        for (std::size_t r = 0; r < kCommitRows; ++r) {
            const U2B2_ALM_TABLES::SOLVER_COMMIT_ROW& row = alm_commit_rows[r];
            const SOLVER_HARDWARE_NETLIST_EDGE& e = n->get_input_pin(row.input_block, row.input_pin).edge;
            // An input pin has one driver, so of several rows naming the same pin with different
            // outputs, at most one gets past this test.
            if (e.connecting_block != row.output_block || e.connecting_pin != row.output_pin) continue;
            mark_routed(block, names.rows[i][r][0], names.rows[i][r][1]);
        }
        const unsigned* slots = &m_atoms[i * SOLVER_ATOMS_PER_ALM];
        // One filled LUT slot, 0 or 3, is enough to visit the ports of both LUTs.
        if (slots[0] != kEmptySlot || slots[3] != kEmptySlot) {
            for (int lut = 0; lut < 2; ++lut) {
                for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin)
                    bind(block, ale->m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS * lut + pin], names.lut_pins[i][lut][pin]);
                bind(block, ale->m_lut_combout[lut], names.combout[i][lut]);
                // Combout and sumout share one graph port, so both bind to the combout name.
                bind(block, ale->m_lut_sumout[lut], names.combout[i][lut]);
                bind(block, ale->m_lut_cout[lut], names.cout[i][lut]);
                bind(block, ale->m_lut_shareout[lut], names.atscout[i][lut]);
                bind(block, ale->m_lut_cin[lut], names.cin[i][lut]);
                bind(block, ale->m_lut_sharein[lut], names.atscin[i][lut]);
            }
        }
        // Maps register number to atom slot, skipping LUT slots 0 and 3; register 2, for example,
        // sits in slot 4.
        static const int kRegisterSlots[4] = {1, 2, 4, 5};
        for (int ff = 0; ff < 4; ++ff) {
            if (slots[kRegisterSlots[ff]] == kEmptySlot) continue;
            const CDB_IBR_SYMBOL* f = names.ff[i][ff];
            bind(block, ale->m_ff_out[ff], f[FF_OUT]);
            bind(block, ale->m_ff_d[ff], f[FF_DIN]);
            bind(block, ale->m_logical_to_sdata_map[ff], f[FF_SDATA]);
            bind(block, ale->m_ff_sclear[ff], f[FF_SCLEAR]);
            bind(block, ale->m_ff_sload[ff], f[FF_SLOAD]);
            bind(block, ale->m_ff_clk[ff], f[FF_CLK]);
            bind(block, ale->m_ff_ce[ff], f[FF_CE]);
            bind(block, ale->m_ff_clr[ff], f[FF_CLR]);
        }
        for (int lut = 0; lut < 2; ++lut) {
            const SOLVER_HARDWARE_NETLIST_BLOCK& b = n->get_block(ZW_ALE_NETLIST_LUT_0 + lut);
            // Only LUTs the solver itself made constant or wire go on; they have no atom whose
            // ports could be bound above.
            if (b.atom_id != -2) continue;
            int num_inputs = 0;
            int found_input = -1;
            for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin) {
                if (b.input_pins[pin].edge.connecting_block == SOLVER_UNCONNECTED) continue;
                ++num_inputs;
                found_input = pin;
            }
            // No connected input means a constant, which has no path to mark; a wire LUT must have
            // exactly one.
            if (num_inputs == 0) continue;  // a constant LUT
            VX_ASSERT(num_inputs == 1);
            VX_ASSERT(found_input != 6);
            // Marks the path through the LUT: for ALE 0, LUT 1 and input 2 it runs from
            // "ale0_lut1_c" to "ale0_lut1_combout".
            mark_routed(block, names.lut_pins[i][lut][found_input], names.combout[i][lut]);
        }
    }
}
