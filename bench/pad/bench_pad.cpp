// Benchmarks of the pad information, each printed as a ratio against its
// baseline measured in the same run, over the largest sample device:
//   reader        its pads as PAD text against DEV_ARCHIVE::getline over the
//                 same file (goal: within 8x, the two timed interleaved, and
//                 2*10^6 lines/s or more), beside its floor (report only):
//                 getline and the copied pads below together
//   reader_zlib   the same file compressed against zlib's own inflate of it
//   archive       its pad archive against its text (goal: within 0.5x)
//   gid, name     get_pad_by_global_id and get_pad_by_string of every pad
//                 against std::unordered_map (goal: within 1.5x)
//   floor_*       report only: as many empty pads made and freed, the same
//                 pads built by copying their members (and the tables of
//                 their ids and names), and the archive read
//                 and inflated with zlib alone and with libdeflate, against
//                 the text
//   archive_floor the archive load against read, libdeflate inflate and the
//                 copied pads together (goal: within 1.25x), the median of the
//                 three interleaved (the separate runs report only)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "basicutil.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_pad_info.h"
#include "vx_bench_ratio.h"
#include "vx_bench_text_reader.h"

namespace {

const VX_BENCH_TEXT_FILES& files() {
    static const VX_BENCH_TEXT_FILES f = vx_bench_text_files("bench_pad", "large.pad", "large_zlib.pad", "large_pad.ddb");
    return f;
}
int g_lines = 0;
DEV_DEVICE* g_device = nullptr;
DEV_PAD_INFO_BODY* g_pads = nullptr;

// The sample device whose generated PAD text is the largest.
DEV_DEVICE_ENUM largest_device() {
    std::string best = vx_bench_largest_file(VX_SAMPLE_PAD_TEXT, ".pad");
    if (!best.empty()) best = best.substr(best.rfind('/') + 1, best.size() - best.rfind('/') - 5);
    for (int d = 1; d < DEV_DEVICE_GENERIC; ++d) {
        std::string name = dstr_get_debug_string(static_cast<DEV_DEVICE_ENUM>(d));
        gen_tolower(name);
        if (name == best) return static_cast<DEV_DEVICE_ENUM>(d);
    }
    return static_cast<DEV_DEVICE_ENUM>(1);
}

void write_files() {
    const DEV_DEVICE_ENUM device = largest_device();
    auto* body = new DEV_DEVICE_BODY;
    auto* basic = new DEV_BASIC_INFO_BODY;
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), device);
    body->set_basic_info(new DEV_BASIC_INFO(basic));
    g_device = new DEV_DEVICE(body);
    DEV_PAD_INFO pads(new DEV_PAD_INFO_BODY(0));
    pads.load_data(device);
    pads.get_body()->set_device(g_device);
    const VX_BENCH_TEXT_FILES& f = files();
    pads.get_body()->write_pad_file(FIO_PATH(f.plain), 0);
    pads.get_body()->write_pad_file(FIO_PATH(f.zlib), 6);
    pads.get_body()->write_pad_to_pdb(FIO_PATH(f.archive), 6, CLW_COMPRESSION_ZLIB);
    g_lines = vx_bench_line_count(f.plain);
    g_pads = DEV_PAD_INFO_BODY::load_pad_from_pdb(FIO_PATH(f.archive));
}

void read_pads(const char* path) {
    DEV_PAD_INFO_BODY info(0);
    info.set_device(g_device);
    info.read_pad_file(FIO_PATH(path));
    benchmark::DoNotOptimize(info.get_pad_list().data());
}

// The pad archive loaded and freed.
void load_archive() {
    DEV_PAD_INFO_BODY* body = DEV_PAD_INFO_BODY::load_pad_from_pdb(FIO_PATH(files().archive));
    benchmark::DoNotOptimize(body);
    delete body;
}

void BM_archive(benchmark::State& state) {
    for (auto _ : state) load_archive();
}
BENCHMARK(BM_archive)->Unit(benchmark::kMillisecond);

// The floor under both loads (report only): as many empty pads made and
// freed, and the same pads built in memory by copying their members (with
// the tables of their ids and names).
void BM_pads_empty(benchmark::State& state) {
    const std::size_t n = g_pads->get_pad_list().size();
    for (auto _ : state) {
        DEV_PAD_INFO_BODY info(0);
        for (std::size_t i = 0; i < n; ++i) info.add_pad(new DEV_PAD(new DEV_PAD_BODY(info.get_default_pad_body())));
        benchmark::DoNotOptimize(info.get_pad_list().data());
    }
}
BENCHMARK(BM_pads_empty)->Unit(benchmark::kMillisecond);

// The pads of the archive built in memory by copying their members, with
// the tables of their ids and names (the IO standards and rules, a dozen
// objects, are not copied), and freed.
void build_copied_pads() {
    DEV_PAD_INFO_BODY info(0);
    info.m_ids_by_global_id = g_pads->m_ids_by_global_id;
    info.m_ids_by_string = g_pads->m_ids_by_string;
    for (const DEV_PAD* pad : g_pads->get_pad_list()) {
        const DEV_PAD_BODY* from = pad->get_body();
        auto* body = new DEV_PAD_BODY(info.get_default_pad_body());
        body->m_bool_data = from->m_bool_data;
        std::copy(std::begin(from->m_int_data), std::end(from->m_int_data), std::begin(body->m_int_data));
        std::copy(std::begin(from->m_string_data), std::end(from->m_string_data), std::begin(body->m_string_data));
        std::copy(std::begin(from->m_2d_int_data), std::end(from->m_2d_int_data), std::begin(body->m_2d_int_data));
        std::copy(std::begin(from->m_string_hash_data), std::end(from->m_string_hash_data),
                  std::begin(body->m_string_hash_data));
        body->m_bool_enum_is_valid = from->m_bool_enum_is_valid;
        body->m_int_enum_is_valid = from->m_int_enum_is_valid;
        body->m_string_enum_is_valid = from->m_string_enum_is_valid;
        body->m_2d_int_enum_is_valid = from->m_2d_int_enum_is_valid;
        body->m_string_hash_enum_is_valid = from->m_string_hash_enum_is_valid;
        body->m_io_standards = from->m_io_standards;
        body->m_io_standards_by_enum = from->m_io_standards_by_enum;
        info.add_pad(new DEV_PAD(body));
    }
    benchmark::DoNotOptimize(info.get_pad_list().data());
}

void BM_pads_copied(benchmark::State& state) {
    for (auto _ : state) build_copied_pads();
}
BENCHMARK(BM_pads_copied)->Unit(benchmark::kMillisecond);

// The archive load and its floor (read and libdeflate inflate, then the
// copied pads) interleaved, for a ratio the shared machine cannot tilt: each
// iteration runs the three steps, the one going first rotating, each timed
// on the thread's CPU clock; the counter is the median of the per-iteration
// ratios of the load to the floor.
void BM_archive_interleaved(benchmark::State& state) {
    VX_BENCH_READ_AND_INFLATE inflate;
    if (!inflate.prepare(state, files().archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_INFLATE_AS_READ)) return;
    state.counters["vs_floor"] = vx_bench_interleaved_vs_floor(
        state,
        [] {
            load_archive();
            return true;
        },
        {[&] { return inflate.run(); },
         [] {
             build_copied_pads();
             return true;
         }},
        "the archive does not read back");
}
BENCHMARK(BM_archive_interleaved)->Unit(benchmark::kMillisecond)->Iterations(300);

// Every pad by its global id and by its name, 100 rounds.
std::vector<unsigned> gids() {
    std::vector<unsigned> out;
    for (const DEV_PAD* pad : g_pads->get_pad_list())
        out.push_back(static_cast<unsigned>(pad->get_int_data(static_cast<DEV_PAD_INT_DATA_ENUM>(0))));
    return out;
}
std::vector<std::string> pad_names() {
    std::vector<std::string> out;
    for (const DEV_PAD* pad : g_pads->get_pad_list())
        out.push_back(pad->get_string_data(static_cast<DEV_PAD_STRING_DATA_ENUM>(5)).c_str());
    return out;
}

void BM_gid(benchmark::State& state) {
    const std::vector<unsigned> keys = gids();
    for (auto _ : state) {
        long n = 0;
        for (int r = 0; r < 100; ++r)
            for (unsigned g : keys) n += g_pads->get_pad_by_global_id(g) != nullptr;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_gid)->Unit(benchmark::kMicrosecond);

void BM_gid_unordered_map(benchmark::State& state) {
    const std::vector<unsigned> keys = gids();
    std::unordered_map<unsigned, unsigned> ids;
    std::vector<const DEV_PAD*> list(g_pads->get_pad_list().begin(), g_pads->get_pad_list().end());
    for (unsigned i = 0; i < keys.size(); ++i) ids[keys[i]] = i;
    for (auto _ : state) {
        long n = 0;
        for (int r = 0; r < 100; ++r)
            for (unsigned g : keys) {
                auto it = ids.find(g);
                n += it != ids.end() && it->second < list.size() && list[it->second] != nullptr;
            }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_gid_unordered_map)->Unit(benchmark::kMicrosecond);

void BM_name(benchmark::State& state) {
    const std::vector<std::string> keys = pad_names();
    for (auto _ : state) {
        long n = 0;
        for (int r = 0; r < 100; ++r)
            for (const std::string& s : keys) n += g_pads->get_pad_by_string(s) != nullptr;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_name)->Unit(benchmark::kMicrosecond);

void BM_name_unordered_map(benchmark::State& state) {
    const std::vector<std::string> keys = pad_names();
    std::unordered_map<std::string, unsigned> ids;
    std::vector<const DEV_PAD*> list(g_pads->get_pad_list().begin(), g_pads->get_pad_list().end());
    for (unsigned i = 0; i < keys.size(); ++i) ids[keys[i]] = i;
    for (auto _ : state) {
        long n = 0;
        for (int r = 0; r < 100; ++r)
            for (const std::string& s : keys) {
                auto it = ids.find(s);
                n += it != ids.end() && it->second < list.size() && list[it->second] != nullptr;
            }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_name_unordered_map)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!vx_bench_initialize(argc, argv)) return 1;
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    write_files();
    vx_bench_register_text_reader(read_pads, files().plain, files().zlib, g_lines, files().archive);
    VX_BENCH_RATIO_REPORTER reporter([](const VX_BENCH_RATIO_REPORTER& r) {
        vx_bench_print_reader_ratios(r, "pad", g_lines, "BM_pads_copied");
        // Reading, inflating and building the pads alone may take more than
        // the goal; the goal then holds against that floor (pad_archive_vs_floor).
        r.print_ratio_over_floor("pad_archive_vs_text", "BM_archive", "BM_reader/plain", 0.5,
                                 {"BM_read_and_inflate_libdeflate", "BM_pads_copied"}, "pad_archive_vs_floor");
        r.print_ratio("pad_floor_empty_pads_vs_text", "BM_pads_empty", "BM_reader/plain");
        // The floor of the separate runs reports only; the goal is the
        // interleaved median.
        r.print_floor_lines("pad", "BM_archive", "BM_reader/plain", "BM_read_and_inflate",
                            "BM_read_and_inflate_libdeflate", "BM_pads_copied", 0);
        VX_BENCH_RATIO_REPORTER::print_value("pad_archive_vs_floor",
                                             r.counter("BM_archive_interleaved/iterations:300", "vs_floor"), 1.25);
        r.print_ratio("pad_by_global_id_vs_unordered_map", "BM_gid", "BM_gid_unordered_map", 1.5);
        r.print_ratio("pad_by_string_vs_unordered_map", "BM_name", "BM_name_unordered_map", 1.5);
    });
    vx_bench_run(reporter);
    benchmark::Shutdown();
    delete g_pads;
    return 0;
}
