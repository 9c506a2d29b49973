// The generated shapes that the shipped tables do not use yet, from the
// fixture table tests/data/rbc/fixture_tables: gated rules, a port getter
// with dependencies (flags first and folded into the answer), a flags-first
// port getter, checks, a rule answering
// false and a rule with an empty list.
#include <gtest/gtest.h>

#include "rbc_harness.h"
#include "vx_test_support.h"

using namespace rbctest;

namespace {

LIBRARY& fixture() {
    static LIBRARY lib(RBC_FIXTURE_LIBRARY);
    return lib;
}

void set_device_status(int status) {
    auto set = reinterpret_cast<void (*)(int)>(fixture().symbol("rbc_test_set_device_status"));
    ASSERT_NE(set, nullptr);
    set(status);
}

// Calls a getter of the fixture with a record of the given kinds and values
// (valid flags as given) and gives the answer; appends into `v`.
template <class VECTOR>
bool call(const char* name, const std::vector<std::string>& kinds, const std::vector<int32_t>& values,
          const std::vector<unsigned char>& valid, const FLAGS& flags, VECTOR& v) {
    GETTER g = fixture().getter(name);
    EXPECT_NE(g, nullptr) << name;
    if (!g) return false;
    RECORD rec(kinds);
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (kinds[k] == "bool")
            rec.set_byte(k, static_cast<unsigned char>(values[k]));
        else if (kinds[k] != "time")
            rec.set_int(k, values[k]);
    }
    for (std::size_t k = 0; k < valid.size(); ++k) rec.set_valid(k, valid[k]);
    return g(0, rec.data(), nullptr, nullptr, flags.bytes, nullptr, &v);
}

const char* const k_production = "rbc_get_hssi_fixture_gated_rule_production_veltorv_hssi_config_legal_values";
const char* const k_es = "rbc_get_hssi_fixture_gated_rule_veltorv_hssi_config_legal_values";

struct GATED_CASE {
    int status;  // 0 engineering sample, 1 production, 2 neither
    int32_t d0, d1;
    FLAGS flags;
    std::vector<int32_t> appended;
    bool answer;
};

class GatedRule : public ::testing::TestWithParam<GATED_CASE> {};

// The gate is asked first, the values are appended whatever it answers, then
// flags 0 and 1, then the gate decide.
TEST_P(GatedRule, AppendsWhateverTheGateSaysAndAnswersItUnlessAFlagIsSet) {
    const GATED_CASE& c = GetParam();
    set_device_status(c.status);
    ENUM_VECTOR v{-1};
    EXPECT_EQ(call(k_production, {"enum", "enum"}, {c.d0, c.d1}, {}, c.flags, v), c.answer);
    ENUM_VECTOR want{-1};
    want.insert(want.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(v, want);
}

INSTANTIATE_TEST_SUITE_P(Cases, GatedRule,
                         ::testing::Values(GATED_CASE{1, 3, 0, {}, {7}, true}, GATED_CASE{0, 3, 0, {}, {7}, false},
                                           GATED_CASE{2, 3, 0, {}, {7}, false}, GATED_CASE{1, 3, 0, {1}, {7}, false},
                                           GATED_CASE{1, 0, 5, {2}, {1, 2}, true},
                                           // the row that appends nothing answers false at once
                                           GATED_CASE{1, 0, 2, {}, {}, false}),
                         vxtest::CASE_INDEX_NAME());

TEST(GatedRule, EngineeringSampleGateAnswersForItsRuleSet) {
    ENUM_VECTOR v;
    set_device_status(0);
    EXPECT_TRUE(call(k_es, {}, {}, {}, FLAGS{}, v));
    set_device_status(1);
    EXPECT_FALSE(call(k_es, {}, {}, {}, FLAGS{}, v));
    set_device_status(0);
    EXPECT_FALSE(call(k_es, {}, {}, {}, FLAGS{0}, v));
    EXPECT_EQ(v, (ENUM_VECTOR{4, 5, 4, 5, 4, 5}));
}

struct DEP_CASE {
    int32_t d0;
    int32_t d1;  // a bool value: any non-zero byte counts as true
    std::vector<unsigned char> valid;
    FLAGS flags;
    PORT_VECTOR appended;
    bool answer;
};

class PortGetterWithDependencies : public ::testing::TestWithParam<DEP_CASE> {};

// Flags first (nothing appended), then the valid flag, then the decision.
TEST_P(PortGetterWithDependencies, TestsFlagsFirstThenDecides) {
    const DEP_CASE& c = GetParam();
    PORT_VECTOR v;
    EXPECT_EQ(call("rbc_get_veltorv_hssi_fixture_iport_dep_veltorv_hssi_config_legal_values", {"enum", "bool"},
                   {c.d0, c.d1}, c.valid, c.flags, v),
              c.answer);
    EXPECT_EQ(v, c.appended);
}

const PORT_VECTOR k_dep_records{{2, 681, 7458, -1}, {1, 720, 9983, -1}};

INSTANTIATE_TEST_SUITE_P(
    Cases, PortGetterWithDependencies,
    ::testing::Values(DEP_CASE{2, 1, {1, 1}, {}, k_dep_records, true}, DEP_CASE{2, 0x41, {7, 0}, {}, k_dep_records, true},
                      DEP_CASE{2, 1, {1, 1}, {0}, {}, false}, DEP_CASE{2, 1, {1, 1}, {1, 2}, k_dep_records, true},
                      DEP_CASE{2, 1, {0, 1}, {}, {}, false}, DEP_CASE{5, 0, {1}, {}, {}, true},
                      DEP_CASE{2, 0, {1}, {}, PORT_VECTOR{{2, 720, 9983, -1}}, false}),
    vxtest::CASE_INDEX_NAME());

// The variant that appends whatever the flags say: flag 0 and the valid
// flags fold into the answer of the case that appends.
TEST(PortGetterWithDependencies, FoldedFormAppendsWhateverTheFlagsSay) {
    const char* name = "rbc_get_simbrav_hssi_fixture_refclkdig_simbrav_hssi_config_legal_values";
    const PORT_VECTOR records{{2, 515, 7582, -1}, {1, 720, 9983, -1}, {3, 720, 9983, -1}};
    struct CASE {
        int32_t d0, d1;
        std::vector<unsigned char> valid;
        FLAGS flags;
        bool appends, answer;
    };
    const CASE cases[] = {{5, 1, {1, 1}, {}, true, true},   {6, 1, {1, 1}, {0}, true, false},
                          {5, 1, {1, 0}, {}, true, false},  {5, 1, {1, 1}, {1, 2}, true, true},
                          {5, 2, {1, 1}, {}, false, false}, {4, 1, {1, 1}, {}, false, false}};
    for (const CASE& c : cases) {
        PORT_VECTOR v;
        EXPECT_EQ(call(name, {"enum", "enum"}, {c.d0, c.d1}, c.valid, c.flags, v), c.answer) << c.d0 << " " << c.d1;
        EXPECT_EQ(v, c.appends ? records : PORT_VECTOR{}) << c.d0 << " " << c.d1;
    }
}

TEST(PortGetterFlagsFirst, AppendsNothingWhenATestedFlagIsSet) {
    const char* name = "rbc_get_veltorv_hssi_fixture_oport_first_veltorv_hssi_config_legal_values";
    PORT_VECTOR v;
    EXPECT_FALSE(call(name, {}, {}, {}, FLAGS{1}, v));
    EXPECT_TRUE(v.empty());
    EXPECT_TRUE(call(name, {}, {}, {}, FLAGS{2}, v));
    EXPECT_EQ(v, (PORT_VECTOR{{2, 706, 6800, -1}, {3, 720, 9224, -1}}));
}

// The check's record: an enumeration, a time on the next 8-byte boundary,
// another enumeration, then three valid bytes.
TEST(Check, ReadsValidFlagsAtTheirPlacesAndAppendsNothing) {
    const std::vector<std::string> kinds{"enum", "time", "enum"};
    RECORD layout(kinds);
    EXPECT_EQ(layout.offset(1), 8u);
    EXPECT_EQ(layout.offset(2), 24u);
    EXPECT_EQ(layout.valid_offset(0), 28u);
    EXPECT_EQ(layout.size(), 31u);
    for (const char* name : {"rbc_get_hssi_fixture_width_check0_veltorv_hssi_config_legal_values",
                             "rbc_get_hssi_fixture_width_check2_veltorv_hssi_config_legal_values"}) {
        ENUM_VECTOR v{3};
        EXPECT_TRUE(call(name, kinds, {1, 0, 0}, {1, 0, 0}, FLAGS{0, 1, 2}, v));
        EXPECT_FALSE(call(name, kinds, {1, 0, 0}, {0, 1, 1}, FLAGS{}, v));
        EXPECT_TRUE(call(name, kinds, {0, 0, 4}, {0, 0, 1}, FLAGS{}, v));
        EXPECT_FALSE(call(name, kinds, {0, 0, 4}, {1, 1, 0}, FLAGS{}, v));
        EXPECT_EQ(v, (ENUM_VECTOR{3}));
    }
}

TEST(RuleAnsweringFalse, DecidesAndAppendsAsAPlainRuleThenAnswersFalse) {
    for (const char* name : {"rbc_get_hssi_fixture_mode_rule_simbrav_hssi_config_legal_values",
                             "rbc_get_hssi_fixture_mode_rule_veltorv_hssi_config_legal_values"}) {
        ENUM_VECTOR v;
        EXPECT_FALSE(call(name, {"int"}, {1}, {1}, FLAGS{}, v));
        EXPECT_FALSE(call(name, {"int"}, {0}, {0}, FLAGS{}, v));
        EXPECT_EQ(v, (ENUM_VECTOR{3, 1, 2}));
    }
}

TEST(PlainRule, EmptyListAnswersTrueAndFalseRowAnswersAtOnce) {
    const char* name = "rbc_get_hssi_fixture_empty_rule_veltorv_hssi_config_legal_values";
    ENUM_VECTOR v;
    EXPECT_TRUE(call(name, {"bool", "enum"}, {1, 0}, {}, FLAGS{2}, v));
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(call(name, {"bool", "enum"}, {0, 9}, {}, FLAGS{}, v));
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(call(name, {"bool", "enum"}, {0, 1}, {}, FLAGS{0}, v));
    EXPECT_EQ(v, (ENUM_VECTOR{0}));
}

}  // namespace
