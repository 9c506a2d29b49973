// blockenumtext stand-in: the strings of the device-data key enumerations
// (the key names of the device-database text files), the names of the values
// of some keys, the power-supply names, the cell-parameter key enumerations
// (CGA_<KIND>_DATA_ENUM) and the value enumerations of the atoms' enumerated
// parameters (CDB_*). Served from the registry in h/data/blockenumtext
// through generated tables.
//
// Per key enumeration E (lower-case name e):
//   astr_exists_e_by_string(name), astr_get_e_by_string(name) (-1 when absent)
//   astr_get_debug_string(E key)        the key's name ("" outside the range)
//   astr_get_enum_value_type(E key)     its value type (a GEN_TYPE_ENUM value)
// and, for INT, ENUM and hard-cell field keys (key, text), VEC_INT keys (key,
// index, text) and 2D_INT keys (key, row, column, text):
//   astr_exists_enum_data_by_string, astr_get_enum_data_by_string
//   astr_get_enum_data_debug_string (the same place, a value, a string to fill):
//     the one-value form gives the name or the decimal number, the index and
//     2D forms the name or the empty string.
// The cell-parameter key enumerations have the first three (no value type)
// and, for CGA_ENUM_DATA_ENUM, the one-value enum-data form. Every served
// value enumeration V (lower-case v) has astr_exists_v_by_string,
// astr_get_v_by_string (V's _INVALID, -1, when absent), astr_get_debug_string
// and astr_get_user_string of a value.
// Names are compared exactly (case-sensitive); every lookup is free of side
// effects.
#pragma once

#include "astr_functions_auto.h"
