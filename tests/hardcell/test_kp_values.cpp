// The typed field values: every kind against every getter and setter, the
// text forms, and their persisted layout.
#include <gtest/gtest.h>

#include <memory>

#include "dev_kp_info.h"
#include "vx_test_support.h"
#include "widetime.h"

namespace {

std::unique_ptr<DEV_SMART_VALUE> make(char kind) {
    switch (kind) {
    case 's': return std::make_unique<DEV_STRING_VALUE>("txt");
    case 'i': return std::make_unique<DEV_INT_VALUE>(-1);
    case 'q': return std::make_unique<DEV_QWORD_VALUE>(0xABCull);
    default: return std::make_unique<DEV_BOOL_VALUE>(true);
    }
}

// Which getters and setters each kind supports (s, i, q, b).
struct SUPPORT_CASE {
    char kind;
    bool get_int, get_qword, get_bool, set_int, set_qword, set_bool;
};

class SmartValueSupport : public ::testing::TestWithParam<SUPPORT_CASE> {};

TEST_P(SmartValueSupport, UnsupportedConversionsTouchNothing) {
    const SUPPORT_CASE c = GetParam();
    auto v = make(c.kind);
    std::string before;
    ASSERT_TRUE(v->get_value_as_string(&before));
    int32_t i = 77;
    uint64_t q = 77;
    bool b = false;
    EXPECT_EQ(c.get_int, v->get_int_value(&i));
    if (!c.get_int) {
        EXPECT_EQ(77, i);
    }
    EXPECT_EQ(c.get_qword, v->get_qword_value(&q));
    if (!c.get_qword) {
        EXPECT_EQ(77u, q);
    }
    EXPECT_EQ(c.get_bool, v->get_bool_value(&b));
    // Null destinations answer false for every getter.
    EXPECT_FALSE(v->get_value_as_string(nullptr));
    EXPECT_FALSE(v->get_int_value(nullptr));
    EXPECT_FALSE(v->get_qword_value(nullptr));
    EXPECT_FALSE(v->get_bool_value(nullptr));
    auto w = make(c.kind);
    EXPECT_EQ(c.set_int, w->set_int_value(5));
    EXPECT_EQ(c.set_qword, w->set_qword_value(5));
    EXPECT_EQ(c.set_bool, w->set_bool_value(true));
    if (!c.set_int && !c.set_qword && !c.set_bool) {
        std::string after;
        w->get_value_as_string(&after);
        EXPECT_EQ(before, after);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SmartValueSupport,
                         ::testing::Values(SUPPORT_CASE{'s', false, false, false, false, false, false},
                                           SUPPORT_CASE{'i', true, false, false, true, false, false},
                                           SUPPORT_CASE{'q', false, true, false, true, true, false},
                                           SUPPORT_CASE{'b', true, false, true, true, false, true}),
    vxtest::CASE_INDEX_NAME());

// Text parses: kind, text, accepted, value as text afterwards.
struct TEXT_CASE {
    char kind;
    const char* text;
    bool accepted;
    const char* after;
};

class SmartValueText : public ::testing::TestWithParam<TEXT_CASE> {};

TEST_P(SmartValueText, ParsesOrKeepsTheOldValue) {
    const TEXT_CASE c = GetParam();
    auto v = make(c.kind);
    EXPECT_EQ(c.accepted, v->set_value_from_string(c.text)) << c.text;
    std::string text;
    ASSERT_TRUE(v->get_value_as_string(&text));
    EXPECT_EQ(c.after, text) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SmartValueText,
    ::testing::Values(TEXT_CASE{'s', "", true, ""}, TEXT_CASE{'s', " any %s text", true, " any %s text"},
                      TEXT_CASE{'i', "12abc", true, "12"}, TEXT_CASE{'i', "abc", false, "-1"},
                      TEXT_CASE{'i', "  -40", true, "-40"}, TEXT_CASE{'q', "FFFFFFFFFFFFFFFF", true, "FFFFFFFFFFFFFFFF"},
                      TEXT_CASE{'q', "1FFFFFFFFFFFFFFFF", false, "ABC"}, TEXT_CASE{'q', "", false, "ABC"},
                      TEXT_CASE{'q', "0x12", false, "ABC"}, TEXT_CASE{'q', "-1", false, "ABC"},
                      TEXT_CASE{'q', "00ff", true, "FF"}, TEXT_CASE{'b', "OFF", true, "false"},
                      TEXT_CASE{'b', "Vcc", true, "true"}, TEXT_CASE{'b', "GND", true, "false"},
                      TEXT_CASE{'b', "0", true, "false"}, TEXT_CASE{'b', "yes", false, "true"},
                      TEXT_CASE{'b', "", false, "true"}, TEXT_CASE{'b', " true", false, "true"},
                      TEXT_CASE{'b', "high", true, "true"}, TEXT_CASE{'b', "low", true, "false"}),
    vxtest::CASE_INDEX_NAME());

TEST(SmartValue, IntAndBoolConversions) {
    DEV_QWORD_VALUE q(0);
    q.set_int_value(-1);
    uint64_t all = 0;
    ASSERT_TRUE(q.get_qword_value(&all));
    EXPECT_EQ(~0ull, all);
    // A false bool read as an int writes 0.
    DEV_BOOL_VALUE b(false);
    int32_t i = 9;
    EXPECT_TRUE(b.get_int_value(&i));
    EXPECT_EQ(0, i);
    b.set_int_value(-3);
    EXPECT_TRUE(b.get_int_value(&i));
    EXPECT_EQ(1, i);
    DEV_INT_VALUE n(-1);
    std::string text;
    n.get_value_as_string(&text);
    EXPECT_EQ("-1", text);
}

TEST(SmartValue, HexTextHelpers) {
    EXPECT_EQ("0", big_64_to_string(0, "", 4));
    EXPECT_EQ("FFFFFFFFFFFFFFFF", big_64_to_string(~0ull, nullptr, 4));
    EXPECT_TRUE(big_string_is_legal("deadBEEF", 2));
    EXPECT_FALSE(big_string_is_legal("12345678901234567", 2));
    EXPECT_FALSE(big_string_is_legal("12 3", 2));
}

TEST(SmartValue, LayoutHashes) {
    EXPECT_EQ(2777881742u, DEV_INT_VALUE::pdb_compute_body_hash());
    EXPECT_EQ(1027968775u, DEV_QWORD_VALUE::pdb_compute_body_hash());
    EXPECT_EQ(1025040657u, DEV_BOOL_VALUE::pdb_compute_body_hash());
    EXPECT_EQ(1011985063u, DEV_SMART_VALUE::pdb_compute_body_hash());
    // The port bodies' hashes after their two float positions.
    const auto after_floats = [](unsigned start) {
        return PDB_K_FLOAT::hash<float>(PDB_K_FLOAT::hash<float>(start));
    };
    EXPECT_EQ(3826631776u, after_floats(880568264u));
    EXPECT_EQ(4156106853u, after_floats(3980629045u));
}

}  // namespace
