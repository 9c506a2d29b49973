/*
 * Wraps variadic arguments in a va_list for msg_local_vdebug and returns its answer.
 */
#include "rbc_report.h"

#include <cstdarg>

bool rbc_debug_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool r = msg_local_vdebug("RBC", MSG_D_LEVEL_2, format, args);
    va_end(args);
    return r;
}
