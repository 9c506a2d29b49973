// The PLL output getters against the work they cannot avoid: the duty-cycle
// and phase-step getters (immediate fake) against a loop filling a reserved
// vector with the same values, a CMU fPLL member getter against zeroing its
// record (and the heap allocations it makes beyond the container's and the
// clockcalc fake's call log: none), and a port getter bound by name against
// the same test and append inline. Each baseline's answer is checked once
// against the getter's before the timing.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "clockcalc.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rbc_pll_fixture.h"
#include "rulecasts.h"
#include "vx_bench_allocations.h"
#include "vx_bench_ratio.h"

namespace {

void ensure_device() {
    static DEV_DEVICE* device = rbctest::new_pll_device();
    DMGR_UTILITY::set_current_device(device);
}

rbctest::LIBRARY& library() {
    static rbctest::LIBRARY* l = new rbctest::LIBRARY(RBC_LIBRARY);
    return *l;
}

// The fake logs every call: emptied now and then, with the counts scripted again.
constexpr int32_t k_hi = 512, k_lo = 512;
void script() {
    CLOCKCALC_FAKE::reset();
    const int32_t zero = 0;
    CLOCKCALC_FAKE::set_member("PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS", "dprio0_cnt_bypass_en", &zero, 4);
    CLOCKCALC_FAKE::set_member("PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS", "dprio0_cnt_hi_div", &k_hi, 4);
    CLOCKCALC_FAKE::set_member("PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS", "dprio0_cnt_lo_div", &k_lo, 4);
}
void trim_log(long i) {
    if ((i & 1023) == 0) script();
}

// Source 0 at 300 MHz, a request of 100 MHz, phase 0, duty 50.
rbctest::RECORD counter_record() {
    rbctest::RECORD r({"enum", "time", "time", "int", "time", "time"});
    const BIG_TIME pll0("300 MHz", true), requested("100 MHz", true), phase("0 ps", true);
    std::memcpy(r.data() + r.offset(1), &requested, sizeof(requested));
    std::memcpy(r.data() + r.offset(2), &phase, sizeof(phase));
    std::memcpy(r.data() + r.offset(4), &pll0, sizeof(pll0));
    r.set_int(3, 50);
    for (int k = 0; k < 5; ++k) r.set_valid(k, 1);
    return r;
}

// The duty cycles of a counter of c = hi + lo: 50, then (100 k + c) / 2c.
void duty_cycle_loop(int64_t c, RBC_LEGAL_VALUES<int>* v) {
    v->push_back(50);
    for (int64_t k = 1; k <= 2 * c - 2; ++k) v->push_back(static_cast<int>((100 * k + c) / (2 * c)));
}

// The phase steps of a counter of c = hi + lo at f hertz, in picoseconds,
// each built in place as the getter builds them.
void phase_shift_loop(int64_t c, uint64_t hertz, RBC_LEGAL_VALUES<BIG_TIME>* v) {
    const unsigned __int128 f = hertz;
    for (int64_t k = 0; k < 8 * c; ++k)
        v->emplace_back(
            static_cast<int64_t>((static_cast<unsigned __int128>(k) * 1000000000000ULL + 4 * f) / (8 * f)),
            BIG_TIME::PICOSECOND);
}

// The getter's answer against the baseline's, once before the timing.
template <class V>
bool same_answer(benchmark::State& state, const V& got, const V& expected) {
    if (got.empty() || got != expected) {
        state.SkipWithError("the baseline does not give the getter's answer");
        return false;
    }
    return true;
}

void BM_duty_cycle_dlsym(benchmark::State& state) {
    ensure_device();
    script();
    auto g = library().getter("rbc_get_pll_output_counter_duty_cycle_veltorv_pll_config_legal_values");
    const rbctest::RECORD r = counter_record();
    RBC_LEGAL_VALUES<int> v;
    v.reserve(4096);
    const rbctest::FLAGS flags;
    {
        RBC_LEGAL_VALUES<int> expected;
        g(3, r.data(), nullptr, nullptr, flags.bytes, nullptr, &v);
        duty_cycle_loop(k_hi + k_lo, &expected);
        if (!same_answer(state, v, expected)) return;
    }
    long i = 0;
    for (auto _ : state) {
        trim_log(++i);
        v.clear();
        benchmark::DoNotOptimize(g(3, r.data(), nullptr, nullptr, flags.bytes, nullptr, &v));
    }
}

void BM_duty_cycle_loop(benchmark::State& state) {
    RBC_LEGAL_VALUES<int> v;
    v.reserve(4096);
    int64_t c = k_hi + k_lo;
    benchmark::DoNotOptimize(c);  // a count known at run time, as the getter's
    for (auto _ : state) {
        v.clear();
        duty_cycle_loop(c, &v);
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_phase_shift_dlsym(benchmark::State& state) {
    ensure_device();
    script();
    auto g = library().getter("rbc_get_pll_output_counter_phase_shift_veltorv_pll_config_legal_values");
    const rbctest::RECORD r = counter_record();
    RBC_LEGAL_VALUES<BIG_TIME> v;
    v.reserve(8192);
    const rbctest::FLAGS flags;
    {
        RBC_LEGAL_VALUES<BIG_TIME> expected;
        g(3, r.data(), nullptr, nullptr, flags.bytes, nullptr, &v);
        phase_shift_loop(k_hi + k_lo, 300000000, &expected);
        if (!same_answer(state, v, expected)) return;
    }
    long i = 0;
    for (auto _ : state) {
        trim_log(++i);
        v.clear();
        benchmark::DoNotOptimize(g(3, r.data(), nullptr, nullptr, flags.bytes, nullptr, &v));
    }
}

void BM_phase_shift_loop(benchmark::State& state) {
    RBC_LEGAL_VALUES<BIG_TIME> v;
    v.reserve(8192);
    int64_t c = k_hi + k_lo;
    uint64_t hertz = 300000000;
    benchmark::DoNotOptimize(c);  // the count and the frequency known at run time, as the getter's
    benchmark::DoNotOptimize(hertz);
    for (auto _ : state) {
        v.clear();
        phase_shift_loop(c, hertz, &v);
        benchmark::DoNotOptimize(v.data());
    }
}

void BM_cmu_member_dlsym(benchmark::State& state) {
    ensure_device();
    CLOCKCALC_FAKE::reset();
    auto g = library().getter("rbc_get_cmu_fpll_pll_m_counter_caldrix_pll_config_legal_values");
    std::vector<std::string> kinds = {"time", "time", "time"};
    for (int n = 0; n < 4; ++n) kinds.insert(kinds.end(), {"time", "time", "int"});
    rbctest::RECORD params(kinds);
    const unsigned char acf[32] = {};
    RBC_LEGAL_VALUES<int> v;
    v.reserve(16);
    const rbctest::FLAGS flags;
    long i = 0;
    const std::size_t before = g_vx_bench_allocations;
    for (auto _ : state) {
        if ((++i & 1023) == 0) CLOCKCALC_FAKE::reset();
        v.clear();
        benchmark::DoNotOptimize(g(3, params.data(), acf, nullptr, flags.bytes, nullptr, &v));
    }
    const double getter = static_cast<double>(g_vx_bench_allocations - before);
    // The fake's own allocations (its call log), called as often with the
    // same resets; the container is reserved, so it allocates nothing.
    CLOCKCALC_FAKE::reset();
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    std::unique_ptr<PLL_CALDRIX_CMU_FPLL_SETTINGS> record(new PLL_CALDRIX_CMU_FPLL_SETTINGS());
    const std::size_t fake_before = g_vx_bench_allocations;
    for (long k = 1; k <= i; ++k) {
        if ((k & 1023) == 0) CLOCKCALC_FAKE::reset();
        benchmark::DoNotOptimize(pll_get_caldrix_cmu_fpll_settings(&device, record.get()));
    }
    const double fake = static_cast<double>(g_vx_bench_allocations - fake_before);
    state.counters["other_allocations"] = i > 0 ? (getter - fake) / static_cast<double>(i) : 0.0;
}

void BM_cmu_record_zeroing(benchmark::State& state) {
    std::unique_ptr<PLL_CALDRIX_CMU_FPLL_SETTINGS> record(new PLL_CALDRIX_CMU_FPLL_SETTINGS());
    for (auto _ : state) {
        std::memset(static_cast<void*>(record.get()), 0, sizeof(*record));
        benchmark::DoNotOptimize(record.get());
        benchmark::ClobberMemory();
    }
}

// The getter's work inline: the record's value and valid byte tested, the
// six records (three in flow 3) appended from one constant table in one
// insert, as the generated body appends them.
__attribute__((noinline)) bool port_inline(int flow, const bool* params, rbctest::PORT_VECTOR* v) {
    static const rbctest::PORT_RECORD k_records[] = {{2, 524, 6758, -1}, {2, 524, 6756, -1}, {2, 524, 6757, -1},
                                                     {2, 524, 6760, -1}, {2, 524, 6759, -1}, {2, 524, 6761, -1}};
    if (!params[1] || !params[0]) return false;
    v->insert(v->end(), k_records, k_records + (flow == 3 ? 3 : 6));
    return true;
}

void BM_port_dlsym(benchmark::State& state) {
    auto g = library().getter("rbc_get_simbrav_cdr_pll_oport_clkcdr_simbrav_hssi_config_legal_values");
    const bool params[2] = {true, true};
    rbctest::PORT_VECTOR v;
    v.reserve(16);
    const rbctest::FLAGS flags;
    for (int flow : {1, 3}) {
        rbctest::PORT_VECTOR got, expected;
        const bool answer = g(flow, params, nullptr, nullptr, flags.bytes, nullptr, &got);
        if (answer != port_inline(flow, params, &expected) || !same_answer(state, got, expected)) {
            if (!state.error_occurred()) state.SkipWithError("the baseline does not give the getter's answer");
            return;
        }
    }
    for (auto _ : state) {
        v.clear();
        benchmark::DoNotOptimize(g(1, params, nullptr, nullptr, flags.bytes, nullptr, &v));
    }
}

void BM_port_inline(benchmark::State& state) {
    rbctest::PORT_VECTOR v;
    v.reserve(16);
    int flow = 1;
    benchmark::DoNotOptimize(flow);
    const bool params[2] = {true, true};
    for (auto _ : state) {
        v.clear();
        benchmark::DoNotOptimize(port_inline(flow, params, &v));
        benchmark::DoNotOptimize(v.data());
    }
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("duty-cycle getter via dlsym / loop", "BM_duty_cycle_dlsym", "BM_duty_cycle_loop", 1.5);
    rep.print_ratio("phase-step getter via dlsym / loop", "BM_phase_shift_dlsym", "BM_phase_shift_loop", 1.5);
    rep.print_ratio("CMU fPLL member via dlsym / zeroing its record", "BM_cmu_member_dlsym", "BM_cmu_record_zeroing",
                    2.0);
    rep.print_ratio("port getter via dlsym / its test and append inline", "BM_port_dlsym", "BM_port_inline", 1.3);
    if (rep.seconds("BM_cmu_member_dlsym") > 0) {
        const double other = rep.counter("BM_cmu_member_dlsym", "other_allocations");
        std::printf("allocations %-44s %6.2f per call (goal 0) %s\n", "CMU fPLL member via dlsym beyond the container's",
                    other, other <= 0 ? "ok" : "MISSED");
    }
}

}  // namespace

BENCHMARK(BM_duty_cycle_dlsym);
BENCHMARK(BM_duty_cycle_loop);
BENCHMARK(BM_phase_shift_dlsym);
BENCHMARK(BM_phase_shift_loop);
BENCHMARK(BM_cmu_member_dlsym);
BENCHMARK(BM_cmu_record_zeroing);
BENCHMARK(BM_port_dlsym);
BENCHMARK(BM_port_inline);

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
