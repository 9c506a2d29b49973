// The defaults of a revision: the catalogue's default of every variable as
// the three default-settings files change it (the installation's file, the
// project's and the revision's, later ones overriding earlier ones), loaded
// on first need and answered by get_assignment_default_value.
#include <strings.h>

#include <cstring>
#include <memory>
#include <string>

#include "acf_asgn_storage.h"
#include "acf_assignment_factory.h"
#include "acf_assignment.h"
#include "acf_context.h"
#include "acf_default_changes.h"
#include "acf_manager_storage_real.h"
#include "acf_table.h"
#include "basicutil.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "filepaths.h"

// Replaces the string a slot owns with a private copy of text. Null empties the slot, while an
// empty string is kept as a one-byte copy holding just the terminator, so the two stay distinct.
void ACF_MGR_DEFAULT_INFO::assign(std::unique_ptr<char[]>& slot, const char* text) {
    if (text == slot.get()) return;
    if (text == nullptr) {
        slot.reset();
        return;
    }
    const std::size_t n = std::strlen(text);
    // The copy is complete before the slot gives up its old buffer, so text may point into that
    // buffer, and a failing allocation leaves the old value in place.
    std::unique_ptr<char[]> copy(new char[n + 1]);
    // The extra byte carries the terminator: "ON" has n = 2 and copies 3 bytes.
    std::memcpy(copy.get(), text, n + 1);
    slot = std::move(copy);
}

namespace {

bool non_empty(const char* s) { return s != nullptr && *s != '\0'; }
// Null, "" and "?" count alike here. record_matches has already compared the section flag, so
// behind takes_section just "?" is left to mean any section.
bool is_any_identifier(const char* s) { return !non_empty(s) || std::strcmp(s, "?") == 0; }

// Whether a default record is the one a line of a default-settings file
// changes: same flags, same keyword for freeform defaults, a fitting
// section identifier ("?" or none fits any) and, when the line names a
// family, that family.
bool record_matches(const ACF_MGR_DEFAULT_INFO& r, const ACF_ASSIGNMENT* a) {
    const char* id = a->get_section_identifier();
    if (r.takes_entity != non_empty(a->get_entity_name())) return false;
    // "?" is not empty, so a line with "?" counts as naming a section and cannot change a record
    // that takes none.
    if (r.takes_section != non_empty(id)) return false;
    // Freeform records all share the key ACF_VARIABLE_TYPE_NONE, so the keyword is what tells them
    // apart.
    if (r.variable == ACF_VARIABLE_TYPE_NONE &&
        (r.keyword() == nullptr || gen_stricmp(r.keyword(), a->get_variable_string()) != 0))
        return false;
    if (r.takes_section && !is_any_identifier(id)) {
        // A record without an identifier of its own is not changed by a line for one particular
        // section; load_assignment_defaults gives that line a record of its own.
        if (r.section_identifier() == nullptr || gen_stricmp(r.section_identifier(), id) != 0) return false;
    }
    if (a->get_family_enum() != DEV_FAMILY_GENERIC && r.family != a->get_family_enum()) return false;
    return true;
}

// Two nulls are equal and a null differs from any text. Case counts by variable: "On" and "ON"
// differ just where the variable has the case-sensitive trait.
bool values_differ(ACF_VARIABLE_TYPE_ENUM variable, const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a != b;
    return acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE) ? std::strcmp(a, b) != 0
                                                                                         : gen_stricmp(a, b) != 0;
}

}  // namespace

// The map holds raw pointers that it owns, so the records have to be deleted before the entries
// go.
void ACF_MANAGER_STORAGE_REAL::clear_default_records() {
    for (auto& entry : m_defaults) delete entry.second;
    m_defaults.clear();
}

// Hands out the live map, not a copy: a later load deletes the records a caller may still point
// to. The map can come back empty when the write lock was refused.
const ACF_MANAGER_STORAGE_REAL::DEFAULT_MAP& ACF_MANAGER_STORAGE_REAL::get_default_records() {
    if (m_defaults.empty()) load_assignment_defaults();
    return m_defaults;
}

// Builds the records in layers: catalogue rows first, then the lines of the files merged over
// them, then a fallback for the top-level entity. It runs under the write lock with scripts
// suspended; the regular end restores the message setting and the error status and releases a lock
// taken here.
void ACF_MANAGER_STORAGE_REAL::load_assignment_defaults() {
    // A query made while the defaults load sees the records loaded so far.
    if (m_loading_defaults) return;
    // Noted before the lock is tried, because the early returns below put this value back as well.
    const bool noted_post_messages = post_messages();
    // The defaults are entered under the write lock. It is taken before
    // anything is read: when taking it brings the first load, that load
    // enters the defaults itself, before its settings file (entered after
    // the file, they would overwrite the values it set).
    bool took_write_lock = false;
    // A caller may already hold the lock. took_write_lock remembers which case it was, so that a
    // caller's own lock is still held on return.
    if (!is_write_locked()) {
        if (!write_lock(false)) {
            set_status(POST_MESSAGES, noted_post_messages);
            return;  // no defaults; the next need tries again
        }
        took_write_lock = true;
        if (!m_defaults.empty()) {
            set_status(POST_MESSAGES, noted_post_messages);
            write_unlock();
            return;
        }
    }
    // Set before the map is emptied: lookups call this method whenever the map is empty, and
    // without the flag one of them would start a second load inside this one.
    m_loading_defaults = true;
    suspend_script_evaluation(true);  // a default-settings file runs no script
    clear_default_records();
    // These are the copies enter_global_defaults made for an earlier load. The list owns them, so
    // they are freed before it is filled again.
    for (ACF_ASSIGNMENT* a : m_assignment_defaults) delete a;
    m_assignment_defaults.clear();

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
        // A row may take a section and name none. The record then has takes_section set and no
        // identifier, which the lookups accept for any section.
        if (row.has_section_id && non_empty(id)) r->set_section_identifier(id);
        r->takes_entity = row.has_entity;
        r->takes_section = row.has_section_id;
        r->family = row.family;
        // Rows of one variable that differ in section, entity or family stand side by side under
        // the same key, which is why the lookups walk a range.
        m_defaults.emplace(row.variable, r);
    }

    // The default-settings files that exist, each read without applying:
    // its lines become free-standing assignments merged into the records.
    const std::string files[] = {
        acf_join_directory(gen_get_module_path(), "assignment_defaults.vdf"),
        acf_join_directory(m_project_path, "assignment_defaults.vdf"),
        acf_join_directory(m_project_path, m_revision_name + "_assignment_defaults.vdf")};
    // Saved here and put back at the end, so that an unreadable defaults file or a refused default
    // does not show up as the storage's last error.
    const ACF_REVISION_MANAGER::ERROR_STATUS status = m_last_error_status;
    // A record added for one file is in the map when the next is read. If the installation's file
    // adds "ON" for a variable and the project's says "OFF", the second line changes that record
    // instead of adding another.
    for (const std::string& file : files) {
        if (!FIO_FILE_SYSTEM::exists(FIO_PATH(file))) continue;
        ACF_ASSIGNMENT_LIST gathered;
        ACF_READ_OPTIONS options;
        options.clear_collection = true;
        options.made_assignments = &gathered;
        read_file_by_extension(file.c_str(), true, &options);
        for (ACF_ASSIGNMENT* a : gathered) {
            const ACF_VARIABLE_TYPE_ENUM variable = a->get_type();
            // The value may be null. Merged into a record it withdraws the default, since
            // get_assignment_default_value skips records without a value; without a matching
            // record such a line adds nothing.
            const char* value = a->get_unmodified_value(true);
            bool merged = false;
            auto range = m_defaults.equal_range(variable);
            for (auto it = range.first; it != range.second && !merged; ++it) {
                if (!record_matches(*it->second, a)) continue;
                // Text that differs in case alone leaves a case-insensitive variable's record as
                // it was: "ON" stays "ON" when the line says "on".
                if (values_differ(variable, it->second->value(), value)) it->second->set_value(value);
                merged = true;
            }
            if (!merged && value != nullptr) {
                ACF_MGR_DEFAULT_INFO* r = new ACF_MGR_DEFAULT_INFO;
                r->variable = variable;
                r->set_keyword(a->get_variable_string());
                r->set_value(value);
                const char* id = a->get_section_identifier();
                // "?" is not stored as an identifier, but it still sets takes_section below, so
                // the record answers for any section.
                if (!is_any_identifier(id)) r->set_section_identifier(id);
                r->takes_entity = non_empty(a->get_entity_name());
                r->takes_section = non_empty(id);
                r->family = a->get_family_enum();
                m_defaults.emplace(variable, r);
            }
            // The list holds plain pointers, so each assignment is freed here, after the last use
            // of value and id, which were obtained from it.
            delete a;
        }
    }

    // The global defaults become default-status assignments of the index;
    // then the top-level entity defaults to the revision name.
    set_status(POST_MESSAGES, false);
    enter_global_defaults();
    // Entered after enter_global_defaults, so this record does not pass through that loop. It also
    // means a finished load leaves at least one record, and the tests for an empty map do not load
    // again.
    if (m_defaults.find(ACF_VARIABLE_TYPE_ROOT) == m_defaults.end()) {
        // A top-level entity the index already holds is left alone; the record is added in both
        // cases, so the lookup has an answer.
        if (indexes()->get_global_assignment_of_type(ACF_VARIABLE_TYPE_ROOT) == nullptr)
            apply_default_value(m_revision_name.c_str());
        ACF_MGR_DEFAULT_INFO* r = new ACF_MGR_DEFAULT_INFO;
        r->variable = ACF_VARIABLE_TYPE_ROOT;
        r->set_keyword(acf_get_variable_user_name(ACF_VARIABLE_TYPE_ROOT));
        r->set_value(m_revision_name.c_str());
        m_defaults.emplace(ACF_VARIABLE_TYPE_ROOT, r);
    }
    suspend_script_evaluation(false);
    m_last_error_status = status;
    set_status(POST_MESSAGES, noted_post_messages);
    m_loading_defaults = false;
    if (took_write_lock) write_unlock();
}

// Asks the index, for each global default, whether an assignment for the same variable, keyword,
// section and family is there. It sets the default where there is none or just another default,
// and keeps a copy in m_assignment_defaults.
void ACF_MANAGER_STORAGE_REAL::enter_global_defaults() {
    // Entity-level defaults and those of the identifier "?" stay records.
    for (const auto& entry : m_defaults) {
        const ACF_MGR_DEFAULT_INFO& r = *entry.second;
        if (r.takes_entity || r.value() == nullptr) continue;
        if (r.takes_section && is_any_identifier(r.section_identifier())) continue;
        const bool freeform = r.variable == ACF_VARIABLE_TYPE_NONE;
        ACF_MGR_INPUT_PARAMETERS q;
        q.set_variable_type(r.variable);
        q.set_variable_string(r.keyword());
        q.set_value_string(r.value());
        q.set_section_identifier(r.section_identifier());
        if (r.family != DEV_FAMILY_GENERIC) q.add_argument(ACF_ARGUMENT_TYPE_FAMILY, dstr_get_user_string(r.family));
        // Defaults loaded again after a read (the storage reset without
        // them) never replace a value the revision sets.
        ACF_MGR_INPUT_PARAMETERS own(q);
        // The value is dropped from this query so that the search is not tied to the default's own
        // value: a revision's "OFF" has to be found when the default is "ON".
        own.set_value_string(nullptr);
        const ACF_ASSIGNMENT* held = indexes()->get_assignment_ptr(&own, acf_neutral_filters(), false, true, freeform);
        // A held default goes on to set_assignment, so a default that changed since the last load
        // can take its place.
        if (held != nullptr && !held->is_default_value()) continue;
        ACF_ASSIGNMENT* a = set_assignment(&q, true, true, freeform, false, nullptr, true, false, false, false);
        if (a == nullptr) continue;
        // The list gets a copy because the load deletes what the list holds, while the assignment
        // itself belongs to the index.
        ACF_ASSIGNMENT* copy = m_assignment_factory->copy_assignment(a);
        VX_ASSERT_TEXT(copy != nullptr, "new_asgn != NULL");
        m_assignment_defaults.push_back(copy);
    }
}

// Each filter has a neutral value at which its test is skipped: the generic family, 0 for the
// traits and the ASE category, ACF_FILE_CATEGORY_ANY, and 16 for the section category. A record
// has to pass all the others.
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

// Returns the value of the first record, in map order, that fits. The text belongs to the record,
// so it is good until that value is replaced or the records are cleared; null means no default.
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
        // Null asks for a default without a section, while "" asks for one with a section left
        // open and so passes the identifier test below.
        if (r.takes_section != (section_identifier != nullptr)) continue;
        if (r.section_identifier() != nullptr && non_empty(section_identifier) &&
            gen_stricmp(r.section_identifier(), section_identifier) != 0)
            continue;
        if (!default_passes_filters(r)) continue;
        // A record for family A fits a query for A whatever the project's family. A generic query
        // takes it if the project's family is A or generic, but not if it is B.
        const bool family_fits = r.family == DEV_FAMILY_GENERIC || r.family == family ||
                                 (family == DEV_FAMILY_GENERIC &&
                                  (m_family == DEV_FAMILY_GENERIC || r.family == m_family));
        if (!family_fits) continue;
        return r.value();
    }
    return nullptr;
}

namespace {

// Null and "" are the same text here, and neither equals a filled one.
bool same_text(const char* a, const char* b, bool ignore_case) {
    if (!non_empty(a) || !non_empty(b)) return !non_empty(a) && !non_empty(b);
    return ignore_case ? gen_stricmp(a, b) == 0 : std::strcmp(a, b) == 0;
}

}  // namespace

// Appends to coll the index's assignment for each fitting default at the given entity and section.
// With create set, a missing one is added to the index first; otherwise it is left out.
void ACF_MANAGER_STORAGE_REAL::get_default_assignments(ACF_VARIABLE_TYPE_ENUM variable, const char* keyword,
                                                       const char* entity, const char* section_identifier,
                                                       ACF_ASSIGNMENT_LIST* coll, bool create) {
    VX_ASSERT_TEXT(coll != nullptr, "asgn_coll != NULL");
    if (m_defaults.empty()) load_assignment_defaults();
    const bool has_entity = non_empty(entity);
    // Here "" means no section, the same as null, unlike in get_assignment_default_value.
    const bool has_section = non_empty(section_identifier);
    // Variable 0 walks all records, and the keyword, if given, then narrows them.
    auto range = variable == 0 ? std::make_pair(m_defaults.begin(), m_defaults.end()) : m_defaults.equal_range(variable);
    for (auto it = range.first; it != range.second; ++it) {
        const ACF_MGR_DEFAULT_INFO& r = *it->second;
        if (variable == 0 && keyword != nullptr && (r.keyword() == nullptr || gen_stricmp(r.keyword(), keyword) != 0))
            continue;
        if (r.takes_entity != has_entity || r.takes_section != has_section) continue;
        if (r.section_identifier() != nullptr && has_section &&
            gen_stricmp(r.section_identifier(), section_identifier) != 0)
            continue;
        if (!default_passes_filters(r)) continue;
        // The project's family alone decides here, so with a generic one the family-specific
        // records are passed over.
        if (r.family != DEV_FAMILY_GENERIC && r.family != m_family) continue;
        // A global assignment in coll for the same variable, entity and section hides the default.
        // This covers what the caller put in and what earlier rounds appended. Entity names
        // compare by case, section identifiers do not: "Top" and "top" are two entities but one
        // section.
        bool held = false;
        for (const ACF_ASSIGNMENT* a : *coll) {
            if (!a->is_global() || a->get_type() != r.variable) continue;
            if (r.variable == ACF_VARIABLE_TYPE_NONE && !same_text(a->get_variable_string(), r.keyword(), true))
                continue;
            if (same_text(a->get_entity_name(), entity, false) &&
                same_text(a->get_section_identifier(), section_identifier, true)) {
                held = true;
                break;
            }
        }
        if (held) continue;
        const bool freeform = r.variable == ACF_VARIABLE_TYPE_NONE;
        ACF_MGR_INPUT_PARAMETERS q;
        q.set_variable_type(r.variable);
        if (freeform && r.keyword() != nullptr) q.set_variable_string(r.keyword());
        if (acf_test_file_category_target_type(r.variable, static_cast<ACF_FILE_CATEGORY_TARGET_TYPE_ENUM>(3),
                                               has_entity, has_section))
            q.set_value_string(r.value());
        // The entity comes from the caller, as a record just says whether it takes one.
        q.set_entity_name(entity);
        q.set_section_identifier(section_identifier);
        if (r.family != DEV_FAMILY_GENERIC) q.add_argument(ACF_ARGUMENT_TYPE_FAMILY, dstr_get_user_string(r.family));
        ACF_ASSIGNMENT* a = indexes()->get_assignment_ptr(&q, acf_neutral_filters(), false, true, freeform);
        if (a == nullptr && create) {
            // The search above may have gone out without a value; a new assignment needs it in any
            // case.
            q.set_value_string(r.value());
            a = indexes()->add_assignment(&q, true, true, freeform, false, false);
        }
        if (a != nullptr) coll->push_back(a);
    }
}

// Uses params as its working space: the query is read from it first, then each removal overwrites
// it, so the caller's contents are gone afterwards. The list is complete before the first removal
// changes the index.
void ACF_MANAGER_STORAGE_REAL::remove_default_assignments(ACF_MGR_INPUT_PARAMETERS* params) {
    ACF_ASSIGNMENT_LIST found;
    get_default_assignments(params->get_variable_type(), params->get_variable_string(), params->get_entity_name(),
                            params->get_section_identifier(), &found, false);
    for (ACF_ASSIGNMENT* a : found) {
        // The index may hold a value the revision sets in the default's place; that one has to
        // stay.
        if (!a->is_default_value()) continue;
        params->reset();
        a->fill_in_input_parameter(params);
        // Limits the removal to defaults, and is cleared again so that the flag does not stick to
        // the caller's parameters.
        params->set_skip_non_defaults(true);
        remove_assignment(params);
        params->set_skip_non_defaults(false);
    }
}

// Once a variable with family-specific defaults gets a value of its own, its default assignments
// at the same entity and section are removed. Null and default assignments are turned away, so
// entering a default does not remove it again.
void ACF_MANAGER_STORAGE_REAL::update_family_dependent_defaults(ACF_ASSIGNMENT* assignment) {
    if (assignment == nullptr || assignment->is_default_value()) return;
    if (!acf_variable_has_family_specific_defaults(assignment->get_type())) return;
    ACF_MGR_INPUT_PARAMETERS params;
    assignment->fill_in_input_parameter(&params);
    remove_default_assignments(&params);
}
