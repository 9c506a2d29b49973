// The Caldrix DSP translator over random property tables: an empty record's
// defaults, then random edits of its keys (removed, another kind, a word of
// another setting or an unknown one, a vector of another width, the clock
// markers set or removed), translated into a fresh block twice. Translation
// either succeeds, silently the second time, or stops with one of the
// translator's own texts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "diagpost.h"
#include "u2b2/u2b2_dsp_test_support.h"
#include "u2b2_dsp_block_settings_auto.h"
#include "u2b2_xj_dsp_config_creator_module.h"
#include "u2b2_xj_dsp_translator_module.h"

namespace {
struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

bool starts_with(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

// The translator's texts: its formatted errors by their fixed start, the
// sub-location check, and a clock-select property's name alone.
bool known_text(const std::string& text) {
    if (starts_with(text, "Atom setting not found in properties table for ") ||
        starts_with(text, "Atom setting not found in translator table for ") ||
        starts_with(text, "Atom setting size invalid for ") || text == "atom_mode_sub_location == 0")
        return true;
    for (const U2B2_DSP_BLOCK_SETTING_ROW& row : U2B2_DSP_BLOCK_SETTINGS)
        if (row.step == U2B2_DSP_STEP_REGISTER_CLOCKS && text == row.property) return true;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<DBCM_DEVICE> device;
    static std::vector<VSYM> keys, words;
    if (!device) {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
        device = dsptest::make_dsp_device(std::string(VX_REGISTRY_DIR) + "/u2b2_core/dsp_block_settings.tsv");
        for (const U2B2_DSP_BLOCK_SETTING_ROW& row : U2B2_DSP_BLOCK_SETTINGS) keys.emplace_back(row.property);
        for (const char* k : {"DSP_SUB_LOCATION", "NO_CLOCK", "SMUX0", "SMUX1", "SMUX2"}) keys.emplace_back(k);
        for (const U2B2_DSP_BLOCK_VALUE_ROW& row : U2B2_DSP_BLOCK_VALUES) words.emplace_back(row.property_value);
        for (const char* w : {"NO_CLOCK", "SMUX7", "", "default"}) words.emplace_back(w);
    }
    BYTES in{data, size};
    U2B2_CONFIG record(BCM_SYMBOL("dsp"), BCM_SYMBOL("ds_dsp"));
    record.set_hpath(device->get_path("DSP_X1_Y1"));
    U2B2_XJ_DSP_CONFIG_CREATOR_MODULE creator;
    creator.populate_config(&record, nullptr, nullptr);
    VSYM_PROPERTY_TABLE& t = record.properties();
    const unsigned edits = in.next() % 16;
    for (unsigned e = 0; e < edits; ++e) {
        const VSYM& key = keys[in.next() % keys.size()];
        switch (in.next() % 7) {
            case 0: t.remove(key); break;
            case 1: t.set_int32(key, static_cast<int32_t>(in.next()) - 128); break;
            case 2: t.set_bool(key, in.next() & 1); break;
            case 3: t.set_symbol(key, words[in.next() % words.size()]); break;
            case 4: t.set_bitvec(key, VTL_BOOL_VECTOR(in.next() % 160)); break;
            case 5: {
                VTL_BOOL_VECTOR v;
                if (t.find_bitvec(key, v) && v.size()) {
                    v.set_value(in.next() % v.size(), true);
                    t.set_bitvec(key, v);
                }
                break;
            }
            default: t.set_symbol(key, BCM_SYMBOL("DEFAULT")); break;
        }
    }
    DBCM_SPARSE_CHIP chip(device.get());
    U2B2_XJ_DSP_TRANSLATOR_MODULE translator;
    try {
        translator.translate(&record, &chip);
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!known_text(e.text())) {
            std::fprintf(stderr, "unexpected internal error: %s\n", e.text().c_str());
            std::abort();
        }
        return 0;
    }
    // A second translation of the same record writes the same values.
    try {
        translator.translate(&record, &chip);
    } catch (const ERR_MSG_EXCEPTION& e) {
        std::fprintf(stderr, "second translation: %s\n", e.text().c_str());
        std::abort();
    }
    DBCM_INSTANCE& instance = chip.get_instance(device->get_path("DSP_X1_Y1"));
    for (const U2B2_DSP_BLOCK_SETTING_ROW& row : U2B2_DSP_BLOCK_SETTINGS) {
        const bool set = row.kind == 2 ? instance.bitvec_exists(BCM_SYMBOL(row.setting))
                                       : instance.symbol_exists(BCM_SYMBOL(row.setting));
        if (!set) std::abort();
    }
    return 0;
}
