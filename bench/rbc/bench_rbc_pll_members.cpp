// The PLL member getters against the work they cannot avoid: a fractional-PLL
// member getter bound by name against inline code making the same record
// writes and cast, an IOPLL member getter against zeroing its record, and the
// cast of a 4097-int table against std::vector::insert of the same ints.
#include <cstring>
#include <memory>
#include <vector>

#include "clockcalc.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "familyhelper.h"
#include "rbc_bench_calls.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rbc_pll_fixture.h"
#include "rulecasts.h"
#include "vx_bench_ratio.h"

namespace {

// A current device for the device settings, made once.
void ensure_device() {
    static DEV_DEVICE* device = rbctest::new_pll_device();
    DMGR_UTILITY::set_current_device(device);
}

rbctest::LIBRARY& library() {
    static rbctest::LIBRARY* l = new rbctest::LIBRARY(RBC_LIBRARY);
    return *l;
}

// The fake logs every call: emptied now and then, alike in every benchmark.
void trim_log(long i) {
    if ((i & 1023) == 0) CLOCKCALC_FAKE::reset();
}

using rbctest::FRACTIONAL_ACF;
using rbctest::FRACTIONAL_PARAMS;

const FRACTIONAL_PARAMS k_params = {BIG_TIME("100 MHz", true), BIG_TIME("250 MHz", true), 1, {true, true, true}};
const FRACTIONAL_ACF k_acf = {true, true, 61, true, BIG_TIME("5 MHz", true), true, 70, true, 107, true};

bool fractional_inline(RBC_LEGAL_VALUES<int>* v);

void BM_fractional_member_dlsym(benchmark::State& state) {
    ensure_device();
    CLOCKCALC_FAKE::reset();
    auto g = library().getter("rbc_get_fractional_pll_pll_cp_current_tornalv_pll_config_legal_values");
    RBC_LEGAL_VALUES<int> v;
    const rbctest::FLAGS flags;
    // The inline writes give the getter's values: checked once before the timing.
    {
        RBC_LEGAL_VALUES<int> got, expected;
        g(3, &k_params, &k_acf, nullptr, flags.bytes, nullptr, &got);
        const bool computed = fractional_inline(&expected);
        CLOCKCALC_FAKE::reset();
        if (!computed || got.empty() || got != expected) {
            state.SkipWithError("the inline writes do not give the getter's values");
            return;
        }
    }
    long i = 0;
    for (auto _ : state) {
        trim_log(++i);
        v.clear();
        benchmark::DoNotOptimize(g(3, &k_params, &k_acf, nullptr, flags.bytes, nullptr, &v));
    }
}

// The same record writes, clockcalc call and cast, written inline.
bool fractional_inline(RBC_LEGAL_VALUES<int>* v) {
    PLL_VELTORV_FRACTIONAL_PLL_SETTINGS s = {};
    PLL_VELTORV_DEVICE_SETTINGS device;
    if (!RBC_DEVICE_UTILITY::get_device_settings(&device)) return false;
    s.reference_clock_frequency = {0, 0, 0};
    RBC_CAST_UTILITY::cast(k_params.reference_clock_frequency, &s.reference_clock_frequency);
    s.output_clock_frequency = {0, 0, 0};
    RBC_CAST_UTILITY::cast(k_params.output_clock_frequency, &s.output_clock_frequency);
    s.channel_spacing = {0, 0, 0};
    RBC_CAST_UTILITY::cast(k_acf.channel_spacing, &s.channel_spacing);
    RBC_CAST_UTILITY::cast(static_cast<ACF_ENUM_VALUE_ENUM>(k_acf.bandwidth_preset), &s.bandwidth_preset);
    RBC_CAST_UTILITY::cast(static_cast<ACF_ENUM_VALUE_ENUM>(k_acf.compensation_mode), &s.compensation_mode);
    s.feedback_use_global_clk = PLL_TRUE;
    s.feedback_use_far_return_path = s.feedback_use_near_return_path = PLL_FALSE;
    RBC_CAST_UTILITY::cast(true, &s.feedback_use_global_clk);
    RBC_CAST_UTILITY::cast(k_acf.auto_reset, &s.auto_reset);
    RBC_CAST_UTILITY::cast(k_params.uses_fractional_vco_multiplier != 0, &s.uses_fractional_vco_multiplier);
    if (!pll_get_veltorv_fractional_pll_settings(&device, &s)) return false;
    RBC_CAST_UTILITY::cast(s.pll_cp_current, v);
    return true;
}

void BM_fractional_member_inline(benchmark::State& state) {
    ensure_device();
    CLOCKCALC_FAKE::reset();
    RBC_LEGAL_VALUES<int> v;
    long i = 0;
    for (auto _ : state) {
        trim_log(++i);
        v.clear();
        if (!fractional_inline(&v)) {
            state.SkipWithError("no device settings or no PLL settings");
            break;
        }
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_iopll_member_dlsym(benchmark::State& state) {
    ensure_device();
    CLOCKCALC_FAKE::reset();
    auto g = library().getter("rbc_get_iopll_pll_c_counter_3_high_caldrix_pll_config_legal_values");
    std::vector<std::string> kinds = {"time", "time"};
    for (int n = 0; n < 9; ++n) kinds.insert(kinds.end(), {"time", "time", "int"});
    rbctest::RECORD params(kinds);
    const unsigned char acf[28] = {};
    RBC_LEGAL_VALUES<int> v;
    v.reserve(16);
    const rbctest::FLAGS flags;
    long i = 0;
    for (auto _ : state) {
        trim_log(++i);
        v.clear();
        benchmark::DoNotOptimize(g(3, params.data(), acf, nullptr, flags.bytes, nullptr, &v));
    }
}

void BM_iopll_record_zeroing(benchmark::State& state) {
    std::unique_ptr<PLL_CALDRIX_IOPLL_SETTINGS> record(new PLL_CALDRIX_IOPLL_SETTINGS());
    for (auto _ : state) {
        std::memset(static_cast<void*>(record.get()), 0, sizeof(*record));
        benchmark::DoNotOptimize(record.get());
        benchmark::ClobberMemory();
    }
}

int32_t g_table[4097];

// A full table: the count, then 4096 values.
RBC_LEGAL_VALUES<int> fill_table() {
    g_table[0] = 4096;
    for (int k = 1; k < 4097; ++k) g_table[k] = k;
    RBC_LEGAL_VALUES<int> v;
    v.reserve(4096);
    return v;
}

void BM_cast_4097(benchmark::State& state) {
    RBC_LEGAL_VALUES<int> v = fill_table();
    for (auto _ : state) {
        v.clear();
        RBC_CAST_UTILITY::cast(g_table, &v);
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_vector_insert_4097(benchmark::State& state) {
    RBC_LEGAL_VALUES<int> v = fill_table();
    for (auto _ : state) {
        v.clear();
        // The table's own count, as the cast reads it.
        v.insert(v.end(), g_table + 1, g_table + 1 + g_table[0]);
        benchmark::DoNotOptimize(v.data());
    }
}

// The cast and the insert interleaved on the thread's CPU clock, the one
// going first rotating; the counter is the median of the per-iteration
// ratios. Each side copies the 16 KiB table 64 times, long enough for the
// clock and short enough that a busy spell of the shared machine spoils few
// iterations. Both sides spend their time in the same 16-byte copy loop; run
// apart, a 2.00x (and, in another build, 0.52x) came from where that loop
// fell against the 64-byte fetch blocks, not from the cast's work (the
// build aligns this program's loops for that reason).
void BM_cast_4097_interleaved(benchmark::State& state) {
    RBC_LEGAL_VALUES<int> v = fill_table();
    // The cast gives the insert's values: checked once before the timing.
    {
        RBC_LEGAL_VALUES<int> expected;
        expected.insert(expected.end(), g_table + 1, g_table + 1 + g_table[0]);
        if (!RBC_CAST_UTILITY::cast(g_table, &v) || v != expected) {
            state.SkipWithError("the cast does not give the table's values");
            return;
        }
    }
    auto cast = [&] {
        for (int k = 0; k < 64; ++k) {
            v.clear();
            RBC_CAST_UTILITY::cast(g_table, &v);
            benchmark::DoNotOptimize(v.data());
        }
    };
    auto insert = [&] {
        for (int k = 0; k < 64; ++k) {
            v.clear();
            v.insert(v.end(), g_table + 1, g_table + 1 + g_table[0]);
            benchmark::DoNotOptimize(v.data());
        }
    };
    const auto rows = vx_bench_interleaved_seconds<2>(state, {cast, insert});
    state.counters["cast"] = vx_bench_median_ratio(rows, 0, 1);
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("fractional member via dlsym / inline writes", "BM_fractional_member_dlsym",
                    "BM_fractional_member_inline", 1.3);
    rep.print_ratio("IOPLL member via dlsym / zeroing its record", "BM_iopll_member_dlsym", "BM_iopll_record_zeroing",
                    2.0);
    // The separate runs report only; the goal is the interleaved median.
    rep.print_ratio("4097-int cast / vector insert, apart", "BM_cast_4097", "BM_vector_insert_4097");
    VX_BENCH_RATIO_REPORTER::print_value("4097-int cast / vector insert",
                                         rep.counter("BM_cast_4097_interleaved/iterations:200", "cast"), 1.2);
}

}  // namespace

BENCHMARK(BM_fractional_member_dlsym);
BENCHMARK(BM_fractional_member_inline);
BENCHMARK(BM_iopll_member_dlsym);
BENCHMARK(BM_iopll_record_zeroing);
BENCHMARK(BM_cast_4097);
BENCHMARK(BM_vector_insert_4097);
BENCHMARK(BM_cast_4097_interleaved)->Iterations(200);

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
