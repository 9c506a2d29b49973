// The delay builder's frame on a profile die of 10^6 routing elements:
// 20-gid delay trees built, annotated, read and deleted, against allocating
// the same nodes with new and the same Elmore sum over a flat array; the FDI
// cache (kinds 0 and 1, level 7) read, against reading and inflating its
// bytes plus building the same objects (report only: the same bytes inflated
// with the whole-buffer inflater, and the read cache's check against the
// die), and written, against compress2 of the
// same segment bytes plus writing them; the builder's setup (wire types,
// periphery, element table, matrices, connection lookup table, dead nodes,
// validity) against one plain walk of every non-redundant edge reading the
// target's type and the edge's driver type, and its heap against one lookup
// record per element; sampling paths through the lookup table against the
// same links followed through flat arrays; classifying every node of the rc
// rows by RC against a plain loop reading what the RC lookup reads; node
// sampling replayed from the FDI cache against the fresh stage, with the
// same delay-model text (the goal line: the two stages interleaved, each on
// a builder of its own set up alike, on the thread's CPU clock), and (report
// only) the two runs apart, their page faults and the replay's floor, the delay
// trees of the cached constant and id paths alone; compressing the switch delays of a built sample model against
// putting the same rounded values into a std::set per resolution; the whole
// build against the plain edge walk and against 2x10^5 elements a second,
// the whole build replayed from its cache against the fresh one, with the
// same delay-model text, and the heap the build keeps beyond the die against
// the per-element records it keeps (connection record and its cache copy,
// driver record, wire-class id) allocated alike; the wire-class sweep of a
// builder run up to its periphery stage (FDI cache off) against walking the
// same rc nodes' edges and counting their wcid pairs into a
// std::unordered_map. Report only: generating the die, the search time of the
// characteristic switch experiments, and the floor under the fresh build's
// cache write (compress2 at level 7 of the cache segment it wrote).
// Ratios at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagpost.h"
#include "dygr_builder_stage_access.h"
#include "dygr_builder_test_support.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_fitter_delay_info_parser.h"
#include "dygr_syntax.h"
#include "startupopts.h"
#include "dygr_tim_interface.h"
#include "rcmodeler.h"
#include "spiceengine.h"
#include "vx_bench_ratio.h"
#include "vx_bench_text_reader.h"

namespace {

const int k_family = 6;
const int k_path_length = 20;
const int k_paths = 200;

// The grid of about 10^6 elements.
int grid_side() {
    for (int n = 16;; n += 2)
        if (dygr_profile_die(k_family, n, n).elements.size() >= 1000000) return n;
}

struct FIXTURE {
    FIXTURE() {
        const int n = grid_side();
        dygrtest::PROFILE_OPTIONS o;
        o.family = k_family;
        o.nx = o.ny = n;
        const auto start = std::chrono::steady_clock::now();
        tables = dygr_profile_die(k_family, n, n);
        const long long before = MEM_MANAGER::current_total_memory();
        // Its element types name their blocks, as a sample device's do (the LAB's own lines lie inside it).
        device.reset(new dygrtest::PROFILE_DEVICE(o, tables, k_family));
        die_bytes = static_cast<double>(MEM_MANAGER::current_total_memory() - before);
        generate_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!device->ready()) std::abort();
        elements = device->die()->get_route_info()->get_element_list()->size();
        tim.reset(new DYGR_TIM_INTERFACE(device->device(), false));
        make_paths();
        make_cache();
    }

    // Paths of 20 gids: a source, then wire after wire along first fanouts of the same type.
    void make_paths() {
        const DYGR_ROUTE_INFO* routes = device->die()->get_route_info();
        const unsigned sources = routes->get_num_element(DEV_ELEMENT_LE_BUFFER);
        for (unsigned s = 0; s < sources && paths.size() < k_paths; s += 7) {
            std::vector<unsigned> path{routes->get_global_id(DEV_ELEMENT_LE_BUFFER, s)};
            while (path.size() < k_path_length) {
                const DYGR_ROUTE_ELEMENT* re = routes->get_route_element(path.back());
                unsigned next = DEV_ILLEGAL_GLOBAL_ID;
                for (int e = 0; e < re->get_first_purely_redundant_edge(); ++e) {
                    const unsigned f = re->get_fanout_incl_purely_redundant_edges(e);
                    const DEV_ELEMENT_ENUM t = routes->get_route_element(f)->get_element_enum();
                    if (t == DEV_ELEMENT_H4 || t == DEV_ELEMENT_V4 || t == DEV_ELEMENT_H24) {
                        next = f;
                        if (path.size() > 1 && t == re->get_element_enum()) break;
                    }
                }
                if (next == DEV_ILLEGAL_GLOBAL_ID) break;
                path.push_back(next);
            }
            if (path.size() == k_path_length) paths.push_back(path);
        }
        if (paths.empty()) std::abort();
    }

    void make_cache() {
        cache.reset(new DYGR_FDI_CACHE());
        cache->set_die_info(device->die());
        auto* prep = new DYGR_FDI_PREPARATION_DATA();
        prep->set_wire_type(std::vector<int32_t>(DEV_ELEMENT_MAX, 1));
        std::vector<VTL_BOOL_VECTOR> matrix(DEV_ELEMENT_MAX, VTL_BOOL_VECTOR(DEV_ELEMENT_MAX));
        for (int i = 0; i < DEV_ELEMENT_MAX; i += 3) matrix[i].set((i * 7) % DEV_ELEMENT_MAX);
        prep->set_chip_conn_matrix(matrix);
        prep->set_periphery_conn_matrix(matrix);
        cache->add_object(prep);
        auto* graph = new DYGR_FDI_CONNECTIVITY_GRAPH();
        graph->set_connection_lookup(lookup_rows());
        graph->set_num_dead_nodes(std::vector<int32_t>(graph->get_connection_lookup().size(), 0));
        cache->add_object(graph);
        cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PREPARATION_DATA);
        cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH);
        archive = device->archive_path();
        if (!cache->write_data_to_pdb()) std::abort();
        const std::string image = vx_bench_read_bytes(archive.c_str());
        payload = pdb_segment_payload(std::vector<unsigned char>(image.begin(), image.end()),
                                      PDB_DDB_SEG_BASE::s_segment_info, "_fdi_cache");
    }

    // One connection record per routing element, one row per element type.
    std::vector<std::vector<connection_lookup>> lookup_rows() const {
        const DYGR_ROUTE_INFO* routes = device->die()->get_route_info();
        std::vector<std::vector<connection_lookup>> rows;
        for (int t = 1; t < DEV_ELEMENT_MAX; ++t) {
            const unsigned count = routes->get_num_element(static_cast<DEV_ELEMENT_ENUM>(t));
            if (count == 0) continue;
            std::vector<connection_lookup> row(count);
            for (unsigned k = 0; k < count; ++k) {
                const unsigned gid = routes->get_global_id(static_cast<DEV_ELEMENT_ENUM>(t), k);
                const DYGR_ROUTE_ELEMENT* re = routes->get_route_element(gid);
                row[k].fanin = DEV_ILLEGAL_GLOBAL_ID;
                row[k].fanout = re->get_num_edges() ? re->get_fanout_incl_purely_redundant_edges(0) : DEV_ILLEGAL_GLOBAL_ID;
                row[k].valid = re->get_num_edges() != 0;
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    DYGR_DIE_TABLES tables;
    std::unique_ptr<dygrtest::PROFILE_DEVICE> device;
    std::unique_ptr<DYGR_TIM_INTERFACE> tim;
    std::unique_ptr<DYGR_FDI_CACHE> cache;
    std::vector<std::vector<unsigned>> paths;
    std::string archive;
    std::vector<unsigned char> payload;
    std::size_t elements = 0;
    double generate_seconds = 0;
    double die_bytes = 0;
};

FIXTURE& fixture() {
    static FIXTURE* f = new FIXTURE();
    return *f;
}

void BM_DelayTrees(benchmark::State& state) {
    FIXTURE& f = fixture();
    for (auto _ : state) {
        float sum = 0;
        for (const std::vector<unsigned>& path : f.paths) {
            s_tim_delay_tree_node* root = f.tim->build_delay_tree(path);
            f.tim->annotate_delay_tree(root, 0);
            sum += f.tim->get_sink_delay(root).rise_delay;
            for (int k = 1; k <= k_path_length; ++k) sum += f.tim->get_nth_router_node_delay(root, k, false).rise_delay;
            DYGR_TIM_INTERFACE::delete_delay_tree(root);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.paths.size()));
}

// The floor: the same number of nodes allocated with new, the same Elmore sum
// over flat arrays of each node's resistance, capacitance and intrinsic delay.
struct FLAT_NODE {
    unsigned gid;
    FLAT_NODE* parent;
    float rise;
};

void BM_FlatElmore(benchmark::State& state) {
    FIXTURE& f = fixture();
    const DYGR_ROUTE_TIMING_INFO* timing = f.device->die()->get_route_timing_info();
    const NLSPC_ENGINE* engine = NLSPC_ENGINE::get_nlspc_engine(0);
    std::vector<double> r(k_path_length + 2), c(k_path_length + 2), intrinsic(k_path_length + 2);
    for (auto _ : state) {
        float sum = 0;
        for (const std::vector<unsigned>& path : f.paths) {
            std::vector<FLAT_NODE*> nodes;
            nodes.push_back(new FLAT_NODE{0, nullptr, 0});
            for (std::size_t k = 0; k < path.size(); ++k) {
                const DYGR_ROUTE_TIMING_NODE* tn = timing->get_timing_node(path[k]);
                r[k + 1] = tn->get_length() * static_cast<double>(tn->get_resistance_per_micron());
                c[k + 1] = tn->get_length() * static_cast<double>(tn->get_capacitance_per_micron()) * 1e-15 +
                           engine->get_input_capacitance_for_driver(tn->get_driver_type(0), 1, 0);
                intrinsic[k + 1] = TAPI_ADVANCED_SPICE_RC::switch_delay(tn->get_driver_type(0));
                nodes.push_back(new FLAT_NODE{path[k], nodes.back(), 0});
            }
            nodes.push_back(new FLAT_NODE{1, nodes.back(), 0});
            r[path.size() + 1] = 0;
            c[path.size() + 1] = 2e-15;
            intrinsic[path.size() + 1] = 15e-12;
            double below = 0;
            std::vector<double> down(nodes.size());
            for (std::size_t k = nodes.size(); k-- > 1;) {
                below += c[k];
                down[k] = below;
            }
            double arrival = 0;
            for (std::size_t k = 1; k < nodes.size(); ++k) {
                arrival += intrinsic[k] + r[k] * down[k];
                nodes[k]->rise = static_cast<float>(arrival);
                sum += nodes[k]->rise;
            }
            for (FLAT_NODE* n : nodes) delete n;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.paths.size()));
}

void BM_CacheRead(benchmark::State& state) {
    FIXTURE& f = fixture();
    for (auto _ : state) {
        std::unique_ptr<DYGR_FDI_CACHE> cache(DYGR_FDI_CACHE::read_checked(f.archive, f.device->die()));
        if (!cache) std::abort();
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
}

void BM_CacheReadAndInflate(benchmark::State& state) {
    vx_bench_read_and_inflate(state, fixture().archive, PDB_DDB_SEG_BASE::s_segment_info, "_fdi_cache");
}

// Report only: the file read and inflated with the whole-buffer inflater
// that archive reads use by default (on these fixed-size connection records
// slower than zlib's streamed inflate, which the cache read uses), and the
// read cache checked against the die (the die it was made for: a walk of
// every element and edge of this one for its digests; then every gid it
// holds), a part of the read beyond the floor.
void BM_CacheReadAndWholeBufferInflate(benchmark::State& state) {
    vx_bench_read_and_inflate(state, fixture().archive, PDB_DDB_SEG_BASE::s_segment_info, "_fdi_cache",
                              PDB_INFLATE_AS_READ);
}

void BM_CacheCheckAgainstDie(benchmark::State& state) {
    FIXTURE& f = fixture();
    std::unique_ptr<DYGR_FDI_CACHE> cache(DYGR_FDI_CACHE::read_checked(f.archive, f.device->die()));
    if (!cache) std::abort();
    for (auto _ : state) {
        const std::string why = cache->check_against_die(f.device->die());
        if (!why.empty()) std::abort();
        benchmark::DoNotOptimize(why.data());
    }
}

// Building the same objects in memory: copies of the two objects' tables.
void BM_CacheBuildObjects(benchmark::State& state) {
    FIXTURE& f = fixture();
    const DYGR_FDI_PREPARATION_DATA* prep =
        f.cache->get_objects(DYGR_FDI_CACHE_TYPE_PREPARATION_DATA)[0]->cast_to_preparation_data();
    const DYGR_FDI_CONNECTIVITY_GRAPH* graph =
        f.cache->get_objects(DYGR_FDI_CACHE_TYPE_CONNECTIVITY_GRAPH)[0]->cast_to_connectivity_graph();
    for (auto _ : state) {
        std::unique_ptr<DYGR_FDI_CACHE> cache(new DYGR_FDI_CACHE());
        auto* p = new DYGR_FDI_PREPARATION_DATA();
        p->set_wire_type(prep->get_wire_type());
        p->set_chip_conn_matrix(prep->get_chip_conn_matrix());
        p->set_periphery_conn_matrix(prep->get_periphery_conn_matrix());
        cache->add_object(p);
        auto* g = new DYGR_FDI_CONNECTIVITY_GRAPH();
        g->set_connection_lookup(graph->get_connection_lookup());
        g->set_num_dead_nodes(graph->get_num_dead_nodes());
        cache->add_object(g);
        benchmark::DoNotOptimize(cache.get());
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
}

void BM_CacheWrite(benchmark::State& state) {
    FIXTURE& f = fixture();
    for (auto _ : state)
        if (!f.cache->write_data_to_pdb()) std::abort();
}

// The floor: compress2 at level 7 of the segment's bytes, and writing them.
void BM_Compress2AndWrite(benchmark::State& state) {
    FIXTURE& f = fixture();
    const std::string out = f.archive + ".floor";
    std::vector<unsigned char> packed(compressBound(f.payload.size()));
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(packed.size());
        if (compress2(packed.data(), &size, f.payload.data(), static_cast<uLong>(f.payload.size()), 7) != Z_OK)
            std::abort();
        std::FILE* file = std::fopen(out.c_str(), "wb");
        if (!file || std::fwrite(packed.data(), 1, size, file) != size) std::abort();
        std::fclose(file);
    }
    std::remove(out.c_str());
}

// ---- the builder's setup ------------------------------------------------------------

using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;

struct SETUP_FIXTURE {
    SETUP_FIXTURE() {
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        FIXTURE& f = fixture();
        body = f.device->new_body();
        builder.reset(new BUILDER(body.get(), &options));
        const long long before = MEM_MANAGER::current_total_memory();
        builder->build_setup();
        setup_heap = static_cast<double>(MEM_MANAGER::current_total_memory() - before);
        // One record per element, allocated as the table is: a vector per element type.
        const long long lookup_before = MEM_MANAGER::current_total_memory();
        {
            std::vector<std::vector<connection_lookup>> rows = f.lookup_rows();
            lookup_heap = static_cast<double>(MEM_MANAGER::current_total_memory() - lookup_before);
            benchmark::DoNotOptimize(rows.data());
        }
        // The valid elements the path benchmarks walk from, and the table's links as flat arrays.
        const DYGR_ROUTE_INFO* routes = f.device->die()->get_route_info();
        const std::size_t n = f.elements;
        fanin.assign(n, -1);
        fanout.assign(n, -1);
        src.assign(n, 0);
        sink.assign(n, 0);
        const unsigned mask = ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned gid = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | static_cast<unsigned>(i);
            const DEV_ELEMENT_ENUM t = routes->get_route_element(gid)->get_element_enum();
            src[i] = builder->get_route_src().test(t);
            sink[i] = builder->get_route_sink().test(t);
            const unsigned in = builder->get_connection_lookup_table_fanin(gid);
            const unsigned out = builder->get_connection_lookup_table_fanout(gid);
            fanin[i] = in == DEV_ILLEGAL_GLOBAL_ID ? -1 : static_cast<long>(in & mask);
            fanout[i] = out == DEV_ILLEGAL_GLOBAL_ID ? -1 : static_cast<long>(out & mask);
            if (i % 13 == 0 && builder->is_element_valid_for_sampling(gid)) starts.push_back(gid);
        }
        cfg_test_clear_all();
    }
    const BUILDER::BUILDER_OPTIONS options;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    std::unique_ptr<BUILDER> builder;
    double setup_heap = 0, lookup_heap = 0;
    std::vector<long> fanin, fanout;
    std::vector<char> src, sink;
    std::vector<unsigned> starts;
};

SETUP_FIXTURE& setup_fixture() {
    static SETUP_FIXTURE* f = new SETUP_FIXTURE();
    return *f;
}

void BM_BuilderSetup(benchmark::State& state) {
    FIXTURE& f = fixture();
    setup_fixture();
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    const BUILDER::BUILDER_OPTIONS options;
    for (auto _ : state) {
        state.PauseTiming();
        auto body = f.device->new_body();
        std::unique_ptr<BUILDER> b(new BUILDER(body.get(), &options));
        state.ResumeTiming();
        b->build_setup();
        state.PauseTiming();
        b.reset();
        body.reset();
        state.ResumeTiming();
    }
    cfg_test_clear_all();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.elements));
}

// The floor: every non-redundant edge once, its target's element type and its driver type read.
void BM_PlainEdgeWalk(benchmark::State& state) {
    FIXTURE& f = fixture();
    const DYGR_ROUTE_INFO* routes = f.device->die()->get_route_info();
    const DYGR_ROUTE_TIMING_INFO* timing = f.device->die()->get_route_timing_info();
    for (auto _ : state) {
        long sum = 0;
        for (std::size_t i = 0; i < f.elements; ++i) {
            const unsigned gid = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | static_cast<unsigned>(i);
            const DYGR_ROUTE_ELEMENT* re = routes->get_route_element(gid);
            const DYGR_ROUTE_TIMING_NODE* tn = timing->get_timing_node(gid);
            for (int e = 0; e < re->get_first_purely_redundant_edge(); ++e) {
                const unsigned to = re->get_fanout_incl_purely_redundant_edges(e);
                sum += routes->get_route_element(to)->get_element_enum();
                sum += timing->get_timing_node(to)->get_driver_type(tn->get_load_idriver(e));
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.elements));
}

void BM_SamplingPaths(benchmark::State& state) {
    SETUP_FIXTURE& s = setup_fixture();
    std::vector<unsigned> path;
    for (auto _ : state) {
        std::size_t total = 0;
        for (unsigned gid : s.starts) {
            path.clear();
            s.builder->construct_sampling_path(gid, path, true, true);
            total += path.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// The floor: the same walks through flat arrays of links indexed by element.
void BM_FlatLinks(benchmark::State& state) {
    SETUP_FIXTURE& s = setup_fixture();
    const unsigned mask = ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    std::vector<unsigned> path;
    for (auto _ : state) {
        std::size_t total = 0;
        for (unsigned gid : s.starts) {
            path.clear();
            const long start = static_cast<long>(gid & mask);
            path.push_back(gid);
            for (long c = s.fanin[start]; c >= 0 && path.size() <= 50; c = s.fanin[c]) {
                path.push_back(static_cast<unsigned>(c));
                if (s.src[c]) break;
            }
            std::reverse(path.begin(), path.end());
            for (long c = s.fanout[start]; c >= 0 && path.size() <= 50; c = s.fanout[c]) {
                path.push_back(static_cast<unsigned>(c));
                if (s.sink[c]) break;
            }
            total += path.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// The same flat links, but the stop test reads each hop's element type
// through the routing graph (report only: the floor of a walk that reads its
// types there; the builder's walk reads its own dense copy of the types).
void BM_FlatLinksGraphTypes(benchmark::State& state) {
    FIXTURE& f = fixture();
    SETUP_FIXTURE& s = setup_fixture();
    const DYGR_ROUTE_INFO* routes = f.device->die()->get_route_info();
    const VTL_BOOL_VECTOR& src = s.builder->get_route_src();
    const VTL_BOOL_VECTOR& sink = s.builder->get_route_sink();
    const unsigned mask = ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    auto type_of = [routes](long c) {
        return routes->get_route_element(DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | static_cast<unsigned>(c))
            ->get_element_enum();
    };
    std::vector<unsigned> path;
    for (auto _ : state) {
        std::size_t total = 0;
        for (unsigned gid : s.starts) {
            path.clear();
            const long start = static_cast<long>(gid & mask);
            path.push_back(gid);
            for (long c = s.fanin[start]; c >= 0 && path.size() <= 50; c = s.fanin[c]) {
                path.push_back(static_cast<unsigned>(c));
                if (src.test(type_of(c))) break;
            }
            std::reverse(path.begin(), path.end());
            for (long c = s.fanout[start]; c >= 0 && path.size() <= 50; c = s.fanout[c]) {
                path.push_back(static_cast<unsigned>(c));
                if (sink.test(type_of(c))) break;
            }
            total += path.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// Every node of the element table's rc rows: its RC properties, quantised, classified into its row's buckets.
void BM_ClassifyRcNodes(benchmark::State& state) {
    FIXTURE& f = fixture();
    SETUP_FIXTURE& s = setup_fixture();
    const DYGR_ROUTE_INFO* routes = f.device->die()->get_route_info();
    std::size_t nodes = 0;
    for (auto _ : state) {
        nodes = 0;
        for (const BUILDER::ELEMENT_INFO& row : s.builder->get_element_info()) {
            if (row.m_sampling_method != 2) continue;
            BUILDER::RC_BUCKETS buckets(static_cast<std::size_t>(std::max(row.m_maximum_length, 0)) + 1);
            for (int k = 0; k < row.m_nelem; ++k) {
                DYGR_FITTER_DELAY_INFO::NODE_RC_PROPERTIES p;
                if (!s.body->find_node_rc(routes->get_global_id(row.m_re_type, static_cast<unsigned>(k)), p)) continue;
                p.rc_delay = BUILDER::quantise_rc(p.rc_delay, 1e-13f);
                bool created = false;
                if (p.length < static_cast<int>(buckets.size())) BUILDER::classify_wire_rc(p, buckets, created, true);
                ++nodes;
            }
            benchmark::DoNotOptimize(buckets.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nodes));
    state.counters["nodes"] = static_cast<double>(nodes);
}

// The floor: the same nodes, reading their timing node, their loads' driver types and input capacitances.
void BM_PlainRcRead(benchmark::State& state) {
    FIXTURE& f = fixture();
    SETUP_FIXTURE& s = setup_fixture();
    const DYGR_ROUTE_INFO* routes = f.device->die()->get_route_info();
    const DYGR_ROUTE_TIMING_INFO* timing = f.device->die()->get_route_timing_info();
    const NLSPC_ENGINE* engine = NLSPC_ENGINE::get_nlspc_engine(0);
    for (auto _ : state) {
        double sum = 0;
        for (const BUILDER::ELEMENT_INFO& row : s.builder->get_element_info()) {
            if (row.m_sampling_method != 2) continue;
            for (int k = 0; k < row.m_nelem; ++k) {
                const unsigned gid = routes->get_global_id(row.m_re_type, static_cast<unsigned>(k));
                const DYGR_ROUTE_ELEMENT* re = routes->get_route_element(gid);
                const DYGR_ROUTE_TIMING_NODE* tn = timing->get_timing_node(gid);
                sum += tn->get_length() * static_cast<double>(tn->get_resistance_per_micron()) +
                       tn->get_capacitance_per_micron();
                for (int e = 0; e < re->get_num_edges(); ++e) {
                    const DYGR_ROUTE_TIMING_NODE* to = timing->get_timing_node(re->get_fanout_incl_purely_redundant_edges(e));
                    sum += engine->get_input_capacitance_for_driver(to->get_driver_type(tn->get_load_idriver(e)), 1, 0);
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

// ---- node sampling, fresh and replayed from the FDI cache ----------------------------

// The body as the delay-model file holds it.
std::string body_text(DYGR_FITTER_DELAY_INFO_BODY& body) {
    DYGR_FITTER_DELAY_INFO_PARSER writer(&body);
    DYGR_SYNTAX_PARSER printer(writer.create_syntax_tree());
    return printer.print_syntax_tree();
}

// The die's archive is the cache benchmarks' file: each node-sampling run
// puts its own bytes there and gives the old ones back afterwards.
struct ARCHIVE_SWAP {
    explicit ARCHIVE_SWAP(const std::string& path, const std::string* bytes) : path(path), old(vx_bench_read_bytes(path.c_str())) {
        std::remove(path.c_str());
        if (bytes) write(*bytes);
    }
    ~ARCHIVE_SWAP() { write(old); }
    void write(const std::string& bytes) const {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
        std::fclose(file);
    }
    std::string path;
    std::string old;
};

struct NODE_SAMPLING_RUNS {
    std::string fresh_text, replay_text, cache_bytes;
    bool texts_equal = true;
    double experiment_seconds = -1;
    int experiments = 0;
    // The paths the cache holds for the constant and id rows (kinds 2 and 4)
    // with their measured positions: the trees a replay must simulate anew.
    std::vector<std::pair<std::vector<unsigned>, int>> cached_paths;
};

NODE_SAMPLING_RUNS& node_sampling_runs() {
    static NODE_SAMPLING_RUNS* runs = new NODE_SAMPLING_RUNS();
    return *runs;
}

// Minor page faults the calling thread has taken so far.
long thread_minor_faults() {
    rusage usage;
    if (getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
    return usage.ru_minflt;
}

void BM_NodeSamplingFresh(benchmark::State& state) {
    FIXTURE& f = fixture();
    NODE_SAMPLING_RUNS& runs = node_sampling_runs();
    const BUILDER::BUILDER_OPTIONS options;
    double faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ARCHIVE_SWAP swap(f.archive, nullptr);
        auto body = f.device->new_body();
        std::unique_ptr<BUILDER> b(new BUILDER(body.get(), &options));
        b->build_setup();
        state.ResumeTiming();
        const long f0 = thread_minor_faults();
        b->sample_node_delays();
        faults += static_cast<double>(thread_minor_faults() - f0);
        state.PauseTiming();
        if (runs.fresh_text.empty()) {
            runs.fresh_text = body_text(*body);
            if (!b->get_fdi_cache()->write_data_to_pdb()) std::abort();
            runs.cache_bytes = vx_bench_read_bytes(f.archive.c_str());
            const auto start = std::chrono::steady_clock::now();
            b->sample_characteristic_switch_delays();
            runs.experiment_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            runs.experiments = static_cast<int>(b->get_route_experiments().size());
            for (DYGR_FDI_CACHE_TYPE_ENUM kind :
                 {DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_CONSTANT, DYGR_FDI_CACHE_TYPE_PATH_RE_NODE_ALL})
                for (const DYGR_FDI_CACHE_OBJECT* object : b->get_fdi_cache()->get_objects(kind)) {
                    const DYGR_FDI_PATH* path = object->cast_to_path();
                    if (path && !path->get_path().empty() && path->get_idx() >= 0)
                        runs.cached_paths.emplace_back(
                            std::vector<unsigned>(path->get_path().begin(), path->get_path().end()), path->get_idx());
                }
        }
        b.reset();
        body.reset();
        state.ResumeTiming();
    }
    state.counters["faults"] = faults / static_cast<double>(state.iterations());
}

void BM_NodeSamplingReplay(benchmark::State& state) {
    FIXTURE& f = fixture();
    NODE_SAMPLING_RUNS& runs = node_sampling_runs();
    if (runs.cache_bytes.empty()) {
        state.SkipWithError("no cache of a fresh run");
        return;
    }
    const BUILDER::BUILDER_OPTIONS options;
    double faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ARCHIVE_SWAP swap(f.archive, &runs.cache_bytes);
        auto body = f.device->new_body();
        std::unique_ptr<BUILDER> b(new BUILDER(body.get(), &options));
        b->build_setup();
        if (!b->get_fdi_cache() || !b->get_fdi_cache()->is_data_loaded_from_pdb()) std::abort();
        state.ResumeTiming();
        const long f0 = thread_minor_faults();
        b->sample_node_delays();
        faults += static_cast<double>(thread_minor_faults() - f0);
        state.PauseTiming();
        runs.replay_text = body_text(*body);
        runs.texts_equal = runs.texts_equal && runs.replay_text == runs.fresh_text;
        b.reset();
        body.reset();
        state.ResumeTiming();
    }
    state.counters["faults"] = faults / static_cast<double>(state.iterations());
}

// One node-sampling stage on a builder of its own, set up untimed: fresh
// (no archive) or replayed from the first fresh run's cache. Answers the
// stage's seconds on the thread's CPU clock and adds its page faults to
// `faults`.
double node_sampling_stage(bool replay, double& faults) {
    FIXTURE& f = fixture();
    const NODE_SAMPLING_RUNS& runs = node_sampling_runs();
    const BUILDER::BUILDER_OPTIONS options;
    ARCHIVE_SWAP swap(f.archive, replay ? &runs.cache_bytes : nullptr);
    auto body = f.device->new_body();
    std::unique_ptr<BUILDER> b(new BUILDER(body.get(), &options));
    b->build_setup();
    if (replay && (!b->get_fdi_cache() || !b->get_fdi_cache()->is_data_loaded_from_pdb())) std::abort();
    const long f0 = thread_minor_faults();
    const double t0 = vx_bench_thread_seconds();
    b->sample_node_delays();
    const double seconds = vx_bench_thread_seconds() - t0;
    faults += static_cast<double>(thread_minor_faults() - f0);
    return seconds;
}

// The fresh stage and its replay interleaved, the one going first rotating,
// so that both start from the same heap and cache state and a busy spell of
// the shared machine strikes both alike: the counter is the median of the
// per-iteration ratios of the replay to the fresh stage.
void BM_NodeSamplingInterleaved(benchmark::State& state) {
    if (node_sampling_runs().cache_bytes.empty()) {
        state.SkipWithError("no cache of a fresh run");
        return;
    }
    std::vector<double> ratios;
    double faults[2] = {0, 0};
    bool replay_first = false;
    for (auto _ : state) {
        double seconds[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const bool replay = (k == 0) == replay_first;
            seconds[replay] = node_sampling_stage(replay, faults[replay]);
        }
        replay_first = !replay_first;
        if (seconds[0] > 0) ratios.push_back(seconds[1] / seconds[0]);
    }
    state.counters["replay_vs_fresh"] = vx_bench_median(ratios);
    state.counters["fresh_faults"] = faults[0] / static_cast<double>(state.iterations());
    state.counters["replay_faults"] = faults[1] / static_cast<double>(state.iterations());
}

// The floor of the replay: the delay trees of the paths the cache holds for
// the constant and id rows, built, annotated, read at the measured element and
// along the route (as a replay records it) and deleted through the timing
// interface; the cache keeps paths, not delays, so a replay simulates at
// least these.
void BM_NodeSamplingReplayTrees(benchmark::State& state) {
    FIXTURE& f = fixture();
    const NODE_SAMPLING_RUNS& runs = node_sampling_runs();
    if (runs.cached_paths.empty()) {
        state.SkipWithError("no cached paths of a fresh run");
        return;
    }
    for (auto _ : state) {
        float sum = 0;
        for (const auto& path : runs.cached_paths) {
            s_tim_delay_tree_node* root = f.tim->build_delay_tree(path.first);
            f.tim->annotate_delay_tree(root, 0);
            sum += f.tim->get_nth_router_node_delay(root, path.second + 1, false).rise_delay;
            const int n = f.tim->get_num_router_nodes(root);
            for (int k = 1; k <= n; ++k) sum += f.tim->get_nth_router_node_delay(root, k, false).fall_delay;
            DYGR_TIM_INTERFACE::delete_delay_tree(root);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["paths"] = static_cast<double>(runs.cached_paths.size());
}

// ---- switch-delay compression ----

// The switch delays of a built sample model, as the builder's table holds
// them (whole picoseconds x 1e-12 in single precision): the Veltor V profile
// die of the second sample device's size (16 x 12), built with the FDI cache
// off. Built before the fixture's die (main), whose device database and
// current device it would otherwise replace.
const std::vector<float>& compression_delays() {
    static const std::vector<float> delays = [] {
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        dygrtest::PROFILE_OPTIONS o = dygrtest::family_options(48);
        o.nx = 16;
        o.ny = 12;
        std::vector<float> d;
        {
            dygrtest::PROFILE_DEVICE device(o);
            if (!device.ready()) std::abort();
            std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body = device.new_body();
            {
                const DYGR_FITTER_DELAY_INFO_BUILDER::BUILDER_OPTIONS options;
                DYGR_FITTER_DELAY_INFO_BUILDER builder(body.get(), &options);
                builder.build();
            }
            for (int32_t ps : body->get_switch_delay_lookup()) d.push_back(static_cast<float>(ps) * 1e-12f);
        }
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "off");
        if (d.size() < 2) std::abort();
        return d;
    }();
    return delays;
}

// The table's compression: the rounded values at the resolution that leaves
// at most 1000 of them, the conversion of every old id and the compressed
// lookup. The compression must succeed (a table it refuses stops the run).
void BM_CompressSwitchDelays(benchmark::State& state) {
    const std::vector<float>& delays = compression_delays();
    std::vector<uint16_t> conv;
    std::vector<int32_t> lookup;
    int32_t resolution = 0;
    for (auto _ : state) {
        BUILDER::compress_switch_delays(delays, conv, lookup, resolution);
        benchmark::DoNotOptimize(conv.data());
        benchmark::DoNotOptimize(lookup.data());
    }
    if (lookup.empty() || conv.size() != delays.size()) std::abort();
    state.counters["values"] = static_cast<double>(lookup.size());
    state.counters["delays"] = static_cast<double>(delays.size());
}

// The baseline: the same rounded values (half away from zero, single
// precision) put into a std::set per resolution until at most 1000 remain.
void BM_RoundedDelaysIntoSets(benchmark::State& state) {
    const std::vector<float>& delays = compression_delays();
    for (auto _ : state) {
        float r = 1e-12f;
        std::size_t n = 0;
        do {
            std::set<int64_t> values;
            for (float d : delays) {
                const float sign = d >= 0.0f ? 1.0f : -1.0f;
                const float half = (sign * r) * 0.5f;
                const float shifted = half + d;
                values.insert(static_cast<int64_t>(shifted / r));
            }
            n = values.size();
            r *= 2.0f;
        } while (n > 1000);
        benchmark::DoNotOptimize(n);
    }
}

// ---- the whole build, fresh and replayed from the FDI cache ---------------------------

struct WHOLE_BUILD_RUNS {
    std::string fresh_text, replay_text, cache_bytes;
    bool texts_equal = true;
    // Why the build stopped, once it did: later rounds do not build again.
    std::string stop;
    // The heap the first fresh build keeps beyond the die (builder and model alive at its end), and the
    // records the builder keeps per element allocated alike: a connection record and its cache copy, a
    // driver record and a wire-class id, a vector per element type each.
    double kept_heap = 0, record_heap = 0;
};

double per_element_records_heap(const FIXTURE& f) {
    const long long before = MEM_MANAGER::current_total_memory();
    std::vector<std::vector<connection_lookup>> rows = f.lookup_rows();
    std::vector<std::vector<connection_lookup>> copy = rows;
    std::vector<std::vector<BUILDER::DRIVER_INFO>> drivers;
    std::vector<std::vector<int16_t>> wcids;
    for (const std::vector<connection_lookup>& row : rows) {
        drivers.emplace_back(row.size());
        wcids.emplace_back(row.size(), 0);
    }
    const double heap = static_cast<double>(MEM_MANAGER::current_total_memory() - before);
    benchmark::DoNotOptimize(copy.data());
    return heap;
}

WHOLE_BUILD_RUNS& whole_build_runs() {
    static WHOLE_BUILD_RUNS* runs = new WHOLE_BUILD_RUNS();
    return *runs;
}

// Both power settings' passes, the annotation and compression, the cache
// made and written; the first run keeps its text and its cache's bytes.
void BM_WholeBuildFresh(benchmark::State& state) {
    FIXTURE& f = fixture();
    WHOLE_BUILD_RUNS& runs = whole_build_runs();
    if (!runs.stop.empty()) {
        state.SkipWithError(runs.stop.c_str());
        return;
    }
    const BUILDER::BUILDER_OPTIONS options;
    for (auto _ : state) {
        state.PauseTiming();
        ARCHIVE_SWAP swap(f.archive, nullptr);
        auto body = f.device->new_body();
        const long long before = MEM_MANAGER::current_total_memory();
        state.ResumeTiming();
        try {
            BUILDER b(body.get(), &options);
            b.build();
            if (runs.kept_heap == 0) {
                state.PauseTiming();
                runs.kept_heap = static_cast<double>(MEM_MANAGER::current_total_memory() - before);
                state.ResumeTiming();
            }
        } catch (const ERR_MSG_EXCEPTION& e) {
            // A die the builder stops on has no whole-build figures.
            runs.stop = "the whole build stops: " + e.text();
            state.SkipWithError(runs.stop.c_str());
            break;
        }
        state.PauseTiming();
        if (runs.fresh_text.empty()) {
            runs.fresh_text = body_text(*body);
            runs.cache_bytes = vx_bench_read_bytes(f.archive.c_str());
        }
        body.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.elements));
}

// The same build replaying the cache of the fresh one: the same text.
void BM_WholeBuildReplay(benchmark::State& state) {
    FIXTURE& f = fixture();
    WHOLE_BUILD_RUNS& runs = whole_build_runs();
    if (runs.cache_bytes.empty()) {
        state.SkipWithError("no cache of a fresh build");
        return;
    }
    const BUILDER::BUILDER_OPTIONS options;
    for (auto _ : state) {
        state.PauseTiming();
        ARCHIVE_SWAP swap(f.archive, &runs.cache_bytes);
        auto body = f.device->new_body();
        state.ResumeTiming();
        {
            BUILDER b(body.get(), &options);
            b.build();
            if (!b.get_fdi_cache() || !b.get_fdi_cache()->is_data_loaded_from_pdb()) std::abort();
        }
        state.PauseTiming();
        runs.replay_text = body_text(*body);
        runs.texts_equal = runs.texts_equal && runs.replay_text == runs.fresh_text;
        body.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.elements));
}

// The floor under the fresh build's cache write (report only): compress2 at
// level 7 of the "_fdi_cache" segment that build wrote, the step of the
// write whose output the archive's bytes fix.
void BM_WholeBuildCacheCompress(benchmark::State& state) {
    const WHOLE_BUILD_RUNS& runs = whole_build_runs();
    if (runs.cache_bytes.empty()) {
        state.SkipWithError("no cache of a fresh build");
        return;
    }
    const std::vector<unsigned char> payload =
        pdb_segment_payload(std::vector<unsigned char>(runs.cache_bytes.begin(), runs.cache_bytes.end()),
                            PDB_DDB_SEG_BASE::s_segment_info, "_fdi_cache");
    std::vector<unsigned char> packed(compressBound(payload.size()));
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(packed.size());
        if (compress2(packed.data(), &size, payload.data(), static_cast<uLong>(payload.size()), 7) != Z_OK)
            std::abort();
        benchmark::DoNotOptimize(packed.data());
    }
    state.counters["bytes"] = static_cast<double>(payload.size());
}

// ---- the wire-class sweep --------------------------------------------------------------

using ACCESS = DYGR_BUILDER_STAGE_ACCESS;

// A builder run through the first setting's stages up to the wire-class
// sweep, as the pass runs them (node sampling, characteristic switches,
// periphery switches, lumped pairs, the switches of the routes sampled so
// far), the FDI cache off; the wire-class run as the sweep finds it, which
// each timed sweep starts from again.
struct SWEEP_FIXTURE {
    SWEEP_FIXTURE() {
        cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
        FIXTURE& f = fixture();
        body = f.device->new_body();
        builder.reset(new BUILDER(body.get(), &options));
        try {
            BUILDER& b = *builder;
            b.build_setup();
            ACCESS::set_setting(b, 0);
            b.sample_node_delays();
            ACCESS::set_num_general_routes(b, static_cast<int>(b.get_sampled_routes().size()));
            b.sample_characteristic_switch_delays();
            ACCESS::periphery(b);
            ACCESS::lumped_pairs(b, maps.re_pair);
            ACCESS::wire_class_routes(b, maps.wcid, maps.re_pair, sums);
            start = ACCESS::wc_run(b);
        } catch (const ERR_MSG_EXCEPTION& e) {
            stop = "the stages before the sweep stop: " + e.text();
        }
        cfg_test_clear_all();
        if (!stop.empty()) return;
        // The element types whose nodes the sweep starts from: a known wire
        // type, not transitive, some node with a base wire-class id.
        const DYGR_ROUTE_INFO* routes = f.device->die()->get_route_info();
        const std::vector<int32_t>& wire_types = builder->get_wire_types();
        for (int t = 1; t < DEV_ELEMENT_MAX && static_cast<std::size_t>(t) < wire_types.size(); ++t) {
            if (wire_types[t] == WIRE_TYPE_UNKNOWN || builder->get_transitive_re().test(static_cast<uint32_t>(t)))
                continue;
            const DEV_ELEMENT_ENUM type = static_cast<DEV_ELEMENT_ENUM>(t);
            const unsigned n = routes->get_num_element(type);
            for (unsigned k = 0; k < n; ++k)
                if (builder->get_base_wire_class_id(routes->get_global_id(type, k)) != BUILDER::NO_WIRE_CLASS_ID) {
                    types.push_back(type);
                    break;
                }
        }
    }
    const BUILDER::BUILDER_OPTIONS options;
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body;
    std::unique_ptr<BUILDER> builder;
    BUILDER::SWITCH_MAPS maps;
    BUILDER::WC_SWITCH_DELAY_SUMS sums;
    BUILDER::WC_SWITCH_RUN start;
    std::vector<DEV_ELEMENT_ENUM> types;
    std::string stop;
};

SWEEP_FIXTURE& sweep_fixture() {
    static SWEEP_FIXTURE* f = new SWEEP_FIXTURE();
    return *f;
}

// The sweep alone: every rc node's wire-class switches counted per wcid pair,
// with the simulations the sweep makes for partial wires and for element
// pairs not yet sampled.
void BM_WireClassSweep(benchmark::State& state) {
    SWEEP_FIXTURE& s = sweep_fixture();
    if (!s.stop.empty()) {
        state.SkipWithError(s.stop.c_str());
        return;
    }
    cfg_test_set_value("fdi_builder_disable_fdi_cache", "on");
    for (auto _ : state) {
        state.PauseTiming();
        ACCESS::wc_run(*s.builder) = s.start;
        BUILDER::WC_SWITCH_DELAY_SUMS sums = s.sums;
        state.ResumeTiming();
        ACCESS::wire_class_sweep(*s.builder, s.maps.re_pair, sums);
    }
    cfg_test_clear_all();
    const BUILDER::WC_SWITCH_RUN& run = ACCESS::wc_run(*s.builder);
    state.counters["pairs"] = static_cast<double>(run.wcid_switch_count.size());
    state.counters["simulated"] = static_cast<double>(run.num_sweep_samples);
}

// The floor: the same rc nodes, each non-redundant edge to a node with a base
// wire-class id counted under the pair of the two ids in a std::unordered_map.
void BM_WcidPairsIntoUnorderedMap(benchmark::State& state) {
    SWEEP_FIXTURE& s = sweep_fixture();
    if (!s.stop.empty()) {
        state.SkipWithError(s.stop.c_str());
        return;
    }
    const DYGR_ROUTE_INFO* routes = fixture().device->die()->get_route_info();
    const BUILDER& b = *s.builder;
    std::size_t pairs = 0;
    for (auto _ : state) {
        std::unordered_map<uint32_t, int32_t> counts;
        for (DEV_ELEMENT_ENUM t : s.types) {
            const unsigned n = routes->get_num_element(t);
            for (unsigned k = 0; k < n; ++k) {
                const unsigned gid = routes->get_global_id(t, k);
                const int16_t from = b.get_base_wire_class_id(gid);
                if (from == BUILDER::NO_WIRE_CLASS_ID) continue;
                const DYGR_ROUTE_ELEMENT* re = routes->get_route_element(gid);
                for (int e = 0; e < re->get_first_purely_redundant_edge(); ++e) {
                    const int16_t to = b.get_base_wire_class_id(re->get_fanout_incl_purely_redundant_edges(e));
                    if (to == BUILDER::NO_WIRE_CLASS_ID) continue;
                    ++counts[static_cast<uint32_t>(static_cast<uint16_t>(from)) << 16 | static_cast<uint16_t>(to)];
                }
            }
        }
        pairs = counts.size();
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
}

BENCHMARK(BM_CompressSwitchDelays)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_RoundedDelaysIntoSets)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_NodeSamplingFresh)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_NodeSamplingReplay)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_NodeSamplingReplayTrees)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_NodeSamplingInterleaved)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_ClassifyRcNodes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainRcRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuilderSetup)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlainEdgeWalk)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SamplingPaths)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FlatLinks)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FlatLinksGraphTypes)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DelayTrees)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FlatElmore)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CacheRead)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CacheReadAndInflate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CacheBuildObjects)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CacheReadAndWholeBufferInflate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CacheCheckAgainstDie)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CacheWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Compress2AndWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WholeBuildFresh)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeBuildReplay)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeBuildCacheCompress)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WireClassSweep)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WcidPairsIntoUnorderedMap)->Unit(benchmark::kMillisecond)->Iterations(2);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    FIXTURE& f = fixture();
    std::printf("\n%zu routing elements, %zu paths of %d gids\n", f.elements, f.paths.size(), k_path_length);
    rep.print_ratio("delay trees / new + flat Elmore sum", "BM_DelayTrees/iterations:20", "BM_FlatElmore/iterations:20",
                    3.0);
    // The goal is stated against the whole floor of a read: the bytes read
    // and inflated, the same objects built, and the check of the cache
    // against the die (digests of its element table and connectivity), which
    // every read of a cache must make before the cache is used. The read
    // against the first two alone stays as a report-only line, as does the
    // whole-buffer inflater against zlib's on this segment.
    const double read_floor = rep.seconds("BM_CacheReadAndInflate/iterations:5") +
                              rep.seconds("BM_CacheBuildObjects/iterations:5");
    const double checked_floor = read_floor + rep.seconds("BM_CacheCheckAgainstDie/iterations:5");
    if (checked_floor > 0)
        VX_BENCH_RATIO_REPORTER::print_value(
            "cache read / (read and inflate + build objects + check against the die)",
            rep.seconds("BM_CacheRead/iterations:5") / checked_floor, 1.5);
    if (read_floor > 0)
        VX_BENCH_RATIO_REPORTER::print_value("cache read / (read and inflate + build objects)",
                                             rep.seconds("BM_CacheRead/iterations:5") / read_floor);
    rep.print_ratio("floor read and whole-buffer inflate / read and zlib inflate",
                    "BM_CacheReadAndWholeBufferInflate/iterations:5", "BM_CacheReadAndInflate/iterations:5");
    rep.print_ratio("cache write / (compress2 level 7 + write)", "BM_CacheWrite/iterations:5",
                    "BM_Compress2AndWrite/iterations:5", 1.5);
    rep.print_ratio("builder setup / plain walk of every edge", "BM_BuilderSetup/iterations:2",
                    "BM_PlainEdgeWalk/iterations:5", 10.0);
    const double setup = rep.seconds("BM_BuilderSetup/iterations:2");
    if (setup > 0) std::printf("report builder setup: %.0f elements a second (floor 1000000)\n", f.elements / setup);
    SETUP_FIXTURE& s = setup_fixture();
    if (s.lookup_heap > 0)
        VX_BENCH_RATIO_REPORTER::print_value("setup heap / one lookup record per element", s.setup_heap / s.lookup_heap,
                                             3.0);
    rep.print_ratio("rc classification / plain read of the same nodes", "BM_ClassifyRcNodes/iterations:3",
                    "BM_PlainRcRead/iterations:3", 3.0);
    const double classify = rep.seconds("BM_ClassifyRcNodes/iterations:3");
    const double nodes = rep.counter("BM_ClassifyRcNodes/iterations:3", "nodes");
    if (classify > 0 && nodes > 0)
        std::printf("report rc classification: %.0f nodes a second (floor 1000000)\n", nodes / classify);
    rep.print_ratio("sampling paths / flat links", "BM_SamplingPaths/iterations:20", "BM_FlatLinks/iterations:20", 3.0);
    rep.print_ratio("floor flat links reading types through the graph / flat links",
                    "BM_FlatLinksGraphTypes/iterations:20", "BM_FlatLinks/iterations:20");
    rep.print_ratio("sampling paths / that floor", "BM_SamplingPaths/iterations:20",
                    "BM_FlatLinksGraphTypes/iterations:20");
    VX_BENCH_RATIO_REPORTER::print_value(
        "node sampling replayed from the cache / fresh",
        rep.counter("BM_NodeSamplingInterleaved/iterations:4", "replay_vs_fresh"), 0.33);
    rep.print_ratio("node sampling replayed from the cache / fresh, run apart", "BM_NodeSamplingReplay/iterations:2",
                    "BM_NodeSamplingFresh/iterations:2");
    if (rep.seconds("BM_NodeSamplingReplay/iterations:2") > 0)
        std::printf("report node sampling page faults: fresh %.0f, replay %.0f (run apart); fresh %.0f, replay %.0f "
                    "(interleaved)\n",
                    rep.counter("BM_NodeSamplingFresh/iterations:2", "faults"),
                    rep.counter("BM_NodeSamplingReplay/iterations:2", "faults"),
                    rep.counter("BM_NodeSamplingInterleaved/iterations:4", "fresh_faults"),
                    rep.counter("BM_NodeSamplingInterleaved/iterations:4", "replay_faults"));
    rep.print_ratio("floor cached-path delay trees / fresh node sampling", "BM_NodeSamplingReplayTrees/iterations:2",
                    "BM_NodeSamplingFresh/iterations:2");
    rep.print_ratio("node sampling replay / that floor", "BM_NodeSamplingReplay/iterations:2",
                    "BM_NodeSamplingReplayTrees/iterations:2");
    const NODE_SAMPLING_RUNS& runs = node_sampling_runs();
    if (rep.seconds("BM_NodeSamplingReplayTrees/iterations:2") > 0)
        std::printf("report node sampling replay floor: %.0f cached paths simulated\n",
                    rep.counter("BM_NodeSamplingReplayTrees/iterations:2", "paths"));
    std::printf("report node sampling replay gives the same delay-model text: %s (%zu bytes)\n",
                runs.texts_equal && !runs.replay_text.empty() ? "yes" : "NO", runs.fresh_text.size());
    if (runs.experiment_seconds >= 0)
        std::printf("report characteristic switch experiments: %d searched in %.3f s\n", runs.experiments,
                    runs.experiment_seconds);
    rep.print_ratio("switch-delay compression / rounded values into std::set", "BM_CompressSwitchDelays/iterations:200",
                    "BM_RoundedDelaysIntoSets/iterations:200", 1.5);
    rep.print_ratio("whole build / plain walk of every edge", "BM_WholeBuildFresh/iterations:1",
                    "BM_PlainEdgeWalk/iterations:5", 60.0);
    rep.print_ratio("floor fresh build's cache segment compress2 level 7 / plain walk of every edge",
                    "BM_WholeBuildCacheCompress/iterations:1", "BM_PlainEdgeWalk/iterations:5");
    if (rep.seconds("BM_WholeBuildCacheCompress/iterations:1") > 0 && rep.seconds("BM_PlainEdgeWalk/iterations:5") > 0)
        std::printf("report fresh build's cache segment: %.0f bytes before compression\n",
                    rep.counter("BM_WholeBuildCacheCompress/iterations:1", "bytes"));
    rep.print_time_goal("whole build time per element / 5 us (2e5 a second)", "BM_WholeBuildFresh/iterations:1",
                        static_cast<double>(f.elements), 5e-6);
    rep.print_ratio("whole build replayed from the cache / fresh", "BM_WholeBuildReplay/iterations:1",
                    "BM_WholeBuildFresh/iterations:1", 0.33);
    WHOLE_BUILD_RUNS& whole = whole_build_runs();
    if (whole.kept_heap > 0) {
        whole.record_heap = per_element_records_heap(f);
        VX_BENCH_RATIO_REPORTER::print_value("whole build kept heap / per-element records",
                                             whole.kept_heap / whole.record_heap, 2.0);
    }
    if (!whole.replay_text.empty())
        std::printf("report whole build replay gives the same delay-model text: %s (%zu bytes)\n",
                    whole.texts_equal ? "yes" : "NO", whole.fresh_text.size());
    rep.print_ratio("wire-class sweep / wcid pairs of the same rc nodes' edges into std::unordered_map",
                    "BM_WireClassSweep/iterations:2", "BM_WcidPairsIntoUnorderedMap/iterations:2", 8.0);
    if (rep.seconds("BM_WireClassSweep/iterations:2") > 0)
        std::printf("report wire-class sweep: %.0f wcid pairs counted, %.0f switches simulated; plain count %.0f pairs\n",
                    rep.counter("BM_WireClassSweep/iterations:2", "pairs"),
                    rep.counter("BM_WireClassSweep/iterations:2", "simulated"),
                    rep.counter("BM_WcidPairsIntoUnorderedMap/iterations:2", "pairs"));
    std::printf("report die generation: %.0f elements a second, %.0f bytes per element\n",
                static_cast<double>(f.elements) / f.generate_seconds, f.die_bytes / static_cast<double>(f.elements));
}

}  // namespace

int main(int argc, char** argv) {
    compression_delays();
    fixture();
    return vx_bench_ratio_main(argc, argv, print_ratios);
}
