// Test helper: the exported functions of every generated translator, reached
// by enumeration name, in the order of the translator list.
#pragma once

#include <string>
#include <vector>

#include "dstr_enum_translators.h"

// Gives tests a uniform, int-based view of translators whose real functions differ in type. The
// list header is included with a macro that turns an entry into one row, where lambdas without
// captures become plain function pointers and cast between int and the enumeration.
struct TRANSLATOR_API {
    const char* type;
    int count;
    bool has_user;
    const VTL_ENUM_TRANSLATOR* (*get)();
    bool (*exists)(const char*);
    int (*lookup)(const char*);
    const char* (*debug)(int);
    const char* (*user)(int);
};

inline const std::vector<TRANSLATOR_API>& all_translators() {
    // Built on the first call and kept until the process ends, so references to its rows stay
    // valid. Building it calls no translator function.
    static const std::vector<TRANSLATOR_API> apis = {
#define DSTR_ENUM_TRANSLATOR_ENTRY(type, lower, count, has_user)                                     \
    {#type,                                                                                       \
     count,                                                                                       \
     has_user,                                                                                    \
     [] { return vtl_get_translator(static_cast<type>(0)); },                                     \
     [](const char* n) { return dstr_exists_##lower##_by_string(n); },                            \
     [](const char* n) { return static_cast<int>(dstr_get_##lower##_by_string(n)); },             \
     [](int v) { return dstr_get_debug_string(static_cast<type>(v)); },                           \
     [](int v) { return dstr_get_user_string(static_cast<type>(v)); }},
#include "dstr_enum_translator_list_auto.h"
    };
    return apis;
}

// Searches in list order by text. The exception is a std::string, which a handler for
// std::exception does not catch.
inline const TRANSLATOR_API& translator_api(const std::string& type) {
    for (const auto& a : all_translators())
        if (type == a.type) return a;
    throw std::string("no translator for ") + type;
}
