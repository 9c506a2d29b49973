// The UIB attribute translation: checks, instance lookups and writers.
#include "u2b2_uib_attribute_translator.h"
#include "u2b2_attribute_write.h"

#include <cstdio>
#include <set>

#include "dbcm_chip.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "portstrings.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_config.h"
#include "u2b2_netlist.h"
#include "u2b2_uib_config_helper.h"

namespace {

// Even slices are WDRC and odd ones RDRC, so slices 2k and 2k+1 form pair k, with k from 0 to 9.
// Loops that step by two rely on this.
constexpr unsigned NUM_SLICES = 20;
// Input port types handed to recorded_clock: clock locations 0 and 1 look up the fast clock,
// location 2 the slow one.
constexpr int FAST_CLOCK = 33, SLOW_CLOCK = 34;
// Port types that check_drc_pairs turns into terminal names, to find the write atom's output and
// the read atom's input.
constexpr int EXTERNAL_DATA_OUT = 4769, EXTERNAL_DATA_IN = 3607;

// Gives path elements such as "x3". Sixteen bytes hold the letter, the ten digits of the largest
// 32-bit value and the terminator.
BCM_SYMBOL row_symbol(unsigned row) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "x%u", row);
    return BCM_SYMBOL(buffer);
}

// The cast gives null for a bridge of another class as well as for a null bridge, so the first
// assertion covers both.
const U2B2_NETLIST::NETLIST* atom_netlist_of(const U2B2_CONFIG* config) {
    const auto* bridge =
        dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
    VX_ASSERT_TEXT(bridge->m_atom_netlist != nullptr, "atom_netlist != NULL");
    return bridge->m_atom_netlist;
}

VSYM basic_type_of(const U2B2_NETLIST::NETLIST* netlist, unsigned atom) {
    U2B2_NETLIST::NODE_PTR node = netlist->get_node(atom);
    VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
    return node->get_basic_type();
}

// The half ("xtophalf"/"xbothalf" or their IO names) and row of a slice's pair.
const char* half_of(unsigned slice_index, const char* top, const char* bottom, unsigned* row) {
    // Both slices of a pair get the same row, and rows restart at 0 in the bottom half. Slices 6
    // and 7 give k = 3, top row 3; slice 12 gives k = 6, bottom row 1. An index of 20 or more ends
    // in the error.
    const unsigned k = slice_index / 2;
    if (k <= 4) {
        *row = k;
        return top;
    }
    if (k <= 9) {
        *row = k - 5;
        return bottom;
    }
    VX_INTERNAL_ERROR("value out of expected range");
}

// A null path and a missing element fail with the same text, which the caller supplies, so lookups
// can be chained without a test between the steps.
const VSYM_HPATH* child(const VSYM_HPATH* path, const char* name, const char* missing) {
    const VSYM_HPATH* element = path ? path->get_element(BCM_SYMBOL(name)) : nullptr;
    VX_ASSERT_TEXT(element != nullptr, missing);
    return element;
}

// The bypass modes are left out here and in the read version below: set_clock_locations uses these
// tests to pass over slices whose mode must not decide a clock source.
bool is_write_clocked(const std::string& mode) { return mode == "QDR" || mode == "DDR" || mode == "SDR"; }
bool is_read_clocked(const std::string& mode) {
    return mode == "QDR_RR" || mode == "QDR_RF" || mode == "DDR_R" || mode == "DDR_F" || mode == "SDR";
}

}  // namespace

// The record and the chip are borrowed and must outlive this object; the helper that reads slice
// properties is owned and works on the same record. The checks read the record and its netlist,
// while the writers read slice values through the helper, find an instance below the given path
// and store through set_attribute.
U2B2_UIB_ATTRIBUTE_TRANSLATOR::U2B2_UIB_ATTRIBUTE_TRANSLATOR(U2B2_CONFIG* config, DBCM_CHIP* chip)
    : m_config(config), m_chip(chip), m_util(new U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL(config)) {}

U2B2_UIB_ATTRIBUTE_TRANSLATOR::~U2B2_UIB_ATTRIBUTE_TRANSLATOR() = default;

// ---- checks --------------------------------------------------------------------------------------

void U2B2_UIB_ATTRIBUTE_TRANSLATOR::check_atom_types(const BASIC_ATOM_TYPE_SYMBOL& type_wdrc,
                                                     const BASIC_ATOM_TYPE_SYMBOL& type_rdrc) const {
    VX_ASSERT_TEXT(m_config != nullptr, "config != NULL");
    // A record without atoms passes before its netlist bridge is looked at, so it needs no bridge
    // for this check.
    if (m_config->is_empty()) return;
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(m_config);
    for (const unsigned atom : *m_config) {
        const VSYM atom_type = basic_type_of(netlist, atom);
        VX_ASSERT_TEXT(atom_type == type_wdrc || atom_type == type_rdrc,
                       "atom_type == type_wdrc || atom_type == type_rdrc");
    }
}

// All slices that hold an atom must sit at one X and Y, and the parity of each atom's Z must agree
// with its type. With no slice filled, nothing is compared and the check passes.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::check_slice_locations() const {
    VX_ASSERT_TEXT(m_config != nullptr, "config != NULL");
    const U2B2_UIB_CONFIG_HELPER helper;
    const BASIC_ATOM_TYPE_SYMBOL uib_wdrc_type("UIB_WDRC"), uib_rdrc_type("UIB_RDRC");
    bool first = true;
    int top_x = -1, top_y = -1;
    for (unsigned s = 0; s < NUM_SLICES; ++s) {
        const int atom = m_util->slice_atom(s);
        // -1 marks a slice without an atom.
        if (atom == -1) continue;
        const unsigned a = static_cast<unsigned>(atom);
        const int x = helper.get_atom_int_property(m_config, a, "X");
        const int y = helper.get_atom_int_property(m_config, a, "Y");
        VX_ASSERT_TEXT(x != -1 && y != -1, "x != -1 && y != -1");
        // The first filled slice sets the reference position, which the two assertions below then
        // compare trivially with itself; later slices are held to it.
        if (first) {
            top_x = x;
            top_y = y;
            first = false;
        }
        VX_ASSERT_TEXT(x == top_x, "x == top_x");
        VX_ASSERT_TEXT(y == top_y, "y == top_y");
        const int z = helper.get_atom_int_property(m_config, a, "Z");
        VX_ASSERT_TEXT(z != -1, "z != -1");
        const VSYM atom_type = basic_type_of(atom_netlist_of(m_config), a);
        // The parity is that of the atom's own Z, not of the slice index: Z 5 must be a UIB_RDRC,
        // Z 4 a UIB_WDRC.
        if (z % 2 != 0)
            VX_ASSERT_TEXT(atom_type == uib_rdrc_type, "atom_type == uib_rdrc_type");
        else
            VX_ASSERT_TEXT(atom_type == uib_wdrc_type, "atom_type == uib_wdrc_type");
    }
}

// Tests membership both ways: each atom of the record must be named by some slice, and each named
// atom must belong to the record. The set folds repeated ids into one, so how often an atom is
// named plays no part.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::check_slice_array() const {
    VX_ASSERT_TEXT(m_config != nullptr, "config != NULL");
    std::set<int> named;
    for (unsigned s = 0; s < NUM_SLICES; ++s) {
        const int atom = m_util->slice_atom(s);
        if (atom != -1) named.insert(atom);
    }
    for (const unsigned atom : *m_config)
        if (!named.count(static_cast<int>(atom)))
            VX_INTERNAL_ERROR("config has uib slice not included into the slice array");
    // A negative id other than -1 did get into the set; it is caught before the cast to unsigned.
    for (const int atom : named)
        if (atom < 0 || !m_config->has_atom(static_cast<unsigned>(atom)))
            VX_INTERNAL_ERROR("uib slice array have atom id not in config");
}

// For each pair, compares the loopback settings and then follows the read atom's external data
// input back to its driver, to confirm that a connected pair really is wired together in the
// netlist.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::check_drc_pairs() const {
    VX_ASSERT_TEXT(m_config != nullptr, "config != NULL");
    const U2B2_NETLIST::NETLIST* netlist = atom_netlist_of(m_config);
    const DBS_TRANSLATOR& names = U2B2_NETLIST::u2b2_port_type_translator();
    const OTERM_SYMBOL data_out(names.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(EXTERNAL_DATA_OUT)));
    const ITERM_SYMBOL data_in(names.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(EXTERNAL_DATA_IN)));
    for (unsigned k = 0; k < NUM_SLICES / 2; ++k) {
        const unsigned w = 2 * k, r = 2 * k + 1;
        const int lw = m_util->get_loopback(w, false);
        const int lr = m_util->get_loopback(r, false);
        // Only "is 1" is compared, so 0 on one side and -1 on the other agree, while 1 and 0 do
        // not. This comes before the test for missing atoms and so covers half-filled pairs too.
        if ((lw == 1) != (lr == 1)) VX_INTERNAL_ERROR("Loopback settings for WDRC and RDRC pair are not same");
        const int write_atom = m_util->slice_atom(w);
        const int read_atom = m_util->slice_atom(r);
        if (write_atom == -1 || read_atom == -1) continue;
        U2B2_NETLIST::NODE_PTR write_node = netlist->get_node(static_cast<unsigned>(write_atom));
        U2B2_NETLIST::NODE_PTR read_node = netlist->get_node(static_cast<unsigned>(read_atom));
        VX_ASSERT_TEXT(write_node.get() != nullptr && read_node.get() != nullptr, "node != NULL");
        U2B2_NETLIST::OTERM_PTR o = write_node->get_oterm_by_type(data_out, 0);
        U2B2_NETLIST::ITERM_PTR i = read_node->get_iterm_by_type(data_in, 0);
        // An input that is absent, unconnected or tied to a constant has no write atom to be
        // matched with, so the pair is done.
        if (!i.get() || !i->is_connected() || i->is_vcc_or_gnd()) continue;
        U2B2_NETLIST::OTERM_PTR d = i->get_driver();
        if (!d.get()) continue;
        U2B2_NETLIST::NODE_PTR driver = d->get_node();
        // A driver without a node becomes -1. As write_atom cannot be -1 here, that case ends in
        // the mismatch error below.
        const int driver_id = driver.get() ? static_cast<int>(driver->get_id()) : -1;
        if (driver_id != write_atom)
            VX_INTERNAL_ERRORF("Config atom ID listing is out of sync, connected atom id: %d, config atom id: %d",
                               driver_id, write_atom);
        // Loopback is demanded only if the driving terminal is the write atom's external data
        // output; another output of the same atom passes. As the two settings were found to agree
        // on being 1, either one being off means both are.
        if (o.get() && d->get_name() == o->get_name() && !(lw == 1 && lr == 1))
            VX_INTERNAL_ERROR("WDRC and RDRC pair with connected extdatain/extdataout must have loopback setting "
                              "turned ON");
    }
}

// ---- lookups and the write rule ------------------------------------------------------------------

DBCM_INSTANCE& U2B2_UIB_ATTRIBUTE_TRANSLATOR::get_drc_instance(const VSYM_HPATH* path, unsigned slice_index) const {
    // Descends from the block through half and row to the slice's own leaf. Slice 13 gives pair 6,
    // hence xdrcblock, xbothalf, x1 and, being odd, xrdrc.
    const VSYM_HPATH* block = child(path, "xdrcblock", "drc_block_path");
    unsigned row = 0;
    const char* half_name = half_of(slice_index, "xtophalf", "xbothalf", &row);
    const VSYM_HPATH* half = child(block, half_name, "halfuib_path");
    const VSYM_HPATH* alerow = half->get_element(row_symbol(row));
    VX_ASSERT_TEXT(alerow != nullptr, "alerow_path");
    const VSYM_HPATH* targeted = child(alerow, slice_index % 2 == 0 ? "xwdrc" : "xrdrc", "targeted_path != NULL");
    return m_chip->get_instance(static_cast<const BCM_HPATH*>(targeted));
}

// Finds one of the control instances under xucb; the writers ask for xsigctrl, xclrctrl, xclkctrl
// and xclkenctrl.
DBCM_INSTANCE& U2B2_UIB_ATTRIBUTE_TRANSLATOR::get_ucb_instance(const VSYM_HPATH* path, const char* name) const {
    const VSYM_HPATH* block = child(path, "xdrcblock", "drc_block_path");
    const VSYM_HPATH* ucb = child(block, "xucb", "ucb_path");
    const VSYM_HPATH* targeted = child(ucb, name, "targeted_path");
    return m_chip->get_instance(static_cast<const BCM_HPATH*>(targeted));
}

// Same halves and rows as get_drc_instance but without a leaf per slice: slices 12 and 13 both
// give xbothalfio, x1. That is why set_io_outputs visits even slices alone.
DBCM_INSTANCE& U2B2_UIB_ATTRIBUTE_TRANSLATOR::get_io_instance(const VSYM_HPATH* path, unsigned slice_index) const {
    const VSYM_HPATH* block = child(path, "xioblock", "io_block_path");
    unsigned row = 0;
    const char* half_name = half_of(slice_index, "xtophalfio", "xbothalfio", &row);
    const VSYM_HPATH* half = child(block, half_name, "halfio_path");
    const VSYM_HPATH* targeted = half->get_element(row_symbol(row));
    VX_ASSERT_TEXT(targeted != nullptr, "targeted_path");
    return m_chip->get_instance(static_cast<const BCM_HPATH*>(targeted));
}

DBCM_INSTANCE& U2B2_UIB_ATTRIBUTE_TRANSLATOR::get_clkio_instance(const VSYM_HPATH* path) const {
    const VSYM_HPATH* block = child(path, "xioblock", "io_block_path");
    const VSYM_HPATH* targeted = child(block, "xclkio", "targeted_path");
    return m_chip->get_instance(static_cast<const BCM_HPATH*>(targeted));
}

void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_attribute(DBCM_INSTANCE& instance, const BCM_SYMBOL& attribute,
                                                  const BCM_SYMBOL& value) const {
    u2b2_set_symbol_once(instance, attribute, value, "UIB", false);
}

// ---- writers -------------------------------------------------------------------------------------

void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_wdrc_modes(const VSYM_HPATH* path, bool empty) const {
    // Each even slice is written, with or without an atom, so the helper must return a valid mode
    // for unfilled slices as well.
    for (unsigned s = 0; s < NUM_SLICES; s += 2) {
        DBCM_INSTANCE& instance = get_drc_instance(path, s);
        const std::string mode = m_util->get_write_mode(s, empty);
        // May point into `mode`, so the symbol has to be built before this pass of the loop ends.
        // Of the accepted modes, MUX_BYPASS_INV alone is stored under a different spelling.
        const char* value = nullptr;
        if (mode == "QDR" || mode == "DDR" || mode == "SDR" || mode == "MUX_BYPASS")
            value = mode.c_str();
        else if (mode == "MUX_BYPASS_INV")
            value = "MUX_BYPASS_INVERTED";
        else
            VX_INTERNAL_ERROR("invalid write_mode setting for WDRC");
        set_attribute(instance, BCM_SYMBOL("wdrc_mode"), BCM_SYMBOL(value));
    }
}

// The odd-slice counterpart of set_wdrc_modes. Accepted modes are stored unchanged, and there is
// no inverted bypass here.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_rdrc_modes(const VSYM_HPATH* path, bool empty) const {
    for (unsigned s = 1; s < NUM_SLICES; s += 2) {
        DBCM_INSTANCE& instance = get_drc_instance(path, s);
        const std::string mode = m_util->get_read_mode(s, empty);
        if (!is_read_clocked(mode) && mode != "MUX_BYPASS") VX_INTERNAL_ERROR("invalid read_mode setting for RDRC");
        set_attribute(instance, BCM_SYMBOL("rdrc_mode"), BCM_SYMBOL(mode));
    }
}

// These sources are constants: neither the slices nor the emptiness of the record affects them.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_sigctrl(const VSYM_HPATH* path) const {
    static const char* const rows[][2] = {
        {"regscan_gated_source", "DISABLE_DFT"},
        {"wdrc_regscanen_int_source", "WDRC_REGS_LATCHOFF"},
        {"rdrc_regscanen_int_source", "RDRC_REGS_LATCHOFF_OVERRIDEOFF"},
        {"rdft_logic_source", "DFT_LOGIC_DISASSERT"},
        {"rdft_loctr0_source", "DFT_LOCTR0_DISASSERT"},
        {"rdft_loctr1_source", "DFT_LOCTR1_DISASSERT"},
    };
    DBCM_INSTANCE& instance = get_ucb_instance(path, "xsigctrl");
    for (const auto& row : rows) set_attribute(instance, BCM_SYMBOL(row[0]), BCM_SYMBOL(row[1]));
}

// The reset source is LSIMB for an empty block and its INV_ form for a used one.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_clrctrl(const VSYM_HPATH* path, bool empty) const {
    set_attribute(get_ucb_instance(path, "xclrctrl"), BCM_SYMBOL("nreset_source"),
                  BCM_SYMBOL(empty ? "LSIMB" : "INV_LSIMB"));
}

// Each of the three sources is decided by the first slice that qualifies, and later slices are not
// compared with it. With slice 0 in SDR and slice 3 in QDR_RR, location 0 comes from slice 0 and
// locations 1 and 2 both from slice 3.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_clock_locations(const VSYM_HPATH* path, bool empty) const {
    DBCM_INSTANCE& control = get_ucb_instance(path, "xclkctrl");
    const BCM_SYMBOL loc0("uibclkloc0_source"), loc1("uibclkloc1_source"), loc2("uibclkloc2_source");
    if (empty) {
        set_attribute(control, loc0, BCM_SYMBOL("CLKMX0_CLK0"));
        set_attribute(control, loc1, BCM_SYMBOL("CLKMX1_CLK1"));
        set_attribute(control, loc2, BCM_SYMBOL("CLKMX2_CLK2"));
        return;
    }
    bool found = false;
    // The atom test comes first because set_clock_location0 asserts that the slice has an atom.
    for (unsigned s = 0; s < NUM_SLICES && !found; s += 2)
        if (m_util->slice_has_atom(s) && is_write_clocked(m_util->get_write_mode(s, false))) {
            set_clock_location0(control, s);
            found = true;
        }
    // No clocked write slice: the source is the same as for an empty block. The other two
    // locations fall back in the same way.
    if (!found) set_attribute(control, loc0, BCM_SYMBOL("CLKMX0_CLK0"));
    found = false;
    for (unsigned s = 1; s < NUM_SLICES && !found; s += 2)
        if (m_util->slice_has_atom(s) && is_read_clocked(m_util->get_read_mode(s, false))) {
            set_clock_location1(control, s);
            found = true;
        }
    if (!found) set_attribute(control, loc1, BCM_SYMBOL("CLKMX1_CLK1"));
    found = false;
    // Unlike the two scans above, this one visits even and odd slices, since a QDR mode on either
    // side needs the slow clock's location.
    for (unsigned s = 0; s < NUM_SLICES && !found; ++s) {
        if (!m_util->slice_has_atom(s)) continue;
        bool qdr = false;
        if (s % 2 == 0) {
            qdr = m_util->get_write_mode(s, false) == "QDR";
        } else {
            const std::string mode = m_util->get_read_mode(s, false);
            qdr = mode == "QDR_RR" || mode == "QDR_RF";
        }
        if (qdr) {
            set_clock_location2(control, s);
            found = true;
        }
    }
    if (!found) set_attribute(control, loc2, BCM_SYMBOL("CLKMX2_CLK2"));
}

namespace {

// Looks up how the clock input at index 0 of the slice's atom is reached. The three setters below
// turn the returned number into a source name, so the slice must hold an atom.
U2B2_UIB_CONFIG_HELPER::UCB_PORT_TYPE recorded_clock(const U2B2_CONFIG* config,
                                                     const U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL& util,
                                                     unsigned slice_index, int input) {
    const int atom = util.slice_atom(slice_index);
    VX_ASSERT_TEXT(atom != -1, "atom_id != -1");
    return U2B2_UIB_CONFIG_HELPER().get_port_path_info(config, static_cast<unsigned>(atom),
                                                       static_cast<DB_INPUT_PORT_TYPE>(input), 0);
}

}  // namespace

// For even slices. Type 0 selects LSIMC_CLK0; 1, 10 and 13 select CLKMX0_CLK0, the same value used
// when no slice qualifies. Any other type is an internal error.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_clock_location0(DBCM_INSTANCE& control, unsigned slice_index) const {
    VX_ASSERT_TEXT(slice_index % 2 == 0, "slice_index % 2 == 0");
    const int t = recorded_clock(m_config, *m_util, slice_index, FAST_CLOCK);
    const char* value = nullptr;
    if (t == 0)
        value = "LSIMC_CLK0";
    else if (t == 1 || t == 10 || t == 13)
        value = "CLKMX0_CLK0";
    else
        VX_INTERNAL_ERROR("invalid fast clock setting for WDRC");
    set_attribute(control, BCM_SYMBOL("uibclkloc0_source"), BCM_SYMBOL(value));
}

// The odd-slice form: type 2 gives LSIMD_CLK1, and 3, 10 or 13 give CLKMX1_CLK1. Types 0 and 1,
// valid for location 0, are errors here.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_clock_location1(DBCM_INSTANCE& control, unsigned slice_index) const {
    VX_ASSERT_TEXT(slice_index % 2 != 0, "slice_index % 2 != 0");
    const int t = recorded_clock(m_config, *m_util, slice_index, FAST_CLOCK);
    const char* value = nullptr;
    if (t == 2)
        value = "LSIMD_CLK1";
    else if (t == 3 || t == 10 || t == 13)
        value = "CLKMX1_CLK1";
    else
        VX_INTERNAL_ERROR("invalid fast clock setting for RDRC");
    set_attribute(control, BCM_SYMBOL("uibclkloc1_source"), BCM_SYMBOL(value));
}

// Takes a slice of either parity, hence no parity assertion, and looks at the slow clock: type 4
// gives LSIMA_CLK2, and 5, 10 or 13 give CLKMX2_CLK2.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_clock_location2(DBCM_INSTANCE& control, unsigned slice_index) const {
    const int t = recorded_clock(m_config, *m_util, slice_index, SLOW_CLOCK);
    const char* value = nullptr;
    if (t == 4)
        value = "LSIMA_CLK2";
    else if (t == 5 || t == 10 || t == 13)
        value = "CLKMX2_CLK2";
    else
        VX_INTERNAL_ERROR("invalid slow clock setting for read and write operation");
    set_attribute(control, BCM_SYMBOL("uibclkloc2_source"), BCM_SYMBOL(value));
}

// The write and read sides are decided separately, each by its first slice with an atom. The mode
// is not consulted, so a bypassed slice can decide the enables although it cannot decide a clock
// location.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_clock_enables(const VSYM_HPATH* path, bool empty) const {
    DBCM_INSTANCE& control = get_ucb_instance(path, "xclkenctrl");
    if (empty) {
        set_wdrc_clock_enable(control, 0, true);
        set_rdrc_clock_enable(control, 1, true);
        return;
    }
    int write_slice = -1, read_slice = -1;
    for (unsigned s = 0; s < NUM_SLICES && write_slice == -1; s += 2)
        if (m_util->slice_has_atom(s)) write_slice = static_cast<int>(s);
    for (unsigned s = 1; s < NUM_SLICES && read_slice == -1; s += 2)
        if (m_util->slice_has_atom(s)) read_slice = static_cast<int>(s);
    // A side without atoms is handled as in an empty block, even if the other side is in use. The
    // index passed then is just the lowest of the right parity, which the callee asserts.
    if (write_slice != -1)
        set_wdrc_clock_enable(control, static_cast<unsigned>(write_slice), false);
    else
        set_wdrc_clock_enable(control, 0, true);
    if (read_slice != -1)
        set_rdrc_clock_enable(control, static_cast<unsigned>(read_slice), false);
    else
        set_rdrc_clock_enable(control, 1, true);
}

// Clock enables 0 and 2 are switched together by the slice's one enable setting: NONE selects the
// RAM_ENABLE sources, ENA0 the LSIME ones.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_wdrc_clock_enable(DBCM_INSTANCE& control, unsigned slice_index,
                                                          bool empty) const {
    VX_ASSERT_TEXT(slice_index % 2 == 0, "slice_index % 2 == 0");
    const std::string enable = m_util->get_clock_enable(slice_index, empty);
    if (enable == "NONE") {
        set_attribute(control, BCM_SYMBOL("clken0_source"), BCM_SYMBOL("RAM_ENABLE_CLKEN0"));
        set_attribute(control, BCM_SYMBOL("clken2_source"), BCM_SYMBOL("RAM_ENABLE_CLKEN2"));
    } else if (enable == "ENA0") {
        set_attribute(control, BCM_SYMBOL("clken0_source"), BCM_SYMBOL("LSIME_CLKEN0"));
        set_attribute(control, BCM_SYMBOL("clken2_source"), BCM_SYMBOL("LSIME_CLKEN2"));
    } else {
        VX_INTERNAL_ERROR("invalid clock enable setting for WDRC");
    }
    // EXT_CLK is the one value that can be written. CLK0 is recognised but refused with its own
    // message, and the rule holds for the empty case as well.
    const std::string source = m_util->get_external_clock_source(slice_index, empty);
    if (source == "EXT_CLK")
        set_attribute(control, BCM_SYMBOL("clk_out_source"), BCM_SYMBOL("DIRECT_CLKOUT"));
    else if (source == "CLK0")
        VX_INTERNAL_ERROR("Invalid external clock source parameter setting CLK0");
    else
        VX_INTERNAL_ERROR("invalid external clock source setting for WDRC");
}

// Drives enables 1 and 3, leaving 0 and 2 to the write side, so both functions can write to the
// same control instance without touching each other's attributes.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_rdrc_clock_enable(DBCM_INSTANCE& control, unsigned slice_index,
                                                          bool empty) const {
    VX_ASSERT_TEXT(slice_index % 2 != 0, "slice_index % 2 != 0");
    const std::string enable = m_util->get_clock_enable(slice_index, empty);
    if (enable == "NONE") {
        set_attribute(control, BCM_SYMBOL("clken1_source"), BCM_SYMBOL("RAM_ENABLE_CLKEN1"));
        set_attribute(control, BCM_SYMBOL("clken3_source"), BCM_SYMBOL("RAM_ENABLE_CLKEN3"));
    } else if (enable == "ENA0") {
        set_attribute(control, BCM_SYMBOL("clken1_source"), BCM_SYMBOL("LSIMF_CLKEN1"));
        set_attribute(control, BCM_SYMBOL("clken3_source"), BCM_SYMBOL("LSIMF_CLKEN3"));
    } else {
        VX_INTERNAL_ERROR("invalid clock enable setting for RDRC");
    }
    // Written whatever the enable setting was; the read side has no external clock source to
    // choose.
    set_attribute(control, BCM_SYMBOL("fclk_out_rdrc_source"), BCM_SYMBOL("BYPASS"));
}

// One IO instance serves a pair, and its strength and loopback are taken from the even slice. For
// loopback this loses nothing once check_drc_pairs has found that both slices agree on it.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_io_outputs(const VSYM_HPATH* path, bool empty) const {
    for (unsigned s = 0; s < NUM_SLICES; s += 2) {
        DBCM_INSTANCE& instance = get_io_instance(path, s);
        const std::string strength = m_util->get_external_dataout_strength(s, empty);
        if (strength == "LOW_STRENGTH")
            set_attribute(instance, BCM_SYMBOL("out_wdrcu_source"), BCM_SYMBOL("LSOUT"));
        else if (strength == "HIGH_STRENGTH")
            set_attribute(instance, BCM_SYMBOL("out_wdrcu_source"), BCM_SYMBOL("HSOUT"));
        else
            VX_INTERNAL_ERROR("invalid external_dataout_strength setting for IO");
        // Here -1 counts as off, like 0, which matches the comparison in check_drc_pairs. Other
        // values are refused.
        const int loopback = m_util->get_loopback(s, empty);
        if (loopback == 1)
            set_attribute(instance, BCM_SYMBOL("out_rdrc_io_source"), BCM_SYMBOL("WBIN_FIN"));
        else if (loopback == 0 || loopback == -1)
            set_attribute(instance, BCM_SYMBOL("out_rdrc_io_source"), BCM_SYMBOL("FIN"));
        else
            VX_INTERNAL_ERROR("invalid loopback setting for IO");
    }
}

// The block has a single clock IO instance, and its output source is fixed, whether the record is
// empty or not.
void U2B2_UIB_ATTRIBUTE_TRANSLATOR::set_clkio_output(const VSYM_HPATH* path) const {
    set_attribute(get_clkio_instance(path), BCM_SYMBOL("out_clkio"), BCM_SYMBOL("LSCLKOUT"));
}
