// The value wrappers' queries that go through the translator or the
// cell-generation interface.
#include "u2b2_atom_netlist_abstraction.h"

#include "diagpost.h"

namespace U2B2_NETLIST {

ATOM_NETLIST_ABSTRACTION::ATOM_NETLIST_ABSTRACTION(CDB_ATOM_NETLIST* netlist) : m_netlist(netlist) {
    if (!m_netlist) return;
    for (auto it = m_netlist->begin_node_list(); it != m_netlist->end_node_list(); ++it)
        if (*it) m_node_by_id.insert((*it)->get_id(), *it);
}

VSYM ATOM_NODE_ABSTRACTION::get_basic_type() const {
    return BASIC_ATOM_TYPE_SYMBOL(cdb_get_atom_basic_type_string(m_node->get_atom_basic_type()));
}

VTL_ENUM_BASE ATOM_NODE_ABSTRACTION::get_enum_data(CGA_ENUM_DATA_ENUM key) const {
    const CGA_INTERFACE* iface = cga_current_interface();
    VX_ASSERT_TEXT(iface != nullptr, "iface != NULL");
    VTL_ENUM_BASE value;
    if (!iface->get_enum(m_node, key, value)) VX_INTERNAL_ERROR("Could not retrieve CGA parameter");
    return value;
}

ATOM_ITERM_ABSTRACTION ATOM_NODE_ABSTRACTION::get_iterm_by_type(VSYM type, unsigned short index) const {
    const DB_INPUT_PORT_TYPE port = u2b2_port_type_translator().get_input_port_type_by_string(type.cname());
    return ATOM_ITERM_ABSTRACTION(m_node->get_input_term_by_type(port, index));
}

ATOM_OTERM_ABSTRACTION ATOM_NODE_ABSTRACTION::get_oterm_by_type(VSYM type, unsigned short index) const {
    const DB_OUTPUT_PORT_TYPE port = u2b2_port_type_translator().get_output_port_type_by_string(type.cname());
    return ATOM_OTERM_ABSTRACTION(m_node->get_output_term_by_type(port, index));
}

unsigned ATOM_ITERM_ABSTRACTION::get_id() const {
    VX_ASSERT_TEXT(!is_null(), "! is_null()");
    return m_term->get_my_node()->get_id();
}

VSYM ATOM_ITERM_ABSTRACTION::get_type() const {
    return ITERM_SYMBOL(u2b2_port_type_translator().get_debug_string_name(m_term->get_any_usage_as()));
}

unsigned ATOM_OTERM_ABSTRACTION::get_id() const {
    VX_ASSERT_TEXT(!is_null(), "! is_null()");
    return m_term->get_my_node()->get_id();
}

VSYM ATOM_OTERM_ABSTRACTION::get_type() const {
    return OTERM_SYMBOL(u2b2_port_type_translator().get_debug_string_name(m_term->get_any_usage_as()));
}

}  // namespace U2B2_NETLIST
