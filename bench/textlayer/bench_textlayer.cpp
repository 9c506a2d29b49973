// The text layer against its natural baselines, each printed as a ratio:
//   DEV_ARCHIVE::getline over a 50 MB plain text vs getline(3) (goal <= 2x),
//   DEV_ARCHIVE::getline over its zlib form vs zlib's inflate into one
//   buffer (goal <= 1.5x), DEV_REGEXP::match vs std::regex on device lines.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "dev_archive.h"
#include "dev_utility.h"
#include "vx_bench_ratio.h"
#include "../../tests/vx_test_support.h"

namespace {
// Writes the same text twice on construction, once plain and once through DEV_ARCHIVE, and removes
// both files on destruction. The readers can then be compared on identical content.
struct FILES {
    std::string dir;
    std::string plain;
    std::string compressed;
    std::size_t text_size = 0;
    std::size_t lines = 0;

    FILES() {
        dir = vxtest::PROCESS_SCRATCH::get("bench_textlayer").dir();
        plain = dir + "/basic.hdr";
        compressed = dir + "/basic.hdr.z";
        std::string text;
        // The loop stops soon after 50 MiB, and one round adds far less than the spare 2 MiB, so
        // the string never reallocates.
        text.reserve(52u << 20);
        for (std::size_t i = 0; text.size() < (50u << 20); ++i) {
            // The remainders vary names and values without a random source, so the text is the
            // same in every run. For i = 13 the value is 102947 % 100003 = 2944.
            text += "  INT_ROW_COUNT_" + std::to_string(i % 997) + " = " + std::to_string(i * 7919 % 100003) + "\n";
            // These lines end in CR LF, unlike the others, so the readers meet both line endings.
            if (i % 5 == 0) text += "  STRING_NAME = \"block_" + std::to_string(i) + "\"\r\n";
            if (i % 11 == 0) text += "BEGIN_PORT LAB_" + std::to_string(i % 64) + "\n";
            ++lines;
        }
        text_size = text.size();
        std::ofstream(plain, std::ios::binary) << text;
        DEV_ARCHIVE ar(6);
        ar.open(FIO_PATH(compressed), DEV_ARCHIVE::WRITE);
        // Written in pieces of 64 KiB, the last one shorter. The text goes in as an argument of
        // "%s" and not as the format, and it holds no zero byte at which c_str() would cut it
        // short.
        for (std::size_t p = 0; p < text.size(); p += 65536) ar.sprintf("%s", text.substr(p, 65536).c_str());
        ar.close(true);
    }
    ~FILES() {
        std::remove(plain.c_str());
        std::remove(compressed.c_str());
    }
};

// Made on the first call, which the benchmarks make before their loops, so writing some 50 MB
// twice is not timed.
FILES& files() {
    static FILES f;
    return f;
}

// Serves the plain and the compressed benchmark alike: only the path differs. Opening and closing
// are part of the measured time, as they are in the baselines, and one line buffer is reused
// throughout.
std::size_t archive_lines(const std::string& path) {
    DEV_ARCHIVE ar;
    ar.open(FIO_PATH(path), DEV_ARCHIVE::READ);
    MEM_STRING line;
    std::size_t n = 0, bytes = 0;
    while (ar.getline(&line)) {
        ++n;
        bytes += line.size();
    }
    ar.close(true);
    benchmark::DoNotOptimize(bytes);
    return n;
}

void BM_plain_getline_libc(benchmark::State& state) {
    FILES& f = files();
    for (auto _ : state) {
        FILE* fp = std::fopen(f.plain.c_str(), "rb");
        // A null buffer with zero capacity makes getline(3) allocate and grow its own. It is freed
        // in every iteration, so the baseline pays for its buffer each time.
        char* buf = nullptr;
        size_t cap = 0;
        std::size_t n = 0, bytes = 0;
        ssize_t len;
        // The result is the length with its newline, so an empty line still gives 1 and only the
        // end of the file or an error stops the loop.
        while ((len = ::getline(&buf, &cap, fp)) > 0) {
            ++n;
            bytes += static_cast<std::size_t>(len);
        }
        std::free(buf);
        std::fclose(fp);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text_size));
}

void BM_plain_dev_archive(benchmark::State& state) {
    FILES& f = files();
    for (auto _ : state) benchmark::DoNotOptimize(archive_lines(f.plain));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text_size));
}

void BM_compressed_zlib_inflate(benchmark::State& state) {
    FILES& f = files();
    for (auto _ : state) {
        // The compressed file read and inflated into one buffer.
        std::ifstream in(f.compressed, std::ios::binary);
        std::string z((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string out(f.text_size, '\0');
        // An in-out value for zlib: the room in out on entry, the bytes written on return. The
        // uncompressed size is known from FILES, so the buffer fits the whole text.
        uLongf size = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(z.data()),
                   static_cast<uLong>(z.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text_size));
}

void BM_compressed_dev_archive(benchmark::State& state) {
    FILES& f = files();
    for (auto _ : state) benchmark::DoNotOptimize(archive_lines(f.compressed));
    // Counts uncompressed bytes, as the other readers do, so the throughputs of the plain and
    // compressed runs can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text_size));
}

// 6000 lines, 2000 of each of three forms, built once and shared by both regex benchmarks.
const std::vector<std::string>& device_lines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 2000; ++i) {
            v.push_back("  BOOL_IS_HARD_" + std::to_string(i) + " = " + (i % 2 ? "true" : "false") + " ");
            v.push_back("  INT_ROW_" + std::to_string(i) + " = " + std::to_string(i * 13));
            v.push_back("BEGIN_PORT LAB_" + std::to_string(i % 64) + " {1, 2, 3}\r");
        }
        return v;
    }();
    return lines;
}

// Only the BOOL lines have this form, so a pass should accept 2000 lines and refuse 4000, and the
// time covers both outcomes.
const char* const k_pattern = "^\\s*(BOOL_\\w+)\\s*=\\s*(\\w+)\\s*$";

void BM_regex_std(benchmark::State& state) {
    // std::regex over the same rewritten pattern.
    DEV_STRING rewritten;
    // Rewriting and compiling happen before the loop, so matching alone is compared. The pattern
    // has to pass through the rewriter here because std::regex is given the result directly.
    DEV_REGEXP::rewrite_pattern(k_pattern, rewritten);
    const std::regex re(std::string(rewritten.data(), rewritten.size()));
    std::smatch m;
    std::size_t hits = 0;
    for (auto _ : state)
        for (const auto& l : device_lines()) hits += std::regex_match(l, m, re) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * device_lines().size()));
}

void BM_regex_dev(benchmark::State& state) {
    DEV_REGEXP re(k_pattern, true);
    std::vector<DEV_STRING> lines;
    // Converted before the timing, so that making DEV_STRING objects is not charged to the
    // matcher.
    for (const auto& l : device_lines()) lines.emplace_back(l.data(), l.size());
    std::size_t hits = 0;
    for (auto _ : state)
        for (const auto& l : lines) hits += re.match(l) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}

// A minimum time adds "/min_time:1.000" to the run's name, and print_ratios() must spell it the
// same way. The two regex benchmarks set none and are looked up by their plain names.
BENCHMARK(BM_plain_getline_libc)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_plain_dev_archive)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_compressed_zlib_inflate)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_compressed_dev_archive)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_regex_std)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_regex_dev)->Unit(benchmark::kMicrosecond);

// Each reader against its baseline doing the same work.
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("DEV_ARCHIVE::getline plain / getline(3)", "BM_plain_dev_archive/min_time:1.000",
                    "BM_plain_getline_libc/min_time:1.000", 2.0);
    rep.print_ratio("DEV_ARCHIVE::getline compressed / zlib inflate", "BM_compressed_dev_archive/min_time:1.000",
                    "BM_compressed_zlib_inflate/min_time:1.000", 1.5);
    // A limit of 1.0 asks that the matcher take no longer than std::regex over the same 6000
    // lines.
    rep.print_ratio("DEV_REGEXP::match / std::regex_match", "BM_regex_dev", "BM_regex_std", 1.0);
}
}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
