// Tests of the revision manager over the null storage and a test storage:
// the locks, the commit and the change notification of a write unlock, the
// dispatch of lookups and updates, typed reads and writes, bulk removals,
// storages switched and the lines of data that is not an assignment yet.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "acf_assignment.h"
#include "acf_manager_storage_null.h"
#include "acf_maps.h"
#include "acf_revision_manager.h"
#include "acf_test_storage.h"
#include "acf_test_support.h"
#include "basicutil.h"
#include "diagpost.h"
#include "notifyhub.h"
#include "notifyqueue.h"
#include "filepaths.h"
#include "startupopts.h"

namespace {

using A = ACF_ASSIGNMENT_TEST_ACCESS;
using acftest::internal_error;

const auto k_family = ACF_VARIABLE_TYPE_FAMILY;
const auto k_location = ACF_VARIABLE_TYPE_LOCATION;
// Queries built with this type name their variable by keyword text instead, set afterwards through
// set_variable_string.
const auto k_none = ACF_VARIABLE_TYPE_NONE;

// The source comes last, behind the target, so a query with a source alone has to pass an empty or
// null target first. A null value leaves the query without value text, and the typed reads depend
// on that.
ACF_MGR_INPUT_PARAMETERS query(ACF_VARIABLE_TYPE_ENUM v, const char* value = nullptr, const char* to = nullptr,
                               const char* from = nullptr) {
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(v);
    p.set_value_string(value);
    p.set_to(to);
    p.set_from(from);
    return p;
}

// ---- the null storage -------------------------------------------------------------------

TEST(AcfNullStorage, EveryOperationIsNeutralAndPostsNothing) {
    // The capture stands before the manager is built, so a message posted by the construction
    // would also fail the check for an empty list.
    MSG_CAPTURE capture;
    ACF_REVISION_MANAGER manager;
    ACF_MGR_INPUT_PARAMETERS p = query(k_family, "Veltor V");
    // The typed value is true on purpose: the bool read below still has to give false, because
    // value text, when the query has it, decides before the typed value does.
    p.set_value_bool(true);
    p.set_value_int(7);
    EXPECT_FALSE(manager.write_lock(true));
    EXPECT_FALSE(manager.read_lock());
    EXPECT_FALSE(manager.is_read_locked());
    // No lock is held here, since write_lock has just refused, and the unlock still has to pass
    // without a message.
    manager.write_unlock(true);
    EXPECT_EQ(nullptr, manager.get_global_assignment_ptr(&p));
    EXPECT_EQ(nullptr, manager.set_global_assignment(&p));
    EXPECT_STREQ("Veltor V", manager.get_global_assignment(&p));  // the query's own text
    EXPECT_TRUE(manager.get_global_bool_assignment(&p) == false);  // "Veltor V" is not "on"
    EXPECT_EQ(nullptr, manager.get_active_revision_name());
    EXPECT_STREQ("", manager.get_top_level_entity_name());
    EXPECT_EQ(ACF_REVISION_MANAGER::NO_ERROR_STATUS, manager.get_last_error_status());
    EXPECT_EQ(0, manager.remove_all_assignments_of_type(k_family));
    EXPECT_FALSE(manager.remove_assignment(&p));
    EXPECT_TRUE(manager.get_assignment_defaults_begin_iter() == manager.get_assignment_defaults_end_iter());
    ACF_ASSIGNMENT_LIST coll;
    manager.get_assignment_coll(nullptr, &coll, true);
    EXPECT_TRUE(coll.empty());
    EXPECT_TRUE(capture.posted().empty());

    ACF_MANAGER_STORAGE_NULL null;
    EXPECT_TRUE(null.is_null());
    EXPECT_FALSE(null.is_project_open());
    EXPECT_TRUE(null.get_option_flag());
    EXPECT_EQ(DEV_PART_GENERIC, null.get_project_part_enum());
    // In the scan below 58 acts as the family that matches every other, both in a table row and in
    // a query, so the null storage answers with the unrestricted value.
    EXPECT_EQ(58, null.get_project_family_enum());
    EXPECT_EQ(21, null.get_file_category_filter());
    EXPECT_EQ(nullptr, null.get_read_assignment_collection());
    EXPECT_FALSE(null.read_assignment_setting_file("x.vsf", false, nullptr));
    EXPECT_FALSE(null.is_legal_freeform_assignment(&p));
    EXPECT_TRUE(null.get_change_list_begin_iter() == null.get_change_list_end_iter());
}

// The default as a scan of the whole file-category table finds it.
const char* scanned_default(ACF_VARIABLE_TYPE_ENUM v, const char* id, bool entity, int family) {
    for (int i = 0; i < ACF_FILE_CATEGORY_ROW_COUNT; ++i) {
        const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO& row = acf_variable_file_category_semantic_table[i];
        const char* value = acf_table_string(row.default_value);
        // Rows with no default, or with an empty one, are passed over, so the scan goes on to
        // later rows and never returns an empty string.
        if (!value || !*value || row.variable != v) continue;
        // A row with a section identifier needs a non-null id. An empty id matches each such row,
        // and a row whose own identifier is null or empty takes each id; otherwise the two must
        // agree in any case. A row without a section identifier matches a null id only. So for a
        // row with identifier "X", the ids "" and "x" match, while "OTHER_ID" and null do not.
        if (row.has_section_id) {
            if (!id) continue;
            const char* own = acf_table_string(row.section_id);
            if (*id && own && *own && gen_stricmp(id, own) != 0) continue;
        } else if (id) {
            continue;
        }
        if (row.has_entity != entity) continue;
        // Families clash only if neither side is 58. A row for family 7 answers queries for 7 and
        // 58; a row for 58 answers them all.
        if (row.family != 58 && family != 58 && row.family != family) continue;
        // The first matching row wins, so the order of the table is part of the result when
        // several rows fit.
        return value;
    }
    return nullptr;
}

// The plain scan is the reference for the storage's own lookup. Each row of the table yields 4 ids
// x 2 entity flags x 3 families = 24 queries, so hits, wildcards and misses are all compared.
TEST(AcfNullStorage, DefaultValuesAreThoseOfAScanOfTheCatalogue) {
    ACF_MANAGER_STORAGE_NULL null;
    int with_default = 0;
    for (int i = 0; i < ACF_FILE_CATEGORY_ROW_COUNT; ++i) {
        const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO& row = acf_variable_file_category_semantic_table[i];
        const char* own_id = acf_table_string(row.section_id);
        // A null identifier is replaced by "" because the null id already has its own entry. The
        // last id is meant to miss rows that carry another identifier.
        const char* ids[] = {nullptr, "", own_id ? own_id : "", "OTHER_ID"};
        const int families[] = {58, static_cast<int>(row.family), 7};
        for (const char* id : ids)
            for (bool entity : {false, true})
                for (int family : families) {
                    const char* want = scanned_default(row.variable, id, entity, family);
                    const char* got =
                        null.get_assignment_default_value(row.variable, id, entity, static_cast<DEV_FAMILY_ENUM>(family));
                    // ASSERT_STREQ takes two null pointers as equal but tells null from "", so a
                    // missing default must come back as null and not as empty text.
                    ASSERT_STREQ(want, got) << "row " << i << " id " << (id ? id : "(null)") << " family " << family;
                    if (got) ++with_default;
                }
    }
    // Without this count the test would also pass if both sides returned null for every query.
    EXPECT_GT(with_default, 0);
}

// ---- locks, commit and notification --------------------------------------------------------

struct UNLOCK_CASE {
    // It also becomes the suffix of the generated test's name, so it must be unique in the table
    // and hold only letters, digits and underscores.
    const char* name;
    bool ui_process;
    bool qt;
    bool commit_switch;   // acf_commit_in_write_unlock
    bool user_switch_51;  // the user's switch that keeps the UI from writing
    bool notify_mgr;
    bool notify;
    bool modified;
    // A batch process writes only with the commit switch. The UI process writes by default, the
    // user's switch stops it, and the commit switch wins over the user's switch.
    int writes;
    // A broadcast needs the UI process, an installed notify manager, the notify argument and a
    // modified storage all together. With Qt it goes to the queue and the hub stays silent, so at
    // most one of the two counts is 1.
    int hub_broadcasts;
    int queue_broadcasts;
    // In the table only the case that unlocks without notify keeps its change list; nothing
    // modified or no notify manager still clears it.
    bool change_list_cleared;
};

// Each row gives the fields in their order of declaration. UiUserSwitchKeepsFiles reads: UI yes,
// Qt no, commit switch no, user's switch yes, then manager, notify and modified yes; expected are
// 0 writes, 1 hub broadcast, 0 queued and a cleared list. So keeping the files unwritten does not
// suppress the notification.
const UNLOCK_CASE k_unlock_cases[] = {
    {"BatchNotifyNothing", false, false, false, false, true, true, true, 0, 0, 0, true},
    {"BatchCommitSwitch", false, false, true, false, true, true, true, 1, 0, 0, true},
    {"UiBroadcastsAndCommits", true, false, false, false, true, true, true, 1, 1, 0, true},
    {"UiUserSwitchKeepsFiles", true, false, false, true, true, true, true, 0, 1, 0, true},
    {"UiUserSwitchWithCommitSwitch", true, false, true, true, true, true, true, 1, 1, 0, true},
    {"UiQtQueues", true, true, false, false, true, true, true, 1, 0, 1, true},
    {"UiNothingModified", true, false, false, false, true, true, false, 1, 0, 0, true},
    {"UiNoNotifyManager", true, false, false, false, false, true, true, 1, 0, 0, true},
    {"UiWithoutNotify", true, false, false, false, true, false, true, 1, 0, 0, false},
};

// Printed by name (the bytes of the case hold padding).
void PrintTo(const UNLOCK_CASE& c, std::ostream* os) { *os << c.name; }

class ACF_WRITE_UNLOCK : public testing::TestWithParam<UNLOCK_CASE> {};

TEST_P(ACF_WRITE_UNLOCK, BroadcastsCommitsAndReleases) {
    const UNLOCK_CASE& c = GetParam();
    gen_set_is_ui_process(c.ui_process);
    gen_set_is_qt(c.qt);
    // The switches are set only where a case wants them on; otherwise they keep their default,
    // which the expected counts take to be off.
    if (c.commit_switch) cfg_test_set_value("acf_commit_in_write_unlock", "on");
    if (c.user_switch_51) cfg_test_set_value("vx_user_no_settings_commit_on_unlock", "on");
    ntf_install_notify_mgr(c.notify_mgr);
    ACF_TEST_STORAGE storage;
    ACF_REVISION_MANAGER manager(&storage);
    EXPECT_EQ(&manager, storage.revision_manager);
    // An assertion and not an expectation, because everything that follows is about releasing this
    // lock.
    ASSERT_TRUE(manager.write_lock(true));
    EXPECT_FALSE(manager.write_lock(true));  // not re-entrant
    EXPECT_FALSE(manager.read_lock());
    storage.modified = c.modified;
    // A null entry is enough, as the test only asks whether the list was emptied. The unlock must
    // therefore get by without dereferencing the entries.
    storage.change_list.push_back(nullptr);
    // The count is taken just before the unlock, since building the manager or taking the lock may
    // have reset the filter already. Only the difference of one belongs to the unlock.
    const int resets = storage.filter_resets;
    manager.write_unlock(c.notify);
    EXPECT_FALSE(manager.is_write_locked());
    EXPECT_EQ(resets + 1, storage.filter_resets);
    EXPECT_EQ(c.writes, storage.writes);
    EXPECT_EQ(c.change_list_cleared, storage.change_list.empty());
    // The pointer is null in the case without a notify manager, which then counts as no
    // broadcasts.
    NTF_NOTIFY_MGR* mgr = ntf_get_notify_mgr();
    EXPECT_EQ(c.hub_broadcasts, mgr ? static_cast<int>(mgr->broadcasts().size()) : 0);
    if (mgr && !mgr->broadcasts().empty()) {
        EXPECT_EQ(ACF_NOTIFY_ACF_MANAGER_ASSIGNMENTS_CHANGED, mgr->broadcasts()[0].id);
        EXPECT_EQ("ACF_NOTIFY_ACF_MANAGER_ASSIGNMENTS_CHANGED",
                  ntf_get_notification_name(mgr->broadcasts()[0].id));
        EXPECT_TRUE(mgr->broadcasts()[0].flag);
    }
    const auto queued = ntfq_test_broadcasts();
    EXPECT_EQ(c.queue_broadcasts, static_cast<int>(queued.size()));
    if (!queued.empty()) {
        EXPECT_EQ(NTFQ_MSG_ACF_ASSIGNMENTS_CHANGED, queued[0].msg);
    }
    // The broadcast mode must not outlast the unlock, whether or not something was broadcast.
    EXPECT_FALSE(manager.get_in_broadcast_mode());

    // Without a write lock an unlock does nothing at all.
    manager.write_unlock(true);
    EXPECT_EQ(c.writes, storage.writes);
    // The single unlock counted is the one made under the lock; the second call must not reach the
    // storage's unlock.
    EXPECT_EQ(1, storage.unlocks);
}

INSTANTIATE_TEST_SUITE_P(Unlock, ACF_WRITE_UNLOCK, testing::ValuesIn(k_unlock_cases),
                         [](const testing::TestParamInfo<UNLOCK_CASE>& info) { return info.param.name; });

TEST(AcfRevisionManager, ReadLocksNestAndBlockTheWriteLock) {
    ACF_TEST_STORAGE storage;
    ACF_REVISION_MANAGER manager(&storage);
    EXPECT_TRUE(manager.read_lock());
    EXPECT_TRUE(manager.read_lock_and_post_no_messages());
    EXPECT_FALSE(manager.write_lock(true));
    // Both kinds of read lock are given back through the same call, once per lock. After two locks
    // and only one unlock the manager would still count as read locked.
    manager.read_unlock();
    manager.read_unlock();
    EXPECT_FALSE(manager.is_read_locked());
    EXPECT_TRUE(manager.write_lock(false));
}

// ---- lookups and updates ----------------------------------------------------------------------

TEST(AcfRevisionManager, DispatchByVariableTargetAndSource) {
    // The first five fields describe the query, the last two say which kind of update and lookup
    // the manager has to choose from it.
    struct CASE {
        const char* name;
        ACF_VARIABLE_TYPE_ENUM variable;
        const char* keyword;
        const char* to;
        const char* from;
        bool global;
        bool freeform;
    };
    // A query with a keyword and no variable type is freeform. With a type, a target or a source
    // makes it an instance query, and neither makes it global. An empty target counts as none, so
    // "instance by source alone" gets its kind from "s" only.
    const CASE cases[] = {
        {"global", k_family, nullptr, nullptr, nullptr, true, false},
        {"instance by target", k_family, nullptr, "t", nullptr, false, false},
        {"instance by source alone", k_family, nullptr, "", "s", false, false},
        {"freeform", k_none, "KEY", "t", nullptr, false, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // A new storage for each case keeps the flags of the last call and the change list free of
        // earlier cases, so the size of 1 below is exact.
        ACF_TEST_STORAGE storage;
        ACF_REVISION_MANAGER manager(&storage);
        ACF_MGR_INPUT_PARAMETERS p = query(c.variable, "Veltor V", c.to, c.from);
        p.set_variable_string(c.keyword);
        ACF_ASSIGNMENT* a = manager.set_assignment(&p);
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(c.global, storage.last_set_global);
        EXPECT_EQ(c.freeform, storage.last_set_freeform);
        EXPECT_EQ(c.global, a->is_global());
        // The same unchanged query must lead back to the very object that the update returned,
        // which shows that update and lookup dispatch alike.
        EXPECT_EQ(a, manager.get_assignment_ptr(&p));
        EXPECT_EQ(c.freeform, storage.last_lookup_freeform);
        EXPECT_EQ(1u, storage.change_list.size());
    }
}

TEST(AcfRevisionManager, KeywordsResolveAndFreeformUsesItsFileCategory) {
    ACF_TEST_STORAGE storage;
    ACF_REVISION_MANAGER manager(&storage);
    ACF_MGR_INPUT_PARAMETERS p = query(k_none, "5");
    p.set_variable_string("no such variable name");
    EXPECT_EQ(nullptr, manager.get_instance_assignment_ptr(&p));
    // An unknown name ends in the manager: it returns null before the lookup count can move.
    EXPECT_EQ(0, storage.lookups);  // the storage is not asked

    p.set_variable_string("Technology Mapper");
    manager.get_global_assignment_ptr(&p);
    // The lookup writes the resolved type back into the query, which began as k_none. Code that
    // reuses a query after a lookup must expect this change.
    EXPECT_EQ(ACF_VARIABLE_TYPE_TECH_MAPPER_PRENSK, p.get_variable_type());

    ACF_MGR_INPUT_PARAMETERS f = query(k_none, "x");
    EXPECT_EQ(nullptr, manager.get_freeform_assignment_ptr(&f));  // no keyword
    f.set_variable_string("KEY");
    // The query's category is in force only during the storage call. The storage sees 3 in the
    // update and in the lookup, and afterwards stands at 21 again, so later calls are not filtered
    // by it.
    f.set_file_category(static_cast<ACF_FILE_CATEGORY_ENUM>(3));
    ASSERT_NE(nullptr, manager.set_freeform_assignment(&f));
    EXPECT_EQ(3, storage.last_set_category);
    EXPECT_EQ(21, storage.file_category);  // restored
    manager.get_freeform_assignment_ptr(&f);
    EXPECT_EQ(3, storage.last_lookup_category);
    EXPECT_EQ(21, storage.file_category);
}

TEST(AcfRevisionManager, UpdatesTakeTheQuerysIgnoredFlagAndComment) {
    ACF_TEST_STORAGE storage;
    ACF_REVISION_MANAGER manager(&storage);
    ACF_MGR_INPUT_PARAMETERS p = query(k_family, "Veltor V");
    p.set_is_ignored(true);
    // The leading percent sign and the blank behind it are stripped on the way in, so the
    // assignment holds "note".
    p.set_comments("% note");
    ACF_ASSIGNMENT* a = manager.set_global_assignment(&p);
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->is_ignored());
    EXPECT_STREQ("note", a->get_comments());
    EXPECT_TRUE(storage.modified);
}

TEST(AcfRevisionManager, TypedReads) {
    ACF_TEST_STORAGE storage;
    ACF_REVISION_MANAGER manager(&storage);
    // This query has no value text, unlike the one in the null storage test, so its typed values
    // can serve as the fallback.
    ACF_MGR_INPUT_PARAMETERS p = query(k_none);
    p.set_variable_string("KEY");
    p.set_value_bool(true);
    p.set_value_int(9);
    p.set_value_double(2.5);
    // No assignment: the query's own typed values.
    EXPECT_TRUE(manager.get_bool_assignment(&p));
    EXPECT_EQ(9, manager.get_int_assignment(&p));
    EXPECT_DOUBLE_EQ(2.5, manager.get_double_assignment(&p));
    // The typed reads accept a null query and give false or 0, whereas get_global_assignment_ptr
    // treats null as an internal error.
    EXPECT_FALSE(manager.get_bool_assignment(nullptr));
    EXPECT_EQ(0, manager.get_int_assignment(nullptr));

    // Only "on", in any mix of case, reads as true. Other words give false even though the query's
    // typed value is true, so a found assignment overrides the fallback.
    const std::pair<const char*, bool> bools[] = {{"on", true}, {"ON", true}, {"oN", true}, {"off", false},
                                                  {"yes", false}};
    for (const auto& b : bools) {
        storage.make(k_none, "KEY", nullptr, nullptr, b.first);
        EXPECT_EQ(b.second, manager.get_bool_assignment(&p)) << b.first;
        // The assignment is marked removed so that the next round finds its own value and not this
        // one. After the loop none is live, which clears the way for the numeric value below.
        A::set_remove_status(storage.get_assignment_ptr(&p, false, true, false), true);
    }
    storage.make(k_none, "KEY", nullptr, nullptr, "42abc");
    // The leading digits are read and the rest is ignored: "42abc" gives 42, in place of the
    // query's own 9.
    EXPECT_EQ(42, manager.get_int_assignment(&p));
    EXPECT_DOUBLE_EQ(42.0, manager.get_double_assignment(&p));
}

TEST(AcfRevisionManager, TypedWritesLeaveNoValueText) {
    struct CASE {
        const char* name;
        // A pointer to member lets one loop drive all four setters, which share this signature.
        ACF_ASSIGNMENT* (ACF_REVISION_MANAGER::*set)(ACF_MGR_INPUT_PARAMETERS*);
        const char* stored;
    };
    // The expected texts fix the spelling of each kind: lower case for the bool, six decimals for
    // the double, so 0.5 becomes "0.500000". The enum is looked up as "ON" but stored as "On".
    const CASE cases[] = {
        {"bool", &ACF_REVISION_MANAGER::set_bool_assignment, "on"},
        {"int", &ACF_REVISION_MANAGER::set_int_assignment, "5"},
        {"double", &ACF_REVISION_MANAGER::set_double_assignment, "0.500000"},
        {"enum", &ACF_REVISION_MANAGER::set_enum_assignment, "On"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ACF_TEST_STORAGE storage;
        ACF_REVISION_MANAGER manager(&storage);
        // The query starts with old value text. The setter has to store the typed value instead
        // and leave the query's text null, so that a later read cannot pick up "stale".
        ACF_MGR_INPUT_PARAMETERS p = query(k_none, "stale");
        p.set_variable_string("KEY");
        p.set_value_bool(true);
        p.set_value_int(5);
        p.set_value_double(0.5);
        p.set_value_enum(acf_string_to_enum_type("ON"));
        ACF_ASSIGNMENT* a = (manager.*c.set)(&p);
        ASSERT_NE(nullptr, a);
        EXPECT_STREQ(c.stored, A::get_actual_value(a));
        EXPECT_EQ(nullptr, p.get_value_string());
    }
}

TEST(AcfRevisionManager, BulkRemovalsCountAndEnterTheChangeList) {
    ACF_TEST_STORAGE storage;
    ACF_REVISION_MANAGER manager(&storage);
    storage.make(k_family, nullptr, nullptr, nullptr, "Veltor V");
    storage.make(k_family, nullptr, nullptr, "t1", "Veltor V");
    storage.make(k_family, nullptr, nullptr, "t2", "Veltor V");
    // The none type matches nothing here and is no wildcard; otherwise the counts of the next two
    // calls would drop to 0.
    EXPECT_EQ(0, manager.remove_all_assignments_of_type(k_none));
    // The two assignments with targets go and the global one stays for the next call. The removals
    // add 2 + 1 = 3 entries to the change list, and the three make() calls add none.
    EXPECT_EQ(2, manager.remove_all_instance_assignments_of_type(k_family));
    EXPECT_EQ(1, manager.remove_all_global_assignments_of_type(k_family));
    EXPECT_EQ(3u, storage.change_list.size());
    EXPECT_EQ(0, manager.remove_all_assignments_of_ase_category(static_cast<ASE_CATEGORY_ENUM>(0)));
}

TEST(AcfRevisionManager, StoragesSwitchWithoutDeletingRealOnes) {
    // The using declarations make these members callable from the test.
    struct DERIVED : ACF_REVISION_MANAGER {
        using ACF_REVISION_MANAGER::delete_storage;
        using ACF_REVISION_MANAGER::get_storage;
        using ACF_REVISION_MANAGER::set_current_storage_to;
    };
    // Both storages are declared before the manager, so they outlive it. They live on the stack,
    // so a manager that deleted them on a switch would corrupt the test.
    ACF_TEST_STORAGE first;
    ACF_TEST_STORAGE second;
    DERIVED manager;
    ACF_MANAGER_STORAGE* own_null = manager.get_storage();
    EXPECT_TRUE(own_null->is_null());
    manager.set_current_storage_to(nullptr);
    EXPECT_EQ(own_null, manager.get_storage());  // one null storage kept
    manager.set_current_storage_to(&first);
    EXPECT_EQ(&first, manager.get_storage());
    EXPECT_EQ(&manager, first.revision_manager);
    manager.set_current_storage_to(&second);
    manager.set_current_storage_to(&first);  // `first` lives on
    EXPECT_EQ(&manager, first.revision_manager);
    // Only is_null() is asked after this switch, not whether the object is the one seen at the
    // start.
    manager.set_current_storage_to(nullptr);
    EXPECT_TRUE(manager.get_storage()->is_null());

    // A storage given at construction, null or not, stays its giver's.
    ACF_MANAGER_STORAGE_NULL given;
    { ACF_REVISION_MANAGER over_given(&given); }
    // The manager built over this storage is already destroyed here, so the call works only if its
    // destructor left the storage alone.
    EXPECT_TRUE(given.is_null());
}

TEST(AcfRevisionManager, InternalErrors) {
    // The helper returns the text of the condition that failed, so these strings must change
    // together with the checks they quote.
    EXPECT_EQ("m_storage != NULL", internal_error([] { ACF_REVISION_MANAGER m(nullptr); }));
    ACF_REVISION_MANAGER manager;
    EXPECT_EQ("e < ACF_REVISION_MANAGER::MAX_BOOL_DATA", internal_error([&] {
                  manager.set_bool_data(static_cast<ACF_REVISION_MANAGER::BOOL_DATA>(4), true);
              }));
    // Setting one flag must leave the others as they were, which the read of BOOL_DATA_1 checks.
    manager.set_bool_data(ACF_REVISION_MANAGER::BOOL_DATA_3, true);
    EXPECT_TRUE(manager.get_bool_data(ACF_REVISION_MANAGER::BOOL_DATA_3));
    EXPECT_FALSE(manager.get_bool_data(ACF_REVISION_MANAGER::BOOL_DATA_1));
    EXPECT_EQ("input_parameters != NULL", internal_error([&] { manager.get_global_assignment_ptr(nullptr); }));
    EXPECT_EQ("coll != NULL", internal_error([&] { manager.get_assignment_coll(nullptr, nullptr, true); }));
    std::string out;
    EXPECT_EQ("input_params != NULL", internal_error([&] { manager.get_tcl_set_command(nullptr, out); }));
}

TEST(AcfRevisionManager, LinesOfDataThatIsNotAnAssignment) {
    ACF_TEST_STORAGE storage;
    ACF_REVISION_MANAGER manager(&storage);
    std::string out;
    // This overload takes the parts of the line one by one. A location has its own command without
    // -name, and the value comes before the target. The "top" passed in does not show up in the
    // line.
    manager.get_tcl_set_command(k_location, nullptr, "", "clk", "PIN_A1", "top", nullptr, nullptr, false, true, out);
    EXPECT_EQ("set_location_assignment PIN_A1 -to clk -remove", out);

    ACF_MGR_INPUT_PARAMETERS p = query(k_none, "1");
    p.set_variable_string("REGION");
    p.set_entity_name("sub");
    p.add_argument(ACF_ARGUMENT_TYPE_WIDTH, "4");
    p.add_argument(ACF_ARGUMENT_TYPE_HEIGHT, "2");
    manager.get_tcl_set_command(&p, out);
    // A variable known only by keyword is written as a parameter with -name. The entity follows
    // the value, and the added arguments come after it.
    EXPECT_EQ("set_parameter -name REGION 1 -entity sub -width 4 -height 2", out);
}

}  // namespace

namespace {

// Records which removal the interface's dispatch chose.
struct REMOVAL_STORAGE : ACF_MANAGER_STORAGE_NULL {
    // The qualified call runs the interface's own dispatch, whatever the null storage does; the
    // three overrides below then record where it went.
    bool remove_assignment(const ACF_MGR_INPUT_PARAMETERS* p) override { return ACF_MANAGER_STORAGE::remove_assignment(p); }
    bool remove_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS*) override { return note('F'); }
    bool remove_global_assignment(const ACF_MGR_INPUT_PARAMETERS*) override { return note('G'); }
    bool remove_instance_assignment(const ACF_MGR_INPUT_PARAMETERS*) override { return note('I'); }
    bool is_legal_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS* p) override {
        return ACF_MANAGER_STORAGE::is_legal_freeform_assignment(p);
    }
    bool check_assignment_legality(const ACF_MGR_INPUT_PARAMETERS*, bool g, bool f) override {
        // Each check adds two characters, one per flag and in this order, so "-f" means not global
        // but freeform.
        calls += g ? 'g' : '-';
        calls += f ? 'f' : '-';
        return true;
    }
    // It logs the call and reports success from the succeed_at-th character on. With succeed_at 2
    // the freeform attempt makes the length 1 and fails, then the global one makes it 2 and
    // succeeds, which leaves "FG".
    bool note(char c) {
        calls += c;
        return calls.size() >= succeed_at;
    }
    std::string calls;
    std::size_t succeed_at = 1;
};

TEST(AcfStorageInterface, RemoveAssignmentDispatch) {
    struct CASE {
        const char* name;
        ACF_VARIABLE_TYPE_ENUM variable;
        const char* keyword;
        const char* to;
        const char* from;
        std::size_t succeed_at;
        const char* calls;
        bool result;
    };
    // With neither a type nor a keyword, the dispatch tries freeform, global and instance in turn
    // and stops at the first success; a target does not shorten that. An empty keyword counts as
    // none. The 9 lies beyond the three possible calls, so all of them fail and the result is
    // false.
    const CASE cases[] = {
        {"nothing named, freeform first", k_none, nullptr, nullptr, nullptr, 1, "F", true},
        {"nothing named, global second", k_none, "", nullptr, nullptr, 2, "FG", true},
        {"nothing named, none found", k_none, nullptr, "t", nullptr, 9, "FGI", false},
        {"keyword", k_none, "KEY", "t", nullptr, 1, "F", true},
        {"target", k_family, nullptr, "t", nullptr, 1, "I", true},
        {"source alone", k_family, nullptr, "", "s", 1, "I", true},
        {"global", k_family, nullptr, "", "", 1, "G", true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        REMOVAL_STORAGE storage;
        storage.succeed_at = c.succeed_at;
        ACF_MGR_INPUT_PARAMETERS p = query(c.variable, nullptr, c.to, c.from);
        p.set_variable_string(c.keyword);
        EXPECT_EQ(c.result, storage.remove_assignment(&p));
        EXPECT_EQ(c.calls, storage.calls);
    }
    REMOVAL_STORAGE storage;
    ACF_MGR_INPUT_PARAMETERS p = query(k_family, "x", "t");
    // The returned value is of no interest, only the flags that reached the legality check.
    storage.is_legal_freeform_assignment(&p);  // a target does not make it an instance check
    EXPECT_EQ("-f", storage.calls);
}

// The stand-in services the manager and the assignments use.
TEST(AcfPlatformServices, ClockFileSearchNumbersAndSwitches) {
    std::string out;
    gen_test_set_clock(0);
    ASSERT_TRUE(gen_format_current_date_and_time("%Y", out));
    // At clock zero the local year is 1969 in time zones west of UTC and 1970 elsewhere.
    EXPECT_TRUE(out == "1970" || out == "1969") << out;
    gen_test_set_date_formatting_fails(true);
    EXPECT_FALSE(gen_format_current_date_and_time("%Y", out));
    // The string still held the year from the call before, so a failed format must clear it.
    EXPECT_EQ("", out);
    // The switch applies beyond this call, so it is put back before other code formats a date.
    gen_test_set_date_formatting_fails(false);

    EXPECT_DOUBLE_EQ(2.5, gen_local_atof("2.5x"));
    EXPECT_DOUBLE_EQ(0.0, gen_local_atof("x"));
    EXPECT_DOUBLE_EQ(0.0, gen_local_atof(nullptr));
    // A file that is not found, or a null name, gives an object with an empty path, so callers
    // must test the path.
    EXPECT_TRUE(gen_find_file("no/such/file").fullpath().empty());
    EXPECT_TRUE(gen_find_file(nullptr).fullpath().empty());

    EXPECT_FALSE(cfg_user_ini_is_on(51, false));
    cfg_test_set_value("vx_user_no_settings_commit_on_unlock", "on");
    EXPECT_TRUE(cfg_user_ini_is_on(51, false));
    EXPECT_TRUE(cfg_user_ini_is_on(52, true));  // not in the table: the default

    // Both paths are reduced before they are compared: "a/../b.vsf" and "./b.vsf" each come down
    // to "b.vsf".
    EXPECT_TRUE(FIO_PATH::os_specific_comparison(FIO_PATH("a/../b.vsf"), FIO_PATH("./b.vsf")));
}

}  // namespace
