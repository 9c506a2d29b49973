// The netlist factory and the bridge's lookups.
#include "u2b2_netlist_factory.h"

#include "diagpost.h"

namespace U2B2_NETLIST {

// The term's routing-element id serves directly as the node id in the routing view. A bridge made
// over a routing netlist without nodes holds a null view, which is the case the first check looks
// for.
NODE_PTR ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP::get_equivalent_re_node(const OTERM_PTR& term) const {
    VX_ASSERT_TEXT(m_route_netlist != nullptr, "m_route_netlist != NULL");
    VX_ASSERT_TEXT(term.get() != nullptr, "term != NULL");
    return m_route_netlist->get_node(term->get_re_gid());
}

NODE_PTR ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP::get_equivalent_re_node(const ITERM_PTR& term) const {
    VX_ASSERT_TEXT(m_route_netlist != nullptr, "m_route_netlist != NULL");
    VX_ASSERT_TEXT(term.get() != nullptr, "term != NULL");
    return m_route_netlist->get_node(term->get_re_gid());
}

}  // namespace U2B2_NETLIST

U2B2_NETLIST::NETLIST* U2B2_NETLIST_FACTORY::create(const U2B2_CONFIG*, CDB_RE_NETLIST* re_netlist) {
    return new U2B2_NETLIST::ROUTE_NETLIST(re_netlist);
}

U2B2_NETLIST::NETLIST* U2B2_NETLIST_FACTORY::create(const U2B2_CONFIG*, CDB_ATOM_NETLIST* atom_netlist,
                                                    ATOM_NETLIST_LOCAL_DATA* local_data) {
    return new U2B2_NETLIST::ATOM_NETLIST(atom_netlist, local_data);
}

U2B2_NETLIST::NETLIST* U2B2_NETLIST_FACTORY::create_atom_netlist(CDB_CHIP_DB_ENTRY* entry) {
    return new U2B2_NETLIST::ATOM_NETLIST_PROTOTYPE(entry, 0);
}

U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE* U2B2_NETLIST_FACTORY::create_bridge(const U2B2_CONFIG*,
                                                                              CDB_ATOM_NETLIST* atom_netlist,
                                                                              CDB_RE_NETLIST* re_netlist,
                                                                              ATOM_NETLIST_LOCAL_DATA* local_data) {
    VX_ASSERT_TEXT(re_netlist != nullptr, "re_netlist != NULL");
    U2B2_NETLIST::NETLIST* atoms = new U2B2_NETLIST::ATOM_NETLIST(atom_netlist, local_data);
    U2B2_NETLIST::NETLIST* routes = nullptr;
    if (re_netlist->has_nodes()) {
        // Until the bridge exists, only this function knows the atom view. If building the routing
        // view throws, the view is deleted here and the exception passes on unchanged, so the
        // caller gets either a complete bridge or nothing to free.
        try {
            routes = new U2B2_NETLIST::ROUTE_NETLIST(re_netlist);
        } catch (...) {
            delete atoms;
            throw;
        }
    }
    // Deleting the bridge leaves both views alive. Whoever deletes it must first take
    // m_atom_netlist and m_route_netlist from it, or the views can no longer be reached; the
    // second may be null.
    return new U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP(atoms, routes);
}
