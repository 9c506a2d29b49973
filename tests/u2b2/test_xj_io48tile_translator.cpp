// The 48-pad IO tile translator: its registrar, the grouping by the tile at
// an atom's top-level location, and the frame of the tile walk (lane
// wrappers' function mode, the centre's mode and its IO PLL, the refusals of
// unknown children and attributes), over the tile device of the creator's kit.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_instance.h"
#include "dbcm_intent.h"
#include "devcore_test_support.h"
#include "diagpost.h"
#include "u2b2_io48tile_test_support.h"
#include "u2b2_module.h"
#include "u2b2_xj_io48tile_translator_module.h"

using namespace io48test;
using devtest::internal_error_of;

// Reaches the translator's private steps.
struct U2B2_XJ_IO48TILE_TRANSLATOR_TEST_ACCESS {
    static void translate_io_center(U2B2_XJ_IO48TILE_TRANSLATOR_MODULE& t, U2B2_CONFIG* c, DBCM_CHIP* chip) {
        t.translate_io_center(c, chip);
    }
    static void translate_io_ioereg_top(U2B2_XJ_IO48TILE_TRANSLATOR_MODULE& t, U2B2_CONFIG* c, DBCM_CHIP* chip) {
        t.translate_io_ioereg_top(c, chip);
    }
};
using ACCESS = U2B2_XJ_IO48TILE_TRANSLATOR_TEST_ACCESS;

namespace {

class Io48TileTranslate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env().tables_loaded);
        ASSERT_TRUE(env().blocks_read) << env().load_error;
        // The attributes the frame writes: the wrappers' function mode and
        // the centre's tile mode.
        custom("io_lane_ddr_wrapper", "func_mode", {"DDR", "LVDS"});
        custom("io_lane_lvds_wrapper", "func_mode", {"DDR", "LVDS"});
        custom("io_center", "mode", {"TILE_DDR", "TILE_LVDS"});
        new_chip();
    }
    // A chip sized for the attributes the intents hold now.
    void new_chip() {
        m_chip.reset(new DBCM_SPARSE_CHIP(env().bcm.get()));
        env().chip = m_chip.get();
    }
    void custom(const char* block, const char* name, const std::vector<const char*>& values) {
        DBCM_INTENT* intent = env().bcm->get_or_create_intent(BCM_SYMBOL(block));
        if (intent->is_valid_attribute(BCM_SYMBOL(name))) return;
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(name), values.size(), 8);
        for (const char* v : values) a->add_setting(BCM_SYMBOL(v));
        a->set_default(BCM_SYMBOL(values.front()));
        intent->add_attribute(a);
    }
    U2B2_CONFIG* loaded_tile(const ATOMS& atoms, int x) {
        EXPECT_TRUE(env().load(atoms)) << env().load_error;
        return env().tile(x);
    }
    // The setting of `attribute` below the tile at x ("<unset>" when none).
    std::string setting(int x, const std::string& child, const char* attribute) {
        const char* tile = x == DDR_X ? "IO48_DDR_X1Y0" : "IO48_LVDS_X2Y0";
        U2B2_CONFIG* record = ENV::child(env().db.get_config(env().bcm->get_path(tile)->get_symbol()), child);
        if (!record) return "<no record>";
        DBCM_INSTANCE& instance = env().chip->get_instance(static_cast<const BCM_HPATH*>(record->get_hpath()));
        return instance.symbol_exists(BCM_SYMBOL(attribute)) ? instance.get_symbol(BCM_SYMBOL(attribute)).cname()
                                                              : "<unset>";
    }
    ENV& env() { return *m_env; }
    std::unique_ptr<ENV> m_env{new ENV()};
    std::unique_ptr<DBCM_CHIP> m_chip;
    U2B2_XJ_IO48TILE_TRANSLATOR_MODULE translator;
};

}  // namespace

TEST(XjIo48TileRegistrar, ModuleForFamiliesFortyOneAndTenOnly) {
    U2B2_XJ_IO48TILE_REGISTRAR* registrar = nullptr;
    for (U2B2_MODULE_REGISTRAR* r : U2B2_MODULE_REGISTRY::get_instance()->registrars())
        if (auto* x = dynamic_cast<U2B2_XJ_IO48TILE_REGISTRAR*>(r)) registrar = x;
    ASSERT_NE(nullptr, registrar) << "the library's registrar is registered";
    for (int family : {8, 9, 40}) EXPECT_EQ(nullptr, registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
    for (int family : {41, 10}) {
        std::unique_ptr<U2B2_MODULE> module(registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
        ASSERT_NE(nullptr, module);
        EXPECT_EQ(BCM_SYMBOL("io48tile"), module->get_type());
        EXPECT_NE(nullptr,
                  dynamic_cast<U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE*>(module->get_config_creator_module()));
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_IO48TILE_TRANSLATOR_MODULE*>(module->get_translator_module()));
        EXPECT_TRUE(module->run_on_empty_blocks());
    }
}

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
    std::set<unsigned> all{1, 2, 3, 4};
    ASSERT_EQ("", internal_error_of([&] { translator.group_atoms(&all, env().view.get(), env().bcm.get(), &env().db); }));
    EXPECT_EQ((std::vector<unsigned>{2, 3}), ENV::atoms_of(ddr)) << "a register inside the tile joins it too";
    EXPECT_EQ((std::vector<unsigned>{4}), ENV::atoms_of(lvds));
}

TEST_F(Io48TileTranslate, TileStopsAtTheLaneStepNotWrittenYet) {
    // The lane wrappers run first; the lane step, not written yet, stops the
    // walk with its own text instead of leaving the lane's settings unwritten.
    U2B2_CONFIG* tile = env().tile(DDR_X);
    ASSERT_NE(nullptr, tile);
    const std::string error = internal_error_of([&] { translator.translate(tile, env().chip); });
    EXPECT_NE(std::string::npos, error.find("are not built yet")) << error;
    EXPECT_EQ("DDR", setting(DDR_X, "xio_lane_ddr_wrapper_0", "func_mode"));
}

TEST_F(Io48TileTranslate, WrapperWritesItsFunctionModeWithTheWarningLine) {
    struct CASE {
        int x;
        const char* wrapper;
        const char* mode;
    } cases[] = {{DDR_X, "xio_lane_ddr_wrapper_0", "DDR"}, {LVDS_X, "xio_lane_lvds_wrapper_0", "LVDS"}};
    for (const CASE& c : cases) {
        MSG_CAPTURE capture;
        U2B2_CONFIG* tile = env().tile(c.x);
        ASSERT_NE(nullptr, tile);
        internal_error_of([&] { translator.translate(tile, env().chip); });
        EXPECT_EQ(c.mode, setting(c.x, c.wrapper, "func_mode")) << c.wrapper;
        EXPECT_TRUE(capture.has_debug("Warning arbitrarily setting bit: func_mode")) << c.wrapper;
    }
}

TEST_F(Io48TileTranslate, WrapperRefusesAnAttributeOtherThanItsFunctionMode) {
    custom("io_lane_ddr_wrapper", "zz_extra", {"A", "B"});
    new_chip();
    U2B2_CONFIG* tile = env().tile(DDR_X);
    ASSERT_NE(nullptr, tile);
    EXPECT_EQ("Unknown io_lane_ddr_wrapper attribute zz_extra",
              internal_error_of([&] { translator.translate(tile, env().chip); }));
}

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
        env().creator.populate_config(tile, nullptr, nullptr);
        U2B2_CONFIG* center = ENV::child(tile, "xio_center");
        ASSERT_NE(nullptr, center);
        // An LVDS tile's creator records its kind on the centre.
        if (c.x == LVDS_X) center->properties().set_symbol(VSYM("mode"), VSYM("TILE_LVDS"));
        MSG_CAPTURE capture;
        const std::string error =
            internal_error_of([&] { ACCESS::translate_io_center(translator, center, env().chip); });
        EXPECT_NE(std::string::npos, error.find("translate_iopll")) << error;
        EXPECT_EQ(c.mode, setting(c.x, "xio_center", "mode"));
        EXPECT_TRUE(capture.has_debug("PLL Atom ID 60"));
        EXPECT_EQ(std::vector<unsigned>{60}, ENV::atoms_of(ENV::child(tile, "xio_center/pm_iopll")));
        m_chip.reset();
        m_env.reset();
        m_env.reset(new ENV());
        SetUp();
    }
}

TEST_F(Io48TileTranslate, CentreWithoutAtomsOrIoPllIsRefusedAtItsPll) {
    ATOMS atoms;
    atoms.atom(2, "CALDRIX_IO_PAD", DDR_X, 5, PAD);
    U2B2_CONFIG* tile = loaded_tile(atoms, DDR_X);
    ASSERT_NE(nullptr, tile);
    U2B2_CONFIG* center = ENV::child(tile, "xio_center");
    EXPECT_EQ("has_atom(config)",
              internal_error_of([&] { ACCESS::translate_io_center(translator, center, env().chip); }));
    center->set_netlist_bridge(env().bridge.get());
    center->add_atom(2);
    EXPECT_EQ("atom_id != -1",
              internal_error_of([&] { ACCESS::translate_io_center(translator, center, env().chip); }));
}

TEST_F(Io48TileTranslate, IoRegisterTopHasNoSettingsAndHandsItsGpioRegisterOn) {
    U2B2_CONFIG* tile = env().tile(DDR_X);
    ASSERT_NE(nullptr, tile);
    U2B2_CONFIG* top = ENV::child(tile, "xio_lane_ddr_wrapper_0/xio_12_lane/ioereg_top_3_");
    ASSERT_NE(nullptr, top);
    const std::string error = internal_error_of([&] { ACCESS::translate_io_ioereg_top(translator, top, env().chip); });
    EXPECT_NE(std::string::npos, error.find("translate_io_")) << error;
    custom("io_ioereg_top", "zz_extra", {"A", "B"});
    new_chip();
    EXPECT_EQ("Unknown ioereg_top attribute zz_extra",
              internal_error_of([&] { ACCESS::translate_io_ioereg_top(translator, top, env().chip); }));
}
