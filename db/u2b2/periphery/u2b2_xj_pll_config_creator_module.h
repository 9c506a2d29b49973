// The configuration creator of the PLL blocks of families 41 and 10 (the IO
// PLL "pm_iopll" and the fractional PLL "pm_cmu_fpll"): one record per PLL
// instance, and the top-level port map of the IO PLL atom's output clocks and
// lock output. No registrar builds it (the 48-pad IO tile creator maps its
// tiles' IO PLLs itself); it is exported for callers that pair it with a
// translator of their own.
#pragma once

#include "u2b2_config_creator_module.h"

class VX_EXPORT U2B2_XJ_PLL_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    U2B2_XJ_PLL_CONFIG_CREATOR_MODULE() = default;
    U2B2_XJ_PLL_CONFIG_CREATOR_MODULE(const U2B2_XJ_PLL_CONFIG_CREATOR_MODULE&) = default;
    U2B2_XJ_PLL_CONFIG_CREATOR_MODULE& operator=(const U2B2_XJ_PLL_CONFIG_CREATOR_MODULE&) = default;
    ~U2B2_XJ_PLL_CONFIG_CREATOR_MODULE() override = default;

    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    // The PLL records need no populating.
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    // Checks the IO PLL's terms and records nothing.
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;

private:
    void iopll_port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip, bool top_level);
};
