// The catalogue archives: lazy loading of one family, the fallback chain to
// larger archives, text and archive loads giving the same catalogue, the
// archive writer and the fastest-part traits recomputed after a load.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "basicutil.h"
#include "catalogue_test_support.h"
#include "dev_catalogue_pdb.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_manager.h"
#include "regressmode.h"
#include "startupopts.h"

namespace {

using BODY = DEV_FAMILY_INFO_MGR_BODY;
// One catalogue serves the whole process, and whatever one test loads is still there for the next.
// A forked child starts from what its parent has loaded at that moment, so tests that expect an
// empty catalogue also depend on no earlier load in the parent.
BODY* body() { return BODY::get_instance(); }
DEV_FAMILY_ENUM family(int f) { return static_cast<DEV_FAMILY_ENUM>(f); }

using cattest::in_child;

// A failed gtest assertion inside a child would be recorded in the child's memory and never reach
// the parent. This prints the condition and makes the enclosing function return false, which
// in_child turns into its result, so it fits only functions returning bool. The do/while form
// makes it one statement, usable under an if or for without braces.
#define CHILD_CHECK(cond)                                                        \
    do {                                                                         \
        if (!(cond)) {                                                           \
            std::fprintf(stderr, "child check failed at line %d: %s\n", __LINE__, #cond); \
            return false;                                                        \
        }                                                                        \
    } while (0)

std::string sample_archive(const std::string& relative) { return std::string(VX_SAMPLE_DDB_DIR) + "/" + relative; }

// A database directory holding copies of the given sample archives.
std::string database_with(const std::vector<std::string>& files) {
    const std::string dir = cattest::make_temp_dir();
    for (const std::string& f : files) {
        const std::size_t slash = f.find('/');
        // The part before the slash is the family folder: "simbrav/ddb_simbrav_parts.ddb" needs
        // "simbrav". The result of mkdir is ignored because two files may share a folder; a folder
        // that is really absent shows up as a failed copy on the next line.
        if (slash != std::string::npos) ::mkdir((dir + "/" + f.substr(0, slash)).c_str(), 0777);
        EXPECT_TRUE(cattest::copy_file(sample_archive(f), dir + "/" + f)) << f;
    }
    return dir;
}

// Checks both directions: each part of the family is loaded and no other part is. It relies on
// peek_desc_of only looking, since get_desc_of would load the very families whose absence is being
// tested. get_family_of has to answer for parts that are not loaded as well.
bool only_family_parts_loaded(int fam) {
    for (int p = 1; p <= 9003; ++p) {
        const bool loaded = body()->peek_desc_of(p) != nullptr;
        if (loaded != (body()->get_family_of(DEV_PART_ENUM(p)) == fam)) return false;
    }
    return true;
}

TEST(CatalogueArchives, ALookupLoadsExactlyOneFamily) {
    struct CASE {
        const char* name;
        // The one lookup that triggers the load. It runs twice in the child, first to load and
        // then to show that the answer stays the same.
        std::function<void()> ask;
        int family;
        BODY::DEV_FAMILY_DATA_TYPE type;
    } cases[] = {
        {"part", [] { body()->get_desc_of(DEV_PART_ENUM(661)); }, 8, BODY::PART_DATA},
        {"last part", [] { body()->get_desc_of(DEV_PART_ENUM(9003)); }, 57, BODY::PART_DATA},
        {"device", [] { body()->get_desc_of(static_cast<DEV_DEVICE_ENUM>(123)); }, 13, BODY::DEVICE_DATA},
        {"operating conditions", [] { body()->get_desc_of(static_cast<DEV_OPERATING_CONDITIONS_ENUM>(1)); }, 7,
         BODY::OPERATING_CONDITIONS_DATA},
        {"family", [] { body()->get_desc_of(family(44)); }, 44, BODY::FAMILY_DATA},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // A child for each row keeps the load of one row from being seen by the next.
        EXPECT_TRUE(in_child([&] {
            gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
            c.ask();
            CHILD_CHECK(body()->get_last_data_type() == c.type);
            for (int f = 1; f <= 57; ++f) {
                const bool loaded = body()->peek_desc_of_family(f) != nullptr;
                // A family descriptor arrives only when it was itself asked for; a part, device or
                // operating conditions lookup leaves all 57 unloaded.
                CHILD_CHECK(loaded == (c.type == BODY::FAMILY_DATA && f == c.family));
            }
            // Parts and operating conditions are loaded together, whichever of the two was asked
            // for, so both rows go through both checks. Only the reported data type tells the two
            // questions apart.
            if (c.type == BODY::PART_DATA || c.type == BODY::OPERATING_CONDITIONS_DATA) {
                CHILD_CHECK(only_family_parts_loaded(c.family));
                for (int o = 1; o <= 275; ++o)
                    CHILD_CHECK((body()->peek_desc_of_operating_conditions(o) != nullptr) ==
                                (body()->get_family_of(static_cast<DEV_OPERATING_CONDITIONS_ENUM>(o)) == c.family));
            }
            // Here too the equivalence is tested both ways over the ids 1 to 520: loaded exactly
            // when the device belongs to the asked family.
            if (c.type == BODY::DEVICE_DATA)
                for (int d = 1; d <= 520; ++d)
                    CHILD_CHECK((body()->peek_desc_of_device(d) != nullptr) ==
                                (body()->get_family_of(static_cast<DEV_DEVICE_ENUM>(d)) == c.family));
            // A second question reads nothing and answers the same pointer.
            const DEV_PART_DESC* first = c.type == BODY::PART_DATA ? body()->peek_desc_of(c.family == 8 ? 661 : 9003)
                                                                   : nullptr;
            c.ask();
            // The pointer taken before the second lookup must still be the answer, so nothing was
            // read again or replaced. The id is chosen by family, 661 for family 8 and otherwise
            // 9003, so a new part row needs its own id here and above.
            if (first) CHILD_CHECK(first == body()->get_desc_of(DEV_PART_ENUM(c.family == 8 ? 661 : 9003)));
            return true;
        }));
    }
}

TEST(CatalogueArchives, FallbackChain) {
    struct CASE {
        const char* name;
        // Each row installs a single archive, so the lookup of part 661 has to get as far as that
        // one.
        std::vector<std::string> installed;
        // The kind of the archive that finally answered, not of the question: a part lookup served
        // by an "info" archive reports ALL_DATA.
        BODY::DEV_FAMILY_DATA_TYPE last_type;
        bool everything;    // the whole catalogue is loaded after one part question
        bool family_whole;  // all four kinds of the family are loaded
        const char* note;   // the regression note left, or null
    } cases[] = {
        {"the family's part archive", {"simbrav/ddb_simbrav_parts.ddb"}, BODY::PART_DATA, false, false, nullptr},
        {"the all-families part archive", {"ddb_cumulative_parts.ddb"}, BODY::PART_DATA, false, false, nullptr},
        {"the family's all-data archive", {"simbrav/ddb_simbrav_info.ddb"}, BODY::ALL_DATA, false, true, nullptr},
        {"only the cumulative all-data archive", {"ddb_cumulative_info.ddb"}, BODY::ALL_DATA, true, true,
         "Full cumulative data loaded for SIMBRAV"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = database_with(c.installed);
        EXPECT_TRUE(in_child([&] {
            gen_set_device_db_fullpath(dir.c_str());
            // Seeding the note lets the check below tell a load that writes no note from one that
            // writes it.
            tst_set_value("General Section", "DEV_FAMILY_INFO_FILE", "unchanged");
            body()->get_desc_of(DEV_PART_ENUM(661));
            CHILD_CHECK(body()->get_last_data_type() == c.last_type);
            // Part 1 belongs to another family than part 661, so it shows whether the load went
            // beyond SIMBRAV. The all-families part archive is named separately because it brings
            // the parts of all families without bringing the whole catalogue, so its "everything"
            // is false.
            CHILD_CHECK((body()->peek_desc_of(1) != nullptr) == (c.everything || c.installed[0] == "ddb_cumulative_parts.ddb"));
            CHILD_CHECK((body()->peek_desc_of_family(8) != nullptr) == c.family_whole);
            // Together with the family descriptor, device 35 shows whether the other kinds came
            // along. Both stay null after a load of a part archive.
            CHILD_CHECK((body()->peek_desc_of_device(35) != nullptr) == c.family_whole);
            std::string note;
            CHILD_CHECK(tst_get_value("General Section", "DEV_FAMILY_INFO_FILE", note));
            CHILD_CHECK(note == (c.note ? c.note : "unchanged"));
            return true;
        }));
    }
}

TEST(CatalogueArchives, NothingInstalledIsTheRequiredFileError) {
    const std::string dir = cattest::make_temp_dir();
    gen_set_device_db_fullpath(dir.c_str());
    tst_set_value("General Section", "DEV_FAMILY_INFO_FILE", "x");
    MSG_CAPTURE capture;
    // The lookup must really go to the disk, which holds only if part 661 has not been loaded in
    // this process; the earlier tests load it in children only. After the archives the text form
    // is tried, and the final error still names the cumulative archive.
    EXPECT_EQ("Required file not installed, " + dir + "/ddb_cumulative_info.ddb",
              cattest::internal_error_of([] { body()->get_desc_of(DEV_PART_ENUM(661)); }));
    EXPECT_TRUE(capture.has_debug("Whoops, " + dir + "/ddb_cumulative_info.ddb is not available! Trying to read from ASCII"));
    std::string note;
    ASSERT_TRUE(tst_get_value("General Section", "DEV_FAMILY_INFO_FILE", note));
    // The note is set although the call ended in the error, so it records which source was tried
    // last.
    EXPECT_EQ("ASCII data loaded for SIMBRAV", note);
}

TEST(CatalogueArchives, PublicLoaderStopsAfterAnAllDataArchive) {
    const std::string dir = database_with({"simbrav/ddb_simbrav_info.ddb"});
    gen_set_device_db_fullpath(dir.c_str());
    // A null path leaves the choice of archive to the loader. Unlike the lookups above this runs
    // in the parent, so family 8 stays loaded for the tests that follow in the same process.
    EXPECT_TRUE(body()->load_data_from_pdb(family(8), nullptr));
    EXPECT_EQ(BODY::ALL_DATA, body()->get_last_data_type());
    EXPECT_NE(nullptr, body()->peek_desc_of(661));
    // Part 1 staying absent shows that the loader was content with the family's archive and did
    // not go on to a cumulative one.
    EXPECT_EQ(nullptr, body()->peek_desc_of(1));
}

TEST(CatalogueArchives, TextAndArchiveLoadsGiveTheSameCatalogue) {
    const std::string dir = cattest::make_temp_dir();
    // The installation's generated text file (read_default_family_data).
    ASSERT_TRUE(in_child([&] {
        // The text load is done in a child so that only its dump comes back. Loaded here, the text
        // catalogue would still be in memory when the archives are read, and the comparison could
        // pass without them.
        return body()->read_default_family_data() &&
               body()->write_family_data(family(58), BODY::ALL_DATA, FIO_PATH(dir + "/text.txt"), 0);
    }));
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    ASSERT_TRUE(body()->load_data_from_pdb(family(58), nullptr));
    // Proves that family 58 with a null path brought in all 9003 parts, so the dump below compares
    // complete catalogues and not two equally short ones.
    for (int p = 1; p <= 9003; ++p) ASSERT_NE(nullptr, body()->peek_desc_of(p)) << p;
    ASSERT_TRUE(body()->write_family_data(family(58), BODY::ALL_DATA, FIO_PATH(dir + "/archive.txt"), 0));
    // Both dumps come from the same writer with the same arguments, so any difference in the text
    // is a difference in the loaded data.
    EXPECT_EQ(cattest::read_file(dir + "/text.txt"), cattest::read_file(dir + "/archive.txt"));
}

TEST(CatalogueArchives, WriterCases) {
    const std::string dir = cattest::make_temp_dir();
    ASSERT_TRUE(body()->read_family_data(FIO_PATH(std::string(VX_TEST_DATA_DIR) + "/catalogue/small.part")));
    const FIO_PATH parts(dir + "/parts.ddb");
    // Only part data is requested, and the three other lists of the bundle must then be null
    // rather than empty.
    ASSERT_TRUE(body()->write_data_to_pdb(family(1), BODY::PART_DATA, &parts, 9));
    DEV_FAMILY_INFO* info = dev_catalogue_read_archive(parts.fullpath());
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(nullptr, info->m_family_data);
    EXPECT_EQ(nullptr, info->m_device_data);
    EXPECT_EQ(nullptr, info->m_operating_conditions_data);
    ASSERT_NE(nullptr, info->m_part_data);
    ASSERT_EQ(6u, info->m_part_data->size());  // 3 null entries, then the 3 parts
    std::vector<DEV_PART_DESC*> entries(info->m_part_data->begin(), info->m_part_data->end());
    EXPECT_EQ(nullptr, entries[0]);
    EXPECT_EQ(nullptr, entries[2]);
    ASSERT_NE(nullptr, entries[3]);
    EXPECT_EQ("UV1K01_PLCC84_C3", std::string(entries[3]->part_name.c_str()));
    EXPECT_EQ(576, entries[3]->dev_resources[0]);
    // The order matters: the descriptors and lists are released through the bundle, which must
    // still exist. Deleting only the bundle would leave the descriptors behind.
    info->delete_descriptors_and_lists();
    delete info;

    const FIO_PATH all(dir + "/all.DDB");
    // Although FAMILY_DATA is asked for, the archive for family 58 holds all four kinds, as the
    // checks below show.
    ASSERT_TRUE(body()->write_data_to_pdb(family(58), BODY::FAMILY_DATA, &all, 9));
    info = dev_catalogue_read_archive(all.fullpath());
    ASSERT_NE(nullptr, info);
    ASSERT_NE(nullptr, info->m_family_data);
    ASSERT_NE(nullptr, info->m_device_data);
    EXPECT_EQ(59u + 1, info->m_family_data->size());
    // The device, part and operating conditions lists are each two longer than the highest id used
    // in the loops above: 520 + 2, 9003 + 2 and 275 + 2.
    EXPECT_EQ(522u, info->m_device_data->size());
    EXPECT_EQ(9005u, info->m_part_data->size());
    EXPECT_EQ(277u, info->m_operating_conditions_data->size());
    info->delete_descriptors_and_lists();
    delete info;
    // An upper-case extension loads.
    EXPECT_TRUE(body()->load_data_from_pdb(family(58), &all));

    const FIO_PATH text(dir + "/x.txt");
    // Writer and loader both check the extension and report a wrong one as an internal error, as
    // they do other wrong arguments such as a compression level of 0.
    EXPECT_EQ("PDB files must have extension \"ddb\"",
              cattest::internal_error_of([&] { body()->write_data_to_pdb(family(1), BODY::ALL_DATA, &text, 9); }));
    EXPECT_EQ("PDB files must have extension \"ddb\"",
              cattest::internal_error_of([&] { body()->load_data_from_pdb(family(1), &text); }));
    EXPECT_EQ("compression_level != 0",
              cattest::internal_error_of([&] { body()->write_data_to_pdb(family(1), BODY::ALL_DATA, &parts, 0); }));
    const FIO_PATH nowhere(dir + "/no/such/dir.ddb");
    MSG_CAPTURE capture;
    // A file that cannot be opened is an ordinary failure: the result is false with a debug line,
    // and no error is raised.
    EXPECT_FALSE(body()->write_data_to_pdb(family(1), BODY::ALL_DATA, &nowhere, 9));
    EXPECT_TRUE(capture.has_debug("Failed opening " + nowhere.fullpath()));
    // A damaged archive raises the persistence library's exception and changes nothing.
    cattest::write_file(dir + "/bad.ddb", "VXPDB\r\n\x1a garbage");
    const FIO_PATH bad(dir + "/bad.ddb");
    EXPECT_THROW(body()->load_data_from_pdb(family(1), &bad), PDB_DATABASE_EXCEPTION);
}

TEST(CatalogueArchives, AsciiModeReadsTheArchivePathAsText) {
    cfg_test_set_value("dev_load_hdr_info_from_ascii", "on");
    // In this mode the extension rule does not apply: a .part path, which would be refused as an
    // archive, is read as text.
    const FIO_PATH path(std::string(VX_TEST_DATA_DIR) + "/catalogue/small.part");
    MSG_CAPTURE capture;
    EXPECT_TRUE(body()->load_data_from_pdb(family(1), &path));
    EXPECT_TRUE(capture.has_debug("ASCII mode. Reading from " + path.fullpath() + " (assumed text file)"));
    EXPECT_NE(nullptr, body()->peek_desc_of(1));
    // Left on, the setting would turn the archive loads of later tests in this process into text
    // reads.
    cfg_test_clear_value("dev_load_hdr_info_from_ascii");
}

TEST(FastestParts, RecomputedAfterAnArchiveLoad) {
    const std::string dir = cattest::make_temp_dir();
    // UV1K01_PLCC84_C3 and UV1K01_PLCC84_C4 share device, package and pin count, so
    // grade 3 beats grade 4 (the stale FASTEST of the slower one is cleared);
    // a NOT_LISTED part never wins, so UV1K01_PLCC44_I4 and UV1K01_PLCC44_M4, of equal
    // grade, both are the fastest listed parts of their package even beside
    // the faster UV1K01_PLCC44_C3; a part without a
    // grade and one with another package file suffix are alone in their group.
    const std::string text =
        "part UV1K01_PLCC84_C4\n\tFAMILY = ULVET1K\n\tDEVICE = UV1K01\n\tPACKAGE = PLCC\n\tPIN_COUNT = 84\n"
        "\tSPEED_GRADE = 4\n\tTRAITS = FASTEST\n\tPART_NAME = \"UV1K01_PLCC84_C4\"\nend\n"
        "part UV1K01_PLCC84_C3\n\tFAMILY = ULVET1K\n\tDEVICE = UV1K01\n\tPACKAGE = PLCC\n\tPIN_COUNT = 84\n"
        "\tSPEED_GRADE = 3\n\tPART_NAME = \"UV1K01_PLCC84_C3\"\nend\n"
        "part UV1K01_PLCC44_C3\n\tFAMILY = ULVET1K\n\tDEVICE = UV1K01\n\tPACKAGE = PLCC\n\tPIN_COUNT = 44\n"
        "\tSPEED_GRADE = 3\n\tTRAITS = NOT_LISTED\n\tPART_NAME = \"UV1K01_PLCC44_C3\"\nend\n"
        "part UV1K01_PLCC44_I4\n\tFAMILY = ULVET1K\n\tDEVICE = UV1K01\n\tPACKAGE = PLCC\n\tPIN_COUNT = 44\n"
        "\tSPEED_GRADE = 4\n\tPART_NAME = \"UV1K01_PLCC44_I4\"\nend\n"
        "part UV1K01_PLCC44_M4\n\tFAMILY = ULVET1K\n\tDEVICE = UV1K01\n\tPACKAGE = PLCC\n\tPIN_COUNT = 44\n"
        "\tSPEED_GRADE = 4\n\tPART_NAME = \"UV1K01_PLCC44_M4\"\nend\n"
        "part UV1K01_PLCC68_C3\n\tFAMILY = ULVET1K\n\tDEVICE = UV1K01\n\tPACKAGE = PLCC\n\tPIN_COUNT = 68\n"
        "\tPART_NAME = \"UV1K01_PLCC68_C3\"\nend\n"
        "part UV1K01_PLCC68_C4\n\tFAMILY = ULVET1K\n\tDEVICE = UV1K01\n\tPACKAGE = PLCC\n\tPIN_COUNT = 68\n"
        "\tSPEED_GRADE = 4\n\tPACKAGE_DDB_FILE_NAME_SUFFIX = \"_b\"\n\tPART_NAME = \"UV1K01_PLCC68_C4\"\nend\n";
    ASSERT_TRUE(body()->read_family_data(FIO_PATH(cattest::write_file(dir + "/f.part", text))));
    const FIO_PATH archive(dir + "/f.ddb");
    // The round trip through an archive is needed because the recomputation under test belongs to
    // the load; the traits are asked for only after it.
    ASSERT_TRUE(body()->write_data_to_pdb(family(1), BODY::PART_DATA, &archive, 9));
    ASSERT_TRUE(body()->load_data_from_pdb(family(1), &archive));
    DEV_PART_MANAGER m;
    const DEV_PART_TRAIT_ENUM fastest = static_cast<DEV_PART_TRAIT_ENUM>(14);
    // Pin count 84 has one winner, grade 3. For 44 the two parts of grade 4 tie and both win. For
    // 68 both parts win because neither competes with the other.
    const struct {
        const char* part;
        bool fastest;
    } expected[] = {{"UV1K01_PLCC84_C4", false}, {"UV1K01_PLCC84_C3", true},  {"UV1K01_PLCC44_C3", false},
                    {"UV1K01_PLCC44_I4", true},  {"UV1K01_PLCC44_M4", true},  {"UV1K01_PLCC68_C3", true},
                    {"UV1K01_PLCC68_C4", true}};
    for (const auto& e : expected)
        EXPECT_EQ(e.fastest, m.test_part_trait_of(dstr_get_dev_part_enum_by_string(e.part), fastest)) << e.part;
}

}  // namespace
