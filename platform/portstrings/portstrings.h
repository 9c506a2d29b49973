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

    // Atom types of the hard-cell libraries, by debug name (exact).
    bool exists_wysiwyg_type_by_string(const char* name) const;
    // CDB_MAXIMUM_WYSIWYG_TYPE_ENUM for a name outside the table.
    CDB_WYSIWYG_TYPE get_wysiwyg_type_by_string(const char* name) const;
    // Debug names; "" outside the tables.
    const char* get_debug_string_name(CDB_WYSIWYG_TYPE type) const;
    const char* get_debug_string_name(DB_INPUT_PORT_TYPE type) const { return get_input_port_type_string(type); }
    const char* get_debug_string_name(DB_OUTPUT_PORT_TYPE type) const { return get_output_port_type_string(type); }
};
