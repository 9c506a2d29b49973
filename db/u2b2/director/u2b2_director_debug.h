// The debug routine of the mapping-director library (level 2, module tag
// "U2B2_CORE") and the bit-vector text its translators print.
#pragma once

#include <string>

#include "vx_export.h"

class VTL_BOOL_VECTOR;

VX_EXPORT bool u2b2_director_debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One character per bit, "1" set and "0" clear, the highest index first.
VX_EXPORT std::string bool_vector_to_string(const VTL_BOOL_VECTOR& bits);
