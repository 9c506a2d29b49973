// The compiler-flow facade stand-in.
#include "flowfacade.h"

namespace {

// Holds one action point per project name in a map shared by the whole process, beside small
// functions that create a facade, set its assignments and build the database path. What one facade
// sets under its own project name, any facade can look up by that name. The map holds plain
// pointers that nothing here deletes.
std::map<std::string, HDB_CMP_ACTION_PT_INSTANCE*>& action_points() {
    static auto* points = new std::map<std::string, HDB_CMP_ACTION_PT_INSTANCE*>();
    return *points;
}

}  // namespace

HDB_CMP_ACTION_PT_INSTANCE* CMP_FACADE::get_cmp_action_point_instance(const char* project_name, int) const {
    auto it = action_points().find(project_name ? project_name : "");
    return it == action_points().end() ? nullptr : it->second;
}

void CMP_FACADE::release_cmp_action_point_instance(HDB_CMP_ACTION_PT_INSTANCE*, int) const {}

void CMP_FACADE::set_cmp_action_point_instance(HDB_CMP_ACTION_PT_INSTANCE* action_point, int) {
    if (action_point)
        action_points()[m_project_name] = action_point;
    else
        action_points().erase(m_project_name);
}

const std::string& CMP_FACADE::get_assignment(int variable) const {
    static const std::string none;
    // Static, so that the reference returned for an unset variable stays valid.
    auto it = m_assignments.find(variable);
    return it == m_assignments.end() ? none : it->second;
}

CMP_FACADE* vcu_create_facade(const char* project_path, const char* project_db_path, const char* project_name) {
    // Empty paths pass, an empty project name does not.
    if (!project_path || !project_db_path || !project_name || !*project_name) return nullptr;
    return new CMP_FACADE(project_path, project_db_path, project_name);
}

std::string vcu_get_project_db_path(const char* project_path) {
    // Never empty, so back() is valid: "work" and "work/" both give "work/db", null gives "./db".
    const std::string path = project_path && *project_path ? project_path : ".";
    return path + (path.back() == '/' ? "db" : "/db");
}

bool vcu_set_assignment(CMP_FACADE* facade, int variable, const char* value) {
    if (!facade || !value) return false;
    facade->set_assignment(variable, value);
    return true;
}
