// The basic data of the sample device database: for every device and every
// family, DEV_PATH finds the archive, which holds the same body as the text
// beside it; a device counts as installed exactly when its device file is
// there.
#include <gtest/gtest.h>

#include <string>

#include "basic_info_compare.h"
#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_part_manager.h"
#include "dev_path.h"
#include "devcore_test_support.h"

namespace {

using BODY = DEV_BASIC_INFO_BODY;
const DEV_FAMILY_TRAIT_ENUM k_installed = static_cast<DEV_FAMILY_TRAIT_ENUM>(9);

class SampleBasicInfo : public ::testing::Test {
protected:
    void SetUp() override { gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR); }

    // The body of a file read as a caller reads it: device and family set,
    // then load_data with the path.
    static std::unique_ptr<DEV_BASIC_INFO> load(DEV_DEVICE_ENUM device, DEV_FAMILY_ENUM family, const FIO_PATH& path) {
        BODY* body = new BODY;
        body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
        body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), family);
        std::unique_ptr<DEV_BASIC_INFO> info(new DEV_BASIC_INFO(body));
        EXPECT_TRUE(info->load_data(&path)) << path.fullpath();
        return info;
    }

    // The archive found and the text beside it give equal bodies.
    static void expect_same(DEV_DEVICE_ENUM device, DEV_FAMILY_ENUM family, const FIO_PATH& archive,
                            const std::string& name) {
        ASSERT_TRUE(DEV_PATH::is_pdb_file(archive)) << archive.fullpath();
        FIO_PATH text(archive);
        text.filename(vxtest::lower("ddb_" + name) + ".hdr");
        ASSERT_TRUE(FIO_FILE_SYSTEM::exists(text)) << text.fullpath();
        std::unique_ptr<DEV_BASIC_INFO> from_text = load(device, family, text);
        BODY::set_transient_data(from_text->get_body());
        std::unique_ptr<DEV_BASIC_INFO> from_archive = load(device, family, archive);
        ASSERT_EQ("", devtest::basic_info_differences(*from_text->get_body(), *from_archive->get_body()))
            << archive.fullpath();
    }
};

TEST_F(SampleBasicInfo, EveryDeviceAndFamilyTextAndArchiveAgree) {
    DEV_FAMILY_INFO_MGR_BODY* catalogue = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    DEV_FAMILY_MANAGER families;
    DEV_PART_MANAGER parts;
    int compressed = 0;
    for (int f = 1; f <= DEV_CATALOGUE_NUM_FAMILIES; ++f) {
        const DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(f);
        SCOPED_TRACE(dstr_get_debug_string(family));
        FIO_PATH path;
        ASSERT_TRUE(DEV_PATH::get_existing_device_file_path(family, family, "hdr", &path, nullptr, nullptr));
        EXPECT_TRUE(families.test_trait_of(family, k_installed));
        expect_same(DEV_DEVICE_GENERIC, family, path, dstr_get_debug_string(family));
        FIO_PATH text(path);
        text.filename(vxtest::lower(std::string("ddb_") + dstr_get_debug_string(family)) + ".hdr");
        if (vxtest::read_file(text.fullpath())[0] == '\x78') ++compressed;
    }
    // Every family's texts compressed but those of the family of the largest text.
    EXPECT_EQ(DEV_CATALOGUE_NUM_FAMILIES - 1, compressed);

    int installed = 0;
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(d);
        SCOPED_TRACE(dstr_get_debug_string(device));
        FIO_PATH path;
        ASSERT_TRUE(DEV_PATH::get_existing_device_file_path(device, "hdr", &path, nullptr));
        expect_same(device, catalogue->get_family_of(device), path, dstr_get_debug_string(device));
        FIO_PATH device_file;
        const bool has_file = DEV_PATH::get_existing_device_file_path(device, "device", &device_file, nullptr);
        EXPECT_EQ(has_file, FIO_FILE_SYSTEM::exists(device_file));
        EXPECT_EQ(has_file, parts.device_is_installed(device, DEV_PART_INVALID));
        installed += has_file;
    }
    // Some devices are installed, some are not.
    EXPECT_GT(installed, 0);
    EXPECT_LT(installed, DEV_CATALOGUE_NUM_DEVICES);
}

TEST_F(SampleBasicInfo, LoadDataFindsTheInstalledArchive) {
    // The first device of a family with its own folder.
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; ++d) {
        const DEV_DEVICE_ENUM device = static_cast<DEV_DEVICE_ENUM>(d);
        FIO_PATH path;
        if (!DEV_PATH::get_existing_device_file_path(device, "hdr", &path, nullptr)) continue;
        BODY* body = new BODY;
        body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), d);
        body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1),
                            DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_family_of(device));
        DEV_BASIC_INFO info(body);
        MSG_CAPTURE capture;
        ASSERT_TRUE(info.load_data(nullptr));
        EXPECT_TRUE(capture.has_debug("Loading HDR file: " + path.fullpath()));
        EXPECT_EQ(device, info.get_device_enum());
        EXPECT_GT(info.get_body()->get_total_elements(), 0);
        EXPECT_EQ(DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_desc_of(device)->internal_family, info.get_family_enum());
        return;
    }
    FAIL() << "no installed device";
}

}  // namespace
