// The PLL arithmetic behind the clockrules functions, with their script and log.
#include "clockrules.h"

#include <algorithm>
#include <map>

namespace {

// An answer set for one function. `values` stand in for the computed ones and are still cut to the
// caller's capacity, while `count` is reported as given, so a script with two values and a count
// of 5 writes two entries and reports 5.
struct SCRIPTED {
    int answer;
    std::vector<int64_t> values;
    int32_t count;
};

// `results` is keyed by the name a call is logged under, so a Caldrix function and the function it
// runs have separate scripts. `calls` keeps the order in which the calls were logged.
struct SCRIPT {
    std::map<std::string, SCRIPTED> results;
    std::vector<CLOCKRULES_FAKE::CALL> calls;
};

// The object is created on first use and not deleted, so it stays usable while other static
// objects are being destroyed. Nothing locks its contents.
SCRIPT& script() {
    static SCRIPT* s = new SCRIPT();
    return *s;
}

// While set, a call logs and finds its script under this name: the Caldrix
// functions run the same arithmetic under their own names.
const char*& alias() {
    // The pointer is kept without copying the text, so the name must outlive the call; the Caldrix
    // functions pass string literals.
    static const char* a = nullptr;
    return a;
}
const char* name_of(const char* function) { return alias() ? alias() : function; }

// The log of one call, built argument by argument.
class LOG {
public:
    // The name is resolved here, so the alias has to be set before the LOG is built.
    explicit LOG(const char* function) { m_call.function = name_of(function); }
    // A single value is logged as a list of one, so that scalars and arrays share one argument
    // sequence.
    LOG& v(int64_t x) {
        m_call.args.push_back({x});
        return *this;
    }
    // A null pointer and a count of zero or below both log an empty list, so the log does not tell
    // them apart.
    LOG& list(const int32_t* a, int32_t count) {
        std::vector<int64_t> out;
        for (int32_t i = 0; a && i < count; ++i) out.push_back(a[i]);
        m_call.args.push_back(out);
        return *this;
    }
    LOG& limits(const int64_t* a, int count) {
        m_call.args.push_back(a ? std::vector<int64_t>(a, a + count) : std::vector<int64_t>());
        return *this;
    }
    // The entry is appended when the LOG is destroyed. The functions below use it as a temporary,
    // so the call is in the log at the end of that statement, before any arithmetic runs and
    // before `finish` overwrites the count.
    ~LOG() { script().calls.push_back(m_call); }

private:
    CLOCKRULES_FAKE::CALL m_call;
};

// The six limits (from an eleven-limit array they start at field 3).
struct LIMITS {
    // The second VCO band counts only when `band1_max` is above zero; the PFD range counts only
    // when `has_pfd` is set, which `eleven` does and `six` does not.
    int64_t out_min, out_max, vco_min, vco_max, band1_min, band1_max;
    bool has_pfd = false;
    int64_t pfd_min = 0, pfd_max = 0;
};

LIMITS six(const int64_t (*l)[6]) { return {(*l)[0], (*l)[1], (*l)[2], (*l)[3], (*l)[4], (*l)[5]}; }
// Fields 3 to 8 are the six common limits and 9 and 10 the PFD range. Fields 0 and 1, the
// reference clock range, are not carried over; the reference clock search reads them from the
// array itself.
LIMITS eleven(const int64_t (*l)[11]) {
    LIMITS r{(*l)[3], (*l)[4], (*l)[5], (*l)[6], (*l)[7], (*l)[8]};
    r.has_pfd = true;
    r.pfd_min = (*l)[9];
    r.pfd_max = (*l)[10];
    return r;
}

// Both ends belong to the range, and a range with low above high accepts nothing.
bool within(int64_t x, int64_t low, int64_t high) { return x >= low && x <= high; }

// x * y when it fits in 63 bits and both are positive, else -1.
int64_t product(int64_t x, int64_t y) {
    // Dividing the maximum by y tests for overflow without causing it. A zero factor also gives
    // -1, so a PFD frequency truncated to zero is rejected by the callers' test for a negative
    // product.
    if (x <= 0 || y <= 0 || x > INT64_MAX / y) return -1;
    return x * y;
}

bool vco_fits(int64_t vco, const LIMITS& l) {
    // The -1 of an overflowed product must be refused before the ranges are looked at, since a
    // range with a negative lower end could contain it.
    if (vco < 0) return false;
    return within(vco, l.vco_min, l.vco_max) || (l.band1_max > 0 && within(vco, l.band1_min, l.band1_max));
}

// The core test for one set of counters: PFD = reference / N, clock = PFD x M, VCO = clock x L.
// With 100 MHz, N 1, M 50 and L 2 the clock is 5 GHz and the VCO 10 GHz. The output limits are not
// tested here; callers that need them do so themselves.
bool fits(int64_t reference, int64_t output, int32_t n, int32_t m, int32_t pfd_l, const LIMITS& l) {
    if (n <= 0 || m <= 0 || pfd_l <= 0 || reference <= 0) return false;
    // Whole-number division drops the remainder: 100000000 / 3 is 33333333, and with M 3 the clock
    // becomes 99999999, which does not match a requested 100000000.
    const int64_t pfd = reference / n;
    if (l.has_pfd && !within(pfd, l.pfd_min, l.pfd_max)) return false;
    const int64_t clock = product(pfd, m);
    if (clock < 0 || !vco_fits(product(clock, pfd_l), l)) return false;
    // An output of 0 means that no frequency is requested, so any clock that passed the limits is
    // accepted. Otherwise the match is exact to the Hz, with no tolerance.
    return output == 0 || output == clock;
}

// The PD L counter divides the clock, and the quotient, rounded down, must lie in the output
// range: 5 GHz with PD L 2 is tested as 2.5 GHz. The zero test comes first to protect the
// division.
bool pd_fits(int64_t clock, int32_t pd_l, const LIMITS& l) {
    return pd_l > 0 && within(clock / pd_l, l.out_min, l.out_max);
}

// Writes the found values up to the capacity and their count, or what the
// script gives in their place.
template <class T>
int finish(const char* function, const std::vector<int64_t>& found, T* result, int32_t* result_count) {
    // `*result_count` is read as the capacity of `result` on entry and replaced by the count on
    // return. A null pointer or a negative value gives capacity 0, so nothing is written.
    const int32_t capacity = result_count ? std::max<int32_t>(*result_count, 0) : 0;
    const auto it = script().results.find(name_of(function));
    const std::vector<int64_t>& values = it != script().results.end() ? it->second.values : found;
    int32_t written = 0;
    // Values beyond the capacity are dropped without a sign in the answer: three found values with
    // a capacity of 2 write the first two and report 2. A null `result` writes none.
    for (; written < capacity && written < static_cast<int32_t>(values.size()) && result; ++written)
        result[written] = static_cast<T>(values[static_cast<std::size_t>(written)]);
    if (result_count) *result_count = it != script().results.end() ? it->second.count : written;
    // Without a script the answer is 1 even when nothing was found; an empty result shows only in
    // the count.
    return it != script().results.end() ? it->second.answer : 1;
}

// For the checks that return a verdict and no array: a script replaces the verdict, and its values
// and count play no part.
int answer_of(const char* function, int computed) {
    const auto it = script().results.find(name_of(function));
    return it != script().results.end() ? it->second.answer : computed;
}

// A null array gives an empty list whatever its count, so the loops over it do not run.
std::vector<int32_t> as_list(const int32_t* a, int32_t count) {
    std::vector<int32_t> v;
    for (int32_t i = 0; a && i < count; ++i) v.push_back(a[i]);
    return v;
}

// PD L values when the list is empty: none asked (1 stands for no PD path).
std::vector<int32_t> pd_list(const int32_t* a, int32_t count) {
    std::vector<int32_t> v = as_list(a, count);
    // Without this entry an empty PD list would stop the nested frequency searches from running
    // their innermost loop, and they would find nothing.
    if (v.empty()) v.push_back(1);
    return v;
}

// Runs one call under a Caldrix name; with `ends_with_class` its logged
// arguments end with the family class (3), the restrict flag dropped.
class CALDRIX_CALL {
public:
    // Must be alive during the whole inner call, because both the log entry and the script lookup
    // resolve their name through the alias.
    CALDRIX_CALL(const char* name, bool ends_with_class) : m_ends_with_class(ends_with_class) { alias() = name; }
    ~CALDRIX_CALL() {
        // The alias is cleared, not restored to an earlier one, so these objects must not be
        // nested.
        alias() = nullptr;
        // Relies on the newest log entry being this call's own, and on the restrict flag being the
        // last argument that the inner function logs. A change to that order would drop another
        // argument.
        if (m_ends_with_class && !script().calls.empty()) script().calls.back().args.pop_back();
    }
    // A copy would clear the alias early and remove a second argument from the log.
    CALDRIX_CALL(const CALDRIX_CALL&) = delete;
    CALDRIX_CALL& operator=(const CALDRIX_CALL&) = delete;

private:
    bool m_ends_with_class;
};

}  // namespace

extern "C" {

// Keeps each N for which at least one pair of M and L values passes `fits`. For 100 MHz in and 5
// GHz out with M 50, N 1 matches, but N 2 gives 50 MHz x 50 = 2.5 GHz and is left out. The type
// and the PD list are logged but do not affect the result.
int rbc_hssi_pll_get_supported_n(int64_t ref, int64_t out, int32_t type, const int64_t (*limits)[11],
                                 const int32_t* n, int32_t nc, const int32_t* m, int32_t mc, const int32_t* pfd,
                                 int32_t pfdc, const int32_t* pd, int32_t pdc, int32_t* result, int32_t* count,
                                 bool fixed_m, int32_t fixed_m_value, int32_t family_class, bool restrict_flag) {
    // The count logged here is the caller's capacity, with -1 for a null pointer.
    LOG("rbc_hssi_pll_get_supported_n").v(ref).v(out).v(type).limits(limits ? *limits : nullptr, 11).list(n, nc)
        .list(m, mc).list(pfd, pfdc).list(pd, pdc).v(count ? *count : -1).v(fixed_m).v(fixed_m_value)
        .v(family_class).v(restrict_flag);
    std::vector<int64_t> found;
    // A fixed M replaces the whole list, so `m` may then be null or empty.
    const std::vector<int32_t> ms = fixed_m ? std::vector<int32_t>{fixed_m_value} : as_list(m, mc);
    // Null limits find nothing, yet the call still goes through `finish`, so the count is written
    // and a script still applies.
    if (limits)
        for (int32_t nv : as_list(n, nc)) {
            bool ok = false;
            // Once a pair fits, the `||` skips further tests, so an N is found once however many
            // pairs suit it. An N listed twice is still found twice.
            for (int32_t mv : ms)
                for (int32_t lv : as_list(pfd, pfdc)) ok = ok || fits(ref, out, nv, mv, lv, eleven(limits));
            if (ok) found.push_back(nv);
        }
    return finish("rbc_hssi_pll_get_supported_n", found, result, count);
}

// Here N is already chosen, and the search keeps each L for which some M fits. The six limits
// carry no PFD range, so the PFD frequency is not checked again.
int rbc_hssi_pll_get_supported_pfd_vco_post_scale(int64_t ref, int64_t out, int32_t type, const int64_t (*limits)[6],
                                                  const int32_t* m, int32_t mc, const int32_t* pfd, int32_t pfdc,
                                                  const int32_t* pd, int32_t pdc, int32_t n, int32_t* result,
                                                  int32_t* count, int32_t family_class, bool restrict_flag) {
    LOG("rbc_hssi_pll_get_supported_pfd_vco_post_scale").v(ref).v(out).v(type).limits(limits ? *limits : nullptr, 6)
        .list(m, mc).list(pfd, pfdc).list(pd, pdc).v(n).v(count ? *count : -1).v(family_class).v(restrict_flag);
    std::vector<int64_t> found;
    if (limits)
        for (int32_t lv : as_list(pfd, pfdc)) {
            bool ok = false;
            for (int32_t mv : as_list(m, mc)) ok = ok || fits(ref, out, n, mv, lv, six(limits));
            if (ok) found.push_back(lv);
        }
    return finish("rbc_hssi_pll_get_supported_pfd_vco_post_scale", found, result, count);
}

// N and L are both given, so each M is tested alone. With an exact output requested, distinct M
// values cannot both match, since the clock is PFD x M.
int rbc_hssi_pll_get_supported_m(int64_t ref, int64_t out, int32_t type, const int64_t (*limits)[6], const int32_t* m,
                                 int32_t mc, const int32_t* pd, int32_t pdc, int32_t n, int32_t pfd_l,
                                 int32_t auxiliary, int32_t* result, int32_t* count, bool fixed_m,
                                 int32_t fixed_m_value, int32_t family_class, bool restrict_flag) {
    LOG("rbc_hssi_pll_get_supported_m").v(ref).v(out).v(type).limits(limits ? *limits : nullptr, 6).list(m, mc)
        .list(pd, pdc).v(n).v(pfd_l).v(auxiliary).v(count ? *count : -1).v(fixed_m).v(fixed_m_value)
        .v(family_class).v(restrict_flag);
    std::vector<int64_t> found;
    // A fixed M is a candidate like the others: it is returned only if it fits, and the list is
    // then ignored.
    if (limits)
        for (int32_t mv : fixed_m ? std::vector<int32_t>{fixed_m_value} : as_list(m, mc))
            if (fits(ref, out, n, mv, pfd_l, six(limits))) found.push_back(mv);
    return finish("rbc_hssi_pll_get_supported_m", found, result, count);
}

// The one list function where the PD values enter the arithmetic. With a 5 GHz clock and an output
// range of 2 to 3 GHz, PD L 2 is kept and PD L 1 is not.
int rbc_hssi_pll_get_supported_pd_vco_post_scale(int64_t ref, int64_t out, int32_t type, const int64_t (*limits)[6],
                                                 const int32_t* pd, int32_t pdc, int32_t n, int32_t m, int32_t pfd_l,
                                                 int32_t auxiliary, int32_t* result, int32_t* count,
                                                 int32_t family_class, bool restrict_flag) {
    LOG("rbc_hssi_pll_get_supported_pd_vco_post_scale").v(ref).v(out).v(type).limits(limits ? *limits : nullptr, 6)
        .list(pd, pdc).v(n).v(m).v(pfd_l).v(auxiliary).v(count ? *count : -1).v(family_class).v(restrict_flag);
    std::vector<int64_t> found;
    // The clock does not depend on PD L, so it is tested once before the loop. Passing also means
    // that N is above zero and the product below is valid.
    if (limits && fits(ref, out, n, m, pfd_l, six(limits)))
        for (int32_t pv : as_list(pd, pdc))
            if (pd_fits(product(ref / n, m), pv, six(limits))) found.push_back(pv);
    return finish("rbc_hssi_pll_get_supported_pd_vco_post_scale", found, result, count);
}

// Works backwards from the output: reference = output x N / M. For 5 GHz, N 2 and M 50 that is 200
// MHz. Results follow the loop order, neither sorted nor freed of duplicates, and each match is
// repeated for each PD entry.
int rbc_hssi_pll_get_supported_reference_clock_frequency(int64_t out, int32_t type, const int64_t (*limits)[11],
                                                         const int32_t* n, int32_t nc, const int32_t* m, int32_t mc,
                                                         const int32_t* pfd, int32_t pfdc, const int32_t* pd,
                                                         int32_t pdc, int64_t* result, int32_t* count,
                                                         int32_t family_class, bool restrict_flag) {
    LOG("rbc_hssi_pll_get_supported_reference_clock_frequency").v(out).v(type)
        .limits(limits ? *limits : nullptr, 11).list(n, nc).list(m, mc).list(pfd, pfdc).list(pd, pdc)
        .v(count ? *count : -1).v(family_class).v(restrict_flag);
    std::vector<int64_t> found;
    if (limits)
        for (int32_t nv : as_list(n, nc))
            for (int32_t mv : as_list(m, mc))
                for (int32_t lv : as_list(pfd, pfdc))
                    for (int32_t pv : pd_list(pd, pdc)) {
                        (void)pv;
                        const int64_t scaled = product(out, nv);
                        // An M that does not divide the scaled value would need a fraction of a Hz
                        // and is skipped. The test for M above zero must stand before the
                        // remainder.
                        if (scaled < 0 || mv <= 0 || scaled % mv != 0) continue;
                        const int64_t ref = scaled / mv;
                        // The forward test is still needed because the reference must also divide
                        // by N: output 10, N 2, M 4 gives reference 5, but 5 / 2 rounds to 2 and 2
                        // x 4 is 8, so it is refused.
                        if (within(ref, (*limits)[0], (*limits)[1]) && fits(ref, out, nv, mv, lv, eleven(limits)))
                            found.push_back(ref);
                    }
    return finish("rbc_hssi_pll_get_supported_reference_clock_frequency", found, result, count);
}

// Runs the counters forward and collects each clock inside the limits. With 100 MHz, N 1 and M 25
// or 50 the candidates are 2.5 and 5 GHz. Equal clocks from different counters, and one copy per
// PD entry, all take up capacity.
int rbc_hssi_pll_get_supported_output_clock_frequency(int64_t ref, int32_t type, const int64_t (*limits)[11],
                                                      const int32_t* n, int32_t nc, const int32_t* m, int32_t mc,
                                                      const int32_t* pfd, int32_t pfdc, const int32_t* pd,
                                                      int32_t pdc, int64_t* result, int32_t* count,
                                                      int32_t family_class, bool restrict_flag) {
    LOG("rbc_hssi_pll_get_supported_output_clock_frequency").v(ref).v(type).limits(limits ? *limits : nullptr, 11)
        .list(n, nc).list(m, mc).list(pfd, pfdc).list(pd, pdc).v(count ? *count : -1).v(family_class)
        .v(restrict_flag);
    std::vector<int64_t> found;
    if (limits)
        for (int32_t nv : as_list(n, nc))
            for (int32_t mv : as_list(m, mc))
                for (int32_t lv : as_list(pfd, pfdc))
                    for (int32_t pv : pd_list(pd, pdc)) {
                        (void)pv;
                        // Output 0 turns off the match with a requested frequency and leaves the
                        // PFD and VCO tests.
                        if (!fits(ref, 0, nv, mv, lv, eleven(limits))) continue;
                        const int64_t clock = product(ref / nv, mv);
                        // Fields 3 and 4 are the output range, which `fits` does not test.
                        if (within(clock, (*limits)[3], (*limits)[4])) found.push_back(clock);
                    }
    return finish("rbc_hssi_pll_get_supported_output_clock_frequency", found, result, count);
}

int rbc_hssi_pll_check_vco_post_scale_is_legal(int64_t ref, int64_t out, int64_t vco_min, int64_t vco_max,
                                               int64_t band1_min, int64_t band1_max, int64_t out_min, int64_t out_max,
                                               int32_t type, int32_t n, int32_t m, int32_t pfd_l, int32_t pd_l,
                                               bool auxiliary, int32_t family_class, bool restrict_flag) {
    LOG("rbc_hssi_pll_check_vco_post_scale_is_legal").v(ref).v(out).v(vco_min).v(vco_max).v(band1_min).v(band1_max)
        .v(out_min).v(out_max).v(type).v(n).v(m).v(pfd_l).v(pd_l).v(auxiliary).v(family_class).v(restrict_flag);
    // The limits arrive with the VCO ranges first, while LIMITS starts with the output range, so
    // the order here matters. The PFD range stays off.
    const LIMITS l{out_min, out_max, vco_min, vco_max, band1_min, band1_max};
    // `fits` must come first: it refuses N of zero or below before the division on the right. The
    // clock is compared with the output range undivided; PD L is only logged.
    const bool legal = fits(ref, out, n, m, pfd_l, l) && within(product(ref / n, m), out_min, out_max);
    return answer_of("rbc_hssi_pll_check_vco_post_scale_is_legal", legal ? 1 : 0);
}

// Tests N against the reference and PFD ranges alone; the output and the type are only logged.
int rbc_hssi_pll_check_n_is_legal(int64_t ref, int64_t out, int64_t ref_min, int64_t ref_max, int64_t pfd_min,
                                  int64_t pfd_max, int64_t ppm_clock_max, int32_t type, int32_t n) {
    LOG("rbc_hssi_pll_check_n_is_legal").v(ref).v(out).v(ref_min).v(ref_max).v(pfd_min).v(pfd_max)
        .v(ppm_clock_max).v(type).v(n);
    // N above zero is tested first to protect the divisions. A `ppm_clock_max` of zero or below
    // means no cap; with a cap of 20 MHz, 100 MHz and N 4 fail because 25 MHz exceeds it.
    const bool legal = n > 0 && within(ref, ref_min, ref_max) && within(ref / n, pfd_min, pfd_max) &&
                       (ppm_clock_max <= 0 || ref / n <= ppm_clock_max);
    return answer_of("rbc_hssi_pll_check_n_is_legal", legal ? 1 : 0);
}

// The Caldrix functions: the same arithmetic, each call ending with the constant 3.
int rbc_xj_hssi_pll_get_supported_n(int64_t ref, int64_t out, int32_t type, const int64_t (*limits)[11],
                                    const int32_t* n, int32_t nc, const int32_t* m, int32_t mc, const int32_t* pfd,
                                    int32_t pfdc, const int32_t* pd, int32_t pdc, int32_t* result, int32_t* count,
                                    bool fixed_m, int32_t fixed_m_value, int32_t family_class) {
    CALDRIX_CALL as("rbc_xj_hssi_pll_get_supported_n", true);
    // The returned value is computed before `as` is destroyed, so the script is looked up under
    // the Caldrix name. The trailing false is the restrict flag that the destructor takes off the
    // log.
    return rbc_hssi_pll_get_supported_n(ref, out, type, limits, n, nc, m, mc, pfd, pfdc, pd, pdc, result, count,
                                        fixed_m, fixed_m_value, family_class, false);
}

int rbc_xj_hssi_pll_get_supported_pfd_vco_post_scale(int64_t ref, int64_t out, int32_t type,
                                                     const int64_t (*limits)[6], const int32_t* m, int32_t mc,
                                                     const int32_t* pfd, int32_t pfdc, const int32_t* pd,
                                                     int32_t pdc, int32_t n, int32_t* result, int32_t* count,
                                                     int32_t family_class) {
    CALDRIX_CALL as("rbc_xj_hssi_pll_get_supported_pfd_vco_post_scale", true);
    return rbc_hssi_pll_get_supported_pfd_vco_post_scale(ref, out, type, limits, m, mc, pfd, pfdc, pd, pdc, n, result,
                                                         count, family_class, false);
}

int rbc_xj_hssi_pll_get_supported_m(int64_t ref, int64_t out, int32_t type, const int64_t (*limits)[6],
                                    const int32_t* m, int32_t mc, const int32_t* pd, int32_t pdc, int32_t n,
                                    int32_t pfd_l, int32_t auxiliary, int32_t* result, int32_t* count, bool fixed_m,
                                    int32_t fixed_m_value, int32_t family_class) {
    CALDRIX_CALL as("rbc_xj_hssi_pll_get_supported_m", true);
    return rbc_hssi_pll_get_supported_m(ref, out, type, limits, m, mc, pd, pdc, n, pfd_l, auxiliary, result, count,
                                        fixed_m, fixed_m_value, family_class, false);
}

int rbc_xj_hssi_pll_get_supported_pd_vco_post_scale(int64_t ref, int64_t out, int32_t type,
                                                    const int64_t (*limits)[6], const int32_t* pd, int32_t pdc,
                                                    int32_t n, int32_t m, int32_t pfd_l, int32_t auxiliary,
                                                    int32_t* result, int32_t* count, int32_t family_class) {
    CALDRIX_CALL as("rbc_xj_hssi_pll_get_supported_pd_vco_post_scale", true);
    return rbc_hssi_pll_get_supported_pd_vco_post_scale(ref, out, type, limits, pd, pdc, n, m, pfd_l, auxiliary,
                                                        result, count, family_class, false);
}

int rbc_xj_hssi_pll_get_supported_reference_clock_frequency(int64_t out, int32_t type, const int64_t (*limits)[11],
                                                            const int32_t* n, int32_t nc, const int32_t* m,
                                                            int32_t mc, const int32_t* pfd, int32_t pfdc,
                                                            const int32_t* pd, int32_t pdc, int64_t* result,
                                                            int32_t* count, int32_t family_class) {
    CALDRIX_CALL as("rbc_xj_hssi_pll_get_supported_reference_clock_frequency", true);
    return rbc_hssi_pll_get_supported_reference_clock_frequency(out, type, limits, n, nc, m, mc, pfd, pfdc, pd, pdc,
                                                                result, count, family_class, false);
}

int rbc_xj_hssi_pll_get_supported_output_clock_frequency(int64_t ref, int32_t type, const int64_t (*limits)[11],
                                                         const int32_t* n, int32_t nc, const int32_t* m, int32_t mc,
                                                         const int32_t* pfd, int32_t pfdc, const int32_t* pd,
                                                         int32_t pdc, int64_t* result, int32_t* count,
                                                         int32_t family_class) {
    CALDRIX_CALL as("rbc_xj_hssi_pll_get_supported_output_clock_frequency", true);
    return rbc_hssi_pll_get_supported_output_clock_frequency(ref, type, limits, n, nc, m, mc, pfd, pfdc, pd, pdc,
                                                             result, count, family_class, false);
}

int rbc_xj_hssi_pll_check_vco_post_scale_is_legal(int64_t ref, int64_t out, int64_t vco_min, int64_t vco_max,
                                                  int64_t band1_min, int64_t band1_max, int64_t out_min,
                                                  int64_t out_max, int32_t type, int32_t n, int32_t m, int32_t pfd_l,
                                                  int32_t pd_l, int32_t auxiliary, int32_t family_class) {
    CALDRIX_CALL as("rbc_xj_hssi_pll_check_vco_post_scale_is_legal", true);
    // The auxiliary value is reduced to a boolean, so the log shows 1 for any non-zero input.
    return rbc_hssi_pll_check_vco_post_scale_is_legal(ref, out, vco_min, vco_max, band1_min, band1_max, out_min,
                                                      out_max, type, n, m, pfd_l, pd_l, auxiliary != 0, family_class,
                                                      false);
}

int rbc_xj_hssi_pll_check_n_is_legal(int64_t ref, int64_t out, int64_t ref_min, int64_t ref_max, int64_t pfd_min,
                                     int64_t pfd_max, int64_t ppm_clock_max, int32_t type, int32_t n) {
    // The N check logs neither a family class nor a restrict flag, so nothing may be removed from
    // its log entry.
    CALDRIX_CALL as("rbc_xj_hssi_pll_check_n_is_legal", false);
    return rbc_hssi_pll_check_n_is_legal(ref, out, ref_min, ref_max, pfd_min, pfd_max, ppm_clock_max, type, n);
}

}  // extern "C"

// Drops scripts as well as the log; without it a scripted answer stays in force for all later
// calls of that function.
void CLOCKRULES_FAKE::reset() {
    script().results.clear();
    script().calls.clear();
}

void CLOCKRULES_FAKE::set_result(const std::string& function, int answer, const std::vector<int64_t>& values,
                                 int32_t count) {
    // Replaces an earlier script for the same name. The name is not checked, and a misspelt one
    // simply matches no call.
    script().results[function] = {answer, values, count};
}

// Returns the live log, not a copy: later calls extend it, which can invalidate references to its
// entries, and a reset empties it.
const std::vector<CLOCKRULES_FAKE::CALL>& CLOCKRULES_FAKE::calls() { return script().calls; }

// Keeps the scripts, so the calls of a setup phase can be dropped without losing the scripted
// answers.
void CLOCKRULES_FAKE::clear_calls() { script().calls.clear(); }
