// Per-atom overrides of an atom view (a location and a LUT mask per atom id,
// each set once), and the prototype view whose node iteration runs over one
// group of the chip entry's nodes.
#pragma once

#include <vector>

#include "dev_location.h"
#include "u2b2_atom_netlist.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"

class CDB_CHIP_DB_ENTRY;

class VX_EXPORT ATOM_NETLIST_LOCAL_DATA {
public:
    ATOM_NETLIST_LOCAL_DATA() = default;
    ATOM_NETLIST_LOCAL_DATA(const ATOM_NETLIST_LOCAL_DATA& other) = default;
    ATOM_NETLIST_LOCAL_DATA& operator=(const ATOM_NETLIST_LOCAL_DATA& other) = default;
    ~ATOM_NETLIST_LOCAL_DATA() = default;

    // An id that already has a value is an internal error.
    void set_location(int id, const DEV_LOCATION& location);
    void set_lutmask(int id, uint64_t mask);
    // An id without a value is an internal error.
    DEV_LOCATION get_location(int id) const;
    void get_lutmask(int id, uint64_t& mask) const;

private:
    VTL_HASH_LITE<int, uint64_t, VTL_OPS<int>> m_id_to_lutmask;
    VTL_HASH_LITE<int, DEV_LOCATION, VTL_OPS<int>> m_id_to_location;
};

namespace U2B2_NETLIST {

class VX_EXPORT ATOM_NETLIST_PROTOTYPE : public ATOM_NETLIST {
public:
    // Every non-null node of the entry's netlist goes to group 1; group 0
    // stays empty. A group other than 0 and 1, or a netlist without non-null
    // nodes, iterates an empty range.
    ATOM_NETLIST_PROTOTYPE(CDB_CHIP_DB_ENTRY* entry, int group);
    ~ATOM_NETLIST_PROTOTYPE() override;

    NODE_ITERATOR_PTR node_begin() const override;
    NODE_ITERATOR_PTR node_end() const override;

    int get_group() const { return m_group; }

private:
    using GROUP = std::vector<CDB_ATOM_NODE*>;
    const GROUP& chosen_group() const;

    int m_group;
    std::vector<GROUP> m_node_groups;
};

}  // namespace U2B2_NETLIST
