// The device-database text grammar: round trips of every value type through
// the writers and the reader, the reader's edge cases and error lines,
// includes, and the conversion templates.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "diagpost.h"
#include "grammar_schema.h"
#include "vx_test_support.h"

namespace {

// A failed creation is recorded with EXPECT rather than ASSERT, because gtest's ASSERT macros
// return without a value and so don't compile in a function that returns a string. The caller then
// goes on with an empty path.
std::string temp_dir() {
    const std::string dir = vxtest::make_temp_dir("grammar");
    EXPECT_FALSE(dir.empty());
    return dir;
}

// Returns what vxtest::write_file gives back, which the tests hand straight to read_data as the
// path of the new file.
std::string write_file(const std::string& dir, const std::string& name, const std::string& text) {
    return vxtest::write_file(dir + "/" + name, text);
}

// Only joins the path. A fixture that is not there shows up later, as a false result from
// read_data.
std::string fixture(const char* name) { return std::string(VX_TEST_DATA_DIR) + "/grammar/" + name; }

// Reads a file with the test schema; non-fatal unless asked.
bool read_data(const std::string& path, GT_DATA& data, bool fatal = false,
               DEV_GRAMMAR_INCLUDE_MODE mode = DEV_GRAMMAR_INCLUDE_RELATIVE, int* errors = nullptr) {
    // The reader lives for one call, so settings and the error count never carry over from one
    // read to the next. The data is not cleared here, which is why the tests pass a fresh GT_DATA
    // unless a read is expected to store nothing.
    DEV_GRAMMAR_READER reader;
    reader.set_fatal(fatal);
    reader.set_include_mode(mode);
    // Binding ties the reader to this GT_DATA, so it has to come before read() and data has to
    // outlive the read.
    gt_bind_schema(reader, data);
    const bool ok = reader.read(FIO_PATH(path));
    // With fatal set, an error leaves read() as an ERR_MSG_EXCEPTION, so this line is not reached
    // and *errors keeps the caller's value.
    if (errors) *errors = reader.error_count();
    return ok;
}

// The messages of the "Error at" debug lines, in order.
std::vector<std::string> error_messages(const MSG_CAPTURE& capture) {
    std::vector<std::string> out;
    // The first line number belongs to the source that raised the error and is not captured, so
    // expected texts don't change when that source does. Group 1 is the line in the data file,
    // group 2 the message.
    const std::regex line(R"(^Error at .+, line \d+ parsing file .+, line number (\d+) - (.*)$)");
    for (const std::string& l : capture.debug_lines()) {
        std::smatch m;
        std::string text = l;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // regex_match has to cover the whole text and "." does not match a line feed, so the line
        // ends stripped above would otherwise make every such line fail to match.
        if (std::regex_match(text, m, line)) out.push_back(m[1].str() + ": " + m[2].str());
    }
    return out;
}

// Builds a table from nested braces, one inner list for each row. table({}) has no rows at all,
// while an inner {} is a row without values; the tests depend on that difference.
DEV_INT_2D_VECTOR table(std::initializer_list<std::initializer_list<int>> rows) {
    DEV_INT_2D_VECTOR t;
    for (auto r : rows) t.emplace_back(r.begin(), r.end());
    return t;
}

// ---------------------------------------------------------------------------
// Round trips: what the writers put, the reader takes back to the same data.

struct ROUND_TRIP_CASE {
    // Becomes the last part of the gtest name, so it has to be unique in its array and hold only
    // letters, digits and underscores.
    const char* name;
    // A function rather than a ready GT_DATA, so the data is built when the test runs and not
    // during static initialisation.
    GT_DATA (*make)();
};

// Limits and awkward characters of the single-value types. False, 0 and "" are stored on purpose:
// the keys have to come back as present, not be left out because the value looks empty.
GT_DATA rt_scalars() {
    GT_DATA d;
    d.top.b[DEV_BASIC_INFO_BOOL_KEY_000] = true;
    d.top.b[DEV_BASIC_INFO_BOOL_KEY_161] = false;
    d.top.i[DEV_BASIC_INFO_INT_KEY_000] = 0;
    // Written as a subtraction because 2147483648 does not fit an int, so a plain -2147483648
    // would be a wider type narrowed back to int.
    d.top.i[DEV_BASIC_INFO_INT_KEY_088] = -2147483647 - 1;
    d.top.i[DEV_BASIC_INFO_INT_KEY_010] = 2147483647;
    d.top.e[DEV_BASIC_INFO_ENUM_KEY_000] = 521;
    d.top.s[DEV_BASIC_INFO_STRING_KEY_003] = "GENERIC";
    d.top.s[DEV_BASIC_INFO_STRING_KEY_014] = "";
    // Commas, braces, # and = all mean something elsewhere in the grammar. Between quotes they
    // have to stay plain text, and the blanks in front and the tab at the end must not be trimmed.
    d.top.s[DEV_BASIC_INFO_STRING_KEY_009] = "  blanks, commas {braces} # and = signs \t";
    return d;
}

// Puts tables in all four places that hold them: the top level, an element, a power supply and the
// global block.
GT_DATA rt_tables() {
    GT_DATA d;
    d.top.t[DEV_BASIC_INFO_2D_INT_KEY_000] = table({{1, 2}, {3}});
    d.top.t[DEV_BASIC_INFO_2D_INT_KEY_001] = table({});
    // Empty rows at both ends, which are lost if a reader or writer takes an empty row for the end
    // of the table.
    d.top.t[DEV_BASIC_INFO_2D_INT_KEY_002] = table({{}, {-1, -2, -3}, {}});
    d.top.t[DEV_BASIC_INFO_2D_INT_KEY_025] = table({{2147483647, -2147483647 - 1, 0}});
    // The writer puts column 0 of this key as a name where the value has one, such as VCCIO for 1.
    // The rows therefore mix values to check that names and plain numbers both lead back to the
    // same integers.
    d.elements["e1"].t[DEV_ELEMENT_DESC_2D_INT_KEY_032] = table({{0, 5}, {61, 1}, {72, 2}, {73, 3}, {-1, 4}});
    d.elements["e1"].t[DEV_ELEMENT_DESC_2D_INT_MULTI_PURPOSE_TYPES] = table({{12, 3}});
    d.supplies["VCC"].t[DEV_POWER_SUPPLY_DESC_2D_INT_KEY_004] = table({{3, 0}, {1}});
    d.global.t[DEV_ROUTING_GLOBAL_2D_INT_KEY_001] = table({{9, 9, 9}});
    return d;
}

GT_DATA rt_vectors() {
    GT_DATA d;
    d.top.vi[GT_VEC_INT_PLAIN] = {1, -2, 3};
    d.top.vi[GT_VEC_INT_LEVELS] = {0, 2, 1, 7};
    // Exact equality needs enough digits from the writer: six would turn 1.23456789 into 1.23457.
    // 1e20 and 5e-324, the smallest positive double, bring in exponents.
    d.top.vd[DEV_PKG_INFO_VEC_DOUBLE_KEY_000] = {1.5, -2, 0.1, 1.23456789, 1e20, 5e-324, -0.0};
    d.top.vd[DEV_PKG_INFO_VEC_DOUBLE_KEY_004] = {};
    // Each item would break a reader that splits on commas or braces without minding the quotes,
    // or one that trims the blanks inside them.
    d.top.vs[DEV_PAD_INFO_VEC_STRING_KEY_000] = {"a b", "", "c", "x,y", "{z}", " lead", "trail "};
    d.top.vs[DEV_PAD_INFO_VEC_STRING_KEY_001] = {};
    // One empty string is not the same as the empty list one line up. They are told apart in the
    // text as {""} and { }.
    d.top.vs[DEV_PAD_INFO_VEC_STRING_KEY_002] = {""};
    return d;
}

#if DEV_GRAMMAR_HAS_STRING_HASH
GT_DATA rt_hashes() {
    GT_DATA d;
    // An empty key is a legal pair here, and KEY_003 below has the opposite case, an empty value.
    d.top.h[DEV_PAD_STRING_HASH_KEY_000] = {{"alpha", "beta"}, {"gamma", "delta"}, {"", "empty_key"}};
    d.top.h[DEV_PAD_STRING_HASH_KEY_001] = {};
    d.top.h[DEV_PAD_STRING_HASH_KEY_003] = {{"k", ""}};
    return d;
}
#endif

// Values inside named blocks and the global block. Two elements and one supply check that each
// value returns to the block of its own name.
GT_DATA rt_blocks() {
    GT_DATA d;
    d.elements["lab"].b[DEV_ELEMENT_DESC_BOOL_IS_MULTI_PURPOSE] = true;
    d.elements["lab"].i[DEV_ELEMENT_DESC_INT_KEY_014] = 1997;
    d.elements["lab"].s[DEV_ELEMENT_DESC_STRING_LOC_PREFIX] = "LAB";
    d.elements["io"].s[DEV_ELEMENT_DESC_STRING_KEY_000] = "io";
    d.supplies["VCCIO"].e[DEV_POWER_SUPPLY_DESC_ENUM_KEY_000] = 1;
    // 4 is a value that the writer puts by name, as HSSI, so this one passes through the name
    // lookup in both directions.
    d.supplies["VCCIO"].e[DEV_POWER_SUPPLY_DESC_ENUM_KEY_001] = 4;
    d.supplies["VCCIO"].i[DEV_POWER_SUPPLY_DESC_INT_KEY_000] = 1100;
    d.supplies["VCCIO"].b[DEV_POWER_SUPPLY_DESC_BOOL_KEY_006] = false;
    d.global.i[DEV_ROUTING_GLOBAL_INT_KEY_006] = 12;
    return d;
}

// Joins the other sets into one file, so that values of different types follow each other. Members
// are copied one at a time because each source fills just some of them; assigning a whole top
// would wipe the scalars.
GT_DATA rt_everything() {
    GT_DATA d = rt_scalars();
    GT_DATA t = rt_tables(), v = rt_vectors(), b = rt_blocks();
    d.top.t = t.top.t;
    d.top.vi = v.top.vi;
    d.top.vd = v.top.vd;
    d.top.vs = v.top.vs;
#if DEV_GRAMMAR_HAS_STRING_HASH
    d.top.h = rt_hashes().top.h;
#endif
    d.elements = b.elements;
    // Has to follow the assignment of elements, which replaces the whole map and would drop e1
    // again. The supplies and the global block come from rt_blocks alone, so the tables that
    // rt_tables puts there are not part of this set.
    d.elements["e1"] = t.elements["e1"];
    d.supplies = b.supplies;
    d.global = b.global;
    return d;
}

class GrammarRoundTrip : public testing::TestWithParam<ROUND_TRIP_CASE> {};

// One written text is read back in three forms: as it is, with CR LF line ends, and from an
// archive. Each form gets its own GT_DATA, so nothing left from an earlier read can hide a lost
// value.
TEST_P(GrammarRoundTrip, PlainCompressedAndCrlfReadBackEqual) {
    const GT_DATA original = GetParam().make();
    const DEV_STRING text = gt_write_data(original);
    const std::string dir = temp_dir();

    // Plain text.
    const std::string plain = write_file(dir, "plain.gt", text.c_str());
    GT_DATA back;
    // Set up before the read, since it has to be in place when the debug lines are sent.
    MSG_CAPTURE capture;
    ASSERT_TRUE(read_data(plain, back)) << text;
    // The original has no events, while reading blocks records some, so this can hold only if the
    // equality of GT_DATA leaves events out.
    EXPECT_TRUE(back == original) << text;
    EXPECT_TRUE(error_messages(capture).empty());

    // CR LF line ends read the same.
    std::string crlf;
    // Puts a carriage return before each line feed, so "a\nb\n" becomes "a\r\nb\r\n".
    for (char c : std::string(text.c_str())) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    GT_DATA back_crlf;
    ASSERT_TRUE(read_data(write_file(dir, "crlf.gt", crlf), back_crlf));
    EXPECT_TRUE(back_crlf == original);

    // Through a compressed archive.
    const std::string packed = dir + "/packed.gt";
    {
        // The archive has its own scope and is closed before the file is read, so that all of the
        // text is on disk by then.
        DEV_ARCHIVE out(9);
        ASSERT_TRUE(out.open(FIO_PATH(packed), DEV_ARCHIVE::WRITE));
        // The text goes through "%s" and is not used as the format itself, so a percent sign in
        // the data cannot be taken for a conversion.
        out.sprintf("%s", text.c_str());
        out.close(true);
    }
    GT_DATA back_packed;
    // The call is the same as for plain text: nothing tells the reader that this file is packed,
    // so it has to find that out itself.
    ASSERT_TRUE(read_data(packed, back_packed));
    EXPECT_TRUE(back_packed == original);
}

const ROUND_TRIP_CASE k_round_trips[] = {
    {"scalars", rt_scalars},
    {"tables", rt_tables},
    {"vectors", rt_vectors},
#if DEV_GRAMMAR_HAS_STRING_HASH
    {"hashes", rt_hashes},
#endif
    {"blocks", rt_blocks},
    {"everything", rt_everything},
};
// The last argument names each test after its case, so a failure reads as .../tables rather than
// .../1.
INSTANTIATE_TEST_SUITE_P(Cases, GrammarRoundTrip, testing::ValuesIn(k_round_trips),
                         [](const testing::TestParamInfo<ROUND_TRIP_CASE>& i) { return std::string(i.param.name); });

// The writers' exact text for each value type.
struct WRITE_CASE {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    void (*write)(DEV_STRING& out);
    // Compared as a whole, tabs and final line feeds included.
    const char* expected;
};

// The second argument of the value writers decides the leading tab: false gives "BOOL_KEY_002 =
// true", true gives "\tBOOL_KEY_001 = false". Values with a name are written by name, so 4 becomes
// HSSI, and those without one stay numbers, like 9. In VEC_INT_LEVELS the 2 at index 1 becomes
// HIGH while 5 and 9 stay. The reader has to accept each of these forms, so a change of format
// here needs a matching change there.
const WRITE_CASE k_write_cases[] = {
    {"bool", [](DEV_STRING& o) { dev_grammar_write_bool(o, false, DEV_BASIC_INFO_BOOL_KEY_002, true); },
     "BOOL_KEY_002 = true\n"},
    {"bool_in_block", [](DEV_STRING& o) { dev_grammar_write_bool(o, true, DEV_ELEMENT_DESC_BOOL_KEY_001, false); },
     "\tBOOL_KEY_001 = false\n"},
    {"int", [](DEV_STRING& o) { dev_grammar_write_int(o, false, DEV_BASIC_INFO_INT_KEY_031, -6); },
     "INT_KEY_031 = -6\n"},
    {"enum_named", [](DEV_STRING& o) { dev_grammar_write_int(o, true, DEV_POWER_SUPPLY_DESC_ENUM_KEY_001, 4); },
     "\tENUM_KEY_001 = HSSI\n"},
    {"enum_unnamed", [](DEV_STRING& o) { dev_grammar_write_int(o, true, DEV_POWER_SUPPLY_DESC_ENUM_KEY_001, 9); },
     "\tENUM_KEY_001 = 9\n"},
    {"string", [](DEV_STRING& o) { dev_grammar_write_string(o, false, DEV_BASIC_INFO_STRING_KEY_003, "GENERIC"); },
     "STRING_KEY_003 = \"GENERIC\"\n"},
    {"table_file",
     [](DEV_STRING& o) {
         // Rows go on their own lines with one tab, and the closing brace of the table follows the
         // last row directly: "{ 3 }}".
         dev_grammar_write_2d_int(o, false, DEV_BASIC_INFO_2D_INT_KEY_000, table({{1, 2}, {3}}), DEV_2D_INT_INDENT_FILE);
     },
     "2D_INT_KEY_000 = {\n\t{ 1 2 }\n\t{ 3 }}\n"},
    {"table_block_named",
     [](DEV_STRING& o) {
         // In a block the key gets one tab and the rows two. For {1, 1} only the first column is
         // put as a name, giving "VCCIO 1"; the reader likewise refuses a name in the second
         // column.
         dev_grammar_write_2d_int(o, true, DEV_ELEMENT_DESC_2D_INT_KEY_032, table({{1, 1}, {}}), DEV_2D_INT_INDENT_BLOCK);
     },
     "\t2D_INT_KEY_032 = {\n\t\t{ VCCIO 1 }\n\t\t{ }}\n"},
    {"table_empty",
     [](DEV_STRING& o) {
         // Without rows the braces stay on the key's line, so the indent plays no part.
         dev_grammar_write_2d_int(o, false, DEV_BASIC_INFO_2D_INT_KEY_000, table({}), DEV_2D_INT_INDENT_FILE);
     },
     "2D_INT_KEY_000 = {}\n"},
    {"vec_int", [](DEV_STRING& o) { dev_grammar_write_vec_int(o, false, GT_VEC_INT_LEVELS, {5, 2, 9}); },
     "VEC_INT_LEVELS = {5, HIGH, 9}\n"},
    {"vec_int_empty", [](DEV_STRING& o) { dev_grammar_write_vec_int(o, false, GT_VEC_INT_PLAIN, {}); },
     "VEC_INT_PLAIN = {}\n"},
    {"vec_double",
     [](DEV_STRING& o) { dev_grammar_write_vec_double(o, false, DEV_PKG_INFO_VEC_DOUBLE_KEY_000, {1.5, -2, 0.25}); },
     "VEC_DOUBLE_KEY_000 = {1.5, -2, 0.25}\n"},
    {"vec_double_exact",
     [](DEV_STRING& o) { dev_grammar_write_vec_double(o, false, DEV_PKG_INFO_VEC_DOUBLE_KEY_000, {1.23456789}); },
     "VEC_DOUBLE_KEY_000 = {1.23456789}\n"},
    {"vec_string",
     [](DEV_STRING& o) { dev_grammar_write_vec_string(o, false, DEV_PAD_INFO_VEC_STRING_KEY_000, {"a b", "", "c"}); },
     "VEC_STRING_KEY_000 = {\"a b\", \"\", \"c\"}\n"},
    {"vec_string_empty",
     [](DEV_STRING& o) { dev_grammar_write_vec_string(o, false, DEV_PAD_INFO_VEC_STRING_KEY_000, {}); },
     "VEC_STRING_KEY_000 = { }\n"},
    {"string_pairs",
     [](DEV_STRING& o) {
         // Takes the key as text, not as an enum value. A comma follows every pair but the last,
         // which carries the closing brace.
         dev_grammar_write_string_pairs(o, true, "STRING_HASH_KEY_000", {{"a", "b"}, {"c", "d"}});
     },
     "\tSTRING_HASH_KEY_000 = {\n\t\t\"a\" -> \"b\",\n\t\t\"c\" -> \"d\"}\n"},
    {"header", [](DEV_STRING& o) { dev_grammar_write_file_header(o, "Basic info (HDR file)"); },
     "#######################################################\n"
     "### Basic info (HDR file) - ASCII dump by DEV\n"
     "#######################################################\n"},
    {"block",
     [](DEV_STRING& o) {
         // Both calls add to the same string, which shows that the writers append. The end of a
         // block brings an empty line with it, so blocks stand apart in the file.
         dev_grammar_write_block_header(o, "location", "LAB", true);
         dev_grammar_write_block_end(o);
     },
     "location LAB\nend\n\n"},
};

class GrammarWriter : public testing::TestWithParam<WRITE_CASE> {};

TEST_P(GrammarWriter, WritesTheFormatOfItsType) {
    DEV_STRING out;
    GetParam().write(out);
    // Converted to std::string so that the characters are compared and a mismatch is printed as
    // text.
    EXPECT_EQ(std::string(out.c_str()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrammarWriter, testing::ValuesIn(k_write_cases),
                         [](const testing::TestParamInfo<WRITE_CASE>& i) { return std::string(i.param.name); });

// Values holding characters that the reader does not take back are written
// in a form it takes, and the change is reported on the debug channel.
struct AWKWARD_CASE {
    const char* name;
    // Stores one value that cannot be written as it is.
    void (*set)(GT_DATA& d);
    // Checks the replaced value after reading, which differs from the one that was set.
    void (*expect)(const GT_DATA& d);
};

// The replacement depends on the place. In quoted strings a double quote becomes a single one and
// a line feed a blank. In hash pairs and block names, characters that the reader does not accept
// there become underscores. An infinite double becomes 0.
const AWKWARD_CASE k_awkward[] = {
    {"string_quote",
     [](GT_DATA& d) { d.top.s[DEV_BASIC_INFO_STRING_KEY_000] = "say \"hi\""; },
     [](const GT_DATA& d) { EXPECT_EQ(std::string(d.top.s.at(DEV_BASIC_INFO_STRING_KEY_000).c_str()), "say 'hi'"); }},
    {"string_line_feed",
     [](GT_DATA& d) { d.top.s[DEV_BASIC_INFO_STRING_KEY_000] = "two\nlines"; },
     [](const GT_DATA& d) { EXPECT_EQ(std::string(d.top.s.at(DEV_BASIC_INFO_STRING_KEY_000).c_str()), "two lines"); }},
    {"vec_string_quote",
     [](GT_DATA& d) { d.top.vs[DEV_PAD_INFO_VEC_STRING_KEY_000] = {"a\", \"b", "c"}; },
     [](const GT_DATA& d) {
         const auto& v = d.top.vs.at(DEV_PAD_INFO_VEC_STRING_KEY_000);
         // The item a", "b would read as two strings if its quotes were written unchanged, giving
         // three items in all. The size is asserted first because v[1] below needs two items.
         ASSERT_EQ(v.size(), 2u);
         EXPECT_EQ(std::string(v[0].c_str()), "a', 'b");
         EXPECT_EQ(std::string(v[1].c_str()), "c");
     }},
#if DEV_GRAMMAR_HAS_STRING_HASH
    {"hash_minus_greater_blank",
     [](GT_DATA& d) { d.top.h[DEV_PAD_STRING_HASH_KEY_000] = {{"a-b", "c>d e"}, {"x,y", "{z}"}}; },
     [](const GT_DATA& d) {
         // Minus, greater-than, blank, comma and both braces each turn into one underscore, so
         // "c>d e" gives "c_d_e" and "{z}" gives "_z_".
         const GT_PAIRS expected = {{"a_b", "c_d_e"}, {"x_y", "_z_"}};
         EXPECT_EQ(d.top.h.at(DEV_PAD_STRING_HASH_KEY_000), expected);
     }},
#endif
    {"block_name",
     [](GT_DATA& d) { d.elements["a-b c"].i[DEV_ELEMENT_DESC_INT_KEY_000] = 1; },
     [](const GT_DATA& d) {
         // Asserted before at(), which would throw if the block had been stored under another
         // name.
         ASSERT_EQ(d.elements.count("a_b_c"), 1u);
         EXPECT_EQ(d.elements.at("a_b_c").i.at(DEV_ELEMENT_DESC_INT_KEY_000), 1);
     }},
    {"vec_double_infinite",
     [](GT_DATA& d) { d.top.vd[DEV_PKG_INFO_VEC_DOUBLE_KEY_000] = {1.0, 1.0 / 0.0}; },
     [](const GT_DATA& d) {
         // Only the infinite item changes; the 1.0 beside it and the length of the list stay.
         const DEV_DOUBLE_VECTOR expected = {1.0, 0.0};
         EXPECT_EQ(d.top.vd.at(DEV_PKG_INFO_VEC_DOUBLE_KEY_000), expected);
     }},
};

class GrammarAwkward : public testing::TestWithParam<AWKWARD_CASE> {};

TEST_P(GrammarAwkward, WrittenInAFormTheReaderTakesAndReported) {
    GT_DATA d;
    GetParam().set(d);
    // Capturing starts before the writing, because the warning is sent by the writer and not by
    // the reader.
    MSG_CAPTURE capture;
    const DEV_STRING text = gt_write_data(d);
    EXPECT_TRUE(capture.has_debug("Warning: value of ")) << text;
    GT_DATA back;
    // The written text has to read without any error; a value that is merely reported but still
    // unreadable would fail here.
    ASSERT_TRUE(read_data(write_file(temp_dir(), "awkward.gt", text.c_str()), back)) << text;
    GetParam().expect(back);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrammarAwkward, testing::ValuesIn(k_awkward),
                         [](const testing::TestParamInfo<AWKWARD_CASE>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Reading: edge cases with their stored values or error lines.

struct READ_CASE {
    const char* name;
    // The whole content of the file, so the line numbers in errors count from its first line.
    const char* text;
    bool hash_comments;  // false: the comment style that also takes | and /
    // An empty list means that read() has to return true; otherwise the lines have to match in
    // number, order and text.
    std::vector<std::string> errors;  // "line: message"
    // Called for every case, also after errors, so it must never be null. Cases with nothing to
    // check pass the function below.
    void (*expect)(const GT_DATA& d);
};

// For cases whose error lines are the whole check.
void nothing(const GT_DATA&) {}

// The name read.gt in the expected messages is the one the test gives its file, so the two have to
// change together. The reader is not fatal here, so one text can hold several bad lines, each
// reported with its own number. Syntax errors repeat the line as it was read, with its leading
// tab, while value errors show just the value.
const READ_CASE k_read_cases[] = {
    {"empty_file", "", true, {}, [](const GT_DATA& d) { EXPECT_TRUE(d == GT_DATA()); }},
    {"comment_after_value_is_value", "INT_KEY_000 = 5 # five\n", true, {"1: Invalid int value: 5 # five"}, nothing},
    {"slashes_with_hash_comments", "// note\n", true, {"1: Syntax error in file read.gt, line 1: // note"}, nothing},
    {"slashes_bar_and_slash_comments", "// note\n/ one\n| bar\n# hash\n", false, {}, nothing},
    {"empty_string", "STRING_KEY_000 = \"\"\n", true, {},
     [](const GT_DATA& d) { EXPECT_EQ(std::string(d.top.s.at(DEV_BASIC_INFO_STRING_KEY_000).c_str()), ""); }},
    {"string_with_quote_is_syntax_error", "STRING_KEY_000 = \"a\"b\"\n", true,
     {"1: Syntax error in file read.gt, line 1: STRING_KEY_000 = \"a\"b\""}, nothing},
    {"bool_upper_case", "BOOL_KEY_000 = TRUE\n", true, {"1: Invalid boolean value: TRUE"}, nothing},
    // A minus sign counts only in front: "1-2" and "--" are not numbers, and
    // being no value names either they are refused instead of read as 1 and 0.
    {"int_inner_minus_is_invalid", "INT_KEY_001 = 1-2\nINT_KEY_002 = --\nINT_KEY_003 = -7\n", true,
     {"1: Invalid int value: 1-2", "2: Invalid int value: --"},
     [](const GT_DATA& d) {
         // A refused value leaves its key absent. It is not stored as 0, so later code can tell it
         // from a real zero.
         EXPECT_EQ(d.top.i.count(DEV_BASIC_INFO_INT_KEY_001), 0u);
         EXPECT_EQ(d.top.i.count(DEV_BASIC_INFO_INT_KEY_002), 0u);
         EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_003), -7);
     }},
    {"int_hex_is_looked_up_as_name", "INT_KEY_001 = 0x10\n", true, {"1: Invalid int value: 0x10"}, nothing},
    {"int_beyond_range_is_held", "INT_KEY_001 = 99999999999\n", true, {},
     [](const GT_DATA& d) { EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_001), 2147483647); }},
    {"enum_value_name", "power_supply VCCIO\n\tENUM_KEY_000 = VCCIO\n\tENUM_KEY_001 = 4\nend\n", true, {},
     [](const GT_DATA& d) {
         // VCCIO is looked up by name and gives 1, while the 4 on the next line is taken as a
         // number, though it has a name too.
         EXPECT_EQ(d.supplies.at("VCCIO").e.at(DEV_POWER_SUPPLY_DESC_ENUM_KEY_000), 1);
         EXPECT_EQ(d.supplies.at("VCCIO").e.at(DEV_POWER_SUPPLY_DESC_ENUM_KEY_001), 4);
     }},
    {"table_one_line", "2D_INT_KEY_000 = {{1,2},{},{3 4}}\n", true, {},
     [](const GT_DATA& d) { EXPECT_EQ(d.top.t.at(DEV_BASIC_INFO_2D_INT_KEY_000), table({{1, 2}, {}, {3, 4}})); }},
    {"table_one_level_is_empty", "2D_INT_KEY_000 = {1, 2}\n", true, {},
     [](const GT_DATA& d) { EXPECT_EQ(d.top.t.at(DEV_BASIC_INFO_2D_INT_KEY_000), table({})); }},
    {"table_continued", "2D_INT_KEY_000 = {\n{ 1 2 }\n{ 3 }}\nINT_KEY_000 = 4\n", true, {},
     [](const GT_DATA& d) {
         // The table spans three lines and ends at the brace that closes it, so INT_KEY_000 on the
         // fourth line is read as a key of its own.
         EXPECT_EQ(d.top.t.at(DEV_BASIC_INFO_2D_INT_KEY_000), table({{1, 2}, {3}}));
         EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_000), 4);
     }},
    {"table_continued_to_end_of_file", "2D_INT_KEY_000 = {\n\t{ 1 }\n\t{ 2 }", true, {},
     [](const GT_DATA& d) { EXPECT_EQ(d.top.t.at(DEV_BASIC_INFO_2D_INT_KEY_000), table({{1}, {2}})); }},
    {"table_continued_then_end", "element e\n2D_INT_KEY_000 = {\n{ 1 }\n{ 2 }}\nend\nINT_KEY_000 = 1\n", true, {},
     [](const GT_DATA& d) {
         // The "end" after a continued table still has to close the element. If the table
         // swallowed it, INT_KEY_000 would be taken as a key of the element and not of the top
         // level.
         EXPECT_EQ(d.elements.at("e").t.at(DEV_ELEMENT_DESC_2D_INT_KEY_000), table({{1}, {2}}));
         EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_000), 1);
         // One open and one close, so the block was not closed twice either.
         const std::vector<std::string> events = {"open element e", "close element"};
         EXPECT_EQ(d.events, events);
     }},
    {"table_bad_token", "2D_INT_KEY_000 = {{1, x, 3}}\n", true, {"1: Invalid 2D_INT value: {{1, x, 3}}"}, nothing},
    {"table_row_names", "element e\n\t2D_INT_KEY_032 = {{VCCIO VCCIO}, {VCC_SUPPLY_72 1}}\nend\n", true,
     {"2: Invalid 2D_INT value: {{VCCIO VCCIO}, {VCC_SUPPLY_72 1}}"}, nothing},
    {"vec_string_without_braces", "VEC_STRING_KEY_000 = a, b\n", true,
     {"1: Syntax error in file read.gt, line 1: VEC_STRING_KEY_000 = a, b"}, nothing},
    {"vec_string_unclosed_quote", "VEC_STRING_KEY_000 = {\"a, b}\n", true,
     {"1: Invalid VEC_STRING value: {\"a, b}"}, nothing},
    {"vec_int_names", "VEC_INT_LEVELS = {LOW HIGH, MID}\n", true,
     {"1: Invalid VEC_INT value: {LOW HIGH, MID}"}, nothing},
    {"vec_int_name_at_its_index", "VEC_INT_LEVELS = {7, MID}\n", true, {},
     [](const GT_DATA& d) {
         // MID at index 1 gives 1. The case above, with LOW at index 0, is refused, so a name
         // counts only at an index that has names.
         const DEV_INT_VECTOR expected = {7, 1};
         EXPECT_EQ(d.top.vi.at(GT_VEC_INT_LEVELS), expected);
     }},
    {"vec_double_bad", "VEC_DOUBLE_KEY_000 = {1, x}\n", true, {"1: Invalid VEC_DOUBLE value: {1, x}"}, nothing},
    {"vec_double_six_digits_read_back", "VEC_DOUBLE_KEY_000 = {1.23457}\n", true, {},
     [](const GT_DATA& d) {
         // Compared exactly: the text has to give the same double as the literal.
         const DEV_DOUBLE_VECTOR expected = {1.23457};
         EXPECT_EQ(d.top.vd.at(DEV_PKG_INFO_VEC_DOUBLE_KEY_000), expected);
     }},
    {"end_outside_block", "end\n", true, {"1: Syntax error in file read.gt, line 1: end"}, nothing},
    {"header_inside_block", "element a\nelement b\nend\n", true, {"2: Embedded definitions not allowed!"},
     [](const GT_DATA& d) { EXPECT_EQ(d.elements.count("b"), 0u); }},
    {"block_without_end_keeps_values", "element a\n\tINT_KEY_001 = 3\n", true, {},
     [](const GT_DATA& d) { EXPECT_EQ(d.elements.at("a").i.at(DEV_ELEMENT_DESC_INT_KEY_001), 3); }},
    {"key_of_wrong_context", "element a\n\tINT_KEY_088 = 3\nend\n", true, {"2: Invalid int key: INT_KEY_088"},
     nothing},
    {"kind_not_in_context", "global_info\n\tBOOL_KEY_000 = true\nend\n", true,
     {"2: Syntax error in file read.gt, line 2: \tBOOL_KEY_000 = true"}, nothing},
    {"invalid_keys",
     "BOOL_NOPE = true\nINT_NOPE = 1\nENUM_NOPE = 1\nSTRING_NOPE = \"\"\n2D_INT_NOPE = {}\nVEC_INT_NOPE = {}\n"
     "VEC_DOUBLE_NOPE = {}\nVEC_STRING_NOPE = {1}\n",
     true,
     {"1: Invalid boolean key: BOOL_NOPE", "2: Invalid int key: INT_NOPE", "3: Invalid int key: ENUM_NOPE",
      "4: Invalid string key: STRING_NOPE", "5: Invalid 2D_INT key: 2D_INT_NOPE", "6: Invalid VEC_INT key: VEC_INT_NOPE",
      "7: Invalid VEC_DOUBLE key: VEC_DOUBLE_NOPE", "8: Invalid VEC_STRING key: VEC_STRING_NOPE"},
     nothing},
    {"invalid_values", "BOOL_KEY_000 = yes\nINT_KEY_000 = five\nENUM_KEY_000 = NOPE\nVEC_INT_PLAIN = {1 x}\n", true,
     {"1: Invalid boolean value: yes", "2: Invalid int value: five", "3: Invalid int value: NOPE",
      "4: Invalid VEC_INT value: {1 x}"},
     nothing},
#if DEV_GRAMMAR_HAS_STRING_HASH
    {"hash_continued", "STRING_HASH_KEY_000 = {\n  \"a\" -> \"b\",  \n  c->d}  \nINT_KEY_000 = 1\n", true, {},
     [](const GT_DATA& d) {
         // The pairs are on two lines, quoted and bare, with blanks after the comma and after the
         // closing brace; none of these blanks may end up in a key or value.
         const GT_PAIRS expected = {{"a", "b"}, {"c", "d"}};
         EXPECT_EQ(d.top.h.at(DEV_PAD_STRING_HASH_KEY_000), expected);
         EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_000), 1);
     }},
    {"hash_list_ends_at_its_closing_brace",
     "STRING_HASH_KEY_000 = {\n\t\t\"a\" -> \"b\"}\nSTRING_HASH_KEY_001 = {c -> d}\nSTRING_KEY_000 = \"x -> y\"\n",
     true, {},
     [](const GT_DATA& d) {
         // The first list must stop at its brace, although the next two lines also hold "->", one
         // of them inside a quoted string. The parentheses around GT_PAIRS keep the commas within
         // its braces from splitting the macro's arguments.
         EXPECT_EQ(d.top.h.at(DEV_PAD_STRING_HASH_KEY_000), (GT_PAIRS{{"a", "b"}}));
         EXPECT_EQ(d.top.h.at(DEV_PAD_STRING_HASH_KEY_001), (GT_PAIRS{{"c", "d"}}));
         EXPECT_EQ(std::string(d.top.s.at(DEV_BASIC_INFO_STRING_KEY_000).c_str()), "x -> y");
     }},
    {"hash_invalid", "STRING_HASH_NOPE = {}\nSTRING_HASH_KEY_000 = {a-b -> c}\n", true,
     {"1: Invalid STRING_HASH key: STRING_HASH_NOPE", "2: Invalid STRING_HASH value: {a-b -> c}"}, nothing},
#endif
    {"vertical_tab_is_no_blank", "INT_KEY_000 = 1\n\v\n", true, {"2: Syntax error in file read.gt, line 2: \v"},
     nothing},
    {"lines_beyond_printable_ascii_go_to_the_patterns",
     "STRING_KEY_000 = \"caf\xE9\"\r\nBOOL_KEY_000 =\ttrue\r\nelement \xE9\nINT_KEY_000 = 1\f\n", true,
     {"3: Syntax error in file read.gt, line 3: element \xE9"},
     [](const GT_DATA& d) {
         EXPECT_EQ(std::string(d.top.s.at(DEV_BASIC_INFO_STRING_KEY_000).c_str()), "caf\xE9");
         EXPECT_TRUE(d.top.b.at(DEV_BASIC_INFO_BOOL_KEY_000));
         // The refused element header opened no block, so this key lands at the top level. The
         // form feed after the 1 is treated as a blank at the end of the line.
         EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_000), 1);
     }},
    {"line_numbers_count_continuations", "2D_INT_KEY_000 = {\n{ 1 }}\n\n# c\nBOOL_KEY_000 = maybe\n", true,
     {"5: Invalid boolean value: maybe"}, nothing},
};

class GrammarRead : public testing::TestWithParam<READ_CASE> {};

// Sets up its own reader instead of using read_data, because the comment style is part of the
// case.
TEST_P(GrammarRead, StoresOrReports) {
    const READ_CASE& c = GetParam();
    const std::string path = write_file(temp_dir(), "read.gt", c.text);
    GT_DATA d;
    DEV_GRAMMAR_READER reader;
    reader.set_fatal(false);
    reader.set_comment_style(c.hash_comments ? DEV_GRAMMAR_READER::COMMENT_HASH
                                             : DEV_GRAMMAR_READER::COMMENT_HASH_BAR_SLASH);
    gt_bind_schema(reader, d);
    MSG_CAPTURE capture;
    const bool ok = reader.read(FIO_PATH(path));
    // Three views of the same outcome that have to agree: the error lines on the debug channel,
    // the return value and the error count.
    EXPECT_EQ(error_messages(capture), c.errors);
    EXPECT_EQ(ok, c.errors.empty());
    EXPECT_EQ(reader.error_count(), static_cast<int>(c.errors.size()));
    c.expect(d);
}

// These run as Cases/GrammarRead, while the plain TESTs below run as GrammarRead, so a filter of
// "GrammarRead.*" picks only the latter.
INSTANTIATE_TEST_SUITE_P(Cases, GrammarRead, testing::ValuesIn(k_read_cases),
                         [](const testing::TestParamInfo<READ_CASE>& i) { return std::string(i.param.name); });

TEST(GrammarRead, ErrorLineHasTheDataFileAndLine) {
    const std::string path = write_file(temp_dir(), "f.gt", "\n\nBOOL_KEY_000 = no\n");
    GT_DATA d;
    MSG_CAPTURE capture;
    EXPECT_FALSE(read_data(path, d));
    // Asserted because the check below takes element 0, and because one bad line must not be
    // reported twice.
    ASSERT_EQ(capture.debug_lines().size(), 1u);
    // Checks the full form of the line that error_messages takes apart. The source line number is
    // left open, and so is the final line feed.
    const std::regex expected("Error at .*dev_grammar\\.cpp, line [0-9]+ parsing file " + path +
                              ", line number 3 - Invalid boolean value: no\n?");
    EXPECT_TRUE(std::regex_match(capture.debug_lines()[0], expected)) << capture.debug_lines()[0];
}

TEST(GrammarRead, FatalErrorIsAnInternalErrorWithTheMessage) {
    const std::string path = write_file(temp_dir(), "f.gt", "element a\nelement b\n");
    GT_DATA d;
    MSG_CAPTURE capture;
    try {
        // With fatal set the error has to throw, so FAIL is reached only if read_data returns.
        read_data(path, d, true);
        FAIL() << "no internal error";
    } catch (const ERR_MSG_EXCEPTION& e) {
        // The exception carries the bare message, without the file or line.
        EXPECT_EQ(e.text(), "Embedded definitions not allowed!");
        EXPECT_EQ(e.module_tag(), "DEV");
    }
    // The debug line is written for fatal errors too, and it is where the data line number, 2, can
    // be found.
    EXPECT_EQ(error_messages(capture), std::vector<std::string>{"2: Embedded definitions not allowed!"});
}

TEST(GrammarRead, MissingFile) {
    GT_DATA d;
    MSG_CAPTURE capture;
    // A file that does not exist is a false result with a debug line for a plain reader, and an
    // exception with the same text for a fatal one.
    EXPECT_FALSE(read_data("/nonexistent/dir/x.gt", d));
    EXPECT_TRUE(capture.has_debug("File /nonexistent/dir/x.gt does not exist!"));
    try {
        read_data("/nonexistent/dir/x.gt", d, true);
        FAIL() << "no internal error";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ(e.text(), "File /nonexistent/dir/x.gt does not exist!");
    }
}

TEST(GrammarRead, BadTableTokenIsShownOnTheDebugChannel) {
    const std::string path = write_file(temp_dir(), "f.gt", "2D_INT_KEY_000 = {{1 bad}}\n");
    GT_DATA d;
    MSG_CAPTURE capture;
    // Captures standard output around this one read to show that nothing is printed there. The
    // call to GetCapturedStdout below has to follow, since gtest allows just one such capture at a
    // time.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(read_data(path, d));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The token that stopped the table, "bad", directly follows the marker.
    EXPECT_TRUE(capture.has_debug("FOO--------------bad"));
}

TEST(GrammarRead, SampleFixture) {
    GT_DATA d;
    MSG_CAPTURE capture;
    // Prints the error lines on failure. It has to be an ASSERT, because the at() calls below
    // throw for keys that were not read.
    ASSERT_TRUE(read_data(fixture("sample.gt"), d)) << testing::PrintToString(error_messages(capture));
    EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_088), -7);
    EXPECT_EQ(d.top.t.at(DEV_BASIC_INFO_2D_INT_KEY_000), table({{1, 2, 3}, {}, {-4}}));
    EXPECT_EQ(d.top.t.at(DEV_BASIC_INFO_2D_INT_KEY_001), table({{5, 6}, {7, 8}}));
    const DEV_INT_VECTOR levels = {3, 2, -1};
    EXPECT_EQ(d.top.vi.at(GT_VEC_INT_LEVELS), levels);
    const DEV_STRING_VECTOR strings = {"a b", "", "bare", "x,y"};
    EXPECT_EQ(d.top.vs.at(DEV_PAD_INFO_VEC_STRING_KEY_000), strings);
    EXPECT_EQ(d.elements.at("lab_cell").t.at(DEV_ELEMENT_DESC_2D_INT_KEY_032), table({{1, 2}, {72, 0}}));
    EXPECT_EQ(d.supplies.at("VCCIO").t.at(DEV_POWER_SUPPLY_DESC_2D_INT_KEY_004), table({{3}}));
    EXPECT_EQ(d.supplies.at("VCCIO").e.at(DEV_POWER_SUPPLY_DESC_ENUM_KEY_001), 4);
    EXPECT_EQ(d.global.t.at(DEV_ROUTING_GLOBAL_2D_INT_KEY_001), table({}));
    // Written again and read back, the same data.
    GT_DATA again;
    // Compares data and not text: the rewritten file may differ in spacing and comments as long as
    // it reads to the same values.
    ASSERT_TRUE(read_data(write_file(temp_dir(), "again.gt", gt_write_data(d).c_str()), again));
    EXPECT_TRUE(again == d);
}

TEST(GrammarRead, CrlfFixture) {
    GT_DATA d;
    // Stops the test if the read fails, as the at() calls below need their keys to be present.
    ASSERT_TRUE(read_data(fixture("crlf.gt"), d));
    EXPECT_TRUE(d.top.b.at(DEV_BASIC_INFO_BOOL_KEY_001));
    EXPECT_EQ(std::string(d.top.s.at(DEV_BASIC_INFO_STRING_KEY_000).c_str()), "crlf");
    EXPECT_EQ(d.top.t.at(DEV_BASIC_INFO_2D_INT_KEY_002), table({{1, 2}, {3}}));
}

#if DEV_GRAMMAR_HAS_STRING_HASH
TEST(GrammarRead, HashFixture) {
    GT_DATA d;
    ASSERT_TRUE(read_data(fixture("hash_crlf.gt"), d));
    // Two lists of different length from one file, which also shows that the pairs of one do not
    // run into the other.
    const GT_PAIRS pairs = {{"alpha", "beta"}, {"gamma", "delta"}};
    EXPECT_EQ(d.top.h.at(DEV_PAD_STRING_HASH_KEY_003), pairs);
    const GT_PAIRS single = {{"k", "v"}};
    EXPECT_EQ(d.top.h.at(DEV_PAD_STRING_HASH_KEY_000), single);
}
#endif

// ---------------------------------------------------------------------------
// Includes

TEST(GrammarInclude, IncludeInsideBlockLeavesItOpen) {
    GT_DATA d;
    MSG_CAPTURE capture;
    ASSERT_TRUE(read_data(fixture("include_in_block.gt"), d)) << testing::PrintToString(error_messages(capture));
    // Both values belong to outer, although another element is opened and closed in between.
    EXPECT_EQ(d.elements.at("outer").i.at(DEV_ELEMENT_DESC_INT_KEY_000), 5);
    EXPECT_EQ(d.elements.at("outer").i.at(DEV_ELEMENT_DESC_INT_KEY_001), 6);
    EXPECT_EQ(d.elements.at("inner").i.at(DEV_ELEMENT_DESC_INT_KEY_002), 8);
    EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_007), 70);
    // inner opens and closes while outer is still open. Within a single file that would be refused
    // with "Embedded definitions not allowed!"; the include gives inner a level of its own, and
    // the last close belongs to outer.
    const std::vector<std::string> events = {"open element outer", "open element inner", "close element",
                                             "close element"};
    EXPECT_EQ(d.events, events);
    EXPECT_TRUE(capture.has_debug("resolved to "));
    // Every include that was entered has been left again. A depth that stayed above 0 would use up
    // part of the limit for later reads.
    EXPECT_EQ(DEV_GRAMMAR_INCLUDE_SCOPE::depth(), 0);
}

struct CYCLE_CASE {
    const char* name;
    const char* file;
    // How many errors the outermost reader has to count.
    int errors;
};

class GrammarIncludeCycle : public testing::TestWithParam<CYCLE_CASE> {};

// The include that closes the cycle is reported and skipped, and reading goes on. There is one
// message in all: the files further up must not report the same failure again.
TEST_P(GrammarIncludeCycle, ReportedAndReadingGoesOn) {
    GT_DATA d;
    MSG_CAPTURE capture;
    int errors = 0;
    EXPECT_FALSE(read_data(fixture(GetParam().file), d, false, DEV_GRAMMAR_INCLUDE_RELATIVE, &errors));
    EXPECT_EQ(errors, GetParam().errors);
    const auto messages = error_messages(capture);
    ASSERT_EQ(messages.size(), 1u);
    // Looks for parts of the message, as the full path depends on where the test data lies.
    EXPECT_NE(messages[0].find("Include cycle: file "), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(" is already being read"), std::string::npos);
    EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_000), 1);
    EXPECT_EQ(DEV_GRAMMAR_INCLUDE_SCOPE::depth(), 0);

    // Fatal readers stop with the same message, and the include stack is
    // left empty.
    GT_DATA f;
    // The exception passes through the open includes, and the check below shows that each one is
    // taken off the stack on the way out.
    EXPECT_THROW(read_data(fixture(GetParam().file), f, true), ERR_MSG_EXCEPTION);
    EXPECT_EQ(DEV_GRAMMAR_INCLUDE_SCOPE::depth(), 0);
}

// A file that includes itself, and one that comes back through a second file. Both give a single
// error.
const CYCLE_CASE k_cycles[] = {{"self", "self_include.gt", 1}, {"through_another", "cycle_a.gt", 1}};
INSTANTIATE_TEST_SUITE_P(Cases, GrammarIncludeCycle, testing::ValuesIn(k_cycles),
                         [](const testing::TestParamInfo<CYCLE_CASE>& i) { return std::string(i.param.name); });

TEST(GrammarInclude, DepthLimit) {
    // A chain f0 -> f1 -> ... : 32 files are read, the 33rd is refused.
    for (int files : {32, 33}) {
        // A new directory each time, so the shorter chain cannot leave files for the longer one.
        const std::string dir = temp_dir();
        for (int i = 0; i < files; ++i) {
            // Each file sets the same key to its own number and a later value replaces an earlier
            // one, so the final value tells which file was read last.
            std::string text = "INT_KEY_000 = " + std::to_string(i) + "\n";
            // The last file has no include, so a chain of 32 ends cleanly with f31.
            if (i + 1 < files) text += "include \"f" + std::to_string(i + 1) + ".gt\"\n";
            write_file(dir, "f" + std::to_string(i) + ".gt", text);
        }
        GT_DATA d;
        MSG_CAPTURE capture;
        const bool ok = read_data(dir + "/f0.gt", d);
        if (files == 32) {
            EXPECT_TRUE(ok);
            // f0 to f31 are 32 files, so 31 means the whole chain was read.
            EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_000), 31);
        } else {
            EXPECT_FALSE(ok);
            const auto messages = error_messages(capture);
            ASSERT_EQ(messages.size(), 1u);
            // The include sits on the second line of each file, hence "2:". It is f31 that asks
            // for f32, the 33rd file.
            EXPECT_NE(messages[0].find("2: Include depth limit of 32 files exceeded by file "), std::string::npos)
                << messages[0];
            // The refused file leaves no value behind, so f31's number stays.
            EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_000), 31);
        }
        EXPECT_EQ(DEV_GRAMMAR_INCLUDE_SCOPE::depth(), 0);
    }
}

TEST(GrammarInclude, MissingIncludedFile) {
    const std::string path = write_file(temp_dir(), "f.gt", "include \"nope.gt\"\nINT_KEY_000 = 2\n");
    GT_DATA d;
    MSG_CAPTURE capture;
    EXPECT_FALSE(read_data(path, d));
    // The message shows the name as it was written in the include, not the resolved path.
    EXPECT_EQ(error_messages(capture), std::vector<std::string>{"1: Failed loading included file nope.gt"});
    // The line after the failed include is still read.
    EXPECT_EQ(d.top.i.at(DEV_BASIC_INFO_INT_KEY_000), 2);
}

TEST(GrammarInclude, OnlyRegularFilesAreRead) {
    const std::string dir = temp_dir();
    write_file(dir, "data.gt", "INT_KEY_000 = 7\n");
    // Asserted, as three of the cases need the directory to exist.
    ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0755), 0);
    struct CASE {
        const char* quoted;
        bool read;
    };
    // A directory is no data file, and "data.gt/" names a directory that
    // data.gt is not.
    const CASE cases[] = {{"data.gt", true}, {"./sub/../data.gt", true}, {"sub", false}, {"sub/", false},
                          {"data.gt/", false}};
    for (const CASE& c : cases) {
        // Adds the case to failure messages, which would otherwise all point to the same lines.
        SCOPED_TRACE(c.quoted);
        // Overwrites the including file in the same directory on each round, so the relative names
        // resolve against data.gt and sub.
        const std::string path = write_file(dir, "f.gt", std::string("include \"") + c.quoted + "\"\n");
        GT_DATA d;
        MSG_CAPTURE capture;
        EXPECT_EQ(read_data(path, d), c.read);
        // Whether the key is present proves that the file was read or skipped, apart from the
        // return value.
        EXPECT_EQ(d.top.i.count(DEV_BASIC_INFO_INT_KEY_000), c.read ? 1u : 0u);
        if (!c.read) {
            EXPECT_EQ(error_messages(capture),
                      std::vector<std::string>{std::string("1: Failed loading included file ") + c.quoted});
        }
    }
}

struct PATH_CASE {
    // Path of the file that holds the include; its directory is the starting point for relative
    // names.
    const char* including;
    const char* quoted;
    DEV_GRAMMAR_INCLUDE_MODE mode;
    const char* expected;
};

class GrammarIncludePath : public testing::TestWithParam<PATH_CASE> {};

TEST_P(GrammarIncludePath, Resolved) {
    const PATH_CASE& c = GetParam();
    // Works on the text of the paths alone; none of these files is created.
    EXPECT_EQ(std::string(dev_grammar_include_path(c.including, c.quoted, c.mode).c_str()), c.expected);
}

// In relative mode the name is joined to the directory of the including file, then "." and ".."
// are folded: /db/fam with ../common/./x.rsi gives /db/common/x.rsi. An absolute name replaces the
// directory, and more ".." than there are levels stop at the root. A final slash is kept, so that
// "sub/" still names a directory. The as-written mode returns the name unchanged.
const PATH_CASE k_paths[] = {
    {"/db/fam/dev.rsi", "common.rsi", DEV_GRAMMAR_INCLUDE_RELATIVE, "/db/fam/common.rsi"},
    {"/db/fam/dev.rsi", "../common/./x.rsi", DEV_GRAMMAR_INCLUDE_RELATIVE, "/db/common/x.rsi"},
    {"/db/fam/dev.rsi", "/abs/x.rsi", DEV_GRAMMAR_INCLUDE_RELATIVE, "/abs/x.rsi"},
    {"dev.rsi", "x.rsi", DEV_GRAMMAR_INCLUDE_RELATIVE, "x.rsi"},
    {"/db/fam/dev.rsi", "sub/", DEV_GRAMMAR_INCLUDE_RELATIVE, "/db/fam/sub/"},
    {"/db/fam/dev.rsi", "../../../x.rsi", DEV_GRAMMAR_INCLUDE_RELATIVE, "/x.rsi"},
    {"/db/fam/dev.hdr", "x.hdr", DEV_GRAMMAR_INCLUDE_AS_WRITTEN, "x.hdr"},
};
INSTANTIATE_TEST_SUITE_P(Cases, GrammarIncludePath, testing::ValuesIn(k_paths),
                         vxtest::CASE_INDEX_NAME());

// ---------------------------------------------------------------------------
// The conversion templates

TEST(GrammarTemplates, InternalErrorsOfNullArguments) {
    struct CASE {
        void (*call)();
        // The text of the condition that failed, so renaming a parameter in that check changes the
        // expected message.
        const char* text;
    };
    const CASE cases[] = {
        {[] { dev_string_to_int_data(DEV_BASIC_INFO_INT_KEY_000, DEV_STRING("1"), nullptr); }, "int_value != NULL"},
        {[] { dev_string_to_2d_int_data(DEV_BASIC_INFO_2D_INT_KEY_000, DEV_STRING("{}"), nullptr); },
         "int_2d_result != NULL"},
        {[] {
             // A valid result string, so that the null space argument is the only reason for the
             // failure; the next case swaps the two.
             DEV_STRING s;
             dev_2d_int_data_to_string(DEV_INT_2D_VECTOR(), DEV_BASIC_INFO_2D_INT_KEY_000, nullptr, &s);
         },
         "space_str != NULL && str_result != NULL"},
        {[] { dev_2d_int_data_to_string(DEV_INT_2D_VECTOR(), DEV_BASIC_INFO_2D_INT_KEY_000, "\n\t", nullptr); },
         "space_str != NULL && str_result != NULL"},
    };
    for (const CASE& c : cases) {
        try {
            c.call();
            // ADD_FAILURE does not return, so the remaining cases still run. FAIL would end the
            // test here.
            ADD_FAILURE() << "no internal error for " << c.text;
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ(e.text(), c.text);
            EXPECT_EQ(e.module_tag(), "DEV");
        }
    }
}

TEST(GrammarTemplates, FailedTableKeepsTheRowsSoFar) {
    DEV_INT_2D_VECTOR t;
    EXPECT_FALSE(dev_string_to_2d_int_data(DEV_BASIC_INFO_2D_INT_KEY_000, DEV_STRING("{{1 2}{3 x 4}{5}}"), &t));
    // Reading stops at x, which leaves -1 in its place. The 4 and the row {5} are never reached.
    EXPECT_EQ(t, table({{1, 2}, {3, -1}}));
    // No "{" at all, and text outside the rows, are not looked at.
    EXPECT_TRUE(dev_string_to_2d_int_data(DEV_BASIC_INFO_2D_INT_KEY_000, DEV_STRING("7 8"), &t));
    // The two rows of the previous call are gone, so the result is cleared even when the text
    // holds no table.
    EXPECT_TRUE(t.empty());
    EXPECT_TRUE(dev_string_to_2d_int_data(DEV_BASIC_INFO_2D_INT_KEY_000, DEV_STRING("x{y{1}z{2"), &t));
    // After the outer brace, y and z are skipped. The last row is taken although its brace is
    // never closed.
    EXPECT_EQ(t, table({{1}, {2}}));
    // A tab inside a row is no separator.
    EXPECT_FALSE(dev_string_to_2d_int_data(DEV_BASIC_INFO_2D_INT_KEY_000, DEV_STRING("{{1\t2}}"), &t));
}

TEST(GrammarTemplates, IntegerTextAsAtoiOfAnIntegerText) {
    const char* const cases[] = {"0",           "7",           "-7",          "-0",         "0012",
                                 "2147483647",  "2147483648",  "-2147483648", "-2147483649", "99999999999999999999",
                                 "-99999999999999999999",      "-",           "1-",         "+1",         "1 ",
                                 "x",           "12a"};
    for (const char* text : cases) {
        // 77 is none of the expected results, so finding it afterwards shows that a refused text
        // leaves the output alone.
        int value = 77;
        const bool integer = dev_grammar_integer_text(text, std::strlen(text), &value);
        // Two checks of the same rule, one on a pointer and length, the other on a DEV_STRING,
        // have to agree on every text.
        EXPECT_EQ(integer, dev_string_is_integer(DEV_STRING(text))) << text;
        // Accepted texts have to give what dev_grammar_atoi gives, also those beyond the range of
        // int.
        EXPECT_EQ(value, integer ? dev_grammar_atoi(text) : 77) << text;
    }
    int value = 77;
    EXPECT_FALSE(dev_grammar_integer_text("", 0, &value));
    // The length decides, not the zero byte: stopping at the zero would accept "1". The literal is
    // split because "\02" would be read as one octal escape.
    EXPECT_FALSE(dev_grammar_integer_text("1\0" "2", 3, &value));
}

TEST(GrammarTemplates, VecIntStopsAtTheFirstBadValue) {
    DEV_INT_VECTOR v;
    EXPECT_FALSE(dev_string_to_vec_int_data(DEV_PIN_VEC_INT_KEY_000, DEV_STRING("{1, y, 3}"), v));
    // As with tables, the bad value is left as -1 and the values after it are not read.
    const DEV_INT_VECTOR expected = {1, -1};
    EXPECT_EQ(v, expected);
}

TEST(GrammarTemplates, CurrentStrength) {
    struct CASE {
        const char* text;
        bool ok;
        int value;
    };
    // A name gives its enumerator, with or without the STRENGTH_ prefix and in either case of the
    // A, so 8MA is 9. A bare number is taken as the value itself, so "8" is 8 and not 9. A blank
    // inside the name makes it unknown.
    const CASE cases[] = {{"8MA", true, 9}, {"8mA", true, 9}, {"STRENGTH_8MA", true, 9}, {"8", true, 8},
                          {"-1", true, -1}, {"8 mA", false, 77}, {"NONE_SUCH", false, 77}};
    for (const CASE& c : cases) {
        // Starts from 77, so the refused texts can show that v was not changed.
        DEV_CURRENT_STRENGTH_ENUM v = static_cast<DEV_CURRENT_STRENGTH_ENUM>(77);
        EXPECT_EQ(dev_string_to_current_strength(DEV_STRING(c.text), v), c.ok) << c.text;
        EXPECT_EQ(static_cast<int>(v), c.value) << c.text;
    }
}

}  // namespace
