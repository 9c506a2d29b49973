// The 48-pad IO tile translator: its registrar, the grouping by the tile at
// an atom's top-level location, and the frame of the tile walk (lane
// wrappers' function mode, the centre's mode and its IO PLL, the refusals of
// unknown children and attributes, the second pass's checks), over the tile
// device of the creator's kit; the setting steps below the frame are tested
// in test_xj_io48tile_settings.cpp.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "devcore_test_support.h"
#include "diagpost.h"
#include "u2b2_io48tile_test_support.h"
#include "u2b2_module.h"
#include "u2b2_xj_io48tile_translator_module.h"
#include "u2b2_xj_pll_translator_module.h"

using namespace io48test;
using devtest::internal_error_of;

// Reaches the translator's private steps.
struct U2B2_XJ_IO48TILE_TRANSLATOR_TEST_ACCESS {
    // Runs this single step on a record the test picks, so the step can be checked without the
    // tile walk around it, whose own bridge and atom netlist checks would otherwise end the run
    // first.
    static void translate_io_center(U2B2_XJ_IO48TILE_TRANSLATOR_MODULE& t, U2B2_CONFIG* c, DBCM_CHIP* chip) {
        t.translate_io_center(c, chip);
    }
    static void translate_iopll(U2B2_XJ_IO48TILE_TRANSLATOR_MODULE& t, U2B2_CONFIG* c, DBCM_CHIP* chip) {
        t.translate_iopll(c, chip);
    }
    static void translate_io_ioereg_top(U2B2_XJ_IO48TILE_TRANSLATOR_MODULE& t, U2B2_CONFIG* c, DBCM_CHIP* chip) {
        t.translate_io_ioereg_top(c, chip);
    }
};
using ACCESS = U2B2_XJ_IO48TILE_TRANSLATOR_TEST_ACCESS;

namespace {

// Each test starts with its own environment, chip and translator. Tests that loop over several
// cases rebuild the environment and the chip between them, while the one translator object serves
// all the cases of a test.
class Io48TileTranslate : public ::testing::Test {
protected:
    // Runs once by itself before each test and is called by hand after a test has replaced m_env.
    // The attributes live in the environment's BCM database, so a new environment has to be given
    // them again, and the chip comes last because it is built from them.
    void SetUp() override {
        ASSERT_TRUE(env().tables_loaded);
        ASSERT_TRUE(env().blocks_read) << env().load_error;
        // The attributes the frame writes: the wrappers' function mode and
        // the centre's tile mode.
        custom("io_lane_ddr_wrapper", "func_mode", {"DDR", "LVDS"});
        // The default is the first name, DDR, so a test that reads back LVDS from this block sees
        // a value that was written and not the default.
        custom("io_lane_lvds_wrapper", "func_mode", {"DDR", "LVDS"});
        custom("io_center", "mode", {"TILE_DDR", "TILE_LVDS"});
        new_chip();
    }
    // A chip sized for the attributes the intents hold now.
    void new_chip() {
        // The chip is built from the attributes the intents hold at this moment. A test that adds
        // an attribute later must call this again before it translates, and settings written into
        // the previous chip are gone with it.
        m_chip.reset(new DBCM_SPARSE_CHIP(env().bcm.get()));
        // The environment holds only a raw pointer and the fixture keeps ownership, so the pointer
        // is renewed with every new chip. Tests read env().chip at each call and do not keep a
        // copy of it.
        env().chip = m_chip.get();
    }
    // Adds an enumerated attribute to a block type, creating the intent if need be. The order of
    // the values matters: the first becomes the default, and the tests that select by parameter
    // value count positions in this list from 0.
    void custom(const char* block, const char* name, const std::vector<const char*>& values) {
        DBCM_INTENT* intent = env().bcm->get_or_create_intent(BCM_SYMBOL(block));
        // An attribute that exists already keeps its first list of settings, and a later call with
        // other values changes nothing. This is what lets several table rows name the same
        // attribute of a shared block type.
        if (intent->is_valid_attribute(BCM_SYMBOL(name))) return;
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(name), values.size(), 8);
        for (const char* v : values) a->add_setting(BCM_SYMBOL(v));
        a->set_default(BCM_SYMBOL(values.front()));
        intent->add_attribute(a);
    }
    // The counterpart of custom() for an attribute that holds a plain bit vector of `width` bits
    // instead of a named setting. Here too the first declaration stays, with its width.
    void direct(const char* block, const char* name, unsigned width) {
        DBCM_INTENT* intent = env().bcm->get_or_create_intent(BCM_SYMBOL(block));
        if (!intent->is_valid_attribute(BCM_SYMBOL(name)))
            intent->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL(name), width));
    }
    // A failed load is reported but does not stop the test, because EXPECT_TRUE is not fatal.
    // Callers therefore check the returned record for null before they use it.
    U2B2_CONFIG* loaded_tile(const ATOMS& atoms, int x) {
        EXPECT_TRUE(env().load(atoms)) << env().load_error;
        return env().tile(x);
    }
    // The setting of `attribute` below the tile at x ("<unset>" when none).
    std::string setting(int x, const std::string& child, const char* attribute) {
        // Two tiles are known here, and an x other than DDR_X is read as the LVDS tile. `child` is
        // a path relative to the tile, such as xio_center/pm_iopll.
        const char* tile = x == DDR_X ? "IO48_DDR_X1Y0" : "IO48_LVDS_X2Y0";
        U2B2_CONFIG* record = ENV::child(env().db.get_config(env().bcm->get_path(tile)->get_symbol()), child);
        if (!record) return "<no record>";
        DBCM_INSTANCE& instance = env().chip->get_instance(static_cast<const BCM_HPATH*>(record->get_hpath()));
        // An attribute without a symbol on this instance gives "<unset>", which is how the tests
        // tell a skipped attribute from one that was written.
        return instance.symbol_exists(BCM_SYMBOL(attribute)) ? instance.get_symbol(BCM_SYMBOL(attribute)).cname()
                                                              : "<unset>";
    }
    // The reference is good only until m_env is replaced, so looping tests call env() afresh after
    // each rebuild, and the records they took from the old environment must not be used again.
    ENV& env() { return *m_env; }
    // Declared ahead of the chip because members are destroyed in reverse order: the chip was
    // built on this environment's BCM database and has to go first.
    std::unique_ptr<ENV> m_env{new ENV()};
    std::unique_ptr<DBCM_CHIP> m_chip;
    U2B2_XJ_IO48TILE_TRANSLATOR_MODULE translator;
};

}  // namespace

// Finds the registrar in the global registry by its type, then checks which families it serves and
// what the module it creates is made of.
TEST(XjIo48TileRegistrar, ModuleForFamiliesFortyOneAndTenOnly) {
    U2B2_XJ_IO48TILE_REGISTRAR* registrar = nullptr;
    for (U2B2_MODULE_REGISTRAR* r : U2B2_MODULE_REGISTRY::get_instance()->registrars())
        if (auto* x = dynamic_cast<U2B2_XJ_IO48TILE_REGISTRAR*>(r)) registrar = x;
    ASSERT_NE(nullptr, registrar) << "the library's registrar is registered";
    // 40 and 9 lie directly below the served families 41 and 10, so a range test in place of the
    // two exact values would show up here.
    for (int family : {8, 9, 40}) EXPECT_EQ(nullptr, registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
    for (int family : {41, 10}) {
        // The test takes ownership of the created module, which is deleted at the end of each
        // pass.
        std::unique_ptr<U2B2_MODULE> module(registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
        ASSERT_NE(nullptr, module);
        EXPECT_EQ(BCM_SYMBOL("io48tile"), module->get_type());
        // A dynamic_cast of a null pointer gives null, so this check fails both when the module
        // has no creator and when the creator is of another type. The translator check below works
        // the same way.
        EXPECT_NE(nullptr,
                  dynamic_cast<U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE*>(module->get_config_creator_module()));
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_IO48TILE_TRANSLATOR_MODULE*>(module->get_translator_module()));
        EXPECT_TRUE(module->run_on_empty_blocks());
    }
}

// Two atoms lie at the DDR tile, one at the LVDS tile and one is a core atom. The flip-flop, atom
// 3, belongs to the DDR record because of where it is placed, although it is not an IO pad.
TEST_F(Io48TileTranslate, GroupingFilesEveryAtomInsideATileInTheTileRecord) {
    ATOMS atoms;
    atoms.core(1);
    atoms.atom(2, "CALDRIX_IO_PAD", DDR_X, 5, PAD).atom(3, "CALDRIX_FF", DDR_X, 5, FF_IN);
    atoms.atom(4, "CALDRIX_IOPLL", LVDS_X, -1, 2);
    ASSERT_TRUE(env().load(atoms)) << env().load_error;
    U2B2_CONFIG* ddr = env().tile(DDR_X);
    U2B2_CONFIG* lvds = env().tile(LVDS_X);
    ASSERT_NE(nullptr, ddr);
    ASSERT_NE(nullptr, lvds);
    for (U2B2_CONFIG* r : {ddr, lvds})
        for (unsigned a : ENV::atoms_of(r)) r->remove_atom(a);
    // Both tile records were emptied just above, so the lists compared below can come only from
    // group_atoms. Atom 1, the core atom, is offered along with the others and is expected in
    // neither list.
    std::set<unsigned> all{1, 2, 3, 4};
    ASSERT_EQ("", internal_error_of([&] { translator.group_atoms(&all, env().view.get(), env().bcm.get(), &env().db); }));
    EXPECT_EQ((std::vector<unsigned>{2, 3}), ENV::atoms_of(ddr)) << "a register inside the tile joins it too";
    EXPECT_EQ((std::vector<unsigned>{4}), ENV::atoms_of(lvds));
}

// Runs the whole walk three times with more of the netlist present each time. The first case lacks
// both bridge and atom netlist and reports the bridge, which fixes the order of the two checks.
TEST_F(Io48TileTranslate, TileWalksItsLanesThenNeedsBridgeAndAtomNetlist) {
    // The lane wrappers run in the first pass whatever the second finds.
    struct CASE {
        const char* label;
        bool bridge, atom_netlist;
        const char* error;
    } cases[] = {{"no bridge", false, false, "bridge != NULL"},
                 {"bridge without atom netlist", true, false, "atom_netlist != NULL"},
                 {"bridge and atom netlist", true, true, ""}};
    for (const CASE& c : cases) {
        // Only the last case loads a netlist, and it relies on that load to attach a usable bridge
        // to the tile. An empty atom list is enough for the walk to finish without an error.
        U2B2_CONFIG* tile = c.atom_netlist ? loaded_tile(ATOMS(), DDR_X) : env().tile(DDR_X);
        ASSERT_NE(nullptr, tile);
        // A bridge built from two null pointers exists but has no atom netlist behind it, so it
        // gets past the first check and stops at the second.
        U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP empty(nullptr, nullptr);
        if (c.bridge && !c.atom_netlist) tile->set_netlist_bridge(&empty);
        EXPECT_EQ(c.error, internal_error_of([&] { translator.translate(tile, env().chip); })) << c.label;
        // The setting is present even in the two cases that end in an error, which shows that the
        // lane wrappers are written before the bridge is looked at.
        EXPECT_EQ("DDR", setting(DDR_X, "xio_lane_ddr_wrapper_3", "func_mode")) << c.label;
        // The bridge may be the local object of this pass, so the tile lets go of it before
        // anything is torn down.
        tile->set_netlist_bridge(nullptr);
        // The chip goes before the environment it was built on. The separate m_env.reset() below
        // destroys the old environment before the new one is constructed; reset(new ENV()) alone
        // would have both alive at once.
        m_chip.reset();
        m_env.reset();
        m_env.reset(new ENV());
        SetUp();
    }
}

// Checks the mode of one wrapper on each kind of tile, together with the debug line that goes with
// the write.
TEST_F(Io48TileTranslate, WrapperWritesItsFunctionModeWithTheWarningLine) {
    struct CASE {
        int x;
        const char* wrapper;
        const char* mode;
    } cases[] = {{DDR_X, "xio_lane_ddr_wrapper_0", "DDR"}, {LVDS_X, "xio_lane_lvds_wrapper_0", "LVDS"}};
    for (const CASE& c : cases) {
        // A capture per pass keeps the messages of the two cases apart, so the DDR case's warning
        // cannot satisfy the LVDS case.
        MSG_CAPTURE capture;
        U2B2_CONFIG* tile = env().tile(c.x);
        ASSERT_NE(nullptr, tile);
        // The returned error is dropped. No bridge is attached here, so the walk is not expected
        // to finish, but the wrappers have been written by the time the bridge is checked.
        internal_error_of([&] { translator.translate(tile, env().chip); });
        EXPECT_EQ(c.mode, setting(c.x, c.wrapper, "func_mode")) << c.wrapper;
        EXPECT_TRUE(capture.has_debug("Warning arbitrarily setting bit: func_mode")) << c.wrapper;
    }
}

// The tile has no bridge here either, yet the expected text names the attribute: the refusal
// happens in the first pass, ahead of the bridge check.
TEST_F(Io48TileTranslate, WrapperRefusesAnAttributeOtherThanItsFunctionMode) {
    custom("io_lane_ddr_wrapper", "zz_extra", {"A", "B"});
    new_chip();
    U2B2_CONFIG* tile = env().tile(DDR_X);
    ASSERT_NE(nullptr, tile);
    EXPECT_EQ("Unknown io_lane_ddr_wrapper attribute zz_extra",
              internal_error_of([&] { translator.translate(tile, env().chip); }));
}

// Calls the centre's step directly and follows atom 60 from the loaded tile down to the PLL
// record. An empty error text also means that the IO PLL accepted its atom.
TEST_F(Io48TileTranslate, CentreWritesTheRecordedModeAndHandsTheIoPllOn) {
    struct CASE {
        int x;
        const char* mode;
    } cases[] = {{DDR_X, "TILE_DDR"}, {LVDS_X, "TILE_LVDS"}};
    for (const CASE& c : cases) {
        ATOMS atoms;
        atoms.atom(60, "CALDRIX_IOPLL", c.x, -1, 2);
        U2B2_CONFIG* tile = loaded_tile(atoms, c.x);
        ASSERT_NE(nullptr, tile);
        // The creator fills in the tile's records first, since the centre's step reads what was
        // recorded there. For the DDR case the test adds nothing further to the centre.
        env().creator.populate_config(tile, nullptr, nullptr);
        U2B2_CONFIG* center = ENV::child(tile, "xio_center");
        ASSERT_NE(nullptr, center);
        // An LVDS tile's creator records its kind on the centre.
        if (c.x == LVDS_X) center->properties().set_symbol(VSYM("mode"), VSYM("TILE_LVDS"));
        // Starts after the load and the creator's work, so the lines checked below come from the
        // translator and not from setting up the case.
        MSG_CAPTURE capture;
        EXPECT_EQ("", internal_error_of([&] { ACCESS::translate_io_center(translator, center, env().chip); }));
        EXPECT_TRUE(capture.has_debug("Translating iopll: pm_iopll"));
        EXPECT_EQ(c.mode, setting(c.x, "xio_center", "mode"));
        EXPECT_TRUE(capture.has_debug("PLL Atom ID 60"));
        // The test never adds the atom to the PLL record itself, so finding exactly atom 60 there
        // shows that the steps before or in the centre's translation passed it down.
        EXPECT_EQ(std::vector<unsigned>{60}, ENV::atoms_of(ENV::child(tile, "xio_center/pm_iopll")));
        m_chip.reset();
        m_env.reset();
        m_env.reset(new ENV());
        SetUp();
    }
}

// Walks through two refusals in order: first a centre that holds no atom at all, then one that
// holds an atom which is not an IO PLL.
TEST_F(Io48TileTranslate, CentreWithoutAtomsOrIoPllIsRefusedAtItsPll) {
    ATOMS atoms;
    atoms.atom(2, "CALDRIX_IO_PAD", DDR_X, 5, PAD);
    U2B2_CONFIG* tile = loaded_tile(atoms, DDR_X);
    ASSERT_NE(nullptr, tile);
    U2B2_CONFIG* center = ENV::child(tile, "xio_center");
    EXPECT_EQ("has_atom(config)",
              internal_error_of([&] { ACCESS::translate_io_center(translator, center, env().chip); }));
    // With a bridge and pad atom 2 the centre passes the has_atom check, but no IO PLL is found
    // among its atoms, so the id stays -1 and the next check refuses it.
    center->set_netlist_bridge(env().bridge.get());
    center->add_atom(2);
    EXPECT_EQ("atom_id != -1",
              internal_error_of([&] { ACCESS::translate_io_center(translator, center, env().chip); }));
}

// The same record is translated twice, first with no attribute on its block type and then with
// one. The record stays usable across new_chip() because it belongs to the environment and not to
// the chip.
TEST_F(Io48TileTranslate, IoRegisterTopHasNoSettingsAndHandsItsGpioRegisterOn) {
    U2B2_CONFIG* tile = env().tile(DDR_X);
    ASSERT_NE(nullptr, tile);
    U2B2_CONFIG* top = ENV::child(tile, "xio_lane_ddr_wrapper_0/xio_12_lane/ioereg_top_3_");
    ASSERT_NE(nullptr, top);
    // Blocks without attributes get no settings; the walk reaches them all.
    EXPECT_EQ("", internal_error_of([&] { ACCESS::translate_io_ioereg_top(translator, top, env().chip); }));
    custom("io_ioereg_top", "zz_extra", {"A", "B"});
    new_chip();
    // The message says ioereg_top although the block type is io_ioereg_top, unlike the lane
    // wrapper's message, which carries the full block name.
    EXPECT_EQ("Unknown ioereg_top attribute zz_extra",
              internal_error_of([&] { ACCESS::translate_io_ioereg_top(translator, top, env().chip); }));
}

// ---- the IO PLL ----------------------------------------------------------------------------------

TEST_F(Io48TileTranslate, IoPllWithoutAtomsIsPoweredDownAndWritesNothing) {
    U2B2_CONFIG* tile = env().tile(DDR_X);
    ASSERT_NE(nullptr, tile);
    U2B2_CONFIG* pll = ENV::child(tile, "xio_center/pm_iopll");
    ASSERT_NE(nullptr, pll);
    MSG_CAPTURE capture;
    EXPECT_EQ("", internal_error_of([&] { ACCESS::translate_iopll(translator, pll, env().chip); }));
    // Compares the complete list of debug lines, so an additional message of any kind fails the
    // test as well as a different one.
    EXPECT_EQ(std::vector<std::string>{"Powerdown iopll: pm_iopll"}, capture.debug_lines());
}

namespace {

using PLL = U2B2_XJ_PLL_TRANSLATOR_MODULE;

// The key of an attribute under a sub-instance ("<skipped>" when skipped,
// the internal error text when refused; "~" marks the reversed sense).
std::string key_of(const char* instance, const char* attribute, const char* parent = "") {
    std::string body;
    bool invert = false;
    bool kept = false;
    // key_body has three outcomes: it returns true with a key body, returns false for an attribute
    // to skip, or raises an internal error, whose text is kept here.
    const std::string error = internal_error_of([&] { kept = PLL::key_body(instance, attribute, parent, &body, &invert); });
    // Tested before `kept`, because a refused name leaves `kept` false too and would otherwise be
    // reported as skipped.
    if (!error.empty()) return error;
    if (!kept) return "<skipped>";
    // key_body leaves off the common iopll_ prefix, so it is put back here. The row expecting
    // iopll_mode thus stands for the body "mode".
    return (invert ? "~iopll_" : "iopll_") + body;
}

}  // namespace

// The instance name selects the rule and the attribute name is then rewritten by it. For
// xccnt_iopll4 the digit gives c_cnt_4, and dprio_c_m_cnt_hi_div_user loses its dprio_ and _user
// and has c_m_cnt replaced, which leaves c_cnt_4_hi_div. The digit 8 is accepted and 9 is refused.
TEST(XjPllKeys, KeysFromInstanceAndAttributeNames) {
    const struct {
        const char* instance;
        const char* attribute;
        // Names the counter that an xpm_fine_dly block sits under, which its own name does not
        // tell: xmcnt_iopll gives m_cnt and xccnt_iopll8 gives c_cnt_8, in either letter case. A
        // parent that is no counter, such as xvco_iopll, is refused.
        const char* parent;
        // Either a full key, "<skipped>" or the text of the refusal. The xref rows show all but
        // the skip: the key is what follows "pll_" in any letter case, so REF_PLL_CLK_SEL gives
        // CLK_SEL, a name without "pll_" is refused, and so is one with nothing after it.
        const char* key;
    } cases[] = {
        {"xpm_iopll", "iopll_mode", "", "iopll_mode"},
        {"xpm_iopll", "pll_bw_sel", "", "iopll_pll_bw_sel"},
        {"xclkin_sw", "clkin_0_src", "", "iopll_clkin_0_src"},
        {"xmcnt_iopll", "c_m_cnt_prst", "", "iopll_m_cnt_prst"},
        {"xccnt_iopll4", "dprio_c_m_cnt_hi_div_user", "", "iopll_c_cnt_4_hi_div"},
        {"xccnt_iopll8", "c_m_cnt_in_src", "", "iopll_c_cnt_8_in_src"},
        {"xccnt_iopll9", "c_m_cnt_in_src", "", "Unrecognized attribute"},
        {"xccnt_iopll0", "c_m_cnt_other", "", "Unrecognized attribute"},
        {"xpm_fine_dly", "pll_dly_enable_disable", "xccnt_iopll4", "<skipped>"},
        {"xpm_fine_dly", "c_pll_fine_dly", "XCCNT_IOPLL4", "iopll_c_cnt_4_fine_dly"},
        {"xpm_fine_dly", "m_pll_coarse_dly", "xmcnt_iopll", "iopll_m_cnt_coarse_dly"},
        {"xpm_fine_dly", "c_pll_fine_dly", "xvco_iopll", "Unrecognized counter attribute"},
        {"xfine_dly_n", "pll_dly_enable_disable", "", "<skipped>"},
        {"xfine_dly_n", "pll_fine_dly", "", "iopll_n_cnt_fine_dly"},
        {"xfine_dly_2", "pll_dly_enable_disable", "", "iopll_pll_dly_2_enable"},
        {"xfine_dly_2", "pll_fine_dly", "", "iopll_pll_fine_dly_2"},
        {"xextclk1", "pll_extclk_0_0_cnt_src", "", "iopll_extclk_1_cnt_src"},
        {"xextclk0", "pll_extclk_prgmnvrt", "", "iopll_extclk_0_invert"},
        {"xextclk0", "pll_extclk_other", "", "Unrecognized attribute"},
        {"xchgpmplf_iopll", "pll_lf_testen", "", "<skipped>"},
        {"xchgpmplf_iopll", "pll_cp_comp", "", "~iopll_pll_cp_comp"},
        {"xchgpmplf_iopll", "pll_cp_current", "", "iopll_pll_cp_current"},
        {"xvco_iopll", "dft_vco_ph5_up_ndwn", "", "iopll_dft_vco_ph5_en"},
        {"xlockf", "pll_lock_fltr_cfg", "", "iopll_lock_fltr_cfg"},
        {"xref", "REF_PLL_CLK_SEL", "", "iopll_CLK_SEL"},
        {"xref", "ref_clk_sel", "", "prefix_pos != STL_STRING::npos"},
        {"xref", "pll_", "", "!value->empty()"},
        {"xatb_iopll", "iopll_atb", "", "iopll_atb"},
        {"xatb_iopll", "other", "", "Unrecognized attribute"},
        {"xfpll_ctrl", "vccr_pd", "", "~iopll_vccr_pd_en"},
        {"xfpll_ctrl", "plniotri_override", "", "iopll_dft_plniotri_override"},
        {"xfpll_ctrl", "nreset_prgmnvrt", "", "iopll_nreset_invert"},
        {"xfpll_ctrl", "pll_slf_rst", "", "iopll_slf_rst"},
        {"xfpll_ctrl", "pll_other", "", "iopll_pll_other"},
        {"xvreg_1v1", "vccdreg_output", "", "iopll_vreg1_output"},
        {"xvreg_1v1", "other", "", "Unrecognized attribute"},
        {"xsomething", "a", "", "Unrecognized attribute"},
        // The sample device's delay attributes: buffers, counter delays, output and reference-counter delays.
        {"xref", "pll_ref_buf_dly", "", "iopll_ref_buf_dly"},
        {"xfb", "pll_cmp_buf_dly", "", "iopll_cmp_buf_dly"},
        {"xpm_fine_dly", "pll_fine_dly", "xmcnt_iopll", "iopll_m_cnt_fine_dly"},
        {"xpm_fine_dly", "pll_coarse_dly", "xccnt_iopll8", "iopll_c_cnt_8_coarse_dly"},
        {"xfine_dly_3", "pll_coarse_dly", "", "iopll_pll_coarse_dly_3"},
        {"xfine_dly_n", "pll_coarse_dly", "", "iopll_n_cnt_coarse_dly"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.key, key_of(c.instance, c.attribute, c.parent)) << c.instance << " / " << c.attribute;
}

// A time becomes a position by integer division with a step that depends on the name, matched
// without regard to case. Fine delays use 50, so 449 gives 8, and -49 gives 0 and is still
// accepted.
TEST(XjPllKeys, TimePositionsByDebugNameAndNegativeTimesRefused) {
    EXPECT_EQ(8, PLL::time_position("TIME_IOPLL_PLL_FINE_DLY_2", 449));
    EXPECT_EQ(0, PLL::time_position("time_iopll_c_cnt_4_coarse_dly", 199));
    EXPECT_EQ(3, PLL::time_position("TIME_IOPLL_REF_BUF_DLY", 3999));
    EXPECT_EQ(0, PLL::time_position("TIME_IOPLL_M_CNT_FINE_DLY", -49)) << "truncated toward zero";
    // A name that is not known returns -1 quietly, whereas a known name whose time falls to -1 or
    // lower raises an error: at a step of 50, -60 gives -1 and -120 gives -2.
    EXPECT_EQ(-1, PLL::time_position("TIME_IOPLL_OTHER", 100));
    // -1 and every position below it are refused alike.
    for (int64_t t : {-60, -120, -100000})
        EXPECT_EQ("time_key != -1", internal_error_of([&] { PLL::time_position("TIME_IOPLL_N_CNT_FINE_DLY", t); }))
            << t;
}

// Drives the PLL translator directly and removes one obstacle at a time: no atom, a record of the
// wrong kind, an intent without attributes, and finally an attribute that has no key.
TEST_F(Io48TileTranslate, IoPllTranslatorChecksItsRecordAndRefusesNamesOutsideItsKeyTable) {
    ATOMS atoms;
    atoms.atom(60, "CALDRIX_IOPLL", DDR_X, -1, 2);
    U2B2_CONFIG* tile = loaded_tile(atoms, DDR_X);
    ASSERT_NE(nullptr, tile);
    tile->set_netlist_bridge(env().bridge.get());
    U2B2_CONFIG* pll = ENV::child(tile, "xio_center/pm_iopll");
    ASSERT_NE(nullptr, pll);
    U2B2_XJ_PLL_TRANSLATOR_MODULE translator_of_pll;
    pll->set_netlist_bridge(env().bridge.get());
    EXPECT_EQ("iopll_atom_id != -1", internal_error_of([&] { translator_of_pll.translate(pll, env().chip); }));
    // The centre holds no atom either, but the refusal is about the intent's name, so the name is
    // checked before the atom is looked for.
    EXPECT_EQ("intent.get_name() == pm_iopll",
              internal_error_of([&] { translator_of_pll.translate(ENV::child(tile, "xio_center"), env().chip); }));
    pll->add_atom(60);
    EXPECT_EQ("", internal_error_of([&] { translator_of_pll.translate(pll, env().chip); }))
        << "an intent without attributes writes nothing";
    // The instance's own name is none of the key table's sub-instance names.
    custom("pm_iopll", "pll_bw_sel", {"LOW", "HIGH"});
    new_chip();
    MSG_CAPTURE capture;
    EXPECT_EQ("Unrecognized attribute", internal_error_of([&] { translator_of_pll.translate(pll, env().chip); }));
    EXPECT_TRUE(capture.has_debug(
        "Invalid attribute type: BCM instance = pm_iopll, BCM attribute = pll_bw_sel, atom attribute = iopll_"));
}

// Writes each kind of parameter through to the chip and reads the setting back. The cases differ
// only in the two delay times, the last two being times that have no setting.
TEST_F(Io48TileTranslate, IoPllSettingRulesOfTheFourParameterKinds) {
    // The sub-instances' attributes: enumerated, Boolean (one inverted),
    // time positions, a DIRECT one; the DPS block keeps its settings.
    auto attributes = [&] {
        // These declarations go into the current environment's BCM database, so the lambda has to
        // run again after each rebuild, and it ends with a new chip that has room for them.
        custom("iopll_core", "pll_bw_sel", {"LOW", "MEDIUM", "HIGH"});
        custom("iopll_charge_pump", "pll_cp_comp", {"FIRST", "SECOND"});
        custom("iopll_fine_dly", "pll_dly_enable_disable", {"DLY_OFF", "DLY_ON"});
        custom("iopll_fine_dly", "pll_fine_dly", {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9"});
        // The reference counter's delay: a block type of its own, here with
        // an enable, which the translator skips.
        custom("iopll_ncnt_fine_dly", "pll_dly_enable_disable", {"DLY_OFF", "DLY_ON"});
        custom("iopll_ncnt_fine_dly", "pll_fine_dly", {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9"});
        direct("iopll_counter", "dprio_c_m_cnt_hi_div_user", 4);
        custom("pm_dprio_dps_iopll", "dps_mode", {"A", "B"});
        new_chip();
    };
    const struct {
        // At 50 per position, 449 selects position 8 (D8), 99 selects position 1 (D1) and 49
        // selects position 0 (D0). -120 gives -2 and is refused as negative.
        int fine_2, fine_n;  // the two fine delays' times
        const char* error;
        const char *dly_2, *dly_n;
    } cases[] = {{449, 99, "", "D8", "D1"},
                 {49, 0, "", "D0", "D0"},
                 {-120, 0, "time_key != -1", "", ""},
                 {500, 0, "!setting_iter->done()", "", ""}};  // position 10 of 10 settings
    for (const auto& c : cases) {
        // Every case starts from an empty chip and an unused atom, so a setting left by the
        // previous case cannot make this one pass. attributes() comes after SetUp(), which has to
        // prepare the new environment first.
        m_chip.reset();
        m_env.reset();
        m_env.reset(new ENV());
        SetUp();
        attributes();
        ATOMS atoms;
        atoms.atom(60, "CALDRIX_IOPLL", DDR_X, -1, 2)
            .param("enum", 8540, 2)
            .param("bool", 711, 1)
            .param("bool", 714, 1)
            .param("time", 8, c.fine_2)
            .param("time", 4, c.fine_n)
            .param("int", 528, 13);
        // The other output delays (enables 712, 713, 715; fine delays 6, 7,
        // 9) and the other counters' high divides (518: feedback, 520 + 2k:
        // output counter k).
        for (int key : {712, 713, 715}) atoms.param("bool", key, 0);
        for (int key : {6, 7, 9}) atoms.param("time", key, 0);
        // 528 is left out because it is 520 + 2 * 4, the high divide of output counter 4, and was
        // given the value 13 above. The loop covers the feedback counter and output counters 0 to
        // 8.
        for (int key = 518; key <= 536; key += 2)
            if (key != 528) atoms.param("int", key, 1);
        U2B2_CONFIG* tile = loaded_tile(atoms, DDR_X);
        ASSERT_NE(nullptr, tile);
        U2B2_CONFIG* pll = ENV::child(tile, "xio_center/pm_iopll");
        ASSERT_NE(nullptr, pll);
        // The PLL translator is called without the centre's step in front of it, so the test files
        // the atom in the PLL record itself.
        pll->add_atom(60);
        // B is not the default of dps_mode, so finding it again afterwards rules out both an
        // overwrite and a return to the default.
        env().chip->get_instance(static_cast<const BCM_HPATH*>(ENV::child(pll, "xdprio")->get_hpath()))
            .set_symbol(BCM_SYMBOL("dps_mode"), BCM_SYMBOL("B"));
        U2B2_XJ_PLL_TRANSLATOR_MODULE translator_of_pll;
        EXPECT_EQ(c.error, internal_error_of([&] { translator_of_pll.translate(pll, env().chip); })) << c.fine_2;
        // A refused case has no settings to compare, and its two expected delays are empty
        // strings.
        if (*c.error) continue;
        const std::string base = "xio_center/pm_iopll/";
        EXPECT_EQ("HIGH", setting(DDR_X, base + "xpm_iopll", "pll_bw_sel"));
        // The key has the reversed sense, so the parameter value 1 selects position 0, the name
        // FIRST.
        EXPECT_EQ("FIRST", setting(DDR_X, base + "xchgpmplf_iopll", "pll_cp_comp")) << "true, inverted";
        EXPECT_EQ("DLY_ON", setting(DDR_X, base + "xfine_dly_2", "pll_dly_enable_disable"));
        EXPECT_EQ(c.dly_2, setting(DDR_X, base + "xfine_dly_2", "pll_fine_dly"));
        EXPECT_EQ(c.dly_n, setting(DDR_X, base + "xfine_dly_n", "pll_fine_dly"));
        // The enable was declared for this block type, so "<unset>" means that the translator
        // passed over it and not that the attribute is unknown.
        EXPECT_EQ("<unset>", setting(DDR_X, base + "xfine_dly_n", "pll_dly_enable_disable")) << "skipped";
        EXPECT_EQ("B", setting(DDR_X, base + "xdprio", "dps_mode")) << "the DPS block is left alone";
        DBCM_INSTANCE& counter =
            env().chip->get_instance(static_cast<const BCM_HPATH*>(ENV::child(pll, "xccnt_iopll4")->get_hpath()));
        EXPECT_EQ("1101", counter.get_bitvec(BCM_SYMBOL("dprio_c_m_cnt_hi_div_user")).to_string()) << "13, bit 0 last";
    }
}

// The rest of the IO PLL's key set, one attribute of each sub-instance kind
// and each kind of parameter: the setting each parameter value selects. The
// attributes of a block type shared by several sub-instances (counters,
// external clocks, regulators) read a parameter under every one of them.
TEST_F(Io48TileTranslate, IoPllSettingRulesOverTheWholeKeySet) {
    // A Boolean parameter selects by position, 0 for OFF and 1 for ON. Attributes with reversed
    // sense swap the two, as vccr_pd does below, where 1 selects the first name.
    const std::vector<const char*> off_on = {"OFF", "ON"};
    // For an enum the value is the position in `settings`, so iopll_mode with 2 selects
    // IOPLL_LVDS. A time is divided first: 450 for the coarse delay of xfine_dly_n gives C2. A
    // DIRECT attribute takes the number itself, cut to its width.
    const struct {
        const char* path;  // below pm_iopll
        const char* block;
        const char* attribute;
        // Where this is empty and the width is 0 as well, the row adds no declaration and uses the
        // one made by another row for the same block type, as xextclk0 does with the list given
        // under xextclk1.
        std::vector<const char*> settings;  // empty: DIRECT of `width` bits
        unsigned width;
        const char* kind;
        const char* key;  // nullptr: the translator reads none
        int value;
        // Bit vectors are written with bit 0 last. 300 is 256 + 44, so 8 bits keep 44, which reads
        // 00101100.
        const char* expected;
    } cases[] = {
        {"xpm_iopll", "iopll_core", "iopll_mode", {"IOPLL_DIRECT", "IOPLL_COMPENSATED", "IOPLL_LVDS"}, 0, "enum",
         "iopll_mode", 2, "IOPLL_LVDS"},
        {"xclkin_sw", "iopll_clkin_sw", "clkin_1_src", {"IOCLKIN_0", "IOCLKIN_1", "IOCLKIN_2", "IOCLKIN_3", "CORECLKIN"},
         0, "enum", "iopll_clkin_1_src", 4, "CORECLKIN"},
        {"xpm_pll_so", "iopll_scan_out", "so_enable", off_on, 0, "bool", "iopll_so_enable", 1, "ON"},
        {"xextclk1", "iopll_extclk", "pll_extclk_0_0_cnt_src", {"EXTCLK_C_CNT_0", "EXTCLK_C_CNT_1", "EXTCLK_C_CNT_2",
         "EXTCLK_C_CNT_3"}, 0, "enum", "iopll_extclk_1_cnt_src", 3, "EXTCLK_C_CNT_3"},
        {"xextclk0", "iopll_extclk", "pll_extclk_0_0_cnt_src", {}, 0, "enum", "iopll_extclk_0_cnt_src", 0,
         "EXTCLK_C_CNT_0"},
        {"xextclk0", "iopll_extclk", "pll_extclk_enable", off_on, 0, "bool", "iopll_extclk_0_enable", 1, "ON"},
        {"xextclk1", "iopll_extclk", "pll_extclk_enable", off_on, 0, "bool", "iopll_extclk_1_enable", 0, "OFF"},
        {"xextclk0", "iopll_extclk", "pll_extclk_invert", off_on, 0, "bool", "iopll_extclk_0_invert", 0, "OFF"},
        {"xextclk1", "iopll_extclk", "pll_extclk_invert", off_on, 0, "bool", "iopll_extclk_1_invert", 1, "ON"},
        {"xvco_iopll", "iopll_vco", "dft_vco_ph6_up_ndwn", {"VCO_PH_DOWN", "VCO_PH_UP"}, 0, "bool",
         "iopll_dft_vco_ph6_en", 1, "VCO_PH_UP"},
        {"xtestmux", "iopll_testmux", "pll_testmux_sel", {"TESTMUX_OFF", "TESTMUX_VCO", "TESTMUX_REF", "TESTMUX_FB"},
         0, "enum", "iopll_testmux_sel", 3, "TESTMUX_FB"},
        {"xncnt_iopll", "iopll_ncnt", "pll_n_cnt_hi_div", {}, 8, "int", "iopll_n_cnt_hi_div", 5, "00000101"},
        {"xncnt_iopll", "iopll_ncnt", "pll_n_cnt_bypass_en", off_on, 0, "bool", "iopll_n_cnt_bypass_en", 1, "ON"},
        {"xlockf", "iopll_lockf", "pll_lock_fltr_cfg", {}, 12, "int", "iopll_lock_fltr_cfg", 100, "000001100100"},
        {"xdllout", "iopll_dllout", "pll_dll_src", {"DLL_SRC_OFF", "DLL_SRC_C_CNT_0", "DLL_SRC_C_CNT_1", "DLL_SRC_VCO"},
         0, "enum", "iopll_dll_src", 3, "DLL_SRC_VCO"},
        {"xatb_iopll", "iopll_test_bus", "iopll_atb", {"ATB_OFF", "ATB_VCTRL", "ATB_VREF"}, 0, "enum", "iopll_atb", 2,
         "ATB_VREF"},
        {"xvreg_1v0", "iopll_vreg", "vccdreg_output", {"VREG_NOMINAL", "VREG_RAISED", "VREG_LOWERED", "VREG_BYPASS"},
         0, "enum", "iopll_vreg0_output", 0, "VREG_NOMINAL"},
        {"xvreg_1v1", "iopll_vreg", "vccdreg_output", {}, 0, "enum", "iopll_vreg1_output", 3, "VREG_BYPASS"},
        {"xfpll_ctrl", "iopll_ctrl", "vccr_pd", {"VCCR_PD_ON", "VCCR_PD_OFF"}, 0, "bool", "iopll_vccr_pd_en", 1,
         "VCCR_PD_ON"},  // inverted
        {"xfpll_ctrl", "iopll_ctrl", "plniotri_override", off_on, 0, "bool", "iopll_dft_plniotri_override", 1, "ON"},
        {"xfpll_ctrl", "iopll_ctrl", "nreset_prgmnvrt", off_on, 0, "bool", "iopll_nreset_invert", 0, "OFF"},
        {"xfpll_ctrl", "iopll_ctrl", "pll_enable", off_on, 0, "bool", "iopll_enable", 1, "ON"},
        {"xfpll_ctrl", "iopll_ctrl", "pll_slf_rst", off_on, 0, "bool", "iopll_slf_rst", 1, "ON"},
        {"xfpll_ctrl", "iopll_ctrl", "pll_test_enable", off_on, 0, "bool", "iopll_test_enable", 0, "OFF"},
        {"xmcnt_iopll", "iopll_counter", "c_m_cnt_in_src", {"CNT_IN_PH_MUX", "CNT_IN_CASCADE", "CNT_IN_TEST"}, 0,
         "enum", "iopll_m_cnt_in_src", 1, "CNT_IN_CASCADE"},
        {"xccnt_iopll7", "iopll_counter", "c_m_cnt_ph_mux_prst", {}, 3, "int", "iopll_c_cnt_7_ph_mux_prst", 5, "101"},
        {"xccnt_iopll0", "iopll_counter", "c_m_cnt_prst", {}, 8, "int", "iopll_c_cnt_0_prst", 300,
         "00101100"},  // bits 0 to 7 of 300
        {"xmcnt_iopll", "iopll_counter", "dprio_c_m_cnt_bypass_en", off_on, 0, "bool", "iopll_m_cnt_bypass_en", 0,
         "OFF"},
        {"xccnt_iopll8", "iopll_counter", "dprio_c_m_cnt_even_duty_en", off_on, 0, "bool",
         "iopll_c_cnt_8_even_duty_en", 1, "ON"},
        {"xfine_dly_n", "iopll_ncnt_fine_dly", "pll_coarse_dly", {"C0", "C1", "C2", "C3"}, 0, "time",
         "iopll_n_cnt_coarse_dly", 450, "C2"},
        {"xfine_dly_n", "iopll_ncnt_fine_dly", "pll_dly_enable_disable", off_on, 0, "", nullptr, 0, "<unset>"},
    };
    // All attributes are declared before the chip is built, so the order of the rows does not
    // matter. For a shared block type, the first row to declare an attribute decides its settings.
    for (const auto& c : cases) {
        if (c.width) direct(c.block, c.attribute, c.width);
        else if (!c.settings.empty()) custom(c.block, c.attribute, c.settings);
    }
    new_chip();
    // Every parameter the counters' attributes read under each of the ten
    // counters, 0 unless a case gives it, and those of the cases.
    std::map<std::pair<std::string, std::string>, int> params;
    // The counters share one block type, so an attribute declared for one row exists on all ten of
    // them, and the translator looks up a parameter for each. The zeros supply those that no case
    // mentions.
    for (const char* counter : {"m_cnt", "c_cnt_0", "c_cnt_1", "c_cnt_2", "c_cnt_3", "c_cnt_4", "c_cnt_5", "c_cnt_6",
                                "c_cnt_7", "c_cnt_8"}) {
        const std::string prefix = std::string("iopll_") + counter;
        params[{"enum", prefix + "_in_src"}] = 0;
        params[{"int", prefix + "_ph_mux_prst"}] = 0;
        params[{"int", prefix + "_prst"}] = 0;
        params[{"bool", prefix + "_bypass_en"}] = 0;
        params[{"bool", prefix + "_even_duty_en"}] = 0;
    }
    // Must follow the zero fill, because assigning through the map replaces a zero under the same
    // kind and key. Each pair therefore reaches the atom once, with the case's value. The row with
    // a null key is left out, since a std::string cannot be built from a null pointer.
    for (const auto& c : cases)
        if (c.key) params[{c.kind, c.key}] = c.value;
    ATOMS atoms;
    atoms.atom(60, "CALDRIX_IOPLL", DDR_X, -1, 2);
    for (const auto& p : params) atoms.named_param(p.first.first.c_str(), p.first.second, p.second);
    U2B2_CONFIG* tile = loaded_tile(atoms, DDR_X);
    ASSERT_NE(nullptr, tile);
    U2B2_CONFIG* pll = ENV::child(tile, "xio_center/pm_iopll");
    ASSERT_NE(nullptr, pll);
    // As in the previous test, the atom is filed by hand because the centre's step is not part of
    // this run.
    pll->add_atom(60);
    U2B2_XJ_PLL_TRANSLATOR_MODULE translator_of_pll;
    // A fatal check, because a translation that stopped halfway would leave part of the settings
    // unwritten and make the comparisons below fail for the wrong reason.
    ASSERT_EQ("", internal_error_of([&] { translator_of_pll.translate(pll, env().chip); }));
    for (const auto& c : cases) {
        const std::string path = std::string("xio_center/pm_iopll/") + c.path;
        // DIRECT attributes are compared as bit strings, the others by the name of their setting.
        if (c.width) {
            DBCM_INSTANCE& instance =
                env().chip->get_instance(static_cast<const BCM_HPATH*>(ENV::child(tile, path)->get_hpath()));
            EXPECT_EQ(c.expected, instance.get_bitvec(BCM_SYMBOL(c.attribute)).to_string()) << c.path << " " << c.key;
        } else {
            // The label uses the attribute and not the key here, since the key is null in the row
            // for the skipped enable. Rows with a width all have a key, so the branch above can
            // print it.
            EXPECT_EQ(c.expected, setting(DDR_X, path, c.attribute)) << c.path << " " << c.attribute;
        }
    }
}
