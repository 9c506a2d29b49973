#include "dev_utility.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "dev_utility_internal.h"
#include "diagpost.h"

// ---------------------------------------------------------------------------
// DEV_STRTOK

DEV_STRTOK::DEV_STRTOK(const char* delimiters, bool merge) : m_next(nullptr), m_merge(merge) {
    std::memset(m_is_delimiter, 0, sizeof(m_is_delimiter));
    m_is_delimiter[0] = true;
    if (delimiters)
        for (const char* d = delimiters; *d; ++d) m_is_delimiter[static_cast<unsigned char>(*d)] = true;
}

char* DEV_STRTOK::get_token() {
    if (!m_next) return nullptr;
    char* start = m_next;
    while (!m_is_delimiter[static_cast<unsigned char>(*m_next)]) ++m_next;
    if (m_merge) {
        while (*m_next != '\0' && m_is_delimiter[static_cast<unsigned char>(*m_next)]) {
            *m_next = '\0';
            ++m_next;
        }
    } else if (*m_next != '\0') {
        *m_next = '\0';
        ++m_next;
    }
    if (*start != '\0') return start;
    // An empty token: only when something follows, else the end.
    return *m_next != '\0' ? start : nullptr;
}

// ---------------------------------------------------------------------------
// DEV_TOKENIZER

DEV_TOKENIZER::DEV_TOKENIZER() : m_position(0), m_keep_empty(false), m_keep_delimiter(false) {}

DEV_TOKENIZER::~DEV_TOKENIZER() = default;

void DEV_TOKENIZER::init(const DEV_STRING& text, const DEV_STRING& delimiters, bool keep_empty,
                         bool keep_delimiter) {
    m_text = text;
    m_delimiters = delimiters;
    m_keep_empty = keep_empty;
    m_keep_delimiter = keep_delimiter;
    m_position = 0;
}

void DEV_TOKENIZER::init(const char* text, const char* delimiters, bool keep_empty, bool keep_delimiter) {
    m_text.assign(text ? text : "");
    m_delimiters.assign(delimiters ? delimiters : "");
    m_keep_empty = keep_empty;
    m_keep_delimiter = keep_delimiter;
    m_position = 0;
}

void DEV_TOKENIZER::init(const DEV_STRING& text, const char* delimiters, bool keep_empty,
                         bool keep_delimiter) {
    m_text = text;
    m_delimiters.assign(delimiters ? delimiters : "");
    m_keep_empty = keep_empty;
    m_keep_delimiter = keep_delimiter;
    m_position = 0;
}

bool DEV_TOKENIZER::get_token(DEV_STRING& token) {
    token.clear();
    const std::size_t size = m_text.size();
    std::size_t p = m_position;
    if (p > size) p = size;
    if (!m_keep_empty) p = m_text.find_first_not_of(m_delimiters, p);
    if (p == DEV_STRING::npos || p == size) return false;
    std::size_t e = m_text.find_first_of(m_delimiters, p);
    if (e == DEV_STRING::npos) e = size;
    if (m_keep_delimiter)
        token.assign(m_text, p, e - p + 1);  // cut at the end of the text
    else if (e > p)
        token.assign(m_text, p, e - p);
    m_position = e < size ? e + 1 : size;
    return true;
}

// ---------------------------------------------------------------------------
// DEV_REGEXP

DEV_REGEXP::DEV_REGEXP() : m_characters_matched(-1) {}

DEV_REGEXP::DEV_REGEXP(const char* text, bool rewrite) : m_characters_matched(-1) { pattern(text, rewrite); }

DEV_REGEXP::DEV_REGEXP(const DEV_STRING& text, bool rewrite) : m_characters_matched(-1) {
    pattern(text, rewrite);
}

DEV_REGEXP::DEV_REGEXP(const DEV_REGEXP& other)
    : m_regexp(other.m_regexp), m_subject(other.m_subject), m_characters_matched(other.m_characters_matched) {}

DEV_REGEXP& DEV_REGEXP::operator=(const DEV_REGEXP& other) {
    if (this != &other) {
        m_regexp = other.m_regexp;
        m_subject = other.m_subject;
        m_characters_matched = other.m_characters_matched;
    }
    return *this;
}

DEV_REGEXP::~DEV_REGEXP() = default;

void DEV_REGEXP::rewrite_pattern(const char* text, DEV_STRING& out) {
    static const char k_blanks[] = " \t\n\r\f";
    out.clear();
    if (!text) return;
    bool escaped = false;
    bool in_class = false;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (!escaped) {
            if (c == '\\') {
                escaped = true;
                continue;
            }
            if (c == '[')
                in_class = true;
            else if (c == ']')
                in_class = false;
            out += c;
            continue;
        }
        escaped = false;
        switch (c) {
        case '(':
        case ')':
            out += c;
            break;
        case '\\':
            out += "\\\\";
            break;
        case 'd':
            out += in_class ? "0-9" : "[0-9]";
            break;
        case 'D':
            if (!in_class) out += "[^0-9]";
            break;
        case 'w':
            out += in_class ? "a-zA-Z0-9_" : "[a-zA-Z0-9_]";
            break;
        case 'W':
            if (!in_class) out += "[^a-zA-Z0-9_]";
            break;
        case 's':
            if (in_class) {
                out += k_blanks;
            } else {
                out += '[';
                out += k_blanks;
                out += ']';
            }
            break;
        case 'S':
            if (!in_class) {
                out += "[^";
                out += k_blanks;
                out += ']';
            }
            break;
        default:
            out += '\\';
            out += c;
            break;
        }
    }
    // A backslash at the very end is dropped.
}

void DEV_REGEXP::pattern(const char* text, bool rewrite) {
    // Scratch kept between calls so that its buffer is reused.
    static DEV_STRING s_rewritten;
    static std::string s_engine_text;
    if (rewrite) {
        rewrite_pattern(text, s_rewritten);
        s_engine_text.assign(s_rewritten.data(), s_rewritten.size());
    } else {
        s_engine_text.assign(text ? text : "");
    }
    // The engine's verdict is not looked at: a rejected pattern matches nothing.
    (void)m_regexp.pattern(s_engine_text, true);
}

void DEV_REGEXP::pattern(const DEV_STRING& text, bool rewrite) { pattern(text.c_str(), rewrite); }

bool DEV_REGEXP::match(const DEV_STRING& text, std::size_t begin, std::size_t length) {
    m_subject = text;
    m_characters_matched = m_regexp.match(m_subject.c_str(), begin, length);
    return m_characters_matched != -1;
}

bool DEV_REGEXP::search_impl(const DEV_STRING& text, DEV_STRING* found, std::size_t begin, std::size_t length) {
    if (found) found->clear();
    const VTL_REGEXP::RANGE r = m_regexp.search(text.c_str(), begin, length);
    if (r.empty()) {
        m_characters_matched = -1;
        return false;
    }
    if (found) found->assign(text, r.begin(), r.size());
    m_subject = text;
    // The anchored match at the start of the found range sets the groups of
    // that match. It keeps the search's end bound, so that an expression
    // anchored at the end of a bounded search still matches here.
    std::size_t match_length = DEV_REGEXP::npos;
    if (length != DEV_REGEXP::npos && begin <= text.size() && length <= text.size() - begin)
        match_length = begin + length - r.begin();
    m_characters_matched = m_regexp.match(m_subject.c_str(), r.begin(), match_length);
    VX_ASSERT_TEXT(m_characters_matched != -1, "this->match(s, r.begin())");
    return true;
}

bool DEV_REGEXP::search(const DEV_STRING& text, std::size_t begin, std::size_t length) {
    return search_impl(text, nullptr, begin, length);
}

bool DEV_REGEXP::search(const DEV_STRING& text, DEV_STRING& found, std::size_t begin, std::size_t length) {
    return search_impl(text, &found, begin, length);
}

void DEV_REGEXP::group(int n, DEV_STRING& out) const {
    out.clear();
    if (n < 0) return;
    const VTL_REGEXP::RANGE r = m_regexp.group(static_cast<std::size_t>(n));
    if (r.empty() || r.end() > m_subject.size()) return;
    out.assign(m_subject, r.begin(), r.size());
}

std::size_t DEV_REGEXP::group_begin(std::size_t n) const {
    const VTL_REGEXP::RANGE r = m_regexp.group(n);
    return r.empty() ? npos : r.begin();
}

std::size_t DEV_REGEXP::group_end(std::size_t n) const {
    const VTL_REGEXP::RANGE r = m_regexp.group(n);
    return r.empty() ? npos : r.end();
}

std::size_t DEV_REGEXP::group_size(std::size_t n) const {
    const VTL_REGEXP::RANGE r = m_regexp.group(n);
    return r.end() - r.begin();
}

void DEV_REGEXP::expand_replacement(const char* replacement, DEV_STRING& out) const {
    static DEV_STRING s_group;
    out.clear();
    if (!replacement) return;
    for (const char* p = replacement; *p; ++p) {
        if (*p != '\\') {
            out += *p;
            continue;
        }
        const char next = p[1];
        if (next == '\0') break;  // a backslash at the end is dropped
        ++p;
        if (next >= '0' && next <= '9') {
            group(next - '0', s_group);
            out += s_group;
        } else if (next == '\\') {
            out += "\\\\";
        } else {
            out += '\\';
            out += next;
        }
    }
}

int DEV_REGEXP::replace(DEV_STRING& text, std::size_t begin, std::size_t length, const char* replacement,
                        bool all) {
    static DEV_STRING s_chars;
    static DEV_STRING s_out;
    static DEV_STRING s_expansion;
    const std::size_t end = length == npos ? text.size() : begin + length;
    int count = 0;
    s_chars.assign(text.c_str());  // up to the first NUL
    if (begin > s_chars.size()) begin = s_chars.size();
    s_out.assign(s_chars, 0, begin);
    m_subject = s_chars;
    m_characters_matched = m_regexp.match(s_chars.c_str(), begin, length);
    VTL_REGEXP::RANGE r = m_regexp.search(s_chars.c_str(), begin, npos);
    std::size_t pos = begin;
    // A found range is never empty, so pos moves forward on every round.
    while (!r.empty() && pos < end) {
        ++count;
        s_out.append(s_chars, pos, r.begin() - pos);
        expand_replacement(replacement, s_expansion);
        s_out += s_expansion;
        pos = r.end();
        m_subject = s_chars;
        m_characters_matched = m_regexp.match(s_chars.c_str(), pos, npos);
        r = m_regexp.search(s_chars.c_str(), pos, npos);
        if (!all) break;
    }
    if (pos < s_chars.size()) s_out.append(s_chars, pos, DEV_STRING::npos);
    text = s_out;
    return count;
}

int DEV_REGEXP::replace(DEV_STRING& text, std::size_t begin, std::size_t length, const DEV_STRING& replacement,
                        bool all) {
    // The replacement may be the text itself: expand from a copy.
    static DEV_STRING s_replacement;
    s_replacement = replacement;
    return replace(text, begin, length, s_replacement.c_str(), all);
}

// ---------------------------------------------------------------------------
// Free functions

void dev_string_chomp(DEV_STRING& text, int c) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) == static_cast<unsigned char>(c))
        text.pop_back();
}

bool dev_getline(DEV_STRING& line, FILE* stream, int delimiter) {
    line.clear();
    int c = std::fgetc(stream);
    if (c == EOF) return false;
    for (;;) {
        line += static_cast<char>(c);
        if (c == delimiter) break;
        c = std::fgetc(stream);
        if (c == EOF) break;
    }
    return true;
}

bool dev_string_is_integer(const DEV_STRING& text) {
    // The empty text counts as an integer (callers rely on it). Otherwise an
    // optional leading minus sign and at least one decimal digit.
    if (text.empty()) return true;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool dev_string_is_float(const DEV_STRING& text) {
    enum STATE { LEADING, INTEGER, FRACTION, EXPONENT_SIGN, EXPONENT, TRAILING };
    STATE state = LEADING;
    bool valid = false;
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool blank = c == ' ' || c == '\t';
        switch (state) {
        case LEADING:
            if (blank) break;
            if (c == '+' || c == '-') {
                valid = false;
                state = INTEGER;
            } else if (digit) {
                valid = true;
                state = INTEGER;
            } else {
                return false;
            }
            break;
        case INTEGER:
        case FRACTION:
            if (digit) {
                valid = true;
            } else if (state == INTEGER && c == '.') {
                valid = false;
                state = FRACTION;
            } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
                valid = false;
                state = EXPONENT_SIGN;
            } else if (blank) {
                state = TRAILING;
            } else {
                return false;
            }
            break;
        case EXPONENT_SIGN:
            if (digit) {
                valid = true;
                state = EXPONENT;
            } else if (c == '+' || c == '-') {
                valid = false;
                state = EXPONENT;
            } else {
                return false;
            }
            break;
        case EXPONENT:
            if (digit)
                valid = true;
            else if (blank)
                state = TRAILING;
            else
                return false;
            break;
        case TRAILING:
            if (!blank) return false;
            break;
        }
    }
    return valid;
}

bool dev_string_to_int(const DEV_STRING& text, int& value) {
    if (!dev_string_is_integer(text)) return false;
    if (text.empty()) {
        value = 0;
        return true;
    }
    // A value that does not fit an int is not an integer of the files.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

bool dev_string_to_bool(const DEV_STRING& text, bool& value) {
    if (text == "true") {
        value = true;
        return true;
    }
    if (text == "false") {
        value = false;
        return true;
    }
    return false;
}

int dev_letters_to_number(const char* letters) {
    if (!letters) return 0;
    long long value = 0;
    for (const char* p = letters; *p; ++p) {
        char c = *p;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        value = value * 26 + (c - 64);
        // No column has a number beyond an int: answer -1 rather than wrap.
        if (value > INT_MAX || value < INT_MIN) return -1;
    }
    return static_cast<int>(value);
}

const char* dev_number_to_letters(int number) {
    static const char* const k_names[78] = {
        "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",  "P",
        "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "AA", "AB", "AC", "AD", "AE", "AF",
        "AG", "AH", "AI", "AJ", "AK", "AL", "AM", "AN", "AO", "AP", "AQ", "AR", "AS", "AT", "AU", "AV",
        "AW", "AX", "AY", "AZ", "BA", "BB", "BC", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BK", "BL",
        "BM", "BN", "BO", "BP", "BQ", "BR", "BS", "BT", "BU", "BV", "BW", "BX", "BY", "BZ"};
    VX_ASSERT_TEXT(number >= 0 && number < 78, "number >=0 && number < 78");
    return k_names[number];
}

bool dev_string_to_vec_double(const DEV_STRING& text, std::vector<double, MEM_STL_ALLOCATOR<double>>& values) {
    static DEV_TOKENIZER s_tokenizer;
    static DEV_STRING s_token;
    values.clear();
    s_tokenizer.init(text, "{}, ", false, false);
    while (s_tokenizer.get_token(s_token)) {
        if (!dev_string_is_float(s_token)) {
            values.push_back(-1.0);
            return false;
        }
        values.push_back(std::atof(s_token.c_str()));
    }
    return true;
}

namespace {
bool is_list_delimiter(char c) { return c == '{' || c == '}' || c == ',' || c == ' '; }
void drop_list_delimiter(DEV_STRING& s) {
    if (!s.empty() && is_list_delimiter(s.back())) s.pop_back();
}
void strip_quotes(DEV_STRING& s) {
    // Both quotes go; a lone quote (both the first and the last character)
    // leaves nothing.
    if (s.size() >= 2)
        s = s.substr(1, s.size() - 2);
    else
        s.clear();
}
}  // namespace

bool dev_string_to_vec_string(const DEV_STRING& text,
                              std::vector<DEV_STRING, MEM_STL_ALLOCATOR<DEV_STRING>>& values) {
    static DEV_TOKENIZER s_tokenizer;
    static DEV_STRING s_token;
    static DEV_STRING s_element;
    values.clear();
    bool ok = true;
    s_tokenizer.init(text, "{}, ", true, true);
    while (s_tokenizer.get_token(s_token)) {
        if (s_token.empty() || s_token[0] != '"') {
            drop_list_delimiter(s_token);
            if (!s_token.empty()) values.push_back(s_token);
        } else {
            // A quoted element may hold delimiters: gather tokens up to the
            // closing quote, their delimiters included.
            s_element = s_token;
            bool closed = s_token.find('"', 1) != DEV_STRING::npos;
            while (!closed && s_tokenizer.get_token(s_token)) {
                s_element += s_token;
                if (s_token.find('"') != DEV_STRING::npos) closed = true;
            }
            ok = closed;
            drop_list_delimiter(s_element);
            if (!s_element.empty()) {
                strip_quotes(s_element);
                values.push_back(s_element);
            }
        }
        if (!ok) break;
    }
    return ok;
}

bool dev_string_to_string_pairs(const DEV_STRING& text, void* context,
                                void (*clear)(void* context),
                                void (*set)(void* context, const DEV_STRING& key, const DEV_STRING& value)) {
    static DEV_TOKENIZER s_pairs;
    static DEV_TOKENIZER s_parts;
    static DEV_STRING s_pair;
    static DEV_STRING s_key;
    static DEV_STRING s_value;
    static DEV_STRING s_extra;
    clear(context);
    s_pairs.init(text, "{},", false, false);
    while (s_pairs.get_token(s_pair)) {
        if (s_pair.find("->") == DEV_STRING::npos) return false;
        s_parts.init(s_pair, "-> ", false, false);
        if (!s_parts.get_token(s_key) || !s_parts.get_token(s_value) || s_parts.get_token(s_extra))
            return false;
        if (s_key.front() == '"' && s_key.back() == '"') strip_quotes(s_key);
        if (s_value.front() == '"' && s_value.back() == '"') strip_quotes(s_value);
        set(context, s_key, s_value);
    }
    return true;
}
