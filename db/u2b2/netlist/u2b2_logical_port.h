// Logical ports: one bit of one port of one atom (atom id, port symbol in the
// ITERM, OTERM or REGISTER namespace, bit offset), with the register and
// unregister flags as part of the identity. The key of the port-map tables.
#pragma once

#include <cstdint>
#include <string>

#include "pdb_sys.h"
#include "vsym.h"
#include "vx_export.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;

class VX_EXPORT U2B2_LOGICAL_PORT : public PDB_OBJECT<U2B2_LOGICAL_PORT> {
    PDB_PERSISTENT_CLASS(U2B2_LOGICAL_PORT, PDB_CDB_SEG_BASE)

public:
    // Namespace symbols of the port symbols, and the unset value; set at load.
    static const VSYM ITERM;
    static const VSYM OTERM;
    static const VSYM REGISTER;
    static const unsigned ILLEGAL;

    U2B2_LOGICAL_PORT();
    // Refuses a port symbol outside the three namespaces.
    U2B2_LOGICAL_PORT(unsigned atom_id, VSYM port, unsigned offset);
    explicit U2B2_LOGICAL_PORT(const CDB_ATOM_ITERM* iterm);
    explicit U2B2_LOGICAL_PORT(const CDB_ATOM_OTERM* oterm);
    U2B2_LOGICAL_PORT(const U2B2_LOGICAL_PORT& other) = default;
    U2B2_LOGICAL_PORT& operator=(const U2B2_LOGICAL_PORT& other) = default;
    ~U2B2_LOGICAL_PORT() = default;

    unsigned get_atom_id() const { return m_atom_id; }
    void set_atom_id(unsigned atom_id) { m_atom_id = atom_id; }
    VSYM get_port_id() const { return m_port_id; }
    void set_port_id(VSYM port) { m_port_id = port; }
    unsigned get_port_offset() const { return m_port_offset; }
    void set_port_offset(unsigned offset) { m_port_offset = offset; }
    void set_register_port() { m_is_register = true; }
    bool is_register_port() const { return m_is_register; }
    void set_unregister_port() { m_is_unregister = true; }
    bool is_unregister_port() const { return m_is_unregister; }

private:
    friend struct U2B2_LOGICAL_PORT_OPS;
    unsigned m_atom_id;
    VSYM m_port_id;
    unsigned m_port_offset;
    bool m_is_register;
    bool m_is_unregister;
};

// Key operations of hash tables keyed by logical ports.
struct VX_EXPORT U2B2_LOGICAL_PORT_OPS {
    // (atom * 257 + 32629233 + symbol id) * 257 + offset, wrapping; the flags
    // do not enter.
    static uint32_t hash(const U2B2_LOGICAL_PORT& p) {
        return (p.m_atom_id * 257u + 32629233u + p.m_port_id.id()) * 257u + p.m_port_offset;
    }
    static bool equal(const U2B2_LOGICAL_PORT& a, const U2B2_LOGICAL_PORT& b) {
        return a.m_atom_id == b.m_atom_id && a.m_port_id == b.m_port_id && a.m_port_offset == b.m_port_offset &&
               a.m_is_register == b.m_is_register && a.m_is_unregister == b.m_is_unregister;
    }
    // Lexicographic over atom, symbol (by text), offset, then the two flags.
    static bool less(const U2B2_LOGICAL_PORT& a, const U2B2_LOGICAL_PORT& b);
};

// Register and unregister ports named by the caller.
class VX_EXPORT U2B2_LOGICAL_PORT_FACTORY {
public:
    static U2B2_LOGICAL_PORT create_register_port(unsigned atom_id, const char* name, unsigned offset);
    static U2B2_LOGICAL_PORT create_unregister_port(unsigned atom_id, const char* name, unsigned offset);
    static U2B2_LOGICAL_PORT create_register_port(unsigned atom_id, const std::string& name, unsigned offset) {
        return create_register_port(atom_id, name.c_str(), offset);
    }
    static U2B2_LOGICAL_PORT create_unregister_port(unsigned atom_id, const std::string& name, unsigned offset) {
        return create_unregister_port(atom_id, name.c_str(), offset);
    }
};
