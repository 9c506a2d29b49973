// Benchmarks of the part information, voltages and migration, each printed
// as a ratio against its baseline measured in the same run:
//   reader        a large PART_INFO text against DEV_ARCHIVE::getline over the
//                 same file (goal: within 8x, the two timed interleaved, and
//                 2*10^6 lines/s or more), with its floor (report only):
//                 getline and the read body built by copying its members
//   reader_zlib   the same file compressed against zlib's own inflate of it
//   archive       a device's part information from its archive against its
//                 text (goal: 5x faster), with its floors (report only): the
//                 archive read and inflated with zlib alone and with
//                 libdeflate, and the body built by copying a loaded one's
//                 members
//   archive_floor the archive load against read, libdeflate inflate and the
//                 copied body together (goal: within 1.25x), the median of
//                 the three interleaved (the separate runs report only)
//   supplies      get_power_supply_desc and the typed getters against
//                 std::unordered_map<int, ...> (goal: at most 0.5x)
//   migration     get_migration_path in the largest sample family (goal: < 1 s)
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <vector>

#include "basicutil.h"
#include "dev_archive.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_info.h"
#include "dev_part_info_parser.h"
#include "dev_part_manager.h"
#include "vx_bench_ratio.h"
#include "vx_bench_text_reader.h"
#include "../../tests/vx_test_support.h"

namespace {

// The files, in the process scratch directory.
struct FILES {
    std::string plain, zlib, sample_text, sample_archive;
};
const FILES& files() {
    static const FILES f = [] {
        vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("bench_partinfo");
        return FILES{scratch.path("large.part_info"), scratch.path("large_zlib.part_info"),
                     scratch.path("sample.part_info"), scratch.path("sample_part_info.ddb")};
    }();
    return f;
}
int g_lines = 0;

// The large file: every supply in many blocks of typed values.
void write_files() {
    std::string text = "BOOL_KEY_000 = true\nINT_KEY_000 = 7\n";
    g_lines = 2;
    for (int round = 0; round < 600; ++round) {
        for (int s = 0; s < DEV_POWER_SUPPLY_MAX; s += 8) {
            text += std::string("power_supply ") + astr_get_debug_string(static_cast<DEV_POWER_SUPPLY_ENUM>(s)) + "\n";
            text += "\tINT_KEY_000 = " + std::to_string(900 + round) + "\n";
            text += "\tBOOL_KEY_001 = false\n";
            text += "\tSTRING_KEY_000 = \"supply name\"\n";
            text += "2D_INT_KEY_000 = {{ 1100 1200 1500 }}\n";
            text += "2D_INT_KEY_005 = {\n\t{ 1 2 3 4 }}\n";
            text += "end\n";
            g_lines += 8;
        }
    }
    const FILES& f = files();
    std::ofstream(f.plain, std::ios::binary) << text;
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string z(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&z[0]), &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), 6);
    z.resize(size);
    std::ofstream(f.zlib, std::ios::binary) << z;
    // A sample device's part information as text and as archive.
    DEV_PART_INFO info;
    info.load_from_ascii(FIO_PATH(VX_SAMPLE_PART_INFO_TEXT "/" + std::string(VX_BENCH_SAMPLE_DEVICE) + ".part_info"));
    dev_write_part_info_file(info.get_body(), FIO_PATH(f.sample_text), 0);
    info.get_body()->write_to_pdb(FIO_PATH(f.sample_archive), 9);
}

void read_part_info(const char* path) {
    DEV_PART_INFO info;
    info.load_from_ascii(FIO_PATH(path));
    benchmark::DoNotOptimize(info.get_body());
}

void BM_sample_text(benchmark::State& state) {
    for (auto _ : state) {
        DEV_PART_INFO info;
        info.load_from_ascii(FIO_PATH(files().sample_text));
        benchmark::DoNotOptimize(info.get_body());
    }
}
BENCHMARK(BM_sample_text)->Unit(benchmark::kMicrosecond);

// One archive load (false when it gives no body), freed.
bool load_sample_archive() {
    DEV_PART_INFO_BODY* body = DEV_PART_INFO_BODY::load_from_pdb(FIO_PATH(files().sample_archive));
    benchmark::DoNotOptimize(body);
    const bool ok = body != nullptr;
    delete body;
    return ok;
}

void BM_sample_archive(benchmark::State& state) {
    for (auto _ : state) load_sample_archive();
}
BENCHMARK(BM_sample_archive)->Unit(benchmark::kMicrosecond);

// The floor's build (report only): the archive's body built in memory by
// copying the members of one loaded body (its values and supplies), and
// freed, as the load frees what it made.
const DEV_PART_INFO_BODY& loaded_sample() {
    static const DEV_PART_INFO_BODY* body = DEV_PART_INFO_BODY::load_from_pdb(FIO_PATH(files().sample_archive));
    return *body;
}

template <class S>
void copy_store(S& to, const S& from) {
    if constexpr (std::is_array<S>::value)
        std::copy(std::begin(from), std::end(from), std::begin(to));
    else
        to = from;
}

void build_copied_part_info(const DEV_PART_INFO_BODY& from) {
    DEV_PART_INFO_BODY body;
    copy_store(body.m_bool_data, from.m_bool_data);
    copy_store(body.m_enum_data, from.m_enum_data);
    copy_store(body.m_int_data, from.m_int_data);
    copy_store(body.m_string_data, from.m_string_data);
    copy_store(body.m_2d_int_data, from.m_2d_int_data);
    body.m_part = from.m_part;
    body.m_bool_enum_is_valid = from.m_bool_enum_is_valid;
    body.m_int_enum_is_valid = from.m_int_enum_is_valid;
    body.m_enum_enum_is_valid = from.m_enum_enum_is_valid;
    body.m_string_enum_is_valid = from.m_string_enum_is_valid;
    body.m_2d_int_enum_is_valid = from.m_2d_int_enum_is_valid;
    for (const DEV_POWER_SUPPLY_DESC* d : from.get_power_supply_desc_vec()) {
        const DEV_POWER_SUPPLY_DESC_BODY* f = d->get_body();
        auto* b = new DEV_POWER_SUPPLY_DESC_BODY(f->get_power_supply_enum());
        copy_store(b->m_bool_data, f->m_bool_data);
        copy_store(b->m_int_data, f->m_int_data);
        copy_store(b->m_enum_data, f->m_enum_data);
        copy_store(b->m_string_data, f->m_string_data);
        copy_store(b->m_2d_int_data, f->m_2d_int_data);
        b->m_bool_enum_is_valid = f->m_bool_enum_is_valid;
        b->m_int_enum_is_valid = f->m_int_enum_is_valid;
        b->m_enum_enum_is_valid = f->m_enum_enum_is_valid;
        b->m_string_enum_is_valid = f->m_string_enum_is_valid;
        b->m_2d_int_enum_is_valid = f->m_2d_int_enum_is_valid;
        body.add_power_supply(new DEV_POWER_SUPPLY_DESC(b));
    }
    benchmark::DoNotOptimize(body.get_power_supply_desc_vec().data());
}

void build_copied_part_info() { build_copied_part_info(loaded_sample()); }

void BM_sample_copied(benchmark::State& state) {
    for (auto _ : state) build_copied_part_info();
}
BENCHMARK(BM_sample_copied)->Unit(benchmark::kMicrosecond);

// The text reader's floor beside getline (report only): the body the large
// file reads to, built by copying the members of one read of it.
void BM_large_copied(benchmark::State& state) {
    static DEV_PART_INFO* large = [] {
        auto* info = new DEV_PART_INFO();
        info->load_from_ascii(FIO_PATH(files().plain));
        return info;
    }();
    for (auto _ : state) build_copied_part_info(*large->get_body());
}
BENCHMARK(BM_large_copied)->Unit(benchmark::kMicrosecond);

// The archive load and its floor (read and libdeflate inflate, then the
// copied body) interleaved; the counter is the median of the per-iteration
// ratios of the load to the floor.
void BM_sample_archive_interleaved(benchmark::State& state) {
    VX_BENCH_READ_AND_INFLATE inflate;
    if (!inflate.prepare(state, files().sample_archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_INFLATE_AS_READ))
        return;
    state.counters["vs_floor"] = vx_bench_interleaved_vs_floor(
        state, load_sample_archive,
        {[&] { return inflate.run(); },
         [] {
             build_copied_part_info();
             return true;
         }},
        "the archive does not read back");
}
BENCHMARK(BM_sample_archive_interleaved)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Lookups of every supply and one typed value of each.
void BM_supplies(benchmark::State& state) {
    DEV_PART_INFO_BODY body;
    for (int s = 0; s < DEV_POWER_SUPPLY_MAX; ++s) {
        auto* desc = new DEV_POWER_SUPPLY_DESC(new DEV_POWER_SUPPLY_DESC_BODY(static_cast<DEV_POWER_SUPPLY_ENUM>(s)));
        desc->set_int_data(static_cast<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM>(0), s);
        body.add_power_supply(desc);
    }
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < 1000; ++i)
            for (int s = 0; s < DEV_POWER_SUPPLY_MAX; ++s)
                sum += body.get_power_supply_desc(static_cast<DEV_POWER_SUPPLY_ENUM>(s))
                           ->get_int_data(static_cast<DEV_POWER_SUPPLY_DESC_INT_DATA_ENUM>(0));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_supplies)->Unit(benchmark::kMicrosecond);

void BM_supplies_unordered_map(benchmark::State& state) {
    std::unordered_map<int, std::unordered_map<int, int>> supplies;
    for (int s = 0; s < DEV_POWER_SUPPLY_MAX; ++s) supplies[s][0] = s;
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < 1000; ++i)
            for (int s = 0; s < DEV_POWER_SUPPLY_MAX; ++s) sum += supplies.find(s)->second.find(0)->second;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_supplies_unordered_map)->Unit(benchmark::kMicrosecond);

// The first part of the family with the most parts.
DEV_PART_ENUM largest_family_part(int* count) {
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    std::vector<int> parts_of(DEV_CATALOGUE_NUM_FAMILIES + 2, 0);
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) ++parts_of[static_cast<int>(body->get_family_of(dev_make_part(p)))];
    int best = 1;
    for (int f = 1; f <= DEV_CATALOGUE_NUM_FAMILIES; ++f)
        if (parts_of[f] > parts_of[best]) best = f;
    *count = parts_of[best];
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p)
        if (body->get_family_of(dev_make_part(p)) == static_cast<DEV_FAMILY_ENUM>(best)) return dev_make_part(p);
    return DEV_PART_INVALID;
}

void BM_migration_path(benchmark::State& state) {
    int count = 0;
    const DEV_PART_ENUM part = largest_family_part(&count);
    DEV_PART_MANAGER pm;
    for (auto _ : state) {
        std::vector<DEV_PART_ENUM> path;
        benchmark::DoNotOptimize(pm.get_migration_path(part, path, true, nullptr, 16, false));
    }
    state.counters["family_parts"] = count;
}
BENCHMARK(BM_migration_path)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (!vx_bench_initialize(argc, argv)) return 1;
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    write_files();
    vx_bench_register_text_reader(read_part_info, files().plain, files().zlib, g_lines);
    vx_bench_register_read_and_inflate(files().sample_archive, benchmark::kMicrosecond);
    VX_BENCH_RATIO_REPORTER reporter([](const VX_BENCH_RATIO_REPORTER& r) {
        vx_bench_print_reader_ratios(r, "part_info", g_lines, "BM_large_copied");
        // Reading, inflating and building the part information alone may take
        // more than the goal; the goal then holds against that floor
        // (part_info_archive_vs_floor).
        r.print_ratio_over_floor("part_info_archive_vs_text", "BM_sample_archive", "BM_sample_text", 0.2,
                                 {"BM_read_and_inflate_libdeflate", "BM_sample_copied"}, "part_info_archive_vs_floor");
        // The floor of the separate runs reports only; the goal is the
        // interleaved median.
        r.print_floor_lines("part_info", "BM_sample_archive", "BM_sample_text", "BM_read_and_inflate",
                            "BM_read_and_inflate_libdeflate", "BM_sample_copied", 0);
        VX_BENCH_RATIO_REPORTER::print_value(
            "part_info_archive_vs_floor", r.counter("BM_sample_archive_interleaved/iterations:3000", "vs_floor"), 1.25);
        r.print_ratio("power_supply_lookups_vs_unordered_map", "BM_supplies", "BM_supplies_unordered_map", 0.5);
        r.print_time_goal("migration_path_largest_family_vs_1s", "BM_migration_path/iterations:2", 1, 1.0);
    });
    vx_bench_run(reporter);
    benchmark::Shutdown();
    return 0;
}
