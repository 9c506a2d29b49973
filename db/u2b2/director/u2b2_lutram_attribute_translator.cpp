// The memory-mode attribute translation: the record's checks, the element
// paths of slices and ALEs, and the writers.
#include "u2b2_lutram_attribute_translator.h"
#include "u2b2_attribute_write.h"

#include <cstdio>
#include <set>

#include "dbcm_chip.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_config.h"
#include "u2b2_lutram_config_helper.h"

namespace {

// Fills one unsigned into a printf format, so "xale%u" with 3 gives "xale3". The format must take
// exactly one unsigned argument, and snprintf cuts the result at 63 characters.
std::string numbered(const char* format, unsigned n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

}  // namespace

// The util is built from the same config as the checks use, so the values it computes and the
// atoms being checked belong to one record. The translate_ methods take record-dependent values
// from m_util, find the target instance by its path below the block, and write there through
// m_chip.
U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR(U2B2_CONFIG* config, DBCM_CHIP* chip)
    : m_config(config), m_chip(chip), m_util(new U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL(config)) {}

U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::~U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR() = default;

// ---- checks --------------------------------------------------------------------------------------

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::check_atom_types(const BASIC_ATOM_TYPE_SYMBOL& type) const {
    VX_ASSERT_TEXT(m_config != nullptr, "config != NULL");
    // An empty record returns before the bridge is looked at, so it passes even when it has no
    // usable netlist bridge.
    if (m_config->is_empty()) return;
    // m_atom_netlist is reached through the concrete bridge class. The cast gives null both for a
    // missing bridge and for one of another class, and the next assertion catches either case.
    const auto* bridge =
        dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(m_config->get_netlist_bridge());
    VX_ASSERT_TEXT(bridge != nullptr, "bridge != NULL");
    VX_ASSERT_TEXT(bridge->m_atom_netlist != nullptr, "atom_netlist != NULL");
    for (const unsigned atom : *m_config) {
        U2B2_NETLIST::NODE_PTR node = bridge->m_atom_netlist->get_node(atom);
        VX_ASSERT_TEXT(node.get() != nullptr, "node != NULL");
        const VSYM atom_type = node->get_basic_type();
        VX_ASSERT_TEXT(atom_type == type, "atom_type == type");
    }
}

// Requires the occupied slices to share one X/Y location. With slices at (5,7), empty and (5,7)
// the check passes, while a further slice at (5,8) fails on y. A record whose slices are all empty
// passes without any comparison.
void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::check_slice_locations() const {
    const U2B2_LUTRAM_CONFIG_HELPER helper;
    bool first = true;
    int top_x = -1, top_y = -1;
    for (unsigned s = 0; s < U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::NUM_SLICES; ++s) {
        const int atom = m_util->slice_atom(s);
        if (atom == -1) continue;
        const int x = helper.get_atom_int_property(m_config, static_cast<unsigned>(atom), "X");
        const int y = helper.get_atom_int_property(m_config, static_cast<unsigned>(atom), "Y");
        // -1 is treated as a missing coordinate. It has to be ruled out before the comparison, or
        // several atoms without a location would agree with each other and pass.
        VX_ASSERT_TEXT(x != -1 && y != -1, "x != -1 && y != -1");
        // The first occupied slice, not necessarily slice 0, supplies the reference location. Its
        // own comparison below then holds trivially.
        if (first) {
            top_x = x;
            top_y = y;
            first = false;
        }
        VX_ASSERT_TEXT(x == top_x, "x == top_x");
        VX_ASSERT_TEXT(y == top_y, "y == top_y");
    }
}

// Compares the slice array and the record's atoms as sets, in both directions. For slices 4, 4,
// -1, 7 the set is {4, 7}: a record of 4 and 7 passes, one that also has 9 fails the first loop,
// and one with just 4 fails the second. An atom named by two slices counts once and is accepted.
void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::check_slice_array() const {
    std::set<int> named;
    for (unsigned s = 0; s < U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::NUM_SLICES; ++s) {
        const int atom = m_util->slice_atom(s);
        if (atom != -1) named.insert(atom);
    }
    for (const unsigned atom : *m_config)
        if (!named.count(static_cast<int>(atom)))
            VX_INTERNAL_ERROR("config has lutram slice not included into the slice array");
    // Empty slices were left out above, so a negative id here is some other bad value. It is
    // tested before the cast, which would turn it into a large unsigned id.
    for (const int atom : named)
        if (atom < 0 || !m_config->has_atom(static_cast<unsigned>(atom)))
            VX_INTERNAL_ERROR("lutram slice array have atom id not in config");
}

// ---- paths and the write rule --------------------------------------------------------------------

DBCM_INSTANCE* U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::get_slice_instance(const BCM_HPATH* block,
                                                                    const std::string& element,
                                                                    unsigned slice) const {
    // Two neighbouring slices share one ALE: slices 6 and 7 both give 3. The callers choose
    // between the two by element name, such as xleout0 or xleout1.
    const unsigned a = slice / 2;
    const char* half = nullptr;
    unsigned k = 0;
    if (a <= 4) {
        half = "xtophalf";
        k = a;
    } else if (a <= 9) {
        half = "xbothalf";
        // The bottom half counts its ALEs backwards. Slice 10 gives a = 5 and xale4, slice 13
        // gives a = 6 and xale3, and slice 19 gives a = 9 and xale0. In the top half the number is
        // a itself.
        k = 9 - a;
    } else {
        // Slice 20 and above end up here, since a is then 10 or more and belongs to neither half.
        VX_INTERNAL_ERROR("value out of expected range");
    }
    VX_ASSERT_TEXT(block != nullptr, "block_path != NULL");
    const VSYM_HPATH* half_path = block->get_element(BCM_SYMBOL(half));
    // A missing half is carried on as a null child, so the one assertion below covers both a
    // missing half and a missing ALE.
    const VSYM_HPATH* child_path = half_path ? half_path->get_element(BCM_SYMBOL(numbered("xale%u", k))) : nullptr;
    VX_ASSERT_TEXT(child_path != nullptr, "child_path");
    const VSYM_HPATH* targeted_path = child_path->get_element(BCM_SYMBOL(element));
    VX_ASSERT_TEXT(targeted_path != nullptr, "targeted_path != NULL");
    return &m_chip->get_instance(static_cast<const BCM_HPATH*>(targeted_path));
}

// Symbol writes of this class pass through here, with the check flag handed on to the shared
// set-once routine. The LUT mask is the exception: it is a bit vector and is set directly on its
// instance.
void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::set_lutram_attribute(DBCM_INSTANCE* instance, const BCM_SYMBOL& attribute,
                                                            const BCM_SYMBOL& value, bool check) const {
    VX_ASSERT_TEXT(instance != nullptr, "instance != NULL");
    u2b2_set_symbol_once(*instance, attribute, value, "Lutram", false, check);
}

// Descends from the block one path element at a time, so {"xsecmux", "xlabclk", "xleim"} takes
// three lookups. The names must be listed from the outermost inwards. Each step is asserted before
// the next one uses it, and an empty list would give the block's own instance.
DBCM_INSTANCE* U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::element_instance(const BCM_HPATH* block,
                                                                  std::initializer_list<const char*> elements) const {
    VX_ASSERT_TEXT(block != nullptr, "block_path != NULL");
    const VSYM_HPATH* path = block;
    for (const char* element : elements) {
        path = path->get_element(BCM_SYMBOL(element));
        VX_ASSERT_TEXT(path != nullptr, "targeted_path");
    }
    return &m_chip->get_instance(static_cast<const BCM_HPATH*>(path));
}

// Writes the rows in list order with the duplicate check on. The values are std::string so that
// fixed words and computed ones can stand in the same list.
void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::write_all(
    DBCM_INSTANCE* instance, std::initializer_list<std::pair<const char*, std::string>> rows) const {
    for (const auto& row : rows) set_lutram_attribute(instance, BCM_SYMBOL(row.first), BCM_SYMBOL(row.second), true);
}

// ---- per ALE and per slice -----------------------------------------------------------------------

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xlut(const BCM_HPATH* block) const {
    for (unsigned a = 0; a < U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::NUM_ALES; ++a) {
        // get_slice_instance takes a slice number and halves it, so the ALE number is doubled
        // first. ALE 7 becomes slice 14, which leads back to ALE 7 and the xlut under xale2 of the
        // bottom half.
        DBCM_INSTANCE* xlut = get_slice_instance(block, "xlut", 2 * a);
        set_lutram_attribute(xlut, BCM_SYMBOL("lut_mode"), BCM_SYMBOL(m_util->get_lut_mode(a)), true);
        // The mask is a bit vector, written again without the duplicate check.
        xlut->set_bitvec(BCM_SYMBOL("lut_mask"), m_util->get_lut_mask(a));
    }
}

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xleout(const BCM_HPATH* block) const {
    for (unsigned s = 0; s < U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::NUM_SLICES; ++s) {
        // The slice's parity picks the element inside the shared ALE: slice 7 goes to xleout1 of
        // xale3 in the top half. The leout0 and leout1 attributes are then the two outputs of that
        // one element, not the two slices.
        DBCM_INSTANCE* leout = get_slice_instance(block, s % 2 == 0 ? "xleout0" : "xleout1", s);
        write_all(leout, {{"leout0", m_util->get_leout(s, 0)}, {"leout1", m_util->get_leout(s, 1)}});
    }
}

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xreg(const BCM_HPATH* block) const {
    for (unsigned s = 0; s < U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL::NUM_SLICES; ++s) {
        // p is the slice's place within its ALE and selects both the xreg element and the util's
        // answers. Slice 12 has p = 0 and goes to xreg0 under xale3 of the bottom half.
        const unsigned p = s % 2;
        DBCM_INSTANCE* reg = get_slice_instance(block, numbered("xreg%u", p), s);
        write_all(reg, {{"register_mode_tbff0", m_util->get_register_mode(s, p, 0)},
                        {"register_mode_tbff1", m_util->get_register_mode(s, p, 1)},
                        {"regclk", m_util->get_register_clock(s, p)},
                        {"regclr", m_util->get_register_clear(s, p)},
                        {"ef_input_sel", "E"}});
    }
}

// ---- block-wide ----------------------------------------------------------------------------------

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xsecmux__xlutram(const BCM_HPATH* block) const {
    // The secmux_lutram value comes from the record, while the pulse width and address delay are
    // fixed words.
    write_all(element_instance(block, {"xsecmux", "xlutram"}),
              {{"secmux_lutram", m_util->get_secmux_lutram()},
               {"secmux_wpulse_wid_ctl", "PULSE_WIDTH_650"},
               {"secmux_address_dly_ctl", "ADD_DELAY_350"}});
}

// These values are fixed and do not consult the util. The smxclk names also occur on the parent
// xlabclk, where they get record-dependent values, but that is a separate instance, so the two
// writes do not collide.
void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xsecmux__xlabclk__xleim(const BCM_HPATH* block) const {
    write_all(element_instance(block, {"xsecmux", "xlabclk", "xleim"}),
              {{"smxclk0_ens", "LSIMC"},
               {"smxclk1_ens", "LSIMB"},
               {"smxclk2_ens", "LSIME"},
               {"smx_clkmx3", "LABCLKB"},
               {"smx_clkmx6", "LABCLKA"}});
}

// Writes the settings held by xlabclk itself. Its children xleim, xclkgen0 to xclkgen2, xbuffers
// and xtdf are separate instances with their own writers, so a value set here does not reach them.
void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xsecmux__xlabclk(const BCM_HPATH* block) const {
    write_all(element_instance(block, {"xsecmux", "xlabclk"}),
              {{"secmux_labclk0_ens", m_util->get_labclk_ens(0)},
               {"secmux_labclk1_ens", m_util->get_labclk_ens(1)},
               {"secmux_labclk2_ens", m_util->get_labclk_ens(2)},
               {"dft_mode", "DISABLE_DFT"},
               {"rsmux_sel6", m_util->get_rsmux_sel6()},
               {"rsmux_sel3", m_util->get_rsmux_sel3()},
               {"smxclk0_inputs", m_util->get_smxclk_inputs(0)},
               {"smxclk1_inputs", m_util->get_smxclk_inputs(1)},
               {"smxclk2_inputs", m_util->get_smxclk_inputs(2)},
               {"smxclk0_ens", m_util->get_smxclk_ens(0)},
               {"smxclk1_ens", m_util->get_smxclk_ens(1)},
               {"smxclk2_ens", m_util->get_smxclk_ens(2)},
               {"smx_tdfdft_attr", "NREGSCAN"},
               {"pulgen0_del_setting", "N0DLY0"},
               {"pulgen1_del_setting", "N1DLY0"},
               {"pulgen2_del_setting", "N2DLY0"}});
}

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xsecmux__xatsc(const BCM_HPATH* block) const {
    write_all(element_instance(block, {"xsecmux", "xatsc"}),
              {{"secmux_bypass", "DISABLE_BYPASS"}, {"secmux_tto", "ENABLE_TTO"}, {"secmux_bto", "ENABLE_BTO"}});
}

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xsecmux__xbbias_inv(const BCM_HPATH* block) const {
    write_all(element_instance(block, {"xsecmux", "xbbias_inv"}), {{"pwrmgmt_wbias_speed_dft", "ENABLE_LS_WBIAS"}});
}

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xsecmux__xlabclk__xclkgenX(const BCM_HPATH* block) const {
    for (unsigned g = 0; g < 3; ++g) {
        // The path list holds bare char pointers, so the string is kept in a local that outlives
        // the element_instance call.
        const std::string clkgen = numbered("xclkgen%u", g);
        // The label clock enable is the one value that differs between the three generators; the
        // input and delay words are the same for each.
        write_all(element_instance(block, {"xsecmux", "xlabclk", clkgen.c_str()}),
                  {{"secmux_labclk_ens", m_util->get_clkgen_labclk_ens(g)},
                   {"smxclk_inputs", "CLK0MX"},
                   {"pulgen_del_setting", "NDLY0"}});
    }
}

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xsecmux__xclear_pkreg(const BCM_HPATH* block) const {
    // The two clear sources depend on the record, and the synchronous clear and load words are
    // fixed.
    write_all(element_instance(block, {"xsecmux", "xclear_pkreg"}),
              {{"secmux_synclr_sldorclr", "RNPKREG"},
               {"secmux_synclr_source", "LSIMF1"},
               {"secmux_sldorclr_source", "LSIMD"},
               {"secmux_lab_clr0", m_util->get_lab_clear_source(0)},
               {"secmux_lab_clr1", m_util->get_lab_clear_source(1)}});
}

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xsecmux__xlabclk__xbuffers(const BCM_HPATH* block) const {
    // This dft_mode belongs to xbuffers and is written in addition to the one on xlabclk.
    write_all(element_instance(block, {"xsecmux", "xlabclk", "xbuffers"}), {{"dft_mode", "DISABLE_DFT"}});
}

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xsecmux__xlabclk__xtdf(const BCM_HPATH* block) const {
    // The attribute here is smx_tdfdft, whereas xlabclk has smx_tdfdft_attr; both receive the same
    // word.
    write_all(element_instance(block, {"xsecmux", "xlabclk", "xtdf"}), {{"smx_tdfdft", "NREGSCAN"}});
}

void U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR::translate_xpwrmgmt(const BCM_HPATH* block) const {
    // xpwrmgmt lies directly below the block, not under xsecmux, and both of its voltages are
    // computed from the record.
    write_all(element_instance(block, {"xpwrmgmt"}),
              {{"pwrmgmt_mcrg_voltage", m_util->get_mcrg_voltage()},
               {"pwrmgmt_maddg_voltage", m_util->get_maddg_voltage()}});
}
