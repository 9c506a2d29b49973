// The device-database grammar over a synthetic device file of 10^6 lines
// (key lines of every kind, blocks, continued tables, comments, blanks),
// against plain line reading of the same file. Printed: lines per second of
// the grammar (goal >= 10^6), the ratio to plain reading, and the share of
// the regular-expression engine (the matches the reader runs, timed alone).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../../tests/grammar/grammar_schema.h"
#include "diagpost.h"
#include "vx_bench_ratio.h"
#include "vx_bench_text_reader.h"
#include "../../tests/vx_test_support.h"

namespace {

// Generates one text in memory, writes it to a scratch file and keeps the same lines as a vector,
// so that all three benchmarks work on identical input. Two of them read the file by its path,
// while the third runs regular expressions over the vector and touches no file. The shared fixture
// is built on first use and reused afterwards. At the end the report looks the runs up by their
// registered names and combines their times into ratios, so registrations and report have to
// change together.
constexpr std::size_t k_lines = 1000000;

// The file on disk and its lines in memory, both cut from one string. The constructor creates the
// file and the destructor deletes it, so the path is valid only while the object lives.
struct DEVICE_FILE {
    std::string dir;
    std::string path;
    std::vector<DEV_STRING> lines;

    DEVICE_FILE() {
        dir = vxtest::PROCESS_SCRATCH::get("bench_grammar").dir();
        path = dir + "/device.gt";
        std::string text;
        std::size_t n = 0;
        auto line = [&](const std::string& l) {
            text += l;
            text += '\n';
            ++n;
        };
        line("# synthetic device file");
        // The count is tested only between entries, and an element block adds nine lines at once,
        // so a different limit could be overshot. Eight values of i give 16 lines: after the
        // heading and 62499 full rounds n is 999985, and cases 0 to 6 of the next round bring it
        // to exactly 1000000.
        for (std::size_t i = 0; n < k_lines; ++i) {
            const std::string k = std::to_string(i % 26);
            switch (i % 8) {
                case 0: line("BOOL_KEY_" + std::string(i % 2 ? "001" : "002") + " = true"); break;
                // The sum 10 + i % 80 always has two digits, which keeps the key number at three.
                // For i = 17 the line is INT_KEY_027 = 34620, since 17 * 7919 = 134623 and 134623
                // % 100003 = 34620.
                case 1: line("INT_KEY_0" + std::to_string(10 + i % 80) + " = " + std::to_string(i * 7919 % 100003)); break;
                case 2: line("STRING_KEY_003 = \"block_" + std::to_string(i) + "\""); break;
                case 3:
                    line("element el_" + std::to_string(i));
                    line("\tBOOL_KEY_001 = false");
                    line("\tINT_KEY_014 = " + std::to_string(i % 1997));
                    line("\tSTRING_LOC_PREFIX = \"LAB\"");
                    // A table left open over three lines: its two rows start with a brace instead
                    // of a key, which is what exercises continuation.
                    line("\t2D_INT_KEY_032 = {");
                    line("\t\t{ VCCIO 1 }");
                    line("\t\t{ 3 4 }}");
                    line("end");
                    line("");
                    break;
                case 4: line("2D_INT_KEY_001 = {{1, 2}, {3 4}}"); break;
                case 5: line("VEC_DOUBLE_KEY_000 = {1.5, 2.25, -3}"); break;
                case 6: line("VEC_STRING_KEY_001 = {\"a b\", c}"); break;
                default: line("  # comment " + k); break;
            }
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything opens the path.
        std::ofstream(path, std::ios::binary) << text;
        std::size_t b = 0;
        // Every generated line ends in a newline, so no tail is lost here, and a blank line
        // becomes an empty string. The vector's size therefore equals the number of lines in the
        // file.
        for (std::size_t e; (e = text.find('\n', b)) != std::string::npos; b = e + 1)
            lines.emplace_back(text.data() + b, e - b);
    }
    ~DEVICE_FILE() {
        std::remove(path.c_str());
    }
};

DEVICE_FILE& device_file() {
    static DEVICE_FILE f;
    return f;
}

void BM_plain_line_reading(benchmark::State& state) {
    DEVICE_FILE& f = device_file();
    vx_bench_grammar_lines(state, f.path);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.lines.size()));
}

void BM_grammar_read(benchmark::State& state) {
    DEVICE_FILE& f = device_file();
    // An empty sink swallows debug messages during the loop, so that printing them does not enter
    // the time; it is reset after the loop.
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    for (auto _ : state) {
        // Data, reader and schema binding are new in each pass, so no pass sees elements of an
        // earlier one. Their setup and destruction count towards the measured time.
        GT_DATA data;
        DEV_GRAMMAR_READER reader;
        gt_bind_schema(reader, data);
        if (!reader.read(FIO_PATH(f.path))) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(data.elements.size());
    }
    msg_set_debug_sink(nullptr);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.lines.size()));
}

// The matches the reader runs, over the lines in memory: for each line, the
// patterns its leading word admits, in the reader's order, with the groups
// of the one that matches.
void BM_regex_calls_alone(benchmark::State& state) {
    DEVICE_FILE& f = device_file();
    struct CANDIDATE {
        const char* word;
        DEV_REGEXP regexp;
        int groups;
    };
    // Built before the timing loop, so constructing the expressions is not part of the measured
    // time. The order matters, because the first candidate that matches ends the search.
    std::vector<CANDIDATE> candidates;
    auto add = [&](const char* word, const DEV_STRING& pattern, int groups) {
        candidates.push_back({word, DEV_REGEXP(pattern, true), groups});
    };
    add("include", DEV_PATTERN_INCLUDE, 1);
    add("element", dev_grammar_header_pattern("element", true), 1);
    add("power_supply", dev_grammar_header_pattern("power_supply", true), 1);
    add("global_info", dev_grammar_header_pattern("global_info", false), 0);
    add("STRING_", DEV_PATTERN_STRING, 2);
    add("INT_", DEV_PATTERN_INT, 2);
    add("BOOL_", DEV_PATTERN_BOOL, 2);
    add("ENUM_", DEV_PATTERN_ENUM, 2);
    add("2D_INT_", DEV_PATTERN_2D_INT, 2);
    add("VEC_INT_", DEV_PATTERN_VEC_INT, 2);
    add("VEC_DOUBLE_", DEV_PATTERN_VEC_DOUBLE, 2);
    add("VEC_STRING_", DEV_PATTERN_VEC_STRING, 2);
    // Such a line also starts with STRING_, so the plain string pattern is tried on it first, and
    // this one only if that fails.
    add("STRING_HASH_", DEV_PATTERN_STRING_HASH, 2);
    add("end", DEV_PATTERN_END, 0);
    add("#", DEV_PATTERN_COMMENT, 0);
    DEV_REGEXP continuation(DEV_PATTERN_2D_INT_CONTINUATION, true);
    DEV_STRING g1, g2;
    for (auto _ : state) {
        std::size_t matched = 0;
        for (const DEV_STRING& line : f.lines) {
            // Finds the leading word behind any indentation. strchr also finds the terminating
            // null of its list, hence the extra test of line[p], without which a null character
            // would pass as a blank.
            std::size_t p = 0;
            while (p < line.size() && std::strchr(" \t\r\n\f", line[p]) && line[p]) ++p;
            if (p == line.size()) continue;
            if (line[p] == '{') {  // a continuation row
                if (continuation.match(line)) {
                    continuation.group(1, g1);
                    ++matched;
                }
                continue;
            }
            for (CANDIDATE& c : candidates) {
                const std::size_t n = std::strlen(c.word);
                // A cheap prefix test decides whether the expression runs at all. For a tab
                // followed by BOOL_KEY_001, p is 1 and only BOOL_ passes; the match then gets the
                // whole line, indentation included.
                if (line.compare(p, n, c.word) != 0) continue;
                if (!c.regexp.match(line)) continue;
                if (c.groups > 0) c.regexp.group(1, g1);
                if (c.groups > 1) c.regexp.group(2, g2);
                ++matched;
                break;
            }
        }
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.lines.size()));
}

// The minimum time becomes part of the run's name, as in BM_grammar_read/min_time:2.000. The
// report looks the runs up by these full names, so changing a value here means changing the string
// there.
BENCHMARK(BM_plain_line_reading)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_grammar_read)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_regex_calls_alone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Time per line of the grammar against its goal, then its time against
// plain line reading and the regular-expression engine's share of it.
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    // The real line count, not the constant, turns a pass into time per line: 0.8 s over 10^6
    // lines is 0.8 us, a ratio of 0.8 against the limit of 1.0.
    const double lines = static_cast<double>(device_file().lines.size());
    const char* const grammar_run = "BM_grammar_read/min_time:2.000";
    const double grammar = rep.seconds(grammar_run);
    const double regex = rep.seconds("BM_regex_calls_alone/min_time:1.000");
    // A million lines a second or more: at most 1 us a line.
    if (grammar > 0) rep.print_value("grammar time per line / 1 us", grammar / lines / 1e-6, 1.0);
    rep.print_ratio("grammar / plain line reading", grammar_run, "BM_plain_line_reading/min_time:1.000");
    // The two times come from separate runs, so the share is an estimate: 0.2 s of matching
    // against 0.8 s of reading prints 25%.
    if (grammar > 0 && regex > 0) std::printf("share of the regex engine           %12.0f%%\n", 100.0 * regex / grammar);
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
