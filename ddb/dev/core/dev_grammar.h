// The line grammar of typed keys shared by the device-database text files
// (basic data, routing switches, part information, pads, packages): the line
// patterns, the conversion templates of the typed values (one instance per
// data-key enumeration), the reading frame with includes, blocks and
// continuation lines, the error reports, and the text the writers produce for
// every value type.
//
// The conversion templates and the include stack keep scratch state in
// function-level static storage: they are not reentrant and are used from one
// thread.
#pragma once

#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "blockenumtext.h"
#include "dev_archive.h"
#include "dev_debug.h"
#include "dev_data_key_traits_auto.h"
#include "dev_utility.h"
#include "diagpost.h"
#include "dstr_translator.h"
#include "filepaths.h"
#include "vx_export.h"

#if __has_include("vtl_hash_sys.h")
#include "vtl_hash_sys.h"
#define DEV_GRAMMAR_HAS_STRING_HASH 1
#else
#define DEV_GRAMMAR_HAS_STRING_HASH 0
#endif

// Value types of the typed keys.
using DEV_INT_VECTOR = std::vector<int, MEM_STL_ALLOCATOR<int>>;
using DEV_INT_2D_VECTOR = std::vector<DEV_INT_VECTOR, MEM_STL_ALLOCATOR<DEV_INT_VECTOR>>;
using DEV_DOUBLE_VECTOR = std::vector<double, MEM_STL_ALLOCATOR<double>>;
using DEV_STRING_VECTOR = std::vector<DEV_STRING, MEM_STL_ALLOCATOR<DEV_STRING>>;

// ---------------------------------------------------------------------------
// Line patterns (compiled through DEV_REGEXP with rewriting on).

#define DEV_PATTERN_INCLUDE "^\\s*include\\s+\"(.+)\"\\s*$"
#define DEV_PATTERN_END "^\\s*end\\s*$"
#define DEV_PATTERN_BOOL "^\\s*(BOOL_\\w+)\\s*=\\s*(\\w+)\\s*$"
#define DEV_PATTERN_INT "^\\s*(INT_\\w+)\\s*=\\s*(.+?)\\s*$"
#define DEV_PATTERN_ENUM "^\\s*(ENUM_\\w+)\\s*=\\s*(.+?)\\s*$"
#define DEV_PATTERN_STRING "^\\s*(STRING_\\w+)\\s*=\\s*\"([^\"]*)\"\\s*$"
#define DEV_PATTERN_2D_INT "^\\s*(2D_INT_\\w+)\\s*=\\s*(.+?)\\s*$"
#define DEV_PATTERN_2D_INT_CONTINUATION "^\\s*(\\{\\{?.+\\}\\}?)\\s*$"
#define DEV_PATTERN_VEC_INT "^\\s*(VEC_INT_\\w+)\\s*=\\s*(.+?)\\s*$"
#define DEV_PATTERN_VEC_DOUBLE "^\\s*(VEC_DOUBLE_\\w+)\\s*=\\s*(.+?)\\s*$"
#define DEV_PATTERN_VEC_STRING "^\\s*(VEC_STRING_\\w+)\\s*=\\s*(\\{.+\\})\\s*$"
#define DEV_PATTERN_STRING_HASH "^\\s*(STRING_HASH_\\w+)\\s*=\\s*(.+?)\\s*$"
#define DEV_PATTERN_STRING_HASH_CONTINUATION "^\\s*(.+\\s*->\\s*.+\\}?)\\s*$"
#define DEV_PATTERN_BLANK "^\\s*$"
#define DEV_PATTERN_COMMENT "^\\s*#.*$"
#define DEV_PATTERN_COMMENT_SLASH "^\\s*[#|//].*$"

// The kinds of typed keys, in the order of the value types.
enum DEV_GRAMMAR_KIND {
    DEV_GRAMMAR_BOOL = 0,
    DEV_GRAMMAR_INT,
    DEV_GRAMMAR_ENUM,
    DEV_GRAMMAR_STRING,
    DEV_GRAMMAR_2D_INT,
    DEV_GRAMMAR_VEC_INT,
    DEV_GRAMMAR_VEC_DOUBLE,
    DEV_GRAMMAR_VEC_STRING,
    DEV_GRAMMAR_STRING_HASH,
    DEV_GRAMMAR_KIND_COUNT
};

// The key-line pattern of a kind.
VX_EXPORT const char* dev_grammar_key_pattern(DEV_GRAMMAR_KIND kind);
// The key-name prefix that the kind's pattern requires ("BOOL_" ...).
VX_EXPORT const char* dev_grammar_key_prefix(DEV_GRAMMAR_KIND kind);
// "Invalid boolean key: " and the like (each followed directly by the key).
VX_EXPORT const char* dev_grammar_invalid_key_message(DEV_GRAMMAR_KIND kind);
// "Invalid boolean value: " and the like; null for STRING, which has none.
VX_EXPORT const char* dev_grammar_invalid_value_message(DEV_GRAMMAR_KIND kind);
// The header pattern of a block kind: "^\s*<word>\s+(\w+)\s*$" with a name,
// "^\s*<word>\s*$" without.
VX_EXPORT DEV_STRING dev_grammar_header_pattern(const char* word, bool has_name);

// ---------------------------------------------------------------------------
// Line starts and line patterns with a quick reading of plain lines.

// The word a line's statement begins with decides which patterns can match
// it at all: the others need not run. `plain` tells whether the line holds
// printable ASCII characters and tabs only.
struct DEV_LINE_START {
    const DEV_STRING& line;
    std::size_t p;
    bool plain;
    explicit DEV_LINE_START(const DEV_STRING& l) : line(l), p(0), plain(plain_text(l.data(), l.size())) {
        while (p < line.size() && space(static_cast<unsigned char>(line[p]))) ++p;
    }
    // std::isspace, with the ASCII answers inline.
    static bool space(unsigned char c) {
        if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
        return std::isspace(c) != 0;
    }
    static bool plain_char(char c) { return (c >= 0x20 && c <= 0x7E) || c == '\t'; }
    // Eight bytes at a time: a word whose bytes all lie in 0x20..0x7E passes
    // whole; any other word (a tab, say) is looked at byte by byte.
    static bool plain_text(const char* s, std::size_t n) {
        constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t x;
            std::memcpy(&x, s + i, 8);
            const uint64_t below_space = (x - 0x20 * ones) & ~x;
            const uint64_t y = x ^ (0x7F * ones);  // zero bytes where x holds 0x7F
            const uint64_t delete_char = (y - ones) & ~y;
            if (((below_space | delete_char) & highs) == 0 && (x & highs) == 0) continue;
            for (std::size_t j = i; j < i + 8; ++j)
                if (!plain_char(s[j])) return false;
        }
        for (; i < n; ++i)
            if (!plain_char(s[i])) return false;
        return true;
    }
    bool blank() const { return p == line.size(); }
    bool is(const char* word, std::size_t n) const {
        return line.size() - p >= n && (n == 0 || line[p] == word[0]) && std::memcmp(line.data() + p, word, n) == 0;
    }
    template <std::size_t N>
    bool is(const char (&word)[N]) const {
        return is(word, N - 1);
    }
};

// One line pattern of the readers, of one of the shapes below, with the word
// its lines begin with. A plain line (see DEV_LINE_START) is read by a scan
// that takes what the pattern takes, with its blanks (space, tab) and word
// characters ([A-Za-z0-9_]); every other line, and a plain one the scan does
// not take, goes to the pattern itself. The scan only saves the pattern's
// run on the common lines: which lines match and what they give stay the
// pattern's.
class DEV_TEXT_PATTERN {
public:
    enum SHAPE {
        TYPED,     // ^\s*(WORD\w+)\s*=\s*VALUE\s*$: groups key and value
        NAMED,     // ^\s*WORD\s*=\s*VALUE\s*$: group value
        HEADER,    // ^\s*WORD\s+(\w+)\s*$: group label
        WORD_LINE,  // ^\s*WORD\s*$
        ROW         // ^\s*(\{\{?.+\}\}?)\s*$ with the word "{": group the line less its outer blanks
    };
    // The value of a TYPED or NAMED statement.
    enum VALUE {
        ANY,     // (.+?)
        NAME,    // (\w+)
        QUOTED,  // "([^"]*)"
        BRACED   // (\{.+\})
    };

    DEV_TEXT_PATTERN(const char* pattern, SHAPE shape, const char* word, VALUE value = ANY)
        : m_regexp(pattern, true), m_shape(shape), m_value(value), m_word(word), m_word_size(std::strlen(word)) {}

    // Whether the line begins with the pattern's word and matches: the
    // groups go to first and second (for the shapes that have them).
    bool take(const DEV_LINE_START& at, DEV_STRING* first = nullptr, DEV_STRING* second = nullptr) {
        if (!at.is(m_word, m_word_size)) return false;
        if (at.plain && scan(at, first, second)) return true;
        if (!m_regexp.match(at.line)) return false;
        if (first) m_regexp.group(1, *first);
        if (second) m_regexp.group(2, *second);
        return true;
    }

private:
    static bool blank(char c) { return c == ' ' || c == '\t'; }
    static bool word(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }

    // The pattern's groups of a plain line beginning with the word; false
    // when the scan leaves the line to the pattern.
    bool scan(const DEV_LINE_START& at, DEV_STRING* first, DEV_STRING* second) const {
        const char* const line = at.line.data();
        const std::size_t end = at.line.size();
        std::size_t q = at.p + m_word_size;
        auto skip_blanks = [&](std::size_t i) {
            while (i < end && blank(line[i])) ++i;
            return i;
        };
        auto blank_to_end = [&](std::size_t i) { return skip_blanks(i) == end; };
        auto give = [](DEV_STRING* out, const char* from, std::size_t n) {
            if (out) out->assign(from, n);
        };
        if (m_shape == WORD_LINE) return blank_to_end(q);
        if (m_shape == ROW) {
            // From the opening brace to the last character before the
            // trailing blanks, which closes a brace, with one character or
            // more between.
            std::size_t row_end = end;
            while (row_end > at.p && blank(line[row_end - 1])) --row_end;
            if (row_end - at.p < 3 || line[row_end - 1] != '}') return false;
            give(first, line + at.p, row_end - at.p);
            return true;
        }
        if (m_shape == HEADER) {
            if (q == end || !blank(line[q])) return false;
            const std::size_t label = skip_blanks(q);
            std::size_t w = label;
            while (w < end && word(line[w])) ++w;
            if (w == label || !blank_to_end(w)) return false;
            give(first, line + label, w - label);
            return true;
        }
        const std::size_t key = at.p;
        if (m_shape == TYPED) {
            const std::size_t name = q;
            while (q < end && word(line[q])) ++q;
            if (q == name) return false;
        }
        const std::size_t key_size = q - key;
        q = skip_blanks(q);
        if (q == end || line[q] != '=') return false;
        std::size_t v = skip_blanks(q + 1);
        if (v == end) return false;  // a value of blanks only: the pattern decides
        std::size_t v_end = end;
        switch (m_value) {
        case ANY:
            while (blank(line[v_end - 1])) --v_end;
            break;
        case NAME:
            v_end = v;
            while (v_end < end && word(line[v_end])) ++v_end;
            if (v_end == v || !blank_to_end(v_end)) return false;
            break;
        case QUOTED: {
            if (line[v] != '"') return false;
            const void* close = std::memchr(line + v + 1, '"', end - v - 1);
            if (!close) return false;
            v_end = static_cast<std::size_t>(static_cast<const char*>(close) - line);
            if (!blank_to_end(v_end + 1)) return false;
            ++v;  // the group is inside the quotes
            break;
        }
        case BRACED:
            while (blank(line[v_end - 1])) --v_end;
            if (line[v] != '{' || line[v_end - 1] != '}' || v_end - v < 3) return false;
            break;
        }
        if (m_shape == NAMED) {
            give(first, line + v, v_end - v);
            return true;
        }
        give(first, line + key, key_size);
        give(second, line + v, v_end - v);
        return true;
    }

    DEV_REGEXP m_regexp;
    SHAPE m_shape;
    VALUE m_value;
    const char* m_word;
    std::size_t m_word_size;
};

// A comment line ("^\s*#.*$", the pattern `comment`): every plain line
// whose first character past the blanks is '#' is one.
inline bool dev_text_comment(DEV_REGEXP& comment, const DEV_LINE_START& at) {
    return at.is("#") && (at.plain || comment.match(at.line));
}

// ---------------------------------------------------------------------------
// Numbers of the typed values.

// Integer texts are those of dev_string_is_integer: digits with at most a
// leading minus, or the empty text (which converts to 0).
// The C decimal conversion of such a text (stops at the first character that
// does not continue the number), kept within the range of int.
VX_EXPORT int dev_grammar_atoi(const char* text);

// The same over the n characters at `text` when they are a non-empty integer
// text (dev_string_is_integer), without a copy; false otherwise.
inline bool dev_grammar_integer_text(const char* text, std::size_t n, int* value) {
    std::size_t i = n > 0 && text[0] == '-' ? 1 : 0;
    if (i == n) return false;
    long long v = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        if (v <= INT_MAX) v = v * 10 + (c - '0');  // past INT_MAX the value is held at its bound
    }
    if (text[0] == '-') v = -v;
    *value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}

// The current strength of an IO standard's current values (the pad reader):
// an integer text gives its C decimal conversion, else a name of
// DEV_CURRENT_STRENGTH_ENUM (enumtext) its value; false, with the value
// unchanged, when the text is neither.
VX_EXPORT bool dev_string_to_current_strength(const DEV_STRING& text, DEV_CURRENT_STRENGTH_ENUM& value);

// ---------------------------------------------------------------------------
// Conversion templates, one instance per data-key enumeration KEY.

// The value of an INT or ENUM key: an integer text, or the name of a value of
// the key (blockenumtext).
template <class KEY>
VX_EXPORT bool dev_string_to_int_data(KEY key, const DEV_STRING& text, int* int_value) {
    VX_ASSERT_TEXT(int_value != nullptr, "int_value != NULL");
    // An integer text converts in place; the empty one is 0.
    if (dev_grammar_integer_text(text.data(), text.size(), int_value)) return true;
    if (text.empty()) {
        *int_value = 0;
        return true;
    }
    if (astr_exists_enum_data_by_string(key, text.c_str())) {
        *int_value = astr_get_enum_data_by_string(key, text.c_str());
        return true;
    }
    return false;
}

// A table: rows in braces inside braces, values separated by commas or
// blanks; a value is an integer or the name of a value of the key at its row
// and column. On false the table holds the rows so far, the last ending in -1.
template <class KEY>
VX_EXPORT bool dev_string_to_2d_int_data(KEY key, const DEV_STRING& text, DEV_INT_2D_VECTOR* int_2d_result) {
    VX_ASSERT_TEXT(int_2d_result != nullptr, "int_2d_result != NULL");
    static DEV_STRING token;
    bool ok = true;
    int_2d_result->clear();
    int row = 0;
    const std::size_t o = text.find('{');
    std::size_t p = o == DEV_STRING::npos ? DEV_STRING::npos : text.find('{', o + 1);
    auto delimiter = [](char c) { return c == ',' || c == ' '; };
    while (p != DEV_STRING::npos) {
        std::size_t q = text.find('}', p);
        if (q == DEV_STRING::npos) q = text.size();
        // The row's values, between its braces, split at commas and blanks
        // (empty ones dropped); the row is filled in place.
        int_2d_result->emplace_back();
        DEV_INT_VECTOR& row_values = int_2d_result->back();
        std::size_t values = 0;
        for (std::size_t i = p + 1; i < q; ++i)
            values += !delimiter(text[i]) && (i == p + 1 || delimiter(text[i - 1]));
        row_values.reserve(values);
        int column = 0;
        for (std::size_t i = p + 1; ok && i < q; ++column) {
            while (i < q && delimiter(text[i])) ++i;
            if (i == q) break;
            const std::size_t begin = i;
            while (i < q && !delimiter(text[i])) ++i;
            int value;
            if (!dev_grammar_integer_text(text.data() + begin, i - begin, &value)) {
                token.assign(text, begin, i - begin);
                if (astr_exists_enum_data_by_string(key, row, column, token.c_str())) {
                    value = astr_get_enum_data_by_string(key, row, column, token.c_str());
                } else {
                    value = -1;
                    ok = false;
                    // The bad token, before the reader's own report (on the
                    // debug channel: the library writes nothing to stdout).
                    dev_debug_printf("FOO--------------%s", token.c_str());
                }
            }
            row_values.push_back(value);
        }
        ++row;
        if (!ok) break;
        p = q >= text.size() ? DEV_STRING::npos : text.find('{', q);
    }
    return ok;
}

// A vector of integers: values separated by braces, commas or blanks; a value
// is an integer or the name of a value of the key at its index.
template <class KEY>
VX_EXPORT bool dev_string_to_vec_int_data(KEY key, const DEV_STRING& text, DEV_INT_VECTOR& values) {
    static DEV_TOKENIZER tokenizer;
    static DEV_STRING token;
    values.clear();
    bool ok = true;
    int index = 0;
    tokenizer.init(text, "{}, ", false, false);
    while (ok && tokenizer.get_token(token)) {
        int value;
        if (dev_string_is_integer(token)) {
            value = dev_grammar_atoi(token.c_str());
        } else if (astr_exists_enum_data_by_string(key, index, token.c_str())) {
            value = astr_get_enum_data_by_string(key, index, token.c_str());
        } else {
            value = -1;
            ok = false;
        }
        values.push_back(value);
        ++index;
    }
    return ok;
}

// The text form of a table: "{", then per row the indentation, "{ ", each
// value (its name at that row and column, else its decimal digits) and a
// blank, and "}"; then "}".
template <class KEY>
VX_EXPORT void dev_2d_int_data_to_string(const DEV_INT_2D_VECTOR& table, KEY key, const char* space_str,
                               DEV_STRING* str_result) {
    VX_ASSERT_TEXT(space_str != nullptr && str_result != nullptr, "space_str != NULL && str_result != NULL");
    static DEV_STRING name;
    str_result->assign("{");
    for (std::size_t r = 0; r < table.size(); ++r) {
        str_result->append(space_str);
        str_result->append("{ ");
        const DEV_INT_VECTOR& row = table[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            name.clear();
            astr_get_enum_data_debug_string(key, static_cast<int>(r), static_cast<int>(c), row[c], &name);
            if (name.empty()) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%d", row[c]);
                name.assign(digits);
            }
            str_result->append(name);
            str_result->push_back(' ');
        }
        str_result->push_back('}');
    }
    str_result->push_back('}');
}

// The indentation of the table text of each data-key enumeration: a line
// feed and one tab at file level, two tabs for the descriptors of blocks.
#define DEV_2D_INT_INDENT_FILE "\n\t"
#define DEV_2D_INT_INDENT_BLOCK "\n\t\t"

// The instances that partbase compiles once and exports.
#define DEV_GRAMMAR_EXTERN_INT(KEY) \
    extern template bool dev_string_to_int_data<KEY>(KEY, const DEV_STRING&, int*);
#define DEV_GRAMMAR_EXTERN_2D(KEY)                                                                   \
    extern template bool dev_string_to_2d_int_data<KEY>(KEY, const DEV_STRING&, DEV_INT_2D_VECTOR*); \
    extern template void dev_2d_int_data_to_string<KEY>(const DEV_INT_2D_VECTOR&, KEY, const char*, \
                                                                  DEV_STRING*);
#define DEV_GRAMMAR_EXTERN_VEC_INT(KEY) \
    extern template bool dev_string_to_vec_int_data<KEY>(KEY, const DEV_STRING&, DEV_INT_VECTOR&);
#define DEV_GRAMMAR_INSTANCES(INT_, TWO_D, VEC_INT_)      \
    INT_(DEV_BASIC_INFO_ENUM_DATA_ENUM)                   \
    INT_(DEV_BASIC_INFO_INT_DATA_ENUM)                    \
    TWO_D(DEV_BASIC_INFO_2D_INT_DATA_ENUM)                \
    INT_(DEV_LOCATION_DESC_INT_DATA_ENUM)                 \
    INT_(DEV_PORT_DESC_INT_DATA_ENUM)                     \
    INT_(DEV_ELEMENT_DESC_INT_DATA_ENUM)                  \
    TWO_D(DEV_ELEMENT_DESC_2D_INT_DATA_ENUM)              \
    INT_(DEV_PART_INFO_ENUM_DATA_ENUM)                    \
    INT_(DEV_PART_INFO_INT_DATA_ENUM)                     \
    TWO_D(DEV_PART_INFO_2D_INT_DATA_ENUM)                 \
    INT_(DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM)             \
    TWO_D(DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM)         \
    TWO_D(DEV_PAD_INFO_2D_INT_DATA_ENUM)                  \
    TWO_D(DEV_PAD_2D_INT_DATA_ENUM)                       \
    TWO_D(DEV_IO_STANDARD_DESC_2D_INT_DATA_ENUM)          \
    TWO_D(DEV_PKG_INFO_2D_INT_DATA_ENUM)                  \
    INT_(DEV_ROUTING_GLOBAL_INT_DATA_ENUM)                \
    TWO_D(DEV_ROUTING_GLOBAL_2D_INT_DATA_ENUM)            \
    INT_(DEV_ROUTING_SWITCH_DESC_INT_DATA_ENUM)           \
    TWO_D(DEV_ROUTING_SWITCH_DESC_2D_INT_DATA_ENUM)       \
    INT_(DEV_PASS_TREE_DESC_INT_DATA_ENUM)                \
    TWO_D(DEV_PASS_TREE_DESC_2D_INT_DATA_ENUM)            \
    VEC_INT_(DEV_PAD_INFO_VEC_INT_DATA_ENUM)              \
    VEC_INT_(DEV_PIN_VEC_INT_DATA_ENUM)                   \
    VEC_INT_(DEV_PKG_INFO_VEC_INT_DATA_ENUM)
DEV_GRAMMAR_INSTANCES(DEV_GRAMMAR_EXTERN_INT, DEV_GRAMMAR_EXTERN_2D, DEV_GRAMMAR_EXTERN_VEC_INT)

// ---------------------------------------------------------------------------
// Error reports.

// "Syntax error in file %s, line %d: %s" (file name without directory).
VX_EXPORT DEV_STRING dev_grammar_syntax_error_message(const DEV_STRING& path, int line_number,
                                                      const DEV_STRING& line);
// The debug line "Error at %s, line %d parsing file %s, line number %d - %s";
// when fatal, then the internal error with the message (does not return).
VX_EXPORT void dev_grammar_report_error(const char* source_file, int source_line, const DEV_STRING& data_file,
                                        int line_number, const DEV_STRING& message, bool fatal);
// The debug line "Warning at %s, line %d parsing file %s, line number %d - %s".
VX_EXPORT void dev_grammar_report_warning(const char* source_file, int source_line, const DEV_STRING& data_file,
                                          int line_number, const DEV_STRING& message);

// ---------------------------------------------------------------------------
// Includes.

// The deepest nesting of included files: a file at this depth may not include.
constexpr int DEV_GRAMMAR_MAX_INCLUDE_DEPTH = 32;

// One file on the stack of files being read (the outermost first). Made when
// a reader starts a file; refuses the file when the stack is full or already
// holds the same file (an include cycle). Not reentrant across threads.
class VX_EXPORT DEV_GRAMMAR_INCLUDE_SCOPE {
public:
    explicit DEV_GRAMMAR_INCLUDE_SCOPE(const DEV_STRING& path);
    ~DEV_GRAMMAR_INCLUDE_SCOPE();
    DEV_GRAMMAR_INCLUDE_SCOPE(const DEV_GRAMMAR_INCLUDE_SCOPE&) = delete;
    DEV_GRAMMAR_INCLUDE_SCOPE& operator=(const DEV_GRAMMAR_INCLUDE_SCOPE&) = delete;

    // False when the file was refused; message() says why.
    bool ok() const { return m_pushed; }
    const DEV_STRING& message() const { return m_message; }
    // Files on the stack (for tests).
    static int depth();

private:
    bool m_pushed;
    DEV_STRING m_message;
};

enum DEV_GRAMMAR_INCLUDE_MODE {
    // The quoted text is the path (basic data, part information, ...).
    DEV_GRAMMAR_INCLUDE_AS_WRITTEN,
    // A relative quoted path is taken in the including file's directory
    // (routing switches, pads); the debug lines "directory %s" and
    // "File %s's relative include file %s resolved to %s" are written.
    DEV_GRAMMAR_INCLUDE_RELATIVE
};

// The name that identifies a file on the include stack: its real path when it
// exists, else its full path simplified.
DEV_STRING dev_grammar_file_identity(const DEV_STRING& path);

// The path of an included file.
VX_EXPORT DEV_STRING dev_grammar_include_path(const DEV_STRING& including_file, const DEV_STRING& quoted,
                                              DEV_GRAMMAR_INCLUDE_MODE mode);

// ---------------------------------------------------------------------------
// The line reader of one file: lines up to a line feed (not part of the
// line), counted from 1, with one pending line for the continuation rule.

class VX_EXPORT DEV_GRAMMAR_LINE_READER {
public:
    DEV_GRAMMAR_LINE_READER();
    DEV_GRAMMAR_LINE_READER(const DEV_GRAMMAR_LINE_READER&) = delete;
    DEV_GRAMMAR_LINE_READER& operator=(const DEV_GRAMMAR_LINE_READER&) = delete;

    // False when the file does not exist or cannot be read.
    bool open(const FIO_PATH& path);
    void close();

    // The next line (the pending one first); false when no line is left.
    bool next(DEV_STRING& line);
    // Makes the line last returned by next() the next one again.
    void set_pending();
    int line_number() const { return m_line_number; }

    // Continuation of a 2D_INT or STRING_HASH value whose key line gave the
    // value "{": appends group 1 of every following line that matches the
    // pattern; the first line that does not becomes the pending line. With
    // `pair_list` (STRING_HASH) group 1 loses its trailing blanks and the
    // value also ends after the line that ends with the closing brace.
    void read_continuation(DEV_REGEXP& pattern, bool pair_list, DEV_STRING& value);
    // The same for the rows of a 2D_INT table, with its ROW pattern.
    void read_continuation(DEV_TEXT_PATTERN& row, DEV_STRING& value);

private:
    DEV_ARCHIVE m_archive;
    DEV_STRING m_line;  // the pending line
    const DEV_STRING* m_last = nullptr;  // the string next() last filled
    int m_line_number;
    bool m_pending;
    bool m_has_line;
    bool m_at_end;
};

// ---------------------------------------------------------------------------
// A reader driven by a schema: the contexts (file level, and one per block
// kind), the typed keys each accepts, in the order they are tried.

// How lines of one kind find their key and store their value.
struct VX_EXPORT DEV_GRAMMAR_KEYS {
    DEV_GRAMMAR_KIND kind;
    // True when the name is a key; its number into *key.
    std::function<bool(const char* name, int* key)> find;
    // Converts and stores the value of a key; false when the value is bad.
    std::function<bool(int key, const DEV_STRING& value)> store;
};

// The key names of one enumeration already found by a reader. Blocks repeat
// the same few names, so a short list compared by length and bytes saves the
// two sorted-table searches per value; only known names enter.
template <class E>
class DEV_TEXT_KEY_MEMO {
public:
    bool find(const char* name, std::size_t size, E* key) {
        for (const auto& e : m_seen) {
            if (e.first.size() == size && std::memcmp(e.first.data(), name, size) == 0) {
                *key = e.second;
                return true;
            }
        }
        if (!DEV_DATA_KEY_TRAITS<E>::exists(name)) return false;
        *key = DEV_DATA_KEY_TRAITS<E>::get(name);
        m_seen.emplace_back(DEV_STRING(name, size), *key);
        return true;
    }

private:
    std::vector<std::pair<DEV_STRING, E>> m_seen;
};

// The key of enumeration E named `name`, through the names this thread has
// found before; false when E has no such key.
template <class E>
bool dev_text_find_key(const DEV_STRING& name, E* key) {
    thread_local DEV_TEXT_KEY_MEMO<E> memo;
    return memo.find(name.c_str(), name.size(), key);
}

// The key sets' lookup, the same through the names found before.
template <class E>
bool dev_grammar_find_key(const char* name, int* key) {
    thread_local DEV_TEXT_KEY_MEMO<E> memo;
    E k{};
    if (!memo.find(name, std::strlen(name), &k)) return false;
    *key = static_cast<int>(k);
    return true;
}

// Key sets of every kind over a key enumeration E; `set` is called with the
// key and the converted value.
template <class E, class SET>
DEV_GRAMMAR_KEYS dev_grammar_bool_keys(SET set) {
    return {DEV_GRAMMAR_BOOL, &dev_grammar_find_key<E>, [set](int key, const DEV_STRING& text) {
                bool value;
                if (!dev_string_to_bool(text, value)) return false;
                set(static_cast<E>(key), value);
                return true;
            }};
}
template <class E, class SET>
DEV_GRAMMAR_KEYS dev_grammar_int_keys(SET set, DEV_GRAMMAR_KIND kind = DEV_GRAMMAR_INT) {
    return {kind, &dev_grammar_find_key<E>, [set](int key, const DEV_STRING& text) {
                int value = 0;
                if (!dev_string_to_int_data(static_cast<E>(key), text, &value)) return false;
                set(static_cast<E>(key), value);
                return true;
            }};
}
template <class E, class SET>
DEV_GRAMMAR_KEYS dev_grammar_enum_keys(SET set) {
    return dev_grammar_int_keys<E>(set, DEV_GRAMMAR_ENUM);
}
template <class E, class SET>
DEV_GRAMMAR_KEYS dev_grammar_string_keys(SET set) {
    return {DEV_GRAMMAR_STRING, &dev_grammar_find_key<E>, [set](int key, const DEV_STRING& text) {
                set(static_cast<E>(key), text);
                return true;
            }};
}
template <class E, class SET>
DEV_GRAMMAR_KEYS dev_grammar_2d_int_keys(SET set) {
    return {DEV_GRAMMAR_2D_INT, &dev_grammar_find_key<E>, [set](int key, const DEV_STRING& text) {
                DEV_INT_2D_VECTOR table;
                if (!dev_string_to_2d_int_data(static_cast<E>(key), text, &table)) return false;
                set(static_cast<E>(key), table);
                return true;
            }};
}
template <class E, class SET>
DEV_GRAMMAR_KEYS dev_grammar_vec_int_keys(SET set) {
    return {DEV_GRAMMAR_VEC_INT, &dev_grammar_find_key<E>, [set](int key, const DEV_STRING& text) {
                DEV_INT_VECTOR values;
                if (!dev_string_to_vec_int_data(static_cast<E>(key), text, values)) return false;
                set(static_cast<E>(key), values);
                return true;
            }};
}
template <class E, class SET>
DEV_GRAMMAR_KEYS dev_grammar_vec_double_keys(SET set) {
    return {DEV_GRAMMAR_VEC_DOUBLE, &dev_grammar_find_key<E>, [set](int key, const DEV_STRING& text) {
                DEV_DOUBLE_VECTOR values;
                if (!dev_string_to_vec_double(text, values)) return false;
                set(static_cast<E>(key), values);
                return true;
            }};
}
template <class E, class SET>
DEV_GRAMMAR_KEYS dev_grammar_vec_string_keys(SET set) {
    return {DEV_GRAMMAR_VEC_STRING, &dev_grammar_find_key<E>, [set](int key, const DEV_STRING& text) {
                DEV_STRING_VECTOR values;
                if (!dev_string_to_vec_string(text, values)) return false;
                set(static_cast<E>(key), values);
                return true;
            }};
}
#if DEV_GRAMMAR_HAS_STRING_HASH
template <class E, class SET>
DEV_GRAMMAR_KEYS dev_grammar_string_hash_keys(SET set) {
    return {DEV_GRAMMAR_STRING_HASH, &dev_grammar_find_key<E>, [set](int key, const DEV_STRING& text) {
                DEV_STRING_STRING_HASH values;
                if (!dev_string_to_string_hash(text, values)) return false;
                set(static_cast<E>(key), values);
                return true;
            }};
}
#endif

// A block kind: its header word, whether the header names the block, the
// context of its keys; `open` is called with the name (empty without one)
// when a block opens, `close` when its "end" line closes it. An included
// file has its own block state: when it was included inside a block,
// `resume` (when given) is called with the block's name afterwards, so that
// the keys that follow go to that block's owner again.
struct VX_EXPORT DEV_GRAMMAR_BLOCK {
    DEV_STRING word;
    bool has_name;
    int context;
    std::function<void(const DEV_STRING& name)> open;
    std::function<void()> close;
    std::function<void(const DEV_STRING& name)> resume;
};

class VX_EXPORT DEV_GRAMMAR_READER {
public:
    enum COMMENT_STYLE {
        COMMENT_HASH,           // "^\s*#.*$"
        COMMENT_HASH_BAR_SLASH  // "^\s*[#|//].*$"
    };

    DEV_GRAMMAR_READER();
    DEV_GRAMMAR_READER(const DEV_GRAMMAR_READER&) = delete;
    DEV_GRAMMAR_READER& operator=(const DEV_GRAMMAR_READER&) = delete;

    void set_comment_style(COMMENT_STYLE style) { m_comment_style = style; }
    void set_include_mode(DEV_GRAMMAR_INCLUDE_MODE mode) { m_include_mode = mode; }
    // Fatal (the default): every error ends in an internal error after its
    // debug line. Otherwise the line is skipped and reading goes on.
    void set_fatal(bool fatal) { m_fatal = fatal; }
    // A file that does not exist reads as empty, after the debug line
    // "File %s does not exist." (readers whose missing includes add nothing).
    void set_missing_file_reads_empty(bool empty) { m_missing_file_reads_empty = empty; }
    // A boolean line whose key and value are both wrong reports the value
    // first (the part-information reader's order).
    void set_bool_value_first(bool first) { m_bool_value_first = first; }
    // Called with the path of every file (included ones too) once it has
    // been read to its end.
    void set_file_done(std::function<void(const DEV_STRING& path)> done) { m_file_done = std::move(done); }

    // Context 0 is the file level; add_context makes another (for blocks).
    int add_context();
    void add_keys(int context, const DEV_GRAMMAR_KEYS& keys);
    void add_block(const DEV_GRAMMAR_BLOCK& block);

    // Reads one file (and the files it includes) into the owners the schema
    // sets. False when the file is missing or, without fatal errors, when an
    // error was reported.
    bool read(const FIO_PATH& path);

    int error_count() const { return m_error_count; }

private:
    struct COMPILED;
    // One key set of a context with the names it has found in this reader's
    // files: the lines repeat a few key names, and a name found before is
    // not looked up again (a set's lookup answers the same for a name).
    struct KEY_SET {
        DEV_GRAMMAR_KEYS keys;
        std::vector<std::pair<DEV_STRING, int>> found;
        bool find(const DEV_STRING& name, int* key);
    };
    bool read_file(const DEV_STRING& path);
    void report(const DEV_STRING& path, int line_number, const DEV_STRING& message);

    COMMENT_STYLE m_comment_style;
    DEV_GRAMMAR_INCLUDE_MODE m_include_mode;
    bool m_fatal;
    bool m_missing_file_reads_empty = false;
    bool m_bool_value_first = false;
    std::function<void(const DEV_STRING& path)> m_file_done;
    int m_error_count;
    std::vector<std::vector<KEY_SET>> m_contexts;
    std::vector<DEV_GRAMMAR_BLOCK> m_blocks;
};

// ---------------------------------------------------------------------------
// Writers. Each appends the text of one line (or block) to `out`. Where a
// value holds a character that the reader would not take back, the writer
// puts a character that it does take in its place and writes a warning line
// on the debug channel ("Warning: ..."), so the file always reads back.

// The three header lines: 55 number signs, "### <kind> - ASCII dump by DEV",
// 55 number signs.
VX_EXPORT void dev_grammar_write_file_header(DEV_STRING& out, const char* kind);
// "<word> <name>\n" (a name that is not a word has its other characters
// replaced by underscores) or "<word>\n".
VX_EXPORT void dev_grammar_write_block_header(DEV_STRING& out, const char* word, const DEV_STRING& name,
                                              bool has_name);
// "end\n\n".
VX_EXPORT void dev_grammar_write_block_end(DEV_STRING& out);

// The untyped forms (the key's name given).
VX_EXPORT void dev_grammar_write_bool(DEV_STRING& out, bool in_block, const char* name, bool value);
VX_EXPORT void dev_grammar_write_text(DEV_STRING& out, bool in_block, const char* name, const DEV_STRING& text);
VX_EXPORT void dev_grammar_write_string(DEV_STRING& out, bool in_block, const char* name, const DEV_STRING& value);
VX_EXPORT void dev_grammar_write_vec_double(DEV_STRING& out, bool in_block, const char* name,
                                            const DEV_DOUBLE_VECTOR& values);
VX_EXPORT void dev_grammar_write_vec_string(DEV_STRING& out, bool in_block, const char* name,
                                            const DEV_STRING_VECTOR& values);
// One pair list: "<name> = {", then per pair a line feed, two tabs,
// "\"key\" -> \"value\"", with "," between pairs, then "}\n".
VX_EXPORT void dev_grammar_write_string_pairs(DEV_STRING& out, bool in_block, const char* name,
                                              const std::vector<std::pair<DEV_STRING, DEV_STRING>>& pairs);
// A double as the reader takes it back exactly: "%g" when that is exact,
// else the shortest exact form.
VX_EXPORT void dev_grammar_format_double(DEV_STRING& out, double value, const char* name);

// The typed forms over a key enumeration E.
template <class E>
void dev_grammar_write_bool(DEV_STRING& out, bool in_block, E key, bool value) {
    dev_grammar_write_bool(out, in_block, astr_get_debug_string(key), value);
}
template <class E>
void dev_grammar_write_int(DEV_STRING& out, bool in_block, E key, int value) {
    static DEV_STRING text;
    text.clear();
    astr_get_enum_data_debug_string(key, value, &text);
    dev_grammar_write_text(out, in_block, astr_get_debug_string(key), text);
}
template <class E>
void dev_grammar_write_string(DEV_STRING& out, bool in_block, E key, const DEV_STRING& value) {
    dev_grammar_write_string(out, in_block, astr_get_debug_string(key), value);
}
template <class E>
void dev_grammar_write_2d_int(DEV_STRING& out, bool in_block, E key, const DEV_INT_2D_VECTOR& table,
                              const char* indentation) {
    static DEV_STRING text;
    dev_2d_int_data_to_string(table, key, indentation, &text);
    dev_grammar_write_text(out, in_block, astr_get_debug_string(key), text);
}
template <class E>
void dev_grammar_write_vec_int(DEV_STRING& out, bool in_block, E key, const DEV_INT_VECTOR& values) {
    static DEV_STRING name;
    if (in_block) out.push_back('\t');
    out.append(astr_get_debug_string(key));
    out.append(" = {");
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out.append(", ");
        name.clear();
        astr_get_enum_data_debug_string(key, static_cast<int>(i), values[i], &name);
        if (name.empty()) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", values[i]);
            out.append(digits);
        } else {
            out.append(name);
        }
    }
    out.append("}\n");
}
template <class E>
void dev_grammar_write_vec_double(DEV_STRING& out, bool in_block, E key, const DEV_DOUBLE_VECTOR& values) {
    dev_grammar_write_vec_double(out, in_block, astr_get_debug_string(key), values);
}
template <class E>
void dev_grammar_write_vec_string(DEV_STRING& out, bool in_block, E key, const DEV_STRING_VECTOR& values) {
    dev_grammar_write_vec_string(out, in_block, astr_get_debug_string(key), values);
}
#if DEV_GRAMMAR_HAS_STRING_HASH
// The pairs in the hash's iteration order.
template <class E>
void dev_grammar_write_string_hash(DEV_STRING& out, bool in_block, E key, const DEV_STRING_STRING_HASH& hash) {
    std::vector<std::pair<DEV_STRING, DEV_STRING>> pairs;
    for (auto it = hash.begin(); it != hash.end(); ++it) {
        const auto& k = it.get_key();
        const auto& v = it.get_value();
        pairs.emplace_back(DEV_STRING(k.data(), k.size()), DEV_STRING(v.data(), v.size()));
    }
    dev_grammar_write_string_pairs(out, in_block, astr_get_debug_string(key), pairs);
}
#endif
