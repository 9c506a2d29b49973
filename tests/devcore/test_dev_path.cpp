// DEV_PATH over a scratch device database: the candidate rows of the family,
// device and part searches, their default names, the device folder and the
// base device, the engineering-sample row, refused kinds and the builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_part_manager.h"
#include "dev_path.h"
#include "devcore_test_support.h"

namespace {

using BODY = DEV_FAMILY_INFO_MGR_BODY;
// Every test works on this one shared instance: build() loads the catalogue text into it during
// SetUp, and the searches then read the names, base devices and traits they need from it.
BODY* body() { return BODY::get_instance(); }

DEV_FAMILY_ENUM family(int f) { return static_cast<DEV_FAMILY_ENUM>(f); }
// Expected file names are in lower case while the catalogue names are taken as
// dstr_get_debug_string gives them, so the name helpers below pass names through here before
// comparing.
std::string lower(const char* s) { return vxtest::lower(s); }

// The catalogue of the tests, built from the first devices and parts of
// family 1 and of family 2 (which takes family 1's file names):
//   d1 plain, FILE_NAME "<d1>.dev"; d2 with base device d1; d3 with base
//   device d1 and USE_VIRTUAL_DEV_NAME_FOR_FDI;
//   p_plain on d1; p_es (engineering sample) on d1; p_own
//   (part-specific files) on d1; p_lp (low power) on d2; p_sfx on d1 with a
//   package-file suffix.
struct WORLD {
    DEV_FAMILY_ENUM f1 = family(1), f2 = family(2);
    // Family 13 keeps its data files under family 14, its internal family.
    DEV_FAMILY_ENUM f13 = family(13), f14 = family(14);
    // Zero means "not found yet". build() relies on that for d13, whose search loop stops as soon
    // as the value is no longer 0, so it needs a fresh WORLD.
    DEV_DEVICE_ENUM d1{}, d2{}, d3{}, d13{};
    DEV_PART_ENUM p_plain{}, p_es{}, p_own{}, p_lp{}, p_sfx{};
    // The package name becomes part of part_base(), and the speed grade names one of the part_info
    // files. Both also go into the catalogue text, so the expected names follow if the values are
    // changed here.
    DEV_PKG_ENUM pkg = static_cast<DEV_PKG_ENUM>(1);
    DEV_SPEED_ENUM speed = static_cast<DEV_SPEED_ENUM>(1);
    // famdir is the directory of family 1 and must end in a separator, because the expected paths
    // are made by appending a relative name directly to it.
    std::string root, famdir;

    std::string dev(DEV_DEVICE_ENUM d) const { return dstr_get_debug_string(d); }
    std::string fam_base() const { return "ddb_" + lower(dstr_get_debug_string(f1)); }
    std::string dev_base(DEV_DEVICE_ENUM d) const { return "ddb_" + lower(dstr_get_debug_string(d)); }
    // A part's files are named after its device, package and pin count, all joined without
    // separators: "ddb_", device, package, "84". The 84 repeats the PIN_COUNT that build() writes
    // for each part, so the two must change together.
    std::string part_base(DEV_DEVICE_ENUM d) const {
        return "ddb_" + lower((dev(d) + dstr_get_debug_string(pkg) + "84").c_str());
    }
    // Only p_own has the trait for part-specific files, so its files carry the name of the part
    // itself instead of the device, package and pin count.
    std::string own_base() const { return "ddb_" + lower(dstr_get_debug_string(p_own)); }
    // The trailing slash lets the result be put straight in front of a file name, both when
    // installing and when stating the expected path.
    std::string folder(DEV_DEVICE_ENUM d) const { return lower(dstr_get_debug_string(d)) + "/"; }

    // Picks the devices and parts, writes their catalogue as text, has the body read it and points
    // the database root into the scratch directory. A failing ASSERT only returns from here, but
    // as this runs within SetUp, googletest then skips the test body.
    void build(const std::string& scratch) {
        std::vector<DEV_DEVICE_ENUM> devices;
        // Numbers are tried in ascending order from 1 until three devices of family 1 are found.
        // The family is asked for before the fixture text is read, so the body must already be
        // able to answer from the device number.
        for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES && devices.size() < 3; ++d)
            if (body()->get_family_of(static_cast<DEV_DEVICE_ENUM>(d)) == f1)
                devices.push_back(static_cast<DEV_DEVICE_ENUM>(d));
        std::vector<DEV_PART_ENUM> parts;
        for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS && parts.size() < 5; ++p)
            if (body()->get_family_of(dev_make_part(p)) == f1) parts.push_back(dev_make_part(p));
        // The counts are checked before the vectors are indexed below. With fewer than three
        // devices or five parts the fixed subscripts would run past the end.
        ASSERT_EQ(3u, devices.size());
        // The first device of family 13 ends the loop through the d13 == 0 condition, and the
        // assertion after it catches the case where there is none.
        for (int d = 1; d <= DEV_CATALOGUE_NUM_DEVICES && static_cast<int>(d13) == 0; ++d)
            if (body()->get_family_of(static_cast<DEV_DEVICE_ENUM>(d)) == f13) d13 = static_cast<DEV_DEVICE_ENUM>(d);
        ASSERT_NE(0, static_cast<int>(d13));
        ASSERT_EQ(5u, parts.size());
        d1 = devices[0], d2 = devices[1], d3 = devices[2];
        p_plain = parts[0], p_es = parts[1], p_own = parts[2], p_lp = parts[3], p_sfx = parts[4];

        const std::string f1n = dstr_get_debug_string(f1), f2n = dstr_get_debug_string(f2);
        std::string text;
        text += "family " + f1n + "\n\tTRAITS = USES_DEV\nend\n";
        // Family 2 gets no files of its own name: the trait together with the base family id makes
        // its searches use family 1's names, which FamilySearch checks.
        text += "family " + f2n + "\n\tTRAITS = USE_BASE_FAMILY_DDB_PATH\n\tBASE_FAMILY_ID = " + f1n + "\nend\n";
        // Nothing in the text links family 13 to family 14. The rsi fallback test depends on that
        // relation being known to the body without help from the fixture.
        text += std::string("family ") + dstr_get_debug_string(f13) + "\n\tBAK_VERSION = 1\nend\n";
        text += std::string("family ") + dstr_get_debug_string(f14) + "\n\tBAK_VERSION = 1\nend\n";
        text += "device " + dev(d13) + "\n\tFAMILY = " + dstr_get_debug_string(f13) + "\n\tBAK_VERSION = 1\nend\n";
        // Only d1 has a FILE_NAME. The two "device" rows of the device table expect exactly this
        // name, without the "ddb_" prefix of the other kinds.
        text += "device " + dev(d1) + "\n\tFAMILY = " + f1n + "\n\tFILE_NAME = \"" + lower(dev(d1).c_str()) +
                ".dev\"\nend\n";
        // d2 has no data beyond its base device, so its rows show what is taken from d1: the
        // device folder and, for pad, the fallback file.
        text += "device " + dev(d2) + "\n\tFAMILY = " + f1n + "\n\tBASE_DEVICE = " + dev(d1) + "\nend\n";
        // d3 has the same base device as d2 and differs by its trait alone, so a different answer
        // for the two in BuildersAndNames can only come from that trait.
        text += "device " + dev(d3) + "\n\tFAMILY = " + f1n + "\n\tBASE_DEVICE = " + dev(d1) +
                "\n\tTRAITS = USE_VIRTUAL_DEV_NAME_FOR_FDI\nend\n";
        // Appends one part block. `extra` goes right before "end", so it must be empty or consist
        // of whole lines that each finish with a newline; otherwise "end" would stick to the last
        // value.
        auto part = [&](DEV_PART_ENUM p, DEV_DEVICE_ENUM d, const std::string& extra) {
            text += std::string("part ") + dstr_get_debug_string(p) + "\n\tFAMILY = " + f1n + "\n\tDEVICE = " +
                    dev(d) + "\n\tPACKAGE = " + dstr_get_debug_string(pkg) + "\n\tPIN_COUNT = 84\n\tSPEED_GRADE = " +
                    dstr_get_debug_string(speed) + "\n" + extra + "end\n";
        };
        part(p_plain, d1, "");
        part(p_es, d1, "\tTRAITS = ENGINEERING_SAMPLE\n");
        part(p_own, d1, "\tTRAITS = USES_PART_SPECIFIC_DEV_FILES\n");
        part(p_lp, d2, "\tTRAITS = IS_LOW_POWER_PART\n");
        // The suffix is given with a capital letter while the expected file has "_rev", so the row
        // for p_sfx also checks that the suffix is put into lower case.
        part(p_sfx, d1, "\tPACKAGE_DDB_FILE_NAME_SUFFIX = \"_Rev\"\n");
        const std::string fixture = devtest::put_file(scratch, "catalogue.part", text);
        ASSERT_TRUE(body()->read_family_data(FIO_PATH(fixture)));
        root = scratch + "/db";
        // The root has to be set before the family directory is asked for, since famdir is derived
        // from it. The prefix check that follows makes sure that the files installed later land
        // below the scratch directory and not in some other database.
        gen_set_device_db_fullpath(root.c_str());
        body()->get_ddb_fullpath_of(f1, &famdir);
        ASSERT_EQ(0, famdir.compare(0, root.size(), root));
    }
};

// googletest makes a new fixture object for each test, so each table row starts with its own
// scratch directory and without files installed by an earlier row. The catalogue body, by
// contrast, is shared and is loaded again each time.
class DevPath : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_scratch.path().empty());
        w.build(m_scratch.path());
    }
    // Installs files below the family directory.
    void install(std::initializer_list<std::string> files) {
        // No contents are passed, as the searches are judged by whether a file exists. A name may
        // include a folder, such as folder(d1) + "x", which is how the tests bring a device folder
        // into being.
        for (const std::string& f : files) devtest::put_file(w.famdir, f);
    }
    std::string in_fam(const std::string& relative) const { return w.famdir + relative; }

    devtest::SCRATCH_DIR m_scratch{"dev_path"};
    WORLD w;
};

// One device-level search: files installed, the kind, the answer and the
// path it leaves (relative to the family directory).
struct DEVICE_CASE {
    const char* what;
    // A function instead of a list, because the table is initialised before any WORLD has been
    // built, and the file names depend on the devices that build() picks. The lambdas in the rows
    // capture nothing, so they convert to plain function pointers.
    std::vector<std::string> (*files)(const WORLD&);
    int device;  // 1..3: d1..d3
    const char* kind;
    bool found;
    // Checked for failed searches too: when nothing is found the path must still hold the default
    // name, so rows with found == false state that name here.
    std::string (*expected)(const WORLD&);
};

// googletest finds this by argument type and prints the row's description when a test fails,
// instead of the bytes of the struct.
void PrintTo(const DEVICE_CASE& c, std::ostream* os) { *os << c.what; }

// Any number other than 1 or 2 gives d3, so a mistyped number in a row is not reported.
DEV_DEVICE_ENUM device_of(const WORLD& w, int n) { return n == 1 ? w.d1 : n == 2 ? w.d2 : w.d3; }

// Rows that install two files show precedence, and rows that install one file show that the
// candidate is accepted at all. To add a rule, install the loser together with the winner; a row
// with the winner alone would pass under any order.
const DEVICE_CASE k_device_cases[] = {
    {"nothing installed gives the database-form default", [](const WORLD&) { return std::vector<std::string>{}; },
     1, "hdr", false, [](const WORLD& w) { return w.dev_base(w.d1) + "_hdr.ddb"; }},
    {"the archive form", [](const WORLD& w) { return std::vector<std::string>{w.dev_base(w.d1) + "_hdr.ddb"}; }, 1,
     "hdr", true, [](const WORLD& w) { return w.dev_base(w.d1) + "_hdr.ddb"; }},
    {"the text form keeps the kind's case", [](const WORLD& w) { return std::vector<std::string>{w.dev_base(w.d1) + ".HDR"}; }, 1, "HDR",
     true, [](const WORLD& w) { return w.dev_base(w.d1) + ".HDR"; }},
    {"archive before text",
     [](const WORLD& w) { return std::vector<std::string>{w.dev_base(w.d1) + ".pad", w.dev_base(w.d1) + "_pad.ddb"}; },
     1, "pad", true, [](const WORLD& w) { return w.dev_base(w.d1) + "_pad.ddb"; }},
    {"a device folder holds the device's files",
     [](const WORLD& w) {
         // An archive normally wins over a text file, yet here the text file is expected. Once the
         // device folder exists the search looks there, and the archive lying directly in the
         // family directory is passed over.
         return std::vector<std::string>{w.dev_base(w.d1) + "_hdr.ddb", w.folder(w.d1) + w.dev_base(w.d1) + ".hdr"};
     },
     1, "hdr", true, [](const WORLD& w) { return w.folder(w.d1) + w.dev_base(w.d1) + ".hdr"; }},
    {"the default lies in the device folder when it exists",
     [](const WORLD& w) { return std::vector<std::string>{w.folder(w.d1) + "other"}; }, 1, "rsi", false,
     [](const WORLD& w) { return w.folder(w.d1) + w.dev_base(w.d1) + "_rsi.ddb"; }},
    {"a device with a base device uses the base device's folder",
     [](const WORLD& w) { return std::vector<std::string>{w.folder(w.d1) + w.dev_base(w.d2) + ".pad"}; }, 2, "pad",
     true, [](const WORLD& w) { return w.folder(w.d1) + w.dev_base(w.d2) + ".pad"; }},
    {"the base device's file is the fallback",
     [](const WORLD& w) { return std::vector<std::string>{w.dev_base(w.d1) + "_pad.ddb"}; }, 2, "pad", true,
     [](const WORLD& w) { return w.dev_base(w.d1) + "_pad.ddb"; }},
    {"but not for hdr", [](const WORLD& w) { return std::vector<std::string>{w.dev_base(w.d1) + "_hdr.ddb"}; }, 2,
     "hdr", false, [](const WORLD& w) { return w.dev_base(w.d2) + "_hdr.ddb"; }},
    {"the device file is FILE_NAME",
     [](const WORLD& w) { return std::vector<std::string>{lower(dstr_get_debug_string(w.d1)) + ".dev"}; }, 1,
     "device", true, [](const WORLD& w) { return lower(dstr_get_debug_string(w.d1)) + ".dev"; }},
    {"a missing device file defaults to FILE_NAME", [](const WORLD&) { return std::vector<std::string>{}; }, 1,
     "device", false, [](const WORLD& w) { return lower(dstr_get_debug_string(w.d1)) + ".dev"; }},
    {"rsi falls back to the family's archive",
     [](const WORLD& w) { return std::vector<std::string>{w.fam_base() + "_rsi.ddb", w.fam_base() + ".rsi"}; }, 1,
     "rsi", true, [](const WORLD& w) { return w.fam_base() + "_rsi.ddb"; }},
    {"then to the family's text", [](const WORLD& w) { return std::vector<std::string>{w.fam_base() + ".rsi"}; }, 1,
     "rsi", true, [](const WORLD& w) { return w.fam_base() + ".rsi"; }},
    {"hdr does not fall back to the family",
     [](const WORLD& w) { return std::vector<std::string>{w.fam_base() + "_hdr.ddb"}; }, 1, "hdr", false,
     [](const WORLD& w) { return w.dev_base(w.d1) + "_hdr.ddb"; }},
};

// Joins the table row to the DevPath fixture. SetUp is inherited, so the WORLD is complete when
// the test body calls the row's functions.
class DevPathDevice : public DevPath, public ::testing::WithParamInterface<DEVICE_CASE> {};

TEST_P(DevPathDevice, FindsTheFirstInstalledCandidate) {
    const DEVICE_CASE& c = GetParam();
    SCOPED_TRACE(c.what);
    // install() takes an initializer list, so the names of the row's vector are handed over one at
    // a time.
    for (const std::string& f : c.files(w)) install({f});
    FIO_PATH path;
    // The last argument is the basic data, which none of the rows needs. Kind "pwr" does need it
    // and ends in an internal error on null, so it has a test of its own and cannot be added to
    // this table.
    EXPECT_EQ(c.found, DEV_PATH::get_existing_device_file_path(device_of(w, c.device), c.kind, &path, nullptr));
    EXPECT_EQ(in_fam(c.expected(w)), path.fullpath());
}

INSTANTIATE_TEST_SUITE_P(Rows, DevPathDevice, ::testing::ValuesIn(k_device_cases), vxtest::CASE_INDEX_NAME());

// Part searches: "pad", "pkg", "part_info" and "hdr".
struct PART_CASE {
    const char* what;
    std::vector<std::string> (*files)(const WORLD&);
    // A pointer to a member, since the part numbers are not known until build() has run. The test
    // resolves it against its own WORLD with `w.*c.part`.
    DEV_PART_ENUM WORLD::*part;
    const char* kind;
    // Lets the "_hhp" names take part in the search. Two rows below install the same pair of files
    // and differ only in this flag.
    bool hhp;
    bool found;
    std::string (*expected)(const WORLD&);
};

// Besides the precedence of names, these rows show which kinds go on from the part to the device
// or the family: pad and part_info do, while pkg stops at the part's own name.
const PART_CASE k_part_cases[] = {
    {"package file of the part base", [](const WORLD& w) { return std::vector<std::string>{w.part_base(w.d1) + "_pkg.ddb"}; },
     &WORLD::p_plain, "pkg", false, true, [](const WORLD& w) { return w.part_base(w.d1) + "_pkg.ddb"; }},
    {"the package-file suffix",
     [](const WORLD& w) { return std::vector<std::string>{w.part_base(w.d1) + "_rev_pkg.ddb"}; }, &WORLD::p_sfx,
     "pkg", false, true, [](const WORLD& w) { return w.part_base(w.d1) + "_rev_pkg.ddb"; }},
    {"pkg has no device fallback", [](const WORLD& w) { return std::vector<std::string>{w.dev_base(w.d1) + "_pkg.ddb"}; },
     &WORLD::p_plain, "pkg", false, false, [](const WORLD& w) { return w.part_base(w.d1) + "_pkg.ddb"; }},
    {"engineering sample prefers its es archive",
     [](const WORLD& w) {
         // The "es" follows the pin count directly, giving a name that ends in "84es_pad.ddb". The
         // ordinary archive is installed as well, to show that the engineering-sample name is
         // tried first.
         return std::vector<std::string>{w.part_base(w.d1) + "_pad.ddb", w.part_base(w.d1) + "es_pad.ddb"};
     },
     &WORLD::p_es, "pad", false, true, [](const WORLD& w) { return w.part_base(w.d1) + "es_pad.ddb"; }},
    {"engineering sample default is the es name", [](const WORLD&) { return std::vector<std::string>{}; },
     &WORLD::p_es, "pad", false, false, [](const WORLD& w) { return w.part_base(w.d1) + "es_pad.ddb"; }},
    {"pad falls back to the device", [](const WORLD& w) { return std::vector<std::string>{w.dev_base(w.d1) + ".pad"}; },
     &WORLD::p_plain, "pad", false, true, [](const WORLD& w) { return w.dev_base(w.d1) + ".pad"; }},
    {"pad default is the part base", [](const WORLD&) { return std::vector<std::string>{}; }, &WORLD::p_plain,
     "pad", false, false, [](const WORLD& w) { return w.part_base(w.d1) + "_pad.ddb"; }},
    {"part-specific files", [](const WORLD& w) { return std::vector<std::string>{w.own_base() + ".pad"}; },
     &WORLD::p_own, "pad", false, true, [](const WORLD& w) { return w.own_base() + ".pad"; }},
    {"part_info of the part comes before the es row",
     [](const WORLD& w) {
         // The winner is a text file and the loser an archive. The more specific name therefore
         // counts before the form; archive before text holds only between two files of the same
         // base name.
         return std::vector<std::string>{"ddb_" + lower(dstr_get_debug_string(w.p_es)) + ".part_info",
                                         w.part_base(w.d1) + "es_part_info.ddb"};
     },
     &WORLD::p_es, "part_info", false, true,
     [](const WORLD& w) { return "ddb_" + lower(dstr_get_debug_string(w.p_es)) + ".part_info"; }},
    {"part_info by speed grade of the device",
     [](const WORLD& w) {
         // The speed grade appears here by its user string, while the catalogue text uses the
         // debug string. Using the wrong one of the two could name a file that the search does not
         // ask for.
         return std::vector<std::string>{w.dev_base(w.d1) + "_" + lower(dstr_get_user_string(w.speed)) +
                                         "_part_info.ddb"};
     },
     &WORLD::p_plain, "part_info", false, true,
     [](const WORLD& w) {
         return w.dev_base(w.d1) + "_" + lower(dstr_get_user_string(w.speed)) + "_part_info.ddb";
     }},
    {"part_info of a low-power part takes the lp name",
     [](const WORLD& w) {
         // p_lp sits on d2, whose base device is d1. The folder is therefore d1's while the file
         // names are d2's, and of the two installed files the one with "_lp" must win.
         return std::vector<std::string>{w.folder(w.d1) + w.dev_base(w.d2) + "_lp.part_info",
                                         w.folder(w.d1) + w.dev_base(w.d2) + ".part_info"};
     },
     &WORLD::p_lp, "part_info", false, true,
     [](const WORLD& w) { return w.folder(w.d1) + w.dev_base(w.d2) + "_lp.part_info"; }},
    {"part_info falls back to the family's hhp file",
     [](const WORLD& w) {
         // With the flag set, the family's hhp archive is taken ahead of the plain family archive,
         // although both exist and no file of the part or its device does.
         return std::vector<std::string>{w.fam_base() + "_hhp_part_info.ddb", w.fam_base() + "_part_info.ddb"};
     },
     &WORLD::p_plain, "part_info", true, true, [](const WORLD& w) { return w.fam_base() + "_hhp_part_info.ddb"; }},
    {"hhp rows only with the flag",
     [](const WORLD& w) {
         // The same two files as in the row above, so the change of result to the plain archive
         // comes from the flag alone.
         return std::vector<std::string>{w.fam_base() + "_hhp_part_info.ddb", w.fam_base() + "_part_info.ddb"};
     },
     &WORLD::p_plain, "part_info", false, true, [](const WORLD& w) { return w.fam_base() + "_part_info.ddb"; }},
    {"part_info default is the part's own name", [](const WORLD&) { return std::vector<std::string>{}; },
     &WORLD::p_plain, "part_info", false, false,
     [](const WORLD& w) { return "ddb_" + lower(dstr_get_debug_string(w.p_plain)) + "_part_info.ddb"; }},
    {"hdr of a part is the device's", [](const WORLD& w) { return std::vector<std::string>{w.dev_base(w.d1) + ".hdr"}; },
     &WORLD::p_plain, "hdr", false, true, [](const WORLD& w) { return w.dev_base(w.d1) + ".hdr"; }},
};

void PrintTo(const PART_CASE& c, std::ostream* os) { *os << c.what; }

class DevPathPart : public DevPath, public ::testing::WithParamInterface<PART_CASE> {};

TEST_P(DevPathPart, FindsTheFirstInstalledCandidate) {
    const PART_CASE& c = GetParam();
    SCOPED_TRACE(c.what);
    for (const std::string& f : c.files(w)) install({f});
    FIO_PATH path;
    // The `.` in `c.part` binds tighter than `.*`, so this picks the member of w that the row
    // names. The last flag is false for all rows; FamilySearch covers what it does when set.
    EXPECT_EQ(c.found, DEV_PATH::get_existing_device_file_path(w.*c.part, c.kind, &path, c.hhp, false));
    EXPECT_EQ(in_fam(c.expected(w)), path.fullpath());
}

INSTANTIATE_TEST_SUITE_P(Rows, DevPathPart, ::testing::ValuesIn(k_part_cases), vxtest::CASE_INDEX_NAME());

TEST_F(DevPath, PartHdrWithoutFileLeavesAnEmptyPath) {
    // The path starts out filled, so the check for an empty path fails if the search merely leaves
    // its argument alone. Other kinds, such as pad, leave a default name after a failed search;
    // hdr of a part clears the path.
    FIO_PATH path("something");
    EXPECT_FALSE(DEV_PATH::get_existing_device_file_path(w.p_plain, "hdr", &path, false, false));
    EXPECT_TRUE(path.empty());
}

TEST_F(DevPath, EngineeringSampleLineAndDebugLines) {
    install({w.part_base(w.d1) + "es_pad.ddb"});
    {
        // The inner block ends this capture before the second one is made, so each set of checks
        // looks only at the messages of its own search.
        MSG_CAPTURE capture;
        FIO_PATH path;
        EXPECT_TRUE(DEV_PATH::get_existing_device_file_path(w.p_es, "pad", &path, false, false));
        EXPECT_TRUE(capture.has_debug("Using ES modifier for pad file"));
        // The line about the ES modifier comes without any switch, whereas the "Checking if" lines
        // need the debug switch that is turned on below.
        EXPECT_FALSE(capture.has_debug("Checking if"));
    }
    // This setting is static and outlives the fixture, so it is reset at the end of the test. The
    // checks in between are EXPECTs, which do not return early and so cannot skip the reset.
    DEV_PATH::set_debug_path_for_test(true);
    MSG_CAPTURE capture;
    FIO_PATH path;
    // Neither d2 nor its base device d1 has a pad file, so the search runs through both and all
    // three kinds of message appear.
    EXPECT_FALSE(DEV_PATH::get_existing_device_file_path(w.d2, "pad", &path, nullptr));
    EXPECT_TRUE(capture.has_debug("Checking if " + in_fam(w.dev_base(w.d2) + "_pad.ddb") +
                                  " exists for pad-type file"));
    EXPECT_TRUE(capture.has_debug(std::string("Trying base device ") + dstr_get_debug_string(w.d1)));
    // The final message names d2, the device that was asked for, although the last candidates
    // tried belonged to d1.
    EXPECT_TRUE(capture.has_debug(std::string("None of the legal pad files for ") + dstr_get_user_string(w.d2) +
                                  " is installed"));
    // The default is that of the last search run: the base device's.
    EXPECT_EQ(in_fam(w.dev_base(w.d1) + "_pad.ddb"), path.fullpath());
    DEV_PATH::set_debug_path_for_test(false);
}

TEST_F(DevPath, FamilySearch) {
    FIO_PATH path;
    // This overload takes an external and an internal family. Passing the same one twice leaves no
    // second name to fall back to.
    EXPECT_FALSE(DEV_PATH::get_existing_device_file_path(w.f1, w.f1, "hdr", &path, nullptr, nullptr));
    EXPECT_EQ(in_fam(w.fam_base() + "_hdr.ddb"), path.fullpath());
    install({w.fam_base() + ".lei"});
    EXPECT_TRUE(DEV_PATH::get_existing_device_file_path(w.f1, w.f1, "lei", &path, nullptr, nullptr));
    EXPECT_EQ(in_fam(w.fam_base() + ".lei"), path.fullpath());
    // part_info rows with pieces: the first piece, then hhp, then the second.
    install({w.fam_base() + "_Xa.part_info", w.fam_base() + "_hhp_part_info.ddb", w.fam_base() + "_yb_part_info.ddb",
             w.fam_base() + "_xa_hs_xcvr_part_info.ddb"});
    // From here on the installed files stay the same and only the arguments change. The text form
    // keeps the piece as given, "_Xa.part_info", and wins over the hhp archive.
    EXPECT_TRUE(DEV_PATH::get_existing_device_file_path(w.f1, w.f1, "part_info", &path, true, false, "Xa", "Yb"));
    EXPECT_EQ(in_fam(w.fam_base() + "_Xa.part_info"), path.fullpath());
    // Setting the second flag puts the "_hs_xcvr" name ahead of the plain "_Xa" one. In the
    // archive form the piece is in lower case: "Xa" becomes "_xa_hs_xcvr_part_info.ddb".
    EXPECT_TRUE(DEV_PATH::get_existing_device_file_path(w.f1, w.f1, "part_info", &path, true, true, "Xa", "Yb"));
    EXPECT_EQ(in_fam(w.fam_base() + "_xa_hs_xcvr_part_info.ddb"), path.fullpath());
    // A null first piece drops its candidates, which brings the hhp archive to the front, still
    // before the file of the second piece.
    EXPECT_TRUE(DEV_PATH::get_existing_device_file_path(w.f1, w.f1, "part_info", &path, true, false, nullptr, "Yb"));
    EXPECT_EQ(in_fam(w.fam_base() + "_hhp_part_info.ddb"), path.fullpath());
    // Without the hhp flag the second piece is next, so "_yb_part_info.ddb" is found.
    EXPECT_TRUE(DEV_PATH::get_existing_device_file_path(w.f1, w.f1, "part_info", &path, false, false, nullptr, "Yb"));
    EXPECT_EQ(in_fam(w.fam_base() + "_yb_part_info.ddb"), path.fullpath());
    // A family with USE_BASE_FAMILY_DDB_PATH names its files after its base
    // family, in its own directory.
    std::string f2dir;
    body()->get_ddb_fullpath_of(w.f2, &f2dir);
    EXPECT_FALSE(DEV_PATH::get_existing_device_file_path(w.f2, w.f2, "hdr", &path, nullptr, nullptr));
    EXPECT_EQ(f2dir + w.fam_base() + "_hdr.ddb", path.fullpath());
}

TEST_F(DevPath, InstalledFollowsTheFamilyBasicData) {
    // Family 1 of the fixture uses the device files.
    const DEV_FAMILY_TRAIT_ENUM installed = static_cast<DEV_FAMILY_TRAIT_ENUM>(9);
    // The same manager object answers before and after the file is installed, so a remembered
    // first answer would make the second check fail.
    DEV_FAMILY_MANAGER families;
    EXPECT_FALSE(families.test_trait_of(w.f1, installed));
    install({w.fam_base() + ".hdr"});
    EXPECT_TRUE(families.test_trait_of(w.f1, installed));
    // A device counts as installed with its device file and its basic data.
    DEV_PART_MANAGER parts;
    install({lower(dstr_get_debug_string(w.d1)) + ".dev"});
    // The device file alone is not enough. The family's hdr file from above is present too, but
    // hdr does not fall back to the family, so the device's own is still missing.
    EXPECT_FALSE(parts.device_is_installed(w.d1, DEV_PART_INVALID));
    install({w.dev_base(w.d1) + "_hdr.ddb"});
    EXPECT_TRUE(parts.device_is_installed(w.d1, DEV_PART_INVALID));
    EXPECT_TRUE(parts.device_pgm_basic_info_exist(w.d1));
}

TEST_F(DevPath, RsiFallsBackToTheInternalFamily) {
    std::string dir13;
    body()->get_ddb_fullpath_of(w.f13, &dir13);
    const std::string base14 = "ddb_" + lower(dstr_get_debug_string(w.f14));
    const std::string base13 = "ddb_" + lower(dstr_get_debug_string(w.f13));
    // A decoy: the archive under family 13's own name lies in the right directory but must not be
    // accepted. The candidates are named after family 14.
    devtest::put_file(dir13, base13 + "_rsi.ddb");
    FIO_PATH path;
    EXPECT_FALSE(DEV_PATH::get_existing_device_file_path(w.d13, "rsi", &path, nullptr));
    // The file carries family 14's name but lies in family 13's directory. Once its text form is
    // there the search succeeds, and the archive added afterwards takes over from it.
    devtest::put_file(dir13, base14 + ".rsi");
    EXPECT_TRUE(DEV_PATH::get_existing_device_file_path(w.d13, "rsi", &path, nullptr));
    EXPECT_EQ(dir13 + base14 + ".rsi", path.fullpath());
    devtest::put_file(dir13, base14 + "_rsi.ddb");
    EXPECT_TRUE(DEV_PATH::get_existing_device_file_path(w.d13, "rsi", &path, nullptr));
    EXPECT_EQ(dir13 + base14 + "_rsi.ddb", path.fullpath());
}

TEST_F(DevPath, PowerFileNamedByTheBasicData) {
    DEV_BASIC_INFO info(new DEV_BASIC_INFO_BODY);
    FIO_PATH path;
    // The basic data is present but names no power file yet, so this is an ordinary miss and not
    // the internal error that a null pointer gives.
    EXPECT_FALSE(DEV_PATH::get_existing_device_file_path(w.d1, "pwr", &path, &info));
    // The stored name is turned into a file name with the "ddb_" prefix and in lower case:
    // "Supply9" gives "ddb_supply9.pwr".
    info.get_body()->set_string_data(static_cast<DEV_BASIC_INFO_STRING_DATA_ENUM>(14), "Supply9");
    install({"ddb_supply9.pwr"});
    EXPECT_TRUE(DEV_PATH::get_existing_device_file_path(w.d1, "pwr", &path, &info));
    EXPECT_EQ(in_fam("ddb_supply9.pwr"), path.fullpath());
    // The earlier file stays installed, so this shows that the device's own archive is tried
    // before the file named by the basic data.
    install({w.dev_base(w.d1) + "_pwr.ddb"});
    EXPECT_TRUE(DEV_PATH::get_existing_device_file_path(w.d1, "pwr", &path, &info));
    EXPECT_EQ(in_fam(w.dev_base(w.d1) + "_pwr.ddb"), path.fullpath());
}

TEST_F(DevPath, BrokenArgumentsAreInternalErrors) {
    FIO_PATH path;
    // One value for each end of the accepted range: 0 is refused by the lower bound and 521 by the
    // upper one.
    const DEV_DEVICE_ENUM none = static_cast<DEV_DEVICE_ENUM>(0), generic = static_cast<DEV_DEVICE_ENUM>(521);
    const struct {
        // The lambdas capture by reference, so `path`, `none` and `generic` must outlive the
        // table; all of them are locals of this test.
        std::function<void()> call;
        std::string text;
    } cases[] = {
        {[&] { DEV_PATH::get_existing_device_file_path(w.d1, "pkg", &path, nullptr); },
         "pkg device file type not supported by get_existing_device_file_path for device"},
        {[&] { DEV_PATH::get_existing_device_file_path(w.d1, "lei", &path, nullptr); },
         "lei device file type not supported by get_existing_device_file_path for device"},
        {[&] { DEV_PATH::get_existing_device_file_path(w.p_plain, "device", &path, false, false); },
         "device device file type not supported by get_existing_device_file_path for part"},
        {[&] { DEV_PATH::get_existing_device_file_path(w.f1, w.f1, "device", &path, nullptr, nullptr); },
         "device device file type not supported by get_existing_device_file_path for family"},
        {[&] { DEV_PATH::get_existing_device_file_path(w.d1, "pwr", &path, nullptr); }, "basic_info"},
        {[&] { DEV_PATH::get_existing_device_file_path(none, "hdr", &path, nullptr); }, "device > DEV_DEVICE_INVALID"},
        {[&] { DEV_PATH::get_existing_device_file_path(generic, "hdr", &path, nullptr); },
         "device < DEV_DEVICE_GENERIC"},
        {[&] { DEV_PATH::get_existing_device_file_path(w.d1, "hdr", nullptr, nullptr); }, "ret_path != NULL"},
        {[&] { DEV_PATH::get_existing_device_file_path(w.d1, nullptr, &path, nullptr); }, "file_type_str != NULL"},
        {[&] { DEV_PATH::get_existing_device_file_path(DEV_PART_INVALID, "pad", &path, false, false); },
         "part > DEV_PART_INVALID"},
        {[&] { DEV_PATH::get_existing_device_file_path(DEV_PART_GENERIC, "pad", &path, false, false); },
         "part < DEV_PART_GENERIC"},
        {[&] { DEV_PATH::get_existing_device_file_path(family(58), w.f1, "hdr", &path, nullptr, nullptr); },
         "external_family < DEV_FAMILY_GENERIC"},
        {[&] { DEV_PATH::get_existing_device_file_path(w.f1, family(0), "hdr", &path, nullptr, nullptr); },
         "internal_family > DEV_FAMILY_INVALID"},
        {[&] { DEV_PATH::build_family_level_file_path(family(0), "x", &path, true); },
         "external_family_enum > DEV_FAMILY_INVALID"},
        {[&] { DEV_PATH::get_device_name_for_fdi_cache(none); }, "DEVICE_ENUM != DEV_DEVICE_INVALID"},
    };
    // The whole message is compared, including the wording of the failed condition, so renaming a
    // parameter in a checked condition changes the expected text too.
    for (const auto& c : cases) EXPECT_EQ(c.text, devtest::internal_error_of(c.call));
}

TEST_F(DevPath, BuildersAndNames) {
    FIO_PATH path;
    // The last argument decides about the extension: "Delay" gives "ddb_delay.ddb" with true and
    // "ddb_delay" with false. The family's name does not enter the result.
    DEV_PATH::build_family_level_file_path(w.f1, "Delay", &path, true);
    EXPECT_EQ(in_fam("ddb_delay.ddb"), path.fullpath());
    DEV_PATH::build_family_level_file_path(w.f1, "Delay", &path, false);
    EXPECT_EQ(in_fam("ddb_delay"), path.fullpath());
    // The folder must exist before the next call, which is made for d2 and is expected to land in
    // the folder of its base device d1.
    install({w.folder(w.d1) + "x"});
    DEV_PATH::build_device_level_file_path(w.f1, w.d2, "Model", &path);
    EXPECT_EQ(in_fam(w.folder(w.d1) + "ddb_model"), path.fullpath());
    // Device 0 is accepted here, unlike in the searches, and gives a path directly in the family
    // directory.
    DEV_PATH::build_device_level_file_path(w.f1, static_cast<DEV_DEVICE_ENUM>(0), "Model", &path);
    EXPECT_EQ(in_fam("ddb_model"), path.fullpath());
    DEV_PATH::get_ddb_path_of(w.f1, &path);
    EXPECT_EQ(w.famdir, path.fullpath());

    EXPECT_EQ(dstr_get_debug_string(w.d1), DEV_PATH::get_device_name_for_fdi_cache(w.d1));
    // d2 is reported under its base device's name, while d3, which has the same base device, keeps
    // its own name because of its trait.
    EXPECT_EQ(dstr_get_debug_string(w.d1), DEV_PATH::get_device_name_for_fdi_cache(w.d2));
    EXPECT_EQ(dstr_get_debug_string(w.d3), DEV_PATH::get_device_name_for_fdi_cache(w.d3));
}

// Needs no fixture, as only the spelling of the path is judged and none of these files exists. The
// extension must belong to the last component: "/x.ddb/b" is refused, and so is "ddb" without a
// dot.
TEST(DevPathPdbFile, ExtensionDdbInAnyCase) {
    const struct {
        const char* path;
        bool pdb;
    } cases[] = {{"/a/b.ddb", true}, {"b.DDB", true}, {"b.Ddb", true}, {"b.ddbx", false},
                 {"b.hdr", false},   {"ddb", false},  {"/x.ddb/b", false}};
    for (const auto& c : cases) EXPECT_EQ(c.pdb, DEV_PATH::is_pdb_file(FIO_PATH(c.path))) << c.path;
}

}  // namespace
