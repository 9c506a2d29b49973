// The UIB translation of full UIB records (twenty slices each) against its
// floor: replaying the settings it writes with set_symbol on the chip's
// instances, plus the slice and atom property reads it makes (the
// translation caches nothing, so it reads the slices' atoms once per
// question).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "dbcm_chip.h"
#include "diagpost.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_uib_config_helper.h"
#include "u2b2_uib_test_support.h"
#include "u2b2_xj_uib_translator_module.h"
#include "vx_bench_ratio.h"

namespace {

// Times two ways of filling the same chip and prints their ratio. One side runs the translator on
// a configuration of twenty slices; the other repeats a fixed number of property reads and then
// writes back settings captured from one earlier translation. Both take the configuration, device
// and captured writes from one shared fixture, which must be complete before either timed loop
// begins. Main silences debug messages, runs both sides and compares their fastest times.
constexpr int RECORDS = 1000;

struct SETUP {
    SETUP() : device(uibtest::make_uib_device({"UIB_X4_Y4"})), config(BCM_SYMBOL("uib"), BCM_SYMBOL("ui_uib")) {
        const U2B2_UIB_CONFIG_HELPER helper;
        for (unsigned s = 0; s < 20; ++s) {
            // Ids are the slice number plus one, so they run from 1 to 20, the range the replay
            // loop reads. Slice 3, for example, gets atom 4, type UIB_RDRC, enum key 189 and Z 3.
            const unsigned id = s + 1;
            ramtest::ATOM& a = netlist.add(id, static_cast<int>(s));
            a.basic_type = s % 2 == 0 ? "UIB_WDRC" : "UIB_RDRC";
            a.x = 4;
            a.y = 4;
            a.enums[s % 2 == 0 ? 188 : 189] = 1;  // DDR / QDR_RF
            a.bools[546] = false;
            config.add_atom(id);
            helper.set_slice_property(&config, s, "ATOM_ID", static_cast<int>(id), true);
            helper.set_atom_property(&config, id, "X", 4, true);
            helper.set_atom_property(&config, id, "Y", 4, true);
            helper.set_atom_property(&config, id, "Z", static_cast<int>(s), true);
            helper.set_port_path_info(&config, id, static_cast<DB_INPUT_PORT_TYPE>(33), 0,
                                      U2B2_UIB_CONFIG_HELPER::UCB_UNBOUND);
            helper.set_port_path_info(&config, id, static_cast<DB_INPUT_PORT_TYPE>(34), 0,
                                      U2B2_UIB_CONFIG_HELPER::UCB_UNBOUND);
        }
        config.set_netlist_bridge(&bridge);
        config.set_hpath(device->get_path("UIB_X4_Y4"));
        // The settings the translation writes, replayed from a translated chip.
        DBCM_SPARSE_CHIP chip(device.get());
        U2B2_XJ_UIB_TRANSLATOR_MODULE translator;
        translator.translate(&config, &chip);
        const auto rows = mlabtest::read_setting_rows(std::string(VX_REGISTRY_DIR) + "/u2b2/uib_settings.tsv");
        for (const auto& leaf : uibtest::leaf_paths()) {
            const BCM_HPATH* path = device->get_path("UIB_X4_Y4/" + leaf.first);
            const DBCM_INSTANCE& inst = chip.get_instance(path);
            // Rows are picked by block type and by the symbol existing on the instance, not by
            // comparing values before and after, so the list depends on the settings table as well
            // as the translation.
            for (const auto& r : rows)
                if (r.block_type == leaf.second && inst.symbol_exists(BCM_SYMBOL(r.setting)))
                    writes.push_back({path, BCM_SYMBOL(r.setting), inst.get_symbol(BCM_SYMBOL(r.setting))});
        }
    }
    ~SETUP() {
        // The ids are copied first because remove_atom changes the set being walked. The body runs
        // while the netlist and bridge members still exist.
        std::vector<unsigned> ids(config.begin(), config.end());
        for (unsigned id : ids) config.remove_atom(id);
    }
    struct WRITE {
        const BCM_HPATH* path;
        BCM_SYMBOL attribute, value;
    };
    // Declaration order matters: members die in reverse, so the configuration goes before the
    // device, the bridge it points to and the netlist behind that.
    ramtest::NETLIST_OF_ATOMS netlist;
    ramtest::BRIDGE bridge{&netlist};
    std::unique_ptr<DBCM_DEVICE> device;
    U2B2_CONFIG config;
    std::vector<WRITE> writes;
};

SETUP& setup() {
    // Built on the first call and reused by later rounds; both benchmarks call it ahead of their
    // loops, so its cost is not timed.
    static SETUP s;
    return s;
}

void BM_TranslateUibRecords(benchmark::State& state) {
    SETUP& s = setup();
    U2B2_XJ_UIB_TRANSLATOR_MODULE translator;
    for (auto _ : state) {
        DBCM_SPARSE_CHIP chip(s.device.get());
        for (int r = 0; r < RECORDS; ++r) {
            // Each record starts from a reset chip, as in the replay. One iteration covers 1000
            // records, so 5 ms reported means 5 µs a record.
            chip.reset();
            translator.translate(&s.config, &chip);
        }
        benchmark::DoNotOptimize(&chip);
    }
}

// The translation's property reads: each slice's ATOM_ID seven times (the
// location, array and pair checks, the mode, clock and IO writers), every
// atom's X, Y and Z once, three clock routings; then its writes.
void BM_ReplaySettings(benchmark::State& state) {
    SETUP& s = setup();
    const U2B2_UIB_CONFIG_HELPER helper;
    const U2B2_CONFIG* config = &s.config;
    for (auto _ : state) {
        DBCM_SPARSE_CHIP chip(s.device.get());
        long sum = 0;
        for (int r = 0; r < RECORDS; ++r) {
            chip.reset();
            // 7 passes over 20 slices make 140 reads; with 60 coordinates and 3 routings that is
            // 203 reads a record.
            for (int pass = 0; pass < 7; ++pass)
                for (unsigned slice = 0; slice < 20; ++slice) sum += helper.get_slice_int_property(config, slice, "ATOM_ID");
            for (unsigned id = 1; id <= 20; ++id)
                sum += helper.get_atom_int_property(config, id, "X") + helper.get_atom_int_property(config, id, "Y") +
                       helper.get_atom_int_property(config, id, "Z");
            for (int kind : {33, 33, 34})
                sum += helper.get_port_path_info(config, 1, static_cast<DB_INPUT_PORT_TYPE>(kind), 0);
            // The instance is looked up again for every write, so that lookup counts towards the
            // floor.
            for (const SETUP::WRITE& w : s.writes) chip.get_instance(w.path).set_symbol(w.attribute, w.value);
        }
        // Using the sum keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_TranslateUibRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaySettings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    // The names in the hook must match the registered functions, or no ratio line is printed. 6 ms
    // against 4 ms gives 1.50x, within the goal of 2.
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("10^3 UIB records translated vs replaying their settings + the same property reads",
                      "BM_TranslateUibRecords", "BM_ReplaySettings", 2.0);
    });
}
