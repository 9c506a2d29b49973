// The LAB control-block settings: the routed paths of the LAB's routing
// graph and the record's properties read back into the selections of the
// LAB's clock, enable, clear and load multiplexers.
#include <cstdint>

#include "dbcm_chip.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_config.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_xj_lab_ibr_module_lcb.h"

namespace {

// Setting writes by name; the symbols are made on first use.
void set(DBCM_INSTANCE* inst, const BCM_SYMBOL& setting, const BCM_SYMBOL& value) {
    VX_ASSERT_TEXT(inst != NULL, "instance != NULL");
    inst->set_symbol(setting, value);
}

// False also covers a null record and a record without a routing block, because is_routed tests
// for both. Each caller's "not routed" branch therefore doubles as its default setting.
bool routed(const U2B2_CONFIG* cfg, const char* from, const char* to) {
    return U2B2_XJ_LAB_LCB_SOLVER::is_routed(cfg, CDB_IBR_SYMBOL(from), CDB_IBR_SYMBOL(to));
}

// These six tables run in parallel: index n is the clock number, and entry n of each must belong
// to the same clock. The enable lines are not in letter order: clock 0 uses lsimc, clock 1 lsimb
// and clock 2 lsime. The smxclk0_ens to smxclk2_ens methods pair setting names with the same
// indexes, so a reordering here has to be carried over there.
const char* const kEnablePinv[3] = {"lsimc~pinv", "lsimb~pinv", "lsime~pinv"};
const char* const kEnableInv[3] = {"lsimc~inv", "lsimb~inv", "lsime~inv"};
const char* const kClockEnable[3] = {"lab_clk0_ce", "lab_clk1_ce", "lab_clk2_ce"};
// Clock 2's stage is the node named "A", not a third dft_out. The names dft_out2 and dft_out3
// belong to the clear outputs further down.
const char* const kClockStage[3] = {"dft_out0", "dft_out1", "A"};
const char* const kClockStageInv[3] = {"dft_out0~inv", "dft_out1~inv", "A~inv"};
const char* const kClockOutput[3] = {"lab_clk0_clk", "lab_clk1_clk", "lab_clk2_clk"};

// One element's instance below the LAB's own.
DBCM_INSTANCE* element(DBCM_CHIP* chip, const DBCM_INSTANCE* lab, const char* const* names, int count) {
    const BCM_HPATH* path = lab->get_path();
    // Descends one path element per name, starting at the LAB itself, and stops at the first name
    // that is not found, so a null path is never dereferenced.
    for (int i = 0; i < count && path; ++i) path = path->get_element(VSYM(names[i]));
    if (!path) {
        // The text joins all the names asked for, such as "xsecmux/xlabclk/xleim", and does not
        // tell which of them was missing.
        std::string text;
        for (int i = 0; i < count; ++i) text += std::string(i ? "/" : "") + names[i];
        VX_INTERNAL_ERRORF("LAB instance has no element %s", text.c_str());
    }
    // This is the address of what the chip's lookup returns by reference; the caller must not
    // delete it.
    return &chip->get_instance(path);
}

// Takes the generator number from the last symbol of the instance's own path, so "xclkgen1" gives
// 1. Any other name gives -1, which the caller has to test before using the result as an index.
int clkgen_number(const DBCM_INSTANCE* inst) {
    VX_ASSERT_TEXT(inst != NULL, "instance != NULL");
    const VSYM name = inst->get_path()->get_symbol();
    for (int n = 0; n < 3; ++n) {
        static const VSYM names[3] = {VSYM("xclkgen0"), VSYM("xclkgen1"), VSYM("xclkgen2")};
        if (name == names[n]) return n;
    }
    return -1;
}

}  // namespace

bool U2B2_XJ_LAB_LCB_SOLVER::is_routed(const U2B2_CONFIG* cfg, const CDB_IBR_SYMBOL& from, const CDB_IBR_SYMBOL& to) {
    const CDB_IBR_BLOCK* block = cfg ? cfg->get_ibr_block() : nullptr;
    return block && block->is_routed(from, to);
}

// Looks up every element before it writes the first setting, so a missing element is reported
// ahead of any write. The writers then read only the record and its routed graph, never a setting
// written by another one.
bool U2B2_XJ_LAB_LCB_SOLVER::translate_lcb(const U2B2_CONFIG* cfg, DBCM_CHIP* chip, DBCM_INSTANCE* instance) {
    VX_ASSERT_TEXT(cfg != NULL, "cfg != NULL");
    VX_ASSERT_TEXT(chip != NULL, "chip != NULL");
    VX_ASSERT_TEXT(instance != NULL, "instance != NULL");
    static const char* const p_xleim[] = {"xsecmux", "xlabclk", "xleim"};
    static const char* const p_xbuffers[] = {"xsecmux", "xlabclk", "xbuffers"};
    static const char* const p_xclkgen[3][3] = {{"xsecmux", "xlabclk", "xclkgen0"},
                                                {"xsecmux", "xlabclk", "xclkgen1"},
                                                {"xsecmux", "xlabclk", "xclkgen2"}};
    static const char* const p_xtdf[] = {"xsecmux", "xlabclk", "xtdf"};
    static const char* const p_xatsc[] = {"xsecmux", "xatsc"};
    static const char* const p_xclear[] = {"xsecmux", "xclear_pkreg"};
    static const char* const p_xbbias[] = {"xsecmux", "xbbias_inv"};
    DBCM_INSTANCE* xleim = element(chip, instance, p_xleim, 3);
    DBCM_INSTANCE* xbuffers = element(chip, instance, p_xbuffers, 3);
    DBCM_INSTANCE* xclkgen[3];
    // Slot n has to hold the generator named with n: some of the writers below index the routing
    // tables by the n they are passed, while the pulse delay writer goes by the instance's name.
    for (int n = 0; n < 3; ++n) xclkgen[n] = element(chip, instance, p_xclkgen[n], 3);
    DBCM_INSTANCE* xtdf = element(chip, instance, p_xtdf, 3);
    DBCM_INSTANCE* xatsc = element(chip, instance, p_xatsc, 2);
    DBCM_INSTANCE* xclear = element(chip, instance, p_xclear, 2);
    DBCM_INSTANCE* xbbias = element(chip, instance, p_xbbias, 2);

    xlabclk__xleim__smxclk0_ens(cfg, chip, xleim);
    xlabclk__xleim__smxclk1_ens(cfg, chip, xleim);
    xlabclk__xleim__smxclk2_ens(cfg, chip, xleim);
    xlabclk__xleim__smx_clkmx3(cfg, chip, xleim);
    xlabclk__xleim__smx_clkmx6(cfg, chip, xleim);
    xatsc__secmux_bto(cfg, chip, xatsc);
    xatsc__secmux_bypass(cfg, chip, xatsc);
    xatsc__secmux_tto(cfg, chip, xatsc);
    xlabclk__xbuffers__dft_mode(cfg, chip, xbuffers);
    for (int n = 0; n < 3; ++n) xlabclk__xclkgenX__pulgen_del_setting(cfg, chip, xclkgen[n], n);
    for (int n = 0; n < 3; ++n) xlabclk__xclkgenX__secmux_labclk_ens(cfg, chip, xclkgen[n], n);
    for (int n = 0; n < 3; ++n) xlabclk__xclkgenX__smxclk_inputs(cfg, chip, xclkgen[n], n);
    xlabclk__xtdf__smx_tdfdft(cfg, chip, xtdf);
    xclear_pkreg__secmux_synclr_sldorclr(cfg, chip, xclear);
    xclear_pkreg__secmux_synclr_source(cfg, chip, xclear);
    xclear_pkreg__secmux_sldorclr_source(cfg, chip, xclear);
    xclear_pkreg__secmux_lab_clr0(cfg, chip, xclear);
    xclear_pkreg__secmux_lab_clr1(cfg, chip, xclear);
    xbbias_inv__pwrmgmt_wbias_speed_dft(cfg, chip, xbbias);
    // There is no false result; failures surface as assertions or internal errors on the way here.
    return true;
}

namespace {
// The index n selects the enable line in the tables above, while setting and values come from the
// caller, so both must speak of the same clock: n = 1 reads the lsimb nodes and goes with
// smxclk1_ens and the LSIMB values.
void enable_select(const U2B2_CONFIG* cfg, DBCM_INSTANCE* inst, int n, const BCM_SYMBOL& setting,
                   const BCM_SYMBOL& direct, const BCM_SYMBOL& inverted) {
    set(inst, setting, routed(cfg, kEnableInv[n], kEnablePinv[n]) ? direct : inverted);
}
}  // namespace

void U2B2_XJ_LAB_LCB_SOLVER::xlabclk__xleim__smxclk0_ens(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("smxclk0_ens"), direct("LSIMC"), inverted("LSIMC_INV");
    enable_select(cfg, inst, 0, setting, direct, inverted);
}

void U2B2_XJ_LAB_LCB_SOLVER::xlabclk__xleim__smxclk1_ens(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("smxclk1_ens"), direct("LSIMB"), inverted("LSIMB_INV");
    enable_select(cfg, inst, 1, setting, direct, inverted);
}

void U2B2_XJ_LAB_LCB_SOLVER::xlabclk__xleim__smxclk2_ens(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("smxclk2_ens"), direct("LSIME"), inverted("LSIME_INV");
    enable_select(cfg, inst, 2, setting, direct, inverted);
}

// Only the global path is tested. The local value LSIMD is also what an unused multiplexer gets,
// so finding it on the chip does not prove that lsimd is routed.
void U2B2_XJ_LAB_LCB_SOLVER::xlabclk__xleim__smx_clkmx3(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("smx_clkmx3"), global("LABCLKB"), local("LSIMD");
    set(inst, setting, routed(cfg, "labclkb", "labclkb_int") ? global : local);
}

// Works like smx_clkmx3 for the other clock line: LABCLKA needs a routed step from labclka to
// labclka_int, and everything else gives LSIMA.
void U2B2_XJ_LAB_LCB_SOLVER::xlabclk__xleim__smx_clkmx6(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("smx_clkmx6"), global("LABCLKA"), local("LSIMA");
    set(inst, setting, routed(cfg, "labclka", "labclka_int") ? global : local);
}

// The setting name serves twice, as the key into the record's properties and as the name of the
// setting on the instance, so the two have to stay spelled alike.
void U2B2_XJ_LAB_LCB_SOLVER::write_secmux_tto_bto(const CONFIG* cfg, DBCM_INSTANCE* inst, const char* setting,
                                                  const char* enable, const char* disable) {
    // The starting value is the default: a record without the property gets the enable value. Only
    // an explicit false symbol disables, and a value that is neither symbol is an internal error.
    VSYM value = m_true;
    cfg->properties().find_symbol(VSYM(setting), value);
    if (value == m_true)
        set(inst, BCM_SYMBOL(setting), BCM_SYMBOL(enable));
    else if (value == m_false)
        set(inst, BCM_SYMBOL(setting), BCM_SYMBOL(disable));
    else
        VX_INTERNAL_ERRORF("Unknown %s setting: %s", setting, value.cname());
}

void U2B2_XJ_LAB_LCB_SOLVER::xatsc__secmux_bto(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    write_secmux_tto_bto(cfg, inst, "secmux_bto", "ENABLE_BTO", "DISABLE_BTO");
}

void U2B2_XJ_LAB_LCB_SOLVER::xatsc__secmux_tto(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    write_secmux_tto_bto(cfg, inst, "secmux_tto", "ENABLE_TTO", "DISABLE_TTO");
}

void U2B2_XJ_LAB_LCB_SOLVER::xatsc__secmux_bypass(const CONFIG*, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    // The flag is shared by all solver objects, so the notice appears once per process, however
    // many LABs are translated. The setting below is still written on each call.
    static bool warned = false;
    if (!warned) {
        warned = true;
        u2b2_netlist_debug("****** HACK WARNING ******");
        u2b2_netlist_debug("\t%s(%d) contains a hack by %s and is tracked by case %d", __FILE__, __LINE__,
                           "the fabric solver maintainers", 93141);
        u2b2_netlist_debug("\tDescription: %s.", "LAB attribute secmux_bypass is set to DISABLE_BYPASS");
        u2b2_netlist_debug("**** END HACK WARNING ****");
    }
    static const BCM_SYMBOL setting("secmux_bypass"), value("DISABLE_BYPASS");
    set(inst, setting, value);
}

// The value is fixed and does not depend on the record, as with smx_tdfdft and
// pwrmgmt_wbias_speed_dft below.
void U2B2_XJ_LAB_LCB_SOLVER::xlabclk__xbuffers__dft_mode(const CONFIG*, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("dft_mode"), value("DISABLE_DFT");
    set(inst, setting, value);
}

void U2B2_XJ_LAB_LCB_SOLVER::xlabclk__xclkgenX__pulgen_del_setting(const CONFIG* cfg, DBCM_CHIP*,
                                                                   DBCM_INSTANCE* inst, int /*n*/) {
    static const BCM_SYMBOL setting("pulgen_del_setting"), none("NO_PULGEN");
    static const BCM_SYMBOL delays[3] = {BCM_SYMBOL("NDLY0"), BCM_SYMBOL("NDLY1"), BCM_SYMBOL("NDLY2")};
    static const VSYM keys[3] = {VSYM("PULSE_DELAY_0"), VSYM("PULSE_DELAY_1"), VSYM("PULSE_DELAY_2")};
    // The generator number comes from the instance's name and the parameter n is ignored. For
    // xclkgen1 the key is PULSE_DELAY_1, and a value of 2 there selects NDLY2.
    const int gen = clkgen_number(inst);
    // Guards the keys table, which would otherwise be read at index -1.
    if (gen < 0) VX_INTERNAL_ERROR("Error");
    int32_t delay = 0;
    // An absent property is not the same as a delay of 0: absent selects NO_PULGEN, while 0
    // selects NDLY0.
    if (!cfg->properties().find_int32(keys[gen], delay)) {
        set(inst, setting, none);
        return;
    }
    // The property's value is used directly as an index into the three delays, so anything outside
    // 0 to 2 has to stop here.
    if (delay < 0 || delay > 2) VX_INTERNAL_ERROR("Error");
    set(inst, setting, delays[delay]);
}

// The enable counts as used only when its line's ~pinv node is routed on to this clock's enable
// output. For n = 2 that is the step from lsime~pinv to lab_clk2_ce.
void U2B2_XJ_LAB_LCB_SOLVER::xlabclk__xclkgenX__secmux_labclk_ens(const CONFIG* cfg, DBCM_CHIP*,
                                                                  DBCM_INSTANCE* inst, int n) {
    static const BCM_SYMBOL setting("secmux_labclk_ens"), used("ENLABCLK_ENS"), unused("DISLABCLK_ENS");
    VX_ASSERT_TEXT(n >= 0 && n < 3, "n >= 0 && n < 3");
    set(inst, setting, routed(cfg, kEnablePinv[n], kClockEnable[n]) ? used : unused);
}

void U2B2_XJ_LAB_LCB_SOLVER::xlabclk__xclkgenX__smxclk_inputs(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst,
                                                              int n) {
    static const BCM_SYMBOL setting("smxclk_inputs");
    static const BCM_SYMBOL values[2][2] = {{BCM_SYMBOL("CLK0MX"), BCM_SYMBOL("NCLK0MX")},
                                            {BCM_SYMBOL("CLK1MX"), BCM_SYMBOL("NCLK1MX")}};
    VX_ASSERT_TEXT(n >= 0 && n < 3, "n >= 0 && n < 3");
    // Source 1 needs labclkb_int routed to the stage and labclka_int not routed to it. If both or
    // neither are routed, source 0 is taken, so an unused clock ends up with a CLK0MX value.
    const int source = !routed(cfg, "labclka_int", kClockStage[n]) && routed(cfg, "labclkb_int", kClockStage[n]) ? 1 : 0;
    // Inversion is read from the step behind the stage, independently of the source. For n = 2,
    // with labclkb_int to A and A~inv to lab_clk2_clk as the routed steps, the result is
    // values[1][1], NCLK1MX.
    const int inverted = routed(cfg, kClockStageInv[n], kClockOutput[n]) ? 1 : 0;
    set(inst, setting, values[source][inverted]);
}

void U2B2_XJ_LAB_LCB_SOLVER::xlabclk__xtdf__smx_tdfdft(const CONFIG*, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("smx_tdfdft"), value("NREGSCAN");
    set(inst, setting, value);
}

void U2B2_XJ_LAB_LCB_SOLVER::xclear_pkreg__secmux_synclr_sldorclr(const CONFIG* cfg, DBCM_CHIP*,
                                                                  DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("secmux_synclr_sldorclr"), by_f("SLDORCLR_BY_D_EN_BY_F"), by_d("SLDORCLR_BY_D");
    // Either polarity of lsimf reaching lsimf~pinv counts as use of the F line.
    // xclear_pkreg__secmux_synclr_source tests the same two steps, so SLDORCLR_BY_D always goes
    // together with F_LOW; change the two conditions together.
    const bool f = routed(cfg, "lsimf~inv", "lsimf~pinv") || routed(cfg, "lsimf", "lsimf~pinv");
    set(inst, setting, f ? by_f : by_d);
}

void U2B2_XJ_LAB_LCB_SOLVER::xclear_pkreg__secmux_synclr_source(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("secmux_synclr_source"), inv("LSIMF1_INV"), direct("LSIMF1"), low("F_LOW");
    // The inverted step is tested first and wins if both are routed. With neither, the source is
    // tied to F_LOW.
    if (routed(cfg, "lsimf~inv", "lsimf~pinv"))
        set(inst, setting, inv);
    else if (routed(cfg, "lsimf", "lsimf~pinv"))
        set(inst, setting, direct);
    else
        set(inst, setting, low);
}

void U2B2_XJ_LAB_LCB_SOLVER::xclear_pkreg__secmux_sldorclr_source(const CONFIG* cfg, DBCM_CHIP*,
                                                                  DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("secmux_sldorclr_source"), inv("LSIMD_INV"), direct("LSIMD"), high("D_HIGH");
    // Same order of tests as for lsimf, but the idle value here is D_HIGH instead of a low one.
    // The line lsimd is also the local choice of smx_clkmx3, which does not look at these steps.
    if (routed(cfg, "lsimd~inv", "lsimd~pinv"))
        set(inst, setting, inv);
    else if (routed(cfg, "lsimd", "lsimd~pinv"))
        set(inst, setting, direct);
    else
        set(inst, setting, high);
}

namespace {
// A clear output's source: the local line, else the global line, each
// direct or inverted by its stage; the global line when neither is routed.
void clear_select(const U2B2_CONFIG* cfg, DBCM_INSTANCE* inst, const BCM_SYMBOL& setting, const char* local,
                  const char* global, const char* stage, const char* stage_pinv, const BCM_SYMBOL (&values)[4]) {
    // One polarity applies to whichever source is chosen, because the inversion lies behind the
    // stage where local and global lines meet. It is ignored when neither line reaches the stage.
    const bool direct = routed(cfg, stage, stage_pinv);
    // The local line takes precedence if both are routed. For lab_clr0, with lsimb routed to
    // dft_out2 but dft_out2 not routed to dft_out2~pinv, the result is values[1], LSIMB_INV.
    if (routed(cfg, local, stage))
        set(inst, setting, direct ? values[0] : values[1]);
    else if (routed(cfg, global, stage))
        set(inst, setting, direct ? values[2] : values[3]);
    else
        set(inst, setting, values[2]);
}
}  // namespace

void U2B2_XJ_LAB_LCB_SOLVER::xclear_pkreg__secmux_lab_clr0(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("secmux_lab_clr0");
    // The order is fixed by the indexes in clear_select: local, local inverted, global, global
    // inverted. An unused clear therefore gets LABCLKC, the third entry.
    static const BCM_SYMBOL values[4] = {BCM_SYMBOL("LSIMB"), BCM_SYMBOL("LSIMB_INV"), BCM_SYMBOL("LABCLKC"),
                                         BCM_SYMBOL("LABCLKC_INV")};
    clear_select(cfg, inst, setting, "lsimb", "labclkc", "dft_out2", "dft_out2~pinv", values);
}

void U2B2_XJ_LAB_LCB_SOLVER::xclear_pkreg__secmux_lab_clr1(const CONFIG* cfg, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("secmux_lab_clr1");
    // Same order as for lab_clr0, so an unused clear gets LABCLKD. Its local line lsimf is also
    // the one read for the synclr source, through different steps of the graph.
    static const BCM_SYMBOL values[4] = {BCM_SYMBOL("LSIMF"), BCM_SYMBOL("LSIMF_INV"), BCM_SYMBOL("LABCLKD"),
                                         BCM_SYMBOL("LABCLKD_INV")};
    clear_select(cfg, inst, setting, "lsimf", "labclkd", "dft_out3", "dft_out3~pinv", values);
}

void U2B2_XJ_LAB_LCB_SOLVER::xbbias_inv__pwrmgmt_wbias_speed_dft(const CONFIG*, DBCM_CHIP*, DBCM_INSTANCE* inst) {
    static const BCM_SYMBOL setting("pwrmgmt_wbias_speed_dft"), value("ENABLE_HS_WBIAS");
    set(inst, setting, value);
}
