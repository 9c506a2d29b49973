// The port getters of the PLL, reference-clock select and CDR PLL blocks
// bound by name: every name by its condition, the records appended in order
// and the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rbc_getter_types.h"
#include "rbc_bound_getter.h"
#include "rbc_harness.h"

namespace {

rbctest::GETTER getter(const std::string& name) { return rbctest::bound_getter(name); }

using PORTS = std::vector<rbctest::PORT_RECORD>;

// Calls with a container holding one marker record; the records added.
PORTS call(const std::string& name, int flow, const void* params, const void* states, bool* answer) {
    // The marker shows that a getter appends and does not clear or reorder what the container
    // held.
    rbctest::PORT_VECTOR v = {{9, 9, 9, 9}};
    const rbctest::FLAGS flags{0, 1};
    *answer = getter(name)(flow, params, nullptr, states, flags.bytes, nullptr, &v);
    // at() throws on an emptied container, where plain indexing would be undefined.
    EXPECT_TRUE(v.at(0) == (rbctest::PORT_RECORD{9, 9, 9, 9}));
    // The marker is cut off, so callers compare just what the getter added.
    return PORTS(v.begin() + 1, v.end());
}

// These getters add their one record in either flow and without parameters or states. The answer
// does not follow from the record: the caldrix ports add theirs and answer false, the two
// coreclkfb ports answer true.
TEST(PllPorts, UnconditionalPorts) {
    struct CASE {
        const char* name;
        rbctest::PORT_RECORD record;
        bool answer;
    };
    const CASE cases[] = {
        {"rbc_get_caldrix_cmu_fpll_iport_fbclk_in_caldrix_pll_config_legal_values", {2, 602, 8189, -1}, false},
        {"rbc_get_caldrix_cmu_fpll_oport_fbclk_out_caldrix_pll_config_legal_values", {2, 602, 7334, -1}, false},
        {"rbc_get_caldrix_cmu_fpll_refclk_select_iport_core_refclk_caldrix_pll_config_legal_values",
         {2, 720, 9983, -1}, false},
        {"rbc_get_caldrix_cmu_fpll_refclk_select_iport_iqtxrxclk_caldrix_pll_config_legal_values",
         {2, 720, 9983, -1}, false},
        {"rbc_get_caldrix_cmu_fpll_refclk_select_iport_pll_cascade_in_caldrix_pll_config_legal_values",
         {2, 720, 9983, -1}, false},
        {"rbc_get_caldrix_cmu_fpll_refclk_select_iport_ref_iqclk_caldrix_pll_config_legal_values",
         {2, 720, 9983, -1}, false},
        {"rbc_get_caldrix_cmu_fpll_refclk_select_iport_refclk_caldrix_pll_config_legal_values", {2, 720, 9983, -1},
         false},
        {"rbc_get_caldrix_cmu_fpll_refclk_select_oport_outclk_caldrix_pll_config_legal_values", {2, 720, 9224, -1},
         false},
        {"rbc_get_tornalv_fractional_pll_iport_coreclkfb_tornalv_pll_config_legal_values", {2, 591, 4513, -1}, true},
        {"rbc_get_simbrav_fractional_pll_iport_coreclkfb_simbrav_pll_config_legal_values", {2, 484, 4513, -1}, true},
    };
    for (const CASE& c : cases)
        for (int flow : {1, 3}) {
            SCOPED_TRACE(c.name);
            // Starts as the opposite of what is expected, so an answer that was not written cannot
            // pass.
            bool answer = !c.answer;
            // Null parameters and states are part of the test: the getter must not depend on them.
            EXPECT_EQ(call(c.name, flow, nullptr, nullptr, &answer), PORTS{c.record});
            EXPECT_EQ(answer, c.answer);
        }
}

// Laid out like the parameter block the getters read through an untyped pointer: three 32-bit
// values at bytes 0, 4 and 8, then their valid bytes from 12 on. Order and widths must stay as
// they are.
struct SELECT {
    int32_t d0, d1, d2;
    unsigned char valid[3];
};

// The first value chooses which of the other two counts: 0 takes the second, 1 takes the third,
// and 2 or a first value that is not valid takes neither. The port is admitted when the chosen
// value is one of its codes.
TEST(PllPorts, ReferenceClockSelectBySelectedSource) {
    const rbctest::PORT_RECORD src = {2, 720, 9983, -1}, clk = {3, 720, 9983, -1};
    struct PORT {
        const char* port;
        int32_t admitted_code;  // one code of the port's set
        // Each of these is the admitted code of another port in the table, such as 4 for
        // coreclkin, so a getter that used its neighbour's set would fail.
        int32_t other_code;     // a code outside it
    };
    const PORT ports[] = {{"adjpllin", 5, 4},   {"cclk", 11, 10},       {"clkin", 3, 4},
                          {"coreclkin", 4, 3},  {"iqtxrxclkin", 10, 11}, {"plliqclkin", 8, 5}};
    struct CASE {
        int32_t d0;
        bool d0_valid;
        bool pick_admitted_in_d1;  // the admitted code in value 2 (else in value 3)
        bool admitted;
    };
    // The third and fourth rows put the admitted code in the value that was not selected. The last
    // row would admit the port if the valid byte of the first value were ignored.
    const CASE cases[] = {
        {0, true, true, true}, {1, true, false, true}, {0, true, false, false}, {1, true, true, false},
        {2, true, true, false}, {0, false, true, false},
    };
    for (const PORT& p : ports)
        for (const char* family : {"simbrav", "tornalv"})
            for (const CASE& c : cases) {
                const std::string name = std::string("rbc_get_") + family + "_pll_refclk_select_iport_" + p.port +
                                         "_" + family + "_pll_config_legal_values";
                SCOPED_TRACE(name + " d0 " + std::to_string(c.d0));
                // The selected value's own valid byte is not read.
                SELECT s = {c.d0, c.pick_admitted_in_d1 ? p.admitted_code : p.other_code,
                            c.pick_admitted_in_d1 ? p.other_code : p.admitted_code,
                            {static_cast<unsigned char>(c.d0_valid), 0, 0}};
                bool answer = false;
                const PORTS added = call(name, 3, &s, nullptr, &answer);
                const bool clkin = std::string(p.port) == "clkin";
                PORTS expected;
                if (c.admitted) expected.push_back(src);
                // The clkin port adds this second record whether or not the source is admitted,
                // and after the first one when it is. The answer does not follow it: a refused
                // clkin adds a record and still answers false.
                if (clkin) expected.push_back(clk);
                EXPECT_EQ(added, expected);
                EXPECT_EQ(answer, c.admitted);
            }
}

// Two bytes, the value first and its valid flag second, in the order the getters read them.
struct BOOL_VALUE {
    unsigned char value, valid;
};

// A port appears when its one dependency is valid and has the admitting value, which is false for
// all but oport_txpllhclk. The answer is true then, except for oport_clk270bdes, which adds its
// record and answers false.
TEST(PllPorts, CdrPllPortsByTheirDependency) {
    struct CASE {
        const char* port;
        bool holds_when;  // the value that admits the port
        bool answer;
        PORTS records;
    };
    const CASE cases[] = {
        {"iport_pciel", false, true, {{2, 720, 9983, -1}}},
        {"iport_ppmlock", false, true, {{2, 515, 4271, -1}}},
        {"iport_rxp", false, true, {{2, 521, 7348, -1}}},
        {"iport_sd", false, true, {{2, 521, 7719, -1}}},
        {"oport_clk270bdes", false, false, {{2, 522, 6740, -1}}},
        {"oport_clk90bdes", false, true, {{2, 522, 6741, -1}, {3, 720, 9224, -1}}},
        {"oport_clklow", false, true, {{2, 515, 3199, -1}}},
        {"oport_deven", false, true, {{2, 522, 3077, -1}}},
        {"oport_dodd", false, true, {{2, 522, 3078, -1}}},
        {"oport_fref", false, true, {{2, 515, 3223, -1}}},
        {"oport_txpllhclk", true, true, {{2, 515, 6617, -1}}},
    };
    for (const CASE& c : cases) {
        std::vector<std::string> names = {std::string("rbc_get_simbrav_cdr_pll_") + c.port +
                                          "_simbrav_hssi_config_legal_values"};
        if (std::string(c.port) == "iport_pciel") {
            // The two Veltor V names are held to the same condition, record and answer as the
            // simbrav iport_pciel.
            names.push_back("rbc_get_veltorv_cdr_pll_iport_pciel_veltorv_hssi_config_legal_values");
            names.push_back("rbc_get_veltorv_cdr_pll_iport_pciem_veltorv_hssi_config_legal_values");
        }
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            bool answer = false;
            const BOOL_VALUE holds = {static_cast<unsigned char>(c.holds_when), 1};
            EXPECT_EQ(call(name, 3, &holds, nullptr, &answer), c.records);
            EXPECT_EQ(answer, c.answer);
            // The two ways to refuse: a valid value of the opposite sense, and the admitting value
            // marked not valid.
            for (const BOOL_VALUE& b : {BOOL_VALUE{static_cast<unsigned char>(!c.holds_when), 1},
                                        BOOL_VALUE{static_cast<unsigned char>(c.holds_when), 0}}) {
                EXPECT_TRUE(call(name, 3, &b, nullptr, &answer).empty());
                EXPECT_FALSE(answer);
            }
        }
    }
}

TEST(PllPorts, ExternalClockAndCdrClockByFlow) {
    // A 32-bit value followed by its valid byte, the layout the extclk getter reads.
    struct INT_VALUE {
        int32_t value;
        unsigned char valid;
    };
    bool answer = false;
    const std::string extclk = "rbc_get_simbrav_cdr_pll_iport_extclk_simbrav_hssi_config_legal_values";
    // One admitting input and two that fail by one point each: a valid 2, and a 3 that is not
    // valid.
    for (const INT_VALUE& v : {INT_VALUE{3, 1}, INT_VALUE{2, 1}, INT_VALUE{3, 0}}) {
        const PORTS added = call(extclk, 3, &v, nullptr, &answer);
        const bool admitted = v.value == 3 && v.valid;
        EXPECT_EQ(added, (admitted ? PORTS{{2, 720, 9983, -1}} : PORTS{}));
        EXPECT_EQ(answer, admitted);
    }
    const std::string clkcdr = "rbc_get_simbrav_cdr_pll_oport_clkcdr_simbrav_hssi_config_legal_values";
    const BOOL_VALUE yes = {1, 1}, no = {0, 1};
    // The order is part of the expectation: 6758 comes before 6756 and 6757.
    const PORTS three = {{2, 524, 6758, -1}, {2, 524, 6756, -1}, {2, 524, 6757, -1}};
    PORTS six = three;
    six.insert(six.end(), {{2, 524, 6760, -1}, {2, 524, 6759, -1}, {2, 524, 6761, -1}});
    // Flow 3 gives the first three records, and flows 1, 2 and 0 give those three followed by
    // three more. The answer is true in all four flows when the dependency holds.
    for (int flow : {1, 2, 3, 0}) {
        SCOPED_TRACE(flow);
        EXPECT_EQ(call(clkcdr, flow, &yes, nullptr, &answer), flow == 3 ? three : six);
        EXPECT_TRUE(answer);
        EXPECT_TRUE(call(clkcdr, flow, &no, nullptr, &answer).empty());
        EXPECT_FALSE(answer);
    }
}

// Only the last state counts, and it must be 2: {1, 2} admits the port and {2, 1} does not. An
// empty list or an entry that is not valid refuses it.
TEST(PllPorts, ResetPortByTheLastConnectionState) {
    struct CASE {
        std::vector<int32_t> states;
        bool valid;
        bool admitted;
    };
    const CASE cases[] = {
        {{2, 1}, true, false}, {{1, 2}, true, true}, {{2}, true, true},
        {{}, true, false},     {{1, 2}, false, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.states) + (c.valid ? " valid" : " not valid"));
        // This getter depends on the connection states and not on parameters, so the entry goes in
        // as the states argument and the parameters are null.
        RBC_CONNECT_STATE_ENTRY entry;
        for (int32_t s : c.states) entry.states.push_back(static_cast<RBCGEN_CONNECT_STATE_ENUM>(s));
        entry.is_valid = c.valid;
        bool answer = false;
        const PORTS added =
            call("rbc_get_simbrav_cdr_pll_iport_rstn_simbrav_hssi_config_legal_values", 3, nullptr, &entry, &answer);
        EXPECT_EQ(added, c.admitted ? (PORTS{{2, 527, 7760, -1}, {3, 720, 9983, -1}}) : PORTS{});
        EXPECT_EQ(answer, c.admitted);
    }
}

}  // namespace
