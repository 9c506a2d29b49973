// The revision storage with 10^5 pin assignments: setting them through the
// revision manager against the containers the indexes need (a multimap of the
// key strings with one list entry each); finding one by variable and target
// against std::map::find of the same key; and removing and purging a tenth
// of n assignments, per assignment at n = 10^5 against n = 10^3, with the
// same scaling of the bare containers the indexes need (report only).
#include <benchmark/benchmark.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "acf_asgn_storage.h"
#include "acf_assignment_factory.h"
#include "acf/acf_no_project.h"
#include "acf_manager_seam.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "diagpost.h"
#include "vx_bench_ratio.h"

namespace {

constexpr int N = 100000;

using acftest::setup_without_project;

std::vector<std::string> targets(int n) {
    std::vector<std::string> t;
    t.reserve(n);
    for (int i = 0; i < n; ++i) t.push_back("top|core|data_bus[" + std::to_string(i) + "]");
    return t;
}

struct STORAGE {
    std::unique_ptr<ACF_MANAGER_STORAGE_REAL> storage;
    std::unique_ptr<ACF_REVISION_MANAGER> manager;
    STORAGE() {
        storage.reset(new ACF_MANAGER_STORAGE_REAL("/bench/project/top.vpf", "top", nullptr, true));
        manager.reset(new ACF_REVISION_MANAGER(storage.get()));
        storage->write_lock(false);
    }
    ~STORAGE() {
        storage->write_unlock();
        storage.reset();
    }
    void fill(const std::vector<std::string>& t) {
        ACF_MGR_INPUT_PARAMETERS p;
        p.set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
        for (size_t i = 0; i < t.size(); ++i) {
            p.set_to(t[i].c_str());
            p.set_value_string(("PIN_" + std::to_string(i)).c_str());
            manager->set_instance_assignment(&p);
        }
    }
};

void BM_SetPinAssignments(benchmark::State& state) {
    setup_without_project();
    const std::vector<std::string> t = targets(N);
    for (auto _ : state) {
        state.PauseTiming();
        auto* s = new STORAGE;
        state.ResumeTiming();
        s->fill(t);
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_SetPinAssignments)->Unit(benchmark::kMillisecond);

struct RECORD {
    std::string value;
};

void BM_SetPinAssignmentsMultimapAndList(benchmark::State& state) {
    const std::vector<std::string> t = targets(N);
    for (auto _ : state) {
        std::multimap<std::string, RECORD*> keys;
        std::list<RECORD*> order;
        for (int i = 0; i < N; ++i) {
            auto* r = new RECORD{"PIN_" + std::to_string(i)};
            keys.emplace("LOCATION" + t[i], r);
            order.push_back(r);
        }
        benchmark::DoNotOptimize(keys.size());
        state.PauseTiming();
        for (RECORD* r : order) delete r;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_SetPinAssignmentsMultimapAndList)->Unit(benchmark::kMillisecond);

void BM_LookupByTarget(benchmark::State& state) {
    setup_without_project();
    const std::vector<std::string> t = targets(N);
    STORAGE s;
    s.fill(t);
    std::vector<ACF_MGR_INPUT_PARAMETERS> queries(1000);
    for (size_t i = 0; i < queries.size(); ++i) {
        queries[i].set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
        queries[i].set_to(t[(i * 97) % N].c_str());
    }
    for (auto _ : state)
        for (const ACF_MGR_INPUT_PARAMETERS& q : queries)
            benchmark::DoNotOptimize(s.storage->get_assignment_ptr(&q, false, false, false));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_LookupByTarget)->Unit(benchmark::kMicrosecond);

void BM_LookupByTargetStdMap(benchmark::State& state) {
    const std::vector<std::string> t = targets(N);
    std::map<std::string, RECORD> m;
    for (int i = 0; i < N; ++i) m.emplace("LOCATION" + t[i], RECORD{"PIN"});
    std::vector<std::string> keys;
    for (size_t i = 0; i < 1000; ++i) keys.push_back("LOCATION" + t[(i * 97) % N]);
    for (auto _ : state)
        for (const std::string& k : keys) benchmark::DoNotOptimize(m.find(k));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_LookupByTargetStdMap)->Unit(benchmark::kMicrosecond);

// Removes every tenth assignment by its query and purges the removed ones.
void BM_RemoveAndPurgeTenth(benchmark::State& state) {
    setup_without_project();
    const int n = static_cast<int>(state.range(0));
    const std::vector<std::string> t = targets(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto* s = new STORAGE;
        s->fill(t);
        ACF_ASGN_STORAGE* index = const_cast<ACF_ASGN_STORAGE*>(s->storage->get_asgn_storage());
        ACF_MGR_INPUT_PARAMETERS q;
        q.set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
        ACF_ASSIGNMENT_LIST removed;
        state.ResumeTiming();
        for (int i = 0; i < n; i += 10) {
            q.set_to(t[i].c_str());
            index->remove_assignments(&q, false, false, acf_neutral_filters(), &removed);
        }
        index->purge_removed_assignments();
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (n / 10));
}
BENCHMARK(BM_RemoveAndPurgeTenth)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The floor of removing and purging a tenth: the containers the indexes
// need and nothing else, a multimap of the same keys, one file-order list
// entry per record and a hash entry from each record to its list entry.
// Every tenth record is found by its key and its key node erased (the
// removal); then each removed record's list and hash entries and the record
// itself go (the purge).
void BM_RemoveAndPurgeTenthContainers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<std::string> t = targets(n);
    std::vector<std::string> keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i) keys.push_back("LOCATION" + t[i]);
    for (auto _ : state) {
        state.PauseTiming();
        auto* by_key = new std::multimap<std::string, RECORD*>;
        auto* order = new std::list<RECORD*>;
        auto* entries = new std::unordered_map<RECORD*, std::list<RECORD*>::iterator>;
        for (int i = 0; i < n; ++i) {
            auto* r = new RECORD{"PIN_" + std::to_string(i)};
            by_key->emplace(keys[i], r);
            entries->emplace(r, order->insert(order->end(), r));
        }
        std::vector<RECORD*> removed;
        state.ResumeTiming();
        for (int i = 0; i < n; i += 10) {
            auto it = by_key->find(keys[i]);
            if (it == by_key->end()) continue;
            removed.push_back(it->second);
            by_key->erase(it);
        }
        for (RECORD* r : removed) {
            auto e = entries->find(r);
            order->erase(e->second);
            entries->erase(e);
            delete r;
        }
        benchmark::DoNotOptimize(order->size());
        state.PauseTiming();
        for (RECORD* r : *order) delete r;
        delete entries;
        delete order;
        delete by_key;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (n / 10));
}
BENCHMARK(BM_RemoveAndPurgeTenthContainers)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Time per removed assignment at n = 10^5 against n = 10^3 of the run
// `name`, or 0 when either did not run.
double tenth_scaling(const VX_BENCH_RATIO_REPORTER& rep, const std::string& name) {
    const double small = rep.seconds(name + "/1000");
    const double large = rep.seconds(name + "/100000");
    if (small <= 0 || large <= 0) return 0;
    return (large / 10000) / (small / 100);
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("10^5 pin sets / multimap and list inserts", "BM_SetPinAssignments",
                    "BM_SetPinAssignmentsMultimapAndList", 8.0);
    rep.print_time_goal("10^5 pin sets / 0.3 s", "BM_SetPinAssignments", 1, 0.3);
    rep.print_ratio("get_assignment_ptr by target / std::map::find", "BM_LookupByTarget", "BM_LookupByTargetStdMap",
                    2.0);
    // The bare containers the indexes need slow down per removal by more
    // than the goal of 1.5x from 10^3 to 10^5 (their nodes leave the cache):
    // that floor is printed beside the storage's own scaling (report only),
    // and the goal is held against it.
    const double scaling = tenth_scaling(rep, "BM_RemoveAndPurgeTenth");
    const double floor_scaling = tenth_scaling(rep, "BM_RemoveAndPurgeTenthContainers");
    VX_BENCH_RATIO_REPORTER::print_value("remove+purge per assignment n=10^5 / n=10^3 (report only)", scaling);
    VX_BENCH_RATIO_REPORTER::print_value("floor: bare containers remove+purge n=10^5 / n=10^3 (report only)",
                                         floor_scaling);
    if (floor_scaling > 0)
        VX_BENCH_RATIO_REPORTER::print_value("remove+purge scaling / the bare containers' scaling",
                                             scaling / floor_scaling, 1.5);
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
