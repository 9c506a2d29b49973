// The family-information text reader: line kinds, keys, blocks, resources,
// includes, and its messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue_test_support.h"
#include "dev_family_info_mgr_body.h"
#include "diagpost.h"

namespace {

DEV_FAMILY_INFO_MGR_BODY* body() { return DEV_FAMILY_INFO_MGR_BODY::get_instance(); }

std::string part_name(int p) { return dstr_get_debug_string(DEV_PART_ENUM(p)); }
const DEV_PART_DESC* part(int p) { return body()->peek_desc_of(p); }

struct READER_CASE {
    const char* name;
    std::function<std::string()> text;  // the file's content
    int result;                         // 1 true, 0 false, -1 internal error
    const char* error;                  // the internal error's text (prefix) when result is -1
    std::vector<std::string> debug;     // debug lines expected (substrings)
    std::vector<std::string> no_debug;  // debug lines that must not appear (substrings)
    std::function<void()> check;        // checks of the catalogue afterwards
};

void run_cases(const std::vector<READER_CASE>& cases) {
    const std::string dir = cattest::make_temp_dir();
    int n = 0;
    for (const READER_CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = cattest::write_file(dir + "/case" + std::to_string(n++) + ".part", c.text());
        MSG_CAPTURE capture;
        int result = -1;
        std::string error;
        try {
            result = body()->read_family_data(FIO_PATH(path)) ? 1 : 0;
        } catch (const ERR_MSG_EXCEPTION& e) {
            error = e.text();
        }
        EXPECT_EQ(c.result, result) << error;
        if (c.result == -1) {
            EXPECT_EQ(0u, error.rfind(c.error, 0)) << error;
        }
        for (const std::string& d : c.debug) EXPECT_TRUE(capture.has_debug(d)) << "missing debug line: " << d;
        for (const std::string& d : c.no_debug) EXPECT_FALSE(capture.has_debug(d)) << "unexpected debug line: " << d;
        if (c.check) c.check();
    }
}

std::string part_block(int p, const std::string& body_lines) {
    return "part " + part_name(p) + "\n\tFAMILY = ULVET1K\n" + body_lines + "end\n";
}

TEST(FamilyInfoReader, EdgeCases) {
    std::vector<READER_CASE> cases = {
        {"empty file", [] { return std::string(); }, 0, "", {}, {}, [] { EXPECT_EQ(nullptr, part(1)); }},
        {"comments and blanks only", [] { return std::string("# a\n   \n| bar\n// slash\n\t\n"); }, 1, "", {}, {"Syntax"}, nullptr},
        {"unrecognised line outside blocks",
         [] { return std::string("\nbogus line with 100% text\n"); }, 1, "",
         {"case2.part, line 2: bogus line with 100% text"}, {}, nullptr},
        {"part header then end for a new part",
         [] { return "part " + part_name(1) + "\nend\n"; }, -1, "m_part_descriptors[part_enum] != NULL", {}, {}, nullptr},
        {"part block without FAMILY",
         [] { return "part " + part_name(22) + "\n\tPIN_COUNT = 10\nend\n"; }, -1, "Missing family name in file case4.part, line 3: end",
         {}, {}, nullptr},
        {"the same header and end after an earlier block",
         [] { return part_block(1, "") + "part " + part_name(1) + "\nend\n"; }, 1, "", {}, {},
         [] { EXPECT_EQ(1, body()->get_num_parts_of_family(static_cast<DEV_FAMILY_ENUM>(1))); }},
        {"family block needs no FAMILY", [] { return std::string("family ULVET1K\n\tBAK_VERSION = 300\nend\n"); }, 1, "", {}, {},
         [] { EXPECT_EQ(44, body()->peek_desc_of_family(1)->bak_version); }},
        {"FAST_GRADE_REVISION and INTERNAL_FAMILY set only themselves",
         [] {
             return "device " + std::string(dstr_get_debug_string(static_cast<DEV_DEVICE_ENUM>(1))) +
                    "\n\tFAMILY = ULVET1K\n\tINTERNAL_FAMILY = OMBRIX20K\nend\n" +
                    part_block(2, "\tFAST_GRADE_REVISION = 6\n");
         },
         1, "", {}, {},
         [] {
             EXPECT_EQ(1, body()->peek_desc_of_device(1)->family);
             EXPECT_EQ(2, body()->peek_desc_of_device(1)->internal_family);
             EXPECT_NE(0, part(2)->fast_grade_revision);
             EXPECT_EQ(0, part(2)->grade_revision);
             EXPECT_EQ(1, body()->get_num_devices_of_family(static_cast<DEV_FAMILY_ENUM>(1)));
         }},
        {"two TRAITS lines and two MIGRATION_PARTS lines",
         [] {
             return part_block(3, "\tTRAITS = NOT_LISTED\n\tTRAITS = ENGINEERING_SAMPLE\n\tMIGRATION_PARTS = \"" +
                                      part_name(5) + "\"\n\tMIGRATION_PARTS = \"" + part_name(4) + "\"\n");
         },
         1, "", {}, {},
         [] {
             EXPECT_TRUE(dev_enum_flag_test(part(3)->traits, static_cast<DEV_PART_TRAIT_ENUM>(7)));
             EXPECT_TRUE(dev_enum_flag_test(part(3)->traits, static_cast<DEV_PART_TRAIT_ENUM>(13)));
             EXPECT_EQ(part_name(5) + " " + part_name(4) + " ", std::string(part(3)->migration_parts.c_str()));
         }},
        {"PIN_COUNT 10 then 12 reports once",
         [] { return part_block(4, "\tPIN_COUNT = 10\n\tPIN_COUNT = 12\n\tPIN_COUNT = 12\n"); }, 1, "",
         {part_name(4) + ": overwriting previous value 10 of PIN_COUNT by 12"},
         {"overwriting previous value 12 of PIN_COUNT"}, [] { EXPECT_EQ(12, part(4)->pin_count); }},
        {"PIN_COUNT 0 then 5 reports nothing", [] { return part_block(5, "\tPIN_COUNT = 0\n\tPIN_COUNT = 5\n"); }, 1, "", {},
         {"overwriting"}, [] { EXPECT_EQ(5, part(5)->pin_count); }},
        {"name field overwrite names the old value",
         [] { return part_block(6, "\tFAMILY = OMBRIX20K\n\tFAMILY = ULVET1K\n"); }, 1, "",
         {part_name(6) + ": overwriting previous value ULVET1K of FAMILY by OMBRIX20K",
          part_name(6) + ": overwriting previous value OMBRIX20K of FAMILY by ULVET1K"},
         {}, nullptr},
        {"PIN_COUNT 1x is an internal error", [] { return part_block(7, "\tPIN_COUNT = 1x\n"); }, -1,
         "Parsing part info: Invalid PIN_COUNT string 1x", {}, {}, nullptr},
        {"PIN_COUNT -5 is stored, 1-2 is no key line",
         [] { return part_block(8, "\tPIN_COUNT = -5\n\tPIN_COUNT = 1-2\n"); }, 1, "",
         {"line 4: \tPIN_COUNT = 1-2"}, {}, [] { EXPECT_EQ(-5, part(8)->pin_count); }},
        {"FAMILY with a hyphen is a syntax error", [] { return part_block(9, "\tFAMILY = ULVET-1K\n"); }, 1, "",
         {"Syntax error in file case14.part, line 3: \tFAMILY = ULVET-1K"}, {}, nullptr},
        {"FAMILY naming no family is an internal error", [] { return part_block(10, "\tFAMILY = NOSUCHFAMILY\n"); }, -1,
         "Parsing part info: Invalid FAMILY string NOSUCHFAMILY", {}, {}, nullptr},
        {"empty PART_NAME is an internal error", [] { return part_block(11, "\tPART_NAME = \"\"\n"); }, -1,
         "Parsing part info: Invalid PART_NAME string ", {}, {}, nullptr},
        {"empty CONFIG_DEVICES is an internal error",
         [] { return std::string("family OMBRIX20K\n\tCONFIG_DEVICES = \"\"\nend\n"); }, -1,
         "Parsing family info: Invalid CONFIG_DEVICES string ", {}, {}, nullptr},
        {"resources block stores counts",
         [] { return part_block(12, "\tDEV_RESOURCES = {\n\t\t\"LEs\" = 100\n\t\t\"ALMs\" = 7\n\t}\n"); }, 1, "", {},
         {"Syntax"},
         [] {
             EXPECT_EQ(100, part(12)->dev_resources[0]);
             EXPECT_EQ(7, part(12)->dev_resources[2]);
             EXPECT_EQ(-1, part(12)->dev_resources[1]);
         }},
        {"resources opening without a blank before the equals sign",
         [] { return part_block(13, "\tDEV_RESOURCES= {\n\t}\n"); }, 1, "",
         {"line 3: \tDEV_RESOURCES= {", "line 4: \t}"}, {}, nullptr},
        {"bad resource name",
         [] { return part_block(14, "\tDEV_RESOURCES = {\n\t\t\"LEs\" = 5\n\t\t\"Nothing\" = 3\n\t\t\"ALMs\" = 9\n\t}\n"); }, 1, "",
         {"Bad device resource line \t\t\"Nothing\" = 3", "line 5: \t\t\"Nothing\" = 3", "line 6: \t\t\"ALMs\" = 9",
          "line 7: \t}"},
         {},
         [] {
             EXPECT_EQ(5, part(14)->dev_resources[0]);
             EXPECT_EQ(-1, part(14)->dev_resources[2]);
         }},
        {"resources opening followed by the closing line",
         [] { return part_block(15, "\tDEV_RESOURCES = {\n\t}\n"); }, 1, "", {"line 4: \t}"}, {}, nullptr},
        {"resources followed by end", [] { return part_block(16, "\tDEV_RESOURCES = {\n\t\t\"LEs\" = 5\n"); }, -1,
         "Bad hash entry or ending: end", {"Error at ddb/dev/dev_family_info_mgr_body, line"}, {}, nullptr},
        {"unknown part header fills the generic slot",
         [] { return std::string("part NO_SUCH_PART_NAME\n\tFAMILY = ULVET1K\nend\n"); }, 1, "", {}, {},
         [] { EXPECT_NE(nullptr, body()->peek_desc_of(9004)); }},
        {"CRLF line ends", [] { return "part " + part_name(17) + "\r\n\tFAMILY = ULVET1K\r\n\tPIN_COUNT = 33\r\nend\r\n"; },
         1, "", {}, {"Syntax"}, [] { EXPECT_EQ(33, part(17)->pin_count); }},
        {"last line without a line feed",
         [] { return "part " + part_name(18) + "\n\tFAMILY = ULVET1K\n\tPIN_COUNT = 44\nend"; }, 1, "", {}, {},
         [] { EXPECT_EQ(44, part(18)->pin_count); }},
        {"a file ending inside a block does not count it",
         [] { return "part " + part_name(19) + "\n\tFAMILY = ULVET1K\n"; }, 1, "", {}, {}, nullptr},
    };
    run_cases(cases);
}

TEST(FamilyInfoReader, IncludesAndCycles) {
    const std::string dir = cattest::make_temp_dir();
    const std::string inner = cattest::write_file(dir + "/inner.part", part_block(20, "\tPIN_COUNT = 20\n"));
    const std::string outer =
        cattest::write_file(dir + "/outer.part", "include \"" + inner + "\"\n" + part_block(21, ""));
    EXPECT_TRUE(body()->read_family_data(FIO_PATH(outer)));
    ASSERT_NE(nullptr, part(20));
    EXPECT_EQ(20, part(20)->pin_count);

    // An include that yields false makes the result false.
    const std::string empty = cattest::write_file(dir + "/empty.part", "");
    const std::string with_empty = cattest::write_file(dir + "/with_empty.part", "include \"" + empty + "\"\n");
    {
        MSG_CAPTURE capture;
        EXPECT_FALSE(body()->read_family_data(FIO_PATH(with_empty)));
        EXPECT_TRUE(capture.has_debug("Failed loading included file " + empty));
    }
    // A file that includes itself ends with a reported failure, not a stack overflow.
    const std::string self = dir + "/self.part";
    cattest::write_file(self, "include \"" + self + "\"\n");
    {
        MSG_CAPTURE capture;
        EXPECT_FALSE(body()->read_family_data(FIO_PATH(self)));
        EXPECT_TRUE(capture.has_debug("Failed loading included file " + self));
    }
}

TEST(FamilyInfoReader, IncludesOfNoRegularFileAndOtherSpellings) {
    const std::string dir = cattest::make_temp_dir();
    // A directory is no data file: skipped, and the include fails.
    const std::string with_dir = cattest::write_file(dir + "/with_dir.part", "include \"" + dir + "\"\n");
    {
        MSG_CAPTURE capture;
        EXPECT_FALSE(body()->read_family_data(FIO_PATH(with_dir)));
        EXPECT_TRUE(capture.has_debug("Include of " + dir + " skipped: it is no regular file"));
        EXPECT_TRUE(capture.has_debug("Failed loading included file " + dir));
    }
    // The same file spelt with "./" and "//" is still the file being read.
    const std::string self = dir + "/self.part";
    const std::string spelt = dir + "/.//self.part";
    cattest::write_file(self, "include \"" + spelt + "\"\n");
    {
        MSG_CAPTURE capture;
        EXPECT_FALSE(body()->read_family_data(FIO_PATH(self)));
        EXPECT_TRUE(capture.has_debug("Include of " + spelt + " skipped: it is already being read"));
    }
}

TEST(FamilyInfoReader, SyntaxErrorNamesTheFileWithoutItsDirectory) {
    const std::string dir = cattest::make_temp_dir();
    struct CASE {
        const char* name;
        const char* shown;
    };
    // Only '/' separates directories; a backslash belongs to the name.
    const CASE cases[] = {{"plain.part", "plain.part"}, {"back\\slash.part", "back\\slash.part"}, {".dot", ".dot"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = cattest::write_file(dir + "/" + c.name, "nonsense\n");
        MSG_CAPTURE capture;
        EXPECT_TRUE(body()->read_family_data(FIO_PATH(path)));
        EXPECT_TRUE(capture.has_debug(std::string("Syntax error in file ") + c.shown + ", line 1: nonsense"));
    }
}

TEST(FamilyInfoReader, CountsEachNewDescriptorOnce) {
    const std::string dir = cattest::make_temp_dir();
    const std::string text = part_block(30, "") + part_block(31, "") + part_block(30, "\tPIN_COUNT = 3\n");
    EXPECT_TRUE(body()->read_family_data(FIO_PATH(cattest::write_file(dir + "/a.part", text))));
    EXPECT_EQ(2, body()->get_num_parts_of_family(static_cast<DEV_FAMILY_ENUM>(1)));
    EXPECT_EQ(3, part(30)->pin_count);
}

TEST(FamilyInfoReader, FixtureReadsIntoTheCatalogue) {
    EXPECT_TRUE(body()->read_family_data(FIO_PATH(std::string(VX_TEST_DATA_DIR) + "/catalogue/small.part")));
    const DEV_FAMILY_DESC* family = body()->peek_desc_of_family(1);
    ASSERT_NE(nullptr, family);
    EXPECT_EQ(85, family->max_commercial_temp);
    ASSERT_NE(nullptr, part(1));
    EXPECT_EQ(84, part(1)->pin_count);
    EXPECT_EQ(1, part(1)->device);
}

}  // namespace
