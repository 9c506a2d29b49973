// The configuration creator of the Caldrix M20K memory block ("m20k",
// families 41 and 10): one record per "mm_m20k" instance; for a record with
// atoms it binds the RAM atoms' ports to the block's intra-block routing
// graph through the M20K binder; after translation it records, for the
// timing and the top-level port map, the block port each bound atom port
// reaches. It writes no port-inversion bits.
#pragma once

#include "u2b2_config_creator_module.h"

class VX_EXPORT U2B2_XJ_M20K_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    // Finds the record's block at the lowest atom's top-level location and
    // binds the atoms; every record gets "UTST_MODE" false.
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    bool run_on_empty_blocks() const override { return false; }

private:
    void port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip, bool timing) const;
};
