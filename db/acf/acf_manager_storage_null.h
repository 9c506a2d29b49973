// ACF_MANAGER_STORAGE_NULL: the storage that stands in while no project is
// open. Every operation answers at once with its neutral value and changes
// nothing; only a variable's default value is looked up, in the catalogue.
#pragma once

#include "acf_manager_storage.h"
#include "vx_export.h"

// Has no data members, and its setters drop their arguments, so nothing set here can be read back:
// after set_transient_assignments_mode(true) the getter still says false. A pure virtual method
// added to the base needs an answer here too, or the class can no longer be created.
class VX_EXPORT ACF_MANAGER_STORAGE_NULL : public ACF_MANAGER_STORAGE {
public:
    ACF_MANAGER_STORAGE_NULL() = default;
    ~ACF_MANAGER_STORAGE_NULL() override;

    void copy_device_from(ACF_MANAGER_STORAGE*) override {}
    void set_acf_revision_manager(ACF_REVISION_MANAGER*) override {}
    // The way to tell this storage from a real one. A null or false result is not enough, since a
    // real storage also returns null for an assignment it refuses.
    bool is_null() const override { return true; }
    // Null rather than "", so callers have to test it before building a std::string from it.
    const char* get_project_path() const override { return nullptr; }
    const char* get_project_name() const override { return nullptr; }
    const char* get_project_full_path() const override { return nullptr; }
    const char* get_active_revision_name() const override { return nullptr; }
    const char* get_active_revision_path() const override { return nullptr; }

    // The lock is refused, so a caller that tests the result, as load_assignment_defaults does,
    // gives up before it changes anything.
    bool write_lock(bool) override { return false; }
    void write_unlock() override {}
    // Stays false after write_lock, in keeping with the refusal.
    bool is_write_locked() const override { return false; }
    bool read_lock(bool) override { return false; }
    void read_unlock() override {}
    bool is_read_locked() const override { return false; }
    bool synchronize() override { return false; }

    bool have_any_assignments_of_category_type_changed(ACF_CATEGORY_TRAIT_TYPE_ENUM, int64_t) override { return false; }
    // The same 0 on each call, so a caller that compares it with the last time it saw here finds
    // no change.
    int64_t get_latest_actual_time_of_files() override { return 0; }
    // False does not promise that writing works: write_lock and write_settings_files refuse all
    // the same.
    bool is_read_only(bool) override { return false; }
    bool has_any_settings_file_changed_since_last_read() override { return false; }
    int64_t get_latest_change_time_of_feature(ACF_FEATURE_TYPE_ENUM) override { return 0; }

    // The filter setters store nothing, and the default lookup of this class consults no filter,
    // while the real storage tests its records in default_passes_filters.
    bool set_family_filter(DEV_FAMILY_ENUM) override { return false; }
    bool set_variable_trait_filter(ACF_VARIABLE_TRAIT_TYPE_ENUM) override { return false; }
    bool set_category_trait_filter(ACF_CATEGORY_TRAIT_TYPE_ENUM) override { return false; }
    bool set_ase_category_filter(ASE_CATEGORY_ENUM) override { return false; }
    bool set_file_category_filter(ACF_FILE_CATEGORY_ENUM) override { return false; }
    bool set_section_category_filter(ACF_CATEGORY_SECTION_TYPE_ENUM) override { return false; }
    bool set_allow_ignored_assignments_filter(bool) override { return false; }
    bool reset_filters() override { return false; }

    ACF_ASSIGNMENT* get_assignment_ptr(const ACF_MGR_INPUT_PARAMETERS*, bool, bool, bool) override { return nullptr; }
    // Null is also the real storage's answer to a refused assignment, so code that handles a
    // refusal handles this as well.
    ACF_ASSIGNMENT* set_assignment(const ACF_MGR_INPUT_PARAMETERS*, bool, bool, bool, bool, ACF_ASSIGNMENT_LIST*, bool,
                                   bool, bool, bool) override {
        return nullptr;
    }
    // The list is left as it came, not cleared: entries the caller had in it are still there
    // afterwards.
    void get_assignment_coll(const ACF_MGR_INPUT_PARAMETERS*, bool, bool, ACF_ASSIGNMENT_LIST*, bool) override {}
    bool remove_global_assignment(const ACF_MGR_INPUT_PARAMETERS*) override { return false; }
    bool remove_instance_assignment(const ACF_MGR_INPUT_PARAMETERS*) override { return false; }
    void remove_matching_assignments(const ACF_MGR_INPUT_PARAMETERS*, bool, bool, ACF_ASSIGNMENT_LIST*) override {}
    bool remove_assignment(const ACF_MGR_INPUT_PARAMETERS*) override { return false; }
    bool remove_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS*) override { return false; }
    void remove_all_assignments_of_ase_category(ASE_CATEGORY_ENUM, ACF_ASSIGNMENT_LIST*) override {}
    void remove_all_assignments_of_type(ACF_VARIABLE_TYPE_ENUM, ACF_ASSIGNMENT_LIST*, bool, bool) override {}
    void remove_instance_assignments(const char*, const char*, ACF_ASSIGNMENT_LIST*) override {}
    void get_all_assignments(ACF_ASSIGNMENT_LIST*, bool, bool, bool, bool) override {}
    // No assignment is legal here, which agrees with set_assignment making none.
    bool is_legal_global_assignment(const ACF_MGR_INPUT_PARAMETERS*) override { return false; }
    bool is_legal_instance_assignment(const ACF_MGR_INPUT_PARAMETERS*) override { return false; }
    bool is_legal_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS*) override { return false; }
    bool check_assignment_legality(const ACF_MGR_INPUT_PARAMETERS*, bool, bool) override { return false; }
    ACF_REVISION_MANAGER::ERROR_STATUS get_last_error_status() const override {
        // Stays without an error even after a call that returned false or null, so the status
        // cannot tell whether an operation took effect.
        return ACF_REVISION_MANAGER::NO_ERROR_STATUS;
    }
    ACF_ASSIGNMENT* change_top_level_entity(const char*, bool) override { return nullptr; }
    bool get_list_of_current_entities(ACF_STRING_LIST*) override { return false; }
    void get_list_of_section_identifiers(ACF_CATEGORY_SECTION_TYPE_ENUM, ACF_STRING_LIST*, const char*) override {}
    bool check_if_assignments_exist_for_section(ACF_CATEGORY_SECTION_TYPE_ENUM, const char*) override { return false; }

    bool write_settings_files(bool, bool) override { return false; }
    // Fails without looking at the file; lists named in the options stay as they were.
    bool read_assignment_setting_file(const char*, bool, const ACF_READ_OPTIONS*) override { return false; }
    // Null and not an empty list, so it has to be tested before it is walked.
    ACF_ASSIGNMENT_LIST* get_read_assignment_collection() override { return nullptr; }
    void clear_read_assignment_collection() override {}
    bool is_modified() const override { return false; }
    // Begin and end are both value-initialized iterators, which compare equal, so a loop over the
    // change list runs zero times. They must not be dereferenced or compared with iterators of a
    // real list.
    ACF_ASSIGNMENT_LIST::const_iterator get_change_list_begin_iter() const override { return {}; }
    ACF_ASSIGNMENT_LIST::const_iterator get_change_list_end_iter() const override { return {}; }
    void remove_from_change_list(ACF_ASSIGNMENT*) override {}
    void add_to_change_list(ACF_ASSIGNMENT*) override {}
    void add_coll_to_change_list(const ACF_ASSIGNMENT_LIST*) override {}
    void clear_change_list() override {}
    // An empty range too, although get_assignment_default_value can find defaults: those come from
    // the catalogue and have no assignment objects.
    ACF_ASSIGNMENT_LIST::const_iterator get_assignment_defaults_begin_iter() const override { return {}; }
    ACF_ASSIGNMENT_LIST::const_iterator get_assignment_defaults_end_iter() const override { return {}; }
    // The default of the first catalogue row of the variable with a default
    // that fits the section identifier, the entity flag and the family.
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable, const char* section_identifier,
                                             bool takes_entity, DEV_FAMILY_ENUM family) override;
    ACF_ASSIGNMENT* apply_default_value(const char*) override { return nullptr; }
    void write_assignment_defaults_file(const char*, const char*) override {}
    void add_to_read_assignment_collection(ACF_ASSIGNMENT*) override {}
    void add_comment_assignment(const char*, const char*) override {}
    void move_assignment_to_end(ACF_ASSIGNMENT*) override {}
    bool write_revision_file_using_file_category_model() override { return false; }
    bool get_list_of_include_files(ACF_STRING_LIST*) override { return false; }
    bool is_assignment_deleted(const ACF_ASSIGNMENT*) const override { return false; }
    bool set_default_status(ACF_ASSIGNMENT*, bool) override { return false; }
    bool is_project_open() const override { return false; }
    // Nothing to do, as no default assignments are held here that a new value could displace.
    void update_family_dependent_defaults(ACF_ASSIGNMENT*) override {}
    void post_deferred_messages() override {}

    bool get_transient_assignments_mode() const override { return false; }
    void set_transient_assignments_mode(bool) override {}
    // True, unlike the other flags here, and set_first_option_flag does not change it.
    bool get_option_flag() const override { return true; }
    DEV_PART_ENUM get_project_part_enum() const override;
    // 58 is the value the default lookup of this class lets fit every family, so passing this
    // result on as the family narrows nothing.
    DEV_FAMILY_ENUM get_project_family_enum() const override { return static_cast<DEV_FAMILY_ENUM>(58); }
    // A reference cannot be null like the names above, so it needs a string that outlives the
    // call; acf_null_storage_empty_name supplies it.
    const std::string& get_top_level_entity_name() const override;
    bool get_allow_ignored_assignments_filter() const override { return false; }
    void set_first_option_flag(bool) override {}
    void set_opening_flag(bool) override {}
    void clear_modified() override {}
    bool get_converted_flag() const override { return false; }
    void set_converted_flag(bool) override {}
    // Stays 21 whatever replace_file_category_filter is given, so a caller that saves and restores
    // the filter gets by without a special case.
    ACF_FILE_CATEGORY_ENUM get_file_category_filter() const override { return static_cast<ACF_FILE_CATEGORY_ENUM>(21); }
    void replace_file_category_filter(ACF_FILE_CATEGORY_ENUM) override {}
};

// The empty top-level entity name of the null storage (made at load).
VX_EXPORT const std::string& acf_null_storage_empty_name();
