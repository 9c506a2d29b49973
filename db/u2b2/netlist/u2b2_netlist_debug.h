// The debug routines of the mapping-netlist library: debug lines at level 2
// and memory-statistics lines, both with the module tag "U2B2_CDB".
#pragma once

#include "vx_export.h"

VX_EXPORT bool u2b2_netlist_debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
VX_EXPORT bool u2b2_netlist_mem_debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
