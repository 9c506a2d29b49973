// cellgenapi stand-in: the queries over the parameters an atom stores.
#include "cellgenapi.h"

#include "cellnetlist.h"

#include <climits>
#include <map>
#include <tuple>

namespace {

const CDB_PARAM_VALUE* find(const CDB_ATOM_NODE* node, CDB_PARAM_KIND kind, int key, int i1 = 0, int i2 = 0) {
    if (!node) return nullptr;
    CDB_PARAM_KEY k;
    k.kind = kind;
    k.key = key;
    k.index1 = i1;
    k.index2 = i2;
    return node->find_parameter(k);
}

bool bits_of(const CDB_PARAM_VALUE* v, CGA_BIT_VALUE& value) {
    if (!v) return false;
    value.num_bits = static_cast<uint32_t>(v->bits.size());
    value.words.assign((value.num_bits + 31) / 32, 0u);
    for (uint32_t i = 0; i < value.num_bits; ++i)
        if (v->bits[i]) value.words[i / 32] |= 1u << (i % 32);
    return true;
}

bool int_of(const CDB_PARAM_VALUE* v, int& value) {
    if (!v) return false;
    value = static_cast<int>(v->number);
    return true;
}

using SLICE_KEY = std::tuple<const CDB_ATOM_NODE*, int, int, int>;
std::map<SLICE_KEY, CDB_RAM_SLICE_INFO>& slice_records() {
    static std::map<SLICE_KEY, CDB_RAM_SLICE_INFO> records;
    return records;
}

CGA_INTERFACE s_stored_parameters;
CGA_INTERFACE* s_current = &s_stored_parameters;

}  // namespace

bool CGA_INTERFACE::get_bool(const CDB_ATOM_NODE* node, CGA_BOOL_DATA_ENUM key, bool& value) const {
    const CDB_PARAM_VALUE* v = find(node, CDB_PARAM_BOOL, key);
    if (!v) return false;
    value = v->number != 0;
    return true;
}

bool CGA_INTERFACE::get_bits(const CDB_ATOM_NODE* node, int key, CGA_BIT_VALUE& value) const {
    return bits_of(find(node, CDB_PARAM_BITS, key), value);
}

bool CGA_INTERFACE::get_bits_at(const CDB_ATOM_NODE* node, int key, int index, CGA_BIT_VALUE& value) const {
    return bits_of(find(node, CDB_PARAM_BITS_AT, key, index), value);
}

bool CGA_INTERFACE::get_int(const CDB_ATOM_NODE* node, CGA_INT_DATA_ENUM key, int& value) const {
    return int_of(find(node, CDB_PARAM_INT, key), value);
}

bool CGA_INTERFACE::get_int_alt(const CDB_ATOM_NODE* node, int key, int& value) const {
    return int_of(find(node, CDB_PARAM_INT_ALT, key), value);
}

bool CGA_INTERFACE::get_int_at(const CDB_ATOM_NODE* node, int key, int index, int& value) const {
    return int_of(find(node, CDB_PARAM_INT_AT, key, index), value);
}

bool CGA_INTERFACE::get_bits_alt(const CDB_ATOM_NODE* node, int key, CGA_BIT_VALUE& value) const {
    return bits_of(find(node, CDB_PARAM_BITS_ALT, key), value);
}

bool CGA_INTERFACE::get_enum(const CDB_ATOM_NODE* node, CGA_ENUM_DATA_ENUM key, VTL_ENUM_BASE& value) const {
    const CDB_PARAM_VALUE* v = find(node, CDB_PARAM_ENUM, key);
    if (!v) return false;
    value = VTL_ENUM_BASE(static_cast<int>(v->number));
    return true;
}

bool CGA_INTERFACE::get_time(const CDB_ATOM_NODE* node, CGA_TIME_DATA_ENUM key, BIG_TIME& value) const {
    const CDB_PARAM_VALUE* v = find(node, CDB_PARAM_TIME, key);
    if (!v) return false;
    value = BIG_TIME(v->number, BIG_TIME::PICOSECOND);
    return true;
}

bool CGA_INTERFACE::get_int_at_alt(const CDB_ATOM_NODE* node, int key, int index, int& value) const {
    return int_of(find(node, CDB_PARAM_INT_AT_ALT, key, index), value);
}

bool CGA_INTERFACE::get_int_at2(const CDB_ATOM_NODE* node, int key, int index1, int index2, int& value) const {
    return int_of(find(node, CDB_PARAM_INT_AT2, key, index1, index2), value);
}

CGA_INTERFACE* cga_current_interface() { return s_current; }
void cga_set_current_interface(CGA_INTERFACE* iface) { s_current = iface; }
void cga_restore_default_interface() { s_current = &s_stored_parameters; }

const CDB_RAM_SLICE_INFO* CGA_INTERFACE::get_ram_slice_info(const CDB_ATOM_NODE* node, int key, int index1,
                                                           int index2) const {
    if (!node) return nullptr;
    const auto found = slice_records().find(SLICE_KEY(node, key, index1, index2));
    return found == slice_records().end() ? nullptr : &found->second;
}

void cga_set_ram_slice_info(const CDB_ATOM_NODE* node, int key, int index1, int index2,
                            const CDB_RAM_SLICE_INFO& info) {
    slice_records()[SLICE_KEY(node, key, index1, index2)] = info;
}

void cga_clear_ram_slice_info(const CDB_ATOM_NODE* node) {
    auto& records = slice_records();
    for (auto it = records.lower_bound(SLICE_KEY(node, INT_MIN, INT_MIN, INT_MIN));
         it != records.end() && std::get<0>(it->first) == node;)
        it = records.erase(it);
}

void cga_clear_all_ram_slice_info() { slice_records().clear(); }
