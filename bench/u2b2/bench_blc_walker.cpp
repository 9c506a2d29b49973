// The block walker on large forests: building the chip-wide re-gid lookup of a
// 10^6-node forest against filling std::unordered_map<unsigned, VGL::UID32>
// with the same pairs, and whole-forest walks of 10^5 and 10^6 nodes (ten
// times the nodes within eleven times the time).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "u2b2_atom_netlist.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_config.h"
#include "u2b2_test_support.h"
#include "vx_bench_ratio.h"

namespace {

constexpr unsigned kLargeForest = 1000000;

// The walker reaches atoms through the bridge's atom view only.
struct ATOMS_ONLY_BRIDGE : U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL {
    explicit ATOMS_ONLY_BRIDGE(U2B2_NETLIST::NETLIST* atoms) : ATOM_ROUTE_NETLIST_BRIDGE_IMPL(atoms, nullptr) {}
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::OTERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
    U2B2_NETLIST::NODE_PTR get_equivalent_re_node(const U2B2_NETLIST::ITERM_PTR&) const override {
        return U2B2_NETLIST::NODE_PTR();
    }
};

// The test device with enough LOCAL routing elements, each named as a port of
// the LAB at (1, 1), and one forest per size: a tree of fan-out 4 whose root
// is the LAB's interface port "clkin".
class FOREST_ENV {
public:
    explicit FOREST_ENV(unsigned nodes) : nodes(nodes) {
        env.reset(new u2test::DEVICE_ENV(true, static_cast<DEV_FAMILY_ENUM>(41), nodes));
        DYGR_ROUTE_INFO* route = env->die->get_route_info();
        for (unsigned i = 0; i < nodes; ++i) {
            const unsigned gid = env->route_gid(DEV_ELEMENT_LOCAL, i);
            env->die->set_location(gid, 1, 1, 0);
            env->die->set_location_index(gid, static_cast<int>(i));
            route->set_blc_identifiers(DEV_ELEMENT_LOCAL, static_cast<int>(i), DEV_ELEMENT_LAB, "INPUT",
                                       "n[" + std::to_string(i) + "]");
        }
        route->set_blc_icd_port_name(DEV_ELEMENT_LOCAL, 0, DEV_ELEMENT_LAB, "INPUT", "clkin");
        route->set_block_icd_port_gid(env->place_gid(1, 1, 0), "INPUT", "clkin", env->route_gid(DEV_ELEMENT_LOCAL, 0));
        CDB_RE_FOREST* forest = entry.get_blc_re_network();
        forest->add_root(VGL::UID32(env->route_gid(DEV_ELEMENT_LOCAL, 0)));
        for (unsigned i = 1; i < nodes; ++i)
            forest->add_child(VGL::UID32((i - 1) / 4), VGL::UID32(env->route_gid(DEV_ELEMENT_LOCAL, i)));
        manager = U2B2_CFG_DB_MANAGER::create_instance();
        record.reset(new U2B2_CONFIG());
        record->set_hpath(env->bcm_device->get_path("LAB_X1_Y1"));
        record->set_netlist_bridge(&bridge);
    }
    ~FOREST_ENV() {
        record.reset();
        U2B2_CFG_DB_MANAGER::destroy_instance();
    }

    unsigned nodes;
    std::unique_ptr<u2test::DEVICE_ENV> env;
    CDB_CHIP_DB_ENTRY entry{0};
    CDB_ATOM_NETLIST atoms;
    U2B2_NETLIST::ATOM_NETLIST view{&atoms, nullptr};
    ATOMS_ONLY_BRIDGE bridge{&view};
    U2B2_CFG_DB_MANAGER* manager = nullptr;
    std::unique_ptr<U2B2_CONFIG> record;
};

class NULL_VISITOR : public U2B2_BLC_VISITOR {
public:
    void visit_edge(U2B2_CONFIG*, const std::string&, const std::string&, unsigned, const std::string&,
                    const std::string&, unsigned) override {
        ++edges;
    }
    void visit_edge_into_atom(U2B2_CONFIG*, const std::string&, const std::string&, unsigned, DB_INPUT_PORT_TYPE,
                              unsigned short, const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>*) override {}
    void visit_edge_from_atom(U2B2_CONFIG*, const U2B2_NETLIST::U2B2_AUTO_PTR<U2B2_NETLIST::NODE>&,
                              DB_OUTPUT_PORT_TYPE, unsigned short, const std::string&, const std::string&,
                              unsigned) override {}
    unsigned long edges = 0;
};

// The lookup is built by the first walk after a reset; a port the forest does
// not hold walks nothing, so the run times the lookup alone.
void BM_BuildReGidLookup(benchmark::State& state) {
    FOREST_ENV f(kLargeForest);
    U2B2_BLC_WALKER walker;
    NULL_VISITOR visitor;
    for (auto _ : state) {
        walker.reset();
        walker.walk_intrablock_routing_from_toplevel_port(f.record.get(), &f.entry, f.env->bcm_device.get(), "INPUT",
                                                          "none", &visitor);
    }
}
BENCHMARK(BM_BuildReGidLookup)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FillUnorderedMap(benchmark::State& state) {
    std::vector<std::pair<unsigned, VGL::UID32>> pairs;
    for (unsigned i = 0; i < kLargeForest; ++i) pairs.emplace_back(16777216u + i, VGL::UID32(i));
    for (auto _ : state) {
        std::unordered_map<unsigned, VGL::UID32> map;
        for (const auto& p : pairs) map.emplace(p.first, p.second);
        benchmark::DoNotOptimize(map.size());
    }
}
BENCHMARK(BM_FillUnorderedMap)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WalkForest(benchmark::State& state) {
    FOREST_ENV f(static_cast<unsigned>(state.range(0)));
    U2B2_BLC_WALKER walker;
    NULL_VISITOR visitor;
    walker.walk_intrablock_routing_from_toplevel_port(f.record.get(), &f.entry, f.env->bcm_device.get(), "INPUT",
                                                      "none", &visitor);  // builds the lookup
    for (auto _ : state) {
        walker.prepare_to_walk_block(f.record.get(), &f.entry, f.env->bcm_device.get());
        walker.walk_intrablock_routing_from_toplevel_port(f.record.get(), &f.entry, f.env->bcm_device.get(),
                                                          "INPUT", "clkin", &visitor);
    }
    if (visitor.edges != static_cast<unsigned long>(state.iterations()) * (f.nodes - 1))
        state.SkipWithError("the walk did not reach every node");
}
BENCHMARK(BM_WalkForest)->Arg(kLargeForest / 10)->Arg(kLargeForest)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// Debug lines stay off, as in a run without the debug level set.
int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("re-gid lookup of 1e6 nodes vs unordered_map fill", "BM_BuildReGidLookup/iterations:2",
                      "BM_FillUnorderedMap/iterations:2", 1.5);
        r.print_ratio("walk of 1e6 nodes vs 1e5 nodes (linear: 10x nodes)", "BM_WalkForest/1000000/iterations:2",
                      "BM_WalkForest/100000/iterations:2", 11.0);
    });
}
