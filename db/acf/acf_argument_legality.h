// Argument legality: whether a text is a legal value of an assignment
// argument, and which arguments a variable accepts in a context.
#pragma once

#include <vector>

#include "acf_table.h"
#include "vx_export.h"

using ACF_ARGUMENT_TYPE_LIST = std::vector<ACF_ARGUMENT_TYPE_ENUM>;

VX_EXPORT bool acf_is_argument_legal(ACF_ARGUMENT_TYPE_ENUM argument, const char* value);
VX_EXPORT bool acf_is_argument_legal(ACF_ARGUMENT_TYPE_ENUM argument, const char* value,
                                     ACF_VARIABLE_TYPE_ENUM variable, bool has_section_id, bool has_entity);
VX_EXPORT bool acf_is_argument_valid_for_variable(ACF_VARIABLE_TYPE_ENUM variable, bool has_section_id,
                                                  bool has_entity, ACF_ARGUMENT_TYPE_ENUM argument);
VX_EXPORT bool acf_is_argument_valid_for_variable(ACF_VARIABLE_TYPE_ENUM variable, ACF_ARGUMENT_TYPE_ENUM argument);
VX_EXPORT void acf_get_arguments_for_variable(ACF_VARIABLE_TYPE_ENUM variable, bool has_section_id, bool has_entity,
                                              ACF_ARGUMENT_TYPE_LIST* coll);
VX_EXPORT void acf_get_arguments_for_variable(ACF_VARIABLE_TYPE_ENUM variable, ACF_ARGUMENT_TYPE_LIST* coll);

// The integer rule of argument values: the text up to its first '.' is an
// optional minus sign and at least one digit; with a range (both bounds
// given) its value must fit in 32 bits and lie within the bounds.
VX_EXPORT bool acf_is_integer_argument_text(const char* text, const int* min_value, const int* max_value);
