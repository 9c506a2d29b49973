// Action points, their chips and the making of instance names.
#include "hdb_action_point.h"

namespace {
HDB_CMP_ACTION_PT_INSTANCE* s_name_mgr_action_point = nullptr;
}  // namespace

HDB_CMP_ACTION_PT_INSTANCE::HDB_CMP_ACTION_PT_INSTANCE(std::string name, std::string project, std::string family,
                                                       std::string revision)
    : m_name(std::move(name)),
      m_project(std::move(project)),
      m_family(std::move(family)),
      m_revision(std::move(revision)),
      m_root(new HDB_INSTANCE_NAME("")) {}

HDB_CMP_ACTION_PT_INSTANCE* HDB_CMP_ACTION_PT_INSTANCE::create(const char* name, const char* project,
                                                               const char* family, const char* revision) {
    return new HDB_CMP_ACTION_PT_INSTANCE(name ? name : "", project ? project : "", family ? family : "",
                                          revision ? revision : "");
}

HDB_CHIP* HDB_CMP_ACTION_PT_INSTANCE::create_chip(const char* name, int type) {
    if (!name || !*name) return nullptr;
    m_chips.emplace_back(new HDB_CHIP(name, type));
    return m_chips.back().get();
}

void HDB_NAME_MGR::init(HDB_CMP_ACTION_PT_INSTANCE* action_point) { s_name_mgr_action_point = action_point; }

void HDB_NAME_MGR::uninit() { s_name_mgr_action_point = nullptr; }

HDB_CMP_ACTION_PT_INSTANCE* HDB_NAME_MGR::get_action_point() { return s_name_mgr_action_point; }

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::create_name(const HDB_CREATE_NAME_INFO& info, const char* name,
                                                  std::vector<HDB_INSTANCE_NAME*>* names) {
    const std::string text = name ? name : info.name;
    if (!info.sources || text.empty()) return nullptr;
    info.sources->note_name_made();
    HDB_INSTANCE_NAME* made = new HDB_INSTANCE_NAME(text, info.parent);
    if (names) names->push_back(made);
    return made;
}
