// The configuration creator of the family-8 logic block ("lab"): one record
// per logic-block instance (plain or memory-capable), whether the block is
// used, and every atom input mapped to the block's one input port "lsima".
#pragma once

#include "u2b2_cdb_u2b2_port_map_type_enum_translator_auto.h"
#include "u2b2_config_creator_module.h"

class VX_EXPORT U2B2_QM_LAB_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    // "HSLP_TILE_SETTING": whether the record has atoms.
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;

private:
    static void port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip,
                         U2B2_PORT_MAP_TYPE_ENUM type);
};
