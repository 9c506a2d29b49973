// Reads arbitrary bytes, or the writer's text of a full model with bytes of
// the input written over it, through the FDI syntax layer and reader into a
// body of a fixed device. An internal error (the reader's report) is a fine
// outcome; a crash, a hang, a leak or a sanitizer report is a bug. Nothing
// is written to disk: the text is parsed in memory.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "diagpost.h"
#include "dygr/dygr_fdi_device.h"
#include "dygr_fitter_delay_info_parser.h"

namespace {

dygrtest::FDI_DEVICE& device() {
    static dygrtest::FDI_DEVICE* d = new dygrtest::FDI_DEVICE();
    return *d;
}

std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> new_body() {
    std::unique_ptr<DYGR_FITTER_DELAY_INFO_BODY> b(new DYGR_FITTER_DELAY_INFO_BODY());
    b->set_transient_data_members(device().die());
    return b;
}

DYGR_DELAY ns(float r, float f) { return DYGR_DELAY(r * 1e-9f, f * 1e-9f); }

// The writer's text of a model with an entry in most tables.
const std::string& seed_text() {
    static const std::string text = [] {
        auto b = new_body();
        auto* c = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_CONSTANT, DEV_ELEMENT_LOCAL);
        c->set_average_linear_delays(ns(1, 2), CDB_PWR_TILE_SETTING_MAX_SETTING);
        c->set_maximum_length(3);
        c->add_wire_position_delay(1, ns(0.3f, 0.4f));
        c->add_fanout_effect_delay(DEV_ELEMENT_H3, ns(0.1f, 0.2f));
        b->add_fitter_delay_element(c);
        auto* rc = DYGR_FITTER_DELAY_ELEMENT::allocate_fitter_delay_element(DYGR_TIMING_PATTERN_RC, DEV_ELEMENT_H3)
                       ->cast_to_rc_pattern();
        rc->set_average_linear_delays(ns(2, 2), CDB_PWR_TILE_SETTING_MAX_SETTING);
        rc->add_simple_delays(4, DEV_ROUTING_SWITCH_DUMMY, 1.0f, ns(1, 2), 1, CDB_PWR_TILE_SETTING_MAX_SETTING, false);
        rc->add_simple_delays(4, DEV_ROUTING_SWITCH_DUMMY, 2.0f, ns(2, 3), 2, CDB_PWR_TILE_SETTING_MAX_SETTING, false);
        b->add_fitter_delay_element(rc);
        DYGR_FITTER_DELAY_INFO::SWITCH_PROPERTY prop;
        prop.delay_id[CDB_PWR_TILE_SETTING_MAX_SETTING] = DYGR_DELAY_ID_PAIR(0, 1);
        b->add_switch_property(DEV_ELEMENT_LOCAL, DEV_ELEMENT_H3, prop);
        b->add_rc_based_switch_property(1, 2, DYGR_DELAY_ID_PAIR(1, 0), CDB_PWR_TILE_SETTING_MAX_SETTING);
        b->set_switch_delay_lookup({100, 250});
        b->set_elem_pair_switch_type_map({{{DEV_ELEMENT_LOCAL, DEV_ELEMENT_H3}, DYGR_SWITCH_SAMPLING_TYPE_RE}});
        b->set_refined_src_wire_class_id_map({{{1, 2}, 5}});
        b->set_refined_dest_wire_class_id_map({{{1, DEV_ROUTING_SWITCH_DUMMY}, 6}});
        b->set_wcid_to_rc_map({{1, 0.5f}});
        b->set_leim_switch_adjustment_delay(DB_INPUT_CASCADE_IN, ns(0.1f, 0.1f), CDB_PWR_TILE_SETTING_MAX_SETTING);
        b->set_lab_output_mode_delta_delay(DB_OUTPUT_READ_DATA, ns(0.2f, 0.2f), CDB_PWR_TILE_SETTING_MAX_SETTING);
        b->set_delay_scaling_factors(static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(0), 0, false, true,
                                     {1.0f, 1.0f}, CDB_PWR_TILE_SETTING_MAX_SETTING);
        b->set_delay_scaling_factors(static_cast<DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE>(0), 1, false, true,
                                     {0.9f, 1.1f}, CDB_PWR_TILE_SETTING_MAX_SETTING);
        try {
            DYGR_FITTER_DELAY_INFO_PARSER writer(b.get());
            DYGR_SYNTAX_PARSER printer(writer.create_syntax_tree());
            return printer.print_syntax_tree();
        } catch (const ERR_MSG_EXCEPTION&) {
            return std::string();
        }
    }();
    return text;
}

void read_text(const std::string& text) {
    DYGR_SYNTAX_PARSER syntax(std::list<std::string>(), "-+.:", false);
    const DYGR_SYNTAX_NODE* root = syntax.build_syntax_tree_from_text(text, "fuzz");
    if (!root) return;
    auto body = new_body();
    try {
        DYGR_FITTER_DELAY_INFO_PARSER reader(body.get());
        reader.parse(root);
        // What was read is written again.
        DYGR_FITTER_DELAY_INFO_PARSER writer(body.get());
        delete writer.create_syntax_tree();
    } catch (const ERR_MSG_EXCEPTION&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const MSG_DEBUG_SINK quiet = msg_set_debug_sink([](const char*, int, const std::string&) {});
    (void)quiet;
    if (size == 0) return 0;
    if ((data[0] & 1) == 0 || seed_text().empty()) {
        read_text(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        return 0;
    }
    // Mutations of the writer's text: (offset high, offset low, byte) triples.
    std::string text = seed_text();
    for (std::size_t i = 1; i + 2 < size; i += 3) {
        std::size_t at = ((static_cast<std::size_t>(data[i]) << 8) | data[i + 1]) % text.size();
        if (data[i + 2] == 0)
            text.erase(at, 1 + data[i] % 16);
        else
            text[at] = static_cast<char>(data[i + 2]);
        if (text.empty()) break;
    }
    read_text(text);
    return 0;
}
