// The delay builder's switch delays from its sampled routes: the switch
// sampling type of each connected element pair, the annotation of every
// switch a sampled route crosses (transitive elements, the front-lumped
// side, the wire-class sums, averages truncated to picoseconds, periphery
// pairs of routing elements, the later setting), the completeness texts, the
// LAB secondary-mux copy, the unsampled check and its verdicts, and whole
// builds of every profile family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_builder_stage_access.h"
#include "dygr_builder_test_support.h"
#include "dygr_chain_die.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "routinggraph_tables.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using ACCESS = DYGR_BUILDER_STAGE_ACCESS;
using dygrtest::CHAIN_DIE;
using dygrtest::error_of;
using dygrtest::family_options;

DYGR_ELEM_PAIR pair_of(DEV_ELEMENT_ENUM a, DEV_ELEMENT_ENUM b) { return DYGR_ELEM_PAIR(a, b); }

// A LAB tile at (2, 2) with an LE output driving a LAB line, a local line and
// an H4; the H4 drives, at its end, a LAB line, an output-buffer input and,
// through a WIRE_MUX (transitive), an H24 that drives an H4 on to a further
// LAB line; the LAB's
// secondary mux lies at (2, 2), and the LAB line drives a clock-buffer input. The LE output and the output-buffer input are
// periphery types (the die's types name no block).
struct ANNOTATION_DIE {
    CHAIN_DIE d{6};
    unsigned le, ll, lo, sec, clk, h, end, out, mux, h24, on, far, apart;
    ANNOTATION_DIE() {
        le = d.add(DEV_ELEMENT_LE_BUFFER, 2, 2);
        ll = d.add(DEV_ELEMENT_LAB_LINE, 2, 2);
        lo = d.add(DEV_ELEMENT_LOCAL, 2, 2);
        sec = d.add(DEV_ELEMENT_LAB_SEC_MUX, 2, 2);
        clk = d.add(DEV_ELEMENT_CLKBUF_IN, 2, 2);
        h = d.add(DEV_ELEMENT_H4, 2, 2, 4, 2);
        end = d.add(DEV_ELEMENT_LAB_LINE, 6, 2);
        out = d.add(DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT, 6, 2);
        mux = d.add(DEV_ELEMENT_WIRE_MUX, 6, 2, 1, 2);
        h24 = d.add(DEV_ELEMENT_H24, 6, 2, 1, 2);
        on = d.add(DEV_ELEMENT_H4, 5, 4, 1, 2, 1);
        far = d.add(DEV_ELEMENT_LAB_LINE, 6, 4, 0, 0, 2);
        apart = d.add(DEV_ELEMENT_H24, 1, 5, 1, 2, 1);  // an H24 that does not touch the other
        d.edge(le, ll);
        d.edge(le, lo);
        d.edge(le, h);
        d.edge(ll, clk);
        d.edge(h, end);
        d.edge(h, out);
        d.edge(h, mux);
        d.edge(mux, h24);
        d.edge(h24, on);
        d.edge(on, far);
    }
};

// A builder over the die, its first setting sampled up to the annotation:
// node delays, periphery routes and the switch sampling types.
struct ANNOTATION_RUN {
    explicit ANNOTATION_RUN(bool wc_sampling = true, bool low_power = false) {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        dygrtest::PROFILE_OPTIONS o = family_options(6);
        o.low_power = low_power;
        o.low_power_types = {DEV_ELEMENT_H4};
        device.reset(new dygrtest::PROFILE_DEVICE(o, die.d.t));
        body = device->new_body();
        options.m_use_wire_class_switch_sampling = wc_sampling;
        b.reset(new BUILDER(body.get(), &options));
        b->build_setup();
        b->sample_node_delays();
        ACCESS::periphery(*b);
        ACCESS::lumped_pairs(*b, re_pair);
        b->set_switch_map(&re_pair);
        b->init_wire_class_sampling_tables();
        ACCESS::classify(*b);
        // The tests give the routes to annotate.
        ACCESS::clear_sampled_routes(*b);
    }
    ~ANNOTATION_RUN() { cfg_test_clear_all(); }
    unsigned gid(unsigned i) const { return die.d.gid(i); }
    // A route of the die's elements, each node's delay its modelled delay plus the given picoseconds.
    BUILDER::SAMPLED_ROUTE route(const std::vector<unsigned>& nodes, const std::vector<float>& extra_ps) const {
        BUILDER::SAMPLED_ROUTE r;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            DYGR_DELAY d = b->get_node_delay(gid(nodes[k]));
            d.rise_delay += extra_ps[k] * 1e-12f;
            d.fall_delay += (extra_ps[k] + 10.0f) * 1e-12f;
            r.push_back({gid(nodes[k]), d});
        }
        return r;
    }
    void add(const std::vector<unsigned>& nodes, const std::vector<float>& extra_ps) {
        BUILDER::SAMPLED_ROUTE r = route(nodes, extra_ps);
        b->add_sampled_route(r);
    }
    // Every connected pair of element types but the transitive ones, with ids.
    void fill_every_pair() {
        const int16_t id = b->get_switch_delay_id(5);
        for (uint32_t a = 0; a < static_cast<uint32_t>(DEV_ELEMENT_MAX); ++a)
            for (uint32_t c = 0; c < static_cast<uint32_t>(DEV_ELEMENT_MAX); ++c) {
                const bool chip = a < b->get_chip_conn_matrix().size() && b->get_chip_conn_matrix()[a].test(c);
                const bool per = a < b->get_periphery_conn_matrix().size() && b->get_periphery_conn_matrix()[a].test(c);
                if ((!chip && !per) || b->get_transitive_re().test(a) || b->get_transitive_re().test(c)) continue;
                re_pair[pair_of(static_cast<DEV_ELEMENT_ENUM>(a), static_cast<DEV_ELEMENT_ENUM>(c))].delay_id[0] =
                    DYGR_DELAY_ID_PAIR(id, id);
            }
    }
    std::string annotate() {
        return error_of([&] { ACCESS::annotate(*b, wcid, gid_map, re_pair, sums); });
    }
    int ps_of(const DYGR_DELAY_ID_PAIR& ids, bool rise) const {
        const DYGR_DELAY d = b->get_switch_delay(ids.rise_delay_id, ids.fall_delay_id);
        return BUILDER::delay_to_ps(rise ? d.rise_delay : d.fall_delay);
    }

    ANNOTATION_DIE die;
    std::unique_ptr<dygrtest::PROFILE_DEVICE> device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    BUILDER::BUILDER_OPTIONS options;
    std::unique_ptr<BUILDER> b;
    BUILDER::SWITCH_MAP re_pair;
    BUILDER::GID_SWITCH_MAP gid_map;
    BUILDER::WCID_SWITCH_MAP wcid;
    BUILDER::WC_SWITCH_DELAY_SUMS sums;
};

// Each connected pair of non-transitive types gets its sampling type: per
// routing elements between two periphery types, per wire classes from a
// wire-class source to a destination, per element pair otherwise; pairs
// through a transitive element count as connected.
TEST(DygrSwitchAnnotation, SwitchSamplingTypesOfTheConnectedPairs) {
    ANNOTATION_RUN run;
    const BUILDER& b = *run.b;
    const DYGR_FITTER_DELAY_INFO_BODY::SWITCH_TYPE_MAP& types = run.body->get_elem_pair_switch_type_map();
    ASSERT_FALSE(types.empty());
    for (const auto& kv : types) {
        const DEV_ELEMENT_ENUM a = kv.first.from, c = kv.first.to;
        EXPECT_FALSE(b.get_transitive_re().test(a) || b.get_transitive_re().test(c));
        DYGR_SWITCH_SAMPLING_TYPE_ENUM expected = DYGR_SWITCH_SAMPLING_TYPE_RE;
        if (b.get_wire_types()[a] == WIRE_TYPE_PERIPHERY && b.get_wire_types()[c] == WIRE_TYPE_PERIPHERY)
            expected = DYGR_SWITCH_SAMPLING_TYPE_GID;
        else if (b.get_wc_switch_src().test(a) && b.get_wc_switch_dest().test(c))
            expected = DYGR_SWITCH_SAMPLING_TYPE_RC;
        EXPECT_EQ(expected, kv.second) << dstr_get_debug_string(a) << " -> " << dstr_get_debug_string(c);
    }
    // Every connected pair is there, whatever stretch of the types its ends lie in.
    const std::vector<VTL_BOOL_VECTOR>& chip = b.get_chip_conn_matrix();
    const std::vector<VTL_BOOL_VECTOR>& periphery = b.get_periphery_conn_matrix();
    auto bit = [](const std::vector<VTL_BOOL_VECTOR>& m, int r, int c) {
        return static_cast<std::size_t>(r) < m.size() && static_cast<uint32_t>(c) < m[r].size() && m[r].test(c);
    };
    const VTL_BOOL_VECTOR& transitive = b.get_transitive_re();
    auto is_transitive = [&](int t) { return static_cast<uint32_t>(t) < transitive.size() && transitive.test(t); };
    std::vector<int> transitive_types;
    for (int t = 0; t < DEV_ELEMENT_MAX; ++t)
        if (is_transitive(t)) transitive_types.push_back(t);
    std::size_t connected = 0;
    for (int a = 0; a < DEV_ELEMENT_MAX; ++a) {
        if (is_transitive(a)) continue;
        for (int c = 0; c < DEV_ELEMENT_MAX; ++c) {
            if (is_transitive(c)) continue;
            bool through = false;
            for (int t : transitive_types) through = through || (bit(chip, a, t) && bit(chip, t, c));
            if (!bit(chip, a, c) && !bit(periphery, a, c) && !through) continue;
            ++connected;
            EXPECT_EQ(1u, types.count(pair_of(static_cast<DEV_ELEMENT_ENUM>(a), static_cast<DEV_ELEMENT_ENUM>(c))))
                << dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(a)) << " -> "
                << dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(c));
        }
    }
    EXPECT_EQ(connected, types.size());
    EXPECT_EQ(DYGR_SWITCH_SAMPLING_TYPE_RC, types.at(pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE)));
    // H4 -> WIRE_MUX -> H24 is the pair H4 -> H24.
    EXPECT_EQ(DYGR_SWITCH_SAMPLING_TYPE_RC, types.at(pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_H24)));
    EXPECT_EQ(0u, types.count(pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_WIRE_MUX)));
    // The periphery stage's connections: the LAB line and the local line to the secondary mux
    // (an interface type: a wire-class destination).
    EXPECT_EQ(DYGR_SWITCH_SAMPLING_TYPE_RC, types.at(pair_of(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LAB_SEC_MUX)));
    EXPECT_EQ(DYGR_SWITCH_SAMPLING_TYPE_RC, types.at(pair_of(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_SEC_MUX)));
    // An element pair with a periphery end is sampled per element pair.
    EXPECT_EQ(DYGR_SWITCH_SAMPLING_TYPE_RE, types.at(pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT)));
    // Without wire-class sampling the rows' sampling methods decide: both rc.
    ANNOTATION_RUN off(false);
    EXPECT_EQ(DYGR_SWITCH_SAMPLING_TYPE_RC,
              off.body->get_elem_pair_switch_type_map().at(pair_of(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LAB_SEC_MUX)));
}

// Samples of one element pair average, truncated to picoseconds (100.25 and
// 103.25 give 101); a transitive element passes the switch on with its own
// node's delay; the front-lumped side takes the driving node's delay; the
// wire-class sums stand for their pair; two periphery types keep, per pair of
// routing elements, the ids of the last route; a general route counts only
// valid connections.
TEST(DygrSwitchAnnotation, SamplesBecomeIdsOfTheirPairs) {
    ANNOTATION_RUN run;
    run.fill_every_pair();
    // The pairs these routes give get new ids: start them unset.
    for (DYGR_ELEM_PAIR p : {pair_of(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LOCAL),
                             pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_H24), pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE),
                             pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT)})
        run.re_pair[p].delay_id[0] = DYGR_DELAY_ID_PAIR();
    run.re_pair[pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT)].is_front_delay_lumped = true;
    run.re_pair[pair_of(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LOCAL)].is_front_delay_lumped = false;
    run.re_pair[pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_H24)].is_front_delay_lumped = false;
    // A pair only an invalid connection of a general route crosses keeps its ids.
    const DYGR_ELEM_PAIR kept = pair_of(DEV_ELEMENT_H24, DEV_ELEMENT_H24);
    run.re_pair[kept].delay_id[0] = DYGR_DELAY_ID_PAIR(run.b->get_switch_delay_id(5), run.b->get_switch_delay_id(5));
    const ANNOTATION_DIE& d = run.die;
    // General routes first: LE_BUFFER -> H4 -> LAB_LINE (valid connections), then two H24 that do not touch.
    run.add({d.le, d.h, d.end}, {0, 400, 400});
    BUILDER::SAMPLED_ROUTE invalid = run.route({d.h24, d.h24}, {0, 900});
    invalid[1].first = run.gid(d.apart);
    ASSERT_FALSE(run.b->is_valid_connection(run.gid(d.h24), run.gid(d.apart)));
    run.b->add_sampled_route(invalid);
    ACCESS::set_num_general_routes(*run.b, 2);
    run.add({d.le, d.lo}, {0, 100.25f});
    run.add({d.le, d.lo}, {0, 103.25f});
    // Through the mux: the mux node's delay less the H24's modelled delay.
    BUILDER::SAMPLED_ROUTE through = run.route({d.h, d.mux, d.h24}, {0, 0, 7});
    through[1].second = run.b->get_node_delay(run.gid(d.h24));
    through[1].second.rise_delay += 42.5e-12f;
    through[1].second.fall_delay += 52.5e-12f;
    run.b->add_sampled_route(through);
    run.add({d.h, d.out}, {30.5f, 0});
    run.add({d.h, d.out}, {60.5f, 0});
    // The wire-class stage's sums for H4 -> LAB_LINE: two samples of 200 ps.
    run.sums[std::make_pair(static_cast<int16_t>(DEV_ELEMENT_H4), static_cast<int16_t>(DEV_ELEMENT_LAB_LINE))] =
        std::make_pair(DYGR_DELAY(400e-12f, 440e-12f), 2);
    MSG_CAPTURE capture;
    ASSERT_EQ("(no error)", run.annotate());
    auto ids = [&](DEV_ELEMENT_ENUM a, DEV_ELEMENT_ENUM c) { return run.re_pair.at(pair_of(a, c)).delay_id[0]; };
    EXPECT_EQ(101, run.ps_of(ids(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LOCAL), true));
    EXPECT_EQ(111, run.ps_of(ids(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LOCAL), false));
    EXPECT_EQ(42, run.ps_of(ids(DEV_ELEMENT_H4, DEV_ELEMENT_H24), true));
    EXPECT_EQ(200, run.ps_of(ids(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE), true));
    EXPECT_EQ(220, run.ps_of(ids(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE), false));
    // Lumped to the front: the H4's own excess, the mean of 30.5 and 60.5.
    EXPECT_EQ(45, run.ps_of(ids(DEV_ELEMENT_H4, DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT), true));
    EXPECT_EQ(52, run.ps_of(ids(DEV_ELEMENT_H4, DEV_ELEMENT_H24), false));
    // The general route's invalid connection adds no sample.
    EXPECT_EQ(5, run.ps_of(run.re_pair.at(kept).delay_id[0], true));
    // Periphery to periphery per routing elements: LE_BUFFER -> LOCAL is not (LOCAL is core); none here.
    EXPECT_TRUE(run.gid_map.empty());
    EXPECT_TRUE(capture.has_debug("Checking for unsampled switches ..."));
    EXPECT_TRUE(capture.has_debug("Perfect. All switches are sampled"));
    // The secondary mux's local-line switch takes the LAB line's ids.
    EXPECT_EQ(ids(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LAB_SEC_MUX).rise_delay_id,
              ids(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_SEC_MUX).rise_delay_id);
    // A route ending at a transitive element has no switch after it.
    run.add({d.h, d.mux}, {0, 1});
    EXPECT_EQ("inode < sampled_route.size() - 1", run.annotate());
}

// Two periphery types: each pair of routing elements keeps the ids of the
// last route over it, the element pair their mean; a later setting writes
// only switches whose lumped side is a low-power type.
TEST(DygrSwitchAnnotation, PeripheryPairsOfRoutingElementsAndTheLaterSetting) {
    ANNOTATION_RUN run(true, true);
    ASSERT_TRUE(run.b->has_low_power_mode());
    run.fill_every_pair();
    const ANNOTATION_DIE& d = run.die;
    const DYGR_ELEM_PAIR pp = pair_of(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT);
    run.re_pair[pp].delay_id[0] = DYGR_DELAY_ID_PAIR();
    // Both ends periphery: the pair is sampled per routing elements (the route's own edge is not checked).
    run.add({d.le, d.out}, {0, 100.5f});
    run.add({d.le, d.out}, {0, 103.5f});
    ASSERT_EQ("(no error)", run.annotate());
    const std::pair<unsigned, unsigned> gids(run.gid(d.le), run.gid(d.out));
    ASSERT_EQ(1u, run.gid_map.count(gids));
    EXPECT_EQ(103, run.ps_of(run.gid_map.at(gids)[0], true));
    EXPECT_FALSE(run.gid_map.at(gids)[1].is_legal());
    EXPECT_EQ(102, run.ps_of(run.re_pair.at(pp).delay_id[0], true));

    // The later setting: H4 is low-power, so H4 -> LAB_LINE lumped to its H4 gets ids; LE_BUFFER -> LOCAL,
    // lumped to neither, keeps them unset.
    ACCESS::set_setting(*run.b, 1);
    run.re_pair[pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE)].is_front_delay_lumped = true;
    run.re_pair[pair_of(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LOCAL)].is_front_delay_lumped = false;
    ACCESS::clear_sampled_routes(*run.b);
    run.add({d.le, d.h, d.end}, {0, 77, 0});
    run.add({d.le, d.lo}, {0, 55});
    MSG_CAPTURE capture;
    ASSERT_EQ("(no error)", run.annotate());
    EXPECT_EQ(77, run.ps_of(run.re_pair.at(pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE)).delay_id[1], true));
    EXPECT_FALSE(run.re_pair.at(pair_of(DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_LOCAL)).delay_id[1].is_legal());
    // No check of the unsampled pairs after the first setting.
    EXPECT_FALSE(capture.has_debug("Checking for unsampled switches ..."));
}

// A switch without ids for the first setting, in each map, names itself; the
// RE-pair map is checked first.
TEST(DygrSwitchAnnotation, AnUnsetSwitchOfEachMapIsNamed) {
    const std::string tail = ") is not sampled, there're probably some disconnected MCF elements";
    {
        ANNOTATION_RUN run;
        run.fill_every_pair();
        run.re_pair[pair_of(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE)].delay_id[0] = DYGR_DELAY_ID_PAIR();
        run.wcid[std::make_pair(int16_t(3), int16_t(4))];
        EXPECT_EQ("RE->RE switch (LOCAL -> LAB_LINE" + tail, run.annotate());
    }
    {
        ANNOTATION_RUN run;
        run.fill_every_pair();
        run.gid_map[std::make_pair(run.gid(run.die.le), run.gid(run.die.out))];
        run.wcid[std::make_pair(int16_t(3), int16_t(4))];
        const DYGR_ROUTE_INFO_BODY* routes = run.device->die()->get_route_info()->get_body();
        EXPECT_EQ("GID->GID switch (" + routes->get_string_representation(run.gid(run.die.le)) + " -> " +
                      routes->get_string_representation(run.gid(run.die.out)) + tail,
                  run.annotate());
    }
    {
        ANNOTATION_RUN run;
        run.fill_every_pair();
        run.wcid[std::make_pair(int16_t(3), int16_t(4))][0] = DYGR_DELAY_ID_PAIR(0, -1);
        EXPECT_EQ("WCID->WCID switch (3 -> 4" + tail, run.annotate());
    }
    {
        // Without wire-class sampling nothing is checked.
        ANNOTATION_RUN run(false);
        run.fill_every_pair();
        run.wcid[std::make_pair(int16_t(3), int16_t(4))];
        EXPECT_EQ("(no error)", run.annotate());
    }
}

// The verdicts of the unsampled check: every missing pair is listed, then a
// missing peripheral pair always stops; missing core pairs stop only with
// wire-class sampling on.
TEST(DygrSwitchAnnotation, TheVerdictsOfTheUnsampledCheck) {
    struct CASE {
        bool wc;
        bool core_missing, peripheral_missing;
        const char* error;
        const char* line;
    };
    const CASE cases[] = {
        {true, false, false, "(no error)", "Perfect. All switches are sampled"},
        {false, true, false, "(no error)", "Some core switches are not sampled, but that's ok"},
        {true, true, false, "Some core switches are not sampled, exiting", "H4 -> LAB_LINE not sampled"},
        {false, false, true, "Some peripheral switches are not sampled, exiting", "H4 -> IO_OUTPUT_BUFFER_INPUT not sampled"},
        {true, true, true, "Some peripheral switches are not sampled, exiting", "H4 -> LAB_LINE not sampled"},
    };
    for (const CASE& c : cases) {
        ANNOTATION_RUN run(c.wc);
        run.fill_every_pair();
        if (c.core_missing) run.re_pair.erase(pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE));
        if (c.peripheral_missing) run.re_pair.erase(pair_of(DEV_ELEMENT_H4, DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT));
        MSG_CAPTURE capture;
        EXPECT_EQ(c.error, run.annotate()) << c.wc << c.core_missing << c.peripheral_missing;
        EXPECT_TRUE(capture.has_debug(c.line)) << c.line;
        if (c.core_missing && c.peripheral_missing) {
            EXPECT_TRUE(capture.has_debug("H4 -> IO_OUTPUT_BUFFER_INPUT not sampled"));
        }
    }
}

// The secondary mux's copy needs both of its pairs in the body's type map and in the switch map.
TEST(DygrSwitchAnnotation, TheLabSecondaryMuxCopyNeedsItsPairs) {
    ANNOTATION_RUN run;
    run.fill_every_pair();
    BUILDER::SWITCH_MAP map = run.re_pair;
    map.erase(pair_of(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_SEC_MUX));
    EXPECT_EQ("switch_map.find(lo_lsec_switch_id) != switch_map.end()",
              error_of([&] { run.b->copy_lab_sec_switch_delay(map); }));
    map.erase(pair_of(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LAB_SEC_MUX));
    EXPECT_EQ("switch_map.find(ll_lsec_switch_id) != switch_map.end()",
              error_of([&] { run.b->copy_lab_sec_switch_delay(map); }));
    // A body without the type map: the first check.
    auto other = run.device->new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER fresh(other.get(), &options);
    EXPECT_EQ("m_delays->has_elem_pair_switch_type(ll_lsec_switch_id)",
              error_of([&] { fresh.copy_lab_sec_switch_delay(run.re_pair); }));
    // The copy itself: the local line's ids become the LAB line's.
    run.re_pair[pair_of(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LAB_SEC_MUX)].delay_id[0] = DYGR_DELAY_ID_PAIR(7, 8);
    run.b->copy_lab_sec_switch_delay(run.re_pair);
    EXPECT_EQ(7, run.re_pair.at(pair_of(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_SEC_MUX)).delay_id[0].rise_delay_id);
    EXPECT_EQ(8, run.re_pair.at(pair_of(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_SEC_MUX)).delay_id[0].fall_delay_id);
}

// The special switches: a route between the first element of one type and
// the element of the other at its place; a missing type or element stops.
TEST(DygrSwitchAnnotation, SpecialSwitchesSampleTheirRoute) {
    ANNOTATION_RUN run;
    const std::size_t before = run.b->get_sampled_routes().size();
    ASSERT_EQ("(no error)", error_of([&] { run.b->sample_special_switch(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LAB_SEC_MUX,
                                                                      false); }));
    ASSERT_EQ(before + 1, run.b->get_sampled_routes().size());
    const BUILDER::SAMPLED_ROUTE& route = run.b->get_sampled_routes().back();
    ASSERT_EQ(2u, route.size());
    EXPECT_EQ(run.gid(run.die.ll), route[0].first);
    EXPECT_EQ(run.gid(run.die.sec), route[1].first);
    EXPECT_TRUE(route[1].second.is_legal());
    // Anchored at the from type: the H4 at (2, 2) and the LAB line there.
    ASSERT_EQ("(no error)", error_of([&] { run.b->sample_special_switch(DEV_ELEMENT_H4, DEV_ELEMENT_LAB_LINE, true); }));
    EXPECT_EQ(run.gid(run.die.ll), run.b->get_sampled_routes().back()[1].first);
    EXPECT_EQ("m_dygr_route_info->get_num_element(from_re) != 0 && m_dygr_route_info->get_num_element(to_re) != 0",
              error_of([&] { run.b->sample_special_switch(DEV_ELEMENT_V4, DEV_ELEMENT_LAB_LINE, false); }));
    // The stage: LAB_LINE -> CLKBUF_IN in this base family (no LAB_CLK_INTERNAL here).
    ASSERT_EQ("(no error)", error_of([&] { ACCESS::special(*run.b); }));
    EXPECT_EQ(run.gid(run.die.clk), run.b->get_sampled_routes().back()[1].first);
    EXPECT_EQ(run.gid(run.die.ll), run.b->get_sampled_routes().back()[0].first);
    // No local line at the place of the output-buffer input.
    EXPECT_EQ("from_gid != DEV_ILLEGAL_GLOBAL_ID && to_gid != DEV_ILLEGAL_GLOBAL_ID",
              error_of([&] { run.b->sample_special_switch(DEV_ELEMENT_LOCAL, DEV_ELEMENT_IO_OUTPUT_BUFFER_INPUT, false); }));
}

// A node whose wire class gave no legal delay has no base id, yet its
// modelled delay is its type's average, so that a sampled route over it
// can be annotated.
TEST(DygrSwitchAnnotation, ANodeOfAnUnsampledClassHasItsTypesAverageDelay) {
    cfg_test_clear_all();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    dygrtest::PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER b(body.get(), &options);
    b.build_setup();
    ASSERT_EQ("(no error)", error_of([&] { b.sample_node_delays(); }));
    ASSERT_FALSE(b.get_unsampled_wcids().empty());
    int found = 0;
    for (const BUILDER::ELEMENT_INFO& row : b.get_element_info()) {
        if (row.m_sampling_method != 2) continue;
        for (int k = 0; k < row.m_nelem; ++k) {
            const unsigned gid = device.die()->get_route_info()->get_global_id(row.m_re_type, static_cast<unsigned>(k));
            if (!b.get_unsampled_wcids().count(b.raw_wire_class_id(gid))) continue;
            ++found;
            EXPECT_EQ(BUILDER::NO_WIRE_CLASS_ID, b.get_base_wire_class_id(gid));
            EXPECT_EQ(row.m_average_delay, b.get_node_delay(gid)) << dstr_get_debug_string(row.m_re_type);
        }
    }
    EXPECT_GT(found, 0);
    cfg_test_clear_all();
}

// A whole build of a device of every served base family over its profile
// die: every switch sampled, the type map installed once.
TEST(DygrSwitchAnnotation, EveryProfileFamilyBuildsWithEverySwitchSampled) {
    // The 8 by 8 die of the builder tests, the die of 10 columns and 8 rows of the sample database, a die
    // of 12 columns and 16 rows with clock buffers, one of 20 columns and 24 rows, whose corner LABs
    // (no wire ends there; their last LAB line is fed by a clock leaf) have no interface elements, and one
    // of 30 columns and 34 rows, where most long wires of a class are dead and lie nearer the centre than
    // the class's live ones.
    for (int family : dygr_profile_families()) for (int columns : {8, 10, 12, 20, 30}) {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        dygrtest::PROFILE_OPTIONS o = family == 56 ? family_options(40, 56) : family_options(family);
        o.nx = columns;
        if (columns >= 12) o.ny = columns + 4;
        o.low_power = family == 42;
        dygrtest::PROFILE_DEVICE device(o);
        ASSERT_TRUE(device.ready());
        auto body = device.new_body();
        const BUILDER::BUILDER_OPTIONS options;
        BUILDER b(body.get(), &options);
        MSG_CAPTURE capture;
        ASSERT_EQ("(no error)", error_of([&] { b.build(); })) << family << " " << columns;
        EXPECT_TRUE(capture.has_debug("Perfect. All switches are sampled")) << family;
        EXPECT_FALSE(capture.has_debug(" not sampled")) << family;
        const auto& types = body->get_elem_pair_switch_type_map();
        EXPECT_TRUE(types.count(pair_of(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LAB_SEC_MUX))) << family;
        EXPECT_TRUE(types.count(pair_of(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_SEC_MUX))) << family;
        if (family == 6 || family == 15) {
            EXPECT_TRUE(types.count(pair_of(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_CLKBUF_IN))) << family;
        }
    }
    cfg_test_clear_all();
}

}  // namespace
