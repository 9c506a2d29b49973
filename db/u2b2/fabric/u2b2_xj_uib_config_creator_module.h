// The configuration creator of the UIB blocks ("uib", families 41 and 10):
// one record per "ui_uib" instance; population binds the write-side and
// read-side atoms' ports to the block's routing graph and records their
// slices and control paths; the port maps come from those bindings.
#pragma once

#include <vector>

#include "u2b2_config_creator_module.h"
#include "u2b2_logical_port.h"

class VX_EXPORT U2B2_XJ_UIB_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    U2B2_XJ_UIB_CONFIG_CREATOR_MODULE() = default;
    U2B2_XJ_UIB_CONFIG_CREATOR_MODULE(const U2B2_XJ_UIB_CONFIG_CREATOR_MODULE&) = default;
    ~U2B2_XJ_UIB_CONFIG_CREATOR_MODULE() override = default;

    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;

    void port_map_uib_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip);
    void port_map_uib_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip);
    // Maps one bound graph port (`it`) of the record's block.
    void map_all_ports(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip,
                       std::vector<unsigned>::const_iterator it, U2B2_LOGICAL_PORT port, bool timing);

private:
    void populate_uib_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device);
    // The record holds atoms and its lowest is a write-side or read-side atom.
    static bool lowest_atom_is_uib(const U2B2_CONFIG* config);
};
