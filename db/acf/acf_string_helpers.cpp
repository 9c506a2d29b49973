/*
 * Converts assignment values and node names between their stored, displayed and Tcl forms, working
 * on the caller's strings without shared state. The display conversion picks its route by value
 * type: enumerations take the spelling of their table, times and frequencies pass through the
 * canonical form, and other text gets word capitals unless a trait forbids it. Both Tcl functions
 * share one escaping routine and differ only in the quotes around the result.
 */
#include "acf_string_helpers.h"

#include <cstdarg>
#include <cstring>

#include "acf_family_selection.h"
#include "acf_msgs.h"
#include "basicutil.h"
#include "diagpost.h"
#include "filepaths.h"
#include "widetime.h"

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The first letter of every word keeps its case, the letters after it are
// lowered; an underscore becomes a blank; a word that begins with another
// character than a letter stays as it is.
void word_capitals(std::string& value) {
    // A value that starts with a non-letter stays unchanged as a whole, underscores included.
    // Otherwise "FAST_INPUT 3STATE" becomes "Fast Input 3STATE": the digit sets keep_word, which
    // holds until the next blank or underscore.
    if (value.size() <= 1 || !is_ascii_letter(value[0])) return;
    bool lowering = true;
    bool keep_word = false;
    for (std::size_t i = 1; i < value.size(); ++i) {
        char& c = value[i];
        if (c == ' ' || c == '_') {
            lowering = false;
            keep_word = false;
            if (c == '_') c = ' ';
        } else if (lowering) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        } else if (!keep_word) {
            if (is_ascii_letter(c))
                lowering = true;
            else
                keep_word = true;
        }
    }
}

// Tests the characters only, not the number's form; "10ns" and "1e3" fail because of their
// letters.
bool is_bare_number_text(const std::string& value) {
    return value.find_first_not_of("-0123456789. \t\r\n") == std::string::npos;
}

}  // namespace

void acf_string_to_user_friendly(std::string& value, ACF_VARIABLE_TYPE_ENUM variable, bool assume_default_unit) {
    if (variable == ACF_VARIABLE_TYPE_NONE) {
        word_capitals(value);
        return;
    }
    const ACF_VALUE_TYPE_ENUM type = acf_get_value_type(variable);
    if (type == ACF_VALUE_TYPE_ENUMERATION) {
        const ACF_ENUM_VALUE_TYPE_LIST values =
            acf_get_variable_enum_value_types(variable, true, static_cast<DEV_FAMILY_ENUM>(58));
        // When no user string matches, the value falls through to the trait test and word capitals
        // below.
        for (ACF_ENUM_VALUE_ENUM v : values) {
            const char* user = acf_enum_type_to_user_string(v);
            if (user && gen_stricmp(user, value.c_str()) == 0) {
                value = user;
                return;
            }
        }
    } else if (type == ACF_VALUE_TYPE_TIME || type == ACF_VALUE_TYPE_FREQUENCY) {
        if (assume_default_unit && is_bare_number_text(value)) {
            gen_remove_leading_and_trailing_white_spaces(value);
            // Copied after trimming and before the unit is added, so the message can show both
            // texts.
            const std::string old_value = value;
            value += BIG_TIME::get_time_unit_string(type == ACF_VALUE_TYPE_TIME ? BIG_TIME::NANOSECOND
                                                                                : BIG_TIME::MEGAHERTZ);
            const char* name = acf_get_variable_user_name(variable);
            if (!name || !*name) name = acf_variable_type_to_string(variable);
            acf_post_and_delete_message(
                acf_new_msg_wacf_no_time_units_specified(name, old_value.c_str(), value.c_str()), nullptr);
        }
        // The result is not needed: a text that is no legal time simply stays as it was.
        acf_convert_time_value_to_canonical_form(value);
        return;
    }
    if (acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_CASE_SENSITIVE) ||
        acf_test_variable_trait_of(variable, ACF_VARIABLE_TRAIT_TYPE_DONT_CONVERT_TO_USER_FRIENDLY_STRING))
        return;
    word_capitals(value);
}

// False means either that the text could not be read or that it was already canonical; the value
// is untouched in both cases.
bool acf_convert_time_value_to_canonical_form(std::string& value) {
    if (value.empty()) return false;
    const std::string before = value;
    BIG_TIME time;
    if (!time.set_time(value.c_str(), true)) return false;
    const BIG_TIME::TIME_UNIT unit = time.get_time_unit();
    MEM_STRING number = time.to_string_without_unit(unit, BIG_TIME::get_max_precision_for(unit), true);
    std::string text(number.data(), number.size());
    // Only an exact ".0" ending goes: "10.0" becomes "10", while "10.50" stays.
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    text += ' ';
    text += BIG_TIME::get_time_unit_string(unit);
    value = text;
    return value != before;
}

namespace {

void append_escaped(std::string& out, const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const char c = text[i];
        switch (c) {
            case '{': case '}': case '[': case ']': case '$': case '"': case '\\':
                out.push_back('\\');
                out.push_back(c);
                break;
            case '\t':
                out.append(4, ' ');
                break;
            default:
                // The cast keeps bytes from 0x80 up, negative where char is signed, from being
                // taken for control characters.
                out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
        }
    }
}

// Whether the escaped text holds a character that asks for quotes: a blank
// (also from a TAB or another control character), a double quote or one of
// # ( ) , - : ; < = > { }.
bool escaped_needs_quotes(const char* text, std::size_t size) {
    // Runs on the unescaped text but answers for the escaped one, hence the test for control
    // characters, which turn into blanks. A $, bracket or backslash needs no quotes, since its
    // backslash is enough.
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20) return true;
        switch (c) {
            case ' ': case '"': case '#': case '(': case ')': case ',': case '-': case ':': case ';': case '<':
            case '=': case '>': case '{': case '}':
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

std::string acf_escape_tcl_value(const std::string& value) {
    std::string out;
    out.reserve(value.size() + 8);
    append_escaped(out, value.data(), value.size());
    return out;
}

// The need for quotes is settled first because the opening one precedes the text. For example, x$y
// becomes x\$y without quotes, and a"b becomes "a\"b" with them.
void acf_append_tcl_word(std::string& out, const char* text, std::size_t size) {
    const bool quote = escaped_needs_quotes(text, size);
    if (quote) out.push_back('"');
    append_escaped(out, text, size);
    if (quote) out.push_back('"');
}

void acf_normalize_node_name(const char* name, std::string* result_str) {
    VX_ASSERT_TEXT(result_str != nullptr, "result_str != NULL");
    if (name == nullptr || *name == '\0') {
        result_str->clear();
        return;
    }
    *result_str = name;
    // Trimming comes first so that a blank cannot hide the '|': " |a|b " becomes "a|b". A lone "|"
    // stays, and "||a" loses just one.
    gen_remove_leading_and_trailing_white_spaces(*result_str);
    if (result_str->size() > 1 && (*result_str)[0] == '|') result_str->erase(0, 1);
}

bool acf_os_based_compare(const char* a, const char* b) {
    // Two null names do not count as equal either.
    if (a == nullptr || b == nullptr) return false;
    return FIO_PATH::os_specific_comparison(FIO_PATH(a), FIO_PATH(b));
}

char* acf_new_string(const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    // The extra byte copies the terminating zero.
    std::memcpy(copy, text, n + 1);
    return copy;
}

void acf_debug_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    msg_local_vdebug("ACF", MSG_D_LEVEL_2, format, args);
    va_end(args);
}
