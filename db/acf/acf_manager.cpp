// ACF_MANAGER: construction and destruction, the cache of revision storages,
// the forwarders to the current storage, the process-wide manager and the
// factory.
#include "acf_manager.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "acf_manager_seam.h"
#include "acf_manager_storage.h"
#include "acf_manager_storage_null.h"
#include "acf_string_pool.h"
#include "acf_table_lifetime.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

// Created by the first get_acf_manager call and deleted by acf_manager_factory_unload; null
// outside that span.
ACF_MANAGER* g_process_manager = nullptr;
const ACF_MANAGER_FACTORY* g_factory = nullptr;

// The catalogue's view of the process-wide manager.
class PROCESS_MANAGER_SEAM : public ACF_CATALOGUE_MANAGER {
public:
    PROCESS_MANAGER_SEAM() = default;
    // Runs only at unload, as the static object goes.
    ACF_LOAD_TIME_CODE ~PROCESS_MANAGER_SEAM() override {}
    const char* get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable, const char* section_identifier,
                                             bool flag, DEV_FAMILY_ENUM family) override {
        // No null test is needed here: the seam is registered after the manager is created and
        // withdrawn before it is deleted. Keep that order when changing either end.
        return g_process_manager->get_assignment_default_value(variable, section_identifier, flag, family);
    }
    bool is_project_open() override { return g_process_manager->is_project_open(); }
    DEV_FAMILY_ENUM get_project_family_enum() override { return g_process_manager->get_project_family_enum(); }
};
PROCESS_MANAGER_SEAM g_process_seam;

// An entry is deleted only without retains: a side manager would be left
// over a deleted storage. (Checked before the deletion: destructors do not
// raise internal errors.)
void check_no_side_managers(const ACF_MANAGER_STORAGE_INFO* info) {
    if (!info->has_side_managers()) return;
    // An entry may have no storage, and a storage may have no revision name; both are reported as
    // an empty name.
    const char* name = info->m_storage ? info->m_storage->get_active_revision_name() : nullptr;
    VX_INTERNAL_ERRORF("Dangling side manager for revision '%s' still has %d reference%s", name ? name : "",
                       static_cast<int>(info->m_side_manager_count), info->m_side_manager_count > 1 ? "s" : "");
}

// The work under way, innermost last (kept past the exit handlers: a
// script may run from one).
std::vector<std::string>& activities() {
    static auto* s = new std::vector<std::string>;
    return *s;
}

}  // namespace

// The destructor removes the last entry without checking whose it is, so these objects must be
// destroyed in reverse order of construction, as local variables are.
ACF_MANAGER_ACTIVITY::ACF_MANAGER_ACTIVITY(std::string what) { activities().push_back(std::move(what)); }

ACF_MANAGER_ACTIVITY::~ACF_MANAGER_ACTIVITY() { activities().pop_back(); }

std::string ACF_MANAGER_ACTIVITY::current() { return activities().empty() ? std::string() : activities().back(); }

// The side manager goes first because it works over the storage deleted after it.
ACF_MANAGER_STORAGE_INFO::~ACF_MANAGER_STORAGE_INFO() {
    delete m_side_manager;
    delete m_storage;
}

ACF_MANAGER::ACF_MANAGER() = default;

ACF_MANAGER::~ACF_MANAGER() {
    // The current storage may be one of the cached ones, so it is switched away before the entries
    // are deleted. Side managers are not checked here, unlike in free_cached_storage, because a
    // destructor must not raise the error.
    set_current_storage_to(nullptr);
    for (auto& entry : m_acf_manager_storage_map) delete entry.second;
    m_acf_manager_storage_map.clear();
    if (is_process_wide()) acf_clear_general_string_pool();
    delete_storage();
}

// ---- the cache ----

std::string ACF_MANAGER::storage_key(const std::string& directory, const std::string& project,
                                     const std::string& revision) {
    // The canonical path lets different spellings of one directory share a key, and the added
    // slash does the same for a missing trailing one. With canonical directory "/work/a", project
    // "top" and revision "r1" the key is "/work/a/::top::r1"; an empty directory is left empty and
    // gives "::top::r1".
    std::string dir = directory.empty() ? directory : fio_canonical_path(FIO_PATH(directory));
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + "::" + project + "::" + revision;
}

// The directory and project come from the current storage, so a revision name alone is only
// meaningful within the current project. With a null or empty revision the output keeps its old
// value.
void ACF_MANAGER::create_manager_storage_search_key(const char* revision, std::string* out) const {
    if (revision == nullptr || *revision == '\0' || out == nullptr) return;
    const char* path = get_storage()->get_project_path();
    const char* name = get_storage()->get_project_name();
    *out = storage_key(path ? path : "", name ? name : "", revision);
}

// The answer depends on which storage is current: the same revision name can find another entry,
// or none, after a switch to another project's storage.
ACF_MANAGER_STORAGE_INFO* ACF_MANAGER::find_revision_in_map(const char* revision) const {
    if (revision == nullptr || *revision == '\0') return nullptr;
    std::string key;
    create_manager_storage_search_key(revision, &key);
    const auto found = m_acf_manager_storage_map.find(key);
    return found == m_acf_manager_storage_map.end() ? nullptr : found->second;
}

// The map takes ownership of the storage. A new key gets a new entry; a known key keeps its entry
// object, and only the storage inside it is replaced, so pointers to the entry stay valid.
void ACF_MANAGER::insert_storage_in_map(const std::string& key, ACF_MANAGER_STORAGE* storage) {
    VX_ASSERT_TEXT(storage != nullptr, "storage != NULL");
    VX_ASSERT_TEXT(!storage->is_null(), "!storage->is_null()");
    const auto found = m_acf_manager_storage_map.find(key);
    if (found == m_acf_manager_storage_map.end()) {
        m_acf_manager_storage_map[key] = new ACF_MANAGER_STORAGE_INFO(storage);
        return;
    }
    ACF_MANAGER_STORAGE_INFO* info = found->second;
    // Inserting the same storage again must stop here, or the code below would delete the very
    // object it is storing.
    if (info->m_storage == storage) return;
    if (info->has_side_managers()) VX_INTERNAL_ERRORF("Key '%s' already exists in the storage map.", key.c_str());
    // If the replaced storage is the current one, the manager moves to its successor before the
    // old one is deleted, so the current pointer is not left on freed memory.
    if (get_storage() == info->m_storage) set_current_storage_to(storage);
    delete info->m_storage;
    info->m_storage = storage;
}

// The key must be present; a missing one is an internal error, not a silent no-op.
void ACF_MANAGER::delete_storage_in_map(const std::string& key) {
    const auto storage_info_iter = m_acf_manager_storage_map.find(key);
    VX_ASSERT_TEXT(storage_info_iter != m_acf_manager_storage_map.end(),
                   "storage_info_iter != m_acf_manager_storage_map.end()");
    ACF_MANAGER_STORAGE_INFO* info = storage_info_iter->second;
    check_no_side_managers(info);
    // The current storage never dangles: it falls back to the null storage.
    if (get_storage() == info->m_storage) set_current_storage_to(nullptr);
    delete info;
    m_acf_manager_storage_map.erase(storage_info_iter);
}

// The entry stays in the map and keeps owning the storage; the manager only points to it. An entry
// that still has side managers may not become current this way.
void ACF_MANAGER::set_storage_from_cache(ACF_MANAGER_STORAGE_INFO* storage_info) {
    VX_ASSERT_TEXT(storage_info != nullptr, "storage_info != NULL");
    VX_ASSERT_TEXT(!storage_info->has_side_managers(), "!storage_info->has_side_managers()");
    set_current_storage_to(storage_info->m_storage);
}

void ACF_MANAGER::free_cached_storage() {
    // All entries are checked before anything is changed, so an error raised for one of them
    // leaves the whole cache and the current storage as they were.
    for (auto& entry : m_acf_manager_storage_map) check_no_side_managers(entry.second);
    set_current_storage_to(nullptr);
    for (auto& entry : m_acf_manager_storage_map) delete entry.second;
    m_acf_manager_storage_map.clear();
    // The general pool is shared by the process, so a separate manager made by the factory must
    // leave it alone. It is cleared only after the cached storages have gone.
    if (is_process_wide()) acf_clear_general_string_pool();
}

// ---- forwarders ----

bool ACF_MANAGER::is_project_open() const { return get_storage()->is_project_open(); }
// The forwarders need no test for a missing project: when no real storage is current, the null
// storage answers.
const char* ACF_MANAGER::get_project_path() const { return get_storage()->get_project_path(); }
const char* ACF_MANAGER::get_project_name() const { return get_storage()->get_project_name(); }
const char* ACF_MANAGER::get_project_full_path() const { return get_storage()->get_project_full_path(); }
DEV_FAMILY_ENUM ACF_MANAGER::get_project_family_enum() const { return get_storage()->get_project_family_enum(); }
const char* ACF_MANAGER::get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable,
                                                      const char* section_identifier, bool flag,
                                                      DEV_FAMILY_ENUM family) {
    return get_storage()->get_assignment_default_value(variable, section_identifier, flag, family);
}

// ---- the process-wide manager and the factory ----

ACF_MANAGER* ACF_MANAGER::get_acf_manager() {
    if (g_process_manager == nullptr) {
        g_process_manager = new ACF_MANAGER();
        g_process_manager->m_flags |= 2;
        // The seam reads g_process_manager directly, so it is registered only once that pointer is
        // set.
        acf_catalogue_set_process_manager(&g_process_seam);
    }
    return g_process_manager;
}

// Unlike get_acf_manager, this never creates the manager, so callers must expect null.
ACF_MANAGER* ACF_MANAGER::peek_acf_manager() { return g_process_manager; }

// A manager made here is independent of the process-wide one: it is not stored in
// g_process_manager, and the catalogue's seam does not reach it. The caller owns it and can hand
// it back to delete_manager.
ACF_MANAGER* ACF_MANAGER_FACTORY::create_new_manager() const { return new ACF_MANAGER(); }

void ACF_MANAGER_FACTORY::delete_manager(ACF_MANAGER* manager) const { delete manager; }

// Null before acf_manager_factory_load and again after acf_manager_factory_unload.
const ACF_MANAGER_FACTORY* ACF_MANAGER_FACTORY::get_factory() { return g_factory; }

ACF_LOAD_TIME_CODE void acf_manager_factory_load() {
    // A repeated load keeps the existing factory, so pointers already handed out stay valid.
    if (g_factory == nullptr) g_factory = new ACF_MANAGER_FACTORY();
}

ACF_LOAD_TIME_CODE void acf_manager_factory_unload() {
    if (g_factory == nullptr) return;
    if (g_process_manager != nullptr) {
        // The catalogue loses its seam first, so it cannot call into a manager that is being
        // destroyed.
        acf_catalogue_set_process_manager(nullptr);
        ACF_MANAGER_FACTORY temporary;
        temporary.delete_manager(g_process_manager);
        // The pointer is reset only after the deletion, so peek_acf_manager still returns the
        // manager while its destructor runs.
        g_process_manager = nullptr;
    }
    delete g_factory;
    g_factory = nullptr;
}
