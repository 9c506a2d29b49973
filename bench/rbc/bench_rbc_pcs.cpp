// The PCS getters through their dlsym pointers against the same work done
// inline: a class-table getter against a switch making the same appends, the
// channel width against the same steps on a std::set, the 8B/10B mode
// against a switch.
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "heapsvc.h"
#include "rbc_bench_calls.h"
#include "rbc_bench_pcs_switch.h"
#include "rbc_harness.h"
#include "vx_bench_ratio.h"

namespace {

// The getters bound by name are called through the engine's prototype by
// the harness's one by-name call; the floors are plain pointers to functions
// of that prototype, wrapped the same way.
using RAW_GETTER = bool (*)(int32_t, const void*, const void*, const void*, const unsigned char*, void*, void*);
using GETTER = rbctest::BY_NAME<RAW_GETTER>;
using CODES = std::vector<int32_t, MEM_STL_ALLOCATOR<int32_t>>;
using WIDTHS = std::vector<uint32_t, MEM_STL_ALLOCATOR<uint32_t>>;

GETTER bind(const char* name) {
    static void* handle = dlopen(RBC_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) throw std::runtime_error(dlerror());
    const GETTER g(dlsym(handle, name));
    if (!g) throw std::runtime_error(std::string("no export ") + name);
    return g;
}

const unsigned char k_no_flags[7] = {};
// Hints that are classes of their own or fold into class 7 (2 to 5 are errors).
const int32_t k_hints[] = {0, 1, 6, 7, 8, 9, 10, 11, 13, 16, 19, 20, 21};

// Each hint through the getter `g` on a record of `size` bytes whose hint's
// valid byte at `valid_at` is set, into a reserved container.
void call_by_hint(benchmark::State& state, GETTER g, std::size_t size, std::size_t valid_at) {
    std::vector<unsigned char> rec(size, 0);
    rec[valid_at] = 1;
    CODES out;
    out.reserve(64);
    for (auto _ : state)
        for (int32_t h : k_hints) {
            std::memcpy(rec.data(), &h, 4);
            out.clear();
            benchmark::DoNotOptimize(g(0, rec.data(), nullptr, nullptr, k_no_flags, nullptr, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

// ---- a class-table getter: record w0, b4, ok5, ok6 ----------------------------

bool clk1_inline(int32_t hint, bool valid, const unsigned char* flags, CODES* out);

void BM_class_dlsym(benchmark::State& state) {
    const GETTER g = bind("rbc_get_rxpcs_clk1_mux_select_qvr_hssi_config_legal_values");
    // The inline switch gives the getter's answers: checked once, hint by hint.
    for (int32_t h : k_hints) {
        unsigned char rec[8] = {};
        std::memcpy(rec, &h, 4);
        rec[5] = 1;
        CODES got, expected;
        const bool answer = g(0, rec, nullptr, nullptr, k_no_flags, nullptr, &got);
        if (answer != clk1_inline(h, true, k_no_flags, &expected) || got != expected) {
            state.SkipWithError("the inline switch does not give the getter's answer");
            return;
        }
    }
    call_by_hint(state, g, 8, 5);
}

inline bool clk1_switch(int32_t hint, bool valid, const unsigned char* flags, CODES* out) {
    if (flags[0] || flags[1]) return false;
    if (!valid) {
        out->push_back(0);
        return true;
    }
    switch (hint) {
        case 1: out->push_back(3); break;
        case 21: out->push_back(1); break;
        default: out->push_back(0); break;
    }
    return true;
}

__attribute__((noinline)) bool clk1_inline(int32_t hint, bool valid, const unsigned char* flags, CODES* out) {
    return clk1_switch(hint, valid, flags, out);
}

// The floor of the class getter: the same switch behind the getter's seven
// arguments (the hint and its valid byte read from the record), called
// through a pointer as the engine calls it.
__attribute__((noinline)) bool clk1_as_getter(int32_t, const void* record, const void*, const void*,
                                              const unsigned char* flags, void*, void* out) {
    const unsigned char* r = static_cast<const unsigned char*>(record);
    int32_t hint;
    std::memcpy(&hint, r, 4);
    return clk1_switch(hint, r[5] != 0, flags, static_cast<CODES*>(out));
}

void BM_class_floor(benchmark::State& state) {
    RAW_GETTER volatile pointer = clk1_as_getter;
    call_by_hint(state, GETTER(pointer), 8, 5);
}

void BM_class_inline(benchmark::State& state) {
    CODES out;
    out.reserve(64);
    for (auto _ : state)
        for (int32_t h : k_hints) {
            out.clear();
            benchmark::DoNotOptimize(clk1_inline(h, true, k_no_flags, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

// ---- channel width, hint 7: record w0, b4, b5, w8, w12; ok16 to ok20 ---------

struct WIDTH_INPUT {
    int32_t kind;
    uint32_t pma;
    bool twice;
};
const WIDTH_INPUT k_widths[] = {{1, 10, true}, {0, 10, false}, {2, 8, true}, {0, 8, false}, {5, 10, true}};

void width_on_a_set(const WIDTH_INPUT& in, WIDTHS* out);

void BM_width_dlsym(benchmark::State& state) {
    const GETTER g = bind("rbc_get_tx_pcs_channel_width_harpex_hssi_config_legal_values");
    unsigned char rec[24] = {};
    const int32_t hint = 7;
    std::memcpy(rec, &hint, 4);
    for (int k = 16; k <= 20; ++k) rec[k] = 1;
    // The set gives the getter's widths: checked once, input by input, the
    // getter's list starting from a stale one as in the loop below.
    for (const WIDTH_INPUT& w : k_widths) {
        rec[5] = w.twice;
        std::memcpy(rec + 8, &w.kind, 4);
        std::memcpy(rec + 12, &w.pma, 4);
        WIDTHS got = {99}, expected;
        g(0, rec, nullptr, nullptr, k_no_flags, nullptr, &got);
        width_on_a_set(w, &expected);
        if (got != expected) {
            state.SkipWithError("the set does not give the getter's widths");
            return;
        }
    }
    WIDTHS out;
    out.reserve(8);
    for (auto _ : state)
        for (const WIDTH_INPUT& w : k_widths) {
            rec[5] = w.twice;
            std::memcpy(rec + 8, &w.kind, 4);
            std::memcpy(rec + 12, &w.pma, 4);
            benchmark::DoNotOptimize(g(0, rec, nullptr, nullptr, k_no_flags, nullptr, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

__attribute__((noinline)) void width_on_a_set(const WIDTH_INPUT& in, WIDTHS* out) {
    std::set<unsigned> s = {8, 10, 16, 20};
    unsigned w = in.pma;
    if (w == 8) {
        s.erase(10);
        s.erase(20);
    } else if (w != 10) {
        s.clear();
    }
    if (!s.empty()) {
        if (in.twice) {
            s.erase(w);
            if (w % 10 == 0) s.erase(4 * w / 5);
            w *= 2;
        } else {
            s.erase(2 * w);
            if (w % 10 == 0) s.erase(8 * w / 5);
        }
        if (in.kind == 1 || in.kind == 2) {
            if (w % 10 != 0) {
                s.clear();
            } else {
                s.erase(w);
                s.erase(2 * w);
            }
        } else if (w % 10 == 0) {
            s.erase(4 * w / 5);
            s.erase(8 * w / 5);
        }
    }
    out->assign(s.begin(), s.end());
}

void BM_width_set(benchmark::State& state) {
    WIDTHS out;
    out.reserve(8);
    for (auto _ : state)
        for (const WIDTH_INPUT& w : k_widths) {
            width_on_a_set(w, &out);
            benchmark::DoNotOptimize(out.data());
        }
}

// ---- 8B/10B mode: record w0, b4, w8, w12; ok16 to ok19 -----------------------

bool enc_inline(int32_t hint, CODES* out);

void BM_8b10b_dlsym(benchmark::State& state) {
    const GETTER g = bind("rbc_get_tx_pcs_enc_8b10b_mode_harpex_hssi_config_legal_values");
    // The inline switch gives the getter's answers: checked once, hint by hint.
    for (int32_t h : k_hints) {
        unsigned char rec[20] = {};
        std::memcpy(rec, &h, 4);
        rec[16] = 1;
        CODES got, expected;
        const bool answer = g(0, rec, nullptr, nullptr, k_no_flags, nullptr, &got);
        if (answer != enc_inline(h, &expected) || got != expected) {
            state.SkipWithError("the inline switch does not give the getter's answer");
            return;
        }
    }
    call_by_hint(state, g, 20, 16);
}

inline bool enc_switch(int32_t hint, CODES* out) { return rbc_bench_enc_switch(hint, out); }

__attribute__((noinline)) bool enc_inline(int32_t hint, CODES* out) { return enc_switch(hint, out); }

// The floor of a getter: the same switch behind the getter's seven
// arguments (record, flags and container by address) and its flag and
// valid-byte tests, called through a pointer as the engine calls it.
__attribute__((noinline)) bool enc_as_getter(int32_t, const void* record, const void*, const void*,
                                             const unsigned char* flags, void*, void* out) {
    const unsigned char* r = static_cast<const unsigned char*>(record);
    if (flags[0] || flags[1] || !r[16]) return false;
    int32_t hint;
    std::memcpy(&hint, r, 4);
    return enc_switch(hint, static_cast<CODES*>(out));
}

void BM_8b10b_floor(benchmark::State& state) {
    RAW_GETTER volatile pointer = enc_as_getter;
    call_by_hint(state, GETTER(pointer), 20, 16);
}

// The same floor in a second library of our own, bound by name and called
// through its pointer as the getter is: the cross-library call besides.
void BM_8b10b_floor_other_library(benchmark::State& state) {
    static void* handle = dlopen(RBC_FLOOR_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) throw std::runtime_error(dlerror());
    const GETTER g(dlsym(handle, "vx_bench_enc_as_getter"));
    if (!g) throw std::runtime_error("no export vx_bench_enc_as_getter");
    call_by_hint(state, g, 20, 16);
}

void BM_8b10b_inline(benchmark::State& state) {
    CODES out;
    out.reserve(8);
    for (auto _ : state)
        for (int32_t h : k_hints) {
            out.clear();
            benchmark::DoNotOptimize(enc_inline(h, &out));
            benchmark::DoNotOptimize(out.data());
        }
}

// The 8B/10B getter, the inline switch and the two floors interleaved, for
// ratios the shared machine cannot tilt: each iteration times 2000 rounds of
// the hints through each of the four on the thread's CPU clock, the one
// going first rotating; the counters are the medians of the per-iteration
// ratios to the inline switch.
void BM_8b10b_interleaved(benchmark::State& state) {
    static void* floors = dlopen(RBC_FLOOR_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!floors) throw std::runtime_error(dlerror());
    RAW_GETTER volatile local_floor = enc_as_getter;
    const GETTER getters[3] = {bind("rbc_get_tx_pcs_enc_8b10b_mode_harpex_hssi_config_legal_values"),
                               GETTER(local_floor), GETTER(dlsym(floors, "vx_bench_enc_as_getter"))};
    if (!getters[2]) throw std::runtime_error("no export vx_bench_enc_as_getter");
    std::vector<unsigned char> rec(20, 0);
    rec[16] = 1;
    CODES out;
    out.reserve(64);
    auto through = [&](GETTER g) {
        for (int k = 0; k < 2000; ++k)
            for (int32_t h : k_hints) {
                std::memcpy(rec.data(), &h, 4);
                out.clear();
                benchmark::DoNotOptimize(g(0, rec.data(), nullptr, nullptr, k_no_flags, nullptr, &out));
                benchmark::DoNotOptimize(out.data());
            }
    };
    auto inline_switch = [&] {
        for (int k = 0; k < 2000; ++k)
            for (int32_t h : k_hints) {
                out.clear();
                benchmark::DoNotOptimize(enc_inline(h, &out));
                benchmark::DoNotOptimize(out.data());
            }
    };
    const auto rows = vx_bench_interleaved_seconds<4>(state, {[&] { through(getters[0]); },
                                                              [&] { through(getters[1]); },
                                                              [&] { through(getters[2]); }, inline_switch});
    state.counters["getter"] = vx_bench_median_ratio(rows, 0, 3);
    state.counters["floor"] = vx_bench_median_ratio(rows, 1, 3);
    state.counters["floor_other_library"] = vx_bench_median_ratio(rows, 2, 3);
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    // The same switch behind the getter's seven arguments, called through a
    // pointer, already costs more than 1.3x the inline switch: the goal holds
    // against that floor, the inline ratio and the floor report only.
    rep.print_ratio("class-table getter via dlsym / inline switch", "BM_class_dlsym", "BM_class_inline");
    rep.print_ratio("floor: the class switch behind the getter's arguments / inline switch", "BM_class_floor",
                    "BM_class_inline");
    rep.print_ratio("class-table getter via dlsym / the floor", "BM_class_dlsym", "BM_class_floor", 1.3);
    rep.print_ratio("channel width / the same steps on a std::set", "BM_width_dlsym", "BM_width_set", 0.5);
    // The separate runs report only; the goal and its floors are the interleaved medians.
    rep.print_ratio("8B/10B getter via dlsym / inline switch, apart", "BM_8b10b_dlsym", "BM_8b10b_inline");
    rep.print_ratio("floor: the switch behind the getter's arguments / inline switch, apart", "BM_8b10b_floor",
                    "BM_8b10b_inline");
    rep.print_ratio("floor: the same in another library via dlsym / inline switch, apart",
                    "BM_8b10b_floor_other_library", "BM_8b10b_inline");
    const std::string interleaved = "BM_8b10b_interleaved/iterations:60";
    VX_BENCH_RATIO_REPORTER::print_value("8B/10B getter via dlsym / inline switch", rep.counter(interleaved, "getter"),
                                         1.5);
    VX_BENCH_RATIO_REPORTER::print_value("floor: the switch behind the getter's arguments / inline switch",
                                         rep.counter(interleaved, "floor"));
    VX_BENCH_RATIO_REPORTER::print_value("floor: the same in another library via dlsym / inline switch",
                                         rep.counter(interleaved, "floor_other_library"));
}

}  // namespace

BENCHMARK(BM_class_dlsym);
BENCHMARK(BM_class_inline);
BENCHMARK(BM_class_floor);
BENCHMARK(BM_width_dlsym);
BENCHMARK(BM_width_set);
BENCHMARK(BM_8b10b_dlsym);
BENCHMARK(BM_8b10b_inline);
BENCHMARK(BM_8b10b_floor);
BENCHMARK(BM_8b10b_floor_other_library);
BENCHMARK(BM_8b10b_interleaved)->Iterations(60);

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
