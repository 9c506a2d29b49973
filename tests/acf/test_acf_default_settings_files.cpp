// Tests of the default-settings files: the installation's file with the
// history of changed defaults, a revision's file that keeps the values of
// its older version, the version texts that decide whether it is written,
// files that exist never rewritten, and the change table itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "acf_assignment.h"
#include "acf_default_changes.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "acf_no_project.h"
#include "acf_table.h"
#include "acf_test_support.h"
#include "basicutil.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "vx_test_support.h"

namespace {

const std::string k_data = ACF_TEST_DATA_DIR;

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> lines_of(const std::string& text) { return vxtest::split(text, '\n'); }

bool has_line(const std::string& text, const std::string& line) {
    for (const std::string& l : lines_of(text))
        if (l == line) return true;
    return false;
}

// The lines of `text` that start with `prefix`.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines_of(text))
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
}

class AcfDefaultSettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        acftest::setup_without_project();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        gen_test_set_clock(1798761600);  // 2027-01-01 00:00:00
        dir = vxtest::make_temp_dir("acf_defaults");
        gen_test_set_module_path((dir + "/lib").c_str());
    }
    void TearDown() override {
        gen_test_set_module_path(nullptr);
        gen_test_set_clock(-1);
    }
    std::string dir;
};

TEST_F(AcfDefaultSettingsFiles, TheInstallationFileListsDefaultsAndTheirHistory) {
    std::string path;
    ASSERT_TRUE(acf_write_default_settings_file(dir, nullptr, 0, 0, nullptr, &path));
    EXPECT_EQ(dir + "/assignment_defaults.vdf", path);
    const std::string text = vxtest::read_file(path);

    // The notes and the history, as written with the fixed clock.
    const std::size_t from = text.find("#\n# Note:");
    const std::size_t to = text.find("\n\nset_global_assignment");
    ASSERT_NE(std::string::npos, from);
    ASSERT_NE(std::string::npos, to);
    EXPECT_EQ(vxtest::read_file(k_data + "/golden_default_history.txt"), text.substr(from, to + 2 - from));

    // Values with blanks are quoted, plain ones are not; catalogue values
    // keep their case; every line ends with a line break.
    EXPECT_TRUE(has_line(text, "set_global_assignment -name FAMILY \"Tornal IV GX\""));
    EXPECT_TRUE(has_line(text, "set_global_assignment -name SMART_RECOMPILE Off"));
    EXPECT_EQ('\n', text.back());
    // Per-family defaults name their family; skipped families appear nowhere.
    EXPECT_TRUE(has_line(text, "set_global_assignment -name OPTIMIZE_HOLD_TIMING \"IO Paths and Minimum TPD Paths\" "
                               "-family \"Veltor II\""));
    for (int f = 0; f < 58; ++f) {
        const DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(f);
        if (!acf_is_family_skipped_in_defaults_file(family) || dstr_get_user_string(family) == nullptr) continue;
        const std::string name = std::string("\"") + dstr_get_user_string(family) + "\"";
        EXPECT_EQ(std::string::npos, text.find("-family " + name)) << name;
        EXPECT_EQ(std::string::npos, text.find("device family " + name)) << name;
    }
    // No line carries a value over.
    EXPECT_EQ(std::string::npos, text.find(" -value "));

    // Written once: an existing file is left as it is.
    vxtest::write_file(path, "# mine\n");
    EXPECT_FALSE(acf_write_default_settings_file(dir, nullptr, 0, 0, nullptr));
    EXPECT_EQ("# mine\n", vxtest::read_file(path));
}

TEST_F(AcfDefaultSettingsFiles, ARevisionFileKeepsTheOldestChangeSinceItsVersion) {
    struct CASE {
        const char* old_text;
        const char* smart_recompile;  // the line of SMART_RECOMPILE
        const char* fitter_effort;
    };
    const CASE cases[] = {
        {"4.5", "set_global_assignment -name SMART_RECOMPILE -value OFF",
         "set_global_assignment -name FITTER_EFFORT On"},
        {"4.2", "set_global_assignment -name SMART_RECOMPILE -value NORMAL",
         "set_global_assignment -name FITTER_EFFORT On"},
        {"4.0", "set_global_assignment -name SMART_RECOMPILE -value NORMAL",
         "set_global_assignment -name FITTER_EFFORT -value \"STANDARD FIT\""},
        {"5.1", "set_global_assignment -name SMART_RECOMPILE Off", "set_global_assignment -name FITTER_EFFORT On"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.old_text);
        const std::string sub = vxtest::make_temp_dir(std::string("acf_defaults_") + c.old_text);
        double base = 0;
        const double version = acf_parse_version_text(c.old_text, &base);
        MSG_CAPTURE capture;
        std::string path;
        ASSERT_TRUE(acf_write_default_settings_file(sub, "rev_a", version, base, c.old_text, &path));
        EXPECT_EQ(sub + "/rev_a_assignment_defaults.vdf", path);
        const std::string text = vxtest::read_file(path);
        EXPECT_EQ(std::vector<std::string>{c.smart_recompile},
                  lines_starting(text, "set_global_assignment -name SMART_RECOMPILE "));
        EXPECT_EQ(std::vector<std::string>{c.fitter_effort},
                  lines_starting(text, "set_global_assignment -name FITTER_EFFORT "));
        EXPECT_EQ(std::string::npos, text.find("# Default value changes:"));
        ASSERT_EQ(1u, capture.posted().size());
        EXPECT_EQ(125068, capture.posted()[0].id);
        EXPECT_NE(std::string::npos, capture.posted()[0].text.find("\"rev_a\" was previously opened in Vornexa "
                                                                   "software version " +
                                                                   std::string(c.old_text)));
        EXPECT_NE(std::string::npos, capture.posted()[0].text.find(path));
    }
}

TEST_F(AcfDefaultSettingsFiles, VersionTextsDecideWhetherTheRevisionFileIsWritten) {
    double base = -1;
    EXPECT_DOUBLE_EQ(13.0, acf_parse_version_text("13.0", &base));
    EXPECT_DOUBLE_EQ(13.0, base);
    EXPECT_DOUBLE_EQ(13.01, acf_parse_version_text("13.0 SP1", &base));
    EXPECT_DOUBLE_EQ(13.0, base);
    EXPECT_DOUBLE_EQ(0.0, acf_parse_version_text("", &base));
    EXPECT_DOUBLE_EQ(0.0, acf_parse_version_text(nullptr));

    ACF_MANAGER_STORAGE_REAL storage((dir + "/chip_top.vpf").c_str(), "rev_a", nullptr, true);
    const std::string file = dir + "/rev_a_assignment_defaults.vdf";
    {
        // Equal, older, unknown: nothing written, nothing posted.
        MSG_CAPTURE capture;
        storage.write_assignment_defaults_file("13.0 SP1", "13.0 SP1");
        storage.write_assignment_defaults_file("13.0 SP1", "13.0");
        storage.write_assignment_defaults_file("", "13.0");
        storage.write_assignment_defaults_file("13.0", nullptr);
        EXPECT_FALSE(exists(file));
        EXPECT_TRUE(capture.posted().empty());
        EXPECT_FALSE(storage.get_converted_flag());
    }
    {
        MSG_CAPTURE capture;
        storage.write_assignment_defaults_file("13.0", "13.0 SP1");
        EXPECT_TRUE(exists(file));
        EXPECT_TRUE(storage.get_converted_flag());
        ASSERT_EQ(1u, capture.posted().size());
        EXPECT_EQ(125068, capture.posted()[0].id);
    }
    {
        // The file exists: not rewritten; the user is told where the changes are.
        vxtest::write_file(file, "# kept\n");
        MSG_CAPTURE capture;
        storage.write_assignment_defaults_file("12.1", "13.0 SP1");
        EXPECT_EQ("# kept\n", vxtest::read_file(file));
        EXPECT_FALSE(storage.get_converted_flag());
        ASSERT_EQ(1u, capture.posted().size());
        EXPECT_EQ(125069, capture.posted()[0].id);
        EXPECT_NE(std::string::npos, capture.posted()[0].text.find(dir + "/lib/assignment_defaults.vdf"));
    }
}

// ---- the defaults of a revision ----------------------------------------------------------------------

class AcfRevisionDefaults : public AcfDefaultSettingsFiles {
protected:
    void SetUp() override {
        AcfDefaultSettingsFiles::SetUp();
        ::mkdir((dir + "/lib").c_str(), 0777);
    }
    // A new storage of revision rev_a in the test directory (its defaults
    // are loaded on the first question).
    ACF_MANAGER_STORAGE_REAL* open_revision() {
        storage = std::make_unique<ACF_MANAGER_STORAGE_REAL>((dir + "/chip_top.vpf").c_str(), "rev_a", nullptr, true);
        manager = std::make_unique<ACF_REVISION_MANAGER>(storage.get());
        return storage.get();
    }
    void TearDown() override {
        storage.reset();
        manager.reset();
        AcfDefaultSettingsFiles::TearDown();
    }
    static void expect_invariants_and_unlock(ACF_MANAGER_STORAGE_REAL* s) {
        std::string why;
        EXPECT_TRUE(s->verify_invariants(&why)) << why;
        s->write_unlock();
    }
    std::unique_ptr<ACF_MANAGER_STORAGE_REAL> storage;
    std::unique_ptr<ACF_REVISION_MANAGER> manager;
    static std::string value_of(ACF_MANAGER_STORAGE_REAL& s, ACF_VARIABLE_TYPE_ENUM variable,
                                const char* section = nullptr, bool entity = false, int family = 58) {
        const char* v = s.get_assignment_default_value(variable, section, entity, static_cast<DEV_FAMILY_ENUM>(family));
        return v ? v : "(null)";
    }
};

TEST_F(AcfRevisionDefaults, TheCatalogueAnswersWithoutFilesAndTheRevisionNamesTheTopLevelEntity) {
    ACF_MANAGER_STORAGE_REAL* s = open_revision();
    EXPECT_EQ("Off", value_of(*s, ACF_VARIABLE_TYPE_SMART_RECOMPILE));
    EXPECT_EQ("Tornal IV GX", value_of(*s, ACF_VARIABLE_TYPE_FAMILY));
    EXPECT_EQ("(null)", value_of(*s, ACF_VARIABLE_TYPE_SMART_RECOMPILE, nullptr, true));
    EXPECT_EQ("IO Paths and Minimum TPD Paths", value_of(*s, ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING, nullptr, false, 6));
    EXPECT_EQ("rev_a", value_of(*s, ACF_VARIABLE_TYPE_ROOT));
    EXPECT_EQ("(null)", value_of(*s, static_cast<ACF_VARIABLE_TYPE_ENUM>(0)));
    EXPECT_FALSE(s->get_default_records().empty());
}

TEST_F(AcfRevisionDefaults, LaterDefaultSettingsFilesOverrideEarlierOnes) {
    vxtest::write_file(dir + "/lib/assignment_defaults.vdf",
                       "set_global_assignment -name FITTER_EFFORT Off\n"
                       "set_global_assignment -name SMART_RECOMPILE On\n");
    vxtest::write_file(dir + "/assignment_defaults.vdf",
                       "set_global_assignment -name FITTER_EFFORT SERIES_25_OHMS_WITHOUT_CALIBRATION\n");
    vxtest::write_file(dir + "/rev_a_assignment_defaults.vdf",
                       "# a comment line\n"
                       "set_global_assignment -name OPTIMIZE_HOLD_TIMING Off -family \"Veltor II\"\n"
                       "set_global_assignment -name SMART_RECOMPILE Off -entity ?\n");
    ACF_MANAGER_STORAGE_REAL* s = open_revision();
    // Values read from the files are held as the storage holds values.
    EXPECT_EQ("SERIES_25_OHMS_WITHOUT_CALIBRATION", value_of(*s, ACF_VARIABLE_TYPE_FITTER_EFFORT));
    EXPECT_EQ("ON", value_of(*s, ACF_VARIABLE_TYPE_SMART_RECOMPILE));
    // A line naming a family changes that family's default only.
    EXPECT_EQ("OFF", value_of(*s, ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING, nullptr, false, 6));
    EXPECT_EQ("All Paths", value_of(*s, ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING, nullptr, false, 4));
    // An entity-level line with no catalogue default becomes a default of its own.
    EXPECT_EQ("OFF", value_of(*s, ACF_VARIABLE_TYPE_SMART_RECOMPILE, nullptr, true));
}

TEST_F(AcfRevisionDefaults, ALineWithoutFamilyChangesTheFirstFittingRecord) {
    // OPTIMIZE_HOLD_TIMING has no all-families default: the first family's record changes.
    vxtest::write_file(dir + "/rev_a_assignment_defaults.vdf", "set_global_assignment -name OPTIMIZE_HOLD_TIMING Off\n");
    ACF_MANAGER_STORAGE_REAL* s = open_revision();
    const auto& records = s->get_default_records();
    auto range = records.equal_range(ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING);
    ASSERT_NE(range.first, range.second);
    EXPECT_STREQ("OFF", range.first->second->value());
    EXPECT_EQ(1, static_cast<int>(range.first->second->family));
    int for_all = 0;
    for (auto it = range.first; it != range.second; ++it) for_all += it->second->family == 58;
    EXPECT_EQ(0, for_all);  // no record was added for all families
}

TEST_F(AcfRevisionDefaults, AGlobalQueryFallsBackOnADefaultAssignmentMadeOnce) {
    ACF_MANAGER_STORAGE_REAL* s = open_revision();
    ASSERT_TRUE(s->write_lock(true));
    ACF_MGR_INPUT_PARAMETERS q;
    q.set_variable_type(ACF_VARIABLE_TYPE_SMART_RECOMPILE);
    // The global defaults were entered at load: found without asking for one.
    ACF_ASSIGNMENT* entered = s->get_assignment_ptr(&q, true, false, false);
    ASSERT_NE(nullptr, entered);
    ACF_ASSIGNMENT* a = s->get_assignment_ptr(&q, true, false, true);
    EXPECT_EQ(entered, a);
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->is_default_value());
    EXPECT_FALSE(a->has_changed());
    EXPECT_STREQ("OFF", a->get_unmodified_value(true));
    EXPECT_EQ(a, s->get_assignment_ptr(&q, true, false, true));  // the same object again
    ACF_ASSIGNMENT_LIST coll;
    s->get_assignment_coll(&q, true, false, &coll, true);
    EXPECT_EQ((ACF_ASSIGNMENT_LIST{a}), coll);  // found in the index, not added twice
    // Instance queries and queries with arguments get no default.
    ACF_MGR_INPUT_PARAMETERS with_argument(q);
    with_argument.add_argument(ACF_ARGUMENT_TYPE_FAMILY, "Veltor II");
    EXPECT_EQ(nullptr, s->get_assignment_ptr(&with_argument, true, false, true));
    // A variable without a default gets none.
    q.set_variable_type(ACF_VARIABLE_TYPE_SEARCH_PATH);
    EXPECT_EQ(nullptr, s->get_assignment_ptr(&q, true, false, true));
    expect_invariants_and_unlock(s);
}

TEST_F(AcfRevisionDefaults, AnExplicitValueReplacesTheFamilyDefaults) {
    ACF_MANAGER_STORAGE_REAL* s = open_revision();
    ASSERT_TRUE(s->write_lock(true));
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_FAMILY);
    p.set_value_string("Veltor II");
    ASSERT_NE(nullptr, s->set_assignment(&p, false, true, false, true, nullptr, true, false, false, false));
    ACF_MGR_INPUT_PARAMETERS q;
    q.set_variable_type(ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING);
    ACF_ASSIGNMENT_LIST defaults;
    s->get_default_assignments(ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING, nullptr, nullptr, nullptr, &defaults, true);
    ASSERT_EQ(1u, defaults.size());  // the project family's default only
    EXPECT_TRUE(defaults.front()->is_default_value());
    EXPECT_STREQ("IO PATHS AND MINIMUM TPD PATHS", defaults.front()->get_unmodified_value(true));

    p.set_variable_type(ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING);
    p.set_value_string("All Paths");
    ACF_ASSIGNMENT* mine = s->set_assignment(&p, false, true, false, true, nullptr, true, false, false, false);
    ASSERT_NE(nullptr, mine);
    EXPECT_FALSE(mine->is_default_value());
    ACF_ASSIGNMENT_LIST left;
    s->get_default_assignments(ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING, nullptr, nullptr, nullptr, &left, false);
    for (const ACF_ASSIGNMENT* a : left) EXPECT_FALSE(a->is_default_value() && !a->is_removed());
    EXPECT_EQ(mine, s->get_assignment_ptr(&q, true, false, true));
    expect_invariants_and_unlock(s);
}

TEST_F(AcfRevisionDefaults, TheFileOfAnOlderVersionKeepsItsDefaults) {
    ACF_MANAGER_STORAGE_REAL* s = open_revision();
    EXPECT_EQ("Off", value_of(*s, ACF_VARIABLE_TYPE_ENABLE_BENEFICIAL_SKEW_OPTIMIZATION));
    s->write_assignment_defaults_file("8.5", "13.0");
    ASSERT_TRUE(s->get_converted_flag());
    s = open_revision();
    // Changed in 9.0 to "On": the revision keeps the value of that change.
    EXPECT_EQ("ON", value_of(*s, ACF_VARIABLE_TYPE_ENABLE_BENEFICIAL_SKEW_OPTIMIZATION));
    EXPECT_EQ("Off", value_of(*s, ACF_VARIABLE_TYPE_SMART_RECOMPILE));  // changed before 8.5
}

TEST_F(AcfRevisionDefaults, AQuestionMarkIdentifierChangesTheDefaultOfEveryIdentifier) {
    vxtest::write_file(dir + "/rev_a_assignment_defaults.vdf",
                       "set_global_assignment -name OMBRIX20K_CLIQUE_TYPE Off -section_id ?\n");
    ACF_MANAGER_STORAGE_REAL* s = open_revision();
    EXPECT_EQ("OFF", value_of(*s, ACF_VARIABLE_TYPE_CLIQUE_TYPE_OMBRIX20K, "group_a"));
    EXPECT_EQ("OFF", value_of(*s, ACF_VARIABLE_TYPE_CLIQUE_TYPE_OMBRIX20K, ""));
    EXPECT_EQ("(null)", value_of(*s, ACF_VARIABLE_TYPE_CLIQUE_TYPE_OMBRIX20K));  // a section default only
    EXPECT_EQ(1u, s->get_default_records().count(ACF_VARIABLE_TYPE_CLIQUE_TYPE_OMBRIX20K));
}

TEST_F(AcfRevisionDefaults, TheBuildsInstallationFileReadsBackCleanly) {
    // The file the build wrote beside the libraries: every line is read and
    // merges into its catalogue record, and nothing is reported.
    const std::size_t catalogue = open_revision()->get_default_records().size();  // no files
    gen_test_set_module_path(nullptr);
    ASSERT_TRUE(exists(gen_get_module_path() + "/assignment_defaults.vdf"));
    MSG_CAPTURE capture;
    ACF_MANAGER_STORAGE_REAL* s = open_revision();
    EXPECT_EQ(catalogue, s->get_default_records().size());
    s->post_deferred_messages();
    EXPECT_TRUE(capture.posted().empty()) << capture.posted().front().text;
    EXPECT_EQ("Off", value_of(*s, ACF_VARIABLE_TYPE_SMART_RECOMPILE));
}

TEST(AcfDefaultChangeTable, RowsOfAVariableAndFamilyAreAdjacentAndNewestFirst) {
    ASSERT_EQ(99, acf_default_change_count);
    EXPECT_EQ(0, static_cast<int>(acf_default_change_table[acf_default_change_count].variable));
    for (int i = 1; i < acf_default_change_count; ++i) {
        const ACF_DEFAULT_CHANGE_INFO& a = acf_default_change_table[i - 1];
        const ACF_DEFAULT_CHANGE_INFO& b = acf_default_change_table[i];
        if (a.variable == b.variable && a.family == b.family && a.takes_entity == b.takes_entity) {
            EXPECT_GT(a.version, b.version) << i;
        }
    }
}

// The table holds its texts as offsets into one character array: every row
// reads back, text for text, as the registry table it is generated from.
TEST(AcfDefaultChangeTable, EveryRowReadsAsItsRegistryRow) {
    std::map<std::string, int> variables, families{{"ANY", 58}};
    for (const auto& r : acftest::registry_rows("acf/variables.tsv")) variables[r.at(1)] = std::stoi(r.at(0));
    for (const auto& r : acftest::registry_rows("dev_family_enum.tsv")) families[r.at(1)] = std::stoi(r.at(0));
    const auto rows = acftest::registry_rows("acf/default_changes.tsv");
    ASSERT_EQ(static_cast<std::size_t>(acf_default_change_count), rows.size());
    for (int i = 0; i < acf_default_change_count; ++i) {
        const ACF_DEFAULT_CHANGE_INFO& c = acf_default_change_table[i];
        const std::vector<std::string>& r = rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + r.at(0) + " " + r.at(1));
        EXPECT_EQ(variables.at(r.at(0)), static_cast<int>(c.variable));
        EXPECT_EQ(r.at(1), c.version_text());
        EXPECT_DOUBLE_EQ(std::stod(r.at(1)), c.version);
        EXPECT_EQ(r.at(2), c.service_pack_text());
        EXPECT_EQ(std::stoi(r.at(2)), c.service_pack);
        EXPECT_EQ(r.at(3), c.value());
        EXPECT_EQ(r.at(4) == "1", c.takes_entity);
        EXPECT_EQ(r.at(5) == "1", c.takes_section);
        EXPECT_EQ(families.at(r.at(6)), static_cast<int>(c.family));
    }
    const ACF_DEFAULT_CHANGE_INFO& end = acf_default_change_table[acf_default_change_count];
    EXPECT_STREQ("", end.version_text());
    EXPECT_STREQ("", end.service_pack_text());
    EXPECT_STREQ("", end.value());
}

}  // namespace
