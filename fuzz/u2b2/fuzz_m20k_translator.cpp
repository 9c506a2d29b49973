// The Caldrix M20K module over memory atoms with random parameters: RAM
// modes, flags, widths, physical ports, contents and control terms (driven,
// inverted, global), bound by the M20K binder (or in the fixed test mode),
// then translated into a chip of a device whose M20K intent holds every
// setting the translator writes; and the memory rows over random contents,
// width modes and packing, with the ECC encoder over random rows. An
// internal error is an accepted answer; anything else (a crash, a sanitizer
// report, an invalid setting reaching the chip) is a fault.
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dbcm_attribute.h"
#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "diagpost.h"
#include "u2b2_cfg_db_manager.h"
#include "u2b2_memory_tables.h"
#include "u2b2_ram_test_support.h"
#include "u2b2_xj_m20k_ibr.h"
#include "u2b2_xj_m20k_translator_module.h"

namespace {

struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

const int kRamModes[] = {1, 3, 4, 29, 2};
const int kWidthModes[] = {0, 1, 2, 4, 5, 8, 10, 16, 20, 32, 40, 3};
// Flags the queries read: registered outputs, clocks, clears, enables, write modes, ECC, initialised.
const int kFlags[] = {2, 9, 11, 20, 21, 24, 25, 26, 27, 55, 65, 66, 67, 68, 69, 70, 71, 72, 75, 76, 77, 78, 79, 80};
const char* const kControls[] = {"CLK0", "CLK1", "ENA0", "ENA1", "ENA2", "ENA3", "CLR0", "CLR1",
                                 "PORTARE", "PORTAWE", "PORTBRE", "PORTBWE"};

// The device of the fuzzer: one "mm_m20k" instance with the settings of
// h/data/u2b2_core/m20k_settings.tsv and the 128 memory rows.
DBCM_DEVICE* device() {
    static DBCM_DEVICE* d = [] {
        auto* dev = new DBCM_DEVICE("fuzzm20k");
        dev->create_block(BCM_SYMBOL("mm_m20k"))->add_port("clk0", IHC_PORT_TYPE_INPUT);
        DBCM_INTENT* intent = dev->get_or_create_intent(BCM_SYMBOL("mm_m20k"));
        std::ifstream in(VX_REGISTRY_DIR "/u2b2_core/m20k_settings.tsv");
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            std::vector<std::string> values;
            std::istringstream split(line.substr(tab + 1));
            for (std::string v; std::getline(split, v, ',');) values.push_back(v);
            DBCM_ATTRIBUTE* a =
                DBCM_ATTRIBUTE::create_custom_attribute(BCM_SYMBOL(line.substr(0, tab).c_str()), values.size(), 8);
            for (const std::string& v : values) a->add_setting(BCM_SYMBOL(v.c_str()));
            a->set_default(BCM_SYMBOL(values.front().c_str()));
            intent->add_attribute(a);
        }
        for (const char* row : U2B2_XJ_M20K_ERAM_ROWS)
            intent->add_attribute(DBCM_ATTRIBUTE::create_direct_attribute(BCM_SYMBOL(row), 160));
        dev->add_bcm_intent_instance(BCM_SYMBOL("mm_m20k"), BCM_SYMBOL("M20K_X1_Y1"));
        return dev;
    }();
    return d;
}

template <class F>
void guarded(F f) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        if (!U2B2_CFG_DB_MANAGER::get_instance()) U2B2_CFG_DB_MANAGER::create_instance();
        return true;
    }();
    (void)quiet;
    BYTES in{data, size};
    ramtest::NETLIST_OF_ATOMS netlist;
    std::vector<unsigned> ids;
    const unsigned count = 1 + in.next() % 3;
    for (unsigned id = 1; id <= count; ++id) {
        ramtest::ATOM& atom = netlist.add(id, static_cast<int>(in.next() % 40));
        atom.flag(0, kRamModes[in.next() % 5]);
        for (int port = 0; port < 2; ++port) {
            const int width_mode = kWidthModes[in.next() % 12];
            atom.width(port, static_cast<int>(in.next() % 3 == 0 ? 1 : in.next() % 41), width_mode);
            atom.addresses(port, 0, static_cast<int>(in.next() * 8));
            for (unsigned k = in.next() % 8; k > 0; --k) atom.flag(port, kFlags[in.next() % 24]);
        }
        atom.physical(static_cast<int>(in.next() % 4) - 1).view(static_cast<int>(in.next() % 2));
        atom.enums[184] = static_cast<int>(in.next() % 2);
        if (in.next() & 1) {
            atom.content = VTL_BOOL_VECTOR(in.next() * 64);
            for (unsigned k = in.next() % 16; k > 0 && atom.content.size() > 0; --k)
                atom.content.set((in.next() * 131u) % atom.content.size());
        }
        for (unsigned k = in.next() % 6; k > 0; --k) {
            ramtest::IN_TERM term{kControls[in.next() % 12], 0};
            const unsigned how = in.next();
            term.connected = (how & 1) == 0;
            term.global = how & 2;
            term.inverted = how & 4;
            term.has_driver = how & 8;
            term.driver = ramtest::DRIVER{100 + (how >> 4), "Q", 0};
            atom.inputs.push_back(term);
        }
        ids.push_back(id);
    }
    ramtest::RECORD record(netlist, "mm_m20k", ids);
    const bool test_mode = (in.next() % 8) == 0;
    record.config().properties().set_bool(VSYM("UTST_MODE"), test_mode);
    record.config().set_hpath(device()->get_path("M20K_X1_Y1"));
    if (!test_mode) guarded([&] { U2B2_XJ_M20K_IBR_SOLVER(&record.config()).populate_ibr(); });
    U2B2_XJ_M20K_TRANSLATOR_MODULE translator;
    DBCM_SPARSE_CHIP chip(device());
    try {
        translator.translate(&record.config(), &chip);
    } catch (const ERR_MSG_EXCEPTION& e) {
        // The translator's own refusals are answers; a setting or attribute
        // the device does not know means a value written outside the table.
        const std::string text = e.text();
        if (text.find("is not valid for attribute") != std::string::npos ||
            text.find("is not a valid attribute") != std::string::npos)
            __builtin_trap();
    }

    // The rows alone, and the encoder.
    VTL_BOOL_VECTOR contents(in.next() & 1 ? U2B2_XJ_M20K_TRANSLATOR_MODULE::CONTENT_BITS : in.next() * 97);
    for (unsigned k = in.next() % 32; k > 0 && contents.size() > 0; --k) contents.set((in.next() * 613u) % contents.size());
    std::vector<VTL_BOOL_VECTOR> rows;
    const int wa = kWidthModes[in.next() % 12], wb = kWidthModes[in.next() % 12];
    const bool packed = in.next() & 1, ecc = in.next() & 1;
    guarded([&] { U2B2_XJ_M20K_TRANSLATOR_MODULE::build_eram_rows(contents, wa, wb, packed, ecc, &rows); });
    VTL_BOOL_VECTOR row(160);
    for (unsigned k = in.next() % 40; k > 0; --k) row.set(in.next() % 160);
    U2B2_XJ_M20K_TRANSLATOR_MODULE::encode_ecc_row(row);
    return 0;
}
