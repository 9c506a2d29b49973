// The conversions of the typed field values.
#include "dev_smart_value.h"

#include <cinttypes>
#include <cstdio>

#include "basicutil.h"
#include "widetime.h"

// Defaults for kinds that do not override them; DEV_STRING_VALUE, for instance, answers false to
// all six.
bool DEV_SMART_VALUE::get_int_value(int32_t*) const { return false; }
bool DEV_SMART_VALUE::get_qword_value(uint64_t*) const { return false; }
bool DEV_SMART_VALUE::get_bool_value(bool*) const { return false; }
bool DEV_SMART_VALUE::set_int_value(const int32_t&) { return false; }
bool DEV_SMART_VALUE::set_qword_value(const uint64_t&) { return false; }
bool DEV_SMART_VALUE::set_bool_value(const bool&) { return false; }

bool DEV_STRING_VALUE::get_value_as_string(std::string* value) const {
    if (value == nullptr) return false;
    *value = m_value;
    return true;
}
bool DEV_STRING_VALUE::set_value_from_string(const std::string& text) {
    m_value = text;
    return true;
}

bool DEV_INT_VALUE::get_value_as_string(std::string* value) const {
    if (value == nullptr) return false;
    *value = gen_itoa(m_value);
    return true;
}
bool DEV_INT_VALUE::get_int_value(int32_t* value) const {
    if (value == nullptr) return false;
    *value = m_value;
    return true;
}
bool DEV_INT_VALUE::set_value_from_string(const std::string& text) {
    int32_t parsed = 0;
    // The scan skips leading white space and stops after the number, so "12abc" stores 12. Text
    // that does not begin with a number is refused and m_value keeps its old value.
    if (std::sscanf(text.c_str(), "%" SCNd32, &parsed) != 1) return false;
    m_value = parsed;
    return true;
}
bool DEV_INT_VALUE::set_int_value(const int32_t& value) {
    m_value = value;
    return true;
}

bool DEV_QWORD_VALUE::get_value_as_string(std::string* value) const {
    if (value == nullptr) return false;
    *value = big_64_to_string(m_value, "", 4);
    return true;
}
bool DEV_QWORD_VALUE::get_qword_value(uint64_t* value) const {
    if (value == nullptr) return false;
    *value = m_value;
    return true;
}
bool DEV_QWORD_VALUE::set_value_from_string(const std::string& text) {
    // Sixteen hex digits fill 64 bits, so longer text is refused before the scan. The digits are
    // read as hexadecimal: "10" stores 16.
    if (!big_string_is_legal(text.c_str(), 2) || text.size() > 16) return false;
    uint64_t parsed = 0;
    if (std::sscanf(text.c_str(), "%" SCNx64, &parsed) != 1) return false;
    m_value = parsed;
    return true;
}
bool DEV_QWORD_VALUE::set_int_value(const int32_t& value) {
    // The sign fills the upper half: -2 is stored as 0xFFFFFFFFFFFFFFFE. It cannot be read back as
    // an int, because this kind does not override get_int_value().
    m_value = static_cast<uint64_t>(static_cast<int64_t>(value));
    return true;
}
bool DEV_QWORD_VALUE::set_qword_value(const uint64_t& value) {
    m_value = value;
    return true;
}

bool DEV_BOOL_VALUE::get_value_as_string(std::string* value) const {
    if (value == nullptr) return false;
    *value = m_value ? "true" : "false";
    return true;
}
bool DEV_BOOL_VALUE::get_int_value(int32_t* value) const {
    if (value == nullptr) return false;
    *value = m_value ? 1 : 0;
    return true;
}
bool DEV_BOOL_VALUE::get_bool_value(bool* value) const {
    if (value == nullptr) return false;
    *value = m_value;
    return true;
}
// Lowers a copy and compares it whole with both word lists, so "High" is true but "high " with a
// trailing blank is refused. `value` must not be null and is written only on a match;
// set_value_from_string() relies on this when it passes m_value itself, which then survives a
// refused text.
bool DEV_BOOL_VALUE::parse_bool_text(const std::string& text, bool* value) {
    static const char* const k_false[] = {"false", "0", "off", "low", "gnd"};
    static const char* const k_true[] = {"true", "1", "on", "high", "vcc"};
    std::string lower = text;
    gen_tolower(lower);
    for (const char* word : k_false)
        if (lower == word) {
            *value = false;
            return true;
        }
    for (const char* word : k_true)
        if (lower == word) {
            *value = true;
            return true;
        }
    return false;
}
bool DEV_BOOL_VALUE::set_value_from_string(const std::string& text) { return parse_bool_text(text, &m_value); }
bool DEV_BOOL_VALUE::set_int_value(const int32_t& value) {
    // Any non-zero number counts as true, so setting 2 or -1 reads back as 1.
    m_value = value != 0;
    return true;
}
bool DEV_BOOL_VALUE::set_bool_value(const bool& value) {
    m_value = value;
    return true;
}
