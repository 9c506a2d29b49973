// The 48-pad IO tile translator on fully used DDR tiles (a lane atom in every
// lane, every pin's registers in use, every buffer pair's pads recorded)
// against its floor: replaying the settings it writes with set_symbol and
// set_bitvec onto a fresh chip. Also the rate of settings written.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_io48tile_writes.h"
#include "dbcm_chip.h"
#include "diagpost.h"
#include "u2b2_io48tile_settings_test_support.h"
#include "u2b2_io48tile_test_support.h"
#include "u2b2_xj_io48tile_translator_module.h"
#include "vx_bench_ratio.h"

namespace {

// One tile record tree is built once, filled with atoms and properties, and shared by both
// benchmarks. Setup translates it once onto a chip and collects the resulting settings; the
// translate side then repeats the translation while the replay side writes just the collected
// settings. Both sides build a chip per iteration and reset it before each tile, so those costs
// fall on both and the ratio compares the writing work. The main function turns the times into a
// ratio and a time per setting.
constexpr int TILES = 100;

struct SETUP {
    SETUP() {
        io48test::add_setting_attributes(env.bcm.get());
        chip.reset(new DBCM_SPARSE_CHIP(env.bcm.get()));
        env.chip = chip.get();
        io48test::ATOMS atoms;
        for (unsigned lane = 0; lane < 4; ++lane) {
            atoms.atom(70 + lane, "CALDRIX_IO_12_LANE", io48test::DDR_X, -1, static_cast<int>(lane));
            // This list and the two loops below together give each enum key from 8481 to 8534
            // once. The keys in 8483 to 8506 alternate between two per-pin parameters: pin 5 uses
            // 8493 and 8494, besides 8525.
            for (int key : {8481, 8482, 8532, 8533, 8534, 8507, 8508, 8518, 8519}) atoms.param("enum", key, 1);
            for (int k = 0; k < 9; ++k) atoms.param("enum", 8509 + k, 1);
            // The values vary by pin so that the pins do not all get the same setting: pin 11 gets
            // 3 for key 8531 and 2 for key 8506.
            for (int pin = 0; pin < 12; ++pin)
                atoms.param("enum", 8520 + pin, pin % 8).param("enum", 8483 + 2 * pin, 0).param("enum", 8484 + 2 * pin, pin % 3);
            // Odd keys are true and even ones false, so 672 is false and 673 true.
            for (int key = 672; key <= 710; ++key) atoms.param("bool", key, key % 2);
            atoms.param("bits", 2721, std::string("b11010000")).param("bits", 2722, std::string("b1010000000"));
            atoms.param("bits", 2723, std::string("b100000000")).param("bits", 2724, std::string("b10"));
            atoms.param("bits", 2725, std::string("b000000000001")).param("bits", 2726, std::string("b1000000"));
        }
        env.load(atoms);
        // The record is looked up only after the atoms are loaded; the loops below then add to its
        // children what the atoms' parameters do not carry.
        tile = env.tile(io48test::DDR_X);
        for (unsigned lane = 0; lane < 4; ++lane) {
            const std::string wrapper = "xio_lane_ddr_wrapper_" + std::to_string(lane) + "/";
            io48test::ENV::child(tile, wrapper + "xio_12_lane")->add_atom(70 + lane);
            for (int pin = 0; pin < 12; ++pin) {
                // Pins are numbered through the whole tile, 0 to 47: pin 5 of lane 2 is 29.
                U2B2_CONFIG* group = io48test::ENV::child(tile, io48test::ENV::gpio(12 * static_cast<int>(lane) + pin));
                group->properties().set_symbol(VSYM("mode"), VSYM(pin % 2 ? "DQ_PHY_MODE" : "POWER_DOWN_MODE"));
                io48test::ENV::child(group, "xio_gpio_ireg")->add_atom(1);
                io48test::ENV::child(group, "xio_gpio_oreg")->add_atom(1);
                io48test::ENV::child(group, "xio_gpio_ireg")->properties().set_symbol(VSYM("mode"), VSYM("HR_MODE"));
                io48test::ENV::child(group, "xio_gpio_oreg")->properties().set_symbol(VSYM("mode"), VSYM("DDR_MODE"));
                io48test::ENV::child(group, "xio_gpio_ereg")->properties().set_symbol(VSYM("mode"), VSYM("REG_MODE"));
            }
            for (int pair = 0; pair < 6; ++pair) {
                VSYM_PROPERTY_TABLE& p =
                    io48test::ENV::child(tile, wrapper + "xio_ddrio_buf_x2_" + std::to_string(pair))->properties();
                // Both pads of a pair get the same values, while the two remainders mix the modes
                // across pairs: pair 0 is a differential output, pair 3 differential and
                // bidirectional, pair 4 a voltage-referenced output.
                for (const char* n : {"0", "1"}) {
                    p.set_symbol(VSYM(std::string("IO_MODE_") + n), VSYM(pair % 2 ? "BIDIR" : "OUTPUT"));
                    p.set_symbol(VSYM(std::string("IO_STD_TYPE_") + n), VSYM(pair % 3 ? "SE_VOLT_REF" : "DIFFERENTIAL"));
                    p.set_bool(VSYM(std::string("IS_RZQ_") + n), false);
                    p.set_bool(VSYM(std::string("IS_WKPULLUP_") + n), true);
                }
            }
        }
        // The settings one translation writes, replayed from a translated chip.
        translator.translate(tile, chip.get());
        // Collecting reads the chip, so it has to come after the translation and before the reset.
        settings.collect(*chip, tile);
        chip->reset();
    }
    io48test::ENV env;
    // Owns the chip; env.chip is only a plain pointer to it.
    std::unique_ptr<DBCM_CHIP> chip;
    U2B2_CONFIG* tile = nullptr;
    U2B2_XJ_IO48TILE_TRANSLATOR_MODULE translator;
    vxbench::IO48TILE_SETTING_WRITES settings;
};

SETUP& setup() {
    static SETUP* s = new SETUP();  // left to the process's end with the kit's device
    return *s;
}

double settings_per_tile() { return static_cast<double>(setup().settings.size()); }

void BM_TranslateTiles(benchmark::State& state) {
    SETUP& s = setup();
    for (auto _ : state) {
        DBCM_SPARSE_CHIP chip(s.env.bcm.get());
        for (int t = 0; t < TILES; ++t) {
            chip.reset();
            s.translator.translate(s.tile, &chip);
        }
        benchmark::DoNotOptimize(&chip);
    }
    state.counters["settings_per_tile"] = settings_per_tile();
    // The total over the run, which the rate flag divides by the elapsed time: 500 settings a tile
    // would count 50,000 per iteration.
    state.counters["settings/s"] =
        benchmark::Counter(settings_per_tile() * TILES * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ReplaySettings(benchmark::State& state) {
    SETUP& s = setup();
    for (auto _ : state) {
        DBCM_SPARSE_CHIP chip(s.env.bcm.get());
        for (int t = 0; t < TILES; ++t) {
            chip.reset();
            s.settings.replay(chip);
        }
        benchmark::DoNotOptimize(&chip);
    }
}

BENCHMARK(BM_TranslateTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaySettings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("10^2 full IO tiles translated vs replaying their settings", "BM_TranslateTiles",
                      "BM_ReplaySettings", 3.0);
        // The goal is 1 us a setting, over the settings of all tiles in one iteration.
        r.print_time_goal("IO tile settings written at 10^6 per second", "BM_TranslateTiles",
                          settings_per_tile() * TILES, 1e-6);
    });
}
