// Modules, registrars and the module registry of the mapping run.
#include "u2b2_module.h"

#include <string>

#include "containerkit.h"
#include "diagpost.h"
#include "startupopts.h"
#include "u2b2_config_creator_module.h"
#include "u2b2_director_debug.h"

// ---- U2B2_MODULE ---------------------------------------------------------------

U2B2_MODULE* U2B2_MODULE::create(BCM_SYMBOL key, U2B2_CONFIG_CREATOR_MODULE* creator,
                                 U2B2_TRANSLATOR_MODULE* translator) {
    return new U2B2_MODULE_IMPL(key, creator, translator);
}

void U2B2_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    get_config_creator_module()->create_configs(instance, db);
}

void U2B2_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                              U2B2_CFG_DB* db) {
    get_translator_module()->group_atoms(atoms, netlist, device, db);
}

void U2B2_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) {
    get_config_creator_module()->populate_config(config, entry, device);
}

void U2B2_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) { get_translator_module()->translate(config, chip); }

void U2B2_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) {
    get_config_creator_module()->port_map_timing(db, config, chip);
}

void U2B2_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) {
    get_config_creator_module()->port_map_top_level(db, config, chip);
}

void U2B2_MODULE::rpi_map(const U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, DBCM_CHIP* chip) {
    get_config_creator_module()->rpi_map(db, config, chip);
}

bool U2B2_MODULE::run_on_empty_blocks() const { return get_config_creator_module()->run_on_empty_blocks(); }

U2B2_MODULE_IMPL::U2B2_MODULE_IMPL(BCM_SYMBOL key, U2B2_CONFIG_CREATOR_MODULE* creator,
                                   U2B2_TRANSLATOR_MODULE* translator)
    : U2B2_MODULE(key), m_creator(creator), m_translator(translator) {
    if (m_creator) m_creator->set_module(this);
    if (m_translator) m_translator->set_module(this);
}

U2B2_MODULE_IMPL::~U2B2_MODULE_IMPL() {
    delete m_creator;
    delete m_translator;
}

// ---- registrars and the registry ------------------------------------------------

U2B2_MODULE_REGISTRAR::U2B2_MODULE_REGISTRAR() { U2B2_MODULE_REGISTRY::get_or_create_instance()->register_callback(this); }

U2B2_MODULE_REGISTRY* U2B2_MODULE_REGISTRY::s_instance = nullptr;

U2B2_MODULE_REGISTRY* U2B2_MODULE_REGISTRY::get_or_create_instance() {
    if (!s_instance) s_instance = new U2B2_MODULE_REGISTRY();
    return s_instance;
}

U2B2_MODULE_REGISTRY* U2B2_MODULE_REGISTRY::get_instance() {
    VX_ASSERT_TEXT(s_instance != nullptr, "s_instance != NULL");
    return s_instance;
}

void U2B2_MODULE_REGISTRY::destroy_instance() {
    if (!s_instance) return;
    s_instance->unregister_modules();
    delete s_instance;
    s_instance = nullptr;
}

std::set<BCM_SYMBOL> U2B2_MODULE_REGISTRY::parse_disabled_keys(const std::string& value) {
    std::set<BCM_SYMBOL> keys;
    VTL_TOKENIZER tokens(value.c_str(), ",");
    std::string piece;
    while (tokens.get_token(piece)) {
        const std::size_t first = piece.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        const std::size_t last = piece.find_last_not_of(" \t");
        keys.insert(BCM_SYMBOL(piece.substr(first, last - first + 1)));
    }
    return keys;
}

void U2B2_MODULE_REGISTRY::register_modules(DEV_FAMILY_ENUM family) {
    if (!m_modules.empty()) VX_INTERNAL_ERROR("Cannot register modules twice in a compile");
    const std::string disable = cfg_get_value("u2b2_module_disable");
    const std::set<BCM_SYMBOL> disabled = parse_disabled_keys(disable);
    for (U2B2_MODULE_REGISTRAR* registrar : m_registrars) {
        U2B2_MODULE* module = registrar->create(family);
        if (!module) continue;
        const BCM_SYMBOL key = module->get_type();
        if (m_modules.count(key)) {
            delete module;
            VX_INTERNAL_ERRORF("Cannot register two modules of type '%s'", key.cname());
        }
        if (disabled.count(key)) {
            delete module;
            continue;
        }
        m_modules.emplace(key, module);
    }
    u2b2_director_debug("Modules loaded:");
    for (const auto& entry : m_modules) u2b2_director_debug("    - %s", entry.first.cname());
}

void U2B2_MODULE_REGISTRY::unregister_modules() {
    u2b2_director_debug("Unloading %u module(s):", static_cast<unsigned>(m_modules.size()));
    for (auto& entry : m_modules) {
        u2b2_director_debug("    - %s", entry.first.cname());
        delete entry.second;
    }
    m_modules.clear();
}

U2B2_MODULE* U2B2_MODULE_REGISTRY::get_module(BCM_SYMBOL key) const {
    auto it = m_modules.find(key);
    if (it == m_modules.end()) VX_INTERNAL_ERRORF("Could not find module '%s'", key.cname());
    return it->second;
}
