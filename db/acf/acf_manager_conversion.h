// ACF_CONVERT_PROJECT: the conversion of an old-format project (an old
// project file listing compiler and simulator action points, their compiler
// and simulator settings files, a project settings file, entity settings
// files and a workspace file) into revisions with one settings file each and
// a project file listing them; and the import of a revision's old settings
// files into the revision a manager is creating.
//
// Old files are only read, never evaluated: a script they name is entered
// as an assignment and not run. Every name taken from an old file that goes
// on to name a file (an action point, a revision) must be a legal file name
// (ACF_MANAGER::is_legal_file_name), so no file outside the project
// directory is read as an action point's settings or written as a revision.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "acf_assignment_factory.h"
#include "acf_revision_manager.h"
#include "acf_table.h"
#include "filepaths.h"
#include "vx_export.h"

class ACF_FILE;
class ACF_MANAGER;
class ACF_MANAGER_STORAGE;
class MSG_I;

class VX_EXPORT ACF_CONVERT_PROJECT {
public:
    // One planned revision.
    struct ACF_CAP_SAP_INFO {
        int suffix_counter = 0;
        std::string base_name;
        std::string revision_name;
        std::string cap_name;   // compiler settings name
        std::string sap_name;   // simulator settings name
        std::string csf_file;   // compiler settings file, full path ("" when unset)
        std::string ssf_file;   // simulator settings file, full path ("" when unset)
    };
    // One simulator action point and the compiler action point it uses.
    struct ACF_SAP_USE_CAP_INFO {
        std::string sap_name;
        std::string use_cap;   // its USE_CAP value, "" when none
        std::string ssf_file;  // its simulator settings file, "" when it does not exist
    };

    // A null factory is the internal error "acf_assignment_factory != NULL".
    explicit ACF_CONVERT_PROJECT(ACF_ASSIGNMENT_FACTORY* factory);
    ~ACF_CONVERT_PROJECT();
    ACF_CONVERT_PROJECT(const ACF_CONVERT_PROJECT&) = delete;
    ACF_CONVERT_PROJECT& operator=(const ACF_CONVERT_PROJECT&) = delete;

    // Converts the old project at `old_project_path` (a full path) into
    // revisions; `revision` names the one revision of a project that has no
    // old project file. True when at least one revision was written; false,
    // touching nothing, while the process-wide manager is locked.
    bool convert_project(const std::string& old_project_path, const std::string& revision);
    // Enters the entity settings files of the directory of `path` and the
    // compiler, simulator and project settings files named `revision` into
    // the process-wide manager's revision; nothing unless it is write-locked.
    void import_old_settings_files(const std::string& revision, const std::string& path);

    // ---- planning (each step as convert_project runs it) ----
    // Stores the project path and plans the revisions (the read of the old
    // project file and the four planning steps); false when the old project
    // file exists and cannot be read.
    bool plan_revisions(const std::string& old_project_path, const std::string& revision);
    bool read_project_file(const std::string& revision);
    // The action point's name as a file of the kind in the project directory
    // spells it, else the name itself. A null name is an internal error.
    std::string find_action_point_file_name(const char* ap_name, FIO_EXTENSION_TYPE type) const;
    void collect_sap_use_cap_info();
    void build_cap_sap_info();
    void add_sap_only_info();
    // The workspace file's CurrentCAP, "" when none.
    std::string get_current_cap() const;
    void complete_cap_sap_info();
    void delete_plan();

    // ---- reading old settings and writing revisions ----
    bool create_revisions(const std::string& revision);
    // Reads the old file named `base_name` of the kind in the directory of
    // `dir_path` into `list` (copies the caller deletes); false when there is
    // no such file. A file that does not read posts 125050 and adds nothing.
    bool read_old_settings_file(const std::string& dir_path, const std::string& base_name,
                                ACF_FILE_TYPE_ENUM file_type, ACF_ASSIGNMENT_LIST* list);
    bool read_entity_settings_files(const std::string& path, ACF_ASSIGNMENT_LIST* list);
    bool read_library_entity_settings_files(ACF_ASSIGNMENT_LIST* psf_assignment_coll,
                                            ACF_ASSIGNMENT_LIST* esf_assignment_coll);
    void resolve_top_level_entity(ACF_ASSIGNMENT_LIST* revision_coll, ACF_ASSIGNMENT_LIST* esf_assignment_coll,
                                  const std::string& name);
    void enter_assignments(ACF_MANAGER* acf_manager, ACF_ASSIGNMENT_LIST* asgn_coll);
    void delete_assignments(ACF_ASSIGNMENT_LIST* asgn_coll);
    // Appends copies (made by `factory`) of the accepted assignments of a
    // section-syntax file to `list` in file order, the section's identifier
    // kept where the file's kind gives its sections one; the
    // DEFAULT_DEVICE_OPTIONS assignments and after them the CHIP ones come
    // last, without identifier (acf_manager_storage_old_format.cpp).
    static void copy_section_syntax_assignments(ACF_FILE* file, ACF_ASSIGNMENT_FACTORY* factory,
                                                ACF_ASSIGNMENT_LIST* list);

    // ---- the state, for the planning steps' callers ----
    const std::string& get_project_path() const { return m_project_path; }
    std::vector<ACF_CAP_SAP_INFO*>& planned_revisions() { return m_cap_sap_info; }
    std::vector<std::string>& compiler_action_points() { return m_caps; }
    std::vector<std::string>& simulator_action_points() { return m_saps; }
    std::vector<ACF_SAP_USE_CAP_INFO*>& simulator_uses() { return m_sap_use_cap_info; }
    // The collecting message of refused assignments (null until needed).
    const MSG_I* get_illegal_assignments_msg() const { return m_illegal_assignments_msg; }

private:
    // Frees the assignments of its list when it goes out of scope.
    struct OWNED_LIST {
        ACF_ASSIGNMENT_LIST list;
        ~OWNED_LIST();
    };
    // The full path of the file of the kind named `name` in the project directory.
    std::string project_file_path(const std::string& name, FIO_EXTENSION_TYPE type) const;
    bool project_file_exists(const std::string& name, FIO_EXTENSION_TYPE type) const;
    ACF_CAP_SAP_INFO* new_entry(const std::string& name) const;

    std::string m_project_path;
    std::vector<ACF_CAP_SAP_INFO*> m_cap_sap_info;
    std::vector<std::string> m_caps;
    std::vector<std::string> m_saps;
    std::vector<ACF_SAP_USE_CAP_INFO*> m_sap_use_cap_info;
    MSG_I* m_illegal_assignments_msg = nullptr;
    ACF_ASSIGNMENT_FACTORY* m_assignment_factory;
};

// The revisions an old project file lists: the values of the assignments of
// its COMPILER_ACTION_POINTS and then its SIMULATOR_ACTION_POINTS section,
// appended to `out` when not empty, not yet listed (ignoring case) and legal
// file names. `storage` binds the assignments read.
VX_EXPORT void acf_read_old_project_revisions(const char* project_path, ACF_MANAGER_STORAGE* storage,
                                              std::list<std::string>* out);
