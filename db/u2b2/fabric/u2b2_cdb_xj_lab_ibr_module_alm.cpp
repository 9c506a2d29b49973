// The ALM hardware model and the element: the process-wide description,
// LEIM data and snapshot netlist, and the staged solve of one element.
#include "u2b2_cdb_xj_lab_ibr_module_alm.h"

#include "diagpost.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_alm_tables_auto.h"
#include "u2b2_netlist_debug.h"

using namespace U2B2_ALM_TABLES;

bool SOLVER_HARDWARE_ALE::meta_data_inited = false;
SOLVER_HARDWARE_DESC* SOLVER_HARDWARE_ALE::alm_desc = nullptr;
// One snapshot netlist serves the whole process, while the saved port bindings sit in each
// element. A solve therefore has to finish before another element starts one, because the next
// take_snapshot overwrites the netlist that restore_snapshot would read back.
SOLVER_HARDWARE_NETLIST* SOLVER_HARDWARE_ALE::alm_template_netlist = nullptr;

namespace {
constexpr int kNumLuts = 2;
// Number of feedback routes per register, indexed by register 0 to 3 like the route tables. The
// zero counts below pair with kNoQfbRoutes, so pull_lut_inputs can run the same code with nothing
// to pull and still hold a valid pointer.
const int kQfbCounts[4] = {2, 2, 2, 2};
const int kNoQfbCounts[4] = {0, 0, 0, 0};
const SOLVER_PULL_ROUTE kNoQfbRoutes[4][2] = {};

// Takes the length from the array type, so the count handed over with a table cannot drift from
// the table itself. A plain pointer does not compile here.
template <class T, int N>
constexpr int count_of(const T (&)[N]) {
    return N;
}

// Takes a register index from 0 to 3, not a netlist block id as move_d_to_sdata does.
bool sdata_connected(const SOLVER_HARDWARE_NETLIST& n, int ff) {
    return n.get_input_pin(ZW_ALE_NETLIST_FF_0 + ff, ZW_ALE_FF_IN_SDATA).edge.connecting_block != SOLVER_UNCONNECTED;
}
}  // namespace

// The value that stands for "no port bound". The asserts compare against it as a whole, so a
// binding that is cleared field by field must match all three fields. The local static is built on
// first use, which keeps it independent of the order in which other statics are initialized.
CDB_IBR_LOGICAL_PORT solver_empty_binding() {
    static const CDB_IBR_LOGICAL_PORT empty = [] {
        CDB_IBR_LOGICAL_PORT port;
        port.m_atom_id = 0xffffffffu;
        port.m_port_type = VSYM("UNDEFINED");
        port.m_index = 0xffffffffu;
        return port;
    }();
    return empty;
}

// Has to run once, before the first element is constructed: the constructor asserts the flag set
// here, and a second call trips the asserts below. Both the LEIM data and the snapshot netlist
// depend on the tables and description prepared here.
void SOLVER_HARDWARE_ALE::initialize_alm_meta_data() {
    VX_ASSERT(meta_data_inited == false);
    VX_ASSERT(alm_desc == NULL);
    alm_desc = new SOLVER_HARDWARE_DESC(count_of(alm_block_types), alm_block_types, count_of(alm_blocks), alm_blocks,
                                        count_of(alm_pin_names), alm_pin_names, count_of(alm_intra_connections),
                                        alm_intra_connections, count_of(alm_absorbable_connections),
                                        alm_absorbable_connections);
    meta_data_inited = true;
    const SOLVER_MODE_ROUTES fractured = {count_of(alm_fractured_lut_routes), alm_fractured_lut_routes};
    const SOLVER_MODE_ROUTES six = {count_of(alm_6lut_routes), alm_6lut_routes};
    const SOLVER_MODE_ROUTES seven_top = {count_of(alm_7lut_top_routes), alm_7lut_top_routes};
    const SOLVER_MODE_ROUTES seven_bottom = {count_of(alm_7lut_bottom_routes), alm_7lut_bottom_routes};
    // Indexed by the mode number that detect_mode returns, so the order matters. Modes 0 and 5 to
    // 8 use the fractured routes, 1, 3 and 9 the six-input ones, 2 and 4 the two seven-input ones.
    // The switch in staged_solve pulls with the same tables; change both together, or inputs are
    // allocated against one table and routed with another.
    const SOLVER_MODE_ROUTES mode_routes[SOLVER_NUM_ALM_MODES] = {fractured, six,       seven_top, six,       seven_bottom,
                                                                 fractured, fractured, fractured, fractured, six};
    const int lut_blocks[kNumLuts] = {ZW_ALE_NETLIST_LUT_0, ZW_ALE_NETLIST_LUT_1};
    int leim_blocks[SOLVER_NUM_LEIMS];
    // Relies on the LEIM block ids being consecutive from ZW_ALE_NETLIST_LEIM_F0.
    for (int k = 0; k < SOLVER_NUM_LEIMS; ++k) leim_blocks[k] = ZW_ALE_NETLIST_LEIM_F0 + k;
    solver_initialize_leim_allocation_data(SOLVER_NUM_ALM_MODES, kNumLuts, SOLVER_LUT_DATA_INPUTS, SOLVER_NUM_LEIMS, 0,
                                           lut_blocks, leim_blocks, 0, mode_routes, alm_leim_feasibility);
    alm_template_netlist = new SOLVER_HARDWARE_NETLIST(alm_desc);
}

SOLVER_HARDWARE_ALE::SOLVER_HARDWARE_ALE()
    : m_ale_netlist(nullptr), m_mode(-1), m_a2c_interface(A2C_INTERFACE::get_instance()),
      m_input_to_leim_map(nullptr) {
    VX_ASSERT(meta_data_inited);
    m_ale_netlist = new SOLVER_HARDWARE_NETLIST(alm_desc);
    m_input_to_leim_map = solver_create_lut_input_to_leim_map();
    reset();
}

// Frees what this element created. The description and the snapshot netlist are shared with the
// other elements and stay alive.
SOLVER_HARDWARE_ALE::~SOLVER_HARDWARE_ALE() {
    delete m_ale_netlist;
    solver_destroy_lut_input_to_leim_map(m_input_to_leim_map);
}

// Returns the element to "no mode, nothing bound". The saved copies used by restore_snapshot are
// left alone, since solve refills them before it can read them.
void SOLVER_HARDWARE_ALE::reset() {
    VX_ASSERT_TEXT(m_ale_netlist, "m_ale_netlist");
    m_ale_netlist->reset();
    m_mode = -1;
    m_populated_from_a2c = false;
    // An element the LAB leaves empty must not show the bindings of the
    // block it was loaded for before.
    empty_lut_bindings(0);
    empty_lut_bindings(1);
    const CDB_IBR_LOGICAL_PORT empty = solver_empty_binding();
    for (CDB_IBR_LOGICAL_PORT* group : {m_ff_out, m_ff_d, m_logical_to_sdata_map, m_ff_sclear, m_ff_sload, m_ff_clk,
                                        m_ff_clr, m_ff_ce})
        for (int ff = 0; ff < 4; ++ff) group[ff] = empty;
}

void SOLVER_HARDWARE_ALE::load(const unsigned atoms[SOLVER_ATOMS_PER_ALM],
                               const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION& netlist) {
    VX_ASSERT_TEXT(m_ale_netlist, "m_ale_netlist");
    // The store of this run, not one an earlier run may have destroyed.
    m_a2c_interface = A2C_INTERFACE::get_instance();
    populate(atoms, netlist);
}

// Saves what the solve stages alter: the netlist, the LUT data bindings, and the D and SDATA
// bindings. Clock, clear, enable and output bindings are not touched by the stages and are left
// out. A stage that starts to change another binding needs it added here and in restore_snapshot,
// or a retry starts from a half-changed element.
void SOLVER_HARDWARE_ALE::take_snapshot() {
    alm_template_netlist->copy_from(m_ale_netlist);
    for (int i = 0; i < 2 * SOLVER_LUT_DATA_INPUTS; ++i) m_saved_lut_data_inputs[i] = m_lut_data_inputs[i];
    for (int i = 0; i < 4; ++i) {
        m_saved_ff_d[i] = m_ff_d[i];
        m_saved_sdata[i] = m_logical_to_sdata_map[i];
    }
}

// Leaves the snapshot itself unchanged, so solve can restore from it again before each further
// attempt.
void SOLVER_HARDWARE_ALE::restore_snapshot() {
    m_ale_netlist->copy_from(alm_template_netlist);
    for (int i = 0; i < 2 * SOLVER_LUT_DATA_INPUTS; ++i) m_lut_data_inputs[i] = m_saved_lut_data_inputs[i];
    for (int i = 0; i < 4; ++i) {
        m_ff_d[i] = m_saved_ff_d[i];
        m_logical_to_sdata_map[i] = m_saved_sdata[i];
    }
}

void SOLVER_HARDWARE_ALE::verbose_step(bool verbose, const char* header) const {
    if (!verbose) return;
    u2b2_netlist_debug("%s", header);
    m_ale_netlist->dump();
}

// Runs the stages once without options and repeats them only when that run asks for a retry. The
// hint picks the repeats: 1 or 2 is used directly as the option value, while 3 means both register
// pairs use SDATA, so options 1, 2 and 3 are tried in turn until one gives a solution. Each repeat
// starts from the snapshot, because the stages change the netlist in place.
int SOLVER_HARDWARE_ALE::solve(bool verbose, bool no_qfb_tables, int register_check_variant, bool a2c) {
    take_snapshot();
    int hint = 0;
    int result = staged_solve(verbose, 0, hint, no_qfb_tables, register_check_variant, a2c);
    if (result == E_ZW_ALE_SOLUTION_FOUND || result == E_ZW_ALE_FAILED) return result;
    // A zero hint means no register uses SDATA, so there is no SDATA option to try. The retry code
    // goes back to the caller unchanged here.
    if (hint == 0) return result;
    if (hint == 1 || hint == 2) {
        restore_snapshot();
        int ignored = 0;
        result = staged_solve(verbose, hint, ignored, no_qfb_tables, register_check_variant, a2c);
    } else {
        for (int options = 1; options <= 3; ++options) {
            restore_snapshot();
            int ignored = 0;
            result = staged_solve(verbose, options, ignored, no_qfb_tables, register_check_variant, a2c);
            if (result == E_ZW_ALE_SOLUTION_FOUND) break;
        }
    }
    // The options are used up, so a retry request from the last attempt becomes a final failure.
    if (result == E_ZW_ALE_RETRY) result = E_ZW_ALE_FAILED;
    return result;
}

// E_ZW_ALE_FAILED means that another option would not be tried; E_ZW_ALE_RETRY means that the
// input routing did not work out with these options. Either way the netlist and bindings are left
// as the last stage made them, and it is up to the caller to restore them.
int SOLVER_HARDWARE_ALE::staged_solve(bool verbose, int options, int& retry_hint, bool no_qfb_tables,
                                      int register_check_variant, bool a2c) {
    SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    retry_hint = 0;
    verbose_step(verbose, "ALE: Input ALM\n");
    bool failed = false;
    int mode = -1;
    if (detect_mode(n, mode, a2c) != E_ZW_STAGE_DONE) {
        if (verbose) u2b2_netlist_debug("ALE: Unable to get a valid ALM mode. Failing\n");
        failed = true;
        mode = -1;
    }
    // Stored on failure too, as -1, so a mode from an earlier attempt does not linger.
    m_mode = mode;
    if (!failed) {
        // Has to come before the two LUT stages. They treat a D pin still fed from the input block
        // as one that needs a path of its own, and would spend a LUT or an SDATA pin on a
        // connection that a dedicated wire can carry.
        n.absorb_dedicated_connections(count_of(alm_absorbable_connections), alm_absorbable_connections,
                                       ZW_ALE_NETLIST_INPUTS, ZW_ALE_NETLIST_OUTPUTS);
        verbose_step(verbose, "ALE: Post Dedicated Connection Absorbtion\n");
        if (create_vcc_luts(mode) != E_ZW_STAGE_DONE) {
            if (verbose) u2b2_netlist_debug("ALE: VCC LUT Creation Impossible. Failing\n");
            failed = true;
        }
        verbose_step(verbose, "ALE: Post VCC Lut Creation\n");
    }
    if (!failed) {
        if (create_wire_luts(mode) != E_ZW_STAGE_DONE) {
            if (verbose) u2b2_netlist_debug("ALE: Wire LUT Creation Impossible. Failing\n");
            failed = true;
        }
        verbose_step(verbose, "ALE: Post Wire Lut Creation\n");
    }
    if (!failed) {
        n.push_to_outputs(count_of(alm_push_to_output_routes), alm_push_to_output_routes, ZW_ALE_NETLIST_OUTPUTS);
        verbose_step(verbose, "ALE: Post Push to output\n");
    }
    // Read after wire LUT creation, because move_d_to_sdata can add SDATA connections there. Bit 0
    // stands for registers 0 and 1, bit 1 for registers 2 and 3, matching the option bits tested
    // below.
    if (sdata_connected(n, 0) || sdata_connected(n, 1)) retry_hint |= 1;
    if (sdata_connected(n, 2) || sdata_connected(n, 3)) retry_hint |= 2;
    if (failed) return E_ZW_ALE_FAILED;

    // The optional SDATA routes go ahead of the general pull so that they get the first chance at
    // the inputs they cover.
    if (options & 1)
        n.pull_from_inputs(count_of(alm_sdata_from_leim_f1_routes), alm_sdata_from_leim_f1_routes,
                           ZW_ALE_NETLIST_INPUTS);
    if (options & 2)
        n.pull_from_inputs(count_of(alm_sdata_from_leim_f0_routes), alm_sdata_from_leim_f0_routes,
                           ZW_ALE_NETLIST_INPUTS);
    n.pull_from_inputs(count_of(alm_general_pull_routes), alm_general_pull_routes, ZW_ALE_NETLIST_INPUTS);
    verbose_step(verbose, "ALE: General Pull From Inputs\n");
    if (check_register_inputs(register_check_variant) != E_ZW_STAGE_DONE) return E_ZW_ALE_FAILED;

    // Selects the feedback table by mode: the fractured modes take the D routes, the others the E
    // routes. The request for no tables is honoured only in modes 0, 1, 3 and 9. In mode 6, for
    // example, no_qfb_tables changes nothing and alm_qfb_d_routes is still used.
    const bool d_set = mode == 0 || (mode >= 5 && mode <= 8);
    const bool empty_sets = no_qfb_tables && (mode == 0 || mode == 1 || mode == 3 || mode == 9);
    const int* qfb_counts = empty_sets ? kNoQfbCounts : kQfbCounts;
    const SOLVER_PULL_ROUTE(*qfb_routes)[2] = empty_sets ? kNoQfbRoutes : d_set ? alm_qfb_d_routes : alm_qfb_e_routes;
    int pulled = E_ZW_STAGE_DONE;
    switch (mode) {
    case 0:
        pulled = pull_lut_inputs(0, qfb_counts, qfb_routes, a2c);
        if (pulled == E_ZW_STAGE_DONE)
            n.pull_from_inputs(count_of(alm_fractured_lut_routes), alm_fractured_lut_routes, ZW_ALE_NETLIST_INPUTS);
        verbose_step(verbose, "ALE: Post Fractured Mode Pull From Input\n");
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        pulled = pull_lut_inputs(mode, qfb_counts, qfb_routes, a2c);
        // Falls back to allocating under mode 7. A failed first call returns before it changes
        // connections or bindings, so the second one sees the same inputs. m_mode keeps the
        // detected mode either way.
        if (pulled != E_ZW_STAGE_DONE) pulled = pull_lut_inputs(7, qfb_counts, qfb_routes, a2c);
        if (pulled == E_ZW_STAGE_DONE)
            n.pull_from_inputs(count_of(alm_fractured_lut_routes), alm_fractured_lut_routes, ZW_ALE_NETLIST_INPUTS);
        verbose_step(verbose, "ALE: Post Adder Mode Pull From Input\n");
        break;
    case 1:
    case 3:
    case 9:
        pulled = pull_lut_inputs(mode, qfb_counts, qfb_routes, a2c);
        if (pulled == E_ZW_STAGE_DONE)
            n.pull_from_inputs(count_of(alm_6lut_routes), alm_6lut_routes, ZW_ALE_NETLIST_INPUTS);
        verbose_step(verbose, "ALE: Post 6lut Mode Pull From Input\n");
        break;
    case 2:
        // The seven-input modes skip LEIM allocation. Their extra inputs are moved to fixed pins
        // of the other LUT, which has to happen before the pull so that the routes find the nets
        // on the pins they start from.
        pulled = move_7lut0_input();
        n.pull_from_inputs(count_of(alm_7lut_top_routes), alm_7lut_top_routes, ZW_ALE_NETLIST_INPUTS);
        verbose_step(verbose, "ALE: Post 7lut Mode Pull From Input\n");
        break;
    default:  // 4
        pulled = move_7lut1_inputs();
        n.pull_from_inputs(count_of(alm_7lut_bottom_routes), alm_7lut_bottom_routes, ZW_ALE_NETLIST_INPUTS);
        verbose_step(verbose, "ALE: Post 7lut Mode Pull From Input\n");
        break;
    }
    // Asks for a retry rather than failing outright, since different SDATA routes can leave other
    // LEIMs free for the LUT inputs.
    if (pulled != E_ZW_STAGE_DONE) return E_ZW_ALE_RETRY;

    int block = 0, pin = 0, was_input = 0, net = 0;
    // The final test of the whole solve. A return of 0 means a pin was found that is still
    // unrouted, and the four variables then describe it for the debug output.
    if (n.find_unrouted_pin(ZW_ALE_NETLIST_INPUTS, ZW_ALE_NETLIST_OUTPUTS, block, pin, was_input, net) == 0) {
        if (verbose) {
            u2b2_netlist_debug("ALE: Unrouted Pins, FAILING\n");
            u2b2_netlist_debug("ALE: Unrouted Pins, Failing ALM Block %d\n", block);
            u2b2_netlist_debug("ALE: Unrouted Pins, Failing ALM Block Pin %d\n", pin);
            u2b2_netlist_debug("ALE: Unrouted Pins, Failing ALM Block Was Input %d\n", was_input);
            u2b2_netlist_debug("ALE: Unrouted Pins, Net ID of bad net %d\n", net);
            verbose_step(verbose, "ALE: Dumping Final Netlist\n");
        }
        return E_ZW_ALE_RETRY;
    }
    return E_ZW_ALE_SOLUTION_FOUND;
}

// Chooses the mode from the connected data pins, the use of carry, share and sum pins, and which
// LUTs hold an atom. It changes nothing in the netlist, and mode is left unwritten when no mode
// fits.
int SOLVER_HARDWARE_ALE::detect_mode(const SOLVER_HARDWARE_NETLIST& n, int& mode, bool a2c) const {
    int inputs[kNumLuts] = {0, 0};
    bool arithmetic[kNumLuts];
    bool empty[kNumLuts];
    for (int lut = 0; lut < kNumLuts; ++lut) {
        const SOLVER_HARDWARE_NETLIST_BLOCK& b = n.get_block(ZW_ALE_NETLIST_LUT_0 + lut);
        for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin)
            if (b.input_pins[pin].edge.connecting_block != SOLVER_UNCONNECTED) ++inputs[lut];
        arithmetic[lut] = b.input_pins[ZW_ALE_LUT_IN_CIN].edge.connecting_block != SOLVER_UNCONNECTED ||
                          b.output_pins[ZW_ALE_LUT_OUT_COUT].pin_fanout > 0 ||
                          b.output_pins[ZW_ALE_LUT_OUT_SHAREOUT].pin_fanout > 0 ||
                          b.output_pins[ZW_ALE_LUT_OUT_SUM].pin_fanout > 0;
        empty[lut] = b.atom_id == -1;
    }
    const SOLVER_HARDWARE_NETLIST_BLOCK& lut0 = n.get_block(ZW_ALE_NETLIST_LUT_0);
    const SOLVER_HARDWARE_NETLIST_BLOCK& lut1 = n.get_block(ZW_ALE_NETLIST_LUT_1);
    // True when at least one LUT is arithmetic and the other is arithmetic too or empty. An
    // arithmetic LUT 0 with four inputs beside an ordinary three-input LUT 1 fails this test and
    // the ones below, so that mix is impossible.
    if ((arithmetic[0] || (arithmetic[1] && empty[0])) && (arithmetic[1] || empty[1])) {
        // The order of these tests sets the priority: a share chain wins over a used COMB output,
        // and that over a used SHAREOUT. LUT 1 has a say only in the share chain test; the rest is
        // judged by LUT 0.
        if (lut0.share_chain && (empty[1] || lut1.share_chain))
            mode = 5;
        else if (lut0.output_pins[ZW_ALE_LUT_OUT_COMB].pin_fanout > 0)
            mode = 7;
        else if (lut0.output_pins[ZW_ALE_LUT_OUT_SHAREOUT].pin_fanout > 0)
            mode = 6;
        else
            mode = 8;
        return E_ZW_STAGE_DONE;
    }
    if (inputs[0] < 6 && inputs[1] < 6 && !arithmetic[0] && !arithmetic[1]) {
        mode = 0;
        // With a2c, a lone LUT that uses pin E gets a six-input mode even with fewer than six
        // inputs. A five-input LUT 1 with E connected and LUT 0 empty gives mode 3 instead of 0.
        if (a2c) {
            if (empty[0] && !empty[1] && lut1.input_pins[ZW_ALE_LUT_IN_E].edge.connecting_block != SOLVER_UNCONNECTED)
                mode = 3;
            else if (!empty[0] && empty[1] &&
                     lut0.input_pins[ZW_ALE_LUT_IN_E].edge.connecting_block != SOLVER_UNCONNECTED)
                mode = 1;
        }
        return E_ZW_STAGE_DONE;
    }
    // Apart from two six-input LUTs, a LUT with six or seven inputs needs the other one empty, not
    // merely small: six inputs beside an atom with three is impossible.
    if (inputs[0] == 6 && inputs[1] == 6)
        mode = 9;
    else if (inputs[0] == 6 && empty[1])
        mode = 1;
    else if (inputs[1] == 6 && empty[0])
        mode = 3;
    else if (inputs[0] == 7 && empty[1])
        mode = 2;
    else if (inputs[1] == 7 && empty[0])
        mode = 4;
    else
        return E_ZW_STAGE_IMPOSSIBLE;
    return E_ZW_STAGE_DONE;
}

// A register whose D is tied to VCC gets its value from a LUT without inputs. This needs mode 0
// and an empty LUT in the register's own half.
int SOLVER_HARDWARE_ALE::create_vcc_luts(int mode) {
    SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    for (int ff = 0; ff < 4; ++ff) {
        const int reg = ZW_ALE_NETLIST_FF_0 + ff;
        const SOLVER_HARDWARE_NETLIST_EDGE& d = n.get_input_pin(reg, ZW_ALE_FF_IN_D).edge;
        // For an edge from the input block, connecting_pin holds the net id, which is why it can
        // be compared with SOLVER_VCC_NET.
        if (d.connecting_block != ZW_ALE_NETLIST_INPUTS || d.connecting_pin != SOLVER_VCC_NET) continue;
        if (mode != 0) return E_ZW_STAGE_IMPOSSIBLE;
        // Registers 0 and 1 belong to LUT 0, registers 2 and 3 to LUT 1.
        const int lut = ZW_ALE_NETLIST_LUT_0 + ff / 2;
        if (n.get_block(lut).atom_id != -1) return E_ZW_STAGE_IMPOSSIBLE;
        // -1 marks an empty block; -2 marks a LUT that the solver made itself. The block then no
        // longer counts as empty, and create_wire_luts will not take it for another net.
        n.get_block(lut).atom_id = -2;
        n.disconnect(ZW_ALE_NETLIST_INPUTS, SOLVER_VCC_NET, reg, ZW_ALE_FF_IN_D);
        n.connect(lut, ZW_ALE_LUT_OUT_COMB, reg, ZW_ALE_FF_IN_D);
    }
    return E_ZW_STAGE_DONE;
}

// Finds a path for each D pin that still comes from the input block: through an empty LUT used as
// a wire in mode 0, otherwise over SDATA. Runs after create_vcc_luts, which has by then dealt with
// the D pins on VCC.
int SOLVER_HARDWARE_ALE::create_wire_luts(int mode) {
    SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    for (int ff = 0; ff < 4; ++ff) {
        const int reg = ZW_ALE_NETLIST_FF_0 + ff;
        const SOLVER_HARDWARE_NETLIST_EDGE d = n.get_input_pin(reg, ZW_ALE_FF_IN_D).edge;
        if (d.connecting_block != ZW_ALE_NETLIST_INPUTS) continue;
        const int net = d.connecting_pin;
        const int lut = ZW_ALE_NETLIST_LUT_0 + ff / 2;
        if (mode == 0 && n.get_block(lut).atom_id == -1) {
            n.get_block(lut).atom_id = -2;
            n.disconnect(ZW_ALE_NETLIST_INPUTS, net, reg, ZW_ALE_FF_IN_D);
            n.connect(lut, ZW_ALE_LUT_OUT_COMB, reg, ZW_ALE_FF_IN_D);
            n.connect(ZW_ALE_NETLIST_INPUTS, net, lut, ZW_ALE_LUT_IN_C);
            // If the second register of the pair needs the same net, it shares this LUT, and the
            // loop later skips it because its D no longer comes from the input block. With
            // register 0 on net 12 and register 1 on net 15, the LUT is already taken when
            // register 1 is reached, so net 15 goes over SDATA. An odd register needs no such
            // look, as its partner has already been handled.
            if (ff == 0 || ff == 2) {
                const int partner = reg + 1;
                const SOLVER_HARDWARE_NETLIST_EDGE pd = n.get_input_pin(partner, ZW_ALE_FF_IN_D).edge;
                if (pd.connecting_block == ZW_ALE_NETLIST_INPUTS && pd.connecting_pin == net) {
                    VX_ASSERT_TEXT(n.get_block(lut).input_is_connected_to_input_block(ZW_ALE_LUT_IN_C),
                                   "ale->blocks[ partner_lut ].input_is_connected_to_input_block( ZW_ALE_LUT_IN_C )");
                    n.disconnect(ZW_ALE_NETLIST_INPUTS, net, partner, ZW_ALE_FF_IN_D);
                    n.connect(lut, ZW_ALE_LUT_OUT_COMB, partner, ZW_ALE_FF_IN_D);
                }
            }
        } else if (move_d_to_sdata(reg) != E_ZW_STAGE_DONE) {
            return E_ZW_STAGE_IMPOSSIBLE;
        }
    }
    // The two registers of a pair can use SDATA together only with one common source. If both D
    // nets were moved there and they differ, say 12 and 15, the element cannot be solved.
    for (int pair = 0; pair < 4; pair += 2) {
        const int a = ZW_ALE_NETLIST_FF_0 + pair;
        if (!sdata_connected(n, pair) || !sdata_connected(n, pair + 1)) continue;
        const SOLVER_HARDWARE_NETLIST_EDGE& ea = n.get_input_pin(a, ZW_ALE_FF_IN_SDATA).edge;
        const SOLVER_HARDWARE_NETLIST_EDGE& eb = n.get_input_pin(a + 1, ZW_ALE_FF_IN_SDATA).edge;
        if (ea.connecting_block != eb.connecting_block || ea.connecting_pin != eb.connecting_pin)
            return E_ZW_STAGE_IMPOSSIBLE;
    }
    return E_ZW_STAGE_DONE;
}

// Takes the netlist block id of a register whose D comes from the input block. It refuses, without
// changing anything, when SDATA is already in use or the net is VCC.
int SOLVER_HARDWARE_ALE::move_d_to_sdata(int iblock) {
    SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    if (n.get_input_pin(iblock, ZW_ALE_FF_IN_SDATA).edge.connecting_block != SOLVER_UNCONNECTED)
        return E_ZW_STAGE_IMPOSSIBLE;
    const SOLVER_HARDWARE_NETLIST_BLOCK* block = &n.get_block(iblock);
    VX_ASSERT(block->input_is_connected_to_input_block( ZW_ALE_FF_IN_D ));
    const int net = block->input_pins[ZW_ALE_FF_IN_D].edge.connecting_pin;
    if (net == SOLVER_VCC_NET) return E_ZW_STAGE_IMPOSSIBLE;
    n.disconnect(ZW_ALE_NETLIST_INPUTS, net, iblock, ZW_ALE_FF_IN_D);
    n.connect(ZW_ALE_NETLIST_INPUTS, net, iblock, ZW_ALE_FF_IN_SDATA);
    VX_ASSERT_TEXT(m_logical_to_sdata_map[iblock - ZW_ALE_NETLIST_FF_0] == solver_empty_binding(),
                   "m_logical_to_sdata_map[ iblock - ZW_ALE_NETLIST_FF_0 ] == CDB_IBR_LOGICAL_PORT( 0xffffffff, "
                   "undefined, 0xffffffff )");
    // The logical D port follows its net to the SDATA pin. If it stayed in m_ff_d, the binding
    // would name a pin that no longer carries the net.
    m_logical_to_sdata_map[iblock - ZW_ALE_NETLIST_FF_0] = m_ff_d[iblock - ZW_ALE_NETLIST_FF_0];
    m_ff_d[iblock - ZW_ALE_NETLIST_FF_0] = solver_empty_binding();
    return E_ZW_STAGE_DONE;
}

// Checks which control inputs the registers of a pair may combine. Variant 0 applies the first
// loop only, variant 1 both; other values are an internal error.
int SOLVER_HARDWARE_ALE::check_register_inputs(int variant) const {
    const SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    if (variant != 0 && variant != 1) VX_INTERNAL_ERROR("need family support here");
    auto connected = [&](int reg, int pin) {
        return n.get_input_pin(reg, pin).edge.connecting_block != SOLVER_UNCONNECTED;
    };
    for (int a = ZW_ALE_NETLIST_FF_0; a < ZW_ALE_NETLIST_FF_0 + 4; a += 2) {
        const int b = a + 1;
        const bool sa = connected(a, ZW_ALE_FF_IN_SDATA), ca = connected(a, ZW_ALE_FF_IN_SCLR);
        const bool sb = connected(b, ZW_ALE_FF_IN_SDATA), cb = connected(b, ZW_ALE_FF_IN_SCLR);
        // When one register uses SDATA and its partner uses SCLR, the SDATA user must have SCLR as
        // well. SDATA alone on register 0 with SCLR on register 1 is rejected; SDATA and SCLR on
        // register 0 with SCLR on register 1 passes.
        if ((sa && cb && !ca) || (sb && ca && !cb)) return E_ZW_STAGE_IMPOSSIBLE;
    }
    if (variant == 1) {
        for (int a = ZW_ALE_NETLIST_FF_0; a < ZW_ALE_NETLIST_FF_0 + 4; a += 2) {
            const int b = a + 1;
            const int da = n.get_input_pin(a, ZW_ALE_FF_IN_D).edge.connecting_block;
            const int db = n.get_input_pin(b, ZW_ALE_FF_IN_D).edge.connecting_block;
            // Has to come before the get_block calls below, as SOLVER_UNCONNECTED is not a block
            // id.
            if (da == SOLVER_UNCONNECTED || db == SOLVER_UNCONNECTED) continue;
            if (n.get_block(da).get_block_type() != 5 || n.get_block(db).get_block_type() != 5) continue;
            // Compares source blocks, not pins, and two unconnected inputs count as equal.
            if (n.get_input_pin(a, ZW_ALE_FF_IN_SCLR).edge.connecting_block !=
                    n.get_input_pin(b, ZW_ALE_FF_IN_SCLR).edge.connecting_block ||
                n.get_input_pin(a, ZW_ALE_FF_IN_SDATA).edge.connecting_block !=
                    n.get_input_pin(b, ZW_ALE_FF_IN_SDATA).edge.connecting_block)
                return E_ZW_STAGE_IMPOSSIBLE;
        }
    }
    return E_ZW_STAGE_DONE;
}

// Tells whether a data pin of the LUT reads the net that the register itself drives, which makes
// the feedback route usable. An empty register or one without fanout gives false. lut_pin is set
// only on success, to the lowest matching pin.
bool SOLVER_HARDWARE_ALE::find_qfb_input(int register_block, int lut_block, int& lut_pin) const {
    const SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    if (n.get_block(register_block).atom_id == -1) return false;
    const SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& q = n.get_output_pin(register_block, 0);
    if (q.pin_fanout == 0) return false;
    for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin) {
        const SOLVER_HARDWARE_NETLIST_EDGE& e = n.get_input_pin(lut_block, pin).edge;
        if (e.connecting_block == ZW_ALE_NETLIST_INPUTS && e.connecting_pin == q.ale_input_routed_by_output) {
            lut_pin = pin;
            return true;
        }
    }
    return false;
}

// Assigns the LUT inputs to LEIMs and then rebuilds the data connections to match. The loops walk
// through the feedback choices for the lower and upper register pair, where -1 means none, and
// keep the first one for which solver_allocate_leims returns 1. Choices with feedback come first,
// the one without any comes last.
int SOLVER_HARDWARE_ALE::pull_lut_inputs(int mode, const int* qfb_counts, const SOLVER_PULL_ROUTE (*qfb_routes)[2],
                                         bool a2c) {
    SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    static const int lower[3] = {ZW_ALE_NETLIST_FF_0 + 1, ZW_ALE_NETLIST_FF_0, -1};
    static const int upper[3] = {ZW_ALE_NETLIST_FF_0 + 3, ZW_ALE_NETLIST_FF_0 + 2, -1};
    static const int qfb_leims[2] = {1, 6};
    int q[2] = {-1, -1};
    bool found = false;
    for (int i0 = 0; i0 < 3 && !found; ++i0) {
        int pin = 0;
        if (lower[i0] != -1 && !find_qfb_input(lower[i0], ZW_ALE_NETLIST_LUT_0, pin)) continue;
        for (int i1 = 0; i1 < 3 && !found; ++i1) {
            if (upper[i1] != -1 && !find_qfb_input(upper[i1], ZW_ALE_NETLIST_LUT_1, pin)) continue;
            if (mode == 9) continue;
            q[0] = lower[i0];
            q[1] = upper[i1];
            found = solver_allocate_leims(n, m_input_to_leim_map, mode, q, qfb_leims, a2c) == 1;
        }
    }
    // Nothing has been disconnected or rebound up to here, which the second attempt in the adder
    // modes relies on.
    if (!found) return E_ZW_STAGE_IMPOSSIBLE;

    // Clears the data pins of both LUTs in a pass of its own. The allocation may swap inputs, so a
    // net could otherwise be connected to a pin that still holds another one.
    for (int lut = 0; lut < kNumLuts; ++lut) {
        for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin) {
            const SOLVER_HARDWARE_NETLIST_EDGE e = n.get_input_pin(ZW_ALE_NETLIST_LUT_0 + lut, pin).edge;
            if (e.connecting_block == SOLVER_UNCONNECTED) continue;
            const int block_id = e.connecting_block;
            VX_ASSERT(block_id == ZW_ALE_NETLIST_INPUTS);
            n.disconnect(ZW_ALE_NETLIST_INPUTS, e.connecting_pin, ZW_ALE_NETLIST_LUT_0 + lut, pin);
        }
    }
    // The new order is written from a copy, since writing in place would overwrite bindings not
    // yet moved.
    CDB_IBR_LOGICAL_PORT saved[2 * SOLVER_LUT_DATA_INPUTS];
    for (int i = 0; i < 2 * SOLVER_LUT_DATA_INPUTS; ++i) {
        saved[i] = m_lut_data_inputs[i];
        m_lut_data_inputs[i] = solver_empty_binding();
    }
    for (int n_lut = 0; n_lut < kNumLuts; ++n_lut) {
        const SOLVER_HARDWARE_NETLIST_lut_inputs& records = m_input_to_leim_map->lut_inputs[n_lut];
        for (int irec = 0; irec < records.num_inputs; ++irec) {
            const SOLVER_HARDWARE_NETLIST_lut_input* input = &records.inputs[irec];
            const int logical_input = input->logical_input;
            VX_ASSERT(n_lut >= 0 && n_lut <=1);
            VX_ASSERT(input->input_is_routed_to_this_lut_block_pin >= 0 && input->input_is_routed_to_this_lut_block_pin <=6);
            VX_ASSERT(logical_input >= 0 && logical_input <=6);
            n.connect(ZW_ALE_NETLIST_INPUTS, input->input_id, ZW_ALE_NETLIST_LUT_0 + n_lut,
                      input->input_is_routed_to_this_lut_block_pin);
            // Moves the binding from the logical input to the physical pin. If logical input 2 of
            // LUT 1 lands on pin 4, slot SOLVER_LUT_DATA_INPUTS + 4 takes the saved slot
            // SOLVER_LUT_DATA_INPUTS + 2.
            m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS * n_lut + input->input_is_routed_to_this_lut_block_pin] =
                saved[SOLVER_LUT_DATA_INPUTS * n_lut + logical_input];
            // Despite its name this is a register index from 0 to 3, used to pick the row of the
            // feedback tables, with -1 for an input that does not use a feedback LEIM. LEIM 1 goes
            // with the lower choice q[0], LEIM 6 with the upper q[1]; with q[1] at register 3, row
            // 3 is pulled.
            int pair = -1;
            if (input->assigned_qfb_leim == qfb_leims[0]) {
                if (q[0] != ZW_ALE_NETLIST_FF_0 && q[0] != ZW_ALE_NETLIST_FF_0 + 1)
                    VX_INTERNAL_ERROR("inconsistent state");
                pair = q[0] - ZW_ALE_NETLIST_FF_0;
            } else if (input->assigned_qfb_leim == qfb_leims[1]) {
                if (q[1] != ZW_ALE_NETLIST_FF_0 + 2 && q[1] != ZW_ALE_NETLIST_FF_0 + 3)
                    VX_INTERNAL_ERROR("inconsistent state");
                pair = q[1] - ZW_ALE_NETLIST_FF_0;
            }
            if (pair >= 0) n.pull_from_inputs(qfb_counts[pair], qfb_routes[pair], ZW_ALE_NETLIST_INPUTS);
        }
    }
    return E_ZW_STAGE_DONE;
}

// Mode 2: the G input of LUT 0 enters through pin D of LUT 1. That LUT is empty in this mode, so
// the target slot must still be unbound.
int SOLVER_HARDWARE_ALE::move_7lut0_input() {
    SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    // A copy, because the net id is needed again after the disconnect has changed the edge.
    const SOLVER_HARDWARE_NETLIST_EDGE e = n.get_input_pin(ZW_ALE_NETLIST_LUT_0, ZW_ALE_LUT_IN_G).edge;
    const int block_id = e.connecting_block;
    VX_ASSERT(block_id == ZW_ALE_NETLIST_INPUTS);
    n.disconnect(ZW_ALE_NETLIST_INPUTS, e.connecting_pin, ZW_ALE_NETLIST_LUT_0, ZW_ALE_LUT_IN_G);
    n.connect(ZW_ALE_NETLIST_INPUTS, e.connecting_pin, ZW_ALE_NETLIST_LUT_1, ZW_ALE_LUT_IN_D);
    const CDB_IBR_LOGICAL_PORT tmp = m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS + ZW_ALE_LUT_IN_D];
    VX_ASSERT_TEXT(tmp.m_atom_id == 0xffffffffu, "tmp.get_atom_id() == 0xffffffff");
    m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS + ZW_ALE_LUT_IN_D] = m_lut_data_inputs[ZW_ALE_LUT_IN_G];
    m_lut_data_inputs[ZW_ALE_LUT_IN_G] = solver_empty_binding();
    return E_ZW_STAGE_DONE;
}

// Mode 4: net C of LUT 1 moves to pin D of the empty LUT 0, and net G takes over pin C. With C on
// net 8 and G on net 9, LUT 0 ends with D on 8 and LUT 1 with C on 9 and G free.
int SOLVER_HARDWARE_ALE::move_7lut1_inputs() {
    SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    const SOLVER_HARDWARE_NETLIST_EDGE g = n.get_input_pin(ZW_ALE_NETLIST_LUT_1, ZW_ALE_LUT_IN_G).edge;
    const SOLVER_HARDWARE_NETLIST_EDGE c = n.get_input_pin(ZW_ALE_NETLIST_LUT_1, ZW_ALE_LUT_IN_C).edge;
    const int g_block_id = g.connecting_block;
    const int c_block_id = c.connecting_block;
    VX_ASSERT(g_block_id == ZW_ALE_NETLIST_INPUTS);
    VX_ASSERT(c_block_id == ZW_ALE_NETLIST_INPUTS);
    n.disconnect(ZW_ALE_NETLIST_INPUTS, g.connecting_pin, ZW_ALE_NETLIST_LUT_1, ZW_ALE_LUT_IN_G);
    n.disconnect(ZW_ALE_NETLIST_INPUTS, c.connecting_pin, ZW_ALE_NETLIST_LUT_1, ZW_ALE_LUT_IN_C);
    n.connect(ZW_ALE_NETLIST_INPUTS, c.connecting_pin, ZW_ALE_NETLIST_LUT_0, ZW_ALE_LUT_IN_D);
    // The binding of C has to be copied out before the one of G overwrites its slot below.
    m_lut_data_inputs[ZW_ALE_LUT_IN_D] = m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS + ZW_ALE_LUT_IN_C];
    n.connect(ZW_ALE_NETLIST_INPUTS, g.connecting_pin, ZW_ALE_NETLIST_LUT_1, ZW_ALE_LUT_IN_C);
    m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS + ZW_ALE_LUT_IN_C] = m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS + ZW_ALE_LUT_IN_G];
    m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS + ZW_ALE_LUT_IN_G] = solver_empty_binding();
    return E_ZW_STAGE_DONE;
}
