// The floating-point DSP port-map utility: inputs through fpdsp_data_input_map
// to "leim" or, for a global clock or clear, "labclk"; results with fanout to
// "macoutl"/"macoutr"; tied inputs unmapped in the kind being built, open ones
// left alone; one timing port per clock bit; the cascade and chain links; and
// the lookups on their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "devcore_test_support.h"
#include "u2b2_dsp_test_support.h"
#include "u2b2_logical_port.h"
#include "u2b2_port_map_db.h"
#include "u2b2_xj_dsp_portmap_util.h"
#include "vx_test_support.h"

namespace {

using devtest::internal_error_of;
using dsptest::DSP_ATOM;
using UTIL = U2B2_XJ_DSP_PORTMAP_UTIL;

std::string settings_path() { return std::string(VX_REGISTRY_DIR) + "/u2b2_core/dsp_block_settings.tsv"; }

// A floating-point atom 1 whose inputs are driven by pad 9 unless tied or
// open, and whose outputs with fanout drive the MAC atom 2.
class XjDspPortmapUtil : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the device, the netlist and above all the
    // port map start empty and no entry can leak from one test to the next.
    void SetUp() override { device = dsptest::make_dsp_device(settings_path()); }

    // Maps atom 1 in both kinds (inputs, outputs, links; the registers in
    // the timing kind); the internal error or "".
    std::string run(DSP_ATOM atom, const std::vector<std::string>& driven, const std::vector<std::string>& fanout) {
        // Atom 2 offers input bits 0 to 40 as landing places. Each fanout entry takes the bit
        // equal to its position in the list, so one run can hold at most 41 of them.
        DSP_ATOM sink(2);
        sink.iterm("DSP_AX", 0, 40);
        DSP_ATOM pad(9, "CALDRIX_IO_PAD");
        // The pad is built with the same helper type as the DSP atoms, so its parameters are
        // emptied before it goes into the netlist.
        pad.params.clear();
        pad.oterm("PAD_OUT", 0, 0);
        std::vector<std::string> connections;
        // A driven entry already carries term and bit, so "DSP_AX 9" becomes "connect 9 PAD_OUT 0
        // 1 DSP_AX 9". The single pad output drives every listed input.
        for (const std::string& d : driven) connections.push_back("connect 9 PAD_OUT 0 1 " + d);
        for (std::size_t i = 0; i < fanout.size(); ++i)
            connections.push_back("connect 1 " + fanout[i] + " 2 DSP_AX " + std::to_string(i));
        std::string error;
        // A netlist that fails to read comes back through the same string as an internal error, so
        // one ASSERT_EQ against "" in a test covers both. The mapping is not attempted in that
        // case and node stays unset.
        if (!netlist.read({atom, sink, pad}, connections, &error)) return error;
        node = netlist.bridge->m_atom_netlist->get_node(1);
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        return internal_error_of([&] {
            // Both kinds go into the same database, where lookups tell them apart by kind. Each
            // pass gets its own utility object, so nothing held in the object by the first pass
            // reaches the second.
            for (U2B2_PORT_MAP_TYPE_ENUM kind : {TIMING, TOP_LEVEL}) {
                UTIL util(&node);
                // The setup call hands over the database, chip, block path and kind, so it has to
                // come before the map calls.
                util.setup_portmap_variables(&db, chip.get(), device->get_path("DSP_X1_Y1"), kind);
                util.map_fp_dsp_input_ports();
                util.map_data_output_ports();
                util.map_dsp_inter_block_ports();
                if (kind == TIMING) util.map_timing_registers();
            }
        });
    }
    // Reduces the first mapped id to the last part of its path, for example "leim[95]", and gives
    // "" when the port has no entry in that kind. Further ids of the same port are not looked at.
    std::string name_of(const U2B2_LOGICAL_PORT& port, U2B2_PORT_MAP_TYPE_ENUM kind) const {
        const U2B2_PORT_MAP_DB::ID_VECTOR& ids = db.get(port, kind);
        if (ids.empty()) return "";
        const std::string out = device->get_port_name(ids.front());
        return out.substr(out.rfind('/') + 1);
    }
    std::string in(const char* term, unsigned bit, U2B2_PORT_MAP_TYPE_ENUM kind = TOP_LEVEL) const {
        return name_of(U2B2_LOGICAL_PORT(1, ITERM_SYMBOL(term), bit), kind);
    }
    std::string out(const char* term, unsigned bit, U2B2_PORT_MAP_TYPE_ENUM kind = TOP_LEVEL) const {
        return name_of(U2B2_LOGICAL_PORT(1, OTERM_SYMBOL(term), bit), kind);
    }

    // Declared before chip, which is built on a raw pointer to it. Members are destroyed in
    // reverse order, so the chip goes first.
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    dsptest::DSP_NETLIST netlist;
    // Atom 1 as read by run(), kept so that a test can query its terms after the mapping.
    U2B2_NETLIST::NODE_PTR node;
    U2B2_PORT_MAP_DB db;
};

}  // namespace

TEST_F(XjDspPortmapUtil, InputsGoToLeimOrTheLabClockLines) {
    DSP_ATOM a(1, "CALDRIX_FP_MAC");
    a.iterm("DSP_AX", 9, 9).iterm("DSP_AX", 31, 31).iterm("DSP_AZ", 23, 23).iterm("DSP_SUB", 0, 0);
    a.iterm("CLK", 1, 1, "global").iterm("CLK", 2, 2).iterm("ACLR", 0, 0, "global").iterm("ACLR", 1, 1);
    a.iterm("DSP_AY", 0, 0, "vcc").iterm("DSP_BY", 0, 0).iterm("DSP_AY", 5, 5);
    ASSERT_EQ("", run(a,
                      {"DSP_AX 9", "DSP_AX 31", "DSP_AZ 23", "DSP_SUB 0", "CLK 1", "CLK 2", "ACLR 0", "ACLR 1",
                       "DSP_BY 0"},
                      {}));
    // The index comes from two steps: the term's row gives a bus and bit, then the routing row
    // gives the wire. DSP_AZ 23 lies in the row for bits 23 to 30, which starts at bit 10 of bus
    // 4, and ends on leim[10].
    struct CASE {
        const char* term;
        unsigned bit;
        const char* routing;
    } cases[] = {
        {"DSP_AX", 31, "leim[95]"},   // bus 5 bit 9
        {"DSP_AX", 9, "leim[126]"},   // bus 2 bit 0
        {"DSP_AZ", 23, "leim[10]"},   // bus 4 bit 10
        {"DSP_SUB", 0, "leim[144]"},  // bus 15
        {"CLK", 1, "labclk[1]"},      // global clock
        {"CLK", 2, "leim[106]"},      // bus 7 bit 2, step 2
        {"ACLR", 0, "labclk[3]"},     // global clear
        {"ACLR", 1, "leim[109]"},     // bus 9 bit 1
        {"DSP_BY", 0, ""},            // a driven term no row takes
        {"DSP_AY", 5, ""},            // undriven and open: no entry, data inputs too
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.bit));
        EXPECT_EQ(c.routing, in(c.term, c.bit));
        EXPECT_EQ(c.routing, in(c.term, c.bit, TIMING));
    }
    // Bits 0 and 5 of DSP_AY fall in the same input row, so the table cannot explain the different
    // outcome: the tied bit is recorded as unmapped in both kinds, the open one leaves no trace.
    const U2B2_LOGICAL_PORT tied(1, ITERM_SYMBOL("DSP_AY"), 0), open(1, ITERM_SYMBOL("DSP_AY"), 5);
    EXPECT_TRUE(db.has_unmap(tied));
    EXPECT_TRUE(db.has_timing_unmap(tied));
    EXPECT_EQ("", in("DSP_AY", 0));
    EXPECT_FALSE(db.has_unmap(open));
    EXPECT_FALSE(db.has_timing_unmap(open));
}

// The same clock bit reaches labclk[1] when it is marked global, so the mark decides the route and
// not the bit number.
TEST_F(XjDspPortmapUtil, DrivenNonGlobalClockBitOneGoesToLeim) {
    DSP_ATOM a(1, "CALDRIX_FP_MAC");
    a.iterm("CLK", 1, 1);
    ASSERT_EQ("", run(a, {"CLK 1"}, {}));
    EXPECT_EQ("leim[104]", in("CLK", 1));
}

TEST_F(XjDspPortmapUtil, ResultsWithFanoutAndTheLinks) {
    DSP_ATOM a(1, "CALDRIX_FP_MAC");
    a.oterm("DSP_RESULTA", 36, 37).oterm("DSP_RESULTB", 36, 36).oterm("OUT_4761", 0, 0);
    a.oterm("DSP_CASCADE_OUT", 3, 3).oterm("DSP_CHAIN_OUT", 63, 63).oterm("OUT_4768", 34, 34);
    a.iterm("DSP_CASCADE_IN", 26, 26).iterm("DSP_CHAIN_IN", 5, 5).iterm("IN_3604", 33, 33).iterm("IN_3604", 32, 32);
    // No input is driven here and only three outputs have fanout, so the cascade and chain names
    // expected below show that links depend on neither.
    ASSERT_EQ("", run(a, {}, {"DSP_RESULTA 37", "DSP_RESULTB 36", "OUT_4761 0"}));
    // Bit 37 fits two rows, 0 to 37 on bus 17 and 37 to 73 on bus 18. Swapping those rows would
    // move it to macoutr[0].
    EXPECT_EQ("macoutl[37]", out("DSP_RESULTA", 37)) << "the first matching row";
    EXPECT_EQ("", out("DSP_RESULTA", 36)) << "no fanout";
    EXPECT_EQ("macoutr[36]", out("DSP_RESULTB", 36, TIMING));
    EXPECT_EQ("macoutl[35]", out("OUT_4761", 0));
    EXPECT_EQ("cascadeout[3]", out("DSP_CASCADE_OUT", 3)) << "a link needs no fanout";
    EXPECT_EQ("chainout[63]", out("DSP_CHAIN_OUT", 63));
    EXPECT_EQ("chainout[34]", out("OUT_4768", 34));
    EXPECT_EQ("cascadein[26]", in("DSP_CASCADE_IN", 26));
    EXPECT_EQ("chainin[5]", in("DSP_CHAIN_IN", 5, TIMING));
    EXPECT_EQ("chainin[33]", in("IN_3604", 33));
    EXPECT_EQ("", in("IN_3604", 32)) << "type 3604 links bit 33 only";
}

TEST_F(XjDspPortmapUtil, OneTimingPortPerClockBit) {
    DSP_ATOM a(1, "CALDRIX_FP_MAC");
    a.iterm("CLK", 0, 1).iterm("CLK", 2, 2, "global");
    ASSERT_EQ("", run(a, {"CLK 0", "CLK 2"}, {}));
    const VSYM reg = VSYM::use_namespace("REGISTER");
    // The clock number is part of the port name, so the bit is 0 for all three ports.
    U2B2_LOGICAL_PORT clock0(1, VSYM::use(reg, "register_clock0"), 0), clock1(1, VSYM::use(reg, "register_clock1"), 0),
        clock2(1, VSYM::use(reg, "register_clock2"), 0);
    clock0.set_register_port();
    clock1.set_unregister_port();
    clock2.set_register_port();
    // Clock bit 0 does not follow the spacing of the other two: bits 1 and 2 land on leim[104] and
    // leim[106], two apart, but bit 0 lands on leim[148].
    EXPECT_EQ("leim[148]", name_of(clock0, TIMING));
    EXPECT_EQ("leim[104]", name_of(clock1, TIMING)) << "undriven: an unregister port on the row's bus";
    EXPECT_EQ("labclk[2]", name_of(clock2, TIMING));
    // run() maps the registers in the timing pass only, so the top-level kind must hold none of
    // these ports.
    for (const U2B2_LOGICAL_PORT* p : {&clock0, &clock1, &clock2}) EXPECT_EQ("", name_of(*p, TOP_LEVEL));
}

TEST_F(XjDspPortmapUtil, LookupsAlone) {
    DSP_ATOM a(1, "CALDRIX_FP_MAC");
    a.iterm("DSP_AY", 30, 30).iterm("DSP_BX", 0, 0).oterm("DSP_RESULTA", 73, 73);
    ASSERT_EQ("", run(a, {}, {}));
    // This utility never gets setup_portmap_variables, so the lookups have to work from their
    // arguments and the static tables alone, and on a copy as well.
    UTIL util(&node);
    UTIL copy(util);
    // The starting values differ from every expected result, so a lookup that returned true
    // without writing them would be caught.
    int bus = 21, bit = -1;
    U2B2_NETLIST::ITERM_PTR ay = node->get_iterm_by_type(ITERM_SYMBOL("DSP_AY"), 30);
    // Bit 30 is in the row for 23 to 30, which starts at bit 10 of bus 3: 30 - 23 + 10 = 17.
    EXPECT_TRUE(copy.find_input_ip_port_and_index(UTIL::fpdsp_data_input_map, 19, ay, &bus, &bit));
    EXPECT_EQ(3, bus);
    EXPECT_EQ(17, bit);
    U2B2_NETLIST::ITERM_PTR bx = node->get_iterm_by_type(ITERM_SYMBOL("DSP_BX"), 0);
    EXPECT_FALSE(util.find_input_ip_port_and_index(UTIL::fpdsp_data_input_map, 19, bx, &bus, &bit));
    U2B2_NETLIST::OTERM_PTR result = node->get_oterm_by_type(OTERM_SYMBOL("DSP_RESULTA"), 73);
    // Bit 73 misses the first row, which ends at 37, and matches the one starting at 37: 73 - 37 +
    // 0 = 36 on bus 18.
    EXPECT_TRUE(util.find_output_ip_port_and_index(UTIL::dsp_data_output_map, 7, result, &bus, &bit));
    EXPECT_EQ(18, bus);
    EXPECT_EQ(36, bit);
    std::string name;
    int index = -1;
    EXPECT_FALSE(util.find_routing_index(UTIL::datain_to_leim_mapping, 17, 6, 0, &name, &index)) << "bus 6";
    // The second argument is the number of rows to search, so zero or a negative count must find
    // nothing.
    EXPECT_FALSE(util.find_routing_index(UTIL::datain_to_leim_mapping, 0, 0, 0, &name, &index));
    EXPECT_FALSE(util.find_routing_index(UTIL::datain_to_leim_mapping, -1, 0, 0, &name, &index));
    EXPECT_TRUE(util.find_routing_index(UTIL::datain_to_leim_mapping, 17, 10, 2, &name, &index));
    EXPECT_EQ("labclk[2]", name + "[" + std::to_string(index) + "]");
    EXPECT_TRUE(util.find_routing_index(UTIL::dataout_to_macout_mapping, 2, 18, 36, &name, &index));
    EXPECT_EQ("macoutr[36]", name + "[" + std::to_string(index) + "]");
}

// Each row reads logical port, its low and high bit, then bus and its low and high bit, both
// ranges being equally wide. Bus bits are not in logical order: for port 406, bits 0 to 8, then
// 31, then 23 to 30 fill bus 5, while 9 to 22 go to bus 2.
TEST(XjDspPortmapUtilRows, RestatedRowsMatchTheSharedTables) {
    // The utility and the DSP creator read one copy of each table.
    const int input_rows[19][6] = {
        {406, 0, 8, 5, 0, 8},    {406, 9, 22, 2, 0, 13},   {406, 23, 30, 5, 10, 17},  {406, 31, 31, 5, 9, 9},
        {407, 0, 8, 3, 0, 8},    {407, 9, 22, 0, 0, 13},   {407, 23, 30, 3, 10, 17},  {407, 31, 31, 3, 9, 9},
        {3041, 0, 8, 4, 0, 8},   {3041, 9, 22, 1, 0, 13},  {3041, 23, 30, 4, 10, 17}, {3041, 31, 31, 4, 9, 9},
        {3196, 0, 0, 15, 0, 0},  {3195, 0, 0, 14, 0, 0},   {3194, 0, 0, 13, 0, 0},    {3045, 0, 0, 12, 0, 0},
        {7, 0, 2, 7, 0, 2},      {8, 0, 2, 8, 0, 2},       {6, 0, 1, 9, 0, 1}};
    // Row order matters because port 363 lists bit 37 twice. Ports 4762, 4763, 4764 and 4761 share
    // bits 32 to 35 of bus 17 with port 363.
    const int output_rows[7][6] = {{363, 0, 37, 17, 0, 37}, {4762, 0, 0, 17, 32, 32}, {4763, 0, 0, 17, 33, 33},
                                   {4764, 0, 0, 17, 34, 34}, {4761, 0, 0, 17, 35, 35}, {363, 37, 73, 18, 0, 36},
                                   {364, 0, 36, 18, 0, 36}};
    UTIL util;
    // These two counts are asserted, not just expected, because the loops below index the tables
    // up to 19 and 7.
    ASSERT_EQ(19u, util.m_num_fpdsp_data_input_rows);
    ASSERT_EQ(7u, util.m_num_data_output_rows);
    EXPECT_EQ(12u, util.m_num_op_style_18x19_rows);
    EXPECT_EQ(10u, util.m_num_op_style_27x27_rows);
    EXPECT_EQ(17u, util.m_num_datain_to_leim_rows);
    EXPECT_EQ(2u, util.m_num_dataout_to_macout_rows);
    for (int r = 0; r < 19; ++r) {
        // Comparing whole rows as vectors makes a failure print all six values of both sides.
        const U2B2_DSP_INPUT_LOGICAL_TO_IP_MAP& x = UTIL::fpdsp_data_input_map[r];
        EXPECT_EQ(std::vector<int>(input_rows[r], input_rows[r] + 6),
                  (std::vector<int>{x.logical_port, x.low, x.high, x.ip_port, x.ip_low, x.ip_high}))
            << "input row " << r;
    }
    for (int r = 0; r < 7; ++r) {
        const U2B2_DSP_OUTPUT_LOGICAL_TO_IP_MAP& x = UTIL::dsp_data_output_map[r];
        EXPECT_EQ(std::vector<int>(output_rows[r], output_rows[r] + 6),
                  (std::vector<int>{x.logical_port, x.low, x.high, x.ip_port, x.ip_low, x.ip_high}))
            << "output row " << r;
    }
    EXPECT_STREQ("macoutl", UTIL::dataout_to_macout_mapping[0].routing_name);
    EXPECT_STREQ("macoutr", UTIL::dataout_to_macout_mapping[1].routing_name);
    for (const U2B2_DSP_IP_TO_ROUTING_MAP& row : UTIL::datain_to_leim_mapping)
        EXPECT_STREQ(row.ip_port == 10 || row.ip_port == 11 ? "labclk" : "leim", row.routing_name) << row.ip_port;
}
