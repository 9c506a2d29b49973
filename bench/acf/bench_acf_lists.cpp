// A list variable's entries (VERILOG_FILE, each file an assignment of its
// own, all under one key) through the four stages of a revision's life: set
// through the revision manager, written, reopened (the first lock reads the
// file) and removed one by one by their values. Each stage's time per entry
// at 10^5 entries is held against the same stage at 10^4 entries (the stage
// must not grow with the list) and against 10^5 pin assignments, which have a
// key each (the list must cost no more than keys of their own); the growth of
// the pin assignments from 10^4 to 10^5 is printed beside, as the floor of
// what more objects cost in the caches. The four cases run interleaved, stage
// by stage, each timed on the thread's CPU clock, and each ratio is the median
// of the per-round ratios: timed in runs of their own, the sides drifted apart
// with the shared machine's load.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <functional>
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

// The cases of a round, in side order.
enum CASE { LIST_SMALL, LIST_LARGE, PINS_SMALL, PINS_LARGE, CASES };
constexpr bool k_list[CASES] = {true, true, false, false};
constexpr int k_small = 10000;
constexpr int k_large = 100000;
constexpr int k_entries[CASES] = {k_small, k_large, k_small, k_large};

using ROWS = std::vector<std::array<double, CASES>>;

// Of each stage, one row per round of every run: the seconds of each case.
std::array<ROWS, STAGES>& rows() {
    static std::array<ROWS, STAGES> rows;
    return rows;
}

// One revision of its own per case, in the process scratch directory.
struct REVISION {
    std::unique_ptr<ACF_MANAGER_STORAGE_REAL> storage;
    std::unique_ptr<ACF_REVISION_MANAGER> manager;
    bool locked = false;
    REVISION(const std::string& dir, const std::string& name) {
        storage.reset(new ACF_MANAGER_STORAGE_REAL((dir + "/chip_top.vpf").c_str(), name.c_str(), nullptr, true));
        manager.reset(new ACF_REVISION_MANAGER(storage.get()));
        locked = storage->write_lock(false);
    }
    ~REVISION() {
        if (locked) storage->write_unlock();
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

// One case's revision and entries.
struct CASE_RUN {
    bool list = false;
    std::string name;
    std::vector<std::string> entries;
    std::unique_ptr<REVISION> revision;
};

// Each iteration is a round: the four stages in turn, each run for every
// case, the case going first rotating from round to round (over every run of
// the program), each timed on the thread's CPU clock.
void BM_ListsAndPinsInterleaved(benchmark::State& state) {
    acftest::setup_without_project();
    vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("acf_lists");
    std::array<CASE_RUN, CASES> cases;
    for (int c = 0; c < CASES; ++c) {
        CASE_RUN& run = cases[c];
        run.list = k_list[c];
        run.name = std::string(run.list ? "list_" : "pins_") + std::to_string(k_entries[c]);
        scratch.path(run.name + ".vsf");
        run.entries.reserve(k_entries[c]);
        for (int i = 0; i < k_entries[c]; ++i) run.entries.push_back(entry(run.list, i));
    }
    bool ok = true;
    auto set = [](CASE_RUN& run) { set_entries(run.revision->manager.get(), run.list, run.entries); };
    auto write = [&ok](CASE_RUN& run) { ok = run.revision->storage->write_settings_files(true, true) && ok; };
    auto open = [&](CASE_RUN& run) { run.revision.reset(new REVISION(scratch.dir(), run.name)); };
    auto remove = [&ok](CASE_RUN& run) {
        ok = remove_entries(run.revision->manager.get(), run.list, run.entries) && ok;
    };
    auto sides = [&](const std::function<void(CASE_RUN&)>& stage) {
        std::array<std::function<void()>, CASES> each;
        for (int c = 0; c < CASES; ++c) each[c] = [stage, &cases, c] { stage(cases[c]); };
        return each;
    };
    static std::size_t first = 0;
    for (auto _ : state) {
        std::array<std::array<double, CASES>, STAGES> seconds;
        for (CASE_RUN& run : cases) {
            open(run);
            // The set goes into a bare index: what the first lock read goes.
            run.revision->storage->reset_storage(false, true);
        }
        for (const CASE_RUN& run : cases) ok = ok && run.revision->locked;
        if (!ok) {
            state.SkipWithError("a revision could not be locked");
            return;
        }
        seconds[SET] = vx_bench_interleaved_round<CASES>(sides(set), first);
        seconds[WRITE] = vx_bench_interleaved_round<CASES>(sides(write), first);
        for (CASE_RUN& run : cases) run.revision.reset();
        if (!ok) {
            state.SkipWithError("the write failed");
            return;
        }
        seconds[REOPEN] = vx_bench_interleaved_round<CASES>(sides(open), first);
        seconds[REMOVE] = vx_bench_interleaved_round<CASES>(sides(remove), first);
        for (CASE_RUN& run : cases) {
            // Nothing is committed: the file stays for the next round's reopen.
            run.revision->storage->clear_change_list();
            run.revision.reset();
        }
        if (!ok) {
            state.SkipWithError("an entry read back was not there to remove");
            return;
        }
        first = (first + 1) % CASES;
        for (int s = 0; s < STAGES; ++s) rows()[s].push_back(seconds[s]);
    }
}
// Six rounds over the program's two rounds of runs, some 25 s.
BENCHMARK(BM_ListsAndPinsInterleaved)->Iterations(3)->Repetitions(1)->Unit(benchmark::kMillisecond);

// Case a's time per entry to case b's: the median over the stage's rows.
double per_entry_ratio(int stage, CASE a, CASE b) {
    return vx_bench_median_ratio(rows()[stage], a, b) * k_entries[b] / k_entries[a];
}

void print_ratios(const VX_BENCH_RATIO_REPORTER&) {
    if (rows()[SET].empty()) return;
    for (int s = 0; s < STAGES; ++s) {
        const std::string stage = k_stage_names[s];
        const double growth = per_entry_ratio(s, LIST_LARGE, LIST_SMALL);
        const double against_pins = per_entry_ratio(s, LIST_LARGE, PINS_LARGE);
        // The same growth of pin assignments, whose keys are their own: what
        // ten times the objects costs in the caches alone (report only). Where
        // it lies above the goal, the list's growth is held by the goal line
        // against the pins instead.
        const double floor = per_entry_ratio(s, PINS_LARGE, PINS_SMALL);
        const std::string pins_label = "VERILOG_FILE list " + stage + " per entry / 10^5 pin assignments";
        VX_BENCH_RATIO_REPORTER::print_value_over_floor(
            ("VERILOG_FILE list " + stage + " per entry 10^5 / 10^4").c_str(), growth, 1.5, floor,
            pins_label.c_str());
        VX_BENCH_RATIO_REPORTER::print_value(
            ("floor: pin assignments " + stage + " per entry 10^5 / 10^4 (report only)").c_str(), floor);
        VX_BENCH_RATIO_REPORTER::print_value(pins_label.c_str(), against_pins, 2.0);
    }
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
