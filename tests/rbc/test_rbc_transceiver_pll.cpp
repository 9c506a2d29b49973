// The hand-written Veltor V CDR and LC PLL getters bound by name, over fixture
// devices with fixture timing limits and the clock-rules call log: the
// single-connection frame, the fallback search and its scale factor, the
// VCO gear and select thresholds, the production lists, the refused preset
// and the internal errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <new>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "clockcalc.h"
#include "clockrules.h"
#include "diagpost.h"
#include "rbc_catalogue_device.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rbc_veltorv_hssi_util.h"

using namespace rbctest;

namespace {

LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

const RULE_ROW& row_of(const std::string& table, const std::string& name) {
    static std::map<std::string, std::vector<RULE_ROW>> tables;
    auto it = tables.find(table);
    if (it == tables.end()) it = tables.emplace(table, read_rule_table(std::string(RBC_TABLE_DIR) + "/" + table)).first;
    for (const RULE_ROW& r : it->second)
        if (r.names[0] == name) return r;
    throw std::runtime_error(name + " is not in " + table);
}

const RULE_ROW& lc_row(const std::string& part) {
    return row_of("rbc_veltorv_lc_pll_getters.tsv", "rbc_get_veltorv_lc_pll_" + part + "_veltorv_hssi_config_legal_values");
}

const RULE_ROW& simbrav_row(const std::string& part) {
    return row_of("rbc_simbrav_cdr_pll_getters.tsv",
                  "rbc_get_simbrav_cdr_pll_" + part + "_simbrav_hssi_config_legal_values");
}

const RULE_ROW& cdr_row(const std::string& part) {
    return row_of("rbc_veltorv_cdr_pll_getters.tsv",
                  "rbc_get_veltorv_cdr_pll_" + part + "_veltorv_hssi_config_legal_values");
}

using BOOL_VALUES = std::vector<bool, MEM_STL_ALLOCATOR<bool>>;

struct CONNECT_ENTRY {
    ENUM_VECTOR states;
    bool is_valid;
};

// One value of a case: the index, the value ("100 MHz" for a time, a number
// otherwise) and whether it is valid.
struct VALUE {
    std::size_t index;
    std::string text;
    bool valid;
};

// Connect-state entries 0, 1 and 2: "c" connected (a state 2), "-" valid without
// state 2, "x" not valid.
std::vector<CONNECT_ENTRY> connect(const std::string& pattern) {
    std::vector<CONNECT_ENTRY> out;
    for (char c : pattern) out.push_back({c == 'c' ? ENUM_VECTOR{1, 2} : ENUM_VECTOR{1}, c != 'x'});
    while (out.size() < 3) out.push_back({{}, false});
    return out;
}

class CALL {
public:
    CALL(const std::string& part, const std::vector<VALUE>& values) : CALL(lc_row(part), values) {}
    CALL(const RULE_ROW& row, const std::vector<VALUE>& values) : m_row(row), m_record(m_row.param_kinds) {
        for (const VALUE& v : values) {
            const std::string& kind = m_row.param_kinds.at(v.index);
            if (kind == "time")
                new (m_record.data() + m_record.offset(v.index)) BIG_TIME(v.text.c_str(), true);
            else if (kind == "bool")
                m_record.set_byte(v.index, static_cast<unsigned char>(std::stoi(v.text)));
            else
                m_record.set_int(v.index, std::stoi(v.text));
            m_record.set_valid(v.index, v.valid ? 1 : 0);
        }
    }
    template <class OUT>
    bool operator()(OUT* out, const std::string& entries = "c", std::vector<int> flag_list = {}, int32_t flow = 0,
                    RBC_ACF_VALUE preset = {0, false}, bool cdr_preset = false) {
        return with(out, connect(entries), flag_list, flow, preset, cdr_preset);
    }
    template <class OUT>
    bool with(OUT* out, std::vector<CONNECT_ENTRY> cs, std::vector<int> flag_list = {}, int32_t flow = 0,
              RBC_ACF_VALUE preset = {0, false}, bool cdr_preset = false) {
        while (cs.size() < 4) cs.push_back({{}, false});
        RBC_ACF_VALUE acf[2] = {{0, false}, preset};
        if (cdr_preset) std::swap(acf[0], acf[1]);
        FLAGS flags;
        for (int f : flag_list) flags.bytes[f] = 1;
        const GETTER g = library().getter(m_row.names[0]);
        if (!g) throw std::runtime_error(m_row.names[0] + " is not exported");
        return g(flow, m_record.data(), acf, cs.data(), flags.bytes, nullptr, out);
    }

private:
    const RULE_ROW& m_row;
    RECORD m_record;
};

// The fixture's LC PLL limits (kind 2) at both nodes of the kind.
void lc_limits(FIXTURE& d, int32_t kind, int32_t index, int32_t mhz) {
    for (int32_t node : {220, 382}) d.integer(kind, index, {node}, mhz);
}

constexpr int32_t k_pfd_limit = 494, k_gear_limit = 762;

// Every PLL setting at the nodes (the LC PLL's by default), so that the searches can run.
void lc_settings(FIXTURE& d, std::initializer_list<int32_t> nodes = {220, 382}) {
    for (int32_t node : nodes) {
        for (const auto& m : {std::make_pair(498, 50), std::make_pair(499, 800), std::make_pair(503, 40),
                              std::make_pair(504, 400), std::make_pair(1062, 250)})
            d.micro(m.first, {node}, m.second);
        const int32_t integer[][3] = {{500, 0, 300}, {501, 0, 6250}, {501, 1, 6500}, {493, 0, 4000},
                                      {493, 1, 6000}, {494, 0, 6250}, {494, 1, 7000}, {762, 0, 5000}};
        for (const auto& i : integer) d.integer(i[0], i[1], {node}, i[2]);
    }
}

std::vector<VALUE> counter_inputs() {
    // output, reference clock, flag A valid (code 0), width 1, halved 8, multiplier 2
    return {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "1", true}, {13, "8", true}, {14, "2", true},
            {15, "0", true}};
}

TEST(LcPll, OneConnectedEntryGatesTheCountersAndTheFlagsAndFlowDecide) {
    FIXTURE d(48);
    CLOCKRULES_FAKE::reset();
    for (const char* entries : {"cc", "--", "xx", "x-"}) {
        ENUM_VECTOR v;
        EXPECT_TRUE(CALL("ref_clk_div", counter_inputs())(&v, entries)) << entries;
        EXPECT_TRUE(v.empty()) << entries;
        ENUM_VECTOR l;
        EXPECT_TRUE(CALL("l_counter", {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "1", true}, {3, "1", true}})(
            &l, entries));
        EXPECT_TRUE(l.empty());
    }
    EXPECT_TRUE(CLOCKRULES_FAKE::calls().empty());
    ENUM_VECTOR v;
    EXPECT_FALSE(CALL("ref_clk_div", {})(&v, "c", {0}));
    EXPECT_FALSE(CALL("ref_clk_div", {})(&v, "c", {}, 1));
    EXPECT_TRUE(CALL("ref_clk_div", {})(&v, "c", {2}, 3));
}

TEST(LcPll, TheFallbackSearchGetsTheScaleFactorAndTheEntryOneFlag) {
    FIXTURE d(48);
    lc_settings(d);
    struct CASE {
        const char* entries;
        std::vector<VALUE> extra;
        int64_t use, factor, restrict_flag;
    };
    const CASE cases[] = {
        {"c", {}, 1, 8, 0},                  // half of 8, times 2
        {"xc", {}, 1, 8, 1},                 // entry 1 connected: the search is told so
        {"c", {{2, "3", true}}, 0, 0, 0},    // width 3: no factor
        {"c", {{14, "2", false}}, 1, 4, 0},  // multiplier not valid: half of 8 alone
    };
    for (const CASE& c : cases) {
        std::vector<VALUE> values = counter_inputs();
        values.insert(values.end(), c.extra.begin(), c.extra.end());
        CLOCKRULES_FAKE::reset();
        CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_n", 1, {2}, 1);
        ENUM_VECTOR v{77};
        EXPECT_TRUE(CALL("ref_clk_div", values)(&v, c.entries)) << c.entries;
        ASSERT_EQ(CLOCKRULES_FAKE::calls().size(), 1u) << c.entries;
        const auto& call = CLOCKRULES_FAKE::calls()[0];
        EXPECT_EQ(call.function, "rbc_hssi_pll_get_supported_n");
        const auto& a = call.args;
        ASSERT_EQ(a.size(), 13u);
        EXPECT_EQ(a[2], std::vector<int64_t>({2}));  // the LC PLL kind
        EXPECT_EQ(a[9], std::vector<int64_t>({c.use})) << c.entries;
        EXPECT_EQ(a[10], std::vector<int64_t>({c.factor})) << c.entries;
        EXPECT_EQ(a[12], std::vector<int64_t>({c.restrict_flag})) << c.entries;
        EXPECT_EQ(v, ENUM_VECTOR({2})) << "the search empties the container first";
    }
}

struct THRESHOLD_CASE {
    const char* what;
    const char* getter;
    std::vector<VALUE> values;
    std::vector<int> flags;
    bool with_limits;
    ENUM_VECTOR expected;
    bool answer;
};

void PrintTo(const THRESHOLD_CASE& c, std::ostream* os) { *os << c.getter << ": " << c.what; }

class LcPllThresholds : public ::testing::TestWithParam<THRESHOLD_CASE> {};

TEST_P(LcPllThresholds, PushTheGearOrSelectByTheVcoFrequency) {
    const THRESHOLD_CASE& c = GetParam();
    FIXTURE d(48);  // no catalogue part: not a production device
    if (c.with_limits) {
        lc_limits(d, k_gear_limit, 0, 5000);
        lc_limits(d, k_gear_limit, 1, 14000);
        lc_limits(d, k_pfd_limit, 0, 9000);
    }
    ENUM_VECTOR v;
    EXPECT_EQ(CALL(c.getter, c.values)(&v, "c", c.flags, 1), c.answer) << "the flow is not tested";
    EXPECT_EQ(v, c.expected);
}

std::vector<VALUE> gear(const char* ref, int gear_value) {
    return {{0, ref, true}, {1, "2", true}, {2, std::to_string(gear_value), true}};
}

const THRESHOLD_CASE k_threshold_cases[] = {
    {"12500 MHz off production keeps gear 0", "lcvco_gear_sel", gear("6250 MHz", 0), {}, true, {1}, true},
    {"above 12500 MHz", "lcvco_gear_sel", gear("6250.5 MHz", 0), {}, true, {0}, true},
    {"flag 2: 12800 MHz", "lcvco_gear_sel", gear("6400 MHz", 0), {2}, true, {1}, true},
    {"flag 2: above 12800 MHz", "lcvco_gear_sel", gear("6400.5 MHz", 0), {2}, true, {0}, true},
    {"flag 0 pushes, answers false", "lcvco_gear_sel", gear("6400.5 MHz", 0), {0}, true, {0}, false},
    {"gear 1 below the lower limit", "lcvco_gear_sel", gear("2400 MHz", 1), {}, true, {1}, true},
    {"gear 1 at the lower limit", "lcvco_gear_sel", gear("2500 MHz", 1), {}, true, {0}, true},
    {"gear 1 without its limit", "lcvco_gear_sel", gear("2400 MHz", 1), {}, false, {}, false},
    {"gear 0 off production needs no limit", "lcvco_gear_sel", gear("6250 MHz", 0), {}, false, {1}, true},
    {"11000 MHz off production", "lcvco_sel", {{0, "5500 MHz", true}, {1, "2", true}}, {}, true, {1}, true},
    {"above 11000 MHz", "lcvco_sel", {{0, "5500.5 MHz", true}, {1, "2", true}}, {}, true, {0}, true},
    {"a data rate is halved", "lcvco_sel", {{0, "11002 Mbps", true}, {1, "2", true}}, {}, true, {0}, true},
    {"without a limit", "lcvco_sel", {{0, "5500 MHz", true}, {1, "2", true}}, {}, false, {}, false},
    {"multiplier not valid", "lcvco_sel", {{0, "5500 MHz", true}, {1, "2", false}}, {}, true, {}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, LcPllThresholds, ::testing::ValuesIn(k_threshold_cases),
                         [](const ::testing::TestParamInfo<THRESHOLD_CASE>& info) {
                             return std::string(info.param.getter) + "_" + std::to_string(info.index);
                         });

TEST(LcPll, TheEntryOneFlagMakesTheReferenceClockTheVcoFrequency) {
    FIXTURE d(48);
    lc_limits(d, k_pfd_limit, 0, 9000);
    ENUM_VECTOR v;
    // 5500.5 MHz times 2 would be above 11000 MHz; with entry 1 the VCO runs at the reference clock.
    EXPECT_TRUE(CALL("lcvco_sel", {{0, "5500.5 MHz", true}, {1, "2", true}})(&v, "xc"));
    EXPECT_EQ(v, ENUM_VECTOR({1}));
}

TEST(LcPll, TheVoltageListsFollowTheDeviceAndTheInputs) {
    {
        FIXTURE d(48);
        ENUM_VECTOR v;
        EXPECT_TRUE(CALL("vreg2_lcpll_volt_sel", {})(&v));
        EXPECT_EQ(v, ENUM_VECTOR({8, 6, 7, 1, 2, 3, 4, 5}));
    }
    {
        const DEV_PART_ENUM part = part_of_family(48, false);
        ASSERT_NE(part, DEV_PART_INVALID);
        FIXTURE d(48, part);
        ASSERT_TRUE(rbc_is_production_device());
        ENUM_VECTOR v;
        EXPECT_FALSE(CALL("vreg3_lcpll_volt_sel", {})(&v, "c", {1}));
        EXPECT_EQ(v, ENUM_VECTOR({9, 10, 11, 12, 13, 14, 15, 16}));
    }
    FIXTURE d(48);
    const struct {
        int32_t first, second;
        ENUM_VECTOR expected;
    } volt[] = {{0, 5, {8, 5, 4, 3, 1, 2, 6, 7}}, {3, 0, {3, 4, 8, 5, 1, 2, 6, 7}}, {3, 5, {8, 4, 5, 3, 1, 2, 6, 7}}};
    for (const auto& c : volt) {
        ENUM_VECTOR v;
        // Read without their valid bytes.
        EXPECT_TRUE(CALL("vreg1_lcvco_volt_inc",
                         {{0, std::to_string(c.first), false}, {1, std::to_string(c.second), false}})(&v));
        EXPECT_EQ(v, c.expected);
    }
    const struct {
        const char* getter;
        const char* entries;
        std::vector<int> flags;
        ENUM_VECTOR expected;
        bool answer;
    } buf[] = {{"sel_buf8g", "c", {}, {1}, true},   {"sel_buf8g", "-c", {}, {0}, true},
               {"sel_buf14g", "-c", {1}, {1}, true}, {"sel_buf14g", "-c", {0}, {0}, false},
               {"sel_buf14g", "cx", {}, {0}, true}};
    for (const auto& c : buf) {
        ENUM_VECTOR v;
        EXPECT_EQ(CALL(c.getter, {})(&v, c.entries, c.flags), c.answer) << c.getter << " " << c.entries;
        EXPECT_EQ(v, c.expected) << c.getter << " " << c.entries;
    }
}

TEST(LcPll, ARefusedPresetAnswersFalseAndTheErrorsNameTheirCause) {
    FIXTURE d(48);
    const std::vector<VALUE> inputs = {{0, "100 MHz", true}, {1, "2", true}, {2, "25", true}};
    ENUM_VECTOR v;
    EXPECT_FALSE(CALL("lpf_rxpll_pfd_bw_ctrl", inputs)(&v, "c", {}, 0, {99, true}));
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(error_of([&] { CALL("l_counter", {{0, "2500 MHz", true}, {1, "100 ns", true}})(&v); }),
              "Invalid frequency time unit");
    FIXTURE other(5);
    // The family is asked before any input is checked.
    EXPECT_EQ(error_of([&] { CALL("cp_current_ctrl", {})(&v, "cc"); }), "Unsupported family type");
}

// ---- the Veltor V CDR PLL -------------------------------------------------------------
// Connect-state entry 0 gives the role: "-" (valid, last state not 2) the
// transmit role 0, "c" (last state 2) the receive role 1, "x" none.

CALL cdr(const char* part, const std::vector<VALUE>& values) { return CALL(cdr_row(part), values); }

TEST(CdrPll, TheFrameAnswersByFlagsAndFlowAndPushesWhateverTheySay) {
    FIXTURE d(48);
    const struct {
        const char* entries;
        std::vector<int> flags;
        int32_t flow;
        ENUM_VECTOR expected;
        bool answer;
    } cases[] = {{"c", {}, 0, {4, 7}, true},  {"c", {0}, 0, {4, 7}, false}, {"-", {1}, 2, {4, 7}, false},
                 {"-", {2}, 3, {4, 7}, true}, {"c", {}, 1, {4, 7}, false},  {"c", {}, 5, {4, 7}, false},
                 {"x", {}, 0, {7}, true}};
    for (const auto& c : cases) {
        ENUM_VECTOR v;
        EXPECT_EQ(cdr("regulator_volt_inc", {{0, "6250 MHz", true}})(&v, c.entries, c.flags, c.flow), c.answer)
            << c.entries << " flow " << c.flow;
        EXPECT_EQ(v, c.expected) << c.entries;
    }
    ENUM_VECTOR v;
    CLOCKRULES_FAKE::reset();
    EXPECT_TRUE(cdr("ref_clk_div", {{0, "2500 MHz", true}, {1, "100 MHz", true}})(&v, "x"));
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(CLOCKRULES_FAKE::calls().empty());
}

TEST(CdrPll, RoleAndReceiveSideDecideTheFixedSettings) {
    FIXTURE d(48);
    ENUM_VECTOR v;
    // pd_l_counter: role 0 gives {1} even without a reference clock.
    EXPECT_TRUE(cdr("pd_l_counter", {})(&v, "-"));
    EXPECT_EQ(v, ENUM_VECTOR({1}));
    // regulator_volt_inc: above 6250 MHz only for the receive role.
    v.clear();
    EXPECT_TRUE(cdr("regulator_volt_inc", {{0, "6250.001 MHz", false}})(&v, "c"));
    EXPECT_EQ(v, ENUM_VECTOR({6, 7}));
    v.clear();
    EXPECT_TRUE(cdr("regulator_volt_inc", {{0, "6250.001 MHz", true}})(&v, "-"));
    EXPECT_EQ(v, ENUM_VECTOR({4, 7}));
    // pd_bw_ctrl: the preset with a complete receive side (select 0, both modes), role 0 ends with {300}.
    const std::vector<VALUE> rx = {{0, "0", true}, {1, "1", true}, {2, "1", true}};
    const struct {
        const char* entries;
        RBC_ACF_VALUE preset;
        ENUM_VECTOR expected;
    } bw[] = {{"c", {61, true}, {600}}, {"c", {62, true}, {240}}, {"c", {87, true}, {300}},
              {"c", {61, false}, {300}}, {"-", {61, true}, {300}}};
    for (const auto& c : bw) {
        ENUM_VECTOR out{5};
        EXPECT_TRUE(cdr("pd_bw_ctrl", rx)(&out, c.entries, {}, 0, c.preset, true)) << c.preset.value;
        EXPECT_EQ(out, (std::string(c.entries) == "-" ? c.expected : ENUM_VECTOR({5, c.expected[0]})))
            << c.entries << " " << c.preset.value;
    }
    // pcie_freq_control: receive codes 1 to 3 (first direct code 0, 1, 2) at 100 and 125 MHz, always
    // false; code 3 pushes here, where Simbra V's body stops at code 2.
    const struct {
        const char* reference;
        const char* code;
        ENUM_VECTOR expected;
    } pcie[] = {{"100 MHz", "0", {0}}, {"125 MHz", "1", {1}}, {"150 MHz", "0", {}}, {"125 MHz", "2", {1}}};
    for (const auto& c : pcie) {
        ENUM_VECTOR out;
        EXPECT_FALSE(cdr("pcie_freq_control", {{0, c.reference, true}, {1, "0", true}, {2, "1", true},
                                               {3, "1", true}, {6, c.code, true}})(&out, "c"));
        EXPECT_EQ(out, c.expected) << c.reference << " code value " << c.code;
    }
    // cgb_clk_enable: true for role 0, false for role 1; always false.
    BOOL_VALUES b;
    EXPECT_FALSE(cdr("cgb_clk_enable", {})(&b, "-"));
    EXPECT_FALSE(cdr("cgb_clk_enable", {})(&b, "c"));
    EXPECT_FALSE(cdr("cgb_clk_enable", {})(&b, "x"));
    EXPECT_EQ(b, BOOL_VALUES({true, false}));
}

TEST(CdrPll, TheFeedbackSelectTestsTheThreePairsForTheTransmitRole) {
    FIXTURE d(48);
    // entries 1 and 2 carry the atom type and port type first; entry 3 the role ("-" 0, "c" 1).
    auto entries = [](bool entry0, int32_t atom, int32_t port, int32_t role_state) {
        return std::vector<CONNECT_ENTRY>{
            {{1}, entry0}, {{atom, 5}, true}, {{port}, true}, {{role_state}, role_state >= 0}};
    };
    const struct {
        const char* what;
        std::vector<CONNECT_ENTRY> cs;
        ENUM_VECTOR expected;
    } cases[] = {
        {"708/7813", entries(true, 708, 7813, 1), {3, 2}},
        {"708/7813 needs entry 0", entries(false, 708, 7813, 1), {2}},
        {"707/7799", entries(false, 707, 7799, 1), {3, 2}},
        {"703/7749", entries(true, 703, 7749, 1), {3, 2}},
        {"other pair", entries(true, 703, 7813, 1), {2}},
        {"receive role", entries(true, 708, 7813, 2), {2}},
        {"no role", entries(true, 708, 7813, -1), {2}},
    };
    for (const auto& c : cases) {
        ENUM_VECTOR v;
        // The flow is not tested; flag 0 answers false.
        EXPECT_TRUE(cdr("fb_sel", {}).with(&v, c.cs, {}, 1)) << c.what;
        EXPECT_EQ(v, c.expected) << c.what;
        EXPECT_FALSE(cdr("fb_sel", {}).with(&v, c.cs, {0})) << c.what;
    }
}

TEST(CdrPll, TheReferenceDividerComesFromTheTableOrTheSearchWithItsFactor) {
    FIXTURE d(48);
    lc_settings(d, {219});
    // Role 0, first TX block select 0 with its mode value, first direct code 0: code 1, a row of the table.
    const std::vector<VALUE> hit = {{0, "1250 MHz", true}, {1, "100 MHz", true}, {4, "0", true},
                                    {9, "0", true},        {15, "0", true}};
    CLOCKRULES_FAKE::reset();
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_check_n_is_legal", 1, {}, 0);
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_check_vco_post_scale_is_legal", 1, {}, 0);
    ENUM_VECTOR v{77};
    EXPECT_TRUE(cdr("ref_clk_div", hit)(&v, "-"));
    EXPECT_EQ(v, ENUM_VECTOR({2}));
    for (const auto& call : CLOCKRULES_FAKE::calls()) EXPECT_NE(call.function, "rbc_hssi_pll_get_supported_n");
    // The same inputs with flag A merely valid (false): code 0, no row, the search.
    std::vector<VALUE> flagged = hit;
    flagged.push_back({25, "0", true});
    CLOCKRULES_FAKE::reset();
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_n", 1, {3}, 1);
    v = {77};
    EXPECT_TRUE(cdr("ref_clk_div", flagged)(&v, "-"));
    EXPECT_EQ(v, ENUM_VECTOR({3}));
    // Flag A valid and true: code 0, no row; width 3, halved 8, multiplier 2: factor 8.
    const std::vector<VALUE> fallback = {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "3", true},
                                         {22, "8", true},       {24, "2", true},      {25, "1", true}};
    CLOCKRULES_FAKE::reset();
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_n", 1, {2}, 1);
    v = {77};
    EXPECT_TRUE(cdr("ref_clk_div", fallback)(&v, "-"));
    EXPECT_EQ(v, ENUM_VECTOR({2}));
    ASSERT_EQ(CLOCKRULES_FAKE::calls().size(), 1u);
    const auto& a = CLOCKRULES_FAKE::calls()[0].args;
    ASSERT_EQ(a.size(), 13u);
    EXPECT_EQ(a[2], std::vector<int64_t>({0}));
    EXPECT_EQ(a[9], std::vector<int64_t>({1}));
    EXPECT_EQ(a[10], std::vector<int64_t>({8}));
}

TEST(CdrPll, ARefusedPresetAnswersFalseAndTheErrorsNameTheirCause) {
    FIXTURE d(48);
    const std::vector<VALUE> inputs = {{0, "100 MHz", true}, {1, "2", true}, {2, "25", true}};
    ENUM_VECTOR v;
    EXPECT_FALSE(cdr("pfd_bw_ctrl", inputs)(&v, "c", {}, 0, {99, true}, true));
    EXPECT_TRUE(v.empty());
    // Both errors come from the transceiver utility and name it by its
    // repository path, as the fuzz target of these getters expects.
    const std::pair<std::string, std::string> k_time_unit = {"Invalid frequency time unit",
                                                             "db/rbc/rbc_veltorv_hssi_util"};
    const std::pair<std::string, std::string> k_family = {"Unsupported family type", "db/rbc/rbc_veltorv_hssi_util"};
    EXPECT_EQ(error_and_source_of(
                  [&] { cdr("m_counter", {{0, "2500 MHz", true}, {1, "100 ps", true}})(&v, "c"); }),
              k_time_unit);
    FIXTURE other(5);
    EXPECT_EQ(error_and_source_of([&] { cdr("pfd_charge_pump_current_ctrl", {})(&v, "x"); }), k_family);
}

TEST(CdrPll, TheOutputClockGettersAnswerFalseAndThePpmDividerTestsTheFlagsFirst) {
    FIXTURE d(48);
    lc_settings(d, {219});
    CLOCKRULES_FAKE::reset();
    const BIG_TIME reference("100 MHz", true);
    const struct {
        const char* part;
        bool frequency, data_rate, answer;
    } outputs[] = {{"output_clock_frequency_and_datarate", true, true, true},
                   {"output_clock_frequency", true, false, false},
                   {"output_clock_datarate", false, true, false}};
    for (const auto& c : outputs) {
        RBC_LEGAL_RANGES<BIG_TIME> v, expected;
        rbc_get_supported_output_clock_frequencies(true, reference, 1, false, &expected, c.frequency, c.data_rate);
        ASSERT_FALSE(expected.empty()) << c.part;
        EXPECT_EQ(cdr(c.part, {{0, "100 MHz", true}})(&v, "c"), c.answer) << c.part;
        EXPECT_TRUE(v == expected) << c.part;
        // Without a role nothing is pushed; the two single getters still answer false.
        RBC_LEGAL_RANGES<BIG_TIME> none;
        EXPECT_EQ(cdr(c.part, {{0, "100 MHz", true}})(&none, "x"), c.answer) << c.part;
        EXPECT_TRUE(none.empty()) << c.part;
    }
    ENUM_VECTOR expected;
    rbc_get_ppm_divider_candidates(0, &reference, 4, &expected);
    ENUM_VECTOR v;
    EXPECT_FALSE(cdr("clklow_fref_to_ppm_div_sel", {{0, "100 MHz", true}, {1, "4", true}})(&v, "-", {1}));
    EXPECT_TRUE(v.empty()) << "a rule flag pushes nothing here";
    EXPECT_TRUE(cdr("clklow_fref_to_ppm_div_sel", {{0, "100 MHz", true}, {1, "4", true}})(&v, "-"));
    EXPECT_EQ(v, expected);
    ENUM_VECTOR w;
    EXPECT_TRUE(cdr("clklow_fref_to_ppm_div_sel", {{0, "100 MHz", true}, {1, "4", false}})(&w, "-"));
    EXPECT_TRUE(w.empty());
}

// ---- the Simbra V CDR PLL --------------------------------------------------------------

TEST(SimbravCdrPll, TheFeedbackSelectAcceptsTheDividerOrItsHalfForCodeNine) {
    FIXTURE d(9);
    // entry 0 valid, atom type 530 / port type 7813 in entries 1 and 2, role 0 from entry 3
    const std::vector<CONNECT_ENTRY> pair = {{{1}, true}, {{530}, true}, {{7813}, true}, {{1}, true}};
    const std::vector<CONNECT_ENTRY> other = {{{1}, true}, {{529}, true}, {{7813}, true}, {{1}, true}};
    const std::vector<CONNECT_ENTRY> rx = {{{1}, true}, {{530}, true}, {{7813}, true}, {{2}, true}};
    // TX select 0 with mode 2 (code 9), companion valid, value 6 not valid.
    auto values = [](const char* d0, const char* d1, const char* d2, const char* mode) {
        return std::vector<VALUE>{{0, d0, true}, {1, d1, true}, {2, d2, true}, {3, mode, true},
                                  {4, "0", true}, {5, "0", true}};
    };
    const struct {
        const char* what;
        std::vector<VALUE> values;
        std::vector<CONNECT_ENTRY> entries;
        ENUM_VECTOR expected;
    } cases[] = {
        {"7 with 7 and 1", values("7", "7", "1", "2"), pair, {3}},
        {"3 is half of 7", values("3", "7", "2", "2"), pair, {3}},
        {"-3 is half of -7", values("-3", "-7", "2", "2"), pair, {3}},
        {"4 is not half of 7", values("4", "7", "2", "2"), pair, {}},
        {"code other than 9", values("3", "7", "2", "4"), pair, {}},
        {"no listed pair", values("3", "7", "2", "2"), other, {2}},
        {"receive role", values("3", "7", "2", "2"), rx, {2}},
    };
    for (const auto& c : cases) {
        ENUM_VECTOR v;
        EXPECT_TRUE(CALL(simbrav_row("fb_sel"), c.values).with(&v, c.entries)) << c.what;
        EXPECT_EQ(v, c.expected) << c.what;
        EXPECT_FALSE(CALL(simbrav_row("fb_sel"), c.values).with(&v, c.entries, {}, 1)) << c.what;
    }
}

TEST(SimbravCdrPll, RoleAndReceiveSideDecideTheFixedSettings) {
    FIXTURE d(9);
    // pcie_freq_control: codes 1 and 2 only (direct code 0, 1); code 3 (direct code 5) pushes nothing.
    for (const auto& c : {std::make_pair("0", ENUM_VECTOR{0}), std::make_pair("1", ENUM_VECTOR{0}),
                          std::make_pair("5", ENUM_VECTOR{})}) {
        ENUM_VECTOR v;
        EXPECT_FALSE(CALL(simbrav_row("pcie_freq_control"), {{0, "100 MHz", true}, {1, "0", true}, {2, "1", true},
                                                               {3, "1", true}, {4, c.first, true}})(&v, "c"));
        EXPECT_EQ(v, c.second) << "direct code " << c.first;
    }
    // cgb_clk_enable answers by the common frame.
    BOOL_VALUES b;
    EXPECT_TRUE(CALL(simbrav_row("cgb_clk_enable"), {})(&b, "-"));
    EXPECT_FALSE(CALL(simbrav_row("cgb_clk_enable"), {})(&b, "c", {0}));
    EXPECT_EQ(b, BOOL_VALUES({true, false}));
    BOOL_VALUES h;
    EXPECT_TRUE(CALL(simbrav_row("txpll_hclk_driver_enable"), {})(&h, "-"));
    EXPECT_TRUE(CALL(simbrav_row("txpll_hclk_driver_enable"), {})(&h, "c"));
    EXPECT_TRUE(CALL(simbrav_row("txpll_hclk_driver_enable"), {})(&h, "x"));
    EXPECT_EQ(h, BOOL_VALUES({true, false, false}));
    ENUM_VECTOR p;
    EXPECT_TRUE(CALL(simbrav_row("pd_charge_pump_current_ctrl"), {})(&p, "c"));
    EXPECT_FALSE(CALL(simbrav_row("pd_charge_pump_current_ctrl"), {})(&p, "x", {}, 1));
    EXPECT_EQ(p, ENUM_VECTOR({5}));
    // pd_bw_ctrl: select 2 never passes here.
    ENUM_VECTOR bw;
    EXPECT_TRUE(CALL(simbrav_row("pd_bw_ctrl"), {{0, "2", true}, {1, "1", true}, {2, "1", true}, {3, "0", true}})(
        &bw, "c", {}, 0, {61, true}, true));
    EXPECT_TRUE(bw.empty());
    EXPECT_TRUE(CALL(simbrav_row("pd_bw_ctrl"), {{0, "0", true}, {1, "1", true}, {2, "1", true}})(
        &bw, "c", {}, 0, {61, true}, true));
    EXPECT_EQ(bw, ENUM_VECTOR({600}));
}

TEST(SimbravCdrPll, TheBandwidthPutsThirtyTwoHundredInFrontForTheReceiveRole) {
    FIXTURE d(8);
    const struct {
        const char* entries;
        const char* value3;
        bool valid3;
        bool front;
    } cases[] = {{"c", "1", true, true}, {"c", "1", false, false}, {"c", "2", true, false}, {"-", "1", true, false}};
    for (const auto& c : cases) {
        ENUM_VECTOR v{77};
        CALL(simbrav_row("pfd_bw_ctrl"),
             {{0, "100 MHz", true}, {1, "2", true}, {2, "25", true}, {3, c.value3, c.valid3}})(&v, c.entries);
        EXPECT_EQ(!v.empty() && v.front() == 3200, c.front) << c.entries << " " << c.value3 << " " << c.valid3;
        EXPECT_TRUE(std::find(v.begin(), v.end(), 77) == v.end()) << "the push empties the container first";
    }
    // Incomplete inputs: nothing, not even 3200.
    ENUM_VECTOR v;
    EXPECT_TRUE(CALL(simbrav_row("pfd_bw_ctrl"), {{0, "100 MHz", true}, {1, "2", true}, {3, "1", true}})(&v, "c"));
    EXPECT_TRUE(v.empty());
}

// The Simbra V counters: positions of the output value, reference clock,
// first TX block select with its mode, RX block select with its two modes.
struct SV_COUNTER {
    const char* part;
    std::size_t first_select, first_mode, rx_select, rx_mode1, rx_mode2;
    std::vector<VALUE> counters;
};

const SV_COUNTER k_sv_counters[] = {
    {"ref_clk_div", 3, 8, 4, 12, 13, {}},
    {"m_counter", 5, 10, 6, 14, 15, {{2, "1", true}, {3, "1", true}}},
    {"pfd_l_counter", 5, 9, 6, 12, 13, {{2, "1", true}, {3, "1", true}}},
};

TEST(SimbravCdrPll, TheCountersPassBlockSelectZeroOnlyOnEitherSide) {
    FIXTURE d(8);
    lc_settings(d, {219});
    for (const SV_COUNTER& g : k_sv_counters) {
        for (int32_t select : {0, 2, 3}) {
            const std::string sel = std::to_string(select);
            std::vector<VALUE> tx = {{0, "2500 MHz", true},   {1, "100 MHz", true}, {g.first_select, sel, true},
                                     {g.first_mode, "0", true}};
            std::vector<VALUE> rx = {{0, "2500 MHz", true},    {1, "100 MHz", true}, {g.rx_select, sel, true},
                                     {g.rx_mode1, "0", true}, {g.rx_mode2, "0", true}};
            tx.insert(tx.end(), g.counters.begin(), g.counters.end());
            rx.insert(rx.end(), g.counters.begin(), g.counters.end());
            for (const auto& side : {std::make_pair("-", tx), std::make_pair("c", rx)}) {
                CLOCKRULES_FAKE::reset();
                ENUM_VECTOR v{77};
                EXPECT_TRUE(CALL(simbrav_row(g.part), side.second)(&v, side.first)) << g.part << " " << select;
                // Select 0 reaches the table or the search (which empty the container); 2 and 3 nothing.
                EXPECT_EQ(CLOCKRULES_FAKE::calls().empty(), select != 0) << g.part << " " << side.first << select;
                EXPECT_EQ(v == ENUM_VECTOR({77}), select != 0) << g.part << " " << side.first << select;
            }
        }
    }
}

TEST(SimbravCdrPll, TheReferenceDividerHalvesTheFactorForCodeNineOnly) {
    FIXTURE d(8);
    lc_settings(d, {219});
    struct CASE {
        const char* what;
        const char* output;
        const char* reference;
        std::vector<VALUE> extra;
        bool searched;
        int64_t use, factor;
        ENUM_VECTOR expected;
    };
    // Role 0, first TX block select 0 with mode 2: code 9; halved 8, the unused input 6.
    const std::vector<VALUE> base = {{3, "0", true}, {8, "2", true}, {15, "8", true}, {7, "6", true}};
    const CASE cases[] = {
        {"code 9 row of the table", "2488 MHz", "497.6 MHz", {}, false, 0, 0, {2}},
        {"code 9 without a row: half of 8", "2500 MHz", "100 MHz", {}, true, 1, 4, {3}},
        {"halved not valid", "2500 MHz", "100 MHz", {{15, "8", false}}, true, 1, 0, {3}},
        {"direct code 0 gives code 1", "2500 MHz", "100 MHz", {{11, "0", true}}, true, 0, 0, {3}},
        {"flag A merely valid gives code 0", "2500 MHz", "100 MHz", {{16, "0", true}}, true, 0, 0, {3}},
    };
    for (const CASE& c : cases) {
        std::vector<VALUE> values = {{0, c.output, true}, {1, c.reference, true}};
        values.insert(values.end(), base.begin(), base.end());
        values.insert(values.end(), c.extra.begin(), c.extra.end());
        CLOCKRULES_FAKE::reset();
        CLOCKRULES_FAKE::set_result("rbc_hssi_pll_check_n_is_legal", 1, {}, 0);
        CLOCKRULES_FAKE::set_result("rbc_hssi_pll_check_vco_post_scale_is_legal", 1, {}, 0);
        CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_n", 1, {3}, 1);
        ENUM_VECTOR v{77};
        EXPECT_TRUE(CALL(simbrav_row("ref_clk_div"), values)(&v, "-")) << c.what;
        EXPECT_EQ(v, c.expected) << c.what;
        const auto& calls = CLOCKRULES_FAKE::calls();
        const auto search = std::find_if(calls.begin(), calls.end(), [](const CLOCKRULES_FAKE::CALL& call) {
            return call.function == "rbc_hssi_pll_get_supported_n";
        });
        ASSERT_EQ(search != calls.end(), c.searched) << c.what;
        if (!c.searched) continue;
        ASSERT_EQ(search->args.size(), 13u);
        EXPECT_EQ(search->args[2], std::vector<int64_t>({0})) << c.what;
        EXPECT_EQ(search->args[9], std::vector<int64_t>({c.use})) << c.what;
        EXPECT_EQ(search->args[10], std::vector<int64_t>({c.factor})) << c.what;
    }
}

TEST(SimbravCdrPll, TheMCounterTakesTheSameFactorAndItsCounterKeys) {
    FIXTURE d(8);
    lc_settings(d, {219});
    CLOCKRULES_FAKE::reset();
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_m", 1, {40}, 1);
    ENUM_VECTOR v;
    // Role 0, select 0 with mode 3 (code 9), N 2, PFD L 1, halved 12: factor 6.
    EXPECT_TRUE(CALL(simbrav_row("m_counter"), {{0, "2500 MHz", true},
                                                {1, "100 MHz", true},
                                                {2, "2", true},
                                                {3, "1", true},
                                                {5, "0", true},
                                                {10, "3", true},
                                                {17, "12", true}})(&v, "-"));
    EXPECT_EQ(v, ENUM_VECTOR({40}));
    ASSERT_FALSE(CLOCKRULES_FAKE::calls().empty());
    const auto& call = CLOCKRULES_FAKE::calls().back();
    EXPECT_EQ(call.function, "rbc_hssi_pll_get_supported_m");
    const auto& a = call.args;
    ASSERT_EQ(a.size(), 14u);
    EXPECT_EQ(a[2], std::vector<int64_t>({0}));
    EXPECT_EQ(a[6], std::vector<int64_t>({2}));   // N
    EXPECT_EQ(a[7], std::vector<int64_t>({1}));   // PFD L
    EXPECT_EQ(a[10], std::vector<int64_t>({1}));  // the factor is used
    EXPECT_EQ(a[11], std::vector<int64_t>({6}));
    // Without the PFD L key nothing is asked.
    CLOCKRULES_FAKE::reset();
    EXPECT_TRUE(CALL(simbrav_row("m_counter"), {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "2", true},
                                                {5, "0", true}, {10, "3", true}})(&v, "-"));
    EXPECT_TRUE(CLOCKRULES_FAKE::calls().empty());
}

TEST(SimbravCdrPll, ThePdLCounterNeedsTheReceiveSelectAloneAndGivesOneForRoleZero) {
    FIXTURE d(8);
    lc_settings(d, {219});
    const std::vector<VALUE> rx = {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "2", true}, {3, "25", true},
                                   {4, "1", true},        {7, "0", true},       {13, "0", true}, {14, "0", true}};
    const struct {
        const char* what;
        const char* entries;
        std::vector<VALUE> extra;
        bool asked;
    } cases[] = {
        {"receive select 0", "c", {}, true},
        {"TX block select valid", "c", {{5, "0", true}}, false},
        {"value 6 is not looked at", "c", {{6, "0", true}}, true},
        {"receive select 2", "c", {{7, "2", true}}, false},
        {"PFD L key missing", "c", {{4, "1", false}}, false},
    };
    for (const auto& c : cases) {
        std::vector<VALUE> values = rx;
        values.insert(values.end(), c.extra.begin(), c.extra.end());
        CLOCKRULES_FAKE::reset();
        ENUM_VECTOR v{77};
        EXPECT_TRUE(CALL(simbrav_row("pd_l_counter"), values)(&v, c.entries)) << c.what;
        EXPECT_EQ(!CLOCKRULES_FAKE::calls().empty(), c.asked) << c.what;
        EXPECT_EQ(v != ENUM_VECTOR({77}), c.asked) << c.what;
    }
    ENUM_VECTOR v;
    EXPECT_FALSE(CALL(simbrav_row("pd_l_counter"), {})(&v, "-", {1}));
    EXPECT_EQ(v, ENUM_VECTOR({1}));
}

// The charge-pump current of a transmit role with code 2 or 3 is the fixed
// setting 3 (band 1 at division 50: 20 x 4); code 0 asks setting 0 (20).
TEST(CdrPll, TheChargePumpCountsTheFlagsByTheirValues) {
    struct FAMILY_CASE {
        int32_t family;
        const RULE_ROW& row;
        std::size_t first_select, first_mode, flag_a;
    };
    const FAMILY_CASE families[] = {{48, cdr_row("pfd_charge_pump_current_ctrl"), 4, 8, 19},
                                    {8, simbrav_row("pfd_charge_pump_current_ctrl"), 4, 8, 14}};
    for (const FAMILY_CASE& f : families) {
        FIXTURE d(f.family);
        const struct {
            const char* what;
            std::vector<VALUE> flag;
            int64_t setting;
            ENUM_VECTOR expected;
        } cases[] = {
            {"no flag: code 2", {}, 3, {80}},
            {"flag A valid and false: code 2", {{f.flag_a, "0", true}}, 3, {80}},
            {"flag A valid and true: code 0", {{f.flag_a, "1", true}}, 0, {20}},
        };
        for (const auto& c : cases) {
            std::vector<VALUE> values = {{0, "100 MHz", true}, {1, "2", true}, {2, "25", true},
                                         {f.first_select, "0", true}, {f.first_mode, "1", true}};
            values.insert(values.end(), c.flag.begin(), c.flag.end());
            CLOCKCALC_FAKE::reset();
            ENUM_VECTOR v{77};
            CALL(f.row, values)(&v, "-");
            EXPECT_EQ(v, c.expected) << f.family << ": " << c.what;
            // The bandwidth library is asked for the division 2 x 25, the setting and the family's class.
            const auto& calls = CLOCKCALC_FAKE::calls();
            ASSERT_FALSE(calls.empty()) << c.what;
            EXPECT_EQ(calls.back().function, "pll_bw_obtain_cp_current_value") << c.what;
            EXPECT_EQ(calls.back().args, std::vector<int64_t>({50, c.setting, 1, f.family == 48 ? 0 : 1}))
                << f.family << ": " << c.what;
        }
    }
}

// ---- the Caldrix CDR and LC PLLs -----------------------------------------------------

constexpr int32_t k_caldrix = 41;

const RULE_ROW& caldrix_row(const std::string& pll, const std::string& part) {
    return row_of("rbc_caldrix_pll_getters.tsv",
                  "rbc_get_caldrix_hssi_pma_" + pll + "_pll_" + part + "_caldrix_hssi_config_legal_values");
}

CALL xc(const char* part, const std::vector<VALUE>& values) { return CALL(caldrix_row("cdr", part), values); }
CALL xl(const char* part, const std::vector<VALUE>& values) { return CALL(caldrix_row("lc", part), values); }

// The functions of the clock-rules log, in order.
std::vector<std::string> called() {
    std::vector<std::string> out;
    for (const auto& c : CLOCKRULES_FAKE::calls()) out.push_back(c.function);
    return out;
}

const CLOCKRULES_FAKE::CALL& call_of(const std::string& function) {
    for (const auto& c : CLOCKRULES_FAKE::calls())
        if (c.function == function) return c;
    throw std::runtime_error(function + " was not called");
}

const std::string k_xj_n = "rbc_xj_hssi_pll_get_supported_n", k_xj_l = "rbc_xj_hssi_pll_get_supported_pfd_vco_post_scale",
                  k_xj_m = "rbc_xj_hssi_pll_get_supported_m", k_xj_pd = "rbc_xj_hssi_pll_get_supported_pd_vco_post_scale";

// Scripted answers of the four counter searches.
void caldrix_counters(std::vector<int64_t> n, std::vector<int64_t> l, std::vector<int64_t> m,
                      std::vector<int64_t> pd) {
    CLOCKRULES_FAKE::reset();
    CLOCKRULES_FAKE::set_result(k_xj_n, 1, n, static_cast<int32_t>(n.size()));
    CLOCKRULES_FAKE::set_result(k_xj_l, 1, l, static_cast<int32_t>(l.size()));
    CLOCKRULES_FAKE::set_result(k_xj_m, 1, m, static_cast<int32_t>(m.size()));
    CLOCKRULES_FAKE::set_result(k_xj_pd, 1, pd, static_cast<int32_t>(pd.size()));
}

const std::vector<VALUE> k_xj_clocks = {{0, "2500 MHz", true}, {1, "100 MHz", true}};

TEST(CaldrixCdrPll, TheFrameAnswersByFlagsAndFlowAndTheRole) {
    FIXTURE d(k_caldrix);
    const struct {
        const char* entries;
        std::vector<int> flags;
        int32_t flow;
        bool pushed, answer;
    } cases[] = {// A rule flag answers false and (the table empty) skips the search.
                 {"c", {}, 0, true, true},  {"-", {0}, 0, false, false}, {"c", {1}, 2, false, false},
                 {"c", {2}, 3, true, true}, {"c", {}, 1, true, false},   {"-", {}, 5, true, false},
                 {"x", {}, 0, false, true}};
    for (const auto& c : cases) {
        caldrix_counters({2}, {}, {}, {});
        ENUM_VECTOR v{77};
        EXPECT_EQ(xc("ref_clk_div", k_xj_clocks)(&v, c.entries, c.flags, c.flow), c.answer)
            << c.entries << " flow " << c.flow;
        // No protocol table: the search alone, the role its kind.
        EXPECT_EQ(v, c.pushed ? ENUM_VECTOR({2}) : c.entries[0] == 'x' ? ENUM_VECTOR({77}) : ENUM_VECTOR())
            << c.entries << " flow " << c.flow;
        if (c.pushed) {
            EXPECT_EQ(call_of(k_xj_n).args[2], std::vector<int64_t>({c.entries[0] == 'c' ? 1 : 0}));
        }
    }
    ENUM_VECTOR v;
    EXPECT_EQ(error_of([&] { xc("m_counter", {{0, "2500 MHz", true}, {1, "100 ns", true}})(&v, "c"); }),
              "Invalid frequency time unit");
    // The output clock getter pushes and answers false.
    RBC_LEGAL_RANGES<BIG_TIME> r;
    EXPECT_FALSE(xc("output_clock_frequency", {{0, "100 MHz", false}})(&r, "c"));
    EXPECT_TRUE(r.empty());
    EXPECT_FALSE(xc("output_clock_frequency", {{0, "100 MHz", true}})(&r, "c"));
}

TEST(CaldrixCdrPll, TheCountersHandTheirKeysOnAndPdLIsForTheReceivingRole) {
    FIXTURE d(k_caldrix);
    // pfd_l_counter: N 4 (value 2), hint 7 (value 3).
    caldrix_counters({}, {2, 1}, {}, {});
    ENUM_VECTOR v;
    EXPECT_TRUE(xc("pfd_l_counter", {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "4", true}, {3, "7", true}})(
        &v, "c"));
    EXPECT_EQ(v, ENUM_VECTOR({2, 1}));
    EXPECT_EQ(called(), std::vector<std::string>({k_xj_l}));
    EXPECT_EQ(call_of(k_xj_l).args[7], std::vector<int64_t>({4}));
    // m_counter without its PFD L key asks nothing.
    caldrix_counters({}, {}, {40}, {});
    v.clear();
    EXPECT_TRUE(xc("m_counter", {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "4", true}})(&v, "c"));
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(called().empty());
    EXPECT_TRUE(
        xc("m_counter", {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "4", true}, {3, "2", true}})(&v, "c"));
    EXPECT_EQ(v, ENUM_VECTOR({40}));
    EXPECT_EQ(call_of(k_xj_m).args[6], std::vector<int64_t>({4}));
    EXPECT_EQ(call_of(k_xj_m).args[7], std::vector<int64_t>({2}));
    // pd_l_counter: role 0 answers false with nothing, role -1 true with nothing, role 1 searches.
    const std::vector<VALUE> pd = {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "4", true},
                                   {3, "40", true},       {4, "2", true}};
    const struct {
        const char* entries;
        ENUM_VECTOR expected;
        bool answer;
    } roles[] = {{"-", {}, false}, {"x", {}, true}, {"c", {8}, true}};
    for (const auto& c : roles) {
        caldrix_counters({}, {}, {}, {8});
        ENUM_VECTOR out;
        EXPECT_EQ(xc("pd_l_counter", pd)(&out, c.entries), c.answer) << c.entries;
        EXPECT_EQ(out, c.expected) << c.entries;
    }
    const auto& a = call_of(k_xj_pd).args;
    EXPECT_EQ(a[5], std::vector<int64_t>({4}));
    EXPECT_EQ(a[6], std::vector<int64_t>({40}));
    EXPECT_EQ(a[7], std::vector<int64_t>({2}));
}

TEST(CaldrixCdrPll, TheCombinedGetterChoosesTheFirstOfEachCounterInTurn) {
    FIXTURE d(k_caldrix);
    const struct {
        const char* what;
        const char* entries;
        int32_t flow;
        std::vector<int64_t> pd;
        ENUM_VECTOR expected;
        bool answer;
        std::vector<std::string> calls;
    } cases[] = {
        {"transmitting: PD L 0", "-", 0, {8}, {4, 2, 40, 0}, true, {k_xj_n, k_xj_l, k_xj_m}},
        {"receiving: the first PD L", "c", 0, {8, 16}, {4, 2, 40, 8}, true, {k_xj_n, k_xj_l, k_xj_m, k_xj_pd}},
        {"flow 2 fills the list, answers false", "c", 2, {8}, {4, 2, 40, 8}, false, {k_xj_n, k_xj_l, k_xj_m, k_xj_pd}},
        {"no PD L: an empty list", "c", 0, {}, {}, true, {k_xj_n, k_xj_l, k_xj_m, k_xj_pd}},
        {"no role: nothing asked", "x", 0, {8}, {}, true, {}},
    };
    for (const auto& c : cases) {
        caldrix_counters({4, 1}, {2, 4}, {40, 20}, c.pd);
        ENUM_VECTOR v{77};
        EXPECT_EQ(xc("n_lpfd_m_lpd_counters", k_xj_clocks)(&v, c.entries, {}, c.flow), c.answer) << c.what;
        EXPECT_EQ(v, c.expected) << c.what;
        EXPECT_EQ(called(), c.calls) << c.what;
        if (c.calls.size() < 3) continue;
        // Each step takes the counters chosen before it.
        EXPECT_EQ(call_of(k_xj_l).args[7], std::vector<int64_t>({4})) << c.what;
        EXPECT_EQ(call_of(k_xj_m).args[6], std::vector<int64_t>({4})) << c.what;
        EXPECT_EQ(call_of(k_xj_m).args[7], std::vector<int64_t>({2})) << c.what;
        if (c.calls.size() == 4) {
            EXPECT_EQ(call_of(k_xj_pd).args[6], std::vector<int64_t>({40})) << c.what;
        }
    }
}

TEST(CaldrixCdrPll, TheChargePumpTestsTheFirstTwoValidBytes) {
    FIXTURE d(k_caldrix);
    const struct {
        const char* entries;
        bool first, second;
        ENUM_VECTOR expected;
    } cases[] = {{"c", true, true, {0}}, {"-", true, true, {0}}, {"c", true, false, {}},
                 {"c", false, true, {}}, {"x", true, true, {}}};
    for (const auto& c : cases) {
        ENUM_VECTOR v;
        EXPECT_TRUE(xc("chgpmp_current_pfd", {{0, "3", c.first}, {1, "5", c.second}})(&v, c.entries)) << c.entries;
        EXPECT_EQ(v, c.expected) << c.entries << " " << c.first << c.second;
    }
}

TEST(CaldrixLcPll, TheReferenceDividerSearchesWithTheFixedModeFactor) {
    FIXTURE d(k_caldrix);
    const struct {
        const char* what;
        const char* entries;
        std::vector<VALUE> extra;
        int64_t use, factor;
    } cases[] = {
        {"5 times 4", "c", {{2, "5", true}, {3, "4", true}, {6, "0", true}}, 1, 20},
        {"value 3 not valid", "c", {{2, "5", true}, {3, "4", false}, {6, "0", true}}, 1, 5},
        {"fixed mode 1: no factor", "c", {{2, "5", true}, {3, "4", true}, {6, "1", true}}, 0, 0},
        {"fixed mode not valid", "c", {{2, "5", true}, {3, "4", true}, {6, "0", false}}, 0, 0},
        {"entry 1 connected", "xc", {{2, "5", true}, {3, "4", true}, {6, "0", true}}, 1, 20},
        {"a product that wraps", "c", {{2, "65536", true}, {3, "65536", true}, {6, "0", true}}, 1, 0},
    };
    for (const auto& c : cases) {
        caldrix_counters({2}, {}, {}, {});
        std::vector<VALUE> values = {{1, "100 MHz", true}};  // value 0 is not tested
        values.insert(values.end(), c.extra.begin(), c.extra.end());
        ENUM_VECTOR v{77};
        EXPECT_TRUE(xl("ref_clk_div", values)(&v, c.entries)) << c.what;
        EXPECT_EQ(v, ENUM_VECTOR({2})) << c.what;
        ASSERT_EQ(called(), std::vector<std::string>({k_xj_n})) << c.what;
        const auto& a = call_of(k_xj_n).args;
        EXPECT_EQ(a[2], std::vector<int64_t>({2})) << c.what;
        EXPECT_EQ(a[9], std::vector<int64_t>({c.use})) << c.what;
        EXPECT_EQ(a[10], std::vector<int64_t>({c.factor})) << c.what;
    }
    // Both or neither entry connected: nothing.
    for (const char* entries : {"cc", "--"}) {
        caldrix_counters({2}, {}, {}, {});
        ENUM_VECTOR v;
        EXPECT_TRUE(xl("ref_clk_div", {{1, "100 MHz", true}})(&v, entries)) << entries;
        EXPECT_TRUE(v.empty());
        EXPECT_TRUE(called().empty());
    }
}

TEST(CaldrixLcPll, TheCountersSearchOnlyWithTheFlagsClearIntoAnEmptyList) {
    FIXTURE d(k_caldrix);
    const std::vector<VALUE> l = {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "4", true}};
    const std::vector<VALUE> m = {{0, "2500 MHz", true}, {1, "100 MHz", true}, {2, "4", true}, {3, "2", true},
                                  {4, "3", true},        {5, "5", true},       {8, "0", true}};
    const struct {
        const char* what;
        ENUM_VECTOR before;
        std::vector<int> flags;
        bool searched, answer;
    } cases[] = {{"clear", {}, {}, true, true},
                 {"flag 0", {}, {0}, false, false},
                 {"flag 1", {}, {1}, false, false},
                 {"flag 2 is not a rule flag here", {}, {2}, true, true},
                 {"a list on entry", {5}, {}, false, true}};
    for (const auto& c : cases) {
        caldrix_counters({}, {2}, {40}, {});
        ENUM_VECTOR lv = c.before, mv = c.before;
        EXPECT_EQ(xl("l_counter", l)(&lv, "c", c.flags), c.answer) << c.what;
        EXPECT_EQ(xl("m_counter", m)(&mv, "c", c.flags), c.answer) << c.what;
        EXPECT_EQ(lv, c.searched ? ENUM_VECTOR({2}) : c.before) << c.what;
        EXPECT_EQ(mv, c.searched ? ENUM_VECTOR({40}) : c.before) << c.what;
    }
    caldrix_counters({}, {2}, {40}, {});
    ENUM_VECTOR mv;
    xl("m_counter", m)(&mv, "c");
    const auto& a = call_of(k_xj_m).args;
    EXPECT_EQ(a[10], std::vector<int64_t>({1}));
    EXPECT_EQ(a[11], std::vector<int64_t>({15}));  // value 5 times value 4
}

TEST(CaldrixLcPll, TheCombinedGetterPrintsTheMissingCounterAndAnswersByFlagsZeroAndTwo) {
    FIXTURE d(k_caldrix);
    const struct {
        const char* what;
        std::vector<int64_t> n, l, m;
        std::vector<int> flags;
        int32_t flow;
        ENUM_VECTOR expected;
        bool answer;
        const char* printed;
    } cases[] = {
        {"all found", {4, 2}, {2}, {40}, {}, 0, {4, 2, 40}, true, ""},
        {"rule flag 1 is not tested", {4}, {2}, {40}, {1}, 0, {4, 2, 40}, true, ""},
        {"rule flag 2 answers false, fills the list", {4}, {2}, {40}, {2}, 0, {4, 2, 40}, false, ""},
        {"flow 2", {4}, {2}, {40}, {}, 2, {4, 2, 40}, false, ""},
        {"no N", {}, {2}, {40}, {}, 0, {}, true, "\nERROR: N Value is empty!"},
        {"no L", {4}, {}, {40}, {}, 0, {}, true, "\nERROR: L Value is empty!"},
        {"no M", {4}, {2}, {}, {}, 0, {}, true, "\nERROR: M Value is empty!"},
    };
    for (const auto& c : cases) {
        caldrix_counters(c.n, c.l, c.m, {});
        ENUM_VECTOR v{77};
        ::testing::internal::CaptureStdout();
        const bool answer = xl("n_lpfd_m_counters", k_xj_clocks)(&v, "xc", c.flags, c.flow);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed) << c.what;
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(v, c.expected) << c.what;
    }
    // The entry-1 flag is not handed on: the N search is asked without the fixed mode.
    EXPECT_EQ(call_of(k_xj_n).args[9], std::vector<int64_t>({0}));
}

// ---- every hand-written row -------------------------------------------------------------

// One random call of a row: record, assignment values, connect states, flags
// and flow; the container of the row's element.
template <class OUT>
std::vector<std::pair<bool, OUT>> answers_of(const RULE_ROW& row, std::mt19937& rng) {
    static const char* const k_times[] = {"100 MHz", "125 MHz", "2500 MHz", "5000 Mbps", "622.08 Mbps", "0 MHz"};
    RECORD rec(row.param_kinds);
    for (std::size_t k = 0; k < row.param_kinds.size(); ++k) {
        const std::string& kind = row.param_kinds[k];
        if (kind.rfind("pad", 0) == 0) continue;
        if (kind == "time")
            new (rec.data() + rec.offset(k)) BIG_TIME(k_times[rng() % 6], true);
        else if (kind == "bool")
            rec.set_byte(k, rng() % 2);
        else
            rec.set_int(k, static_cast<int32_t>(rng() % 12) - 1);
        rec.set_valid(k, rng() % 4 != 0);
    }
    RBC_ACF_VALUE acf[2] = {{static_cast<int32_t>(rng() % 2 ? 61 : rng() % 4), rng() % 2 != 0},
                            {static_cast<int32_t>(rng() % 300), rng() % 2 != 0}};
    std::vector<CONNECT_ENTRY> cs;
    for (int k = 0; k < 4; ++k) {
        ENUM_VECTOR states;
        for (unsigned n = rng() % 3; n > 0; --n) states.push_back(static_cast<int32_t>(rng() % 3));
        cs.push_back({states, rng() % 4 != 0});
    }
    FLAGS flags;
    for (unsigned char& b : flags.bytes) b = rng() % 4 == 0;
    const int32_t flow = static_cast<int32_t>(rng() % 6);
    std::vector<std::pair<bool, OUT>> out;
    for (const std::string& name : row.names) {
        const GETTER g = library().getter(name);
        if (!g) throw std::runtime_error(name + " is not exported");
        OUT v;
        ::testing::internal::CaptureStdout();  // the combined LC getter may print
        const bool answer = g(flow, rec.data(), acf, cs.data(), flags.bytes, nullptr, &v);
        ::testing::internal::GetCapturedStdout();
        out.emplace_back(answer, v);
    }
    return out;
}

template <class OUT>
void expect_alike(const RULE_ROW& row, std::mt19937& rng) {
    for (int round = 0; round < 30; ++round) {
        const auto answers = answers_of<OUT>(row, rng);
        for (std::size_t k = 1; k < answers.size(); ++k)
            EXPECT_TRUE(answers[k] == answers[0]) << row.names[k] << " differs from " << row.names[0];
    }
}

// Every name of the hand-written tables resolves and the names of one body
// answer alike, over random inputs on a device of the table's line.
TEST(TransceiverPllRows, EveryNameResolvesAndTheNamesOfARowAnswerAlike) {
    const std::pair<const char*, int32_t> tables[] = {{"rbc_veltorv_cdr_pll_getters.tsv", 48},
                                                      {"rbc_simbrav_cdr_pll_getters.tsv", 8},
                                                      {"rbc_veltorv_lc_pll_getters.tsv", 48},
                                                      {"rbc_caldrix_pll_getters.tsv", k_caldrix}};
    std::mt19937 rng(48);
    for (const auto& t : tables) {
        FIXTURE d(t.second);
        lc_settings(d, {219});
        lc_settings(d);
        CLOCKRULES_FAKE::reset();
        for (const RULE_ROW& row : read_rule_table(std::string(RBC_TABLE_DIR) + "/" + t.first)) {
            if (row.element == "time_range")
                expect_alike<RBC_LEGAL_RANGES<BIG_TIME>>(row, rng);
            else if (row.element == "bool")
                expect_alike<BOOL_VALUES>(row, rng);
            else
                expect_alike<ENUM_VECTOR>(row, rng);
        }
    }
}

}  // namespace
