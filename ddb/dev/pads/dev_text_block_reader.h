// What the PAD and PKG text readers share: the input of one file with the
// position that error reports name, the read of a file line by line, include
// lines, the key and value of a typed statement with its continuation lines,
// and the element that spoils a VEC_INT value.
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
