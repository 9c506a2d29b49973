// Part information: the guarded facade and its body, the PART_INFO text
// reader (errors with their line numbers, multi-line tables, includes, CRLF,
// the dump after a read), the writer and the archive, which must give back
// what they were given.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dev_part_info.h"
#include "dev_catalogue_enums.h"
#include "dev_grammar.h"
#include "dev_part_info_parser.h"
#include "partinfo_test_support.h"
#include "startupopts.h"
#include "vx_test_support.h"

namespace {

using pitest::add_supply;
using pitest::error_of;

// Key and supply names of the registry, by placeholder: @B0@ (part boolean
// key 0), @I0@, @E0@, @S0@, @T0@ (part table 0); @sB0@, @sI0@, @sE0@,
// @sS0@, @sT4@ (supply keys); @P0@ (supply 0); @V1@ (the value name of
// supply enumeration key 0 for value 1).
std::string names(std::string text) {
    // A placeholder ends in @ as well as starting with it, and a supply key has an s after the
    // first @, so @B0@ is never found inside @sB0@ and the order of the replacements does not
    // matter.
    std::map<std::string, std::string> m;
    // Eight covers the widest kinds, the supply tables and the supplies; the bounds on the other
    // lines hold each narrower kind to the keys it is given here, so @B3@ is replaced while @B4@
    // would stay in the text as it stands.
    for (int k = 0; k < 8; ++k) {
        const std::string n = std::to_string(k);
        if (k < 4) m["@B" + n + "@"] = astr_get_debug_string(static_cast<DEV_PART_INFO_BOOL_DATA_ENUM>(k));
        if (k < 4) m["@I" + n + "@"] = astr_get_debug_string(static_cast<DEV_PART_INFO_INT_DATA_ENUM>(k));
        if (k < 1) m["@E" + n + "@"] = astr_get_debug_string(static_cast<DEV_PART_INFO_ENUM_DATA_ENUM>(k));
        if (k < 2) m["@S" + n + "@"] = astr_get_debug_string(static_cast<DEV_PART_INFO_STRING_DATA_ENUM>(k));
        if (k < 4) m["@T" + n + "@"] = astr_get_debug_string(static_cast<DEV_PART_INFO_2D_INT_DATA_ENUM>(k));
        if (k < 7) m["@sB" + n + "@"] = astr_get_debug_string(static_cast<DEV_POWER_SUPPLY_DESC_BOOL_DATA_ENUM>(k));
        if (k < 5) m["@sI" + n + "@"] = astr_get_debug_string(static_cast<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM>(k));
        if (k < 2) m["@sE" + n + "@"] = astr_get_debug_string(static_cast<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM>(k));
        if (k < 5) m["@sS" + n + "@"] = astr_get_debug_string(static_cast<DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM>(k));
        m["@sT" + n + "@"] = astr_get_debug_string(static_cast<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>(k));
        m["@P" + n + "@"] = astr_get_debug_string(static_cast<DEV_POWER_SUPPLY_ENUM>(k));
    }
    MEM_STRING value;
    astr_get_enum_data_debug_string(static_cast<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM>(0), 1, &value);
    m["@V1@"] = std::string(value.c_str());
    // The search restarts at the front of the text after each replacement, so repeated
    // placeholders are handled too. It ends because a registry name does not contain the
    // placeholder it stands in for; a name that did would loop forever.
    for (const auto& kv : m)
        for (std::size_t p; (p = text.find(kv.first)) != std::string::npos;) text.replace(p, kv.first.size(), kv.second);
    return text;
}

// Files of a test go to a directory of its own in the working directory
// (the build tree), which the test works in; the fixture removes them.
class PartInfoFiles : public ::testing::Test {
protected:
    // Tests after this call use plain relative names: the working directory belongs to the whole
    // process, and TearDown has to bring it back.
    void SetUp() override {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::string("pi_") + t->test_suite_name() + "_" + t->name();
        // A parameterised test has slashes in its names: PartInfo/ReaderErrors has to become
        // PartInfo_ReaderErrors, since mkdir makes one level only and TearDown climbs one level
        // only.
        for (char& c : m_dir)
            if (c == '/') c = '_';
        ::mkdir(m_dir.c_str(), 0755);
        // The result of mkdir is not looked at, because a directory left by an earlier run serves
        // as well. Entering it is what decides; a failure here is fatal, so the test body does not
        // run in the wrong place.
        ASSERT_EQ(::chdir(m_dir.c_str()), 0);
    }
    // Fills in the placeholders before writing, so a test gives its text in terms of key numbers.
    // The name is recorded for removal, and the returned path goes straight to the reader.
    std::string file(const std::string& name, const std::string& text) {
        m_files.push_back(name);
        return vxtest::write_file(name, names(text));
    }
    // For files that the code under test creates: nothing is written here, the name is only put on
    // the removal list. It hands the name back so that a call can wrap the name where it is used.
    std::string track(const std::string& name) {
        m_files.push_back(name);
        return name;
    }
    // The files go first, while their relative names still resolve, and the directory after
    // leaving it. rmdir takes an empty directory only, so a file that was neither recorded nor
    // removed by its test keeps the directory in place. A name recorded twice does no harm, as the
    // second remove just fails.
    void TearDown() override {
        for (const std::string& f : m_files) std::remove(f.c_str());
        if (::chdir("..") == 0) ::rmdir(m_dir.c_str());
    }
    // The writer's text of a body.
    std::string dump(const DEV_PART_INFO_BODY* body) {
        // Each call overwrites the same file, but the text is returned as a string, so the results
        // of two calls can be compared with each other. The 0 asks for plain text; the round trip
        // test passes 9 to get a compressed one.
        const std::string path = track("dump.part_info");
        dev_write_part_info_file(body, FIO_PATH(path), 0);
        return vxtest::read_file(path);
    }
    std::vector<std::string> m_files;
    std::string m_dir;
};

// Layout varies on purpose of coverage: trailing blanks, indented and flush keys, commas and
// blanks between numbers, and tables on one line and over several. Supply 1 stands before supply
// 0, so that file order and enumeration order differ.
const char k_full[] =
    "# every kind at both levels\n"
    "@B0@ = true\n"
    "@B3@ = false   \n"
    "@I1@ = -12\n"
    "@E0@ = 7\n"
    "@S1@ = \"part text\"\n"
    "@T2@ = {{1, 2, 3} {4}}\n"
    "power_supply @P1@\n"
    "\t@sB6@ = true\n"
    "\t@sI0@ = 950\n"
    "\t@sE0@ = @V1@\n"
    "\t@sE1@ = 2\n"
    "\t@sS0@ = \"IO supply\"\n"
    "@sT0@ = {\n"
    "\t{ 1200 1500 }\n"
    "\t{ 1800 }}\n"
    "@sT4@ = {{1}}\n"
    "end\n"
    "\n"
    "power_supply @P0@\n"
    "\t@sT5@ = {{0, 3}}\n"
    "end\n";

// Checks the values against literals first, and only then the round trips, which compare dumps
// with one another and would not notice a value that was misread the same way each time.
TEST_F(PartInfoFiles, ReadsEveryKindAndWritesItBack) {
    const std::string path = file("full.part_info", k_full);
    DEV_PART_INFO info;
    info.load_from_ascii(FIO_PATH(path));
    ASSERT_TRUE(info.is_initialized());
    const auto b = [](int k) { return static_cast<DEV_PART_INFO_BOOL_DATA_ENUM>(k); };
    EXPECT_TRUE(info.get_bool_data(b(0)));
    // Key 3 is set to false in the text and is therefore valid, while key 1 does not occur there
    // and must be reported as not valid. A stored false and a missing key are different states.
    EXPECT_FALSE(info.get_bool_data(b(3)));
    EXPECT_FALSE(info.is_valid_bool_enum(b(1)));
    EXPECT_EQ(info.get_int_data(static_cast<DEV_PART_INFO_INT_DATA_ENUM>(1)), -12);
    // The text gives a bare 7 here, so an enumeration key takes a number as well as a value name.
    EXPECT_EQ(info.get_enum_data(static_cast<DEV_PART_INFO_ENUM_DATA_ENUM>(0)), 7);
    EXPECT_EQ(info.get_string_data(static_cast<DEV_PART_INFO_STRING_DATA_ENUM>(1)), "part text");
    // The source is {{1, 2, 3} {4}}: commas inside a row, a blank between rows, and rows of
    // unequal length, which are kept without padding.
    EXPECT_EQ(info.get_2d_int_data(static_cast<DEV_PART_INFO_2D_INT_DATA_ENUM>(2)),
              (DEV_TYPED_INT_2D_VECTOR{{1, 2, 3}, {4}}));
    // Supplies in file order, not enumeration order.
    const DEV_POWER_SUPPLY_DESC_VECTOR& supplies = info.get_body()->get_power_supply_desc_vec();
    // Fatal, because the next lines index both elements.
    ASSERT_EQ(supplies.size(), 2u);
    EXPECT_EQ(supplies[0]->get_power_supply_enum(), 1);
    EXPECT_EQ(supplies[1]->get_power_supply_enum(), 0);
    const DEV_POWER_SUPPLY_DESC* io = info.get_power_supply_desc(static_cast<DEV_POWER_SUPPLY_ENUM>(1));
    // Key 0 was written with the value name @V1@ and key 1 with the number 2; both end up as plain
    // integers.
    EXPECT_EQ(io->get_enum_data(static_cast<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM>(0)), 1);
    EXPECT_EQ(io->get_enum_data(static_cast<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM>(1)), 2);
    EXPECT_EQ(io->get_2d_int_data(pitest::table(0)), (DEV_TYPED_INT_2D_VECTOR{{1200, 1500}, {1800}}));
    EXPECT_EQ(io->get_string_data(static_cast<DEV_POWER_SUPPLY_DESC_STRING_DATA_ENUM>(0)), "IO supply");

    // Text -> body -> text -> body gives the same text; so does the archive.
    const std::string first = dump(info.get_body());
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test: the dump has to open with this heading.
    EXPECT_EQ(first.rfind("#######################################################\n"
                          "### PART_INFO info (PART_INFO file) - ASCII dump by DEV\n",
                          0),
              0u);
    DEV_PART_INFO again;
    again.load_from_ascii(FIO_PATH(file("again.part_info", first)));
    // A fixed point is asked for here: the dump of a body read from a dump equals that dump,
    // headings and order of supplies included.
    EXPECT_EQ(dump(again.get_body()), first);
    const std::string archive = track("full_part_info.ddb");
    ASSERT_TRUE(info.get_body()->write_to_pdb(FIO_PATH(archive), 6));
    // The caller owns the returned body, hence the delete once its dump has been compared.
    DEV_PART_INFO_BODY* loaded = DEV_PART_INFO_BODY::load_from_pdb(FIO_PATH(archive));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->is_initialized());
    EXPECT_EQ(dump(loaded), first);
    delete loaded;
    // A compressed text reads the same.
    const std::string zipped = track("zipped.part_info");
    dev_write_part_info_file(info.get_body(), FIO_PATH(zipped), 9);
    // Shows that the bytes on disk really differ from the plain text. Without it, a writer that
    // ignored the level would pass the comparison below.
    EXPECT_NE(vxtest::read_file(zipped), first);
    DEV_PART_INFO unzipped;
    // The same call reads plain and compressed text; nothing tells it which one it gets.
    unzipped.load_from_ascii(FIO_PATH(zipped));
    EXPECT_EQ(dump(unzipped.get_body()), first);
}

// One element drives one run of ReportWithLineNumbers. Text and message both go through names(),
// so either may hold placeholders.
struct READER_CASE {
    const char* text;
    const char* message;  // the internal error (names substituted)
    int line;             // the line number of the debug report, 0: none
};

const READER_CASE k_reader_cases[] = {
    {"end\n", "Syntax error in file case.part_info, line 1: end", 1},
    {"// a comment of another kind\n", "Syntax error in file case.part_info, line 1: // a comment of another kind", 1},
    {"power_supply @P0@\npower_supply @P1@\n", "Embedded definitions not allowed!", 2},
    {"power_supply NO_SUCH_SUPPLY\n", "power_supply != DEV_POWER_SUPPLY_INVALID", 0},
    {"\n@B0@ = maybe\n", "Invalid boolean value: maybe", 2},
    {"BOOL_NO_SUCH_KEY = true\n", "Invalid boolean key: BOOL_NO_SUCH_KEY", 1},
    {"BOOL_NO_SUCH_KEY = maybe\n", "Invalid boolean value: maybe", 1},
    {"INT_NO_SUCH_KEY = 1\n", "Invalid int key: INT_NO_SUCH_KEY", 1},
    {"@I0@ = 1x\n", "Invalid int value: 1x", 1},
    {"STRING_NO_SUCH_KEY = \"a\"\n", "Invalid string key: STRING_NO_SUCH_KEY", 1},
    {"power_supply @P0@\n@sE0@ = NO_SUCH_NAME\n", "Invalid int value: NO_SUCH_NAME", 2},
    // Row lines of a multi-line table count.
    {"@T0@ = {\n\t{ 1 }\n\t{ 2 }}\nend\n", "Syntax error in file case.part_info, line 4: end", 4},
    {"@T0@ = {{1 x}}\n", "Invalid 2D_INT value: {{1 x}}", 1},
    {"2D_INT_NO_SUCH_KEY = {{1}}\n", "Invalid 2D_INT key: 2D_INT_NO_SUCH_KEY", 1},
    // A line too short for a row ends the table and is read as a line of its own.
    {"@T0@ = {\n\t{ 1 }\n{}\n", "Syntax error in file case.part_info, line 3: {}", 3},
};

class ReaderErrors : public PartInfoFiles, public ::testing::WithParamInterface<READER_CASE> {};

TEST_P(ReaderErrors, ReportWithLineNumbers) {
    const READER_CASE& c = GetParam();
    const std::string path = file("case.part_info", c.text);
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so the old one has to be back before this
    // function returns. error_of turns the raised error into a string, which lets the restoring
    // call run after a failed read.
    const MSG_DEBUG_SINK old = msg_set_debug_sink([&](const char*, int, const std::string& t) { lines.push_back(t); });
    DEV_PART_INFO info;
    const std::string error = error_of([&] { info.load_from_ascii(FIO_PATH(path)); });
    msg_set_debug_sink(old);
    EXPECT_EQ(error, names(c.message));
    // A failed read installs no body.
    EXPECT_FALSE(info.is_initialized());
    // An empty facade still answers this question, with the invalid part, where its data getters
    // raise an error.
    EXPECT_EQ(info.get_part(), DEV_PART_INVALID);
    bool reported = false;
    // The report is looked for as a substring, since the message may have more text around it. For
    // the unknown boolean key the piece is "parsing file case.part_info, line number 1 - Invalid
    // boolean key: BOOL_NO_SUCH_KEY".
    for (const std::string& l : lines)
        reported = reported || (l.find("parsing file " + path + ", line number " + std::to_string(c.line) + " - " +
                                       names(c.message)) != std::string::npos);
    EXPECT_EQ(reported, c.line != 0);
}

// The PartInfo prefix becomes part of the suite name, with a slash after it, which is why SetUp
// rewrites slashes before making the directory.
INSTANTIATE_TEST_SUITE_P(PartInfo, ReaderErrors, ::testing::ValuesIn(k_reader_cases), vxtest::CASE_INDEX_NAME());

TEST_F(PartInfoFiles, ReaderShapes) {
    // CRLF lines, a table closed by the block's end line without a final
    // line feed, a number for a supply enumeration, two blocks of one supply.
    const std::string path = file("shapes.part_info",
                                  "@B1@ = true\r\n"
                                  "power_supply @P2@\r\n"
                                  "\t@sE0@ = 1\r\n"
                                  "end\r\n"
                                  "power_supply @P2@\r\n"
                                  "@sT0@ = {\r\n"
                                  "\t{ 900 }}\r\n"
                                  "end");
    DEV_PART_INFO info;
    info.load_from_ascii(FIO_PATH(path));
    EXPECT_TRUE(info.get_bool_data(static_cast<DEV_PART_INFO_BOOL_DATA_ENUM>(1)));
    // The second block of supply 2 adds to the first instead of making another supply or failing
    // as a duplicate. The enumeration value below comes from the first block and the table from
    // the second.
    ASSERT_EQ(info.get_body()->get_power_supply_desc_vec().size(), 1u);
    const DEV_POWER_SUPPLY_DESC* s = info.get_power_supply_desc(static_cast<DEV_POWER_SUPPLY_ENUM>(2));
    EXPECT_EQ(s->get_enum_data(static_cast<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM>(0)), 1);
    EXPECT_EQ(s->get_2d_int_data(pitest::table(0)), DEV_TYPED_INT_2D_VECTOR{{900}});
    const std::string text = dump(info.get_body());
    // First and last occurrence coincide, so the merged supply is written as one block.
    EXPECT_EQ(text.find(names("power_supply @P2@")), text.rfind(names("power_supply @P2@")));
}

// A table's rows on lines of their own read as the same table written on
// the key's line: each row line gives the line less its outer blanks (plain
// lines and lines with other bytes alike), and the first line that is no
// row ends the table.
TEST_F(PartInfoFiles, TableRowLinesReadAsTheOneLineTable) {
    // The two texts of a case must mean the same table, and the table is also given as numbers, so
    // a mistake shared by both ways of reading still shows.
    struct ROWS_CASE {
        const char* rows;      // the lines after "<key> = {"
        const char* one_line;  // the same table on the key's line
        std::vector<std::vector<int>> table;
    };
    // In the first case the key's line ends in {, the rows add "{ 1 2 }" and "{ 3 }}" without
    // their tabs, and the joined value is {{ 1 2 }{ 3 }}. Other cases put tabs, form feeds or a
    // carriage return around a row. The last one has a key after the table, which must still be
    // read as a key.
    const ROWS_CASE cases[] = {
        {"\t{ 1 2 }\n\t{ 3 }}\n", "{{ 1 2 }{ 3 }}", {{1, 2}, {3}}},
        {"  { 4,5 }  \t\n{ 6 }}\r\n", "{{ 4,5 }{ 6 }}", {{4, 5}, {6}}},
        {"{ 7 }}\n", "{{ 7 }}", {{7}}},
        {"\t{ 8 }\f\n\f{ 9 }}\n", "{{ 8 }{ 9 }}", {{8}, {9}}},
        {"\t{ -1 0 }}\t \n", "{{ -1 0 }}", {{-1, 0}}},
        {"{ 1 }\n{ 2 }}\n\t@sI0@ = 3\n", "{{ 1 }{ 2 }}\n\t@sI0@ = 3", {{1}, {2}}},
    };
    for (const ROWS_CASE& c : cases) {
        SCOPED_TRACE(c.rows);
        // The rows bring their own final line feed and the one-line form does not, so only the
        // second text adds one before end.
        const std::string rows = file("rows.part_info", std::string("power_supply @P0@\n@sT0@ = {\n") + c.rows + "end\n");
        const std::string one = file("one.part_info", std::string("power_supply @P0@\n@sT0@ = ") + c.one_line + "\nend\n");
        DEV_PART_INFO by_rows, by_line;
        by_rows.load_from_ascii(FIO_PATH(rows));
        by_line.load_from_ascii(FIO_PATH(one));
        ASSERT_TRUE(by_rows.is_initialized());
        ASSERT_TRUE(by_line.is_initialized());
        DEV_TYPED_INT_2D_VECTOR expected;
        // Built through iterators, because the row type of the table is not assumed to be a
        // std::vector<int>.
        for (const std::vector<int>& row : c.table) expected.emplace_back(row.begin(), row.end());
        const auto supply = static_cast<DEV_POWER_SUPPLY_ENUM>(0);
        EXPECT_EQ(by_rows.get_power_supply_desc(supply)->get_2d_int_data(pitest::table(0)), expected);
        // Covers what the table check leaves out: the one-line reading itself, and in the last
        // case the integer key that follows the table.
        EXPECT_EQ(dump(by_rows.get_body()), dump(by_line.get_body()));
    }
}

// Integer and enumeration values: an integer text converts as the C
// conversion held within int, the empty text is 0, and any other text is a
// value name of the key or no value.
TEST(PartInfoValues, IntegerTextsConvertAsTheCConversion) {
    const auto key = static_cast<DEV_POWER_SUPPLY_DESC_ENUM_DATA_ENUM>(0);
    MEM_STRING name;
    astr_get_enum_data_debug_string(key, 1, &name);
    const std::string value_name(name.c_str());
    // The list straddles the limits of a 32-bit int: 2147483647 fits and 2147483648 is one past
    // it, likewise -2147483648 and -2147483649. The rest are near misses such as a lone sign, a
    // blank on either side, a hexadecimal form and a value name with a blank after it.
    const std::vector<std::string> texts = {
        "0", "7", "-12", "-0", "007", "2147483647", "2147483648", "-2147483648", "-2147483649",
        "99999999999999999999", "-99999999999999999999", "", "-", "--1", "+1", " 1", "1 ", "1x", "x1", "0x10",
        value_name, value_name + " ",
    };
    for (const std::string& t : texts) {
        const DEV_STRING text(t.data(), t.size());
        // No text in the list converts to 12345, so a call that reports success without storing a
        // value is noticed.
        int value = 12345;
        const bool ok = dev_string_to_int_data(key, text, &value);
        // The grammar's own test picks the branch, so that test and the conversion have to agree
        // on which texts are integers, and the value has to match what dev_grammar_atoi gives.
        if (dev_string_is_integer(text)) {
            EXPECT_TRUE(ok) << '"' << t << '"';
            EXPECT_EQ(value, dev_grammar_atoi(text.c_str())) << '"' << t << '"';
        } else if (t == value_name) {
            // A value name must match whole: the same name followed by a blank goes to the last
            // branch and is refused.
            EXPECT_TRUE(ok) << '"' << t << '"';
            EXPECT_EQ(value, 1) << '"' << t << '"';
        } else {
            EXPECT_FALSE(ok) << '"' << t << '"';
        }
    }
}

// Block state belongs to the file being read. The outer file has supply 0 open when the inner one
// opens and closes supply 3, and this is not an embedded definition; the key after the includes
// still goes to supply 0.
TEST_F(PartInfoFiles, IncludesKeepTheBlockOpen) {
    file("inner.part_info", "@I2@ = 5\npower_supply @P3@\n\t@sI1@ = 3\nend\n");
    // A missing include is reported through the debug sink and skipped, so the line after it is
    // still read.
    file("missing_is_empty.part_info", "include \"no_such_file.part_info\"\n@I3@ = 6\n");
    const std::string path = file("outer.part_info",
                                  "power_supply @P0@\n"
                                  "include \"inner.part_info\"\n"
                                  "include \"missing_is_empty.part_info\"\n"
                                  "\t@sI0@ = 1\n");  // the file ends inside the block
    std::vector<std::string> lines;
    const MSG_DEBUG_SINK old = msg_set_debug_sink([&](const char*, int, const std::string& t) { lines.push_back(t); });
    DEV_PART_INFO info;
    info.load_from_ascii(FIO_PATH(path));
    msg_set_debug_sink(old);
    EXPECT_EQ(info.get_int_data(static_cast<DEV_PART_INFO_INT_DATA_ENUM>(2)), 5);
    EXPECT_EQ(info.get_int_data(static_cast<DEV_PART_INFO_INT_DATA_ENUM>(3)), 6);
    const auto i = [](int k) { return static_cast<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM>(k); };
    // The inner file's end did not close the outer block, and the outer file's missing end does
    // not lose the values read so far.
    EXPECT_EQ(info.get_power_supply_desc(static_cast<DEV_POWER_SUPPLY_ENUM>(0))->get_int_data(i(0)), 1);
    EXPECT_EQ(info.get_power_supply_desc(static_cast<DEV_POWER_SUPPLY_ENUM>(3))->get_int_data(i(1)), 3);
    bool missing = false;
    // Compared whole, unlike the parser's error reports: the message carries neither a path before
    // the name nor a line number.
    for (const std::string& l : lines) missing = missing || l == "File no_such_file.part_info does not exist.";
    EXPECT_TRUE(missing);
    // An include cycle is an error, not a stack overflow.
    file("cycle.part_info", "include \"cycle.part_info\"\n");
    DEV_PART_INFO cyclic;
    // The wording is left open; what counts is that some error is raised and that the facade stays
    // empty.
    EXPECT_FALSE(error_of([&] { cyclic.load_from_ascii(FIO_PATH("cycle.part_info")); }).empty());
    EXPECT_FALSE(cyclic.is_initialized());
}

TEST_F(PartInfoFiles, DumpAfterReadOfEveryFile) {
    cfg_test_set_value("dev_dump_part_info_after_read", "on");
    file("dumped_inner.part_info", "@I0@ = 4\n");
    const std::string path = file("dumped.part_info", "include \"dumped_inner.part_info\"\n@I1@ = 9\n");
    // The reader makes these two files itself, naming each after its source with _verify before
    // the extension. They have to be recorded by hand, or they would keep the directory from being
    // removed.
    track("dumped_inner_verify.part_info");
    track("dumped_verify.part_info");
    DEV_PART_INFO info;
    info.load_from_ascii(FIO_PATH(path));
    const std::string outer = vxtest::read_file("dumped_verify.part_info");
    // The outer dump holds the included file's key as well, since both files fill one body, and it
    // has the same form as the writer's plain text.
    EXPECT_EQ(outer, dump(info.get_body()));
    EXPECT_NE(vxtest::read_file("dumped_inner_verify.part_info").find(names("@I0@ = 4")), std::string::npos);
    // The outer file sets @I1@ after its include line, so the inner file's dump must not show that
    // key.
    EXPECT_EQ(vxtest::read_file("dumped_inner_verify.part_info").find(names("@I1@")), std::string::npos);
}

TEST_F(PartInfoFiles, WriterLeavesNoPartialFile) {
    DEV_PART_INFO info;
    info.load_from_ascii(FIO_PATH(file("source.part_info", k_full)));
    // A target that cannot be made leaves nothing; one that cannot be
    // replaced (a directory) stays as it was, without a temporary beside it.
    dev_write_part_info_file(info.get_body(), FIO_PATH("no_such_directory/x.part_info"), 0);
    // The writer must not create missing directories on the way to its target, and the call above
    // must come back without raising.
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH("no_such_directory")));
    // A directory under the target's name makes the final replacement impossible whatever the
    // permissions are, which a read-only file would not guarantee.
    ASSERT_EQ(::mkdir("taken.part_info", 0755), 0);
    dev_write_part_info_file(info.get_body(), FIO_PATH("taken.part_info"), 0);
    FIO_FILE_STATUS status;
    ASSERT_TRUE(FIO_FILE_SYSTEM::status(FIO_PATH("taken.part_info"), &status));
    EXPECT_TRUE(S_ISDIR(status.mode));
    ::rmdir("taken.part_info");
    // An existing file is replaced whole.
    const std::string target = file("replaced.part_info", "old text that is longer than nothing\n");
    dev_write_part_info_file(info.get_body(), FIO_PATH(target), 0);
    // Whole-text equality also rules out remains of the old contents.
    EXPECT_EQ(vxtest::read_file(target), dump(info.get_body()));
    // Nothing else was left in the directory.
    std::vector<std::string> left;
    // Temporary files are recognised by .tmp anywhere in the name. The scan comes last, so it
    // covers the failed replacement and the successful one.
    if (DIR* dir = ::opendir(".")) {
        while (const dirent* e = ::readdir(dir))
            if (std::string(e->d_name).find(".tmp") != std::string::npos) left.push_back(e->d_name);
        ::closedir(dir);
    }
    EXPECT_TRUE(left.empty());
}

TEST(PartInfoModel, GuardsAndSupplies) {
    DEV_PART_INFO none;
    EXPECT_FALSE(none.is_initialized());
    EXPECT_EQ(none.get_part(), DEV_PART_INVALID);
    // The expected text is the failed condition itself, as for the other guards here, so rewording
    // a condition in the guarded code changes what this test must expect.
    EXPECT_EQ(error_of([&] { none.get_int_data(static_cast<DEV_PART_INFO_INT_DATA_ENUM>(0)); }), "is_initialized()");
    EXPECT_EQ(error_of([&] { none.get_body(); }), "is_initialized()");
    EXPECT_EQ(error_of([&] { DEV_PART_INFO bad(nullptr); }), "body != NULL");
    EXPECT_EQ(error_of([&] { DEV_POWER_SUPPLY_DESC bad(nullptr); }), "power_supply_desc != NULL");

    // An uninitialised body is still freed by the facade.
    DEV_PART_INFO uninitialised(new DEV_PART_INFO_BODY());
    // The facade does hold a body at this point; being initialised is a property of the body, not
    // of holding one.
    EXPECT_FALSE(uninitialised.is_initialized());
    uninitialised.destroy_data();
    EXPECT_EQ(uninitialised.get_part(), DEV_PART_INVALID);

    DEV_PART_INFO info(pitest::new_initialized_body());
    // Borrowed: the facade owns the body, and this pointer is good only as long as the facade
    // keeps it.
    DEV_PART_INFO_BODY* body = info.get_body();
    add_supply(body, 5);
    add_supply(body, 2);
    // Supply 5 was added before supply 2 and stays first, so the vector keeps the order of adding.
    EXPECT_EQ(body->get_power_supply_desc_vec()[0]->get_power_supply_enum(), 5);
    EXPECT_EQ(error_of([&] { add_supply(body, 5); }), "!is_valid_power_supply_enum(power_supply_enum)");
    EXPECT_EQ(error_of([&] { add_supply(body, -1); }), "power_supply_enum != DEV_POWER_SUPPLY_INVALID");
    // Asking about a supply that is absent or invalid answers false, whereas fetching one raises
    // an error that carries its user name.
    EXPECT_FALSE(info.is_valid_power_supply_enum(static_cast<DEV_POWER_SUPPLY_ENUM>(73)));
    EXPECT_FALSE(info.is_valid_power_supply_enum(DEV_POWER_SUPPLY_INVALID));
    EXPECT_EQ(error_of([&] { info.get_power_supply_desc(static_cast<DEV_POWER_SUPPLY_ENUM>(3)); }),
              std::string("Power supply is not valid for part: ") +
                  astr_get_user_string(static_cast<DEV_POWER_SUPPLY_ENUM>(3)));
    // Gives destroy_data an integer to drop beside the two supplies, and a part number to keep.
    info.set_int_data(static_cast<DEV_PART_INFO_INT_DATA_ENUM>(0), 1);
    body->set_part(dev_make_part(3));
    body->destroy_data();
    EXPECT_FALSE(body->is_initialized());
    EXPECT_FALSE(body->is_valid_int_enum(static_cast<DEV_PART_INFO_INT_DATA_ENUM>(0)));
    EXPECT_FALSE(body->is_valid_power_supply_enum(static_cast<DEV_POWER_SUPPLY_ENUM>(5)));
    EXPECT_TRUE(body->get_power_supply_desc_vec().empty());
    // On the body, destroy_data clears values and supplies but leaves the part as it was set. On
    // the facade above, the same call gave up the body and with it the part.
    EXPECT_EQ(body->get_part(), dev_make_part(3));
}

TEST_F(PartInfoFiles, ArchiveTargetsAndBadArchives) {
    // Never initialised, and still good enough to be archived below.
    DEV_PART_INFO_BODY body;
    EXPECT_EQ(error_of([&] { body.write_to_pdb(FIO_PATH("x.part_info"), 6); }),
              "0 == gen_stricmp(\"ddb\", filename.extension().c_str())");
    EXPECT_EQ(error_of([&] { DEV_PART_INFO_BODY::load_from_pdb(FIO_PATH("x.txt")); }),
              "gen_stricmp(\"ddb\", filename.extension().c_str() ) == 0");
    // Capitals are accepted; a target that does not open answers false.
    EXPECT_TRUE(body.write_to_pdb(FIO_PATH(track("upper_part_info.DDB")), 6));
    // A wrong extension is an error of the caller and raises, while a path that cannot be opened
    // is an ordinary false.
    EXPECT_FALSE(body.write_to_pdb(FIO_PATH("no_such_directory/x_part_info.ddb"), 6));
    // A damaged archive is an error, never a crash.
    const std::string good = vxtest::read_file("upper_part_info.DDB");
    // Keeps both cuts inside the data: at 41 bytes they would fall at 20 and 38. A file shorter
    // than three bytes would make the unsigned subtraction wrap.
    ASSERT_GT(good.size(), 40u);
    for (std::size_t cut : {good.size() / 2, good.size() - 3}) {
        const std::string bad = track("bad_part_info.ddb");
        vxtest::write_file(bad, good.substr(0, cut));
        // Stays null if loading raises, which makes the delete below harmless in that case.
        DEV_PART_INFO_BODY* loaded = nullptr;
        // Raising an error, returning null and returning a body are all accepted here; the test is
        // about surviving the damaged input.
        try {
            loaded = DEV_PART_INFO_BODY::load_from_pdb(FIO_PATH(bad));
        } catch (...) {
        }
        delete loaded;
    }
}

}  // namespace
