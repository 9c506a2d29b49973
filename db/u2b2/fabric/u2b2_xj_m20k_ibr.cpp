// The M20K intra-block routing solver.
#include "u2b2_xj_m20k_ibr.h"

#include <algorithm>
#include <string>

#include "dbcm_coordinate.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_ram_util.h"

namespace {

using U2B2_NETLIST::ITERM_PTR;
using U2B2_NETLIST::NODE_PTR;
using U2B2_NETLIST::OTERM_PTR;

constexpr CDB_RAM_PORT_ENUM A = CDB_RAM_PORT_A;
constexpr CDB_RAM_PORT_ENUM B = CDB_RAM_PORT_B;

// The physical port names, in the order of the solver's PHYSICAL_PORT; a
// name and a position make a graph port.
constexpr unsigned NUM_PHYSICAL = 8;
const char* const PHYSICAL_NAMES[NUM_PHYSICAL] = {"A_DIN", "B_DIN", "A_DOUT", "B_DOUT",
                                                  "A_ADD", "B_ADD", "A_BE",   "B_BE"};
// A cache size, not a limit: port_name builds the symbol on the spot for a position of 64 or more.
constexpr unsigned PREPARED_POSITIONS = 64;

// The symbols made once: term types and the graph ports of the first
// positions of every physical name.
struct SYMBOLS {
    ITERM_SYMBOL port_a_datain{"PORTADATAIN"}, port_b_datain{"PORTBDATAIN"};
    ITERM_SYMBOL port_a_addr{"PORTAADDR"}, port_b_addr{"PORTBADDR"};
    ITERM_SYMBOL port_a_byte_enable{"PORTABYTEENAMASKS"}, port_b_byte_enable{"PORTBBYTEENAMASKS"};
    OTERM_SYMBOL port_a_dataout{"PORTADATAOUT"}, port_b_dataout{"PORTBDATAOUT"};
    CDB_IBR_SYMBOL ports[NUM_PHYSICAL][PREPARED_POSITIONS];
    SYMBOLS() {
        for (unsigned k = 0; k < NUM_PHYSICAL; ++k)
            for (unsigned p = 0; p < PREPARED_POSITIONS; ++p)
                ports[k][p] = CDB_IBR_SYMBOL(std::string(PHYSICAL_NAMES[k]) + std::to_string(p));
    }
};

// Built on the first call and kept for the life of the process. Nothing deletes it, so references
// handed out stay valid through static destruction.
const SYMBOLS& symbols() {
    static const SYMBOLS* s = new SYMBOLS();
    return *s;
}

// PHYSICAL_PORT values serve as row numbers: B_ADD is 5, so port_name(B_ADD, 13) gives the symbol
// "B_ADD13". If the enum and PHYSICAL_NAMES get out of step, bits go to the wrong port.
CDB_IBR_SYMBOL port_name(unsigned physical, unsigned position) {
    if (position < PREPARED_POSITIONS) return symbols().ports[physical][position];
    return CDB_IBR_SYMBOL(std::string(PHYSICAL_NAMES[physical]) + std::to_string(position));
}

// The power-of-two modes skip every fifth physical position.
unsigned skip_of(unsigned mode) { return mode % 5 != 0 ? 4 : 0; }

// An atom on physical port B still carries logical PORTA terms, so the binders test this as well
// as the term type when they choose between the A_ and B_ names.
bool on_port_b(const NODE_PTR& node) { return U2B2_RAM_UTIL::get_physical_port(node) == B; }

}  // namespace

// For a local signal bind_control_ports picks a LEIM name, for a global one a MEMCLK name. The
// alternate columns come into play for atoms on port B, through acquire_graph_port. "INVALID" gets
// no special handling: it goes to bind like any other name. The row count must match
// NUM_CONTROL_PORTS, which also sizes the symbol copy in control_symbols.
const U2B2_M20K_CONTROL_PORT_MAP U2B2_XJ_M20K_IBR_SOLVER::m20k_control_port_map[NUM_CONTROL_PORTS] = {
    {"CLK0", "LEIMCLK0", "MEMCLKA", "LEIMCLK1", "MEMCLKB"},
    {"CLK1", "LEIMCLK1", "MEMCLKB", "LEIMCLK0", "MEMCLKA"},
    {"ENA0", "LEIMCE00", "INVALID", "LEIMCE01", "INVALID"},
    {"ENA1", "LEIMCE01", "INVALID", "LEIMCE00", "INVALID"},
    {"ENA2", "LEIMCE10", "INVALID", "LEIMCE11", "INVALID"},
    {"ENA3", "LEIMCE11", "INVALID", "LEIMCE10", "INVALID"},
    {"CLR0", "LEIMCLR0", "MEMCLKC", "LEIMCLR1", "MEMCLKD"},
    {"CLR1", "LEIMCLR1", "MEMCLKD", "LEIMCLR0", "INVALID"},
    {"PORTARE", "LEIMRE0", "MEMCLKE", "LEIMRE1", "MEMCLKF"},
    {"PORTAWE", "LEIMWE0", "MEMCLKE", "LEIMWE1", "MEMCLKF"},
    {"PORTBRE", "LEIMRE1", "MEMCLKF", "LEIMRE0", "INVALID"},
    {"PORTBWE", "LEIMWE1", "MEMCLKF", "LEIMWE0", "INVALID"},
    {"PORTAADDRSTALL", "LEIMADDCE0", "INVALID", "LEIMADDCE1", "INVALID"},
    {"PORTBADDRSTALL", "LEIMADDCE1", "INVALID", "LEIMADDCE0", "INVALID"},
};

// Copies the atom ids but keeps just a pointer to the block, so the record must have its block set
// before the solver is made. If the bridge is of another type the netlist pointer stays null,
// which populate_ibr asserts on.
U2B2_XJ_M20K_IBR_SOLVER::U2B2_XJ_M20K_IBR_SOLVER(U2B2_CONFIG* config)
    : m_atom_netlist(nullptr), m_block(config->get_ibr_block()), m_atoms(config->begin(), config->end()) {
    const auto* bridge = dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    if (bridge) m_atom_netlist = bridge->m_atom_netlist;
}

// A failed binding is not fatal: it leaves a debug line and the remaining ports are still bound.
void U2B2_XJ_M20K_IBR_SOLVER::bind(const CDB_IBR_SYMBOL& graph_port, const CDB_IBR_LOGICAL_PORT& port) {
    if (!m_block->bind_graph_port_to_logical_port(graph_port, port))
        u2b2_netlist_debug("M20K: graph port %s is not in the block's graph; %s %u of atom %u is not bound",
                           graph_port.cname(), port.m_port_type.cname(), port.m_index, port.m_atom_id);
}

// The RAM queries' own table of address widths by data-width mode.
unsigned U2B2_XJ_M20K_IBR_SOLVER::get_address_width_by_data_width_mode(unsigned mode) const {
    return U2B2_RAM_UTIL::get_address_width_by_data_width_mode(mode);
}

// Gives how many data input terms stand for one data bit of an atom. Narrow modes have more: an
// atom of width 1 in mode 8 has terms 0 and 1 for the same bit, in mode 1 it has 16. Mode 0 gives
// 0, so the loops over data terms do nothing; an unlisted mode is an internal error.
unsigned U2B2_XJ_M20K_IBR_SOLVER::get_num_bits_to_connect_per_input(unsigned mode) const {
    switch (mode) {
        case 0: return 0;
        case 1: return 16;
        case 2: return 8;
        case 4:
        case 5: return 4;
        case 8:
        case 10: return 2;
        case 16:
        case 20:
        case 32:
        case 40: return 1;
        default: VX_INTERNAL_ERRORF("Unexpected RAM data width mode %d", static_cast<int>(mode));
    }
}

// Atoms on port B are placed above those on port A, so the width mode of port A is taken off their
// z: with mode 10, z 13 is slice 3 of port B. The width modes must therefore be known before a
// slice is asked for, which the first loop of populate_ibr sees to.
unsigned U2B2_XJ_M20K_IBR_SOLVER::get_slice_index(const NODE_PTR& node) const {
    const int z = m_atom_netlist->get_location(node->get_id(), false).get_z();
    if (on_port_b(node)) {
        VX_ASSERT_TEXT(z >= 0 && static_cast<unsigned>(z) >= m_port_a_width_mode, "slice_index >= m_port_a_width_mode");
        return static_cast<unsigned>(z) - m_port_a_width_mode;
    }
    VX_ASSERT_TEXT(z >= 0, "slice_index >= 0");
    return static_cast<unsigned>(z);
}

// The index is taken modulo the width, so repeated terms of a bit land on one position. The mode
// matters here only for the gap: with slice 9, width 1 and mode 16, p0 is 9 and the result 9 + 9 /
// 4 = 11, while mode 20 leaves it at 9. Positions 4, 9, 14 and so on stay unused in the gapped
// modes.
unsigned U2B2_XJ_M20K_IBR_SOLVER::physical_position(unsigned slice, unsigned width, unsigned index, unsigned mode) {
    VX_ASSERT_TEXT(width != 0, "the data width of a port with data terms is 0");
    const unsigned p0 = slice * width + index % width;
    const unsigned k = skip_of(mode);
    return k ? p0 + p0 / k : p0;
}

// Works in passes: the first settles the width modes and whether port B holds atoms, the second
// binds data, address and byte enables, and the last binds the controls of atoms on port B. Old
// bindings are cleared before the test for an empty record, so a block without atoms ends up with
// none.
void U2B2_XJ_M20K_IBR_SOLVER::populate_ibr() {
    VX_ASSERT_TEXT(m_atom_netlist != nullptr, "m_atom_netlist");
    VX_ASSERT_TEXT(m_block != nullptr, "m_block");
    m_block->reset_all_routed();
    if (m_atoms.empty()) return;
    bool first = true;
    for (const unsigned id : m_atoms) {
        NODE_PTR slice = m_atom_netlist->get_node(id);
        // The first atom sets the width modes for the whole block; the others must agree, because
        // positions and slices are computed from this one pair.
        if (first) {
            m_port_a_width_mode = U2B2_RAM_UTIL::get_data_width_mode(slice, A);
            m_port_b_width_mode = U2B2_RAM_UTIL::get_data_width_mode(slice, B);
        } else {
            VX_ASSERT_TEXT(m_port_a_width_mode == U2B2_RAM_UTIL::get_data_width_mode(slice, A),
                           "m_port_a_width_mode == U2B2_RAM_UTIL::get_data_width_mode( slice, CDB_RAM_PORT_A )");
            VX_ASSERT_TEXT(m_port_b_width_mode == U2B2_RAM_UTIL::get_data_width_mode(slice, B),
                           "m_port_b_width_mode == U2B2_RAM_UTIL::get_data_width_mode( slice, CDB_RAM_PORT_B )");
        }
        if (on_port_b(slice)) m_is_packed = true;
        // From the second atom on, an atom needs data width 1 on at least one port. A record with
        // a single wide atom passes this test.
        if (!first && U2B2_RAM_UTIL::get_data_width(slice, A) != 1 && U2B2_RAM_UTIL::get_data_width(slice, B) != 1)
            VX_INTERNAL_ERROR("Composite RAM slices are not supported in XJ");
        first = false;
    }
    for (const unsigned id : m_atoms) {
        NODE_PTR node = m_atom_netlist->get_node(id);
        read_facts(node);
        // This refills m_facts, which the binders read instead of asking the RAM queries again, so
        // it must come before them for each atom. A ROM gets no data inputs bound.
        if (m_facts.ram_mode != CDB_RAM_FLAG_ROM) bind_datain_ports(node);
        bind_dataout_ports(node);
        bind_address_ports(node);
        bind_byte_enables(node);
        if (!m_facts.on_b) bind_control_ports(node, false);
    }
    if (m_is_packed) {
        for (const unsigned id : m_atoms) {
            NODE_PTR node = m_atom_netlist->get_node(id);
            if (on_port_b(node)) bind_control_ports(node, true);
        }
    }
}

// Clearing have_slice matters: without it slice_of would return the slice of the previous atom.
void U2B2_XJ_M20K_IBR_SOLVER::read_facts(const NODE_PTR& node) {
    m_facts.id = node->get_id();
    m_facts.on_b = on_port_b(node);
    m_facts.ram_mode = U2B2_RAM_UTIL::get_ram_mode(node);
    m_facts.wa = U2B2_RAM_UTIL::get_data_width(node, A);
    m_facts.wb = U2B2_RAM_UTIL::get_data_width(node, B);
    m_facts.have_slice = false;
}

// The node must be the one last given to read_facts, since a cached slice is returned without
// looking at the node.
unsigned U2B2_XJ_M20K_IBR_SOLVER::slice_of(const NODE_PTR& node) {
    // Read once per atom, when a binding first needs it.
    if (!m_facts.have_slice) {
        m_facts.slice = get_slice_index(node);
        m_facts.have_slice = true;
    }
    return m_facts.slice;
}

void U2B2_XJ_M20K_IBR_SOLVER::bind_datain_port(const NODE_PTR& node, const ITERM_PTR& term, PHYSICAL_PORT name,
                                               unsigned position) {
    (void)node;
    bind(port_name(name, position),
         CDB_IBR_LOGICAL_PORT{m_facts.id, term->get_type(), term->get_index()});
}

// PORTADATAIN terms go to port B when the atom sits there, and otherwise spill from port A to port
// B at position 20. In mode 40, slice 25 of width 1 goes to B_DIN5; in mode 32, slice 16 has the
// gapped position 20 and goes to B_DIN0.
void U2B2_XJ_M20K_IBR_SOLVER::bind_datain_ports(const NODE_PTR& node) {
    const SYMBOLS& sym = symbols();
    const unsigned s = slice_of(node);
    const unsigned wa = m_facts.wa, wb = m_facts.wb;
    const bool on_b = m_facts.on_b;
    {
        // The narrower mode decides the gap, but the number of terms below comes from the mode of
        // the physical port the atom is on.
        const unsigned mode = std::min(m_port_a_width_mode, m_port_b_width_mode);
        const unsigned count =
            get_num_bits_to_connect_per_input(on_b ? m_port_b_width_mode : m_port_a_width_mode) * wa;
        for (unsigned i = 0; i < count; ++i) {
            ITERM_PTR term = node->get_iterm_by_type(sym.port_a_datain, static_cast<unsigned short>(i));
            if (!term.get()) continue;
            const unsigned p = physical_position(s, wa, i, mode);
            // On physical port B the position is kept as computed.
            if (on_b)
                bind_datain_port(node, term, B_DIN, p);
            else if (p >= MAX_DATA_WIDTH_PER_PORT)
                bind_datain_port(node, term, B_DIN, p - MAX_DATA_WIDTH_PER_PORT);
            else
                bind_datain_port(node, term, A_DIN, p);
        }
    }
    // PORTBDATAIN is bound in true dual-port mode only. Both ports then have their own data
    // inputs, so there is no spill and a position has to stay below 20.
    if (m_facts.ram_mode == CDB_RAM_FLAG_TRUE_DUAL_PORT) {
        const unsigned count = get_num_bits_to_connect_per_input(m_port_b_width_mode) * wb;
        for (unsigned i = 0; i < count; ++i) {
            ITERM_PTR term = node->get_iterm_by_type(sym.port_b_datain, static_cast<unsigned short>(i));
            if (!term.get()) continue;
            const unsigned p = physical_position(s, wb, i, m_port_b_width_mode);
            VX_ASSERT_TEXT(p < MAX_DATA_WIDTH_PER_PORT, "physical_index < MAX_DATA_WIDTH_PER_PORT");
            bind_datain_port(node, term, B_DIN, p);
        }
    }
}

// Turns the slice and term index into a position, then picks the side. PORTADATAOUT follows the
// same split at 20 as the data inputs, and an atom on port B stays on B_DOUT.
void U2B2_XJ_M20K_IBR_SOLVER::bind_dataout_port(const NODE_PTR& node, const OTERM_PTR& term) {
    const SYMBOLS& sym = symbols();
    const VSYM type = term->get_type();
    PHYSICAL_PORT name;
    unsigned p;
    if (type == sym.port_a_dataout) {
        p = physical_position(slice_of(node), m_facts.wa, term->get_index(), m_port_a_width_mode);
        if (m_facts.on_b) {
            name = B_DOUT;
        } else if (p >= MAX_DATA_WIDTH_PER_PORT) {
            name = B_DOUT;
            p -= MAX_DATA_WIDTH_PER_PORT;
        } else {
            name = A_DOUT;
        }
    } else if (type == sym.port_b_dataout) {
        p = physical_position(slice_of(node), m_facts.wb, term->get_index(), m_port_b_width_mode);
        // A port B wider than 20 bits reads through both sides: in mode 40, slice 5 comes out on
        // A_DOUT5 and slice 25 on B_DOUT5. In mode 10, slice 5 stays on B_DOUT5.
        if (m_port_b_width_mode > MAX_DATA_WIDTH_PER_PORT && p < MAX_DATA_WIDTH_PER_PORT) {
            name = A_DOUT;
        } else {
            name = B_DOUT;
            if (p >= MAX_DATA_WIDTH_PER_PORT) p -= MAX_DATA_WIDTH_PER_PORT;
        }
    } else {
        return;
    }
    bind(port_name(name, p), CDB_IBR_LOGICAL_PORT{m_facts.id, type, term->get_index()});
}

void U2B2_XJ_M20K_IBR_SOLVER::bind_dataout_ports(const NODE_PTR& node) {
    U2B2_NETLIST::OTERM_ITERATOR_PTR it = node->oterm_begin();
    U2B2_NETLIST::OTERM_ITERATOR_PTR end = node->oterm_end();
    for (; it->not_equal(*end); it->next()) {
        OTERM_PTR term = it->get();
        // Outputs that drive nothing are left unbound.
        if (term.get() && term->has_fanout()) bind_dataout_port(node, term);
    }
}

void U2B2_XJ_M20K_IBR_SOLVER::bind_address_port(const NODE_PTR& node, const ITERM_PTR& term, unsigned aw) {
    (void)node;
    const SYMBOLS& sym = symbols();
    const VSYM type = term->get_type();
    const int i = term->get_index();
    const int w = static_cast<int>(aw);
    // The top address bit goes to 13, the six below it to 0 to 5, and the rest fill up to 12. With
    // 9 bits, bit 8 goes to 13, bits 2 to 7 to 0 to 5, and bits 0 and 1 to 11 and 12. With 14
    // bits, bit 0 goes to 6, so all positions from 0 to 13 are used.
    const int position = i == w - 1 ? 13 : (i >= w - 7 ? i - w + 7 : i - w + 20);
    PHYSICAL_PORT name;
    if (type == sym.port_a_addr) {
        // A ROM with a 9-bit address takes it through B_ADD even when its atoms are on port A.
        const bool read_only_x40 = m_facts.ram_mode == CDB_RAM_FLAG_ROM && aw == 9;
        name = m_facts.on_b || read_only_x40 ? B_ADD : A_ADD;
    } else {
        VX_ASSERT_TEXT(type == sym.port_b_addr, "port_type == PORTBADDR");
        name = B_ADD;
    }
    bind(port_name(name, static_cast<unsigned>(position)),
         CDB_IBR_LOGICAL_PORT{m_facts.id, type, static_cast<unsigned>(i)});
}

void U2B2_XJ_M20K_IBR_SOLVER::bind_address_ports(const NODE_PTR& node) {
    const SYMBOLS& sym = symbols();
    const unsigned aw = get_address_width_by_data_width_mode(m_port_a_width_mode);
    for (unsigned i = 0; i < aw; ++i) {
        ITERM_PTR term = node->get_iterm_by_type(sym.port_a_addr, static_cast<unsigned short>(i));
        if (term.get()) bind_address_port(node, term, aw);
    }
    const CDB_RAM_FLAG_ENUM mode = m_facts.ram_mode;
    // Simple dual port needs the second address too, although its PORTBDATAIN terms are not bound.
    // The address width follows the mode of port B, which may differ from that of port A.
    if (mode == CDB_RAM_FLAG_TRUE_DUAL_PORT || mode == CDB_RAM_FLAG_SIMPLE_DUAL_PORT) {
        const unsigned bw = get_address_width_by_data_width_mode(m_port_b_width_mode);
        for (unsigned i = 0; i < bw; ++i) {
            ITERM_PTR term = node->get_iterm_by_type(sym.port_b_addr, static_cast<unsigned short>(i));
            if (term.get()) bind_address_port(node, term, bw);
        }
    }
}

// Finds the byte lane from the term index and the slice. Lanes 0 and 1 of port A are on A_BE,
// later ones move to B_BE counted from 0 again; terms of an atom on port B and PORTB terms keep
// their lane on B_BE.
void U2B2_XJ_M20K_IBR_SOLVER::bind_byte_enable_port(const NODE_PTR& node, const ITERM_PTR& term, unsigned b) {
    const SYMBOLS& sym = symbols();
    const VSYM type = term->get_type();
    const unsigned i = term->get_index();
    const unsigned s = slice_of(node);
    const unsigned wa = m_facts.wa, wb = m_facts.wb;
    const unsigned w = wb == 0 ? wa : std::min(wa, wb);
    // A slice without data bits has no byte position (was a division by 0).
    if (w == 0)
        VX_INTERNAL_ERRORF("Byte enable %s %u of atom %u: the RAM slice has data width 0 on both ports", type.cname(),
                           i, m_facts.id);
    const unsigned m = std::min(m_port_a_width_mode, m_port_b_width_mode);
    // The lanes between two terms, at least 1. With both modes 40 and 10-bit bytes, a single
    // 40-bit atom has n = 1, so term 3 is lane 3, or B_BE1. A 1-bit atom in slice 25 has n = 4,
    // and its term 0 is lane 25 / 10 = 2, or B_BE0.
    const unsigned n = std::max(1u, (m / w) / b);
    unsigned p = n * i + s / b;
    PHYSICAL_PORT name;
    if (type == sym.port_a_byte_enable) {
        if (m_facts.on_b) {
            name = B_BE;
        } else if (p >= 2) {
            name = B_BE;
            p -= 2;
        } else {
            name = A_BE;
        }
    } else {
        VX_ASSERT_TEXT(type == sym.port_b_byte_enable, "port_type == PORTBBE");
        name = B_BE;
    }
    bind(port_name(name, p), CDB_IBR_LOGICAL_PORT{m_facts.id, type, i});
}

void U2B2_XJ_M20K_IBR_SOLVER::bind_byte_enables(const NODE_PTR& node) {
    const SYMBOLS& sym = symbols();
    const unsigned ea = U2B2_RAM_UTIL::get_byte_enable_width(node, A);
    const unsigned eb = U2B2_RAM_UTIL::get_byte_enable_width(node, B);
    const unsigned bb = m_port_b_width_mode % 5 != 0 ? 8 : 10;
    // A byte has 8 bits in the power-of-two modes and 10 in the others. For an atom on port B the
    // PORTA terms serve physical port B, so they use its byte size.
    const unsigned ba = m_facts.on_b ? bb : (m_port_a_width_mode % 5 != 0 ? 8 : 10);
    for (unsigned i = 0; i < ea; ++i) {
        ITERM_PTR term = node->get_iterm_by_type(sym.port_a_byte_enable, static_cast<unsigned short>(i));
        if (term.get()) bind_byte_enable_port(node, term, ba);
    }
    if (m_facts.ram_mode == CDB_RAM_FLAG_TRUE_DUAL_PORT) {
        for (unsigned i = 0; i < eb; ++i) {
            ITERM_PTR term = node->get_iterm_by_type(sym.port_b_byte_enable, static_cast<unsigned short>(i));
            if (term.get()) bind_byte_enable_port(node, term, bb);
        }
    }
}

// Gives the term the primary port if it is free or already carries the same signal, and else tries
// the alternate in the same way. Say one signal has claimed LEIMCLK0 for CLK0: another term with
// that signal shares it, a second signal gets LEIMCLK1, and a third is an internal error. Claims
// last as long as the solver.
CDB_IBR_SYMBOL U2B2_XJ_M20K_IBR_SOLVER::acquire_graph_port(const ITERM_PTR& term, const CDB_IBR_SYMBOL& primary,
                                                           const CDB_IBR_SYMBOL& alternate) {
    // Constants have no driving atom, so they get keys of their own with id 0. Terms tied to the
    // same constant can then share a port.
    SIGNAL_KEY key{0, VSYM("GND"), 0};
    OTERM_PTR driver = term->get_driver();
    if (driver.get()) {
        NODE_PTR driver_node = driver->get_node();
        VX_ASSERT_TEXT(driver_node.get() != nullptr, "the driving output term has no node");
        key = SIGNAL_KEY{driver_node->get_id(), driver->get_type(), driver->get_index()};
    } else if (term->is_vcc()) {
        key = SIGNAL_KEY{0, VSYM("VCC"), 0};
    } else {
        VX_ASSERT_TEXT(term->is_gnd(), "iterm->is_gnd()");
    }
    const CDB_IBR_SYMBOL* ports[2] = {&primary, &alternate};
    for (const CDB_IBR_SYMBOL* port : ports) {
        const auto found = m_occupied_ports.find(*port);
        if (found == m_occupied_ports.end()) {
            m_occupied_ports.emplace(*port, key);
            return *port;
        }
        if (found->second == key) return *port;
    }
    VX_INTERNAL_ERROR("driver_port == occupied_port");
}

namespace {

// The control table's names as symbols, made once.
struct CONTROL_SYMBOLS {
    ITERM_SYMBOL logical_port;
    CDB_IBR_SYMBOL leim_port, memclk_port, alternate_leim_port, alternate_memclk_port;
};

// Row r here is row r of m20k_control_port_map, turned into symbols on first use so that the names
// are not converted again for each atom.
const CONTROL_SYMBOLS* control_symbols() {
    static const CONTROL_SYMBOLS* rows = [] {
        auto* out = new CONTROL_SYMBOLS[U2B2_XJ_M20K_IBR_SOLVER::NUM_CONTROL_PORTS];
        for (unsigned r = 0; r < U2B2_XJ_M20K_IBR_SOLVER::NUM_CONTROL_PORTS; ++r) {
            const U2B2_M20K_CONTROL_PORT_MAP& row = U2B2_XJ_M20K_IBR_SOLVER::m20k_control_port_map[r];
            out[r] = CONTROL_SYMBOLS{ITERM_SYMBOL(row.logical_port), CDB_IBR_SYMBOL(row.leim_port),
                                     CDB_IBR_SYMBOL(row.memclk_port), CDB_IBR_SYMBOL(row.alternate_leim_port),
                                     CDB_IBR_SYMBOL(row.alternate_memclk_port)};
        }
        return out;
    }();
    return rows;
}

}  // namespace

// A connected global signal goes to a MEMCLK port and a local one to a LEIM port: CLK0 becomes
// MEMCLKA or LEIMCLK0. With alternate set, acquire_graph_port chooses between the two columns of
// that kind.
void U2B2_XJ_M20K_IBR_SOLVER::bind_control_ports(const NODE_PTR& node, bool alternate) {
    const CONTROL_SYMBOLS* rows = control_symbols();
    // Read from the node and not from m_facts, which still describes the last atom of the earlier
    // loop when the port B pass runs.
    const unsigned id = node->get_id();
    for (unsigned r = 0; r < NUM_CONTROL_PORTS; ++r) {
        const CONTROL_SYMBOLS& row = rows[r];
        ITERM_PTR term = node->get_iterm_by_type(row.logical_port, 0);
        // The default for a missing or unconnected term, which is bound to its LEIM port as well
        // and makes no claim in m_occupied_ports.
        CDB_IBR_SYMBOL graph_port = row.leim_port;
        if (term.get() && term->is_connected()) {
            if (term->is_global())
                graph_port = alternate ? acquire_graph_port(term, row.memclk_port, row.alternate_memclk_port)
                                       : row.memclk_port;
            else if (alternate)
                graph_port = acquire_graph_port(term, row.leim_port, row.alternate_leim_port);
        }
        bind(graph_port, CDB_IBR_LOGICAL_PORT{id, row.logical_port, 0});
    }
}
