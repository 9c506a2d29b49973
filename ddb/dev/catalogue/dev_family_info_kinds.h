// The enumerations that family-information keys take, each as a kind with
// its name lookups and range, and the value helpers that the generated key
// readers and writers of the catalogue are made of.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dev_catalogue_enums.h"
#include "dev_debug.h"
#include "dev_family_info.h"
#include "dev_utility.h"
#include "diagpost.h"

#define DEV_CAT_ENUM_KIND(KIND, TYPE, LOWER, COUNT)                                                       \
    struct KIND {                                                                                         \
        using E = TYPE;                                                                                   \
        static constexpr int32_t N = COUNT;                                                               \
        static bool exists(const char* s) { return dstr_exists_##LOWER##_by_string(s); }                 \
        static int32_t get(const char* s) { return static_cast<int32_t>(dstr_get_##LOWER##_by_string(s)); } \
        static const char* debug(int32_t v) { return dstr_get_debug_string(static_cast<E>(v)); }          \
        static E make(int32_t v) { return static_cast<E>(v); }                                            \
        static int32_t value(E v) { return static_cast<int32_t>(v); }                                     \
    };

DEV_CAT_ENUM_KIND(DEV_CAT_KIND_FAMILY, DEV_FAMILY_ENUM, dev_family_enum, DEV_CATALOGUE_NUM_FAMILIES)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_DEVICE, DEV_DEVICE_ENUM, dev_device_enum, DEV_CATALOGUE_NUM_DEVICES)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_OPERATING_CONDITIONS, DEV_OPERATING_CONDITIONS_ENUM, dev_operating_conditions_enum,
                  DEV_CATALOGUE_NUM_OPERATING_CONDITIONS)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_VOLTAGE, DEV_VOLTAGE_ENUM, dev_voltage_enum, 34)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_FAMILY_VARIANT, DEV_FAMILY_VARIANT_ENUM, dev_family_variant_enum, 30)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_GRADE_REVISION, DEV_GRADE_REVISION_ENUM, dev_grade_revision_enum, 24)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_SPEED, DEV_SPEED_ENUM, dev_speed_enum, 58)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_TEMPERATURE, DEV_TEMPERATURE_ENUM, dev_temperature_enum, 5)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_PKG, DEV_PKG_ENUM, dev_pkg_enum, 16)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_POWER_MODEL_STATUS, DEV_POWER_MODEL_STATUS_ENUM, dev_power_model_status_enum, 3)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_TIMING_MODEL, DEV_TIMING_MODEL_ENUM, dev_timing_model_enum,
                  DEV_CATALOGUE_NUM_TIMING_MODELS)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_FAMILY_TRAIT, DEV_FAMILY_TRAIT_ENUM, dev_family_trait_enum,
                  DEV_CATALOGUE_NUM_FAMILY_TRAITS)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_DEVICE_TRAIT, DEV_DEVICE_TRAIT_ENUM, dev_device_trait_enum,
                  DEV_CATALOGUE_NUM_DEVICE_TRAITS)
DEV_CAT_ENUM_KIND(DEV_CAT_KIND_PART_TRAIT, DEV_PART_TRAIT_ENUM, dev_part_trait_enum, DEV_CATALOGUE_NUM_PART_TRAITS)
#undef DEV_CAT_ENUM_KIND

struct DEV_CAT_KIND_PART {
    using E = DEV_PART_ENUM;
    static constexpr int32_t N = DEV_CATALOGUE_NUM_PARTS;
    static bool exists(const char* s) { return dstr_exists_dev_part_enum_by_string(s); }
    static int32_t get(const char* s) { return dev_part_number(dstr_get_dev_part_enum_by_string(s)); }
    static const char* debug(int32_t v) { return dstr_get_debug_string(dev_make_part(v)); }
    static E make(int32_t v) { return dev_make_part(v); }
    static int32_t value(E v) { return dev_part_number(v); }
};

// The debug name of a block's own value for messages: the end value that an
// unknown header name gives has no name of its own.
template <class KIND>
const char* dev_cat_owner_name(int32_t v) {
    if (v > 0 && v <= KIND::N) return KIND::debug(v);
    return "GENERIC";
}

// ---- reading ----------------------------------------------------------------

[[noreturn]] inline void dev_cat_invalid_value(const char* message, const DEV_STRING& value) {
    VX_INTERNAL_ERRORF("%s%s", message, value.c_str());
}

// A word key that names a value of KIND: checked, stored, overwrite reported.
template <class OWNER, class KIND>
void dev_cat_read_name(typename KIND::E& field, const DEV_STRING& value, const char* message, const char* key,
                       int32_t owner) {
    if (!KIND::exists(value.c_str())) dev_cat_invalid_value(message, value);
    const int32_t v = KIND::get(value.c_str());
    const int32_t old = KIND::value(field);
    if (old != 0 && old != v) {
        const char* old_name = (old > 0 && old <= KIND::N) ? KIND::debug(old) : "GENERIC";
        dev_debug_printf("%s: overwriting previous value %s of %s by %s", dev_cat_owner_name<OWNER>(owner), old_name,
                         key, value.c_str());
    }
    field = KIND::make(v);
}

// A word key that names a trait: sets its bit.
template <class KIND, class FLAG>
void dev_cat_read_trait(FLAG& field, const DEV_STRING& value, const char* message) {
    if (!KIND::exists(value.c_str())) dev_cat_invalid_value(message, value);
    const int32_t v = KIND::get(value.c_str());
    if (v <= 0 || v > KIND::N) dev_cat_invalid_value(message, value);
    dev_enum_flag_set(field, KIND::make(v));
}

// A quoted key that appends one name of KIND to a name list.
template <class KIND>
void dev_cat_read_name_list(DEV_DESC_STRING& field, const DEV_STRING& value, const char* message) {
    if (value.empty() || !KIND::exists(value.c_str())) dev_cat_invalid_value(message, value);
    field.append(value.c_str(), value.size());
    field.push_back(' ');
}

// A quoted key with any non-empty text.
template <class OWNER>
void dev_cat_read_text(DEV_DESC_STRING& field, const DEV_STRING& value, const char* message, const char* key,
                       int32_t owner) {
    if (value.empty()) dev_cat_invalid_value(message, value);
    if (!field.empty() && field.compare(value.c_str()) != 0)
        dev_debug_printf("%s: overwriting previous value %s of %s by %s", dev_cat_owner_name<OWNER>(owner),
                         field.c_str(), key, value.c_str());
    field.assign(value.c_str(), value.size());
}

// An integer key (a count or, with T = uint8_t, a version byte: low 8 bits).
template <class OWNER, class T>
void dev_cat_read_int(T& field, const DEV_STRING& value, const char* message, const char* key, int32_t owner) {
    if (!dev_string_is_integer(value)) dev_cat_invalid_value(message, value);
    const T v = static_cast<T>(std::atoi(value.c_str()));
    if (field != 0 && field != v)
        dev_debug_printf("%s: overwriting previous value %d of %s by %s", dev_cat_owner_name<OWNER>(owner),
                         static_cast<int>(field), key, value.c_str());
    field = v;
}

// The first word of a line after leading white space: [A-Za-z0-9_]+. Every
// key pattern begins with its key there, so only that key's pattern can match.
inline bool dev_cat_leading_word(const DEV_STRING& line, std::size_t* begin, std::size_t* size) {
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\n' || line[i] == '\v' || line[i] == '\f' ||
                     line[i] == '\r'))
        ++i;
    std::size_t j = i;
    while (j < n && ((line[j] >= 'A' && line[j] <= 'Z') || (line[j] >= 'a' && line[j] <= 'z') ||
                     (line[j] >= '0' && line[j] <= '9') || line[j] == '_'))
        ++j;
    *begin = i;
    *size = j - i;
    return j > i;
}

// ---- writing ----------------------------------------------------------------

// The members of a name list, ascending and each once. Names are matched
// whole, as the reader stored them (user name, debug name or alias, blanks
// inside a name included): at each position the longest run of words that
// is a name of KIND is taken.
template <class KIND>
std::vector<int32_t> dev_cat_name_list_members(const DEV_DESC_STRING& list) {
    std::vector<int32_t> values;
    std::vector<std::string> words;
    std::string word;
    for (char c : list) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    const std::size_t max_words = 8;
    for (std::size_t i = 0; i < words.size();) {
        std::size_t taken = 0;
        for (std::size_t n = std::min(max_words, words.size() - i); n > 0 && !taken; --n) {
            std::string candidate = words[i];
            for (std::size_t k = 1; k < n; ++k) candidate += " " + words[i + k];
            if (KIND::exists(candidate.c_str())) {
                const int32_t v = KIND::get(candidate.c_str());
                if (v > 0 && v <= KIND::N) values.push_back(v);
                taken = n;
            }
        }
        i += taken ? taken : 1;
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}
