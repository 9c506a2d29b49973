// The Caldrix logic-block module: its registrar, the ALM port bindings, the
// LUT-mask type and the pin rotations, the per-ALM settings of an empty
// record, and whole blocks of the family-41 design of LABs
// (tests/data/u2b2/caldrix_labs*) translated after the creator's population.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "startupopts.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_lcb_test_support.h"
#include "u2b2_mapping_test_support.h"
#include "u2b2_netlist_factory.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_solver_test_support.h"
#include "u2b2_work_dir.h"
#include "u2b2_xj_lab_config_creator_module.h"
#include "u2b2_xj_lab_translator_module.h"
#include "vx_test_support.h"

namespace {

std::string fixture(const char* name) { return std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name; }

using devtest::internal_error_of;

// A device with one LAB "LAB_X1_Y1": the control-block elements with the
// settings of h/data/u2b2/lcb_settings.tsv (and the idle clock settings),
// two halves of five ALMs, each with its LUT, output and register elements.
std::unique_ptr<DBCM_DEVICE> make_xj_lab_device() {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("xjlabdev"));
    // Makes a block type with one input and one output and returns a raw pointer for
    // add_sub_block. The lambda holds the device by reference, so it must not be used once the
    // device is returned.
    auto block = [&d](const char* name) {
        IHC_BLOCK* b = d->create_block(BCM_SYMBOL(name));
        b->add_port("i", IHC_PORT_TYPE_INPUT);
        b->add_port("o", IHC_PORT_TYPE_OUTPUT);
        return b;
    };
    // One block per element type. The same pointer is added under several names below, for example
    // as xclkgen0 to xclkgen2, which gives three elements of one type with the same attributes.
    std::map<std::string, IHC_BLOCK*> leaves;
    for (const char* t : {"lcb_xleim", "lcb_xatsc", "lcb_xbuffers", "lcb_xclkgen", "lcb_xtdf", "lcb_xclear_pkreg",
                          "lcb_xbbias_inv", "xj_xlut", "xj_xleout", "xj_xreg"})
        leaves[t] = block(t);
    IHC_BLOCK* labclk = block("lcb_xlabclk");
    labclk->add_sub_block(leaves["lcb_xleim"], "xleim");
    labclk->add_sub_block(leaves["lcb_xbuffers"], "xbuffers");
    labclk->add_sub_block(leaves["lcb_xclkgen"], "xclkgen0");
    labclk->add_sub_block(leaves["lcb_xclkgen"], "xclkgen1");
    labclk->add_sub_block(leaves["lcb_xclkgen"], "xclkgen2");
    labclk->add_sub_block(leaves["lcb_xtdf"], "xtdf");
    IHC_BLOCK* secmux = block("lcb_xsecmux");
    secmux->add_sub_block(labclk, "xlabclk");
    secmux->add_sub_block(leaves["lcb_xatsc"], "xatsc");
    secmux->add_sub_block(leaves["lcb_xclear_pkreg"], "xclear_pkreg");
    secmux->add_sub_block(leaves["lcb_xbbias_inv"], "xbbias_inv");
    IHC_BLOCK* ale = block("xj_xale");
    ale->add_sub_block(leaves["xj_xlut"], "xlut");
    ale->add_sub_block(leaves["xj_xleout"], "xleout0");
    ale->add_sub_block(leaves["xj_xleout"], "xleout1");
    ale->add_sub_block(leaves["xj_xreg"], "xreg0");
    ale->add_sub_block(leaves["xj_xreg"], "xreg1");
    IHC_BLOCK* half = block("xj_xhalf");
    // Five ALMs per half, and the one half type is placed twice in the LAB. The ten ALMs thus
    // share their block types but have paths of their own, and the bottom half counts from xale0
    // again.
    for (int a = 0; a < 5; ++a) half->add_sub_block(ale, ("xale" + std::to_string(a)).c_str());
    IHC_BLOCK* lab = block("la_lab");
    lab->add_sub_block(secmux, "xsecmux");
    lab->add_sub_block(half, "xtophalf");
    lab->add_sub_block(half, "xbothalf");
    // The intents must exist before the loop below calls get_intent() to attach attributes to
    // them.
    for (const char* t : {"lcb_xleim", "lcb_xatsc", "lcb_xbuffers", "lcb_xclkgen", "lcb_xtdf", "lcb_xclear_pkreg",
                          "lcb_xbbias_inv", "lcb_xlabclk", "lcb_xsecmux", "xj_xlut", "xj_xleout", "xj_xreg", "xj_xale",
                          "xj_xhalf", "la_lab"})
        d->get_or_create_intent(BCM_SYMBOL(t));
    // The rows from the file and those added here have the same form: block type, setting name,
    // allowed values. The loop further down turns them into attributes and takes the first value
    // as the default, so the order of the values has a meaning.
    std::vector<lcbtest::SETTING_ROW> rows = lcbtest::read_setting_rows(std::string(VX_REGISTRY_DIR) + "/u2b2/lcb_settings.tsv");
    const char* idle[][2] = {{"rsmux_sel6", "LSIMA"},           {"rsmux_sel3", "LSIMD"},
                             {"smxclk0_inputs", "LABCLKA0"},    {"smxclk1_inputs", "LABCLKA1"},
                             {"smxclk2_inputs", "LABCLKA2"},    {"smxclk0_ens", "LSIMC_INV"},
                             {"smxclk1_ens", "LSIMB_INV"},      {"smxclk2_ens", "LSIME_INV"},
                             {"smx_tdfdft_attr", "NREGSCAN"},   {"pulgen0_del_setting", "NO_PULGEN0"},
                             {"pulgen1_del_setting", "NO_PULGEN1"}, {"pulgen2_del_setting", "NO_PULGEN2"},
                             {"secmux_labclk0_ens", "DISLABCLK0_ENS"}, {"secmux_labclk1_ens", "DISLABCLK1_ENS"},
                             {"secmux_labclk2_ens", "DISLABCLK2_ENS"}, {"dft_mode", "DISABLE_DFT"}};
    // Puts the idle value first, which makes it the default, and adds a second value so that the
    // setting has a real choice.
    for (const auto& s : idle) rows.push_back({"lcb_xlabclk", s[0], {s[1], "OTHER"}});
    // The list holds "FRACTURED" plus seven prefixes, each alone and with eight feedback suffixes:
    // 1 + 7 * 9 = 64 names. "FRACTURED" is a name of its own and is not built from "FRAC": the
    // plain form is used without feedback, and "FRAC" starts the names with feedback.
    std::vector<std::string> lut_modes = {"FRACTURED"};
    for (const char* prefix : {"ARITH", "ARITH_ATSC", "FRAC", "LUT6_SLM", "LUT7_BLE0", "LUT7_BLE1", "default"}) {
        lut_modes.push_back(prefix);
        for (const char* suffix : {"_REGFBK_BLE0_T0", "_REGFBK_BLE0_T1", "_REGFBK_BLE1_B0", "_REGFBK_BLE1_B1",
                                   "_REGFBK_BOTH_T0_B0", "_REGFBK_BOTH_T1_B0", "_REGFBK_BOTH_T0_B1",
                                   "_REGFBK_BOTH_T1_B1"})
            lut_modes.push_back(std::string(prefix) + suffix);
    }
    rows.push_back({"xj_xlut", "lut_mode", lut_modes});
    // The first value is REGOUT here, while an empty record must show NLUTOUT. The default and the
    // expected idle value differ, so that test sees a written value. The same holds for the
    // register modes and for ef_input_sel, whose default is "E" and whose idle value is "F".
    rows.push_back({"xj_xleout", "leout0", {"REGOUT_TBFF0", "NLUTOUT_TBFF0"}});
    rows.push_back({"xj_xleout", "leout1", {"REGOUT_TBFF1", "NLUTOUT_TBFF1"}});
    rows.push_back({"xj_xreg", "register_mode_tbff0",
                    {"REG_LUTOUT_SLOAD_SCLR0", "REG_LUTOUT_SLOAD0", "REG_LUTOUT0", "PKREG_SCLR0", "PKREG_NOSCLR0"}});
    rows.push_back({"xj_xreg", "register_mode_tbff1",
                    {"REG_LUTOUT_SLOAD_SCLR", "REG_LUTOUT_SLOAD", "REG_LUTOUT", "PKREG_SCLR", "PKREG_NOSCLR"}});
    rows.push_back({"xj_xreg", "ef_input_sel", {"E", "F"}});
    rows.push_back({"xj_xreg", "regclk", {"DISABLE_REG", "NCLK_0", "NCLK_1", "NCLK_2"}});
    rows.push_back({"xj_xreg", "regclr", {"CLR0", "CLR1"}});
    for (const lcbtest::SETTING_ROW& row : rows) {
        // The attribute is made for as many values as the row has. The default is set once the
        // values are in place, because it names one of them.
        DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(row.setting), row.values.size(), 8);
        for (const std::string& v : row.values) a->add_setting(BCM_SYMBOL(v));
        a->set_default(BCM_SYMBOL(row.values.front()));
        d->get_intent(BCM_SYMBOL(row.block_type))->add_attribute(a);
    }
    // The mask is an attribute of 64 plain bits without named values, which is why the tests read
    // it with get_bitvec and not through setting().
    d->get_intent(BCM_SYMBOL("xj_xlut"))->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("lut_mask"), 64));
    d->add_bcm_intent_instance(BCM_SYMBOL("la_lab"), BCM_SYMBOL("LAB_X1_Y1"));
    return d;
}

// Gives "<unset>" when the instance does not have the attribute's symbol, so a test can tell a
// missing setting from one with a value.
std::string setting(DBCM_CHIP& chip, const DBCM_DEVICE& d, const std::string& path, const char* attribute) {
    DBCM_INSTANCE& inst = chip.get_instance(d.get_path(path));
    return inst.symbol_exists(BCM_SYMBOL(attribute)) ? inst.get_symbol(BCM_SYMBOL(attribute)).cname() : "<unset>";
}

// ALMs 0 to 4 lie in the top half and 5 to 9 in the bottom half, where the count starts again: ALM
// 7 becomes "LAB_X1_Y1/xbothalf/xale2".
std::string alm_path(int iale) {
    return std::string("LAB_X1_Y1/") + (iale <= 4 ? "xtophalf/xale" : "xbothalf/xale") +
           std::to_string(iale <= 4 ? iale : iale - 5);
}

}  // namespace

TEST(XjLabRegistrar, ModuleForFamiliesFortyOneAndTenOnly) {
    // The registrar is found by its type in the module registry and not constructed here, so the
    // test also covers its registration.
    U2B2_XJ_LAB_REGISTRAR* registrar = nullptr;
    for (U2B2_MODULE_REGISTRAR* r : U2B2_MODULE_REGISTRY::get_instance()->registrars())
        if (auto* x = dynamic_cast<U2B2_XJ_LAB_REGISTRAR*>(r)) registrar = x;
    ASSERT_NE(nullptr, registrar) << "the library's registrar is registered";
    // For a family it does not serve, the registrar returns null and no module.
    for (int family : {8, 9, 40}) EXPECT_EQ(nullptr, registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
    for (int family : {41, 10}) {
        // The caller owns the created module, hence the unique_ptr. The creator and the translator
        // are reached through it and must have the Caldrix types, which the dynamic casts check.
        std::unique_ptr<U2B2_MODULE> module(registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
        ASSERT_NE(nullptr, module);
        EXPECT_EQ(BCM_SYMBOL("lab"), module->get_type());
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_LAB_CONFIG_CREATOR_MODULE*>(module->get_config_creator_module()));
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_LAB_TRANSLATOR_MODULE*>(module->get_translator_module()));
        EXPECT_FALSE(module->run_on_empty_blocks());
    }
}

TEST(XjLabBindings, NamesPerAlmInBindingOrder) {
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    const struct {
        int iale, binding;
        const char* name;
    } cases[] = {{0, U2B2_XJ_ALE_FF0_OUT, "ale0_ff0_out"},      {3, U2B2_XJ_ALE_FF0_OUT, "ale3_ff0_out"},
                 {9, U2B2_XJ_ALE_SLOAD, "ale9_sload"},          {5, U2B2_XJ_ALE_LUT1_G, "ale5_lut1_g"},
                 {2, U2B2_XJ_ALE_LEIMF1, "ale2_leimf1"},        {7, U2B2_XJ_ALE_CLRSEL_BOT, "ale7_clrsel_bot"},
                 {1, U2B2_XJ_ALE_CEIN_2, "ale1_cein_2"},        {4, U2B2_XJ_ALE_FF3_SCLEAR, "ale4_ff3_sclear"}};
    // A name is "ale", the ALM's number, an underscore and the name of the binding: ALM 9 with the
    // SLOAD binding gives "ale9_sload".
    for (const auto& c : cases) EXPECT_STREQ(c.name, translator.binding_name(c.iale, c.binding).cname());
    // Pins the number of bindings and two positions among them, so a binding inserted or removed
    // in the list is noticed even if the names above still match.
    EXPECT_EQ(74, U2B2_XJ_ALE_NUM_BINDINGS);
    EXPECT_EQ(20, U2B2_XJ_ALE_LUT0_A);
    EXPECT_EQ(72, U2B2_XJ_ALE_SCLEAR);
    // Every name of the graph's ALM ports is one of the block graph's ports.
    const CDB_IBR_GRAPH* graph = CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab"));
    // Compares the built names with the library's own graph. A name that differs from the graph's
    // spelling would be reported as NO_PORT.
    ASSERT_NE(nullptr, graph);
    for (int b : {U2B2_XJ_ALE_FF0_OUT, U2B2_XJ_ALE_LUT0_COMBOUT, U2B2_XJ_ALE_LUT1_A, U2B2_XJ_ALE_CLKSEL_TOP})
        EXPECT_NE(CDB_IBR_GRAPH::NO_PORT, graph->get_port_id(translator.binding_name(6, b))) << b;
}

TEST(XjLabLutmask, LockMergeSwapAndIndependence) {
    // Each of the 64 entries has a value and a lock. The bits of an entry's index are the input
    // values, with input 0 as the lowest bit. Entries nobody has set are free and read as 0, so a
    // new mask gives 0.
    ASM_LUTMASK a;
    EXPECT_EQ(64u, a.size());
    EXPECT_EQ(0u, a.to_mask());
    a.set_value(1, true);  // input a = 1, the rest 0
    a.set_value(1, true);  // the same value again is fine
    // A locked entry accepts the same value again but not the opposite one. The error text is the
    // failed condition, which is what these checks search for.
    EXPECT_NE(std::string::npos, internal_error_of([&] { a.set_value(1, false); }).find("m_value[index] == value"));
    EXPECT_NE(std::string::npos, internal_error_of([&] { a.set_value(64, true); }).find("index < size()"));
    // Swapping inputs 0 and 1 moves entry 1 (a = 1, b = 0) to entry 2 (a = 0, b = 1), and the lock
    // moves with it. The mask becomes 1 << 2 = 4.
    a.swap_inputs(0, 1);
    EXPECT_TRUE(a.is_locked(2));
    EXPECT_FALSE(a.is_locked(1));
    EXPECT_EQ(4u, a.to_mask());
    EXPECT_NE(std::string::npos, internal_error_of([&] { a.swap_inputs(1, 1); }).find("Illegal call to swap inputs"));
    ASM_LUTMASK b;
    // After the swap, mask a holds entry 2 locked at true. Locking the same entry at false here
    // forces a conflict when the two are merged.
    b.set_value(2, false);
    EXPECT_NE(std::string::npos, internal_error_of([&] { a.merge(b); }).find("Error in merging. Locked bit differs"));
    ASM_LUTMASK c;
    c.set_value(0, true);
    c.set_value(2, true);  // equal for input b = 0 and 1
    // Entries 0 and 2 differ only in input b and agree, and the other pairs contain free entries,
    // so nothing contradicts independence of b.
    EXPECT_TRUE(c.is_independent_of_input(1));
    // Entry 0 is true and entry 1 is now false. They differ only in input a, so the function
    // depends on a.
    c.set_value(1, false);
    c.set_value(3, true);
    EXPECT_FALSE(c.is_independent_of_input(0));
    // Keeps the locks where input a is 0, entries 0 and 2, and frees entries 1 and 3. In the pairs
    // over input a one side is then free, so the dependence on a is gone.
    c.unlock_unless_input(0, false);
    EXPECT_TRUE(c.is_independent_of_input(0));
    EXPECT_FALSE(c.is_locked(3));
    c.invert();
    EXPECT_FALSE(c.get_value(0));
    EXPECT_TRUE(c.get_value(5)) << "inversion flips free entries too";
}

TEST(XjLabLutmask, RotationMaps) {
    const uint64_t mask = 0x8000000000000001ull | 0x00000000000000F0ull;  // not symmetric in a and b
    // In these maps the position is the logical input and the value is the pin it moves to; -1
    // means that the input has no pin and is left where it is. An identity map and a map of -1
    // values therefore both return the mask unchanged.
    const int identity[6] = {0, 1, 2, 3, 4, 5};
    const int none[6] = {-1, -1, -1, -1, -1, -1};
    const int ab[6] = {1, 0, -1, -1, -1, -1};
    // Input 0 goes to pin 1, 1 to pin 2 and 2 to pin 0. A single swap cannot do this, so the
    // function has to combine swaps in the right order.
    const int cycle[6] = {1, 2, 0, -1, -1, -1};
    EXPECT_EQ(mask, U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_lutmask(mask, identity));
    EXPECT_EQ(mask, U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_lutmask(mask, none));
    EXPECT_EQ(U2B2_XJ_LAB_TRANSLATOR_MODULE::switch_inputs(mask, 0, 1),
              U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_lutmask(mask, ab));
    // A function of input a alone moves to the pin input a reached.
    const uint64_t input_a = 0xAAAAAAAAAAAAAAAAull, input_b = 0xCCCCCCCCCCCCCCCCull, input_c = 0xF0F0F0F0F0F0F0F0ull;
    // The constants are the masks of functions equal to one input: 0xAA.. is set in the entries
    // with bit 0 of the index set, 0xCC.. with bit 1, 0xF0.. with bit 2. The cycle sends input a
    // to pin b, so 0xAA.. must become 0xCC... The next two lines follow the other steps of the
    // cycle.
    EXPECT_EQ(input_b, U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_lutmask(input_a, cycle));
    EXPECT_EQ(input_c, U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_lutmask(input_b, cycle));
    EXPECT_EQ(input_a, U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_lutmask(input_c, cycle));
    // Adder halves: (0, 1, 2, 3, -1, 5) without sharing leaves both sub-LUTs as they are.
    const uint64_t adder = 0x96E8A5C3u;
    const int adder_map[6] = {0, 1, 2, 3, -1, 5};
    EXPECT_EQ(adder, U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_adder_lutmask(adder, adder_map, false));
    // Compares the upper 16 of the 32 bits only, which hold the first sub-LUT. The identity map
    // places both input e and input f, unlike adder_map, and must still leave these bits as they
    // are.
    EXPECT_EQ(adder & 0xFFFF0000u, U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_adder_lutmask(adder, identity, false) & 0xFFFF0000u)
        << "the first sub-LUT ignores input f";
    // With the last argument set, a map that still places input 5 for the first sub-LUT is
    // refused. The same map is accepted above when the argument is false.
    EXPECT_NE(std::string::npos,
              internal_error_of([&] { U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_adder_lutmask(adder, adder_map, true); })
                  .find("lut_pin_rotation[ 0 ][ 5 ] == -1"));
}

// An empty record (a run after fitting): every ALM's eight idle values, mask
// 0, and the idle clock settings.
TEST(XjLabTranslate, EmptyRecordWritesTheIdleValues) {
    // This test has no fixture, so it makes the two process-wide instances itself, after dropping
    // those an earlier test may have left.
    if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    U2B2_CFG_DB_MANAGER::create_instance();
    if (A2C_INTERFACE::get_instance()) A2C_INTERFACE::destroy_instance();
    A2C_INTERFACE::create_instance();
    std::unique_ptr<DBCM_DEVICE> device = make_xj_lab_device();
    DBCM_SPARSE_CHIP chip(device.get());
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE creator;
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    U2B2_CFG_DB db;
    // Lets the creator make its records from the device's top-level instances, as the database
    // look-up by "LAB_X1_Y1" below then confirms.
    for (auto it = device->top_level_intent_instance_begin(); !it.is_end(); ++it) creator.create_configs(it.get_value(), &db);
    U2B2_CONFIG* config = db.get_config(BCM_SYMBOL("LAB_X1_Y1"));
    ASSERT_NE(nullptr, config);
    // The null netlist entry is accepted because the record has no atoms. The call is still
    // needed: it writes the ten mode properties that translate reads.
    creator.populate_config(config, nullptr, device.get());
    translator.translate(config, &chip);
    for (int iale = 0; iale < 10; ++iale) {
        SCOPED_TRACE("ALM " + std::to_string(iale));
        const std::string p = alm_path(iale);
        EXPECT_EQ("FRACTURED", setting(chip, *device, p + "/xlut", "lut_mode"));
        EXPECT_EQ(std::string(64, '0'),
                  chip.get_instance(device->get_path(p + "/xlut")).get_bitvec(BCM_SYMBOL("lut_mask")).to_string());
        // Both output elements have the pair of attributes for both register positions, so an idle
        // ALM needs four output settings.
        for (const char* leout : {"/xleout0", "/xleout1"}) {
            EXPECT_EQ("NLUTOUT_TBFF0", setting(chip, *device, p + leout, "leout0"));
            EXPECT_EQ("NLUTOUT_TBFF1", setting(chip, *device, p + leout, "leout1"));
        }
        for (const char* reg : {"/xreg0", "/xreg1"}) {
            EXPECT_EQ("REG_LUTOUT0", setting(chip, *device, p + reg, "register_mode_tbff0"));
            EXPECT_EQ("REG_LUTOUT", setting(chip, *device, p + reg, "register_mode_tbff1"));
            EXPECT_EQ("F", setting(chip, *device, p + reg, "ef_input_sel"));
            EXPECT_EQ("DISABLE_REG", setting(chip, *device, p + reg, "regclk"));
            EXPECT_EQ("CLR0", setting(chip, *device, p + reg, "regclr"));
        }
    }
    // The clock settings belong to the LAB and not to an ALM, so they are read once, from the
    // xlabclk element.
    const std::string clk = "LAB_X1_Y1/xsecmux/xlabclk";
    EXPECT_EQ("DISABLE_DFT", setting(chip, *device, clk, "dft_mode"));
    EXPECT_EQ("LSIMA", setting(chip, *device, clk, "rsmux_sel6"));
    EXPECT_EQ("LSIME_INV", setting(chip, *device, clk, "smxclk2_ens"));
    EXPECT_EQ("DISLABCLK2_ENS", setting(chip, *device, clk, "secmux_labclk2_ens"));
    A2C_INTERFACE::destroy_instance();
    U2B2_CFG_DB_MANAGER::destroy_instance();
}

TEST(XjLabTranslate, UnknownLutModeOnTheRecordIsAnInternalError) {
    std::unique_ptr<DBCM_DEVICE> device = make_xj_lab_device();
    DBCM_SPARSE_CHIP chip(device.get());
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    U2B2_CONFIG config(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    // One slot per atom position of the ALM; -1 marks a position without an atom.
    const int atoms[6] = {-1, -1, -1, -1, -1, -1};
    // The record has no mode property yet, so the first call stops there although its index and
    // path are valid.
    EXPECT_NE(std::string::npos,
              internal_error_of([&] { translator.translate_alm(&config, 0, atoms, &chip, device->get_path(alm_path(0))); })
                  .find("unknown lut mode on the configuration"));
    // With a valid mode on the record, the next two calls can only fail on the argument each gets
    // wrong: index 10, one past the last ALM, and then a null path.
    config.properties().set_symbol(VSYM("ALM_0_LUT_MODE"), VSYM("XJ_ALM_NORMAL_MODE"));
    EXPECT_NE(std::string::npos,
              internal_error_of([&] { translator.translate_alm(&config, 10, atoms, &chip, device->get_path(alm_path(0))); })
                  .find("iale >=0 && iale < ales_per_lab"));
    EXPECT_NE(std::string::npos, internal_error_of([&] { translator.translate_alm(&config, 0, atoms, &chip, nullptr); })
                                     .find("alm_path != NULL"));
}

namespace {

// The family-41 design of LABs: one record per LAB (its atoms located on
// layer 0), each populated by the creator, then translated into a chip of the
// test device whose one LAB instance stands for it.
class XjLabDesign : public soltest::SolverTest {
protected:
    // Reads the design the way the creator's fixture does, but prepares the records for
    // translation. The device must be made before the place file is read, because the records take
    // their path from it.
    void SetUp() override {
        SolverTest::SetUp();
        ASSERT_TRUE(work.entered());
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
        U2B2_CFG_DB_MANAGER::create_instance();
        std::string error;
        entry.reset(cdb_read_atom_netlist(fixture("caldrix_labs_lcb.atoms").c_str(), &error));
        ASSERT_NE(entry, nullptr) << error;
        abstraction.reset(new U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION(entry->get_atom_netlist()));
        view.reset(U2B2_NETLIST_FACTORY::create(nullptr, entry->get_atom_netlist(), nullptr));
        bridge.reset(new U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_LOOKUP(view.get(), nullptr));
        device = make_xj_lab_device();
        std::ifstream in(fixture("caldrix_labs.place"));
        ASSERT_TRUE(in);
        std::string line;
        const DBS_TRANSLATOR translator;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            std::string verb;
            unsigned atom = 0;
            fields >> verb >> atom;
            if (verb == "place") {
                int x = 0, y = 0, z = 0;
                ASSERT_TRUE(fields >> x >> y >> z) << line;
                U2B2_CFG_DB_MANAGER::get_instance()->set_location(atom, GEN_COORD(x, y, z, 0));
                // The key is x alone, so LABs of this design that shared an x would fall into one
                // record; the tests rely on four separate entries.
                std::unique_ptr<U2B2_CONFIG>& record = labs[x];
                if (!record) {
                    record.reset(new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab")));
                    record->set_netlist_abstraction(abstraction.get());
                    record->set_netlist_bridge(bridge.get());
                    // All records get the path and UID of the device's one LAB, whatever their
                    // real place. Two records translated into the same chip would write to the
                    // same elements, so each translation needs a chip of its own.
                    record->set_hpath(device->get_path("LAB_X1_Y1"));
                    record->properties().set_symbol(VSYM("UID"), VSYM("LAB_X1_Y1"));
                }
                record->add_atom(atom);
            } else if (verb == "route") {
                std::string port, name;
                ASSERT_TRUE(fields >> port >> name) << line;
                // Stays null if the atom has no input of this type, and the ASSERT below then
                // reports the line.
                CDB_ATOM_ITERM* term = nullptr;
                for (auto it = entry->get_atom_netlist()->begin_node_list();
                     it != entry->get_atom_netlist()->end_node_list(); ++it)
                    if (*it && (*it)->get_id() == atom)
                        for (CDB_ATOM_ITERM* t : (*it)->get_iterms())
                            if (t && port == translator.get_input_port_type_string(t->get_port_type())) term = t;
                ASSERT_NE(term, nullptr) << line;
                A2C_INTERFACE::get_instance()->set_atom_mapping(term, VSYM(name.c_str()));
            }
        }
    }
    void TearDown() override {
        // The records go before the manager, which holds the locations of their atoms.
        labs.clear();
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
        SolverTest::TearDown();
    }

    soltest::SCOPED_WORK_DIR work{"xj_lab_design"};
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION> abstraction;
    std::unique_ptr<U2B2_NETLIST::NETLIST> view;
    std::unique_ptr<U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE> bridge;
    std::unique_ptr<DBCM_DEVICE> device;
    // Declared last so that it is destroyed before the device, the bridge and the abstraction that
    // its records point to.
    std::map<int, std::unique_ptr<U2B2_CONFIG>> labs;  // by x
};

}  // namespace

// Every LAB of the design translates and validates; each ALM's "lut_mode"
// starts with the prefix of its solved mode, an ALM holding a LUT whose
// output is used gets a mask that is not 0, and an ALM without atoms and
// without wire LUT gets mask 0.
TEST_F(XjLabDesign, EveryLabTranslatesWithTheModesOfItsAlms) {
    // Maps the mode property written by the creator to the start of the "lut_mode" name the
    // translator must choose. An unknown mode makes at() throw, so a new mode value cannot pass
    // unnoticed.
    static const std::map<std::string, std::string> prefix = {
        {"XJ_ALM_ARITHMETIC_MODE", "ARITH"},  {"XJ_ALM_ARITHMETIC_ATSC_MODE", "ARITH_ATSC"},
        {"XJ_ALM_FRACTURED_MODE", "FRAC"},    {"XJ_ALM_NORMAL_MODE", "LUT6_SLM"},
        {"XJ_ALM_7LUT_TOP", "LUT7_BLE0"},     {"XJ_ALM_7LUT_BOTTOM", "LUT7_BLE1"},
        {"XJ_ALM_NO_LUT_MODE", "FRACTURED"}};
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE creator;
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    ASSERT_EQ(4u, labs.size());
    for (auto& lab : labs) {
        SCOPED_TRACE("LAB x " + std::to_string(lab.first));
        U2B2_CONFIG* record = lab.second.get();
        // Population comes first: translation needs the mode properties and the routed block that
        // this call puts on the record.
        creator.populate_config(record, entry.get(), device.get());
        // A new chip per LAB, because the records share one instance path and settings of the
        // previous LAB would otherwise remain in it.
        DBCM_SPARSE_CHIP chip(device.get());
        translator.translate(record, &chip);
        bool atoms_in[10] = {};
        // A LAB has ten ALMs with six positions each, so the sub-location divided by 6 is the ALM:
        // 13 / 6 gives ALM 2, at position 13 % 6 = 1.
        for (unsigned atom : *record) atoms_in[record->get_location(atom, false).get_z() / 6] = true;
        for (int iale = 0; iale < 10; ++iale) {
            const std::string mode = record->properties().get_symbol(creator.alm_mode_property(iale)).cname();
            const std::string lut_mode = setting(chip, *device, alm_path(iale) + "/xlut", "lut_mode");
            const std::string& expected = prefix.at(mode);
            // Only the beginning is compared, because register feedback adds a suffix to the name,
            // as in "LUT6_SLM_REGFBK_BOTH_T1_B1".
            EXPECT_EQ(expected, lut_mode.substr(0, expected.size())) << "ALM " << iale << " " << mode;
            const std::string mask =
                chip.get_instance(device->get_path(alm_path(iale) + "/xlut")).get_bitvec(BCM_SYMBOL("lut_mask")).to_string();
            const bool has_lut = mode != "XJ_ALM_NO_LUT_MODE";
            // An ALM that has atoms but no LUT mode is in neither branch: a signal may pass
            // through its LUT as a wire, which gives a mask other than 0 without a LUT atom.
            if (has_lut) {
                EXPECT_NE(std::string(64, '0'), mask) << "ALM " << iale;
            } else if (!atoms_in[iale]) {
                EXPECT_EQ(std::string(64, '0'), mask) << "ALM " << iale;
            }
        }
    }
}

// The fractured LAB: its registers' clocks come from the LAB clocks, so
// every ALM with a register has a clock other than "DISABLE_REG" on the
// half that holds it; the control routing is written too.
TEST_F(XjLabDesign, RegistersGetTheirClockSelection) {
    U2B2_XJ_LAB_CONFIG_CREATOR_MODULE creator;
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    // The record of the LAB at x 1. It has to be populated before the translation, as in the test
    // above.
    U2B2_CONFIG* record = labs.at(1).get();
    creator.populate_config(record, entry.get(), device.get());
    DBCM_SPARSE_CHIP chip(device.get());
    translator.translate(record, &chip);
    int clocked = 0;
    for (unsigned atom : *record) {
        // The sub-location gives both numbers needed: z / 6 is the ALM and z % 6 the position in
        // it. For z = 17 that is ALM 2 and position 5, which is register 3 and so the element
        // xreg0.
        const int z = record->get_location(atom, false).get_z();
        const int frag = z % 6;
        if (frag == 0 || frag == 3) continue;  // LUT cells
        const U2B2_NETLIST::NODE_PTR node = view->get_node(atom);
        // A register position can hold an atom of another type, which has no clock to look for.
        if (node->get_type() != ATOM_TYPE_SYMBOL("CALDRIX_FF")) continue;
        U2B2_NETLIST::ITERM_PTR clk = node->get_iterm_by_type(ITERM_SYMBOL("CLK"), 0);
        // A register without a connected clock needs no clock selection, so it is not counted
        // either.
        if (!clk.get() || !clk->is_connected()) continue;
        // Registers 0 and 3 of the ALM (fragments 1, 5) sit on the top half's clock, 1 and 2 on the bottom's.
        const int ff = frag == 1 ? 0 : frag == 2 ? 1 : frag == 4 ? 2 : 3;
        // The clock selection follows the half whose clock the register uses and not its number:
        // registers 0 and 3 are looked up in xreg0, registers 1 and 2 in xreg1.
        const char* reg = ff == 0 || ff == 3 ? "/xreg0" : "/xreg1";
        EXPECT_NE("DISABLE_REG", setting(chip, *device, alm_path(z / 6) + reg, "regclk")) << "atom " << atom;
        ++clocked;
    }
    // Without this the test would pass if the loop skipped all atoms.
    EXPECT_GT(clocked, 0);
    EXPECT_NE("<unset>", setting(chip, *device, "LAB_X1_Y1/xsecmux/xlabclk/xleim", "smxclk0_ens"));
}

namespace {

// One ALM (0) with the given edges of the la_lab graph routed.
struct ALM_CASE {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    // Written to the record as ALM_0_LUT_MODE, in the place of a solved mode.
    const char* mode;
    // Pairs of graph port names, source first. They must be edges of the library's la_lab graph,
    // or set_routed fails and the test stops.
    std::vector<std::pair<const char*, const char*>> routed;
    std::vector<std::pair<std::string, std::string>> expected;  // element/attribute -> value
    // The whole 64-bit mask: entries 0 to 31 belong to the top LUT and 32 to 63 to the bottom one.
    uint64_t mask;
};

class XjLabAlm : public testing::TestWithParam<ALM_CASE> {};

}  // namespace

// Marks the case's edges as routed by hand, without a solver, and translates one ALM. This shows
// which setting follows from which edge.
TEST_P(XjLabAlm, SettingsFromRoutedEdges) {
    const ALM_CASE& c = GetParam();
    std::unique_ptr<DBCM_DEVICE> device = make_xj_lab_device();
    DBCM_SPARSE_CHIP chip(device.get());
    const CDB_IBR_GRAPH* graph = CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab"));
    ASSERT_NE(nullptr, graph);
    // The block is local and the record gets its address, so it has to live until translate_alm
    // has returned.
    CDB_IBR_BLOCK block(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 1, 0, 0), graph);
    for (const auto& e : c.routed)
        ASSERT_TRUE(block.set_routed(CDB_IBR_SYMBOL(e.first), CDB_IBR_SYMBOL(e.second), true)) << e.first << " " << e.second;
    U2B2_CONFIG config(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    config.set_ibr_block(&block);
    config.properties().set_symbol(VSYM("ALM_0_LUT_MODE"), VSYM(c.mode));
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    // No atoms in the ALM, so the settings can come only from the mode and the routed edges.
    const int atoms[6] = {-1, -1, -1, -1, -1, -1};
    translator.translate_alm(&config, 0, atoms, &chip, device->get_path(alm_path(0)));
    for (const auto& e : c.expected) {
        // The key is split at its slash: "xreg0/regclk" reads the attribute "regclk" of the
        // element xreg0 below ALM 0.
        const std::size_t slash = e.first.find('/');
        EXPECT_EQ(e.second, setting(chip, *device, alm_path(0) + "/" + e.first.substr(0, slash),
                                    e.first.substr(slash + 1).c_str()))
            << e.first;
    }
    // Rebuilds the number from the bit vector, with bit i of the vector as 1 << i, so that it
    // compares with the masks in the table.
    uint64_t mask = 0;
    const VTL_BOOL_VECTOR& bits = chip.get_instance(device->get_path(alm_path(0) + "/xlut")).get_bitvec(BCM_SYMBOL("lut_mask"));
    for (uint32_t i = 0; i < 64; ++i)
        if (bits.test(i)) mask |= 1ull << i;
    EXPECT_EQ(c.mask, mask);
}

// In the feedback cases the register fixes the end of the name: ff0 gives T0, ff1 gives T1, ff2
// gives B0 and ff3 gives B1. So ff1 into ble0 together with ff3 into ble1 yields
// "_REGFBK_BOTH_T1_B1". The prefix comes from the mode, except that "XJ_ALM_NO_LUT_MODE" with
// feedback uses "default". In the wire LUT cases pin b of the bottom LUT gives 0xCCCCCCCC, shifted
// up by 32 entries.
const ALM_CASE kAlmCases[] = {
    {"FracturedWithoutFeedback", "XJ_ALM_FRACTURED_MODE", {}, {{"xlut/lut_mode", "FRACTURED"}}, 0},
    {"FracturedWithFeedback", "XJ_ALM_FRACTURED_MODE", {{"ale0_ff0_out", "ale0_ble0_qfb_sel"}},
     {{"xlut/lut_mode", "FRAC_REGFBK_BLE0_T0"}}, 0},
    {"NoLutWithFeedbackKeepsDefault", "XJ_ALM_NO_LUT_MODE", {{"ale0_ff2_out", "ale0_ble1_qfb_sel"}},
     {{"xlut/lut_mode", "default_REGFBK_BLE1_B0"}}, 0},
    {"BothFeedbacks", "XJ_ALM_NORMAL_MODE",
     {{"ale0_ff1_out", "ale0_ble0_qfb_sel"}, {"ale0_ff3_out", "ale0_ble1_qfb_sel"}},
     {{"xlut/lut_mode", "LUT6_SLM_REGFBK_BOTH_T1_B1"}}, 0},
    {"LabClocksZeroAndTwoGiveNclk2", "XJ_ALM_NO_LUT_MODE",
     {{"lab_clk0_clk", "ale0_clkin_0"}, {"lab_clk2_clk", "ale0_clkin_2"}, {"ale0_clkin_0", "ale0_clksel_top"},
      {"ale0_clkin_2", "ale0_clksel_top"}, {"ale0_clksel_top", "ale0_ff0_clk"}},
     {{"xreg0/regclk", "NCLK_2"}, {"xreg1/regclk", "DISABLE_REG"}}, 0},
    {"LutWithSynchronousClearIsLoadAndClear", "XJ_ALM_NO_LUT_MODE",
     {{"ale0_lut0_combout", "ale0_ff0_din"}, {"ale0_sclear", "ale0_ff0_sclear"}},
     {{"xreg0/register_mode_tbff0", "REG_LUTOUT_SLOAD_SCLR0"}, {"xreg0/register_mode_tbff1", "REG_LUTOUT_SLOAD_SCLR"},
      {"xreg1/register_mode_tbff0", "REG_LUTOUT0"}}, 0},
    {"LutOutputToAnotherFanoutSelectsTheRegister", "XJ_ALM_NO_LUT_MODE", {{"ale0_lut0_combout", "ale0_ff0_din"}},
     {{"xleout0/leout0", "REGOUT_TBFF0"}, {"xleout0/leout1", "REGOUT_TBFF1"}, {"xleout1/leout0", "NLUTOUT_TBFF0"}},
     0},
    {"LutOutputToTheElementOutput", "XJ_ALM_NO_LUT_MODE", {{"ale0_lut0_combout", "ale0_out0"}},
     {{"xleout0/leout0", "NLUTOUT_TBFF0"}, {"xleout0/leout1", "REGOUT_TBFF1"}}, 0},
    // A wire LUT: the half's 32 entries hold the complement of the pin's
    // projection mask (0x55.. for pin a, 0x33.. for pin b), the other half 0.
    {"WireLutTopThroughPinA", "XJ_ALM_FRACTURED_MODE", {{"ale0_lut0_a", "ale0_lut0_combout"}}, {}, 0xAAAAAAAAull},
    {"WireLutBottomThroughPinB", "XJ_ALM_FRACTURED_MODE", {{"ale0_lut1_b", "ale0_lut1_combout"}}, {},
     0xCCCCCCCC00000000ull},
    // Shift data from the half's E input: "E", a packed register without
    // clear; its neighbour takes the LUT-output mode.
    {"ShiftDataFromTheEInput", "XJ_ALM_NO_LUT_MODE", {{"ale0_leime0", "ale0_ff0_sdata"}},
     {{"xreg0/ef_input_sel", "E"}, {"xreg0/register_mode_tbff0", "PKREG_NOSCLR0"},
      {"xreg0/register_mode_tbff1", "REG_LUTOUT"}},
     0},
};

// Names the tests after the cases, so a failure shows the case and not its index.
INSTANTIATE_TEST_SUITE_P(Cases, XjLabAlm, testing::ValuesIn(kAlmCases),
                         [](const testing::TestParamInfo<ALM_CASE>& i) { return std::string(i.param.name); });

TEST(XjLabAlmErrors, WireLutOnPinEAndTwoWirePins) {
    std::unique_ptr<DBCM_DEVICE> device = make_xj_lab_device();
    DBCM_SPARSE_CHIP chip(device.get());
    const CDB_IBR_GRAPH* graph = CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab"));
    ASSERT_NE(nullptr, graph);
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    const int atoms[6] = {-1, -1, -1, -1, -1, -1};
    // Three refusals of a wire LUT: an input on pin e, two pins that lead to the same output, and
    // a wire LUT in an ALM whose mode is neither fractured nor without LUT. In the third case the
    // pin itself is acceptable, so the mode alone causes the error.
    const struct {
        std::vector<const char*> pins;
        const char* mode;
        const char* error;
    } cases[] = {{{"ale0_lut0_e"}, "XJ_ALM_FRACTURED_MODE", "wirelut_pin != E_U2B2_XJ_ALE_LUT0_E"},
                 {{"ale0_lut0_a", "ale0_lut0_b"}, "XJ_ALM_FRACTURED_MODE", "wirelut_pin == -1"},
                 {{"ale0_lut0_a"}, "XJ_ALM_NORMAL_MODE", "lut_mode == lut_mode_fractured || lut_mode == lut_mode_none"}};
    for (const auto& c : cases) {
        // A new block for each case, so the edges of the case before do not add up with these.
        CDB_IBR_BLOCK block(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 1, 0, 0), graph);
        // An edge straight from a LUT pin to the LUT's output is what makes a wire LUT.
        for (const char* pin : c.pins) ASSERT_TRUE(block.set_routed(CDB_IBR_SYMBOL(pin), CDB_IBR_SYMBOL("ale0_lut0_combout"), true));
        U2B2_CONFIG config(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
        config.set_ibr_block(&block);
        config.properties().set_symbol(VSYM("ALM_0_LUT_MODE"), VSYM(c.mode));
        // The expected text is the condition that fails, so the test tells which of the checks
        // stopped the call.
        EXPECT_NE(std::string::npos,
                  internal_error_of([&] { translator.translate_alm(&config, 0, atoms, &chip, device->get_path(alm_path(0))); })
                      .find(c.error))
            << c.error;
    }
}

// The register elements' refusals: shift data from both E and F; a clock
// enable selected without its clock while the clock selector has another
// input; a clock selected from a line nothing drives.
TEST(XjLabAlmErrors, InputSelectAndRegisterClock) {
    std::unique_ptr<DBCM_DEVICE> device = make_xj_lab_device();
    DBCM_SPARSE_CHIP chip(device.get());
    const CDB_IBR_GRAPH* graph = CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab"));
    ASSERT_NE(nullptr, graph);
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    const int atoms[6] = {-1, -1, -1, -1, -1, -1};
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> routed;
        const char* error;
    } cases[] = {
        {"E and F", {{"ale0_leime0", "ale0_ff0_sdata"}, {"ale0_leimf1", "ale0_ff1_sdata"}},
         "! ( is_ale_ibr_edge_used( cfg, iale, f_leim_out, top_ff_sdata ) || "},
        {"enable without its clock",
         {{"lab_clk0_ce", "ale0_cein_0"}, {"ale0_cein_0", "ale0_cesel_top"}, {"lab_clk1_clk", "ale0_clkin_1"},
          {"ale0_clkin_1", "ale0_clksel_top"}},
         "( is_ale_ibr_edge_used( cfg, iale, labclk_0, clk_sel ) ||"},
        {"clock line without source", {{"ale0_clkin_2", "ale0_clksel_top"}},
         "is_ale_ibr_input_connected( cfg, iale, labclk_2 ) || is_ale_ibr_input_connected( cfg, iale, labce_2 )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDB_IBR_BLOCK block(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 1, 0, 0), graph);
        for (const auto& e : c.routed)
            ASSERT_TRUE(block.set_routed(CDB_IBR_SYMBOL(e.first), CDB_IBR_SYMBOL(e.second), true)) << e.first;
        U2B2_CONFIG config(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
        config.set_ibr_block(&block);
        // This mode asks for no LUT function, so the errors come from the register settings.
        config.properties().set_symbol(VSYM("ALM_0_LUT_MODE"), VSYM("XJ_ALM_NO_LUT_MODE"));
        const std::string error =
            internal_error_of([&] { translator.translate_alm(&config, 0, atoms, &chip, device->get_path(alm_path(0))); });
        // Prints the whole error text on a mismatch, which shows the check that was reached
        // instead.
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    }
}

namespace {

// A LUT atom (id 1) of a small netlist with its own masks, on ALM 0's top
// half: its DATAA and DATAB bound to the LUT pins given, both pins and the
// LUT output routed.
class LUT_NETLIST : public ramtest::NETLIST_OF_ATOMS {
public:
    // Both mask functions ignore the id, because the netlist holds a single atom. The caller sets
    // the two fields before the translator asks for them.
    uint64_t get_lutmask(unsigned) const override { return lutmask; }
    uint64_t get_adder_lutmask(unsigned) const override { return adder_lutmask; }
    uint64_t lutmask = 0, adder_lutmask = 0;
};

// Builds the smallest setting in which the translator computes a mask: one LUT atom, its bindings
// and three routed edges. With "swapped" the atom's DATAA sits on pin b and DATAB on pin a, so the
// mask must be permuted to match. The result is the mask as the chip stores it, which is inverted.
uint64_t top_half_mask(uint64_t lutmask, uint64_t adder_lutmask, const char* mode, bool swapped, bool carry_out) {
    LUT_NETLIST netlist;
    netlist.lutmask = lutmask;
    netlist.adder_lutmask = adder_lutmask;
    ramtest::ATOM& atom = netlist.add(1, 0);
    atom.basic_type = "LCELL_COMB";
    atom.inputs.push_back(ramtest::IN_TERM{"DATAA", 0});
    atom.inputs.push_back(ramtest::IN_TERM{"DATAB", 0});
    // The carry output is what marks the adder as used. Without it the adder mask is not placed
    // and the result is 0, as the last adder check expects.
    if (carry_out) atom.outputs.push_back(ramtest::OUT_TERM{"CARRY_OUT", 0});
    ramtest::BRIDGE bridge(&netlist);
    CDB_IBR_BLOCK block(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 1, 0, 0), CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab")));
    // The bindings tell which atom input a pin carries; the pin rotation follows from them.
    block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL(swapped ? "ale0_lut0_b" : "ale0_lut0_a"),
                                          CDB_IBR_LOGICAL_PORT{1, ITERM_SYMBOL("DATAA"), 0});
    block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL(swapped ? "ale0_lut0_a" : "ale0_lut0_b"),
                                          CDB_IBR_LOGICAL_PORT{1, ITERM_SYMBOL("DATAB"), 0});
    // The edges stay the same with and without the swap, so only the bindings change the result.
    // Pins c to f get no edge and are therefore the unused inputs.
    block.set_routed(CDB_IBR_SYMBOL("ale0_leima"), CDB_IBR_SYMBOL("ale0_lut0_a"), true);
    block.set_routed(CDB_IBR_SYMBOL("ale0_leimb"), CDB_IBR_SYMBOL("ale0_lut0_b"), true);
    block.set_routed(CDB_IBR_SYMBOL("ale0_lut0_combout"), CDB_IBR_SYMBOL("ale0_out0"), true);
    U2B2_CONFIG config(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    config.set_ibr_block(&block);
    config.set_netlist_bridge(&bridge);
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    // Atom 1 is the top half's LUT, -1 means that the bottom half has none, and 0 is the ALM's
    // number.
    return translator.get_alm_lutmask(&config, 1, -1, 0, BCM_SYMBOL(mode));
}

// a AND NOT b over the atom's inputs; the binding swaps a and b, so pin a
// carries the atom's b: 0x4444... on the pins. The LUT's mask is stored
// inverted. With the input sweep, only the entries with the unused inputs c
// to f at 0 stay set (entries 0, 1, 3); with the sweep skipped, all of them.
constexpr uint64_t A_AND_NOT_B = 0x2222222222222222ull;

}  // namespace

// EXPECT_EXIT runs the block in a child process, so the changed option does not reach the other
// tests, and the exit code carries the result back. On the pins the function is 0x4 in the lowest
// four entries; inverted that is 0xB, binary 1011, which sets entries 0, 1 and 3. The other
// entries need an unused input at 1 and stay 0.
TEST(XjLabLutmask, ExactRegularMaskWithTheInputSweep) {
    EXPECT_EXIT(
        {
            cfg_test_clear_value("cut_lcell_always_skip_lut_input_sweep");
            const uint64_t mask = top_half_mask(A_AND_NOT_B, 0, "XJ_ALM_NORMAL_MODE", true, false);
            std::exit(mask == 0xBull ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The same function without the sweep: c to f do not matter, so the pattern 0xB fills all sixteen
// groups of four entries.
TEST(XjLabLutmask, ExactRegularMaskWithTheInputSweepSkipped) {
    EXPECT_EXIT(
        {
            cfg_test_set_value("cut_lcell_always_skip_lut_input_sweep", "on");
            const uint64_t mask = top_half_mask(A_AND_NOT_B, 0, "XJ_ALM_NORMAL_MODE", true, false);
            std::exit(mask == 0xBBBBBBBBBBBBBBBBull ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The adder path (the atom's carry output is used): the two 16-entry
// sub-LUTs (a in the upper, a AND NOT b in the lower) move with the pins and
// the lower 32 entries hold them inverted.
TEST(XjLabLutmask, ExactAdderMasks) {
    // The pins match the atom's inputs, so only the inversion acts: 0xAAAA becomes 0x5555 and
    // 0x2222 becomes 0xDDDD.
    EXPECT_EQ(0x5555DDDDull, top_half_mask(0, 0xAAAA2222ull, "XJ_ALM_ARITHMETIC_MODE", false, true));
    // With a and b exchanged, 0xAAAA first becomes 0xCCCC and 0x2222 becomes 0x4444; inverted they
    // are 0x3333 and 0xBBBB.
    EXPECT_EQ(0x3333BBBBull, top_half_mask(0, 0xAAAA2222ull, "XJ_ALM_ARITHMETIC_MODE", true, true));
    EXPECT_EQ(0ull, top_half_mask(0, 0xAAAA2222ull, "XJ_ALM_ARITHMETIC_MODE", true, false))
        << "no output of the adder used: the half stays empty";
}

// The traced mask functions: each step's line, the masks from their highest
// entry down; the results are those of the untraced calls.
TEST(XjLabLutmask, TracedRotationsWriteTheirSteps) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so the previous sink must be back in place
    // before the vector goes away.
    MSG_DEBUG_SINK previous =
        msg_set_debug_sink([&lines](const char*, int, const std::string& text) { lines.push_back(text); });
    const int swap_ab[6] = {1, 0, -1, -1, -1, -1};
    const uint64_t a = 0xAAAAAAAAAAAAAAAAull;
    const uint64_t normal = U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_lutmask(a, swap_ab, true);
    // A copy is taken, because the same vector then collects the lines of the next call.
    const std::vector<std::string> normal_lines = lines;
    lines.clear();
    const uint64_t adder = U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_adder_lutmask(0xAAAA2222ull, swap_ab, false, true);
    const std::vector<std::string> adder_lines = lines;
    lines.clear();
    // Runs while the sink is still installed; otherwise the check for no lines would prove
    // nothing.
    U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_lutmask(a, swap_ab);
    msg_set_debug_sink(previous);
    EXPECT_TRUE(lines.empty()) << "untraced calls write nothing";
    EXPECT_EQ(U2B2_XJ_LAB_TRANSLATOR_MODULE::rotate_lutmask(a, swap_ab), normal);
    // The rotation alone gives 0xCCCC4444. The inversion to 0x3333BBBB, seen in the adder test
    // above, is a later step of get_alm_lutmask.
    EXPECT_EQ(0xCCCC4444ull, adder);
    // The mask 0xAA.. written from entry 63 down: odd entries are 1 and even ones 0, so "10" is
    // repeated 32 times.
    std::string a64;
    for (int i = 0; i < 32; ++i) a64 += "10";
    // The map lists both directions, but there is one swap line: exchanging 0 and 1 settles both
    // entries of the map at once.
    const std::vector<std::string> expected_normal = {"Get Normal Lutmask", "LUT pin rotation map", "0 -> 1", "1 -> 0",
                                                      "2 -> -1", "3 -> -1", "4 -> -1", "5 -> -1", a64,
                                                      "Swapping 0 and 1"};
    EXPECT_EQ(expected_normal, normal_lines);
    // "LUT 0" is the upper half of the 32 bits and "LUT 1" the lower: 0xAAAA turns into 0xCCCC and
    // 0x2222 into 0x4444. The final line joins them in the same order.
    const std::vector<std::string> expected_adder = {
        "Get Adder Lutmask", "LUT pin rotation map", "0 -> 1", "1 -> 0", "2 -> -1", "3 -> -1", "4 -> -1", "5 -> -1",
        "LOGICAL LUT Mask 10101010101010100010001000100010",
        "LUT 0 1010101010101010", "LUT 0 Swapping 0 and 1", "LUT 0 1100110011001100",
        "LUT 1 0010001000100010", "LUT 1 Swapping 0 and 1", "LUT 1 0100010001000100",
        "FINAL LUT 11001100110011000100010001000100"};
    EXPECT_EQ(expected_adder, adder_lines);
}

// The atom grid: a sub-location past the 60 positions, two atoms on one
// position and an atom of another LAB stop the translation.
TEST_F(XjLabDesign, AtomGridRefusesBadSubLocations) {
    // The record is not populated here. The expected messages show that the translator checks the
    // atoms' positions before it asks for the LUT modes, which would otherwise be missing.
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    U2B2_CONFIG* record = labs.at(2).get();
    // Two atoms are needed: the first keeps its place as the reference and the second is moved to
    // a bad one.
    ASSERT_GE(std::distance(record->begin(), record->end()), 2);
    const unsigned first = *record->begin(), second = *std::next(record->begin());
    const GEN_COORD at = record->get_location(first, false);
    const struct {
        const char* name;
        GEN_COORD place;
        const char* error;
    } cases[] = {{"sub 60", GEN_COORD(at.get_x(), at.get_y(), 60, 0), "sub >= 0 && sub < ales_per_lab * atoms_per_ale"},
                 {"twice", at, "ale_atom_ids[ iale ][ iale_frag ] == -1"},
                 {"other x", GEN_COORD(at.get_x() + 1, at.get_y(), 13, 0),
                  "my_top_level_coord.get_x() == top_level_coord.get_x()"},
                 {"other y", GEN_COORD(at.get_x(), at.get_y() + 1, 13, 0),
                  "my_top_level_coord.get_y() == top_level_coord.get_y()"}};
    const GEN_COORD kept = record->get_location(second, false);
    for (const auto& c : cases) {
        // The record reads its atoms' places through the manager, so changing the place there is
        // enough. Each case overwrites the one before.
        U2B2_CFG_DB_MANAGER::get_instance()->set_location(second, c.place);
        DBCM_SPARSE_CHIP chip(device.get());
        EXPECT_NE(std::string::npos, internal_error_of([&] { translator.translate(record, &chip); }).find(c.error))
            << c.name;
    }
    U2B2_CFG_DB_MANAGER::get_instance()->set_location(second, kept);
}

namespace {

// Element types and top-level locations by atom id; nothing else is asked.
class GROUPING_NETLIST : public U2B2_NETLIST::NETLIST {
public:
    // The iterators and nodes are empty pointers, so grouping has to work from the ids it is given
    // and not walk the netlist.
    U2B2_NETLIST::NODE_ITERATOR_PTR node_begin() const override { return U2B2_NETLIST::NODE_ITERATOR_PTR(); }
    U2B2_NETLIST::NODE_ITERATOR_PTR node_end() const override { return U2B2_NETLIST::NODE_ITERATOR_PTR(); }
    U2B2_NETLIST::NODE_PTR get_node(unsigned) const override { return U2B2_NETLIST::NODE_PTR(); }
    bool has_location(unsigned id) const override { return places.count(id) != 0; }
    // An id without an entry makes at() throw, so a question about an atom the test did not set up
    // shows as a failure. The same holds for the element types.
    DBCM_COORDINATE get_location(unsigned id, bool) const override { return places.at(id); }
    VSYM get_element_type(unsigned id, bool) const override { return types.at(id); }
    VSYM get_phys_impl(unsigned) const override { return VSYM(); }
    uint64_t get_lutmask(unsigned) const override { return 0; }
    uint64_t get_adder_lutmask(unsigned) const override { return 0; }
    std::map<unsigned, DBCM_COORDINATE> places;
    std::map<unsigned, VSYM> types;
};

}  // namespace

// Atoms of the logic-block element types go to their LAB's record; an atom
// whose LAB has no record (its module disabled or not built) stays ungrouped;
// other element types are skipped.
TEST(XjLabGroup, AtomsJoinTheirLabsRecordOrStayUngrouped) {
    // The environment makes its own singletons.
    if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    if (A2C_INTERFACE::get_instance()) A2C_INTERFACE::destroy_instance();
    if (DBCM_BUNDLE_SINGLETON::get_instance()) DBCM_BUNDLE_SINGLETON::destroy_instance();
    if (DBCM_DB_MANAGER::get_instance()) DBCM_DB_MANAGER::destroy_instance();
    u2test::MAP_ENV env;
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    U2B2_CFG_DB db;
    // Only the LAB at x 1 gets a record. Grouping must find it by the instance name built from the
    // atom's coordinates.
    db.add_config(BCM_SYMBOL("LAB_X1_Y0"), new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab")));
    GROUPING_NETLIST netlist;
    // Atoms 1, 2 and 5 have logic-block types and lie at x 1, so they join the record. Atom 3 has
    // a fitting type but lies at x 2, which has no record. Atom 4 lies at x 1 too, and its type
    // "IO" alone keeps it out.
    const struct {
        unsigned atom;
        const char* type;
        int x;
    } atoms[] = {{1, "LAB", 1}, {2, "FF", 1}, {3, "LAB", 2}, {4, "IO", 1}, {5, "MLAB", 1}};
    std::set<unsigned> ids;
    for (const auto& a : atoms) {
        netlist.types[a.atom] = LOCATION_ELEMENT_SYMBOL(a.type);
        // y is 0 for all atoms, so x decides the name: x 1 belongs to "LAB_X1_Y0" and x 2 to
        // "LAB_X2_Y0".
        netlist.places[a.atom] = DBCM_COORDINATE(a.x, 0, 0, 0);
        ids.insert(a.atom);
    }
    translator.group_atoms(&ids, &netlist, env.bcm_device.get(), &db);
    const U2B2_CONFIG* record = db.get_config(BCM_SYMBOL("LAB_X1_Y0"));
    // Compares the complete content of the record, so a wrongly added atom fails the test as well
    // as a missing one.
    EXPECT_EQ((std::vector<unsigned>{1, 2, 5}), std::vector<unsigned>(record->begin(), record->end()));
    EXPECT_FALSE(db.config_exists(BCM_SYMBOL("LAB_X2_Y0"))) << "atom 3 left ungrouped, no record made";
}
