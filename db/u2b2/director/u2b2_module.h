// Mapping modules: a module pairs the configuration creator of one block type
// with its translator under the module key ("lab", "m10k", ...). Registrars,
// static objects made at library load, make the module of their block type
// for a device family; the registry turns them into the run's loaded modules,
// minus the keys the ini switch u2b2_module_disable names.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dstr_translator.h"
#include "symboltable.h"
#include "u2b2_netlist.h"
#include "vx_export.h"

class CDB_CHIP_DB_ENTRY;
class DBCM_CHIP;
class DBCM_DEVICE;
class DBCM_INTENT_INSTANCE;
class U2B2_CFG_DB;
class U2B2_CONFIG;
class U2B2_CONFIG_CREATOR_MODULE;
class U2B2_PORT_MAP_DB;
class U2B2_TRANSLATOR_MODULE;

class VX_EXPORT U2B2_MODULE {
public:
    // A new module over the two parts; it owns both.
    static U2B2_MODULE* create(BCM_SYMBOL key, U2B2_CONFIG_CREATOR_MODULE* creator,
                               U2B2_TRANSLATOR_MODULE* translator);

    virtual ~U2B2_MODULE() = default;
    virtual U2B2_CONFIG_CREATOR_MODULE* get_config_creator_module() const = 0;
    virtual U2B2_TRANSLATOR_MODULE* get_translator_module() const = 0;

    BCM_SYMBOL get_type() const { return m_key; }

    // Forwarders to the two parts.
    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db);
    void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                     U2B2_CFG_DB* db);
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device);
    void translate(U2B2_CONFIG* config, DBCM_CHIP* chip);
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip);
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip);
    void rpi_map(const U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, DBCM_CHIP* chip);
    bool run_on_empty_blocks() const;

protected:
    explicit U2B2_MODULE(BCM_SYMBOL key) : m_key(key) {}
    U2B2_MODULE(const U2B2_MODULE&) = delete;
    U2B2_MODULE& operator=(const U2B2_MODULE&) = delete;

private:
    BCM_SYMBOL m_key;
};

class VX_EXPORT U2B2_MODULE_IMPL : public U2B2_MODULE {
public:
    // Tells the creator its module and sets the translator's back-pointer.
    U2B2_MODULE_IMPL(BCM_SYMBOL key, U2B2_CONFIG_CREATOR_MODULE* creator, U2B2_TRANSLATOR_MODULE* translator);
    // Deletes the creator, then the translator.
    ~U2B2_MODULE_IMPL() override;
    U2B2_CONFIG_CREATOR_MODULE* get_config_creator_module() const override { return m_creator; }
    U2B2_TRANSLATOR_MODULE* get_translator_module() const override { return m_translator; }

private:
    U2B2_CONFIG_CREATOR_MODULE* m_creator;
    U2B2_TRANSLATOR_MODULE* m_translator;
};

class VX_EXPORT U2B2_TRANSLATOR_MODULE {
public:
    U2B2_TRANSLATOR_MODULE() = default;
    virtual ~U2B2_TRANSLATOR_MODULE() = default;
    // Puts the atoms of the module's block type among `atoms` into the records of `db`.
    virtual void group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist, const DBCM_DEVICE* device,
                             U2B2_CFG_DB* db) = 0;
    // Writes the settings of one record into the chip.
    virtual void translate(U2B2_CONFIG* config, DBCM_CHIP* chip) = 0;

    U2B2_MODULE* get_module() const { return m_module; }
    void set_module(U2B2_MODULE* module) { m_module = module; }

private:
    U2B2_MODULE* m_module = nullptr;
};

class VX_EXPORT U2B2_MODULE_REGISTRAR {
public:
    // Registers the registrar with the registry (made on first use).
    U2B2_MODULE_REGISTRAR();
    virtual ~U2B2_MODULE_REGISTRAR() = default;
    // The module of the registrar's block type for the family, or null.
    virtual U2B2_MODULE* create(DEV_FAMILY_ENUM family) = 0;

    U2B2_MODULE_REGISTRAR(const U2B2_MODULE_REGISTRAR&) = delete;
    U2B2_MODULE_REGISTRAR& operator=(const U2B2_MODULE_REGISTRAR&) = delete;
};

// A registrar's module: a new translator, then a new creator (the
// translator is freed when the creator cannot be made), joined under `key`.
template <class TRANSLATOR, class CREATOR>
U2B2_MODULE* u2b2_make_module(const char* key) {
    TRANSLATOR* translator = new TRANSLATOR();
    CREATOR* creator = nullptr;
    try {
        creator = new CREATOR();
    } catch (...) {
        delete translator;
        throw;
    }
    return U2B2_MODULE::create(BCM_SYMBOL(key), creator, translator);
}

class VX_EXPORT U2B2_MODULE_REGISTRY {
public:
    using MODULE_MAP = std::map<BCM_SYMBOL, U2B2_MODULE*>;
    using const_iterator = MODULE_MAP::const_iterator;

    static U2B2_MODULE_REGISTRY* get_or_create_instance();
    // Internal error "s_instance != NULL" when there is none.
    static U2B2_MODULE_REGISTRY* get_instance();
    static void destroy_instance();

    void register_callback(U2B2_MODULE_REGISTRAR* registrar) { m_registrars.push_back(registrar); }
    // Loads the modules the registrars make for the family, in registration
    // order, minus the disabled keys.
    void register_modules(DEV_FAMILY_ENUM family);
    // Deletes the loaded modules; the registrars stay.
    void unregister_modules();
    U2B2_MODULE* get_module(BCM_SYMBOL key) const;
    bool module_is_loaded(BCM_SYMBOL key) const { return m_modules.count(key) != 0; }
    const_iterator module_begin() const { return m_modules.begin(); }
    const_iterator module_end() const { return m_modules.end(); }
    std::size_t num_modules() const { return m_modules.size(); }
    const std::vector<U2B2_MODULE_REGISTRAR*>& registrars() const { return m_registrars; }

    // The keys of a u2b2_module_disable value: comma-separated, blanks around
    // each piece trimmed, empty pieces ignored.
    static std::set<BCM_SYMBOL> parse_disabled_keys(const std::string& value);

private:
    U2B2_MODULE_REGISTRY() = default;
    U2B2_MODULE_REGISTRY(const U2B2_MODULE_REGISTRY&) = delete;
    U2B2_MODULE_REGISTRY& operator=(const U2B2_MODULE_REGISTRY&) = delete;

    std::vector<U2B2_MODULE_REGISTRAR*> m_registrars;
    MODULE_MAP m_modules;

    static U2B2_MODULE_REGISTRY* s_instance;
};
