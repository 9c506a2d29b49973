// The LAB control-block solver: a whole solve with conversion and binding on a
// LAB of 40 registers (three clock-enable pairs, two clears, a synchronous
// clear and load) against a plain loop reading the same registers' five
// control terms and their drivers, with its rate in LABs per second; and the
// 4096-attempt give-up of a LAB with a third distinct clock, one attempt
// against copying the same occupancy array and queue, and the give-up's time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "diagpost.h"
#include "u2b2/u2b2_lcb_test_support.h"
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
using namespace lcbtest;
long g_attempt_allocations = -1;

class OPEN_SOLVER : public U2B2_XJ_LAB_LCB_SOLVER {
public:
    using U2B2_XJ_LAB_LCB_SOLVER::build_queue;
    using U2B2_XJ_LAB_LCB_SOLVER::populate_signals;
    using U2B2_XJ_LAB_LCB_SOLVER::solve_xj_lcb;
};

// 40 registers on one clock: enables 2, 3 and none in turn, clears 5
// (global) and 6 in turn, every one with sclr 7 and sload 8.
LAB_RECORD& full_lab() {
    static LAB_RECORD* lab = [] {
        LAB_RECORD* l = new LAB_RECORD();
        static const int kRegisterSlots[4] = {1, 2, 4, 5};
        for (int i = 0; i < 40; ++i) {
            FF f{6 * (i / 4) + kRegisterSlots[i % 4], 1, i % 3 == 2 ? 0 : 2 + i % 3, i % 2 ? 5 : 6, 7, 8};
            f.global = i % 2 ? "a" : "";
            l->add(100 + i, f);
        }
        l->bind();
        l->cfg->properties().set_symbol(VSYM("UID"), VSYM("bench_lab"));
        return l;
    }();
    return *lab;
}

// Three registers on three distinct clocks.
LAB_RECORD& three_clock_lab() {
    static LAB_RECORD* lab = [] {
        LAB_RECORD* l = new LAB_RECORD();
        l->add(1, FF{1, 1});
        l->add(2, FF{2, 2});
        l->add(3, FF{4, 3});
        l->bind();
        return l;
    }();
    return *lab;
}

void BM_SolveLcb40Registers(benchmark::State& state) {
    LAB_RECORD& lab = full_lab();
    U2B2_XJ_LAB_LCB_SOLVER solver;
    for (auto _ : state) {
        lab.block.reset_all_routed();
        benchmark::DoNotOptimize(solver.solve_lcb(lab.cfg.get()));
    }
    if (!lab.routed("lab_sldorclr", "ale9_sload")) state.SkipWithError("the LAB was not bound");
}
BENCHMARK(BM_SolveLcb40Registers);

// The floor: the five control terms of each register and their drivers.
void BM_ControlTermsLoop(benchmark::State& state) {
    LAB_RECORD& lab = full_lab();
    const ITERM_SYMBOL ports[5] = {ITERM_SYMBOL("CLK"), ITERM_SYMBOL("ENA"), ITERM_SYMBOL("ACLR"), ITERM_SYMBOL("SCLR"),
                                   ITERM_SYMBOL("SLOAD")};
    for (auto _ : state) {
        unsigned sum = 0;
        for (U2B2_CONFIG::const_iterator it = lab.cfg->begin(); it != lab.cfg->end(); ++it) {
            const U2B2_NETLIST::ATOM_NODE_ABSTRACTION node = lab.view->get_node(*it);
            for (const ITERM_SYMBOL& port : ports) {
                const U2B2_NETLIST::ATOM_ITERM_ABSTRACTION term = node.get_iterm_by_type(port, 0);
                if (term.is_null()) continue;
                const U2B2_NETLIST::ATOM_OTERM_ABSTRACTION driver = term.get_driver_oterm();
                sum += term.is_global() + term.is_inverted();
                if (!driver.is_null()) sum += driver.get_my_node().get_id() + driver.get_type().id() + driver.get_index();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ControlTermsLoop);

void BM_GiveUpAfter4096Attempts(benchmark::State& state) {
    LAB_RECORD& lab = three_clock_lab();
    OPEN_SOLVER solver;
    for (auto _ : state) {
        state.PauseTiming();
        CDB_IBR_SIGNALS signals;
        CDB_IBR_OCCUPANCY_MANAGER occ(lab.block.graph());
        for (U2B2_CONFIG::const_iterator it = lab.cfg->begin(); it != lab.cfg->end(); ++it)
            solver.populate_signals(lab.view->get_node(*it), signals, occ);
        state.ResumeTiming();
        try {
            solver.solve_xj_lcb(nullptr, signals, occ, &lab.block);
            state.SkipWithError("the LAB was solved");
        } catch (const ERR_MSG_EXCEPTION&) {
        }
    }
}
BENCHMARK(BM_GiveUpAfter4096Attempts);

// The floor of the attempts: 4096 copies of the same occupancy array and queue.
void BM_CopyOccupancyAndQueue4096(benchmark::State& state) {
    LAB_RECORD& lab = three_clock_lab();
    OPEN_SOLVER solver;
    CDB_IBR_SIGNALS signals;
    CDB_IBR_OCCUPANCY_MANAGER occ(lab.block.graph());
    for (U2B2_CONFIG::const_iterator it = lab.cfg->begin(); it != lab.cfg->end(); ++it)
        solver.populate_signals(lab.view->get_node(*it), signals, occ);
    const U2B2_LCB_SIGNAL_QUEUE queue = OPEN_SOLVER::build_queue(signals);
    CDB_IBR_OCCUPANCY_MANAGER copy(occ);
    U2B2_LCB_SIGNAL_QUEUE queue_copy;
    for (auto _ : state) {
        for (unsigned i = 0; i < U2B2_XJ_LAB_LCB_SOLVER::MAX_ATTEMPTS; ++i) {
            copy = occ;
            queue_copy = queue;
            benchmark::DoNotOptimize(&copy);
            benchmark::DoNotOptimize(&queue_copy);
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_CopyOccupancyAndQueue4096);

// The heap allocations of 4096 failing attempts as the attempt loop makes
// them (the occupancy copied into the copy made before the loop, the queue by
// value); goal 0.
void BM_AttemptAllocations(benchmark::State& state) {
    LAB_RECORD& lab = three_clock_lab();
    OPEN_SOLVER solver;
    CDB_IBR_SIGNALS signals;
    CDB_IBR_OCCUPANCY_MANAGER occ(lab.block.graph());
    for (U2B2_CONFIG::const_iterator it = lab.cfg->begin(); it != lab.cfg->end(); ++it)
        solver.populate_signals(lab.view->get_node(*it), signals, occ);
    const U2B2_LCB_SIGNAL_QUEUE queue = OPEN_SOLVER::build_queue(signals);
    CDB_IBR_OCCUPANCY_MANAGER copy(occ);
    for (auto _ : state) {
        const long before = g_allocations.load();
        for (unsigned i = 0; i < U2B2_XJ_LAB_LCB_SOLVER::MAX_ATTEMPTS; ++i) {
            copy = occ;
            benchmark::DoNotOptimize(solver.solve_xj_lcb(copy, queue));
        }
        g_attempt_allocations = g_allocations.load() - before;
    }
}
BENCHMARK(BM_AttemptAllocations)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("solve_lcb, 40 registers, vs reading their control terms", "BM_SolveLcb40Registers",
                      "BM_ControlTermsLoop", 15);
        r.print_time_goal("solve_lcb, 40 registers, vs 20000 LABs/s", "BM_SolveLcb40Registers", 1, 1.0 / 20000);
        // Report only: the floor loop's own time against the same rate.
        VX_BENCH_RATIO_REPORTER::print_value("floor: the control-term loop vs 20000 LABs/s",
                                             r.seconds("BM_ControlTermsLoop") * 20000);
        r.print_ratio("one LCB attempt vs copying its occupancy and queue", "BM_GiveUpAfter4096Attempts",
                      "BM_CopyOccupancyAndQueue4096", 3);
        r.print_time_goal("LCB give-up after 4096 attempts vs 5 ms", "BM_GiveUpAfter4096Attempts", 1, 5e-3);
        if (g_attempt_allocations >= 0)
            std::printf("allocations of 4096 LCB attempts %ld (goal 0) %s\n", g_attempt_allocations,
                        g_attempt_allocations == 0 ? "ok" : "MISSED");
    });
}
