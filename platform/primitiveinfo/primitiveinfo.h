// primitiveinfo stand-in: the ports of each atom type, served from the
// registry table h/data/primitiveinfo/wys_ports.tsv, and the parameter
// defaults of h/data/primitiveinfo/wys_params.tsv.
#pragma once

#include "portstrings.h"

enum CDB_PORT_DIRECTION : int {
    CDB_PORT_DIRECTION_NONE = 0,
    CDB_PORT_DIRECTION_INPUT = 1,
    CDB_PORT_DIRECTION_OUTPUT = 2
};

// One port of an atom type. A failed lookup answers direction NONE, an empty
// name and port type -1.
struct CDB_WYSIWYG_PORT_MAP {
    const char* name = "";
    int port_type = -1;
    CDB_PORT_DIRECTION direction = CDB_PORT_DIRECTION_NONE;

    const char* get_name() const { return name; }
    int get_port_type() const { return port_type; }
    bool is_input() const { return direction == CDB_PORT_DIRECTION_INPUT; }
    bool is_output() const { return direction == CDB_PORT_DIRECTION_OUTPUT; }
};

// A parameter of an atom type, a number of the primitive library.
enum WYS_PARAM_TYPE : int {};

class WYS_INFO {
public:
    // The port of the atom type named exactly `name` (either direction).
    // The physical implementation does not change the answer.
    static CDB_WYSIWYG_PORT_MAP get_port_map_value(const char* name, CDB_WYSIWYG_TYPE atom, int phys_impl);
    static CDB_WYSIWYG_PORT_MAP get_input_port_map_value(CDB_WYSIWYG_TYPE atom, DB_INPUT_PORT_TYPE type,
                                                         int phys_impl);
    static CDB_WYSIWYG_PORT_MAP get_output_port_map_value(CDB_WYSIWYG_TYPE atom, DB_OUTPUT_PORT_TYPE type,
                                                          int phys_impl);
    // Whether the parameter has a definition for the atom type and physical
    // implementation.
    static bool is_param_defined(CDB_WYSIWYG_TYPE atom, WYS_PARAM_TYPE param, int phys_impl);
    // The parameter's default value as text; "" when it is not defined.
    static const char* get_param_default_str(CDB_WYSIWYG_TYPE atom, WYS_PARAM_TYPE param, int phys_impl);
};
