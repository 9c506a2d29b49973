// ACF_MANAGER: the exported manager of a design's assignments. It adds to
// the revision manager the project file of a project and the file helpers
// of its revisions (acf_project_file.cpp).
#pragma once

#include <list>
#include <string>

#include "acf_revision_manager.h"
#include "vx_export.h"

class VX_EXPORT ACF_MANAGER : public ACF_REVISION_MANAGER {
public:
    virtual ~ACF_MANAGER();
    ACF_MANAGER(const ACF_MANAGER&) = delete;
    ACF_MANAGER& operator=(const ACF_MANAGER&) = delete;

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
};
