// legalrules and BIG_TIME against their natural baselines, each printed as a
// ratio in one run:
//   a generated rule and a port getter called through their dlsym pointers on
//   a reserved container vs an inline switch making the same appends (goal
//   <= 1.3x); binding every export by name with dlsym (goal under 1 us a
//   name); reading BIG_TIME texts vs strtod of their numbers (goal <= 3x).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rbc_harness.h"
#include "vx_bench_ratio.h"
#include "widetime.h"

using namespace rbctest;

namespace {

constexpr int k_calls = 1024;

LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

// The inputs of the rule: d1 runs over 0..7, d0 over 0..2, no flag set.
struct RULE_INPUTS {
    std::vector<RECORD> records;
    FLAGS flags;
    RULE_INPUTS() {
        for (int i = 0; i < k_calls; ++i) {
            records.emplace_back(std::vector<std::string>{"enum", "enum"});
            records.back().set_int(0, i % 3);
            records.back().set_int(1, i % 8);
        }
    }
};

const RULE_INPUTS& rule_inputs() {
    static RULE_INPUTS in;
    return in;
}

// k_calls calls an iteration, each on the emptied reserved container.
template <class VECTOR, class CALL>
void run_calls(benchmark::State& state, CALL call) {
    VECTOR v;
    v.reserve(16);
    for (auto _ : state) {
        for (int i = 0; i < k_calls; ++i) {
            v.clear();
            benchmark::DoNotOptimize(call(i, &v));
            benchmark::DoNotOptimize(v.data());
        }
    }
}

void BM_rule_dlsym(benchmark::State& state) {
    GETTER g = library().getter("rbc_get_hssi_common_pcs_pma_interface_force_freqdet_rule_veltorv_hssi_config_legal_values");
    const RULE_INPUTS& in = rule_inputs();
    run_calls<ENUM_VECTOR>(state, [&](int i, ENUM_VECTOR* v) {
        return g(0, in.records[i].data(), nullptr, nullptr, in.flags.bytes, nullptr, v);
    });
}

// The same decision and appends written inline.
__attribute__((noinline)) bool inline_rule(const unsigned char* record, const unsigned char* flags, ENUM_VECTOR* v) {
    int32_t d0, d1;
    std::memcpy(&d0, record, 4);
    std::memcpy(&d1, record + 4, 4);
    switch (d1) {
    case 0: case 1: case 2: case 4:
        v->push_back(0);
        break;
    default:
        if (d0 == 1) {
            v->push_back(0);
        } else {
            static const int32_t k_values[] = {0, 1, 2};
            v->insert(v->end(), k_values, k_values + 3);
        }
    }
    return !(flags[0] || flags[1]);
}

void BM_rule_inline(benchmark::State& state) {
    const RULE_INPUTS& in = rule_inputs();
    run_calls<ENUM_VECTOR>(state, [&](int i, ENUM_VECTOR* v) { return inline_rule(in.records[i].data(), in.flags.bytes, v); });
}

void BM_port_dlsym(benchmark::State& state) {
    GETTER g = library().getter("rbc_get_fboutclk_generic_pll_legal_values");
    FLAGS flags;
    run_calls<PORT_VECTOR>(state, [&](int, PORT_VECTOR* v) { return g(0, nullptr, nullptr, nullptr, flags.bytes, nullptr, v); });
}

__attribute__((noinline)) bool inline_port(PORT_VECTOR* v) {
    static const PORT_RECORD k_records[] = {{2, 424, 3342, -1}, {2, 187, 24, -1}, {2, 189, 9, -1},
                                            {2, 195, 69, -1},   {2, 370, 24, -1}, {2, 372, 9, -1},
                                            {2, 380, 69, -1},   {3, 720, 9224, -1}};
    v->insert(v->end(), k_records, k_records + 8);
    return true;
}

void BM_port_inline(benchmark::State& state) {
    run_calls<PORT_VECTOR>(state, [](int, PORT_VECTOR* v) { return inline_port(v); });
}

std::vector<std::string> export_names() {
    std::vector<std::string> names;
    for (const char* table : {"/rbc_port_getters.tsv", "/rbc_common_pcs_pma_interface_rules.tsv"})
        for (const RULE_ROW& r : read_rule_table(std::string(RBC_TABLE_DIR) + table))
            names.insert(names.end(), r.names.begin(), r.names.end());
    for (const std::string& n : read_hand_written_exports(RBC_TABLE_DIR)) names.push_back(n);
    return names;
}

void BM_bind_every_export(benchmark::State& state) {
    const std::vector<std::string> names = export_names();
    for (auto _ : state)
        for (const std::string& n : names) benchmark::DoNotOptimize(library().symbol(n));
    state.counters["names"] = static_cast<double>(names.size());
}

const std::vector<std::string>& time_texts() {
    static const std::vector<std::string> texts = [] {
        const char* base[] = {"100 Mhz", "12500.0 MHz", "622.08 Mbps", "5 Gbps", "3.125 ns", "0", "156.25 MHz",
                              "-2.5 ps", "10312.5 Mbps", "644.53125 MHz"};
        std::vector<std::string> t;
        for (int i = 0; i < 100; ++i)
            for (const char* b : base) t.push_back(b);
        return t;
    }();
    return texts;
}

void BM_big_time_parse(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& t : time_texts()) {
            BIG_TIME v(t.c_str(), true);
            benchmark::DoNotOptimize(v);
        }
}

void BM_strtod_parse(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& t : time_texts()) benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("generated rule via dlsym / inline switch", "BM_rule_dlsym", "BM_rule_inline", 1.3);
    rep.print_ratio("port getter via dlsym / inline appends", "BM_port_dlsym", "BM_port_inline", 1.3);
    rep.print_time_goal("dlsym of one export / 1 us", "BM_bind_every_export",
                        static_cast<double>(export_names().size()), 1e-6);
    rep.print_ratio("BIG_TIME text read / strtod", "BM_big_time_parse", "BM_strtod_parse", 3.0);
}

}  // namespace

BENCHMARK(BM_rule_dlsym);
BENCHMARK(BM_rule_inline);
BENCHMARK(BM_port_dlsym);
BENCHMARK(BM_port_inline);
BENCHMARK(BM_bind_every_export);
BENCHMARK(BM_big_time_parse);
BENCHMARK(BM_strtod_parse);

// CPU time: the work is pure computation, the steadier measure on a shared machine.
int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
