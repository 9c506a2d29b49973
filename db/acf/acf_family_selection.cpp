// Family-dependent selection over the generated selector, group, range and
// recommendation tables and the legal-value rows.
#include "acf_family_selection.h"

#include "acf_manager_seam.h"
#include "basicutil.h"
#include "diagpost.h"

namespace {

// In a table row this value means that the row holds for all families; as an argument it means
// that the caller names none.
constexpr DEV_FAMILY_ENUM k_any_family = static_cast<DEV_FAMILY_ENUM>(58);

// A family outside the table's columns gives no variable rather than reading past the row. The
// selector is not checked, because each call comes from a wrapper below with a fixed enumerator.
ACF_VARIABLE_TYPE_ENUM select(ACF_FAMILY_SELECTOR_ENUM selector, DEV_FAMILY_ENUM family) {
    if (family < 0 || family >= ACF_SELECTOR_FAMILIES) return ACF_VARIABLE_TYPE_NONE;
    return acf_family_selector_table[selector][family];
}

// For callers that cannot go on without the catalogue manager: its absence is an internal error,
// not a result to handle.
ACF_CATALOGUE_MANAGER* manager() {
    ACF_CATALOGUE_MANAGER* acf_mgr = acf_catalogue_get_manager();
    VX_ASSERT_TEXT(acf_mgr != nullptr, "acf_mgr != NULL");
    return acf_mgr;
}

}  // namespace

// Each use defines two functions with the same result, one with the suffix _enum and one without,
// so a new selector needs only one more line here.
#define ACF_DEFINE_FAMILY_SELECTOR(name, selector)                                                    \
    ACF_VARIABLE_TYPE_ENUM name##_enum(DEV_FAMILY_ENUM family) { return select(selector, family); } \
    ACF_VARIABLE_TYPE_ENUM name(DEV_FAMILY_ENUM family) { return name##_enum(family); }
ACF_DEFINE_FAMILY_SELECTOR(acf_get_clique_type_variable, ACF_FAMILY_SELECTOR_CLIQUE_TYPE)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_device_io_standard_variable, ACF_FAMILY_SELECTOR_DEVICE_IO_STANDARD)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_enable_low_volt_mode_variable, ACF_FAMILY_SELECTOR_ENABLE_LOW_VOLT_MODE)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_eprom_jtag_code_variable, ACF_FAMILY_SELECTOR_EPROM_JTAG_CODE)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_jtag_bst_support_variable, ACF_FAMILY_SELECTOR_JTAG_BST_SUPPORT)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_optimization_technique_variable, ACF_FAMILY_SELECTOR_OPTIMIZATION_TECHNIQUE)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_programming_mode_variable, ACF_FAMILY_SELECTOR_PROGRAMMING_MODE)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_register_packing_variable, ACF_FAMILY_SELECTOR_REGISTER_PACKING)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_reserve_all_unused_pins_variable, ACF_FAMILY_SELECTOR_RESERVE_ALL_UNUSED_PINS)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_tech_mapper_variable, ACF_FAMILY_SELECTOR_TECH_MAPPER)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_user_jtag_code_variable, ACF_FAMILY_SELECTOR_USER_JTAG_CODE)
ACF_DEFINE_FAMILY_SELECTOR(acf_get_use_configuration_device_name_variable,
                           ACF_FAMILY_SELECTOR_USE_CONFIGURATION_DEVICE_NAME)
#undef ACF_DEFINE_FAMILY_SELECTOR

void acf_get_variable_enums_for_family_group(const char* family_group,
                                             std::list<ACF_VARIABLE_TYPE_ENUM>* family_group_list) {
    VX_ASSERT_TEXT(family_group != nullptr, "family_group != NULL");
    VX_ASSERT_TEXT(family_group_list != nullptr, "family_group_list != NULL");
    // Cleared before the name is looked at, so an empty or unknown group name leaves an empty list
    // and not the caller's old contents.
    family_group_list->clear();
    if (!*family_group) return;
    for (int g = 0; g < ACF_FAMILY_GROUP_COUNT; ++g) {
        const ACF_FAMILY_GROUP_INFO& group = acf_family_group_table[g];
        // Names match without regard to case, and the first matching group ends the search.
        if (gen_stricmp(acf_table_string(group.name), family_group) != 0) continue;
        // A group is a slice of one shared array: first 10 and count 3 copy the entries 10, 11 and
        // 12.
        family_group_list->insert(family_group_list->end(), acf_family_group_variables + group.first,
                                  acf_family_group_variables + group.first + group.count);
        return;
    }
}

// Appends one entry for each matching row and does not clear the list, so the recommendations of
// several variables can be gathered by repeated calls.
void acf_get_recommendation_for_variable(const ACF_MGR_INPUT_PARAMETERS* par,
                                         std::list<ACF_MGR_INPUT_PARAMETERS>* list) {
    VX_ASSERT_TEXT(par != nullptr, "par != NULL");
    VX_ASSERT_TEXT(list != nullptr, "list != NULL");
    // One object serves all rows. The list stores a copy, and both the variable and the value are
    // set again before each push, so nothing carries over from the row before.
    ACF_MGR_INPUT_PARAMETERS recommendation;
    for (const ACF_RECOMMENDATION_INFO* row = acf_recommendation_table; row->variable != ACF_VARIABLE_TYPE_NONE;
         ++row) {
        if (row->variable != par->get_variable_type()) continue;
        recommendation.set_variable_type(row->recommended);
        recommendation.set_value_string(acf_table_string(row->value));
        list->push_back(recommendation);
    }
}

ACF_ENUM_VALUE_TYPE_LIST acf_get_variable_enum_value_types(ACF_VARIABLE_TYPE_ENUM variable, bool include_debug,
                                                           DEV_FAMILY_ENUM family) {
    if (family == k_any_family) {
        ACF_CATALOGUE_MANAGER* acf_mgr = manager();
        // With no family given, an open project supplies its own. Otherwise the family stays 58
        // and, where the variable has rows for single families, only the rows for all families are
        // kept.
        if (acf_mgr->is_project_open()) family = acf_mgr->get_project_family_enum();
    }
    ACF_ENUM_VALUE_TYPE_LIST result;
    // Must come before the block tables are indexed by the variable. ACF_VARIABLE_COUNT itself is
    // accepted as a valid variable.
    if (variable <= ACF_VARIABLE_TYPE_NONE || variable > ACF_VARIABLE_COUNT) return result;
    // The rows of one variable form one block of the legal-value table.
    const ACF_VALUE_SEMANTIC_INFO* first = acf_value_semantic_table + acf_value_block_first[variable];
    const ACF_VALUE_SEMANTIC_INFO* last = first + acf_value_block_count[variable];
    bool single_family = false, wanted_found = false;
    // The first pass only learns which kinds of rows exist. It skips debug rows just as the second
    // does, so a hidden debug row cannot influence the choice.
    for (const ACF_VALUE_SEMANTIC_INFO* row = first; row != last; ++row) {
        if (row->is_debug && !include_debug) continue;
        if (row->family != k_any_family) single_family = true;
        if (row->family == family) wanted_found = true;
    }
    // Rows of the wanted family replace the general ones rather than adding to them. With values A
    // and B for all families and C for family 7, family 7 gets only C, while family 9 gets A and
    // B. If the variable has rows for single families only and none is for the wanted one, the
    // result is empty.
    const DEV_FAMILY_ENUM keep = wanted_found ? family : k_any_family;
    for (const ACF_VALUE_SEMANTIC_INFO* row = first; row != last; ++row) {
        if (row->is_debug && !include_debug) continue;
        if (!single_family || row->family == keep) result.push_back(row->value);
    }
    return result;
}

// Answers from the first row in table order that fits the family. On false, which includes
// variables that are not integers, both outputs keep the values the caller gave them.
bool acf_get_integer_range_for_variable(ACF_VARIABLE_TYPE_ENUM variable, int& min_value, int& max_value,
                                        DEV_FAMILY_ENUM family) {
    if (variable == ACF_VARIABLE_TYPE_NONE || acf_get_value_type(variable) != ACF_VALUE_TYPE_INTEGER) return false;
    for (const ACF_VARIABLE_INT_RANGE_INFO* row = acf_variable_int_range_table; row->variable != ACF_VARIABLE_TYPE_NONE;
         ++row) {
        if (row->variable != variable) continue;
        bool match = row->family == k_any_family;
        if (!match) {
            // The manager is consulted only here, for a row of a single family when the caller
            // named none; other queries work without one.
            const DEV_FAMILY_ENUM wanted = family == k_any_family ? manager()->get_project_family_enum() : family;
            // Without a family of its own the query answers for any family:
            // a single-family row does not stand for all of them.
            match = wanted == row->family;
        }
        if (match) {
            min_value = row->min_value;
            max_value = row->max_value;
            return true;
        }
    }
    return false;
}
