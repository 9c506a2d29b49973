// The configuration creator of the family-8 small embedded RAM ("m10k"): one
// record per "mm_m10k" instance, and a populate step that records the block
// description the memory translator reads.
//
// The description: "LOGICAL_MODE" (3 simple dual port, 4 true dual port),
// "IS_PACKED", "FLOW_THRU", "WRITE_MODE", "BIST_ENABLED", "IS_INITIALIZED",
// the two "CONTENT_VIEW_*_WIDTH"s, per port ("A_", "B_") "DATA_WIDTH",
// "DATA_OUT_REGISTERED" and the signal of each control slot (INCLK, DINCLK,
// INCLK_ENABLE, RE_CORECLK, WE_CORECLK, CORECLK_ENABLE, OUTCLK,
// OUTCLK_ENABLE, ADDCLR, OUTCLR) as the port type of the block's control
// signal, and per control signal (CLK0 .. B_WE) its port type with its LEIM
// and PORT values (-1: not routed). A block without atoms is unused: mode 3,
// widths 0, every slot on the block's first clock, enable and clear.
#pragma once

#include "u2b2_config_creator_module.h"

class VX_EXPORT U2B2_QM_M10K_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB*, const U2B2_CONFIG*, const DBCM_CHIP*) override {}
    void port_map_top_level(U2B2_PORT_MAP_DB*, const U2B2_CONFIG*, const DBCM_CHIP*) override {}
};
