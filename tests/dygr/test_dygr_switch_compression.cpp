// The builder's switch-delay compression: the resolution that leaves at most
// 1000 distinct delays, rounding half away from zero, the conversion of old
// ids, and the switch properties, lookup and resolution the body receives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_builder_test_support.h"
#include "dygr_chain_die.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using dygrtest::error_of;

// The three outputs of one compression: conv is indexed by old id and gives an index into lookup,
// which holds whole picoseconds. The resolution starts at -1, a value no case expects, so a call
// that left it alone would show.
struct COMPRESSED {
    std::vector<uint16_t> conv;
    std::vector<int32_t> lookup;
    int32_t resolution = -1;
};

// The compression is a static function of the builder, so these tests need neither a device nor a
// body.
COMPRESSED compress(const std::vector<float>& delays) {
    COMPRESSED c;
    BUILDER::compress_switch_delays(delays, c.conv, c.lookup, c.resolution);
    return c;
}

// Delays of first, first + step, ... (n values) in picoseconds.
std::vector<float> series(int first, int step, int n) {
    // Each delay is computed from its own integer, not by adding the step repeatedly, so float
    // error does not build up along a series of thousands of values.
    std::vector<float> d;
    for (int i = 0; i < n; ++i) d.push_back(static_cast<float>(first + i * step) * 1e-12f);
    return d;
}

// With few values the resolution stays at 1 ps, even for an empty table, whose lookup and
// conversion are both empty.
TEST(DygrSwitchCompression, SmallTablesKeepOnePicosecond) {
    struct CASE {
        const char* name;
        std::vector<float> delays;
        std::vector<int32_t> lookup;
        std::vector<uint16_t> conv;
    };
    // The lookup is sorted while conv keeps the order of the old ids. In the first case old id 0
    // holds 30 ps, the largest of three, so conv[0] is 2. In the third, 3.2, 2.8 and 3 ps all
    // round to 3 and share index 0.
    const CASE cases[] = {
        {"sorted distinct values", {30e-12f, 10e-12f, 20e-12f}, {10, 20, 30}, {2, 0, 1}},
        // Half away from zero on both sides of it.
        {"negative delays", {-2.6e-12f, -2.4e-12f, 2.6e-12f, 2.4e-12f}, {-3, -2, 2, 3}, {0, 1, 3, 2}},
        {"ids falling on one value share it", {3.2e-12f, 2.8e-12f, 7e-12f, 3e-12f}, {3, 7}, {0, 0, 1, 0}},
        {"an empty table", {}, {}, {}},
    };
    for (const CASE& c : cases) {
        const COMPRESSED got = compress(c.delays);
        EXPECT_EQ(1, got.resolution) << c.name;
        EXPECT_EQ(c.lookup, got.lookup) << c.name;
        EXPECT_EQ(c.conv, got.conv) << c.name;
    }
}

// Every old id keeps a delay within half the resolution of its own, and the
// compressed values are distinct, ascending multiples of the resolution.
TEST(DygrSwitchCompression, TheResolutionDoublesWhileMoreThan1000ValuesRemain) {
    struct CASE {
        int first, step, n;
        int resolution;
    };
    // The limit counts distinct rounded values, not ids. 0 to 999 ps are exactly 1000 values and
    // stay at 1 ps; one more forces 2 ps, which leaves 501 (0 to 500 steps). 0 to 2999 ps still
    // give 1501 values at 2 ps, then 751 at 4 ps. 0 to 7995 ps reach exactly 1000 values at 8 ps,
    // since 7995 / 8 rounds to 999.
    const CASE cases[] = {{0, 1, 1000, 1}, {0, 1, 1001, 2}, {-500, 1, 1001, 2}, {0, 1, 3000, 4},
                          {0, 1, 7996, 8}, {100, 3, 2500, 8}};
    for (const CASE& c : cases) {
        const std::vector<float> delays = series(c.first, c.step, c.n);
        MSG_CAPTURE capture;
        const COMPRESSED got = compress(delays);
        const std::string name = std::to_string(c.n) + " values from " + std::to_string(c.first);
        EXPECT_EQ(c.resolution, got.resolution) << name;
        EXPECT_LE(got.lookup.size(), 1000u) << name;
        // The logged count and resolution must be those of the final table, not only of a round
        // that was given up.
        EXPECT_TRUE(capture.has_debug("number of switches = " + std::to_string(got.lookup.size()))) << name;
        EXPECT_TRUE(capture.has_debug("resolution = " + std::to_string(c.resolution) + " ps")) << name;
        for (std::size_t i = 1; i < got.lookup.size(); ++i) EXPECT_LT(got.lookup[i - 1], got.lookup[i]) << name;
        for (int32_t v : got.lookup) EXPECT_EQ(0, v % c.resolution) << name << " " << v;
        ASSERT_EQ(delays.size(), got.conv.size()) << name;
        for (std::size_t id = 0; id < delays.size(); ++id) {
            // Checked with ASSERT because the next statement uses the converted id as an index.
            ASSERT_LT(got.conv[id], got.lookup.size());
            // The integer division makes the bound 0 at 1 ps, so delays must come back unchanged
            // there. At 2 ps it is 1: an odd delay lies halfway between two multiples and moves by
            // exactly 1 ps.
            EXPECT_LE(std::abs(got.lookup[got.conv[id]] - (c.first + static_cast<int>(id) * c.step)),
                      c.resolution / 2)
                << name << " id " << id;
        }
    }
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), compress(series(0, 1, 3)).lookup);
    const COMPRESSED thousand = compress(series(0, 1, 1000));
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(i, thousand.lookup[i]);
}

// 0 to 7999 ps give 1001 values at 8 ps (7996 ps and above round to 1000 x 8 ps).
// The lookup holds each compressed delay as its rounded value times the
// resolution in whole picoseconds, exactly. Taken in 32-bit floats and
// truncated (value x r / 1e-12) many values would land one picosecond low
// (61 ps as 60 at 1 ps): the table shows such values at every resolution.
TEST(DygrSwitchCompression, TheLookupHoldsTheExactProductWhereAFloatProductTruncatesLow) {
    struct CASE {
        int values;  // 0, 1, ... ps
        int resolution;
    };
    // Each count is chosen so that the resolution before it leaves too many values: 1900 delays
    // exceed 1000 at 1 ps but give 951 at 2 ps, and 7900 give 1976 at 4 ps but 988 at 8 ps.
    for (const CASE& c : {CASE{1000, 1}, CASE{1900, 2}, CASE{3900, 4}, CASE{7900, 8}}) {
        const COMPRESSED got = compress(series(0, 1, c.values));
        // The exact values below are index times resolution, so the wrong resolution would make
        // every later comparison meaningless.
        ASSERT_EQ(c.resolution, got.resolution);
        const float r = 1e-12f * static_cast<float>(c.resolution);
        int float_low = 0;
        for (std::size_t i = 0; i < got.lookup.size(); ++i) {
            // The set values at this resolution are 0, 1, 2, ... (every step is taken).
            const int32_t exact = static_cast<int32_t>(i) * c.resolution;
            EXPECT_EQ(exact, got.lookup[i]) << c.resolution << " ps, value " << i;
            const float product = static_cast<float>(i) * r;
            const auto truncated = static_cast<int32_t>(product / 1e-12f);
            if (truncated != exact) ++float_low;
        }
        // At least one value must differ under float truncation; otherwise the equality above
        // could not tell the exact product from the truncated one.
        EXPECT_GT(float_low, 0) << c.resolution << " ps";
    }
}

// At 8 ps 1001 values remain, so the resolution doubles once more to 16 ps, where 7999 / 16 rounds
// to 500 and 501 values are left. The limit is checked only after that, which is why the results
// are logged before the build stops.
TEST(DygrSwitchCompression, MoreThan1000ValuesAt8PicosecondsStopTheBuild) {
    MSG_CAPTURE capture;
    EXPECT_EQ("resolution <= MAX_DELAY_RESOLUTION", error_of([] { compress(series(0, 1, 8000)); }));
    EXPECT_TRUE(capture.has_debug("number of switches = 501"));
    EXPECT_TRUE(capture.has_debug("switch delay compression results:"));
    EXPECT_TRUE(capture.has_debug("resolution = 16 ps"));
}

// ---- the body's switch properties ----

struct FINISH_RUN {
    // The body is made from the device, and the builder receives plain pointers to the body and
    // the options. The members are therefore declared in that order, so that the builder is
    // destroyed first. The sampling option is set before the builder is created.
    explicit FINISH_RUN(bool wc_sampling) : device(dygrtest::family_options(6), die().t), body(device.new_body()) {
        options.m_use_wire_class_switch_sampling = wc_sampling;
        builder.reset(new BUILDER(body.get(), &options));
        // Ids 0, 1, 2 hold 30, 10 and 20 ps: compressed, 2, 0 and 1.
        for (int ps : {30, 10, 20}) builder->get_switch_delay_id(ps);
    }
    // Static because the constructor calls it in its initialiser list, before any member exists.
    static dygrtest::CHAIN_DIE die() {
        dygrtest::CHAIN_DIE d(6);
        d.edge(d.add(DEV_ELEMENT_LE_BUFFER, 2, 2), d.add(DEV_ELEMENT_LAB_LINE, 2, 2));
        return d;
    }
    dygrtest::PROFILE_DEVICE device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    BUILDER::BUILDER_OPTIONS options;
    std::unique_ptr<BUILDER> builder;
};

// Passing -1 for both ids of a setting leaves that setting unset.
DYGR_MULTI_DELAY_ID_PAIR ids(int rise0, int fall0, int rise1, int fall1) {
    DYGR_MULTI_DELAY_ID_PAIR m;
    m[0] = DYGR_DELAY_ID_PAIR(static_cast<int16_t>(rise0), static_cast<int16_t>(fall0));
    m[1] = DYGR_DELAY_ID_PAIR(static_cast<int16_t>(rise1), static_cast<int16_t>(fall1));
    return m;
}

void expect_ids(const DYGR_DELAY_ID_PAIR& got, int rise, int fall, const std::string& what) {
    EXPECT_EQ(rise, got.rise_delay_id) << what;
    EXPECT_EQ(fall, got.fall_delay_id) << what;
}

// Wire-class sampling is off here, so entries with ids for the second setting only are accepted;
// RefusedSwitchMaps has the same kind of entry refused with sampling on. The conversion is 0 to 2,
// 1 to 0 and 2 to 1, so ids(0, 1, 2, 2) must arrive as 2, 0 and 1, 1.
TEST(DygrSwitchCompression, TheBodyGetsRenumberedPropertiesOfTheSettingsTheyHave) {
    cfg_test_clear_all();
    FINISH_RUN run(false);
    ASSERT_TRUE(run.device.ready());
    BUILDER::SWITCH_MAP re_pairs;
    re_pairs[DYGR_ELEM_PAIR(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE)].delay_id = ids(0, 1, 2, 2);
    re_pairs[DYGR_ELEM_PAIR(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE)].is_front_delay_lumped = true;
    // Ids of the second setting only: no element-pair property.
    re_pairs[DYGR_ELEM_PAIR(DEV_ELEMENT_V4, DEV_ELEMENT_LAB_LINE)].delay_id = ids(-1, -1, 1, 1);
    BUILDER::GID_SWITCH_MAP gids;
    gids[{7u, 8u}] = ids(1, 2, -1, -1);
    gids[{9u, 10u}] = ids(-1, -1, 0, 2);
    BUILDER::WCID_SWITCH_MAP wcids;
    wcids[{3, 4}] = ids(2, 1, 0, 0);
    wcids[{5, 6}] = ids(-1, -1, 1, 0);
    // The call rewrites the three maps in place as well as filling the body, so from here on they
    // no longer hold the ids set above.
    run.builder->finish_switch_delays(re_pairs, gids, wcids);

    EXPECT_EQ((std::vector<uint16_t>{2, 0, 1}), run.builder->get_id_conv_lookup());
    EXPECT_EQ((std::vector<int32_t>{10, 20, 30}), run.body->get_switch_delay_lookup());
    EXPECT_EQ(1, run.body->get_switch_delay_resolution());
    // The maps hold the compressed ids; unset ids stay unset.
    expect_ids(re_pairs.begin()->second.delay_id[0], 2, 0, "H4 map, setting 0");
    // begin() is the H4 entry, because its pair sorts ahead of the V4 one.
    expect_ids(re_pairs.begin()->second.delay_id[1], 1, 1, "H4 map, setting 1");
    // An unset id must bypass the conversion, as -1 is no index into the lookup.
    expect_ids(gids[{9u, 10u}][0], -1, -1, "gid map, setting 0");

    ASSERT_TRUE(run.body->has_switch_property(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE));
    const DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY& p =
        run.body->get_switch_property(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE);
    EXPECT_TRUE(p.is_front_delay_lumped);
    expect_ids(p.delay_id[0], 2, 0, "H4 setting 0");
    expect_ids(p.delay_id[1], 1, 1, "H4 setting 1");
    EXPECT_FALSE(run.body->has_switch_property(DEV_ELEMENT_V4, DEV_ELEMENT_LAB_LINE));

    const DYGR_MULTI_DELAY_ID_PAIR& g1 = run.body->get_gid_based_switch_property(7u, 8u);
    expect_ids(g1[0], 0, 1, "gid 7 setting 0");
    EXPECT_FALSE(g1[1].is_legal());
    // Unlike the element pair V4 -> LAB_LINE, a gid pair with ids for the second setting only
    // still reaches the body, its first setting left unset. The wire-class pair (5, 6) below
    // behaves the same way.
    const DYGR_MULTI_DELAY_ID_PAIR& g2 = run.body->get_gid_based_switch_property(9u, 10u);
    EXPECT_FALSE(g2[0].is_legal());
    expect_ids(g2[1], 2, 1, "gid 9 setting 1");
    const DYGR_MULTI_DELAY_ID_PAIR& w1 = run.body->get_rc_based_switch_property(3, 4);
    expect_ids(w1[0], 1, 0, "wcid 3 setting 0");
    expect_ids(w1[1], 2, 2, "wcid 3 setting 1");
    const DYGR_MULTI_DELAY_ID_PAIR& w2 = run.body->get_rc_based_switch_property(5, 6);
    EXPECT_FALSE(w2[0].is_legal());
    expect_ids(w2[1], 0, 2, "wcid 5 setting 1");
}

TEST(DygrSwitchCompression, RefusedSwitchMaps) {
    cfg_test_clear_all();
    struct CASE {
        const char* name;
        bool wc_sampling;
        int map;  // 0 element pairs, 1 gids, 2 wcids
        DYGR_MULTI_DELAY_ID_PAIR ids;
        const char* error;
    };
    // With wire-class sampling on, an entry of any of the three maps needs ids for the first
    // setting, whether or not the second has them.
    const char* const unset = "illegal switch/power mode combination";
    // Reported when an id falls outside the three-entry table. Only -1 counts as unset, so -2
    // reaches this check. In the case with 32000 the first three ids are valid, which shows that
    // the last id of the second setting is checked too.
    const char* const outside = "old_id >= 0 && old_id < static_cast<int>(m_id_conv_lookup.size())";
    const CASE cases[] = {
        {"element pair of setting 1 only", true, 0, ids(-1, -1, 0, 0), unset},
        {"gid pair of setting 1 only", true, 1, ids(-1, -1, 0, 0), unset},
        {"wcid pair of setting 1 only", true, 2, ids(-1, -1, 0, 0), unset},
        {"element pair without ids", true, 0, ids(-1, -1, -1, -1), unset},
        {"an id beyond the table", false, 0, ids(0, 3, -1, -1), outside},
        {"an id beyond the table in setting 1", false, 2, ids(0, 0, 1, 32000), outside},
        {"a negative id other than unset", false, 1, ids(-2, 0, -1, -1), outside},
    };
    for (const CASE& c : cases) {
        // A new run for each case, so that no ids or conversion table carry over from the one
        // before.
        FINISH_RUN run(c.wc_sampling);
        ASSERT_TRUE(run.device.ready());
        BUILDER::SWITCH_MAP re_pairs;
        BUILDER::GID_SWITCH_MAP gids;
        BUILDER::WCID_SWITCH_MAP wcids;
        // Only one map is filled per case, so the error can come from no other.
        if (c.map == 0) re_pairs[DYGR_ELEM_PAIR(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE)].delay_id = c.ids;
        if (c.map == 1) gids[{1u, 2u}] = c.ids;
        if (c.map == 2) wcids[{1, 2}] = c.ids;
        EXPECT_EQ(c.error, error_of([&] { run.builder->finish_switch_delays(re_pairs, gids, wcids); })) << c.name;
    }
}

}  // namespace
