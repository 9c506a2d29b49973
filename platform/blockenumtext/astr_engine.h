// blockenumtext's table layout and the lookups the generated functions run on
// it. The tables are constant data generated from the registry; nothing is
// built at run time, so every lookup is free of side effects.
#pragma once

#include "heapsvc.h"

// One name of a table with its number; tables of these are sorted by name
// (byte order) for binary search.
struct ASTR_NAME_ENTRY {
    const char* name;
    int value;
};

// An enumeration whose members name the values of some keys; its values run
// from 0 to count - 1.
struct ASTR_VALUE_SET {
    const char* enum_name;
    int count;
    const char* const* names;       // by value
    const char* const* user_names;  // by value
    const ASTR_NAME_ENTRY* sorted;  // by name
};

// Which values of a key have names: position '*' every position, 'c' the
// column `at` of every row of a 2D_INT key, 'i' the index `at` of a VEC_INT key.
struct ASTR_VALUE_RULE {
    int key;
    char position;
    int at;
    const ASTR_VALUE_SET* set;
};

// One key enumeration: the key names by key, the value type of each key (a
// GEN_TYPE_ENUM value), the names sorted, and the rules of named values.
struct ASTR_KEY_TABLE {
    const char* enum_name;
    int count;
    const char* const* names;
    const int* value_types;
    const ASTR_NAME_ENTRY* sorted;
    const ASTR_VALUE_RULE* rules;
    int rule_count;
};

// A row, column or index that is not given (the one-value form).
constexpr int ASTR_ANY = -1;

// The key of a name, -1 when the table has none (exact comparison).
int astr_find_key(const ASTR_KEY_TABLE& table, const char* name);
// The name of a key; "" for a key outside the table.
const char* astr_key_name(const ASTR_KEY_TABLE& table, int key);
// The value type of a key; -1 for a key outside the table.
int astr_key_value_type(const ASTR_KEY_TABLE& table, int key);

// The value set that names the values of `key` at (row, column); column is
// the index for VEC_INT keys; ASTR_ANY where the form has no position.
const ASTR_VALUE_SET* astr_value_set_of(const ASTR_KEY_TABLE& table, int key, int row, int column);
// True when `text` names a value of the key at the place; the value into
// *value when value is not null.
bool astr_value_by_name(const ASTR_KEY_TABLE& table, int key, int row, int column, const char* text,
                        int* value);
// The name of a value at the place into *text; without a name the decimal
// number when `number_fallback`, else the empty string. A null text is ignored.
void astr_value_text(const ASTR_KEY_TABLE& table, int key, int row, int column, int value,
                     bool number_fallback, MEM_STRING* text);

// Value enumerations served on their own (DEV_POWER_SUPPLY_ENUM).
int astr_find_value(const ASTR_VALUE_SET& set, const char* name);
const char* astr_value_name(const ASTR_VALUE_SET& set, int value);
const char* astr_value_user_name(const ASTR_VALUE_SET& set, int value);

// Read access for listings and tests.
const char* astr_key_table_name(const ASTR_KEY_TABLE* table);
int astr_key_table_count(const ASTR_KEY_TABLE* table);
