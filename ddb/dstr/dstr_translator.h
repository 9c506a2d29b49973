// The enumerations of the device vocabulary served by the translator
// singleton, the part constants and the exported lookups:
//
//   dstr_get_<e>_by_string(name)   value of a user string, debug string or
//                                  alias in any case; N+1 (for parts
//                                  DEV_PART_GENERIC) when the name is unknown
//   dstr_exists_<e>_by_string(name)
//   dstr_get_user_string(value), dstr_get_debug_string(value)
//                                  strings of a value of 1 to N; any other
//                                  value is an internal error
//   dstr_is_valid_<e>(value)       1 <= value <= N, without building anything
//
// <e> is the enumeration's type name in lower case (dev_family_enum, ...).
#pragma once

#include "dstr_translator_enums_auto.h"
#include "dstr_translator_functions_auto.h"
