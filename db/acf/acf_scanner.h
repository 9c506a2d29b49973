// ACF_SCANNER: the tokens of the section syntax of old-format project and
// settings files. At each position the longest token wins; blanks, line
// ends, line comments ("//" to the end of the line) and block comments
// ("/* ... */") are skipped. Bytes outside 7-bit ASCII are stray characters.
#pragma once

#include <cstddef>
#include <string>

#include "vx_export.h"

enum ACF_TOKEN_KIND : int {
    ACF_TOKEN_END = 0,       // end of the input (also an unclosed block comment)
    ACF_TOKEN_COMMENT_END,   // ";", blanks, "%" and the rest of the line with its LF
    ACF_TOKEN_DOUBLE_DASH,   // "--"
    ACF_TOKEN_ARROW,         // "->"
    ACF_TOKEN_WORD,          // a bare word or a quoted string
    ACF_TOKEN_COLON,
    ACF_TOKEN_COMMA,
    ACF_TOKEN_EQUALS,
    ACF_TOKEN_SEMICOLON,
    ACF_TOKEN_OPEN_BRACE,
    ACF_TOKEN_CLOSE_BRACE,
    ACF_TOKEN_OPEN_PAREN,
    ACF_TOKEN_CLOSE_PAREN,
    ACF_TOKEN_STRAY          // any other single character
};

class VX_EXPORT ACF_SCANNER {
public:
    // Scans `size` bytes at `text`; the bytes must outlive the scanner.
    ACF_SCANNER(const char* text, std::size_t size);

    // The next token; text() holds its value (a word's text, the whole
    // matched text of a comment end, a stray character), else "".
    ACF_TOKEN_KIND next();
    const std::string& text() const { return m_text; }

private:
    ACF_TOKEN_KIND scan_bare_word();
    ACF_TOKEN_KIND scan_quoted_string();
    ACF_TOKEN_KIND single(ACF_TOKEN_KIND kind, std::size_t length);

    const unsigned char* m_p;
    const unsigned char* m_end;
    std::string m_text;
};
