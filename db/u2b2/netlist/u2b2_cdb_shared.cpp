// The device helpers and chip-entry accessors.
#include "u2b2_cdb_shared.h"

#include "cellnetlist.h"
#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_db.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "routinggraph.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_port_map_db.h"

namespace {

// The device is looked up anew on each call and nothing is cached, so the helpers below follow a
// change of the current device. They receive a reference and need no null test of their own.
const DEV_DEVICE& current_device() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (!device) VX_INTERNAL_ERROR("There is no current device");
    return *device;
}

// Checks the entry only. What the accessors below read from it is handed on as it is, null
// included, so a caller such as process_carry_chains tests the netlist itself.
CDB_CHIP_DB_ENTRY& entry_of(CDB_CHIP_DB_ENTRY* entry) {
    if (!entry) VX_INTERNAL_ERROR("The chip database entry is null");
    return *entry;
}

}  // namespace

const DEV_BASIC_INFO* u2b2_current_basic_info() {
    const DEV_BASIC_INFO* basic = current_device().get_basic_info();
    if (!basic) VX_INTERNAL_ERROR("The current device has no basic information");
    return basic;
}

// Two different failures are told apart: a device without a die, and a die whose cast to the
// routing-graph form gives null. The route and place helpers start from this result.
const DYGR_DIE_INFO* u2b2_current_route_die() {
    const DEV_DIE_INFO* die = current_device().get_die_info();
    if (!die) VX_INTERNAL_ERROR("The current device has no die information");
    const DYGR_DIE_INFO* route_die = die->cast_to_wrz_die_info();
    if (!route_die) VX_INTERNAL_ERROR("The current device's die is not a routing-graph die");
    return route_die;
}

const DYGR_ROUTE_INFO* u2b2_current_route_info() {
    const DYGR_ROUTE_INFO* info = u2b2_current_route_die()->get_route_info();
    if (!info) VX_INTERNAL_ERROR("The current device's die has no route information");
    return info;
}

const DYGR_PLACE_INFO* u2b2_current_place_info() {
    const DYGR_PLACE_INFO* info = u2b2_current_route_die()->get_place_info();
    if (!info) VX_INTERNAL_ERROR("The current device's die has no place information");
    return info;
}

// Last link of the chain device, die, place information, hierarchy. Each helper checks its own
// link, so the error names the first one that is missing.
const DYGR_PLACE_HIERARCHY* u2b2_current_place_hierarchy() {
    const DYGR_PLACE_HIERARCHY* hierarchy = u2b2_current_place_info()->get_hierarchy_info();
    if (!hierarchy) VX_INTERNAL_ERROR("The current device's place information has no block hierarchy");
    return hierarchy;
}

DEV_FAMILY_ENUM u2b2_get_family_enum() { return u2b2_current_basic_info()->get_family_enum(); }

DEV_PART_ENUM u2b2_get_part_enum() { return u2b2_current_basic_info()->get_part_enum(); }

CDB_ATOM_NETLIST* u2b2_get_atom_netlist(CDB_CHIP_DB_ENTRY* entry) { return entry_of(entry).get_atom_netlist(); }

CDB_RE_NETLIST* u2b2_get_re_netlist(CDB_CHIP_DB_ENTRY* entry) { return entry_of(entry).get_re_netlist(); }

CDB_RE_FOREST* u2b2_get_blc_re_network(CDB_CHIP_DB_ENTRY* entry) { return entry_of(entry).get_blc_re_network(); }

CDB_RE_FOREST* u2b2_get_fcd_re_network(CDB_CHIP_DB_ENTRY* entry) { return entry_of(entry).get_fcd_re_network(); }

GEN_COORD u2b2_get_top_level_location(const CDB_ATOM_NODE* atom) {
    if (!atom) VX_INTERNAL_ERROR("The atom is null");
    const DYGR_DIE_INFO* die = u2b2_current_route_die();
    const DYGR_PLACE_HIERARCHY* hierarchy = u2b2_current_place_hierarchy();
    unsigned gid = atom->get_location_index();
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    // A parent of -1 marks a block that is already at the top, and its id is kept. Any other block
    // is replaced by its top-level parent before the die is asked for coordinates.
    if (hierarchy->get_parent(gid) != -1) gid = hierarchy->get_top_level_parent(gid);
    DEV_LOCATION location;
    die->get_location(gid, location);
    return GEN_COORD(location[DEV_LOCATION_X], location[DEV_LOCATION_Y], location[DEV_LOCATION_Z], 0);
}

void u2b2_bind_bundle_atom_netlist(CDB_ATOM_NETLIST* atom_netlist) {
    DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    // A bundle already over this netlist is left alone, so calling again with the same netlist
    // keeps pointers to the bundle valid.
    if (!bundle || bundle->get_atom_netlist() == atom_netlist) return;
    // The new bundle takes its chip, port maps and walker from the old one, so it must be built
    // before the old one is destroyed.
    DBCM_BUNDLE* bound =
        new DBCM_BUNDLE(bundle->get_chip(), atom_netlist, bundle->get_port_map_db(), bundle->get_blc_walker());
    // The singleton deletes the bundle only, never the objects inside it.
    DBCM_BUNDLE_SINGLETON::destroy_instance();
    DBCM_BUNDLE_SINGLETON::create_instance(bound);
}

// Each holder is looked up first and skipped when absent, so this may run before any mapping has
// created them.
void u2b2_forget_mapped_design() {
    if (U2B2_CFG_DB_MANAGER* mgr = U2B2_CFG_DB_MANAGER::get_instance()) mgr->clear();
    if (A2C_INTERFACE* a2c = A2C_INTERFACE::get_instance()) a2c->clear_atom_clusters();
    // Chips are numbered by layer. With three chips, those of layers 1 and 2 go and the chip of
    // layer 0 stays.
    if (DBCM_DB_MANAGER* chips = DBCM_DB_MANAGER::get_instance())
        if (chips->get_num_chips() > 1) chips->delete_chips_for_layer_and_above(1);
    if (DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle()) {
        // The chip, port maps and walker are reset in place because the bundle goes on pointing to
        // them.
        if (DBCM_CHIP* chip = bundle->get_chip()) chip->reset();
        if (U2B2_PORT_MAP_DB* port_maps = bundle->get_port_map_db()) port_maps->reset();
        if (U2B2_BLC_WALKER* walker = bundle->get_blc_walker()) walker->reset();
    }
}
