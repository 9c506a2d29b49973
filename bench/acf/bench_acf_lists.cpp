// A list variable's entries (VERILOG_FILE, each file an assignment of its
// own, all under one key) through the four stages of a revision's life: set
// through the revision manager, written, reopened (the first lock reads the
// file) and removed one by one by their values. Each stage's time per entry
// at 10^5 entries is held against the same stage at 10^4 entries of the same
// run (the stage must not grow with the list) and against 10^5 pin
// assignments, which have a key each (the list must cost no more than keys
// of their own); the growth of the pin assignments from 10^4 to 10^5 is
// printed beside, as the floor of what more objects cost in the caches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "acf/acf_no_project.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "diagpost.h"
#include "vx_bench_ratio.h"
#include "vx_test_support.h"

namespace {

enum STAGE { SET, WRITE, REOPEN, REMOVE, STAGES };
const char* const k_stage_names[STAGES] = {"set", "write", "reopen", "remove"};

// The fastest time per entry of each stage of each case, over every run.
std::map<std::string, double>& fastest() {
    static std::map<std::string, double> seconds;
    return seconds;
}
void keep(const std::string& name, double per_entry) {
    auto it = fastest().find(name);
    if (it == fastest().end() || per_entry < it->second) fastest()[name] = per_entry;
}

// One revision of its own per case, in the process scratch directory.
struct REVISION {
    std::unique_ptr<ACF_MANAGER_STORAGE_REAL> storage;
    std::unique_ptr<ACF_REVISION_MANAGER> manager;
    REVISION(const std::string& dir, const std::string& name) {
        storage.reset(new ACF_MANAGER_STORAGE_REAL((dir + "/chip_top.vpf").c_str(), name.c_str(), nullptr, true));
        manager.reset(new ACF_REVISION_MANAGER(storage.get()));
        storage->write_lock(false);
    }
    ~REVISION() {
        storage->write_unlock();
        manager.reset();
        storage.reset();
    }
};

// Entry i of the case: a file of the list, or a pin's target.
std::string entry(bool list, int i) {
    return list ? "src/core/unit_" + std::to_string(i) + ".v" : "top|core|data_bus[" + std::to_string(i) + "]";
}

void set_entries(ACF_REVISION_MANAGER* manager, bool list, const std::vector<std::string>& entries) {
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(list ? ACF_VARIABLE_TYPE_VERILOG_FILE : ACF_VARIABLE_TYPE_LOCATION);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (list) {
            p.set_value_string(entries[i].c_str());
            manager->set_global_assignment(&p);
        } else {
            p.set_to(entries[i].c_str());
            p.set_value_string(("PIN_" + std::to_string(i)).c_str());
            manager->set_instance_assignment(&p);
        }
    }
}

// False when an entry was not there to remove.
bool remove_entries(ACF_REVISION_MANAGER* manager, bool list, const std::vector<std::string>& entries) {
    ACF_MGR_INPUT_PARAMETERS p;
    bool all = true;
    for (const std::string& e : entries) {
        p.reset();
        p.set_variable_type(list ? ACF_VARIABLE_TYPE_VERILOG_FILE : ACF_VARIABLE_TYPE_LOCATION);
        if (list) {
            p.set_value_string(e.c_str());
            all = manager->remove_global_assignment(&p) && all;
        } else {
            p.set_to(e.c_str());
            all = manager->remove_instance_assignment(&p) && all;
        }
    }
    return all;
}

// The four stages of one case, each timed on the thread's CPU clock.
void run_case(benchmark::State& state, bool list) {
    const int n = static_cast<int>(state.range(0));
    acftest::setup_without_project();
    vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("acf_lists");
    const std::string name = std::string(list ? "list_" : "pins_") + std::to_string(n);
    scratch.path(name + ".vsf");
    std::vector<std::string> entries;
    entries.reserve(n);
    for (int i = 0; i < n; ++i) entries.push_back(entry(list, i));
    for (auto _ : state) {
        double seconds[STAGES] = {0, 0, 0, 0};
        {
            auto* r = new REVISION(scratch.dir(), name);
            // The set goes into a bare index: what the first lock read goes.
            r->storage->reset_storage(false, true);
            double t0 = vx_bench_thread_seconds();
            set_entries(r->manager.get(), list, entries);
            seconds[SET] = vx_bench_thread_seconds() - t0;
            t0 = vx_bench_thread_seconds();
            const bool written = r->storage->write_settings_files(true, true);
            seconds[WRITE] = vx_bench_thread_seconds() - t0;
            delete r;
            if (!written) {
                state.SkipWithError("the write failed");
                return;
            }
        }
        double t0 = vx_bench_thread_seconds();
        auto* r = new REVISION(scratch.dir(), name);
        seconds[REOPEN] = vx_bench_thread_seconds() - t0;
        t0 = vx_bench_thread_seconds();
        const bool removed = remove_entries(r->manager.get(), list, entries);
        seconds[REMOVE] = vx_bench_thread_seconds() - t0;
        state.PauseTiming();
        // Nothing is committed: the file stays for the next round's reopen.
        r->storage->clear_change_list();
        delete r;
        state.ResumeTiming();
        if (!removed) {
            state.SkipWithError("an entry read back was not there to remove");
            return;
        }
        for (int s = 0; s < STAGES; ++s) keep(name + "/" + k_stage_names[s], seconds[s] / n);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_VerilogFileList(benchmark::State& state) { run_case(state, true); }
BENCHMARK(BM_VerilogFileList)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PinAssignments(benchmark::State& state) { run_case(state, false); }
BENCHMARK(BM_PinAssignments)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

double per_entry(const std::string& name) {
    auto it = fastest().find(name);
    return it == fastest().end() ? 0 : it->second;
}

void print_ratios(const VX_BENCH_RATIO_REPORTER&) {
    for (int s = 0; s < STAGES; ++s) {
        const std::string stage = k_stage_names[s];
        const double large = per_entry("list_100000/" + stage);
        const double small = per_entry("list_10000/" + stage);
        const double pins = per_entry("pins_100000/" + stage);
        // The same growth of pin assignments, whose keys are their own: what
        // ten times the objects costs in the caches alone (report only). Where
        // it lies above the goal, the list's growth is held by the goal line
        // against the pins instead.
        const double pins_small = per_entry("pins_10000/" + stage);
        const double floor = pins > 0 && pins_small > 0 ? pins / pins_small : 0;
        const std::string against_pins = "VERILOG_FILE list " + stage + " per entry / 10^5 pin assignments";
        if (large > 0 && small > 0)
            VX_BENCH_RATIO_REPORTER::print_value_over_floor(
                ("VERILOG_FILE list " + stage + " per entry 10^5 / 10^4").c_str(), large / small, 1.5, floor,
                against_pins.c_str());
        VX_BENCH_RATIO_REPORTER::print_value(
            ("floor: pin assignments " + stage + " per entry 10^5 / 10^4 (report only)").c_str(), floor);
        if (large > 0 && pins > 0)
            VX_BENCH_RATIO_REPORTER::print_value(against_pins.c_str(), large / pins, 2.0);
    }
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
