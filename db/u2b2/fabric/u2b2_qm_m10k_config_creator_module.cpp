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

// The control inputs of a RAM port, gathered over the atoms that serve it:
// the input side takes the lowest clock, clock enable and clear the atoms
// have (CLK0, ENA0, CLR0 when they have none); a second clock (CLK0 and CLK1
// both present) registers the output, with ENA1 and CLR1 when present, else
// the input side's enable and clear. An unregistered output has no clock of
// its own (the translator gives it the core clock).
struct PORT_CONTROLS {
    bool used = false;
    int32_t width = 0;
    bool has[3][4] = {};  // [clock, enable, clear][index]

    int32_t first(int kind, int32_t base, int count, int32_t none) const {
        for (int i = 0; i < count; ++i)
            if (has[kind][i]) return base + i;
        return none;
    }
};
enum { KIND_CLOCK, KIND_ENABLE, KIND_CLEAR };

void U2B2_QM_M10K_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY*,
                                                         const DBCM_DEVICE*) {
    static const char* const INPUTS[3][4] = {
        {"CLK0", "CLK1", nullptr, nullptr}, {"ENA0", "ENA1", "ENA2", "ENA3"}, {"CLR0", "CLR1", nullptr, nullptr}};
    PORT_CONTROLS ports[2];
    const auto* bridge = static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    if (!config->is_empty()) {
        VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
        for (unsigned atom : *config) {
            U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(atom);
            const int port = node->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(CGA_PHYSICAL_PORT)).get_value();
            const int32_t data_width = node->get_cga_int(static_cast<CGA_INT_DATA_ENUM>(CGA_DATA_WIDTH));
            bool has[3][4] = {};
            for (int kind = 0; kind < 3; ++kind)
                for (int i = 0; i < 4; ++i)
                    has[kind][i] = INPUTS[kind][i] && node->get_iterm_by_type(ITERM_SYMBOL(INPUTS[kind][i]), 0).get();
            for (int p = 0; p < 2; ++p) {
                if (port != p && port != 2) continue;
                ports[p].used = true;
                ports[p].width = std::max(ports[p].width, data_width);
                for (int kind = 0; kind < 3; ++kind)
                    for (int i = 0; i < 4; ++i) ports[p].has[kind][i] = ports[p].has[kind][i] || has[kind][i];
            }
        }
    }
    set_int(config, "LOGICAL_MODE", ports[0].used && ports[1].used ? 4 : 3);
    set_bool(config, "IS_PACKED", false);
    set_bool(config, "FLOW_THRU", false);
    set_int(config, "WRITE_MODE", 0);
    set_int(config, "BIST_ENABLED", 0);
    set_bool(config, "IS_INITIALIZED", false);
    set_int(config, "CONTENT_VIEW_ADDRESS_WIDTH", 0);
    set_int(config, "CONTENT_VIEW_DATA_WIDTH", std::max(ports[0].width, ports[1].width));
    for (const CONTROL_SIGNAL& signal : CONTROL_SIGNALS) {
        set_int(config, signal.name, signal.port_type);
        set_int(config, std::string(signal.name) + "_LEIM", -1);
        set_int(config, std::string(signal.name) + "_PORT", -1);
    }
    for (int p = 0; p < 2; ++p) {
        const PORT_CONTROLS& c = ports[p];
        const std::string prefix = p == 0 ? "A_" : "B_";
        const bool registered = c.has[KIND_CLOCK][0] && c.has[KIND_CLOCK][1];
        const int32_t in_clock = c.first(KIND_CLOCK, CLOCK0, 2, CLOCK0);
        const int32_t in_enable = c.first(KIND_ENABLE, CLOCK_ENABLE0, 4, CLOCK_ENABLE0);
        const int32_t in_clear = c.first(KIND_CLEAR, CLEAR0, 2, CLEAR0);
        set_int(config, prefix + "DATA_WIDTH", c.width);
        set_bool(config, prefix + "DATA_OUT_REGISTERED", registered);
        for (const char* clock : {"INCLK", "DINCLK", "RE_CORECLK", "WE_CORECLK"}) set_int(config, prefix + clock, in_clock);
        for (const char* enable : {"INCLK_ENABLE", "CORECLK_ENABLE"}) set_int(config, prefix + enable, in_enable);
        set_int(config, prefix + "ADDCLR", in_clear);
        set_int(config, prefix + "OUTCLK", registered ? CLOCK0 + 1 : NO_PORT);
        set_int(config, prefix + "OUTCLK_ENABLE", registered && c.has[KIND_ENABLE][1] ? CLOCK_ENABLE0 + 1 : in_enable);
        set_int(config, prefix + "OUTCLR", registered && c.has[KIND_CLEAR][1] ? CLEAR0 + 1 : in_clear);
    }
}
