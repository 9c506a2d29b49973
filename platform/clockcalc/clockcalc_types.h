// clockcalc stand-in: the value types of the PLL computation library.
//
// Magnitudes: a frequency is a whole number of Hz, a phase a whole number
// of ps. The 32-bit code word of a value is the caller's (the rules set 0,
// 1, 2 or 5 for their inputs); in a result array the library writes
// PLL_NO_VALUE_CODE into every entry that holds no value, so the filled
// entries are those with another code word. An int result array holds in
// entry 0 the number of values that follow it.
#pragma once

#include <cstdint>

enum PLL_BOOLEAN : int32_t { PLL_FALSE = 0, PLL_TRUE = 1 };
// An entry of an array of two PLL_BOOLEAN that holds no value.
constexpr int32_t PLL_NO_BOOLEAN = -1;
// The code word of a result-array entry that holds no value.
constexpr int32_t PLL_NO_VALUE_CODE = -1;

struct PLL_FREQUENCY_VALUE_TYPE {
    uint64_t hertz;
    int32_t code;
    int32_t reserved;
};
struct PLL_PHASE_VALUE_TYPE {
    int64_t picoseconds;
    int32_t code;
    int32_t reserved;
};
// [lower, upper] in Hz.
struct PLL_FREQUENCY_RANGE_TYPE {
    uint64_t lower;
    uint64_t upper;
    int32_t code;
    int32_t reserved;
};
// The legal settings of a boolean parameter: `count` (0 to 2) values.
struct PLL_BOOL_PARAMETER_STRUCT {
    PLL_BOOLEAN legal[2];
    int32_t count;
};
enum PLL_BANDWIDTH_PRESET_ENUM : int32_t { PLL_BANDWIDTH_PRESET_LOW = 0, PLL_BANDWIDTH_PRESET_MEDIUM = 1,
                                           PLL_BANDWIDTH_PRESET_HIGH = 2 };
enum PLL_COMPENSATION_MODE_ENUM : int32_t { PLL_COMPENSATION_DIRECT = 0, PLL_COMPENSATION_NORMAL = 1,
                                            PLL_COMPENSATION_SOURCE_SYNCHRONOUS = 2,
                                            PLL_COMPENSATION_ZERO_DELAY = 3, PLL_COMPENSATION_EXTERNAL = 4 };

static_assert(sizeof(PLL_FREQUENCY_VALUE_TYPE) == 16 && sizeof(PLL_PHASE_VALUE_TYPE) == 16 &&
                  sizeof(PLL_FREQUENCY_RANGE_TYPE) == 24 && sizeof(PLL_BOOLEAN) == 4,
              "value types are 16, 16 and 24 bytes");
