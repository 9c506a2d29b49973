// QVR transceiver getters bound by name against the same work done directly:
// the PLL-type getter against the solver it calls, a signal-detect getter
// with the debug channel off against the same appends without any trace, a
// pre-emphasis rule against an inline loop over the strength table, and a
// PMA table getter against an inline switch.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "diagpost.h"
#include "rbc_bench_calls.h"
#include "rbc_device_fixture.h"
#include "rbc_harness.h"
#include "rbc_hssi_device.h"
#include "rbc_hssi_util.h"
#include "rulecasts.h"
#include "vx_bench_ratio.h"

namespace {

// The getters bound by name are called through the engine's prototype by
// the harness's one by-name call; the floors are plain pointers to functions
// of that prototype, wrapped the same way.
using RAW_GETTER = bool (*)(int32_t, const void*, const void*, const void*, const unsigned char*, void*, void*);
using GETTER = rbctest::BY_NAME<RAW_GETTER>;
using CODES = RBC_LEGAL_VALUES<int32_t>;

GETTER bind(const char* name) {
    static void* handle = dlopen(RBC_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) throw std::runtime_error(dlerror());
    const GETTER g(dlsym(handle, name));
    if (!g) throw std::runtime_error(std::string("no export ") + name);
    return g;
}

const unsigned char k_no_flags[7] = {};

// A current device of a real part, seen by the rules as family 50.
struct QVR_DEVICE {
    QVR_DEVICE() : device(rbctest::DEVICE_KIND::PRODUCTION_48) { RBC_DEVICE_UTILITY::set_family_enum_for_test(50); }
    ~QVR_DEVICE() { RBC_DEVICE_UTILITY::set_family_enum_for_test(-1); }
    rbctest::CURRENT_DEVICE device;
};

// ---- PLL type: record v0, v1 times, v2..v9 ints, v10 time, v11, v12; valid at 88

// A QVR device of a real part with the limits of every PLL type (the type
// nodes 218 to 224), so that the solver finds types.
struct QVR_PLL_DEVICE {
    QVR_PLL_DEVICE() {
        for (int32_t node : {218, 220, 223, 222, 224, 219}) rbctest::add_pll_limits(&timing, node);
        device.reset(new rbctest::CURRENT_DEVICE(rbctest::DEVICE_KIND::PRODUCTION_48, &timing));
        RBC_DEVICE_UTILITY::set_family_enum_for_test(50);
    }
    ~QVR_PLL_DEVICE() { RBC_DEVICE_UTILITY::set_family_enum_for_test(-1); }
    DTM_TIMING_INFO timing;
    std::unique_ptr<rbctest::CURRENT_DEVICE> device;
};

// The solver's answer without 14, as the getter gives it (it appends 14 only
// when the record asks for it).
void drop_14(CODES* out) { out->erase(std::remove(out->begin(), out->end(), 14), out->end()); }

// The getter's record and the solver's arguments for one PLL-type query:
// value 0 the data rate, value 1 the reference clock, value 4 the protocol.
struct PLL_TYPE_QUERY {
    PLL_TYPE_QUERY() : getter(bind("rbc_get_qvr_hssi_pll_pll_type_qvr_hssi_config_legal_values")) {
        std::memcpy(rec, &rate, sizeof rate);
        std::memcpy(rec + 16, &clock, sizeof clock);
        std::memcpy(rec + 40, &hint, 4);
        rec[88] = rec[89] = rec[92] = 1;
    }
    bool through_getter(CODES* out) const { return getter(0, rec, nullptr, nullptr, k_no_flags, nullptr, out); }
    bool through_solver(CODES* out) const {
        const bool solved = rbc_get_pll_type_legal_values(false, false, false, &clock, &rate, &unset, hint, 0, out);
        drop_14(out);
        return solved;
    }
    // The solver gives the getter's answer: the getter hands it the same
    // times and protocol and drops the 14s (value 3 is not given here). On
    // this device the search finds types 9 and 10.
    bool answers_alike(benchmark::State& state) const {
        CODES got, expected;
        const bool answer = through_getter(&got);
        const bool solved = through_solver(&expected);
        if (got.empty() || answer != solved || got != expected) {
            state.SkipWithError("the getter answers nothing, or the solver does not give its answer");
            return false;
        }
        return true;
    }

    const QVR_PLL_DEVICE device;
    const GETTER getter;
    const BIG_TIME rate{"2500 Mbps", true}, clock{"125 MHz", true}, unset;
    const int32_t hint = 9;
    unsigned char rec[101] = {};
};

void BM_pll_type_dlsym(benchmark::State& state) {
    const PLL_TYPE_QUERY q;
    if (!q.answers_alike(state)) return;
    CODES out;
    out.reserve(32);
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(q.through_getter(&out));
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_pll_type_solver(benchmark::State& state) {
    const PLL_TYPE_QUERY q;
    CODES out;
    out.reserve(32);
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(q.through_solver(&out));
        benchmark::DoNotOptimize(out.data());
    }
}

// The getter and the solver interleaved on the thread's CPU clock, the one
// going first rotating: the counter is the median of the per-iteration
// ratios (the separate runs swing with the machine's other work).
void BM_pll_type_interleaved(benchmark::State& state) {
    const PLL_TYPE_QUERY q;
    if (!q.answers_alike(state)) return;
    CODES out;
    out.reserve(32);
    auto calls = [&](bool getter) {
        for (int k = 0; k < 200; ++k) {
            out.clear();
            benchmark::DoNotOptimize(getter ? q.through_getter(&out) : q.through_solver(&out));
            benchmark::DoNotOptimize(out.data());
        }
    };
    const auto rows = vx_bench_interleaved_seconds<2>(state, {[&] { calls(true); }, [&] { calls(false); }});
    state.counters["getter_vs_solver"] = vx_bench_median_ratio(rows, 0, 1);
}

// ---- signal detect: record w0 hint, time at 8, w24 mode; valid at 28 -----------

const int32_t k_one_to_14[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
const std::pair<int32_t, int32_t> k_loss[] = {{9, 3}, {10, 3}, {7, 9}};
const int32_t k_sd_hints[] = {7, 9, 20, 0};

bool signal_detect_inline(int32_t hint, int32_t mode, CODES* out);
bool signal_detect_as_getter(int32_t flow, const void* record, const void*, const void*, const unsigned char* flags,
                             void*, void* out);

// The signal-detect record: a hint (written per call), the 2500 Mbps rate at
// byte 8 and the valid bytes of both.
void fill_signal_detect_record(unsigned char (&rec)[31]) {
    std::memset(rec, 0, sizeof rec);
    const BIG_TIME rate("2500 Mbps", true);
    std::memcpy(rec + 8, &rate, sizeof rate);
    rec[28] = rec[29] = 1;
}

void BM_signal_detect_dlsym(benchmark::State& state) {
    const GETTER g = bind("rbc_get_check_rx_pma_signal_detect_loss_threshold_qvr_hssi_config_legal_values");
    unsigned char rec[31];
    fill_signal_detect_record(rec);
    // The plain appends and the floor give the getter's answers: checked
    // once, hint by hint (the mode is not given, so 0).
    for (int32_t h : k_sd_hints) {
        std::memcpy(rec, &h, 4);
        CODES got, plain, floor;
        const bool answer = g(0, rec, nullptr, nullptr, k_no_flags, nullptr, &got);
        const bool plain_answer = signal_detect_inline(h, 0, &plain);
        const bool floor_answer = signal_detect_as_getter(0, rec, nullptr, nullptr, k_no_flags, nullptr, &floor);
        if (got.empty() || answer != plain_answer || got != plain || answer != floor_answer || got != floor) {
            state.SkipWithError("the plain appends or the floor do not give the getter's answer");
            return;
        }
    }
    CODES out;
    out.reserve(32);
    for (auto _ : state)
        for (int32_t h : k_sd_hints) {
            std::memcpy(rec, &h, 4);
            out.clear();
            benchmark::DoNotOptimize(g(0, rec, nullptr, nullptr, k_no_flags, nullptr, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

__attribute__((noinline)) bool signal_detect_inline(int32_t hint, int32_t mode, CODES* out) {
    const bool on = (hint == 7 && mode != 0) || hint == 9 || hint == 10;
    rbc_get_legal_values_by_key(k_one_to_14, 14, k_loss, 3, hint, !on, out);
    return true;
}

// The floor of the signal-detect getter: the same appends behind the
// getter's seven arguments (flags and valid bytes tested, the hint and mode
// read from the record) with the one debug-channel test it cannot skip,
// called through a pointer as the engine calls it.
__attribute__((noinline)) bool signal_detect_as_getter(int32_t flow, const void* record, const void*, const void*,
                                                       const unsigned char* flags, void*, void* out) {
    const unsigned char* r = static_cast<const unsigned char*>(record);
    if (msg_local_debug_is_on(MSG_D_LEVEL_2)) return false;  // (the channel is off here)
    if ((flow != 0 && flags[1]) || flags[0] || flags[2] || !r[28] || !r[29]) return false;
    int32_t hint, mode;
    std::memcpy(&hint, r, 4);
    std::memcpy(&mode, r + 24, 4);
    if (!r[30]) mode = 0;
    const bool on = (hint == 7 && mode != 0) || hint == 9 || hint == 10;
    rbc_get_legal_values_by_key(k_one_to_14, 14, k_loss, 3, hint, !on, static_cast<CODES*>(out));
    return true;
}

void BM_signal_detect_floor(benchmark::State& state) {
    RAW_GETTER volatile pointer = signal_detect_as_getter;
    const GETTER g(pointer);
    unsigned char rec[31];
    fill_signal_detect_record(rec);
    CODES out;
    out.reserve(32);
    for (auto _ : state)
        for (int32_t h : k_sd_hints) {
            std::memcpy(rec, &h, 4);
            out.clear();
            benchmark::DoNotOptimize(g(0, rec, nullptr, nullptr, k_no_flags, nullptr, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

void BM_signal_detect_plain(benchmark::State& state) {
    CODES out;
    out.reserve(32);
    for (auto _ : state)
        for (int32_t h : k_sd_hints) {
            out.clear();
            benchmark::DoNotOptimize(signal_detect_inline(h, 0, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

// The getter, its floor and the plain appends interleaved on the thread's CPU
// clock, the one going first rotating: the counters are the medians of the
// per-iteration ratios (getter and floor to the appends, getter to floor).
void BM_signal_detect_interleaved(benchmark::State& state) {
    RAW_GETTER volatile local_floor = signal_detect_as_getter;
    const GETTER getters[2] = {bind("rbc_get_check_rx_pma_signal_detect_loss_threshold_qvr_hssi_config_legal_values"),
                               GETTER(local_floor)};
    unsigned char rec[31];
    fill_signal_detect_record(rec);
    CODES out;
    out.reserve(32);
    auto through = [&](GETTER g) {
        for (int k = 0; k < 2000; ++k)
            for (int32_t h : k_sd_hints) {
                std::memcpy(rec, &h, 4);
                out.clear();
                benchmark::DoNotOptimize(g(0, rec, nullptr, nullptr, k_no_flags, nullptr, &out));
                benchmark::DoNotOptimize(out.data());
            }
    };
    auto plain = [&] {
        for (int k = 0; k < 2000; ++k)
            for (int32_t h : k_sd_hints) {
                out.clear();
                benchmark::DoNotOptimize(signal_detect_inline(h, 0, &out));
                benchmark::DoNotOptimize(out.data());
            }
    };
    const auto rows = vx_bench_interleaved_seconds<3>(
        state, {[&] { through(getters[0]); }, [&] { through(getters[1]); }, plain});
    state.counters["getter"] = vx_bench_median_ratio(rows, 0, 2);
    state.counters["floor"] = vx_bench_median_ratio(rows, 1, 2);
    state.counters["getter_vs_floor"] = vx_bench_median_ratio(rows, 0, 1);
}

// ---- pre-tap rule 2: record termination, VOD, first post-tap; valid at 12 -------

const int32_t k_post_taps[] = {0, 5, 13, 25};

// The rule's 15-byte record: three values, their valid bytes at 12..14. The
// engine lays each record out on its values' 4-byte alignment, so the records
// of a vector keep it too (one byte of padding after each, never read).
struct alignas(int32_t) PRETAP_RECORD {
    unsigned char bytes[15];
    explicit PRETAP_RECORD(int32_t post) {
        const int32_t values[3] = {30, 7, post};
        std::memcpy(bytes, values, 12);
        std::memset(bytes + 12, 1, 3);
    }
};

const double k_short_ratio[] = {0, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0,
                                1.125, 1.25, 1.375, 1.5, 1.625, 1.75, 1.875, 2.0};
const double k_post_ratio[] = {0,    0.5,  0.625, 0.75, 0.875, 1.0,  1.125, 1.25,  1.375, 1.5,  1.625,
                               1.75, 1.875, 2.0,  2.125, 2.25, 2.375, 2.5,  2.625, 2.75,  2.875, 3.0,
                               3.25, 3.5,  3.75,  4.0,  4.25, 4.5,   4.75, 5.0,   5.5,   5.875};

__attribute__((noinline)) void pretap_inline(int32_t post, CODES* out) {
    const int32_t v = 12 * 100;
    const int32_t p1 = static_cast<int32_t>(k_post_ratio[post] * 100 + 0.5);
    for (int32_t s = 0; s < 16; ++s)
        if (v - p1 - static_cast<int32_t>(k_short_ratio[s] * 100 + 0.5) >= 165) out->push_back(s);
}

void BM_pretap_dlsym(benchmark::State& state) {
    const QVR_DEVICE d;
    const GETTER g = bind("rbc_get_check_tx_pma_preemp_pretap_settings_rule_2_qvr_hssi_config_legal_values");
    std::vector<PRETAP_RECORD> records;
    for (int32_t post : k_post_taps) records.emplace_back(post);
    // The baseline does the getter's work: checked once, answer by answer.
    for (std::size_t k = 0; k < records.size(); ++k) {
        CODES got, expected;
        g(0, records[k].bytes, nullptr, nullptr, k_no_flags, nullptr, &got);
        pretap_inline(k_post_taps[k], &expected);
        if (got != expected || got.empty()) {
            state.SkipWithError("the inline loop does not give the getter's answer");
            return;
        }
    }
    CODES out;
    out.reserve(32);
    for (auto _ : state)
        for (const PRETAP_RECORD& r : records) {
            out.clear();
            benchmark::DoNotOptimize(g(0, r.bytes, nullptr, nullptr, k_no_flags, nullptr, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

void BM_pretap_inline(benchmark::State& state) {
    CODES out;
    out.reserve(32);
    for (auto _ : state)
        for (int32_t post : k_post_taps) {
            out.clear();
            pretap_inline(post, &out);
            benchmark::DoNotOptimize(out.data());
        }
}

// ---- a PMA table getter: the channel types of a channel number --------------

bool channel_type_inline(int32_t channel, const unsigned char* flags, CODES* out);

void BM_pma_table_dlsym(benchmark::State& state) {
    const GETTER g = bind("rbc_get_check_tx_pma_channel_type_qvr_hssi_config_legal_values");
    int32_t rec[2] = {0, 1};
    // The inline switch gives the getter's answers: checked once, channel by channel.
    for (int32_t channel = 0; channel < 7; ++channel) {
        rec[0] = channel;
        CODES got, expected;
        const bool answer = g(0, rec, nullptr, nullptr, k_no_flags, nullptr, &got);
        if (answer != channel_type_inline(channel, k_no_flags, &expected) || got != expected) {
            state.SkipWithError("the inline switch does not give the getter's answer");
            return;
        }
    }
    CODES out;
    out.reserve(32);
    for (auto _ : state)
        for (int32_t channel = 0; channel < 7; ++channel) {
            rec[0] = channel;
            out.clear();
            benchmark::DoNotOptimize(g(0, rec, nullptr, nullptr, k_no_flags, nullptr, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

inline bool channel_type_switch(int32_t channel, const unsigned char* flags, CODES* out) {
    switch (channel) {
        case 0: out->insert(out->end(), {1, 0, 2, 4}); break;
        case 1: case 2: case 3: out->insert(out->end(), {1, 0, 4}); break;
        case 4: case 5: out->insert(out->end(), {3, 0}); break;
        default: break;
    }
    return !flags[0] && !flags[1];
}

__attribute__((noinline)) bool channel_type_inline(int32_t channel, const unsigned char* flags, CODES* out) {
    return channel_type_switch(channel, flags, out);
}

// The floor of the table getter: the same switch behind the getter's seven
// arguments (the channel and its valid byte read from the record), called
// through a pointer as the engine calls it.
__attribute__((noinline)) bool channel_type_as_getter(int32_t, const void* record, const void*, const void*,
                                                      const unsigned char* flags, void*, void* out) {
    const unsigned char* r = static_cast<const unsigned char*>(record);
    int32_t channel;
    std::memcpy(&channel, r, 4);
    if (!r[4]) return !flags[0] && !flags[1];
    return channel_type_switch(channel, flags, static_cast<CODES*>(out));
}

void BM_pma_table_floor(benchmark::State& state) {
    RAW_GETTER volatile pointer = channel_type_as_getter;
    int32_t rec[2] = {0, 1};
    CODES out;
    out.reserve(32);
    for (auto _ : state)
        for (int32_t channel = 0; channel < 7; ++channel) {
            rec[0] = channel;
            out.clear();
            benchmark::DoNotOptimize(pointer(0, rec, nullptr, nullptr, k_no_flags, nullptr, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

void BM_pma_table_switch(benchmark::State& state) {
    CODES out;
    out.reserve(32);
    for (auto _ : state)
        for (int32_t channel = 0; channel < 7; ++channel) {
            out.clear();
            benchmark::DoNotOptimize(channel_type_inline(channel, k_no_flags, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    VX_BENCH_RATIO_REPORTER::print_value("PLL-type getter via dlsym / the solver directly",
                                         rep.counter("BM_pll_type_interleaved/iterations:60", "getter_vs_solver"), 1.1);
    rep.print_ratio("PLL-type getter via dlsym / the solver directly, apart", "BM_pll_type_dlsym",
                    "BM_pll_type_solver");
    // The same appends behind the getter's seven arguments with the channel
    // test, called through a pointer, cost about 1.45-1.5x the plain appends.
    // While that floor is within the goal, the goal stands against the plain
    // appends; a run whose floor lies above it states the goal against the
    // floor instead (the last line). The separate runs report only; the lines
    // without "apart" are the interleaved medians.
    rep.print_ratio("signal-detect getter, channel off / the appends, apart", "BM_signal_detect_dlsym",
                    "BM_signal_detect_plain");
    rep.print_ratio("floor: the appends, the channel test and the getter's call / the appends, apart",
                    "BM_signal_detect_floor", "BM_signal_detect_plain");
    const std::string signal_detect = "BM_signal_detect_interleaved/iterations:60";
    VX_BENCH_RATIO_REPORTER::print_value_over_floor("signal-detect getter, channel off / the appends without traces",
                                                    rep.counter(signal_detect, "getter"), 1.5,
                                                    rep.counter(signal_detect, "floor"),
                                                    "signal-detect getter, channel off / the floor");
    VX_BENCH_RATIO_REPORTER::print_value("floor: the appends, the channel test and the getter's call / the appends",
                                         rep.counter(signal_detect, "floor"));
    VX_BENCH_RATIO_REPORTER::print_value("signal-detect getter, channel off / the floor",
                                         rep.counter(signal_detect, "getter_vs_floor"), 1.5);
    rep.print_ratio("pre-emphasis rule via dlsym / inline loop over the strengths", "BM_pretap_dlsym",
                    "BM_pretap_inline", 1.3);
    // The table getter's goal stands against the inline switch while the
    // floor of the same run is within it; a run whose floor lies above it
    // reports the ratio beside the floor and states the goal against the
    // floor (the line after the floor).
    rep.print_ratio_over_floor("PMA table getter via dlsym / inline switch", "BM_pma_table_dlsym",
                               "BM_pma_table_switch", 1.3, {"BM_pma_table_floor"},
                               "PMA table getter via dlsym / the floor");
    rep.print_ratio("floor: the table switch behind the getter's arguments / inline switch", "BM_pma_table_floor",
                    "BM_pma_table_switch");
    rep.print_ratio("PMA table getter via dlsym / the floor", "BM_pma_table_dlsym", "BM_pma_table_floor", 1.3);
}

}  // namespace

BENCHMARK(BM_pll_type_dlsym);
BENCHMARK(BM_pll_type_solver);
BENCHMARK(BM_pll_type_interleaved)->Iterations(60);
BENCHMARK(BM_signal_detect_dlsym);
BENCHMARK(BM_signal_detect_plain);
BENCHMARK(BM_signal_detect_floor);
BENCHMARK(BM_signal_detect_interleaved)->Iterations(60);
BENCHMARK(BM_pretap_dlsym);
BENCHMARK(BM_pretap_inline);
BENCHMARK(BM_pma_table_dlsym);
BENCHMARK(BM_pma_table_switch);
BENCHMARK(BM_pma_table_floor);

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
