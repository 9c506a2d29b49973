// ACF_SECTION: one section of a section-syntax file, the assignments it
// accepted in reading order and indexed by key (variable user name, target,
// source).
#include <strings.h>

#include <cstring>

#include "acf_context.h"
#include "acf_file.h"
#include "acf_maps.h"
#include "acf_string_helpers.h"
#include "diagpost.h"

namespace {

bool same_ignoring_case(const char* a, const char* b) { return strcasecmp(a ? a : "", b ? b : "") == 0; }
bool empty_text(const char* text) { return text == nullptr || *text == '\0'; }

bool value_fits_type(ACF_VARIABLE_TYPE_ENUM variable, const char* value) {
    switch (acf_get_value_type(variable)) {
        case ACF_VALUE_TYPE_BOOLEAN:
            return strcasecmp(value, "on") == 0 || strcasecmp(value, "off") == 0;
        case ACF_VALUE_TYPE_ENUMERATION: {
            const ACF_ENUM_VALUE_ENUM e = acf_user_string_to_enum_type(value);
            return e != ACF_ENUM_VALUE_NONE && acf_is_enum_value_listed_for_variable(variable, e);
        }
        case ACF_VALUE_TYPE_STRING:
        case ACF_VALUE_TYPE_FILE:
        case ACF_VALUE_TYPE_INTEGER:
        case ACF_VALUE_TYPE_DOUBLE:
        case ACF_VALUE_TYPE_TIME:
        case ACF_VALUE_TYPE_FREQUENCY:
        case ACF_VALUE_TYPE_LOCATION:
            return true;
        default:
            VX_INTERNAL_ERROR("Invalid case in switch");
    }
}

}  // namespace

ACF_SECTION::ACF_SECTION(ACF_FILE* file, ACF_SECTION_TYPE_ENUM type, const char* identifier)
    : m_file(file), m_type(type), m_identifier(identifier ? identifier : "") {}

ACF_SECTION::~ACF_SECTION() {
    m_index.clear();
    for (ACF_ASSIGNMENT* a : m_assignments) delete a;
}

std::string ACF_SECTION::get_assignment_key(ACF_VARIABLE_TYPE_ENUM variable, const char* target,
                                            const char* source) const {
    std::string key;
    if (variable == ACF_VARIABLE_TYPE_NONE) {
        key = "#" + std::to_string(static_cast<int>(variable));
    } else {
        key = acf_get_variable_user_name(variable);
    }
    key += target ? target : "";
    key += source ? source : "";
    return key;
}

void ACF_SECTION::add_assignment(ACF_ASSIGNMENT* assignment) {
    m_assignments.push_back(assignment);
    m_index.emplace(get_assignment_key(assignment->get_type(), assignment->get_target(), assignment->get_source()),
                    assignment);
}

bool ACF_SECTION::check_assignment(const char* source, const char* target, ACF_VARIABLE_TYPE_ENUM variable,
                                   const char* keyword, const char* value) {
    VX_ASSERT_TEXT(m_file != nullptr, "m_file != NULL");
    std::string src, tgt;
    acf_normalize_node_name(source, &src);
    acf_normalize_node_name(target, &tgt);
    if (acf_get_section_semantic_info(m_type, m_file->get_file_type()) == nullptr) return false;
    if (m_type == ACF_SECTION_TYPE_DEFAULT_PARAMETERS || m_type == ACF_SECTION_TYPE_PARAMETERS) return true;
    const ACF_VARIABLE_SEMANTIC_INFO* row = acf_get_variable_semantic_info(variable, m_type);
    if (row == nullptr) return false;
    if (tgt.empty()) {
        if (!row->allows_global || !src.empty()) return false;
    } else if (src.empty()) {
        if (!row->takes_target) return false;
    } else if (!row->takes_src_dest) {
        return false;
    }
    if (empty_text(value) || !value_fits_type(variable, value)) return false;

    if (row->takes_multiple_values)
        return find_assignment(source, target, variable, keyword, value, true) == nullptr;
    ACF_ASSIGNMENT* found = find_assignment(source, target, variable, keyword, nullptr, true);
    if (found == nullptr) return true;
    if (!empty_text(source) || !empty_text(target)) {
        // A later statement in a context replaces the earlier one of this
        // section; the revision the file may be read for is not touched.
        found->set_remove_status(true);
        return true;
    }
    // The first value of a global setting in a section stands.
    return false;
}

ACF_ASSIGNMENT* ACF_SECTION::find_assignment(const char* source, const char* target, ACF_VARIABLE_TYPE_ENUM variable,
                                             const char* keyword, const char* value, bool flag) const {
    auto match = [&](const ACF_ASSIGNMENT* a) {
        if (a->is_removed() || a->get_type() != variable) return false;
        if (variable == ACF_VARIABLE_TYPE_NONE && !empty_text(keyword) &&
            !same_ignoring_case(a->get_variable_string(), keyword))
            return false;
        if (!empty_text(source) && std::strcmp(a->get_source(), source) != 0) return false;
        if (!empty_text(target) && std::strcmp(a->get_target(), target) != 0) return false;
        if (value != nullptr) {
            const char* mine = a->get_unmodified_value(flag);
            const bool equal = acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE)
                                   ? std::strcmp(mine, value) == 0
                                   : same_ignoring_case(mine, value);
            if (!equal) return false;
        }
        return !a->is_ignored() || flag || *a->get_unmodified_value(false) != '\0';
    };
    if (variable == ACF_VARIABLE_TYPE_NONE) {
        for (const auto& entry : m_index)
            if (match(entry.second)) return entry.second;
        return nullptr;
    }
    const auto range = m_index.equal_range(get_assignment_key(variable, target, source));
    for (auto it = range.first; it != range.second; ++it)
        if (match(it->second)) return it->second;
    return nullptr;
}

ACF_ASSIGNMENT* ACF_SECTION::find_assignment(ACF_VARIABLE_TYPE_ENUM variable) const {
    const auto range = m_index.equal_range(get_assignment_key(variable, nullptr, nullptr));
    for (auto it = range.first; it != range.second; ++it) {
        ACF_ASSIGNMENT* a = it->second;
        if (a->is_removed() || a->get_type() != variable || !a->is_global()) continue;
        if (a->is_ignored() && *a->get_unmodified_value(false) == '\0') continue;
        return a;
    }
    return nullptr;
}

const ACF_FILE_ASSIGNMENT_LIST* ACF_SECTION::get_assignment_list(ACF_VARIABLE_TYPE_ENUM variable) const {
    VX_ASSERT_TEXT(m_file != nullptr, "m_file != NULL");
    ACF_FILE_ASSIGNMENT_LIST* list = m_file->new_assignment_list();
    auto take = [&](ACF_ASSIGNMENT* a) {
        if (!a->is_removed() && (variable == ACF_VARIABLE_TYPE_NONE || a->get_type() == variable)) list->push_back(a);
    };
    if (m_type == ACF_SECTION_TYPE_FILES) {
        for (ACF_ASSIGNMENT* a : m_assignments) take(a);
    } else {
        for (const auto& entry : m_index) take(entry.second);
    }
    return list;
}
