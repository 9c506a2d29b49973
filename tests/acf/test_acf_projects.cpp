// Opening, committing and closing projects, adding, removing and activating
// revisions and side revisions, on project directories in the build tree.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "acf_assignment.h"
#include "acf_manager.h"
#include "acf_manager_seam.h"
#include "acf_no_project.h"
#include "acf_manager_storage.h"
#include "acf_mgr_input_parameters.h"
#include "acf_test_support.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"
#include "vx_test_support.h"

namespace {

using ES = ACF_REVISION_MANAGER::ERROR_STATUS;

struct TEST_MANAGER : ACF_MANAGER {
    using ACF_MANAGER::copy_revision_based_files;
    using ACF_REVISION_MANAGER::get_storage;
    std::size_t cached() const { return m_acf_manager_storage_map.size(); }
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Projects : public ::testing::Test {
protected:
    void SetUp() override {
        // The revision's first lock reads the default-settings files, whose
        // checks ask the catalogue's manager: the manager under test is not
        // the process-wide one, so the catalogue sees no project.
        previous = acf_catalogue_set_manager(&no_project);
        dir = vxtest::make_temp_dir("acf_projects");
        ASSERT_FALSE(dir.empty());
        for (const char* f : {"chip.vpf", "rev_a.vsf", "rev_b.vsf"})
            vxtest::write_file(dir + "/" + f, slurp(std::string(VX_TEST_DATA_DIR) + "/acf/project/two_revisions/" + f));
        vpf = dir + "/chip.vpf";
    }
    void TearDown() override {
        gen_set_is_ui_process(false);
        acf_catalogue_set_manager(previous);
    }
    ES open(const std::string& revision, bool skip = false, bool report = false) {
        return m.open_project(dir, "chip", revision, false, skip, report, false, false);
    }
    std::string value(ACF_VARIABLE_TYPE_ENUM v) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(v);
        if (!m.read_lock()) return "<no lock>";
        ACF_ASSIGNMENT_LIST out;
        m.get_global_assignment_coll(&p, &out, false);
        m.read_unlock();
        std::string all;
        for (ACF_ASSIGNMENT* a : out) all += std::string(a->get_value(false)) + ";";
        return all;
    }
    bool set(ACF_REVISION_MANAGER& rm, const char* text) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(ACF_VARIABLE_TYPE_SEARCH_PATH);
        p.set_value_string(text);
        return rm.set_global_assignment(&p) != nullptr;
    }
    acftest::NO_PROJECT no_project;
    ACF_CATALOGUE_MANAGER* previous = nullptr;
    std::string dir, vpf;
    TEST_MANAGER m;
};

TEST_F(Projects, OpenAnotherRevisionCommitAndClose) {
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    EXPECT_STREQ("rev_a", m.get_active_revision_name());
    EXPECT_EQ(dir + "/", gen_get_project_dir_path());
    EXPECT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));  // the open revision again
    // Another revision of the open project is activated.
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("REV_B"));
    EXPECT_STREQ("rev_b", m.get_active_revision_name());
    EXPECT_EQ(2u, m.cached());

    ASSERT_TRUE(m.write_lock(true));
    ASSERT_TRUE(set(m, "changed_b"));
    m.write_unlock(false);
    EXPECT_TRUE(m.close_project(true));
    EXPECT_FALSE(m.is_project_open());
    EXPECT_FALSE(m.close_project(true));
    EXPECT_NE(std::string::npos, slurp(dir + "/rev_b.vsf").find("changed_b"));
    EXPECT_EQ(2u, m.cached());  // closing keeps the cache
    // Reopened in another spelling: the cached revision, no second storage.
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("Rev_A"));
    EXPECT_STREQ("rev_a", m.get_active_revision_name());
    EXPECT_EQ(2u, m.cached());
}

TEST_F(Projects, OpenStatuses) {
    struct CASE {
        const char* what;
        std::string directory, project, revision;
        bool skip;
        ES status;
    };
    const std::string missing = dir + "/nothing_here";
    const CASE cases[] = {
        {"empty directory", "", "chip", "rev_a", false, ES::EMPTY_NAME},
        {"relative directory", "rel/dir", "chip", "rev_a", false, ES::PROJECT_PATH_NOT_ABSOLUTE},
        {"no project file", missing, "chip", "rev_a", false, ES::PROJECT_FILE_DOES_NOT_EXIST},
        {"revision without settings file", dir, "chip", "rev_c", false, ES::REVISION_FILE_DOES_NOT_EXIST},
        {"apostrophe in the directory", dir + "/it's", "chip", "rev_a", false, ES::ILLEGAL_CHARACTERS_IN_NAME},
        {"slash in the revision", dir, "chip", "sub/rev_a", false, ES::ILLEGAL_CHARACTERS_IN_NAME},
        {"line break in the revision", dir, "chip", "rev\na", false, ES::ILLEGAL_CHARACTERS_IN_NAME},
        {"semicolon in the project", dir, "ch;ip", "rev_a", false, ES::ILLEGAL_CHARACTERS_IN_NAME},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.status, m.open_project(c.directory, c.project, c.revision, false, c.skip, false, false, false));
        EXPECT_FALSE(m.is_project_open());
    }
    // A listed revision whose file was written by hand but not listed.
    vxtest::write_file(dir + "/stray.vsf", "");
    EXPECT_EQ(ES::REVISION_NOT_INCLUDED_IN_PROJECT, open("stray"));
    // Reported: an error in a plain process, the nine characters in the text.
    MSG_CAPTURE capture;
    EXPECT_EQ(ES::ILLEGAL_CHARACTERS_IN_NAME, m.open_project(dir, "chip", "a'b", false, false, true, false, false));
    ASSERT_EQ(1u, capture.posted().size());
    EXPECT_EQ(125086, capture.posted()[0].id);
    EXPECT_NE(std::string::npos, capture.posted()[0].text.find("^&?*|<>;'"));
}

TEST_F(Projects, SkipFileChecksOpensAnEmptyRevisionWrittenOnCommit) {
    const std::string fresh = vxtest::make_temp_dir("acf_fresh");
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.open_project(fresh, "newchip", "first", false, true, false, false, false));
    EXPECT_TRUE(m.is_project_open());
    ASSERT_TRUE(m.write_lock(true));
    ASSERT_TRUE(set(m, "p1"));
    EXPECT_TRUE(m.commit_files_to_disk(false, false));
    m.write_unlock(false);
    std::list<std::string> listed;
    m.get_list_of_revisions_for_project((fresh + "/newchip.vpf").c_str(), &listed);
    EXPECT_EQ((std::list<std::string>{"first"}), listed);
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(FIO_PATH(fresh + "/first.vsf")));
}

TEST_F(Projects, RevisionOperations) {
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    struct CASE {
        const char* what;
        ES status;
        ES expected;
    };
    const CASE cases[] = {
        {"add empty", m.add_revision_to_project("", false, nullptr), ES::EMPTY_NAME},
        {"add listed in other case", m.add_revision_to_project("REV_B", false, nullptr),
         ES::REVISION_ALREADY_IN_PROJECT},
        {"add from an unlisted base", m.add_revision_to_project("rev_c", true, "nope"),
         ES::REVISION_NOT_INCLUDED_IN_PROJECT},
        {"add with a slash", m.add_revision_to_project("../out", false, nullptr), ES::ILLEGAL_CHARACTERS_IN_NAME},
        {"remove the active", m.remove_revision_from_project("rev_a", true), ES::REVISION_IS_ACTIVE},
        {"remove unlisted", m.remove_revision_from_project("zz", true), ES::REVISION_NOT_INCLUDED_IN_PROJECT},
        {"activate empty", m.set_active_revision_name("", false, false), ES::EMPTY_NAME},
        {"retain the active", m.retain_side_manager("rev_a", nullptr), ES::UNKNOWN_ERROR},
        {"retain uncached", m.retain_side_manager("rev_b", nullptr), ES::UNKNOWN_ERROR},
        {"load without the write lock", m.load_side_revision_if_needed("rev_b"), ES::WRITE_LOCK_REQUIRED},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.expected, c.status) << c.what;
    ASSERT_TRUE(m.read_lock());
    EXPECT_EQ(ES::MANAGER_IS_LOCKED, m.add_revision_to_project("rev_c", false, nullptr));
    m.read_unlock();

    EXPECT_EQ(ES::NO_ERROR_STATUS, m.add_revision_to_project("rev_c", false, nullptr));
    EXPECT_TRUE(m.is_revision_included_in_project("rev_c"));
    EXPECT_EQ(ES::NO_ERROR_STATUS, m.remove_revision_from_project("rev_b", true));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH(dir + "/rev_b.vsf")));
    EXPECT_FALSE(m.is_revision_included_in_project("rev_b"));
    EXPECT_TRUE(FIO_FILE_SYSTEM::exists(FIO_PATH(vpf)));
}

// A revision made from a base: the base's assignments and comments are
// copied (the active base committed first), the ones not to be copied are
// left out, the base's default-settings file is copied under the new name
// but never over a file, and the new revision is listed, not opened.
TEST_F(Projects, AddRevisionFromABaseCopiesItsAssignments) {
    vxtest::write_file(dir + "/rev_b.vsf",
                       "# Copyright of the base, with rev_b_assignment_defaults.vdf named\n"
                       "set_global_assignment -name ORIGINAL_VORNEXA_VERSION \"0.1\"\n"
                       "set_global_assignment -name SEARCH_PATH from_b\n"
                       "set_global_assignment -name USE_COMPILER_SETTINGS ON\n"
                       "set_location_assignment PIN_7 -to clk\n");
    vxtest::write_file(dir + "/rev_b_assignment_defaults.vdf", "defaults of b\n");
    vxtest::write_file(dir + "/rev_a_assignment_defaults.vdf", "defaults of a\n");
    vxtest::write_file(dir + "/kept_assignment_defaults.vdf", "already here\n");
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    // A change of the active revision not yet committed.
    ASSERT_TRUE(m.write_lock(true));
    ASSERT_TRUE(set(m, "unsaved_a"));
    m.write_unlock(false);

    ASSERT_EQ(ES::NO_ERROR_STATUS, m.add_revision_to_project("rev_c", true, "REV_B"));
    const std::string c = slurp(dir + "/rev_c.vsf");
    EXPECT_NE(std::string::npos, c.find("SEARCH_PATH from_b")) << c;
    EXPECT_NE(std::string::npos, c.find("PIN_7 -to clk")) << c;
    EXPECT_EQ(std::string::npos, c.find("USE_COMPILER_SETTINGS ON")) << c;  // not copied to a new file
    EXPECT_EQ(std::string::npos, c.find("\"0.1\"")) << c;                // the running version instead
    EXPECT_NE(std::string::npos, c.find(acf_get_version_text())) << c;
    // The base's comment, naming the new default-settings file; its
    // copyright line stands in for the header.
    EXPECT_NE(std::string::npos, c.find("# Copyright of the base, with rev_c_assignment_defaults.vdf named")) << c;
    EXPECT_EQ(std::string::npos, c.find("Date created")) << c;
    EXPECT_EQ("defaults of b\n", slurp(dir + "/rev_c_assignment_defaults.vdf"));
    EXPECT_STREQ("rev_a", m.get_active_revision_name());
    EXPECT_EQ(1u, m.cached());
    std::list<std::string> listed;
    m.get_list_of_revisions_for_project(&listed);
    EXPECT_EQ((std::list<std::string>{"rev_a", "rev_b", "rev_c"}), listed);

    // From the active base: its change is committed before the copy.
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.add_revision_to_project("kept", true, "rev_a"));
    EXPECT_NE(std::string::npos, slurp(dir + "/rev_a.vsf").find("unsaved_a"));
    EXPECT_NE(std::string::npos, slurp(dir + "/kept.vsf").find("SEARCH_PATH unsaved_a"));
    EXPECT_EQ("already here\n", slurp(dir + "/kept_assignment_defaults.vdf"));  // never over a file
    // Without a base: an empty settings file of its own.
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.add_revision_to_project("bare", false, "rev_a"));
    EXPECT_EQ(std::string::npos, slurp(dir + "/bare.vsf").find("SEARCH_PATH"));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH(dir + "/bare_assignment_defaults.vdf")));
    // The new revisions open with what was copied.
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_c"));
    EXPECT_EQ("from_b;", value(ACF_VARIABLE_TYPE_SEARCH_PATH));
}

// Files the base names after itself (SDC_FILE, PIN_FILE) are named after the
// new revision and copied, in their own directory; a file variable without
// that trait keeps its value and file, a record of the base's own runs
// (ROUTING_BACK_ANNOTATION_FILE) is not copied at all.
TEST_F(Projects, AddRevisionFromABaseRenamesTheFilesNamedAfterIt) {
    vxtest::write_file(dir + "/rev_b.vsf",
                       "set_global_assignment -name SDC_FILE rev_b.sdc\n"
                       "set_global_assignment -name PIN_FILE pins/rev_b.pin\n"
                       "set_global_assignment -name VERILOG_FILE rev_b.v\n"
                       "set_global_assignment -name ROUTING_BACK_ANNOTATION_FILE rev_b.rba\n");
    vxtest::write_file(dir + "/rev_b.sdc", "constraints of b\n");
    ASSERT_EQ(0, ::mkdir((dir + "/pins").c_str(), 0777));
    vxtest::write_file(dir + "/pins/rev_b.pin", "pins of b\n");
    vxtest::write_file(dir + "/rev_b.v", "module b;\n");
    vxtest::write_file(dir + "/rev_b.rba", "routing of b\n");
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));

    ASSERT_EQ(ES::NO_ERROR_STATUS, m.add_revision_to_project("rev_c", true, "Rev_B"));
    const std::string c = slurp(dir + "/rev_c.vsf");
    EXPECT_NE(std::string::npos, c.find("-name SDC_FILE rev_c.sdc\n")) << c;
    EXPECT_NE(std::string::npos, c.find("-name PIN_FILE pins/rev_c.pin\n")) << c;
    EXPECT_NE(std::string::npos, c.find("-name VERILOG_FILE rev_b.v")) << c;
    EXPECT_EQ(std::string::npos, c.find("ROUTING_BACK_ANNOTATION_FILE")) << c;
    EXPECT_EQ("constraints of b\n", slurp(dir + "/rev_c.sdc"));
    EXPECT_EQ("pins of b\n", slurp(dir + "/pins/rev_c.pin"));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH(dir + "/rev_c.v")));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH(dir + "/rev_c.rba")));
    // The base keeps its files and values.
    EXPECT_EQ("constraints of b\n", slurp(dir + "/rev_b.sdc"));
    EXPECT_NE(std::string::npos, slurp(dir + "/rev_b.vsf").find("SDC_FILE rev_b.sdc"));

    // A file named after the new revision already there is not replaced;
    // the value is named after the new revision all the same.
    vxtest::write_file(dir + "/rev_d.sdc", "own constraints of d\n");
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.add_revision_to_project("rev_d", true, "rev_b"));
    EXPECT_NE(std::string::npos, slurp(dir + "/rev_d.vsf").find("-name SDC_FILE rev_d.sdc\n"));
    EXPECT_EQ("own constraints of d\n", slurp(dir + "/rev_d.sdc"));
}

// The files renamed after a new revision are copied only from regular files
// of the project directory, into it, and never over a file.
TEST_F(Projects, RevisionBasedFilesAreCopiedOnlyInsideTheProjectDirectory) {
    const std::string outside = vxtest::make_temp_dir("acf_outside");
    ASSERT_FALSE(outside.empty());
    vxtest::write_file(dir + "/rev_a.tcl", "base script\n");
    vxtest::write_file(dir + "/rev_a.txt", "base notes\n");
    vxtest::write_file(dir + "/rev_c.txt", "already here\n");
    vxtest::write_file(outside + "/rev_a.sdc", "outside\n");
    ASSERT_EQ(0, ::mkdir((dir + "/sub").c_str(), 0777));
    vxtest::write_file(dir + "/sub/rev_a.qip", "in a subdirectory\n");
    ASSERT_EQ(0, ::mkdir((dir + "/rev_a.d").c_str(), 0777));
    ASSERT_EQ(0, ::symlink(outside.c_str(), (dir + "/link").c_str()));
    struct CASE {
        const char* what;
        std::string from, to;
        bool copied;
    };
    const CASE cases[] = {
        {"a file of the directory", dir + "/rev_a.tcl", dir + "/rev_c.tcl", true},
        {"into a subdirectory", dir + "/sub/rev_a.qip", dir + "/sub/rev_c.qip", true},
        {"over a file", dir + "/rev_a.txt", dir + "/rev_c.txt", false},
        {"from outside", outside + "/rev_a.sdc", dir + "/rev_c.sdc", false},
        {"out through ..", dir + "/rev_a.tcl", dir + "/../rev_c.tcl", false},
        {"out through a link", dir + "/rev_a.tcl", dir + "/link/rev_c.tcl", false},
        {"a directory", dir + "/rev_a.d", dir + "/rev_c.d", false},
        {"a missing file", dir + "/rev_a.none", dir + "/rev_c.none", false},
    };
    std::list<std::pair<std::string, std::string>> pairs;
    for (const CASE& c : cases) pairs.emplace_back(c.from, c.to);
    TEST_MANAGER::copy_revision_based_files(vpf, pairs);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        const bool there = FIO_FILE_SYSTEM::exists(FIO_PATH(c.to));
        if (c.copied) {
            EXPECT_TRUE(there);
            EXPECT_EQ(slurp(c.from), slurp(c.to));
        } else if (std::string(c.what) == "over a file") {
            EXPECT_EQ("already here\n", slurp(c.to));
        } else if (std::string(c.what) != "a directory") {
            EXPECT_FALSE(there);
        }
    }
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH(outside + "/rev_c.tcl")));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH(dir + "/rev_c.d")));
}

// The manager's own queries need a lock; the bulk removals the write lock.
TEST_F(Projects, QueriesUnderLocksAndBulkRemovals) {
    vxtest::write_file(dir + "/rev_a.vsf",
                       "set_global_assignment -name EDA_SIMULATION_TOOL ON -section_id s1\n"
                       "set_global_assignment -name EDA_SIMULATION_TOOL OFF -section_id sim_b\n"
                       "set_parameter -name WIDTH_P 8 -section_id S1 -entity core\n"
                       "set_parameter -name WIDTH_Q 4 -section_id S1 -entity alu\n"
                       "set_instance_assignment -name IO_STANDARD ON -to a -tag Mine\n"
                       "set_instance_assignment -name IO_STANDARD ON -to b -tag mine\n"
                       "set_global_assignment -name SMART_RECOMPILE ON -entity alu -tag other\n"
                       "source extra.vsf\n");
    vxtest::write_file(dir + "/extra.vsf", "set_global_assignment -name TOP_LEVEL_ENTITY top\n");
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    ACF_STRING_LIST files{"kept"}, entities, identifiers;
    // Without a lock nothing is filled, even with a project open.
    EXPECT_FALSE(m.get_list_of_include_files(&files));
    EXPECT_EQ((ACF_STRING_LIST{"kept"}), files);
    EXPECT_FALSE(m.get_list_of_current_entities(&entities));
    EXPECT_TRUE(entities.empty());
    EXPECT_EQ(0u, m.remove_all_assignments_in_section("s1", ""));
    ASSERT_TRUE(m.read_lock());
    files.clear();
    EXPECT_TRUE(m.get_list_of_include_files(&files));
    ASSERT_EQ(1u, files.size());
    EXPECT_NE(std::string::npos, files.front().find("extra.vsf"));
    EXPECT_TRUE(m.get_list_of_current_entities(&entities));
    m.read_unlock();
    EXPECT_EQ(0u, m.remove_all_assignments_with_argument(ACF_ARGUMENT_TYPE_CREATED_BY, nullptr));

    auto count_all = [&] {
        ACF_ASSIGNMENT_LIST all;
        m.get_all_assignments(&all, false);
        return all.size();
    };
    ASSERT_TRUE(m.write_lock(true));
    const std::size_t before = count_all();
    struct CASE {
        const char* what;
        uint32_t removed, expected;
    };
    const CASE cases[] = {
        {"section of no entity named", m.remove_all_assignments_in_section("", nullptr), 0},
        {"S1 of the entity core only", m.remove_all_assignments_in_section("S1", "core"), 1},
        {"S1 in any case, every entity", m.remove_all_assignments_in_section("S1", ""), 2},
        {"no argument", m.remove_all_assignments_with_argument(ACF_ARGUMENT_TYPE_NONE, nullptr), 0},
        {"a case-sensitive tag", m.remove_all_assignments_with_argument(ACF_ARGUMENT_TYPE_CREATED_BY, "mine"), 1},
        {"any tag at all", m.remove_all_assignments_with_argument(ACF_ARGUMENT_TYPE_CREATED_BY, ""), 2},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.expected, c.removed) << c.what;
    EXPECT_EQ(before - 6, count_all());
    // Each removal is a change of the revision.
    std::size_t changed = 0;
    for (auto it = m.get_change_list_begin_iter(); it != m.get_change_list_end_iter(); ++it) changed += (*it)->is_removed();
    EXPECT_EQ(6u, changed);
    m.write_unlock(false);
    EXPECT_TRUE(m.close_project(true));
    const std::string written = slurp(dir + "/rev_a.vsf");
    EXPECT_EQ(std::string::npos, written.find("-tag")) << written;
    EXPECT_EQ(std::string::npos, written.find("WIDTH_")) << written;
    EXPECT_NE(std::string::npos, written.find("sim_b")) << written;
}

// The forwarders answer the null storage's values with no project open and
// the revision's with one; the file-category titles take kinds 0 and 1.
TEST_F(Projects, ForwardersAndFileCategoryTitles) {
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_NUM_PARALLEL_PROCESSORS);
    p.set_value_string("4");
    EXPECT_FALSE(m.is_modified());
    EXPECT_FALSE(m.is_read_only());
    EXPECT_EQ(0, m.get_latest_actual_time_of_files());
    EXPECT_FALSE(m.reset_filters());
    EXPECT_FALSE(m.is_legal_assignment(&p));
    EXPECT_EQ(m.get_change_list_begin_iter(), m.get_change_list_end_iter());
    EXPECT_EQ(nullptr, m.change_top_level_entity("top"));
    EXPECT_EQ(DEV_PART_GENERIC, m.get_project_part_enum());
    ACF_ASSIGNMENT_LIST all;
    m.get_all_assignments(&all, true);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(nullptr, m.read_assignment_setting_file("relative.vsf", nullptr, true));

    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    EXPECT_TRUE(m.is_legal_assignment(&p)) << m.get_last_error_status();
    p.set_to("clk");
    EXPECT_FALSE(m.is_legal_assignment(&p));  // the variable takes no target
    m.set_transient_assignments_mode(true);
    EXPECT_TRUE(m.get_transient_assignments_mode());
    m.set_transient_assignments_mode(false);
    const auto global_trait = static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(0);
    ASSERT_TRUE(m.write_lock(true));
    ASSERT_TRUE(set(m, "changed"));
    EXPECT_TRUE(m.is_modified());
    EXPECT_TRUE(m.test_category_trait_on_changed_assignments(global_trait));
    // Another file read into the collection, not into the revision.
    vxtest::write_file(dir + "/other.vsf", "set_global_assignment -name SEARCH_PATH elsewhere\n");
    ACF_ASSIGNMENT_LIST* read = m.read_assignment_setting_file((dir + "/other.vsf").c_str(), nullptr, true);
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(1u, read->size());
    EXPECT_STREQ("elsewhere", read->front()->get_value(false));
    m.clear_read_assignment_collection();
    m.write_unlock(false);
    EXPECT_EQ("changed;", value(ACF_VARIABLE_TYPE_SEARCH_PATH));
    // Refused under a lock; done without one (the change list is cleared).
    ASSERT_TRUE(m.read_lock());
    EXPECT_FALSE(m.write_revision_file_using_file_category_model());
    m.read_unlock();
    EXPECT_TRUE(m.write_revision_file_using_file_category_model());
    EXPECT_EQ(m.get_change_list_begin_iter(), m.get_change_list_end_iter());
    EXPECT_FALSE(m.test_category_trait_on_changed_assignments(global_trait));
    EXPECT_NE(std::string::npos, slurp(dir + "/rev_a.vsf").find("SEARCH_PATH changed"));

    struct TITLE {
        int category, kind;
        const char* title;
    };
    const TITLE titles[] = {{0, 0, "Project-Wide Assignments"}, {4, 1, "Fitter Assignments"},
                            {20, 0, "Equivalence Checker Assignments"}, {4, 2, nullptr}, {4, -1, nullptr}};
    for (const TITLE& t : titles) {
        const char* got = ACF_MANAGER::get_file_category_info(static_cast<ACF_FILE_CATEGORY_ENUM>(t.category), t.kind);
        if (t.title == nullptr) EXPECT_EQ(nullptr, got) << t.category << "/" << t.kind;
        else EXPECT_STREQ(t.title, got) << t.category << "/" << t.kind;
    }
}

// In the user-interface process a settings file changed on disk is seen
// (and prompted for) while no lock is held; elsewhere never.
TEST_F(Projects, ChangedSettingsFileSeenInTheGraphicalProcess) {
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    ASSERT_TRUE(m.read_lock());  // taken before the edit: a lock re-reads changed files
    vxtest::write_file(dir + "/rev_a.vsf", "set_global_assignment -name SEARCH_PATH edited_outside\n");
    gen_set_is_ui_process(true);
    MSG_CAPTURE capture;
    EXPECT_FALSE(m.has_any_settings_file_changed_since_last_read(true, false));  // a lock is held
    m.read_unlock();
    gen_set_is_ui_process(false);
    EXPECT_FALSE(m.has_any_settings_file_changed_since_last_read(true, true));  // not the graphical process
    gen_set_is_ui_process(true);
    EXPECT_TRUE(m.has_any_settings_file_changed_since_last_read(true, true));
    ASSERT_EQ(1u, capture.prompts().size());
    EXPECT_EQ(125082, capture.prompts()[0].id);
    EXPECT_FALSE(m.has_any_settings_file_changed_since_last_read(false, false));  // read again
    gen_set_is_ui_process(false);
    EXPECT_EQ("edited_outside;", value(ACF_VARIABLE_TYPE_SEARCH_PATH));
}

TEST_F(Projects, SideRevisionsRetainTwiceWriteOnce) {
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    ASSERT_TRUE(m.write_lock(true));
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.load_side_revision_if_needed("rev_b"));
    EXPECT_STREQ("rev_a", m.get_active_revision_name());
    m.write_unlock(false);
    ACF_REVISION_MANAGER* first = nullptr;
    ACF_REVISION_MANAGER* second = nullptr;
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.retain_side_manager("rev_b", &first));
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.retain_side_manager("rev_b", &second));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    // A retained revision can be neither removed nor activated.
    EXPECT_EQ(ES::MANAGER_IS_LOCKED, m.remove_revision_from_project("rev_b", false));
    EXPECT_EQ(ES::MANAGER_IS_LOCKED, m.set_active_revision_name("rev_b", false, false));
    ASSERT_TRUE(set(*first, "side_b"));
    EXPECT_EQ(ES::NO_ERROR_STATUS, m.release_side_manager("rev_b"));
    EXPECT_EQ(std::string::npos, slurp(dir + "/rev_b.vsf").find("side_b"));  // not yet written
    EXPECT_EQ(ES::NO_ERROR_STATUS, m.release_side_manager(second));
    EXPECT_NE(std::string::npos, slurp(dir + "/rev_b.vsf").find("side_b"));
    EXPECT_EQ(ES::UNKNOWN_ERROR, m.release_side_manager("rev_b"));
    EXPECT_EQ(ES::EMPTY_NAME, m.release_side_manager(static_cast<ACF_REVISION_MANAGER*>(nullptr)));
}

// A revision named in another letter case is the listed revision at every
// entry point: one cached storage, one side manager, its retains guard it,
// and its removal deletes the listed revision's settings file.
TEST_F(Projects, RevisionNamesInAnotherCaseAreTheListedRevision) {
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    // Activation: the storage cached for rev_b is found again as REV_B.
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.set_active_revision_name("REV_B", false, false));
    EXPECT_STREQ("rev_b", m.get_active_revision_name());
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.set_active_revision_name("rev_a", false, false));
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.set_active_revision_name("Rev_B", false, false));
    EXPECT_STREQ("rev_b", m.get_active_revision_name());
    EXPECT_EQ(2u, m.cached());
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.set_active_revision_name("REV_A", false, false));
    EXPECT_EQ(2u, m.cached());

    // Side managers: two spellings retain one side manager.
    ACF_REVISION_MANAGER* first = nullptr;
    ACF_REVISION_MANAGER* second = nullptr;
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.retain_side_manager("REV_B", &first));
    ASSERT_EQ(ES::NO_ERROR_STATUS, m.retain_side_manager("rev_b", &second));
    EXPECT_EQ(first, second);
    struct CASE {
        const char* what;
        ES status;
    };
    const CASE guarded[] = {
        {"remove Rev_B", m.remove_revision_from_project("Rev_B", true)},
        {"activate REV_B", m.set_active_revision_name("REV_B", false, false)},
    };
    for (const CASE& c : guarded) EXPECT_EQ(ES::MANAGER_IS_LOCKED, c.status) << c.what;
    EXPECT_TRUE(m.is_revision_included_in_project("rev_b"));
    ASSERT_TRUE(set(*first, "side_b"));
    EXPECT_EQ(ES::NO_ERROR_STATUS, m.release_side_manager("Rev_B"));
    EXPECT_EQ(ES::NO_ERROR_STATUS, m.release_side_manager("REV_B"));
    EXPECT_NE(std::string::npos, slurp(dir + "/rev_b.vsf").find("side_b"));
    EXPECT_EQ(ES::UNKNOWN_ERROR, m.release_side_manager("rev_b"));

    // Removal in another spelling deletes the listed revision's file.
    EXPECT_EQ(ES::NO_ERROR_STATUS, m.remove_revision_from_project("Rev_B", true));
    EXPECT_FALSE(FIO_FILE_SYSTEM::exists(FIO_PATH(dir + "/rev_b.vsf")));
    EXPECT_FALSE(m.is_revision_included_in_project("rev_b"));
    EXPECT_EQ(1u, m.cached());
}

TEST_F(Projects, OtherRevisionAssignmentOneCallStorage) {
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_SEARCH_PATH);
    p.set_value_string("other_b");
    EXPECT_EQ(ES::WRITE_LOCK_REQUIRED, m.set_other_revision_assignment("rev_b", &p, true));
    ASSERT_TRUE(m.write_lock(true));
    EXPECT_EQ(ES::EMPTY_NAME, m.set_other_revision_assignment("rev_b", nullptr, true));
    EXPECT_EQ(ES::UNKNOWN_ERROR, m.set_other_revision_assignment("rev_a", &p, true));
    EXPECT_EQ(ES::NO_ERROR_STATUS, m.set_other_revision_assignment("rev_b", &p, true));
    EXPECT_STREQ("rev_a", m.get_active_revision_name());
    m.write_unlock(false);
    EXPECT_EQ(1u, m.cached());  // the one-call storage went with the call
    EXPECT_NE(std::string::npos, slurp(dir + "/rev_b.vsf").find("other_b"));
}

TEST_F(Projects, OpenReadsEachRevisionsAssignmentsBack) {
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    EXPECT_EQ("from_a;", value(ACF_VARIABLE_TYPE_SEARCH_PATH));
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_b"));
    EXPECT_EQ("from_b;", value(ACF_VARIABLE_TYPE_SEARCH_PATH));
    // Back to the first: its cached storage, not a mix of the two files.
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    EXPECT_EQ("from_a;", value(ACF_VARIABLE_TYPE_SEARCH_PATH));
    ASSERT_TRUE(m.write_lock(true));
    ASSERT_TRUE(set(m, "changed_a"));
    m.write_unlock(false);
    EXPECT_TRUE(m.close_project(true));

    // A second manager reads what the first one committed.
    TEST_MANAGER other;
    ASSERT_EQ(ES::NO_ERROR_STATUS, other.open_project(dir, "chip", "rev_a", false, false, false, false, false));
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_SEARCH_PATH);
    ASSERT_TRUE(other.read_lock());
    ACF_ASSIGNMENT_LIST out;
    other.get_global_assignment_coll(&p, &out, false);
    ASSERT_EQ(1u, out.size());
    EXPECT_STREQ("changed_a", out.front()->get_value(false));
    other.read_unlock();
    EXPECT_TRUE(other.close_project(false));
}

TEST_F(Projects, ABrokenSettingsFileFailsWith29AndItsStorageIsDeleted) {
    const std::string broken = "set_global_assignment -name SEARCH_PATH half\nset_global_assignment -name NO_SUCH_NAME_XYZ 1\n";
    vxtest::write_file(dir + "/rev_b.vsf", broken);
    struct CASE {
        const char* what;
        bool ui;
        std::size_t posted, prompts;
    };
    const CASE cases[] = {{"plain process: an error", false, 1, 0}, {"graphical process: a prompt", true, 0, 1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        gen_set_is_ui_process(c.ui);
        MSG_CAPTURE capture;
        EXPECT_EQ(ES::ERROR_IN_SETTINGS_FILE, m.open_project(dir, "chip", "rev_b", false, false, true, false, false));
        EXPECT_FALSE(m.is_project_open());
        EXPECT_EQ(0u, m.cached());  // nothing half-read stays behind
        EXPECT_EQ(broken, slurp(dir + "/rev_b.vsf"));  // and nothing was written
        auto count = [](const std::vector<MSG_POSTED>& v, int id) {
            std::size_t n = 0;
            for (const MSG_POSTED& x : v) n += x.id == id;
            return n;
        };
        EXPECT_EQ(1u, count(capture.posted(), 125048));  // the failing line, with file and line
        EXPECT_EQ(c.posted, count(capture.posted(), 125080));
        EXPECT_EQ(c.prompts, count(capture.prompts(), 125081));
    }
    gen_set_is_ui_process(false);
    // Mended on disk, the revision opens and its value is the file's.
    vxtest::write_file(dir + "/rev_b.vsf", "set_global_assignment -name SEARCH_PATH mended\n");
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_b"));
    EXPECT_EQ("mended;", value(ACF_VARIABLE_TYPE_SEARCH_PATH));
    EXPECT_EQ(1u, m.cached());
}

}  // namespace

namespace {

// Every context with an entity that the registry gives a variable, set for
// the top-level entity (the revision's name here), committed, and read back
// by a second manager from the files: the lines without -entity that the
// writer makes for them must open again and name that entity.
TEST_F(Projects, EveryEntityContextSurvivesWriteAndReopen) {
    std::map<std::string, int> variables;
    for (const auto& r : acftest::registry_rows("acf/variables.tsv")) variables[r.at(1)] = std::stoi(r.at(0));
    std::map<std::string, std::vector<std::string>> legal;
    for (const auto& r : acftest::registry_rows("acf/legal_values.tsv")) legal[r.at(0)].push_back(r.at(1));
    struct CASE {
        std::string keyword;
        ACF_VARIABLE_TYPE_ENUM variable;
        bool target, source, section;
        std::string value;
    };
    std::vector<CASE> cases;
    // Columns: variable, file_category, allows_global, takes_target, takes_src_dest, takes_multiple_values,
    // has_entity, is_parameter, has_section_id.
    for (const auto& r : acftest::registry_rows("acf/file_categories.tsv")) {
        if (r.at(0) == "NONE" || r.at(6) != "1") continue;
        const auto variable = static_cast<ACF_VARIABLE_TYPE_ENUM>(variables.at(r.at(0)));
        const bool section = r.at(8) == "1";
        if (r.at(2) == "1") cases.push_back({r.at(0), variable, false, false, section, ""});
        if (r.at(3) == "1") cases.push_back({r.at(0), variable, true, false, section, ""});
        if (r.at(4) == "1") cases.push_back({r.at(0), variable, true, true, section, ""});
    }
    ASSERT_GT(cases.size(), 400u);

    const auto query = [](const CASE& c, const char* entity) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(c.variable);
        if (c.target) p.set_to("x");
        if (c.source) p.set_from("y");
        if (c.section) p.set_section_identifier("s1");
        if (entity) p.set_entity_name(entity);
        return p;
    };
    ASSERT_EQ(ES::NO_ERROR_STATUS, open("rev_a"));
    const std::string top = m.get_top_level_entity_name();
    ASSERT_EQ("rev_a", top);
    ASSERT_TRUE(m.write_lock(true));
    for (CASE& c : cases) {
        // The first value of these the variable takes.
        std::vector<std::string> values;
        if (legal.count(c.keyword)) values = legal.at(c.keyword);
        for (const char* v : {"On", "7", "10 ns", "100 MHz", "PIN_A1", "name"}) values.push_back(v);
        for (const std::string& v : values) {
            ACF_MGR_INPUT_PARAMETERS p = query(c, top.c_str());
            p.set_value_string(v.c_str());
            if ((c.target ? m.set_instance_assignment(&p) : m.set_global_assignment(&p)) != nullptr) {
                c.value = v;
                break;
            }
        }
        if (!c.value.empty()) continue;
        // A variable whose values the revision's family does not take is
        // refused without an entity as well: no entity case to test.
        const ES status = m.get_last_error_status();
        bool taken_without_entity = false;
        for (const std::string& v : values) {
            ACF_MGR_INPUT_PARAMETERS p;
            p.set_variable_type(c.variable);
            p.set_value_string(v.c_str());
            taken_without_entity = taken_without_entity || m.is_legal_assignment(&p);
        }
        EXPECT_FALSE(taken_without_entity) << c.keyword << " takes none of the values tried for an entity (status "
                                           << static_cast<int>(status) << ")";
    }
    m.write_unlock(false);
    ASSERT_TRUE(m.close_project(true));
    // The issue's own line, written by hand, reads as the same assignment.
    vxtest::write_file(dir + "/rev_b.vsf", "set_instance_assignment -name RESERVE_PIN ON -to x\n");

    TEST_MANAGER other;
    MSG_CAPTURE capture;
    ASSERT_EQ(ES::NO_ERROR_STATUS, other.open_project(dir, "chip", "rev_b", false, false, false, false, false))
        << (capture.posted().empty() ? std::string() : capture.posted()[0].text);
    {
        ASSERT_TRUE(other.read_lock());
        ACF_MGR_INPUT_PARAMETERS p = query({"RESERVE_PIN", ACF_VARIABLE_TYPE_RESERVE_PIN, true, false, false, ""}, "rev_b");
        ACF_ASSIGNMENT* a = other.get_instance_assignment_ptr(&p);
        ASSERT_NE(nullptr, a);
        EXPECT_STREQ("rev_b", a->get_entity_name());
        other.read_unlock();
    }
    ASSERT_EQ(ES::NO_ERROR_STATUS, other.open_project(dir, "chip", "rev_a", false, false, false, false, false))
        << (capture.posted().empty() ? std::string() : capture.posted()[0].text);
    ASSERT_TRUE(other.read_lock());
    for (const CASE& c : cases) {
        if (c.value.empty()) continue;
        SCOPED_TRACE(c.keyword + (c.source ? " from/to" : c.target ? " to" : " global") +
                     (c.section ? " with a section" : ""));
        ACF_MGR_INPUT_PARAMETERS p = query(c, top.c_str());
        ACF_ASSIGNMENT_LIST found;
        if (c.target)
            other.get_instance_assignment_coll(&p, &found);
        else
            other.get_global_assignment_coll(&p, &found, false);
        ASSERT_EQ(1u, found.size());
        EXPECT_STREQ(top.c_str(), found.front()->get_entity_name());
        EXPECT_STRCASEEQ(c.value.c_str(), found.front()->get_value(false));
    }
    other.read_unlock();
    EXPECT_TRUE(other.close_project(false));
}

}  // namespace
