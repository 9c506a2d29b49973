// The atom-to-cluster store: a process-wide store of what the mapping flow
// learns about atoms beside the configuration records: carry clusters (atoms
// of one piece of a carry chain with their z offsets), symbols recorded per
// logical port of an atom, and one symbol per (atom, key) and per (block, key).
#pragma once

#include <utility>
#include <vector>

#include "vsym.h"
#include "vx_export.h"

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;
class U2B2_LOGICAL_PORT;
class A2C_INTERFACE_IMPL;

class VX_EXPORT A2C_INTERFACE {
public:
    using CLUSTER = std::vector<std::pair<CDB_ATOM_NODE*, unsigned>>;

    // Internal error "s_instance == NULL" when the store exists.
    static A2C_INTERFACE* create_instance();
    static A2C_INTERFACE* get_instance() { return s_instance; }
    static A2C_INTERFACE* get_or_create_instance();
    // Internal error "s_instance != NULL" when there is none.
    static void destroy_instance();

    // Moves the implementation over; the source is left empty.
    A2C_INTERFACE(A2C_INTERFACE& other);
    A2C_INTERFACE& operator=(A2C_INTERFACE& other);
    ~A2C_INTERFACE();

    // A copy of the cluster is appended; its number is the count before.
    void add_cluster_of_atoms(const CLUSTER& cluster);
    unsigned get_num_clusters() const;
    const CLUSTER& get_cluster_of_atoms(unsigned cluster) const;
    void clear_atom_clusters();

    // The first value recorded for a key stays; a missing one reads as the null symbol.
    void set_atom_metadata(unsigned atom, VSYM key, VSYM value);
    VSYM get_atom_metadata(unsigned atom, VSYM key) const;
    void set_block_metadata(VSYM block, VSYM key, VSYM value);
    VSYM get_block_metadata(VSYM block, VSYM key) const;

    // Appends the symbol to the list of the term's logical port (repeats kept).
    void set_atom_mapping(CDB_ATOM_ITERM* term, VSYM symbol);
    void set_atom_mapping(CDB_ATOM_OTERM* term, VSYM symbol);
    // The port's list, or one shared empty list; read it at once (it moves
    // when the table grows).
    const std::vector<VSYM>& get_atom_mapping(const U2B2_LOGICAL_PORT& port) const;
    const std::vector<VSYM>& get_atom_mapping(CDB_ATOM_ITERM* term) const;
    const std::vector<VSYM>& get_atom_mapping(CDB_ATOM_OTERM* term) const;

protected:
    A2C_INTERFACE();

private:
    A2C_INTERFACE_IMPL* m_impl;
    static A2C_INTERFACE* s_instance;
};
