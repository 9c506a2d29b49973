#include "portstrings.h"

#include <cstring>

namespace {

// Position of a name in a table, -1 when absent (the tables are short).
int find_name(const char* const* names, int count, const char* name) {
    if (name == nullptr) return -1;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(names[i], name) == 0) return i;
    return -1;
}

}  // namespace

bool DBS_TRANSLATOR::exists_input_port_type_by_string(const char* name) const {
    return find_name(k_db_input_type_names, DB_INPUT_TYPE_COUNT, name) >= 0;
}
DB_INPUT_PORT_TYPE DBS_TRANSLATOR::get_input_port_type_by_string(const char* name) const {
    return static_cast<DB_INPUT_PORT_TYPE>(find_name(k_db_input_type_names, DB_INPUT_TYPE_COUNT, name));
}
bool DBS_TRANSLATOR::exists_output_port_type_by_string(const char* name) const {
    return find_name(k_db_output_type_names, DB_OUTPUT_TYPE_COUNT, name) >= 0;
}
DB_OUTPUT_PORT_TYPE DBS_TRANSLATOR::get_output_port_type_by_string(const char* name) const {
    return static_cast<DB_OUTPUT_PORT_TYPE>(find_name(k_db_output_type_names, DB_OUTPUT_TYPE_COUNT, name));
}
const char* DBS_TRANSLATOR::get_input_port_type_string(DB_INPUT_PORT_TYPE type) const {
    return type >= 0 && type < DB_INPUT_TYPE_COUNT ? k_db_input_type_names[type] : "";
}
const char* DBS_TRANSLATOR::get_output_port_type_string(DB_OUTPUT_PORT_TYPE type) const {
    return type >= 0 && type < DB_OUTPUT_TYPE_COUNT ? k_db_output_type_names[type] : "";
}
