// The generated rows of the primitiveinfo stand-in.
#pragma once

#include "primitiveinfo.h"

struct WYS_PORT_ROW {
    int atom;
    CDB_PORT_DIRECTION direction;
    const char* name;
    int port_type;
};

extern const WYS_PORT_ROW k_wys_port_rows[];
extern const int k_wys_port_row_count;

struct WYS_PARAM_ROW {
    int atom;
    int param;
    int phys_impl;
    const char* default_text;
};

extern const WYS_PARAM_ROW k_wys_param_rows[];
extern const int k_wys_param_row_count;
