// Delay elements: set-once setters with their condition texts, the fallback
// of setting 1 to setting 0, wire positions, ID groups and RC samples.
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dygr_fitter_delay_element.h"
#include "dev_die_info.h"
#include "dygr_test_support.h"

using namespace dygrtest;

namespace {

// Exercises the three kinds of delay element directly, without a device or builder. Most setters
// accept a value once and raise an internal error on a second try, so many tests set a value, read
// it back, then provoke the error and compare its condition text. The later tests cover the
// containers behind the elements: gids kept by group, the hash of length and driver, and delay
// samples sorted by rc with interpolation between them. Reading setting 1 falls back to setting 0
// where setting 1 is not filled, a rule that several tests rely on.
const DEV_ELEMENT_ENUM kWire = DEV_ELEMENT_LAB_LINE;
const DEV_ROUTING_SWITCH_ENUM kDriver = DEV_ROUTING_SWITCH_DUMMY;

// Wraps the factory's raw pointer at once, so the element is released even when a check in the
// test fails. The element type is fixed to kWire, as these tests vary only the pattern.
std::unique_ptr<DYGR_FITTER_DELAY_ELEMENT> make(DYGR_TIMING_PATTERN_ENUM p) {
    return std::unique_ptr<DYGR_FITTER_DELAY_ELEMENT>(DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(p, kWire));
}

TEST(DelayElementFactory, MakesTheClassOfThePattern) {
    EXPECT_NE(make(DYGR_TIMING_PATTERN_CONSTANT)->cast_to_constant_pattern(), nullptr);
    EXPECT_NE(make(DYGR_TIMING_PATTERN_ID)->cast_to_id_pattern(), nullptr);
    EXPECT_NE(make(DYGR_TIMING_PATTERN_RC)->cast_to_rc_pattern(), nullptr);
    // Casting to another pattern gives null and raises no error, so callers can use the casts to
    // ask which kind they hold.
    EXPECT_EQ(make(DYGR_TIMING_PATTERN_RC)->cast_to_id_pattern(), nullptr);
    EXPECT_EQ(make(DYGR_TIMING_PATTERN_ID)->get_element_enum(), kWire);
    // The condition text is compared whole, spacing included. Rewording a checked condition in the
    // element code therefore breaks these tests even if its meaning stays the same.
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
    // A default-constructed delay is illegal. Setting 1 is still empty here, so the error comes
    // from the check of the argument and not from the set-once rule.
    EXPECT_EQ(internal_error_of([&] { e->set_average_linear_delays(DYGR_DELAY(), S1); }),
              "average_linear_delays.is_legal()");
    e->set_minimum_length(2);
    // The value -1 marks a length that was never set, which is how the second call is noticed. The
    // maximum is still unset at this point, so its getter fails.
    EXPECT_EQ(internal_error_of([&] { e->set_minimum_length(3); }), "m_minimum_length == -1");
    EXPECT_EQ(internal_error_of([&] { e->get_maximum_length(); }), "m_maximum_length >= 0");
    // The setter accepts 0, but a usable representative length must be above 0. Callers have to
    // ask has_valid_representative_full_length before the getter, which raises an error for 0.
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
    // Only the rise delay is negative, which is enough to refuse the pair. The next check shows
    // that the refused call stored nothing for H3.
    EXPECT_NE(internal_error_of([&] { e->add_fanout_effect_delay(DEV_ELEMENT_H3, DYGR_DELAY(-1e-12f, 0)); }), "");
    EXPECT_EQ(internal_error_of([&] { e->get_fanout_effect_delay_of_element(DEV_ELEMENT_H3); }),
              "hash_elem_iter != m_fanout_effect_delays.end()");
    // DEV_ELEMENT_MAX is one past the last valid type. Even the query checks its range and raises
    // an error instead of answering false.
    EXPECT_EQ(internal_error_of([&] { e->has_fanout_effect_delay_of_element(DEV_ELEMENT_MAX); }),
              "element_type >= 0 && element_type < DEV_ELEMENT_MAX");
}

TEST(DelayElementBase, WirePositionsGrowOnDemand) {
    auto e = make(DYGR_TIMING_PATTERN_CONSTANT);
    // A maximum length of 4 makes five slots, positions 0 to 4, all without a delay. The maximum
    // is no limit for later additions: position 7 grows the vector to eight slots and leaves 5 and
    // 6 empty.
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
    // Unlike the set-once setters above, a wire position may be written again, and the last value
    // wins.
    e->add_wire_position_delay(7, ns(2, 2));  // replaced
    EXPECT_EQ(e->get_wire_position_delay(7), ns(2, 2));
}

TEST(DelayElementId, GroupsHoldOneDelayPerSettingAndEachGidJoinsOne) {
    DYGR_FITTER_DELAY_ELEMENT_ID e(kWire);
    // Group ids are handed out in sequence from 0, so they serve as indices. The valid range here
    // is 0 to 1, and 2 is the first id refused below.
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
    // A gid belongs to one group at most, and the map from gid to group rejects a second entry
    // even when the other group is still empty.
    EXPECT_EQ(internal_error_of([&] { e.add_gid_to_group_id(10, g1); }), "hash_iter == m_gid_to_group_id_map.end()");
    EXPECT_EQ(internal_error_of([&] { e.add_gid_to_group_id(DEV_ILLEGAL_GLOBAL_ID, g1); }),
              "gid != DEV_ILLEGAL_GLOBAL_ID");
    EXPECT_EQ(internal_error_of([&] { e.add_simple_delays(2, ns(1, 1), S0); }),
              "group_id >= 0 && group_id < static_cast<int>(get_num_group_ids())");
    EXPECT_EQ(internal_error_of([&] { e.add_simple_delays(g0, ns(1, 1), S0); }),
              "! m_vector_of_simple_delays[group_id][pwr_setting].is_legal()");
    // Gid 11 has a group without a delay, while gid 12 has no group at all. The two fail on
    // different conditions, which tells a missing delay from a missing mapping.
    EXPECT_EQ(internal_error_of([&] { e.get_simple_delays(11, S0); }), "delay_value.is_legal()");
    EXPECT_EQ(internal_error_of([&] { e.get_simple_delays(12, S0); }), "has_gid_to_group_id_mapping (gid)");
    EXPECT_EQ(e.get_group_id_to_gid_mmap().count(g0), 1u);
}

// The gids by group hold what a std::multimap<int, unsigned> given the same
// pairs holds, in its order (by group, a group's gids as added), however the
// pairs come: in group order, out of it, with groups repeated, read as one
// block from an archive; and keep it through copies and moves.
using PAIRS = std::vector<std::pair<int, unsigned>>;

// The reference for the expected order: a multimap places an equal key after those already there.
// Adding (2,1), (0,5), (1,9), (0,3) yields (0,5), (0,3), (1,9), (2,1), so 5 stays ahead of 3
// within group 0.
PAIRS multimap_order(const PAIRS& adds) {
    std::multimap<int, unsigned> m;
    for (const auto& a : adds) m.emplace(a.first, a.second);
    return PAIRS(m.begin(), m.end());
}
PAIRS pairs_of(const DYGR_GID_GROUPS& g) { return PAIRS(g.begin(), g.end()); }

TEST(DelayElementId, GidsByGroupKeepTheOrderOfAMultimap) {
    const std::vector<PAIRS> cases = {
        {},
        {{0, 5}},
        {{0, 5}, {0, 3}, {1, 9}, {2, 1}},                     // in group order
        {{2, 1}, {0, 5}, {1, 9}, {0, 3}, {2, 4}, {1, 2}},     // out of it, groups repeated
        {{3, 30}, {2, 20}, {1, 10}, {0, 0}},                  // descending
        {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {1, 5}, {2, 6}, {0, 7}},  // round robin, as n % k
    };
    for (const PAIRS& adds : cases) {
        SCOPED_TRACE(::testing::PrintToString(adds));
        const PAIRS want = multimap_order(adds);
        DYGR_GID_GROUPS g;
        for (const auto& a : adds) g.add(a.first, a.second);
        EXPECT_EQ(pairs_of(g), want);
        EXPECT_EQ(g.size(), want.size());
        // The range reaches past the groups in use, whose highest is 3, so that absent groups are
        // asked for as well. They must give an empty range and a count of 0.
        for (int group = -1; group <= 4; ++group) {
            PAIRS in_group;
            for (const auto& w : want)
                if (w.first == group) in_group.push_back(w);
            auto range = g.equal_range(group);
            EXPECT_EQ(PAIRS(range.first, range.second), in_group) << group;
            EXPECT_EQ(g.count(group), in_group.size()) << group;
        }
        // Copies and moves, taken before the pairs were looked at.
        DYGR_GID_GROUPS fresh;
        // A second container is filled because g has already been read. Copying and then moving
        // fresh before anyone iterates over it checks that pairs not yet put in order survive
        // both.
        for (const auto& a : adds) fresh.add(a.first, a.second);
        DYGR_GID_GROUPS copy(fresh);
        EXPECT_EQ(pairs_of(copy), want);
        DYGR_GID_GROUPS moved(std::move(fresh));
        EXPECT_EQ(pairs_of(moved), want);
        // The standard containers in general leave a moved-from object unspecified; this one is
        // expected to be empty and ready for new pairs.
        EXPECT_TRUE(fresh.empty());
        fresh.add(7, 70);  // a container moved from stays usable
        EXPECT_EQ(pairs_of(fresh), (PAIRS{{7, 70}}));
        DYGR_GID_GROUPS assigned;
        // The target starts with a pair of its own, so an assignment that merged instead of
        // replacing would be caught.
        assigned.add(9, 9);
        assigned = moved;
        EXPECT_TRUE(assigned == moved);
        EXPECT_EQ(pairs_of(assigned), want);

        // The same pairs as an archive's block of (group, gid) words.
        std::vector<unsigned char> block(adds.size() * 8);
        // Each pair takes eight bytes, the group in the first four and the gid in the next four,
        // in the machine's byte order. Pair 2 thus fills bytes 16 to 23. Copying with memcpy
        // avoids assuming any alignment of the byte buffer.
        for (std::size_t i = 0; i < adds.size(); ++i) {
            std::memcpy(&block[i * 8], &adds[i].first, 4);
            std::memcpy(&block[i * 8 + 4], &adds[i].second, 4);
        }
        DYGR_GID_GROUPS read;
        // The reset comes first and is told the number of pairs, then take_block reads that many
        // from the buffer. The empty case passes a count of 0 and must give an empty container.
        PDB_KEYED_TRAITS<DYGR_GID_GROUPS>::reset(read, static_cast<unsigned>(adds.size()));
        PDB_KEYED_TRAITS<DYGR_GID_GROUPS>::take_block(read, block.data(), static_cast<unsigned>(adds.size()));
        EXPECT_EQ(pairs_of(read), want);
    }
}

TEST(DelayElementId, GidMapsCopiedOrMovedKeepTheirEntries) {
    DYGR_FITTER_DELAY_ELEMENT_ID e(kWire);
    const int g0 = e.add_new_group_id();
    const int g1 = e.add_new_group_id();
    // Multiples of 3 go to g0 and the rest to g1. Of the gids 0 to 999, 334 are multiples of 3,
    // which leaves 666; gid 999 is the last one in g0.
    for (unsigned gid = 0; gid < 1000; ++gid) e.add_gid_to_group_id(gid, gid % 3 ? g1 : g0);
    DYGR_FITTER_DELAY_ELEMENT_ID copy(e);
    EXPECT_EQ(copy.get_gid_to_group_id_map(), e.get_gid_to_group_id_map());
    EXPECT_EQ(copy.get_group_id_to_gid_mmap(), e.get_group_id_to_gid_mmap());
    DYGR_FITTER_DELAY_ELEMENT_ID other(kWire);
    other.add_new_group_id();
    other.add_gid_to_group_id(5000, 0);
    other = copy;  // the copy's entries replace other's
    EXPECT_EQ(other.get_gid_to_group_id_map(), e.get_gid_to_group_id_map());
    // The move comes after the assignment because it takes the entries out of copy. The results
    // are compared with e, which nothing has modified since it was filled.
    DYGR_FITTER_DELAY_ELEMENT_ID moved(std::move(copy));
    EXPECT_EQ(moved.get_gid_to_group_id_map(), e.get_gid_to_group_id_map());
    EXPECT_EQ(moved.get_group_id_to_gid_mmap().count(g0), 334u);
    EXPECT_EQ(moved.get_group_id_to_gid_mmap().count(g1), 666u);
    EXPECT_EQ(moved.get_gid_to_group_id_map().at(999), g0);
}

// The RC key hash is 37 * driver + length, for any two values an archive
// may hold (no int overflow on the way).
TEST(DelayElementRc, KeyHashIsThirtySevenDriversPlusTheLength) {
    // The driver is held as a long long so that the table can carry values that name no
    // enumerator; it is cast to the enum only when the key is made.
    struct ROW {
        int length;
        long long driver;
    };
    // The fourth row gives 37 * 1900671690 = 70324852530 before the length is added, far beyond a
    // 32-bit int. The rows with a negative length check that the sum is formed signed and
    // converted last: length -3 with driver 2 gives 71.
    const ROW rows[] = {{4, 30}, {0, 0}, {-3, 2}, {INT_MAX, 1900671690}, {INT_MIN, 0x7fffffff}, {-1, 0}};
    for (const ROW& r : rows) {
        const DYGR_RC_KEY key(r.length, static_cast<DEV_ROUTING_SWITCH_ENUM>(r.driver));
        // The expected value uses the driver as the key holds it, after the conversion to the
        // enum, and not the number in the row.
        EXPECT_EQ(DYGR_RC_KEY_HASH()(key), static_cast<std::size_t>(37 * static_cast<long long>(key.second) + r.length))
            << r.length << " " << r.driver;
    }
    EXPECT_EQ(DYGR_RC_KEY_HASH()({4, static_cast<DEV_ROUTING_SWITCH_ENUM>(30)}), 37u * 30u + 4u);
}

// Samples at rc 1 and 3 with (1, 2) ns and (3, 6) ns.
class RcElement : public ::testing::Test {
protected:
    // The sample at rc 3 is added before the one at rc 1, so the sorted order seen by the tests
    // cannot come from the order of insertion. The numbers 7 and 5 are the samples' wire classes.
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
    // Both ends of the sampled range count as inside it, and beyond them there is no
    // extrapolation. A value between two samples is available but not exact.
    const RC_CASE cases[] = {{0.5f, false, false}, {1.0f, true, true}, {2.0f, true, false},
                             {3.0f, true, true},   {3.5f, false, false}};
    for (const RC_CASE& c : cases) {
        EXPECT_EQ(e.has_simple_delays(4, kDriver, c.rc), c.has) << c.rc;
        EXPECT_EQ(e.has_exact_simple_delays(4, kDriver, c.rc), c.exact) << c.rc;
    }
    // At rc 2, halfway between the samples, the rise delay is 1 + (3 - 1) / 2 = 2 ns and the fall
    // delay 2 + (6 - 2) / 2 = 4 ns.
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
    // This is a reference to the element's own list, so the checks further down see the later
    // additions without fetching it again.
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
    // With the last argument true a repeated sample is dropped without an error; with false, as
    // just above, the same repeat is refused.
    e.add_simple_delays(4, kDriver, 1.0f, ns(8, 8), 5, S0, true);  // tolerated: the first value stays
    EXPECT_EQ(list[0].second.second[S0], ns(1, 2));
    // A NaN compares false with every rc and would have no place in a sorted list, so it must be
    // refused without leaving an entry behind.
    EXPECT_NE(internal_error_of([&] { e.add_simple_delays(4, kDriver, std::nanf(""), ns(1, 1), 5, S0, false); }), "");
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(RcElement, InterpolationUsesASettingOnlyWhenBothSamplesHoldIt) {
    // Only the lower sample has setting 1: both ends come from setting 0.
    e.add_simple_delays(4, kDriver, 1.0f, ns(10, 10), 5, S1, false);
    // Mixing the settings would give (10 + 3) / 2 = 6.5 ns. The expected 2 ns is the midpoint of 1
    // and 3 from setting 0.
    DYGR_DELAY mid = e.get_simple_delays(4, kDriver, 2.0f, S1);
    EXPECT_NEAR(mid.rise_delay, 2e-9, 1e-15);
    e.add_simple_delays(4, kDriver, 3.0f, ns(20, 20), 7, S1, false);
    mid = e.get_simple_delays(4, kDriver, 2.0f, S1);
    // Now both samples hold setting 1, so its own values apply: halfway between 10 and 20 is 15
    // ns.
    EXPECT_NEAR(mid.rise_delay, 15e-9, 1e-14);
}

}  // namespace
