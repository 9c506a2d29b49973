// The delay builder's object and build sequence over profile dies: option
// defaults, the switches set at construction, the preconditions, the passes,
// the FDI cache roads, the stage file and the order of the stub stages.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "blockenumtext.h"
#include "diagpost.h"
#include "dygr_builder_test_support.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_element.h"
#include "dygr_fitter_delay_info_parser.h"
#include "dygr_syntax.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_tim_interface.h"
#include "rcmodeler.h"
#include "startupopts.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using dygrtest::PROFILE_DEVICE;
using dygrtest::PROFILE_OPTIONS;
using dygrtest::error_of;
using dygrtest::read_file;
using dygrtest::family_options;

// The labels come out in the order the builder recorded them, so a test can compare the whole list
// with an expected one. They are copies and stay valid after the builder is gone.
std::vector<std::string> stage_names(const BUILDER& b) {
    std::vector<std::string> names;
    for (const BUILDER::FDI_STAGE_INFO& s : b.get_stage_info()) names.push_back(s.name);
    return names;
}

// The match is on the whole label. A stage that runs once per power setting is recorded as "name :
// setting", so its bare name would not be found.
bool has_stage(const BUILDER& b, const std::string& name) {
    for (const std::string& n : stage_names(b))
        if (n == name) return true;
    return false;
}

// A builder with the default options over a profile device of the options.
struct BUILDER_RUN {
    // Members are initialised in the order they are declared, whatever the initialiser list says:
    // device, body, options, builder. The builder comes last because it is handed pointers to the
    // body and the options, and it is destroyed first for the same reason. Declared above either,
    // it would get a pointer to something not yet constructed. The builder is made right here, so
    // a test has to set its switches before it declares a BUILDER_RUN.
    explicit BUILDER_RUN(const PROFILE_OPTIONS& o) : device(o), body(device.new_body()), builder(body.get(), &options) {}
    PROFILE_DEVICE device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    const BUILDER::BUILDER_OPTIONS options;
    BUILDER builder;
};

TEST(DygrBuilder, OptionBlockIsNineWordsWithItsDefaults) {
    const BUILDER::BUILDER_OPTIONS options;
    uint32_t words[9];
    // Pins the size at compile time: a field that grows the block stops the build here, before the
    // word comparison could read past the block or leave part of it unchecked.
    static_assert(sizeof words == sizeof options, "36 bytes");
    std::memcpy(words, &options, sizeof words);
    // Copies the bits with memcpy, which is the defined way to view a float as an integer. The
    // defaults are thus compared bit for bit, not within a tolerance.
    auto float_bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    // The last word, 1e-15f, is the same value DygrBuilderResolution expects as the RC resolution
    // of families without the new construction.
    const uint32_t expected[9] = {0x00000001u,       3u, 0x00010001u, float_bits(0.001f), float_bits(0.1f),
                                  float_bits(100.0f), 100u, 0u,        float_bits(1e-15f)};
    for (int w = 0; w < 9; ++w) EXPECT_EQ(expected[w], words[w]) << "word " << w;
}

// A base of 0 means that the family is its own base; otherwise base is the family whose profile it
// is built on. The name becomes the suffix of the test name, so it has to be unique and free of
// spaces and punctuation.
struct RESOLUTION_CASE {
    const char* name;
    int family;
    int base;
    const char* ini;  // a switch set on, or null
    bool new_construction;
};

class DygrBuilderResolution : public ::testing::TestWithParam<RESOLUTION_CASE> {};

TEST_P(DygrBuilderResolution, NewConstructionFamiliesQuantiseRcValues) {
    const RESOLUTION_CASE& c = GetParam();
    // Set before the run is constructed, because the checks below look at the builder straight
    // after its constructor and no build follows that could pick the switch up later.
    if (c.ini) cfg_test_set_value(c.ini, "on");
    BUILDER_RUN run(family_options(c.family, c.base));
    ASSERT_TRUE(run.device.ready());
    BUILDER& builder = run.builder;
    EXPECT_EQ(c.new_construction, builder.use_new_sampling_path_construction());
    EXPECT_EQ(c.new_construction, builder.get_options().m_use_rc_resolution);
    EXPECT_EQ(c.new_construction ? 1e-13f : 1e-15f, builder.get_options().m_rc_resolution);
    // The fragging follows the family list or its own switch only.
    const bool listed = c.new_construction && !c.ini;
    // Three cases show the rule. Qvr has no switch and is listed, so fragging is on.
    // BelvorWithSwitch turns on the new path construction through its own switch, which makes
    // listed false, and the names differ, so fragging stays off. BelvorWithFragging is the
    // reverse: fragging on, new construction off. The test of c.ini in front of strcmp keeps a
    // null name out of it.
    EXPECT_EQ(listed || (c.ini && std::strcmp(c.ini, "fdi_enable_new_wire_fragging") == 0),
              builder.use_new_wire_fragging());
}

// Families 48 and 9 are both built on base 48, yet 48 is expected to switch and 9 is not. The
// builder's choice therefore depends on the family itself, and a new family of a listed base does
// not inherit the setting.
INSTANTIATE_TEST_SUITE_P(
    Families, DygrBuilderResolution,
    ::testing::Values(RESOLUTION_CASE{"Qvr", 50, 0, nullptr, true}, RESOLUTION_CASE{"SimbraIIGz", 7, 50, nullptr, true},
                      RESOLUTION_CASE{"Corvash", 42, 0, nullptr, true}, RESOLUTION_CASE{"Oskel", 51, 0, nullptr, true},
                      RESOLUTION_CASE{"Mirl", 14, 0, nullptr, true}, RESOLUTION_CASE{"Harpex", 44, 0, nullptr, true},
                      RESOLUTION_CASE{"Nelvic", 49, 14, nullptr, true},
                      RESOLUTION_CASE{"TornalIvE", 16, 44, nullptr, true},
                      RESOLUTION_CASE{"VeltorV", 48, 0, nullptr, true},
                      // The builder's list lacks 9; its timing interface's has it.
                      RESOLUTION_CASE{"SimbraVGz", 9, 48, nullptr, false},
                      RESOLUTION_CASE{"Belvor", 6, 0, nullptr, false}, RESOLUTION_CASE{"TornalII", 15, 0, nullptr, false},
                      RESOLUTION_CASE{"LumoV", 40, 56, nullptr, false},
                      RESOLUTION_CASE{"BelvorWithSwitch", 6, 0, "fdi_enable_new_sampling_path_construction", true},
                      RESOLUTION_CASE{"BelvorWithFragging", 6, 0, "fdi_enable_new_wire_fragging", false}),
    [](const ::testing::TestParamInfo<RESOLUTION_CASE>& info) { return std::string(info.param.name); });

// The builder and its timing interface can disagree within one object, as they do for family 9. A
// change to one family list does not carry over to the other, so code that needs the answer has to
// ask the right one of the two.
TEST(DygrBuilder, TimingInterfaceKeepsItsOwnFamilyList) {
    BUILDER_RUN run(family_options(9, 48));
    ASSERT_TRUE(run.device.ready());
    BUILDER& builder = run.builder;
    EXPECT_FALSE(builder.use_new_sampling_path_construction());
    EXPECT_TRUE(builder.get_tim_interface()->use_new_sampling_path_construction());
}

// Each step gets one condition further than the one before: no body, a body without a die, then a
// body with a die whose timing data did not load. The error text is the failed condition itself,
// so rewording a condition in the constructor changes what is expected here.
TEST(DygrBuilder, ConstructionPreconditionsNameTheirCondition) {
    const BUILDER::BUILDER_OPTIONS options;
    EXPECT_EQ("m_delays != NULL", error_of([&] { BUILDER b(nullptr, &options); }));
    {
        DYGR_FITTER_DELAY_INFO_BODY unbound;
        EXPECT_EQ("m_dygr_die_info != 0", error_of([&] { BUILDER b(&unbound, &options); }));
    }
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    // A graph that cannot be built has timing information that is not loaded.
    DYGR_GRAPH_SHAPE broken;
    // The shape is replaced after ready() has passed, so the failure below comes from the graph
    // and not from setting up the device. It also has to happen before the builder is constructed,
    // since that is where the timing data is checked.
    device.die()->set_graph_shape(broken);
    auto body = device.new_body();
    EXPECT_EQ("m_dygr_route_timing_info->is_data_loaded()", error_of([&] { BUILDER b(body.get(), &options); }));
}

// The stage labels of one pass with power setting S.
std::vector<std::string> pass_labels(const std::string& s, bool first) {
    std::vector<std::string> l{"node_delay_sampling : " + s,
                               "sample_characteristic_switch_delays : " + s,
                               "sample_periphery_switch_delays : " + s,
                               "sample_wire_class_based_switch_delays : " + s,
                               "sample_res_implicitly_driven_by_leims : " + s,
                               "sample_special_re_to_re_switches : " + s,
                               "sample_additional_switch_delays : " + s};
    // The save follows the sampling stages of the first pass and has no counterpart in the second,
    // so a build with two passes still writes the archive once.
    if (first) l.push_back("saving to FDI cache");
    return l;
}

struct PASS_CASE {
    const char* name;
    bool low_power;
};

class DygrBuilderPasses : public ::testing::TestWithParam<PASS_CASE> {};

// The whole list is compared, so an extra, absent or moved label fails. Without low power that is
// 4 labels of preparation, 8 of the first pass and the closing one, 13 in all; with it, the 7 of
// the second pass make 20.
TEST_P(DygrBuilderPasses, OnePassWithoutLowPowerTwoWithIt) {
    PROFILE_OPTIONS o = family_options(6);
    o.low_power = GetParam().low_power;
    BUILDER_RUN run(o);
    ASSERT_TRUE(run.device.ready());
    BUILDER& builder = run.builder;
    EXPECT_EQ(o.low_power, builder.has_low_power_mode());
    EXPECT_EQ(o.low_power, run.body->has_low_power_mode());
    builder.build();

    const std::string s0 = astr_get_user_string(static_cast<CDB_PWR_TILE_SETTING_ENUM>(0));
    const std::string s1 = astr_get_user_string(static_cast<CDB_PWR_TILE_SETTING_ENUM>(1));
    std::vector<std::string> expected{"loading FDI cache", "setup_periphery_sampling_data",
                                      "setup_data_for_building_connection_lookup_table",
                                      "building_connection_lookup_table"};
    for (const std::string& l : pass_labels(s0, true)) expected.push_back(l);
    if (o.low_power)
        for (const std::string& l : pass_labels(s1, false)) expected.push_back(l);
    expected.push_back("end_of_fdi_delay_sampling");
    EXPECT_EQ(expected, stage_names(builder));
    // The second pass reads the cache from its start and switches the model's tiles.
    const TAPI_ADVANCED_SPICE_RC* model = builder.get_tim_interface()->get_model(0);
    // The model is looked at after the build, so its tiles show the setting of the last pass that
    // ran: 1 when the second pass took place, 0 when there was just the first.
    ASSERT_NE(nullptr, model);
    for (int tile = 0; tile < model->get_num_pwr_setting_tiles(); ++tile)
        EXPECT_EQ(o.low_power ? 1 : 0, model->get_pwr_setting_of_tile(tile));
}

INSTANTIATE_TEST_SUITE_P(LowPower, DygrBuilderPasses,
                         ::testing::Values(PASS_CASE{"Without", false}, PASS_CASE{"With", true}),
                         [](const ::testing::TestParamInfo<PASS_CASE>& info) { return std::string(info.param.name); });

// get_stage_calls() is a finer record than the labels of get_stage_info(): it lists the steps by
// their own names, and node sampling once per table row. Here it has 13 preparation steps, then
// rows + 8 steps in each pass, plus 2 that belong to the first pass alone. A table of 10 rows
// gives 13 + 2 * 18 + 2 = 51 entries.
TEST(DygrBuilder, RecordedStagesRunInTheirOrder) {
    PROFILE_OPTIONS o = family_options(6);
    o.low_power = true;
    BUILDER_RUN run(o);
    ASSERT_TRUE(run.device.ready());
    BUILDER& builder = run.builder;
    builder.build();
    std::vector<std::string> expected{"init_transitive_re", "init_route_block_interfaces", "init_low_power_re",
                                      "assign_wire_types", "setup_periphery_re_info", "init_block_port_types",
                                      "build_element_table(count)", "init_route_src_sink",
                                      "build_element_table(fill)", "init_conn_matrices",
                                      "init_forbidden_driver_types", "init_good_switch_sources",
                                      "build_connection_lookup_table"};
    // Node sampling visits the rows of the element table by their sampling method.
    const char* const node_samplers[] = {"sample_constant_node_delays", "sample_id_node_delays",
                                         "sample_rc_node_delays"};
    // With an empty table the loop over the rows would add nothing, and the test would pass
    // without having seen a node sampler.
    ASSERT_FALSE(builder.get_element_info().empty());
    for (int pass = 0; pass < 2; ++pass) {
        // The sampling method is used as an index into node_samplers: 0 for constant, 1 for id, 2
        // for rc. The array has to keep the order of the method values, and a fourth method would
        // need a fourth name.
        for (const BUILDER::ELEMENT_INFO& row : builder.get_element_info())
            expected.push_back(node_samplers[row.m_sampling_method]);
        if (pass == 0) expected.push_back("write_node_sampling_stats");
        for (const char* s : {"sample_characteristic_switch_delays", "sample_periphery_switch_delays",
                              "add_lumped_switch_pairs", "sample_res_implicitly_driven_by_leims",
                              "sample_special_re_to_re_switches"})
            expected.push_back(s);
        // The classification runs once, after the first pass has sampled its switches and before
        // those delays are annotated. The second pass goes straight on to the annotation.
        if (pass == 0) expected.push_back("classify_switch_sampling_types");
        for (const char* s : {"annotate_switch_delays", "sample_leim_switch_adjustment_delays",
                              "sample_lab_output_mode_delta_delays"})
            expected.push_back(s);
    }
    EXPECT_EQ(expected, builder.get_stage_calls());
}

TEST(DygrBuilder, EchoSwitchesSizeTheEvaluationLists) {
    cfg_test_set_value("fdi_enable_echo_files_during_generation", "on");
    cfg_test_set_value("fdi_debug_sample_all_wires_with_length", "on");
    cfg_test_set_value("fdi_builder_sample_test_route", "on");
    BUILDER_RUN run(family_options(6));
    ASSERT_TRUE(run.device.ready());
    BUILDER& builder = run.builder;
    // Checked before build(), so the lists get their size in the constructor. The switches above
    // have to be set by then.
    EXPECT_EQ(32767u, builder.get_num_wcid_evaluation_gid_lists());
    // Without a "test_route.txt" the build goes on; both echo files are written.
    builder.build();
    EXPECT_TRUE(has_stage(builder, "end_of_fdi_delay_sampling"));
    for (const char* s : {"_fdi_wire_class_summary.echo", "_fdi_wire_class_evaluation.echo"})
        EXPECT_TRUE(std::ifstream(run.device.dir() + "/" + builder.get_file_prefix() + s).good()) << s;
}

TEST(DygrBuilder, DisabledCacheLeavesNoTrace) {
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    BUILDER_RUN run(family_options(6));
    ASSERT_TRUE(run.device.ready());
    BUILDER& builder = run.builder;
    builder.build();
    // With the cache switched off there is no cache object at all, so code that uses
    // get_fdi_cache() has to allow for null.
    EXPECT_EQ(nullptr, builder.get_fdi_cache());
    EXPECT_FALSE(has_stage(builder, "loading FDI cache"));
    EXPECT_FALSE(has_stage(builder, "saving to FDI cache"));
    EXPECT_FALSE(std::ifstream(run.device.archive_path()).good());
}

TEST(DygrBuilder, CacheSavedOnceThenReadAndNotRewritten) {
    PROFILE_DEVICE device(family_options(6));
    ASSERT_TRUE(device.ready());
    const BUILDER::BUILDER_OPTIONS options;
    const std::string archive = DYGR_FDI_CACHE::get_pdb_file_name(device.die());
    {
        // The inner block destroys the first body and builder before the second build starts. What
        // the two builds share is the device and the archive on disk.
        auto body = device.new_body();
        BUILDER builder(body.get(), &options);
        builder.build();
        EXPECT_TRUE(has_stage(builder, "saving to FDI cache"));
        const DYGR_FDI_CACHE* cache = builder.get_fdi_cache();
        ASSERT_NE(nullptr, cache);
        // The comparison works both ways: the kinds listed have to be loaded and the others, such
        // as 3 or 9 to 11, must not be. A loaded flag says that the kind has been filled, not that
        // it came from the archive, as the check after the loop shows for this first build.
        for (int kind = 0; kind < NUM_DYGR_FDI_CACHE_TYPES; ++kind)
            EXPECT_EQ(kind == 0 || kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 ||
                          kind == 8 || kind == 12 || kind == 13 || kind == 14,
                      cache->get_cache_type_loaded(static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(kind)))
                << kind;
        EXPECT_FALSE(cache->is_data_loaded_from_pdb());
    }
    const std::string bytes = read_file(archive);
    ASSERT_FALSE(bytes.empty());
    // Created after the first build, so the messages found below come from the second one.
    MSG_CAPTURE capture;
    auto body = device.new_body();
    BUILDER builder(body.get(), &options);
    builder.build();
    EXPECT_TRUE(has_stage(builder, "loading FDI cache"));
    EXPECT_FALSE(has_stage(builder, "saving to FDI cache"));
    ASSERT_NE(nullptr, builder.get_fdi_cache());
    EXPECT_TRUE(builder.get_fdi_cache()->is_data_loaded_from_pdb());
    EXPECT_TRUE(capture.has_debug("dumping FDI CACHE stats"));
    // Equal bytes alone would also result from writing the same content again; together with the
    // absent save label they show that the archive was left as it was.
    EXPECT_EQ(bytes, read_file(archive));
}

// The body as the delay-model file holds it.
std::string fdi_text(DYGR_FITTER_DELAY_INFO_BODY& body) {
    // Comparing this text is how the tests compare two bodies. It covers what the delay-model file
    // holds, so state that the writer does not put into the syntax tree would go unnoticed.
    DYGR_FITTER_DELAY_INFO_PARSER writer(&body);
    DYGR_SYNTAX_PARSER printer(writer.create_syntax_tree());
    return printer.print_syntax_tree();
}

// Both passes over a profile die give every row of the element table its delay
// element; a second build reads the cache the first wrote and gives the same
// body without building the connection lookup table or sampling other paths.
TEST(DygrBuilder, AWholeBuildSamplesEveryRowAndReplaysFromItsCache) {
    PROFILE_OPTIONS o = family_options(6);
    o.low_power = true;
    PROFILE_DEVICE device(o);
    ASSERT_TRUE(device.ready());
    const BUILDER::BUILDER_OPTIONS options;
    const CDB_PWR_TILE_SETTING_ENUM s0 = static_cast<CDB_PWR_TILE_SETTING_ENUM>(0);
    std::string text;
    unsigned paths = 0;
    {
        auto body = device.new_body();
        BUILDER b(body.get(), &options);
        b.build();
        ASSERT_TRUE(b.has_low_power_mode());
        ASSERT_FALSE(b.get_element_info().empty());
        for (const BUILDER::ELEMENT_INFO& row : b.get_element_info()) {
            const DYGR_FITTER_DELAY_ELEMENT* e = body->get_fitter_delay_element(row.m_re_type);
            ASSERT_NE(nullptr, e) << dstr_get_debug_string(row.m_re_type);
            EXPECT_TRUE(e->get_average_linear_delays(s0).is_legal()) << dstr_get_debug_string(row.m_re_type);
        }
        const DYGR_FDI_CACHE* cache = b.get_fdi_cache();
        ASSERT_NE(nullptr, cache);
        for (int kind : {2, 4, 5, 8, 12})
            EXPECT_TRUE(cache->get_cache_type_loaded(static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(kind))) << kind;
        // Kinds 2 and 8 have to be loaded but may be empty, so they are left out of this second
        // check.
        for (int kind : {4, 5, 12})
            EXPECT_FALSE(cache->get_objects(static_cast<DYGR_FDI_CACHE_TYPE_ENUM>(kind)).empty()) << kind;
        text = fdi_text(*body);
        paths = b.get_tim_interface()->get_num_fdi_paths_sampled();
    }
    // The capture starts after the first build, which does build the lookup table. Started
    // earlier, it would hold that build's messages and the check for their absence would fail.
    MSG_CAPTURE capture;
    auto body = device.new_body();
    BUILDER b(body.get(), &options);
    b.build();
    ASSERT_NE(nullptr, b.get_fdi_cache());
    EXPECT_TRUE(b.get_fdi_cache()->is_data_loaded_from_pdb());
    EXPECT_EQ(text, fdi_text(*body));
    EXPECT_FALSE(capture.has_debug("Starting connection lookup for type"));
    // A replay reports as many sampled paths as the build that filled the cache. The counter
    // therefore cannot tell the two apart; the absent lookup message does.
    EXPECT_EQ(paths, b.get_tim_interface()->get_num_fdi_paths_sampled());
}

TEST(DygrBuilder, StageFileListsEveryLabelButTheLastAndTheAllLine) {
    BUILDER_RUN run(family_options(6));
    ASSERT_TRUE(run.device.ready());
    BUILDER& builder = run.builder;
    builder.build();
    EXPECT_EQ(std::string(dstr_get_debug_string(static_cast<DEV_DEVICE_ENUM>(1))) +
                  DMGR_UTILITY::get_speed_grade_timing_model_string(0, DMGR_UTILITY::get_loaded_timing_model_enum(0),
                                                                    false),
              builder.get_file_prefix());
    std::ifstream in(builder.get_file_prefix() + "_stage_info.txt");
    ASSERT_TRUE(in.good());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::vector<std::string> names = stage_names(builder);
    ASSERT_EQ(names.size() + 2, lines.size());
    char expected[128];
    // The columns are 53, 10 and 15 wide with a space between them, 80 characters in total, the
    // same as the ruler. The 53 is also where the substr calls below cut off the label, so the two
    // have to change together.
    std::snprintf(expected, sizeof expected, "%-53s %10s %15s", "STAGE", "TIME", "SAMPLED_PATHS");
    EXPECT_EQ(expected, lines[0]);
    // A stage is measured from its own record to the next one. The last label has no successor, so
    // it ends the stage before it and gets no line.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        // A label, then the seconds and the paths of the stage: never a clock time.
        EXPECT_EQ(0u, lines[1 + i].find(names[i] + " ")) << lines[1 + i];
        std::istringstream rest(lines[1 + i].substr(53));
        // Both start at -1, a value no stage can have, so a line that ends before its numbers does
        // not pass as zero seconds or zero paths.
        long seconds = -1, paths = -1;
        rest >> seconds >> paths;
        EXPECT_TRUE(seconds >= 0 && seconds < 60) << lines[1 + i];
        // The paths the stage sampled (the route experiments sample some on the profile die).
        EXPECT_EQ(builder.get_stage_info()[i + 1].num_paths_sampled - builder.get_stage_info()[i].num_paths_sampled,
                  paths);
    }
    EXPECT_EQ(std::string(80, '='), lines[names.size()]);
    EXPECT_EQ(0u, lines.back().find("ALL "));
    std::istringstream all(lines.back().substr(53));
    long seconds = -1, paths = -1;
    all >> seconds >> paths;
    EXPECT_TRUE(seconds >= 0 && seconds < 60);
    // The running total at the closing label is the sum of the stages, which is what the ALL line
    // reports.
    EXPECT_EQ(builder.get_stage_info().back().num_paths_sampled, paths);
    EXPECT_EQ("end_of_fdi_delay_sampling", names.back());
}

TEST(DygrBuilder, OnlyBuildOneStopsAfterTheStageFile) {
    cfg_test_set_value("fdi_builder_only_build_one_fdi", "on");
    BUILDER_RUN run(family_options(6));
    ASSERT_TRUE(run.device.ready());
    BUILDER& builder = run.builder;
    // With this switch build() does not return normally. It leaves through the error channel with
    // this text even though the build went well, and the stage file is already written by then.
    EXPECT_EQ("finished building one FDI", error_of([&] { builder.build(); }));
    EXPECT_TRUE(std::ifstream(builder.get_file_prefix() + "_stage_info.txt").good());
}

TEST(DygrBuilder, AFailedCacheWriteStopsTheBuild) {
    // A compression level the deflater refuses makes the write fail.
    cfg_test_set_value("ddb_compression_level", "99");
    BUILDER_RUN run(family_options(6));
    ASSERT_TRUE(run.device.ready());
    MSG_CAPTURE capture;
    // The stop is reported as an error whose text happens to be "success". This is not the same as
    // "(no error)", which error_of gives when nothing was raised.
    EXPECT_EQ("success", error_of([&] { run.builder.build(); }));
    EXPECT_TRUE(capture.has_debug("Compression Level: 99"));
    EXPECT_FALSE(std::ifstream(run.device.archive_path()).good());
}

TEST(DygrBuilder, AnUnwritableStageFileIsSkipped) {
    BUILDER_RUN run(family_options(6));
    ASSERT_TRUE(run.device.ready());
    // A directory where the file would go: the file cannot be written, the build goes on.
    const std::string target = run.builder.get_file_prefix() + "_stage_info.txt";
    // The file name is known once the builder exists, and the file is written during build(), so
    // the directory has to be put in place between the two.
    std::filesystem::create_directories(target);
    EXPECT_EQ("(no error)", error_of([&] { run.builder.build(); }));
    EXPECT_TRUE(std::filesystem::is_directory(target)) << "the directory is never replaced";
    EXPECT_TRUE(std::filesystem::is_empty(target));
}

TEST(DygrBuilder, StageLinesGoToTheDebugChannel) {
    // Declared before the run so that what the builder's constructor logs is captured as well.
    MSG_CAPTURE capture;
    BUILDER_RUN run(family_options(6));
    ASSERT_TRUE(run.device.ready());
    BUILDER& builder = run.builder;
    builder.build();
    EXPECT_TRUE(capture.has_debug("Stage=setup_periphery_sampling_data, start_time="));
    EXPECT_TRUE(capture.has_debug(std::string(72, '*')));
    // Family 6 does not use the new construction, so it keeps the default resolution; a listed
    // family would have 1e-13 here.
    EXPECT_TRUE(capture.has_debug("rc resolution = 1e-15"));
    EXPECT_TRUE(capture.has_debug("number of basic wcids = " + std::to_string(builder.get_num_basic_wcids())));
    EXPECT_TRUE(capture.has_debug("fdi_cache: loading..."));
    EXPECT_TRUE(capture.has_debug("Compression Level: 7"));
}

struct FAMILY_CASE {
    const char* name;
    int family;
    int base;
};

class DygrBuilderFamilies : public ::testing::TestWithParam<FAMILY_CASE> {};

// A whole build over the profile die of every served base family: every row
// of the element table and every LAB input and output mode gets a legal
// delay in both power settings, and a second build from the FDI cache the
// first wrote gives the same delay-model text.
TEST_P(DygrBuilderFamilies, AProfileDeviceOfEveryServedBaseFamilyBuildsAndReplays) {
    const FAMILY_CASE& c = GetParam();
    PROFILE_OPTIONS o = family_options(c.family, c.base);
    // Low power is requested so that there is a second pass; the checks below read delays for
    // setting 1 as well as setting 0.
    o.low_power = true;
    PROFILE_DEVICE device(o);
    ASSERT_TRUE(device.ready());
    const BUILDER::BUILDER_OPTIONS options;
    std::string text;
    {
        auto body = device.new_body();
        BUILDER builder(body.get(), &options);
        builder.build();
        EXPECT_EQ(c.base ? c.base : c.family, builder.get_base_family());
        EXPECT_EQ("end_of_fdi_delay_sampling", stage_names(builder).back());
        // The six input adjustments expected below, for inputs 12 to 17, rest on this LAB having
        // six inputs.
        ASSERT_TRUE(builder.has_six_input_lab());
        ASSERT_TRUE(builder.has_low_power_mode());
        for (int p = 0; p < 2; ++p) {
            const CDB_PWR_TILE_SETTING_ENUM setting = static_cast<CDB_PWR_TILE_SETTING_ENUM>(p);
            for (const BUILDER::ELEMENT_INFO& row : builder.get_element_info()) {
                const DYGR_FITTER_DELAY_ELEMENT* e = body->get_fitter_delay_element(row.m_re_type);
                ASSERT_NE(nullptr, e) << dstr_get_debug_string(row.m_re_type);
                EXPECT_TRUE(e->get_average_linear_delays(setting).is_legal()) << dstr_get_debug_string(row.m_re_type);
            }
            ASSERT_EQ(6u, body->get_leim_switch_adjustment_delays().size());
            for (int input = 12; input <= 17; ++input) {
                const DYGR_DELAY& d = body->get_leim_switch_adjustment_delay(input, setting);
                EXPECT_TRUE(d.is_legal() && d.rise_delay >= 0.0f && d.fall_delay >= 0.0f) << input << " " << p;
            }
            // The three modes are 8, 9 and 10. Mode 9 is the reference, so its delta is exactly
            // zero in both settings. The other two are differences from it and need only be legal,
            // while the input adjustments above must not be negative.
            ASSERT_EQ(3u, body->get_lab_output_mode_delta_delays().size());
            EXPECT_EQ(DYGR_DELAY(0.0f, 0.0f), body->get_lab_output_mode_delta_delay(9, setting)) << p;
            for (int mode : {8, 10}) EXPECT_TRUE(body->get_lab_output_mode_delta_delay(mode, setting).is_legal()) << mode;
        }
        text = fdi_text(*body);
    }
    auto body = device.new_body();
    BUILDER builder(body.get(), &options);
    builder.build();
    ASSERT_NE(nullptr, builder.get_fdi_cache());
    EXPECT_TRUE(builder.get_fdi_cache()->is_data_loaded_from_pdb());
    EXPECT_EQ(text, fdi_text(*body));
}

// Base 56 is covered by families 40 and 53, because 56 on its own is refused, as the next test
// shows.
INSTANTIATE_TEST_SUITE_P(
    Profiles, DygrBuilderFamilies,
    ::testing::Values(FAMILY_CASE{"Belvor", 6, 0}, FAMILY_CASE{"Mirl", 14, 0}, FAMILY_CASE{"TornalII", 15, 0},
                      FAMILY_CASE{"Corvash", 42, 0}, FAMILY_CASE{"Harpex", 44, 0}, FAMILY_CASE{"VeltorV", 48, 0},
                      FAMILY_CASE{"Qvr", 50, 0}, FAMILY_CASE{"Oskel", 51, 0}, FAMILY_CASE{"LumoV", 40, 56},
                      FAMILY_CASE{"Gavrolt", 53, 56}),
    [](const ::testing::TestParamInfo<FAMILY_CASE>& info) { return std::string(info.param.name); });

TEST(DygrBuilder, PrenskItselfHasNoTimingModel) {
    PROFILE_DEVICE device(family_options(56));
    ASSERT_TRUE(device.ready());
    auto body = device.new_body();
    const BUILDER::BUILDER_OPTIONS options;
    // The device and the body can still be made for this family; it is the builder's constructor
    // that refuses, before a build could start.
    EXPECT_EQ("Unsupported architecture.", error_of([&] { BUILDER b(body.get(), &options); }));
}

}  // namespace
namespace {

// A die tall enough for a row of clock buffers (every 16th row from 8): the
// buffers are driven from the border, so node sampling finds a class for them
// and the whole build gives every row a legal delay.
TEST(DygrBuilder, ADieWithClockBuffersBuilds) {
    // One family from each side of DygrBuilderResolution: 6 keeps the older path construction, 42
    // uses the new one.
    for (int family : {6, 42}) {
        PROFILE_OPTIONS o = family_options(family);
        // With 12 rows the die includes row 8, the first row of buffers, but not the next one at
        // 24.
        o.nx = o.ny = 12;
        PROFILE_DEVICE device(o);
        ASSERT_TRUE(device.ready());
        auto body = device.new_body();
        const BUILDER::BUILDER_OPTIONS options;
        BUILDER b(body.get(), &options);
        EXPECT_EQ("(no error)", error_of([&] { b.build(); })) << family;
        // Proves that the table has a row for the buffers. Without this check the loop below would
        // also pass on a die that has none.
        bool clock_row = false;
        for (const BUILDER::ELEMENT_INFO& row : b.get_element_info()) clock_row |= row.m_re_type == DEV_ELEMENT_BLK_CLK_BUF;
        EXPECT_TRUE(clock_row) << family;
        for (const BUILDER::ELEMENT_INFO& row : b.get_element_info()) {
            const DYGR_FITTER_DELAY_ELEMENT* e = body->get_fitter_delay_element(row.m_re_type);
            ASSERT_NE(nullptr, e) << dstr_get_debug_string(row.m_re_type);
            EXPECT_TRUE(e->get_average_linear_delays()[0].is_legal()) << dstr_get_debug_string(row.m_re_type);
        }
    }
}

}  // namespace
