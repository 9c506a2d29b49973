#include "u2b2_cfg_db.h"

#include "diagpost.h"

U2B2_CFG_DB::~U2B2_CFG_DB() { cleanup(); }

void U2B2_CFG_DB::add_config(BCM_SYMBOL path, U2B2_CONFIG* config) {
    const BCM_HPATH* element = m_paths.use_element(path);
    const bool inserted = m_path_to_config_map.emplace(element, config).second;
    if (!config) return;
    if (!inserted && m_path_to_config_map[element] != config) m_shadowed.push_back(config);
    m_modules.insert(config->get_module());
}

U2B2_CONFIG* U2B2_CFG_DB::get_config(BCM_SYMBOL path) const {
    auto iter = m_path_to_config_map.find(m_paths.get_element(path));
    VX_ASSERT(iter != m_path_to_config_map.end());
    return iter->second;
}

bool U2B2_CFG_DB::config_exists(BCM_SYMBOL path) const {
    if (!m_paths.element_exists(path)) return false;
    return m_path_to_config_map.count(m_paths.get_element(path)) != 0;
}

void U2B2_CFG_DB::cleanup(BCM_SYMBOL type) {
    std::set<U2B2_CONFIG*> doomed;
    for (auto it = m_path_to_config_map.begin(); it != m_path_to_config_map.end();) {
        U2B2_CONFIG* config = it->second;
        if (type.is_null() || (config && config->get_type() == type)) {
            if (config) doomed.insert(config);
            it = m_path_to_config_map.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_shadowed.begin(); it != m_shadowed.end();) {
        if (type.is_null() || (*it)->get_type() == type) {
            doomed.insert(*it);
            it = m_shadowed.erase(it);
        } else {
            ++it;
        }
    }
    for (U2B2_CONFIG* config : doomed) delete config;
    if (type.is_null())
        m_modules.clear();
    else
        m_modules.erase(type);
}
