// rulecasts stand-in: conversions between rule values and the values of the
// PLL computation library (clockcalc), and facts about the current device.
//
// Units: a BIG_TIME frequency converts to and from PLL_FREQUENCY_VALUE_TYPE
// in whole Hz (a result comes back in Hz); a BIG_TIME time converts to a
// PLL_PHASE_VALUE_TYPE in whole ps (a result comes back in ps). A value
// converts only when it is set, of the right kind, not negative and whole in
// the target's magnitude; otherwise the cast answers false and leaves the
// destination as it was.
//
// Casts into a container append and never empty it. They put in: one value
// of a single source; of a result array the filled entries (those whose code
// word is not PLL_NO_VALUE_CODE), in array order; of an int array its values
// after the count in entry 0 (held to the array); of a PLL_BOOLEAN pair the
// entries that are PLL_TRUE or PLL_FALSE; of a PLL_BOOL_PARAMETER_STRUCT its
// `count` values. A cast into a container fails for a source entry that is
// not a PLL_BOOLEAN or a frequency out of BIG_TIME's range (nothing appended
// then).
//
// The family and the device settings follow the current device of
// familyhelper: family 58 (after the last family) and no settings without a
// device or basic data naming its device. Test switches force answers.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "clockcalc_records_auto.h"
#include "clockcalc_types.h"
#include "heapsvc.h"
#include "widetime.h"

// The assignment values of the settings library, 32 bits.
enum ACF_ENUM_VALUE_ENUM : int;

constexpr int32_t RBC_NO_FAMILY = 58;

class RBC_DEVICE_UTILITY {
public:
    static int32_t get_family_enum();
    // The DEV_SPEED_ENUM of the current device's part; 0 without a device or
    // basic data naming a part of the catalogue.
    static int32_t get_speed_grade_enum();
    // Words: the family code, the device code, the part number, 0 (callers
    // set the fourth word to 6 or 0). False without a current device.
    static bool get_device_settings(PLL_VELTORV_DEVICE_SETTINGS* settings);

    // For tests: answer `family` whatever the device; a negative value
    // follows the current device again.
    static void set_family_enum_for_test(int32_t family);
};

PLL_BOOLEAN rbc_cast_to_pll_boolean(bool value);

class RBC_CAST_UTILITY {
public:
    template <class T>
    using VECTOR = std::vector<T, MEM_STL_ALLOCATOR<T>>;
    using TIME_RANGES = VECTOR<std::pair<BIG_TIME, BIG_TIME>>;

    // Into clockcalc values.
    static bool cast(const BIG_TIME& source, PLL_FREQUENCY_VALUE_TYPE* destination);
    static bool cast(const BIG_TIME& source, PLL_PHASE_VALUE_TYPE* destination);
    // LOW, MEDIUM, HIGH; DIRECT, NORMAL, SOURCE_SYNCHRONOUS, ZERO_DELAY_BUFFER,
    // EXTERNAL_FEEDBACK. Any other assignment value fails.
    static bool cast(const ACF_ENUM_VALUE_ENUM& source, PLL_BANDWIDTH_PRESET_ENUM* destination);
    static bool cast(const ACF_ENUM_VALUE_ENUM& source, PLL_COMPENSATION_MODE_ENUM* destination);
    static bool cast(bool source, PLL_BOOLEAN* destination);
    // Back into a BIG_TIME (Hz).
    static bool cast(const PLL_FREQUENCY_VALUE_TYPE& source, BIG_TIME* destination);

    // Into the getters' containers.
    static bool cast(const PLL_FREQUENCY_RANGE_TYPE& source, TIME_RANGES* destination);
    static bool cast(const PLL_FREQUENCY_VALUE_TYPE (&source)[6], VECTOR<BIG_TIME>* destination);
    static bool cast(const PLL_FREQUENCY_VALUE_TYPE (&source)[256], VECTOR<BIG_TIME>* destination);
    static bool cast(const PLL_FREQUENCY_VALUE_TYPE (&source)[512], VECTOR<BIG_TIME>* destination);
    static bool cast(const PLL_PHASE_VALUE_TYPE (&source)[6], VECTOR<BIG_TIME>* destination);
    static bool cast(const int& source, VECTOR<int>* destination);
    static bool cast(const unsigned int& source, VECTOR<unsigned int>* destination);
    static bool cast(const int (&source)[4], VECTOR<int>* destination);
    static bool cast(const int (&source)[256], VECTOR<int>* destination);
    static bool cast(const int (&source)[4097], VECTOR<int>* destination);
    static bool cast(const PLL_BOOLEAN& source, VECTOR<bool>* destination);
    static bool cast(const PLL_BOOLEAN (&source)[2], VECTOR<bool>* destination);
    static bool cast(const PLL_BOOL_PARAMETER_STRUCT& source, VECTOR<bool>* destination);

    // For tests: every cast answers false (and changes nothing) while set.
    static void set_fail_for_test(bool fail);
    // For tests: the first `casts` casts answer as usual, every later one
    // fails; a negative count switches this off.
    static void set_fail_after_for_test(int casts);
};
