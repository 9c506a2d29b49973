// The DSP setting translation tables and the floating-point DSP translator:
// random (setting, word) pairs through `translate` and `translate_and_set`
// (a row's value of that setting or "Invalid"; the set stops only with the
// utility's own texts), then a floating-point atom with random parameters
// (mode, clocks, subtract, chain input) and random terms (data, clock,
// clear, enable and control inputs; inverted, tied, global, driven or not)
// translated into a fresh block: success with every setting written, or one
// of the translator's own texts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "diagpost.h"
#include "u2b2/u2b2_dsp_test_support.h"
#include "u2b2_dsp_translator_util.h"
#include "u2b2_xj_fp_dsp_translator_module.h"

namespace {
struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

bool starts_with(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

const char* const INPUT_MISSING =
    "dsp_mapper.find_input_ip_port_and_index( data_input_map, data_map_size, atom_iterm, &physical_type, "
    "&physical_index)";

// The translator's texts: the two formatted ones by their fixed start, the
// accumulator clock checks and the data input the input table lacks.
bool known_text(const std::string& text) {
    return starts_with(text, "Atom setting not found in translator table for ") ||
           starts_with(text, "DSP attribute ") || text == "Invalid clock for ACCUM_PIPELINE_CLOCK" ||
           text == "Invalid clock for ACCUM_ADDER_CLOCK" || text == INPUT_MISSING;
}

void unexpected(const char* where, const std::string& text) {
    std::fprintf(stderr, "%s: unexpected internal error: %s\n", where, text.c_str());
    std::abort();
}

// The value `translate` must give: the row of `setting` whose key is `word`,
// or "Invalid".
std::string expected_value(const std::string& setting, const std::string& word) {
    for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
        const U2B2_DSP_SETTING_TABLE& e = U2B2_XJ_DSP_SETTING_TABLES[t];
        if (setting != e.setting) continue;
        for (uint64_t r = 0; r < e.size / sizeof(U2B2_DSP_SETTING_ROW); ++r)
            if (word == e.rows[r].key) return e.rows[r].value;
    }
    return "Invalid";
}

// The input terms an atom may carry: name and the highest index written.
struct TERM {
    const char* name;
    int last;
};
const TERM TERMS[] = {{"DSP_AX", 35},     {"DSP_AY", 35},        {"DSP_AZ", 35},     {"DSP_BX", 3},
                      {"CLK", 3},         {"ACLR", 2},           {"ENA", 3},         {"DSP_ACCUMULATE", 1},
                      {"DSP_LOADCONST", 1}, {"DSP_NEGATE", 1},   {"DSP_SUB", 1}};
const char* const FLAGS[] = {"", "inverted", "vcc", "gnd", "global", "inverted global"};
// The clock parameters the translator reads (CDB_MAC_CLK_ENUM values; 4 and
// up name no clock word).
const int CLOCK_KEYS[] = {203, 154, 149, 164, 159, 167, 170, 166, 168, 169};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<DBCM_DEVICE> device;
    static std::vector<std::string> settings, words;
    if (!device) {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        device = dsptest::make_fp_dsp_device(std::string(VX_REGISTRY_DIR) + "/u2b2_core/dsp_setting_tables.tsv");
        for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t) {
            const U2B2_DSP_SETTING_TABLE& e = U2B2_XJ_DSP_SETTING_TABLES[t];
            settings.emplace_back(e.setting);
            for (uint64_t r = 0; r < e.size / sizeof(U2B2_DSP_SETTING_ROW); ++r) {
                words.emplace_back(e.rows[r].key);
                words.emplace_back(e.rows[r].value);
            }
        }
        for (const char* s : {"dsp_unknown", "DSP_MODE", "dsp_proginv"}) settings.emplace_back(s);
        for (const char* w : {"Invalid", "default", "PERMANENTLY", "%s%n"}) words.emplace_back(w);
    }
    BYTES in{data, size};
    const BCM_HPATH* path = device->get_path("DSP_X1_Y1");

    // Random pairs into a fresh block.
    {
        DBCM_SPARSE_CHIP chip(device.get());
        DBCM_INSTANCE& instance = chip.get_instance(path);
        U2B2_DSP_TRANSLATOR_UTIL util(U2B2_XJ_DSP_SETTING_TABLES, U2B2_XJ_DSP_SETTING_TABLE_COUNT, &instance, nullptr);
        const unsigned pairs = in.next() % 8;
        for (unsigned p = 0; p < pairs; ++p) {
            const std::string& setting = settings[in.next() % settings.size()];
            std::string word;
            if (in.next() % 4 == 0) {
                // A word of random bytes (no NUL: a symbol's text ends there).
                for (unsigned n = in.next() % 6; n > 0; --n) word += static_cast<char>(1 + in.next() % 255);
            } else {
                word = words[in.next() % words.size()];
            }
            const BCM_SYMBOL value = util.translate(BCM_SYMBOL(setting), BCM_SYMBOL(word));
            if (expected_value(setting, word) != value.cname()) {
                std::fprintf(stderr, "translate %s %s gave %s\n", setting.c_str(), word.c_str(), value.cname());
                std::abort();
            }
            try {
                util.translate_and_set(BCM_SYMBOL(setting), BCM_SYMBOL(word));
            } catch (const ERR_MSG_EXCEPTION& e) {
                if (!known_text(e.text())) unexpected("translate_and_set", e.text());
            }
        }
    }

    // A floating-point atom with random parameters and terms (atom 9, a pad,
    // drives the terms marked driven).
    dsptest::DSP_ATOM atom(1, "CALDRIX_FP_MAC");
    atom.set("enum", 131, in.next() % 20);
    for (int key : CLOCK_KEYS) atom.set("enum", key, in.next() % 5);
    atom.set("bool", 572, in.next() & 1).set("bool", 573, in.next() & 1);
    std::vector<std::string> connections;
    std::vector<std::string> seen;
    const unsigned terms = in.next() % 12;
    for (unsigned k = 0; k < terms; ++k) {
        const TERM& term = TERMS[in.next() % (sizeof TERMS / sizeof TERMS[0])];
        const int index = static_cast<int>(in.next() % (term.last + 1));
        const std::string name = std::string(term.name) + " " + std::to_string(index);
        bool repeated = false;
        for (const std::string& s : seen) repeated = repeated || s == name;
        if (repeated) continue;
        seen.push_back(name);
        const unsigned how = in.next();
        const char* flags = FLAGS[how % (sizeof FLAGS / sizeof FLAGS[0])];
        atom.iterm(term.name, index, index, flags);
        const bool tied = std::strcmp(flags, "vcc") == 0 || std::strcmp(flags, "gnd") == 0;
        if (!tied && (how >> 4) & 1) connections.push_back("connect 9 PAD_OUT 0 1 " + name);
    }
    dsptest::DSP_ATOM pad(9, "CALDRIX_IO_PAD");
    pad.params.clear();
    pad.oterm("PAD_OUT", 0, 0);
    dsptest::DSP_NETLIST net;
    std::string error;
    if (!net.read({atom, pad}, connections, &error)) return 0;
    std::unique_ptr<U2B2_CONFIG> record = net.record({1}, path);
    record->set_module(BCM_SYMBOL("fp_dsp"));
    DBCM_SPARSE_CHIP chip(device.get());
    U2B2_XJ_FP_DSP_TRANSLATOR_MODULE translator;
    try {
        translator.translate(record.get(), &chip);
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!known_text(e.text())) unexpected("translate", e.text());
        return 0;
    }
    // Every table's setting and the four vectors are written.
    DBCM_INSTANCE& instance = chip.get_instance(path);
    for (uint32_t t = 0; t < U2B2_XJ_DSP_SETTING_TABLE_COUNT; ++t)
        if (!instance.symbol_exists(BCM_SYMBOL(U2B2_XJ_DSP_SETTING_TABLES[t].setting))) std::abort();
    for (const char* v : {"dsp_preload", "dsp_coef_l", "dsp_coef_h", "dsp_proginv"})
        if (!instance.bitvec_exists(BCM_SYMBOL(v))) std::abort();
    return 0;
}
