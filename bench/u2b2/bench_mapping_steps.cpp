// The mapping run's steps over a 10^6-atom design: the carry-chain and
// location steps against one set_location per atom, the port-map coverage
// check against two hash lookups per term with the same keys, and
// get_port_mapping through the interpreter against the direct lookup.
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "vx_test_support.h"
#include "diagpost.h"
#include "scriptbind.h"
#include "u2b2/u2b2_mapping_test_support.h"
#include "u2b2_cdb_tcl_impl.h"
#include "u2b2_config_creator_module.h"
#include "u2b2_logical_port.h"
#include "u2b2_port_mapping_coverage_check_op.h"
#include "vx_bench_ratio.h"

namespace {

using u2test::MAP_ENV;

// Times steps of the mapping run and their simpler counterparts over one shared design, and main
// then compares the figures in pairs. The design is built by whichever benchmark asks for it
// first, ahead of its timed loop, and the others reuse it. Clusters and locations sit in
// process-wide instances and outlive the benchmark that made them. The coverage check therefore
// sets its own locations before timing instead of taking over those of an earlier run.
const unsigned ATOMS = 1000000;
const DB_INPUT_PORT_TYPE DATAB = static_cast<DB_INPUT_PORT_TYPE>(13);
const DB_OUTPUT_PORT_TYPE SHIFT_OUT = static_cast<DB_OUTPUT_PORT_TYPE>(3);

// The design: placed logic cells (half in each LAB sub-block), every 100th
// atom an unplaced chain of 10 linked by carry; one connected term per placed
// atom (its DATAB, fed by the atom before), mapped top-level.
struct DESIGN {
    DESIGN() {
        std::vector<CDB_ATOM_NODE*> nodes;
        nodes.reserve(ATOMS);
        // Indexed by id & 1, the same bit that picks the placement below, so mapping and placement
        // agree: atom 50 is placed with 1 and maps to the port of lab_port(1), atom 51 with 2 and
        // lab_port(2).
        const VGL::UID32 ports[2] = {env.lab_port(1, "datab"), env.lab_port(2, "datab")};
        env.netlist->reserve(ATOMS);
        for (unsigned id = 0; id < ATOMS; ++id) {
            // Ids 0 to 9 of each hundred form a chain and 10 to 99 are placed, which makes 100,000
            // chained atoms in all.
            const bool chained = id % 100 < 10;
            nodes.push_back(chained ? env.lcell(id) : env.lcell(id, true, 1 + (id & 1), 0, 1 + ((id >> 1) & 1)));
            // A chain's first atom takes no carry, so chains stay apart: 100 is not linked to 99,
            // while 101 to 109 are each linked to the id before.
            if (chained && id % 100 != 0) MAP_ENV::carry(nodes[id - 1], nodes[id]);
            // Atom 10 of each hundred gets no DATAB, as the atom before it ends a chain. Atoms 11
            // to 99 get one, 89 a hundred, so the database holds 890,000 mapped terms.
            if (!chained && id > 0 && id % 100 > 10) {
                CDB_ATOM_ITERM* in = MAP_ENV::connect(nodes[id - 1], SHIFT_OUT, nodes[id], DATAB);
                env.port_map_db.map(U2B2_LOGICAL_PORT(in), ports[id & 1], TOP_LEVEL);
            }
        }
    }
    MAP_ENV env;
};

DESIGN& design() {
    // Held by a pointer that is never deleted, so no time goes into tearing down a million atoms
    // at exit.
    static DESIGN* d = new DESIGN();
    return *d;
}

void BM_CarryChainsAndLocations(benchmark::State& state) {
    DESIGN& d = design();
    for (auto _ : state) {
        // The clear is timed too; without it an iteration would start with the clusters of the one
        // before.
        A2C_INTERFACE::get_instance()->clear_atom_clusters();
        U2B2_CONFIG_CREATOR_MODULE::process_carry_chains(d.env.entry.get());
        U2B2_CONFIG_CREATOR_MODULE::set_atom_locations(d.env.entry.get());
    }
}
BENCHMARK(BM_CarryChainsAndLocations)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SetLocationPerAtom(benchmark::State& state) {
    DESIGN& d = design();
    U2B2_CFG_DB_MANAGER* manager = U2B2_CFG_DB_MANAGER::get_instance();
    for (auto _ : state) {
        // Each iteration fills an emptied store. The low two bits of the id give the third
        // coordinate, so atom 6 goes to 2.
        manager->clear_all_locations();
        for (auto it = d.env.netlist->begin_node_list(); it != d.env.netlist->end_node_list(); ++it)
            manager->set_location((*it)->get_id(), GEN_COORD(1, 0, static_cast<int>((*it)->get_id() & 3), 0));
    }
}
BENCHMARK(BM_SetLocationPerAtom)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CoverageCheck(benchmark::State& state) {
    DESIGN& d = design();
    // Every atom at a block of the test die (its LABs have two cells, fewer than a chain's offsets).
    U2B2_CFG_DB_MANAGER* manager = U2B2_CFG_DB_MANAGER::get_instance();
    // Replaces whatever locations earlier benchmarks left. Even ids go to block 1 and odd ids to
    // block 2, in step with the ports the design mapped them to.
    manager->clear_all_locations();
    for (auto it = d.env.netlist->begin_node_list(); it != d.env.netlist->end_node_list(); ++it)
        manager->set_location((*it)->get_id(), GEN_COORD(1 + ((*it)->get_id() & 1), 0, 0, 0));
    for (auto _ : state) {
        // A new check for each iteration keeps results from piling up, and puts its construction
        // and destruction in the measured time.
        U2B2_PORT_MAP_COVERAGE_CHECK_OP check(DBCM_BUNDLE_SINGLETON::get_bundle());
        check.work(TOP_LEVEL);
        benchmark::DoNotOptimize(check.get_block_data(VSYM("la_lab")).first);
    }
}
BENCHMARK(BM_CoverageCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

// Hash and equality both come from U2B2_LOGICAL_PORT_OPS and must be changed together: an
// unordered_map needs equal keys to have equal hashes.
struct KEY_HASH {
    std::size_t operator()(const U2B2_LOGICAL_PORT& p) const { return U2B2_LOGICAL_PORT_OPS::hash(p); }
};
struct KEY_EQUAL {
    bool operator()(const U2B2_LOGICAL_PORT& a, const U2B2_LOGICAL_PORT& b) const {
        return U2B2_LOGICAL_PORT_OPS::equal(a, b);
    }
};

void BM_TwoHashLookupsPerTerm(benchmark::State& state) {
    DESIGN& d = design();
    // Only maps is filled, before timing; unmaps stays empty.
    std::unordered_map<U2B2_LOGICAL_PORT, unsigned, KEY_HASH, KEY_EQUAL> maps, unmaps;
    for (auto it = d.env.netlist->begin_node_list(); it != d.env.netlist->end_node_list(); ++it)
        for (CDB_ATOM_ITERM* t : (*it)->get_iterms())
            if (t && t->is_connected()) maps.emplace(U2B2_LOGICAL_PORT(t), 1);
    for (auto _ : state) {
        unsigned covered = 0;
        for (auto it = d.env.netlist->begin_node_list(); it != d.env.netlist->end_node_list(); ++it) {
            for (CDB_ATOM_ITERM* t : (*it)->get_iterms()) {
                if (!t || !t->is_connected()) continue;
                const U2B2_LOGICAL_PORT port(t);
                // The second lookup runs only when the first misses. Connected input terms were
                // all entered above and stop at maps; a port absent from it costs both lookups.
                covered += maps.count(port) != 0 || unmaps.count(port) != 0;
            }
            for (CDB_ATOM_OTERM* t : (*it)->get_oterms()) {
                if (!t || !t->has_fanout()) continue;
                const U2B2_LOGICAL_PORT port(t);
                covered += maps.count(port) != 0 || unmaps.count(port) != 0;
            }
        }
        benchmark::DoNotOptimize(covered);
    }
}
BENCHMARK(BM_TwoHashLookupsPerTerm)->Unit(benchmark::kMillisecond)->Iterations(3);

// Queries in one iteration; main divides by it to get the cost of a single call.
const unsigned QUERIES = 100000;

void BM_GetPortMappingThroughTcl(benchmark::State& state) {
    DESIGN& d = design();
    // Made once and kept, so creating the interpreter and loading the package stay out of the
    // timing. An empty file name makes Tcl's load look for a package already linked into the
    // program.
    static Tcl_Interp* interp = [] {
        Tcl_Interp* i = ktcl_create_interpreter();
        Tcl_EvalEx(i, "load {} U2b2_cdb", -1, TCL_EVAL_GLOBAL);
        return i;
    }();
    (void)d;
    // Asks for what BM_GetPortMappingDirect looks up: atom 50, DATAB, offset 0, top level. Atom 50
    // is a placed atom with a mapped term, so the design must exist even though d is not read.
    std::vector<Tcl_Obj*> words = {Tcl_NewStringObj("::vornexa::u2b2_cdb::get_port_mapping", -1),
                                   Tcl_NewStringObj("-atom_id", -1), Tcl_NewStringObj("50", -1),
                                   Tcl_NewStringObj("-offset", -1), Tcl_NewStringObj("0", -1),
                                   Tcl_NewStringObj("-port", -1), Tcl_NewStringObj("ITERM::DATAB", -1),
                                   Tcl_NewStringObj("-top_level", -1)};
    // New Tcl objects have a reference count of zero. Holding a reference to each word keeps the
    // evaluation from freeing it, so the same words serve all the queries.
    for (Tcl_Obj* w : words) Tcl_IncrRefCount(w);
    for (auto _ : state)
        for (unsigned q = 0; q < QUERIES; ++q)
            if (Tcl_EvalObjv(interp, static_cast<int>(words.size()), words.data(), 0) != TCL_OK) {
                state.SkipWithError(Tcl_GetStringResult(interp));
                break;
            }
    for (Tcl_Obj* w : words) Tcl_DecrRefCount(w);
}
BENCHMARK(BM_GetPortMappingThroughTcl)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GetPortMappingDirect(benchmark::State& state) {
    DESIGN& d = design();
    for (auto _ : state)
        for (unsigned q = 0; q < QUERIES; ++q) {
            // The key is built inside the loop, so the direct time covers making it as well as the
            // lookup.
            const U2B2_LOGICAL_PORT port(50, ITERM_SYMBOL("DATAB"), 0);
            benchmark::DoNotOptimize(d.env.port_map_db.get(port, TOP_LEVEL).size());
        }
}
BENCHMARK(BM_GetPortMappingDirect)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        // Names must match the registrations exactly: Iterations(3) adds "/iterations:3" to the
        // reported name, so a changed count has to be changed here too.
        r.print_ratio("carry chains + atom locations (1e6 atoms) vs set_location per atom",
                      "BM_CarryChainsAndLocations/iterations:3", "BM_SetLocationPerAtom/iterations:3", 3.0);
        r.print_ratio("coverage check vs two unordered_map lookups per term", "BM_CoverageCheck/iterations:3",
                      "BM_TwoHashLookupsPerTerm/iterations:3", 5.0);
        // The difference per query in microseconds: 0.16 s against 0.01 s would give 0.15 / 100000
        // * 1e6 = 1.5.
        const double added = (r.seconds("BM_GetPortMappingThroughTcl/iterations:3") -
                              r.seconds("BM_GetPortMappingDirect/iterations:3")) /
                             QUERIES * 1e6;
        VX_BENCH_RATIO_REPORTER::print_value("get_port_mapping through Tcl_EvalObjv: microseconds added a call",
                                             added, 2.0);
    });
}
