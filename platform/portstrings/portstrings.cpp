#include "portstrings.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

// A name table's positions by name, built once on first use: the input
// table has about a thousand names (and a few sparse ones above them) and
// the mapping flow resolves a port type by name for every term it looks up. A name listed twice keeps its first
// position, as a search from the front would find it.
class NAME_INDEX {
public:
    NAME_INDEX(const char* const* names, int count, const DBS_PORT_TYPE_NAME* high, int high_count) {
        m_positions.reserve(static_cast<std::size_t>(count + high_count));
        for (int i = 0; i < count; ++i) m_positions.emplace(std::string_view(names[i]), i);
        for (int i = 0; i < high_count; ++i) m_positions.emplace(std::string_view(high[i].name), high[i].value);
    }
    // Position of a name, -1 when absent.
    int find(const char* name) const {
        if (name == nullptr) return -1;
        auto it = m_positions.find(std::string_view(name));
        return it == m_positions.end() ? -1 : it->second;
    }

private:
    std::unordered_map<std::string_view, int> m_positions;
};

const NAME_INDEX& input_names() {
    static const NAME_INDEX index(k_db_input_type_names, DB_INPUT_TYPE_COUNT, k_db_input_sparse_names,
                                  k_db_input_sparse_count);
    return index;
}
const NAME_INDEX& output_names() {
    static const NAME_INDEX index(k_db_output_type_names, DB_OUTPUT_TYPE_COUNT, k_db_output_sparse_names,
                                  k_db_output_sparse_count);
    return index;
}

// The name of a type above the dense table, "" when the sparse table lacks it.
const char* sparse_name(const DBS_PORT_TYPE_NAME* names, int count, int type) {
    const DBS_PORT_TYPE_NAME* end = names + count;
    const DBS_PORT_TYPE_NAME* it =
        std::lower_bound(names, end, type, [](const DBS_PORT_TYPE_NAME& a, int v) { return a.value < v; });
    return it != end && it->value == type ? it->name : "";
}

}  // namespace

bool DBS_TRANSLATOR::exists_input_port_type_by_string(const char* name) const {
    return input_names().find(name) >= 0;
}
DB_INPUT_PORT_TYPE DBS_TRANSLATOR::get_input_port_type_by_string(const char* name) const {
    return static_cast<DB_INPUT_PORT_TYPE>(input_names().find(name));
}
bool DBS_TRANSLATOR::exists_output_port_type_by_string(const char* name) const {
    return output_names().find(name) >= 0;
}
DB_OUTPUT_PORT_TYPE DBS_TRANSLATOR::get_output_port_type_by_string(const char* name) const {
    return static_cast<DB_OUTPUT_PORT_TYPE>(output_names().find(name));
}
const char* DBS_TRANSLATOR::get_input_port_type_string(DB_INPUT_PORT_TYPE type) const {
    if (type >= 0 && type < DB_INPUT_TYPE_COUNT) return k_db_input_type_names[type];
    return sparse_name(k_db_input_sparse_names, k_db_input_sparse_count, type);
}
const char* DBS_TRANSLATOR::get_output_port_type_string(DB_OUTPUT_PORT_TYPE type) const {
    if (type >= 0 && type < DB_OUTPUT_TYPE_COUNT) return k_db_output_type_names[type];
    return sparse_name(k_db_output_sparse_names, k_db_output_sparse_count, type);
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
