// The delay-model body: element ownership, emptying, the switch tables with
// their per-setting fallback, the port deltas and the average delays.
#include <gtest/gtest.h>

#include "dygr_fitter_delay_info_body.h"
#include "dygr_test_support.h"
#include "startupopts.h"

using namespace dygrtest;

namespace {

// The caller owns the returned element until a body accepts it.
DYGR_FITTER_DELAY_ELEMENT* constant_element(DEV_ELEMENT_ENUM type, DYGR_DELAY avg) {
    DYGR_FITTER_DELAY_ELEMENT* e =
        DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_CONSTANT, type);
    e->set_average_linear_delays(avg, S0);
    return e;
}

// Follows an element through acceptance, a refused duplicate and emptying, which depends on the
// loaded flag and not on whether the body holds anything.
TEST(DelayBody, OwnsOneElementPerTypeAndEmptiesWhenLoaded) {
    DYGR_FITTER_DELAY_INFO_BODY body;
    EXPECT_EQ(body.get_switch_delay_resolution(), 0);
    body.destroy_data();  // never loaded: nothing happens
    body.add_fitter_delay_element(constant_element(DEV_ELEMENT_LOCAL, ns(1, 1)));
    // The body now holds an element but is not marked as loaded, so this call must leave it in
    // place.
    body.destroy_data();
    EXPECT_TRUE(body.has_fitter_delay_element(DEV_ELEMENT_LOCAL));

    DYGR_FITTER_DELAY_ELEMENT* second = constant_element(DEV_ELEMENT_LOCAL, ns(2, 2));
    // internal_error_of hands back the error's text, so the test can go on and check the state
    // after the refusal.
    EXPECT_EQ(internal_error_of([&] { body.add_fitter_delay_element(second); }),
              "!has_fitter_delay_element(element_type)");
    // The refused element was not taken over, so it still belongs to the test.
    delete second;
    EXPECT_EQ(body.get_fitter_delay_element(DEV_ELEMENT_LOCAL)->get_average_linear_delays(S0), ns(1, 1));
    EXPECT_EQ(internal_error_of([&] { body.add_fitter_delay_element(nullptr); }), "fitter_delay_element_ptr != 0");
    EXPECT_EQ(internal_error_of([&] { body.get_fitter_delay_element(DEV_ELEMENT_H3); }),
              "hash_iter != m_fitter_delay_element_hash.end()");

    body.set_switch_delay_lookup({100, 200});
    body.set_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_0, 0, false, true, {1.0f, 1.0f}, S0);
    // From here on destroy_data really empties the body, including the lookup and the scaling
    // factors set just above.
    body.set_data_loaded(true);
    body.destroy_data();
    EXPECT_FALSE(body.is_data_loaded());
    EXPECT_FALSE(body.has_fitter_delay_element(DEV_ELEMENT_LOCAL));
    EXPECT_TRUE(body.get_vector_of_contained_elements().empty());
    EXPECT_TRUE(body.get_switch_delay_lookup().empty());
    EXPECT_FALSE(body.has_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE_0, 0, false, S0, true));
    // Emptying cleared the loaded flag, so a second call has nothing to do and must be harmless.
    body.destroy_data();
}

TEST(DelayBody, IniSwitchesAreReadAtConstruction) {
    {
        // With no setting given, Elmore binning is off and lumping is on; the values set below
        // reverse both, so neither check can pass on a default.
        DYGR_FITTER_DELAY_INFO_BODY body;
        EXPECT_FALSE(body.use_elmore_for_rc());
        EXPECT_TRUE(body.lump_labclk_delay_to_ff());
    }
    // The settings must be in place before the next body is constructed, because that is when they
    // are read.
    cfg_test_set_value("fdi_enable_elmore_rc_binning", "on");
    cfg_test_set_value("tis_lump_labclk_delay_to_ff", "off");
    DYGR_FITTER_DELAY_INFO_BODY body;
    EXPECT_TRUE(body.use_elmore_for_rc());
    EXPECT_FALSE(body.lump_labclk_delay_to_ff());
    // The settings are shared by the whole process and would otherwise reach the bodies of later
    // tests.
    cfg_test_clear_all();
}

TEST(DelayBodySwitches, GidAndRcEntriesFillPerSettingAndFallBack) {
    DYGR_FITTER_DELAY_INFO_BODY body;
    // (5, 6) goes in before (1, 2) so that insertion order and sorted order differ in the list
    // check below.
    body.add_gid_based_switch_property(5, 6, DYGR_DELAY_ID_PAIR(0, 1), S0);
    body.add_gid_based_switch_property(1, 2, DYGR_DELAY_ID_PAIR(1, 1), S0);
    EXPECT_EQ(body.get_gid_based_switch_property(5, 6, S1).rise_delay_id, 0);  // setting 1 falls back
    // Filling S1 later is allowed while it is empty, and its own id 1 then replaces the 0 that
    // came from S0.
    body.add_gid_based_switch_property(5, 6, DYGR_DELAY_ID_PAIR(1, 0), S1);
    EXPECT_EQ(body.get_gid_based_switch_property(5, 6, S1).rise_delay_id, 1);
    // A setting that already has a legal pair cannot be filled again.
    EXPECT_EQ(internal_error_of([&] { body.add_gid_based_switch_property(5, 6, DYGR_DELAY_ID_PAIR(1, 1), S0); }),
              "!multi_delay_id_pair[pwr_setting].is_legal()");
    // One illegal id, here the rise id of -1, makes the whole pair illegal.
    EXPECT_EQ(internal_error_of([&] { body.add_gid_based_switch_property(7, 8, DYGR_DELAY_ID_PAIR(-1, 1), S0); }),
              "switch_prop.is_legal()");
    // A default-constructed set has no legal pair, and an entry given as a whole needs at least
    // the one for the maximum setting.
    DYGR_MULTI_DELAY_ID_PAIR partial;
    EXPECT_EQ(internal_error_of([&] { body.add_gid_based_switch_property(7, 8, partial); }),
              "switch_prop[CDB_PWR_TILE_SETTING_MAX_SETTING].is_legal()");
    // The list keeps the order of first insertion.
    ASSERT_EQ(body.get_gid_based_switch_delay_list().size(), 2u);
    // (5, 6) was filled for two settings but is listed once, and the refused (7, 8) is not listed
    // at all.
    EXPECT_EQ(body.get_gid_based_switch_delay_list()[0], std::make_pair(5u, 6u));
    EXPECT_EQ(internal_error_of([&] { body.get_gid_based_switch_property(9, 9, S0); }),
              "map_i != m_gid_based_switch_map.end()");

    DYGR_MULTI_DELAY_ID_PAIR full;
    // S0 alone is enough for a whole entry; S1 reads it through the fallback, as the fall id 3
    // below shows.
    full[S0] = DYGR_DELAY_ID_PAIR(2, 3);
    body.add_rc_based_switch_property(4, 5, full);
    EXPECT_EQ(internal_error_of([&] { body.add_rc_based_switch_property(4, 5, full); }),
              "map_i == m_rc_based_switch_map.end()");
    EXPECT_EQ(body.get_rc_based_switch_property(4, 5, S1).fall_delay_id, 3);
    // The key is an ordered pair, so (4, 5) says nothing about (5, 4).
    EXPECT_FALSE(body.has_rc_based_switch_property(5, 4));
}

TEST(DelayBodySwitches, WholeTablesAreSetOnceAndLookupsNameTheirKey) {
    DYGR_FITTER_DELAY_INFO_BODY body;
    DYGR_FITTER_DELAY_INFO_BODY::SWITCH_TYPE_MAP types{{{DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE}, DYGR_SWITCH_SAMPLING_TYPE_RE}};
    body.set_elem_pair_switch_type_map(types);
    // The same map is refused a second time: what counts is that the table is no longer empty, not
    // whether the content differs.
    EXPECT_EQ(internal_error_of([&] { body.set_elem_pair_switch_type_map(types); }),
              "m_elem_pair_switch_type_map.empty()");
    EXPECT_EQ(body.get_elem_pair_switch_type({DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE}), DYGR_SWITCH_SAMPLING_TYPE_RE);
    // The pair is looked up as from and to, so the reversed one is missing and raises an error
    // instead of giving a default type.
    EXPECT_EQ(internal_error_of([&] { body.get_elem_pair_switch_type({DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LOCAL}); }),
              "Invalid (re, re) pair");
    EXPECT_EQ(internal_error_of([&] { body.get_refined_src_wire_class_id({1, 2}); }), "Invalid (wcid, pos) pair");
    EXPECT_EQ(internal_error_of([&] { body.get_refined_dest_wire_class_id({1, DEV_ROUTING_SWITCH_DUMMY}); }),
              "Invalid (wcid, switch) pair");
    body.set_switch_delay_lookup({1});
    EXPECT_EQ(internal_error_of([&] { body.set_switch_delay_lookup({2}); }), "m_switch_delay_lookup.empty()");

    body.add_entry_to_wire_pos_delay_map(3, 1, ns(1, 1));
    body.add_entry_to_wire_pos_delay_map(3, 1, ns(2, 2));  // a present key keeps its delay
    // Unlike the tables above, a repeated key here raises no error; the first delay, ns(1, 1),
    // stays.
    EXPECT_EQ(body.get_wire_pos_delay_map().at({3, 1}), ns(1, 1));
}

TEST(DelayBodyPorts, PortDeltasFillPerSettingAndRefuseTheMaxPort) {
    DYGR_FITTER_DELAY_INFO_BODY body;
    body.set_leim_switch_adjustment_delay(3, ns(1, 1), S0);
    // Port 3 has no S1 value yet and answers with that of S0, until the next line gives S1 its
    // own.
    EXPECT_EQ(body.get_leim_switch_adjustment_delay(3, S1), ns(1, 1));
    body.set_leim_switch_adjustment_delay(3, ns(2, 2), S1);
    EXPECT_EQ(body.get_leim_switch_adjustment_delay(3, S1), ns(2, 2));
    EXPECT_EQ(internal_error_of([&] { body.set_leim_switch_adjustment_delay(3, ns(2, 2), S1); }),
              "!multi_delay[pwr_setting].is_legal()");
    // The maximum value marks the end of the port types and is refused as a port itself.
    EXPECT_EQ(internal_error_of([&] { body.set_leim_switch_adjustment_delay(DB_MAX_INPUT_PORT_TYPE, ns(1, 1), S0); }),
              "input_port != DB_MAX_INPUT_PORT_TYPE");
    EXPECT_EQ(internal_error_of([&] { body.get_leim_switch_adjustment_delay(4, S0); }),
              "unsupported leim switch adjustment delay");
    DYGR_MULTI_DELAY md;
    md[S0] = ns(1, 2);
    body.set_lab_output_mode_delta_delay(2, md);
    // A whole delay set is refused for a port that already has an entry, even though S1 is still
    // empty there. Filling one setting at a time is the way to complete an entry.
    EXPECT_EQ(internal_error_of([&] { body.set_lab_output_mode_delta_delay(2, md); }),
              "m_lab_output_mode_delta_delays_port_to_delay_map.find(oport) == "
              "m_lab_output_mode_delta_delays_port_to_delay_map.end()");
    EXPECT_EQ(internal_error_of([&] { body.get_lab_output_mode_delta_delay(1, S0); }),
              "unsupported LAB output mode delta delay");
    EXPECT_EQ(internal_error_of([&] { body.set_lab_output_mode_delta_delay(DB_MAX_OUTPUT_PORT_TYPE, md); }),
              "output_port != DB_MAX_OUTPUT_PORT_TYPE");
}

TEST(DelayBodyAverages, SwitchDelayIdsIndexTheLookupAsUnsigned16Bit) {
    DYGR_FITTER_DELAY_INFO_BODY body;
    // 40001 entries make 0 to 40000 the valid ids. All hold 7 except the last, so a wrong index
    // shows up as 7 instead of 250.
    std::vector<int32_t> lookup(40001, 7);
    lookup[40000] = 250;
    body.set_switch_delay_lookup(lookup);
    DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY prop;
    // 40000 does not fit a signed 16-bit id and is stored as 40000 - 65536 = -25536. Read as
    // unsigned it is 40000 again; used as signed it would index before the table.
    prop.delay_id[S0] = DYGR_DELAY_ID_PAIR(static_cast<int16_t>(40000), 0);
    body.add_switch_property(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE, prop);
    DYGR_DELAY d = body.get_average_switch_delay(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE);
    // The lookup holds whole picoseconds and the delay is in seconds, so 250 becomes 250e-12.
    EXPECT_NEAR(d.rise_delay, 250e-12, 1e-16);
    EXPECT_NEAR(d.fall_delay, 7e-12, 1e-16);

    // 40001 is one past the last entry, so the range check must refuse it. The rise id 0 is valid,
    // which leaves the fall id as the cause.
    prop.delay_id[S0] = DYGR_DELAY_ID_PAIR(0, static_cast<int16_t>(40001));
    body.add_switch_property(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LOCAL, prop);
    EXPECT_EQ(internal_error_of([&] { body.get_average_switch_delay(DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LOCAL); }),
              "fall_delay_id >= 0 && fall_delay_id < num_switch_delays");
    // A pair without a switch property, like a type without an element on the next line, raises an
    // error and does not average to zero.
    EXPECT_EQ(internal_error_of([&] { body.get_average_switch_delay(DEV_ELEMENT_H3, DEV_ELEMENT_LOCAL); }),
              "has_switch_property(from_re_type, to_re_type)");
    EXPECT_EQ(internal_error_of([&] { body.get_average_re_delay(DEV_ELEMENT_H3); }), "has_fitter_delay_element(re_type)");
}

}  // namespace
