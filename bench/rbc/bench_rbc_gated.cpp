// Getters of the gated rule sets and the port getters with dependencies
// against inline code making the same appends, each printed as a ratio in
// one run (goal <= 1.3x each), 1024 calls an iteration:
//   a gated rule bound by dlsym on a current engineering-sample device vs
//   inline code that calls the same exported gate;
//   an aggregate channel getter and a data-bit getter vs inline switches.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "rbc_device_fixture.h"
#include "rbc_bench_calls.h"
#include "rbc_harness.h"
#include "vx_bench_ratio.h"

using namespace rbctest;

namespace {

LIBRARY& library() {
    static LIBRARY lib(RBC_LIBRARY);
    return lib;
}

// k_calls records of the kinds, value k of record i from `value(i, k)`, all valid.
template <class VALUE>
std::vector<RECORD> records(const std::vector<std::string>& kinds, VALUE value) {
    std::vector<RECORD> out;
    for (int i = 0; i < k_calls; ++i) {
        out.emplace_back(kinds);
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            if (kinds[k] == "bool")
                out.back().set_byte(k, static_cast<unsigned char>(value(i, k)));
            else
                out.back().set_int(k, value(i, k));
            out.back().set_valid(k, 1);
        }
    }
    return out;
}

int32_t read_int(const unsigned char* record, std::size_t offset) {
    int32_t v;
    std::memcpy(&v, record + offset, 4);
    return v;
}

// ---- a gated rule on an engineering-sample device --------------------------

const char* k_gated = "rbc_get_hssi_10g_rx_pcs_gb_rx_idwidth_rule_veltorv_hssi_config_legal_values";
using GATE = bool (*)();

const std::vector<RECORD>& gated_records() {
    static const std::vector<RECORD> r = records({"enum", "enum"}, [](int i, std::size_t k) { return k ? i % 13 : 0; });
    return r;
}

bool inline_gated(GATE gate, const unsigned char* record, const unsigned char* flags, ENUM_VECTOR* v);

void BM_gated_dlsym(benchmark::State& state) {
    const CURRENT_DEVICE device(DEVICE_KIND::ES_48);
    const GETTER g = library().getter(k_gated);
    const FLAGS flags;
    const GATE gate = reinterpret_cast<GATE>(library().symbol("rbc_is_engineering_sample_device"));
    if (!same_calls<ENUM_VECTOR>(
            state,
            [&](int i, ENUM_VECTOR* v) { return g(0, gated_records()[i].data(), nullptr, nullptr, flags.bytes, nullptr, v); },
            [&](int i, ENUM_VECTOR* v) { return inline_gated(gate, gated_records()[i].data(), flags.bytes, v); }))
        return;
    run_calls<ENUM_VECTOR>(state, [&](int i, ENUM_VECTOR* v) {
        return g(0, gated_records()[i].data(), nullptr, nullptr, flags.bytes, nullptr, v);
    });
}

__attribute__((noinline)) bool inline_gated(GATE gate, const unsigned char* record, const unsigned char* flags,
                                            ENUM_VECTOR* v) {
    const bool open = gate();
    switch (read_int(record, 4)) {
    case 4:
        v->push_back(0);
        break;
    case 5: {
        static const int32_t k_values[] = {1, 0, 2};
        v->insert(v->end(), k_values, k_values + 3);
        break;
    }
    case 1: case 2: case 3: case 6: case 8: case 12: {
        static const int32_t k_values[] = {1, 0};
        v->insert(v->end(), k_values, k_values + 2);
        break;
    }
    default:
        v->push_back(1);
    }
    return !(flags[0] || flags[1]) && open;
}

void BM_gated_inline(benchmark::State& state) {
    const CURRENT_DEVICE device(DEVICE_KIND::ES_48);
    const GATE gate = reinterpret_cast<GATE>(library().symbol("rbc_is_engineering_sample_device"));
    const FLAGS flags;
    run_calls<ENUM_VECTOR>(state, [&](int i, ENUM_VECTOR* v) {
        return inline_gated(gate, gated_records()[i].data(), flags.bytes, v);
    });
}

// ---- an aggregate channel getter --------------------------------------------

const char* k_channel = "rbc_get_veltorv_hssi_8g_pcs_agg_decctlch2_veltorv_hssi_config_legal_values";

const std::vector<RECORD>& channel_records() {
    static const std::vector<RECORD> r =
        records({"enum", "enum"}, [](int i, std::size_t k) { return k ? i % 9 : 5 + i % 3; });
    return r;
}

bool inline_channel(const unsigned char* record, const unsigned char* flags, PORT_VECTOR* v);

void BM_channel_dlsym(benchmark::State& state) {
    const GETTER g = library().getter(k_channel);
    const FLAGS flags;
    if (!same_calls<PORT_VECTOR>(
            state,
            [&](int i, PORT_VECTOR* v) { return g(0, channel_records()[i].data(), nullptr, nullptr, flags.bytes, nullptr, v); },
            [&](int i, PORT_VECTOR* v) { return inline_channel(channel_records()[i].data(), flags.bytes, v); }))
        return;
    run_calls<PORT_VECTOR>(state, [&](int i, PORT_VECTOR* v) {
        return g(0, channel_records()[i].data(), nullptr, nullptr, flags.bytes, nullptr, v);
    });
}

__attribute__((noinline)) bool inline_channel(const unsigned char* record, const unsigned char* flags, PORT_VECTOR* v) {
    if (flags[0] || !record[8] || !record[9]) return false;
    const int32_t d0 = read_int(record, 0);
    if (d0 != 5 && d0 != 6) return true;
    switch (read_int(record, 4)) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: {
        static const PORT_RECORD k_records[] = {{2, 720, 9983, -1}, {1, 720, 9983, -1}};
        v->insert(v->end(), k_records, k_records + 2);
        return true;
    }
    default:
        return false;
    }
}

void BM_channel_inline(benchmark::State& state) {
    const FLAGS flags;
    run_calls<PORT_VECTOR>(state, [&](int i, PORT_VECTOR* v) {
        return inline_channel(channel_records()[i].data(), flags.bytes, v);
    });
}

// ---- a data-bit getter ------------------------------------------------------

const char* k_data_bits = "rbc_get_veltorv_hssi_pma_tx_ser_datain_8_9_veltorv_hssi_config_legal_values";

const std::vector<RECORD>& data_bit_records() {
    static const int32_t k_widths[] = {8, 10, 16, 20, 32, 64};
    static const std::vector<RECORD> r = records({"int", "bool", "bool"}, [](int i, std::size_t k) {
        return k == 0 ? k_widths[i % 6] : k == 1 ? (i % 7 == 0) : (i % 5 == 0);
    });
    return r;
}

bool inline_data_bits(const unsigned char* record, const unsigned char* flags, PORT_VECTOR* v);

void BM_data_bits_dlsym(benchmark::State& state) {
    const GETTER g = library().getter(k_data_bits);
    const FLAGS flags;
    if (!same_calls<PORT_VECTOR>(
            state,
            [&](int i, PORT_VECTOR* v) { return g(0, data_bit_records()[i].data(), nullptr, nullptr, flags.bytes, nullptr, v); },
            [&](int i, PORT_VECTOR* v) { return inline_data_bits(data_bit_records()[i].data(), flags.bytes, v); }))
        return;
    run_calls<PORT_VECTOR>(state, [&](int i, PORT_VECTOR* v) {
        return g(0, data_bit_records()[i].data(), nullptr, nullptr, flags.bytes, nullptr, v);
    });
}

__attribute__((noinline)) bool inline_data_bits(const unsigned char* record, const unsigned char* flags,
                                                PORT_VECTOR* v) {
    if (flags[0] || flags[1]) return false;
    if (!record[6] || !record[7]) return true;
    static const PORT_RECORD k3 = {3, 720, 9983, -1}, k1 = {1, 720, 9983, -1}, k2 = {2, 707, 7797, -1};
    if (record[4]) {
        v->push_back(k3);
        v->push_back(k1);
        return true;
    }
    bool in_set;
    switch (read_int(record, 0)) {
    case 8: case 16: case 32: case 64:
        in_set = true;
        break;
    default:
        in_set = false;
    }
    if (record[5]) {
        if (in_set) v->push_back(k3);
        return false;
    }
    v->push_back(k2);
    if (in_set) v->push_back(k3);
    return true;
}

void BM_data_bits_inline(benchmark::State& state) {
    const FLAGS flags;
    run_calls<PORT_VECTOR>(state, [&](int i, PORT_VECTOR* v) {
        return inline_data_bits(data_bit_records()[i].data(), flags.bytes, v);
    });
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("gated rule via dlsym / inline gate and switch", "BM_gated_dlsym", "BM_gated_inline", 1.3);
    rep.print_ratio("aggregate channel getter via dlsym / inline switch", "BM_channel_dlsym", "BM_channel_inline", 1.3);
    rep.print_ratio("data-bit getter via dlsym / inline switch", "BM_data_bits_dlsym", "BM_data_bits_inline", 1.3);
}

}  // namespace

BENCHMARK(BM_gated_dlsym);
BENCHMARK(BM_gated_inline);
BENCHMARK(BM_channel_dlsym);
BENCHMARK(BM_channel_inline);
BENCHMARK(BM_data_bits_dlsym);
BENCHMARK(BM_data_bits_inline);

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
