// blockintent's debug routine: one line on the debug channel of "DBCM" at level 2.
#pragma once

#include "vx_export.h"

// Text that comes from a file or a user is passed as an argument of "%s",
// never as the format.
VX_EXPORT bool dbcm_debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
