#include "u2b2_cfg_db_manager.h"

#include "basicutil.h"
#include "dbm_pdb_helper_sys.h"
#include "dev_device.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "hiername.h"
#include "projectctl.h"
#include "routinggraph.h"

U2B2_CFG_DB_MANAGER* U2B2_CFG_DB_MANAGER::s_instance = nullptr;

namespace {
const char* const DB_NAME = "u2b2_db_cfg_db";

// The place information of the current device: each missing step is an
// internal error that names it.
const DYGR_DIE_INFO& current_route_die() {
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (!device) VX_INTERNAL_ERROR("There is no current device to locate atoms on");
    const DEV_DIE_INFO* die = device->get_die_info();
    if (!die) VX_INTERNAL_ERROR("The current device has no die information");
    const DYGR_DIE_INFO* route_die = die->cast_to_wrz_die_info();
    if (!route_die) VX_INTERNAL_ERROR("The current device's die is not a routing-graph die");
    if (!route_die->get_place_info()) VX_INTERNAL_ERROR("The current device's die has no place information");
    return *route_die;
}
}  // namespace

// ---- the singleton ---------------------------------------------------------

U2B2_CFG_DB_MANAGER* U2B2_CFG_DB_MANAGER::create_instance() {
    if (s_instance) VX_INTERNAL_ERROR("Cannot create singleton twice");
    s_instance = new U2B2_CFG_DB_MANAGER();
    return s_instance;
}

U2B2_CFG_DB_MANAGER* U2B2_CFG_DB_MANAGER::get_or_create_instance() {
    if (!s_instance) s_instance = new U2B2_CFG_DB_MANAGER();
    return s_instance;
}

void U2B2_CFG_DB_MANAGER::destroy_instance() {
    delete s_instance;
    s_instance = nullptr;
}

U2B2_CFG_DB_MANAGER::~U2B2_CFG_DB_MANAGER() {
    // The records' destructors reach the manager: keep it the singleton
    // while they run, so that none makes a second one.
    U2B2_CFG_DB_MANAGER* previous = s_instance;
    s_instance = this;
    for (U2B2_CFG_DB*& db : m_layer_dbs) {
        delete db;
        db = nullptr;
    }
    s_instance = previous;
    clear_all_locations();
}

// ---- layer databases -------------------------------------------------------

U2B2_CFG_DB* U2B2_CFG_DB_MANAGER::get_or_create(unsigned layer) {
    const std::size_t n = m_layer_dbs.size();
    if (layer >= n) m_layer_dbs.resize(static_cast<std::size_t>(layer) + 1 + n / 2, nullptr);
    if (!m_layer_dbs[layer]) m_layer_dbs[layer] = new U2B2_CFG_DB();
    return m_layer_dbs[layer];
}

void U2B2_CFG_DB_MANAGER::destroy(unsigned layer) {
    if (layer >= m_layer_dbs.size()) return;
    U2B2_CFG_DB* db = m_layer_dbs[layer];
    m_layer_dbs[layer] = nullptr;
    delete db;
}

void U2B2_CFG_DB_MANAGER::clear() {
    for (std::size_t layer = 0; layer < m_layer_dbs.size(); ++layer) destroy(static_cast<unsigned>(layer));
    m_layer_dbs.clear();
    clear_all_locations();
    clear_all_id_to_configs();
}

// ---- locations -------------------------------------------------------------

void U2B2_CFG_DB_MANAGER::set_location(unsigned atom, const GEN_COORD& location) {
    VX_ASSERT(!location.is_invalid());
    auto found = m_id_to_location.find(atom);
    if (!found.is_end()) {
        const unsigned old_layer = static_cast<unsigned>(found.get_value().get_i());
        if (old_layer < m_atom_ids_by_layer.size() && m_atom_ids_by_layer[old_layer])
            m_atom_ids_by_layer[old_layer]->erase(atom);
    }
    m_id_to_location[atom] = location;
    const unsigned layer = static_cast<unsigned>(location.get_i());
    if (layer >= m_atom_ids_by_layer.size()) m_atom_ids_by_layer.resize(static_cast<std::size_t>(layer) + 1, nullptr);
    if (!m_atom_ids_by_layer[layer]) m_atom_ids_by_layer[layer] = new ATOM_SET();
    m_atom_ids_by_layer[layer]->insert(atom);
}

unsigned U2B2_CFG_DB_MANAGER::place_global_id(const GEN_COORD& location, bool top_level) {
    const DYGR_PLACE_INFO* place = current_route_die().get_place_info();
    unsigned gid = place->get_global_id(0, location.get_x(), location.get_y(), location.get_z());
    if (top_level) {
        const DYGR_PLACE_HIERARCHY* hierarchy = place->get_hierarchy_info();
        if (hierarchy && hierarchy->get_parent(gid) != -1) gid = hierarchy->get_top_level_parent(gid);
    }
    return gid;
}

GEN_COORD U2B2_CFG_DB_MANAGER::get_location(unsigned atom, bool top_level) const {
    auto found = m_id_to_location.find(atom);
    if (found.is_end()) return GEN_COORD(0, 0, 0, -1);
    GEN_COORD location = found.get_value();
    if (!top_level) return location;
    const unsigned gid = place_global_id(location, true);
    DEV_LOCATION where;
    current_route_die().get_location(gid, where);
    location.set(where[DEV_LOCATION_X], where[DEV_LOCATION_Y], where[DEV_LOCATION_Z], location.get_i());
    return location;
}

unsigned U2B2_CFG_DB_MANAGER::get_global_id(unsigned atom, bool top_level) const {
    auto found = m_id_to_location.find(atom);
    if (found.is_end()) VX_INTERNAL_ERRORF("Location not found for atom id %u, call set_atom_locations first.", atom);
    return place_global_id(found.get_value(), top_level);
}

void U2B2_CFG_DB_MANAGER::clear_location(unsigned atom) {
    auto found = m_id_to_location.find(atom);
    if (found.is_end()) return;
    const unsigned layer = static_cast<unsigned>(found.get_value().get_i());
    if (layer < m_atom_ids_by_layer.size() && m_atom_ids_by_layer[layer]) m_atom_ids_by_layer[layer]->erase(atom);
    m_id_to_location.erase(atom);
}

void U2B2_CFG_DB_MANAGER::clear_all_locations() {
    for (ATOM_SET* atoms : m_atom_ids_by_layer) delete atoms;
    m_atom_ids_by_layer.clear();
    m_id_to_location.clear(false, false);
}

const U2B2_CFG_DB_MANAGER::ATOM_SET* U2B2_CFG_DB_MANAGER::get_atoms_on_layer(unsigned layer_id) const {
    VX_ASSERT(layer_id < m_atom_ids_by_layer.size());
    return m_atom_ids_by_layer[layer_id];
}

// ---- atom-to-record map ----------------------------------------------------

void U2B2_CFG_DB_MANAGER::set_config(unsigned atom, U2B2_CONFIG* config) { m_id_to_config[atom] = config; }

U2B2_CONFIG* U2B2_CFG_DB_MANAGER::get_config(unsigned atom) const {
    auto found = m_id_to_config.find(atom);
    return found.is_end() ? nullptr : found.get_value();
}

void U2B2_CFG_DB_MANAGER::clear_id_to_config(unsigned atom) { m_id_to_config.erase(atom); }

// ---- the project database --------------------------------------------------

std::string U2B2_CFG_DB_MANAGER::get_revision_name() { return dbm_pdb_current_revision_name(); }

void U2B2_CFG_DB_MANAGER::write_to_pdb() {
    VX_ASSERT(s_instance != NULL);
    dbm_pdb_write_object<U2B2_CFG_DB_MANAGER, PDB_CDB_SEG_BASE>(s_instance, get_revision_name(), DB_NAME, 9, 0);
}

void U2B2_CFG_DB_MANAGER::read_from_pdb() {
    VX_ASSERT(s_instance == NULL);
    s_instance = dbm_pdb_read_object<U2B2_CFG_DB_MANAGER, PDB_CDB_SEG_BASE>(get_revision_name(), DB_NAME);
}
