// The 48-pad IO tile creator on a fully used DDR tile (every pad bidirectional
// with a registered output, a registered output enable and a registered input:
// 288 atoms of the tile, about 900 mapped terms a map): each map kind against
// the same get_port_id and map / unmap calls made alone with the names and
// logical ports prepared, and against 0.5 ms a tile; populate_config against
// one pass over the tile's atoms reading every term and its driver or first
// fanout through the netlist view with one property write per atom.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "diagpost.h"
#include "u2b2/u2b2_io48tile_test_support.h"
#include "vx_bench_ratio.h"

namespace {

using namespace io48test;

struct FULL_TILE {
    std::unique_ptr<ENV> env;
    U2B2_CONFIG* tile = nullptr;
    unsigned atoms = 0;
};

FULL_TILE& full_tile() {
    static FULL_TILE* t = [] {
        auto* f = new FULL_TILE();
        f->env.reset(new ENV());
        ATOMS a;
        a.full_ddr_tile();
        if (!f->env->load(a)) std::abort();
        f->tile = f->env->tile(DDR_X);
        f->env->creator.populate_config(f->tile, nullptr, nullptr);
        f->atoms = static_cast<unsigned>(std::distance(f->tile->begin(), f->tile->end()));
        return f;
    }();
    return *t;
}

// The calls one map kind makes, prepared from a run of it.
struct CALLS {
    struct MAP {
        U2B2_LOGICAL_PORT port;
        const BCM_HPATH* path;
        BCM_SYMBOL name;
        bool input;
        VSYM type;
    };
    struct UNMAP {
        U2B2_LOGICAL_PORT port;
        bool input;
        VSYM type;
    };
    std::vector<MAP> maps;
    std::vector<UNMAP> unmaps;
};

CALLS prepared(bool top_level) {
    FULL_TILE& f = full_tile();
    U2B2_PORT_MAP_DB db;
    if (top_level)
        f.env->creator.port_map_top_level(&db, f.tile, f.env->chip);
    else
        f.env->creator.port_map_timing(&db, f.tile, f.env->chip);
    CALLS calls;
    const DBCM_DEVICE* device = f.env->bcm.get();
    for (unsigned atom : *f.tile) {
        U2B2_NETLIST::NODE_PTR node = f.env->view->get_node(atom);
        auto take = [&](const U2B2_LOGICAL_PORT& logical, bool input, const VSYM& type) {
            for (VGL::UID32 id : db.get(logical, top_level ? TOP_LEVEL : TIMING)) {
                const std::string full = device->get_port_name(id);
                calls.maps.push_back({logical, device->get_port_path(id), BCM_SYMBOL(full), input, type});
            }
            if (top_level ? db.has_unmap(logical) : db.has_timing_unmap(logical))
                calls.unmaps.push_back({logical, input, type});
        };
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::ITERM_PTR term = it->get();
            if (term.get()) take(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()), true, term->get_type());
        }
        for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
            U2B2_NETLIST::OTERM_PTR term = it->get();
            if (term.get())
                take(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()), false, term->get_type());
        }
    }
    return calls;
}

// One run of the map of a kind over the tile.
void run_map(FULL_TILE& f, U2B2_PORT_MAP_DB& db, bool top_level) {
    if (top_level)
        f.env->creator.port_map_top_level(&db, f.tile, f.env->chip);
    else
        f.env->creator.port_map_timing(&db, f.tile, f.env->chip);
}

// The map's calls alone: its get_port_id, map and unmap calls with the names
// and logical ports prepared.
void run_bare(U2B2_PORT_MAP_DB& db, const CALLS& calls, const DBCM_DEVICE* device, bool top_level) {
    const U2B2_PORT_MAP_TYPE_ENUM kind = top_level ? TOP_LEVEL : TIMING;
    for (const CALLS::MAP& m : calls.maps) db.map(m.port, device->get_port_id(m.path, m.name), kind);
    for (const CALLS::UNMAP& u : calls.unmaps) {
        if (top_level)
            db.unmap(u.port);
        else
            db.timing_unmap(u.port);
    }
}

// A port's term fetched from its atom's node through the netlist view, its
// type and index read, as any map over the view must.
U2B2_LOGICAL_PORT term_port(U2B2_NETLIST::NETLIST* view, const U2B2_LOGICAL_PORT& port, bool input, const VSYM& type) {
    U2B2_NETLIST::NODE_PTR node = view->get_node(port.get_atom_id());
    benchmark::DoNotOptimize(node->get_basic_type());
    if (input) {
        U2B2_NETLIST::ITERM_PTR term = node->get_iterm_by_type(type, 0);
        return U2B2_LOGICAL_PORT(node->get_id(), term->get_type(), term->get_index());
    }
    U2B2_NETLIST::OTERM_PTR term = node->get_oterm_by_type(type, 0);
    return U2B2_LOGICAL_PORT(node->get_id(), term->get_type(), term->get_index());
}

// The view floor: the map's calls, each term first read through the view.
void run_floor(U2B2_PORT_MAP_DB& db, const CALLS& calls, const DBCM_DEVICE* device, U2B2_NETLIST::NETLIST* view,
               bool top_level) {
    const U2B2_PORT_MAP_TYPE_ENUM kind = top_level ? TOP_LEVEL : TIMING;
    for (const CALLS::MAP& m : calls.maps)
        db.map(term_port(view, m.port, m.input, m.type), device->get_port_id(m.path, m.name), kind);
    for (const CALLS::UNMAP& u : calls.unmaps) {
        if (top_level)
            db.unmap(term_port(view, u.port, u.input, u.type));
        else
            db.timing_unmap(term_port(view, u.port, u.input, u.type));
    }
}

void map_kind(benchmark::State& state, bool top_level) {
    FULL_TILE& f = full_tile();
    U2B2_PORT_MAP_DB db;
    for (auto _ : state) {
        db.reset();
        run_map(f, db, top_level);
    }
}

void bare_calls(benchmark::State& state, bool top_level) {
    FULL_TILE& f = full_tile();
    const CALLS calls = prepared(top_level);
    U2B2_PORT_MAP_DB db;
    for (auto _ : state) {
        db.reset();
        run_bare(db, calls, f.env->bcm.get(), top_level);
    }
    state.counters["maps"] = static_cast<double>(calls.maps.size());
    state.counters["unmaps"] = static_cast<double>(calls.unmaps.size());
}

// The floor under the maps: the same calls, each term first fetched from its
// atom's node through the netlist view, its type and index read, as any map
// over the view must.
void view_floor(benchmark::State& state, bool top_level) {
    FULL_TILE& f = full_tile();
    const CALLS calls = prepared(top_level);
    U2B2_PORT_MAP_DB db;
    for (auto _ : state) {
        db.reset();
        run_floor(db, calls, f.env->bcm.get(), f.env->view.get(), top_level);
    }
}

// The map, its bare calls and its view floor interleaved, for ratios the
// shared machine cannot tilt: each iteration runs the three in an order that
// rotates, each timed on the thread's CPU clock; the counters are the medians
// of the per-iteration ratios.
void interleaved(benchmark::State& state, bool top_level) {
    FULL_TILE& f = full_tile();
    const CALLS calls = prepared(top_level);
    const DBCM_DEVICE* device = f.env->bcm.get();
    U2B2_NETLIST::NETLIST* view = f.env->view.get();
    U2B2_PORT_MAP_DB db;
    std::vector<double> map_vs_bare, floor_vs_bare, map_vs_floor;
    int first = 0;
    for (auto _ : state) {
        double t[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int side = (first + k) % 3;
            db.reset();
            const double t0 = vx_bench_thread_seconds();
            if (side == 0)
                run_map(f, db, top_level);
            else if (side == 1)
                run_bare(db, calls, device, top_level);
            else
                run_floor(db, calls, device, view, top_level);
            t[side] = vx_bench_thread_seconds() - t0;
        }
        first = (first + 1) % 3;
        if (t[1] > 0 && t[2] > 0) {
            map_vs_bare.push_back(t[0] / t[1]);
            floor_vs_bare.push_back(t[2] / t[1]);
            map_vs_floor.push_back(t[0] / t[2]);
        }
    }
    state.counters["map_vs_bare"] = vx_bench_median(map_vs_bare);
    state.counters["floor_vs_bare"] = vx_bench_median(floor_vs_bare);
    state.counters["map_vs_floor"] = vx_bench_median(map_vs_floor);
}
void BM_TopLevelInterleaved(benchmark::State& state) { interleaved(state, true); }
void BM_TimingInterleaved(benchmark::State& state) { interleaved(state, false); }
BENCHMARK(BM_TopLevelInterleaved)->Iterations(300);
BENCHMARK(BM_TimingInterleaved)->Iterations(100);

void BM_TopLevelMap(benchmark::State& state) { map_kind(state, true); }
void BM_TopLevelBareCalls(benchmark::State& state) { bare_calls(state, true); }
void BM_TimingMap(benchmark::State& state) { map_kind(state, false); }
void BM_TimingBareCalls(benchmark::State& state) { bare_calls(state, false); }
void BM_TopLevelViewFloor(benchmark::State& state) { view_floor(state, true); }
void BM_TimingViewFloor(benchmark::State& state) { view_floor(state, false); }
BENCHMARK(BM_TopLevelMap);
BENCHMARK(BM_TopLevelViewFloor);
BENCHMARK(BM_TimingViewFloor);
BENCHMARK(BM_TopLevelBareCalls);
BENCHMARK(BM_TimingMap);
BENCHMARK(BM_TimingBareCalls);

void BM_Populate(benchmark::State& state) {
    FULL_TILE& f = full_tile();
    for (auto _ : state) f.env->creator.populate_config(f.tile, nullptr, nullptr);
    state.counters["atoms"] = f.atoms;
}
BENCHMARK(BM_Populate);

// The floor: every term of every atom with its driver or first fanout, one
// property write per atom.
void BM_OnePassOverTheAtoms(benchmark::State& state) {
    FULL_TILE& f = full_tile();
    // A table of its own: the tile's pad indices must stay for the maps.
    std::unique_ptr<VSYM_PROPERTY_TABLE> own(VSYM_PROPERTY_TABLE::create());
    VSYM_PROPERTY_TABLE& properties = *own;
    std::vector<VSYM> keys;
    for (unsigned atom : *f.tile) keys.push_back(VSYM(std::to_string(atom)));
    for (auto _ : state) {
        unsigned sum = 0;
        std::size_t k = 0;
        for (unsigned atom : *f.tile) {
            U2B2_NETLIST::NODE_PTR node = f.env->view->get_node(atom);
            sum += node->get_basic_type().id();
            for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
                U2B2_NETLIST::ITERM_PTR term = it->get();
                if (!term.get() || !term->is_connected()) continue;
                U2B2_NETLIST::OTERM_PTR driver = term->get_driver();
                if (driver.get()) sum += driver->get_node()->get_id();
            }
            for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
                U2B2_NETLIST::OTERM_PTR term = it->get();
                if (!term.get() || !term->has_fanout()) continue;
                U2B2_NETLIST::ITERM_ITERATOR_PTR first = term->fanout_begin();
                sum += first->get()->get_node()->get_id();
            }
            properties.set_int32(keys[k++], static_cast<int32_t>(sum & 0xFF));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OnePassOverTheAtoms);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        // The goal lines: medians of the interleaved runs.
        const std::string top = "BM_TopLevelInterleaved/iterations:300", timing = "BM_TimingInterleaved/iterations:100";
        r.print_value("IO tile top-level map vs its get_port_id and map/unmap calls alone",
                      r.counter(top, "map_vs_bare"), 2);
        r.print_value("IO tile timing map vs its get_port_id and map/unmap calls alone",
                      r.counter(timing, "map_vs_bare"), 2);
        // The floor: the same calls with each term read through the netlist
        // view first; the 2x goals lie at or below it.
        r.print_value("floor: IO tile top-level calls with the view's term reads vs alone",
                      r.counter(top, "floor_vs_bare"), 2);
        r.print_value("floor: IO tile timing calls with the view's term reads vs alone",
                      r.counter(timing, "floor_vs_bare"), 2);
        r.print_value("IO tile top-level map vs its floor", r.counter(top, "map_vs_floor"), 2);
        r.print_value("IO tile timing map vs its floor", r.counter(timing, "map_vs_floor"), 2);
        // The same from the separate runs, report only.
        r.print_ratio("IO tile top-level map vs its calls alone, apart", "BM_TopLevelMap", "BM_TopLevelBareCalls");
        r.print_ratio("IO tile timing map vs its calls alone, apart", "BM_TimingMap", "BM_TimingBareCalls");
        // Each map against 0.5 ms a tile. A map's get_port_id calls with the
        // view's term reads are work no map over the view can skip: when
        // they alone take more than 0.5 ms, the line reports only and names
        // the line that holds the map against that floor.
        const double budget = 0.5e-3;
        auto time_goal = [&](const char* label, const char* map, const char* floor, const char* held_by) {
            if (r.seconds(floor) <= 0) {
                r.print_time_goal(label, map, 1, budget);
                return;
            }
            VX_BENCH_RATIO_REPORTER::print_value_over_floor(label, r.seconds(map) / budget, 1.0,
                                                            r.seconds(floor) / budget, held_by);
        };
        time_goal("IO tile top-level map vs 0.5 ms", "BM_TopLevelMap", "BM_TopLevelViewFloor",
                  "IO tile top-level map vs its floor");
        time_goal("IO tile timing map vs 0.5 ms", "BM_TimingMap", "BM_TimingViewFloor", "IO tile timing map vs its floor");
        // The floor of the timing map's time, report only: its calls alone
        // and with the view's term reads, against the same 0.5 ms (the goal
        // line above reports only when the second exceeds 1).
        VX_BENCH_RATIO_REPORTER::print_value("floor: IO tile timing calls alone vs 0.5 ms",
                                             r.seconds("BM_TimingBareCalls") / 0.5e-3);
        VX_BENCH_RATIO_REPORTER::print_value("floor: IO tile timing calls with the view's term reads vs 0.5 ms",
                                             r.seconds("BM_TimingViewFloor") / 0.5e-3);
        r.print_ratio("IO tile populate_config vs one pass over its atoms", "BM_Populate", "BM_OnePassOverTheAtoms",
                      4);
    },
                               // The process's CPU time: on the shared machine other
                               // processes' time is not this one's work.
                               VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
