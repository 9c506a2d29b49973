// The family-8 IO register creator: populating 10^3 block records (four
// output registers each, placed below their IO in the die's place hierarchy)
// in netlists of 10^4, 10^5 and 10^6 atoms, the cost per block at 10^6
// against that at 10^4 (the atom map is built once per netlist, not per
// block); and the one atom-map build of a netlist against filling a
// std::unordered_map<unsigned, CDB_ATOM_NODE*> with the same pairs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cdb_atom_text.h"
#include "chipentries.h"
#include "dbcm_device.h"
#include "u2b2_ioregdqs_device_support.h"
#include "dev_basic_info.h"
#include "diagpost.h"
#include "routinggraph.h"
#include "u2b2/u2b2_ram_test_support.h"
#include "u2b2/u2b2_test_support.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_qm_ioregdqs_config_creator_module.h"
#include "vx_bench_ratio.h"

namespace {

constexpr unsigned kBlocks = 1000;
constexpr unsigned kRegistersPerBlock = 4;

DEV_ELEMENT_ENUM el(int e) { return static_cast<DEV_ELEMENT_ENUM>(e); }

// The block-configuration device: "ir_ioregdqs16" instances with their tree
// (four x4 groups of two register tops, the strobe logic with its chains).
std::unique_ptr<DBCM_DEVICE> make_device() {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("ioregbench"));
    ioregdqstest::add_ioregdqs16_blocks(d.get());
    for (unsigned b = 0; b < kBlocks; ++b)
        d->add_bcm_intent_instance(BCM_SYMBOL("ir_ioregdqs16"), BCM_SYMBOL("IOR" + std::to_string(b) + "_A1_B2_C3_D4"));
    return d;
}

// The die (family 8): per block an IO (x4 group "G4_B2", pin "PIN1") with an
// output path holding four FF blocks; their gids in block order.
struct DIE {
    DIE() : env(false, static_cast<DEV_FAMILY_ENUM>(8)) {
        const DEV_BASIC_INFO* basic = env.device->get_basic_info();
        for (int e : {163, 841, 596, 835})
            if (!basic->get_element_by_enum(el(e))) {
                DEV_ELEMENT_DESC_BODY* b = new DEV_ELEMENT_DESC_BODY();
                b->set_int_data(static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(0), el(e));
                basic->get_body()->add_element(new DEV_ELEMENT_DESC(b));
            }
        DYGR_PLACE_INFO* place = env.die->get_place_info();
        DYGR_PLACE_HIERARCHY* h = place->get_hierarchy_info();
        int z = 0;
        for (unsigned b = 0; b < kBlocks; ++b) {
            const unsigned io = place->add_top_level_block(el(163), 9, 9, z++);
            const unsigned path = place->add_top_level_block(el(841), 9, 9, z++);
            h->set_parent(path, io);
            env.die->set_element_name(io, 1, "G4_B2");
            env.die->set_element_name(io, 12, "PIN1");
            for (unsigned r = 0; r < kRegistersPerBlock; ++r) {
                const unsigned ff = place->add_top_level_block(el(596), 9, 9, z++);
                h->set_parent(ff, path);
                registers.push_back(ff);
            }
        }
    }
    u2test::DEVICE_ENV env;
    std::vector<unsigned> registers;
};

DIE& die() {
    static DIE* d = new DIE;
    return *d;
}

// A netlist of `atoms` atoms: the blocks' registers first (placed), the rest unplaced.
std::unique_ptr<CDB_CHIP_DB_ENTRY> make_netlist(unsigned atoms) {
    std::string text = "vornexa-atoms 1\npart -\n";
    text.reserve(static_cast<std::size_t>(atoms) * 40);
    for (unsigned id = 1; id <= atoms; ++id) text += "atom " + std::to_string(id) + " SIMBRAV_FF - FF unplaced\n";
    std::string error;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_parse_atom_netlist("bench.atoms", text.data(), text.size(), &error));
    if (!entry) {
        std::fprintf(stderr, "bench netlist: %s\n", error.c_str());
        std::abort();
    }
    const std::vector<unsigned>& registers = die().registers;
    for (auto it = entry->get_atom_netlist()->begin_node_list(); it != entry->get_atom_netlist()->end_node_list();
         ++it) {
        const unsigned id = (*it)->get_id();
        if (id >= 1 && id <= registers.size()) (*it)->set_location(el(596), registers[id - 1]);
    }
    return entry;
}

// The records of the 10^3 blocks over one netlist, each with its four registers.
struct DESIGN {
    explicit DESIGN(unsigned atoms) : device(make_device()), entry(make_netlist(atoms)) {
        for (unsigned b = 0; b < kBlocks; ++b) {
            const VSYM_HPATH* path = device->get_path("IOR" + std::to_string(b) + "_A1_B2_C3_D4");
            creator.create_configs(device->get_intent_instance(static_cast<const BCM_HPATH*>(path)), &db);
            U2B2_CONFIG* record = db.get_config(path->get_symbol());
            record->set_netlist_bridge(&bridge);
            for (unsigned r = 1; r <= kRegistersPerBlock; ++r) record->add_atom(b * kRegistersPerBlock + r);
            records.push_back(record);
        }
    }
    ramtest::NETLIST_OF_ATOMS netlist;
    ramtest::BRIDGE bridge{&netlist};
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry;
    U2B2_CFG_DB db;
    U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE creator;
    std::vector<U2B2_CONFIG*> records;
};

void BM_Populate1000Blocks(benchmark::State& state) {
    die();
    DESIGN d(static_cast<unsigned>(state.range(0)));
    // The one build of the netlist's atom map, outside the timing.
    d.creator.sync_atom_map(d.entry->get_atom_netlist());
    for (auto _ : state)
        for (U2B2_CONFIG* r : d.records) d.creator.populate_config(r, d.entry.get(), d.device.get());
    state.counters["blocks"] = kBlocks;
}
BENCHMARK(BM_Populate1000Blocks)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Two netlists of 10^5 atoms: each iteration builds the map of both (a
// creator rebuilds its map only for another netlist).
constexpr unsigned kMapAtoms = 100000;

struct MAP_NETLISTS {
    MAP_NETLISTS() : a(make_netlist(kMapAtoms)), b(make_netlist(kMapAtoms)) {}
    std::unique_ptr<CDB_CHIP_DB_ENTRY> a, b;
};

MAP_NETLISTS& map_netlists() {
    die();
    static MAP_NETLISTS* n = new MAP_NETLISTS;
    return *n;
}

void BM_AtomMapBuild(benchmark::State& state) {
    MAP_NETLISTS& n = map_netlists();
    U2B2_QM_IOREGDQS_CONFIG_CREATOR_MODULE creator;
    for (auto _ : state) {
        creator.sync_atom_map(n.a->get_atom_netlist());
        creator.sync_atom_map(n.b->get_atom_netlist());
    }
}
BENCHMARK(BM_AtomMapBuild)->Unit(benchmark::kMillisecond);

// The floor: the same pairs into a cleared std::unordered_map.
void BM_UnorderedMapFill(benchmark::State& state) {
    MAP_NETLISTS& n = map_netlists();
    std::unordered_map<unsigned, CDB_ATOM_NODE*> map;
    for (auto _ : state)
        for (CDB_CHIP_DB_ENTRY* e : {n.a.get(), n.b.get()}) {
            map.clear();
            CDB_ATOM_NETLIST* netlist = e->get_atom_netlist();
            for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it)
                map.emplace((*it)->get_id(), *it);
            benchmark::DoNotOptimize(map.size());
        }
}
BENCHMARK(BM_UnorderedMapFill)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("populate per block, 10^3 blocks in 10^6 atoms vs in 10^4 atoms",
                      "BM_Populate1000Blocks/1000000", "BM_Populate1000Blocks/10000", 1.5);
        r.print_ratio("atom-map build per netlist vs filling std::unordered_map with the same pairs",
                      "BM_AtomMapBuild", "BM_UnorderedMapFill", 1.5);
    });
}
