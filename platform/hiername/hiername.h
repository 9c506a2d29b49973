// hiername stand-in: the hierarchy-name library's current name manager and
// the compiler instance it names, which holds the current revision's name.
#pragma once

#include <string>

// The compiler instance of a name manager: a section named after the revision.
class HDB_SECTION {
public:
    explicit HDB_SECTION(std::string name) : m_name(std::move(name)) {}
    const std::string& get_name() const { return m_name; }

private:
    std::string m_name;
};

class HDB_CMP_ACTION_PT_INSTANCE;

class HDB_NAME_MGR {
public:
    // The action point whose names the manager serves (hdb_action_point.cpp);
    // null after uninit.
    static void init(HDB_CMP_ACTION_PT_INSTANCE* action_point);
    static void uninit();
    static HDB_CMP_ACTION_PT_INSTANCE* get_action_point();

    HDB_NAME_MGR() = default;
    // The compiler instance is not owned; null when there is none.
    explicit HDB_NAME_MGR(const HDB_SECTION* compiler_instance) : m_compiler_instance(compiler_instance) {}
    const HDB_SECTION* get_compiler_instance() const { return m_compiler_instance; }
    void set_compiler_instance(const HDB_SECTION* compiler_instance) { m_compiler_instance = compiler_instance; }

private:
    const HDB_SECTION* m_compiler_instance = nullptr;
};

// The current name manager, null unless a host set one (not owned).
HDB_NAME_MGR* hdb_get_current_name_mgr();
// For hosts and tests: the name manager from now on (null: none).
void hdb_set_current_name_mgr(HDB_NAME_MGR* manager);
