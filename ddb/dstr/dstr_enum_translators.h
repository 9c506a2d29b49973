// The 41 enumerations served by a translator object each, and their exported
// lookups: for an enumeration E (type name in lower case e)
//   vtl_get_translator(E)            E's translator, created on first use
//   dstr_exists_<e>_by_string(name)  true when the name is one of E's names
//   dstr_get_<e>_by_string(name)     the value of the name, <E prefix>_INVALID (-1)
//                                    when the name is unknown
//   dstr_get_debug_string(E)         the value's debug string
//   dstr_get_user_string(E)          the value's user string, null where there is none
// Names are compared without regard to letter case and taken as they are (no
// trimming). The strings returned live as long as the process. A value outside
// the enumeration given to dstr_get_debug_string, or to dstr_get_user_string of
// an enumeration with user strings, is an internal error.
#pragma once

#include "dstr_enum_translators_auto.h"
#include "vtl_enum_translator.h"
