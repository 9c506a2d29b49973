// The Tcl package ::vornexa::u2b2_cdb: the one interface object that holds
// the compiler's chip database entry between commands, and the steps the
// commands share (the post-fit load, binding the Tcl atom netlist, reading
// and writing the routing-element netlist).
#pragma once

#include <string>

#include "vx_export.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_CHIP_DB_ENTRY;
class CDB_RE_NETLIST;

class VX_EXPORT U2B2_TCL_INTERFACE {
public:
    // The entry is not the interface object's to free: it belongs to the
    // compilation or to netlistscript.
    virtual void set_chip_db_entry(CDB_CHIP_DB_ENTRY* entry) = 0;
    virtual CDB_CHIP_DB_ENTRY* get_chip_db_entry() const = 0;
    virtual CDB_ATOM_NETLIST* get_atom_netlist() = 0;
    virtual CDB_RE_NETLIST* get_re_netlist() = 0;
    // The first node of the entry's atom netlist with the id (a linear search), or null.
    virtual CDB_ATOM_NODE* get_atom_node(unsigned atom_id) = 0;

    static U2B2_TCL_INTERFACE* get_instance() { return s_instance; }
    // Internal error "s_instance == NULL" when one exists.
    static U2B2_TCL_INTERFACE* create_instance(CDB_CHIP_DB_ENTRY* entry);
    static void destroy_instance();

protected:
    U2B2_TCL_INTERFACE() = default;
    virtual ~U2B2_TCL_INTERFACE() = default;

private:
    static U2B2_TCL_INTERFACE* s_instance;
};

// Exported with its type information, so that hosts and tests can downcast the
// interface object.
class VX_EXPORT U2B2_TCL_IMPL : public U2B2_TCL_INTERFACE {
public:
    explicit U2B2_TCL_IMPL(CDB_CHIP_DB_ENTRY* entry = nullptr) : m_entry(entry) {}
    void set_chip_db_entry(CDB_CHIP_DB_ENTRY* entry) override { m_entry = entry; }
    CDB_CHIP_DB_ENTRY* get_chip_db_entry() const override { return m_entry; }
    CDB_ATOM_NETLIST* get_atom_netlist() override;
    CDB_RE_NETLIST* get_re_netlist() override;
    CDB_ATOM_NODE* get_atom_node(unsigned atom_id) override;

private:
    CDB_CHIP_DB_ENTRY* m_entry;
};

// The post-fit load: binds the compilation's chip entry, device, layer-0
// chip, port map, walker, bundle and atom-to-cluster store; false without an
// interface object or when the die's data does not load.
VX_EXPORT bool u2b2_load_post_fit_db();
// Reads a routing-constraint file into the routing netlist over the atom
// netlist; false (the cause in `error`) when it cannot be read or built.
VX_EXPORT bool u2b2_read_re_netlist(const char* file_name, CDB_ATOM_NETLIST* atom_netlist, CDB_RE_NETLIST* re_netlist,
                                    std::string* error);
// Writes the entry's routing netlist; the writer's answer.
VX_EXPORT bool u2b2_write_re_netlist(const char* file_name, CDB_CHIP_DB_ENTRY* entry, std::string* error);
