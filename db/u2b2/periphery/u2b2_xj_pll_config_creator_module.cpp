// The PLL configuration creator: records of the PLL instances and the IO PLL
// atom's top-level port map.
#include "u2b2_xj_pll_config_creator_module.h"

#include <cstdio>
#include <string>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_logical_port.h"
#include "u2b2_netlist.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_port_map_db.h"

using U2B2_NETLIST::ITERM_PTR;
using U2B2_NETLIST::NODE_PTR;
using U2B2_NETLIST::OTERM_PTR;

namespace {

struct XJ_PLL_CREATOR_SYMBOLS {
    VSYM uid{"UID"};
    BCM_SYMBOL pll{"PLL"}, pm_iopll{"pm_iopll"}, pm_cmu_fpll{"pm_cmu_fpll"};
    BASIC_ATOM_TYPE_SYMBOL iopll{"IOPLL"};
    // The IO PLL's inputs, checked and not recorded.
    std::vector<VSYM> inputs;
    VSYM outclk, locked;

    XJ_PLL_CREATOR_SYMBOLS() {
        const DBS_TRANSLATOR& t = U2B2_NETLIST::u2b2_port_type_translator();
        for (int value : {3050, 3154, 3240, 3390, 7326, 7342, 7343, 8269})
            inputs.push_back(ITERM_SYMBOL(t.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(value))));
        outclk = OTERM_SYMBOL(t.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(4538)));
        locked = OTERM_SYMBOL(t.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(4349)));
    }
};

const XJ_PLL_CREATOR_SYMBOLS& symbols() {
    static const XJ_PLL_CREATOR_SYMBOLS s;
    return s;
}

}  // namespace

void U2B2_XJ_PLL_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const XJ_PLL_CREATOR_SYMBOLS& s = symbols();
    const BCM_SYMBOL type = instance->get_type();
    if (type != s.pm_iopll && type != s.pm_cmu_fpll) return;
    U2B2_CONFIG* config = new U2B2_CONFIG(s.pll, type);
    config->properties().set_symbol(s.uid, instance->get_name());
    config->set_hpath(instance->get_path());
    db->add_config(BCM_SYMBOL(instance->get_path()->get_symbol()), config);
}

void U2B2_XJ_PLL_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG*, CDB_CHIP_DB_ENTRY*, const DBCM_DEVICE*) {}

void U2B2_XJ_PLL_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                        const DBCM_CHIP* chip) {
    iopll_port_map(db, config, chip, false);
}

void U2B2_XJ_PLL_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                           const DBCM_CHIP* chip) {
    iopll_port_map(db, config, chip, true);
}

void U2B2_XJ_PLL_CONFIG_CREATOR_MODULE::iopll_port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                       const DBCM_CHIP* chip, bool top_level) {
    const XJ_PLL_CREATOR_SYMBOLS& s = symbols();
    if (db == nullptr) VX_INTERNAL_ERROR("port_map_db");
    if (config == nullptr) VX_INTERNAL_ERROR("config");
    if (chip == nullptr) VX_INTERNAL_ERROR("chip");
    if (config->get_netlist_bridge() == nullptr) VX_INTERNAL_ERROR("bridge != NULL");
    const auto* bridge = dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    const U2B2_NETLIST::NETLIST* atom_netlist = bridge ? bridge->m_atom_netlist : nullptr;
    if (atom_netlist == nullptr) VX_INTERNAL_ERROR("atom_netlist != NULL");
    const DBCM_DEVICE* device = chip->get_device();
    const BCM_HPATH* path = static_cast<const BCM_HPATH*>(config->get_hpath());
    const std::string path_name = path ? VSYM(path->get_symbol()).cname() : "";
    for (const unsigned atom : *config) {
        NODE_PTR node = atom_netlist->get_node(atom);
        if (!node.get()) VX_INTERNAL_ERROR("!atom_node.is_null()");
        if (node->get_basic_type() != s.iopll) continue;
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
            ITERM_PTR term = it->get();
            if (!term.get() || !term->is_connected()) continue;
            bool known = false;
            for (const VSYM& type : s.inputs) known = known || term->get_type() == type;
            if (!known) VX_INTERNAL_ERROR("Unrecognized iterm port");
            u2b2_netlist_debug("IOPLL getting phys id for bcm_hpath = %s", path_name.c_str());
        }
        for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
            OTERM_PTR term = it->get();
            if (!term.get() || !term->has_fanout()) continue;
            u2b2_netlist_debug("oterm symbol = %s, index = %d", term->get_type().cname(),
                               static_cast<int>(term->get_index()));
            u2b2_netlist_debug("outclk symbol = %s", s.outclk.cname());
            std::string port;
            if (term->get_type() == s.outclk) {
                char text[32];
                std::snprintf(text, sizeof text, "pllcout[%d]", static_cast<int>(term->get_index()));
                port = text;
            } else if (term->get_type() == s.locked) {
                port = "pll_locked";
            } else {
                VX_INTERNAL_ERROR("Unrecognized oterm port");
            }
            const VGL::UID32 id = device->get_port_id(path, BCM_SYMBOL(port));
            if (top_level) db->map(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()), id, TOP_LEVEL);
        }
    }
}
