// The Caldrix DSP-block module: its registrar, the grouping of DSP atoms
// (a floating-point atom hands its record to "fp_dsp"), and the translation
// of records into the block's 81 settings: the fixture block against its
// golden list, an empty record's defaults, the free clock mux, the guarded
// writes and the translator's errors.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "basicutil.h"
#include "dev_device.h"
#include "familyhelper.h"
#include "routinggraph.h"
#include "u2b2_dsp_block_settings_auto.h"
#include "devcore_test_support.h"
#include "u2b2_dsp_test_support.h"
#include "vx_test_support.h"
#include "u2b2_xj_dsp_config_creator_module.h"
#include "u2b2_logical_port.h"
#include "u2b2_port_map_db.h"
#include "u2b2_xj_dsp_translator_module.h"
#include "u2b2_xj_fp_dsp_config_creator_module.h"
#include "u2b2_xj_fp_dsp_translator_module.h"

namespace {

using devtest::internal_error_of;
using dsptest::DSP_ATOM;
using dsptest::DSP_NETLIST;

// The table at this path gives make_dsp_device the attributes of the test block, so the block in
// the fixtures follows the registry file and not a list kept in the test.
std::string settings_path() { return std::string(VX_REGISTRY_DIR) + "/u2b2_core/dsp_block_settings.tsv"; }
std::string fixture(const char* name) { return std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name; }

// Every setting of the table on the instance, one "setting value" line each.
std::string settings_listing(DBCM_CHIP& chip, const DBCM_DEVICE& device, const char* path) {
    // The path has to name a block of the given device, because the instance is looked up before
    // any setting is read.
    DBCM_INSTANCE& instance = chip.get_instance(device.get_path(path));
    std::string out;
    // Lines come out in table order, and the golden file is compared as one text. Moving a row in
    // the table therefore changes the expected file even when no value changes.
    for (const U2B2_DSP_BLOCK_SETTING_ROW& row : U2B2_DSP_BLOCK_SETTINGS) {
        const BCM_SYMBOL a(row.setting);
        out += std::string(row.setting) + " ";
        // Kind 2 rows are bit vectors and the others are symbols, each with its own existence
        // check. Asking first lets an unwritten setting show up as "<unset>" in the listing.
        if (row.kind == 2)
            out += instance.bitvec_exists(a) ? instance.get_bitvec(a).to_string() : "<unset>";
        else
            out += instance.symbol_exists(a) ? instance.get_symbol(a).cname() : "<unset>";
        out += "\n";
    }
    return out;
}

// Reads symbol settings and not bit vectors, so dsp_preload and its like need get_bitvec. An
// unwritten setting comes back as "<unset>", which lets a test check that a write did not happen.
std::string setting(DBCM_CHIP& chip, const DBCM_DEVICE& device, const char* attribute, const char* path = "DSP_X1_Y1") {
    DBCM_INSTANCE& instance = chip.get_instance(device.get_path(path));
    return instance.symbol_exists(BCM_SYMBOL(attribute)) ? instance.get_symbol(BCM_SYMBOL(attribute)).cname() : "<unset>";
}

// The properties of a populated empty record (every step reads something).
std::unique_ptr<U2B2_CONFIG> default_record(const DBCM_DEVICE& device) {
    // The record carries a path but no atoms. The path is what makes the translator act on it, as
    // RecordWithoutPathIsLeftAlone shows.
    std::unique_ptr<U2B2_CONFIG> r(new U2B2_CONFIG(BCM_SYMBOL("dsp"), BCM_SYMBOL("ds_dsp")));
    r->set_hpath(device.get_path("DSP_X1_Y1"));
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    // Null stands in for the netlist entry and the device here, which works because the record
    // holds no atom to look up. Populating still has to run, since the translator raises an error
    // for a property it cannot find.
    creator.populate_config(r.get(), nullptr, nullptr);
    return r;
}

}  // namespace

TEST(XjDspRegistrar, ModuleForFamiliesFortyOneAndTenOnly) {
    // The registrar is found through the global registry by its dynamic type, not constructed
    // here, so the test also covers its registration at program start.
    U2B2_XJ_DSP_REGISTRAR* registrar = nullptr;
    for (U2B2_MODULE_REGISTRAR* r : U2B2_MODULE_REGISTRY::get_instance()->registrars())
        if (auto* x = dynamic_cast<U2B2_XJ_DSP_REGISTRAR*>(r)) registrar = x;
    ASSERT_NE(nullptr, registrar) << "the library's registrar is registered";
    // Families are given as plain numbers and cast to the enum. For a family outside the pair,
    // create answers with a null pointer and not with an error.
    for (int family : {8, 9, 40}) EXPECT_EQ(nullptr, registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
    for (int family : {41, 10}) {
        // The test takes ownership of the created module. The creator and translator pointers
        // below are merely looked at through it and are not deleted here.
        std::unique_ptr<U2B2_MODULE> module(registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
        ASSERT_NE(nullptr, module);
        EXPECT_EQ(BCM_SYMBOL("dsp"), module->get_type());
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_DSP_CONFIG_CREATOR_MODULE*>(module->get_config_creator_module()));
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_DSP_TRANSLATOR_MODULE*>(module->get_translator_module()));
        // Blocks without atoms are skipped for "dsp", while the "fp_dsp" module answers true to
        // the same question.
        EXPECT_FALSE(module->run_on_empty_blocks());
    }
}

TEST(XjDspSettingsTable, EightyOneSettingsInThirteenSteps) {
    EXPECT_EQ(81u, U2B2_DSP_NUM_BLOCK_SETTINGS);
    unsigned direct = 0, custom = 0;
    int last_step = -1, steps = 0;
    // Rows of kind 2 are the ones written as vectors, the rest go through a symbol. The two counts
    // below must add up to the table size: 4 + 77 = 81.
    for (const U2B2_DSP_BLOCK_SETTING_ROW& row : U2B2_DSP_BLOCK_SETTINGS) {
        (row.kind == 2 ? direct : custom) += 1;
        // Counts changes of step between neighbours, not distinct step numbers, so the result also
        // depends on rows of one step standing together. Steps 0, 0, 1 would count 2, but 0, 1, 0
        // would count 3. Starting last_step at -1 makes the first row count.
        if (row.step != last_step) ++steps;
        last_step = row.step;
    }
    EXPECT_EQ(4u, direct);
    EXPECT_EQ(77u, custom);
    EXPECT_EQ(13, steps);
    EXPECT_STREQ("dsp_mode", U2B2_DSP_BLOCK_SETTINGS[0].setting);
    EXPECT_STREQ("DSP_MODE", U2B2_DSP_BLOCK_SETTINGS[0].property);
    // Index 80 is the last of the 81 rows, so the checks pin both ends of the table.
    EXPECT_STREQ("dsp_dft_esd", U2B2_DSP_BLOCK_SETTINGS[80].setting);
}

// ---- grouping ----------------------------------------------------------------------------------

namespace {

// The atom view with the element types and top-level places the test gives.
class PLACED_NETLIST : public U2B2_NETLIST::NETLIST {
public:
    // Keeps a plain pointer to the wrapped view and does not own it. The netlist behind it must
    // outlive this object, which the fixture ensures by declaring net before placed.
    explicit PLACED_NETLIST(const U2B2_NETLIST::NETLIST* view) : m_view(view) {}
    // Sets element type and place together, since grouping looks at both. Placing the same atom
    // again replaces its earlier entry, and the last two coordinates are fixed at 0.
    void place(unsigned id, const char* element, int x, int y) {
        m_elements[id] = element;
        m_places[id] = DBCM_COORDINATE(x, y, 0, 0);
    }
    // Atoms and their order come from the wrapped view unchanged. Just the placement answers are
    // replaced.
    U2B2_NETLIST::NODE_ITERATOR_PTR node_begin() const override { return m_view->node_begin(); }
    U2B2_NETLIST::NODE_ITERATOR_PTR node_end() const override { return m_view->node_end(); }
    U2B2_NETLIST::NODE_PTR get_node(unsigned id) const override { return m_view->get_node(id); }
    // An atom has a location once place was called for it.
    bool has_location(unsigned id) const override { return m_places.count(id) != 0; }
    // Throws std::out_of_range for an atom that was not placed, so a caller has to ask
    // has_location first.
    DBCM_COORDINATE get_location(unsigned id, bool) const override { return m_places.at(id); }
    // An atom without an entry reports "LAB", which is not a DSP element, so forgetting to place
    // an atom does not put it into a DSP block by accident.
    VSYM get_element_type(unsigned id, bool) const override {
        auto it = m_elements.find(id);
        return LOCATION_ELEMENT_SYMBOL(it == m_elements.end() ? "LAB" : it->second.c_str());
    }
    // The remaining queries return neutral values, as the placement tests supply no data for them.
    VSYM get_phys_impl(unsigned) const override { return VSYM(); }
    uint64_t get_lutmask(unsigned) const override { return 0; }
    uint64_t get_adder_lutmask(unsigned) const override { return 0; }

private:
    const U2B2_NETLIST::NETLIST* m_view;
    std::map<unsigned, std::string> m_elements;
    std::map<unsigned, DBCM_COORDINATE> m_places;
};

// Holds a device, six atoms and a record database filled by the real creator. Each test places the
// atoms it needs and then groups a chosen subset, so atoms left out of the set have no influence.
class XjDspGrouping : public testing::Test {
protected:
    void SetUp() override {
        device = dsptest::make_dsp_device(settings_path());
        std::string error;
        // Atoms 1, 3 and 4 take the default type of DSP_ATOM, 2 and 5 are floating-point, and 6 is
        // a pad used to check that the atom type counts as well as its place.
        ASSERT_TRUE(net.read({DSP_ATOM(1), DSP_ATOM(2, "CALDRIX_FP_MAC"), DSP_ATOM(3), DSP_ATOM(4), DSP_ATOM(5, "CALDRIX_FP_MAC"),
                              DSP_ATOM(6, "CALDRIX_IO_PAD")},
                             {}, &error))
            << error;
        // Must follow the read, because the wrapper takes the view pointer as it is at this
        // moment.
        placed.reset(new PLACED_NETLIST(net.view.get()));
        U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
        // Gives the database its block records beforehand. group_atoms looks records up by block
        // name and reports an error when one is absent, so it does not create them itself.
        for (auto it = device->top_level_intent_instance_begin(); !it.is_end(); ++it) creator.create_configs(it.get_value(), &db);
    }
    // Takes the set by value because group_atoms wants a pointer to a set it may change. Returns
    // the text of the internal error, or an empty string when grouping went through.
    std::string group(std::set<unsigned> atoms) {
        U2B2_XJ_DSP_TRANSLATOR_MODULE translator;
        return internal_error_of([&] { translator.group_atoms(&atoms, placed.get(), device.get(), &db); });
    }
    // Shows the module that now owns the record and the atom ids in the record's order, for
    // example "fp_dsp: 2 3". The record must exist, since the pointer is used directly.
    std::string atoms_of(const char* uid) {
        std::string out;
        const U2B2_CONFIG* r = db.get_config(BCM_SYMBOL(uid));
        for (unsigned a : *r) out += (out.empty() ? "" : " ") + std::to_string(a);
        return std::string(r->get_module().cname()) + ": " + out;
    }

    std::unique_ptr<DBCM_DEVICE> device;
    DSP_NETLIST net;
    std::unique_ptr<PLACED_NETLIST> placed;
    U2B2_CFG_DB db;
};

}  // namespace

TEST_F(XjDspGrouping, MacAtomsJoinTheirBlockAndFloatingPointMovesTheRecord) {
    // Two blocks are filled in one call: (1,1) gets atoms 1, 4 and 6, of which two must be turned
    // away, and (1,2) gets atoms 2 and 3.
    placed->place(1, "MP_MAC", 1, 1);
    placed->place(2, "MP_MAC", 1, 2);
    placed->place(3, "MP_MAC", 1, 2);  // a MAC after the floating-point atom of its block
    placed->place(4, "LAB", 1, 1);     // not a DSP place
    placed->place(6, "MP_MAC", 1, 1);  // a pad on a DSP place
    EXPECT_EQ("", group({1, 2, 3, 4, 6}));
    // Atom 4 is dropped for its "LAB" element and atom 6 for being a pad, so neither condition
    // alone lets an atom in.
    EXPECT_EQ("dsp: 1", atoms_of("DSP_X1_Y1"));
    // Atom 2 moves the record to "fp_dsp" and atom 3 then joins it there. A later MAC atom does
    // not move the record back to "dsp".
    EXPECT_EQ("fp_dsp: 2 3", atoms_of("DSP_X1_Y2"));
}

TEST_F(XjDspGrouping, FloatingPointAfterMacMovesTheRecordWithItsMacs) {
    // The reverse order of the test above: the MAC atom 1 is already in the record when atom 5
    // arrives, and it must stay there when the module changes.
    placed->place(1, "MP_MAC", 1, 1);
    placed->place(5, "MP_MAC", 1, 1);
    EXPECT_EQ("", group({1, 5}));
    EXPECT_EQ("fp_dsp: 1 5", atoms_of("DSP_X1_Y1"));
}

TEST_F(XjDspGrouping, ErrorsOfTheRecordLookup) {
    placed->place(1, "MP_MAC", 1, 1);
    // A record that belongs to "lab" fails the module check. The check still lets "fp_dsp"
    // through, otherwise atom 3 could not have joined atom 2 in the first grouping test.
    db.get_config(BCM_SYMBOL("DSP_X1_Y1"))->set_module(BCM_SYMBOL("lab"));
    EXPECT_NE(std::string::npos, group({1}).find("config->get_module() == dsp"));
    // No block stands at (7,7), so the lookup fails at the device before the record database
    // matters. Atom 1 is left out of this call because its record is still spoiled.
    placed->place(3, "MP_MAC", 7, 7);
    EXPECT_NE(std::string::npos, group({3}).find("Could not find intent instance at (7,7,0)"));
    // An empty database with the same valid device and place gets past the block lookup and fails
    // at the record lookup. The helper group is not used because it passes the fixture's own
    // database.
    U2B2_CFG_DB other;
    U2B2_XJ_DSP_TRANSLATOR_MODULE translator;
    std::set<unsigned> atoms = {1};
    EXPECT_NE(std::string::npos, internal_error_of([&] { translator.group_atoms(&atoms, placed.get(), device.get(), &other); })
                                     .find("db->config_exists(uid)"));
}

// ---- translation -------------------------------------------------------------------------------

namespace {

// Gives each test a fresh device and an empty chip. The chip works on the device by plain pointer,
// so device is declared first and destroyed last.
class XjDspTranslate : public testing::Test {
protected:
    void SetUp() override {
        device = dsptest::make_dsp_device(settings_path());
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
    }
    // Returns the error text or an empty string. Settings written before an error stay on the
    // chip, so a test that needs a clean block has to run SetUp again.
    std::string translate(U2B2_CONFIG* r) {
        return internal_error_of([&] { translator.translate(r, chip.get()); });
    }

    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    U2B2_XJ_DSP_TRANSLATOR_MODULE translator;
};

}  // namespace

TEST_F(XjDspTranslate, FixtureBlockGivesTheGoldenSettings) {
    DSP_NETLIST net;
    std::string error;
    ASSERT_TRUE(net.read_file(fixture("caldrix_dsp.atoms"), &error)) << error;
    // The record holds atom 1 of the fixture file and names the block that settings_listing reads
    // afterwards.
    std::unique_ptr<U2B2_CONFIG> r = net.record({1}, device->get_path("DSP_X1_Y1"));
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    // Has to come before translate, which reads the record's properties and not the atom.
    creator.populate_config(r.get(), net.entry.get(), device.get());
    ASSERT_EQ("", translate(r.get()));
    // Taken before the second translation, so that it can serve as the reference for the later
    // comparison.
    const std::string listing = settings_listing(*chip, *device, "DSP_X1_Y1");
    std::ifstream in(fixture("dsp_settings.golden"));
    ASSERT_TRUE(in);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(golden.str(), listing);
    std::vector<std::string> messages;
    // Validation is a separate check from the golden text: the text pins the values, while
    // validate asks the instance whether it accepts them. The first message is shown on failure.
    EXPECT_TRUE(chip->get_instance(device->get_path("DSP_X1_Y1")).validate(messages))
        << (messages.empty() ? "" : messages.front());
    // A second translation finds every setting present with the same value.
    EXPECT_EQ("", translate(r.get()));
    // Comparing the whole listing shows that the repeated run neither changed a value nor added a
    // setting.
    EXPECT_EQ(listing, settings_listing(*chip, *device, "DSP_X1_Y1"));
}

TEST_F(XjDspTranslate, EmptyRecordGetsTheDefaultRows) {
    std::unique_ptr<U2B2_CONFIG> r = default_record(*device);
    ASSERT_EQ("", translate(r.get()));
    // A selection of rows with their default words. They are the defaults of this translator:
    // dsp_pgm_invert_for_sub is INVERTED_SUB here, while the floating-point path gives
    // UNINVERTED_SUB when the input is absent.
    const struct {
        const char* setting;
        const char* value;
    } cases[] = {{"dsp_mode", "TWO_18X19"},
                 {"dsp_en_coef", "COEF_INPUT_DISABLED"},
                 {"dsp_sign_by", "UNSIGNED_VALUE_ON_BY"},
                 {"dsp_pgm_invert_for_sub", "INVERTED_SUB"},
                 {"dsp_pgm_invert_for_ce2", "UNINVERTED_IP_CE2"},
                 {"dsp_idireg_sub", "BYPASSED_SUB_IREG"},
                 {"dsp_clk_ctrl_fpopreg", "SELECT_CLK_SMUX0_FOR_FPOPREG"},
                 {"dsp_nclr1_ctrl", "SELECT_LABCLK4_FOR_NCLR1"},
                 {"dsp_clk_smux1_ce_ctrl", "CLK_SMUX1_CE_ENABLED_WITH_LEIM_INPUT"},
                 {"dsp_chain", "REGULAR_OUTPUT"},
                 {"dsp_cascade_1st", "REGULAR_1ST_INPUT"},
                 {"dsp_hswb", "HIGHSPEED_ENABLED"}};
    for (const auto& c : cases) EXPECT_EQ(c.value, setting(*chip, *device, c.setting)) << c.setting;
    // The text has bit 0 at its right end, so just bit 0 is set. The floating-point defaults
    // differ here too, with all six bits set.
    EXPECT_EQ("000001", chip->get_instance(device->get_path("DSP_X1_Y1")).get_bitvec(BCM_SYMBOL("dsp_preload")).to_string());
}

TEST_F(XjDspTranslate, NoClockBecomesAFreeMux) {
    // The flags name the clock words in use. With NO_CLOCK, SMUX0 and SMUX2 flagged, SMUX1 is left
    // over and takes the place of NO_CLOCK. When no mux is left, or when NO_CLOCK itself is not
    // flagged, the result is SMUX0.
    const struct {
        const char* name;
        std::vector<const char*> flags;
        const char* value;  // of dsp_clk_ctrl_ax17_0 holding "NO_CLOCK"
    } cases[] = {{"SMUX1 free", {"NO_CLOCK", "SMUX0", "SMUX2"}, "SELECT_CLK_SMUX1_FOR_AX17_0"},
                 {"all flagged", {"NO_CLOCK", "SMUX0", "SMUX1", "SMUX2"}, "SELECT_CLK_SMUX0_FOR_AX17_0"},
                 {"NO_CLOCK not flagged", {"SMUX0"}, "SELECT_CLK_SMUX0_FOR_AX17_0"},
                 {"SMUX2 free", {"NO_CLOCK", "SMUX0", "SMUX1"}, "SELECT_CLK_SMUX2_FOR_AX17_0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new chip is needed for each case because writes are guarded: the first case leaves
        // SMUX1 in dsp_clk_ctrl_ax17_0, and SMUX0 from the second would raise the conflict error.
        SetUp();
        std::unique_ptr<U2B2_CONFIG> r = default_record(*device);
        for (const char* f : c.flags) r->properties().set_bool(VSYM(f), false);  // presence counts, not the value
        // Set after default_record, which has already populated the property, so this replaces the
        // default word.
        r->properties().set_symbol(VSYM("DSP_CLK_CTRL_AX17_0"), VSYM("NO_CLOCK"));
        // A select that names a real mux runs alongside, to show that the replacement touches
        // NO_CLOCK and no other word.
        r->properties().set_symbol(VSYM("DSP_CLK_CTRL_OPREG"), VSYM("SMUX2"));
        ASSERT_EQ("", translate(r.get()));
        EXPECT_EQ(c.value, setting(*chip, *device, "dsp_clk_ctrl_ax17_0"));
        EXPECT_EQ("SELECT_CLK_SMUX2_FOR_OPREG", setting(*chip, *device, "dsp_clk_ctrl_opreg")) << "another word stays";
        // The chosen mux is written back into the record's property, so code that reads the record
        // after translation sees the mux and not NO_CLOCK.
        EXPECT_NE(VSYM("NO_CLOCK"), r->properties().get_symbol(VSYM("DSP_CLK_CTRL_AX17_0"))) << "the record changes";
    }
}

TEST_F(XjDspTranslate, ChangedPropertiesRaiseTheConflict) {
    std::unique_ptr<U2B2_CONFIG> r = default_record(*device);
    // The first run fills the empty chip. The conflicts below arise because the same chip is
    // translated into again.
    ASSERT_EQ("", translate(r.get()));
    // The property word is CHAIN, but the message shows CHAIN_OUTPUT: the comparison is made on
    // the translated setting values, not on the words of the record.
    r->properties().set_symbol(VSYM("DSP_CHAIN"), VSYM("CHAIN"));
    EXPECT_EQ(
        "DSP attribute DSP_X1_Y1__dsp_chain was set to two different values:\nREGULAR_OUTPUT\nthen\nCHAIN_OUTPUT",
        translate(r.get()));
    // A new default record agrees with what the first run wrote except for the preload, so the
    // vector is the one difference the guard can report. Vector conflicts have their own message
    // form, with the attribute before the block name.
    std::unique_ptr<U2B2_CONFIG> q = default_record(*device);
    VTL_BOOL_VECTOR preload;
    preload = "000011";
    q->properties().set_bitvec(VSYM("DSP_PRELOAD"), preload);
    EXPECT_EQ("DSP attribute dsp_preload on DSP_X1_Y1 was set to two different values:\n  Was: 000001\n  Now: 000011",
              translate(q.get()));
}

TEST_F(XjDspTranslate, PropertyErrors) {
    // The change is a plain function pointer, which is enough because the lambdas below capture
    // nothing.
    struct CASE {
        const char* name;
        void (*change)(VSYM_PROPERTY_TABLE&);
        const char* error;
    };
    // Each case damages one property of an otherwise complete record. A property of the wrong kind
    // gives the same message as a missing one: DSP_EN_COEF holds a bool, so an int32 under that
    // name counts as not found.
    const CASE cases[] = {
        {"unknown mode word", [](VSYM_PROPERTY_TABLE& t) { t.set_symbol(VSYM("DSP_MODE"), VSYM("SP_MULT")); },
         "Atom setting not found in translator table for DSP_MODE, settings SP_MULT"},
        {"missing symbol", [](VSYM_PROPERTY_TABLE& t) { t.remove(VSYM("DSP_SIGN_AY")); },
         "Atom setting not found in properties table for DSP_SIGN_AY"},
        {"wrong kind", [](VSYM_PROPERTY_TABLE& t) { t.set_int32(VSYM("DSP_EN_COEF"), 1); },
         "Atom setting not found in properties table for DSP_EN_COEF"},
        {"missing vector", [](VSYM_PROPERTY_TABLE& t) { t.set_symbol(VSYM("DSP_PROGINV"), VSYM("x")); },
         "Atom setting not found in properties table for DSP_PROGINV"},
        {"short vector", [](VSYM_PROPERTY_TABLE& t) { t.set_bitvec(VSYM("DSP_COEF_L"), VTL_BOOL_VECTOR(143)); },
         "Atom setting size invalid for DSP_COEF_L, expect 144 but get 143"},
        {"sub-location", [](VSYM_PROPERTY_TABLE& t) { t.set_int32(VSYM("DSP_SUB_LOCATION"), 1); },
         "atom_mode_sub_location == 0"},
        {"clock select missing", [](VSYM_PROPERTY_TABLE& t) { t.remove(VSYM("DSP_CLK_CTRL_FPPLREG")); },
         "DSP_CLK_CTRL_FPPLREG"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Failed translations leave part of the block written, so each case starts on an empty
        // chip.
        SetUp();
        std::unique_ptr<U2B2_CONFIG> r = default_record(*device);
        c.change(r->properties());
        const std::string error = translate(r.get());
        // Searches within the error instead of comparing it whole, since some cases list just the
        // part of the message that matters.
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        if (std::string(c.name) == "sub-location") {
            // The sub-location check comes after the mode is written, and the error does not take
            // the mode back.
            EXPECT_EQ("TWO_18X19", setting(*chip, *device, "dsp_mode"));
        }
        if (std::string(c.name) == "clock select missing") {
            // Compared whole here, because a substring search could not tell the bare property
            // name from a longer message that contains it.
            EXPECT_EQ(c.error, error) << "the name alone";
            EXPECT_EQ("SELECT_CLK_SMUX0_FOR_PLSYSREG", setting(*chip, *device, "dsp_clk_ctrl_plsysreg"))
                << "the clock selects before it are written";
            // The selects are written one by one in order, so the error at FPPLREG leaves PLSYSREG
            // set and OPREG, which comes later, untouched.
            EXPECT_EQ("<unset>", setting(*chip, *device, "dsp_clk_ctrl_opreg"));
        }
    }
}

TEST_F(XjDspTranslate, AlignmentRecordsAndTheirErrors) {
    // A record as constructed is deliberately unusable: both names are INVALID, and type 3 is none
    // of the types apply accepts.
    U2B2_XJ_DSP_BCM_ALIGMENT a;
    EXPECT_EQ(BCM_SYMBOL("INVALID"), a.m_dsp_attribute);
    EXPECT_EQ(BCM_SYMBOL("INVALID"), a.m_atom_setting);
    EXPECT_EQ(3u, a.m_data_type);
    std::unique_ptr<U2B2_CONFIG> r = default_record(*device);
    DBCM_INSTANCE& instance = chip->get_instance(device->get_path("DSP_X1_Y1"));
    EXPECT_EQ("Invalid data type", internal_error_of([&] { a.apply(instance, r->properties()); }));
    // Type 1 translates a symbol and type 0 a bool, each through its own table. With the type set
    // but no table given, apply stops at the table check.
    a.m_atom_setting = BCM_SYMBOL("DSP_CHAIN");
    a.m_data_type = 1;
    EXPECT_EQ("m_representation_table_symbol != NULL", internal_error_of([&] { a.apply(instance, r->properties()); }));
    a.m_atom_setting = BCM_SYMBOL("DSP_EN_COEF");
    a.m_data_type = 0;
    EXPECT_EQ("m_representation_table_bool != NULL", internal_error_of([&] { a.apply(instance, r->properties()); }));
    // The default record holds false for DSP_EN_COEF and the table has a row for true alone, so
    // the lookup runs through the table and finds nothing.
    const U2B2_XJ_DSP_BCM_ALIGMENT::BOOL_ROW only_true[] = {{true, "COEF_INPUT_ENABLED"}};
    a.m_representation_table_bool = only_true;
    // The table is passed as a bare pointer, so the row count has to be set with it and must match
    // the array.
    a.m_table_size = 1;
    EXPECT_EQ("Atom setting not found in translator table for DSP_EN_COEF, settings false",
              internal_error_of([&] { a.apply(instance, r->properties()); }));
    // The guarded vector write empties its argument.
    VTL_BOOL_VECTOR v(6);
    // The cast has the effect of std::move and hands the vector over. Six bits match the width of
    // dsp_preload, and the vector must not be used for its contents afterwards.
    U2B2_XJ_DSP_BCM_ALIGMENT::set_bitvec(instance, BCM_SYMBOL("dsp_preload"), static_cast<VTL_BOOL_VECTOR&&>(v));
    EXPECT_EQ(0u, v.size());
}

TEST_F(XjDspTranslate, RecordWithoutPathIsLeftAlone) {
    // Nothing is populated either, so reaching the first property would raise a missing-property
    // error. The empty result shows that the path is checked before the properties.
    U2B2_CONFIG r(BCM_SYMBOL("dsp"), BCM_SYMBOL("ds_dsp"));
    EXPECT_EQ("", translate(&r));
    EXPECT_EQ("<unset>", setting(*chip, *device, "dsp_mode"));
}

// The family-41 sample device's DSP block holds every setting the translator
// writes and the routing buses of the port maps: the fixture block translated
// into it validates, and one data input maps onto its "leim" bus.
TEST(XjDspSampleDevice, FixtureBlockTranslatesAndMapsOntoTheSampleBlock) {
    // Set before the device is read, because read_from_pdb gets a part number and no directory.
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    std::unique_ptr<DBCM_DEVICE> device(DBCM_DEVICE::read_from_pdb(dstr_get_dev_part_enum_by_string("CDX_01_FBGA1152_C2")));
    ASSERT_NE(nullptr, device);
    DSP_NETLIST net;
    std::string error;
    ASSERT_TRUE(net.read_file(fixture("caldrix_dsp.atoms"), &error)) << error;
    // Block names are lower case with a "ds_" prefix in the sample device, unlike DSP_X1_Y1 in the
    // devices built by the test support.
    std::unique_ptr<U2B2_CONFIG> r = net.record({1}, device->get_path("ds_dsp_x1_y1"));
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    creator.populate_config(r.get(), net.entry.get(), device.get());
    DBCM_SPARSE_CHIP chip(device.get());
    U2B2_XJ_DSP_TRANSLATOR_MODULE translator;
    ASSERT_EQ("", internal_error_of([&] { translator.translate(r.get(), &chip); }));
    DBCM_INSTANCE& instance = chip.get_instance(device->get_path("ds_dsp_x1_y1"));
    std::vector<std::string> messages;
    EXPECT_TRUE(instance.validate(messages)) << (messages.empty() ? "" : messages.front());
    // The mode comes from the fixture atom and differs from the default TWO_18X19, so the check
    // cannot pass on defaults alone.
    EXPECT_EQ("ONE_27X27", std::string(instance.get_symbol(BCM_SYMBOL("dsp_mode")).cname()));
    U2B2_PORT_MAP_DB db;
    // Port maps come from the creator, not the translator, and are built from the same populated
    // record and chip.
    ASSERT_EQ("", internal_error_of([&] { creator.port_map_top_level(&db, r.get(), &chip); }));
    // The key is atom 1, input DSP_AX, bit 9. Exactly one physical port must be listed for it.
    const U2B2_PORT_MAP_DB::ID_VECTOR& ids = db.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DSP_AX"), 9), TOP_LEVEL);
    ASSERT_EQ(1u, ids.size());
    EXPECT_EQ(device->get_port_id(device->get_path("ds_dsp_x1_y1"), BCM_SYMBOL("leim[58]")), ids.front());
}

// The family-41 sample design's DSP atom through the creator and translator
// into the sample device: its block validates, one setting and one mapping
// onto "leim".
TEST(XjDspSampleDevice, SampleDesignDspAtomTranslatesAndMaps) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string("CDX_01_FBGA1152_C2");
    // The current device must exist before its die info can be loaded, so the two steps keep this
    // order. Both are asserted, since later steps would otherwise run on an incomplete setup.
    ASSERT_TRUE(DMGR_UTILITY::create_device(part));
    ASSERT_TRUE(DMGR_UTILITY::get_current_device()->get_die_info()->cast_to_wrz_die_info()->load(1));
    std::unique_ptr<DBCM_DEVICE> device(DBCM_DEVICE::read_from_pdb(part));
    ASSERT_NE(nullptr, device);
    DSP_NETLIST net;
    std::string error;
    ASSERT_TRUE(net.read_file(std::string(VX_SAMPLE_DESIGNS_DIR) + "/caldrix01.atoms", &error)) << error;
    // The record is built by hand for atom 9 and this block, so neither grouping nor the design's
    // own placement takes part.
    std::unique_ptr<U2B2_CONFIG> r = net.record({9}, device->get_path("ds_dsp_x1_y1"));
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    creator.populate_config(r.get(), net.entry.get(), device.get());
    DBCM_SPARSE_CHIP chip(device.get());
    U2B2_XJ_DSP_TRANSLATOR_MODULE translator;
    ASSERT_EQ("", internal_error_of([&] { translator.translate(r.get(), &chip); }));
    DBCM_INSTANCE& instance = chip.get_instance(device->get_path("ds_dsp_x1_y1"));
    std::vector<std::string> messages;
    EXPECT_TRUE(instance.validate(messages)) << (messages.empty() ? "" : messages.front());
    // Equal to the default mode, so the mapping checks below carry more weight for this atom.
    EXPECT_EQ("TWO_18X19", std::string(instance.get_symbol(BCM_SYMBOL("dsp_mode")).cname()));
    EXPECT_EQ("SELECT_CLK_SMUX0_FOR_AX17_0", std::string(instance.get_symbol(BCM_SYMBOL("dsp_clk_ctrl_ax17_0")).cname()));
    U2B2_PORT_MAP_DB db;
    ASSERT_EQ("", internal_error_of([&] { creator.port_map_top_level(&db, r.get(), &chip); }));
    // Bit 0 lands on leim[18] here, while bit 9 of the fixture atom lands on leim[58]. The
    // distances are 18 and 49, so the index cannot be found by adding one fixed offset.
    const U2B2_PORT_MAP_DB::ID_VECTOR& ids = db.get(U2B2_LOGICAL_PORT(9, ITERM_SYMBOL("DSP_AX"), 0), TOP_LEVEL);
    ASSERT_EQ(1u, ids.size());
    EXPECT_EQ(device->get_port_id(device->get_path("ds_dsp_x1_y1"), BCM_SYMBOL("leim[18]")), ids.front());
}

// The family-41 sample design's chain of two DSP blocks and its
// floating-point DSP block, each record through its creator and translator
// into the sample device: atom 9 drives the chain of atom 50 (its block's
// chain output on), atom 50 adds it in a sum of two products; atom 51's
// record, moved to "fp_dsp", writes the floating-point mode with values the
// sample block holds. Every block validates; one mapping each onto the
// second block's "chainin" and the floating-point block's "leim".
TEST(XjDspSampleDevice, SampleDesignChainAndFloatingPointBlocks) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string("CDX_01_FBGA1152_C2");
    ASSERT_TRUE(DMGR_UTILITY::create_device(part));
    ASSERT_TRUE(DMGR_UTILITY::get_current_device()->get_die_info()->cast_to_wrz_die_info()->load(1));
    std::unique_ptr<DBCM_DEVICE> device(DBCM_DEVICE::read_from_pdb(part));
    ASSERT_NE(nullptr, device);
    DSP_NETLIST net;
    std::string error;
    ASSERT_TRUE(net.read_file(std::string(VX_SAMPLE_DESIGNS_DIR) + "/caldrix01.atoms", &error)) << error;
    DBCM_SPARSE_CHIP chip(device.get());
    // Returns an empty string for a valid block. A failure without messages becomes "invalid", so
    // it cannot be mistaken for success.
    auto validated = [&](const char* name) {
        std::vector<std::string> messages;
        const bool valid = chip.get_instance(device->get_path(name)).validate(messages);
        return valid ? std::string() : messages.empty() ? std::string("invalid") : messages.front();
    };
    // Hides the free function of the same name and, unlike it, does not ask whether the symbol
    // exists. It is meant for blocks that were translated before.
    auto setting = [&](const char* name, const char* attribute) {
        return std::string(chip.get_instance(device->get_path(name)).get_symbol(BCM_SYMBOL(attribute)).cname());
    };
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    U2B2_XJ_DSP_TRANSLATOR_MODULE translator;
    std::unique_ptr<U2B2_CONFIG> driver = net.record({9}, device->get_path("ds_dsp_x1_y1"));
    std::unique_ptr<U2B2_CONFIG> chained = net.record({50}, device->get_path("ds_dsp_x1_y2"));
    // Both records go onto one chip. They name different blocks, so the guarded writes of one do
    // not meet those of the other.
    for (U2B2_CONFIG* r : {driver.get(), chained.get()}) {
        creator.populate_config(r, net.entry.get(), device.get());
        ASSERT_EQ("", internal_error_of([&] { translator.translate(r, &chip); }));
    }
    EXPECT_EQ("", validated("ds_dsp_x1_y1"));
    EXPECT_EQ("", validated("ds_dsp_x1_y2"));
    // The chain output is switched on in the block that feeds another. Atom 50 receives the chain
    // but passes nothing on, so its block keeps the regular output.
    EXPECT_EQ("CHAIN_OUTPUT", setting("ds_dsp_x1_y1", "dsp_chain"));
    EXPECT_EQ("REGULAR_OUTPUT", setting("ds_dsp_x1_y2", "dsp_chain"));
    EXPECT_EQ("SUM_OF_2_18X19", setting("ds_dsp_x1_y2", "dsp_mode"));
    U2B2_PORT_MAP_DB db;
    ASSERT_EQ("", internal_error_of([&] { creator.port_map_top_level(&db, chained.get(), &chip); }));
    // Chain bits keep their number, 63 to chainin[63], unlike the data inputs on "leim".
    const U2B2_PORT_MAP_DB::ID_VECTOR& chain_ids = db.get(U2B2_LOGICAL_PORT(50, ITERM_SYMBOL("DSP_CHAIN_IN"), 63), TOP_LEVEL);
    ASSERT_EQ(1u, chain_ids.size());
    EXPECT_EQ(device->get_port_id(device->get_path("ds_dsp_x1_y2"), BCM_SYMBOL("chainin[63]")), chain_ids.front());

    std::unique_ptr<U2B2_CONFIG> fp = net.record({51}, device->get_path("ds_dsp_x2_y1"));
    // Does by hand what group_atoms does for a floating-point atom. No populate_config follows, as
    // the floating-point translator works from the atom and not from record properties.
    fp->set_module(BCM_SYMBOL("fp_dsp"));
    U2B2_XJ_FP_DSP_TRANSLATOR_MODULE fp_translator;
    ASSERT_EQ("", internal_error_of([&] { fp_translator.translate(fp.get(), &chip); }));
    EXPECT_EQ("", validated("ds_dsp_x2_y1"));
    EXPECT_EQ("FLOAT_MULTADD", setting("ds_dsp_x2_y1", "dsp_mode"));
    EXPECT_EQ("REGISTERED_FPOREG", setting("ds_dsp_x2_y1", "dsp_fporeg_ctrl"));
    U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE fp_creator;
    // The database already holds the chained block's entries. Keys contain the atom id, so entries
    // of atom 51 stay apart from those of atom 50.
    ASSERT_EQ("", internal_error_of([&] { fp_creator.port_map_top_level(&db, fp.get(), &chip); }));
    const U2B2_PORT_MAP_DB::ID_VECTOR& fp_ids = db.get(U2B2_LOGICAL_PORT(51, ITERM_SYMBOL("DSP_AX"), 31), TOP_LEVEL);
    ASSERT_EQ(1u, fp_ids.size());
    EXPECT_EQ(device->get_port_id(device->get_path("ds_dsp_x2_y1"), BCM_SYMBOL("leim[95]")), fp_ids.front());
}
