/*
 * Turns the stored number of an atom port's type back into a typed value or a name, and uses that
 * name for the debug line and for the logical port.
 */
#include "u2b2_atom_port.h"

#include "diagpost.h"
#include "u2b2_netlist_debug.h"

DB_INPUT_PORT_TYPE U2B2_ATOM_PORT::get_input_port_type() const {
    if (!has_input_port()) MSG_INTERNAL_ERROR::report("has_input_port()", VX_MODULE_TAG, "u2b2_blc_walker", __LINE__);
    return static_cast<DB_INPUT_PORT_TYPE>(m_port_type);
}

std::string U2B2_ATOM_PORT::get_portname() const {
    // The stored number belongs to one of two enumerations, and m_is_input decides which table it
    // is looked up in.
    const DBS_TRANSLATOR names;
    const char* text = m_is_input ? names.get_input_port_type_string(static_cast<DB_INPUT_PORT_TYPE>(m_port_type))
                                  : names.get_output_port_type_string(static_cast<DB_OUTPUT_PORT_TYPE>(m_port_type));
    // A type without text gives an empty name, since a std::string must not be built from null.
    return text ? text : "";
}

void U2B2_ATOM_PORT::print() const {
    u2b2_netlist_debug(" Atomport: (atom_id=%u, %s port=%s, index=%u)", m_atom_id, m_is_input ? "INPUT" : "OUTPUT",
                       get_portname().c_str(), static_cast<unsigned>(m_index));
}

U2B2_ATOM_PORT::operator U2B2_LOGICAL_PORT() const {
    const std::string name = get_portname();
    const VSYM port = m_is_input ? VSYM(ITERM_SYMBOL(name.c_str())) : VSYM(OTERM_SYMBOL(name.c_str()));
    return U2B2_LOGICAL_PORT(m_atom_id, port, m_index);
}
