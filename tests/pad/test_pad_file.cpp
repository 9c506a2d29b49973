// The PAD text file and the pad archive: the reader's errors with their line
// numbers, includes, pad names, CRLF and compressed input; the writer and
// the archive, which must give back what they were given; the loading
// entry points and their switch.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../devcore/devcore_test_support.h"
#include "basicutil.h"
#include "dev_catalogue_enums.h"
#include "dev_pad_parser.h"
#include "pad_test_support.h"
#include "startupopts.h"
#include "vx_test_support.h"
#include "vx_test_zlib.h"

namespace {

using padtest::error_of;
using padtest::names;

// A catalogue of one family with new-database support, one device and one
// part of it, with its database directory in the scratch directory.
struct WORLD {
    // The three ids start as invalid because make_world uses that value as "not found yet" in its
    // loop conditions.
    DEV_DEVICE_ENUM device = DEV_DEVICE_INVALID;
    DEV_DEVICE_ENUM other_device = DEV_DEVICE_INVALID;  // of a family without it
    DEV_PART_ENUM part = DEV_PART_INVALID;
    // Either empty or ending in '/', so that tests can append a file name directly.
    std::string famdir;
    std::string base;  // the device's file base name
};

// The ids are picked from the built-in catalogue first, since the catalogue text written
// afterwards has to name them. Reading that text then gives the two families their traits, which
// decide how pads of their devices register names.
WORLD make_world(const std::string& scratch) {
    WORLD w;
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    const DEV_FAMILY_ENUM f1 = static_cast<DEV_FAMILY_ENUM>(1);
    // The test of w.device in the condition ends the search at the first device of family 1; the
    // two loops below work the same way.
    for (int d = 1; d < DEV_DEVICE_GENERIC && w.device == DEV_DEVICE_INVALID; ++d)
        if (body->get_family_of(static_cast<DEV_DEVICE_ENUM>(d)) == f1) w.device = static_cast<DEV_DEVICE_ENUM>(d);
    const DEV_FAMILY_ENUM f2 = static_cast<DEV_FAMILY_ENUM>(2);
    for (int d = 1; d < DEV_DEVICE_GENERIC && w.other_device == DEV_DEVICE_INVALID; ++d)
        if (body->get_family_of(static_cast<DEV_DEVICE_ENUM>(d)) == f2)
            w.other_device = static_cast<DEV_DEVICE_ENUM>(d);
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS && w.part == DEV_PART_INVALID; ++p)
        if (body->get_family_of(dev_make_part(p)) == f1) w.part = dev_make_part(p);
    const std::string f = dstr_get_debug_string(f1);
    const std::string d = dstr_get_debug_string(w.device);
    // Family 1 gets the trait USES_DEV and family 2 gets COMPILER_SUPPORT. The part belongs to
    // family 1 and names w.device, which is what lets a load by part fall back to the files of the
    // device.
    const std::string text =
        "family " + f + "\n\tTRAITS = USES_DEV\nend\ndevice " + d + "\n\tFAMILY = " + f + "\n\tINTERNAL_FAMILY = " + f +
        "\nend\npart " + dstr_get_debug_string(w.part) + "\n\tFAMILY = " + f + "\n\tDEVICE = " + d +
        "\n\tPACKAGE = " + dstr_get_debug_string(static_cast<DEV_PKG_ENUM>(1)) +
        "\n\tPIN_COUNT = 84\n\tSPEED_GRADE = " + dstr_get_debug_string(static_cast<DEV_SPEED_ENUM>(1)) +
        "\nend\nfamily " + dstr_get_debug_string(f2) + "\n\tTRAITS = COMPILER_SUPPORT\nend\ndevice " +
        dstr_get_debug_string(w.other_device) + "\n\tFAMILY = " + dstr_get_debug_string(f2) +
        "\n\tINTERNAL_FAMILY = " + dstr_get_debug_string(f2) + "\nend\n";
    const std::string fixture = devtest::put_file(scratch, "catalogue.part", text);
    // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns a WORLD.
    EXPECT_TRUE(body->read_family_data(FIO_PATH(fixture)));
    // The database root has to point into the scratch directory before the family's directory is
    // asked for, so that files the tests put under famdir stay inside it.
    gen_set_device_db_fullpath((scratch + "/db").c_str());
    body->get_ddb_fullpath_of(f1, &w.famdir);
    // An empty directory stays empty: adding the slash to it would turn it into the root of the
    // file system.
    if (!w.famdir.empty() && w.famdir.back() != '/') w.famdir += '/';
    // Tests add the ending themselves: base + ".pad" is the text file and base + "_pad.ddb" the
    // archive of the device.
    w.base = vxtest::lower("ddb_" + d);
    return w;
}

// Gives each test its own scratch directory and a device of a family without new-database support.
// The usual path is file() to write a text, read() to parse it and dump() to get it back as the
// writer prints it.
class PadFiles : public ::testing::Test {
protected:
    PadFiles() : m_dir("pad") {}
    void SetUp() override {
        // Checked here and not in the constructor, where ASSERT cannot be used. A failure in SetUp
        // also keeps the test body from running without a directory.
        ASSERT_FALSE(m_dir.path().empty());
        m_device.reset(new padtest::DEVICE(padtest::device_with_new_ddb(false)));
    }
    // Settings are global to the process. A switch that one test turns on would otherwise still
    // hold in the next, and TearDown runs even when the body stopped at a failed ASSERT.
    void TearDown() override { cfg_test_clear_all(); }
    // Expands the @...@ placeholders before writing. Texts that must reach the disk unchanged, or
    // are altered after expansion, go through vxtest::write_file instead.
    std::string file(const std::string& relative, const std::string& text) {
        return devtest::put_file(m_dir.path(), relative, names(text));
    }
    // A new pad information read from `path`, linked to the test's device.
    DEV_PAD_INFO_BODY* read(const std::string& path, DEV_DEVICE* device = nullptr) {
        // The caller owns the result. The device is linked before the parse, as registering pad
        // names asks the pad information for it.
        auto* info = new DEV_PAD_INFO_BODY(0);
        info->set_device(device != nullptr ? device : m_device->get());
        try {
            info->read_pad_file(FIO_PATH(path));
        } catch (...) {
            // Nobody else holds the object yet, so it is freed here. The bare throw passes on the
            // same exception, and error_of sees the reader's own message.
            delete info;
            throw;
        }
        return info;
    }
    // Returns the written text, so that two dumps can be compared as strings. The file stays in
    // the scratch directory under `name`, and the round trips read it again.
    std::string dump(const DEV_PAD_INFO_BODY* info, const std::string& name) {
        const std::string path = m_dir.path() + "/" + name;
        info->write_pad_file(FIO_PATH(path), 0);
        return vxtest::read_file(path);
    }
    WORLD new_ddb_family_world() { return make_world(m_dir.path()); }
    // Declared before m_device and so destroyed after it: the directory outlives the device.
    devtest::SCRATCH_DIR m_dir;
    std::unique_ptr<padtest::DEVICE> m_device;
};

// ---- reader errors ------------------------------------------------------------

struct ERROR_CASE {
    const char* name;
    // Goes through names(), so it may hold placeholders. The message below does not and is
    // compared as it stands.
    const char* text;
    const char* message;  // the internal error holds it
    // Counted from 1 over the physical lines of the text, comments and blank lines included.
    int line;             // the data line of the debug report; 0: raised directly
};

const ERROR_CASE k_error_cases[] = {
    {"header in a pad block", "INT_PAD_COUNT = 2\npad 0\npad 1\n", "Embedded definitions not allowed!", 3},
    {"rule in the default pad", "default_pad\nio_rule @IO5@\n", "Embedded definitions not allowed!", 2},
    {"label 3 of 3 pads", "INT_PAD_COUNT = 3\npad 3\n", "ERROR: Ignoring pad 3 as PAD_INFO only has 3 pads", 0},
    {"label x1", "INT_PAD_COUNT = 3\npad x1\n", "ERROR: pad label should be an integer number!", 0},
    {"label -1", "INT_PAD_COUNT = 3\npad -1\n", "Syntax error in file bad.pad, line 2: pad -1", 2},
    {"pad before the count", "pad 0\n", "Key not defined in data file: INT_PAD_COUNT", 0},
    {"count twice", "INT_PAD_COUNT = 2\n# again\nINT_PAD_COUNT = 2\n",
     "new_id [0] must be equal to pad->get_id [2] -- (INT_PAD_COUNT = 2). Perhaps you've already created all the "
     "pads but are duplicating the work.",
     3},
    {"negative count", "INT_PAD_COUNT = -1\n", "Invalid int value: \"-1\"", 1},
    {"count above 2^18", "INT_PAD_COUNT = 262145\n", "Invalid int value: \"262145\"", 1},
    {"bool yes", "@iB0@ = yes\n", "Invalid boolean value: yes", 1},
    {"bool yes, bad key", "BOOL_NO_SUCH_KEY = yes\n", "Invalid boolean value: yes", 1},
    {"bool true, bad key", "BOOL_NO_SUCH_KEY = true\n", "Invalid boolean key: BOOL_NO_SUCH_KEY", 1},
    {"int with a remark", "@iI1@ = 5 # remark\n", "Invalid int value: \"5 # remark\"", 1},
    {"int key", "INT_NO_SUCH_KEY = 1\n", "Invalid int key: INT_NO_SUCH_KEY", 1},
    {"slashes", "\n// not a comment\n", "Syntax error in file bad.pad, line 2: // not a comment", 2},
    {"end outside a block", "end\n", "Syntax error in file bad.pad, line 1: end", 1},
    {"pair list outside a pad", "@pH0@ = {}\n", "Syntax error in file bad.pad, line 1: ", 1},
    {"unknown rule", "io_rule no_such_rule\n", "::dstr_exists_dev_io_rule_enum_by_string(name.c_str())", 0},
    {"unknown IO standard", "INT_PAD_COUNT = 1\npad 0\n\tIO_STANDARDS = nope\nend\n", "Invalid IO standard type: nope",
     3},
    {"bad strength", "io_standard std_a\n\tCURRENT_SET = @CS4@, bogus\n", "Invalid current value: bogus", 2},
    {"strength beyond the range", "io_standard std_a\n\tCURRENT_SET = 18\n",
     "current_enum >= 0 && current_enum < DEV_CURRENT_STRENGTH_MAX", 0},
    {"bad current strength", "io_standard std_a\n\tREAL_GND_CURRENT[bogus] = 3\n", "Invalid current value: bogus", 2},
    {"vec_int element", "@iW0@ = {1, zz, 3}\n", "Invalid VEC_INT value: zz", 1},
    {"line after a table",
     "INT_PAD_COUNT = 1\npad 0\n\t@pT0@ = {\n\t{ 1 2 }\n\t{ 3 4 }}\nend\nBOOL_NO_SUCH_KEY = true\n",
     "Invalid boolean key: BOOL_NO_SUCH_KEY", 7},
    {"standard without its number", "io_standard std_a\nend\n",
     "io_std_enum > DEV_IO_STANDARD_INVALID && io_std_enum < DEV_IO_STANDARD_MAX", 0},
    {"missing include", "include \"no_such.pad\"\n", "no_such.pad does not exist!", 0},
    {"self include", "include \"bad.pad\"\n", "Include cycle: file ", 1},
};

// Joins the fixture with gtest's parameter interface, which gives the parameterized test both
// file() and read() and GetParam().
class ReaderErrors : public PadFiles, public ::testing::WithParamInterface<ERROR_CASE> {};

TEST_P(ReaderErrors, ReportWithLineNumbers) {
    const ERROR_CASE& c = GetParam();
    const std::string path = file("bad.pad", c.text);
    // Must exist before the read, as the report is posted while the error is on its way out.
    MSG_CAPTURE capture;
    // If the read succeeds against expectation, the delete frees the result and the search for the
    // message below fails.
    const std::string error = error_of([&] { delete read(path); });
    EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    if (c.line > 0) {
        // The report carries the full path and the line, followed by the whole error text. The
        // error itself may name just "bad.pad".
        const std::string report = "parsing file " + path + ", line number " + std::to_string(c.line) + " - ";
        EXPECT_TRUE(capture.has_debug(report + error)) << report;
    } else {
        // Errors raised directly must post no report at all, so not even its opening words may
        // appear.
        EXPECT_FALSE(capture.has_debug("parsing file "));
    }
}

INSTANTIATE_TEST_SUITE_P(Pad, ReaderErrors, ::testing::ValuesIn(k_error_cases),
                         [](const ::testing::TestParamInfo<ERROR_CASE>& i) {
                             // Named by index because the case names hold blanks and punctuation,
                             // which gtest does not accept in test names. Inserting a case
                             // renumbers those after it.
                             return "case" + std::to_string(i.index);
                         });

TEST_F(PadFiles, MissingFileAndPadNamesWithoutADevice) {
    const std::string missing = m_dir.path() + "/none.pad";
    // Compared in full, as this error names the path that was asked for.
    EXPECT_EQ("File: " + missing + " does not exist!", error_of([&] { delete read(missing); }));
    const std::string path = file("names.pad", "INT_PAD_COUNT = 1\npad 0\n\t@pS4@ = \"n\"\nend\n");
    // Built without the helper read(), which would link the fixture's device. The pad name in the
    // text then makes the reader ask for a device, and the error is the text of the failed
    // condition.
    DEV_PAD_INFO_BODY info(0);
    EXPECT_EQ("this->m_pad_info->get_device() != NULL", error_of([&] { info.read_pad_file(FIO_PATH(path)); }));
}

TEST_F(PadFiles, IncludesStopAtDepth32) {
    // Each file includes the next: 32 files read, the 33rd refused.
    for (int i = 0; i < 40; ++i)
        file("chain" + std::to_string(i) + ".pad", "include \"chain" + std::to_string(i + 1) + ".pad\"\n");
    // Ends the chain with a text that parses, so a chain within the limit reads through to the
    // last file.
    file("chain40.pad", "INT_PAD_COUNT = 0\n");
    // Starting at chain0 would take 41 files, chain0 to chain40, which is past the limit of 32.
    const std::string error = error_of([&] { delete read(m_dir.path() + "/chain0.pad"); });
    EXPECT_NE(std::string::npos, error.find("Include depth limit of 32 files exceeded")) << error;
    // The same files entered at chain30 make a chain of 11, chain30 to chain40. It must load, so
    // the refusal above comes from the depth and not from what the files hold.
    std::unique_ptr<DEV_PAD_INFO_BODY> short_chain(read(m_dir.path() + "/chain30.pad"));
    EXPECT_EQ(0u, short_chain->get_number_of_pads());
}

// ---- reading ---------------------------------------------------------------------

const char k_full_text[] =
    "# a pad file\n"
    "@iB2@ = true\n"
    "INT_PAD_COUNT = 3\n"
    "INT_DEFAULT_IO_STANDARD = 3\n"
    "@iS1@ = \"device pads\"\n"
    "@iV0@ = {\"a\", \"b\"}\n"
    "@iW1@ = {4, 5}\n"
    "@iT2@ = {\n"
    "\t{ 1 2 }\n"
    "\t{ 3 4 }}\n"
    "include \"sub/standards.pad\"\n"
    "io_rule @IO5@\n"
    "\t@rI3@ = 17\n"
    "\t@rB1@ = true\n"
    "end\n"
    "default_pad\n"
    "\t@pB3@ = true\n"
    "\t@pI4@ = 9\n"
    "\t@pS2@ = \"shared\"\n"
    "\t@pI0@ = 900\n"
    "\t@pS5@ = \"default_name\"\n"
    "end\n"
    "pad 0\n"
    "\tIO_STANDARDS = std_a, std_c\n"
    "\t@pI0@ = 1000\n"
    "\t@pS5@ = \"first\"\n"
    "\t@pH1@ = {\n"
    "\t\t\"k1\" -> \"v1\",\n"
    "\t\t\"k2\" -> \"v2\"}\n"
    "end\n"
    "pad 1\n"
    "\t@pB3@ = false\n"
    "\t@iW0@ = {7}\n"
    "\t@pS5@ = \"default_name\"\n"
    "\t@pT1@ = {{ 5 6 }}\n"
    "end\n"
    "pad 2\n"
    "\tIO_STANDARDS = std_b\n"
    "\t@pI0@ = 1002\n"
    "end\n";

// The set mixes a strength by name with one by number, separates by comma and by blank, and names
// @CS4@ twice; all three entries are kept. The nested include is written relative to this file's
// directory, not to that of full.pad.
const char k_standards_text[] =
    "io_standard std_a\n"
    "\t@sI8@ = 3\n"
    "\t@sB0@ = true\n"
    "\tCURRENT_SET = @CS4@, 5 @CS4@\n"
    "\tREAL_VCC_CURRENT[@CS4@] = 12\n"
    "\tREAL_GND_CURRENT[5] = -3\n"
    "\tSTRING_INTERNAL_NAME = \"other\"\n"
    "end\n"
    "include \"deeper/more.pad\"\n";

// std_b carries the same number 3 as std_a. std_a is defined first, before the include line that
// brings in this text, and that order decides which of them is the default for number 3.
const char k_more_text[] =
    "io_standard std_b\n"
    "\t@sI8@ = 3\n"
    "\t@sI3@ = 2\n"
    "end\n"
    "io_standard std_c\n"
    "\t@sI8@ = 9\n"
    "\t@sB0@ = true\n"
    "\t@sT0@ = {{ 1 }}\n"
    "end\n";

// States what k_full_text and its two includes must yield, whichever way the object was made:
// plain, CRLF, compressed, written out and read again, or from an archive. A failed ASSERT leaves
// this function only; the calling test goes on.
void expect_full(const DEV_PAD_INFO_BODY& info) {
    ASSERT_EQ(3u, info.get_number_of_pads());
    EXPECT_TRUE(info.get_bool_data(DEV_PAD_INFO_BOOL_DATA_ENUM(2)));
    EXPECT_EQ((DEV_TYPED_INT_2D_VECTOR{{1, 2}, {3, 4}}), info.get_2d_int_data(DEV_PAD_INFO_2D_INT_DATA_ENUM(2)));
    // VEC_INT in a pad block is the pad information's.
    EXPECT_EQ((DEV_TYPED_INT_VECTOR{7}), info.get_vec_int_data(DEV_PAD_INFO_VEC_INT_DATA_ENUM(0)));
    EXPECT_EQ(2u, info.get_vec_string_data(DEV_PAD_INFO_VEC_STRING_DATA_ENUM(0)).size());
    EXPECT_EQ(3, info.get_total_io_standards());
    DEV_IO_STANDARD_DESC* a = info.get_io_standard_by_string("std_a");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ("std_a", a->get_body()->get_name());  // the header's name stays
    // "@CS4@, 5 @CS4@" gives three entries: duplicates are kept.
    EXPECT_EQ(3u, a->get_current_set().size());
    EXPECT_EQ(12, a->get_real_vcc_current(static_cast<DEV_CURRENT_STRENGTH_ENUM>(4)));
    EXPECT_EQ(-3, a->get_real_gnd_current(static_cast<DEV_CURRENT_STRENGTH_ENUM>(5)));
    // Two standards have number 3, and the one read first stays the default. std_b remains
    // reachable by its name, and through the pads that list it.
    EXPECT_EQ(a, info.get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM(3)));
    EXPECT_EQ(DEV_IO_STANDARD_ENUM(3), info.get_default_io_standard_enum());
    EXPECT_EQ(2, static_cast<int>(info.get_io_standard_by_string("std_b")->get_vref_voltage_enum()));
    DEV_IO_RULE* rule = info.get_io_rule_by_enum(DEV_IO_RULE_ENUM(5));
    ASSERT_NE(nullptr, rule);
    // The io_rule block sets no string. This one is derived by the reader, and it starts with the
    // 17 of the block's integer line.
    EXPECT_EQ("17_000006", std::string(rule->get_string_data(DEV_IO_RULE_STRING_DATA_ENUM(0)).c_str()));

    DEV_PAD* p0 = info.get_pad(0);
    DEV_PAD* p1 = info.get_pad(1);
    DEV_PAD* p2 = info.get_pad(2);
    // Pad 0 has no line for this key and answers with the default pad's true, while pad 1
    // overrides it with its own false.
    EXPECT_TRUE(p0->get_bool_data(DEV_PAD_BOOL_DATA_ENUM(3)));
    EXPECT_FALSE(p1->get_bool_data(DEV_PAD_BOOL_DATA_ENUM(3)));
    EXPECT_EQ("shared", std::string(p2->get_string_data(DEV_PAD_STRING_DATA_ENUM(2)).c_str()));
    EXPECT_EQ(p0, info.get_pad_by_global_id(1000));
    EXPECT_EQ(p2, info.get_pad_by_global_id(1002));
    // The default pad's global id stays on it and names no pad.
    EXPECT_EQ(nullptr, info.get_pad_by_global_id(900));
    // Pad 1 sets no global id, so it reads 900 through the default pad although a lookup of 900
    // finds no pad. Reading the key and searching the map are different questions.
    EXPECT_EQ(900, p1->get_int_data(DEV_PAD_INT_DATA_ENUM(0)));
    // A name set on the default pad leaves the name free for a pad.
    EXPECT_EQ(p1, info.get_pad_by_string("DEFAULT_NAME"));
    // Lookup by name ignores case: the file says "first".
    EXPECT_EQ(p0, info.get_pad_by_string("First"));
    EXPECT_EQ(2u, p0->get_io_standard_descs().size());
    EXPECT_EQ(info.get_io_standard_by_string("std_c"), p0->get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM(9)));
    // Pad 2 lists std_b alone, so its own table answers std_b for number 3, where the pad
    // information's default for 3 is std_a.
    EXPECT_EQ(info.get_io_standard_by_string("std_b"), p2->get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM(3)));
    EXPECT_EQ(2u, p0->get_string_hash_data(DEV_PAD_STRING_HASH_DATA_ENUM(1)).size());
    EXPECT_EQ((DEV_TYPED_INT_2D_VECTOR{{5, 6}}), p1->get_2d_int_data(DEV_PAD_2D_INT_DATA_ENUM(1)));
}

TEST_F(PadFiles, ReadsEveryBlockAndRelativeIncludes) {
    // Both included files must be in place before the read. "sub/standards.pad" is found from
    // full.pad, and "deeper/more.pad" from sub/, giving sub/deeper/more.pad.
    file("sub/standards.pad", k_standards_text);
    file("sub/deeper/more.pad", k_more_text);
    const std::string path = file("full.pad", k_full_text);
    MSG_CAPTURE capture;
    std::unique_ptr<DEV_PAD_INFO_BODY> info(read(path));
    expect_full(*info);
    // The assignment in the std_a block is skipped with a debug line and no error; expect_full has
    // checked that the name is still "std_a".
    EXPECT_TRUE(capture.has_debug("PAD parser ignoring I/O std STRING_INTERNAL_NAME assignment"));
    EXPECT_TRUE(capture.has_debug("resolved to " + m_dir.path() + "/sub/deeper/more.pad"));
    EXPECT_TRUE(capture.has_debug("Allocating 3 PADS"));
}

// The pads of a count line end with pads added one by one, also when they
// trade bodies, and a pad information emptied reads its text again.
TEST_F(PadFiles, PadsOfACountAndAddedPadsEndTogether) {
    file("sub/standards.pad", k_standards_text);
    file("sub/deeper/more.pad", k_more_text);
    const std::string path = file("full.pad", k_full_text);
    std::unique_ptr<DEV_PAD_INFO_BODY> info(read(path));
    // The new body gets the same default pad body as the counted pads, so it inherits like them.
    auto* added = new DEV_PAD(new DEV_PAD_BODY(info->get_default_pad_body()));
    // Hands the pad over: the test does not delete it, and destroy_data has to end it with the
    // others.
    info->add_pad(added);
    // A pad of the count and the added one trade bodies.
    DEV_PAD* first = info->get_pad(0);
    // The counted pad now holds a body made by new, and the added pad one that the count line
    // made. How a body is ended must therefore follow from where the body lies, not from which pad
    // holds it.
    std::swap(first->m_body, added->m_body);
    EXPECT_EQ(4u, info->get_pad_list().size());
    // Must leave no pads behind, or the count line of the second read would fail as in the case
    // "count twice".
    info->destroy_data();
    EXPECT_TRUE(info->get_pad_list().empty());
    info->read_pad_file(FIO_PATH(path));
    expect_full(*info);
}

TEST_F(PadFiles, ReadsCrlfAndCompressedInput) {
    file("sub/standards.pad", k_standards_text);
    file("sub/deeper/more.pad", k_more_text);
    std::string crlf;
    // Placeholders are expanded first, then each "\n" becomes "\r\n". The result goes through
    // write_file, as it is already the final text.
    for (char c : names(k_full_text)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const std::string a = vxtest::write_file(m_dir.path() + "/crlf.pad", crlf);
    std::unique_ptr<DEV_PAD_INFO_BODY> from_crlf(read(a));
    expect_full(*from_crlf);
    // The file keeps the ending .pad, so nothing in its name tells the reader that the content is
    // compressed. The included files stay plain, which mixes both kinds in one read.
    const std::string z = vxtest::write_file(m_dir.path() + "/z.pad", vxtest::deflate_text(names(k_full_text), 6));
    std::unique_ptr<DEV_PAD_INFO_BODY> from_z(read(z));
    expect_full(*from_z);
}

TEST_F(PadFiles, PadNamesOfANewDatabaseFamily) {
    // Comes before the two devices are made, as it picks their ids and reads the catalogue that
    // gives their families the traits.
    const WORLD w = new_ddb_family_world();
    padtest::DEVICE new_device(w.device);
    padtest::DEVICE other_device(w.other_device);
    const std::string path = file("names.pad",
                                  "INT_PAD_COUNT = 3\n"
                                  "pad 0\n\t@pS5@ = \"b\"\nend\n"
                                  "pad 1\n\t@pS4@ = \"A/B,C\"\nend\n"
                                  "pad 2\n\t@pS4@ = \"x/y\"\nend\n");
    std::unique_ptr<DEV_PAD_INFO_BODY> info(read(path, new_device.get()));
    // "A/B,C" is registered whole, as its comma parts "A/B" and "C", and "A/B" again as "A" and
    // "B". The lookups ignore case.
    for (const char* name : {"A/B,C", "a/b", "A", "c"})
        EXPECT_EQ(info->get_pad(1), info->get_pad_by_string(name)) << name;
    // Splitting pad 1's name gives "B" as well, but pad 0 took "b" before it. The first
    // registration wins and the later one raises no error.
    EXPECT_EQ(info->get_pad(0), info->get_pad_by_string("B"));  // registered earlier by pad 0
    // Without a comma there are just the whole name and its two slash parts.
    for (const char* name : {"x/y", "X", "y"}) EXPECT_EQ(info->get_pad(2), info->get_pad_by_string(name)) << name;

    // Another family registers key 4 not at all.
    std::unique_ptr<DEV_PAD_INFO_BODY> other(read(path, other_device.get()));
    // Same text, other family: @pS4@ leaves no trace in the name map, while @pS5@ below registers
    // as usual.
    EXPECT_EQ(nullptr, other->get_pad_by_string("A"));
    EXPECT_EQ(other->get_pad(0), other->get_pad_by_string("b"));
}

TEST_F(PadFiles, CommentsOnlyChangeNothingAndRuleNamesIgnoreCase) {
    std::unique_ptr<DEV_PAD_INFO_BODY> empty(read(file("c.pad", "# one\n\n   # two\n")));
    // Key 0 is INT_PAD_COUNT. A text of comments must leave it undefined, which differs from a
    // count of 0.
    EXPECT_FALSE(empty->is_valid_int_enum(DEV_PAD_INFO_INT_DATA_ENUM(0)));
    EXPECT_EQ(0, empty->get_total_io_rules());
    // Expanded before lowering: names() knows @IO5@, but would not recognise @io5@.
    std::string lower = vxtest::lower(names("io_rule @IO5@\nend\n"));
    std::unique_ptr<DEV_PAD_INFO_BODY> rules(read(vxtest::write_file(m_dir.path() + "/r.pad", lower)));
    EXPECT_NE(nullptr, rules->get_io_rule_by_enum(DEV_IO_RULE_ENUM(5)));
}

// ---- writing and round trips ------------------------------------------------------------

TEST_F(PadFiles, WriterWithoutPads) {
    DEV_PAD_INFO_BODY info(0);
    // The writer needs the count to be defined, even when it is 0; the next test shows what
    // happens without it.
    info.set_int_data(DEV_PAD_INFO_INT_DATA_ENUM(0), 0);
    // The exact text for no pads: the default pad block and the headings of both reference lists
    // are written even when there is nothing under them.
    EXPECT_EQ(
        "#######################################################\n"
        "### PAD info - ASCII dump by DEV\n"
        "#######################################################\n"
        "INT_PAD_COUNT = 0\n"
        "\n"
        "default_pad\n"
        "end\n\n"
        "# GIDs -> pad_id map for your reference\n\n\n"
        "# String -> PAD id for your reference\n\n\n",
        dump(&info, "empty.pad"));
}

TEST_F(PadFiles, FailedWritesKeepTheOldFile) {
    DEV_PAD_INFO_BODY info(0);  // no INT_PAD_COUNT: the writer fails after the default pad
    // Stands where the new file would go, so its content tells whether the failed writer touched
    // it.
    const std::string target = vxtest::write_file(m_dir.path() + "/old.pad", "old");
    EXPECT_EQ("Key not defined in data file: INT_PAD_COUNT",
              error_of([&] { info.write_pad_file(FIO_PATH(target), 0); }));
    EXPECT_EQ("old", vxtest::read_file(target));
    const std::string nowhere = m_dir.path() + "/no/such/dir/x.pad";
    // With the count defined the writer no longer stops at the missing key, so the error below can
    // only come from opening the file.
    info.set_int_data(DEV_PAD_INFO_INT_DATA_ENUM(0), 0);
    EXPECT_EQ("Cannot open PAD file " + nowhere + " for writing: No such file or directory",
              error_of([&] { info.write_pad_file(FIO_PATH(nowhere), 0); }));
    // The archive writer answers false and keeps the old archive.
    const std::string old_ddb = m_dir.path() + "/old.ddb";
    // A good archive first: the failing call that follows aims at the same path, and the bytes are
    // compared before and after it.
    ASSERT_TRUE(info.write_pad_to_pdb(FIO_PATH(old_ddb), 6, CLW_COMPRESSION_ZLIB));
    const std::string before = vxtest::read_file(old_ddb);
    MSG_CAPTURE capture;
    // The cast makes a compression type that the writer does not accept. This failure is answered
    // by false and a posted message, while the wrong file ending further down raises an error.
    EXPECT_FALSE(info.write_pad_to_pdb(FIO_PATH(old_ddb), 6, static_cast<CLW_COMPRESSION_TYPE>(2)));
    // The line with the time spent is posted even though the write failed.
    EXPECT_TRUE(capture.has_debug("Spent 0 seconds writing PAD info to PDB: " + old_ddb));
    // Has to stop the test when nothing was posted, since back() on an empty container is
    // undefined.
    ASSERT_FALSE(capture.posted().empty());
    EXPECT_NE(std::string::npos, capture.posted().back().text.find("\nEncountered invalid compression type."));
    EXPECT_EQ(before, vxtest::read_file(old_ddb));
    EXPECT_FALSE(info.write_pad_to_pdb(FIO_PATH(m_dir.path() + "/no/such/dir/x.ddb"), 6, CLW_COMPRESSION_ZLIB));
    EXPECT_NE(std::string::npos, capture.posted().back().text.find("\narchive.is_open()"));
    // The ending is checked before anything is written, and the error is the text of the
    // condition. The comparison ignores case, so the round trip test may write "full.DDB".
    EXPECT_EQ("gen_stricmp(\"ddb\", filename.extension().c_str() )== 0",
              error_of([&] { info.write_pad_to_pdb(FIO_PATH(m_dir.path() + "/x.pad"), 6, CLW_COMPRESSION_ZLIB); }));
}

// Every member that the archive and the writer must give back.
// `exact`: the pads hold the same keys themselves (an archive); the text
// writes inherited INT and STRING keys into every pad.
void expect_same(const DEV_PAD_INFO_BODY& a, const DEV_PAD_INFO_BODY& b, bool exact) {
    // Fatal, because the loop over the pads uses one index for both lists.
    ASSERT_EQ(a.get_pad_list().size(), b.get_pad_list().size());
    EXPECT_TRUE(a.m_bool_data == b.m_bool_data);
    // The bounds 27 and 13 here, and 155, 53 and 20 in the pad loops, are the ones names() uses
    // for the same enums. A key added to an enum has to be added in both places.
    for (int k = 0; k < 27; ++k) EXPECT_EQ(a.m_int_data[k], b.m_int_data[k]);
    EXPECT_TRUE(a.m_int_enum_is_valid == b.m_int_enum_is_valid);
    for (int k = 0; k < 13; ++k) EXPECT_EQ(a.m_2d_int_data[k], b.m_2d_int_data[k]);
    EXPECT_EQ(a.get_total_io_standards(), b.get_total_io_standards());
    EXPECT_EQ(a.get_io_standard_enums(), b.get_io_standard_enums());
    EXPECT_EQ(a.get_total_io_rules(), b.get_total_io_rules());
    for (std::size_t i = 0; i < a.get_pad_list().size(); ++i) {
        const DEV_PAD_BODY& pa = *a.get_pad_list()[i]->get_body();
        const DEV_PAD_BODY& pb = *b.get_pad_list()[i]->get_body();
        // A pad's id is its position in the list; the maps from global ids and names to ids rely
        // on that.
        EXPECT_EQ(i, pb.get_id());
        // Each pad must point to the default pad body of its own pad information. One left
        // pointing elsewhere could still answer with the right values.
        EXPECT_EQ(b.get_default_pad_body(), pb.get_default_pad_body());
        // What the pad answers, along its default pad.
        for (int k = 0; k < 155; ++k) {
            const auto key = DEV_PAD_BOOL_DATA_ENUM(k);
            // Validity is compared first and fatally. The value is then read only when the key is
            // defined on both sides, as reading an undefined key can raise an error.
            ASSERT_EQ(pa.is_valid_bool_enum(key), pb.is_valid_bool_enum(key)) << k;
            if (pa.is_valid_bool_enum(key)) {
                EXPECT_EQ(pa.get_bool_data(key), pb.get_bool_data(key));
            }
        }
        for (int k = 0; k < 53; ++k) {
            const auto key = DEV_PAD_INT_DATA_ENUM(k);
            ASSERT_EQ(pa.is_valid_int_enum(key), pb.is_valid_int_enum(key)) << k;
            if (pa.is_valid_int_enum(key)) {
                EXPECT_EQ(pa.get_int_data(key), pb.get_int_data(key));
            }
        }
        for (int k = 0; k < 20; ++k) {
            const auto key = DEV_PAD_STRING_DATA_ENUM(k);
            ASSERT_EQ(pa.is_valid_string_enum(key), pb.is_valid_string_enum(key)) << k;
            if (pa.is_valid_string_enum(key)) {
                EXPECT_EQ(pa.get_string_data(key), pb.get_string_data(key));
            }
        }
        EXPECT_TRUE(pa.m_2d_int_enum_is_valid == pb.m_2d_int_enum_is_valid);
        EXPECT_TRUE(pa.m_string_hash_enum_is_valid == pb.m_string_hash_enum_is_valid);
        // Pad 1 of the full text shows the difference: it inherits global id 900, and after a trip
        // through the text it holds 900 as a key of its own. The answers agree, but the validity
        // bits do not.
        if (exact) {
            EXPECT_TRUE(pa.m_int_enum_is_valid == pb.m_int_enum_is_valid);
            EXPECT_TRUE(pa.m_string_enum_is_valid == pb.m_string_enum_is_valid);
        }
        ASSERT_EQ(pa.get_io_standard_descs().size(), pb.get_io_standard_descs().size());
        for (std::size_t s = 0; s < pa.get_io_standard_descs().size(); ++s) {
            // Compared by name, as the two sides hold different objects.
            EXPECT_EQ(pa.get_io_standard_descs()[s]->get_body()->get_name(),
                      pb.get_io_standard_descs()[s]->get_body()->get_name());
            // One descriptor again, the one the pad information holds.
            EXPECT_EQ(b.get_io_standard_by_string(pb.get_io_standard_descs()[s]->get_body()->get_name()),
                      pb.get_io_standard_descs()[s]);
        }
    }
    // Equal sizes, together with every entry of a being found in b, make the maps equal without
    // depending on their iteration order.
    EXPECT_EQ(a.m_ids_by_global_id.size(), b.m_ids_by_global_id.size());
    for (auto it = a.m_ids_by_global_id.begin(); it != a.m_ids_by_global_id.end(); ++it)
        EXPECT_EQ(it.get_value(), b.get_pad_id_by_global_id(it.get_key()));
    EXPECT_EQ(a.m_ids_by_string.size(), b.m_ids_by_string.size());
    for (auto it = a.m_ids_by_string.begin(); it != a.m_ids_by_string.end(); ++it)
        EXPECT_EQ(it.get_value(), b.get_pad_id_by_string(vxtest::lower(it.get_key())));
    for (int e = 1; e < DEV_IO_STANDARD_MAX; ++e) {
        const DEV_IO_STANDARD_DESC* da = a.get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM(e));
        const DEV_IO_STANDARD_DESC* db = b.get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM(e));
        // Both sides have a default for the number or neither has; the names are compared only in
        // the first case.
        EXPECT_EQ(da == nullptr, db == nullptr);
        if (da && db) {
            EXPECT_EQ(da->get_body()->get_name(), db->get_body()->get_name());
        }
    }
}

TEST_F(PadFiles, TextAndArchiveRoundTrips) {
    file("sub/standards.pad", k_standards_text);
    file("sub/deeper/more.pad", k_more_text);
    std::unique_ptr<DEV_PAD_INFO_BODY> first(read(file("full.pad", k_full_text)));
    // A value the reader would refuse as it is, written as the grammar layer writes it.
    first->get_pad(2)->get_body()->set_string_data(DEV_PAD_STRING_DATA_ENUM(7), "say 'hi'");
    // An empty list that was set is still a defined key, and it has to survive both the text and
    // the archive.
    first->set_vec_string_data(DEV_PAD_INFO_VEC_STRING_DATA_ENUM(3), DEV_TYPED_STRING_VECTOR());
    // The reference text: the text made from the changed copy below and the ones made from the
    // archives must equal it byte for byte.
    const std::string text1 = dump(first.get(), "one.pad");
    {
        std::unique_ptr<DEV_PAD_INFO_BODY> quoted(read(m_dir.path() + "/one.pad"));
        quoted->get_pad(2)->get_body()->set_string_data(DEV_PAD_STRING_DATA_ENUM(7), "say \"hi\"");
        EXPECT_EQ(text1, dump(quoted.get(), "quoted.pad"));  // the quotes the reader refuses become apostrophes
    }
    std::unique_ptr<DEV_PAD_INFO_BODY> second(read(m_dir.path() + "/one.pad"));
    // Reading a written text and writing it again must change nothing from here on, so text2 is
    // compared with the dump of its own reading.
    const std::string text2 = dump(second.get(), "two.pad");
    std::unique_ptr<DEV_PAD_INFO_BODY> third(read(m_dir.path() + "/two.pad"));
    EXPECT_EQ(text2, dump(third.get(), "three.pad"));
    expect_full(*second);
    // Not exact, since the text has written inherited keys into every pad of `second`.
    expect_same(*first, *second, false);
    EXPECT_TRUE(second->get_vec_string_data(DEV_PAD_INFO_VEC_STRING_DATA_ENUM(3)).empty());
    EXPECT_EQ("say 'hi'", std::string(second->get_pad(2)->get_string_data(DEV_PAD_STRING_DATA_ENUM(7)).c_str()));
    EXPECT_NE(std::string::npos, text1.find("\n\tIO_STANDARDS = std_a, std_c\n"));
    // Order and duplicates are kept. The entry given as the number 5 comes out under its name.
    EXPECT_NE(std::string::npos, text1.find("\tCURRENT_SET = " + names("@CS4@, @CS5@, @CS4@\n")));
    // Looks only as far as the first quote, which leaves the order of the two pairs in the hash
    // open.
    EXPECT_NE(std::string::npos, text1.find(names("\t@pH1@ = {\n\t\t\"")));
    EXPECT_NE(std::string::npos, text1.find(names("@iT2@ = {\n\t{ 1 2 }\n\t{ 3 4 }}\n")));
    // A comment line for human readers: global id 1000 belongs to pad 0. The reader skips it, so
    // the lists do not disturb a round trip.
    EXPECT_NE(std::string::npos, text1.find("# { 1000 } -> 0\n"));

    // Both passes write the same path, so the second also replaces an existing archive.
    for (CLW_COMPRESSION_TYPE type : {CLW_COMPRESSION_NONE, CLW_COMPRESSION_ZLIB}) {
        const std::string ddb = m_dir.path() + "/full.DDB";
        ASSERT_TRUE(first->write_pad_to_pdb(FIO_PATH(ddb), 6, type));
        // The loader makes a new object and the caller owns it.
        std::unique_ptr<DEV_PAD_INFO_BODY> back(DEV_PAD_INFO_BODY::load_pad_from_pdb(FIO_PATH(ddb)));
        ASSERT_NE(nullptr, back);
        // An archive carries no device; whoever loads one has to link it, as is done below before
        // the dump.
        EXPECT_EQ(nullptr, back->get_device());
        expect_full(*back);
        // Exact this time: the archive keeps inherited keys on the default pad instead of copying
        // them into the pads.
        expect_same(*first, *back, true);
        EXPECT_EQ(back->get_default_pad_body(), back->get_pad(1)->get_body()->get_default_pad_body());
        back->set_device(m_device->get());
        EXPECT_EQ(text1, dump(back.get(), "back.pad"));
    }
}

// A slot of a pad's IO standard table may name a descriptor that the pad
// information holds but the pad does not list: the archive loads.
TEST_F(PadFiles, ArchivePadTablesMayNameDescriptorsOutsideThePadsList) {
    file("sub/standards.pad", k_standards_text);
    file("sub/deeper/more.pad", k_more_text);
    std::unique_ptr<DEV_PAD_INFO_BODY> first(read(file("full.pad", k_full_text)));
    DEV_IO_STANDARD_DESC* std_b = first->get_io_standard_by_string("std_b");
    ASSERT_NE(nullptr, std_b);
    DEV_PAD_BODY* pad1 = first->get_pad(1)->get_body();
    // Pad 1 lists no standards, so after the load a descriptor in its table can only have come
    // from the table itself.
    ASSERT_TRUE(pad1->get_io_standard_descs().empty());
    // Slot 40 is not std_b's own number, which is 3. The entry therefore cannot be rebuilt from
    // the descriptor and has to be stored.
    pad1->m_io_standards_by_enum[40] = std_b;
    const std::string ddb = m_dir.path() + "/outside.ddb";
    ASSERT_TRUE(first->write_pad_to_pdb(FIO_PATH(ddb), 6, CLW_COMPRESSION_ZLIB));
    std::unique_ptr<DEV_PAD_INFO_BODY> back(DEV_PAD_INFO_BODY::load_pad_from_pdb(FIO_PATH(ddb)));
    ASSERT_NE(nullptr, back);
    // The same object is expected, not an equal copy: the table must point to the descriptor that
    // the loaded pad information holds. expect_same does not look at these tables, so the check
    // stands here.
    EXPECT_EQ(back->get_io_standard_by_string("std_b"),
              back->get_pad(1)->get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM(40)));
    expect_same(*first, *back, true);
    pad1->m_io_standards_by_enum[40] = nullptr;
}

// A pad table naming a descriptor that the pad information does not hold
// writes that descriptor where the table names it: read back, nothing owns
// it. The load refuses the body, and frees every object it read, that one
// too (the sanitizer build fails this test on a leak).
TEST_F(PadFiles, ArchivePadTablesNamingAStrayDescriptorAreRefusedAndFreed) {
    file("sub/standards.pad", k_standards_text);
    file("sub/deeper/more.pad", k_more_text);
    std::unique_ptr<DEV_PAD_INFO_BODY> first(read(file("full.pad", k_full_text)));
    auto* stray_body = new DEV_IO_STANDARD_DESC_BODY();
    stray_body->set_string_data(DEV_IO_STANDARD_DESC_STRING_DATA_ENUM(0), "stray");
    // Owned by the test, as `first` holds it in no list of its own. It is declared after `first`
    // and so ends before it, which is why the pad must be rid of the pointer by then.
    std::unique_ptr<DEV_IO_STANDARD_DESC> stray(new DEV_IO_STANDARD_DESC(stray_body));
    DEV_PAD_BODY* pad1 = first->get_pad(1)->get_body();
    const std::string message = "The pad information of the archive is not consistent";
    // In the pad's own list, in its table, and in both.
    for (int where = 0; where < 3; ++where) {
        SCOPED_TRACE(where);
        if (where != 1) pad1->m_io_standards.push_back(stray.get());
        if (where != 0) pad1->m_io_standards_by_enum[40] = stray.get();
        const std::string ddb = m_dir.path() + "/stray" + std::to_string(where) + ".ddb";
        // Writing succeeds; the inconsistency is refused when the archive is loaded.
        ASSERT_TRUE(first->write_pad_to_pdb(FIO_PATH(ddb), 6, CLW_COMPRESSION_ZLIB));
        // Undone before the load and before the next round, so that each archive holds just the
        // references of its own case. Clearing the whole list loses nothing, as pad 1 lists no
        // standards in the text.
        pad1->m_io_standards.clear();
        pad1->m_io_standards_by_enum[40] = nullptr;
        // The delete matters only if the load returns a body against expectation; then the
        // comparison fails, but nothing leaks.
        EXPECT_EQ(message, error_of([&] { delete DEV_PAD_INFO_BODY::load_pad_from_pdb(FIO_PATH(ddb)); }));
    }
}

// ---- loading --------------------------------------------------------------------------------

TEST_F(PadFiles, LoadDataOfAPathWithAndWithoutTheSwitch) {
    file("sub/standards.pad", k_standards_text);
    file("sub/deeper/more.pad", k_more_text);
    file("full.pad", k_full_text);
    const std::string ddb = m_dir.path() + "/full.ddb";
    auto* body = new DEV_PAD_INFO_BODY(0);
    body->set_device(m_device->get());
    // Takes over the body: the test does not delete it, and a later load may replace it.
    DEV_PAD_INFO facade(body);
    cfg_test_set_value("dev_load_pad_info_from_ascii", "on");
    // full.ddb does not exist yet at this point. With the switch on, the name just leads to the
    // .pad file next to it.
    EXPECT_TRUE(facade.load_data(FIO_PATH(ddb)));  // reads full.pad as text, into the same body
    EXPECT_EQ(body, facade.get_body());
    expect_full(*facade.get_body());
    // Writes the archive that the second half loads, from the body just read as text.
    ASSERT_TRUE(body->write_pad_to_pdb(FIO_PATH(ddb), 6, CLW_COMPRESSION_ZLIB));

    cfg_test_set_value("dev_load_pad_info_from_ascii", "off");
    // With the switch off a path must name an archive, so the .pad file that was readable a moment
    // ago is refused by its ending.
    EXPECT_EQ("gen_stricmp(\"ddb\", filename.extension().c_str()) == 0",
              error_of([&] { facade.load_data(FIO_PATH(m_dir.path() + "/full.pad")); }));
    EXPECT_TRUE(facade.load_data(FIO_PATH(ddb)));
    // A load from an archive puts a new body in place, unlike the text load above. Pointers to the
    // old body must not be used after it.
    EXPECT_NE(body, facade.get_body());
    // The archive holds no device, so the facade has to pass the old body's device on to the new
    // one.
    EXPECT_EQ(m_device->get(), facade.get_body()->get_device());
    expect_full(*facade.get_body());

    // An archive without a body, and one that is damaged, keep the body held.
    DEV_PAD_INFO_BODY* held = facade.get_body();
    // A file that is not there answers false, while the cut one below raises an error. Callers
    // have to be ready for both.
    EXPECT_FALSE(facade.load_data(FIO_PATH(m_dir.path() + "/none.ddb")));
    // The first 100 bytes of the good archive: it starts as an archive should and ends too early.
    const std::string bad = vxtest::write_file(m_dir.path() + "/bad.ddb", vxtest::read_file(ddb).substr(0, 100));
    bool raised = false;
    try {
        facade.load_data(FIO_PATH(bad));
    } catch (...) {
        raised = true;
    }
    EXPECT_TRUE(raised);
    // The new body takes the place of the old one only after a complete load, so a failure halfway
    // leaves the facade as it was.
    EXPECT_EQ(held, facade.get_body());
    expect_full(*facade.get_body());
}

TEST_F(PadFiles, LoadDataOfADeviceAndOfAPart) {
    const WORLD w = new_ddb_family_world();
    DEV_PAD_INFO facade(new DEV_PAD_INFO_BODY(0));
    // The family's directory holds neither text nor archive yet. The error names the path of the
    // archive.
    const std::string error = error_of([&] { facade.load_data(w.device); });
    EXPECT_EQ("PAD file " + w.famdir + w.base + "_pad.ddb not installed", error);

    padtest::DEVICE device(w.device);
    // Linked before the text is loaded, since the pad in it has a name to register.
    facade.get_body()->set_device(device.get());
    // Written through file() only to have @pS5@ expanded; put_file below copies the finished text
    // into the family's directory, as it expands nothing.
    const std::string text = file("text.pad", "INT_PAD_COUNT = 1\npad 0\n\t@pS5@ = \"only\"\nend\n");
    devtest::put_file(w.famdir, w.base + ".pad", vxtest::read_file(text));
    DEV_PAD_INFO_BODY* body = facade.get_body();
    MSG_CAPTURE capture;
    // No switch is set here: a load by device takes the .pad file it finds in the family's
    // directory.
    EXPECT_TRUE(facade.load_data(w.device));  // text: into the same body
    EXPECT_EQ(body, facade.get_body());
    EXPECT_TRUE(capture.has_debug("Loading PAD file: " + w.famdir + w.base + ".pad"));
    EXPECT_EQ(body->get_pad(0), body->get_pad_by_string("ONLY"));

    ASSERT_TRUE(body->write_pad_to_pdb(FIO_PATH(w.famdir + w.base + "_pad.ddb"), 6, CLW_COMPRESSION_ZLIB));
    // With the text gone, the next load can only be served by the archive.
    std::filesystem::remove(w.famdir + w.base + ".pad");
    EXPECT_TRUE(facade.load_data(w.part));  // the part falls back to its device's archive
    EXPECT_NE(body, facade.get_body());
    // As in a load by path, the device linked to the old body goes over to the new one.
    EXPECT_EQ(device.get(), facade.get_body()->get_device());
    EXPECT_EQ(1u, facade.get_number_of_pads());
    EXPECT_EQ(facade.get_pad(0), facade.get_body()->get_pad_by_string("only"));
}

}  // namespace
