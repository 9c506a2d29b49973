// The delay builder's per-family element-type lists (generated from
// h/data/dygr/builder_type_lists.tsv) and the walk over the rows that apply
// to one device.
#pragma once

#include <cstdint>

#include "dygr_builder_type_lists_auto.h"

// The row applies to a device of these base and internal families.
inline bool dygr_type_list_row_applies(const DYGR_TYPE_LIST_ROW& row, int base_family, int internal_family) {
    auto has = [&row](int family) { return family >= 0 && family < 64 && ((row.families >> family) & 1u) != 0; };
    switch (row.scope) {
    case 1: return has(base_family);
    case 2: return has(internal_family);
    case 3: return !has(base_family);
    case 4: return !has(internal_family);
    default: return true;
    }
}

// Calls f(type, other) for every row of a list that applies, in file order
// (the generator groups the rows by list, so only the list's own rows are read).
template <typename F>
void dygr_for_each_listed_type(DYGR_TYPE_LIST list, int base_family, int internal_family, F f) {
    for (int i = DYGR_TYPE_LIST_BEGIN[list]; i < DYGR_TYPE_LIST_BEGIN[list + 1]; ++i) {
        const DYGR_TYPE_LIST_ROW& row = DYGR_TYPE_LIST_ROWS[i];
        if (dygr_type_list_row_applies(row, base_family, internal_family)) f(row.type, row.other);
    }
}
