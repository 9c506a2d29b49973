// Family-dependent variable selection: the variable each family uses for an
// option that exists once per generation of families, the groups of such
// variables, legal values and integer ranges by family, and the settings
// recommended with the device-migration list.
#pragma once

#include <list>
#include <vector>

#include "acf_mgr_input_parameters.h"
#include "acf_table.h"
#include "vx_export.h"

using ACF_ENUM_VALUE_TYPE_LIST = std::vector<ACF_ENUM_VALUE_ENUM>;

// Each selector gives the family's variable, or 0 for a family not listed.
#define ACF_DECLARE_FAMILY_SELECTOR(name)                          \
    VX_EXPORT ACF_VARIABLE_TYPE_ENUM name(DEV_FAMILY_ENUM family); \
    VX_EXPORT ACF_VARIABLE_TYPE_ENUM name##_enum(DEV_FAMILY_ENUM family);
ACF_DECLARE_FAMILY_SELECTOR(acf_get_clique_type_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_device_io_standard_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_enable_low_volt_mode_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_eprom_jtag_code_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_jtag_bst_support_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_optimization_technique_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_programming_mode_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_register_packing_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_reserve_all_unused_pins_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_tech_mapper_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_user_jtag_code_variable)
ACF_DECLARE_FAMILY_SELECTOR(acf_get_use_configuration_device_name_variable)
#undef ACF_DECLARE_FAMILY_SELECTOR

// Empties the list, then fills it with the variables of the group named
// (any letter case); an unknown or empty name leaves it empty.
VX_EXPORT void acf_get_variable_enums_for_family_group(const char* family_group,
                                                       std::list<ACF_VARIABLE_TYPE_ENUM>* family_group_list);
// Appends the settings recommended with the variable of `par`.
VX_EXPORT void acf_get_recommendation_for_variable(const ACF_MGR_INPUT_PARAMETERS* par,
                                                   std::list<ACF_MGR_INPUT_PARAMETERS>* list);
// The legal values of the variable for the family (58: the open project's).
VX_EXPORT ACF_ENUM_VALUE_TYPE_LIST acf_get_variable_enum_value_types(ACF_VARIABLE_TYPE_ENUM variable,
                                                                     bool include_debug, DEV_FAMILY_ENUM family);
// The integer range of the variable for the family (58: the open project's,
// else the range for any family); false, outputs untouched, when none.
VX_EXPORT bool acf_get_integer_range_for_variable(ACF_VARIABLE_TYPE_ENUM variable, int& min_value, int& max_value,
                                                  DEV_FAMILY_ENUM family);
