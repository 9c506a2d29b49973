// Delay values: the legality bounds (widened to double), NaN, the identifier
// sentinel and the start values of the per-setting forms.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "dygr_delay.h"

namespace {

// One row of the legality table; the cases keep at least one edge at zero, so an illegal result
// comes from the other edge alone.
struct LEGAL_CASE {
    const char* name;
    float rise;
    float fall;
    bool legal;
};

// 1e-4f widens to about 9.99999975e-5, just under a double bound of 1e-4, so that row is legal;
// compared as floats, the two would be equal and the half-open range would reject it.
const LEGAL_CASE kLegalCases[] = {
    {"zero", 0.0f, 0.0f, true},
    {"tiny_negative", -1e-9f, 0.0f, true},
    {"below_lower_bound", -2e-9f, 0.0f, false},
    {"above_upper_bound", 0.0f, 1.0001e-4f, false},
    {"just_below_upper_bound", 0.0f, 9.99e-5f, true},
    {"float_nearest_upper_bound", 0.0f, 1e-4f, true},
    {"illegal_sentinel", 1e30f, 0.0f, false},
    {"nan_rise", std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
    {"nan_fall", 0.0f, std::numeric_limits<float>::quiet_NaN(), false},
};

class DelayLegality : public ::testing::TestWithParam<LEGAL_CASE> {};

TEST_P(DelayLegality, FollowsTheHalfOpenRange) {
    const LEGAL_CASE& c = GetParam();
    EXPECT_EQ(DYGR_DELAY(c.rise, c.fall).is_legal(), c.legal);
}

// gtest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, DelayLegality, ::testing::ValuesIn(kLegalCases),
                         [](const ::testing::TestParamInfo<LEGAL_CASE>& i) { return std::string(i.param.name); });

TEST(DelayValues, DefaultsAreIllegalAndNanIsUnequalToItself) {
    EXPECT_FALSE(DYGR_DELAY().is_legal());
    EXPECT_EQ(DYGR_DELAY().rise_delay, DYGR_DELAY::ILLEGAL_DELAY);
    EXPECT_EQ(DYGR_DELAY::ILLEGAL_DYGR_DELAY, DYGR_DELAY());
    DYGR_DELAY n(std::nanf(""), 0.0f);
    // Both operators are called directly, since EXPECT_NE would exercise != alone.
    EXPECT_FALSE(n == n);
    EXPECT_TRUE(n != n);

    DYGR_MULTI_DELAY md;
    EXPECT_FALSE(md[0].is_legal());
    EXPECT_FALSE(md[1].is_legal());
    DYGR_MULTI_DELAY_ID_PAIR mid;
    EXPECT_FALSE(mid[0].is_legal());
    EXPECT_FALSE(mid[1].is_legal());
}

TEST(DelayValues, ArithmeticIsMemberByMember) {
    // These values are exact binary fractions, so exact equality holds after every step: (1.5,
    // 2.25), back to (1, 2), then (4, 8) and (2, 4).
    DYGR_DELAY d(1.0f, 2.0f);
    d += DYGR_DELAY(0.5f, 0.25f);
    EXPECT_EQ(d, DYGR_DELAY(1.5f, 2.25f));
    d -= DYGR_DELAY(0.5f, 0.25f);
    d *= 4.0f;
    EXPECT_EQ(d, DYGR_DELAY(4.0f, 8.0f));
    d /= 2.0f;
    EXPECT_EQ(d, DYGR_DELAY(2.0f, 4.0f));
    s_tim_delay_tree_node node{};
    // Different values per edge expose a conversion that swaps rise and fall.
    node.rise_delay = 3.0f;
    node.fall_delay = 5.0f;
    EXPECT_EQ(DYGR_DELAY(node), DYGR_DELAY(3.0f, 5.0f));
}

TEST(DelayIdPair, OnlyTheAllOnesPatternIsUnset) {
    // 0xFFFE becomes -2 as int16_t, so a negative id can be legal; only -1, the pattern 0xFFFF,
    // marks a half as unset.
    EXPECT_TRUE(DYGR_DELAY_ID_PAIR(0, static_cast<int16_t>(0xFFFE)).is_legal());
    EXPECT_FALSE(DYGR_DELAY_ID_PAIR(-1, 0).is_legal());
    EXPECT_FALSE(DYGR_DELAY_ID_PAIR(0, -1).is_legal());
    EXPECT_FALSE(DYGR_DELAY_ID_PAIR().is_legal());
}

}  // namespace
