// The LAB control-block solver: signal collection, the attempt loop and the
// search, the conversion onto the routing graph and the ALE binding.
#include "u2b2_xj_lab_ibr_module_lcb.h"

#include <cstdio>
#include <string>
#include <vector>

#include "basicutil.h"
#include "diagpost.h"
#include "startupopts.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_config.h"
#include "u2b2_logical_port.h"
#include "u2b2_netlist.h"
#include "u2b2_netlist_debug.h"

namespace {

// The register input ports the solver reads, made once, on first use like
// the other names below: made at load they would renumber every symbol made
// after them, and with it the order of the stores that hash symbols by
// number (the port-map archive's bytes among them).
struct LCB_PORTS {
    // The members are constructed in declaration order, so this list fixes the relative numbers of
    // the five symbols. Moving a name or adding one in the middle shifts the symbols after it.
    ITERM_SYMBOL clk{"CLK"}, ena{"ENA"}, aclr{"ACLR"}, sclr{"SCLR"}, sload{"SLOAD"};
};
// The first call constructs all five ports together, whichever one was asked for. Later calls
// return the same object, so the references behind the macros stay valid for the rest of the run.
const LCB_PORTS& lcb_ports() {
    static const LCB_PORTS ports;
    return ports;
}
#define s_port_clk lcb_ports().clk
#define s_port_ena lcb_ports().ena
#define s_port_aclr lcb_ports().aclr
#define s_port_sclr lcb_ports().sclr
#define s_port_sload lcb_ports().sload

// The names of signals, slots and graph ports, made on first use.
struct LCB_NAMES {
    CDB_IBR_SYMBOL clock{"clock"}, enable{"enable"}, clkena{"clkena"}, nclr{"nclr"}, sclr{"sclr"}, sload{"sload"},
        sldorclr{"sldorclr"};
    CDB_IBR_SYMBOL clk_slot[3] = {CDB_IBR_SYMBOL("clk[0]"), CDB_IBR_SYMBOL("clk[1]"), CDB_IBR_SYMBOL("clk[2]")};
    // The two clear slots are filled in order of discovery. They are not tied to lab_nclr0 and
    // lab_nclr1, since the search may put either slot's signal on either output.
    CDB_IBR_SYMBOL nclr_slot[2] = {CDB_IBR_SYMBOL("nclr[0]"), CDB_IBR_SYMBOL("nclr[1]")};
    CDB_IBR_SYMBOL lab_clk[3] = {CDB_IBR_SYMBOL("lab_clk0_clk"), CDB_IBR_SYMBOL("lab_clk1_clk"),
                                 CDB_IBR_SYMBOL("lab_clk2_clk")};
    CDB_IBR_SYMBOL lab_ce[3] = {CDB_IBR_SYMBOL("lab_clk0_ce"), CDB_IBR_SYMBOL("lab_clk1_ce"),
                                CDB_IBR_SYMBOL("lab_clk2_ce")};
    CDB_IBR_SYMBOL clk_stage[3] = {CDB_IBR_SYMBOL("dft_out0"), CDB_IBR_SYMBOL("dft_out1"), CDB_IBR_SYMBOL("A")};
    // Index k must stay in step with lab_clk, lab_ce and en_pinv, and with the enable line that
    // the search passes for lab_clk[k]: lsimc for 0, lsimb for 1, lsime for 2. convert_to_block
    // looks for the enable on en_line[k], so a swapped entry here would leave lab_ce[k] without a
    // path.
    CDB_IBR_SYMBOL en_line[3] = {CDB_IBR_SYMBOL("lsimc"), CDB_IBR_SYMBOL("lsimb"), CDB_IBR_SYMBOL("lsime")};
    CDB_IBR_SYMBOL en_pinv[3] = {CDB_IBR_SYMBOL("lsimc~pinv"), CDB_IBR_SYMBOL("lsimb~pinv"),
                                 CDB_IBR_SYMBOL("lsime~pinv")};
    CDB_IBR_SYMBOL lab_nclr[2] = {CDB_IBR_SYMBOL("lab_nclr0"), CDB_IBR_SYMBOL("lab_nclr1")};
    CDB_IBR_SYMBOL lab_synclr{"lab_synclr"}, lab_sldorclr{"lab_sldorclr"};
    CDB_IBR_SYMBOL labclka{"labclka"}, labclkb{"labclkb"}, labclkc{"labclkc"}, labclkd{"labclkd"};
    CDB_IBR_SYMBOL labclka_int{"labclka_int"}, labclkb_int{"labclkb_int"};
    CDB_IBR_SYMBOL lsima{"lsima"}, lsimb{"lsimb"}, lsimc{"lsimc"}, lsimd{"lsimd"}, lsime{"lsime"}, lsimf{"lsimf"};
    CDB_IBR_SYMBOL dft_out2{"dft_out2"}, dft_out2_inv{"dft_out2~inv"}, dft_out2_pinv{"dft_out2~pinv"};
    CDB_IBR_SYMBOL dft_out3{"dft_out3"}, dft_out3_inv{"dft_out3~inv"}, dft_out3_pinv{"dft_out3~pinv"};
    CDB_IBR_SYMBOL lsimd_inv{"lsimd~inv"}, lsimd_pinv{"lsimd~pinv"}, lab_sload{"lab_sload"};
    CDB_IBR_SYMBOL lsimf_inv{"lsimf~inv"}, lsimf_pinv{"lsimf~pinv"}, lab_nsynclr{"lab_nsynclr"};
    OTERM_SYMBOL disconnected{"DISCONNECTED"};
    VSYM uid{"UID"};
    VSYM pulse_width[3] = {VSYM("PULSE_WIDTH_0"), VSYM("PULSE_WIDTH_1"), VSYM("PULSE_WIDTH_2")};
    VSYM secmux_tto{"secmux_tto"}, secmux_bto{"secmux_bto"};
};
const LCB_NAMES& lcb_names() {
    static const LCB_NAMES names;
    return names;
}
#define s_names lcb_names()

// The ALE control ports of each ALE, made on first use.
struct ALE_PORTS {
    CDB_IBR_SYMBOL clkin[3], cein[3], clrin[2];
    CDB_IBR_SYMBOL clksel_top, clksel_bot, cesel_top, cesel_bot, clrsel_top, clrsel_bot, sclear, sload;
};
// The table is indexed by ALE number 0 to 9, then by line number within a port group. Building it
// makes 16 symbols per ALE, 160 in all, in the order of the constructor's statements.
struct ALE_PORT_TABLE {
    ALE_PORTS ale[10];
    ALE_PORT_TABLE() {
        char name[64];
        // Formats with a single %d receive k as a surplus argument, which printf-style functions
        // evaluate and ignore, so one helper serves both shapes of name. The buffer is overwritten
        // on the next call, so the symbol has to take its text while it is being constructed.
        auto make = [&name](const char* format, int a, int k) {
            std::snprintf(name, sizeof name, format, a, k);
            return CDB_IBR_SYMBOL(name);
        };
        for (int a = 0; a < 10; ++a) {
            ALE_PORTS& p = ale[a];
            for (int k = 0; k < 3; ++k) {
                p.clkin[k] = make("ale%d_clkin_%d", a, k);
                p.cein[k] = make("ale%d_cein_%d", a, k);
            }
            for (int k = 0; k < 2; ++k) p.clrin[k] = make("ale%d_clrin_%d", a, k);
            p.clksel_top = make("ale%d_clksel_top", a, 0);
            p.clksel_bot = make("ale%d_clksel_bot", a, 0);
            p.cesel_top = make("ale%d_cesel_top", a, 0);
            p.cesel_bot = make("ale%d_cesel_bot", a, 0);
            p.clrsel_top = make("ale%d_clrsel_top", a, 0);
            p.clrsel_bot = make("ale%d_clrsel_bot", a, 0);
            p.sclear = make("ale%d_sclear", a, 0);
            p.sload = make("ale%d_sload", a, 0);
        }
    }
};
const ALE_PORT_TABLE& ale_port_table() {
    static const ALE_PORT_TABLE table;
    return table;
}
#define s_ale_ports ale_port_table()

// The slot contents of an ALE: LUT 0, register 0, register 1, LUT 1,
// register 2, register 3.
constexpr int kFfOfSlot[6] = {-1, 0, 1, -1, 2, 3};
constexpr int kLutOfSlot[6] = {0, -1, -1, 1, -1, -1};

// This stands in as the source port of the paired signals, clkena and sldorclr. They have no
// driver of their own; the real drivers are in their operands.
const CDB_IBR_LOGICAL_PORT& empty_logical_port() {
    static const CDB_IBR_LOGICAL_PORT port{0xFFFFFFFFu, VSYM("UNDEFINED"), 0xFFFFFFFFu};
    return port;
}

// The input term of a register port at index 0, as the abstraction's
// get_iterm_by_type gives it, with the port type resolved once per port
// symbol instead of by its text on every call.
U2B2_NETLIST::ATOM_ITERM_ABSTRACTION iterm_of(const U2B2_NETLIST::ATOM_NODE_ABSTRACTION& node,
                                              const ITERM_SYMBOL& port) {
    struct RESOLVED {
        unsigned symbol;
        DB_INPUT_PORT_TYPE type;
    };
    // The key is the symbol number, so a hit costs a few integer comparisons. The solver asks for
    // five different ports, which fit in the eight entries; a ninth port would still be answered
    // correctly, but translated by text on each call.
    static RESOLVED cache[8];
    static unsigned cached = 0;
    for (unsigned i = 0; i < cached; ++i)
        if (cache[i].symbol == port.id()) return U2B2_NETLIST::ATOM_ITERM_ABSTRACTION(
            node.get_cdb_node()->get_input_term_by_type(cache[i].type, 0));
    const DB_INPUT_PORT_TYPE type = U2B2_NETLIST::u2b2_port_type_translator().get_input_port_type_by_string(port.cname());
    if (cached < 8) cache[cached++] = RESOLVED{port.id(), type};
    return U2B2_NETLIST::ATOM_ITERM_ABSTRACTION(node.get_cdb_node()->get_input_term_by_type(type, 0));
}

// The basic atom type of a node, as the abstraction's get_basic_type gives
// it, made once per type.
VSYM basic_type_of(const U2B2_NETLIST::ATOM_NODE_ABSTRACTION& node) {
    static std::vector<VSYM> by_type;
    const unsigned type = static_cast<unsigned>(node.get_cdb_node()->get_atom_basic_type());
    // The type value is used as a vector index. The bound keeps an unusually large value from
    // growing the table without limit; such a type is simply asked for again each time.
    if (type >= 4096) return node.get_basic_type();
    if (type >= by_type.size()) by_type.resize(type + 1);
    // A null symbol marks an entry not yet made. Resizing to type + 1 fills the gap below with
    // nulls, so types first seen out of order are still resolved when their turn comes.
    if (by_type[type].is_null()) by_type[type] = node.get_basic_type();
    return by_type[type];
}

// The output-port type symbol of a driver, as the abstraction's get_type
// gives it, made once per port type.
VSYM oterm_type_of(const U2B2_NETLIST::ATOM_OTERM_ABSTRACTION& driver) {
    static std::vector<VSYM> by_type;
    // The table is keyed by the port usage of the underlying term, while the stored symbol comes
    // from the abstraction. The same 4096 bound as for atom types applies, with the uncached call
    // as the fallback.
    const unsigned type = static_cast<unsigned>(driver.get_cdb_term()->get_any_usage_as());
    if (type < 4096) {
        if (type >= by_type.size()) by_type.resize(type + 1);
        if (by_type[type].is_null()) by_type[type] = driver.get_type();
        return by_type[type];
    }
    return driver.get_type();
}

// A failed placement doubles the priority, saturating at the largest value
// (a wrap to 0 would put a signal that keeps failing last).
uint32_t doubled(uint32_t priority) { return priority > 0x7FFFFFFFu ? 0xFFFFFFFFu : priority * 2u; }

}  // namespace

// ---- the queue ---------------------------------------------------------------

void U2B2_LCB_SIGNAL_QUEUE::sift_up(unsigned i) {
    // The signal is held aside while smaller parents move down into the gap, and is written once
    // at the end. The climb stops at the first parent that does not sort below it. For i = 4 the
    // parents visited are 1 and then 0.
    const CDB_IBR_SIGNAL_SORT_BY_PRIORITY below;
    CDB_IBR_SIGNAL* s = m_heap[i];
    while (i > 0) {
        const unsigned parent = (i - 1) / 2;
        if (!below(m_heap[parent], s)) break;
        m_heap[i] = m_heap[parent];
        i = parent;
    }
    m_heap[i] = s;
}

// The new signal enters at the first free leaf and climbs from there. The queue stores bare
// pointers and takes no ownership, so the signals must outlive it and every copy of it.
void U2B2_LCB_SIGNAL_QUEUE::push(CDB_IBR_SIGNAL* s) {
    VX_ASSERT_TEXT(m_size < CAPACITY, "size < CAPACITY");
    m_heap[m_size] = s;
    sift_up(m_size++);
}

// The gap left by the top runs down to a leaf, taking the higher child at each level, and only
// then is the former last element dropped in and moved up. Changing this to a plain sift-down
// would still give a heap, but could change the order in which signals of equal priority come out,
// and so the routing found.
CDB_IBR_SIGNAL* U2B2_LCB_SIGNAL_QUEUE::pop() {
    VX_ASSERT_TEXT(m_size > 0, "!empty()");
    const CDB_IBR_SIGNAL_SORT_BY_PRIORITY below;
    CDB_IBR_SIGNAL* top = m_heap[0];
    const unsigned len = --m_size;
    if (len == 0) return top;
    CDB_IBR_SIGNAL* last = m_heap[len];
    unsigned hole = 0;
    while (2 * hole + 2 < len) {
        unsigned child = 2 * hole + 2;
        // The right child is taken unless it sorts below the left one, so a tie goes to the right.
        if (below(m_heap[child], m_heap[child - 1])) --child;
        m_heap[hole] = m_heap[child];
        hole = child;
    }
    // With an even number of elements left, one node has only a left child, which the loop
    // condition passes over. For len = 4 and the gap at 1, 2 * 1 + 2 equals 4, so element 3 moves
    // up and the gap becomes 3.
    if (2 * hole + 2 == len) {  // a lone last left child
        m_heap[hole] = m_heap[2 * hole + 1];
        hole = 2 * hole + 1;
    }
    m_heap[hole] = last;
    sift_up(hole);
    return top;
}

// ---- construction and collection ---------------------------------------------

U2B2_XJ_LAB_LCB_SOLVER::U2B2_XJ_LAB_LCB_SOLVER()
    : m_a2c(A2C_INTERFACE::get_instance()), m_true("TRUE"), m_false("FALSE") {
    VX_ASSERT_TEXT(m_a2c != NULL, "A2C database was not initialized");
}

namespace {
// What make_control_signal builds, into `out`; false for no signal.
bool fill_control_signal(const U2B2_NETLIST::ATOM_NODE_ABSTRACTION& node, const ITERM_SYMBOL& port,
                         const CDB_IBR_SYMBOL& kind, CDB_IBR_SIGNAL_TYPE_ENUM type, int absent_mode, int global_mode,
                         CDB_IBR_SIGNAL& out) {
    // absent_mode decides what an unconnected port gives: 4 gives no signal, 2 a disconnected
    // signal that is also global when the term itself is missing, 0 a plain disconnected one.
    // global_mode decides the global flag of an existing term: 0 sets it, 1 leaves it clear, 2
    // follows the term.
    const U2B2_NETLIST::ATOM_ITERM_ABSTRACTION term = iterm_of(node, port);
    static const CDB_IBR_LOGICAL_PORT disconnected{0, s_names.disconnected, 0};
    if (term.is_null()) {
        if (absent_mode == 4) return false;
        out = CDB_IBR_SIGNAL(kind, type, disconnected, 1);
        out.m_flags = CDB_IBR_SIGNAL::FLAG_DISCONNECTED;
        if (absent_mode == 2) out.m_flags |= CDB_IBR_SIGNAL::FLAG_GLOBAL;
        // This returns before global_mode and the inversion are looked at, because both of those
        // read the term and there is none here.
        return true;
    }
    const U2B2_NETLIST::ATOM_OTERM_ABSTRACTION driver = term.get_driver_oterm();
    if (driver.is_null()) {
        if (absent_mode == 4) return false;
        out = CDB_IBR_SIGNAL(kind, type, disconnected, 1);
        // A term without a driver falls through to the flag tests below, unlike a missing term. It
        // can therefore end up disconnected and also global or inverted.
        out.m_flags = CDB_IBR_SIGNAL::FLAG_DISCONNECTED;
    } else {
        const CDB_IBR_LOGICAL_PORT from{driver.get_my_node().get_id(), oterm_type_of(driver), driver.get_index()};
        out = CDB_IBR_SIGNAL(kind, type, from, 1);
    }
    if (global_mode == 0 || (global_mode == 2 && term.is_global())) out.m_flags |= CDB_IBR_SIGNAL::FLAG_GLOBAL;
    if (term.is_inverted()) out.m_flags |= CDB_IBR_SIGNAL::FLAG_INVERTED;
    return true;
}

// The held signal equal to `probe`, or a new one the collection takes.
CDB_IBR_SIGNAL* add_signal(CDB_IBR_SIGNALS& signals, const CDB_IBR_SIGNAL& probe) {
    if (CDB_IBR_SIGNAL* held = signals.get(probe)) return held;
    return signals.add(new CDB_IBR_SIGNAL(probe));
}
}  // namespace

// The result is a fresh allocation that is put into no collection, so the caller holds it. Null is
// possible only with absent_mode 4.
CDB_IBR_SIGNAL* U2B2_XJ_LAB_LCB_SOLVER::make_control_signal(const NODE& node, const ITERM_SYMBOL& port,
                                                            const CDB_IBR_SYMBOL& kind, CDB_IBR_SIGNAL_TYPE_ENUM type,
                                                            int absent_mode, int global_mode) const {
    CDB_IBR_SIGNAL made;
    if (!fill_control_signal(node, port, kind, type, absent_mode, global_mode, made)) return nullptr;
    return new CDB_IBR_SIGNAL(made);
}

// The add and find forms build their signal in place first, so that only a
// signal the collection takes is allocated.
CDB_IBR_SIGNAL* U2B2_XJ_LAB_LCB_SOLVER::add_control_signal(CDB_IBR_SIGNALS& signals, const NODE& node,
                                                           const ITERM_SYMBOL& port, const CDB_IBR_SYMBOL& kind,
                                                           CDB_IBR_SIGNAL_TYPE_ENUM type, int absent_mode,
                                                           int global_mode, uint32_t priority) const {
    CDB_IBR_SIGNAL probe;
    if (!fill_control_signal(node, port, kind, type, absent_mode, global_mode, probe)) return nullptr;
    probe.m_priority = priority;
    // When an equal signal is already held it is returned as it stands, so the priority set on the
    // probe reaches only a signal that is newly added.
    return add_signal(signals, probe);
}

// This must build its probe exactly as add_control_signal does, with the same row, or the lookup
// during binding would miss the signal stored during collection. Nothing is allocated or added.
CDB_IBR_SIGNAL* U2B2_XJ_LAB_LCB_SOLVER::find_control_signal(const CDB_IBR_SIGNALS& signals, const NODE& node,
                                                            const ITERM_SYMBOL& port, const CDB_IBR_SYMBOL& kind,
                                                            CDB_IBR_SIGNAL_TYPE_ENUM type, int absent_mode,
                                                            int global_mode, uint32_t priority) const {
    CDB_IBR_SIGNAL probe;
    if (!fill_control_signal(node, port, kind, type, absent_mode, global_mode, probe)) return nullptr;
    probe.m_priority = priority;
    return signals.get(probe);
}

// The rows of the register ports: port, kind name, type, absent mode,
// global mode, priority.
#define LCB_CLOCK_ROW s_port_clk, s_names.clock, CDB_IBR_SIGNAL_CLOCK, 0, 2, 1u
// Clock and enable use absent_mode 0, so both yield a signal even when the port is unconnected;
// try_to_route_lab_clock asserts on that. Global mode 1 keeps an enable from ever being flagged
// global, which matches the enable lines it can be placed on.
#define LCB_ENABLE_ROW s_port_ena, s_names.enable, CDB_IBR_SIGNAL_ENABLE, 0, 1, 1u
// With absent_mode 2 a register without a clear term still yields a clear signal, disconnected and
// global. It takes one of the two clear slots like any other clear.
#define LCB_ACLR_ROW s_port_aclr, s_names.nclr, CDB_IBR_SIGNAL_ASYNC_CLEAR, 2, 2, 2048u
// With absent_mode 4 a register that does not use the port yields null, so callers must test for
// it. Global mode 1 means these signals never carry the global flag, as the routing of both lines
// demands.
#define LCB_SCLR_ROW s_port_sclr, s_names.sclr, CDB_IBR_SIGNAL_SYNC_CLEAR, 4, 1, 4096u
#define LCB_SLOAD_ROW s_port_sload, s_names.sload, CDB_IBR_SIGNAL_SYNC_LOAD, 4, 1, 4096u

// Clock and enable are added first because the pair holds pointers to the collection's own copies.
// Only the pair later receives a slot name and is queued; its two parts stay unnamed and are
// reached through operands 0 and 1.
CDB_IBR_SIGNAL* U2B2_XJ_LAB_LCB_SOLVER::add_clock_enable_signal(CDB_IBR_SIGNALS& signals, const NODE& node) const {
    CDB_IBR_SIGNAL* clk = add_control_signal(signals, node, LCB_CLOCK_ROW);
    CDB_IBR_SIGNAL* ena = add_control_signal(signals, node, LCB_ENABLE_ROW);
    CDB_IBR_SIGNAL probe(s_names.clkena, CDB_IBR_SIGNAL_CLOCK_ENABLE, empty_logical_port(), 1);
    probe.m_priority = 256;
    probe.set_operand(0, clk);
    probe.set_operand(1, ena);
    return add_signal(signals, probe);
}

// The kind, the type, the empty port and the operand order must match add_clock_enable_signal. The
// operands are looked up in the same collection, so they are the very pointers that the stored
// pair holds.
CDB_IBR_SIGNAL* U2B2_XJ_LAB_LCB_SOLVER::find_clock_enable_signal(const CDB_IBR_SIGNALS& signals,
                                                                 const NODE& node) const {
    CDB_IBR_SIGNAL probe(s_names.clkena, CDB_IBR_SIGNAL_CLOCK_ENABLE, empty_logical_port(), 1);
    probe.m_priority = 256;
    probe.set_operand(0, find_control_signal(signals, node, LCB_CLOCK_ROW));
    probe.set_operand(1, find_control_signal(signals, node, LCB_ENABLE_ROW));
    return signals.get(probe);
}

CDB_IBR_SIGNAL* U2B2_XJ_LAB_LCB_SOLVER::add_sload_or_sclr_signal(CDB_IBR_SIGNALS& signals, const NODE& node) const {
    CDB_IBR_SIGNAL* sload = add_control_signal(signals, node, LCB_SLOAD_ROW);
    CDB_IBR_SIGNAL* sclr = add_control_signal(signals, node, LCB_SCLR_ROW);
    // A register that uses neither port needs no pair. With just one of them the other operand
    // stays null, and convert_to_block reads that null as the absence of the line.
    if (!sload && !sclr) return nullptr;
    CDB_IBR_SIGNAL probe(s_names.sldorclr, CDB_IBR_SIGNAL_SLOAD_OR_SCLR, empty_logical_port(), 1);
    probe.m_priority = 4096;
    probe.set_operand(0, sload);
    probe.set_operand(1, sclr);
    return add_signal(signals, probe);
}

CDB_IBR_SIGNAL* U2B2_XJ_LAB_LCB_SOLVER::find_sload_or_sclr_signal(const CDB_IBR_SIGNALS& signals,
                                                                  const NODE& node) const {
    // Operand 0 is the load and operand 1 the clear, here as in the add form. Routing and
    // conversion read them by position, so the order has to change in all of these places or in
    // none.
    CDB_IBR_SIGNAL* sload = find_control_signal(signals, node, LCB_SLOAD_ROW);
    CDB_IBR_SIGNAL* sclr = find_control_signal(signals, node, LCB_SCLR_ROW);
    if (!sload && !sclr) return nullptr;
    CDB_IBR_SIGNAL probe(s_names.sldorclr, CDB_IBR_SIGNAL_SLOAD_OR_SCLR, empty_logical_port(), 1);
    probe.m_priority = 4096;
    probe.set_operand(0, sload);
    probe.set_operand(1, sclr);
    return signals.get(probe);
}

// The signals of one register are added to the shared collection, and each distinct one is given a
// slot name. build_queue sees only named signals, so a signal left without a name would never be
// routed.
bool U2B2_XJ_LAB_LCB_SOLVER::populate_signals(const NODE& node, CDB_IBR_SIGNALS& signals,
                                              CDB_IBR_OCCUPANCY_MANAGER& /*occupancy*/) {
    VX_ASSERT_TEXT(node.get_id() != 0xFFFFFFFF, "node_id != 0xFFFFFFFF");

    CDB_IBR_SIGNAL* s = add_clock_enable_signal(signals, node);
    // A pair that already has a name is shared and takes no second slot. Three registers with the
    // pairs (c, e), (c, e) and (c, f) fill clk[0] and clk[1], leaving clk[2] free.
    if (!signals.named_signal_exists(s)) {
        int slot = 0;
        while (slot < 3 && signals.exists(s_names.clk_slot[slot])) ++slot;
        // Valid slots are 0 to 2, so a fourth distinct pair stops here; the line below would index
        // past the array if control came back.
        if (slot == 3) signals.internal_error(s, "Too many clock/enable signals");
        signals.add_named_signal(s_names.clk_slot[slot], s);
    }

    s = add_control_signal(signals, node, LCB_ACLR_ROW);
    if (!signals.named_signal_exists(s)) {
        // A global clear runs on labclkc or labclkd, which no other kind of signal uses, so it can
        // wait until last with priority 1. A local clear needs lsimb or lsimf, which enables and
        // the synchronous clear also want, so it goes early with 2048.
        s->m_priority = s->has_flag(CDB_IBR_SIGNAL::FLAG_GLOBAL) ? 1u : 2048u;
        int slot = 0;
        while (slot < 2 && signals.exists(s_names.nclr_slot[slot])) ++slot;
        if (slot == 2) signals.internal_error(s, "Too many asynchronous clear signals");
        signals.add_named_signal(s_names.nclr_slot[slot], s);
    }

    s = add_control_signal(signals, node, LCB_SCLR_ROW);
    if (s && !signals.named_signal_exists(s)) {
        if (signals.exists(s_names.sclr)) signals.internal_error(s, "Too many synchronous clear signals");
        signals.add_named_signal(s_names.sclr, s);
    }

    s = add_sload_or_sclr_signal(signals, node);
    // There is a single slot, so all registers that use a load or a synchronous clear have to
    // agree on the same pair of them.
    if (s && !signals.named_signal_exists(s)) {
        if (signals.exists(s_names.sldorclr)) signals.internal_error(s, "Too many sload/sclr signals");
        signals.add_named_signal(s_names.sldorclr, s);
    }
    return true;
}

// Only the mapping of index 0 of the port is asked for; an empty answer means that the port has
// none.
bool U2B2_XJ_LAB_LCB_SOLVER::has_a2c_mapping(const NODE& node, const ITERM_SYMBOL& port) const {
    const U2B2_LOGICAL_PORT logical(node.get_id(), port, 0);
    return !m_a2c->get_atom_mapping(logical).empty();
}

// ---- solving ---------------------------------------------------------------------

bool U2B2_XJ_LAB_LCB_SOLVER::solve_lcb(U2B2_CONFIG* cfg) {
    GEN_PROFILER profile("U2B2_CDB", "LCB solver");
    static const BASIC_ATOM_TYPE_SYMBOL ff_type("FF");
    VX_ASSERT_TEXT(cfg != NULL, "cfg != NULL");
    VX_ASSERT_TEXT(cfg->get_netlist_bridge() != NULL, "bridge != NULL");
    const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* atoms = cfg->get_netlist_abstraction();
    VX_ASSERT_TEXT(atoms != NULL, "atom_netlist_abstraction != NULL");
    CDB_IBR_BLOCK* block = cfg->get_ibr_block();
    VX_ASSERT_TEXT(block != NULL, "block != NULL");
    const CDB_IBR_GRAPH* static_graph = block->graph();
    VX_ASSERT_TEXT(static_graph != NULL, "static_graph != NULL");

    CDB_IBR_OCCUPANCY_MANAGER occupancy(static_graph);
    CDB_IBR_SIGNALS signals;
    // The whole LAB is collected before anything is routed, since the queue is built once from the
    // named signals. Only registers contribute; other atoms are passed over here and looked at
    // again in bind_to_ale.
    for (U2B2_CONFIG::const_iterator it = cfg->begin(); it != cfg->end(); ++it) {
        const NODE node = atoms->get_node(*it);
        // An id without a node would be read through a null node.
        if (node.is_null()) VX_INTERNAL_ERRORF("Atom %u of the LAB is not in the netlist", *it);
        if (basic_type_of(node) == ff_type) populate_signals(node, signals, occupancy);
    }
    return solve_xj_lcb(cfg, signals, occupancy, block);
}

// At most seven signals are queued, one for each name that exists. By starting priority the
// synchronous signals (4096) stand above local clears (2048), clock/enable pairs (256) and global
// clears (1). The push order is part of the result, because signals of equal priority can come out
// according to it.
U2B2_LCB_SIGNAL_QUEUE U2B2_XJ_LAB_LCB_SOLVER::build_queue(const CDB_IBR_SIGNALS& signals) {
    U2B2_LCB_SIGNAL_QUEUE queue;
    const CDB_IBR_SYMBOL* order[7] = {&s_names.sclr,         &s_names.sldorclr,     &s_names.nclr_slot[0],
                                      &s_names.nclr_slot[1], &s_names.clk_slot[0], &s_names.clk_slot[1],
                                      &s_names.clk_slot[2]};
    for (const CDB_IBR_SYMBOL* name : order)
        if (CDB_IBR_SIGNAL* s = signals.get(*name)) queue.push(s);
    return queue;
}

// Characters outside letters, digits, underscore, dash and dot become underscores, so a slash or
// colon in the id cannot act as a path separator. For example "top|a:3" gives "top_a_3.lcb.dot". A
// null or empty id gives "lcb.dot".
std::string U2B2_XJ_LAB_LCB_SOLVER::dot_file_name(const char* uid) {
    std::string name = uid ? uid : "";
    if (name.empty()) return "lcb.dot";
    for (char& c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.';
        if (!kept) c = '_';
    }
    return name + ".lcb.dot";
}

void U2B2_XJ_LAB_LCB_SOLVER::write_dot_file(const char* file_name, const CDB_IBR_GRAPH& graph) const {
    if (!graph.write_dot_file(file_name)) u2b2_netlist_debug("Could not write %s", file_name);
}

bool U2B2_XJ_LAB_LCB_SOLVER::solve_xj_lcb(U2B2_CONFIG* cfg, const CDB_IBR_SIGNALS& signals,
                                          const CDB_IBR_OCCUPANCY_MANAGER& occupancy, CDB_IBR_BLOCK* block) {
    VX_ASSERT_TEXT(block != NULL, "block != NULL");
    // The signals are reached through pointers, and each attempt pops from its own copy of this
    // queue. A priority raised by a failed attempt therefore stays raised in the next one,
    // although the occupancy starts afresh.
    const U2B2_LCB_SIGNAL_QUEUE initial = build_queue(signals);
    // This test comes first because such a case would fail in every attempt; stopping here saves
    // the whole loop and gives a more precise message.
    if (check_for_deterministic_failures(signals)) {
        signals.debug();
        VX_INTERNAL_ERROR("There was a deterministic failure");
    }
    // One copy of each, made before the loop; every attempt overwrites it.
    CDB_IBR_OCCUPANCY_MANAGER attempt_occupancy(occupancy);
    const char* uid = cfg ? cfg->properties().get_symbol(s_names.uid).cname() : "";
    for (unsigned attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        // The reset is what lets a failed attempt stop halfway: lines it had already taken are
        // dropped here and need no undoing.
        attempt_occupancy = occupancy;
        if (!solve_xj_lcb(attempt_occupancy, initial)) continue;
        // Conversion turns the occupancy into paths up to the LAB outputs, and the binding then
        // fans those outputs out to the ALEs. Without a configuration there are no atoms to bind,
        // and just the LAB part is routed.
        convert_to_block(attempt_occupancy, signals, block);
        if (cfg) bind_to_ale(cfg, attempt_occupancy, signals, block);
        if (cfg_is_on("u2b2_debug_msg", false)) {
            const std::string name = cfg ? dot_file_name(uid) : std::string("lcb.dot");
            if (!block->write_dot_file(name.c_str())) u2b2_netlist_debug("Could not write %s", name.c_str());
        }
        return true;
    }
    if (cfg) u2b2_netlist_debug("Could not find solution for %s", uid);
    signals.debug();
    VX_INTERNAL_ERROR("LCB solver could not find a legal solution");
}

// The queue is taken by value because popping empties it and the caller needs the original again.
// The attempt ends at the first signal that finds no place, so each failed attempt raises exactly
// one priority: a pair at 256 goes to 512, then 1024.
bool U2B2_XJ_LAB_LCB_SOLVER::solve_xj_lcb(CDB_IBR_OCCUPANCY_MANAGER& occ, U2B2_LCB_SIGNAL_QUEUE queue) {
    const LCB_NAMES& n = s_names;
    while (!queue.empty()) {
        CDB_IBR_SIGNAL* s = queue.pop();
        bool placed = false;
        switch (s->m_type) {
            case CDB_IBR_SIGNAL_CLOCK_ENABLE:
                // The three outputs differ only in their enable line: lsimb for 1, lsime for 2,
                // lsimc for 0. Trying them in turn on the same occupancy works because
                // try_to_route_lab_clock takes nothing until success is certain.
                placed = try_to_route_lab_clock(occ, s, n.lab_clk[1], n.labclka, n.labclkb, n.lsima, n.lsimd, n.lsimb) ||
                         try_to_route_lab_clock(occ, s, n.lab_clk[2], n.labclka, n.labclkb, n.lsima, n.lsimd, n.lsime) ||
                         try_to_route_lab_clock(occ, s, n.lab_clk[0], n.labclka, n.labclkb, n.lsima, n.lsimd, n.lsimc);
                break;
            case CDB_IBR_SIGNAL_SLOAD_OR_SCLR:
                placed = try_to_route_lab_sldorclr(occ, s, n.lab_sldorclr, n.lsimd, n.lsimf);
                break;
            case CDB_IBR_SIGNAL_ASYNC_CLEAR:
                // A local clear tries lsimf first and then lsimb. The first is shared with the
                // synchronous clear and the second with the enable of lab_clk[1], which is why the
                // order of placement decides whether all of them fit.
                placed = try_to_route_lab_clear(occ, s, n.lab_nclr[1], n.labclkd, n.lsimf) ||
                         try_to_route_lab_clear(occ, s, n.lab_nclr[0], n.labclkc, n.lsimb);
                break;
            case CDB_IBR_SIGNAL_SYNC_CLEAR:
                placed = try_to_route_lab_sclear(occ, s, n.lab_synclr, n.lsimf);
                break;
            default:
                VX_INTERNAL_ERRORF("Unknown signal '%s' %s", s->name(), cdb_ibr_get_debug_string(s->m_type));
        }
        if (!placed) {
            s->m_priority = doubled(s->m_priority);
            return false;
        }
    }
    return true;
}

bool U2B2_XJ_LAB_LCB_SOLVER::try_to_route_lab_clock(CDB_IBR_OCCUPANCY_MANAGER& occ, CDB_IBR_SIGNAL* s,
                                                    const CDB_IBR_SYMBOL& target, const CDB_IBR_SYMBOL& labclka,
                                                    const CDB_IBR_SYMBOL& labclkb, const CDB_IBR_SYMBOL& lsima,
                                                    const CDB_IBR_SYMBOL& lsimd, const CDB_IBR_SYMBOL& enable_line) {
    // An output that is already taken counts as success only if this same signal holds it; no line
    // is claimed again in that case.
    if (!occ.is_vacant(target)) return occ.is_occupied_by(target, s);
    CDB_IBR_SIGNAL* clk = s->at(0);
    CDB_IBR_SIGNAL* ena = s->at(1);
    VX_ASSERT_TEXT(clk != NULL, "clk != NULL");
    VX_ASSERT_TEXT(ena != NULL, "ena != NULL");
    const bool ena_connected = !ena->has_flag(CDB_IBR_SIGNAL::FLAG_DISCONNECTED);
    // The enable is only tested at this point and is claimed after a clock line has been found.
    // Claiming it now would leave it held if the clock then failed, and the next output would be
    // tried with a line wrongly in use.
    if (ena_connected && !occ.can_occupy(enable_line, ena)) return false;
    const bool global = clk->has_flag(CDB_IBR_SIGNAL::FLAG_GLOBAL);
    const CDB_IBR_SYMBOL& line_a = global ? labclka : lsima;
    const CDB_IBR_SYMBOL& line_b = global ? labclkb : lsimd;
    const CDB_IBR_SYMBOL* internal = nullptr;
    // The test of the internal line must come before the claim of the outer one, since && then
    // claims nothing when the internal line is blocked. Three outputs share just two internal
    // lines, so three pairs can be placed only if they use at most two different clocks, for
    // instance (c, e), (c, f) and (d, g).
    if (occ.can_occupy(s_names.labclka_int, clk) && occ.try_occupy(line_a, clk))
        internal = &s_names.labclka_int;
    else if (occ.can_occupy(s_names.labclkb_int, clk) && occ.try_occupy(line_b, clk))
        internal = &s_names.labclkb_int;
    else
        return false;
    // The result is not needed: the internal line was tested above, and nothing claimed since then
    // is that line. The same holds for the enable, whose possible lines are never clock lines.
    occ.try_occupy(*internal, clk);
    if (ena_connected) occ.try_occupy(enable_line, ena);
    occ.occupy(target, s);
    return true;
}

bool U2B2_XJ_LAB_LCB_SOLVER::try_to_route_lab_clear(CDB_IBR_OCCUPANCY_MANAGER& occ, CDB_IBR_SIGNAL* s,
                                                    const CDB_IBR_SYMBOL& target, const CDB_IBR_SYMBOL& global_line,
                                                    const CDB_IBR_SYMBOL& local_line) {
    if (!occ.is_vacant(target)) return occ.is_occupied_by(target, s);
    // The flag alone selects the line, and there is no fallback from one kind to the other. A
    // global clear whose line is taken fails on this output even when the local line is free.
    const CDB_IBR_SYMBOL& line = s->has_flag(CDB_IBR_SIGNAL::FLAG_GLOBAL) ? global_line : local_line;
    if (!occ.try_occupy(line, s)) return false;
    occ.occupy(target, s);
    return true;
}

bool U2B2_XJ_LAB_LCB_SOLVER::try_to_route_lab_sclear(CDB_IBR_OCCUPANCY_MANAGER& occ, CDB_IBR_SIGNAL* s,
                                                     const CDB_IBR_SYMBOL& target, const CDB_IBR_SYMBOL& line) {
    if (!occ.is_vacant(target)) return occ.is_occupied_by(target, s);
    if (s->has_flag(CDB_IBR_SIGNAL::FLAG_GLOBAL)) VX_INTERNAL_ERROR("SCLR signal cannot be global");
    // The clear part of the sldorclr pair asks for this same line with the same signal. Placing
    // both therefore needs an occupancy manager that accepts a line its own signal already holds.
    if (!occ.try_occupy(line, s)) return false;
    occ.occupy(target, s);
    return true;
}

bool U2B2_XJ_LAB_LCB_SOLVER::try_to_route_lab_sldorclr(CDB_IBR_OCCUPANCY_MANAGER& occ, CDB_IBR_SIGNAL* s,
                                                       const CDB_IBR_SYMBOL& target, const CDB_IBR_SYMBOL& sload_line,
                                                       const CDB_IBR_SYMBOL& sclr_line) {
    if (!occ.is_vacant(target)) return occ.is_occupied_by(target, s);
    if (CDB_IBR_SIGNAL* sload = s->at(0)) {
        if (sload->has_flag(CDB_IBR_SIGNAL::FLAG_GLOBAL)) VX_INTERNAL_ERROR("SLOAD signal cannot be global");
        // The load uses lsimd, which is also the second choice of a local clock. A clock placed
        // there earlier makes this fail, and the raised priority then helps the pair in a later
        // attempt.
        if (!occ.try_occupy(sload_line, sload)) return false;
    }
    if (CDB_IBR_SIGNAL* sclr = s->at(1)) {
        if (sclr->has_flag(CDB_IBR_SIGNAL::FLAG_GLOBAL)) VX_INTERNAL_ERROR("SCLR signal cannot be global");
        // A failure here leaves the load line claimed. That does no harm, because this kind of
        // signal has no second output to try and the caller gives up the attempt.
        if (!occ.try_occupy(sclr_line, sclr)) return false;
    }
    occ.occupy(target, s);
    return true;
}

// Two local clears need both lsimb and lsimf, and a connected synchronous clear can only use
// lsimf, so the three cannot be placed together. If either clear is global or missing, or the
// synchronous clear has the same id as one of them, the search is left to decide.
bool U2B2_XJ_LAB_LCB_SOLVER::check_for_deterministic_failures(const CDB_IBR_SIGNALS& signals) const {
    const CDB_IBR_SIGNAL* sclr = signals.get(s_names.sclr);
    const CDB_IBR_SIGNAL* n0 = signals.get(s_names.nclr_slot[0]);
    const CDB_IBR_SIGNAL* n1 = signals.get(s_names.nclr_slot[1]);
    if (!sclr || !n0 || !n1) return false;
    if (n0->has_flag(CDB_IBR_SIGNAL::FLAG_GLOBAL) || n1->has_flag(CDB_IBR_SIGNAL::FLAG_GLOBAL)) return false;
    if (sclr->m_id == n0->m_id || sclr->m_id == n1->m_id) return false;
    return !sclr->has_flag(CDB_IBR_SIGNAL::FLAG_DISCONNECTED);
}

// ---- conversion and binding ----------------------------------------------------

bool U2B2_XJ_LAB_LCB_SOLVER::convert_to_block(const CDB_IBR_OCCUPANCY_MANAGER& occ, const CDB_IBR_SIGNALS& signals,
                                              CDB_IBR_BLOCK* block) {
    const LCB_NAMES& n = s_names;
    CDB_IBR_SYMBOL_LIST path;
    // The occupancy stores signal ids, and this turns the id on an output back into the signal.
    // Null means that the output is unused; an id without a signal means that the occupancy and
    // the collection do not belong together, and ends the run.
    auto signal_on = [&](const CDB_IBR_SYMBOL& output) -> const CDB_IBR_SIGNAL* {
        if (occ.is_vacant(output)) return nullptr;
        const CDB_IBR_SIGNAL* s = signals.get(occ.get_occupant(output));
        if (!s) {
            signals.debug();
            occ.debug();
            VX_INTERNAL_ERROR("signal != NULL");
        }
        return s;
    };
    for (int k = 0; k < 3; ++k) {
        const CDB_IBR_SIGNAL* s = signal_on(n.lab_clk[k]);
        if (!s) continue;
        const CDB_IBR_SIGNAL* clk = s->at(0);
        if (clk) {
            // The line is found by asking who holds it, not by the global flag, so the path
            // follows what the search really claimed. The a lines lead through labclka_int and the
            // b lines through labclkb_int, the same pairing that try_to_route_lab_clock uses.
            if (occ.is_occupied_by(n.labclka, clk))
                block->set_routed(path.reset() << n.labclka << n.labclka_int << n.clk_stage[k] << n.lab_clk[k], true);
            else if (occ.is_occupied_by(n.labclkb, clk))
                block->set_routed(path.reset() << n.labclkb << n.labclkb_int << n.clk_stage[k] << n.lab_clk[k], true);
            else if (occ.is_occupied_by(n.lsima, clk))
                block->set_routed(path.reset() << n.lsima << n.labclka_int << n.clk_stage[k] << n.lab_clk[k], true);
            else if (occ.is_occupied_by(n.lsimd, clk))
                block->set_routed(path.reset() << n.lsimd << n.labclkb_int << n.clk_stage[k] << n.lab_clk[k], true);
        }
        const CDB_IBR_SIGNAL* ena = s->at(1);
        // A disconnected enable was given no line by the search, so this test fails for it and no
        // path to lab_ce[k] is made.
        if (ena && occ.is_occupied_by(n.en_line[k], ena))
            block->set_routed(path.reset() << n.en_line[k] << n.en_pinv[k] << n.lab_ce[k], true);
    }
    // Row k lists the stages between the chosen line and lab_nclr[k]: the plain stage, the
    // inverted step and the last step. These rows and the two line arrays below must agree with
    // the lines the search passes for clear outputs 0 and 1.
    const CDB_IBR_SYMBOL* clr_stage[2][3] = {{&n.dft_out2, &n.dft_out2_inv, &n.dft_out2_pinv},
                                             {&n.dft_out3, &n.dft_out3_inv, &n.dft_out3_pinv}};
    const CDB_IBR_SYMBOL* clr_global[2] = {&n.labclkc, &n.labclkd};
    const CDB_IBR_SYMBOL* clr_local[2] = {&n.lsimb, &n.lsimf};
    for (int k = 0; k < 2; ++k) {
        const CDB_IBR_SIGNAL* s = signal_on(n.lab_nclr[k]);
        if (!s) continue;
        const CDB_IBR_SYMBOL& line = occ.is_occupied_by(*clr_global[k], s) ? *clr_global[k] : *clr_local[k];
        path.reset() << line << *clr_stage[k][0];
        // The inverting step is put in only for an inverted clear. An inverted local clear on
        // output 1 runs lsimf, dft_out3, dft_out3~inv, dft_out3~pinv, lab_nclr1; without the
        // inversion the third step is left out.
        if (s->has_flag(CDB_IBR_SIGNAL::FLAG_INVERTED)) path << *clr_stage[k][1];
        block->set_routed(path << *clr_stage[k][2] << n.lab_nclr[k], true);
    }
    if (const CDB_IBR_SIGNAL* s = signal_on(n.lab_synclr)) {
        if (occ.is_occupied_by(n.lsimf, s))
            block->set_routed(path.reset() << n.lsimf << n.lsimf_pinv << n.lab_nsynclr << n.lab_synclr, true);
    }
    if (const CDB_IBR_SIGNAL* s = signal_on(n.lab_sldorclr)) {
        const CDB_IBR_SIGNAL* sload = s->at(0);
        if (!sload) {
            // With no load in the pair the path starts behind the line, at lsimd~pinv. It must not
            // name lsimd itself, which may be carrying a local clock.
            block->set_routed(path.reset() << n.lsimd_pinv << n.lab_sload << n.lab_sldorclr, true);
        } else if (occ.is_occupied_by(n.lsimd, sload)) {
            path.reset() << n.lsimd;
            if (sload->has_flag(CDB_IBR_SIGNAL::FLAG_INVERTED)) path << n.lsimd_inv;
            block->set_routed(path << n.lsimd_pinv << n.lab_sload << n.lab_sldorclr, true);
        }
        const CDB_IBR_SIGNAL* sclr = s->at(1);
        if (!sclr) {
            // The same rule applies to the clear half: lsimf is left out of the path because an
            // asynchronous clear may be using it.
            block->set_routed(path.reset() << n.lsimf_pinv << n.lab_nsynclr << n.lab_sldorclr, true);
        } else if (occ.is_occupied_by(n.lsimf, sclr)) {
            path.reset() << n.lsimf;
            if (sclr->has_flag(CDB_IBR_SIGNAL::FLAG_INVERTED)) path << n.lsimf_inv;
            block->set_routed(path << n.lsimf_pinv << n.lab_nsynclr << n.lab_sldorclr, true);
        }
    }
    return true;
}

bool U2B2_XJ_LAB_LCB_SOLVER::bind_to_ale(U2B2_CONFIG* cfg, const CDB_IBR_OCCUPANCY_MANAGER& occ,
                                         const CDB_IBR_SIGNALS& signals, CDB_IBR_BLOCK* block) {
    static const BASIC_ATOM_TYPE_SYMBOL ff_type("FF");
    static const BASIC_ATOM_TYPE_SYMBOL lut_type("LCELL_COMB");
    static const ITERM_SYMBOL tie_port(
        U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(2)));
    const LCB_NAMES& n = s_names;
    const U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* atoms = cfg->get_netlist_abstraction();
    VX_ASSERT_TEXT(atoms != NULL, "atom_netlist_abstraction != NULL");
    // Graph port ids, the LAB's outputs at once and each ALE's ports when a
    // register of it first needs them.
    const CDB_IBR_GRAPH* graph = block->graph();
    unsigned lab_clk[3], lab_ce[3], lab_nclr[2];
    for (int k = 0; k < 3; ++k) {
        lab_clk[k] = graph->get_port_id(n.lab_clk[k]);
        lab_ce[k] = graph->get_port_id(n.lab_ce[k]);
    }
    for (int k = 0; k < 2; ++k) lab_nclr[k] = graph->get_port_id(n.lab_nclr[k]);
    const unsigned lab_synclr = graph->get_port_id(n.lab_synclr);
    const unsigned lab_sldorclr = graph->get_port_id(n.lab_sldorclr);
    // Only the flag has an initial value; the ids are unset until a register of that ALE resolves
    // them, so they must not be read before that. LUT atoms do not touch them.
    struct ALE_IDS {
        bool resolved = false;
        unsigned clkin[3], cein[3], clrin[2], clksel_top, clksel_bot, cesel_top, cesel_bot, clrsel_top, clrsel_bot,
            sclear, sload;
    };
    ALE_IDS ale_ids[10];
    for (U2B2_CONFIG::const_iterator it = cfg->begin(); it != cfg->end(); ++it) {
        const unsigned id = *it;
        const NODE node = atoms->get_node(id);
        if (node.is_null()) VX_INTERNAL_ERRORF("Atom %u of the LAB is not in the netlist", id);
        const GEN_COORD where = cfg->get_location(id, false);
        const int z = where.get_z();
        // A negative z is no place in the LAB either.
        VX_ASSERT_TEXT(z >= 0 && z / 6 < 10, "ale < 10");
        // Each ALE covers six consecutive z positions. For z = 34 the ALE is 5 and the slot 4,
        // which kFfOfSlot maps to register 2; z = 33 is slot 3, which kLutOfSlot maps to LUT 1.
        const int ale = z / 6;
        const int slot = z - 6 * ale;
        const VSYM basic = basic_type_of(node);
        // The text in what is used as a format and must hold exactly one %s. The signal is
        // dereferenced, so callers pass only one that was found.
        auto debug_lines = [&](int ff, const char* what, const CDB_IBR_SIGNAL* s) {
            signals.debug();
            occ.debug();
            u2b2_netlist_debug("Atom %u (%d,%d,%d) ALE:%d FF:%d", id, where.get_x(), where.get_y(), z, ale, ff);
            u2b2_netlist_debug(what, s->debug_string().c_str());
        };
        if (basic == ff_type) {
            const int ff = kFfOfSlot[slot];
            // A register placed in a LUT slot stops here. The LUT branch below makes the opposite
            // check with its own table.
            VX_ASSERT_TEXT(ff != -1, "ff != -1");
            ALE_IDS& p = ale_ids[ale];
            if (!p.resolved) {
                const ALE_PORTS& names = s_ale_ports.ale[ale];
                for (int k = 0; k < 3; ++k) {
                    p.clkin[k] = graph->get_port_id(names.clkin[k]);
                    p.cein[k] = graph->get_port_id(names.cein[k]);
                }
                for (int k = 0; k < 2; ++k) p.clrin[k] = graph->get_port_id(names.clrin[k]);
                p.clksel_top = graph->get_port_id(names.clksel_top);
                p.clksel_bot = graph->get_port_id(names.clksel_bot);
                p.cesel_top = graph->get_port_id(names.cesel_top);
                p.cesel_bot = graph->get_port_id(names.cesel_bot);
                p.clrsel_top = graph->get_port_id(names.clrsel_top);
                p.clrsel_bot = graph->get_port_id(names.clrsel_bot);
                p.sclear = graph->get_port_id(names.sclear);
                p.sload = graph->get_port_id(names.sload);
                p.resolved = true;
            }
            const CDB_IBR_SIGNAL* s = find_clock_enable_signal(signals, node);
            if (!s) {
                occ.debug();
                signals.debug();
                VX_INTERNAL_ERRORF("Could not find clock enable signal for atom %u", id);
            }
            int k = 0;
            while (k < 3 && occ.get_occupant(lab_clk[k]) != s->m_id) ++k;
            if (k == 3) {
                debug_lines(ff, "Clock enable: %s", s);
                VX_INTERNAL_ERROR("Could not match clock enable with signal");
            }
            block->route_fanout(lab_clk[k], p.clkin[k]);
            block->route_fanout(lab_ce[k], p.cein[k]);
            // Both the top and the bottom selector are fed whichever register of the ALE this is.
            // The register number serves only the check above and the debug text.
            block->route_fanout(p.clkin[k], p.clksel_top);
            block->route_fanout(p.clkin[k], p.clksel_bot);
            block->route_fanout(p.cein[k], p.cesel_top);
            block->route_fanout(p.cein[k], p.cesel_bot);

            const CDB_IBR_SIGNAL* c = find_control_signal(signals, node, LCB_ACLR_ROW);
            if (signals.exists(c)) {
                const unsigned cid = signals.resolve(c);
                int kc = -1;
                if (occ.get_occupant(lab_nclr[0]) == cid)
                    kc = 0;
                else if (occ.get_occupant(lab_nclr[1]) == cid)
                    kc = 1;
                if (kc < 0) {
                    debug_lines(ff, "Clear: %s", c);
                    VX_INTERNAL_ERROR("Could not match clear with signal");
                }
                // Clear output kc feeds only ALE input kc, so the index found in the occupancy is
                // kept through the fanout, just as k is for the clock.
                block->route_fanout(lab_nclr[kc], p.clrin[kc]);
                block->route_fanout(p.clrin[kc], p.clrsel_top);
                block->route_fanout(p.clrin[kc], p.clrsel_bot);
            }

            c = find_control_signal(signals, node, LCB_SCLR_ROW);
            // The pointer is null here for a register without a driven synchronous clear, so the
            // collection has to accept a null in this test. Such a register gets no route to
            // sclear.
            if (signals.exists(c)) {
                if (occ.get_occupant(lab_synclr) != signals.resolve(c)) {
                    debug_lines(ff, "Clear: %s", c);
                    VX_INTERNAL_ERROR("Could not match synch clear with signal");
                }
                block->set_routed(lab_synclr, p.sclear);
            }

            c = find_sload_or_sclr_signal(signals, node);
            if (signals.exists(c)) {
                if (occ.get_occupant(lab_sldorclr) != signals.resolve(c)) {
                    debug_lines(ff, "sload_or_sclr: %s", c);
                    VX_INTERNAL_ERROR("Could not match synch clear with signal");
                }
                block->set_routed(lab_sldorclr, p.sload);
            }

            // The property is chosen by the clock output and not by the register, so registers
            // that share output k all write the same one, in the order of the configuration.
            cfg->properties().set_int32(n.pulse_width[k],
                                        node.get_enum_data(static_cast<CGA_ENUM_DATA_ENUM>(72)).get_value());
        } else if (basic == lut_type) {
            const int lut = kLutOfSlot[slot];
            VX_ASSERT_TEXT(lut != -1, "lut != -1");
            // Only LUT 0 of ALE 0 and ALE 5 matters here, that is z = 0 and z = 30. All other LUTs
            // are passed over once their slot has been checked.
            if (lut != 0 || (ale != 0 && ale != 5)) continue;
            const U2B2_NETLIST::ATOM_ITERM_ABSTRACTION term = node.get_iterm_by_type(tie_port, 0);
            // An input tied to ground counts as not driven, the same as an open one. The property
            // then becomes TRUE, in secmux_tto for ALE 0 and in secmux_bto for ALE 5; a real
            // driver makes it FALSE.
            const bool driven = term.is_connected() && !term.is_gnd();
            cfg->properties().set_symbol(ale == 0 ? n.secmux_tto : n.secmux_bto, driven ? m_false : m_true);
        }
    }
    return true;
}
