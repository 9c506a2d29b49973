// A list variable's entries (VERILOG_FILE, each file an assignment of its
// own, all under one key) through the four stages of a revision's life: set
// through the revision manager, written, reopened (the first lock reads the
// file) and removed one by one by their values. Each stage's time per entry
// at 10^5 entries is held against the same stage at 10^4 entries (the stage
// must not grow with the list) and against 10^5 pin assignments, which have a
// key each (the list must cost no more than keys of their own); the growth of
// the pin assignments from 10^4 to 10^5 is printed beside, as the floor of
// what more objects cost in the caches. The 10^4 side is ten revisions of
// 10^4 entries, so that both sides handle 10^5 entries. The sides run
// interleaved, stage by stage, each timed on the thread's CPU clock (the set
// and the removal piece by piece: a revision of 10^4 entries, then the next
// 10^4 entries of the large one), and each ratio is the median of the
// per-round ratios: timed in runs of their own, the sides drifted apart with
// the shared machine's load.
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

// The sides of a round, in side order: a small side is k_pieces revisions of
// k_small entries, a large side one revision of k_pieces * k_small entries.
enum CASE { LIST_SMALL, LIST_LARGE, PINS_SMALL, PINS_LARGE, CASES };
constexpr bool k_list[CASES] = {true, true, false, false};
constexpr bool k_small_side[CASES] = {true, false, true, false};
constexpr int k_small = 10000;
constexpr int k_pieces = 10;

using ROWS = std::vector<std::array<double, CASES>>;

// Of each stage, one row per round of every run: the seconds of each side.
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

// Entries [begin, end) of `entries`.
void set_entries(ACF_REVISION_MANAGER* manager, bool list, const std::vector<std::string>& entries, size_t begin,
                 size_t end) {
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(list ? ACF_VARIABLE_TYPE_VERILOG_FILE : ACF_VARIABLE_TYPE_LOCATION);
    for (size_t i = begin; i < end; ++i) {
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

// Entries [begin, end) of `entries`; false when one was not there to remove.
bool remove_entries(ACF_REVISION_MANAGER* manager, bool list, const std::vector<std::string>& entries, size_t begin,
                    size_t end) {
    ACF_MGR_INPUT_PARAMETERS p;
    bool all = true;
    for (size_t i = begin; i < end; ++i) {
        const std::string& e = entries[i];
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

// One side's revisions (k_pieces of a small side, one of a large side) and
// entries (k_small of a small side, which each revision takes in full).
struct CASE_RUN {
    bool list = false;
    std::vector<std::string> names;
    std::vector<std::string> entries;
    std::vector<std::unique_ptr<REVISION>> revisions;
};

// Each iteration is a round: the four stages in turn, each run for every
// side, the side going first rotating (over every run of the program), each
// timed on the thread's CPU clock. The set and the removal go in k_pieces
// steps: a small side's next revision, a large side's next k_small entries.
void BM_ListsAndPinsInterleaved(benchmark::State& state) {
    acftest::setup_without_project();
    vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("acf_lists");
    std::array<CASE_RUN, CASES> cases;
    for (int c = 0; c < CASES; ++c) {
        CASE_RUN& run = cases[c];
        run.list = k_list[c];
        const int n = k_small_side[c] ? k_small : k_small * k_pieces;
        const std::string name = std::string(run.list ? "list_" : "pins_") + std::to_string(n);
        for (int k = 0; k < (k_small_side[c] ? k_pieces : 1); ++k) {
            run.names.push_back(k_small_side[c] ? name + "_" + std::to_string(k) : name);
            scratch.path(run.names.back() + ".vsf");
        }
        run.revisions.resize(run.names.size());
        run.entries.reserve(n);
        for (int i = 0; i < n; ++i) run.entries.push_back(entry(run.list, i));
    }
    bool ok = true;
    auto open = [&](CASE_RUN& run) {
        for (size_t r = 0; r < run.names.size(); ++r) run.revisions[r].reset(new REVISION(scratch.dir(), run.names[r]));
    };
    auto write = [&ok](CASE_RUN& run) {
        for (auto& r : run.revisions) ok = r->storage->write_settings_files(true, true) && ok;
    };
    // Step k of the set or the removal of a side.
    auto set = [](CASE_RUN& run, int k) {
        if (run.revisions.size() > 1)
            set_entries(run.revisions[k]->manager.get(), run.list, run.entries, 0, run.entries.size());
        else
            set_entries(run.revisions[0]->manager.get(), run.list, run.entries, k * k_small, (k + 1) * k_small);
    };
    auto remove = [&ok](CASE_RUN& run, int k) {
        if (run.revisions.size() > 1)
            ok = remove_entries(run.revisions[k]->manager.get(), run.list, run.entries, 0, run.entries.size()) && ok;
        else
            ok = remove_entries(run.revisions[0]->manager.get(), run.list, run.entries, k * k_small,
                                (k + 1) * k_small) &&
                 ok;
    };
    auto sides = [&](const std::function<void(CASE_RUN&)>& stage) {
        std::array<std::function<void()>, CASES> each;
        for (int c = 0; c < CASES; ++c) each[c] = [stage, &cases, c] { stage(cases[c]); };
        return each;
    };
    // The side going first in the round's first step.
    static std::size_t first = 0;
    // The k_pieces steps of a stage, the sides' seconds summed.
    auto stepped = [&](const std::function<void(CASE_RUN&, int)>& stage) {
        std::array<double, CASES> sum{};
        for (int k = 0; k < k_pieces; ++k) {
            const auto step = vx_bench_interleaved_round<CASES>(
                sides([&stage, k](CASE_RUN& run) { stage(run, k); }), (first + k) % CASES);
            for (int c = 0; c < CASES; ++c) sum[c] += step[c];
        }
        return sum;
    };
    for (auto _ : state) {
        std::array<std::array<double, CASES>, STAGES> seconds;
        for (CASE_RUN& run : cases) {
            open(run);
            // The set goes into a bare index: what the first lock read goes.
            for (auto& r : run.revisions) {
                r->storage->reset_storage(false, true);
                ok = ok && r->locked;
            }
        }
        if (!ok) {
            state.SkipWithError("a revision could not be locked");
            return;
        }
        seconds[SET] = stepped(set);
        seconds[WRITE] = vx_bench_interleaved_round<CASES>(sides(write), first);
        for (CASE_RUN& run : cases)
            for (auto& r : run.revisions) r.reset();
        if (!ok) {
            state.SkipWithError("the write failed");
            return;
        }
        seconds[REOPEN] = vx_bench_interleaved_round<CASES>(sides(open), first);
        seconds[REMOVE] = stepped(remove);
        for (CASE_RUN& run : cases)
            for (auto& r : run.revisions) {
                // Nothing is committed: the file stays for the next round's reopen.
                r->storage->clear_change_list();
                r.reset();
            }
        if (!ok) {
            state.SkipWithError("an entry read back was not there to remove");
            return;
        }
        first = (first + 1) % CASES;
        for (int s = 0; s < STAGES; ++s) rows()[s].push_back(seconds[s]);
    }
}
// Four rounds over the program's two rounds of runs, some 30 s.
BENCHMARK(BM_ListsAndPinsInterleaved)->Iterations(2)->Repetitions(1)->Unit(benchmark::kMillisecond);

// Side a's time per entry to side b's (both handle the same number of
// entries): the median over the stage's rows.
double per_entry_ratio(int stage, CASE a, CASE b) { return vx_bench_median_ratio(rows()[stage], a, b); }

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
