// The Caldrix memory-mode logic-block module: its registrar, the grouping of
// memory-mode atoms, the choice between the memory-mode and the logic-mode
// translation, the memory-mode attribute translation (checks, element paths,
// the write-once rule, every writer) and its value selection.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "chipentries.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_lutram_attribute_translator.h"
#include "u2b2_lutram_config_helper.h"
#include "u2b2_mlab_test_support.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_xj_lutram_config_creator_module.h"
#include "u2b2_xj_lutram_translator_module.h"
#include "u2b2_uib_config_helper.h"
#include "u2b2_xj_uib_config_creator_module.h"

namespace {

using ramtest::ATOM;
using ramtest::IN_TERM;
using ramtest::NETLIST_OF_ATOMS;
using PORT_INFO = U2B2_LUTRAM_SLICE_PORT_INFO;

// Gives the text of a thrown ERR_MSG_EXCEPTION, or "" when the call returns normally. Comparing
// with "" is therefore how the tests below state that a translation was accepted.
template <class F>
std::string error_of(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return "";
}

// Port kinds are written as plain numbers. The tests show which terminal some of them belong to: a
// CLK0 term is read as kind 33, ACLR as 6, ENA1 as 40 and ENA2 as 41.
DB_INPUT_PORT_TYPE in(int t) { return static_cast<DB_INPUT_PORT_TYPE>(t); }
DB_OUTPUT_PORT_TYPE out(int t) { return static_cast<DB_OUTPUT_PORT_TYPE>(t); }

// A record of the netlist's atoms with its bridge, the atoms' locations in
// the store and a block of the built-in "la_mlab" graph.
class MLAB_RECORD {
public:
    // Reads the atoms' places from the netlist at this moment and copies them into the store.
    // Changes to x, y or z, such as the second y value in RecordChecksStopBeforeAnySetting,
    // therefore have to come before the record is built.
    MLAB_RECORD(NETLIST_OF_ATOMS& netlist, const std::vector<unsigned>& atoms)
        : m_bridge(&netlist),
          m_block(CDB_IBR_SYMBOL("la_mlab"), GEN_COORD(4, 1, 0, 0), CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_mlab"))),
          m_config(BCM_SYMBOL("mlab"), BCM_SYMBOL("la_mlab")) {
        for (unsigned id : atoms) {
            m_config.add_atom(id);
            const DBCM_COORDINATE at = netlist.get_location(id, false);
            U2B2_CFG_DB_MANAGER::get_or_create_instance()->set_location(
                id, GEN_COORD(at.get_x(), at.get_y(), at.get_z(), 0));
        }
        m_config.set_netlist_bridge(&m_bridge);
        m_config.set_ibr_block(&m_block);
    }
    // Releases the atoms before the config goes. It works on a copy of the ids, because
    // remove_atom changes the set being walked.
    ~MLAB_RECORD() {
        std::vector<unsigned> ids(m_config.begin(), m_config.end());
        for (unsigned id : ids) m_config.remove_atom(id);
    }
    U2B2_CONFIG& config() { return m_config; }

private:
    // The config points to the bridge and the block, so it is declared after them and destroyed
    // before them.
    ramtest::BRIDGE m_bridge;
    CDB_IBR_BLOCK m_block;
    U2B2_CONFIG m_config;
};

// Holds a device with two memory blocks and a chip that receives the settings. A test usually goes
// from memory() to an MLAB_RECORD, then populate(), which writes the properties, then translate(),
// which reads them, and looks at the result through setting() and mask().
class MlabTest : public testing::Test {
protected:
    void SetUp() override {
        // Collects the debug messages in a member so that tests can compare them. The old sink is
        // kept for TearDown.
        previous = msg_set_debug_sink([this](const char*, int, const std::string& text) { debug.push_back(text); });
        device = mlabtest::make_mlab_device({"MLAB_X4_Y1", "MLAB_X9_Y1"});
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be replaced before the fixture is
        // destroyed.
        msg_set_debug_sink(previous);
        if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    }
    // A memory atom at z (x 4, y 1): contents of 32 words (address code 5)
    // with the words `ones` set; its data output reaches the block; with
    // `write` its first clock is connected (a RAM), else it has none (a ROM).
    ATOM& memory(unsigned id, int z, bool write, const std::vector<unsigned>& ones = {}) {
        ATOM& a = netlist.add(id, z);
        a.basic_type = "LUTRAM";
        a.x = 4;
        a.y = 1;
        // The code is the number of address lines, so 5 stands for 2^5 = 32 words. MaskRefusals
        // changes it to 6 for 64 words and 3 for 8.
        a.alt_ints[128] = 5;
        VTL_BOOL_VECTOR content(32);
        for (unsigned i : ones) content.set(i);
        a.alt_bits[0] = content;
        a.in("PORTADATAIN", 1).out("PORTBDATAOUT", 1);
        // The clock term alone makes the atom a RAM. It is not global, so the binder puts it on
        // lsima, which shows up later as LSIMA in rsmux_sel6.
        if (write) a.inputs.push_back(IN_TERM{"CLK0", 0});
        return a;
    }
    // Asks whether the attribute exists before reading it, so a setting nobody wrote comes back as
    // "<unset>" and cannot be taken for an empty value.
    std::string setting(const std::string& path, const char* attribute) {
        DBCM_INSTANCE& inst = chip->get_instance(device->get_path("MLAB_X4_Y1/" + path));
        return inst.symbol_exists(BCM_SYMBOL(attribute)) ? inst.get_symbol(BCM_SYMBOL(attribute)).cname() : "<unset>";
    }
    // The text starts with the highest bit, so mask bit b of the 64 is character 63 - b.
    std::string mask(const std::string& ale) {
        return chip->get_instance(device->get_path("MLAB_X4_Y1/" + ale + "/xlut"))
            .get_bitvec(BCM_SYMBOL("lut_mask"))
            .to_string();
    }
    // Each record in a block of a manager of its own (the test reuses atom ids).
    void populate(MLAB_RECORD& record) {
        entry.set_ibr_manager(nullptr);
        // The translator writes below this path, so it has to be set before translate. Tests of a
        // record without a path set it back to null afterwards.
        record.config().set_hpath(device->get_path("MLAB_X4_Y1"));
        creator.populate_config(&record.config(), &entry, device.get());
    }

    std::vector<std::string> debug;
    MSG_DEBUG_SINK previous;
    NETLIST_OF_ATOMS netlist;
    // Declared before the chip, which is given a plain pointer to it, so the chip is destroyed
    // first.
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_SPARSE_CHIP> chip;
    CDB_CHIP_DB_ENTRY entry{0};
    U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE creator;
    U2B2_XJ_LUTRAM_TRANSLATOR_MODULE translator;
    U2B2_LUTRAM_CONFIG_HELPER helper;
};

}  // namespace

TEST_F(MlabTest, RegistrarMakesTheModuleForFamiliesFortyOneAndTen) {
    U2B2_XJ_LUTRAM_REGISTRAR* registrar = nullptr;
    // The registry holds registrars of several types, and the cast picks out the one under test.
    // The object is registered by the library itself and not made here.
    for (U2B2_MODULE_REGISTRAR* r : U2B2_MODULE_REGISTRY::get_instance()->registrars())
        if (auto* x = dynamic_cast<U2B2_XJ_LUTRAM_REGISTRAR*>(r)) registrar = x;
    ASSERT_NE(nullptr, registrar) << "the library's registrar is registered";
    debug.clear();
    // A family without modules gives null and a warning. The messages were cleared just before, so
    // this warning must be the one entry.
    EXPECT_EQ(nullptr, registrar->create(static_cast<DEV_FAMILY_ENUM>(8)));
    EXPECT_EQ(std::vector<std::string>{"Critical Warning: No modules defined for family"}, debug);
    for (int family : {41, 10}) {
        // The caller owns the module that create returns.
        std::unique_ptr<U2B2_MODULE> module(registrar->create(static_cast<DEV_FAMILY_ENUM>(family)));
        ASSERT_NE(nullptr, module);
        EXPECT_STREQ("mlab", module->get_type().cname());
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE*>(module->get_config_creator_module()));
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_LUTRAM_TRANSLATOR_MODULE*>(module->get_translator_module()));
    }
}

// Only atoms at memory-mode logic elements are grouped; a block without a
// record gets one, filed in the database, with one notice per process.
TEST_F(MlabTest, GroupingFilesTheRecordItMakesAndWarnsOnce) {
    // Indexed by id - 1. Atoms 1 and 3 have the accepted element at x 4, and 5 and 6 have it at x
    // 9. Atoms 2 and 4 carry other elements at x 4 and must end up in no record, although their
    // place is right.
    const char* const elements[] = {"MP_MLAB_COMB", "MP_MLAB", "MP_MLAB_COMB", "LAB", "MP_MLAB_COMB", "MP_MLAB_COMB"};
    const int xs[] = {4, 4, 4, 4, 9, 9};
    for (unsigned id = 1; id <= 6; ++id) {
        ATOM& a = netlist.add(id, 0);
        a.x = xs[id - 1];
        a.element = elements[id - 1];
    }
    // Lets the grouping get from an atom's coordinates to the instance name. Atom 7 further down
    // sits at x 7, which has no such entry.
    device->add_uid_mapping(BCM_SYMBOL("MLAB_X4_Y1"), 4, 1, 0);
    device->add_uid_mapping(BCM_SYMBOL("MLAB_X9_Y1"), 9, 1, 0);
    U2B2_CFG_DB db;
    // Just the first block gets a record beforehand. The one at x 9 is missing on purpose, so the
    // grouping has to make it.
    creator.create_configs(device->get_intent_instance(device->get_path("MLAB_X4_Y1")), &db);
    std::set<unsigned> atoms = {1, 2, 3, 4, 5, 6};
    debug.clear();
    translator.group_atoms(&atoms, &netlist, device.get(), &db);
    const U2B2_CONFIG* own = db.get_config(BCM_SYMBOL("MLAB_X4_Y1"));
    EXPECT_EQ((std::vector<unsigned>{1, 3}), std::vector<unsigned>(own->begin(), own->end()));
    ASSERT_TRUE(db.config_exists(BCM_SYMBOL("MLAB_X9_Y1"))) << "the record made for the block is filed";
    const U2B2_CONFIG* made = db.get_config(BCM_SYMBOL("MLAB_X9_Y1"));
    EXPECT_EQ((std::vector<unsigned>{5, 6}), std::vector<unsigned>(made->begin(), made->end()));
    EXPECT_STREQ("mlab", made->get_module().cname());
    EXPECT_STREQ("la_mlab", made->get_type().cname());
    EXPECT_STREQ("MLAB_X9_Y1", made->properties().get_symbol(VSYM("UID")).cname());
    EXPECT_EQ(device->get_path("MLAB_X9_Y1"), made->get_hpath());
    // Atom 5 causes the record to be made and atom 6 finds it already filed. The four lines are
    // the text of a single notice. It appears once in a process, so no test that runs earlier may
    // make a record through the grouping.
    ASSERT_EQ(4u, debug.size()) << "one notice for two atoms";
    EXPECT_EQ("****** HACK WARNING ******", debug[0]);
    // The source name is followed by a number in parentheses. The checks cover the text on both
    // sides of it, so they do not depend on where in the source the notice stands.
    EXPECT_EQ(0u, debug[1].find("\tu2b2_xj_lutram_translator_module(")) << debug[1];
    EXPECT_NE(std::string::npos,
              debug[1].find(") contains a hack by the memory-mode block maintainers and is tracked by case 80064"))
        << debug[1];
    EXPECT_EQ("\tDescription: group_atoms() cannot add a config to the database.", debug[2]);
    EXPECT_EQ("**** END HACK WARNING ****", debug[3]);
    // Once per process: a later record made by the grouping writes nothing.
    U2B2_CFG_DB second;
    // The second database is empty, so the grouping has to make records again, this time without a
    // message.
    debug.clear();
    translator.group_atoms(&atoms, &netlist, device.get(), &second);
    EXPECT_TRUE(debug.empty());
    // These records belong to a database and not to an MLAB_RECORD, so nothing else in the test
    // takes their atoms out. The ids are copied first for the same reason as in that class's
    // destructor.
    for (auto it = second.begin(); it != second.end(); ++it) {
        std::vector<unsigned> ids(it->second->begin(), it->second->end());
        for (unsigned id : ids) it->second->remove_atom(id);
    }
    for (U2B2_CFG_DB* d : {&db}) {
        for (auto it = d->begin(); it != d->end(); ++it) {
            std::vector<unsigned> ids(it->second->begin(), it->second->end());
            for (unsigned id : ids) it->second->remove_atom(id);
        }
    }
    // An atom at a place without an instance.
    netlist.add(7, 0).x = 7;
    // The element is an accepted one, so the atom gets past the filter, and the failure is about
    // its place.
    netlist.atom(7).element = "MP_MLAB_COMB";
    std::set<unsigned> lost = {7};
    EXPECT_EQ("Could not find intent instance at (7,1,0)",
              error_of([&] { translator.group_atoms(&lost, &netlist, device.get(), &db); }));
}

// No atoms, or a logic cell lowest: the memory sub-block in LUT mode, then
// the logic-block translator (here stopped where its control-block step
// needs the mapping run's atom-to-cluster store).
TEST_F(MlabTest, LogicModeWritesTheLutModeSettingsThenHandsOver) {
    netlist.add(1, 0).basic_type = "LCELL_COMB";
    memory(2, 3, true);
    // Both records count as logic mode: one has no atoms, the other has a logic cell at z 0 below
    // a memory atom at z 3.
    for (const std::vector<unsigned>& atoms : {std::vector<unsigned>{}, std::vector<unsigned>{1, 2}}) {
        // A new chip per round, so that settings left by the first record cannot pass for those of
        // the second.
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        MLAB_RECORD record(netlist, atoms);
        record.config().set_hpath(device->get_path("MLAB_X4_Y1"));
        // The error comes from the logic-block translator. Since the settings checked next are
        // there all the same, they must have been written before the hand-over.
        EXPECT_EQ("A2C database was not initialized",
                  error_of([&] { translator.translate(&record.config(), chip.get()); }))
            << "the logic-block translator's control-block step";
        EXPECT_EQ("LUTRAM_LUT", setting("xsecmux/xlutram", "secmux_lutram"));
        EXPECT_EQ("PULSE_WIDTH_500", setting("xsecmux/xlutram", "secmux_wpulse_wid_ctl"));
        EXPECT_EQ("ADD_DELAY_200", setting("xsecmux/xlutram", "secmux_address_dly_ctl"));
        EXPECT_EQ("MCRG_VCCHG", setting("xpwrmgmt", "pwrmgmt_mcrg_voltage"));
        EXPECT_EQ("LUT_MODE", setting("xpwrmgmt", "pwrmgmt_maddg_voltage"));
        // Logic mode refuses a record without a path. Memory mode differs: it runs its checks and
        // writes nothing, as RecordChecksStopBeforeAnySetting shows.
        record.config().set_hpath(nullptr);
        EXPECT_EQ("hpath", error_of([&] { translator.translate(&record.config(), chip.get()); }));
    }
}

TEST_F(MlabTest, MemoryModeWritesEverySettingOnce) {
    // Slices are z / 3 and ALEs are slice / 2: z 0 and 3 give slices 0 and 1, the two halves of
    // ALE 0, and z 27 gives slice 9, the second half of ALE 4.
    memory(1, 0, true, {0, 27});
    memory(2, 3, true, {27});
    memory(3, 27, false, {1});  // slice 9: ALE 4, a ROM half
    MLAB_RECORD record(netlist, {1, 2, 3});
    // Has to run before translate, which takes its slices, places and port paths from the
    // properties written here.
    populate(record);
    translator.translate(&record.config(), chip.get());
    EXPECT_FALSE(translator.holds_attribute_translator()) << "released after its record";
    EXPECT_EQ("LUTRAM_32DEEP_T1_B0", setting("xtophalf/xale0/xlut", "lut_mode"));
    // ALE 4 holds an atom in its second half only, and the ALE after it holds none. Both get the
    // same mode as the fully used ALE 0.
    EXPECT_EQ("LUTRAM_32DEEP_T1_B0", setting("xtophalf/xale4/xlut", "lut_mode"));
    EXPECT_EQ("LUTRAM_32DEEP_T1_B0", setting("xbothalf/xale0/xlut", "lut_mode")) << "ALE 9: element 0 below";
    // ALE 0: slice 0 words 0 and 27 at bits 31 and 4, slice 1 word 27 at
    // bit 36; the mask is the complement.
    std::string expected(64, '1');
    // Starts from an empty memory, all ones, and clears one character per set word. Bit 31, for
    // example, is character 32 of the string.
    for (int bit : {31, 4, 36}) expected[63 - bit] = '0';
    EXPECT_EQ(expected, mask("xtophalf/xale0"));
    EXPECT_EQ("NLUTOUT_TBFF0", setting("xtophalf/xale0/xleout0", "leout0"));
    EXPECT_EQ("NLUTOUT_TBFF1", setting("xtophalf/xale0/xleout1", "leout1"));
    EXPECT_EQ("REG_LUTOUT0", setting("xtophalf/xale0/xreg0", "register_mode_tbff0"));
    EXPECT_EQ("REG_LUTOUT", setting("xtophalf/xale0/xreg1", "register_mode_tbff1"));
    EXPECT_EQ("NCLK_0", setting("xtophalf/xale0/xreg1", "regclk"));
    // The atoms have no second clock, so this register is switched off.
    // RolesOfATopFirstAleAndTheClearPaths records a path for that clock and gets NCLK_2 instead.
    EXPECT_EQ("DISABLE_REG", setting("xtophalf/xale0/xreg0", "regclk"));
    EXPECT_EQ("CLR0", setting("xtophalf/xale0/xreg0", "regclr")) << "an unbound clear";
    EXPECT_EQ("E", setting("xbothalf/xale0/xreg1", "ef_input_sel"));
    EXPECT_EQ("LUTRAM_32_DEEP", setting("xsecmux/xlutram", "secmux_lutram"));
    EXPECT_EQ("PULSE_WIDTH_650", setting("xsecmux/xlutram", "secmux_wpulse_wid_ctl"));
    // The attribute smxclk0_ens occurs under two elements with different values, LSIMC here and
    // LSIMC_INV on xlabclk itself. The element path is therefore part of what is checked.
    EXPECT_EQ("LSIMC", setting("xsecmux/xlabclk/xleim", "smxclk0_ens"));
    EXPECT_EQ("LABCLKA", setting("xsecmux/xlabclk/xleim", "smx_clkmx6"));
    EXPECT_EQ("DISLABCLK1_ENS", setting("xsecmux/xlabclk", "secmux_labclk1_ens"));
    // The local clock of the two RAM atoms sits on lsima and is named here. Without a path for the
    // first clock the value would be LCLKA, as EverySliceEmpty shows.
    EXPECT_EQ("LSIMA", setting("xsecmux/xlabclk", "rsmux_sel6"));
    EXPECT_EQ("LCLKB", setting("xsecmux/xlabclk", "rsmux_sel3"));
    EXPECT_EQ("LABCLKA0", setting("xsecmux/xlabclk", "smxclk0_inputs"));
    EXPECT_EQ("LABCLKA_INV1", setting("xsecmux/xlabclk", "smxclk1_inputs"));
    EXPECT_EQ("LABCLKB2", setting("xsecmux/xlabclk", "smxclk2_inputs"));
    EXPECT_EQ("LSIMC_INV", setting("xsecmux/xlabclk", "smxclk0_ens"));
    EXPECT_EQ("N2DLY0", setting("xsecmux/xlabclk", "pulgen2_del_setting"));
    EXPECT_EQ("ENABLE_BTO", setting("xsecmux/xatsc", "secmux_bto"));
    EXPECT_EQ("ENABLE_LS_WBIAS", setting("xsecmux/xbbias_inv", "pwrmgmt_wbias_speed_dft"));
    EXPECT_EQ("DISLABCLK_ENS", setting("xsecmux/xlabclk/xclkgen2", "secmux_labclk_ens"));
    EXPECT_EQ("NDLY0", setting("xsecmux/xlabclk/xclkgen1", "pulgen_del_setting"));
    // No atom has a clear, so its path is the unbound code 10, which selects LABCLKC. That differs
    // from the LSIMB of a block without slices.
    EXPECT_EQ("LABCLKC", setting("xsecmux/xclear_pkreg", "secmux_lab_clr0"));
    EXPECT_EQ("LSIMF", setting("xsecmux/xclear_pkreg", "secmux_lab_clr1"));
    EXPECT_EQ("DISABLE_DFT", setting("xsecmux/xlabclk/xbuffers", "dft_mode"));
    EXPECT_EQ("NREGSCAN", setting("xsecmux/xlabclk/xtdf", "smx_tdfdft"));
    // The memory values of the two voltage settings. A block in logic mode gets MCRG_VCCHG and
    // LUT_MODE in their place.
    EXPECT_EQ("MCRG_VCCL", setting("xpwrmgmt", "pwrmgmt_mcrg_voltage"));
    EXPECT_EQ("RAM_MODE_VCCL", setting("xpwrmgmt", "pwrmgmt_maddg_voltage"));

    // Again: the same values are accepted.
    EXPECT_EQ("", error_of([&] { translator.translate(&record.config(), chip.get()); }));
    // The clocks now held: the masks are rewritten (no check), the block
    // setting conflicts.
    for (unsigned atom : {1u, 2u}) helper.set_port_path_info(&record.config(), atom, in(33), 0, PORT_INFO::LCB_UNBOUND);
    // The key in the message joins the block, the elements and the attribute with double
    // underscores. The depth setting is the first one whose value no longer agrees with what the
    // chip already holds.
    EXPECT_EQ(
        "Lutram attribute MLAB_X4_Y1__xsecmux__xlutram__secmux_lutram was set to two different values:\n"
        "LUTRAM_32_DEEP\nthen\nROM_32_DEEP",
        error_of([&] { translator.translate(&record.config(), chip.get()); }));
    std::string rom(64, '1');
    // Word 27 of the second slice moves from bit 36 to bit 40 once the ALE is a ROM. The bits of
    // the first slice, 31 and 4, stay where they were.
    for (int bit : {31, 4, 40}) rom[63 - bit] = '0';
    EXPECT_EQ(rom, mask("xtophalf/xale0")) << "the mask rewritten: the ROM half's contents permuted";
    // The attribute translator is bound to one record, so it must not outlive the call when the
    // call ends in an exception either.
    EXPECT_FALSE(translator.holds_attribute_translator()) << "released on the error too";
}

TEST_F(MlabTest, RecordChecksStopBeforeAnySetting) {
    // Two y values.
    memory(1, 0, true);
    memory(2, 6, true).y = 2;
    {
        // The braces end each record before the next one is built, so its atoms are released in
        // between.
        MLAB_RECORD record(netlist, {1, 2});
        populate(record);
        EXPECT_EQ("y == top_y", error_of([&] { translator.translate(&record.config(), chip.get()); }));
        // The mode of the first ALE is still unset, which shows that the check ran before the
        // writing began.
        EXPECT_EQ("<unset>", setting("xtophalf/xale0/xlut", "lut_mode"));
    }
    // A logic cell above the lowest memory atom.
    netlist.add(3, 9).basic_type = "LCELL_COMB";
    {
        // The lowest atom is a memory atom, so the record is taken for memory mode, and the logic
        // cell at z 9 then fails the comparison of types.
        MLAB_RECORD record(netlist, {1, 3});
        populate(record);
        EXPECT_EQ("atom_type == type", error_of([&] { translator.translate(&record.config(), chip.get()); }));
    }
    // An atom no slice names; a slice naming an atom the record lacks.
    {
        MLAB_RECORD record(netlist, {1});
        populate(record);
        // Added after populate, so there is no slice property that names this atom.
        record.config().add_atom(2);
        EXPECT_EQ("config has lutram slice not included into the slice array",
                  error_of([&] { translator.translate(&record.config(), chip.get()); }));
        record.config().remove_atom(2);
        // The opposite mismatch: slice 17 names atom 2, which has just left the record. X and Y
        // get the values of the block's own place, so that the position check passes and the
        // membership check is the one that fails.
        helper.set_slice_property(&record.config(), 17, "ATOM_ID", 2, false);
        helper.set_atom_property(&record.config(), 2, "X", 4, false);
        helper.set_atom_property(&record.config(), 2, "Y", 1, false);
        EXPECT_EQ("lutram slice array have atom id not in config",
                  error_of([&] { translator.translate(&record.config(), chip.get()); }));
    }
    // Without a path: checked, nothing written.
    {
        MLAB_RECORD record(netlist, {1});
        populate(record);
        record.config().set_hpath(nullptr);
        // The chip so far may hold settings of the earlier records, so "<unset>" means something
        // only on a new one.
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        EXPECT_EQ("", error_of([&] { translator.translate(&record.config(), chip.get()); }));
        EXPECT_EQ("<unset>", setting("xsecmux/xlutram", "secmux_lutram"));
        EXPECT_EQ("<unset>", setting("xpwrmgmt", "pwrmgmt_mcrg_voltage"));
    }
}

TEST_F(MlabTest, SliceInstancesAndTheirPaths) {
    MLAB_RECORD record(netlist, {});
    // The record has no atoms, since finding instances depends on the path and the slice number
    // alone.
    U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR t(&record.config(), chip.get());
    const BCM_HPATH* block = device->get_path("MLAB_X4_Y1");
    auto path_of = [&](const char* element, unsigned slice) {
        return t.get_slice_instance(block, element, slice)->get_path()->get_path("/", false);
    };
    // ALEs 0 to 4 lie in xtophalf in rising order and 5 to 9 in xbothalf in falling order, as
    // element 9 - ALE. Slice 13 is ALE 6 and so xale3 of the lower half, slice 10 is ALE 5 and
    // xale4, slice 19 is ALE 9 and xale0.
    EXPECT_EQ("MLAB_X4_Y1/xbothalf/xale3/xlut", path_of("xlut", 13));
    // Slices 0 and 1 are halves of one ALE and lead to the same instance. The half is chosen by
    // the element name, xreg0 or xreg1, and not by the slice number.
    EXPECT_EQ("MLAB_X4_Y1/xtophalf/xale0/xreg1", path_of("xreg1", 0));
    EXPECT_EQ("MLAB_X4_Y1/xtophalf/xale0/xreg1", path_of("xreg1", 1));
    EXPECT_EQ("MLAB_X4_Y1/xbothalf/xale4/xleout0", path_of("xleout0", 10));
    EXPECT_EQ("MLAB_X4_Y1/xbothalf/xale0/xleout1", path_of("xleout1", 19));
    // Slice 19 is the last one, so 20 is refused before a path is formed.
    EXPECT_EQ("value out of expected range", error_of([&] { t.get_slice_instance(block, "xlut", 20); }));
    EXPECT_EQ("targeted_path != NULL", error_of([&] { t.get_slice_instance(block, "xnone", 2); }));
    // The starting path must be the block itself. Below xsecmux there is no half to step into, so
    // the first step fails, whereas the unknown element above fails at the last one.
    EXPECT_EQ("child_path", error_of([&] { t.get_slice_instance(device->get_path("MLAB_X4_Y1/xsecmux"), "xlut", 2); }));
    EXPECT_EQ("targeted_path", error_of([&] { t.translate_xsecmux__xlabclk__xclkgenX(device->get_path("MLAB_X4_Y1/xpwrmgmt")); }));
    DBCM_INSTANCE* lut = t.get_slice_instance(block, "xlut", 0);
    // The second call brings a different value with its last argument false. It neither overwrites
    // nor raises the conflict error; the instance keeps what it has.
    t.set_lutram_attribute(lut, BCM_SYMBOL("lut_mode"), BCM_SYMBOL("LUTRAM_32DEEP_T0_B1"), true);
    t.set_lutram_attribute(lut, BCM_SYMBOL("lut_mode"), BCM_SYMBOL("LUTRAM_32DEEP_T1_B0"), false);
    EXPECT_STREQ("LUTRAM_32DEEP_T0_B1", lut->get_symbol(BCM_SYMBOL("lut_mode")).cname()) << "the first value stays";
}

// ---- value selection ------------------------------------------------------------------------------

namespace {

// A record whose slice, atom and path properties the test sets itself.
class Selection : public MlabTest {
protected:
    // Atom `id` in slice s with data-output path d and the given paths of
    // its inputs (kind, path).
    void slice(unsigned s, unsigned id, int d, std::vector<std::pair<int, int>> paths = {}, int ble = -1) {
        // Placed at z 3 * s, so that the atom's location agrees with its slice. It is made without
        // a clock term; whether the write port counts as used comes from the given paths.
        ATOM& a = memory(id, static_cast<int>(3 * s), false);
        (void)a;
        atoms.push_back(id);
        // Stored until make() writes the properties. A ble of -1 means the half that follows from
        // the slice number, and another value lets a test record a half that does not fit it.
        entries.push_back({s, id, d, paths, ble < 0 ? static_cast<int>(s % 2) : ble});
    }
    // Builds a new record from the stored entries and writes the properties directly, without the
    // creator and its binder, so a path not listed keeps its absent value. Each call replaces the
    // former record and utility, so a reference from an earlier call must not be used after it.
    // Netlist changes made between two calls take effect.
    U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL& make() {
        record.reset(new MLAB_RECORD(netlist, atoms));
        U2B2_CONFIG* c = &record->config();
        for (const ENTRY& e : entries) {
            helper.set_slice_property(c, e.slice, "ATOM_ID", static_cast<int>(e.id), true);
            helper.set_atom_property(c, e.id, "BLE", e.ble, true);
            // Records output index 0 alone, so index 1 keeps its absent value.
            if (e.d >= 0) helper.set_port_path_info(c, e.id, out(42), 0, static_cast<PORT_INFO::LE_OUTPUT_TYPE>(e.d));
            for (const auto& p : e.paths)
                helper.set_port_path_info(c, e.id, in(p.first), 0, static_cast<PORT_INFO::LCB_PORT_TYPE>(p.second));
        }
        util.reset(new U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL(c));
        return *util;
    }
    // One slice as the test described it: slice number, atom id, output code, pairs of input kind
    // and path, and the half to record.
    struct ENTRY {
        unsigned slice, id;
        int d;
        std::vector<std::pair<int, int>> paths;
        int ble;
    };
    std::vector<unsigned> atoms;
    std::vector<ENTRY> entries;
    std::unique_ptr<MLAB_RECORD> record;
    // Works on the config inside the record, so it is declared after the record and destroyed
    // before it.
    std::unique_ptr<U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL> util;
};

std::string bits_of(const VTL_BOOL_VECTOR& v) { return v.to_string(); }
// Takes the bit number itself, unlike the text from bits_of, where the highest bit comes first.
char bit(const VTL_BOOL_VECTOR& v, int i) { return v.test(static_cast<uint32_t>(i)) ? '1' : '0'; }

}  // namespace

TEST_F(Selection, RomAndRamMasksOfTheSecondSlice) {
    // Word 27 of the second slice reverses to bit 4 of the upper half: a ROM
    // ALE moves it to bit 8 (mask bit 40 clear), a RAM ALE keeps it (bit 36).
    for (bool ram : {false, true}) {
        SCOPED_TRACE(ram ? "RAM" : "ROM");
        NETLIST_OF_ATOMS n;
        // Clearing all three containers lets the second round use atom ids 1 and 2 again.
        netlist = NETLIST_OF_ATOMS();
        atoms.clear();
        entries.clear();
        // Path 0 is lsima, a connected clock, and 10 is the unbound code. The clock path is the
        // one difference between the RAM and the ROM round.
        const int clock = ram ? 0 : 10;
        slice(0, 1, 0, {{33, clock}, {39, 10}});
        slice(1, 2, 4, {{33, clock}, {39, 10}});
        // The slice reverses its 32 words, so word 27 lands on 31 - 27 = 4. The second slice fills
        // bits 32 to 63 of the mask, which makes it bit 36 before a ROM moves it.
        netlist.atom(2).alt_bits[0].set(27);
        const VTL_BOOL_VECTOR m = make().get_lut_mask(0);
        // The mask holds the complement of the contents, so a set word reads as '0'.
        EXPECT_EQ(ram ? '1' : '0', bit(m, 40));
        EXPECT_EQ(ram ? '0' : '1', bit(m, 36));
        EXPECT_EQ(std::string(64, '1').size(), bits_of(m).size());
    }
}

TEST_F(Selection, MaskRefusals) {
    // Only the second slice, using the write port.
    slice(3, 2, 4, {{33, 0}, {39, 10}});
    EXPECT_EQ("uses_write_port_lutram0 == uses_write_port_lutram1", error_of([&] { make().get_lut_mask(1); }));
    // Depth 64 in an ALE.
    netlist.atom(2).alt_ints[128] = 6;
    // The disagreement about the write port is still there, so this message also shows that the
    // address width is checked first.
    EXPECT_EQ("don't know how to handle address width for LUTRAM atom", error_of([&] { make().get_lut_mask(1); }));
    // The last argument is the memory-mode flag, which also sets the largest content size: 0x40
    // bits when true and 0x20 when false. An address code of 9 is refused even with the larger
    // limit.
    netlist.atom(2).alt_ints[128] = 9;
    EXPECT_EQ("unrecognized number of address lines for LUTRAM",
              error_of([&] { make().get_ram_contents(netlist.node(2).get(), true); }));
    // A set word beyond the depth (8 words here).
    netlist.atom(2).alt_ints[128] = 3;
    // Code 3 gives 2^3 = 8 words, and bit 10 of the 32 content bits lies outside them. It is
    // reported and not cut off.
    netlist.atom(2).alt_bits[0].set(10);
    EXPECT_EQ("LUTRAM contents bit 10 is set beyond the memory depth 8",
              error_of([&] { make().get_ram_contents(netlist.node(2).get(), false); }));
    // With 40 bits the contents exceed the limit of 0x20, which is tested separately from the
    // depth.
    netlist.atom(2).alt_bits[0] = VTL_BOOL_VECTOR(40);
    EXPECT_EQ("size <= static_cast<unsigned int>(lutram_mode ? 0x40 : 0x20)",
              error_of([&] { make().get_ram_contents(netlist.node(2).get(), false); }));
    // Now the size equals the depth. Word 0 goes to bit 7, so the reversal runs over the 8 words
    // in use and not over 32.
    netlist.atom(2).alt_bits[0] = VTL_BOOL_VECTOR(8);
    netlist.atom(2).alt_bits[0].set(0);
    EXPECT_EQ(uint64_t{1} << 7, make().get_ram_contents(netlist.node(2).get(), false)) << "reversed within the depth";
}

TEST_F(Selection, EverySliceEmpty) {
    // No slice was added, so each getter shows what it returns when it finds no atom to ask.
    U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL& u = make();
    for (unsigned i = 0; i < 3; ++i) {
        // An enable setting without an atom behind it is an empty string, while the clock inputs,
        // clears and multiplexers below still name a source.
        EXPECT_EQ("", u.get_smxclk_ens(i));
        EXPECT_EQ("", u.get_labclk_ens(i));
        EXPECT_EQ("", u.get_clkgen_labclk_ens(i));
        EXPECT_EQ("LABCLKA" + std::to_string(i), u.get_smxclk_inputs(i));
    }
    EXPECT_EQ("LSIMB", u.get_lab_clear_source(0));
    EXPECT_EQ("LSIMF", u.get_lab_clear_source(1));
    EXPECT_EQ("LCLKA", u.get_rsmux_sel6());
    EXPECT_EQ("LCLKB", u.get_rsmux_sel3());
    // The depth setting reads as a ROM although there are no slices, while the two voltages take
    // their logic-mode values. The three are therefore not derived from one common answer.
    EXPECT_EQ("ROM_32_DEEP", u.get_secmux_lutram());
    EXPECT_EQ("MCRG_VCCHG", u.get_mcrg_voltage());
    EXPECT_EQ("LUT_MODE", u.get_maddg_voltage());
    EXPECT_EQ("LUTRAM_32DEEP_T1_B0", u.get_lut_mode(4));
    // Empty contents are zero, and their complement sets all 64 bits.
    EXPECT_EQ(std::string(64, '1'), bits_of(u.get_lut_mask(4)));
    // The index limits: three enables, two clear sources and two outputs per slice. The first
    // value past each is refused.
    EXPECT_EQ("enable_port_index < num_clkena_parameters", error_of([&] { u.get_smxclk_ens(3); }));
    EXPECT_EQ("Unexpected index on clock port", error_of([&] { u.get_lab_clear_source(2); }));
    EXPECT_EQ("index <= 1", error_of([&] { u.get_leout(0, 2); }));
}

TEST_F(Selection, ModePairsAndRoles) {
    // Codes 1 and 3 on the two halves mean T0_B1. Codes 0 and 4, used by the next test, mean
    // T1_B0. Both halves of an ALE have to agree on the mode.
    slice(2, 1, 1);
    slice(3, 2, 3);
    slice(4, 3, 1);
    slice(5, 4, 0, {}, 0);  // BLE read as 0: the pair 1 and 0 differs in mode
    slice(6, 5, 0);
    // Code 0 is an output of the first half, but slice 7 is recorded with BLE 1, so ALE 3 fails
    // the half check before the two modes are compared.
    slice(7, 6, 0);  // output path 0 on a second half (BLE 1)
    // Code 6 is what an output path without a record reads as. An atom is present here, so it is
    // refused, whereas an ALE without atoms falls back to T1_B0.
    slice(8, 7, 6);
    U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL& u = make();
    EXPECT_EQ("LUTRAM_32DEEP_T0_B1", u.get_lut_mode(1));
    EXPECT_EQ("physical_mode_setting == neighbor_physical_mode_setting", error_of([&] { u.get_lut_mode(2); }));
    EXPECT_EQ("ble_from_atom == 0", error_of([&] { u.get_lut_mode(3); }));
    EXPECT_EQ("leout_type != U2B2_LUTRAM_SLICE_PORT_INFO::LE_OUTPUT_INVALID", error_of([&] { u.get_lut_mode(4); }));
    // ALE 1 is T0_B1: slice 2 plays role Y, slice 3 role X.
    EXPECT_EQ("PKREG_NOSCLR0", u.get_register_mode(2, 0, 0));
    // The role decides which of a slice's two registers takes the LUT output. Slice 2 takes it in
    // register 1, and slice 3 in register 0.
    EXPECT_EQ("REG_LUTOUT", u.get_register_mode(2, 0, 1));
    EXPECT_EQ("NCLK_0", u.get_register_clock(2, 0));
    EXPECT_EQ("REG_LUTOUT0", u.get_register_mode(3, 1, 0));
    EXPECT_EQ("PKREG_NOSCLR", u.get_register_mode(3, 1, 1));
    EXPECT_EQ("NCLK_2", u.get_register_clock(3, 1)) << "unrecorded paths read 13: not held";
}

TEST_F(Selection, RolesOfATopFirstAleAndTheClearPaths) {
    // Each list pairs an input kind with a path. The second clock (34) is on 3, lsimd. The clears
    // (6) of the two slices go to 1 and 9, which are lsimb and labclkd.
    slice(2, 1, 0, {{34, 3}, {41, 10}, {6, 1}});
    slice(3, 2, 4, {{34, 3}, {41, 10}, {6, 9}});
    U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL& u = make();
    EXPECT_EQ("LUTRAM_32DEEP_T1_B0", u.get_lut_mode(1));
    // Slice 2 now gives the answers that slice 3 gave in the T0_B1 ALE of the previous test, and
    // slice 3 gives those of slice 2. The mode swaps the roles of the halves.
    EXPECT_EQ("REG_LUTOUT0", u.get_register_mode(2, 0, 0));
    EXPECT_EQ("PKREG_NOSCLR", u.get_register_mode(2, 0, 1));
    EXPECT_EQ("NCLK_2", u.get_register_clock(2, 0)) << "the second clock used";
    EXPECT_EQ("REGOUT_TBFF0", u.get_leout(2, 0));
    EXPECT_EQ("PKREG_NOSCLR0", u.get_register_mode(3, 1, 0));
    EXPECT_EQ("REG_LUTOUT", u.get_register_mode(3, 1, 1));
    EXPECT_EQ("NCLK_0", u.get_register_clock(3, 1));
    EXPECT_EQ("CLR0", u.get_register_clear(2, 0));
    EXPECT_EQ("CLR0", u.get_register_clear(3, 1)) << "path 9: the flag false, role Y";
    // The clear has no inverted term on the atom, and that is the case that takes the name ending
    // in _INV.
    EXPECT_EQ("LSIMB_INV", u.get_lab_clear_source(0)) << "path 1, not inverted";
    // This multiplexer follows the second clock, recorded on lsimd. The other one follows the
    // first clock, which has no path here and so gives the default LCLKA.
    EXPECT_EQ("LSIMD", u.get_rsmux_sel3());
    EXPECT_EQ("LCLKA", u.get_rsmux_sel6());
}

// One clear path, the inversion of the atom's ACLR term and the two block sources expected. An
// empty source0 marks a row that must fail, and source1 then holds the error text.
struct CLEAR_CASE {
    int path;
    bool inverted;
    const char* source0;
    const char* source1;  // or the error
};

TEST_F(Selection, LabClearSources) {
    // Paths 1, 8 and 10 select source 0, and paths 5 and 9 select source 1. The source not
    // selected keeps its default, LSIMB or LSIMF. Path 8 gives LABCLKC_INV for a plain clear and
    // LABCLKC for an inverted one, while the unbound path 10 gives LABCLKC. Path 0 fits neither
    // source, and its message depends on the inversion.
    const CLEAR_CASE cases[] = {
        {1, false, "LSIMB_INV", "LSIMF"},  {8, false, "LABCLKC_INV", "LSIMF"}, {5, false, "LSIMB", "LSIMF_INV"},
        {9, false, "LSIMB", "LABCLKD_INV"}, {1, true, "LSIMB", "LSIMF"},        {8, true, "LABCLKC", "LSIMF"},
        {10, false, "LABCLKC", "LSIMF"},    {9, true, "LSIMB", "LABCLKD"},      {5, true, "LSIMB", "LSIMF"},
        {0, false, "", "Unexpected lcb_port_path on clear port type (0)"},
        {0, true, "", "Unexpected lcb_port_path on clock port"},
    };
    for (const CLEAR_CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.path) + (c.inverted ? " inverted" : ""));
        // Every row starts from an empty netlist, because the rows all use atom 1 in slice 0.
        netlist = NETLIST_OF_ATOMS();
        atoms.clear();
        entries.clear();
        slice(0, 1, 0, {{6, c.path}});
        // The path comes from the record's property but the inversion from this term of the
        // netlist atom, so both have to be supplied.
        IN_TERM clr{"ACLR", 0};
        clr.inverted = c.inverted;
        netlist.atom(1).inputs.push_back(clr);
        U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL& u = make();
        if (!*c.source0) {
            EXPECT_EQ(c.source1, error_of([&] { u.get_lab_clear_source(0); }));
            continue;
        }
        EXPECT_EQ(c.source0, u.get_lab_clear_source(0));
        EXPECT_EQ(c.source1, u.get_lab_clear_source(1));
    }
    netlist = NETLIST_OF_ATOMS();
    atoms.clear();
    entries.clear();
    // The register's own clear accepts another set of paths than the block sources do, and path 2,
    // lsimc, is refused there with its own message.
    slice(0, 1, 0, {{6, 2}});
    EXPECT_EQ("Unexpected lcb_port_path on clear port (2)", error_of([&] { make().get_register_clear(0, 0); }));
}

// The paths of the first and second clock with the three inputs expected. A null second input
// marks a row that must fail, with the error text in the first.
struct CLOCK_CASE {
    int c1, c2;
    const char* inputs[3];  // or the error in inputs[0]
};

TEST_F(Selection, ClockInputSelection) {
    // Inputs 0 and 1 carry one clock line and input 2 the other. A first clock on 0 puts inputs 0
    // and 1 on A, and one on 3 or 7 puts them on B. With the first clock unbound the second
    // decides: on 0 or 6 it takes A for input 2 and leaves B to the others. Path 1 belongs to
    // neither line.
    const CLOCK_CASE cases[] = {
        {10, 10, {"LABCLKA0", "LABCLKA_INV1", "LABCLKB2"}},
        {10, 0, {"LABCLKB0", "LABCLKB_INV1", "LABCLKA2"}},
        {10, 6, {"LABCLKB0", "LABCLKB_INV1", "LABCLKA2"}},
        {10, 7, {"LABCLKA0", "LABCLKA_INV1", "LABCLKB2"}},
        {0, 10, {"LABCLKA0", "LABCLKA_INV1", "LABCLKB2"}},
        {3, 10, {"LABCLKB0", "LABCLKB_INV1", "LABCLKA2"}},
        {7, 6, {"LABCLKB0", "LABCLKB_INV1", "LABCLKA2"}},
        {1, 10, {"Unexpected lcb_port_path on smxclk port", nullptr, nullptr}},
    };
    for (const CLOCK_CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.c1) + " " + std::to_string(c.c2));
        netlist = NETLIST_OF_ATOMS();
        atoms.clear();
        entries.clear();
        // One slice is enough, because the choice is made for the whole block from the recorded
        // clock paths.
        slice(0, 1, 0, {{33, c.c1}, {34, c.c2}});
        U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL& u = make();
        if (!c.inputs[1]) {
            EXPECT_EQ(c.inputs[0], error_of([&] { u.get_smxclk_inputs(0); }));
            continue;
        }
        for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(c.inputs[i], u.get_smxclk_inputs(i)) << i;
    }
}

TEST_F(Selection, HeldPortsAndInversions) {
    // Enable 0 unbound (held), enable 2 (kind 41) bound and inverted, kind 40
    // path 11 with the atom's query true; a constant input against the query.
    slice(0, 1, 0, {{39, 10}, {41, 2}, {40, 11}, {33, 12}});
    // The terms are added before make(), next to the paths already given to slice(). The paths say
    // where a port is bound, and the terms say whether it is inverted or tied.
    ATOM& a = netlist.atom(1);
    IN_TERM ena2{"ENA2", 0};
    ena2.inverted = true;
    a.inputs.push_back(ena2);
    IN_TERM ena1{"ENA1", 0};
    ena1.vcc = true;
    a.inputs.push_back(ena1);
    // The first query makes a port count as held even though it has a path, here 11 for kind 40.
    // The second is the value that a constant input is compared with.
    a.query1[40] = true;
    a.query2[40] = false;
    U2B2_LUTRAM_ATTRIBUTE_TRANSLATOR_UTIL& u = make();
    EXPECT_TRUE(u.is_port_held(0, in(39)));
    EXPECT_FALSE(u.is_port_held(0, in(41)));
    EXPECT_TRUE(u.is_port_held(0, in(40)));
    EXPECT_FALSE(u.is_port_held(1, in(39))) << "an empty slice";
    // The first argument is an atom id here, while is_port_held above takes a slice number. The 1
    // names the atom in this call and an empty slice in the one above.
    EXPECT_TRUE(u.is_input_inverted(1, in(41)));
    EXPECT_TRUE(u.is_input_inverted(1, in(40))) << "tied high against a query that reads false";
    EXPECT_FALSE(u.is_input_inverted(1, in(39))) << "no term";
    EXPECT_EQ("LSIMC_INV", u.get_smxclk_ens(0)) << "held";
    // The enable index does not follow the port kind: index 0 asks kind 39, index 1 asks kind 41
    // and index 2 asks kind 40. A held enable gives the name with _INV, as does index 0 with its
    // unbound path.
    EXPECT_EQ("LSIMB", u.get_smxclk_ens(1)) << "bound and inverted";
    EXPECT_EQ("LSIME_INV", u.get_smxclk_ens(2)) << "held by the query";
    EXPECT_EQ("DISLABCLK0_ENS", u.get_labclk_ens(0));
    // Enable 1 is bound and not held, so it alone is switched on. The held enables 0 and 2 give
    // the DIS names.
    EXPECT_EQ("ENLABCLK1_ENS", u.get_labclk_ens(1));
    EXPECT_EQ("DISLABCLK_ENS", u.get_clkgen_labclk_ens(2));
    EXPECT_FALSE(u.uses_write_port(0, in(33), in(39))) << "clock path 12";
    // An id of -1 is what the slice lookup returns for an empty slice. The query answers false for
    // it, while the inversion check refuses it, so a caller has to rule out empty slices before
    // asking about inversion.
    EXPECT_FALSE(u.query_atom_port(-1, in(40)));
    EXPECT_EQ("atom_id != -1", error_of([&] { u.is_input_inverted(-1, in(40)); }));
}

// ---- the UIB creator under the library's "uib" registrar ---------------------------------------

TEST_F(MlabTest, UibCreatorRunsUnderTheLibrarysRegistrar) {
    U2B2_MODULE_REGISTRY* registry = U2B2_MODULE_REGISTRY::get_instance();
    // Loads the modules of a whole family at once, so the memory-block and the "uib" module are
    // both there afterwards.
    registry->register_modules(static_cast<DEV_FAMILY_ENUM>(10));
    ASSERT_TRUE(registry->module_is_loaded(BCM_SYMBOL("mlab")));
    ASSERT_TRUE(registry->module_is_loaded(BCM_SYMBOL("uib")));
    U2B2_MODULE* module = registry->get_module(BCM_SYMBOL("uib"));
    // Unlike the memory-block creator, this one also asks to be run on blocks without atoms.
    EXPECT_TRUE(module->run_on_empty_blocks());
    device->create_block(BCM_SYMBOL("ui_uib"));
    device->get_or_create_intent(BCM_SYMBOL("ui_uib"));
    device->add_bcm_intent_instance(BCM_SYMBOL("ui_uib"), BCM_SYMBOL("UIB_X4_Y4"));
    U2B2_CFG_DB db;
    module->create_configs(device->get_intent_instance(device->get_path("UIB_X4_Y4")), &db);
    // The memory-block instance is not of this module's type, so the count below stays at one.
    module->create_configs(device->get_intent_instance(device->get_path("MLAB_X4_Y1")), &db);
    ASSERT_EQ(1, std::distance(db.begin(), db.end()));
    // The database keeps this record, so the test works through a plain pointer and removes the
    // atom itself at the end.
    U2B2_CONFIG* config = db.begin()->second;
    EXPECT_STREQ("uib", config->get_module().cname());
    ATOM& w = netlist.add(1, 4);
    w.basic_type = "UIB_WDRC";
    w.x = 4;
    w.y = 4;
    IN_TERM clk{"CLK0", 0};
    clk.global = true;
    w.inputs.push_back(clk);
    ramtest::BRIDGE bridge(&netlist);
    config->set_netlist_bridge(&bridge);
    config->add_atom(1);
    // Done by hand, since no MLAB_RECORD is used here to copy the atom's place into the store.
    U2B2_CFG_DB_MANAGER::get_or_create_instance()->set_location(1, GEN_COORD(4, 4, 4, 0));
    // Set before populate_config, which is given the entry and can read the name from it.
    entry.set_device_name("CALDRIX01");
    module->populate_config(config, &entry, device.get());
    const U2B2_LUTRAM_CONFIG_HELPER keys;
    // The memory-block helper can read this record because the slice keys have the same format.
    // The slice number is z itself here, 4, and not z / 3.
    EXPECT_EQ(1, keys.get_slice_int_property(config, 4, "ATOM_ID"));
    EXPECT_EQ(1, static_cast<int>(U2B2_UIB_CONFIG_HELPER().get_port_path_info(config, 1, in(33), 0)))
        << "a global clock of the write side: clkmx0";
    config->remove_atom(1);
    // The registry is shared by the whole process, so the loaded modules are taken out again
    // before other tests run.
    registry->unregister_modules();
}
