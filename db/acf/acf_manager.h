// ACF_MANAGER: the exported manager of a design's assignments. It adds to
// the revision manager the project file of a project and the file helpers
// of its revisions (acf_project_file.cpp).
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "acf_manager_storage.h"
#include "acf_revision_manager.h"
#include "acf_table_auto_sys.h"
#include "vx_export.h"

class ACF_MANAGER_STORAGE;
class ACF_MANAGER_STORAGE_REAL;

// One set command's words (the command name first) applied to the storage as
// a line of its settings file reads (acf_manager_storage_tcl.cpp).
bool acf_storage_assignment_words(ACF_MANAGER_STORAGE_REAL* storage, int argc, const char* const* argv,
                                  std::string* error);

// The settings store's work on revisions that a script must not disturb: a
// project being opened, activated or closed, a script that a settings file
// runs. While one is under way the shell's project commands are refused, so
// that no script can open, close or free a storage that is in use. Scopes
// nest; the innermost one names the work.
class VX_EXPORT ACF_MANAGER_ACTIVITY {
public:
    explicit ACF_MANAGER_ACTIVITY(std::string what);
    ~ACF_MANAGER_ACTIVITY();
    ACF_MANAGER_ACTIVITY(const ACF_MANAGER_ACTIVITY&) = delete;
    ACF_MANAGER_ACTIVITY& operator=(const ACF_MANAGER_ACTIVITY&) = delete;
    // The innermost work's description, or "" when none is under way.
    static std::string current();
};

// One cached revision: its storage (owned) and the side managers that
// retain it.
class VX_EXPORT ACF_MANAGER_STORAGE_INFO {
public:
    explicit ACF_MANAGER_STORAGE_INFO(ACF_MANAGER_STORAGE* storage) : m_storage(storage) {}
    ~ACF_MANAGER_STORAGE_INFO();
    ACF_MANAGER_STORAGE_INFO(const ACF_MANAGER_STORAGE_INFO&) = delete;
    ACF_MANAGER_STORAGE_INFO& operator=(const ACF_MANAGER_STORAGE_INFO&) = delete;
    bool has_side_managers() const { return m_side_manager_count != 0; }

    ACF_MANAGER_STORAGE* m_storage;
    uint32_t m_side_manager_count = 0;
    ACF_REVISION_MANAGER* m_side_manager = nullptr;
};

class VX_EXPORT ACF_MANAGER : public ACF_REVISION_MANAGER {
public:
    virtual ~ACF_MANAGER();
    ACF_MANAGER(const ACF_MANAGER&) = delete;
    ACF_MANAGER& operator=(const ACF_MANAGER&) = delete;

    // The process-wide manager, made on the first call.
    static ACF_MANAGER* get_acf_manager();
    // The process-wide manager when it was made, else null (makes none).
    static ACF_MANAGER* peek_acf_manager();
    bool is_process_wide() const { return (m_flags & 2) != 0; }
    void notification_failure() { m_flags |= 1; }

    // ---- forwarders to the current storage ----
    bool is_project_open() const;
    const char* get_project_path() const;
    const char* get_project_name() const;
    const char* get_project_full_path() const;
    DEV_FAMILY_ENUM get_project_family_enum() const;
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable, const char* section_identifier,
                                             bool flag, DEV_FAMILY_ENUM family);
    // The rest forward the same way (acf_manager_queries.cpp); with no
    // project open the null storage answers (false, 0, null or nothing).
    bool have_any_assignments_of_category_type_changed(ACF_CATEGORY_TRAIT_TYPE_ENUM trait, int64_t time);
    bool is_modified() const;
    int64_t get_latest_actual_time_of_files();
    bool is_read_only();
    int64_t get_latest_change_time_of_feature(ACF_FEATURE_TYPE_ENUM feature);
    bool reset_filters();
    bool set_family_filter(DEV_FAMILY_ENUM family);
    bool set_variable_trait_filter(ACF_VARIABLE_TRAIT_TYPE_ENUM trait);
    bool set_category_trait_filter(ACF_CATEGORY_TRAIT_TYPE_ENUM trait);
    bool set_ase_category_filter(ASE_CATEGORY_ENUM category);
    bool set_allow_ignored_assignments_filter(bool allow);
    bool set_file_category_filter(ACF_FILE_CATEGORY_ENUM category);
    bool set_section_category_filter(ACF_CATEGORY_SECTION_TYPE_ENUM category);
    bool is_legal_global_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters);
    bool is_legal_instance_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters);
    bool is_legal_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters);
    void clear_read_assignment_collection();
    ACF_ASSIGNMENT_LIST::const_iterator get_change_list_begin_iter() const;
    ACF_ASSIGNMENT_LIST::const_iterator get_change_list_end_iter() const;
    // Every assignment of the revision (`include_removed` as the storage's
    // first flag; globals, instances and freeform ones all taken).
    void get_all_assignments(ACF_ASSIGNMENT_LIST* list, bool include_removed);
    ACF_ASSIGNMENT* change_top_level_entity(const char* entity_name);
    bool is_assignment_deleted(const ACF_ASSIGNMENT* assignment) const;
    void set_transient_assignments_mode(bool on);
    bool get_transient_assignments_mode() const;
    DEV_PART_ENUM get_project_part_enum() const;

    // ---- queries and actions of the manager itself ----
    // The freeform test for variable NONE, else the instance test when a
    // target is given and the global test when not.
    bool is_legal_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters);
    // These fill the list only while the manager holds its read or write
    // lock, and then answer whether it is not empty; without a lock the
    // list is untouched and the answer false.
    bool get_list_of_current_entities(ACF_STRING_LIST* entity_list);
    bool get_list_of_include_files(ACF_STRING_LIST* include_files);
    bool get_list_of_section_identifiers(ACF_CATEGORY_SECTION_TYPE_ENUM category,
                                         ACF_STRING_LIST* section_identifiers_list, const char* entity);
    bool check_if_assignments_exist_for_section(ACF_CATEGORY_SECTION_TYPE_ENUM category, const char* identifier);
    // Whether an assignment of the change list has the category trait.
    bool test_category_trait_on_changed_assignments(ACF_CATEGORY_TRAIT_TYPE_ENUM trait);
    // Rewrites the revision file ordered by file category; only with a
    // project open and no lock held.
    bool write_revision_file_using_file_category_model();
    // Reads an absolute path into the storage's read-assignment collection
    // (`clear_first` empties it first; `variables` null reads all); the
    // collection, owned by the storage, or null.
    ACF_ASSIGNMENT_LIST* read_assignment_setting_file(const char* file_name, const ACF_VARIABLE_TYPE_COLL* variables,
                                                      bool clear_first);
    // In the user-interface process with a project open and no lock held:
    // whether a settings file changed on disk since it was read; `prompt`
    // asks 125082, `reread` reads the files again.
    bool has_any_settings_file_changed_since_last_read(bool prompt, bool reread);
    // The kinds of a file category's information: both give its title.
    enum FILE_CATEGORY_INFO : int { FILE_CATEGORY_TITLE = 0, FILE_CATEGORY_HEADING = 1 };
    static const char* get_file_category_info(ACF_FILE_CATEGORY_ENUM category, int kind);

    // ---- bulk removals: the number removed; only under the write lock ----
    // The assignments whose section identifier is `section_identifier`
    // (ignoring case) and, when `entity` is given, whose entity is it.
    uint32_t remove_all_assignments_in_section(const char* section_identifier, const char* entity);
    // The assignments carrying `argument` and, when `value` is given, with
    // that value (with case for a case-sensitive argument).
    uint32_t remove_all_assignments_with_argument(ACF_ARGUMENT_TYPE_ENUM argument, const char* value);

    // ---- projects and revisions (acf_manager_projects.cpp) ----
    ERROR_STATUS open_project(const std::string& directory, const std::string& project_name,
                              const std::string& revision, bool create_or_convert, bool skip_file_checks,
                              bool report_failure, bool commit_new_revision, bool move_to_top);
    // Commits (when asked) and leaves no project open; false when none was
    // open or the commit failed. The revision stays cached.
    bool close_project(bool commit);
    // Closes the open revision without writing and drops it from the cache,
    // unless a side manager holds it: its files were taken back by a command
    // that failed, so what it holds must not be found again.
    void discard_open_revision();
    bool commit_files_to_disk(bool notify, bool second_flag);
    // One set command of the shell (its words, the command name first) on
    // the active revision; the caller holds the write lock. False with
    // `error` set when the words are refused (acf_manager_shell.cpp).
    bool set_from_command_words(int argc, const char* const* argv, std::string* error);
    ERROR_STATUS add_revision_to_project(const char* revision, bool copy_from_base, const char* base_revision);
    ERROR_STATUS remove_revision_from_project(const char* revision, bool delete_settings_file);
    ERROR_STATUS set_active_revision_name(const char* revision, bool commit_new_revision, bool move_to_top);
    bool is_revision_included_in_project(const char* revision);
    ERROR_STATUS retain_side_manager(const char* revision, ACF_REVISION_MANAGER** out);
    ERROR_STATUS release_side_manager(const char* revision);
    ERROR_STATUS release_side_manager(ACF_REVISION_MANAGER* side_manager);
    ERROR_STATUS load_side_revision_if_needed(const char* revision);
    ERROR_STATUS set_other_revision_assignment(const char* revision, ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                               bool commit);

    // ---- the project file and the revision files ----
    // Writes the project file listing `revisions` (null: none). The text
    // goes to a temporary file renamed over the old one; when that fails
    // the old file stays and 125002 is posted with the path. True when the
    // file was written.
    bool write_vpf_file(const char* prj_path, const std::list<std::string>* revisions);
    // Appends the revisions listed in a project file (or an old project
    // file) that are not yet in `out` (names compared ignoring case).
    void get_list_of_revisions_for_project(const char* project_path, std::list<std::string>* out);
    // The revisions of the open project's file; nothing when none is open.
    void get_list_of_revisions_for_project(std::list<std::string>* out);
    bool is_revision_listed_in_project(const char* prj_path, const char* revision_name);
    void remove_revision_name_from_project_file(const char* prj_path, const char* revision_name);
    void move_revision_to_top_of_project_file_list(const char* prj_path, const char* revision_name);
    void move_revision_to_bottom_of_project_file_list(const char* prj_path, const char* revision_name);
    // The first listed revision whose settings file exists, else the
    // workspace file's CurrentCAP, else "".
    std::string get_active_cap_from_vpf_or_vws_file(const char* prj_path);
    // The CurrentCAP value of the project's workspace file, else "".
    static std::string get_current_cap_from_vws_file(const char* prj_path);
    void get_active_revision_for_project(const std::string& directory, const std::string& project_name,
                                         const std::string& revision, std::string* out);
    bool check_for_revision_files(const char* project_path);
    // Deletes the settings files of the listed revisions; the project file stays.
    void remove_all_revision_files(const char* prj_path);
    static bool create_vpf_file_for_revision(const char* prj_path, const char* revision_name);
    void duplicate_base_vdf_for_new_revision(const char* base_revision, const char* new_revision);
    // Backs up the old-format files of the directory and removes the old
    // project's own files (see acf_project_file.cpp).
    static bool backup_remove_old_setting_files(const char* directory, bool backup, const char* backup_directory,
                                                bool remove_old_project, const char* old_project_name,
                                                bool remove_all_old);
    static const char* get_assignment_defaults_file_name();

    // Whether two revision names are the same revision: both given and
    // equal ignoring letter case.
    static bool same_revision_name(const char* a, const char* b);
    // Whether a project or revision name may name files: none of the
    // characters "^&?*|<>;'", no control character and no '/'.
    static bool is_legal_file_name(const char* name);
    // The characters refused in a project directory.
    static bool directory_has_illegal_characters(const char* directory);
    static const char* illegal_characters_text() { return "^&?*|<>;'"; }

protected:
    ACF_MANAGER();
    friend class ACF_MANAGER_FACTORY;

    // ---- the cache of revision storages ----
    void create_manager_storage_search_key(const char* revision, std::string* out) const;
    ACF_MANAGER_STORAGE_INFO* find_revision_in_map(const char* revision) const;
    void insert_storage_in_map(const std::string& key, ACF_MANAGER_STORAGE* storage);
    void delete_storage_in_map(const std::string& key);
    void set_storage_from_cache(ACF_MANAGER_STORAGE_INFO* storage_info);
    void free_cached_storage();
    // The key of a revision of the project in `directory` (made canonical:
    // two spellings of one directory give one key).
    static std::string storage_key(const std::string& directory, const std::string& project,
                                   const std::string& revision);

    // A new revision from a base (acf_manager_new_revision.cpp): the base's
    // settings file read into `storage` (current and write-locked) and its
    // assignments set there; a comment holding "Copyright" clears
    // `write_header`; the renamed revision-based files are listed as pairs
    // of full paths (from, to).
    void copy_base_revision_assignments(ACF_MANAGER_STORAGE_REAL* storage, const char* base_revision,
                                        const char* new_revision, bool* write_header,
                                        std::list<std::pair<std::string, std::string>>* renamed_files);
    // Copies each listed file that exists to its new path; only regular
    // files of the project directory, into it, never over a file.
    static void copy_revision_based_files(const std::string& project_file,
                                          const std::list<std::pair<std::string, std::string>>& renamed_files);

    ERROR_STATUS internal_open_create_project(const std::string& directory, const std::string& project_name,
                                              const std::string& revision, bool create_or_convert,
                                              bool ignore_open_project, bool skip_file_checks,
                                              bool revision_was_derived, bool commit_new_revision,
                                              bool move_to_top);
    void display_message_when_open_failed(ERROR_STATUS status, const std::string& project_file,
                                          const std::string& revision);
    // Converts the old project file (given any extension: the old project
    // kind is put on) into revisions and a project file when no project is
    // open, the path is absolute and the file exists or a revision is named
    // (acf_manager_conversion.cpp). True when a revision was written.
    bool convert_project(const std::string& old_project_file, const std::string& revision);
    friend class ACF_CONVERT_PROJECT;
    // The key of a revision of the open project.
    std::string key_of_open_project(const char* revision) const;
    // The open project file's spelling of `revision` (names are one ignoring
    // case), or the name as given when the file does not list it. Every entry
    // point that names a revision works with this spelling: it names the
    // cache entry and the settings file.
    std::string listed_revision_name(const char* revision);

    std::string m_cached_project_file;
    std::map<std::string, ACF_MANAGER_STORAGE_INFO*> m_acf_manager_storage_map;
    unsigned char m_flags = 0;
};

// Makes and deletes managers other than the process-wide one. Only
// settingstore makes factories: one lives from load to unload.
class VX_EXPORT ACF_MANAGER_FACTORY {
public:
    ACF_MANAGER* create_new_manager() const;
    void delete_manager(ACF_MANAGER* manager) const;
    // The factory of the library (null before load and after unload).
    static const ACF_MANAGER_FACTORY* get_factory();

private:
    ACF_MANAGER_FACTORY() = default;
    ~ACF_MANAGER_FACTORY() = default;
    friend void acf_manager_factory_load();
    friend void acf_manager_factory_unload();
};

// The start-up unit's steps: at load the factory is made; at unload the
// process-wide manager (when made) and then the factory are deleted.
void acf_manager_factory_load();
void acf_manager_factory_unload();
