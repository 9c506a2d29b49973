// The transceiver getters and utilities against the same work written
// inline: a transmitter tap getter and a fixed ATT CDR getter bound by name,
// the N search through the PLL-rule library, and the frequency to data-rate
// conversion through text.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "clockrules.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rbc_hssi_device.h"
#include "rbc_veltorv_hssi_util.h"
#include "rulecasts.h"
#include "timingdata.h"
#include "vx_bench_ratio.h"

namespace {

// Bound by name and called through the engine's prototype by the harness's
// one by-name call.
using rbctest::GETTER;

void* library() {
    static void* handle = dlopen(RBC_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) std::abort();
    return handle;
}

GETTER bind(const char* name) {
    const GETTER g(dlsym(library(), name));
    if (!g) std::abort();
    return g;
}

constexpr int k_calls = 1024;
const unsigned char k_flags[7] = {0, 0, 0, 0, 0, 0, 0};

// The getter's answer and values against the baseline's, once before the
// timing: a baseline that answers otherwise measures other work.
template <class V>
bool same_answer(benchmark::State& state, bool got, const V& got_values, bool expected, const V& expected_values) {
    if (got != expected || got_values != expected_values) {
        state.SkipWithError("the baseline does not give the getter's answer");
        return false;
    }
    return true;
}

// ---- the Veltor V main tap ---------------------------------------------------------

struct MAIN_TAP_VALUES {
    int32_t termination_select;
    BIG_TIME data_rate;
    bool termination_valid, data_rate_valid;
};

const MAIN_TAP_VALUES k_main_tap{2, BIG_TIME("6 Gbps", true), true, true};

bool main_tap_inline(const MAIN_TAP_VALUES* p, const unsigned char* flags, RBC_LEGAL_VALUES<uint32_t>* v);

void BM_main_tap_dlsym(benchmark::State& state) {
    const GETTER g = bind("rbc_get_check_pm_tx_vod_switching_ctrl_main_tap_veltorv_hssi_config_legal_values");
    RBC_LEGAL_VALUES<uint32_t> v;
    v.reserve(64);
    {
        RBC_LEGAL_VALUES<uint32_t> expected;
        const bool got = g(0, &k_main_tap, nullptr, nullptr, k_flags, nullptr, &v);
        if (v.empty() || !same_answer(state, got, v, main_tap_inline(&k_main_tap, k_flags, &expected), expected)) {
            if (!state.error_occurred()) state.SkipWithError("the getter gave no level");
            return;
        }
    }
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(g(0, &k_main_tap, nullptr, nullptr, k_flags, nullptr, &v));
        }
}

// The same loop and test written by hand (a getter compiled in): level 50
// first, then the rest ascending.
__attribute__((noinline)) bool main_tap_inline(const MAIN_TAP_VALUES* p, const unsigned char* flags, RBC_LEGAL_VALUES<uint32_t>* v) {
    if (flags[0] || !p->termination_valid || !p->data_rate_valid) return false;
    static const double ohms[4] = {150.0, 120.0, 100.0, 85.0};
    if (static_cast<uint32_t>(p->termination_select) > 3) return false;
    const double r = ohms[p->termination_select];
    const double floor = p->data_rate.get_time_value() >= INT64_C(5000000000) ? 0.165 : 0.1;
    auto legal = [&](uint32_t level) {
        const double b = static_cast<double>(level) * 0.0002;
        const double s = r * ((0.0 + 0.0) * 0.25 + b), d = r * (((b - 0.0) - 0.0) - 0.0);
        return s <= 1.4 && d > floor && s / d - 1.0 < 6.0;
    };
    if (legal(50)) v->push_back(50);
    for (uint32_t level = 0; level < 64; ++level)
        if (level != 50 && legal(level)) v->push_back(level);
    return true;
}

void BM_main_tap_inline(benchmark::State& state) {
    RBC_LEGAL_VALUES<uint32_t> v;
    v.reserve(64);
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(main_tap_inline(&k_main_tap, k_flags, &v));
        }
}

// ---- a fixed ATT CDR list -------------------------------------------------------------

bool att_fixed_inline(int32_t flow, const unsigned char* flags, RBC_LEGAL_VALUES<int32_t>* v);

void BM_att_fixed_dlsym(benchmark::State& state) {
    const GETTER g = bind("rbc_get_veltorv_hssi_pma_cdr_att_regulator_volt_inc_veltorv_hssi_config_legal_values");
    RBC_LEGAL_VALUES<int32_t> v;
    v.reserve(8);
    for (int32_t flow = 0; flow < 4; ++flow) {
        RBC_LEGAL_VALUES<int32_t> expected;
        v.clear();
        const bool got = g(flow, nullptr, nullptr, nullptr, k_flags, nullptr, &v);
        if (!same_answer(state, got, v, att_fixed_inline(flow, k_flags, &expected), expected)) return;
    }
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(g(i & 3, nullptr, nullptr, nullptr, k_flags, nullptr, &v));
        }
}

__attribute__((noinline)) bool att_fixed_inline(int32_t flow, const unsigned char* flags, RBC_LEGAL_VALUES<int32_t>* v) {
    static const int32_t values[4] = {4, 1, 3, 7};
    v->insert(v->end(), values, values + 4);
    if (flags[0] || flags[1]) return false;
    switch (flow) {
        case 0:
        case 2:
        case 3: return true;
        default: return false;
    }
}

void BM_att_fixed_inline(benchmark::State& state) {
    RBC_LEGAL_VALUES<int32_t> v;
    v.reserve(8);
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(att_fixed_inline(i & 3, k_flags, &v));
        }
}

// ---- the N search ------------------------------------------------------------------------

void n_search_inline(rbctest::HSSI_DEVICE& d, RBC_LEGAL_VALUES<int32_t>& v);

void BM_n_search(benchmark::State& state) {
    rbctest::HSSI_DEVICE d;
    const BIG_TIME ref("100 MHz", true), out("2500 MHz", true);
    RBC_LEGAL_VALUES<int32_t> v;
    v.reserve(8);
    {
        RBC_LEGAL_VALUES<int32_t> expected;
        const bool got = rbc_get_supported_n_counters(&ref, &out, 1, false, &v, false, 0);
        n_search_inline(d, expected);
        if (v.empty() || !same_answer(state, got, v, got, expected)) {
            if (!state.error_occurred()) state.SkipWithError("the N search found nothing");
            CLOCKRULES_FAKE::reset();
            return;
        }
    }
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            v.clear();  // as the inline steps do: the same container, not one that grows
            benchmark::DoNotOptimize(rbc_get_supported_n_counters(&ref, &out, 1, false, &v, false, 0));
        }
    CLOCKRULES_FAKE::reset();
}

// The same steps inline: eleven reads of the same timing table, the arrays, the library call.
void n_search_inline(rbctest::HSSI_DEVICE& d, RBC_LEGAL_VALUES<int32_t>& v) {
    const int64_t ref = 100000000, out = 2500000000;
    const int32_t micro_ids[5] = {498, 499, 1062, 503, 504};
    const int32_t integer_ids[4][2] = {{500, 0}, {501, 0}, {493, 0}, {494, 0}};
    int64_t limits[11] = {};
    int64_t micro[5];
    for (int k = 0; k < 5; ++k)
        micro[k] = int64_t(1000000) * d.timing.get_micro_node_delay(static_cast<DTM_ENUM>(micro_ids[k]), 20, 219, 0,
                                                               0, 0, 0, 0, 0, 0, 0);
    int64_t integer[4];
    for (int k = 0; k < 4; ++k)
        integer[k] = int64_t(1000000) * d.timing.get_integer_node_delay(static_cast<DTM_ENUM>(integer_ids[k][0]),
                                                                   integer_ids[k][1], 20, 219, 0, 0, 0, 0, 0,
                                                                   0, 0, 0);
    const int64_t extra_pfd =
        int64_t(1000000) * d.timing.get_micro_node_delay(static_cast<DTM_ENUM>(503), 20, 219, 0, 0, 0, 0, 0, 0, 0, 0);
    limits[0] = micro[0] < extra_pfd ? micro[0] : extra_pfd;
    limits[1] = micro[1], limits[2] = micro[2], limits[3] = integer[0], limits[4] = integer[1];
    limits[5] = integer[2], limits[6] = integer[3], limits[9] = micro[3], limits[10] = micro[4];
    std::unique_ptr<int32_t[]> n(new int32_t[4]{1, 2, 4, 8});
    std::unique_ptr<int32_t[]> m(new int32_t[11]{10, 8, 4, 5, 12, 16, 20, 25, 32, 40, 50});
    std::unique_ptr<int32_t[]> pfd(new int32_t[4]{2, 4, 8, 1});
    std::unique_ptr<int32_t[]> pd(new int32_t[4]{1, 2, 4, 8});
    std::unique_ptr<int32_t[]> result(new int32_t[4]);
    int32_t count = 4;
    rbc_hssi_pll_get_supported_n(ref, out, 1, &limits, n.get(), 4, m.get(), 11, pfd.get(), 4, pd.get(), 4,
                                 result.get(), &count, false, 0, 0, false);
    v.clear();
    v.insert(v.end(), result.get(), result.get() + (count < 4 ? count : 4));
}

void BM_n_search_inline(benchmark::State& state) {
    rbctest::HSSI_DEVICE d;
    RBC_LEGAL_VALUES<int32_t> v;
    v.reserve(8);
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            n_search_inline(d, v);
            benchmark::DoNotOptimize(v.data());
        }
    CLOCKRULES_FAKE::reset();
}

// ---- conversion through text ------------------------------------------------------------

std::vector<BIG_TIME> frequencies() {
    std::vector<BIG_TIME> t;
    for (int i = 0; i < 1000; ++i) t.emplace_back(int64_t(156250000) + int64_t(i) * 3125, BIG_TIME::HERTZ);
    return t;
}

void BM_convert_frequency_data_rate(benchmark::State& state) {
    const std::vector<BIG_TIME> in = frequencies();
    BIG_TIME out;
    for (auto _ : state)
        for (const BIG_TIME& t : in) {
            rbc_convert_frequency_data_rate(&t, BIG_TIME::MEGABPS, &out);
            benchmark::DoNotOptimize(out);
        }
}

void BM_snprintf_strtod(benchmark::State& state) {
    const std::vector<BIG_TIME> in = frequencies();
    char text[64];
    for (auto _ : state)
        for (const BIG_TIME& t : in) {
            std::snprintf(text, sizeof text, "%.6f", static_cast<double>(t.get_time_value() * 2) / 1e6);
            benchmark::DoNotOptimize(std::strtod(text, nullptr));
        }
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("main tap via dlsym / inline", "BM_main_tap_dlsym", "BM_main_tap_inline", 1.3);
    rep.print_ratio("ATT CDR fixed list via dlsym / inline", "BM_att_fixed_dlsym", "BM_att_fixed_inline", 1.3);
    rep.print_ratio("N search / its steps inline", "BM_n_search", "BM_n_search_inline", 1.5);
    rep.print_ratio("frequency to data rate / snprintf and strtod", "BM_convert_frequency_data_rate",
                    "BM_snprintf_strtod", 3.0);
}

}  // namespace

BENCHMARK(BM_main_tap_dlsym);
BENCHMARK(BM_main_tap_inline);
BENCHMARK(BM_att_fixed_dlsym);
BENCHMARK(BM_att_fixed_inline);
BENCHMARK(BM_n_search);
BENCHMARK(BM_n_search_inline);
BENCHMARK(BM_convert_frequency_data_rate);
BENCHMARK(BM_snprintf_strtod);

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
