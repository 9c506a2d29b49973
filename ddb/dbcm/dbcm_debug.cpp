/*
 * Wraps the printf-style arguments in a va_list and returns msg_local_vdebug's own result.
 */
#include "dbcm_debug.h"

#include <cstdarg>

#include "diagpost.h"

bool dbcm_debug_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool r = msg_local_vdebug("DBCM", MSG_D_LEVEL_2, format, args);
    va_end(args);
    return r;
}
