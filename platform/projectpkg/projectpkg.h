// projectpkg stand-in: the project command package of the suite's shell.
// Three Tcl packages share one library: "misc" (enable_natural_bus_naming),
// "project" and "project_ui" (the same commands for the graphical shell):
// set_vsf_mode, set_acf_manager, project_open, project_new, project_close,
// set_global_assignment, set_instance_assignment, set_location_assignment
// and set_parameter. Every call is recorded (words and answer) for tests.
//
// The assignment commands act on the storage whose file is being evaluated:
// the storage announces itself as a target before it runs a file, and
// `set_vsf_mode -start -revision NAME ?-vnp PATH | -sip PATH?` selects the
// announced target of that revision together with the include file whose
// assignments follow. The package parses no assignment option itself: the
// words go to the target, which reads them as its settings-line reader does.
#pragma once

#include <string>
#include <vector>

// What a storage offers the project commands while one of its files runs.
class PRJ_ASSIGNMENT_TARGET {
public:
    virtual ~PRJ_ASSIGNMENT_TARGET() = default;
    // The revision the target holds (matched byte for byte).
    virtual std::string prj_revision_name() const = 0;
    // set_acf_manager -transient_assignments_mode enable|disable.
    virtual void prj_set_transient_mode(bool on) = 0;
    // One assignment command: its words (the command name first) and the
    // include file being read (kind "" for a plain script, "vnp" or "sip",
    // with the path that set_vsf_mode gave). False with `error` set when
    // the command is refused.
    virtual bool prj_assignment_command(int argc, const char* const* argv, const std::string& include_kind,
                                        const std::string& include_path, std::string* error) = 0;
};

// Announces a target (innermost last); a target announced twice is listed once.
void prj_announce_target(PRJ_ASSIGNMENT_TARGET* target);
// Withdraws a target; when it was the selected one, nothing is selected.
void prj_withdraw_target(PRJ_ASSIGNMENT_TARGET* target);
// The target set_vsf_mode -start selected, or null.
PRJ_ASSIGNMENT_TARGET* prj_get_selected_target();

// One recorded command: its words as the command received them and its
// return code (TCL_OK 0, TCL_ERROR 1).
struct PRJ_COMMAND_RECORD {
    std::vector<std::string> words;
    int code = 0;
};
const std::vector<PRJ_COMMAND_RECORD>& prj_get_command_log();
void prj_clear_command_log();

// Registers the three packages as linked into the process (the static
// initialiser of the library does so), so that a host's
// ktcl_package_require finds them without a package index.
void prj_register_linked_packages();

// What the assignment manager offers the shell's project commands outside an
// evaluation: project_new, project_open and project_close, and the set
// commands on the open project's active revision. The settings library
// installs one when it loads; without one the project commands only record.
class PRJ_PROJECT_HANDLER {
public:
    virtual ~PRJ_PROJECT_HANDLER() = default;
    // Opens (create false) or creates the project whose project file is
    // `project_file` (".vpf" optional); `revision` null for the default.
    // False with `error` set when it cannot.
    virtual bool prj_open(bool create, const std::string& project_file, const char* revision,
                          std::string* error) = 0;
    // Commits (unless told not to) and closes the open project.
    virtual bool prj_close(bool commit, std::string* error) = 0;
    // True while a project is open.
    virtual bool prj_is_open() const = 0;
    // One set command on the open project's active revision, under its write lock.
    virtual bool prj_assignment_command(int argc, const char* const* argv, std::string* error) = 0;
    // The file that the last refused prj_open, prj_close or
    // prj_assignment_command could not write (the detail of its errorCode),
    // or "" when the refusal is about none.
    virtual const std::string& prj_failed_file() const;
};

// Installs the handler (null: none); answers the previous one.
PRJ_PROJECT_HANDLER* prj_set_project_handler(PRJ_PROJECT_HANDLER* handler);
PRJ_PROJECT_HANDLER* prj_get_project_handler();
