// The configuration store over 10^6 atoms against the containers and I/O a
// user would pick instead: the manager's locations and atom-to-record map
// against std::unordered_map, its archive against fwrite/fread of the same
// bytes and against zlib's compress2/uncompress, and interning symbol texts
// against an unordered_map of strings. The archives go to a folder below the
// working directory, removed at the end.
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "basicutil.h"
#include "dbm_pdb_helper_sys.h"
#include "hiername.h"
#include "u2b2_cfg_db_manager.h"
#include "vx_bench_ratio.h"
#include "../../tests/vx_test_support.h"

namespace {

// Times location, record, archive and symbol operations on a million items and pairs them with
// equal work on standard containers, stdio or zlib. The manager benchmarks share its single
// instance and one scratch folder: filled_manager fills the instance when it is empty, and some
// benchmarks destroy it, so the next user fills it again. The baselines over archive bytes read a
// file the manager wrote earlier. After the run, main looks the results up by benchmark name,
// prints the ratios and tears the shared state down.
constexpr unsigned N = 1000000;

// Spreads the atoms over a 1000 by 1000 grid, so no two of the N atoms share both x and y. Atom
// 123456 gets 456, 123, 4 and 1. The last value runs from 0 to 4 and picks the layer.
GEN_COORD coord_of(unsigned a) { return GEN_COORD(a % 1000, a / 1000, a % 7, a % 5); }

// Sets process-wide state: the project database directory and the current name manager, which
// points at a member of this object.
struct BENCH_DIR {
    BENCH_DIR() : path(vxtest::PROCESS_SCRATCH::get("bench_mapstore").dir()) {
        gen_set_project_db_directory(path.c_str());
        hdb_set_current_name_mgr(&names);
    }
    std::string file(const char* db) const { return gen_generate_pdb_filename("bench", db); }
    std::string path;
    // Must stay declared before names: members are built in declaration order, and names takes
    // this one's address.
    HDB_SECTION compiler{"bench"};
    HDB_NAME_MGR names{&compiler};
};
BENCH_DIR& bench_dir() {
    static BENCH_DIR d;
    return d;
}

// A manager with at least one layer counts as full, so a benchmark that left only some atoms in it
// would spoil the later ones. Calling bench_dir first puts the folder and the name manager in
// place for the archive calls.
U2B2_CFG_DB_MANAGER* filled_manager() {
    bench_dir();
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    if (m->get_num_layers() == 0)
        for (unsigned a = 0; a < N; ++a) m->set_location(a, coord_of(a));
    return m;
}

// Reads in pieces of 65536 bytes. A file that cannot be opened gives an empty string, the same
// result as an empty file.
std::string read_bytes(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[1 << 16];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    return bytes;
}

// ---- locations and records -------------------------------------------------

void BM_SetLocation(benchmark::State& state) {
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    for (auto _ : state) {
        // Clearing is timed too, as the building and freeing of the containers is in the
        // counterpart. The last pass leaves the manager full, which spares filled_manager the
        // work.
        m->clear_all_locations();
        for (unsigned a = 0; a < N; ++a) m->set_location(a, coord_of(a));
    }
}
BENCHMARK(BM_SetLocation)->Unit(benchmark::kMillisecond);

// The same work on a standard map: the location and the layer's atom set.
void BM_UnorderedMapSetLocation(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<unsigned, GEN_COORD> locations;
        // Five sets cover the layer values 0 to 4 that coord_of gives; a larger value there would
        // index past the end.
        std::vector<std::set<unsigned>> layers(5);
        for (unsigned a = 0; a < N; ++a) {
            const GEN_COORD c = coord_of(a);
            locations[a] = c;
            layers[c.get_i()].insert(a);
        }
        benchmark::DoNotOptimize(locations.size());
    }
}
BENCHMARK(BM_UnorderedMapSetLocation)->Unit(benchmark::kMillisecond);

void BM_GetLocation(benchmark::State& state) {
    U2B2_CFG_DB_MANAGER* m = filled_manager();
    for (auto _ : state) {
        // The x values of one pass add up to 1000 * 499500 = 499500000, which fits even a 32-bit
        // long. Handing the sum to DoNotOptimize keeps the lookups from being dropped.
        long sum = 0;
        for (unsigned a = 0; a < N; ++a) sum += m->get_location(a, false).get_x();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GetLocation)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapGetLocation(benchmark::State& state) {
    std::unordered_map<unsigned, GEN_COORD> locations;
    for (unsigned a = 0; a < N; ++a) locations[a] = coord_of(a);
    for (auto _ : state) {
        long sum = 0;
        for (unsigned a = 0; a < N; ++a) {
            auto it = locations.find(a);
            // Both arms give a GEN_COORD by value, so a hit copies the stored coordinate. The N
            // atoms are present and the fallback is not taken, but its test is part of the
            // measured lookup.
            sum += (it == locations.end() ? GEN_COORD(0, 0, 0, -1) : it->second).get_x();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UnorderedMapGetLocation)->Unit(benchmark::kMillisecond);

void BM_GetConfig(benchmark::State& state) {
    U2B2_CFG_DB_MANAGER* m = U2B2_CFG_DB_MANAGER::get_or_create_instance();
    // Any non-null address serves here, since this function just compares the pointer with nullptr
    // and never looks behind it.
    U2B2_CONFIG* r = reinterpret_cast<U2B2_CONFIG*>(&state);
    for (unsigned a = 0; a < N; ++a) m->set_config(a, r);
    for (auto _ : state) {
        std::size_t hits = 0;
        for (unsigned a = 0; a < N; ++a) hits += m->get_config(a) != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    // The manager outlives this call but state does not, so the mappings must go before they
    // dangle.
    m->clear_all_id_to_configs();
}
BENCHMARK(BM_GetConfig)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapGetConfig(benchmark::State& state) {
    std::unordered_map<unsigned, U2B2_CONFIG*> configs;
    U2B2_CONFIG* r = reinterpret_cast<U2B2_CONFIG*>(&state);
    for (unsigned a = 0; a < N; ++a) configs[a] = r;
    for (auto _ : state) {
        std::size_t hits = 0;
        for (unsigned a = 0; a < N; ++a) {
            auto it = configs.find(a);
            hits += it != configs.end() && it->second != nullptr;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_UnorderedMapGetConfig)->Unit(benchmark::kMillisecond);

// ---- the archive -----------------------------------------------------------

void BM_ArchiveWrite(benchmark::State& state) {
    filled_manager();
    bench_dir();
    for (auto _ : state) U2B2_CFG_DB_MANAGER::write_to_pdb();
}
BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond);

// Works on the archive that BM_ArchiveWrite leaves on disk, so that file has to exist first.
// Opening and closing the output are timed along with the write.
void BM_FwriteOfTheArchiveBytes(benchmark::State& state) {
    const std::string bytes = read_bytes(bench_dir().file("u2b2_db_cfg_db"));
    const std::string path = bench_dir().path + "/raw.bin";
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
BENCHMARK(BM_FwriteOfTheArchiveBytes)->Unit(benchmark::kMillisecond);

// The instance is destroyed before the loop, so a null get_instance after the read means that the
// read made none. Teardown between passes is kept off the clock.
void BM_ArchiveRead(benchmark::State& state) {
    filled_manager();
    U2B2_CFG_DB_MANAGER::write_to_pdb();
    U2B2_CFG_DB_MANAGER::destroy_instance();
    for (auto _ : state) {
        U2B2_CFG_DB_MANAGER::read_from_pdb();
        if (!U2B2_CFG_DB_MANAGER::get_instance()) state.SkipWithError("read failed");
        state.PauseTiming();
        U2B2_CFG_DB_MANAGER::destroy_instance();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond);

// Growing the string piece by piece in read_bytes is part of the measured time.
void BM_FreadOfTheArchiveBytes(benchmark::State& state) {
    const std::string path = bench_dir().file("u2b2_db_cfg_db");
    for (auto _ : state) benchmark::DoNotOptimize(read_bytes(path).size());
}
BENCHMARK(BM_FreadOfTheArchiveBytes)->Unit(benchmark::kMillisecond);

// The archive read and the fread of its bytes interleaved, each timed on the
// thread's CPU clock, the one going first alternating: the ratio is the
// median of the per-iteration ratios, so that neither the machine's other
// load nor the heap that the benchmarks before left behind tilts one side.
// Beside it, the floor of the read: the same locations put into a table of
// the manager's kind, sized for them at once, against the same fread.
void BM_ArchiveReadInterleaved(benchmark::State& state) {
    filled_manager();
    U2B2_CFG_DB_MANAGER::write_to_pdb();
    U2B2_CFG_DB_MANAGER::destroy_instance();
    const std::string path = bench_dir().file("u2b2_db_cfg_db");
    std::vector<double> vs_fread, build_vs_fread;
    int first = 0;
    for (auto _ : state) {
        // Indexed by step, not by running order: 0 is the archive read, 1 the fread, 2 the table
        // build.
        double seconds[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            // With first = 1 the order is 1, 2, 0. Over 30 iterations each step goes first ten
            // times.
            const int step = (first + k) % 3;
            if (step == 0) {
                const double t0 = vx_bench_thread_seconds();
                U2B2_CFG_DB_MANAGER::read_from_pdb();
                seconds[0] = vx_bench_thread_seconds() - t0;
                if (!U2B2_CFG_DB_MANAGER::get_instance()) {
                    state.SkipWithError("read failed");
                    return;
                }
                // Outside the timed span, and needed so that the next read again starts without an
                // instance.
                U2B2_CFG_DB_MANAGER::destroy_instance();
            } else if (step == 1) {
                const double t0 = vx_bench_thread_seconds();
                benchmark::DoNotOptimize(read_bytes(path).size());
                seconds[1] = vx_bench_thread_seconds() - t0;
            } else {
                const double t0 = vx_bench_thread_seconds();
                {
                    U2B2_CFG_DB_MANAGER::LOCATION_MAP locations;
                    locations.reserve_for(N);
                    for (unsigned a = 0; a < N; ++a) locations.insert(a, coord_of(a));
                    benchmark::DoNotOptimize(locations.count());
                    // Taken inside the block, before locations is destroyed, so freeing the table
                    // is not counted.
                    seconds[2] = vx_bench_thread_seconds() - t0;
                }
            }
        }
        first = (first + 1) % 3;
        // Guards the divisions against a zero clock difference; such an iteration adds to neither
        // list. For example, 0.06 s against 0.02 s adds 3.0.
        if (seconds[1] > 0) {
            vs_fread.push_back(seconds[0] / seconds[1]);
            build_vs_fread.push_back(seconds[2] / seconds[1]);
        }
    }
    // main fetches both counters by these names. The benchmark's own time covers the three steps
    // together and does not enter the ratios.
    state.counters["vs_fread"] = vx_bench_median(vs_fread);
    state.counters["floor_vs_fread"] = vx_bench_median(build_vs_fread);
}
BENCHMARK(BM_ArchiveReadInterleaved)->Unit(benchmark::kMillisecond)->Iterations(30);

// Compressed: the scheme's zlib form at level 9 against zlib alone over the
// uncompressed archive's bytes.
void BM_CompressedArchiveWrite(benchmark::State& state) {
    // The zip archive has a name of its own, so the plain one that the byte baselines read stays
    // uncompressed.
    U2B2_CFG_DB_MANAGER* m = filled_manager();
    for (auto _ : state)
        dbm_pdb_write_object<U2B2_CFG_DB_MANAGER, PDB_CDB_SEG_BASE>(m, "bench", "u2b2_db_cfg_db_zip", 9, 1);
}
BENCHMARK(BM_CompressedArchiveWrite)->Unit(benchmark::kMillisecond);

void BM_Compress2OfTheArchiveBytes(benchmark::State& state) {
    filled_manager();
    U2B2_CFG_DB_MANAGER::write_to_pdb();
    const std::string bytes = read_bytes(bench_dir().file("u2b2_db_cfg_db"));
    // compressBound gives the largest size compress2 can need, so out is never too small.
    std::vector<Bytef> out(compressBound(bytes.size()));
    for (auto _ : state) {
        // Carries the capacity in and the compressed size out, hence it is set anew on each pass.
        uLongf n = out.size();
        compress2(out.data(), &n, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_Compress2OfTheArchiveBytes)->Unit(benchmark::kMillisecond);

// Unlike the plain read, this one returns a separate object that must be deleted here, and the
// shared instance stays filled. The delete is not timed.
void BM_CompressedArchiveRead(benchmark::State& state) {
    U2B2_CFG_DB_MANAGER* m = filled_manager();
    dbm_pdb_write_object<U2B2_CFG_DB_MANAGER, PDB_CDB_SEG_BASE>(m, "bench", "u2b2_db_cfg_db_zip", 9, 1);
    for (auto _ : state) {
        U2B2_CFG_DB_MANAGER* back =
            dbm_pdb_read_object<U2B2_CFG_DB_MANAGER, PDB_CDB_SEG_BASE>("bench", "u2b2_db_cfg_db_zip");
        if (!back) state.SkipWithError("read failed");
        state.PauseTiming();
        delete back;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompressedArchiveRead)->Unit(benchmark::kMillisecond);

// Packing is untimed setup. The packed vector keeps its compressBound size, so uncompress is given
// packed_size, the length compress2 wrote. uncompress has to be told the room for its output,
// which is why out is sized from the original bytes.
void BM_UncompressOfTheArchiveBytes(benchmark::State& state) {
    filled_manager();
    U2B2_CFG_DB_MANAGER::write_to_pdb();
    const std::string bytes = read_bytes(bench_dir().file("u2b2_db_cfg_db"));
    std::vector<Bytef> packed(compressBound(bytes.size()));
    uLongf packed_size = packed.size();
    compress2(packed.data(), &packed_size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9);
    std::vector<Bytef> out(bytes.size());
    for (auto _ : state) {
        uLongf n = out.size();
        uncompress(out.data(), &n, packed.data(), packed_size);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_UncompressOfTheArchiveBytes)->Unit(benchmark::kMillisecond);

// ---- symbols ---------------------------------------------------------------

std::vector<std::string> fresh_texts() {
    // Lasts across calls and is shared by both symbol benchmarks, so no call repeats an earlier
    // text: the first starts at r1_atom_0, the second at r2_atom_0.
    static unsigned round = 0;
    ++round;
    std::vector<std::string> texts;
    texts.reserve(N);
    for (unsigned i = 0; i < N; ++i) texts.push_back("r" + std::to_string(round) + "_atom_" + std::to_string(i));
    return texts;
}

void BM_InternSymbols(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::string> texts = fresh_texts();  // new texts each round: interning, not lookup
        state.ResumeTiming();
        unsigned sum = 0;
        for (const std::string& t : texts) sum += VSYM(t).id();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_InternSymbols)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnorderedMapInternStrings(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<std::string> texts = fresh_texts();
        state.ResumeTiming();
        std::unordered_map<std::string, unsigned> ids;
        // The ids 1 to 1000000 add up to 500000500000, beyond 32 bits; unsigned arithmetic wraps,
        // and the sum just keeps the results in use.
        unsigned sum = 0;
        // The candidate id is worked out before the insertion, so the first text gets 1. emplace
        // leaves an existing entry alone and returns it, so a repeated text would keep its id.
        for (const std::string& t : texts) sum += ids.emplace(t, static_cast<unsigned>(ids.size() + 1)).first->second;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UnorderedMapInternStrings)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const int rc = vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("set_location of 10^6 atoms vs unordered_map", "BM_SetLocation", "BM_UnorderedMapSetLocation",
                      1.5);
        r.print_ratio("get_location of 10^6 atoms vs unordered_map", "BM_GetLocation", "BM_UnorderedMapGetLocation",
                      1.5);
        r.print_ratio("get_config of 10^6 atoms vs unordered_map", "BM_GetConfig", "BM_UnorderedMapGetConfig", 1.5);
        r.print_ratio("manager archive write vs fwrite of its bytes", "BM_ArchiveWrite", "BM_FwriteOfTheArchiveBytes",
                      3.0);
        // Iterations(30) becomes part of the benchmark's name, so this suffix and the registration
        // must change together; the same holds for iterations:3 below.
        const std::string read = "BM_ArchiveReadInterleaved/iterations:30";
        r.print_value_over_floor("manager archive read vs fread of its bytes", r.counter(read, "vs_fread"), 3.0,
                                 r.counter(read, "floor_vs_fread"), "read_floor_in_memory_build_vs_fread");
        r.print_value("read_floor_in_memory_build_vs_fread", r.counter(read, "floor_vs_fread"));
        // The separately timed runs are printed without a limit; the 3.0 applies to the
        // interleaved medians above.
        r.print_ratio("manager archive read vs fread of its bytes_apart", "BM_ArchiveRead",
                      "BM_FreadOfTheArchiveBytes");
        r.print_ratio("compressed archive write vs compress2", "BM_CompressedArchiveWrite",
                      "BM_Compress2OfTheArchiveBytes", 1.5);
        r.print_ratio("compressed archive read vs uncompress", "BM_CompressedArchiveRead",
                      "BM_UncompressOfTheArchiveBytes", 1.5);
        r.print_ratio("interning 10^6 symbol texts vs unordered_map", "BM_InternSymbols/iterations:3",
                      "BM_UnorderedMapInternStrings/iterations:3", 1.5);
    });
    // The manager goes while the name manager is still set. The pointer is then cleared before
    // static destruction takes away the object it refers to.
    U2B2_CFG_DB_MANAGER::destroy_instance();
    hdb_set_current_name_mgr(nullptr);
    return rc;
}
