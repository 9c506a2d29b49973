// Tests of a revision storage kept in step with its files: the first load,
// locks that find nothing changed, re-reads of an edited settings file or a
// touched `source` file (an edit within the same second too), a re-read
// that meets failing lines, deleted and unopenable files, read locks held
// again; the defaults entered at load; and the assignments the revision
// manager keeps up to date after a read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_manager_storage_real.h"
#include "acf_no_project.h"
#include "acf_revision_manager.h"
#include "basicutil.h"
#include "diagpost.h"
#include "vx_test_support.h"

namespace {

using RM = ACF_REVISION_MANAGER;
using STORAGE = ACF_MANAGER_STORAGE_REAL;

const std::string k_data = ACF_TEST_DATA_DIR;

// The revision manager with its kept-up-to-date assignments at hand.
struct MANAGER : RM {
    explicit MANAGER(ACF_MANAGER_STORAGE* s) : RM(s) {}
    using RM::resolve_special_cases;
};

struct stat status_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st;
}

// Rewrites the file with `text` and gives it the time stamp `like` had,
// one nanosecond later: an edit within the same second.
void edit_within_the_same_second(const std::string& path, const std::string& text, const struct stat& like) {
    vxtest::write_file(path, text);
    struct timespec times[2] = {like.st_atim, like.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000L;
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class AcfSynchronize : public ::testing::Test {
protected:
    void SetUp() override {
        acftest::setup_without_project();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        gen_test_set_clock(1798761600);  // 2027-01-01 00:00:00
        gen_set_project_library_paths(nullptr);
        dir = vxtest::make_temp_dir("acf_sync");
        gen_test_set_module_path(dir.c_str());  // no installation file
        settings = dir + "/rev_a.vsf";
    }
    void TearDown() override {
        if (storage != nullptr) {
            std::string why;
            EXPECT_TRUE(storage->verify_invariants(&why)) << why;
            if (storage->is_write_locked()) storage->write_unlock();
            while (storage->is_read_locked()) storage->read_unlock();
        }
        delete manager;
        delete storage;
        gen_test_set_module_path(nullptr);
        gen_test_set_executable_name(nullptr);
        gen_test_set_clock(-1);
    }
    // A storage of revision rev_a; its first lock loads it.
    void open(const std::string& text = "", bool with_file = true) {
        if (with_file) vxtest::write_file(settings, text);
        storage = new STORAGE((dir + "/chip_top.vpf").c_str(), "rev_a", nullptr, true);
        manager = new MANAGER(storage);
    }
    ACF_ASSIGNMENT* global(ACF_VARIABLE_TYPE_ENUM v) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(v);
        return storage->get_assignment_ptr(&p, true, false, false);
    }
    const char* value_of(ACF_VARIABLE_TYPE_ENUM v) {
        const ACF_ASSIGNMENT* a = global(v);
        return a ? a->get_unmodified_value(false) : "(none)";
    }
    const char* pin_of(const char* target) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
        p.set_to(target);
        const ACF_ASSIGNMENT* a = storage->get_assignment_ptr(&p, false, false, false);
        return a ? a->get_unmodified_value(false) : "(none)";
    }
    std::vector<ACF_ASSIGNMENT*> change_list() const {
        return {storage->get_change_list_begin_iter(), storage->get_change_list_end_iter()};
    }
    // The last assignment of the file order.
    const ACF_ASSIGNMENT* last_in_file_order() const {
        const ACF_COMMENT_ASSIGNMENT_LIST& order = storage->get_asgn_storage()->file_order();
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if ((*it)->m_assignment != nullptr) return (*it)->m_assignment;
        return nullptr;
    }
    static int count_id(const MSG_CAPTURE& capture, int id, bool prompts = false) {
        int n = 0;
        for (const MSG_POSTED& m : prompts ? capture.prompts() : capture.posted()) n += m.id == id;
        return n;
    }
    std::string dir, settings;
    STORAGE* storage = nullptr;
    MANAGER* manager = nullptr;
};

const char* const k_three =
    "# kept by hand\n"
    "set_global_assignment -name SEARCH_PATH lib_one\n"
    "set_global_assignment -name SMART_RECOMPILE On\n"
    "set_location_assignment PIN_A1 -to clk\n";

// ---- first load and unchanged locks --------------------------------------------------------------

TEST_F(AcfSynchronize, TwoLocksWithoutAChangeReadNothing) {
    open(k_three);
    ASSERT_TRUE(manager->write_lock(true));
    EXPECT_NE(0, storage->status_flags() & STORAGE::LOADED);
    EXPECT_STRCASEEQ("LIB_ONE", value_of(ACF_VARIABLE_TYPE_SEARCH_PATH));
    ACF_ASSIGNMENT* search = global(ACF_VARIABLE_TYPE_SEARCH_PATH);
    ASSERT_EQ(1u, storage->file_infos().size());
    EXPECT_EQ(settings, storage->file_infos().front()->path);
    manager->write_unlock(true);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(manager->synchronize()) << i;  // nothing changed on disk
        ASSERT_TRUE(manager->read_lock());
        manager->read_unlock();
    }
    ASSERT_TRUE(manager->write_lock(true));
    EXPECT_EQ(search, global(ACF_VARIABLE_TYPE_SEARCH_PATH));  // the same object, not read again
    EXPECT_TRUE(change_list().empty());
    manager->write_unlock(true);
}

TEST_F(AcfSynchronize, ANewRevisionStaysLoadedAndReadsItsFileWhenItAppears) {
    open("", false);
    ASSERT_TRUE(manager->write_lock(true));
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_SEARCH_PATH);
    p.set_value_string("mine");
    ASSERT_NE(nullptr, manager->set_global_assignment(&p));
    manager->write_unlock(true);
    // A second lock keeps what was set in memory (no reset of an unsaved revision).
    ASSERT_TRUE(manager->write_lock(true));
    EXPECT_STRCASEEQ("MINE", value_of(ACF_VARIABLE_TYPE_SEARCH_PATH));
    manager->write_unlock(true);
    // The settings file made by another program is read by the next lock.
    vxtest::write_file(settings, "set_global_assignment -name SMART_RECOMPILE On\n");
    ASSERT_TRUE(manager->write_lock(true));
    EXPECT_STRCASEEQ("ON", value_of(ACF_VARIABLE_TYPE_SMART_RECOMPILE));
    EXPECT_EQ(nullptr, global(ACF_VARIABLE_TYPE_SEARCH_PATH));  // not in the file
    manager->write_unlock(true);
}

TEST_F(AcfSynchronize, AFirstLoadWithFailingLinesFailsAndWritesNothing) {
    const std::string text = "set_global_assignment -name SMART_RECOMPILE On\nset_global_assignment -name NO_SUCH_NAME_XYZ 1\n";
    open(text);
    MSG_CAPTURE capture;
    ASSERT_TRUE(manager->write_lock(true));
    EXPECT_EQ(RM::ERROR_IN_SETTINGS_FILE, storage->get_last_error_status());
    EXPECT_EQ(0, storage->status_flags() & STORAGE::LOADED);
    manager->write_unlock(false);
    EXPECT_EQ(text, vxtest::read_file(settings));
    EXPECT_EQ(0, count_id(capture, 125085));
}

// ---- re-reads -------------------------------------------------------------------------------------

TEST_F(AcfSynchronize, AnEditRemovingALineLeavesThatAssignmentRemovedLastAndOnTheChangeList) {
    open(k_three);
    ASSERT_TRUE(manager->write_lock(true));
    ACF_ASSIGNMENT* search = global(ACF_VARIABLE_TYPE_SEARCH_PATH);
    ACF_ASSIGNMENT* smart = global(ACF_VARIABLE_TYPE_SMART_RECOMPILE);
    ASSERT_TRUE(search && smart && !smart->is_default_value());
    ASSERT_TRUE(storage->write_settings_files(true, true));  // the commit of the revision's versions
    manager->write_unlock(true);

    // Another program takes the SMART_RECOMPILE line out.
    std::string text = vxtest::read_file(settings);
    const std::size_t line = text.find("set_global_assignment -name SMART_RECOMPILE");
    ASSERT_NE(std::string::npos, line);
    text.erase(line, text.find('\n', line) + 1 - line);
    vxtest::write_file(settings, text);
    ASSERT_TRUE(manager->write_lock(true));
    EXPECT_EQ(search, global(ACF_VARIABLE_TYPE_SEARCH_PATH));  // kept its object
    EXPECT_FALSE(search->has_changed());
    EXPECT_TRUE(smart->is_removed());
    EXPECT_EQ(smart, last_in_file_order());
    // On the change list, the lines still in the file not (a default the
    // file names, written for it, may count as set by the file now).
    const std::vector<ACF_ASSIGNMENT*> changes = change_list();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(smart, changes.front());
    for (const ACF_ASSIGNMENT* a : changes) {
        EXPECT_NE(search, a);
        EXPECT_NE(ACF_VARIABLE_TYPE_LOCATION, a->get_type());
    }
    manager->write_unlock(true);
}

TEST_F(AcfSynchronize, EditsSeenAsChanges) {
    // An edit in another second, one within the same second keeping the
    // size, and an edit of a sourced file.
    const struct {
        const char* what;
        bool same_second;
        bool edit_include;
    } cases[] = {{"edit in another second", false, false},
                 {"edit within the same second", true, false},
                 {"edit of a sourced file", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string include = dir + "/inc.vsf";
        vxtest::write_file(include, "set_location_assignment PIN_A1 -to clk\n");
        open("set_global_assignment -name SEARCH_PATH out_a\nsource inc.vsf\n");
        ASSERT_TRUE(manager->write_lock(true));
        EXPECT_STRCASEEQ("out_a", value_of(ACF_VARIABLE_TYPE_SEARCH_PATH));
        EXPECT_STRCASEEQ("PIN_A1", pin_of("clk"));
        manager->write_unlock(true);
        const std::string edited = c.edit_include ? include : settings;
        const std::string text = c.edit_include ? "set_location_assignment PIN_B2 -to clk\n"
                                                : "set_global_assignment -name SEARCH_PATH out_b\nsource inc.vsf\n";
        const struct stat before = status_of(edited);
        if (c.same_second) edit_within_the_same_second(edited, text, before);
        else vxtest::write_file(edited, text + "\n");
        ASSERT_TRUE(manager->write_lock(true));
        if (c.edit_include) EXPECT_STRCASEEQ("PIN_B2", pin_of("clk")) << "the edit was missed";
        else EXPECT_STRCASEEQ("out_b", value_of(ACF_VARIABLE_TYPE_SEARCH_PATH)) << "the edit was missed";
        manager->write_unlock(false);
        delete manager;
        delete storage;
        manager = nullptr;
        storage = nullptr;
    }
}

TEST_F(AcfSynchronize, ARereadMeetingAFailingLineAppliesTheEditAndKeepsTheLine) {
    for (const char* executable : {"vornexa_cmd", "vornexa"}) {
        SCOPED_TRACE(executable);
        gen_test_set_executable_name(executable);
        open(k_three);
        ASSERT_TRUE(manager->write_lock(true));
        ACF_ASSIGNMENT* location = nullptr;
        {
            ACF_MGR_INPUT_PARAMETERS p;
            p.set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
            p.set_to("clk");
            location = storage->get_assignment_ptr(&p, false, false, false);
        }
        ASSERT_NE(nullptr, location);
        manager->write_unlock(true);

        // SMART_RECOMPILE's line is broken, SEARCH_PATH's value changed.
        const std::string edited =
            "# kept by hand\n"
            "set_global_assignment -name SEARCH_PATH lib_two\n"
            "set_global_assignment -name SMART_RECOMPILE\n"
            "set_location_assignment PIN_A1 -to clk\n";
        vxtest::write_file(settings, edited);
        MSG_CAPTURE capture;
        ASSERT_TRUE(manager->write_lock(true));
        const bool graphical = std::string(executable) == "vornexa";
        EXPECT_EQ(graphical ? 0 : 1, count_id(capture, 125085));
        EXPECT_EQ(graphical ? 1 : 0, count_id(capture, 125084, true));
        EXPECT_EQ(1, count_id(capture, 125042));  // the failing line, with its file and line
        EXPECT_STRCASEEQ("LIB_TWO", value_of(ACF_VARIABLE_TYPE_SEARCH_PATH));  // the edit applied
        const ACF_ASSIGNMENT* smart = global(ACF_VARIABLE_TYPE_SMART_RECOMPILE);
        EXPECT_TRUE(smart == nullptr || smart->is_default_value());  // its old value stays removed
        EXPECT_FALSE(location->is_removed());
        manager->write_unlock(true);
        // The file was rewritten at once and keeps every line the user wrote.
        const std::string written = vxtest::read_file(settings);
        EXPECT_NE(std::string::npos, written.find("set_global_assignment -name SMART_RECOMPILE\n"));
        EXPECT_NE(std::string::npos, written.find("# kept by hand\n"));
        EXPECT_NE(std::string::npos, written.find("SEARCH_PATH lib_two"));
        EXPECT_NE(std::string::npos, written.find("set_location_assignment PIN_A1 -to clk"));
        // Nothing more to read: the rewrite refreshed the record.
        EXPECT_FALSE(manager->synchronize());
        delete manager;
        delete storage;
        manager = nullptr;
        storage = nullptr;
    }
}

TEST_F(AcfSynchronize, ADeletedSettingsFileKeepsTheAssignments) {
    const std::string include = dir + "/inc.vsf";
    vxtest::write_file(include, "set_global_assignment -name SEARCH_PATH lib_a\n");
    open("set_global_assignment -name SMART_RECOMPILE On\nsource inc.vsf\n");
    ASSERT_TRUE(manager->write_lock(true));
    manager->write_unlock(true);
    ::unlink(settings.c_str());
    EXPECT_FALSE(manager->synchronize());  // a deleted file is no change
    vxtest::write_file(include, "set_global_assignment -name SEARCH_PATH lib_b\n\n");
    ASSERT_TRUE(manager->write_lock(true));
    EXPECT_STRCASEEQ("ON", value_of(ACF_VARIABLE_TYPE_SMART_RECOMPILE));
    EXPECT_FALSE(global(ACF_VARIABLE_TYPE_SMART_RECOMPILE)->is_removed());
    // The next commit writes the file again.
    EXPECT_TRUE(storage->write_settings_files(true, true));
    manager->write_unlock(true);
    EXPECT_NE(std::string::npos, vxtest::read_file(settings).find("SMART_RECOMPILE"));
}

TEST_F(AcfSynchronize, ASettingsFileThatCannotBeOpenedChangesNothing) {
    open(k_three);
    ASSERT_TRUE(manager->write_lock(true));
    ACF_ASSIGNMENT* search = global(ACF_VARIABLE_TYPE_SEARCH_PATH);
    manager->write_unlock(true);
    ::unlink(settings.c_str());
    ASSERT_EQ(0, ::mkdir(settings.c_str(), 0777));  // exists, but no file to read
    MSG_CAPTURE capture;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(manager->write_lock(true));
        EXPECT_EQ(search, global(ACF_VARIABLE_TYPE_SEARCH_PATH));
        EXPECT_FALSE(search->is_removed());
        manager->write_unlock(true);
    }
    EXPECT_EQ(1, count_id(capture, 125046));  // reported once for that state
    struct stat st = status_of(settings);
    EXPECT_TRUE(S_ISDIR(st.st_mode));  // nothing written
    ::rmdir(settings.c_str());
}

TEST_F(AcfSynchronize, AHeldReadLockIsHeldAgain) {
    open(k_three);
    ASSERT_TRUE(manager->write_lock(true));
    manager->write_unlock(true);
    vxtest::write_file(settings, "set_global_assignment -name SEARCH_PATH lib_two\n");
    ASSERT_TRUE(manager->read_lock());  // gives its lock back to re-read, then takes it again
    EXPECT_TRUE(storage->is_read_locked());
    EXPECT_FALSE(storage->is_write_locked());
    EXPECT_STRCASEEQ("LIB_TWO", value_of(ACF_VARIABLE_TYPE_SEARCH_PATH));
    manager->read_unlock();
    EXPECT_FALSE(storage->is_read_locked());
}

// ---- defaults ---------------------------------------------------------------------------------------

TEST_F(AcfSynchronize, TheGlobalDefaultsAreEnteredAtLoad) {
    vxtest::write_file(dir + "/rev_a_assignment_defaults.vdf",
                       "set_global_assignment -name SMART_RECOMPILE On -entity ?\n"
                       "set_global_assignment -name OMBRIX20K_CLIQUE_TYPE Off -section_id ?\n");
    open("", false);
    ASSERT_TRUE(manager->write_lock(true));
    // A global default is a default-status assignment of the index.
    ACF_ASSIGNMENT* smart = global(ACF_VARIABLE_TYPE_SMART_RECOMPILE);
    ASSERT_NE(nullptr, smart);
    EXPECT_TRUE(smart->is_default_value());
    EXPECT_STREQ("OFF", smart->get_unmodified_value(false));
    // The copies list them; they are not the index's objects.
    int copies = 0;
    bool smart_copied = false;
    for (auto it = storage->get_assignment_defaults_begin_iter(); it != storage->get_assignment_defaults_end_iter();
         ++it) {
        ++copies;
        EXPECT_TRUE((*it)->is_default_value());
        EXPECT_FALSE(storage->get_asgn_storage()->holds(*it));
        smart_copied = smart_copied || (*it)->get_type() == ACF_VARIABLE_TYPE_SMART_RECOMPILE;
    }
    EXPECT_GT(copies, 100);
    EXPECT_TRUE(smart_copied);
    // Entity-level and "?" defaults are records only.
    for (const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* e : storage->get_asgn_storage()->file_order()) {
        const ACF_ASSIGNMENT* a = e->m_assignment;
        if (a == nullptr) continue;
        EXPECT_EQ(nullptr, a->get_entity_name()) << acf_get_variable_user_name(a->get_type());
        EXPECT_NE(ACF_VARIABLE_TYPE_CLIQUE_TYPE_OMBRIX20K, a->get_type());
    }
    // The top-level entity defaults to the revision name.
    EXPECT_EQ("rev_a", storage->get_top_level_entity_name());
    ASSERT_NE(nullptr, global(ACF_VARIABLE_TYPE_ROOT));
    EXPECT_STREQ("rev_a", global(ACF_VARIABLE_TYPE_ROOT)->get_unmodified_value(false));
    manager->write_unlock(false);
}

TEST_F(AcfSynchronize, SettingAFamilyDependentVariableRemovesItsDefaultAssignments) {
    open("", false);
    ASSERT_TRUE(manager->write_lock(true));
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_FAMILY);
    p.set_value_string("Veltor II");
    ASSERT_NE(nullptr, manager->set_global_assignment(&p));
    // The live default-status assignments of the variable for the project's family.
    auto family_defaults = [&] {
        int n = 0;
        for (const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* e : storage->get_asgn_storage()->file_order()) {
            const ACF_ASSIGNMENT* a = e->m_assignment;
            if (a == nullptr || a->get_type() != ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING || !a->is_default_value() ||
                a->is_removed())
                continue;
            const char* family = a->get_argument_value(ACF_ARGUMENT_TYPE_FAMILY);
            n += family != nullptr && std::string(family) == "Veltor II";
        }
        return n;
    };
    ASSERT_EQ(1, family_defaults());  // the per-family defaults were entered at load
    p.reset();
    p.set_variable_type(ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING);
    p.set_value_string("All Paths");
    ACF_ASSIGNMENT* mine = manager->set_global_assignment(&p);
    ASSERT_NE(nullptr, mine);
    EXPECT_FALSE(mine->is_default_value());
    EXPECT_EQ(0, family_defaults());  // the explicit value replaced it
    EXPECT_EQ(mine, global(ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING));
    manager->write_unlock(false);
}

// ---- assignments the manager keeps up to date ---------------------------------------------------

TEST_F(AcfSynchronize, ANewRevisionRecordsItsVersionsAndCreationTime) {
    open("", false);
    ASSERT_TRUE(manager->write_lock(true));
    const std::string version = acf_get_version_text();
    EXPECT_EQ("3.2 SP1 SE", version);
    EXPECT_EQ(version, value_of(ACF_VARIABLE_TYPE_ORIGINAL_VORNEXA_VERSION));
    EXPECT_EQ(version, value_of(ACF_VARIABLE_TYPE_LAST_VORNEXA_VERSION));
    EXPECT_STREQ("00:00:00  January 01, 2027", value_of(ACF_VARIABLE_TYPE_PROJECT_CREATION_TIME_DATE));
    const std::vector<ACF_ASSIGNMENT*> changes = change_list();
    for (ACF_VARIABLE_TYPE_ENUM v : {ACF_VARIABLE_TYPE_ORIGINAL_VORNEXA_VERSION, ACF_VARIABLE_TYPE_LAST_VORNEXA_VERSION,
                                     ACF_VARIABLE_TYPE_PROJECT_CREATION_TIME_DATE}) {
        bool listed = false;
        for (const ACF_ASSIGNMENT* a : changes) listed = listed || a->get_type() == v;
        EXPECT_TRUE(listed) << acf_get_variable_user_name(v);
    }
    // Idempotent: a second run changes nothing.
    ACF_ASSIGNMENT* original = global(ACF_VARIABLE_TYPE_ORIGINAL_VORNEXA_VERSION);
    storage->clear_change_list();
    manager->resolve_special_cases();
    EXPECT_TRUE(change_list().empty());
    EXPECT_EQ(original, global(ACF_VARIABLE_TYPE_ORIGINAL_VORNEXA_VERSION));
    manager->write_unlock(false);
}

TEST_F(AcfSynchronize, TheVersionsOfARevisionReadFromItsFile) {
    const struct {
        const char* what;
        const char* file;
        const char* last_after;
        bool defaults_file_written;
        bool creation_time;
    } cases[] = {
        {"the running version in other letter case",
         "set_global_assignment -name LAST_VORNEXA_VERSION \"3.2 sp1 se\"\n", "3.2 sp1 se", false, false},
        {"an older version", "set_global_assignment -name LAST_VORNEXA_VERSION 2.0\n", "3.2 SP1 SE", true, false},
        {"no version recorded", "set_global_assignment -name SMART_RECOMPILE On\n", "3.2 SP1 SE", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((dir + "/rev_a_assignment_defaults.vdf").c_str());
        open(c.file);
        MSG_CAPTURE capture;
        ASSERT_TRUE(manager->write_lock(true));
        EXPECT_STREQ(c.last_after, value_of(ACF_VARIABLE_TYPE_LAST_VORNEXA_VERSION));
        // The version-change step writes the revision's defaults file, or
        // says where the changes are when none fall between the versions.
        struct stat st;
        const bool step_ran = ::stat((dir + "/rev_a_assignment_defaults.vdf").c_str(), &st) == 0 ||
                              count_id(capture, 125068) + count_id(capture, 125069) > 0;
        EXPECT_EQ(c.defaults_file_written, step_ran);
        // A revision read from its file keeps what it holds: no creation values.
        EXPECT_EQ(nullptr, global(ACF_VARIABLE_TYPE_ORIGINAL_VORNEXA_VERSION));
        EXPECT_EQ(nullptr, global(ACF_VARIABLE_TYPE_PROJECT_CREATION_TIME_DATE));
        manager->write_unlock(false);
        delete manager;
        delete storage;
        manager = nullptr;
        storage = nullptr;
    }
}

TEST_F(AcfSynchronize, AMissingFileWithTheOriginalVersionHeldGetsNoCreationTime) {
    open("set_global_assignment -name ORIGINAL_VORNEXA_VERSION 9.0\n");
    ASSERT_TRUE(manager->write_lock(true));
    ::unlink(settings.c_str());
    manager->resolve_special_cases();
    EXPECT_STREQ("9.0", value_of(ACF_VARIABLE_TYPE_ORIGINAL_VORNEXA_VERSION));
    EXPECT_EQ(nullptr, global(ACF_VARIABLE_TYPE_PROJECT_CREATION_TIME_DATE));
    manager->write_unlock(false);
}

TEST_F(AcfSynchronize, TheSuccessorTakesThePredecessorsValue) {
    const struct {
        const char* what;
        const char* file;
        const char* successor_after;
    } cases[] = {
        {"the successor takes the value",
         "set_global_assignment -name RESERVE_ALL_UNUSED_PINS \"As output driving ground\"\n",
         "AS OUTPUT DRIVING GROUND"},
        {"a successor set by the user stays",
         "set_global_assignment -name RESERVE_ALL_UNUSED_PINS \"As output driving ground\"\n"
         "set_global_assignment -name RESERVE_ALL_UNUSED_PINS_NO_OUTPUT_GND \"As input tri-stated\"\n",
         "AS INPUT TRI-STATED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.file);
        ASSERT_TRUE(manager->write_lock(true));
        ACF_ASSIGNMENT* successor = global(ACF_VARIABLE_TYPE_RESERVE_ALL_UNUSED_PINS_NO_OUTPUT_GND);
        ASSERT_NE(nullptr, successor);
        EXPECT_FALSE(successor->is_default_value());
        EXPECT_STREQ(c.successor_after, successor->get_unmodified_value(false));
        manager->write_unlock(false);
        delete manager;
        delete storage;
        manager = nullptr;
        storage = nullptr;
    }
}

TEST_F(AcfSynchronize, TheObsoleteFreeformEntriesGo) {
    open("set_global_assignment -name SMART_RECOMPILE On\n");
    ASSERT_TRUE(manager->write_lock(true));
    auto freeform = [&](const char* keyword) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_string(keyword);
        return storage->get_assignment_ptr(&p, true, true, false);
    };
    for (const char* keyword : {"~ELA~DEPTH", "~ELA~WIDTH", "KEPT_ENTRY"}) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_string(keyword);
        p.set_value_string("16");
        ASSERT_NE(nullptr, manager->set_freeform_assignment(&p)) << keyword;
    }
    manager->resolve_special_cases();
    EXPECT_EQ(nullptr, freeform("~ELA~DEPTH"));
    EXPECT_EQ(nullptr, freeform("~ELA~WIDTH"));
    EXPECT_NE(nullptr, freeform("KEPT_ENTRY"));
    manager->resolve_special_cases();  // nothing left to remove: nothing happens
    EXPECT_NE(nullptr, freeform("KEPT_ENTRY"));
    manager->write_unlock(false);
}

}  // namespace
