// The drawing-exchange reader over a synthetic 50 MB drawing file (one
// block per template, each with lines, polylines and points whose groups
// include many the reader passes over), against fgets over the same file.
// Printed: the reader's time against fgets (goal <= 2x, the same bytes so
// the MB/s ratio), and the conversion of what was read beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "dev_ace_info.h"
#include "diagpost.h"
#include "vx_bench_ratio.h"
#include "../../tests/vx_test_support.h"

namespace {

// This is the nominal size: the 399 filled blocks aim at 131072 bytes each, so the file comes out
// near it, not exactly on it. Both readers report this same figure, which leaves their ratio
// unaffected.
constexpr std::size_t k_bytes = 50u << 20;

// A group is two lines, the code right-aligned to three columns and then its value: code 0 with
// "LINE" gives "  0", then "LINE".
void group(std::string& out, int code, const std::string& value) {
    char c[16];
    std::snprintf(c, sizeof c, "%3d\n", code);
    out += c;
    out += value;
    out += '\n';
}

struct DXF_FILE {
    std::string path = vxtest::PROCESS_SCRATCH::get("bench_dxf").path("channels.dxf");

    DXF_FILE() {
        std::string text;
        // The extra megabyte takes the root block and each block's overshoot, so the text grows
        // without being reallocated.
        text.reserve(k_bytes + (1 << 20));
        group(text, 0, "SECTION");
        group(text, 2, "BLOCKS");
        // One root places every other template; each template holds entities.
        const int blocks = 400;
        group(text, 0, "BLOCK");
        group(text, 2, dstr_get_debug_string(static_cast<DEV_ACE_TEMPLATE_ENUM>(1)));
        group(text, 10, "0.0");
        group(text, 20, "0.0");
        // Each insert names a block that the later loop defines under the same enum value, so the
        // two loops must cover the same range. Template 2 lands at x 20.0, template 400 at 4000.0.
        for (int b = 2; b <= blocks; ++b) {
            group(text, 0, "INSERT");
            group(text, 2, dstr_get_debug_string(static_cast<DEV_ACE_TEMPLATE_ENUM>(b)));
            group(text, 10, std::to_string(b * 10) + ".0");
            group(text, 20, "5.0");
        }
        group(text, 0, "ENDBLK");
        const std::size_t per_block = k_bytes / blocks;
        for (int b = 2; b <= blocks; ++b) {
            const std::size_t start = text.size();
            group(text, 0, "BLOCK");
            group(text, 2, dstr_get_debug_string(static_cast<DEV_ACE_TEMPLATE_ENUM>(b)));
            group(text, 10, "0.0");
            group(text, 20, "0.0");
            // The size is tested before each entity, so a block always ends on a whole entity and
            // passes its share by less than one.
            for (int i = 0; text.size() - start < per_block; ++i) {
                // The kind cycles with i, but all kinds carry the same groups.
                group(text, 0, i % 3 == 0 ? "LINE" : i % 3 == 1 ? "POINT" : "CIRCLE");
                group(text, 5, "1A2B");
                group(text, 100, "AcDbEntity");
                group(text, 8, "SIMPLE");
                group(text, 100, "AcDbLine");
                group(text, 62, "3");
                // The second point stays 4.75 right of and 2.5 above the first. For i = 800 they
                // are (800.25, 23.5) and (805.0, 26.0).
                group(text, 10, std::to_string(i % 1000) + ".25");
                group(text, 20, std::to_string(i % 777) + ".5");
                group(text, 30, "0.0");
                group(text, 11, std::to_string(i % 1000 + 5) + ".0");
                group(text, 21, std::to_string(i % 777 + 3) + ".0");
                group(text, 31, "0.0");
                group(text, 40, "2.5");
            }
            group(text, 0, "ENDBLK");
        }
        group(text, 0, "ENDSEC");
        group(text, 0, "EOF");
        // The temporary stream is flushed and closed at the end of this statement, before a
        // benchmark opens the path.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~DXF_FILE() { std::remove(path.c_str()); }
};

// Built on the first call and shared by all benchmarks; the file is removed when statics are
// destroyed at exit.
DXF_FILE& dxf_file() {
    static DXF_FILE f;
    return f;
}

void BM_fgets(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* f = std::fopen(dxf_file().path.c_str(), "rb");
        char line[258];
        std::size_t n = 0;
        while (std::fgets(line, sizeof line, f)) ++n;
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * k_bytes));
}

void BM_dxf_read(benchmark::State& state) {
    // A model sets the drawing dump to its ini switch (off by default).
    DEV_ACE_INFO_BODY model;
    for (auto _ : state) {
        // A new object per iteration, so no read starts with blocks left by the previous one; its
        // construction and destruction are timed too.
        DEV_ACE_ACAD_FILE file;
        if (!file.read(dxf_file().path)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.m_blocks.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * k_bytes));
}

void BM_dxf_convert(benchmark::State& state) {
    DEV_ACE_ACAD_FILE file;
    // Read once outside the loop, so that only conversion is timed.
    file.read(dxf_file().path);
    for (auto _ : state) {
        // Making, resetting and deleting the body count towards the conversion time.
        std::unique_ptr<DEV_ACE_INFO_BODY> body(new DEV_ACE_INFO_BODY());
        body->reset_definitions();
        DEV_ACE_TEMPLATE_ENUM root = DEV_ACE_TEMPLATE_INVALID;
        if (!body->convert_to_interface_types(&file, &root)) state.SkipWithError("conversion failed");
        benchmark::DoNotOptimize(root);
    }
}

// The minimum time becomes part of the reported name, as in "BM_fgets/min_time:1.000". Changing it
// here means changing the names in print_ratios as well.
BENCHMARK(BM_fgets)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_dxf_read)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_dxf_convert)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("DXF group reading / fgets (50 MB)", "BM_dxf_read/min_time:2.000", "BM_fgets/min_time:1.000", 2.0);
    rep.print_ratio("DXF conversion / DXF group reading", "BM_dxf_convert/min_time:1.000", "BM_dxf_read/min_time:2.000");
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
