// The transmitter driver getters and the fixed ATT CDR getters, bound by name
// in the loaded library and called as the rule engine calls them, with
// records laid out from their rows in the getter tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rbc_harness.h"
#include "widetime.h"

using namespace rbctest;

namespace {

LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

const std::vector<RULE_ROW>& rows() {
    static const std::vector<RULE_ROW> r = [] {
        std::vector<RULE_ROW> out;
        for (const char* t : {"/rbc_hssi_pma_tx_getters.tsv", "/rbc_veltorv_cdr_att_getters.tsv"})
            for (RULE_ROW& row : read_rule_table(std::string(RBC_TABLE_DIR) + t)) out.push_back(std::move(row));
        return out;
    }();
    return r;
}

const RULE_ROW& row_of(const std::string& name) { return row_named(rows(), name, "getter table"); }

using VALUES = std::vector<int32_t>;

VALUES span(int32_t low, int32_t high) {
    VALUES v;
    for (int32_t x = low; x <= high; ++x) v.push_back(x);
    return v;
}

VALUES cat(std::initializer_list<VALUES> parts) {
    VALUES v;
    for (const VALUES& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

constexpr int NO_VALUE = -999;  // a record value whose valid byte is clear

struct TX_CASE {
    const char* what;
    std::string getter;  // the name without "rbc_get_check_pm_tx_" and the family suffix
    const char* family;
    int32_t flow;
    VALUES ints;         // the int values of the record in order (NO_VALUE: not valid)
    const char* rate;    // the data rate, or null when not valid
    FLAGS flags;
    VALUES expected;
    bool answer;
};

void PrintTo(const TX_CASE& c, std::ostream* os) { *os << c.getter << ": " << c.what; }

std::string full_name(const TX_CASE& c) {
    return "rbc_get_check_pm_tx_" + c.getter + "_" + c.family + "_hssi_config_legal_values";
}

// Calls the getter on a record of exactly the row's length; the container
// starts with a marker value that must stay first.
std::pair<bool, VALUES> call(const TX_CASE& c) {
    const RULE_ROW& row = row_of(full_name(c));
    RECORD rec(row.param_kinds);
    std::size_t next_int = 0;
    for (std::size_t k = 0; k < row.param_kinds.size(); ++k) {
        if (row.param_kinds[k] == "time") {
            if (c.rate) {
                const BIG_TIME t(c.rate, true);
                std::memcpy(rec.data() + rec.offset(k), &t, sizeof t);
                rec.set_valid(k, 1);
            }
            continue;
        }
        const int32_t v = c.ints.at(next_int++);
        if (v != NO_VALUE) {
            rec.set_int(k, v);
            rec.set_valid(k, 1);
        }
    }
    GETTER g = library().getter(full_name(c));
    if (!g) throw std::runtime_error(full_name(c) + " is not exported");
    std::vector<int32_t, MEM_STL_ALLOCATOR<int32_t>> v{-7};
    const bool answer = g(c.flow, rec.data(), nullptr, nullptr, c.flags.bytes, nullptr, &v);
    EXPECT_EQ(v.front(), -7) << "the getter cleared its container";
    return {answer, VALUES(v.begin() + 1, v.end())};
}

class TxCases : public ::testing::TestWithParam<TX_CASE> {};

TEST_P(TxCases, AppendTheLegalLevelsInOrder) {
    const TX_CASE& c = GetParam();
    const auto got = call(c);
    EXPECT_EQ(got.first, c.answer);
    EXPECT_EQ(got.second, c.expected);
}

const char* slow = "3000 Mbps";
const char* fast = "6 Gbps";

const TX_CASE k_tx_cases[] = {
    // Simbra V: single-precision steps; level 5 just misses the floor, 60 just keeps the bound.
    {"slow", "vod_switching_ctrl_main_tap", "simbrav", 0, {}, slow, {}, cat({{10}, span(6, 9), span(11, 60)}), true},
    {"fast", "vod_switching_ctrl_main_tap", "simbrav", 0, {}, fast, {}, cat({{10, 9}, span(11, 60)}), true},
    {"5 Gbps is fast", "vod_switching_ctrl_main_tap", "simbrav", 0, {}, "5 Gbps", {}, cat({{10, 9}, span(11, 60)}),
     true},
    {"any flow, flag 1 unread", "vod_switching_ctrl_main_tap", "simbrav", 7, {}, slow, {1},
     cat({{10}, span(6, 9), span(11, 60)}), true},
    {"flag 0", "vod_switching_ctrl_main_tap", "simbrav", 0, {}, slow, {0}, {}, false},
    {"no data rate", "vod_switching_ctrl_main_tap", "simbrav", 0, {}, nullptr, {}, {}, false},
    {"main 10 slow", "pre_emp_switching_ctrl_1st_post_tap", "simbrav", 0, {10}, slow, {}, span(0, 4), true},
    {"main 10 fast", "pre_emp_switching_ctrl_1st_post_tap", "simbrav", 0, {10}, fast, {}, {0, 1}, true},
    {"main 60", "pre_emp_switching_ctrl_1st_post_tap", "simbrav", 0, {60}, slow, {}, {0}, true},
    {"main 63: nothing legal", "pre_emp_switching_ctrl_1st_post_tap", "simbrav", 0, {63}, slow, {}, {}, true},
    {"main 64 outside", "pre_emp_switching_ctrl_1st_post_tap", "simbrav", 0, {64}, slow, {}, {}, false},
    {"main -1 outside", "pre_emp_switching_ctrl_1st_post_tap", "simbrav", 0, {-1}, slow, {}, {}, false},
    {"no main level", "pre_emp_switching_ctrl_1st_post_tap", "simbrav", 0, {NO_VALUE}, slow, {}, {}, false},
    // Veltor V, by termination selector.
    {"150 ohms slow: 50 fails", "vod_switching_ctrl_main_tap", "veltorv", 0, {0}, slow, {}, span(4, 46), true},
    {"100 ohms slow", "vod_switching_ctrl_main_tap", "veltorv", 0, {2}, slow, {},
     cat({{50}, span(6, 49), span(51, 63)}), true},
    {"100 ohms fast", "vod_switching_ctrl_main_tap", "veltorv", 0, {2}, fast, {},
     cat({{50}, span(9, 49), span(51, 63)}), true},
    {"selector 4", "vod_switching_ctrl_main_tap", "veltorv", 0, {4}, slow, {}, {}, false},
    {"selector -1", "vod_switching_ctrl_main_tap", "veltorv", 0, {-1}, slow, {}, {}, false},
    {"no selector", "vod_switching_ctrl_main_tap", "veltorv", 0, {NO_VALUE}, slow, {}, {}, false},
    {"150 ohms, main 10", "pre_emp_switching_ctrl_1st_post_tap", "veltorv", 0, {0, 10}, slow, {}, span(0, 6), true},
    {"main 64", "pre_emp_switching_ctrl_1st_post_tap", "veltorv", 0, {0, 64}, slow, {}, {}, false},
    {"post 0", "pre_emp_switching_ctrl_pre_tap", "veltorv", 0, {0, 10, 0}, slow, {}, span(0, 6), true},
    {"post 6", "pre_emp_switching_ctrl_pre_tap", "veltorv", 0, {0, 10, 6}, slow, {}, {0}, true},
    {"post 32", "pre_emp_switching_ctrl_pre_tap", "veltorv", 0, {0, 10, 32}, slow, {}, {}, false},
    {"others 0", "pre_emp_switching_ctrl_2nd_post_tap", "veltorv", 0, {0, 10, 0, 0}, slow, {}, span(0, 6), true},
    {"post 3, pre 3", "pre_emp_switching_ctrl_2nd_post_tap", "veltorv", 0, {0, 10, 3, 3}, slow, {}, {0}, true},
    {"pre 16", "pre_emp_switching_ctrl_2nd_post_tap", "veltorv", 0, {0, 10, 0, 16}, slow, {}, {}, false},
    {"no pre level", "pre_emp_switching_ctrl_2nd_post_tap", "veltorv", 0, {0, 10, 0, NO_VALUE}, slow, {}, {}, false},
    // The `att` driver levels act in flow 2 only.
    {"att main: level 0 fails", "att_vod_switching_ctrl_main_tap", "veltorv", 2, {}, nullptr, {}, {3, 1, 2, 4, 5},
     true},
    {"att main, flow 0", "att_vod_switching_ctrl_main_tap", "veltorv", 0, {}, nullptr, {}, {}, false},
    {"att main, flow 3", "att_vod_switching_ctrl_main_tap", "veltorv", 3, {}, nullptr, {}, {}, false},
    {"att main, flag 0", "att_vod_switching_ctrl_main_tap", "veltorv", 2, {}, nullptr, {0}, {}, false},
    {"att post, main 0", "att_pre_emp_ctrl_post_tap_level", "veltorv", 2, {0}, nullptr, {}, {}, true},
    {"att post, main 1", "att_pre_emp_ctrl_post_tap_level", "veltorv", 2, {1}, nullptr, {}, {0, 1}, true},
    {"att post, main 2", "att_pre_emp_ctrl_post_tap_level", "veltorv", 2, {2}, nullptr, {},
     cat({{5}, span(0, 4), span(6, 11)}), true},
    {"att post, main 6", "att_pre_emp_ctrl_post_tap_level", "veltorv", 2, {6}, nullptr, {}, {}, false},
    {"att post, flow 4", "att_pre_emp_ctrl_post_tap_level", "veltorv", 4, {2}, nullptr, {}, {}, false},
    {"att pre, main 2, post 5", "att_pre_emp_switching_ctrl_pre_tap", "veltorv", 2, {2, 5}, nullptr, {}, span(0, 6),
     true},
    {"att pre, no post", "att_pre_emp_switching_ctrl_pre_tap", "veltorv", 2, {2, NO_VALUE}, nullptr, {}, {}, false},
    // The `att` driver switches act in flow 3 only: level, column selector.
    {"main level 3, sel 4", "att_main_driver_switch_en_0", "veltorv", 3, {3, 4}, nullptr, {}, {1}, true},
    {"main level 3, sel 4", "att_main_driver_switch_en_1", "veltorv", 3, {3, 4}, nullptr, {}, {1}, true},
    {"main level 3, sel 4", "att_main_driver_switch_en_2", "veltorv", 3, {3, 4}, nullptr, {}, {1}, true},
    {"main level 3, sel 4", "att_main_driver_switch_en_3", "veltorv", 3, {3, 4}, nullptr, {}, {0}, true},
    {"main level 3, sel 0: not allowed", "att_main_driver_switch_en_0", "veltorv", 3, {3, 0}, nullptr, {}, {}, true},
    {"main level 3, sel 0: not allowed", "att_main_driver_switch_en_1", "veltorv", 3, {3, 0}, nullptr, {}, {}, false},
    {"main level 3, sel 0: not allowed", "att_main_driver_switch_en_3", "veltorv", 3, {3, 0}, nullptr, {}, {}, false},
    {"main level 6: past the table", "att_main_driver_switch_en_0", "veltorv", 3, {6, 7}, nullptr, {}, {}, true},
    {"main level 1, sel 0", "att_main_driver_switch_en_1", "veltorv", 3, {1, 0}, nullptr, {}, {1}, true},
    {"main level 1, sel 0", "att_main_driver_switch_en_2", "veltorv", 3, {1, 0}, nullptr, {}, {0}, true},
    {"selector 9", "att_main_driver_switch_en_0", "veltorv", 3, {3, 9}, nullptr, {}, {0}, true},
    {"flow 2", "att_main_driver_switch_en_0", "veltorv", 2, {3, 4}, nullptr, {}, {}, false},
    {"flag 0", "att_main_driver_switch_en_0", "veltorv", 3, {3, 4}, nullptr, {0}, {}, false},
    {"no selector", "att_main_driver_switch_en_0", "veltorv", 3, {3, NO_VALUE}, nullptr, {}, {}, false},
    {"post level 31, sel 6: 3 of 2", "att_post_driver_switch_en_0", "veltorv", 3, {31, 6}, nullptr, {}, {}, true},
    {"post level 31, sel 6: 3 of 2", "att_post_driver_switch_en_1", "veltorv", 3, {31, 6}, nullptr, {}, {}, false},
    {"post level 5, sel 6", "att_post_driver_switch_en_0", "veltorv", 3, {5, 6}, nullptr, {}, {1}, true},
    {"post level 5, sel 6", "att_post_driver_switch_en_1", "veltorv", 3, {5, 6}, nullptr, {}, {0}, true},
    {"pre level 15, sel 2", "att_pre_driver_switch_en_0", "veltorv", 3, {15, 2}, nullptr, {}, {1}, true},
    {"pre level 15, sel 2", "att_pre_driver_switch_en_1", "veltorv", 3, {15, 2}, nullptr, {}, {1}, true},
    {"pre level 0", "att_pre_driver_switch_en_0", "veltorv", 3, {0, 2}, nullptr, {}, {0}, true},
};

struct TX_CASE_NAME {
    std::string operator()(const ::testing::TestParamInfo<TX_CASE>& info) const {
        std::string n = std::to_string(info.index) + "_" + info.param.family + "_" + info.param.getter;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    }
};

INSTANTIATE_TEST_SUITE_P(Drivers, TxCases, ::testing::ValuesIn(k_tx_cases), TX_CASE_NAME());

// ---- the fixed ATT CDR getters ----------------------------------------------------

struct ATT_CASE {
    std::string getter;
    int32_t flow;
    FLAGS flags;
    int32_t preset;  // the bandwidth preset (NO_VALUE: not valid)
    VALUES expected;
    bool answer;
};

void PrintTo(const ATT_CASE& c, std::ostream* os) { *os << c.getter << " flow " << c.flow; }

class AttCdrCases : public ::testing::TestWithParam<ATT_CASE> {};

TEST_P(AttCdrCases, AppendTheConstantsAndAnswerByFlagsAndFlow) {
    const ATT_CASE& c = GetParam();
    GETTER g = library().getter(c.getter);
    ASSERT_NE(g, nullptr) << c.getter;
    // The assignment values of the bandwidth getters, one every 8 bytes.
    struct ACF {
        int32_t value;
        bool is_valid;
    } acf{c.preset == NO_VALUE ? 61 : c.preset, c.preset != NO_VALUE};
    std::unique_ptr<unsigned char[]> record(new unsigned char[0]);
    std::vector<int32_t, MEM_STL_ALLOCATOR<int32_t>> v{-7};
    EXPECT_EQ(g(c.flow, record.get(), &acf, nullptr, c.flags.bytes, nullptr, &v), c.answer);
    EXPECT_EQ(VALUES(v.begin(), v.end()), cat({{-7}, c.expected}));
}

std::string att(const char* part) {
    return std::string("rbc_get_veltorv_hssi_pma_cdr_att_") + part + "_veltorv_hssi_config_legal_values";
}

const ATT_CASE k_att_cases[] = {
    {att("regulator_volt_inc"), 0, {}, 0, {4, 1, 3, 7}, true},
    {att("regulator_volt_inc"), 2, {}, 0, {4, 1, 3, 7}, true},
    {att("regulator_volt_inc"), 3, {1}, 0, {4, 1, 3, 7}, false},
    {att("regulator_volt_inc"), 1, {}, 0, {4, 1, 3, 7}, false},
    {att("regulator_volt_inc"), 4, {}, 0, {4, 1, 3, 7}, false},
    {att("regulator_volt_inc"), -1, {}, 0, {4, 1, 3, 7}, false},
    {att("regulator_volt_inc"), 0, {2}, 0, {4, 1, 3, 7}, true},
    {att("bbpd_salatch_sel"), 0, {}, 0, {4}, true},
    {"rbc_get_simbrav_cdr_pll_bbpd_salatch_sel_simbrav_hssi_config_legal_values", 0, {0}, 0, {4}, false},
    {"rbc_get_veltorv_cdr_pll_bbpd_salatch_sel_veltorv_hssi_config_legal_values", 3, {}, 0, {4}, true},
    {att("charge_pump_current_test"), 0, {}, 0, {0}, true},
    {att("fb_sel"), 2, {}, 0, {2}, true},
    {att("pd_charge_pump_current_ctrl"), 0, {}, 0, {10}, true},
    {att("pd_charge_pump_current_ctrl"), 4, {}, 0, {10}, false},
    {att("pd_bw_ctrl"), 0, {}, 61, {140}, true},
    {att("pd_bw_ctrl"), 0, {}, 62, {320}, true},
    {att("pd_bw_ctrl"), 0, {}, 87, {320}, true},
    {att("pd_bw_ctrl"), 0, {}, NO_VALUE, {320}, true},
    {att("pd_bw_ctrl"), 0, {1}, 61, {140}, false},
    {att("pd_bw_ctrl"), 1, {}, 61, {140}, false},
};

struct ATT_CASE_NAME {
    std::string operator()(const ::testing::TestParamInfo<ATT_CASE>& info) const {
        std::string n = info.param.getter.substr(std::string("rbc_get_").size());
        n = n.substr(0, n.find("_hssi_config_legal_values"));
        return std::to_string(info.index) + "_" + n;
    }
};

INSTANTIATE_TEST_SUITE_P(Fixed, AttCdrCases, ::testing::ValuesIn(k_att_cases), ATT_CASE_NAME());

// Every name of the getter tables and every hand-written export is bound.
TEST(GetterTables, EveryNameAndExportIsFoundByName) {
    std::size_t names = 0;
    for (const RULE_ROW& r : rows())
        for (const std::string& n : r.names) {
            EXPECT_NE(library().symbol(n), nullptr) << n;
            ++names;
        }
    EXPECT_EQ(names, 34u);
    for (const std::string& n : read_hand_written_exports(RBC_TABLE_DIR)) EXPECT_NE(library().symbol(n), nullptr) << n;
}

}  // namespace
