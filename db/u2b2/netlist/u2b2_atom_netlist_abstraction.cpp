// The value wrappers' queries that go through the translator or the
// cell-generation interface.
#include "u2b2_atom_netlist_abstraction.h"

#include <climits>
#include <vector>

#include "diagpost.h"

namespace U2B2_NETLIST {

namespace {

// A port symbol's type by the symbol's id. A symbol's text never changes, nor
// does the port-type table, so each thread looks a symbol's name up once
// (the solvers ask the same few port types for every atom); unknown names are
// kept as the translator answers them.
constexpr int32_t k_not_looked_up = INT32_MIN;

template <class LOOKUP>
int32_t port_type_of(VSYM type, std::vector<int32_t>& by_id, LOOKUP lookup) {
    const unsigned id = type.id();
    if (id < by_id.size() && by_id[id] != k_not_looked_up) return by_id[id];
    const int32_t found = static_cast<int32_t>(lookup(type.cname()));
    if (id >= by_id.size()) by_id.resize(id + 1 + id / 2, k_not_looked_up);
    by_id[id] = found;
    return found;
}

DB_INPUT_PORT_TYPE input_port_type_of(VSYM type) {
    thread_local std::vector<int32_t> by_id;
    return static_cast<DB_INPUT_PORT_TYPE>(port_type_of(type, by_id, [](const char* name) {
        return u2b2_port_type_translator().get_input_port_type_by_string(name);
    }));
}

DB_OUTPUT_PORT_TYPE output_port_type_of(VSYM type) {
    thread_local std::vector<int32_t> by_id;
    return static_cast<DB_OUTPUT_PORT_TYPE>(port_type_of(type, by_id, [](const char* name) {
        return u2b2_port_type_translator().get_output_port_type_by_string(name);
    }));
}

}  // namespace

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
    return ATOM_ITERM_ABSTRACTION(m_node->get_input_term_by_type(input_port_type_of(type), index));
}

ATOM_OTERM_ABSTRACTION ATOM_NODE_ABSTRACTION::get_oterm_by_type(VSYM type, unsigned short index) const {
    return ATOM_OTERM_ABSTRACTION(m_node->get_output_term_by_type(output_port_type_of(type), index));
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
