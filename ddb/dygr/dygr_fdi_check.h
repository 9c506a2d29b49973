// The internal errors and debug lines of the FDI reader and writer: module
// tag "DYGR_FDI", source ddb/dygr/dygr_fitter_delay_info_parser.
#pragma once

#include "diagpost.h"

[[noreturn]] inline void dygr_fdi_error(const char* text, int line) {
    MSG_INTERNAL_ERROR::report(text, "DYGR_FDI", "ddb/dygr/dygr_fitter_delay_info_parser", line);
}

#define FDI_CHECK(cond)                                 \
    do {                                                \
        if (!(cond)) dygr_fdi_error(#cond, __LINE__);   \
    } while (0)

#define FDI_DEBUG(...) msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, __VA_ARGS__)
