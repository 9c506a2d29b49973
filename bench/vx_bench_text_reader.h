// Baselines shared by the benchmarks of the device-data text readers: a
// file's bytes, DEV_ARCHIVE::getline over a text file and zlib's own inflate
// of its compressed copy, and the registration of a reader's runs against
// them; the inflate of an archive's own bytes (by zlib and by the read's own
// inflater), the floors of its load.
#ifndef VX_BENCH_TEXT_READER_H
#define VX_BENCH_TEXT_READER_H

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../tests/vx_test_support.h"
#include "dev_archive.h"
#include "dev_grammar.h"
#include "persiststore.h"
#include "vx_bench_ratio.h"

inline std::string vx_bench_read_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes that segment `segment` of kind `info` of the archive file stores
// and the size of its payload; false, with the run skipped, when it cannot
// be had or is not compressed.
inline bool vx_bench_stored_segment(benchmark::State& state, const std::string& archive, const PDB_SEGMENT_INFO& info,
                                    const char* segment, std::vector<unsigned char>& stored, std::uint64_t& raw_size) {
    bool compressed = false;
    try {
        const std::string image = vx_bench_read_bytes(archive.c_str());
        stored = pdb_segment_stored(std::vector<unsigned char>(image.begin(), image.end()), info, segment, &raw_size,
                                    &compressed);
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        state.SkipWithError(e.text().c_str());
        return false;
    }
    if (!compressed) {
        state.SkipWithError("the segment is not compressed");
        return false;
    }
    return true;
}

// Reading an archive file (one fread) and inflating, with `inflater` alone
// (zlib's streamed inflate, or the whole-buffer one a read uses), the bytes
// that its segment `segment` of kind `info` stores: the part of loading the
// archive that any reader of it pays before it builds a single object. One
// step at a time (run()), for the benchmarks below and for those that time
// it interleaved with the load it is the floor of.
class VX_BENCH_READ_AND_INFLATE {
public:
    // False, with the run skipped, when the segment cannot be had.
    bool prepare(benchmark::State& state, const std::string& archive, const PDB_SEGMENT_INFO& info,
                 const char* segment, PDB_INFLATER inflater = PDB_INFLATE_ZLIB) {
        m_archive = archive;
        m_inflater = inflater;
        std::uint64_t raw_size = 0;
        if (!vx_bench_stored_segment(state, archive, info, segment, m_stored, raw_size)) return false;
        m_out.resize(static_cast<std::size_t>(raw_size));
        return true;
    }
    // One read of the file and inflate of the stored bytes; false when
    // either fails.
    bool run() {
        std::FILE* f = std::fopen(m_archive.c_str(), "rb");
        if (f == nullptr) return false;
        std::fseek(f, 0, SEEK_END);
        m_file.resize(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        const std::size_t got = std::fread(m_file.data(), 1, m_file.size(), f);
        std::fclose(f);
        if (got != m_file.size() ||
            pdb_inflate_stored(m_stored.data(), m_stored.size(), m_out.data(), m_out.size(), m_inflater) != 0)
            return false;
        benchmark::DoNotOptimize(m_file.data());
        benchmark::DoNotOptimize(m_out.data());
        return true;
    }

private:
    std::string m_archive;
    PDB_INFLATER m_inflater = PDB_INFLATE_ZLIB;
    std::vector<unsigned char> m_stored, m_file, m_out;
};

inline void vx_bench_read_and_inflate(benchmark::State& state, const std::string& archive,
                                      const PDB_SEGMENT_INFO& info, const char* segment,
                                      PDB_INFLATER inflater = PDB_INFLATE_ZLIB) {
    VX_BENCH_READ_AND_INFLATE floor;
    if (!floor.prepare(state, archive, info, segment, inflater)) return;
    for (auto _ : state) {
        if (!floor.run()) {
            state.SkipWithError("the archive does not read back");
            break;
        }
    }
}

// Inflating those stored bytes alone with `inflater`, with a MB/s counter of
// the payload.
inline void vx_bench_inflate_stored(benchmark::State& state, const std::string& archive, const PDB_SEGMENT_INFO& info,
                                    const char* segment, PDB_INFLATER inflater) {
    std::uint64_t raw_size = 0;
    std::vector<unsigned char> stored;
    if (!vx_bench_stored_segment(state, archive, info, segment, stored, raw_size)) return;
    std::vector<unsigned char> out(static_cast<std::size_t>(raw_size));
    for (auto _ : state) {
        if (pdb_inflate_stored(stored.data(), stored.size(), out.data(), out.size(), inflater) != 0) {
            state.SkipWithError("the segment does not inflate");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(raw_size));
}

// The two read-and-inflate floors of an archive's segment "" of the device
// kind, as BM_read_and_inflate (zlib) and BM_read_and_inflate_libdeflate, in
// `unit`.
inline void vx_bench_register_read_and_inflate(const std::string& archive,
                                               benchmark::TimeUnit unit = benchmark::kMillisecond) {
    for (const auto& run : {std::make_pair("BM_read_and_inflate", PDB_INFLATE_ZLIB),
                            std::make_pair("BM_read_and_inflate_libdeflate", PDB_INFLATE_AS_READ)}) {
        const PDB_INFLATER inflater = run.second;
        benchmark::RegisterBenchmark(run.first,
                                     [archive, inflater](benchmark::State& state) {
                                         vx_bench_read_and_inflate(state, archive, PDB_DDB_SEG_BASE::s_segment_info, "",
                                                                   inflater);
                                     })
            ->Unit(unit);
    }
}

// A reader benchmark's plain text, its zlib copy and its archive, named in
// the process scratch directory (made with the tag on the first call).
struct VX_BENCH_TEXT_FILES {
    std::string plain, zlib, archive;
};
inline VX_BENCH_TEXT_FILES vx_bench_text_files(const char* tag, const char* plain, const char* zlib,
                                               const char* archive) {
    vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get(tag);
    return VX_BENCH_TEXT_FILES{scratch.path(plain), scratch.path(zlib), scratch.path(archive)};
}

// The line feeds of the file at `path`.
inline int vx_bench_line_count(const std::string& path) {
    int lines = 0;
    for (char c : vx_bench_read_bytes(path.c_str())) lines += c == '\n';
    return lines;
}

// The full path of the largest file in `dir` whose name ends in
// `extension` (".pad", ".pkg"), or "" when there is none.
inline std::string vx_bench_largest_file(const char* dir, const std::string& extension) {
    std::string best;
    off_t best_size = -1;
    if (DIR* d = ::opendir(dir)) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() <= extension.size() ||
                name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
                continue;
            const std::string path = std::string(dir) + "/" + name;
            struct stat st;
            if (::stat(path.c_str(), &st) == 0 && st.st_size > best_size) {
                best_size = st.st_size;
                best = path;
            }
        }
        ::closedir(d);
    }
    return best;
}

// Every line of the text file `path` read once with DEV_ARCHIVE::getline
// into `line`.
inline void vx_bench_getline_once(const char* path, MEM_STRING& line) {
    DEV_ARCHIVE archive(0);
    archive.open(FIO_PATH(path), DEV_ARCHIVE::READ);
    long n = 0;
    while (archive.getline(&line)) ++n;
    archive.close(true);
    benchmark::DoNotOptimize(n);
}

inline void vx_bench_getline(benchmark::State& state, const char* path) {
    MEM_STRING line;
    for (auto _ : state) vx_bench_getline_once(path, line);
}

// Every line of the text file `path` read with the grammar layer's line
// reader (the baseline of the typed-key readers).
inline void vx_bench_grammar_lines(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        DEV_GRAMMAR_LINE_READER reader;
        reader.open(FIO_PATH(path));
        DEV_STRING line;
        std::size_t n = 0;
        while (reader.next(line)) ++n;
        reader.close();
        benchmark::DoNotOptimize(n);
    }
}

// The zlib file `compressed` read and inflated into the size of `plain`.
inline void vx_bench_inflate(benchmark::State& state, const char* plain, const char* compressed) {
    std::string out(vx_bench_read_bytes(plain).size(), '\0');
    for (auto _ : state) {
        const std::string bytes = vx_bench_read_bytes(compressed);
        uLongf size = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                   static_cast<uLong>(bytes.size()));
        benchmark::DoNotOptimize(out.data());
    }
}

// The runs of a text reader: BM_reader/plain and
// BM_reader/zlib call read(path) on the plain text and on its zlib copy (with
// a lines/s counter for the `lines` lines of the text), BM_getline reads the
// plain text with DEV_ARCHIVE::getline and BM_inflate inflates the copy; with
// an `archive` of the same data (its device-database segment ""),
// BM_read_and_inflate and BM_read_and_inflate_libdeflate are the floors of
// loading it (report only). Registered
// once the files are written.
inline void vx_bench_register_text_reader(const std::function<void(const char* path)>& read, const std::string& plain,
                                          const std::string& zlib, int lines, const std::string& archive = "") {
    for (const auto& form : {std::make_pair("BM_reader/plain", plain), std::make_pair("BM_reader/zlib", zlib)}) {
        const std::string path = form.second;
        benchmark::RegisterBenchmark(form.first,
                                     [read, path, lines](benchmark::State& state) {
                                         for (auto _ : state) read(path.c_str());
                                         state.counters["lines/s"] = benchmark::Counter(
                                             static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_getline", [plain](benchmark::State& state) { vx_bench_getline(state, plain.c_str()); })
        ->Unit(benchmark::kMillisecond);
    // The reader and getline over the same text interleaved, for the goal's
    // ratio the shared machine cannot tilt (as the archive loads and their
    // floors are timed): the counter is the median of the per-iteration
    // ratios of the reader to getline.
    benchmark::RegisterBenchmark("BM_reader_vs_getline_interleaved",
                                 [read, plain](benchmark::State& state) {
                                     MEM_STRING line;
                                     state.counters["vs_getline"] = vx_bench_interleaved_vs_floor(
                                         state,
                                         [&] {
                                             read(plain.c_str());
                                             return true;
                                         },
                                         {[&] {
                                             vx_bench_getline_once(plain.c_str(), line);
                                             return true;
                                         }},
                                         "the text does not read");
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(300);
    benchmark::RegisterBenchmark("BM_inflate",
                                 [plain, zlib](benchmark::State& state) { vx_bench_inflate(state, plain.c_str(), zlib.c_str()); })
        ->Unit(benchmark::kMillisecond);
    if (!archive.empty()) vx_bench_register_read_and_inflate(archive);
}

// The reader's ratio lines, "<name>_reader_vs_getline" (goal: within 8x;
// the median of the interleaved run, the ratio of the separate runs
// BM_reader/plain and BM_getline reporting only as
// "<name>_reader_vs_getline_apart"),
// "<name>_reader_vs_2e6_lines_per_s" (the file has `lines` lines) and
// "<name>_reader_zlib_vs_inflate", from the runs BM_reader/plain,
// BM_reader/zlib, BM_getline and BM_inflate. With `build`, a run that builds
// the objects the reader makes of the same file (by copying their members),
// "<name>_reader_floor_getline_and_build_vs_getline" reports beside the goal
// what no reader can skip, reading the lines and building those objects,
// against getline alone (report only: while it lies below 8x the goal is
// within reach and stays as it is).
inline void vx_bench_print_reader_ratios(const VX_BENCH_RATIO_REPORTER& r, const std::string& name, int lines,
                                         const std::string& build = "") {
    const double interleaved = r.counter("BM_reader_vs_getline_interleaved/iterations:300", "vs_getline");
    if (interleaved > 0) {
        r.print_ratio((name + "_reader_vs_getline_apart").c_str(), "BM_reader/plain", "BM_getline");
        VX_BENCH_RATIO_REPORTER::print_value((name + "_reader_vs_getline").c_str(), interleaved, 8.0);
    } else {
        // (The interleaved run filtered out: the separate runs hold the goal.)
        r.print_ratio((name + "_reader_vs_getline").c_str(), "BM_reader/plain", "BM_getline", 8.0);
    }
    const double getline = r.seconds("BM_getline");
    if (!build.empty() && getline > 0 && r.seconds(build) > 0)
        VX_BENCH_RATIO_REPORTER::print_value((name + "_reader_floor_getline_and_build_vs_getline").c_str(),
                                             (getline + r.seconds(build)) / getline);
    r.print_time_goal((name + "_reader_vs_2e6_lines_per_s").c_str(), "BM_reader/plain", lines, 0.5e-6);
    r.print_ratio((name + "_reader_zlib_vs_inflate").c_str(), "BM_reader/zlib", "BM_inflate");
}

#endif  // VX_BENCH_TEXT_READER_H
