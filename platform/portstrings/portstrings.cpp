#include "portstrings.h"

#include <algorithm>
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

bool DBS_TRANSLATOR::exists_wysiwyg_type_by_string(const char* name) const {
    return get_wysiwyg_type_by_string(name) != CDB_MAXIMUM_WYSIWYG_TYPE_ENUM;
}
CDB_WYSIWYG_TYPE DBS_TRANSLATOR::get_wysiwyg_type_by_string(const char* name) const {
    if (name != nullptr)
        for (const DBS_WYSIWYG_NAME& atom : k_cdb_wysiwyg_names)
            if (std::strcmp(atom.name, name) == 0) return static_cast<CDB_WYSIWYG_TYPE>(atom.value);
    return CDB_MAXIMUM_WYSIWYG_TYPE_ENUM;
}
const char* DBS_TRANSLATOR::get_debug_string_name(CDB_WYSIWYG_TYPE type) const {
    const DBS_WYSIWYG_NAME* end = k_cdb_wysiwyg_names + k_cdb_wysiwyg_count;
    const DBS_WYSIWYG_NAME* it =
        std::lower_bound(k_cdb_wysiwyg_names, end, static_cast<int>(type),
                         [](const DBS_WYSIWYG_NAME& a, int v) { return a.value < v; });
    return it != end && it->value == type ? it->name : "";
}
