// The mapping netlist's views over a 10^6-atom netlist (four input and two
// output terms an atom, four fanouts an atom): the handle walk against a
// raw walk that allocates a wrapper-sized object per item (the goal is the
// median of the two interleaved; the separate runs report only) and against
// its floor, the same walk through a minimal implementation of the interface
// in a shared library, get_node against
// std::unordered_map, the value wrappers' lookups and fanout walk against
// the raw ones, and the atom-netlist text reader against reading the lines
// of the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "../tests/vx_test_support.h"
#include "bench_mapnetlist_shape.h"
#include "cdb_atom_text.h"
#include "chipentries.h"
#include "diagpost.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "u2b2_cdb_memory.h"
#include "vx_bench_ratio.h"

namespace {

constexpr unsigned kAtoms = 1000000;

// One wrapper's size: a dispatch pointer and the compiler object's pointer.
constexpr std::size_t kWrapperBytes = sizeof(U2B2_NETLIST::ATOM_NODE);

struct DESIGN {
    CDB_CHIP_DB_ENTRY entry{0};
    CDB_ATOM_NETLIST* netlist = nullptr;
    std::unordered_map<unsigned, CDB_ATOM_NODE*> by_id;
    std::vector<unsigned> ids;  // every id, in a scattered order
    std::vector<CDB_ATOM_NODE*> nodes;  // the netlist's nodes in list order
    std::string text_path;
    unsigned text_lines = 0;

    DESIGN() {
        netlist = new CDB_ATOM_NETLIST();
        netlist->set_own_all_nodes(true);
        netlist->reserve(kAtoms);
        entry.set_atom_netlist(netlist);
        nodes.reserve(kAtoms);
        for (unsigned i = 0; i < kAtoms; ++i) {
            CDB_ATOM_NODE* n = new CDB_ATOM_NODE(i % 2 ? CDB_ATOM_CALDRIX_FF : CDB_ATOM_CALDRIX_LCELL_COMB);
            n->set_id(i * 3 + 7);
            for (DB_INPUT_PORT_TYPE t : {DB_INPUT_DATAA, DB_INPUT_DATAB, DB_INPUT_DATAC, DB_INPUT_DATAD})
                n->set_input_term_by_type(n->make_input_term(t), t, 0);
            for (DB_OUTPUT_PORT_TYPE t : {DB_OUTPUT_COMB_OUT, DB_OUTPUT_REGOUT})
                n->set_output_term_by_type(n->make_output_term(t), t, 0);
            netlist->add_node(n);
            nodes.push_back(n);
            by_id.emplace(n->get_id(), n);
        }
        // Output 0 drives input k of the k-th next atom (k = 0..2), output 1
        // input 3 of the next one.
        for (unsigned i = 0; i < kAtoms; ++i) {
            CDB_ATOM_OTERM* o0 = nodes[i]->get_oterms()[0];
            for (unsigned k = 0; k < 3; ++k) o0->insert_fanout(nodes[(i + 1 + k) % kAtoms]->get_iterms()[k]);
            nodes[i]->get_oterms()[1]->insert_fanout(nodes[(i + 1) % kAtoms]->get_iterms()[3]);
        }
        ids.reserve(kAtoms);
        for (unsigned i = 0; i < kAtoms; ++i) ids.push_back(((i * 7919ull) % kAtoms) * 3 + 7);

        vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("bench_mapnetlist");
        text_path = scratch.path("design.atoms");
        std::string text, error;
        if (!cdb_format_atom_netlist(entry, &text, &error) ||
            !cdb_write_atom_netlist(entry, text_path.c_str(), &error)) {
            std::fprintf(stderr, "cannot write the design: %s\n", error.c_str());
            std::exit(1);
        }
        for (char c : text) text_lines += c == '\n';
    }
};

DESIGN& design() {
    static DESIGN* d = new DESIGN();
    return *d;
}

// One walk over every node and its terms through the view's handles.
uint64_t handle_walk(U2B2_NETLIST::ATOM_NETLIST& view) {
    using namespace U2B2_NETLIST;
    uint64_t sum = 0;
    for (NODE_ITERATOR_PTR it = view.node_begin(), end = view.node_end(); it->not_equal(*end); it->next()) {
        NODE_PTR node = it->get();
        sum += node->get_id();
        for (ITERM_ITERATOR_PTR t = node->iterm_begin(), te = node->iterm_end(); t->not_equal(*te); t->next())
            sum += t->get()->get_index();
        for (OTERM_ITERATOR_PTR t = node->oterm_begin(), te = node->oterm_end(); t->not_equal(*te); t->next())
            sum += t->get()->get_index();
    }
    return sum;
}

void BM_HandleWalk(benchmark::State& state) {
    U2B2_NETLIST::ATOM_NETLIST view(design().netlist, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(handle_walk(view));
}
BENCHMARK(BM_HandleWalk)->Unit(benchmark::kMillisecond);

// The same walk over the compiler netlist, allocating and freeing one
// wrapper-sized object per node and term with the library's allocator.
uint64_t raw_walk_with_allocation(const CDB_ATOM_NETLIST* netlist) {
    uint64_t sum = 0;
    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
        void* w = u2b2_cdb_allocate(kWrapperBytes);
        benchmark::DoNotOptimize(w);
        sum += (*it)->get_id();
        u2b2_cdb_free(w, kWrapperBytes);
        for (auto t = (*it)->begin_iterm(); t != (*it)->end_iterm(); ++t) {
            void* tw = u2b2_cdb_allocate(kWrapperBytes);
            benchmark::DoNotOptimize(tw);
            sum += (*t)->get_literal_index();
            u2b2_cdb_free(tw, kWrapperBytes);
        }
        for (auto t = (*it)->begin_oterm(); t != (*it)->end_oterm(); ++t) {
            void* tw = u2b2_cdb_allocate(kWrapperBytes);
            benchmark::DoNotOptimize(tw);
            sum += (*t)->get_literal_index();
            u2b2_cdb_free(tw, kWrapperBytes);
        }
    }
    return sum;
}

void BM_RawWalkWithAllocation(benchmark::State& state) {
    const CDB_ATOM_NETLIST* netlist = design().netlist;
    for (auto _ : state) benchmark::DoNotOptimize(raw_walk_with_allocation(netlist));
}
BENCHMARK(BM_RawWalkWithAllocation)->Unit(benchmark::kMillisecond);

// The two walks above interleaved, for a ratio the shared machine cannot
// tilt: each iteration walks both ways, the one going first alternating,
// each timed on the thread's CPU clock; the counter is the median of the
// per-iteration ratios.
void BM_HandleWalkInterleaved(benchmark::State& state) {
    U2B2_NETLIST::ATOM_NETLIST view(design().netlist, nullptr);
    const CDB_ATOM_NETLIST* netlist = design().netlist;
    std::vector<double> ratios;
    bool handles_first = true;
    for (auto _ : state) {
        double handles = 0, raw = 0;
        for (int side = 0; side < 2; ++side) {
            const bool of_handles = (side == 0) == handles_first;
            const double t0 = vx_bench_thread_seconds();
            benchmark::DoNotOptimize(of_handles ? handle_walk(view) : raw_walk_with_allocation(netlist));
            (of_handles ? handles : raw) = vx_bench_thread_seconds() - t0;
        }
        handles_first = !handles_first;
        if (raw > 0) ratios.push_back(handles / raw);
    }
    state.counters["vs_raw"] = vx_bench_median(ratios);
}
BENCHMARK(BM_HandleWalkInterleaved)->Unit(benchmark::kMillisecond)->Iterations(20);

// The walk's floor: the same walk through a minimal implementation of the
// interface (bench_mapnetlist_shape.h), interleaved with the raw walk as
// BM_HandleWalkInterleaved is, its copy in a shared library reached across
// the library's boundary as the views are. The counter is the median ratio.
void BM_ShapeWalkInterleaved(benchmark::State& state) {
    const CDB_ATOM_NETLIST* netlist = design().netlist;
    const std::vector<CDB_ATOM_NODE*>& nodes = design().nodes;
    std::vector<double> ratios;
    bool shape_first = true;
    for (auto _ : state) {
        double shape = 0, raw = 0;
        for (int side = 0; side < 2; ++side) {
            const bool of_shape = (side == 0) == shape_first;
            const double t0 = vx_bench_thread_seconds();
            benchmark::DoNotOptimize(of_shape ? mapnetlist_shape::walk(nodes, mapnetlist_shape::node_range_in_library)
                                              : raw_walk_with_allocation(netlist));
            (of_shape ? shape : raw) = vx_bench_thread_seconds() - t0;
        }
        shape_first = !shape_first;
        if (raw > 0) ratios.push_back(shape / raw);
    }
    state.counters["vs_raw"] = vx_bench_median(ratios);
}
BENCHMARK(BM_ShapeWalkInterleaved)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShapeWalk(benchmark::State& state) {
    const std::vector<CDB_ATOM_NODE*>& nodes = design().nodes;
    for (auto _ : state)
        benchmark::DoNotOptimize(mapnetlist_shape::walk(nodes, mapnetlist_shape::node_range_in_library));
}
BENCHMARK(BM_ShapeWalk)->Unit(benchmark::kMillisecond);

// The same with the copy inside this program: what the library's boundary
// costs the walk's calls on this machine.
void BM_ShapeWalkInProgram(benchmark::State& state) {
    const std::vector<CDB_ATOM_NODE*>& nodes = design().nodes;
    for (auto _ : state)
        benchmark::DoNotOptimize(mapnetlist_shape::walk(nodes, mapnetlist_shape::node_range_in_program));
}
BENCHMARK(BM_ShapeWalkInProgram)->Unit(benchmark::kMillisecond);

// The walk's floor through the interface: the raw walk allocating every
// object the interface hands out, with its virtual destructor called: the
// node, its four term-range iterators and its six terms (the raw walk above
// allocates seven of them).
struct HANDED_OUT {
    virtual ~HANDED_OUT() = default;
    void* item = nullptr;
    U2B2_CDB_ALLOCATED_OBJECT
};

void BM_RawWalkWithInterfaceObjects(benchmark::State& state) {
    const CDB_ATOM_NETLIST* netlist = design().netlist;
    auto hand_out = [](const void* item) {
        HANDED_OUT* h = new HANDED_OUT();
        h->item = const_cast<void*>(item);
        benchmark::DoNotOptimize(h);
        return std::unique_ptr<HANDED_OUT>(h);
    };
    for (auto _ : state) {
        uint64_t sum = 0;
        for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it) {
            auto node = hand_out(*it);
            sum += (*it)->get_id();
            auto ib = hand_out(nullptr), ie = hand_out(nullptr);
            for (auto t = (*it)->begin_iterm(); t != (*it)->end_iterm(); ++t) sum += hand_out(*t) ? (*t)->get_literal_index() : 0;
            auto ob = hand_out(nullptr), oe = hand_out(nullptr);
            for (auto t = (*it)->begin_oterm(); t != (*it)->end_oterm(); ++t) sum += hand_out(*t) ? (*t)->get_literal_index() : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RawWalkWithInterfaceObjects)->Unit(benchmark::kMillisecond);

void BM_ViewGetNode(benchmark::State& state) {
    U2B2_NETLIST::ATOM_NETLIST view(design().netlist, nullptr);
    const std::vector<unsigned>& ids = design().ids;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (unsigned id : ids) sum += view.get_node(id)->get_id();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ViewGetNode)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFindAndAllocate(benchmark::State& state) {
    const auto& by_id = design().by_id;
    const std::vector<unsigned>& ids = design().ids;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (unsigned id : ids) {
            void* w = u2b2_cdb_allocate(kWrapperBytes);
            benchmark::DoNotOptimize(w);
            sum += by_id.find(id)->second->get_id();
            u2b2_cdb_free(w, kWrapperBytes);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UnorderedMapFindAndAllocate)->Unit(benchmark::kMillisecond);

// get_node's floor through the interface: the same find, with the node
// handed out as the interface hands it out (an owning pointer to an object
// with virtual methods, made by an out-of-line call), its id read by a
// virtual call and the object deleted through its virtual destructor.
struct HANDED_OUT_NODE {
    virtual ~HANDED_OUT_NODE() = default;
    virtual unsigned get_id() const { return node->get_id(); }
    const CDB_ATOM_NODE* node = nullptr;
    U2B2_CDB_ALLOCATED_OBJECT
};

__attribute__((noinline)) std::unique_ptr<HANDED_OUT_NODE> hand_out_node(
    const std::unordered_map<unsigned, CDB_ATOM_NODE*>& by_id, unsigned id) {
    auto found = by_id.find(id);
    if (found == by_id.end()) return nullptr;
    std::unique_ptr<HANDED_OUT_NODE> h(new HANDED_OUT_NODE());
    h->node = found->second;
    return h;
}

void BM_UnorderedMapFindAndInterfaceObject(benchmark::State& state) {
    const auto& by_id = design().by_id;
    const std::vector<unsigned>& ids = design().ids;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (unsigned id : ids) sum += hand_out_node(by_id, id)->get_id();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UnorderedMapFindAndInterfaceObject)->Unit(benchmark::kMillisecond);

void BM_WrapperGetNode(benchmark::State& state) {
    U2B2_NETLIST::ATOM_NETLIST_ABSTRACTION netlist(design().netlist);
    const std::vector<unsigned>& ids = design().ids;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (unsigned id : ids) sum += netlist.get_node(id).get_id();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_WrapperGetNode)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFind(benchmark::State& state) {
    const auto& by_id = design().by_id;
    const std::vector<unsigned>& ids = design().ids;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (unsigned id : ids) sum += by_id.find(id)->second->get_id();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);

void BM_WrapperFanoutWalk(benchmark::State& state) {
    const CDB_ATOM_NETLIST* netlist = design().netlist;
    for (auto _ : state) {
        uint64_t count = 0;
        for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it)
            for (const CDB_ATOM_OTERM* o : (*it)->get_oterms())
                for (auto f = U2B2_NETLIST::ATOM_OTERM_ABSTRACTION(o).fanout(); !f.at_end(); f.next())
                    count += f.get()->get_literal_index() + 1;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_WrapperFanoutWalk)->Unit(benchmark::kMillisecond);

void BM_ChaseNextFanout(benchmark::State& state) {
    const CDB_ATOM_NETLIST* netlist = design().netlist;
    for (auto _ : state) {
        uint64_t count = 0;
        for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it)
            for (const CDB_ATOM_OTERM* o : (*it)->get_oterms())
                for (const CDB_ATOM_ITERM* t = o->get_first_fanout(); t; t = t->get_next_fanout())
                    count += t->get_literal_index() + 1;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ChaseNextFanout)->Unit(benchmark::kMillisecond);

void BM_ReadAtomText(benchmark::State& state) {
    const std::string& path = design().text_path;
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_read_atom_netlist(path.c_str(), &error));
        if (!entry) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(entry.get());
        state.PauseTiming();
        entry.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = design().text_lines;
}
BENCHMARK(BM_ReadAtomText)->Unit(benchmark::kMillisecond)->Iterations(2);

// Plain line reading of the same file (std::getline), the baseline of the
// reader's goal.
void BM_PlainLineRead(benchmark::State& state) {
    const std::string& path = design().text_path;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_PlainLineRead)->Unit(benchmark::kMillisecond)->Iterations(2);

// Reading the file's bytes and finding its line ends: the floor of any reader.
void BM_ReadBytesAndFindLines(benchmark::State& state) {
    const std::string& path = design().text_path;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        std::string text;
        text.reserve(static_cast<std::size_t>(std::ftell(f)));
        std::rewind(f);
        char chunk[1 << 16];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, got);
        std::fclose(f);
        std::size_t lines = 0;
        const char* end = text.data() + text.size();
        for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p) ++lines;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadBytesAndFindLines)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    design();
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        // The walk's floor is the same walk through a minimal implementation
        // of the interface reached across a shared library: above the 1.5x
        // of the raw walk alone, the goal is restated against it (the two
        // interleaved medians against the raw walk, one over the other).
        const double handles = r.counter("BM_HandleWalkInterleaved/iterations:20", "vs_raw");
        const double shape = r.counter("BM_ShapeWalkInterleaved/iterations:20", "vs_raw");
        VX_BENCH_RATIO_REPORTER::print_value_over_floor("handle walk of nodes and terms vs raw walk + alloc", handles,
                                                        1.5, shape,
                                                        "handle walk vs the minimal interface in a library");
        VX_BENCH_RATIO_REPORTER::print_value("floor: minimal interface in a library vs raw walk + alloc", shape);
        VX_BENCH_RATIO_REPORTER::print_value("handle walk vs the minimal interface in a library",
                                             shape > 0 ? handles / shape : 0, 1.2);
        r.print_ratio("handle walk vs the minimal interface in a library, apart", "BM_HandleWalk", "BM_ShapeWalk");
        r.print_ratio("minimal interface in a library vs in the program", "BM_ShapeWalk", "BM_ShapeWalkInProgram");
        r.print_ratio("handle walk of nodes and terms vs raw walk + alloc, apart", "BM_HandleWalk",
                      "BM_RawWalkWithAllocation");
        r.print_ratio("floor: raw walk + the interface's 11 objects vs + 7", "BM_RawWalkWithInterfaceObjects",
                      "BM_RawWalkWithAllocation");
        r.print_ratio("handle walk vs raw walk + the interface's 11 objects", "BM_HandleWalk",
                      "BM_RawWalkWithInterfaceObjects");
        r.print_ratio("view get_node vs unordered_map find + alloc", "BM_ViewGetNode", "BM_UnorderedMapFindAndAllocate",
                      1.5);
        r.print_ratio("floor: find + the interface's node object vs + alloc", "BM_UnorderedMapFindAndInterfaceObject",
                      "BM_UnorderedMapFindAndAllocate");
        r.print_ratio("view get_node vs find + the interface's node object", "BM_ViewGetNode",
                      "BM_UnorderedMapFindAndInterfaceObject");
        r.print_ratio("wrapper get_node vs unordered_map find", "BM_WrapperGetNode", "BM_UnorderedMapFind", 1.5);
        r.print_ratio("wrapper fanout walk vs chasing get_next_fanout", "BM_WrapperFanoutWalk", "BM_ChaseNextFanout", 1.2);
        r.print_ratio("atom text read vs plain line reading", "BM_ReadAtomText/iterations:2",
                      "BM_PlainLineRead/iterations:2", 8.0);
        r.print_time_goal("atom text read per line vs 1 us", "BM_ReadAtomText/iterations:2", design().text_lines, 1e-6);
        r.print_ratio("floor: atom text read vs reading bytes + finding lines", "BM_ReadAtomText/iterations:2",
                      "BM_ReadBytesAndFindLines/iterations:2");
    });
}
