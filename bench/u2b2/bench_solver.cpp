// The logic-element solver: a snapshot copy and reset against memcpy of the
// bytes a snapshot moves, one LEIM allocation against a plain loop computing
// the same records' masks and bit counts, and the heap allocations of one
// ALE solve (counted by a replaced operator new; goal 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "diagpost.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_cdb_xj_lab_ibr_module_alm.h"
#include "u2b2/u2b2_test_support.h"
#include "vx_bench_ratio.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Out of line, as the library's own are: inlined into a caller, the malloc
// and free inside them look to the compiler like a mismatched new and free.
__attribute__((noinline)) void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using u2test::NETLIST_BUILDER;
constexpr unsigned kNone = 0xffffffffu;

void ensure_alm_data() {
    if (!SOLVER_HARDWARE_ALE::is_meta_data_inited()) SOLVER_HARDWARE_ALE::initialize_alm_meta_data();
    if (!A2C_INTERFACE::get_instance()) A2C_INTERFACE::create_instance();
}

// A fractured ALM: two LUTs of four inputs, each feeding a register.
struct FRACTURED {
    NETLIST_BUILDER b;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION> view;
    unsigned slots[SOLVER_ATOMS_PER_ALM] = {1, 3, kNone, 2, 4, kNone};
    FRACTURED() {
        unsigned next = 100;
        for (unsigned lut = 1; lut <= 2; ++lut) {
            CDB_ATOM_NODE* l = b.atom(lut, CDB_ATOM_CALDRIX_LCELL_COMB);
            for (int i = 0; i < 4; ++i) {
                CDB_ATOM_OTERM* src = NETLIST_BUILDER::oterm(b.atom(next++, CDB_ATOM_CALDRIX_LCELL_COMB), DB_OUTPUT_COMB_OUT);
                src->insert_fanout(NETLIST_BUILDER::iterm(l, static_cast<DB_INPUT_PORT_TYPE>(DB_INPUT_DATAA + i)));
            }
            CDB_ATOM_NODE* ff = b.atom(lut + 2, CDB_ATOM_CALDRIX_FF);
            NETLIST_BUILDER::oterm(l, DB_OUTPUT_COMB_OUT)->insert_fanout(NETLIST_BUILDER::iterm(ff, DB_INPUT_REG_DATA_IN));
            CDB_ATOM_OTERM* q = NETLIST_BUILDER::oterm(ff, DB_OUTPUT_REGOUT);
            q->insert_fanout(NETLIST_BUILDER::iterm(b.atom(next++, CDB_ATOM_CALDRIX_FF), DB_INPUT_REG_DATA_IN));
        }
        view.reset(new U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION(b.netlist.get()));
    }
};

long g_solve_allocations = -1;

void BM_SnapshotCopyAndReset(benchmark::State& state) {
    ensure_alm_data();
    FRACTURED f;
    SOLVER_HARDWARE_ALE ale;
    ale.reset();
    ale.load(f.slots, *f.view);
    SOLVER_HARDWARE_NETLIST copy(SOLVER_HARDWARE_ALE::get_alm_desc());
    for (auto _ : state) {
        copy.copy_from(ale.get_netlist());
        copy.reset();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SnapshotCopyAndReset);

// The bytes a snapshot moves: pins, fan-out entries and nets of the ALM.
void BM_MemcpyOfTheNetlistBytes(benchmark::State& state) {
    ensure_alm_data();
    const SOLVER_HARDWARE_DESC* desc = SOLVER_HARDWARE_ALE::get_alm_desc();
    std::size_t bytes = sizeof(SOLVER_HARDWARE_NET) * MAX_SOLVER_NETS;
    for (int b = 0; b < desc->get_num_blocks(); ++b) {
        const SOLVER_HARDWARE_BLOCK_TYPE& t = desc->get_type_of_block(b);
        bytes += sizeof(SOLVER_HARDWARE_NETLIST_INPUT_PIN) * t.num_input_pins;
        bytes += sizeof(SOLVER_HARDWARE_NETLIST_OUTPUT_PIN) * t.num_output_pins;
        for (int p = 0; p < t.num_output_pins; ++p) bytes += sizeof(SOLVER_HARDWARE_NETLIST_EDGE) * desc->get_max_fanout(b, p);
    }
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyOfTheNetlistBytes);

// Five inputs on each LUT, two nets read by both.
void connect_lut_inputs(SOLVER_HARDWARE_NETLIST& n) {
    for (int lut = 0; lut < 2; ++lut)
        for (int pin = 0; pin < 5; ++pin) n.connect(0, 2 + 2 * lut + pin, 14 + lut, pin);
}

void BM_LeimAllocation(benchmark::State& state) {
    ensure_alm_data();
    SOLVER_HARDWARE_NETLIST n(SOLVER_HARDWARE_ALE::get_alm_desc());
    connect_lut_inputs(n);
    SOLVER_HARDWARE_NETLIST_lut_input_to_leim_map* map = solver_create_lut_input_to_leim_map();
    const int q[2] = {-1, -1}, f[2] = {1, 6};
    for (auto _ : state) benchmark::DoNotOptimize(solver_allocate_leims(n, map, 0, q, f, false));
    solver_destroy_lut_input_to_leim_map(map);
}
BENCHMARK(BM_LeimAllocation);

// The floor: the same records' feasible masks and bit counts in a plain loop.
void BM_FeasibleMasksLoop(benchmark::State& state) {
    ensure_alm_data();
    SOLVER_HARDWARE_NETLIST n(SOLVER_HARDWARE_ALE::get_alm_desc());
    connect_lut_inputs(n);
    for (auto _ : state) {
        const int used = solver_free_leim_mask(n);
        int total = 0;
        for (int lut = 0; lut < 2; ++lut)
            for (int pin = 0; pin < SOLVER_LUT_DATA_INPUTS; ++pin) {
                if (n.get_input_pin(14 + lut, pin).edge.connecting_block == SOLVER_UNCONNECTED) continue;
                const int mask = used & leim_allocation_data.feasibility[0][lut][pin];
                total += leim_allocation_data.bit_counts[mask & 0xff];
            }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_FeasibleMasksLoop);

void BM_AleSolve(benchmark::State& state) {
    ensure_alm_data();
    FRACTURED f;
    SOLVER_HARDWARE_ALE ale;
    ale.reset();
    ale.load(f.slots, *f.view);
    ale.solve(false, false, 1, false);  // first call makes the function-local symbols
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ale.reset();
        ale.load(f.slots, *f.view);
        state.ResumeTiming();
        const long before = g_allocations.load();
        benchmark::DoNotOptimize(ale.solve(false, false, 1, false));
        allocations += g_allocations.load() - before;
    }
    g_solve_allocations = allocations;
}
BENCHMARK(BM_AleSolve)->Iterations(20000);
}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("ALM snapshot copy_from + reset vs memcpy of its bytes", "BM_SnapshotCopyAndReset",
                      "BM_MemcpyOfTheNetlistBytes", 3.0);
        r.print_ratio("one LEIM allocation vs the feasible-mask loop", "BM_LeimAllocation", "BM_FeasibleMasksLoop",
                      8.0);
        if (g_solve_allocations >= 0)
            std::printf("value heap allocations during 20000 ALE solves %ld (goal 0) %s\n", g_solve_allocations,
                        g_solve_allocations == 0 ? "ok" : "MISSED");
    });
}
