// portstrings stand-in: the port types of the device data's ports and their
// names, served from the registry table h/data/portstrings.
#pragma once

#include "dbs_port_types_auto.h"

// The port-type translator. Names are compared exactly.
class DBS_TRANSLATOR {
public:
    bool exists_input_port_type_by_string(const char* name) const;
    DB_INPUT_PORT_TYPE get_input_port_type_by_string(const char* name) const;
    bool exists_output_port_type_by_string(const char* name) const;
    DB_OUTPUT_PORT_TYPE get_output_port_type_by_string(const char* name) const;
    // The name of a type; "" outside the table.
    const char* get_input_port_type_string(DB_INPUT_PORT_TYPE type) const;
    const char* get_output_port_type_string(DB_OUTPUT_PORT_TYPE type) const;
};
