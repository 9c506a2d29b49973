// The configuration creator of the Caldrix memory-mode logic block ("mlab",
// families 41 and 10): one record per "la_mlab" instance. A record whose
// lowest atom is a memory atom ("LUTRAM") is a small memory: its atoms'
// ports are bound to the block's routing graph, each memory atom's slice,
// place and port paths are recorded, and its port maps come from those
// bindings. Any other record is plain logic and every step goes to the
// logic-block creator this creator owns.
#pragma once

#include "u2b2_config_creator_module.h"
#include "u2b2_xj_lab_config_creator_module.h"

class VX_EXPORT U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE();
    ~U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE() override;
    // Move-only, like the logic-block creator it owns: a moved-from creator
    // owns none, and handing it a logic record is an internal error.
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE(U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE&& other) noexcept;
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE& operator=(U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE&& other) noexcept;
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE(const U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE&) = delete;
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE& operator=(const U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE&) = delete;

    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    bool run_on_empty_blocks() const override { return false; }

    virtual void port_map_lutram_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip);
    virtual void port_map_lutram_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip);

    // The record holds atoms and its lowest atom is a memory atom.
    static bool is_lutram_config(const U2B2_CONFIG* config);
    const U2B2_XJ_LAB_CONFIG_CREATOR_MODULE* get_lab_creator() const { return m_lab_creator; }

private:
    void populate_lutram_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device);
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE& lab_creator() const;

    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE* m_lab_creator;
};
