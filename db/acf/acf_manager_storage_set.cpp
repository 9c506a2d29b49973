// The revision storage's assignment operations: setting with its side
// effects, the top-level entity, change times, legality checks, queries and
// removals.
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "acf_argument_legality.h"
#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_context.h"
#include "acf_family_info.h"
#include "acf_family_selection.h"
#include "acf_manager_storage_real.h"
#include "acf_maps.h"
#include "acf_msgs.h"
#include "acf_string_helpers.h"
#include "basicutil.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "widetime.h"

namespace {

using RM = ACF_REVISION_MANAGER;

// Treats null and "" alike, so callers need not tell an unset text from an empty one. Where the
// difference matters, as for a null value in set_assignment, the pointer is tested directly.
bool non_empty(const char* t) { return t != nullptr && *t != '\0'; }
// Gives strcmp, std::string and similar users a readable text, since none of them accepts null.
const char* or_empty(const char* t) { return t ? t : ""; }

// The variable's trait decides whether case counts: "Top" and "top" are equal for one variable and
// a change of value for another. Null compares equal to "".
bool values_equal(ACF_VARIABLE_TYPE_ENUM variable, const char* a, const char* b) {
    return acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE)
               ? std::strcmp(or_empty(a), or_empty(b)) == 0
               : strcasecmp(or_empty(a), or_empty(b)) == 0;
}

// An empty text passes, because the loop finds nothing to refuse. The loop stops before the
// terminator, which strchr would otherwise report as found in the allowed set.
bool only_of(const char* text, const char* allowed) {
    for (const char* p = text; *p; ++p)
        if (std::strchr(allowed, *p) == nullptr) return false;
    return true;
}

// A text made up of white space alone yields "". That case returns early because substr throws
// when given npos as its start.
std::string trimmed(const std::string& s) {
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// A double: an optional leading minus, digits and at most one '.', with a
// digit somewhere.
bool is_double_text(const char* v) {
    const char* p = v;
    if (*p == '-') ++p;
    // The digit flag is what refuses "-", "." and "-.", whose characters are all acceptable one by
    // one. "-1.5" and ".5" pass, while "1e3" and "+1" stop at a character that is not allowed.
    bool digit = false, dot = false;
    for (; *p; ++p) {
        if (*p >= '0' && *p <= '9') digit = true;
        else if (*p == '.' && !dot) dot = true;
        else return false;
    }
    return digit;
}

// Value type 7 counts in nanoseconds and everything else in megahertz, so a caller must have
// limited the type to 7 or 8 first.
BIG_TIME::TIME_UNIT unit_of(int value_type) { return value_type == 7 ? BIG_TIME::NANOSECOND : BIG_TIME::MEGAHERTZ; }

// A bare number of a time or frequency gets the default unit.
bool add_default_unit(int value_type, std::string& v) {
    // One letter is enough to leave v untouched: "5 ns" returns false, while " 5 " is trimmed to
    // "5" and gets the unit. An empty text would pass this test and become a bare unit, so callers
    // rule out empty values beforehand.
    if (!only_of(v.c_str(), "-0123456789. \t\r\n")) return false;
    v = trimmed(v) + BIG_TIME::get_time_unit_string(unit_of(value_type));
    return true;
}

// The status of the first text of a query that holds a control character
// other than TAB (one settings-file line per command), or 0.
RM::ERROR_STATUS control_character_status(const ACF_MGR_INPUT_PARAMETERS& p, bool is_freeform) {
    // The order of the tests decides which error is reported when several texts are bad: with a
    // control character in both the value and the target name, the result is ILLEGAL_VALUE.
    if (acf_has_control_character(p.get_value_string())) return RM::ILLEGAL_VALUE;
    if (acf_has_control_character(p.get_from())) return RM::ILLEGAL_SOURCE_NAME;
    if (acf_has_control_character(p.get_to())) return RM::ILLEGAL_TARGET_NAME;
    if (acf_has_control_character(p.get_entity_name())) return RM::ILLEGAL_ENTITY_NAME;
    if (acf_has_control_character(p.get_section_identifier())) return RM::ILLEGAL_SECTION_ID;
    if (acf_has_control_character(p.get_variable_string()))
        return is_freeform || p.get_variable_type() == ACF_VARIABLE_TYPE_NONE ? RM::ILLEGAL_FREEFORM_VARIABLE
                                                                               : RM::ILLEGAL_VARIABLE;
    // Arguments come last and share one status, whichever argument holds the character.
    ACF_QUERY_ARGUMENTS args(p);
    for (const std::string& v : args.values)
        if (acf_has_control_character(v.c_str())) return RM::ILLEGAL_ARGUMENT;
    return RM::NO_ERROR_STATUS;
}

}  // namespace

// ---- change times, lists ------------------------------------------------------------------------------

void ACF_MANAGER_STORAGE_REAL::update_change_times(ACF_ASSIGNMENT* a) {
    // Accepts null, so results of lookups and of top-level changes can be passed on without a
    // test.
    if (a == nullptr) return;
    const int64_t now = gen_current_time();
    // Slot 5 is used for an assignment that names an entity and for one that matches none of the
    // traits. Without an entity, the lowest matching trait wins: traits 2 and 4 together stamp
    // slot 2 alone.
    int c = 5;
    if (!non_empty(a->get_entity_name())) {
        for (int t = 1; t <= 5; ++t)
            if (a->test_category_trait_of(static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(t))) {
                c = t;
                break;
            }
    }
    m_category_change_times[c] = now;
    // Slot 0 is stamped by the variable's categories, the others through the trait map. One
    // assignment can stamp several feature slots, unlike the single category slot above. Map keys
    // outside 0 to 9 are skipped so that they cannot index past the slots.
    if (acf_variable_has_ase_categories(a->get_type())) m_feature_change_times[0] = now;
    if (const ACF_FEATURE_TO_TRAIT_MAP* map = acf_get_feature_to_trait_map())
        for (const auto& ft : *map)
            if (a->test_trait_of(ft.second) && ft.first >= 0 && ft.first < 10) m_feature_change_times[ft.first] = now;
}

// Works on the list it is given, so a caller whose list already held entries passes a copy of the
// new tail instead.
void ACF_MANAGER_STORAGE_REAL::update_change_times_of_coll(const ACF_ASSIGNMENT_LIST* coll) {
    if (coll == nullptr) return;
    for (ACF_ASSIGNMENT* a : *coll) update_change_times(a);
}

// Counterpart of the path appending in apply_side_effects: without it, a library directory would
// stay on the project's paths after its assignment was removed. Other variable types in the list
// are passed over.
void ACF_MANAGER_STORAGE_REAL::remove_library_paths_of_coll(const ACF_ASSIGNMENT_LIST* coll) {
    if (coll == nullptr) return;
    for (ACF_ASSIGNMENT* a : *coll)
        if (a && (a->get_type() == ACF_VARIABLE_TYPE_NONDEFAULT_LIBS || a->get_type() == ACF_VARIABLE_TYPE_SEARCH_PATH))
            gen_remove_project_library_paths(std::string(a->get_unmodified_value(false)).c_str());
}

// Defaults of a context are instantiated once; no revision defaults are held
// yet, so only the context is recorded.
void ACF_MANAGER_STORAGE_REAL::apply_context_defaults(const char* entity, const char* section_identifier,
                                                      ACF_CATEGORY_SECTION_TYPE_ENUM section_type, bool changed,
                                                      bool with_entity_context) {
    // Records the entity on its own before the entity with its section. The inner call passes
    // false for with_entity_context, which ends the recursion after one level.
    if (non_empty(entity) && with_entity_context)
        apply_context_defaults(entity, nullptr, static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(16), changed, false);
    // With neither an entity nor a section there is no context to record.
    if (!non_empty(entity) && !non_empty(section_identifier)) return;
    // "?" stands in for a missing part: entity "top" without a section and with type 16 gives
    // "top,?,16". The section type is part of the key, so one identifier used with two types makes
    // two contexts.
    const std::string key = std::string(non_empty(entity) ? entity : "?") + "," +
                            (non_empty(section_identifier) ? section_identifier : "?") + "," +
                            std::to_string(static_cast<int>(section_type));
    // emplace leaves an existing key alone, so recording the same context again has no effect.
    m_instantiated_contexts.emplace(key, 1);
}

// ---- top-level entity ------------------------------------------------------------------------------

ACF_ASSIGNMENT* ACF_MANAGER_STORAGE_REAL::apply_default_value(const char* entity_name) {
    // Records the top-level entity's name and keeps the one global ROOT assignment in step with
    // it. Despite its name, the method changes an existing assignment into an explicit one; a
    // default is made only when none exists yet.
    m_last_error_status = RM::NO_ERROR_STATUS;
    if (!is_write_locked_outside_broadcast()) {
        m_last_error_status = RM::WRITE_LOCK_REQUIRED;
        return nullptr;
    }
    // An empty or null name falls back to the revision's name. The removal paths rely on this by
    // passing "" to reset the top-level entity.
    const std::string name = non_empty(entity_name) ? entity_name : m_revision_name;
    m_top_level_entity_name = name;
    ACF_ASSIGNMENT* a = indexes()->get_global_assignment_of_type(ACF_VARIABLE_TYPE_ROOT);
    if (a != nullptr) {
        // An equal value returns before the change flag, the change times and the change list are
        // touched, so setting the same top-level entity twice leaves no trace of a change.
        if (values_equal(ACF_VARIABLE_TYPE_ROOT, a->get_unmodified_value(false), name.c_str())) return a;
        // Arguments belong to the old value and are dropped before the new one is stored.
        a->clear_arguments();
        a->set_value(name.c_str());
        a->set_default_status(false);
        a->set_changed_status(true);
        update_change_times(a);
        add_to_change_list(a);
        return a;
    }
    ACF_MGR_INPUT_PARAMETERS& q = m_scratch_params[9];
    // The scratch record keeps its contents between calls and has to be emptied first, or fields
    // of the previous call would end up in the new assignment.
    q.reset();
    q.set_variable_type(ACF_VARIABLE_TYPE_ROOT);
    q.set_value_string(name.c_str());
    // The flags add it as a global default that is not freeform and not marked changed, and
    // without reuse of an earlier assignment.
    return indexes()->add_assignment(&q, true, true, false, false, true);
}

// Sets the top-level entity and, on a real rename, moves the assignments made under the old entity
// name to the new one. Returns the ROOT assignment, or null without a write lock.
ACF_ASSIGNMENT* ACF_MANAGER_STORAGE_REAL::change_top_level_entity(const char* entity_name, bool post_message) {
    if (!is_write_locked()) return nullptr;
    // Has to be copied here, because apply_default_value overwrites m_top_level_entity_name.
    std::string old_name = m_top_level_entity_name;
    std::string new_name = non_empty(entity_name) ? entity_name : m_revision_name;
    // One leading '|' is removed from both names so that "|top" and "top" do not count as a
    // rename. A lone "|" is kept, since removing it would leave no name.
    if (new_name.size() >= 2 && new_name[0] == '|') new_name.erase(0, 1);
    if (old_name.size() >= 2 && old_name[0] == '|') old_name.erase(0, 1);
    ACF_ASSIGNMENT* root = apply_default_value(new_name.c_str());
    // An empty old name means that no top-level entity was recorded before, so there is nothing to
    // move.
    if (new_name != old_name && !old_name.empty()) {
        ACF_ASSIGNMENT_LIST all;
        // The assignments are collected before the loop, which removes and adds assignments and so
        // must not walk the indexes themselves. Neutral filters are used in place of the storage's
        // current ones, whose settings would otherwise decide what gets moved.
        indexes()->get_all_assignments(acf_neutral_filters(), true, false, true, true, true, &all);
        ACF_REVISION_MANAGER* rm = get_acf_revision_manager();
        for (ACF_ASSIGNMENT* a : all) {
            VX_ASSERT_TEXT(a != nullptr, "asgn != NULL");
            // The match is exact and case sensitive; assignments of other entities, and those
            // without an entity, stay as they are.
            if (std::strcmp(or_empty(a->get_entity_name()), old_name.c_str()) != 0) continue;
            ACF_MGR_INPUT_PARAMETERS q;
            // Everything needed to set the assignment again is read before it is removed. After
            // remove_assignment the loop works from q, freeform and global and no longer touches
            // a.
            a->fill_in_input_parameter(&q);
            const bool freeform = a->get_type() == ACF_VARIABLE_TYPE_NONE;
            const bool global = a->is_global();
            remove_assignment(&q);
            // The entity name changes only after the removal, because the removal has to find the
            // assignment under its old name.
            q.set_entity_name(new_name.c_str());
            if (freeform) rm->set_freeform_assignment(&q);
            else if (global) rm->set_global_assignment(&q);
            else rm->set_instance_assignment(&q);
        }
        // This stands inside the rename test, so setting the same name again, or the first name of
        // all, posts no message.
        if (post_message && post_messages()) {
            MSG_POST* m = acf_new_msg_iacf_top_level_entity_changed(new_name.c_str());
            post_or_keep(m);
        }
    }
    return root;
}

// ---- setting ------------------------------------------------------------------------------------------

void ACF_MANAGER_STORAGE_REAL::replace_arguments(ACF_ASSIGNMENT* a, const ACF_MGR_INPUT_PARAMETERS& q) {
    // Clearing first makes the result depend on the query alone: an argument that the new setting
    // leaves out disappears instead of lingering from the earlier one.
    a->clear_arguments();
    ACF_QUERY_ARGUMENTS args(q);
    for (size_t i = 0; i < args.types.size(); ++i) {
        const ACF_ARGUMENT_TYPE_ENUM t = args.types[i];
        // Unsuitable arguments are skipped silently here. This matters for duplicates, whose
        // arguments check_assignment_legality does not examine.
        if (!a->is_argument_valid(t)) continue;
        // The two sides must agree: an argument that requires a value is skipped when it is empty,
        // and a plain flag is skipped when it carries a value.
        if (acf_does_argument_require_value(t) != !args.values[i].empty()) continue;
        a->add_argument(t, args.values[i].c_str());
    }
}

ACF_ASSIGNMENT* ACF_MANAGER_STORAGE_REAL::set_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                                         bool is_default, bool is_global, bool is_freeform,
                                                         bool mark_changed, ACF_ASSIGNMENT_LIST* change_coll,
                                                         bool check_legality, bool no_reuse,
                                                         bool renew_default_status, bool force) {
    // Normalizes the value, checks it, then revives, updates or adds an assignment, and finally
    // applies its side effects. Returns null on refusal, and also when a null value removed the
    // matching assignment. The steps depend on their order: comparison and lookup need the
    // normalized value, and side effects need the stored assignment.
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    // A local copy: nested sets (FAMILY, the top-level rename) reuse the
    // storage's work records.
    ACF_MGR_INPUT_PARAMETERS P(*input_parameters);
    m_last_error_status = RM::NO_ERROR_STATUS;
    // stamp decides whether change times move at the end. was_removed remembers a revival, which
    // counts as a change even with an equal value. truncated forces the changed flag when the
    // stored value differs from the one given.
    bool stamp = true, was_removed = false, truncated = false;
    if (!is_write_locked_outside_broadcast()) {
        m_last_error_status = RM::WRITE_LOCK_REQUIRED;
        return nullptr;
    }
    const ACF_VARIABLE_TYPE_ENUM variable = P.get_variable_type();
    // A locked variable returns null with the status still at NO_ERROR_STATUS, so a caller cannot
    // recognize this case by the status alone.
    if (!force && variable != ACF_VARIABLE_TYPE_NONE &&
        acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_VARIABLE_VALUE_CANNOT_BE_CHANGED))
        return nullptr;
    {
        std::vector<ACF_ARGUMENT_TYPE_ENUM> types;
        P.get_argument_types(&types);
        bool has_vnp = false;
        for (ACF_ARGUMENT_TYPE_ENUM t : types) has_vnp = has_vnp || t == ACF_ARGUMENT_TYPE_VNP;
        // The message does not stop the assignment; processing goes on after it.
        if (!is_default && is_global && has_vnp &&
            acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_DISALLOW_GLOBAL_ASSIGNMENT_IN_VNP))
            m_last_error_status = post_storage_error(RM::GLOBAL_ASSIGNMENT_IN_INCLUDE_FILE, nullptr, -1, &P, nullptr,
                                                     nullptr, false);
    }
    // A line break or another control character would split the settings
    // file's line: refused whatever the caller asked to check.
    if (const RM::ERROR_STATUS bad = control_character_status(P, is_freeform)) {
        // The status is assigned twice on purpose of the result: whatever post_storage_error
        // returns, the caller sees the specific reason found by the check.
        m_last_error_status = post_storage_error(bad, nullptr, -1, &P, nullptr, nullptr, true);
        m_last_error_status = bad;
        return nullptr;
    }
    if (variable != ACF_VARIABLE_TYPE_NONE && P.get_value_string() != nullptr) {
        const int vt = acf_get_value_type(variable);
        std::string v = P.get_value_string();
        // Integers lose their fraction before they are checked and compared. "3.7" becomes "3"
        // with a warning, while "3.00" and "3." become "3" silently because nothing but zeros is
        // lost.
        if (vt == 4) {
            const size_t dot = v.find('.');
            if (dot != std::string::npos) {
                const bool lossy = v.find_first_not_of('0', dot + 1) != std::string::npos;
                const std::string cut = v.substr(0, dot);
                if (lossy && post_messages())
                    acf_post_and_delete_message(acf_new_msg_wacf_int_value_truncated(v.c_str(), cut.c_str()),
                                                nullptr);
                P.set_value_string(cut.c_str());
            }
        } else if ((vt == 7 || vt == 8) && !v.empty()) {
            // The unit comes first, since the truncation test and the canonical form below work on
            // a time or frequency with its unit. For type 7, "5" becomes 5 nanoseconds.
            if (add_default_unit(vt, v)) P.set_value_string(v.c_str());
            // Defaults are exempt from shortening and from its message.
            if (!is_default) {
                std::string shortened;
                if (BIG_TIME::will_value_be_truncated(v.c_str(), &shortened)) {
                    if (post_messages())
                        acf_post_and_delete_message(
                            acf_new_msg_wacf_truncating_time_frequency_value(
                                or_empty(acf_get_variable_user_name(variable)), v.c_str(), shortened.c_str()),
                            nullptr);
                    v = shortened;
                    P.set_value_string(v.c_str());
                    truncated = true;
                }
            }
            // Done last, so that the comparison with the stored value further down sees one
            // spelling. Otherwise the same time written in two ways would look like a change.
            if (acf_convert_time_value_to_canonical_form(v)) P.set_value_string(v.c_str());
        }
    }
    if (const char* renamed = acf_convert_old_value_to_new(variable, P.get_value_string(), static_cast<DEV_FAMILY_ENUM>(58)))
        P.set_value_string(renamed);
    // The final text is held apart from P, and V_null keeps what or_empty hides: a null value asks
    // for removal, while an empty one is still a value.
    const std::string V_text = or_empty(P.get_value_string());
    const bool V_null = P.get_value_string() == nullptr;
    {
        // A null result means that the section is not to be kept, and it is cleared from the
        // working copy. The caller's record stays as it was.
        const char* s = acf_drop_own_name_value(this, variable, input_parameters->get_section_identifier());
        const std::string kept = or_empty(s);
        P.set_section_identifier(s ? kept.c_str() : nullptr);
    }
    bool ok = true;
    if (check_legality) {
        ok = check_assignment_legality(&P, is_global, is_freeform);
        // A refused entity or section gets a second try without the section identifier. If that
        // passes, the assignment is stored without the section, because P itself was changed.
        if ((m_last_error_status == RM::ILLEGAL_ENTITY_NAME || m_last_error_status == RM::ILLEGAL_SECTION_ID) &&
            non_empty(P.get_section_identifier())) {
            P.set_section_identifier(nullptr);
            ok = check_assignment_legality(&P, is_global, is_freeform);
        }
        // DUPLICATE_FOUND is not a refusal here: it says that a matching assignment exists, and
        // that one is looked up and updated below.
        if (!ok && m_last_error_status != RM::DUPLICATE_FOUND) {
            m_last_error_status = post_storage_error(m_last_error_status, nullptr, -1, &P, nullptr, nullptr, true);
            // Makes sure that a null return after a failed check carries an error, even if posting
            // the message reported none.
            if (m_last_error_status == RM::NO_ERROR_STATUS) m_last_error_status = RM::ILLEGAL_VALUE;
            return nullptr;
        }
    }
    ACF_ASSIGNMENT* R = nullptr;
    if (variable == ACF_VARIABLE_TYPE_ROOT) {
        // A top-level change may have to rename assignments of the old entity, so it bypasses the
        // ordinary lookup. Change marking and the change list are handled in apply_default_value.
        R = change_top_level_entity(V_text.c_str(), true);
        if (R == nullptr) return nullptr;
    } else {
        // K is the lookup key and P keeps the full data to store. Unless the file category test
        // below holds, the value is left out of the key: an assignment holding "4" can then be
        // found when "8" is set, and is updated instead of joined by a second one.
        ACF_MGR_INPUT_PARAMETERS K(P);
        if (!is_freeform) K.set_variable_string(nullptr);
        const bool has_entity = non_empty(P.get_entity_name());
        const bool has_section = non_empty(P.get_section_identifier());
        if (!acf_test_file_category_target_type(variable, static_cast<ACF_FILE_CATEGORY_TARGET_TYPE_ENUM>(3),
                                                has_entity, has_section))
            K.set_value_string(nullptr);
        // A disabled assignment is the one set again (its value and state
        // change): it is looked up by its own value, not its default's.
        ACF_ASSIGNMENT* existing = find_assignment(&K, is_global, is_freeform, has_entity || has_section, true);
        ACF_ASSIGNMENT* A = existing;
        const bool synchronizing = (m_status_flags & SYNCHRONIZING) != 0;
        const bool loaded = (m_status_flags & LOADED) != 0;
        // Once the revision is loaded, an earlier assignment, possibly a removed one, may be taken
        // back. Variables with the DONT_REUSE_REMOVED_ASSIGNMENT trait are excluded, except while
        // synchronizing.
        if (loaded && (synchronizing ||
                       !acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_DONT_REUSE_REMOVED_ASSIGNMENT))) {
            ACF_ASSIGNMENT* r = indexes()->find_assignment_to_update(&P, get_filters(),
                                                                     get_allow_ignored_assignments_filter(), is_global,
                                                                     is_freeform, true);
            // A default takes no removed assignment of the user's back: that
            // one stays removed, and out of the file.
            if (r != nullptr && is_default && !r->is_default_value()) r = nullptr;
            if (r != nullptr) {
                bool take_r = true;
                if (synchronizing) {
                    r->set_changed_status(false);
                    stamp = false;
                } else if (r->is_removed() && existing != nullptr) {
                    take_r = false;
                } else {
                    was_removed = r->is_removed();
                    r->set_changed_status(true);
                }
                if (take_r) {
                    // Reviving is more than clearing the flag: family-dependent defaults, the
                    // transient mode and the entity reference are brought up to date too, after
                    // which r replaces the assignment found by the key.
                    r->set_remove_status(false);
                    // A re-read line that is still in the file is no change
                    // (reviving it marks it changed).
                    if (synchronizing) r->set_changed_status(false);
                    update_family_dependent_defaults(r);
                    r->set_transient(get_transient_assignments_mode());
                    indexes()->add_entity_reference(r);
                    A = r;
                }
            }
        }
        // A null value turns the call into a removal. The removed assignments go to the caller's
        // list if there is one. A stays null afterwards, so the code goes on to the branch that
        // adds an assignment.
        if (A != nullptr && V_null) {
            ACF_ASSIGNMENT_LIST own;
            remove_matching_assignments(&P, is_global, is_freeform, change_coll ? change_coll : &own);
            A = nullptr;
        }
        if (A != nullptr) {
            // Compared with the value as stored, under the variable's own case rule.
            const bool equal = values_equal(variable, V_text.c_str(), A->get_unmodified_value(false));
            if (equal) {
                // An equal value moves the change times only if it brought a removed assignment
                // back. While synchronizing a loaded revision, stamp keeps what was decided above.
                if (!(synchronizing && loaded)) stamp = was_removed;
                // A default taken over by a line of a file is no change of
                // its own: the changed flag stays as mark_changed says, so
                // that the line's text is written back as read.
                if (renew_default_status) {
                    // Changing the default status can touch the changed flag, so the flag is saved
                    // first and then set to the old state or mark_changed.
                    const bool was_changed = A->has_changed();
                    if (A->set_default_status(is_default)) A->set_changed_status(was_changed || mark_changed);
                }
                if (A->is_transient() || !loaded || synchronizing) {
                    // Moving to the end makes the order of assignments follow the order in which
                    // they were set or read, so a file read again keeps the order of its lines.
                    indexes()->move_assignment_to_end(A);
                    A->set_transient(get_transient_assignments_mode());
                }
                std::vector<ACF_ARGUMENT_TYPE_ENUM> carried;
                A->get_arguments(&carried);
                ACF_QUERY_ARGUMENTS q_args(P);
                // Skipped when neither side has arguments. If only the stored assignment has some,
                // the call is still needed, as it clears them.
                if (!q_args.types.empty() || !carried.empty()) {
                    // Arguments given again are no change of their own.
                    const bool was_changed = A->has_changed();
                    replace_arguments(A, P);
                    A->set_changed_status(was_changed || mark_changed);
                }
            } else {
                // Has to be read before set_default_status(false) below, which would lose the
                // answer. A former default moves to the end like a newly set assignment.
                const bool d = A->is_default_value();
                A->set_value(V_text.c_str());
                A->set_default_status(false);
                if (A->is_transient() || d || synchronizing) {
                    indexes()->move_assignment_to_end(A);
                    A->set_transient(get_transient_assignments_mode());
                }
                replace_arguments(A, P);
                // Set last: replacing the arguments marks a change of its
                // own, and a line read from a file (mark_changed false) keeps
                // its text as read.
                A->set_changed_status(mark_changed || truncated);
            }
            R = A;
        } else {
            // A shortened value counts as changed even when the caller asked for no marking, since
            // the text to be written differs from the text given.
            R = indexes()->add_assignment(&P, is_default, is_global, is_freeform, mark_changed || truncated, no_reuse);
            if (R == nullptr) return nullptr;
            if (!is_default && (has_entity || has_section)) {
                // Without a section the type is 16. With one, it is the first type from 0 to 15
                // that the new assignment matches, or 15 if it matches none.
                int section_type = 16;
                if (has_section) {
                    section_type = 15;
                    for (int t = 0; t <= 15; ++t)
                        if (R->test_section_type_of(static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(t))) {
                            section_type = t;
                            break;
                        }
                }
                apply_context_defaults(P.get_entity_name(), P.get_section_identifier(),
                                       static_cast<ACF_CATEGORY_SECTION_TYPE_ENUM>(section_type), mark_changed, true);
            }
        }
    }
    // R is non-null here, as each path that yields null has returned. The assignment is already
    // stored, so nested sets made by the side effects can find it.
    apply_side_effects(R, &P, is_default);
    if (change_coll != nullptr) change_coll->push_back(R);
    // Comes last, so the stamp is taken after scripts and nested sets have finished.
    if (stamp) update_change_times(R);
    return R;
}

void ACF_MANAGER_STORAGE_REAL::apply_side_effects(ACF_ASSIGNMENT* R, ACF_MGR_INPUT_PARAMETERS* P, bool is_default) {
    const ACF_VARIABLE_TYPE_ENUM variable = R->get_type();
    // A copy, which stays valid while scripts and nested sets below change assignments.
    const std::string value = R->get_unmodified_value(true);
    ACF_REVISION_MANAGER* rm = get_acf_revision_manager();
    switch (variable) {
        // The catalogue's default of these ("Off") names no directory: only
        // a value the revision sets becomes a path of the project.
        case ACF_VARIABLE_TYPE_NONDEFAULT_LIBS:
        case ACF_VARIABLE_TYPE_SEARCH_PATH:
            // The removal side is remove_library_paths_of_coll, which takes the directory off the
            // paths again.
            if (!is_default) gen_append_project_library_paths(value.c_str());
            break;
        case ACF_VARIABLE_TYPE_PROJECT_OUTPUT_DIRECTORY:
            if (!is_default) gen_set_project_output_directory(value.c_str());
            break;
        // Scripts and include files run only with Tcl enabled, never for a
        // default, nor while a default-settings file, a CSV import or a
        // conversion sets them.
        case ACF_VARIABLE_TYPE_SOURCE_TCL_SCRIPT:
        case ACF_VARIABLE_TYPE_VNP_FILE:
        case ACF_VARIABLE_TYPE_SIP_FILE:
            if (get_option_flag() && !is_default && !is_script_evaluation_suspended())
                evaluate_tcl_file(value.c_str(),
                                  variable == ACF_VARIABLE_TYPE_VNP_FILE   ? TCL_VNP_FILE
                                  : variable == ACF_VARIABLE_TYPE_SIP_FILE ? TCL_SIP_FILE
                                                                           : TCL_SCRIPT_FILE,
                                  P);
            break;
        case ACF_VARIABLE_TYPE_DEVICE:
            if (dstr_exists_dev_part_enum_by_string(value.c_str())) {
                // m_part must be set before the nested FAMILY assignment below. That assignment is
                // checked against m_part, and with the old part it would be taken for a conflict
                // and not adopted.
                m_part = dstr_get_dev_part_enum_by_string(value.c_str());
                const DEV_FAMILY_ENUM f = acf_family_of_part(m_part);
                // Value 58 on either side rules out a conflict. The message is posted only if the
                // recorded family was set explicitly; a family that came from a default gives way
                // silently. In both cases FAMILY then follows the part.
                if (m_family != 58 && m_family != f && f != 58) {
                    if (!m_family_flag)
                        m_last_error_status = post_storage_error(RM::DEVICE_FAMILY_CONFLICT, nullptr, -1, P,
                                                                 dstr_get_user_string(m_family), nullptr, false);
                    ACF_MGR_INPUT_PARAMETERS q;
                    q.set_variable_type(ACF_VARIABLE_TYPE_FAMILY);
                    q.set_value_string(dstr_get_user_string(f));
                    ACF_ASSIGNMENT* set = rm->set_global_assignment(&q);
                    (void)set;
                }
            } else if (strcasecmp(value.c_str(), "AUTO") == 0) {
                // With the generic part, the FAMILY branch below accepts whichever known family is
                // set.
                m_part = DEV_PART_GENERIC;
            } else {
                // An unknown part name leaves m_part and m_family as they were; the assignment
                // itself has already been stored.
                m_last_error_status = post_storage_error(RM::INVALID_PART, nullptr, -1, P, value.c_str(), nullptr, false);
            }
            break;
        default: break;
    }
    if (R->does_argument_exist(ACF_ARGUMENT_TYPE_FAMILY)) {
        // Resolves the FAMILY argument's text to its enum value; a name that cannot be resolved is
        // reported with the argument's text.
        if (!R->set_family_enum()) {
            m_last_error_status = post_storage_error(RM::INVALID_FAMILY, nullptr, -1, P,
                                                     R->get_argument_value(ACF_ARGUMENT_TYPE_FAMILY), nullptr, false);
        } else if ((m_mode_flags & READING_FILE) != 0 && !is_default && R->get_family_enum() != 58) {
            m_last_error_status = post_storage_error(RM::INVALID_FAMILY_OPTION, nullptr, -1, P, nullptr, nullptr, false);
        }
    }
    if (variable == ACF_VARIABLE_TYPE_FAMILY) {
        if (dstr_exists_dev_family_enum_by_string(value.c_str())) {
            const DEV_FAMILY_ENUM f = dstr_get_dev_family_enum_by_string(value.c_str());
            // The generic part belongs to no particular family, so 58 is used for it instead of
            // asking for the part's family.
            const DEV_FAMILY_ENUM p = m_part == DEV_PART_GENERIC ? static_cast<DEV_FAMILY_ENUM>(58) : acf_family_of_part(m_part);
            if (m_part != DEV_PART_GENERIC && f != p) {
                // While a file is being read, the part wins over the family: a FAMILY line that
                // contradicts the known part is reported, and FAMILY is set back to the part's own
                // family. That nested set has f equal to p and so takes the other branch, which
                // ends the recursion.
                if ((m_mode_flags & READING_FILE) != 0 && p != 58) {
                    m_last_error_status = post_storage_error(RM::DEVICE_FAMILY_CONFLICT, nullptr, -1, P, value.c_str(),
                                                             nullptr, false);
                    ACF_MGR_INPUT_PARAMETERS q;
                    q.set_variable_type(ACF_VARIABLE_TYPE_FAMILY);
                    q.set_value_string(dstr_get_user_string(p));
                    rm->set_global_assignment(&q);
                }
            } else {
                // The family is adopted only when the part is generic or belongs to it.
                // m_family_flag notes whether it came from a default, which later decides if a
                // conflicting DEVICE posts a message.
                m_family = f;
                m_family_flag = is_default;
                // Variables the user set explicitly keep no default assignments
                // of the new family beside their own value.
                ACF_VARIABLE_TYPE_LIST dependent;
                acf_get_variables_with_family_dependent_defaults(&dependent);
                for (ACF_VARIABLE_TYPE_ENUM v : dependent) {
                    const ACF_ASSIGNMENT* own = indexes()->get_global_assignment_of_type(v);
                    // Variables without a global assignment, or with nothing but a default one,
                    // keep their defaults.
                    if (own == nullptr || own->is_default_value()) continue;
                    ACF_MGR_INPUT_PARAMETERS q;
                    q.set_variable_type(v);
                    remove_default_assignments(&q);
                }
            }
        } else {
            m_last_error_status = post_storage_error(RM::INVALID_FAMILY, nullptr, -1, P, value.c_str(), nullptr, false);
        }
    }
}

// ---- legality -----------------------------------------------------------------------------------------

bool ACF_MANAGER_STORAGE_REAL::check_assignment_legality(const ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                                         bool is_global, bool is_freeform) {
    // Changes no assignment, but reports through m_last_error_status. A duplicate also returns
    // false, so callers who accept duplicates must read the status as well as the result.
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    ACF_ASGN_STORAGE* index = indexes();
    const ACF_MGR_INPUT_PARAMETERS& q = *input_parameters;
    const ACF_VARIABLE_TYPE_ENUM variable = q.get_variable_type();
    // The same conversion of old value names as in set_assignment, so a direct call judges an old
    // name by its present spelling.
    const char* renamed = acf_convert_old_value_to_new(variable, q.get_value_string(), static_cast<DEV_FAMILY_ENUM>(58));
    std::string V = renamed ? renamed : or_empty(q.get_value_string());
    // Stores the reason and returns false in one step, so no failing exit can leave the status
    // unset.
    auto fail = [this](RM::ERROR_STATUS s) {
        m_last_error_status = s;
        return false;
    };
    if (acf_is_blank_value(V.c_str())) return fail(RM::ILLEGAL_VALUE);
    if (variable == ACF_VARIABLE_TYPE_NONE && q.get_variable_string() == nullptr) return fail(RM::ILLEGAL_VARIABLE);
    const char* S = acf_drop_own_name_value(this, variable, q.get_section_identifier());
    m_last_error_status = RM::NO_ERROR_STATUS;
    if (const RM::ERROR_STATUS bad = control_character_status(q, is_freeform)) return fail(bad);
    std::string source, target;
    // Splits the check in two: variables with known value types and contexts, and freeform ones,
    // whether freeform by the call, by a missing type or by their trait.
    const bool regular = !is_freeform && variable != ACF_VARIABLE_TYPE_NONE &&
                         !acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_IS_FREEFORM);
    if (regular) {
        // For a global assignment source and target stay empty whatever the query holds, so stray
        // node names do not affect the context check.
        if (!is_global) {
            acf_normalize_node_name(or_empty(q.get_to()), &target);
            acf_normalize_node_name(or_empty(q.get_from()), &source);
        }
        const bool has_entity = non_empty(q.get_entity_name());
        // A non-zero result is itself an error status and is passed on unchanged.
        const int context = acf_check_assignment_context(variable, !source.empty(), !target.empty(), has_entity,
                                                         is_global, false, S);
        if (context != 0) return fail(static_cast<RM::ERROR_STATUS>(context));
        bool legal = true;
        switch (acf_get_value_type(variable)) {
            case 1: legal = strcasecmp(V.c_str(), "on") == 0 || strcasecmp(V.c_str(), "off") == 0; break;
            case 2:
            case 3:
            case 9: break;
            case 4: {
                // The text is checked before atoi sees it, because atoi would turn unreadable text
                // into 0. Where a range is known, both ends belong to it: with 1 to 8, the values
                // 1 and 8 pass and 9 fails.
                legal = acf_is_integer_argument_text(V.c_str(), nullptr, nullptr);
                int lo = 0, hi = 0;
                if (legal && acf_get_integer_range_for_variable(variable, lo, hi, static_cast<DEV_FAMILY_ENUM>(58))) {
                    const int n = std::atoi(V.c_str());
                    legal = n >= lo && n <= hi;
                }
                break;
            }
            case 5: legal = is_double_text(V.c_str()); break;
            case 6: {
                // Being a known enum name is not enough; the value must also be among those the
                // variable allows for the current family. The same text can therefore become
                // illegal after a change of family.
                const ACF_ENUM_VALUE_ENUM e = acf_string_to_enum_type(V.c_str());
                legal = false;
                if (e != ACF_ENUM_VALUE_NONE)
                    for (ACF_ENUM_VALUE_ENUM v : acf_get_variable_enum_value_types(variable, true, m_family))
                        legal = legal || v == e;
                break;
            }
            case 7:
            case 8: {
                const int vt = acf_get_value_type(variable);
                // Repeats the step from set_assignment for callers who come here directly. A value
                // that already has its unit contains letters and is left alone.
                add_default_unit(vt, V);
                legal = BIG_TIME::is_legal(V.c_str()) == 0;
                if (legal && acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_CHECK_AGAINST_TSM_DELAY)) {
                    // Starts as V, so a value that needs no shortening is converted as given. The
                    // delay is taken from the shortened text, which is what would be stored.
                    std::string shortened = V;
                    BIG_TIME::will_value_be_truncated(V.c_str(), &shortened);
                    const int delay = BIG_TIME(shortened.c_str(), true).convert_to_tsm_delay();
                    // Both extremes of the conversion, -2147483647 and 2147483647, are refused as
                    // results.
                    legal = delay != -2147483647 && delay != 2147483647;
                }
                break;
            }
            default: VX_ASSERT_TEXT(false, "Invalid case in switch");
        }
        if (!legal) return fail(RM::ILLEGAL_VALUE);
        const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* row = acf_find_file_category_semantic_info(
            variable, !source.empty(), !target.empty(), has_entity, S, static_cast<ACF_FILE_CATEGORY_ENUM>(21));
        // A row for the exact section is preferred; failing that, the row without a section
        // applies. With neither, the variable cannot be used in this place.
        if (row == nullptr)
            row = acf_find_file_category_semantic_info(variable, !source.empty(), !target.empty(), has_entity, nullptr,
                                                       static_cast<ACF_FILE_CATEGORY_ENUM>(21));
        if (row == nullptr) return fail(RM::ILLEGAL_VARIABLE);
        // A scratch slot of its own: find_assignment works in slot 0, get_assignment_coll in 3 and
        // the removals in 4, so these records do not overwrite each other.
        ACF_MGR_INPUT_PARAMETERS& D = m_scratch_params[8];
        D = q;
        D.set_variable_string(nullptr);
        D.set_from(source.empty() ? nullptr : source.c_str());
        D.set_to(target.empty() ? nullptr : target.c_str());
        const std::string s_kept = or_empty(S);
        D.set_section_identifier(S ? s_kept.c_str() : nullptr);
        // A variable with multiple values is a duplicate only if the same value is already there,
        // compared in canonical form as set_assignment stores it. For a single-valued variable the
        // value is left empty, so an assignment in the same place counts whatever it holds.
        if (row->takes_multiple_values) {
            std::string canonical = V;
            const int vt = acf_get_value_type(variable);
            if (vt == 7 || vt == 8) acf_convert_time_value_to_canonical_form(canonical);
            D.set_value_string(canonical.c_str());
        } else {
            D.set_value_string("");
        }
        // Not an immediate return, but the status makes the argument checks below be skipped. In
        // set_assignment, replace_arguments then filters the arguments of the assignment being
        // updated.
        if (index->has_assignment(&D, is_global, false)) m_last_error_status = RM::DUPLICATE_FOUND;
    } else {
        // The variable string is the only name a freeform assignment has, so it is required.
        if (q.get_variable_string() == nullptr) return fail(RM::ILLEGAL_FREEFORM_VARIABLE);
        if (!(is_global && !is_freeform)) {
            acf_normalize_node_name(or_empty(q.get_to()), &target);
            acf_normalize_node_name(or_empty(q.get_from()), &source);
        }
        // Freeform assignments take no source. With a source alone the missing target is reported,
        // and with both names the source is.
        if (!source.empty()) return fail(target.empty() ? RM::ILLEGAL_TARGET_NAME : RM::ILLEGAL_SOURCE_NAME);
        if (acf_is_blank_value(V.c_str())) return fail(RM::ILLEGAL_VALUE);
    }
    if (m_last_error_status == RM::NO_ERROR_STATUS) {
        ACF_QUERY_ARGUMENTS args(q);
        const bool has_section = non_empty(q.get_section_identifier());
        const bool has_entity = non_empty(q.get_entity_name());
        for (size_t i = 0; i < args.types.size(); ++i) {
            if (!acf_is_argument_legal(args.types[i], args.values[i].c_str(), variable, has_section, has_entity))
                return fail(RM::ILLEGAL_ARGUMENT);
            // Compares each argument with those before it: for the types A, B, A the third one
            // fails against the first. An argument type may appear once, even with the same value.
            for (size_t j = 0; j < i; ++j)
                if (args.types[j] == args.types[i]) return fail(RM::ILLEGAL_ARGUMENT);
        }
        // A second pass, so the search for conflicts in the indexes starts only after every
        // argument has been found legal by itself. Only arguments with trait 4 are compared with
        // stored assignments.
        for (size_t i = 0; i < args.types.size(); ++i)
            if (acf_test_argument_trait_of(args.types[i], static_cast<ACF_ARGUMENT_TRAIT_TYPE_ENUM>(4)) &&
                index->has_conflicting_argument(&q, is_global, is_freeform, args.types[i], args.values[i].c_str()))
                return fail(RM::ILLEGAL_ARGUMENT);
    }
    return m_last_error_status == RM::NO_ERROR_STATUS;
}

// ---- queries -------------------------------------------------------------------------------------------

void ACF_MANAGER_STORAGE_REAL::truncate_integer_value(ACF_MGR_INPUT_PARAMETERS* p) const {
    // Stored integers have had their fraction cut off by set_assignment, so a query for "7.9" has
    // to look for "7". Unlike there, no warning is given, as nothing is being stored.
    if (p->get_variable_type() == ACF_VARIABLE_TYPE_NONE || acf_get_value_type(p->get_variable_type()) != 4) return;
    if (!non_empty(p->get_value_string())) return;
    std::string v = p->get_value_string();
    const size_t dot = v.find('.');
    if (dot == std::string::npos) return;
    v.erase(dot);
    p->set_value_string(v.c_str());
}

ACF_ASSIGNMENT* ACF_MANAGER_STORAGE_REAL::get_assignment_ptr(const ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                                             bool is_global, bool is_freeform,
                                                             bool create_default) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    // Differs from a direct find_assignment call in its last argument: the storage's own filter
    // setting decides there, while set_assignment passes true.
    return find_assignment(input_parameters, is_global, is_freeform, create_default,
                           get_allow_ignored_assignments_filter());
}

ACF_ASSIGNMENT* ACF_MANAGER_STORAGE_REAL::find_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                                          bool is_global, bool is_freeform, bool create_default,
                                                          bool actual_value) {
    // A null result has two meanings: NOT_LOCKED in the status says that no search took place,
    // NO_ERROR_STATUS that nothing was found.
    if (!is_read_locked()) {
        m_last_error_status = RM::NOT_LOCKED;
        return nullptr;
    }
    m_last_error_status = RM::NO_ERROR_STATUS;
    // The query is copied to the scratch record because truncation changes the value, and the
    // caller's record must stay as it is.
    ACF_MGR_INPUT_PARAMETERS& record = m_scratch_params[0];
    record = *input_parameters;
    truncate_integer_value(&record);
    ACF_ASSIGNMENT* a =
        indexes()->get_assignment_ptr(&record, get_filters(), actual_value, is_global, is_freeform);
    // A global query without arguments falls back on the default, made on demand.
    if (a == nullptr && create_default && is_global && input_parameters->get_argument_count() == 0) {
        ACF_ASSIGNMENT_LIST defaults;
        get_default_assignments(input_parameters->get_variable_type(), input_parameters->get_variable_string(),
                                input_parameters->get_entity_name(), input_parameters->get_section_identifier(),
                                &defaults, true);
        if (!defaults.empty()) a = defaults.front();
    }
    return a;
}

void ACF_MANAGER_STORAGE_REAL::get_assignment_coll(const ACF_MGR_INPUT_PARAMETERS* input_parameters, bool is_global,
                                                   bool is_freeform, ACF_ASSIGNMENT_LIST* coll,
                                                   bool create_default) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    if (!is_read_locked()) {
        m_last_error_status = RM::NOT_LOCKED;
        return;
    }
    m_last_error_status = RM::NO_ERROR_STATUS;
    ACF_MGR_INPUT_PARAMETERS& record = m_scratch_params[3];
    record = *input_parameters;
    // Only a null result matters here: it clears the section from the copy, as the setting side
    // does, so that both use the same key.
    const char* s = acf_drop_own_name_value(this, record.get_variable_type(), input_parameters->get_section_identifier());
    if (s == nullptr) record.set_section_identifier(nullptr);
    truncate_integer_value(&record);
    indexes()->get_assignment_coll(&record, get_filters(), get_allow_ignored_assignments_filter(), is_global,
                                   is_freeform, coll);
    // Defaults are added to coll after the stored assignments, even if some were found;
    // find_assignment asks for them only when its search found nothing.
    if (is_global && create_default && input_parameters->get_argument_count() == 0) {
        get_default_assignments(record.get_variable_type(), record.get_variable_string(), record.get_entity_name(),
                                record.get_section_identifier(), coll, true);
    }
}

void ACF_MANAGER_STORAGE_REAL::get_list_of_section_identifiers(ACF_CATEGORY_SECTION_TYPE_ENUM section,
                                                               ACF_STRING_LIST* identifiers, const char* entity) {
    VX_ASSERT_TEXT(identifiers != nullptr, "section_identifiers_list != NULL");
    m_last_error_status = RM::NO_ERROR_STATUS;
    if (!is_read_locked()) {
        m_last_error_status = RM::NOT_LOCKED;
        return;
    }
    // Fresh for each call, so identifiers seen in one query do not influence the next.
    ACF_SEEN_IDENTIFIER_MAP seen;
    indexes()->get_list_of_section_identifiers(section, m_file_category_filter, identifiers, &seen, entity);
}

// ---- removals -------------------------------------------------------------------------------------------

void ACF_MANAGER_STORAGE_REAL::remove_matching_assignments(const ACF_MGR_INPUT_PARAMETERS* input_parameters,
                                                           bool is_global, bool is_freeform,
                                                           ACF_ASSIGNMENT_LIST* removed) {
    // Common path of the global, instance and freeform removals and of set_assignment with a null
    // value. It appends to the list and updates times and library paths, but leaves the change
    // list to its callers.
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    VX_ASSERT_TEXT(removed != nullptr, "coll != NULL");
    if (!is_write_locked_outside_broadcast()) {
        m_last_error_status = RM::WRITE_LOCK_REQUIRED;
        return;
    }
    m_last_error_status = RM::NO_ERROR_STATUS;
    const ACF_MGR_INPUT_PARAMETERS& q = *input_parameters;
    const ACF_VARIABLE_TYPE_ENUM variable = q.get_variable_type();
    // Returns with no error and an unchanged list, so callers see a locked variable as "nothing
    // removed".
    if (variable != ACF_VARIABLE_TYPE_NONE &&
        acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_VARIABLE_VALUE_CANNOT_BE_CHANGED))
        return;
    // The list may already hold entries of the caller, so the old length marks where this call's
    // entries begin.
    const size_t before = removed->size();
    if (variable == ACF_VARIABLE_TYPE_ROOT) {
        // The top-level entity cannot be left without a value: removing it resets it to the
        // revision's name. The ROOT assignment is still reported in the list.
        if (ACF_ASSIGNMENT* root = change_top_level_entity("", true)) removed->push_back(root);
    } else {
        ACF_MGR_INPUT_PARAMETERS& record = m_scratch_params[4];
        record = q;
        const char* s = acf_drop_own_name_value(this, variable, q.get_section_identifier());
        if (s == nullptr) record.set_section_identifier(nullptr);
        ACF_QUERY_ARGUMENTS args(record);
        // A query that names nothing but the variable removes its whole type, either the global or
        // the instance assignments. One further field, such as a target or an argument, makes it a
        // matching removal under the current filters.
        const bool only_variable = !is_freeform && variable != ACF_VARIABLE_TYPE_NONE &&
                                   !non_empty(record.get_variable_string()) && !non_empty(record.get_from()) &&
                                   !non_empty(record.get_to()) && !non_empty(record.get_value_string()) &&
                                   !non_empty(record.get_entity_name()) &&
                                   !non_empty(record.get_section_identifier()) && args.types.empty();
        if (only_variable) {
            indexes()->remove_all_assignments_of_type(variable, removed, is_global, !is_global);
        } else {
            truncate_integer_value(&record);
            indexes()->remove_assignments(&record, is_global, is_freeform, get_filters(), removed);
        }
    }
    // Copies the new tail alone: if the list held 2 entries and 3 were removed, added holds the
    // last 3. Stamping the whole list would mark the caller's older entries as changed now.
    ACF_ASSIGNMENT_LIST added(std::next(removed->begin(), static_cast<long>(before)), removed->end());
    update_change_times_of_coll(&added);
    remove_library_paths_of_coll(&added);
}

bool ACF_MANAGER_STORAGE_REAL::remove_global_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    ACF_MGR_INPUT_PARAMETERS q(*input_parameters);
    // A variable given by name only is resolved to its type first, on a copy of the query. If the
    // name resolves, the removal treats it as a regular variable.
    if (q.get_variable_type() == ACF_VARIABLE_TYPE_NONE && q.get_variable_string() != nullptr)
        q.set_variable_type(acf_user_name_to_variable_type_enum(q.get_variable_string()));
    ACF_ASSIGNMENT_LIST removed;
    remove_matching_assignments(&q, true, false, &removed);
    // Without a write lock the list stays empty, so nothing is added and the result is false, with
    // the reason in the status.
    add_coll_to_change_list(&removed);
    return !removed.empty();
}

bool ACF_MANAGER_STORAGE_REAL::remove_instance_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    ACF_MGR_INPUT_PARAMETERS q(*input_parameters);
    // Same name lookup as for global assignments; the calls differ in the is_global flag, which
    // selects instance assignments here.
    if (q.get_variable_type() == ACF_VARIABLE_TYPE_NONE && q.get_variable_string() != nullptr)
        q.set_variable_type(acf_user_name_to_variable_type_enum(q.get_variable_string()));
    ACF_ASSIGNMENT_LIST removed;
    remove_matching_assignments(&q, false, false, &removed);
    add_coll_to_change_list(&removed);
    return !removed.empty();
}

bool ACF_MANAGER_STORAGE_REAL::remove_freeform_assignment(const ACF_MGR_INPUT_PARAMETERS* input_parameters) {
    VX_ASSERT_TEXT(input_parameters != nullptr, "input_parameters != NULL");
    // Freeform assignments are removed within the file category of the query. The filter belongs
    // to the storage and affects other queries, so it is put back right after the removal, before
    // the change list is touched.
    const ACF_FILE_CATEGORY_ENUM saved = get_file_category_filter();
    replace_file_category_filter(input_parameters->get_file_category());
    ACF_ASSIGNMENT_LIST removed;
    remove_matching_assignments(input_parameters, false, true, &removed);
    replace_file_category_filter(saved);
    add_coll_to_change_list(&removed);
    return !removed.empty();
}

void ACF_MANAGER_STORAGE_REAL::remove_all_assignments_of_ase_category(ASE_CATEGORY_ENUM category,
                                                                      ACF_ASSIGNMENT_LIST* removed) {
    VX_ASSERT_TEXT(removed != nullptr, "coll != NULL");
    if (!is_write_locked_outside_broadcast()) {
        m_last_error_status = RM::WRITE_LOCK_REQUIRED;
        return;
    }
    m_last_error_status = RM::NO_ERROR_STATUS;
    // Marks the start of this call's entries, as in remove_matching_assignments. Change times are
    // updated for those; the change list is not touched here.
    const size_t before = removed->size();
    indexes()->remove_all_assignments_of_ase_category(category, removed);
    ACF_ASSIGNMENT_LIST added(std::next(removed->begin(), static_cast<long>(before)), removed->end());
    update_change_times_of_coll(&added);
}

void ACF_MANAGER_STORAGE_REAL::remove_all_assignments_of_type(ACF_VARIABLE_TYPE_ENUM variable,
                                                              ACF_ASSIGNMENT_LIST* removed, bool globals,
                                                              bool instances) {
    if (!is_write_locked_outside_broadcast()) {
        m_last_error_status = RM::WRITE_LOCK_REQUIRED;
        return;
    }
    m_last_error_status = RM::NO_ERROR_STATUS;
    if (variable == ACF_VARIABLE_TYPE_ROOT) {
        // Resets the entity to the revision's name instead of removing it. The result goes
        // straight to update_change_times, which accepts null; the caller's list gets no entry in
        // this case.
        update_change_times(change_top_level_entity("", true));
        return;
    }
    // With no assignment storage there is nothing to remove, and the status stays NO_ERROR_STATUS.
    if (m_asgn_storage == nullptr) return;
    ACF_ASSIGNMENT_LIST own;
    // The caller may pass null for the list. A local one takes its place, because the change times
    // and library paths still need to know what was removed.
    ACF_ASSIGNMENT_LIST* list = removed ? removed : &own;
    const size_t before = list->size();
    m_asgn_storage->remove_all_assignments_of_type(variable, list, globals, instances);
    ACF_ASSIGNMENT_LIST added(std::next(list->begin(), static_cast<long>(before)), list->end());
    update_change_times_of_coll(&added);
    remove_library_paths_of_coll(&added);
}

void ACF_MANAGER_STORAGE_REAL::remove_instance_assignments(const char* source, const char* target,
                                                           ACF_ASSIGNMENT_LIST* removed) {
    if (!is_write_locked_outside_broadcast()) {
        m_last_error_status = RM::WRITE_LOCK_REQUIRED;
        return;
    }
    m_last_error_status = RM::NO_ERROR_STATUS;
    ACF_ASSIGNMENT_LIST own;
    ACF_ASSIGNMENT_LIST* list = removed ? removed : &own;
    const size_t before = list->size();
    // The interface names the source first; the indexes take the target first.
    indexes()->remove_instance_assignments(target, source, list);
    if (removed != nullptr)
        for (auto it = std::next(list->begin(), static_cast<long>(before)); it != list->end(); ++it)
            update_change_times(*it);
}
