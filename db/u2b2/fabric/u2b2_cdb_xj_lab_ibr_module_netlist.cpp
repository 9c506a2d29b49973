// The element's netlist from its placed atoms (plain and atom-to-cluster LUT
// variants, registers) and the LEIM allocation of the LUT data inputs.
#include <cstring>

#include "diagpost.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_cdb_xj_lab_ibr_module_alm.h"
#include "u2b2_logical_port.h"

using U2B2_NETLIST::ATOM_ITERM_ABSTRACTION;
using U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION;
using U2B2_NETLIST::ATOM_NODE_ABSTRACTION;

namespace {

// Marks a slot that holds no atom. The population code tests for it before asking the netlist for
// a node, because a node fetched for a filled slot is asserted to be non-null.
constexpr unsigned kEmptySlot = 0xffffffffu;

// Term-type symbols of the ports the population visits, made once.
struct PORT_SYMBOLS {
    ITERM_SYMBOL data[SOLVER_LUT_DATA_INPUTS];
    // Second symbol set for the same seven inputs. The atom-to-cluster store is keyed by these
    // names, so has_a2c_lut_mapping and the a2c branch of populate_luts must both use this array
    // and not data.
    ITERM_SYMBOL a2c_data[SOLVER_LUT_DATA_INPUTS];
    ITERM_SYMBOL carry_in, share_in;
    OTERM_SYMBOL comb_out, sum_out, carry_out, share_out;
    ITERM_SYMBOL ff_d, ff_sdata, ff_sload, ff_sclr, ff_clk, ff_ena, ff_aclr;
    OTERM_SYMBOL ff_q;
};

// Builds the table on the first call and returns the same object afterwards, so references and
// pointers into it stay valid for the life of the process. The port type translator must be usable
// by the time of that first call.
const PORT_SYMBOLS& symbols() {
    static const PORT_SYMBOLS s = [] {
        const DBS_TRANSLATOR& t = U2B2_NETLIST::u2b2_port_type_translator();
        auto in = [&](int type) { return ITERM_SYMBOL(t.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(type))); };
        auto out = [&](int type) {
            return OTERM_SYMBOL(t.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(type)));
        };
        static const char* const kA2cNames[SOLVER_LUT_DATA_INPUTS] = {"DATAA", "DATAB", "DATAC", "DATAD",
                                                                       "DATAE", "DATAF", "DATAG"};
        PORT_SYMBOLS p;
        for (int i = 0; i < SOLVER_LUT_DATA_INPUTS; ++i) {
            // The seven data inputs are consecutive port types starting at 12, so input 0 maps to
            // type 12 and input 6 to type 18. The names come from the translator, while the a2c
            // names are the fixed strings above.
            p.data[i] = in(12 + i);
            p.a2c_data[i] = ITERM_SYMBOL(kA2cNames[i]);
        }
        p.carry_in = in(2);
        p.share_in = in(271);
        p.comb_out = out(9);
        p.sum_out = out(8);
        p.carry_out = out(0);
        p.share_out = out(252);
        p.ff_d = in(19);
        p.ff_sdata = in(30);
        p.ff_sload = in(31);
        p.ff_sclr = in(29);
        p.ff_clk = in(7);
        p.ff_ena = in(8);
        p.ff_aclr = in(6);
        p.ff_q = out(10);
        return p;
    }();
    return s;
}

// Records which atom port sits on a hardware pin. The index is fixed at 0, the same index the
// lookups in the atom-to-cluster store use.
CDB_IBR_LOGICAL_PORT binding(unsigned atom, VSYM type) {
    CDB_IBR_LOGICAL_PORT port;
    port.m_atom_id = atom;
    port.m_port_type = type;
    port.m_index = 0;
    return port;
}

}  // namespace

// ---- population ------------------------------------------------------------

void SOLVER_HARDWARE_ALE::populate(const unsigned atoms[SOLVER_ATOMS_PER_ALM], const ATOM_NETLIST_ABSTRACTION& netlist) {
    // The variant is settled once for the whole element, before any pin is placed, and kept in the
    // member so that populated_from_a2c can report it after the load.
    m_populated_from_a2c = has_a2c_lut_mapping(atoms);
    populate_luts(atoms, netlist, m_populated_from_a2c);
    populate_registers(atoms, netlist);
}

// Looks only at the two LUT slots, 0 and 3, and stops at the first data input with a recorded
// mapping. One hit switches both LUTs to the atom-to-cluster variant, so populate_luts then
// expects a mapping for every connected data input of either LUT.
bool SOLVER_HARDWARE_ALE::has_a2c_lut_mapping(const unsigned atoms[SOLVER_ATOMS_PER_ALM]) const {
    for (int fragment : {0, 3}) {
        if (atoms[fragment] == kEmptySlot) continue;
        // The interface is needed only once a LUT slot is filled. An element with both LUT slots
        // empty returns false without touching it.
        VX_ASSERT(m_a2c_interface != NULL);
        for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin) {
            if (!m_a2c_interface->get_atom_mapping(U2B2_LOGICAL_PORT(atoms[fragment], symbols().a2c_data[pin], 0))
                     .empty())
                return true;
        }
    }
    return false;
}

// Decodes the LUT pin from fixed character positions: the letter at index 4 selects the group, and
// a digit then selects the pin within it. That digit is at index 6 for 'd' but at index 5 for 'e'
// and 'f'. For example 'd' with '1' at index 6 gives pin 3, and 'e' with '1' at index 5 gives pin
// 5. The match is case sensitive, and a null name is treated as an empty one.
int SOLVER_HARDWARE_ALE::lut_pin_from_routing_name(VSYM routing_name) {
    const char* text = routing_name.cname();
    const std::size_t length = text ? std::strlen(text) : 0;
    // Characters past the end of a short name read as NUL and match nothing.
    auto at = [&](std::size_t i) { return i < length ? text[i] : '\0'; };
    switch (at(4)) {
    case 'a':
        return 0;
    case 'b':
        return 1;
    case 'd':
        if (at(6) == '0') return 2;
        if (at(6) == '1') return 3;
        break;
    case 'e':
        if (at(5) == '0') return 4;
        if (at(5) == '1') return 5;
        break;
    case 'f':
        if (at(5) == '0') return 6;
        if (at(5) == '1') return 5;  // LEIM F1 drives LUT pin F in every route table
        break;
    default:
        break;
    }
    // Reached by an unknown letter and also by a known letter with an unexpected digit, since
    // those cases break out of the switch. No value is returned after it, so the function relies
    // on this error not coming back.
    VX_INTERNAL_ERRORF("Unknown LUT pin: %s", text ? text : "");
}

// Clears the bindings of one LUT only; the netlist block itself is not touched. Data inputs of
// both LUTs share one array, seven per LUT, so pin 2 of LUT 1 is entry 7 * 1 + 2 = 9.
void SOLVER_HARDWARE_ALE::empty_lut_bindings(int lut) {
    const CDB_IBR_LOGICAL_PORT empty = solver_empty_binding();
    for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin) m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS * lut + pin] = empty;
    m_lut_combout[lut] = empty;
    m_lut_sumout[lut] = empty;
    m_lut_cin[lut] = empty;
    m_lut_sharein[lut] = empty;
    m_lut_cout[lut] = empty;
    m_lut_shareout[lut] = empty;
}

// The plain variant places data input A to G on LUT pin A to G; the
// atom-to-cluster variant on the pin its recorded routing resource names, and
// places no share chain.
void SOLVER_HARDWARE_ALE::populate_luts(const unsigned atoms[SOLVER_ATOMS_PER_ALM],
                                        const ATOM_NETLIST_ABSTRACTION& netlist, bool from_a2c) {
    SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    const PORT_SYMBOLS& s = symbols();
    for (int fragment : {0, 3}) {
        // Slots 0 and 3 become LUT 0 and 1, that is netlist blocks 14 and 15.
        const int lut = fragment / 3;
        const int block = ZW_ALE_NETLIST_LUT_0 + lut;
        // Must come before the empty-slot test, so that a LUT without an atom does not keep the
        // bindings of the previous load. For such a slot nothing is written to the netlist block,
        // which therefore has to be in its empty state already.
        empty_lut_bindings(lut);
        if (atoms[fragment] == kEmptySlot) continue;
        const ATOM_NODE_ABSTRACTION atom = netlist.get_node(atoms[fragment]);
        VX_ASSERT(!atom.is_null());
        const unsigned id = atom.get_id();
        n.get_block(block).atom_id = static_cast<int>(id);
        // Starts at 0 and is raised to 1 below by either a share output or a share input. The a2c
        // variant skips both, so there it stays 0.
        n.get_block(block).share_chain = 0;
        int net = 0;
        for (int input = 0; input < SOLVER_LUT_DATA_INPUTS; ++input) {
            const ITERM_SYMBOL& symbol = from_a2c ? s.a2c_data[input] : s.data[input];
            int pin = input;
            if (from_a2c) {
                const ATOM_ITERM_ABSTRACTION term = atom.get_iterm_by_type(symbol, 0);
                // Unconnected inputs are dropped before the store is asked, because the assertion
                // on exactly one mapping is meant for connected inputs only.
                if (term.is_null() || !term.is_connected()) continue;
                const std::vector<VSYM>& mappings =
                    m_a2c_interface->get_atom_mapping(U2B2_LOGICAL_PORT(id, symbol, 0));
                VX_ASSERT(mappings.size() == 1);
                pin = lut_pin_from_routing_name(mappings[0]);
            }
            if (!n.get_input_net(atom, symbol, net)) continue;
            // The net number doubles as the pin number on the element's input block, so two LUT
            // inputs fed by the same net start from the same source pin.
            n.connect(ZW_ALE_NETLIST_INPUTS, net, block, pin);
            // Stored under the hardware pin, while the symbol still names the atom's own port. In
            // the a2c variant the two can differ: input A recorded on pin 3 of LUT 0 lands in
            // entry 3 with the symbol of A.
            m_lut_data_inputs[SOLVER_LUT_DATA_INPUTS * lut + pin] = binding(id, symbol);
        }
        if (n.get_output_net(atom, s.comb_out, net)) {
            n.connect(block, ZW_ALE_LUT_OUT_COMB, ZW_ALE_NETLIST_OUTPUTS, net);
            m_lut_combout[lut] = binding(id, s.comb_out);
        }
        if (n.get_output_net(atom, s.sum_out, net)) {
            n.connect(block, ZW_ALE_LUT_OUT_SUM, ZW_ALE_NETLIST_OUTPUTS, net);
            m_lut_sumout[lut] = binding(id, s.sum_out);
        }
        if (n.get_output_net(atom, s.carry_out, net)) {
            n.connect(block, ZW_ALE_LUT_OUT_COUT, ZW_ALE_NETLIST_OUTPUTS, net);
            m_lut_cout[lut] = binding(id, s.carry_out);
        }
        if (!from_a2c && n.get_output_net(atom, s.share_out, net)) {
            n.connect(block, ZW_ALE_LUT_OUT_SHAREOUT, ZW_ALE_NETLIST_OUTPUTS, net);
            m_lut_shareout[lut] = binding(id, s.share_out);
            n.get_block(block).share_chain = 1;
        }
        if (n.get_input_net(atom, s.carry_in, net)) {
            n.connect(ZW_ALE_NETLIST_INPUTS, net, block, ZW_ALE_LUT_IN_CIN);
            m_lut_cin[lut] = binding(id, s.carry_in);
        }
        if (!from_a2c && n.get_input_net(atom, s.share_in, net)) {
            n.connect(ZW_ALE_NETLIST_INPUTS, net, block, ZW_ALE_LUT_IN_SHAREIN);
            m_lut_sharein[lut] = binding(id, s.share_in);
            n.get_block(block).share_chain = 1;
        }
    }
}

void SOLVER_HARDWARE_ALE::populate_registers(const unsigned atoms[SOLVER_ATOMS_PER_ALM],
                                             const ATOM_NETLIST_ABSTRACTION& netlist) {
    SOLVER_HARDWARE_NETLIST& n = *m_ale_netlist;
    const PORT_SYMBOLS& s = symbols();
    const CDB_IBR_LOGICAL_PORT empty = solver_empty_binding();
    for (int fragment = 0; fragment < SOLVER_ATOMS_PER_ALM; ++fragment) {
        if (fragment == 0 || fragment == 3) continue;
        // The register slots are the ones the LUTs leave over: 1, 2, 4 and 5 become registers 0 to
        // 3, that is netlist blocks 16 to 19.
        int ff = -1;
        switch (fragment) {
        case 1: ff = 0; break;
        case 2: ff = 1; break;
        case 4: ff = 2; break;
        case 5: ff = 3; break;
        default: VX_INTERNAL_ERROR("fragment valid range is 0 to 5");
        }
        // As with the LUTs, all eight bindings are emptied before the slot is tested, so an empty
        // register slot ends up with no stale atom ids.
        m_ff_out[ff] = empty;
        m_ff_d[ff] = empty;
        m_logical_to_sdata_map[ff] = empty;
        m_ff_sclear[ff] = empty;
        m_ff_sload[ff] = empty;
        m_ff_clk[ff] = empty;
        m_ff_clr[ff] = empty;
        m_ff_ce[ff] = empty;
        if (atoms[fragment] == kEmptySlot) continue;
        const int block = ZW_ALE_NETLIST_FF_0 + ff;
        const unsigned id = atoms[fragment];
        n.get_block(block).atom_id = static_cast<int>(id);
        n.get_block(block).share_chain = 0;
        const ATOM_NODE_ABSTRACTION atom = netlist.get_node(id);
        VX_ASSERT(!atom.is_null());
        struct PIN {
            const ITERM_SYMBOL* symbol;
            int pin;
            CDB_IBR_LOGICAL_PORT* bound;
        };
        // Each row ties a port to its register pin and to the binding it fills. A port without a
        // net is skipped by the loop below and its binding stays empty. A negative pin marks a
        // port that gets a binding but no netlist connection.
        const PIN pins[] = {{&s.ff_d, ZW_ALE_FF_IN_D, &m_ff_d[ff]},
                            {&s.ff_sdata, ZW_ALE_FF_IN_SDATA, &m_logical_to_sdata_map[ff]},
                            {&s.ff_sload, ZW_ALE_FF_IN_SLOAD, &m_ff_sload[ff]},
                            {&s.ff_sclr, ZW_ALE_FF_IN_SCLR, &m_ff_sclear[ff]},
                            {&s.ff_clk, ZW_ALE_FF_IN_CLK, &m_ff_clk[ff]},
                            {&s.ff_ena, -1, &m_ff_ce[ff]},
                            {&s.ff_aclr, ZW_ALE_FF_IN_CLR, &m_ff_clr[ff]}};
        int net = 0;
        for (const PIN& p : pins) {
            if (!n.get_input_net(atom, *p.symbol, net)) continue;
            // The clock enable is bound only; the LAB control-block solver routes it.
            if (p.pin >= 0) n.connect(ZW_ALE_NETLIST_INPUTS, net, block, p.pin);
            *p.bound = binding(id, *p.symbol);
        }
        if (n.get_output_net(atom, s.ff_q, net)) {
            n.connect(block, 0, ZW_ALE_NETLIST_OUTPUTS, net);
            m_ff_out[ff] = binding(id, s.ff_q);
        }
    }
}

// ---- LEIM allocation -------------------------------------------------------

bool leim_allocation_data_initted = false;
// Filled once by solver_initialize_leim_allocation_data and only read after that. trace_to_leim
// and bits also read it, so the fields they use must be set before they are called.
SOLVER_LEIM_ALLOCATION_DATA leim_allocation_data;

namespace {

// Walks the mode's pull routes backwards from a LUT pin, replacing target by source at each hop,
// until the block is a LEIM. Returns the LEIM's index, or -1 when no route leads further. With two
// routes the loop runs three times: at the LUT pin, after the first hop and after the second.
int trace_to_leim(const SOLVER_MODE_ROUTES& routes, int block, int pin) {
    // A chain visits each route at most once; a longer one is a loop in the table.
    for (int step = 0; step <= routes.count; ++step) {
        for (int k = 0; k < leim_allocation_data.num_leims; ++k)
            if (leim_allocation_data.leim_blocks[k] == block) return k;
        const SOLVER_PULL_ROUTE* found = nullptr;
        for (int r = 0; r < routes.count && !found; ++r)
            if (routes.routes[r].target_block == block && routes.routes[r].target_input_pin == pin)
                found = &routes.routes[r];
        if (!found) return -1;
        block = found->source_block;
        pin = found->source_input_pin;
    }
    return -1;
}

// Looks at bits 7 to 0 only and returns -1 if none is set. For mask 0b00101000 the result is 5.
int highest_bit(int mask) {
    for (int bit = SOLVER_NUM_LEIMS - 1; bit >= 0; --bit)
        if (mask & (1 << bit)) return bit;
    return -1;
}

// The mask is cut to one byte because LEIM masks may start from ~0 with all high bits set, which
// would otherwise index outside the 256-entry table.
int bits(int mask) { return leim_allocation_data.bit_counts[mask & 0xff]; }

}  // namespace

void solver_initialize_leim_allocation_data(int num_modes, int num_luts, int num_lut_inputs, int num_leims,
                                            int lut_input_offset, const int* lut_blocks, const int* leim_blocks,
                                            int leim_input_pin, const SOLVER_MODE_ROUTES* mode_routes,
                                            const unsigned char (*feasibility)[2][SOLVER_LUT_DATA_INPUTS]) {
    // The tables may be built only once per process; a second call trips this assertion.
    VX_ASSERT(!leim_allocation_data_initted);
    VX_ASSERT(num_luts <= 2);
    VX_ASSERT_TEXT(num_modes <= SOLVER_NUM_ALM_MODES && num_lut_inputs <= SOLVER_LUT_DATA_INPUTS &&
                       num_leims <= SOLVER_NUM_LEIMS,
                   "LEIM allocation tables larger than the ALM's");
    // solver_allocate_leims finds the second LUT as first_lut_block + 1, so the block numbers must
    // be consecutive.
    for (int ilut = 1; ilut < num_luts; ++ilut) VX_ASSERT(lut_blocks[ ilut ] == lut_blocks[ ilut - 1 ] + 1);
    SOLVER_LEIM_ALLOCATION_DATA& d = leim_allocation_data;
    d.num_luts = num_luts;
    d.num_leims = num_leims;
    d.num_lut_inputs = num_lut_inputs;
    d.num_modes = num_modes;
    d.lut_input_offset = lut_input_offset;
    d.first_lut_block = lut_blocks[0];
    for (int l = 0; l < num_luts; ++l) d.lut_blocks[l] = lut_blocks[l];
    for (int k = 0; k < num_leims; ++k) d.leim_blocks[k] = leim_blocks[k];
    d.leim_input_pin = leim_input_pin;
    // Only the pointer is kept. The caller's table has to stay alive and unchanged for as long as
    // LEIMs are allocated.
    d.feasibility = feasibility;
    for (int m = 0; m < num_modes; ++m) {
        int unions[2] = {0, 0};
        for (int l = 0; l < num_luts; ++l) {
            // All eight entries are reset, even if num_leims is smaller, so a LEIM that no LUT
            // input traces back to reads as -1.
            for (int k = 0; k < SOLVER_NUM_LEIMS; ++k) d.leim_to_lut_input[m][l][k] = -1;
            for (int i = 0; i < num_lut_inputs; ++i) {
                const int leim = trace_to_leim(mode_routes[m], lut_blocks[l], i + lut_input_offset);
                d.lut_input_to_leim[m][l][i] = leim;
                if (leim >= 0) d.leim_to_lut_input[m][l][leim] = i;
                unions[l] |= feasibility[m][l][i];
            }
        }
        // A LEIM counts as sharable in a mode when at least one input of each LUT may use it. With
        // unions 0x3C and 0xF0 the result is 0x30, LEIMs 4 and 5. It says nothing about a
        // particular pair of inputs; the allocator checks that itself.
        d.potentially_sharable_leims[m] = unions[0] & unions[1];
    }
    for (int v = 0; v < 256; ++v) {
        int count = 0;
        for (int b = 0; b < 8; ++b) count += (v >> b) & 1;
        d.bit_counts[v] = static_cast<unsigned char>(count);
    }
    // Set last, after every table is complete, since the create, destroy and allocate functions
    // take this flag as their precondition.
    leim_allocation_data_initted = true;
}

SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* solver_create_lut_input_to_leim_map() {
    VX_ASSERT(leim_allocation_data_initted);
    // The parentheses zero all records, so num_inputs is 0 for both LUTs until an allocation fills
    // them. The caller owns the map and gives it back through
    // solver_destroy_lut_input_to_leim_map.
    SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* map = new SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map();
    return map;
}

void solver_destroy_lut_input_to_leim_map(SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* map) {
    VX_ASSERT(leim_allocation_data_initted);
    delete map;
}

int solver_free_leim_mask(const SOLVER_HARDWARE_NETLIST& netlist) {
    // Bits above the number of LEIMs stay set, so callers must AND the result with a feasibility
    // mask before using it. With eight LEIMs of which 0 and 2 are connected, the low byte is 0xFA.
    int mask = ~0;
    for (int k = 0; k < leim_allocation_data.num_leims; ++k) {
        if (netlist.get_input_pin(leim_allocation_data.leim_blocks[k], leim_allocation_data.leim_input_pin)
                .edge.connecting_block != SOLVER_UNCONNECTED)
            mask &= ~(1 << k);
    }
    return mask;
}

// A greedy allocation in four passes with no backtracking. It first writes one record per
// connected input of each LUT, then pairs inputs that could share a LEIM, then hands out LEIMs,
// serving the input with the fewest choices first. The netlist is only read; the result is in the
// map. When it returns 2, the map holds the assignments made up to that point.
int solver_allocate_leims(const SOLVER_HARDWARE_NETLIST& netlist,
                          SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* input_to_leim_map, int mode,
                          const int qfb_blocks[2], const int qfb_leims[2], bool fixed) {
    VX_ASSERT(leim_allocation_data_initted);
    VX_ASSERT(leim_allocation_data.num_luts == 2);
    const SOLVER_LEIM_ALLOCATION_DATA& d = leim_allocation_data;
    VX_ASSERT_TEXT(mode >= 0 && mode < d.num_modes, "bad internal state");
    // A set bit here means the LEIM is still free; bits are cleared as LEIMs are handed out.
    int used_leim_mask = solver_free_leim_mask(netlist);
    const int potentially_sharable_leims = d.potentially_sharable_leims[mode];
    // The table holds a second set of rows for the fixed case starting at row 10, so mode 3 reads
    // row 13 when fixed is set and row 3 otherwise.
    const unsigned char(*feasible)[SOLVER_LUT_DATA_INPUTS] = d.feasibility[fixed ? 10 + mode : mode];

    for (int lut = 0; lut < 2; ++lut) {
        const SOLVER_HARDWARE_NETLIST_BLOCK* block = &netlist.get_block(d.first_lut_block + lut);
        int count = 0;
        for (int iinput = 0; iinput < d.num_lut_inputs; ++iinput) {
            VX_ASSERT(iinput < block->get_num_input_pins());
            const SOLVER_HARDWARE_NETLIST_EDGE& edge = block->input_pins[iinput].edge;
            if (edge.connecting_block == SOLVER_UNCONNECTED) continue;
            // Records are packed, so a record's position is not its LUT pin. The pin is kept in
            // logical_input, and partner_input refers to record positions.
            SOLVER_HARDWARE_NETLIST_lut_input& r = input_to_leim_map->lut_inputs[lut].inputs[count++];
            r.input_id = edge.connecting_pin;
            r.logical_input = iinput;
            const int t = feasible[lut][iinput];
            int c = 0;
            for (int k = 0; k < d.num_leims; ++k) {
                const SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& out = netlist.get_output_pin(d.leim_blocks[k], 0);
                // Collects the LEIMs that already carry this input's net on their output.
                if (out.pin_fanout > 0 && out.ale_input_routed_by_output == r.input_id) c |= 1 << k;
            }
            int q = 0;
            for (int h = 0; h < 2; ++h) {
                // An entry of -1 means there is no QFB block in this position, and its LEIM number
                // is then not read.
                if (qfb_blocks[h] == -1) continue;
                const SOLVER_HARDWARE_NETLIST_OUTPUT_PIN& out = netlist.get_output_pin(qfb_blocks[h], 0);
                if (out.pin_fanout > 0 && out.ale_input_routed_by_output == r.input_id) q |= 1 << qfb_leims[h];
            }
            // A LEIM is possible if it is free or already carries the net, and the mode's table
            // allows it for this pin. With c = 0b00000100, free LEIMs 0b11110000 and t =
            // 0b00010110 the result is 0b00010100, two choices.
            r.feasible_leim_ids = (c | used_leim_mask) & t;
            r.num_feasible_leims = bits(r.feasible_leim_ids);
            r.pre_allocated_leims = c & t;
            // Kept apart from the feasible set, because a QFB LEIM may be taken in its own pass
            // even if it is not free.
            r.qfb_leims = q & t;
            r.sharable = (r.feasible_leim_ids & potentially_sharable_leims) != 0;
            r.partner_input = -1;
            r.assigned_leim = -1;
            r.assigned_qfb_leim = -1;
            r.input_is_routed_to_this_lut_block_pin = -1;
        }
        input_to_leim_map->lut_inputs[lut].num_inputs = count;
    }

    SOLVER_HARDWARE_NETLIST_lut_inputs& lut0 = input_to_leim_map->lut_inputs[0];
    SOLVER_HARDWARE_NETLIST_lut_inputs& lut1 = input_to_leim_map->lut_inputs[1];
    if (potentially_sharable_leims != 0) {
        for (int a = 0; a < lut0.num_inputs; ++a) {
            for (int b = 0; b < lut1.num_inputs; ++b) {
                SOLVER_HARDWARE_NETLIST_lut_input& ra = lut0.inputs[a];
                SOLVER_HARDWARE_NETLIST_lut_input& rb = lut1.inputs[b];
                if (ra.input_id != rb.input_id || !ra.sharable || !rb.sharable) continue;
                // Pairing is one to one and the first match wins. If a net enters a LUT on two
                // pins, the second pin can only pair with another unpaired input of the other LUT.
                if (ra.partner_input != -1 || rb.partner_input != -1) continue;
                if ((ra.feasible_leim_ids & rb.feasible_leim_ids) == 0) continue;
                ra.partner_input = b;
                rb.partner_input = a;
            }
        }
    }

    // Holds the LEIMs not yet taken by the pre-allocated or QFB pass. It must always contain every
    // free LEIM, which the assertion at the top of the loop checks on each round.
    int unusable_lut_inputs_by_leim = ~0;
    // The order matters. Nets that already sit on a LEIM are settled first, so they use up no free
    // one. Sharing comes before the free pass because it serves two inputs with one LEIM.
    for (int map_mode = E_ALE_MAP_TO_PRE_ALLOCATED_LEIMS; map_mode <= E_ALE_MAP_TO_FREE_LEIMS; ++map_mode) {
        // Each round assigns at least one input, and assigned inputs are skipped, so the loop
        // ends. A pass is over when no candidate is left.
        for (;;) {
            VX_ASSERT(( used_leim_mask | unusable_lut_inputs_by_leim ) == unusable_lut_inputs_by_leim);
            int lut = -1, input = -1, leim_mask = 0, best_bits = 1 << 30;
            for (int l = 0; l < 2; ++l) {
                SOLVER_HARDWARE_NETLIST_lut_inputs& records = input_to_leim_map->lut_inputs[l];
                for (int i = 0; i < records.num_inputs; ++i) {
                    const SOLVER_HARDWARE_NETLIST_lut_input& r = records.inputs[i];
                    if (r.assigned_leim != -1 || r.assigned_qfb_leim != -1) continue;
                    int k = 0;
                    bool candidate = false;
                    switch (map_mode) {
                    case E_ALE_MAP_TO_PRE_ALLOCATED_LEIMS:
                        k = r.pre_allocated_leims & unusable_lut_inputs_by_leim;
                        candidate = k != 0;
                        break;
                    case E_ALE_MAP_TO_QFB_FAKE_LEIMS:
                        k = r.qfb_leims & unusable_lut_inputs_by_leim;
                        candidate = k != 0;
                        break;
                    case E_ALE_MAP_TO_SHARED_LEIMS:
                        if (r.partner_input >= 0) {
                            const SOLVER_HARDWARE_NETLIST_lut_input& p =
                                input_to_leim_map->lut_inputs[1 - l].inputs[r.partner_input];
                            // The partner may have been served by an earlier pass. There is then
                            // nothing to share, and this input waits for the free pass.
                            if (p.assigned_leim == -1 && p.assigned_qfb_leim == -1) {
                                k = r.feasible_leim_ids & used_leim_mask & p.feasible_leim_ids &
                                    potentially_sharable_leims;
                                candidate = k != 0;
                            }
                        }
                        break;
                    default:
                        k = r.feasible_leim_ids & used_leim_mask;
                        // Every input still unassigned is a candidate here, even with no LEIM
                        // left. Such an input has a bit count of 0, wins the selection and leads
                        // to the return of 2 below.
                        candidate = true;
                        break;
                    }
                    // The strict comparison lets the first one found win a tie: LUT 0 before LUT
                    // 1, then the lower record.
                    if (candidate && bits(k) < best_bits) {
                        best_bits = bits(k);
                        lut = l;
                        input = i;
                        leim_mask = k;
                    }
                }
            }
            if (lut < 0) break;
            if (leim_mask == 0) return 2;
            VX_ASSERT(( leim_mask | unusable_lut_inputs_by_leim ) == unusable_lut_inputs_by_leim);
            int leims_to_choose_from = leim_mask;
            switch (map_mode) {
            case E_ALE_MAP_TO_PRE_ALLOCATED_LEIMS:
            case E_ALE_MAP_TO_QFB_FAKE_LEIMS:
                break;
            case E_ALE_MAP_TO_FREE_LEIMS:
                // Prefers LEIMs that only one LUT can use and falls back to the sharable ones if
                // there are no others. With choices 0b10100010 and sharable 0b10000000, the set
                // becomes 0b00100010 and LEIM 5 is taken.
                if (leim_mask & ~potentially_sharable_leims) leims_to_choose_from = leim_mask & ~potentially_sharable_leims;
                break;
            case E_ALE_MAP_TO_SHARED_LEIMS:
                VX_ASSERT(( leim_mask | potentially_sharable_leims ) == potentially_sharable_leims);
                break;
            default:
                VX_INTERNAL_ERROR("bad internal state");
            }
            VX_ASSERT(leims_to_choose_from != 0);
            const int leim = highest_bit(leims_to_choose_from);
            VX_ASSERT(leim >= 0);
            const int bit = 1 << leim;
            SOLVER_HARDWARE_NETLIST_lut_input& chosen = input_to_leim_map->lut_inputs[lut].inputs[input];
            // The pin this LEIM reaches in the current mode, which can differ from logical_input.
            // The net may thus have to enter the LUT on another pin than the one it was placed on.
            chosen.input_is_routed_to_this_lut_block_pin = d.leim_to_lut_input[mode][lut][leim];
            VX_ASSERT(input_to_leim_map->lut_inputs[ lut ].inputs[ input ].input_is_routed_to_this_lut_block_pin != SOLVER_UNCONNECTED);
            VX_ASSERT(( used_leim_mask & ( 1 << leim )) || map_mode == E_ALE_MAP_TO_PRE_ALLOCATED_LEIMS || map_mode == E_ALE_MAP_TO_QFB_FAKE_LEIMS);
            if (map_mode == E_ALE_MAP_TO_QFB_FAKE_LEIMS) {
                chosen.assigned_qfb_leim = leim;
                // The LEIM leaves both masks, since it may still have been free. Clearing it from
                // only the second one would break the containment checked at the top of the loop.
                used_leim_mask &= ~bit;
                VX_ASSERT(unusable_lut_inputs_by_leim & ( 1 << leim ));
                unusable_lut_inputs_by_leim &= ~bit;
            } else if (map_mode == E_ALE_MAP_TO_PRE_ALLOCATED_LEIMS) {
                // The free mask is not changed here. The check at the top of the loop therefore
                // holds only if this LEIM was already marked as not free.
                chosen.assigned_leim = leim;
                VX_ASSERT(unusable_lut_inputs_by_leim & ( 1 << leim ));
                unusable_lut_inputs_by_leim &= ~bit;
            } else {
                chosen.assigned_leim = leim;
                VX_ASSERT(used_leim_mask & ( 1 << leim ));
                used_leim_mask &= ~bit;
                if (map_mode == E_ALE_MAP_TO_SHARED_LEIMS) {
                    const int partner_input = chosen.partner_input;
                    const int partner_lut = 1 - lut;
                    VX_ASSERT(partner_input >= 0);
                    VX_ASSERT(input_to_leim_map->lut_inputs[ partner_lut ].inputs[ partner_input ].feasible_leim_ids & ( 1 << leim ));
                    SOLVER_HARDWARE_NETLIST_lut_input& p = input_to_leim_map->lut_inputs[partner_lut].inputs[partner_input];
                    // Both inputs are settled in one step, so the partner is not picked again. Its
                    // pin is looked up in its own LUT's map, as one LEIM can reach different pins
                    // on the two LUTs.
                    p.assigned_leim = leim;
                    p.input_is_routed_to_this_lut_block_pin = d.leim_to_lut_input[mode][partner_lut][leim];
                }
            }
        }
    }
    return 1;
}
