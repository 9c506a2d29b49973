// widetime stand-in: BIG_TIME, a time, frequency or data rate held as a
// 64-bit count with a unit.
//
// The unit table. A value counts in the base of its unit's kind, whatever
// unit it is shown in, so that values of one kind compare exactly:
//
//   unit  text   kind       one unit in counts   greatest precision
//    0    ""     bare       1 (a number without unit)   0
//    1    fs     time       1 (counts are femtoseconds) 0
//    2    ps     time       10^3                        3
//    3    ns     time       10^6                        6
//    4    us     time       10^9                        9
//    5    ms     time       10^12                       12
//    6    s      time       10^15                       15
//    7    Hz     frequency  1 (counts are hertz)        0
//    8    kHz    frequency  10^3                        3
//    9    MHz    frequency  10^6                        6
//   10    GHz    frequency  10^9                        9
//   11    (no unit has this number)
//   12    bps    data rate  1 (counts are bits/second)  0
//   13    Mbps   data rate  10^6                        6
//   14    Gbps   data rate  10^9                        9
//
// The greatest precision of a unit is the number of decimals that still name
// whole counts, so a text written at it reads back to the same value. Unit
// texts are read in any letter case ("Mhz" is MHz). Values of different
// kinds compare by their counts, so "0" (a bare zero) equals a zero
// frequency. A count given with a unit (set_time, the constructor) is a
// number of that unit: set_time(27, MEGAHERTZ) is 27 MHz, counting 27000000.
#pragma once

#include <cstdint>
#include <string>

#include "heapsvc.h"

class BIG_TIME {
public:
    enum TIME_UNIT : int32_t {
        NO_UNIT = 0,
        FEMTOSECOND = 1,
        PICOSECOND = 2,
        NANOSECOND = 3,
        MICROSECOND = 4,
        MILLISECOND = 5,
        SECOND = 6,
        HERTZ = 7,
        KILOHERTZ = 8,
        MEGAHERTZ = 9,
        GIGAHERTZ = 10,
        BPS = 12,
        MEGABPS = 13,
        GIGABPS = 14
    };

    // Answers of is_legal: 0 for a legal text, otherwise why it is not.
    enum TEXT_ERROR {
        TEXT_LEGAL = 0,
        TEXT_EMPTY = 1,          // null, empty or only blanks
        TEXT_NOT_A_NUMBER = 2,   // no decimal number where one is expected
        TEXT_UNKNOWN_UNIT = 3,   // a unit text outside the table, or more after it
        TEXT_MISSING_UNIT = 4,   // a number other than zero without unit
        TEXT_OUT_OF_RANGE = 5    // the count does not fit in 64 bits
    };

    // No value: a zero count without unit that is_set() tells apart.
    BIG_TIME() : m_count(0), m_unit(NO_UNIT), m_is_set(0) {}
    // A bare count without unit (0 is the zero time).
    explicit BIG_TIME(int64_t count) : m_count(count), m_unit(NO_UNIT), m_is_set(1) {}
    // `count` units; no value when the unit is not in the table or the count
    // does not fit.
    BIG_TIME(int64_t count, TIME_UNIT unit) : BIG_TIME() { set_time(count, unit); }
    // A number with its unit ("100 MHz", "622.08 Mbps", "0"); no value when
    // the text is not legal. Every caller passes true as the flag.
    BIG_TIME(const char* text, bool flag);
    // A number without unit ("1234.500000") in the given unit.
    BIG_TIME(const char* number, TIME_UNIT unit, bool flag);

    // A text with unit; an illegal text leaves no value.
    BIG_TIME& operator=(const char* text);

    // The count in the base of the unit's kind (5 Gbps gives 5000000000).
    int64_t get_time_value() const { return m_count; }
    TIME_UNIT get_time_unit() const { return static_cast<TIME_UNIT>(m_unit); }
    bool is_set() const { return m_is_set != 0; }

    // `count` units; false (value unchanged) for a unit outside the table or
    // a count that does not fit. (Inline: rules build many constant times.)
    bool set_time(int64_t count, TIME_UNIT unit) {
        const int64_t scale = unit_scale(unit);
        int64_t scaled;
        if (scale == 0 || __builtin_mul_overflow(count, scale, &scaled)) return false;
        m_count = scaled;
        m_unit = unit;
        m_is_set = 1;
        return true;
    }
    // A text with unit; false (value unchanged) when the text is not legal.
    bool set_time(const char* text, bool flag);
    // `count` in the base of the unit's kind, as get_time_value gives it (so
    // a value keeps its count under another unit of the same precision);
    // false (value unchanged) for a unit outside the table.
    bool set_time_value(int64_t count, TIME_UNIT unit) {
        if (unit_scale(unit) == 0) return false;
        m_count = count;
        m_unit = unit;
        m_is_set = 1;
        return true;
    }

    // 0 when the text is a legal time text, else its TEXT_ERROR.
    static int is_legal(const char* text);
    // The unit's greatest precision (0 for a number outside the table).
    static uint16_t get_max_precision_for(TIME_UNIT unit);
    // The unit's text ("MHz"); "" without unit or outside the table.
    static const char* get_time_unit_string(TIME_UNIT unit);
    // True when the text (a number with a unit of the table) has more
    // decimals than its unit's greatest precision names; `shortened` (may be
    // null) then receives the text with the number cut at that precision.
    static bool will_value_be_truncated(const char* text, std::string* shortened);

    // The value written in `unit` with `precision` decimals (rounded half
    // away from zero below the unit's greatest precision); with
    // `trim_zeros` trailing zeros of the decimals go, one decimal staying
    // ("100.0"). The count is written in the unit's scale whatever the
    // value's own kind. No value writes "".
    MEM_STRING to_string(TIME_UNIT unit, uint16_t precision, bool trim_zeros) const;
    MEM_STRING to_string_without_unit(TIME_UNIT unit, uint16_t precision, bool trim_zeros) const;

    // The value as a delay in picoseconds, rounded, held within
    // -2147483647 .. 2147483647: a time as it is, a frequency or data rate as
    // its period (a zero one has the longest delay), a bare count as a number
    // of picoseconds.
    int convert_to_tsm_delay() const;

    // No value equals only no value and is neither below nor above any
    // value, so that an unset bound constrains nothing.
    bool operator<(const BIG_TIME& other) const { return both_set(other) && m_count < other.m_count; }
    bool operator>(const BIG_TIME& other) const { return both_set(other) && m_count > other.m_count; }
    bool operator==(const BIG_TIME& other) const {
        return both_set(other) ? m_count == other.m_count : is_set() == other.is_set();
    }

    // Arithmetic on the count, in the same unit; an overflow or a zero
    // divisor is an internal error. Division truncates toward zero.
    BIG_TIME operator*(int64_t factor) const;
    BIG_TIME& operator*=(int64_t factor);
    BIG_TIME operator/(int64_t divisor) const;
    BIG_TIME& operator/=(int64_t divisor);
    // The integer quotient of the two counts.
    int64_t operator/(const BIG_TIME& divisor) const;

    // Counts of one unit by unit number (10^ the unit's greatest
    // precision); 0 for a number outside the table. Checked against the unit
    // table where it is defined.
    static constexpr int64_t k_unit_scales[15] = {1,          1,       1000,       1000000, 1000000000,
                                                  1000000000000, 1000000000000000, 1,  1000,    1000000,
                                                  1000000000, 0,       1,          1000000, 1000000000};

private:
    static int64_t unit_scale(TIME_UNIT unit) {
        return static_cast<uint32_t>(unit) < 15u ? k_unit_scales[static_cast<uint32_t>(unit)] : 0;
    }
    bool both_set(const BIG_TIME& other) const { return (m_is_set != 0) & (other.m_is_set != 0); }

    int64_t m_count;
    int32_t m_unit;
    int32_t m_is_set;
};

static_assert(sizeof(BIG_TIME) == 16 && alignof(BIG_TIME) == 8, "BIG_TIME is 16 bytes on an 8-byte boundary");

// 64-bit values as digit text. Radix code 4 writes hexadecimal (digits in
// upper case, no prefix, no leading zeros; 0 is "0") behind `prefix` (null or
// "" for none); any other code writes decimal.
std::string big_64_to_string(uint64_t value, const char* prefix, int radix);
// Radix code 2: true when the text is 1 to 16 hexadecimal digits of either
// case and nothing else; any other code: 1 to 20 decimal digits.
bool big_string_is_legal(const char* text, int radix);
