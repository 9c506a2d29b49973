// The getters of the transmit clock generation blocks of Veltor V and Simbra
// V, bound by name in the loaded library and called as the rule engine calls
// them, with records laid out from their rows in the getter table.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_harness.h"
#include "widetime.h"

using namespace rbctest;

namespace {

LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

const std::vector<RULE_ROW>& rows() {
    static const std::vector<RULE_ROW> r = read_rule_table(std::string(RBC_TABLE_DIR) + "/rbc_cgb_getters.tsv");
    return r;
}

const RULE_ROW& row_of(const std::string& name) { return row_named(rows(), name, "getter table"); }

// One call: the name part and family, the values ("-" not valid; ints,
// times with their unit, bools 0/1), the connected entries, flags.
struct CALL {
    CALL(std::string p, std::string f = "veltorv", int32_t fl = 2, std::vector<std::string> v = {},
         std::set<int> c = {}, FLAGS fg = {}, int invalid = -1)
        : part(std::move(p)), family(std::move(f)), flow(fl), values(std::move(v)), connected(std::move(c)),
          flags(fg), invalid_entry(invalid) {}
    std::string part;
    std::string family;
    int32_t flow;
    std::vector<std::string> values;
    std::set<int> connected;
    FLAGS flags;
    int invalid_entry;  // an entry whose valid byte is clear
};

std::string name_of(const CALL& c) {
    return "rbc_get_" + c.family + "_hssi_pma_tx_cgb_" + c.part + "_" + c.family + "_hssi_config_legal_values";
}

template <class ELEMENT>
std::pair<bool, std::vector<ELEMENT>> call(const CALL& c, const std::vector<ELEMENT>& start = {}) {
    const std::string name = name_of(c);
    const RULE_ROW& row = row_of(name);
    RECORD rec(row.param_kinds);
    if (c.values.size() > row.param_kinds.size()) throw std::runtime_error(name + ": too many values");
    for (std::size_t k = 0; k < c.values.size(); ++k) {
        const std::string& v = c.values[k];
        if (v == "-") continue;
        const std::string& kind = row.param_kinds[k];
        if (kind == "time") {
            const BIG_TIME t(v.c_str(), true);
            std::memcpy(rec.data() + rec.offset(k), &t, sizeof t);
        } else if (kind == "bool") {
            rec.set_byte(k, static_cast<unsigned char>(std::stoi(v)));
        } else {
            rec.set_int(k, std::stoi(v));
        }
        rec.set_valid(k, 1);
    }
    std::vector<CONNECT_ENTRY> entries;
    for (int k = 0; k < static_cast<int>(connect_count(row)); ++k) {
        CONNECT_ENTRY e{{}, k != c.invalid_entry};
        e.states.push_back(c.connected.count(k) ? 2 : 1);
        entries.push_back(e);
    }
    GETTER g = library().getter(name);
    if (!g) throw std::runtime_error(name + " is not exported");
    std::vector<ELEMENT, MEM_STL_ALLOCATOR<ELEMENT>> out(start.begin(), start.end());
    const bool answer =
        g(c.flow, rec.data(), nullptr, entries.empty() ? nullptr : entries.data(), c.flags.bytes, nullptr, &out);
    return {answer, std::vector<ELEMENT>(out.begin(), out.end())};
}

using INTS = std::vector<int32_t>;
using PORTS = std::vector<PORT_RECORD>;

const PORT_RECORD S3{3, 720, 9983, -1}, S1{1, 720, 9983, -1}, D3{3, 720, 9224, -1};
PORT_RECORD R(int32_t atom, int32_t port) { return {2, atom, port, -1}; }

const INTS k_single = {4, 3, 1, 2, 12, 11, 5, 0, 7, 9, 8, 6};
const INTS k_dual = {25, 27, 26, 21, 24, 23, 22, 17, 20, 19, 18, 48, 47,
                     50, 49, 44, 43, 46, 45, 40, 42, 41, 13, 16, 15, 14};
INTS cat(INTS a, const INTS& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct INT_CASE {
    const char* what;
    CALL call;
    bool answer;
    INTS expected;
};
void PrintTo(const INT_CASE& c, std::ostream* os) { *os << c.call.part << ": " << c.what; }

class CgbIntGetters : public ::testing::TestWithParam<INT_CASE> {};

TEST_P(CgbIntGetters, AppendInOrder) {
    const INT_CASE& c = GetParam();
    // The selector getters insert their lists in front; the others only append.
    const std::string& part = c.call.part;
    if (part.size() > 16 && part.compare(part.size() - 16, 16, "clock_source_sel") == 0) {
        const auto got = call<int32_t>(c.call);
        EXPECT_EQ(got.first, c.answer);
        EXPECT_EQ(got.second, c.expected);
        return;
    }
    const auto got = call<int32_t>(c.call, {-7});
    EXPECT_EQ(got.first, c.answer);
    ASSERT_FALSE(got.second.empty());
    EXPECT_EQ(got.second.front(), -7) << "the getter cleared its container";
    EXPECT_EQ(INTS(got.second.begin() + 1, got.second.end()), c.expected);
}

// The data-rate record: divider, selector, aux, mode a, mode b, then 24 frequencies.
std::vector<std::string> rate_record(const char* first, const char* sel, const char* mode_a,
                                     std::initializer_list<std::pair<int, const char*>> freqs) {
    std::vector<std::string> v = {first, sel, "0", mode_a, "-"};
    v.resize(29, "-");
    for (const auto& f : freqs) v[5 + f.first] = f.second;
    return v;
}
std::vector<std::string> qm_record(const char* first, const char* sel, const char* mode_a,
                                   std::initializer_list<std::pair<int, const char*>> freqs) {
    std::vector<std::string> v = {first, sel, "0", mode_a, "-"};
    v.resize(11, "-");
    for (const auto& f : freqs) v[5 + f.first] = f.second;
    return v;
}

const INT_CASE k_int_cases[] = {
    {"value 5, mode 10: dual list alone", {"x1_clock_source_sel", "veltorv", 2, {"5", "10", "-"}}, true, k_dual},
    {"mode b 1", {"x1_clock_source_sel", "veltorv", 2, {"5", "-", "1"}}, true, k_dual},
    {"value 0, no mode: single list then 10",
     {"x1_clock_source_sel", "veltorv", 2, {"0", "-", "-"}}, true, cat(k_single, {10})},
    {"value not valid", {"x1_clock_source_sel", "veltorv", 2, {"-", "1", "1"}}, false, {}},
    {"flag 0", {"x1_clock_source_sel", "veltorv", 2, {"0", "-", "-"}, {}, {0}}, false, {}},
    {"Simbra V: mode not consulted", {"x1_clock_source_sel", "simbrav", 2, {"5", "10", "-"}}, true, k_single},
    {"xN with 4 and 6", {"xn_clock_source_sel", "veltorv", 2, {"0", "-", "-"}}, true, {1, 3, 2, 0, 4, 6}},
    {"xN value 10", {"xn_clock_source_sel", "veltorv", 2, {"10", "-", "-"}}, true, {1, 3, 2, 0}},
    {"Simbra V xN: 4 twice", {"xn_clock_source_sel", "simbrav", 2, {"0"}}, true, {1, 3, 2, 0, 4, 5, 4, 6}},
    {"Simbra V xN value 10", {"xn_clock_source_sel", "simbrav", 2, {"10"}}, true, {1, 3, 2, 0, 4, 5}},
    {"8G code 2", {"mode_8g_single", "veltorv", 2, {"0", "0", "0", "0", "2", "0"}}, true, {16}},
    {"8G code 3 value [1] 10", {"mode_8g_bonded", "veltorv", 2, {"0", "10", "0", "0", "3", "0"}}, false, {}},
    {"8G value [5] not 0", {"mode_8g_single", "veltorv", 2, {"0", "0", "0", "0", "2", "2"}}, false, {}},
    {"8G code 7: false, not an error", {"mode_8g_single", "veltorv", 2, {"0", "0", "0", "0", "7", "0"}}, false, {}},
    {"8G data not valid: false", {"mode_8g_single", "veltorv", 2, {"0", "0", "0", "12", "2", "0"}}, false, {}},
    {"10G code 4", {"mode_10g_single", "veltorv", 2, {"0", "0", "0", "4", "0", "2"}}, true, {64}},
    {"10G code 1", {"mode_10g_bonded", "veltorv", 2, {"0", "0", "0", "1", "0", "2"}}, true, {40}},
    {"10G code 2: false", {"mode_10g_bonded", "veltorv", 2, {"0", "0", "0", "2", "0", "2"}}, false, {}},
    {"10G data not valid", {"mode_10g_bonded", "veltorv", 2, {"0", "0", "0", "4", "14", "2"}}, false, {}},
    {"Simbra V 8G single, value [5] true",
     {"mode_8g_single", "simbrav", 2, {"0", "0", "0", "0", "1", "1"}}, true, {10, 8, 10, 16, 20, 64, 80}},
    {"Simbra V 8G single, mode 10", {"mode_8g_single", "simbrav", 2, {"0", "10", "0", "0", "1", "1"}}, false,
     {8, 10, 16, 20, 64, 80}},
    {"Simbra V 8G single, value missing", {"mode_8g_single", "simbrav", 2, {"0", "-", "0", "0", "1", "1"}}, false,
     {}},
    {"Simbra V 8G bonded, value missing: list kept",
     {"mode_8g_bonded", "simbrav", 2, {"0", "-", "0", "0", "1", "1"}}, false, {8, 10, 16, 20, 64, 80}},
    {"Simbra V 8G bonded, flag", {"mode_8g_bonded", "simbrav", 2, {"0", "0", "0", "0", "1", "0"}, {}, {0}}, false,
     {}},
    // Divider: data rate 5000 Mbps against the clkcdr1t frequency (bank 1).
    {"q 1", {"x1_div_m_sel", "veltorv", 2, rate_record("5 Gbps", "3", "0", {{0, "2500 MHz"}})}, true, {1}},
    {"q 1 by truncation", {"x1_div_m_sel", "veltorv", 2, rate_record("5 Gbps", "3", "0", {{0, "3000 MHz"}})}, true,
     {1}},
    {"q 0: all four", {"x1_div_m_sel", "veltorv", 2, rate_record("5 Gbps", "3", "0", {{0, "1000 MHz"}})}, true,
     {1, 2, 4, 8}},
    {"q 4", {"x1_div_m_sel", "veltorv", 2, rate_record("1250 Mbps", "3", "0", {{0, "2500 MHz"}})}, true, {4}},
    {"two clocks", {"x1_div_m_sel", "veltorv", 2,
                    rate_record("5 Gbps", "21", "10", {{0, "2500 MHz"}, {1, "2500 MHz"}})}, false, {}},
    {"data rate 0", {"x1_div_m_sel", "veltorv", 2, rate_record("0", "3", "0", {{0, "2500 MHz"}})}, false, {}},
    {"no frequency", {"x1_div_m_sel", "veltorv", 2, rate_record("5 Gbps", "3", "0", {})}, false, {}},
    {"selector 60: false", {"x1_div_m_sel", "veltorv", 2, rate_record("5 Gbps", "60", "0", {{0, "2500 MHz"}})},
     false, {}},
    {"Simbra V q 2", {"x1_div_m_sel", "simbrav", 2, qm_record("2500 Mbps", "3", "0", {{0, "2500 MHz"}})}, true,
     {2}},
    {"Simbra V selector 11", {"x1_div_m_sel", "simbrav", 2, qm_record("2500 Mbps", "11", "0", {{0, "2500 MHz"}})},
     false, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, CgbIntGetters, ::testing::ValuesIn(k_int_cases),
                         [](const ::testing::TestParamInfo<INT_CASE>& i) { return "case" + std::to_string(i.index); });

// What the container held stays after the inserted lists and before what is appended.
TEST(CgbSelectors, InsertInFront) {
    EXPECT_EQ(call<int32_t>(CALL{"x1_clock_source_sel", "veltorv", 2, {"0", "-", "-"}}, {-7}).second,
              cat(k_single, {-7, 10}));
    EXPECT_EQ(call<int32_t>(CALL{"xn_clock_source_sel", "simbrav", 2, {"0"}}, {-7}).second,
              (INTS{1, 3, 2, 0, 4, 5, 4, 6, -7}));
}

// The data rate: the value in Mbps of the one clock, divided; always false.
TEST(CgbDataRate, OneClockDividedAnswerFalse) {
    const struct {
        const char* what;
        CALL call;
        std::vector<std::string> expected;
    } cases[] = {
        {"selector 21, mode 0: source 3 only",
         {"data_rate", "veltorv", 2, rate_record("2", "21", "0", {{0, "5000 MHz"}, {1, "100 MHz"}})}, {"5000 Mbps"}},
        {"selector 3, mode 10: nothing", {"data_rate", "veltorv", 2, rate_record("2", "3", "10", {{0, "5000 MHz"}})},
         {}},
        {"selector 7: nothing", {"data_rate", "veltorv", 2, rate_record("2", "7", "0", {{0, "5000 MHz"}})}, {}},
        {"selector 10: nothing", {"data_rate", "veltorv", 2, rate_record("2", "10", "0", {{0, "5000 MHz"}})}, {}},
        {"banks 2 and 3: bank 3",
         {"data_rate", "veltorv", 2, rate_record("1", "3", "0", {{8, "100 MHz"}, {16, "300 MHz"}})}, {"600 Mbps"}},
        {"bank 2 alone", {"data_rate", "veltorv", 2, rate_record("1", "3", "0", {{8, "100 MHz"}})}, {"200 Mbps"}},
        {"flow 0", {"data_rate", "veltorv", 0, rate_record("2", "3", "0", {{0, "5000 MHz"}})}, {}},
        {"divider 0", {"data_rate", "veltorv", 2, rate_record("0", "3", "0", {{0, "5000 MHz"}})}, {}},
        {"selector 99", {"data_rate", "veltorv", 2, rate_record("1", "99", "0", {{0, "5000 MHz"}})}, {}},
        {"Simbra V in flow 0, clkupseg",
         {"data_rate", "simbrav", 0, qm_record("4", "0", "0", {{5, "1000 MHz"}})}, {"500 Mbps"}},
        {"Simbra V selector 12", {"data_rate", "simbrav", 2, qm_record("1", "12", "0", {{0, "1000 MHz"}})}, {}},
    };
    for (const auto& c : cases) {
        const auto got = call<BIG_TIME>(c.call);
        EXPECT_FALSE(got.first) << c.what;
        ASSERT_EQ(got.second.size(), c.expected.size()) << c.what;
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(got.second[k], BIG_TIME(c.expected[k].c_str(), true)) << c.what;
    }
}

TEST(CgbAutoNegotiation, OneRuleForBothFamilies) {
    for (const char* family : {"veltorv", "simbrav"})
        for (const char* part : {"mode_auto_negotiation_bonded", "mode_auto_negotiation_single"}) {
            const struct {
                const char* mode;
                bool answer;
                std::vector<bool> expected;
            } cases[] = {{"10", true, {true}}, {"1", true, {true}}, {"2", true, {false}}, {"-", false, {}}};
            for (const auto& c : cases) {
                const auto got = call<bool>(CALL{part, family, 2, {"0", c.mode}});
                EXPECT_EQ(got.first, c.answer) << family << part << c.mode;
                EXPECT_EQ(got.second, c.expected) << family << part << c.mode;
            }
        }
}

struct PORT_CASE {
    const char* what;
    CALL call;
    bool answer;
    PORTS expected;
};
void PrintTo(const PORT_CASE& c, std::ostream* os) { *os << c.call.family << " " << c.call.part << ": " << c.what; }

class CgbPortGetters : public ::testing::TestWithParam<PORT_CASE> {};

TEST_P(CgbPortGetters, AppendTheirRecords) {
    const PORT_CASE& c = GetParam();
    const PORT_RECORD marker{9, 9, 9, 9};
    const auto got = call<PORT_RECORD>(c.call, {marker});
    EXPECT_EQ(got.first, c.answer);
    ASSERT_FALSE(got.second.empty());
    EXPECT_TRUE(got.second.front() == marker) << "the getter cleared its container";
    const PORTS rest(got.second.begin() + 1, got.second.end());
    EXPECT_EQ(rest.size(), c.expected.size());
    EXPECT_TRUE(rest == c.expected);
}

PORTS cat(PORTS a, const PORTS& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const PORTS k_v_possible = {R(424, 4538), R(673, 6853), R(709, 9972), R(711, 7878), R(702, 7738)};
const PORTS k_hfclkp_inputs = {R(702, 6771), R(702, 6770), R(702, 6772), R(702, 6773)};
const PORTS k_v_x1_targets = {R(702, 6758), R(702, 6757), R(702, 6756), R(702, 9132), R(702, 9131)};

const PORT_CASE k_port_cases[] = {
    {"clkcdr1t, selector 3, flow 2", {"clkcdr1t", "veltorv", 2, {"3", "0", "-", "-"}}, true, k_v_possible},
    {"clkcdr1t, selector 4, flow 2", {"clkcdr1t", "veltorv", 2, {"4", "0", "-", "-"}}, true,
     cat(k_v_possible, {S3, S1})},
    {"clkcdr1t, selector 4, flow 3", {"clkcdr1t", "veltorv", 3, {"4", "0", "-", "-"}}, true, {R(673, 6853), S3, S1}},
    {"clkcdr1b, selector 21, mode 0", {"clkcdr1b", "veltorv", 3, {"21", "0", "0", "-"}}, true, {R(673, 6853), S3, S1}},
    {"clkcdr1b, selector 21, mode 10", {"clkcdr1b", "veltorv", 3, {"21", "0", "10", "-"}}, true, {R(673, 6853)}},
    {"clklct, flow 3", {"clklct", "veltorv", 3, {"11", "0", "-", "-"}}, true, {R(709, 9972)}},
    {"selector 10", {"clkcdr1t", "veltorv", 2, {"10", "0", "-", "-"}}, false, {}},
    {"flow 4: false", {"clkupseg", "veltorv", 4, {"0", "0", "-", "-"}}, false, {}},
    {"selector 51: false", {"clkupseg", "veltorv", 2, {"51", "0", "-", "-"}}, false, {}},
    {"connection entry not valid", {"clkupseg", "veltorv", 2, {"0", "0", "-", "-"}, {}, {}, 1}, false, {}},
    {"value [1] not valid", {"clkupseg", "veltorv", 2, {"0", "-", "-", "-"}}, false, {}},
    {"bonded_hfclkpx6up, xN 3", {"bonded_hfclkpx6up", "veltorv", 2, {"0", "3"}}, true, {R(702, 7738)}},
    {"bonded_hfclkpx6up, xN 0", {"bonded_hfclkpx6up", "veltorv", 2, {"0", "0"}}, true, {R(702, 7738), S3, S1}},
    {"bonded_pclkxnup, xN 0", {"bonded_pclkxnup", "veltorv", 2, {"0", "0"}}, true, {R(702, 7745)}},
    {"out_hfclkpout, xN 0, flow 2", {"out_hfclkpout", "veltorv", 2, {"0", "0"}, {7}}, true,
     cat(k_hfclkp_inputs, k_v_x1_targets)},
    {"out_hfclkpout, xN 4", {"out_hfclkpout", "veltorv", 2, {"0", "4"}, {0}}, true,
     cat(cat(k_hfclkp_inputs, {D3}), k_v_x1_targets)},
    {"out_hfclkpout, flow 3", {"out_hfclkpout", "veltorv", 3, {"0", "0"}, {13}}, true, k_hfclkp_inputs},
    {"out_hfclkpout, nothing connected", {"out_hfclkpout", "veltorv", 2, {"0", "0"}}, true, {D3}},
    {"out_hfclkpout, only a bonded entry", {"out_hfclkpout", "veltorv", 2, {"0", "0"}, {4}}, true, {D3}},
    {"out_hfclkpout, xN 7", {"out_hfclkpout", "veltorv", 2, {"0", "7"}, {0}}, true, {D3}},
    {"out_hfclkpout, flow 4: false", {"out_hfclkpout", "veltorv", 4, {"0", "0"}, {0}}, false, {}},
    {"out_lfclkpout", {"out_lfclkpout", "veltorv", 3, {"0", "1"}, {0}}, true,
     {R(702, 6779), R(702, 6778), R(702, 6780), R(702, 6781)}},
    {"out_hfclkp, xN 1, entry 4", {"out_hfclkp", "veltorv", 2, {"0", "1"}, {4}}, true, {R(703, 3074), D3}},
    {"out_hfclkp, xN 5, entry 4", {"out_hfclkp", "veltorv", 2, {"0", "5"}, {4}}, true, {D3}},
    {"out_pclk, xN 5, entry 12", {"out_pclk", "veltorv", 2, {"0", "5"}, {12}}, true, {R(703, 786), D3}},
    {"out_cpulse, xN 7: false", {"out_cpulse", "veltorv", 2, {"0", "7"}, {4}}, false, {}},
    {"pciesw true", {"pciesw", "veltorv", 2, {"0", "1"}}, true, {R(681, 7640)}},
    {"pciesw false", {"pciesw", "veltorv", 2, {"0", "0"}}, true, {S3, S1}},
    {"pcieswdone true", {"pcieswdone", "veltorv", 2, {"0", "1"}}, true, {R(681, 6618)}},
    {"pcieswdone false", {"pcieswdone", "veltorv", 2, {"0", "0"}}, true, {R(681, 6618), D3}},
    {"disconnect, flags ignored", {"clkblct_disconnect", "veltorv", 2, {}, {}, {0, 1}}, true, {S3}},
    // Simbra V.
    {"clkffpll, flow 2", {"clkffpll", "simbrav", 2, {"3", "0", "-", "-"}}, true,
     {R(424, 4538), R(482, 6853), R(535, 7878), R(594, 7878), R(524, 7738), S3, S1}},
    {"clkffpll, flow 3", {"clkffpll", "simbrav", 3, {"2", "0", "-", "-"}}, true, {R(535, 7878)}},
    {"bonded_cpulsexndn, xN 2", {"bonded_cpulsexndn", "simbrav", 2, {"0", "2"}}, true, {R(524, 7734)}},
    {"out_hfclkpout at 5, flow 2", {"out_hfclkpout", "simbrav", 2, {"0", "5"}}, true,
     {R(524, 6756), R(524, 6757), R(524, 6758), R(524, 6759), R(524, 6760), R(524, 6761), R(524, 6770),
      R(524, 6771), R(524, 6772), R(524, 6773)}},
    {"out_hfclkpout at 5, flow 3", {"out_hfclkpout", "simbrav", 3, {"0", "5"}}, true,
     {R(524, 6771), R(524, 6770), R(524, 6772), R(524, 6773)}},
    {"out_hfclkpout at 5, flow 4: false", {"out_hfclkpout", "simbrav", 4, {"0", "5"}}, false, {}},
    {"out_pclkout at 5", {"out_pclkout", "simbrav", 2, {"0", "5"}}, true, {D3}},
    {"out_pclkout value 10", {"out_pclkout", "simbrav", 2, {"10", "1"}}, true, {D3}},
    {"out_pclkout at 6", {"out_pclkout", "simbrav", 2, {"0", "6"}}, true, {D3}},
    {"out_pclkout at 1", {"out_pclkout", "simbrav", 2, {"0", "1"}}, true,
     {R(524, 6783), R(524, 6782), R(524, 6784), R(524, 6785)}},
    {"out_cpulse at 4, nothing connected", {"out_cpulse", "simbrav", 2, {"0", "4"}}, true, {R(525, 3075), D3}},
    {"out_cpulse at 5, nothing connected", {"out_cpulse", "simbrav", 2, {"0", "5"}}, true, {D3}},
    {"out_cpulse at 0, entry 11", {"out_cpulse", "simbrav", 2, {"0", "0"}, {11}}, true, {D3}},
    {"out_cpulse at 5, entry 11", {"out_cpulse", "simbrav", 2, {"0", "5"}, {11}}, true, {R(525, 3075), D3}},
    {"pciesw true", {"pciesw", "simbrav", 2, {"0", "1"}}, true, {R(515, 7640), S3, S1}},
    {"pciesw false", {"pciesw", "simbrav", 2, {"0", "0"}}, true, {S3, S1}},
    {"pcieswdone 0, true", {"pcieswdone", "simbrav", 2, {"0", "1"}}, true, {R(515, 6618)}},
    {"pcieswdone 10, true", {"pcieswdone", "simbrav", 2, {"10", "1"}}, true, {R(515, 6618), D3}},
    {"disconnect", {"clkbupseg_disconnect", "simbrav", 2, {}}, true, {S3}},
};
INSTANTIATE_TEST_SUITE_P(Cases, CgbPortGetters, ::testing::ValuesIn(k_port_cases),
                         [](const ::testing::TestParamInfo<PORT_CASE>& i) { return "case" + std::to_string(i.index); });

// Random records of exactly each row's size, random connection states, flows
// and flags: no getter ends in an internal error, and a false answer leaves
// the container as it was, except where the rule appends while false (the
// data rates, the Simbra V 8G widths).
template <class ELEMENT>
void random_calls(const RULE_ROW& row, GETTER g, std::mt19937& rng, const ELEMENT& marker) {
    const std::string& name = row.names.front();
    const bool appends_while_false = name.find("_data_rate_") != std::string::npos ||
                                     name.find("simbrav_hssi_pma_tx_cgb_mode_8g") != std::string::npos;
    for (int round = 0; round < 300; ++round) {
        RECORD rec(row.param_kinds);
        for (std::size_t b = 0; b < rec.size(); ++b) rec.data()[b] = static_cast<unsigned char>(rng());
        // Small values now and then, so that the rules' branches are reached.
        for (std::size_t k = 0; k < row.param_kinds.size(); ++k) {
            if (rng() % 2 && row.param_kinds[k] != "time") {
                if (row.param_kinds[k] == "bool")
                    rec.set_byte(k, static_cast<unsigned char>(rng() % 2));
                else
                    rec.set_int(k, static_cast<int32_t>(rng() % 60) - 3);
            }
            if (rng() % 4) rec.set_valid(k, 1);
        }
        std::vector<CONNECT_ENTRY> entries;
        for (int k = 0; k < static_cast<int>(connect_count(row)); ++k) {
            CONNECT_ENTRY e{{}, rng() % 8 != 0};
            for (unsigned n = rng() % 3; n > 0; --n) e.states.push_back(static_cast<int32_t>(rng() % 4));
            entries.push_back(e);
        }
        FLAGS flags;
        for (int f = 0; f < 2; ++f) flags.bytes[f] = rng() % 5 == 0;
        const int32_t flow = static_cast<int32_t>(rng() % 6);
        std::vector<ELEMENT, MEM_STL_ALLOCATOR<ELEMENT>> out{marker};
        bool answer = false;
        try {
            answer = g(flow, rec.data(), nullptr, entries.empty() ? nullptr : entries.data(), flags.bytes, nullptr,
                       &out);
        } catch (const ERR_MSG_EXCEPTION& e) {
            ADD_FAILURE() << name << ": " << e.text();
            return;
        }
        if (!answer && !appends_while_false) {
            ASSERT_EQ(out.size(), 1u) << name << " changed its container";
        }
    }
}

TEST(CgbGetters, RandomRecordsNeverEndTheProcess) {
    std::mt19937 rng(45);
    for (const RULE_ROW& r : rows()) {
        GETTER g = library().getter(r.names.front());
        ASSERT_NE(g, nullptr);
        if (r.element == "ATOM_PORT_SRC" || r.element == "ATOM_PORT_DEST")
            random_calls(r, g, rng, PORT_RECORD{9, 9, 9, 9});
        else if (r.element == "time")
            random_calls(r, g, rng, BIG_TIME());
        else if (r.element == "bool")
            random_calls<bool>(r, g, rng, true);
        else
            random_calls<int32_t>(r, g, rng, -7);
    }
}

// Every name of the table is exported.
TEST(CgbGetters, EveryNameExported) {
    for (const RULE_ROW& r : rows())
        for (const std::string& n : r.names) EXPECT_NE(library().symbol(n), nullptr) << n;
}

}  // namespace
