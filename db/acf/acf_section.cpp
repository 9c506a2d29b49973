// ACF_SECTION: one section of a section-syntax file, the assignments it
// accepted in reading order and indexed by key (variable user name, target,
// source).
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <utility>

#include "acf_context.h"
#include "acf_file.h"
#include "acf_maps.h"
#include "acf_string_helpers.h"
#include "diagpost.h"

namespace {

bool same_ignoring_case(const char* a, const char* b) { return strcasecmp(a ? a : "", b ? b : "") == 0; }
bool empty_text(const char* text) { return text == nullptr || *text == '\0'; }

// Null and empty names count as blank. A lone "|" does not, so it still counts as a name.
bool blank_name(const char* name) {
    if (name == nullptr) return true;
    for (; *name; ++name)
        if (!std::isspace(static_cast<unsigned char>(*name))) return false;
    return true;
}

// The value must not be null, since strcasecmp reads it; check_assignment refuses empty values
// first. An enumeration value must be both known and listed for this variable.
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

// The section owns its assignments. One marked removed stays in the list, so it is freed here too.
ACF_SECTION::~ACF_SECTION() {
    for (ACF_ASSIGNMENT* a : m_assignments) delete a;
}

// This is the sort key of get_assignment_list. The parts are joined without a separator, so target
// "ab" with source "c" gives the same key as "a" with "bc"; a lookup needs the three parts
// compared separately, as find_first does.
std::string ACF_SECTION::make_key(ACF_VARIABLE_TYPE_ENUM variable, const char* target, const char* source) {
    std::string key = variable == ACF_VARIABLE_TYPE_NONE ? "#" + std::to_string(static_cast<int>(variable))
                                                         : std::string(acf_get_variable_user_name(variable));
    if (target) key += target;
    if (source) key += source;
    return key;
}

namespace {

// Feeds the bytes into a 64-bit FNV-1a hash, then 0xff as an end mark, so "ab" followed by "c" is
// a different sequence from "a" followed by "bc". Null hashes like an empty text, matching
// same_text.
uint64_t mix(uint64_t h, const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
        h = (h ^ *p) * 1099511628211ull;
    return (h ^ 0xff) * 1099511628211ull;
}

uint64_t triple_hash(ACF_VARIABLE_TYPE_ENUM variable, const char* target, const char* source) {
    return mix(mix(14695981039346656037ull ^ static_cast<uint64_t>(variable), target), source);
}

bool same_text(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

}  // namespace

// Probes an open-addressing table slot by slot. A slot holds -1 or the position of the first
// assignment with its triple; later ones follow through m_next. The mask needs a power-of-two
// size, and the loop ends because add_assignment keeps half of the slots empty. Removed
// assignments are found too, so callers must test for them.
int ACF_SECTION::find_first(ACF_VARIABLE_TYPE_ENUM variable, const char* target, const char* source) const {
    if (m_slots.empty()) return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = triple_hash(variable, target, source) & mask;; i = (i + 1) & mask) {
        const int at = m_slots[i];
        if (at < 0) return -1;
        const ACF_ASSIGNMENT* a = m_assignments[static_cast<std::size_t>(at)];
        if (a->get_type() == variable && same_text(a->get_target(), target) && same_text(a->get_source(), source))
            return at;
    }
}

// Starts at 64 slots and then doubles. Every entry is placed anew because the mask changes; no
// texts are compared, as each slot stands for a different triple.
void ACF_SECTION::grow_index() {
    std::vector<int> slots(m_slots.empty() ? 64 : m_slots.size() * 2, -1);
    const std::size_t mask = slots.size() - 1;
    for (int at : m_slots) {
        if (at < 0) continue;
        const ACF_ASSIGNMENT* a = m_assignments[static_cast<std::size_t>(at)];
        std::size_t i = triple_hash(a->get_type(), a->get_target(), a->get_source()) & mask;
        while (slots[i] >= 0) i = (i + 1) & mask;
        slots[i] = at;
    }
    m_slots.swap(slots);
}

// Takes ownership and extends three arrays that must stay equally long. Assignments with the same
// triple form a chain in reading order: for positions 2, 5 and 9 the slot holds 2, m_next[2] is 5,
// m_next[5] is 9 and m_last[2] is 9. Type, target and source must not change afterwards, or the
// index no longer finds the assignment.
void ACF_SECTION::add_assignment(ACF_ASSIGNMENT* assignment) {
    const int at = static_cast<int>(m_assignments.size());
    m_assignments.push_back(assignment);
    m_next.push_back(-1);
    m_last.push_back(at);
    const int first = find_first(assignment->get_type(), assignment->get_target(), assignment->get_source());
    if (first >= 0) {
        m_next[static_cast<std::size_t>(m_last[static_cast<std::size_t>(first)])] = at;
        m_last[static_cast<std::size_t>(first)] = at;
        return;
    }
    // One slot per distinct triple; the table stays at most half full.
    if ((m_distinct + 1) * 2 > m_slots.size()) grow_index();
    ++m_distinct;
    // Taken after the possible growth, since it depends on the table size. With 64 slots the 32nd
    // distinct triple still fits; the 33rd gives 66 > 64 and doubles the table to 128.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = triple_hash(assignment->get_type(), assignment->get_target(), assignment->get_source()) & mask;
    while (m_slots[i] >= 0) i = (i + 1) & mask;
    m_slots[i] = at;
}

// Decides whether a statement may enter the section. It adds nothing, but it is no pure query: it
// can mark an earlier assignment as removed.
bool ACF_SECTION::check_assignment(const char* source, const char* target, ACF_VARIABLE_TYPE_ENUM variable,
                                   const char* keyword, const char* value) {
    VX_ASSERT_TEXT(m_file != nullptr, "m_file != NULL");
    // Normalized (white space at both ends and one leading '|' of a longer
    // name dropped), a name is empty only when it holds white space alone.
    const bool no_source = blank_name(source), no_target = blank_name(target);
    if (acf_get_section_semantic_info(m_type, m_file->get_file_type()) == nullptr) return false;
    if (m_type == ACF_SECTION_TYPE_DEFAULT_PARAMETERS || m_type == ACF_SECTION_TYPE_PARAMETERS) return true;
    const ACF_VARIABLE_SEMANTIC_INFO* row = acf_get_variable_semantic_info(variable, m_type);
    if (row == nullptr) return false;
    // A source without a target is refused whatever the row allows.
    if (no_target) {
        if (!row->allows_global || !no_source) return false;
    } else if (no_source) {
        if (!row->takes_target) return false;
    } else if (!row->takes_src_dest) {
        return false;
    }
    if (empty_text(value) || !value_fits_type(variable, value)) return false;

    // Such a variable may repeat with the same names; only a value already present is refused.
    if (row->takes_multiple_values)
        return find_assignment(source, target, variable, keyword, value, true) == nullptr;
    // The null value makes any present value match. An assignment marked removed below stays in
    // m_assignments, but later searches skip it.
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

// Returns the first match in reading order. In match, an empty source or target sets no condition,
// yet for a typed variable find_first has already picked the exact triple, so empty names find
// only assignments without names.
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
        // An ignored assignment counts only when flag is set or its unmodified value is not empty.
        return !a->is_ignored() || flag || *a->get_unmodified_value(false) != '\0';
    };
    // The keyword of a freeform entry is not part of the hash, so the whole list is scanned.
    if (variable == ACF_VARIABLE_TYPE_NONE) {
        for (ACF_ASSIGNMENT* a : m_assignments)
            if (match(a)) return a;
        return nullptr;
    }
    // The walk goes past the first of the chain, which may be removed or hold another value.
    for (int at = find_first(variable, target, source); at >= 0; at = m_next[static_cast<std::size_t>(at)])
        if (match(m_assignments[static_cast<std::size_t>(at)])) return m_assignments[static_cast<std::size_t>(at)];
    return nullptr;
}

ACF_ASSIGNMENT* ACF_SECTION::find_assignment(ACF_VARIABLE_TYPE_ENUM variable) const {
    for (int at = find_first(variable, nullptr, nullptr); at >= 0; at = m_next[static_cast<std::size_t>(at)]) {
        ACF_ASSIGNMENT* a = m_assignments[static_cast<std::size_t>(at)];
        if (a->is_removed() || a->get_type() != variable || !a->is_global()) continue;
        if (a->is_ignored() && *a->get_unmodified_value(false) == '\0') continue;
        return a;
    }
    return nullptr;
}

// ACF_VARIABLE_TYPE_NONE selects every type here, not just the freeform entries.
const ACF_FILE_ASSIGNMENT_LIST* ACF_SECTION::get_assignment_list(ACF_VARIABLE_TYPE_ENUM variable) const {
    VX_ASSERT_TEXT(m_file != nullptr, "m_file != NULL");
    ACF_FILE_ASSIGNMENT_LIST* list = m_file->new_assignment_list();
    auto take = [&](ACF_ASSIGNMENT* a) {
        if (!a->is_removed() && (variable == ACF_VARIABLE_TYPE_NONE || a->get_type() == variable)) list->push_back(a);
    };
    if (m_type == ACF_SECTION_TYPE_FILES) {
        for (ACF_ASSIGNMENT* a : m_assignments) take(a);
        return list;
    }
    // Key order (bytes compared as unsigned), equal keys in reading order.
    std::vector<std::pair<std::string, ACF_ASSIGNMENT*>> keyed;
    keyed.reserve(m_assignments.size());
    for (ACF_ASSIGNMENT* a : m_assignments) keyed.emplace_back(make_key(a->get_type(), a->get_target(), a->get_source()), a);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const std::pair<std::string, ACF_ASSIGNMENT*>& x, const std::pair<std::string, ACF_ASSIGNMENT*>& y) {
                         return x.first < y.first;
                     });
    for (const auto& entry : keyed) take(entry.second);
    return list;
}
