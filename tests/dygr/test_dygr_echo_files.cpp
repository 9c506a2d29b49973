// The builder's echo files on the wire classes of a profile die: golden
// files, rows that match the classification, the evaluation's columns, the
// files a pass writes by its switches and a file that cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_builder_test_support.h"
#include "dygr_fitter_delay_info_builder.h"
#include "startupopts.h"
#include "vx_test_support.h"

namespace {

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
using dygrtest::error_of;

const char* const k_summary_header =
    "RE_Type\tLength\tSampled_GID\tMCF_String\tWCID\tRC\tFall_Delay\tRise_Delay\tDriver_Enum\n";
const char* const k_evaluation_header =
    "RE_Type\tWCID\tmin_delay_in_wc\tmax_delay_in_wc\tspread_in_wc\tavg_delay_in_wc\tvariance\tnum_nodes_in_wc\n";

// A profile die of family 6 (4 by 4 tiles, LAB data inputs unset, unless
// asked) after node sampling, with the echo switches set as asked.
struct ECHO_RUN {
    explicit ECHO_RUN(bool evaluation, const dygrtest::PROFILE_OPTIONS& o = options())
        : device(o), body(device.new_body()) {
        cfg_test_clear_all();
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        cfg_test_set_value("fdi_enable_echo_files_during_generation", "on");
        if (evaluation) cfg_test_set_value("fdi_debug_sample_all_wires_with_length", "on");
        if (!device.ready()) return;
        builder.reset(new BUILDER(body.get(), &builder_options));
        builder->build_setup();
        builder->sample_node_delays();
    }
    ~ECHO_RUN() { cfg_test_clear_all(); }
    static dygrtest::PROFILE_OPTIONS options() {
        dygrtest::PROFILE_OPTIONS o = dygrtest::family_options(6);
        o.nx = o.ny = 4;
        o.lab_data_inputs = 0;
        return o;
    }
    std::string path(const char* name) const { return device.dir() + "/" + name; }
    dygrtest::PROFILE_DEVICE device;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    BUILDER::BUILDER_OPTIONS builder_options;
    std::unique_ptr<BUILDER> builder;
};

// The rows of a file after its header, each split at its tabs (the last,
// empty field after the closing tab dropped).
std::vector<std::vector<std::string>> rows_of(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::string field;
        for (char c : line) {
            if (c == '\t') {
                fields.push_back(field);
                field.clear();
            } else {
                field.push_back(c);
            }
        }
        fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

void expect_golden(const std::string& actual_path, const char* golden_name) {
    const std::string golden = vxtest::read_file(std::string(VX_TEST_DATA_DIR) + "/dygr/" + golden_name);
    const std::string actual = vxtest::read_file(actual_path);
    EXPECT_FALSE(actual.empty()) << golden_name;
    if (golden != actual) {
        // Kept in the build tree, for a look or as the new golden file.
        const std::string dir = std::string(VX_TEST_TMP_DIR) + "/../dygr_echo_actual";
        std::filesystem::create_directories(dir);
        vxtest::write_file(dir + "/" + golden_name, actual);
        ADD_FAILURE() << golden_name << " differs; this run wrote " << dir << "/" << golden_name;
    }
}

TEST(DygrEchoFiles, GoldenFiles) {
    ECHO_RUN run(true);
    ASSERT_TRUE(run.builder);
    run.builder->write_wire_class_summary(run.path("summary.echo"));
    run.builder->write_wire_class_evaluation(run.path("evaluation.echo"));
    expect_golden(run.path("summary.echo"), "wire_class_summary.echo");
    expect_golden(run.path("evaluation.echo"), "wire_class_evaluation.echo");
}

// One summary row per class with a representative and a legal delay, of the
// rc rows only, fall delay before rise; evaluation rows line up with the header.
TEST(DygrEchoFiles, RowsFollowTheClassification) {
    ECHO_RUN run(true);
    ASSERT_TRUE(run.builder);
    BUILDER& b = *run.builder;
    b.write_wire_class_summary(run.path("summary.echo"));
    const std::string summary = vxtest::read_file(run.path("summary.echo"));
    ASSERT_EQ(0u, summary.find(k_summary_header));
    std::vector<std::vector<std::string>> expected;
    for (std::size_t row = 0; row < b.get_element_info().size(); ++row) {
        const BUILDER::ELEMENT_INFO& info = b.get_element_info()[row];
        if (info.m_sampling_method != 2) continue;
        const BUILDER::RC_BUCKETS& buckets = b.get_rc_classifications()[row];
        for (int l = 0; l <= info.m_maximum_length && l < static_cast<int>(buckets.size()); ++l)
            for (const auto& entry : buckets[l]) {
                const BUILDER::WIRE_RC_CLASS& c = *entry.second;
                if (c.sampled_gid == DEV_ILLEGAL_GLOBAL_ID || !c.delay.is_legal()) continue;
                expected.push_back({dstr_get_debug_string(info.m_re_type), std::to_string(l),
                                    std::to_string(c.sampled_gid), std::to_string(BUILDER::delay_to_ps(c.delay.fall_delay)),
                                    std::to_string(BUILDER::delay_to_ps(c.delay.rise_delay)),
                                    std::to_string(static_cast<int>(c.driver_type))});
            }
    }
    const auto rows = rows_of(summary);
    ASSERT_EQ(expected.size(), rows.size());
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(10u, rows[i].size()) << i;
        EXPECT_EQ("", rows[i][9]) << i;
        const std::vector<std::string> got{rows[i][0], rows[i][1], rows[i][2], rows[i][6], rows[i][7], rows[i][8]};
        EXPECT_EQ(expected[i], got) << i;
    }

    b.write_wire_class_evaluation(run.path("evaluation.echo"));
    const std::string evaluation = vxtest::read_file(run.path("evaluation.echo"));
    ASSERT_EQ(0u, evaluation.find(k_evaluation_header));
    const auto eval_rows = rows_of(evaluation);
    ASSERT_EQ(b.get_wire_class_evaluations().size(), eval_rows.size());
    ASSERT_FALSE(eval_rows.empty());
    for (std::size_t i = 0; i < eval_rows.size(); ++i) {
        const BUILDER::WIRE_CLASS_EVALUATION& e = b.get_wire_class_evaluations()[i];
        ASSERT_EQ(9u, eval_rows[i].size()) << i;
        EXPECT_EQ(e.re_type, eval_rows[i][0]);
        EXPECT_EQ(std::to_string(e.wcid), eval_rows[i][1]);
        EXPECT_EQ(std::to_string(e.max_ps - e.min_ps), eval_rows[i][4]);
        const float mean = std::stof(eval_rows[i][5]);
        EXPECT_LE(static_cast<float>(e.min_ps) - 0.01f, mean) << i;
        EXPECT_GE(static_cast<float>(e.max_ps) + 0.01f, mean) << i;
        EXPECT_EQ(std::to_string(e.count), eval_rows[i][7]);
    }
}

TEST(DygrEchoFiles, WithoutTheEvaluationSwitchTheEvaluationIsTheHeaderAlone) {
    ECHO_RUN run(false);
    ASSERT_TRUE(run.builder);
    EXPECT_TRUE(run.builder->get_wire_class_evaluations().empty());
    run.builder->write_wire_class_evaluation(run.path("evaluation.echo"));
    EXPECT_EQ(k_evaluation_header, vxtest::read_file(run.path("evaluation.echo")));
}

TEST(DygrEchoFiles, AFileThatCannotBeMadeIsSkipped) {
    ECHO_RUN run(true);
    ASSERT_TRUE(run.builder);
    MSG_CAPTURE capture;
    EXPECT_EQ("(no error)", error_of([&] {
                  run.builder->write_wire_class_summary(run.path("missing/summary.echo"));
                  run.builder->write_wire_class_evaluation(run.path("missing/evaluation.echo"));
              }));
    EXPECT_FALSE(std::filesystem::exists(run.path("missing")));
    EXPECT_TRUE(capture.posted().empty());
}

// The first pass writes the summary with the echo switch and the evaluation
// with both switches, under the builder's file prefix in the working directory.
// The whole build runs on the 8 by 8 die of the builder tests with the LAB
// data inputs of the family's devices. On the 4 by 4 die with the inputs unset
// the LAB output-mode samples measure the LAB at (2, 2), its last core tile:
// no wire starts there and the LE output's local line lies inside the LAB (no
// sampled connection), so that output has no route to a sink.
TEST(DygrEchoFiles, APassWritesTheFilesItsSwitchesAskFor) {
    for (bool evaluation : {false, true}) {
        ECHO_RUN run(evaluation, dygrtest::family_options(6));
        ASSERT_TRUE(run.device.ready());
        auto body = run.device.new_body();
        BUILDER b(body.get(), &run.builder_options);
        b.build();
        const std::string prefix = run.device.dir() + "/" + b.get_file_prefix();
        EXPECT_EQ(0u, vxtest::read_file(prefix + "_fdi_wire_class_summary.echo").find(k_summary_header)) << evaluation;
        EXPECT_EQ(evaluation, std::filesystem::exists(prefix + "_fdi_wire_class_evaluation.echo")) << evaluation;
    }
}

}  // namespace
