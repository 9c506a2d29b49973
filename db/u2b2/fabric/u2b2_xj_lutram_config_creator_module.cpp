// The configuration creator of the Caldrix memory-mode logic block: records,
// the memory population (routing bindings and the helper's properties) and
// the port maps of memory records; logic records go to the owned
// logic-block creator.
#include "u2b2_xj_lutram_config_creator_module.h"

#include <vector>

#include "chipentries.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_logical_port.h"
#include "u2b2_lutram_config_helper.h"
#include "u2b2_port_map_db.h"
#include "u2b2_xj_lutram_ibr.h"

namespace {

// Routing blocks are always asked for with the Caldrix family, also in a
// family-10 run.
constexpr int CALDRIX_IBR_FAMILY = 41;

struct XJ_LUTRAM_CREATOR_SYMBOLS {
    BCM_SYMBOL uid{"UID"};
    BCM_SYMBOL module{"mlab"};
    BCM_SYMBOL la_mlab{"la_mlab"};
};

const XJ_LUTRAM_CREATOR_SYMBOLS& symbols() {
    static const XJ_LUTRAM_CREATOR_SYMBOLS s;
    return s;
}

const U2B2_NETLIST::NETLIST* atom_netlist_of(const U2B2_CONFIG* config) { return u2b2_record_atom_netlist(config); }

// Enters (port, id) for every graph port bound to the routing logical port;
// each must stand for a top-level port of the block.
void map_bound_ports(U2B2_PORT_MAP_DB* db, const CDB_IBR_BLOCK* block, const DBCM_DEVICE* device,
                     const BCM_HPATH* path, unsigned atom, const VSYM& type, unsigned index,
                     const U2B2_LOGICAL_PORT& port, U2B2_PORT_MAP_TYPE_ENUM kind,
                     const U2B2_LOGICAL_PORT* register_port) {
    const std::vector<unsigned>& ids = block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{atom, type, index});
    for (const unsigned id : ids) {
        const CDB_IBR_BCM_PORT& ibr_bcm_port = block->graph()->ibr_node_to_bcm_port(block->get_port_name(id));
        VX_ASSERT_TEXT(ibr_bcm_port.m_top_level, "ibr_bcm_port.m_top_level");
        const VGL::UID32 port_id = device->get_port_id(path, BCM_SYMBOL(ibr_bcm_port.m_port));
        db->map(port, port_id, kind);
        if (register_port) db->map(*register_port, port_id, kind);
    }
}

}  // namespace

U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE()
    : m_lab_creator(new U2B2_XJ_LAB_CONFIG_CREATOR_MODULE()) {}

U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::~U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE() { delete m_lab_creator; }

U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE(
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE&& other) noexcept
    : U2B2_CONFIG_CREATOR_MODULE(other), m_lab_creator(other.m_lab_creator) {
    other.m_lab_creator = nullptr;
}

U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE& U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::operator=(
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE&& other) noexcept {
    if (this == &other) return *this;
    U2B2_CONFIG_CREATOR_MODULE::operator=(other);
    if (m_lab_creator != other.m_lab_creator) delete m_lab_creator;
    m_lab_creator = other.m_lab_creator;
    other.m_lab_creator = nullptr;
    return *this;
}

U2B2_XJ_LAB_CONFIG_CREATOR_MODULE& U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::lab_creator() const {
    VX_ASSERT_TEXT(m_lab_creator != nullptr, "m_lab_config_creator != NULL");
    return *m_lab_creator;
}

bool U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::is_lutram_config(const U2B2_CONFIG* config) {
    if (config->is_empty()) return false;
    U2B2_NETLIST::NODE_PTR node = atom_netlist_of(config)->get_node(*config->begin());
    VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
    return node->get_basic_type() == BASIC_ATOM_TYPE_SYMBOL("LUTRAM");
}

void U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const XJ_LUTRAM_CREATOR_SYMBOLS& s = symbols();
    if (instance->get_type() != s.la_mlab) return;
    const BCM_SYMBOL key = instance->get_path()->get_symbol();
    if (db->config_exists(key)) return;
    U2B2_CONFIG* config = new U2B2_CONFIG(s.module, instance->get_type());
    config->properties().set_symbol(s.uid, instance->get_name());
    config->set_hpath(instance->get_path());
    db->add_config(key, config);
}

void U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                           const DBCM_DEVICE* device) {
    if (is_lutram_config(config))
        populate_lutram_config(config, entry, device);
    else
        lab_creator().populate_config(config, entry, device);
}

void U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::populate_lutram_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                                  const DBCM_DEVICE* device) {
    const XJ_LUTRAM_CREATOR_SYMBOLS& s = symbols();
    const U2B2_LUTRAM_CONFIG_HELPER helper;
    VX_ASSERT_TEXT(entry != nullptr, "entry != NULL");
    CDB_IBR_MANAGER* manager = entry->get_ibr_manager();
    if (!manager) {
        manager = new CDB_IBR_MANAGER(device);
        entry->set_ibr_manager(manager);
    }
    if (config->is_empty()) {
        config->set_ibr_block(nullptr);
    } else {
        // The block at the lowest atom's (x, y) and layer, as the logic-block
        // creator finds its block: one block per memory-mode block whichever
        // slice the lowest atom occupies.
        const GEN_COORD at = config->get_location(*config->begin(), false);
        config->set_ibr_block(manager->get_block_at(GEN_COORD(at.get_x(), at.get_y(), 0, at.get_i()),
                                                    CDB_IBR_SYMBOL(s.la_mlab.cname()),
                                                    static_cast<DEV_FAMILY_ENUM>(CALDRIX_IBR_FAMILY)));
        VX_ASSERT_TEXT(config->get_ibr_block() != nullptr, "config->m_block != NULL");
        U2B2_XJ_LUTRAM_IBR_SOLVER solver(config);
        solver.populate_ibr();
    }
    const U2B2_NETLIST::NETLIST* netlist = config->is_empty() ? nullptr : atom_netlist_of(config);
    const BASIC_ATOM_TYPE_SYMBOL lutram("LUTRAM");
    for (const unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        if (!node.get() || node->get_basic_type() != lutram) continue;
        helper.populate_atom_slice_index(config, atom);
        helper.populate_leout_port_type(config, atom);
        helper.set_lcb_input_port_info(config, atom);
    }
}

void U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                           const DBCM_CHIP* chip) {
    if (is_lutram_config(config))
        port_map_lutram_timing(db, config, chip);
    else
        lab_creator().port_map_timing(db, config, chip);
}

void U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                              const DBCM_CHIP* chip) {
    if (is_lutram_config(config))
        port_map_lutram_top_level(db, config, chip);
    else
        lab_creator().port_map_top_level(db, config, chip);
}

void U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::port_map_lutram_top_level(U2B2_PORT_MAP_DB* db,
                                                                     const U2B2_CONFIG* config,
                                                                     const DBCM_CHIP* chip) {
    if (!config->get_hpath()) return;
    const DBCM_INSTANCE& instance = chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));
    const DBCM_DEVICE* device = chip->get_device();
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    for (const unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        if (!node.get()) continue;
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::ITERM_PTR term = it->get();
            if (!term.get()) continue;
            const U2B2_LOGICAL_PORT port(atom, term->get_type(), term->get_index());
            map_bound_ports(db, block, device, instance.get_path(), atom, term->get_type(), term->get_index(), port,
                            TOP_LEVEL, nullptr);
        }
        for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::OTERM_PTR term = it->get();
            if (!term.get()) continue;
            const U2B2_LOGICAL_PORT port(atom, term->get_type(), term->get_index());
            map_bound_ports(db, block, device, instance.get_path(), atom, term->get_type(), term->get_index(), port,
                            TOP_LEVEL, nullptr);
        }
    }
}

void U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE::port_map_lutram_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                                  const DBCM_CHIP* chip) {
    if (!config->get_hpath()) return;
    const DBCM_INSTANCE& instance = chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));
    const DBCM_DEVICE* device = chip->get_device();
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    const DBS_TRANSLATOR& names = U2B2_NETLIST::u2b2_port_type_translator();
    const ITERM_SYMBOL clocks[3] = {ITERM_SYMBOL(names.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(33))),
                                    ITERM_SYMBOL(names.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(34))),
                                    ITERM_SYMBOL(names.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(776)))};
    static const char* const kRegisterNames[3] = {"register_clock0", "register_clock1", "register_clock2"};
    const VSYM registers = VSYM::use_namespace("REGISTER");
    for (const unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        if (!node.get()) continue;
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::ITERM_PTR term = it->get();
            if (!term.get()) continue;
            const VSYM type = term->get_type();
            const U2B2_LOGICAL_PORT port(atom, type, term->get_index());
            int clock = -1;
            for (int c = 0; c < 3; ++c)
                if (type == clocks[c]) clock = c;
            if (clock < 0) {
                map_bound_ports(db, block, device, instance.get_path(), atom, type, term->get_index(), port, TIMING,
                                nullptr);
                continue;
            }
            U2B2_LOGICAL_PORT register_port(atom, VSYM::use(registers, kRegisterNames[clock]), 0);
            if (term->get_driver().get())
                register_port.set_register_port();
            else
                register_port.set_unregister_port();
            map_bound_ports(db, block, device, instance.get_path(), atom, type, term->get_index(), port, TIMING,
                            &register_port);
        }
        for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::OTERM_PTR term = it->get();
            if (!term.get()) continue;
            const U2B2_LOGICAL_PORT port(atom, term->get_type(), term->get_index());
            map_bound_ports(db, block, device, instance.get_path(), atom, term->get_type(), term->get_index(), port,
                            TIMING, nullptr);
        }
    }
}
