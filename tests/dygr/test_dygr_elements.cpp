// Delay elements: set-once setters with their condition texts, the fallback
// of setting 1 to setting 0, wire positions, ID groups and RC samples.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "dygr_fitter_delay_element.h"
#include "dev_die_info.h"
#include "dygr_test_support.h"

using namespace dygrtest;

namespace {

const DEV_ELEMENT_ENUM kWire = DEV_ELEMENT_LAB_LINE;
const DEV_ROUTING_SWITCH_ENUM kDriver = DEV_ROUTING_SWITCH_DUMMY;

std::unique_ptr<DYGR_FITTER_DELAY_ELEMENT> make(DYGR_TIMING_PATTERN_ENUM p) {
    return std::unique_ptr<DYGR_FITTER_DELAY_ELEMENT>(DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(p, kWire));
}

TEST(DelayElementFactory, MakesTheClassOfThePattern) {
    EXPECT_NE(make(DYGR_TIMING_PATTERN_CONSTANT)->cast_to_constant_pattern(), nullptr);
    EXPECT_NE(make(DYGR_TIMING_PATTERN_ID)->cast_to_id_pattern(), nullptr);
    EXPECT_NE(make(DYGR_TIMING_PATTERN_RC)->cast_to_rc_pattern(), nullptr);
    EXPECT_EQ(make(DYGR_TIMING_PATTERN_RC)->cast_to_id_pattern(), nullptr);
    EXPECT_EQ(make(DYGR_TIMING_PATTERN_ID)->get_element_enum(), kWire);
    EXPECT_EQ(internal_error_of([] { make(DYGR_TIMING_PATTERN_INVALID); }),
              "pattern_type > DYGR_TIMING_PATTERN_INVALID && pattern_type < NUM_DYGR_TIMING_PATTERNS");
    EXPECT_EQ(internal_error_of([] { DYGR_FITTER_DELAY_ELEMENT_CONSTANT e(DEV_ELEMENT_INVALID); }),
              "element_type >= 0 && element_type < DEV_ELEMENT_MAX && element_type != DEV_ELEMENT_INVALID");
}

TEST(DelayElementBase, SettersSetOnce) {
    auto e = make(DYGR_TIMING_PATTERN_CONSTANT);
    e->set_average_linear_delays(ns(1, 2), S0);
    EXPECT_EQ(e->get_average_linear_delays(S1), ns(1, 2));  // setting 1 falls back
    EXPECT_EQ(internal_error_of([&] { e->set_average_linear_delays(ns(3, 3), S0); }),
              "! m_average_linear_delays[pwr_setting].is_legal()");
    EXPECT_EQ(internal_error_of([&] { e->set_average_linear_delays(DYGR_DELAY(), S1); }),
              "average_linear_delays.is_legal()");
    e->set_minimum_length(2);
    EXPECT_EQ(internal_error_of([&] { e->set_minimum_length(3); }), "m_minimum_length == -1");
    EXPECT_EQ(internal_error_of([&] { e->get_maximum_length(); }), "m_maximum_length >= 0");
    e->set_representative_full_length(0);
    EXPECT_FALSE(e->has_valid_representative_full_length());
    EXPECT_EQ(internal_error_of([&] { e->get_representative_full_length(); }), "m_representative_full_length > 0");
    EXPECT_EQ(internal_error_of([&] { e->get_parent_fitter_delay_body_ptr(); }), "m_parent_fitter_delay_body_ptr != 0");
    EXPECT_EQ(internal_error_of([&] { e->set_parent_fitter_delay_body_ptr(nullptr); }), "parent_ptr != 0");
}

TEST(DelayElementBase, FanoutEffectsAreCheckedAndSetOnce) {
    auto e = make(DYGR_TIMING_PATTERN_CONSTANT);
    e->add_fanout_effect_delay(DEV_ELEMENT_LOCAL, ns(0.1f, 0.2f));
    EXPECT_TRUE(e->has_fanout_effect_delay_of_element(DEV_ELEMENT_LOCAL));
    EXPECT_EQ(e->get_fanout_effect_delay_of_element(DEV_ELEMENT_LOCAL), ns(0.1f, 0.2f));
    EXPECT_EQ(internal_error_of([&] { e->add_fanout_effect_delay(DEV_ELEMENT_LOCAL, ns(1, 1)); }),
              "!has_fanout_effect_delay_of_element(to_elem)");
    EXPECT_NE(internal_error_of([&] { e->add_fanout_effect_delay(DEV_ELEMENT_H3, DYGR_DELAY(-1e-12f, 0)); }), "");
    EXPECT_EQ(internal_error_of([&] { e->get_fanout_effect_delay_of_element(DEV_ELEMENT_H3); }),
              "hash_elem_iter != m_fanout_effect_delays.end()");
    EXPECT_EQ(internal_error_of([&] { e->has_fanout_effect_delay_of_element(DEV_ELEMENT_MAX); }),
              "element_type >= 0 && element_type < DEV_ELEMENT_MAX");
}

TEST(DelayElementBase, WirePositionsGrowOnDemand) {
    auto e = make(DYGR_TIMING_PATTERN_CONSTANT);
    e->set_maximum_length(4);
    ASSERT_EQ(e->get_wire_position_delays().size(), 5u);
    for (int p = 0; p < 5; ++p) EXPECT_FALSE(e->has_wire_position_delay_at_pos(p));
    e->add_wire_position_delay(7, ns(1, 1));
    ASSERT_EQ(e->get_wire_position_delays().size(), 8u);
    EXPECT_FALSE(e->has_wire_position_delay_at_pos(5));
    EXPECT_FALSE(e->has_wire_position_delay_at_pos(6));
    EXPECT_TRUE(e->has_wire_position_delay_at_pos(7));
    // Outside the vector there is no delay, and no access beyond it.
    EXPECT_FALSE(e->has_wire_position_delay_at_pos(8));
    EXPECT_FALSE(e->has_wire_position_delay_at_pos(-1));
    EXPECT_FALSE(e->get_wire_position_delay(100).is_legal());
    e->add_wire_position_delay(7, ns(2, 2));  // replaced
    EXPECT_EQ(e->get_wire_position_delay(7), ns(2, 2));
}

TEST(DelayElementId, GroupsHoldOneDelayPerSettingAndEachGidJoinsOne) {
    DYGR_FITTER_DELAY_ELEMENT_ID e(kWire);
    int g0 = e.add_new_group_id();
    int g1 = e.add_new_group_id();
    EXPECT_EQ(g0, 0);
    EXPECT_EQ(g1, 1);
    e.add_simple_delays(g0, ns(1, 2), S0);
    e.add_gid_to_group_id(10, g0);
    e.add_gid_to_group_id(11, g1);
    EXPECT_EQ(e.get_simple_delays(10, S1), ns(1, 2));
    EXPECT_TRUE(e.has_simple_delays(10u));
    EXPECT_FALSE(e.has_simple_delays(11u));  // group without setting 0
    EXPECT_FALSE(e.has_simple_delays(12u));  // no group
    EXPECT_FALSE(e.has_simple_delays_by_group_id(-1));
    EXPECT_FALSE(e.has_simple_delays_by_group_id(2));
    EXPECT_EQ(internal_error_of([&] { e.add_gid_to_group_id(10, g1); }), "hash_iter == m_gid_to_group_id_map.end()");
    EXPECT_EQ(internal_error_of([&] { e.add_gid_to_group_id(DEV_ILLEGAL_GLOBAL_ID, g1); }),
              "gid != DEV_ILLEGAL_GLOBAL_ID");
    EXPECT_EQ(internal_error_of([&] { e.add_simple_delays(2, ns(1, 1), S0); }),
              "group_id >= 0 && group_id < static_cast<int>(get_num_group_ids())");
    EXPECT_EQ(internal_error_of([&] { e.add_simple_delays(g0, ns(1, 1), S0); }),
              "! m_vector_of_simple_delays[group_id][pwr_setting].is_legal()");
    EXPECT_EQ(internal_error_of([&] { e.get_simple_delays(11, S0); }), "delay_value.is_legal()");
    EXPECT_EQ(internal_error_of([&] { e.get_simple_delays(12, S0); }), "has_gid_to_group_id_mapping (gid)");
    EXPECT_EQ(e.get_group_id_to_gid_mmap().count(g0), 1u);
}

// Samples at rc 1 and 3 with (1, 2) ns and (3, 6) ns.
class RcElement : public ::testing::Test {
protected:
    void SetUp() override {
        e.add_simple_delays(4, kDriver, 3.0f, ns(3, 6), 7, S0, false);
        e.add_simple_delays(4, kDriver, 1.0f, ns(1, 2), 5, S0, false);
    }
    DYGR_FITTER_DELAY_ELEMENT_RC e{kWire};
};

struct RC_CASE {
    float rc;
    bool has;
    bool exact;
};

TEST_F(RcElement, RangeExactnessAndInterpolation) {
    const RC_CASE cases[] = {{0.5f, false, false}, {1.0f, true, true}, {2.0f, true, false},
                             {3.0f, true, true},   {3.5f, false, false}};
    for (const RC_CASE& c : cases) {
        EXPECT_EQ(e.has_simple_delays(4, kDriver, c.rc), c.has) << c.rc;
        EXPECT_EQ(e.has_exact_simple_delays(4, kDriver, c.rc), c.exact) << c.rc;
    }
    DYGR_DELAY mid = e.get_simple_delays(4, kDriver, 2.0f, S0);
    EXPECT_NEAR(mid.rise_delay, 2e-9, 1e-15);
    EXPECT_NEAR(mid.fall_delay, 4e-9, 1e-15);
    EXPECT_EQ(e.get_simple_delays(4, kDriver, 1.0f, S1), ns(1, 2));
    EXPECT_EQ(internal_error_of([&] { e.get_simple_delays(4, kDriver, 3.5f, S0); }),
              "first_pair.first <= rc && last_pair.first >= rc");
    EXPECT_EQ(internal_error_of([&] { e.get_simple_delays(5, kDriver, 1.0f, S0); }),
              "hash_iter != m_hash_of_vec_of_simple_delays.end()");
    EXPECT_FALSE(e.has_simple_delays(5, kDriver, 1.0f));
    EXPECT_TRUE(e.is_length_used(4));
    EXPECT_TRUE(e.is_driver_used(kDriver));
}

TEST_F(RcElement, SamplesStaySortedAndRepeatsFollowTheFlag) {
    e.add_simple_delays(4, kDriver, 2.0f, ns(2, 2), 6, S0, false);
    const auto& list = e.get_rc_to_delays_function(4, kDriver);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].first, 1.0f);
    EXPECT_EQ(list[1].first, 2.0f);
    EXPECT_EQ(list[2].first, 3.0f);
    e.add_simple_delays(4, kDriver, 1.0f, ns(9, 9), 99, S1, false);  // fills setting 1 of the sample
    EXPECT_EQ(list[0].second.second[S1], ns(9, 9));
    EXPECT_EQ(list[0].second.first, 5);  // keeps its wire class
    EXPECT_EQ(internal_error_of([&] { e.add_simple_delays(4, kDriver, 1.0f, ns(8, 8), 5, S0, false); }),
              "!multi_delay[pwr_setting].is_legal()");
    e.add_simple_delays(4, kDriver, 1.0f, ns(8, 8), 5, S0, true);  // tolerated: the first value stays
    EXPECT_EQ(list[0].second.second[S0], ns(1, 2));
    EXPECT_NE(internal_error_of([&] { e.add_simple_delays(4, kDriver, std::nanf(""), ns(1, 1), 5, S0, false); }), "");
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(RcElement, InterpolationUsesASettingOnlyWhenBothSamplesHoldIt) {
    // Only the lower sample has setting 1: both ends come from setting 0.
    e.add_simple_delays(4, kDriver, 1.0f, ns(10, 10), 5, S1, false);
    DYGR_DELAY mid = e.get_simple_delays(4, kDriver, 2.0f, S1);
    EXPECT_NEAR(mid.rise_delay, 2e-9, 1e-15);
    e.add_simple_delays(4, kDriver, 3.0f, ns(20, 20), 7, S1, false);
    mid = e.get_simple_delays(4, kDriver, 2.0f, S1);
    EXPECT_NEAR(mid.rise_delay, 15e-9, 1e-14);
}

}  // namespace
