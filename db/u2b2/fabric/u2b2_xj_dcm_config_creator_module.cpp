// The configuration creator of the Caldrix clock-network tiles: records, the
// walk of populate_config, the edge rules, the port maps and the register
// mappings.
#include "u2b2_xj_dcm_config_creator_module.h"

#include <cctype>
#include <cstdio>
#include <unordered_map>

#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_intent.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_port_map_db.h"

namespace {

// The index setters below share one numbering: a top tile answers for 0 to 3, a middle tile for 4
// to 7 and a bottom tile for 8 up to this last value.
constexpr unsigned LAST_GCLK_IN_BOTTOM_TILE = 11;
constexpr std::size_t NAME_BUFFER = 100;

// The entries are matched as substrings and with their case, so they must stay lower case: the
// port map lowers a port name before it asks.
const char* const CLOCK_KEYWORDS[] = {"gclk", "rclk", "ffthru", "tribuf", "rckdrv",
                                      "gckdrv", "ioclkin", "spclk", "lpclk"};

// The number of names must stay equal to the literal 5 in the constructor's loop and in the member
// array that it fills.
const char* const SUB_BLOCK_TYPES[] = {"dcm_gmux", "dcm_pmux", "dcm_rmux", "burst_cnt", "switch_mux"};

// The formatted text of one unsigned argument, bounded to the buffer.
std::string format_indexed(const char* format, unsigned n) {
    // The format must take exactly one unsigned argument. Text beyond 99 characters is cut without
    // a message, and the result is still terminated.
    char buffer[NAME_BUFFER];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

std::string dotted_path(const U2B2_CONFIG* config) {
    return config->get_hpath() ? config->get_hpath()->get_path(".", true) : std::string();
}

// The downcast is unchecked, so a record passed here must carry a path of this type, as
// create_configs gives it from the instance.
const BCM_HPATH* bcm_path(const U2B2_CONFIG* config) { return static_cast<const BCM_HPATH*>(config->get_hpath()); }

}  // namespace

U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::U2B2_XJ_DCM_CONFIG_CREATOR_MODULE() : m_module("dcm") {
    for (int i = 0; i < U2B2_DCM_NUM_TILE_VARIANTS; ++i) m_types[i] = BCM_SYMBOL(U2B2_DCM_TILE_VARIANTS[i].m_type);
    for (int i = 0; i < 5; ++i) m_sub_block_types[i] = BCM_SYMBOL(SUB_BLOCK_TYPES[i]);
}

U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::~U2B2_XJ_DCM_CONFIG_CREATOR_MODULE() = default;

U2B2_DCM_GROUP_ENUM U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::group_of(const BCM_SYMBOL& type) {
    for (const U2B2_DCM_TILE_VARIANT_ROW& row : U2B2_DCM_TILE_VARIANTS)
        if (type == row.m_type) return row.m_group;
    return U2B2_DCM_GROUP_NONE;
}

VSYM U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::vsym(const char* name) {
    return VSYM::use(VSYM::use_namespace("cc_dcm"), name);
}

VSYM U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::indexed_vsym(const char* format, unsigned n) {
    return vsym(format_indexed(format, n).c_str());
}

BCM_SYMBOL U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::indexed_bsym(const char* format, unsigned n) {
    return BCM_SYMBOL(format_indexed(format, n));
}

bool U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::has_clock_keyword(const std::string& name) {
    for (const char* keyword : CLOCK_KEYWORDS)
        if (name.find(keyword) != std::string::npos) return true;
    return false;
}

// The look-up goes through the stored device, so populate_config or set_device must have run
// first, and the record's path must name an instance of that same device.
BCM_SYMBOL U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::get_config_type(const U2B2_CONFIG* config) const {
    VX_ASSERT(m_device != nullptr);
    const DBCM_INTENT_INSTANCE* instance = m_device->get_intent_instance(bcm_path(config));
    return instance->get_type();
}

U2B2_DCM_GROUP_ENUM U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::record_group(const U2B2_CONFIG* config) const {
    return group_of(get_config_type(config));
}

// ---- records --------------------------------------------------------------

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const BCM_SYMBOL type = instance->get_type();
    // Instances of other block types are passed over without an error, so a caller may offer any
    // instance.
    if (!is_top_level_dcm_bcm(type)) return;
    const BCM_SYMBOL key = instance->get_path()->get_symbol();
    u2b2_netlist_debug("::create_configs: Creating hierarchical config for %s", key.cname());
    U2B2_CONFIG* config = new U2B2_CONFIG(m_module, type);
    config->create_hier_config(instance->get_path());
    db->add_config(key, config);
    // The walker is fetched once, when the first tile record is made, and then kept.
    // populate_config and the port maps stop with an internal error when it is still null, so
    // create_configs has to come before them.
    if (m_walker == nullptr) {
        DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
        if (bundle == nullptr) VX_INTERNAL_ERROR("context");
        m_walker = bundle->get_blc_walker();
    }
}

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                        const DBCM_DEVICE* device) {
    // The device is stored before anything else because the walker calls back into visit_edge,
    // which receives no device, while the rules behind it look up the record's type and position
    // through this member.
    m_device = device;
    const DBCM_INTENT_INSTANCE* instance = device->get_intent_instance(bcm_path(config));
    if (!is_top_level_dcm_bcm(instance->get_type())) return;
    u2b2_netlist_debug("::populate_config %s", config->get_hpath()->get_cname());
    // The two line names must be those of this record's variant before the walk starts. visit_edge
    // compares port names with them, and the names left from the previous record would select the
    // wrong edges.
    set_dcm_variant_specific_symbols(config);
    if (m_walker == nullptr) VX_INTERNAL_ERROR("m_walker != NULL");
    m_walker->prepare_to_walk_block(config, entry, device);
    const DBCM_INTENT* intent = instance->get_intent();
    // The list is kept between the passes: the second walks the input ports
    // again, as "BIDIR", and then the bidirectional ports.
    std::vector<VSYM> ports;
    const struct {
        IHC_PORT_TYPE type;
        const char* direction;
    } passes[] = {{IHC_PORT_TYPE_INPUT, "INPUT"}, {IHC_PORT_TYPE_INOUT, "BIDIR"}};
    // With two input ports and one bidirectional port the walk starts five times: twice as
    // "INPUT", then three times as "BIDIR". The visitor passed along is this object, so the
    // attributes are set during these calls.
    for (const auto& pass : passes) {
        intent->get_ports(ports, pass.type);
        for (const VSYM& port : ports)
            m_walker->walk_intrablock_routing_from_toplevel_port(config, entry, device, pass.direction, port.cname(),
                                                                 this);
    }
}

// The names are kept in the creator, not in the record, so they hold only until the next record is
// populated. A type outside the variant table returns early and leaves the former names in place.
void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::set_dcm_variant_specific_symbols(U2B2_CONFIG* config) {
    const BCM_SYMBOL type = get_config_type(config);
    if (!is_top_level_dcm_bcm(type)) return;
    for (const U2B2_DCM_TILE_VARIANT_ROW& row : U2B2_DCM_TILE_VARIANTS) {
        if (type != row.m_type) continue;
        m_first_line = row.m_first_line;
        m_second_line = row.m_second_line;
        return;
    }
    VX_INTERNAL_ERROR("Error");
}

// The edge rules write through this one function, so each setting also leaves a debug line with
// the record's dotted path; a record without a path shows an empty one.
void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::set_attribute(U2B2_CONFIG* config, const VSYM& attribute,
                                                      const VSYM& value) {
    config->properties().set_symbol(attribute, value);
    u2b2_netlist_debug(" %s.%s => %s", dotted_path(config).c_str(), attribute.cname(), value.cname());
}

bool U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::is_above_data_register(const U2B2_CONFIG* config) const {
    VX_ASSERT(m_device != nullptr);
    const DBCM_INTENT_INSTANCE* instance = m_device->get_intent_instance(bcm_path(config));
    // The boundary belongs to the upper side: an x of 112 gives true, 111 gives false. The
    // position comes from the device's mapping of the instance name, not from the record.
    return m_device->get_uid_mapping(instance->get_name()).get_x() >= 112;
}

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::set_gclk_tri_state_to_pass_through(U2B2_CONFIG* config, unsigned gclk,
                                                                          bool pass) {
    // The limit is checked before the group, so an index of 12 or more fails in every kind of
    // tile. It also gives the bottom branch below its upper bound, which tests only for 8 and
    // above.
    if (gclk > LAST_GCLK_IN_BOTTOM_TILE) VX_INTERNAL_ERROR("gmux_index <= LAST_GCLK_IN_BOTTOM_TILE");
    const U2B2_DCM_GROUP_ENUM group = record_group(config);
    // An index that belongs to another group matches neither branch and writes nothing. For
    // example, index 5 in a middle tile sets att_tristate_sel_gclk5 to SELG5 or NOSELG5, while
    // index 5 in a top tile is ignored.
    if ((group == U2B2_DCM_GROUP_TOP && gclk <= 3) || (group == U2B2_DCM_GROUP_MIDDLE && gclk >= 4 && gclk <= 7)) {
        set_attribute(config, indexed_vsym("att_tristate_sel_gclk%u", gclk),
                      indexed_vsym(pass ? "SELG%u" : "NOSELG%u", gclk));
    } else if (group == U2B2_DCM_GROUP_BOTTOM && gclk >= 8) {
        // Bottom tiles use other attribute and value names: index 9 sets att_gclktri9_pre to GCLK9
        // when passing and to TRISTATE9 when not.
        set_attribute(config, indexed_vsym("att_gclktri%u_pre", gclk),
                      indexed_vsym(pass ? "GCLK%u" : "TRISTATE%u", gclk));
    }
}

// Passing opens just one of the two directions, chosen by the side of the boundary on which the
// tile lies; the other direction stays at its TRI value. Without passing, both directions get TRI
// values. The index is not checked here, but the edge rules call
// set_gclk_tri_state_to_pass_through first, and that call rejects anything above 11.
void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::set_bottom_tile_gclk_bus_line_to_pass_through(U2B2_CONFIG* config,
                                                                                     unsigned gclk, bool pass) {
    std::string up, down;
    if (!pass) {
        up = format_indexed("TRI%u_UP", gclk);
        down = format_indexed("TRI%u_DN", gclk);
    } else {
        // The suffix goes only to the GCLK half of the pair. Index 9 below the boundary gives
        // GCLK9A_UP with TRI9_DN, and above it TRI9_UP with GCLK9A_DN. Index 3 below the boundary
        // gives plain GCLK3_UP with TRI3_DN.
        const char* suffix = (gclk >= 8 && gclk <= 11) ? "A" : "";
        char buffer[NAME_BUFFER];
        const bool above = is_above_data_register(config);
        std::snprintf(buffer, sizeof buffer, "%s%u%s_UP", above ? "TRI" : "GCLK", gclk, above ? "" : suffix);
        up = buffer;
        std::snprintf(buffer, sizeof buffer, "%s%u%s_DN", above ? "GCLK" : "TRI", gclk, above ? suffix : "");
        down = buffer;
    }
    set_attribute(config, indexed_vsym("att_gclktri%u_final_up", gclk), vsym(up.c_str()));
    set_attribute(config, indexed_vsym("att_gclktri%u_final_dn", gclk), vsym(down.c_str()));
}

// ---- edge rules -------------------------------------------------------------

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::visit_edge(U2B2_CONFIG* record, const std::string& from_path,
                                                   const std::string& from_port, unsigned from_index,
                                                   const std::string& to_path, const std::string& to_port,
                                                   unsigned to_index) {
    // The three tests are independent, and an edge that meets none of them is ignored. The line
    // names are those of the variant being populated, so the same port name can matter in one tile
    // and not in another.
    if (to_port == "MUX_INPUT")
        handle_edge_from_gclk_mux_input_to_gclk_mux(record, from_path, from_port, from_index, to_path, to_port,
                                                    to_index);
    if (from_port == "CLOCK_OUT" && (to_port == m_first_line || to_port == m_second_line))
        handle_edge_from_gclk_clock_out(record, from_path, from_port, from_index, to_path, to_port, to_index);
    if ((from_port == m_first_line && to_port == m_second_line) ||
        (from_port == m_second_line && to_port == m_first_line))
        handle_edge_gclk_line(record, from_path, from_port, from_index, to_path, to_port, to_index);
}

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::handle_edge_from_gclk_mux_input_to_gclk_mux(
    U2B2_CONFIG* record, std::string, std::string from_port, unsigned from_index, std::string to_path,
    std::string to_port, unsigned to_index) {
    u2b2_netlist_debug("Edge: %s[%u] => %s[%u]", from_port.c_str(), from_index, to_port.c_str(), to_index);
    unsigned cluster = 0;
    // The cluster number is taken from the path of the edge's destination, because the mux being
    // set is the one the edge enters. An edge whose destination lies in no cluster has no mux to
    // configure.
    if (!U2B2_BLC_WALKER::contained_in(to_path, "GCLK_CLUSTER", &cluster, nullptr)) return;
    // Cluster 3 is configured in the child "gmux3". The child must already exist from the record's
    // creation; it is not made here, and a missing one is an internal error.
    U2B2_CONFIG* gmux = record->get_child(indexed_bsym("gmux%u", cluster));
    if (gmux == nullptr) VX_INTERNAL_ERROR("gmux_config");
    // Only input 11 needs the pre-mux. An edge into input 11 gives GCLK_INPUT_11 and IN11; an edge
    // into input 4 gives VSS_SEL and IN4.
    set_attribute(gmux, vsym("att_premuxsel"), vsym(to_index == 11 ? "GCLK_INPUT_11" : "VSS_SEL"));
    set_attribute(gmux, vsym("att_gclkmuxsel"), indexed_vsym("IN%u", to_index));
    set_attribute(gmux, vsym("att_enout_sel"), vsym("ENOUT"));
    set_attribute(gmux, vsym("att_engctrl"), vsym("PRESET"));
}

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::handle_edge_from_gclk_clock_out(U2B2_CONFIG* record, std::string from_path,
                                                                       std::string, unsigned from_index,
                                                                       std::string, std::string to_port,
                                                                       unsigned to_index) {
    u2b2_netlist_debug("Edge: CLOCK_OUT[%u] => %s[%u]", from_index, to_port.c_str(), to_index);
    unsigned cluster = 0;
    // Here the cluster comes from the source path, since the clock output drives the line. This
    // number, not from_index, selects the clock line in the calls below.
    if (!U2B2_BLC_WALKER::contained_in(from_path, "GCLK_CLUSTER", &cluster, nullptr)) return;
    set_gclk_tri_state_to_pass_through(record, cluster, true);
    // In a bottom tile the second line lies behind a further pair of buffers, so a clock output
    // that reaches it needs the final up and down settings too. An edge to the first line, or one
    // in a top or middle tile, needs only the setting above.
    if (to_port == m_second_line && record_group(record) == U2B2_DCM_GROUP_BOTTOM)
        set_bottom_tile_gclk_bus_line_to_pass_through(record, cluster, true);
}

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::handle_edge_gclk_line(U2B2_CONFIG* record, std::string,
                                                             std::string from_port, unsigned from_index,
                                                             std::string, std::string to_port, unsigned to_index) {
    // A clock line keeps its number when it crosses the tile, so one index can serve both ends in
    // the settings below.
    if (from_index != to_index) VX_INTERNAL_ERROR("from_index == to_index");
    u2b2_netlist_debug("Edge: %s[%u] => %s[%u]", from_port.c_str(), from_index, to_port.c_str(), to_index);
    set_gclk_tri_state_to_pass_through(record, from_index, false);
    if (record_group(record) == U2B2_DCM_GROUP_BOTTOM)
        set_bottom_tile_gclk_bus_line_to_pass_through(record, from_index, true);
}

// ---- port maps ----------------------------------------------------------------

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                        const DBCM_CHIP* chip) {
    // Kind 0 is the timing map. It adds mappings but leaves the unmapped ports alone; only kind 1,
    // used by port_map_top_level, also unmaps.
    port_map_helper(db, config, chip, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(0));
}

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                           const DBCM_CHIP* chip) {
    port_map_helper(db, config, chip, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(1));
}

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::port_map_helper(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                        const DBCM_CHIP* chip, U2B2_PORT_MAP_TYPE_ENUM kind) {
    // The device comes from the chip argument, not from the member stored by populate_config, so
    // the type test and the port look-ups below both use the chip being mapped.
    const DBCM_DEVICE* device = chip->get_device();
    const DBCM_INTENT_INSTANCE* instance = device->get_intent_instance(bcm_path(config));
    if (!is_top_level_dcm_bcm(instance->get_type())) return;
    const std::string block = config->get_hpath()->get_cname();
    const int kind_value = static_cast<int>(kind);
    u2b2_netlist_debug("::port_map_%s %s", kind_value == 1 ? "top_level" : kind_value == 0 ? "timing" : "unknown",
                       block.c_str());
    u2b2_netlist_debug("Maps:");
    if (m_walker == nullptr) VX_INTERNAL_ERROR("m_walker != NULL");
    const U2B2_TOP_LEVEL_PORT_MAP& map = m_walker->get_top_level_port_map(block);
    // Asked once: the per-port lines (and the port names they print) are
    // made only when they are written.
    const bool debug = msg_local_debug_is_on(MSG_D_LEVEL_2);
    // Many atom ports share a top-level port: the name's port is resolved
    // once per run of equal names.
    const std::string* last = nullptr;
    std::string name;
    VGL::UID32 id;
    for (auto it = map.begin(); !it.is_end(); ++it) {
        const U2B2_ATOM_PORT& atom_port = it.get_key();
        // The walker's map is kept per block and can name atoms outside this record; their ports
        // are left out.
        if (!config->has_atom(atom_port.get_atom_id())) continue;
        // A port is looked up again only when the name differs from the one before. Equal names
        // that are not adjacent are resolved once per run, which costs time but gives the same id.
        if (last == nullptr || *last != it.get_value()) {
            std::string lower = it.get_value();
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which a plain char can hold.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string base;
            int index = 0;
            U2B2_BLC_WALKER::parse_indexed_name(lower, &base, &index);
            // A clock port keeps its whole lower-case name, index included, since each index is a
            // port of its own. Another port is looked up by its base name, which is correct only
            // for index 0; index 3 on such a port is therefore an internal error.
            if (has_clock_keyword(base)) {
                name = lower;
            } else {
                if (index != 0) {
                    u2b2_netlist_debug("Port %s does not have a zero index", lower.c_str());
                    VX_INTERNAL_ERROR("top_level_port_index == 0");
                }
                name = base;
            }
            id = device->get_port_id(bcm_path(config), BCM_SYMBOL(name));
            // This holds the address of the map's value, not a copy, so the map must not change
            // while the loop runs.
            last = &it.get_value();
        }
        db->map(U2B2_LOGICAL_PORT(atom_port), id, kind);
        if (debug) {
            u2b2_netlist_debug("\tPortmap:");
            u2b2_netlist_debug(" Portname: %s", name.c_str());
            atom_port.print();
        }
    }
    u2b2_netlist_debug("End of maps");
    u2b2_netlist_debug("Unmaps:");
    U2B2_ATOM_PORT_SET unmapped = m_walker->get_unmapped_logical_ports(block);
    for (auto it = unmapped.begin(); !it.is_end(); ++it) {
        const U2B2_ATOM_PORT& atom_port = it.get_key();
        const U2B2_LOGICAL_PORT logical = atom_port;
        // In the timing pass this loop only writes debug lines; the database is changed for the
        // top-level kind alone.
        if (kind_value == 1) db->unmap(logical);
        if (debug) {
            u2b2_netlist_debug("\tPortunmap:");
            atom_port.print();
        }
    }
    u2b2_netlist_debug("End of unmaps");
}

// ---- register mappings -------------------------------------------------------

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::add_register_mapping(unsigned atom, VSYM port, VGL::UID32 physical_port) {
    m_register_mappings.push_back({atom, port, physical_port, false});
}

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::add_unregister_mapping(unsigned atom, VSYM port,
                                                               VGL::UID32 physical_port) {
    m_register_mappings.push_back({atom, port, physical_port, true});
}

// Committing leaves the list as it is, so a second call for the same atom maps the same entries
// again.
void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::commit_register_mappings_for_atom(U2B2_PORT_MAP_DB* db, unsigned atom) {
    // Mappings of one port get the indices 0, 1, 2 ... in the order added.
    std::unordered_map<unsigned, unsigned short> counters;
    for (const REGISTER_MAPPING& mapping : m_register_mappings) {
        if (mapping.m_atom_id != atom) continue;
        // The first use of a port creates its counter at zero. If one atom has mappings for ports
        // P, Q and P in that order, they get the indices 0, 0 and 1.
        unsigned short& counter = counters[mapping.m_port.id()];
        commit_register_mapping(db, mapping, counter);
        ++counter;
    }
}

void U2B2_XJ_DCM_CONFIG_CREATOR_MODULE::commit_register_mapping(U2B2_PORT_MAP_DB* db, REGISTER_MAPPING mapping,
                                                                unsigned short index) {
    // The port is looked up again by its text in the "REGISTER" namespace, so a mapping may be
    // added with a symbol from another namespace.
    const VSYM port = VSYM::use(VSYM::use_namespace("REGISTER"), mapping.m_port.cname());
    U2B2_LOGICAL_PORT logical(mapping.m_atom_id, port, index);
    if (mapping.m_unregister)
        logical.set_unregister_port();
    else
        logical.set_register_port();
    // Kind 0 is the same kind that port_map_timing uses, so register ports go into the timing map
    // whether they are registers or unregisters.
    db->map(logical, mapping.m_physical_port, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(0));
}
