// The port maps of the Caldrix DSP block: each data input bit goes through
// the record's operation style to a hard-IP bus bit and from there to a
// routing index on "leim"; results land on "macoutl" and "macoutr", control
// inputs on "leim" (or "labclk" for a global clock or clear), and the links
// to the neighbouring blocks on the cascade and chain buses.
#include <cstdio>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_config.h"
#include "u2b2_logical_port.h"
#include "u2b2_port_map_db.h"
#include "u2b2_xj_dsp_config_creator_module.h"
#include "u2b2_xj_dsp_portmap_util.h"

namespace {

const DBS_TRANSLATOR& translator() { return U2B2_NETLIST::u2b2_port_type_translator(); }

// Table rows and the constants in this file hold port types as numbers, while netlist terms carry
// symbols. This turns the number into the translator's debug name and that into an input symbol,
// so the two can be compared. A changed debug name therefore changes which terms match.
VSYM input_symbol(int type) {
    return ITERM_SYMBOL(translator().get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(type)));
}
VSYM output_symbol(int type) {
    return OTERM_SYMBOL(translator().get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(type)));
}

// The cast is unchecked: the record must hold this kind of bridge, or none. port_map tests the
// result for null before using it.
const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL* bridge_of(const U2B2_CONFIG* config) {
    return static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
}

}  // namespace

// Builds the form under which device ports are looked up, so "leim" with 5 gives "leim[5]". The
// buffer holds only the bracketed index, and 32 characters are enough for any int; the name can be
// of any length.
std::string U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::physical_name_generator(const std::string& name, int index) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "[%d]", index);
    return name + buffer;
}

// Scans the table of the record's mode group and takes the first row that fits, so row order
// matters here, unlike in the two routing lookups below, where a later row overrides. When it
// returns false, ip and ip_bit are left as the caller set them.
bool U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::find_input_ip_from_logical(const VSYM_PROPERTY_TABLE& properties,
                                                                   const VSYM& name, int bit, int* ip, int* ip_bit) {
    const U2B2_XJ_DSP_MODE_STYLE group = operation_mode_style(properties);
    const OPERATION_STYLE_L2P_MAPPING_STRUCT* rows = nullptr;
    unsigned count = 0;
    if (group == U2B2_XJ_DSP_MODE_18X19) {
        rows = U2B2_XJ_DSP_PORTMAP_UTIL::dsp_op_style_map_18x19;
        count = U2B2_DSP_ROWS_DSP_OP_STYLE_MAP_18X19;
    } else if (group == U2B2_XJ_DSP_MODE_27X27) {
        rows = U2B2_XJ_DSP_PORTMAP_UTIL::dsp_op_style_map_27x27;
        count = U2B2_DSP_ROWS_DSP_OP_STYLE_MAP_27X27;
    } else {
        VX_INTERNAL_ERROR("Unexpected mode group");
    }
    static const BCM_SYMBOL preadder_en("DSP_PREADDER_EN"), en_coef("DSP_EN_COEF"),
        disabled("PREADDER_EN_PREADDER_DISABLED");
    // Both properties must already be in the record, since they decide which rows apply. A record
    // that was never populated ends in an internal error here instead of being mapped with a
    // guessed style.
    if (!properties.has_symbol(preadder_en)) VX_INTERNAL_ERROR("schema->has_symbol(BCM_SYMBOL(\"DSP_PREADDER_EN\"))");
    if (!properties.has_bool(en_coef)) VX_INTERNAL_ERROR("schema->has_bool(BCM_SYMBOL(\"DSP_EN_COEF\"))");
    const int preadder = properties.get_symbol(preadder_en) != disabled ? 1 : 0;
    const int coefficient = properties.get_bool(en_coef) ? 1 : 0;
    bool type_found = false;
    for (unsigned r = 0; r < count; ++r) {
        const OPERATION_STYLE_L2P_MAPPING_STRUCT& row = rows[r];
        // selector_1 says what selector_2 is compared with: 1 the preadder state, 0 the
        // coefficient state; any other value leaves the row unconditional. These tests come before
        // the name test so that type_found is set only by rows that apply to this record.
        if (row.selector_1 == 1 && row.selector_2 != preadder) continue;
        if (row.selector_1 == 0 && row.selector_2 != coefficient) continue;
        if (input_symbol(row.logical_port) != name) continue;
        type_found = true;
        if (bit < row.low || bit > row.high) continue;
        // The logical and IP ranges must be equally wide, because the bit keeps its offset within
        // the range. For example, a row taking bits 18 to 26 onto IP bits 0 to 8 sends bit 20 to
        // IP bit 2. Only the row actually used is checked.
        if (row.high - row.low != row.ip_high - row.ip_low)
            VX_INTERNAL_ERROR(
                "cur_logical_to_physical.l_end_bus - cur_logical_to_physical.l_start_bus == "
                "cur_logical_to_physical.p_end_bus - cur_logical_to_physical.p_start_bus");
        *ip = row.ip_port;
        *ip_bit = row.ip_low + (bit - row.low);
        return true;
    }
    // The port type has a row for this style, but no such row covers the bit: the netlist and the
    // table disagree, which is an error. A type without any applicable row is an ordinary false.
    if (type_found) VX_INTERNAL_ERROR("!type_found");
    return false;
}

// Rows place a range of IP bits at a fixed stride from a base index, counting up or down. With low
// 0, base 10 and step 2, bit 3 gives 16, or 4 if the row is descending. The loop does not stop at
// a match, so a later row can override an earlier one.
int U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::find_routing_index_from_input_ip(int ip, int ip_bit) {
    int routing_index = -1;
    for (const U2B2_DSP_IP_TO_ROUTING_MAP& row : U2B2_XJ_DSP_PORTMAP_UTIL::datain_to_leim_mapping) {
        if (row.ip_port != ip || ip_bit < row.low || ip_bit > row.high) continue;
        const int offset = (ip_bit - row.low) * row.step;
        routing_index = row.descending ? row.base - offset : row.base + offset;
    }
    // -1 stands for no match, so table rows must never compute it as a real index. An IP bit
    // without a row is an error, not a skipped port.
    if (routing_index == -1) VX_INTERNAL_ERROR("routing_index != -1");
    return routing_index;
}

// The properties are not used: the result routing is the same for every operation style. Bits are
// rebased to the row's low end, so bit 40 in a row starting at 37 gets index 3. If nothing
// matches, the outputs stay untouched.
bool U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::find_output_routing_from_logical(const VSYM_PROPERTY_TABLE&, const VSYM& name,
                                                                         int bit, int* routing, int* index) {
    bool found = false;
    for (const U2B2_DSP_RESULT_ROUTING_ROW& row : DSP_RESULT_ROUTING) {
        if (output_symbol(row.port_type) != name || bit < row.low || bit > row.high) continue;
        *routing = row.routing_output;
        *index = bit - row.low;
        found = true;
    }
    return found;
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::set_port_mapping(U2B2_XJ_PORT_PACKAGE package, const std::string& name,
                                                         unsigned index, const U2B2_LOGICAL_PORT* port, bool map) {
    // Mapping resolves the physical name to a device port id under the block's path. Unmapping
    // needs only the logical port, so name and index are ignored then, and the map type picks
    // between the two unmap calls.
    if (map) {
        const BCM_SYMBOL physical(physical_name_generator(name, static_cast<int>(index)).c_str());
        const VGL::UID32 id = package.chip->get_device()->get_port_id(package.hpath, physical);
        package.port_map_db->map(*port, id, package.map_type);
    } else if (package.map_type == TOP_LEVEL) {
        package.port_map_db->unmap(*port);
    } else {
        package.port_map_db->timing_unmap(*port);
    }
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                        const DBCM_CHIP* chip) {
    port_map(db, config, chip, TIMING);
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                           const DBCM_CHIP* chip) {
    port_map(db, config, chip, TOP_LEVEL);
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                 const DBCM_CHIP* chip, U2B2_PORT_MAP_TYPE_ENUM type) {
    // The emptiness test must come before the first atom is read through begin() below.
    if (!config->get_hpath() || config->is_empty()) return;
    const auto* bridge = bridge_of(config);
    VX_ASSERT_TEXT(bridge != nullptr && bridge->m_atom_netlist != nullptr, "bridge != NULL");
    // Only the record's first atom is mapped. This local pointer has to stay alive through all the
    // steps, since the package carries just the raw node pointer.
    U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(*config->begin());
    VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
    const U2B2_XJ_PORT_PACKAGE package = {db, chip, static_cast<const BCM_HPATH*>(config->get_hpath()), &config->properties(), node.get(), type};
    map_dsp_input_data_ports(package);
    map_dsp_output_data_ports(package);
    map_dsp_lsim_ports(package);
    map_dsp_inter_block_ports(package);
    if (type == TIMING) map_dsp_timing_registers(package);
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::map_dsp_input_data_ports(U2B2_XJ_PORT_PACKAGE package) {
    const unsigned atom = package.node->get_id();
    U2B2_NETLIST::ITERM_ITERATOR_PTR it = package.node->iterm_begin();
    U2B2_NETLIST::ITERM_ITERATOR_PTR end = package.node->iterm_end();
    for (; it->not_equal(*end); it->next()) {
        U2B2_NETLIST::ITERM_PTR term = it->get();
        if (!term.get()) continue;
        const VSYM name = term->get_type();
        const int bit = term->get_index();
        int ip = IP_INPUT_PORT_NONE, ip_bit = 0;
        // Inputs that no row takes are passed over quietly; the control and inter-block steps look
        // up their own ports by type.
        if (!find_input_ip_from_logical(*package.properties, name, bit, &ip, &ip_bit)) continue;
        const int routing_index = find_routing_index_from_input_ip(ip, ip_bit);
        const U2B2_LOGICAL_PORT port(atom, name, static_cast<unsigned>(bit));
        set_port_mapping(package, "leim", static_cast<unsigned>(routing_index), &port, true);
    }
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::map_dsp_output_data_ports(U2B2_XJ_PORT_PACKAGE package) {
    const unsigned atom = package.node->get_id();
    U2B2_NETLIST::OTERM_ITERATOR_PTR it = package.node->oterm_begin();
    U2B2_NETLIST::OTERM_ITERATOR_PTR end = package.node->oterm_end();
    for (; it->not_equal(*end); it->next()) {
        U2B2_NETLIST::OTERM_PTR term = it->get();
        if (!term.get()) continue;
        U2B2_NETLIST::ITERM_ITERATOR_PTR first = term->fanout_begin();
        U2B2_NETLIST::ITERM_ITERATOR_PTR last = term->fanout_end();
        // A result bit that drives nothing gets no mapping.
        if (!first->not_equal(*last)) continue;
        const VSYM name = term->get_type();
        const int bit = term->get_index();
        int routing = ROUTING_OUTPUT_NONE, index = 0;
        if (!find_output_routing_from_logical(*package.properties, name, bit, &routing, &index)) continue;
        const char* routing_name = nullptr;
        if (routing == ROUTING_OUTPUT_MACOUTL)
            routing_name = "macoutl";
        else if (routing == ROUTING_OUTPUT_MACOUTR)
            routing_name = "macoutr";
        else
            VX_INTERNAL_ERROR("Invalid routing output type");
        const U2B2_LOGICAL_PORT port(atom, name, static_cast<unsigned>(bit));
        set_port_mapping(package, routing_name, static_cast<unsigned>(index), &port, true);
    }
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::map_dsp_lsim_ports(U2B2_XJ_PORT_PACKAGE package) {
    const unsigned atom = package.node->get_id();
    for (const U2B2_DSP_CONTROL_INPUT_MAP_ROW& row : DSP_CONTROL_INPUT_MAP) {
        const VSYM type = input_symbol(row.port_type);
        // The table names every possible control input, and the atom may lack some of them.
        U2B2_NETLIST::ITERM_PTR term = package.node->get_iterm_by_type(type, static_cast<unsigned short>(row.bit));
        if (!term.get()) continue;
        const U2B2_LOGICAL_PORT port(atom, term->get_type(), static_cast<unsigned>(row.bit));
        // A driven input is mapped and a constant one is unmapped. An input that is neither is
        // left as it is.
        if (term->get_driver().get()) {
            const char* routing_name = "leim";
            int bus = row.ip_bus;
            // The clock (7) and clear (6) inputs, matched by number.
            if ((row.port_type == 7 || row.port_type == 6) && term->is_global()) {
                routing_name = "labclk";
                bus = row.port_type == 7 ? 10 : 11;
            }
            // For a global clock or clear the same table is asked with bus 10 or 11, and the index
            // it gives then counts on "labclk" instead of "leim".
            const int index = find_routing_index_from_input_ip(bus, row.bit);
            set_port_mapping(package, routing_name, static_cast<unsigned>(index), &port, true);
        } else if (term->is_vcc_or_gnd()) {
            set_port_mapping(package, "DO_NOT_MAP", 0, &port, false);
        }
    }
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::map_dsp_inter_block_ports(U2B2_XJ_PORT_PACKAGE package) {
    const unsigned atom = package.node->get_id();
    static const VSYM cascade_in = input_symbol(242), chain_in = input_symbol(541);
    static const VSYM cascade_out = output_symbol(223), chain_out = output_symbol(800);
    // Bit i of a link keeps index i on its bus. A port is mapped whenever the atom has it, without
    // looking at drivers or fanout, and each direction is handled independently of the other.
    auto link = [&](unsigned count, const VSYM& in, const VSYM& out, const char* in_name, const char* out_name) {
        for (unsigned i = 0; i < count; ++i) {
            U2B2_NETLIST::ITERM_PTR iterm = package.node->get_iterm_by_type(in, static_cast<unsigned short>(i));
            if (iterm.get()) {
                const U2B2_LOGICAL_PORT port(atom, iterm->get_type(), i);
                set_port_mapping(package, in_name, i, &port, true);
            }
            U2B2_NETLIST::OTERM_PTR oterm = package.node->get_oterm_by_type(out, static_cast<unsigned short>(i));
            if (oterm.get()) {
                const U2B2_LOGICAL_PORT port(atom, oterm->get_type(), i);
                set_port_mapping(package, out_name, i, &port, true);
            }
        }
    };
    link(27, cascade_in, cascade_out, "cascadein", "cascadeout");
    link(64, chain_in, chain_out, "chainin", "chainout");
}

void U2B2_XJ_DSP_CONFIG_CREATOR_MODULE::map_dsp_timing_registers(U2B2_XJ_PORT_PACKAGE package) {
    const unsigned atom = package.node->get_id();
    static const VSYM clock = input_symbol(7);
    static const char* const names[3] = {"register_clock0", "register_clock1", "register_clock2"};
    for (unsigned short k = 0; k < 3; ++k) {
        U2B2_NETLIST::ITERM_PTR term = package.node->get_iterm_by_type(clock, k);
        if (!term.get()) continue;
        // Each clock input also gets a logical port of its own in the "REGISTER" namespace,
        // numbered by name, so its bit is 0 while k picks the routing index.
        U2B2_LOGICAL_PORT port(atom, VSYM::use(VSYM::use_namespace("REGISTER"), names[k]), 0);
        const char* routing_name = "leim";
        int bus = 7;
        if (term->get_driver().get()) {
            port.set_register_port();
            if (term->is_global()) {
                routing_name = "labclk";
                bus = 10;
            }
        } else {
            // A clock input without a driver marks the port as unregistered, yet it is still
            // mapped, at its place on "leim".
            port.set_unregister_port();
        }
        const int index = find_routing_index_from_input_ip(bus, k);
        // The package is copied so that the map type can be forced to timing whatever the caller
        // passed.
        U2B2_XJ_PORT_PACKAGE timing = package;
        timing.map_type = TIMING;
        set_port_mapping(timing, routing_name, static_cast<unsigned>(index), &port, true);
    }
}
