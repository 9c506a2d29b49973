// The transceiver utilities of the older families: device context,
// protocol hints and OCT; ranges, frequency sets and protocol-based PLL
// lookups; the transceiver PLL solver.
#include "rbc_hssi_util.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_part_manager.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "rbc_hint_class.h"
#include "rulecasts.h"

// Steers rbc_get_vco_post_scale_legal_values. Nonzero keeps the post-scale values found in the
// protocol table for every hint and lists the fallback values in ascending order. Zero keeps table
// values for hints 10 and 6 alone.
unsigned char rbc_saved_rule_option_flag = 0;

namespace {

constexpr TIME_UNIT MHZ = BIG_TIME::MEGAHERTZ;
constexpr TIME_UNIT MBPS = BIG_TIME::MEGABPS;

BIG_TIME in_unit(int64_t count, TIME_UNIT unit) { return BIG_TIME(count, unit); }

bool is_zero(const BIG_TIME& t) { return t == BIG_TIME(0); }

// An orderable part: above DEV_PART_INVALID and below DEV_PART_GENERIC.
bool is_orderable(DEV_PART_ENUM part) {
    return static_cast<int32_t>(part) > static_cast<int32_t>(DEV_PART_INVALID) &&
           static_cast<int32_t>(part) < static_cast<int32_t>(DEV_PART_GENERIC);
}

bool contains(const RBC_INT_VALUES& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// The current device's answers that the solver asks again for every N and
// M candidate. While a SOLVER_CALL lives on the thread (the outermost of
// the solver's functions opens one; a solver call changes no device) each
// is asked of the device once, when first wanted; without one, every time.
struct DEVICE_ANSWERS {
    // One bit per cached answer, tested and set in `known`. A new answer needs a free power of
    // two, since a shared bit would mark a member as filled that was never asked for.
    enum : unsigned { FAMILY = 1, PART = 2, TRAIT = 4, BASE = 8, VARIANT = 16, SPEED = 32 };
    bool active = false;  // a solver call runs
    unsigned known = 0;   // the answers asked within it
    int32_t family = 0, base = 0, variant = 0, speed = 0;
    DEV_PART_ENUM part{};  // (constant: a thread's answers need no start-up of their own)
    bool trait = false;
};

thread_local DEVICE_ANSWERS t_call_answers;

// Scope guard that switches the answer cache on for one solver run. Solver functions call each
// other, so each opens a guard and the first one on the thread owns the cache. When
// rbc_get_pll_n_legal_values calls rbc_get_pll_m_legal_values for each N, the inner guard finds
// `active` set and leaves the answers in place for the whole loop.
class SOLVER_CALL {
public:
    SOLVER_CALL() : m_outermost(!t_call_answers.active) {
        if (m_outermost) {
            t_call_answers.active = true;
            // Forgets the answers of an earlier run, which may have been for another device.
            // Clearing the bits is enough, because a member is read only when its bit is set.
            t_call_answers.known = 0;
        }
    }
    ~SOLVER_CALL() {
        // An inner guard must not switch the cache off, or the rest of the outer function would go
        // back to asking the device every time.
        if (m_outermost) t_call_answers.active = false;
    }
    // A copy would carry the same m_outermost, and whichever of the two was destroyed first would
    // end the run for the other.
    SOLVER_CALL(const SOLVER_CALL&) = delete;
    SOLVER_CALL& operator=(const SOLVER_CALL&) = delete;

private:
    bool m_outermost;
};

// Returns one cached device answer: `bit` says whether it is known, `member` is where it is kept
// and `ask` fetches it. The function passed as `ask` must not depend on arguments of the solver
// call, because its first result is reused until the outermost guard ends.
template <class T, class ASK>
T answer(unsigned bit, T DEVICE_ANSWERS::*member, ASK ask) {
    DEVICE_ANSWERS& a = t_call_answers;
    if (!a.active) return ask();
    if (!(a.known & bit)) {
        a.*member = ask();
        a.known |= bit;
    }
    return a.*member;
}

// Also used by functions that open no SOLVER_CALL, such as rbc_get_legal_protocol_hints; called on
// their own, those ask the device anew.
int32_t current_family() {
    return answer(DEVICE_ANSWERS::FAMILY, &DEVICE_ANSWERS::family, [] { return RBC_DEVICE_UTILITY::get_family_enum(); });
}

DEV_PART_ENUM call_part() {
    return answer(DEVICE_ANSWERS::PART, &DEVICE_ANSWERS::part, [] { return rbc_get_current_part(); });
}

// Trait 13, the one the solver asks for.
bool call_trait() {
    return answer(DEVICE_ANSWERS::TRAIT, &DEVICE_ANSWERS::trait,
                  [] { return rbc_test_current_part_trait(static_cast<DEV_PART_TRAIT_ENUM>(13)); });
}

int32_t call_base_device() {
    return answer(DEVICE_ANSWERS::BASE, &DEVICE_ANSWERS::base,
                  [] { return static_cast<int32_t>(rbc_get_current_base_device()); });
}

int32_t call_variant() {
    return answer(DEVICE_ANSWERS::VARIANT, &DEVICE_ANSWERS::variant,
                  [] { return static_cast<int32_t>(rbc_get_current_family_variant()); });
}

int32_t call_speed() {
    return answer(DEVICE_ANSWERS::SPEED, &DEVICE_ANSWERS::speed,
                  [] { return static_cast<int32_t>(rbc_get_current_speed()); });
}

// Rows come in groups of three: row / 3 picks the node here and row % 3 picks the mode node in
// mode_node_of_row. Row 7 gives 7 / 3 = 2, node 223, and 7 % 3 = 1, mode node 248. The table
// covers rows 0 to 20, so a larger row must not be passed.
int32_t node_of_row(uint32_t row) {
    static const int32_t nodes[7] = {218, 220, 223, 222, 224, 219, 0};
    return nodes[row / 3];
}

int32_t mode_node_of_row(uint32_t row) {
    static const int32_t nodes[3] = {0, 248, 249};
    return nodes[row % 3];
}

// The M values tried when neither the protocol table nor a high data rate narrows them. The stack
// array in rbc_get_pll_m_legal_values has room for exactly these eight, so a longer list needs a
// larger array there.
const int32_t k_default_m_candidates[] = {1, 4, 5, 8, 10, 16, 20, 25};

// The row vector of one lookup, kept between calls so that a lookup does not
// allocate each time; cleared for the caller. Each lookup has its own SITE (a
// lookup calls no other while it reads its rows).
template <int SITE>
RBC_PROTOCOL_BASED_PLL_ROWS& scratch_rows() {
    static thread_local RBC_PROTOCOL_BASED_PLL_ROWS rows;
    rows.clear();
    return rows;
}

// t / divisor x factor in t's unit; false when the count would leave 64 bits
// (such a value is never legal) or the divisor is 0.
bool scaled(const BIG_TIME& t, int64_t divisor, int64_t factor, BIG_TIME* out) {
    if (divisor == 0 || !t.is_set()) return false;
    // Divides before multiplying, in the same order as the result below, so the tested count is
    // the one that is stored. The division drops the remainder: count 10, divisor 4, factor 3
    // gives 2 x 3 = 6. On false *out is left alone, and `out` may point at `t` itself, as the
    // solver's calls do.
    const __int128 count = static_cast<__int128>(t.get_time_value() / divisor) * factor;
    if (count > INT64_MAX || count < INT64_MIN) return false;
    *out = t / divisor * factor;
    return true;
}

// The count of t times a factor, in 128 bits so that it cannot overflow.
__int128 wide_count(const BIG_TIME& t, int64_t factor) { return static_cast<__int128>(t.get_time_value()) * factor; }

// A wide count within [lower, upper], ends included; an unset bound
// constrains nothing (as BIG_TIME's comparisons have it).
bool within(__int128 v, const BIG_TIME& lower, const BIG_TIME& upper) {
    return !(lower.is_set() && v < lower.get_time_value()) && !(upper.is_set() && v > upper.get_time_value());
}

}  // namespace

namespace {

// By protocol hint: true when the current family's table has a row of the
// hint's protocol. Local to this module: the Veltor V utilities have one of
// their own, by protocol code.
bool rbc_has_protocol_based_pll_rows(int32_t hint) {
    // The query marks the protocol field alone: kept per thread and given
    // each hint's code, rather than made for every call.
    static thread_local RBC_PROTOCOL_BASED_PLL_QUERY q;
    rbc_set_query_protocol(&q, hint);
    RBC_PROTOCOL_BASED_PLL_ROWS& rows = scratch_rows<1>();
    // The query carries no PLL type, clock or rate, so a row for another PLL type also counts. A
    // caller may therefore get true here and still find nothing with its own narrower query, and
    // has to cope with an empty result.
    q.find_matching_params(current_family(), &rows);
    return !rows.empty();
}

}  // namespace

// ---- device context, protocol hints, OCT ---------------------------------------

int32_t rbc_get_protocol_hint_class(int32_t hint) {
    VX_ASSERT_TEXT(hint != 2, "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X1");
    VX_ASSERT_TEXT(hint != 3, "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X4");
    VX_ASSERT_TEXT(hint != 4, "protocol_hint != CDB_CDR_PROTOCOL_HINT_PCIE_X8");
    VX_ASSERT_TEXT(hint != 5, "protocol_hint != CDB_CDR_PROTOCOL_HINT_SONET");
    return rbc_protocol_hint_class(hint);
}

// For callers that have found no class for a hint. Hints 2 to 5 are reported by the assertions of
// rbc_get_protocol_hint_class; getting past that call means the hint does have a class, which is
// then reported as the error.
void rbc_report_protocol_hint_without_class(int32_t hint) {
    (void)rbc_get_protocol_hint_class(hint);
    VX_INTERNAL_ERRORF("protocol hint %d has a class", static_cast<int>(hint));  // not reached for hints 2 to 5
}

int32_t rbc_get_code_or_default(int32_t value, bool valid) { return valid ? value : 9; }

// A valid value wins; otherwise the PLL type decides: 3 for types 10 and 13, -1 for type 14, 0 for
// the others. A missing type is read as 9 and so gives 0. rbc_get_pll_type_legal_values applies
// the same mapping to its `mode_t`, so the two belong together.
int32_t rbc_get_base_data_rate_select(int32_t value, int32_t pll_type, bool value_valid, bool type_valid) {
    if (value_valid) return value;
    const int32_t type = type_valid ? pll_type : 9;
    if (type == 10 || type == 13) return 3;
    if (type == 14) return -1;
    return 0;
}

// A value that is not valid agrees with everything; a false answer needs two valid and different
// values.
bool rbc_values_agree_if_valid(int32_t a, int32_t b, bool a_valid, bool b_valid) {
    return !a_valid || !b_valid || a == b;
}

int32_t rbc_select_by_index(int32_t index, int32_t first, int32_t second, int32_t third, int32_t fourth,
                            int32_t fallback) {
    switch (index) {
        case 0: return first;
        case 1: return second;
        case 2: return third;
        case 3: return fourth;
        default: return fallback;
    }
}

// Takes the codes 30 to 33 that rbc_get_legal_oct_values lists, and 39, which has no resistance
// and gives -1. Code 1 from those lists has no entry here and takes the error path.
int32_t rbc_get_oct_ohms(int32_t setting) {
    switch (setting) {
        case 30: return 100;
        case 31: return 120;
        case 32: return 150;
        case 33: return 85;
        case 39: return -1;
        default: VX_INTERNAL_ERROR("Unsupported OCT value");
    }
}

DTM_TIMING_INFO* rbc_get_current_timing_info() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    return device ? device->get_timing_info() : nullptr;
}

// Without a device or its basic data the answer is DEV_PART_GENERIC, which the functions below
// treat as having no part. That keeps null checks out of them.
DEV_PART_ENUM rbc_get_current_part() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_BASIC_INFO* basic = device ? device->get_basic_info() : nullptr;
    return basic ? basic->get_part_enum() : DEV_PART_GENERIC;
}

// The device questions answer their empty values for a part that is not
// orderable (DEV_PART_INVALID as well as DEV_PART_GENERIC), which the
// catalogue would refuse.
DEV_DEVICE_ENUM rbc_get_current_device() {
    const DEV_PART_ENUM part = rbc_get_current_part();
    if (!is_orderable(part)) return static_cast<DEV_DEVICE_ENUM>(0);
    return DEV_PART_MANAGER().get_device_of(part);
}

DEV_DEVICE_ENUM rbc_get_current_base_device() {
    const DEV_DEVICE_ENUM device = rbc_get_current_device();
    // rbc_get_current_device has already answered 0 for such a part; this test keeps that 0 from
    // being passed on to the catalogue.
    if (!is_orderable(rbc_get_current_part())) return static_cast<DEV_DEVICE_ENUM>(0);
    const DEV_DEVICE_ENUM base = DEV_PART_MANAGER().get_base_device_of(device);
    // A device for which the catalogue gives no base counts as its own base.
    return static_cast<int32_t>(base) != 0 ? base : device;
}

DEV_SPEED_ENUM rbc_get_current_speed() {
    const DEV_PART_ENUM part = rbc_get_current_part();
    if (!is_orderable(part)) return static_cast<DEV_SPEED_ENUM>(0);
    return DEV_PART_MANAGER().get_speed_of(part);
}

bool rbc_test_current_part_trait(DEV_PART_TRAIT_ENUM trait) {
    const DEV_PART_ENUM part = rbc_get_current_part();
    if (!is_orderable(part)) return false;
    return DEV_PART_MANAGER().test_part_trait_of(part, trait);
}

// Reads one limit straight from the timing data, with the row made from PLL type and mode index.
// Without loaded timing data it answers false and does not load it, unlike the effective data-rate
// functions further down.
bool rbc_read_timing_limit_uncached(int32_t pll_type, uint32_t mode_index, DTM_ENUM id, TIME_UNIT unit,
                                    BIG_TIME* out) {
    const DTM_TIMING_INFO* info = rbc_get_current_timing_info();
    if (!info) return false;
    const uint32_t row = rbc_limit_row(pll_type, mode_index);
    return rbc_set_limit_time(
        info->get_micro_node_delay(id, 20, node_of_row(row), mode_node_of_row(row), 0, 0, 0, 0, 0, 0, 0), unit, out);
}

// The key packs the limit id above five row bits: id 499 with row 7 is 499 x 32 + 7 = 15975, and
// 15975 >> 5 gives 499 back while 15975 & 31 gives 7. `info` is used without a test, so the caller
// must have one.
bool rbc_read_timing_limit_from_table(const DTM_TIMING_INFO* info, RBC_LIMIT_CACHE::ENTRY* e, uint32_t key,
                                      TIME_UNIT unit, BIG_TIME* out) {
    const uint32_t row = key & 31u;
    const int32_t v = info->get_micro_node_delay(static_cast<DTM_ENUM>(key >> 5), 20, node_of_row(row),
                                                 mode_node_of_row(row), 0, 0, 0, 0, 0, 0, 0);
    *e = {info->get_change_stamp(), key, v};
    // The entry keeps the raw number with the change stamp and the key but without the unit, which
    // is applied to the value only here.
    return rbc_set_limit_time(v, unit, out);
}

bool rbc_get_input_clock_upper_limit(int32_t n, int32_t hint, int32_t pll_type, TIME_UNIT unit, BIG_TIME* out) {
    const bool ok = rbc_get_timing_limit(pll_type, static_cast<DTM_ENUM>(499), unit, out);
    // For hint 17 with N = 1 the limit from the timing data is replaced by 27, whatever it was.
    // The limit must still be readable, since a failed read is passed on as false.
    if (ok && hint == 17 && n == 1) *out = in_unit(27, unit);
    return ok;
}

bool rbc_get_capped_input_clock_lower_limit(int32_t n, int32_t hint, int32_t pll_type, TIME_UNIT unit,
                                            BIG_TIME* out) {
    const bool ok = rbc_get_timing_limit(pll_type, static_cast<DTM_ENUM>(503), unit, out);
    // Here 27 is a cap and not a replacement: for hint 17 with N = 1 a limit of 50 becomes 27,
    // while a limit of 10 stays 10.
    if (ok && *out > in_unit(27, unit) && hint == 17 && n == 1) *out = in_unit(27, unit);
    return ok;
}

bool rbc_get_input_clock_lower_limit(int32_t n, int32_t hint, int32_t pll_type, TIME_UNIT unit, BIG_TIME* out) {
    const bool first = rbc_get_timing_limit(pll_type, static_cast<DTM_ENUM>(498), unit, out);
    BIG_TIME capped;
    const bool second = rbc_get_capped_input_clock_lower_limit(n, hint, pll_type, unit, &capped);
    // The lower of limit 498 and the capped limit 503 applies. Both are read even if the first
    // fails, and *out counts only when the answer is true.
    if (first && second && capped < *out) *out = capped;
    return first && second;
}

// Translates a hint into the protocol code of the PLL table. Hints outside this list, such as 7, 8
// and 17, get -1. rbc_has_protocol_based_pll_rows and the solver's queries share this mapping, so
// the test for rows and the later lookup speak of the same protocol.
void rbc_set_query_protocol(RBC_PROTOCOL_BASED_PLL_QUERY* query, int32_t hint) {
    int32_t code;
    switch (hint) {
        case 9: code = 1; break;
        case 10: code = 2; break;
        case 0: code = 4; break;
        case 6: code = 5; break;
        case 1: code = 6; break;
        case 12: code = 7; break;
        case 11: code = 8; break;
        default: code = -1; break;
    }
    query->set_query_protocol_field(code);
}

// Types 9, 14 and 10 have classes 0, 1 and 2 in the table. Every other type, 13 included, gets -1.
void rbc_set_query_pll_type_class(RBC_PROTOCOL_BASED_PLL_QUERY* query, int32_t pll_type) {
    query->set_query_pll_type_class_field(pll_type == 9 ? 0 : pll_type == 10 ? 2 : pll_type == 14 ? 1 : -1);
}

// ---- ranges, frequency sets, protocol-based lookups --------------------------

void rbc_push_range_in_unit(int32_t lower, int32_t upper, RBC_TIME_RANGES* out, TIME_UNIT unit) {
    VX_ASSERT_TEXT(lower >= 0 && upper >= 0, "lower_limit >= 0 && upper_limit >= 0");
    char low_text[64], high_text[64];
    // The limits are whole thousandths of the unit, so 9830500 becomes the text "9830.500000",
    // which BIG_TIME then reads in the given unit. %f writes six decimals, which holds the three
    // that matter.
    std::snprintf(low_text, sizeof(low_text), "%f", lower / 1000.0);
    std::snprintf(high_text, sizeof(high_text), "%f", upper / 1000.0);
    out->emplace_back(BIG_TIME(low_text, unit, true), BIG_TIME(high_text, unit, true));
}

void rbc_push_mbps_range(int32_t lower, int32_t upper, RBC_TIME_RANGES* out) {
    VX_ASSERT_TEXT(lower >= 0 && upper >= 0, "lower_limit >= 0 && upper_limit >= 0");
    rbc_push_range_in_unit(lower, upper, out, MBPS);
}

void rbc_push_mhz_range(int32_t lower, int32_t upper, RBC_TIME_RANGES* out) {
    VX_ASSERT_TEXT(lower >= 0 && upper >= 0, "lower_limit >= 0 && upper_limit >= 0");
    rbc_push_range_in_unit(lower, upper, out, MHZ);
}

// Adds a single value as a range with equal ends, unless a range already in the list contains it,
// ends included. With 100 to 200 in the list, 125 is refused; with an empty list it is added as
// 125 to 125, and a second 125 is then refused as well.
bool rbc_add_point_range_if_uncovered(BIG_TIME value, RBC_TIME_RANGES* out) {
    for (const auto& r : *out)
        if (!(value > r.second) && !(value < r.first)) return false;
    out->emplace_back(value, value);
    return true;
}

// Changes the unit and keeps the number: 1250 Mbps becomes 1250 MHz. The solver uses it to move
// between data rate and clock, and applies the factor of two itself. It works only for units of
// equal precision, which the assertion checks before anything else.
void rbc_relabel_time_unit(TIME_UNIT new_unit, BIG_TIME* value) {
    const TIME_UNIT old_unit = value->get_time_unit();
    const uint16_t old_precision = BIG_TIME::get_max_precision_for(old_unit);
    const uint16_t new_precision = BIG_TIME::get_max_precision_for(new_unit);
    VX_ASSERT_TEXT(old_precision == new_precision, "old_unit_max_precision == new_unit_max_precision");
    if (!value->is_set()) return;  // no number to carry over
    // Both units count alike: the count carries over, under the new unit
    // (no value when the new unit is outside the table).
    BIG_TIME relabelled;
    relabelled.set_time_value(value->get_time_value(), new_unit);
    *value = relabelled;
}

// Appends the hints that the current family allows, without clearing `out`. The answer is false
// when the family is 0, or when the variant or device that the family's list depends on is 0.
// Another family with no case here gives true and adds nothing.
bool rbc_get_legal_protocol_hints(RBC_INT_VALUES* out) {
    static const int32_t all[] = {0, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21};
    const int32_t family = current_family();
    bool result = family != 0;
    switch (family) {
        case 7: out->insert(out->end(), std::begin(all), std::end(all)); break;
        case 32: case 50: {
            const int32_t variant = rbc_get_current_family_variant();
            if (variant == 7 || variant == 13) out->insert(out->end(), std::begin(all), std::end(all));
            // A variant other than 7 and 13 adds no hints but still answers true; variant 0 alone
            // makes it false.
            result = variant != 0;
            break;
        }
        case 42: {
            static const int32_t h[] = {0, 1, 7, 8, 9, 11, 12, 16, 17, 19, 20, 21};
            out->insert(out->end(), std::begin(h), std::end(h));
            break;
        }
        case 44: {
            static const int32_t h[] = {0, 7, 9, 20, 21};
            out->insert(out->end(), std::begin(h), std::end(h));
            const int32_t device = rbc_get_current_device();
            // Family 44 starts from five hints and adds more by device: 339 to 341 add hint 17,
            // 342 to 346 add 16, 17, 1 and 19. Other devices keep the five.
            if (device >= 339 && device <= 341) {
                out->push_back(17);
            } else if (device >= 342 && device <= 346) {
                for (int32_t v : {16, 17, 1, 19}) out->push_back(v);
            }
            if (device == 0) result = false;
            break;
        }
        default: break;
    }
    return result;
}

// The list is filled whether or not `flag` is set, but a set flag turns the answer false, so
// callers must look at both. A setting outside 0 to 4 adds nothing for families 7, 50 and 32 and
// does not change the answer.
bool rbc_get_legal_oct_values(int32_t family, int32_t setting, bool flag, RBC_INT_VALUES* out) {
    auto push = [out](std::initializer_list<int32_t> v) { out->insert(out->end(), v.begin(), v.end()); };
    switch (family) {
        case 7: case 50:
            if (setting == 2) push({1, 30, 31, 32});
            else if (setting >= 0 && setting <= 4) push({1, 33, 30, 31, 32});
            break;
        case 32:
            // Here setting 4 also lacks code 33, unlike families 7 and 50: family 32 with setting
            // 4 gives 1, 30, 31, 32, while family 7 gives 1, 33, 30, 31, 32.
            if (setting == 2 || setting == 4) push({1, 30, 31, 32});
            else if (setting >= 0 && setting <= 3) push({1, 33, 30, 31, 32});
            break;
        case 42: case 47: push({1, 30}); break;
        case 44: push({1, 33, 30, 32}); break;
        case 46: push({1, 30, 31, 32}); break;
        default: return false;
    }
    return !flag;
}

// In family 46 mode 0 is legal in every case and the rest need `enable`. With `enable` set, d
// false, b = 0, c = 500 and a = 3 the result is 0, 1, 2, 4: mode 3 drops out because of a. In
// family 47 an empty list still comes with true; any other family gives false.
bool rbc_get_legal_cdr_dprio_config_modes(int32_t family, int32_t a, int32_t b, uint32_t c, bool d, bool enable,
                                          RBC_INT_VALUES* out) {
    if (family == 46) {
        out->push_back(0);
        if (enable) out->push_back(1);
        if (enable && !d && b == 0) out->push_back(2);
        if (enable && c < 800u && a != 2 && a != 3 && a != 4) out->push_back(3);
        if (enable) out->push_back(4);
        return true;
    }
    if (family == 47) {
        if (enable && (a == 16 || a == 17)) {
            out->push_back(0);
            out->push_back(1);
        }
        return true;
    }
    return false;
}

bool rbc_get_legal_pll_bandwidth_types(const BIG_TIME* reference_clock, int32_t flow, int32_t hint, int32_t,
                                       int32_t x, int32_t y, const BIG_TIME* data_rate, RBC_INT_VALUES* out) {
    if (flow != 3) out->push_back(3);
    // Multiplied in 64 bits so that large factors cannot overflow. A product of 32 removes
    // bandwidth type 2 in the branches that test it.
    const bool not_32 = static_cast<int64_t>(x) * y != 32;
    auto usual = [&]() {
        out->push_back(1);
        if (not_32) out->push_back(2);
        out->push_back(0);
    };
    if (hint == 6) {
        for (int32_t v : {2, 1, 0}) out->push_back(v);
    } else if (hint == 10) {
        out->push_back(2);
    } else if (hint == 8) {
        // The is_set test is needed because an unset rate is not less than 5000 Mbps either, and
        // would otherwise pass as a high rate.
        if (current_family() == 42 && !(*data_rate < in_unit(5000, MBPS)) && data_rate->is_set())
            out->push_back(2);
        else
            out->push_back(1);
        if (not_32) out->push_back(2);
        out->push_back(0);
    } else if (hint == 9 && *reference_clock == in_unit(125, MHZ)) {
        out->push_back(2);
    } else {
        usual();
    }
    return true;
}

// The product x * y and the PLL type choose the resistor value: type 9 with 4 x 10 = 40 gives
// 6400. A product without an entry adds nothing and does not make the answer false. That happens
// only when there is no current part, and even then a value may have been appended.
bool rbc_get_legal_loop_filter_r_values(int32_t hint, int32_t pll_type, int32_t x, int32_t y, int32_t selector,
                                        RBC_INT_VALUES* out, bool flag) {
    const bool result = rbc_get_current_part() != DEV_PART_GENERIC;
    const int64_t p = static_cast<int64_t>(x) * y;
    if (pll_type == 9 || pll_type == 14) {
        if (p == 4 || p == 5) out->push_back(1600);
        else if (p == 8 || p == 10) out->push_back(flag && hint != 6 ? 1600 : 3200);
        else if (p == 16 || p == 20 || p == 25) out->push_back(hint == 10 ? 6400 : 3200);
        else if (p == 32) out->push_back(3200);
        else if (p == 40 || p == 50) out->push_back(6400);
    } else if (pll_type == 10) {
        if (p == 10) out->push_back(2400);
        else if (p == 20) out->push_back(3200);
        else if (p == 25) out->push_back(selector == 0 || selector == 1 ? 4000 : 3200);
    } else if (pll_type == 13) {
        if (p == 16) out->push_back(2400);
    }
    return result;
}

// Only ever clears *low, so the caller must set it to true beforehand. It needs all three inputs
// and a product above 4250 Mbps: 2500 x 2 = 5000 clears it, 2125 x 2 = 4250 does not. Raw counts
// are compared, so `b` must be in a unit that counts as Mbps does.
void rbc_check_cmu_vcceh_voltage(bool a_given, const BIG_TIME*, bool b_given, const BIG_TIME* b, bool c_given,
                                 int32_t c, bool* low, bool*) {
    if (a_given && b_given && c_given && b->is_set() && wide_count(*b, c) > in_unit(4250, MBPS).get_time_value())
        *low = false;
}

// Appends the whole set with the key's default moved to the front and the rest in order: set {1,
// 2, 4, 8} with default 4 gives 4, 1, 2, 8. The first pair with the key supplies the default,
// which must be a member of the set. Without such a pair the set is appended unchanged.
void rbc_order_value_set_by_default(const int32_t* set, int32_t size, const std::pair<int32_t, int32_t>* table,
                                    int32_t pairs, int32_t key, RBC_INT_VALUES* out) {
    const std::pair<int32_t, int32_t>* found = nullptr;
    for (int32_t i = 0; i < pairs && !found; ++i)
        if (table[i].first == key) found = &table[i];
    if (!found) {
        out->insert(out->end(), set, set + size);
        return;
    }
    const int32_t* end = set + size;
    const int32_t* at = std::find(set, end, found->second);
    VX_ASSERT_TEXT(at != end, "end != (value_set + value_set_size)");
    out->push_back(*at);
    out->insert(out->end(), set, at);
    out->insert(out->end(), at + 1, end);
}

// With `default_order` false, every value paired with the key is appended in table order, and the
// set serves only when the key has no pair. With it true, the pairs choose just the value that
// goes first.
void rbc_get_legal_values_by_key(const int32_t* set, int32_t size, const std::pair<int32_t, int32_t>* table,
                                 int32_t pairs, int32_t key, bool default_order, RBC_INT_VALUES* out) {
    if (!default_order) {
        bool appended = false;
        for (int32_t i = 0; i < pairs; ++i)
            if (table[i].first == key) {
                out->push_back(table[i].second);
                appended = true;
            }
        if (appended) return;
    }
    rbc_order_value_set_by_default(set, size, table, pairs, key, out);
}

// A protocol without table rows gets the usual dividers 1, 2, 4 and 8. Otherwise column 10 of each
// matching row is appended, so the list can hold a value twice or stay empty, and the answer is
// true even then. The `_given` flags decide which fields narrow the query.
bool rbc_get_protocol_based_pll_n_candidates(const BIG_TIME* clock, const BIG_TIME* rate, int32_t pll_type,
                                             int32_t hint, bool clock_given, bool rate_given, bool type_given,
                                             bool hint_given, RBC_INT_VALUES* out) {
    if (!rbc_has_protocol_based_pll_rows(hint)) {
        for (int32_t v : {1, 2, 4, 8}) out->push_back(v);
        return true;
    }
    RBC_PROTOCOL_BASED_PLL_QUERY q;
    if (rate_given) q.set_query_field(6, *rate);
    if (clock_given) q.set_query_field(2, *clock);
    if (type_given) rbc_set_query_pll_type_class(&q, pll_type);
    if (hint_given) rbc_set_query_protocol(&q, hint);
    RBC_PROTOCOL_BASED_PLL_ROWS& rows = scratch_rows<2>();
    q.find_matching_params(current_family(), &rows);
    for (const auto& r : rows) out->push_back(r.value(10));
    return true;
}

bool rbc_get_legal_pre_divide_values(int32_t hint, int32_t pll_type, int32_t mode, const BIG_TIME* effective,
                                     const BIG_TIME* base, RBC_INT_VALUES* out) {
    // Comes before the clear, so a zero rate leaves the contents of `out` as they were.
    if (is_zero(*effective) || is_zero(*base)) return false;
    out->clear();
    RBC_PROTOCOL_BASED_PLL_QUERY q;
    rbc_set_query_pll_type_class(&q, pll_type);
    rbc_set_query_protocol(&q, hint);
    q.set_query_field(6, *base);
    q.set_query_field(8, *effective);
    RBC_PROTOCOL_BASED_PLL_ROWS& rows = scratch_rows<3>();
    q.find_matching_params(current_family(), &rows);
    for (const auto& r : rows) out->push_back(r.value(14));
    if (out->empty()) {
        // Without a matching row, a divider is legal when effective x divider equals the base rate
        // exactly. Effective 2500 Mbps and base 5000 Mbps give 2 in modes 0 and 2, but nothing in
        // the other modes, where 1 alone is tried.
        const std::initializer_list<int32_t> wide = {1, 2, 4}, narrow = {1};
        for (int32_t v : (mode == 0 || mode == 2) ? wide : narrow)
            if (effective->is_set() && base->is_set() && wide_count(*effective, v) == base->get_time_value())
                out->push_back(v);
    }
    return true;
}

namespace {

// Appends [lower, upper] for the hint, and first for hint 17 as itself
// before it is read as 7; a range is appended only while every read so far
// succeeded.
template <class LOWER, class UPPER>
bool push_ranges_by_hint(int32_t hint, LOWER lower_of, UPPER upper_of, RBC_TIME_RANGES* out) {
    bool ok = true;
    auto one = [&](int32_t h) {
        BIG_TIME lower, upper;
        // The call stands left of && so that the limit is read even after an earlier failure. `ok`
        // is shared by both passes, so a failed read for hint 17 also keeps out the range for hint
        // 7.
        ok = lower_of(h, &lower) && ok;
        ok = upper_of(h, &upper) && ok;
        if (ok) out->emplace_back(lower, upper);
    };
    if (hint == 17) {
        one(17);
        hint = 7;
    }
    one(hint);
    return ok;
}

}  // namespace

bool rbc_push_input_clock_ranges(int32_t n, int32_t hint, int32_t pll_type, TIME_UNIT unit, RBC_TIME_RANGES* out) {
    return push_ranges_by_hint(
        hint, [&](int32_t h, BIG_TIME* t) { return rbc_get_input_clock_lower_limit(n, h, pll_type, unit, t); },
        [&](int32_t h, BIG_TIME* t) { return rbc_get_input_clock_upper_limit(n, h, pll_type, unit, t); }, out);
}

// Starts from limit 504 and lets special cases replace it. The order matters, since most cases
// return at once: hint 17 with N = 1, then M = 8, M = 10 and M = 16, and last the general limit
// for lower rates. If limit 504 cannot be read, no case applies and the answer is false.
bool rbc_get_pfd_upper_limit(bool flag2, bool flag3, const BIG_TIME* rate, int32_t n, int32_t m, int32_t hint,
                             int32_t pll_type, TIME_UNIT unit, BIG_TIME* out) {
    const SOLVER_CALL call;
    const bool ok = rbc_get_timing_limit(pll_type, static_cast<DTM_ENUM>(504), unit, out);
    if (!ok) return false;
    if (hint == 17 && n == 1) {
        *out = in_unit(27, unit);
        return ok;
    }
    const bool t = call_trait();
    const int32_t base = call_base_device();
    const int32_t variant = call_variant();
    // Base device 446 qualifies on its own, 443 only in variant 13. rbc_get_pll_m_legal_values
    // uses the same condition, together with the trait, to choose M = 8, which is the M that the
    // next test looks for.
    const bool s = base == 446 || (base == 443 && variant == 13);
    if (m == 8 && t && s) {
        *out = in_unit(flag2 ? 707 : 645, unit);
        return ok;
    }
    const int32_t family = current_family();
    if (family != 42 && m == 10) {
        // M = 10 has two limits: 492 when the trait is absent, the variant is 13, the speed is 6
        // or 1 and the PLL type is 9, and 425 in every other case.
        const int32_t speed = call_speed();
        *out = in_unit(!t && variant == 13 && (speed == 6 || speed == 1) && pll_type == 9 ? 492 : 425, unit);
        return ok;
    }
    if (flag3 && variant == 13 && m == 16) {
        *out = in_unit(354, unit);
        return ok;
    }
    // Reached only by cases that did not return above. A rate of exactly 8500 Mbps keeps the limit
    // from the timing data.
    if (family != 42 && !t && *rate < in_unit(8500, MBPS) && (pll_type == 9 || pll_type == 10))
        *out = in_unit(532, unit);
    return ok;
}

// The lower ends come from the capped limit 503 alone, not from the lower of limits 498 and 503
// that the input clock ranges use. rbc_get_pll_n_legal_values compares the two kinds of range with
// each other.
bool rbc_push_pfd_ranges(bool flag2, bool flag3, const BIG_TIME* rate, int32_t n, int32_t m, int32_t hint,
                         int32_t pll_type, TIME_UNIT unit, RBC_TIME_RANGES* out) {
    return push_ranges_by_hint(
        hint, [&](int32_t h, BIG_TIME* t) { return rbc_get_capped_input_clock_lower_limit(n, h, pll_type, unit, t); },
        [&](int32_t h, BIG_TIME* t) { return rbc_get_pfd_upper_limit(flag2, flag3, rate, n, m, h, pll_type, unit, t); },
        out);
}

// ---- the transceiver PLL solver ----------------------------------------------

bool rbc_get_vco_post_scale_legal_values(bool option_a, bool option_b, const BIG_TIME* rate, int32_t pll_type,
                                         int32_t hint, int32_t mode, RBC_INT_VALUES* out) {
    const SOLVER_CALL call;
    out->clear();
    const bool t = call_trait();
    const bool s = rbc_saved_rule_option_flag != 0;
    const int32_t family = current_family();
    const int32_t variant = call_variant();
    bool ok = true;
    BIG_TIME vmin, vmax;
    // Limits 493 and 494 are the lower and upper ends of the VCO range, read here without a mode
    // and by for_mode with one.
    auto plain = [&]() {
        ok = rbc_get_timing_limit(pll_type, static_cast<DTM_ENUM>(493), MHZ, &vmin) && ok;
        ok = rbc_get_timing_limit(pll_type, static_cast<DTM_ENUM>(494), MHZ, &vmax) && ok;
    };
    auto for_mode = [&](int32_t md, BIG_TIME* lo, BIG_TIME* hi) {
        ok = rbc_get_timing_limit_for_mode(pll_type, md, static_cast<DTM_ENUM>(493), MHZ, lo) && ok;
        ok = rbc_get_timing_limit_for_mode(pll_type, md, static_cast<DTM_ENUM>(494), MHZ, hi) && ok;
    };
    if (family == 7 || ((family == 32 || family == 50) && variant == 7)) {
        if (t || pll_type == 10) {
            plain();
        } else if (mode == 32) {
            // Mode 32 covers modes 27 and 28 together, so it takes the lower minimum and the
            // higher maximum. If they were 3000 to 5000 and 2500 to 4500, the range would be 2500
            // to 5000.
            BIG_TIME lo27, hi27, lo28, hi28;
            for_mode(27, &lo27, &hi27);
            for_mode(28, &lo28, &hi28);
            vmin = lo28 < lo27 ? lo28 : lo27;
            vmax = hi28 > hi27 ? hi28 : hi27;
        } else {
            for_mode(mode, &vmin, &vmax);
        }
    } else if (((family == 32 || family == 50) && variant == 13) || family == 42) {
        plain();
    } else {
        ok = false;
    }
    BIG_TIME rmin, rmax;
    ok = rbc_get_timing_limit(pll_type, static_cast<DTM_ENUM>(500), MBPS, &rmin) && ok;
    ok = rbc_get_timing_limit(pll_type, static_cast<DTM_ENUM>(501), MBPS, &rmax) && ok;
    // The options raise the VCO limit and the rate limit together. The rate limit is twice the
    // frequency, 11300 Mbps for 5650 MHz and 6400 Mbps for 3200 MHz, because the rate is twice the
    // VCO frequency at L = 1. Changing one number alone would break that match.
    if (option_a && pll_type != 10 && variant == 13) {
        vmax = in_unit(5650, MHZ);
        rmax = in_unit(11300, MBPS);
    } else if (option_b && pll_type == 10) {
        vmax = in_unit(3200, MHZ);
        rmax = in_unit(6400, MBPS);
    }
    if (rbc_has_protocol_based_pll_rows(hint)) {
        RBC_PROTOCOL_BASED_PLL_QUERY q;
        rbc_set_query_pll_type_class(&q, pll_type);
        rbc_set_query_protocol(&q, hint);
        q.set_query_field(6, *rate);
        q.set_query_field(7, *rate);
        RBC_PROTOCOL_BASED_PLL_ROWS& rows = scratch_rows<4>();
        q.find_matching_params(family, &rows);
        for (const auto& r : rows)
            if (!contains(*out, r.value(12))) out->push_back(r.value(12));
        // Unless the saved option is set, the table's values stand for hints 10 and 6 only. For
        // other hints the cleared list falls through to the fixed values below.
        if (!s && hint != 10 && hint != 6) out->clear();
    }
    if (out->empty()) {
        // The same four values in either order. The filter below keeps the order, so it reaches
        // the caller as chosen here.
        const std::initializer_list<int32_t> up = {1, 2, 4, 8}, down = {8, 4, 2, 1};
        for (int32_t v : (s || t) ? up : down) out->push_back(v);
    }
    // Without a usable rate in Mbps there is nothing to filter by, and the candidates are returned
    // as they are.
    if (!is_zero(*rate) && rate->is_set() && rate->get_time_unit() == MBPS) {
        BIG_TIME h = *rate;
        rbc_relabel_time_unit(MHZ, &h);
        // A rate of 5000 Mbps is relabelled 5000 MHz and halved to 2500 MHz, the VCO frequency at
        // L = 1.
        h /= 2;
        // The values kept in their order, filtered in place.
        const bool none = is_zero(vmin) || is_zero(vmax) || *rate < rmin || *rate > rmax;
        const BIG_TIME low_top = in_unit(2700, MHZ), high_bottom = in_unit(3000, MHZ);
        out->erase(std::remove_if(out->begin(), out->end(),
                                  [&](int32_t l) {
                                      // A zero VCO limit, or a rate outside limits 500 and 501,
                                      // removes every candidate.
                                      if (none) return true;
                                      const __int128 v = wide_count(h, l);
                                      // Type 10 has a gap in its VCO range, between 2700 and 3000
                                      // MHz. At 2800 Mbps half the rate is 1400 MHz, so L = 2
                                      // gives 2800 MHz and is dropped even when it lies between
                                      // the two limits. The other types have one unbroken range.
                                      return !(pll_type == 10 ? within(v, vmin, low_top) || within(v, high_bottom, vmax)
                                                              : within(v, vmin, vmax));
                                  }),
                   out->end());
    }
    return ok;
}

// Finds the one M with 2 x clock x M = rate x N and keeps it if some legal post-scale value works
// with it. Clock 125 MHz, N = 1 and rate 2500 Mbps give M = 10. `out` ends up with one value or
// none; an empty list can come with true.
bool rbc_get_pll_m_legal_values(bool option_a, bool option_b, const BIG_TIME* rate, const BIG_TIME* clock, int32_t n,
                                int32_t pll_type, int32_t hint, int32_t mode, RBC_INT_VALUES* out) {
    const SOLVER_CALL call;
    if (call_part() == DEV_PART_GENERIC) return false;
    bool result = true;
    out->clear();
    // At most the eight default candidates: held on the stack.
    struct {
        int32_t v[8];
        int count = 0;
        // Does not check for room: the branches below add at most the eight defaults or three
        // values.
        void push_back(int32_t x) { v[count++] = x; }
        const int32_t* begin() const { return v; }
        const int32_t* end() const { return v + count; }
    } candidates;
    // The rate bands: up to 6500 Mbps all defaults, above that and up to 8500 Mbps M = 10 alone,
    // and above 8500 Mbps values that depend on trait, device, variant, speed and PLL type.
    if (!(*rate > in_unit(6500, MBPS))) {
        for (int32_t m : k_default_m_candidates) candidates.push_back(m);
    } else if (*rate > in_unit(8500, MBPS)) {
        const bool t = call_trait();
        const int32_t variant = call_variant();
        if (t) {
            const int32_t base = call_base_device();
            candidates.push_back(base == 446 || (base == 443 && variant == 13) ? 8 : 16);
        } else if (variant == 13 && (call_speed() == 6 || call_speed() == 1)) {
            candidates.push_back(16);
            if (pll_type == 9) candidates.push_back(10);
            if (pll_type == 14) candidates.push_back(20);
        } else {
            candidates.push_back(16);
        }
    } else {
        candidates.push_back(10);
    }
    if (is_zero(*clock) || is_zero(*rate) || !clock->is_set() || !rate->is_set() || rate->get_time_unit() != MBPS ||
        clock->get_time_unit() != MHZ)
        return result;
    BIG_TIME clock_mbps = *clock;
    rbc_relabel_time_unit(MBPS, &clock_mbps);
    const int32_t* found = nullptr;
    for (const int32_t& m : candidates) {
        // Multiplies both sides out instead of dividing, so nothing is rounded and a near match
        // fails. With a nonzero clock at most one M can satisfy it, which is why the search stops
        // at the first and rbc_get_pll_n_legal_values may assert a single result.
        if (clock_mbps.is_set() && wide_count(clock_mbps, 2 * static_cast<int64_t>(m)) == wide_count(*rate, n)) {
            found = &m;
            break;
        }
    }
    if (!found) return result;
    const int32_t m = *found;
    // Kept between calls (this function does not call itself) so that a
    // call does not allocate; the post-scale values replace its contents.
    static thread_local RBC_INT_VALUES post_scale;
    result = rbc_get_vco_post_scale_legal_values(option_a, option_b, rate, pll_type, hint, mode, &post_scale) && result;
    bool any = false;
    for (int32_t l : post_scale) {
        // M is kept if L x M has a loop filter value for at least one L. For type 9, M = 10 passes
        // with L = 2 (20) but not with L = 8 (80). The products are those of
        // rbc_get_legal_loop_filter_r_values, so a change there belongs here too. PLL types other
        // than 9, 10, 13 and 14 have none and so never get an M.
        const int64_t p = static_cast<int64_t>(l) * m;
        int32_t filter = 0;
        if (pll_type == 9 || pll_type == 14) {
            if (p == 4 || p == 5) filter = 1600;
            else if (p == 8 || p == 10 || p == 32) filter = 3200;
            else if (p == 16 || p == 20 || p == 25) filter = hint == 10 ? 6400 : 3200;
            else if (p == 40 || p == 50) filter = 6400;
        } else if (pll_type == 10) {
            if (p == 10) filter = 2400;
            else if (p == 20 || p == 25) filter = 3200;
        } else if (pll_type == 13) {
            if (p == 16) filter = 2400;
        }
        // (A part-less device fails the call; that was answered above, and
        // the current device does not change within the call.)
        if (filter) any = true;
    }
    if (any) out->push_back(m);
    return result;
}

// Tries each candidate N: solves M for it, then checks the clock against the input range and clock
// / N against the PFD range. N is appended once for every pair of ranges that passes, so it can
// appear more than once; the solver's own uses only ask whether it is there.
bool rbc_get_pll_n_legal_values(bool flag2, bool flag3, bool flag4, const BIG_TIME* clock, const BIG_TIME* rate,
                                int32_t pll_type, int32_t hint, int32_t mode, RBC_INT_VALUES* out) {
    const SOLVER_CALL call;
    out->clear();
    // Kept between calls (this function does not call itself), so that a
    // call does not allocate; each is cleared before it is filled.
    static thread_local RBC_INT_VALUES candidates, ms;
    static thread_local RBC_TIME_RANGES inputs, pfds;
    candidates.clear();
    bool result = rbc_get_protocol_based_pll_n_candidates(clock, rate, pll_type, hint, true, true, true, true,
                                                          &candidates);
    for (int32_t n : candidates) {
        ms.clear();  // (a part-less call answers without clearing)
        result = rbc_get_pll_m_legal_values(flag3, flag4, rate, clock, n, pll_type, hint, mode, &ms) && result;
        if (ms.empty()) continue;
        VX_ASSERT_TEXT(ms.size() == 1, "m_legal_values.size() == 1");
        inputs.clear();
        pfds.clear();
        result = rbc_push_input_clock_ranges(n, hint, pll_type, MHZ, &inputs) && result;
        result = rbc_push_pfd_ranges(flag2, flag3, rate, n, ms[0], hint, pll_type, MHZ, &pfds) && result;
        for (const auto& i : inputs)
            for (const auto& p : pfds) {
                const bool in_input = !(*clock < i.first) && !(*clock > i.second);
                // Tests clock / N against the PFD limits by multiplying the limits by N, which
                // avoids a rounded division. With N = 2 and an upper limit of 100 MHz, a clock of
                // 200 MHz still passes.
                const bool in_pfd = !clock->is_set() || (!(p.first.is_set() && wide_count(*clock, 1) < wide_count(p.first, n)) &&
                                                         !(p.second.is_set() && wide_count(*clock, 1) > wide_count(p.second, n)));
                // The two ranges must fit each other as well: the PFD range may not start above
                // the input range, and its end must lie inside the input range.
                if (in_input && in_pfd && !(p.second > i.second) && !(i.first > p.second) && !(p.first > i.first))
                    out->push_back(n);
            }
    }
    return result;
}

bool rbc_get_pll_type_legal_values(bool flag2, bool flag3, bool flag4, const BIG_TIME* clock, const BIG_TIME* rate,
                                   const BIG_TIME* effective, int32_t hint, int32_t mode, RBC_INT_VALUES* out) {
    const SOLVER_CALL call;
    out->clear();
    // Tries every type number and keeps those for which N, post-scale and pre-divide all have a
    // value. The answers of the three calls are ignored, because the lists alone decide. As other
    // types never get an M, only 9, 10, 13 and 14 can remain.
    for (int32_t t = 0; t <= 16; ++t) {
        const int32_t mode_t = t == 10 || t == 13 ? 3 : t == 14 ? -1 : 0;
        RBC_INT_VALUES ns, post_scale, pre_divide;
        rbc_get_pll_n_legal_values(flag2, flag3, flag4, clock, rate, t, hint, mode, &ns);
        rbc_get_vco_post_scale_legal_values(flag3, flag4, rate, t, hint, mode, &post_scale);
        rbc_get_legal_pre_divide_values(hint, t, mode_t, effective, rate, &pre_divide);
        if (!ns.empty() && !post_scale.empty() && !pre_divide.empty()) out->push_back(t);
    }
    return true;
}

// Collects legal input clocks in up to two steps. Protocol rows give their clock ranges and M
// values first. With a nonzero rate, the clocks worked out from rate, N and M are then added as
// single points; without one, the input clock ranges of each N are added.
bool rbc_get_pll_input_clock_frequencies(bool flag2, bool flag3, bool flag4, bool flag5, bool rate_given,
                                         const BIG_TIME* rate, int32_t pll_type, int32_t hint, int32_t mode,
                                         RBC_TIME_RANGES* out) {
    const SOLVER_CALL call;
    out->clear();
    // Kept between calls (this function does not call itself), so that a
    // call does not allocate; each is cleared before it is filled.
    static thread_local RBC_INT_VALUES ms, ns, legal_n, legal_m;
    ms.clear();
    ns.clear();
    if (rbc_has_protocol_based_pll_rows(hint)) {
        RBC_PROTOCOL_BASED_PLL_QUERY q;
        rbc_set_query_pll_type_class(&q, pll_type);
        rbc_set_query_protocol(&q, hint);
        if (rate_given) {
            q.set_query_field(6, *rate);
            q.set_query_field(7, *rate);
        }
        RBC_PROTOCOL_BASED_PLL_ROWS& rows = scratch_rows<5>();
        q.find_matching_params(current_family(), &rows);
        for (const auto& r : rows) {
            // For hint 1 the rows that start at 125 MHz count only with `flag5`. Skipping them
            // also leaves out their M values.
            if (hint == 1 && r.time(2) == in_unit(125, MHZ) && !flag5) continue;
            out->emplace_back(r.time(2), r.time(3));
            ms.push_back(r.value(11));
        }
    }
    // Left unset on purpose: the clock is what is being sought, and clock_given is passed as false
    // so that the query ignores it.
    const BIG_TIME no_clock;
    bool result = rbc_get_protocol_based_pll_n_candidates(&no_clock, rate, pll_type, hint, false, rate_given, true,
                                                          true, &ns);
    if (rate_given && !is_zero(*rate)) {
        if (rate->get_time_unit() != MBPS) return result;
        if (ms.empty()) ms.assign(std::begin(k_default_m_candidates), std::end(k_default_m_candidates));
        for (int32_t n : ns)
            for (int32_t m : ms) {
                BIG_TIME clock = *rate;
                rbc_relabel_time_unit(MHZ, &clock);
                // clock = rate / (2 x M) x N: 5000 Mbps with M = 20 and N = 1 gives 125 MHz. If
                // the division leaves a remainder, the exact comparison in
                // rbc_get_pll_m_legal_values fails later and the clock is not added.
                if (!scaled(clock, 2 * static_cast<int64_t>(m), n, &clock)) continue;
                legal_n.clear();
                legal_m.clear();
                result = rbc_get_pll_n_legal_values(flag2, flag3, flag4, &clock, rate, pll_type, hint, mode,
                                                    &legal_n) && result;
                result = rbc_get_pll_m_legal_values(flag3, flag4, rate, &clock, n, pll_type, hint, mode, &legal_m) &&
                         result;
                // The solvers must confirm the very N and M the clock was made from. Finding some
                // other legal pair for that clock is not enough.
                if (contains(legal_n, n) && contains(legal_m, m)) rbc_add_point_range_if_uncovered(clock, out);
            }
        return result;
    }
    for (int32_t n : ns) {
        RBC_TIME_RANGES ranges;
        result = rbc_push_input_clock_ranges(n, hint, pll_type, MHZ, &ranges) && result;
        for (const auto& r : ranges) {
            // Different N often have the same limits, so a range with both ends equal to one in
            // the list is left out. Overlapping ranges stay separate.
            const bool held = std::any_of(out->begin(), out->end(), [&r](const std::pair<BIG_TIME, BIG_TIME>& o) {
                return o.first == r.first && o.second == r.second;
            });
            if (!held) out->push_back(r);
        }
    }
    return result;
}

// The counterpart of rbc_get_pll_input_clock_frequencies: here the clock is known and the data
// rates are sought. Rows give rate ranges and M values, and each N and M then gives one rate to be
// confirmed by the solvers.
bool rbc_get_pll_data_rate_legal_values(bool flag2, bool flag3, bool flag4, bool clock_given, const BIG_TIME* clock,
                                        int32_t pll_type, int32_t hint, int32_t mode, RBC_TIME_RANGES* out) {
    const SOLVER_CALL call;
    out->clear();
    RBC_INT_VALUES ms;
    if (rbc_has_protocol_based_pll_rows(hint)) {
        RBC_PROTOCOL_BASED_PLL_QUERY q;
        rbc_set_query_pll_type_class(&q, pll_type);
        rbc_set_query_protocol(&q, hint);
        if (clock_given) {
            q.set_query_field(2, *clock);
            q.set_query_field(3, *clock);
        }
        RBC_PROTOCOL_BASED_PLL_ROWS& rows = scratch_rows<6>();
        q.find_matching_params(current_family(), &rows);
        for (const auto& r : rows) {
            out->emplace_back(r.time(6), r.time(7));
            ms.push_back(r.value(11));
        }
    }
    RBC_INT_VALUES ns;
    const BIG_TIME no_rate;
    bool result = rbc_get_protocol_based_pll_n_candidates(clock, &no_rate, pll_type, hint, clock_given, false, true,
                                                          true, &ns);
    BIG_TIME rmin, rmax;
    result = rbc_get_timing_limit(pll_type, static_cast<DTM_ENUM>(500), MBPS, &rmin) && result;
    result = rbc_get_timing_limit(pll_type, static_cast<DTM_ENUM>(501), MBPS, &rmax) && result;
    // Also needs the rate limits and candidates above to have been read. After a failure only the
    // ranges from the table rows are returned, with false.
    if (result && clock_given && !is_zero(*clock)) {
        if (clock->get_time_unit() != MHZ) return result;
        if (ms.empty()) ms.assign(std::begin(k_default_m_candidates), std::end(k_default_m_candidates));
        RBC_INT_VALUES legal_n, legal_m;
        for (int32_t n : ns)
            for (int32_t m : ms) {
                BIG_TIME rate = *clock;
                rbc_relabel_time_unit(MBPS, &rate);
                // rate = clock / N x 2 x M: 125 MHz with N = 1 and M = 20 gives 5000 Mbps. As with
                // the clocks, a division with a remainder is caught by the exact comparison for M.
                if (!scaled(rate, n, 2 * static_cast<int64_t>(m), &rate)) continue;
                legal_n.clear();
                legal_m.clear();
                // The answers of both solver calls are ignored here; a failed one simply leaves
                // its list without the value, and the rate is not added.
                rbc_get_pll_n_legal_values(flag2, flag3, flag4, clock, &rate, pll_type, hint, mode, &legal_n);
                rbc_get_pll_m_legal_values(flag3, flag4, &rate, clock, n, pll_type, hint, mode, &legal_m);
                if (contains(legal_n, n) && contains(legal_m, m)) rbc_add_point_range_if_uncovered(rate, out);
            }
    }
    // With no clock and no protocol rows the whole range between the rate limits is legal. With a
    // clock given, an empty list stays empty.
    if (result && !clock_given && out->empty()) out->emplace_back(rmin, rmax);
    return result;
}

// ---- effective data-rate ranges -------------------------------------------------

#include <climits>

#include "dev_pkg_info.h"
#include "rbc_effective_rate_limits_auto.h"

namespace {

// A limit of the list, or DTM_ILLEGAL_DELAY when the timing data lacks it.
// `drop_last` reads it without its last listed node.
int32_t read_rate_limit(const DTM_TIMING_INFO* info, const RBC_EFFECTIVE_RATE_LIMIT& l, bool drop_last = false) {
    // Works on a copy, since the limit lists are shared and drop_last changes the nodes. Zeros are
    // unused places, so dropping goes from the end to the first nonzero node: 5, 7, 0, ... is read
    // as 5, 0, 0, ...
    int32_t n[DTM_NODE_COUNT];
    for (int i = 0; i < DTM_NODE_COUNT; ++i) n[i] = l.nodes[i];
    if (drop_last)
        for (int i = DTM_NODE_COUNT - 1; i >= 0; --i)
            if (n[i] != 0) {
                n[i] = 0;
                break;
            }
    return info->get_integer_node_delay(static_cast<DTM_ENUM>(l.id), 0, n[0], n[1], n[2], n[3], n[4], n[5], n[6],
                                        n[7], n[8], n[9]);
}

// A missing limit counts as 0 wherever it is not tested for.
int32_t or_zero(int32_t v) { return v == DTM_ILLEGAL_DELAY ? 0 : v; }

// A limit times a width, in 64 bits and held within 32.
int32_t times(int32_t limit, int32_t width) {
    // Holding the product at INT_MAX keeps it useful as a bound: 2000000000 x 2 would wrap to a
    // negative number in 32 bits, whereas INT_MAX loses in the std::min with the real upper limit.
    const int64_t p = static_cast<int64_t>(limit) * width;
    return p > INT_MAX ? INT_MAX : p < INT_MIN ? INT_MIN : static_cast<int32_t>(p);
}

// Loads the timing data on first need and then fetches the pointer again, because the first one
// was null. If loading brings nothing, the assertion reports it, so callers need no null test.
DTM_TIMING_INFO* loaded_timing_info(const DEV_DEVICE* device) {
    if (!device->get_timing_info()) DMGR_UTILITY::load_timing_info();
    DTM_TIMING_INFO* info = device->get_timing_info();
    VX_ASSERT_TEXT(info != nullptr, "tim_info != 0");
    return info;
}

bool is_wide(int32_t width) { return width == 16 || width == 20; }
bool is_narrow(int32_t width) { return width == 8 || width == 10; }

}  // namespace

// Works out the range in thousandths of Mbps from the two hints, the width and the options. The
// second hint sets the outer bounds, then the class of the first narrows them. False means that
// limit 3 is missing; true can come with no range added.
extern "C" bool rbc_get_effective_data_rate_range(bool first_given, int32_t first_hint, bool second_given,
                                                  int32_t second_hint, bool c_given, bool c, bool width_given,
                                                  int32_t width, bool d_given, bool d, bool mode_given, int32_t mode,
                                                  RBC_TIME_RANGES* out, bool mismatch) {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    VX_ASSERT_TEXT(device != nullptr, "device != 0");
    // Missing timing data is loaded, as the by-package ranges do.
    const DTM_TIMING_INFO* info = loaded_timing_info(device);
    int32_t p[RBC_BY_FAMILY_LIMIT_COUNT + 1];
    // Stored from index 1 so that p[n] is the nth limit of the list; p[0] is not used.
    for (int i = 0; i < RBC_BY_FAMILY_LIMIT_COUNT; ++i) p[i + 1] = read_rate_limit(info, RBC_BY_FAMILY_LIMITS[i]);
    // Must be noted before the next loop, which turns missing limits into 0 and makes them look
    // like real ones.
    const bool p3_exists = p[3] != DTM_ILLEGAL_DELAY;
    const bool p11_exists = p[11] != DTM_ILLEGAL_DELAY;
    for (int i = 1; i <= RBC_BY_FAMILY_LIMIT_COUNT; ++i) p[i] = or_zero(p[i]);

    int32_t lower = 0, upper = 0;
    if (second_given) {
        const int32_t c2 = rbc_get_protocol_hint_class(second_hint);
        if (c2 == 10) {
            lower = p[4];
            upper = times(p[7], 10);
        } else {
            lower = width_given && is_wide(width) ? p[2] : p[4];
            // A narrow width takes limit 3, otherwise mode 27 takes limit 34, and the rest take
            // limit 1. A second hint of class 8 is then held to limit 11, if the device has one.
            upper = width_given && is_narrow(width) ? p[3] : mode_given && mode == 27 ? p[34] : p[1];
            if (c2 == 8 && p11_exists && upper > p[11]) upper = p[11];
        }
    }
    if (!p3_exists) return false;
    if (second_given && !first_given) {
        rbc_push_mbps_range(lower, std::min(upper, times(p[5], width)), out);
        return true;
    }
    // With neither hint there is nothing to narrow, so the answer is true without a range. This
    // return and the one above come before the `mismatch` step, which therefore needs a first
    // hint.
    if (!first_given) return true;

    const int32_t c1 = rbc_get_protocol_hint_class(first_hint);
    // True only when option D was given as false. A missing D thus counts as true, except for a
    // narrow width with option C false, where the table below tests `d` directly and a missing D
    // counts as false.
    const bool k = d_given && !d;
    if (c1 == 0 || c1 == 1 || c1 == 7 || c1 == 8 || c1 == 9) {
        int32_t u = upper;
        if (width_given && is_wide(width)) {
            if (!c_given) {
                // With option C not given, the larger product of both wide widths is taken, so
                // that neither is ruled out too early. The narrow branch does the same with 8 and
                // 10.
                u = std::min(upper, std::max(times(p[27], 16), times(p[31], 20)));
            } else if (c && k && width == 20 && c1 == 8) {
                // A fixed bound of 9830.5 Mbps that, unlike the other branches, is not held to
                // `upper`. Class 8 pushes it as it is.
                u = 9830500;
            } else {
                const int32_t limit = c ? (k ? (width == 16 ? p[27] : p[31]) : (width == 16 ? p[29] : p[33]))
                                        : (k ? (width == 16 ? p[26] : p[30]) : (width == 16 ? p[28] : p[32]));
                u = std::min(upper, times(limit, width));
            }
        } else if (width_given && is_narrow(width)) {
            if (!c_given) {
                u = std::min(upper, std::max(times(p[19], 8), times(p[23], 10)));
            } else {
                const int32_t limit = c ? (k ? (width == 8 ? p[19] : p[23]) : (width == 8 ? p[21] : p[25]))
                                        : (d_given && d ? (width == 8 ? p[20] : p[24]) : (width == 8 ? p[18] : p[22]));
                u = std::min(upper, times(limit, width));
            }
        }
        if (u >= lower) {
            if (c1 == 7 || c1 == 8) {
                rbc_push_mbps_range(lower, u, out);
            } else if (u > 0 && width_given) {
                if (c1 == 0) {
                    // Without option C the candidate itself bounds the range.
                    const int32_t x = c_given ? times(c ? p[9] : p[8], width) : u;
                    rbc_push_mbps_range(lower, std::min(upper, x), out);
                } else if (c1 == 1) {
                    rbc_push_mbps_range(lower, std::min({u, upper, times(p[10], width)}), out);
                } else {
                    // Class 9 has one rate and not a range, so both ends are equal. It is added
                    // only if the candidate bound allows it.
                    const int32_t x = std::min(upper, times(p[6], width));
                    if (x <= u) rbc_push_mbps_range(x, x, out);
                }
            }
        }
    } else if (c1 == 10) {
        if (width_given) {
            const int32_t r = std::min(upper, times(p[7], width));
            rbc_push_mbps_range(r, r, out);
        }
    } else if (c1 == 20 || c1 == 21) {
        int32_t x = 0;
        bool have = false;
        if (c1 == 20 && width_given && c_given && !c) {
            have = true;
            // For a width without a limit the comma expression sets `have` back to false and gives
            // 0, so nothing is pushed.
            x = width == 8 ? times(p[12], 8) : width == 10 ? times(p[13], 10) : width == 16 ? times(p[14], 16)
                : width == 20 ? times(p[15], 20) : (have = false, 0);
        } else if (c1 == 21 && width_given) {
            if (width == 10 && c_given && c) {
                have = true;
                x = times(p[16], 10);
            } else if (width == 20 && c_given && !c) {
                have = true;
                x = times(p[17], 20);
            }
        }
        if (have && x > 0 && std::min(upper, x) >= lower) rbc_push_mbps_range(lower, std::min(upper, x), out);
    }
    // Replaces whatever was worked out above with the plain range from limit 4 to limit 1,
    // ignoring the hints, width and options.
    if (mismatch) {
        out->clear();
        rbc_push_mbps_range(p[4], p[1], out);
    }
    return true;
}

// The same kind of answer as rbc_get_effective_data_rate_range, but with one hint and with limits
// that can depend on the package. False means that limit 1 is missing or that family 42 has no
// package data; true can come with no range added.
extern "C" bool rbc_get_effective_data_rate_range_by_package(bool hint_given, int32_t hint, bool c_given, bool c,
                                                             bool width_given, int32_t width, bool e_given, bool e,
                                                             RBC_TIME_RANGES* out) {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    VX_ASSERT_TEXT(device != nullptr, "device != 0");
    const DTM_TIMING_INFO* info = loaded_timing_info(device);
    int32_t q[RBC_BY_PACKAGE_LIMIT_COUNT + 1];
    for (int i = 0; i < RBC_BY_PACKAGE_LIMIT_COUNT; ++i) q[i + 1] = read_rate_limit(info, RBC_BY_PACKAGE_LIMITS[i]);
    // Tested before the loop below turns missing limits into 0.
    if (q[1] == DTM_ILLEGAL_DELAY) return false;
    for (int i = 1; i <= RBC_BY_PACKAGE_LIMIT_COUNT; ++i) q[i] = or_zero(q[i]);

    // R18, R19, R22, R23, R26, R30.
    int32_t r[RBC_PACKAGE_CLOCKS_LIMIT_COUNT];
    const int32_t family = current_family();
    if (family == 42) {
        const DEV_PKG_INFO* pkg = device->get_pkg_info();
        if (!pkg) return false;
        const auto key = static_cast<DEV_PKG_INFO_BOOL_DATA_ENUM>(1);
        // Family 42 reads the limits with all their nodes and insists on a package for which this
        // entry is present and true.
        VX_ASSERT_TEXT(pkg->is_valid_bool_enum(key) && pkg->get_bool_data(key), "Unknown package");
        for (int i = 0; i < RBC_PACKAGE_CLOCKS_LIMIT_COUNT; ++i)
            r[i] = or_zero(read_rate_limit(info, RBC_PACKAGE_CLOCKS_LIMITS[i]));
    } else {
        // Other families read the first four limits without their last node and have no R26 and
        // R30. These zeros make the candidate bound 0 for the wide widths in classes 0, 1, 7 and
        // 9, which ends below whenever the lower limit is above 0.
        for (int i = 0; i < 4; ++i) r[i] = or_zero(read_rate_limit(info, RBC_PACKAGE_CLOCKS_LIMITS[i], true));
        r[4] = r[5] = 0;
        // In family 44 the limits used with widths 16 and 20 in classes 8, 20 and 21 are set to 0.
        // push_bounded refuses 0, so these classes get no range at a wide width.
        if (family == 44) q[9] = q[12] = q[13] = q[15] = 0;
    }
    const int32_t r18 = r[0], r19 = r[1], r22 = r[2], r23 = r[3], r26 = r[4], r30 = r[5];
    if (!hint_given) return true;
    const int32_t lower = q[2], upper = q[1];
    const bool w = width_given && is_wide(width);
    // Here a given width that is not 16 or 20 counts as narrow, even if it is neither 8 nor 10;
    // is_narrow is stricter. Classes 8, 20 and 21 test the exact width again.
    const bool narrow = width_given && !w;
    const int32_t cls = rbc_get_protocol_hint_class(hint);

    // Adds lower to min(upper, x), and nothing when x is 0, which is how a missing limit arrives
    // here, or when the range would be empty.
    auto push_bounded = [&](int32_t x) {
        if (x > 0 && std::min(upper, x) >= lower) rbc_push_mbps_range(lower, std::min(upper, x), out);
    };
    if (cls == 0 || cls == 1 || cls == 7 || cls == 9) {
        int32_t u = upper;
        if (w) {
            if (!c_given) u = std::min(upper, std::max(times(r26, 16), times(r30, 20)));
            else if (c) return true;
            else u = std::min(upper, width == 16 ? times(r26, 16) : times(r30, 20));
        } else if (narrow) {
            // The larger product of widths 8 and 10, for a missing option C and for a narrow width
            // that is neither of the two.
            const int32_t both_true = std::max(times(r19, 8), times(r23, 10));
            const int32_t both_false = std::max(times(r18, 8), times(r22, 10));
            int32_t limit;
            if (!c_given) limit = both_true;
            else if (c) limit = width == 8 ? times(r19, 8) : width == 10 ? times(r23, 10) : both_true;
            else limit = width == 8 ? times(r18, 8) : width == 10 ? times(r22, 10) : both_false;
            u = std::min(upper, limit);
        }
        if (u < lower) return true;
        if (cls == 7) {
            rbc_push_mbps_range(lower, u, out);
        } else if (u > 0 && width_given) {
            if (cls == 0) {
                const int32_t x = c_given ? times(c ? q[5] : q[4], width) : u;
                rbc_push_mbps_range(lower, std::min({u, upper, x}), out);
            } else if (cls == 1) {
                rbc_push_mbps_range(lower, std::min({u, upper, times(q[6], width)}), out);
            } else if (e_given) {
                const int32_t x = std::min(upper, times(q[3], width));
                // Class 9 gives a single rate. With option E true it is added even above the
                // candidate bound; with E false it must not exceed it, and without E nothing is
                // added.
                if (e || x <= u) rbc_push_mbps_range(x, x, out);
            }
        }
    } else if (cls == 8) {
        if (w && c_given && !c && width == 20) push_bounded(times(q[9], 20));
        else if (narrow && c_given && width == 10) push_bounded(times(c ? q[8] : q[7], 10));
    } else if (cls == 20) {
        // Class 20 has limits for option C given as false only, one for each of the four widths.
        // Class 21 below has two cases: width 20 with C false and width 10 with C true.
        if (c_given && !c && width_given) {
            if (width == 16) push_bounded(times(q[12], 16));
            else if (width == 20) push_bounded(times(q[13], 20));
            else if (width == 8) push_bounded(times(q[10], 8));
            else if (width == 10) push_bounded(times(q[11], 10));
        }
    } else if (cls == 21) {
        if (w && c_given && !c && width == 20) push_bounded(times(q[15], 20));
        else if (narrow && c_given && c && width == 10) push_bounded(times(q[14], 10));
    }
    return true;
}
