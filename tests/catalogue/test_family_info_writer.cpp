// The family-information text dump: its layout, and that it reads back to
// the same catalogue.
#include <gtest/gtest.h>

#include <string>

#include "catalogue_test_support.h"
#include "dev_family_info_kinds.h"
#include "dev_family_info_mgr_body.h"

namespace {

using BODY = DEV_FAMILY_INFO_MGR_BODY;
// Each call asks get_instance() again, yet the tests read through one call and write or peek
// through another, so they depend on these calls reaching the same object. Whatever a test reads
// therefore stays loaded for the calls that follow it.
BODY* body() { return BODY::get_instance(); }
// 58 is the highest value the writer takes: the range check tested below lets 58 through and stops
// 59. It selects all families at once.
const DEV_FAMILY_ENUM k_all = static_cast<DEV_FAMILY_ENUM>(58);

using cattest::in_child;

const char* const k_banner =
    "#######################################################\n"
    "### Family/device/part info - ASCII dump by DEV\n"
    "#######################################################\n";

// Needs a body into which no catalogue has been read yet. For the single family 1 the dump has no
// section headings at all, just the closing note, while k_all prints its headings even though no
// entry follows them. Both count as success.
TEST(FamilyInfoWriter, NothingLoadedGivesTheEmptyDump) {
    const std::string dir = cattest::make_temp_dir();
    EXPECT_TRUE(body()->write_family_data(static_cast<DEV_FAMILY_ENUM>(1), BODY::PART_DATA, FIO_PATH(dir + "/a.txt"), 0));
    EXPECT_EQ(std::string(k_banner) + "\n### (none of the requested data was loaded - nothing to write) ###",
              cattest::read_file(dir + "/a.txt"));
    // All families: the lists exist (with their leading null entries) and are empty.
    EXPECT_TRUE(body()->write_family_data(k_all, BODY::FAMILY_DATA, FIO_PATH(dir + "/b.txt"), 0));
    EXPECT_EQ(std::string(k_banner) +
                  "\n########### families ############\n"
                  "\n########### devices ############\n"
                  "\n########### parts ############\n"
                  "\n########### operating_conditions ############\n"
                  "\n### (none of the requested data was loaded - nothing to write) ###",
              cattest::read_file(dir + "/b.txt"));
    // The range check comes before the output file is opened, so the rejected call must not leave
    // a c.txt behind.
    EXPECT_EQ("(family > DEV_FAMILY_INVALID) && (family < DEV_FAMILY_MAX)", cattest::internal_error_of([&] {
                  body()->write_family_data(static_cast<DEV_FAMILY_ENUM>(59), BODY::ALL_DATA, FIO_PATH(dir + "/c.txt"), 0);
              }));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH(dir + "/c.txt")));
    // A path that cannot be opened is an ordinary failure, reported through the return value and
    // not as an internal error.
    EXPECT_FALSE(body()->write_family_data(k_all, BODY::ALL_DATA, FIO_PATH(dir + "/no/such/dir.txt"), 0));
}

TEST(FamilyInfoWriter, PartBlockLayout) {
    const std::string dir = cattest::make_temp_dir();
    ASSERT_TRUE(body()->read_family_data(FIO_PATH(std::string(VX_TEST_DATA_DIR) + "/catalogue/small.part")));
    ASSERT_TRUE(body()->write_family_data(static_cast<DEV_FAMILY_ENUM>(1), BODY::PART_DATA, FIO_PATH(dir + "/p.txt"), 0));
    const std::string text = cattest::read_file(dir + "/p.txt");
    // The fields come in alphabetical order, with the DEV_RESOURCES block after them whatever its
    // name. The part line carries the name with underscores, and the user name with dashes appears
    // just in the #### line.
    const std::string expected_part =
        "part\tUV1K01_PLCC84_C3\n"
        "####\t(User name - UV1K01-PLCC84-C3)\n"
        "\tDEVICE = UV1K01\n"
        "\tFAMILY = ULVET1K\n"
        "\tNUM_OF_IO = 0\n"
        "\tNUM_OF_LCELLS = 0\n"
        "\tPACKAGE = PLCC\n"
        "\tPART_NAME = \"UV1K01_PLCC84_C3\"\n"
        "\tPIN_COUNT = 84\n"
        "\tPOF_ID = 0\n"
        "\tSPEED_GRADE = 3\n"
        "\tTEMPERATURE_GRADE = COMMERCIAL\n"
        "\tDEV_RESOURCES = {\n"
        "\t\t\"LEs\" = 576\n"
        "\t\t\"Pins\" = 70\n"
        "\t}\n"
        "end\n\n";
    // The heading is part of the searched text, so this block has to be the first one in the parts
    // section, with nothing in between.
    EXPECT_NE(std::string::npos, text.find("\n########### parts ############\n" + expected_part)) << text;
    // A part whose counts are all -1 gets an empty resource block.
    EXPECT_NE(std::string::npos, text.find("\tSPEED_GRADE = 3\n\tDEV_RESOURCES = {\n\t}\nend\n")) << text;
}

// Members given by user name or alias are written (by debug name); a value
// whose debug name ends another member's debug name is not taken for a
// member; resources without a user name get a readable line; the devices
// folder line reads back.
TEST(FamilyInfoWriter, DumpReadsBackToTheSameCatalogue) {
    const std::string dir = cattest::make_temp_dir();
    const std::string source = std::string(VX_TEST_DATA_DIR) + "/catalogue/round_trip.part";
    const std::string first = dir + "/first.txt";
    // The source is read inside in_child, which hands back just a bool. From here on the test
    // works from the file it wrote, so the catalogue checked below is the one rebuilt from the
    // dump.
    ASSERT_TRUE(in_child([&] {
        return body()->read_family_data(FIO_PATH(source)) &&
               body()->write_family_data(k_all, BODY::ALL_DATA, FIO_PATH(first), 0);
    }));
    const std::string dump = cattest::read_file(first);
    // An empty quoted name would be written for a resource that has no user name; the generated
    // name FAKE1 must stand there instead.
    EXPECT_EQ(std::string::npos, dump.find("\"\" = ")) << dump;
    EXPECT_NE(std::string::npos, dump.find("\t\t\"FAKE1\" = 5\n")) << dump;
    // The patterns run from the tab to the newline, so a name matches when it is the whole quoted
    // value of its line and not when it is a piece of a longer one.
    EXPECT_NE(std::string::npos, dump.find("\tMIGRATION_PARTS = \"EMP_01_PLCC84_C3\"\n")) << dump;
    EXPECT_EQ(std::string::npos, dump.find("\tMIGRATION_PARTS = \"VSK_01_PLCC84_C3\"\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("\tMIGRATION_FAMILIES = \"OMBRIX20K\"\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("\tMIGRATION_FAMILIES = \"MIRL\"\n")) << dump;
    EXPECT_NE(std::string::npos, dump.find("\tDEVICES_FOLDER = legacy\n")) << dump;

    // Has to exist before the read, because it is asked afterwards about messages that the read
    // produced.
    MSG_CAPTURE capture;
    ASSERT_TRUE(body()->read_family_data(FIO_PATH(first)));
    EXPECT_FALSE(capture.has_debug("DEVICES_FOLDER")) << "the folder line is not read back";
    const DEV_FAMILY_DESC* family = body()->peek_desc_of_family(1);
    ASSERT_NE(nullptr, family);
    const std::vector<int32_t> families = dev_cat_name_list_members<DEV_CAT_KIND_FAMILY>(family->migration_families);
    EXPECT_EQ((std::vector<int32_t>{2, 14}), families);
    const DEV_PART_DESC* part = body()->peek_desc_of(1);
    ASSERT_NE(nullptr, part);
    // The 5 that the dump wrote as "FAKE1" has to come back in slot 31, which shows that the
    // generated name is understood by the reader as well.
    EXPECT_EQ(5, part->dev_resources[31]);
    EXPECT_EQ((std::vector<int32_t>{3816}), dev_cat_name_list_members<DEV_CAT_KIND_PART>(part->migration_parts));

    const std::string second = dir + "/second.txt";
    ASSERT_TRUE(body()->write_family_data(k_all, BODY::ALL_DATA, FIO_PATH(second), 0));
    // Compares the two dumps byte for byte: anything the reader dropped, added or reordered would
    // show up in the second one.
    EXPECT_EQ(dump, cattest::read_file(second));
}

#ifdef VX_SAMPLE_FAMILY_INFO
// Built when VX_SAMPLE_FAMILY_INFO is defined; the macro expands to the path of the file to read.
TEST(FamilyInfoWriter, SampleDatabaseRoundTrip) {
    const std::string dir = cattest::make_temp_dir();
    const std::string first = dir + "/first.txt";
    ASSERT_TRUE(in_child([&] {
        return body()->read_family_data(FIO_PATH(VX_SAMPLE_FAMILY_INFO)) &&
               body()->write_family_data(k_all, BODY::ALL_DATA, FIO_PATH(first), 0);
    }));
    ASSERT_TRUE(body()->read_family_data(FIO_PATH(first)));
    // Parts are numbered from 1, and each number up to 9003 must have a description after the dump
    // is read. The first gap ends the test and prints its number.
    for (int p = 1; p <= 9003; ++p) ASSERT_NE(nullptr, body()->peek_desc_of(p)) << p;
    const std::string second = dir + "/second.txt";
    ASSERT_TRUE(body()->write_family_data(k_all, BODY::ALL_DATA, FIO_PATH(second), 0));
    EXPECT_EQ(cattest::read_file(first), cattest::read_file(second));
}
#endif

}  // namespace
