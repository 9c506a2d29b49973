// hiername stand-in: the instance name of a netlist object, one component of
// a hierarchy under an optional parent name (not owned).
#pragma once

#include <string>
#include <vector>

struct HDB_CREATE_NAME_INFO;

class HDB_INSTANCE_NAME {
public:
    explicit HDB_INSTANCE_NAME(std::string name, const HDB_INSTANCE_NAME* parent = nullptr)
        : m_name(std::move(name)), m_parent(parent) {}
    const std::string& get_name() const { return m_name; }
    const HDB_INSTANCE_NAME* get_parent() const { return m_parent; }
    // The names from the outermost parent down to this one, joined by "|".
    std::string get_short_hpath() const;
    // A new name made from the info (hdb_action_point.h).
    static HDB_INSTANCE_NAME* create_name(const HDB_CREATE_NAME_INFO& info, const char* name,
                                          std::vector<HDB_INSTANCE_NAME*>* names);

private:
    std::string m_name;
    const HDB_INSTANCE_NAME* m_parent;
};
