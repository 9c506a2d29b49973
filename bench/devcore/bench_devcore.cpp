// The device core against its baselines, in one run:
//   - the HDR reader over a synthetic basic-data file of 10^6 lines against
//     plain line reading of the same file (goal: >= 10^6 lines/s, <= 15x);
//   - loading the largest sample device from its archive against loading it
//     from its text (goal: the archive at least 5x faster, <= 0.2x);
//   - the floors under the archive load, against the text load (report
//     only): reading the archive and inflating it with zlib alone and with
//     libdeflate, and building the same body in memory (new descriptors and
//     value stores, no parsing, no archive); the archive load against read,
//     libdeflate inflate and build together (goal: within 1.25x);
//   - libdeflate's inflate of the archive's bytes against zlib's (goal: at
//     least 2x as fast, <= 0.5x);
//   - the peak memory of one archive load beyond that of building the same
//     body in memory, against the segment's payload (goal: at most one
//     payload, <= 1x), each measured in a child process of its own;
//   - copying a DEV_LOCATION without names against copying a vector of 24
//     ints (goal: <= 3x).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dev_basic_info.h"
#include "dev_grammar.h"
#include "dev_location.h"
#include "diagpost.h"
#include "vx_bench_ratio.h"
#include "vx_bench_text_reader.h"
#include "../../tests/devcore/basic_info_compare.h"
#include "../../tests/vx_test_support.h"

namespace {

constexpr std::size_t k_lines = 1000000;

// The synthetic file: top-level keys of every kind, locations, ports and
// element blocks (element names repeat, so later blocks add to earlier ones).
struct HDR_FILE {
    std::string path;
    std::size_t lines = 0;

    HDR_FILE() : path(vxtest::PROCESS_SCRATCH::get("bench_devcore").path("basic.hdr")) {
        std::string text;
        auto line = [&](const std::string& l) {
            text += l;
            text += '\n';
            ++lines;
        };
        line("# synthetic basic-data file");
        for (int k = 1; k < DEV_LOCATION_GENERIC; ++k) {
            line(std::string("location ") + dstr_get_debug_string(static_cast<DEV_LOCATION_ENUM>(k)));
            line("\tINT_KEY_001 = " + std::to_string(k));
            line("end");
        }
        line("port pin_a");
        line("\tINT_INPUT_PORT_TYPE = 0");
        line("end");
        line("port pin_q");
        line("\tINT_OUTPUT_PORT_TYPE = 0");
        line("end");
        for (std::size_t i = 0; lines < k_lines; ++i) {
            switch (i % 6) {
                case 0: line("INT_KEY_0" + std::to_string(10 + i % 70) + " = " + std::to_string(i * 7919 % 100003)); break;
                case 1: line("BOOL_KEY_" + std::string(i % 2 ? "001" : "002") + " = true"); break;
                case 2: line("STRING_KEY_005 = \"value_" + std::to_string(i) + "\""); break;
                case 3: line("2D_INT_KEY_001 = {{1, 2}, {3 4}}"); break;
                case 4: {
                    const int kind = 1 + static_cast<int>(i / 6 % 1800);
                    line(std::string("element ") + dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(kind)));
                    line("\tLOCATIONS = ROW, COL");
                    line("\tPORTS = pin_a pin_q");
                    line("\tINT_KEY_014 = " + std::to_string(kind));
                    line("\tINT_KEY_001 = " + std::to_string(i % 1000));
                    line("\t2D_INT_KEY_000 = {");
                    line("\t\t{ 1 2 }");
                    line("\t\t{ 3 4 }}");
                    line("end");
                    break;
                }
                default: line("  # comment"); break;
            }
        }
        std::ofstream(path, std::ios::binary) << text;
    }
    ~HDR_FILE() { std::remove(path.c_str()); }
};

HDR_FILE& hdr_file() {
    static HDR_FILE f;
    return f;
}

void BM_plain_line_reading(benchmark::State& state) {
    HDR_FILE& f = hdr_file();
    vx_bench_grammar_lines(state, f.path);
}

void BM_hdr_read(benchmark::State& state) {
    HDR_FILE& f = hdr_file();
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    for (auto _ : state) {
        DEV_BASIC_INFO_BODY body;
        body.read_hdr_file(FIO_PATH(f.path));
        benchmark::DoNotOptimize(body.get_total_elements());
    }
    msg_set_debug_sink(nullptr);
}

// The largest text of the sample database's manifest, with its archive.
struct SAMPLE_DEVICE {
    std::string text, archive;
    int device = 0, family = 0;

    SAMPLE_DEVICE() {
        std::ifstream manifest(VX_SAMPLE_BASIC_INFO_MANIFEST);
        std::string line;
        long best = -1;
        while (std::getline(manifest, line)) {
            char t[4096], a[4096];
            int d = 0, fam = 0;
            if (std::sscanf(line.c_str(), "%4095[^\t]\t%4095[^\t]\t%d\t%d", t, a, &d, &fam) != 4) continue;
            std::ifstream in(t, std::ios::binary | std::ios::ate);
            const long size = static_cast<long>(in.tellg());
            if (size > best) best = size, text = t, archive = a, device = d, family = fam;
        }
    }
};

SAMPLE_DEVICE& sample() {
    static SAMPLE_DEVICE s;
    return s;
}

void load(benchmark::State& state, const std::string& file) {
    const SAMPLE_DEVICE& s = sample();
    if (file.empty()) {
        state.SkipWithError("no sample device");
        return;
    }
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    const FIO_PATH path(file);
    // The load alone is timed: making the empty body and freeing the loaded
    // one are the same work for both routes.
    for (auto _ : state) {
        state.PauseTiming();
        DEV_BASIC_INFO_BODY* body = new DEV_BASIC_INFO_BODY;
        body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), s.device ? s.device : DEV_DEVICE_GENERIC);
        body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), s.family);
        std::unique_ptr<DEV_BASIC_INFO> info(new DEV_BASIC_INFO(body));
        state.ResumeTiming();
        info->load_data(&path);
        benchmark::DoNotOptimize(info->get_body()->get_total_elements());
        state.PauseTiming();
        info.reset();
        state.ResumeTiming();
    }
    msg_set_debug_sink(nullptr);
}
void BM_load_sample_text(benchmark::State& state) { load(state, sample().text); }
void BM_load_sample_archive(benchmark::State& state) { load(state, sample().archive); }
void BM_read_and_inflate_sample(benchmark::State& state) {
    vx_bench_read_and_inflate(state, sample().archive, PDB_DDB_SEG_BASE::s_segment_info, "");
}
void BM_read_and_inflate_libdeflate_sample(benchmark::State& state) {
    vx_bench_read_and_inflate(state, sample().archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_INFLATE_AS_READ);
}
void BM_inflate_sample_zlib(benchmark::State& state) {
    vx_bench_inflate_stored(state, sample().archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_INFLATE_ZLIB);
}
void BM_inflate_sample_libdeflate(benchmark::State& state) {
    vx_bench_inflate_stored(state, sample().archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_INFLATE_AS_READ);
}

// The accessors of one typed table of a body or descriptor (TYPE: bool,
// int, enum, string or 2d_int).
#define BENCH_TABLE_ACCESS(NAME, TYPE)                                                   \
    struct NAME {                                                                        \
        template <class D, class E>                                                      \
        static bool valid(const D& d, E key) {                                           \
            return d.is_valid_##TYPE##_enum(key);                                        \
        }                                                                                \
        template <class D, class E>                                                      \
        static auto get(const D& d, E key) {                                             \
            return d.get_##TYPE##_data(key);                                             \
        }                                                                                \
        template <class B, class E, class V>                                             \
        static void set(B* b, E key, const V& value) {                                   \
            b->set_##TYPE##_data(key, value);                                            \
        }                                                                                \
    };
BENCH_TABLE_ACCESS(BOOLS, bool)
BENCH_TABLE_ACCESS(INTS, int)
BENCH_TABLE_ACCESS(ENUMS, enum)
BENCH_TABLE_ACCESS(STRINGS, string)
BENCH_TABLE_ACCESS(TABLES, 2d_int)
#undef BENCH_TABLE_ACCESS

// The values of one typed table, taken from a loaded body, to be stored
// again through the setters.
template <class ACCESS, class E, class V>
struct TABLE_VALUES {
    std::vector<std::pair<E, V>> values;
    template <class D>
    void take(const D& d) {
        for (int k = 0; k < DEV_DATA_KEY_TRAITS<E>::max; ++k)
            if (ACCESS::valid(d, static_cast<E>(k)))
                values.emplace_back(static_cast<E>(k), ACCESS::get(d, static_cast<E>(k)));
    }
    template <class B>
    void store(B* b) const {
        for (const auto& v : values) ACCESS::set(b, v.first, v.second);
    }
};

// The bool, int and string values of a descriptor.
template <class BOOL_E, class INT_E, class STRING_E>
struct DESC_VALUES {
    TABLE_VALUES<BOOLS, BOOL_E, bool> bools;
    TABLE_VALUES<INTS, INT_E, int> ints;
    TABLE_VALUES<STRINGS, STRING_E, DEV_STRING> strings;
    template <class D>
    void take(const D& d) {
        bools.take(d);
        ints.take(d);
        strings.take(d);
    }
    template <class B>
    void store(B* b) const {
        bools.store(b);
        ints.store(b);
        strings.store(b);
    }
};

// The sample device's body as plain values: what an archive load must build.
struct SAMPLE_BUILD {
    DESC_VALUES<DEV_BASIC_INFO_BOOL_DATA_ENUM, DEV_BASIC_INFO_INT_DATA_ENUM, DEV_BASIC_INFO_STRING_DATA_ENUM> values;
    TABLE_VALUES<ENUMS, DEV_BASIC_INFO_ENUM_DATA_ENUM, int> enums;
    TABLE_VALUES<TABLES, DEV_BASIC_INFO_2D_INT_DATA_ENUM, DEV_INT_2D_VECTOR> tables;
    std::vector<DESC_VALUES<DEV_LOCATION_DESC_BOOL_DATA_ENUM, DEV_LOCATION_DESC_INT_DATA_ENUM,
                            DEV_LOCATION_DESC_STRING_DATA_ENUM>>
        locations;
    struct PORT {
        std::string name;
        DESC_VALUES<DEV_PORT_DESC_BOOL_DATA_ENUM, DEV_PORT_DESC_INT_DATA_ENUM, DEV_PORT_DESC_STRING_DATA_ENUM> values;
    };
    std::vector<PORT> ports;
    struct ELEMENT {
        DESC_VALUES<DEV_ELEMENT_DESC_BOOL_DATA_ENUM, DEV_ELEMENT_DESC_INT_DATA_ENUM, DEV_ELEMENT_DESC_STRING_DATA_ENUM>
            values;
        TABLE_VALUES<TABLES, DEV_ELEMENT_DESC_2D_INT_DATA_ENUM, DEV_INT_2D_VECTOR> tables;
        std::vector<int> locations, ports;  // ids, indexes into `ports`
    };
    std::vector<ELEMENT> elements;
    std::string difference = "no sample device";
    bool ready = false;

    SAMPLE_BUILD() {
        const SAMPLE_DEVICE& s = sample();
        if (s.text.empty()) return;
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        DEV_BASIC_INFO_BODY body;
        body.read_hdr_file(FIO_PATH(s.text));
        msg_set_debug_sink(nullptr);
        values.take(body);
        enums.take(body);
        tables.take(body);
        for (const DEV_LOCATION_DESC* l : body.get_location_descs()) {
            locations.emplace_back();
            locations.back().take(*l->get_body());
        }
        std::unordered_map<const DEV_PORT_DESC*, int> port_index;
        for (auto it = body.get_port_hash().begin(); it != body.get_port_hash().end(); ++it) {
            port_index[it.get_value()] = static_cast<int>(ports.size());
            ports.push_back({it.get_key(), {}});
            ports.back().values.take(*it.get_value()->get_body());
        }
        for (const DEV_ELEMENT_DESC* e : body.get_element_descs()) {
            elements.emplace_back();
            elements.back().values.take(*e->get_body());
            elements.back().tables.take(*e->get_body());
            for (const DEV_LOCATION_DESC* l : e->get_location_descs())
                elements.back().locations.push_back(l->get_body()->get_id());
            for (const DEV_PORT_DESC* p : e->get_port_descs()) elements.back().ports.push_back(port_index.at(p));
        }
        // The floor holds only when the built body is the loaded one.
        const std::unique_ptr<DEV_BASIC_INFO_BODY> built(build());
        difference = devtest::basic_info_differences(body, *built);
        ready = difference.empty();
    }

    // A new body holding what the sample device's archive holds.
    DEV_BASIC_INFO_BODY* build() const {
        std::unique_ptr<DEV_BASIC_INFO_BODY> body(new DEV_BASIC_INFO_BODY);
        values.store(body.get());
        enums.store(body.get());
        tables.store(body.get());
        for (const auto& l : locations) {
            DEV_LOCATION_DESC_BODY* b = new DEV_LOCATION_DESC_BODY;
            DEV_LOCATION_DESC* d = new DEV_LOCATION_DESC(b);
            l.store(b);
            body->add_location(d);
        }
        std::vector<DEV_PORT_DESC*> made(ports.size());
        for (std::size_t i = 0; i < ports.size(); ++i) {
            DEV_PORT_DESC_BODY* b = new DEV_PORT_DESC_BODY;
            made[i] = new DEV_PORT_DESC(b);
            ports[i].values.store(b);
            body->add_to_ports_by_string_hash(ports[i].name, made[i]);
        }
        for (const ELEMENT& e : elements) {
            DEV_ELEMENT_DESC_BODY* b = new DEV_ELEMENT_DESC_BODY;
            DEV_ELEMENT_DESC* d = new DEV_ELEMENT_DESC(b);
            e.values.store(b);
            e.tables.store(b);
            for (int id : e.locations) b->add_location(body->get_location_by_id(id));
            for (int p : e.ports) b->add_port(made[p]);
            body->add_element(d);
        }
        return body.release();
    }
};

SAMPLE_BUILD& sample_build() {
    static SAMPLE_BUILD b;
    return b;
}

// The same timing as load(): freeing the built body is not timed.
void BM_build_sample_in_memory(benchmark::State& state) {
    const SAMPLE_BUILD& b = sample_build();
    if (!b.ready) {
        state.SkipWithError(("the built body is not the loaded one: " + b.difference).c_str());
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<DEV_BASIC_INFO_BODY> body(b.build());
        benchmark::DoNotOptimize(body->get_total_elements());
        state.PauseTiming();
        body.reset();
        state.ResumeTiming();
    }
}

// ---- peak memory of one load ----------------------------------------------

// The kB of the "<key>:" line of /proc/self/status, or -1.
long status_kb(const char* key) {
    std::ifstream in("/proc/self/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

// Brings every page of the program's own files (the executable and its
// shared libraries) into this process's resident set. A child of fork()
// starts without the page-table entries of file-backed mappings, so the code
// and read-only data a measured step runs would otherwise count as memory
// the step holds: the archive load runs far more code (the reader and every
// class's transfer) than an in-memory build does.
void page_in_program_files() {
    std::ifstream maps("/proc/self/maps");
    const long page = ::sysconf(_SC_PAGESIZE);
    for (std::string line; std::getline(maps, line);) {
        unsigned long begin = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &begin, &end, perms) != 3 || perms[0] != 'r') continue;
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string file = line.substr(slash);
        if (file.find(".so") == std::string::npos && file.find("/bench_") == std::string::npos) continue;
        for (unsigned long at = begin; at < end; at += static_cast<unsigned long>(page))
            benchmark::DoNotOptimize(*reinterpret_cast<const volatile char*>(at));
    }
}

// The resident memory that `work` adds at its peak, in kB, measured in a
// child process (which has kept no buffers of earlier loads) after `prepare`,
// or -1 where the system cannot say. Before the measure the child gives the
// free memory of its heap back to the system (what it inherited would
// otherwise take the step's allocations without adding to the resident set)
// and pages in the program's files (page_in_program_files).
long peak_kb_of(const std::function<void()>& prepare, const std::function<void()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        prepare();
        ::malloc_trim(0);
        page_in_program_files();
        long kb = -1;
        // Writing 5 there sets the peak back to the present size.
        std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
        const bool reset = f != nullptr && std::fputs("5", f) >= 0 && std::fclose(f) == 0;
        if (f != nullptr && !reset) std::fclose(f);
        const long base = status_kb("VmRSS");
        work();
        const long peak = status_kb("VmHWM");
        if (reset && base >= 0 && peak >= base) kb = peak - base;
        const bool sent = ::write(fds[1], &kb, sizeof kb) == static_cast<ssize_t>(sizeof kb);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    long kb = -1;
    if (pid < 0 || ::read(fds[0], &kb, sizeof kb) != static_cast<ssize_t>(sizeof kb)) kb = -1;
    ::close(fds[0]);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    return kb;
}

// The peaks of one archive load, one text load and one in-memory build of
// the sample device, and its payload, in kB (-1: not measured).
struct PEAKS {
    long load = -1, text = -1, build = -1, payload = -1;
};
PEAKS g_peaks;

void measure_peaks() {
    const SAMPLE_DEVICE& s = sample();
    if (s.archive.empty()) return;
    try {
        const std::string image = vx_bench_read_bytes(s.archive.c_str());
        std::uint64_t raw = 0;
        pdb_segment_stored(std::vector<unsigned char>(image.begin(), image.end()), PDB_DDB_SEG_BASE::s_segment_info, "",
                           &raw, nullptr);
        g_peaks.payload = static_cast<long>(raw / 1024);
    } catch (const PDB_DATABASE_EXCEPTION&) {
        return;
    }
    // Both children start from the parent as the text read left it (its
    // tables and catalogue loaded, its heap in the same state).
    if (!sample_build().ready) return;
    std::unique_ptr<DEV_BASIC_INFO> info;
    auto empty_info = [&] {
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        auto* body = new DEV_BASIC_INFO_BODY;
        body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), s.device ? s.device : DEV_DEVICE_GENERIC);
        body->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(1), s.family);
        info.reset(new DEV_BASIC_INFO(body));
    };
    for (const auto& form : {std::make_pair(&g_peaks.load, s.archive), std::make_pair(&g_peaks.text, s.text)}) {
        const std::string file = form.second;
        *form.first = peak_kb_of(empty_info, [&] {
            const FIO_PATH path(file);
            info->load_data(&path);
        });
    }
    std::unique_ptr<DEV_BASIC_INFO_BODY> built;
    g_peaks.build = peak_kb_of([] {}, [&] { built.reset(sample_build().build()); });
}

void BM_copy_int_vector(benchmark::State& state) {
    const std::vector<int> source(DEV_LOCATION_MAX, 5);
    for (auto _ : state) {
        std::vector<int> copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_copy_location(benchmark::State& state) {
    DEV_LOCATION source;
    source[static_cast<DEV_LOCATION_ENUM>(2)] = 5;
    for (auto _ : state) {
        DEV_LOCATION copy(source);
        benchmark::DoNotOptimize(&copy);
    }
}

BENCHMARK(BM_plain_line_reading)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_hdr_read)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The two loads, and the floors under the archive load (building the body in
// memory; reading and inflating the archive with zlib alone and with
// libdeflate), and the two inflates alone.
BENCHMARK(BM_load_sample_text)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_load_sample_archive)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_build_sample_in_memory)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_read_and_inflate_sample)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_read_and_inflate_libdeflate_sample)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_inflate_sample_zlib)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_inflate_sample_libdeflate)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_copy_int_vector)->MinTime(0.5);
BENCHMARK(BM_copy_location)->MinTime(0.5);

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    const double hdr = rep.seconds("BM_hdr_read/min_time:2.000");
    if (hdr > 0) {
        const double rate = static_cast<double>(hdr_file().lines) / hdr;
        std::printf("HDR lines per second                %12.0f (goal >= 1000000) %s\n", rate,
                    rate >= 1e6 ? "ok" : "MISSED");
    }
    rep.print_ratio("HDR read / plain line reading", "BM_hdr_read/min_time:2.000",
                    "BM_plain_line_reading/min_time:1.000", 15.0);
    // Reading, inflating and building the basic data alone may take more than
    // the goal; the goal then holds against that floor (sample_device_archive_vs_floor).
    rep.print_ratio_over_floor("sample device: archive load / text load", "BM_load_sample_archive/min_time:1.000",
                               "BM_load_sample_text/min_time:1.000", 0.2,
                               {"BM_read_and_inflate_libdeflate_sample/min_time:1.000",
                                "BM_build_sample_in_memory/min_time:1.000"},
                               "sample_device_archive_vs_floor");
    rep.print_floor_lines("sample_device", "BM_load_sample_archive/min_time:1.000", "BM_load_sample_text/min_time:1.000",
                          "BM_read_and_inflate_sample/min_time:1.000",
                          "BM_read_and_inflate_libdeflate_sample/min_time:1.000",
                          "BM_build_sample_in_memory/min_time:1.000");
    rep.print_ratio("sample device: libdeflate inflate / zlib inflate", "BM_inflate_sample_libdeflate/min_time:1.000",
                    "BM_inflate_sample_zlib/min_time:1.000", 0.5);
    if (g_peaks.load >= 0 && g_peaks.build >= 0 && g_peaks.payload > 0) {
        std::printf("sample device: peak memory of an archive load %ld kB, of a text load %ld kB, of the in-memory "
                    "build %ld kB; payload %ld kB\n",
                    g_peaks.load, g_peaks.text, g_peaks.build, g_peaks.payload);
        const char* label = "sample device: load peak beyond the built body / payload";
        const long beyond = g_peaks.load > g_peaks.build ? g_peaks.load - g_peaks.build : 0;
        if (beyond > 0)
            VX_BENCH_RATIO_REPORTER::print_value(label, static_cast<double>(beyond) / g_peaks.payload, 1.0);
        else
            std::printf("ratio %-50s %6.2fx (goal <= 1.0x) ok\n", label, 0.0);
    }
    rep.print_ratio("DEV_LOCATION copy / 24-int vector copy", "BM_copy_location/min_time:0.500",
                    "BM_copy_int_vector/min_time:0.500", 3.0);
}

}  // namespace

int main(int argc, char** argv) {
    measure_peaks();
    return vx_bench_ratio_main(argc, argv, print_ratios);
}
