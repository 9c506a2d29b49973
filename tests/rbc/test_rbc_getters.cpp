// The getters of legalrules called as the rule engine calls them: loaded by
// full path, bound by name, fed records laid out by the rules.
#include <gtest/gtest.h>

#include <set>

#include "rbc_harness.h"
#include "vx_test_support.h"

using namespace rbctest;

namespace {

// Lies outside the table of port getters: Exports adds this name after it has checked the table's
// count of 441.
const char* const k_worked_member = "rbc_get_hssi_common_pcs_pma_interface_force_freqdet_rule_veltorv_hssi_config_legal_values";

// The static inside the function loads the library on the first call and shares that one object
// among the tests of this file, so a GETTER taken from it stays bound while the tests run.
LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

// Parses the table anew on each call and returns it by value; a range-for may iterate over the
// result directly, since the loop keeps the temporary alive.
std::vector<RULE_ROW> port_rows() { return read_rule_table(std::string(RBC_TABLE_DIR) + "/rbc_port_getters.tsv"); }

// appended lists just what the call adds; the 5 placed in the container beforehand is put in front
// by the test. flags names the flag indices to set, so {0, 1} sets two flags and {} none.
struct WORKED_CASE {
    int32_t d0, d1;
    FLAGS flags;
    std::vector<int32_t> appended;
    bool answer;
};

class WorkedMember : public ::testing::TestWithParam<WORKED_CASE> {};

// A container that held 5 keeps it first; the values follow; flags 0 and 1
// make the answer false with the values still appended.
TEST_P(WorkedMember, AppendsItsDecisionAndAnswersByFlagsZeroAndOne) {
    const WORKED_CASE& c = GetParam();
    GETTER g = library().getter(k_worked_member);
    ASSERT_NE(g, nullptr);
    RECORD rec({"enum", "enum"});
    rec.set_int(0, c.d0);
    rec.set_int(1, c.d1);  // valid flags stay false: the rule decides on the values as they stand
    ENUM_VECTOR v{5};
    EXPECT_EQ(g(0, rec.data(), nullptr, nullptr, c.flags.bytes, nullptr, &v), c.answer);
    ENUM_VECTOR want{5};
    want.insert(want.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(v, want);
}

// The second value steers the list: with d0 at 0, a d1 of 3 gives 0, 1, 2 while 0 or 4 gives just
// 0. Flags 2 to 6 leave the answer true; 0 or 1 turns it false.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkedMember,
    ::testing::Values(WORKED_CASE{0, 3, {}, {0, 1, 2}, true}, WORKED_CASE{0, 3, {1}, {0, 1, 2}, false},
                      WORKED_CASE{0, 3, {0}, {0, 1, 2}, false}, WORKED_CASE{0, 3, {2}, {0, 1, 2}, true},
                      WORKED_CASE{0, 3, {3, 4, 5, 6}, {0, 1, 2}, true}, WORKED_CASE{1, 3, {}, {0}, true},
                      WORKED_CASE{0, 0, {}, {0}, true}, WORKED_CASE{0, 4, {}, {0}, true},
                      WORKED_CASE{7, -1, {}, {0, 1, 2}, true}, WORKED_CASE{2, 5, {0, 1}, {0, 1, 2}, false}),
    vxtest::CASE_INDEX_NAME());

TEST(WorkedMember, SecondCallAppendsAgainAndFlowAndSixthArgumentChangeNothing) {
    GETTER g = library().getter(k_worked_member);
    RECORD rec({"enum", "enum"});
    rec.set_int(1, 3);
    FLAGS none;
    int word = 0;
    ENUM_VECTOR v;
    EXPECT_TRUE(g(0, rec.data(), nullptr, nullptr, none.bytes, nullptr, &v));
    EXPECT_TRUE(g(-77, rec.data(), &word, &word, none.bytes, &word, &v));
    // The address 0x1234 belongs to no object of this test, so a getter that followed its sixth
    // argument would most likely crash here rather than pass.
    EXPECT_TRUE(g(3, rec.data(), nullptr, nullptr, none.bytes, reinterpret_cast<void*>(0x1234), &v));
    // Three calls leave 0, 1, 2 three times, which shows that the getter does not look for values
    // already in the list.
    EXPECT_EQ(v, (ENUM_VECTOR{0, 1, 2, 0, 1, 2, 0, 1, 2}));
}

TEST(Exports, EveryRegisteredNameResolves) {
    std::vector<std::string> names;
    for (const RULE_ROW& r : port_rows()) names.insert(names.end(), r.names.begin(), r.names.end());
    // Checked before other names join. The total and the set's size must agree, so a name listed
    // twice fails the second check even when the total is right.
    EXPECT_EQ(names.size(), 441u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 441u);
    names.push_back(k_worked_member);
    for (const std::string& n : read_hand_written_exports(RBC_TABLE_DIR)) names.push_back(n);
    for (const std::string& n : names) EXPECT_NE(library().symbol(n), nullptr) << n;
    // The expansion of multi-name cells, and what must stay hidden.
    EXPECT_NE(library().symbol("rbc_get_simbrav_hd_zelpe2_hip_top_eidleinfersel7_index_0_thru_2_simbrav_hssi_config_legal_values"), nullptr);
    EXPECT_NE(library().symbol("rbc_get_simbrav_hd_zelpe2_hip_top_rate8_simbrav_hssi_config_legal_values"), nullptr);
    // rate8 resolves above but rxpolarity8 must not, so the top index differs from one family of
    // names to the next; the unexpanded form with 0..8 must not be exported either.
    EXPECT_EQ(library().symbol("rbc_get_simbrav_hd_zelpe2_hip_top_rxpolarity8_simbrav_hssi_config_legal_values"), nullptr);
    EXPECT_EQ(library().symbol("rbc_get_simbrav_hd_zelpe2_hip_top_frefclk0..8_simbrav_hssi_config_legal_values"), nullptr);
    EXPECT_EQ(library().symbol("body"), nullptr);
}

// Every name of every row: the row's records in order, each port_index -1,
// after what the container held; the answer by the row's flag column, with
// the records appended whatever the flags hold.
TEST(PortGetters, EveryNameAppendsItsRowAndAnswersByItsFlags) {
    // The sets cover no flag, flags 0, 1 and 2 singly, 3 to 6 together, and 0 to 2 together. A
    // getter that ignores one of flags 0 to 2 listed in its row, or tests one that is not listed,
    // gives a wrong answer for some set.
    const std::vector<FLAGS> flag_sets = {FLAGS{}, FLAGS{0}, FLAGS{1}, FLAGS{2}, FLAGS{3, 4, 5, 6}, FLAGS{0, 1, 2}};
    const PORT_RECORD sentinel{9, 9, 9, 9};
    int checked = 0;
    for (const RULE_ROW& r : port_rows()) {
        ASSERT_EQ(r.shape, 3) << r.line;
        const PORT_VECTOR want = parse_records(r.decision, r.element == "ATOM_PORT_SRC");
        const std::vector<int> tested = tested_flags(r.flags);
        for (const std::string& name : r.names) {
            GETTER g = library().getter(name);
            ASSERT_NE(g, nullptr) << name;
            for (const FLAGS& f : flag_sets) {
                bool expect = true;
                // One set flag among those tested is enough for false: a row that tests 0 and 1
                // expects true for FLAGS{2} and false for FLAGS{0, 1, 2}.
                for (int p : tested) expect = expect && !f.bytes[p];
                PORT_VECTOR v{sentinel};
                // The record arguments are null, so a port getter has to answer from the flags
                // alone.
                EXPECT_EQ(g(0, nullptr, nullptr, nullptr, f.bytes, nullptr, &v), expect) << name;
                PORT_VECTOR full{sentinel};
                full.insert(full.end(), want.begin(), want.end());
                EXPECT_EQ(v, full) << name;
            }
            ++checked;
        }
    }
    // Guards against a pass over an empty or shortened table, where the loops would have nothing
    // to fail on.
    EXPECT_EQ(checked, 441);
}

struct PORT_CASE {
    const char* name;
    FLAGS flags;
    bool answer;
    PORT_VECTOR records;
};

class NamedPortGetters : public ::testing::TestWithParam<PORT_CASE> {};

// The vector starts empty, so c.records is the complete list in order, compared even where the
// answer is false.
TEST_P(NamedPortGetters, AnswerAsListed) {
    const PORT_CASE& c = GetParam();
    GETTER g = library().getter(c.name);
    ASSERT_NE(g, nullptr);
    PORT_VECTOR v;
    EXPECT_EQ(g(0, nullptr, nullptr, nullptr, c.flags.bytes, nullptr, &v), c.answer);
    EXPECT_EQ(v, c.records);
}

const PORT_VECTOR k_lvds_tx{{2, 189, 9, -1}, {2, 229, 10, -1}};
const PORT_VECTOR k_vco1ph{{2, 675, 4347, -1}, {3, 720, 9983, -1}, {1, 720, 9983, -1}, {0, 720, 9983, -1}};
const PORT_VECTOR k_rst_n{{2, 720, 9983, -1}};
const PORT_VECTOR k_divclk{{2, 720, 9224, -1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedPortGetters,
    ::testing::Values(
        PORT_CASE{"rbc_get_veltorv_lvds_tx_data_out_veltorv_lvds_config_legal_values", {0}, false, k_lvds_tx},
        PORT_CASE{"rbc_get_veltorv_lvds_tx_data_out_veltorv_lvds_config_legal_values", {1}, false, k_lvds_tx},
        PORT_CASE{"rbc_get_veltorv_lvds_tx_data_out_veltorv_lvds_config_legal_values", {2}, false, k_lvds_tx},
        PORT_CASE{"rbc_get_veltorv_lvds_tx_data_out_veltorv_lvds_config_legal_values", {3}, true, k_lvds_tx},
        PORT_CASE{"rbc_get_veltorv_pll_output_counter_iport_vco1ph_veltorv_pll_config_legal_values", {0, 1, 2}, true,
                  k_vco1ph},
        // The Caldrix reset ports test flag 0, unlike the other PLL ports.
        PORT_CASE{"rbc_get_caldrix_cmu_fpll_iport_rst_n_caldrix_pll_config_legal_values", {0}, false, k_rst_n},
        PORT_CASE{"rbc_get_caldrix_iopll_iport_rst_n_caldrix_pll_config_legal_values", {1, 2}, true, k_rst_n},
        PORT_CASE{"rbc_get_tornalv_pll_output_counter_oport_divclk_tornalv_pll_config_legal_values", {0, 1, 2}, true,
                  k_divclk},
        PORT_CASE{"rbc_get_outclk_generic_pll_legal_values", {0}, true, k_divclk},
        PORT_CASE{"rbc_get_veltorv_hssi_8g_rx_pcs_datain_veltorv_hssi_config_legal_values", {1}, true,
                  PORT_VECTOR{{2, 705, 7754, -1}, {1, 720, 9983, -1}}},
        PORT_CASE{"rbc_get_simbrav_hd_zelpe2_hip_top_txmargin3_index_0_thru_2_simbrav_hssi_config_legal_values", {1},
                  false, PORT_VECTOR{{2, 516, 6623, -1}, {3, 720, 9224, -1}, {1, 720, 9224, -1}}}),
    vxtest::CASE_INDEX_NAME());

}  // namespace
