// The section-syntax scanner: a hand-written longest-match tokenizer.
#include "acf_scanner.h"

#include <cstring>

namespace {

// Letters, digits and @ ` ! # $ % & ' * + . / ? [ \ ] ^ _ | ~. A double quote
// belongs to a bare word only right after a backslash (handled by the scanner).
struct WORD_CHARS {
    bool table[256] = {};
    constexpr WORD_CHARS() {
        for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
        for (int c = '0'; c <= '9'; ++c) table[c] = true;
        for (const char* p = "@`!#$%&'*+./?[\\]^_|~"; *p; ++p) table[static_cast<unsigned char>(*p)] = true;
    }
};
// Built by the compiler: constant data, no work at load.
constexpr WORD_CHARS g_word_chars;

inline bool is_word_char(unsigned char c) { return g_word_chars.table[c]; }

// What a quoted string may hold: TAB and the printable characters.
inline bool is_quoted_char(unsigned char c) { return c == '\t' || (c >= 0x20 && c <= 0x7e); }

// The text with every backslash that stands directly before a double quote removed.
void unescape_quotes(const unsigned char* begin, const unsigned char* end, std::string& out) {
    out.clear();
    out.reserve(static_cast<std::size_t>(end - begin));
    for (const unsigned char* p = begin; p < end; ++p) {
        if (*p == '\\' && p + 1 < end && p[1] == '"') continue;
        out.push_back(static_cast<char>(*p));
    }
}

const unsigned char* find_byte(const unsigned char* p, const unsigned char* end, unsigned char c) {
    return static_cast<const unsigned char*>(std::memchr(p, c, static_cast<std::size_t>(end - p)));
}

}  // namespace

ACF_SCANNER::ACF_SCANNER(const char* text, std::size_t size)
    : m_p(reinterpret_cast<const unsigned char*>(text)), m_end(reinterpret_cast<const unsigned char*>(text) + size) {}

ACF_TOKEN_KIND ACF_SCANNER::single(ACF_TOKEN_KIND kind, std::size_t length) {
    m_text.clear();
    m_p += length;
    return kind;
}

ACF_TOKEN_KIND ACF_SCANNER::scan_bare_word() {
    const unsigned char* start = m_p;
    const unsigned char* p = m_p;
    while (p < m_end && is_word_char(*p)) {
        // A backslash takes a double quote after it into the word.
        if (*p == '\\' && p + 1 < m_end && p[1] == '"')
            p += 2;
        else
            ++p;
    }
    unescape_quotes(start, p, m_text);
    m_p = p;
    return ACF_TOKEN_WORD;
}

// A quoted string on one line: it ends at the first double quote not taken
// by a backslash; without one it ends at the last escaped double quote of the
// run; without that too the opening quote is a stray character.
ACF_TOKEN_KIND ACF_SCANNER::scan_quoted_string() {
    const unsigned char* open = m_p;
    const unsigned char* p = m_p + 1;
    const unsigned char* close = nullptr;
    const unsigned char* last_escaped_quote = nullptr;
    while (p < m_end) {
        const unsigned char c = *p;
        if (c == '"') {
            close = p;
            break;
        }
        if (c == '\\') {
            if (p + 1 < m_end && is_quoted_char(p[1])) {
                if (p[1] == '"') last_escaped_quote = p + 1;
                p += 2;
                continue;
            }
            break;
        }
        if (!is_quoted_char(c)) break;
        ++p;
    }
    if (!close) close = last_escaped_quote;
    if (!close) {
        m_text.assign(1, '"');
        ++m_p;
        return ACF_TOKEN_STRAY;
    }
    unescape_quotes(open + 1, close, m_text);
    m_p = close + 1;
    return ACF_TOKEN_WORD;
}

ACF_TOKEN_KIND ACF_SCANNER::next() {
    while (m_p < m_end) {
        const unsigned char c = *m_p;
        const unsigned char after = m_p + 1 < m_end ? m_p[1] : 0;
        switch (c) {
            case ' ':
            case '\t':
            case '\r':
            case '\n':
                ++m_p;
                continue;
            case '/':
                if (after == '/') {
                    // A line comment needs its LF; without one "//..." is a bare word.
                    if (const unsigned char* lf = find_byte(m_p, m_end, '\n')) {
                        m_p = lf + 1;
                        continue;
                    }
                } else if (after == '*' && !(m_p + 2 < m_end && is_word_char(m_p[2]))) {
                    const unsigned char* p = m_p + 2;
                    for (;;) {
                        const unsigned char* star = p < m_end ? find_byte(p, m_end, '*') : nullptr;
                        if (!star || star + 1 >= m_end) {
                            // An open block comment ends the input.
                            m_p = m_end;
                            m_text.clear();
                            return ACF_TOKEN_END;
                        }
                        if (star[1] == '/') {
                            m_p = star + 2;
                            break;
                        }
                        p = star + 1;
                    }
                    continue;
                }
                return scan_bare_word();
            case ';': {
                const unsigned char* p = m_p + 1;
                while (p < m_end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
                if (p < m_end && *p == '%') {
                    if (const unsigned char* lf = find_byte(p, m_end, '\n')) {
                        m_text.assign(reinterpret_cast<const char*>(m_p), static_cast<std::size_t>(lf + 1 - m_p));
                        m_p = lf + 1;
                        return ACF_TOKEN_COMMENT_END;
                    }
                }
                return single(ACF_TOKEN_SEMICOLON, 1);
            }
            case '-':
                if (after == '-') return single(ACF_TOKEN_DOUBLE_DASH, 2);
                if (after == '>') return single(ACF_TOKEN_ARROW, 2);
                m_text.assign(1, '-');
                ++m_p;
                return ACF_TOKEN_STRAY;
            case '"':
                return scan_quoted_string();
            case ':': return single(ACF_TOKEN_COLON, 1);
            case ',': return single(ACF_TOKEN_COMMA, 1);
            case '=': return single(ACF_TOKEN_EQUALS, 1);
            case '{': return single(ACF_TOKEN_OPEN_BRACE, 1);
            case '}': return single(ACF_TOKEN_CLOSE_BRACE, 1);
            case '(': return single(ACF_TOKEN_OPEN_PAREN, 1);
            case ')': return single(ACF_TOKEN_CLOSE_PAREN, 1);
            default:
                if (is_word_char(c)) return scan_bare_word();
                m_text.assign(1, static_cast<char>(c));
                ++m_p;
                return ACF_TOKEN_STRAY;
        }
    }
    m_text.clear();
    return ACF_TOKEN_END;
}
