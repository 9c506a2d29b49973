// One run of the mapping flow: modules loaded for the family, the bridge and
// the abstraction built, the bundle's chip, port map and walker made or
// reset, atoms located, then per layer the records created, grouped,
// populated, translated, port-mapped and port-inversion-mapped.
#include "u2b2_director.h"

#include <memory>
#include <string>

#include "basicutil.h"
#include "dbcm_bundle.h"
#include "dbcm_db.h"
#include "dbcm_device.h"
#include "diagpost.h"
#include "regressmode.h"
#include "startupopts.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cdb_shared.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config_creator_module.h"
#include "u2b2_director_debug.h"
#include "u2b2_module.h"
#include "u2b2_netlist_factory.h"
#include "u2b2_port_map_db.h"
#include "u2b2_port_mapping_coverage_check_op.h"

namespace {

const char* const TAG = "U2B2_CORE";

// The dump counters of the process: one digit per file name, so ten dumps of each kind.
unsigned s_port_map_dump_count = 0;
unsigned s_chip_dump_count = 0;

// The digit of the next dump of a kind; an eleventh dump is an internal error.
unsigned next_call_number(unsigned& counter) {
    const unsigned call_number = counter;
    VX_ASSERT_TEXT(call_number < 10, "call_number < 10");
    ++counter;
    return call_number;
}

// A file name whose digit 0 is replaced by the call number.
std::string numbered(const char* name, unsigned call_number) {
    std::string text(name);
    text[text.rfind('0')] = static_cast<char>('0' + call_number);
    return text;
}

// Frees the bridge, both of its views and the abstraction at the end of the run.
struct RUN_NETLISTS {
    U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL* bridge = nullptr;
    U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* abstraction = nullptr;
    ~RUN_NETLISTS() {
        if (bridge) {
            delete bridge->m_atom_netlist;
            delete bridge->m_route_netlist;
            delete bridge;
        }
        delete abstraction;
    }
};

}  // namespace

template <class F>
void U2B2_DIRECTOR::for_each_record(const char* step, const U2B2_CFG_DB* db, F f) const {
    GEN_PROFILER profile(TAG, step);
    const U2B2_MODULE_REGISTRY* modules = U2B2_MODULE_REGISTRY::get_instance();
    for (auto it = db->begin(); it != db->end(); ++it) {
        U2B2_MODULE* module = modules->get_module(it->second->get_module());
        if (is_skipped(it->second, module)) continue;
        GEN_PROFILER module_scope(TAG, module->get_type().cname());
        f(module, it->second);
    }
}

bool U2B2_DIRECTOR::is_skipped(const U2B2_CONFIG* config, const U2B2_MODULE* module) const {
    return !m_args.is_post_fit() && config->is_empty() && !module->run_on_empty_blocks();
}

void U2B2_DIRECTOR::work(CDB_CHIP_DB_ENTRY* entry, const U2B2_DIRECTOR_ARGS& args) {
    GEN_PROFILER profile(TAG, "U2B2_DIRECTOR::work");
    m_args = args;
    U2B2_MODULE_REGISTRY* modules = U2B2_MODULE_REGISTRY::get_or_create_instance();
    VX_ASSERT_TEXT(modules != nullptr, "modules != NULL");
    modules->register_modules(u2b2_get_family_enum());
    try {
        CDB_ATOM_NETLIST* atom_netlist = u2b2_get_atom_netlist(entry);
        VX_ASSERT_TEXT(atom_netlist != nullptr, "atom_netlist != NULL");
        CDB_RE_NETLIST* re_netlist = u2b2_get_re_netlist(entry);
        VX_ASSERT_TEXT(re_netlist != nullptr, "re_netlist != NULL");

        RUN_NETLISTS netlists;
        netlists.bridge = static_cast<U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(
            U2B2_NETLIST_FACTORY::create_bridge(nullptr, atom_netlist, re_netlist, nullptr));
        U2B2_NETLIST::NETLIST* atom_view = netlists.bridge->m_atom_netlist;
        netlists.abstraction = new U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION(atom_netlist);

        initialize(entry, args);

        DBCM_DB_MANAGER* chips = DBCM_DB_MANAGER::get_or_create_instance();
        if (chips->get_num_chips() > 1) chips->delete_chips_for_layer_and_above(1);

        DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
        DBCM_CHIP* chip0 = bundle->get_chip();
        VX_ASSERT_TEXT(chip0 != nullptr, "chip != NULL");
        const DBCM_DEVICE* device = bundle->get_device();
        U2B2_PORT_MAP_DB* port_map_db = bundle->get_port_map_db();
        VX_ASSERT_TEXT(port_map_db != nullptr, "port_map_db != NULL");

        U2B2_CFG_DB_MANAGER* mgr = U2B2_CFG_DB_MANAGER::get_or_create_instance();
        VX_ASSERT_TEXT(mgr != nullptr, "mgr != NULL");

        // The clusters of an earlier run are cut again from this netlist's chains.
        if (A2C_INTERFACE* a2c = A2C_INTERFACE::get_instance()) a2c->clear_atom_clusters();
        U2B2_CONFIG_CREATOR_MODULE::process_carry_chains(entry);
        U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(entry);

        const unsigned layers = mgr->get_num_layers();
        for (unsigned layer = 0; layer < layers; ++layer) {
            U2B2_CFG_DB* db = mgr->get_or_create(layer);
            create_configs(device, db, layer);
            group_atoms(atom_view, device, db, layer);
            populate_configs(db, entry, device, netlists.bridge, netlists.abstraction);
            DBCM_CHIP* chip = layer == 0 ? chip0 : chips->create_sparse_chip(device, layer);
            translate(db, chip);
            port_map_timing(port_map_db, db, chip);
            port_map_top_level(port_map_db, db, chip);
            rpi_map(port_map_db, db, chip);
            mgr->destroy(layer);
        }

        if (tst_is_regtest_mode() || cfg_is_on("u2b2_dump_port_maps")) {
            GEN_PROFILER dump(TAG, "Write port map debug files");
            const unsigned call_number = next_call_number(s_port_map_dump_count);
            const DBCM_CHIP* chip = DBCM_BUNDLE_SINGLETON::get_bundle()->get_chip();
            VX_ASSERT_TEXT(chip != nullptr, "chip != NULL");
            const DBCM_DEVICE* chip_device = chip->get_device();
            VX_ASSERT_TEXT(chip_device != nullptr, "device != NULL");
            port_map_db->debug_dump(numbered("U2B2_TOP_LEVEL_PORT_MAP_DB_0.txt", call_number).c_str(), TOP_LEVEL,
                                    chip_device);
            port_map_db->debug_dump(numbered("U2B2_TIMING_PORT_MAP_DB_0.txt", call_number).c_str(), TIMING,
                                    chip_device);
        }
        if (cfg_is_on("u2b2_write_chip_debug_file")) {
            GEN_PROFILER dump(TAG, "Write chip debug file");
            const unsigned call_number = next_call_number(s_chip_dump_count);
            const DBCM_CHIP* chip = DBCM_BUNDLE_SINGLETON::get_bundle()->get_chip();
            VX_ASSERT_TEXT(chip != nullptr, "chip != NULL");
            chip->write_debug_file(numbered("U2B2_CHIP_DEBUG_FILE_0.txt", call_number).c_str());
        }
    } catch (...) {
        // A failed run leaves no module loaded, so that the next run can register again, and no
        // layer database whose records point at this run's freed netlists.
        if (U2B2_CFG_DB_MANAGER* mgr = U2B2_CFG_DB_MANAGER::get_instance())
            for (std::size_t layer = 0; layer < mgr->get_num_layer_slots(); ++layer)
                mgr->destroy(static_cast<unsigned>(layer));
        modules->unregister_modules();
        throw;
    }
    modules->unregister_modules();
}

void U2B2_DIRECTOR::initialize(CDB_CHIP_DB_ENTRY* entry, const U2B2_DIRECTOR_ARGS&) {
    GEN_PROFILER profile(TAG, "Initialize");
    if (DBCM_BUNDLE_SINGLETON::get_bundle()) {
        // A bundle made for an earlier netlist is bound to this run's.
        u2b2_bind_bundle_atom_netlist(u2b2_get_atom_netlist(entry));
        DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
        DBCM_CHIP* chip = bundle->get_chip();
        VX_ASSERT_TEXT(chip != nullptr, "chip != NULL");
        chip->reset();
        U2B2_PORT_MAP_DB* port_map_db = bundle->get_port_map_db();
        VX_ASSERT_TEXT(port_map_db != nullptr, "port_map_db != NULL");
        port_map_db->reset();
        U2B2_BLC_WALKER* blc_walker = bundle->get_blc_walker();
        VX_ASSERT_TEXT(blc_walker != nullptr, "blc_walker != NULL");
        blc_walker->reset();
        return;
    }
    const DEV_PART_ENUM part = u2b2_get_part_enum();
    if (DBCM_DB_MANAGER::get_instance()) DBCM_DB_MANAGER::destroy_instance();
    // The manager comes with the chips stored by an earlier session: the run writes them anew.
    DBCM_DB_MANAGER* manager = DBCM_DB_MANAGER::get_or_create_instance();
    manager->delete_chip();
    DBCM_CHIP* chip = manager->create_chip(part);
    VX_ASSERT_TEXT(chip != nullptr, "chip != NULL");
    // Never deleted: one port map and one walker serve every run of the process.
    U2B2_PORT_MAP_DB* port_map_db = new U2B2_PORT_MAP_DB();
    U2B2_BLC_WALKER* blc_walker = new U2B2_BLC_WALKER();
    CDB_ATOM_NETLIST* atom_netlist = u2b2_get_atom_netlist(entry);
    VX_ASSERT_TEXT(atom_netlist != nullptr, "atom_netlist != NULL");
    DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip, atom_netlist, port_map_db, blc_walker));
}

void U2B2_DIRECTOR::create_configs(const DBCM_DEVICE* device, U2B2_CFG_DB* db, unsigned layer) {
    GEN_PROFILER profile(TAG, "create_configs");
    const U2B2_MODULE_REGISTRY* modules = U2B2_MODULE_REGISTRY::get_instance();
    const U2B2_CFG_DB_MANAGER* mgr = U2B2_CFG_DB_MANAGER::get_instance();
    VX_ASSERT_TEXT(mgr != nullptr, "mgr != NULL");
    const U2B2_CFG_DB_MANAGER::ATOM_SET* atoms = mgr->get_atoms_on_layer(layer);
    for (auto it = modules->module_begin(); it != modules->module_end(); ++it) {
        GEN_PROFILER module_scope(TAG, it->first.cname());
        if (db->has_configs_of_type(it->first)) continue;
        u2b2_director_debug("Creating configs for module: %s", it->first.cname());
        if (layer == 0) {
            for (auto inst = device->top_level_intent_instance_begin(); !inst.is_end(); ++inst)
                it->second->create_configs(inst.get_value(), db);
        } else if (atoms) {
            for (unsigned atom : *atoms) {
                const GEN_COORD location = mgr->get_location(atom, true);
                const DBCM_INTENT_INSTANCE* instance =
                    device->get_instance(DBCM_COORDINATE(location.get_x(), location.get_y(), location.get_z(), -1));
                VX_ASSERT_TEXT(instance != nullptr, "intent_instance != NULL");
                it->second->create_configs(instance, db);
            }
        }
    }
}

void U2B2_DIRECTOR::group_atoms(U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device, const U2B2_CFG_DB* db,
                                unsigned layer) {
    GEN_PROFILER profile(TAG, "group_atoms");
    const U2B2_MODULE_REGISTRY* modules = U2B2_MODULE_REGISTRY::get_instance();
    const U2B2_CFG_DB_MANAGER* mgr = U2B2_CFG_DB_MANAGER::get_instance();
    VX_ASSERT_TEXT(mgr != nullptr, "mgr != NULL");
    U2B2_CFG_DB_MANAGER::ATOM_SET none;
    const U2B2_CFG_DB_MANAGER::ATOM_SET* atoms = mgr->get_atoms_on_layer(layer);
    // The modules see the manager's set of the layer (they only read it).
    U2B2_CFG_DB_MANAGER::ATOM_SET* layer_atoms = atoms ? const_cast<U2B2_CFG_DB_MANAGER::ATOM_SET*>(atoms) : &none;
    for (auto it = modules->module_begin(); it != modules->module_end(); ++it) {
        u2b2_director_debug("Grouping atoms for module: %s", it->first.cname());
        GEN_PROFILER module_scope(TAG, it->first.cname());
        it->second->group_atoms(layer_atoms, netlist, device, const_cast<U2B2_CFG_DB*>(db));
    }
}

void U2B2_DIRECTOR::populate_configs(U2B2_CFG_DB* db, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device,
                                     U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE* bridge,
                                     U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION* abstraction) {
    // Every record, skipped or not, gets the run's netlists and networks.
    for (auto it = db->begin(); it != db->end(); ++it) {
        U2B2_CONFIG* config = it->second;
        config->set_netlist_bridge(bridge);
        config->set_netlist_abstraction(abstraction);
        config->set_blc_re_network(u2b2_get_blc_re_network(entry));
        config->set_fcd_re_network(u2b2_get_fcd_re_network(entry));
    }
    for_each_record("populate_configs", db, [&](U2B2_MODULE* module, U2B2_CONFIG* config) {
        module->populate_config(config, entry, device);
    });
}

void U2B2_DIRECTOR::translate(U2B2_CFG_DB* db, DBCM_CHIP* chip) {
    for_each_record("translate", db, [&](U2B2_MODULE* module, U2B2_CONFIG* config) { module->translate(config, chip); });
}

void U2B2_DIRECTOR::port_map_timing(U2B2_PORT_MAP_DB* port_map, const U2B2_CFG_DB* db, const DBCM_CHIP* chip) {
    for_each_record("port_map_timing", db,
                    [&](U2B2_MODULE* module, U2B2_CONFIG* config) { module->port_map_timing(port_map, config, chip); });
}

void U2B2_DIRECTOR::port_map_top_level(U2B2_PORT_MAP_DB* port_map, const U2B2_CFG_DB* db, const DBCM_CHIP* chip) {
    for_each_record("port_map_top_level", db, [&](U2B2_MODULE* module, U2B2_CONFIG* config) {
        module->port_map_top_level(port_map, config, chip);
    });
}

void U2B2_DIRECTOR::rpi_map(const U2B2_PORT_MAP_DB* port_map, const U2B2_CFG_DB* db, DBCM_CHIP* chip) {
    for_each_record("rpi_map", db,
                    [&](U2B2_MODULE* module, U2B2_CONFIG* config) { module->rpi_map(port_map, config, chip); });
}

bool U2B2_CHECK_OP::work() const {
    VX_ASSERT_TEXT(m_bundle != nullptr && m_bundle->get_chip() != nullptr, "chip != NULL");
    // One check over both kinds: its counts add up, so the second
    // "Mapping statistics:" block (the timing pass) shows per block type the
    // sums over the top-level and the timing maps. The counts on the debug
    // channel and the report files are the answer; the result only says that
    // the check ran.
    U2B2_PORT_MAP_COVERAGE_CHECK_OP check(m_bundle);
    check.work(TOP_LEVEL);
    check.work(TIMING);
    return true;
}
