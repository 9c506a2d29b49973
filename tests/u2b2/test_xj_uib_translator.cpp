// The UIB module's translator: the per-slice questions, the four record
// checks, the instance lookups, the write-once rule, every writer, the
// registrar, the grouping and the translation of records with and without
// atoms.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_mlab_test_support.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_uib_attribute_translator.h"
#include "u2b2_uib_config_helper.h"
#include "u2b2_uib_test_support.h"
#include "u2b2_xj_uib_translator_module.h"

namespace {

using ramtest::ATOM;
using ramtest::IN_TERM;
using ramtest::NETLIST_OF_ATOMS;
using ramtest::OUT_TERM;

// Used for whole translations and for single calls alike. An empty string stands for success,
// which is why many tests compare with "".
template <class F>
std::string error_of(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// Only the two clock kinds are needed here: 33 carries a slice's fast clock path and 34 its slow
// one.
DB_INPUT_PORT_TYPE in(int t) { return static_cast<DB_INPUT_PORT_TYPE>(t); }

// Cell-parameter keys of the slice atoms.
constexpr int WRITE_MODE = 188, READ_MODE = 189, CLOCK_SOURCE = 191, STRENGTH = 194, CLOCK_ENABLE = 195,
              LOOPBACK = 546;

using uibtest::leaf_paths;
using uibtest::make_uib_device;

// The members are public because the record check table uses captureless functions that reach them
// through a reference to this class; protected members could not be used that way from a derived
// test.
class UibTranslatorTest : public testing::Test {
public:
    // The sink is installed before the device is made, so messages raised during set-up are
    // collected too.
    void SetUp() override {
        // The lambda holds `this`, so the earlier sink is kept and must be put back before the
        // fixture is destroyed.
        previous = msg_set_debug_sink([this](const char*, int, const std::string& text) { debug.push_back(text); });
        fresh();
    }
    void TearDown() override {
        // The record is emptied first, while its netlist and the collecting sink are still in
        // place.
        clear();
        msg_set_debug_sink(previous);
    }
    // A new device, chip, record and netlist (for the cases of a table).
    void fresh() {
        // The netlist is assigned to and not replaced, so the address that `bridge` holds stays
        // valid.
        netlist = NETLIST_OF_ATOMS();
        // The second block belongs to no record; tests list it to show that settings stay inside
        // the record's own block.
        device = make_uib_device({"UIB_X4_Y4", "UIB_X9_Y4"});
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        config.reset(new U2B2_CONFIG(BCM_SYMBOL("uib"), BCM_SYMBOL("ui_uib")));
        config->set_netlist_bridge(&bridge);
        config->set_hpath(device->get_path("UIB_X4_Y4"));
    }
    // Must run before fresh() when a test loops over cases: it empties the old record and destroys
    // the shared manager before the new record takes over.
    void clear() {
        // Copied because remove_atom changes the set being walked.
        std::vector<unsigned> ids(config->begin(), config->end());
        for (unsigned id : ids) config->remove_atom(id);
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    }
    // A write (even z) or read (odd z) atom at (4, 4, z), filed in slice z
    // with its place, its clocks routed as `fast` and `slow`.
    ATOM& slice(unsigned id, int z, int fast = 10, int slow = 10) {
        // Some tests keep this reference while adding further atoms, so the netlist must not move
        // its atoms when it grows.
        ATOM& a = netlist.add(id, z);
        a.basic_type = z % 2 == 0 ? "UIB_WDRC" : "UIB_RDRC";
        a.element = a.basic_type;
        a.x = 4;
        a.y = 4;
        // A lone slice with loopback off is accepted beside an empty neighbour, so tests that
        // aren't about loopback can fill one half of a pair.
        a.bools[LOOPBACK] = false;
        config->add_atom(id);
        // The properties are written directly instead of by the creator, which lets a test give a
        // record contents that disagree with its netlist.
        helper.set_slice_property(config.get(), static_cast<unsigned>(z), "ATOM_ID", static_cast<int>(id), true);
        helper.set_atom_property(config.get(), id, "X", 4, true);
        helper.set_atom_property(config.get(), id, "Y", 4, true);
        helper.set_atom_property(config.get(), id, "Z", z, true);
        // The default of 10 for both clocks leaves the block's clock locations at their CLKMX
        // values, as the NoRoutingPort case shows.
        helper.set_port_path_info(config.get(), id, in(33), 0, static_cast<U2B2_UIB_CONFIG_HELPER::UCB_PORT_TYPE>(fast));
        helper.set_port_path_info(config.get(), id, in(34), 0, static_cast<U2B2_UIB_CONFIG_HELPER::UCB_PORT_TYPE>(slow));
        return a;
    }
    // Reads one setting of an element below a block. The text <unset> separates a setting that was
    // never written from one that holds a value.
    std::string setting(const std::string& path, const char* attribute, const char* block = "UIB_X4_Y4") {
        DBCM_INSTANCE& inst = chip->get_instance(device->get_path(std::string(block) + "/" + path));
        return inst.symbol_exists(BCM_SYMBOL(attribute)) ? inst.get_symbol(BCM_SYMBOL(attribute)).cname() : "<unset>";
    }
    // Every setting held below a block, one "path attribute value" line each.
    std::string listing(const char* block = "UIB_X4_Y4") {
        // Walks the elements in the order of leaf_paths() and, for each, the rows of the settings
        // table in file order. The golden file has to use the same order. Unwritten settings add
        // no line, so an empty listing means that none of the table's settings was written.
        std::string out;
        const std::vector<mlabtest::SETTING_ROW> rows =
            mlabtest::read_setting_rows(std::string(VX_REGISTRY_DIR) + "/u2b2/uib_settings.tsv");
        for (const auto& leaf : leaf_paths()) {
            const std::string& path = leaf.first;
            const DBCM_INSTANCE& inst = chip->get_instance(device->get_path(std::string(block) + "/" + path));
            for (const mlabtest::SETTING_ROW& r : rows) {
                // The table covers several block types, and a row applies only to elements of its
                // own type.
                if (r.block_type != leaf.second) continue;
                const BCM_SYMBOL a(r.setting);
                if (inst.symbol_exists(a)) out += path + " " + r.setting + " " + inst.get_symbol(a).cname() + "\n";
            }
        }
        return out;
    }
    void translate() { translator.translate(config.get(), chip.get()); }
    std::string translate_error() {
        return error_of([&] { translate(); });
    }

    std::vector<std::string> debug;
    MSG_DEBUG_SINK previous;
    NETLIST_OF_ATOMS netlist;
    // Points at the netlist above and is built once; fresh() attaches the same bridge to each new
    // record.
    ramtest::BRIDGE bridge{&netlist};
    std::unique_ptr<DBCM_DEVICE> device;
    // Declared after the device it was built from, so it is destroyed before it.
    std::unique_ptr<DBCM_CHIP> chip;
    std::unique_ptr<U2B2_CONFIG> config;
    // Constant even though its setters are called, because the properties it sets are kept in the
    // record passed to it.
    const U2B2_UIB_CONFIG_HELPER helper{};
    U2B2_XJ_UIB_TRANSLATOR_MODULE translator;
};

// A file that can't be opened reads as empty text, which then fails the comparison with a listing
// that has lines.
std::string read_golden(const char* name) {
    std::ifstream file(std::string(VX_TEST_DATA_DIR) + "/u2b2/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

// ---- per-slice questions -------------------------------------------------------------------------

TEST_F(UibTranslatorTest, SliceQuestionsCheckParityFirstAndAnswerDefaults) {
    // The object is built over an empty record and still sees the slices added further down, so it
    // reads the record at each question instead of keeping a copy.
    const U2B2_UIB_ATTRIBUTE_TRANSLATOR_UTIL u(config.get());
    // Parity comes before everything, also for an empty record.
    EXPECT_EQ("slice_index % 2 == 0", error_of([&] { u.get_write_mode(3, true); }));
    EXPECT_EQ("slice_index % 2 == 0", error_of([&] { u.get_external_dataout_strength(1, true); }));
    EXPECT_EQ("slice_index % 2 != 0", error_of([&] { u.get_read_mode(2, true); }));
    // An empty record, and a slice without an ATOM_ID property, answer defaults.
    for (bool empty : {true, false}) {
        // The two rounds reach the defaults in different ways: the first through the flag, the
        // second because the slice has no ATOM_ID.
        EXPECT_EQ("QDR", u.get_write_mode(0, empty));
        EXPECT_EQ("QDR_RF", u.get_read_mode(3, empty));
        EXPECT_EQ("ENA0", u.get_clock_enable(3, empty));
        EXPECT_EQ("EXT_CLK", u.get_external_clock_source(4, empty));
        EXPECT_EQ("LOW_STRENGTH", u.get_external_dataout_strength(6, empty));
        // -1 keeps "no atom" apart from 0 for loopback off and 1 for loopback on.
        EXPECT_EQ(-1, u.get_loopback(5, empty));
    }
    EXPECT_FALSE(u.slice_has_atom(7));
    // An atom's parameters, by their enumerations' names.
    ATOM& w = slice(1, 6);
    // The numbers are enumeration values and the answers their names: write mode 4 is
    // MUX_BYPASS_INV, strength 1 is HIGH_STRENGTH, clock enable 0 is NONE and clock source 1 is
    // CLK0.
    w.enums[WRITE_MODE] = 4;
    w.enums[STRENGTH] = 1;
    w.enums[CLOCK_ENABLE] = 0;
    w.enums[CLOCK_SOURCE] = 1;
    w.bools[LOOPBACK] = true;
    ATOM& r = slice(2, 7);
    // Read mode 0 is QDR_RR, while the default is QDR_RF, so this answer must have come from the
    // atom.
    r.enums[READ_MODE] = 0;
    EXPECT_EQ("MUX_BYPASS_INV", u.get_write_mode(6, false));
    EXPECT_EQ("HIGH_STRENGTH", u.get_external_dataout_strength(6, false));
    EXPECT_EQ("NONE", u.get_clock_enable(6, false));
    EXPECT_EQ("CLK0", u.get_external_clock_source(6, false));
    EXPECT_EQ(1, u.get_loopback(6, false));
    // Loopback is present but off on this atom, hence 0 and not the -1 of an empty slice.
    EXPECT_EQ(0, u.get_loopback(7, false));
    EXPECT_EQ("QDR_RR", u.get_read_mode(7, false));
    // The empty flag wins over the atom; the slice test reads the property anyway.
    EXPECT_EQ("QDR", u.get_write_mode(6, true));
    EXPECT_EQ(-1, u.get_loopback(6, true));
    EXPECT_TRUE(u.slice_has_atom(6));
}

// ---- records without atoms, placement, the write-once rule ---------------------------------------

TEST_F(UibTranslatorTest, ARecordWithoutAtomsGetsTheUnusedBlockSettings) {
    // A record without atoms still gets settings, and the golden file fixes the complete set.
    translate();
    EXPECT_EQ(read_golden("uib_empty_settings.txt"), listing());
    EXPECT_EQ("", listing("UIB_X9_Y4")) << "only the record's own block";
    // Twice onto one chip: the same values, no conflict.
    EXPECT_EQ("", translate_error());
    EXPECT_EQ(read_golden("uib_empty_settings.txt"), listing());
}

TEST_F(UibTranslatorTest, SlicesNineTenAndElevenLandInTheirRows) {
    // A slice number splits into half, row and side: 0 to 9 lie in the top half and 10 to 19 in
    // the bottom half, with two slices to a row. Slice 9 is row 4 on the read side, and 10 and 11
    // are row 0 of the bottom half on the write and the read side.
    slice(1, 9).enums[READ_MODE] = 4;      // SDR
    ATOM& w = slice(2, 10);
    w.enums[WRITE_MODE] = 1;               // DDR
    w.enums[STRENGTH] = 1;                 // HIGH_STRENGTH
    slice(3, 11).enums[READ_MODE] = 2;     // DDR_R
    ASSERT_EQ("", translate_error());
    EXPECT_EQ("SDR", setting("xdrcblock/xtophalf/x4/xrdrc", "rdrc_mode"));
    EXPECT_EQ("DDR", setting("xdrcblock/xbothalf/x0/xwdrc", "wdrc_mode"));
    EXPECT_EQ("DDR_R", setting("xdrcblock/xbothalf/x0/xrdrc", "rdrc_mode"));
    // The strength of write slice 10 shows up in the I/O element of the same half and row:
    // HIGH_STRENGTH gives HSOUT. Top row 4 has no write atom, so it gets LSOUT from the default
    // LOW_STRENGTH.
    EXPECT_EQ("HSOUT", setting("xioblock/xbothalfio/x0", "out_wdrcu_source"));
    EXPECT_EQ("LSOUT", setting("xioblock/xtophalfio/x4", "out_wdrcu_source"));
    EXPECT_EQ("QDR", setting("xdrcblock/xtophalf/x0/xwdrc", "wdrc_mode")) << "a slice without atom";
    EXPECT_EQ("INV_LSIMB", setting("xdrcblock/xucb/xclrctrl", "nreset_source"));
}

TEST_F(UibTranslatorTest, AnotherValueOnAWrittenSettingIsAConflict) {
    slice(1, 10).enums[WRITE_MODE] = 1;  // DDR
    // The setting is written by hand before translating, so the translator meets a value that it
    // didn't write itself.
    DBCM_INSTANCE& i = chip->get_instance(device->get_path("UIB_X4_Y4/xdrcblock/xbothalf/x0/xwdrc"));
    i.set_symbol(BCM_SYMBOL("wdrc_mode"), BCM_SYMBOL("DDR"));
    EXPECT_EQ("", translate_error()) << "the same value changes nothing";
    // set_symbol replaces the value without objection; the write-once rule is applied by the
    // translator when it writes. The message gives the value already held first and the new one
    // second.
    i.set_symbol(BCM_SYMBOL("wdrc_mode"), BCM_SYMBOL("QDR"));
    EXPECT_EQ("UIB attribute UIB_X4_Y4__xdrcblock__xbothalf__x0__xwdrc__wdrc_mode was set to two different "
              "values:\nQDR\nthen\nDDR",
              translate_error());
}

// ---- clock locations and enables -----------------------------------------------------------------

struct CLOCK_CASE {
    // Also serves as the test's name suffix.
    const char* name;
    // (z, mode value, fast routing, slow routing) per atom.
    std::vector<std::vector<int>> atoms;
    // loc0 follows the write side's fast clock, loc1 the read side's fast clock, and loc2 the slow
    // clock, which either side can supply.
    const char* loc0;
    const char* loc1;
    const char* loc2;
};

class UibClockLocations : public UibTranslatorTest, public testing::WithParamInterface<CLOCK_CASE> {};

// The first slice that uses the clock in question decides. In FirstClockedWriteSlice, slice 0 is
// bypassed and slice 8 is SDR with fast routing 0, so loc0 becomes LSIMC_CLK0.
TEST_P(UibClockLocations, FollowTheFirstClockedSlice) {
    for (const std::vector<int>& a : GetParam().atoms) {
        // The id is the slice number plus one, so ids are unique, start at 1 and rise in slice
        // order.
        ATOM& atom = slice(static_cast<unsigned>(a[0] + 1), a[0], a[2], a[3]);
        // The mode value goes into the parameter of the atom's own side, because the same number
        // names different modes there: 5 is a bypass for a read slice, for instance.
        atom.enums[a[0] % 2 == 0 ? WRITE_MODE : READ_MODE] = a[1];
    }
    ASSERT_EQ("", translate_error());
    EXPECT_EQ(GetParam().loc0, setting("xdrcblock/xucb/xclkctrl", "uibclkloc0_source"));
    EXPECT_EQ(GetParam().loc1, setting("xdrcblock/xucb/xclkctrl", "uibclkloc1_source"));
    // In LsimRoutings both slices have slow routing 4, yet loc2 stays CLKMX2_CLK2, as DDR and SDR
    // slices don't use it. In LowerSliceWins, slice 3 in QDR_RR does use its routing 4 and gives
    // LSIMA_CLK2, ahead of slice 4.
    EXPECT_EQ(GetParam().loc2, setting("xdrcblock/xucb/xclkctrl", "uibclkloc2_source"));
}

// Write modes 0 QDR, 1 DDR, 2 SDR, 3 MUX_BYPASS; read modes 0 QDR_RR, 1 QDR_RF, 4 SDR, 5 MUX_BYPASS.
const CLOCK_CASE kClockCases[] = {
    // Routings that would give LSIM sources are never read for bypassed slices.
    {"AllBypassed", {{0, 3, 0, 4}, {2, 3, 0, 4}, {1, 5, 2, 4}}, "CLKMX0_CLK0", "CLKMX1_CLK1", "CLKMX2_CLK2"},
    {"LsimRoutings", {{2, 1, 0, 4}, {5, 4, 2, 4}}, "LSIMC_CLK0", "LSIMD_CLK1", "CLKMX2_CLK2"},
    // Read slice 3 in QDR_RR and write slice 4 in QDR: the lower slice's slow clock.
    {"LowerSliceWins", {{3, 0, 3, 4}, {4, 0, 1, 5}}, "CLKMX0_CLK0", "CLKMX1_CLK1", "LSIMA_CLK2"},
    {"NoRoutingPort", {{0, 0, 10, 10}}, "CLKMX0_CLK0", "CLKMX1_CLK1", "CLKMX2_CLK2"},
    {"OtherPortNames", {{0, 0, 13, 13}, {1, 1, 13, 13}}, "CLKMX0_CLK0", "CLKMX1_CLK1", "CLKMX2_CLK2"},
    {"FirstClockedWriteSlice", {{0, 3, 10, 10}, {8, 2, 0, 10}}, "LSIMC_CLK0", "CLKMX1_CLK1", "CLKMX2_CLK2"},
};

// GoogleTest accepts only letters, digits and underscores in these suffixes and needs them to be
// unique, so a new case must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Cases, UibClockLocations, testing::ValuesIn(kClockCases),
                         [](const testing::TestParamInfo<CLOCK_CASE>& i) { return std::string(i.param.name); });

TEST_F(UibTranslatorTest, ClockRoutingsOfTheWrongSideAreRefused) {
    struct CASE {
        // Routing 0 is valid as a write slice's fast clock and 2 as a read slice's. The rows swap
        // the two sides, and the last one offers 0 as a slow clock.
        int z, mode, fast, slow;
        const char* error;
    };
    const CASE cases[] = {
        {0, 0, 2, 10, "invalid fast clock setting for WDRC"},
        {1, 0, 0, 10, "invalid fast clock setting for RDRC"},
        {0, 0, 10, 0, "invalid slow clock setting for read and write operation"},
    };
    for (const CASE& c : cases) {
        // A failed translation may leave settings on the chip, so each case starts from a new
        // device, chip and record.
        clear();
        fresh();
        slice(1, c.z, c.fast, c.slow).enums[c.z % 2 == 0 ? WRITE_MODE : READ_MODE] = c.mode;
        EXPECT_EQ(c.error, translate_error()) << c.z << " " << c.fast << " " << c.slow;
    }
    clear();
    fresh();
    U2B2_UIB_ATTRIBUTE_TRANSLATOR t(config.get(), chip.get());
    DBCM_INSTANCE& control = chip->get_instance(device->get_path("UIB_X4_Y4/xdrcblock/xucb/xclkctrl"));
    // The setters check the parity of the slice themselves, even for an empty record: loc0 and the
    // write enable take even slices, loc1 and the read enable odd ones.
    EXPECT_EQ("slice_index % 2 == 0", error_of([&] { t.set_clock_location0(control, 1); }));
    EXPECT_EQ("slice_index % 2 != 0", error_of([&] { t.set_clock_location1(control, 2); }));
    EXPECT_EQ("slice_index % 2 == 0", error_of([&] { t.set_wdrc_clock_enable(control, 1, true); }));
    EXPECT_EQ("slice_index % 2 != 0", error_of([&] { t.set_rdrc_clock_enable(control, 0, true); }));
}

TEST_F(UibTranslatorTest, ClockEnablesFollowTheFirstSliceOfEachSide) {
    // The lowest write slice with an atom decides, so NONE on slice 4 wins and the ENA0 of slice 6
    // has no effect.
    slice(1, 4).enums[CLOCK_ENABLE] = 0;  // NONE
    slice(2, 6).enums[CLOCK_ENABLE] = 1;  // ENA0, a later write slice
    ASSERT_EQ("", translate_error());
    EXPECT_EQ("RAM_ENABLE_CLKEN0", setting("xdrcblock/xucb/xclkenctrl", "clken0_source"));
    // clken0 and clken2 both follow the write side, while clken1 belongs to the read side and
    // falls back on the default ENA0, which gives LSIMF_CLKEN1.
    EXPECT_EQ("RAM_ENABLE_CLKEN2", setting("xdrcblock/xucb/xclkenctrl", "clken2_source"));
    EXPECT_EQ("LSIMF_CLKEN1", setting("xdrcblock/xucb/xclkenctrl", "clken1_source")) << "no read slice";
    EXPECT_EQ("DIRECT_CLKOUT", setting("xdrcblock/xucb/xclkenctrl", "clk_out_source"));
    EXPECT_EQ("BYPASS", setting("xdrcblock/xucb/xclkenctrl", "fclk_out_rdrc_source"));
}

TEST_F(UibTranslatorTest, AnExternalClockSourceClk0Stops) {
    // CLK0 is a value that the parameter can hold and that the slice question answers, but the
    // translator refuses it as an external clock.
    slice(1, 2).enums[CLOCK_SOURCE] = 1;  // CLK0
    EXPECT_EQ("Invalid external clock source parameter setting CLK0", translate_error());
}

// ---- loopback pairs ------------------------------------------------------------------------------

TEST_F(UibTranslatorTest, LoopbackPairsMustAgreeAndLoopWhenWired) {
    // Slices 2 and 3 form a pair. The steps below change one thing at a time on the same chip.
    ATOM& w = slice(1, 2);
    ATOM& r = slice(2, 3);
    w.outputs.push_back(OUT_TERM{"EXTDATAOUT", 0});
    IN_TERM data{"EXTDATAIN", 0};
    data.has_driver = true;
    // The driver is atom 1, the write slice of the same pair, which makes the two externally
    // wired.
    data.driver = ramtest::DRIVER{1, "EXTDATAOUT", 0};
    r.inputs.push_back(data);
    EXPECT_EQ("WDRC and RDRC pair with connected extdatain/extdataout must have loopback setting turned ON",
              translate_error());
    w.bools[LOOPBACK] = true;
    // With loopback on in the write slice alone, the disagreement is reported before the wiring is
    // considered.
    EXPECT_EQ("Loopback settings for WDRC and RDRC pair are not same", translate_error());
    r.bools[LOOPBACK] = true;
    ASSERT_EQ("", translate_error());
    // The pair of slices 2 and 3 is row 1 of the top half. Row 0 has no atoms and shows the value
    // without loopback, FIN.
    EXPECT_EQ("WBIN_FIN", setting("xioblock/xtophalfio/x1", "out_rdrc_io_source"));
    EXPECT_EQ("FIN", setting("xioblock/xtophalfio/x0", "out_rdrc_io_source"));
    // Fed from another atom than its own write slice's.
    netlist.atom(2).inputs[0].driver.atom_id = 7;
    EXPECT_EQ("Config atom ID listing is out of sync, connected atom id: 7, config atom id: 1", translate_error());
    // Tied or unconnected inputs are not looked at.
    netlist.atom(2).inputs[0].vcc = true;
    EXPECT_EQ("", translate_error());
}

TEST_F(UibTranslatorTest, AWriteSliceInLoopbackBesideAnEmptyReadSliceFails) {
    // The empty read slice 5 answers -1 for loopback, which doesn't match the 1 of the write
    // slice.
    slice(1, 4).bools[LOOPBACK] = true;
    EXPECT_EQ("Loopback settings for WDRC and RDRC pair are not same", translate_error());
}

// ---- the record checks ---------------------------------------------------------------------------

TEST_F(UibTranslatorTest, RecordChecksStopBeforeAnySetting) {
    // `arrange` is a plain function pointer, so the lambdas in the table may not capture and get
    // the fixture as their argument.
    struct CASE {
        const char* name;
        void (*arrange)(UibTranslatorTest&);
        const char* error;
    };
    const CASE cases[] = {
        {"FirstAtomOfAnotherType", [](UibTranslatorTest& t) { t.slice(1, 0).basic_type = "LCELL_COMB"; },
         "invalid atom_type"},
        {"LaterAtomOfAnotherType",
         [](UibTranslatorTest& t) {
             // A valid atom comes first so that the check of the first atom passes and the one for
             // later atoms is reached.
             t.slice(1, 0);
             t.slice(2, 1).basic_type = "LCELL_COMB";
         },
         "atom_type == type_wdrc || atom_type == type_rdrc"},
        {"Z3MustBeRead",
         [](UibTranslatorTest& t) {
             // Atom 2 is a write atom filed in slice 2. Moving just its Z property to 3 leaves
             // type and slice as they were, so the parity check is the one that answers.
             t.slice(1, 0);
             t.slice(2, 2);
             t.helper.set_atom_property(t.config.get(), 2, "Z", 3, true);
         },
         "atom_type == uib_rdrc_type"},
        {"EvenZMustBeWrite",
         [](UibTranslatorTest& t) {
             // The opposite case: a read atom whose Z property becomes even.
             t.slice(1, 1);
             t.helper.set_atom_property(t.config.get(), 1, "Z", 4, true);
         },
         "atom_type == uib_wdrc_type"},
        {"XDiffers",
         [](UibTranslatorTest& t) {
             // The first atom's place, (4, 4), is the reference, and the second atom's column 5 is
             // compared with it.
             t.slice(1, 0);
             t.slice(2, 1);
             t.helper.set_atom_property(t.config.get(), 2, "X", 5, true);
         },
         "x == top_x"},
        {"YDiffers",
         [](UibTranslatorTest& t) {
             t.slice(1, 0);
             t.slice(2, 1);
             t.helper.set_atom_property(t.config.get(), 2, "Y", 5, true);
         },
         "y == top_y"},
        {"NoPlace",
         [](UibTranslatorTest& t) {
             // -1 is what a missing property reads as, so writing it makes the atom look as if it
             // had no place.
             t.slice(1, 0);
             t.helper.set_atom_property(t.config.get(), 1, "X", -1, true);
         },
         "x != -1 && y != -1"},
        {"NoZ",
         [](UibTranslatorTest& t) {
             t.slice(1, 0);
             t.helper.set_atom_property(t.config.get(), 1, "Z", -1, true);
         },
         "z != -1"},
        {"AtomInNoSlice",
         [](UibTranslatorTest& t) {
             // Slice 1 no longer names atom 2, though the record still holds it. The comparison
             // between slices and atoms runs in both directions, and this is the direction from
             // atom to slice.
             t.slice(1, 0);
             t.slice(2, 1);
             t.helper.set_slice_property(t.config.get(), 1, "ATOM_ID", -1, true);
         },
         "config has uib slice not included into the slice array"},
        {"SliceOfAnotherAtom",
         [](UibTranslatorTest& t) {
             // The direction from slice to atom: slice 1 goes on naming atom 2 after the record
             // has lost it.
             t.slice(1, 0);
             t.slice(2, 1);
             t.config->remove_atom(2);
         },
         "uib slice array have atom id not in config"},
    };
    for (const CASE& c : cases) {
        clear();
        fresh();
        c.arrange(*this);
        EXPECT_EQ(c.error, translate_error()) << c.name;
        // The empty listing proves that the checks are finished before the first setting is
        // written, so a refused record leaves the chip unchanged.
        EXPECT_EQ("", listing()) << c.name << ": nothing written";
    }
}

TEST_F(UibTranslatorTest, LookupsNameTheMissingElement) {
    U2B2_UIB_ATTRIBUTE_TRANSLATOR t(config.get(), chip.get());
    const VSYM_HPATH* block = device->get_path("UIB_X4_Y4");
    const VSYM_HPATH* drc = device->get_path("UIB_X4_Y4/xdrcblock");
    const VSYM_HPATH* io = device->get_path("UIB_X4_Y4/xioblock");
    // The largest valid index is 19, and both lookups refuse a larger one before they search for
    // an element.
    EXPECT_EQ("value out of expected range", error_of([&] { t.get_drc_instance(block, 20); }));
    EXPECT_EQ("value out of expected range", error_of([&] { t.get_io_instance(block, 21); }));
    // The lookups expect the path of the whole block and descend from there. A path that already
    // lies inside the block has no such child, and the message names the step that found nothing.
    EXPECT_EQ("drc_block_path", error_of([&] { t.get_drc_instance(io, 0); }));
    EXPECT_EQ("drc_block_path", error_of([&] { t.get_ucb_instance(drc, "xsigctrl"); }));
    EXPECT_EQ("targeted_path", error_of([&] { t.get_ucb_instance(block, "xnosuch"); }));
    EXPECT_EQ("io_block_path", error_of([&] { t.get_io_instance(drc, 0); }));
    EXPECT_EQ("io_block_path", error_of([&] { t.get_clkio_instance(drc); }));
    // Slice 11 is row 0 of the bottom half, and its I/O element is the one that slice 10 uses as
    // well.
    EXPECT_EQ(&chip->get_instance(device->get_path("UIB_X4_Y4/xioblock/xbothalfio/x0")), &t.get_io_instance(block, 11));
}

// ---- the module ----------------------------------------------------------------------------------

TEST_F(UibTranslatorTest, ARecordWithoutPathIsCheckedButGetsNoSettings) {
    // Without a path there is no place to write settings, but the record checks still run, as the
    // refusal of the logic cell shows.
    config->set_hpath(nullptr);
    EXPECT_EQ("", translate_error()) << "empty";
    slice(1, 0).basic_type = "LCELL_COMB";
    EXPECT_EQ("invalid atom_type", translate_error());
    netlist.atom(1).basic_type = "UIB_WDRC";
    EXPECT_EQ("", translate_error());
    EXPECT_EQ("", listing());
    // The module keeps the record it translated last and has an attribute translator even when no
    // path was given.
    EXPECT_EQ(config.get(), translator.get_config());
    EXPECT_NE(nullptr, translator.get_attribute_translator());
}

TEST_F(UibTranslatorTest, TheRegistrarServesFamilies41And10) {
    U2B2_XJ_UIB_REGISTRAR registrar;
    for (int family : {41, 10}) {
        debug.clear();
        // create() hands the module over to the caller, so it is held in a smart pointer here.
        std::unique_ptr<U2B2_MODULE> module(registrar.create(static_cast<DEV_FAMILY_ENUM>(family)));
        ASSERT_NE(nullptr, module) << family;
        EXPECT_STREQ("uib", module->get_type().cname());
        EXPECT_TRUE(debug.empty());
    }
    for (int family : {8, 0, 77}) {
        debug.clear();
        // An unsupported family gives null and exactly one message, with no exception, so callers
        // have to test the result.
        EXPECT_EQ(nullptr, registrar.create(static_cast<DEV_FAMILY_ENUM>(family)));
        ASSERT_EQ(1u, debug.size());
        EXPECT_EQ("Critical Warning: No modules defined for family", debug[0]);
    }
}

TEST_F(UibTranslatorTest, GroupingFilesUibAtomsUnderTheirBlocksRecords) {
    // The mapping is by exact place, so each z that an atom uses needs its own entry, although
    // both lead to the same block.
    device->add_uid_mapping(BCM_SYMBOL("UIB_X4_Y4"), 4, 4, 0);
    device->add_uid_mapping(BCM_SYMBOL("UIB_X4_Y4"), 4, 4, 1);
    U2B2_CFG_DB db;
    // Added under the symbol of the block's path, which is where grouping looks for it. The test
    // keeps a bare pointer to inspect the record and doesn't delete it.
    U2B2_CONFIG* record = new U2B2_CONFIG(BCM_SYMBOL("uib"), BCM_SYMBOL("ui_uib"));
    db.add_config(device->get_path("UIB_X4_Y4")->get_symbol(), record);
    ATOM& w = netlist.add(1, 0);
    // Grouping goes by the element name, and the basic type is left unset here on purpose of the
    // case: nothing else marks these atoms as UIB atoms.
    w.element = "UIB_WDRC";
    w.x = w.y = 4;
    ATOM& r = netlist.add(2, 1);
    r.element = "UIB_RDRC";
    r.x = r.y = 4;
    // No place is mapped for this atom, and it is passed over without a message because its
    // element isn't a UIB one.
    ATOM& other = netlist.add(3, 0);
    other.element = "MP_MLAB_COMB";
    std::set<unsigned> atoms{1, 2, 3};
    translator.group_atoms(&atoms, &netlist, device.get(), &db);
    EXPECT_EQ((std::vector<unsigned>{1, 2}), std::vector<unsigned>(record->begin(), record->end()));
    EXPECT_TRUE(debug.empty());
    // A UIB atom whose block has no record.
    device->add_uid_mapping(BCM_SYMBOL("UIB_X9_Y4"), 9, 4, 0);
    ATOM& stray = netlist.add(4, 0);
    stray.element = "UIB_WDRC";
    stray.x = 9;
    stray.y = 4;
    std::set<unsigned> more{4};
    EXPECT_EQ("db->config_exists(uid)", error_of([&] { translator.group_atoms(&more, &netlist, device.get(), &db); }));
    // The record is emptied by hand, since clear() only handles the fixture's own record and `db`
    // goes out of scope before TearDown.
    record->remove_atom(1);
    record->remove_atom(2);
}
