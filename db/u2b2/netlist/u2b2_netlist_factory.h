// Where netlist views are made: an atom view, a prototype atom view, a
// routing view, or a bridge that holds an atom view and a routing view and
// answers the routing node equivalent to an atom term. Every result is new
// and the caller's; a bridge owns neither of its views.
#pragma once

#include "u2b2_atom_netlist.h"
#include "u2b2_atom_netlist_local_data.h"
#include "u2b2_route_netlist.h"
#include "vx_export.h"

class CDB_CHIP_DB_ENTRY;
class U2B2_CONFIG;

namespace U2B2_NETLIST {

// The bridge the factory makes: the lookups over the views it holds.
class VX_EXPORT ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP : public ATOM_ROUTE_NETLIST_BRIDGE_IMPL {
public:
    ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP(NETLIST* atom_netlist, NETLIST* route_netlist)
        : ATOM_ROUTE_NETLIST_BRIDGE_IMPL(atom_netlist, route_netlist) {}
    NODE_PTR get_equivalent_re_node(const OTERM_PTR& term) const override;
    NODE_PTR get_equivalent_re_node(const ITERM_PTR& term) const override;
};

}  // namespace U2B2_NETLIST

class VX_EXPORT U2B2_NETLIST_FACTORY {
public:
    // The record argument of the operations that take one is not used.
    static U2B2_NETLIST::NETLIST* create(const U2B2_CONFIG* config, CDB_RE_NETLIST* re_netlist);
    static U2B2_NETLIST::NETLIST* create(const U2B2_CONFIG* config, CDB_ATOM_NETLIST* atom_netlist,
                                         ATOM_NETLIST_LOCAL_DATA* local_data);
    static U2B2_NETLIST::NETLIST* create_atom_netlist(CDB_CHIP_DB_ENTRY* entry);
    // The routing view is null when the routing netlist has no nodes.
    static U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE* create_bridge(const U2B2_CONFIG* config,
                                                                   CDB_ATOM_NETLIST* atom_netlist,
                                                                   CDB_RE_NETLIST* re_netlist,
                                                                   ATOM_NETLIST_LOCAL_DATA* local_data);
};
