// The port maps of a floating-point DSP block's record, from its lowest
// floating-point atom through the DSP port-map utility.
#include "u2b2_xj_fp_dsp_config_creator_module.h"

#include "symboltable.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_config.h"
#include "u2b2_xj_dsp_portmap_util.h"

// Writes the timing and top-level port maps of a floating-point DSP record; creating and
// populating records are empty here. Both public map calls go through map(), which takes one node
// from the record, sets up a local port-map utility on it and runs the mapping steps into the
// caller's database. The map kind travels with the setup and also decides whether clock register
// ports are added. No state is kept between calls.
void U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE*, U2B2_CFG_DB*) {}

void U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG*, CDB_CHIP_DB_ENTRY*, const DBCM_DEVICE*) {}

void U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE::port_map(U2B2_PORT_MAP_DB*, const U2B2_CONFIG*, const CDB_CHIP_DB_ENTRY*,
                                                    const DBCM_CHIP*) {}

U2B2_NETLIST::NODE_PTR U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE::fp_atom_node(const U2B2_CONFIG* config) {
    static const VSYM fp_mac = BASIC_ATOM_TYPE_SYMBOL("FP_MAC");
    const auto* bridge = static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    // The emptiness test also guards the fallback below, which dereferences begin().
    if (config->is_empty() || !bridge || !bridge->m_atom_netlist) return U2B2_NETLIST::NODE_PTR();
    // The floating-point atom decides: a MAC atom below it would send the
    // maps and settings through the fixed-point form, which the
    // floating-point tables do not serve.
    for (unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(atom);
        if (node.get() && node->get_basic_type() == fp_mac) return node;
    }
    // Reached when no atom is an "FP_MAC"; the first atom of the record then stands in for it.
    return bridge->m_atom_netlist->get_node(*config->begin());
}

void U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE::map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config, const DBCM_CHIP* chip,
                                               U2B2_PORT_MAP_TYPE_ENUM type) {
    // A record without a block path has nowhere to resolve physical ports, so it is left unmapped.
    if (!config->get_hpath() || config->is_empty()) return;
    U2B2_NETLIST::NODE_PTR node = fp_atom_node(config);
    if (!node.get()) return;
    // The utility keeps the address of this local handle, so node must be declared before it and
    // outlive it.
    U2B2_XJ_DSP_PORTMAP_UTIL util(&node);
    util.setup_portmap_variables(db, chip, static_cast<const BCM_HPATH*>(config->get_hpath()), type);
    util.map_fp_dsp_input_ports();
    util.map_dsp_inter_block_ports();
    util.map_data_output_ports();
    // Register clock ports belong to the timing map only.
    if (type == TIMING) util.map_timing_registers();
}

void U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                           const DBCM_CHIP* chip) {
    map(db, config, chip, TIMING);
}

void U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                              const DBCM_CHIP* chip) {
    map(db, config, chip, TOP_LEVEL);
}
