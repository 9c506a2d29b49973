// Local data of atom views and the prototype view.
#include "u2b2_atom_netlist_local_data.h"

#include "chipentries.h"
#include "diagpost.h"
#include "u2b2_cdb_shared.h"
#include "u2b2_proxy_iterator.h"

void ATOM_NETLIST_LOCAL_DATA::set_location(int id, const DEV_LOCATION& location) {
    // Searching first means a second value for an id stops here, before the table has to deal with
    // a duplicate key.
    auto found = m_id_to_location.find(id);
    VX_ASSERT_TEXT(found == m_id_to_location.end(), "found == m_id_to_location.end()");
    m_id_to_location.insert(id, location);
}

void ATOM_NETLIST_LOCAL_DATA::set_lutmask(int id, uint64_t mask) {
    auto found = m_id_to_lutmask.find(id);
    VX_ASSERT_TEXT(found == m_id_to_lutmask.end(), "found == m_id_to_lutmask.end()");
    m_id_to_lutmask.insert(id, mask);
}

DEV_LOCATION ATOM_NETLIST_LOCAL_DATA::get_location(int id) const {
    auto found = m_id_to_location.find(id);
    VX_ASSERT_TEXT(found != m_id_to_location.end(), "found != m_id_to_location.end()");
    return found.get_value();
}

void ATOM_NETLIST_LOCAL_DATA::get_lutmask(int id, uint64_t& mask) const {
    auto found = m_id_to_lutmask.find(id);
    VX_ASSERT_TEXT(found != m_id_to_lutmask.end(), "found != m_id_to_lutmask.end()");
    mask = found.get_value();
}

namespace U2B2_NETLIST {

// The group narrows the iteration alone: the id table of the base is built over the entry's whole
// netlist, so a lookup by id also finds nodes outside the chosen group.
ATOM_NETLIST_PROTOTYPE::ATOM_NETLIST_PROTOTYPE(CDB_CHIP_DB_ENTRY* entry, int group)
    : ATOM_NETLIST(u2b2_get_atom_netlist(entry), nullptr), m_group(group) {
    if (!m_atom_netlist) return;
    for (auto it = m_atom_netlist->begin_node_list(); it != m_atom_netlist->end_node_list(); ++it) {
        if (!*it) continue;
        // Both groups are made at the first non-null node. Without one the vector stays empty and
        // chosen_group() falls back on its own empty group.
        if (m_node_groups.empty()) m_node_groups.resize(2);
        m_node_groups[1].push_back(*it);
    }
}

ATOM_NETLIST_PROTOTYPE::~ATOM_NETLIST_PROTOTYPE() = default;

const ATOM_NETLIST_PROTOTYPE::GROUP& ATOM_NETLIST_PROTOTYPE::chosen_group() const {
    // Static, so the returned reference outlives the call, and begin and end of an unknown group
    // come from the same vector and compare equal.
    static const GROUP empty;
    if (m_group < 0 || static_cast<std::size_t>(m_group) >= m_node_groups.size()) return empty;
    return m_node_groups[static_cast<std::size_t>(m_group)];
}

// The iterators point into m_node_groups, so they must not outlive this view.
NODE_ITERATOR_PTR ATOM_NETLIST_PROTOTYPE::node_begin() const {
    return make_range<NODE_PTR, ALLOCATOR<ATOM_NODE, CDB_ATOM_NODE>>(chosen_group().begin());
}

NODE_ITERATOR_PTR ATOM_NETLIST_PROTOTYPE::node_end() const {
    return make_range<NODE_PTR, ALLOCATOR<ATOM_NODE, CDB_ATOM_NODE>>(chosen_group().end());
}

}  // namespace U2B2_NETLIST
