// ACF_MANAGER_STORAGE_REAL: the storage of one open revision: its identity,
// the read-write lock through which the manager serialises access, the six
// query filters, the state flags, the change bookkeeping and the assignment
// indexes that own the assignments.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "acf_manager_storage.h"
#include "acf_mgr_default_info.h"
#include "lockkit.h"
#include "vx_export.h"

class ACF_ASGN_STORAGE;
struct ACF_ASGN_CHANGE_RECORD;
class ACF_ASSIGNMENT_FACTORY;
class ACF_MANAGER_READER;
class ACF_MGR_ASGN_LINE;
class MSG_BASE;

class VX_EXPORT ACF_MANAGER_STORAGE_REAL : public ACF_MANAGER_STORAGE {
public:
    // One file the storage read.
    struct ACF_MGR_FILE_INFO {
        std::string path;
        int64_t modification_time = 0;  // 0 when the file was missing
        bool written = false;           // the storage writes this file back
        // The nanoseconds of the modification time and the size (-1 when the
        // file was missing): an edit within the same second still shows.
        int64_t modification_nanoseconds = 0;
        int64_t size = -1;
        // Takes the file's present time stamp and size.
        void refresh();
        // True when the file exists and its time stamp or size differs.
        bool changed_on_disk() const;
    };

    // Bits of m_status_flags and m_mode_flags.
    enum STATUS_FLAG : uint8_t {
        POST_MESSAGES = 1u << 0,
        ALLOW_IGNORED = 1u << 1,
        MODIFIED = 1u << 2,
        SYNCHRONIZING = 1u << 3,
        REWRITE_PENDING = 1u << 4,
        CONVERTED = 1u << 5,
        OPENING = 1u << 6,
        LOADED = 1u << 7
    };
    enum MODE_FLAG : uint8_t {
        WRITE_HEADER = 1u << 0,
        TRANSIENT_MODE = 1u << 1,
        TCL_ENABLED = 1u << 2,
        READING_FILE = 1u << 3
    };

    // The settings file lies beside the project file and is named after the
    // revision (with the settings extension when `settings_extension`).
    ACF_MANAGER_STORAGE_REAL(const char* project_file_path, const char* revision_name,
                             ACF_REVISION_MANAGER* revision_manager, bool settings_extension);
    ~ACF_MANAGER_STORAGE_REAL() override;
    ACF_MANAGER_STORAGE_REAL(const ACF_MANAGER_STORAGE_REAL&) = delete;
    ACF_MANAGER_STORAGE_REAL& operator=(const ACF_MANAGER_STORAGE_REAL&) = delete;

    // ---- identity ----
    void copy_device_from(ACF_MANAGER_STORAGE* other) override;
    void set_acf_revision_manager(ACF_REVISION_MANAGER* revision_manager) override;
    bool is_null() const override { return false; }
    const char* get_project_path() const override { return m_project_path.c_str(); }
    const char* get_project_name() const override { return m_project_name.c_str(); }
    const char* get_project_full_path() const override { return m_project_full_path.c_str(); }
    const char* get_active_revision_name() const override { return m_revision_name.c_str(); }
    const char* get_active_revision_path() const override { return m_revision_path.c_str(); }

    // ---- locks ----
    bool write_lock(bool post_messages) override;
    void write_unlock() override;
    bool is_write_locked() const override { return m_write_locked && m_lock_count > 0; }
    bool read_lock(bool post_messages) override;
    void read_unlock() override;
    bool is_read_locked() const override { return m_lock_count > 0; }
    // Brings the storage up to date with its files: the first load, or a
    // re-read when a recorded file changed (acf_manager_storage_sync.cpp).
    bool synchronize() override;

    // ---- change times and files ----
    bool have_any_assignments_of_category_type_changed(ACF_CATEGORY_TRAIT_TYPE_ENUM category, int64_t time) override;
    int64_t get_latest_actual_time_of_files() override;
    bool is_read_only(bool post_message) override;
    bool has_any_settings_file_changed_since_last_read() override;
    int64_t get_latest_change_time_of_feature(ACF_FEATURE_TYPE_ENUM feature) override;

    // ---- filters ----
    bool set_family_filter(DEV_FAMILY_ENUM family) override;
    bool set_variable_trait_filter(ACF_VARIABLE_TRAIT_TYPE_ENUM trait) override;
    bool set_category_trait_filter(ACF_CATEGORY_TRAIT_TYPE_ENUM trait) override;
    bool set_ase_category_filter(ASE_CATEGORY_ENUM category) override;
    bool set_file_category_filter(ACF_FILE_CATEGORY_ENUM category) override;
    bool set_section_category_filter(ACF_CATEGORY_SECTION_TYPE_ENUM category) override;
    bool set_allow_ignored_assignments_filter(bool allow) override;
    bool reset_filters() override;

    // ---- assignments ----
    ACF_ASSIGNMENT* get_assignment_ptr(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global,
                                       bool is_freeform, bool create_default) override;
    ACF_ASSIGNMENT* set_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_default,
                                   bool is_global, bool is_freeform, bool mark_changed,
                                   ACF_ASSIGNMENT_LIST* change_coll, bool check_legality, bool no_reuse,
                                   bool renew_default_status, bool force) override;
    void get_assignment_coll(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global, bool is_freeform,
                             ACF_ASSIGNMENT_LIST* coll, bool create_default) override;
    bool remove_global_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) override;
    bool remove_instance_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) override;
    void remove_matching_assignments(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global,
                                     bool is_freeform, ACF_ASSIGNMENT_LIST* removed) override;
    bool remove_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) override;
    void remove_all_assignments_of_ase_category(ASE_CATEGORY_ENUM category, ACF_ASSIGNMENT_LIST* removed) override;
    void remove_all_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable, ACF_ASSIGNMENT_LIST* removed, bool globals,
                                        bool instances) override;
    void remove_instance_assignments(const char* source, const char* target, ACF_ASSIGNMENT_LIST* removed) override;
    void get_all_assignments(ACF_ASSIGNMENT_LIST* coll, bool include_removed, bool take_global, bool take_instance,
                             bool take_freeform) override;
    bool check_assignment_legality(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global,
                                   bool is_freeform) override;
    ACF_REVISION_MANAGER::ERROR_STATUS get_last_error_status() const override { return m_last_error_status; }
    ACF_ASSIGNMENT* change_top_level_entity(const char* entity_name, bool post_message) override;
    bool get_list_of_current_entities(ACF_STRING_LIST* entities) override;
    void get_list_of_section_identifiers(ACF_CATEGORY_SECTION_TYPE_ENUM section, ACF_STRING_LIST* identifiers,
                                         const char* entity) override;
    bool check_if_assignments_exist_for_section(ACF_CATEGORY_SECTION_TYPE_ENUM section,
                                                const char* identifier) override;

    // ---- files, change list, defaults ----
    bool write_settings_files(bool with_notes, bool flush) override;
    bool read_assignment_setting_file(const char* file_name, bool require_write_lock,
                                      const ACF_READ_OPTIONS* options) override;
    ACF_ASSIGNMENT_LIST* get_read_assignment_collection() override { return &m_read_assignment_coll; }
    void clear_read_assignment_collection() override;
    bool is_modified() const override { return (m_status_flags & MODIFIED) != 0; }
    ACF_ASSIGNMENT_LIST::const_iterator get_change_list_begin_iter() const override { return m_change_list.begin(); }
    ACF_ASSIGNMENT_LIST::const_iterator get_change_list_end_iter() const override { return m_change_list.end(); }
    void remove_from_change_list(ACF_ASSIGNMENT* assignment) override;
    void add_to_change_list(ACF_ASSIGNMENT* assignment) override;
    void add_coll_to_change_list(const ACF_ASSIGNMENT_LIST* coll) override;
    void clear_change_list() override;
    ACF_ASSIGNMENT_LIST::const_iterator get_assignment_defaults_begin_iter() const override {
        return m_assignment_defaults.begin();
    }
    ACF_ASSIGNMENT_LIST::const_iterator get_assignment_defaults_end_iter() const override {
        return m_assignment_defaults.end();
    }
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable, const char* section_identifier,
                                             bool takes_entity, DEV_FAMILY_ENUM family) override;
    ACF_ASSIGNMENT* apply_default_value(const char* entity_name) override;
    void write_assignment_defaults_file(const char* old_version_text, const char* new_version_text) override;
    // The revision's defaults by variable (loaded on first need), for the
    // queries of defaults and the tests.
    using DEFAULT_MAP = std::multimap<ACF_VARIABLE_TYPE_ENUM, ACF_MGR_DEFAULT_INFO*>;
    const DEFAULT_MAP& get_default_records();
    void add_to_read_assignment_collection(ACF_ASSIGNMENT* assignment) override;
    void add_comment_assignment(const char* text, const char* file_name) override;
    void move_assignment_to_end(ACF_ASSIGNMENT* assignment) override;
    bool write_revision_file_using_file_category_model() override;
    bool get_list_of_include_files(ACF_STRING_LIST* files) override;
    bool is_assignment_deleted(const ACF_ASSIGNMENT* assignment) const override;
    bool set_default_status(ACF_ASSIGNMENT* assignment, bool is_default) override;
    bool is_project_open() const override { return true; }
    // An explicit value of a variable with per-family defaults replaces the
    // default-status assignments of that variable.
    void update_family_dependent_defaults(ACF_ASSIGNMENT* assignment) override;
    // Appends the index's assignments that carry the defaults fitting the
    // variable (0: all), keyword, entity and section identifier; with
    // `create` a missing one is added as a default-status global assignment.
    void get_default_assignments(ACF_VARIABLE_TYPE_ENUM variable, const char* keyword, const char* entity,
                                 const char* section_identifier, ACF_ASSIGNMENT_LIST* coll, bool create);
    // Removes the default-status assignments get_default_assignments finds
    // for the parameters (which are left holding the last one removed).
    void remove_default_assignments(ACF_MGR_INPUT_PARAMETERS* params);
    void post_deferred_messages() override;

    // ---- modes and flags ----
    bool get_transient_assignments_mode() const override { return (m_mode_flags & TRANSIENT_MODE) != 0; }
    void set_transient_assignments_mode(bool on) override { set_mode(TRANSIENT_MODE, on); }
    bool get_option_flag() const override { return (m_mode_flags & TCL_ENABLED) != 0; }
    DEV_PART_ENUM get_project_part_enum() const override { return m_part; }
    DEV_FAMILY_ENUM get_project_family_enum() const override { return m_family; }
    const std::string& get_top_level_entity_name() const override { return m_top_level_entity_name; }
    bool get_allow_ignored_assignments_filter() const override { return (m_status_flags & ALLOW_IGNORED) != 0; }
    void listed_assignment_changed(ACF_ASSIGNMENT* assignment) override;
    void set_first_option_flag(bool on) override { set_mode(WRITE_HEADER, on); }
    void set_opening_flag(bool on) override { set_status(OPENING, on); }
    void clear_modified() override { set_status(MODIFIED, false); }
    bool get_converted_flag() const override { return (m_status_flags & CONVERTED) != 0; }
    void set_converted_flag(bool on) override { set_status(CONVERTED, on); }
    ACF_FILE_CATEGORY_ENUM get_file_category_filter() const override { return m_file_category_filter; }
    void replace_file_category_filter(ACF_FILE_CATEGORY_ENUM category) override {
        m_file_category_filter = category;
    }

    // ---- helpers of the storage's parts ----
    bool get_writelocked() const { return m_write_locked; }
    ACF_REVISION_MANAGER* get_acf_revision_manager() const;
    ACF_STORAGE_FILTERS get_filters() const;
    bool is_write_locked_outside_broadcast() const;
    // Turns a status into its settings message (posted, kept while opening,
    // or nothing under the gate); answers the status to record.
    ACF_REVISION_MANAGER::ERROR_STATUS post_storage_error(ACF_REVISION_MANAGER::ERROR_STATUS status,
                                                          const char* file_name, int line,
                                                          const ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                                          const char* text, const char* command_text,
                                                          bool error_flag);
    std::string attach_assignment_info(MSG_BASE* message, const ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                       const char* file_name, int line);
    uint8_t status_flags() const { return m_status_flags; }
    uint8_t mode_flags() const { return m_mode_flags; }
    // Records a file the storage read (for the read-only test and the
    // change test of the recorded files).
    void record_file(const char* path, bool written);
    // The indexes, for the writers and the checks of tests.
    const ACF_ASGN_STORAGE* get_asgn_storage() const { return m_asgn_storage; }
    // The change list holds only assignments the indexes hold, once each.
    bool verify_invariants(std::string* why) const;
    // The last-status field, for the readers of later parts.
    void set_last_error_status(ACF_REVISION_MANAGER::ERROR_STATUS status) { m_last_error_status = status; }
    // Lists the file once (a second recording refreshes its time stamp and
    // may only add the written mark).
    void record_settings_file(const char* path, bool written);
    // The files the storage read or writes, in recording order.
    const std::list<ACF_MGR_FILE_INFO*>& file_infos() const { return m_file_infos; }
    // Deletes every file record.
    void clear_file_infos();
    // Returns the storage to its state before the first load: no
    // assignments, defaults, file records, family or part; with
    // `recreate_index` a new empty index, with `read_defaults` the defaults
    // loaded again.
    void reset_storage(bool read_defaults, bool recreate_index);

    // ---- reading settings files ----
    bool read_file_by_extension(const char* file_name, bool is_defaults_file, const ACF_READ_OPTIONS* options);
    bool read_settings_file(const char* file_name, bool is_defaults_file, const ACF_READ_OPTIONS* options);
    // Imports a CSV assignment file (never evaluated); false and status 42
    // when it cannot be read or its header lacks the needed columns.
    bool read_csv_file(const char* file_name, bool is_defaults_file, const ACF_READ_OPTIONS* options);
    // Reads an old-format project or settings file (the section syntax, never
    // evaluated); false and status 42 when the file cannot be found or read.
    bool read_old_format_file(const char* file_name, bool is_defaults_file, const ACF_READ_OPTIONS* options);
    // Copies of the accepted assignments of the file named by `file_name`,
    // `base_name` and the extension of `file_type`, appended to `list` (owned
    // by the caller): chip and device-option assignments last, without
    // section identifier. False when there is no such file.
    bool read_section_syntax_assignments(const char* file_name, const char* base_name, ACF_FILE_TYPE_ENUM file_type,
                                         ACF_ASSIGNMENT_LIST* list);
    void apply_entity_defaults_of_lines(ACF_MANAGER_READER* reader, bool apply);

    // ---- Tcl evaluation of scripts and include files (acf_manager_storage_tcl.cpp) ----
    // Kinds of evaluated files: a plain script, an include file of kind
    // "vnp" or of kind "sip".
    enum TCL_FILE_KIND : int { TCL_SCRIPT_FILE = 0, TCL_VNP_FILE = 1, TCL_SIP_FILE = 2 };
    // Evaluated files nest at most this deep.
    static constexpr std::size_t MAX_TCL_FILE_NESTING = 32;
    // Runs a script or include file in the shared interpreter; `query` (may
    // be null) is the assignment that named it, shown in the messages.
    bool evaluate_tcl_file(const char* file_name, int kind, const ACF_MGR_INPUT_PARAMETERS* query = nullptr);
    bool check_tcl_file(const char* path);
    // The path made absolute and simplified.
    static void normalize_tcl_file_path(std::string* path);
    // While suspended (the calls nest), setting an assignment that names a
    // script or include file runs nothing: default-settings files, CSV
    // imports and conversions set them without running them.
    void suspend_script_evaluation(bool on) { m_script_evaluation_suspended += on ? 1 : -1; }
    bool is_script_evaluation_suspended() const { return m_script_evaluation_suspended > 0; }
    // The full paths of the files being evaluated, innermost last.
    const std::vector<std::string>& get_reading_files() const { return m_reading_files; }
    // A removal given outside any evaluation (the shell's -remove): the
    // removal of `query` through the revision manager, and for each removed
    // assignment that a script the revision runs had set, that script's line
    // taken out at the next commit (the script would set it again at the next
    // open). False, with the cause in `error`, when such an assignment has no
    // line of its own in a script the store can rewrite; it stays removed
    // until the revision is read again.
    bool remove_and_reach_scripts(ACF_MGR_INPUT_PARAMETERS* query, bool instance, bool freeform, const char* command,
                                  std::string* error);

private:
    // The constructor's loading of the project command package.
    void load_tcl_packages();
    void set_status(uint8_t flag, bool on) { m_status_flags = on ? (m_status_flags | flag) : (m_status_flags & ~flag); }
    void set_mode(uint8_t flag, bool on) { m_mode_flags = on ? (m_mode_flags | flag) : (m_mode_flags & ~flag); }
    bool post_messages() const { return (m_status_flags & POST_MESSAGES) != 0; }
    void clear_filters();
    void update_change_times(ACF_ASSIGNMENT* assignment);
    void update_change_times_of_coll(const ACF_ASSIGNMENT_LIST* coll);
    void remove_library_paths_of_coll(const ACF_ASSIGNMENT_LIST* coll);
    void apply_context_defaults(const char* entity, const char* section_identifier,
                                ACF_CATEGORY_SECTION_TYPE_ENUM section_type, bool changed, bool with_entity_context);
    void apply_side_effects(ACF_ASSIGNMENT* result, ACF_MGR_INPUT_PARAMETERS* params, bool is_default);
    void replace_arguments(ACF_ASSIGNMENT* assignment, const ACF_MGR_INPUT_PARAMETERS& query);
    void post_or_keep(MSG_BASE* message);
    ACF_ASSIGNMENT* set_root_assignment(const char* name, bool post_message);
    void truncate_integer_value(ACF_MGR_INPUT_PARAMETERS* params) const;
    // get_assignment_ptr with the index's actual-value flag given: the set
    // looks for the assignment it updates with true, so that a disabled one
    // is found whatever its default.
    ACF_ASSIGNMENT* find_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global,
                                    bool is_freeform, bool create_default, bool actual_value);
    ACF_ASGN_STORAGE* indexes() const;
    // The synchronisation's reading of the files under the write lock
    // (acf_manager_storage_sync.cpp); answers whether it read them.
    bool synchronize_files(bool was_loaded);
    // False, with the error reported once per state of the file, when the
    // settings file exists but cannot be opened for reading.
    bool settings_file_opens();
    void enter_removed_assignments_into_change_list();
    // The defaults of the revision (acf_manager_storage_defaults.cpp).
    void load_assignment_defaults();
    void enter_global_defaults();
    void clear_default_records();
    bool default_passes_filters(const ACF_MGR_DEFAULT_INFO& record) const;
    // One line of a settings file read into the storage (read_settings_file).
    void apply_line(const ACF_MGR_ASGN_LINE* line, const char* file_name, bool is_defaults_file,
                    const ACF_READ_OPTIONS* options, bool* result);
    void apply_assignment_line(const ACF_MGR_ASGN_LINE* line, const char* line_file, const ACF_READ_OPTIONS* options,
                               ACF_REVISION_MANAGER::ERROR_STATUS* code, bool* params_used, bool* kept);
    // Writing settings files.
    // Whether any assignment of the index has its changed flag set.
    bool any_assignment_changed() const;
    void mark_settings_file_for_writing();
    // `changes` (may be null) gets what the first file's pass saw of the
    // changed flags (see write_one_settings_file).
    bool write_marked_settings_files(bool with_notes, bool flush, ACF_ASGN_CHANGE_RECORD* changes);
    // `as_new_file` writes the header as if the file were being created;
    // `changes` (may be null) gets every changed assignment of the file
    // order, of whatever file.
    bool write_one_settings_file(const char* path, bool with_notes, bool flush, bool as_new_file = false,
                                 ACF_ASGN_CHANGE_RECORD* changes = nullptr);
    void build_entity_block(const char* entity, ACF_ASGN_STORAGE* target);
    void build_category_block(ACF_FILE_CATEGORY_ENUM category, ACF_CATEGORY_SECTION_TYPE_ENUM section_type,
                              const char* identifier, const char* entity, ACF_ASGN_STORAGE* target,
                              bool in_entity, bool* started);

    THR_READ_WRITE_SEMAPHORE m_semaphore;
    uint32_t m_lock_count = 0;
    bool m_write_locked = false;
    uint8_t m_status_flags = POST_MESSAGES;
    uint8_t m_mode_flags = WRITE_HEADER | TCL_ENABLED;
    DEV_FAMILY_ENUM m_family_filter;
    ACF_VARIABLE_TRAIT_TYPE_ENUM m_variable_trait_filter;
    ACF_CATEGORY_TRAIT_TYPE_ENUM m_category_trait_filter;
    ASE_CATEGORY_ENUM m_ase_category_filter;
    ACF_FILE_CATEGORY_ENUM m_file_category_filter;
    ACF_CATEGORY_SECTION_TYPE_ENUM m_section_category_filter;
    DEV_FAMILY_ENUM m_family;
    bool m_family_flag = false;
    DEV_PART_ENUM m_part;
    ACF_REVISION_MANAGER::ERROR_STATUS m_last_error_status = ACF_REVISION_MANAGER::NO_ERROR_STATUS;
    std::string m_project_path;
    std::string m_project_name;
    std::string m_project_full_path;
    std::string m_revision_name;
    std::string m_revision_path;
    std::string m_top_level_entity_name;
    ACF_ASSIGNMENT_FACTORY* m_assignment_factory = nullptr;
    ACF_ASGN_STORAGE* m_asgn_storage = nullptr;
    ACF_ASSIGNMENT_LIST m_read_assignment_coll;
    ACF_REVISION_MANAGER* m_acf_revision_manager = nullptr;
    ACF_ASSIGNMENT_LIST m_change_list;
    // Where each assignment stands in the change list, so taking it off
    // never scans the list.
    std::unordered_map<const ACF_ASSIGNMENT*, ACF_ASSIGNMENT_LIST::iterator> m_change_entries;
    ACF_ASSIGNMENT_LIST m_assignment_defaults;
    DEFAULT_MAP m_defaults;
    bool m_loading_defaults = false;
    int64_t m_category_change_times[6] = {};
    int64_t m_feature_change_times[10] = {};
    std::map<std::string, int> m_instantiated_contexts;
    std::list<MSG_BASE*> m_queued_messages;
    std::list<ACF_MGR_FILE_INFO*> m_file_infos;
    ACF_MGR_INPUT_PARAMETERS m_scratch_params[11];
    ACF_STRING_LIST m_include_files;
    // The first file the last write could not write.
    std::string m_failed_write_path;
    // The largest file text written so far (the next one reserves as much).
    std::size_t m_last_write_size = 0;
    // The files being evaluated, their directories and kinds, innermost
    // last; the canonical paths of those files.
    std::vector<std::string> m_reading_files;
    std::vector<std::string> m_reading_dirs;
    std::vector<int> m_reading_kinds;
    std::set<std::string> m_files_in_evaluation;
    int m_script_evaluation_suspended = 0;
    // The time stamp and size of the settings file when it last could not
    // be opened by a re-read (reported once for that state).
    std::string m_unopenable_stamp;
    // The lines to take out of the scripts the revision runs at the next
    // commit, by script path: their settings lines in the writer's form.
    std::map<std::string, std::set<std::string>> m_script_line_removals;
    // Takes the lines out of the scripts (false, with the script in
    // m_failed_write_path, when one cannot be written); emptied once done.
    bool write_script_line_removals();
};

// True when the running executable is the command-line shell.
VX_EXPORT bool acf_is_command_line_shell();
// Null when the value names the revision (variables of the old chip
// section) or the project (variables of the old project section); else the
// value.
VX_EXPORT const char* acf_drop_own_name_value(const ACF_MANAGER_STORAGE* storage, ACF_VARIABLE_TYPE_ENUM variable,
                                              const char* value);
// True for a null or empty text or one made only of blanks, TABs, CRs and LFs.
VX_EXPORT bool acf_is_blank_value(const char* text);
// True when the text holds a control character other than TAB.
VX_EXPORT bool acf_has_control_character(const char* text);
// The first control character of the text, named ("TAB (U+0009)"; the bytes
// C0 80, Tcl's NUL, are "NUL (U+0000)"), or "" when it holds none. A settings
// line holds none: such a value, name or argument is refused, never written
// altered.
VX_EXPORT std::string acf_control_character_name(const char* text);

// Replaces `file` whole by `text` (temporary file in the same directory,
// renamed when complete; a new file gets 0666 less the umask, a replaced one
// keeps its mode). False, with the old file untouched and errno at the
// cause (what the failure records note), when that fails.
bool acf_replace_file(const std::string& file, const std::string& text);
