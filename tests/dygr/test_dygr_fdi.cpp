// The FDI text form: a full body written, printed, read back and written
// again gives the same text (also with the sections reordered); the writer's
// edge cases; the reader's messages and refused values as a table.
#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "dygr_fdi_test_support.h"
#include "dygr_fitter_delay_info_parser.h"
#include "dygr_power_setting.h"
#include "dygr_test_support.h"
#include "vx_test_support.h"

using namespace dygrtest;

namespace {

using BODY = DYGR_FITTER_DELAY_INFO_BODY;
using RT = DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE;

// A body of every element class but ID (whose members are graph names) and
// an entry in every table but the gid switches.
void fill(BODY& b) {
    auto* c = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_LOCAL);
    c->set_average_linear_delays(ns(1, 2), S0);
    c->set_average_linear_delays(ns(1.5f, 2.5f), S1);
    c->set_minimum_length(0);
    c->set_maximum_length(4);
    c->add_wire_position_delay(2, ns(0.3f, 0.4f));
    c->add_fanout_effect_delay(DEV_ELEMENT_LAB_LINE, ns(0.1f, 0.2f));
    c->add_fanout_effect_delay(DEV_ELEMENT_H3, ns(0.01f, 0.02f));
    b.add_fitter_delay_element(c);

    auto* rc = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_RC, DEV_ELEMENT_H3)
                   ->cast_to_rc_pattern();
    rc->set_average_linear_delays(ns(2, 2), S0);
    rc->set_representative_full_length(3);
    rc->add_simple_delays(4, DEV_ROUTING_SWITCH_DUMMY, 3.0f, ns(3, 6), 2, S0, false);
    rc->add_simple_delays(4, DEV_ROUTING_SWITCH_DUMMY, 1.0f, ns(1, 2), 1, S0, false);
    rc->add_simple_delays(4, DEV_ROUTING_SWITCH_DUMMY, 1.0f, ns(1.1f, 2.1f), 1, S1, false);
    rc->add_simple_delays(2, static_cast<DEV_ROUTING_SWITCH_ENUM>(2), 0.5f, ns(0.5f, 0.5f), 7, S0, false);
    b.add_fitter_delay_element(rc);

    BODY::SWITCH_PROPERTY prop;
    prop.delay_id[S0] = DYGR_DELAY_ID_PAIR(0, 1);
    prop.is_front_delay_lumped = true;
    b.add_switch_property(DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE, prop);
    b.add_rc_based_switch_property(1, 2, DYGR_DELAY_ID_PAIR(0, 0), S0);
    b.add_rc_based_switch_property(1, 2, DYGR_DELAY_ID_PAIR(1, 0), S1);
    b.add_rc_based_switch_property(-3, 2, DYGR_DELAY_ID_PAIR(2, 2), S0);
    b.set_switch_delay_lookup({100, 250, 0});
    b.set_switch_delay_resolution(5);
    b.set_elem_pair_switch_type_map({{{DEV_ELEMENT_LOCAL, DEV_ELEMENT_LAB_LINE}, DYGR_SWITCH_SAMPLING_TYPE_RE},
                                     {{DEV_ELEMENT_H3, DEV_ELEMENT_LOCAL}, DYGR_SWITCH_SAMPLING_TYPE_RC}});
    b.set_refined_src_wire_class_id_map({{{1, 2}, 5}, {{1, 0}, 4}});
    b.set_refined_dest_wire_class_id_map({{{1, DEV_ROUTING_SWITCH_DUMMY}, 6}});
    b.set_wcid_to_rc_map({{1, 0.5f}, {2, 1.5f}});
    b.set_leim_switch_adjustment_delay(DB_INPUT_CASCADE_IN, ns(0.1f, 0.1f), S0);
    b.set_lab_output_mode_delta_delay(DB_OUTPUT_READ_DATA, ns(0.2f, 0.2f), S0);
    b.set_lab_output_mode_delta_delay(DB_OUTPUT_READ_DATA, ns(0.25f, 0.25f), S1);
    for (int r = 0; r < 2; ++r)
        for (int corner = 0; corner < 2; ++corner)
            for (bool fall : {false, true})
                b.set_delay_scaling_factors(static_cast<RT>(r), corner, fall, true,
                                            {corner ? 0.95f : 1.0f, corner ? 1.05f : 1.0f}, S0);
}

std::string fdi_text(BODY& b) {
    DYGR_FITTER_DELAY_INFO_PARSER writer(&b);
    DYGR_SYNTAX_PARSER printer(writer.create_syntax_tree());
    return printer.print_syntax_tree();
}

// Reads text into the body (a failed read raises the reader's internal error).
void read_text(BODY& b, const std::string& text) {
    DYGR_SYNTAX_PARSER syntax(std::list<std::string>(), "-+.:", false);
    const DYGR_SYNTAX_NODE* root = syntax.build_syntax_tree_from_text(text, "fdi");
    ASSERT_NE(root, nullptr) << syntax.get_error_text();
    DYGR_FITTER_DELAY_INFO_PARSER reader(&b);
    EXPECT_TRUE(reader.parse(root));
}

class FdiText : public ::testing::Test {
protected:
    BOUND_DEVICE m_device{{}};
};

TEST_F(FdiText, ABodyWrittenAndReadBackWritesTheSameText) {
    ASSERT_TRUE(m_device.catalogue_read());
    auto first = m_device.new_body();
    fill(*first);
    const std::string text = fdi_text(*first);
    auto second = m_device.new_body();
    read_text(*second, text);
    EXPECT_EQ(fdi_text(*second), text);
    // A few values that a text comparison alone would not pin down.
    const DYGR_FITTER_DELAY_ELEMENT* c = second->get_fitter_delay_element(DEV_ELEMENT_LOCAL);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->get_average_linear_delays(S1), ns(1.5f, 2.5f));
    EXPECT_EQ(c->get_minimum_length(), 0);
    EXPECT_EQ(c->get_wire_position_delays().size(), 5u);
    EXPECT_EQ(c->get_wire_position_delays()[2], ns(0.3f, 0.4f));
    EXPECT_FALSE(c->get_wire_position_delays()[1].is_legal());
    EXPECT_EQ(c->get_parent_fitter_delay_body_ptr(), second.get());
    const DYGR_FITTER_DELAY_ELEMENT_RC* rc = second->get_fitter_delay_element(DEV_ELEMENT_H3)->cast_to_rc_pattern();
    ASSERT_NE(rc, nullptr);
    const auto& samples = rc->get_rc_to_delays_function(4, DEV_ROUTING_SWITCH_DUMMY);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].first, 1.0f);
    EXPECT_EQ(samples[0].second.second[S1], ns(1.1f, 2.1f));
    EXPECT_EQ(second->get_switch_delay_lookup(), (std::vector<int32_t>{100, 250, 0}));
    EXPECT_EQ(second->get_switch_delay_resolution(), 5);
    EXPECT_EQ(second->get_rc_based_switch_property(-3, 2, S0).rise_delay_id, 2);
    EXPECT_EQ(second->get_rc_based_switch_property(-3, 2, S0).fall_delay_id, 2);
    EXPECT_EQ(second->get_lab_output_mode_delta_delay(DB_OUTPUT_READ_DATA, S1), ns(0.25f, 0.25f));
    auto f = second->get_delay_scaling_factors(static_cast<RT>(1), 1, true, S0, true);
    EXPECT_FLOAT_EQ(f.first, 0.95f);
    EXPECT_FLOAT_EQ(f.second, 1.05f);
}

TEST_F(FdiText, SectionsInAnyOrderReadToTheSameBody) {
    auto first = m_device.new_body();
    fill(*first);
    const std::string text = fdi_text(*first);
    // The printed sections: each starts on a line of its own without indent.
    std::vector<std::string> sections;
    std::string current;
    for (const std::string& line : vxtest::split(text, '\n')) {
        if (line.empty()) continue;
        if (line[0] != ' ' && line[0] != ']' && !current.empty()) {
            sections.push_back(current);
            current.clear();
        }
        current += line + "\n";
    }
    sections.push_back(current);
    ASSERT_GE(sections.size(), 9u);
    for (unsigned seed : {0u, 1u, 2u}) {
        std::vector<std::size_t> order(sections.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = order.size() - 1 - i;
        if (seed) std::shuffle(order.begin(), order.end(), std::mt19937(seed));
        std::string reordered;
        for (std::size_t i : order) reordered += sections[i];
        auto second = m_device.new_body();
        read_text(*second, reordered);
        EXPECT_EQ(fdi_text(*second), text) << seed;
    }
}

TEST_F(FdiText, AnEmptyBodyWritesTheFiveMandatorySectionsAndReadsBack) {
    auto empty = m_device.new_body();
    const std::string text = fdi_text(*empty);
    for (const char* section : {"DEVICE", "SPEED_GRADE", "ELEMENT_DELAYS", "SWITCH_DELAYS",
                                "LAB_OUTPUT_MODE_DELTA_DELAYS", "SWITCH_DELAY_RESOLUTION [ 0 ]"})
        EXPECT_NE(text.find(section), std::string::npos) << section << "\n" << text;
    auto again = m_device.new_body();
    read_text(*again, text);
    EXPECT_TRUE(again->get_switch_delay_lookup().empty());
    EXPECT_EQ(fdi_text(*again), text);
}

TEST_F(FdiText, WriterEdgeCases) {
    auto b = m_device.new_body();
    auto* c = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_LOCAL);
    c->set_average_linear_delays(ns(1, 1), S0);
    c->set_representative_full_length(0);
    b->add_fitter_delay_element(c);
    BODY::SWITCH_PROPERTY both, half;
    both.delay_id[S0] = DYGR_DELAY_ID_PAIR(static_cast<int16_t>(40000), 5);
    half.delay_id[S0] = DYGR_DELAY_ID_PAIR(static_cast<int16_t>(40000), -1);
    b->add_switch_property(DEV_ELEMENT_LOCAL, DEV_ELEMENT_H3, both);
    b->add_switch_property(DEV_ELEMENT_H3, DEV_ELEMENT_LOCAL, half);
    std::vector<int32_t> table(40001, 7);
    b->set_switch_delay_lookup(table);
    const std::string text = fdi_text(*b);
    EXPECT_NE(text.find("RISE [ -25536 ]"), std::string::npos);
    EXPECT_NE(text.find("FALL [ 5 ]"), std::string::npos);
    EXPECT_EQ(text.find("REP_FULL_LENGTH"), std::string::npos);
    EXPECT_EQ(text.find("LOW_POWER"), std::string::npos);  // setting 1 illegal everywhere
    // The id 40000 reads back to the same 16 bits, inside a table above 32767.
    auto again = m_device.new_body();
    read_text(*again, text);
    EXPECT_EQ(static_cast<uint16_t>(again->get_switch_property(DEV_ELEMENT_LOCAL, DEV_ELEMENT_H3).delay_id[S0].rise_delay_id),
              40000u);
    EXPECT_FALSE(again->get_switch_property(DEV_ELEMENT_H3, DEV_ELEMENT_LOCAL).delay_id[S0].is_legal());
    EXPECT_FALSE(again->get_fitter_delay_element(DEV_ELEMENT_LOCAL)->has_valid_representative_full_length());
}

TEST_F(FdiText, ScalingCellsNeverSetAreLeftOut) {
    auto b = m_device.new_body();
    b->set_delay_scaling_factors(static_cast<RT>(0), 0, false, true, {1.0f, 1.0f}, S1);
    b->set_delay_scaling_factors(static_cast<RT>(0), 1, false, true, {0.9f, 1.1f}, S1);
    const std::string text = fdi_text(*b);
    EXPECT_NE(text.find("NORMAL_CORNER [ 1.0000000000-1.0000000000 ]"), std::string::npos) << text;
    EXPECT_NE(text.find("MIN_CORNER [ 0.8999999762-1.1000000238 ]"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos);
    // One group only: setting 1, route type 0, rise-based.
    std::size_t groups = 0;
    for (std::size_t at = text.find("POWER_SETTING"); at != std::string::npos; at = text.find("POWER_SETTING", at + 1))
        ++groups;
    EXPECT_EQ(groups, 1u);
}

// ---- the reader's messages -------------------------------------------------------

const char* const k_minimal =
    "DEVICE [ @DEV@ ]\nSPEED_GRADE [ @SPEED@ ]\nELEMENT_DELAYS\nSWITCH_DELAYS [ {SWITCH_DELAY_IDS [ {ID [ 0 ] DELAY [ 9 ]} ]} ]\n"
    "LAB_OUTPUT_MODE_DELTA_DELAYS\n";

struct READER_CASE {
    const char* name;
    const char* text;   // @DEV@, @SPEED@ and @MIN@ (the minimal text) are replaced
    const char* error;  // the internal error ("" when the text reads)
    const char* debug;  // a debug line that must be written first ("" for none)
};

class FdiReader : public ::testing::TestWithParam<READER_CASE> {};

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

TEST_P(FdiReader, ReportsOrReads) {
    BOUND_DEVICE device({});
    std::string text = replace_all(GetParam().text, "@MIN@", k_minimal);
    text = replace_all(text, "@DEVLOWER@", vxtest::lower(dstr_get_debug_string(device.device_enum())));
    text = replace_all(text, "@DEV@", dstr_get_debug_string(device.device_enum()));
    text = replace_all(text, "@SPEED@", dstr_get_debug_string(BOUND_DEVICE::speed()));
    auto body = device.new_body();
    MSG_CAPTURE capture;
    std::string error = internal_error_of([&] { read_text(*body, text); });
    EXPECT_EQ(error, GetParam().error) << text;
    if (*GetParam().debug) {
        EXPECT_TRUE(capture.has_debug(GetParam().debug)) << GetParam().debug;
    }
}

#define ELEMENT(BODY_TEXT) "@MIN@ELEMENT_DELAYS [ {LOCAL [ " BODY_TEXT " ]} ]\n"
#define CONST_DELAY "TIMING_PATTERN [ CONSTANT ] DELAY [ {POWER_SETTING [ MAX_SETTING ] RISE [ 1e-9 ] FALL [ 1e-9 ]} ] "

INSTANTIATE_TEST_SUITE_P(
    Fdi, FdiReader,
    ::testing::Values(
        READER_CASE{"minimal", "@MIN@", "", ""},
        READER_CASE{"no_lab", "DEVICE [ @DEV@ ] SPEED_GRADE [ @SPEED@ ] ELEMENT_DELAYS SWITCH_DELAYS",
                    "Could not find mandatory fields in FDI file.",
                    "Mandatory field(s) missing: LAB_OUTPUT_MODE_DELTA_DELAYS"},
        READER_CASE{"no_device_no_switches", "SPEED_GRADE [ @SPEED@ ] ELEMENT_DELAYS LAB_OUTPUT_MODE_DELTA_DELAYS",
                    "Could not find mandatory fields in FDI file.", "Mandatory field(s) missing: DEVICE SWITCH_DELAYS"},
        READER_CASE{"other_device", "DEVICE [ X@DEV@ ]", "Device mismatch in FDI ASCII loading.",
                    "Device in memory '"},
        READER_CASE{"speed_mismatch", "DEVICE [ @DEV@ ] SPEED_GRADE [ X@SPEED@ ]",
                    "Speed grade mismatch in FDI ASCII loading.", "Speed grade in memory '"},
        READER_CASE{"unknown_section", "@MIN@NOT_A_SECTION", "FDI parsing error.",
                    "Unsupported keyword 'NOT_A_SECTION' on line 6 of FDI."},
        READER_CASE{"keyword_not_a_section", "@MIN@POWER_SETTING [ MAX_SETTING ]", "FDI parsing error.",
                    "Unsupported keyword 'POWER_SETTING'"},
        READER_CASE{"unknown_element", "@MIN@ELEMENT_DELAYS [ {NO_SUCH_ELEMENT_TYPE [ TIMING_PATTERN [ CONSTANT ] ]} ]",
                    "FDI parse error -- matching string to element enum.", "Don't understand routing element"},
        READER_CASE{"upper_case_element", ELEMENT(CONST_DELAY), "", ""},
        READER_CASE{"lower_case_element", "@MIN@ELEMENT_DELAYS [ {local [ " CONST_DELAY " ]} ]", "", ""},
        READER_CASE{"device_in_other_case", "DEVICE [ @DEVLOWER@ ]", "Device mismatch in FDI ASCII loading.",
                    "does not match device in FDI file '"},
        READER_CASE{"two_patterns_first_counts", ELEMENT(CONST_DELAY "TIMING_PATTERN [ RC ]"), "", ""},
        READER_CASE{"bad_pattern", ELEMENT("TIMING_PATTERN [ DELAY ]"), "Could not parse FDI file.",
                    "No DYGR_TIMING_PATTERN_ENUM value for 'DELAY'"},
        READER_CASE{"rc_data_in_constant", ELEMENT(CONST_DELAY "RC_PATTERN_DATA [ ]"),
                    "pattern == DYGR_TIMING_PATTERN_RC", ""},
        READER_CASE{"id_without_data",
                    ELEMENT("TIMING_PATTERN [ ID ] DELAY [ {POWER_SETTING [ MAX_SETTING ] RISE [ 1e-9 ] FALL [ 1e-9 ]} ]"),
                    "FDI parsing -- require a *_PATTERN_DATA field for this element.", ""},
        READER_CASE{"element_without_delay", ELEMENT("TIMING_PATTERN [ CONSTANT ]"), "has_delay", ""},
        READER_CASE{"unexpected_in_element", ELEMENT(CONST_DELAY "LOCAL [ 1 ]"),
                    "FDI parsing error, unexpected keyword.", "Unexpected keyword on line 6 of FDI: 'LOCAL'"},
        READER_CASE{"absurd_wire_position",
                    ELEMENT(CONST_DELAY "WIRE_POSITION_DELAYS [ {WIRE_POSITION [ 2000000000 ] RISE [ 1e-9 ] FALL [ 1e-9 ]} ]"),
                    "pos >= 0 && pos <= k_max_wire_position", ""},
        READER_CASE{"negative_wire_position",
                    ELEMENT(CONST_DELAY "WIRE_POSITION_DELAYS [ {WIRE_POSITION [ -1 ] RISE [ 1e-9 ] FALL [ 1e-9 ]} ]"),
                    "pos >= 0 && pos <= k_max_wire_position", ""},
        READER_CASE{"absurd_max_length", ELEMENT(CONST_DELAY "MAX_LENGTH [ 2000000000 ]"),
                    "length <= k_max_wire_position", ""},
        READER_CASE{"unknown_power_setting",
                    ELEMENT("TIMING_PATTERN [ CONSTANT ] DELAY [ {POWER_SETTING [ FULL ] RISE [ 1e-9 ] FALL [ 1e-9 ]} ]"),
                    "astr_exists_cdb_pwr_tile_setting_enum_by_string(name.c_str())", ""},
        READER_CASE{"ids_out_of_order",
                    "DEVICE [ @DEV@ ] SPEED_GRADE [ @SPEED@ ] ELEMENT_DELAYS LAB_OUTPUT_MODE_DELTA_DELAYS SWITCH_DELAYS [ "
                    "SWITCH_DELAY_RESOLUTION [ 3 ] SWITCH_DELAY_IDS [ {ID [ 2 ] DELAY [ 30 ]} {ID [ 0 ] DELAY [ 10 ]} "
                    "{ID [ 1 ] DELAY [ 20 ]} ] ]",
                    "", ""},
        READER_CASE{"id_beyond_table",
                    "@MIN@SWITCH_DELAYS [ SWITCH_DELAY_IDS [ {ID [ 0 ] DELAY [ 1 ]} {ID [ 3 ] DELAY [ 1 ]} "
                    "{ID [ 1 ] DELAY [ 1 ]} ] ]",
                    "id >= 0 && id < size", ""},
        READER_CASE{"member_twice",
                    ELEMENT("TIMING_PATTERN [ CONSTANT ] DELAY [ {POWER_SETTING [ MAX_SETTING ] RISE [ 1e-9 ] RISE [ 2e-9 ] "
                            "FALL [ 1e-9 ]} ]"),
                    "Member RISE given twice in a group on line 6 of FDI.", ""},
        READER_CASE{"not_a_keyword_in_a_group",
                    ELEMENT("TIMING_PATTERN [ CONSTANT ] DELAY [ {POWER_SETTING [ MAX_SETTING ] RIZE [ 1e-9 ] "
                            "FALL [ 1e-9 ]} ]"),
                    "has_keyword_enum_from_string(node->get_string())", ""},
        READER_CASE{"group_without_id", "@MIN@SWITCH_DELAYS [ SWITCH_DELAY_IDS [ {DELAY [ 1 ]} ] ]",
                    "Group ending on line 6 of FDI has no ID.", ""},
        READER_CASE{"switch_id_outside_table",
                    "@MIN@SWITCH_DELAYS [ SWITCH_SAMPLING_TYPE_RC [ {FROM [ 1 ] TO [ 2 ] DELAY_ID [ {POWER_SETTING [ "
                    "MAX_SETTING ] RISE [ 0 ] FALL [ 7 ]} ]} ] ]",
                    "Switch delay id outside SWITCH_DELAY_IDS.", ""},
        READER_CASE{"sampling_methods_second_wins",
                    "@MIN@SWITCH_DELAYS [ SWITCH_SAMPLING_METHODS [ {FROM [ LOCAL ] TO [ H3 ] SWITCH_SAMPLING_TYPE [ "
                    "SWITCH_SAMPLING_TYPE_GID ]} {FROM [ LOCAL ] TO [ H3 ] SWITCH_SAMPLING_TYPE [ SWITCH_SAMPLING_TYPE_RC ]} ] ]",
                    "", ""},
        READER_CASE{"bad_sampling_type",
                    "@MIN@SWITCH_DELAYS [ SWITCH_SAMPLING_METHODS [ {FROM [ LOCAL ] TO [ H3 ] SWITCH_SAMPLING_TYPE [ RC ]} ] ]",
                    "Could not parse FDI file.", "No DYGR_SWITCH_SAMPLING_TYPE_ENUM value for 'RC'"},
        READER_CASE{"unknown_dest_driver",
                    "@MIN@REFINED_DEST_WIRE_CLASS_ID_MAP [ {WIRE_CLASS_ID [ 1 ] DRIVER [ NO_SUCH_SWITCH_NAME ] "
                    "REFINED_WIRE_CLASS_ID [ 2 ]} ]",
                    "dstr_exists_dev_routing_switch_enum_by_string(name.c_str())", ""},
        READER_CASE{"corner_before_setting",
                    "@MIN@INTERCONNECT_SCALING_FACTORS [ LOCAL [ RISING [ {NORMAL_CORNER [ 1.0-1.0 ] POWER_SETTING [ "
                    "MAX_SETTING ] MIN_CORNER [ 1.0-1.0 ]} ] FALLING ] GLOBAL [ RISING FALLING ] ]",
                    "Group ending on line 6 of FDI has no POWER_SETTING.", ""},
        READER_CASE{"scaling_without_global", "@MIN@INTERCONNECT_SCALING_FACTORS [ LOCAL [ RISING FALLING ] ]",
                    "Group ending on line 6 of FDI has no GLOBAL.", ""},
        READER_CASE{"unknown_port",
                    "@MIN@LEIM_SWITCH_ADJUSTMENT_DELAYS [ {PORT [ NO_SUCH_PORT ] DELAY [ {POWER_SETTING [ MAX_SETTING ] "
                    "RISE [ 1e-9 ] FALL [ 1e-9 ]} ]} ]",
                    "translator.exists_input_port_type_by_string(name.c_str())", ""},
        READER_CASE{"section_twice", "@MIN@ELEMENT_DELAYS [ {LOCAL [ " CONST_DELAY " ]} {LOCAL [ " CONST_DELAY " ]} ]",
                    "!m_fdi_body->has_fitter_delay_element(type)", ""},
        READER_CASE{"resolution_read_back", "@MIN@SWITCH_DELAYS [ SWITCH_DELAY_RESOLUTION [ 3 ] ]", "", ""},
        READER_CASE{"resolution_not_a_number", "@MIN@SWITCH_DELAYS [ SWITCH_DELAY_RESOLUTION [ x ] ]",
                    "Malformed integer 'x' on line 6 of FDI.", ""}),
    [](const ::testing::TestParamInfo<READER_CASE>& info) { return std::string(info.param.name); });

// ---- routing-element names through the die's routing graph ---------------------

DYGR_GRAPH_SHAPE graph_shape() {
    DYGR_GRAPH_SHAPE shape;
    shape.nx = 4;
    shape.ny = 3;
    for (auto type : {DEV_ELEMENT_LOCAL, DEV_ELEMENT_H3, DEV_ELEMENT_LAB_LINE}) {
        DYGR_GRAPH_SHAPE::KIND k;
        k.type = type;
        k.count = 6;
        shape.kinds.push_back(k);
    }
    return shape;
}

class FdiGraph : public ::testing::Test {
protected:
    void SetUp() override {
        m_device.set_graph(graph_shape());
        m_route = m_device.die()->get_route_info();
        ASSERT_NE(m_route, nullptr);
        ASSERT_TRUE(m_route->load_data());
    }
    unsigned gid(DEV_ELEMENT_ENUM type, unsigned index) const { return m_route->get_global_id(type, index); }
    // An ID element over LAB_LINE nodes, gid switches, and an RC element with
    // one wire-class id per H3 node.
    void fill_graph_body(BODY& b, std::size_t wcid_count) const {
        auto* id = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ID, DEV_ELEMENT_LAB_LINE)
                       ->cast_to_id_pattern();
        id->set_average_linear_delays(ns(1, 1), S0);
        for (int g = 0; g < 2; ++g) {
            id->add_new_group_id();
            id->add_simple_delays(g, ns(1.0f + g, 2.0f), S0);
        }
        id->add_simple_delays(1, ns(4, 4), S1);
        id->add_gid_to_group_id(gid(DEV_ELEMENT_LAB_LINE, 3), 0);
        id->add_gid_to_group_id(gid(DEV_ELEMENT_LAB_LINE, 0), 0);
        id->add_gid_to_group_id(gid(DEV_ELEMENT_LAB_LINE, 5), 1);
        b.add_fitter_delay_element(id);
        auto* rc = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_RC, DEV_ELEMENT_H3)
                       ->cast_to_rc_pattern();
        rc->set_average_linear_delays(ns(2, 2), S0);
        rc->add_simple_delays(1, DEV_ROUTING_SWITCH_DUMMY, 1.0f, ns(1, 2), 1, S0, false);
        rc->set_vec_of_wire_class_id(std::vector<int16_t>(wcid_count, 1));
        b.add_fitter_delay_element(rc);
        b.add_gid_based_switch_property(gid(DEV_ELEMENT_LOCAL, 1), gid(DEV_ELEMENT_H3, 2), DYGR_DELAY_ID_PAIR(0, 0), S0);
        b.set_switch_delay_lookup({12});
    }
    BOUND_DEVICE m_device{{}};
    DYGR_ROUTE_INFO* m_route = nullptr;
};

TEST_F(FdiGraph, IdGroupsAndGidSwitchesRoundTripThroughGraphNames) {
    auto first = m_device.new_body();
    fill_graph_body(*first, m_route->get_num_element(DEV_ELEMENT_H3));
    const std::string text = fdi_text(*first);
    EXPECT_NE(text.find(m_route->get_body()->get_string_representation(gid(DEV_ELEMENT_LAB_LINE, 3))),
              std::string::npos);
    auto second = m_device.new_body();
    read_text(*second, text);
    EXPECT_EQ(fdi_text(*second), text);
    const DYGR_FITTER_DELAY_ELEMENT_ID* id = second->get_fitter_delay_element(DEV_ELEMENT_LAB_LINE)->cast_to_id_pattern();
    ASSERT_NE(id, nullptr);
    ASSERT_EQ(id->get_num_group_ids(), 2u);
    EXPECT_EQ(id->get_simple_delays(gid(DEV_ELEMENT_LAB_LINE, 0), S0), ns(1, 2));
    EXPECT_EQ(id->get_simple_delays(gid(DEV_ELEMENT_LAB_LINE, 5), S1), ns(4, 4));
    EXPECT_TRUE(second->has_gid_based_switch_property(gid(DEV_ELEMENT_LOCAL, 1), gid(DEV_ELEMENT_H3, 2)));
}

TEST_F(FdiGraph, TheWireClassVectorMustCoverEveryNodeOfItsType) {
    auto first = m_device.new_body();
    fill_graph_body(*first, m_route->get_num_element(DEV_ELEMENT_H3) - 1);
    const std::string text = fdi_text(*first);
    auto second = m_device.new_body();
    EXPECT_EQ(internal_error_of([&] { read_text(*second, text); }),
              "static_cast<unsigned>(node->get_num_children()) == expected");
    // A routing-element name the graph does not know.
    auto third = m_device.new_body();
    fill_graph_body(*third, m_route->get_num_element(DEV_ELEMENT_H3));
    std::string renamed = fdi_text(*third);
    const std::string name = m_route->get_body()->get_string_representation(gid(DEV_ELEMENT_LAB_LINE, 5));
    renamed.replace(renamed.find(name), name.size(), "NO_SUCH_NODE_NAME");
    auto fourth = m_device.new_body();
    MSG_CAPTURE capture;
    EXPECT_EQ(internal_error_of([&] { read_text(*fourth, renamed); }), "gid != DEV_ILLEGAL_GLOBAL_ID");
    EXPECT_TRUE(capture.has_debug("Unknown routing element 'NO_SUCH_NODE_NAME'"));
}

// A name after others of its type in one list (the reader then reads only
// its index) means what the graph's own lookup makes of it.
TEST_F(FdiGraph, ANameInARunOfItsTypeReadsAsTheGraphsLookup) {
    auto first = m_device.new_body();
    fill_graph_body(*first, m_route->get_num_element(DEV_ELEMENT_H3));
    const std::string text = fdi_text(*first);
    const std::string name = m_route->get_body()->get_string_representation(gid(DEV_ELEMENT_LAB_LINE, 5));
    const std::string type = name.substr(0, name.rfind(':') + 1);
    for (const std::string& other : {type + "00000005", type + "6", type + "000000005", type + "5x", type,
                                     type + "-5", type + "5:5", std::string("lab_line:5")}) {
        SCOPED_TRACE(other);
        std::string renamed = text;
        renamed.replace(renamed.find(name), name.size(), "\"" + other + "\"");
        const unsigned expected = m_route->get_body()->get_global_id(other);
        auto second = m_device.new_body();
        if (expected == DEV_ILLEGAL_GLOBAL_ID) {
            EXPECT_EQ(internal_error_of([&] { read_text(*second, renamed); }), "gid != DEV_ILLEGAL_GLOBAL_ID");
            continue;
        }
        read_text(*second, renamed);
        const DYGR_FITTER_DELAY_ELEMENT_ID* id =
            second->get_fitter_delay_element(DEV_ELEMENT_LAB_LINE)->cast_to_id_pattern();
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->get_simple_delays(expected, S1), ns(4, 4));
    }
}

TEST(FdiReaderNull, RootAndBodyMustExist) {
    EXPECT_EQ(internal_error_of([] { DYGR_FITTER_DELAY_INFO_PARSER p(nullptr); }), "m_fdi_body != 0");
    DYGR_FITTER_DELAY_INFO_BODY body;
    DYGR_FITTER_DELAY_INFO_PARSER p(&body);
    EXPECT_EQ(internal_error_of([&] { p.parse(nullptr); }), "root != NULL");
}

TEST_F(FdiText, ADelayGroupOmittingASettingLeavesItUnset) {
    auto b = m_device.new_body();
    std::string text = replace_all(k_minimal, "@DEV@", dstr_get_debug_string(m_device.device_enum()));
    text = replace_all(text, "@SPEED@", dstr_get_debug_string(BOUND_DEVICE::speed()));
    text += "LEIM_SWITCH_ADJUSTMENT_DELAYS [ {PORT [ " +
            std::string(DBS_TRANSLATOR().get_debug_string_name(DB_INPUT_CASCADE_IN)) +
            " ] DELAY [ {POWER_SETTING [ MAX_SETTING ] RISE [ 1e-9 ] FALL [ 1e-9 ]} {POWER_SETTING [ LOW_POWER ] RISE [ "
            "2e-9 ] FALL [ 2e-9 ]} ]} {PORT [ " +
            std::string(DBS_TRANSLATOR().get_debug_string_name(DB_INPUT_SHIFT_IN)) +
            " ] DELAY [ {POWER_SETTING [ MAX_SETTING ] RISE [ 3e-9 ] FALL [ 3e-9 ]} ]} ]\n";
    read_text(*b, text);
    ASSERT_TRUE(b->has_leim_switch_adjustment_delay(DB_INPUT_SHIFT_IN));
    EXPECT_FALSE(b->get_leim_switch_adjustment_delays().at(DB_INPUT_SHIFT_IN)[S1].is_legal());
    EXPECT_EQ(b->get_leim_switch_adjustment_delays().at(DB_INPUT_CASCADE_IN)[S1], DYGR_DELAY(2e-9f, 2e-9f));
}

}  // namespace
