// The call loop of the getter benchmarks: k_calls calls an iteration, each on
// the emptied reserved container; the check, before the timing, that a
// baseline gives the getter's answers; and the interleaved timing of a goal's
// sides.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "vx_bench_ratio.h"

namespace rbctest {

constexpr int k_calls = 1024;

template <class VECTOR, class CALL>
void run_calls(benchmark::State& state, CALL call) {
    VECTOR v;
    v.reserve(16);
    for (auto _ : state) {
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(call(i, &v));
            benchmark::DoNotOptimize(v.data());
        }
    }
}

// The getter's answers against the baseline's over every record, once before
// the timing: a baseline that answers otherwise measures other work.
template <class V, class GOT, class EXPECTED>
bool same_calls(benchmark::State& state, GOT got_call, EXPECTED expected_call) {
    bool any = false;
    for (int i = 0; i < k_calls; ++i) {
        V got, expected;
        const bool answer = got_call(i, &got);
        if (answer != expected_call(i, &expected) || got != expected) {
            state.SkipWithError("the baseline does not give the getter's answer");
            return false;
        }
        any = any || !got.empty();
    }
    if (!any) state.SkipWithError("the getter gave nothing on any record");
    return any;
}

// The sides of a ratio interleaved, so that a busy spell of the shared
// machine tilts no side: each iteration of `state` runs every side once, the
// one going first rotating, each timed on the thread's CPU clock. One row per
// iteration holds the sides' seconds, in side order.
template <std::size_t N>
std::vector<std::array<double, N>> interleaved_seconds(benchmark::State& state,
                                                       const std::array<std::function<void()>, N>& sides) {
    std::vector<std::array<double, N>> rows;
    std::size_t first = 0;
    for (auto _ : state) {
        std::array<double, N> seconds{};
        for (std::size_t k = 0; k < N; ++k) {
            const std::size_t side = (first + k) % N;
            const double t0 = vx_bench_thread_seconds();
            sides[side]();
            seconds[side] = vx_bench_thread_seconds() - t0;
        }
        first = (first + 1) % N;
        rows.push_back(seconds);
    }
    return rows;
}

// The median over the rows of side a's time to side b's (rows where b took
// no measurable time left out).
template <std::size_t N>
double median_ratio(const std::vector<std::array<double, N>>& rows, std::size_t a, std::size_t b) {
    std::vector<double> ratios;
    for (const auto& seconds : rows)
        if (seconds[b] > 0) ratios.push_back(seconds[a] / seconds[b]);
    return vx_bench_median(ratios);
}

}  // namespace rbctest
