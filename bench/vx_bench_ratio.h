// Console reporter shared by the benchmark programs that print speed ratios.
//
// Runs are shown on the console as usual (in colour only on a terminal); in
// addition each run's time per iteration is kept in seconds under its run
// name (the name shown on the console, without the "repeats:N" part), with
// its counters. Of several runs of one benchmark (rounds, repetitions) the
// fastest is kept: the machine may be shared, and interference only ever adds
// time. After the last round, the
// program's hook prints one line per goal, "ratio <label> N.NNx (goal <= G)
// ok|MISSED", usually with print_ratio(), which compares two runs of the
// same process. vx_bench_ratio_main() runs a program's benchmarks this way.
#ifndef VX_BENCH_RATIO_H
#define VX_BENCH_RATIO_H

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class VX_BENCH_RATIO_REPORTER : public benchmark::ConsoleReporter {
public:
    // Which clock a run's time is taken from.
    enum class CLOCK { REAL, CPU };

    using HOOK = std::function<void(const VX_BENCH_RATIO_REPORTER&)>;

    explicit VX_BENCH_RATIO_REPORTER(HOOK print_ratios, CLOCK clock = CLOCK::REAL)
        : benchmark::ConsoleReporter(::isatty(::fileno(stdout)) ? OO_ColorTabular : OO_Tabular),
          m_print_ratios(std::move(print_ratios)),
          m_clock(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations <= 0) continue;
            benchmark::BenchmarkName name = r.run_name;
            name.repetitions.clear();
            const double per_iteration = m_clock == CLOCK::CPU ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
            // Per iteration in the run's own unit: brought to seconds so that
            // runs with different units compare.
            const double t = per_iteration / benchmark::GetTimeUnitMultiplier(r.time_unit);
            auto it = m_seconds.find(name.str());
            if (it == m_seconds.end() || t < it->second) {
                m_seconds[name.str()] = t;
                for (const auto& c : r.counters) m_counters[name.str()][c.first] = c.second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (m_print_ratios && m_last_round) m_print_ratios(*this);
        std::fflush(stdout);
    }

    // Whether the runs to come are the last round (the goal lines follow it).
    void set_last_round(bool last) { m_last_round = last; }

    // Seconds per iteration of the run `name`, or 0 when it did not run
    // (filtered out, failed).
    double seconds(const std::string& name) const {
        auto it = m_seconds.find(name);
        return it == m_seconds.end() ? 0.0 : it->second;
    }

    // The counter `counter` of the run `name` (of its fastest repetition),
    // or 0 when it did not run or has no such counter.
    double counter(const std::string& name, const std::string& counter) const {
        auto run = m_counters.find(name);
        if (run == m_counters.end()) return 0.0;
        auto it = run->second.find(counter);
        return it == run->second.end() ? 0.0 : it->second;
    }

    // Prints "ratio <label> <subject / baseline>x (goal <= <goal>x) ok|MISSED".
    // A goal of 0 prints the ratio as report only. Nothing is printed unless both runs
    // were measured.
    void print_ratio(const char* label, const std::string& subject, const std::string& baseline,
                     double goal = 0) const {
        const double s = seconds(subject);
        const double b = seconds(baseline);
        if (s <= 0 || b <= 0) return;
        print_value(label, s / b, goal);
    }

    // The same for a ratio measured by the program itself (nothing is printed
    // for a ratio of 0, a run that did not happen). Without a goal the line
    // says it only reports: "ratio <label> N.NNx (report only)".
    static void print_value(const char* label, double ratio, double goal = 0) {
        if (ratio <= 0) return;
        // (A goal such as 1.25 keeps its second decimal.)
        const bool tenths = goal * 10 == static_cast<double>(static_cast<long>(goal * 10));
        if (goal > 0)
            std::printf(tenths ? "ratio %-50s %6.2fx (goal <= %.1fx) %s\n" : "ratio %-50s %6.2fx (goal <= %.2fx) %s\n",
                        label, ratio, goal, ratio <= goal ? "ok" : "MISSED");
        else
            std::printf("ratio %-50s %6.2fx (report only)\n", label, ratio);
    }

    // A goal line whose goal a floor of the same run may hold up: `floor` is
    // the ratio, against the same baseline, of the work that no code doing the
    // job can skip (reading and inflating the bytes, building the same objects
    // in memory). While the ratio or the floor is within the goal this is
    // print_value's goal line. Once the floor lies above a goal the ratio
    // misses, no code could meet it: the line reports the ratio with the floor
    // beside it and names the line `held_by` that states the goal against that
    // floor,
    // "ratio <label> N.NNx (report only: goal <= G below its floor F.FFx; goal line <held_by>)".
    static void print_value_over_floor(const char* label, double ratio, double goal, double floor,
                                       const char* held_by) {
        if (ratio <= 0) return;
        if (ratio <= goal || floor <= goal) {
            print_value(label, ratio, goal);
            return;
        }
        std::printf("ratio %-50s %6.2fx (report only: goal <= %.2fx below its floor %.2fx; goal line %s)\n", label,
                    ratio, goal, floor, held_by);
    }

    // The same for two runs of this process: `subject` against `baseline`,
    // the floor being the sum of the runs `floor_runs` against `baseline`.
    // When a floor run was not measured the goal line is printed as it is.
    void print_ratio_over_floor(const char* label, const std::string& subject, const std::string& baseline,
                                double goal, const std::vector<std::string>& floor_runs, const char* held_by) const {
        const double s = seconds(subject);
        const double b = seconds(baseline);
        if (s <= 0 || b <= 0) return;
        double floor = 0;
        for (const std::string& run : floor_runs) {
            const double t = seconds(run);
            if (t <= 0) {
                print_value(label, s / b, goal);
                return;
            }
            floor += t;
        }
        print_value_over_floor(label, s / b, goal, floor / b, held_by);
    }

    // Prints "ratio <label> <seconds per item / goal>x (goal <= 1.0x) ok|MISSED"
    // for a run that handles `items` items an iteration, against an
    // absolute time per item. Nothing is printed unless the run was measured.
    void print_time_goal(const char* label, const std::string& subject, double items, double goal_seconds) const {
        const double s = seconds(subject);
        if (s <= 0 || items <= 0 || goal_seconds <= 0) return;
        print_value(label, s / items / goal_seconds, 1.0);
    }

    // The floor lines of the archive load `load` against its text load
    // `text` (run names): reading the archive and inflating it with zlib
    // alone (`zlib_floor`), the same with the read's own inflater
    // (`libdeflate_floor`) and, when `build` is given, building the same
    // objects in memory, each report only as "<name>_floor_..._vs_text";
    // then "<name>_archive_vs_floor", the load against read, libdeflate
    // inflate and build together (goal `goal`; with a goal of 0, as
    // "<name>_archive_vs_floor_apart", report only: the program times the
    // goal's ratio interleaved).
    void print_floor_lines(const std::string& name, const std::string& load, const std::string& text,
                           const std::string& zlib_floor, const std::string& libdeflate_floor,
                           const std::string& build = "", double goal = 1.25) const {
        print_ratio((name + "_floor_zlib_read_and_inflate_vs_text").c_str(), zlib_floor, text);
        print_ratio((name + "_floor_libdeflate_read_and_inflate_vs_text").c_str(), libdeflate_floor, text);
        if (build.empty()) return;
        print_ratio((name + "_floor_in_memory_build_vs_text").c_str(), build, text);
        const double floor = seconds(libdeflate_floor) + seconds(build);
        if (seconds(libdeflate_floor) > 0 && seconds(build) > 0 && seconds(load) > 0)
            print_value((name + (goal > 0 ? "_archive_vs_floor" : "_archive_vs_floor_apart")).c_str(),
                        seconds(load) / floor, goal);
    }

private:
    HOOK m_print_ratios;
    CLOCK m_clock;
    bool m_last_round = true;
    std::map<std::string, double> m_seconds;
    std::map<std::string, std::map<std::string, double>> m_counters;
};

// Seconds of CPU time the calling thread has used: for timing the sides of
// an interleaved ratio by hand (the time other processes of a shared machine
// take is not counted).
inline double vx_bench_thread_seconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The median of `v` (0 when empty): the ratio of an interleaved benchmark is
// the median of its per-iteration ratios, so that the iterations a busy spell
// spoiled drop out.
inline double vx_bench_median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One round of the sides of an interleaved ratio: every side once, `first`
// going first and the others after it in turn, each timed on the thread's
// CPU clock. The sides' seconds, in side order.
template <std::size_t N>
std::array<double, N> vx_bench_interleaved_round(const std::array<std::function<void()>, N>& sides,
                                                 std::size_t first) {
    std::array<double, N> seconds{};
    for (std::size_t k = 0; k < N; ++k) {
        const std::size_t side = (first + k) % N;
        const double t0 = vx_bench_thread_seconds();
        sides[side]();
        seconds[side] = vx_bench_thread_seconds() - t0;
    }
    return seconds;
}

// The sides of a ratio interleaved, so that a busy spell of the shared
// machine tilts no side: each iteration of `state` is one round of
// vx_bench_interleaved_round(), the side going first rotating. One row per
// iteration holds the sides' seconds, in side order.
template <std::size_t N>
std::vector<std::array<double, N>> vx_bench_interleaved_seconds(benchmark::State& state,
                                                                const std::array<std::function<void()>, N>& sides) {
    std::vector<std::array<double, N>> rows;
    std::size_t first = 0;
    for (auto _ : state) {
        rows.push_back(vx_bench_interleaved_round<N>(sides, first));
        first = (first + 1) % N;
    }
    return rows;
}

// The median over the rows of side a's time to side b's (rows where b took
// no measurable time left out).
template <std::size_t N>
double vx_bench_median_ratio(const std::vector<std::array<double, N>>& rows, std::size_t a, std::size_t b) {
    std::vector<double> ratios;
    for (const auto& seconds : rows)
        if (seconds[b] > 0) ratios.push_back(seconds[a] / seconds[b]);
    return vx_bench_median(ratios);
}

// An archive load and the steps of its floor (read and inflate, the build
// in memory) interleaved, for a ratio the shared machine cannot tilt: each
// iteration of `state` runs the load and every step, the one going first
// rotating, each timed on the thread's CPU clock; the answer is the median
// of the per-iteration ratios of the load to the floor's steps together. A
// step that answers false skips the run with `failure` (the answer is then
// 0, which no goal line prints).
inline double vx_bench_interleaved_vs_floor(benchmark::State& state, const std::function<bool()>& load,
                                            const std::vector<std::function<bool()>>& floor, const char* failure) {
    std::vector<std::function<bool()>> steps{load};
    steps.insert(steps.end(), floor.begin(), floor.end());
    const std::size_t n = steps.size();
    std::vector<double> ratios;
    std::vector<double> seconds(n);
    std::size_t first = 0;
    bool ok = true;
    for (auto _ : state) {
        for (std::size_t k = 0; k < n && ok; ++k) {
            const std::size_t step = (first + k) % n;
            const double t0 = vx_bench_thread_seconds();
            ok = steps[step]();
            seconds[step] = vx_bench_thread_seconds() - t0;
        }
        if (!ok) {
            state.SkipWithError(failure);
            return 0;
        }
        first = (first + 1) % n;
        double below = 0;
        for (std::size_t k = 1; k < n; ++k) below += seconds[k];
        if (below > 0) ratios.push_back(seconds[0] / below);
    }
    return vx_bench_median(ratios);
}

// How many rounds vx_bench_run() runs, set by vx_bench_initialize().
inline int& vx_bench_rounds() {
    static int rounds = 2;
    return rounds;
}

// benchmark::Initialize for a program that prints ratios. Unless the command
// line gives --benchmark_repetitions, every selected benchmark runs twice in
// a row (the second run finds the heap and caches as its own first run left
// them), in its usual order, and then the whole program's list runs a second
// time; each benchmark keeps its fastest run. A busy spell of the shared
// machine then spoils a ratio only when it strikes the same side in both
// rounds, and benchmarks that read what an earlier one wrote still find it.
// With --benchmark_repetitions=N, one round of N runs in a row. (A
// benchmark's own Repetitions() holds for it in each round.) Answers false on
// an unknown argument.
inline bool vx_bench_initialize(int argc, char** argv) {
    static std::vector<char*> args;
    static char repetitions[] = "--benchmark_repetitions=2";
    args.assign(argv, argv + argc);
    vx_bench_rounds() = 2;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).compare(0, 23, "--benchmark_repetitions") == 0) vx_bench_rounds() = 1;
    if (vx_bench_rounds() > 1) args.insert(args.begin() + 1, repetitions);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    return !benchmark::ReportUnrecognizedArguments(n, args.data());
}

// Runs the selected benchmarks with the reporter, in the rounds that
// vx_bench_initialize() settled; the goal lines follow the last one.
inline void vx_bench_run(VX_BENCH_RATIO_REPORTER& reporter) {
    const int rounds = vx_bench_rounds();
    for (int r = 0; r < rounds; ++r) {
        reporter.set_last_round(r + 1 == rounds);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
}

// The main of a benchmark program that prints ratios: runs the benchmarks the
// command line selects with the ratio reporter, in rounds, then the hook.
inline int vx_bench_ratio_main(int argc, char** argv, VX_BENCH_RATIO_REPORTER::HOOK print_ratios,
                               VX_BENCH_RATIO_REPORTER::CLOCK clock = VX_BENCH_RATIO_REPORTER::CLOCK::REAL) {
    if (!vx_bench_initialize(argc, argv)) return 1;
    VX_BENCH_RATIO_REPORTER reporter(std::move(print_ratios), clock);
    vx_bench_run(reporter);
    benchmark::Shutdown();
    return 0;
}

#endif  // VX_BENCH_RATIO_H
