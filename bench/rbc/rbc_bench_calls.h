// The call loop of the getter benchmarks: k_calls calls an iteration, each on
// the emptied reserved container; and the check, before the timing, that a
// baseline gives the getter's answers. (The interleaved timing of a goal's
// sides is vx_bench_interleaved_seconds() of vx_bench_ratio.h.)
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

}  // namespace rbctest
