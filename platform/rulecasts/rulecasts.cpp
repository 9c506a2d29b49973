// The rulecasts stand-in: the casts, and the current device's facts.
#include "rulecasts.h"

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "familyhelper.h"

namespace {

// Converts between BIG_TIME or assignment values and the PLL library's records, and reads facts
// from the current device's basic data. Each cast calls fails() once, then tests its source and
// writes the destination last, so a refused cast leaves the destination untouched. The array casts
// share the frequencies and ints templates. The device functions go through current_basic_info(),
// which returns null when there is nothing usable to read. The test switches are file-wide state
// without a lock and stay in force until set again; -1 here means that no family is forced.
int32_t s_family_for_test = -1;
bool s_fail = false;
int s_casts_before_failing = -1;

// The test switches: every cast fails, or every cast after a count.
bool fails() {
    // The order matters: while s_fail is set the countdown is not consumed. A count of 2 lets two
    // casts through and drops to 0, where it stays, so the third and later casts fail until the
    // count is set again. A cast must therefore call this exactly once, or the count no longer
    // matches the number of casts.
    if (s_fail) return true;
    if (s_casts_before_failing < 0) return false;
    if (s_casts_before_failing == 0) return true;
    --s_casts_before_failing;
    return false;
}

// The time kinds of BIG_TIME units (widetime's table).
bool is_frequency(const BIG_TIME& t) {
    // The range test relies on the frequency units being numbered consecutively from HERTZ to
    // GIGAHERTZ; a unit inserted between them would be accepted as a frequency too.
    const int u = t.get_time_unit();
    return u >= BIG_TIME::HERTZ && u <= BIG_TIME::GIGAHERTZ;
}
bool is_time(const BIG_TIME& t) {
    const int u = t.get_time_unit();
    return u >= BIG_TIME::FEMTOSECOND && u <= BIG_TIME::SECOND;
}

// Null covers three cases: no current device, no basic data, and basic data whose body rejects
// enum value 0. Callers then need a single null test before reading family, device or part.
const DEV_BASIC_INFO* current_basic_info() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_BASIC_INFO* basic = device ? device->get_basic_info() : nullptr;
    if (!basic || !basic->get_body()->is_valid_enum_enum(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0))) return nullptr;
    return basic;
}

bool frequency_time(uint64_t hertz, BIG_TIME* out) {
    // BIG_TIME is built from a signed 64-bit count, so anything above INT64_MAX would turn
    // negative in the conversion below. The out value may already be written when is_set() answers
    // false, which is why callers pass a local and copy it on success.
    if (hertz > static_cast<uint64_t>(INT64_MAX)) return false;
    *out = BIG_TIME(static_cast<int64_t>(hertz), BIG_TIME::HERTZ);
    return out->is_set();
}

template <std::size_t N>
bool frequencies(const PLL_FREQUENCY_VALUE_TYPE (&source)[N], RBC_CAST_UTILITY::VECTOR<BIG_TIME>* out) {
    if (fails()) return false;
    // Values are gathered in a local vector first. If the third entry is out of range, the two
    // already converted are dropped and the caller's container keeps its old contents.
    RBC_CAST_UTILITY::VECTOR<BIG_TIME> values;
    for (const PLL_FREQUENCY_VALUE_TYPE& v : source) {
        // Unfilled entries are skipped rather than ending the loop, so filled entries after a gap
        // are still returned.
        if (v.code == PLL_NO_VALUE_CODE) continue;
        BIG_TIME t;
        if (!frequency_time(v.hertz, &t)) return false;
        values.push_back(t);
    }
    out->insert(out->end(), values.begin(), values.end());
    return true;
}

template <std::size_t N>
bool ints(const int (&source)[N], RBC_CAST_UTILITY::VECTOR<int>* out) {
    if (fails()) return false;
    // Entry 0 is a count, held to 0..N-1 so that the copy stays inside the array. With N = 4, {2,
    // 7, 8, 9} appends 7 and 8, a count of 9 is cut to 3, and a negative count appends nothing yet
    // still succeeds.
    const int count = source[0] < 0 ? 0 : source[0] > static_cast<int>(N - 1) ? static_cast<int>(N - 1) : source[0];
    out->insert(out->end(), source + 1, source + 1 + count);
    return true;
}

bool is_boolean(int32_t v) { return v == PLL_FALSE || v == PLL_TRUE; }

}  // namespace

int32_t RBC_DEVICE_UTILITY::get_family_enum() {
    // A forced family wins before the device is looked at, so it also works with no device. Zero
    // counts as a forced family; a negative value falls through to the device.
    if (s_family_for_test >= 0) return s_family_for_test;
    const DEV_BASIC_INFO* basic = current_basic_info();
    return basic ? static_cast<int32_t>(basic->get_family_enum()) : RBC_NO_FAMILY;
}

bool RBC_DEVICE_UTILITY::get_device_settings(PLL_VELTORV_DEVICE_SETTINGS* settings) {
    const DEV_BASIC_INFO* basic = current_basic_info();
    if (!basic) return false;
    // Goes through get_family_enum() so that a forced family shows up here as well. Device and
    // part still come from the basic data, so forcing a family does not make this succeed without
    // a device.
    settings->family = get_family_enum();
    settings->device = static_cast<int32_t>(basic->get_device_enum());
    settings->part = static_cast<int32_t>(basic->get_part_enum());
    settings->mode = 0;
    return true;
}

int32_t RBC_DEVICE_UTILITY::get_speed_grade_enum() {
    const DEV_BASIC_INFO* basic = current_basic_info();
    if (!basic) return 0;
    const int32_t part = static_cast<int32_t>(basic->get_part_enum());
    // Both bounds are exclusive: DEV_PART_INVALID and DEV_PART_GENERIC themselves give 0, and the
    // part manager is asked only about numbers strictly between them.
    if (part <= static_cast<int32_t>(DEV_PART_INVALID) || part >= static_cast<int32_t>(DEV_PART_GENERIC)) return 0;
    return static_cast<int32_t>(DEV_PART_MANAGER().get_speed_of(static_cast<DEV_PART_ENUM>(part)));
}

void RBC_DEVICE_UTILITY::set_family_enum_for_test(int32_t family) { s_family_for_test = family; }

PLL_BOOLEAN rbc_cast_to_pll_boolean(bool value) { return value ? PLL_TRUE : PLL_FALSE; }

void RBC_CAST_UTILITY::set_fail_for_test(bool fail) { s_fail = fail; }

void RBC_CAST_UTILITY::set_fail_after_for_test(int casts) { s_casts_before_failing = casts; }

bool RBC_CAST_UTILITY::cast(const BIG_TIME& source, PLL_FREQUENCY_VALUE_TYPE* destination) {
    // The negative test has to come before the cast to unsigned, where -1 would become a huge
    // frequency. Zero is accepted. The count is taken as hertz for whichever frequency unit passes
    // is_frequency().
    if (fails() || !source.is_set() || !is_frequency(source) || source.get_time_value() < 0) return false;
    destination->hertz = static_cast<uint64_t>(source.get_time_value());
    return true;
}

bool RBC_CAST_UTILITY::cast(const BIG_TIME& source, PLL_PHASE_VALUE_TYPE* destination) {
    // Counts of times are femtoseconds.
    if (fails() || !source.is_set() || !is_time(source) || source.get_time_value() < 0 ||
        source.get_time_value() % 1000 != 0)
        return false;
    // The remainder test above makes this division exact: 2500000 fs gives 2500 ps, while 2500 fs
    // is refused instead of being rounded to 2 ps.
    destination->picoseconds = source.get_time_value() / 1000;
    return true;
}

bool RBC_CAST_UTILITY::cast(const ACF_ENUM_VALUE_ENUM& source, PLL_BANDWIDTH_PRESET_ENUM* destination) {
    if (fails()) return false;
    // The switch works on the plain number because the header declares the enum without its
    // enumerators. An unlisted number fails with the destination unwritten.
    switch (static_cast<int>(source)) {
        case 62: *destination = PLL_BANDWIDTH_PRESET_LOW; return true;
        case 87: *destination = PLL_BANDWIDTH_PRESET_MEDIUM; return true;
        case 61: *destination = PLL_BANDWIDTH_PRESET_HIGH; return true;
        default: return false;
    }
}

bool RBC_CAST_UTILITY::cast(const ACF_ENUM_VALUE_ENUM& source, PLL_COMPENSATION_MODE_ENUM* destination) {
    if (fails()) return false;
    switch (static_cast<int>(source)) {
        case 113: *destination = PLL_COMPENSATION_DIRECT; return true;
        case 70: *destination = PLL_COMPENSATION_NORMAL; return true;
        case 115: *destination = PLL_COMPENSATION_SOURCE_SYNCHRONOUS; return true;
        case 117: *destination = PLL_COMPENSATION_ZERO_DELAY; return true;
        case 116: *destination = PLL_COMPENSATION_EXTERNAL; return true;
        default: return false;
    }
}

bool RBC_CAST_UTILITY::cast(bool source, PLL_BOOLEAN* destination) {
    if (fails()) return false;
    *destination = rbc_cast_to_pll_boolean(source);
    return true;
}

bool RBC_CAST_UTILITY::cast(const PLL_FREQUENCY_VALUE_TYPE& source, BIG_TIME* destination) {
    BIG_TIME t;
    // Conversion goes into a local because frequency_time() may write its output and still fail.
    if (fails() || !frequency_time(source.hertz, &t)) return false;
    *destination = t;
    return true;
}

bool RBC_CAST_UTILITY::cast(const PLL_FREQUENCY_RANGE_TYPE& source, TIME_RANGES* destination) {
    BIG_TIME lower, upper;
    // Both ends must convert before the pair is appended, so a range with one bad end adds
    // nothing. The two ends are not compared with each other.
    if (fails() || !frequency_time(source.lower, &lower) || !frequency_time(source.upper, &upper)) return false;
    destination->emplace_back(lower, upper);
    return true;
}

bool RBC_CAST_UTILITY::cast(const PLL_FREQUENCY_VALUE_TYPE (&source)[6], VECTOR<BIG_TIME>* destination) {
    return frequencies(source, destination);
}
bool RBC_CAST_UTILITY::cast(const PLL_FREQUENCY_VALUE_TYPE (&source)[256], VECTOR<BIG_TIME>* destination) {
    return frequencies(source, destination);
}
bool RBC_CAST_UTILITY::cast(const PLL_FREQUENCY_VALUE_TYPE (&source)[512], VECTOR<BIG_TIME>* destination) {
    return frequencies(source, destination);
}

bool RBC_CAST_UTILITY::cast(const PLL_PHASE_VALUE_TYPE (&source)[6], VECTOR<BIG_TIME>* destination) {
    if (fails()) return false;
    VECTOR<BIG_TIME> values;
    for (const PLL_PHASE_VALUE_TYPE& v : source) {
        if (v.code == PLL_NO_VALUE_CODE) continue;
        const BIG_TIME t(v.picoseconds, BIG_TIME::PICOSECOND);
        // A count that BIG_TIME cannot hold in this unit fails the whole array. As in
        // frequencies(), the local vector keeps earlier entries out of the destination.
        if (!t.is_set()) return false;
        values.push_back(t);
    }
    destination->insert(destination->end(), values.begin(), values.end());
    return true;
}

bool RBC_CAST_UTILITY::cast(const int& source, VECTOR<int>* destination) {
    if (fails()) return false;
    destination->push_back(source);
    return true;
}

bool RBC_CAST_UTILITY::cast(const unsigned int& source, VECTOR<unsigned int>* destination) {
    if (fails()) return false;
    destination->push_back(source);
    return true;
}

bool RBC_CAST_UTILITY::cast(const int (&source)[4], VECTOR<int>* destination) { return ints(source, destination); }
bool RBC_CAST_UTILITY::cast(const int (&source)[256], VECTOR<int>* destination) { return ints(source, destination); }
bool RBC_CAST_UTILITY::cast(const int (&source)[4097], VECTOR<int>* destination) {
    return ints(source, destination);
}

bool RBC_CAST_UTILITY::cast(const PLL_BOOLEAN& source, VECTOR<bool>* destination) {
    // PLL_BOOLEAN can hold more than two values, so a source that is neither PLL_TRUE nor
    // PLL_FALSE is refused rather than read as false.
    if (fails() || !is_boolean(source)) return false;
    destination->push_back(source == PLL_TRUE);
    return true;
}

bool RBC_CAST_UTILITY::cast(const PLL_BOOLEAN (&source)[2], VECTOR<bool>* destination) {
    if (fails()) return false;
    // Checks both entries before appending, since the second loop writes straight to the
    // destination. PLL_NO_BOOLEAN is tolerated and skipped: {PLL_NO_BOOLEAN, PLL_TRUE} appends a
    // single true.
    for (const PLL_BOOLEAN& b : source)
        if (!is_boolean(b) && b != PLL_NO_BOOLEAN) return false;
    for (const PLL_BOOLEAN& b : source)
        if (is_boolean(b)) destination->push_back(b == PLL_TRUE);
    return true;
}

bool RBC_CAST_UTILITY::cast(const PLL_BOOL_PARAMETER_STRUCT& source, VECTOR<bool>* destination) {
    // The count is checked before it is used as an index, which keeps the loops to legal[0] and
    // legal[1]. A count of 0 succeeds and appends nothing.
    if (fails() || source.count < 0 || source.count > 2) return false;
    for (int i = 0; i < source.count; ++i)
        if (!is_boolean(source.legal[i])) return false;
    for (int i = 0; i < source.count; ++i) destination->push_back(source.legal[i] == PLL_TRUE);
    return true;
}
