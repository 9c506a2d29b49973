// Reading a delay model from its FDI text, against reading the same file line
// by line; and loading it from its archive, against reading its text (with
// the floors of that load: reading the archive and inflating its bytes, and
// building the same body in memory). The
// model: the sample model over a synthetic graph of 10^6 routing nodes.
// Ratios at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>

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
        // load gives the body it builds: the loaded body must print the
        // same text (but for the switch-delay resolution, which the archive
        // does not keep).
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> loaded(
            DYGR_FITTER_DELAY_INFO_BODY::read_body_from_archive(path("model.ddb"), kSegment));
        if (!loaded) std::abort();
        loaded->set_transient_data_members(device.die());
        loaded->set_switch_delay_resolution(body.get_switch_delay_resolution());
        loaded->dump_to_ascii(FIO_PATH(path("loaded.fdi")));
        same_as_loaded =
            vx_bench_read_bytes(path("loaded.fdi").c_str()) == vx_bench_read_bytes(path("model.fdi").c_str());
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
    dygrtest::FDI_DEVICE device;
    std::uintmax_t bytes = 0;
    unsigned nodes = 0;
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

// Building the body the archive holds in memory (new elements and their
// tables, as the sample model makes them), timed as the load is: freeing
// the body is not timed.
void BM_BuildInMemory(benchmark::State& state) {
    FIXTURE& f = fixture();
    if (!f.same_as_loaded) {
        state.SkipWithError("the archive load does not give the built body");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body(new DYGR_FITTER_DELAY_INFO_BODY);
        if (!dygrsample::fill_model(*body, *f.device.die())) std::abort();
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
    rep.print_ratio("archive load / FDI read", "BM_ArchiveLoad/iterations:3", "BM_FdiRead/iterations:3", 0.1);
    rep.print_floor_lines("delay_model", "BM_ArchiveLoad/iterations:3", "BM_FdiRead/iterations:3",
                          "BM_ReadAndInflate/iterations:3", "BM_ReadAndInflateLibdeflate/iterations:3",
                          "BM_BuildInMemory/iterations:3");
    rep.print_ratio("libdeflate inflate / zlib inflate", "BM_InflateLibdeflate/iterations:3",
                    "BM_InflateZlib/iterations:3", 0.5);
}

}  // namespace

int main(int argc, char** argv) {
    fixture();
    return vx_bench_ratio_main(argc, argv, print_ratios);
}
