// Path lookup of the block-configuration device against one hash lookup of
// the whole text, and lite-hash finds against std::unordered_map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "dbcm_device.h"
#include "vx_bench_ratio.h"

namespace {

// The path count is the cube of this, so 50 would give 125000; the 10^5 in main's label is fixed
// text and does not follow it.
constexpr int FAN = 47;  // 47^3 = 103823 three-level paths

// One set of paths in three forms. texts[i] and nodes[i] describe the same path, and by_text leads
// from a text to its node; the benchmarks rely on all three covering the same paths.
struct PATHS {
    DBCM_DEVICE device;
    std::vector<std::string> texts;
    std::vector<const BCM_HPATH*> nodes;
    std::unordered_map<std::string, BCM_HPATH*> by_text;

    PATHS() {
        for (int i = 0; i < FAN; ++i) {
            BCM_HPATH* a = device.get_root()->add_element(VSYM("tile_x" + std::to_string(i)));
            for (int j = 0; j < FAN; ++j) {
                BCM_HPATH* b = a->add_element(VSYM("cell" + std::to_string(j)));
                for (int k = 0; k < FAN; ++k) {
                    BCM_HPATH* c = b->add_element(VSYM("lut" + std::to_string(k)));
                    texts.push_back(c->get_path("/", false));
                    nodes.push_back(c);
                    // The map keeps its own copy of the text, so reordering texts below leaves its
                    // keys intact.
                    by_text.emplace(texts.back(), c);
                }
            }
        }
        // The fixed seed repeats the same order from run to run with one standard library. Without
        // a shuffle, lookups would follow creation order, and neighbouring paths would share their
        // upper levels.
        std::mt19937 rng(7);
        std::vector<std::size_t> order(texts.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<std::string> t;
        std::vector<const BCM_HPATH*> n;
        // One permutation drives both vectors, which keeps the pairs aligned: if order[0] is 5,
        // texts[5] and nodes[5] both move to slot 0.
        for (std::size_t i : order) {
            t.push_back(texts[i]);
            n.push_back(nodes[i]);
        }
        texts.swap(t);
        nodes.swap(n);
    }
};

// Built on the first call, which each caller makes before its timed loop. The object is never
// deleted, so no teardown runs at exit.
PATHS& paths() {
    static PATHS* p = new PATHS();
    return *p;
}

// An iteration looks up every text once, so the reported time is for a whole pass of 103823
// lookups.
void BM_GetPath(benchmark::State& state) {
    PATHS& p = paths();
    for (auto _ : state)
        for (const std::string& t : p.texts) benchmark::DoNotOptimize(p.device.get_path(t.c_str()));
}
BENCHMARK(BM_GetPath)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapOfTexts(benchmark::State& state) {
    PATHS& p = paths();
    for (auto _ : state)
        for (const std::string& t : p.texts) benchmark::DoNotOptimize(p.by_text.find(t));
}
BENCHMARK(BM_UnorderedMapOfTexts)->Unit(benchmark::kMillisecond);

void BM_LiteHashFindByNode(benchmark::State& state) {
    PATHS& p = paths();
    // The table is static and filled only while empty, because the library may call this function
    // several times while it settles the iteration count.
    static VTL_HASH_LITE<const BCM_HPATH*, int, VTL_OPS<const BCM_HPATH*>> h;
    if (h.count() == 0)
        for (std::size_t i = 0; i < p.nodes.size(); ++i) h.insert(p.nodes[i], static_cast<int>(i));
    for (auto _ : state)
        for (const BCM_HPATH* n : p.nodes) benchmark::DoNotOptimize(h.find(n).get_value());
}
BENCHMARK(BM_LiteHashFindByNode)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFindByNode(benchmark::State& state) {
    PATHS& p = paths();
    static std::unordered_map<const BCM_HPATH*, int> h;
    if (h.empty())
        for (std::size_t i = 0; i < p.nodes.size(); ++i) h.emplace(p.nodes[i], static_cast<int>(i));
    // The result of find is dereferenced unchecked, which holds because the fill above inserted
    // every node.
    for (auto _ : state)
        for (const BCM_HPATH* n : p.nodes) benchmark::DoNotOptimize(h.find(n)->second);
}
BENCHMARK(BM_UnorderedMapFindByNode)->Unit(benchmark::kMillisecond);

std::vector<VSYM>& symbols() {
    static std::vector<VSYM>* s = [] {
        auto* v = new std::vector<VSYM>();
        // The largest product is 99999 * 7919 = 791892081, which fits a 32-bit int; i beyond
        // 271181 would overflow.
        for (int i = 0; i < 100000; ++i) v->emplace_back("attribute_" + std::to_string(i * 7919));
        std::shuffle(v->begin(), v->end(), std::mt19937(11));
        return v;
    }();
    return *s;
}

// Lets std::unordered_map hash by the symbol's own hash(); key equality still comes from VSYM's
// operator==.
struct VSYM_STD_HASH {
    std::size_t operator()(const VSYM& s) const { return s.hash(); }
};

void BM_LiteHashFindBySymbol(benchmark::State& state) {
    static VTL_HASH_LITE<VSYM, int, VSYM_HASH_OPS> h;
    if (h.count() == 0)
        for (std::size_t i = 0; i < symbols().size(); ++i) h.insert(symbols()[i], static_cast<int>(i));
    for (auto _ : state)
        for (const VSYM& s : symbols()) benchmark::DoNotOptimize(h.find(s).get_value());
}
BENCHMARK(BM_LiteHashFindBySymbol)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFindBySymbol(benchmark::State& state) {
    static std::unordered_map<VSYM, int, VSYM_STD_HASH> h;
    if (h.empty())
        for (std::size_t i = 0; i < symbols().size(); ++i) h.emplace(symbols()[i], static_cast<int>(i));
    for (auto _ : state)
        for (const VSYM& s : symbols()) benchmark::DoNotOptimize(h.find(s)->second);
}
BENCHMARK(BM_UnorderedMapFindBySymbol)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Benchmarks are matched by name as strings, so renaming a function means changing its string
    // here too. The last number is the goal for first time over second: at 3.0, 30 ms against 10
    // ms just meets it.
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("get_path over 10^5 three-level paths vs unordered_map", "BM_GetPath",
                      "BM_UnorderedMapOfTexts", 3.0);
        r.print_ratio("lite hash find by node vs unordered_map", "BM_LiteHashFindByNode",
                      "BM_UnorderedMapFindByNode", 1.5);
        r.print_ratio("lite hash find by VSYM vs unordered_map", "BM_LiteHashFindBySymbol",
                      "BM_UnorderedMapFindBySymbol", 1.5);
    });
}
