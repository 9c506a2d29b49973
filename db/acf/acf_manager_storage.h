// ACF_MANAGER_STORAGE: the interface between the assignment managers and the
// storage of one revision's assignments, in the order of its slots, with the
// records that cross it. ACF_MANAGER_STORAGE_NULL (acf_manager_storage_null.h)
// stands in while no project is open.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "acf_context.h"
#include "acf_mgr_input_parameters.h"
#include "acf_revision_manager.h"
#include "acf_table.h"
#include "dstr_dev_part_enum_auto.h"
#include "vx_export.h"

class ACF_ASSIGNMENT;

using ACF_STRING_LIST = std::list<std::string>;
using ACF_VARIABLE_TYPE_COLL = std::list<ACF_VARIABLE_TYPE_ENUM>;

// The six filters of a query; the neutral record is {58, 0, 0, 0, 16, 21}.
struct ACF_STORAGE_FILTERS {
    DEV_FAMILY_ENUM family = static_cast<DEV_FAMILY_ENUM>(58);
    ACF_VARIABLE_TRAIT_TYPE_ENUM variable_trait = static_cast<ACF_VARIABLE_TRAIT_TYPE_ENUM>(0);
    ACF_CATEGORY_TRAIT_TYPE_ENUM category_trait = static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(0);
    ASE_CATEGORY_ENUM ase_category = static_cast<ASE_CATEGORY_ENUM>(0);
    ACF_CATEGORY_SECTION_TYPE_ENUM section_category = static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(16);
    ACF_FILE_CATEGORY_ENUM file_category = static_cast<ACF_FILE_CATEGORY_ENUM>(21);
};

// The options of one read of a file into the storage; value-initialised
// every flag is off and every pointer null.
struct ACF_READ_OPTIONS {
    bool apply = false;              // set each assignment in the storage
    bool collect = false;            // also append it to the read-assignment collection
    bool mark_changed = false;       // the set assignments count as changed
    bool report_errors = false;      // post a message for a missing file and each failing line
    bool clear_collection = false;   // with collect: empty the collection first
    bool record_file_names = false;  // assignments of an include file get its full path
    bool fail_on_error = false;      // a failing line or a missing include file fails the read
    bool keep_comments = false;      // without apply: comment and blank lines become comment assignments
    ACF_ASSIGNMENT_LIST* made_assignments = nullptr;  // receives each assignment made or set
    const ACF_VARIABLE_TYPE_COLL* variables = nullptr;  // only these variables are read (null: all)
    ACF_ARGUMENT_TYPE_ENUM extra_argument = ACF_ARGUMENT_TYPE_NONE;  // added to every assignment made
    const char* extra_argument_value = nullptr;
};

class VX_EXPORT ACF_MANAGER_STORAGE {
public:
    virtual ~ACF_MANAGER_STORAGE();

    // ---- identity ----
    virtual void copy_device_from(ACF_MANAGER_STORAGE* other) = 0;
    virtual void set_acf_revision_manager(ACF_REVISION_MANAGER* revision_manager) = 0;
    virtual bool is_null() const = 0;
    virtual const char* get_project_path() const = 0;
    virtual const char* get_project_name() const = 0;
    virtual const char* get_project_full_path() const = 0;
    virtual const char* get_active_revision_name() const = 0;
    virtual const char* get_active_revision_path() const = 0;

    // ---- locks ----
    virtual bool write_lock(bool post_messages) = 0;
    virtual void write_unlock() = 0;
    virtual bool is_write_locked() const = 0;
    virtual bool read_lock(bool post_messages) = 0;
    virtual void read_unlock() = 0;
    virtual bool is_read_locked() const = 0;
    virtual bool synchronize() = 0;

    // ---- change times and files ----
    virtual bool have_any_assignments_of_category_type_changed(ACF_CATEGORY_TRAIT_TYPE_ENUM category, int64_t time) = 0;
    virtual int64_t get_latest_actual_time_of_files() = 0;
    virtual bool is_read_only(bool flag) = 0;
    virtual bool has_any_settings_file_changed_since_last_read() = 0;
    virtual int64_t get_latest_change_time_of_feature(ACF_FEATURE_TYPE_ENUM feature) = 0;

    // ---- filters (only under a lock) ----
    virtual bool set_family_filter(DEV_FAMILY_ENUM family) = 0;
    virtual bool set_variable_trait_filter(ACF_VARIABLE_TRAIT_TYPE_ENUM trait) = 0;
    virtual bool set_category_trait_filter(ACF_CATEGORY_TRAIT_TYPE_ENUM trait) = 0;
    virtual bool set_ase_category_filter(ASE_CATEGORY_ENUM category) = 0;
    virtual bool set_file_category_filter(ACF_FILE_CATEGORY_ENUM category) = 0;
    virtual bool set_section_category_filter(ACF_CATEGORY_SECTION_TYPE_ENUM category) = 0;
    virtual bool set_allow_ignored_assignments_filter(bool allow) = 0;
    virtual bool reset_filters() = 0;

    // ---- assignments ----
    virtual ACF_ASSIGNMENT* get_assignment_ptr(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global,
                                               bool is_freeform, bool create_default) = 0;
    virtual ACF_ASSIGNMENT* set_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_default,
                                           bool is_global, bool is_freeform, bool mark_changed,
                                           ACF_ASSIGNMENT_LIST* change_coll, bool check_legality, bool no_reuse,
                                           bool renew_default_status, bool force) = 0;
    virtual void get_assignment_coll(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global,
                                     bool is_freeform, ACF_ASSIGNMENT_LIST* coll, bool create_default) = 0;
    virtual bool remove_global_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) = 0;
    virtual bool remove_instance_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) = 0;
    virtual void remove_matching_assignments(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global,
                                             bool is_freeform, ACF_ASSIGNMENT_LIST* removed) = 0;
    // Freeform, global or instance removal by what the query names: neither
    // variable nor keyword tries the three in that order; a keyword without
    // variable is freeform; a non-empty target or source is an instance
    // removal, else a global one.
    virtual bool remove_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters);
    // An assignment that the storage's index files by its value changed its
    // value, disabled state, entity or section identifier (nothing to do for
    // a storage without index).
    virtual void listed_assignment_changed(ACF_ASSIGNMENT* assignment) { (void)assignment; }
    virtual bool remove_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) = 0;
    virtual void remove_all_assignments_of_ase_category(ASE_CATEGORY_ENUM category, ACF_ASSIGNMENT_LIST* removed) = 0;
    virtual void remove_all_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable, ACF_ASSIGNMENT_LIST* removed,
                                                bool globals, bool instances) = 0;
    virtual void remove_instance_assignments(const char* source, const char* target,
                                             ACF_ASSIGNMENT_LIST* removed) = 0;
    virtual void get_all_assignments(ACF_ASSIGNMENT_LIST* coll, bool include_removed, bool take_global,
                                     bool take_instance, bool take_freeform) = 0;
    // check_assignment_legality with (query, true, false), (false, false)
    // and (false, true).
    virtual bool is_legal_global_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters);
    virtual bool is_legal_instance_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters);
    virtual bool is_legal_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters);
    virtual bool check_assignment_legality(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global,
                                           bool is_freeform) = 0;
    virtual ACF_REVISION_MANAGER::ERROR_STATUS get_last_error_status() const = 0;
    virtual ACF_ASSIGNMENT* change_top_level_entity(const char* entity_name, bool flag) = 0;
    virtual bool get_list_of_current_entities(ACF_STRING_LIST* entities) = 0;
    virtual void get_list_of_section_identifiers(ACF_CATEGORY_SECTION_TYPE_ENUM section, ACF_STRING_LIST* identifiers,
                                                 const char* entity) = 0;
    virtual bool check_if_assignments_exist_for_section(ACF_CATEGORY_SECTION_TYPE_ENUM section,
                                                        const char* identifier) = 0;

    // ---- files, change list, defaults ----
    // Writes the revision's settings files (the default-settings file has
    // its own operation).
    virtual bool write_settings_files(bool flag1, bool flag2) = 0;
    // Reads one file as the options say; false (last status 7) when the
    // write lock is required and not held.
    virtual bool read_assignment_setting_file(const char* file_name, bool require_write_lock,
                                              const ACF_READ_OPTIONS* options) = 0;
    virtual ACF_ASSIGNMENT_LIST* get_read_assignment_collection() = 0;
    virtual void clear_read_assignment_collection() = 0;
    virtual bool is_modified() const = 0;
    virtual ACF_ASSIGNMENT_LIST::const_iterator get_change_list_begin_iter() const = 0;
    virtual ACF_ASSIGNMENT_LIST::const_iterator get_change_list_end_iter() const = 0;
    virtual void remove_from_change_list(ACF_ASSIGNMENT* assignment) = 0;
    virtual void add_to_change_list(ACF_ASSIGNMENT* assignment) = 0;
    virtual void add_coll_to_change_list(const ACF_ASSIGNMENT_LIST* coll) = 0;
    virtual void clear_change_list() = 0;
    virtual ACF_ASSIGNMENT_LIST::const_iterator get_assignment_defaults_begin_iter() const = 0;
    virtual ACF_ASSIGNMENT_LIST::const_iterator get_assignment_defaults_end_iter() const = 0;
    virtual const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable, const char* section_identifier,
                                                     bool takes_entity, DEV_FAMILY_ENUM family) = 0;
    virtual ACF_ASSIGNMENT* apply_default_value(const char* entity_name) = 0;
    virtual void write_assignment_defaults_file(const char* recorded_version, const char* running_version) = 0;
    virtual void add_to_read_assignment_collection(ACF_ASSIGNMENT* assignment) = 0;
    // Appends a comment line of the named file to the file order.
    virtual void add_comment_assignment(const char* text, const char* file_name) = 0;
    virtual void move_assignment_to_end(ACF_ASSIGNMENT* assignment) = 0;
    virtual bool write_revision_file_using_file_category_model() = 0;
    virtual bool get_list_of_include_files(ACF_STRING_LIST* files) = 0;
    virtual bool is_assignment_deleted(const ACF_ASSIGNMENT* assignment) const = 0;
    // Sets the default flag; when it changed, the assignment's entry moves
    // to the end of the file order. Answers whether it changed.
    virtual bool set_default_status(ACF_ASSIGNMENT* assignment, bool is_default) = 0;
    virtual bool is_project_open() const = 0;
    virtual void update_family_dependent_defaults(ACF_ASSIGNMENT* assignment) = 0;
    virtual void post_deferred_messages() = 0;

    // ---- modes and flags ----
    virtual bool get_transient_assignments_mode() const = 0;
    virtual void set_transient_assignments_mode(bool on) = 0;
    virtual bool get_option_flag() const = 0;
    virtual DEV_PART_ENUM get_project_part_enum() const = 0;
    virtual DEV_FAMILY_ENUM get_project_family_enum() const = 0;
    virtual const std::string& get_top_level_entity_name() const = 0;
    virtual bool get_allow_ignored_assignments_filter() const = 0;
    virtual void set_first_option_flag(bool on) = 0;
    virtual void set_opening_flag(bool on) = 0;
    virtual void clear_modified() = 0;
    virtual bool get_converted_flag() const = 0;
    virtual void set_converted_flag(bool on) = 0;
    virtual ACF_FILE_CATEGORY_ENUM get_file_category_filter() const = 0;
    virtual void replace_file_category_filter(ACF_FILE_CATEGORY_ENUM category) = 0;

protected:
    ACF_MANAGER_STORAGE() = default;
    ACF_MANAGER_STORAGE(const ACF_MANAGER_STORAGE&) = default;
    ACF_MANAGER_STORAGE& operator=(const ACF_MANAGER_STORAGE&) = default;
};

// Whether the query has a non-empty target or source (an instance query).
VX_EXPORT bool acf_query_names_instance(const ACF_MGR_INPUT_PARAMETERS* input_parameters);
