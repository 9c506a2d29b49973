// ACF_MANAGER: the exported manager of a design's assignments. It adds to
// the revision manager the project file of a project and the file helpers
// of its revisions (acf_project_file.cpp).
#pragma once

#include <list>
#include <map>
#include <string>

#include "acf_revision_manager.h"
#include "acf_table_auto_sys.h"
#include "vx_export.h"

class ACF_MANAGER_STORAGE;
class ACF_MANAGER_STORAGE_REAL;

// One set command's words (the command name first) applied to the storage as
// a line of its settings file reads (acf_manager_storage_tcl.cpp).
bool acf_storage_assignment_words(ACF_MANAGER_STORAGE_REAL* storage, int argc, const char* const* argv,
                                  std::string* error);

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

    // ---- projects and revisions (acf_manager_projects.cpp) ----
    ERROR_STATUS open_project(const std::string& directory, const std::string& project_name,
                              const std::string& revision, bool create_or_convert, bool skip_file_checks,
                              bool report_failure, bool commit_new_revision, bool move_to_top);
    // Commits (when asked) and leaves no project open; false when none was
    // open or the commit failed. The revision stays cached.
    bool close_project(bool commit);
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
