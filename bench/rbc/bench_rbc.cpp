// legalrules and BIG_TIME against their natural baselines, each printed as a
// ratio in one run:
//   a generated rule and a port getter called through their dlsym pointers on
//   a reserved container vs an inline switch making the same appends (goal
//   <= 1.3x), so too the larger decisions (wa_pd, byte_order, lane_mask,
//   test_out_sel and a BAR getter); binding every export by name with dlsym (goal under 1 us a
//   name); reading BIG_TIME texts vs strtod of their numbers (goal <= 3x).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rbc_bench_calls.h"
#include "rbc_harness.h"
#include "vx_bench_ratio.h"
#include "widetime.h"

using namespace rbctest;

namespace {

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

bool inline_rule(const unsigned char* record, const unsigned char* flags, ENUM_VECTOR* v);

void BM_rule_dlsym(benchmark::State& state) {
    GETTER g = library().getter("rbc_get_hssi_common_pcs_pma_interface_force_freqdet_rule_veltorv_hssi_config_legal_values");
    const RULE_INPUTS& in = rule_inputs();
    if (!same_calls<ENUM_VECTOR>(
            state, [&](int i, ENUM_VECTOR* v) { return g(0, in.records[i].data(), nullptr, nullptr, in.flags.bytes, nullptr, v); },
            [&](int i, ENUM_VECTOR* v) { return inline_rule(in.records[i].data(), in.flags.bytes, v); }))
        return;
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

bool inline_port(PORT_VECTOR* v);

void BM_port_dlsym(benchmark::State& state) {
    GETTER g = library().getter("rbc_get_fboutclk_generic_pll_legal_values");
    FLAGS flags;
    if (!same_calls<PORT_VECTOR>(
            state, [&](int, PORT_VECTOR* v) { return g(0, nullptr, nullptr, nullptr, flags.bytes, nullptr, v); },
            [](int, PORT_VECTOR* v) { return inline_port(v); }))
        return;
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

// k_calls records of `n` enumeration values in mixed radix over `ranges`, so
// that the calls run through every branch of a decision.
std::vector<RECORD> mixed_records(const std::vector<int>& ranges) {
    std::vector<RECORD> out;
    for (int i = 0; i < k_calls; ++i) {
        out.emplace_back(std::vector<std::string>(ranges.size(), "enum"));
        int rest = i;
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            out.back().set_int(k, rest % ranges[k]);
            rest /= ranges[k];
        }
    }
    return out;
}

struct DECISION_BENCH {
    const char* getter;
    std::vector<int> ranges;
    bool (*inline_rule)(const int32_t* d, const unsigned char* flags, ENUM_VECTOR* v);
};

void append(ENUM_VECTOR* v, std::initializer_list<int32_t> values) { v->insert(v->end(), values.begin(), values.end()); }

__attribute__((noinline)) bool inline_wa_pd(const int32_t* d, const unsigned char* flags, ENUM_VECTOR* v) {
    if (d[1] == 0) {
        v->push_back(d[0] == 2 ? 1 : 0);
    } else if (d[4] >= 4 && d[4] <= 6) {
        append(v, {11, 12});
    } else if (d[4] == 8) {
        switch (d[0]) {
        case 0: append(v, {6, 8, 13}); break;
        case 1: append(v, {2, 3, 11, 12}); break;
        case 2: append(v, {7, 9, 10, 14, 15}); break;
        default:
            if (d[1] == 1)
                append(v, {2, 3, 4, 11, 12});
            else
                append(v, {2, 3, 4, 5, 11, 12});
        }
    } else if (d[2] != 1) {
        v->push_back(12);
    } else {
        int32_t x = 0;
        switch (d[3]) {
        case 1: x = 25; break;
        case 2: x = d[0] == 2 ? 26 : d[0] == 3 ? 27 : 0; break;
        case 3: x = 23; break;
        case 4: x = 24; break;
        case 5: x = 28; break;
        case 6: x = d[0] == 2 ? 29 : d[0] == 3 ? 30 : 0; break;
        case 7: x = d[0] == 0 ? 16 : d[0] == 2 ? 17 : d[0] == 3 ? 18 : 0; break;
        case 8: x = d[0] == 0 ? 19 : d[0] == 1 ? 21 : d[0] == 2 ? 20 : d[0] == 3 ? 22 : 0; break;
        default: break;
        }
        v->push_back(x);
    }
    return !(flags[0] || flags[1]);
}

__attribute__((noinline)) bool inline_byte_order(const int32_t* d, const unsigned char* flags, ENUM_VECTOR* v) {
    if (d[0] != 1 || d[5] != 0 || d[4] == 2) {
        v->push_back(0);
    } else if (d[2] == 8) {
        int32_t middle = 3, last = 6;
        if (d[3] == 0 || d[3] == 2) {
            middle = 1, last = 4;
        } else if ((d[3] == 1 || d[3] == 3) && d[6] == 1) {
            middle = 2, last = 5;
        }
        if (d[4] == 0)
            append(v, {0, last});
        else
            append(v, {0, middle, last});
    } else {
        v->push_back(d[1] == 2 && d[3] == 1 ? 2 : 0);
    }
    return !(flags[0] || flags[1]);
}

__attribute__((noinline)) bool inline_lane_mask(const int32_t* d, const unsigned char* flags, ENUM_VECTOR* v) {
    if (d[0] != 1) {
        v->push_back(6);
    } else {
        switch (d[1]) {
        case 7: v->push_back(4); break;
        case 6: v->push_back(5); break;
        case 5: v->push_back(6); break;
        case 1: case 2: v->push_back(7); break;
        default: break;
        }
    }
    return !(flags[0] || flags[1]);
}

__attribute__((noinline)) bool inline_test_out_sel(const int32_t* d, const unsigned char* flags, ENUM_VECTOR* v) {
    if (d[0] == 0 && d[1] >= 0 && d[1] <= 3)
        v->push_back(11);
    else
        append(v, {0, 1, 2, 3, 4, 7, 8, 9, 10, 11});
    return !(flags[0] || flags[1]);
}

__attribute__((noinline)) bool inline_bar(const int32_t* d, const unsigned char* flags, ENUM_VECTOR* v) {
    if (d[2] != 1 || (d[0] == 1 && d[1] == 0))
        v->push_back(1);
    else
        append(v, {0, 1});
    return !(flags[0] || flags[1]);
}

const std::vector<DECISION_BENCH>& decision_benches() {
    static const std::vector<DECISION_BENCH> b = {
        {"rbc_get_hssi_8g_rx_pcs_wa_pd_rule_veltorv_hssi_config_legal_values", {4, 3, 2, 10, 9}, inline_wa_pd},
        {"rbc_get_hssi_8g_rx_pcs_byte_order_rule_simbrav_hssi_config_legal_values", {2, 3, 2, 5, 3, 2, 2},
         inline_byte_order},
        {"rbc_get_hssi_gen3_pcie_hip_lane_mask_rule_veltorv_hssi_config_legal_values", {3, 9}, inline_lane_mask},
        {"rbc_get_hssi_pipe_gen3_test_out_sel_rule_veltorv_hssi_config_legal_values", {2, 6}, inline_test_out_sel},
        {"rbc_get_hd_zelpe2_hip_top_bar1_io_space_0_rule_simbrav_hssi_config_legal_values", {2, 2, 3}, inline_bar},
    };
    return b;
}

void BM_decision_dlsym(benchmark::State& state) {
    const DECISION_BENCH& b = decision_benches()[static_cast<std::size_t>(state.range(0))];
    GETTER g = library().getter(b.getter);
    if (!g) {
        state.SkipWithError("getter not exported");
        return;
    }
    const std::vector<RECORD> records = mixed_records(b.ranges);
    FLAGS flags;
    if (!same_calls<ENUM_VECTOR>(
            state, [&](int i, ENUM_VECTOR* v) { return g(0, records[i].data(), nullptr, nullptr, flags.bytes, nullptr, v); },
            [&](int i, ENUM_VECTOR* v) {
                return b.inline_rule(reinterpret_cast<const int32_t*>(records[i].data()), flags.bytes, v);
            }))
        return;
    run_calls<ENUM_VECTOR>(state, [&](int i, ENUM_VECTOR* v) {
        return g(0, records[i].data(), nullptr, nullptr, flags.bytes, nullptr, v);
    });
}

void BM_decision_inline(benchmark::State& state) {
    const DECISION_BENCH& b = decision_benches()[static_cast<std::size_t>(state.range(0))];
    const std::vector<RECORD> records = mixed_records(b.ranges);
    FLAGS flags;
    run_calls<ENUM_VECTOR>(state, [&](int i, ENUM_VECTOR* v) {
        return b.inline_rule(reinterpret_cast<const int32_t*>(records[i].data()), flags.bytes, v);
    });
}

std::vector<std::string> export_names() {
    std::vector<std::string> names;
    std::vector<std::string> tables = rule_table_paths(RBC_TABLE_DIR);
    tables.push_back(std::string(RBC_TABLE_DIR) + "/rbc_port_getters.tsv");
    for (const std::string& table : tables)
        for (const RULE_ROW& r : read_rule_table(table))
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
    const char* labels[] = {"wa_pd", "byte_order", "lane_mask", "test_out_sel_rule", "BAR getter"};
    for (std::size_t i = 0; i < decision_benches().size(); ++i) {
        const std::string n = std::to_string(i);
        const std::string label = std::string(labels[i]) + " via dlsym / inline switch";
        rep.print_ratio(label.c_str(), "BM_decision_dlsym/" + n,
                        "BM_decision_inline/" + n, 1.3);
    }
    rep.print_time_goal("dlsym of one export / 1 us", "BM_bind_every_export",
                        static_cast<double>(export_names().size()), 1e-6);
    rep.print_ratio("BIG_TIME text read / strtod", "BM_big_time_parse", "BM_strtod_parse", 3.0);
}

}  // namespace

BENCHMARK(BM_rule_dlsym);
BENCHMARK(BM_rule_inline);
BENCHMARK(BM_port_dlsym);
BENCHMARK(BM_port_inline);
BENCHMARK(BM_decision_dlsym)->DenseRange(0, 4);
BENCHMARK(BM_decision_inline)->DenseRange(0, 4);
BENCHMARK(BM_bind_every_export);
BENCHMARK(BM_big_time_parse);
BENCHMARK(BM_strtod_parse);

// CPU time: the work is pure computation, the steadier measure on a shared machine.
int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
