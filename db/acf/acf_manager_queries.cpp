// ACF_MANAGER: the forwarders to the current storage beyond the project
// queries, the manager's own queries and its two bulk removals.
#include "acf_assignment.h"
#include "acf_manager.h"
#include "acf_manager_storage.h"
#include "acf_msgs.h"
#include "acf_msgs_auto.h"
#include "acf_table.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

// Passes calls on to the storage that get_storage() returns and adds lock checks, argument checks
// and matching rules where the manager has its own say. The storage is looked up afresh in each
// method and used directly, so a current storage must be in place before a call. List queries
// answer only under a read or write lock, bulk removals need the write lock, and the revision
// write and changed-file check need an open project with neither lock held. Removals mark
// assignments one by one and record them in the storage's change list. Optional text counts as
// absent when it is null or empty.
bool given(const char* s) { return s != nullptr && *s != '\0'; }

}  // namespace

// ---- forwarders ----

bool ACF_MANAGER::have_any_assignments_of_category_type_changed(ACF_CATEGORY_TRAIT_TYPE_ENUM trait, int64_t time) {
    return get_storage()->have_any_assignments_of_category_type_changed(trait, time);
}
bool ACF_MANAGER::is_modified() const { return get_storage()->is_modified(); }
int64_t ACF_MANAGER::get_latest_actual_time_of_files() { return get_storage()->get_latest_actual_time_of_files(); }
// The storage takes a flag here that callers of the manager cannot choose; it is fixed to false.
bool ACF_MANAGER::is_read_only() { return get_storage()->is_read_only(false); }
int64_t ACF_MANAGER::get_latest_change_time_of_feature(ACF_FEATURE_TYPE_ENUM feature) {
    return get_storage()->get_latest_change_time_of_feature(feature);
}
bool ACF_MANAGER::reset_filters() { return get_storage()->reset_filters(); }
bool ACF_MANAGER::set_family_filter(DEV_FAMILY_ENUM family) { return get_storage()->set_family_filter(family); }
bool ACF_MANAGER::set_variable_trait_filter(ACF_VARIABLE_TRAIT_TYPE_ENUM trait) {
    return get_storage()->set_variable_trait_filter(trait);
}
bool ACF_MANAGER::set_category_trait_filter(ACF_CATEGORY_TRAIT_TYPE_ENUM trait) {
    return get_storage()->set_category_trait_filter(trait);
}
bool ACF_MANAGER::set_ase_category_filter(ASE_CATEGORY_ENUM category) {
    return get_storage()->set_ase_category_filter(category);
}
bool ACF_MANAGER::set_allow_ignored_assignments_filter(bool allow) {
    return get_storage()->set_allow_ignored_assignments_filter(allow);
}
bool ACF_MANAGER::set_file_category_filter(ACF_FILE_CATEGORY_ENUM category) {
    return get_storage()->set_file_category_filter(category);
}
bool ACF_MANAGER::set_section_category_filter(ACF_CATEGORY_SECTION_TYPE_ENUM category) {
    return get_storage()->set_section_category_filter(category);
}
bool ACF_MANAGER::is_legal_global_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    return get_storage()->is_legal_global_assignment(input_parameters);
}
bool ACF_MANAGER::is_legal_instance_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    return get_storage()->is_legal_instance_assignment(input_parameters);
}
bool ACF_MANAGER::is_legal_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    return get_storage()->is_legal_freeform_assignment(input_parameters);
}
void ACF_MANAGER::clear_read_assignment_collection() { get_storage()->clear_read_assignment_collection(); }
// Begin and end come from separate calls that each look up the current storage, so the two
// iterators belong together only while that storage stays the same.
ACF_ASSIGNMENT_LIST::const_iterator ACF_MANAGER::get_change_list_begin_iter() const {
    return get_storage()->get_change_list_begin_iter();
}
ACF_ASSIGNMENT_LIST::const_iterator ACF_MANAGER::get_change_list_end_iter() const {
    return get_storage()->get_change_list_end_iter();
}
// Only include_removed is left to the caller; the three trailing flags are fixed to true. The bulk
// removals call the storage directly with the same three flags and with false for include_removed.
void ACF_MANAGER::get_all_assignments(ACF_ASSIGNMENT_LIST* list, bool include_removed) {
    get_storage()->get_all_assignments(list, include_removed, true, true, true);
}
ACF_ASSIGNMENT* ACF_MANAGER::change_top_level_entity(const char* entity_name) {
    return get_storage()->change_top_level_entity(entity_name, true);
}
bool ACF_MANAGER::is_assignment_deleted(const ACF_ASSIGNMENT* assignment) const {
    return get_storage()->is_assignment_deleted(assignment);
}
void ACF_MANAGER::set_transient_assignments_mode(bool on) { get_storage()->set_transient_assignments_mode(on); }
bool ACF_MANAGER::get_transient_assignments_mode() const { return get_storage()->get_transient_assignments_mode(); }
DEV_PART_ENUM ACF_MANAGER::get_project_part_enum() const { return get_storage()->get_project_part_enum(); }

// ---- queries and actions of the manager ----

bool ACF_MANAGER::is_legal_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    // The order of the tests decides the case. An input with variable type ACF_VARIABLE_TYPE_NONE
    // is judged as freeform even if it also has a target; with another type, a target "clk" leads
    // to the instance check, and a null or empty target to the global check.
    if (input_parameters->get_variable_type() == ACF_VARIABLE_TYPE_NONE)
        return is_legal_freeform_assignment(input_parameters);
    if (given(input_parameters->get_to())) return is_legal_instance_assignment(input_parameters);
    return is_legal_global_assignment(input_parameters);
}

bool ACF_MANAGER::get_list_of_current_entities(ACF_STRING_LIST* entity_list) {
    VX_ASSERT_TEXT(entity_list != nullptr, "entity_list != NULL");
    // Either kind of lock will do. Without one the list is left untouched and the result is false,
    // so false can mean "no lock held" as well as "nothing found".
    if (!is_read_locked() && !is_write_locked()) return false;
    get_storage()->get_list_of_current_entities(entity_list);
    // The result is read from the list after the storage call, not from a status of that call.
    return !entity_list->empty();
}

bool ACF_MANAGER::get_list_of_include_files(ACF_STRING_LIST* include_files) {
    VX_ASSERT_TEXT(include_files != nullptr, "include_files != NULL");
    if (!is_read_locked() && !is_write_locked()) return false;
    get_storage()->get_list_of_include_files(include_files);
    return !include_files->empty();
}

bool ACF_MANAGER::get_list_of_section_identifiers(ACF_CATEGORY_SECTION_TYPE_ENUM category,
                                                  ACF_STRING_LIST* section_identifiers_list, const char* entity) {
    VX_ASSERT_TEXT(section_identifiers_list != nullptr, "section_identifiers_list != NULL");
    // Same lock rule as for the entity list. The entity is handed on unchecked, so a null or empty
    // one reaches the storage as it is.
    if (!is_read_locked() && !is_write_locked()) return false;
    get_storage()->get_list_of_section_identifiers(category, section_identifiers_list, entity);
    return !section_identifiers_list->empty();
}

bool ACF_MANAGER::check_if_assignments_exist_for_section(ACF_CATEGORY_SECTION_TYPE_ENUM category,
                                                         const char* identifier) {
    // False here also covers the case where no lock is held, so it proves that the section has no
    // assignments only when the caller holds a lock.
    if (!is_read_locked() && !is_write_locked()) return false;
    return get_storage()->check_if_assignments_exist_for_section(category, identifier);
}

bool ACF_MANAGER::test_category_trait_on_changed_assignments(ACF_CATEGORY_TRAIT_TYPE_ENUM trait) {
    // Null entries in the change list are skipped, and the walk stops at the first assignment that
    // has the trait. An empty change list gives false.
    for (auto it = get_change_list_begin_iter(); it != get_change_list_end_iter(); ++it)
        if (*it != nullptr && (*it)->test_category_trait_of(trait)) return true;
    return false;
}

bool ACF_MANAGER::write_revision_file_using_file_category_model() {
    // The method takes the write lock itself, so the caller must hold neither lock.
    if (is_read_locked() || is_write_locked() || !is_project_open()) return false;
    if (!write_lock(false)) return false;
    ACF_MANAGER_STORAGE* storage = get_storage();
    // The outcome is kept in a local because the unlock and the clearing of the change list still
    // follow before it can be returned.
    const bool written = storage->write_revision_file_using_file_category_model();
    write_unlock(false);
    storage->clear_change_list();
    return written;
}

ACF_ASSIGNMENT_LIST* ACF_MANAGER::read_assignment_setting_file(const char* file_name,
                                                               const ACF_VARIABLE_TYPE_COLL* variables,
                                                               bool clear_first) {
    VX_ASSERT_TEXT(file_name != nullptr, "file_name != NULL");
    // Only a path that is not relative is accepted. A relative one gives nullptr before the
    // storage is asked, the same result as a failed read.
    if (FIO_PATH(file_name).relative()) return nullptr;
    ACF_READ_OPTIONS options;
    options.collect = true;
    options.report_errors = true;
    // With clear_first false the storage is not asked to clear its collection, so the list
    // returned below may also hold assignments from earlier reads.
    options.clear_collection = clear_first;
    options.record_file_names = true;
    options.variables = variables;
    ACF_MANAGER_STORAGE* storage = get_storage();
    if (!storage->read_assignment_setting_file(file_name, true, &options)) return nullptr;
    // The list comes from the storage and is not built here; clear_read_assignment_collection() is
    // the manager's call for emptying that collection.
    return storage->get_read_assignment_collection();
}

bool ACF_MANAGER::has_any_settings_file_changed_since_last_read(bool prompt, bool reread) {
    // False does not prove that the files are unchanged: it is also returned outside the UI
    // process, with no project open, or while a lock is held.
    if (!gen_get_is_ui_process() || !is_project_open() || is_read_locked() || is_write_locked()) return false;
    if (!get_storage()->has_any_settings_file_changed_since_last_read()) return false;
    if (prompt) acf_prompt_and_delete_message(acf_new_msg_oacf_settings_file_file_changed_discarding_changes(), nullptr);
    // The lock is taken only for the effect of acquiring it and is released at once, and only if
    // it was obtained. A failed lock does not alter the result, which reports the change and not
    // the success of the reread.
    if (reread && read_lock_and_post_no_messages()) read_unlock();
    return true;
}

const char* ACF_MANAGER::get_file_category_info(ACF_FILE_CATEGORY_ENUM category, int kind) {
    // Only the title and heading kinds are looked up; another kind gives nullptr, so callers must
    // be ready for it.
    if (kind != FILE_CATEGORY_TITLE && kind != FILE_CATEGORY_HEADING) return nullptr;
    return acf_get_file_category_title(category, kind);
}

// ---- bulk removals ----

uint32_t ACF_MANAGER::remove_all_assignments_in_section(const char* section_identifier, const char* entity) {
    // Zero stands for a missing identifier or a missing write lock as well as for no match.
    if (!given(section_identifier) || !is_write_locked()) return 0;
    ACF_MANAGER_STORAGE* storage = get_storage();
    // The matches are taken from this local list, so changes that remove() or the change list make
    // to the storage's own containers do not disturb the loop.
    ACF_ASSIGNMENT_LIST all;
    storage->get_all_assignments(&all, false, true, true, true);
    uint32_t removed = 0;
    for (ACF_ASSIGNMENT* asgn : all) {
        VX_ASSERT_TEXT(asgn != nullptr, "asgn != NULL");
        const char* identifier = asgn->get_section_identifier();
        // Section identifiers are compared without regard to case, so "Top" matches "TOP".
        // Assignments with no section identifier are passed over.
        if (!given(identifier) || gen_stricmp(identifier, section_identifier) != 0) continue;
        if (given(entity)) {
            const char* own = asgn->get_entity_name();
            // Unlike the section, the entity must match in case: "Alu" does not match "alu". An
            // assignment without an entity name is kept when an entity was asked for; with no
            // entity given, this test is skipped and the section alone decides.
            if (own == nullptr || gen_strcmp(own, entity) != 0) continue;
        }
        asgn->remove();
        // Each removal is also entered in the change list, which is what
        // test_category_trait_on_changed_assignments() looks through. A new removal path needs
        // both steps.
        storage->add_to_change_list(asgn);
        ++removed;
    }
    return removed;
}

uint32_t ACF_MANAGER::remove_all_assignments_with_argument(ACF_ARGUMENT_TYPE_ENUM argument, const char* value) {
    if (argument == ACF_ARGUMENT_TYPE_NONE || !is_write_locked()) return 0;
    ACF_MANAGER_STORAGE* storage = get_storage();
    ACF_ASSIGNMENT_LIST all;
    storage->get_all_assignments(&all, false, true, true, true);
    // Case sensitivity belongs to the argument type and not to the single assignment, so one
    // lookup serves the whole loop.
    const bool with_case = acf_test_argument_trait_of(argument, ACF_ARGUMENT_TRAIT_TYPE_CASE_SENSITIVE);
    uint32_t removed = 0;
    for (ACF_ASSIGNMENT* asgn : all) {
        VX_ASSERT_TEXT(asgn != nullptr, "asgn != NULL");
        if (!asgn->does_argument_exist(argument)) continue;
        // Without a value, having the argument is enough for removal, whatever it is set to.
        if (given(value)) {
            const char* own = asgn->get_argument_value(argument);
            // An argument that is present but empty never matches a requested value.
            if (!given(own)) continue;
            // For a case-sensitive argument "Fast" and "fast" differ and the assignment stays; for
            // others they are equal and it is removed.
            if ((with_case ? gen_strcmp(own, value) : gen_stricmp(own, value)) != 0) continue;
        }
        asgn->remove();
        storage->add_to_change_list(asgn);
        ++removed;
    }
    return removed;
}
