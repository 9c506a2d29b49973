// The RSI reader over a synthetic file of 10^6 lines (switch and pass-tree
// blocks with int, bool, string, table and pass-tree lines, continued
// tables, comments), against plain line reading of the same file. Printed:
// lines per second of the reader (goal >= 10^6) and its time against plain
// reading (goal <= 15x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "dev_routing_switch_info.h"
#include "diagpost.h"
#include "vx_bench_ratio.h"
#include "../../tests/vx_test_support.h"

namespace {

// The generator tests this count only between blocks, so the last block is finished and the file
// can run a few lines over. Starting a nine-line pass-tree block at 999999 lines ends at 1000008.
// Rates therefore divide by RSI_FILE::lines, not by this constant.
constexpr std::size_t k_lines = 1000000;

struct RSI_FILE {
    std::string path = vxtest::PROCESS_SCRATCH::get("bench_rsi").path("switches.rsi");
    std::size_t lines = 0;

    RSI_FILE() {
        std::string text;
        // Text goes in through this lambda alone, which keeps lines equal to the number of
        // newlines in the file.
        auto line = [&](const std::string& l) {
            text += l;
            text += '\n';
            ++lines;
        };
        line("# synthetic routing-switch file");
        line("global_info");
        line("\tINT_KEY_000 = 1");
        line("end");
        // Switch kinds from the translator, each once; pass trees repeat
        // (their values replace).
        int kind = 3;
        // The index picks the block kind and supplies its values. Rounds 0, 3, 6 take the next
        // switch kind (3, 4, 5) and the rounds between write pass trees. Once kind reaches
        // DEV_ROUTING_SWITCH_MAX, the remaining rounds are pass trees too.
        for (std::size_t i = 0; lines < k_lines; ++i) {
            if (i % 3 == 0 && kind < DEV_ROUTING_SWITCH_MAX) {
                line(std::string("routing_switch ") + dstr_get_debug_string(static_cast<DEV_ROUTING_SWITCH_ENUM>(kind++)));
                line("\tINT_KEY_001 = " + std::to_string(i));
                line("\tBOOL_KEY_000 = true");
                line("\tSTRING_KEY_000 = \"nl_" + std::to_string(i) + "\"");
                line("\tPASS_TREES = SEG4V, LAB_OBUFF");
                line("2D_INT_KEY_000 = {{ 1 2 3 }}");
                line("end");
            } else {
                const char* tree = dstr_get_debug_string(static_cast<DEV_PASS_TREE_ENUM>(i % DEV_PASS_TREE_MAX));
                line(std::string("pass_tree ") + tree);
                line("\tINT_KEY_001 = " + std::to_string(i));
                line("  # comment");
                // One table value spread over three lines; the second brace after "3 4" closes it.
                line("\t2D_INT_KEY_000 = {");
                line("\t\t{ 1 2 }");
                line("\t\t{ 3 4 }}");
                line("\tINT_KEY_002 = " + std::to_string(i % 97));
                line("end");
                line("");
            }
        }
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and closed before a benchmark opens the path.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~RSI_FILE() { std::remove(path.c_str()); }
};

// Built on the first call, which both benchmarks make before their loops, so generating the file
// is not timed. The file is removed when the static is destroyed at exit.
RSI_FILE& rsi_file() {
    static RSI_FILE f;
    return f;
}

void BM_plain_line_reading(benchmark::State& state) {
    RSI_FILE& f = rsi_file();
    for (auto _ : state) {
        // Opened inside the loop, because the reader under test also starts from a path.
        std::ifstream in(f.path, std::ios::binary);
        std::string line;
        std::size_t n = 0;
        while (std::getline(in, line)) ++n;
        benchmark::DoNotOptimize(n);
    }
}

void BM_rsi_read(benchmark::State& state) {
    RSI_FILE& f = rsi_file();
    // An empty sink drops the debug text while the reader runs. It is set outside this function's
    // scope, hence the reset after the loop.
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    for (auto _ : state) {
        // A new body per iteration, so no read meets the records of the one before. Building and
        // destroying it count in the time.
        std::unique_ptr<DEV_ROUTING_SWITCH_INFO_BODY> body(new DEV_ROUTING_SWITCH_INFO_BODY());
        body->read_rsi_file(FIO_PATH(f.path));
        benchmark::DoNotOptimize(body->get_total_pass_trees());
    }
    msg_set_debug_sink(nullptr);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.lines));
}

BENCHMARK(BM_plain_line_reading)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// The minimum time becomes part of the run's name, as in "BM_rsi_read/min_time:2.000".
// print_ratios() looks the runs up by that text, so change both together.
BENCHMARK(BM_rsi_read)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    const char* const rsi_run = "BM_rsi_read/min_time:2.000";
    const double rsi = rep.seconds(rsi_run);
    if (rsi > 0) {
        // Seconds per 10^6 lines against the one second the goal allows.
        const double per_million = rsi * 1e6 / static_cast<double>(rsi_file().lines);
        // The figure is seconds per million lines, which is also the ratio to one second: 0.8 s
        // prints as 0.80x and ok.
        std::printf("ratio %-50s %6.2fx (goal <= 1.0x) %s\n", "RSI reading time of 10^6 lines / 1 s", per_million,
                    per_million <= 1.0 ? "ok" : "MISSED");
    }
    rep.print_ratio("RSI reading / plain line reading", rsi_run, "BM_plain_line_reading/min_time:1.000", 15.0);
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
