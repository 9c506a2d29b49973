// Section, context and default queries over the three context tables. Every
// query reaches the rows of one section or variable through the lookup maps.
#include "acf_context.h"

#include "acf_manager_seam.h"
#include "acf_maps_internal.h"
#include "basicutil.h"
#include "diagpost.h"

namespace {

using FC_ROW = ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO;

// A row with this family does not count as family-specific, and a caller of
// acf_get_list_of_variables_for_family that passes it switches the family filter off.
constexpr DEV_FAMILY_ENUM k_any_family = static_cast<DEV_FAMILY_ENUM>(58);

inline bool present(const char* text) { return text && *text; }

// Reads one flag from a table string with one character per flag: in "0100" index 1 is set and
// index 0 is not. A missing string or an index outside 0 to length - 1 reads as not set, so a
// caller may pass an unchecked enum value.
inline bool bit(uint32_t bits, int index, int length) {
    const char* text = acf_table_string(bits);
    return text && index >= 0 && index < length && text[index] == '1';
}

// Whether the row accepts a context with or without source and target.
inline bool accepts_target(const FC_ROW& row, bool s, bool t) {
    // With a source the row must take source and destination; without one it must be global or
    // take a target. Example: a row that is only global accepts s = t = false, but with t = true
    // both halves of the next line fail. A row that is global and takes a target accepts both
    // values of t.
    const bool side = s ? row.takes_src_dest : (row.allows_global || row.takes_target);
    return side && ((row.takes_target || row.takes_src_dest) == t || row.allows_global != t);
}

// The section-identifier rule, for an identifier counted as present or not.
inline bool accepts_section_id(const FC_ROW& row, bool id_present, const char* id) {
    // Presence must agree exactly: a row with a section identifier refuses a context without one,
    // and the other way round.
    if (row.has_section_id != id_present) return false;
    if (!id_present) return true;
    const char* own = acf_table_string(row.section_id);
    if (!own) return false;
    // An empty text on either side matches whatever the other holds. The names are compared,
    // ignoring case, when both are non-empty.
    return !(present(id) && *own) || gen_stricmp(id, own) == 0;
}

// The auxiliary test of the context check: some row accepts (s, t, id).
bool context_accepted(ACF_ROW_SPAN<FC_ROW> rows, bool s, bool t, const char* id) {
    // An empty identifier counts as absent here, because present() looks at the text.
    // acf_find_file_category_semantic_info goes by the pointer instead, so "" counts as given
    // there.
    for (const FC_ROW* row : rows)
        if (accepts_target(*row, s, t) && accepts_section_id(*row, present(id), id)) return true;
    return false;
}

// Maps a target type number to a flag of the row. Types 0 and 7 read the same flag, 8 joins target
// and source-destination, and an unknown number gives false.
bool target_type_flag(const FC_ROW& row, int type) {
    switch (type) {
        case 0: return row.allows_global;
        case 1: return row.takes_target;
        case 2: return row.takes_src_dest;
        case 3: return row.takes_multiple_values;
        case 4: return row.has_entity;
        case 5: return row.is_parameter;
        case 6: return row.has_section_id;
        case 7: return row.allows_global;
        case 8: return row.takes_target || row.takes_src_dest;
        default: return false;
    }
}

}  // namespace

// ---- sections and files ------------------------------------------------------------

const ACF_SECTION_SEMANTIC_INFO* acf_get_section_semantic_info(ACF_SECTION_TYPE_ENUM section,
                                                               ACF_FILE_TYPE_ENUM file_type) {
    // The first row in map order wins. ACF_FILE_TYPE_NONE accepts whichever row comes first, and a
    // section without a fitting row gives null, which callers must test.
    for (const ACF_SECTION_SEMANTIC_INFO* row : acf_section_rows(section))
        if (file_type == ACF_FILE_TYPE_NONE || row->file_type == file_type) return row;
    return nullptr;
}

ACF_FILE_TYPE_LIST acf_get_section_file_types(ACF_SECTION_TYPE_ENUM section) {
    VX_ASSERT_TEXT(section != ACF_SECTION_TYPE_NONE, "sect != ACF_SECTION_TYPE_NONE");
    ACF_FILE_TYPE_LIST types;
    // One entry per row in row order. acf_get_variable_default_value asks the files in this order,
    // so the order decides which default is found first.
    for (const ACF_SECTION_SEMANTIC_INFO* row : acf_section_rows(section)) types.push_back(row->file_type);
    return types;
}

bool acf_section_takes_identifier(ACF_FILE_TYPE_ENUM file_type, ACF_SECTION_TYPE_ENUM section) {
    VX_ASSERT_TEXT(section != ACF_SECTION_TYPE_NONE, "sect != ACF_SECTION_TYPE_NONE");
    const ACF_SECTION_SEMANTIC_INFO* row = acf_get_section_semantic_info(section, file_type);
    return row && row->takes_identifier;
}

// ---- variables in sections -------------------------------------------------------------

const ACF_VARIABLE_SEMANTIC_INFO* acf_get_variable_semantic_info(ACF_VARIABLE_TYPE_ENUM variable,
                                                                 ACF_SECTION_TYPE_ENUM section) {
    // ACF_SECTION_TYPE_NONE works as a wildcard and returns the first row of the variable;
    // otherwise the section must match exactly.
    for (const ACF_VARIABLE_SEMANTIC_INFO* row : acf_variable_rows(variable))
        if (section == ACF_SECTION_TYPE_NONE || row->section == section) return row;
    return nullptr;
}

ACF_SECTION_TYPE_LIST acf_get_variable_section_types(ACF_VARIABLE_TYPE_ENUM variable) {
    ACF_SECTION_TYPE_LIST sections;
    for (const ACF_VARIABLE_SEMANTIC_INFO* row : acf_variable_rows(variable)) sections.push_back(row->section);
    return sections;
}

bool acf_is_variable_allowed_in_section_type(ACF_VARIABLE_TYPE_ENUM variable, ACF_SECTION_TYPE_ENUM section) {
    // A row for the section is not enough: a variable with the debug trait is refused even where
    // the table lists it.
    return acf_get_variable_semantic_info(variable, section) != nullptr &&
           !acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_IS_DEBUG);
}

bool acf_variable_takes_target(ACF_SECTION_TYPE_ENUM section, ACF_VARIABLE_TYPE_ENUM variable) {
    VX_ASSERT_TEXT(section != ACF_SECTION_TYPE_NONE, "sect != ACF_SECTION_TYPE_NONE");
    VX_ASSERT_TEXT(variable != ACF_VARIABLE_TYPE_NONE, "var != ACF_VARIABLE_TYPE_NONE");
    const ACF_VARIABLE_SEMANTIC_INFO* row = acf_get_variable_semantic_info(variable, section);
    return row && row->takes_target;
}

bool acf_variable_takes_src_dest(ACF_SECTION_TYPE_ENUM section, ACF_VARIABLE_TYPE_ENUM variable) {
    // A missing section or variable is answered with false here, where acf_variable_takes_target
    // asserts. Without this test ACF_SECTION_TYPE_NONE would match the first row of the variable.
    if (section == ACF_SECTION_TYPE_NONE || variable == ACF_VARIABLE_TYPE_NONE) return false;
    const ACF_VARIABLE_SEMANTIC_INFO* row = acf_get_variable_semantic_info(variable, section);
    return row && row->takes_src_dest;
}

bool acf_variable_takes_multiple_values(ACF_SECTION_TYPE_ENUM section, ACF_VARIABLE_TYPE_ENUM variable) {
    if (section == ACF_SECTION_TYPE_NONE || variable == ACF_VARIABLE_TYPE_NONE) return false;
    const ACF_VARIABLE_SEMANTIC_INFO* row = acf_get_variable_semantic_info(variable, section);
    return row && row->takes_multiple_values;
}

// ---- file-category rows ----------------------------------------------------------------

const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* acf_find_context_row(ACF_VARIABLE_TYPE_ENUM variable,
                                                                     bool has_section_id, bool has_entity,
                                                                     DEV_FAMILY_ENUM family) {
    for (const FC_ROW* row : acf_file_category_rows(variable)) {
        VX_ASSERT_TEXT(row != nullptr, "tmp != NULL");
        // The family is compared exactly. A row for k_any_family is no fallback for a particular
        // family, so a caller that wants one must ask a second time.
        if (row->has_section_id == has_section_id && row->has_entity == has_entity && row->family == family)
            return row;
    }
    return nullptr;
}

const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* acf_find_file_category_semantic_info(
    ACF_VARIABLE_TYPE_ENUM variable, bool has_source, bool has_target, bool has_entity, const char* section_id,
    ACF_FILE_CATEGORY_ENUM file_category) {
    for (const FC_ROW* row : acf_file_category_rows(variable)) {
        if (!accepts_target(*row, has_source, has_target) || row->has_entity != has_entity) continue;
        // A non-null pointer counts as a given identifier even when its text is empty. Then only
        // rows with a section identifier fit, whatever name they carry; null picks the rows
        // without one.
        if (!accepts_section_id(*row, section_id != nullptr, section_id)) continue;
        if (file_category == ACF_FILE_CATEGORY_ANY || row->file_category == file_category) return row;
    }
    return nullptr;
}

bool acf_test_category_trait_of(ACF_VARIABLE_TYPE_ENUM variable, ACF_CATEGORY_TRAIT_TYPE_ENUM trait, bool has_source,
                                bool has_target, bool has_entity, bool has_section_id) {
    for (const FC_ROW* row : acf_file_category_rows(variable)) {
        // Source counts only together with a target. A context with a source but no target is
        // looked up as a global one.
        const bool side = has_target ? (has_source ? row->takes_src_dest : row->takes_target) : row->allows_global;
        // The first row that fits the context decides. If its trait bit is clear the answer is
        // false, and later rows that fit as well are not read.
        if (side && row->has_section_id == has_section_id && row->has_entity == has_entity)
            return bit(row->category_traits, trait, ACF_CATEGORY_TRAIT_BITS);
    }
    return false;
}

bool acf_is_category_trait_5_only(ACF_VARIABLE_TYPE_ENUM variable, bool has_section_id) {
    if (!acf_test_category_trait_of(variable, static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(5), false, false, true,
                                    has_section_id))
        return false;
    // The entity argument is true in the test above and false here. A single one of traits 1 to 4
    // that holds without an entity means the variable can be set without naming one, and the
    // answer is false.
    for (int t = 1; t <= 4; ++t)
        if (acf_test_category_trait_of(variable, static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(t), false, false, false,
                                       has_section_id))
            return false;
    return true;
}

bool acf_line_takes_top_level_entity(ACF_VARIABLE_TYPE_ENUM variable, bool set_parameter_line, bool has_source,
                                     bool has_target, bool has_section_id) {
    // For a set_parameter line the target alone decides. This comes before the test of the
    // variable, so such a line is answered even for ACF_VARIABLE_TYPE_NONE.
    if (set_parameter_line) return has_target;
    if (variable == ACF_VARIABLE_TYPE_NONE) return false;
    if (has_target)
        return acf_test_category_trait_of(variable, static_cast<ACF_CATEGORY_TRAIT_TYPE_ENUM>(5), has_source, true,
                                          true, has_section_id);
    return acf_is_category_trait_5_only(variable, has_section_id);
}

bool acf_test_category_section_type(ACF_VARIABLE_TYPE_ENUM variable, ACF_CATEGORY_SECTION_TYPE_ENUM type,
                                    bool has_source, bool has_target, bool has_entity) {
    // The "" is a given but unnamed identifier, so the lookup returns a row that has a section
    // identifier, of whatever name. Without such a row the answer is false.
    const FC_ROW* row =
        acf_find_file_category_semantic_info(variable, has_source, has_target, has_entity, "", ACF_FILE_CATEGORY_ANY);
    return row && bit(row->section_types, type, ACF_SECTION_TYPE_BITS);
}

bool acf_test_file_category_target_type(ACF_VARIABLE_TYPE_ENUM variable, ACF_FILE_CATEGORY_TARGET_TYPE_ENUM target_type,
                                        bool has_entity, bool has_section_id) {
    for (const FC_ROW* row : acf_file_category_rows(variable)) {
        // Types 4 and 6 ask about the entity and section-identifier flags themselves. They
        // therefore look at the rows without the filter below, and has_entity and has_section_id
        // play no part in their answer.
        if (target_type == 4 || target_type == 6) {
            if (target_type_flag(*row, target_type)) return true;
            continue;
        }
        if (row->has_entity == has_entity && row->has_section_id == has_section_id &&
            target_type_flag(*row, target_type))
            return true;
    }
    return false;
}

ACF_FILE_CATEGORY_ENUM acf_get_file_category(ACF_VARIABLE_TYPE_ENUM variable) {
    ACF_ROW_SPAN<FC_ROW> rows = acf_file_category_rows(variable);
    // Category 0 stands in when the variable has no row; otherwise the first row speaks for the
    // variable.
    return rows.empty() ? static_cast<ACF_FILE_CATEGORY_ENUM>(0) : (*rows.begin())->file_category;
}

bool acf_variable_has_family_specific_defaults(ACF_VARIABLE_TYPE_ENUM variable) {
    for (const FC_ROW* row : acf_file_category_rows(variable))
        if (row->family != k_any_family) return true;
    return false;
}

const char* acf_get_report_window_default(ACF_VARIABLE_TYPE_ENUM variable, bool has_section_id, bool has_entity,
                                          DEV_FAMILY_ENUM family) {
    // The family must match a row exactly, as acf_find_context_row requires. Null is returned
    // without such a row.
    const FC_ROW* row = acf_find_context_row(variable, has_section_id, has_entity, family);
    return row ? acf_table_string(row->report_window_default) : nullptr;
}

// Works in two stages. The first probes the rows with one or two items of a refused context
// changed, and the change that helps names the error. If the context is accepted, or no probe
// helps, the loop below judges row by row and also checks the entity, which the probes leave out.
int acf_check_assignment_context(ACF_VARIABLE_TYPE_ENUM variable, bool s, bool t, bool e, bool g, bool skip,
                                 const char* id) {
    const ACF_ROW_SPAN<FC_ROW> rows = acf_file_category_rows(variable);
    const bool id_present = present(id);
    if (!context_accepted(rows, s, t, id)) {
        // The context is refused: tell which of its items is at fault.
        if (!skip && g == !(s || t) && context_accepted(rows, s, t, id_present ? nullptr : " "))
            return ACF_CONTEXT_SECTION_ID_MISMATCH;
        // The probes run in a fixed order and the first hit is returned. A context that changing
        // the target or changing the source would both repair is thus reported as a target
        // mismatch.
        if (context_accepted(rows, s, !t, id) || context_accepted(rows, !s, !t, id)) return ACF_CONTEXT_TARGET_MISMATCH;
        if (context_accepted(rows, !s, t, id)) return ACF_CONTEXT_SOURCE_MISMATCH;
        if (id && (context_accepted(rows, s, t, nullptr) || context_accepted(rows, !s, t, nullptr) ||
                   context_accepted(rows, s, !t, nullptr) || context_accepted(rows, !s, !t, nullptr)))
            return ACF_CONTEXT_SECTION_ID_MISMATCH;
    }
    // Starts at 42, the highest of the codes, and lower() keeps the smallest one seen. Example:
    // one row failing on the target (14) and another on the entity (12) give 12. With no rows the
    // 42 remains.
    int result = ACF_CONTEXT_NO_FILE_CATEGORY;
    auto lower = [&result](int code) {
        if (code < result) result = code;
    };
    for (const FC_ROW* row : rows) {
        if (row->has_entity != e) {
            lower(ACF_CONTEXT_ENTITY_MISMATCH);
            continue;
        }
        if (row->has_section_id != id_present) {
            lower(ACF_CONTEXT_SECTION_ID_MISMATCH);
            continue;
        }
        const char* own = acf_table_string(row->section_id);
        if (id_present && (!own || (*own && gen_stricmp(id, own) != 0))) {
            lower(ACF_CONTEXT_SECTION_ID_MISMATCH);
            continue;
        }
        // This test and the next are the two halves of accepts_target, negated and split so that
        // each gets its own code. A change to that function has to be made here too, or the probes
        // and this loop will disagree.
        if ((row->takes_target || row->takes_src_dest) != t && row->allows_global == t) {
            lower(ACF_CONTEXT_TARGET_MISMATCH);
            continue;
        }
        if (s ? !row->takes_src_dest : !(row->allows_global || row->takes_target)) {
            lower(ACF_CONTEXT_SOURCE_MISMATCH);
            continue;
        }
        // One fitting row makes the context legal, whatever mismatches earlier rows have recorded
        // in result.
        return ACF_CONTEXT_LEGAL;
    }
    return result;
}

// ---- defaults and lists ----------------------------------------------------------------

const char* acf_get_variable_default_value(ACF_VARIABLE_TYPE_ENUM variable, ACF_SECTION_TYPE_ENUM section,
                                           DEV_FAMILY_ENUM family) {
    ACF_CATALOGUE_MANAGER* acf_mgr = acf_catalogue_get_manager();
    VX_ASSERT_TEXT(acf_mgr != nullptr, "acf_mgr != NULL");
    // Asks the manager once for each file type of the section and returns the first default found.
    // A null from one file is no final answer, as a later file type may still supply one.
    for (ACF_FILE_TYPE_ENUM file_type : acf_get_section_file_types(section)) {
        const bool entity_file = file_type == 5;
        const char* found = nullptr;
        // These sections are asked with a null identifier and without looking at their rows. For
        // the others, "" tells the manager that the section takes an identifier, and null that it
        // does not.
        if (section == ACF_SECTION_TYPE_CHIP || section == ACF_SECTION_TYPE_PROJECT_INFO ||
            section == ACF_SECTION_TYPE_THIRD_PARTY_EDA_TOOLS) {
            found = acf_mgr->get_assignment_default_value(variable, nullptr, entity_file, family);
        } else if (const ACF_SECTION_SEMANTIC_INFO* row = acf_get_section_semantic_info(section, file_type)) {
            found = acf_mgr->get_assignment_default_value(variable, row->takes_identifier ? "" : nullptr, entity_file,
                                                          family);
        }
        if (found) return found;
    }
    return nullptr;
}

void acf_get_list_of_variables_for_family(ACF_VARIABLE_TYPE_LIST* variable_list, DEV_FAMILY_ENUM family,
                                          bool with_global, bool with_target) {
    VX_ASSERT_TEXT(variable_list != nullptr, "variable_list != NULL");
    auto any_combination = [](ACF_VARIABLE_TYPE_ENUM variable, int type) {
        const auto target_type = static_cast<ACF_FILE_CATEGORY_TARGET_TYPE_ENUM>(type);
        // Runs through the four pairs of entity and section identifier: bit 0 is has_entity, bit 1
        // has_section_id. Example: combination 2 asks for rows without entity but with a section
        // identifier.
        for (int combination = 0; combination < 4; ++combination)
            if (acf_test_file_category_target_type(variable, target_type, combination & 1, combination & 2))
                return true;
        return false;
    };
    for (auto it = acf_begin_const_iter_for_acf_variable_type_enum();
         it != acf_end_const_iter_for_acf_variable_type_enum(); ++it) {
        const ACF_VARIABLE_TYPE_ENUM variable = *it;
        if (family != k_any_family && !acf_variable_includes_family(variable, family)) continue;
        // Type 0 asks for a global row, type 8 for one with a target or source and destination.
        // The else keeps a variable that fits both from being appended twice.
        if (with_global && any_combination(variable, 0))
            variable_list->push_back(variable);
        else if (with_target && any_combination(variable, 8))
            variable_list->push_back(variable);
    }
}
