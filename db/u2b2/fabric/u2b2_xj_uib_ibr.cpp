// The UIB intra-block routing solver.
#include "u2b2_xj_uib_ibr.h"

#include <cstdint>
#include <string>

#include "dbcm_coordinate.h"
#include "diagpost.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"

// Turns the atoms of one configuration record into bindings between their logical ports and named
// ports of the block's routing graph. The constructor takes the block, the atom netlist and a copy
// of the atom ids from the record; populate_ibr then clears the block's routed state and visits
// the atoms in id-list order. Data port names are built from the atom's z location and the
// terminal's bit, control port names are read from a table chosen by atom type, and both end in
// bind.
const char* const U2B2_XJ_UIB_IBR_SOLVER::datain_suffixes[NUM_DATA_SUFFIXES] = {U2B2_UIB_DATAIN_SUFFIXES};
// The position in either suffix table is the terminal's bit, so the order of the entries matters.
// Each macro must supply all four strings: a shorter list would leave null pointers that are later
// appended to a std::string.
const char* const U2B2_XJ_UIB_IBR_SOLVER::dataout_suffixes[NUM_DATA_SUFFIXES] = {U2B2_UIB_DATAOUT_SUFFIXES};
const U2B2_UIB_CONTROL_PORT_MAP U2B2_XJ_UIB_IBR_SOLVER::write_control_ports[NUM_WRITE_CONTROLS] = {
    U2B2_UIB_WRITE_CONTROL_ROWS};
const U2B2_UIB_CONTROL_PORT_MAP U2B2_XJ_UIB_IBR_SOLVER::read_control_ports[NUM_READ_CONTROLS] = {
    U2B2_UIB_READ_CONTROL_ROWS};

namespace {

// Exclusive bound on z: slices 0 to 19 are accepted, which gives data groups 0 to 9.
constexpr int MAX_SLICES = 20;

}  // namespace

U2B2_XJ_UIB_IBR_SOLVER::U2B2_XJ_UIB_IBR_SOLVER(U2B2_CONFIG* config)
    : m_atom_netlist(nullptr), m_block(config->get_ibr_block()), m_atom_ids(config->begin(), config->end()) {
    // A bridge of another kind leaves the netlist null, which populate_ibr tolerates only for a
    // record without atoms.
    const auto* bridge = dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    if (bridge) m_atom_netlist = bridge->m_atom_netlist;
}

void U2B2_XJ_UIB_IBR_SOLVER::bind(const CDB_IBR_SYMBOL& graph_port, const CDB_IBR_LOGICAL_PORT& port) {
    // A failed bind is not fatal, so the atom's remaining ports are still tried.
    if (!m_block->bind_graph_port_to_logical_port(graph_port, port))
        u2b2_netlist_debug("UIB: graph port %s is not in the block's graph; %s %u of atom %u is not bound",
                           graph_port.cname(), port.m_port_type.cname(), port.m_index, port.m_atom_id);
}

void U2B2_XJ_UIB_IBR_SOLVER::populate_ibr() {
    VX_ASSERT_TEXT(m_block != nullptr, "m_block");
    // Clearing comes before the empty check, so a record without atoms still leaves its block
    // reset.
    m_block->reset_all_routed();
    if (m_atom_ids.empty()) return;
    VX_ASSERT_TEXT(m_atom_netlist != nullptr, "m_atom_netlist");
    for (const unsigned id : m_atom_ids) {
        NODE_PTR node = m_atom_netlist->get_node(id);
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        bind_datain_ports(node);
        bind_dataout_ports(node);
        bind_control_ports(node);
    }
}

unsigned U2B2_XJ_UIB_IBR_SOLVER::get_slice_index(const NODE_PTR& node) const {
    // Narrowing to 16 signed bits lets a z held as 0xFFFF show up as -1 and fail the assertion
    // below.
    const int z = static_cast<int16_t>(m_atom_netlist->get_location(node->get_id(), false).get_z());
    // A z outside the block's slices would name a group the block lacks.
    VX_ASSERT_TEXT(z >= 0, "slice_z_location >= 0");
    VX_ASSERT_TEXT(z < MAX_SLICES, "slice_z_location < U2B2_UIB_CONFIG_HELPER_MAX_SLICES");
    return static_cast<unsigned>(z);
}

void U2B2_XJ_UIB_IBR_SOLVER::bind_datain_ports(const NODE_PTR& node) {
    const unsigned slice = get_slice_index(node);
    static const ITERM_SYMBOL datain("DATAIN");
    for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
        ITERM_PTR term = it->get();
        if (term.get() && term->is_connected() && term->get_type() == datain) bind_datain_port(node, slice, term);
    }
}

void U2B2_XJ_UIB_IBR_SOLVER::bind_datain_port(const NODE_PTR& node, unsigned slice, const ITERM_PTR& term) {
    static const ITERM_SYMBOL datain("DATAIN");
    VX_ASSERT_TEXT(term->get_type() == datain, "port_type == IN_PORT");
    const unsigned bit = term->get_index();
    // Integer division pairs the slices: 4 and 5 both give "wdrc2", and bit 1 then appends
    // datain_suffixes[1].
    std::string name = "wdrc" + std::to_string(slice / 2);
    // A bit of 4 or more adds no suffix, and the bare group name goes to bind.
    if (bit < NUM_DATA_SUFFIXES) name += datain_suffixes[bit];
    bind(CDB_IBR_SYMBOL(name), CDB_IBR_LOGICAL_PORT{node->get_id(), datain, bit});
}

void U2B2_XJ_UIB_IBR_SOLVER::bind_dataout_ports(const NODE_PTR& node) {
    const unsigned slice = get_slice_index(node);
    static const OTERM_SYMBOL dataout("DATAOUT");
    for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
        OTERM_PTR term = it->get();
        // An output counts as used when it has fanout; unused bits stay unbound.
        if (term.get() && term->has_fanout() && term->get_type() == dataout) bind_dataout_port(node, slice, term);
    }
}

void U2B2_XJ_UIB_IBR_SOLVER::bind_dataout_port(const NODE_PTR& node, unsigned slice, const OTERM_PTR& term) {
    static const OTERM_SYMBOL dataout("DATAOUT");
    VX_ASSERT_TEXT(term->get_type() == dataout, "port_type == OUT_PORT");
    const unsigned bit = term->get_index();
    std::string name = "rdrc" + std::to_string(slice / 2);
    if (bit < NUM_DATA_SUFFIXES) name += dataout_suffixes[bit];
    bind(CDB_IBR_SYMBOL(name), CDB_IBR_LOGICAL_PORT{node->get_id(), dataout, bit});
}

void U2B2_XJ_UIB_IBR_SOLVER::bind_control_ports(const NODE_PTR& node) {
    const VSYM type = node->get_basic_type();
    const U2B2_UIB_CONTROL_PORT_MAP* rows = nullptr;
    unsigned count = 0;
    if (type == BASIC_ATOM_TYPE_SYMBOL("UIB_WDRC")) {
        rows = write_control_ports;
        count = NUM_WRITE_CONTROLS;
    } else if (type == BASIC_ATOM_TYPE_SYMBOL("UIB_RDRC")) {
        rows = read_control_ports;
        count = NUM_READ_CONTROLS;
    }
    // For other atom types count is still 0, so no control is bound.
    for (unsigned r = 0; r < count; ++r) {
        const ITERM_SYMBOL input(rows[r].input);
        ITERM_PTR term = node->get_iterm_by_type(input, 0);
        if (!term.get() || !term->is_connected()) continue;
        bind(CDB_IBR_SYMBOL(term->is_global() ? rows[r].global_node : rows[r].local_node),
             CDB_IBR_LOGICAL_PORT{node->get_id(), input, 0});
    }
}
