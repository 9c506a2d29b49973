// The Caldrix floating-point DSP module: the DSP translator utility writing a
// block from its atom (clock muxes, inversion, mode, subtract, register
// pairs, defaults), the "fp_dsp" translator and registrar, and the creator's
// port maps from the record's floating-point atom.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "devcore_test_support.h"
#include "u2b2_dsp_test_support.h"
#include "u2b2_logical_port.h"
#include "u2b2_port_map_db.h"
#include "u2b2_dsp_translator_util.h"
#include "u2b2_xj_dsp_translator_util.h"
#include "u2b2_xj_fp_dsp_config_creator_module.h"
#include "u2b2_xj_fp_dsp_translator_module.h"
#include "vx_test_support.h"

namespace {

using devtest::internal_error_of;
using dsptest::DSP_ATOM;

// A different table from the one behind the "dsp" device: it lists the value rows of each setting,
// with the default in the last row.
std::string tables_path() { return std::string(VX_REGISTRY_DIR) + "/u2b2_core/dsp_setting_tables.tsv"; }

// A device with the block "DSP_X1_Y1" ("ds_dsp"): its routing ports, a CUSTOM
// attribute per table setting holding the values of its rows, and the four
// DIRECT attributes the utility writes.
std::unique_ptr<DBCM_DEVICE> make_device() { return dsptest::make_fp_dsp_device(tables_path()); }

// A floating-point atom with every clock parameter "NO_CLK" and both
// booleans false.
DSP_ATOM fp_atom(unsigned id = 1) {
    DSP_ATOM a(id, "CALDRIX_FP_MAC");
    a.set("enum", 131, 10);  // SP_MULT
    // These keys hold the register clocks, and 0 is NO_CLK, so a test sees a register enabled just
    // where it sets a clock itself.
    for (int key : {203, 154, 149, 164, 159, 167, 170, 166, 168, 169}) a.set("enum", key, 0);
    // Key 572 turns on subtraction and 573 the chain, as ModeSubtractAndRegisterPairs shows.
    a.set("bool", 572, 0).set("bool", 573, 0);
    return a;
}

// CDB_MAC_CLK_ENUM values.
constexpr int NO_CLK = 0, CLK0 = 1, CLK1 = 2, CLK2 = 3;

// Runs the translator from atom to block without populating properties. Net and record are members
// so that they stay alive for checks made after translate returns.
class XjFpDsp : public testing::Test {
protected:
    // Called again inside loops to get an empty chip. It does not clear net, so those loops assign
    // a new netlist as well.
    void SetUp() override {
        device = make_device();
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
    }
    // Reads the atoms (pad 9 drives the listed inputs of atom 1) and runs the
    // "fp_dsp" translator over a record of the given atoms; the error or "".
    std::string translate(std::vector<DSP_ATOM> atoms, const std::vector<std::string>& driven,
                          std::initializer_list<unsigned> record_atoms = {1}, bool with_path = true) {
        // One pad output drives all listed inputs. Id 9 is taken by it, so test atoms must use
        // other ids, and its parameters are cleared because they belong to a DSP atom.
        DSP_ATOM pad(9, "CALDRIX_IO_PAD");
        pad.params.clear();
        pad.oterm("PAD_OUT", 0, 0);
        atoms.push_back(pad);
        std::vector<std::string> connections;
        // An entry is the input's type and index. "CLK 0" becomes "connect 9 PAD_OUT 0 1 CLK 0",
        // so the receiving atom is fixed at 1.
        for (const std::string& d : driven) connections.push_back("connect 9 PAD_OUT 0 1 " + d);
        std::string error;
        // A netlist that fails to read comes back like a translation error, so a check for an
        // empty string catches both.
        if (!net.read(atoms, connections, &error)) return error;
        // The atoms in the record are chosen separately from the atoms read, which allows an empty
        // record over a filled netlist.
        record = net.record(record_atoms, with_path ? device->get_path("DSP_X1_Y1") : nullptr);
        record->set_module(BCM_SYMBOL("fp_dsp"));
        U2B2_XJ_FP_DSP_TRANSLATOR_MODULE translator;
        return internal_error_of([&] { translator.translate(record.get(), chip.get()); });
    }
    DBCM_INSTANCE& instance() { return chip->get_instance(device->get_path("DSP_X1_Y1")); }
    std::string value(const char* setting) {
        return instance().symbol_exists(BCM_SYMBOL(setting)) ? instance().get_symbol(BCM_SYMBOL(setting)).cname()
                                                              : "<unset>";
    }
    std::string vector(const char* attribute) {
        return instance().bitvec_exists(BCM_SYMBOL(attribute)) ? instance().get_bitvec(BCM_SYMBOL(attribute)).to_string()
                                                                : "<unset>";
    }
    // Bit `bit` of a written vector ('0', '1' or '?').
    char bit_of(const char* attribute, unsigned bit) {
        // The text has the highest bit first. In "000011", bit 1 is character 6 - 1 - 1 = 4, a
        // '1'.
        const std::string v = vector(attribute);
        return bit < v.size() ? v[v.size() - 1 - bit] : '?';
    }

    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    dsptest::DSP_NETLIST net;
    std::unique_ptr<U2B2_CONFIG> record;
};

}  // namespace

TEST(XjFpDspRegistrar, ModuleForFamiliesFortyOneAndTenOnly) {
    // Constructed directly, so registration in the global registry is not covered here, unlike in
    // the "dsp" registrar test.
    U2B2_XJ_FP_DSP_REGISTRAR registrar;
    for (int family : {8, 9, 40}) EXPECT_EQ(nullptr, registrar.create(static_cast<DEV_FAMILY_ENUM>(family)));
    for (int family : {41, 10}) {
        std::unique_ptr<U2B2_MODULE> module(registrar.create(static_cast<DEV_FAMILY_ENUM>(family)));
        ASSERT_NE(nullptr, module);
        EXPECT_EQ(BCM_SYMBOL("fp_dsp"), module->get_type());
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE*>(module->get_config_creator_module()));
        EXPECT_NE(nullptr, dynamic_cast<U2B2_XJ_FP_DSP_TRANSLATOR_MODULE*>(module->get_translator_module()));
        // An atomless block still gets its defaults written, which needs the module to run on
        // empty blocks.
        EXPECT_TRUE(module->run_on_empty_blocks());
    }
}

TEST_F(XjFpDsp, ClockMuxesAndClearsFromGlobalDrivers) {
    DSP_ATOM a = fp_atom();
    a.iterm("CLK", 0, 0, "global").iterm("CLK", 1, 1, "global").iterm("CLK", 2, 2, "global");
    a.iterm("ACLR", 0, 0, "global").iterm("ACLR", 1, 1, "global");
    // ACLR 1 is marked global but is missing from the driven list, to separate the two conditions.
    ASSERT_EQ("", translate({a}, {"CLK 0", "CLK 1", "CLK 2", "ACLR 0"}));
    EXPECT_EQ("SELECT_LABCLK0_FOR_CLK_SMUX0", value("dsp_clk_smux0_ctrl"));
    EXPECT_EQ("SELECT_LABCLK1_FOR_CLK_SMUX1", value("dsp_clk_smux1_ctrl"));
    EXPECT_EQ("SELECT_LABCLK2_FOR_CLK_SMUX2", value("dsp_clk_smux2_ctrl"));
    // Clear 0 takes LABCLK3, the line after the three used by clocks 0 to 2.
    EXPECT_EQ("SELECT_LABCLK3_FOR_NCLR0", value("dsp_nclr0_ctrl"));
    EXPECT_EQ("SELECT_LSIM11_FOR_NCLR1", value("dsp_nclr1_ctrl")) << "global but undriven";
    // No ENA input is given, so the clock enables of all three muxes fall back to permanently
    // enabled.
    for (const char* ce : {"dsp_clk_smux0_ce_ctrl", "dsp_clk_smux1_ce_ctrl", "dsp_clk_smux2_ce_ctrl"})
        EXPECT_NE(std::string::npos, value(ce).find("_CE_PERMANENTLY_ENABLED")) << ce;
}

TEST_F(XjFpDsp, NoClockInputGivesLsim) {
    DSP_ATOM a = fp_atom();
    // Without the "global" mark the input is driven by ordinary routing, so both a driver and the
    // mark are needed to select a LABCLK line.
    a.iterm("CLK", 0, 0);
    ASSERT_EQ("", translate({a}, {"CLK 0"}));
    EXPECT_EQ("SELECT_LSIM4_FOR_CLK_SMUX0", value("dsp_clk_smux0_ctrl")) << "driven, not global";
    EXPECT_EQ("SELECT_LSIM6_FOR_CLK_SMUX1", value("dsp_clk_smux1_ctrl")) << "no input";
}

TEST_F(XjFpDsp, ProgrammableInversionOfDataAndControlInputs) {
    DSP_ATOM a = fp_atom();
    // Polarity matters for constants: with DSP_AX active high, the VCC tie on bit 0 needs no
    // inversion and the GND tie on bit 1 does.
    a.lines.push_back("active_high DSP_AX");
    a.iterm("DSP_AX", 0, 0, "vcc").iterm("DSP_AX", 1, 1, "gnd").iterm("DSP_AX", 2, 2, "inverted");
    a.iterm("DSP_AX", 3, 3).iterm("DSP_AZ", 14, 14).iterm("DSP_AY", 14, 14);
    a.iterm("DSP_ACCUMULATE", 0, 0, "inverted").iterm("ENA", 1, 1);
    // DSP_AX 0 and 1 are left out because they are tied to constants and have no driver.
    ASSERT_EQ("", translate({a}, {"DSP_AX 2", "DSP_AX 3", "DSP_AZ 14", "DSP_AY 14", "DSP_ACCUMULATE 0", "ENA 1"}));
    // DSP_AX bits 0-8 are bus 5 bits 0-8: positions 0-8.
    EXPECT_EQ('1', bit_of("dsp_proginv", 0)) << "tied to VCC, active high: not inverted";
    EXPECT_EQ('0', bit_of("dsp_proginv", 1)) << "tied to GND: inverted";
    // In this vector a 0 means inverted and a 1 means not inverted, the opposite of what the name
    // suggests.
    EXPECT_EQ('0', bit_of("dsp_proginv", 2)) << "inverted";
    EXPECT_EQ('1', bit_of("dsp_proginv", 3)) << "visited, not inverted";
    // A bit with no input term stays 0 once there is a floating-point atom. The all-ones vector
    // belongs to a record without atoms.
    EXPECT_EQ('0', bit_of("dsp_proginv", 4)) << "no input term";
    // The fixed bits of a floating-point atom, whatever the inputs (DSP_AZ 14
    // and DSP_AY 14 land on 86 and 104).
    for (unsigned b : {86u, 104u}) EXPECT_EQ('0', bit_of("dsp_proginv", b)) << b;
    // None of these positions has an input in this test, yet they read 1 where bit 4 reads 0.
    // Likewise 86 and 104 read 0 although their inputs are driven and not inverted, so the fixed
    // bits win over the inputs.
    for (unsigned b : {87u, 88u, 89u, 105u, 106u, 107u}) EXPECT_EQ('1', bit_of("dsp_proginv", b)) << b;
    EXPECT_EQ("INVERTED_ACC", value("dsp_pgm_invert_for_acc"));
    EXPECT_EQ("UNINVERTED_IP_CE1", value("dsp_pgm_invert_for_ce1"));
    EXPECT_EQ("UNINVERTED_SUB", value("dsp_pgm_invert_for_sub")) << "absent: the DEFAULT row";
}

TEST_F(XjFpDsp, ModeSubtractAndRegisterPairs) {
    struct CASE {
        int mode;
        int chain;
        const char* dsp_mode;
    } cases[] = {{12, 0, "FLOAT_MULTADD"}, {12, 1, "FLOAT_MULTCHAIN"}, {10, 1, "FLOAT_MULT"}};
    // The chain flag turns mode 12 from FLOAT_MULTADD into FLOAT_MULTCHAIN but has no effect on
    // mode 10.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.dsp_mode);
        SetUp();
        // Drops the atoms of the previous case, since id 1 is used again.
        net = dsptest::DSP_NETLIST();
        DSP_ATOM a = fp_atom();
        a.set("enum", 131, c.mode).set("bool", 573, c.chain).set("bool", 572, 1);
        // Each clock picks the mux with the number in its name: CLK1, whose value is 2, gives
        // SMUX1. Keys 166 and 168 get the same clock because different ones are an error.
        a.set("enum", 203, CLK1).set("enum", 164, CLK2).set("enum", 166, CLK0).set("enum", 168, CLK0);
        ASSERT_EQ("", translate({a}, {}));
        EXPECT_EQ(c.dsp_mode, value("dsp_mode"));
        EXPECT_EQ("FLOAT_SUB_ENABLED", value("dsp_fp_sub_en"));
        EXPECT_EQ("REGISTERED_AX", value("dsp_inreg_ctrl_ax"));
        EXPECT_EQ("REGISTERED_BX", value("dsp_inreg_ctrl_bx"));
        EXPECT_EQ("SELECT_CLK_SMUX1_FOR_AX17_0", value("dsp_clk_ctrl_ax17_0"));
        EXPECT_EQ("BYPASSED_AY", value("dsp_inreg_ctrl_ay"));
        // A bypassed register still gets a clock select, and it falls to SMUX0.
        EXPECT_EQ("SELECT_CLK_SMUX0_FOR_AY17_0_AZ17_0", value("dsp_clk_ctrl_ay17_0_az17_0"));
        EXPECT_EQ("REGISTERED_FPOREG", value("dsp_fporeg_ctrl"));
        EXPECT_EQ("SELECT_CLK_SMUX2_FOR_FPOPREG", value("dsp_clk_ctrl_fpopreg"));
        EXPECT_EQ("REGISTERED_ACC_FPPREG", value("dsp_accfppreg_ctrl"));
        EXPECT_EQ("BYPASSED_ACC_FPADDIREG", value("dsp_accfpaddireg_ctrl"));
    }
}

TEST_F(XjFpDsp, AccumulatorClocks) {
    struct CASE {
        int c168, c166, c169, c170;
        const char* error;
    } cases[] = {
        {CLK1, CLK2, NO_CLK, NO_CLK, "Invalid clock for ACCUM_PIPELINE_CLOCK"},
        {NO_CLK, NO_CLK, CLK1, CLK2, "Invalid clock for ACCUM_ADDER_CLOCK"},
        {CLK1, NO_CLK, CLK2, NO_CLK, ""},
    };
    // Keys 168 and 166 form one pair, 169 and 170 the other. Two different clocks in a pair are
    // refused, while NO_CLK as the second member is accepted.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.error);
        SetUp();
        net = dsptest::DSP_NETLIST();
        DSP_ATOM a = fp_atom();
        a.set("enum", 168, c.c168).set("enum", 166, c.c166).set("enum", 169, c.c169).set("enum", 170, c.c170);
        EXPECT_EQ(c.error, translate({a}, {}));
    }
    // Reads the chip left by the last case, the one that succeeds. That case has to stay last for
    // these three checks to hold.
    EXPECT_EQ("REGISTERED_ACC_FPPREG", value("dsp_accfppreg_ctrl"));
    EXPECT_EQ("BYPASSED_FPPREG", value("dsp_fppreg_ctrl"));
    EXPECT_EQ("REGISTERED_ACC_FPADDIREG", value("dsp_accfpaddireg_ctrl"));
}

TEST_F(XjFpDsp, TheLowestFloatingPointAtomDecides) {
    // Atom 1 has the lower id but is not floating-point. Were it used, its DSP_BX input would
    // raise the lookup error tested below.
    DSP_ATOM mac(1);
    mac.iterm("DSP_BX", 0, 0);  // no row of the floating-point table
    DSP_ATOM fp = fp_atom(2);
    fp.set("enum", 131, 12);
    ASSERT_EQ("", translate({mac, fp}, {}, {1, 2}));
    EXPECT_EQ("FLOAT_MULTADD", value("dsp_mode"));
}

TEST_F(XjFpDsp, FixedPointAtomGetsNoModeAndFailsOnInputsTheTableLacks) {
    // With no floating-point atom in the record the translator still runs and raises no error, but
    // takes no mode from the atom.
    DSP_ATOM mac(1);
    ASSERT_EQ("", translate({mac}, {}));
    EXPECT_EQ("TWO_18X19", value("dsp_mode")) << "the default";
    EXPECT_EQ("FLOAT_SUB_DISABLED", value("dsp_fp_sub_en"));
    // These five input types have no row in the floating-point input map, so the lookup fails
    // instead of leaving the input out.
    for (const char* type : {"DSP_BX", "DSP_BY", "DSP_BZ", "DSP_COEFSEL_A", "DSP_COEFSEL_B"}) {
        SCOPED_TRACE(type);
        SetUp();
        net = dsptest::DSP_NETLIST();
        DSP_ATOM m(1);
        // Being present is enough: the input has no driver and the lookup still fails.
        m.iterm(type, 0, 0);
        EXPECT_EQ(
            "dsp_mapper.find_input_ip_port_and_index( data_input_map, data_map_size, atom_iterm, &physical_type, "
            "&physical_index)",
            translate({m}, {}));
    }
}

TEST_F(XjFpDsp, EmptyRecordGetsTheDefaultsAndNoPathNothing) {
    // Every block gets the same defaults, the second as the first.
    for (int block = 0; block < 2; ++block) {
        SCOPED_TRACE(block);
        SetUp();
        net = dsptest::DSP_NETLIST();
        // The netlist holds an atom but the record does not, so the defaults cannot come from the
        // atom.
        ASSERT_EQ("", translate({fp_atom()}, {}, {}));
        for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
            const U2B2_DSP_SETTING_TABLE& e = U2B2_XJ_DSP_SETTING_TABLES[t];
            // The table stores its size in bytes, so dividing by the row size gives the count. A
            // table of three rows has its default at index 2.
            const uint64_t rows = e.size / sizeof(U2B2_DSP_SETTING_ROW);
            EXPECT_EQ(e.rows[rows - 1].value, value(e.setting)) << e.setting;
        }
        EXPECT_EQ(std::string(6, '1'), vector("dsp_preload"));
        EXPECT_EQ(std::string(144, '1'), vector("dsp_coef_l"));
        EXPECT_EQ(std::string(144, '1'), vector("dsp_coef_h"));
        EXPECT_EQ(std::string(108, '1'), vector("dsp_proginv"));
    }
    SetUp();
    net = dsptest::DSP_NETLIST();
    // The record does hold atom 1 this time. The missing path alone keeps the translator from
    // writing anything.
    ASSERT_EQ("", translate({fp_atom()}, {}, {1}, false));
    EXPECT_EQ("<unset>", value("dsp_mode"));
    EXPECT_EQ("<unset>", vector("dsp_proginv"));
}

TEST_F(XjFpDsp, CreatorMapsFromTheFloatingPointAtomOnly) {
    DSP_ATOM mac(1);
    mac.iterm("DSP_BX", 0, 0);
    DSP_ATOM fp = fp_atom(2);
    // The two numbers are the first and last bit, so CLK covers bits 0 and 1 while DSP_AX has bit
    // 31 alone.
    fp.iterm("CLK", 0, 1).iterm("DSP_AX", 31, 31);
    std::string error;
    ASSERT_TRUE(net.read({mac, fp}, {}, &error)) << error;
    U2B2_XJ_FP_DSP_CONFIG_CREATOR_MODULE creator;
    U2B2_PORT_MAP_DB db;
    std::unique_ptr<U2B2_CONFIG> r = net.record({1, 2}, device->get_path("DSP_X1_Y1"));
    // Both port maps run inside one guard, so an error from either one shows up in the comparison.
    EXPECT_EQ("", internal_error_of([&] {
                  creator.port_map_timing(&db, r.get(), chip.get());
                  creator.port_map_top_level(&db, r.get(), chip.get());
              }));
    const VSYM reg = VSYM::use_namespace("REGISTER");
    // Goes one past the two clock bits on purpose: clocks 0 and 1 have one timing entry each and
    // clock 2 has none.
    for (unsigned j = 0; j < 3; ++j) {
        U2B2_LOGICAL_PORT clock(2, VSYM::use(reg, ("register_clock" + std::to_string(j)).c_str()), 0);
        clock.set_unregister_port();
        EXPECT_EQ(j < 2 ? 1u : 0u, db.get(clock, TIMING).size()) << "one per clock bit, " << j;
        // Register clocks belong to the timing map and must not leak into the top-level one.
        EXPECT_TRUE(db.get(clock, TOP_LEVEL).empty());
    }
    // Atom 1 is in the same record, but its input gets no entry because the maps are built from
    // the floating-point atom 2.
    EXPECT_TRUE(db.get(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL("DSP_BX"), 0), TOP_LEVEL).empty());
    // An empty record and one without path get no entry.
    U2B2_PORT_MAP_DB none;
    std::unique_ptr<U2B2_CONFIG> empty = net.record({}, device->get_path("DSP_X1_Y1"));
    std::unique_ptr<U2B2_CONFIG> no_path = net.record({2});
    // The two records miss one thing each: the first has a path but no atoms, the second has atom
    // 2 but no path. They share one database, which must stay without entries for atom 2.
    for (U2B2_CONFIG* c : {empty.get(), no_path.get()}) {
        creator.port_map_timing(&none, c, chip.get());
        creator.port_map_top_level(&none, c, chip.get());
    }
    U2B2_LOGICAL_PORT clock0(2, VSYM::use(reg, "register_clock0"), 0);
    clock0.set_unregister_port();
    EXPECT_TRUE(none.get(clock0, TIMING).empty());
    EXPECT_TRUE(none.get(U2B2_LOGICAL_PORT(2, ITERM_SYMBOL("DSP_AX"), 31), TOP_LEVEL).empty());
    // create_configs and populate_config add and change nothing.
    U2B2_CFG_DB cfg;
    for (auto it = device->top_level_intent_instance_begin(); !it.is_end(); ++it) creator.create_configs(it.get_value(), &cfg);
    // Running over the same blocks, the "dsp" creator does add records. A floating-point block
    // reuses that record once grouping moves it, so a second one under the same name is not
    // wanted.
    EXPECT_FALSE(cfg.config_exists(BCM_SYMBOL("DSP_X1_Y1")));
}
