// Texts of assignment values and node names: the form shown to users, the
// canonical form of time and frequency values, the escaping that makes a
// text one Tcl word, the cleaning of node names, and small string helpers.
#pragma once

#include <string>

#include "acf_table.h"
#include "vx_export.h"

// Rewrites the value as users see it: the user string of an enumeration
// value, a time or frequency in canonical form (a bare number completed with
// the default unit when assume_default_unit, with a warning), otherwise
// words with their first letter kept and the others lowered.
VX_EXPORT void acf_string_to_user_friendly(std::string& value, ACF_VARIABLE_TYPE_ENUM variable,
                                           bool assume_default_unit);
// Rewrites a legal time or frequency text as number, blank and unit at the
// unit's greatest precision (a trailing ".0" dropped); true when it changed.
VX_EXPORT bool acf_convert_time_value_to_canonical_form(std::string& value);
// The value escaped so that Tcl reads it back as its text: a backslash
// before each of { } [ ] $ " and backslash, every TAB as four blanks and
// every other control character as one blank (a word never breaks a line).
VX_EXPORT std::string acf_escape_tcl_value(const std::string& value);
// Appends the text as one word of a settings-file line: escaped as
// acf_escape_tcl_value does, then wrapped in double quotes when the escaped
// text needs them (acf_quote_value_if_needed without quote escaping).
VX_EXPORT void acf_append_tcl_word(std::string& out, const char* text, std::size_t size);
// The name without white space at both ends and without one leading '|'
// when longer than one character; empty for a null or empty name.
VX_EXPORT void acf_normalize_node_name(const char* name, std::string* result_str);

// Whether two file names name the same file as the file system compares
// them (simplified absolute paths, byte for byte); false when either is null.
VX_EXPORT bool acf_os_based_compare(const char* a, const char* b);
// A new owned copy of the text (delete[] frees it); null for null.
VX_EXPORT char* acf_new_string(const char* text);
// A printf-style debug line on the "ACF" channel at level 2.
VX_EXPORT void acf_debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
