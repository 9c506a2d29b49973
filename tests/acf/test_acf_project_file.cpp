// The project file: its text, the reader's rules, the three rewrites of its
// revision list, the active revision and the revision-file helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>

#include "acf_manager.h"
#include "acf_test_support.h"
#include "basicutil.h"
#include "buildinfo.h"
#include "diagpost.h"
#include "filepaths.h"
#include "vx_test_support.h"

namespace {

struct TEST_MANAGER : ACF_MANAGER {};

// A file that cannot be opened reads as an empty string, so a comparison with empty text alone
// does not prove that the file exists.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. Binary mode keeps CR, NUL and high bytes as given, which the reader
// tests depend on. The stream closes on return, so the text is on disk for the next call; a failed
// open is silent.
void spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Starts from an empty list because the reader appends to the list it is given. The result is
// therefore just the names the file yields, in file order and without repeats.
std::list<std::string> listed(TEST_MANAGER& m, const std::string& path) {
    std::list<std::string> out;
    m.get_list_of_revisions_for_project(path.c_str(), &out);
    return out;
}

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = vxtest::make_temp_dir("acf_project_file");
        ASSERT_FALSE(dir.empty());
        vpf = dir + "/chip.vpf";
        // A fixed clock makes the DATE line in the file equal to a date the test formats itself a
        // moment later.
        gen_test_set_clock(86400 * 365);
    }
    // These settings live outside the fixture, so they are put back here, where gtest comes even
    // after an ASSERT has ended the test body early.
    void TearDown() override {
        gen_test_set_clock(-1);
        gen_test_set_date_formatting_fails(false);
        gen_set_is_ui_process(false);
    }
    std::string dir, vpf;
    TEST_MANAGER m;
};

TEST_F(ProjectFile, WrittenTextAndEmptyList) {
    // The empty name in the middle must leave no line: the expected text goes straight from alpha
    // to beta.
    const std::list<std::string> revisions{"alpha", "", "beta"};
    ASSERT_TRUE(m.write_vpf_file(vpf.c_str(), &revisions));
    const std::string text = slurp(vpf);
    std::string date;
    ASSERT_TRUE(gen_format_current_date_and_time("%H:%M:%S  %B %d, %Y", date));
    // Only the end of the file is compared, from the version line on; whatever heading text stands
    // before it may change without breaking this test.
    const std::string tail = std::string("\nVORNEXA_VERSION = \"") + ver_get_version() + "\"\nDATE = \"" + date +
                             "\"\n\n# Revisions\n\nPROJECT_REVISION = \"alpha\"\nPROJECT_REVISION = \"beta\"\n";
    // Without this check a file shorter than the tail would wrap the unsigned subtraction below,
    // and substr would throw instead of giving a readable failure.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
    EXPECT_EQ((std::list<std::string>{"alpha", "beta"}), listed(m, vpf));

    // No list and a clock that cannot be formatted: no DATE line, and the
    // file ends with the heading and an empty line.
    gen_test_set_date_formatting_fails(true);
    ASSERT_TRUE(m.write_vpf_file(vpf.c_str(), nullptr));
    const std::string empty = slurp(vpf);
    EXPECT_EQ(std::string::npos, empty.find("DATE = "));
    // 14 is the length of the expected ending: one line break, the 11 characters of the heading,
    // then two line breaks.
    EXPECT_EQ("\n# Revisions\n\n", empty.substr(empty.size() - 14));
    EXPECT_TRUE(listed(m, vpf).empty());
}

TEST_F(ProjectFile, ReaderRulesOnAHandWrittenFile) {
    const std::string copy = dir + "/mixed.vpf";
    // Works on a copy, since the rewrite further down changes the file and the shared test data
    // must stay as it is.
    spit(copy, slurp(std::string(VX_TEST_DATA_DIR) + "/acf/project/mixed.vpf"));
    // Lower case and missing blanks are no revision lines; a directory and
    // extension are dropped; Rev1 and REV1 are one; a missing closing quote
    // keeps the rest of the line; empty names are skipped; text after the
    // closing quote is ignored.
    EXPECT_EQ((std::list<std::string>{"padded", "nested", "Rev1", "open_end", "tail"}), listed(m, copy));
    // The next rewrite writes Rev1 once.
    m.move_revision_to_bottom_of_project_file_list(copy.c_str(), "padded");
    // The moved name leaves its first place and goes behind tail; the other names keep their
    // order.
    EXPECT_EQ((std::list<std::string>{"nested", "Rev1", "open_end", "tail", "padded"}), listed(m, copy));
    // The search is case-sensitive, so the Rev1 line that remains does not match it. Only the
    // dropped second spelling would.
    EXPECT_EQ(std::string::npos, slurp(copy).find("REV1"));
}

// The names already in the list are not appended again (ignoring case, and
// up to a NUL as the name comparison reads them); the last line needs no
// line break.
TEST_F(ProjectFile, AppendsOnlyNamesNotYetListed) {
    // The two names become bin, NUL, x and BIN, NUL, y. They differ as whole strings but are equal
    // up to the NUL when case is ignored, so b counts as listed already.
    std::string a = "bin", b = "BIN";
    a += '\0';
    a += "x";
    b += '\0';
    b += "y";
    spit(vpf, "PROJECT_REVISION = \"rev1\"\nPROJECT_REVISION = \"new\"\nPROJECT_REVISION = \"" + b +
                  "\"\nPROJECT_REVISION = \"New\"\nPROJECT_REVISION = \"last\"");
    // The list is filled beforehand to show both sources of duplicates: rev1 meets REV1 from the
    // caller, and New meets new, which the same read has just appended. Entries already there keep
    // their spelling and place.
    std::list<std::string> out{"REV1", "keep", a};
    m.get_list_of_revisions_for_project(vpf.c_str(), &out);
    EXPECT_EQ((std::list<std::string>{"REV1", "keep", a, "new", "last"}), out);
}

TEST_F(ProjectFile, LongAndBinaryLinesAreReadWhole) {
    const std::string long_name(2000, 'n');
    std::string binary = "bin";
    binary += '\x01';
    binary += '\xff';
    binary += '\0';
    binary += "x";
    // The 3000-byte line between the names is no revision line and must be passed over as one
    // line. The last line repeats the long name, which has to be recognised as a duplicate at its
    // full 2000 characters.
    spit(vpf, "PROJECT_REVISION = \"" + long_name + "\"\n" + std::string(3000, '\x7f') + "\nPROJECT_REVISION = \"" +
                  binary + "\"\nPROJECT_REVISION = \"" + long_name + "\"\n");
    // std::string equality counts the bytes after the NUL too, so a name cut short there would
    // fail.
    EXPECT_EQ((std::list<std::string>{long_name, binary}), listed(m, vpf));

    // A dot inside a revision name is kept; only a settings file's
    // extension is dropped.
    const std::list<std::string> dotted{"v1.2", "rc.final", "plain.vsf"};
    ASSERT_TRUE(m.write_vpf_file(vpf.c_str(), &dotted));
    EXPECT_EQ((std::list<std::string>{"v1.2", "rc.final", "plain"}), listed(m, vpf));
}

// Names holding double quotes, anywhere in the name, are written as they
// are and read back as the same names, by the reader and after a rewrite;
// a CRLF line end reads the same. The older reading of a line that does not
// end in a quote stays: the name ends at its next quote.
TEST_F(ProjectFile, QuotedNamesReadBackAsWritten) {
    // Quotes stand at the start, at the end, doubled, alone, and before a blank. The name of a
    // single quote is the tightest case: its line holds three quotes in a row, and the middle one
    // is the name.
    const std::list<std::string> names{"rev \"q\"", "semi\"colon\"s", "\"lead", "trail\"", "a\"\"b", "\"", "q\" ",
                                       "x\" \"y", "plain"};
    ASSERT_TRUE(m.write_vpf_file(vpf.c_str(), &names));
    EXPECT_EQ(names, listed(m, vpf));
    for (const std::string& name : names) EXPECT_TRUE(m.is_revision_listed_in_project(vpf.c_str(), name.c_str()));
    // "rev " and "semi" are what a reader stopping at the first inner quote would have listed.
    EXPECT_FALSE(m.is_revision_listed_in_project(vpf.c_str(), "rev "));
    EXPECT_FALSE(m.is_revision_listed_in_project(vpf.c_str(), "semi"));
    m.move_revision_to_top_of_project_file_list(vpf.c_str(), "plain");
    // plain is the last name written, so taking it off the back and putting it in front gives the
    // expected order.
    std::list<std::string> moved(names);
    moved.pop_back();
    moved.push_front("plain");
    EXPECT_EQ(moved, listed(m, vpf));

    // If the line ends in a quote once trailing blanks and the CR are set aside, the name runs up
    // to that last quote. Otherwise it stops at the next quote, so the line ending in words gives
    // just tail; with no further quote the rest of the line is the name.
    const struct {
        const char* line;
        const char* name;
    } lines[] = {
        {"PROJECT_REVISION = \"rev \"q\"\"\r", "rev \"q\""},
        {"PROJECT_REVISION = \"semi\"colon\"s\"\t ", "semi\"colon\"s"},
        {"PROJECT_REVISION = \"tail\" trailing \"words", "tail"},
        {"PROJECT_REVISION = \"open_end", "open_end"},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        spit(vpf, std::string(l.line) + "\n");
        EXPECT_EQ(std::list<std::string>{l.name}, listed(m, vpf));
    }
}

TEST_F(ProjectFile, Rewrites) {
    struct CASE {
        const char* op;  // "top", "bottom" or "remove"
        std::list<std::string> before;
        const char* name;
        std::list<std::string> after;
        // Whether the file's text differs after the call, which the DATE line reveals even when
        // the list stays the same.
        bool rewritten;
    };
    // The operations differ when nothing needs to move: top leaves the file alone if the name is
    // already first, while bottom and remove write it again even for a name already last or not
    // listed. A listed name keeps its own spelling, so moving A to the bottom writes a.
    const CASE cases[] = {
        {"top", {"a", "b", "c"}, "A", {"a", "b", "c"}, false},
        {"top", {"a", "b", "c"}, "c", {"c", "a", "b"}, true},
        {"top", {"a", "b"}, "new", {"new", "a", "b"}, true},
        {"bottom", {"a", "b", "c"}, "c", {"a", "b", "c"}, true},
        {"bottom", {"a", "b", "c"}, "A", {"b", "c", "a"}, true},
        {"bottom", {"a", "b"}, "new", {"a", "b", "new"}, true},
        {"remove", {"a", "b", "c"}, "B", {"a", "c"}, true},
        {"remove", {"a"}, "zz", {"a"}, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.name);
        // The file is written at one time and changed at another. With equal clocks, removing the
        // unlisted zz would give the same text twice and a rewrite could not be told from no
        // write.
        gen_test_set_clock(1000);
        ASSERT_TRUE(m.write_vpf_file(vpf.c_str(), &c.before));
        gen_test_set_clock(200000);  // a rewrite carries another DATE line
        const std::string old_text = slurp(vpf);
        if (std::string(c.op) == "top") m.move_revision_to_top_of_project_file_list(vpf.c_str(), c.name);
        else if (std::string(c.op) == "bottom") m.move_revision_to_bottom_of_project_file_list(vpf.c_str(), c.name);
        else m.remove_revision_name_from_project_file(vpf.c_str(), c.name);
        EXPECT_EQ(c.after, listed(m, vpf));
        EXPECT_EQ(c.rewritten, old_text != slurp(vpf));
        // front() needs a non-empty list, so a new case must leave at least one revision.
        EXPECT_TRUE(m.is_revision_listed_in_project(vpf.c_str(), c.after.front().c_str()));
    }
}

TEST_F(ProjectFile, FailedWritePosts125002AndLeavesNoFile) {
    // The directory is a file, and the project file's place holds a
    // directory (the rename over it fails after the text was written).
    spit(dir + "/plain", "x");
    ASSERT_EQ(0, ::mkdir((dir + "/taken.vpf").c_str(), 0700));
    spit(dir + "/taken.vpf/inside", "kept");
    // The first path fails because its parent, plain, is a regular file; the second fails only at
    // the rename.
    for (const std::string& path : {dir + "/plain/chip.vpf", dir + "/taken.vpf"}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so the count of one message holds for each failure on its
        // own.
        MSG_CAPTURE capture;
        const std::list<std::string> revisions{"lost"};
        EXPECT_FALSE(m.write_vpf_file(path.c_str(), &revisions));
        ASSERT_EQ(1u, capture.posted().size());
        EXPECT_EQ(125002, capture.posted()[0].id);
        EXPECT_NE(std::string::npos, capture.posted()[0].text.find(path));
    }
    EXPECT_EQ("kept", slurp(dir + "/taken.vpf/inside"));
    EXPECT_EQ("x", slurp(dir + "/plain"));
    // Counts the top level only: plain and taken.vpf make two, and the file inside taken.vpf is
    // not visited.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.path().filename() != "" ? 1 : 0;
    EXPECT_EQ(2, entries);  // no temporary file left beside them
}

TEST_F(ProjectFile, ActiveRevisionFromProjectOrWorkspaceFile) {
    struct CASE {
        const char* what;
        std::list<std::string> revisions;
        std::list<std::string> settings_files;
        const char* workspace;  // null: no workspace file
        const char* active;
    };
    // The key follows a line of 120 characters. The expected empty answer shows that the scan
    // stops at that line rather than skipping it. The string must outlive the table, which keeps
    // only a pointer to its text.
    const std::string long_line = std::string(120, 'z') + "\nCurrentCAP=late\n";
    // Settings files come before the workspace: in the first case a has none, so b wins although
    // the workspace names a. From the workspace value the outer blanks go but the quotes stay, and
    // the key must match in case.
    const CASE cases[] = {
        {"first with a settings file", {"a", "b", "c"}, {"b", "c"}, "CurrentCAP=a\n", "b"},
        {"workspace with blanks", {"a"}, {}, "Other=1\n  CurrentCAP  =  \"q\"  \n", "\"q\""},
        {"workspace key in lower case", {"a"}, {}, "currentcap=x\n", ""},
        {"first key wins", {}, {}, "CurrentCAP=one\nCurrentCAP=two\n", "one"},
        {"too long a line ends the scan", {}, {}, long_line.c_str(), ""},
        {"no files", {"a"}, {}, nullptr, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory for each case keeps the settings and workspace files of one case from
        // deciding the next.
        const std::string d = vxtest::make_temp_dir("acf_active");
        const std::string p = d + "/top.vpf";
        ASSERT_TRUE(m.write_vpf_file(p.c_str(), &c.revisions));
        for (const std::string& s : c.settings_files) spit(d + "/" + s + ".vsf", "");
        if (c.workspace) spit(d + "/top.vws", c.workspace);
        EXPECT_EQ(c.active, m.get_active_cap_from_vpf_or_vws_file(p.c_str()));
        EXPECT_EQ(!c.settings_files.empty(), m.check_for_revision_files(p.c_str()));

        std::string out = "unset";
        gen_set_is_ui_process(true);
        m.get_active_revision_for_project(d, "top", "", &out);
        // With no revision given, the user-interface process falls back to the project name top
        // when neither file names an active revision.
        EXPECT_EQ(*c.active ? std::string(c.active) : std::string("top"), out);
        m.get_active_revision_for_project(d, "top", "given", &out);
        EXPECT_EQ("given", out);
        gen_set_is_ui_process(false);
        // out still holds "given" from the call before, so an empty result proves that it was
        // overwritten. Outside the user-interface process no revision is looked up, even where the
        // files name one.
        m.get_active_revision_for_project(d, "top", "", &out);
        EXPECT_EQ("", out);
    }
}

TEST_F(ProjectFile, RevisionFileHelpers) {
    const std::list<std::string> revisions{"one", "two"};
    ASSERT_TRUE(m.write_vpf_file(vpf.c_str(), &revisions));
    // Being listed is not enough: one and two are in the project file, but no settings file exists
    // yet.
    EXPECT_FALSE(m.check_for_revision_files(vpf.c_str()));
    spit(dir + "/chip.vsf", "");
    EXPECT_TRUE(m.check_for_revision_files(vpf.c_str()));  // named like the project
    spit(dir + "/one.vsf", "");
    spit(dir + "/two.vsf", "");
    m.remove_all_revision_files(vpf.c_str());
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH(dir + "/one.vsf")));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH(dir + "/two.vsf")));
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(FIO_PATH(vpf)));  // the project file stays

    const std::string fresh = dir + "/fresh.vpf";
    // An empty path, an empty revision name and an existing file are each refused; only then does
    // the same call succeed on a new path.
    EXPECT_FALSE(ACF_MANAGER::create_vpf_file_for_revision("", "r"));
    EXPECT_FALSE(ACF_MANAGER::create_vpf_file_for_revision(fresh.c_str(), ""));
    EXPECT_FALSE(ACF_MANAGER::create_vpf_file_for_revision(vpf.c_str(), "r"));  // exists
    EXPECT_TRUE(ACF_MANAGER::create_vpf_file_for_revision(fresh.c_str(), "r"));
    EXPECT_EQ((std::list<std::string>{"r"}), listed(m, fresh));
    EXPECT_STREQ("assignment_defaults.vdf", ACF_MANAGER::get_assignment_defaults_file_name());

    // Null arguments end in an internal error, and the expected strings are the texts of the
    // conditions that failed.
    EXPECT_EQ("prj_path != NULL", acftest::internal_error([&] { m.write_vpf_file(nullptr, nullptr); }));
    EXPECT_EQ("project_path != NULL",
              acftest::internal_error([&] { m.get_list_of_revisions_for_project(nullptr, nullptr); }));
    EXPECT_EQ("revision_name != NULL",
              acftest::internal_error([&] { m.is_revision_listed_in_project(vpf.c_str(), nullptr); }));
    EXPECT_EQ("prj_path", acftest::internal_error([&] { m.remove_all_revision_files(nullptr); }));
}

TEST_F(ProjectFile, OldFilesBackupAndRemoval) {
    struct CASE {
        const char* what;
        bool backup_fails;
        bool remove_old_project, remove_all_old;
        bool result;
        std::list<std::string> left;  // old files left in the directory
    };
    // The project name passed is old. Removing the project takes old.vornexa alone; removing all
    // its old files takes old.psf as well. stranger.psf and other.csf have other base names and
    // stay in every case.
    const CASE cases[] = {
        {"backup only", false, false, false, true, {"other.csf", "old.psf", "old.vornexa", "stranger.psf"}},
        {"remove the old project", false, true, false, true, {"other.csf", "old.psf", "stranger.psf"}},
        {"remove all its old files", false, false, true, true, {"other.csf", "stranger.psf"}},
        {"failed backup removes nothing", true, true, true, false,
         {"other.csf", "old.psf", "old.vornexa", "stranger.psf"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string d = vxtest::make_temp_dir("acf_old");
        const std::string b = vxtest::make_temp_dir("acf_old_backup");
        // Each file holds its own name as text, so the check of the backup can tell which file was
        // copied.
        for (const char* f : {"old.vornexa", "old.psf", "stranger.psf", "other.csf"}) spit(d + "/" + f, f);
        // A file of that name already in the backup directory makes the backup fail. Both removal
        // flags are set in this case, yet nothing may be deleted.
        if (c.backup_fails) spit(b + "/old.psf", "already there");
        EXPECT_EQ(c.result, ACF_MANAGER::backup_remove_old_setting_files(d.c_str(), true, b.c_str(),
                                                                         c.remove_old_project, "old",
                                                                         c.remove_all_old));
        for (const char* f : {"old.vornexa", "old.psf", "stranger.psf", "other.csf"}) {
            bool expected = false;
            for (const std::string& l : c.left) expected |= l == f;
            EXPECT_EQ(expected, FIO_FILE_SYSTEM::exists(FIO_PATH(d + "/" + f))) << f;
        }
        // Holds for the failed case too: the clash over old.psf does not keep other.csf out of the
        // backup.
        EXPECT_EQ("other.csf", slurp(b + "/other.csf"));
    }
    EXPECT_FALSE(ACF_MANAGER::backup_remove_old_setting_files("", false, nullptr, false, nullptr, false));
    EXPECT_FALSE(ACF_MANAGER::backup_remove_old_setting_files("/tmp", true, "", false, nullptr, false));
}

TEST(ProjectNames, IllegalNames) {
    struct CASE {
        std::string name;
        bool legal;
    };
    // Blanks, brackets, backslash, double quote and bytes above 0x7f are legal; the slash and
    // control characters, 0x7f among them, are not.
    const CASE cases[] = {
        {"rev_1", true},      {"r$x[y]{z}\\\"", true}, {"a b", true},    {"a^b", false}, {"a&b", false},
        {"a?b", false},       {"a*b", false},          {"a|b", false},   {"a<b", false}, {"a>b", false},
        {"a;b", false},       {"a'b", false},          {"a/b", false},   {"a\nb", false}, {"a\tb", false},
        {"a\x7f", false},     {"a\x01", false},        {"\xc3\xa9t\xc3\xa9", true},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.legal, ACF_MANAGER::is_legal_file_name(c.name.c_str())) << c.name;
    // The text lists the nine punctuation characters only, although the name check refuses the
    // slash and control characters as well.
    EXPECT_STREQ("^&?*|<>;'", ACF_MANAGER::illegal_characters_text());
    EXPECT_TRUE(ACF_MANAGER::directory_has_illegal_characters("/x/a;b"));
    // The directory check is looser than the name check: it accepts slashes and a tab, which a
    // file name may not hold.
    EXPECT_FALSE(ACF_MANAGER::directory_has_illegal_characters("/x/a\tb"));
}

}  // namespace
