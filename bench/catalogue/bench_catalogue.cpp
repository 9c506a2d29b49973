// Benchmarks of the part catalogue over the sample device database, each
// printed as a ratio against its baseline measured in the same run:
//   lookups      get_family_of / get_desc_of on a loaded catalogue against a
//                std::unordered_map lookup of the same keys (goal: < 50 ns each)
//   archive_load the whole catalogue from the cumulative archive against
//                reading the same file's bytes (goal: within 5x), against
//                reading it and inflating its bytes with libdeflate (goal:
//                within 2x), and against its floor: that and building the
//                same descriptors in memory (goal: within 1.25x, the median
//                of the three interleaved; the separate runs report only);
//                the floors (zlib's inflate, libdeflate's, the build) report
//                only
//   text_load    the whole catalogue from the text file against plain line
//                reading of it
//   filter       filter_part_list over all 9003 parts (goal: < 5 ms)
//   dump         the full text dump against writing the same bytes (goal:
//                < 1 s, linear in the catalogue)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "basicutil.h"
#include "dev_catalogue_pdb.h"
#include "dev_family_info.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_manager.h"
#include "vx_bench_ratio.h"
#include "vx_bench_text_reader.h"
#include "../../tests/vx_test_support.h"

namespace {

using BODY = DEV_FAMILY_INFO_MGR_BODY;
using CLOCK = std::chrono::steady_clock;

double seconds_since(CLOCK::time_point start) {
    return std::chrono::duration<double>(CLOCK::now() - start).count();
}

BODY* loaded_body() {
    static BODY* body = [] {
        gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
        BODY* b = BODY::get_instance();
        b->load_data_from_pdb(static_cast<DEV_FAMILY_ENUM>(58), nullptr);
        return b;
    }();
    return body;
}


void BM_lookups(benchmark::State& state) {
    BODY* body = loaded_body();
    std::unordered_map<int, const void*> baseline;
    for (int p = 1; p <= 9003; ++p) baseline[p] = body->peek_desc_of(p);
    const int count = 10000000;
    double catalogue = 0, map = 0;
    for (auto _ : state) {
        CLOCK::time_point t = CLOCK::now();
        long sum = 0;
        for (int i = 0; i < count; ++i) {
            const DEV_PART_ENUM part(1 + (static_cast<long>(i) * 7919) % 9003);
            sum += body->get_family_of(part);
            sum += body->get_desc_of(part)->pin_count;
        }
        benchmark::DoNotOptimize(sum);
        catalogue += seconds_since(t);
        t = CLOCK::now();
        long sum2 = 0;
        for (int i = 0; i < count; ++i)
            sum2 += reinterpret_cast<std::uintptr_t>(baseline.find(1 + (static_cast<long>(i) * 7919) % 9003)->second) & 1;
        benchmark::DoNotOptimize(sum2);
        map += seconds_since(t);
    }
    const double n = static_cast<double>(state.iterations()) * count;
    state.counters["ns_per_lookup_pair"] = catalogue / n * 1e9;
    state.counters["ns_per_unordered_map_find"] = map / n * 1e9;
    state.counters["ratio"] = catalogue / map;
}
BENCHMARK(BM_lookups)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_archive_load(benchmark::State& state) {
    BODY* body = loaded_body();
    const FIO_PATH path(std::string(VX_SAMPLE_DDB_DIR) + "/ddb_cumulative_info.ddb");
    double load = 0, bytes = 0;
    for (auto _ : state) {
        CLOCK::time_point t = CLOCK::now();
        body->load_data_from_pdb(static_cast<DEV_FAMILY_ENUM>(58), &path);
        load += seconds_since(t);
        t = CLOCK::now();
        benchmark::DoNotOptimize(vx_bench_read_bytes(path.fullpath().c_str()).size());
        bytes += seconds_since(t);
    }
    state.counters["load_ms"] = load / state.iterations() * 1e3;
    state.counters["read_bytes_ms"] = bytes / state.iterations() * 1e3;
    state.counters["ratio"] = load / bytes;
}
BENCHMARK(BM_archive_load)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floors under the archive load: reading the cumulative archive and
// inflating its bytes (zlib's inflate, libdeflate's), and building the
// descriptors it holds in memory by copying those of one read of it; the
// load frees the catalogue it replaces, so the build frees its copies too.
std::string cumulative_archive() { return std::string(VX_SAMPLE_DDB_DIR) + "/ddb_cumulative_info.ddb"; }

void BM_floor_read_and_inflate(benchmark::State& state) {
    vx_bench_read_and_inflate(state, cumulative_archive(), PDB_DDB_SEG_BASE::s_segment_info, "");
}
BENCHMARK(BM_floor_read_and_inflate)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_floor_read_and_inflate_libdeflate(benchmark::State& state) {
    vx_bench_read_and_inflate(state, cumulative_archive(), PDB_DDB_SEG_BASE::s_segment_info, "", PDB_INFLATE_AS_READ);
}
BENCHMARK(BM_floor_read_and_inflate_libdeflate)->Unit(benchmark::kMillisecond)->Iterations(5);

template <class DESC, class ALLOC>
std::list<DESC*, ALLOC>* copies_of(const std::list<DESC*, ALLOC>* from) {
    if (!from) return nullptr;
    auto* to = new std::list<DESC*, ALLOC>;
    for (const DESC* d : *from) to->push_back(d ? new DESC(*d) : nullptr);
    return to;
}

// The descriptors of `read` built anew by copying into `built`, whose
// earlier descriptors are freed first (as a load frees the catalogue it
// replaces).
void build_in_memory(const DEV_FAMILY_INFO& read, DEV_FAMILY_INFO& built) {
    built.delete_descriptors_and_lists();
    built.m_family_data = copies_of(read.m_family_data);
    built.m_device_data = copies_of(read.m_device_data);
    built.m_part_data = copies_of(read.m_part_data);
    built.m_operating_conditions_data = copies_of(read.m_operating_conditions_data);
    benchmark::DoNotOptimize(built.m_part_data);
}
void build_in_memory(const DEV_FAMILY_INFO& read) {
    DEV_FAMILY_INFO built;
    build_in_memory(read, built);
    built.delete_descriptors_and_lists();
}

void BM_floor_build_in_memory(benchmark::State& state) {
    std::unique_ptr<DEV_FAMILY_INFO> read(dev_catalogue_read_archive(cumulative_archive()));
    if (!read) {
        state.SkipWithError("the cumulative archive does not read");
        return;
    }
    for (auto _ : state) build_in_memory(*read);
    read->delete_descriptors_and_lists();
}
BENCHMARK(BM_floor_build_in_memory)->Unit(benchmark::kMillisecond)->Iterations(5);

// The archive load and its floor (read and libdeflate inflate, then the
// build in memory) interleaved, for a ratio the shared machine cannot tilt:
// each iteration runs the three steps, the one going first rotating, each
// timed on the thread's CPU clock; the counter is the median of the
// per-iteration ratios of the load to the floor.
void BM_archive_load_interleaved(benchmark::State& state) {
    BODY* body = loaded_body();
    const FIO_PATH path(cumulative_archive());
    VX_BENCH_READ_AND_INFLATE inflate;
    if (!inflate.prepare(state, cumulative_archive(), PDB_DDB_SEG_BASE::s_segment_info, "", PDB_INFLATE_AS_READ))
        return;
    std::unique_ptr<DEV_FAMILY_INFO> read(dev_catalogue_read_archive(cumulative_archive()));
    if (!read) {
        state.SkipWithError("the cumulative archive does not read");
        return;
    }
    // The build, like the load, frees the descriptors it made an iteration
    // before (cold by then) as it makes the new ones.
    DEV_FAMILY_INFO built;
    state.counters["vs_floor"] = vx_bench_interleaved_vs_floor(
        state,
        [&] {
            body->load_data_from_pdb(static_cast<DEV_FAMILY_ENUM>(58), &path);
            return true;
        },
        {[&] { return inflate.run(); },
         [&] {
             build_in_memory(*read, built);
             return true;
         }},
        "the cumulative archive does not read back");
    built.delete_descriptors_and_lists();
    read->delete_descriptors_and_lists();
}
BENCHMARK(BM_archive_load_interleaved)->Unit(benchmark::kMillisecond)->Iterations(45);

void BM_text_load(benchmark::State& state) {
    BODY* body = loaded_body();
    double load = 0, lines = 0;
    for (auto _ : state) {
        CLOCK::time_point t = CLOCK::now();
        body->read_family_data(FIO_PATH(VX_SAMPLE_FAMILY_INFO));
        load += seconds_since(t);
        t = CLOCK::now();
        std::ifstream in(VX_SAMPLE_FAMILY_INFO);
        std::string line;
        std::size_t n = 0;
        while (std::getline(in, line)) n += line.size();
        benchmark::DoNotOptimize(n);
        lines += seconds_since(t);
    }
    state.counters["load_ms"] = load / state.iterations() * 1e3;
    state.counters["getline_ms"] = lines / state.iterations() * 1e3;
    state.counters["ratio"] = load / lines;
}
BENCHMARK(BM_text_load)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_filter(benchmark::State& state) {
    loaded_body();
    DEV_PART_MANAGER parts;
    double filter = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<DEV_PART_ENUM> list;
        CLOCK::time_point t = CLOCK::now();
        parts.filter_part_list(&list, "any", "any", "", "", "", true, false);
        filter += seconds_since(t);
        found = list.size();
    }
    state.counters["parts"] = static_cast<double>(found);
    state.counters["filter_ms"] = filter / state.iterations() * 1e3;
    state.counters["ratio_to_5ms"] = filter / state.iterations() / 5e-3;
}
BENCHMARK(BM_filter)->Unit(benchmark::kMillisecond);

void BM_dump(benchmark::State& state) {
    BODY* body = loaded_body();
    static const std::string path = vxtest::PROCESS_SCRATCH::get("bench_catalogue").path("dump.txt");
    double dump = 0, write = 0;
    for (auto _ : state) {
        CLOCK::time_point t = CLOCK::now();
        body->write_family_data(static_cast<DEV_FAMILY_ENUM>(58), BODY::ALL_DATA, FIO_PATH(path), 0);
        dump += seconds_since(t);
        const std::string text = vx_bench_read_bytes(path.c_str());
        t = CLOCK::now();
        std::FILE* f = std::fopen((path + ".copy").c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        write += seconds_since(t);
    }
    std::remove(path.c_str());
    std::remove((path + ".copy").c_str());
    state.counters["dump_ms"] = dump / state.iterations() * 1e3;
    state.counters["fwrite_ms"] = write / state.iterations() * 1e3;
    state.counters["ratio"] = dump / write;
    state.counters["ratio_to_1s"] = dump / state.iterations();
}
BENCHMARK(BM_dump)->Unit(benchmark::kMillisecond)->Iterations(3);

// One line per goal, from the ratios each run measured against its baseline.
void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    using R = VX_BENCH_RATIO_REPORTER;
    const char* const lookups = "BM_lookups/iterations:3";
    R::print_value("catalogue lookup pair / 50 ns", rep.counter(lookups, "ns_per_lookup_pair") / 50.0, 1.0);
    R::print_value("catalogue lookup pair / unordered_map find", rep.counter(lookups, "ratio"));
    const double read_ratio = rep.counter("BM_archive_load/iterations:5", "ratio");
    const double load = rep.counter("BM_archive_load/iterations:5", "load_ms") / 1e3;
    const double zlib_floor = rep.seconds("BM_floor_read_and_inflate/iterations:5");
    const double libdeflate_floor = rep.seconds("BM_floor_read_and_inflate_libdeflate/iterations:5");
    const double build = rep.seconds("BM_floor_build_in_memory/iterations:5");
    if (load > 0 && zlib_floor > 0 && libdeflate_floor > 0 && build > 0) {
        // Against reading the bytes, and against reading and inflating them,
        // the load's floor (read, inflate and build) may lie above the goal;
        // the goal then holds against that floor (catalogue_archive_vs_floor).
        const double floor = libdeflate_floor + build;
        if (read_ratio > 0) {
            const double read = load / read_ratio;
            R::print_value_over_floor("archive load / reading its bytes", read_ratio, 5.0, floor / read,
                                      "catalogue_archive_vs_floor");
        }
        R::print_value("catalogue_floor_zlib_read_and_inflate_vs_load", zlib_floor / load);
        R::print_value("catalogue_floor_libdeflate_read_and_inflate_vs_load", libdeflate_floor / load);
        R::print_value("catalogue_floor_in_memory_build_vs_load", build / load);
        R::print_value_over_floor("archive load / read and libdeflate inflate", load / libdeflate_floor, 2.0,
                                  floor / libdeflate_floor, "catalogue_archive_vs_floor");
        // The separate runs report only; the goal is the interleaved median.
        R::print_value("catalogue_archive_vs_floor_apart", load / floor);
    } else {
        R::print_value("archive load / reading its bytes", read_ratio, 5.0);
    }
    R::print_value("catalogue_archive_vs_floor", rep.counter("BM_archive_load_interleaved/iterations:45", "vs_floor"),
                   1.25);
    R::print_value("text load / getline of the file", rep.counter("BM_text_load/iterations:2", "ratio"));
    R::print_value("filter of all parts / 5 ms", rep.counter("BM_filter", "ratio_to_5ms"), 1.0);
    R::print_value("full text dump / 1 s", rep.counter("BM_dump/iterations:3", "ratio_to_1s"), 1.0);
    R::print_value("full text dump / fwrite of its bytes", rep.counter("BM_dump/iterations:3", "ratio"));
}

}  // namespace

int main(int argc, char** argv) { return vx_bench_ratio_main(argc, argv, print_ratios); }
