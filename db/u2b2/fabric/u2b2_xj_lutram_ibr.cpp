// The LUTRAM intra-block routing solver.
#include "u2b2_xj_lutram_ibr.h"

#include <string>

#include "dbcm_coordinate.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"

const char* const U2B2_XJ_LUTRAM_IBR_SOLVER::write_address_leim_assignments[num_write_address_leim_assignments] = {
    "ale2_leimf1", "ale3_leimf1", "ale7_leimf1", "ale6_leimf1", "ale1_leimf1"};
const char* const U2B2_XJ_LUTRAM_IBR_SOLVER::read_address_leim_assignments[num_read_address_leim_assignments] = {
    "leima", "leimb", "leimdc0", "leimdc1", "leimf0"};
const char* const U2B2_XJ_LUTRAM_IBR_SOLVER::byte_enable_leim_assignments[num_byte_enable_leim_assignments] = {
    "ale4_leimf1", "ale9_leimf1"};
const U2B2_LUTRAM_CONTROL_PORT_MAP U2B2_XJ_LUTRAM_IBR_SOLVER::lutram_control_port_map[NUM_CONTROL_PORTS] = {
    {"CLK0", "lsima", "labclka"},  {"CLK1", "lsimd", "labclkb"}, {"ENA0", "lsimc", "INVALID"},
    {"ENA1", "lsime", "INVALID"}, {"ACLR", "lsimb", "labclkc"},
};

namespace {

std::string ale_name(unsigned q) { return "ale" + std::to_string(U2B2_XJ_LUTRAM_IBR_SOLVER::ale_of(q)); }

}  // namespace

U2B2_XJ_LUTRAM_IBR_SOLVER::U2B2_XJ_LUTRAM_IBR_SOLVER(U2B2_CONFIG* config)
    : m_atom_netlist(nullptr), m_block(config->get_ibr_block()), m_atoms(config->begin(), config->end()) {
    const auto* bridge = dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    if (bridge) m_atom_netlist = bridge->m_atom_netlist;
}

void U2B2_XJ_LUTRAM_IBR_SOLVER::bind(const CDB_IBR_SYMBOL& graph_port, const CDB_IBR_LOGICAL_PORT& port) {
    if (!m_block->bind_graph_port_to_logical_port(graph_port, port))
        u2b2_netlist_debug("LUTRAM: graph port %s is not in the block's graph; %s %u of atom %u is not bound",
                           graph_port.cname(), port.m_port_type.cname(), port.m_index, port.m_atom_id);
}

void U2B2_XJ_LUTRAM_IBR_SOLVER::populate_ibr() {
    VX_ASSERT_TEXT(m_block != nullptr, "m_block");
    m_block->reset_all_routed();
    if (m_atoms.empty()) return;
    VX_ASSERT_TEXT(m_atom_netlist != nullptr, "m_atom_netlist");
    for (const unsigned id : m_atoms) {
        NODE_PTR node = m_atom_netlist->get_node(id);
        bind_datain_ports(node);
        bind_dataout_ports(node);
        bind_address_ports(node);
        bind_control_ports(node);
    }
}

unsigned U2B2_XJ_LUTRAM_IBR_SOLVER::get_slice_index(const NODE_PTR& node) const {
    const int z = m_atom_netlist->get_location(node->get_id(), false).get_z();
    VX_ASSERT_TEXT(z >= 0 && z % static_cast<int>(SUBLOCATION_FACTOR) == 0,
                   "sublocation % SUBLOCATION_FACTOR == 0");
    return static_cast<unsigned>(z) / SUBLOCATION_FACTOR;
}

void U2B2_XJ_LUTRAM_IBR_SOLVER::bind_datain_port(const NODE_PTR& node, const ITERM_PTR& term, unsigned slice) {
    VX_ASSERT_TEXT(term->get_type() == ITERM_SYMBOL("PORTADATAIN"), "port_type == PORTADATAIN");
    const unsigned k = slice + term->get_index();
    bind(CDB_IBR_SYMBOL(ale_name(k / 2) + "_leime" + std::to_string(k % 2)),
         CDB_IBR_LOGICAL_PORT{node->get_id(), term->get_type(), term->get_index()});
}

void U2B2_XJ_LUTRAM_IBR_SOLVER::bind_datain_ports(const NODE_PTR& node) {
    const unsigned slice = get_slice_index(node);
    const ITERM_SYMBOL type("PORTADATAIN");
    U2B2_NETLIST::ITERM_ITERATOR_PTR it = node->iterm_begin();
    U2B2_NETLIST::ITERM_ITERATOR_PTR end = node->iterm_end();
    for (; it->not_equal(*end); it->next()) {
        ITERM_PTR term = it->get();
        if (term.get() && term->is_connected() && term->get_type() == type) bind_datain_port(node, term, slice);
    }
}

void U2B2_XJ_LUTRAM_IBR_SOLVER::bind_dataout_port(const NODE_PTR& node, const OTERM_PTR& term, unsigned slice) {
    VX_ASSERT_TEXT(term->get_type() == OTERM_SYMBOL("PORTBDATAOUT"), "port_type == PORTBDATAOUT");
    const unsigned k = slice + term->get_index();
    bind(CDB_IBR_SYMBOL(ale_name(k / 2) + "_out" + std::to_string(3 * (k % 2))),
         CDB_IBR_LOGICAL_PORT{node->get_id(), term->get_type(), term->get_index()});
}

void U2B2_XJ_LUTRAM_IBR_SOLVER::bind_dataout_ports(const NODE_PTR& node) {
    const unsigned slice = get_slice_index(node);
    const OTERM_SYMBOL type("PORTBDATAOUT");
    U2B2_NETLIST::OTERM_ITERATOR_PTR it = node->oterm_begin();
    U2B2_NETLIST::OTERM_ITERATOR_PTR end = node->oterm_end();
    for (; it->not_equal(*end); it->next()) {
        OTERM_PTR term = it->get();
        if (term.get() && term->has_fanout() && term->get_type() == type) bind_dataout_port(node, term, slice);
    }
}

void U2B2_XJ_LUTRAM_IBR_SOLVER::bind_address_ports(const NODE_PTR& node) {
    const unsigned slice = get_slice_index(node);
    const ITERM_SYMBOL write_address("PORTAADDR"), read_address("PORTBADDR"), byte_enable("PORTABYTEENAMASKS");
    U2B2_NETLIST::ITERM_ITERATOR_PTR it = node->iterm_begin();
    U2B2_NETLIST::ITERM_ITERATOR_PTR end = node->iterm_end();
    for (; it->not_equal(*end); it->next()) {
        ITERM_PTR term = it->get();
        if (!term.get() || !term->is_connected()) continue;
        const VSYM type = term->get_type();
        const unsigned i = term->get_index();
        const CDB_IBR_LOGICAL_PORT port{node->get_id(), type, i};
        if (type == write_address) {
            VX_ASSERT_TEXT(i < num_write_address_leim_assignments,
                           "iterm_index < num_write_address_leim_assignments");
            bind(CDB_IBR_SYMBOL(write_address_leim_assignments[i]), port);
        } else if (type == read_address) {
            VX_ASSERT_TEXT(i < num_read_address_leim_assignments, "iterm_index < num_read_address_leim_assignments");
            bind(CDB_IBR_SYMBOL(ale_name(slice / 2) + "_" + read_address_leim_assignments[i]), port);
        } else if (type == byte_enable) {
            const unsigned e = slice / ALMS_PER_MLAB + i;
            VX_ASSERT_TEXT(e < num_byte_enable_leim_assignments,
                           "iterm_index + slice_index / ALMS_PER_MLAB < num_byte_enable_leim_assignments");
            bind(CDB_IBR_SYMBOL(byte_enable_leim_assignments[e]), port);
        }
    }
}

void U2B2_XJ_LUTRAM_IBR_SOLVER::bind_control_ports(const NODE_PTR& node) {
    for (const U2B2_LUTRAM_CONTROL_PORT_MAP& row : lutram_control_port_map) {
        const ITERM_SYMBOL type(row.logical_port);
        ITERM_PTR term = node->get_iterm_by_type(type, 0);
        if (!term.get() || !term->is_connected()) continue;
        bind(CDB_IBR_SYMBOL(term->is_global() ? row.global_port : row.local_port),
             CDB_IBR_LOGICAL_PORT{node->get_id(), type, 0});
    }
}
