// The 48-pad IO tile translator over random records and atoms: a DDR or
// LVDS tile of the creator's test device whose intents hold every attribute
// of the translator's rule tables; random properties on its GPIO registers,
// delay chains, buffer pairs, lane pins and serializers (absent, of another
// kind, unknown words, any integer); a lane atom in a lane with random
// parameters (absent keys, values outside their names, bit vectors of other
// widths, large latencies); an IO PLL atom with random delays (negative and
// large times). Every run either finishes or stops with one of the
// translator's internal errors or those of the services it calls (the chip's
// setting checks, the record store, the cell-parameter queries); anything
// else aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2/u2b2_io48tile_settings_test_support.h"
#include "u2b2/u2b2_io48tile_test_support.h"
#include "u2b2_xj_io48tile_translator_module.h"

namespace {

struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
    int number() {
        const unsigned a = next(), b = next();
        return static_cast<int>(static_cast<int16_t>((a << 8) | b));
    }
};

bool known_text(const std::string& text) {
    static const char* const prefixes[] = {
        "Unknow",  // every step's unknown attribute and child texts
        "Setting ", "Attribute ", "Could not retrieve CGA parameter", "Unrecognized", "Invalid attribute",
        "ioereg_top_", "ioereg_pnr_", "rdwr_buffer_"};
    for (const char* p : prefixes)
        if (text.rfind(p, 0) == 0) return true;
    static const std::set<std::string> texts = {
        "bridge != NULL", "atom_netlist != NULL", "lane_atom_id != -1", "mode_symbol == OFF_MODE",
        "mode_symbol == USER", "function_symbol == OFF_MODE", "mode_symbol != TEST", "function_symbol != TXCLK_OUT",
        "function_symbol != LOOPBACK", "bslip_mode_symbol != ENGINEERING_MODE", "mode_symbol != MISC",
        "mode_symbol != CORE_CLOCK", "has_atom(config)", "atom_id != -1", "time_key != -1", "enum_key != -1",
        "!setting_iter->done()", "iopll_atom_id != -1", "counter_hpath != NULL"};
    return texts.count(text) != 0;
}

// Words a property may get: the ones the steps compare with and others.
const char* const kWords[] = {"POWER_DOWN_MODE", "DQ_PHY_MODE", "FR_MODE", "HR_MODE", "REG_MODE", "COMBI_MODE",
                              "SDR_MODE", "DDR_MODE", "REG_DLY_MODE", "CLEAR", "PRESET", "NO_RESET", "HALF_RATE",
                              "FULL_RATE", "SE_NON_VOLT_REF", "SE_VOLT_REF", "DIFFERENTIAL", "LVDS", "INPUT",
                              "OUTPUT", "BIDIR", "TX_MODE", "DPA_MODE_CDR", "DPA_MODE_FIFO", "NON_DPA_MODE",
                              "OFF_MODE", "PIN_DPA_SLAVE", "PIN_CLOCK", "PIN_DQS", "PIN_UNSET", "ZZ_UNKNOWN", ""};
constexpr unsigned kWordCount = sizeof kWords / sizeof kWords[0];

// Records below a lane wrapper and the properties the steps read there.
struct TARGET {
    const char* record;  // below "<wrapper>/"
    const char* property;
};
const TARGET kTargets[] = {
    {"xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg", "mode"},
    {"xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg/xio_gpio_ireg", "mode"},
    {"xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg/xio_gpio_ireg", "sync_mode"},
    {"xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg/xio_gpio_oreg", "mode"},
    {"xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg/xio_gpio_oreg", "fr_hr"},
    {"xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg/xio_gpio_ereg", "mode"},
    {"xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg/xio_gpio_ereg", "async_mode"},
    {"xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg/xin_dlychn0", "dly_setting"},
    {"xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg/xio_gpio_out_dly_chn", "dly_setting"},
    {"xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg/xio_gpio_prgrmvrt", "is_inverted"},
    {"xio_12_lane/ioereg_top_5_/ioereg_pnr", "pin_usage"},
    {"xio_ddrio_buf_x2_1", "IO_MODE_0"},
    {"xio_ddrio_buf_x2_1", "IO_STD_TYPE_0"},
    {"xio_ddrio_buf_x2_1", "IS_RZQ_0"},
    {"xio_ddrio_buf_x2_1", "IO_MODE_1"},
    {"xio_ddrio_buf_x2_1", "IO_STD_TYPE_1"},
    {"xio_serdes_dpa2", "mode"},
    {"xio_serdes_dpa2", "data_width"},
    {"xio_serdes_dpa2", "bitslip_rollover"},
    {"xio_serdes_dpa2", "enable_clock_pin_mode"},
};
constexpr unsigned kTargetCount = sizeof kTargets / sizeof kTargets[0];

// The rule tables' attributes and those the IO PLL's rules read here.
void add_attributes(io48test::ENV& env) {
    DBCM_DEVICE* device = env.bcm.get();
    io48test::add_setting_attributes(device);
    io48test::add_custom_attribute(device, "iopll_fine_dly", "pll_fine_dly",
                                   {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"});
    io48test::add_custom_attribute(device, "iopll_ncnt_fine_dly", "pll_fine_dly",
                                   {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7"});
    io48test::add_custom_attribute(device, "iopll_charge_pump", "pll_cp_comp", {"FIRST", "SECOND"});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        ready = true;
    }
    BYTES in{data, size};
    io48test::ENV env;
    add_attributes(env);
    DBCM_SPARSE_CHIP chip(env.bcm.get());
    env.chip = &chip;
    const unsigned shape = in.next();
    const bool lvds = shape & 1;
    const int x = lvds ? io48test::LVDS_X : io48test::DDR_X;
    io48test::ATOMS atoms;
    const bool lane_atom = shape & 2, pll_atom = shape & 4;
    if (lane_atom) {
        atoms.atom(70, "CALDRIX_IO_12_LANE", x, -1, 3);
        const unsigned absent = in.next();  // one group of keys left out
        auto keep = [&](unsigned group) { return (absent & 7u) != group; };
        if (keep(0))
            for (int key : {8481, 8482, 8532, 8533, 8534, 8507, 8508, 8518, 8519}) atoms.param("enum", key, in.next() % 10);
        if (keep(1))
            for (int k = 0; k < 9; ++k) atoms.param("enum", 8509 + k, in.next() % 6);
        if (keep(2))
            for (int pin = 0; pin < 12; ++pin)
                atoms.param("enum", 8520 + pin, in.next() % 10)
                    .param("enum", 8483 + 2 * pin, in.next() % 3)
                    .param("enum", 8484 + 2 * pin, in.next() % 4);
        if (keep(3))
            for (int key = 672; key <= 710; ++key) atoms.param("bool", key, static_cast<int>(in.next() & 1));
        if (keep(4)) {
            // Bit vectors of their widths or others; all bits set now and then.
            const int keys[] = {2721, 2722, 2723, 2724, 2725, 2726};
            const int widths[] = {8, 10, 9, 2, 12, 7};
            for (int k = 0; k < 6; ++k) {
                const unsigned w = in.next();
                const int width = (w & 0x80) ? static_cast<int>(w % 13) + 1 : widths[k];
                std::string bits = "b";
                for (int b = 0; b < width; ++b) bits += ((w & 0x40) || (in.next() & 1)) ? '1' : '0';
                atoms.param("bits", keys[k], bits);
            }
        }
    }
    if (pll_atom) {
        atoms.atom(60, "CALDRIX_IOPLL", x, -1, 2);
        // The reference counter's fine delay and those of the four output delays.
        for (int key : {4, 6, 7, 8, 9}) atoms.param("time", key, in.number());
        atoms.param("bool", 711, static_cast<int>(in.next() & 1));
    }
    if (!env.load(atoms)) return 0;
    U2B2_CONFIG* tile = env.tile(x);
    if (!tile) std::abort();
    const std::string wrapper = lvds ? "xio_lane_lvds_wrapper_0/" : "xio_lane_ddr_wrapper_0/";
    if (lane_atom) {
        if (U2B2_CONFIG* lane = io48test::ENV::child(tile, wrapper + "xio_12_lane")) lane->add_atom(70);
    }
    // Atoms in register records make them count as used.
    if (in.next() & 1)
        if (U2B2_CONFIG* r = io48test::ENV::child(tile, wrapper + "xio_12_lane/ioereg_top_3_/gpio_wrapper/gpio_reg/xio_gpio_ireg"))
            r->add_atom(999);
    if (in.next() & 1)
        if (U2B2_CONFIG* r = io48test::ENV::child(tile, wrapper + "xio_serdes_dpa2")) r->add_atom(998);
    const unsigned count = in.next() % 12;
    for (unsigned n = 0; n < count; ++n) {
        const TARGET& t = kTargets[in.next() % kTargetCount];
        U2B2_CONFIG* r = io48test::ENV::child(tile, wrapper + t.record);
        if (!r) continue;
        const unsigned kind = in.next() % 3;
        const VSYM name(t.property);
        if (kind == 0)
            r->properties().set_symbol(name, VSYM(kWords[in.next() % kWordCount]));
        else if (kind == 1)
            r->properties().set_int32(name, in.number());
        else
            r->properties().set_bool(name, in.next() & 1);
    }
    U2B2_XJ_IO48TILE_TRANSLATOR_MODULE translator;
    try {
        translator.translate(tile, &chip);
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!known_text(e.text())) {
            std::fprintf(stderr, "unexpected internal error: %s\n", e.text().c_str());
            std::abort();
        }
    }
    env.chip = nullptr;
    return 0;
}
