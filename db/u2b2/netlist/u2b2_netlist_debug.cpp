// Debug lines of the mapping-netlist library.
#include "u2b2_netlist_debug.h"

#include <cstdarg>

#include "diagpost.h"
#include "heapsvc.h"

bool u2b2_netlist_debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The result waits in a local because va_end has to run in this same function, after the call
    // has used args and before the return.
    const bool written = msg_local_vdebug("U2B2_CDB", MSG_D_LEVEL_2, format, args);
    va_end(args);
    return written;
}

bool u2b2_netlist_mem_debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool written = mem_msg_local_vdebug("U2B2_CDB", format, args);
    va_end(args);
    return written;
}
