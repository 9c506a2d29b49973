// The configuration creator of the family-8 small embedded RAM.
#include "u2b2_qm_m10k_config_creator_module.h"

#include <algorithm>
#include <string>

#include "cellgenapi.h"
#include "dbcm_device.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"

namespace {

// The control signals of the block with their port types (the M10K rows of
// the memory translators' control-port table).
struct CONTROL_SIGNAL {
    const char* name;
    int32_t port_type;
};
const CONTROL_SIGNAL CONTROL_SIGNALS[] = {{"CLK0", 33},   {"CLK1", 34},   {"CLKEN0", 39}, {"CLKEN1", 40},
                                          {"CLKEN2", 41}, {"CLKEN3", 42}, {"CLR0", 37},   {"CLR1", 38},
                                          {"A_RE", 89},   {"A_WE", 88},   {"B_RE", 101},  {"B_WE", 100}};
constexpr int32_t CLOCK0 = 33;
constexpr int32_t CLOCK_ENABLE0 = 39;
constexpr int32_t CLEAR0 = 37;
constexpr int32_t NO_PORT = 9224;

// The cell parameters of a memory atom: the RAM port it serves (0 A, 1 B, 2 both) and its data width.
constexpr int CGA_PHYSICAL_PORT = 27;
constexpr int CGA_DATA_WIDTH = 38;

void set_int(U2B2_CONFIG* config, const std::string& name, int32_t value) {
    config->properties().set_int32(VSYM(name), value);
}

void set_bool(U2B2_CONFIG* config, const std::string& name, bool value) {
    config->properties().set_bool(VSYM(name), value);
}

}  // namespace

void U2B2_QM_M10K_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    static const BCM_SYMBOL module("m10k");
    static const BCM_SYMBOL type("mm_m10k");
    if (instance->get_type() != type) return;
    const BCM_SYMBOL key = instance->get_path()->get_symbol();
    // The database would keep the first record of a key: a second one is not made.
    if (db->config_exists(key)) return;
    U2B2_CONFIG* config = new U2B2_CONFIG(module, type);
    config->set_hpath(instance->get_path());
    db->add_config(key, config);
}

void U2B2_QM_M10K_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY*,
                                                         const DBCM_DEVICE*) {
    int32_t width[2] = {0, 0};
    bool used[2] = {false, false};
    const auto* bridge = static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    if (!config->is_empty()) {
        VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
        for (unsigned atom : *config) {
            U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(atom);
            const int port = node->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(CGA_PHYSICAL_PORT)).get_value();
            const int32_t data_width = node->get_cga_int(static_cast<CGA_INT_DATA_ENUM>(CGA_DATA_WIDTH));
            for (int p = 0; p < 2; ++p) {
                if (port != p && port != 2) continue;
                used[p] = true;
                width[p] = std::max(width[p], data_width);
            }
        }
    }
    set_int(config, "LOGICAL_MODE", used[0] && used[1] ? 4 : 3);
    set_bool(config, "IS_PACKED", false);
    set_bool(config, "FLOW_THRU", false);
    set_int(config, "WRITE_MODE", 0);
    set_int(config, "BIST_ENABLED", 0);
    set_bool(config, "IS_INITIALIZED", false);
    set_int(config, "CONTENT_VIEW_ADDRESS_WIDTH", 0);
    set_int(config, "CONTENT_VIEW_DATA_WIDTH", std::max(width[0], width[1]));
    for (const CONTROL_SIGNAL& signal : CONTROL_SIGNALS) {
        set_int(config, signal.name, signal.port_type);
        set_int(config, std::string(signal.name) + "_LEIM", -1);
        set_int(config, std::string(signal.name) + "_PORT", -1);
    }
    for (int p = 0; p < 2; ++p) {
        const std::string prefix = p == 0 ? "A_" : "B_";
        set_int(config, prefix + "DATA_WIDTH", width[p]);
        set_bool(config, prefix + "DATA_OUT_REGISTERED", false);
        for (const char* clock : {"INCLK", "DINCLK", "RE_CORECLK", "WE_CORECLK"}) set_int(config, prefix + clock, CLOCK0);
        for (const char* enable : {"INCLK_ENABLE", "CORECLK_ENABLE", "OUTCLK_ENABLE"})
            set_int(config, prefix + enable, CLOCK_ENABLE0);
        // An unregistered output takes the core clock.
        set_int(config, prefix + "OUTCLK", NO_PORT);
        for (const char* clear : {"ADDCLR", "OUTCLR"}) set_int(config, prefix + clear, CLEAR0);
    }
}
