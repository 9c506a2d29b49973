// The timing-analysis interface.
#include "u2b2_sta_interface.h"

#include "cellnetlist.h"
#include "dbcm_chip.h"
#include "dbcm_coordinate.h"
#include "dbcm_db.h"
#include "dev_location.h"
#include "diagpost.h"
#include "routinggraph.h"
#include "u2b2_cdb_shared.h"
#include "u2b2_cfg_db_manager.h"

// Finds the block that holds an atom and, through it, the chip instance. A location recorded by
// the configuration-store manager wins over the atom's own placement, and get_instance() uses the
// result twice: its layer selects the chip, its coordinates the instance on that chip.
GEN_COORD u2b2_get_atom_block_location(const CDB_ATOM_NODE* atom) {
    const GEN_COORD recorded = U2B2_CFG_DB_MANAGER::get_or_create_instance()->get_location(atom->get_id(), true);
    // An i of -1 marks an atom with no recorded location.
    if (recorded.get_i() != -1) return recorded;
    unsigned gid = atom->get_location_index();
    if (gid == DEV_ILLEGAL_GLOBAL_ID) VX_INTERNAL_ERRORF("No location can be found for atom %u", atom->get_id());
    const DYGR_PLACE_HIERARCHY* hierarchy = u2b2_current_place_hierarchy();
    // A nested block is replaced by its top-level block; a parent of -1 means that the id is
    // already at the top.
    if (hierarchy->get_parent(gid) != -1) gid = hierarchy->get_top_level_parent(gid);
    DEV_LOCATION location;
    u2b2_current_route_die()->get_location(gid, location);
    return GEN_COORD(location[DEV_LOCATION_X], location[DEV_LOCATION_Y], location[DEV_LOCATION_Z], 0);
}

DBCM_INSTANCE& U2B2_STA_INTERFACE::get_instance(CDB_ATOM_NODE* atom, unsigned& layer) {
    VX_ASSERT_TEXT(atom != nullptr, "node != NULL");
    const GEN_COORD location = u2b2_get_atom_block_location(atom);
    // For an atom located by its placement this is 0, so chip 0 is used.
    layer = static_cast<unsigned>(location.get_i());
    DBCM_CHIP* chip = DBCM_DB_MANAGER::get_or_create_instance()->get_chip(layer);
    VX_ASSERT_TEXT(chip != nullptr, "chip != NULL");
    return chip->get_instance(DBCM_COORDINATE(location));
}
