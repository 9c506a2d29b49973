#include "primitiveinfo.h"

#include <cstring>

#include "primitiveinfo_table.h"

namespace {

CDB_WYSIWYG_PORT_MAP answer(const WYS_PORT_ROW* row) {
    CDB_WYSIWYG_PORT_MAP map;
    if (row) {
        map.name = row->name;
        map.port_type = row->port_type;
        map.direction = row->direction;
    }
    return map;
}

// The row of an atom type by port type and direction (the table is short).
const WYS_PORT_ROW* find_by_type(int atom, CDB_PORT_DIRECTION direction, int type) {
    for (int i = 0; i < k_wys_port_row_count; ++i) {
        const WYS_PORT_ROW& r = k_wys_port_rows[i];
        if (r.atom == atom && r.direction == direction && r.port_type == type) return &r;
    }
    return nullptr;
}

// The default row of a parameter, by atom type and implementation.
const WYS_PARAM_ROW* find_param(int atom, int param, int phys_impl) {
    for (int i = 0; i < k_wys_param_row_count; ++i) {
        const WYS_PARAM_ROW& r = k_wys_param_rows[i];
        if (r.atom == atom && r.param == param && r.phys_impl == phys_impl) return &r;
    }
    return nullptr;
}

}  // namespace

CDB_WYSIWYG_PORT_MAP WYS_INFO::get_port_map_value(const char* name, CDB_WYSIWYG_TYPE atom, int) {
    if (name == nullptr) return answer(nullptr);
    for (int i = 0; i < k_wys_port_row_count; ++i) {
        const WYS_PORT_ROW& r = k_wys_port_rows[i];
        if (r.atom == atom && std::strcmp(r.name, name) == 0) return answer(&r);
    }
    return answer(nullptr);
}

CDB_WYSIWYG_PORT_MAP WYS_INFO::get_input_port_map_value(CDB_WYSIWYG_TYPE atom, DB_INPUT_PORT_TYPE type, int) {
    return answer(find_by_type(atom, CDB_PORT_DIRECTION_INPUT, type));
}

CDB_WYSIWYG_PORT_MAP WYS_INFO::get_output_port_map_value(CDB_WYSIWYG_TYPE atom, DB_OUTPUT_PORT_TYPE type, int) {
    return answer(find_by_type(atom, CDB_PORT_DIRECTION_OUTPUT, type));
}

bool WYS_INFO::is_param_defined(CDB_WYSIWYG_TYPE atom, WYS_PARAM_TYPE param, int phys_impl) {
    return find_param(atom, param, phys_impl) != nullptr;
}

const char* WYS_INFO::get_param_default_str(CDB_WYSIWYG_TYPE atom, WYS_PARAM_TYPE param, int phys_impl) {
    const WYS_PARAM_ROW* r = find_param(atom, param, phys_impl);
    return r ? r->default_text : "";
}
