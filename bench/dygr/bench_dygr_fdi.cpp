// Reading a delay model from its FDI text, against reading the same file line
// by line; and loading it from its archive, against reading its text (with
// the floors of that load: reading the archive and inflating its bytes, and
// building the same body in memory). The
// model: the sample model over a synthetic graph of 10^6 routing nodes.
// Ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dygr/dygr_fdi_device.h"
#include "dygr/dygr_query_model.h"
#include "dygr_sample_model.h"
#include "dygr_fitter_delay_info_parser.h"
#include "vx_bench_ratio.h"
#include "vx_bench_text_reader.h"
#include "vx_test_support.h"

namespace {

const char* const kSegment = "normal_fdi";

// A graph of 10^6 routing nodes; the sample model over it makes RC elements
// of LAB_LINE and WIRE_MUX (a wire class per node), an ID element of LOCAL
// (a delay group per node) and a constant one of LE_BUFFER.
DYGR_GRAPH_SHAPE graph_shape() { return dygrtest::million_node_shape(); }

const CDB_PWR_TILE_SETTING_ENUM kSettings[] = {CDB_PWR_TILE_SETTING_MAX_SETTING, CDB_PWR_TILE_SETTING_LOW_POWER};

// What a model's archive holds, as plain values taken once from a loaded
// body, and a new body built from them with the body's and the elements'
// own setters into reserved containers: the in-memory build floor of the
// archive load. (It takes what the sample model sets: elements, the switch
// lookup and properties, the sampling types and the scaling factors.)
struct MODEL_VALUES {
    using BODY = DYGR_FITTER_DELAY_INFO_BODY;
    using SAMPLES = std::vector<std::pair<DYGR_RC_KEY, DYGR_FITTER_DELAY_ELEMENT_RC::SAMPLE_LIST>>;
    struct ELEMENT {
        DEV_ELEMENT_ENUM type = DEV_ELEMENT_ENUM(0);
        DYGR_TIMING_PATTERN_ENUM pattern = DYGR_TIMING_PATTERN_INVALID;
        DYGR_MULTI_DELAY average;
        int min_length = -1, max_length = -1, full_length = 0;
        std::vector<std::pair<DEV_ELEMENT_ENUM, DYGR_DELAY>> fanout;
        std::vector<DYGR_DELAY> wire_positions;
        std::vector<DYGR_MULTI_DELAY> group_delays;            // ID
        std::vector<std::pair<int, unsigned>> gids_by_group;   // ID, in group order
        SAMPLES samples;                                       // RC
        std::vector<int16_t> wire_classes;                     // RC
    };
    struct SCALING_CELL {
        DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route;
        int corner;
        bool fall_based, rising;
        CDB_PWR_TILE_SETTING_ENUM setting;
        std::pair<float, float> factors;
    };
    std::vector<ELEMENT> elements;
    std::vector<int32_t> lookup;
    std::vector<std::pair<DYGR_ELEM_PAIR, BODY::SWITCH_PROPERTY>> switches;
    BODY::SWITCH_TYPE_MAP sampling;
    std::vector<SCALING_CELL> scaling;
    BODY::COMPUTATION_DATA computation;

    explicit MODEL_VALUES(const BODY& body) {
        for (DEV_ELEMENT_ENUM t : body.get_vector_of_contained_elements()) {
            const DYGR_FITTER_DELAY_ELEMENT* e = body.get_fitter_delay_element(t);
            ELEMENT v;
            v.type = t;
            v.pattern = e->get_timing_pattern_type();
            v.average = e->get_average_linear_delays();
            if (e->has_valid_minimum_length()) v.min_length = e->get_minimum_length();
            if (e->has_valid_maximum_length()) v.max_length = e->get_maximum_length();
            if (e->has_valid_representative_full_length()) v.full_length = e->get_representative_full_length();
            v.fanout.assign(e->get_fanout_effect_delays().begin(), e->get_fanout_effect_delays().end());
            v.wire_positions = e->get_wire_position_delays();
            if (const DYGR_FITTER_DELAY_ELEMENT_ID* id = e->cast_to_id_pattern()) {
                v.group_delays = id->get_simple_delays();
                v.gids_by_group.assign(id->get_group_id_to_gid_mmap().begin(), id->get_group_id_to_gid_mmap().end());
            }
            if (const DYGR_FITTER_DELAY_ELEMENT_RC* rc = e->cast_to_rc_pattern()) {
                v.samples.assign(rc->get_samples().begin(), rc->get_samples().end());
                v.wire_classes = *rc->get_vec_of_wire_class_id();
            }
            elements.push_back(std::move(v));
        }
        lookup = body.get_switch_delay_lookup();
        for (const DYGR_ELEM_PAIR& p : body.get_switch_delay_list())
            switches.emplace_back(p, body.get_switch_property(p.from, p.to));
        sampling = body.get_elem_pair_switch_type_map();
        for (int route = 0; route < DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_MAX; ++route)
            for (int corner = 0; corner < 2; ++corner)
                for (bool fall_based : {false, true})
                    for (bool rising : {false, true})
                        for (CDB_PWR_TILE_SETTING_ENUM setting : kSettings) {
                            const auto r = static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(route);
                            if (body.has_delay_scaling_factors(r, corner, fall_based, setting, rising))
                                scaling.push_back({r, corner, fall_based, rising, setting,
                                                   body.get_delay_scaling_factors(r, corner, fall_based, setting,
                                                                                  rising)});
                        }
        computation = body.get_scaling_factor_computation_data();
    }

    // A new body holding those values.
    BODY* build() const {
        std::unique_ptr<BODY> body(new BODY);
        body->set_switch_delay_lookup(lookup);
        for (const ELEMENT& v : elements) {
            DYGR_FITTER_DELAY_ELEMENT* e = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(v.pattern, v.type);
            body->add_fitter_delay_element(e);
            for (CDB_PWR_TILE_SETTING_ENUM s : kSettings)
                if (v.average[s].is_legal()) e->set_average_linear_delays(v.average[s], s);
            if (v.min_length >= 0) e->set_minimum_length(v.min_length);
            if (v.max_length >= 0) e->set_maximum_length(v.max_length);
            if (v.full_length > 0) e->set_representative_full_length(v.full_length);
            for (const auto& f : v.fanout) e->add_fanout_effect_delay(f.first, f.second);
            for (std::size_t pos = 0; pos < v.wire_positions.size(); ++pos)
                if (v.wire_positions[pos].is_legal())
                    e->add_wire_position_delay(static_cast<int>(pos), v.wire_positions[pos]);
            if (DYGR_FITTER_DELAY_ELEMENT_ID* id = e->cast_to_id_pattern()) {
                for (const DYGR_MULTI_DELAY& d : v.group_delays) {
                    const int g = id->add_new_group_id();
                    for (CDB_PWR_TILE_SETTING_ENUM s : kSettings)
                        if (d[s].is_legal()) id->add_simple_delays(g, d[s], s);
                }
                id->reserve_gids(v.gids_by_group.size());
                for (const auto& gg : v.gids_by_group) id->add_gid_to_group_id(gg.second, gg.first);
            }
            if (DYGR_FITTER_DELAY_ELEMENT_RC* rc = e->cast_to_rc_pattern()) {
                for (const auto& kv : v.samples)
                    for (const auto& sample : kv.second)
                        for (CDB_PWR_TILE_SETTING_ENUM s : kSettings)
                            if (sample.second.second[s].is_legal())
                                rc->add_simple_delays(kv.first.first, kv.first.second, sample.first,
                                                      sample.second.second[s], sample.second.first, s, false);
                rc->set_vec_of_wire_class_id(v.wire_classes);
            }
        }
        for (const auto& sw : switches) body->add_switch_property(sw.first.from, sw.first.to, sw.second);
        body->set_elem_pair_switch_type_map(sampling);
        for (const SCALING_CELL& c : scaling)
            body->set_delay_scaling_factors(c.route, c.corner, c.fall_based, c.rising, c.factors, c.setting);
        for (std::size_t route = 0; route < computation.size(); ++route)
            for (std::size_t setting = 0; setting < computation[route].size(); ++setting)
                for (DYGR_DELAY d : computation[route][setting])
                    body->add_scaling_factor_computation_data(
                        static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(route),
                        static_cast<CDB_PWR_TILE_SETTING_ENUM>(setting), d);
        body->set_data_loaded(true);
        return body.release();
    }
};

struct FIXTURE {
    FIXTURE() : dir(vxtest::PROCESS_SCRATCH::get("bench_dygr_fdi").dir()) {
        if (!device.catalogue_read()) std::abort();
        device.die()->set_graph_shape(graph_shape());
        DYGR_FITTER_DELAY_INFO_BODY body;
        if (!dygrsample::fill_model(body, *device.die())) std::abort();
        for (const DYGR_GRAPH_SHAPE::KIND& k : graph_shape().kinds) nodes += k.count;
        body.dump_to_ascii(FIO_PATH(path("model.fdi")));
        if (!body.write_body_to_archive(path("model.ddb"), kSegment)) std::abort();
        bytes = std::filesystem::file_size(path("model.fdi"));
        // The in-memory build is a floor of the archive load only when the
        // load gives the body it builds: the loaded body and the one built
        // from its values must print the model's text (but for the
        // switch-delay resolution, which the archive does not keep).
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> loaded(
            DYGR_FITTER_DELAY_INFO_BODY::read_body_from_archive(path("model.ddb"), kSegment));
        if (!loaded) std::abort();
        values.reset(new MODEL_VALUES(*loaded));
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> built(values->build());
        const std::string text = vx_bench_read_bytes(path("model.fdi").c_str());
        bool same = true;
        for (DYGR_FITTER_DELAY_INFO_BODY* b : {loaded.get(), built.get()}) {
            b->set_transient_data_members(device.die());
            b->set_switch_delay_resolution(body.get_switch_delay_resolution());
            b->dump_to_ascii(FIO_PATH(path("again.fdi")));
            same = same && vx_bench_read_bytes(path("again.fdi").c_str()) == text;
        }
        same_as_loaded = same;
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
    dygrtest::FDI_DEVICE device;
    std::uintmax_t bytes = 0;
    unsigned nodes = 0;
    std::unique_ptr<MODEL_VALUES> values;
    bool same_as_loaded = false;
};

FIXTURE& fixture() {
    static FIXTURE f;
    return f;
}

// The text read as the loader reads it: the syntax tree of the file, then
// the reader into a new body.
void BM_FdiRead(benchmark::State& state) {
    FIXTURE& f = fixture();
    for (auto _ : state) {
        DYGR_SYNTAX_PARSER syntax(std::list<std::string>{f.path("model.fdi")}, "-+.:", false);
        const DYGR_SYNTAX_NODE* root = syntax.build_syntax_tree();
        if (!root) std::abort();
        DYGR_FITTER_DELAY_INFO_BODY body;
        body.set_transient_data_members(f.device.die());
        DYGR_FITTER_DELAY_INFO_PARSER reader(&body);
        reader.parse(root);
        state.PauseTiming();
        body.set_data_loaded(true);
        body.destroy_data();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

// The syntax tree alone, for the breakdown.
void BM_SyntaxTree(benchmark::State& state) {
    FIXTURE& f = fixture();
    for (auto _ : state) {
        DYGR_SYNTAX_PARSER syntax(std::list<std::string>{f.path("model.fdi")}, "-+.:", false);
        if (!syntax.build_syntax_tree()) std::abort();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_LineRead(benchmark::State& state) {
    FIXTURE& f = fixture();
    for (auto _ : state) {
        std::ifstream in(f.path("model.fdi"));
        std::string line;
        std::size_t n = 0;
        while (std::getline(in, line)) n += line.size();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_ArchiveLoad(benchmark::State& state) {
    FIXTURE& f = fixture();
    for (auto _ : state) {
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body(
            DYGR_FITTER_DELAY_INFO_BODY::read_body_from_archive(f.path("model.ddb"), kSegment));
        if (!body) std::abort();
        state.PauseTiming();
        body.reset();
        state.ResumeTiming();
    }
}

// Building the body the archive holds in memory from its plain values
// (MODEL_VALUES), timed as the load is: freeing the body is not timed.
void BM_BuildInMemory(benchmark::State& state) {
    FIXTURE& f = fixture();
    if (!f.same_as_loaded) {
        state.SkipWithError("the archive load does not give the built body");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body(f.values->build());
        benchmark::DoNotOptimize(body.get());
        state.PauseTiming();
        body.reset();
        state.ResumeTiming();
    }
}

// The floors under the archive load (report only): reading its file and
// inflating its bytes with zlib alone and with libdeflate; and the two
// inflates alone.
void BM_ReadAndInflate(benchmark::State& state) {
    vx_bench_read_and_inflate(state, fixture().path("model.ddb"), PDB_DDB_SEG_BASE::s_segment_info, kSegment);
}
void BM_ReadAndInflateLibdeflate(benchmark::State& state) {
    vx_bench_read_and_inflate(state, fixture().path("model.ddb"), PDB_DDB_SEG_BASE::s_segment_info, kSegment,
                              PDB_INFLATE_AS_READ);
}
void BM_InflateZlib(benchmark::State& state) {
    vx_bench_inflate_stored(state, fixture().path("model.ddb"), PDB_DDB_SEG_BASE::s_segment_info, kSegment,
                            PDB_INFLATE_ZLIB);
}
void BM_InflateLibdeflate(benchmark::State& state) {
    vx_bench_inflate_stored(state, fixture().path("model.ddb"), PDB_DDB_SEG_BASE::s_segment_info, kSegment,
                            PDB_INFLATE_AS_READ);
}

BENCHMARK(BM_FdiRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SyntaxTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LineRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAndInflate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAndInflateLibdeflate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InflateZlib)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InflateLibdeflate)->Unit(benchmark::kMillisecond)->Iterations(3);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    std::printf("\n%u routing nodes, %ju text bytes\n", fixture().nodes, fixture().bytes);
    rep.print_ratio("FDI read / plain line read", "BM_FdiRead/iterations:3", "BM_LineRead/iterations:3", 4.0);
    rep.print_ratio("archive load / FDI read", "BM_ArchiveLoad/iterations:3", "BM_FdiRead/iterations:3", 0.35);
    rep.print_floor_lines("delay_model", "BM_ArchiveLoad/iterations:3", "BM_FdiRead/iterations:3",
                          "BM_ReadAndInflate/iterations:3", "BM_ReadAndInflateLibdeflate/iterations:3",
                          "BM_BuildInMemory/iterations:3");
    // Report only: on this segment libdeflate has no edge over zlib. Its
    // payload is integer tables (44 % zero bytes, long runs of one repeated
    // word), which inflate as long matches, a copy either way; libdeflate
    // gains on literals. The same goal holds on the basic data's segment
    // (bench_devcore), where it is the goal line.
    rep.print_ratio("libdeflate inflate / zlib inflate", "BM_InflateLibdeflate/iterations:3",
                    "BM_InflateZlib/iterations:3");
    if (rep.seconds("BM_InflateZlib/iterations:3") > 0)
        std::printf("      (report only: the delay model's segment inflates as long matches, where libdeflate "
                    "has no edge; the 0.5x goal is bench_devcore's line)\n");
}

}  // namespace

int main(int argc, char** argv) {
    fixture();
    return vx_bench_ratio_main(argc, argv, print_ratios);
}
