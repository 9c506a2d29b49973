// The configuration database of one layer: its records by the path element
// of their block instance, in its own path tree, with the modules of the
// records added.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "u2b2_config.h"

class VX_EXPORT U2B2_CFG_DB {
public:
    using CONFIG_MAP = std::map<const BCM_HPATH*, U2B2_CONFIG*>;
    using const_iterator = CONFIG_MAP::const_iterator;

    U2B2_CFG_DB() = default;
    virtual ~U2B2_CFG_DB();
    U2B2_CFG_DB(const U2B2_CFG_DB&) = delete;
    U2B2_CFG_DB& operator=(const U2B2_CFG_DB&) = delete;

    // Registers and owns the record; a path that has a record keeps it in
    // the map, the later record is owned all the same.
    void add_config(BCM_SYMBOL path, U2B2_CONFIG* config);
    U2B2_CONFIG* get_config(BCM_SYMBOL path) const;
    bool config_exists(BCM_SYMBOL path) const;
    bool has_configs_of_type(BCM_SYMBOL module) const { return m_modules.count(module) != 0; }
    const_iterator begin() const { return m_path_to_config_map.begin(); }
    const_iterator end() const { return m_path_to_config_map.end(); }

    // Deletes the records of a block type (every record for the null symbol).
    void cleanup(BCM_SYMBOL type);
    void cleanup() { cleanup(VSYM::NULL_VALUE); }

private:
    CONFIG_MAP m_path_to_config_map;
    BCM_HPATH m_paths;
    std::set<BCM_SYMBOL> m_modules;
    // Records added under a path that already had one.
    std::vector<U2B2_CONFIG*> m_shadowed;
};
