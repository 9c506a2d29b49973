// Debug lines of the mapping-director library.
#include "u2b2_director_debug.h"

#include <cstdarg>

#include "diagpost.h"
#include "vtl_bool_vector_sys.h"

// Passes printf-style debug lines and bit-vector text on to the library calls, holding the message
// result until va_end has closed the argument list.
bool u2b2_director_debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool written = msg_local_vdebug("U2B2_CORE", MSG_D_LEVEL_2, format, args);
    va_end(args);
    return written;
}

std::string bool_vector_to_string(const VTL_BOOL_VECTOR& bits) { return bits.to_string(); }
