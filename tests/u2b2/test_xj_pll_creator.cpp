// The PLL configuration creator: records of the PLL instances only, and the
// IO PLL atom's port maps (output clocks and lock at the top level, nothing
// in the timing map, refused term types in both), over the IO tile kit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <set>

#include "devcore_test_support.h"
#include "diagpost.h"
#include "portstrings.h"
#include "u2b2_io48tile_test_support.h"
#include "u2b2_xj_pll_config_creator_module.h"

using namespace io48test;
using devtest::internal_error_of;

namespace {

// Drives the creator over a freshly loaded tile and compares what it leaves in a config database
// and a port map. The path runs from an ATOMS netlist through pll_record(), which loads it,
// creates the record and attaches bridge and atoms, to the two port map passes, whose results are
// read back with mapped(). Refusals are compared as the text internal_error_of() returns, empty
// when nothing failed. This prefix must name the same tile as DDR_X and keep its closing slash,
// since port names such as pllcout[3] are appended directly.
const std::string PLL_PATH = "IO48_DDR_X1Y0/xio_center/pm_iopll/";

// GoogleTest builds a new fixture object for each test, so records and port map entries of one
// test never reach the next.
class XjPllCreator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env().tables_loaded);
        ASSERT_TRUE(env().blocks_read) << env().load_error;
    }
    // The PLL record of the DDR tile's IO PLL, holding `atoms`.
    U2B2_CONFIG* pll_record(const ATOMS& atoms, const std::vector<unsigned>& held) {
        // Loading comes first because the tile, chip and bridge used below are taken from the
        // environment afterwards. A failure is only recorded here: ASSERT macros need a function
        // returning void.
        EXPECT_TRUE(env().load(atoms)) << env().load_error;
        U2B2_CONFIG* tile = env().tile(DDR_X);
        const BCM_HPATH* path = static_cast<const BCM_HPATH*>(ENV::child(tile, "xio_center/pm_iopll")->get_hpath());
        creator.create_configs(env().bcm->get_intent_instance(path), &db);
        U2B2_CONFIG* record = db.get_config(BCM_SYMBOL(path->get_symbol()));
        // Both port map passes work through this bridge; a record without one is refused, as the
        // last check of the refusal test shows.
        record->set_netlist_bridge(env().bridge.get());
        for (unsigned a : held) record->add_atom(a);
        return record;
    }
    ENV& env() { return m_env; }
    // Declared before db so that it is destroyed after it: records in db hold a plain pointer to
    // the bridge this environment owns.
    ENV m_env;
    U2B2_CFG_DB db;
    U2B2_XJ_PLL_CONFIG_CREATOR_MODULE creator;
};

}  // namespace

TEST_F(XjPllCreator, RecordsForPllInstancesOnly) {
    const BCM_HPATH* tile_path = env().bcm->get_path("IO48_DDR_X1Y0");
    creator.create_configs(env().bcm->get_intent_instance(tile_path), &db);
    EXPECT_FALSE(db.config_exists(BCM_SYMBOL(tile_path->get_symbol()))) << "a tile is no PLL";
    U2B2_CONFIG* record = pll_record(ATOMS(), {});
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(BCM_SYMBOL("PLL"), record->get_module());
    EXPECT_EQ(BCM_SYMBOL("pm_iopll"), record->get_type());
    EXPECT_EQ("pm_iopll", ENV::symbol(record, "UID"));
    EXPECT_TRUE(record->is_empty());
    EXPECT_EQ(record->children_begin(), record->children_end());
    // The transceiver PLL gets its record too.
    const BCM_HPATH* fpll_path = env().bcm->get_path("FPLL_X3Y0");
    ASSERT_NE(nullptr, fpll_path);
    // The same database takes both PLL records, which stay apart because the key is the symbol of
    // the full path.
    creator.create_configs(env().bcm->get_intent_instance(fpll_path), &db);
    ASSERT_TRUE(db.config_exists(BCM_SYMBOL(fpll_path->get_symbol())));
    U2B2_CONFIG* fpll = db.get_config(BCM_SYMBOL(fpll_path->get_symbol()));
    EXPECT_EQ(BCM_SYMBOL("PLL"), fpll->get_module());
    EXPECT_EQ(BCM_SYMBOL("pm_cmu_fpll"), fpll->get_type());
    EXPECT_EQ("FPLL_X3Y0", ENV::symbol(fpll, "UID"));
}

TEST_F(XjPllCreator, OutputClocksAndLockMapAtTheTopLevelOnly) {
    ATOMS a;
    a.core(70).core(71).core(72);
    // Output 4538 exists at index 3 and index 1, but only index 3 is connected below, to core atom
    // 71. So index 3 must map to pllcout[3] and index 1 to nothing.
    a.atom(60, "CALDRIX_IOPLL", DDR_X, -1, 2).in(7342).in(3154, 2).out(4538, 3).out(4538, 1).out(4349);
    a.atom(62, "CALDRIX_FF", DDR_X, 5, FF_IN).in(19);
    a.connect(70, 3, 60, 7342).connect(70, 3, 60, 3154, 0, 2);
    a.connect(60, 4538, 71, 19, 3).connect(60, 4349, 72, 19);
    // Atom 62 is a flip-flop, not a PLL: both passes must get past it without an error.
    U2B2_CONFIG* record = pll_record(a, {60, 62});
    ASSERT_EQ("", internal_error_of([&] { creator.port_map_timing(&env().port_map_db, record, env().chip); }));
    // The fourth argument picks the map, false for timing and true for top level.
    EXPECT_TRUE(env().mapped(60, out_name(4538), false, false, 3).empty()) << "the timing map records nothing";
    ASSERT_EQ("", internal_error_of([&] { creator.port_map_top_level(&env().port_map_db, record, env().chip); }));
    EXPECT_EQ(std::vector<std::string>{PLL_PATH + "pllcout[3]"}, env().mapped(60, out_name(4538), false, true, 3));
    EXPECT_TRUE(env().mapped(60, out_name(4538), false, true, 1).empty()) << "a clock driving nothing";
    EXPECT_EQ(1u, env().mapped(60, out_name(4349), false, true).size());
    EXPECT_TRUE(env().mapped(60, in_name(7342), true, true).empty()) << "inputs are checked, not recorded";
}

TEST_F(XjPllCreator, PortMapsRefuseUnknownTermsAndMissingParts) {
    ATOMS a;
    a.core(70).core(71);
    // Each of the two PLL atoms carries one connected port of a refused type, input 19 here and
    // output 116 on atom 61. The record holds one of them at a time, so each error has a single
    // possible cause.
    a.atom(60, "CALDRIX_IOPLL", DDR_X, -1, 2).in(19).out(4538, 0);
    a.atom(61, "CALDRIX_IOPLL", DDR_X, -1, 3).out(116);
    a.connect(70, 3, 60, 19).connect(61, 116, 71, 19);
    U2B2_CONFIG* record = pll_record(a, {60});
    for (bool top : {false, true})
        EXPECT_EQ("Unrecognized iterm port", internal_error_of([&] {
                      top ? creator.port_map_top_level(&env().port_map_db, record, env().chip)
                          : creator.port_map_timing(&env().port_map_db, record, env().chip);
                  }));
    record->remove_atom(60);
    record->add_atom(61);
    EXPECT_EQ("Unrecognized oterm port",
              internal_error_of([&] { creator.port_map_timing(&env().port_map_db, record, env().chip); }));
    record->remove_atom(61);
    // No atom 99 was added to the netlist, so the bridge finds no node for it.
    record->add_atom(99);
    EXPECT_EQ("!atom_node.is_null()",
              internal_error_of([&] { creator.port_map_timing(&env().port_map_db, record, env().chip); }));
    // Atom 99 is still held, yet the null argument is what gets reported: arguments and bridge are
    // checked before atoms are looked up.
    EXPECT_EQ("port_map_db", internal_error_of([&] { creator.port_map_timing(nullptr, record, env().chip); }));
    EXPECT_EQ("chip", internal_error_of([&] { creator.port_map_timing(&env().port_map_db, record, nullptr); }));
    record->set_netlist_bridge(nullptr);
    EXPECT_EQ("bridge != NULL",
              internal_error_of([&] { creator.port_map_top_level(&env().port_map_db, record, env().chip); }));
}

// Every input type the IO PLL accepts has a name of its own in the port-type
// registry, and a connected input of each type passes the check: one debug
// line per input, nothing recorded.
TEST_F(XjPllCreator, EveryAcceptedInputTypeIsNamedAndMatched) {
    const int accepted[] = {3050, 3154, 3240, 3390, 7326, 7342, 7343, 8269};
    const DBS_TRANSLATOR translator;
    std::set<std::string> names;
    for (int type : accepted) {
        const std::string name = translator.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(type));
        EXPECT_FALSE(name.empty()) << type;
        // insert() returns false in second when the name is already in the set, which catches two
        // types sharing a name.
        EXPECT_TRUE(names.insert(name).second) << type << " " << name;
        EXPECT_EQ(type, static_cast<int>(translator.get_input_port_type_by_string(name.c_str()))) << name;
    }
    ATOMS a;
    a.core(70);
    a.atom(60, "CALDRIX_IOPLL", DDR_X, -1, 2);
    // in() extends the atom added last, so this loop has to follow the creation of atom 60.
    for (int type : accepted) a.in(type);
    for (int type : accepted) a.connect(70, 3, 60, type);
    U2B2_CONFIG* record = pll_record(a, {60});
    std::vector<std::string> debug;
    const MSG_DEBUG_SINK previous = msg_set_debug_sink([&](const char*, int, const std::string& text) {
        // rfind() with position 0 matches only at the start of the text, so other debug messages
        // are not counted.
        if (text.rfind("IOPLL getting phys id", 0) == 0) debug.push_back(text);
    });
    // The sink writes to a local vector, so both results are stored and the previous sink is put
    // back before anything is checked.
    const std::string timing = internal_error_of([&] { creator.port_map_timing(&env().port_map_db, record, env().chip); });
    const std::string top = internal_error_of([&] { creator.port_map_top_level(&env().port_map_db, record, env().chip); });
    msg_set_debug_sink(previous);
    EXPECT_EQ("", timing);
    EXPECT_EQ("", top);
    // Eight types in two passes make 16 lines.
    EXPECT_EQ(2 * (sizeof accepted / sizeof accepted[0]), debug.size()) << "one line per input in each pass";
    for (int type : accepted) EXPECT_TRUE(env().mapped(60, in_name(type), true, true).empty()) << type;
}
