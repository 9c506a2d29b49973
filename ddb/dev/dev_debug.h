// partbase's debug routine: one line on the debug channel of "DEV" at level 2.
#pragma once

#define DEV_EXPORT __attribute__((visibility("default")))

// Text that comes from a file or a user is passed as an argument of "%s",
// never as the format.
DEV_EXPORT bool dev_debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
