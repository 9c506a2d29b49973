// What the PAD and PKG text readers share: the line start that tells which
// patterns are worth trying, the line patterns with their quick reading of
// plain lines, the input of one file with the position that error reports
// name, the read of a file line by line, include lines, the key and value of
// a typed statement with its continuation lines, the names of keys already
// found, and the element that spoils a VEC_INT value.
#pragma once

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dev_grammar.h"
#include "diagpost.h"
#include "filepaths.h"

inline std::string dev_text_plain(const DEV_STRING& s) { return std::string(s.data(), s.size()); }

// The word a line's statement begins with decides which patterns can match
// it at all: the others need not run. `plain` tells whether the line holds
// printable ASCII characters and tabs only.
struct DEV_LINE_START {
    const DEV_STRING& line;
    std::size_t p;
    bool plain;
    explicit DEV_LINE_START(const DEV_STRING& l) : line(l), p(0), plain(true) {
        while (p < line.size() && std::isspace(static_cast<unsigned char>(line[p]))) ++p;
        for (const char c : line)
            if (!((c >= 0x20 && c <= 0x7E) || c == '\t')) {
                plain = false;
                break;
            }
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
        WORD_LINE  // ^\s*WORD\s*$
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

// One file being read.
struct DEV_TEXT_INPUT {
    DEV_GRAMMAR_LINE_READER reader;
    DEV_STRING path;
};

// An error in the file at the input's line: an internal error of `source`.
#define DEV_TEXT_REPORT(source, in, message) \
    dev_grammar_report_error((source), __LINE__, (in).path, (in).reader.line_number(), (message), true)

// Reads the top-level file with read_file(path) inside its include scope.
template <class READ>
void dev_text_read_top(const char* source, const FIO_PATH& file, READ read_file) {
    const DEV_STRING path(file.fullpath().c_str());
    DEV_GRAMMAR_INCLUDE_SCOPE scope(path);
    if (!scope.ok()) MSG_INTERNAL_ERROR::report(scope.message().c_str(), "DEV", source, __LINE__);
    read_file(path);
}

// Offers every line of the file at `path` to handle(input, line); a line it
// refuses is the grammar layer's syntax error.
template <class HANDLE>
void dev_text_read_lines(const char* source, const DEV_STRING& path, HANDLE handle) {
    DEV_TEXT_INPUT in;
    in.path = path;
    if (!in.reader.open(FIO_PATH(dev_text_plain(path)))) MSG_INTERNAL_ERROR::report("input.good()", "DEV", source, __LINE__);
    DEV_STRING line;
    while (in.reader.next(line)) {
        if (!handle(in, line)) DEV_TEXT_REPORT(source, in, dev_grammar_syntax_error_message(path, in.reader.line_number(), line));
    }
    in.reader.close();
}

// An include line: the file it names (found as `mode` says) is read with
// read_file(path) inside its include scope. False for any other line.
template <class READ>
bool dev_text_include(const char* source, DEV_TEXT_INPUT& in, DEV_REGEXP& include, const DEV_LINE_START& at,
                      const DEV_STRING& line, DEV_GRAMMAR_INCLUDE_MODE mode, READ read_file) {
    if (!at.is("include") || !include.match(line)) return false;
    DEV_STRING quoted;
    include.group(1, quoted);
    const DEV_STRING included = dev_grammar_include_path(in.path, quoted, mode);
    DEV_GRAMMAR_INCLUDE_SCOPE scope(included);
    if (!scope.ok()) DEV_TEXT_REPORT(source, in, scope.message());
    read_file(included);
    return true;
}

// A value "{" goes on over the following lines (rows, or pairs).
inline void dev_text_multi_line(DEV_TEXT_INPUT& in, DEV_REGEXP& continuation, bool pairs, DEV_STRING& value) {
    if (value == "{") in.reader.read_continuation(continuation, pairs, value);
}

// The key names of one enumeration already found in a file. Blocks repeat
// the same few names, so a short list compared by length and bytes saves the
// two sorted-table searches per value; only known names enter.
template <class E>
class DEV_TEXT_KEY_MEMO {
public:
    bool find(const DEV_STRING& name, E* key) {
        for (const auto& e : m_seen) {
            if (e.first == name) {
                *key = e.second;
                return true;
            }
        }
        if (!DEV_DATA_KEY_TRAITS<E>::exists(name.c_str())) return false;
        *key = DEV_DATA_KEY_TRAITS<E>::get(name.c_str());
        m_seen.emplace_back(name, *key);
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
    return memo.find(name, key);
}

// The first element of a VEC_INT value that is neither a number nor a value
// name of the key at its index (the whole text when each element is one).
template <class E>
DEV_STRING dev_text_first_bad_vec_int_token(E key, const DEV_STRING& text) {
    DEV_TOKENIZER tokenizer;
    tokenizer.init(text, "{}, ", false, false);
    DEV_STRING token;
    for (int index = 0; tokenizer.get_token(token); ++index) {
        if (dev_string_is_integer(token)) continue;
        if (!astr_exists_enum_data_by_string(key, index, token.c_str())) return token;
    }
    return text;
}
