// The Caldrix block translators' inner loops against their floors: the LUT
// mask of an ALM (routing questions, pin rotation, the locked-mask steps)
// against a bare 64-entry input permutation of the same masks, and the 128
// memory rows of an M20K block against gathering the same bits by a
// prepared index table.
#include <cstdint>
#include <random>
#include <vector>

#include "blockgraphs.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_xj_lab_translator_module.h"
#include "u2b2_xj_m20k_translator_module.h"
#include "vx_bench_ratio.h"

namespace {

constexpr int kMasks = 4096;

const std::vector<uint64_t>& masks() {
    static const std::vector<uint64_t> m = [] {
        std::mt19937_64 rng(5);
        std::vector<uint64_t> v(kMasks);
        for (uint64_t& x : v) x = rng();
        return v;
    }();
    return m;
}

// One LUT atom on ALM 0's top half, its DATAA and DATAB routed to pins b and
// a, the LUT output used; the netlist hands out the mask under test.
class LUT_NETLIST : public ramtest::NETLIST_OF_ATOMS {
public:
    uint64_t get_lutmask(unsigned) const override { return lutmask; }
    uint64_t lutmask = 0;
};

void BM_AlmLutmask(benchmark::State& state) {
    LUT_NETLIST netlist;
    ramtest::ATOM& atom = netlist.add(1, 0);
    atom.basic_type = "LCELL_COMB";
    atom.inputs.push_back(ramtest::IN_TERM{"DATAA", 0});
    atom.inputs.push_back(ramtest::IN_TERM{"DATAB", 0});
    ramtest::BRIDGE bridge(&netlist);
    CDB_IBR_BLOCK block(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1, 1, 0, 0), CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab")));
    block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("ale0_lut0_b"), CDB_IBR_LOGICAL_PORT{1, ITERM_SYMBOL("DATAA"), 0});
    block.bind_graph_port_to_logical_port(CDB_IBR_SYMBOL("ale0_lut0_a"), CDB_IBR_LOGICAL_PORT{1, ITERM_SYMBOL("DATAB"), 0});
    block.set_routed(CDB_IBR_SYMBOL("ale0_leima"), CDB_IBR_SYMBOL("ale0_lut0_a"), true);
    block.set_routed(CDB_IBR_SYMBOL("ale0_leimb"), CDB_IBR_SYMBOL("ale0_lut0_b"), true);
    block.set_routed(CDB_IBR_SYMBOL("ale0_lut0_combout"), CDB_IBR_SYMBOL("ale0_out0"), true);
    U2B2_CONFIG config(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab"));
    config.set_ibr_block(&block);
    config.set_netlist_bridge(&bridge);
    U2B2_XJ_LAB_TRANSLATOR_MODULE translator;
    const BCM_SYMBOL mode("XJ_ALM_NORMAL_MODE");
    std::size_t n = 0;
    for (auto _ : state) {
        netlist.lutmask = masks()[n++ % kMasks];
        benchmark::DoNotOptimize(translator.get_alm_lutmask(&config, 1, -1, 0, mode));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AlmLutmask);

// The floor: each mask's 64 entries moved by a fixed input permutation.
void BM_BarePermutation(benchmark::State& state) {
    unsigned to[64];
    const int perm[6] = {1, 0, 2, 3, 4, 5};
    for (unsigned i = 0; i < 64; ++i) {
        unsigned t = 0;
        for (int k = 0; k < 6; ++k) t |= ((i >> k) & 1u) << perm[k];
        to[i] = t;
    }
    std::size_t n = 0;
    for (auto _ : state) {
        const uint64_t m = masks()[n++ % kMasks];
        uint64_t r = 0;
        for (unsigned i = 0; i < 64; ++i) r |= ((m >> i) & 1u) << to[i];
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BarePermutation);

constexpr int kBlocks = 16;

const std::vector<VTL_BOOL_VECTOR>& contents() {
    static const std::vector<VTL_BOOL_VECTOR> c = [] {
        std::mt19937 rng(9);
        std::vector<VTL_BOOL_VECTOR> v;
        for (int b = 0; b < kBlocks; ++b) {
            VTL_BOOL_VECTOR bits(U2B2_XJ_M20K_TRANSLATOR_MODULE::CONTENT_BITS);
            for (uint32_t i = 0; i < bits.size(); ++i) bits.set_value(i, (rng() & 1) != 0);
            v.push_back(bits);
        }
        return v;
    }();
    return c;
}

// One x20 block's rows an iteration.
void BM_M20kRows(benchmark::State& state) {
    std::vector<VTL_BOOL_VECTOR> rows;
    std::size_t n = 0;
    for (auto _ : state) {
        U2B2_XJ_M20K_TRANSLATOR_MODULE::build_eram_rows(contents()[n++ % kBlocks], 20, 20, false, false, &rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_M20kRows);

// The floor: the same 128 rows of 160 bits gathered through a table of the
// contents index of every row bit, made once.
void BM_M20kGatherByIndex(benchmark::State& state) {
    std::vector<uint32_t> index(128 * 160);
    {
        // The x20 placement: row r, bit 8k + C[c] takes bit k of address c + 8r.
        const int order[8] = {0, 4, 1, 5, 2, 6, 3, 7};
        for (int r = 0; r < 128; ++r)
            for (int c = 0; c < 8; ++c)
                for (int k = 0; k < 20; ++k) index[r * 160 + 8 * k + order[c]] = static_cast<uint32_t>(k * 1024 + c + 8 * r);
    }
    std::vector<VTL_BOOL_VECTOR> rows;
    std::size_t n = 0;
    for (auto _ : state) {
        const VTL_BOOL_VECTOR& from = contents()[n++ % kBlocks];
        rows.assign(128, VTL_BOOL_VECTOR(160));
        for (uint32_t r = 0; r < 128; ++r)
            for (uint32_t i = 0; i < 160; ++i)
                if (from.test(index[r * 160 + i])) rows[r].set(i);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_M20kGatherByIndex);

}  // namespace

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_time_goal("ALM LUT mask vs 10^5 ALMs/s", "BM_AlmLutmask", 1.0, 1e-5);
        r.print_ratio("ALM LUT mask vs a bare 64-entry permutation", "BM_AlmLutmask", "BM_BarePermutation", 50.0);
        r.print_ratio("M20K rows vs gathering the bits by index", "BM_M20kRows", "BM_M20kGatherByIndex", 5.0);
    });
}
