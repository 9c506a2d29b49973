// The catalogue's lookup maps: texts back to variables, setting values and
// sections (case-insensitive in the ASCII letters), old setting values, the
// command words of settings files and the feature-to-trait pairs. Each map is
// built on first use; what is not found gives 0, null or false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "acf_table_auto_sys.h"
#include "vx_export.h"

// Orders texts byte by byte with A-Z read as a-z (bytes unsigned); a null
// text orders before every other text.
struct VX_EXPORT STL_CASE_INSENSITIVE_LESS {
    bool operator()(const char* a, const char* b) const;
};

// h = h * 17 + c over the bytes, A-Z read as a-z and c taken as a signed byte;
// equality is that of STL_CASE_INSENSITIVE_LESS. The text must not be null.
struct VX_EXPORT STL_CASE_INSENSITIVE_HASH_COMPARE {
    static uint32_t hash(const char* text);
    std::size_t operator()(const char* text) const { return hash(text); }
    bool operator()(const char* a, const char* b) const { return STL_CASE_INSENSITIVE_LESS()(a, b); }
};

// An old setting value and its replacement, pointing into the rename table.
struct ACF_RENAME_STRUCT_INFO {
    const char* old_value;
    const char* new_value;
};

using ACF_FEATURE_TO_TRAIT_MAP = std::map<ACF_FEATURE_TYPE_ENUM, ACF_VARIABLE_TRAIT_TYPE_ENUM>;

VX_EXPORT ACF_ENUM_VALUE_ENUM acf_string_to_enum_type_enum(const char* text);
VX_EXPORT ACF_ENUM_VALUE_ENUM acf_string_to_enum_type(const char* text);
VX_EXPORT ACF_ENUM_VALUE_ENUM acf_user_string_to_enum_type(const char* text);
VX_EXPORT ACF_ENUM_VALUE_ENUM acf_user_string_to_enum_type_enum(const char* text);
VX_EXPORT ACF_VARIABLE_TYPE_ENUM acf_string_to_variable_type_enum(const char* keyword);
VX_EXPORT ACF_VARIABLE_TYPE_ENUM acf_string_to_variable_type(const char* keyword);
// A user name, former keyword, keyword or UI name.
VX_EXPORT ACF_VARIABLE_TYPE_ENUM acf_user_name_to_variable_type_enum(const char* name);
VX_EXPORT ACF_VARIABLE_TYPE_ENUM acf_user_name_to_variable_type(const char* name);
VX_EXPORT ACF_SECTION_TYPE_ENUM acf_string_to_section_type_enum(const char* keyword);
VX_EXPORT ACF_SECTION_TYPE_ENUM acf_string_to_section_type(const char* keyword);
// A section user name, alternate name or keyword.
VX_EXPORT ACF_SECTION_TYPE_ENUM acf_user_string_to_section_type(const char* name);
// The value whose caption for the variable is exactly `text`; without one,
// the value named `text` when `fallback` is set, else 0.
VX_EXPORT ACF_ENUM_VALUE_ENUM acf_variable_ui_string_to_enum(ACF_VARIABLE_TYPE_ENUM variable, const char* text,
                                                            bool fallback);
// The new text of an old setting value of the variable, or null.
VX_EXPORT const char* acf_convert_old_value_to_new(ACF_VARIABLE_TYPE_ENUM variable, const char* value,
                                                   DEV_FAMILY_ENUM family);
// Whether `word` starts an assignment command of settings files; *is_variable_specific
// tells whether the command names its variable itself. Not thread-safe.
VX_EXPORT bool acf_is_tcl_set_command(const char* word, bool* is_variable_specific);
VX_EXPORT bool acf_is_obsolete_name(const char* name);
// Built on first use without a lock: the first call must come from one thread.
VX_EXPORT const ACF_FEATURE_TO_TRAIT_MAP* acf_get_feature_to_trait_map();
// Frees every lookup map (each is built again on its next use). Run when no
// other thread uses the library.
VX_EXPORT void acf_delete_lookup_maps();

// The lookup maps, for tests of their life cycle.
enum ACF_LOOKUP_MAP : int {
    ACF_LOOKUP_MAP_ENUM_VALUE,
    ACF_LOOKUP_MAP_VARIABLE,
    ACF_LOOKUP_MAP_USER_NAME,
    ACF_LOOKUP_MAP_SECTION,
    ACF_LOOKUP_MAP_SECTION_USER_NAME,
    ACF_LOOKUP_MAP_SECTION_ROWS,
    ACF_LOOKUP_MAP_VARIABLE_ROWS,
    ACF_LOOKUP_MAP_FILE_CATEGORY_ROWS,
    ACF_LOOKUP_MAP_RENAME,
    ACF_LOOKUP_MAP_FEATURE_TO_TRAIT,
    ACF_LOOKUP_MAP_TCL_SET_COMMAND,
    ACF_LOOKUP_MAP_COUNT
};
// The map's static pointer (null until built) and how often it was built.
VX_EXPORT const void* acf_lookup_map_pointer(ACF_LOOKUP_MAP map);
VX_EXPORT long acf_lookup_map_build_count(ACF_LOOKUP_MAP map);
// Builds every map that is built under a lock (for benchmarks).
VX_EXPORT void acf_build_locked_lookup_maps();
