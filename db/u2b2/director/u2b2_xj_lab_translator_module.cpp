// The Caldrix logic-block module: registrar, grouping, the per-block steps,
// the per-ALM settings, the LUT masks and the routing questions they ask.
#include "u2b2_xj_lab_translator_module.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "startupopts.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_director_debug.h"
#include "u2b2_xj_lab_config_creator_module.h"
#include "u2b2_xj_lab_ibr_module_lcb.h"

namespace {

// The names this module compares and writes, gathered in one object so that each is built once and
// then shared by reference. The x-prefixed members are path elements below a block's chip
// instance; the rest are location element types, atom types, setting names and setting values.
struct XJ_LAB_TRANSLATOR_SYMBOLS {
    LOCATION_ELEMENT_SYMBOL ff{"FF"};
    LOCATION_ELEMENT_SYMBOL lab{"LAB"};
    LOCATION_ELEMENT_SYMBOL mlab{"MLAB"};
    VSYM lcell_comb = ATOM_TYPE_SYMBOL("CALDRIX_LCELL_COMB");
    VSYM ff_atom = ATOM_TYPE_SYMBOL("CALDRIX_FF");
    VSYM lutram = ATOM_TYPE_SYMBOL("CALDRIX_LUTRAM");
    BCM_SYMBOL xtophalf{"xtophalf"}, xbothalf{"xbothalf"}, xsecmux{"xsecmux"}, xlabclk{"xlabclk"};
    BCM_SYMBOL xlut{"xlut"}, xleout0{"xleout0"}, xleout1{"xleout1"}, xreg0{"xreg0"}, xreg1{"xreg1"};
    BCM_SYMBOL lut_mode{"lut_mode"}, lut_mask{"lut_mask"}, leout0{"leout0"}, leout1{"leout1"};
    BCM_SYMBOL tbff0{"register_mode_tbff0"}, tbff1{"register_mode_tbff1"}, ef_input_sel{"ef_input_sel"};
    BCM_SYMBOL regclk{"regclk"}, regclr{"regclr"};
    BCM_SYMBOL fractured{"FRACTURED"}, e{"E"}, f{"F"}, clr0{"CLR0"}, clr1{"CLR1"};
    BCM_SYMBOL regout_tbff0{"REGOUT_TBFF0"}, nlutout_tbff0{"NLUTOUT_TBFF0"};
    BCM_SYMBOL regout_tbff1{"REGOUT_TBFF1"}, nlutout_tbff1{"NLUTOUT_TBFF1"};
    // Indexed by the number translate_regclk works out: 0 when no clock or enable is picked for
    // the half, otherwise k + 1 for clock k. A half fed from CLKIN_1 therefore takes entry 2,
    // NCLK_1, and the order of the four entries must not change.
    BCM_SYMBOL clocks[4] = {BCM_SYMBOL("DISABLE_REG"), BCM_SYMBOL("NCLK_0"), BCM_SYMBOL("NCLK_1"),
                            BCM_SYMBOL("NCLK_2")};
};

// The table is a function-local static, so its symbols are built on the first call and not during
// static initialisation, when the symbol tables they depend on might not be ready.
const XJ_LAB_TRANSLATOR_SYMBOLS& symbols() {
    static const XJ_LAB_TRANSLATOR_SYMBOLS s;
    return s;
}

// The fixed settings of an empty block's clock multiplexer.
const char* const kIdleClockSettings[][2] = {
    {"dft_mode", "DISABLE_DFT"},           {"rsmux_sel6", "LSIMA"},
    {"rsmux_sel3", "LSIMD"},               {"smxclk0_inputs", "LABCLKA0"},
    {"smxclk1_inputs", "LABCLKA1"},        {"smxclk2_inputs", "LABCLKA2"},
    {"smxclk0_ens", "LSIMC_INV"},          {"smxclk1_ens", "LSIMB_INV"},
    {"smxclk2_ens", "LSIME_INV"},          {"smx_tdfdft_attr", "NREGSCAN"},
    {"pulgen0_del_setting", "NO_PULGEN0"}, {"pulgen1_del_setting", "NO_PULGEN1"},
    {"pulgen2_del_setting", "NO_PULGEN2"}, {"secmux_labclk0_ens", "DISLABCLK0_ENS"},
    {"secmux_labclk1_ens", "DISLABCLK1_ENS"}, {"secmux_labclk2_ens", "DISLABCLK2_ENS"}};

// Turns the text pairs into symbol pairs once, on the first empty block, so that later empty
// blocks only walk the finished vector.
const std::vector<std::pair<BCM_SYMBOL, BCM_SYMBOL>>& idle_clock_settings() {
    static const std::vector<std::pair<BCM_SYMBOL, BCM_SYMBOL>> settings = [] {
        std::vector<std::pair<BCM_SYMBOL, BCM_SYMBOL>> v;
        for (const auto& row : kIdleClockSettings) v.emplace_back(BCM_SYMBOL(row[0]), BCM_SYMBOL(row[1]));
        return v;
    }();
    return settings;
}

// The look-up-table mode values in the translator's order.
enum { MODE_ARITH, MODE_ARITH_ATSC, MODE_FRACTURED, MODE_NORMAL, MODE_7LUT_TOP, MODE_7LUT_BOTTOM, MODE_NONE };
// Parallel to the MODE_ values above, as is kLutModePrefixes below: the constructor copies these
// names by position into m_lut_modes, and later code compares a mode with m_lut_modes[MODE_...]. A
// new mode must go into the enum and both tables at the same position.
const char* const kLutModeNames[7] = {"XJ_ALM_ARITHMETIC_MODE", "XJ_ALM_ARITHMETIC_ATSC_MODE",
                                      "XJ_ALM_FRACTURED_MODE",  "XJ_ALM_NORMAL_MODE",
                                      "XJ_ALM_7LUT_TOP",        "XJ_ALM_7LUT_BOTTOM",
                                      "XJ_ALM_NO_LUT_MODE"};
// The start of the lut_mode value, which translate_lut_mode completes with a register feedback
// suffix. Two entries are special there: without feedback "FRAC" gives way to the full word
// FRACTURED, and a bare "default" is also written as FRACTURED.
const char* const kLutModePrefixes[7] = {"ARITH", "ARITH_ATSC", "FRAC", "LUT6_SLM", "LUT7_BLE0", "LUT7_BLE1",
                                         "default"};

const int kPortTypes[12] = {20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32};

// Bit i is input p of combination i.
const uint64_t kPinProjection[6] = {0x5555555555555555ull, 0x3333333333333333ull, 0x0F0F0F0F0F0F0F0Full,
                                    0x00FF00FF00FF00FFull, 0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull};

// The bindings an element of one half reads.
struct HALF {
    // Each int here is a U2B2_XJ_ALE binding number for the routing questions, except reg and
    // clocked, which hold register numbers 0 to 3 that are added to an FF0 binding.
    int lut_out;
    int reg_out[2];
    int elem_out[2];
    int reg[2];  // registers A, B of the register mode (ff index)
    // The sources that can reach the synchronous data inputs of this half's two registers. The F
    // source carries the other half's number: LEIMF1 for the top and LEIMF0 for the bottom.
    int e_leim, f_leim;
    int clk_sel, ce_sel, clr_sel;
    int clocked[2];  // "top", "bottom" clocked registers
};

// The two rows group the registers in two ways. For the register mode the top half has registers 0
// and 1, but its clock and enable selects drive registers 0 and 3; the bottom half has 2 and 3 for
// the mode and drives 1 and 2. Using one pair in place of the other would question the wrong
// register.
const HALF kHalves[2] = {
    {U2B2_XJ_ALE_LUT0_COMBOUT, {U2B2_XJ_ALE_FF0_OUT, U2B2_XJ_ALE_FF1_OUT}, {U2B2_XJ_ALE_OUT0, U2B2_XJ_ALE_OUT1}, {0, 1},
     U2B2_XJ_ALE_LEIME0, U2B2_XJ_ALE_LEIMF1, U2B2_XJ_ALE_CLKSEL_TOP, U2B2_XJ_ALE_CESEL_TOP, U2B2_XJ_ALE_CLRSEL_TOP,
     {0, 3}},
    {U2B2_XJ_ALE_LUT1_COMBOUT, {U2B2_XJ_ALE_FF2_OUT, U2B2_XJ_ALE_FF3_OUT}, {U2B2_XJ_ALE_OUT2, U2B2_XJ_ALE_OUT3}, {2, 3},
     U2B2_XJ_ALE_LEIME1, U2B2_XJ_ALE_LEIMF0, U2B2_XJ_ALE_CLKSEL_BOT, U2B2_XJ_ALE_CESEL_BOT, U2B2_XJ_ALE_CLRSEL_BOT,
     {1, 2}},
};

const HALF& half_of(bool top) { return kHalves[top ? 0 : 1]; }

// Formats one number into a name. The buffer holds 31 characters and snprintf cuts off anything
// longer, which is ample for the two patterns used here, "ALM_%d_LUT_MODE" and "xale%d".
std::string format_alm(const char* pattern, int n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

// The ini switch of the input sweep, read on the first sweep and kept.
bool skip_input_sweep() {
    static const bool skip = cfg_is_on("cut_lcell_always_skip_lut_input_sweep", false);
    return skip;
}

// The downcast is not checked at run time, so the configuration's bridge must be of this
// implementation type. A null bridge stays null, and callers test for it before they reach for the
// atom netlist.
const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL* bridge_of(const U2B2_CONFIG* config) {
    return static_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
}

}  // namespace

// ---- ASM_LUTMASK ---------------------------------------------------------------------------

namespace {

// The entries whose input k is 1.
constexpr uint64_t kInputOne[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
                                   0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};

// Entry i moved to the entry with inputs a and b exchanged (a < b).
uint64_t exchange_inputs(uint64_t bits, int a, int b) {
    // Entries with input a 1 and input b 0 trade places with those with a 0 and b 1.
    const uint64_t low = kInputOne[a] & ~kInputOne[b];
    // The distance between two trading entries. For a = 2 and b = 3 it is 8 - 4 = 4, so entry 4
    // (input 2 set) trades with entry 8 (input 3 set), while entries 0 and 12, where both inputs
    // are equal, stay in place.
    const unsigned shift = (1u << b) - (1u << a);
    return (bits & ~(low | (low << shift))) | ((bits & low) << shift) | ((bits >> shift) & low);
}

}  // namespace

// Takes over the entries the other mask has locked and this one has not. With four entries, own
// lock 0011 and value 0001, merged with lock 0110 and value 0100, agree on the shared entry 1 and
// give lock 0111, value 0101. An entry locked in both with different values is an internal error,
// which is how two LUTs of one ALM that need different bits in the same place are caught.
void ASM_LUTMASK::merge(const ASM_LUTMASK& other) {
    if ((m_locked & other.m_locked & (m_value ^ other.m_value)) != 0)
        VX_INTERNAL_ERROR("Error in merging. Locked bit differs");
    const uint64_t taken = other.m_locked & ~m_locked;
    m_value = (m_value & ~taken) | (other.m_value & taken);
    m_locked |= other.m_locked;
}

// The first write to an entry locks it. A second write changes nothing and must carry the same
// value, or the assertion fails, so an entry can't be overwritten silently.
void ASM_LUTMASK::set_value(uint32_t index, bool value) {
    VX_ASSERT_TEXT(index < size(), "index < size()");
    const uint64_t bit = 1ull << index;
    if (m_locked & bit) {
        VX_ASSERT_TEXT(((m_value & bit) != 0) == value, "m_value[index] == value");
        return;
    }
    m_locked |= bit;
    m_value = value ? (m_value | bit) : (m_value & ~bit);
}

// Renumbers two inputs of the table. The lock bits move with the values, since otherwise a lock
// would guard the wrong entry in a later merge. The smaller input must come first: exchange_inputs
// works out its shift as 2^b - 2^a.
void ASM_LUTMASK::swap_inputs(int a, int b) {
    if (!(a < b) || a < 0 || b > 5) VX_INTERNAL_ERROR("Illegal call to swap inputs");
    m_value = exchange_inputs(m_value, a, b);
    m_locked = exchange_inputs(m_locked, a, b);
}

// Gives up the entries where input k is not v, which halves the locked set of a full mask. With k
// = 4 and v false, entries 0-15 and 32-47 stay locked and the others are free for a later merge to
// fill. Values are not touched, and a k outside 0 to 5 does nothing.
void ASM_LUTMASK::unlock_unless_input(int k, bool v) {
    if (k < 0 || k > 5) return;
    m_locked &= v ? kInputOne[k] : ~kInputOne[k];
}

// Compares the entries that differ in input k alone, and counts a pair only when both are locked.
// A fully locked mask of repeated 0xCC bytes is independent of input 0 but not of input 1. A mask
// with one side of each pair unlocked counts as independent, as does a k out of range.
bool ASM_LUTMASK::is_independent_of_input(int k) const {
    if (k < 0 || k > 5) return true;
    const unsigned shift = 1u << k;
    // Pairs (i, i + 2^k) with input k 0 at i, both locked, values apart.
    const uint64_t both = m_locked & (m_locked >> shift) & ~kInputOne[k];
    return ((m_value ^ (m_value >> shift)) & both) == 0;
}

// ---- registrar and translator ---------------------------------------------------------------

U2B2_MODULE* U2B2_XJ_LAB_REGISTRAR::create(DEV_FAMILY_ENUM family) {
    // Both accepted families get the same pair of modules, a translator and a config creator,
    // under the name "lab". Any other family is reported to the debug output and gets null, so a
    // caller has to allow for that.
    const int f = static_cast<int>(family);
    if (f != 41 && f != 10) {
        u2b2_director_debug("Critical Warning: No modules defined for family");
        return nullptr;
    }
    return u2b2_make_module<U2B2_XJ_LAB_TRANSLATOR_MODULE, U2B2_XJ_LAB_CONFIG_CREATOR_MODULE>("lab");
}

// Prepares the symbols that the const methods look up by index: the mode property name of each
// ALM, the seven mode names, the six LUT input names (port types 12 to 17) and the port name of
// every binding in every ALM. Nothing here depends on a particular block, so one module object can
// serve many.
U2B2_XJ_LAB_TRANSLATOR_MODULE::U2B2_XJ_LAB_TRANSLATOR_MODULE() {
    for (int n = 0; n < ALES_PER_LAB; ++n) m_alm_mode_names[n] = BCM_SYMBOL(format_alm("ALM_%d_LUT_MODE", n).c_str());
    for (int m = 0; m < 7; ++m) m_lut_modes[m] = BCM_SYMBOL(kLutModeNames[m]);
    const DBS_TRANSLATOR& translator = U2B2_NETLIST::u2b2_port_type_translator();
    for (int k = 0; k < 6; ++k)
        m_lut_inputs[k] = ITERM_SYMBOL(translator.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(12 + k)));
    for (int k = 0; k < 12; ++k) m_port_types[k] = kPortTypes[k];
    for (int iale = 0; iale < ALES_PER_LAB; ++iale) {
        for (int ibinding = 0; ibinding < U2B2_XJ_ALE_NUM_BINDINGS; ++ibinding) {
            // The name table is indexed by binding number from here on, so its rows must stand in
            // enum order. A row inserted out of place would make every later routing question ask
            // about the wrong port.
            VX_ASSERT_TEXT(ibinding == (int)U2B2_XJ_ALE_BINDINGS[ibinding].m_ale_enum,
                           "ibinding == ( int ) m_ale_bindings[ ibinding ].m_ale_enum");
            char buffer[1024];
            std::snprintf(buffer, sizeof buffer, "%s", U2B2_XJ_ALE_BINDINGS[ibinding].m_name);
            // The fourth character is read only when the name has one.
            VX_ASSERT_TEXT(std::strlen(buffer) >= 4, "strlen( buffer ) >= 3");
            VX_ASSERT_TEXT(buffer[3] == 'X', "buffer[ 3 ] == 'X'");
            // The X in the fourth place of the name pattern is replaced by the ALM number. It is
            // one character, so this works for ALM numbers 0 to 9 only.
            buffer[3] = static_cast<char>('0' + iale);
            m_ale_ports[iale][ibinding] = CDB_IBR_SYMBOL(buffer);
        }
    }
}

// Files each atom that stands in an FF, LAB or MLAB location under the record of its block, found
// by the path symbol of the chip instance at the atom's location. Atoms at other kinds of location
// are passed over for other modules to claim. The set itself is read and not changed.
void U2B2_XJ_LAB_TRANSLATOR_MODULE::group_atoms(std::set<unsigned>* atoms, U2B2_NETLIST::NETLIST* netlist,
                                                const DBCM_DEVICE* device, U2B2_CFG_DB* db) {
    const XJ_LAB_TRANSLATOR_SYMBOLS& s = symbols();
    U2B2_CFG_DB_MANAGER* manager = U2B2_CFG_DB_MANAGER::get_instance();
    VX_ASSERT_TEXT(manager != nullptr, "cfg_db_manager != NULL");
    for (unsigned atom : *atoms) {
        const VSYM type = netlist->get_element_type(atom, true);
        if (type != s.ff && type != s.lab && type != s.mlab) continue;
        // The LAB's intent instance stands at the atom's top-level place block.
        const DBCM_INTENT_INSTANCE* instance = device->get_instance(netlist->get_location(atom, true));
        VX_ASSERT_TEXT(instance != nullptr, "instance != NULL");
        const BCM_SYMBOL key = instance->get_path()->get_symbol();
        // Asking first matters, because a block may have no record. Its atoms are then only noted
        // in the debug output, and grouping goes on with the next atom.
        if (!db->config_exists(key)) {
            // Its block's module is disabled or not built: left ungrouped.
            u2b2_director_debug("Atom %u: no record for block %s, left ungrouped", atom, key.cname());
            continue;
        }
        db->get_config(key)->add_atom(atom);
    }
}

// Writes the chip settings of one block: it classifies the block by its atoms, sorts them into a
// grid by ALM, translates each ALM and then the block's shared control part. An empty block also
// runs through all ALMs, so its settings come out as the defaults each step picks when nothing is
// routed.
void U2B2_XJ_LAB_TRANSLATOR_MODULE::translate(U2B2_CONFIG* config, DBCM_CHIP* chip) {
    const XJ_LAB_TRANSLATOR_SYMBOLS& s = symbols();
    U2B2_CFG_DB_MANAGER* manager = U2B2_CFG_DB_MANAGER::get_instance();
    if (!manager) manager = U2B2_CFG_DB_MANAGER::create_instance();
    const auto* bridge = bridge_of(config);
    U2B2_NETLIST::NETLIST* netlist = bridge ? bridge->m_atom_netlist : nullptr;

    bool is_empty_lab = true, might_be_logic_lab = true;
    for (unsigned atom : *config) {
        // The netlist is demanded only inside the loop, so an empty record may come without a
        // bridge. A record with atoms may not.
        VX_ASSERT_TEXT(netlist != nullptr, "atom_netlist != NULL");
        U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
        if (!node.get()) continue;
        const VSYM type = node->get_type();
        if (type == s.lcell_comb || type == s.ff_atom) is_empty_lab = false;
        if (type == s.lutram) might_be_logic_lab = false;
    }
    // A block that holds LUT RAM atoms and neither combinational cells nor registers is left
    // without any setting from here. Mixing LUT RAM with either of those fails the assertion that
    // follows.
    if (!might_be_logic_lab && is_empty_lab) return;
    VX_ASSERT_TEXT(might_be_logic_lab || is_empty_lab, "might_be_logic_lab || is_empty_lab");

    U2B2_XJ_LAB_LCB_SOLVER lcb;
    int grid[ALES_PER_LAB][ATOMS_PER_ALE];
    for (auto& ale : grid)
        for (int& atom : ale) atom = -1;
    bool first = true;
    GEN_COORD top_level_coord;
    for (unsigned atom : *config) {
        const GEN_COORD at = manager->get_location(atom, false);
        // The sub-location is replaced by 0, so that atoms at different places in one block
        // compare equal. The first atom fixes the block's x and y, and each later atom must match
        // them.
        const GEN_COORD my_top_level_coord(at.get_x(), at.get_y(), 0, at.get_i());
        if (first) {
            top_level_coord = my_top_level_coord;
            first = false;
        }
        VX_ASSERT_TEXT(my_top_level_coord.get_x() == top_level_coord.get_x(),
                       "my_top_level_coord.get_x() == top_level_coord.get_x()");
        VX_ASSERT_TEXT(my_top_level_coord.get_y() == top_level_coord.get_y(),
                       "my_top_level_coord.get_y() == top_level_coord.get_y()");
        const int sub = at.get_z();
        VX_ASSERT_TEXT(sub >= 0 && sub < ALES_PER_LAB * ATOMS_PER_ALE,
                       "sub >= 0 && sub < ales_per_lab * atoms_per_ale");
        // The sub-location counts through the block ALM by ALM, so division gives the ALM and the
        // remainder the slot in it. A slot can hold one atom, and -1 marks a free one. Of each
        // row, translate_alm reads slots 0 and 3, the top and bottom LUT; what the registers do is
        // told by the routing.
        const int iale = sub / ATOMS_PER_ALE, iale_frag = sub % ATOMS_PER_ALE;
        VX_ASSERT_TEXT(grid[iale][iale_frag] == -1, "ale_atom_ids[ iale ][ iale_frag ] == -1");
        grid[iale][iale_frag] = static_cast<int>(atom);
    }

    VX_ASSERT_TEXT(config->get_hpath() != nullptr, "hpath");
    DBCM_INSTANCE& instance = chip->get_instance(BCM_SYMBOL(config->get_hpath()->get_symbol()));
    const BCM_HPATH* path = instance.get_path();
    const BCM_HPATH* top_half = path->get_element(s.xtophalf);
    VX_ASSERT_TEXT(top_half != nullptr, "xtop_half");
    const BCM_HPATH* bottom_half = path->get_element(s.xbothalf);
    VX_ASSERT_TEXT(bottom_half != nullptr, "xbot_half");
    // ALMs 0 to 4 lie in the top half and the rest in the bottom half, where the names start again
    // from xale0. ALM 7, for example, is xale2 of the bottom half, while its properties and port
    // names still use the number 7.
    for (int i = 0; i < ALES_PER_LAB; ++i) {
        const BCM_HPATH* half = i <= 4 ? top_half : bottom_half;
        const BCM_HPATH* child_path = half->get_element(BCM_SYMBOL(format_alm("xale%d", i <= 4 ? i : i - 5).c_str()));
        VX_ASSERT_TEXT(child_path != nullptr, "child_path");
        translate_alm(config, i, grid[i], chip, child_path);
    }
    const bool lcb_translate_success = lcb.translate_lcb(config, chip, &instance);
    VX_ASSERT_TEXT(lcb_translate_success, "lcb_translate_success");
    // A block with atoms ends here, once its settings have been propagated and validated on the
    // chip. An empty block goes on to the fixed clock settings and is not validated by this
    // method.
    if (!config->is_empty()) {
        chip->propagate_resolve_and_validate(instance);
        return;
    }
    const BCM_HPATH* secmux = path->get_element(s.xsecmux);
    const BCM_HPATH* labclk = secmux ? secmux->get_element(s.xlabclk) : nullptr;
    VX_ASSERT_TEXT(labclk != nullptr, "xlabclk");
    DBCM_INSTANCE& clock = chip->get_instance(labclk);
    for (const auto& setting : idle_clock_settings()) clock.set_symbol(setting.first, setting.second);
}

// ---- ALM settings ------------------------------------------------------------------------------

BCM_SYMBOL U2B2_XJ_LAB_TRANSLATOR_MODULE::get_alm_lut_mode(const U2B2_CONFIG* config, int iale) const {
    // The mode was stored earlier as a property of the record, one per ALM. A missing or unknown
    // value is an internal error, so the callers can rely on getting one of the seven modes.
    const BCM_SYMBOL mode(config->properties().get_symbol(m_alm_mode_names[iale]));
    for (const BCM_SYMBOL& known : m_lut_modes)
        if (mode == known && !mode.is_null()) return mode;
    VX_INTERNAL_ERROR("unknown lut mode on the configuration");
}

// Translates one ALM into settings on five child instances: the LUT, two output selectors and two
// register halves. The mode is fetched once and passed to both the mode setting and the mask,
// which must agree on it. A missing child path stops the translation.
void U2B2_XJ_LAB_TRANSLATOR_MODULE::translate_alm(const U2B2_CONFIG* config, int iale, const int* atoms,
                                                  DBCM_CHIP* chip, const BCM_HPATH* alm_path) const {
    const XJ_LAB_TRANSLATOR_SYMBOLS& s = symbols();
    VX_ASSERT_TEXT(iale >= 0 && iale < ALES_PER_LAB, "iale >=0 && iale < ales_per_lab");
    VX_ASSERT_TEXT(alm_path != nullptr, "alm_path != NULL");
    const BCM_SYMBOL mode = get_alm_lut_mode(config, iale);
    const BCM_HPATH* xlut_path = alm_path->get_element(s.xlut);
    VX_ASSERT_TEXT(xlut_path != nullptr, "xlut_path != NULL");
    DBCM_INSTANCE& xlut = chip->get_instance(xlut_path);
    translate_lut_mode(config, iale, mode, xlut);
    // Slots 0 and 3 are the atoms of the top and bottom LUT, and -1 in either means no atom. The
    // 64 mask bits are then copied one to one, bit i of the integer to bit i of the vector.
    const uint64_t mask = get_alm_lutmask(config, atoms[0], atoms[3], iale, mode);
    VTL_BOOL_VECTOR bits(64);
    for (uint32_t i = 0; i < 64; ++i) bits.set_value(i, ((mask >> i) & 1u) != 0);
    xlut.set_bitvec(s.lut_mask, bits);
    const BCM_HPATH* xleout0_path = alm_path->get_element(s.xleout0);
    VX_ASSERT_TEXT(xleout0_path != nullptr, "xleout0_path != NULL");
    translate_leout(config, iale, true, chip->get_instance(xleout0_path));
    const BCM_HPATH* xleout1_path = alm_path->get_element(s.xleout1);
    VX_ASSERT_TEXT(xleout1_path != nullptr, "xleout1_path != NULL");
    translate_leout(config, iale, false, chip->get_instance(xleout1_path));
    for (int h = 0; h < 2; ++h) {
        const bool top = h == 0;
        const BCM_HPATH* reg_path = alm_path->get_element(top ? s.xreg0 : s.xreg1);
        VX_ASSERT_TEXT(reg_path != nullptr, top ? "xreg0_path != NULL" : "xreg1_path != NULL");
        DBCM_INSTANCE& reg = chip->get_instance(reg_path);
        translate_register_mode(config, iale, top, reg);
        translate_ef_input_sel(config, iale, top, reg);
        translate_regclk(config, iale, top, reg);
        translate_regclr(config, iale, top, reg);
    }
}

// Builds the lut_mode value from a prefix for the mode and a suffix that tells which register
// outputs are routed back into the LUTs. Arithmetic mode with register 0 routed to the top
// feedback select and nothing on the bottom one gives ARITH_REGFBK_BLE0_T0.
void U2B2_XJ_LAB_TRANSLATOR_MODULE::translate_lut_mode(const U2B2_CONFIG* config, int iale, const BCM_SYMBOL& mode,
                                                       DBCM_INSTANCE& xlut) const {
    int m = -1;
    for (int k = 0; k < 7 && m < 0; ++k)
        if (mode == m_lut_modes[k]) m = k;
    if (m < 0) VX_INTERNAL_ERRORF("Unknown LUT mode %s", mode.cname());
    std::string value = kLutModePrefixes[m];
    auto edge = [&](int a, int b) { return is_ale_ibr_edge_used(config, iale, a, b); };
    const bool in0 = is_ale_ibr_input_connected(config, iale, U2B2_XJ_ALE_BLE0_QFB_SEL);
    const bool in1 = is_ale_ibr_input_connected(config, iale, U2B2_XJ_ALE_BLE1_QFB_SEL);
    if (in0 || in1) {
        const bool t0 = edge(U2B2_XJ_ALE_FF0_OUT, U2B2_XJ_ALE_BLE0_QFB_SEL);
        const bool t1 = edge(U2B2_XJ_ALE_FF1_OUT, U2B2_XJ_ALE_BLE0_QFB_SEL);
        const bool b0 = edge(U2B2_XJ_ALE_FF2_OUT, U2B2_XJ_ALE_BLE1_QFB_SEL);
        const bool b1 = edge(U2B2_XJ_ALE_FF3_OUT, U2B2_XJ_ALE_BLE1_QFB_SEL);
        // The four single-sided cases come first and each requires the other select to be
        // unconnected. The BOTH cases are reached only when the two selects are in use, and then
        // one source on each side picks the name.
        if (t0 && !in1) value += "_REGFBK_BLE0_T0";
        else if (t1 && !in1) value += "_REGFBK_BLE0_T1";
        else if (b0 && !in0) value += "_REGFBK_BLE1_B0";
        else if (b1 && !in0) value += "_REGFBK_BLE1_B1";
        else if (t0 && b0) value += "_REGFBK_BOTH_T0_B0";
        else if (t1 && b0) value += "_REGFBK_BOTH_T1_B0";
        else if (t0 && b1) value += "_REGFBK_BOTH_T0_B1";
        else if (t1 && b1) value += "_REGFBK_BOTH_T1_B1";
    } else if (m == MODE_FRACTURED) {
        value = "FRACTURED";
    }
    xlut.set_symbol(symbols().lut_mode, value == "default" ? symbols().fractured : BCM_SYMBOL(value.c_str()));
}

// Sets what each of the half's two element outputs carries, the register or the LUT. A routed edge
// into the output decides, with the register asked first. When neither edge is routed, the choice
// depends on whether the LUT output is used elsewhere.
void U2B2_XJ_LAB_TRANSLATOR_MODULE::translate_leout(const U2B2_CONFIG* config, int iale, bool top,
                                                    DBCM_INSTANCE& leout) const {
    const XJ_LAB_TRANSLATOR_SYMBOLS& s = symbols();
    const HALF& h = half_of(top);
    for (int o = 0; o < 2; ++o) {
        const BCM_SYMBOL& reg = o == 0 ? s.regout_tbff0 : s.regout_tbff1;
        const BCM_SYMBOL& lut = o == 0 ? s.nlutout_tbff0 : s.nlutout_tbff1;
        const BCM_SYMBOL* value = &lut;
        // An output that nothing feeds is set to the register if the LUT output is routed to some
        // other place, and to the LUT if the LUT output is idle too. A half with no routing at all
        // thus gets NLUTOUT on both outputs.
        if (is_ale_ibr_edge_used(config, iale, h.reg_out[o], h.elem_out[o]))
            value = &reg;
        else if (is_ale_ibr_edge_used(config, iale, h.lut_out, h.elem_out[o]))
            value = &lut;
        else if (is_ale_ibr_output_connected(config, iale, h.lut_out))
            value = &reg;
        leout.set_symbol(o == 0 ? s.leout0 : s.leout1, *value);
    }
}

// Names the data path of the half's two registers. Each is classified on its own by what is routed
// to its inputs, and a register with no data source then follows its neighbour, so that both
// always receive a value.
void U2B2_XJ_LAB_TRANSLATOR_MODULE::translate_register_mode(const U2B2_CONFIG* config, int iale, bool top,
                                                            DBCM_INSTANCE& reg) const {
    static const char* const kinds[5] = {"REG_LUTOUT_SLOAD_SCLR", "REG_LUTOUT_SLOAD", "REG_LUTOUT", "PKREG_SCLR",
                                         "PKREG_NOSCLR"};
    enum { LSC, LS, L, PK_SCLR, PK_NOSCLR, UNDECIDED };
    const HALF& h = half_of(top);
    int kind[2];
    for (int r = 0; r < 2; ++r) {
        const int ff = h.reg[r];
        // Adding ff to an FF0 binding reaches the same port of register ff, here and in the other
        // methods. It holds only while the four registers' bindings for a port are consecutive in
        // the enum.
        const bool lut = is_ale_ibr_edge_used(config, iale, h.lut_out, U2B2_XJ_ALE_FF0_DIN + ff);
        const bool sclr = is_ale_ibr_edge_used(config, iale, U2B2_XJ_ALE_SCLEAR, U2B2_XJ_ALE_FF0_SCLEAR + ff);
        const bool sload = is_ale_ibr_edge_used(config, iale, U2B2_XJ_ALE_SLOAD, U2B2_XJ_ALE_FF0_SLOAD + ff);
        const bool sdata = is_ale_ibr_edge_used(config, iale, h.e_leim, U2B2_XJ_ALE_FF0_SDATA + ff) ||
                           is_ale_ibr_edge_used(config, iale, h.f_leim, U2B2_XJ_ALE_FF0_SDATA + ff);
        // Data from the LUT outranks the synchronous data input, and synchronous clear outranks
        // load. A register with LUT data, clear and load all routed is therefore LSC, the kind
        // whose name covers both controls.
        if (lut)
            kind[r] = sclr ? LSC : sload ? LS : L;
        else if (sdata)
            kind[r] = sclr ? PK_SCLR : PK_NOSCLR;
        else
            kind[r] = UNDECIDED;
    }
    // An undecided register takes its neighbour's LUT-output kind.
    auto follow = [](int other) { return other == LSC || other == LS ? other : static_cast<int>(L); };
    if (kind[0] == UNDECIDED && kind[1] == UNDECIDED) {
        kind[0] = kind[1] = L;
    } else if (kind[0] == UNDECIDED) {
        // Only the LUT-output kinds with clear or load are copied. Next to a packed register,
        // whose data comes in at the synchronous data input, the idle register gets the plain
        // LUT-output kind.
        kind[0] = follow(kind[1]);
    } else if (kind[1] == UNDECIDED) {
        kind[1] = follow(kind[0]);
    }
    // The values for the first register end in an extra 0 and those for the second do not: kind L
    // is REG_LUTOUT0 here and REG_LUTOUT on the next line.
    reg.set_symbol(symbols().tbff0, BCM_SYMBOL((std::string(kinds[kind[0]]) + "0").c_str()));
    reg.set_symbol(symbols().tbff1, BCM_SYMBOL(kinds[kind[1]]));
}

// One selection serves both registers of the half, so E and F can't be in use at the same time. E
// is chosen when it feeds either register's synchronous data input, and F is also the value when
// neither source is routed.
void U2B2_XJ_LAB_TRANSLATOR_MODULE::translate_ef_input_sel(const U2B2_CONFIG* config, int iale, bool top,
                                                           DBCM_INSTANCE& reg) const {
    const HALF& h = half_of(top);
    const int a_sdata = U2B2_XJ_ALE_FF0_SDATA + h.reg[0], b_sdata = U2B2_XJ_ALE_FF0_SDATA + h.reg[1];
    if (is_ale_ibr_edge_used(config, iale, h.e_leim, a_sdata) || is_ale_ibr_edge_used(config, iale, h.e_leim, b_sdata)) {
        VX_ASSERT_TEXT(!(is_ale_ibr_edge_used(config, iale, h.f_leim, a_sdata) ||
                         is_ale_ibr_edge_used(config, iale, h.f_leim, b_sdata)),
                       "! ( is_ale_ibr_edge_used( cfg, iale, f_leim_out, top_ff_sdata ) || "
                       "is_ale_ibr_edge_used( cfg, iale, f_leim_out, bot_ff_sdata ))");
        reg.set_symbol(symbols().ef_input_sel, symbols().e);
        return;
    }
    reg.set_symbol(symbols().ef_input_sel, symbols().f);
}

// Picks the half's register clock from the routing into its clock and enable selects, then checks
// that the registers driven by this half take their clock and enable from those same selects. With
// nothing routed the value stays 0, DISABLE_REG.
void U2B2_XJ_LAB_TRANSLATOR_MODULE::translate_regclk(const U2B2_CONFIG* config, int iale, bool top,
                                                     DBCM_INSTANCE& reg) const {
    static const char* const kSelectTexts[3] = {
        "( is_ale_ibr_edge_used( cfg, iale, labclk_0, clk_sel ) || !is_ale_ibr_input_connected( cfg, iale, clk_sel ) "
        "&& ( is_ale_ibr_edge_used( cfg, iale, labce_0, clk_sel ) || !is_ale_ibr_input_connected( cfg, iale, ce_sel "
        ")))",
        "( is_ale_ibr_edge_used( cfg, iale, labclk_1, clk_sel ) || !is_ale_ibr_input_connected( cfg, iale, clk_sel ) "
        "&& ( is_ale_ibr_edge_used( cfg, iale, labce_1, clk_sel ) || !is_ale_ibr_input_connected( cfg, iale, ce_sel "
        ")))",
        "( is_ale_ibr_edge_used( cfg, iale, labclk_2, clk_sel ) || !is_ale_ibr_input_connected( cfg, iale, clk_sel ) "
        "&& ( is_ale_ibr_edge_used( cfg, iale, labce_2, clk_sel ) || !is_ale_ibr_input_connected( cfg, iale, ce_sel "
        ")))"};
    static const char* const kSourceTexts[3] = {
        "is_ale_ibr_input_connected( cfg, iale, labclk_0 ) || is_ale_ibr_input_connected( cfg, iale, labce_0 )",
        "is_ale_ibr_input_connected( cfg, iale, labclk_1 ) || is_ale_ibr_input_connected( cfg, iale, labce_1 )",
        "is_ale_ibr_input_connected( cfg, iale, labclk_2 ) || is_ale_ibr_input_connected( cfg, iale, labce_2 )"};
    const HALF& h = half_of(top);
    const int c = h.clk_sel, n = h.ce_sel;
    auto edge = [&](int a, int b) { return is_ale_ibr_edge_used(config, iale, a, b); };
    auto in = [&](int a) { return is_ale_ibr_input_connected(config, iale, a); };
    int value = 0;
    // Index k stands for a clock together with the enable of the same number. A k is considered
    // when its clock reaches the clock select or its enable reaches the enable select. The loop
    // doesn't stop at a hit, so the highest k that passes the checks is the one written.
    for (int k = 0; k < 3; ++k) {
        const int clkin = U2B2_XJ_ALE_CLKIN_0 + k, cein = U2B2_XJ_ALE_CEIN_0 + k;
        if (!(edge(clkin, c) || edge(cein, n))) continue;
        if (!(edge(clkin, c) || (!in(c) && (edge(cein, c) || !in(n))))) VX_INTERNAL_ERROR(kSelectTexts[k]);
        if (!(in(clkin) || in(cein))) VX_INTERNAL_ERROR(kSourceTexts[k]);
        value = k + 1;
    }
    const int top_ff = h.clocked[0], bot_ff = h.clocked[1];
    // These four checks use the clocked pair, not the register-mode pair: registers 0 and 3 for
    // the top half, 1 and 2 for the bottom. A register whose clock or enable is not routed passes;
    // a routed one must be fed from this half's select.
    VX_ASSERT_TEXT(!in(U2B2_XJ_ALE_FF0_CLK + top_ff) || edge(c, U2B2_XJ_ALE_FF0_CLK + top_ff),
                   "!is_ale_ibr_input_connected( cfg, iale, top_ff_clk ) || is_ale_ibr_edge_used( cfg, iale, clk_sel, "
                   "top_ff_clk )");
    VX_ASSERT_TEXT(!in(U2B2_XJ_ALE_FF0_CLK + bot_ff) || edge(c, U2B2_XJ_ALE_FF0_CLK + bot_ff),
                   "!is_ale_ibr_input_connected( cfg, iale, bot_ff_clk ) || is_ale_ibr_edge_used( cfg, iale, clk_sel, "
                   "bot_ff_clk )");
    VX_ASSERT_TEXT(!in(U2B2_XJ_ALE_FF0_CE + top_ff) || edge(n, U2B2_XJ_ALE_FF0_CE + top_ff),
                   "!is_ale_ibr_input_connected( cfg, iale, top_ff_ce ) || is_ale_ibr_edge_used( cfg, iale, ce_sel, "
                   "top_ff_ce )");
    VX_ASSERT_TEXT(!in(U2B2_XJ_ALE_FF0_CE + bot_ff) || edge(n, U2B2_XJ_ALE_FF0_CE + bot_ff),
                   "!is_ale_ibr_input_connected( cfg, iale, bot_ff_ce ) || is_ale_ibr_edge_used( cfg, iale, ce_sel, "
                   "bot_ff_ce )");
    reg.set_symbol(symbols().regclk, symbols().clocks[value]);
}

void U2B2_XJ_LAB_TRANSLATOR_MODULE::translate_regclr(const U2B2_CONFIG* config, int iale, bool top,
                                                     DBCM_INSTANCE& reg) const {
    const int sel = half_of(top).clr_sel;
    const BCM_SYMBOL& value = is_ale_ibr_edge_used(config, iale, U2B2_XJ_ALE_CLRIN_0, sel)   ? symbols().clr0
                              : is_ale_ibr_edge_used(config, iale, U2B2_XJ_ALE_CLRIN_1, sel) ? symbols().clr1
                                                                                             : symbols().clr0;
    reg.set_symbol(symbols().regclr, value);
}

// ---- routing questions ---------------------------------------------------------------------------

bool U2B2_XJ_LAB_TRANSLATOR_MODULE::is_ale_ibr_edge_used(const U2B2_CONFIG* config, int iale, int src,
                                                         int dst) const {
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    // A record without a routing block answers no here and in the two questions below. That lets
    // the settings steps run on such a record and fall through to their defaults.
    if (!block) return false;
    return block->is_routed(block->get_port_id(m_ale_ports[iale][src]), block->get_port_id(m_ale_ports[iale][dst]));
}

bool U2B2_XJ_LAB_TRANSLATOR_MODULE::is_ale_ibr_input_connected(const U2B2_CONFIG* config, int iale,
                                                               int binding) const {
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    if (!block) return false;
    // Connected: a routed edge reaches the port (every ALM port has graph
    // fan-in; only the committed routing tells which are used).
    const unsigned id = block->get_port_id(m_ale_ports[iale][binding]);
    for (auto it = block->begin_fanin(id); it != block->end_fanin(id); ++it)
        if (block->is_routed(*it, id)) return true;
    return false;
}

bool U2B2_XJ_LAB_TRANSLATOR_MODULE::is_ale_ibr_output_connected(const U2B2_CONFIG* config, int iale,
                                                                int binding) const {
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    if (!block) return false;
    // The mirror image of the input question: the port counts as connected when at least one of
    // its outgoing graph edges is in the committed routing, not merely because such edges exist.
    const unsigned id = block->get_port_id(m_ale_ports[iale][binding]);
    for (auto it = block->begin_fanout(id); it != block->end_fanout(id); ++it)
        if (block->is_routed(id, *it)) return true;
    return false;
}

// Port types are numbers here, but a node is asked by name, so the number goes through the port
// type translator first. A node that lacks the port gives the same answer as one whose port is not
// connected.
bool U2B2_XJ_LAB_TRANSLATOR_MODULE::is_atom_input_connected(const U2B2_NETLIST::NODE* node, int input_type) const {
    const DBS_TRANSLATOR& translator = U2B2_NETLIST::u2b2_port_type_translator();
    U2B2_NETLIST::ITERM_PTR term = node->get_iterm_by_type(
        ITERM_SYMBOL(translator.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(input_type))), 0);
    return term.get() && term->is_connected();
}

bool U2B2_XJ_LAB_TRANSLATOR_MODULE::is_input_vcc(const U2B2_NETLIST::NODE* node, int input_type) const {
    const DBS_TRANSLATOR& translator = U2B2_NETLIST::u2b2_port_type_translator();
    U2B2_NETLIST::ITERM_PTR term = node->get_iterm_by_type(
        ITERM_SYMBOL(translator.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(input_type))), 0);
    return term.get() && term->is_vcc();
}

bool U2B2_XJ_LAB_TRANSLATOR_MODULE::is_atom_output_used(const U2B2_NETLIST::NODE* node, int output_type) const {
    const DBS_TRANSLATOR& translator = U2B2_NETLIST::u2b2_port_type_translator();
    U2B2_NETLIST::OTERM_PTR term = node->get_oterm_by_type(
        OTERM_SYMBOL(translator.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(output_type))), 0);
    return term.get() && term->has_fanout();
}

// Finds which physical LUT pin each of the atom's six inputs was routed to: rotation[k] = p means
// logical input k arrives at pin p of this half. An unconnected input, or a null node, leaves -1.
// The mask has to be rearranged by this map, since the router is free to permute the pins.
void U2B2_XJ_LAB_TRANSLATOR_MODULE::get_lut_pin_rotation(const U2B2_CONFIG* config, int iale, int half,
                                                         const U2B2_NETLIST::NODE* node, int* rotation) const {
    for (int k = 0; k < 6; ++k) rotation[k] = -1;
    if (!node) return;
    const CDB_IBR_BLOCK* block = config->get_ibr_block();
    VX_ASSERT_TEXT(block != nullptr, "cfg.m_block");
    const int first_pin = half == 0 ? U2B2_XJ_ALE_LUT0_A : U2B2_XJ_ALE_LUT1_A;
    for (int k = 0; k < 6; ++k) {
        U2B2_NETLIST::ITERM_PTR term = node->get_iterm_by_type(m_lut_inputs[k], 0);
        if (!term.get() || !term->is_connected()) continue;
        const std::vector<unsigned>& ibr_port_ids =
            block->get_graph_ports_from_logical_port(CDB_IBR_LOGICAL_PORT{node->get_id(), m_lut_inputs[k], 0});
        // A connected logical input must stand at exactly one graph port, and that port must be
        // one of the half's six LUT pins. Otherwise the mask could not be rearranged and an
        // assertion fails.
        VX_ASSERT_TEXT(ibr_port_ids.size() == 1, "ibr_port_ids.size() == 1");
        int match_at = -1;
        for (int p = 0; p < 6; ++p) {
            if (block->get_port_id(m_ale_ports[iale][first_pin + p]) != ibr_port_ids[0]) continue;
            VX_ASSERT_TEXT(match_at == -1, "match_at == -1");
            match_at = p;
        }
        VX_ASSERT_TEXT(match_at != -1, "match_at != -1");
        rotation[k] = match_at;
    }
}

// Moves each set entry to the index in which bits i and j have changed places. With i = 0 and j =
// 1, mask 0x2 (entry 1) becomes 0x4 (entry 2). Unlike swap_inputs it accepts the two inputs in
// either order and returns the mask as it is when they are equal.
uint64_t U2B2_XJ_LAB_TRANSLATOR_MODULE::switch_inputs(uint64_t mask, int i, int j) {
    if (i == j) return mask;
    uint64_t result = 0;
    for (unsigned c = 0; c < 64; ++c) {
        if (!((mask >> c) & 1u)) continue;
        const unsigned bit_i = (c >> i) & 1u, bit_j = (c >> j) & 1u;
        const unsigned d = (c & ~((1u << i) | (1u << j))) | (bit_i << j) | (bit_j << i);
        result |= 1ull << d;
    }
    return result;
}

namespace {

// The low `bits` entries of a mask as '1'/'0', the highest first.
std::string mask_text(uint64_t mask, int bits) {
    // Entry 0 ends up as the last character, so mask 0x6 with 4 bits reads "0110".
    std::string text(static_cast<std::size_t>(bits), '0');
    for (int i = 0; i < bits; ++i)
        if ((mask >> i) & 1u) text[static_cast<std::size_t>(bits - 1 - i)] = '1';
    return text;
}

void trace_rotation_map(const int* rotation) {
    u2b2_director_debug("LUT pin rotation map");
    for (int k = 0; k < 6; ++k) u2b2_director_debug("%d -> %d", k, rotation[k]);
}

// Six rounds; in each, pin i moves to entry i's pin; `before_swap` sees the
// mask and the two inputs before each exchange.
template <typename BEFORE_SWAP>
uint64_t rotate_by_map(uint64_t mask, const int* rotation, BEFORE_SWAP before_swap) {
    int map[6];
    for (int k = 0; k < 6; ++k) map[k] = rotation[k];
    for (int round = 0; round < 6; ++round)
        for (int i = 0; i < 6; ++i) {
            // Each exchange settles pin t, and what stood there moves to i along with its own
            // target. For the map 1, 2, 0 the first exchange is 0 with 1, leaving 2, 1, 0; the
            // second is 2 with 0, and all three are in place. Entries of -1 ask for no move.
            // Targets are expected to be distinct, since two pins aiming at the same t would keep
            // exchanging in each round.
            const int t = map[i];
            if (t < 0 || t == i) continue;
            before_swap(mask, i, t);
            mask = U2B2_XJ_LAB_TRANSLATOR_MODULE::switch_inputs(mask, i, t);
            map[i] = map[t];
            map[t] = t;
        }
    return mask;
}

}  // namespace

// Rearranges a full 64-entry mask to the routed pins. The traced and untraced calls run the same
// exchanges; tracing adds the map, and before each exchange the mask and the two pins.
uint64_t U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_lutmask(uint64_t mask, const int* rotation, bool trace) {
    if (!trace) return rotate_by_map(mask, rotation, [](uint64_t, int, int) {});
    u2b2_director_debug("Get Normal Lutmask");
    trace_rotation_map(rotation);
    return rotate_by_map(mask, rotation, [](uint64_t m, int i, int t) {
        u2b2_director_debug("%s", mask_text(m, 64).c_str());
        u2b2_director_debug("Swapping %d and %d", i, t);
    });
}

// Rearranges a 32-entry adder mask, which is two tables of 16 entries with a map each. Only
// exchanges among pins 0 to 3 keep a table within its 16 bits, so the maps are first cut down to
// four inputs.
uint64_t U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_adder_lutmask(uint64_t mask, const int* rotation,
                                                             bool shared_arithmetic, bool trace) {
    int r0[6], r1[6];
    for (int k = 0; k < 6; ++k) r0[k] = r1[k] = rotation[k];
    if (!shared_arithmetic) {
        // Outside shared arithmetic the fourth input differs between the tables: the one with map
        // r0 uses logical input 3, the one with map r1 uses logical input 5. Physical pin 5 is
        // likewise renamed to 3. With the plain rotation 0 to 5, both maps come out as 0, 1, 2, 3,
        // 4, -1.
        r0[5] = -1;
        r1[3] = rotation[5];
        r1[5] = -1;
        for (int k = 0; k < 4; ++k) {
            if (r0[k] == 5) r0[k] = 3;
            if (r1[k] == 5) r1[k] = 3;
        }
    } else {
        VX_ASSERT_TEXT(rotation[4] == -1, "lut_pin_rotation[ 0 ][ 4 ] == -1");
        VX_ASSERT_TEXT(rotation[5] == -1, "lut_pin_rotation[ 0 ][ 5 ] == -1");
    }
    if (trace) {
        u2b2_director_debug("Get Adder Lutmask");
        trace_rotation_map(rotation);
        u2b2_director_debug("LOGICAL LUT Mask %s", mask_text(mask, 32).c_str());
    }
    // The table with map r0 is the upper 16 bits and the one with map r1 the lower 16. They are
    // put back together in the same order at the end.
    uint64_t sub[2] = {(mask >> 16) & 0xffffu, mask & 0xffffu};
    const int* maps[2] = {r0, r1};
    for (int lut = 0; lut < 2; ++lut) {
        sub[lut] = rotate_by_map(sub[lut], maps[lut], [trace, lut](uint64_t m, int i, int t) {
            if (!trace) return;
            u2b2_director_debug("LUT %d %s", lut, mask_text(m, 16).c_str());
            u2b2_director_debug("LUT %d Swapping %d and %d", lut, i, t);
        });
        if (trace) u2b2_director_debug("LUT %d %s", lut, mask_text(sub[lut], 16).c_str());
    }
    const uint64_t result = (sub[0] << 16) | sub[1];
    if (trace) u2b2_director_debug("FINAL LUT %s", mask_text(result, 32).c_str());
    return result;
}

// ---- LUT masks -----------------------------------------------------------------------------------

uint64_t U2B2_XJ_LAB_TRANSLATOR_MODULE::get_alm_lutmask(const U2B2_CONFIG* config, int top_atom, int bottom_atom,
                                                        int iale, const BCM_SYMBOL& mode) const {
    // Each half is built in its own mask and the two are merged at the end, so entries that both
    // halves lock must agree. A half without an atom may still pass a signal through its LUT.
    ASM_LUTMASK halves[2];
    auto edge = [&](int a, int b) { return is_ale_ibr_edge_used(config, iale, a, b); };
    // These four tell whether an E or F source also feeds a register's synchronous data input.
    // Such a pin carries a live signal even when the LUT itself does not depend on it, so
    // process_regular_lutmask must not free the entries that belong to it.
    const bool e0 = edge(U2B2_XJ_ALE_LEIME0, U2B2_XJ_ALE_FF0_SDATA) || edge(U2B2_XJ_ALE_LEIME0, U2B2_XJ_ALE_FF1_SDATA);
    const bool f1 = edge(U2B2_XJ_ALE_LEIMF1, U2B2_XJ_ALE_FF0_SDATA) || edge(U2B2_XJ_ALE_LEIMF1, U2B2_XJ_ALE_FF1_SDATA);
    const bool f0 = edge(U2B2_XJ_ALE_LEIMF0, U2B2_XJ_ALE_FF2_SDATA) || edge(U2B2_XJ_ALE_LEIMF0, U2B2_XJ_ALE_FF3_SDATA);
    const bool e1 = edge(U2B2_XJ_ALE_LEIME1, U2B2_XJ_ALE_FF2_SDATA) || edge(U2B2_XJ_ALE_LEIME1, U2B2_XJ_ALE_FF3_SDATA);
    const bool arithmetic_like =
        mode == m_lut_modes[MODE_ARITH] || mode == m_lut_modes[MODE_ARITH_ATSC] || mode == m_lut_modes[MODE_FRACTURED];
    const auto* bridge = bridge_of(config);
    for (int half = 0; half < 2; ++half) {
        const int atom = half == 0 ? top_atom : bottom_atom;
        const int first_pin = half == 0 ? U2B2_XJ_ALE_LUT0_A : U2B2_XJ_ALE_LUT1_A;
        const int combout = half == 0 ? U2B2_XJ_ALE_LUT0_COMBOUT : U2B2_XJ_ALE_LUT1_COMBOUT;
        // With no atom in the half, a routed edge from a LUT pin to the LUT output means the LUT
        // serves as a wire. At most one pin may do so, and only in fractured mode or with no mode.
        // With no such edge the half locks nothing.
        if (atom < 0) {
            int wirelut_pin = -1;
            for (int p = 0; p < 6; ++p) {
                if (!edge(first_pin + p, combout)) continue;
                VX_ASSERT_TEXT(wirelut_pin == -1, "wirelut_pin == -1");
                wirelut_pin = p;
            }
            if (wirelut_pin < 0) continue;
            // Pin 4 can't be the wire, because process_wire_lutmask fills only the entries in
            // which that input is 0. A table for pin 4 would come out with the same value
            // everywhere.
            VX_ASSERT_TEXT(wirelut_pin != 4, "wirelut_pin != E_U2B2_XJ_ALE_LUT0_E");
            VX_ASSERT_TEXT(mode == m_lut_modes[MODE_FRACTURED] || mode == m_lut_modes[MODE_NONE],
                           "lut_mode == lut_mode_fractured || lut_mode == lut_mode_none");
            process_wire_lutmask(&halves[half], wirelut_pin, half);
            continue;
        }
        VX_ASSERT_TEXT(bridge != nullptr && bridge->m_atom_netlist != nullptr, "atom_netlist != NULL");
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(static_cast<unsigned>(atom));
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        if (arithmetic_like)
            process_adder_lutmask(config, iale, half, bridge->m_atom_netlist, node.get(), &halves[half], mode);
        else
            process_regular_lutmask(config, iale, half, mode, bridge->m_atom_netlist, node.get(), &halves[half], e0, e1,
                                    f0, f1);
    }
    ASM_LUTMASK result;
    result.merge(halves[0]);
    result.merge(halves[1]);
    return result.to_mask();
}

void U2B2_XJ_LAB_TRANSLATOR_MODULE::process_wire_lutmask(ASM_LUTMASK* target, int pin, int half) const {
    VX_ASSERT_TEXT(pin >= 0 && pin < 6, "wire_lut_pin >= 0 && wire_lut_pin < 6");
    VX_ASSERT_TEXT(half == 0 || half == 1, "le_atom_type == LE_COMB1");
    ASM_LUTMASK r;
    // Takes the 32 combinations with input 4 at 0 and places them by half: 0-15 and 32-47 for the
    // top, 16-31 and 48-63 for the bottom. Exchanging inputs 4 and 5 afterwards closes the gaps,
    // so the top owns entries 0-31 and the bottom 32-63, and the two halves never collide.
    for (uint32_t i = 0; i < 64; ++i)
        if (!((i >> 4) & 1u)) r.set_value(i + 16 * half, ((kPinProjection[pin] >> i) & 1u) != 0);
    r.swap_inputs(4, 5);
    r.invert();
    target->merge(r);
}

void U2B2_XJ_LAB_TRANSLATOR_MODULE::process_regular_lutmask(const U2B2_CONFIG* config, int iale, int half,
                                                            const BCM_SYMBOL& mode,
                                                            const U2B2_NETLIST::NETLIST* netlist,
                                                            const U2B2_NETLIST::NODE* node, ASM_LUTMASK* target,
                                                            bool e0, bool e1, bool f0, bool f1) const {
    int rotation[6] = {0, 1, 2, 3, 4, 5};
    // In the bottom seven-input mode the map stays the identity and the routing is not asked. In
    // the other modes reaching this method, the routed pins decide.
    if (mode != m_lut_modes[MODE_7LUT_BOTTOM]) get_lut_pin_rotation(config, iale, half, node, rotation);
    const uint64_t m = rotate_lutmask(netlist->get_lutmask(node->get_id()), rotation);
    const int first_pin = half == 0 ? U2B2_XJ_ALE_LUT0_A : U2B2_XJ_ALE_LUT1_A;
    const int combout = half == 0 ? U2B2_XJ_ALE_LUT0_COMBOUT : U2B2_XJ_ALE_LUT1_COMBOUT;
    // A LUT whose output goes nowhere locks no entry, which leaves the whole mask to the other
    // half.
    if (!is_ale_ibr_output_connected(config, iale, combout)) return;
    ASM_LUTMASK s;
    for (uint32_t i = 0; i < 64; ++i) s.set_value(i, ((m >> i) & 1u) != 0);
    int seven_input = 0;
    // A routed seventh pin marks a seven-input function. The freeing of entries below is skipped
    // for it, and the value 2 for the bottom half calls for one more exchange at the end.
    if (is_ale_ibr_input_connected(config, iale, first_pin + 6)) {
        seven_input = half == 0 ? 1 : 2;
    } else {
        for (int k = 0; k < 6; ++k) {
            if (!s.is_independent_of_input(k)) continue;
            bool keep = is_ale_ibr_input_connected(config, iale, first_pin + k) || skip_input_sweep();
            if (k == 4) keep = keep || (half == 0 ? e0 : e1);
            if (k == 5) keep = keep || (half == 0 ? f0 : f1);
            // The function ignores input k and nothing live arrives there, so the entries with
            // that input at 1 are given up and those with it at 0 stay locked. The other half can
            // then fill the freed entries without a conflict in merge. The ini switch counts as a
            // reason to keep, so it turns this off.
            if (!keep) s.unlock_unless_input(k, false);
        }
        if (half == 1) s.swap_inputs(2, 3);
    }
    s.invert();
    // After this exchange, input 4 selects between the lower and upper 32 entries. An unused input
    // 4, freed above, therefore leaves entries 32-63 unlocked.
    s.swap_inputs(4, 5);
    ASM_LUTMASK r;
    r.merge(s);
    r.swap_inputs(2, 3);
    ASM_LUTMASK q;
    // The lower 32 entries come from s and the upper 32 from r, in which inputs 2 and 3 have
    // changed places. Unlocked entries are skipped so that they stay free for the other half.
    for (uint32_t i = 0; i < 32; ++i) {
        if (s.is_locked(i)) q.set_value(i, s.get_value(i));
        if (r.is_locked(i + 32)) q.set_value(i + 32, r.get_value(i + 32));
    }
    // The bottom half needs inputs 2 and 3 exchanged in the lower entries and in normal order in
    // the upper ones. Its ordinary case got there by an exchange before the split; the seven-input
    // case does it here, with the same layout as the result.
    if (seven_input == 2) q.swap_inputs(2, 3);
    target->merge(q);
}

// Fills one half's 32 entries in the arithmetic and fractured modes, from the atom's adder mask
// or, when only output 9 is used and inputs 2 and 271 are unconnected, from its ordinary LUT mask.
// An atom with none of the four outputs in use locks nothing.
void U2B2_XJ_LAB_TRANSLATOR_MODULE::process_adder_lutmask(const U2B2_CONFIG* config, int iale, int half,
                                                          const U2B2_NETLIST::NETLIST* netlist,
                                                          const U2B2_NETLIST::NODE* node, ASM_LUTMASK* target,
                                                          const BCM_SYMBOL& mode) const {
    int rotation[6];
    get_lut_pin_rotation(config, iale, half, node, rotation);
    const bool used_9 = is_atom_output_used(node, 9), used_8 = is_atom_output_used(node, 8);
    const bool used_0 = is_atom_output_used(node, 0), used_252 = is_atom_output_used(node, 252);
    if (!(used_9 || used_8 || used_0 || used_252)) return;
    if (is_atom_input_connected(node, 2) || is_atom_input_connected(node, 271) || used_8 || used_0 || used_252) {
        const uint64_t a = rotate_adder_lutmask(netlist->get_adder_lutmask(node->get_id()), rotation,
                                                mode == m_lut_modes[MODE_ARITH_ATSC]);
        ASM_LUTMASK r;
        // The stored value is the inverse of the adder mask, written directly by the comparison
        // with 0. The top half fills entries 0-31 and the bottom half 32-63.
        for (uint32_t i = 0; i < 32; ++i) r.set_value(i + 32 * half, ((a >> i) & 1u) == 0);
        target->merge(r);
        return;
    }
    const uint64_t m = rotate_lutmask(netlist->get_lutmask(node->get_id()), rotation);
    ASM_LUTMASK s;
    for (uint32_t i = 0; i < 64; ++i) s.set_value(i, ((m >> i) & 1u) != 0);
    for (int k = 0; k < 6; ++k) {
        const int input = 12 + k;
        const bool connected = is_atom_input_connected(node, input);
        if (rotation[k] >= 0) {
            // If the rearranged mask depends on a pin, the input routed there must be connected
            // and must not be tied to VCC. An input without a pin must be unconnected.
            if (!s.is_independent_of_input(rotation[k]))
                VX_ASSERT_TEXT(connected && !is_input_vcc(node, input),
                               "connected && (!is_input_vcc( atom, db_input_port ))");
        } else {
            VX_ASSERT_TEXT(!connected, "!connected");
        }
    }
    ASM_LUTMASK r;
    // Uses the same layout as process_wire_lutmask: combinations with pin 4 at 0 are kept, and
    // after the exchange pin 5 selects between the 16-entry groups of the half. Combination 32 of
    // the bottom half goes to entry 48 and stays there, while combination 0 goes to 16 and then to
    // 32.
    for (uint32_t i = 0; i < 64; ++i)
        if (!((i >> 4) & 1u)) r.set_value(i + 16 * half, ((m >> i) & 1u) != 0);
    r.swap_inputs(4, 5);
    r.invert();
    target->merge(r);
}
