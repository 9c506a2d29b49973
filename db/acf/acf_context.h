// Where a variable may be assigned: its files and sections, the context rows
// of its file categories, the context error of an assignment, its default by
// section and family, and the variables of a family.
#pragma once

#include <vector>

#include "acf_table.h"
#include "vx_export.h"

enum ACF_FILE_CATEGORY_TARGET_TYPE_ENUM : int {};

using ACF_FILE_TYPE_LIST = std::vector<ACF_FILE_TYPE_ENUM>;
using ACF_SECTION_TYPE_LIST = std::vector<ACF_SECTION_TYPE_ENUM>;

// Context error codes (values of the revision manager's error status).
constexpr int ACF_CONTEXT_LEGAL = 0;
constexpr int ACF_CONTEXT_ENTITY_MISMATCH = 12;
constexpr int ACF_CONTEXT_SECTION_ID_MISMATCH = 13;
constexpr int ACF_CONTEXT_TARGET_MISMATCH = 14;
constexpr int ACF_CONTEXT_SOURCE_MISMATCH = 15;
constexpr int ACF_CONTEXT_NO_FILE_CATEGORY = 42;

// ---- sections and files ------------------------------------------------------------
VX_EXPORT const ACF_SECTION_SEMANTIC_INFO* acf_get_section_semantic_info(ACF_SECTION_TYPE_ENUM section,
                                                                         ACF_FILE_TYPE_ENUM file_type);
VX_EXPORT ACF_FILE_TYPE_LIST acf_get_section_file_types(ACF_SECTION_TYPE_ENUM section);
VX_EXPORT bool acf_section_takes_identifier(ACF_FILE_TYPE_ENUM file_type, ACF_SECTION_TYPE_ENUM section);

// ---- variables in sections -------------------------------------------------------------
VX_EXPORT const ACF_VARIABLE_SEMANTIC_INFO* acf_get_variable_semantic_info(ACF_VARIABLE_TYPE_ENUM variable,
                                                                           ACF_SECTION_TYPE_ENUM section);
VX_EXPORT ACF_SECTION_TYPE_LIST acf_get_variable_section_types(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT bool acf_is_variable_allowed_in_section_type(ACF_VARIABLE_TYPE_ENUM variable, ACF_SECTION_TYPE_ENUM section);
VX_EXPORT bool acf_variable_takes_target(ACF_SECTION_TYPE_ENUM section, ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT bool acf_variable_takes_src_dest(ACF_SECTION_TYPE_ENUM section, ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT bool acf_variable_takes_multiple_values(ACF_SECTION_TYPE_ENUM section, ACF_VARIABLE_TYPE_ENUM variable);

// ---- file-category rows ----------------------------------------------------------------
VX_EXPORT const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* acf_find_context_row(ACF_VARIABLE_TYPE_ENUM variable,
                                                                               bool has_section_id, bool has_entity,
                                                                               DEV_FAMILY_ENUM family);
VX_EXPORT const ACF_VARIABLE_FILE_CATEGORY_SEMANTIC_INFO* acf_find_file_category_semantic_info(
    ACF_VARIABLE_TYPE_ENUM variable, bool has_source, bool has_target, bool has_entity, const char* section_id,
    ACF_FILE_CATEGORY_ENUM file_category);
VX_EXPORT bool acf_test_category_trait_of(ACF_VARIABLE_TYPE_ENUM variable, ACF_CATEGORY_TRAIT_TYPE_ENUM trait,
                                          bool has_source, bool has_target, bool has_entity, bool has_section_id);
// Category trait 5 holds for a global context with an entity while none of
// traits 1 to 4 holds for the same context without one: the variable is
// set globally only for an entity.
VX_EXPORT bool acf_is_category_trait_5_only(ACF_VARIABLE_TYPE_ENUM variable, bool has_section_id);
// Whether a settings line of the variable in this context that names no
// entity stands for the top-level entity: the readers give it that entity,
// so the writer may leave out an -entity that names it. A set_parameter line
// with a target always does.
VX_EXPORT bool acf_line_takes_top_level_entity(ACF_VARIABLE_TYPE_ENUM variable, bool set_parameter_line,
                                               bool has_source, bool has_target, bool has_section_id);
VX_EXPORT bool acf_test_category_section_type(ACF_VARIABLE_TYPE_ENUM variable, ACF_CATEGORY_SECTION_TYPE_ENUM type,
                                              bool has_source, bool has_target, bool has_entity);
VX_EXPORT bool acf_test_file_category_target_type(ACF_VARIABLE_TYPE_ENUM variable,
                                                  ACF_FILE_CATEGORY_TARGET_TYPE_ENUM target_type, bool has_entity,
                                                  bool has_section_id);
VX_EXPORT ACF_FILE_CATEGORY_ENUM acf_get_file_category(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT bool acf_variable_has_family_specific_defaults(ACF_VARIABLE_TYPE_ENUM variable);
VX_EXPORT const char* acf_get_report_window_default(ACF_VARIABLE_TYPE_ENUM variable, bool has_section_id,
                                                    bool has_entity, DEV_FAMILY_ENUM family);
// 0 legal; 12 entity, 13 section identifier, 14 target, 15 source do not fit;
// 42 the variable has no file-category row.
VX_EXPORT int acf_check_assignment_context(ACF_VARIABLE_TYPE_ENUM variable, bool has_source, bool has_target,
                                           bool has_entity, bool is_global_command, bool skip_identifier_probe,
                                           const char* section_id);

// ---- defaults and lists ----------------------------------------------------------------
// The default of the variable in the files of the section, asked of the
// process-wide manager.
VX_EXPORT const char* acf_get_variable_default_value(ACF_VARIABLE_TYPE_ENUM variable, ACF_SECTION_TYPE_ENUM section,
                                                      DEV_FAMILY_ENUM family);
// Appends (without clearing) the variables of the family that may be given
// globally (with_global) or with a target (with_target).
VX_EXPORT void acf_get_list_of_variables_for_family(ACF_VARIABLE_TYPE_LIST* variable_list, DEV_FAMILY_ENUM family,
                                                    bool with_global, bool with_target);
