// The transmit clock generation block getters bound by name against the same
// steps inline (the X1 selector lists and the bonded output's records), and
// the Caldrix CDR reference-clock search against one library call on
// prebuilt arrays with each result's conversion and coverage test inline.
#include <dlfcn.h>

#include <algorithm>

#include <cstdlib>
#include <vector>

#include "clockrules.h"
#include "rbc_caldrix_hssi_util.h"
#include "rbc_cgb_bonded_maps.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rbc_hssi_util.h"
#include "vx_bench_ratio.h"

namespace {

// Bound by name and called through the engine's prototype by the harness's
// one by-name call.
using rbctest::GETTER;

GETTER bind(const char* name) {
    static void* handle = dlopen(RBC_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) std::abort();
    const GETTER g(dlsym(handle, name));
    if (!g) std::abort();
    return g;
}

constexpr int k_calls = 1024;
const unsigned char k_flags[7] = {0, 0, 0, 0, 0, 0, 0};

template <class T>
bool same_item(const T& a, const T& b) {
    return a == b;
}
bool same_item(const ATOM_PORT_DEST& a, const ATOM_PORT_DEST& b) {
    return a.connect_kind == b.connect_kind && a.atom_type == b.atom_type && a.port_type == b.port_type &&
           a.port_index == b.port_index;
}

// The getter's answer and values against the baseline's, once before the
// timing: a baseline that answers otherwise measures other work.
template <class V>
bool same_answer(benchmark::State& state, bool got, const V& got_values, bool expected, const V& expected_values) {
    const bool same = got_values.size() == expected_values.size() &&
                      std::equal(got_values.begin(), got_values.end(), expected_values.begin(),
                                 [](const auto& a, const auto& b) { return same_item(a, b); });
    if (got != expected || got_values.empty() || !same) {
        state.SkipWithError("the baseline does not give the getter's answer");
        return false;
    }
    return true;
}

// ---- X1 selector -----------------------------------------------------------------

struct X1_VALUES {
    int32_t value, mode_a, mode_b;
    bool value_valid, mode_a_valid, mode_b_valid;
};
const X1_VALUES k_x1{0, 1, 0, true, true, false};

bool x1_inline(const X1_VALUES* p, const unsigned char* flags, RBC_LEGAL_VALUES<int32_t>* v);

void BM_x1_selector_dlsym(benchmark::State& state) {
    const GETTER g = bind("rbc_get_veltorv_hssi_pma_tx_cgb_x1_clock_source_sel_veltorv_hssi_config_legal_values");
    RBC_LEGAL_VALUES<int32_t> v;
    v.reserve(64);
    {
        RBC_LEGAL_VALUES<int32_t> expected;
        const bool got = g(2, &k_x1, nullptr, nullptr, k_flags, nullptr, &v);
        if (!same_answer(state, got, v, x1_inline(&k_x1, k_flags, &expected), expected)) return;
    }
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(g(2, &k_x1, nullptr, nullptr, k_flags, nullptr, &v));
        }
}

__attribute__((noinline)) bool x1_inline(const X1_VALUES* p, const unsigned char* flags, RBC_LEGAL_VALUES<int32_t>* v) {
    static const int32_t single[] = {4, 3, 1, 2, 12, 11, 5, 0, 7, 9, 8, 6};
    static const int32_t dual[] = {25, 27, 26, 21, 24, 23, 22, 17, 20, 19, 18, 48, 47,
                                   50, 49, 44, 43, 46, 45, 40, 42, 41, 13, 16, 15, 14};
    if (flags[0] || !p->value_valid) return false;
    const int32_t mode = p->mode_a_valid ? p->mode_a : p->mode_b_valid ? p->mode_b : -1;
    if (p->value != 5) v->push_back(10);
    if (mode == 1 || mode == 10)
        v->insert(v->begin(), dual, dual + 26);
    else
        v->insert(v->begin(), single, single + 12);
    return true;
}

void BM_x1_selector_inline(benchmark::State& state) {
    RBC_LEGAL_VALUES<int32_t> v;
    v.reserve(64);
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(x1_inline(&k_x1, k_flags, &v));
        }
}

// ---- bonded output ---------------------------------------------------------------

struct OUT_VALUES {
    int32_t unused, xn;
    bool unused_valid, xn_valid;
};
const OUT_VALUES k_out{0, 0, true, true};

std::vector<RBC_CONNECT_STATE_ENTRY> entries() {
    std::vector<RBC_CONNECT_STATE_ENTRY> e(14);
    for (int k = 0; k < 14; ++k) {
        e[k].states.push_back(static_cast<RBCGEN_CONNECT_STATE_ENUM>(k == 7 ? 2 : 1));
        e[k].is_valid = true;
    }
    return e;
}

bool bonded_out_inline(int32_t flow, const OUT_VALUES* p, const RBC_CONNECT_STATE_ENTRY* e, const unsigned char* flags,
                       RBC_LEGAL_VALUES<ATOM_PORT_DEST>* v);

void BM_bonded_out_dlsym(benchmark::State& state) {
    const GETTER g = bind("rbc_get_veltorv_hssi_pma_tx_cgb_out_hfclkpout_veltorv_hssi_config_legal_values");
    const std::vector<RBC_CONNECT_STATE_ENTRY> e = entries();
    RBC_LEGAL_VALUES<ATOM_PORT_DEST> v;
    v.reserve(16);
    {
        RBC_LEGAL_VALUES<ATOM_PORT_DEST> expected;
        const bool got = g(2, &k_out, nullptr, e.data(), k_flags, nullptr, &v);
        if (!same_answer(state, got, v, bonded_out_inline(2, &k_out, e.data(), k_flags, &expected), expected)) return;
    }
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(g(2, &k_out, nullptr, e.data(), k_flags, nullptr, &v));
        }
}

__attribute__((noinline)) bool bonded_out_inline(int32_t flow, const OUT_VALUES* p, const RBC_CONNECT_STATE_ENTRY* e,
                                                 const unsigned char* flags, RBC_LEGAL_VALUES<ATOM_PORT_DEST>* v) {
    if (flags[0] || !p->unused_valid || !p->xn_valid) return false;
    for (int k = 0; k < 14; ++k)
        if (!e[k].is_valid) return false;
    bool connected = false;
    for (int k = 0; k < 14; ++k)
        connected = connected || ((k < 4 || k > 5) && !e[k].states.empty() && e[k].states.front() == 2);
    const ATOM_PORT_DEST d3{3, 720, 9224, -1};
    if (p->xn == 10 || (p->xn >= 6 && p->xn <= 9) || !connected) {
        v->push_back(d3);
        return true;
    }
    for (const RBC_CGB_BONDED_PAIR& pair : k_rbc_veltorv_cgb_bonded_pairs)
        if (pair.output == 7738) v->push_back({2, 702, pair.input, -1});
    if (p->xn == 4) v->push_back(d3);
    if (flow != 3)
        for (int32_t port : {6758, 6757, 6756, 9132, 9131}) v->push_back({2, 702, port, -1});
    return true;
}

void BM_bonded_out_inline(benchmark::State& state) {
    const std::vector<RBC_CONNECT_STATE_ENTRY> e = entries();
    RBC_LEGAL_VALUES<ATOM_PORT_DEST> v;
    v.reserve(16);
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(bonded_out_inline(2, &k_out, e.data(), k_flags, &v));
        }
}

// ---- Caldrix CDR reference-clock search -----------------------------------------

constexpr int32_t k_results = 31 * 32 * 5 * 5;

std::vector<int64_t> stand_in_results() {
    std::vector<int64_t> r(k_results);
    for (int32_t i = 0; i < k_results; ++i) r[i] = INT64_C(100000000) + (i % 4000) * INT64_C(100000);
    return r;
}

// The search's steps inline: the library call, then each frequency converted
// and added where no range covers it.
struct CALDRIX_INLINE {
    std::vector<int32_t> n = std::vector<int32_t>(31), m = std::vector<int32_t>(32), l = {1, 2, 4, 8, 16},
                         d = {1, 2, 4, 8, 16};
    int64_t limits[11] = {0};
    std::vector<int64_t> result = std::vector<int64_t>(k_results);
    CALDRIX_INLINE() {
        for (int i = 0; i < 31; ++i) n[i] = i + 1;
        for (int i = 0; i < 32; ++i) m[i] = i + 1;
    }
    void run(RBC_LEGAL_RANGES<BIG_TIME>& r) {
        r.clear();
        int32_t count = k_results;
        rbc_xj_hssi_pll_get_supported_reference_clock_frequency(
            INT64_C(5000000000), 1, &limits, n.data(), 31, m.data(), 32, l.data(), 5, d.data(), 5, result.data(),
            &count, 3);
        for (int32_t i = 0; i < count; ++i) {
            BIG_TIME f(result[i], static_cast<BIG_TIME::TIME_UNIT>(7));
            rbc_caldrix_convert_time_unit(&f, BIG_TIME::MEGAHERTZ);
            rbc_add_point_range_if_uncovered(f, &r);
        }
    }
};

void BM_caldrix_reference_search(benchmark::State& state) {
    CLOCKRULES_FAKE::reset();
    const std::vector<int64_t> values = stand_in_results();
    CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_get_supported_reference_clock_frequency", 1, values, k_results);
    RBC_LEGAL_RANGES<BIG_TIME> r;
    {
        RBC_LEGAL_RANGES<BIG_TIME> expected;
        CLOCKRULES_FAKE::clear_calls();
        const bool got =
            rbc_caldrix_get_supported_reference_clock_frequencies(true, BIG_TIME("5000 MHz", true), 1, false, &r, 0, 0);
        CLOCKRULES_FAKE::clear_calls();
        CALDRIX_INLINE().run(expected);
        if (!same_answer(state, got, r, got, expected)) {
            CLOCKRULES_FAKE::reset();
            return;
        }
    }
    for (auto _ : state) {
        CLOCKRULES_FAKE::clear_calls();
        r.clear();  // as the inline steps do: each search from an empty list
        benchmark::DoNotOptimize(
            rbc_caldrix_get_supported_reference_clock_frequencies(true, BIG_TIME("5000 MHz", true), 1, false, &r, 0, 0));
    }
    CLOCKRULES_FAKE::reset();
}

void BM_caldrix_reference_inline(benchmark::State& state) {
    CLOCKRULES_FAKE::reset();
    const std::vector<int64_t> values = stand_in_results();
    CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_get_supported_reference_clock_frequency", 1, values, k_results);
    CALDRIX_INLINE steps;
    RBC_LEGAL_RANGES<BIG_TIME> r;
    for (auto _ : state) {
        CLOCKRULES_FAKE::clear_calls();
        steps.run(r);
        benchmark::DoNotOptimize(r.data());
    }
    CLOCKRULES_FAKE::reset();
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("X1 selector getter via dlsym / inline", "BM_x1_selector_dlsym", "BM_x1_selector_inline", 1.3);
    rep.print_ratio("bonded output getter via dlsym / inline", "BM_bonded_out_dlsym", "BM_bonded_out_inline", 1.3);
    rep.print_ratio("Caldrix CDR reference-clock search / inline", "BM_caldrix_reference_search",
                    "BM_caldrix_reference_inline", 1.5);
}

}  // namespace

BENCHMARK(BM_x1_selector_dlsym);
BENCHMARK(BM_x1_selector_inline);
BENCHMARK(BM_bonded_out_dlsym);
BENCHMARK(BM_bonded_out_inline);
BENCHMARK(BM_caldrix_reference_search);
BENCHMARK(BM_caldrix_reference_inline);

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
