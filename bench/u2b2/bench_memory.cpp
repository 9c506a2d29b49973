// Memory atoms: repacking an x40 block of depth 512 against its own reads and
// a memcpy of the result, the word-wise content copy against memcpy, and the
// M20K binder against the same binds made with prepared names and ports.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "netlistcore_ram.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_ram_util.h"
#include "u2b2_xj_m20k_ibr.h"
#include "vx_bench_ratio.h"

namespace {

using ramtest::ATOM;
using ramtest::NETLIST_OF_ATOMS;

// Measures repacking, bit copying and binding for one memory atom, each against a floor that does
// the bare minimum of the same work. The benchmarks read a single shared atom of 40 by 512 = 20480
// bits, or 640 words, and write to results or blocks of their own. Setup such as records, target
// buffers and the prepared bind list is done before the timed loops. The sizes written out as
// 20480, 16 words and 64 bytes follow from these two constants and must change with them.
constexpr unsigned WIDTH = 40, DEPTH = 512;

// One x40 atom with every port of an x40 memory.
struct X40 {
    NETLIST_OF_ATOMS netlist;
    X40() {
        ATOM& atom = netlist.add(1, 0);
        atom.width(0, WIDTH, 40).width(1, WIDTH, 40).addresses(0, 0, DEPTH - 1).physical(0).view(0).flag(0, 3);
        atom.set_int(3, 0, 4);
        atom.content = VTL_BOOL_VECTOR(WIDTH * DEPTH);
        // Sets bits 0, 3, 6 and so on. As 3 does not divide 512, neighbouring ranges differ: the
        // first begins with a set bit, while the second starts at bit 512 and has its first set
        // bit at 513.
        for (uint32_t i = 0; i < atom.content.size(); i += 3) atom.content.set(i);
        // Nine address bits reach exactly the 512 words of DEPTH.
        atom.in("PORTADATAIN", WIDTH).out("PORTBDATAOUT", WIDTH).in("PORTAADDR", 9).in("PORTBADDR", 9);
        atom.in("PORTABYTEENAMASKS", 4).in("CLK0", 1).in("CLK1", 1).in("ENA0", 1).in("CLR0", 1);
    }
};

X40& x40() {
    // Built on first use and never deleted; the benchmarks share it, so none may alter the atom.
    static X40* design = new X40();
    return *design;
}

void BM_RepackX40(benchmark::State& state) {
    ramtest::RECORD record(x40().netlist, "mm_m20k", {1});
    // Declared outside the loop, so later iterations write to a vector that has already been used.
    VTL_BOOL_VECTOR result;
    for (auto _ : state) {
        U2B2_RAM_UTIL::pre_process_memory_initialization(record.config(), 20480, result);
        benchmark::DoNotOptimize(result.get_words());
    }
}
BENCHMARK(BM_RepackX40);

// The floor: the repacking's own reads (per literal the contents and the
// addresses) and a memcpy of the 20480-bit result.
void BM_RepackReadsAndMemcpy(benchmark::State& state) {
    // The handle is fetched once, before timing, so the floor counts the reads through it and not
    // the search for the node.
    U2B2_NETLIST::NODE_PTR node = x40().netlist.get_node(1);
    std::vector<uint32_t> to(20480 / 32);
    for (auto _ : state) {
        for (unsigned i = 0; i < WIDTH; ++i) {
            // Asked for again for each of the 40 literals, although the answer is the same,
            // because the floor has to include that many reads.
            const VTL_BOOL_VECTOR content = U2B2_RAM_UTIL::get_content(node);
            benchmark::DoNotOptimize(U2B2_RAM_UTIL::get_last_address(node, CDB_RAM_PORT_A) -
                                     U2B2_RAM_UTIL::get_first_address(node, CDB_RAM_PORT_A));
            benchmark::DoNotOptimize(content.get_words());
        }
        // The contents hold the 20480 bits; the copy never reads past them.
        const VTL_BOOL_VECTOR all = U2B2_RAM_UTIL::get_content(node);
        // Rounds bits up to whole words, then caps at the target: 20480 bits give 640, and 20481
        // would give 641 but still copy 640.
        const std::size_t words = std::min<std::size_t>(to.size(), (all.size() + 31) / 32);
        std::memcpy(to.data(), all.get_words(), words * 4);
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_RepackReadsAndMemcpy);

// 40 word-aligned 512-bit ranges, as the repacking of an x40 block copies them.
void BM_RamCopyAligned512(benchmark::State& state) {
    const VTL_BOOL_VECTOR& from = x40().netlist.atom(1).content;
    VTL_BOOL_VECTOR to(20480);
    for (auto _ : state) {
        // Each range ends where the next begins: i = 1 copies bits 512 up to 1024, and i = 39 ends
        // at 20480, the size of both vectors.
        for (unsigned i = 0; i < WIDTH; ++i)
            cdb_ram_copy(from, static_cast<int>(i * DEPTH), static_cast<int>((i + 1) * DEPTH), to,
                         static_cast<int>(i * DEPTH));
        benchmark::DoNotOptimize(to.get_words());
    }
}
BENCHMARK(BM_RamCopyAligned512);

// memcpy of the same bytes, the length known at run time only (as the copy's
// range is).
void BM_MemcpyAligned512(benchmark::State& state) {
    const VTL_BOOL_VECTOR& from = x40().netlist.atom(1).content;
    std::vector<uint32_t> to(20480 / 32);
    std::size_t bytes = 64;
    // Passing a variable that is not const makes the compiler assume its value may have changed,
    // so it cannot turn the copies below into fixed 64-byte moves.
    benchmark::DoNotOptimize(bytes);
    for (auto _ : state) {
        // 512 bits are 16 words or 64 bytes, so i = 39 starts at word 624 and ends at 640, the end
        // of the buffer.
        for (unsigned i = 0; i < WIDTH; ++i) std::memcpy(to.data() + i * 16, from.get_words() + i * 16, bytes);
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_MemcpyAligned512);

// The same with the length a constant the compiler inlines (report only).
void BM_MemcpyAligned512Constant(benchmark::State& state) {
    const VTL_BOOL_VECTOR& from = x40().netlist.atom(1).content;
    std::vector<uint32_t> to(20480 / 32);
    for (auto _ : state) {
        for (unsigned i = 0; i < WIDTH; ++i) std::memcpy(to.data() + i * 16, from.get_words() + i * 16, 64);
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_MemcpyAligned512Constant);

// Called inside both timed bind loops, so the search by name adds the same cost to each side.
const CDB_IBR_GRAPH* m20k_graph() { return CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("mm_m20k")); }

void BM_M20kPopulateX40(benchmark::State& state) {
    ramtest::RECORD record(x40().netlist, "mm_m20k", {1});
    for (auto _ : state) {
        CDB_IBR_BLOCK block(CDB_IBR_SYMBOL("mm_m20k"), GEN_COORD(1, 1, 0, 0), m20k_graph());
        // The block lives for one iteration only, so the configuration must be pointed at the new
        // one before populate_ibr runs.
        record.config().set_ibr_block(&block);
        U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr();
        benchmark::DoNotOptimize(&block);
    }
}
BENCHMARK(BM_M20kPopulateX40);

// The same binds with the graph-port names and logical ports prepared.
void BM_M20kPreparedBinds(benchmark::State& state) {
    std::vector<std::pair<CDB_IBR_SYMBOL, CDB_IBR_LOGICAL_PORT>> binds;
    {
        // One untimed solver run supplies the binds. The inner scope drops the record before
        // timing starts, leaving just the names and ports collected in binds.
        ramtest::RECORD record(x40().netlist, "mm_m20k", {1});
        U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr();
        U2B2_NETLIST::NODE_PTR node = x40().netlist.get_node(1);
        // Reads back what the solver bound to one logical port of atom 1. A port bound to several
        // graph ports gives one pair for each, and an unbound port gives none.
        auto take = [&](VSYM type, unsigned index) {
            const CDB_IBR_LOGICAL_PORT port{1, type, index};
            for (unsigned p : record.block().get_graph_ports_from_logical_port(port))
                binds.emplace_back(record.block().get_port_name(p), port);
        };
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next())
            take(it->get()->get_type(), it->get()->get_index());
        for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next())
            take(it->get()->get_type(), it->get()->get_index());
        // The solver may also bind control ports for which the atom has no input term, and the
        // loops above cannot find those. Rows whose term exists are skipped, since they were taken
        // already and would be bound twice.
        for (const U2B2_M20K_CONTROL_PORT_MAP& row : U2B2_XJ_M20K_IBR_SOLVER::m20k_control_port_map)
            if (!node->get_iterm_by_type(ITERM_SYMBOL(row.logical_port), 0).get())
                take(ITERM_SYMBOL(row.logical_port), 0);
    }
    for (auto _ : state) {
        // Built exactly as in BM_M20kPopulateX40, so the two loops differ in how the binds are
        // found and not in the cost of the block.
        CDB_IBR_BLOCK block(CDB_IBR_SYMBOL("mm_m20k"), GEN_COORD(1, 1, 0, 0), m20k_graph());
        for (const auto& b : binds) block.bind_graph_port_to_logical_port(b.first, b.second);
        benchmark::DoNotOptimize(&block);
    }
    // Shows how many binds one iteration makes, which tells a reader how much work the floor
    // stands for.
    state.counters["binds"] = static_cast<double>(binds.size());
}
BENCHMARK(BM_M20kPreparedBinds);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        // These names carry no iteration suffix because the registrations above set no fixed
        // count.
        r.print_ratio("repack x40 depth 512 vs its reads + memcpy", "BM_RepackX40", "BM_RepackReadsAndMemcpy", 3.0);
        // The floor lines are printed only for a positive time, converted from seconds: 0.0000025
        // prints as 2.50 us.
        if (r.seconds("BM_RepackReadsAndMemcpy") > 0)
            std::printf("floor %-50s %8.2f us (report only)\n", "x40 block reads + memcpy of the result",
                        r.seconds("BM_RepackReadsAndMemcpy") * 1e6);
        if (r.seconds("BM_MemcpyAligned512") > 0)
            std::printf("floor %-50s %8.2f us (report only)\n", "memcpy of 40 aligned 512-bit ranges",
                        r.seconds("BM_MemcpyAligned512") * 1e6);
        // No goal is passed here, so this ratio is for information; the copy is held to its goal
        // of 2.0 against the run-time length below.
        r.print_ratio("cdb_ram_copy vs constant-length memcpy (report only)", "BM_RamCopyAligned512",
                      "BM_MemcpyAligned512Constant");
        if (r.seconds("BM_M20kPreparedBinds") > 0)
            std::printf("floor %-50s %8.2f us (report only)\n", "prepared binds of an x40 atom",
                        r.seconds("BM_M20kPreparedBinds") * 1e6);
        r.print_ratio("cdb_ram_copy aligned 512-bit ranges vs memcpy", "BM_RamCopyAligned512", "BM_MemcpyAligned512",
                      2.0);
        r.print_ratio("M20K populate_ibr x40 vs prepared binds", "BM_M20kPopulateX40", "BM_M20kPreparedBinds", 4.0);
    });
}
