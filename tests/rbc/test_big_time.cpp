// BIG_TIME of the widetime stand-in: reading texts exactly, order across
// units, the count arithmetic, writing and reading back, the delay form.
#include <gtest/gtest.h>

#include <cstring>

#include "diagpost.h"
#include "vx_test_support.h"
#include "widetime.h"

namespace {

using U = BIG_TIME::TIME_UNIT;

struct TEXT_CASE {
    const char* text;
    int legal;
    int64_t count;
    U unit;
};

class BigTimeText : public ::testing::TestWithParam<TEXT_CASE> {};

TEST_P(BigTimeText, ReadsExactlyOrRefuses) {
    const TEXT_CASE& c = GetParam();
    EXPECT_EQ(BIG_TIME::is_legal(c.text), c.legal);
    BIG_TIME t(c.text, true);
    BIG_TIME kept(7, BIG_TIME::HERTZ);
    EXPECT_EQ(kept.set_time(c.text, true), c.legal == 0);
    if (c.legal == 0) {
        EXPECT_TRUE(t.is_set());
        EXPECT_EQ(t.get_time_value(), c.count);
        EXPECT_EQ(t.get_time_unit(), c.unit);
        EXPECT_EQ(kept.get_time_value(), c.count);
    } else {
        EXPECT_FALSE(t.is_set());
        EXPECT_EQ(kept.get_time_value(), 7);  // a refused text leaves the value as it was
        EXPECT_EQ(kept.get_time_unit(), BIG_TIME::HERTZ);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BigTimeText,
    ::testing::Values(TEXT_CASE{"100 Mhz", 0, 100000000, BIG_TIME::MEGAHERTZ},
                      TEXT_CASE{"100 MHz", 0, 100000000, BIG_TIME::MEGAHERTZ},
                      TEXT_CASE{"12500.0 Mhz", 0, 12500000000, BIG_TIME::MEGAHERTZ},
                      TEXT_CASE{"622.08 Mbps", 0, 622080000, BIG_TIME::MEGABPS},
                      TEXT_CASE{"5 Gbps", 0, 5000000000, BIG_TIME::GIGABPS},
                      TEXT_CASE{"0", 0, 0, BIG_TIME::NO_UNIT}, TEXT_CASE{" -0.00 ", 0, 0, BIG_TIME::NO_UNIT},
                      TEXT_CASE{"3 ns", 0, 3000000, BIG_TIME::NANOSECOND},
                      TEXT_CASE{"2.5ps", 0, 2500, BIG_TIME::PICOSECOND},
                      TEXT_CASE{"\t-1.25 us\r\n", 0, -1250000000, BIG_TIME::MICROSECOND},
                      TEXT_CASE{"+.5 kHz", 0, 500, BIG_TIME::KILOHERTZ},
                      TEXT_CASE{"1.59 Hz", 0, 1, BIG_TIME::HERTZ},  // decimals below a count are dropped
                      TEXT_CASE{"9223372036.854775807 us", 0, INT64_MAX, BIG_TIME::MICROSECOND},
                      TEXT_CASE{"-9223372036854775808 fs", 0, INT64_MIN, BIG_TIME::FEMTOSECOND},
                      TEXT_CASE{"9223372036854775808 fs", 5, 0, BIG_TIME::NO_UNIT},
                      TEXT_CASE{"10000000000 GHz", 5, 0, BIG_TIME::NO_UNIT},
                      TEXT_CASE{nullptr, 1, 0, BIG_TIME::NO_UNIT}, TEXT_CASE{"", 1, 0, BIG_TIME::NO_UNIT},
                      TEXT_CASE{" \t ", 1, 0, BIG_TIME::NO_UNIT}, TEXT_CASE{"MHz", 2, 0, BIG_TIME::NO_UNIT},
                      TEXT_CASE{".", 2, 0, BIG_TIME::NO_UNIT}, TEXT_CASE{"--1 ns", 2, 0, BIG_TIME::NO_UNIT},
                      TEXT_CASE{"+ 1 ns", 2, 0, BIG_TIME::NO_UNIT}, TEXT_CASE{"1..2 MHz", 2, 0, BIG_TIME::NO_UNIT},
                      TEXT_CASE{"1 MHz x", 3, 0, BIG_TIME::NO_UNIT}, TEXT_CASE{"1 furlong", 3, 0, BIG_TIME::NO_UNIT},
                      TEXT_CASE{"1e3 MHz", 3, 0, BIG_TIME::NO_UNIT}, TEXT_CASE{"1 M Hz", 3, 0, BIG_TIME::NO_UNIT},
                      TEXT_CASE{"5", 4, 0, BIG_TIME::NO_UNIT}, TEXT_CASE{"0.001", 4, 0, BIG_TIME::NO_UNIT}),
    vxtest::CASE_INDEX_NAME());

TEST(BigTime, OrderAndEqualityAcrossUnitsAreExact) {
    EXPECT_TRUE(BIG_TIME("1 GHz", true) == BIG_TIME("1000 MHz", true));
    EXPECT_TRUE(BIG_TIME("1 GHz", true) > BIG_TIME("999.999999 MHz", true));
    EXPECT_TRUE(BIG_TIME("999999.999 kHz", true) < BIG_TIME("1 GHz", true));
    EXPECT_TRUE(BIG_TIME("1 ns", true) == BIG_TIME("1000 ps", true));
    EXPECT_TRUE(BIG_TIME("0.000001 ns", true) == BIG_TIME("1 fs", true));
    EXPECT_TRUE(BIG_TIME("2400 Mbps", true) == BIG_TIME("2.4 Gbps", true));
    EXPECT_TRUE(BIG_TIME("0", true) == BIG_TIME("0 MHz", true));
    EXPECT_TRUE(BIG_TIME(0) == BIG_TIME("0 Mbps", true));
    // No value is not greater than a zero time.
    EXPECT_FALSE(BIG_TIME() > BIG_TIME(0));
    // No value equals only no value, and no value is below or above another.
    const BIG_TIME none, zero(0), rate("2500 Mbps", true);
    EXPECT_TRUE(none == BIG_TIME());
    EXPECT_FALSE(none == zero);
    EXPECT_FALSE(zero == none);
    for (const BIG_TIME& t : {none, zero, rate}) {
        EXPECT_FALSE(none < t);
        EXPECT_FALSE(none > t);
        EXPECT_FALSE(t < none);
        EXPECT_FALSE(t > none);
    }
    EXPECT_TRUE(BIG_TIME("-1 ps", true) < BIG_TIME("0", true));
}

TEST(BigTime, CountsGivenWithAUnitAreNumbersOfThatUnit) {
    BIG_TIME t;
    EXPECT_TRUE(t.set_time(27, BIG_TIME::MEGAHERTZ));
    EXPECT_EQ(t.get_time_value(), 27000000);
    EXPECT_TRUE(BIG_TIME(2400, BIG_TIME::MEGABPS) == BIG_TIME("2400 Mbps", true));
    EXPECT_EQ(BIG_TIME(125, BIG_TIME::PICOSECOND).get_time_value(), 125000);
    EXPECT_FALSE(t.set_time(1, static_cast<U>(11)));
    EXPECT_FALSE(t.set_time(1, static_cast<U>(15)));
    EXPECT_FALSE(t.set_time(INT64_MAX / 100, BIG_TIME::SECOND));
    EXPECT_EQ(t.get_time_value(), 27000000);  // refused: unchanged
    EXPECT_FALSE(BIG_TIME(INT64_MAX, BIG_TIME::GIGAHERTZ).is_set());
    EXPECT_TRUE(BIG_TIME("1234.567000", BIG_TIME::MEGABPS, true) == BIG_TIME("1234.567 Mbps", true));
    EXPECT_FALSE(BIG_TIME("1234.5 Mbps", BIG_TIME::MEGABPS, true).is_set());
    BIG_TIME a("5 Gbps", true);
    a = "bad text";
    EXPECT_FALSE(a.is_set());
    a = "3 ns";
    EXPECT_EQ(a.get_time_value(), 3000000);
}

// A count set as get_time_value gives it: kept as it is under a unit of the
// table, refused (value unchanged) under any other.
TEST(BigTime, TimeValuesKeepTheirCount) {
    BIG_TIME t;
    EXPECT_TRUE(t.set_time_value(622080000, BIG_TIME::MEGABPS));
    EXPECT_TRUE(t == BIG_TIME("622.08 Mbps", true));
    EXPECT_TRUE(t.set_time_value(INT64_MIN, BIG_TIME::GIGAHERTZ));
    EXPECT_EQ(t.get_time_value(), INT64_MIN);
    EXPECT_EQ(t.get_time_unit(), BIG_TIME::GIGAHERTZ);
    for (int unit : {11, 15, -1}) EXPECT_FALSE(t.set_time_value(5, static_cast<U>(unit))) << unit;
    EXPECT_EQ(t.get_time_value(), INT64_MIN);
}

TEST(BigTime, ArithmeticKeepsTheUnit) {
    const BIG_TIME f("100 MHz", true);
    EXPECT_TRUE(f * 3 == BIG_TIME("300 MHz", true));
    EXPECT_EQ((f * 3).get_time_unit(), BIG_TIME::MEGAHERTZ);
    EXPECT_TRUE(BIG_TIME("622.08 Mbps", true) / 2 == BIG_TIME("311.04 Mbps", true));
    BIG_TIME r("10 Hz", true);
    r /= 3;
    EXPECT_EQ(r.get_time_value(), 3);
    EXPECT_EQ(r.get_time_unit(), BIG_TIME::HERTZ);
    r *= -4;
    EXPECT_EQ(r.get_time_value(), -12);
    EXPECT_EQ(BIG_TIME("5 Gbps", true) / BIG_TIME("100 Mbps", true), 50);
    EXPECT_EQ(BIG_TIME("1 ns", true) / BIG_TIME("300 ps", true), 3);
}

TEST(BigTime, OverflowAndZeroDivisorAreInternalErrors) {
    const BIG_TIME big(INT64_MAX, BIG_TIME::FEMTOSECOND);
    EXPECT_THROW(big * 2, ERR_MSG_EXCEPTION);
    EXPECT_THROW(BIG_TIME("1 ns", true) / 0, ERR_MSG_EXCEPTION);
    EXPECT_THROW(BIG_TIME("1 ns", true) / BIG_TIME("0", true), ERR_MSG_EXCEPTION);
    BIG_TIME least(INT64_MIN, BIG_TIME::FEMTOSECOND);
    EXPECT_THROW(least /= -1, ERR_MSG_EXCEPTION);
    try {
        BIG_TIME t("1 Hz", true);
        t /= 0;
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "BIG_TIME division by zero");
    }
}

struct WRITE_CASE {
    const char* text;
    U unit;
    uint16_t precision;
    bool trim;
    const char* written;
};

class BigTimeWrite : public ::testing::TestWithParam<WRITE_CASE> {};

TEST_P(BigTimeWrite, WritesInTheUnitAtThePrecision) {
    const WRITE_CASE& c = GetParam();
    EXPECT_EQ(std::string(BIG_TIME(c.text, true).to_string(c.unit, c.precision, c.trim).c_str()), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BigTimeWrite,
    ::testing::Values(WRITE_CASE{"100 MHz", BIG_TIME::MEGAHERTZ, 6, true, "100.0 MHz"},
                      WRITE_CASE{"100 MHz", BIG_TIME::MEGAHERTZ, 6, false, "100.000000 MHz"},
                      WRITE_CASE{"100 MHz", BIG_TIME::MEGAHERTZ, 0, true, "100 MHz"},
                      WRITE_CASE{"100 MHz", BIG_TIME::GIGAHERTZ, 9, true, "0.1 GHz"},
                      WRITE_CASE{"622.08 Mbps", BIG_TIME::MEGABPS, 6, true, "622.08 Mbps"},
                      WRITE_CASE{"622.08 Mbps", BIG_TIME::MEGABPS, 1, true, "622.1 Mbps"},
                      WRITE_CASE{"622.05 Mbps", BIG_TIME::MEGABPS, 1, false, "622.1 Mbps"},
                      WRITE_CASE{"5 Gbps", BIG_TIME::BPS, 0, true, "5000000000 bps"},
                      WRITE_CASE{"-0.0004 ns", BIG_TIME::NANOSECOND, 3, false, "0.000 ns"},
                      WRITE_CASE{"-2.5 ps", BIG_TIME::PICOSECOND, 0, true, "-3 ps"},
                      WRITE_CASE{"1 fs", BIG_TIME::FEMTOSECOND, 2, false, "1.00 fs"},
                      WRITE_CASE{"0", BIG_TIME::NO_UNIT, 0, true, "0"},
                      WRITE_CASE{"3 ns", static_cast<U>(11), 0, true, "3000000"}),
    vxtest::CASE_INDEX_NAME());

// Written in any unit of its kind at that unit's greatest precision, a value
// reads back to itself.
TEST(BigTime, TextsAtTheGreatestPrecisionReadBack) {
    const char* values[] = {"622.08 Mbps", "12500.0 MHz", "0.001 ps", "-3.5 ns", "1 fs", "7 Hz",
                            "9223372036.854775807 us", "-9223372036854775808 fs", "5 Gbps", "1.000001 GHz"};
    for (const char* text : values) {
        const BIG_TIME t(text, true);
        ASSERT_TRUE(t.is_set()) << text;
        const int first = t.get_time_unit() <= BIG_TIME::SECOND ? 1 : t.get_time_unit() <= BIG_TIME::GIGAHERTZ ? 7 : 12;
        const int last = first == 1 ? 6 : first == 7 ? 10 : 14;
        for (int u = first; u <= last; ++u) {
            if (u == 11) continue;
            const U unit = static_cast<U>(u);
            for (bool trim : {true, false}) {
                const MEM_STRING s = t.to_string(unit, BIG_TIME::get_max_precision_for(unit), trim);
                const BIG_TIME back(s.c_str(), true);
                EXPECT_TRUE(back == t) << text << " as " << s.c_str();
                EXPECT_EQ(back.get_time_unit(), unit) << s.c_str();
            }
        }
    }
}

TEST(BigTime, UnitTexts) {
    EXPECT_STREQ(BIG_TIME::get_time_unit_string(BIG_TIME::MEGAHERTZ), "MHz");
    EXPECT_STREQ(BIG_TIME::get_time_unit_string(BIG_TIME::MEGABPS), "Mbps");
    EXPECT_STREQ(BIG_TIME::get_time_unit_string(BIG_TIME::NANOSECOND), "ns");
    EXPECT_STREQ(BIG_TIME::get_time_unit_string(static_cast<U>(11)), "");
    EXPECT_STREQ(BIG_TIME::get_time_unit_string(static_cast<U>(-3)), "");
    EXPECT_EQ(BIG_TIME::get_max_precision_for(BIG_TIME::MEGAHERTZ), BIG_TIME::get_max_precision_for(BIG_TIME::MEGABPS));
    EXPECT_EQ(BIG_TIME::get_max_precision_for(BIG_TIME::PICOSECOND), 3);
    EXPECT_EQ(BIG_TIME::get_max_precision_for(static_cast<U>(99)), 0);
}

struct DELAY_CASE {
    const char* text;
    int delay;
};

class BigTimeDelay : public ::testing::TestWithParam<DELAY_CASE> {};

TEST_P(BigTimeDelay, OneDelayUnitForEveryValue) {
    EXPECT_EQ(BIG_TIME(GetParam().text, true).convert_to_tsm_delay(), GetParam().delay) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, BigTimeDelay,
                         ::testing::Values(DELAY_CASE{"1 ns", 1000}, DELAY_CASE{"1.5 ps", 2}, DELAY_CASE{"-1.5 ps", -2},
                                           DELAY_CASE{"100 MHz", 10000}, DELAY_CASE{"3 GHz", 333},
                                           DELAY_CASE{"5 Gbps", 200}, DELAY_CASE{"0 MHz", 2147483647},
                                           DELAY_CASE{"7 Hz", 2147483647}, DELAY_CASE{"1 s", 2147483647},
                                           DELAY_CASE{"-1 s", -2147483647}, DELAY_CASE{"2147.483647 us", 2147483647},
                                           DELAY_CASE{"0", 0}, DELAY_CASE{"bad", 0}),
                         vxtest::CASE_INDEX_NAME());

// Values the engine copies into records hold any bytes; no unit number
// makes a call misbehave.
TEST(BigTime, ForeignUnitNumbersAreBare) {
    BIG_TIME t("1 ns", true);
    const int32_t unit = 0x7fffffff;
    std::memcpy(reinterpret_cast<char*>(&t) + 8, &unit, 4);
    EXPECT_EQ(t.convert_to_tsm_delay(), 1000000);
    EXPECT_STREQ(t.to_string(t.get_time_unit(), 3, true).c_str(), "1000000.0");
}

}  // namespace
