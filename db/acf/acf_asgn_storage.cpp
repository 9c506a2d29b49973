/*
 * Holds a set of assignments in memory and finds, adds, removes and lists them. A query is first
 * copied and normalized into m_query, then either turned into a key that selects a range of the
 * multimap m_assignments or, when no full key can be formed, tested against the whole multimap.
 * The same assignments are also reachable through m_nodes, m_dense, m_file_order and, for list
 * variables, the value buckets; add_assignment and destroy must keep these in step. Removal
 * normally only marks an assignment, which stays filed until it is reused, purged or destroyed.
 * m_query and m_key are shared scratch members, so the next normalized query overwrites them.
 */
#include "acf_asgn_storage.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "acf_asgn_storage_walk.h"
#include "acf_assignment.h"
#include "acf_assignment_factory.h"
#include "acf_assignment_impl.h"
#include "acf_context.h"
#include "acf_string_helpers.h"
#include "diagpost.h"
#include "filepaths.h"

namespace {

bool empty_text(const char* t) { return t == nullptr || *t == '\0'; }
// Lets the comparisons below treat null and "" as the same text and keeps null away from strcmp
// and strcasecmp.
const char* or_empty(const char* t) { return t ? t : ""; }
bool same_nocase(const char* a, const char* b) { return strcasecmp(or_empty(a), or_empty(b)) == 0; }
bool same_case(const char* a, const char* b) { return std::strcmp(or_empty(a), or_empty(b)) == 0; }

// Equal when both are empty, else by the given comparison.
bool identifiers_equal(const char* a, const char* b) {
    if (empty_text(a) && empty_text(b)) return true;
    return same_nocase(a, b);
}
// Entity names compare case-sensitively, unlike the section identifiers above. An empty name
// equals only another empty one; it is not a wildcard.
bool entities_equal(const char* a, const char* b) {
    if (empty_text(a) && empty_text(b)) return true;
    return same_case(a, b);
}

// Query values compare by the variable's case sensitivity.
bool values_equal(ACF_VARIABLE_TYPE_ENUM variable, const char* a, const char* b) {
    return acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE) ? same_case(a, b)
                                                                                          : same_nocase(a, b);
}

// The argument's own trait decides about case here, not that of the variable it is attached to.
bool argument_values_equal(ACF_ARGUMENT_TYPE_ENUM argument, const char* a, const char* b) {
    return acf_test_argument_trait_of(argument, ACF_ARGUMENT_TRAIT_TYPE_CASE_SENSITIVE) ? same_case(a, b)
                                                                                          : same_nocase(a, b);
}

// The copy comes from new[], so its owner must release it with delete[], as the entry's destructor
// below does. Null stays null, which keeps an absent text distinct from an empty one.
char* copy_text(const char* t) {
    if (t == nullptr) return nullptr;
    const size_t n = std::strlen(t);
    char* c = new char[n + 1];
    std::memcpy(c, t, n + 1);
    return c;
}

}  // namespace

// An entry owns its two texts but not the assignment it points to. Deleting an entry therefore
// leaves the assignment alive, and ACF_ASGN_STORAGE has to delete that separately.
ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT::~ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT() {
    delete[] m_comment;
    delete[] m_file_name;
}

const ACF_STORAGE_FILTERS& acf_neutral_filters() {
    static const ACF_STORAGE_FILTERS neutral;
    return neutral;
}

// Every filter that is set must hold. The values 58, 0, 16 and 21 switch their tests off, so a
// filter object with all of these in place passes any assignment except null.
bool acf_passes_filters(const ACF_ASSIGNMENT* a, const ACF_STORAGE_FILTERS& f) {
    if (a == nullptr) return false;
    if (f.family != 58 && !a->is_valid_for_family(f.family)) return false;
    if (f.variable_trait != 0 && !a->test_trait_of(f.variable_trait)) return false;
    if (f.category_trait != 0 && !a->test_category_trait_of(f.category_trait)) return false;
    if (f.ase_category != 0 && !a->is_valid_for_ase_category(f.ase_category)) return false;
    if (f.section_category != 16 && !a->test_section_type_of(f.section_category)) return false;
    if (f.file_category != 21 && a->get_file_category() != f.file_category) return false;
    return true;
}

// ---- construction ---------------------------------------------------------------------------------

ACF_ASGN_STORAGE::ACF_ASGN_STORAGE(ACF_MANAGER_STORAGE* storage, ACF_ASSIGNMENT_FACTORY* factory)
    : m_acf_manager_storage(storage), m_assignment_factory(factory) {
    VX_ASSERT_TEXT(m_assignment_factory != nullptr, "m_assignment_factory != NULL");
}

ACF_ASGN_STORAGE::ACF_ASGN_STORAGE(const ACF_ASGN_STORAGE* other)
    : m_acf_manager_storage(nullptr), m_assignment_factory(nullptr) {
    // Replays the other storage's file order, so comments and assignments keep their relative
    // positions. The assignments are made anew through add_assignment, while the manager storage
    // and the factory are shared pointers to the same objects.
    VX_ASSERT_TEXT(other != nullptr, "asgn_storage != NULL");
    m_acf_manager_storage = other->m_acf_manager_storage;
    m_assignment_factory = other->m_assignment_factory;
    ACF_MGR_INPUT_PARAMETERS params;
    for (const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry : other->m_file_order) {
        VX_ASSERT_TEXT(entry != nullptr, "comment_asgn != NULL");
        const ACF_ASSIGNMENT* a = entry->m_assignment;
        if (a == nullptr) {
            add_comment_assignment(entry->m_comment, entry->m_file_name);
            continue;
        }
        // One parameter object serves all rounds. Without the reset, a field that the next
        // assignment does not fill in would keep the value of the previous one.
        params.reset();
        a->fill_in_input_parameter(&params);
        // The last argument bars the reuse of removed assignments, so each assignment read from
        // the other storage gets an object and a file-order entry of its own.
        add_assignment(&params, a->is_default_value(), a->is_global(), a->get_type() == ACF_VARIABLE_TYPE_NONE,
                       a->has_changed(), true);
    }
}

ACF_ASGN_STORAGE::~ACF_ASGN_STORAGE() {
    // Both loops are needed, because the multimap leads to the assignments and the file order to
    // the entries, and neither deletion covers the other. Comment entries appear only in the file
    // order.
    for (auto& node : m_assignments) delete node.second;
    for (ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry : m_file_order) delete entry;
}

ACF_MANAGER_STORAGE* ACF_ASGN_STORAGE::storage() const {
    // The constructors accept a null manager storage, so the check sits here, where it is first
    // needed.
    VX_ASSERT_TEXT(m_acf_manager_storage != nullptr, "m_acf_manager_storage != NULL");
    return m_acf_manager_storage;
}

// ---- keys and matching ----------------------------------------------------------------------------

namespace {
void build_key(const ACF_MGR_INPUT_PARAMETERS& q, std::string& key) {
    const ACF_VARIABLE_TYPE_ENUM variable = q.get_variable_type();
    // The key is the variable's user name, then the target and the source, then certain arguments.
    // With the user name "V", target "b", source "a" and a library argument "w" it becomes "Vbaw".
    // The parts have no separator, so different assignments can share a key; callers must still
    // run assignment_matches on whatever the key finds.
    key = variable == ACF_VARIABLE_TYPE_NONE ? "#N" : or_empty(acf_get_variable_user_name(variable));
    // The source enters the key only together with a target. A query that has a source but no
    // target therefore cannot be answered from its key, which is one reason the lookups have a
    // scan path.
    if (!empty_text(q.get_to())) {
        key += q.get_to();
        key += or_empty(q.get_from());
    }
    if (!q.get_argument_count()) return;
    ACF_QUERY_ARGUMENTS args(q);
    for (size_t i = 0; i < args.types.size(); ++i) {
        // Only these arguments take part in the key. Rise and fall add the argument's name instead
        // of a value. Assignments that differ in any other argument share a key, and
        // arguments_equal has to tell them apart.
        switch (args.types[i]) {
            case ACF_ARGUMENT_TYPE_LIBRARY:
            case ACF_ARGUMENT_TYPE_FAMILY:
            case ACF_ARGUMENT_TYPE_VNP:
            case ACF_ARGUMENT_TYPE_SIP: key += args.values[i]; break;
            case ACF_ARGUMENT_TYPE_RISE:
            case ACF_ARGUMENT_TYPE_FALL: key += or_empty(acf_convert_argument_to_string(args.types[i])); break;
            default: break;
        }
    }
}
}  // namespace

std::string ACF_ASGN_STORAGE::make_key(const ACF_MGR_INPUT_PARAMETERS& q) {
    std::string key;
    build_key(q, key);
    return key;
}

const std::string& ACF_ASGN_STORAGE::key_of(const ACF_MGR_INPUT_PARAMETERS& q) {
    // The returned reference is to m_key and holds its text only until the next call.
    // add_assignment takes a copy, because it uses the key over many steps.
    build_key(q, m_key);
    return m_key;
}

void ACF_ASGN_STORAGE::normalize_query(const ACF_MGR_INPUT_PARAMETERS* query, bool is_global, bool is_freeform) {
    VX_ASSERT_TEXT(query != nullptr, "input_parameters != NULL");
    // The work is done on a copy, so the caller's query keeps its own spelling. The matching code
    // compares plain texts and relies on the forms produced here.
    m_query = *query;
    const ACF_VARIABLE_TYPE_ENUM variable = m_query.get_variable_type();
    const char* identifier = m_query.get_section_identifier();
    // An identifier that merely repeats the active revision's name, or the project's name for the
    // other group of variables, means the same as none. Dropping it is what makes both spellings
    // match, since identifiers must agree exactly in assignment_matches.
    if (variable != ACF_VARIABLE_TYPE_NONE && !empty_text(identifier)) {
        if (acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_INCLUDED_IN_OLD_CHIP_SECTION)) {
            if (same_nocase(identifier, storage()->get_active_revision_name())) m_query.set_section_identifier(nullptr);
        } else if (acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_INCLUDED_IN_OLD_PROJECT_INFO_SECTION)) {
            if (same_nocase(identifier, storage()->get_project_name())) m_query.set_section_identifier(nullptr);
        }
    }
    // Names are put in normal form before they are compared or built into a key. A plain global
    // query skips this, as its names are cleared just below anyway.
    if (!(is_global && !is_freeform)) {
        if (m_query.get_from() != nullptr) {
            acf_normalize_node_name(m_query.get_from(), &m_name);
            if (m_name != m_query.get_from()) m_query.set_from(m_name.c_str());
        }
        if (m_query.get_to() != nullptr) {
            acf_normalize_node_name(m_query.get_to(), &m_name);
            if (m_name != m_query.get_to()) m_query.set_to(m_name.c_str());
        }
    }
    if (is_global) {
        m_query.set_from(nullptr);
        m_query.set_to(nullptr);
    }
    // The type is cleared only after the identifier step above, which needs the caller's variable,
    // and before the value type is read, so a freeform value is not treated by the type of a
    // variable it no longer has.
    if (is_freeform) m_query.set_variable_type(ACF_VARIABLE_TYPE_NONE);
    const ACF_VALUE_TYPE_ENUM vt = acf_get_value_type(m_query.get_variable_type());
    // Time values are stored and compared as text, so differing spellings of one time must first
    // be brought to a single form. If the conversion fails, the value stays as given.
    if ((vt == 7 || vt == 8) && !empty_text(m_query.get_value_string())) {
        std::string v = m_query.get_value_string();
        if (acf_convert_time_value_to_canonical_form(v)) m_query.set_value_string(v.c_str());
    }
}

bool ACF_ASGN_STORAGE::assignment_matches(const ACF_ASSIGNMENT* a, const ACF_MGR_INPUT_PARAMETERS& q,
                                          const ACF_STORAGE_FILTERS& filters, bool actual_value, bool want_removed,
                                          bool is_global, bool is_freeform) const {
    // Live and removed assignments never mix in one search: want_removed picks one of the two
    // groups before anything else is compared.
    if (a->is_removed() != want_removed) return false;
    const ACF_VARIABLE_TYPE_ENUM variable = q.get_variable_type();
    // A freeform query matches only assignments without a variable type and tells them apart by
    // their variable string, ignoring case. A null string accepts any of them.
    if (is_freeform) {
        if (a->get_type() != ACF_VARIABLE_TYPE_NONE) return false;
        if (q.get_variable_string() != nullptr && !same_nocase(a->get_variable_string(), q.get_variable_string()))
            return false;
    } else if (variable != ACF_VARIABLE_TYPE_NONE && a->get_type() != variable) {
        return false;
    }
    // An empty query value matches every value. In a search for removed assignments the value
    // counts only where the target type test holds; elsewhere a removed assignment with another
    // value still matches and can be reused for the new one.
    if (!empty_text(q.get_value_string()) &&
        (!want_removed || a->test_target_type_of(static_cast<ACF_FILE_CATEGORY_TARGET_TYPE_ENUM>(3)))) {
        if (!values_equal(a->get_type(), q.get_value_string(), a->get_unmodified_value(actual_value))) return false;
    }
    // Identifier and entity must agree even when the query leaves them empty: an empty one matches
    // only an assignment that has none. The source and target below work the other way, where
    // empty means any.
    if (!identifiers_equal(q.get_section_identifier(), a->get_section_identifier())) return false;
    if (!entities_equal(q.get_entity_name(), a->get_entity_name())) return false;
    const bool a_global = a->is_global();
    if (!is_global && !is_freeform && a_global) return false;
    if (is_global && !is_freeform) {
        if (!a_global) return false;
    } else {
        if (!empty_text(q.get_from()) && !same_case(q.get_from(), a->get_source())) return false;
        if (!empty_text(q.get_to()) && !same_case(q.get_to(), a->get_target())) return false;
    }
    // Freeform queries bypass the filters altogether, so a caller cannot narrow them by family,
    // trait or category.
    if (!is_freeform && !acf_passes_filters(a, filters)) return false;
    // An ignored assignment is compared by its default text. With no such text it counts as
    // absent, unless the caller asked for the actual value.
    if (!actual_value && a->is_ignored() && empty_text(a->get_unmodified_value(false))) return false;
    const DEV_FAMILY_ENUM family = a->get_family_enum();
    // An assignment tied to a family is visible only while the project uses that family; 58 means
    // it is tied to none.
    if (family != 58 && family != storage()->get_project_family_enum()) return false;
    return true;
}

bool ACF_ASGN_STORAGE::arguments_equal(const ACF_ASSIGNMENT* a, const ACF_MGR_INPUT_PARAMETERS& q) const {
    ACF_QUERY_ARGUMENTS args(q);
    std::vector<ACF_ARGUMENT_TYPE_ENUM> carried;
    a->get_arguments(&carried);
    // Equal counts together with every query argument being present on the assignment make the two
    // sets equal, whatever their order, as long as the query names no argument twice. Without the
    // count test, extra arguments on the assignment would go unnoticed.
    if (carried.size() != args.types.size()) return false;
    for (size_t i = 0; i < args.types.size(); ++i) {
        const ACF_ARGUMENT_TYPE_ENUM t = args.types[i];
        if (!a->is_argument_valid(t) || !a->does_argument_exist(t)) return false;
        if (acf_does_argument_require_value(t) &&
            !argument_values_equal(t, args.values[i].c_str(), a->get_argument_value(t)))
            return false;
    }
    return true;
}

void ACF_ASGN_STORAGE::take_arguments(ACF_ASSIGNMENT* a, const ACF_MGR_INPUT_PARAMETERS& q) const {
    // The query's arguments replace the old ones. Without the clearing, a reused assignment would
    // keep arguments from its earlier life.
    a->clear_arguments();
    ACF_QUERY_ARGUMENTS args(q);
    for (size_t i = 0; i < args.types.size(); ++i) a->add_argument(args.types[i], args.values[i].c_str());
}

// ---- lookups --------------------------------------------------------------------------------------

ACF_ASSIGNMENT* ACF_ASGN_STORAGE::get_assignment_ptr(const ACF_MGR_INPUT_PARAMETERS* query,
                                                     const ACF_STORAGE_FILTERS& filters, bool actual_value,
                                                     bool is_global, bool is_freeform) {
    normalize_query(query, is_global, is_freeform);
    // Stored keys contain the target, so an instance query without one cannot name the key it
    // needs and must test every assignment. Global assignments are keyed without a target, so a
    // global query with a known variable can use its key.
    const bool scan = m_query.get_variable_type() == ACF_VARIABLE_TYPE_NONE || (!is_global && empty_text(m_query.get_to()));
    if (scan) {
        for (auto& node : m_assignments)
            if (assignment_matches(node.second, m_query, filters, actual_value, false, is_global, is_freeform))
                return node.second;
        return nullptr;
    }
    ACF_ASSIGNMENT* found = nullptr;
    // The walk ends when the visitor returns true, so the first match in the multimap's order wins
    // when several would do.
    walk_key_range(key_of(m_query), m_query, [&](ACF_ASSIGNMENT* a) {
        if (!assignment_matches(a, m_query, filters, actual_value, false, is_global, is_freeform)) return false;
        found = a;
        return true;
    });
    return found;
}

ACF_ASSIGNMENT* ACF_ASGN_STORAGE::get_global_assignment_of_type(ACF_VARIABLE_TYPE_ENUM variable) {
    // Only the variable is set, so the global assignment found is one whose identifier and entity
    // agree with those of a fresh query.
    ACF_MGR_INPUT_PARAMETERS q;
    q.set_variable_type(variable);
    return get_assignment_ptr(&q, acf_neutral_filters(), false, true, false);
}

bool ACF_ASGN_STORAGE::has_assignment(const ACF_MGR_INPUT_PARAMETERS* query, bool is_global, bool is_freeform) {
    normalize_query(query, is_global, is_freeform);
    // Without a variable the key would start with "#N", the prefix of freeform assignments, and
    // would miss those of every known variable.
    const bool scan = m_query.get_variable_type() == ACF_VARIABLE_TYPE_NONE;
    if (scan) {
        for (auto& node : m_assignments)
            if (assignment_matches(node.second, m_query, acf_neutral_filters(), false, false, is_global, is_freeform))
                return true;
        return false;
    }
    bool found = false;
    walk_key_range(key_of(m_query), m_query, [&](ACF_ASSIGNMENT* a) {
        found = assignment_matches(a, m_query, acf_neutral_filters(), false, false, is_global, is_freeform);
        return found;
    });
    return found;
}

ACF_ASSIGNMENT* ACF_ASGN_STORAGE::find_assignment_to_update(const ACF_MGR_INPUT_PARAMETERS* query,
                                                            const ACF_STORAGE_FILTERS& filters, bool actual_value,
                                                            bool is_global, bool is_freeform, bool want_removed) {
    normalize_query(query, is_global, is_freeform);
    const bool scan = m_query.get_variable_type() == ACF_VARIABLE_TYPE_NONE || (!is_global && empty_text(m_query.get_to()));
    ACF_ASSIGNMENT* found = nullptr;
    // Stricter than get_assignment_ptr: the arguments must agree as well, so an update does not
    // land on a neighbour that shares the key and the value but carries other arguments.
    auto visit = [&](ACF_ASSIGNMENT* a) {
        if (!assignment_matches(a, m_query, filters, actual_value, want_removed, is_global, is_freeform)) return false;
        // assignment_matches leaves the value out for some removed assignments. It is compared
        // again here, so a value given in the query counts in this search in every case.
        if (!empty_text(m_query.get_value_string()) &&
            !values_equal(a->get_type(), m_query.get_value_string(), a->get_unmodified_value(actual_value)))
            return false;
        if (!arguments_equal(a, m_query)) return false;
        found = a;
        return true;
    };
    if (scan) {
        for (auto& node : m_assignments)
            if (visit(node.second)) break;
    } else {
        walk_key_range(key_of(m_query), m_query, visit);
    }
    return found;
}

void ACF_ASGN_STORAGE::get_assignment_coll(const ACF_MGR_INPUT_PARAMETERS* query, const ACF_STORAGE_FILTERS& filters,
                                           bool actual_value, bool is_global, bool is_freeform,
                                           ACF_ASSIGNMENT_LIST* coll) {
    normalize_query(query, is_global, is_freeform);
    if (coll == nullptr) return;
    // Walking the file order rather than the key range returns the matches in the order they stand
    // in the file. Matches are appended to whatever the list already holds.
    for (ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry : m_file_order) {
        ACF_ASSIGNMENT* a = entry->m_assignment;
        if (a != nullptr && assignment_matches(a, m_query, filters, actual_value, false, is_global, is_freeform))
            coll->push_back(a);
    }
}

void ACF_ASGN_STORAGE::get_all_assignments(const ACF_STORAGE_FILTERS& filters, bool include_ignored,
                                           bool include_removed, bool take_global, bool take_instance,
                                           bool take_freeform, ACF_ASSIGNMENT_LIST* coll) {
    if (coll == nullptr) return;
    const DEV_FAMILY_ENUM project_family = storage()->get_project_family_enum();
    for (ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry : m_file_order) {
        ACF_ASSIGNMENT* a = entry->m_assignment;
        if (a == nullptr || !acf_passes_filters(a, filters)) continue;
        if (a->is_removed() && !include_removed) continue;
        if (!include_ignored && a->is_ignored() && empty_text(a->get_unmodified_value(false))) continue;
        // Freeform is tested first, so a freeform assignment that is also global is governed by
        // take_freeform alone.
        const bool kind = a->is_freeform() ? take_freeform : (a->is_global() ? take_global : take_instance);
        if (!kind) continue;
        if (a->get_family_enum() != 58 && a->get_family_enum() != project_family) continue;
        coll->push_back(a);
    }
}

bool ACF_ASGN_STORAGE::has_conflicting_argument(const ACF_MGR_INPUT_PARAMETERS* query, bool is_global,
                                                bool is_freeform, ACF_ARGUMENT_TYPE_ENUM argument,
                                                const char* value) {
    // An argument that needs a value but was given none cannot clash with anything.
    if (acf_does_argument_require_value(argument) && empty_text(value)) return false;
    VX_ASSERT_TEXT(query != nullptr, "input_parameters != NULL");
    const std::string query_value = or_empty(query->get_value_string());
    ACF_MGR_INPUT_PARAMETERS without_value(*query);
    // The value is taken out before matching, because with it only assignments of the same value
    // would match, and those are exactly the ones that do not conflict. It is kept aside for the
    // test further down.
    without_value.set_value_string(nullptr);
    normalize_query(&without_value, is_global, is_freeform);
    for (auto& node : m_assignments) {
        ACF_ASSIGNMENT* a = node.second;
        if (!assignment_matches(a, m_query, acf_neutral_filters(), true, false, is_global, is_freeform)) continue;
        if (!a->does_argument_exist(argument)) continue;
        const char* stored = a->get_argument_value(argument);
        bool equal;
        if (!acf_does_argument_require_value(argument)) equal = true;
        else if (empty_text(stored)) equal = false;
        else equal = argument_values_equal(argument, stored, value);
        if (!equal) continue;
        // The same argument on the same value is no conflict. For a query value "a" with argument
        // value "x", a stored "b" with "x" is reported and a stored "a" with "x" is not. With an
        // empty query value every assignment that reaches this point conflicts.
        if (!query_value.empty() && values_equal(a->get_type(), query_value.c_str(), a->get_unmodified_value(true)))
            continue;
        return true;
    }
    return false;
}

// ---- adding ---------------------------------------------------------------------------------------

ACF_ASSIGNMENT* ACF_ASGN_STORAGE::add_assignment(const ACF_MGR_INPUT_PARAMETERS* query, bool is_default,
                                                 bool is_global, bool is_freeform, bool changed, bool no_reuse) {
    // Either revives a removed assignment that matches the query or makes a new one and enters it
    // in every index. Both paths end in the same steps, which count the entity and set the changed
    // status.
    normalize_query(query, is_global, is_freeform);
    const std::string key = key_of(m_query);
    const ACF_VARIABLE_TYPE_ENUM variable = m_query.get_variable_type();
    ACF_ASSIGNMENT* a = nullptr;
    if (!no_reuse) {
        if (!acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_DONT_REUSE_REMOVED_ASSIGNMENT)) {
            // A default takes only a removed default's place: an assignment
            // the user set and removed stays removed (and out of the file),
            // whatever reads make defaults meanwhile.
            a = first_removed_match(m_query, key, is_global, is_freeform, is_default);
        } else {
            // For these variables the removed matches are destroyed instead of revived, so a stays
            // null and a new assignment follows. The purge runs on a copy, and m_query is set back
            // from it, so the rest of the method works on the same query.
            ACF_MGR_INPUT_PARAMETERS kept(m_query);
            find_removed_assignment(&kept, key, is_global, is_freeform, true);
            m_query = kept;
        }
    }
    if (a != nullptr) {
        a->set_remove_status(false);
        a->set_changed_status(false);
        // The comparison needs the old value, so it must come before set_value. A revived default
        // that receives a different value stops being a default and moves to the end of the file
        // order, where a new assignment would also go.
        if (a->is_default_value() && !values_equal(variable, a->get_unmodified_value(false), m_query.get_value_string())) {
            a->set_default_status(false);
            move_assignment_to_end(a);
        }
        a->set_ignore_status(false);
        a->set_value(m_query.get_value_string());
        if (m_query.get_section_identifier() != nullptr) a->set_section_identifier(m_query.get_section_identifier());
        else a->clear_section_identifier();
        take_arguments(a, m_query);
        storage()->update_family_dependent_defaults(a);
        a->set_transient(storage()->get_transient_assignments_mode());
        // The value bucket depends on the actual value and the ignore status, both of which may
        // have changed above, so refiling comes after the setters. An assignment left under its
        // old value would not be found by the new one.
        refile_listed(a);
    } else {
        a = m_assignment_factory->create_assignment(variable, is_freeform ? m_query.get_variable_string() : nullptr,
                                                    m_query.get_from(), m_query.get_to(),
                                                    m_query.get_value_string(), nullptr, false);
        VX_ASSERT_TEXT(a != nullptr, "asgn != NULL");
        a->set_default_status(is_default);
        if (m_query.get_section_identifier() != nullptr) a->set_section_identifier(m_query.get_section_identifier());
        if (m_query.get_entity_name() != nullptr) a->set_entity_name(m_query.get_entity_name());
        a->set_ignore_status(m_query.get_is_ignored());
        take_arguments(a, m_query);
        storage()->update_family_dependent_defaults(a);
        if (storage()->get_transient_assignments_mode()) a->set_transient(true);
        auto* entry = new ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT;
        entry->m_assignment = a;
        // The node ties the indexes together and lets destroy unlink the assignment without
        // searching. The stored iterators stay valid while other elements of the multimap and the
        // list come and go.
        NODE& node = m_nodes[a];
        // The index is the list's size before the push: with three assignments present the new one
        // gets place 3. Taken after the push it would be one too high.
        node.dense_index = static_cast<std::uint32_t>(m_dense.size());
        node.seq = m_next_seq++;
        m_dense.push_back(a);
        node.key_node = m_assignments.emplace(key, a);
        node.file_entry = m_file_order.insert(m_file_order.end(), entry);
        // Filing comes last, since the bucket and the unsure flag are read from the assignment's
        // value and ignore status, which are settled by now.
        file_listed(a, node);
    }
    // Needed on both paths: a new assignment has no count yet, and a revived one gave its count up
    // when it was removed.
    add_entity_reference(a);
    // Set at the very end, so that the caller's wish outlasts whatever the setters above did to
    // the status.
    a->set_changed_status(changed);
    return a;
}

ACF_ASSIGNMENT* ACF_ASGN_STORAGE::find_removed_assignment(const ACF_MGR_INPUT_PARAMETERS* query,
                                                          const std::string& key, bool is_global, bool is_freeform,
                                                          bool purge) {
    VX_ASSERT_TEXT(query != nullptr, "input_parameters != NULL");
    const ACF_MGR_INPUT_PARAMETERS& q = *query;
    // Without purge this returns the first removed match and destroys nothing. With purge it
    // destroys all of them and returns null.
    if (!purge) return first_removed_match(q, key, is_global, is_freeform, false);
    // Matches are collected first, because destroy erases from the multimap and the buckets that
    // the visit is still going through.
    std::vector<ACF_ASSIGNMENT*> doomed;
    auto visit = [&](ACF_ASSIGNMENT* a) {
        if (assignment_matches(a, q, acf_neutral_filters(), false, true, is_global, is_freeform)) doomed.push_back(a);
        return false;
    };
    if (q.get_variable_type() == ACF_VARIABLE_TYPE_NONE) {
        for (auto& node : m_assignments) visit(node.second);
    } else {
        walk_key_range(key, q, visit);
    }
    // These deletions are recorded, so is_assignment_deleted can answer for a pointer that someone
    // still holds.
    for (ACF_ASSIGNMENT* a : doomed) destroy(a, true);
    return nullptr;
}

ACF_ASSIGNMENT* ACF_ASGN_STORAGE::first_removed_match(const ACF_MGR_INPUT_PARAMETERS& q, const std::string& key,
                                                      bool is_global, bool is_freeform, bool defaults_only) {
    ACF_ASSIGNMENT* found = nullptr;
    auto visit = [&](ACF_ASSIGNMENT* a) {
        if (!assignment_matches(a, q, acf_neutral_filters(), false, true, is_global, is_freeform)) return false;
        // The search goes on past a removed assignment that is not a default, so a removed default
        // later in the range can still be found.
        if (defaults_only && !a->is_default_value()) return false;
        found = a;
        return true;
    };
    if (q.get_variable_type() == ACF_VARIABLE_TYPE_NONE) {
        for (auto& node : m_assignments)
            if (visit(node.second)) break;
    } else {
        walk_key_range(key, q, visit);
    }
    return found;
}

// ---- the value index of list variables ------------------------------------------------------------

bool ACF_ASGN_STORAGE::is_list_variable(ACF_VARIABLE_TYPE_ENUM variable) {
    // The table is computed once, at the first call. A variable counts as a list variable when at
    // least one of the four combinations of the two context flags has the target type. The low bit
    // of context gives the first flag and the next bit the second, so context 2 stands for false
    // and true.
    static const std::vector<std::uint8_t> lists = [] {
        std::vector<std::uint8_t> bits(ACF_VARIABLE_COUNT + 1);
        const auto target_type = static_cast<ACF_FILE_CATEGORY_TARGET_TYPE_ENUM>(3);
        for (int v = 0; v <= ACF_VARIABLE_COUNT; ++v) {
            const auto variable = static_cast<ACF_VARIABLE_TYPE_ENUM>(v);
            bool any = false;
            for (int context = 0; context < 4 && !any; ++context)
                any = acf_test_file_category_target_type(variable, target_type, (context & 1) != 0, (context & 2) != 0);
            bits[v] = any ? 1 : 0;
        }
        return bits;
    }();
    // The cast turns a negative number into a very large one, so the single comparison with the
    // table's size rejects values at both ends.
    const auto at = static_cast<std::size_t>(variable);
    return variable != ACF_VARIABLE_TYPE_NONE && at < lists.size() && lists[at] != 0;
}

// The variable's number, then the value as its variable compares values:
// byte for byte when case-sensitive, else folded as strcasecmp folds.
std::string ACF_ASGN_STORAGE::bucket_of(ACF_VARIABLE_TYPE_ENUM variable, const char* value) {
    std::string bucket;
    bucket_into(variable, value, &bucket);
    return bucket;
}

void ACF_ASGN_STORAGE::bucket_into(ACF_VARIABLE_TYPE_ENUM variable, const char* value, std::string* bucket) {
    const int number = static_cast<int>(variable);
    // The number goes in as raw bytes with an explicit length, since it may contain zero bytes
    // that would end a C string. Its fixed size keeps equal values of two variables in separate
    // buckets.
    bucket->assign(reinterpret_cast<const char*>(&number), sizeof number);
    const char* v = or_empty(value);
    if (acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE)) {
        bucket->append(v);
    } else {
        // Folding must agree with values_equal, or two values it calls equal would land in
        // different buckets. "Top" and "TOP" both become "top" here. The cast to unsigned char is
        // needed because tolower is undefined for negative values other than EOF.
        for (const char* p = v; *p; ++p) bucket->push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    }
}

void ACF_ASGN_STORAGE::file_listed(ACF_ASSIGNMENT* a, NODE& node) {
    const ACF_VARIABLE_TYPE_ENUM variable = a->get_type();
    if (!is_list_variable(variable)) return;
    // Mirrors the node's bucket link on the assignment's own body; unfile_listed clears both, and
    // verify_invariants demands that they agree.
    a->m_impl->listed = 1;
    // (Elements of an unordered map stay in place when it grows.)
    auto made = m_value_buckets.emplace(bucket_of(variable, a->get_unmodified_value(true)), CANDIDATES());
    // The remembered lookup may have found no bucket for this very value. That answer is out of
    // date once the bucket exists.
    if (made.second) m_last_lookup_valid = false;
    auto bucket = made.first;
    bucket->second.push_back(a);
    node.listed_bucket = &*bucket;
    // A disabled one compares its default unless the actual value is asked
    // for; one whose value is not part of its identity is not compared when
    // a removed one is looked for.
    node.unsure = a->is_ignored() || !a->test_target_type_of(static_cast<ACF_FILE_CATEGORY_TARGET_TYPE_ENUM>(3));
    // The unsure ones are also kept in a set per variable, because a search by value could miss
    // them if it looked only in the bucket of their actual value.
    if (node.unsure) m_unsure_listed[static_cast<int>(variable)].insert(a);
}

void ACF_ASGN_STORAGE::unfile_listed(ACF_ASSIGNMENT* a, NODE& node) {
    if (node.listed_bucket == nullptr) return;
    CANDIDATES& in = node.listed_bucket->second;
    // The last element fills the gap, so the order inside a bucket is not kept. That does no harm,
    // because listed_candidates sorts what it takes.
    for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i] == a) {
            in[i] = in.back();
            in.pop_back();
            break;
        }
    if (in.empty()) {
        // The name is copied because it lives inside the element being erased. The remembered
        // lookup is dropped too, as it may point at this bucket.
        const std::string emptied = node.listed_bucket->first;
        m_value_buckets.erase(emptied);
        m_last_lookup_valid = false;
    }
    if (node.unsure) {
        auto apart = m_unsure_listed.find(static_cast<int>(a->get_type()));
        if (apart != m_unsure_listed.end()) {
            apart->second.erase(a);
            if (apart->second.empty()) m_unsure_listed.erase(apart);
        }
    }
    node.listed_bucket = nullptr;
    node.unsure = false;
    a->m_impl->listed = 0;
}

void ACF_ASGN_STORAGE::refile_listed(ACF_ASSIGNMENT* a) {
    auto found = m_nodes.find(a);
    if (found == m_nodes.end() || found->second.listed_bucket == nullptr) return;
    // Unfiling goes by the bucket stored in the node, not by the present value, so it still finds
    // the right place after the value has changed. Assignments that were never filed are left
    // alone.
    unfile_listed(a, found->second);
    file_listed(a, found->second);
}

bool ACF_ASGN_STORAGE::listed_candidates(const std::string* key, const ACF_MGR_INPUT_PARAMETERS& q, bool with_unsure,
                                         CANDIDATES* out) {
    const ACF_VARIABLE_TYPE_ENUM variable = q.get_variable_type();
    // False means the value index cannot answer and the caller must search another way. True with
    // an empty result means that nothing can match.
    if (!is_list_variable(variable) || empty_text(q.get_value_string())) return false;
    out->clear();
    std::vector<const NODE*> nodes;
    auto take = [&](ACF_ASSIGNMENT* a) {
        const NODE& node = m_nodes.find(a)->second;
        // With a key only assignments filed under it are taken; a null key accepts the value under
        // any key.
        if (key != nullptr && node.key_node->first != *key) return;
        nodes.push_back(&node);
    };
    // A set looks up the same value several times in a row: the last
    // bucket found is kept until a bucket is made or dropped.
    bucket_into(variable, q.get_value_string(), &m_bucket_scratch);
    if (!m_last_lookup_valid || m_bucket_scratch != m_last_lookup) {
        auto found = m_value_buckets.find(m_bucket_scratch);
        m_last_lookup_found = found == m_value_buckets.end() ? nullptr : &*found;
        m_last_lookup = m_bucket_scratch;
        m_last_lookup_valid = true;
    }
    // When the unsure ones are wanted, they are skipped here and added from their own set below,
    // whatever their value. Taking them in both places would name some of them twice.
    if (const auto* bucket = m_last_lookup_found)
        for (ACF_ASSIGNMENT* a : bucket->second)
            if (!with_unsure || !m_nodes.find(a)->second.unsure) take(a);
    if (with_unsure) {
        auto apart = m_unsure_listed.find(static_cast<int>(variable));
        if (apart != m_unsure_listed.end())
            for (ACF_ASSIGNMENT* a : apart->second) take(a);
    }
    // The multimap's order: by key, then by insertion within a key.
    std::sort(nodes.begin(), nodes.end(), [](const NODE* x, const NODE* y) {
        if (x->key_node != y->key_node) {
            const int c = x->key_node->first.compare(y->key_node->first);
            if (c != 0) return c < 0;
        }
        return x->seq < y->seq;
    });
    // Because of the sort, a visitor that stops at its first match stops at the same assignment as
    // it would in a walk over the multimap itself.
    for (const NODE* node : nodes) out->push_back(node->key_node->second);
    return true;
}

// Hands the assignments under a key to the visitor until it returns true. For a list variable with
// a value only the candidates of that value are visited, so a visitor must be one that would turn
// down the others anyway, as those built on assignment_matches do. It must not destroy assignments
// during the walk.
template <class VISIT>
void ACF_ASGN_STORAGE::walk_key_range(const std::string& key, const ACF_MGR_INPUT_PARAMETERS& q, VISIT&& visit) {
    // With no list entry filed, the range holds none that the value index
    // would name.
    CANDIDATES candidates;
    if (!m_value_buckets.empty() && listed_candidates(&key, q, true, &candidates)) {
        for (ACF_ASSIGNMENT* a : candidates)
            if (visit(a)) return;
        return;
    }
    auto range = m_assignments.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        if (visit(it->second)) return;
}

// ---- entity counts --------------------------------------------------------------------------------

// An assignment holds one reference to its entity while it is live.
void ACF_ASGN_STORAGE::add_entity_reference(ACF_ASSIGNMENT* a) {
    auto found = m_nodes.find(a);
    if (found == m_nodes.end()) return;
    NODE& node = found->second;
    // Brings the count in line with the assignment's present state, so it can be called after any
    // change and more than once. Despite the name it also gives a reference back, when the
    // assignment is removed or has lost or changed its entity.
    const bool should = !a->is_removed() && !empty_text(a->get_entity_name());
    if (node.counts && (!should || node.counted_entity != a->get_entity_name())) release_entity(a);
    if (should && !node.counts) {
        node.counted_entity = a->get_entity_name();
        node.counts = true;
        ++m_entity_counts[node.counted_entity];
    }
}

void ACF_ASGN_STORAGE::release_entity(ACF_ASSIGNMENT* a) {
    auto found = m_nodes.find(a);
    if (found == m_nodes.end() || !found->second.counts) return;
    NODE& node = found->second;
    // The name remembered in the node is used, not the assignment's current one, which may have
    // changed since it was counted. The entry is erased when its count reaches zero, so the entity
    // list holds only names still in use.
    auto count = m_entity_counts.find(node.counted_entity);
    if (count != m_entity_counts.end() && --count->second <= 0) m_entity_counts.erase(count);
    node.counts = false;
    node.counted_entity.clear();
}

void ACF_ASGN_STORAGE::get_list_of_current_entities(ACF_STRING_LIST* entities) const {
    if (entities == nullptr) return;
    // The counts are held in an ordered map, so the names come out sorted and without duplicates.
    for (const auto& e : m_entity_counts) entities->push_back(e.first);
}

// ---- removing -------------------------------------------------------------------------------------

void ACF_ASGN_STORAGE::cascade_includes(ACF_ASSIGNMENT* removed) {
    // Removing one of these two file assignments also removes whatever was brought in by it,
    // recognized by the matching argument naming the same file. For other variables nothing
    // happens.
    const ACF_VARIABLE_TYPE_ENUM variable = removed->get_type();
    ACF_ARGUMENT_TYPE_ENUM argument;
    if (variable == ACF_VARIABLE_TYPE_VNP_FILE) argument = ACF_ARGUMENT_TYPE_VNP;
    else if (variable == ACF_VARIABLE_TYPE_SIP_FILE) argument = ACF_ARGUMENT_TYPE_SIP;
    else return;
    const std::string file = removed->get_unmodified_value(true);
    // Collected first, since remove_one_assignment can call back into this method, and such a
    // nested cascade should not run in the middle of the walk.
    std::vector<ACF_ASSIGNMENT*> hit;
    for (auto& node : m_assignments) {
        ACF_ASSIGNMENT* a = node.second;
        if (a == removed || a->is_removed() || !a->does_argument_exist(argument)) continue;
        if (same_nocase(a->get_argument_value(argument), file.c_str())) hit.push_back(a);
    }
    // Marked here rather than through each assignment's own removal, which
    // would re-enter the storage with a query for every one of them.
    for (ACF_ASSIGNMENT* a : hit) {
        remove_one_assignment(a);
        storage()->add_to_change_list(a);
    }
}

// Marks the assignment instead of deleting it, so pointers to it stay usable and add_assignment
// can revive it. An always-written variable is not marked; it is set back to its default, or keeps
// its value when there is none.
void ACF_ASGN_STORAGE::remove_one_assignment(ACF_ASSIGNMENT* a) {
    if (a == nullptr) return;
    const ACF_VARIABLE_TYPE_ENUM variable = a->get_type();
    if (acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_ALWAYS_WRITE_TO_FILE)) {
        const char* d = storage()->get_assignment_default_value(variable, a->get_section_identifier(),
                                                               !empty_text(a->get_entity_name()),
                                                               static_cast<DEV_FAMILY_ENUM>(58));
        if (d != nullptr) a->set_value(d);
    } else {
        a->set_remove_status(true);
        m_removal_candidates.insert(a);
    }
    a->set_changed_status(true);
    cascade_includes(a);
    // Comes after the remove status is set, because that status decides whether the entity's count
    // is given up.
    add_entity_reference(a);
}

void ACF_ASGN_STORAGE::remove_assignments(const ACF_MGR_INPUT_PARAMETERS* query, bool is_global, bool is_freeform,
                                          const ACF_STORAGE_FILTERS& filters, ACF_ASSIGNMENT_LIST* coll) {
    normalize_query(query, is_global, is_freeform);
    // A key can be formed only with a target and either a variable or the freeform prefix. Other
    // queries go by the value or through all assignments.
    const bool ranged = !empty_text(m_query.get_to()) &&
                        (m_query.get_variable_type() != ACF_VARIABLE_TYPE_NONE || is_freeform);
    std::vector<ACF_ASSIGNMENT*> hit;
    auto visit = [&](ACF_ASSIGNMENT* a) {
        // The actual value is compared here, so an ignored assignment is matched by what it really
        // holds and not by its default.
        if (!assignment_matches(a, m_query, filters, true, false, is_global, is_freeform)) return false;
        if (m_query.get_skip_non_defaults() && !a->is_default_value()) return false;
        hit.push_back(a);
        return false;
    };
    CANDIDATES candidates;
    if (ranged) {
        walk_key_range(key_of(m_query), m_query, visit);
    } else if (!is_freeform && listed_candidates(nullptr, m_query, false, &candidates)) {
        // Every match of a list variable's value (its actual value) lies in
        // the value's bucket, whatever its key.
        for (ACF_ASSIGNMENT* a : candidates) visit(a);
    } else {
        for (auto& node : m_assignments) visit(node.second);
    }
    for (ACF_ASSIGNMENT* a : hit) {
        if (a->is_removed()) continue;  // taken by an earlier cascade
        // The caller's list receives the direct matches only. Assignments taken along by a cascade
        // are reported through the manager's change list instead.
        if (coll) coll->push_back(a);
        remove_one_assignment(a);
    }
}

void ACF_ASGN_STORAGE::remove_instance_assignments(const char* target, const char* source,
                                                   ACF_ASSIGNMENT_LIST* coll) {
    std::string t, s;
    acf_normalize_node_name(or_empty(target), &t);
    acf_normalize_node_name(or_empty(source), &s);
    // An empty name matches everything in the loop below, so two empty names would remove every
    // assignment, globals included.
    if (t.empty() && s.empty()) return;
    std::vector<ACF_ASSIGNMENT*> hit;
    for (auto& node : m_assignments) {
        ACF_ASSIGNMENT* a = node.second;
        if (a->is_removed()) continue;
        if (!s.empty() && s != a->get_source()) continue;
        if (!t.empty() && t != a->get_target()) continue;
        hit.push_back(a);
    }
    for (ACF_ASSIGNMENT* a : hit) {
        if (a->is_removed()) continue;
        if (coll) coll->push_back(a);
        remove_one_assignment(a);
    }
}

void ACF_ASGN_STORAGE::remove_all_assignments_of_ase_category(ASE_CATEGORY_ENUM category,
                                                              ACF_ASSIGNMENT_LIST* coll) {
    std::vector<ACF_ASSIGNMENT*> hit;
    for (auto& node : m_assignments) {
        ACF_ASSIGNMENT* a = node.second;
        // Defaults stay, and so do variables whose value may not be changed, even though they
        // belong to the category.
        if (a->is_removed() || a->is_default_value() || !a->is_valid_for_ase_category(category)) continue;
        if (acf_test_variable_trait_of(a->get_type(), ACF_VARIABLE_TRAIT_TYPE_VARIABLE_VALUE_CANNOT_BE_CHANGED))
            continue;
        hit.push_back(a);
    }
    for (ACF_ASSIGNMENT* a : hit) {
        if (a->is_removed()) continue;
        if (coll) coll->push_back(a);
        remove_one_assignment(a);
    }
}

void ACF_ASGN_STORAGE::remove_all_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable, ACF_ASSIGNMENT_LIST* coll,
                                                      bool globals, bool instances) {
    // A protected variable is turned away as a whole, before any of its assignments is looked at.
    if (acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_VARIABLE_VALUE_CANNOT_BE_CHANGED)) return;
    std::vector<ACF_ASSIGNMENT*> hit;
    for (auto& node : m_assignments) {
        ACF_ASSIGNMENT* a = node.second;
        if (a->get_type() != variable || a->is_removed() || a->is_default_value()) continue;
        if (a->is_global() ? !globals : !instances) continue;
        hit.push_back(a);
    }
    for (ACF_ASSIGNMENT* a : hit) {
        if (a->is_removed()) continue;
        if (coll) coll->push_back(a);
        remove_one_assignment(a);
    }
}

void ACF_ASGN_STORAGE::remove_all_non_default_assignments() {
    // Unlike the other removals this marks always-written variables as removed too, instead of
    // setting them back to their defaults.
    std::vector<ACF_ASSIGNMENT*> hit;
    for (auto& node : m_assignments)
        if (!node.second->is_default_value() && !node.second->is_removed()) hit.push_back(node.second);
    for (ACF_ASSIGNMENT* a : hit) {
        a->set_remove_status(true);
        m_removal_candidates.insert(a);
        a->set_changed_status(true);
        cascade_includes(a);
        add_entity_reference(a);
    }
}

void ACF_ASGN_STORAGE::destroy(ACF_ASSIGNMENT* a, bool record_deleted) {
    // Takes an assignment out of every index and then frees it. The steps that read the assignment
    // or its node come first, the node goes next to last and the object last. An assignment that
    // is not held here is ignored.
    auto found = m_nodes.find(a);
    if (found == m_nodes.end()) return;
    if (record_deleted) m_deleted_assignments[a] = true;
    m_removal_candidates.erase(a);
    release_entity(a);
    unfile_listed(a, found->second);
    storage()->remove_from_change_list(a);
    delete *found->second.file_entry;
    m_file_order.erase(found->second.file_entry);
    m_assignments.erase(found->second.key_node);
    // The last assignment of the dense list takes the freed place.
    const std::size_t place = found->second.dense_index;
    // Keeps the list dense without shifting: freeing place 1 of five moves the one at place 4
    // there and updates its index. If the freed one is itself the last, it is written onto itself
    // and then popped, which is why its node must still exist at this point.
    m_dense[place] = m_dense.back();
    m_nodes[m_dense[place]].dense_index = static_cast<std::uint32_t>(place);
    m_dense.pop_back();
    m_nodes.erase(found);
    delete a;
}

void ACF_ASGN_STORAGE::purge_removed_assignments() {
    std::vector<ACF_ASSIGNMENT*> doomed;
    // A candidate may have been revived since it was marked, so the status is checked again before
    // it is chosen.
    for (const ACF_ASSIGNMENT* a : m_removal_candidates)
        if (a->is_removed()) doomed.push_back(const_cast<ACF_ASSIGNMENT*>(a));
    // The set is emptied only after the choice is copied out. Walking it while destroy erases from
    // it would invalidate the loop's iterator.
    m_removal_candidates.clear();
    for (ACF_ASSIGNMENT* a : doomed) destroy(a, false);
}

void ACF_ASGN_STORAGE::get_removed_assignments(ACF_ASSIGNMENT_LIST* coll) {
    VX_ASSERT_TEXT(coll != nullptr, "coll != NULL");
    for (auto& node : m_assignments)
        if (node.second->is_removed()) coll->push_back(node.second);
}

bool ACF_ASGN_STORAGE::is_assignment_deleted(const ACF_ASSIGNMENT* a) const {
    // Only deletions that destroy was told to record are known here; those of
    // purge_removed_assignments are not. Null counts as deleted.
    return a == nullptr || m_deleted_assignments.count(a) != 0;
}

// Both walk the dense list of the assignments.
// (They read the bodies' flags directly: they run over every assignment
// at each write.)
void ACF_ASGN_STORAGE::clear_changed_status() {
    for (ACF_ASSIGNMENT* a : m_dense) a->m_impl->changed = 0;
}

// The record names the changed assignments met in an earlier pass, so only their flags need
// clearing. It is used only if it covers the present number of assignments; otherwise all flags
// are cleared.
void ACF_ASGN_STORAGE::clear_changed_status(const ACF_ASGN_CHANGE_RECORD& record) {
    // Every assignment has exactly one file-order entry: a pass that met as
    // many assignments as the index holds met each of them.
    if (!record.taken || record.passed != m_dense.size()) {
        clear_changed_status();
        return;
    }
    for (ACF_ASSIGNMENT* a : record.changed) a->m_impl->changed = 0;
}

bool ACF_ASGN_STORAGE::has_changed_assignments() const {
    // The array is walked in order, the assignments it names lie apart: each
    // is asked for a few places ahead of its flag's test.
    constexpr std::size_t k_ahead = 8;
    const std::size_t n = m_dense.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The bound keeps the index inside the array near its end: with ten assignments only
        // places 8 and 9 are fetched ahead, at i = 0 and 1. The prefetch is a hint and does not
        // change the result.
        if (i + k_ahead < n) __builtin_prefetch(m_dense[i + k_ahead]);
        if (m_dense[i]->m_impl->changed) return true;
    }
    return false;
}

// ---- file order -----------------------------------------------------------------------------------

void ACF_ASGN_STORAGE::add_comment_assignment(const char* comment, const char* file_name) {
    if (comment == nullptr) return;
    // A comment entry has no assignment and appears in the file order alone, so loops over that
    // order must test for null. An empty file name is stored as null.
    auto* entry = new ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT;
    entry->m_comment = copy_text(comment);
    entry->m_file_name = empty_text(file_name) ? nullptr : copy_text(file_name);
    m_file_order.push_back(entry);
}

void ACF_ASGN_STORAGE::remove_comment_lines() {
    for (auto it = m_file_order.begin(); it != m_file_order.end();) {
        if ((*it)->m_assignment == nullptr) {
            delete *it;
            // The entry is deleted before its place is erased, as the list holds bare pointers.
            // erase returns the next position, so the loop advances by itself only for entries it
            // keeps.
            it = m_file_order.erase(it);
        } else {
            ++it;
        }
    }
}

void ACF_ASGN_STORAGE::move_assignment_to_end(ACF_ASSIGNMENT* a) {
    auto found = m_nodes.find(a);
    if (found == m_nodes.end()) return;
    // Splicing moves the list element without copying it, so the iterator stored in the node stays
    // valid and needs no update.
    m_file_order.splice(m_file_order.end(), m_file_order, found->second.file_entry);
}

void ACF_ASGN_STORAGE::get_file_entries(ACF_COMMENT_ASSIGNMENT_LIST* entries, const char* file_name,
                                        bool take_unnamed, bool keep_unchanged, bool* any_changed) {
    VX_ASSERT_TEXT(entries != nullptr, "comment_asgn_list != NULL");
    std::vector<ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT*> selected;
    select_file_entries(&selected, file_name, take_unnamed, keep_unchanged, any_changed);
    entries->assign(selected.begin(), selected.end());
}

void ACF_ASGN_STORAGE::select_file_entries(std::vector<ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT*>* entries,
                                           const char* file_name, bool take_unnamed, bool keep_unchanged,
                                           bool* any_changed) {
    entries->clear();
    const FILE_SELECTION selection = walk_file_entries(
        file_name, take_unnamed, [entries](ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry) { entries->push_back(entry); },
        nullptr);
    // The entries are gathered first, because whether anything changed is known only after the
    // walk. An unchanged selection is then dropped unless the caller wants it. any_changed reports
    // own_changed, a separate result from the one that decides here.
    if (!selection.changed && !keep_unchanged) entries->clear();
    if (any_changed != nullptr) *any_changed = selection.own_changed;
}

bool ACF_ASGN_STORAGE::get_section_assignments(ACF_ASSIGNMENT_LIST* coll, ACF_FILE_CATEGORY_ENUM file_category,
                                               ACF_CATEGORY_SECTION_TYPE_ENUM section_type, const char* identifier,
                                               const char* entity) {
    VX_ASSERT_TEXT(coll != nullptr, "coll != NULL");
    coll->clear();
    for (ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry : m_file_order) {
        ACF_ASSIGNMENT* a = entry->m_assignment;
        if (a == nullptr) continue;
        // Always-written variables are taken even as defaults or when marked removed. For the rest
        // both states keep an assignment out of the section.
        const bool always = acf_test_variable_trait_of(a->get_type(), ACF_VARIABLE_TRAIT_TYPE_ALWAYS_WRITE_TO_FILE);
        if (!always && (a->is_default_value() || a->is_removed())) continue;
        if (a->get_file_category() != file_category) continue;
        if (section_type != 16 && !a->test_section_type_of(section_type)) continue;
        // A null or empty identifier selects only assignments without one; it does not mean any
        // section. The same goes for the entity.
        if (!identifiers_equal(a->get_section_identifier(), identifier)) continue;
        if (!entities_equal(a->get_entity_name(), entity)) continue;
        coll->push_back(a);
    }
    return !coll->empty();
}

bool ACF_ASGN_STORAGE::assignments_exist_for_section(ACF_CATEGORY_SECTION_TYPE_ENUM section_type,
                                                     const char* identifier, ACF_FILE_CATEGORY_ENUM file_category) {
    for (ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry : m_file_order) {
        const ACF_ASSIGNMENT* a = entry->m_assignment;
        if (a == nullptr || a->is_removed()) continue;
        if (section_type != 16 && !a->test_section_type_of(section_type)) continue;
        if (file_category != 21 && a->get_file_category() != file_category) continue;
        // Only assignments that carry an identifier count. An empty identifier from the caller
        // then accepts any of them, unlike in get_section_assignments.
        if (empty_text(a->get_section_identifier())) continue;
        if (!empty_text(identifier) && !same_nocase(identifier, a->get_section_identifier())) continue;
        return true;
    }
    return false;
}

void ACF_ASGN_STORAGE::get_list_of_section_identifiers(ACF_CATEGORY_SECTION_TYPE_ENUM section_type,
                                                       ACF_FILE_CATEGORY_ENUM file_category,
                                                       ACF_STRING_LIST* identifiers, ACF_SEEN_IDENTIFIER_MAP* seen,
                                                       const char* entity) {
    VX_ASSERT_TEXT(identifiers != nullptr, "section_identifiers_list != NULL");
    VX_ASSERT_TEXT(seen != nullptr, "duplicate_section_identifiers_map != NULL");
    std::string wanted = or_empty(entity);
    const char* ws = " \t\r\n";
    // Strips the blanks at both ends. A text made only of blanks has no first non-blank, so all of
    // it is erased; the line below then finds nothing, and npos + 1 wraps to 0, which is harmless
    // on an empty string. An empty result turns the entity test off.
    wanted.erase(0, wanted.find_first_not_of(ws) == std::string::npos ? wanted.size() : wanted.find_first_not_of(ws));
    wanted.erase(wanted.find_last_not_of(ws) + 1);
    for (auto& node : m_assignments) {
        const ACF_ASSIGNMENT* a = node.second;
        if (a->is_removed()) continue;
        if (section_type != 16 && !a->test_section_type_of(section_type)) continue;
        if (file_category != 21 && a->get_file_category() != file_category) continue;
        if (empty_text(a->get_section_identifier())) continue;
        if (!wanted.empty() && wanted != or_empty(a->get_entity_name())) continue;
        // The map belongs to the caller, so duplicates are suppressed across several calls that
        // share it and not just within this one. New identifiers come in the multimap's key order.
        if (seen->emplace(a->get_section_identifier(), 1).second) identifiers->push_back(a->get_section_identifier());
    }
}

// ---- checks ---------------------------------------------------------------------------------------

bool ACF_ASGN_STORAGE::verify_invariants(std::string* why) const {
    // Checks that the indexes agree and stops at the first mismatch, whose text goes to why if the
    // caller gave one. Nothing is repaired.
    auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    if (m_nodes.size() != m_assignments.size()) return fail("key nodes and assignments differ in number");
    if (m_dense.size() != m_nodes.size()) return fail("the dense list and the assignments differ in number");
    for (std::size_t i = 0; i < m_dense.size(); ++i) {
        auto node = m_nodes.find(m_dense[i]);
        // Equal sizes plus each place agreeing with its node's index mean that every assignment
        // stands in the dense list exactly once.
        if (node == m_nodes.end() || node->second.dense_index != i)
            return fail("the dense list names an assignment out of place");
    }
    size_t entries = 0;
    for (const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry : m_file_order) {
        if (entry->m_assignment == nullptr) continue;
        ++entries;
        auto found = m_nodes.find(entry->m_assignment);
        if (found == m_nodes.end()) return fail("a file-order entry names an assignment the index does not hold");
        // Each assignment must link back to the very entry that names it, so two entries cannot
        // share an assignment. Together with the count below this makes entries and assignments
        // one to one.
        if (*found->second.file_entry != entry) return fail("an assignment's file-order link is stale");
    }
    if (entries != m_assignments.size()) return fail("assignments and file-order entries differ in number");
    // The counts are built again from the live assignments and compared as whole maps, which also
    // exposes an entity left behind with a zero count.
    std::map<std::string, int> recount;
    for (const auto& node : m_assignments) {
        const ACF_ASSIGNMENT* a = node.second;
        auto found = m_nodes.find(a);
        if (found == m_nodes.end() || found->second.key_node->second != a) return fail("a key node is stale");
        if (!a->is_removed() && !empty_text(a->get_entity_name())) ++recount[a->get_entity_name()];
    }
    if (recount != m_entity_counts) return fail("entity counts differ from a recount");
    std::size_t bucketed = 0;
    for (const auto& bucket : m_value_buckets) bucketed += bucket.second.size();
    std::size_t listed = 0, apart = 0;
    for (const auto& entry : m_nodes) {
        const ACF_ASSIGNMENT* a = entry.first;
        const NODE& node = entry.second;
        const bool listed_node = node.listed_bucket != nullptr;
        // Three signs of being filed must agree: the node's bucket link, the variable being a list
        // variable, and the flag on the assignment's body.
        if (listed_node != is_list_variable(a->get_type()) || listed_node != (a->m_impl->listed != 0))
            return fail("a list variable's assignment is not filed by its value");
        if (!listed_node) continue;
        ++listed;
        // Catches a value that changed without refile_listed being called afterwards.
        if (node.listed_bucket->first != bucket_of(a->get_type(), a->get_unmodified_value(true)))
            return fail("a list variable's assignment is filed under a value it no longer has");
        auto bucket = m_value_buckets.find(node.listed_bucket->first);
        if (bucket == m_value_buckets.end() || &*bucket != node.listed_bucket ||
            std::find(bucket->second.begin(), bucket->second.end(), a) == bucket->second.end())
            return fail("a list variable's assignment is missing from its value bucket");
        const bool unsure =
            a->is_ignored() || !a->test_target_type_of(static_cast<ACF_FILE_CATEGORY_TARGET_TYPE_ENUM>(3));
        if (unsure != node.unsure) return fail("a list variable's assignment is kept apart by a stale state");
        if (unsure) {
            ++apart;
            auto set = m_unsure_listed.find(static_cast<int>(a->get_type()));
            if (set == m_unsure_listed.end() || set->second.count(const_cast<ACF_ASSIGNMENT*>(a)) == 0)
                return fail("a list variable's assignment is missing from those kept apart");
        }
    }
    std::size_t kept_apart = 0;
    for (const auto& set : m_unsure_listed) kept_apart += set.second.size();
    // Every filed assignment was found in its own bucket and set above. Equal totals then rule out
    // extra or repeated names left in the buckets or in the sets kept apart.
    if (bucketed != listed || kept_apart != apart) return fail("the value index names assignments the index does not hold");
    return true;
}
