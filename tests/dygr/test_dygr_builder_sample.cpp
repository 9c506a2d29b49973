// A sample device of every served base family, with its basic data from the
// sample database and its base family's profile die, builds, directly and
// through the loader. The FDI cache
// is off, so nothing is written into the sample database; the stage file
// goes to a scratch working directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>

#include "basicutil.h"
#include "devcore/devcore_test_support.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_sample_model.h"
#include "familyhelper.h"
#include "routinggraph_tables.h"
#include "startupopts.h"
#include "vx_test_support.h"

namespace {

// The first installed device whose internal family has the base family.
DEV_DEVICE_ENUM device_of_base(int base) {
    DEV_FAMILY_INFO_MGR_BODY* catalogue = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    DEV_FAMILY_MANAGER families;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const auto device = static_cast<DEV_DEVICE_ENUM>(d);
        const DEV_FAMILY_ENUM family = catalogue->get_desc_of(device)->internal_family;
        // The base family itself has no timing model when it is 56.
        if (families.get_base_family_enum(family) != base || (base == 56 && family == 56)) continue;
        FIO_PATH path;
        if (DEV_PATH::get_existing_device_file_path(device, "hdr", &path, nullptr) && dygrsample::speed_of(device) > 0)
            return device;
    }
    return DEV_DEVICE_INVALID;
}

class DygrBuilderSample : public ::testing::TestWithParam<int> {};

TEST_P(DygrBuilderSample, ASampleDeviceOfTheBaseFamilyBuilds) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    const DEV_DEVICE_ENUM device = device_of_base(GetParam());
    ASSERT_NE(DEV_DEVICE_INVALID, device);
    std::unique_ptr<DEV_DEVICE> dev = dygrsample::load_device(device);
    ASSERT_TRUE(dev);
    DYGR_DIE_INFO* die = dygrsample::die_of(*dev);
    ASSERT_TRUE(die->set_profile_die_from_device(*dev->get_basic_info()));
    DMGR_UTILITY::set_current_device(dev.get());
    devtest::SCRATCH_DIR scratch("dygr_builder_sample");
    char old_dir[PATH_MAX];
    ASSERT_NE(nullptr, ::getcwd(old_dir, sizeof old_dir));
    ASSERT_EQ(0, ::chdir(scratch.path().c_str()));
    {
        DYGR_FITTER_DELAY_INFO_BODY body;
        body.set_transient_data_members(die);
        const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
        DYGR_FITTER_DELAY_INFO_BUILDER builder(&body, &options);
        EXPECT_NO_THROW(builder.build());
        EXPECT_EQ(GetParam(), builder.get_base_family());
        // The basic data's LAB says whether there is a second pass.
        EXPECT_EQ(body.has_low_power_mode(), builder.has_low_power_mode());
        EXPECT_EQ("end_of_fdi_delay_sampling", builder.get_stage_info().back().name);
    }
    DMGR_UTILITY::set_current_device(nullptr);
    EXPECT_EQ(0, ::chdir(old_dir));
}

// With no builder stand-in installed, the loader's text route runs the delay
// builder with its default options on a body aside and writes the FDI text:
// the same text as the builder run directly. The device's own die is its
// base family's profile die.
TEST_P(DygrBuilderSample, TheLoaderBuildsThroughTheBuilder) {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    const DEV_DEVICE_ENUM device = device_of_base(GetParam());
    ASSERT_NE(DEV_DEVICE_INVALID, device);
    std::unique_ptr<DEV_DEVICE> dev = dygrsample::load_device(device);
    ASSERT_TRUE(dev);
    DYGR_DIE_INFO* die = dygrsample::die_of(*dev);
    DYGR_DIE_INFO profile;
    ASSERT_TRUE(profile.set_profile_die_from_device(*dev->get_basic_info()));
    ASSERT_TRUE(profile.get_route_info()->load_data() && die->get_route_info()->load_data());
    EXPECT_EQ(profile.get_route_info()->get_element_list()->size(), die->get_route_info()->get_element_list()->size());

    DMGR_UTILITY::set_current_device(dev.get());
    devtest::SCRATCH_DIR scratch("dygr_builder_loader");
    char old_dir[PATH_MAX];
    ASSERT_NE(nullptr, ::getcwd(old_dir, sizeof old_dir));
    ASSERT_EQ(0, ::chdir(scratch.path().c_str()));
    std::string direct;
    {
        DYGR_FITTER_DELAY_INFO_BODY body;
        body.set_transient_data_members(die);
        const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
        DYGR_FITTER_DELAY_INFO_BUILDER builder(&body, &options);
        builder.build();
        body.dump_to_ascii(FIO_PATH(scratch.path() + "/direct.fdi"));
    }
    const FIO_PATH loaded(scratch.path() + "/loaded.fdi");
    DYGR_FITTER_DELAY_INFO_BODY body;
    EXPECT_TRUE(body.load_data_from_ascii(die, loaded));
    EXPECT_TRUE(body.is_data_loaded());
    EXPECT_FALSE(body.get_vector_of_contained_elements().empty());
    DMGR_UTILITY::set_current_device(nullptr);
    EXPECT_EQ(0, ::chdir(old_dir));
    const std::string text = vxtest::read_file(loaded.fullpath());
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(vxtest::read_file(scratch.path() + "/direct.fdi"), text);
}

INSTANTIATE_TEST_SUITE_P(BaseFamilies, DygrBuilderSample, ::testing::ValuesIn(dygr_profile_families()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(dstr_get_debug_string(static_cast<DEV_FAMILY_ENUM>(info.param)));
                         });

}  // namespace
