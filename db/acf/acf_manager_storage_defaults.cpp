// The defaults of a revision: the catalogue's default of every variable as
// the three default-settings files change it (the installation's file, the
// project's and the revision's, later ones overriding earlier ones), loaded
// on first need and answered by get_assignment_default_value.
#include <strings.h>

#include <cstring>
#include <memory>
#include <string>

#include "acf_assignment.h"
#include "acf_context.h"
#include "acf_default_changes.h"
#include "acf_manager_storage_real.h"
#include "acf_table.h"
#include "basicutil.h"
#include "filepaths.h"

void ACF_MGR_DEFAULT_INFO::assign(std::unique_ptr<char[]>& slot, const char* text) {
    if (text == slot.get()) return;
    if (text == nullptr) {
        slot.reset();
        return;
    }
    const std::size_t n = std::strlen(text);
    std::unique_ptr<char[]> copy(new char[n + 1]);
    std::memcpy(copy.get(), text, n + 1);
    slot = std::move(copy);
}

namespace {

bool non_empty(const char* s) { return s != nullptr && *s != '\0'; }
bool is_any_identifier(const char* s) { return !non_empty(s) || std::strcmp(s, "?") == 0; }

// Whether a default record is the one a line of a default-settings file
// changes: same flags, same keyword for freeform defaults, a fitting
// section identifier ("?" or none fits any) and, when the line names a
// family, that family.
bool record_matches(const ACF_MGR_DEFAULT_INFO& r, const ACF_ASSIGNMENT* a) {
    const char* id = a->get_section_identifier();
    if (r.takes_entity != non_empty(a->get_entity_name())) return false;
    if (r.takes_section != non_empty(id)) return false;
    if (r.variable == ACF_VARIABLE_TYPE_NONE &&
        (r.keyword() == nullptr || gen_stricmp(r.keyword(), a->get_variable_string()) != 0))
        return false;
    if (r.takes_section && !is_any_identifier(id)) {
        if (r.section_identifier() == nullptr || gen_stricmp(r.section_identifier(), id) != 0) return false;
    }
    if (a->get_family_enum() != DEV_FAMILY_GENERIC && r.family != a->get_family_enum()) return false;
    return true;
}

bool values_differ(ACF_VARIABLE_TYPE_ENUM variable, const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a != b;
    return acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE) ? std::strcmp(a, b) != 0
                                                                                         : gen_stricmp(a, b) != 0;
}

}  // namespace

void ACF_MANAGER_STORAGE_REAL::clear_default_records() {
    for (auto& entry : m_defaults) delete entry.second;
    m_defaults.clear();
}

const ACF_MANAGER_STORAGE_REAL::DEFAULT_MAP& ACF_MANAGER_STORAGE_REAL::get_default_records() {
    if (m_defaults.empty()) load_assignment_defaults();
    return m_defaults;
}

void ACF_MANAGER_STORAGE_REAL::load_assignment_defaults() {
    // A query made while the files are read sees the records loaded so far.
    if (m_loading_defaults) return;
    m_loading_defaults = true;
    clear_default_records();

    // The catalogue's defaults, in table order.
    for (int i = 0; i < ACF_FILE_CATEGORY_ROW_COUNT; ++i) {
        const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO& row = acf_variable_file_category_semantic_table[i];
        const char* value = acf_table_string(row.default_value);
        if (!non_empty(value)) continue;
        ACF_MGR_DEFAULT_INFO* r = new ACF_MGR_DEFAULT_INFO;
        r->variable = row.variable;
        r->set_keyword(acf_get_variable_user_name(row.variable));
        r->set_value(value);
        const char* id = acf_table_string(row.section_id);
        if (row.has_section_id && non_empty(id)) r->set_section_identifier(id);
        r->takes_entity = row.has_entity;
        r->takes_section = row.has_section_id;
        r->family = row.family;
        m_defaults.emplace(row.variable, r);
    }

    // The default-settings files that exist, each read without applying:
    // its lines become free-standing assignments merged into the records.
    const std::string files[] = {
        acf_join_directory(gen_get_module_path(), "assignment_defaults.vdf"),
        acf_join_directory(m_project_path, "assignment_defaults.vdf"),
        acf_join_directory(m_project_path, m_revision_name + "_assignment_defaults.vdf")};
    const ACF_REVISION_MANAGER::ERROR_STATUS status = m_last_error_status;
    for (const std::string& file : files) {
        if (!FIO_FILE_SYSTEM::exists(FIO_PATH(file))) continue;
        ACF_ASSIGNMENT_LIST gathered;
        ACF_READ_OPTIONS options;
        options.clear_collection = true;
        options.made_assignments = &gathered;
        read_file_by_extension(file.c_str(), true, &options);
        for (ACF_ASSIGNMENT* a : gathered) {
            const ACF_VARIABLE_TYPE_ENUM variable = a->get_type();
            const char* value = a->get_unmodified_value(true);
            bool merged = false;
            auto range = m_defaults.equal_range(variable);
            for (auto it = range.first; it != range.second && !merged; ++it) {
                if (!record_matches(*it->second, a)) continue;
                if (values_differ(variable, it->second->value(), value)) it->second->set_value(value);
                merged = true;
            }
            if (!merged && value != nullptr) {
                ACF_MGR_DEFAULT_INFO* r = new ACF_MGR_DEFAULT_INFO;
                r->variable = variable;
                r->set_keyword(a->get_variable_string());
                r->set_value(value);
                const char* id = a->get_section_identifier();
                if (!is_any_identifier(id)) r->set_section_identifier(id);
                r->takes_entity = non_empty(a->get_entity_name());
                r->takes_section = non_empty(id);
                r->family = a->get_family_enum();
                m_defaults.emplace(variable, r);
            }
            delete a;
        }
    }
    m_last_error_status = status;

    // The top-level entity defaults to the revision name.
    if (m_defaults.find(ACF_VARIABLE_TYPE_ROOT) == m_defaults.end()) {
        ACF_MGR_DEFAULT_INFO* r = new ACF_MGR_DEFAULT_INFO;
        r->variable = ACF_VARIABLE_TYPE_ROOT;
        r->set_keyword(acf_get_variable_user_name(ACF_VARIABLE_TYPE_ROOT));
        r->set_value(m_revision_name.c_str());
        m_defaults.emplace(ACF_VARIABLE_TYPE_ROOT, r);
    }
    m_loading_defaults = false;
}

bool ACF_MANAGER_STORAGE_REAL::default_passes_filters(const ACF_MGR_DEFAULT_INFO& r) const {
    const bool has_section = non_empty(r.section_identifier()) || r.takes_section;
    if (m_family_filter != DEV_FAMILY_GENERIC && !acf_variable_includes_family(r.variable, m_family_filter))
        return false;
    if (m_variable_trait_filter != 0 && !acf_test_variable_trait_of(r.variable, m_variable_trait_filter)) return false;
    if (m_category_trait_filter != 0 &&
        !acf_test_category_trait_of(r.variable, m_category_trait_filter, false, false, r.takes_entity, has_section))
        return false;
    if (m_ase_category_filter != 0 && !acf_variable_includes_ase_category(r.variable, m_ase_category_filter))
        return false;
    if (m_file_category_filter != ACF_FILE_CATEGORY_ANY && acf_get_file_category(r.variable) != m_file_category_filter)
        return false;
    if (m_section_category_filter != 16 &&
        !acf_test_category_section_type(r.variable, m_section_category_filter, false, false, r.takes_entity))
        return false;
    return true;
}

const char* ACF_MANAGER_STORAGE_REAL::get_assignment_default_value(ACF_VARIABLE_TYPE_ENUM variable,
                                                                   const char* section_identifier,
                                                                   bool takes_entity, DEV_FAMILY_ENUM family) {
    if (m_defaults.empty()) load_assignment_defaults();
    if (variable == 0) return nullptr;
    auto range = m_defaults.equal_range(variable);
    for (auto it = range.first; it != range.second; ++it) {
        const ACF_MGR_DEFAULT_INFO& r = *it->second;
        if (r.value() == nullptr) continue;
        if (r.takes_entity != takes_entity) continue;
        if (r.takes_section != (section_identifier != nullptr)) continue;
        if (r.section_identifier() != nullptr && non_empty(section_identifier) &&
            gen_stricmp(r.section_identifier(), section_identifier) != 0)
            continue;
        if (!default_passes_filters(r)) continue;
        const bool family_fits = r.family == DEV_FAMILY_GENERIC || r.family == family ||
                                 (family == DEV_FAMILY_GENERIC &&
                                  (m_family == DEV_FAMILY_GENERIC || r.family == m_family));
        if (!family_fits) continue;
        return r.value();
    }
    return nullptr;
}
