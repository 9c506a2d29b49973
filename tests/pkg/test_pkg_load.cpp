// DEV_PKG_INFO::load_data through the part search, over a database
// directory of the test's own (the catalogue from the sample text): a
// missing file, the text road into the present body and the archive road,
// which keeps the present body when the archive holds none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../devcore/devcore_test_support.h"
#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "dev_path.h"
#include "dev_pdb_archive.h"
#include "dev_pkg_info.h"
#include "vx_test_support.h"

namespace {

using devtest::internal_error_of;

TEST(PkgLoadData, NotInstalledTextAndArchiveRoads) {
    devtest::SCRATCH_DIR root("pkg_load");
    ASSERT_TRUE(DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(FIO_PATH(VX_SAMPLE_FAMILY_INFO)));
    gen_set_device_db_fullpath(root.path().c_str());
    const DEV_PART_ENUM part = dev_make_part(1);
    FIO_PATH expected;
    ASSERT_FALSE(DEV_PATH::get_existing_device_file_path(part, "pkg", &expected, false, false));
    const std::string ddb = expected.fullpath();
    ASSERT_EQ(0u, ddb.compare(ddb.size() - 8, 8, "_pkg.ddb")) << ddb;

    DEV_PKG_INFO pkg(new DEV_PKG_INFO_BODY);
    EXPECT_EQ("PKG file " + ddb + " not installed", internal_error_of([&] { pkg.load_data(part); }));

    // The text road adds to the body it finds.
    const auto kept = DEV_PKG_INFO_INT_DATA_ENUM(5);
    pkg.get_body()->set_int_data(kept, 42);
    std::string text = ddb;
    text.replace(text.size() - 8, 8, ".pkg");
    std::filesystem::create_directories(std::filesystem::path(text).parent_path());
    vxtest::write_file(text, "INT_NUM_PINS = 2\npin 1\n" + std::string(astr_get_debug_string(DEV_PIN_STRING_DATA_ENUM(0))) +
                                 " = \"q2\"\nend\n");
    DEV_PKG_INFO_BODY* body = pkg.get_body();
    MSG_CAPTURE capture;
    EXPECT_TRUE(pkg.load_data(part));
    EXPECT_TRUE(capture.has_debug("Loading PKG file: " + text));
    EXPECT_EQ(body, pkg.get_body());
    EXPECT_EQ(42, pkg.get_int_data(kept));
    EXPECT_EQ(1u, pkg.get_pin_id_by_string("Q2"));

    // An archive without a body keeps the present one and answers false.
    DEV_PKG_INFO_BODY* none = nullptr;
    ASSERT_TRUE(dev_pdb_write_tree(ddb.c_str(), none, 6));
    EXPECT_FALSE(pkg.load_data(part));
    EXPECT_EQ(body, pkg.get_body());
    EXPECT_EQ(2u, pkg.get_number_of_pins());

    // An archive with a body replaces it.
    DEV_PKG_INFO_BODY three;
    for (int i = 0; i < 3; ++i) three.add_pin(new DEV_PIN);
    ASSERT_TRUE(three.write_pkg_to_pdb(FIO_PATH(ddb), 6));
    EXPECT_TRUE(pkg.load_data(part));
    EXPECT_NE(body, pkg.get_body());
    EXPECT_EQ(3u, pkg.get_number_of_pins());
    EXPECT_EQ(0, pkg.get_body()->is_valid_int_enum(kept));
}

}  // namespace
