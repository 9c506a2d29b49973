// Chips over a device of 10^5 intent instances: dense initialisation against
// a bare new of the same instances, RPI bits against unordered_map, the chip
// archive against fwrite and fread of its bytes, its write against persisting
// the same chip in memory and its read against building the same chip in
// memory, and the resolution of a three-level block.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "dbcm_chip.h"
#include "diagpost.h"
#include "pdb_sys.h"
#include "vx_bench_ratio.h"

namespace {

constexpr int TILES = 20000;  // each tile and its four cells: 10^5 intent instances

DBCM_ATTRIBUTE* custom(DBCM_INTENT* intent, const std::string& name, const std::vector<std::string>& settings,
                       const std::vector<std::pair<std::string, std::vector<std::string>>>& columns) {
    DBCM_ATTRIBUTE* a = DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(name), settings.size(), columns.size());
    for (std::size_t s = 0; s < settings.size(); ++s) {
        a->add_setting(BCM_SYMBOL(settings[s]));
        for (const auto& c : columns) a->set_bit(BCM_SYMBOL(settings[s]), BCM_SYMBOL(c.first), BCM_SYMBOL(c.second[s]));
    }
    a->set_default(BCM_SYMBOL(settings[0]));
    intent->add_attribute(a);
    return a;
}

// tiles of four cells, each cell with two CUSTOM and one DIRECT attribute.
std::unique_ptr<DBCM_DEVICE> make_big_device() {
    std::unique_ptr<DBCM_DEVICE> d(new DBCM_DEVICE("bench"));
    IHC_BLOCK* cell = d->create_block(BCM_SYMBOL("cell"));
    cell->add_port("a", IHC_PORT_TYPE_INPUT);
    IHC_BLOCK* tile = d->create_block(BCM_SYMBOL("tile"));
    tile->add_port("clk", IHC_PORT_TYPE_INPUT);
    for (int c = 0; c < 4; ++c) tile->add_sub_block(cell, "c" + std::to_string(c));
    DBCM_INTENT* ci = d->get_or_create_intent(BCM_SYMBOL("cell"));
    custom(ci, "mode", {"FAST", "SLOW"}, {{"x", {"1", "0"}}});
    custom(ci, "pol", {"POS", "NEG"}, {{"y", {"0", "1"}}});
    ci->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL("init"), 16));
    d->get_or_create_intent(BCM_SYMBOL("tile"));
    for (int t = 0; t < TILES; ++t) d->add_bcm_intent_instance(BCM_SYMBOL("tile"), BCM_SYMBOL("t" + std::to_string(t)));
    return d;
}

DBCM_DEVICE& big_device() {
    static DBCM_DEVICE* d = make_big_device().release();
    return *d;
}

void BM_DenseInitialize(benchmark::State& state) {
    DBCM_DEVICE& d = big_device();
    for (auto _ : state) {
        DBCM_DENSE_CHIP chip(&d);
        chip.initialize();
        benchmark::DoNotOptimize(chip.get_number_of_instances());
    }
}
BENCHMARK(BM_DenseInitialize)->Unit(benchmark::kMillisecond);

void BM_BareNewOfTheInstances(benchmark::State& state) {
    DBCM_DEVICE& d = big_device();
    std::vector<const DBCM_INTENT_INSTANCE*> all;
    for (auto it = d.intent_instance_begin(); !it.is_end(); ++it) all.push_back(it.get_value());
    std::vector<DBCM_INSTANCE*> made;
    made.reserve(all.size());
    for (auto _ : state) {
        for (const DBCM_INTENT_INSTANCE* i : all) made.push_back(new DBCM_INSTANCE(i));
        for (DBCM_INSTANCE* i : made) delete i;
        made.clear();
    }
}
BENCHMARK(BM_BareNewOfTheInstances)->Unit(benchmark::kMillisecond);

// ---- RPI bits --------------------------------------------------------------

constexpr unsigned PORTS = 4096;

DBCM_DEVICE& rpi_device() {
    static DBCM_DEVICE* d = [] {
        auto* dev = new DBCM_DEVICE("rpi");
        for (unsigned p = 0; p < PORTS; ++p) dev->add_port_to_rpi_mux_mapping(VGL::UID32(p * 3), "MUX");
        return dev;
    }();
    return *d;
}

void BM_RpiSetAndGet(benchmark::State& state) {
    DBCM_DEVICE& d = rpi_device();
    for (auto _ : state) {
        DBCM_RPI rpi(d.get_root(), &d);
        for (unsigned p = 0; p < PORTS; ++p) rpi.set_rpi_bit(VGL::UID32(p * 3), (p & 1) != 0);
        unsigned n = 0;
        for (unsigned p = 0; p < PORTS; ++p) n += rpi.get_rpi_bit(VGL::UID32(p * 3));
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_RpiSetAndGet)->Unit(benchmark::kMicrosecond);

void BM_UnorderedMapSetAndGet(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_map<uint32_t, bool> bits;
        for (unsigned p = 0; p < PORTS; ++p) bits.emplace(p * 3, (p & 1) != 0);
        unsigned n = 0;
        for (unsigned p = 0; p < PORTS; ++p) n += bits.find(p * 3)->second;
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_UnorderedMapSetAndGet)->Unit(benchmark::kMicrosecond);

// ---- chip archives ---------------------------------------------------------

const char* const ARCHIVE = "bench_dbcm_chip.ddb";
const char* const RAW = "bench_dbcm_chip.raw";

DBCM_CHIP& big_chip() {
    static DBCM_CHIP* c = [] {
        auto* chip = new DBCM_DENSE_CHIP(&big_device());
        chip->initialize();
        return chip;
    }();
    return *c;
}

void BM_ChipWrite(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(DBCM_CHIP::write_to_pdb(&big_chip(), ARCHIVE));
}
BENCHMARK(BM_ChipWrite)->Unit(benchmark::kMillisecond);

// The floor of a write: the same chip persisted into memory as its write
// does it (its payload made in the writer's buffer), with no file written.
void BM_ChipPersistInMemory(benchmark::State& state) {
    for (auto _ : state) {
        PDB_ARCHIVE archive("");
        PDB_SEGMENT_WRITER writer(archive, PDB_DDB_SEG_BASE::s_segment_info, "", PDB_DDB_SEG_BASE::extension());
        void* root = &big_chip();
        benchmark::DoNotOptimize(pdb_persist_in_memory(writer, &pdb_virtual_root_ptr_fn<DBCM_CHIP>, root));
    }
}
BENCHMARK(BM_ChipPersistInMemory)->Unit(benchmark::kMillisecond);

std::string archive_bytes() {
    DBCM_CHIP::write_to_pdb(&big_chip(), ARCHIVE);
    std::string bytes;
    if (FILE* f = std::fopen(ARCHIVE, "rb")) {
        char buffer[1 << 16];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

void BM_FwriteOfTheSameBytes(benchmark::State& state) {
    const std::string bytes = archive_bytes();
    for (auto _ : state) {
        FILE* f = std::fopen(RAW, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}
BENCHMARK(BM_FwriteOfTheSameBytes)->Unit(benchmark::kMillisecond);

void BM_ChipRead(benchmark::State& state) {
    DBCM_CHIP::write_to_pdb(&big_chip(), ARCHIVE);
    for (auto _ : state) {
        DBCM_CHIP_HOLDER chip = DBCM_CHIP::read_from_pdb(ARCHIVE);
        benchmark::DoNotOptimize(chip.get());
    }
}
BENCHMARK(BM_ChipRead)->Unit(benchmark::kMillisecond);

void BM_FreadOfTheSameBytes(benchmark::State& state) {
    const std::string bytes = archive_bytes();
    std::string in(bytes.size(), '\0');
    for (auto _ : state) {
        FILE* f = std::fopen(ARCHIVE, "rb");
        benchmark::DoNotOptimize(std::fread(&in[0], 1, in.size(), f));
        std::fclose(f);
    }
}
BENCHMARK(BM_FreadOfTheSameBytes)->Unit(benchmark::kMillisecond);

void BM_BuildTheSameChipInMemory(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<DBCM_DEVICE> d = make_big_device();
        DBCM_DENSE_CHIP chip(d.get());
        chip.initialize();
        benchmark::DoNotOptimize(chip.get_number_of_instances());
    }
}
BENCHMARK(BM_BuildTheSameChipInMemory)->Unit(benchmark::kMillisecond);

// ---- resolution --------------------------------------------------------------

// g over two mids over two leaves each (7 blocks, 49 attributes): g's
// attributes drive the mids' sel through nested bits, the mids' the leaves'.
struct RESOLVE_SETUP {
    std::unique_ptr<DBCM_DEVICE> device;
    std::unique_ptr<DBCM_CHIP> chip;
    RESOLVE_SETUP() : device(new DBCM_DEVICE("resolve")) {
        DBCM_DEVICE& d = *device;
        IHC_BLOCK* leaf = d.create_block(BCM_SYMBOL("leaf"));
        IHC_BLOCK* mid = d.create_block(BCM_SYMBOL("mid"));
        IHC_BLOCK* top = d.create_block(BCM_SYMBOL("g"));
        for (IHC_BLOCK* b : {leaf, mid, top}) b->add_port("a", IHC_PORT_TYPE_INPUT);
        mid->add_sub_block(leaf, "l0");
        mid->add_sub_block(leaf, "l1");
        top->add_sub_block(mid, "m0");
        top->add_sub_block(mid, "m1");
        DBCM_INTENT* li = d.get_or_create_intent(BCM_SYMBOL("leaf"));
        DBCM_INTENT* mi = d.get_or_create_intent(BCM_SYMBOL("mid"));
        DBCM_INTENT* gi = d.get_or_create_intent(BCM_SYMBOL("g"));
        for (int a = 0; a < 7; ++a) {
            const std::string n = std::to_string(a);
            custom(li, "mode" + n, {"FAST", "SLOW", "OFF"},
                   {{"x" + n, {"1", "0", "0"}}, {"y" + n, {"<0>", "?", "<1>"}}});
            custom(mi, "sel" + n, {"S1", "S2"},
                   {{"l0.mode" + n, {"FAST", "SLOW"}}, {"l1.mode" + n, {"SLOW", "FAST"}}, {"z" + n, {"1", "0"}}});
            custom(gi, "top" + n, {"T1", "T2"},
                   {{"m0.sel" + n, {"S1", "S2"}}, {"m1.sel" + n, {"S2", "S1"}}, {"k" + n, {"<1>", "<0>"}}});
        }
        d.add_bcm_intent_instance(BCM_SYMBOL("g"), BCM_SYMBOL("g0"));
        chip.reset(new DBCM_DENSE_CHIP(device.get()));
        chip->initialize();
    }
};

void BM_ResolveThreeLevelBlock(benchmark::State& state) {
    static RESOLVE_SETUP s;
    DBCM_INSTANCE& g = s.chip->get_instance(BCM_SYMBOL("g0"));
    for (auto _ : state) {
        s.chip->unset_all_attributes(g);
        // Half the top's attributes set: the rest are chosen from below.
        for (int a = 0; a < 7; a += 2) g.set_symbol(BCM_SYMBOL("top" + std::to_string(a)), BCM_SYMBOL("T1"));
        for (int a = 1; a < 7; a += 2)
            s.chip->get_instance(s.device->get_path("g0/m0/l0"))
                .set_symbol(BCM_SYMBOL("mode" + std::to_string(a)), BCM_SYMBOL("SLOW"));
        if (!s.chip->propagate_resolve_and_validate(g)) state.SkipWithError("resolution failed");
    }
}
BENCHMARK(BM_ResolveThreeLevelBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    const int rc = vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("dense initialize of 10^5 instances vs bare new", "BM_DenseInitialize",
                      "BM_BareNewOfTheInstances", 3.0);
        r.print_ratio("set_rpi_bit + get_rpi_bit vs unordered_map", "BM_RpiSetAndGet", "BM_UnorderedMapSetAndGet", 2.0);
        // A write persists the chip's objects (walks them in node order,
        // files each in the object table, moves its members) and hands the
        // bytes to the file while it goes: persisting the same chip into
        // memory is its floor, measured here, and above the 3x of fwrite
        // alone the goal is restated against it.
        r.print_ratio_over_floor("chip archive write vs fwrite of its bytes", "BM_ChipWrite", "BM_FwriteOfTheSameBytes",
                                 3.0, {"BM_ChipPersistInMemory"}, "chip archive write vs persisting it in memory");
        r.print_ratio("floor: persisting it in memory vs fwrite", "BM_ChipPersistInMemory", "BM_FwriteOfTheSameBytes");
        r.print_ratio("chip archive write vs persisting it in memory", "BM_ChipWrite", "BM_ChipPersistInMemory", 2.0);
        r.print_ratio("chip archive read vs fread of its bytes", "BM_ChipRead", "BM_FreadOfTheSameBytes");
        r.print_ratio("chip archive read vs building it in memory", "BM_ChipRead", "BM_BuildTheSameChipInMemory", 2.0);
        // One block resolved per iteration: the budget of 10^4 blocks a second.
        const double s = r.seconds("BM_ResolveThreeLevelBlock");
        if (s > 0) r.print_value("resolution of a 3-level block vs 100us budget", s / 1e-4, 1.0);
    });
    std::remove(ARCHIVE);
    std::remove(RAW);
    return rc;
}
