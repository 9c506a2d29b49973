// The DSP setting translation tables: `translate` of every (setting, key)
// pair of the 77 tables against a bare strcmp walk over the same rows (the
// lookup is a linear walk by design, so a hash map is no floor for it).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "u2b2_dsp_translator_util.h"
#include "vx_bench_ratio.h"

namespace {

struct PAIR {
    BCM_SYMBOL setting, key;
    const char* setting_text;
    const char* key_text;
};

const std::vector<PAIR>& pairs() {
    static std::vector<PAIR> all;
    if (all.empty())
        for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
            const U2B2_DSP_SETTING_TABLE& e = U2B2_XJ_DSP_SETTING_TABLES[t];
            for (uint64_t r = 0; r < e.size / sizeof(U2B2_DSP_SETTING_ROW); ++r)
                all.push_back({BCM_SYMBOL(e.setting), BCM_SYMBOL(e.rows[r].key), e.setting, e.rows[r].key});
        }
    return all;
}

void BM_TranslateEveryPair(benchmark::State& state) {
    U2B2_DSP_TRANSLATOR_UTIL util(U2B2_XJ_DSP_SETTING_TABLES, U2B2_XJ_DSP_SETTING_TABLE_COUNT, nullptr, nullptr);
    const std::vector<PAIR>& all = pairs();
    for (auto _ : state)
        for (const PAIR& p : all) benchmark::DoNotOptimize(util.translate(p.setting, p.key));
}
BENCHMARK(BM_TranslateEveryPair)->Unit(benchmark::kMicrosecond);

// The same walk with strcmp on the texts: every entry's name, then the rows
// of the matching entry up to the key.
void BM_StrcmpWalkEveryPair(benchmark::State& state) {
    const std::vector<PAIR>& all = pairs();
    for (auto _ : state)
        for (const PAIR& p : all) {
            const char* result = "Invalid";
            for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
                const U2B2_DSP_SETTING_TABLE& e = U2B2_XJ_DSP_SETTING_TABLES[t];
                if (std::strcmp(e.setting, p.setting_text) != 0) continue;
                for (uint64_t r = 0; r < e.size / sizeof(U2B2_DSP_SETTING_ROW); ++r)
                    if (std::strcmp(e.rows[r].key, p.key_text) == 0) {
                        result = e.rows[r].value;
                        break;
                    }
            }
            benchmark::DoNotOptimize(result);
        }
}
BENCHMARK(BM_StrcmpWalkEveryPair)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("translate every (setting, key) pair vs a bare strcmp walk", "BM_TranslateEveryPair",
                      "BM_StrcmpWalkEveryPair", 2);
    });
}
