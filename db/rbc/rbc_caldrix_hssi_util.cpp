/*
 * Turns a PLL type and the clocks known so far into the divider values and clock ranges that are
 * legal for it. The first half supplies the raw material, which is candidate lists, a limits table
 * and delays read from the timing information. The second half hands these as plain arrays to the
 * rbc_xj_hssi_pll functions and copies the answers back, cut to the buffer size. Counters are
 * meant to be settled in the order N, PFD L, M, PD L, since each later query takes the earlier
 * choices as arguments. Nothing is kept between calls. The get functions for counters and clock
 * frequencies replace the caller's list, while the add functions append to it.
 */
#include "rbc_caldrix_hssi_util.h"

#include <memory>

#include "clockrules.h"
#include "diagpost.h"
#include "rbc_hssi_util.h"
#include "rbc_protocol_based_pll.h"
#include "rbc_protocol_counter_lookup.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

constexpr BIG_TIME::TIME_UNIT MHZ = BIG_TIME::MEGAHERTZ;

// The timing node of a PLL type: 219 for CMU and CDR, 220 for ATX.
int32_t node_of(RBC_HSSI_PLL_TYPE type) {
    if (type == 0 || type == 1) return 219;
    if (type == 2) return 220;
    VX_INTERNAL_ERROR("Unsupported pll type");
}

bool lookup(int32_t kind, RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    // The node is worked out first, so an unsupported type is reported even when there is no
    // timing information.
    const int32_t node = node_of(type);
    const DTM_TIMING_INFO* info = rbc_get_current_timing_info();
    if (!info) return false;
    const int32_t v = info->get_micro_node_delay(static_cast<DTM_ENUM>(kind), 20, node, 0, 0, 0, 0, 0, 0, 0, 0);
    // The marker for a missing delay must be caught here, or it would be stored as if it were a
    // real frequency. `out` is untouched in this case and when there is no timing information.
    if (v == RBC_NO_NODE_DELAY) return false;
    // The number is not converted, only labelled: a delay of 100 asked for in MHZ becomes 100 MHz.
    // The unit passed must therefore be the one the timing data is kept in.
    return out->set_time(static_cast<int64_t>(v), unit);
}

// The limits in MHz by field order; the ATX column where it differs.
struct LIMIT_ROW {
    const char* other;
    const char* atx;
};
// The row order is that of the `fields` array in rbc_caldrix_get_pll_limits. The columns differ in
// rows 3 (output clock minimum), 6 (VCO maximum), 7 and 8 (VCO band 1) and 10 (PFD maximum, 350
// against 800 MHz). Reordering rows here without the pointers there would assign limits to the
// wrong fields.
constexpr LIMIT_ROW k_limits[11] = {
    {"100 Mhz", "100 Mhz"},     {"6400 Mhz", "6400 Mhz"},   {"800 Mhz", "800 Mhz"},     {"2400 Mhz", "500 Mhz"},
    {"16000 Mhz", "16000 Mhz"}, {"8000 Mhz", "8000 Mhz"},   {"16000 Mhz", "10500 Mhz"}, {"0 Mhz", "10000 Mhz"},
    {"0 Mhz", "16000 Mhz"},     {"100 Mhz", "100 Mhz"},     {"350 Mhz", "800 Mhz"}};

// The 32 dividers are listed from largest to smallest, and the library gets them in this order.
// The length is repeated where the list is copied, so both places change together.
constexpr int32_t k_m_candidates[32] = {200, 160, 128, 120, 100, 96, 80, 72, 64, 60, 50, 48, 40, 36, 32, 30,
                                        25,  24,  20,  18,  16,  15, 12, 10, 9,  8,  6,  5,  4,  3,  2,  1};

}  // namespace

extern "C" {

VX_EXPORT bool rbc_caldrix_get_pll_pfd_min(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    return lookup(503, type, unit, out);
}

VX_EXPORT bool rbc_caldrix_get_pll_pfd_max(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    return lookup(504, type, unit, out);
}

VX_EXPORT bool rbc_caldrix_get_pll_ppm_clock_max(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    return lookup(1062, type, unit, out);
}

VX_EXPORT bool rbc_caldrix_add_pll_pfd_range(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit,
                                             RBC_LEGAL_RANGES<BIG_TIME>* out) {
    BIG_TIME low, high;
    // Both ends are looked up before anything is appended, so a failure leaves the caller's ranges
    // as they were.
    if (!rbc_caldrix_get_pll_pfd_min(type, unit, &low) || !rbc_caldrix_get_pll_pfd_max(type, unit, &high))
        return false;
    out->push_back({low, high});
    return true;
}

VX_EXPORT bool rbc_caldrix_add_pll_ref_clock_range(RBC_HSSI_PLL_TYPE, BIG_TIME::TIME_UNIT,
                                                   RBC_LEGAL_RANGES<BIG_TIME>* out) {
    // A fixed range for every type, independent of the timing information and of the reference
    // clock rows in k_limits.
    out->push_back({BIG_TIME("400 Mhz", true), BIG_TIME("875 Mhz", true)});
    return true;
}

VX_EXPORT bool rbc_caldrix_get_pll_limits(RBC_HSSI_PLL_LIMITS* limits, RBC_HSSI_PLL_TYPE type) {
    // The pointers follow the row order of k_limits; the LIMITS constructor reads the fields back
    // in the same order, so the three lists must be kept in step.
    BIG_TIME* fields[11] = {&limits->ref_clock_min, &limits->ref_clock_max,    &limits->ppm_clock_max,
                            &limits->output_clock_min, &limits->output_clock_max, &limits->vco_min,
                            &limits->vco_max,       &limits->vco_band1_min, &limits->vco_band1_max,
                            &limits->pfd_min,       &limits->pfd_max};
    // Unlike node_of, this accepts any type: everything other than 2 takes the first column.
    for (int k = 0; k < 11; ++k) *fields[k] = BIG_TIME(type == 2 ? k_limits[k].atx : k_limits[k].other, true);
    return true;
}

VX_EXPORT void rbc_caldrix_get_n_counter_candidates(const BIG_TIME* reference_clock, const BIG_TIME*,
                                                    const BIG_TIME* pfd_max, RBC_HSSI_PLL_TYPE type,
                                                    RBC_LEGAL_VALUES<int32_t>* out, bool fixed) {
    out->clear();
    // `fixed` wins over the type and leaves the single divider 1; the reference clock is not read
    // then.
    if (fixed) {
        out->push_back(1);
        return;
    }
    // For these types the clocks play no part and the whole span is offered, leaving the selection
    // to the library search.
    if (type != 2) {
        for (int32_t n = 1; n <= 31; ++n) out->push_back(n);
        return;
    }
    // The smallest divider that brings the reference clock down to the PFD maximum, and the larger ones.
    const BIG_TIME& r = *reference_clock;
    // With a PFD maximum of 800 MHz and a reference of 2000 MHz, the test against 3200 fails and
    // the one against 1600 holds. `first` becomes 4 and the list is 4, 8; dividing by 4 gives 500
    // MHz. A reference of 800 MHz or less keeps 1 and yields 1, 2, 4, 8. Above 3200 MHz only 8
    // remains, however high the clock is.
    int32_t first = 1;
    if (r > *pfd_max * 4)
        first = 8;
    else if (r > *pfd_max * 2)
        first = 4;
    else if (r > *pfd_max)
        first = 2;
    for (int32_t n = first; n <= 8; n *= 2) out->push_back(n);
}

VX_EXPORT void rbc_caldrix_get_m_counter_candidates(RBC_HSSI_PLL_TYPE, RBC_LEGAL_VALUES<int32_t>* out) {
    out->assign(k_m_candidates, k_m_candidates + 32);
}

VX_EXPORT void rbc_caldrix_get_pfd_l_counter_candidates(const BIG_TIME* output_clock, RBC_HSSI_PLL_TYPE type, bool,
                                                        RBC_LEGAL_VALUES<int32_t>* out, bool) {
    out->clear();
    // The output clock is not read for these types.
    if (type != 2) {
        out->assign({1, 2, 4, 8, 16});
        return;
    }
    // An output clock without value is below every bound.
    const BIG_TIME& f = *output_clock;
    // Tests is_set before comparing, so that a missing clock leads to the widest list instead of
    // depending on how an unset time compares.
    const auto below = [&f](const char* bound) { return !f.is_set() || f < BIG_TIME(bound, true); };
    if (below("1000 MHz")) out->push_back(16);
    if (below("2000 MHz")) out->push_back(8);
    if (below("4000 MHz")) out->push_back(4);
    // Exactly one of 2 and 1 is added. An output clock of 3000 MHz gives 4, 2; one of 9000 MHz, or
    // of exactly 8000 MHz, gives only 1; an unset one gives 16, 8, 4, 2.
    out->push_back(below("8000 MHz") ? 2 : 1);
}

VX_EXPORT void rbc_caldrix_get_pd_l_counter_candidates(RBC_HSSI_PLL_TYPE, RBC_LEGAL_VALUES<int32_t>* out, bool) {
    out->assign({1, 2, 4, 8, 16});
}

VX_EXPORT bool rbc_get_connect_state_flag(bool valid, RBC_LEGAL_VALUES<RBCGEN_CONNECT_STATE_ENUM> states,
                                          int32_t* flag) {
    // With several states the last one decides. With `valid` false or an empty list the flag is
    // not written, so the caller must preset it to -1 for the result to mean that a state was
    // found.
    if (valid)
        for (RBCGEN_CONNECT_STATE_ENUM s : states) *flag = static_cast<int32_t>(s) == 2 ? 1 : 0;
    return *flag != -1;
}

VX_EXPORT void rbc_caldrix_convert_frequency_data_rate(const BIG_TIME* in, BIG_TIME::TIME_UNIT target, BIG_TIME* out) {
    rbc_convert_frequency_data_rate(in, target, out);
}

VX_EXPORT void rbc_caldrix_convert_time_unit(BIG_TIME* time, BIG_TIME::TIME_UNIT unit) {
    rbc_convert_time_unit(time, unit);
}

VX_EXPORT bool rbc_caldrix_get_positive_value_in_mhz(bool valid, BIG_TIME value, BIG_TIME* out) {
    return rbc_get_positive_value_in_mhz(valid, value, out);
}

VX_EXPORT void rbc_caldrix_convert_ranges_to_data_rate(const RBC_LEGAL_RANGES<BIG_TIME>* in,
                                                       RBC_LEGAL_RANGES<BIG_TIME>* out) {
    rbc_convert_ranges_to_data_rate(in, out);
}

// The caller owns the returned array; INT_ARRAY below releases it with delete[]. The length is not
// part of the result and has to be taken from the vector.
VX_EXPORT int32_t* rbc_caldrix_vector_to_int_array(const RBC_LEGAL_VALUES<int32_t>* vec) {
    return rbc_vector_to_int_array(vec);
}

VX_EXPORT bool rbc_caldrix_has_protocol_based_pll_rows(int32_t protocol) {
    const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
    // Without a known family there is nothing to search, which counts as having no rows, not as an
    // error.
    if (family == RBC_NO_FAMILY) return false;
    RBC_PROTOCOL_BASED_PLL_QUERY query;
    query.set_query_field(0, protocol);
    RBC_PROTOCOL_BASED_PLL_ROWS rows;
    query.find_matching_params(family, &rows);
    return !rows.empty();
}

}  // extern "C"

// ---- searches, checks and protocol lookups through clockrules ---------------------

namespace {

using INT_VALUES = RBC_LEGAL_VALUES<int32_t>;
using TIME_RANGES = RBC_LEGAL_RANGES<BIG_TIME>;

// Every library call ends with this family class.
constexpr int32_t k_caldrix_class = 3;

// A counter list as the library takes it; released on every path.
struct INT_ARRAY {
    // The array and its count come from the same vector, so the pair handed to the library always
    // matches. Later changes to the vector are not seen.
    explicit INT_ARRAY(const INT_VALUES& v)
        : values(rbc_caldrix_vector_to_int_array(&v)), count(static_cast<int32_t>(v.size())) {}
    std::unique_ptr<int32_t[]> values;
    int32_t count;
};

// Holds the limits twice: as a record for code that needs a single field, and as plain integers
// for the library. The frequency and N searches take all eleven, the PFD L, M and PD L searches
// only six.
struct LIMITS {
    explicit LIMITS(RBC_HSSI_PLL_TYPE type) {
        rbc_caldrix_get_pll_limits(&record, type);
        const BIG_TIME* f[11] = {&record.ref_clock_min, &record.ref_clock_max,    &record.ppm_clock_max,
                                 &record.output_clock_min, &record.output_clock_max, &record.vco_min,
                                 &record.vco_max,       &record.vco_band1_min, &record.vco_band1_max,
                                 &record.pfd_min,       &record.pfd_max};
        for (int i = 0; i < 11; ++i) all[i] = f[i]->get_time_value();
        // Entries 3 to 8 are the minimum and maximum of the output clock, of the VCO and of its
        // band 1, in that order.
        for (int i = 0; i < 6; ++i) six[i] = all[3 + i];
    }
    RBC_HSSI_PLL_LIMITS record;
    int64_t all[11];
    int64_t six[6];
};

// Appends at most `capacity` of the library's results, whatever count it wrote back.
template <class T, class OUT>
void take_results(const T* results, int32_t written, int32_t capacity, OUT* out) {
    // The count comes back from the library and is not relied on: with a capacity of 32, a count
    // of 40 copies 32 entries and a count of -1 copies none. Without the bound, the insert would
    // read past the buffer.
    const int32_t n = written < 0 ? 0 : written < capacity ? written : capacity;
    out->insert(out->end(), results, results + n);
}

BIG_TIME zero_mhz() { return BIG_TIME("0 MHz", true); }

bool lists_ready(RBC_HSSI_PLL_TYPE type, std::initializer_list<const INT_VALUES*> required, const INT_VALUES& pd_l) {
    for (const INT_VALUES* l : required)
        if (l->empty()) return false;
    // Only type 1 uses the PD L list, so an empty one stops the search for that type alone.
    return type != 1 || !pd_l.empty();
}

// The count of the combinations a frequency search may answer (0 when it does not fit).
int32_t combinations(RBC_HSSI_PLL_TYPE type, const INT_VALUES& n, const INT_VALUES& m, const INT_VALUES& pfd_l,
                     const INT_VALUES& pd_l) {
    // Multiplied in 64 bits so that the product can be compared with the 32-bit limit before it is
    // narrowed. Type 1 with 31 N, 32 M, 5 PFD L and 5 PD L values gives 24800; type 0 leaves out
    // the last factor and gives 4960. An empty list also gives 0, which frequency_search treats as
    // nothing to do.
    int64_t c = static_cast<int64_t>(n.size()) * static_cast<int64_t>(m.size()) * static_cast<int64_t>(pfd_l.size());
    if (type == 1) c *= static_cast<int64_t>(pd_l.size());
    return c > INT32_MAX ? 0 : static_cast<int32_t>(c);
}

// Each library count of unit 7 as (f, f) in MHz, unless a range already holds it.
void add_frequencies(const int64_t* results, int32_t written, int32_t capacity, TIME_RANGES* out) {
    const int32_t n = written < 0 ? 0 : written < capacity ? written : capacity;
    for (int32_t i = 0; i < n; ++i) {
        // A frequency whose data rate would not count is left out.
        if (results[i] > INT64_MAX / 2 || results[i] < INT64_MIN / 2) continue;
        BIG_TIME f(results[i], static_cast<BIG_TIME::TIME_UNIT>(7));
        if (!f.is_set()) continue;
        // Converted before it is added, so that the coverage test and the stored ranges work on
        // times in MHz.
        rbc_caldrix_convert_time_unit(&f, MHZ);
        rbc_add_point_range_if_uncovered(f, out);
    }
}

// One frequency search of the library over the lists (when they are usable),
// its answers appended as point ranges in MHz.
using FREQUENCY_FN = int (*)(int64_t, int32_t, const int64_t (*)[11], const int32_t*, int32_t, const int32_t*, int32_t,
                             const int32_t*, int32_t, const int32_t*, int32_t, int64_t*, int32_t*, int32_t);
void frequency_search(FREQUENCY_FN fn, const BIG_TIME& clock, RBC_HSSI_PLL_TYPE type, const LIMITS& limits,
                      const INT_VALUES& n, const INT_VALUES& m, const INT_VALUES& pfd_l, const INT_VALUES& pd_l,
                      TIME_RANGES* out) {
    const int32_t capacity = combinations(type, n, m, pfd_l, pd_l);
    if (!lists_ready(type, {&n, &m, &pfd_l}, pd_l) || capacity <= 0) return;
    const INT_ARRAY an(n), am(m), al(pfd_l), ad(pd_l);
    // One slot for each combination, since every choice of dividers may give its own frequency.
    std::unique_ptr<int64_t[]> result(new int64_t[static_cast<size_t>(capacity)]);
    // Goes in as the size of the buffer and comes back as the number of results.
    int32_t count = capacity;
    fn(clock.get_time_value(), type, &limits.all, an.values.get(), an.count, am.values.get(), am.count,
       al.values.get(), al.count, ad.values.get(), ad.count, result.get(), &count, k_caldrix_class);
    add_frequencies(result.get(), count, capacity, out);
}

// The values are cast to RBC_PROTOCOL_LOOKUP, so their order must match that enumeration.
enum LOOKUP { LOOKUP_N, LOOKUP_PFD_L, LOOKUP_M, LOOKUP_PD_L };

bool protocol_lookup(LOOKUP kind, const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                     RBC_HSSI_PLL_TYPE type, int32_t protocol, int32_t n, int32_t m, int32_t pfd_l, bool auxiliary,
                     INT_VALUES* out) {
    bool ok = true;
    out->clear();
    // A protocol without rows is a success with an empty list, which callers must tell apart from
    // a false result.
    if (!rbc_caldrix_has_protocol_based_pll_rows(protocol)) return ok;
    // The two exported legality checks are passed as callbacks, along with `ok`, which they can
    // clear when limits cannot be obtained.
    return rbc_protocol_counter_rows(static_cast<RBC_PROTOCOL_LOOKUP>(kind), reference_clock, output_clock, type,
                                     protocol, n, m, pfd_l, auxiliary, rbc_caldrix_check_n_counter_legal,
                                     rbc_caldrix_check_vco_post_scale_legal, ok, out);
}

}  // namespace

extern "C" {

VX_EXPORT bool rbc_caldrix_get_supported_n_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                    RBC_HSSI_PLL_TYPE type, bool, INT_VALUES* out, int32_t fixed_m,
                                                    int32_t fixed_m_value) {
    out->clear();
    const LIMITS limits(type);
    const BIG_TIME zero = zero_mhz();
    INT_VALUES n, m, pfd_l, pd_l;
    // A nonzero fixed M value restricts N to the divider 1. The PFD maximum is taken from the
    // limits table, not from the timing lookup.
    rbc_caldrix_get_n_counter_candidates(reference_clock, &zero, &limits.record.pfd_max, type, &n, fixed_m_value != 0);
    rbc_caldrix_get_m_counter_candidates(type, &m);
    rbc_caldrix_get_pfd_l_counter_candidates(output_clock, type, true, &pfd_l, true);
    rbc_caldrix_get_pd_l_counter_candidates(type, &pd_l, true);
    // Unusable lists mean no supported value: the result is still true and the cleared output
    // stays empty.
    if (!lists_ready(type, {&n, &m, &pfd_l}, pd_l)) return true;
    const INT_ARRAY an(n), am(m), al(pfd_l), ad(pd_l);
    // The answers are a selection from the candidates, so a buffer of the candidates' length is
    // enough, and the same length bounds the copy below. The other counter searches size their
    // buffers in the same way.
    std::unique_ptr<int32_t[]> result(new int32_t[n.size()]);
    int32_t count = an.count;
    rbc_xj_hssi_pll_get_supported_n(reference_clock->get_time_value(), output_clock->get_time_value(), type,
                                    &limits.all, an.values.get(), an.count, am.values.get(), am.count,
                                    al.values.get(), al.count, ad.values.get(), ad.count, result.get(), &count,
                                    fixed_m != 0, fixed_m_value, k_caldrix_class);
    take_results(result.get(), count, an.count, out);
    return true;
}

VX_EXPORT bool rbc_caldrix_get_supported_pfd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                        RBC_HSSI_PLL_TYPE type, int32_t n, bool, INT_VALUES* out) {
    out->clear();
    const LIMITS limits(type);
    const BIG_TIME zero(0);
    // Both clocks must be positive; otherwise the answer is an empty list, returned as success
    // before any candidate is built.
    if (!(*reference_clock > zero) || !(*output_clock > zero)) return true;
    INT_VALUES m, pfd_l, pd_l;
    rbc_caldrix_get_m_counter_candidates(type, &m);
    rbc_caldrix_get_pfd_l_counter_candidates(output_clock, type, true, &pfd_l, true);
    rbc_caldrix_get_pd_l_counter_candidates(type, &pd_l, true);
    if (!lists_ready(type, {&m, &pfd_l}, pd_l)) return true;
    const INT_ARRAY am(m), al(pfd_l), ad(pd_l);
    std::unique_ptr<int32_t[]> result(new int32_t[pfd_l.size()]);
    int32_t count = al.count;
    // N is already chosen here and goes in as a single number; only M, PFD L and, for type 1, PD L
    // are still open.
    rbc_xj_hssi_pll_get_supported_pfd_vco_post_scale(reference_clock->get_time_value(), output_clock->get_time_value(),
                                                     type, &limits.six, am.values.get(), am.count, al.values.get(),
                                                     al.count, ad.values.get(), ad.count, n, result.get(), &count,
                                                     k_caldrix_class);
    take_results(result.get(), count, al.count, out);
    return true;
}

VX_EXPORT bool rbc_caldrix_get_supported_m_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                    RBC_HSSI_PLL_TYPE type, int32_t n, int32_t pfd_l, bool,
                                                    bool auxiliary, INT_VALUES* out, int32_t fixed_m,
                                                    int32_t fixed_m_value) {
    out->clear();
    const LIMITS limits(type);
    INT_VALUES m, pd_l;
    rbc_caldrix_get_m_counter_candidates(type, &m);
    rbc_caldrix_get_pd_l_counter_candidates(type, &pd_l, true);
    if (!lists_ready(type, {&m}, pd_l)) return true;
    const INT_ARRAY am(m), ad(pd_l);
    std::unique_ptr<int32_t[]> result(new int32_t[m.size()]);
    int32_t count = am.count;
    // With N and PFD L settled, only the M and PD L lists are passed. A fixed M does not shorten
    // the candidate list here; the flag and the value go to the library beside it.
    rbc_xj_hssi_pll_get_supported_m(reference_clock->get_time_value(), output_clock->get_time_value(), type,
                                    &limits.six, am.values.get(), am.count, ad.values.get(), ad.count, n, pfd_l,
                                    auxiliary ? 1 : 0, result.get(), &count, fixed_m != 0, fixed_m_value,
                                    k_caldrix_class);
    take_results(result.get(), count, am.count, out);
    return true;
}

VX_EXPORT bool rbc_caldrix_get_supported_pd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                       RBC_HSSI_PLL_TYPE type, int32_t n, int32_t m, int32_t pfd_l,
                                                       bool, bool auxiliary, INT_VALUES* out) {
    out->clear();
    const LIMITS limits(type);
    INT_VALUES pd_l;
    rbc_caldrix_get_pd_l_counter_candidates(type, &pd_l, true);
    if (pd_l.empty()) return true;
    const INT_ARRAY ad(pd_l);
    std::unique_ptr<int32_t[]> result(new int32_t[pd_l.size()]);
    int32_t count = ad.count;
    // The last step of the sequence: N, M and PFD L are given as numbers, so PD L is the only
    // list.
    rbc_xj_hssi_pll_get_supported_pd_vco_post_scale(reference_clock->get_time_value(), output_clock->get_time_value(),
                                                    type, &limits.six, ad.values.get(), ad.count, n, m, pfd_l,
                                                    auxiliary ? 1 : 0, result.get(), &count, k_caldrix_class);
    take_results(result.get(), count, ad.count, out);
    return true;
}

VX_EXPORT bool rbc_caldrix_get_supported_reference_clock_frequencies(bool output_valid, BIG_TIME output_clock,
                                                                     RBC_HSSI_PLL_TYPE type, bool, TIME_RANGES* out,
                                                                     int32_t fixed_m, int32_t fixed_m_value) {
    out->clear();
    const LIMITS limits(type);
    if (output_valid) {
        // The reference clock is what is being searched for, so an unset time takes its place when
        // the N candidates are built.
        const BIG_TIME none, zero = zero_mhz();
        INT_VALUES n, m, pfd_l, pd_l;
        rbc_caldrix_get_n_counter_candidates(&none, &zero, &limits.record.pfd_max, type, &n, fixed_m_value != 0);
        // A fixed M replaces the whole candidate list. For type 0 with fixed_m 1 and a value of
        // 40, N is {1}, M is {40} and PFD L has five entries, so the search covers 5 combinations
        // instead of 4960.
        if (fixed_m != 0)
            m.assign({fixed_m_value});
        else
            rbc_caldrix_get_m_counter_candidates(type, &m);
        rbc_caldrix_get_pfd_l_counter_candidates(&output_clock, type, true, &pfd_l, true);
        rbc_caldrix_get_pd_l_counter_candidates(type, &pd_l, true);
        frequency_search(rbc_xj_hssi_pll_get_supported_reference_clock_frequency, output_clock, type, limits, n, m,
                         pfd_l, pd_l, out);
    } else {
        TIME_RANGES ranges;
        rbc_caldrix_add_pll_ref_clock_range(type, MHZ, &ranges);
        for (const auto& r : ranges) {
            bool held = false;
            // A range counts as held only if both ends are equal; overlapping ranges are kept side
            // by side.
            for (const auto& o : *out) held = held || (o.first == r.first && o.second == r.second);
            if (!held) out->push_back(r);
        }
    }
    return true;
}

VX_EXPORT bool rbc_caldrix_get_supported_output_clock_frequencies(bool reference_valid, BIG_TIME reference_clock,
                                                                  RBC_HSSI_PLL_TYPE type, bool, TIME_RANGES* out,
                                                                  bool frequency, bool data_rate) {
    out->clear();
    const LIMITS limits(type);
    // Results are gathered here first, because the data rates are derived from the frequencies and
    // must not be derived from entries already in `out`.
    TIME_RANGES working;
    if (reference_valid) {
        const BIG_TIME none, zero = zero_mhz();
        INT_VALUES n, m, pfd_l, pd_l;
        rbc_caldrix_get_n_counter_candidates(&reference_clock, &zero, &limits.record.pfd_max, type, &n, false);
        rbc_caldrix_get_m_counter_candidates(type, &m);
        // The output clock is unknown, so an unset time is passed; for type 2 that offers the PFD
        // L values 16, 8, 4 and 2.
        rbc_caldrix_get_pfd_l_counter_candidates(&none, type, true, &pfd_l, true);
        rbc_caldrix_get_pd_l_counter_candidates(type, &pd_l, true);
        frequency_search(rbc_xj_hssi_pll_get_supported_output_clock_frequency, reference_clock, type, limits, n, m,
                         pfd_l, pd_l, &working);
    } else {
        // The output clock range of the limits, as frequencies in MHz like the found ones (a bare
        // count would have no data rate).
        BIG_TIME low = limits.record.output_clock_min, high = limits.record.output_clock_max;
        rbc_caldrix_convert_time_unit(&low, MHZ);
        rbc_caldrix_convert_time_unit(&high, MHZ);
        working.push_back({low, high});
    }
    if (working.empty()) return true;
    // Equal flags ask for both forms, so passing neither has the same effect as passing both. With
    // frequency true and data_rate false, only the frequencies are returned.
    const bool both = frequency == data_rate;
    if (frequency || both) out->insert(out->end(), working.begin(), working.end());
    if (data_rate || both) rbc_caldrix_convert_ranges_to_data_rate(&working, out);
    return true;
}

VX_EXPORT bool rbc_caldrix_check_n_counter_legal(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                 RBC_HSSI_PLL_TYPE type, int32_t n, bool* ok) {
    // `ok` is only ever combined with &=, so the caller has to start it as true, and a failure
    // noted earlier is kept. A false result with `ok` cleared means that the limits could not be
    // obtained, not that N is illegal.
    TIME_RANGES references, pfds;
    *ok &= rbc_caldrix_add_pll_ref_clock_range(type, MHZ, &references);
    *ok &= rbc_caldrix_add_pll_pfd_range(type, MHZ, &pfds);
    // Only type 1 looks up a real PPM clock maximum; the other types pass 0 MHz.
    BIG_TIME ppm("0 Mhz", true);
    if (type == 1) *ok &= rbc_caldrix_get_pll_ppm_clock_max(type, MHZ, &ppm);
    // Stays false when a lookup failed or `ok` was already false on entry. The two add functions
    // supply one range each, so the loops below make a single library call.
    bool legal = false;
    if (*ok)
        for (const auto& r : references)
            for (const auto& p : pfds)
                legal = rbc_xj_hssi_pll_check_n_is_legal(reference_clock->get_time_value(),
                                                         output_clock->get_time_value(), r.first.get_time_value(),
                                                         r.second.get_time_value(), p.first.get_time_value(),
                                                         p.second.get_time_value(), ppm.get_time_value(), type,
                                                         n) == 1;
    return legal;
}

VX_EXPORT bool rbc_caldrix_check_vco_post_scale_legal(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                      RBC_HSSI_PLL_TYPE type, int32_t n, int32_t m, int32_t pfd_l,
                                                      int32_t pd_l, bool, bool auxiliary, bool* ok) {
    const LIMITS limits(type);
    *ok &= true;
    const BIG_TIME zero("0", true);
    // A VCO limit of zero leaves nothing to check against, so the combination is rejected without
    // calling the library.
    if (limits.record.vco_min == zero || limits.record.vco_max == zero) return false;
    const RBC_HSSI_PLL_LIMITS& l = limits.record;
    // This function takes the limits one by one and with the VCO and its band before the output
    // clock, whereas LIMITS::six starts with the output clock. Only a result of exactly 1 counts
    // as legal.
    return rbc_xj_hssi_pll_check_vco_post_scale_is_legal(
               reference_clock->get_time_value(), output_clock->get_time_value(), l.vco_min.get_time_value(),
               l.vco_max.get_time_value(), l.vco_band1_min.get_time_value(), l.vco_band1_max.get_time_value(),
               l.output_clock_min.get_time_value(), l.output_clock_max.get_time_value(), type, n, m, pfd_l, pd_l,
               auxiliary ? 1 : 0, k_caldrix_class) == 1;
}

VX_EXPORT bool rbc_caldrix_get_protocol_n_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                   RBC_HSSI_PLL_TYPE type, int32_t protocol, INT_VALUES* out) {
    // The zeros fill the places of N, M and PFD L, none of which is chosen yet at this first step.
    // The wrappers below replace them one at a time.
    return protocol_lookup(LOOKUP_N, reference_clock, output_clock, type, protocol, 0, 0, 0, false, out);
}

VX_EXPORT bool rbc_caldrix_get_protocol_pfd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                       RBC_HSSI_PLL_TYPE type, int32_t protocol, int32_t n,
                                                       INT_VALUES* out) {
    return protocol_lookup(LOOKUP_PFD_L, reference_clock, output_clock, type, protocol, n, 0, 0, false, out);
}

VX_EXPORT bool rbc_caldrix_get_protocol_m_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                   RBC_HSSI_PLL_TYPE type, int32_t protocol, int32_t n, int32_t pfd_l,
                                                   bool auxiliary, INT_VALUES* out) {
    // PFD L is settled before M, so M is the one place that still holds 0 here.
    return protocol_lookup(LOOKUP_M, reference_clock, output_clock, type, protocol, n, 0, pfd_l, auxiliary, out);
}

VX_EXPORT bool rbc_caldrix_get_protocol_pd_l_counters(const BIG_TIME* reference_clock, const BIG_TIME* output_clock,
                                                      RBC_HSSI_PLL_TYPE type, int32_t protocol, int32_t n, int32_t m,
                                                      int32_t pfd_l, bool auxiliary, INT_VALUES* out) {
    // All three earlier counters are known at this point, and each is passed on.
    return protocol_lookup(LOOKUP_PD_L, reference_clock, output_clock, type, protocol, n, m, pfd_l, auxiliary, out);
}

}  // extern "C"
