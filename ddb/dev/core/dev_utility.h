// Text tools shared by every reader of the device-database text files: two
// tokenizers, a regular expression with class-escape rewriting, a line reader
// over a C stream and the conversions from text to numbers, booleans, lists
// and string maps.
//
// The conversions, `DEV_REGEXP::pattern` and `DEV_REGEXP::replace` work in
// function-level scratch buffers: they are not reentrant and are called from
// one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "heapsvc.h"
#include "vtl_regexp.h"
#include "vx_export.h"

// The string type of the device database: the standard string over the
// suite's allocator.
using DEV_STRING = MEM_STRING;

// The string-to-string hash of the in-house containers (exact keys; the
// container's string keys are std::string).
template <class K, class V, class OPS>
class VTL_HASH;
struct VTL_STL_STRING_OPS;
using DEV_STRING_STRING_HASH = VTL_HASH<std::string, std::string, VTL_STL_STRING_OPS>;

// ---------------------------------------------------------------------------
// DEV_STRTOK: cuts a caller's writable buffer into tokens in place.
class VX_EXPORT DEV_STRTOK {
public:
    explicit DEV_STRTOK(const char* delimiters = " \t\n", bool merge = true);
    DEV_STRTOK& operator=(const DEV_STRTOK& other) = default;
    DEV_STRTOK(const DEV_STRTOK& other) = default;

    // The buffer stays the caller's; delimiters are overwritten with NULs.
    void set_string(char* text) { m_next = text; }
    // The next token, an empty string for an empty token, null at the end.
    char* get_token();

private:
    char* m_next;
    bool m_merge;
    bool m_is_delimiter[256];
};

// ---------------------------------------------------------------------------
// DEV_TOKENIZER: hands out tokens of a text it copies.
class VX_EXPORT DEV_TOKENIZER {
public:
    DEV_TOKENIZER();
    ~DEV_TOKENIZER();

    void init(const DEV_STRING& text, const DEV_STRING& delimiters, bool keep_empty = false,
              bool keep_delimiter = false);
    void init(const char* text, const char* delimiters, bool keep_empty = false,
              bool keep_delimiter = false);
    void init(const DEV_STRING& text, const char* delimiters, bool keep_empty = false,
              bool keep_delimiter = false);
    void restart() { m_position = 0; }

    // False when no token is left (the token is then empty).
    bool get_token(DEV_STRING& token);
    bool operator()(DEV_STRING& token) { return get_token(token); }

private:
    DEV_STRING m_text;
    DEV_STRING m_delimiters;
    std::size_t m_position;
    bool m_keep_empty;
    bool m_keep_delimiter;
};

// ---------------------------------------------------------------------------
// DEV_REGEXP: a regular expression whose patterns are written with the class
// escapes \d \D \w \W \s \S and escaped parentheses; with rewriting on they
// are turned into bracket classes and plain groups for the engine.
class VX_EXPORT DEV_REGEXP {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    DEV_REGEXP();
    DEV_REGEXP(const char* text, bool rewrite);
    DEV_REGEXP(const DEV_STRING& text, bool rewrite);
    DEV_REGEXP(const DEV_REGEXP& other);
    DEV_REGEXP& operator=(const DEV_REGEXP& other);
    ~DEV_REGEXP();

    // A pattern the engine rejects is not reported; it matches nothing.
    void pattern(const char* text, bool rewrite);
    void pattern(const DEV_STRING& text, bool rewrite);

    // Anchored match at `begin`; true when the engine's result is not -1.
    bool match(const DEV_STRING& text, std::size_t begin = 0, std::size_t length = npos);
    int characters_matched() const { return m_characters_matched; }

    // First non-empty match at or after `begin`; `found` gets its text.
    bool search(const DEV_STRING& text, std::size_t begin = 0, std::size_t length = npos);
    bool search(const DEV_STRING& text, DEV_STRING& found, std::size_t begin = 0,
                std::size_t length = npos);

    void group(int n, DEV_STRING& out) const;
    std::size_t group_begin(std::size_t n) const;
    std::size_t group_end(std::size_t n) const;
    std::size_t group_size(std::size_t n) const;
    VTL_REGEXP::RANGE group_range(std::size_t n) const { return m_regexp.group(n); }
    std::size_t groups() const { return m_regexp.groups(); }

    // Replaces the first (all false) or every match; \0..\9 in the
    // replacement insert the text of that group. Answers the count.
    int replace(DEV_STRING& text, std::size_t begin, std::size_t length, const char* replacement,
                bool all);
    int replace(DEV_STRING& text, std::size_t begin, std::size_t length, const DEV_STRING& replacement,
                bool all);

    // The pattern as handed to the engine for `text` (exposed for tests).
    static void rewrite_pattern(const char* text, DEV_STRING& out);

private:
    bool search_impl(const DEV_STRING& text, DEV_STRING* found, std::size_t begin, std::size_t length);
    void expand_replacement(const char* replacement, DEV_STRING& out) const;

    VTL_REGEXP m_regexp;
    DEV_STRING m_subject;
    int32_t m_characters_matched;
};

// ---------------------------------------------------------------------------
// Free functions.

// Removes every trailing character equal to c.
VX_EXPORT void dev_string_chomp(DEV_STRING& text, int c);

// Reads up to and including the delimiter (kept in the line; CRs are kept).
// False only when the stream was at its end at the first read.
VX_EXPORT bool dev_getline(DEV_STRING& line, FILE* stream, int delimiter = '\n');

// Digits with at most one leading minus sign; the empty text is an integer.
VX_EXPORT bool dev_string_is_integer(const DEV_STRING& text);
VX_EXPORT bool dev_string_is_float(const DEV_STRING& text);
VX_EXPORT bool dev_string_to_int(const DEV_STRING& text, int& value);
// Exactly "true" or "false".
VX_EXPORT bool dev_string_to_bool(const DEV_STRING& text, bool& value);

// Column-style names: A is 1, Z 26, AA 27 (letters to number); 0 is "A",
// 25 "Z", 26 "AA" ... 77 "BZ" (number to letters).
VX_EXPORT int dev_letters_to_number(const char* letters);
VX_EXPORT const char* dev_number_to_letters(int number);

// "{1, 2.5, 3}" and the like.
VX_EXPORT bool dev_string_to_vec_double(const DEV_STRING& text,
                                        std::vector<double, MEM_STL_ALLOCATOR<double>>& values);
// "{\"a b\", c}" and the like.
VX_EXPORT bool dev_string_to_vec_string(const DEV_STRING& text,
                                        std::vector<DEV_STRING, MEM_STL_ALLOCATOR<DEV_STRING>>& values);
// "{key->value, \"k\"->\"v\"}".
VX_EXPORT bool dev_string_to_string_hash(const DEV_STRING& text, DEV_STRING_STRING_HASH& hash);
