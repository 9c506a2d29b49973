// The gated rule sets of the 10G PCS bound by name: cases of
// tests/data/rbc/gated_rule_cases.tsv on a current device of each kind (an
// engineering-sample and a production part of family 48, parts of family 9,
// another family, no device, no part information), each also with flag 0,
// flag 1 and flag 2 set; and the debug line of the bitslip wait-type rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "diagpost.h"
#include "rbc_device_fixture.h"
#include "rbc_harness.h"

using namespace rbctest;

namespace {

LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

const std::vector<RULE_ROW>& rule_rows() {
    static const std::vector<RULE_ROW> rows = [] {
        std::vector<RULE_ROW> out;
        for (const std::string& path : rule_table_paths(RBC_TABLE_DIR))
            for (RULE_ROW& r : read_rule_table(path)) out.push_back(std::move(r));
        return out;
    }();
    return rows;
}

const RULE_ROW& row_of(const std::string& name) { return row_named(rule_rows(), name, "rule table"); }

// "1, 0, 2", "[]", "-" or with ranges "0..19, 14".
std::vector<int32_t> parse_values(std::string text) {
    std::vector<int32_t> out;
    if (text.front() == '[') text = text.substr(1, text.size() - 2);
    if (text.empty() || text == "-") return out;
    for (const std::string& v : split(text, ", ")) {
        const std::size_t dots = v.find("..");
        if (dots == std::string::npos) {
            out.push_back(std::stoi(v));
            continue;
        }
        for (int32_t x = std::stoi(v.substr(0, dots)); x <= std::stoi(v.substr(dots + 2)); ++x) out.push_back(x);
    }
    return out;
}

struct GATED_CASE {
    int line;
    std::string device;
    std::string getter;
    std::vector<int32_t> record;  // d0, d1, ... (the rest 0)
    std::vector<int32_t> after;
    bool answer;
};

void PrintTo(const GATED_CASE& c, std::ostream* os) { *os << c.getter << " (gated_rule_cases.tsv:" << c.line << ")"; }

std::vector<GATED_CASE> read_cases() {
    const std::string path = std::string(RBC_CASE_DIR) + "/gated_rule_cases.tsv";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<GATED_CASE> out;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        if (++n == 1 || line.empty() || line[0] == '#') continue;
        const std::vector<std::string> c = split(line, "\t");
        if (c.size() != 5) throw std::runtime_error(path + ":" + std::to_string(n) + ": 5 cells expected");
        out.push_back({n, c[0], "rbc_get_" + c[1] + "_veltorv_hssi_config_legal_values", parse_values(c[2]),
                       parse_values(c[3]), c[4] == "true"});
    }
    return out;
}

bool call(const std::string& name, const std::vector<int32_t>& values, const FLAGS& flags, ENUM_VECTOR& v) {
    const RULE_ROW& row = row_of(name);
    const GETTER g = library().getter(name);
    if (!g) throw std::runtime_error(name + " is not exported");
    RECORD rec(row.param_kinds);
    if (values.size() > row.param_kinds.size()) throw std::runtime_error(name + ": more values than its record holds");
    for (std::size_t k = 0; k < values.size(); ++k) rec.set_int(k, values[k]);
    return g(1, rec.data(), nullptr, nullptr, flags.bytes, nullptr, &v);
}

class GatedRules : public ::testing::TestWithParam<GATED_CASE> {};

TEST_P(GatedRules, AppendOnEveryDeviceAndAnswerByGateAndFlags) {
    const GATED_CASE& c = GetParam();
    const CURRENT_DEVICE device(device_kind(c.device));
    struct VARIANT {
        FLAGS flags;
        bool answer;
    };
    for (const VARIANT& variant : {VARIANT{FLAGS{}, c.answer}, VARIANT{FLAGS{0}, false}, VARIANT{FLAGS{1}, false},
                                   VARIANT{FLAGS{2, 3, 4, 5, 6}, c.answer}}) {
        ENUM_VECTOR v{77};
        EXPECT_EQ(call(c.getter, c.record, variant.flags, v), variant.answer);
        ENUM_VECTOR expected{77};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(std::vector<int32_t>(v.begin(), v.end()), std::vector<int32_t>(expected.begin(), expected.end()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GatedRules, ::testing::ValuesIn(read_cases()),
                         [](const ::testing::TestParamInfo<GATED_CASE>& info) {
                             return "line" + std::to_string(info.param.line);
                         });

// Every gated rule of the two sets appends its values and answers false where
// no set applies; on a device of family 48 or 9 exactly one set answers true.
TEST(GatedRules, ExactlyOneSetOnTheGatedFamilies) {
    for (const char* kind : {"none", "other", "nopartinfo", "es", "prod", "es9", "prod9"}) {
        const CURRENT_DEVICE device(device_kind(kind));
        const std::string k = kind;
        for (const RULE_ROW& r : rule_rows()) {
            if (r.shape != 2 || r.names.at(0).find("rbc_get_hssi_10g_") != 0) continue;
            const bool production = r.names.at(0).find("_production") != std::string::npos;
            const bool expected = (production && (k == "prod" || k == "prod9")) || (!production && (k == "es" || k == "es9"));
            for (const std::string& n : r.names) {
                ENUM_VECTOR v;
                EXPECT_EQ(call(n, {}, FLAGS{}, v), expected) << n << " on " << kind;
                EXPECT_FALSE(v.empty()) << n;
            }
        }
    }
}

struct DEBUG_CASE {
    const char* device;
    bool production;
    FLAGS flags;
    const char* line;
};

TEST(GatedRules, BitslipWaitTypeWritesItsResult) {
    const std::string es = "rbc_get_hssi_10g_rx_pcs_blksync_rules_blksync_bitslip_wait_type_veltorv_hssi_config_legal_values";
    const std::string prod =
        "rbc_get_hssi_10g_rx_pcs_blksync_rules_production_blksync_bitslip_wait_type_veltorv_hssi_config_legal_values";
    const DEBUG_CASE cases[] = {
        {"es", false, FLAGS{}, "ES -- %s -- true\n"},     {"es", false, FLAGS{0}, "ES -- %s -- false\n"},
        {"es", false, FLAGS{1}, "ES -- %s -- false\n"},   {"prod", false, FLAGS{}, "ES -- %s -- false\n"},
        {"prod", true, FLAGS{}, "PROD -- %s -- true\n"},  {"prod", true, FLAGS{1}, "PROD -- %s -- false\n"},
        {"es", true, FLAGS{}, "PROD -- %s -- false\n"},   {"none", true, FLAGS{}, "PROD -- %s -- false\n"},
    };
    for (const DEBUG_CASE& c : cases) {
        const CURRENT_DEVICE device(device_kind(c.device));
        MSG_CAPTURE capture;
        ENUM_VECTOR v;
        call(c.production ? prod : es, {1, 5, 4}, c.flags, v);
        std::string expected = c.line;
        // Both name the getter without "_production".
        expected.replace(expected.find("%s"), 2, es);
        ASSERT_EQ(capture.debug_lines().size(), 1u) << c.line;
        EXPECT_EQ(capture.debug_lines()[0], expected);
        EXPECT_EQ(std::vector<int32_t>(v.begin(), v.end()), std::vector<int32_t>({0, 1}));
    }
}

}  // namespace
