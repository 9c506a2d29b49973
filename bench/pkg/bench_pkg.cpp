// Benchmarks of the package data, each printed as a ratio against its
// baseline measured in the same run, over the largest sample package:
//   reader        its pins as PKG text against DEV_ARCHIVE::getline over the
//                 same file (goal: within 8x, the two timed interleaved,
//                 and 2*10^6 lines/s or more)
//   reader_zlib   the same file compressed against zlib's own inflate of it
//   archive       its package archive against its text (goal: 5x faster)
//   name          get_pin_id_by_string of every pin against
//                 std::unordered_map<std::string, unsigned> (goal: within 2x)
//   map_partner   every pin mapped to the package of a vertical partner
//                 (goal: under 20 ms)
//   floor_*       report only: as many empty pins made and freed, the same
//                 pins built by copying their members, and the archive read
//                 and inflated with zlib alone and with libdeflate, against
//                 the text
//   archive_floor the archive load against read, libdeflate inflate and the
//                 copied pins together (goal: within 1.25x), the median of the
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
#include "dev_family_info_mgr_body.h"
#include "dev_migration_info.h"
#include "dev_pad_info.h"
#include "dev_pkg_info.h"
#include "vx_bench_ratio.h"
#include "vx_bench_text_reader.h"

namespace {

const VX_BENCH_TEXT_FILES& files() {
    static const VX_BENCH_TEXT_FILES f = vx_bench_text_files("bench_pkg", "large.pkg", "large_zlib.pkg", "large_pkg.ddb");
    return f;
}
int g_lines = 0;
DEV_PKG_INFO_BODY* g_pkg = nullptr;
DEV_DEVICE* g_device = nullptr;  // the current device of the mapping, with its chain

class BENCH_MIGRATION_BODY : public DEV_MIGRATION_INFO_BODY {
public:
    void fill_migration_chain() override {}
};

// The generated PKG text that is the largest.
std::string largest_text() { return vx_bench_largest_file(VX_SAMPLE_PKG_TEXT, ".pkg"); }

// A part whose generated name is `text`'s, and a part of another device of
// its family with the same package and pin count (or the same part).
void parts_of(const std::string& text, DEV_PART_ENUM* part, DEV_PART_ENUM* partner) {
    DEV_FAMILY_INFO_MGR_BODY* body = DEV_FAMILY_INFO_MGR_BODY::get_instance();
    const std::string stem = text.substr(text.rfind('/') + 1, text.size() - text.rfind('/') - 5);
    *part = *partner = dev_make_part(1);
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        const DEV_PART_DESC* d = body->get_desc_of(dev_make_part(p));
        std::string name = std::string(dstr_get_debug_string(d->device)) + dstr_get_debug_string(d->package) +
                           std::to_string(d->pin_count);
        gen_tolower(name);
        if (name == stem) {
            *part = *partner = dev_make_part(p);
            break;
        }
    }
    const DEV_PART_DESC* a = body->get_desc_of(*part);
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        const DEV_PART_DESC* d = body->get_desc_of(dev_make_part(p));
        if (d->device != a->device && d->package == a->package && d->pin_count == a->pin_count &&
            body->get_family_of(d->device) == body->get_family_of(a->device)) {
            *partner = dev_make_part(p);
            return;
        }
    }
}

void write_files() {
    const std::string text = largest_text();
    DEV_PKG_INFO_BODY body;
    body.read_pkg_file(FIO_PATH(text));
    const VX_BENCH_TEXT_FILES& f = files();
    body.write_pkg_file(FIO_PATH(f.plain), 0);
    body.write_pkg_file(FIO_PATH(f.zlib), 6);
    body.write_pkg_to_pdb(FIO_PATH(f.archive), 6);
    g_lines = vx_bench_line_count(f.plain);
    g_pkg = DEV_PKG_INFO_BODY::load_pkg_from_pdb(FIO_PATH(f.archive));

    DEV_PART_ENUM part, partner;
    parts_of(text, &part, &partner);
    auto* device_body = new DEV_DEVICE_BODY;
    auto* basic = new DEV_BASIC_INFO_BODY;
    basic->set_enum_data(DEV_BASIC_INFO_ENUM_DATA_ENUM(0), DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_desc_of(part)->device);
    basic->set_enum_data(DEV_BASIC_INFO_ENUM_DATA_ENUM(2), part);
    device_body->set_basic_info(new DEV_BASIC_INFO(basic));
    auto* current = new DEV_PKG_INFO(new DEV_PKG_INFO_BODY);
    current->load_data(part);
    device_body->set_pkg_info(current);
    auto* mig = new BENCH_MIGRATION_BODY;
    device_body->set_migration_info(new DEV_MIGRATION_INFO(mig));
    g_device = new DEV_DEVICE(device_body);
    mig->set_device(g_device);
    auto* target = new DEV_PKG_INFO(new DEV_PKG_INFO_BODY);
    target->load_data(partner);
    mig->add_part_data(partner, new DEV_PAD_INFO(new DEV_PAD_INFO_BODY(0)), target, DEV_PART_INVALID, nullptr, nullptr);
}

void read_pkg(const char* path) {
    DEV_PKG_INFO_BODY body;
    body.read_pkg_file(FIO_PATH(path));
    benchmark::DoNotOptimize(body.m_pin_list.data());
}

// One archive load (false when it gives no package), freed.
bool load_archive() {
    DEV_PKG_INFO_BODY* body = DEV_PKG_INFO_BODY::load_pkg_from_pdb(FIO_PATH(files().archive));
    benchmark::DoNotOptimize(body);
    const bool ok = body != nullptr;
    delete body;
    return ok;
}

void BM_archive(benchmark::State& state) {
    for (auto _ : state) load_archive();
}
BENCHMARK(BM_archive)->Unit(benchmark::kMillisecond);

// The floor under both loads (report only): as many empty pins made and
// freed, and the same pins built in memory by copying their members (with
// the table of their names).
void BM_pins_empty(benchmark::State& state) {
    const unsigned n = g_pkg->get_number_of_pins();
    for (auto _ : state) {
        DEV_PKG_INFO_BODY body;
        for (unsigned i = 0; i < n; ++i) body.add_pin(new DEV_PIN);
        benchmark::DoNotOptimize(body.m_pin_list.data());
    }
}
BENCHMARK(BM_pins_empty)->Unit(benchmark::kMillisecond);

void build_copied_pins() {
    DEV_PKG_INFO_BODY body;
    for (const DEV_PIN* from : g_pkg->m_pin_list) {
        auto* pin = new DEV_PIN;
        pin->m_bool_data = from->m_bool_data;
        std::copy(std::begin(from->m_int_data), std::end(from->m_int_data), std::begin(pin->m_int_data));
        std::copy(std::begin(from->m_string_data), std::end(from->m_string_data), std::begin(pin->m_string_data));
        std::copy(std::begin(from->m_vec_int_data), std::end(from->m_vec_int_data), std::begin(pin->m_vec_int_data));
        std::copy(std::begin(from->m_string_hash_data), std::end(from->m_string_hash_data),
                  std::begin(pin->m_string_hash_data));
        pin->m_bool_enum_is_valid = from->m_bool_enum_is_valid;
        pin->m_int_enum_is_valid = from->m_int_enum_is_valid;
        pin->m_string_enum_is_valid = from->m_string_enum_is_valid;
        pin->m_vec_int_enum_is_valid = from->m_vec_int_enum_is_valid;
        pin->m_string_hash_enum_is_valid = from->m_string_hash_enum_is_valid;
        pin->m_pad_id_list = from->m_pad_id_list;
        body.add_pin(pin);
    }
    // The table of the pins' names, which the archive load builds too.
    for (const auto* n = g_pkg->m_ids_by_string.get_first(); n != nullptr; n = n->get_next())
        body.m_ids_by_string[n->get_key().c_str()] = n->get_value();
    benchmark::DoNotOptimize(body.m_pin_list.data());
}

void BM_pins_copied(benchmark::State& state) {
    for (auto _ : state) build_copied_pins();
}
BENCHMARK(BM_pins_copied)->Unit(benchmark::kMillisecond);

// The archive load and its floor (read and libdeflate inflate, then the
// copied pins) interleaved; the counter is the median of the per-iteration
// ratios of the load to the floor.
void BM_archive_interleaved(benchmark::State& state) {
    VX_BENCH_READ_AND_INFLATE inflate;
    if (!inflate.prepare(state, files().archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_INFLATE_AS_READ)) return;
    state.counters["vs_floor"] = vx_bench_interleaved_vs_floor(
        state, load_archive,
        {[&] { return inflate.run(); },
         [] {
             build_copied_pins();
             return true;
         }},
        "the archive does not read back");
}
BENCHMARK(BM_archive_interleaved)->Unit(benchmark::kMillisecond)->Iterations(300);

// Every pin by its name, 100 rounds.
std::vector<std::string> pin_names() {
    std::vector<std::string> out;
    for (unsigned i = 0; i < g_pkg->get_number_of_pins(); ++i)
        out.push_back(g_pkg->get_pin_string_data(i, DEV_PIN_STRING_DATA_ENUM(0)).c_str());
    return out;
}

void BM_name(benchmark::State& state) {
    const std::vector<std::string> keys = pin_names();
    for (auto _ : state) {
        long n = 0;
        for (int r = 0; r < 100; ++r)
            for (const std::string& s : keys) n += g_pkg->get_pin_id_by_string(s) != DEV_ILLEGAL_PIN_ID;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_name)->Unit(benchmark::kMicrosecond);

void BM_name_unordered_map(benchmark::State& state) {
    const std::vector<std::string> keys = pin_names();
    std::unordered_map<std::string, unsigned> ids;
    for (unsigned i = 0; i < keys.size(); ++i) ids[keys[i]] = i;
    for (auto _ : state) {
        long n = 0;
        for (int r = 0; r < 100; ++r)
            for (const std::string& s : keys) {
                auto it = ids.find(s);
                n += it != ids.end() && it->second != DEV_ILLEGAL_PIN_ID;
            }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_name_unordered_map)->Unit(benchmark::kMicrosecond);

void BM_map_partner(benchmark::State& state) {
    const DEV_MIGRATION_INFO* mig = g_device->get_migration_info();
    const unsigned n = g_device->get_pkg_info()->get_number_of_pins();
    for (auto _ : state) {
        long mapped = 0;
        for (unsigned pin = 0; pin < n; ++pin) mapped += mig->get_pin_mapping(0, pin) != DEV_ILLEGAL_PIN_ID;
        benchmark::DoNotOptimize(mapped);
    }
}
BENCHMARK(BM_map_partner)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!vx_bench_initialize(argc, argv)) return 1;
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    write_files();
    vx_bench_register_text_reader(read_pkg, files().plain, files().zlib, g_lines, files().archive);
    VX_BENCH_RATIO_REPORTER reporter([](const VX_BENCH_RATIO_REPORTER& r) {
        vx_bench_print_reader_ratios(r, "pkg", g_lines);
        // Reading, inflating and building the pins alone may take more than
        // the goal; the goal then holds against that floor (pkg_archive_vs_floor).
        r.print_ratio_over_floor("pkg_archive_vs_text", "BM_archive", "BM_reader/plain", 0.2,
                                 {"BM_read_and_inflate_libdeflate", "BM_pins_copied"}, "pkg_archive_vs_floor");
        r.print_ratio("pkg_floor_empty_pins_vs_text", "BM_pins_empty", "BM_reader/plain");
        // The floor of the separate runs reports only; the goal is the
        // interleaved median.
        r.print_floor_lines("pkg", "BM_archive", "BM_reader/plain", "BM_read_and_inflate",
                            "BM_read_and_inflate_libdeflate", "BM_pins_copied", 0);
        VX_BENCH_RATIO_REPORTER::print_value("pkg_archive_vs_floor",
                                             r.counter("BM_archive_interleaved/iterations:300", "vs_floor"), 1.25);
        r.print_ratio("pkg_pin_by_string_vs_unordered_map", "BM_name", "BM_name_unordered_map", 2.0);
        r.print_time_goal("pkg_map_every_pin_to_partner_vs_20ms", "BM_map_partner", 1, 0.02);
    });
    vx_bench_run(reporter);
    benchmark::Shutdown();
    delete g_device;
    delete g_pkg;
    return 0;
}
