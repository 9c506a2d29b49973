// The whole mapping run of the 48-pad IO tile module over 10^2 fully used
// DDR tiles (every pad bidirectional with a registered output, output enable
// and input): per tile the translator files the tile's atoms in its record,
// the creator populates the record tree, the translator writes the tile's
// settings onto the chip, the creator writes both port maps and the
// inversion bits. Against its floor: the chip writes and the port-map calls
// (get_port_id, map, unmap) of one such run replayed alone, both sides
// interleaved in each iteration.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench_io48tile_writes.h"
#include "dbcm_chip.h"
#include "diagpost.h"
#include "u2b2_io48tile_settings_test_support.h"
#include "u2b2_io48tile_test_support.h"
#include "u2b2_xj_io48tile_translator_module.h"
#include "vx_bench_ratio.h"

namespace {

using namespace io48test;

constexpr int TILES = 100;

struct SETUP {
    SETUP() {
        add_setting_attributes(env.bcm.get());
        chip.reset(new DBCM_SPARSE_CHIP(env.bcm.get()));
        env.chip = chip.get();
        ATOMS a;
        a.full_ddr_tile();
        if (!env.load(a)) std::abort();
        tile = env.tile(DDR_X);
        if (tile == nullptr) std::abort();
        atoms.insert(tile->begin(), tile->end());
        // The calls one run makes, taken from a run.
        U2B2_PORT_MAP_DB db;
        run(chip.get(), &db);
        settings.collect(*chip, tile);
        for (bool top_level : {false, true}) collect_calls(db, top_level);
        chip->reset();
    }

    // One tile's mapping run onto `chip` and `db`.
    void run(DBCM_CHIP* onto, U2B2_PORT_MAP_DB* db) {
        std::set<unsigned> layer = atoms;
        translator.group_atoms(&layer, env.view.get(), env.bcm.get(), &env.db);
        env.creator.populate_config(tile, nullptr, nullptr);
        translator.translate(tile, onto);
        env.creator.port_map_timing(db, tile, onto);
        env.creator.port_map_top_level(db, tile, onto);
        env.creator.rpi_map(db, tile, onto);
    }

    // Every record of one map kind of every term of the tile's atoms: the
    // block port (path and name) of each map, and each unmap.
    void collect_calls(const U2B2_PORT_MAP_DB& db, bool top_level) {
        const DBCM_DEVICE* device = env.bcm.get();
        const U2B2_PORT_MAP_TYPE_ENUM kind = top_level ? TOP_LEVEL : TIMING;
        auto take = [&](const U2B2_LOGICAL_PORT& logical) {
            for (VGL::UID32 id : db.get(logical, kind))
                maps.push_back({logical, device->get_port_path(id), BCM_SYMBOL(device->get_port_name(id)), kind});
            if (top_level ? db.has_unmap(logical) : db.has_timing_unmap(logical)) unmaps.push_back({logical, top_level});
        };
        for (unsigned atom : atoms) {
            U2B2_NETLIST::NODE_PTR node = env.view->get_node(atom);
            for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next())
                if (U2B2_NETLIST::ITERM_PTR term = it->get(); term.get())
                    take(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()));
            for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next())
                if (U2B2_NETLIST::OTERM_PTR term = it->get(); term.get())
                    take(U2B2_LOGICAL_PORT(atom, term->get_type(), term->get_index()));
        }
    }

    struct MAP_CALL {
        U2B2_LOGICAL_PORT port;
        const BCM_HPATH* path;
        BCM_SYMBOL name;
        U2B2_PORT_MAP_TYPE_ENUM kind;
    };
    struct UNMAP_CALL {
        U2B2_LOGICAL_PORT port;
        bool top_level;
    };
    ENV env;
    std::unique_ptr<DBCM_CHIP> chip;
    U2B2_CONFIG* tile = nullptr;
    std::set<unsigned> atoms;
    U2B2_XJ_IO48TILE_TRANSLATOR_MODULE translator;
    vxbench::IO48TILE_SETTING_WRITES settings;
    std::vector<MAP_CALL> maps;
    std::vector<UNMAP_CALL> unmaps;
};

SETUP& setup() {
    static SETUP* s = new SETUP();  // left to the process's end with the kit's device
    return *s;
}

// One side of the comparison over 10^2 tiles onto `chip` and `db`: the
// mapping run, or the replay of its chip writes and port-map calls.
void map_tiles(SETUP& s, DBCM_CHIP* chip, U2B2_PORT_MAP_DB* db) {
    for (int t = 0; t < TILES; ++t) {
        chip->reset();
        db->reset();
        s.run(chip, db);
    }
}

void replay_tiles(SETUP& s, DBCM_CHIP* chip, U2B2_PORT_MAP_DB* db) {
    const DBCM_DEVICE* device = s.env.bcm.get();
    for (int t = 0; t < TILES; ++t) {
        chip->reset();
        db->reset();
        s.settings.replay(*chip);
        for (const SETUP::MAP_CALL& m : s.maps) db->map(m.port, device->get_port_id(m.path, m.name), m.kind);
        for (const SETUP::UNMAP_CALL& u : s.unmaps) {
            if (u.top_level)
                db->unmap(u.port);
            else
                db->timing_unmap(u.port);
        }
    }
}

void BM_MappingRunOfTiles(benchmark::State& state) {
    SETUP& s = setup();
    DBCM_SPARSE_CHIP chip(s.env.bcm.get());
    U2B2_PORT_MAP_DB db;
    for (auto _ : state) map_tiles(s, &chip, &db);
    state.counters["atoms_per_tile"] = static_cast<double>(s.atoms.size());
}

void BM_ReplayWritesAndPortMapCalls(benchmark::State& state) {
    SETUP& s = setup();
    DBCM_SPARSE_CHIP chip(s.env.bcm.get());
    U2B2_PORT_MAP_DB db;
    for (auto _ : state) replay_tiles(s, &chip, &db);
    state.counters["settings_per_tile"] = static_cast<double>(s.settings.size());
    state.counters["maps_per_tile"] = static_cast<double>(s.maps.size());
    state.counters["unmaps_per_tile"] = static_cast<double>(s.unmaps.size());
}

// Both sides in each iteration, in alternating order, on the thread's CPU
// clock: the goal is the median of the per-iteration ratios, so that the
// iterations a busy spell of the shared machine spoiled drop out.
void BM_MappingRunVsReplayInterleaved(benchmark::State& state) {
    SETUP& s = setup();
    DBCM_SPARSE_CHIP chip(s.env.bcm.get());
    U2B2_PORT_MAP_DB db;
    std::vector<double> ratios;
    bool run_first = true;
    for (auto _ : state) {
        double run = 0, replay = 0;
        for (int side = 0; side < 2; ++side) {
            const bool of_run = (side == 0) == run_first;
            const double t0 = vx_bench_thread_seconds();
            if (of_run)
                map_tiles(s, &chip, &db);
            else
                replay_tiles(s, &chip, &db);
            (of_run ? run : replay) = vx_bench_thread_seconds() - t0;
        }
        run_first = !run_first;
        if (replay > 0) ratios.push_back(run / replay);
    }
    state.counters["vs_replay"] = vx_bench_median(ratios);
}

BENCHMARK(BM_MappingRunOfTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayWritesAndPortMapCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MappingRunVsReplayInterleaved)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        // The separate runs report only; the goal is the interleaved median.
        r.print_ratio("10^2 IO tiles' mapping run vs its replay, separate runs", "BM_MappingRunOfTiles",
                      "BM_ReplayWritesAndPortMapCalls");
        VX_BENCH_RATIO_REPORTER::print_value(
            "10^2 full IO tiles' mapping run vs its chip writes and port-map calls replayed",
            r.counter("BM_MappingRunVsReplayInterleaved/iterations:12", "vs_replay"), 4.0);
    });
}
