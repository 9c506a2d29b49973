// The LAB solver over 10^3 logic blocks on the stand-in atom netlist, each
// mixing every ALM mode (fractured halves with four registers, carry-chain
// and share-chain adders, a six- or seven-input LUT in either half): the
// populate, solve and commit of every block against one walk over the same
// atoms' input and output terms and their drivers through the abstraction
// (the reads the population cannot avoid), and the atoms solved per second.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "diagpost.h"
#include "dstr_translator.h"
#include "u2b2/u2b2_test_support.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_cdb_xj_lab_ibr_module.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_netlist.h"
#include "vx_bench_ratio.h"

namespace {
using u2test::NETLIST_BUILDER;
constexpr int kLabs = 1000;
constexpr DB_INPUT_PORT_TYPE kShareIn = static_cast<DB_INPUT_PORT_TYPE>(271);
constexpr DB_OUTPUT_PORT_TYPE kShareOut = static_cast<DB_OUTPUT_PORT_TYPE>(252);

struct DESIGN {
    NETLIST_BUILDER b;
    unsigned next = 1;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION> view;
    std::vector<std::unique_ptr<U2B2_CONFIG>> labs;
    std::vector<std::unique_ptr<CDB_IBR_BLOCK>> blocks;
    std::vector<unsigned> lab_atoms;  // every atom placed in a LAB
    std::vector<bool> is_register;    // of each such atom
    std::string error;

    static CDB_ATOM_OTERM* out(CDB_ATOM_NODE* node, DB_OUTPUT_PORT_TYPE type) {
        CDB_ATOM_OTERM* t = node->get_output_term_by_type(type, 0);
        return t ? t : NETLIST_BUILDER::oterm(node, type);
    }
    void read(CDB_ATOM_OTERM* src, CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE type) {
        src->insert_fanout(NETLIST_BUILDER::iterm(node, type));
    }
    CDB_ATOM_OTERM* source() { return out(b.atom(next++, CDB_ATOM_CALDRIX_LCELL_COMB), DB_OUTPUT_COMB_OUT); }
    void sink(CDB_ATOM_OTERM* o) { read(o, b.atom(next++, CDB_ATOM_CALDRIX_FF), DB_INPUT_REG_DATA_IN); }

    CDB_ATOM_NODE* place(U2B2_CONFIG& lab, CDB_ATOM_TYPE type, int x, int y, int z) {
        CDB_ATOM_NODE* node = b.atom(next++, type);
        U2B2_CFG_DB_MANAGER::get_instance()->set_location(node->get_id(), GEN_COORD(x, y, z, 0));
        lab.add_atom(node->get_id());
        lab_atoms.push_back(node->get_id());
        is_register.push_back(type == CDB_ATOM_CALDRIX_FF);
        return node;
    }
    CDB_ATOM_NODE* lut(U2B2_CONFIG& lab, int x, int y, int z, int inputs) {
        CDB_ATOM_NODE* node = place(lab, CDB_ATOM_CALDRIX_LCELL_COMB, x, y, z);
        for (int i = 0; i < inputs; ++i) read(source(), node, static_cast<DB_INPUT_PORT_TYPE>(DB_INPUT_DATAA + i));
        return node;
    }
    // A register reading `d`, clocked by `clk`, its output leaving the LAB.
    void reg(U2B2_CONFIG& lab, int x, int y, int z, CDB_ATOM_OTERM* d, CDB_ATOM_OTERM* clk) {
        CDB_ATOM_NODE* node = place(lab, CDB_ATOM_CALDRIX_FF, x, y, z);
        read(d, node, DB_INPUT_REG_DATA_IN);
        read(clk, node, DB_INPUT_CLK);
        sink(out(node, DB_OUTPUT_REGOUT));
    }

    void build_lab(int k) {
        const int x = 1 + k % 40, y = 1 + k / 40;
        labs.emplace_back(new U2B2_CONFIG(BCM_SYMBOL("lab"), BCM_SYMBOL("la_lab")));
        U2B2_CONFIG& lab = *labs.back();
        CDB_ATOM_OTERM* clk = source();
        // ALEs 0 to 4: two four-input LUTs, each half's two registers reading its
        // LUT (the half's two outputs are the registers').
        for (int ale = 0; ale < 5; ++ale)
            for (int half = 0; half < 2; ++half) {
                const int z = 6 * ale + 3 * half;
                CDB_ATOM_OTERM* comb = out(lut(lab, x, y, z, 4), DB_OUTPUT_COMB_OUT);
                reg(lab, x, y, z + 1, comb, clk);
                reg(lab, x, y, z + 2, comb, clk);
            }
        // ALEs 5 and 6 a carry chain, 7 and 8 a share chain; each sum registered twice.
        for (int chain = 0; chain < 2; ++chain) {
            CDB_ATOM_OTERM* carry = source();
            for (int bit = 0; bit < 4; ++bit) {
                const int z = 6 * (5 + 2 * chain + bit / 2) + 3 * (bit % 2);
                CDB_ATOM_NODE* adder = lut(lab, x, y, z, chain == 0 ? 2 : 3);
                read(carry, adder, chain == 0 ? DB_INPUT_CARRY_IN : kShareIn);
                carry = out(adder, chain == 0 ? DB_OUTPUT_CARRY_OUT : kShareOut);
                CDB_ATOM_OTERM* sum = out(adder, DB_OUTPUT_SUM_OUT);
                reg(lab, x, y, z + 1, sum, clk);
                reg(lab, x, y, z + 2, sum, clk);
            }
        }
        // ALE 9: a six- or seven-input LUT in the top or the bottom half.
        const int half = k % 2, inputs = 6 + (k / 2) % 2;
        CDB_ATOM_OTERM* wide = out(lut(lab, x, y, 54 + 3 * half, inputs), DB_OUTPUT_COMB_OUT);
        reg(lab, x, y, 54 + 3 * half + 1, wide, clk);
        reg(lab, x, y, 54 + 3 * half + 2, wide, clk);
    }
    void new_blocks() {
        blocks.clear();
        for (int k = 0; k < kLabs; ++k)
            blocks.emplace_back(new CDB_IBR_BLOCK(CDB_IBR_SYMBOL("la_lab"), GEN_COORD(1 + k % 40, 1 + k / 40, 0, 0),
                                                  CDB_IBR_GRAPH::find(CDB_IBR_SYMBOL("la_lab"))));
    }

    DESIGN() {
        for (int k = 0; k < kLabs; ++k) build_lab(k);
        view.reset(new U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION(b.netlist.get()));
        for (auto& lab : labs) lab->set_netlist_abstraction(view.get());
    }
};

DESIGN* g_design = nullptr;

DESIGN& design() {
    if (!g_design) {
        if (!SOLVER_HARDWARE_ALE::is_meta_data_inited()) SOLVER_HARDWARE_ALE::initialize_alm_meta_data();
        if (!A2C_INTERFACE::get_instance()) A2C_INTERFACE::create_instance();
        if (!U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::create_instance();
        g_design = new DESIGN();
    }
    return *g_design;
}

// glibc sorts the small chunks freed with the last round's blocks into its
// bins only at the next larger request, which would fall to the timed
// commits; one such request while the clock is paused does it there.
void settle_heap() {
    void* p = std::malloc(64 * 1024);
    benchmark::DoNotOptimize(p);
    std::free(p);
}

// The LAB creator's work per block: marks cleared, populate, commit.
void BM_LabPopulateSolveCommit(benchmark::State& state) {
    DESIGN& d = design();
    SOLVER_HARDWARE_LAB lab;
    for (auto _ : state) {
        // Each run commits into new blocks, as each mapping run has its own.
        state.PauseTiming();
        d.new_blocks();
        settle_heap();
        state.ResumeTiming();
        for (std::size_t k = 0; k < d.labs.size(); ++k) {
            d.blocks[k]->reset_all_routed();
            try {
                lab.populate_from_u2b_cfg(*d.labs[k]);
            } catch (const ERR_MSG_EXCEPTION& e) {
                state.SkipWithError(("LAB " + std::to_string(k) + ": " + e.what()).c_str());
                return;
            }
            lab.commit_decisions_to_ibr_graph(d.blocks[k].get());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * d.lab_atoms.size()));
}
BENCHMARK(BM_LabPopulateSolveCommit)->Unit(benchmark::kMillisecond);

// The same without the commit (report only: where the time goes).
void BM_LabPopulateSolve(benchmark::State& state) {
    DESIGN& d = design();
    SOLVER_HARDWARE_LAB lab;
    for (auto _ : state)
        for (std::size_t k = 0; k < d.labs.size(); ++k) lab.populate_from_u2b_cfg(*d.labs[k]);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * d.lab_atoms.size()));
}
BENCHMARK(BM_LabPopulateSolve)->Unit(benchmark::kMillisecond);

// The floor: each LAB atom's input terms (their drivers) and output terms
// (their fan-outs) of the types the population visits for its kind (LUT or
// register), read once.
void BM_WalkAtomTerms(benchmark::State& state) {
    DESIGN& d = design();
    const DBS_TRANSLATOR& t = U2B2_NETLIST::u2b2_port_type_translator();
    struct KIND {
        std::vector<ITERM_SYMBOL> inputs;
        std::vector<OTERM_SYMBOL> outputs;
    } kinds[2];
    for (int type : {12, 13, 14, 15, 16, 17, 18, 2, 271})
        kinds[0].inputs.emplace_back(t.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(type)));
    for (int type : {9, 8, 0, 252})
        kinds[0].outputs.emplace_back(t.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(type)));
    for (int type : {19, 30, 31, 29, 7, 8, 6})
        kinds[1].inputs.emplace_back(t.get_debug_string_name(static_cast<DB_INPUT_PORT_TYPE>(type)));
    kinds[1].outputs.emplace_back(t.get_debug_string_name(static_cast<DB_OUTPUT_PORT_TYPE>(10)));
    for (auto _ : state) {
        unsigned sum = 0;
        for (std::size_t a = 0; a < d.lab_atoms.size(); ++a) {
            const U2B2_NETLIST::ATOM_NODE_ABSTRACTION node = d.view->get_node(d.lab_atoms[a]);
            const KIND& kind = kinds[d.is_register[a] ? 1 : 0];
            for (const ITERM_SYMBOL& s : kind.inputs) {
                const U2B2_NETLIST::ATOM_ITERM_ABSTRACTION term = node.get_iterm_by_type(s, 0);
                if (term.is_connected()) sum += term.get_driver_oterm().get_id();
            }
            for (const OTERM_SYMBOL& s : kind.outputs) {
                const U2B2_NETLIST::ATOM_OTERM_ABSTRACTION term = node.get_oterm_by_type(s, 0);
                if (!term.is_null()) sum += static_cast<unsigned>(term.get_number_of_fanout());
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * d.lab_atoms.size()));
}
BENCHMARK(BM_WalkAtomTerms)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    // Each round commits into new blocks made while the clock is paused; the
    // memory of the round before goes back to the heap, not to the system,
    // so that the timed commits find it mapped instead of faulting pages in
    // anew (how often glibc trims or maps a chunk of its own decided the
    // figure otherwise). Every allocation and first write stays timed.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        const double atoms = g_design ? static_cast<double>(g_design->lab_atoms.size()) : 0;
        r.print_ratio("10^3 LABs populate + solve + commit vs term walk", "BM_LabPopulateSolveCommit",
                      "BM_WalkAtomTerms", 30.0);
        // 5x10^5 atoms/s: 2 us an atom.
        r.print_time_goal("10^3 LABs per atom vs 2 us (5x10^5 atoms/s)", "BM_LabPopulateSolveCommit", atoms, 2e-6);
        // The floor itself, report only.
        if (atoms > 0)
            VX_BENCH_RATIO_REPORTER::print_value("floor: term walk per atom vs 2 us",
                                                 r.seconds("BM_WalkAtomTerms") / atoms / 2e-6);
    },
                               // The process's CPU time: on the shared machine other
                               // processes' time is not this one's work.
                               VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
