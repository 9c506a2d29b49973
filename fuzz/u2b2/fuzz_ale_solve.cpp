// The staged solve of one ALM over random placements: LUT and register atoms
// on random fragments, their inputs on a few outside nets, VCC or GND ties,
// the element's own LUT and register outputs, carry and share chains, and
// (for the LUTs) recorded routing names, good or bad. The solve answers 0, 1
// or 2 or stops with a named internal error; after a solution no pin is left
// unrouted, no output exceeds its fan-out limit, and a snapshot of the
// netlist copies back equal.
#include <cstdint>
#include <memory>
#include <string>

#include "diagpost.h"
#include "u2b2/u2b2_test_support.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_cdb_xj_lab_ibr_module_alm.h"

namespace {
using u2test::NETLIST_BUILDER;
// Marks a fragment without an atom in the slots given to the element. The atoms placed there have
// ids 1 + f, so no id can be mistaken for it.
constexpr unsigned kNone = 0xffffffffu;

// A cursor over the fuzz input, which it borrows and does not copy. Past the end it yields 0
// without end, so a short input still builds a complete placement: the single byte 0x01 places one
// LUT on fragment 0, and the zeros that follow give it no pins, no chains and no outside reader.
struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

// Reuses the term when the node already has one of this type, so that several readers of one
// output share its net; a term is made only for the first reader.
CDB_ATOM_OTERM* out(CDB_ATOM_NODE* node, DB_OUTPUT_PORT_TYPE type) {
    CDB_ATOM_OTERM* t = node->get_output_term_by_type(type, 0);
    return t ? t : NETLIST_BUILDER::oterm(node, type);
}

// Blocks, nets and pins are compared by position, so an equal netlist in another order counts as
// different. The pin counts are taken from the first netlist alone: both must have blocks of the
// same shape.
bool same(const SOLVER_HARDWARE_NETLIST& a, const SOLVER_HARDWARE_NETLIST& b) {
    if (a.get_num_nets() != b.get_num_nets() || a.get_num_blocks() != b.get_num_blocks()) return false;
    for (int n = 0; n < a.get_num_nets(); ++n) {
        const SOLVER_HARDWARE_NET& x = a.get_net(n);
        const SOLVER_HARDWARE_NET& y = b.get_net(n);
        if (x.atom_id != y.atom_id || x.port_type != y.port_type || x.port_index != y.port_index ||
            x.remaining_external_pins != y.remaining_external_pins)
            return false;
    }
    for (int k = 0; k < a.get_num_blocks(); ++k) {
        const SOLVER_HARDWARE_NETLIST_BLOCK& x = a.get_block(k);
        const SOLVER_HARDWARE_NETLIST_BLOCK& y = b.get_block(k);
        if (x.atom_id != y.atom_id || x.share_chain != y.share_chain) return false;
        for (int p = 0; p < x.get_num_input_pins(); ++p) {
            const SOLVER_HARDWARE_NETLIST_EDGE& e = x.input_pins[p].edge;
            const SOLVER_HARDWARE_NETLIST_EDGE& f = y.input_pins[p].edge;
            if (e.connecting_block != f.connecting_block || e.connecting_pin != f.connecting_pin) return false;
        }
        for (int p = 0; p < x.get_num_output_pins(); ++p) {
            const SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& o = x.output_pins[p];
            const SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& q = y.output_pins[p];
            if (o.ale_input_routed_by_output != q.ale_input_routed_by_output || o.pin_fanout != q.pin_fanout ||
                o.pin_max_fanout != q.pin_max_fanout)
                return false;
            // The fan-out counts were found equal just above, so the index stays within the used
            // entries of both pins.
            for (int i = 0; i < o.pin_fanout; ++i)
                if (o.fanout[i].connecting_block != q.fanout[i].connecting_block ||
                    o.fanout[i].connecting_pin != q.fanout[i].connecting_pin)
                    return false;
        }
    }
    return true;
}

// Routing names a mapped LUT input may carry; the last ones name no LUT pin.
const char* const kRoutingNames[] = {"leima",  "leimb",  "leimdc0", "leimdc1", "leime0",
                                     "leime1", "leimf0", "leimf1",  "leimg",   "lei"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both objects are made on the first input and kept for the later ones, so each run has to
    // clear what the one before it left.
    static SOLVER_HARDWARE_ALE* ale = nullptr;
    static SOLVER_HARDWARE_NETLIST* copy = nullptr;
    if (!ale) {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        SOLVER_HARDWARE_ALE::initialize_alm_meta_data();
        A2C_INTERFACE::create_instance();
        ale = new SOLVER_HARDWARE_ALE();
        copy = new SOLVER_HARDWARE_NETLIST(SOLVER_HARDWARE_ALE::get_alm_desc());
    }
    // Routing names are recorded against terms of one input's netlist. A new instance for each
    // input keeps the names of an earlier netlist out of this solve.
    A2C_INTERFACE::destroy_instance();
    A2C_INTERFACE* a2c = A2C_INTERFACE::create_instance();
    BYTES in{data, size};
    NETLIST_BUILDER b;
    // Outside nets 0 to 5, each an outside LUT's output read by an outside register.
    CDB_ATOM_OTERM* nets[6];
    // Ids 100, 200 and 300 upwards are for atoms outside the element and stay apart from the ids 1
    // + f inside it.
    for (int k = 0; k < 6; ++k) {
        nets[k] = out(b.atom(100 + k, CDB_ATOM_CALDRIX_LCELL_COMB), DB_OUTPUT_COMB_OUT);
        nets[k]->insert_fanout(NETLIST_BUILDER::iterm(b.atom(200 + k, CDB_ATOM_CALDRIX_FF), DB_INPUT_REG_DATA_IN));
    }
    unsigned slots[SOLVER_ATOMS_PER_ALM];
    CDB_ATOM_NODE* nodes[SOLVER_ATOMS_PER_ALM] = {};
    const unsigned present = in.next();
    for (int f = 0; f < SOLVER_ATOMS_PER_ALM; ++f) {
        slots[f] = kNone;
        // Bit f fills fragment f. With 0x05, fragment 0 gets a LUT with id 1 and fragment 2 a
        // register with id 3, while slot 1 keeps kNone and its node stays null.
        if (!(present & (1u << f))) continue;
        slots[f] = 1 + f;
        nodes[f] = b.atom(1 + f, f % 3 == 0 ? CDB_ATOM_CALDRIX_LCELL_COMB : CDB_ATOM_CALDRIX_FF);
    }
    // A source: an outside net, a tie, or an output of the element's atoms.
    auto source = [&](CDB_ATOM_ITERM* term) {
        // Of the twelve picks, six are outside nets, two are ties and four are outputs of the
        // element. The last four read one or two bytes more, so one changed byte can shift the
        // meaning of all that follow.
        const unsigned pick = in.next() % 12;
        if (pick < 6) {
            nets[pick]->insert_fanout(term);
        } else if (pick == 6) {
            term->set_tie(CDB_NET_ITERM::TIE_VCC);
        } else if (pick == 7) {
            term->set_tie(CDB_NET_ITERM::TIE_GND);
        } else {
            static const DB_OUTPUT_PORT_TYPE kOutputs[] = {DB_OUTPUT_COMB_OUT, DB_OUTPUT_SUM_OUT, DB_OUTPUT_CARRY_OUT,
                                                           static_cast<DB_OUTPUT_PORT_TYPE>(252)};
            // The fragment may be the reader's own, so an atom can feed itself and loops reach the
            // solver.
            const int f = static_cast<int>(in.next() % SOLVER_ATOMS_PER_ALM);
            if (!nodes[f]) return;  // left unconnected
            const DB_OUTPUT_PORT_TYPE type = f % 3 == 0 ? kOutputs[in.next() % 4] : DB_OUTPUT_REGOUT;
            out(nodes[f], type)->insert_fanout(term);
        }
    };
    // One choice for the whole element: either every LUT data input made below gets a routing name
    // or none does.
    const bool mapped = in.next() % 4 == 0;
    for (int f = 0; f < SOLVER_ATOMS_PER_ALM; ++f) {
        if (!nodes[f]) continue;
        if (f % 3 == 0) {
            const unsigned pins = in.next();
            for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin) {
                if (!(pins & (1u << pin))) continue;
                // Counts on the data input port types being consecutive from DB_INPUT_DATAA.
                CDB_ATOM_ITERM* t = NETLIST_BUILDER::iterm(nodes[f], static_cast<DB_INPUT_PORT_TYPE>(DB_INPUT_DATAA + pin));
                source(t);
                // The name is drawn without regard to the source, so a tied or unconnected input
                // can carry one too. The modulus must match the length of kRoutingNames.
                if (mapped) a2c->set_atom_mapping(t, VSYM(kRoutingNames[in.next() % 10]));
            }
            // Chain inputs draw from the same sources as data inputs, so a carry input may also be
            // driven by an ordinary net or a tie.
            const unsigned chains = in.next();
            if (chains & 1) source(NETLIST_BUILDER::iterm(nodes[f], DB_INPUT_CARRY_IN));
            if (chains & 2) source(NETLIST_BUILDER::iterm(nodes[f], static_cast<DB_INPUT_PORT_TYPE>(271)));
        } else {
            static const DB_INPUT_PORT_TYPE kRegisterInputs[] = {DB_INPUT_REG_DATA_IN, DB_INPUT_SDATA, DB_INPUT_SLOAD,
                                                                 DB_INPUT_SCLR,        DB_INPUT_CLK,   DB_INPUT_ENA,
                                                                 DB_INPUT_ACLR};
            const unsigned pins = in.next();
            for (int k = 0; k < 7; ++k)
                if (pins & (1u << k)) source(NETLIST_BUILDER::iterm(nodes[f], kRegisterInputs[k]));
        }
    }
    // Outputs leaving the element, each read by an outside register.
    for (int f = 0; f < SOLVER_ATOMS_PER_ALM; ++f) {
        // An empty fragment uses up no byte here, because the test for the node comes first.
        if (!nodes[f] || !(in.next() & 1)) continue;
        CDB_ATOM_OTERM* o = out(nodes[f], f % 3 == 0 ? DB_OUTPUT_COMB_OUT : DB_OUTPUT_REGOUT);
        o->insert_fanout(NETLIST_BUILDER::iterm(b.atom(300 + f, CDB_ATOM_CALDRIX_FF), DB_INPUT_REG_DATA_IN));
    }
    U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION view(b.netlist.get());
    int result = 0;
    try {
        // The element may still hold the state of an earlier input, even of one whose solve was
        // left by an exception.
        ale->reset();
        ale->load(slots, view);
        // populated_from_a2c is asked only after the load.
        result = ale->solve(false, false, 1, ale->populated_from_a2c());
    } catch (const ERR_MSG_EXCEPTION&) {
        return 0;  // a named internal error
    }
    if (result != 0 && result != 1 && result != 2) __builtin_trap();
    // Only 0 is a solution; the checks below do not apply to the other two answers.
    if (result != 0) return 0;
    const SOLVER_HARDWARE_NETLIST& n = *ale->get_netlist();
    int block = 0, pin = 0, was_input = 0, net = 0;
    // The answer 1 means that no unrouted pin was found; the four output values are not used.
    if (n.find_unrouted_pin(ZW_ALE_NETLIST_INPUTS, ZW_ALE_NETLIST_OUTPUTS, block, pin, was_input, net) != 1)
        __builtin_trap();
    for (int k = 0; k < n.get_num_blocks(); ++k)
        for (int p = 0; p < n.get_block(k).get_num_output_pins(); ++p) {
            const SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& o = n.get_output_pin(k, p);
            if (o.pin_fanout > o.pin_max_fanout) __builtin_trap();
        }
    // The copy is filled only after a solution and emptied again at the end, so the early returns
    // leave it untouched.
    copy->copy_from(&n);
    if (!same(*copy, n)) __builtin_trap();
    copy->reset();
    return 0;
}
