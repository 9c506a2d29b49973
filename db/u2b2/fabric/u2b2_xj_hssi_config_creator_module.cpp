// The configuration creator of the Caldrix transceiver blocks: records, the
// walks, the port maps, unmaps and port-inversion bits; and the common
// module's list test.
#include "u2b2_xj_hssi_config_creator_module.h"

#include <cstdio>
#include <set>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_intent.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_port_map_db.h"

namespace {

// Makes a record for each listed transceiver block, walks the block's routing from its ports and
// turns what the walks found into port-map entries and inversion settings. The stages depend on
// each other through two walkers, one per map kind: create_configs resets them, populate_config
// runs the walks, and the port-map calls read the results by block name. A per-kind list of block
// types decides which blocks take part in each stage. Mapping ends by unmapping connected ports
// left without an entry, and rpi_map reads the finished top-level entries back from the database.
constexpr int TIMING_KIND = 0;
// Both constants are cast to and from U2B2_PORT_MAP_TYPE_ENUM, so they must stay equal to its
// enumerators.
constexpr int TOP_LEVEL_KIND = 1;

// The downcast is not checked at run time. It relies on the record holding a BCM_HPATH, which is
// what create_configs gives it.
const BCM_HPATH* bcm_path(const U2B2_CONFIG* config) { return static_cast<const BCM_HPATH*>(config->get_hpath()); }

// Yields null both without a bridge and for a bridge without a netlist, so callers need just one
// test before they visit atoms.
const U2B2_NETLIST::NETLIST* atoms_of(const U2B2_CONFIG* config) {
    const auto* bridge = static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    return bridge ? bridge->m_atom_netlist : nullptr;
}

}  // namespace

// ---- common module -------------------------------------------------------------

const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::HSSI() {
    // This symbol is the module given to new records. It is in neither list of
    // is_top_level_hssi_bcm, so a block of type "hssi" gets no record of its own.
    static const BCM_SYMBOL s("hssi");
    return s;
}
const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::HSSI_AUX_TOP() {
    static const BCM_SYMBOL s("hssi_aux_top");
    return s;
}
const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::HSSI_AUX_BOT() {
    static const BCM_SYMBOL s("hssi_aux_bot");
    return s;
}
const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::HD_ZELPE3_HIP() {
    static const BCM_SYMBOL s("hd_zelpe3_hip");
    return s;
}
const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::HSSI_TILE() {
    static const BCM_SYMBOL s("hssi_tile");
    return s;
}
const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::HSSI_NLMM_IF() {
    static const BCM_SYMBOL s("hssi_nlmm_if");
    return s;
}
const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::HD_PCS_CHANNEL() {
    static const BCM_SYMBOL s("hd_pcs_channel");
    return s;
}
const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::PM_CMU_FPLL() {
    static const BCM_SYMBOL s("pm_cmu_fpll");
    return s;
}
const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::PM_CMU_LC() {
    static const BCM_SYMBOL s("pm_cmu_lc");
    return s;
}
const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::PM_PMA_CLKNET_6PACK() {
    static const BCM_SYMBOL s("pm_pma_clknet_6pack");
    return s;
}
const BCM_SYMBOL& U2B2_XJ_HSSI_COMMON_MODULE::PM_TX_RX() {
    static const BCM_SYMBOL s("pm_tx_rx");
    return s;
}

// Switching on the integer lets a value outside the enumeration reach the default, which matters
// because the error messages for unexpected kinds call this. The results are string literals, so
// callers have nothing to free.
const char* U2B2_XJ_HSSI_COMMON_MODULE::kind_name(U2B2_PORT_MAP_TYPE_ENUM kind) {
    switch (static_cast<int>(kind)) {
        case TIMING_KIND:
            return "TIMING";
        case TOP_LEVEL_KIND:
            return "TOP_LEVEL";
        default:
            return "UNKNOWN";
    }
}

// The single gate for record creation, walking, mapping and inversion. Adding a type to one list
// enables it for that kind in all these stages at once.
bool U2B2_XJ_HSSI_COMMON_MODULE::is_top_level_hssi_bcm(const BCM_SYMBOL& type, U2B2_PORT_MAP_TYPE_ENUM kind) {
    switch (static_cast<int>(kind)) {
        case TIMING_KIND:
            // The timing list holds the inner blocks, such as the channel, PLL and clock network
            // types, but not "hssi_tile".
            return type == HD_ZELPE3_HIP() || type == HSSI_AUX_TOP() || type == HSSI_AUX_BOT() || type == HSSI_NLMM_IF() ||
                   type == HD_PCS_CHANNEL() || type == PM_CMU_FPLL() || type == PM_CMU_LC() || type == PM_PMA_CLKNET_6PACK() ||
                   type == PM_TX_RX();
        case TOP_LEVEL_KIND:
            // "hssi_tile" is in this list alone. The hard IP and the two aux types are in both
            // lists, so they are walked and mapped once for each kind.
            return type == HD_ZELPE3_HIP() || type == HSSI_TILE() || type == HSSI_AUX_TOP() || type == HSSI_AUX_BOT();
        default:
            VX_INTERNAL_ERRORF("Unexpected U2B2_PORT_MAP_TYPE_ENUM %s", kind_name(kind));
    }
    return false;
}

// ---- creator ---------------------------------------------------------------------

U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE() = default;
U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::~U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE() = default;

// Each kind has its own walker, so the results of one pass do not mix with those of the other. The
// member keeps ownership, and callers must not delete the pointer.
U2B2_BLC_WALKER* U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::walker_of(U2B2_PORT_MAP_TYPE_ENUM kind) {
    std::unique_ptr<U2B2_BLC_WALKER>* slot = nullptr;
    if (static_cast<int>(kind) == TOP_LEVEL_KIND)
        slot = &m_top_level_walker;
    else if (static_cast<int>(kind) == TIMING_KIND)
        slot = &m_timing_walker;
    else
        VX_INTERNAL_ERRORF("Unexpected U2B2_PORT_MAP_TYPE_ENUM %s", kind_name(kind));
    // Made on first use and then kept, so later stages for the same kind see what earlier ones
    // collected.
    if (!*slot) slot->reset(new U2B2_BLC_WALKER());
    return slot->get();
}

// The suffix goes before the first bracket to keep the index at the end: "io[3]" becomes
// "io_bidir_in[3]". A name without a bracket comes back unchanged.
std::string U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::bidir_in_name(const std::string& name) {
    const std::size_t bracket = name.find('[');
    if (bracket == std::string::npos) return name;
    return name.substr(0, bracket) + "_bidir_in" + name.substr(bracket);
}

void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const BCM_SYMBOL type = instance->get_type();
    // Being in either list is enough, since one record serves both kinds. An instance in neither
    // list is dropped together with its whole subtree.
    if (!is_top_level_hssi_bcm(type, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TOP_LEVEL_KIND)) &&
        !is_top_level_hssi_bcm(type, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TIMING_KIND)))
        return;
    create_configs(instance->get_intent(), instance->get_path(), db);
    // This calls the walker's own reset, not that of the owning pointer, so the walker object
    // stays. It comes before any block of the new instance is populated.
    walker_of(static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TOP_LEVEL_KIND))->reset();
    walker_of(static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TIMING_KIND))->reset();
}

// Walks the intent tree and the path tree in step, one level for each call. Path and intent must
// describe the same block.
void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT* intent, const BCM_HPATH* path,
                                                        U2B2_CFG_DB* db) {
    const BCM_SYMBOL name = intent->get_name();
    if (m_debug)
        u2b2_netlist_debug("::create_configs: Visiting hpath %s of type %s", path->get_path("/", true).c_str(),
                           name.cname());
    // A type in neither list gets no record, yet the walk still goes on to its children, so a
    // listed block is found below an unlisted one.
    if (is_top_level_hssi_bcm(name, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TOP_LEVEL_KIND)) ||
        is_top_level_hssi_bcm(name, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TIMING_KIND))) {
        U2B2_CONFIG* config = new U2B2_CONFIG(HSSI(), name);
        config->create_hier_config(path);
        // The path's symbol is the key under which the record is filed.
        db->add_config(path->get_symbol(), config);
        if (m_debug) u2b2_netlist_debug("::create_configs: Created config for %s", path->get_cname());
    }
    // With timing maps disabled the recursion ends here, so only the block of the first call can
    // get a record and its children are not visited.
    if (m_disable_timing_maps) return;
    if (m_debug)
        for (auto it = path->children_begin(); it != path->children_end(); ++it)
            u2b2_netlist_debug("U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::create_configs hpath scan %s type %s",
                               it->first.cname(), it->second->get_path("/", true).c_str());
    for (auto it = intent->child_begin(); !it.is_end(); ++it) {
        const VSYM child_name = it.get_key();
        const DBCM_INTENT* child = it.get_value();
        if (m_debug)
            u2b2_netlist_debug("U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::create_configs instance %s type %s",
                               child_name.cname(), child->get_name().cname());
        // The two trees have to agree on child names. The check comes before get_element, so a
        // mismatch is reported with a clear message.
        if (!path->element_exists(child_name)) VX_INTERNAL_ERROR("Mismatched DBCM_INTENT & BCM_HPATH");
        create_configs(child, path->get_element(child_name), db);
    }
}

void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                         const DBCM_DEVICE* device) {
    // Kept for get_config_type, which has no device argument of its own.
    m_device = device;
    // The two passes are independent, each with its own walker. The timing pass follows the same
    // switch as create_configs and port_map_timing, so disabled timing maps cost no walk.
    intuit_port_maps(config, entry, device, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TOP_LEVEL_KIND));
    if (!m_disable_timing_maps)
        intuit_port_maps(config, entry, device, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TIMING_KIND));
}

void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::intuit_port_maps(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                          const DBCM_DEVICE* device, U2B2_PORT_MAP_TYPE_ENUM kind) {
    const DBCM_INTENT_INSTANCE* instance = device->get_intent_instance(bcm_path(config));
    // A block in one list is walked for that kind only: "hssi_tile" leaves here in the timing pass
    // and "pm_tx_rx" in the top-level pass.
    if (!is_top_level_hssi_bcm(instance->get_type(), kind)) return;
    U2B2_BLC_WALKER* walker = walker_of(kind);
    // The path's name is the key of this block's results in the walker. port_map builds the same
    // string to fetch them, so the two must change together.
    const std::string block = config->get_hpath()->get_cname();
    if (m_debug)
        u2b2_netlist_debug("::bgn_intuit_port_maps map count before processing %s = %d (%s)",
                           config->get_type().cname(), static_cast<int>(walker->get_top_level_port_map(block).count()),
                           kind_name(kind));
    // Prepares the walker for this block before its first port is walked.
    walker->prepare_to_walk_block(config, entry, device);
    std::vector<VSYM> ports;
    instance->get_intent()->get_ports(ports, IHC_PORT_TYPE_INPUT);
    for (const VSYM& port : ports) {
        u2b2_netlist_debug("Walking the port %s\n", port.cname());
        // Each input port starts its own walk, and the creator passes itself along so the walker
        // can call back into it.
        walker->walk_intrablock_routing_from_toplevel_port(config, entry, device, "INPUT", port.cname(), this);
    }
    // The list is kept: the second pass walks the inputs again, then the
    // bidirectional ports, each under its "_bidir_in" name.
    instance->get_intent()->get_ports(ports, IHC_PORT_TYPE_INOUT);
    for (const VSYM& port : ports) {
        const std::string name = bidir_in_name(port.cname());
        u2b2_netlist_debug("Walking the port %s\n", name.c_str());
        walker->walk_intrablock_routing_from_toplevel_port(config, entry, device, "INPUT", name, this);
    }
    if (m_debug)
        u2b2_netlist_debug("::end_intuit_port_maps map count after processing %s = %d (%s)",
                           config->get_type().cname(), static_cast<int>(walker->get_top_level_port_map(block).count()),
                           kind_name(kind));
}

void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                         const DBCM_CHIP* chip) {
    // populate_config skipped the timing walk under this switch, so there would be nothing to
    // write.
    if (m_disable_timing_maps) return;
    const U2B2_PORT_MAP_TYPE_ENUM kind = static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TIMING_KIND);
    const DBCM_INTENT_INSTANCE* instance = chip->get_device()->get_intent_instance(bcm_path(config));
    if (!is_top_level_hssi_bcm(instance->get_type(), kind)) return;
    // The timing map writes the top-level map's line, as it always has.
    if (m_debug) u2b2_netlist_debug("HSSI port_map_top_level for %s", config->get_hpath()->get_cname());
    port_map(db, config, chip, kind);
}

// No type test is needed here, because port_map makes it.
void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                            const DBCM_CHIP* chip) {
    port_map(db, config, chip, static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TOP_LEVEL_KIND));
}

// Shared by both kinds: writes the walker's mappings for the record's atoms, then the ports the
// walker lists as unmapped, then whatever is left. The block must have been walked for this kind
// first.
void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                  const DBCM_CHIP* chip, U2B2_PORT_MAP_TYPE_ENUM kind) {
    U2B2_BLC_WALKER* walker = walker_of(kind);
    const DBCM_DEVICE* device = chip->get_device();
    const DBCM_INTENT_INSTANCE* instance = device->get_intent_instance(bcm_path(config));
    const BCM_SYMBOL type = instance->get_type();
    if (!is_top_level_hssi_bcm(type, kind)) return;
    const std::string block = config->get_hpath()->get_cname();
    const U2B2_TOP_LEVEL_PORT_MAP& map = walker->get_top_level_port_map(block);
    if (m_debug)
        u2b2_netlist_debug("::bgn_port_map %s for config %s, map size: %d", kind_name(kind),
                           config->get_type().cname(), static_cast<int>(map.count()));
    // Many atom ports share a top-level port: the name's block port is
    // resolved once per run of equal names.
    const std::string* last = nullptr;
    std::string name;
    VGL::UID32 id;
    for (auto it = map.begin(); !it.is_end(); ++it) {
        const U2B2_ATOM_PORT& atom_port = it.get_key();
        // The block's map may name atoms that are not in this record; they get no entry from it.
        if (!config->has_atom(atom_port.get_atom_id())) continue;
        // The pointer refers to the map's own value, so the map must not change during the loop.
        // Values p[0], p[0], p[1] are resolved twice; p[0], p[1], p[0] three times, still
        // correctly.
        if (last == nullptr || *last != it.get_value()) {
            name = it.get_value();
            if (!device->is_top_level_port(BCM_SYMBOL(name), type)) {
                std::string base;
                int index = 0;
                U2B2_BLC_WALKER::parse_indexed_name(name, &base, &index);
                // A one-bit port may be declared without an index. If "clk[0]" is not a port of
                // the block, "clk" is accepted in its place, but "clk[1]" is an error, since
                // dropping a non-zero index would pick the wrong bit.
                if (index != 0 || !device->is_top_level_port(BCM_SYMBOL(base), type))
                    VX_INTERNAL_ERRORF("Cannot find BCM config port %s:%s", config->get_type().cname(), name.c_str());
                name = base;
            }
            // The id belongs to the name as corrected above, and it is reused for the following
            // atom ports with the same value.
            id = device->get_port_id(bcm_path(config), BCM_SYMBOL(name));
            last = &it.get_value();
        }
        const U2B2_LOGICAL_PORT logical = atom_port;
        db->map(logical, id, kind);
        if (m_debug) {
            u2b2_netlist_debug("Mapped ATOM port");
            atom_port.print();
            u2b2_netlist_debug("  -> %s", name.c_str());
        }
    }
    U2B2_ATOM_PORT_SET unmapped = walker->get_unmapped_logical_ports(block);
    for (auto it = unmapped.begin(); !it.is_end(); ++it) {
        const U2B2_LOGICAL_PORT logical = it.get_key();
        // The unmap goes to the side of the kind being built, so a timing pass leaves the
        // top-level entries alone.
        if (static_cast<int>(kind) == TOP_LEVEL_KIND)
            db->unmap(logical);
        else
            db->timing_unmap(logical);
        if (m_debug) {
            u2b2_netlist_debug("Unmapped ATOM PORT");
            it.get_key().print();
        }
    }
    // Has to come last. Run earlier, it would unmap ports that the loops above are still to map,
    // because it judges a port by what the database already holds.
    mark_atom_ports_as_unmap(db, config, chip, kind);
}

// Unmaps the record's connected inputs and outputs with fanout that hold no
// mapping of the kind being built and are not unmapped for it yet. (Working
// on the top-level map for both kinds left ports both unmapped and mapped at
// top level once timing maps were on: the top-level pass runs second.)
void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::mark_atom_ports_as_unmap(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                                  const DBCM_CHIP*, U2B2_PORT_MAP_TYPE_ENUM kind) {
    const U2B2_NETLIST::NETLIST* netlist = atoms_of(config);
    if (netlist == nullptr) return;
    const bool top = static_cast<int>(kind) == TOP_LEVEL_KIND;
    // An existing mapping wins, and an unmap already recorded for the kind is not repeated. Both
    // tests use the kind being built, so a port mapped only at top level can still be unmapped for
    // timing.
    auto unmap_if_free = [&](const U2B2_LOGICAL_PORT& logical) {
        if (!db->get(logical, kind).empty()) return;
        if (top ? db->has_unmap(logical) : db->has_timing_unmap(logical)) return;
        if (top)
            db->unmap(logical);
        else
            db->timing_unmap(logical);
    };
    // The set drops duplicate ids and orders them, so each atom is visited once, in ascending
    // order.
    const std::set<unsigned> ids(config->begin(), config->end());
    for (const unsigned id : ids) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(id);
        if (!node.get()) continue;
        for (U2B2_NETLIST::ITERM_ITERATOR_PTR it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end);
             it->next()) {
            U2B2_NETLIST::ITERM_PTR term = it->get();
            // Unconnected inputs get no entry, not even an unmap.
            if (term.get() == nullptr || !term->is_connected()) continue;
            unmap_if_free(U2B2_LOGICAL_PORT(id, term->get_type(), term->get_index()));
        }
        for (U2B2_NETLIST::OTERM_ITERATOR_PTR it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end);
             it->next()) {
            U2B2_NETLIST::OTERM_PTR term = it->get();
            // Outputs are judged by fanout, the counterpart of the connection test on inputs.
            if (term.get() == nullptr || !term->has_fanout()) continue;
            unmap_if_free(U2B2_LOGICAL_PORT(id, term->get_type(), term->get_index()));
        }
    }
}

// Sets the inversion of connected inputs on the chip. It works from the top-level entries, so
// port_map_top_level must have filled the database for this record first.
void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::rpi_map(const U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                 DBCM_CHIP* chip) {
    const U2B2_PORT_MAP_TYPE_ENUM top = static_cast<U2B2_PORT_MAP_TYPE_ENUM>(TOP_LEVEL_KIND);
    const DBCM_INTENT_INSTANCE* instance = chip->get_device()->get_intent_instance(bcm_path(config));
    // Blocks that are only in the timing list have no top-level mappings to work from.
    if (!is_top_level_hssi_bcm(instance->get_type(), top)) return;
    const U2B2_NETLIST::NETLIST* netlist = atoms_of(config);
    if (netlist == nullptr) return;
    const std::set<unsigned> ids(config->begin(), config->end());
    for (const unsigned id : ids) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(id);
        if (!node.get()) continue;
        const char* type = node->get_type().cname();
        u2b2_netlist_debug("ATOM --> atom id: %d, atom_type: %s\n", static_cast<int>(node->get_id()), type);
        for (U2B2_NETLIST::ITERM_ITERATOR_PTR it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end);
             it->next()) {
            U2B2_NETLIST::ITERM_PTR term = it->get();
            u2b2_netlist_debug("__atom__ --> atom id: %d, atom_type: %s\n", static_cast<int>(node->get_id()), type);
            if (term.get() == nullptr || !term->is_connected()) continue;
            const U2B2_PORT_MAP_DB::ID_VECTOR& ids_of_port =
                db->get(U2B2_LOGICAL_PORT(id, term->get_type(), term->get_index()), top);
            // The setting needs one definite block port. An input with no mapping, or one mapped
            // to two or more ids, is left as it is.
            if (ids_of_port.size() != 1) continue;
            u2b2_netlist_debug("  Setting rpi for iterm --> type: %s, is_connected: %s, is_inverted: %s\n",
                               term->get_type().cname(), term->is_connected() ? "true" : "false",
                               term->is_inverted() ? "true" : "false");
            set_rpi_for_iterm(node, term, ids_of_port[0], chip);
        }
    }
}

// ---- members the flow does not call ---------------------------------------------

BCM_SYMBOL U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::get_config_type(const U2B2_CONFIG* config) const {
    // The device is stored by populate_config, so that must have run before this is called.
    VX_ASSERT(m_device != nullptr);
    return m_device->get_intent_instance(bcm_path(config))->get_type();
}

// Names made here live in the "cc_HSSI" namespace. indexed_vsym goes through this method, while
// indexed_bsym makes a plain BCM_SYMBOL with no namespace.
VSYM U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::vsym(const char* name) {
    return VSYM::use(VSYM::use_namespace("cc_HSSI"), name);
}

// The format must contain exactly one conversion for an unsigned value: "lane%u" with 3 gives
// "lane3". A result longer than 99 characters is cut off.
VSYM U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::indexed_vsym(const char* format, unsigned n) {
    char buffer[100];
    std::snprintf(buffer, sizeof buffer, format, n);
    return vsym(buffer);
}

// The same format rule and length limit apply as in indexed_vsym.
BCM_SYMBOL U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::indexed_bsym(const char* format, unsigned n) {
    char buffer[100];
    std::snprintf(buffer, sizeof buffer, format, n);
    return BCM_SYMBOL(buffer);
}

void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::set_attribute(U2B2_CONFIG* config, const VSYM& attribute,
                                                       const VSYM& value) {
    // Writes straight into the record's properties, so the change is visible to anyone who holds
    // the record.
    config->properties().set_symbol(attribute, value);
    u2b2_netlist_debug(" %s.%s => %s", config->get_type().cname(), attribute.cname(), value.cname());
}

// Appends to one list shared with add_unregister_mapping, where the last field, false here, tells
// the two apart. Order is kept and duplicates are not filtered.
void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::add_register_mapping(unsigned atom, VSYM port, VGL::UID32 physical_port) {
    m_register_mappings.push_back({atom, port, physical_port, false});
}

void U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE::add_unregister_mapping(unsigned atom, VSYM port,
                                                                VGL::UID32 physical_port) {
    // The true in the last field marks the entry as an unregister mapping.
    m_register_mappings.push_back({atom, port, physical_port, true});
}
