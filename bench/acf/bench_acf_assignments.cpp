// Speed of assignments, their settings-file lines and the string pool, in
// one run:
// - get_variable_tcl_set_command of 10^5 assignments against a plain loop
//   that escapes, quotes and appends the same field texts into one reserved
//   string (goal: within 2x; the loop is the floor; the goal is the median
//   of the two interleaved, the separate runs report only);
// - get_pooled_string of 10^5 texts, 10^4 of them distinct, against
//   find-or-insert into std::unordered_set<std::string> (goal: within 1.2x);
// - making (and deleting) 10^5 assignments with value and comment against
//   new (and delete) of a struct of the same std::strings (goal: within 2x),
//   with its floor (report only): the same allocations alone, a block of the
//   facade and body's size with the two texts copied into its text room; the
//   goal is the median of the three interleaved, the separate runs report only.
#include <benchmark/benchmark.h>

#include <cstring>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "acf/acf_test_storage.h"
#include "acf_assignment.h"
#include "acf_assignment_factory.h"
#include "acf_string_pool.h"
#include "vx_bench_ratio.h"

namespace {

constexpr int N = 100000;

struct FIELDS {
    std::string keyword, value, source, target, comment;
};

// Texts of the kind settings files hold: hierarchy paths, bus bits, values
// with blanks, now and then a character that needs escaping.
const std::vector<FIELDS>& fields() {
    static const std::vector<FIELDS> f = [] {
        std::vector<FIELDS> out;
        out.reserve(N);
        for (int i = 0; i < N; ++i) {
            const std::string n = std::to_string(i);
            FIELDS x;
            x.keyword = "USER_PARAMETER_" + std::to_string(i % 97);
            x.value = (i % 5 == 0) ? "value with blanks " + n : "VALUE_" + n;
            x.source = (i % 3 == 0) ? "top|core|reg_" + n : "";
            x.target = "top|io|data[" + std::to_string(i % 64) + "]";
            x.comment = (i % 7 == 0) ? "set for {block} $" + n : "";
            out.push_back(x);
        }
        return out;
    }();
    return f;
}

// ---- settings-file lines ----------------------------------------------------------------

void BM_TclSetCommand(benchmark::State& state) {
    ACF_TEST_STORAGE storage;
    std::vector<ACF_ASSIGNMENT*> assignments;
    for (const FIELDS& f : fields())
        assignments.push_back(storage.make(ACF_VARIABLE_TYPE_NONE, f.keyword.c_str(), f.source.c_str(),
                                           f.target.c_str(), f.value.c_str(), f.comment.c_str()));
    std::string line;
    line.reserve(256);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const ACF_ASSIGNMENT* a : assignments) {
            a->get_variable_tcl_set_command(&line, nullptr);
            total += line.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_TclSetCommand)->Unit(benchmark::kMillisecond);

// The characters that ask for quotes and those that get a backslash.
struct WORD_TABLES {
    bool quote[256] = {};
    bool escape[256] = {};
    WORD_TABLES() {
        for (const char* p = " \t\"#(),-:;<=>{}"; *p; ++p) quote[static_cast<unsigned char>(*p)] = true;
        for (const char* p = "{}[]$\"\\"; *p; ++p) escape[static_cast<unsigned char>(*p)] = true;
    }
};

void append_word(std::string& out, const std::string& text) {
    static const WORD_TABLES tables;
    bool quote = false;
    for (char c : text) quote |= tables.quote[static_cast<unsigned char>(c)];
    if (quote) out.push_back('"');
    for (char c : text) {
        if (tables.escape[static_cast<unsigned char>(c)]) out.push_back('\\');
        out.push_back(c);
    }
    if (quote) out.push_back('"');
}

// The plain loop's lines of all fields; answers their total size.
std::size_t plain_lines(const std::vector<FIELDS>& f, std::string& line) {
    std::size_t total = 0;
    for (const FIELDS& x : f) {
        line.clear();
        line += "set_parameter";
        line += " -name ";
        append_word(line, x.keyword);
        line += ' ';
        append_word(line, x.value);
        if (!x.source.empty()) {
            line += " -from ";
            append_word(line, x.source);
        }
        line += " -to ";
        append_word(line, x.target);
        if (!x.comment.empty()) {
            line += " -comment ";
            append_word(line, x.comment);
        }
        total += line.size();
    }
    return total;
}

void BM_TclSetCommandPlainLoop(benchmark::State& state) {
    const std::vector<FIELDS>& f = fields();
    std::string line;
    line.reserve(256);
    for (auto _ : state) benchmark::DoNotOptimize(plain_lines(f, line));
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_TclSetCommandPlainLoop)->Unit(benchmark::kMillisecond);

// The two above interleaved, for a ratio the shared machine cannot tilt:
// each iteration builds the 10^5 lines both ways, the one going first
// alternating, each timed on the thread's CPU clock; the counter is the
// median of the per-iteration ratios.
void BM_TclSetCommandInterleaved(benchmark::State& state) {
    ACF_TEST_STORAGE storage;
    std::vector<ACF_ASSIGNMENT*> assignments;
    for (const FIELDS& f : fields())
        assignments.push_back(storage.make(ACF_VARIABLE_TYPE_NONE, f.keyword.c_str(), f.source.c_str(),
                                           f.target.c_str(), f.value.c_str(), f.comment.c_str()));
    std::string line;
    line.reserve(256);
    std::vector<double> ratios;
    bool lines_first = true;
    for (auto _ : state) {
        double lines = 0, plain = 0;
        for (int side = 0; side < 2; ++side) {
            const bool of_assignments = (side == 0) == lines_first;
            const double t0 = vx_bench_thread_seconds();
            if (of_assignments) {
                std::size_t total = 0;
                for (const ACF_ASSIGNMENT* a : assignments) {
                    a->get_variable_tcl_set_command(&line, nullptr);
                    total += line.size();
                }
                benchmark::DoNotOptimize(total);
            } else {
                benchmark::DoNotOptimize(plain_lines(fields(), line));
            }
            (of_assignments ? lines : plain) = vx_bench_thread_seconds() - t0;
        }
        lines_first = !lines_first;
        if (plain > 0) ratios.push_back(lines / plain);
    }
    state.counters["vs_plain"] = vx_bench_median(ratios);
}
BENCHMARK(BM_TclSetCommandInterleaved)->Unit(benchmark::kMillisecond)->Iterations(30);

// ---- the string pool ----------------------------------------------------------------------

const std::vector<std::string>& pool_texts() {
    static const std::vector<std::string> t = [] {
        std::vector<std::string> out;
        out.reserve(N);
        for (int i = 0; i < N; ++i) out.push_back("top|block_" + std::to_string((i * 7919) % 10000) + "|port");
        return out;
    }();
    return t;
}

void BM_PooledString(benchmark::State& state) {
    const std::vector<std::string>& texts = pool_texts();
    for (auto _ : state) {
        ACF_STRING_POOL pool("BENCH");
        for (const std::string& t : texts) benchmark::DoNotOptimize(pool.get_pooled_string(t.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_PooledString)->Unit(benchmark::kMillisecond);

void BM_PooledStringUnorderedSet(benchmark::State& state) {
    const std::vector<std::string>& texts = pool_texts();
    for (auto _ : state) {
        std::unordered_set<std::string> set;
        for (const std::string& t : texts) benchmark::DoNotOptimize(&*set.insert(t).first);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_PooledStringUnorderedSet)->Unit(benchmark::kMillisecond);

// ---- making assignments -------------------------------------------------------------------

void BM_MakeAssignments(benchmark::State& state) {
    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT_FACTORY factory(&storage);
    const std::vector<FIELDS>& f = fields();
    std::vector<ACF_ASSIGNMENT*> made(N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i)
            made[i] = factory.create_assignment(ACF_VARIABLE_TYPE_NONE, nullptr, nullptr, nullptr, f[i].value.c_str(),
                                                f[i].keyword.c_str(), false);
        for (ACF_ASSIGNMENT* a : made) ACF_ASSIGNMENT_TEST_ACCESS::destroy(a);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_MakeAssignments)->Unit(benchmark::kMillisecond);

struct PLAIN_ASSIGNMENT {
    std::string value;
    std::string comment;
};

void BM_MakeAssignmentsPlainStruct(benchmark::State& state) {
    const std::vector<FIELDS>& f = fields();
    std::vector<PLAIN_ASSIGNMENT*> made(N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) made[i] = new PLAIN_ASSIGNMENT{f[i].value, f[i].keyword};
        for (PLAIN_ASSIGNMENT* a : made) delete a;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_MakeAssignmentsPlainStruct)->Unit(benchmark::kMillisecond);

// The floor of making assignments: the allocations an assignment with value
// and comment takes, and nothing else. The facade and its body share one
// 120-byte block, whose last 48 bytes hold texts; each of the two texts is
// copied there when it fits in what is left, else into an array of its own.
// They are freed as an assignment frees them: the arrays, then the block.
constexpr std::size_t ASSIGNMENT_BLOCK_SIZE = 120;
constexpr std::size_t ASSIGNMENT_TEXT_ROOM = 48;

struct ALLOCATIONS_ONLY {
    char* value;
    char* comment;
    std::size_t room_used;
    char* room() { return reinterpret_cast<char*>(this) + ASSIGNMENT_BLOCK_SIZE - ASSIGNMENT_TEXT_ROOM; }
    bool in_room(const char* p) { return p >= room() && p < room() + ASSIGNMENT_TEXT_ROOM; }
    char* copy_text(const std::string& text) {
        const std::size_t size = text.size() + 1;
        char* copy;
        if (size <= ASSIGNMENT_TEXT_ROOM - room_used) {
            copy = room() + room_used;
            room_used += size;
        } else {
            copy = new char[size];
        }
        std::memcpy(copy, text.c_str(), size);
        return copy;
    }
    void free_text(char* text) {
        if (!in_room(text)) delete[] text;
    }
};

void BM_MakeAssignmentsAllocationsOnly(benchmark::State& state) {
    const std::vector<FIELDS>& f = fields();
    std::vector<void*> made(N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            void* block = ::operator new(ASSIGNMENT_BLOCK_SIZE);
            auto* texts = new (block) ALLOCATIONS_ONLY{nullptr, nullptr, 0};
            texts->value = texts->copy_text(f[i].value);
            texts->comment = texts->copy_text(f[i].keyword);
            made[i] = block;
        }
        for (void* block : made) {
            auto* texts = static_cast<ALLOCATIONS_ONLY*>(block);
            texts->free_text(texts->value);
            texts->free_text(texts->comment);
            ::operator delete(block);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_MakeAssignmentsAllocationsOnly)->Unit(benchmark::kMillisecond);

// The three above interleaved, for a ratio the shared machine cannot tilt:
// each iteration makes and deletes the 10^5 assignments, the plain structs
// and the allocations alone, one after the other in turn, each timed on the
// thread's CPU clock; the counters are the medians of the per-iteration
// ratios (a busy spell strikes the three of one iteration alike, and the
// median drops the iterations it spoiled).
void BM_MakeAssignmentsInterleaved(benchmark::State& state) {
    ACF_TEST_STORAGE storage;
    ACF_ASSIGNMENT_FACTORY factory(&storage);
    const std::vector<FIELDS>& f = fields();
    std::vector<ACF_ASSIGNMENT*> made(N);
    std::vector<PLAIN_ASSIGNMENT*> plain(N);
    std::vector<void*> blocks(N);
    auto assignments = [&] {
        for (int i = 0; i < N; ++i)
            made[i] = factory.create_assignment(ACF_VARIABLE_TYPE_NONE, nullptr, nullptr, nullptr, f[i].value.c_str(),
                                                f[i].keyword.c_str(), false);
        for (ACF_ASSIGNMENT* a : made) ACF_ASSIGNMENT_TEST_ACCESS::destroy(a);
    };
    auto structs = [&] {
        for (int i = 0; i < N; ++i) plain[i] = new PLAIN_ASSIGNMENT{f[i].value, f[i].keyword};
        for (PLAIN_ASSIGNMENT* a : plain) delete a;
    };
    auto allocations = [&] {
        for (int i = 0; i < N; ++i) {
            void* block = ::operator new(ASSIGNMENT_BLOCK_SIZE);
            auto* texts = new (block) ALLOCATIONS_ONLY{nullptr, nullptr, 0};
            texts->value = texts->copy_text(f[i].value);
            texts->comment = texts->copy_text(f[i].keyword);
            blocks[i] = block;
        }
        for (void* block : blocks) {
            auto* texts = static_cast<ALLOCATIONS_ONLY*>(block);
            texts->free_text(texts->value);
            texts->free_text(texts->comment);
            ::operator delete(block);
        }
    };
    std::vector<double> vs_plain, floor_vs_plain, vs_floor;
    int round = 0;
    for (auto _ : state) {
        // Each of the three goes first in every third iteration, so that none
        // always finds the heap and caches as one of the others left them.
        double seconds[3] = {};
        for (int k = 0; k < 3; ++k) {
            const int which = (round + k) % 3;
            const double t0 = vx_bench_thread_seconds();
            if (which == 0) assignments();
            else if (which == 1) structs();
            else allocations();
            benchmark::ClobberMemory();
            seconds[which] = vx_bench_thread_seconds() - t0;
        }
        ++round;
        if (seconds[1] > 0 && seconds[2] > 0) {
            vs_plain.push_back(seconds[0] / seconds[1]);
            floor_vs_plain.push_back(seconds[2] / seconds[1]);
            vs_floor.push_back(seconds[0] / seconds[2]);
        }
    }
    if (vs_plain.empty()) return;
    state.counters["vs_plain"] = vx_bench_median(vs_plain);
    state.counters["floor_vs_plain"] = vx_bench_median(floor_vs_plain);
    state.counters["vs_floor"] = vx_bench_median(vs_floor);
    state.SetItemsProcessed(state.iterations() * 3 * N);
}
BENCHMARK(BM_MakeAssignmentsInterleaved)->Unit(benchmark::kMillisecond)->Iterations(42);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("settings-file lines / plain escape-and-append loop, apart", "BM_TclSetCommand",
                    "BM_TclSetCommandPlainLoop");
    VX_BENCH_RATIO_REPORTER::print_value("settings-file lines / plain escape-and-append loop",
                                         rep.counter("BM_TclSetCommandInterleaved/iterations:30", "vs_plain"), 2.0);
    rep.print_ratio("get_pooled_string / unordered_set find-or-insert", "BM_PooledString",
                    "BM_PooledStringUnorderedSet", 1.2);
    // The separate runs, report only: on the shared machine they swing with
    // the load; the goal is the interleaved median below.
    rep.print_ratio("making assignments / new of a plain struct, apart", "BM_MakeAssignments",
                    "BM_MakeAssignmentsPlainStruct");
    rep.print_ratio("floor: an assignment's allocations alone / new of a struct, apart",
                    "BM_MakeAssignmentsAllocationsOnly", "BM_MakeAssignmentsPlainStruct");
    rep.print_ratio("making assignments / their allocations alone, apart", "BM_MakeAssignments",
                    "BM_MakeAssignmentsAllocationsOnly");
    const std::string interleaved = "BM_MakeAssignmentsInterleaved/iterations:42";
    VX_BENCH_RATIO_REPORTER::print_value("making assignments / new of a plain struct",
                                         rep.counter(interleaved, "vs_plain"), 2.0);
    VX_BENCH_RATIO_REPORTER::print_value("floor: an assignment's allocations alone / new of a struct",
                                         rep.counter(interleaved, "floor_vs_plain"));
    VX_BENCH_RATIO_REPORTER::print_value("making assignments / their allocations alone",
                                         rep.counter(interleaved, "vs_floor"));
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
