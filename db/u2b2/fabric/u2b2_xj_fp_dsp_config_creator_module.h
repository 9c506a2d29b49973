// The configuration creator of the Caldrix floating-point DSP module
// ("fp_dsp"): it makes and populates no records (its records are DSP records
// the DSP translator moved to it) and writes their port maps through the DSP
// port-map utility, from the record's lowest floating-point atom.
#pragma once

#include "u2b2_cdb_u2b2_port_map_type_enum_translator_auto.h"
#include "u2b2_config_creator_module.h"

class CDB_CHIP_DB_ENTRY;

class VX_EXPORT U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    // Does nothing.
    virtual void port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const CDB_CHIP_DB_ENTRY* entry,
                          const DBCM_CHIP* chip);

    // The node of the record's lowest "FP_MAC" atom (the lowest atom when it
    // holds none); an empty handle for a record without atoms or bridge.
    static U2B2_NETLIST::NODE_PTR fp_atom_node(const U2B2_CONFIG* config);

private:
    void map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip, U2B2_PORT_MAP_TYPE_ENUM type);
};
