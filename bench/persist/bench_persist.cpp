// Archive writing and reading of a graph of 10^6 small objects with shared
// pointers, measured in one run against what a user would otherwise pick on
// the same graph: Boost.Serialization's binary archives (object tracking on)
// and cereal's binary archives (owners as shared_ptr, references as
// weak_ptr), against the floor of any reader (the same graph built in memory
// with new and field stores), and compressed against zlib's own compress2 and
// uncompress of the same bytes. The peers are built in only when CMake finds
// them. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_graph.h"
#include "bench_persist__pdb_auto.h"
#include "vx_bench_ratio.h"
#include "../../tests/vx_test_support.h"

#ifndef VX_BENCH_BOOST_SERIALIZATION
#define VX_BENCH_BOOST_SERIALIZATION 0
#endif
#ifndef VX_BENCH_CEREAL
#define VX_BENCH_CEREAL 0
#endif

#if VX_BENCH_BOOST_SERIALIZATION
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/vector.hpp>

// The benchmark graph's classes as Boost.Serialization sees them.
namespace boost {
namespace serialization {
template <class A>
void serialize(A& ar, BP_ITEM& item, const unsigned int) {
    ar & item.m_id & item.m_kind & item.m_weight & item.m_next & item.m_peer;
}
template <class A>
void serialize(A& ar, BP_ROOT& root, const unsigned int) {
    ar & root.m_items;
}
}  // namespace serialization
}  // namespace boost
#endif

#if VX_BENCH_CEREAL
#include <cereal/archives/binary.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/vector.hpp>

// The same graph the way cereal holds pointers: the owner keeps shared_ptr,
// the references are weak_ptr (cereal moves no raw pointers).
struct CR_ITEM {
    int m_id = 0;
    int m_kind = 0;
    double m_weight = 0;
    std::weak_ptr<CR_ITEM> m_next;
    std::weak_ptr<CR_ITEM> m_peer;
    template <class A>
    void serialize(A& ar) {
        ar(m_id, m_kind, m_weight, m_next, m_peer);
    }
};
struct CR_ROOT {
    std::vector<std::shared_ptr<CR_ITEM>> m_items;
    template <class A>
    void serialize(A& ar) {
        ar(m_items);
    }
};
#endif

namespace {

constexpr int N = 1000000;

// A peer library's write of `root` to the file `path`, with its archive type.
template <class OUT_ARCHIVE, class ROOT>
void save_peer(const std::string& path, const ROOT& root) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    OUT_ARCHIVE ar(out);
    ar << root;
}

// The graph: N items, each pointing to the one before it and to the one at
// half its index (objects moved before: the graph nests no deeper).
void build_graph(BP_ROOT& root) {
    root.m_items.reserve(N);
    for (int i = 0; i < N; ++i) {
        BP_ITEM* item = new BP_ITEM();
        item->m_id = i;
        item->m_kind = i % 13;
        item->m_weight = i * 0.5;
        item->m_next = i ? root.m_items[i - 1] : nullptr;
        item->m_peer = i ? root.m_items[i / 2] : nullptr;
        root.m_items.push_back(item);
    }
}

struct FIXTURE {
    FIXTURE() {
        bench_persist_pdb_register_classes();
        dir = vxtest::PROCESS_SCRATCH::get("bench_persist").dir();
        build_graph(root);
#if VX_BENCH_CEREAL
        cereal_root.m_items.reserve(N);
        for (int i = 0; i < N; ++i) {
            auto item = std::make_shared<CR_ITEM>();
            item->m_id = i;
            item->m_kind = i % 13;
            item->m_weight = i * 0.5;
            if (i) item->m_next = cereal_root.m_items[i - 1];
            if (i) item->m_peer = cereal_root.m_items[i / 2];
            cereal_root.m_items.push_back(std::move(item));
        }
#endif
        // The peers' files, so that their reads do not depend on the order
        // the benchmarks run in.
#if VX_BENCH_BOOST_SERIALIZATION
        save_peer<boost::archive::binary_oarchive>(path("boost.bin"), root);
#endif
#if VX_BENCH_CEREAL
        save_peer<cereal::BinaryOutputArchive>(path("cereal.bin"), cereal_root);
#endif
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
    std::string path(const char* name) const { return dir + "/" + name; }
    void write(const char* name, CLW_COMPRESSION_TYPE type) {
        PDB_ARCHIVE archive(path(name).c_str());
        PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        if (!pdb_write_root(writer, &root, LEVEL, type)) std::abort();
    }
    static constexpr int LEVEL = 1;
    std::string dir;
    BP_ROOT root;
#if VX_BENCH_CEREAL
    CR_ROOT cereal_root;
#endif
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

// The floor of every reader that builds the objects: the same graph built
// in memory.
void BM_InMemoryBuild(benchmark::State& state) {
    for (auto _ : state) {
        auto* root = new BP_ROOT();
        build_graph(*root);
        benchmark::DoNotOptimize(root->m_items.data());
        state.PauseTiming();
        delete root;
        state.ResumeTiming();
    }
    count(state);
}

// A peer library's write of `root` to the file `file` and its read back, with
// its archive types; the graph read is deleted outside the timing.
template <class OUT_ARCHIVE, class ROOT>
void write_peer(benchmark::State& state, const char* file, const ROOT& root) {
    for (auto _ : state) save_peer<OUT_ARCHIVE>(fixture().path(file), root);
    count(state);
}

template <class IN_ARCHIVE, class ROOT>
void read_peer(benchmark::State& state, const char* file) {
    for (auto _ : state) {
        auto* root = new ROOT();
        {
            std::ifstream in(fixture().path(file), std::ios::binary);
            IN_ARCHIVE ar(in);
            ar >> *root;
        }
        if (root->m_items.size() != N) std::abort();
        state.PauseTiming();
        delete root;
        state.ResumeTiming();
    }
    count(state);
}

#if VX_BENCH_BOOST_SERIALIZATION
void BM_BoostWrite(benchmark::State& state) {
    write_peer<boost::archive::binary_oarchive>(state, "boost.bin", fixture().root);
}
void BM_BoostRead(benchmark::State& state) { read_peer<boost::archive::binary_iarchive, BP_ROOT>(state, "boost.bin"); }
#endif

#if VX_BENCH_CEREAL
void BM_CerealWrite(benchmark::State& state) {
    write_peer<cereal::BinaryOutputArchive>(state, "cereal.bin", fixture().cereal_root);
}
void BM_CerealRead(benchmark::State& state) { read_peer<cereal::BinaryInputArchive, CR_ROOT>(state, "cereal.bin"); }
#endif

BENCHMARK(BM_ArchiveWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
// The reads and the in-memory build are repeated: the fastest repetition of
// each is compared (a shared machine only ever adds time).
BENCHMARK(BM_ArchiveRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawFwrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RawFread)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZlibCompress2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InMemoryBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
#if VX_BENCH_BOOST_SERIALIZATION
BENCHMARK(BM_BoostWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BoostRead)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif
#if VX_BENCH_CEREAL
BENCHMARK(BM_CerealWrite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CerealRead)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

// The archive against its peers (write and read at least 2x faster than
// Boost.Serialization, no slower than cereal), its read against building the
// graph in memory (within 2x), compressed against zlib plus the uncompressed
// archive (within 1.3x); the plain byte copy for scale.
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    std::printf("\n%d objects, %zu payload bytes (%zu compressed)\n", N, fixture().payload.size(),
                fixture().compressed.size());
    const std::string write = "BM_ArchiveWrite/0/iterations:5", read = "BM_ArchiveRead/0/iterations:5";
    const std::string zwrite = "BM_ArchiveWrite/1/iterations:5", zread = "BM_ArchiveRead/1/iterations:5";
    // The archive's write and read against a peer's runs BM_<runs>Write and
    // BM_<runs>Read, or a note that the peer was not built in.
    auto peer = [&](bool built, const char* name, const char* runs, double goal) {
        if (!built) {
            std::printf("%s not found: its comparison is skipped\n", name);
            return;
        }
        for (const char* what : {"write", "read"}) {
            const std::string label = std::string("archive ") + what + " / " + name + " " + what;
            const std::string run = std::string("BM_") + runs + (what[0] == 'w' ? "Write" : "Read") + "/iterations:5";
            rep.print_ratio(label.c_str(), what[0] == 'w' ? write : read, run, goal);
        }
    };
    peer(VX_BENCH_BOOST_SERIALIZATION, "Boost.Serialization", "Boost", 0.5);
    peer(VX_BENCH_CEREAL, "cereal", "Cereal", 1.0);
    rep.print_ratio("archive read / in-memory build", read, "BM_InMemoryBuild/iterations:5", 2.0);
    const double compress = rep.seconds("BM_ZlibCompress2/iterations:5");
    const double uncompress = rep.seconds("BM_ZlibUncompress/iterations:5");
    if (compress > 0 && rep.seconds(write) > 0)
        rep.print_value("zlib archive write / (compress2 + write)", rep.seconds(zwrite) / (compress + rep.seconds(write)),
                        1.3);
    if (uncompress > 0 && rep.seconds(read) > 0)
        rep.print_value("zlib archive read / (uncompress + read)", rep.seconds(zread) / (uncompress + rep.seconds(read)),
                        1.3);
    rep.print_ratio("archive write / fwrite of the payload", write, "BM_RawFwrite/iterations:5");
    rep.print_ratio("archive read / fread of the payload", read, "BM_RawFread/iterations:5");
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
