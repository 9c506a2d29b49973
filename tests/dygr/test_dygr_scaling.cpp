// Scaling factors: range mode (extremes), average mode with its derating
// (the 0.8651 case), route-type checks and cells without data.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dygr_fitter_delay_info_body.h"
#include "dygr_test_support.h"
#include "startupopts.h"

using namespace dygrtest;

namespace {

using RT = DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE;
const RT RT0 = DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_0;
const RT RT1 = DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_1;

// A factor is the sampled delay over the reference delay. Corner 0 stays at 1, and corner 1 keeps
// the lowest and highest ratio seen.
TEST(ScalingFactors, RangeModeWidensOnlyTheEndThatMoves) {
    DYGR_FITTER_DELAY_INFO_BODY body;
    body.set_internal_family(static_cast<DEV_FAMILY_ENUM>(1));
    body.update_scaling_factors_with_delays(RT0, S0, ns(2, 2), ns(1.6f, 1.8f), false);
    auto c0 = body.get_delay_scaling_factors(RT0, 0, false, S0, true);
    EXPECT_EQ(c0, std::make_pair(1.0f, 1.0f));
    auto c1 = body.get_delay_scaling_factors(RT0, 1, false, S0, true);
    // One sample sets both ends to the rise ratio, 1.6 / 2 = 0.8. The fall ratio, 1.8 / 2 = 0.9,
    // does not enter.
    EXPECT_FLOAT_EQ(c1.first, 0.8f);
    EXPECT_FLOAT_EQ(c1.second, 0.8f);
    body.update_scaling_factors_with_delays(RT0, S0, ns(2, 2), ns(1.2f, 1.8f), false);
    c1 = body.get_delay_scaling_factors(RT0, 1, true, S0, true);
    // The second sample gives 1.2 / 2 = 0.6, which moves the low end; the high end stays at 0.8.
    EXPECT_FLOAT_EQ(c1.first, 0.6f);
    EXPECT_FLOAT_EQ(c1.second, 0.8f);
}

TEST(ScalingFactors, AverageModeDeratesTheLowEnd) {
    DYGR_FITTER_DELAY_INFO_BODY body;
    body.set_internal_family(static_cast<DEV_FAMILY_ENUM>(7));
    for (float r : {0.8f, 0.9f, 1.0f}) body.update_scaling_factors_with_delays(RT1, S0, ns(1, 1), ns(r, r), true);
    auto c = body.get_delay_scaling_factors(RT1, 1, false, S0, true);
    // The mean of 0.8, 0.9 and 1.0 is 0.9. The derating is 0.23 + 0.73125 = 0.96125, so the low
    // end becomes 0.865125, while the high end keeps the plain mean.
    EXPECT_NEAR(c.first, 0.9 * (0.25 * 0.92 + 0.75 * 0.975), 1e-5);
    EXPECT_NEAR(c.first, 0.8651, 1e-4);
    EXPECT_NEAR(c.second, 0.9, 1e-6);
}

// Family 1 would otherwise keep the range 0.5 to 0.7. With the option on, both ends are the mean,
// (0.5 + 0.7) / 2 = 0.6, and equal ends show that nothing was derated.
TEST(ScalingFactors, TheIniSwitchSelectsAverageModeWithoutDerating) {
    cfg_test_set_value("dygr_compute_average_scaling_factors", "on");
    DYGR_FITTER_DELAY_INFO_BODY body;
    body.set_internal_family(static_cast<DEV_FAMILY_ENUM>(1));
    body.update_scaling_factors_with_delays(RT0, S0, ns(1, 1), ns(0.5f, 0.5f), true);
    body.update_scaling_factors_with_delays(RT0, S0, ns(1, 1), ns(0.7f, 0.7f), true);
    auto c = body.get_delay_scaling_factors(RT0, 1, false, S0, true);
    EXPECT_NEAR(c.first, 0.6, 1e-6);
    EXPECT_NEAR(c.second, 0.6, 1e-6);
    // There is no fixture here to clear the option, so it is cleared by hand before the next test
    // runs.
    cfg_test_clear_all();
}

TEST(ScalingFactors, RouteTypeTwoIsRefusedInEveryMode) {
    const RT bad = static_cast<RT>(2);
    for (int family : {1, 7}) {
        for (bool risefall : {false, true}) {
            DYGR_FITTER_DELAY_INFO_BODY body;
            body.set_internal_family(static_cast<DEV_FAMILY_ENUM>(family));
            std::string text =
                internal_error_of([&] { body.update_scaling_factors_with_delays(bad, S0, ns(1, 1), ns(1, 1), risefall); });
            // Only family 7 with the last argument true reaches the check of the route type
            // itself; the other three combinations stop at the bound of the table.
            EXPECT_EQ(text, family == 7 && risefall ? "Unexpected scaling factor route type"
                                                    : "route_type < (int)(*sum).size()")
                << family << " " << risefall;
        }
    }
}

TEST(ScalingFactors, ACellNeverSetAnswersNoDataWithTheWarning) {
    std::vector<std::string> lines;
    const MSG_DEBUG_SINK old = msg_set_debug_sink([&](const char*, int, const std::string& t) { lines.push_back(t); });
    DYGR_FITTER_DELAY_INFO_BODY body;
    auto c = body.get_delay_scaling_factors(RT0, 0, false, S1, true);
    // The old sink goes back before the first ASSERT, which could return early and leave a sink
    // that refers to the destroyed lines.
    msg_set_debug_sink(old);
    // Only the first value marks missing data; the second is a plain 0, so a caller has to test
    // the first.
    EXPECT_EQ(c.first, DYGR_DELAY::ILLEGAL_DELAY);
    EXPECT_EQ(c.second, 0.0f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("asked for scaling factor, but have no data, returning ILLEGAL_DELAY"), std::string::npos);
    // An empty cell gives a warning and an answer, but a corner or power setting out of range
    // raises an error.
    EXPECT_EQ(internal_error_of([&] { body.get_delay_scaling_factors(RT0, 4, false, S0, true); }),
              "corner < (int)(*sum)[route_type].size()");
    EXPECT_EQ(internal_error_of([&] { body.get_delay_scaling_factors(RT0, 0, false, CDB_PWR_TILE_SETTING_MAX, true); }),
              "pwr_setting >= 0 && pwr_setting < CDB_PWR_TILE_SETTING_MAX");
}

TEST(ScalingFactors, ComputationDataIsShapedOnFirstUse) {
    DYGR_FITTER_DELAY_INFO_BODY body;
    DYGR_DELAY d = ns(1, 1);
    body.add_scaling_factor_computation_data(RT1, S1, d);
    const auto& data = body.get_scaling_factor_computation_data();
    // The first delay added shapes the whole table, two route types by two settings, and lands
    // only in the cell it names.
    ASSERT_EQ(data.size(), 2u);
    ASSERT_EQ(data[1].size(), 2u);
    EXPECT_EQ(data[1][1].size(), 1u);
    DYGR_DELAY bad;
    EXPECT_EQ(internal_error_of([&] { body.add_scaling_factor_computation_data(RT0, S0, bad); }), "delay.is_legal()");
}

}  // namespace
