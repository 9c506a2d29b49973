// The configuration creator of the Caldrix logic block: records and their
// population (both solvers, the ALM modes, the optional Graphviz file).
#include "u2b2_xj_lab_config_creator_module.h"

#include <cstdio>
#include <utility>

#include "chipentries.h"
#include "dbcm_device.h"
#include "diagpost.h"
#include "startupopts.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_xj_lab_ibr_module_lcb.h"

namespace {

// The family passed with each block lookup in populate_non_empty. It is a plain int there and is
// cast to DEV_FAMILY_ENUM at the call.
constexpr int CALDRIX_IBR_FAMILY = 41;

// Atom types, property keys and property values used to create and populate records. la_lab has
// two uses: create_configs matches it against the instance type and also gives it to the new
// record as its type, which population later turns into the block type to look up.
struct XJ_LAB_SYMBOLS {
    BCM_SYMBOL uid{"UID"};
    BCM_SYMBOL module{"lab"};
    BCM_SYMBOL la_lab{"la_lab"};
    BCM_SYMBOL hslp{"HSLP_TILE_SETTING"};
    VSYM lcell_comb = ATOM_TYPE_SYMBOL("CALDRIX_LCELL_COMB");
    VSYM ff = ATOM_TYPE_SYMBOL("CALDRIX_FF");
    VSYM lutram = ATOM_TYPE_SYMBOL("CALDRIX_LUTRAM");
    BCM_SYMBOL arithmetic{"XJ_ALM_ARITHMETIC_MODE"};
    BCM_SYMBOL arithmetic_atsc{"XJ_ALM_ARITHMETIC_ATSC_MODE"};
    BCM_SYMBOL fractured{"XJ_ALM_FRACTURED_MODE"};
    BCM_SYMBOL normal{"XJ_ALM_NORMAL_MODE"};
    BCM_SYMBOL lut7_top{"XJ_ALM_7LUT_TOP"};
    BCM_SYMBOL lut7_bottom{"XJ_ALM_7LUT_BOTTOM"};
    BCM_SYMBOL no_lut{"XJ_ALM_NO_LUT_MODE"};
};

// Built on first use (symbols made at load would renumber every later symbol).
const XJ_LAB_SYMBOLS& symbols() {
    // A function-local static is initialised once, on the first call, so the order in which
    // symbols enter the table depends on when this code is first needed and not on load order.
    static const XJ_LAB_SYMBOLS s;
    return s;
}

BCM_SYMBOL alm_mode_name(int alm) {
    // The longest int prints as 11 characters, so the text needs at most 4 + 11 + 9 characters and
    // the terminator, 25 bytes in all. ALM 3 gives "ALM_3_LUT_MODE".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "ALM_%d_LUT_MODE", alm);
    return BCM_SYMBOL(buffer);
}

const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL* bridge_of(const U2B2_CONFIG* config) {
    return static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
}

}  // namespace

// The creator owns the solver through a raw pointer and reuses it for each record it populates.
// The ten property keys are made here once, so populating an empty record makes no new names.
U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::U2B2_XJ_LAB_CONFIG_CREATOR_MODULE() : m_solver(new SOLVER_HARDWARE_LAB()) {
    for (int n = 0; n < NUM_ALMS; ++n) m_alm_mode_names[n] = alm_mode_name(n);
}

U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::~U2B2_XJ_LAB_CONFIG_CREATOR_MODULE() { delete m_solver; }

U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::U2B2_XJ_LAB_CONFIG_CREATOR_MODULE(U2B2_XJ_LAB_CONFIG_CREATOR_MODULE&& other) noexcept
    : U2B2_CONFIG_CREATOR_MODULE(other), m_solver(other.m_solver) {
    // Ownership moves with the pointer. Without this reset both destructors would delete the same
    // solver.
    other.m_solver = nullptr;
    for (int n = 0; n < NUM_ALMS; ++n) m_alm_mode_names[n] = other.m_alm_mode_names[n];
}

U2B2_XJ_LAB_CONFIG_CREATOR_MODULE& U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::operator=(
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE&& other) noexcept {
    // Self-assignment must leave early: the steps below would otherwise set this object's own
    // solver to null and lose it.
    if (this == &other) return *this;
    U2B2_CONFIG_CREATOR_MODULE::operator=(other);
    // The old solver is released before its pointer is overwritten. Deleting null is harmless, so
    // a creator that was moved from earlier can be assigned to again.
    if (m_solver != other.m_solver) delete m_solver;
    m_solver = other.m_solver;
    other.m_solver = nullptr;
    for (int n = 0; n < NUM_ALMS; ++n) m_alm_mode_names[n] = other.m_alm_mode_names[n];
    return *this;
}

bool U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::might_be_logic_lab(const U2B2_CONFIG* config) {
    if (config->is_empty()) return true;
    const XJ_LAB_SYMBOLS& s = symbols();
    const auto* bridge = bridge_of(config);
    VX_ASSERT_TEXT(bridge != nullptr && bridge->m_atom_netlist != nullptr, "bridge != NULL");
    bool lutram = false;
    // One logic cell or register decides the answer at once, whatever else the record holds.
    // LUTRAM plus one register gives true, LUTRAM alone gives false, and a record with none of the
    // three types gives true.
    for (unsigned atom : *config) {
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(atom);
        // An atom id without a node in the netlist has no say in the result.
        if (!node.get()) continue;
        const VSYM type = node->get_type();
        if (type == s.lcell_comb || type == s.ff) return true;
        if (type == s.lutram) lutram = true;
    }
    return !lutram;
}

BCM_SYMBOL U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::lut_mode_value(int mode) {
    const XJ_LAB_SYMBOLS& s = symbols();
    // Several solver modes share one property value, so the mode number cannot be recovered from
    // the record: 7 and 8 both read back as XJ_ALM_ARITHMETIC_MODE, and 1, 3 and 9 as
    // XJ_ALM_NORMAL_MODE.
    if (mode == 7 || mode == 8) return s.arithmetic;
    if (mode == 5 || mode == 6) return s.arithmetic_atsc;
    if (mode == 0) return s.fractured;
    if (mode == 1 || mode == 3 || mode == 9) return s.normal;
    if (mode == 2) return s.lut7_top;
    if (mode == 4) return s.lut7_bottom;
    if (mode == -1) return s.no_lut;
    return BCM_SYMBOL();
}

std::string U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::dot_file_name(const char* uid) {
    // A null UID is treated as empty text and yields ".lab.ibr.dot". A UID of "top/lab:1" yields
    // "top_lab_1.lab.ibr.dot", and two UIDs that differ just in replaced characters share one file
    // name.
    std::string name = uid ? uid : "";
    for (char& c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '.';
        if (!kept) c = '_';
    }
    // A UID of dots alone would name a directory entry such as ".." before
    // the suffix; the suffix keeps the name a plain file either way.
    return name + ".lab.ibr.dot";
}

void U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::create_configs(const DBCM_INTENT_INSTANCE* instance, U2B2_CFG_DB* db) {
    const XJ_LAB_SYMBOLS& s = symbols();
    if (instance->get_type() != s.la_lab) return;
    const BCM_SYMBOL key = instance->get_path()->get_symbol();
    // The path symbol is the database key. Testing it before the allocation means a second call
    // for the same path neither builds nor adds another record.
    if (db->config_exists(key)) return;
    U2B2_CONFIG* config = new U2B2_CONFIG(s.module, s.la_lab);
    // The port maps read this UID back to find the chip instance, so it must stay the instance
    // name.
    config->properties().set_symbol(s.uid, instance->get_name());
    config->set_hpath(instance->get_path());
    db->add_config(key, config);
}

void U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::populate_config(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                        const DBCM_DEVICE* device) {
    if (config->is_empty())
        populate_empty(config);
    else
        populate_non_empty(config, entry, device);
}

void U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::populate_empty(U2B2_CONFIG* config) {
    if (!might_be_logic_lab(config)) return;
    const XJ_LAB_SYMBOLS& s = symbols();
    // An empty record has no routing block. The port maps return early for empty records, before
    // they assert that a block is present.
    config->set_ibr_block(nullptr);
    config->properties().set_bool(s.hslp, false);
    for (int n = 0; n < NUM_ALMS; ++n) config->properties().set_symbol(m_alm_mode_names[n], s.no_lut);
}

void U2B2_XJ_LAB_CONFIG_CREATOR_MODULE::populate_non_empty(U2B2_CONFIG* config, CDB_CHIP_DB_ENTRY* entry,
                                                           const DBCM_DEVICE* device) {
    if (config->is_empty()) VX_INTERNAL_ERROR("this is not the empty populate configs function");
    if (!might_be_logic_lab(config)) return;
    const XJ_LAB_SYMBOLS& s = symbols();
    VX_ASSERT_TEXT(entry != nullptr, "entry != NULL");
    VX_ASSERT_TEXT(m_solver != nullptr, "lab solver != NULL");
    CDB_IBR_MANAGER* ibr = entry->get_ibr_manager();
    // The manager is created on first need and stored in the chip entry, so later records
    // populated with the same entry find it there.
    if (!ibr) {
        ibr = new CDB_IBR_MANAGER(device);
        entry->set_ibr_manager(ibr);
    }
    // The block of the LAB at the first atom's (x, y) and layer: one block per
    // LAB whichever cell the lowest atom sits on.
    const GEN_COORD at = config->get_location(*config->begin(), false);
    // The block of the record's own type: a memory-mode block holding logic
    // is handed here with its "la_mlab" record.
    config->set_ibr_block(ibr->get_block_at(GEN_COORD(at.get_x(), at.get_y(), 0, at.get_i()),
                                            CDB_IBR_SYMBOL(config->get_type().cname()),
                                            static_cast<DEV_FAMILY_ENUM>(CALDRIX_IBR_FAMILY)));
    // This flag tells the two kinds of record apart: true here, false in populate_empty.
    config->properties().set_bool(s.hslp, true);
    CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "config->m_block != NULL");
    // Routing marks left on the block by earlier work are cleared before either solver runs, so
    // the committed routing belongs to this record alone.
    block->reset_all_routed();
    {
        // The control signals are solved before the ALMs. The solver receives just the record, so
        // the block has to be attached to it by now, and a failed solve is an assertion, not a
        // result to recover from.
        U2B2_XJ_LAB_LCB_SOLVER lcb;
        const bool lcb_success = lcb.solve_lcb(config);
        VX_ASSERT_TEXT(lcb_success, "lcb_success");
    }
    m_solver->populate_from_u2b_cfg(*config);
    // The port maps trace this committed routing, so it must be in the block before they run.
    m_solver->commit_decisions_to_ibr_graph(block);
    // Modes are read after solving. If ALM 3 ends in mode 2, the record gets ALM_3_LUT_MODE =
    // XJ_ALM_7LUT_TOP.
    for (int n = 0; n < NUM_ALMS; ++n)
        config->properties().set_symbol(alm_mode_name(n), lut_mode_value(m_solver->get_hardware_ale(n)->get_mode()));
    // The graph file is a debugging aid, off by default. A failed write is just logged and leaves
    // the populated record as it is.
    if (cfg_is_on("u2b2_debug_msg", false)) {
        const std::string name = dot_file_name(config->properties().get_symbol(s.uid).cname());
        if (!block->write_dot_file(name.c_str())) u2b2_netlist_debug("Could not write %s", name.c_str());
    }
}
