// Reading a delay model from its FDI text, against reading the same file line
// by line; and loading it from its archive, against reading its text. The
// model: 10^5 RC samples and 10^5 wire-class switches. Ratios at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>

#include "dygr/dygr_fdi_device.h"
#include "dygr_fitter_delay_info_parser.h"
#include "vx_bench_ratio.h"

namespace {

constexpr int kPairs = 1000;
constexpr int kSamplesPerPair = 100;
constexpr int kSwitches = 100000;
const char* const kSegment = "normal_fdi";

struct FIXTURE {
    FIXTURE() : dir(std::filesystem::current_path() / "bench_dygr_fdi_data") {
        std::filesystem::create_directories(dir);
        if (!device.catalogue_read()) std::abort();
        DYGR_FITTER_DELAY_INFO_BODY body;
        body.set_transient_data_members(device.die());
        auto* rc = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_RC, DEV_ELEMENT_H3)
                       ->cast_to_rc_pattern();
        rc->set_average_linear_delays(DYGR_DELAY(1e-9f, 1e-9f), CDB_PWR_TILE_SETTING_MAX_SETTING);
        for (int p = 0; p < kPairs; ++p)
            for (int s = 0; s < kSamplesPerPair; ++s)
                rc->add_simple_delays(p, DEV_ROUTING_SWITCH_DUMMY, static_cast<float>(s),
                                      DYGR_DELAY(1e-11f * (s + 1), 2e-11f * (s + 1)), static_cast<int16_t>(s),
                                      CDB_PWR_TILE_SETTING_MAX_SETTING, false);
        body.add_fitter_delay_element(rc);
        for (int i = 0; i < kSwitches; ++i)
            body.add_rc_based_switch_property(static_cast<int16_t>(i % 30000), static_cast<int16_t>(i / 30000),
                                              DYGR_DELAY_ID_PAIR(static_cast<int16_t>(i % 1000), 0),
                                              CDB_PWR_TILE_SETTING_MAX_SETTING);
        std::vector<int32_t> lookup(1000);
        for (int i = 0; i < 1000; ++i) lookup[i] = 10 * i;
        body.set_switch_delay_lookup(lookup);
        body.set_lab_output_mode_delta_delay(DB_OUTPUT_READ_DATA, DYGR_DELAY(2e-10f, 2e-10f),
                                             CDB_PWR_TILE_SETTING_MAX_SETTING);
        body.dump_to_ascii(FIO_PATH(path("model.fdi")));
        body.set_data_loaded(true);
        if (!body.write_body_to_archive(path("model.ddb"), kSegment)) std::abort();
        bytes = std::filesystem::file_size(path("model.fdi"));
    }
    ~FIXTURE() { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
    dygrtest::FDI_DEVICE device;
    std::uintmax_t bytes = 0;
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

BENCHMARK(BM_FdiRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SyntaxTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LineRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    std::printf("\n%d RC samples, %d wire-class switches, %ju text bytes\n", kPairs * kSamplesPerPair, kSwitches,
                fixture().bytes);
    rep.print_ratio("FDI read / plain line read", "BM_FdiRead/iterations:3", "BM_LineRead/iterations:3", 4.0);
    rep.print_ratio("archive load / FDI read", "BM_ArchiveLoad/iterations:3", "BM_FdiRead/iterations:3", 0.1);
}

}  // namespace

int main(int argc, char** argv) {
    fixture();
    return vx_bench_ratio_main(argc, argv, print_ratios);
}
