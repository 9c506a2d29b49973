// The routing-switch information: the RSI reader over the fixture tree (plain,
// CRLF and compressed), its errors, the listing and the archive read back to
// the same body, the body's lookups and setters, and load_data.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "dev_path.h"
#include "dev_routing_switch_info.h"
#include "dev_rsi_parser.h"
#include "devcore/devcore_test_support.h"
#include "rsi_test_support.h"
#include "startupopts.h"
#include "vx_test_support.h"
#include "vx_test_zlib.h"

namespace {

namespace fs = std::filesystem;
using BODY = DEV_ROUTING_SWITCH_INFO_BODY;
using devtest::internal_error_of;

// An empty name gives the fixture directory itself, which copy_tree uses as the root of its walk.
std::string fixture(const std::string& name) { return std::string(VX_TEST_DATA_DIR) + "/rsi/" + name; }

// Gives a new body on each call, so two reads share no descriptors and can be compared with each
// other.
std::unique_ptr<BODY> read_body(const std::string& path) {
    std::unique_ptr<BODY> body(new BODY());
    body->read_rsi_file(FIO_PATH(path));
    return body;
}

// Kinds are looked up by name, which keeps the expected values free of enumerator numbers.
DEV_ROUTING_SWITCH_ENUM switch_kind(const char* name) { return dstr_get_dev_routing_switch_enum_by_string(name); }
DEV_PASS_TREE_ENUM tree_kind(const char* name) { return dstr_get_dev_pass_tree_enum_by_string(name); }

// Unchecked cast from a plain index. The range tests use it to make keys outside the enum, such as
// -1.
template <class E>
E key(int k) {
    return static_cast<E>(k);
}
using GI = DEV_ROUTING_GLOBAL_INT_DATA_ENUM;
using G2 = DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM;
using SI = DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM;
using SB = DEV_ROUTING_SWITCH_DESC_BOOL_DATA_ENUM;
using SS = DEV_ROUTING_SWITCH_DESC_STRING_DATA_ENUM;
using S2 = DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM;
using PI = DEV_PASS_TREE_DESC_INT_DATA_ENUM;
using P2 = DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM;

class Rsi : public ::testing::Test {
protected:
    // The fixture tree copied below the scratch directory, each file made
    // CRLF and/or compressed.
    std::string copy_tree(const std::string& tag, bool crlf, bool compressed) {
        // The tag keeps the variants of one test in separate directories.
        const fs::path to = fs::path(m_scratch.path()) / tag;
        for (const auto& entry : fs::recursive_directory_iterator(fixture(""))) {
            if (!entry.is_regular_file()) continue;
            std::string text = vxtest::read_file(entry.path().string());
            // Puts a CR before each LF, so "a\nb" becomes "a\r\nb". This has to come before
            // compression, as the CRs belong inside the deflated text.
            if (crlf) {
                std::string out;
                for (char c : text) {
                    if (c == '\n') out.push_back('\r');
                    out.push_back(c);
                }
                text = out;
            }
            if (compressed) text = vxtest::deflate_text(text, 6);
            // The path below the fixture root is kept, because includes are resolved relative to
            // the file that holds them.
            devtest::put_file(to.string(), fs::relative(entry.path(), fixture("")).string(), text);
        }
        return (to / "top.rsi").string();
    }

    devtest::SCRATCH_DIR m_scratch{"rsi"};
};

TEST_F(Rsi, FixtureTreeFillsGlobalSwitchesPassTreesAndTables) {
    // Capture starts before the read, since the warning is printed while the file is parsed.
    testing::internal::CaptureStdout();
    auto body = read_body(fixture("top.rsi"));
    // Comparing the whole output also shows that the other names in the fixture print no warning.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: No corresponding DEV_ROUTING_SWITCH_ENUM found for NOT_A_SWITCH\n");

    const DEV_ROUTING_GLOBAL_INFO* global = body->get_global_info();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->get_int_data(key<GI>(0)), 5);
    EXPECT_EQ(global->get_int_data(key<GI>(3)), -2);
    // A key the file does not mention stays unset; it does not become zero.
    EXPECT_FALSE(global->is_valid_int_enum(key<GI>(1)));
    // Rows of one table may differ in length: three values, then two.
    EXPECT_EQ(global->get_2d_int_data(key<G2>(0)), (DEV_INT_2D_VECTOR{{1, 2, 3}, {4, -5}}));

    ASSERT_EQ(body->get_total_routing_switches(), 3);
    const DEV_ROUTING_SWITCH_DESC* seg4v = body->get_routing_switch_by_string("SEG4V");
    // Fatal on failure, because the pointer is dereferenced in the lines below.
    ASSERT_NE(seg4v, nullptr);
    EXPECT_EQ(seg4v->get_routing_switch_enum(), switch_kind("SEG4V"));
    // Name table and kind slot lead to one descriptor, not to two equal ones.
    EXPECT_EQ(body->get_routing_switch_by_enum(switch_kind("SEG4V")), seg4v);
    EXPECT_TRUE(seg4v->get_bool_data(key<SB>(1)));
    EXPECT_FALSE(seg4v->get_bool_data(key<SB>(4)));
    EXPECT_EQ(seg4v->get_int_data(key<SI>(4)), 12);
    EXPECT_EQ(body->get_nlspc_string_by_enum(switch_kind("SEG4V")), "nl_seg4v");
    // MCF names are entered in the table, never on the switch.
    EXPECT_FALSE(seg4v->is_valid_string_enum(key<SS>(2)));
    // Several MCF names may stand for one kind.
    EXPECT_EQ(body->get_routing_switch_enum_by_mcf_string("mcf_seg4v_a"), switch_kind("SEG4V"));
    EXPECT_EQ(body->get_routing_switch_enum_by_mcf_string("mcf_seg4v_b"), switch_kind("SEG4V"));
    // An unknown MCF name is answered with the invalid kind, not with an internal error.
    EXPECT_EQ(body->get_routing_switch_enum_by_mcf_string("never"), DEV_ROUTING_SWITCH_INVALID);
    // The list keeps the order of the file and its repeats: SEG4V stands first and last.
    EXPECT_EQ(seg4v->get_pass_tree_enums(),
              (DEV_PASS_TREE_ENUM_VECTOR{tree_kind("SEG4V"), tree_kind("LAB_OBUFF"), tree_kind("SEG4V")}));

    // A user name finds its kind; the empty list adds nothing.
    const DEV_ROUTING_SWITCH_DESC* cap = body->get_routing_switch_by_string("sw_driver_cap");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->get_routing_switch_enum(), switch_kind("DRIVER_CAP"));
    EXPECT_TRUE(cap->get_pass_tree_enums().empty());

    // An unknown name: counted, by id and by name, in no slot nor kind list.
    const DEV_ROUTING_SWITCH_DESC* unknown = body->get_routing_switch_by_string("NOT_A_SWITCH");
    ASSERT_NE(unknown, nullptr);
    // Ids count from 0 in order of addition, so 2 is the last of the three switches.
    EXPECT_EQ(body->get_routing_switch_by_id(2), unknown);
    EXPECT_EQ(unknown->get_routing_switch_enum(), DEV_ROUTING_SWITCH_INVALID);
    EXPECT_EQ(body->get_routing_switch_enums(),
              (DEV_ROUTING_SWITCH_ENUM_VECTOR{switch_kind("SEG4V"), switch_kind("DRIVER_CAP")}));

    // Two blocks of one pass tree fill one record; the later value wins.
    ASSERT_EQ(body->get_total_pass_trees(), 2);
    const DEV_PASS_TREE_DESC* seg24h = body->get_pass_tree_by_enum(tree_kind("SEG24H"));
    ASSERT_NE(seg24h, nullptr);
    EXPECT_EQ(seg24h->get_int_data(key<PI>(1)), 9);
    EXPECT_EQ(seg24h->get_2d_int_data(key<P2>(1)), (DEV_INT_2D_VECTOR{{0, 1}}));
    // The included file of the included file, relative to its includer.
    const DEV_PASS_TREE_DESC* lab = body->get_pass_tree_by_string("LAB_OBUFF");
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->get_int_data(key<PI>(2)), 4);
    EXPECT_TRUE(lab->get_2d_int_data(key<P2>(0)).empty());
    // The ids show that LAB_OBUFF got its record before SEG24H, although LAB_OBUFF comes from the
    // more deeply included file.
    EXPECT_EQ(lab->get_id(), 0);
    EXPECT_EQ(seg24h->get_id(), 1);
}

TEST_F(Rsi, CrlfAndCompressedCopiesReadToTheSameBody) {
    testing::internal::CaptureStdout();
    auto plain = read_body(fixture("top.rsi"));
    // The variant is a pair of bits: 1 is CRLF, 2 is compressed, 3 is both. Variant 0 would be the
    // plain text already read above.
    for (int variant = 1; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        const bool crlf = variant & 1, compressed = variant & 2;
        auto copy = read_body(copy_tree("v" + std::to_string(variant), crlf, compressed));
        // The comparison gives a string instead of a bool, so a failure prints which part differs
        // first.
        EXPECT_EQ(rsitest::difference(*plain, *copy), "");
    }
    // Ends the capture and drops the text; the warning itself is checked in the test above.
    testing::internal::GetCapturedStdout();
}

TEST_F(Rsi, ListingAndArchiveReadBackToTheSameBody) {
    testing::internal::CaptureStdout();
    // Set before the read, so that the parser runs with its debug switch on. What it prints is
    // captured and not examined.
    cfg_test_set_value("dev_debug_rsi_parser", "1");
    auto body = read_body(fixture("top.rsi"));
    // Level 0 writes readable text, whose wording is checked. For level 9 the check is the round
    // trip alone.
    for (int level : {0, 9}) {
        SCOPED_TRACE(level);
        const std::string listing = m_scratch.path() + "/listing" + std::to_string(level) + ".rsi";
        body->write_rsi_file(FIO_PATH(listing), level);
        if (level == 0) {
            const std::string text = vxtest::read_file(listing);
            // The 56 characters compared are 55 hash signs and the newline after them.
            EXPECT_EQ(text.compare(0, 56, std::string(55, '#') + "\n"), 0);
            EXPECT_NE(text.find("\n### Information written on "), std::string::npos);
            EXPECT_NE(text.find("\n# num switches: 3\n"), std::string::npos);
            EXPECT_NE(text.find("\nglobal_info\n"), std::string::npos);
            // The listing writes the user name of the switch, not the name of its kind; without it
            // the name tables could not match after reading back.
            EXPECT_NE(text.find("routing_switch sw_driver_cap\n"), std::string::npos);
            EXPECT_EQ(text.find("global_data"), std::string::npos);
        }
        auto back = read_body(listing);
        EXPECT_EQ(rsitest::difference(*body, *back), "");
    }
    const std::string archive = m_scratch.path() + "/switches_rsi.ddb";
    // Fatal on failure, as the load below needs the file. An archive needs a nonzero level, unlike
    // the listing.
    ASSERT_TRUE(body->write_rsi_to_pdb(FIO_PATH(archive), 9));
    // The loader returns a raw pointer that the caller must delete, or null when there is nothing
    // to load.
    std::unique_ptr<BODY> back(BODY::load_rsi_from_pdb(FIO_PATH(archive)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(rsitest::difference(*body, *back), "");
    // The by-kind slots point at the archive's own descriptors.
    EXPECT_EQ(back->get_routing_switch_by_enum(switch_kind("SEG4V")), back->get_routing_switch_by_id(0));
    testing::internal::GetCapturedStdout();
}

TEST_F(Rsi, ListingOfABodyWithoutGlobalRecordAddsNone) {
    BODY body;
    const std::string listing = m_scratch.path() + "/empty.rsi";
    body.write_rsi_file(FIO_PATH(listing), 0);
    // Writing must not create a global record in the source body. The comparison below then asks
    // the same of the body read back.
    EXPECT_EQ(body.get_global_info(), nullptr);
    auto back = read_body(listing);
    EXPECT_EQ(rsitest::difference(body, *back), "");
}

TEST_F(Rsi, EmptyFileAndOpenLastBlock) {
    // A file of no bytes is valid input and yields a body with no global record and no switches.
    const std::string empty = devtest::put_file(m_scratch.path(), "empty.rsi", "");
    auto body = read_body(empty);
    EXPECT_EQ(body->get_global_info(), nullptr);
    EXPECT_EQ(body->get_total_routing_switches(), 0);
    // The block lacks its `end` and the last line lacks its newline, yet the value has to reach
    // the record when the file runs out.
    const std::string open = devtest::put_file(m_scratch.path(), "open.rsi", "pass_tree SEG4V\n\tINT_KEY_003 = 8");
    body = read_body(open);
    EXPECT_EQ(body->get_pass_tree_by_string("SEG4V")->get_int_data(key<PI>(3)), 8);
}

TEST_F(Rsi, DumpSwitchWritesTheListingBesideTheFile) {
    // Set before the read, because the read itself writes the second file.
    cfg_test_set_value("dev_dump_rsi_read", "1");
    const std::string file = devtest::put_file(m_scratch.path(), "dev.rsi", "pass_tree SEG4V\nend\n");
    read_body(file);
    // The listing takes the stem of the file read plus "verify": dev.rsi gives devverify.rsi in
    // the same directory.
    auto back = read_body(m_scratch.path() + "/devverify.rsi");
    EXPECT_NE(back->get_pass_tree_by_string("SEG4V"), nullptr);
}

TEST_F(Rsi, IncludesDeeperThanTheGrammarAllowsAreAnError) {
    // A chain of files, each including the next: 32 deep reads, 33 does not.
    for (int depth : {DEV_GRAMMAR_MAX_INCLUDE_DEPTH, DEV_GRAMMAR_MAX_INCLUDE_DEPTH + 1}) {
        SCOPED_TRACE(depth);
        const std::string dir = m_scratch.path() + "/chain" + std::to_string(depth);
        // Files f1 to f(depth-1) just include the next one, and the last holds the pass tree. The
        // first file counts as a level: at 32 there are 31 includes.
        for (int i = 1; i < depth; ++i)
            devtest::put_file(dir, "f" + std::to_string(i) + ".rsi",
                              "include \"f" + std::to_string(i + 1) + ".rsi\"\n");
        devtest::put_file(dir, "f" + std::to_string(depth) + ".rsi", "pass_tree SEG4V\nend\n");
        // Returns an empty string when the read succeeds, so one call serves both depths.
        const std::string error = internal_error_of([&] { read_body(dir + "/f1.rsi"); });
        if (depth == DEV_GRAMMAR_MAX_INCLUDE_DEPTH)
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error, "");
        // The depth is static, shared by reads that follow one another. It has to return to 0
        // after the failed read too, or later reads would start with levels already used up.
        EXPECT_EQ(DEV_GRAMMAR_INCLUDE_SCOPE::depth(), 0);
    }
}

// Int and table lines of unusual spacing read as the line patterns give
// them: the value from its first to its last non-blank character.
TEST_F(Rsi, KeyLinesOfEverySpacing) {
    struct ROW {
        const char* line;
        int value;              // INT_KEY_001 of the pass tree, when no error
        const char* error;      // else the message
    };
    // A blank value is reported as a single blank, hence two spaces after the colon in the fourth
    // row. `INT_` with nothing after it is a syntax error, whereas INT_KEY_099 is well formed but
    // unknown. The two table rows leave `value` unused.
    const ROW rows[] = {
        {"INT_KEY_001=5", 5, nullptr},
        {"  INT_KEY_001\t=\t-3\t ", -3, nullptr},
        {"INT_KEY_001 = 5 6", 0, "Invalid int value: 5 6"},
        {"INT_KEY_001 =   ", 0, "Invalid int value:  "},
        {"INT_KEY_001 x = 1", 0, "Syntax error in file"},
        {"INT_ = 1", 0, "Syntax error in file"},
        {"INT_KEY_099 = 1", 0, "Invalid int key: INT_KEY_099"},
        {"2D_INT_KEY_000 =  {{ 1 }}  ", 0, nullptr},
        {"2D_INT_KEY_000\t=\t{{ 1 }}", 0, nullptr},
    };
    int n = 0;
    for (const ROW& row : rows) {
        SCOPED_TRACE(row.line);
        // The running number gives each row a file of its own.
        const std::string file = devtest::put_file(m_scratch.path(), "k" + std::to_string(n++) + ".rsi",
                                                   std::string("pass_tree SEG4V\n") + row.line + "\nend\n");
        std::unique_ptr<BODY> body;
        const std::string error = internal_error_of([&] { body = read_body(file); });
        if (row.error) {
            // Searching backwards from position 0 can match just at the start, so this tests for a
            // prefix; the message may go on after it.
            EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
            // After an error no body was returned, so `body` is still null and must not be reached
            // below.
            continue;
        }
        ASSERT_EQ(error, "");
        const DEV_PASS_TREE_DESC* tree = body->get_pass_tree_by_string("SEG4V");
        // The row itself does not say which key it sets: a valid int key 1 marks an int row,
        // otherwise the table is compared.
        if (tree->is_valid_int_enum(key<PI>(1))) EXPECT_EQ(tree->get_int_data(key<PI>(1)), row.value);
        else
            EXPECT_EQ(tree->get_2d_int_data(key<P2>(0)), (DEV_INT_2D_VECTOR{{1}}));
    }
}

TEST_F(Rsi, IncludeOfAFileWithoutDirectoryIsReadAsWritten) {
    devtest::put_file(m_scratch.path(), "a.rsi", "include \"inc/b.rsi\"\n");
    devtest::put_file(m_scratch.path(), "inc/b.rsi", "pass_tree SEG4V\nend\n");
    // The working directory belongs to the whole process, so it is saved here for the tests that
    // follow.
    const auto old = fs::current_path();
    fs::current_path(m_scratch.path());
    std::unique_ptr<BODY> body;
    // The name has no directory part to put before the include, so "inc/b.rsi" must be found from
    // the working directory.
    const std::string error = internal_error_of([&] { body = read_body("a.rsi"); });
    // Restored before the assertion: a failing ASSERT_EQ leaves the test at once and would skip
    // this step.
    fs::current_path(old);
    ASSERT_EQ(error, "");
    EXPECT_NE(body->get_pass_tree_by_string("SEG4V"), nullptr);
}

// One row of the table below: a file under errors/ and a piece of text that its message must
// contain.
struct ERROR_CASE {
    const char* file;
    const char* message;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the file name for a
// failing row instead of the bytes of the struct.
void PrintTo(const ERROR_CASE& c, std::ostream* os) { *os << c.file; }

class RsiError : public ::testing::TestWithParam<ERROR_CASE> {};

TEST_P(RsiError, IsAnInternalErrorWithItsMessage) {
    const std::string path = fixture(std::string("errors/") + GetParam().file);
    const std::string text = internal_error_of([&] { read_body(path); });
    // The text may stand anywhere in the message, so a row can give just the telling part of it,
    // such as a file name.
    EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
}

// Some rows expect the text of the failed condition itself, as int_twice.rsi does; rewording such
// a condition in the reader or the body changes the message and breaks the row.
const ERROR_CASE k_error_cases[] = {
    {"embedded.rsi", "Embedded definitions not allowed!"},
    {"bad_int_key.rsi", "Invalid int key: INT_NOPE"},
    {"bad_int_value.rsi", "Invalid int value: abc"},
    {"bad_table_key.rsi", "Invalid 2D_INT key: 2D_INT_NOPE"},
    {"bad_table_value.rsi", "Invalid 2D_INT value: {{ 1 x }}"},
    {"bad_string_key.rsi", "Invalid string key: STRING_NOPE"},
    {"bad_pass_tree_list.rsi", "Invalid string key: SEG4V, NOPE_TREE"},
    {"bad_bool_value.rsi", "Invalid boolean value: yes"},
    {"bad_bool_key.rsi", "Invalid boolean key: BOOL_NOPE"},
    {"end_outside.rsi", "Syntax error in file end_outside.rsi, line 2: end"},
    {"enum_line.rsi", "Syntax error in file enum_line.rsi, line 2: \tENUM_KEY_000 = 1"},
    {"int_twice.rsi", "!this->m_int_enum_is_valid.get_value(key)"},
    {"string_twice.rsi", "Conflicting entries in RSI file"},
    {"mcf_conflict.rsi", "A different switch_enum with key m already exists in the hash table!"},
    {"cycle_a.rsi", "cycle_a.rsi"},
    {"missing_include.rsi", "not_there.rsi does not exist"},
    {"no_such_file.rsi", "no_such_file.rsi does not exist"},
};
INSTANTIATE_TEST_SUITE_P(Rows, RsiError, ::testing::ValuesIn(k_error_cases), vxtest::CASE_INDEX_NAME());

// ---------------------------------------------------------------------------
// The body without a file

DEV_ROUTING_SWITCH_DESC* make_switch(DEV_ROUTING_SWITCH_ENUM kind) {
    // Int key 0 of a switch holds its kind, from which add_routing_switch chooses the slot. The
    // facade takes the body, and the tests below hand the facade on to a BODY.
    auto* body = new DEV_ROUTING_SWITCH_DESC_BODY();
    body->set_int_data(key<SI>(0), kind);
    return new DEV_ROUTING_SWITCH_DESC(body);
}

TEST(RsiBody, KindsIdsAndRangeChecks) {
    BODY body;
    // 425 lies within the enum but its slot is empty: the answer is null, not an internal error.
    EXPECT_EQ(body.get_routing_switch_by_enum(static_cast<DEV_ROUTING_SWITCH_ENUM>(425)), nullptr);
    EXPECT_EQ(internal_error_of([&] { body.get_routing_switch_by_enum(DEV_ROUTING_SWITCH_MAX); }),
              "key < DEV_ROUTING_SWITCH_MAX");
    // The invalid kind lies below the first valid one, so it fails the lower bound, while
    // DEV_ROUTING_SWITCH_MAX fails the upper one.
    EXPECT_EQ(internal_error_of([&] { body.get_routing_switch_by_enum(DEV_ROUTING_SWITCH_INVALID); }),
              "key >= DEV_ROUTING_SWITCH_BEGIN");
    EXPECT_EQ(internal_error_of([&] { body.get_pass_tree_by_enum(DEV_PASS_TREE_MAX); }), "key < DEV_PASS_TREE_MAX");
    // With no switches even id 0 is out of range; unlike an empty kind slot, this is an internal
    // error.
    EXPECT_EQ(internal_error_of([&] { body.get_routing_switch_by_id(0); }),
              "id >= 0 && id < static_cast<int>(this->m_routing_switches.size())");

    const DEV_ROUTING_SWITCH_ENUM kind = switch_kind("SEG4V");
    DEV_ROUTING_SWITCH_DESC* first = make_switch(kind);
    DEV_ROUTING_SWITCH_DESC* second = make_switch(kind);
    // Adding gives the switch its id. Two of one kind both stay reachable by id, while the slot
    // passes to the later one and the kind list names the kind twice.
    body.add_routing_switch(first);
    body.add_routing_switch(second);
    // A switch of invalid kind counts towards the total of 3 but enters neither a slot nor the
    // kind list.
    body.add_routing_switch(make_switch(DEV_ROUTING_SWITCH_INVALID));
    EXPECT_EQ(body.get_routing_switch_by_enum(kind), second);
    EXPECT_EQ(first->get_id(), 0);
    EXPECT_EQ(second->get_id(), 1);
    EXPECT_EQ(body.get_routing_switch_enums(), (DEV_ROUTING_SWITCH_ENUM_VECTOR{kind, kind}));
    EXPECT_EQ(body.get_total_routing_switches(), 3);
    // Two different failures: here the switch exists but has no NLSPC string; below, kind 0 has no
    // switch at all.
    EXPECT_EQ(internal_error_of([&] { body.get_nlspc_string_by_enum(kind); }),
              "This is not a valid data entry for the switch.");
    EXPECT_EQ(internal_error_of([&] { body.get_nlspc_string_by_enum(static_cast<DEV_ROUTING_SWITCH_ENUM>(0)); }),
              "routing_switch != NULL");

    // Entering the same pair twice is accepted. An error arises when the name would move to
    // another kind.
    body.add_to_routing_switch_enums_by_mcf_string_hash("m", kind);
    body.add_to_routing_switch_enums_by_mcf_string_hash("m", kind);
    EXPECT_EQ(internal_error_of([&] {
                  body.add_to_routing_switch_enums_by_mcf_string_hash("m", static_cast<DEV_ROUTING_SWITCH_ENUM>(0));
              }),
              "A different switch_enum with key m already exists in the hash table!");
    // Both switches have the same kind, yet the name cannot pass from one to the other.
    body.add_to_routing_switches_by_string_hash("a", first);
    EXPECT_EQ(internal_error_of([&] { body.add_to_routing_switches_by_string_hash("a", second); }),
              "A different routing switch with key a already exists in the hash table!");
}

TEST(RsiBody, SwitchValuesAreSetOnceGlobalAndPassTreeValuesReplaced) {
    DEV_ROUTING_SWITCH_DESC_BODY sw;
    sw.set_int_data(key<SI>(0), 6);
    sw.set_int_data(key<SI>(1), 1);
    sw.set_bool_data(key<SB>(0), true);
    sw.set_2d_int_data(key<S2>(0), {{1}});
    sw.set_string_data(key<SS>(1), "x");
    // A switch key can be set once. Int, bool and table setters report the failed condition,
    // whereas the string setter has a message of its own.
    EXPECT_EQ(internal_error_of([&] { sw.set_int_data(key<SI>(1), 2); }), "!this->m_int_enum_is_valid.get_value(key)");
    EXPECT_EQ(internal_error_of([&] { sw.set_bool_data(key<SB>(0), false); }),
              "!this->m_bool_enum_is_valid.get_value(key)");
    // Even an empty table is refused, as the test is on the validity flag and not on the contents.
    EXPECT_EQ(internal_error_of([&] { sw.set_2d_int_data(key<S2>(0), {}); }),
              "!this->m_2d_int_enum_is_valid.get_value(key)");
    EXPECT_EQ(internal_error_of([&] { sw.set_string_data(key<SS>(1), "y"); }), "Conflicting entries in RSI file");
    // The table setter checks its bounds one after the other, so -1 and 15 give different
    // messages; the int getter below joins both bounds in one condition.
    EXPECT_EQ(internal_error_of([&] { sw.set_2d_int_data(key<S2>(-1), {}); }), "key >= 0");
    EXPECT_EQ(internal_error_of([&] { sw.set_2d_int_data(key<S2>(15), {}); }),
              "key < DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_MAX");
    EXPECT_EQ(internal_error_of([&] { sw.get_int_data(key<SI>(30)); }),
              "key >= 0 && key < DEV_ROUTING_SWITCH_DESC_INT_DATA_MAX");
    // Key 2 is in range but was not set, so the range check passes and the validity check stops
    // the read.
    EXPECT_EQ(internal_error_of([&] { sw.get_int_data(key<SI>(2)); }), "this->is_valid_int_enum(key)");
    // Asking whether a key is valid is allowed for a key out of range, and the answer is false.
    EXPECT_FALSE(sw.is_valid_int_enum(key<SI>(-1)));
    EXPECT_EQ(internal_error_of([&] { sw.add_pass_tree_enum(DEV_PASS_TREE_MAX); }),
              "pass_tree_enum >= 0 && pass_tree_enum < DEV_PASS_TREE_MAX");

    DEV_ROUTING_GLOBAL_INFO_BODY global;
    // Unlike on a switch, a second value replaces the first without an error.
    global.set_int_data(key<GI>(2), 1);
    global.set_int_data(key<GI>(2), 2);
    EXPECT_EQ(global.get_int_data(key<GI>(2)), 2);
    // The id stays -1 until something assigns one; setting values does not do so.
    EXPECT_EQ(global.get_id(), -1);
    DEV_PASS_TREE_DESC_BODY tree;
    tree.set_2d_int_data(key<P2>(1), {{1}});
    tree.set_2d_int_data(key<P2>(1), {{2, 3}});
    EXPECT_EQ(tree.get_2d_int_data(key<P2>(1)), (DEV_INT_2D_VECTOR{{2, 3}}));
    EXPECT_EQ(tree.get_id(), -1);
}

TEST(RsiBody, StringListsAndDestroyData) {
    BODY body;
    // Both lists are fetched while the body is empty. They already have an entry per kind, all
    // null; the second is indexed by string key first and then by kind.
    const char** nlspc = body.get_nlspc_string_list();
    const char*** all = body.get_all_string_lists();
    for (int e = 0; e < DEV_ROUTING_SWITCH_MAX; ++e) {
        EXPECT_EQ(nlspc[e], nullptr);
        for (int k = 0; k < DEV_ROUTING_SWITCH_DESC_STRING_DATA_MAX; ++k) EXPECT_EQ(all[k][e], nullptr);
    }
    const DEV_ROUTING_SWITCH_ENUM kind = switch_kind("SEG4V");
    DEV_ROUTING_SWITCH_DESC* sw = make_switch(kind);
    // String key 0 is the one that the NLSPC list shows; key 3 can be seen just through the full
    // set of lists.
    sw->get_body()->set_string_data(key<SS>(0), "nl");
    sw->get_body()->set_string_data(key<SS>(3), "three");
    body.add_routing_switch(sw);
    // Asking again after the addition brings the list up to date with the new switch.
    EXPECT_STREQ(body.get_nlspc_string_list()[kind], "nl");
    EXPECT_EQ(body.get_all_string_lists(), all);  // made once
    // `all` was fetched before the switch existed, yet it shows the new string, since the second
    // call filled the same arrays.
    EXPECT_STREQ(all[3][kind], "three");
    EXPECT_EQ(all[2][kind], nullptr);
    // Emptying clears the NLSPC list, which pointed into the freed strings.
    body.destroy_data();
    // The array itself outlives destroy_data, so the old pointer can still be read; its entry is
    // null again.
    EXPECT_EQ(nlspc[kind], nullptr);
    EXPECT_EQ(body.get_total_routing_switches(), 0);
    EXPECT_EQ(body.get_routing_switch_by_enum(kind), nullptr);
}

TEST(RsiBody, ArchivePathRules) {
    BODY body;
    // The extension is checked as "ddb" without its dot, for writing here and for loading below.
    EXPECT_EQ(internal_error_of([&] { body.write_rsi_to_pdb(FIO_PATH("x.rsi"), 9); }),
              "0 == gen_stricmp(\"ddb\", filename.extension().c_str())");
    EXPECT_EQ(internal_error_of([&] { BODY::load_rsi_from_pdb(FIO_PATH("x.rsi")); }),
              "gen_stricmp(\"ddb\", filename.extension().c_str() ) == 0");
    devtest::SCRATCH_DIR scratch("rsi_archive");
    // An archive cannot be written uncompressed: level 0 is refused here, while write_rsi_file
    // takes it for plain text.
    EXPECT_EQ(internal_error_of([&] { body.write_rsi_to_pdb(FIO_PATH(scratch.path() + "/x.ddb"), 0); }),
              "compression_level != 0");
    // A missing archive gives null and no internal error, so callers have to test the pointer.
    EXPECT_EQ(BODY::load_rsi_from_pdb(FIO_PATH(scratch.path() + "/missing.ddb")), nullptr);
}

TEST(RsiBody, FacadesRefuseNullBodies) {
    // The facades check the pointer in their constructors, so the error comes at once and not at
    // the first use.
    EXPECT_EQ(internal_error_of([] { DEV_ROUTING_SWITCH_INFO info(nullptr); }), "body != NULL");
    EXPECT_EQ(internal_error_of([] { DEV_ROUTING_GLOBAL_INFO info(nullptr); }), "routing_global_info != NULL");
    EXPECT_EQ(internal_error_of([] { DEV_ROUTING_SWITCH_DESC info(nullptr); }), "routing_switch != NULL");
    EXPECT_EQ(internal_error_of([] { DEV_PASS_TREE_DESC info(nullptr); }), "pass_tree != NULL");
}

// ---------------------------------------------------------------------------
// load_data over a scratch database

class RsiLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_scratch.path().empty());
        // The catalogue is one shared instance, so what it has already looked up stays available
        // after the path changes below.
        auto* catalogue = DEV_FAMILY_INFO_MGR_BODY::get_instance();
        m_device = static_cast<DEV_DEVICE_ENUM>(1);
        const DEV_FAMILY_ENUM family = catalogue->get_family_of(m_device);
        // The catalogue answers from the sample database; the files come
        // from the scratch one.
        catalogue->get_desc_of(m_device);
        catalogue->get_desc_of(family);
        // From here on device files are looked up below the scratch directory. The descriptors had
        // to be fetched before this line, because the scratch directory has no catalogue to answer
        // from.
        gen_set_device_db_fullpath(m_scratch.path().c_str());
        // Asked for after the switch of path, so that the directory lies inside the scratch
        // database.
        catalogue->get_ddb_fullpath_of(family, &m_family_dir);
        m_family_base = "ddb_" + vxtest::lower(dstr_get_debug_string(family));
    }
    devtest::SCRATCH_DIR m_scratch{"rsi_load"};
    DEV_DEVICE_ENUM m_device{};
    std::string m_family_dir, m_family_base;
};

TEST_F(RsiLoad, ReadsTheFamilyFileOnceAndAgainAfterDestroy) {
    fs::create_directories(m_family_dir);
    // The value 3 marks this version of the file; the later one holds 4, which tells the two reads
    // apart.
    devtest::put_file(m_family_dir, m_family_base + ".rsi", "pass_tree SEG4V\n\tINT_KEY_001 = 3\nend\n");
    DEV_ROUTING_SWITCH_INFO info(new BODY());
    EXPECT_FALSE(info.is_data_loaded());
    ASSERT_TRUE(info.load_data(m_device, nullptr));
    EXPECT_TRUE(info.is_data_loaded());
    EXPECT_EQ(info.get_pass_tree_by_string(std::string("SEG4V"))->get_int_data(key<PI>(1)), 3);
    // A second load reads nothing: the changed file is not seen.
    devtest::put_file(m_family_dir, m_family_base + ".rsi", "pass_tree SEG4V\n\tINT_KEY_001 = 4\nend\n");
    ASSERT_TRUE(info.load_data(m_device, nullptr));
    EXPECT_EQ(info.get_pass_tree_by_string("SEG4V")->get_int_data(key<PI>(1)), 3);
    // Emptying the data also ends the loaded state, so the next load goes to the file again and
    // finds 4.
    info.destroy_data();
    ASSERT_TRUE(info.load_data(m_device, nullptr));
    EXPECT_EQ(info.get_pass_tree_by_string("SEG4V")->get_int_data(key<PI>(1)), 4);
}

TEST_F(RsiLoad, ArchiveFormAndAFailedArchiveKeepsTheOldBody) {
    auto source = read_body(fixture("common/trees.rsi"));
    // The name is appended without a separator, so m_family_dir has to end with one. The archive
    // is called after the text form, with "_rsi" before the extension.
    const std::string archive = m_family_dir + vxtest::lower(m_family_base + "_rsi.ddb");
    fs::create_directories(m_family_dir);
    ASSERT_TRUE(source->write_rsi_to_pdb(FIO_PATH(archive), 9));
    DEV_ROUTING_SWITCH_INFO info(new BODY());
    // No .rsi text was put into this directory, so the data can come from the archive alone.
    ASSERT_TRUE(info.load_data(m_device, nullptr));
    // The loaded body is compared with the one written, so this covers the archive as well as the
    // choice of file.
    EXPECT_EQ(rsitest::difference(*source, *info.get_body()), "");

    // A damaged archive: false, and the facade keeps the body it held.
    std::string bytes = vxtest::read_file(archive);
    // Half of the bytes remain: the file is still found, but its contents cannot be read to the
    // end.
    bytes.resize(bytes.size() / 2);
    vxtest::write_file(archive, bytes);
    BODY* held = new BODY();
    DEV_ROUTING_SWITCH_INFO other(held);
    EXPECT_FALSE(other.load_data(m_device, nullptr));
    // The facade must not let go of its body before the new one has loaded; here the pointer is
    // unchanged and still counts as not loaded.
    EXPECT_EQ(other.get_body(), held);
    EXPECT_FALSE(other.is_data_loaded());
}

TEST_F(RsiLoad, MissingFileIsAnInternalError) {
    DEV_ROUTING_SWITCH_INFO info(new BODY());
    // SetUp creates no family files, so neither form exists. That is an internal error, unlike the
    // damaged archive above, which gives false.
    const std::string text = internal_error_of([&] { info.load_data(m_device, nullptr); });
    EXPECT_EQ(text.rfind("ROUTING_SWITCH_INFO's RSI file ", 0), 0u) << text;
    EXPECT_NE(text.find(" not installed"), std::string::npos);
}

}  // namespace

namespace {

// Every device of the sample database finds its family's archive, and the
// archive holds what the family's text holds.
TEST(RsiSample, EveryDeviceLoadsItsFamilyArchive) {
    int loaded = 0;
    // Device ids start at 1, and the step of 37 takes a sample: 1, 38, 75 and so on.
    for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES; d += 37) {
        SCOPED_TRACE(d);
        DEV_ROUTING_SWITCH_INFO info(new BODY());
        ASSERT_TRUE(info.load_data(static_cast<DEV_DEVICE_ENUM>(d), nullptr));
        const BODY* body = info.get_body();
        ASSERT_NE(body->get_global_info(), nullptr);
        EXPECT_GE(body->get_total_routing_switches(), 1);
        EXPECT_GE(body->get_total_pass_trees(), 1);
        const DEV_ROUTING_SWITCH_DESC* first = body->get_routing_switch_by_id(0);
        // The first switch of each sampled archive is expected to have an NLSPC string.
        EXPECT_TRUE(info.has_nlspc_string_by_enum(first->get_routing_switch_enum()));
        FIO_PATH text;
        // Finds the file that a load would use, from which the name of the text form is worked out
        // below.
        ASSERT_TRUE(DEV_PATH::get_existing_device_file_path(static_cast<DEV_DEVICE_ENUM>(d), "rsi", &text, nullptr));
        // Drops the extension, and the next line drops "_rsi": ddb_x_rsi.ddb becomes ddb_x_rsi,
        // then ddb_x, and the text is ddb_x.rsi.
        text.extension("", "");
        const std::string stem = text.fullpath().substr(0, text.fullpath().size() - 4);  // less "_rsi"
        auto from_text = read_body(stem + ".rsi");
        EXPECT_EQ(rsitest::difference(*from_text, *body), "");
        ++loaded;
    }
    // Guards against a loop that hardly ran. Eleven loads need the catalogue to reach device 371,
    // which is 1 + 10 * 37.
    EXPECT_GT(loaded, 10);
}

}  // namespace

#include "dev_ace_info.h"
#include "dev_device.h"

namespace {

// The device owns its drawings and routing switches: its body answers the
// routing-switch body and deletes both with the device.
TEST(RsiDevice, DeviceHoldsAndReleasesItsRoutingSwitchesAndDrawings) {
    DEV_DEVICE_BODY* device_body = new DEV_DEVICE_BODY();
    // With no routing-switch information set, the device body answers null.
    EXPECT_EQ(device_body->get_routing_switch_info_body(), nullptr);
    BODY* rsi_body = new BODY();
    auto* tree = new DEV_PASS_TREE_DESC_BODY();
    // Int key 0 of a pass tree holds its kind, as it does for a switch.
    tree->set_int_data(key<PI>(0), tree_kind("SEG4V"));
    rsi_body->add_pass_tree(new DEV_PASS_TREE_DESC(tree));
    device_body->set_routing_switch_info(new DEV_ROUTING_SWITCH_INFO(rsi_body));
    device_body->set_ace_info(new DEV_ACE_INFO(new DEV_ACE_INFO_BODY()));
    // The answer is the inner body, not the facade that was handed over.
    EXPECT_EQ(device_body->get_routing_switch_info_body(), rsi_body);
    // The local device takes the device body, which by then holds the facades and their bodies.
    // Nothing is deleted by hand: the end of the scope releases them all.
    DEV_DEVICE device(device_body);
    EXPECT_EQ(device.get_routing_switch_info()->get_body(), rsi_body);
    EXPECT_NE(device.get_ace_info(), nullptr);
}

}  // namespace

#include "persiststore.h"

namespace {

// The multiplications below are unsigned, so overflow wraps around, as the hash requires.
constexpr unsigned P = 16777619u;
// Mixes in the size of a plain member: from h = 0 and size 4 the result is 4 * 16777619 =
// 67110476.
unsigned primitive(unsigned h, unsigned size) { return (h ^ size) * P; }
// Mixes in an element count, applied after the element's own step. The count is combined with a
// constant first, so four elements (26214 ^ 4 = 26210) do not hash like a member of size 4.
unsigned array(unsigned h, unsigned n) { return (h ^ (26214u ^ n)) * P; }

// The layout hashes follow the scheme's rule from the fixed start values,
// with the member orders of the archive (m_id last in the global record,
// third in the pass tree), and the classes are registered with them.
TEST(RsiPersistence, LayoutHashesAndRegistration) {
    const std::type_info& bits = typeid(VTL_BOOL_VECTOR);
    const std::type_info& table = typeid(DEV_INT_2D_VECTOR);
    // Each step feeds the next, so the order of the calls is the order of the members: seven
    // 4-byte ints, two tables, two validity vectors, then the id.
    unsigned global = array(primitive(4130585003u, 4), 7);
    global = array(pdb_type_id_hash(global, table), 2);
    global = primitive(pdb_type_id_hash(pdb_type_id_hash(global, bits), bits), 4);
    // Here the 4-byte id comes after the two tables and before the validity vectors; swapping
    // these steps would give another hash.
    unsigned tree = array(primitive(1443884333u, 4), 5);
    tree = primitive(array(pdb_type_id_hash(tree, table), 2), 4);
    tree = pdb_type_id_hash(pdb_type_id_hash(tree, bits), bits);
    // Facades over bodies: a facade without one may not be destroyed.
    DEV_ROUTING_GLOBAL_INFO global_facade(new DEV_ROUTING_GLOBAL_INFO_BODY());
    DEV_ROUTING_SWITCH_DESC switch_facade(new DEV_ROUTING_SWITCH_DESC_BODY());
    DEV_PASS_TREE_DESC tree_facade(new DEV_PASS_TREE_DESC_BODY());
    // `computed` comes from the class, `expected` from the rule worked out in this test, and
    // `info` is the class's registration.
    struct ROW {
        const char* what;
        unsigned computed, expected;
        PDB_CLASS_INFO* info;
    };
    // A facade hashes just the type of its body and one multiplication from its start value. The
    // switch body has no row here; its registration alone is checked at the end.
    const ROW rows[] = {
        {"global facade", DEV_ROUTING_GLOBAL_INFO::pdb_compute_body_hash(),
         pdb_type_id_hash(641918443u, typeid(DEV_ROUTING_GLOBAL_INFO_BODY)) * P,
         global_facade.pdb_class_info()},
        {"switch facade", DEV_ROUTING_SWITCH_DESC::pdb_compute_body_hash(),
         pdb_type_id_hash(3004533390u, typeid(DEV_ROUTING_SWITCH_DESC_BODY)) * P,
         switch_facade.pdb_class_info()},
        {"pass-tree facade", DEV_PASS_TREE_DESC::pdb_compute_body_hash(),
         pdb_type_id_hash(3801099998u, typeid(DEV_PASS_TREE_DESC_BODY)) * P, tree_facade.pdb_class_info()},
        {"global body", DEV_ROUTING_GLOBAL_INFO_BODY::pdb_compute_body_hash(), global,
         global_facade.get_body()->pdb_class_info()},
        {"pass-tree body", DEV_PASS_TREE_DESC_BODY::pdb_compute_body_hash(), tree,
         tree_facade.get_body()->pdb_class_info()},
    };
    for (const ROW& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.computed, row.expected);
        // Fatal on failure, as the next line reads the layout hash through this pointer.
        ASSERT_NE(row.info, nullptr);
        // The registered hash is compared separately, since a right computation does not show that
        // the class was registered with it.
        EXPECT_EQ(row.info->layout_hash(), row.expected);
    }
    // Temporaries are enough here: the bodies need no facade to answer for their registration.
    EXPECT_NE(BODY().pdb_class_info(), nullptr);
    EXPECT_NE(DEV_ROUTING_SWITCH_DESC_BODY().pdb_class_info(), nullptr);
}

}  // namespace
