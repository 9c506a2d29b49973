// The assignment variable catalogue: exported lookups over the constant
// tables generated from h/data/acf (acf_table_auto_sys). Lookups never fail
// loudly: what they do not know gives the enumeration's 0, an empty text, null
// or false. Text results point into the tables and live as long as the
// library.
#pragma once

#include <string>
#include <vector>

#include "acf_table_auto_sys.h"
#include "filepaths.h"
#include "heapsvc.h"
#include "vx_export.h"

// Enumerations of outside libraries that the catalogue only carries.
enum ASE_CATEGORY_ENUM : int {};
enum GAVL_ENUM : int {};
enum FIO_FILE_TYPE : int {};


using ACF_VARIABLE_TYPE_LIST = std::vector<ACF_VARIABLE_TYPE_ENUM, MEM_STL_ALLOCATOR<ACF_VARIABLE_TYPE_ENUM>>;
using ACF_ARGUMENT_ENUM_VALUE_LIST =
    std::vector<ACF_ARGUMENT_ENUM_VALUE_ENUM, MEM_STL_ALLOCATOR<ACF_ARGUMENT_ENUM_VALUE_ENUM>>;
using ACF_MIGRATE_VALUE_FROM_LIST =
    std::vector<const ACF_VARIABLE_MIGRATE_VALUE_FROM*, MEM_STL_ALLOCATOR<const ACF_VARIABLE_MIGRATE_VALUE_FROM*>>;

// ---- variable columns --------------------------------------------------------
VX_EXPORT const char* acf_variable_type_to_string(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT const char* acf_get_variable_user_name(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT const char* acf_get_variable_ui_name_string(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT const char* acf_get_variable_desc(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT const char* acf_get_variable_cmp_smart_action_string(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT ACF_VALUE_TYPE_ENUM acf_get_value_type(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT ACF_RESOLUTION_ENUM acf_get_resolution(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT bool acf_variable_includes_family(ACF_VARIABLE_TYPE_ENUM variable, DEV_FAMILY_ENUM family);
VX_EXPORT bool acf_test_variable_trait_of(ACF_VARIABLE_TYPE_ENUM variable, ACF_VARIABLE_TRAIT_TYPE_ENUM trait);
VX_EXPORT bool acf_variable_includes_ase_category(ACF_VARIABLE_TYPE_ENUM variable, ASE_CATEGORY_ENUM category);
VX_EXPORT bool acf_variable_has_ase_categories(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT const char* acf_get_variable_tcl_set_function(ACF_VARIABLE_TYPE_ENUM variable, bool is_global,
                                                         bool is_parameter);
// Forwarded to the process-wide assignment manager (see acf_manager_seam.h).
VX_EXPORT const char* acf_get_variable_default_value(ACF_VARIABLE_TYPE_ENUM variable, const char* section_identifier,
                                                      bool flag, DEV_FAMILY_ENUM family);
VX_EXPORT GAVL_ENUM acf_get_gui_location_for_variable(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT bool acf_is_obsolete_assignment_name(const char* name);

// ---- traits, sections and values ---------------------------------------------
VX_EXPORT const char* acf_variable_trait_to_string(ACF_VARIABLE_TRAIT_TYPE_ENUM trait);
VX_EXPORT ACF_VARIABLE_TRAIT_TYPE_ENUM acf_string_to_variable_trait(const char* text);
VX_EXPORT const char* acf_get_section_name(ACF_SECTION_TYPE_ENUM section);
VX_EXPORT const char* acf_get_section_user_name(ACF_SECTION_TYPE_ENUM section);
VX_EXPORT const char* acf_get_category_section_name(ACF_CATEGORY_SECTION_TYPE_ENUM type);
// The heading of a file category (0 to 20) in settings files, for title
// kind 0 or 1 (the same text); null for any other category or kind.
VX_EXPORT const char* acf_get_file_category_title(ACF_FILE_CATEGORY_ENUM category, int kind);
VX_EXPORT const char* acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM value);
VX_EXPORT const char* acf_enum_type_to_user_string(ACF_ENUM_VALUE_ENUM value);
VX_EXPORT const char* acf_variable_enum_to_ui_string(ACF_VARIABLE_TYPE_ENUM variable, ACF_ENUM_VALUE_ENUM value);
VX_EXPORT bool acf_is_value_debug(ACF_VARIABLE_TYPE_ENUM variable, ACF_ENUM_VALUE_ENUM value);
VX_EXPORT bool acf_is_enum_value_listed_for_variable(ACF_VARIABLE_TYPE_ENUM variable, ACF_ENUM_VALUE_ENUM value);

// ---- files ---------------------------------------------------------------------
VX_EXPORT FIO_FILE_TYPE acf_var_type_to_fio_file_type(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT ACF_VARIABLE_TYPE_ENUM acf_fio_file_type_to_var_type(FIO_FILE_TYPE file_type, bool any_variable);
VX_EXPORT FIO_EXTENSION_TYPE acf_file_type_to_fio_extension_type(ACF_FILE_TYPE_ENUM file_type);

// ---- arguments -----------------------------------------------------------------
VX_EXPORT ACF_ARGUMENT_TYPE_ENUM acf_convert_argument_string_to_enum(const char* text);
VX_EXPORT const char* acf_convert_argument_to_string(ACF_ARGUMENT_TYPE_ENUM argument);
VX_EXPORT const char* acf_get_argument_ui_name(ACF_ARGUMENT_TYPE_ENUM argument);
VX_EXPORT const char* acf_get_argument_vsf_name(ACF_ARGUMENT_TYPE_ENUM argument);
VX_EXPORT const char* acf_get_argument_description(ACF_ARGUMENT_TYPE_ENUM argument);
VX_EXPORT ACF_VALUE_TYPE_ENUM acf_get_argument_type(ACF_ARGUMENT_TYPE_ENUM argument);
VX_EXPORT bool acf_does_argument_require_value(ACF_ARGUMENT_TYPE_ENUM argument);
VX_EXPORT bool acf_test_argument_trait_of(ACF_ARGUMENT_TYPE_ENUM argument, ACF_ARGUMENT_TRAIT_TYPE_ENUM trait);
VX_EXPORT bool acf_get_argument_integer_range(ACF_ARGUMENT_TYPE_ENUM argument, int& min_value, int& max_value);
VX_EXPORT ACF_ARGUMENT_ENUM_VALUE_ENUM acf_get_argument_value_enum_from_string(const char* text);
VX_EXPORT const char* acf_get_argument_value_string_from_enum(ACF_ARGUMENT_ENUM_VALUE_ENUM value);
VX_EXPORT void acf_get_argument_value_types(ACF_ARGUMENT_TYPE_ENUM argument, ACF_ARGUMENT_ENUM_VALUE_LIST* coll);
VX_EXPORT const char* acf_convert_old_argument_value(ACF_ARGUMENT_TYPE_ENUM argument, const char* text);

// ---- lists and sets ------------------------------------------------------------
VX_EXPORT ACF_VARIABLE_TYPE_LIST::const_iterator acf_begin_const_iter_for_acf_variable_type_enum();
VX_EXPORT ACF_VARIABLE_TYPE_LIST::const_iterator acf_end_const_iter_for_acf_variable_type_enum();
VX_EXPORT void acf_get_list_of_variables_for_trait(ACF_VARIABLE_TRAIT_TYPE_ENUM trait,
                                                   ACF_VARIABLE_TYPE_LIST* variable_list);
VX_EXPORT void acf_get_variables_with_family_dependent_defaults(ACF_VARIABLE_TYPE_LIST* list);
VX_EXPORT void acf_get_migrate_value_from_list(ACF_MIGRATE_VALUE_FROM_LIST* migrate_value_from_list);
VX_EXPORT bool acf_is_family_skipped_in_defaults_file(DEV_FAMILY_ENUM family);

// ---- text helpers of settings files ------------------------------------------------
// A copy of the value, wrapped in double quotes when it holds a TAB, a blank, a
// double quote or one of # ( ) , - : ; < = > { }; with escape_quotes every inner
// double quote is also preceded by a backslash.
VX_EXPORT std::string acf_quote_value_if_needed(std::string value, bool escape_quotes);
// Removes, in place, every backslash that escapes the character after it.
VX_EXPORT void acf_remove_escape_backslashes(char* temp);
