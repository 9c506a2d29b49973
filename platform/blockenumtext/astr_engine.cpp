#include "astr_engine.h"

#include <cstdio>
#include <cstring>

namespace {

int find_sorted(const ASTR_NAME_ENTRY* sorted, int count, const char* name) {
    if (name == nullptr) return -1;
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = std::strcmp(sorted[mid].name, name);
        if (c == 0) return sorted[mid].value;
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return -1;
}

}  // namespace

int astr_find_key(const ASTR_KEY_TABLE& table, const char* name) {
    return find_sorted(table.sorted, table.count, name);
}

const char* astr_key_name(const ASTR_KEY_TABLE& table, int key) {
    return key >= 0 && key < table.count ? table.names[key] : "";
}

int astr_key_value_type(const ASTR_KEY_TABLE& table, int key) {
    return key >= 0 && key < table.count ? table.value_types[key] : -1;
}

const ASTR_VALUE_SET* astr_value_set_of(const ASTR_KEY_TABLE& table, int key, int row, int column) {
    (void)row;  // named values depend on the column (or index) only
    for (int i = 0; i < table.rule_count; ++i) {
        const ASTR_VALUE_RULE& rule = table.rules[i];
        if (rule.key != key) continue;
        if (rule.position == '*') return rule.set;
        if ((rule.position == 'c' || rule.position == 'i') && column == rule.at) return rule.set;
    }
    return nullptr;
}

bool astr_value_by_name(const ASTR_KEY_TABLE& table, int key, int row, int column, const char* text,
                        int* value) {
    const ASTR_VALUE_SET* set = astr_value_set_of(table, key, row, column);
    if (set == nullptr) return false;
    const int v = find_sorted(set->sorted, set->count, text);
    if (v < 0) return false;
    if (value != nullptr) *value = v;
    return true;
}

void astr_value_text(const ASTR_KEY_TABLE& table, int key, int row, int column, int value,
                     bool number_fallback, MEM_STRING* text) {
    if (text == nullptr) return;
    const ASTR_VALUE_SET* set = astr_value_set_of(table, key, row, column);
    if (set != nullptr && value >= 0 && value < set->count) {
        text->assign(set->names[value]);
    } else if (number_fallback) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d", value);
        text->assign(buffer);
    } else {
        text->clear();
    }
}

int astr_find_value(const ASTR_VALUE_SET& set, const char* name) {
    return find_sorted(set.sorted, set.count, name);
}

const char* astr_value_name(const ASTR_VALUE_SET& set, int value) {
    return value >= 0 && value < set.count ? set.names[value] : "";
}

const char* astr_value_user_name(const ASTR_VALUE_SET& set, int value) {
    return value >= 0 && value < set.count ? set.user_names[value] : "";
}

const char* astr_key_table_name(const ASTR_KEY_TABLE* table) { return table ? table->enum_name : ""; }

int astr_key_table_count(const ASTR_KEY_TABLE* table) { return table ? table->count : 0; }
