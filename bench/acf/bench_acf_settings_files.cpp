// Settings files of 10^5 pin assignments: the line reader alone against
// std::getline of the same file into one string (and against one
// microsecond a line); the whole read into a revision storage against
// setting the same assignments through the revision manager from ready
// records (and against 0.5 s); writing after one change against fwrite of
// the same bytes; and a write with nothing changed against a loop that
// reads one flag of each assignment.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "acf_asgn_storage.h"
#include "acf_assignment.h"
#include "acf_manager_reader.h"
#include "acf/acf_no_project.h"
#include "acf_manager_seam.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "diagpost.h"
#include "vx_bench_ratio.h"
#include "vx_test_support.h"

namespace {

constexpr int N = 100000;

using acftest::setup_without_project;

std::string target(int i) { return "top|core|data_bus[" + std::to_string(i) + "]"; }

// The project directory of the benchmark and its settings file of N pin lines.
struct FILES {
    std::string dir;
    std::string settings;
    std::string bytes;
    FILES() {
        vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("acf_settings_files");
        dir = scratch.dir();
        settings = scratch.path("rev_a.vsf");
        scratch.path("copy.vsf");
        for (int i = 0; i < N; ++i) {
            if (i) bytes += '\n';
            bytes += "set_location_assignment PIN_" + std::to_string(i) + " -to top|core|data_bus\\[" +
                     std::to_string(i) + "\\]";
        }
        vxtest::write_file(settings, bytes);
    }
    static FILES& get() {
        static FILES files;
        return files;
    }
};

struct STORAGE {
    std::unique_ptr<ACF_MANAGER_STORAGE_REAL> storage;
    std::unique_ptr<ACF_REVISION_MANAGER> manager;
    STORAGE() {
        setup_without_project();
        storage.reset(new ACF_MANAGER_STORAGE_REAL((FILES::get().dir + "/chip_top.vpf").c_str(), "rev_a", nullptr,
                                                   true));
        manager.reset(new ACF_REVISION_MANAGER(storage.get()));
        storage->write_lock(false);
        // The reads and sets below go into a bare index: what the lock's
        // first load read is taken away again.
        storage->reset_storage(false, true);
    }
    ~STORAGE() {
        storage->write_unlock();
        manager.reset();
        storage.reset();
    }
    bool read() {
        ACF_READ_OPTIONS o;
        o.apply = o.report_errors = o.clear_collection = o.record_file_names = o.fail_on_error = true;
        return storage->read_assignment_setting_file(FILES::get().settings.c_str(), true, &o);
    }
};

void BM_LineReader(benchmark::State& state) {
    const FILES& files = FILES::get();
    for (auto _ : state) {
        ACF_MANAGER_READER reader;
        reader.read_file(files.settings.c_str(), false, nullptr, false, false);
        benchmark::DoNotOptimize(reader.get_lines_end() - reader.get_lines_begin());
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_LineReader)->Unit(benchmark::kMillisecond);

void BM_GetlineIntoOneString(benchmark::State& state) {
    const FILES& files = FILES::get();
    for (auto _ : state) {
        std::ifstream in(files.settings, std::ios::binary);
        std::string line;
        long lines = 0;
        while (std::getline(in, line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_GetlineIntoOneString)->Unit(benchmark::kMillisecond);

void BM_ReadIntoStorage(benchmark::State& state) {
    FILES::get();
    for (auto _ : state) {
        state.PauseTiming();
        auto* s = new STORAGE;
        state.ResumeTiming();
        if (!s->read()) state.SkipWithError("the read failed");
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_ReadIntoStorage)->Unit(benchmark::kMillisecond);

void BM_SetFromReadyRecords(benchmark::State& state) {
    FILES::get();
    std::vector<ACF_MGR_INPUT_PARAMETERS> records(N);
    for (int i = 0; i < N; ++i) {
        records[i].set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
        records[i].set_to(target(i).c_str());
        records[i].set_value_string(("PIN_" + std::to_string(i)).c_str());
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto* s = new STORAGE;
        state.ResumeTiming();
        for (ACF_MGR_INPUT_PARAMETERS& r : records) s->manager->set_instance_assignment(&r);
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_SetFromReadyRecords)->Unit(benchmark::kMillisecond);

// One assignment changes between writes: the whole file is written again,
// every other line from its kept text.
void BM_WriteAfterOneChange(benchmark::State& state) {
    STORAGE s;
    if (!s.read()) state.SkipWithError("the read failed");
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
    p.set_to(target(N / 2).c_str());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.set_value_string((round++ % 2) ? "PIN_X1" : "PIN_X2");
        s.manager->set_instance_assignment(&p);
        state.ResumeTiming();
        if (!s.storage->write_settings_files(true, true)) state.SkipWithError("the write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FILES::get().bytes.size()));
}
BENCHMARK(BM_WriteAfterOneChange)->Unit(benchmark::kMillisecond);

void BM_FwriteSameBytes(benchmark::State& state) {
    const FILES& files = FILES::get();
    const std::string copy = files.dir + "/copy.vsf";
    for (auto _ : state) {
        std::FILE* f = std::fopen(copy.c_str(), "wb");
        if (f == nullptr) {
            state.SkipWithError("cannot write the copy");
            break;
        }
        std::fwrite(files.bytes.data(), 1, files.bytes.size(), f);
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(files.bytes.size()));
}
BENCHMARK(BM_FwriteSameBytes)->Unit(benchmark::kMillisecond);

// The write after one change, fwrite of the same bytes and a walk of the
// storage's file order reading one flag of each assignment (what any write
// of the storage visits) interleaved, for ratios the shared machine cannot
// tilt: each iteration changes one assignment (untimed) and runs the three
// (the one going first rotating), each timed on the thread's CPU clock, so
// that no side counts the time the machine's other work or the kernel's
// writeback throttling keeps it waiting; the counters are the medians of the
// per-iteration ratios to fwrite.
void BM_WriteAfterOneChangeInterleaved(benchmark::State& state) {
    const FILES& files = FILES::get();
    STORAGE s;
    if (!s.read()) state.SkipWithError("the read failed");
    std::vector<const ACF_ASSIGNMENT*> all;
    for (const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* e : s.storage->get_asgn_storage()->file_order())
        if (e->m_assignment) all.push_back(e->m_assignment);
    ACF_MGR_INPUT_PARAMETERS p;
    p.set_variable_type(ACF_VARIABLE_TYPE_LOCATION);
    p.set_to(target(N / 2).c_str());
    const std::string copy = files.dir + "/copy.vsf";
    std::vector<double> vs_fwrite, walk_vs_fwrite;
    int first = 0;
    int round = 0;
    for (auto _ : state) {
        p.set_value_string((round++ % 2) ? "PIN_X1" : "PIN_X2");
        s.manager->set_instance_assignment(&p);
        double seconds[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int step = (first + k) % 3;
            const double t0 = vx_bench_thread_seconds();
            if (step == 0) {
                if (!s.storage->write_settings_files(true, true)) state.SkipWithError("the write failed");
            } else if (step == 1) {
                std::FILE* f = std::fopen(copy.c_str(), "wb");
                if (f == nullptr) {
                    state.SkipWithError("cannot write the copy");
                    return;
                }
                std::fwrite(files.bytes.data(), 1, files.bytes.size(), f);
                std::fclose(f);
            } else {
                bool any = false;
                for (const ACF_ASSIGNMENT* a : all) any |= a->has_changed();
                benchmark::DoNotOptimize(any);
            }
            seconds[step] = vx_bench_thread_seconds() - t0;
        }
        first = (first + 1) % 3;
        if (seconds[1] > 0) {
            vs_fwrite.push_back(seconds[0] / seconds[1]);
            walk_vs_fwrite.push_back((seconds[1] + seconds[2]) / seconds[1]);
        }
    }
    state.counters["vs_fwrite"] = vx_bench_median(vs_fwrite);
    state.counters["floor_vs_fwrite"] = vx_bench_median(walk_vs_fwrite);
}
BENCHMARK(BM_WriteAfterOneChangeInterleaved)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_WriteNothingChanged(benchmark::State& state) {
    STORAGE s;
    if (!s.read() || !s.storage->write_settings_files(true, true)) state.SkipWithError("the read failed");
    for (auto _ : state)
        if (!s.storage->write_settings_files(true, true)) state.SkipWithError("the write failed");
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_WriteNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_ReadOneFlagEach(benchmark::State& state) {
    STORAGE s;
    if (!s.read()) state.SkipWithError("the read failed");
    std::vector<const ACF_ASSIGNMENT*> all;
    for (const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* e : s.storage->get_asgn_storage()->file_order())
        if (e->m_assignment) all.push_back(e->m_assignment);
    for (auto _ : state) {
        bool any = false;
        for (const ACF_ASSIGNMENT* a : all) any |= a->has_changed();
        benchmark::DoNotOptimize(any);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_ReadOneFlagEach)->Unit(benchmark::kMicrosecond);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("line reader / getline into one string", "BM_LineReader", "BM_GetlineIntoOneString", 8.0);
    rep.print_time_goal("line reader per line / 1 us", "BM_LineReader", N, 1e-6);
    rep.print_ratio("read into storage / set from ready records", "BM_ReadIntoStorage", "BM_SetFromReadyRecords",
                    1.5);
    rep.print_time_goal("read of 10^5 lines into storage / 0.5 s", "BM_ReadIntoStorage", 1, 0.5);
    const std::string interleaved = "BM_WriteAfterOneChangeInterleaved/iterations:40";
    rep.print_value("write after one change / fwrite of the bytes", rep.counter(interleaved, "vs_fwrite"), 3.0);
    rep.print_value("write_floor_walk_of_flags_and_fwrite_vs_fwrite", rep.counter(interleaved, "floor_vs_fwrite"));
    rep.print_ratio("write after one change / fwrite of the bytes_apart", "BM_WriteAfterOneChange",
                    "BM_FwriteSameBytes");
    rep.print_ratio("write with nothing changed / one flag each", "BM_WriteNothingChanged", "BM_ReadOneFlagEach",
                    3.0);
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
