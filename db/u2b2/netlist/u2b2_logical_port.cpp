/*
 * Builds and orders the values that name one port of an atom by atom id, port symbol, offset and
 * two register flags. Ports of netlist terms are read from the term itself, while register ports
 * are named by the caller and pass through the constructor that checks the symbol's namespace. The
 * factory sets its flag after that construction, and the comparison covers all five fields. The
 * namespace constants must be initialised before a port is built from a symbol.
 */
#include "u2b2_logical_port.h"

#include "cellnetlist.h"
#include "diagpost.h"
#include "portstrings.h"

// The illegal id and offset and the null symbol mark a port that names nothing. No namespace check
// is made here, as the null symbol is allowed.
U2B2_LOGICAL_PORT::U2B2_LOGICAL_PORT()
    : m_atom_id(ILLEGAL), m_port_id(VSYM::NULL_VALUE), m_port_offset(ILLEGAL), m_is_register(false),
      m_is_unregister(false) {}

U2B2_LOGICAL_PORT::U2B2_LOGICAL_PORT(unsigned atom_id, VSYM port, unsigned offset)
    : m_atom_id(atom_id), m_port_id(port), m_port_offset(offset), m_is_register(false), m_is_unregister(false) {
    const VSYM name_space = port.get_namespace();
    // The namespace tells registers, inputs and outputs apart, so a symbol from any other one is
    // reported together with its full name.
    if (name_space == REGISTER || name_space == ITERM || name_space == OTERM) return;
    MSG_INTERNAL_ERROR::reportf(VX_MODULE_TAG, "u2b2_port_map_db_sys", __LINE__,
                                "Port name %s is not a REGISTER, ITERM or OTERM", port.get_full_name().c_str());
}

namespace {

// The atom id, the port symbol named by the debug name of the term's type and
// the literal index of an atom term; `null_text` is the error for no term.
template <class SYMBOL, class TERM>
void port_of_term(const TERM* term, const char* null_text, unsigned& atom, VSYM& port, unsigned& offset) {
    // The test must come before the first use of the term, which supplies all three values.
    if (term == nullptr) MSG_INTERNAL_ERROR::report(null_text, VX_MODULE_TAG, "u2b2_port_map_db", __LINE__);
    atom = term->get_my_node()->get_id();
    const DBS_TRANSLATOR names;
    port = SYMBOL(names.get_debug_string_name(term->get_any_usage_as()));
    offset = term->get_literal_index();
}

}  // namespace

// The id, symbol and offset are filled through references in the body, so the initialiser list
// sets only the flags.
U2B2_LOGICAL_PORT::U2B2_LOGICAL_PORT(const CDB_ATOM_ITERM* iterm) : m_is_register(false), m_is_unregister(false) {
    port_of_term<ITERM_SYMBOL>(iterm, "iterm != NULL", m_atom_id, m_port_id, m_port_offset);
}

U2B2_LOGICAL_PORT::U2B2_LOGICAL_PORT(const CDB_ATOM_OTERM* oterm) : m_is_register(false), m_is_unregister(false) {
    port_of_term<OTERM_SYMBOL>(oterm, "oterm != NULL", m_atom_id, m_port_id, m_port_offset);
}

// The first field that differs decides, and equal ports give false both ways, as a sorted
// container needs.
bool U2B2_LOGICAL_PORT_OPS::less(const U2B2_LOGICAL_PORT& a, const U2B2_LOGICAL_PORT& b) {
    if (a.m_atom_id != b.m_atom_id) return a.m_atom_id < b.m_atom_id;
    if (a.m_port_id != b.m_port_id) return a.m_port_id < b.m_port_id;
    if (a.m_port_offset != b.m_port_offset) return a.m_port_offset < b.m_port_offset;
    // Reached with unequal flags only, so a clear flag in a means a set one in b. The port without
    // the flag sorts first.
    if (a.m_is_register != b.m_is_register) return !a.m_is_register;
    if (a.m_is_unregister != b.m_is_unregister) return !a.m_is_unregister;
    return false;
}

namespace {

// The port of a register named by the caller (REGISTER namespace, no flag yet).
U2B2_LOGICAL_PORT named_register(unsigned atom_id, const char* name, unsigned offset) {
    static const VSYM name_space = VSYM::use_namespace("REGISTER");
    return U2B2_LOGICAL_PORT(atom_id, VSYM::use(name_space, name), offset);
}

}  // namespace

// The constructor clears both flags, so the mark can only be set afterwards.
U2B2_LOGICAL_PORT U2B2_LOGICAL_PORT_FACTORY::create_register_port(unsigned atom_id, const char* name,
                                                                  unsigned offset) {
    U2B2_LOGICAL_PORT port = named_register(atom_id, name, offset);
    port.set_register_port();
    return port;
}

U2B2_LOGICAL_PORT U2B2_LOGICAL_PORT_FACTORY::create_unregister_port(unsigned atom_id, const char* name,
                                                                    unsigned offset) {
    U2B2_LOGICAL_PORT port = named_register(atom_id, name, offset);
    port.set_unregister_port();
    return port;
}
