// Tests of the revision storage over a revision manager: identity, locks and
// filters, setting assignments with their normalisation and side effects,
// legality, queries and removals, the status messages, and the family of a
// part with the project-file header. After every test the storage's
// invariants hold.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_family_info.h"
#include "acf_manager_seam.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "acf_test_storage.h"
#include "acf_test_support.h"
#include "basicutil.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "filepaths.h"
#include "vx_test_support.h"
#include "widetime.h"

namespace {

using RM = ACF_REVISION_MANAGER;
using acftest::internal_error;

// For parameters without a catalogue variable. They need a keyword through set_variable_string(),
// otherwise the legality check answers ILLEGAL_VARIABLE.
const auto k_none = ACF_VARIABLE_TYPE_NONE;

// Answers every question for a default value with null, so that no project defaults take part in
// the tests of the storage.
struct NO_PROJECT : ACF_CATALOGUE_MANAGER {
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM, const char*, bool, DEV_FAMILY_ENUM) override {
        return nullptr;
    }
};

// Arguments left out are passed on as null, meaning that the field is not given. A free-form
// keyword or a section identifier is set by the caller on the returned object.
ACF_MGR_INPUT_PARAMETERS query(ACF_VARIABLE_TYPE_ENUM v, const char* value = nullptr, const char* to = nullptr,
                               const char* from = nullptr, const char* entity = nullptr) {
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(v);
    p.set_value_string(value);
    p.set_to(to);
    p.set_from(from);
    p.set_entity_name(entity);
    return p;
}

// Each test gets a new storage for revision rev_a in a directory of its own, and a revision
// manager over it. The catalogue manager, library paths and test clock lie outside the storage and
// outlive a test, so SetUp and TearDown put them back.
class AcfStorage : public ::testing::Test {
protected:
    // The catalogue manager is replaced before the storage is built, so that the storage never
    // meets another one, and the old one is kept for TearDown. The library paths are cleared
    // because an earlier test may have set them.
    void SetUp() override {
        previous = acf_catalogue_set_manager(&no_project);
        dir = vxtest::make_temp_dir("acf_storage");
        project = dir + "/chip_top.vpf";
        storage = new ACF_MANAGER_STORAGE_REAL(project.c_str(), "rev_a", nullptr, true);
        manager = new ACF_REVISION_MANAGER(storage);
        gen_set_project_library_paths(nullptr);
    }
    // The invariants are checked first, on the state the test left behind. Then the write lock
    // goes before the read locks: is_read_locked() is true under a write lock as well, and
    // write_unlock() without a lock is an internal error, hence the test. Read locks are counted,
    // so they are released in a loop. The former catalogue manager returns before no_project is
    // destroyed with the fixture.
    void TearDown() override {
        std::string why;
        EXPECT_TRUE(storage->verify_invariants(&why)) << why;
        if (storage->is_write_locked()) storage->write_unlock();
        while (storage->is_read_locked()) storage->read_unlock();
        delete storage;
        delete manager;
        acf_catalogue_set_manager(previous);
        gen_test_set_clock(-1);
    }
    // Needs the write lock. A refused set gives null and leaves the reason in
    // get_last_error_status(). Setting a variable again updates the assignment that exists, so
    // callers can compare the returned pointers. The third argument is true for a global
    // assignment; the tests pass false there for assignments with a target.
    ACF_ASSIGNMENT* set_global(ACF_VARIABLE_TYPE_ENUM v, const char* value) {
        ACF_MGR_INPUT_PARAMETERS p = query(v, value);
        return storage->set_assignment(&p, false, true, false, true, nullptr, true, false, false, false);
    }
    // Works under a read lock or a write lock. Without either it gives null with the status
    // NOT_LOCKED, which is not the same as finding no assignment.
    ACF_ASSIGNMENT* get_global(ACF_VARIABLE_TYPE_ENUM v) {
        ACF_MGR_INPUT_PARAMETERS p = query(v);
        return storage->get_assignment_ptr(&p, true, false, false);
    }
    // Gives false for anything but NO_ERROR_STATUS; the reason is then read from
    // get_last_error_status(). No lock is needed.
    bool legal(const ACF_MGR_INPUT_PARAMETERS& p, bool is_global, bool is_freeform = false) {
        return storage->check_assignment_legality(&p, is_global, is_freeform);
    }
    NO_PROJECT no_project;
    ACF_CATALOGUE_MANAGER* previous = nullptr;
    std::string dir, project;
    ACF_MANAGER_STORAGE_REAL* storage = nullptr;
    ACF_REVISION_MANAGER* manager = nullptr;
};

// ---- identity and locks ---------------------------------------------------------------------------

TEST_F(AcfStorage, IdentityFollowsTheProjectFileAndRevision) {
    // The project's name comes from the project file, but the settings file is named after the
    // revision: chip_top.vpf with revision rev_a gives rev_a.vsf in the same directory. The
    // project path keeps its closing slash.
    EXPECT_STREQ("chip_top", storage->get_project_name());
    EXPECT_EQ(dir + "/", storage->get_project_path());
    EXPECT_EQ(dir + "/rev_a.vsf", storage->get_active_revision_path());
    EXPECT_STREQ(project.c_str(), storage->get_project_full_path());
    EXPECT_FALSE(storage->is_null());
    EXPECT_FALSE(storage->get_option_flag());  // no shared interpreter yet
    EXPECT_EQ(0, storage->get_latest_change_time_of_feature(static_cast<ACF_FEATURE_TYPE_ENUM>(10)));
    // With neither a device nor a family assigned, the part is the generic one and the family is
    // 58, the same number that the family filter has after a reset.
    EXPECT_EQ(DEV_PART_GENERIC, storage->get_project_part_enum());
    EXPECT_EQ(58, storage->get_project_family_enum());
    EXPECT_EQ(std::string(internal_error([&] { storage->set_acf_revision_manager(nullptr); })),
              "revision_manager != NULL");
}

TEST_F(AcfStorage, CommandLineShellIsKnownByTheExecutableName) {
    // The name is compared as a whole and without regard to case: VORNEXA_CMD counts as the shell,
    // vornexa_cmd2 does not, although it begins the same way.
    const struct {
        const char* name;
        bool shell;
    } cases[] = {{"vornexa_cmd", true}, {"VORNEXA_CMD", true}, {"vornexa_gui", false}, {"vornexa_cmd2", false}};
    for (const auto& c : cases) {
        gen_test_set_executable_name(c.name);
        EXPECT_EQ(c.shell, acf_is_command_line_shell()) << c.name;
    }
    // Takes back the name set above, which would otherwise still hold in later tests.
    gen_test_set_executable_name(nullptr);
}

TEST_F(AcfStorage, LocksCountAndRefuseWithoutWaiting) {
    EXPECT_TRUE(storage->read_lock(true));
    EXPECT_TRUE(storage->read_lock(true));
    EXPECT_TRUE(storage->is_read_locked());
    EXPECT_FALSE(storage->write_lock(false));  // count 2: refused at once
    // The argument of a lock call says whether messages are posted, and it takes effect even if
    // the lock is refused: the failed write_lock(false) has switched off what read_lock(true) had
    // switched on.
    EXPECT_EQ(0, storage->status_flags() & ACF_MANAGER_STORAGE_REAL::POST_MESSAGES);
    storage->read_unlock();
    storage->read_unlock();
    storage->read_unlock();  // without a lock: nothing
    EXPECT_FALSE(storage->is_read_locked());
    // Unlike a surplus read_unlock(), which does nothing, a write_unlock() without the lock is an
    // internal error carrying the text of the failed condition.
    EXPECT_EQ("this->get_writelocked()", internal_error([&] { storage->write_unlock(); }));
    EXPECT_TRUE(storage->write_lock(true));
    // A write lock counts as a read lock too, so code that only reads can run under it. It is
    // still exclusive: both further lock calls below are refused, even though they come from the
    // same caller.
    EXPECT_TRUE(storage->is_read_locked());
    EXPECT_TRUE(storage->is_write_locked());
    EXPECT_FALSE(storage->read_lock(true));
    EXPECT_FALSE(storage->write_lock(true));
    storage->write_unlock();
    EXPECT_FALSE(storage->is_write_locked());
}

TEST_F(AcfStorage, FiltersNeedALockAndResetAtEachLockAndUnlock) {
    const auto family = static_cast<DEV_FAMILY_ENUM>(3);
    // Refused because no lock is held, and the filter keeps its neutral value 58 instead of taking
    // the 3.
    EXPECT_FALSE(storage->set_family_filter(family));
    EXPECT_EQ(58, storage->get_filters().family);
    ASSERT_TRUE(storage->read_lock(true));
    EXPECT_TRUE(storage->set_family_filter(family));
    EXPECT_TRUE(storage->set_file_category_filter(static_cast<ACF_FILE_CATEGORY_ENUM>(4)));
    EXPECT_TRUE(storage->set_allow_ignored_assignments_filter(true));
    EXPECT_EQ(3, storage->get_filters().family);
    ASSERT_TRUE(storage->read_lock(true));  // a second lock resets them
    EXPECT_EQ(58, storage->get_filters().family);
    EXPECT_EQ(21, storage->get_file_category_filter());
    EXPECT_FALSE(storage->get_allow_ignored_assignments_filter());
    EXPECT_TRUE(storage->set_family_filter(family));
    // This releases only one of two read locks, so the storage is still locked, yet the filters
    // are reset all the same. A filter has to be set again after every lock or unlock, also after
    // a nested one.
    storage->read_unlock();
    EXPECT_EQ(58, storage->get_filters().family);
    storage->read_unlock();
    storage->replace_file_category_filter(static_cast<ACF_FILE_CATEGORY_ENUM>(5));  // no lock needed
    EXPECT_EQ(5, storage->get_file_category_filter());
}

// ---- setting ---------------------------------------------------------------------------------------

TEST_F(AcfStorage, SettingNeedsTheWriteLock) {
    // Without the write lock nothing is stored. The status tells this case, WRITE_LOCK_REQUIRED,
    // from a read without any lock, which gives NOT_LOCKED further down.
    EXPECT_EQ(nullptr, set_global(ACF_VARIABLE_TYPE_FAMILY, "Ulvet 1K"));
    EXPECT_EQ(RM::WRITE_LOCK_REQUIRED, storage->get_last_error_status());
    ASSERT_TRUE(storage->write_lock(true));
    ACF_ASSIGNMENT* a = set_global(ACF_VARIABLE_TYPE_FAMILY, "Ulvet 1K");
    ASSERT_NE(nullptr, a);
    storage->write_unlock();
    EXPECT_EQ(nullptr, get_global(ACF_VARIABLE_TYPE_FAMILY));
    EXPECT_EQ(RM::NOT_LOCKED, storage->get_last_error_status());
    ASSERT_TRUE(storage->read_lock(true));
    // The assignment is the same object that the set returned, so the pointer outlives the
    // unlocking and the new lock.
    EXPECT_EQ(a, get_global(ACF_VARIABLE_TYPE_FAMILY));
    storage->read_unlock();
}

TEST_F(AcfStorage, IntegerValuesAreCutAndTheLossReported) {
    MSG_CAPTURE capture;
    ASSERT_TRUE(storage->write_lock(true));
    // "12.0" becomes "12" without a message, since nothing but a zero fraction is lost. "12.5"
    // also becomes "12" but posts 125071 with both texts. After the cut it equals the stored
    // value, so the same object comes back.
    ACF_ASSIGNMENT* a = set_global(ACF_VARIABLE_TYPE_NUM_PARALLEL_PROCESSORS, "12.0");
    ASSERT_NE(nullptr, a);
    EXPECT_STREQ("12", a->get_value(true));
    EXPECT_TRUE(capture.posted().empty());
    EXPECT_EQ(a, set_global(ACF_VARIABLE_TYPE_NUM_PARALLEL_PROCESSORS, "12.5"));
    ASSERT_EQ(1u, capture.posted().size());
    EXPECT_EQ(125071, capture.posted()[0].id);
    EXPECT_NE(std::string::npos, capture.posted()[0].text.find("\"12.5\" to \"12\""));
    // The value in a query is cut in the same way before it is compared: "12.7" becomes "12" and
    // finds the assignment. Without that, a query with the user's own text would miss what was
    // stored from it.
    ACF_MGR_INPUT_PARAMETERS q = query(ACF_VARIABLE_TYPE_NUM_PARALLEL_PROCESSORS, "12.7");
    EXPECT_EQ(a, storage->get_assignment_ptr(&q, true, false, false));  // queries cut as well
}

TEST_F(AcfStorage, BareTimeDigitsGetTheDefaultUnit) {
    ASSERT_TRUE(storage->write_lock(true));
    // The blanks around the digits are dropped, and the bare number is read as nanoseconds.
    ACF_ASSIGNMENT* a = set_global(ACF_VARIABLE_TYPE_TPD_REQUIREMENT, " 10 ");
    ASSERT_NE(nullptr, a);
    // In the canonical form of times: the number, a blank, the unit.
    EXPECT_EQ(std::string("10 ") + BIG_TIME::get_time_unit_string(BIG_TIME::NANOSECOND), a->get_value(true));
}

TEST_F(AcfStorage, TheSameValueKeepsObjectAndChangedFlag) {
    // The clock is fixed at 1000 for the first set and at 2000 for the second. The limit of 1500
    // used below lies between them, so only a stamp made by the second set would count as late.
    gen_test_set_clock(1000);
    ASSERT_TRUE(storage->write_lock(true));
    ACF_ASSIGNMENT* a = set_global(ACF_VARIABLE_TYPE_SMART_RECOMPILE, "On");
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->has_changed());
    // Clears the flag left by the first set; otherwise the check after the second set could not
    // tell an old change from a new one.
    ACF_ASSIGNMENT_TEST_ACCESS::set_changed_status(a, false);
    gen_test_set_clock(2000);
    // "ON" differs from the stored "On" in case only. That counts as the same value, so neither
    // the changed flag nor the change time of a category moves.
    EXPECT_EQ(a, set_global(ACF_VARIABLE_TYPE_SMART_RECOMPILE, "ON"));
    EXPECT_FALSE(a->has_changed());
    bool stamped_late = false;
    // Goes through category types 0 to 5, because a stamp on any one of them would already show
    // that the second set was taken for a change.
    for (int c = 0; c < 6; ++c)
        stamped_late = stamped_late ||
                       storage->have_any_assignments_of_category_type_changed(static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(c), 1500);
    EXPECT_FALSE(stamped_late);
    EXPECT_EQ(a, set_global(ACF_VARIABLE_TYPE_SMART_RECOMPILE, "Normal"));  // an old value, renamed
    EXPECT_STRCASEEQ("Off", a->get_value(true));
    EXPECT_TRUE(a->has_changed());
}

TEST_F(AcfStorage, DeviceOfAnotherFamilySetsTheFamily) {
    MSG_CAPTURE capture;
    ASSERT_TRUE(storage->write_lock(true));
    // Part 56 belongs to family 2, while the project is put into family 1 first, so that the
    // device and the family contradict each other.
    const DEV_PART_ENUM first_of_family_2 = DEV_PART_ENUM(56);
    ASSERT_NE(nullptr, set_global(ACF_VARIABLE_TYPE_FAMILY, dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(1))));
    EXPECT_EQ(1, storage->get_project_family_enum());
    // The device wins: the family follows the part, and message 125096 names the part that caused
    // it.
    ACF_ASSIGNMENT* device = set_global(ACF_VARIABLE_TYPE_DEVICE, dstr_get_user_string(first_of_family_2));
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(first_of_family_2, storage->get_project_part_enum());
    EXPECT_EQ(2, storage->get_project_family_enum());
    ASSERT_FALSE(capture.posted().empty());
    EXPECT_EQ(125096, capture.posted()[0].id);
    EXPECT_NE(std::string::npos, capture.posted()[0].text.find(dstr_get_user_string(first_of_family_2)));
    // The family assignment itself must have been rewritten, not just the number derived from the
    // device. Otherwise the settings would still name family 1.
    ACF_ASSIGNMENT* family = get_global(ACF_VARIABLE_TYPE_FAMILY);
    ASSERT_NE(nullptr, family);
    EXPECT_STREQ(dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(2)), family->get_value(true));

    // "auto" is accepted as a device and takes the project back to the generic part.
    EXPECT_NE(nullptr, set_global(ACF_VARIABLE_TYPE_DEVICE, "auto"));
    EXPECT_EQ(DEV_PART_GENERIC, storage->get_project_part_enum());
    // Drops the messages so far, so that the count below covers the unknown part alone.
    capture.clear();
    // An unknown part is not refused: the assignment is made and returned, while the status
    // becomes INVALID_PART and one message is posted. A caller who tests only the pointer will not
    // notice.
    EXPECT_NE(nullptr, set_global(ACF_VARIABLE_TYPE_DEVICE, "NO_SUCH_PART"));
    EXPECT_EQ(RM::INVALID_PART, storage->get_last_error_status());
    ASSERT_EQ(1u, capture.posted().size());
    EXPECT_EQ(125095, capture.posted()[0].id);
}

TEST_F(AcfStorage, TopLevelEntityDefaultsToTheRevisionAndLosesALeadingBar) {
    ASSERT_TRUE(storage->write_lock(true));
    // An empty name stands for the revision's own name, here rev_a.
    ACF_ASSIGNMENT* root = storage->change_top_level_entity("", false);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("rev_a", storage->get_top_level_entity_name());
    // The leading bar is removed before the name is stored, so "|core" and the "core" set next are
    // the same value. All three calls work on one assignment object.
    EXPECT_EQ(root, storage->change_top_level_entity("|core", false));
    EXPECT_EQ("core", storage->get_top_level_entity_name());
    EXPECT_EQ(root, storage->change_top_level_entity("core", false));
    ACF_MGR_INPUT_PARAMETERS q = query(ACF_VARIABLE_TYPE_ROOT);
    ACF_ASSIGNMENT_LIST removed;
    // The query names only the variable, and the removed assignment is handed out through the
    // list. With it gone, the top-level name falls back to the revision's name instead of becoming
    // empty.
    storage->remove_matching_assignments(&q, true, false, &removed);
    EXPECT_EQ(ACF_ASSIGNMENT_LIST{root}, removed);
    EXPECT_EQ("rev_a", storage->get_top_level_entity_name());
}

TEST_F(AcfStorage, ContextsAreRecordedOncePerAssignmentContext) {
    ASSERT_TRUE(storage->write_lock(true));
    // An assignment without a catalogue variable: the keyword set below takes its place, and the
    // fourth argument of set_assignment is true for such a free-form assignment.
    ACF_MGR_INPUT_PARAMETERS p = query(k_none, "1", "clk", nullptr, "sub");
    p.set_variable_string("MY_FLAG");
    ASSERT_NE(nullptr, storage->set_assignment(&p, false, false, true, true, nullptr, true, false, false, false));
    ACF_STRING_LIST entities;
    // The entity was never registered by itself. It is known to the storage only because an
    // assignment was made in its context.
    EXPECT_TRUE(storage->get_list_of_current_entities(&entities));
    EXPECT_EQ(ACF_STRING_LIST{"sub"}, entities);
}

TEST_F(AcfStorage, IllegalSectionIdentifierIsRetriedWithout) {
    ASSERT_TRUE(storage->write_lock(true));
    ACF_MGR_INPUT_PARAMETERS p = query(ACF_VARIABLE_TYPE_SMART_RECOMPILE, "On");
    // The variable takes no such section, so the first attempt fails and the storage tries once
    // more without the identifier. The caller gets a valid assignment that has no section.
    p.set_section_identifier("not_a_section");
    ACF_ASSIGNMENT* a = storage->set_assignment(&p, false, true, false, true, nullptr, true, false, false, false);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(nullptr, a->get_section_identifier());
    // The status of the failed first attempt must not remain, or a caller reading it after the
    // successful set would report an error.
    EXPECT_EQ(RM::NO_ERROR_STATUS, storage->get_last_error_status());
}

TEST_F(AcfStorage, SettingWithoutValueReplacesTheMatchingAssignments) {
    ASSERT_TRUE(storage->write_lock(true));
    ACF_MGR_INPUT_PARAMETERS p = query(ACF_VARIABLE_TYPE_LOCATION, "PIN_1", "a");
    ACF_ASSIGNMENT* first = storage->set_assignment(&p, false, false, false, true, nullptr, true, false, false, false);
    ASSERT_NE(nullptr, first);
    // No value is given, so the query matches the assignment for target a whatever its value is,
    // here PIN_1.
    ACF_MGR_INPUT_PARAMETERS no_value = query(ACF_VARIABLE_TYPE_LOCATION, nullptr, "a");
    ACF_ASSIGNMENT* second =
        storage->set_assignment(&no_value, false, false, false, true, nullptr, false, false, false, false);
    ASSERT_NE(nullptr, second);
    // Either outcome is accepted: the old assignment was removed and replaced, or it was reused.
    // Reading the flag is possible in both cases because a removed assignment is only marked and
    // its object remains.
    EXPECT_TRUE(first->is_removed() || first == second);
}

// ---- legality ---------------------------------------------------------------------------------------

struct LEGAL_CASE {
    const char* name;
    ACF_VARIABLE_TYPE_ENUM variable;
    const char* value;
    const char* to;
    const char* from;
    bool is_global;
    bool is_freeform;
    RM::ERROR_STATUS status;
    // These two come last and have defaults, so that only rows about a free-form keyword or an
    // entity need to give them.
    const char* keyword = nullptr;
    const char* entity = nullptr;
};

// Without this function googletest would print a failing row as the raw bytes of the struct.
void PrintTo(const LEGAL_CASE& c, std::ostream* os) { *os << c.name; }

// Adding the parameter interface to the fixture gives each row the same SetUp and TearDown, so the
// storage's invariants are checked after every row as well.
class AcfStorageLegality : public AcfStorage, public ::testing::WithParamInterface<LEGAL_CASE> {};

TEST_P(AcfStorageLegality, StatusOfTheFirstFailure) {
    const LEGAL_CASE& c = GetParam();
    ACF_MGR_INPUT_PARAMETERS p = query(c.variable, c.value, c.to, c.from, c.entity);
    p.set_variable_string(c.keyword);
    // The returned bool and the status have to agree: true goes with NO_ERROR_STATUS and with no
    // other status. The status is read after the call because the call sets it.
    EXPECT_EQ(c.status == RM::NO_ERROR_STATUS, legal(p, c.is_global, c.is_freeform));
    EXPECT_EQ(c.status, storage->get_last_error_status());
}

// One variable for each kind of value, so that a row of the table shows which value check it is
// about.
const auto k_bool = ACF_VARIABLE_TYPE_SMART_RECOMPILE;
const auto k_int = ACF_VARIABLE_TYPE_MULTICYCLE;  // range 1-10000
const auto k_double = ACF_VARIABLE_TYPE_POWER_HPS_PROC_FREQ;
const auto k_time = ACF_VARIABLE_TYPE_TPD_REQUIREMENT;

// The first failed check decides the status: a blank value without a variable gives ILLEGAL_VALUE,
// not ILLEGAL_VARIABLE. An integer is cut before its range is tested, so "10000.9" passes as 10000
// against the limit of 10000. A minus counts only in front of digits. A free-form assignment with
// a source is refused for the source if it is global, and for the missing target otherwise. In the
// last row the literal is split before "b", because b is a hexadecimal digit and would be taken
// into the escape \x80.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcfStorageLegality,
    ::testing::Values(
        LEGAL_CASE{"bool_on", k_bool, "ON", nullptr, nullptr, true, false, RM::NO_ERROR_STATUS},
        LEGAL_CASE{"bool_yes", k_bool, "yes", nullptr, nullptr, true, false, RM::ILLEGAL_VALUE},
        LEGAL_CASE{"blank_before_variable", k_none, " \t", nullptr, nullptr, true, false, RM::ILLEGAL_VALUE},
        LEGAL_CASE{"no_variable_no_keyword", k_none, "1", nullptr, nullptr, true, false, RM::ILLEGAL_VARIABLE},
        LEGAL_CASE{"int_fraction_in_range", k_int, "10000.9", nullptr, nullptr, true, false, RM::NO_ERROR_STATUS},
        LEGAL_CASE{"int_below_range", k_int, "0", nullptr, nullptr, true, false, RM::ILLEGAL_VALUE},
        LEGAL_CASE{"int_minus_only", k_int, "-", nullptr, nullptr, true, false, RM::ILLEGAL_VALUE},
        LEGAL_CASE{"int_inner_minus", k_int, "1-2", nullptr, nullptr, true, false, RM::ILLEGAL_VALUE},
        LEGAL_CASE{"double", k_double, "-1.25", nullptr, nullptr, true, false, RM::NO_ERROR_STATUS},
        LEGAL_CASE{"double_two_dots", k_double, "1.2.3", nullptr, nullptr, true, false, RM::ILLEGAL_VALUE},
        LEGAL_CASE{"double_minus_only", k_double, "-", nullptr, nullptr, true, false, RM::ILLEGAL_VALUE},
        LEGAL_CASE{"double_inner_minus", k_double, "1-2", nullptr, nullptr, true, false, RM::ILLEGAL_VALUE},
        LEGAL_CASE{"time_bare", k_time, "12", nullptr, nullptr, true, false, RM::NO_ERROR_STATUS},
        LEGAL_CASE{"time_word", k_time, "soon", nullptr, nullptr, true, false, RM::ILLEGAL_VALUE},
        LEGAL_CASE{"freeform_source_and_target", k_none, "1", "t", "s", true, true, RM::ILLEGAL_SOURCE_NAME, "KEY"},
        LEGAL_CASE{"freeform_source_only", k_none, "1", nullptr, "s", false, true, RM::ILLEGAL_TARGET_NAME, "KEY"},
        LEGAL_CASE{"freeform_without_keyword", k_none, "1", "t", nullptr, false, true,
                   RM::ILLEGAL_VARIABLE},
        LEGAL_CASE{"line_break_in_value", k_bool, "On\nset_x", nullptr, nullptr, true, false, RM::ILLEGAL_VALUE},
        LEGAL_CASE{"line_break_in_target", ACF_VARIABLE_TYPE_LOCATION, "PIN_1", "a\rb", nullptr, false, false,
                   RM::ILLEGAL_TARGET_NAME},
        LEGAL_CASE{"control_in_source", ACF_VARIABLE_TYPE_LOCATION, "PIN_1", "a", "b\x01", false, false,
                   RM::ILLEGAL_SOURCE_NAME},
        LEGAL_CASE{"control_in_entity", ACF_VARIABLE_TYPE_LOCATION, "PIN_1", "a", nullptr, false, false,
                   RM::ILLEGAL_ENTITY_NAME, nullptr, "e\x1b"},
        LEGAL_CASE{"control_in_freeform_keyword", k_none, "1", "t", nullptr, false, true,
                   RM::ILLEGAL_FREEFORM_VARIABLE, "K\nEY"},
        // A tab is a control character too: written, it would read back as a separator.
        LEGAL_CASE{"tab_in_value", k_none, "a\tb", "t", nullptr, false, true, RM::ILLEGAL_VALUE, "KEY"},
        LEGAL_CASE{"tcl_nul_in_value", k_none, "a\xC0\x80" "b", "t", nullptr, false, true, RM::ILLEGAL_VALUE, "KEY"}),
    [](const ::testing::TestParamInfo<LEGAL_CASE>& i) { return std::string(i.param.name); });

TEST_F(AcfStorage, DuplicatesAndRepeatedArguments) {
    ASSERT_TRUE(storage->write_lock(true));
    ASSERT_NE(nullptr, set_global(k_bool, "On"));
    // The value differs from the stored one, and still this is a duplicate: the value plays no
    // part in deciding that.
    ACF_MGR_INPUT_PARAMETERS again = query(k_bool, "Off");
    EXPECT_FALSE(legal(again, true));
    EXPECT_EQ(RM::DUPLICATE_FOUND, storage->get_last_error_status());
    // A duplicate only means the set updates the assignment.
    ACF_ASSIGNMENT* a = set_global(k_bool, "Off");
    ASSERT_NE(nullptr, a);
    EXPECT_STRCASEEQ("Off", a->get_value(true));
    // A line break never reaches the storage, even without the legality check.
    ACF_MGR_INPUT_PARAMETERS broken = query(k_bool, "On\n");
    EXPECT_EQ(nullptr, storage->set_assignment(&broken, false, true, false, true, nullptr, false, true, true, false));
    EXPECT_EQ(RM::ILLEGAL_VALUE, storage->get_last_error_status());
}

// ---- removals ------------------------------------------------------------------------------------

TEST_F(AcfStorage, RemovalsByQueryAndByVariable) {
    ASSERT_TRUE(storage->write_lock(true));
    // Two assignments of one variable with different targets, so that a query by target can be
    // told from a query by variable.
    ACF_MGR_INPUT_PARAMETERS p1 = query(ACF_VARIABLE_TYPE_LOCATION, "PIN_1", "a");
    ACF_MGR_INPUT_PARAMETERS p2 = query(ACF_VARIABLE_TYPE_LOCATION, "PIN_2", "b");
    ACF_ASSIGNMENT* a = storage->set_assignment(&p1, false, false, false, true, nullptr, true, false, false, false);
    ACF_ASSIGNMENT* b = storage->set_assignment(&p2, false, false, false, true, nullptr, true, false, false, false);
    ASSERT_TRUE(a && b);
    ACF_MGR_INPUT_PARAMETERS by_target = query(ACF_VARIABLE_TYPE_LOCATION, nullptr, "a");
    EXPECT_TRUE(storage->remove_instance_assignment(&by_target));
    // The object is still there after the removal and only marked, which is why the test may go on
    // using the pointer.
    EXPECT_TRUE(a->is_removed());
    EXPECT_TRUE(storage->is_modified());
    // Last on the change list (the first lock put the versions of the new revision there).
    EXPECT_EQ(a, *std::prev(storage->get_change_list_end_iter()));
    ACF_MGR_INPUT_PARAMETERS only_variable = query(ACF_VARIABLE_TYPE_LOCATION);
    // With neither value nor target the query matches every live assignment of the variable, here
    // just b, since a is already removed. The same call repeated finds nothing and gives false:
    // removed assignments are not matched again.
    EXPECT_TRUE(storage->remove_instance_assignment(&only_variable));
    EXPECT_TRUE(b->is_removed());
    EXPECT_FALSE(storage->remove_instance_assignment(&only_variable));  // nothing live is left
    storage->write_unlock();
    ACF_ASSIGNMENT_LIST out;
    // Has no result to test, so the missing write lock shows only in the status.
    storage->remove_matching_assignments(&only_variable, false, false, &out);
    EXPECT_EQ(RM::WRITE_LOCK_REQUIRED, storage->get_last_error_status());
}

TEST_F(AcfStorage, LibraryPathsFollowUserLibraries) {
    ASSERT_TRUE(storage->write_lock(true));
    // The value is split at the semicolons, and the parts replace the project's library paths in
    // the order given. Removing the assignment empties the list, so the paths never outlive the
    // setting they came from.
    ASSERT_NE(nullptr, set_global(ACF_VARIABLE_TYPE_SEARCH_PATH, "libs/a;libs/b"));
    EXPECT_EQ((std::vector<std::string>{"libs/a", "libs/b"}), gen_get_project_library_paths());
    ACF_MGR_INPUT_PARAMETERS q = query(ACF_VARIABLE_TYPE_SEARCH_PATH);
    EXPECT_TRUE(storage->remove_global_assignment(&q));
    EXPECT_TRUE(gen_get_project_library_paths().empty());
}

// The output directory is a text: the path set reaches the project's output
// directory (an on/off type refused every path before the side effect).
TEST_F(AcfStorage, TheOutputDirectoryTakesAPath) {
    EXPECT_EQ(ACF_VALUE_TYPE_STRING, acf_get_value_type(ACF_VARIABLE_TYPE_PROJECT_OUTPUT_DIRECTORY));
    // The output directory is kept outside the storage. It is cleared first so that an old value
    // cannot satisfy the check, and cleared again at the end for the tests that follow.
    gen_set_project_output_directory("");
    ASSERT_TRUE(storage->write_lock(true));
    ASSERT_NE(nullptr, set_global(ACF_VARIABLE_TYPE_PROJECT_OUTPUT_DIRECTORY, "build/out dir"));
    EXPECT_EQ("build/out dir", gen_get_project_output_directory());
    storage->write_unlock();
    gen_set_project_output_directory("");
}

TEST_F(AcfStorage, ReadOnlyFilesPostOneMessage) {
    MSG_CAPTURE capture;
    // Each file is written before its permissions are reduced to reading, then recorded with the
    // storage. Two of them are needed to show that one question posts one message, about the file
    // recorded first, and not one for each file.
    for (const char* name : {"/one.vsf", "/two.vsf"}) {
        const std::string path = dir + name;
        std::ofstream(path) << "x";
        ASSERT_EQ(0, chmod(path.c_str(), 0444));
        storage->record_file(path.c_str(), true);
    }
    EXPECT_TRUE(storage->is_read_only(true));
    ASSERT_EQ(1u, capture.posted().size());
    EXPECT_EQ(125000, capture.posted()[0].id);
    EXPECT_EQ(dir + "/one.vsf", capture.posted()[0].file);
    EXPECT_EQ(1, capture.posted()[0].line);
}

// ---- the status messages ---------------------------------------------------------------------------

struct STATUS_CASE {
    const char* name;
    RM::ERROR_STATUS status;
    // Chooses between error and warning, and for some statuses the message number too: a missing
    // include file is 125090 as an error and 125089 as a warning.
    bool error_flag;
    bool with_parameters;
    const char* value;
    const char* text;
    int id;  // 0: nothing posted
    MSG_POST_TYPE type;
    const char* fragment;
    // Usually the status that was passed in. MISSING_TCL_FILE is the exception in the table: its
    // message is posted, but the call returns NO_ERROR_STATUS.
    RM::ERROR_STATUS result;
};

void PrintTo(const STATUS_CASE& c, std::ostream* os) { *os << c.name; }

class AcfStorageStatus : public AcfStorage, public ::testing::WithParamInterface<STATUS_CASE> {};

TEST_P(AcfStorageStatus, MessageOfEachStatus) {
    const STATUS_CASE& c = GetParam();
    MSG_CAPTURE capture;
    // Built for every row but handed over only if the row asks for it, because the message changes
    // when there is no assignment to name.
    ACF_MGR_INPUT_PARAMETERS p = query(k_bool, c.value);
    const std::string file = dir + "/rev_a.vsf";
    const RM::ERROR_STATUS result = storage->post_storage_error(c.status, file.c_str(), -1,
                                                                c.with_parameters ? &p : nullptr, c.text, nullptr,
                                                                c.error_flag);
    EXPECT_EQ(c.result, result);
    // For a status without a message the test ends here, since there is no first message to look
    // at.
    if (c.id == 0) {
        EXPECT_TRUE(capture.posted().empty());
        return;
    }
    ASSERT_EQ(1u, capture.posted().size());
    const MSG_POSTED& m = capture.posted()[0];
    EXPECT_EQ(c.id, m.id);
    EXPECT_EQ(c.type, m.type);
    EXPECT_NE(std::string::npos, m.text.find(c.fragment)) << m.text;
    // This status is about the settings file as a whole. The message has neither a file position
    // nor sub-messages, even though its row passes parameters.
    if (c.status == RM::ERROR_IN_SETTINGS_FILE) {
        EXPECT_TRUE(m.file.empty());
        EXPECT_TRUE(m.sub_messages.empty());
        return;
    }
    EXPECT_EQ(file, m.file);
    EXPECT_EQ(1, m.line);  // line -1 is shown as line 1
    // When an assignment was given, the first sub-message repeats it with its keyword, so the user
    // can see which setting is meant.
    if (c.with_parameters) {
        ASSERT_FALSE(m.sub_messages.empty());
        EXPECT_EQ(125063, m.sub_messages[0].id);
        EXPECT_NE(std::string::npos, m.sub_messages[0].text.find("SMART_RECOMPILE"));
    }
}

// Where two rows share a status, the given parameters choose the wording: ILLEGAL_VARIABLE is
// 125008 with a keyword and 125009 without, ILLEGAL_VALUE is 125036 with value and name and 125039
// with neither. NOT_LOCKED posts nothing, even with the error flag set, and is returned unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rows, AcfStorageStatus,
    ::testing::Values(
        STATUS_CASE{"s1", RM::OUTPUT_FILE_IS_READ_ONLY, false, false, nullptr, nullptr, 125000, MSG_POST_WARNING,
                    "is read-only", RM::OUTPUT_FILE_IS_READ_ONLY},
        STATUS_CASE{"s2", RM::PROJECT_FILE_DOES_NOT_EXIST, false, false, nullptr, nullptr, 125001, MSG_POST_WARNING,
                    "Can't open file", RM::PROJECT_FILE_DOES_NOT_EXIST},
        STATUS_CASE{"s4_error", RM::INCLUDE_FILE_MISSING, true, false, nullptr, "inc.tcl", 125090, MSG_POST_ERROR,
                    "\"inc.tcl\" does not exist", RM::INCLUDE_FILE_MISSING},
        STATUS_CASE{"s4_warning", RM::INCLUDE_FILE_MISSING, false, false, nullptr, "inc.tcl", 125089, MSG_POST_WARNING,
                    "\"inc.tcl\"", RM::INCLUDE_FILE_MISSING},
        STATUS_CASE{"s10_name", RM::ILLEGAL_VARIABLE, true, true, "On", nullptr, 125008, MSG_POST_ERROR,
                    "\"SMART_RECOMPILE\"", RM::ILLEGAL_VARIABLE},
        STATUS_CASE{"s10_no_name", RM::ILLEGAL_VARIABLE, false, false, nullptr, nullptr, 125009, MSG_POST_WARNING,
                    "Illegal assignment keyword --", RM::ILLEGAL_VARIABLE},
        STATUS_CASE{"s16_value_name", RM::ILLEGAL_VALUE, true, true, "maybe", nullptr, 125036, MSG_POST_ERROR,
                    "maybe for assignment SMART_RECOMPILE", RM::ILLEGAL_VALUE},
        STATUS_CASE{"s16_no_value", RM::ILLEGAL_VALUE, false, false, nullptr, nullptr, 125039, MSG_POST_WARNING,
                    "Illegal assignment value", RM::ILLEGAL_VALUE},
        STATUS_CASE{"s17", RM::DUPLICATE_FOUND, false, true, "On", nullptr, 125043, MSG_POST_WARNING,
                    "already exists for assignment SMART_RECOMPILE", RM::DUPLICATE_FOUND},
        STATUS_CASE{"s27", RM::ILLEGAL_ARGUMENT, false, false, nullptr, nullptr, 125070, MSG_POST_WARNING,
                    "Illegal argument", RM::ILLEGAL_ARGUMENT},
        STATUS_CASE{"s28", RM::UNKNOWN_FILE_EXTENSION, false, false, nullptr, nullptr, 125078, MSG_POST_WARNING,
                    "unrecognized file extension", RM::UNKNOWN_FILE_EXTENSION},
        STATUS_CASE{"s29", RM::ERROR_IN_SETTINGS_FILE, true, true, "On", nullptr, 125080, MSG_POST_ERROR,
                    "contains one or more errors", RM::ERROR_IN_SETTINGS_FILE},
        STATUS_CASE{"s34_result_0", RM::MISSING_TCL_FILE, false, false, nullptr, "a.tcl", 125092, MSG_POST_WARNING,
                    "a.tcl not found", RM::NO_ERROR_STATUS},
        STATUS_CASE{"s36", RM::INVALID_FAMILY, true, false, nullptr, "Nope", 125094, MSG_POST_ERROR,
                    "\"Nope\" is invalid", RM::INVALID_FAMILY},
        STATUS_CASE{"s40", RM::FILE_NAME_TOO_LONG, true, false, nullptr, "long", 125099, MSG_POST_ERROR,
                    "maximum number of 260 characters", RM::FILE_NAME_TOO_LONG},
        STATUS_CASE{"s42_no_line", RM::UNKNOWN_ERROR, false, false, nullptr, nullptr, 125045, MSG_POST_WARNING,
                    "Error reading Vornexa Settings File", RM::UNKNOWN_ERROR},
        STATUS_CASE{"s6_none", RM::NOT_LOCKED, true, false, nullptr, nullptr, 0, MSG_POST_ERROR, "", RM::NOT_LOCKED}),
    [](const ::testing::TestParamInfo<STATUS_CASE>& i) { return std::string(i.param.name); });

// A status message echoes the assignment's words cut to a readable length,
// saying how long each was, and so does the assignment it attaches.
TEST_F(AcfStorage, StatusMessagesEchoLongWordsCut) {
    // Far above the 1000 characters allowed for a message below, so a word that is echoed uncut in
    // any place makes the test fail.
    const std::string big(2000000, 'x');
    struct ROW {
        const char* what;
        RM::ERROR_STATUS status;
        ACF_MGR_INPUT_PARAMETERS p;
    };
    // Each row puts the long word into the very field its status complains about, since that is
    // the field the message text echoes.
    const ROW rows[] = {
        {"value", RM::ILLEGAL_VALUE, query(k_bool, big.c_str())},
        {"target", RM::ILLEGAL_TARGET_NAME, query(k_bool, "ON", big.c_str())},
        {"source", RM::ILLEGAL_SOURCE_NAME, query(k_bool, "ON", nullptr, big.c_str())},
        {"entity", RM::ILLEGAL_ENTITY_NAME, query(k_bool, "ON", nullptr, nullptr, big.c_str())},
    };
    for (const ROW& r : rows) {
        // A new capture for each row, so that the count of one message and the index 0 refer to
        // this row only.
        MSG_CAPTURE capture;
        storage->post_storage_error(r.status, (dir + "/rev_a.vsf").c_str(), 3, &r.p, nullptr, nullptr, true);
        ASSERT_EQ(1u, capture.posted().size()) << r.what;
        const MSG_POSTED& m = capture.posted()[0];
        EXPECT_LT(m.text.size(), 1000u) << r.what;
        // The length given is that of the whole word and not of the part shown, so the user can
        // still recognise which word it was.
        EXPECT_NE(std::string::npos, m.text.find("... (2000000 characters)")) << r.what << ": " << m.text;
        for (const MSG_POSTED& sub : m.sub_messages) EXPECT_LT(sub.text.size(), 1000u) << r.what;
    }
}

TEST_F(AcfStorage, StatusGateAndDeferral) {
    MSG_CAPTURE capture;
    ACF_MGR_INPUT_PARAMETERS p = query(k_bool, "maybe");
    // With messages switched off by the lock, the status is still returned to the caller, but the
    // message is lost and not kept for later: the final count of two has no place for it.
    ASSERT_TRUE(storage->read_lock(false));  // post messages off
    EXPECT_EQ(RM::ILLEGAL_VALUE, storage->post_storage_error(RM::ILLEGAL_VALUE, nullptr, -1, &p, nullptr, nullptr, true));
    EXPECT_TRUE(capture.posted().empty());
    storage->read_unlock();
    ASSERT_TRUE(storage->read_lock(true));
    // While the opening flag is set, messages are collected instead of posted.
    // ERROR_IN_SETTINGS_FILE is not held back.
    storage->set_opening_flag(true);
    storage->post_storage_error(RM::ILLEGAL_VALUE, nullptr, -1, &p, nullptr, nullptr, true);
    storage->post_storage_error(RM::ERROR_IN_SETTINGS_FILE, nullptr, -1, nullptr, nullptr, nullptr, true);
    ASSERT_EQ(1u, capture.posted().size());  // 29 at once, the other kept
    EXPECT_EQ(125080, capture.posted()[0].id);
    storage->set_opening_flag(false);
    // Clearing the flag does not post anything by itself; the collected messages come out with
    // this call and therefore stand behind the one posted at once.
    storage->post_deferred_messages();
    ASSERT_EQ(2u, capture.posted().size());
    EXPECT_EQ(125036, capture.posted()[1].id);
    // A value-type sub-message follows the command line.
    ASSERT_EQ(2u, capture.posted()[1].sub_messages.size());
    EXPECT_EQ(125072, capture.posted()[1].sub_messages[1].id);
}

// ---- family of a part, header ------------------------------------------------------------------------

TEST(AcfFamilyInfo, FamiliesByPartBoundaries) {
    // Valid parts lie strictly between DEV_PART_INVALID and DEV_PART_GENERIC. The first belongs to
    // family 1 and the last, one below the generic part, to family 57. Both limits themselves are
    // refused with an internal error.
    const ACF_FAMILY_INFO_MGR* m = ACF_FAMILY_INFO_MGR::get_instance();
    EXPECT_EQ(1, m->get_family_of(DEV_PART_ENUM(1)));
    EXPECT_EQ(57, m->get_family_of(DEV_PART_ENUM(static_cast<int32_t>(DEV_PART_GENERIC) - 1)));
    int previous = 1;
    for (int32_t p = 1; p < static_cast<int32_t>(DEV_PART_GENERIC); ++p) {
        const int f = m->get_family_of(DEV_PART_ENUM(p));
        // Family 26 has no parts, so the walk through all part numbers must pass from a lower
        // family to a higher one without meeting it.
        EXPECT_NE(26, f);
        EXPECT_GE(f, previous);  // families follow the part numbers
        previous = f;
    }
    for (DEV_PART_ENUM bad : {DEV_PART_INVALID, DEV_PART_GENERIC, DEV_PART_MAX})
        EXPECT_EQ("(part < DEV_PART_GENERIC) && (part > DEV_PART_INVALID)",
                  internal_error([&] { m->get_family_of(bad); }));
}

// Each control character is named with its code point, a NUL as Tcl hands
// it over (C0 80) too; printable text has no name.
TEST(AcfControlCharacters, EachIsNamedWithItsCodePoint) {
    // Indexed by character code. Entry 0 is empty and never used, because a zero byte ends a C
    // string and cannot be found in one; the loop starts at 1.
    const std::vector<std::string> names = {
        "",    "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    char code[8];
    for (int c = 1; c < 32; ++c) {
        // Four hexadecimal digits with leading zeros: code 10 gives "000A" and, with its name, "LF
        // (U+000A)".
        std::snprintf(code, sizeof code, "%04X", c);
        // The character stands between two letters, so it has to be found inside the text and not
        // merely at its start or end.
        const std::string text = std::string("a") + static_cast<char>(c) + "b";
        EXPECT_EQ(names[static_cast<std::size_t>(c)] + " (U+" + code + ")", acf_control_character_name(text.c_str()));
        EXPECT_TRUE(acf_has_control_character(text.c_str())) << c;
    }
    EXPECT_EQ("DEL (U+007F)", acf_control_character_name("a\x7f"));
    EXPECT_EQ("NUL (U+0000)", acf_control_character_name("a\xc0\x80"));
    EXPECT_EQ("", acf_control_character_name("plain text ~"));
    // A null text is allowed and counts as one without control characters.
    EXPECT_EQ("", acf_control_character_name(nullptr));
    EXPECT_FALSE(acf_has_control_character("plain text ~"));
}

// The family boundaries are generated as part numbers: every part of the
// registry lies in the family the registry names for it.
TEST(AcfFamilyInfo, EveryPartLiesInItsRegistryFamily) {
    // Maps a family's name to its number, since the rows of the parts give their family by name.
    std::map<std::string, int> families;
    for (const auto& r : acftest::registry_rows("dev_family_enum.tsv")) families[r.at(1)] = std::stoi(r.at(0));
    const auto parts = acftest::registry_rows("dev_part_enum.tsv");
    // Part numbers run from 1 to one below the generic part, so the registry must have exactly
    // that many rows. A row missing there would otherwise go unnoticed, as the loop checks only
    // the rows present.
    ASSERT_EQ(static_cast<std::size_t>(static_cast<int32_t>(DEV_PART_GENERIC) - 1), parts.size());
    const ACF_FAMILY_INFO_MGR* m = ACF_FAMILY_INFO_MGR::get_instance();
    for (const auto& r : parts)
        EXPECT_EQ(families.at(r.at(3)), m->get_family_of(DEV_PART_ENUM(std::stoi(r.at(0))))) << r.at(1);
}

TEST(AcfFamilyInfo, HeaderLinesWithAndWithoutTheDate) {
    // Both headers are written with the same fixed clock, so they can differ only through the
    // failing date.
    gen_test_set_clock(0);
    std::ostringstream with_date;
    acf_print_project_file_header(with_date);
    // When the date cannot be formatted, its line is left out altogether instead of being written
    // empty. The second header is therefore exactly one line shorter.
    gen_test_set_date_formatting_fails(true);
    std::ostringstream without_date;
    acf_print_project_file_header(without_date);
    // Both switches affect later tests too, so they are taken back before the first check.
    gen_test_set_date_formatting_fails(false);
    gen_test_set_clock(-1);
    const std::vector<std::string> a = vxtest::split(with_date.str(), '\n');
    const std::vector<std::string> b = vxtest::split(without_date.str(), '\n');
    // A "#" and a blank on each side of 74 dashes: 2 + 74 + 2 = 78 characters.
    const std::string dashes = "# " + std::string(74, '-') + " #";
    EXPECT_EQ(dashes, a.front());
    EXPECT_EQ(78u, dashes.size());
    EXPECT_EQ(a.size(), b.size() + 1);
    bool dated = false;
    // rfind with position 0 looks only at the start of the line, so this asks whether the line
    // begins with the text.
    for (const std::string& line : a) dated = dated || line.rfind("# Date created = ", 0) == 0;
    EXPECT_TRUE(dated);
    for (const std::string& line : b) EXPECT_NE(0u, line.rfind("# Date created", 0));
}

}  // namespace

namespace {

// ---- the stand-ins the storage uses -------------------------------------------------------------

TEST(AcfStorageServices, ExtensionKindsByName) {
    // The extension is compared without regard to case. A name without an extension has a type of
    // its own, 125, and differs from one with an unknown extension, which gives -1.
    const struct {
        const char* path;
        int type;
    } cases[] = {{"a/rev.vsf", 72}, {"a/REV.VSF", 72}, {"x.vdf", 71}, {"pins.csv", 3}, {"pins", 125},
                 {"old.vornexa", 60}, {"w.vws", 61}, {"p.psf", 62}, {"c.csf", 63}, {"s.ssf", 64}, {"e.esf", 65},
                 {"p.vpf", 70}, {"notes.txt", -1}};
    for (const auto& c : cases) EXPECT_EQ(c.type, fio_get_extension_type(FIO_PATH(c.path))) << c.path;
    FIO_PATH p("dir/top.vpf");
    // Replaces the extension within the path object, so the next call starts from "dir/top.vsf".
    // FIO_EXTENSION_NONE takes away the dot along with the extension.
    p.extension(FIO_EXTENSION_SETTINGS);
    EXPECT_EQ("dir/top.vsf", p.fullpath());
    p.extension(FIO_EXTENSION_NONE);
    EXPECT_EQ("dir/top", p.fullpath());
}

TEST(AcfStorageServices, TimeValuesBeyondTheirUnitsPrecision) {
    // How many decimals survive depends on the unit: six for ns and MHz, three for ps, none for
    // fs. Digits beyond that are cut and not rounded, so "1.1234567 ns" becomes "1.123456 ns". The
    // rest of the text stays as written: "3.2505ps" becomes "3.250ps", still without a blank. A
    // number without a unit, or a text that is no number, is never reported as truncated.
    const struct {
        const char* text;
        bool truncated;
        const char* shortened;
    } cases[] = {{"1.5 ns", false, ""},          {"1.1234567 ns", true, "1.123456 ns"}, {"2.5 fs", true, "2 fs"},
                 {"3.2505ps", true, "3.250ps"}, {"10 ns", false, ""},              {"1.0000001 MHz", true, "1.000000 MHz"},
                 {"abc", false, ""},             {"1.5", false, ""}};
    for (const auto& c : cases) {
        std::string shortened;
        EXPECT_EQ(c.truncated, BIG_TIME::will_value_be_truncated(c.text, &shortened)) << c.text;
        // The shortened text is compared only when something was cut; for the other rows the table
        // makes no statement about it.
        if (c.truncated) {
            EXPECT_EQ(c.shortened, shortened) << c.text;
        }
    }
}

}  // namespace
