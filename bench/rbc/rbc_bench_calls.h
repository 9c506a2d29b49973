// The call loop of the getter benchmarks: k_calls calls an iteration, each on
// the emptied reserved container.
#pragma once

#include <benchmark/benchmark.h>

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

}  // namespace rbctest
