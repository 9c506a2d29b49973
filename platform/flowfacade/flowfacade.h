// flowfacade stand-in: the compiler-flow facade of a project (its path, its
// project-database path and its name), the settings assignments made through
// it, the compilation's action point and chip database entry handed to it,
// and the flow framework that holds the current facade. The compilation's
// action point of a project is found by the project's name from any facade.
#pragma once

#include <map>
#include <string>

#include "runframe.h"

class CDB_CHIP_DB_ENTRY;
class HDB_CMP_ACTION_PT_INSTANCE;

class CMP_FACADE {
public:
    CMP_FACADE(std::string project_path, std::string project_db_path, std::string project_name)
        : m_project_path(std::move(project_path)),
          m_project_db_path(std::move(project_db_path)),
          m_project_name(std::move(project_name)) {}
    CMP_FACADE(const CMP_FACADE&) = delete;
    CMP_FACADE& operator=(const CMP_FACADE&) = delete;

    const std::string& get_project_path() const { return m_project_path; }
    const std::string& get_project_db_path() const { return m_project_db_path; }
    const std::string& get_project_name() const { return m_project_name; }

    // The compilation's action point of the named project (null when none
    // was handed to a facade of that project); `flags` is 0.
    HDB_CMP_ACTION_PT_INSTANCE* get_cmp_action_point_instance(const char* project_name, int flags) const;
    // Hands back an action point taken with the call above (nothing to free).
    void release_cmp_action_point_instance(HDB_CMP_ACTION_PT_INSTANCE* action_point, int flags) const;
    // The compilation's action point of this facade's project (not owned).
    void set_cmp_action_point_instance(HDB_CMP_ACTION_PT_INSTANCE* action_point, int flags);
    CDB_CHIP_DB_ENTRY* get_chip_db_entry() const { return m_chip_entry; }
    void set_chip_db_entry(CDB_CHIP_DB_ENTRY* entry) { m_chip_entry = entry; }

    // Assignments by ACF_VARIABLE_TYPE_ENUM value; "" when unset.
    const std::string& get_assignment(int variable) const;
    void set_assignment(int variable, std::string value) { m_assignments[variable] = std::move(value); }

private:
    std::string m_project_path;
    std::string m_project_db_path;
    std::string m_project_name;
    CDB_CHIP_DB_ENTRY* m_chip_entry = nullptr;
    std::map<int, std::string> m_assignments;
};

// A new facade (owned by the caller); null when a text is null or the name empty.
CMP_FACADE* vcu_create_facade(const char* project_path, const char* project_db_path, const char* project_name);
// The project database of a project directory: its "db" directory.
std::string vcu_get_project_db_path(const char* project_path);
// False (nothing set) without a facade or value.
bool vcu_set_assignment(CMP_FACADE* facade, int variable, const char* value);

// The flow framework: the executable framework with the current facade (not owned).
class VCU_FRAMEWORK : public VEXE_FRAMEWORK {
public:
    using VEXE_FRAMEWORK::VEXE_FRAMEWORK;
    CMP_FACADE* get_facade() const { return m_facade; }
    void set_facade(CMP_FACADE* facade) { m_facade = facade; }

private:
    CMP_FACADE* m_facade = nullptr;
};
