// projectctl stand-in: the current project and its active revision, handed
// out as counted handles (an object lives while a handle holds it).
#pragma once

#include <memory>
#include <string>

class PJC_REVISION;
class PJC_PROJECT;
using PJC_REVISION_HANDLE = std::shared_ptr<PJC_REVISION>;
using PJC_PROJECT_HANDLE = std::shared_ptr<PJC_PROJECT>;

class PJC_REVISION {
public:
    explicit PJC_REVISION(std::string name) : m_name(std::move(name)) {}
    const std::string& get_revision_name_string() const { return m_name; }

private:
    std::string m_name;
};

class PJC_PROJECT {
public:
    explicit PJC_PROJECT(std::string name) : m_name(std::move(name)) {}
    const std::string& get_name() const { return m_name; }
    // The project's directory ("." unless set); its project database is "db" there.
    const std::string& get_project_path() const { return m_path; }
    void set_project_path(std::string path) { m_path = std::move(path); }

    // The current project, or an empty handle.
    static PJC_PROJECT_HANDLE get_current_project();
    // The active revision, or an empty handle when none is loaded.
    PJC_REVISION_HANDLE get_active_revision() const { return m_active; }

    // For hosts and tests: the current project and its active revision.
    static void set_current_project(PJC_PROJECT_HANDLE project);
    void set_active_revision(PJC_REVISION_HANDLE revision) { m_active = std::move(revision); }

private:
    std::string m_name;
    std::string m_path = ".";
    PJC_REVISION_HANDLE m_active;
};

// Registers ::vornexa::project::open_project name revision, which makes the
// named project of the working directory current with the revision active
// (projectctl_tcl.cpp). Names are letters, digits, '_', '-' and '.', not
// starting with '.', so that they name no other directory.
void pjc_register_tcl_commands();
// Whether a text is such a name.
bool pjc_is_valid_name(const std::string& name);
