// query_wire_delay and query_switch_delay on a delay model of 10^6 routing
// nodes over its synthetic graph, against a plain array lookup of the same
// delays in the same (random) order from the same input (a gid; a pair of
// gids), and against the same lookups behind a call that is not inlined
// (no goal: what a query costs beyond its call); also the heap allocations
// per query, which should be none. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "dygr_query_model.h"
#include "vx_bench_allocations.h"
#include "vx_bench_ratio.h"

namespace {

constexpr CDB_PWR_TILE_SETTING_ENUM S0 = CDB_PWR_TILE_SETTING_MAX_SETTING;
constexpr CDB_PWR_TILE_SETTING_ENUM S1 = CDB_PWR_TILE_SETTING_LOW_POWER;
constexpr unsigned NUM_QUERIES = 1u << 20;
constexpr int LAB_CLASSES = 100, LOCAL_CLASSES = 50;
// Regular edges per node (every kind keeps the default of the shape).
constexpr unsigned EDGES = 2;
static_assert(EDGES == 2, "the switch baseline picks one of two edges");

DYGR_GRAPH_SHAPE shape() { return dygrtest::million_node_shape(); }

DYGR_MULTI_DELAY_ID_PAIR ids(int16_t rise, int16_t fall) {
    DYGR_MULTI_DELAY_ID_PAIR p;
    p[S0] = DYGR_DELAY_ID_PAIR(rise, fall);
    return p;
}

// The model: RC elements for LAB_LINE and LOCAL (their classes by node
// index), an ID element for LE_BUFFER (1000 groups), a constant one for
// WIRE_MUX; switches RC between the RC types, GID from LE_BUFFER, RE else.
struct FIXTURE {
    FIXTURE() : model(shape()) {
        if (!model.load_graph()) std::abort();
        DYGR_FITTER_DELAY_INFO_BODY& b = model.body();
        std::vector<int32_t> lookup(1000);
        for (int i = 0; i < 1000; ++i) lookup[i] = 20 + i;
        b.set_switch_delay_lookup(lookup);
        const DEV_ROUTING_SWITCH_ENUM driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(30);
        auto rc_element = [&](DEV_ELEMENT_ENUM type, unsigned count, int classes, int first_class) {
            DYGR_FITTER_DELAY_ELEMENT* e = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_RC, type);
            b.add_fitter_delay_element(e);
            e->set_maximum_length(8);
            e->set_average_linear_delays(DYGR_DELAY(1e-9f, 1e-9f), S0);
            std::vector<int16_t> wcids(count);
            for (unsigned i = 0; i < count; ++i) wcids[i] = static_cast<int16_t>(first_class + i % classes);
            e->cast_to_rc_pattern()->set_vec_of_wire_class_id(wcids);
            for (int c = 0; c < classes; ++c)
                e->cast_to_rc_pattern()->add_simple_delays(4, driver, 1.0f + c, DYGR_DELAY(1e-10f * (c + 1), 2e-10f),
                                                           static_cast<int16_t>(first_class + c), S0, false);
        };
        rc_element(DEV_ELEMENT_LAB_LINE, 400000, LAB_CLASSES, 0);
        rc_element(DEV_ELEMENT_LOCAL, 300000, LOCAL_CLASSES, 1000);
        DYGR_FITTER_DELAY_ELEMENT* le =
            DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ID, DEV_ELEMENT_LE_BUFFER);
        b.add_fitter_delay_element(le);
        le->set_average_linear_delays(DYGR_DELAY(3e-10f, 3e-10f), S0);
        DYGR_FITTER_DELAY_ELEMENT_ID* id = le->cast_to_id_pattern();
        for (int g = 0; g < 1000; ++g) {
            id->add_new_group_id();
            id->add_simple_delays(g, DYGR_DELAY(1e-11f * (g + 1), 2e-11f), S0);
        }
        for (unsigned i = 0; i < 200000; ++i) id->add_gid_to_group_id(model.gid(DEV_ELEMENT_LE_BUFFER, i), static_cast<int>(i % 1000));
        DYGR_FITTER_DELAY_ELEMENT* mux =
            DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_WIRE_MUX);
        b.add_fitter_delay_element(mux);
        mux->set_average_linear_delays(DYGR_DELAY(5e-11f, 5e-11f), S0);

        const DEV_ELEMENT_ENUM types[] = {DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LOCAL, DEV_ELEMENT_LE_BUFFER,
                                          DEV_ELEMENT_WIRE_MUX};
        DYGR_FITTER_DELAY_INFO_BODY::SWITCH_TYPE_MAP sampling;
        int next_id = 0;
        for (DEV_ELEMENT_ENUM from : types)
            for (DEV_ELEMENT_ENUM to : types) {
                sampling[DYGR_ELEM_PAIR(from, to)] = from == DEV_ELEMENT_LE_BUFFER ? DYGR_SWITCH_SAMPLING_TYPE_GID
                                                     : (from == DEV_ELEMENT_LAB_LINE && to == DEV_ELEMENT_LOCAL)
                                                         ? DYGR_SWITCH_SAMPLING_TYPE_RC
                                                         : DYGR_SWITCH_SAMPLING_TYPE_RE;
                DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY p;
                p.delay_id = ids(static_cast<int16_t>(next_id % 1000), static_cast<int16_t>((next_id + 1) % 1000));
                ++next_id;
                b.add_switch_property(from, to, p);
            }
        b.set_elem_pair_switch_type_map(sampling);
        for (int s = 0; s < LAB_CLASSES; ++s)
            for (int d = 0; d < LOCAL_CLASSES; ++d)
                b.add_rc_based_switch_property(static_cast<int16_t>(s), static_cast<int16_t>(1000 + d),
                                               ids(static_cast<int16_t>((s * 7 + d) % 1000), static_cast<int16_t>(d)));
        // Every first edge out of an LE_BUFFER node has a gid-based switch.
        const DYGR_ROUTE_INFO& route = model.route();
        for (unsigned i = 0; i < 200000; ++i) {
            const unsigned g = model.gid(DEV_ELEMENT_LE_BUFFER, i);
            b.add_gid_based_switch_property(g, route.get_route_element(g)->get_fanout_incl_purely_redundant_edges(0),
                                            ids(static_cast<int16_t>(i % 1000), static_cast<int16_t>((i + 3) % 1000)));
        }
        b.set_data_loaded(true);
        b.load_delay_query_data(true);

        // Random nodes, and a random regular edge out of each.
        const unsigned n = static_cast<unsigned>(route.get_element_list()->size());
        unsigned h = 12345;
        for (unsigned q = 0; q < NUM_QUERIES; ++q) {
            h = h * 1664525u + 1013904223u;
            const unsigned from = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | (h >> 8) % n;
            const DYGR_ROUTE_ELEMENT* re = route.get_route_element(from);
            const unsigned edge = h % re->get_first_purely_redundant_edge();
            wires.push_back(from);
            switches.push_back({from, re->get_fanout_incl_purely_redundant_edges(static_cast<int>(edge))});
        }
        // The baselines' arrays: the same answers, one per node, and per node
        // its regular edges with their fanout gids, where the baseline finds
        // the edge of a (from, to) pair.
        wire_delays.resize(n);
        switch_delays.resize(static_cast<std::size_t>(n) * EDGES);
        for (unsigned i = 0; i < n; ++i) {
            const unsigned gid = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | i;
            wire_delays[i] = b.query_wire_delay(gid, S0);
            const DYGR_ROUTE_ELEMENT* re = route.get_route_element(gid);
            for (int e = 0; e < re->get_first_purely_redundant_edge(); ++e) {
                const unsigned to = re->get_fanout_incl_purely_redundant_edges(e);
                switch_delays[static_cast<std::size_t>(i) * EDGES + e] = {to, b.query_switch_delay(gid, to, S1, S0)};
            }
        }
    }

    struct SWITCH_QUERY {
        unsigned from, to;
    };
    struct EDGE_DELAY {
        unsigned to = DEV_ILLEGAL_GLOBAL_ID;
        DYGR_DELAY delay;
    };

    dygrtest::QUERY_MODEL model;
    std::vector<unsigned> wires;
    std::vector<SWITCH_QUERY> switches;
    std::vector<DYGR_DELAY> wire_delays;
    std::vector<EDGE_DELAY> switch_delays;
};

FIXTURE& fixture() {
    static FIXTURE* f = new FIXTURE();  // left to the process's end: freeing 10^6 nodes is not measured
    return *f;
}

std::size_t g_wire_allocations = 0, g_switch_allocations = 0, g_wire_queries = 0, g_switch_queries = 0;

// Sums the rise delays that `query` answers for every query of the list, an
// iteration each pass; the heap allocations of all passes go to *allocations,
// the number of queries answered to *count.
template <class QUERIES, class QUERY>
void run_queries(benchmark::State& state, const QUERIES& queries, QUERY query, std::size_t* allocations = nullptr,
                 std::size_t* count = nullptr) {
    const std::size_t before = g_vx_bench_allocations;
    for (auto _ : state) {
        float sum = 0;
        for (const auto& q : queries) sum += query(q).rise_delay;
        benchmark::DoNotOptimize(sum);
    }
    if (allocations) *allocations = g_vx_bench_allocations - before;
    if (count) *count = static_cast<std::size_t>(state.iterations()) * queries.size();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * NUM_QUERIES);
}

unsigned node_index(unsigned gid) { return gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK; }

void BM_QueryWireDelay(benchmark::State& state) {
    const FIXTURE& f = fixture();
    run_queries(state, f.wires, [&](unsigned gid) { return f.model.fdi.query_wire_delay(gid, S0); }, &g_wire_allocations,
                &g_wire_queries);
}

void BM_WireDelayArray(benchmark::State& state) {
    const FIXTURE& f = fixture();
    run_queries(state, f.wires, [&](unsigned gid) { return f.wire_delays[node_index(gid)]; });
}

void BM_QuerySwitchDelay(benchmark::State& state) {
    const FIXTURE& f = fixture();
    run_queries(state, f.switches,
                [&](const FIXTURE::SWITCH_QUERY& s) { return f.model.fdi.query_switch_delay(s.from, s.to, S1, S0); },
                &g_switch_allocations, &g_switch_queries);
}

// The answer of each query read from a plain array: the from node's edges,
// the one that leads to the to node.
void BM_SwitchDelayArray(benchmark::State& state) {
    const FIXTURE& f = fixture();
    run_queries(state, f.switches, [&](const FIXTURE::SWITCH_QUERY& s) {
        const FIXTURE::EDGE_DELAY* edges = &f.switch_delays[static_cast<std::size_t>(node_index(s.from)) * EDGES];
        return edges[edges[0].to == s.to ? 0 : 1].delay;
    });
}

// The same two array lookups behind a call that is not inlined, as a query
// is: what is left of a query's cost beyond the call.
__attribute__((noinline)) DYGR_DELAY wire_delay_call(const FIXTURE& f, unsigned gid) {
    return f.wire_delays[node_index(gid)];
}

__attribute__((noinline)) DYGR_DELAY switch_delay_call(const FIXTURE& f, const FIXTURE::SWITCH_QUERY& s) {
    const FIXTURE::EDGE_DELAY* edges = &f.switch_delays[static_cast<std::size_t>(node_index(s.from)) * EDGES];
    return edges[edges[0].to == s.to ? 0 : 1].delay;
}

void BM_WireDelayArrayCall(benchmark::State& state) {
    const FIXTURE& f = fixture();
    run_queries(state, f.wires, [&](unsigned gid) { return wire_delay_call(f, gid); });
}

void BM_SwitchDelayArrayCall(benchmark::State& state) {
    const FIXTURE& f = fixture();
    run_queries(state, f.switches, [&](const FIXTURE::SWITCH_QUERY& s) { return switch_delay_call(f, s); });
}

BENCHMARK(BM_QueryWireDelay);
BENCHMARK(BM_WireDelayArray);
BENCHMARK(BM_WireDelayArrayCall);
BENCHMARK(BM_QuerySwitchDelay);
BENCHMARK(BM_SwitchDelayArray);
BENCHMARK(BM_SwitchDelayArrayCall);

// In the ratio lines' form, so that the runner's summary shows it: heap allocations per query, goal none.
void print_allocations(const char* label, std::size_t allocations, std::size_t queries) {
    const double per_query = queries ? static_cast<double>(allocations) / static_cast<double>(queries) : 0.0;
    std::printf("ratio %-50s %6.2fx (goal = 0) %s\n", label, per_query, allocations == 0 ? "ok" : "MISSED");
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    std::printf("\n%zu nodes, %u queries an iteration\n", fixture().wire_delays.size(), NUM_QUERIES);
    rep.print_ratio("query_wire_delay / array lookup", "BM_QueryWireDelay", "BM_WireDelayArray", 3.0);
    rep.print_ratio("query_switch_delay / array lookup", "BM_QuerySwitchDelay", "BM_SwitchDelayArray", 6.0);
    rep.print_ratio("query_wire_delay / out-of-line array lookup", "BM_QueryWireDelay", "BM_WireDelayArrayCall");
    rep.print_ratio("query_switch_delay / out-of-line array lookup", "BM_QuerySwitchDelay", "BM_SwitchDelayArrayCall");
    print_allocations("query_wire_delay heap allocations per query", g_wire_allocations, g_wire_queries);
    print_allocations("query_switch_delay heap allocations per query", g_switch_allocations, g_switch_queries);
}

}  // namespace

int main(int argc, char** argv) {
    fixture();
    return vx_bench_ratio_main(argc, argv, print_ratios);
}
