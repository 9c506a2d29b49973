// The configuration creator of the Caldrix M20K memory block: records, the
// binding of the RAM atoms to the block's graph, and the two port maps.
#include "u2b2_xj_m20k_config_creator_module.h"

#include "blockgraphs.h"
#include "chipentries.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_logical_port.h"
#include "u2b2_netlist.h"
#include "u2b2_port_map_db.h"
#include "u2b2_xj_m20k_ibr.h"

namespace {

// Routing blocks of both Caldrix families are looked up as family 41.
constexpr int CALDRIX_IBR_FAMILY = 41;
constexpr int DB_CLOCK0 = 33;
constexpr int DB_CLOCK1 = 34;

struct XJ_M20K_SYMBOLS {
    BCM_SYMBOL module{"m20k"};
    BCM_SYMBOL type{"mm_m20k"};
    BCM_SYMBOL utst_mode{"UTST_MODE"};
    VSYM clock0 = ITERM_SYMBOL(
        U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(DB_CLOCK0)));
    VSYM clock1 = ITERM_SYMBOL(
        U2B2_NETLIST::u2b2_port_type_translator().get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(DB_CLOCK1)));
};

// Built on first use and kept for the process (symbols made at load would
// renumber every later symbol).
const XJ_M20K_SYMBOLS& symbols() {
    static const XJ_M20K_SYMBOLS s;
    return s;
}

}  // namespace

void U2B2_XJ_M20K_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const XJ_M20K_SYMBOLS& s = symbols();
    if (instance->get_type() != s.type) return;
    const BCM_SYMBOL key = instance->get_path()->get_symbol();
    // On layers above 0 the same instance comes once per atom in it: the
    // database keeps the first record of a key, so a second is not made.
    if (db->config_exists(key)) return;
    U2B2_CONFIG* config = new U2B2_CONFIG(s.module, s.type);
    config->set_hpath(instance->get_path());
    db->add_config(key, config);
}

void U2B2_XJ_M20K_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                         const DBCM_DEVICE* device) {
    const XJ_M20K_SYMBOLS& s = symbols();
    VX_ASSERT_TEXT(entry != nullptr, "entry != NULL");
    CDB_IBR_MANAGER* ibr = entry->get_ibr_manager();
    if (!ibr) {
        ibr = new CDB_IBR_MANAGER(device);
        entry->set_ibr_manager(ibr);
    }
    if (config->is_empty()) {
        config->set_ibr_block(nullptr);
    } else {
        const GEN_COORD at = config->get_location(*config->begin(), true);
        config->set_ibr_block(ibr->get_block_at(at, CDB_IBR_SYMBOL("mm_m20k"),
                                                static_cast<DEV_FAMILY_ENUM>(CALDRIX_IBR_FAMILY)));
        VX_ASSERT_TEXT(config->get_ibr_block() != nullptr, "config->m_block != NULL");
        U2B2_XJ_M20K_IBR_SOLVER(config).populate_ibr();
    }
    config->properties().set_bool(s.utst_mode, false);
}

void U2B2_XJ_M20K_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                         const DBCM_CHIP* chip) {
    port_map(db, config, chip, true);
}

void U2B2_XJ_M20K_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                            const DBCM_CHIP* chip) {
    port_map(db, config, chip, false);
}

void U2B2_XJ_M20K_CONFIG_CREATOR_MODULE::port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                  const DBCM_CHIP* chip, bool timing) const {
    if (!config->get_hpath()) return;
    const XJ_M20K_SYMBOLS& s = symbols();
    const DBCM_INSTANCE& instance = chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));
    const DBCM_DEVICE* device = chip->get_device();
    if (config->is_empty()) return;
    const auto* bridge = static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr && bridge->m_atom_netlist != nullptr, "atom_netlist");
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const U2B2_PORT_MAP_TYPE_ENUM kind = timing ? TIMING : TOP_LEVEL;

    // The block-port identifier of the one graph port bound to the port;
    // false when none is bound.
    auto resolve = [&](unsigned atom, VSYM type, unsigned index, VGL::UID32* id) {
        const std::vector<unsigned>& ports = block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, type, index});
        if (ports.empty()) return false;
        if (ports.size() > 1) {
            if (timing)
                VX_INTERNAL_ERRORF("XJ M20k has logical port (%u, %s, %u) mapped to multiple physical ports", atom,
                                   type.cname(), index);
            VX_INTERNAL_ERROR("XJ M20k has logical port mapped to multiple physical ports");
        }
        const CDB_IBR_BCM_PORT& bcm = block->graph()->ibr_node_to_bcm_port(block->get_port_name(ports[0]));
        VX_ASSERT_TEXT(bcm.m_top_level, "ibr_bcm_port.m_top_level");
        *id = device->get_port_id(instance.get_path(), BCM_SYMBOL(bcm.m_port.cname()));
        return true;
    };

    for (unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(atom);
        if (!node.get()) continue;
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::ITERM_PTR term = it->get();
            if (!term.get()) continue;
            const VSYM type = term->get_type();
            const unsigned index = term->get_index();
            VGL::UID32 id;
            if (!resolve(atom, type, index, &id)) continue;
            db->map(U2B2_LOGICAL_PORT(atom, type, index), id, kind);
            if (!timing || (type != s.clock0 && type != s.clock1)) continue;
            // The RAM's clock register stands at the block port of its clock.
            const char* name = type == s.clock0 ? "register_clock0" : "register_clock1";
            const U2B2_LOGICAL_PORT reg = term->get_driver().get()
                                              ? U2B2_LOGICAL_PORT_FACTORY::create_register_port(atom, name, 0)
                                              : U2B2_LOGICAL_PORT_FACTORY::create_unregister_port(atom, name, 0);
            db->map(reg, id, TIMING);
        }
        for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::OTERM_PTR term = it->get();
            if (!term.get()) continue;
            VGL::UID32 id;
            if (!resolve(atom, term->get_type(), term->get_index(), &id)) continue;
            db->map(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()), id, kind);
        }
    }
}
