// Keyword lookup and value readers of the delay-model text files.
#include "dygr_syntax_semantic.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "diagpost.h"

namespace {

// The keyword texts in an open-addressing table of 128 slots (56 keywords):
// one hash of the text and usually one comparison per lookup.
struct KEYWORD_INDEX {
    // Both the constructor's probing and find() stop at a slot of -1, so the table must keep at
    // least one empty slot: with as many texts as slots, looking up an unknown text would loop
    // without end.
    static const unsigned k_slots = 128;
    int slot[k_slots];
    std::size_t length[NUM_DYGR_SEMANTIC_KEYWORDS];
    // This is 32-bit FNV-1a. The product wraps modulo 2^32 by design, and the cast to unsigned
    // char gives bytes above 127 the same hash whether plain char is signed or not.
    static unsigned hash(const char* p, std::size_t n) {
        unsigned h = 2166136261u;
        for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
        return h;
    }
    KEYWORD_INDEX() {
        for (int& v : slot) v = -1;
        for (int k = 0; k < NUM_DYGR_SEMANTIC_KEYWORDS; ++k) {
            const char* text = DYGR_SEMANTIC_KEYWORD_TEXTS[k];
            length[k] = text ? std::strlen(text) : 0;
            // A keyword without a text keeps its number but takes no slot, so find() cannot return
            // it.
            if (!text) continue;
            // A collision moves on to the next free slot, wrapping from 127 to 0. Keywords go in
            // by ascending number, so of two equal texts the lower number would be found.
            unsigned at = hash(text, length[k]) % k_slots;
            while (slot[at] >= 0) at = (at + 1) % k_slots;
            slot[at] = k;
        }
    }
    int find(std::string_view text) const {
        for (unsigned at = hash(text.data(), text.size()) % k_slots; slot[at] >= 0; at = (at + 1) % k_slots) {
            const int k = slot[at];
            // Comparing the lengths first keeps memcmp inside both texts and refuses a keyword
            // that merely starts with the text. The view needs no terminating null.
            if (length[k] == text.size() && std::memcmp(DYGR_SEMANTIC_KEYWORD_TEXTS[k], text.data(), text.size()) == 0)
                return k;
        }
        // find_keyword() casts this value straight to the enum, so DYGR_KEYWORD_INVALID has to be
        // -1.
        return -1;
    }
};

const KEYWORD_INDEX& keyword_index() {
    // Built at the first lookup and then shared; the language runs this initialisation once even
    // when several threads arrive together.
    static const KEYWORD_INDEX index;
    return index;
}

// Callers rely on this not coming back: get_bool_data_from_node() has no return statement after
// it.
[[noreturn]] void bad_value(const char* kind, const DYGR_SYNTAX_NODE* node) {
    MSG_INTERNAL_ERROR::reportf_source("DYGR", __FILE__, __LINE__, "Malformed %s '%s' on line %d of FDI.", kind,
                                node->get_string().c_str(), node->get_line_number_tag());
}

// A float of the whole text from `begin`, stopping at `end` (or the text's end).
// Decimal numbers of up to 15 significant digits whose scale is a power of
// ten of at most 22 (every delay and factor the writer prints): the digits
// and that power are exact doubles, so one multiplication or division gives
// the correctly rounded double, as strtod does. False for anything else.
bool parse_decimal_exactly(const char* p, const char** end, double* out) {
    static const double k_pow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint64_t mantissa = 0;
    int digits = 0, scale = 0;
    const char* start = p;
    // A long run of digits may wrap the mantissa, which does no harm because the digit count
    // refuses the number before the mantissa is used.
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    if (*p == '.') {
        // Each fraction digit joins the mantissa and lowers the scale: "1.25" becomes 125 with
        // scale -2, later computed as 125 / 100.
        for (++p; *p >= '0' && *p <= '9'; ++p, ++digits, --scale)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    }
    // Refuses a text without digits, a lone "." included, and more than 15 digits. Leading zeros
    // count as digits too, which at worst sends a number to strtod.
    if (p == start || (p == start + 1 && *start == '.') || digits > 15) return false;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        const bool negative_exponent = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        // An "e" without digits is left to strtod, which ends the number before the "e".
        if (!(*q >= '0' && *q <= '9')) return false;
        int exponent = 0;
        // The bound keeps the exponent from overflowing. "1e12345" stops at 1234 with a digit left
        // over, which the next check refuses.
        for (; *q >= '0' && *q <= '9' && exponent < 1000; ++q) exponent = exponent * 10 + (*q - '0');
        if (*q >= '0' && *q <= '9') return false;
        scale += negative_exponent ? -exponent : exponent;
        p = q;
    }
    // 10^22 is the largest power of ten that a double holds exactly, and the limit also keeps the
    // index inside k_pow10.
    if (scale < -22 || scale > 22) return false;
    double v = static_cast<double>(mantissa);
    // A negative scale divides, because 10^-n has no exact double and multiplying by it would
    // round twice. "2.5e-3" is 25 with scale -4, so 25 / 10000.
    v = scale >= 0 ? v * k_pow10[scale] : v / k_pow10[-scale];
    *out = negative ? -v : v;
    *end = p;
    return true;
}

// Reads the number at the start of the text and sets end behind it. What follows is the caller's
// to check; on false, end and out stay unchanged.
bool parse_float(const char* begin, const char** end, float* out) {
    double v = 0;
    const char* fast_end = nullptr;
    if (parse_decimal_exactly(begin, &fast_end, &v)) {
        // The range check comes before the cast, since converting a double beyond the float range
        // is undefined.
        if (std::fabs(v) > std::numeric_limits<float>::max()) return false;
        *end = fast_end;
        *out = static_cast<float>(v);
        return true;
    }
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    char* stop = nullptr;
    v = std::strtod(begin, &stop);
    // strtod also reads "inf" and "nan". The isfinite test is needed for the latter, as a
    // comparison with NaN is false.
    if (stop == begin || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    *end = stop;
    *out = static_cast<float>(v);
    return true;
}

}  // namespace

bool DYGR_SEMANTIC_PARSER::has_keyword_enum_from_string(std::string_view text) const {
    return find_keyword(text) != DYGR_KEYWORD_INVALID;
}

DYGR_SEMANTIC_KEYWORD_ENUM DYGR_SEMANTIC_PARSER::find_keyword(std::string_view text) const {
    return static_cast<DYGR_SEMANTIC_KEYWORD_ENUM>(keyword_index().find(text));
}

DYGR_SEMANTIC_KEYWORD_ENUM DYGR_SEMANTIC_PARSER::get_keyword_enum_from_string(std::string_view text) const {
    int keyword = keyword_index().find(text);
    VX_ASSERT_TEXT(keyword >= 0, "has_keyword_enum_from_string(text)");
    return static_cast<DYGR_SEMANTIC_KEYWORD_ENUM>(keyword);
}

bool DYGR_SEMANTIC_PARSER::has_keyword_string_from_enum(int keyword) const {
    return keyword > DYGR_KEYWORD_INVALID && keyword < NUM_DYGR_SEMANTIC_KEYWORDS &&
           DYGR_SEMANTIC_KEYWORD_TEXTS[keyword] != nullptr;
}

const char* DYGR_SEMANTIC_PARSER::get_keyword_string_from_enum(int keyword) const {
    VX_ASSERT_TEXT(keyword > DYGR_KEYWORD_INVALID && keyword < NUM_DYGR_SEMANTIC_KEYWORDS,
                   "keyword > DYGR_KEYWORD_INVALID && keyword < NUM_DYGR_SEMANTIC_KEYWORDS");
    // Follows the range check because it indexes the table with the keyword.
    VX_ASSERT_TEXT(DYGR_SEMANTIC_KEYWORD_TEXTS[keyword] != nullptr, "has_keyword_string_from_enum(keyword)");
    return DYGR_SEMANTIC_KEYWORD_TEXTS[keyword];
}

const DYGR_SYNTAX_NODE* DYGR_SEMANTIC_PARSER::value_child(const DYGR_SYNTAX_NODE* node) const {
    VX_ASSERT_TEXT(node != nullptr, "node != 0");
    // The value must be the one child and a leaf itself, so a nested list in place of a value is
    // refused here.
    if (node->get_num_children() != 1 || node->get_child_node(0)->get_num_children() != 0)
        MSG_INTERNAL_ERROR::reportf_source("DYGR", __FILE__, __LINE__, "Keyword '%s' on line %d of FDI needs one value.",
                                    node->get_string().c_str(), node->get_line_number_tag());
    return node->get_child_node(0);
}

int DYGR_SEMANTIC_PARSER::get_integer_from_node(const DYGR_SYNTAX_NODE* node) const {
    VX_ASSERT_TEXT(node != nullptr, "node != 0");
    // Plain decimals of up to nine digits (almost every value) without strtoll.
    const DYGR_SYNTAX_TEXT s = node->get_string();
    const std::size_t digits_from = !s.empty() && s[0] == '-' ? 1 : 0;
    // Nine digits reach at most 999999999, which fits an int, so the loop cannot overflow. A lone
    // "-" fails this test and ends as an error below.
    if (s.size() > digits_from && s.size() - digits_from <= 9) {
        int v = 0;
        std::size_t k = digits_from;
        for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) v = v * 10 + (s[k] - '0');
        // A stray character, as in "12a", stops the loop early; the text then goes to strtoll,
        // whose check reports it.
        if (k == s.size()) return digits_from ? -v : v;
    }
    const char* text = s.c_str();
    errno = 0;
    char* stop = nullptr;
    long long v = std::strtoll(text, &stop, 10);
    // ERANGE covers the range of long long, the two comparisons the narrower int. Text left behind
    // the number is refused as well.
    if (stop == text || *stop != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) bad_value("integer", node);
    return static_cast<int>(v);
}

int DYGR_SEMANTIC_PARSER::get_integer_data_from_node(const DYGR_SYNTAX_NODE* node) const {
    return get_integer_from_node(value_child(node));
}

float DYGR_SEMANTIC_PARSER::get_float_data_from_node(const DYGR_SYNTAX_NODE* node) const {
    const DYGR_SYNTAX_NODE* value = value_child(node);
    const char* end = nullptr;
    float f = 0.0f;
    if (!parse_float(value->get_string().c_str(), &end, &f) || *end != '\0') bad_value("number", value);
    return f;
}

std::string DYGR_SEMANTIC_PARSER::get_string_data_from_node(const DYGR_SYNTAX_NODE* node) const {
    return value_child(node)->get_string();
}

bool DYGR_SEMANTIC_PARSER::get_bool_data_from_node(const DYGR_SYNTAX_NODE* node) const {
    const DYGR_SYNTAX_NODE* value = value_child(node);
    if (value->get_string() == "TRUE") return true;
    if (value->get_string() == "FALSE") return false;
    bad_value("flag", value);
}

std::pair<float, float> DYGR_SEMANTIC_PARSER::get_float_range_from_node(const DYGR_SYNTAX_NODE* node) const {
    const DYGR_SYNTAX_NODE* value = value_child(node);
    const char* end = nullptr;
    std::pair<float, float> range(0.0f, 0.0f);
    // "1.5-2.25" reads 1.5, stops at the hyphen and reads 2.25 behind it. A hyphen right after an
    // "e" belongs to the exponent, and "1--2" gives a second value of -2. The order of the two
    // values is not checked.
    if (!parse_float(value->get_string().c_str(), &end, &range.first) || *end != '-' ||
        !parse_float(end + 1, &end, &range.second) || *end != '\0')
        bad_value("range", value);
    return range;
}
