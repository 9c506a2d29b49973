// Baselines shared by the benchmarks of the device-data text readers: a
// file's bytes, DEV_ARCHIVE::getline over a text file and zlib's own inflate
// of its compressed copy.
#ifndef VX_BENCH_TEXT_READER_H
#define VX_BENCH_TEXT_READER_H

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "dev_archive.h"
#include "dev_grammar.h"
#include "vx_bench_ratio.h"

inline std::string vx_bench_read_bytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every line of the text file `path` read with DEV_ARCHIVE::getline.
inline void vx_bench_getline(benchmark::State& state, const char* path) {
    MEM_STRING line;
    for (auto _ : state) {
        DEV_ARCHIVE archive(0);
        archive.open(FIO_PATH(path), DEV_ARCHIVE::READ);
        long n = 0;
        while (archive.getline(&line)) ++n;
        archive.close(true);
        benchmark::DoNotOptimize(n);
    }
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

// The reader's ratio lines, "<name>_reader_vs_getline" (goal: within 8x),
// "<name>_reader_vs_2e6_lines_per_s" (the file has `lines` lines) and
// "<name>_reader_zlib_vs_inflate", from the runs BM_reader/plain,
// BM_reader/zlib, BM_getline and BM_inflate.
inline void vx_bench_print_reader_ratios(const VX_BENCH_RATIO_REPORTER& r, const std::string& name, int lines) {
    r.print_ratio((name + "_reader_vs_getline").c_str(), "BM_reader/plain", "BM_getline", 8.0);
    r.print_time_goal((name + "_reader_vs_2e6_lines_per_s").c_str(), "BM_reader/plain", lines, 0.5e-6);
    r.print_ratio((name + "_reader_zlib_vs_inflate").c_str(), "BM_reader/zlib", "BM_inflate");
}

#endif  // VX_BENCH_TEXT_READER_H
