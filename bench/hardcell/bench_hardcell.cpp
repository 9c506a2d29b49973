// Hard-cell library benchmarks over one CHLE library of 10^5 cells, written
// as text into a scratch directory of the working directory.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dev_kp_info.h"
#include "diagpost.h"
#include "vx_bench_ratio.h"
#include "../../tests/vx_test_support.h"

namespace {

// Measures matching, name lookup, text reading and archive loading of a cell library and pairs
// them with plain standard-library or in-memory work on equal data. The fixture writes its text
// files on first use, and one parsed body is then shared by the lookup benchmarks and by the
// archive benchmark, which writes its archive from it. The benchmarks register at file scope, and
// print_ratios later finds their results by name.
constexpr int k_cells = 100000;
// Masks repeat after 20000 cells, so five cells share one: mask 3 belongs to c3, c20003, c40003,
// c60003 and c80003.
constexpr int k_masks = 20000;

// Owns the scratch directory. The output streams are locals of the constructor, so the text files
// are complete only once it has returned, and read() must not be called from inside it.
struct FIXTURE {
    std::string dir, info, lib, archive;
    long lines = 0;
    FIXTURE() {
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        dir = vxtest::PROCESS_SCRATCH::get("bench_hardcell").dir();
        info = dir + "/info.txt";
        lib = dir + "/lib.txt";
        archive = dir + "/lib.ddb";
        std::ofstream l(lib);
        l << "type CHLE\nSTRING_VERSION = b1\n";
        lines = 2;
        for (int i = 0; i < k_cells; ++i) {
            // The stream is set back to decimal after the mask; otherwise the next cell's number
            // would come out in hex, c10 as ca. The eight newlines must agree with lines += 8.
            l << "module c" << i << "\n\tINT_FIELD_01 = 1\n\tINT_INPUT_COUNT = 1\n\tQWORD_LUTMASK = " << std::hex
              << (i % k_masks) << std::dec << "\n\tinput dataa\n\t\tFLOAT_X_POSITION = 1.5\n\tend_input\nend_module\n";
            lines += 8;
        }
        l << "end_type\n";
        // 2 + 8 * 100000 + 1 = 800003 lines, the count that print_ratios passes on.
        ++lines;
        std::ofstream f(info);
        f << "STRING_VERSION = 1\nINT_FAMILY_ENUM = ALBREK\nrecord_0 CHLE\n\tINT_WYSIWYG_TYPE_ENUM = VX_HLE_COMB\n"
             "\tINT_VEC_VALID_FIELDS = {INT_ID INT_FIELD_01 INT_INPUT_COUNT QWORD_LUTMASK STRING_NAME}\nend_record\n";
    }
    ~FIXTURE() {
        std::error_code ec;
        // With the error_code overload a failed removal does not throw; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(dir, ec);
    }
    // Returns a new body that the caller owns. The info file goes first because it lists the CHLE
    // fields that the library text uses.
    std::unique_ptr<DEV_KP_INFO_BODY> read() const {
        auto body = std::make_unique<DEV_KP_INFO_BODY>();
        body->read_kp_info_file(FIO_PATH(info));
        body->read_library_file(FIO_PATH(lib));
        return body;
    }
};

// body() calls this while making its own static, so the fixture is complete before that body and
// destroyed after it.
FIXTURE& fixture() {
    static FIXTURE f;
    return f;
}

DEV_KP_INFO_BODY& body() {
    static std::unique_ptr<DEV_KP_INFO_BODY> b = fixture().read();
    return *b;
}

// The step 7919 shares no factor with 20000, so all masks come up before one repeats: 0, 7919,
// 15838, 3757.
void BM_kp_lutmask_match(benchmark::State& state) {
    DEV_KP_LIBRARY* lib = body().get_library(0);
    std::vector<int> ids;
    uint64_t mask = 0;
    for (auto _ : state) {
        ids.clear();
        lib->get_matching_records(DEV_KP_FIELD_QWORD_LUTMASK, mask, &ids, false);
        benchmark::DoNotOptimize(ids.data());
        mask = (mask + 7919) % k_masks;
    }
}

void BM_unordered_lutmask_match(benchmark::State& state) {
    std::unordered_map<uint64_t, std::vector<int>> map;
    for (int i = 0; i < k_cells; ++i) map[static_cast<uint64_t>(i % k_masks)].push_back(i << 8);
    std::vector<int> ids;
    uint64_t mask = 0;
    for (auto _ : state) {
        ids.clear();
        auto it = map.find(mask);
        if (it != map.end()) ids.insert(ids.end(), it->second.begin(), it->second.end());
        benchmark::DoNotOptimize(ids.data());
        mask = (mask + 7919) % k_masks;
    }
}

// 7919 is coprime to 100000, so the 1024 names differ: c0, c7919, and for i = 13 c2947, as 102947
// wraps. The count is a power of two, which lets callers wrap their index with & 1023.
std::vector<std::string> names() {
    std::vector<std::string> n;
    for (int i = 0; i < 1024; ++i) n.push_back("c" + std::to_string((i * 7919) % k_cells));
    return n;
}

void BM_kp_id_by_name(benchmark::State& state) {
    DEV_KP_LIBRARY* lib = body().get_library(0);
    const std::vector<std::string> n = names();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lib->get_id_by_name(n[i++ & 1023]));
    }
}

void BM_unordered_id_by_name(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < k_cells; ++i) map["c" + std::to_string(i)] = i << 8;
    const std::vector<std::string> n = names();
    std::size_t i = 0;
    for (auto _ : state) {
        // Needs no test against end(), since names() yields numbers below k_cells and the map
        // holds all of those.
        benchmark::DoNotOptimize(map.find(n[i++ & 1023])->second);
    }
}

void BM_plain_line_reading(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(fixture().lib);
        std::string line;
        long n = 0;
        while (std::getline(in, line)) ++n;
        benchmark::DoNotOptimize(n);
    }
}

void BM_kp_library_text_read(benchmark::State& state) {
    for (auto _ : state) {
        auto b = fixture().read();
        benchmark::DoNotOptimize(b.get());
    }
}

// The archive is written once, before the timed loop; both the load and the unload are timed.
void BM_kp_library_archive_load(benchmark::State& state) {
    const FIO_PATH path(fixture().archive);
    body().get_library(0)->write_to_pdb(&path, 1);
    DEV_KP_LIBRARY lib(DEV_KP_RECORD_CHLE, 0);
    for (auto _ : state) {
        lib.load_from_pdb(&path);
        lib.unload_data();
    }
}

// The same cells built in memory: values, one port, the name hash entry.
void BM_kp_build_in_memory(benchmark::State& state) {
    for (auto _ : state) {
        DEV_KP_LIB_DATA data;
        std::unordered_map<std::string, int> by_name;
        for (int i = 0; i < k_cells; ++i) {
            // The five slots follow the order of INT_VEC_VALID_FIELDS in the fixture's info text.
            auto* c = new DEV_KP_CELL_DESC(5);
            c->fields[0] = new DEV_INT_VALUE(i << 8);
            c->fields[1] = new DEV_INT_VALUE(1);
            c->fields[2] = new DEV_INT_VALUE(1);
            c->fields[3] = new DEV_QWORD_VALUE(static_cast<uint64_t>(i % k_masks));
            const std::string name = "c" + std::to_string(i);
            c->fields[4] = new DEV_STRING_VALUE(name);
            DEV_KP_IPORT_BODY port;
            port.m_x_pos = 1.5f;
            c->iports.push_back(port);
            data.add_record(c, -1);
            by_name[name] = i << 8;
        }
        benchmark::DoNotOptimize(data.m_data.data());
    }
}

BENCHMARK(BM_kp_lutmask_match)->MinTime(0.5);
BENCHMARK(BM_unordered_lutmask_match)->MinTime(0.5);
BENCHMARK(BM_kp_id_by_name)->MinTime(0.5);
BENCHMARK(BM_unordered_id_by_name)->MinTime(0.5);
BENCHMARK(BM_plain_line_reading)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_kp_library_text_read)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_kp_library_archive_load)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_kp_build_in_memory)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Google Benchmark appends the MinTime setting to the name, so MinTime(0.5) becomes
// /min_time:0.500, and these strings must follow the registrations. At 1e-6 s a line, 800003 lines
// allow about 0.8 s a read.
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("CHLE 64-bit match / unordered_map", "BM_kp_lutmask_match/min_time:0.500",
                    "BM_unordered_lutmask_match/min_time:0.500", 2.0);
    rep.print_ratio("get_id_by_name / unordered_map<string,int>", "BM_kp_id_by_name/min_time:0.500",
                    "BM_unordered_id_by_name/min_time:0.500", 2.0);
    rep.print_time_goal("library text read, per line (1 us)", "BM_kp_library_text_read/min_time:2.000",
                        static_cast<double>(fixture().lines), 1e-6);
    rep.print_ratio("library text read / plain line reading", "BM_kp_library_text_read/min_time:2.000",
                    "BM_plain_line_reading/min_time:1.000");
    rep.print_ratio("library archive load / build in memory", "BM_kp_library_archive_load/min_time:1.000",
                    "BM_kp_build_in_memory/min_time:1.000", 2.0);
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
