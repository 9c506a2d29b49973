// BIG_TIME: the unit table, the exact decimal reader and writer, and the
// count arithmetic. Texts are read digit by digit into the count, never
// through floating point, so "622.08 Mbps" counts exactly 622080000.
#include "widetime.h"

#include <cstring>
#include <strings.h>

#include "diagpost.h"

namespace {

// The kind decides how convert_to_tsm_delay reads a count: a time is scaled, a frequency or data
// rate is turned into its period, and a bare count passes as it is. KIND_NONE marks row 11, which
// keeps find_unit and is_table_unit from taking that row for a unit.
enum UNIT_KIND { KIND_BARE, KIND_TIME, KIND_FREQUENCY, KIND_DATA_RATE, KIND_NONE };

struct UNIT_ROW {
    const char* text;
    UNIT_KIND kind;
    uint16_t precision;  // the unit is 10^precision counts
};

// Indexed by BIG_TIME::TIME_UNIT; row 11 names no unit.
constexpr UNIT_ROW k_units[] = {
    {"", KIND_BARE, 0},         {"fs", KIND_TIME, 0},       {"ps", KIND_TIME, 3},
    {"ns", KIND_TIME, 6},       {"us", KIND_TIME, 9},       {"ms", KIND_TIME, 12},
    {"s", KIND_TIME, 15},       {"Hz", KIND_FREQUENCY, 0},  {"kHz", KIND_FREQUENCY, 3},
    {"MHz", KIND_FREQUENCY, 6}, {"GHz", KIND_FREQUENCY, 9}, {"", KIND_NONE, 0},
    {"bps", KIND_DATA_RATE, 0}, {"Mbps", KIND_DATA_RATE, 6}, {"Gbps", KIND_DATA_RATE, 9},
};
constexpr int k_unit_count = sizeof(k_units) / sizeof(k_units[0]);

// The row of a unit number; values read from outside may hold any number,
// which counts as bare.
const UNIT_ROW& unit_row(int unit) { return unit >= 0 && unit < k_unit_count ? k_units[unit] : k_units[0]; }
// Stricter than unit_row, which lets an unusable number count as bare: row 11 is inside the array,
// so the kind must be tested as well as the range. Unit 0 passes, so a bare number can still be
// read with precision 0.
bool is_table_unit(int unit) { return unit >= 0 && unit < k_unit_count && k_units[unit].kind != KIND_NONE; }

constexpr unsigned __int128 k_int64_max = static_cast<unsigned __int128>(INT64_MAX);

unsigned __int128 pow10(unsigned n) {
    unsigned __int128 p = 1;
    while (n--) p *= 10;
    return p;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The unit whose text is [begin, end) in any letter case, or -1.
int find_unit(const char* begin, const char* end) {
    const std::size_t n = static_cast<std::size_t>(end - begin);
    // The search starts at 1 because the empty text of row 0 would match an empty range. The equal
    // length test keeps "s" from matching "ms", and as letter case is ignored, "MS" reads as
    // milliseconds.
    for (int u = 1; u < k_unit_count; ++u) {
        const char* t = k_units[u].text;
        if (k_units[u].kind == KIND_NONE || std::strlen(t) != n) continue;
        std::size_t i = 0;
        while (i < n && lower(begin[i]) == lower(t[i])) ++i;
        if (i == n) return u;
    }
    return -1;
}

// A decimal number: sign, digits, an optional fraction.
struct DECIMAL {
    bool negative = false;
    const char* int_begin = nullptr;
    const char* int_end = nullptr;
    const char* frac_begin = nullptr;
    const char* frac_end = nullptr;
};

// Reads a decimal number at `p`; gives the position after it, or null when
// there is none.
const char* read_decimal(const char* p, DECIMAL& d) {
    if (*p == '+' || *p == '-') d.negative = *p++ == '-';
    d.int_begin = p;
    while (is_digit(*p)) ++p;
    d.int_end = p;
    d.frac_begin = d.frac_end = p;
    if (*p == '.') {
        d.frac_begin = ++p;
        while (is_digit(*p)) ++p;
        d.frac_end = p;
    }
    // One side of the point may be empty, so "5." and ".5" are numbers, while a lone sign or point
    // is not.
    if (d.int_begin == d.int_end && d.frac_begin == d.frac_end) return nullptr;
    return p;
}

// The count of the number in a unit of 10^precision counts; decimals beyond
// the precision are dropped. False when it does not fit in 64 bits.
bool decimal_to_count(const DECIMAL& d, uint16_t precision, int64_t& count) {
    // The magnitude may reach INT64_MAX + 1 for a negative count.
    const unsigned __int128 limit = k_int64_max + (d.negative ? 1 : 0);
    unsigned __int128 q = 0;
    auto add_digit = [&](int digit) {
        // q is at most the limit, about 9.2 * 10^18, before a digit is added, so the step cannot
        // wrap in 128 bits. The test after each digit is what keeps this true for a text of any
        // length.
        q = q * 10 + static_cast<unsigned>(digit);
        return q <= limit;
    };
    for (const char* c = d.int_begin; c != d.int_end; ++c)
        if (!add_digit(*c - '0')) return false;
    const char* f = d.frac_begin;
    // The loop runs once for each decimal the unit can hold and puts in 0 where the text has none
    // left. For 622.08 Mbps the precision is 6: 622 is followed by 0, 8, 0, 0, 0, 0, which gives
    // 622080000. For 1.2345 ps the precision is 3 and the count is 1234.
    for (uint16_t i = 0; i < precision; ++i) {
        const int digit = f != d.frac_end ? *f++ - '0' : 0;
        if (!add_digit(digit)) return false;
    }
    // The sign goes on in 128 bits, because a q of 2^63 has no positive 64-bit form, though its
    // negative is INT64_MIN.
    count = d.negative ? static_cast<int64_t>(-static_cast<__int128>(q)) : static_cast<int64_t>(q);
    return true;
}

bool decimal_is_zero(const DECIMAL& d) {
    for (const char* c = d.int_begin; c != d.int_end; ++c)
        if (*c != '0') return false;
    for (const char* c = d.frac_begin; c != d.frac_end; ++c)
        if (*c != '0') return false;
    return true;
}

// Reads a time text: blanks, number, blanks, unit (optional for a zero),
// blanks. Gives TEXT_LEGAL with the count and unit, or the error.
int parse_time_text(const char* text, int64_t& count, int& unit) {
    if (!text) return BIG_TIME::TEXT_EMPTY;
    const char* p = text;
    while (is_blank(*p)) ++p;
    if (!*p) return BIG_TIME::TEXT_EMPTY;
    DECIMAL d;
    p = read_decimal(p, d);
    if (!p) return BIG_TIME::TEXT_NOT_A_NUMBER;
    while (is_blank(*p)) ++p;
    const char* unit_begin = p;
    while (is_letter(*p)) ++p;
    const char* unit_end = p;
    while (is_blank(*p)) ++p;
    // Text is left after the number, the letters and the blanks. Without letters the number itself
    // is broken, as in "1.2.3"; with letters the trouble is at the unit, as in "12 MHz x".
    if (*p) return unit_begin == unit_end ? BIG_TIME::TEXT_NOT_A_NUMBER : BIG_TIME::TEXT_UNKNOWN_UNIT;
    if (unit_begin == unit_end) {
        if (!decimal_is_zero(d)) return BIG_TIME::TEXT_MISSING_UNIT;
        count = 0;
        unit = BIG_TIME::NO_UNIT;
        return BIG_TIME::TEXT_LEGAL;
    }
    // From here unit is written even when the answer is an error: -1 for an unknown text, a real
    // unit for a count out of range. Callers must use it only after TEXT_LEGAL, and so set_time
    // passes locals.
    unit = find_unit(unit_begin, unit_end);
    if (unit < 0) return BIG_TIME::TEXT_UNKNOWN_UNIT;
    return decimal_to_count(d, k_units[unit].precision, count) ? BIG_TIME::TEXT_LEGAL : BIG_TIME::TEXT_OUT_OF_RANGE;
}

// Reads a number without unit as a count of `unit`.
bool parse_number_text(const char* text, int unit, int64_t& count) {
    if (!text || !is_table_unit(unit)) return false;
    const char* p = text;
    while (is_blank(*p)) ++p;
    DECIMAL d;
    p = read_decimal(p, d);
    if (!p) return false;
    while (is_blank(*p)) ++p;
    return !*p && decimal_to_count(d, k_units[unit].precision, count);
}

// 10^0 to 10^18, the scales of the units' precisions.
constexpr int64_t k_powers_of_ten[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000, 100000000000,
    1000000000000, 10000000000000, 100000000000000, 1000000000000000, 10000000000000000, 100000000000000000,
    1000000000000000000};

static_assert(sizeof(k_powers_of_ten) / sizeof(k_powers_of_ten[0]) == 19, "10^0 to 10^18");

// The header's inline scales (set_time, set_time_value) agree with the table.
constexpr bool scales_agree() {
    // The sizes are compared before the loop so that it does not index past the header's array.
    // Row 11 must have scale 0 there, as set_time and set_time_value refuse a unit by that zero.
    if (sizeof(BIG_TIME::k_unit_scales) / sizeof(BIG_TIME::k_unit_scales[0]) != k_unit_count) return false;
    for (int u = 0; u < k_unit_count; ++u)
        if (BIG_TIME::k_unit_scales[u] != (k_units[u].kind == KIND_NONE ? 0 : k_powers_of_ten[k_units[u].precision]))
            return false;
    return true;
}
static_assert(scales_agree(), "BIG_TIME::k_unit_scales is 10^precision of each table unit, 0 outside");

// The line comes from the caller, so the report names the operation that failed and not this
// helper. As it does not return, the arithmetic after a check runs only with operands that passed.
[[noreturn]] void widetime_error(const char* text, int line) {
    MSG_INTERNAL_ERROR::report_source(text, "WIDETIME", __FILE__, line);
}

}  // namespace

BIG_TIME::BIG_TIME(const char* text, bool flag) : BIG_TIME() { set_time(text, flag); }

BIG_TIME::BIG_TIME(const char* number, TIME_UNIT unit, bool) : BIG_TIME() {
    int64_t count = 0;
    if (parse_number_text(number, unit, count)) {
        m_count = count;
        m_unit = unit;
        m_is_set = 1;
    }
}

BIG_TIME& BIG_TIME::operator=(const char* text) {
    if (!set_time(text, true)) *this = BIG_TIME();
    return *this;
}

bool BIG_TIME::set_time(const char* text, bool) {
    int64_t count = 0;
    int unit = NO_UNIT;
    if (parse_time_text(text, count, unit) != TEXT_LEGAL) return false;
    m_count = count;
    m_unit = unit;
    m_is_set = 1;
    return true;
}

int BIG_TIME::is_legal(const char* text) {
    int64_t count = 0;
    int unit = NO_UNIT;
    return parse_time_text(text, count, unit);
}

uint16_t BIG_TIME::get_max_precision_for(TIME_UNIT unit) { return unit_row(unit).precision; }

const char* BIG_TIME::get_time_unit_string(TIME_UNIT unit) { return unit_row(unit).text; }

MEM_STRING BIG_TIME::to_string_without_unit(TIME_UNIT unit, uint16_t precision, bool trim_zeros) const {
    MEM_STRING out;
    if (!m_is_set) return out;
    const uint16_t unit_precision = unit_row(unit).precision;
    // The magnitude in units of 10^-precision of the unit, rounded half up.
    unsigned __int128 q = m_count < 0 ? static_cast<unsigned __int128>(-static_cast<__int128>(m_count))
                                      : static_cast<unsigned __int128>(m_count);
    if (precision < unit_precision) {
        // Half of the divisor is added to the magnitude, so negative values round the same way as
        // positive ones. A count of 1234567 written in ps with one decimal has the divisor 100:
        // (1234567 + 50) / 100 is 12346, written as 1234.6.
        const unsigned __int128 divisor = pow10(unit_precision - precision);
        q = (q + divisor / 2) / divisor;
    } else if (precision > unit_precision) {
        // Decimals beyond the unit's precision are zeros; 19 more keep the
        // digits within 128 bits.
        if (precision > unit_precision + 19) precision = static_cast<uint16_t>(unit_precision + 19);
        // The greatest magnitude, 2^63, times 10^19 is about 9.2 * 10^37 and stays below 2^128,
        // about 3.4 * 10^38.
        q *= pow10(precision - unit_precision);
    }
    // Digits are stored lowest first. A 128-bit number has at most 39 of them and the padding
    // below stops at 35, for a precision of 34, so 48 places are enough.
    char digits[48];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(q % 10));
        q /= 10;
    } while (q != 0);
    while (n <= precision) digits[n++] = '0';  // at least one digit before the point
    // A negative value that rounds to zero gets no minus sign: -1 fs in ps with one decimal gives
    // (1 + 50) / 100 = 0 and is written 0.0.
    bool nonzero = false;
    for (int i = 0; i < n; ++i) nonzero = nonzero || digits[i] != '0';
    if (m_count < 0 && nonzero) out.push_back('-');
    for (int i = n - 1; i >= precision; --i) out.push_back(digits[i]);
    if (precision > 0) {
        int last = 0;  // keep decimals down to digits[last]
        // Since the lowest decimal is digits[0], trimming moves the lower end up over zeros. It
        // stops at precision - 1, the first decimal, so 100.000000 becomes 100.0.
        if (trim_zeros) {
            last = 0;
            while (last < precision - 1 && digits[last] == '0') ++last;
        }
        out.push_back('.');
        for (int i = precision - 1; i >= last; --i) out.push_back(digits[i]);
    }
    return out;
}

MEM_STRING BIG_TIME::to_string(TIME_UNIT unit, uint16_t precision, bool trim_zeros) const {
    MEM_STRING out = to_string_without_unit(unit, precision, trim_zeros);
    const char* text = get_time_unit_string(unit);
    if (m_is_set && *text) {
        out.push_back(' ');
        out.append(text);
    }
    return out;
}

int BIG_TIME::convert_to_tsm_delay() const {
    constexpr __int128 k_limit = 2147483647;
    const __int128 count = m_count;
    __int128 ps;
    switch (unit_row(m_unit).kind) {
    case KIND_TIME:
        // femtoseconds to picoseconds, halves away from zero
        ps = count >= 0 ? (count + 500) / 1000 : -((-count + 500) / 1000);
        break;
    case KIND_FREQUENCY:
    case KIND_DATA_RATE: {
        if (count == 0) return static_cast<int>(k_limit);
        const __int128 magnitude = count < 0 ? -count : count;
        // 10^12 is the number of picoseconds in a second, and half of the magnitude is added to
        // round to the nearest. For 622.08 Mbps the quotient is about 1607.51, which gives 1608
        // ps.
        const __int128 period = (static_cast<__int128>(1000000000000LL) + magnitude / 2) / magnitude;
        ps = count < 0 ? -period : period;
        break;
    }
    default:
        ps = count;
        break;
    }
    if (ps > k_limit) ps = k_limit;
    if (ps < -k_limit) ps = -k_limit;
    return static_cast<int>(ps);
}

BIG_TIME BIG_TIME::operator*(int64_t factor) const {
    BIG_TIME r = *this;
    r *= factor;
    return r;
}

BIG_TIME& BIG_TIME::operator*=(int64_t factor) {
    const __int128 v = static_cast<__int128>(m_count) * factor;
    if (v > static_cast<__int128>(INT64_MAX) || v < static_cast<__int128>(INT64_MIN))
        widetime_error("BIG_TIME multiplication overflows the count", __LINE__);
    m_count = static_cast<int64_t>(v);
    return *this;
}

BIG_TIME BIG_TIME::operator/(int64_t divisor) const {
    BIG_TIME r = *this;
    r /= divisor;
    return r;
}

BIG_TIME& BIG_TIME::operator/=(int64_t divisor) {
    if (divisor == 0) widetime_error("BIG_TIME division by zero", __LINE__);
    // Like a zero divisor, this must be caught before the division: 2^63 does not fit in 64 bits,
    // and the language leaves the result undefined.
    if (m_count == INT64_MIN && divisor == -1) widetime_error("BIG_TIME division overflows the count", __LINE__);
    m_count /= divisor;
    return *this;
}

int64_t BIG_TIME::operator/(const BIG_TIME& divisor) const {
    // An unset BIG_TIME has a zero count and ends here too. Units are not compared, just the
    // counts: 1 us by 1 ns is 10^9 / 10^6 = 1000.
    if (divisor.m_count == 0) widetime_error("BIG_TIME division by zero", __LINE__);
    if (m_count == INT64_MIN && divisor.m_count == -1) widetime_error("BIG_TIME division overflows the count", __LINE__);
    return m_count / divisor.m_count;
}

std::string big_64_to_string(uint64_t value, const char* prefix, int radix) {
    char digits[24];
    const unsigned base = radix == 4 ? 16u : 10u;
    int n = 0;
    do {
        digits[n++] = "0123456789ABCDEF"[value % base];
        value /= base;
    } while (value != 0);
    std::string text = prefix ? prefix : "";
    while (n > 0) text += digits[--n];
    return text;
}

bool big_string_is_legal(const char* text, int radix) {
    if (text == nullptr || *text == '\0') return false;
    const bool hex = radix == 2;
    const std::size_t length = std::strlen(text);
    if (length > (hex ? 16u : 20u)) return false;
    for (const char* p = text; *p; ++p) {
        const bool digit = *p >= '0' && *p <= '9';
        const bool letter = (*p >= 'a' && *p <= 'f') || (*p >= 'A' && *p <= 'F');
        if (!digit && !(hex && letter)) return false;
    }
    return true;
}

bool BIG_TIME::will_value_be_truncated(const char* text, std::string* shortened) {
    if (text == nullptr) return false;
    const std::string t = text;
    size_t i = t.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    const size_t number_begin = i;
    if (t[i] == '-' || t[i] == '+') ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i >= t.size() || t[i] != '.') return false;
    const size_t dot = i++;
    const size_t decimals_begin = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    const size_t decimals = i - decimals_begin;
    std::string unit_text = t.substr(i);
    const size_t ub = unit_text.find_first_not_of(" \t");
    unit_text = ub == std::string::npos ? "" : unit_text.substr(ub);
    const size_t ue = unit_text.find_last_not_of(" \t");
    unit_text = ue == std::string::npos ? "" : unit_text.substr(0, ue + 1);
    if (unit_text.empty()) return false;
    int unit = -1;
    for (int u = FEMTOSECOND; u <= GIGABPS; ++u) {
        const char* ut = get_time_unit_string(static_cast<TIME_UNIT>(u));
        if (ut && *ut && strcasecmp(ut, unit_text.c_str()) == 0) unit = u;
    }
    if (unit < 0) return false;
    const uint16_t precision = get_max_precision_for(static_cast<TIME_UNIT>(unit));
    // Decimals are counted, not weighed: "1.0000 ps" has four where ps names three, so the answer
    // is true even though only zeros go.
    if (decimals <= precision) return false;
    if (shortened) {
        // At precision 0 the point goes as well, so "100.5 Hz" becomes "100 Hz". Otherwise the
        // number is cut, not rounded: "1.2349 ps" becomes "1.234 ps". Blanks before the number are
        // dropped, those after it stay.
        std::string s = t.substr(number_begin, (precision == 0 ? dot : decimals_begin + precision) - number_begin);
        *shortened = s + t.substr(i);
    }
    return true;
}
