// Speed of the enumeration translator singleton.
//
// BM_FirstLookup: the first lookup of a process, which builds all 34 hashes.
//   Each iteration starts this program anew in a child process (exec'd with
//   --vx_first_lookup_child=FD) that makes its first call and reports how
//   long it took, so that the call is the first of its process in every
//   round of the benchmarks.  Counters: goal_ratio = time / 20 ms (goal:
//   below 1), and map_ratio = time / building a std::unordered_map<std::string,
//   int> of the same keys in the same child.
// BM_LookupByName/<table>: steady-state name lookups, in mixed case, against
//   std::unordered_map<std::string, int> lookups of the same names in the
//   same run (std::string made from the C string, as a caller holding a C
//   string must).  Counter map_ratio = translator time / map time (goal: at
//   most 2).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "dstr_translator.h"
#include "vx_bench_ratio.h"

namespace {

using CLOCK = std::chrono::steady_clock;

double seconds_since(CLOCK::time_point start) {
    return std::chrono::duration<double>(CLOCK::now() - start).count();
}

// Every user and debug string of the parts, families and devices in mixed
// case, shuffled.
struct NAMES {
    std::vector<std::string> parts, families, devices, all;
};

std::string mixed_case(std::string s, std::mt19937& rng) {
    for (char& c : s) {
        if (rng() & 1) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

const NAMES& names() {
    static NAMES s_names = [] {
        NAMES n;
        std::mt19937 rng(12345);
        for (int v = 1; v < DEV_PART_GENERIC; ++v) {
            n.parts.push_back(mixed_case(dstr_get_user_string(DEV_PART_ENUM(v)), rng));
            n.parts.push_back(mixed_case(dstr_get_debug_string(DEV_PART_ENUM(v)), rng));
        }
        for (int v = 1; v < DEV_FAMILY_GENERIC; ++v) {
            n.families.push_back(mixed_case(dstr_get_user_string(static_cast<DEV_FAMILY_ENUM>(v)), rng));
            n.families.push_back(mixed_case(dstr_get_debug_string(static_cast<DEV_FAMILY_ENUM>(v)), rng));
        }
        for (int v = 1; v < DEV_DEVICE_GENERIC; ++v) {
            n.devices.push_back(mixed_case(dstr_get_user_string(static_cast<DEV_DEVICE_ENUM>(v)), rng));
            n.devices.push_back(mixed_case(dstr_get_debug_string(static_cast<DEV_DEVICE_ENUM>(v)), rng));
        }
        for (auto* v : {&n.parts, &n.families, &n.devices}) std::shuffle(v->begin(), v->end(), rng);
        n.all = n.parts;
        n.all.insert(n.all.end(), n.families.begin(), n.families.end());
        n.all.insert(n.all.end(), n.devices.begin(), n.devices.end());
        return n;
    }();
    return s_names;
}

// The user and debug strings of the large tables (almost all keys of the
// translator), read from the built translator.
std::vector<std::string> large_table_strings() {
    std::vector<std::string> out;
    auto add = [&](const char* s) { out.emplace_back(s); };
    for (int v = 1; v < DEV_PART_GENERIC; ++v) {
        add(dstr_get_user_string(DEV_PART_ENUM(v)));
        add(dstr_get_debug_string(DEV_PART_ENUM(v)));
    }
    for (int v = 1; v < DEV_ACE_TEMPLATE_GENERIC; ++v) {
        add(dstr_get_user_string(static_cast<DEV_ACE_TEMPLATE_ENUM>(v)));
        add(dstr_get_debug_string(static_cast<DEV_ACE_TEMPLATE_ENUM>(v)));
    }
    for (int v = 1; v < DEV_ELEMENT_GENERIC; ++v) add(dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(v)));
    for (int v = 1; v < DEV_DEVICE_GENERIC; ++v) {
        add(dstr_get_user_string(static_cast<DEV_DEVICE_ENUM>(v)));
        add(dstr_get_debug_string(static_cast<DEV_DEVICE_ENUM>(v)));
    }
    for (int v = 1; v < DEV_PHYS_IMPL_GENERIC; ++v) {
        add(dstr_get_user_string(static_cast<DEV_PHYS_IMPL_ENUM>(v)));
        add(dstr_get_debug_string(static_cast<DEV_PHYS_IMPL_ENUM>(v)));
    }
    for (int v = 1; v < DEV_OPERATING_CONDITIONS_GENERIC; ++v) {
        add(dstr_get_user_string(static_cast<DEV_OPERATING_CONDITIONS_ENUM>(v)));
        add(dstr_get_debug_string(static_cast<DEV_OPERATING_CONDITIONS_ENUM>(v)));
    }
    return out;
}

// Runs in a new process of this program, which has not built the
// translator: t[0] is the first call, t[1] the baseline build of a map of the
// same keys.
void measure_first_lookup(double t[2]) {
    CLOCK::time_point start = CLOCK::now();
    benchmark::DoNotOptimize(dstr_get_dev_family_enum_by_string("Veltor V"));
    t[0] = seconds_since(start);
    std::vector<std::string> keys = large_table_strings();
    start = CLOCK::now();
    std::unordered_map<std::string, int> map(1021);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string key = keys[i];
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        map.emplace(std::move(key), static_cast<int>(i));
    }
    t[1] = seconds_since(start);
    benchmark::DoNotOptimize(map.size());
}

// The argument that makes this program the measuring child of
// BM_FirstLookup: the descriptor of the pipe it writes its two times to.
constexpr char FIRST_LOOKUP_CHILD[] = "--vx_first_lookup_child=";

void BM_FirstLookup(benchmark::State& state) {
    double total = 0, total_map = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("pipe failed");
            break;
        }
        pid_t pid = fork();
        if (pid < 0) {
            state.SkipWithError("fork failed");
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            const std::string arg = FIRST_LOOKUP_CHILD + std::to_string(fds[1]);
            execl("/proc/self/exe", "bench_enumtext", arg.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        double t[2] = {0, 0};
        ssize_t r = read(fds[0], t, sizeof t);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (r != static_cast<ssize_t>(sizeof t) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("child failed");
            break;
        }
        total += t[0];
        total_map += t[1];
        state.SetIterationTime(t[0]);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["goal_ratio"] = total / n / 0.020;
        state.counters["map_ratio"] = total_map > 0 ? total / total_map : 0;
    }
}

// Times one batch of lookups.
template <class F>
double time_batch(const std::vector<std::string>& batch, F&& lookup, std::int64_t& sink) {
    CLOCK::time_point start = CLOCK::now();
    for (const std::string& name : batch) sink += lookup(name.c_str());
    return seconds_since(start);
}

void lookup_ratio(benchmark::State& state, const std::vector<std::string>& list,
                  const std::function<int(const char*)>& dstr_lookup) {
    std::unordered_map<std::string, int> map;
    for (std::size_t i = 0; i < list.size(); ++i) map.emplace(list[i], static_cast<int>(i));
    const std::size_t batch_size = std::min<std::size_t>(list.size(), 1000);
    std::size_t offset = 0;
    double dstr_time = 0, map_time = 0;
    std::int64_t sink = 0;
    for (auto _ : state) {
        std::vector<std::string> batch;
        for (std::size_t i = 0; i < batch_size; ++i) batch.push_back(list[(offset + i) % list.size()]);
        offset = (offset + batch_size) % list.size();
        double d = time_batch(batch, dstr_lookup, sink);
        double m = time_batch(
            batch,
            [&](const char* name) {
                auto it = map.find(std::string(name));
                return it == map.end() ? -1 : it->second;
            },
            sink);
        dstr_time += d;
        map_time += m;
        state.SetIterationTime(d);
    }
    benchmark::DoNotOptimize(sink);
    const double lookups = static_cast<double>(state.iterations()) * static_cast<double>(batch_size);
    state.counters["map_ratio"] = map_time > 0 ? dstr_time / map_time : 0;
    state.counters["dstr_ns"] = dstr_time * 1e9 / lookups;
    state.counters["map_ns"] = map_time * 1e9 / lookups;
}

void BM_LookupByName_Parts(benchmark::State& state) {
    lookup_ratio(state, names().parts, [](const char* s) { return dstr_get_dev_part_enum_by_string(s).m_value; });
}
void BM_LookupByName_Families(benchmark::State& state) {
    lookup_ratio(state, names().families,
                 [](const char* s) { return static_cast<int>(dstr_get_dev_family_enum_by_string(s)); });
}
void BM_LookupByName_Devices(benchmark::State& state) {
    lookup_ratio(state, names().devices,
                 [](const char* s) { return static_cast<int>(dstr_get_dev_device_enum_by_string(s)); });
}
void BM_ExistsByName_Parts(benchmark::State& state) {
    lookup_ratio(state, names().parts,
                 [](const char* s) { return static_cast<int>(dstr_exists_dev_part_enum_by_string(s)); });
}

}  // namespace

BENCHMARK(BM_FirstLookup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LookupByName_Parts)->UseManualTime();
BENCHMARK(BM_LookupByName_Families)->UseManualTime();
BENCHMARK(BM_LookupByName_Devices)->UseManualTime();
BENCHMARK(BM_ExistsByName_Parts)->UseManualTime();

namespace {
// One line per goal, from the ratios each run measured against its baseline.
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    using R = VX_BENCH_RATIO_REPORTER;
    const char* const first = "BM_FirstLookup/iterations:20/manual_time";
    R::print_value("translator first lookup / 20 ms", rep.counter(first, "goal_ratio"), 1.0);
    R::print_value("translator first lookup / unordered_map build", rep.counter(first, "map_ratio"));
    const char* const tables[][2] = {{"BM_LookupByName_Parts/manual_time", "part name lookup / unordered_map find"},
                                     {"BM_LookupByName_Families/manual_time", "family name lookup / unordered_map find"},
                                     {"BM_LookupByName_Devices/manual_time", "device name lookup / unordered_map find"},
                                     {"BM_ExistsByName_Parts/manual_time", "part name exists / unordered_map find"}};
    for (const auto& t : tables) R::print_value(t[1], rep.counter(t[0], "map_ratio"), 2.0);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], FIRST_LOOKUP_CHILD, sizeof FIRST_LOOKUP_CHILD - 1) == 0) {
        const int fd = std::atoi(argv[1] + sizeof FIRST_LOOKUP_CHILD - 1);
        double t[2] = {0, 0};
        measure_first_lookup(t);
        return write(fd, t, sizeof t) == static_cast<ssize_t>(sizeof t) ? 0 : 1;
    }
    return vx_bench_ratio_main(argc, argv, print_ratios);
}
