// The delay builder over grids of every served base family: its profile die
// over a small sweep of widths and heights around the sample devices' sizes
// (8 x 10, 12 x 16, 16 x 22: the core's last column is a fifth one at 16 and
// 21), and every installed sample device of a served family through the
// loader's text route. Each build ends in a model. The FDI cache is off, so
// nothing is written into the sample database.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>

#include "basicutil.h"
#include "devcore/devcore_test_support.h"
#include "dygr_builder_test_support.h"
#include "dygr_fitter_delay_element.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_sample_model.h"
#include "familyhelper.h"
#include "routinggraph_tables.h"
#include "startupopts.h"
#include "vx_test_support.h"

namespace {

using dygrtest::error_of;

struct GRID {
    int nx, ny;
};

// Widths around the sample devices' 10, 16 and 22 columns, heights around 8, 12 and 16 rows, and the
// smallest square die whose LAB measurements find a LAB that drives wires out of its tile (the LABs'
// six data inputs put it at column 6 or beyond, before the core's last column), the cache fuzzer's die.
const GRID k_grids[] = {{8, 8}, {10, 8}, {15, 12}, {16, 10}, {16, 12}, {16, 20}, {17, 12}, {21, 12}, {22, 16}};

class DygrBuildSweep : public ::testing::TestWithParam<int> {};

TEST_P(DygrBuildSweep, TheProfileDieBuildsAModelAtEveryGrid) {
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    for (const GRID& g : k_grids) {
        // The base family 56 itself has no timing model: a family of it that has one.
        dygrtest::PROFILE_OPTIONS o =
            GetParam() == 56 ? dygrtest::family_options(40, 56) : dygrtest::family_options(GetParam());
        o.nx = g.nx;
        o.ny = g.ny;
        dygrtest::PROFILE_DEVICE device(o);
        ASSERT_TRUE(device.ready()) << g.nx << " x " << g.ny;
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body = device.new_body();
        {
            const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
            DYGR_FITTER_DELAY_INFO_BUILDER builder(body.get(), &options);
            EXPECT_EQ("(no error)", error_of([&] { builder.build(); })) << g.nx << " x " << g.ny;
        }
        EXPECT_FALSE(body->get_vector_of_contained_elements().empty()) << g.nx << " x " << g.ny;
        // A node that drives more load is slower: every fanout effect the build measured is above 0.
        int effects = 0;
        for (DEV_ELEMENT_ENUM type : body->get_vector_of_contained_elements()) {
            const DYGR_FITTER_DELAY_ELEMENT* element = body->get_fitter_delay_element(type);
            if (!element) continue;
            for (const auto& kv : element->get_fanout_effect_delays()) {
                ++effects;
                EXPECT_GT(kv.second.rise_delay, 0.0f) << dstr_get_debug_string(type) << " to " << kv.first;
                EXPECT_GT(kv.second.fall_delay, kv.second.rise_delay) << dstr_get_debug_string(type);
            }
        }
        EXPECT_GT(effects, 0) << g.nx << " x " << g.ny;
        // No element type is wholly dead: every statistics line stays below 100%.
        std::string stats;
        for (const auto& entry : std::filesystem::directory_iterator(device.dir()))
            if (entry.path().filename().string().find("_dead_node_stats.txt") != std::string::npos)
                stats += dygrtest::read_file(entry.path().string());
        EXPECT_FALSE(stats.empty()) << g.nx << " x " << g.ny;
        std::istringstream lines(stats);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t open = line.rfind('(');
            ASSERT_NE(std::string::npos, open) << line;
            EXPECT_LT(std::stoi(line.substr(open + 1)), 100) << g.nx << " x " << g.ny << ": " << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BaseFamilies, DygrBuildSweep, ::testing::ValuesIn(dygr_profile_families()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(dstr_get_debug_string(static_cast<DEV_FAMILY_ENUM>(info.param)));
                         });

// Every installed device of a served base family with a timing model, over
// its base family's profile die at its own grid, builds through the loader
// (a test per base family and share of its devices, so that they run side by side).
const int k_device_shares = 3;

class DygrSampleDevicesBuild : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(DygrSampleDevicesBuild, EveryInstalledDeviceGetsAModel) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    devtest::SCRATCH_DIR scratch("dygr_sample_devices");
    char old_dir[PATH_MAX];
    ASSERT_NE(nullptr, ::getcwd(old_dir, sizeof old_dir));
    ASSERT_EQ(0, ::chdir(scratch.path().c_str()));
    DEV_FAMILY_INFO_MGR_BODY* catalogue = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    DEV_FAMILY_MANAGER families;
    int built = 0;
    const int base = std::get<0>(GetParam());
    int installed = 0;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const auto device = static_cast<DEV_DEVICE_ENUM>(d);
        const DEV_FAMILY_ENUM family = catalogue->get_desc_of(device)->internal_family;
        // The base family itself has no timing model when it is 56.
        if (families.get_base_family_enum(family) != base || (base == 56 && family == 56)) continue;
        FIO_PATH hdr;
        if (!DEV_PATH::get_existing_device_file_path(device, "hdr", &hdr, nullptr) || dygrsample::speed_of(device) <= 0)
            continue;
        if (installed++ % k_device_shares != std::get<1>(GetParam())) continue;
        const std::string name = dstr_get_debug_string(device);
        std::unique_ptr<DEV_DEVICE> dev = dygrsample::load_device(device);
        ASSERT_TRUE(dev) << name;
        DYGR_DIE_INFO* die = dygrsample::die_of(*dev);
        ASSERT_TRUE(die->set_profile_die_from_device(*dev->get_basic_info())) << name;
        DYGR_FITTER_DELAY_INFO_BODY body;
        const FIO_PATH text(scratch.path() + "/" + name + ".fdi");
        EXPECT_EQ("(no error)", error_of([&] { EXPECT_TRUE(body.load_data_from_ascii(die, text)) << name; })) << name;
        EXPECT_TRUE(body.is_data_loaded()) << name;
        EXPECT_FALSE(body.get_vector_of_contained_elements().empty()) << name;
        EXPECT_FALSE(vxtest::read_file(text.fullpath()).empty()) << name;
        ++built;
    }
    EXPECT_EQ(0, ::chdir(old_dir));
    // Every base family has a device in its first share.
    if (std::get<1>(GetParam()) == 0) {
        EXPECT_GE(built, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(BaseFamilies, DygrSampleDevicesBuild,
                         ::testing::Combine(::testing::ValuesIn(dygr_profile_families()),
                                            ::testing::Range(0, k_device_shares)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(dstr_get_debug_string(
                                        static_cast<DEV_FAMILY_ENUM>(std::get<0>(info.param)))) +
                                    "_" + std::to_string(std::get<1>(info.param));
                         });

// The loader's route builds the same model whichever device is current: none,
// another device of another family, or the device itself. The delay trees run
// over the die the body was given.
TEST(DygrBuildWithoutCurrentDevice, TheModelComesFromTheGivenDieWhateverDeviceIsCurrent) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    devtest::SCRATCH_DIR scratch("dygr_no_current_device");
    char old_dir[PATH_MAX];
    ASSERT_NE(nullptr, ::getcwd(old_dir, sizeof old_dir));
    ASSERT_EQ(0, ::chdir(scratch.path().c_str()));
    const DEV_DEVICE_ENUM device = dygrsample::first_device_of_family(48);
    const DEV_DEVICE_ENUM other = dygrsample::first_device_of_family(6);
    ASSERT_NE(DEV_DEVICE_INVALID, device);
    ASSERT_NE(DEV_DEVICE_INVALID, other);
    std::unique_ptr<DEV_DEVICE> dev = dygrsample::load_device(device);
    std::unique_ptr<DEV_DEVICE> other_dev = dygrsample::load_device(other);
    ASSERT_TRUE(dev && other_dev);
    ASSERT_TRUE(dygrsample::die_of(*dev)->set_profile_die_from_device(*dev->get_basic_info()));
    ASSERT_TRUE(dygrsample::die_of(*other_dev)->set_profile_die_from_device(*other_dev->get_basic_info()));
    struct CASE {
        const char* name;
        DEV_DEVICE* current;
    };
    const CASE cases[] = {{"itself", dev.get()}, {"none", nullptr}, {"another", other_dev.get()}};
    std::string first;
    for (const CASE& c : cases) {
        DMGR_UTILITY::set_current_device(c.current);
        DYGR_FITTER_DELAY_INFO_BODY body;
        const FIO_PATH text(scratch.path() + "/" + c.name + ".fdi");
        EXPECT_EQ("(no error)", error_of([&] { EXPECT_TRUE(body.load_data_from_ascii(dygrsample::die_of(*dev), text)); }))
            << c.name;
        DMGR_UTILITY::set_current_device(nullptr);
        const std::string model = vxtest::read_file(text.fullpath());
        EXPECT_FALSE(model.empty()) << c.name;
        if (first.empty()) first = model;
        EXPECT_EQ(first, model) << c.name;
    }
    EXPECT_EQ(0, ::chdir(old_dir));
}

}  // namespace
