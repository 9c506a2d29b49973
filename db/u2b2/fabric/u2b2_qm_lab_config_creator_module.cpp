// The configuration creator of the family-8 logic block.
#include "u2b2_qm_lab_config_creator_module.h"

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_logical_port.h"
#include "u2b2_port_map_db.h"

namespace {

// create_configs writes the uid property and port_map reads it back, so both must go through this
// one field; a differing key would break the instance lookup.
struct QM_LAB_SYMBOLS {
    BCM_SYMBOL uid{"UID"};
    BCM_SYMBOL module{"lab"};
    BCM_SYMBOL la_lab{"la_lab"};
    BCM_SYMBOL la_mlab{"la_mlab"};
    BCM_SYMBOL lsima{"lsima"};
    BCM_SYMBOL hslp{"HSLP_TILE_SETTING"};
};

// The function-local static is built on the first call rather than at program load, and C++
// guarantees a single construction even with concurrent callers.
const QM_LAB_SYMBOLS& symbols() {
    static const QM_LAB_SYMBOLS s;
    return s;
}

}  // namespace

void U2B2_QM_LAB_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const QM_LAB_SYMBOLS& s = symbols();
    const BCM_SYMBOL type = instance->get_type();
    if (type != s.la_lab && type != s.la_mlab) return;
    const BCM_SYMBOL key = instance->get_path()->get_symbol();
    // One record per instance: on a layer above 0 the director offers the instance once per atom.
    if (db->config_exists(key)) return;
    U2B2_CONFIG* config = new U2B2_CONFIG(s.module, type);
    config->set_hpath(instance->get_path());
    // port_map receives only the record, so the instance name is kept here as its way back to the
    // chip instance.
    config->properties().set_symbol(s.uid, instance->get_name());
    db->add_config(key, config);
}

// The flag is a snapshot of the record's atoms at this call: atoms added later do not change it,
// and an empty record gets an explicit false.
void U2B2_QM_LAB_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY*, const DBCM_DEVICE*) {
    config->properties().set_bool(symbols().hslp, !config->is_empty());
}

void U2B2_QM_LAB_CONFIG_CREATOR_MODULE::port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                 const DBCM_CHIP* chip, U2B2_PORT_MAP_TYPE_ENUM type) {
    // Leaving before the bridge assertion lets an unused block pass without a netlist bridge.
    if (config->is_empty()) return;
    const QM_LAB_SYMBOLS& s = symbols();
    const DBCM_INSTANCE& instance = chip->get_instance(BCM_SYMBOL(config->properties().get_symbol(s.uid)));
    // The port depends only on the instance, so one lookup serves the whole record.
    const VGL::UID32 port = chip->get_device()->get_port_id(instance.get_path(), s.lsima);
    const auto* bridge = static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
    for (unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(atom);
        U2B2_NETLIST::ITERM_ITERATOR_PTR it = node->iterm_begin();
        U2B2_NETLIST::ITERM_ITERATOR_PTR end = node->iterm_end();
        for (; it->not_equal(*end); it->next()) {
            U2B2_NETLIST::ITERM_PTR term = it->get();
            // The key joins atom, term type and term index, so an atom with three input terms
            // makes three map calls, all with the same port.
            db->map(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()), port, type);
        }
    }
}

void U2B2_QM_LAB_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                        const DBCM_CHIP* chip) {
    port_map(db, config, chip, TIMING);
}

void U2B2_QM_LAB_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                           const DBCM_CHIP* chip) {
    port_map(db, config, chip, TOP_LEVEL);
}
