// Archive writing and reading of 10^6 small objects with pointers, against
// raw fwrite/fread of the same number of bytes and against zlib's compress2
// and uncompress of the same bytes. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_graph.h"
#include "bench_persist__pdb_auto.h"
#include "vx_bench_ratio.h"

namespace {

constexpr int N = 1000000;

struct FIXTURE {
    FIXTURE() {
        bench_persist_pdb_register_classes();
        dir = "/tmp/vx_bench_persist_" + std::to_string(getpid());
        std::string cmd = "mkdir -p " + dir;
        if (std::system(cmd.c_str()) != 0) std::abort();
        root.m_items.reserve(N);
        for (int i = 0; i < N; ++i) {
            BP_ITEM* item = new BP_ITEM();
            item->m_id = i;
            item->m_kind = i % 13;
            item->m_weight = i * 0.5;
            // Pointers to objects moved before: the graph nests no deeper.
            item->m_next = i ? root.m_items[i - 1] : nullptr;
            item->m_peer = i ? root.m_items[i / 2] : nullptr;
            root.m_items.push_back(item);
        }
        // The payload of the archive, for the baselines.
        write("plain.ddb", CLW_COMPRESSION_NONE);
        write("zlib.ddb", CLW_COMPRESSION_ZLIB);
        std::FILE* f = std::fopen(path("plain.ddb").c_str(), "rb");
        std::vector<unsigned char> image;
        std::fseek(f, 0, SEEK_END);
        image.resize(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(image.data(), 1, image.size(), f) != image.size()) std::abort();
        std::fclose(f);
        payload = pdb_segment_payload(image, PDB_DDB_SEG_BASE::s_segment_info, "");
        uLongf bound = compressBound(static_cast<uLong>(payload.size()));
        compressed.resize(bound);
        compress2(compressed.data(), &bound, payload.data(), static_cast<uLong>(payload.size()), LEVEL);
        compressed.resize(bound);
    }
    ~FIXTURE() {
        std::string cmd = "rm -rf " + dir;
        if (std::system(cmd.c_str()) != 0) std::perror("rm");
    }
    std::string path(const char* name) const { return dir + "/" + name; }
    void write(const char* name, CLW_COMPRESSION_TYPE type) {
        PDB_ARCHIVE archive(path(name).c_str());
        PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        if (!pdb_write_root(writer, &root, LEVEL, type)) std::abort();
    }
    static constexpr int LEVEL = 1;
    std::string dir;
    BP_ROOT root;
    std::vector<unsigned char> payload;
    std::vector<unsigned char> compressed;
};

FIXTURE& fixture() {
    static FIXTURE f;
    return f;
}

void count(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fixture().payload.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * N);
}

void BM_ArchiveWrite(benchmark::State& state) {
    FIXTURE& f = fixture();
    auto type = static_cast<CLW_COMPRESSION_TYPE>(state.range(0));
    for (auto _ : state) f.write(type ? "zlib.ddb" : "plain.ddb", type);
    count(state);
}

void BM_ArchiveRead(benchmark::State& state) {
    FIXTURE& f = fixture();
    const char* name = state.range(0) ? "zlib.ddb" : "plain.ddb";
    for (auto _ : state) {
        PDB_ARCHIVE archive(f.path(name).c_str());
        PDB_SEGMENT_READER reader(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        BP_ROOT* root = nullptr;
        if (!pdb_read_root(reader, root) || root->m_items.size() != N) std::abort();
        state.PauseTiming();
        delete root;
        state.ResumeTiming();
    }
    count(state);
}

void BM_RawFwrite(benchmark::State& state) {
    FIXTURE& f = fixture();
    for (auto _ : state) {
        std::FILE* out = std::fopen(f.path("raw.bin").c_str(), "wb");
        std::fwrite(f.payload.data(), 1, f.payload.size(), out);
        std::fclose(out);
    }
    count(state);
}

void BM_RawFread(benchmark::State& state) {
    FIXTURE& f = fixture();
    {
        std::FILE* out = std::fopen(f.path("raw.bin").c_str(), "wb");
        std::fwrite(f.payload.data(), 1, f.payload.size(), out);
        std::fclose(out);
    }
    std::vector<unsigned char> in(f.payload.size());
    for (auto _ : state) {
        std::FILE* file = std::fopen(f.path("raw.bin").c_str(), "rb");
        if (std::fread(in.data(), 1, in.size(), file) != in.size()) std::abort();
        std::fclose(file);
        benchmark::DoNotOptimize(in.data());
    }
    count(state);
}

void BM_ZlibCompress2(benchmark::State& state) {
    FIXTURE& f = fixture();
    std::vector<unsigned char> out(compressBound(static_cast<uLong>(f.payload.size())));
    for (auto _ : state) {
        uLongf n = static_cast<uLongf>(out.size());
        compress2(out.data(), &n, f.payload.data(), static_cast<uLong>(f.payload.size()), FIXTURE::LEVEL);
        benchmark::DoNotOptimize(out.data());
    }
    count(state);
}

void BM_ZlibUncompress(benchmark::State& state) {
    FIXTURE& f = fixture();
    std::vector<unsigned char> out(f.payload.size());
    for (auto _ : state) {
        uLongf n = static_cast<uLongf>(out.size());
        uncompress(out.data(), &n, f.compressed.data(), static_cast<uLong>(f.compressed.size()));
        benchmark::DoNotOptimize(out.data());
    }
    count(state);
}

BENCHMARK(BM_ArchiveWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ArchiveRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawFwrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawFread)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond)->Iterations(5);

// The archive against the plain byte copy (goal within 3x) and against
// zlib alone (goal within 1.5x).
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    std::printf("\n%d objects, %zu payload bytes (%zu compressed)\n", N, fixture().payload.size(),
                fixture().compressed.size());
    rep.print_ratio("archive write / fwrite, uncompressed", "BM_ArchiveWrite/0/iterations:5",
                    "BM_RawFwrite/iterations:5", 3.0);
    rep.print_ratio("archive read / fread, uncompressed", "BM_ArchiveRead/0/iterations:5", "BM_RawFread/iterations:5",
                    3.0);
    rep.print_ratio("archive write / compress2, zlib", "BM_ArchiveWrite/1/iterations:5",
                    "BM_ZlibCompress2/iterations:5", 1.5);
    rep.print_ratio("archive read / uncompress, zlib", "BM_ArchiveRead/1/iterations:5",
                    "BM_ZlibUncompress/iterations:5", 1.5);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fixture();
    VX_BENCH_RATIO_REPORTER reporter(print_ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
