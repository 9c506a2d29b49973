#include "u2b2_logical_port.h"

#include "cellnetlist.h"
#include "diagpost.h"
#include "portstrings.h"

U2B2_LOGICAL_PORT::U2B2_LOGICAL_PORT()
    : m_atom_id(ILLEGAL), m_port_id(VSYM::NULL_VALUE), m_port_offset(ILLEGAL), m_is_register(false),
      m_is_unregister(false) {}

U2B2_LOGICAL_PORT::U2B2_LOGICAL_PORT(unsigned atom_id, VSYM port, unsigned offset)
    : m_atom_id(atom_id), m_port_id(port), m_port_offset(offset), m_is_register(false), m_is_unregister(false) {
    const VSYM name_space = port.get_namespace();
    if (name_space == REGISTER || name_space == ITERM || name_space == OTERM) return;
    MSG_INTERNAL_ERROR::reportf(VX_MODULE_TAG, "u2b2_port_map_db_sys", __LINE__,
                                "Port name %s is not a REGISTER, ITERM or OTERM", port.get_full_name().c_str());
}

U2B2_LOGICAL_PORT::U2B2_LOGICAL_PORT(const CDB_ATOM_ITERM* iterm)
    : m_is_register(false), m_is_unregister(false) {
    if (iterm == nullptr) MSG_INTERNAL_ERROR::report("iterm != NULL", VX_MODULE_TAG, "u2b2_port_map_db", __LINE__);
    m_atom_id = iterm->get_my_node()->get_id();
    const DBS_TRANSLATOR names;
    m_port_id = ITERM_SYMBOL(names.get_debug_string_name(iterm->get_any_usage_as()));
    m_port_offset = iterm->get_literal_index();
}

U2B2_LOGICAL_PORT::U2B2_LOGICAL_PORT(const CDB_ATOM_OTERM* oterm)
    : m_is_register(false), m_is_unregister(false) {
    if (oterm == nullptr) MSG_INTERNAL_ERROR::report("oterm != NULL", VX_MODULE_TAG, "u2b2_port_map_db", __LINE__);
    m_atom_id = oterm->get_my_node()->get_id();
    const DBS_TRANSLATOR names;
    m_port_id = OTERM_SYMBOL(names.get_debug_string_name(oterm->get_any_usage_as()));
    m_port_offset = oterm->get_literal_index();
}

bool U2B2_LOGICAL_PORT_OPS::less(const U2B2_LOGICAL_PORT& a, const U2B2_LOGICAL_PORT& b) {
    if (a.m_atom_id != b.m_atom_id) return a.m_atom_id < b.m_atom_id;
    if (a.m_port_id != b.m_port_id) return a.m_port_id < b.m_port_id;
    if (a.m_port_offset != b.m_port_offset) return a.m_port_offset < b.m_port_offset;
    if (a.m_is_register != b.m_is_register) return !a.m_is_register;
    if (a.m_is_unregister != b.m_is_unregister) return !a.m_is_unregister;
    return false;
}

U2B2_LOGICAL_PORT U2B2_LOGICAL_PORT_FACTORY::create_register_port(unsigned atom_id, const char* name,
                                                                  unsigned offset) {
    static const VSYM name_space = VSYM::use_namespace("REGISTER");
    U2B2_LOGICAL_PORT port(atom_id, VSYM::use(name_space, name), offset);
    port.set_register_port();
    return port;
}

U2B2_LOGICAL_PORT U2B2_LOGICAL_PORT_FACTORY::create_unregister_port(unsigned atom_id, const char* name,
                                                                    unsigned offset) {
    static const VSYM name_space = VSYM::use_namespace("REGISTER");
    U2B2_LOGICAL_PORT port(atom_id, VSYM::use(name_space, name), offset);
    port.set_unregister_port();
    return port;
}
