// The memory-mode attribute translation of full memory-mode blocks (twenty
// memory slices each) against its floor: reading every record property the
// translation reads once, plus as many symbol writes on the chip's instances
// as the translation makes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "chipentries.h"
#include "dbcm_chip.h"
#include "diagpost.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_lutram_config_helper.h"
#include "u2b2_mlab_test_support.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_xj_lutram_config_creator_module.h"
#include "u2b2_xj_lutram_translator_module.h"
#include "vx_bench_ratio.h"

namespace {

constexpr int RECORDS = 10000;

struct SETUP {
    SETUP() : device(mlabtest::make_mlab_device({"MLAB_X4_Y1"})) {
        std::vector<unsigned> ids;
        for (unsigned s = 0; s < 20; ++s) {
            ramtest::ATOM& a = netlist.add(s + 1, static_cast<int>(3 * s));
            a.basic_type = "LUTRAM";
            a.x = 4;
            a.alt_ints[128] = 5;
            VTL_BOOL_VECTOR content(32);
            content.set(s);
            a.alt_bits[0] = content;
            a.in("PORTADATAIN", 1).out("PORTBDATAOUT", 1);
            a.inputs.push_back(ramtest::IN_TERM{"CLK0", 0});
            ids.push_back(s + 1);
        }
        record.reset(new ramtest::RECORD(netlist, "la_mlab", ids));
        record->config().set_hpath(device->get_path("MLAB_X4_Y1"));
        U2B2_XJ_LUTRAM_CONFIG_CREATOR_MODULE creator;
        creator.populate_config(&record->config(), &entry, device.get());
        // The floor's writes: one per setting the translation writes, on the
        // instances it writes them to.
        const char* const alehalf[2] = {"xtophalf/xale", "xbothalf/xale"};
        for (int a = 0; a < 10; ++a) {
            const std::string ale = std::string("MLAB_X4_Y1/") + alehalf[a / 5] + std::to_string(a < 5 ? a : 9 - a);
            add(ale + "/xlut", "lut_mode", "LUTRAM_32DEEP_T1_B0");
            for (int p = 0; p < 2; ++p) {
                add(ale + "/xleout" + std::to_string(p), "leout0", "NLUTOUT_TBFF0");
                add(ale + "/xleout" + std::to_string(p), "leout1", "NLUTOUT_TBFF1");
                const std::string reg = ale + "/xreg" + std::to_string(p);
                add(reg, "register_mode_tbff0", "REG_LUTOUT0");
                add(reg, "register_mode_tbff1", "REG_LUTOUT");
                add(reg, "regclk", "NCLK_0");
                add(reg, "regclr", "CLR0");
                add(reg, "ef_input_sel", "E");
            }
        }
        for (int k = 0; k < 46; ++k) add("MLAB_X4_Y1/xsecmux/xlabclk", "dft_mode", "DISABLE_DFT");
    }
    void add(const std::string& path, const char* attribute, const char* value) {
        writes.push_back({device->get_path(path), BCM_SYMBOL(attribute), BCM_SYMBOL(value)});
    }
    struct WRITE {
        const BCM_HPATH* path;
        BCM_SYMBOL attribute, value;
    };
    ramtest::NETLIST_OF_ATOMS netlist;
    std::unique_ptr<DBCM_DEVICE> device;
    CDB_CHIP_DB_ENTRY entry{0};
    std::unique_ptr<ramtest::RECORD> record;
    std::vector<WRITE> writes;
};

SETUP& setup() {
    static SETUP s;
    return s;
}

void BM_TranslateMemoryRecords(benchmark::State& state) {
    SETUP& s = setup();
    U2B2_XJ_LUTRAM_TRANSLATOR_MODULE translator;
    for (auto _ : state) {
        DBCM_SPARSE_CHIP chip(s.device.get());
        for (int r = 0; r < RECORDS; ++r) {
            // A fresh chip every hundred records keeps each block's first writes.
            if (r % 100 == 0) chip.reset();
            translator.translate(&s.record->config(), &chip);
        }
        benchmark::DoNotOptimize(&chip);
    }
}

// Every property read once and the same writes on the chip instances.
void BM_ReadPropertiesAndWrite(benchmark::State& state) {
    SETUP& s = setup();
    const U2B2_LUTRAM_CONFIG_HELPER helper;
    const U2B2_CONFIG* config = &s.record->config();
    for (auto _ : state) {
        DBCM_SPARSE_CHIP chip(s.device.get());
        long sum = 0;
        for (int r = 0; r < RECORDS; ++r) {
            if (r % 100 == 0) chip.reset();
            for (unsigned slice = 0; slice < 20; ++slice) {
                const int atom = helper.get_slice_int_property(config, slice, "ATOM_ID");
                sum += atom;
                if (atom < 0) continue;
                const unsigned id = static_cast<unsigned>(atom);
                sum += helper.get_atom_int_property(config, id, "X") + helper.get_atom_int_property(config, id, "Y") +
                       helper.get_atom_int_property(config, id, "BLE");
                sum += helper.get_port_path_info(config, id, static_cast<DB_OUTPUT_PORT_TYPE>(42), 0);
                for (int kind : {33, 34, 39, 40, 41, 6})
                    sum += helper.get_port_path_info(config, id, static_cast<DB_INPUT_PORT_TYPE>(kind), 0);
            }
            for (const SETUP::WRITE& w : s.writes) chip.get_instance(w.path).set_symbol(w.attribute, w.value);
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_TranslateMemoryRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPropertiesAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return vx_bench_ratio_main(argc, argv, [](const VX_BENCH_RATIO_REPORTER& r) {
        r.print_ratio("10^4 memory-mode records translated vs their property reads + symbol writes",
                      "BM_TranslateMemoryRecords", "BM_ReadPropertiesAndWrite", 3.0);
    });
}
