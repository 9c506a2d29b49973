// The delay builder's route sources and sinks, connection matrices,
// forbidden drivers and good switch sources over the profile dies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dygr_builder_test_support.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using dygrtest::PROFILE_DEVICE;
using dygrtest::family_options;

struct CONN_CASE {
    const char* name;
    int family;  // internal family (base family from the catalogue)
    int base;    // 0: the catalogue's
    // Sampled connections by group: J (H4 to WIRE_MUX), K (IO_DATAIN to H24), G (H4 to H24).
    bool j, k, g;
    bool lim_sneak_forbidden;
    int few_elements_threshold;  // periphery types below it are no good switch sources (0: none)
};

void PrintTo(const CONN_CASE& c, std::ostream* os) { *os << c.name; }

class DygrConnectivity : public ::testing::TestWithParam<CONN_CASE> {
protected:
    void SetUp() override {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    }
    void TearDown() override { cfg_test_clear_all(); }
};

TEST_P(DygrConnectivity, MatricesSourcesAndDriversFollowTheFamily) {
    const CONN_CASE& c = GetParam();
    PROFILE_DEVICE device(family_options(c.family, c.base));
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER b(body.get(), &options);
    b.build();
    // Families that copy their core connectivity from the graph have no fixed groups to show.
    const bool copies_core = c.family == 14 || c.family == 50 || c.family == 48;
    if (!copies_core) {
        EXPECT_EQ(c.j, b.is_sampled_connection(DEV_ELEMENT_H4, DEV_ELEMENT_WIRE_MUX));
        EXPECT_EQ(c.k, b.is_sampled_connection(DEV_ELEMENT_IO_DATAIN, DEV_ELEMENT_H24));
        EXPECT_EQ(c.g, b.is_sampled_connection(DEV_ELEMENT_H4, DEV_ELEMENT_H24));
        // Physical only.
        EXPECT_FALSE(b.is_sampled_connection(DEV_ELEMENT_H4, DEV_ELEMENT_V4));
    }
    EXPECT_TRUE(b.is_physical_connection(DEV_ELEMENT_H4, DEV_ELEMENT_V4));
    EXPECT_TRUE(b.is_sampled_connection(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LAB_LINE));
    // Sampled connections are physical ones; every route source reaches LAB lines.
    for (int f = 1; f < DEV_ELEMENT_MAX; ++f) {
        if (b.get_route_src().test(f)) {
            EXPECT_TRUE(b.is_sampled_connection(static_cast<DEV_ELEMENT_ENUM>(f), DEV_ELEMENT_LAB_LINE)) << f;
        }
    }
    // With clock buffers LAB_CLK goes through them, without them straight to LAB lines.
    const DYGR_ROUTE_INFO* route = device.die()->get_route_info();
    const bool buffers = route->get_num_element(DEV_ELEMENT_BLK_CLK_BUF) > 0;
    if (c.family != 48) {
        EXPECT_EQ(buffers, b.is_sampled_connection(DEV_ELEMENT_LAB_CLK, DEV_ELEMENT_BLK_CLK_BUF));
        EXPECT_EQ(!buffers, b.is_sampled_connection(DEV_ELEMENT_LAB_CLK, DEV_ELEMENT_LAB_LINE));
    }

    // Periphery records decide their types' source and sink bits.
    for (const periphery_re_type_info& r : b.get_periphery_re_type_info()) {
        EXPECT_EQ(r.is_src, b.get_route_src().test(r.re_type)) << dstr_get_debug_string(r.re_type);
        EXPECT_EQ(r.is_sink, b.get_route_sink().test(r.re_type)) << dstr_get_debug_string(r.re_type);
    }
    EXPECT_TRUE(b.get_route_sink().test(DEV_ELEMENT_LOCAL));
    EXPECT_EQ(c.family != 48, b.get_route_sink().test(DEV_ELEMENT_LAB_LINE));

    // LIM_SNEAK (47) may drive only from BLK_CLK_BUF; FDIM_SEG4V (211) from nothing; DRIVER_CAP (3) from anything.
    EXPECT_EQ(c.lim_sneak_forbidden, b.is_forbidden_driver(47, DEV_ELEMENT_LAB_LINE));
    EXPECT_FALSE(b.is_forbidden_driver(47, DEV_ELEMENT_BLK_CLK_BUF));
    EXPECT_EQ(c.lim_sneak_forbidden, b.is_forbidden_driver(211, DEV_ELEMENT_BLK_CLK_BUF));
    EXPECT_FALSE(b.is_forbidden_driver(3, DEV_ELEMENT_LAB_LINE));

    // The block-port step adds LAB lines to CLKBUF_IN for base families 6 and 15.
    const int base = b.get_base_family();
    EXPECT_EQ(base == 6 || base == 15, b.get_chip_conn_matrix()[DEV_ELEMENT_LAB_LINE].test(DEV_ELEMENT_CLKBUF_IN));

    for (int t = 1; t < DEV_ELEMENT_MAX; ++t) {
        const bool few = b.get_wire_types()[t] == WIRE_TYPE_PERIPHERY &&
                         route->get_num_element(static_cast<DEV_ELEMENT_ENUM>(t)) <
                             static_cast<unsigned>(c.few_elements_threshold);
        EXPECT_EQ(!few, b.get_src_re_good_for_switch_sampling().test(t)) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, DygrConnectivity,
    ::testing::Values(CONN_CASE{"Internal6", 6, 0, true, true, false, true, 0},
                      CONN_CASE{"Internal15", 15, 0, false, true, true, false, 3},
                      CONN_CASE{"Internal14", 14, 0, false, false, false, false, 5},
                      CONN_CASE{"Internal50", 50, 0, false, false, false, true, 0},
                      CONN_CASE{"Internal48", 48, 0, false, false, false, true, 0}),
    [](const ::testing::TestParamInfo<CONN_CASE>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Every power-setting pass adds the lumped switch pairs to the one map of the
// build: the second pass finds them set, keeps the delay ids the first pass
// gave and touches no other pair.
TEST(DygrLumpedSwitchPairs, SecondPassFindsThePairsSetAndKeepsTheirIds) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    for (int family : {6, 15, 48}) {
        SCOPED_TRACE(family);
        PROFILE_DEVICE device(family_options(family, 0));
        ASSERT_TRUE(device.ready());
        auto body = device.new_body();
        const BUILDER::BUILDER_OPTIONS options;
        BUILDER b(body.get(), &options);
        b.build();

        BUILDER::SWITCH_MAP map;
        const DYGR_ELEM_PAIR other(DEV_ELEMENT_LOCAL, DEV_ELEMENT_H4);
        map[other].delay_id[0] = DYGR_DELAY_ID_PAIR(3, 4);
        b.add_lumped_switch_pairs_to(map);
        ASSERT_GT(map.size(), 1u);
        for (const auto& entry : map) {
            if (entry.first == other) continue;
            EXPECT_TRUE(entry.second.is_front_delay_lumped);
            EXPECT_EQ(-1, entry.second.delay_id[0].rise_delay_id);
        }
        EXPECT_FALSE(map[other].is_front_delay_lumped);

        // The clock network's pairs follow the clock buffers present; family 48 has none of them.
        const DYGR_ROUTE_INFO* route = device.die()->get_route_info();
        const bool buffers = route->get_num_element(DEV_ELEMENT_BLK_CLK_BUF) > 0;
        const bool lab_clk = route->get_num_element(DEV_ELEMENT_LAB_CLK) > 0;
        EXPECT_EQ(family != 48 && buffers && lab_clk,
                  map.count(DYGR_ELEM_PAIR(DEV_ELEMENT_LAB_CLK, DEV_ELEMENT_BLK_CLK_BUF)) == 1);
        EXPECT_EQ(family != 48 && !buffers && lab_clk,
                  map.count(DYGR_ELEM_PAIR(DEV_ELEMENT_LAB_CLK, DEV_ELEMENT_LAB_LINE)) == 1);

        // The first pass's sampling gives a pair its ids; the second pass adds the same pairs again.
        DYGR_ELEM_PAIR first;
        for (const auto& entry : map)
            if (!(entry.first == other)) {
                first = entry.first;
                break;
            }
        map[first].delay_id[0] = DYGR_DELAY_ID_PAIR(7, 8);
        const BUILDER::SWITCH_MAP after_first = map;
        b.add_lumped_switch_pairs_to(map);
        ASSERT_EQ(after_first.size(), map.size());
        for (const auto& entry : after_first) {
            const auto it = map.find(entry.first);
            ASSERT_TRUE(it != map.end());
            EXPECT_EQ(entry.second.is_front_delay_lumped, it->second.is_front_delay_lumped);
            EXPECT_EQ(entry.second.delay_id[0].rise_delay_id, it->second.delay_id[0].rise_delay_id);
            EXPECT_EQ(entry.second.delay_id[0].fall_delay_id, it->second.delay_id[0].fall_delay_id);
        }
        EXPECT_EQ(7, map[first].delay_id[0].rise_delay_id);
        EXPECT_EQ(3, map[other].delay_id[0].rise_delay_id);
    }
    cfg_test_clear_all();
}

}  // namespace
