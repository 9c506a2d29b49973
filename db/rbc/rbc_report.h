// Internal errors of the hand-written rules: the condition text or message,
// the module tag "RBC", the rule's source path under db/rbc and the line.
// The report does not return.
#pragma once

#include "diagpost.h"

#define RBC_INTERNAL_ERROR(text, source) MSG_INTERNAL_ERROR::report((text), "RBC", (source), __LINE__)
// Where the line of the report is fixed rather than the line of the call.
#define RBC_INTERNAL_ERROR_AT(text, source, line) MSG_INTERNAL_ERROR::report((text), "RBC", (source), (line))
#define RBC_ASSERT(cond, source)                      \
    do {                                              \
        if (!(cond)) RBC_INTERNAL_ERROR(#cond, (source)); \
    } while (0)

// One line on the library's debug channel (module "RBC", debug level 2);
// answers what the channel answers. Text from a file or a user goes in as an
// argument of "%s", never as the format.
bool rbc_debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
