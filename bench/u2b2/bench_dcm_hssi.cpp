// The clock-network and transceiver creators' populate against one bare walk
// of the same forest by the same walker with a visitor that does nothing:
// a forest of 10^3 elements (fan-out 4) from the block's input clkin, its
// elements named gclk[9], gclk_tribuf[9] and MUX_INPUT[3] in turn, so that
// the clock creator's edge rules write settings on most edges. The clock
// creator walks its inputs twice, the transceiver creator its port list
// again in the second pass; both within 3x of the bare walk. And the clock
// tile's top-level map over a forest whose leaves are the inputs of two
// atoms (about 750 mapped atom ports, and 32 inputs no routing reaches,
// which the walk marks visited: the unmaps) against the same get_port_id,
// map and unmap calls made alone with prepared names and logical ports
// (within 2x), and
// the transceiver tile's top-level maps likewise. Then the same over 10^3
// clock tiles and 10^3 transceiver blocks at once, each with a forest of
// 10^3 elements: every block's populate against one bare walk of each
// (within 3x), every block's maps against the bare calls (within 2x).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "dbcm_bundle.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "u2b2_atom_netlist.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cfg_db.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_port_map_db.h"
#include "u2b2_test_support.h"
#include "u2b2_xj_dcm_config_creator_module.h"
#include "u2b2_xj_hssi_config_creator_module.h"
#include "vx_bench_ratio.h"

namespace {

constexpr unsigned kNodes = 1000;
const DB_INPUT_PORT_TYPE kDatain = static_cast<DB_INPUT_PORT_TYPE>(0);
// Inputs of the atoms that no routing element is: a walk that reaches an
// atom marks them visited, and with no map they are the block's unmaps.
const DB_INPUT_PORT_TYPE kUnreached = static_cast<DB_INPUT_PORT_TYPE>(2);
constexpr unsigned short kUnreachedPerAtom = 16;
const U2B2_PORT_MAP_TYPE_ENUM kTop = static_cast<U2B2_PORT_MAP_TYPE_ENUM>(1);

struct ATOMS_ONLY_BRIDGE : U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL {
    explicit ATOMS_ONLY_BRIDGE(U2B2_NETLIST::NETLIST* atoms) : ATOM_ROUTE_NETLIST_BRIDGE_IMPL(atoms, nullptr) {}
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::OTERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::ITERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
};

class NULL_VISITOR : public U2B2_BLC_VISITOR {
public:
    void visit_edge(U2B2_CONFIG*, const std::string&, const std::string&, unsigned, const std::string&,
                    const std::string&, unsigned) override {}
    void visit_edge_into_atom(U2B2_CONFIG*, const std::string&, const std::string&, unsigned, DB_INPUT_PORT_TYPE,
                              unsigned short, const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>*) override {}
    void visit_edge_from_atom(U2B2_CONFIG*, const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>&,
                              DB_OUTPUT_PORT_TYPE, unsigned short, const std::string&, const std::string&,
                              unsigned) override {}
};

// What both environments hold and do: the test graph, the chip-database
// entry with the forests, the atoms and the bridge to them, the device of the
// blocks, its chip, the bundle's walker and the configuration database.
class ENV_BASE {
public:
    ENV_BASE(const ENV_BASE&) = delete;
    ENV_BASE& operator=(const ENV_BASE&) = delete;
    ~ENV_BASE() {
        DBCM_BUNDLE_SINGLETON::destroy_instance();
        db.reset();
        U2B2_CFG_DB_MANAGER::destroy_instance();
    }

    std::unique_ptr<u2test::DEVICE_ENV> env;
    CDB_CHIP_DB_ENTRY entry{0};
    CDB_ATOM_NETLIST atoms;
    U2B2_NETLIST::ATOM_NETLIST empty_view{&atoms, nullptr};
    u2test::NETLIST_BUILDER builder;
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST> view;
    std::unique_ptr<ATOMS_ONLY_BRIDGE> bridge{new ATOMS_ONLY_BRIDGE(&empty_view)};
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    std::unique_ptr<U2B2_BLC_WALKER> walker;
    U2B2_CFG_DB_MANAGER* manager = nullptr;
    std::unique_ptr<U2B2_CFG_DB> db;

protected:
    ENV_BASE() = default;
    // The test graph of family 41 with `elements` local routing elements.
    void make_graph(unsigned elements) {
        env.reset(new u2test::DEVICE_ENV(false, static_cast<DEV_FAMILY_ENUM>(41), elements));
    }

    // The forest's kNodes elements from local routing element `first` on, at
    // (x, y, 0): the first is the block's input clkin, the others are named
    // gclk[9], gclk_tribuf[9] and MUX_INPUT[3] in turn.
    void name_elements(unsigned first, int x, int y, unsigned block) {
        DYGR_ROUTE_INFO* route = env->die->get_route_info();
        const char* names[] = {"gclk[9]", "gclk_tribuf[9]", "MUX_INPUT[3]"};
        for (unsigned i = 0; i < kNodes; ++i) {
            const unsigned gid = env->route_gid(DEV_ELEMENT_LOCAL, first + i);
            env->die->set_location(gid, x, y, 0);
            env->die->set_location_index(gid, static_cast<int>(first + i));
            route->set_blc_identifiers(DEV_ELEMENT_LOCAL, static_cast<int>(first + i), DEV_ELEMENT_LAB, "INPUT",
                                       i == 0 ? "clkin" : names[i % 3]);
        }
        route->set_blc_icd_port_name(DEV_ELEMENT_LOCAL, static_cast<int>(first), DEV_ELEMENT_LAB, "INPUT", "clkin");
        route->set_block_icd_port_gid(block, "INPUT", "clkin", env->route_gid(DEV_ELEMENT_LOCAL, first));
    }
    // Those elements as a tree of fan-out 4 in the entry's forest.
    void add_tree(unsigned first) {
        CDB_RE_FOREST* forest = entry.get_blc_re_network();
        const VGL::UID32 root = forest->add_root(VGL::UID32(env->route_gid(DEV_ELEMENT_LOCAL, first)));
        for (unsigned i = 1; i < kNodes; ++i)
            forest->add_child(VGL::UID32(root.m_val + (i - 1) / 4),
                              VGL::UID32(env->route_gid(DEV_ELEMENT_LOCAL, first + i)));
    }
    // A device of one block type with the input clkin and `count` instances
    // of it, named `prefix` (one) or `prefix`0, `prefix`1, ... (more).
    void make_device(const char* type, const char* prefix, unsigned count) {
        device.reset(new DBCM_DEVICE("benchdev"));
        IHC_BLOCK* b = device->create_block(BCM_SYMBOL(type));
        b->add_port("clkin", IHC_PORT_TYPE_INPUT);
        device->get_or_create_intent(BCM_SYMBOL(type));
        for (unsigned k = 0; k < count; ++k)
            device->add_bcm_intent_instance(BCM_SYMBOL(type), BCM_SYMBOL(instance(prefix, count, k)));
        device->finalize_block();
    }
    static std::string instance(const char* prefix, unsigned count, unsigned k) {
        return count == 1 ? std::string(prefix) : prefix + std::to_string(k);
    }
    // The bridge to the builder's atoms.
    void attach_atoms() {
        view.reset(new U2B2_NETLIST::ATOM_NETLIST(builder.netlist.get(), nullptr));
        bridge.reset(new ATOMS_ONLY_BRIDGE(view.get()));
    }
    // The chip over the device, a walker of the bundle, the configuration database.
    void finish() {
        chip.reset(new DBCM_SPARSE_CHIP(device.get()));
        walker.reset(new U2B2_BLC_WALKER());
        DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip.get(), nullptr, nullptr, walker.get()));
        manager = U2B2_CFG_DB_MANAGER::get_or_create_instance();
        db.reset(new U2B2_CFG_DB());
    }
    // The record of instance `name`, its atoms `first_atom` on (`count` of
    // them) added when the atoms are attached.
    U2B2_CONFIG* make_record(U2B2_CONFIG_CREATOR_MODULE& creator, const std::string& name, unsigned first_atom,
                             unsigned count) {
        creator.create_configs(device->get_intent_instance(device->get_path(name)), db.get());
        U2B2_CONFIG* r = db->get_config(BCM_SYMBOL(name));
        r->set_netlist_bridge(bridge.get());
        if (view)
            for (unsigned a = 0; a < count; ++a) r->add_atom(first_atom + a);
        return r;
    }
};

// A block of the type at the test graph's LAB place (1, 1), with the forest.
class BLOCK_ENV : public ENV_BASE {
public:
    // `atoms`: the forest's leaves are data inputs of atoms 1 and 2, both in
    // the block's record.
    explicit BLOCK_ENV(const char* type, bool atoms = false) {
        make_graph(kNodes);
        DYGR_ROUTE_INFO* route = env->die->get_route_info();
        name_elements(0, 1, 1, env->place_gid(1, 1, 0));
        if (atoms) {
            DYGR_PLACE_INFO* place = env->die->get_place_info();
            std::vector<unsigned> le;
            for (const unsigned gid : place->get_blocks_at_coordinate(1, 1))
                if (place->get_place_block(gid)->get_element_enum() == DEV_ELEMENT_LE && le.size() < 2)
                    le.push_back(gid);
            U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_or_create_instance();
            CDB_ATOM_NODE* nodes[2];
            for (unsigned a = 0; a < 2; ++a) {
                nodes[a] = builder.atom(a + 1, static_cast<CDB_ATOM_TYPE>(0));
                const DYGR_PLACE_BLOCK* pb = place->get_place_block(le[a]);
                m->set_location(a + 1, GEN_COORD(pb->get_x(), pb->get_y(), pb->get_z(), 0));
            }
            for (unsigned i = kNodes / 4 + 1; i < kNodes; ++i) {
                const unsigned short index = static_cast<unsigned short>(i / 2);
                u2test::NETLIST_BUILDER::iterm(nodes[i % 2], kDatain, index);
                route->set_block_port_info(env->route_gid(DEV_ELEMENT_LOCAL, i), le[i % 2], kDatain, index);
            }
            for (unsigned a = 0; a < 2; ++a)
                for (unsigned short u = 0; u < kUnreachedPerAtom; ++u)
                    u2test::NETLIST_BUILDER::iterm(nodes[a], kUnreached, u);
            attach_atoms();
        }
        add_tree(0);
        make_device(type, "BLK", 1);
        device->add_uid_mapping(BCM_SYMBOL("BLK"), 1, 1, 0);
        finish();
    }
    U2B2_CONFIG* record(U2B2_CONFIG_CREATOR_MODULE& creator) { return make_record(creator, "BLK", 1, 2); }
};

void BM_BareWalk(benchmark::State& state) {
    BLOCK_ENV b("cc_dcm_io_b_0");
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE creator;
    U2B2_CONFIG* r = b.record(creator);
    NULL_VISITOR visitor;
    for (auto _ : state) {
        b.walker->prepare_to_walk_block(r, &b.entry, b.device.get());
        b.walker->walk_intrablock_routing_from_toplevel_port(r, &b.entry, b.device.get(), "INPUT", "clkin", &visitor);
    }
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMicrosecond);

void BM_DcmPopulate(benchmark::State& state) {
    BLOCK_ENV b("cc_dcm_io_b_0");
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE creator;
    U2B2_CONFIG* r = b.record(creator);
    for (auto _ : state) creator.populate_config(r, &b.entry, b.device.get());
}
BENCHMARK(BM_DcmPopulate)->Unit(benchmark::kMicrosecond);

void BM_HssiPopulate(benchmark::State& state) {
    BLOCK_ENV b("hssi_tile");
    U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE creator;
    U2B2_CONFIG* r = b.record(creator);
    for (auto _ : state) creator.populate_config(r, &b.entry, b.device.get());
}
BENCHMARK(BM_HssiPopulate)->Unit(benchmark::kMicrosecond);

void BM_DcmTopLevelMap(benchmark::State& state) {
    BLOCK_ENV b("cc_dcm_io_b_0", true);
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE creator;
    U2B2_CONFIG* r = b.record(creator);
    creator.populate_config(r, &b.entry, b.device.get());
    for (auto _ : state) {
        U2B2_PORT_MAP_DB db;
        creator.port_map_top_level(&db, r, b.chip.get());
        benchmark::DoNotOptimize(db);
    }
    state.counters["ports"] = static_cast<double>(b.walker->get_top_level_port_map("BLK").count());
}
BENCHMARK(BM_DcmTopLevelMap)->Unit(benchmark::kMicrosecond);

// The block's maps as bare calls: every port of `walker`'s top-level map
// mapped with get_port_id on prepared names and logical ports, then every
// port it left unmapped unmapped.
void bare_map_calls(benchmark::State& state, const BLOCK_ENV& b, U2B2_BLC_WALKER& walker) {
    std::vector<std::pair<U2B2_LOGICAL_PORT, BCM_SYMBOL>> prepared;
    const U2B2_TOP_LEVEL_PORT_MAP& map = walker.get_top_level_port_map("BLK");
    for (auto it = map.begin(); !it.is_end(); ++it)
        prepared.emplace_back(U2B2_LOGICAL_PORT(it.get_key()), BCM_SYMBOL(it.get_value()));
    std::vector<U2B2_LOGICAL_PORT> unmapped;
    U2B2_ATOM_PORT_SET set = walker.get_unmapped_logical_ports("BLK");
    for (auto it = set.begin(); !it.is_end(); ++it) unmapped.emplace_back(it.get_key());
    const BCM_HPATH* path = b.device->get_path("BLK");
    for (auto _ : state) {
        U2B2_PORT_MAP_DB db;
        for (const auto& p : prepared) db.map(p.first, b.device->get_port_id(path, p.second), kTop);
        for (const U2B2_LOGICAL_PORT& p : unmapped) db.unmap(p);
        benchmark::DoNotOptimize(db);
    }
    state.counters["ports"] = static_cast<double>(prepared.size());
    state.counters["unmaps"] = static_cast<double>(unmapped.size());
}

void BM_BareMapCalls(benchmark::State& state) {
    BLOCK_ENV b("cc_dcm_io_b_0", true);
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE creator;
    U2B2_CONFIG* r = b.record(creator);
    creator.populate_config(r, &b.entry, b.device.get());
    bare_map_calls(state, b, *b.walker);
}
BENCHMARK(BM_BareMapCalls)->Unit(benchmark::kMicrosecond);

// The transceiver tile's top-level maps (maps, the walker's unmaps and the
// unmaps of the connected ports left) against the same get_port_id, map and
// unmap calls made alone with prepared names and logical ports.
void BM_HssiTopLevelMap(benchmark::State& state) {
    BLOCK_ENV b("hssi_tile", true);
    U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE creator;
    U2B2_CONFIG* r = b.record(creator);
    creator.populate_config(r, &b.entry, b.device.get());
    for (auto _ : state) {
        U2B2_PORT_MAP_DB db;
        creator.port_map_top_level(&db, r, b.chip.get());
        benchmark::DoNotOptimize(db);
    }
}
BENCHMARK(BM_HssiTopLevelMap)->Unit(benchmark::kMicrosecond);

void BM_HssiBareMapCalls(benchmark::State& state) {
    BLOCK_ENV b("hssi_tile", true);
    U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE creator;
    U2B2_CONFIG* r = b.record(creator);
    creator.populate_config(r, &b.entry, b.device.get());
    // The creator's walkers are its own: the same walk by a walker of the bench gives the same tables.
    U2B2_BLC_WALKER walker;
    NULL_VISITOR visitor;
    walker.prepare_to_walk_block(r, &b.entry, b.device.get());
    walker.walk_intrablock_routing_from_toplevel_port(r, &b.entry, b.device.get(), "INPUT", "clkin", &visitor);
    bare_map_calls(state, b, walker);
}
BENCHMARK(BM_HssiBareMapCalls)->Unit(benchmark::kMicrosecond);

// 10^3 blocks of one type at once, each at a top-level block of its own
// outside the test graph's grid (x 200 + i) with a forest of 10^3 elements
// from its input clkin (named as in BLOCK_ENV): the creators' populate of
// every block against one bare walk of every block by the same walker.
constexpr unsigned kBlocks = 1000;
constexpr unsigned kAtomsPerBlock = 8;

class MANY_BLOCKS_ENV : public ENV_BASE {
public:
    // `atoms`: each block's forest leaves are data inputs of eight atoms of
    // its own, each at a sub-block of the block (z 1 to 8), in the block's
    // record (a walk marks every input of an atom it reaches: few inputs per
    // atom keep that small).
    explicit MANY_BLOCKS_ENV(const char* type, bool atoms = false) {
        make_graph(kBlocks * kNodes);
        U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_or_create_instance();
        DYGR_ROUTE_INFO* route = env->die->get_route_info();
        DYGR_PLACE_INFO* place = env->die->get_place_info();
        make_device(type, "BLK", kBlocks);
        for (unsigned k = 0; k < kBlocks; ++k) {
            const int x = 200 + static_cast<int>(k);
            const unsigned block = place->add_top_level_block(DEV_ELEMENT_LAB, x, 0, 0);
            device->add_uid_mapping(BCM_SYMBOL(instance("BLK", kBlocks, k)), x, 0, 0);
            const unsigned first = k * kNodes;
            name_elements(first, x, 0, block);
            if (atoms) {
                CDB_ATOM_NODE* nodes[kAtomsPerBlock];
                unsigned subs[kAtomsPerBlock];
                for (unsigned a = 0; a < kAtomsPerBlock; ++a) {
                    const unsigned id = k * kAtomsPerBlock + a + 1;
                    subs[a] = place->add_top_level_block(DEV_ELEMENT_LE, x, 0, static_cast<int>(a + 1));
                    place->get_hierarchy_info()->set_parent(subs[a], block);
                    nodes[a] = builder.atom(id, static_cast<CDB_ATOM_TYPE>(0));
                    m->set_location(id, GEN_COORD(x, 0, static_cast<int>(a + 1), 0));
                }
                for (unsigned i = kNodes / 4 + 1; i < kNodes; ++i) {
                    const unsigned a = i % kAtomsPerBlock;
                    const unsigned short index = static_cast<unsigned short>(i / kAtomsPerBlock);
                    u2test::NETLIST_BUILDER::iterm(nodes[a], kDatain, index);
                    route->set_block_port_info(env->route_gid(DEV_ELEMENT_LOCAL, first + i), subs[a], kDatain, index);
                }
                for (unsigned a = 0; a < kAtomsPerBlock; ++a)
                    for (unsigned short u = 0; u < kUnreachedPerAtom / 4; ++u)
                        u2test::NETLIST_BUILDER::iterm(nodes[a], kUnreached, u);
            }
            add_tree(first);
        }
        if (atoms) attach_atoms();
        finish();
    }
    std::vector<U2B2_CONFIG*> records(U2B2_CONFIG_CREATOR_MODULE& creator) {
        std::vector<U2B2_CONFIG*> out;
        for (unsigned k = 0; k < kBlocks; ++k)
            out.push_back(make_record(creator, instance("BLK", kBlocks, k), k * kAtomsPerBlock + 1, kAtomsPerBlock));
        return out;
    }
};

void BM_ManyBareWalks(benchmark::State& state) {
    MANY_BLOCKS_ENV b("cc_dcm_io_b_0");
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE creator;
    const std::vector<U2B2_CONFIG*> records = b.records(creator);
    NULL_VISITOR visitor;
    for (auto _ : state)
        for (U2B2_CONFIG* r : records) {
            b.walker->prepare_to_walk_block(r, &b.entry, b.device.get());
            b.walker->walk_intrablock_routing_from_toplevel_port(r, &b.entry, b.device.get(), "INPUT", "clkin",
                                                                 &visitor);
        }
    state.counters["blocks"] = static_cast<double>(records.size());
}
BENCHMARK(BM_ManyBareWalks)->Unit(benchmark::kMillisecond);

void BM_ManyDcmPopulate(benchmark::State& state) {
    MANY_BLOCKS_ENV b("cc_dcm_io_b_0");
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE creator;
    const std::vector<U2B2_CONFIG*> records = b.records(creator);
    for (auto _ : state)
        for (U2B2_CONFIG* r : records) creator.populate_config(r, &b.entry, b.device.get());
}
BENCHMARK(BM_ManyDcmPopulate)->Unit(benchmark::kMillisecond);

void BM_ManyHssiPopulate(benchmark::State& state) {
    MANY_BLOCKS_ENV b("hssi_tile");
    U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE creator;
    const std::vector<U2B2_CONFIG*> records = b.records(creator);
    for (auto _ : state)
        for (U2B2_CONFIG* r : records) creator.populate_config(r, &b.entry, b.device.get());
}
BENCHMARK(BM_ManyHssiPopulate)->Unit(benchmark::kMillisecond);

// Every block's maps of both kinds over the 10^3 blocks (each 749 mapped
// atom ports and 32 unmapped ones) against the same get_port_id, map and unmap calls made
// alone with prepared names and logical ports.
template <class CREATOR>
void many_maps(benchmark::State& state, const char* type) {
    MANY_BLOCKS_ENV b(type, true);
    CREATOR creator;
    const std::vector<U2B2_CONFIG*> records = b.records(creator);
    for (U2B2_CONFIG* r : records) creator.populate_config(r, &b.entry, b.device.get());
    for (auto _ : state) {
        U2B2_PORT_MAP_DB db;
        for (U2B2_CONFIG* r : records) {
            creator.port_map_timing(&db, r, b.chip.get());
            creator.port_map_top_level(&db, r, b.chip.get());
        }
        benchmark::DoNotOptimize(db);
    }
}

void BM_ManyDcmMaps(benchmark::State& state) { many_maps<U2B2_XJ_DCM_CONFIG_CREATOR_MODULE>(state, "cc_dcm_io_b_0"); }
BENCHMARK(BM_ManyDcmMaps)->Unit(benchmark::kMillisecond);

void BM_ManyHssiMaps(benchmark::State& state) { many_maps<U2B2_XJ_HSSI_CONFIG_CREATOR_MODULE>(state, "hssi_tile"); }
BENCHMARK(BM_ManyHssiMaps)->Unit(benchmark::kMillisecond);

// The bare calls of the blocks' maps: every walked port mapped in the top
// level map, and with `timing` in the timing map too (the clock creator
// maps both kinds; the transceiver creator, with timing maps disabled by
// default, the top level only), and the ports the walks touched but left
// unmapped (the atoms' unreached inputs) unmapped. The tables are those of
// the bundle's walker after the clock
// creator's walks: the transceiver creator's walkers, over the same forests
// from the same port, hold the same.
void bare_many_map_calls(benchmark::State& state, bool timing_maps) {
    MANY_BLOCKS_ENV b("cc_dcm_io_b_0", true);
    U2B2_XJ_DCM_CONFIG_CREATOR_MODULE creator;
    const std::vector<U2B2_CONFIG*> records = b.records(creator);
    struct PREPARED {
        const BCM_HPATH* path;
        std::vector<std::pair<U2B2_LOGICAL_PORT, BCM_SYMBOL>> maps;
        std::vector<U2B2_LOGICAL_PORT> unmaps;
    };
    std::vector<PREPARED> prepared;
    for (U2B2_CONFIG* r : records) {
        creator.populate_config(r, &b.entry, b.device.get());
        const std::string block = r->get_hpath()->get_cname();
        PREPARED p{b.device->get_path(block), {}, {}};
        const U2B2_TOP_LEVEL_PORT_MAP& map = b.walker->get_top_level_port_map(block);
        for (auto it = map.begin(); !it.is_end(); ++it)
            p.maps.emplace_back(U2B2_LOGICAL_PORT(it.get_key()), BCM_SYMBOL(it.get_value()));
        U2B2_ATOM_PORT_SET set = b.walker->get_unmapped_logical_ports(block);
        for (auto it = set.begin(); !it.is_end(); ++it) p.unmaps.emplace_back(it.get_key());
        prepared.push_back(std::move(p));
    }
    const U2B2_PORT_MAP_TYPE_ENUM timing = static_cast<U2B2_PORT_MAP_TYPE_ENUM>(0);
    std::size_t ports = 0;
    std::size_t unmaps = 0;
    for (const PREPARED& p : prepared) {
        ports += p.maps.size();
        unmaps += p.unmaps.size();
    }
    for (auto _ : state) {
        U2B2_PORT_MAP_DB db;
        for (const PREPARED& p : prepared) {
            if (timing_maps)
                for (const auto& m : p.maps) db.map(m.first, b.device->get_port_id(p.path, m.second), timing);
            for (const auto& m : p.maps) db.map(m.first, b.device->get_port_id(p.path, m.second), kTop);
            for (const U2B2_LOGICAL_PORT& u : p.unmaps) db.unmap(u);
        }
        benchmark::DoNotOptimize(db);
    }
    state.counters["ports"] = static_cast<double>(ports);
    state.counters["unmaps"] = static_cast<double>(unmaps);
}

void BM_ManyBareMapCalls(benchmark::State& state) { bare_many_map_calls(state, true); }
BENCHMARK(BM_ManyBareMapCalls)->Unit(benchmark::kMillisecond);

void BM_ManyBareTopLevelMapCalls(benchmark::State& state) { bare_many_map_calls(state, false); }
BENCHMARK(BM_ManyBareTopLevelMapCalls)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("clock-tile populate (10^3 edges) vs one bare walk", "BM_DcmPopulate", "BM_BareWalk", 3.0);
        r.print_ratio("transceiver populate (10^3 edges) vs one bare walk", "BM_HssiPopulate", "BM_BareWalk", 3.0);
        r.print_ratio("clock-tile top-level map and unmaps vs the bare get_port_id, map and unmap calls",
                      "BM_DcmTopLevelMap", "BM_BareMapCalls", 2.0);
        r.print_ratio("transceiver top-level map and unmaps vs the bare get_port_id, map and unmap calls",
                      "BM_HssiTopLevelMap", "BM_HssiBareMapCalls", 2.0);
        r.print_ratio("10^3 clock tiles' populate (10^3 edges each) vs one bare walk of each", "BM_ManyDcmPopulate",
                      "BM_ManyBareWalks", 3.0);
        r.print_ratio("10^3 transceiver blocks' populate (10^3 edges each) vs one bare walk of each",
                      "BM_ManyHssiPopulate", "BM_ManyBareWalks", 3.0);
        r.print_ratio("10^3 clock tiles' maps of both kinds vs the bare get_port_id, map and unmap calls",
                      "BM_ManyDcmMaps", "BM_ManyBareMapCalls", 2.0);
        r.print_ratio("10^3 transceiver blocks' top-level maps and unmaps vs the bare get_port_id, map and unmap calls",
                      "BM_ManyHssiMaps", "BM_ManyBareTopLevelMapCalls", 2.0);
    });
}
