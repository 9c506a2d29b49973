// The constant getters of the CDR, LC and Caldrix PLLs and the port getters
// of the CDR, LC and fractional PLL blocks, bound by name: their lists in
// order, their answers by flags and flow, every name resolving and the names
// of one row answering alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "rbc_harness.h"

using namespace rbctest;

namespace {

LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

const std::vector<RULE_ROW>& rows_of(const char* table) {
    static std::map<std::string, std::vector<RULE_ROW>> cache;
    auto it = cache.find(table);
    if (it == cache.end()) it = cache.emplace(table, read_rule_table(std::string(RBC_TABLE_DIR) + "/" + table)).first;
    return it->second;
}

const char* const k_fixed = "rbc_cdr_lc_pll_fixed_getters.tsv";
const char* const k_ports = "rbc_cdr_lc_pll_port_getters.tsv";

const RULE_ROW& fixed_row(const std::string& name) {
    for (const RULE_ROW& r : rows_of(k_fixed))
        if (std::find(r.names.begin(), r.names.end(), name) != r.names.end()) return r;
    throw std::runtime_error(name + " is not in " + k_fixed);
}

using BOOL_VALUES = std::vector<bool, MEM_STL_ALLOCATOR<bool>>;

// Calls a fixed getter on a container that already holds one value and
// answers what it appended (bools as 0 and 1).
bool call_fixed(const std::string& name, int32_t flow, const FLAGS& flags, std::vector<int32_t>& appended) {
    const RULE_ROW& row = fixed_row(name);
    const GETTER g = library().getter(name);
    if (!g) throw std::runtime_error(name + " is not exported");
    unsigned char record[1] = {0};
    bool answer;
    if (row.element == "bool") {
        BOOL_VALUES v{true};
        answer = g(flow, record, nullptr, nullptr, flags.bytes, nullptr, &v);
        appended.assign(v.begin() + 1, v.end());
    } else {
        ENUM_VECTOR v{-7};
        answer = g(flow, record, nullptr, nullptr, flags.bytes, nullptr, &v);
        appended.assign(v.begin() + 1, v.end());
    }
    return answer;
}

struct FIXED_CASE {
    std::string getter;
    int32_t flow;
    std::vector<int> flags;
    std::vector<int32_t> expected;
    bool answer;
};

void PrintTo(const FIXED_CASE& c, std::ostream* os) { *os << c.getter << " flow " << c.flow; }

std::string v(const char* p) { return std::string("rbc_get_veltorv_cdr_pll_") + p + "_veltorv_hssi_config_legal_values"; }
std::string s(const char* p) { return std::string("rbc_get_simbrav_cdr_pll_") + p + "_simbrav_hssi_config_legal_values"; }
std::string lc(const char* p) { return std::string("rbc_get_veltorv_lc_pll_") + p + "_veltorv_hssi_config_legal_values"; }
std::string cx(const char* p) {
    return std::string("rbc_get_caldrix_hssi_pma_cdr_pll_") + p + "_caldrix_hssi_config_legal_values";
}

const FIXED_CASE k_fixed_cases[] = {
    // Fixed lists: appended whatever the flags and flow, answer flags 0, 1 clear and flow 0, 2 or 3.
    {v("bbpd_salatch_offset_ctrl_clk0"), 0, {}, {6}, true},
    {"rbc_get_veltorv_hssi_pma_cdr_att_bbpd_salatch_offset_ctrl_clk270_veltorv_hssi_config_legal_values", 3, {}, {6},
     true},
    {v("cdr_atb_select"), 1, {}, {0}, false},
    {v("eye_monitor_bbpd_data_ctrl"), 2, {}, {2}, true},
    {s("ripple_cap_ctrl"), 5, {}, {1}, false},
    {v("gpon_lock2ref_ctrl"), 0, {0}, {0, 1, 2}, false},
    {lc("cp_hs_levshift_power_supply_setting"), 0, {1}, {0, 1, 2, 3}, false},
    {v("hs_levshift_power_supply_setting"), 0, {2}, {0, 1, 2, 3}, true},
    {v("ignore_phslock"), 0, {}, {0}, true},
    {lc("x0_cp_rgla_bypass"), 1, {}, {0}, false},
    {v("fast_lock_mode"), 0, {}, {1, 0}, true},
    {v("replica_bias_ctrl"), -1, {}, {1}, false},
    {s("charge_pump_current_test"), 0, {}, {0, 3}, true},
    {v("charge_pump_current_test"), 0, {0}, {0, 3}, false},
    {s("regulator_volt_inc"), 3, {}, {4, 5, 7}, true},
    {v("clock_monitor"), 2, {}, {0, 1}, true},
    {s("fast_lock_mode"), 0, {}, {0, 1}, true},
    {lc("cp_current_test"), 0, {}, {3, 2, 1, 0}, true},
    {lc("cp_replica_bias_ctrl"), 0, {}, {1, 0}, true},
    {lc("cp_rgla_volt_inc"), 0, {}, {0, 2, 3, 4, 5, 6, 1, 7}, true},
    {lc("lcpll_atb_select"), 0, {}, {0, 9}, true},
    {lc("lcpll_hclk_driver_enable"), 4, {}, {0, 1}, false},
    {lc("lpf_ripple_cap_ctrl"), 0, {}, {3}, true},
    {lc("refclk_sel"), 0, {}, {0, 2, 1}, true},
    {lc("vreg1_vccehlow"), 0, {}, {1, 0}, true},
    // These ignore the flow: the flags alone decide.
    {lc("lcpll_d2a_sel"), 1, {}, {7, 3}, true},
    {lc("lcpll_d2a_sel"), 0, {1}, {7, 3}, false},
    {cx("chgpmp_current_pd"), 1, {}, {0}, true},
    {cx("lf_resistor_pd"), 9, {2}, {0}, true},
    {cx("chgpmp_current_pd"), 0, {0}, {0}, false},
    {cx("fref_clklow_div"), 5, {}, {1, 2, 4, 8}, true},
};

class FixedPllGetters : public ::testing::TestWithParam<FIXED_CASE> {};

TEST_P(FixedPllGetters, AppendTheirListAndAnswerByFlagsAndFlow) {
    const FIXED_CASE& c = GetParam();
    FLAGS flags;
    for (int f : c.flags) flags.bytes[f] = 1;
    std::vector<int32_t> appended;
    EXPECT_EQ(call_fixed(c.getter, c.flow, flags, appended), c.answer);
    EXPECT_EQ(appended, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedPllGetters, ::testing::ValuesIn(k_fixed_cases),
                         [](const ::testing::TestParamInfo<FIXED_CASE>& info) {
                             std::string n = info.param.getter.substr(std::string("rbc_get_").size());
                             n = n.substr(0, n.find("_config_legal_values"));
                             return std::to_string(info.index) + "_" + n;
                         });

// Every name of both tables resolves, and the names of one row answer alike
// over flows, flags and (for the ports) dependency values.
TEST(FixedPllGetters, EveryNameResolvesAndTheNamesOfARowAnswerAlike) {
    for (const char* t : {k_fixed, k_ports})
        for (const RULE_ROW& r : rows_of(t))
            for (const std::string& n : r.names) EXPECT_NE(library().symbol(n), nullptr) << n;
    std::mt19937 rng(48);
    for (const RULE_ROW& r : rows_of(k_fixed)) {
        for (int round = 0; round < 20; ++round) {
            FLAGS flags;
            for (unsigned char& b : flags.bytes) b = (rng() % 4 == 0) ? 1 : 0;
            const int32_t flow = static_cast<int32_t>(rng() % 6) - 1;
            std::vector<int32_t> first;
            const bool answer = call_fixed(r.names[0], flow, flags, first);
            for (const std::string& n : r.names) {
                std::vector<int32_t> other;
                EXPECT_EQ(call_fixed(n, flow, flags, other), answer) << n << " vs " << r.names[0];
                EXPECT_EQ(other, first) << n << " vs " << r.names[0];
            }
        }
    }
    for (const RULE_ROW& r : rows_of(k_ports)) {
        for (int round = 0; round < 20; ++round) {
            RECORD rec(r.param_kinds);
            if (!r.param_kinds.empty()) {
                if (r.param_kinds[0] == "bool")
                    rec.set_byte(0, static_cast<unsigned char>(rng() % 2));
                else
                    rec.set_int(0, static_cast<int32_t>(rng() % 5) - 1);
                rec.set_valid(0, static_cast<unsigned char>(rng() % 2));
            }
            FLAGS flags;
            for (unsigned char& b : flags.bytes) b = (rng() % 2) ? 1 : 0;
            PORT_VECTOR first;
            const bool answer = library().getter(r.names[0])(0, rec.data(), nullptr, nullptr, flags.bytes, nullptr, &first);
            for (const std::string& n : r.names) {
                PORT_VECTOR other;
                EXPECT_EQ(library().getter(n)(0, rec.data(), nullptr, nullptr, flags.bytes, nullptr, &other), answer) << n;
                EXPECT_TRUE(other == first) << n;
            }
        }
    }
}

}  // namespace
