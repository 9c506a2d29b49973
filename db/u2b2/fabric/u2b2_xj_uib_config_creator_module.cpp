// The UIB configuration creator: records, population and port maps.
#include "u2b2_xj_uib_config_creator_module.h"

#include "chipentries.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_lutram_config_helper.h"
#include "u2b2_port_map_db.h"
#include "u2b2_uib_config_helper.h"
#include "u2b2_xj_uib_ibr.h"

namespace {

// Routing blocks are always asked for with the Caldrix family.
constexpr int CALDRIX_IBR_FAMILY = 41;

// ui_uib is the instance type that create_configs looks for, and its text also names the routing
// graph in populate_uib_config. The two atom types tell the write side (wdrc) from the read side
// (rdrc).
struct XJ_UIB_SYMBOLS {
    BCM_SYMBOL uid{"UID"};
    BCM_SYMBOL module{"uib"};
    BCM_SYMBOL ui_uib{"ui_uib"};
    BASIC_ATOM_TYPE_SYMBOL wdrc{"UIB_WDRC"};
    BASIC_ATOM_TYPE_SYMBOL rdrc{"UIB_RDRC"};
};

// Made on the first call, so the symbols are not constructed during static initialization.
const XJ_UIB_SYMBOLS& symbols() {
    static const XJ_UIB_SYMBOLS s;
    return s;
}

const U2B2_NETLIST::NETLIST* atom_netlist_of(const U2B2_CONFIG* config) { return u2b2_record_atom_netlist(config); }

VSYM basic_type_of(const U2B2_NETLIST::NETLIST* netlist, unsigned atom) {
    U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
    VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
    return node->get_basic_type();
}

}  // namespace

// Looks at the first atom alone and takes it as typical of the record. An empty record gives
// false, which also keeps both port maps away from records whose block is null.
bool U2B2_XJ_UIB_CONFIG_CREATOR_MODULE::lowest_atom_is_uib(const U2B2_CONFIG* config) {
    if (config->is_empty()) return false;
    const VSYM type = basic_type_of(atom_netlist_of(config), *config->begin());
    return type == symbols().wdrc || type == symbols().rdrc;
}

// The symbol of the instance path is the key, so a second call for the same instance finds the
// record and adds nothing. Instances of other types are passed over. The path set here is what the
// port maps later use to find the instance on the chip.
void U2B2_XJ_UIB_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const XJ_UIB_SYMBOLS& s = symbols();
    if (instance->get_type() != s.ui_uib) return;
    const BCM_SYMBOL key = instance->get_path()->get_symbol();
    if (db->config_exists(key)) return;
    U2B2_CONFIG* config = new U2B2_CONFIG(s.module, s.ui_uib);
    config->properties().set_symbol(s.uid, instance->get_name());
    config->set_hpath(instance->get_path());
    db->add_config(key, config);
}

// An empty record gets a null block and is done. For the others a first atom of a foreign type is
// an internal error here, whereas the port maps just skip such a record.
void U2B2_XJ_UIB_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                        const DBCM_DEVICE* device) {
    if (config->is_empty()) {
        config->set_ibr_block(nullptr);
        return;
    }
    if (!lowest_atom_is_uib(config)) VX_INTERNAL_ERROR("invalid atom_type");
    populate_uib_config(config, entry, device);
}

// The order matters: the solver takes its block from the record, so the block has to be found and
// set first. The port maps in turn read the bindings that the solver leaves in that block.
void U2B2_XJ_UIB_CONFIG_CREATOR_MODULE::populate_uib_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                            const DBCM_DEVICE* device) {
    const XJ_UIB_SYMBOLS& s = symbols();
    const U2B2_UIB_CONFIG_HELPER helper;
    VX_ASSERT_TEXT(entry != nullptr, "entry != NULL");
    CDB_IBR_MANAGER* manager = entry->get_ibr_manager();
    // The manager is made for the first record that needs it and stored in the chip entry, so
    // later records with the same entry reuse it.
    if (!manager) {
        manager = new CDB_IBR_MANAGER(device);
        entry->set_ibr_manager(manager);
    }
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    // The block at the lowest atom's place and layer (the record's location
    // carries the layer, which a block-configuration coordinate does not).
    const GEN_COORD at = config->get_location(*config->begin(), false);
    config->set_ibr_block(manager->get_block_at(GEN_COORD(at.get_x(), at.get_y(), at.get_z(), at.get_i()),
                                                CDB_IBR_SYMBOL(s.ui_uib.cname()),
                                                static_cast<DEV_FAMILY_ENUM>(CALDRIX_IBR_FAMILY)));
    VX_ASSERT_TEXT(config->get_ibr_block() != nullptr, "config->m_block != NULL");
    {
        // The solver is needed for the binding alone and ends with this scope; its results live on
        // in the block.
        U2B2_XJ_UIB_IBR_SOLVER solver(config);
        solver.populate_ibr();
    }
    helper.set_custom_symbol_property(config, "DEVICE_NAME", entry->get_device_name(), true);
    for (const unsigned atom : *config) {
        const VSYM type = basic_type_of(netlist, atom);
        // Atoms of other types may share the record. They get no slice index or input port
        // information, but the port maps still cover their terms.
        if (type != s.wdrc && type != s.rdrc) continue;
        helper.populate_atom_slice_index(config, atom);
        helper.set_ucb_input_port_info(config, atom);
    }
}

// Needs a populated record: the block must be set and its ports bound, since the mapping reads
// them back.
void U2B2_XJ_UIB_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                        const DBCM_CHIP* chip) {
    if (lowest_atom_is_uib(config)) port_map_uib_timing(db, config, chip);
}

void U2B2_XJ_UIB_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                           const DBCM_CHIP* chip) {
    if (lowest_atom_is_uib(config)) port_map_uib_top_level(db, config, chip);
}

// Maps the one graph port that the iterator points at; the callers loop over the ports of a term.
// The port index leads to a name, the name to a block port, and that port together with the
// instance path to the device port id stored in the database. The port must be at the top level of
// the block.
void U2B2_XJ_UIB_CONFIG_CREATOR_MODULE::map_all_ports(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                      const DBCM_CHIP* chip,
                                                      std::vector<unsigned>::const_iterator it,
                                                      U2B2_LOGICAL_PORT port, bool timing) {
    const DBCM_INSTANCE& instance = chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));
    const DBCM_DEVICE* device = chip->get_device();
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const CDB_IBR_BCM_PORT ibr_bcm_port = block->graph()->ibr_node_to_bcm_port(block->get_port_name(*it));
    VX_ASSERT_TEXT(ibr_bcm_port.m_top_level, "ibr_bcm_port.m_top_level");
    const VGL::UID32 id = device->get_port_id(instance.get_path(), BCM_SYMBOL(ibr_bcm_port.m_port));
    db->map(port, id, timing ? TIMING : TOP_LEVEL);
}

// Walks the input and output terms of the record's atoms and asks the block which graph ports each
// was bound to. A term bound to several ports gets an entry for each, and a term without a binding
// adds none.
void U2B2_XJ_UIB_CONFIG_CREATOR_MODULE::port_map_uib_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                               const DBCM_CHIP* chip) {
    VX_ASSERT_TEXT(config->get_hpath() != nullptr, "BCM HPATH should not be NULL");
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    for (const unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        for (auto t = node->iterm_begin(), end = node->iterm_end(); t->not_equal(*end); t->next()) {
            U2B2_NETLIST::ITERM_PTR term = t->get();
            if (!term.get()) continue;
            const U2B2_LOGICAL_PORT port(atom, term->get_type(), term->get_index());
            const std::vector<unsigned>& ids =
                block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, term->get_type(), term->get_index()});
            for (auto it = ids.begin(); it != ids.end(); ++it) map_all_ports(db, config, chip, it, port, false);
        }
        for (auto t = node->oterm_begin(), end = node->oterm_end(); t->not_equal(*end); t->next()) {
            U2B2_NETLIST::OTERM_PTR term = t->get();
            if (!term.get()) continue;
            const U2B2_LOGICAL_PORT port(atom, term->get_type(), term->get_index());
            const std::vector<unsigned>& ids =
                block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, term->get_type(), term->get_index()});
            for (auto it = ids.begin(); it != ids.end(); ++it) map_all_ports(db, config, chip, it, port, false);
        }
    }
}

// Maps the same terms as the top-level map, but under TIMING, and gives clock inputs a second
// entry under a register clock name. Inputs are handled in place because of that extra entry,
// while outputs go through map_all_ports.
void U2B2_XJ_UIB_CONFIG_CREATOR_MODULE::port_map_uib_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                            const DBCM_CHIP* chip) {
    const XJ_UIB_SYMBOLS& s = symbols();
    VX_ASSERT_TEXT(config->get_hpath() != nullptr, "BCM HPATH should not be NULL");
    const DBCM_INSTANCE& instance = chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));
    const DBCM_DEVICE* device = chip->get_device();
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    const DBS_TRANSLATOR& names = U2B2_NETLIST::u2b2_port_type_translator();
    // The position in this array is the clock number that the name choice below depends on, so the
    // order must not change. The names come from the port type translator, to match the types of
    // the netlist terms.
    const ITERM_SYMBOL clocks[3] = {ITERM_SYMBOL(names.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(33))),
                                    ITERM_SYMBOL(names.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(34))),
                                    ITERM_SYMBOL(names.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(1026)))};
    const VSYM registers = VSYM::use_namespace("REGISTER");
    for (const unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        // Any atom that is not a wdrc counts as read side, as this loop does not filter by atom
        // type.
        const bool write_side = node->get_basic_type() == s.wdrc;
        for (auto t = node->iterm_begin(), end = node->iterm_end(); t->not_equal(*end); t->next()) {
            U2B2_NETLIST::ITERM_PTR term = t->get();
            if (!term.get()) continue;
            const VSYM type = term->get_type();
            const U2B2_LOGICAL_PORT port(atom, type, term->get_index());
            // Stays -1 for a term that is not one of the three clocks; such a term gets its plain
            // entry and no register entry.
            int clock = -1;
            for (int c = 0; c < 3; ++c)
                if (type == clocks[c]) clock = c;
            const std::vector<unsigned>& ids =
                block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, type, term->get_index()});
            for (const unsigned graph_port : ids) {
                const CDB_IBR_BCM_PORT& ibr_bcm_port = block->graph()->ibr_node_to_bcm_port(block->get_port_name(graph_port));
                VX_ASSERT_TEXT(ibr_bcm_port.m_top_level, "ibr_bcm_port.m_top_level");
                const VGL::UID32 id = device->get_port_id(instance.get_path(), BCM_SYMBOL(ibr_bcm_port.m_port));
                db->map(port, id, TIMING);
                if (clock < 0) continue;
                const char* name = nullptr;
                // Clock 0 has separate names for the write and read sides, clock 1 shares one
                // name, and clock 2 exists on the write side only. A read-side atom with clock 2
                // bound to a graph port is therefore an internal error; without a bound port this
                // code is not reached.
                if (clock == 0)
                    name = write_side ? "register_clockw0" : "register_clockr0";
                else if (clock == 1)
                    name = "register_clock1";
                else if (write_side)
                    name = "register_clockw2";
                else
                    VX_INTERNAL_ERROR("Unexpected clock type");
                // The register entry points to the same device port id as the clock term. Its
                // index is 0 whatever the index of the term, so the atom and the clock name alone
                // tell these entries apart.
                U2B2_LOGICAL_PORT register_port(atom, VSYM::use(registers, name), 0);
                // A clock with a driving output marks the entry as registered. One without a
                // driver, such as a clock tied to a constant, marks it as unregistered, but the
                // entry is still written.
                if (term->get_driver().get())
                    register_port.set_register_port();
                else
                    register_port.set_unregister_port();
                db->map(register_port, id, TIMING);
            }
        }
        // Outputs have no clock case, so the shared helper is enough; true selects TIMING instead
        // of TOP_LEVEL.
        for (auto t = node->oterm_begin(), end = node->oterm_end(); t->not_equal(*end); t->next()) {
            U2B2_NETLIST::OTERM_PTR term = t->get();
            if (!term.get()) continue;
            const U2B2_LOGICAL_PORT port(atom, term->get_type(), term->get_index());
            const std::vector<unsigned>& ids =
                block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, term->get_type(), term->get_index()});
            for (auto it = ids.begin(); it != ids.end(); ++it) map_all_ports(db, config, chip, it, port, true);
        }
    }
}
