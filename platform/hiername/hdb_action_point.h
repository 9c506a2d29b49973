// hiername stand-in: a compilation's action point (its names, the root of its
// instance names, the chips made for it and the source components names are
// made in), and the making of instance names under a parent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hdb_instance_name.h"
#include "hiername.h"

// The source components of an action point: names are made in it (it counts them).
class HDB_SOURCE_COMPONENT_COLLECTION {
public:
    void note_name_made() { ++m_names_made; }
    std::size_t get_names_made() const { return m_names_made; }

private:
    std::size_t m_names_made = 0;
};

// A chip of an action point: its name and HDB_CHIP_TYPE.
class HDB_CHIP {
public:
    HDB_CHIP(std::string name, int type) : m_name(std::move(name)), m_type(type) {}
    const std::string& get_name() const { return m_name; }
    int get_type() const { return m_type; }

private:
    std::string m_name;
    int m_type;
};

class HDB_CMP_ACTION_PT_INSTANCE {
public:
    // A new action point (owned by the caller).
    static HDB_CMP_ACTION_PT_INSTANCE* create(const char* name, const char* project, const char* family,
                                              const char* revision);
    HDB_CMP_ACTION_PT_INSTANCE(const HDB_CMP_ACTION_PT_INSTANCE&) = delete;
    HDB_CMP_ACTION_PT_INSTANCE& operator=(const HDB_CMP_ACTION_PT_INSTANCE&) = delete;

    const std::string& get_name() const { return m_name; }
    const std::string& get_project() const { return m_project; }
    const std::string& get_family() const { return m_family; }
    const std::string& get_revision() const { return m_revision; }
    HDB_INSTANCE_NAME* get_root_instance_name() const { return m_root.get(); }
    HDB_SOURCE_COMPONENT_COLLECTION* get_source_component_collection() { return &m_sources; }
    // A chip of the action point (owned by it); null for an empty name.
    HDB_CHIP* create_chip(const char* name, int type);
    const std::vector<std::unique_ptr<HDB_CHIP>>& get_chips() const { return m_chips; }

private:
    HDB_CMP_ACTION_PT_INSTANCE(std::string name, std::string project, std::string family, std::string revision);
    std::string m_name, m_project, m_family, m_revision;
    std::unique_ptr<HDB_INSTANCE_NAME> m_root;
    HDB_SOURCE_COMPONENT_COLLECTION m_sources;
    std::vector<std::unique_ptr<HDB_CHIP>> m_chips;
};

struct HDB_INSTANCE_NAME_FLAG {
    unsigned bits = 0;
};

// What a new instance name is made from.
struct HDB_CREATE_NAME_INFO {
    HDB_CREATE_NAME_INFO(HDB_SOURCE_COMPONENT_COLLECTION* sources, const HDB_INSTANCE_NAME* parent, const char* name,
                         HDB_INSTANCE_NAME_FLAG flag, int kind, bool unique)
        : sources(sources), parent(parent), name(name ? name : ""), flag(flag), kind(kind), unique(unique) {}
    HDB_SOURCE_COMPONENT_COLLECTION* sources;
    const HDB_INSTANCE_NAME* parent;
    std::string name;
    HDB_INSTANCE_NAME_FLAG flag;
    int kind;
    bool unique;
};

// A new name (owned by the caller, who usually hands it to a netlist object)
// made from the info in its collection: `name`, or the info's name when null;
// null without a collection or for an empty name. `names`, when given, receives it too.
// (HDB_INSTANCE_NAME::create_name)
