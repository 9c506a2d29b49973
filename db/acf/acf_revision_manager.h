// ACF_REVISION_MANAGER: reads and changes the assignments of one revision
// through its current storage (a real one of an open revision, or the null
// storage): typed reads and writes of global, instance and freeform
// assignments, removals, the locks, the change notification and the commit
// of the revision's files when the write lock is released.
#pragma once

#include <list>
#include <string>

#include "acf_mgr_input_parameters.h"
#include "acf_table.h"
#include "vx_export.h"

class ACF_ASSIGNMENT;
class ACF_MANAGER_STORAGE;

using ACF_ASSIGNMENT_LIST = std::list<ACF_ASSIGNMENT*>;

class VX_EXPORT ACF_REVISION_MANAGER {
public:
    // The status of storage, project and revision operations; the storage
    // keeps the last one. Values 18 and 30 are not used.
    enum ERROR_STATUS : int {
        NO_ERROR_STATUS = 0,
        OUTPUT_FILE_IS_READ_ONLY = 1,
        PROJECT_FILE_DOES_NOT_EXIST = 2,
        REVISION_FILE_DOES_NOT_EXIST = 3,
        INCLUDE_FILE_MISSING = 4,
        // An output file could not be opened; while switching the active
        // revision, its write lock could not be taken.
        UNABLE_TO_OPEN_OUTPUT_FILE = 5,
        NOT_LOCKED = 6,
        WRITE_LOCK_REQUIRED = 7,
        MANAGER_IS_LOCKED = 8,
        ILLEGAL_SECTION_NAME = 9,
        ILLEGAL_VARIABLE = 10,
        ILLEGAL_FREEFORM_VARIABLE = 11,
        ILLEGAL_ENTITY_NAME = 12,
        ILLEGAL_SECTION_ID = 13,
        ILLEGAL_TARGET_NAME = 14,
        ILLEGAL_SOURCE_NAME = 15,
        ILLEGAL_VALUE = 16,
        DUPLICATE_FOUND = 17,
        UNUSED_STATUS_18 = 18,
        PROJECT_PATH_NOT_ABSOLUTE = 19,
        PROJECT_ALREADY_OPEN = 20,
        NO_PROJECT_OPEN = 21,
        EMPTY_NAME = 22,
        REVISION_NOT_INCLUDED_IN_PROJECT = 23,
        REVISION_ALREADY_IN_PROJECT = 24,
        REVISION_IS_ACTIVE = 25,
        REVISION_FILE_NOT_DELETED = 26,
        ILLEGAL_ARGUMENT = 27,
        UNKNOWN_FILE_EXTENSION = 28,
        ERROR_IN_SETTINGS_FILE = 29,
        UNUSED_STATUS_30 = 30,
        ILLEGAL_CHARACTERS_IN_NAME = 31,
        TCL_SCRIPT_ERROR = 32,
        TCL_SCRIPT_NOT_READABLE = 33,
        MISSING_TCL_FILE = 34,
        TCL_SCRIPT_INFINITE_RECURSION = 35,
        INVALID_FAMILY = 36,
        INVALID_PART = 37,
        DEVICE_FAMILY_CONFLICT = 38,
        INVALID_FAMILY_OPTION = 39,
        FILE_NAME_TOO_LONG = 40,
        GLOBAL_ASSIGNMENT_IN_INCLUDE_FILE = 41,
        // The variable has no file-category row; or no side revision is
        // available.
        UNKNOWN_ERROR = 42
    };

    enum BOOL_DATA : int { BOOL_DATA_0 = 0, BOOL_DATA_1 = 1, BOOL_DATA_2 = 2, BOOL_DATA_3 = 3 };
    static constexpr int MAX_BOOL_DATA = 4;

    // Over the given storage (null is the internal error "m_storage != NULL"),
    // which is told its revision manager.
    explicit ACF_REVISION_MANAGER(ACF_MANAGER_STORAGE* storage);
    // Over a null storage of its own.
    ACF_REVISION_MANAGER();
    virtual ~ACF_REVISION_MANAGER();
    ACF_REVISION_MANAGER(const ACF_REVISION_MANAGER&) = delete;
    ACF_REVISION_MANAGER& operator=(const ACF_REVISION_MANAGER&) = delete;

    const char* get_active_revision_name() const;
    const char* get_active_revision_path() const;
    const char* get_top_level_entity_name() const;

    void set_bool_data(BOOL_DATA e, bool value);
    bool get_bool_data(BOOL_DATA e) const;
    void set_bypass_project_open_failure_status(bool bypass) { m_bypass_project_open_failure = bypass; }
    bool get_bypass_project_open_failure_status() const { return m_bypass_project_open_failure; }
    bool get_in_broadcast_mode() const { return m_in_broadcast_mode; }

    // ---- locks and notification ----
    bool write_lock(bool post_messages);
    void write_unlock(bool notify);
    bool is_write_locked() const;
    bool read_lock();
    bool read_lock_and_post_no_messages();
    void read_unlock();
    bool is_read_locked() const;
    void broadcast_change_notification();
    // The storage's synchronize; when it read the revision's files, the
    // assignments the manager keeps up to date are brought up to date.
    bool synchronize();

    // ---- lookups ----
    ACF_ASSIGNMENT* get_global_assignment_ptr(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* get_instance_assignment_ptr(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* get_freeform_assignment_ptr(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    // Freeform for variable NONE, instance for a non-empty target or source,
    // else global.
    ACF_ASSIGNMENT* get_assignment_ptr(ACF_MGR_INPUT_PARAMETERS* input_parameters);

    // Append to the list; a null query means all.
    void get_global_assignment_coll(ACF_MGR_INPUT_PARAMETERS* input_parameters, ACF_ASSIGNMENT_LIST* coll,
                                    bool create_default);
    void get_instance_assignment_coll(ACF_MGR_INPUT_PARAMETERS* input_parameters, ACF_ASSIGNMENT_LIST* coll);
    void get_freeform_assignment_coll(ACF_ASSIGNMENT_LIST* coll, const char* entity);
    void get_assignment_coll(ACF_MGR_INPUT_PARAMETERS* input_parameters, ACF_ASSIGNMENT_LIST* coll,
                             bool create_default);

    // Text reads: the assignment's value, or the query's own value text when
    // there is no assignment.
    const char* get_global_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    const char* get_global_unmodified_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    const char* get_instance_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    const char* get_instance_unmodified_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    const char* get_freeform_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    const char* get_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    const char* get_unmodified_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);

    // Typed reads: the text converted, or the query's typed value when empty.
    bool get_global_bool_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    int get_global_int_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    double get_global_double_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ENUM_VALUE_ENUM get_global_enum_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ENUM_VALUE_ENUM get_enum_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    bool get_instance_bool_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    int get_instance_int_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    double get_instance_double_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ENUM_VALUE_ENUM get_instance_enum_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    bool get_bool_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    int get_int_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    double get_double_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);

    ERROR_STATUS get_last_error_status() const;
    ACF_ASSIGNMENT_LIST::const_iterator get_assignment_defaults_begin_iter() const;
    ACF_ASSIGNMENT_LIST::const_iterator get_assignment_defaults_end_iter() const;

    // ---- updates ----
    ACF_ASSIGNMENT* set_global_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_instance_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_freeform_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    // The typed value of the query's kind, as text, for the call; the query
    // holds no value text afterwards.
    ACF_ASSIGNMENT* set_global_bool_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_global_int_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_global_double_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_global_enum_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_instance_bool_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_instance_int_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_instance_double_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_instance_enum_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_bool_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_int_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_double_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_enum_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    bool set_default_status(ACF_ASSIGNMENT* assignment, bool is_default);

    // ---- removals ----
    bool remove_global_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    bool remove_instance_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    bool remove_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    bool remove_freeform_assignment(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    // The number of assignments removed.
    int remove_all_global_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable);
    int remove_all_instance_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable);
    int remove_all_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable);
    int remove_all_assignments_of_ase_category(ASE_CATEGORY_ENUM category);
    int remove_instance_assignments(const char* source, const char* target);

    // ---- settings-file lines of data that is not an assignment yet ----
    void get_tcl_set_command(ACF_VARIABLE_TYPE_ENUM variable, const char* keyword, const char* from, const char* to,
                             const char* value, const char* entity, const char* section_identifier,
                             const char* comment, bool ignored, bool removed, std::string& out);
    void get_tcl_set_command(ACF_MGR_INPUT_PARAMETERS* params, std::string& out);

protected:
    // Switches to the given storage (null: a null storage). A null storage
    // this manager made is deleted when replaced; a real one never is.
    void set_current_storage_to(ACF_MANAGER_STORAGE* storage);
    // Deletes the current storage, whatever its kind.
    void delete_storage();
    ACF_MANAGER_STORAGE* get_storage() const { return m_storage; }
    // The assignments the manager keeps up to date itself in a revision
    // whose files were read: the versions that created and last worked on
    // it, its creation time, obsolete entries and values carried over to a
    // successor variable.
    void resolve_special_cases();

private:
    // Resolves a keyword into the variable; false when it names none.
    bool resolve_keyword(ACF_MGR_INPUT_PARAMETERS* input_parameters);
    ACF_ASSIGNMENT* set_with_storage(ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global, bool is_freeform);
    const char* read_text(ACF_ASSIGNMENT* assignment, ACF_MGR_INPUT_PARAMETERS* input_parameters,
                          bool unmodified);
    // Sets the query's typed value as its value text around `set`.
    template <class SET>
    ACF_ASSIGNMENT* set_typed(ACF_MGR_INPUT_PARAMETERS* input_parameters, const std::string& text, SET set);
    int collect_removed(ACF_ASSIGNMENT_LIST& removed);

    bool m_in_broadcast_mode = false;
    bool m_is_ui_process = false;
    bool* m_bool_data = nullptr;
    bool m_bypass_project_open_failure = false;
    ACF_MANAGER_STORAGE* m_storage = nullptr;
    // Whether m_storage is a null storage this manager made.
    bool m_owns_storage = false;
};

// The id of the notification "ACF_NOTIFY_ACF_MANAGER_ASSIGNMENTS_CHANGED",
// registered at load; broadcast when a write unlock announces changes.
VX_EXPORT extern unsigned ACF_NOTIFY_ACF_MANAGER_ASSIGNMENTS_CHANGED;

// The version text of the running suite recorded in revisions: the version,
// and " SP" with the service pack when there is one ("3.2 SP1 SE").
VX_EXPORT std::string acf_get_version_text();
