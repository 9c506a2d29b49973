// The UIB translator over random records: slice atoms of random types, places
// and parameters (modes, clock enable and source, strength, loopback, values
// out of range, absent ones), random slice and atom properties (an atom id
// in no slice, in two slices, outside the record; X, Y, Z that disagree),
// random clock routings and loopback wiring, through the four checks and
// every writer. An internal error is an accepted answer; anything else (a
// crash, a sanitizer report) is a fault.
#include <cstdint>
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

namespace {

struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

// Cell-parameter keys of the slice atoms: write and read mode, clock source,
// strength, clock enable (enumerations), loopback (Boolean).
const int kEnumKeys[] = {188, 189, 191, 194, 195};
constexpr int kLoopback = 546;
const char* const kBasic[] = {"UIB_WDRC", "UIB_RDRC", "LCELL_COMB"};
const int kCoordinates[] = {4, 4, 4, 9, -1, 0};

struct SHARED {
    SHARED() : device(uibtest::make_uib_device({"UIB_X4_Y4"})) {}
    std::unique_ptr<DBCM_DEVICE> device;
};

SHARED& shared() {
    static SHARED* s = new SHARED;
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        return true;
    }();
    (void)quiet;
    BYTES in{data, size};
    SHARED& s = shared();
    ramtest::NETLIST_OF_ATOMS netlist;
    ramtest::BRIDGE bridge{&netlist};
    DBCM_SPARSE_CHIP chip(s.device.get());
    U2B2_CONFIG config(BCM_SYMBOL("uib"), BCM_SYMBOL("ui_uib"));
    config.set_netlist_bridge(&bridge);
    config.set_hpath(s.device->get_path("UIB_X4_Y4"));
    const U2B2_UIB_CONFIG_HELPER helper;
    // Every step fails only with an internal error; the record is emptied
    // whatever happens.
    try {
        const unsigned count = in.next() % 6;
        for (unsigned id = 1; id <= count; ++id) {
            const int z = static_cast<int>(in.next() % 24) - 2;
            ramtest::ATOM& a = netlist.add(id, z);
            a.basic_type = kBasic[in.next() % 3];
            a.element = a.basic_type;
            a.x = kCoordinates[in.next() % 6];
            a.y = kCoordinates[in.next() % 6];
            for (int key : kEnumKeys)
                if (in.next() & 1) a.enums[key] = static_cast<int>(in.next() % 8) - 1;
            if (in.next() & 1) a.bools[kLoopback] = in.next() & 1;
            if (in.next() & 1) a.outputs.push_back(ramtest::OUT_TERM{"EXTDATAOUT", 0, (in.next() & 1) != 0});
            if (in.next() & 1) {
                ramtest::IN_TERM data_in{"EXTDATAIN", 0};
                data_in.connected = (in.next() & 3) != 0;
                data_in.gnd = (in.next() & 7) == 0;
                data_in.has_driver = in.next() & 1;
                data_in.driver = ramtest::DRIVER{in.next() % (count + 2), in.next() & 1 ? "EXTDATAOUT" : "DATAOUT", 0};
                a.inputs.push_back(data_in);
            }
            if (in.next() & 3) config.add_atom(id);
        }
        // The slice array and the atoms' places, as the creator records them or not.
        for (unsigned slice = 0; slice < 20; ++slice) {
            if ((in.next() & 3) != 0) continue;
            helper.set_slice_property(&config, slice, "ATOM_ID", static_cast<int>(in.next() % (count + 2)), true);
        }
        for (unsigned id = 1; id <= count + 1; ++id) {
            const unsigned mask = in.next();
            if (mask & 1) helper.set_atom_property(&config, id, "X", kCoordinates[in.next() % 6], true);
            if (mask & 2) helper.set_atom_property(&config, id, "Y", kCoordinates[in.next() % 6], true);
            if (mask & 4) helper.set_atom_property(&config, id, "Z", static_cast<int>(in.next() % 24) - 2, true);
            for (int kind : {33, 34})
                if (mask & (kind == 33 ? 8 : 16))
                    helper.set_port_path_info(&config, id, static_cast<DB_INPUT_PORT_TYPE>(kind), 0,
                                              static_cast<U2B2_UIB_CONFIG_HELPER::UCB_PORT_TYPE>(in.next() % 16));
        }
        U2B2_XJ_UIB_TRANSLATOR_MODULE translator;
        translator.translate(&config, &chip);
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    std::vector<unsigned> ids(config.begin(), config.end());
    for (unsigned id : ids) config.remove_atom(id);
    if (U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::destroy_instance();
    return 0;
}
