// The 48-pad IO tile creator over random tile netlists: up to 24 atoms of the
// tile's kinds (pads, buffers, delay chains, DDIO and register atoms,
// serializers, lanes, IO PLLs, clock trees, core cells) at random pads of
// the DDR or LVDS tile, in the core or without a pad, with random terms and
// connections (missing drivers, chained delay chains, DDIO atoms without
// feeders, unknown term types) through populate_config, both port maps and
// the inversion bits. Every run either finishes or stops with one of the
// creator's own internal errors (or one of the record store's and the
// cell-parameter queries'); anything else aborts.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "diagpost.h"
#include "u2b2/u2b2_io48tile_test_support.h"

namespace {
struct BYTES {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    unsigned next() { return at < size ? data[at++] : 0u; }
};

bool known_text(const std::string& text) {
    static const char* const prefixes[] = {"Atom ", "Unknown serdes_dpa", "Unknown io_12_lane", "io_serdes_dpa has",
                                           "io_12_lane has", "Could not retrieve CGA parameter"};
    for (const char* p : prefixes)
        if (text.rfind(p, 0) == 0) return true;
    // The assertion texts of the creator: conditions in the source's own words.
    static const std::set<std::string> texts = {
        "pad->is_valid_int_enum(pad_int_enum)", "!obuf_oterm.is_null()", "!iterm.is_null()", "!oterm.is_null()",
        "lane_index >= 0 && lane_index < 4", "io_buf_x2_index >= 0 && io_buf_x2_index < 6", "!pad_iterm.is_null()",
        "prev_atom_type == obuf", "(prev_atom_type == obuf) || (prev_atom_type == delay_chain)",
        "(prev_atom_type == ibuf) || (prev_atom_type == delay_chain)", "!is_connected(load_iterm)",
        "!is_connected(clear_iterm)", "oreg_mode_sym == DDR_MODE || oreg_mode_sym == SDR_MODE",
        "!pad_oterm.is_null()", "!pad_oterm_b.is_null()", "is_connected(oterm)", "type == obuf",
        "is_connected(iterm)", "type == ibuf", "SERDES_DPA is OFF_MODE", "is_connected(fclk_iterm)",
        "lvds_clock_tree_node->get_basic_type() == lvds_clock_tree", "pad_idx != -1",
        "pad_idx >= 0 && pad_idx < 48", "mode_symbol == DDR_MODE", "fr_hr_symbol == HALF_RATE",
        "mode_symbol == SDR_MODE", "mode_symbol == HR_MODE", "mode_symbol == REG_MODE",
        "mode_symbol == REG_DLY_MODE", "Can't unportmap; there exists a top-level port map",
        "Can't unportmap; there exists a timing port map"};
    return texts.count(text) != 0;
}

struct KIND {
    const char* type;
    int slot;
    int inputs[8];
    int outputs[4];
};
// The atoms and the terms each may get (0 ends a list).
const KIND kKinds[] = {
    {"CALDRIX_IO_PAD", io48test::PAD, {24}, {116}},
    {"CALDRIX_IO_OBUF", io48test::OBUF, {9, 21}, {114}},
    {"CALDRIX_IO_IBUF", io48test::IBUF, {10, 11}, {114}},
    {"CALDRIX_DELAY_CHAIN", io48test::DLY_A, {19}, {3}},
    {"CALDRIX_DDIO_OUT", io48test::DDIO_A, {549, 548, 7, 8, 71, 72}, {3}},
    {"CALDRIX_DDIO_IN", io48test::DDIO_B, {19, 7, 8, 71, 72}, {510, 509}},
    {"CALDRIX_FF", io48test::FF_OUT, {19, 7, 8, 6, 1, 29, 31}, {10}},
    {"CALDRIX_FF", io48test::FF_IN, {19, 7, 8, 6, 1, 29, 31}, {10}},
    {"CALDRIX_IO_SERDES_DPA", 0, {3375, 8263, 8258, 3371, 19}, {4604, 7744, 4599}},
    {"CALDRIX_IO_12_LANE", 1, {19, 8226, 8233, 8192, 7}, {3, 9055, 9056}},
    {"CALDRIX_IOPLL", 2, {7342, 3154}, {4538, 4349}},
    {"CALDRIX_LVDS_CLOCK_TREE", 3, {}, {3}},
    {"CALDRIX_LCELL_COMB", 0, {19}, {3}},
};
constexpr unsigned kKindCount = sizeof kKinds / sizeof kKinds[0];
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
    const bool lvds = in.next() & 1;
    const int x = lvds ? io48test::LVDS_X : io48test::DDR_X;
    io48test::ATOMS atoms;
    struct MADE {
        unsigned kind;
        unsigned terms_in;
        unsigned terms_out;
    };
    std::vector<MADE> made;
    const unsigned count = 1 + in.next() % 24;
    std::set<std::pair<int, int>> places;
    for (unsigned id = 1; id <= count; ++id) {
        const unsigned kind = in.next() % kKindCount;
        const KIND& k = kKinds[kind];
        const unsigned where = in.next();
        int pad = static_cast<int>(where % 52) - 4;  // -4..-1: no pad
        int slot = k.slot;
        int ax = x;
        if (std::string(k.type) == "CALDRIX_LCELL_COMB" || (where & 0x80)) ax = io48test::CORE_X;
        if (pad < 0) {
            pad = -1;
            slot = static_cast<int>(id % 7);
        }
        if (ax != io48test::CORE_X && !places.insert({pad, slot}).second) ax = io48test::CORE_X;
        atoms.atom(id, k.type, ax, pad, slot);
        const unsigned mask_in = in.next(), mask_out = in.next();
        for (int t = 0; t < 8 && k.inputs[t]; ++t)
            if (mask_in & (1u << t)) atoms.in(k.inputs[t], 0, (mask_in & 0x80) ? "inverted" : "");
        for (int t = 0; t < 4 && k.outputs[t]; ++t)
            if (mask_out & (1u << t)) atoms.out(k.outputs[t]);
        const unsigned params = in.next();
        if (params & 1) atoms.param("enum", 81, static_cast<int>(params >> 1) % 4);
        if (params & 2) atoms.param("enum", 82, static_cast<int>(params >> 2) % 4);
        if (params & 4) {
            atoms.param("enum", 8539, static_cast<int>(params >> 3) % 5);
            for (int key : {42, 39, 40, 568}) atoms.param("bool", key, 0);
            for (int key : {516, 38, 517}) atoms.param("int", key, 1);
        }
        made.push_back({kind, mask_in, mask_out});
    }
    // Connections: an output of one atom to a free input of another.
    std::set<std::pair<unsigned, int>> driven;
    const unsigned links = in.next() % 32;
    for (unsigned l = 0; l < links; ++l) {
        const unsigned from = 1 + in.next() % count, to = 1 + in.next() % count;
        const unsigned pick_out = in.next() % 4, pick_in = in.next() % 8;
        const MADE& f = made[from - 1];
        const MADE& t = made[to - 1];
        const KIND& fk = kKinds[f.kind];
        const KIND& tk = kKinds[t.kind];
        if (!fk.outputs[pick_out] || !(f.terms_out & (1u << pick_out))) continue;
        if (!tk.inputs[pick_in] || !(t.terms_in & (1u << pick_in))) continue;
        if (!driven.insert({to, tk.inputs[pick_in]}).second) continue;
        atoms.connect(from, fk.outputs[pick_out], to, tk.inputs[pick_in]);
    }
    if (!env.load(atoms)) return 0;
    U2B2_CONFIG* tile = env.tile(x);
    if (!tile) std::abort();
    try {
        env.creator.populate_config(tile, nullptr, nullptr);
        env.creator.port_map_timing(&env.port_map_db, tile, env.chip);
        env.creator.port_map_top_level(&env.port_map_db, tile, env.chip);
        env.creator.rpi_map(&env.port_map_db, tile, env.chip);
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (!known_text(e.text())) {
            std::fprintf(stderr, "unexpected internal error: %s\n", e.text().c_str());
            std::abort();
        }
    }
    return 0;
}
