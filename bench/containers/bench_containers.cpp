// Insert and find of 10^5 keys: VTL_HASH and GEN_STRING_HASH against
// std::unordered_map in the same run. After the runs a table of ratios
// (container time / std::unordered_map time) is printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "gen_string_hash_sys.h"
#include "vtl_hash_sys.h"
#include "vx_bench_ratio.h"

namespace {

constexpr int kKeys = 100000;

const std::vector<unsigned>& int_keys() {
    static const std::vector<unsigned> keys = [] {
        std::mt19937 rng(42);
        std::vector<unsigned> k;
        std::unordered_map<unsigned, int> seen;
        while (k.size() < kKeys) {
            const unsigned v = rng();
            if (seen.emplace(v, 0).second) k.push_back(v);
        }
        return k;
    }();
    return keys;
}

// Identifier-like names of 8 to 24 characters, as the device tables hold.
const std::vector<std::string>& string_keys() {
    static const std::vector<std::string> keys = [] {
        std::mt19937 rng(43);
        std::vector<std::string> k;
        for (int i = 0; i < kKeys; ++i) {
            std::string s = "DEV_";
            const int len = 4 + static_cast<int>(rng() % 17);
            for (int j = 0; j < len; ++j) s.push_back("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789"[rng() % 37]);
            s += std::to_string(i);
            k.push_back(s);
        }
        std::shuffle(k.begin(), k.end(), rng);
        return k;
    }();
    return keys;
}

// Lookups in an order other than the insertion order.
template <class T>
std::vector<T> shuffled(const std::vector<T>& v) {
    std::vector<T> r(v);
    std::mt19937 rng(44);
    std::shuffle(r.begin(), r.end(), rng);
    return r;
}

using VHASH_U = VTL_HASH<unsigned, unsigned, VTL_OPS<unsigned>>;
using VHASH_S = VTL_HASH<std::string, int, VTL_STL_STRING_OPS>;
using STD_U = std::unordered_map<unsigned, unsigned>;
using STD_S = std::unordered_map<std::string, int>;

void BM_Insert_Int_VtlHash(benchmark::State& st) {
    const auto& keys = int_keys();
    for (auto _ : st) {
        VHASH_U h;
        for (unsigned k : keys) h[k] = k;
        benchmark::DoNotOptimize(h.size());
    }
    st.SetItemsProcessed(st.iterations() * kKeys);
}
void BM_Insert_Int_StdUnorderedMap(benchmark::State& st) {
    const auto& keys = int_keys();
    for (auto _ : st) {
        STD_U h;
        for (unsigned k : keys) h[k] = k;
        benchmark::DoNotOptimize(h.size());
    }
    st.SetItemsProcessed(st.iterations() * kKeys);
}
void BM_Find_Int_VtlHash(benchmark::State& st) {
    const auto& keys = int_keys();
    const auto probe = shuffled(keys);
    VHASH_U h;
    for (unsigned k : keys) h[k] = k;
    for (auto _ : st) {
        unsigned sum = 0;
        for (unsigned k : probe) sum += h.find(k).get_value();
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kKeys);
}
void BM_Find_Int_StdUnorderedMap(benchmark::State& st) {
    const auto& keys = int_keys();
    const auto probe = shuffled(keys);
    STD_U h;
    for (unsigned k : keys) h[k] = k;
    for (auto _ : st) {
        unsigned sum = 0;
        for (unsigned k : probe) sum += h.find(k)->second;
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kKeys);
}

void BM_Insert_String_VtlHash(benchmark::State& st) {
    const auto& keys = string_keys();
    for (auto _ : st) {
        VHASH_S h;
        int i = 0;
        for (const auto& k : keys) h[k] = i++;
        benchmark::DoNotOptimize(h.size());
    }
    st.SetItemsProcessed(st.iterations() * kKeys);
}
void BM_Insert_String_GenStringHash(benchmark::State& st) {
    const auto& keys = string_keys();
    for (auto _ : st) {
        GEN_STRING_HASH<int> h;
        int i = 0;
        for (const auto& k : keys) h[k.c_str()] = i++;
        benchmark::DoNotOptimize(h.size());
    }
    st.SetItemsProcessed(st.iterations() * kKeys);
}
void BM_Insert_String_StdUnorderedMap(benchmark::State& st) {
    const auto& keys = string_keys();
    for (auto _ : st) {
        STD_S h;
        int i = 0;
        for (const auto& k : keys) h[k] = i++;
        benchmark::DoNotOptimize(h.size());
    }
    st.SetItemsProcessed(st.iterations() * kKeys);
}
void BM_Find_String_VtlHash(benchmark::State& st) {
    const auto& keys = string_keys();
    const auto probe = shuffled(keys);
    VHASH_S h;
    int i = 0;
    for (const auto& k : keys) h[k] = i++;
    for (auto _ : st) {
        int sum = 0;
        for (const auto& k : probe) sum += h.find(k).get_value();
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kKeys);
}
void BM_Find_String_GenStringHash(benchmark::State& st) {
    const auto& keys = string_keys();
    const auto probe = shuffled(keys);
    GEN_STRING_HASH<int> h;
    int i = 0;
    for (const auto& k : keys) h[k.c_str()] = i++;
    for (auto _ : st) {
        int sum = 0;
        for (const auto& k : probe) sum += h.find(k.c_str())->get_value();
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kKeys);
}
void BM_Find_String_StdUnorderedMap(benchmark::State& st) {
    const auto& keys = string_keys();
    const auto probe = shuffled(keys);
    STD_S h;
    int i = 0;
    for (const auto& k : keys) h[k] = i++;
    for (auto _ : st) {
        int sum = 0;
        for (const auto& k : probe) sum += h.find(k)->second;
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kKeys);
}

BENCHMARK(BM_Insert_Int_StdUnorderedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert_Int_VtlHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_Int_StdUnorderedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_Int_VtlHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert_String_StdUnorderedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert_String_VtlHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert_String_GenStringHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_String_StdUnorderedMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_String_VtlHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Find_String_GenStringHash)->Unit(benchmark::kMillisecond);

// Each container against std::unordered_map doing the same work; the find
// goal is 1.5, insert has none.
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    std::printf("\nRatio against std::unordered_map (time / baseline time, below 1 is faster; find goal <= 1.5)\n");
    rep.print_ratio("VTL_HASH<unsigned> insert", "BM_Insert_Int_VtlHash", "BM_Insert_Int_StdUnorderedMap");
    rep.print_ratio("VTL_HASH<unsigned> find", "BM_Find_Int_VtlHash", "BM_Find_Int_StdUnorderedMap", 1.5);
    rep.print_ratio("VTL_HASH<std::string> insert", "BM_Insert_String_VtlHash", "BM_Insert_String_StdUnorderedMap");
    rep.print_ratio("VTL_HASH<std::string> find", "BM_Find_String_VtlHash", "BM_Find_String_StdUnorderedMap", 1.5);
    rep.print_ratio("GEN_STRING_HASH insert", "BM_Insert_String_GenStringHash", "BM_Insert_String_StdUnorderedMap");
    rep.print_ratio("GEN_STRING_HASH find", "BM_Find_String_GenStringHash", "BM_Find_String_StdUnorderedMap", 1.5);
}

}  // namespace

int main(int argc, char** argv) {
    // CPU time: the work is pure computation, and on a shared machine CPU
    // time is the steadier measure.
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
