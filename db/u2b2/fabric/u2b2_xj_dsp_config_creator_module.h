// The configuration creator of the Caldrix DSP block ("dsp", families 41 and
// 10): one record per "ds_dsp" instance; the record's property table gets one
// property per block setting, read from the block's lowest DSP atom (an empty
// record gets the defaults), which the DSP translator turns into settings.
// After translation it records where the atom's data, control, result and
// inter-block ports land on the block's routing buses.
#pragma once

#include <string>

#include "cellgenapi.h"
#include "u2b2_cdb_u2b2_port_map_type_enum_translator_auto.h"
#include "u2b2_config_creator_module.h"
#include "u2b2_netlist.h"
#include "symboltable.h"
#include "vsym_property_table.h"

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;
class U2B2_LOGICAL_PORT;

// The mode group of a record: 0 the 18x19 modes, 1 the 27x27 mode.
enum U2B2_XJ_DSP_MODE_STYLE { U2B2_XJ_DSP_MODE_18X19 = 0, U2B2_XJ_DSP_MODE_27X27 = 1 };

// The hard-IP input buses of the block (0 to 5 data, 7 to 15 control; 10 and
// 11 the global clock and clear); 16 is none.
enum IP_INPUT_PORT_TYPE { IP_INPUT_PORT_NONE = 16 };
// The result buses: 0 "macoutl", 1 "macoutr"; 2 is none.
enum ROUTING_OUTPUT_PORT_TYPE { ROUTING_OUTPUT_MACOUTL = 0, ROUTING_OUTPUT_MACOUTR = 1, ROUTING_OUTPUT_NONE = 2 };
// The seventeen register banks of the block; 17 is none.
enum IP_REGISTER_BYPASS { IP_REGISTER_BYPASS_INVALID = 17 };

// What every port-map step is handed; it owns nothing.
struct U2B2_XJ_PORT_PACKAGE {
    U2B2_PORT_MAP_DB* port_map_db;
    const DBCM_CHIP* chip;
    const BCM_HPATH* hpath;
    const VSYM_PROPERTY_TABLE* properties;
    const U2B2_NETLIST::NODE* node;
    U2B2_PORT_MAP_TYPE_ENUM map_type;
};

class VX_EXPORT U2B2_XJ_DSP_CONFIG_CREATOR_MODULE : public U2B2_CONFIG_CREATOR_MODULE {
public:
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE() = default;
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE(const U2B2_XJ_DSP_CONFIG_CREATOR_MODULE&) = default;
    ~U2B2_XJ_DSP_CONFIG_CREATOR_MODULE() override = default;

    void create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) override;
    void populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry, const DBCM_DEVICE* device) override;
    void port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    void port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip) override;
    bool run_on_empty_blocks() const override { return false; }

    // The record's mode group from "DSP_MODE_INT"; any mode but 2, 4, 5, 7
    // and 9 (or none) is the internal error "Invalid operation mode".
    static U2B2_XJ_DSP_MODE_STYLE operation_mode_style(const VSYM_PROPERTY_TABLE& properties);
    // The IP bus and bit of a data input bit by the record's operation style;
    // false when no row takes the port.
    static bool find_input_ip_from_logical(const VSYM_PROPERTY_TABLE& properties, const VSYM& name, int bit,
                                           int* ip, int* ip_bit);
    // The routing index of an IP bus bit (the last matching row wins).
    static int find_routing_index_from_input_ip(int ip, int ip_bit);
    // The result bus and index of an output bit (the last matching row wins).
    static bool find_output_routing_from_logical(const VSYM_PROPERTY_TABLE& properties, const VSYM& name, int bit,
                                                 int* routing, int* index);
    // "name[index]".
    static std::string physical_name_generator(const std::string& name, int index);

private:
    void populate_default(VSYM_PROPERTY_TABLE& properties);
    void populate_config_preadder_coef(const U2B2_NETLIST::NODE* node, VSYM_PROPERTY_TABLE& properties);
    void populate_config_signed(const U2B2_NETLIST::NODE* node, VSYM_PROPERTY_TABLE& properties);
    void populate_config_inverter(const U2B2_CONFIG* config, const U2B2_NETLIST::NODE* node,
                                  VSYM_PROPERTY_TABLE& properties, CDB_CHIP_DB_ENTRY* entry);
    void populate_systolic_register(const U2B2_NETLIST::NODE* node, VSYM_PROPERTY_TABLE& properties);
    void populate_accumulate(const U2B2_NETLIST::NODE* node, VSYM_PROPERTY_TABLE& properties);
    void populate_chining(const U2B2_NETLIST::NODE* node, VSYM_PROPERTY_TABLE& properties, CDB_CHIP_DB_ENTRY* entry);
    void populate_chining_legality(const U2B2_NETLIST::NODE* node, VSYM_PROPERTY_TABLE& properties);
    void populate_cascade_delay(const U2B2_NETLIST::NODE* node, VSYM_PROPERTY_TABLE& properties);
    void populate_clock(const U2B2_NETLIST::NODE* node, VSYM_PROPERTY_TABLE& properties);
    void populate_register_clock(const U2B2_NETLIST::NODE* node, VSYM_PROPERTY_TABLE& properties, int bank);
    void register_bank_handle(const U2B2_NETLIST::NODE* node, VSYM_PROPERTY_TABLE& properties, int clock_parameter,
                              int bank);
    static bool populate_is_iterm_inverted(const CDB_ATOM_NODE* node, const CDB_ATOM_ITERM* iterm,
                                           DB_INPUT_PORT_TYPE type);

    void port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip,
                  U2B2_PORT_MAP_TYPE_ENUM type);
    void map_dsp_input_data_ports(U2B2_XJ_PORT_PACKAGE package);
    void map_dsp_output_data_ports(U2B2_XJ_PORT_PACKAGE package);
    void map_dsp_lsim_ports(U2B2_XJ_PORT_PACKAGE package);
    void map_dsp_inter_block_ports(U2B2_XJ_PORT_PACKAGE package);
    void map_dsp_timing_registers(U2B2_XJ_PORT_PACKAGE package);
    static void set_port_mapping(U2B2_XJ_PORT_PACKAGE package, const std::string& name, unsigned index,
                                 const U2B2_LOGICAL_PORT* port, bool map);
};
