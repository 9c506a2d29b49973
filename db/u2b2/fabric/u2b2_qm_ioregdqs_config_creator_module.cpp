// The family-8 IO register and strobe creator: records, atom placement by
// place hierarchy, the DQS delay-chain driver, the timing map and the dump.
#include "u2b2_qm_ioregdqs_config_creator_module.h"

#include <cstring>
#include <string>

#include "chipentries.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_die_info.h"
#include "dev_location.h"
#include "diagpost.h"
#include "containerkit.h"
#include "familyhelper.h"
#include "filepaths.h"
#include "portstrings.h"
#include "routinggraph.h"
#include "startupopts.h"
#include "u2b2_cfg_db.h"
#include "u2b2_config.h"
#include "u2b2_logical_port.h"
#include "u2b2_netlist.h"
#include "u2b2_port_map_db.h"
#include "u2b2_netlist_debug.h"

namespace {

// Builds one record tree per IO register block instance and sorts the block's atoms into its child
// records by where they sit in the device's place hierarchy. create_configs makes the record and
// stores the group names that place_io_atom later looks up. populate_config then fills the atom
// map, places each atom with its index among like blocks, optionally dumps the tree, and walks it
// to record what drives the DQS delay chain. Lookups by get_atom need both the atom map and those
// indices, so they belong after placement. The timing map and dump read the finished records. The
// symbols here name the child records and properties.
struct IOREGDQS_SYMBOLS {
    BCM_SYMBOL module{"ioregdqs"}, type{"ir_ioregdqs16"};
    BCM_SYMBOL x4_names[4] = {BCM_SYMBOL("x1"), BCM_SYMBOL("x17"), BCM_SYMBOL("x18"), BCM_SYMBOL("x19")};
    BCM_SYMBOL x0{"x0"}, x1{"x1"}, x3{"x3"}, x5{"x5"}, x18{"x18"}, top0{"xioereg_top_0_"};
    BCM_SYMBOL oreg{"xir_oreg"}, ireg{"xir_ireg"}, ereg{"xir_ereg"};
    BCM_SYMBOL scan{"xir_ip_scn_chn"}, dqs_path{"xir_dqs_path"}, pstamble_reg{"xir_pstamble_reg"},
        pstamble_gen{"xir_pstamble_clk_rst_gen"}, pst_reg{"xir_pst_reg"}, oct_reg{"xir_oct_reg"}, oct{"xir_oct"},
        oct_gen{"xir_oct_clk_rst_gen"}, clk_gen{"xir_dqs_clk_gen"}, fifo{"xir_fifo_ctrl"};
    BCM_SYMBOL lgc_top{"ir_dqs_lgc_top"}, driver{"DQS_DELAY_CHAIN_DRIVER"};
    BCM_SYMBOL left{"LEFT"}, right{"RIGHT"}, core{"CORE"}, undriven{"UNDRIVEN"};
    BCM_SYMBOL timing_port{"rb_ireg_t1_sel[0]"};
};

// A local static is built on first use and then shared, so the symbols are not created during
// static initialisation, when the symbol table they may depend on might not be ready.
const IOREGDQS_SYMBOLS& symbols() {
    static const IOREGDQS_SYMBOLS s;
    return s;
}

// Element values of the blocks the placement tells apart.
constexpr int IO = 163, DQS_LOGIC = 835, IO_OUTPUT_ENABLE_PATH = 840, IO_OUTPUT_PATH = 841, IO_INPUT_PATH = 842,
              DYNAMIC_OCT_CONTROL_PATH = 843, DQS_LEVELING_MUX_PATH = 844, DQS_POSTAMBLE_PATH = 845,
              DQS_DELAY_CHAIN_PATH = 846, IP_SCAN_CHAIN_CONTROL_PATH = 847, LFIFO_PATH = 1118,
              DQS_DELAY_CHAIN = 627;
// These numbers are cast to their enum types where they are used. PHYS_IMPL_DEFAULT has a special
// role: the enum form of get_atom turns it into a null symbol, meaning that no implementation is
// asked for.
constexpr int BASIC_DELAY_CHAIN = 38, DELAY_CTRL_IN = 269, PHYS_IMPL_DEFAULT = 1;
constexpr DEV_LOCATION_ENUM LOCATION_X = static_cast<DEV_LOCATION_ENUM>(13);

// A missing bridge, a bridge of another kind and a bridge without an atom netlist all end as null,
// so the one assertion covers the three.
const U2B2_NETLIST::NETLIST* atom_netlist_of(const U2B2_CONFIG* config) {
    const auto* bridge =
        dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    const U2B2_NETLIST::NETLIST* netlist = bridge ? bridge->m_atom_netlist : nullptr;
    VX_ASSERT_TEXT(netlist != nullptr, "atom_netlist != NULL");
    return netlist;
}

// One property per atom id: atom 12 uses "SAME_TYPE_INDEX_12". add_atom_to_config writes it and
// get_same_type_index reads it, so both must go through this function.
BCM_SYMBOL same_type_key(unsigned atom) { return BCM_SYMBOL("SAME_TYPE_INDEX_" + std::to_string(atom)); }

// The routing-graph die of the current device and its place information.
const DYGR_DIE_INFO* current_die() {
    // The die comes from the globally current device, not from the DBCM_DEVICE handed to
    // populate_config, so the right device has to be current before placement or the driver lookup
    // runs.
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    VX_ASSERT_TEXT(device != nullptr, "current_device != NULL");
    const DEV_DIE_INFO* die = device->get_die_info();
    VX_ASSERT_TEXT(die != nullptr, "die_info != NULL");
    const DYGR_DIE_INFO* wrz = die->cast_to_wrz_die_info();
    VX_ASSERT_TEXT(wrz != nullptr, "wrz_die_info != NULL");
    VX_ASSERT_TEXT(wrz->get_place_info() != nullptr, "place_info != NULL");
    return wrz;
}

// A driver in the periphery: an atom whose placement lies in no block of the
// core fabric's logic, memory and DSP arrays. The top-level block of its
// place decides (a register of a LAB is the LAB's, one of an IO the IO's);
// an atom without a place block is judged by its own element.
bool is_periphery_atom(const CDB_ATOM_NODE* node, const DYGR_DIE_INFO* die) {
    DEV_ELEMENT_ENUM element = node->get_element_type();
    const unsigned gid = node->get_location_index();
    // The location is tested before it is used for the lookup, as an atom may have none. When the
    // place has a block, the element of its topmost parent replaces the atom's own.
    if (gid != DEV_ILLEGAL_GLOBAL_ID && die->get_place_info()->get_place_block(gid)) {
        const unsigned top = die->get_place_info()->get_hierarchy_info()->get_top_level_parent(gid);
        element = die->get_element_enum(top);
    }
    // With no usable element the atom is not counted as periphery, so populate_ir_dqs_lgc_top
    // records CORE for such a driver.
    if (element == DEV_ELEMENT_INVALID) return false;
    const char* name = dstr_get_debug_string(element);
    for (const char* core :
         {"MP_LAB", "MP_MLAB", "LAB", "MLAB", "LE", "LCELL", "M10K", "M20K", "MEDIUM_EAB", "MAC", "MP_MAC"})
        if (std::strncmp(name, core, std::strlen(core)) == 0) return false;
    return true;
}

}  // namespace

// ---- records -------------------------------------------------------------------------------------

void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const IOREGDQS_SYMBOLS& s = symbols();
    if (instance->get_type() != s.type) return;
    U2B2_CONFIG* config = new U2B2_CONFIG(s.module, s.type);
    config->create_hier_config(instance->get_path());
    try {
        annotate_x16_to_x4_mapping(config);
    } catch (...) {
        // Until add_config the raw pointer is held here alone, so a failed annotation must free it
        // before passing the exception on. The record enters the database only once its group
        // names are complete.
        delete config;
        throw;
    }
    db->add_config(instance->get_path()->get_symbol(), config);
}

// Splits the block's path name at underscores and maps tokens two to five to the x4 child names,
// token as key and child as value. For a name "B_10_11_12_13" it stores 10 as x1, 11 as x17, 12 as
// x18 and 13 as x19. The first token and any after the fifth are not used.
void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::annotate_x16_to_x4_mapping(U2B2_CONFIG* config) {
    const IOREGDQS_SYMBOLS& s = symbols();
    VX_ASSERT_TEXT(config->get_hpath() != nullptr, "bcm_hpath != NULL");
    const std::string name = config->get_hpath()->get_cname();
    VTL_TOKENIZER tokens(name.c_str(), "_");
    std::vector<std::string> parts;
    for (std::string t; tokens.get_token(t);) parts.push_back(t);
    if (parts.size() < 5)
        VX_INTERNAL_ERRORF("IO register block name %s has %u '_' tokens, the x4 groups need five", name.c_str(),
                           static_cast<unsigned>(parts.size()));
    // The offset of one skips the leading token. The size check above guarantees that parts[4],
    // the last one read, exists.
    for (int k = 0; k < 4; ++k) config->properties().set_symbol(BCM_SYMBOL(parts[k + 1]), s.x4_names[k]);
}

// ---- the atom map --------------------------------------------------------------------------------

void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::sync_atom_map(CDB_ATOM_NETLIST* netlist) {
    if (netlist == m_atom_map_netlist && netlist != nullptr) return;
    m_atom_map.clear();
    // Cleared before the refill and set again only after the loop. If an assertion or exception
    // ends the fill early, the marker stays null and the next call starts over instead of trusting
    // half a map.
    m_atom_map_netlist = nullptr;
    VX_ASSERT_TEXT(netlist != nullptr, "atom_netlist != NULL");
    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        CDB_ATOM_NODE* node = *it;
        VX_ASSERT_TEXT(node != nullptr, "node != NULL");
        m_atom_map.emplace(node->get_id(), node);
    }
    m_atom_map_netlist = netlist;
}

// Needs an earlier sync_atom_map with the netlist the id belongs to; an id that is not in the map
// is an assertion, never a null result.
CDB_ATOM_NODE* U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::get_atom_from_id(unsigned id) const {
    const auto it = m_atom_map.find(id);
    VX_ASSERT_TEXT(it != m_atom_map.end(), "it != m_atom_map.end()");
    return it->second;
}

// ---- place hierarchy -----------------------------------------------------------------------------

void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::populate_software_hier_vector(
    unsigned gid, HIER_LEVELS& levels, const DEV_DIE_INFO* die, const DYGR_PLACE_HIERARCHY* hierarchy) const {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    // Swapping with an empty vector drops the entries of the previous atom, since the caller
    // reuses one vector for the whole loop.
    HIER_LEVELS().swap(levels);
    for (unsigned g = gid;;) {
        const DEV_ELEMENT_DESC* desc = die->get_element_desc_of_gid(g);
        VX_ASSERT_TEXT(desc != nullptr, "desc != NULL");
        const DEV_ELEMENT_ENUM element = desc->get_element_enum();
        VX_ASSERT_TEXT(element != DEV_ELEMENT_INVALID, "element != DEV_ELEMENT_INVALID");
        levels.emplace_back(element, g);
        const int parent = hierarchy->get_parent(g);
        // A negative parent marks the top. It has to be tested while still signed, before the
        // conversion to an unsigned gid.
        if (parent < 0) break;
        g = static_cast<unsigned>(parent);
    }
}

// Gives the zero-based position of a place among those siblings that share both its element and
// its base implementation. If a parent's children are A, B, A, A in order, the last A gets 2,
// because B is not counted. Numbering follows the hierarchy's sibling order, so it is stable as
// long as that order is.
int U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::get_index_relative_to_blocks_of_same_type(
    unsigned gid, const DYGR_PLACE_INFO* place, const DYGR_PLACE_HIERARCHY* hierarchy) const {
    const int parent = hierarchy->get_parent(gid);
    VX_ASSERT_TEXT(parent >= 0, "relative_idx != -1");
    const DYGR_PLACE_BLOCK* block = place->get_place_block(gid);
    VX_ASSERT_TEXT(block != nullptr, "place_block != NULL");
    const DEV_ELEMENT_ENUM element = block->get_element_enum();
    const DEV_PHYS_IMPL_ENUM impl = block->get_physical_implementation()->get_base_phys_impl_enum();
    // Starts at -1 so that the first matching sibling gets 0, and so that a value still at -1
    // shows that nothing matched.
    int count = -1;
    for (unsigned child = hierarchy->get_first_child(static_cast<unsigned>(parent)); child != DEV_ILLEGAL_GLOBAL_ID;
         child = hierarchy->get_next_sibling(child)) {
        const DYGR_PLACE_BLOCK* sibling = place->get_place_block(child);
        if (sibling && sibling->get_element_enum() == element &&
            sibling->get_physical_implementation()->get_base_phys_impl_enum() == impl)
            ++count;
        // Tested after the count, so the place itself is included. Leaving earlier would make
        // every index one too small.
        if (child == gid) break;
    }
    VX_ASSERT_TEXT(count != -1, "relative_idx != -1");
    return count;
}

// ---- placement -----------------------------------------------------------------------------------

void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::add_atom_to_config(U2B2_CONFIG* config, unsigned atom,
                                                                int index) const {
    config->add_atom(atom);
    config->properties().set_int32(same_type_key(atom), index);
}

void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::add_atom_to_config_hier(U2B2_CONFIG* config, unsigned atom,
                                                                     int index) const {
    add_atom_to_config(config, atom, index);
    // Carries the atom up to the root so that a lookup on any ancestor can find it. A parent that
    // already has the atom is passed over with its index untouched, but the walk continues above
    // it. This matters for atoms placed in two sibling records, whose second placement meets
    // ancestors filled by the first.
    for (U2B2_CONFIG* parent = config->get_parent(); parent; parent = parent->get_parent())
        if (!parent->has_atom(atom)) add_atom_to_config(parent, atom, index);
}

void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                             const DBCM_DEVICE* device) {
    VX_ASSERT_TEXT(config != nullptr && entry != nullptr, "config != NULL && entry != NULL");
    // An empty record has nothing to place and skips the device and atom map altogether. The
    // record pass at the end still runs for it.
    if (!config->is_empty()) {
        const DYGR_DIE_INFO* die = current_die();
        const DYGR_PLACE_INFO* place = die->get_place_info();
        const DYGR_PLACE_HIERARCHY* hierarchy = place->get_hierarchy_info();
        sync_atom_map(entry->get_atom_netlist());
        HIER_LEVELS levels;
        // The ids are copied first because placement adds atoms to records up the parent chain,
        // and changing a record while iterating over it could invalidate the iterators.
        const std::vector<unsigned> atoms(config->begin(), config->end());
        for (const unsigned atom : atoms) {
            const CDB_ATOM_NODE* node = get_atom_from_id(atom);
            VX_ASSERT_TEXT(node != nullptr, "node != NULL");
            const unsigned gid = node->get_location_index();
            VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
            populate_software_hier_vector(gid, levels, die, hierarchy);
            const int top = levels.back().first;
            // Just these two kinds of top block are handled, which is what allows the plain if and
            // else below to choose between the two placement methods.
            VX_ASSERT_TEXT(top == DQS_LOGIC || top == IO,
                           "top_element == DEV_ELEMENT_DQS_LOGIC || top_element == DEV_ELEMENT_IO");
            // A block with no parent level is its own top: an atom on the
            // top block itself has no sub-block to go to.
            VX_ASSERT_TEXT(levels.size() >= 2, "an IO register atom placed on its top block has no parent element");
            const int index = get_index_relative_to_blocks_of_same_type(gid, place, hierarchy);
            if (top == IO)
                place_io_atom(config, atom, levels, die, index);
            else
                place_dqs_atom(config, atom, levels, index);
        }
    }
    // Comes after placement so that the child records already list their atoms. The option is off
    // unless configured.
    if (cfg_is_on("u2b2_ioregdqs_dump_configs", false)) dump_config(config);
    // Has to follow placement, since the driver search goes through the atoms and indices that
    // placement wrote.
    populate_config_hier(config, entry, device);
}

// Finds the register record in three steps: the x4 group, the IO within the group, then the path
// type. Suppose the group name is "PRE12", the x1 name ends in 3, and the block name stored 12 as
// x18. The atom then goes below x18, xioereg_top_3_, x1, and into xir_oreg, xir_ireg or xir_ereg
// according to its parent place.
void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::place_io_atom(U2B2_CONFIG* block, unsigned atom,
                                                           const HIER_LEVELS& levels, const DEV_DIE_INFO* die,
                                                           int index) const {
    const IOREGDQS_SYMBOLS& s = symbols();
    const unsigned top_gid = levels.back().second;
    const std::string group = die->get_icd_name(top_gid, 1);
    VX_ASSERT_TEXT(!group.empty(), "x4_io_group_icd_name != \"\"");
    // Guards the substr(3) below: a shorter name would make it throw out_of_range, and a name of
    // exactly three characters would leave an empty key.
    if (group.size() <= 3)
        VX_INTERNAL_ERRORF("x4 IO group name %s has no characters after its three-character prefix", group.c_str());
    VSYM x4;
    // Uses the properties that annotate_x16_to_x4_mapping stored on the same record, so
    // create_configs must have run for this block.
    if (!block->properties().find_symbol(BCM_SYMBOL(group.substr(3)), x4))
        VX_INTERNAL_ERRORF("x4 IO group %s is not a group of the block's name", group.substr(3).c_str());
    const std::string x1_name = die->get_icd_name(top_gid, 12);
    VX_ASSERT_TEXT(!x1_name.empty(), "x1_io_name != \"\"");
    U2B2_CONFIG* reg = block->get_child(BCM_SYMBOL(x4))
                           ->get_child(BCM_SYMBOL(std::string("xioereg_top_") + x1_name.back() + "_"))
                           ->get_child(s.x1);
    switch (levels[1].first) {
    case IO_OUTPUT_PATH: add_atom_to_config_hier(reg->get_child(s.oreg), atom, index); break;
    case IO_INPUT_PATH: add_atom_to_config_hier(reg->get_child(s.ireg), atom, index); break;
    case IO_OUTPUT_ENABLE_PATH: add_atom_to_config_hier(reg->get_child(s.ereg), atom, index); break;
    // An atom whose parent is the IO block itself belongs to none of the three paths. It stays on
    // the block record and is added to no child.
    case IO: break;
    default: VX_INTERNAL_ERROR("Unexpected element");
    }
}

// Chooses the child records from the element of the atom's parent place. Some paths are described
// by two records, and there the atom is added to both: postamble, dynamic OCT and delay chain. An
// element without a case is an internal error, so a new kind of path needs its own entry here.
void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::place_dqs_atom(U2B2_CONFIG* block, unsigned atom,
                                                            const HIER_LEVELS& levels, int index) const {
    const IOREGDQS_SYMBOLS& s = symbols();
    U2B2_CONFIG* base = block->get_child(s.x0)->get_child(s.x0);
    // Most paths live below x5, whereas the delay-chain records x1 and x3 are children of base
    // itself.
    U2B2_CONFIG* path = base->get_child(s.x5);
    switch (levels[1].first) {
    case IP_SCAN_CHAIN_CONTROL_PATH: add_atom_to_config_hier(path->get_child(s.scan), atom, index); break;
    case DQS_POSTAMBLE_PATH: {
        U2B2_CONFIG* reg = path->get_child(s.dqs_path)->get_child(s.pstamble_reg);
        add_atom_to_config_hier(reg->get_child(s.pstamble_gen), atom, index);
        add_atom_to_config_hier(reg->get_child(s.pst_reg), atom, index);
        break;
    }
    case DYNAMIC_OCT_CONTROL_PATH: {
        U2B2_CONFIG* reg = path->get_child(s.oct_reg);
        add_atom_to_config_hier(reg->get_child(s.oct), atom, index);
        add_atom_to_config_hier(reg->get_child(s.oct_gen), atom, index);
        break;
    }
    case DQS_LEVELING_MUX_PATH: add_atom_to_config_hier(path->get_child(s.clk_gen), atom, index); break;
    case LFIFO_PATH: add_atom_to_config_hier(path->get_child(s.fifo), atom, index); break;
    case DQS_DELAY_CHAIN_PATH:
        add_atom_to_config_hier(base->get_child(s.x1), atom, index);
        add_atom_to_config_hier(base->get_child(s.x3), atom, index);
        break;
    default: VX_INTERNAL_ERROR("Unexpected dev element parent");
    }
}

// ---- the record pass and the DQS delay-chain driver ----------------------------------------------

void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::populate_config_hier(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                                  const DBCM_DEVICE* device) {
    populate_config_level(config, entry, device);
    for (auto it = config->children_begin(); it != config->children_end(); ++it)
        populate_config_hier(it->second, entry, device);
}

void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::populate_config_level(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                                   const DBCM_DEVICE* device) {
    const VSYM_HPATH* path = config->get_hpath();
    VX_ASSERT_TEXT(path != nullptr, "bcm_hpath != NULL");
    // The record carries only a path, so the instance is looked up on the device to learn its
    // type. The cast relies on the record's path being a BCM_HPATH, as the one create_configs
    // passed in comes from an instance.
    const DBCM_INTENT_INSTANCE* instance = device->get_intent_instance(static_cast<const BCM_HPATH*>(path));
    VX_ASSERT_TEXT(instance != nullptr, "intent_instance != NULL");
    if (instance->get_type() == symbols().lgc_top) populate_ir_dqs_lgc_top(config, entry, device);
}

// Traces the delay chain's control input back to the atom that drives it and records where that
// atom sits. The result is UNDRIVEN without a chain atom in the record, CORE for a driver in the
// core fabric, and otherwise LEFT or RIGHT. The property is written in each of these cases, so
// readers need not handle its absence.
void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::populate_ir_dqs_lgc_top(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY*,
                                                                     const DBCM_DEVICE*) {
    const IOREGDQS_SYMBOLS& s = symbols();
    BCM_SYMBOL value = s.undriven;
    const CDB_ATOM_NODE* chain =
        get_atom(config, static_cast<CDB_ATOM_BASIC_TYPE>(BASIC_DELAY_CHAIN),
                 static_cast<DEV_ELEMENT_ENUM>(DQS_DELAY_CHAIN), static_cast<DEV_PHYS_IMPL_ENUM>(PHYS_IMPL_DEFAULT), 0);
    if (chain) {
        const CDB_ATOM_ITERM* input =
            chain->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(DELAY_CTRL_IN), 0);
        // Once a chain atom exists, its control input must have a real driver: a constant or an
        // open input is an assertion, not UNDRIVEN.
        VX_ASSERT_TEXT(input != nullptr && !input->is_vcc_or_gnd() && input->is_connected(),
                       "delay_ctrl_in_iterm != NULL && !delay_ctrl_in_iterm->is_vcc_or_gnd() && "
                       "::cdb_is_connected(delay_ctrl_in_iterm)");
        const CDB_ATOM_OTERM* source = input->get_source();
        VX_ASSERT_TEXT(source != nullptr, "driving_oterm != NULL");
        const CDB_ATOM_NODE* driver = source->get_my_node();
        VX_ASSERT_TEXT(driver != nullptr, "driving_atom != NULL");
        const DYGR_DIE_INFO* die = current_die();
        if (!is_periphery_atom(driver, die)) {
            value = s.core;
        } else {
            const unsigned gid = driver->get_location_index();
            VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
            DEV_LOCATION location;
            die->get_location_of_gid(gid, &location);
            const int nx = die->get_place_info()->get_nx();
            // Integer halving puts the middle column on the left: with nx = 101 the limit is 50,
            // so X = 50 gives LEFT and X = 51 gives RIGHT.
            value = location[LOCATION_X] > nx / 2 ? s.right : s.left;
        }
    }
    config->properties().set_symbol(s.driver, value);
}

// The atom arrives signed and is cast back so that the key text equals the one written at
// placement. A missing index is an assertion, so -1 is never returned.
int U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::get_same_type_index(int atom, const U2B2_CONFIG* config) const {
    int32_t value = -1;
    if (!config->properties().find_int32(same_type_key(static_cast<unsigned>(atom)), value)) value = -1;
    VX_ASSERT_TEXT(value != -1, "relative_idx != -1");
    return value;
}

// Searches the record's atoms through the atom netlist and turns the one match into a node of the
// chip netlist through the atom map. Returns null when nothing matches. The two sources use the
// same atom ids, and sync_atom_map must have run before a match can be resolved.
CDB_ATOM_NODE* U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::get_atom(const U2B2_CONFIG* config,
                                                               const BASIC_ATOM_TYPE_SYMBOL& type,
                                                               const LOCATION_ELEMENT_SYMBOL& element,
                                                               const PHYS_IMPL_SYMBOL& phys_impl, int index) const {
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    int found = -1;
    for (const unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        const VSYM atom_type = node->get_basic_type();
        const VSYM atom_element = netlist->get_element_type(atom, false);
        // Read for each atom, even when an implementation is given and the index plays no part in
        // the match, so every atom of the record must carry its index.
        const int relative_idx = get_same_type_index(static_cast<int>(atom), config);
        bool match = false;
        if (phys_impl.is_null())
            // No implementation asked for: type, element and index decide.
            match = atom_type == type && atom_element == element && relative_idx == index;
        else
            match = netlist->get_phys_impl(atom) == phys_impl;
        if (!match) continue;
        // The loop does not stop at the first hit, so that a second one is noticed and reported
        // instead of the result depending on atom order.
        if (found != -1) VX_INTERNAL_ERROR("Found more than one result for get_atom");
        found = static_cast<int>(atom);
    }
    return found == -1 ? nullptr : get_atom_from_id(static_cast<unsigned>(found));
}

// Converts the enums to their debug names and calls the symbol form. With PHYS_IMPL_DEFAULT the
// type, element and index decide; with another value the implementation alone does, and the other
// three arguments have no influence on the match.
CDB_ATOM_NODE* U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::get_atom(const U2B2_CONFIG* config, CDB_ATOM_BASIC_TYPE type,
                                                               DEV_ELEMENT_ENUM element, DEV_PHYS_IMPL_ENUM phys_impl,
                                                               int index) const {
    const PHYS_IMPL_SYMBOL impl = static_cast<int>(phys_impl) == PHYS_IMPL_DEFAULT
                                      ? PHYS_IMPL_SYMBOL(VSYM::NULL_VALUE)
                                      : PHYS_IMPL_SYMBOL(dstr_get_debug_string(phys_impl));
    return get_atom(config, BASIC_ATOM_TYPE_SYMBOL(cdb_get_atom_basic_type_string(type)),
                    LOCATION_ELEMENT_SYMBOL(dstr_get_debug_string(element)), impl, index);
}

// ---- timing map and dump -------------------------------------------------------------------------

void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                             const DBCM_CHIP* chip) {
    const IOREGDQS_SYMBOLS& s = symbols();
    VX_ASSERT_TEXT(config->get_hpath() != nullptr, "bcm_hpath != NULL");
    const DBCM_INSTANCE& instance = chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));
    const BCM_HPATH* x18 = instance.get_path()->get_element(s.x18);
    // Each step passes a null on, so a missing level anywhere in the path ends in the single
    // assertion. That check precedes the test for an empty record, so the path must exist even
    // when there is nothing to map.
    const BCM_HPATH* top = x18 ? x18->get_element(s.top0) : nullptr;
    const BCM_HPATH* element = top ? top->get_element(s.x0) : nullptr;
    VX_ASSERT_TEXT(element != nullptr, "x18/xioereg_top_0_/x0 != NULL");
    if (config->is_empty()) return;
    const VGL::UID32 port = chip->get_device()->get_port_id(element, s.timing_port);
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    for (const unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        for (auto t = node->iterm_begin(), end = node->iterm_end(); t->not_equal(*end); t->next()) {
            U2B2_NETLIST::ITERM_PTR term = t->get();
            // The terminal handle can be empty, and such positions are skipped.
            if (term.get()) db->map(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()), port, TIMING);
        }
        for (auto t = node->oterm_begin(), end = node->oterm_end(); t->not_equal(*end); t->next()) {
            U2B2_NETLIST::OTERM_PTR term = t->get();
            if (term.get()) db->map(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()), port, TIMING);
        }
    }
}

// Makes one flat file name from a hierarchy path: "top/x18[0]" becomes "top_x18_0_.dump". Since
// slashes are replaced too, the result has no directory part. Different paths can meet in one
// name, as "a/b" and "a_b" both give "a_b.dump".
std::string U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::dump_file_name(const std::string& path_text) {
    std::string name = path_text;
    for (char& c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.';
        if (!kept) c = '_';
    }
    return name + ".dump";
}

void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::dump_config(U2B2_CONFIG* config) {
    VX_ASSERT_TEXT(config->get_hpath() != nullptr, "bcm_hpath != NULL");
    const std::string name = dump_file_name(config->get_hpath()->get_path("/", false));
    // Made in memory and written whole: a failure leaves no partial dump.
    std::string cause;
    // A failed write is reported as a debug message and processing goes on, because the dump is a
    // by-product that later steps do not read.
    if (!fio_write_text_file(name, [&](std::FILE* file) { dump_config_helper(config, file); }, nullptr, &cause))
        u2b2_netlist_debug("Could not write the IO register dump file %s: %s", name.c_str(), cause.c_str());
}

// Prints the record's full path on one line, then one indented line per atom with its name and
// type, then does the same for the children. Depth is not shown by indentation; the full path
// tells the levels apart. An atom placed in a child appears again under each ancestor that holds
// it.
void U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE::dump_config_helper(U2B2_CONFIG* config, FILE* file) {
    const VSYM_HPATH* path = config->get_hpath();
    VX_ASSERT_TEXT(path != nullptr, "bcm_hpath != NULL");
    std::fprintf(file, "%s\n", path->get_path("/", false).c_str());
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(config);
    for (const unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        std::fprintf(file, "\t%s => %s\n", node->get_name().c_str(), ATOM_TYPE_SYMBOL(node->get_type()).cname());
    }
    for (auto it = config->children_begin(); it != config->children_end(); ++it) dump_config_helper(it->second, file);
}
