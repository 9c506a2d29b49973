// Insert and find of 10^5 keys: VTL_HASH and GEN_STRING_HASH against
// std::unordered_map in the same run. After the runs a table of ratios
// (container time / std::unordered_map time) is printed; the string find
// goals are timed interleaved with their baselines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <type_traits>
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

// std::unordered_map hashing with the containers' string hash (the one a
// GEN_STRING_HASH must use) in place of std::hash: the floor of a find that
// hashes each key with it.
// (Not noexcept, so that the map keeps each node's hash as it does with
// std::hash.)
struct STRING_HASH_OF_THE_CONTAINERS {
    std::size_t operator()(const std::string& s) const { return vtl_string_hash(s.data(), s.size()); }
};
static_assert(!std::is_nothrow_invocable_v<const STRING_HASH_OF_THE_CONTAINERS&, const std::string&>,
              "the floor map caches hashes as the baseline does");
using STD_S_SAME_HASH = std::unordered_map<std::string, int, STRING_HASH_OF_THE_CONTAINERS>;

// GEN_STRING_HASH and VTL_HASH<std::string> find against std::unordered_map
// find, and against the same map hashing with the containers' string hash,
// interleaved, for ratios a shared machine cannot tilt: each iteration probes
// the four (the one going first rotating), each timed on the thread's CPU
// clock; the counters are the medians of the per-iteration ratios.
void BM_Find_String_GenStringHashInterleaved(benchmark::State& st) {
    const auto& keys = string_keys();
    const auto probe = shuffled(keys);
    // Each filled on its own, as in the separate runs, so that none finds
    // its nodes spread among another's.
    GEN_STRING_HASH<int> gen;
    int i = 0;
    for (const auto& k : keys) gen[k.c_str()] = i++;
    STD_S std_map;
    i = 0;
    for (const auto& k : keys) std_map[k] = i++;
    STD_S_SAME_HASH same_hash;
    i = 0;
    for (const auto& k : keys) same_hash[k] = i++;
    VHASH_S vtl;
    i = 0;
    for (const auto& k : keys) vtl[k] = i++;
    std::vector<double> vs_std, vs_same_hash, floor_vs_std, vtl_vs_std, vtl_vs_same_hash;
    int first = 0;
    for (auto _ : st) {
        double seconds[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const int side = (first + k) % 4;
            const double t0 = vx_bench_thread_seconds();
            int sum = 0;
            if (side == 0)
                for (const auto& key : probe) sum += gen.find(key.c_str())->get_value();
            else if (side == 1)
                for (const auto& key : probe) sum += std_map.find(key)->second;
            else if (side == 2)
                for (const auto& key : probe) sum += same_hash.find(key)->second;
            else
                for (const auto& key : probe) sum += vtl.find(key).get_value();
            benchmark::DoNotOptimize(sum);
            seconds[side] = vx_bench_thread_seconds() - t0;
        }
        first = (first + 1) % 4;
        if (seconds[1] > 0 && seconds[2] > 0) {
            vs_std.push_back(seconds[0] / seconds[1]);
            vs_same_hash.push_back(seconds[0] / seconds[2]);
            floor_vs_std.push_back(seconds[2] / seconds[1]);
            vtl_vs_std.push_back(seconds[3] / seconds[1]);
            vtl_vs_same_hash.push_back(seconds[3] / seconds[2]);
        }
    }
    st.counters["vs_std"] = vx_bench_median(vs_std);
    st.counters["vs_same_hash"] = vx_bench_median(vs_same_hash);
    st.counters["floor_vs_std"] = vx_bench_median(floor_vs_std);
    st.counters["vtl_vs_std"] = vx_bench_median(vtl_vs_std);
    st.counters["vtl_vs_same_hash"] = vx_bench_median(vtl_vs_same_hash);
    st.SetItemsProcessed(st.iterations() * 4 * kKeys);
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
BENCHMARK(BM_Find_String_GenStringHashInterleaved)->Unit(benchmark::kMillisecond)->Iterations(40);

// Each container against std::unordered_map doing the same work; the find
// goal is 1.5, insert has none.
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    std::printf("\nRatio against std::unordered_map (time / baseline time, below 1 is faster; find goal <= 1.5)\n");
    rep.print_ratio("VTL_HASH<unsigned> insert", "BM_Insert_Int_VtlHash", "BM_Insert_Int_StdUnorderedMap");
    rep.print_ratio("VTL_HASH<unsigned> find", "BM_Find_Int_VtlHash", "BM_Find_Int_StdUnorderedMap", 1.5);
    rep.print_ratio("VTL_HASH<std::string> insert", "BM_Insert_String_VtlHash", "BM_Insert_String_StdUnorderedMap");
    rep.print_ratio("GEN_STRING_HASH insert", "BM_Insert_String_GenStringHash", "BM_Insert_String_StdUnorderedMap");
    // The string find goals are held by the interleaved ratios; the ratios of
    // the separate runs are reported beside them.
    const std::string interleaved = "BM_Find_String_GenStringHashInterleaved/iterations:40";
    // VTL_HASH<std::string> hashes with the same string hash: the same floor.
    rep.print_value_over_floor("VTL_HASH<std::string> find", rep.counter(interleaved, "vtl_vs_std"), 1.5,
                               rep.counter(interleaved, "floor_vs_std"),
                               "VTL_HASH<std::string> find / std with the same string hash");
    rep.print_value("VTL_HASH<std::string> find / std with the same string hash",
                    rep.counter(interleaved, "vtl_vs_same_hash"), 1.25);
    rep.print_ratio("VTL_HASH<std::string> find_apart", "BM_Find_String_VtlHash", "BM_Find_String_StdUnorderedMap");
    // The string hash a GEN_STRING_HASH must use is slower than std::hash
    // (one serial step a byte): where std::unordered_map hashing with it lies
    // above the goal, the goal is held against that floor.
    rep.print_value_over_floor("GEN_STRING_HASH find", rep.counter(interleaved, "vs_std"), 1.5,
                               rep.counter(interleaved, "floor_vs_std"),
                               "GEN_STRING_HASH find / std with the same string hash");
    rep.print_value("GEN_STRING_HASH find / std with the same string hash", rep.counter(interleaved, "vs_same_hash"),
                    1.25);
    rep.print_value("gen_string_hash_floor_same_hash_std_vs_std", rep.counter(interleaved, "floor_vs_std"));
    rep.print_ratio("GEN_STRING_HASH find_apart", "BM_Find_String_GenStringHash", "BM_Find_String_StdUnorderedMap");
}

}  // namespace

int main(int argc, char** argv) {
    // CPU time: the work is pure computation, and on a shared machine CPU
    // time is the steadier measure.
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
