// The family-8 small embedded-RAM module.
#include "u2b2_qm_m10k_translator_module.h"

#include <algorithm>
#include <string>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_memory_tables.h"
#include "u2b2_qm_m10k_config_creator_module.h"

namespace {

// The one family number for which the registrar's create builds the module; any other value gets a
// null pointer there.
constexpr int QM_FAMILY = 8;
// A value of RE_CORECLK equal to this number sends translate to WE_CORECLK for the port's core
// clock.
constexpr int32_t NO_PORT = 9224;
// Translate refuses these two numbers as the OUTCLK of a port whose data output is not registered.
constexpr int32_t DB_CLOCK0 = 33;
constexpr int32_t DB_CLOCK1 = 34;

// The order must follow enum SLOT, because translate uses one index for both the property name and
// the slot. The port prefix is put in front, so index 5 with "B_" reads B_OUTCLK.
const char* const SLOT_PROPERTIES[U2B2_QM_M10K_TRANSLATOR_MODULE::NUM_CHECKED_SLOTS] = {
    "INCLK", "DINCLK", "INCLK_ENABLE", "RE_CORECLK", "CORECLK_ENABLE", "OUTCLK", "OUTCLK_ENABLE", "ADDCLR", "OUTCLR"};

int32_t int_property(const U2B2_CONFIG* config, const std::string& name) {
    return config->properties().get_int32(VSYM(name));
}

bool bool_property(const U2B2_CONFIG* config, const std::string& name) {
    return config->properties().get_bool(VSYM(name));
}

}  // namespace

U2B2_MODULE* U2B2_QM_M10K_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    if (static_cast<int>(family) != QM_FAMILY) return nullptr;
    return u2b2_make_module<U2B2_QM_M10K_TRANSLATOR_MODULE, U2B2_QM_M10K_CONFIG_CREATOR_MODULE>("m10k");
}

// Atoms of other element types are skipped. The record is found by the path symbol of the instance
// at the atom's location, so atoms placed in the same block are added under the same key.
void U2B2_QM_M10K_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                 const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    static const LOCATION_ELEMENT_SYMBOL medium_eab("MEDIUM_EAB");
    for (unsigned atom : *atoms) {
        if (netlist->get_element_type(atom, false) != medium_eab) continue;
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(netlist->get_location(atom, true));
        VX_ASSERT_TEXT(instance != nullptr, "instance != NULL");
        db->get_config(instance->get_path()->get_symbol())->add_atom(atom);
    }
}

// Only mode 1 looks at `wide`: with it set the block is simple dual port, without it true dual
// port. Modes 3, 4 and 29 give one answer at either width. The result points to a string literal,
// so callers do not free it.
const char* U2B2_QM_M10K_TRANSLATOR_MODULE::ram_mode_value(int32_t logical_mode, bool wide) {
    static const char* const SIMPLE = "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_SIMPLE_DUAL_PORT";
    static const char* const TRUE_DUAL = "CDB_MM_CORE_M10K_TRUE_DUAL_PORT_TRUE_DUAL_PORT";
    switch (logical_mode) {
    case 1:
        return wide ? SIMPLE : TRUE_DUAL;
    case 3:
        return SIMPLE;
    case 4:
    case 29:
        return TRUE_DUAL;
    default:
        VX_INTERNAL_ERROR("Unknown RAM Mode");
    }
}

void U2B2_QM_M10K_TRANSLATOR_MODULE::set_setting(DBCM_INSTANCE& instance, const char* setting, const char* value,
                                                 bool strict) {
    const BCM_SYMBOL name(setting);
    if (!instance.symbol_exists(name)) {
        instance.set_symbol(name, BCM_SYMBOL(value));
        return;
    }
    const BCM_SYMBOL held = instance.get_symbol(name);
    // Without `strict` a held value wins silently. With it, an equal value is accepted, and a
    // different one is reported with the instance path and both values.
    if (!strict || held == value) return;
    const std::string text = std::string("M10K attribute ") + instance.get_path()->get_path("__", true) + "__" +
                             setting + " was set to two different values:\n" + held.cname() + "\nthen\n" + value;
    VX_INTERNAL_ERRORF("%s", text.c_str());
}

// Block and port fields are overwritten for each record. The steps depend on each other: widths
// give `wide`, `wide` and the logical mode choose the property prefixes, and the slot numbers read
// through them are then looked up in the signal map.
void U2B2_QM_M10K_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    VX_ASSERT_TEXT(config->get_hpath() != nullptr, "bcm_hpath != NULL");
    DBCM_INSTANCE& instance = chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));

    m_block.logical_mode = int_property(config, "LOGICAL_MODE");
    m_block.packed = bool_property(config, "IS_PACKED");
    m_block.flow_thru = bool_property(config, "FLOW_THRU");
    m_block.write_mode = int_property(config, "WRITE_MODE");
    m_block.bist_enabled = int_property(config, "BIST_ENABLED");
    m_block.initialized = bool_property(config, "IS_INITIALIZED");
    m_block.content_view_address_width = int_property(config, "CONTENT_VIEW_ADDRESS_WIDTH");
    m_block.content_view_data_width = int_property(config, "CONTENT_VIEW_DATA_WIDTH");
    for (int i = 0; i < 2; ++i)
        m_ports[i].data_width = int_property(config, std::string(U2B2_QM_M10K_PORT_PREFIXES[i]) + "DATA_WIDTH");
    // One wide port is enough: widths 10 and 20 make the block wide, 10 and 10 do not.
    m_block.wide = std::max(m_ports[0].data_width, m_ports[1].data_width) >= 20;
    const bool wide_mode_3 = m_block.wide && m_block.logical_mode == 3;
    const bool wide_mode_1 = m_block.wide && m_block.logical_mode == 1;
    m_ports[PORT_B].data_out_registered = bool_property(config, "B_DATA_OUT_REGISTERED");
    // In wide mode 3 port A follows B's register flag, in step with its output clock, enable and
    // clear, which are read from the B_ properties below.
    m_ports[0].data_out_registered =
        bool_property(config, std::string(wide_mode_3 ? "B_" : "A_") + "DATA_OUT_REGISTERED");

    // The key is the port number the record gives for the signal, the value its LEIM and PORT
    // pair. If two rows give the same number, the later row's pair stays.
    for (const U2B2_MEMORY_CONTROL_PORT& row : U2B2_QM_M10K_CONTROL_PORTS)
        m_input_port_to_signal_hash[static_cast<unsigned>(int_property(config, row.signal))] =
            SIGNAL(int_property(config, row.leim_property), int_property(config, row.port_property));

    int32_t signal_ports[2][NUM_SLOTS];
    for (int i = 0; i < 2; ++i) {
        std::fill(signal_ports[i], signal_ports[i] + NUM_SLOTS, INVALID);
        for (int j = 0; j < NUM_CHECKED_SLOTS; ++j) {
            const char* prefix = U2B2_QM_M10K_PORT_PREFIXES[i];
            // Wide mode 3 takes port A's output signals from B.
            if (i == 0 && wide_mode_3 && (j == OUTCLK || j == OUTCLK_ENABLE || j == OUTCLR)) prefix = "B_";
            // Wide mode 1 goes the other way: port B takes its output signals, and the address
            // clear too, from A.
            if (i == PORT_B && wide_mode_1 && (j == OUTCLK || j == OUTCLK_ENABLE || j == ADDCLR || j == OUTCLR))
                prefix = "A_";
            if (i == PORT_B && wide_mode_3 && j == DINCLK) prefix = "A_";
            signal_ports[i][j] = int_property(config, std::string(prefix) + SLOT_PROPERTIES[j]);
            if (j == CORECLK && signal_ports[i][j] == NO_PORT)
                signal_ports[i][j] = int_property(config, std::string(prefix) + "WE_CORECLK");
        }
        // This runs after the slot loop because it copies CORECLK, which must already have had its
        // WE_CORECLK fallback. An unregistered output thus carries the core clock in its OUTCLK
        // slot.
        if (!m_ports[i].data_out_registered) {
            VX_ASSERT_TEXT(signal_ports[i][OUTCLK] != DB_CLOCK0 && signal_ports[i][OUTCLK] != DB_CLOCK1,
                           "signal_ports[i][U2B2_QM_M10K_OUTCLK] != DB_CLOCK0 && "
                           "signal_ports[i][U2B2_QM_M10K_OUTCLK] != DB_CLOCK1");
            signal_ports[i][OUTCLK] = signal_ports[i][CORECLK];
        }
    }
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < NUM_CHECKED_SLOTS; ++j) {
            // Tested before the cast below, which would turn -1 into a large unsigned key.
            VX_ASSERT_TEXT(signal_ports[i][j] != INVALID, "signal_ports[i][j] != U2B2_QM_M10K_INVALID");
            auto it = m_input_port_to_signal_hash.find(static_cast<unsigned>(signal_ports[i][j]));
            VX_ASSERT_TEXT(!it.is_end(), "m_input_port_to_signal_hash.exists( signal_ports[i][j] )");
            m_ports[i].slots[j] = it.value();
        }
    }

    // The computed RAM mode is written before the defaults, so the loop below finds row 0 already
    // present and leaves it alone. A different mode already on the instance stops the translation.
    set_setting(instance, U2B2_QM_M10K_CGA_DEFAULTS[0].setting, ram_mode_value(m_block.logical_mode, m_block.wide),
                true);
    for (const U2B2_SETTING_DEFAULT& row : U2B2_QM_M10K_CGA_DEFAULTS)
        if (!instance.symbol_exists(BCM_SYMBOL(row.setting)))
            instance.set_symbol(BCM_SYMBOL(row.setting), BCM_SYMBOL(row.value));
}
