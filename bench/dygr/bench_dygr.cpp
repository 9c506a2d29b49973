// Loading a delay model of 10^6 routing nodes from its archive, against
// reading the archive file and inflating the model's bytes with zlib alone.
// The ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dygr_fitter_delay_info_body.h"
#include "vx_bench_ratio.h"
#include "../../tests/vx_test_support.h"

namespace {

// A multiple of the 1000 delay groups, so gid % 1000 gives each group exactly 1000 gids.
constexpr unsigned N = 1000000;
const char* const kSegment = "normal_fdi";

// Takes the size from the offset at the end of the file, then rewinds and reads it in one call. A
// failed open or a short read aborts, so no benchmark goes on with partial data.
std::vector<unsigned char> read_all(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    std::fseek(f, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    return bytes;
}

struct FIXTURE {
    FIXTURE() : dir(vxtest::PROCESS_SCRATCH::get("bench_dygr").dir()) {
        // One ID element: 10^6 gids in 1000 delay groups, and the gid switches between neighbours.
        DYGR_FITTER_DELAY_INFO_BODY body;
        auto* id = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_ID, DEV_ELEMENT_LOCAL)
                       ->cast_to_id_pattern();
        // The loop passes g as the group id, so it relies on a new element numbering its groups 0,
        // 1, 2 and so on in order of creation.
        for (int g = 0; g < 1000; ++g) {
            id->add_new_group_id();
            id->add_simple_delays(g, DYGR_DELAY(1e-10f * (g + 1), 2e-10f), CDB_PWR_TILE_SETTING_MAX_SETTING);
        }
        // Gids 0 to 999 take groups 0 to 999 and gid 1000 starts again at group 0, so two adjacent
        // gids never share a group.
        for (unsigned gid = 0; gid < N; ++gid) id->add_gid_to_group_id(gid, static_cast<int>(gid % 1000));
        id->set_parent_fitter_delay_body_ptr(&body);
        body.add_fitter_delay_element(id);
        std::vector<int32_t> lookup(1000);
        for (int i = 0; i < 1000; ++i) lookup[i] = 10 * i;
        body.set_switch_delay_lookup(lookup);
        body.set_data_loaded(true);
        if (!body.write_body_to_archive(path("model.ddb"), kSegment)) std::abort();

        // The baseline's bytes: the model's payload, compressed at the archive's level.
        PDB_ARCHIVE archive(path("plain.ddb").c_str());
        {
            // The inner block ends the writer's lifetime before the archive is closed and the file
            // is read back.
            PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, kSegment,
                                      PDB_DDB_SEG_BASE::extension());
            if (!pdb_write_root(writer, &body, 7, CLW_COMPRESSION_NONE)) std::abort();
        }
        archive.close();
        std::vector<unsigned char> payload =
            pdb_segment_payload(read_all(path("plain.ddb")), PDB_DDB_SEG_BASE::s_segment_info, kSegment);
        // Kept for BM_ReadAndInflate: a zlib stream does not record its inflated length, so the
        // reader must size its output buffer from here.
        payload_size = payload.size();
        // bound goes in as the buffer's worst-case capacity and comes back from compress2 as the
        // real compressed length, to which the buffer is then cut.
        uLongf bound = compressBound(static_cast<uLong>(payload.size()));
        std::vector<unsigned char> compressed(bound);
        compress2(compressed.data(), &bound, payload.data(), static_cast<uLong>(payload.size()), 7);
        compressed.resize(bound);
        std::FILE* f = std::fopen(path("deflated.bin").c_str(), "wb");
        std::fwrite(compressed.data(), 1, compressed.size(), f);
        std::fclose(f);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
    std::size_t payload_size = 0;
};

// Built on the first call and shared afterwards; main makes that call before the benchmarks run,
// which keeps the set-up out of their times.
FIXTURE& fixture() {
    static FIXTURE f;
    return f;
}

void BM_ArchiveLoad(benchmark::State& state) {
    FIXTURE& f = fixture();
    for (auto _ : state) {
        std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> body(
            DYGR_FITTER_DELAY_INFO_BODY::read_body_from_archive(f.path("model.ddb"), kSegment));
        if (!body) std::abort();
        state.PauseTiming();
        // Freed by hand while the clock is stopped; left to the end of the scope, the model's
        // destruction would be timed as part of the load.
        body.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * N);
}

void BM_ReadAndInflate(benchmark::State& state) {
    FIXTURE& f = fixture();
    std::vector<unsigned char> out(f.payload_size);
    for (auto _ : state) {
        std::vector<unsigned char> in = read_all(f.path("deflated.bin"));
        // Reset on every pass, because uncompress reads the capacity from n and overwrites it with
        // the number of bytes produced.
        uLongf n = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &n, in.data(), static_cast<uLong>(in.size())) != Z_OK) std::abort();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * N);
}

// The iteration count becomes part of the reported name, as in "BM_ArchiveLoad/iterations:5", so
// changing it here means changing the names in print_ratios too.
BENCHMARK(BM_ArchiveLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadAndInflate)->Unit(benchmark::kMillisecond)->Iterations(5);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    std::printf("\n%u nodes, %zu payload bytes\n", N, fixture().payload_size);
    rep.print_ratio("delay-model archive load / read and inflate", "BM_ArchiveLoad/iterations:5",
                    "BM_ReadAndInflate/iterations:5", 3.0);
}

}  // namespace

int main(int argc, char** argv) {
    fixture();
    return vx_bench_ratio_main(argc, argv, print_ratios);
}
