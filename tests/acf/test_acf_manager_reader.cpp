// Tests of the settings-file line reader: a table of lines and the record
// each one gives (quotes, escapes, options in any order, -remove, catch
// wrappers, CRLF, word limits, long lines, both escapings of a bus bit),
// and whole files with their `source` files (order, numbering, another
// directory, a file read once, include cycles and depth, unreadable files).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "acf_manager_reader.h"
#include "diagpost.h"
#include "diagpost_messages.h"
#include "vx_test_support.h"

namespace {

using LINE = ACF_MGR_ASGN_LINE;

// A record as one text: "line" (blank or comment), "unparsed", "source:F",
// "dropped" (no record), else the fields that are set.
std::string describe(const LINE* line) {
    // The pointer is tested before any field is read, and after that the first flag found decides
    // the text. A record with several flags set therefore shows just one of them, and its fields
    // are listed only when none of these flags is set.
    if (line == nullptr) return "dropped";
    if (line->unparsed) return "unparsed";
    if (line->source_line) return std::string("source:") + line->get(LINE::INCLUDE_FILE);
    if (line->not_assignment) return "line";
    // Indexed by the LINE::FIELD enumerators, so the order here must follow that enumeration and
    // cover it up to FIELD_COUNT. A field added there without a name here would make names[f] read
    // the wrong text or run past the array.
    static const char* const names[] = {"inc", "kw", "from", "to", "val", "ent", "sec", "cmt"};
    std::string out;
    // Joins the pieces with one blank and none in front: "kw=SEARCH_PATH" and then "val=a" give
    // "kw=SEARCH_PATH val=a". Pieces come in the order of the code below and not of the words on
    // the line, so a leading -disable still shows as "dis" behind the fields.
    auto add = [&out](const std::string& piece) { out += (out.empty() ? "" : " ") + piece; };
    // has() is asked instead of testing for an empty text, because a field set to nothing differs
    // from a field never set. The first prints "val=", the second prints nothing, and the three
    // EmptyQuoted rows of the table rely on that difference.
    for (int f = LINE::KEYWORD; f < LINE::FIELD_COUNT; ++f)
        if (line->has(static_cast<LINE::FIELD>(f))) add(std::string(names[f]) + "=" + line->get(static_cast<LINE::FIELD>(f)));
    if (line->set_parameter) add("param");
    if (line->disabled) add("dis");
    if (line->removed) add("rem");
    // The argument's type is printed as its number, so a row such as "arg8:me" is tied to the
    // numbering of the argument types. An argument without a value prints no colon.
    for (const ACF_MGR_ARGUMENT_INFO& a : line->arguments())
        add("arg" + std::to_string(a.type) + (a.value.empty() ? "" : ":" + a.value));
    return out;
}

// The record of one line read in a settings file (or a defaults file).
std::string record_of(const std::string& text, bool defaults_file = false, size_t* messages = nullptr) {
    // Each text gets a file and a reader of its own, so that file indexes, records and queued
    // messages of one line cannot show up in the result of another.
    std::string dir = vxtest::make_temp_dir("acf_reader_line");
    vxtest::write_file(dir + "/one.vsf", text);
    ACF_MANAGER_READER file_reader;
    file_reader.read_file((dir + "/one.vsf").c_str(), defaults_file, nullptr, false, false);
    if (messages) {
        // The messages move out of the reader into this list, and from then on this function has
        // to free them, which the loop below does after the count is taken. A caller that passes
        // no pointer leaves them with the reader.
        std::list<MSG_BASE*> queued;
        file_reader.move_messages_to(&queued);
        *messages = queued.size();
        for (MSG_BASE* m : queued) delete m;
    }
    // Only the first record is described. A text that ended in a line break would give a second,
    // blank record that goes unnoticed here, so the rows are written without one.
    auto it = file_reader.get_lines_begin();
    if (it == file_reader.get_lines_end()) return "dropped";
    return describe(*it);
}

struct LINE_CASE {
    const char* name;
    std::string text;
    std::string record;
};

// The command itself has four words, so the loop starts at 4 and adds one option for each further
// word: words(100) appends 96 times " -disable". A count below 4 still gives the four words.
// Repeating -disable is harmless to the record, which shows "dis" once, so 100 and 101 words
// differ in nothing but their number.
std::string words(int count) {
    std::string s = "set_parameter -name P v";
    for (int i = 4; i < count; ++i) s += " -disable";
    return s;
}

// Must stand before the table, which is built from it: within one source file such objects are
// initialised in the order of their definitions. With the 40 characters of the command in front,
// the line in the LineOf64KB row is 65576 characters long.
const std::string k_long_value(65536, 'q');

// Many rows work as pairs that differ in one thing. A last -to is the value when none was given
// yet (LastToIsTheValue), but an option lacking its word once there is one (LastToAfterValue). In
// the escape rows, first undo the C++ escaping: "a\\\" b\" is \"a\\\" b\" in the file and a\" b in
// the record. The CrLf row ends in a bare \r because the reader splits at \n and the carriage
// return is left at the end of the line.
const LINE_CASE k_line_cases[] = {
    {"QuotedValueWithBlanks", "set_global_assignment -name SEARCH_PATH \"a b  c\"", "kw=SEARCH_PATH val=a b  c"},
    {"OneCharacterQuotedThenOptions", "set_instance_assignment -name IO_STANDARD \"x\" -to clk",
     "kw=IO_STANDARD to=clk val=x"},
    {"OptionsInAnyOrder", "set_instance_assignment -disable -to pin_a -name IO_STANDARD \"ON value\"",
     "kw=IO_STANDARD to=pin_a val=ON value dis"},
    {"EmptyQuotedPositionalIsSkipped", "set_global_assignment -name SEARCH_PATH \"\"", "kw=SEARCH_PATH"},
    {"EmptyQuotedAfterValueOption", "set_global_assignment -name SEARCH_PATH -value \"\"", "kw=SEARCH_PATH val="},
    {"EmptyQuotedComment", "set_global_assignment -name SEARCH_PATH a -comment \"\"", "kw=SEARCH_PATH val=a cmt="},
    {"NegativeNumberLast", "set_global_assignment -name MULTICYCLE -5", "kw=MULTICYCLE val=-5"},
    {"LocationCommand", "set_location_assignment PIN_A1 -to clk", "kw=LOCATION to=clk val=PIN_A1"},
    {"CatchWrapper", "catch { set_location_assignment PIN_A1 -to clk } result", "kw=LOCATION to=clk val=PIN_A1"},
    {"TrailingComment", "set_global_assignment -name SMART_RECOMPILE ON # kept apart",
     "kw=SMART_RECOMPILE val=ON"},
    {"CommentLine", "  # set_global_assignment -name SMART_RECOMPILE ON", "line"},
    {"BlankLine", " \t ", "line"},
    {"TwoPositionalValues", "set_global_assignment -name SMART_RECOMPILE ON OFF", "unparsed"},
    {"NameTwice", "set_global_assignment -name SMART_RECOMPILE -name SMART_RECOMPILE ON", "unparsed"},
    {"LastToAfterValue", "set_instance_assignment -name IO_STANDARD ON -to", "unparsed"},
    {"LastToIsTheValue", "set_global_assignment -name SEARCH_PATH -to", "kw=SEARCH_PATH val=-to"},
    {"UnknownKeyword", "set_global_assignment -name NO_SUCH_SETTING_XYZ 1", "unparsed"},
    {"SourceLine", "source more.vsf", "source:more.vsf"},
    {"SourceWithoutFile", "source", "unparsed"},
    {"SourceWithTwoFiles", "source a.vsf b.vsf", "unparsed"},
    {"UnknownCommand", "puts hello", "unparsed"},
    {"Remove", "set_global_assignment -name CAP_NAME alpha -remove", "kw=CAP_NAME val=alpha rem"},
    {"RemoveInAnyCase", "set_global_assignment -name CAP_NAME alpha -Remove -disable",
     "kw=CAP_NAME val=alpha dis rem"},
    {"EscapedQuoteInQuotedValue", "set_global_assignment -name SEARCH_PATH \"a\\\" b\"", "kw=SEARCH_PATH val=a\" b"},
    {"EscapedQuoteAtQuotedEnd", "set_global_assignment -name SEARCH_PATH \"a b\\\"\" -comment c",
     "kw=SEARCH_PATH val=a b\" cmt=c"},
    {"DoubledBackslash", "set_global_assignment -name SEARCH_PATH \"c:\\\\x y\\\\\"", "kw=SEARCH_PATH val=c:\\x y\\"},
    {"BackslashBlankDoesNotSplit", "set_global_assignment -name SEARCH_PATH a\\ b", "kw=SEARCH_PATH val=a b"},
    {"CrLf", "set_global_assignment -name SEARCH_PATH lib\r", "kw=SEARCH_PATH val=lib"},
    {"HundredWords", words(100), "kw=P val=v param dis"},
    {"HundredAndOneWords", words(101), "unparsed"},
    {"LineOf64KB", "set_global_assignment -name SEARCH_PATH " + k_long_value, "kw=SEARCH_PATH val=" + k_long_value},
    {"BusBitOldEscaping", "set_location_assignment PIN_B2 -to data[3]", "kw=LOCATION to=data[3] val=PIN_B2"},
    {"BusBitNewEscaping", "set_location_assignment PIN_B2 -to data\\[3\\]", "kw=LOCATION to=data[3] val=PIN_B2"},
    {"BareDollarInName", "set_parameter -name a$b 1", "kw=a$b val=1 param"},
    {"EscapedDollarInName", "set_parameter -name a\\$b 1", "kw=a$b val=1 param"},
    {"ParameterWithTarget", "set_parameter -name WIDTH_P 8 -to u1", "kw=WIDTH_P to=u1 val=8 param"},
    {"ArgumentWithValue", "set_global_assignment -name SEARCH_PATH x -tag me", "kw=SEARCH_PATH val=x arg8:me"},
    {"ArgumentNeedingValueLast", "set_global_assignment -name SEARCH_PATH x -tag", "unparsed"},
    {"ArgumentNotValidForVariable", "set_global_assignment -name SEARCH_PATH x -rise", "unparsed"},
    {"VnpArgumentDropsTheLine", "set_global_assignment -name SEARCH_PATH x -vnp top.vnp", "dropped"},
    {"ObsoleteKeywordDropsTheLine", "set_global_assignment -name ADV_NETLIST_OPT_FIT_LE_RETIME ON", "dropped"},
};

class AcfReaderLines : public ::testing::TestWithParam<LINE_CASE> {};

TEST_P(AcfReaderLines, GiveTheirRecord) {
    // The echoed line is cut to 200 characters, since one row alone is longer than 64 KB.
    EXPECT_EQ(GetParam().record, record_of(GetParam().text)) << GetParam().text.substr(0, 200);
}

// The row's name becomes part of the test's name, so googletest needs it to be unique in the table
// and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, AcfReaderLines, ::testing::ValuesIn(k_line_cases),
                         [](const ::testing::TestParamInfo<LINE_CASE>& info) { return std::string(info.param.name); });

TEST(AcfReaderDrops, QueueTheirMessagesAndSetTheDroppedFlag) {
    // Overwritten by each call that is given its address, so every count checked below belongs to
    // the call just before it.
    size_t messages = 0;
    // One line with two include arguments is dropped as a whole, yet the reader goes through both
    // of them: the count of 2 would be 1 if it stopped at the first.
    EXPECT_EQ("dropped", record_of("set_global_assignment -name SEARCH_PATH x -vnp a.vnp -sip b.sip", false,
                                   &messages));
    EXPECT_EQ(2u, messages);  // one per include argument
    EXPECT_EQ("dropped", record_of("set_global_assignment -name ADV_NETLIST_OPT_FIT_LE_RETIME ON", false, &messages));
    EXPECT_EQ(1u, messages);
    // In a default-settings file an obsolete keyword goes without a message,
    // an unknown command without a record, and a bad source line stays.
    EXPECT_EQ("dropped", record_of("set_global_assignment -name ADV_NETLIST_OPT_FIT_LE_RETIME ON", true, &messages));
    EXPECT_EQ(0u, messages);
    EXPECT_EQ("dropped", record_of("puts hello", true));
    EXPECT_EQ("unparsed", record_of("source a b", true));
}

// The arena's shared blocks start small and grow: every copy stays whole and
// NUL-terminated at its address while later copies fill, outgrow and add
// blocks, texts above a quarter of the largest block getting their own.
TEST(AcfReaderTextArena, CopiesStayIntactAcrossBlockGrowth) {
    // The sizes lie just below, at and just above 1024 and 16384, where the closing NUL decides
    // whether a copy still fits. The 3 between 40000 and 70000 asks for a small copy directly
    // after a large one.
    const std::size_t sizes[] = {0, 1, 7, 500, 1023, 1024, 1025, 2047, 4096, 8191, 16383, 16384, 16385, 40000, 3, 70000};
    ACF_MGR_TEXT_ARENA arena;
    std::vector<std::pair<const char*, std::string>> copies;
    char fill = 'a';
    // Six rounds over 16 sizes make 96 copies, so the small sizes return after the large ones have
    // been stored.
    for (int round = 0; round < 6; ++round)
        for (std::size_t size : sizes) {
            // The fill letter moves on with every copy and the last character names the round, 'A'
            // to 'F'. Neighbouring copies thus differ in content, and a copy written over by
            // another shows up in the comparison. The size test is needed because back() on an
            // empty string is undefined.
            std::string text(size, fill);
            if (size) text.back() = static_cast<char>('A' + round);
            fill = fill == 'z' ? 'a' : static_cast<char>(fill + 1);
            // The arena's address is kept beside an independent copy of the text, and nothing is
            // compared until all copies are made. Damage done to an early copy by a later one is
            // therefore seen.
            copies.emplace_back(arena.copy(text.data(), text.size()), text);
        }
    for (const auto& c : copies) {
        // The length comes first: it proves that the NUL stands right behind the text, and it
        // stops the test before memcmp compares a text of the wrong length.
        ASSERT_EQ(c.second.size(), std::strlen(c.first));
        ASSERT_EQ(0, std::memcmp(c.first, c.second.data(), c.second.size()));
    }
    // No two copies overlap.
    std::vector<std::pair<const char*, std::size_t>> spans;
    // The span includes the NUL, so even an empty copy takes one byte, and two empty copies at one
    // address would count as an overlap. Once sorted by address, comparing each span with the next
    // is enough; they may touch.
    for (const auto& c : copies) spans.emplace_back(c.first, c.second.size() + 1);
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        ASSERT_LE(spans[i - 1].first + spans[i - 1].second, spans[i].first);
}

// ---- files ----------------------------------------------------------------------------------------

class AcfReaderFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = vxtest::make_temp_dir("acf_reader_files"); }
    // Creates one directory level at most: for "sub/inner.vsf" it makes sub, for "main.vsf" it
    // tries the test directory itself, which exists, and the failed mkdir is ignored on purpose of
    // no consequence. A name with two new levels would not work.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        const std::string::size_type slash = path.rfind('/');
        ::mkdir(path.substr(0, slash).c_str(), 0777);
        vxtest::write_file(path, text);
        return path;
    }
    // Each line to process as "file index:line number:record".
    std::vector<std::string> lines(const ACF_MANAGER_READER& reader) {
        std::vector<std::string> out;
        for (auto it = reader.get_lines_begin(); it != reader.get_lines_end(); ++it)
            out.push_back(std::to_string((*it)->file_index) + ":" + std::to_string((*it)->line_number) + ":" +
                          describe(*it));
        return out;
    }
    std::string dir;
};

TEST_F(AcfReaderFiles, IncludeLinesFollowTheirSourceLineAndCountFromOne) {
    const std::string main = write("main.vsf",
                                   "set_global_assignment -name SEARCH_PATH one\n"
                                   "source sub/inner.vsf\n"
                                   "set_global_assignment -name SEARCH_PATH three");
    write("sub/inner.vsf", "set_global_assignment -name SEARCH_PATH two\nsource ../leaf.vsf");
    write("leaf.vsf", "# leaf\n");
    ACF_MANAGER_READER reader;
    ACF_STRING_LIST includes;
    reader.read_file(main.c_str(), false, &includes, false, false);
    const std::vector<std::string> want = {"0:1:kw=SEARCH_PATH val=one", "0:2:source:sub/inner.vsf",
                                           "1:1:kw=SEARCH_PATH val=two", "1:2:source:../leaf.vsf",
                                           "2:1:line",                   "2:2:line",
                                           "0:3:kw=SEARCH_PATH val=three"};
    EXPECT_EQ(want, lines(reader));
    EXPECT_EQ((ACF_STRING_LIST{dir + "/sub/inner.vsf", dir + "/leaf.vsf"}), includes);
    EXPECT_EQ(dir + "/sub/inner.vsf", reader.get_file_name(1));
    // Three files were read, with indexes 0 to 2. An index past the end or below zero gives null
    // instead of a name.
    EXPECT_EQ(nullptr, reader.get_file_name(3));
    EXPECT_EQ(nullptr, reader.get_file_name(-1));
}

TEST_F(AcfReaderFiles, KeepOutFlagsLeaveRecordsOut) {
    const std::string main = write("main.vsf", "source inc.vsf\nset_global_assignment -name SEARCH_PATH a");
    write("inc.vsf", "set_global_assignment -name SEARCH_PATH b");
    ACF_MANAGER_READER reader;
    // The last argument keeps the records of included files out. The source line itself stays, and
    // the line after it is still number 2 of file 0.
    reader.read_file(main.c_str(), false, nullptr, false, true);
    EXPECT_EQ((std::vector<std::string>{"0:1:source:inc.vsf", "0:2:kw=SEARCH_PATH val=a"}), lines(reader));
}

TEST_F(AcfReaderFiles, AFileIsReadOnceWhateverItsSpelling) {
    // Four spellings of one file: plain, with "./", through a symbolic link, and through "sub/..",
    // for which the directory sub has to exist. The five records are the four source lines and the
    // single line of a.vsf, placed after the first of them. The repeated source lines add nothing
    // but are not refusals, so they too carry INCLUDE_READ.
    const std::string main = write("main.vsf", "source a.vsf\nsource ./a.vsf\nsource link.vsf\nsource sub/../a.vsf");
    write("a.vsf", "set_global_assignment -name SEARCH_PATH a");
    ASSERT_EQ(0, ::symlink((dir + "/a.vsf").c_str(), (dir + "/link.vsf").c_str()));
    ::mkdir((dir + "/sub").c_str(), 0777);
    ACF_MANAGER_READER reader;
    reader.read_file(main.c_str(), false, nullptr, false, false);
    const std::vector<std::string> got = lines(reader);
    ASSERT_EQ(5u, got.size());
    EXPECT_EQ("1:1:kw=SEARCH_PATH val=a", got[1]);
    for (auto it = reader.get_lines_begin(); it != reader.get_lines_end(); ++it)
        EXPECT_EQ(LINE::INCLUDE_READ, (*it)->include_refusal);
}

TEST_F(AcfReaderFiles, IncludeCyclesAndDeepNestingAreRefused) {
    const std::string a = write("a.vsf", "source b.vsf\nsource a.vsf");
    write("b.vsf", "source ./a.vsf");
    ACF_MANAGER_READER reader;
    reader.read_file(a.c_str(), false, nullptr, false, false);
    std::vector<LINE::INCLUDE_REFUSAL> refusals;
    for (auto it = reader.get_lines_begin(); it != reader.get_lines_end(); ++it)
        refusals.push_back((*it)->include_refusal);
    // a:1 reads b; b:1 names its includer a; a:2 names a itself.
    EXPECT_EQ((std::vector<LINE::INCLUDE_REFUSAL>{LINE::INCLUDE_READ, LINE::INCLUDE_RECURSION,
                                                  LINE::INCLUDE_RECURSION}),
              refusals);

    // A chain of 34 files: the one at depth 33 is not read.
    for (int i = 0; i <= 33; ++i)
        write("chain" + std::to_string(i) + ".vsf", "source chain" + std::to_string(i + 1) + ".vsf");
    // The loop wrote chain0 to chain33, and each file names the next, so a file's index equals its
    // depth. The source line in chain32 is refused as recursion and is the last record; chain33
    // never gets an index.
    ACF_MANAGER_READER deep;
    deep.read_file((dir + "/chain0.vsf").c_str(), false, nullptr, false, false);
    EXPECT_EQ(nullptr, deep.get_file_name(33));
    ASSERT_NE(nullptr, deep.get_file_name(32));
    const LINE* last = *(deep.get_lines_end() - 1);
    EXPECT_EQ(32, last->file_index);
    EXPECT_EQ(LINE::INCLUDE_RECURSION, last->include_refusal);
}

TEST_F(AcfReaderFiles, EmptyFilesFinalLineBreaksAndLongLines) {
    // Lines are the pieces between line breaks, so a file with n breaks has n + 1 lines: an empty
    // file has one blank line, and "# one\r\n" has two.
    ACF_MANAGER_READER empty;
    empty.read_file(write("empty.vsf", "").c_str(), false, nullptr, false, false);
    EXPECT_EQ((std::vector<std::string>{"0:1:line"}), lines(empty));

    ACF_MANAGER_READER ending;
    ending.read_file(write("ending.vsf", "# one\r\n").c_str(), false, nullptr, false, false);
    EXPECT_EQ((std::vector<std::string>{"0:1:line", "0:2:line"}), lines(ending));
    // raw_text keeps the carriage return although the parsed record takes no notice of it.
    EXPECT_STREQ("# one\r", (*ending.get_lines_begin())->raw_text);

    // A line far longer than any buffer, and the lines after it.
    const std::string value(200000, 'v');
    ACF_MANAGER_READER long_lines;
    long_lines.read_file(write("long.vsf", "set_global_assignment -name SEARCH_PATH " + value +
                                               "\nset_global_assignment -name SEARCH_PATH b")
                             .c_str(),
                         false, nullptr, false, false);
    const std::vector<std::string> got = lines(long_lines);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ("0:1:kw=SEARCH_PATH val=" + value, got[0]);
    EXPECT_EQ("0:2:kw=SEARCH_PATH val=b", got[1]);
}

TEST_F(AcfReaderFiles, MissingFilesAreSilentUnreadableOnesAreNoted) {
    // Existence makes the difference: a path that does not exist gives no records and raises no
    // flag, whereas one that exists but cannot be read as a file sets is_unreadable().
    ACF_MANAGER_READER missing;
    missing.read_file((dir + "/none.vsf").c_str(), false, nullptr, false, false);
    EXPECT_EQ(missing.get_lines_begin(), missing.get_lines_end());
    EXPECT_FALSE(missing.is_unreadable());

    // A directory exists but reads as no file.
    ::mkdir((dir + "/folder.vsf").c_str(), 0777);
    ACF_MANAGER_READER unreadable;
    unreadable.read_file((dir + "/folder.vsf").c_str(), false, nullptr, false, false);
    EXPECT_TRUE(unreadable.is_unreadable());

    // The flag speaks of the file given to read_file only. When an included file cannot be read,
    // the refusal and its cause are stored on the source line that named it.
    ACF_MANAGER_READER include;
    include.read_file(write("main.vsf", "source folder.vsf").c_str(), false, nullptr, false, false);
    EXPECT_FALSE(include.is_unreadable());
    // Refused by the reader (no regular file), with the cause.
    EXPECT_EQ(LINE::INCLUDE_REFUSED, (*include.get_lines_begin())->include_refusal);
    EXPECT_STREQ("a directory, not a regular file", (*include.get_lines_begin())->include_reason);
}

TEST(AcfReaderErrors, NullFileNameIsAnInternalError) {
    ACF_MANAGER_READER reader;
    // Stays empty if nothing is thrown, so a missing exception fails the comparison below as
    // surely as a wrong text does.
    std::string text;
    try {
        reader.read_file(nullptr, false, nullptr, false, false);
    } catch (const ERR_MSG_EXCEPTION& e) {
        text = e.text();
    }
    EXPECT_EQ("file_name != NULL", text);
}

}  // namespace
