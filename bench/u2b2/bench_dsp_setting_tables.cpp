// The DSP setting translation tables: `translate` of every (setting, key)
// pair of the 77 tables against a bare strcmp walk over the same rows (the
// lookup is a linear walk by design, so a hash map is no floor for it); and
// translating 10^4 floating-point DSP blocks against the same count of their
// guarded writes alone (the 77 settings and 4 vectors the translation wrote),
// with the floor under that goal: the reads the translation makes of each
// block's atom, alone. The goal's ratio is timed with the three sides
// interleaved on the thread's CPU clock; the figures of their separate runs
// are report only ("_apart").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dbcm_chip.h"
#include "diagpost.h"
#include "u2b2/u2b2_dsp_test_support.h"
#include "u2b2_dsp_translator_util.h"
#include "u2b2_xj_dsp_portmap_util.h"
#include "u2b2_xj_fp_dsp_translator_module.h"
#include "vx_bench_ratio.h"

namespace {

constexpr unsigned kFpBlocks = 10000;
constexpr unsigned kFpAtoms = 10;

struct PAIR {
    BCM_SYMBOL setting, key;
    const char* setting_text;
    const char* key_text;
};

const std::vector<PAIR>& pairs() {
    static std::vector<PAIR> all;
    if (all.empty())
        for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
            const U2B2_DSP_SETTING_TABLE& e = U2B2_XJ_DSP_SETTING_TABLES[t];
            for (uint64_t r = 0; r < e.size / sizeof(U2B2_DSP_SETTING_ROW); ++r)
                all.push_back({BCM_SYMBOL(e.setting), BCM_SYMBOL(e.rows[r].key), e.setting, e.rows[r].key});
        }
    return all;
}

void BM_TranslateEveryPair(benchmark::State& state) {
    U2B2_DSP_TRANSLATOR_UTIL util(U2B2_XJ_DSP_SETTING_TABLES, U2B2_XJ_DSP_SETTING_TABLE_COUNT, nullptr, nullptr);
    const std::vector<PAIR>& all = pairs();
    for (auto _ : state)
        for (const PAIR& p : all) benchmark::DoNotOptimize(util.translate(p.setting, p.key));
}
BENCHMARK(BM_TranslateEveryPair)->Unit(benchmark::kMicrosecond);

// The same walk with strcmp on the texts: every entry's name, then the rows
// of the matching entry up to the key.
void BM_StrcmpWalkEveryPair(benchmark::State& state) {
    const std::vector<PAIR>& all = pairs();
    for (auto _ : state)
        for (const PAIR& p : all) {
            const char* result = "Invalid";
            for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
                const U2B2_DSP_SETTING_TABLE& e = U2B2_XJ_DSP_SETTING_TABLES[t];
                if (std::strcmp(e.setting, p.setting_text) != 0) continue;
                for (uint64_t r = 0; r < e.size / sizeof(U2B2_DSP_SETTING_ROW); ++r)
                    if (std::strcmp(e.rows[r].key, p.key_text) == 0) {
                        result = e.rows[r].value;
                        break;
                    }
            }
            benchmark::DoNotOptimize(result);
        }
}
BENCHMARK(BM_StrcmpWalkEveryPair)->Unit(benchmark::kMicrosecond);

// Ten floating-point atoms (modes SP_MULT, SP_ADD, SP_MULT_ADD, SP_MULT_ACC
// in turn, registers on clocks by atom, subtract on every other one), each
// with 32 AX and 32 AY inputs and a clock and clear driven by a pad; 10^4
// records over them in turn, all on one block instance (reset before each).
struct FP_TRANSLATION {
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_SPARSE_CHIP> chip;
    dsptest::DSP_NETLIST netlist;
    std::vector<std::unique_ptr<U2B2_CONFIG>> records;
};

FP_TRANSLATION& fp_translation() {
    static FP_TRANSLATION* t = [] {
        auto* x = new FP_TRANSLATION;
        x->device = dsptest::make_fp_dsp_device(std::string(VX_REGISTRY_DIR) + "/u2b2_core/dsp_setting_tables.tsv");
        x->chip.reset(new DBCM_SPARSE_CHIP(x->device.get()));
        std::vector<dsptest::DSP_ATOM> atoms;
        std::vector<std::string> connections;
        const int modes[] = {10, 11, 12, 14};
        for (unsigned a = 1; a <= kFpAtoms; ++a) {
            dsptest::DSP_ATOM atom(a, "CALDRIX_FP_MAC");
            atom.set("enum", 131, modes[a % 4]);
            for (int key : {203, 154, 149, 164, 159, 167, 170, 166, 168, 169}) atom.set("enum", key, 0);
            atom.set("enum", 203, a % 3).set("enum", 164, (a + 1) % 4).set("enum", 166, a % 2);
            atom.set("enum", 168, a % 2);
            atom.set("bool", 572, a % 2).set("bool", 573, 0);
            atom.iterm("DSP_AX", 0, 31).iterm("DSP_AY", 0, 31).iterm("CLK", 0, 0).iterm("ACLR", 0, 0);
            atoms.push_back(atom);
            for (const char* term : {"CLK 0", "ACLR 0", "DSP_AX 0", "DSP_AY 5"})
                connections.push_back("connect 99 PAD_OUT 0 " + std::to_string(a) + " " + term);
        }
        dsptest::DSP_ATOM pad(99, "CALDRIX_IO_PAD");
        pad.params.clear();
        pad.oterm("PAD_OUT", 0, 0);
        atoms.push_back(pad);
        std::string error;
        if (!x->netlist.read(atoms, connections, &error)) {
            std::fprintf(stderr, "bench atoms: %s\n", error.c_str());
            std::exit(1);
        }
        for (unsigned i = 0; i < kFpBlocks; ++i) {
            std::unique_ptr<U2B2_CONFIG> r = x->netlist.record({1 + i % kFpAtoms}, x->device->get_path("DSP_X1_Y1"));
            r->set_module(BCM_SYMBOL("fp_dsp"));
            x->records.push_back(std::move(r));
        }
        return x;
    }();
    return *t;
}

// The three sides of the translation's goal over the same 10^4 blocks, on
// one block instance: the translation, its guarded writes alone and its
// atom reads alone.
struct FP_SIDES {
    struct WRITTEN {
        std::vector<std::pair<BCM_SYMBOL, BCM_SYMBOL>> symbols;
        std::vector<std::pair<BCM_SYMBOL, VTL_BOOL_VECTOR>> vectors;
    };

    FP_TRANSLATION& t = fp_translation();
    DBCM_INSTANCE& instance = t.chip->get_instance(t.device->get_path("DSP_X1_Y1"));
    U2B2_XJ_FP_DSP_TRANSLATOR_MODULE translator;
    U2B2_DSP_TRANSLATOR_UTIL util{U2B2_XJ_DSP_SETTING_TABLES, U2B2_XJ_DSP_SETTING_TABLE_COUNT, &instance, nullptr};
    // The values each atom's translation wrote (77 settings, 4 vectors).
    std::vector<WRITTEN> written;
    std::vector<U2B2_NETLIST::NODE_PTR> nodes;

    FP_SIDES() : written(kFpAtoms) {
        for (unsigned a = 0; a < kFpAtoms; ++a) {
            instance.reset();
            translator.translate(t.records[a].get(), t.chip.get());
            for (uint32_t k = 0; k < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++k) {
                const BCM_SYMBOL setting(U2B2_XJ_DSP_SETTING_TABLES[k].setting);
                written[a].symbols.emplace_back(setting, instance.get_symbol(setting));
            }
            for (const char* v : {"dsp_preload", "dsp_coef_l", "dsp_coef_h", "dsp_proginv"})
                written[a].vectors.emplace_back(BCM_SYMBOL(v), instance.get_bitvec(BCM_SYMBOL(v)));
        }
        for (unsigned a = 1; a <= kFpAtoms; ++a) nodes.push_back(t.netlist.view->get_node(a));
    }

    void translate_all() {
        for (auto& r : t.records) {
            instance.reset();
            translator.translate(r.get(), t.chip.get());
        }
    }

    // The floor: the values the translation wrote, written again per block
    // through the utility's guarded writes.
    void write_all() {
        for (unsigned i = 0; i < kFpBlocks; ++i) {
            instance.reset();
            const WRITTEN& w = written[i % kFpAtoms];
            for (const auto& s : w.symbols) util.set_symbol(s.first, s.second, true);
            for (const auto& v : w.vectors) util.set_bitvec(v.first, v.second, true);
        }
    }

    // The floor beside the writes: the reads the translation makes of each
    // block's atom, alone: the clock and clear terms, the 96 data-term
    // look-ups with the input table's bus and bit of each present term and
    // its inversion, the 12 control terms, the mode, subtract and chain
    // parameters and the 11 clock parameters.
    unsigned read_all() {
        static const VSYM clock = ITERM_SYMBOL("CLK"), clear = ITERM_SYMBOL("ACLR"), enable = ITERM_SYMBOL("ENA");
        static const VSYM data[3] = {ITERM_SYMBOL("DSP_AX"), ITERM_SYMBOL("DSP_AY"), ITERM_SYMBOL("DSP_AZ")};
        static const VSYM control[4] = {ITERM_SYMBOL("DSP_ACCUMULATE"), ITERM_SYMBOL("DSP_LOADCONST"),
                                        ITERM_SYMBOL("DSP_NEGATE"), ITERM_SYMBOL("DSP_SUB")};
        unsigned seen = 0;
        for (unsigned i = 0; i < kFpBlocks; ++i) {
            U2B2_NETLIST::NODE_PTR& node = nodes[i % kFpAtoms];
            const U2B2_NETLIST::NODE* n = node.get();
            for (unsigned short k = 0; k < 3; ++k) {
                U2B2_NETLIST::ITERM_PTR term = n->get_iterm_by_type(clock, k);
                seen += term.get() && term->get_driver().get() && term->is_global();
            }
            for (unsigned short k = 0; k < 2; ++k) {
                U2B2_NETLIST::ITERM_PTR term = n->get_iterm_by_type(clear, k);
                seen += term.get() && term->get_driver().get() && term->is_global();
            }
            U2B2_XJ_DSP_PORTMAP_UTIL mapper(&node);
            for (const VSYM& type : data)
                for (unsigned short k = 0; k < 32; ++k) {
                    U2B2_NETLIST::ITERM_PTR term = n->get_iterm_by_type(type, k);
                    if (!term.get()) continue;
                    int bus = 0, bit = 0;
                    seen += mapper.find_input_ip_port_and_index(U2B2_XJ_DSP_PORTMAP_UTIL::fpdsp_data_input_map,
                                                                static_cast<int>(mapper.m_num_fpdsp_data_input_rows),
                                                                term, &bus, &bit);
                    seen += term->is_connected() && term->is_inverted();
                }
            for (const VSYM& type : control) seen += n->get_iterm_by_type(type, 0).get() != nullptr;
            for (unsigned short k = 0; k < 3; ++k) seen += n->get_iterm_by_type(enable, k).get() != nullptr;
            for (unsigned short k = 0; k < 3; ++k) seen += n->get_iterm_by_type(clock, k).get() != nullptr;
            for (unsigned short k = 0; k < 2; ++k) seen += n->get_iterm_by_type(clear, k).get() != nullptr;
            seen += n->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(131)).get_value();
            seen += n->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(572)) +
                    n->get_cga_bool(static_cast<CGA_BOOL_DATA_ENUM>(573));
            for (int key : {203, 154, 149, 164, 159, 167, 170, 166, 168, 169})
                seen += n->get_cga_enum(static_cast<CGA_ENUM_DATA_ENUM>(key)).get_value();
        }
        return seen;
    }
};

void BM_TranslateFp10000Blocks(benchmark::State& state) {
    FP_SIDES sides;
    for (auto _ : state) sides.translate_all();
}
BENCHMARK(BM_TranslateFp10000Blocks)->Unit(benchmark::kMillisecond);

void BM_FpGuardedWrites10000Blocks(benchmark::State& state) {
    FP_SIDES sides;
    for (auto _ : state) sides.write_all();
}
BENCHMARK(BM_FpGuardedWrites10000Blocks)->Unit(benchmark::kMillisecond);

// (Report only.)
void BM_FpAtomReads10000Blocks(benchmark::State& state) {
    FP_SIDES sides;
    for (auto _ : state) benchmark::DoNotOptimize(sides.read_all());
}
BENCHMARK(BM_FpAtomReads10000Blocks)->Unit(benchmark::kMillisecond);

// The goal's ratio for a shared machine: each iteration runs the
// translation, the guarded writes and the atom reads over the 10^4 blocks,
// the one going first rotating, each timed on the thread's CPU clock (the
// time the machine's other work takes is not counted); the counters are the
// medians of the per-iteration ratios, so that the iterations a busy spell
// spoiled drop out.
constexpr int kFpInterleavedIterations = 20;

void BM_TranslateFpInterleaved(benchmark::State& state) {
    FP_SIDES sides;
    std::vector<double> vs_writes, reads_vs_writes, vs_floor;
    int first = 0;
    for (auto _ : state) {
        double seconds[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int side = (first + k) % 3;
            const double t0 = vx_bench_thread_seconds();
            if (side == 0)
                sides.translate_all();
            else if (side == 1)
                sides.write_all();
            else
                benchmark::DoNotOptimize(sides.read_all());
            seconds[side] = vx_bench_thread_seconds() - t0;
        }
        first = (first + 1) % 3;
        if (seconds[1] <= 0) continue;
        vs_writes.push_back(seconds[0] / seconds[1]);
        reads_vs_writes.push_back(seconds[2] / seconds[1]);
        vs_floor.push_back(seconds[0] / (seconds[1] + seconds[2]));
    }
    state.counters["vs_writes"] = vx_bench_median(vs_writes);
    state.counters["reads_vs_writes"] = vx_bench_median(reads_vs_writes);
    state.counters["vs_floor"] = vx_bench_median(vs_floor);
}
BENCHMARK(BM_TranslateFpInterleaved)->Unit(benchmark::kMillisecond)->Iterations(kFpInterleavedIterations);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("translate every (setting, key) pair vs a bare strcmp walk", "BM_TranslateEveryPair",
                      "BM_StrcmpWalkEveryPair", 2);
        // The translation against its guarded writes, timed interleaved; beside it the floor
        // under that goal: the atom reads the translation makes, alone, against the writes,
        // and the translation against its reads and writes together (report only).
        const std::string interleaved =
            "BM_TranslateFpInterleaved/iterations:" + std::to_string(kFpInterleavedIterations);
        r.print_value("translate 10^4 FP DSP blocks vs their guarded writes alone",
                      r.counter(interleaved, "vs_writes"), 4);
        r.print_value("fp_dsp_floor_atom_reads_vs_guarded_writes", r.counter(interleaved, "reads_vs_writes"));
        r.print_value("fp_dsp_translate_vs_floor (reads and writes)", r.counter(interleaved, "vs_floor"));
        // The same from the three separate runs (report only).
        r.print_ratio("translate 10^4 FP DSP blocks vs their guarded writes alone_apart", "BM_TranslateFp10000Blocks",
                      "BM_FpGuardedWrites10000Blocks");
        r.print_ratio("fp_dsp_floor_atom_reads_vs_guarded_writes_apart", "BM_FpAtomReads10000Blocks",
                      "BM_FpGuardedWrites10000Blocks");
        const double floor = r.seconds("BM_FpAtomReads10000Blocks") + r.seconds("BM_FpGuardedWrites10000Blocks");
        if (r.seconds("BM_FpAtomReads10000Blocks") > 0 && r.seconds("BM_FpGuardedWrites10000Blocks") > 0)
            r.print_value("fp_dsp_translate_vs_floor (reads and writes)_apart",
                          r.seconds("BM_TranslateFp10000Blocks") / floor);
    });
}
