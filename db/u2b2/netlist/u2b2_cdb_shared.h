// How the mapping flow reaches the current device and the compiler's chip
// database entry: the device helpers (basic data, routing-graph die, route
// and place information, place-block hierarchy), the chip-entry accessors and
// the top-level location of an atom. A missing device, die, piece of die
// information or entry is an internal error that names what is missing.
#pragma once

#include "chipentries.h"
#include "dstr_translator.h"
#include "vgl_types.h"
#include "vx_export.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_RE_NETLIST;
class DEV_BASIC_INFO;
class DYGR_DIE_INFO;
class DYGR_PLACE_HIERARCHY;
class DYGR_PLACE_INFO;
class DYGR_ROUTE_INFO;

VX_EXPORT const DEV_BASIC_INFO* u2b2_current_basic_info();
VX_EXPORT const DYGR_DIE_INFO* u2b2_current_route_die();
VX_EXPORT const DYGR_ROUTE_INFO* u2b2_current_route_info();
VX_EXPORT const DYGR_PLACE_INFO* u2b2_current_place_info();
VX_EXPORT const DYGR_PLACE_HIERARCHY* u2b2_current_place_hierarchy();

VX_EXPORT DEV_FAMILY_ENUM u2b2_get_family_enum();
VX_EXPORT DEV_PART_ENUM u2b2_get_part_enum();
VX_EXPORT CDB_ATOM_NETLIST* u2b2_get_atom_netlist(CDB_CHIP_DB_ENTRY* entry);
VX_EXPORT CDB_RE_NETLIST* u2b2_get_re_netlist(CDB_CHIP_DB_ENTRY* entry);
VX_EXPORT CDB_RE_FOREST* u2b2_get_blc_re_network(CDB_CHIP_DB_ENTRY* entry);
VX_EXPORT CDB_RE_FOREST* u2b2_get_fcd_re_network(CDB_CHIP_DB_ENTRY* entry);
// X, Y and Z of the block at the top of the placement's hierarchy, and 0.
VX_EXPORT GEN_COORD u2b2_get_top_level_location(const CDB_ATOM_NODE* atom);

// Makes the current bundle one over `atom_netlist`: a bundle bound to another
// netlist (an earlier read's) is replaced by one over the same chip, port-map
// database and walker, so that nothing reaches that netlist through it.
// Nothing happens without a bundle.
VX_EXPORT void u2b2_bind_bundle_atom_netlist(CDB_ATOM_NETLIST* atom_netlist);
// Forgets what the mapping holds of the design read before: the records,
// locations and atom-to-record map of the store, the chips above layer 0,
// the settings of the bundle's chip, its port maps, its walker and the carry
// chains' clusters. The objects themselves stay, ready for the next run.
VX_EXPORT void u2b2_forget_mapped_design();
