// An include file of 10^4 set_instance_assignment lines evaluated by a
// revision storage in the shared Tcl interpreter with the project command
// package, against its floor: Tcl_EvalFile of the same file in an
// interpreter whose set_instance_assignment does nothing, plus setting the
// same assignments through the revision manager from ready records.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <tcl.h>

#include "acf/acf_no_project.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "projectpkg.h"
#include "scriptbind.h"
#include "vx_bench_ratio.h"
#include "vx_test_support.h"

namespace {

// Counts both the lines of the include file and the ready records; the ratio compares equal work
// only while they agree.
constexpr int N = 10000;

// Used for the file's text and for the records alike, so both sides address the same targets, such
// as top|core|data_7 for i = 7.
std::string target(int i) { return "top|core|data_" + std::to_string(i); }

struct FILES {
    std::string dir;
    std::string vnp;
    FILES() {
        vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("acf_tcl_evaluation");
        dir = scratch.dir();
        vnp = scratch.path("ip_core.vnp");
        std::string bytes;
        for (int i = 0; i < N; ++i)
            bytes += "set_instance_assignment -name IO_STANDARD ON -to " + target(i) + "\n";
        vxtest::write_file(vnp, bytes);
    }
    static FILES& get() {
        static FILES files;
        return files;
    }
};

// Keeps the storage write-locked for its whole life, so a benchmark can evaluate or set
// assignments without locking inside its timed part.
struct STORAGE {
    std::unique_ptr<ACF_MANAGER_STORAGE_REAL> storage;
    std::unique_ptr<ACF_REVISION_MANAGER> manager;
    STORAGE() {
        storage.reset(new ACF_MANAGER_STORAGE_REAL((FILES::get().dir + "/chip_top.vpf").c_str(), "rev_a", nullptr,
                                                   true));
        manager.reset(new ACF_REVISION_MANAGER(storage.get()));
        storage->write_lock(false);
    }
    // The order matters: the lock is released while the storage still exists, and the manager goes
    // before the storage it points to.
    ~STORAGE() {
        storage->write_unlock();
        manager.reset();
        storage.reset();
    }
};

void setup() {
    acftest::setup_without_project();
    // Created at the first call and kept for the rest of the process; later calls of setup() reuse
    // it.
    static Tcl_Interp* interp = ktcl_create_interpreter();
    (void)interp;
}

void BM_EvaluateIncludeFile(benchmark::State& state) {
    setup();
    const std::string& vnp = FILES::get().vnp;
    for (auto _ : state) {
        state.PauseTiming();
        // Each evaluation starts on a new storage; on a kept one, later iterations would meet the
        // assignments of earlier ones.
        auto* s = new STORAGE;
        prj_clear_command_log();
        state.ResumeTiming();
        if (!s->storage->evaluate_tcl_file(vnp.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_VNP_FILE))
            state.SkipWithError("the evaluation failed");
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_EvaluateIncludeFile)->Unit(benchmark::kMillisecond);

// Ignores its arguments and returns TCL_OK, so Tcl_EvalFile goes on to the next line and the time
// left is Tcl's own reading, parsing and dispatch.
int no_op(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) { return TCL_OK; }

void BM_EvalFileWithNoOpCommands(benchmark::State& state) {
    const std::string& vnp = FILES::get().vnp;
    // Tcl expects this call before the first interpreter is created.
    Tcl_FindExecutable(nullptr);
    Tcl_Interp* interp = Tcl_CreateInterp();
    // A bare interpreter does not know this command, and without it the first line of the file
    // would end the evaluation with an error.
    Tcl_CreateObjCommand(interp, "set_instance_assignment", no_op, nullptr, nullptr);
    for (auto _ : state)
        if (Tcl_EvalFile(interp, vnp.c_str()) != TCL_OK) state.SkipWithError("the evaluation failed");
    Tcl_DeleteInterp(interp);
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_EvalFileWithNoOpCommands)->Unit(benchmark::kMillisecond);

void BM_SetThroughManagerFromReadyRecords(benchmark::State& state) {
    setup();
    // Built once outside the loop and passed to the manager again in every iteration, so filling
    // the records is not part of the floor.
    std::vector<ACF_MGR_INPUT_PARAMETERS> records(N);
    for (int i = 0; i < N; ++i) {
        records[i].set_variable_type(ACF_VARIABLE_TYPE_IO_STANDARD);
        records[i].set_to(target(i).c_str());
        records[i].set_value_string("ON");
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto* s = new STORAGE;
        state.ResumeTiming();
        // Switching the mode on and off is inside the timed part, so its cost counts towards the
        // floor.
        s->storage->set_transient_assignments_mode(true);
        for (ACF_MGR_INPUT_PARAMETERS& r : records) s->manager->set_instance_assignment(&r);
        s->storage->set_transient_assignments_mode(false);
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_SetThroughManagerFromReadyRecords)->Unit(benchmark::kMillisecond);

// The evaluation and the two steps of its floor interleaved, for a ratio the
// shared machine cannot tilt: each iteration runs the three (the one going
// first rotating), each timed on the thread's CPU clock without the making
// and taking down of its storage; the counter is the median of the
// per-iteration ratios of the evaluation to the floor's steps together.
void BM_EvaluateIncludeFileInterleaved(benchmark::State& state) {
    setup();
    const std::string& vnp = FILES::get().vnp;
    std::vector<ACF_MGR_INPUT_PARAMETERS> records(N);
    for (int i = 0; i < N; ++i) {
        records[i].set_variable_type(ACF_VARIABLE_TYPE_IO_STANDARD);
        records[i].set_to(target(i).c_str());
        records[i].set_value_string("ON");
    }
    Tcl_FindExecutable(nullptr);
    Tcl_Interp* no_op_interp = Tcl_CreateInterp();
    Tcl_CreateObjCommand(no_op_interp, "set_instance_assignment", no_op, nullptr, nullptr);
    std::vector<double> ratios;
    int first = 0;
    bool ok = true;
    for (auto _ : state) {
        // Indexed by step: 0 is the evaluation, 1 the no-op Tcl run, 2 the sets through the
        // manager.
        double seconds[3] = {0, 0, 0};
        for (int k = 0; k < 3 && ok; ++k) {
            // With first = 1 the steps run in the order 1, 2, 0.
            const int step = (first + k) % 3;
            if (step == 1) {
                const double t0 = vx_bench_thread_seconds();
                ok = Tcl_EvalFile(no_op_interp, vnp.c_str()) == TCL_OK;
                seconds[1] = vx_bench_thread_seconds() - t0;
                // The Tcl run needs no storage, so it skips the making of one.
                continue;
            }
            // Made before t0 is taken and destroyed at the end of the loop body, after the time is
            // stored, so neither falls into the measurement.
            auto s = std::make_unique<STORAGE>();
            prj_clear_command_log();
            const double t0 = vx_bench_thread_seconds();
            if (step == 0) {
                ok = s->storage->evaluate_tcl_file(vnp.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_VNP_FILE);
            } else {
                s->storage->set_transient_assignments_mode(true);
                for (ACF_MGR_INPUT_PARAMETERS& r : records) s->manager->set_instance_assignment(&r);
                s->storage->set_transient_assignments_mode(false);
            }
            seconds[step] = vx_bench_thread_seconds() - t0;
        }
        // A failed step also stops the inner loop through its ok condition. Leaving here keeps the
        // incomplete times of this iteration out of the ratios.
        if (!ok) {
            state.SkipWithError("the evaluation failed");
            break;
        }
        first = (first + 1) % 3;
        // Guards the division in case the clock did not advance. With 6 ms for the evaluation and
        // 1 ms and 4 ms for the floor, the ratio is 6 / 5 = 1.2.
        if (seconds[1] + seconds[2] > 0) ratios.push_back(seconds[0] / (seconds[1] + seconds[2]));
    }
    Tcl_DeleteInterp(no_op_interp);
    state.counters["vs_floor"] = vx_bench_median(ratios);
}
// Twelve is a multiple of three, so each step goes first four times. The fixed count also becomes
// part of the benchmark's name, "/iterations:12", which print_ratios must repeat.
BENCHMARK(BM_EvaluateIncludeFileInterleaved)->Unit(benchmark::kMillisecond)->Iterations(12);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_value("include file / Tcl_EvalFile no-op + manager sets",
                    rep.counter("BM_EvaluateIncludeFileInterleaved/iterations:12", "vs_floor"), 1.5);
    const double eval = rep.seconds("BM_EvaluateIncludeFile");
    const double tcl = rep.seconds("BM_EvalFileWithNoOpCommands");
    const double set = rep.seconds("BM_SetThroughManagerFromReadyRecords");
    // All three times have to be there, since the floor is a sum and a missing part would make it
    // too small.
    if (eval > 0 && tcl > 0 && set > 0) {
        // The same from the separate runs, report only.
        VX_BENCH_RATIO_REPORTER::print_value("include file / Tcl_EvalFile no-op + manager sets_apart",
                                             eval / (tcl + set));
        // The share of the floor that is Tcl's: 2 ms of Tcl and 6 ms of sets give 0.25.
        VX_BENCH_RATIO_REPORTER::print_value("include_floor_tcl_eval_file_no_op_vs_floor", tcl / (tcl + set));
    }
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
