// The port maps of the 48-pad IO tile: the frame that walks a tile's child
// records to their block routines, the table-driven maps of the GPIO
// registers, LVDS serializers, 12-pad lanes and IO PLLs (tables generated
// from h/data/u2b2), the record helpers and the tile's inversion bits.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "dbcm_chip.h"
#include "dbcm_device.h"
#include "dbcm_instance.h"
#include "diagpost.h"
#include "u2b2_config.h"
#include "u2b2_io48tile_tables_auto.h"
#include "u2b2_logical_port.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_port_map_db.h"
#include "u2b2_xj_io48tile_config_creator_module.h"
#include "u2b2_xj_io48tile_symbols.h"

using U2B2_NETLIST::ITERM_PTR;
using U2B2_NETLIST::NETLIST;
using U2B2_NETLIST::NODE_PTR;
using U2B2_NETLIST::OTERM_PTR;
using namespace io48;

namespace {

// The term-type symbol of every table row, made once.
struct ROW_SYMBOLS {
    // Entry r belongs to row r of k_io48_gpio_rows. The row's input flag decides whether the port
    // name becomes an input or an output term type.
    std::vector<VSYM> gpio;
    std::vector<VSYM> gpio_atom;  // the basic atom type of each GPIO row
    // Runs parallel to k_io48_block_rows, so map_block_terms can compare rs.block[r] with a term's
    // type without making a symbol per comparison.
    std::vector<VSYM> block;
    // Per register, the atom types of its rows in the order they first
    // appear, each with its rows in table order.
    struct TYPE_ROWS {
        VSYM type;
        // Per row in table order, what the gathering of a map's rows reads,
        // side by side.
        struct KEY {
            VSYM port;  // the term type
            // Index into k_io48_gpio_rows. It leads back to the row's texts and picks the row's
            // slot in gpio_port_symbol.
            int row;
            IO48_GPIO_CASE rate_case;
            IO48_GPIO_COND cond;
            // The cell kinds of both maps are copied here, because the same keys serve the timing
            // run and the top-level run.
            IO48_CELL_KIND timing_kind;
            IO48_CELL_KIND top_kind;
            bool input;
            bool connected;
        };
        std::vector<KEY> keys;
    };
    // Indexed directly by a row's register code and by the reg argument of port_map_gpio_register,
    // so the codes IO48_OREG, IO48_IREG and IO48_EREG must stay within 0 to 2.
    std::vector<TYPE_ROWS> by_register[3];
    ROW_SYMBOLS() {
        for (int r = 0; r < k_io48_gpio_row_count; ++r) {
            const IO48_GPIO_ROW& row = k_io48_gpio_rows[r];
            gpio.push_back(row.input ? VSYM(input_type(row.port)) : VSYM(output_type(row.port)));
            gpio_atom.push_back(BASIC_ATOM_TYPE_SYMBOL(row.atom));
            std::vector<TYPE_ROWS>& types = by_register[row.reg];
            auto it = types.begin();
            while (it != types.end() && it->type != gpio_atom.back()) ++it;
            // A type not seen before goes at the end, which keeps the order of first appearance.
            // The iterator is taken from insert because growing the vector invalidates the old
            // one.
            if (it == types.end()) it = types.insert(types.end(), TYPE_ROWS{gpio_atom.back(), {}});
            it->keys.push_back(
                {gpio.back(), r, row.rate_case, row.cond, row.timing.kind, row.top.kind, row.input, row.connected});
        }
        for (const IO48_BLOCK_ROW& row : k_io48_block_rows)
            block.push_back(row.input ? VSYM(input_type(row.port)) : VSYM(output_type(row.port)));
    }
};

const ROW_SYMBOLS& row_symbols() {
    // Built on the first call and kept for the process. References into it stay valid because
    // nothing changes it afterwards.
    static const ROW_SYMBOLS s;
    return s;
}

const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL* bridge_of(const U2B2_CONFIG* config) {
    // The cast gives null when the bridge is of another class, and atom_netlist_of turns that null
    // into an assertion.
    return dynamic_cast<const U2B2_NETLIST::ATOM_ROUTE_NETLIST_BRIDGE_IMPL*>(config->get_netlist_bridge());
}

NETLIST* atom_netlist_of(const U2B2_CONFIG* config) {
    const auto* bridge = bridge_of(config);
    VX_ASSERT_TEXT(bridge != NULL, "bridge != NULL");
    VX_ASSERT_TEXT(bridge->m_atom_netlist != NULL, "atom_netlist != NULL");
    return bridge->m_atom_netlist;
}

NODE_PTR node_of(NETLIST* netlist, unsigned atom_id) {
    NODE_PTR node = netlist->get_node(atom_id);
    // A missing atom is reported with its id here, at the lookup, so the routines below use the
    // node without testing it again.
    if (!node.get()) VX_INTERNAL_ERRORF("Atom %u is not in the atom netlist", atom_id);
    return node;
}

const DBCM_INSTANCE& instance_of(const DBCM_CHIP* chip, const U2B2_CONFIG* config) {
    // The cast is not checked at run time: the path a record carries has to be a BCM_HPATH.
    return chip->get_instance(static_cast<const BCM_HPATH*>(config->get_hpath()));
}

// The block type and path of the chip instance at a record's path: kept on
// the record for later runs with this chip, else looked up (and kept).
void chip_block_of(const U2B2_XJ_IO48TILE_PORT_PACKAGE& package, const U2B2_CONFIG* config, BCM_SYMBOL& type,
                   const BCM_HPATH*& path) {
    // The instance count goes with the chip pointer into both the lookup and the keeping, so what
    // is kept is tied to the chip as it stood with that many instances.
    const std::size_t instances = package.m_chip->get_number_of_instances();
    // The record hands paths back by their base type. What is kept below is a BCM_HPATH, so the
    // cast back on a hit is valid.
    const VSYM_HPATH* kept_path = nullptr;
    if (config->find_chip_block(package.m_chip, instances, type, kept_path)) {
        path = static_cast<const BCM_HPATH*>(kept_path);
        return;
    }
    const DBCM_INSTANCE& instance = instance_of(package.m_chip, config);
    type = instance.get_type();
    // The path comes from the instance that was found, not from the record. Callers then use it to
    // ask the device for port ids.
    path = instance.get_path();
    config->keep_chip_block(package.m_chip, instances, type, path);
}

// The block type of a child record: the type of the chip instance at its path.
BCM_SYMBOL block_type_of(const U2B2_XJ_IO48TILE_PORT_PACKAGE& package, const U2B2_CONFIG* config) {
    BCM_SYMBOL type;
    const BCM_HPATH* path = nullptr;
    chip_block_of(package, config, type, path);
    return type;
}

// The path whose ports a block routine names: the tile's in the top-level
// map (looked up on first use in the run), the block's own in the timing map.
const BCM_HPATH* block_path(const U2B2_XJ_IO48TILE_PORT_PACKAGE& package, const U2B2_CONFIG* config) {
    BCM_SYMBOL type;
    const BCM_HPATH* path = nullptr;
    if (!package.m_top_level) {
        chip_block_of(package, config, type, path);
        return path;
    }
    // The package is passed by value from routine to routine, but all copies point to the one run
    // cache in port_map. A tile path found by one block is therefore there for the blocks after
    // it.
    U2B2_XJ_IO48TILE_RUN_CACHE& run = *package.m_run;
    if (!run.m_tile_path) {
        // The lookup uses the tile's record, not the config argument, so in the top-level map
        // every block of the run gets the same path.
        chip_block_of(package, package.m_tile_config, type, path);
        run.m_tile_path = path;
    }
    return run.m_tile_path;
}

// The pad indices the tile's table holds for the tile's atoms, as the table
// holds them now: kept on the tile record until the table is next written.
const U2B2_CONFIG::ATOM_PAD_INDICES* tile_pad_indices(const U2B2_CONFIG* tile) {
    if (const U2B2_CONFIG::ATOM_PAD_INDICES* kept = tile->find_pad_indices()) return kept;
    const VSYM_PROPERTY_TABLE& properties = tile->properties();
    std::vector<std::pair<unsigned, int32_t>> pads;
    for (unsigned atom : *tile) {  // the set is sorted
        int32_t pad_idx = -1;
        if (properties.find_int32(atom_key(atom), pad_idx)) pads.emplace_back(atom, pad_idx);
    }
    tile->keep_pad_indices(U2B2_CONFIG::ATOM_PAD_INDICES(std::move(pads)));
    // Asked for again so that the pointer returned is to the record's own copy, which outlives
    // this call, and not to the local list moved from above.
    return tile->find_pad_indices();
}

// The pad index a map run's tile holds for an atom, or false.
bool run_pad_idx(const U2B2_XJ_IO48TILE_PORT_PACKAGE& package, unsigned atom, int32_t& pad_idx) {
    const U2B2_CONFIG::ATOM_PAD_INDICES* pads = package.m_run->m_pads;
    // False covers two cases, a run without a pad list and an atom that is not in it. The caller
    // handles both with the same fallback.
    return pads && pads->find(atom, pad_idx);
}

std::string format_text(const char* format, va_list args) {
    // Text longer than 127 characters is cut, since vsnprintf writes at most the buffer size
    // including the terminator. The caller that started the argument list also has to end it.
    char buffer[128];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

// The text of a table's port name with its two arguments (printf ignores
// those the name has no placeholder for).
std::string format_name(const char* format, int a, int b) {
    char buffer[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    // A table name may hold at most two placeholders, both for int, in the order a, b. A third
    // would read an argument that was not passed.
    std::snprintf(buffer, sizeof buffer, format, a, b);
#pragma GCC diagnostic pop
    return buffer;
}

// The symbol of a table text (the generated rows' texts live for the
// process), made once a text: the maps ask for it per term.
BCM_SYMBOL text_symbol(const char* text) {
    // The key is the address of the text, not its characters. Only texts that live as long as the
    // process may be passed: a reused buffer would return the symbol of its earlier content. Equal
    // texts at two addresses merely get two entries.
    static std::unordered_map<const char*, BCM_SYMBOL> symbols;
    auto it = symbols.find(text);
    if (it == symbols.end()) it = symbols.emplace(text, BCM_SYMBOL(text)).first;
    return it->second;
}

// The symbol of a port name formatted from a table text and two numbers,
// made once a text and numbers.
BCM_SYMBOL formatted_symbol(const char* format, int a, int b) {
    struct KEY_HASH {
        std::size_t operator()(const std::tuple<const char*, int, int>& k) const {
            // Each part has its own odd multiplier, so swapping the two numbers gives another hash
            // in general. The ints go through unsigned first, so a negative one is not
            // sign-extended over the upper half.
            const uint64_t h = reinterpret_cast<uintptr_t>(std::get<0>(k)) * 0x9E3779B97F4A7C15ull ^
                               static_cast<uint64_t>(static_cast<unsigned>(std::get<1>(k))) * 0xC2B2AE3D27D4EB4Full ^
                               static_cast<uint64_t>(static_cast<unsigned>(std::get<2>(k))) * 0x165667B19E3779F9ull;
            // Multiplication carries differences upwards. Folding the high bits down lets them
            // count in the low bits as well, which matter when a table picks its bucket from
            // those.
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    static std::unordered_map<std::tuple<const char*, int, int>, BCM_SYMBOL, KEY_HASH> symbols;
    // The format pointer is compared by address, as in text_symbol, so here too the text has to
    // outlive the table.
    const std::tuple<const char*, int, int> key(format, a, b);
    auto it = symbols.find(key);
    if (it == symbols.end()) it = symbols.emplace(key, BCM_SYMBOL(format_name(format, a, b))).first;
    return it->second;
}

// The port of a GPIO row's cell for a pad of the tile, kept per row, map
// kind and pad (made through formatted_symbol once); other indices go to
// formatted_symbol itself.
BCM_SYMBOL gpio_port_symbol(int row, bool top_level, int pad_idx) {
    constexpr int k_pads = 48;
    // One slot per map kind, pad and row, all null at first. The vector is not resized later, so a
    // reference into it stays good. Row 5 for pad 3 of the top-level map sits at (48 + 3) * rows +
    // 5.
    static std::vector<BCM_SYMBOL> ports(static_cast<std::size_t>(k_io48_gpio_row_count) * 2 * k_pads);
    // A lambda, so that the table row is read only when a name has to be formatted. A kept port is
    // returned without touching it.
    auto format = [&] { return top_level ? k_io48_gpio_rows[row].top.name : k_io48_gpio_rows[row].timing.name; };
    // Tested before the slot is computed, because a pad index outside 0 to 47 would land in
    // another pad's slots or outside the vector. The -1 of an atom whose pad was not fetched takes
    // this way too.
    if (pad_idx < 0 || pad_idx >= k_pads) return formatted_symbol(format(), pad_idx, 0);
    // By map kind, pad and row: the rows of one atom lie side by side.
    BCM_SYMBOL& port =
        ports[((top_level ? 1u : 0u) * k_pads + static_cast<std::size_t>(pad_idx)) * k_io48_gpio_row_count +
              static_cast<std::size_t>(row)];
    // A null symbol marks a slot that has not been filled yet.
    if (port.is_null()) port = formatted_symbol(format(), pad_idx, 0);
    return port;
}

// The internal error of a child record a GPIO register map needs.
const char* child_error(const char* child) {
    const std::string name = child;
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test
    // and also covers names with something after the prefix. The plain comparisons below want the
    // whole name.
    if (name.rfind("xio_gpio_halfrate_oreg_ereg", 0) == 0) return "halfrate_oreg_ereg_config != NULL";
    if (name == "xio_gpio_ddio_out") return "ddio_out_config != NULL";
    if (name.rfind("xio_gpio_hrate_in", 0) == 0) return "hrate_in_config != NULL";
    if (name == "xio_gpio_ddio_in") return "ddio_in_config != NULL";
    return "child_config != NULL";
}

}  // namespace

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_timing(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                             const DBCM_CHIP* chip) {
    // In the timing map each block names ports on its own path, and the entries are recorded as
    // TIMING.
    port_map(db, config, chip, false);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_top_level(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* config,
                                                                const DBCM_CHIP* chip) {
    // In the top-level map the blocks name ports on the tile's path, and the entries are recorded
    // as TOP_LEVEL. Those are the entries rpi_map reads, so this has to run before it on the same
    // database.
    port_map(db, config, chip, true);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map(U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* tile,
                                                      const DBCM_CHIP* chip, bool top_level) {
    // Comes before atom_netlist_of, which asserts on a missing bridge or netlist, so a tile
    // without atoms needs neither.
    if (tile->is_empty()) return;
    const SYMBOLS& s = symbols();
    U2B2_XJ_IO48TILE_PORT_PACKAGE package;
    package.m_port_map_db = db;
    package.m_chip = chip;
    package.m_netlist = atom_netlist_of(tile);
    package.m_tile_config = tile;
    package.m_top_level = top_level;
    // Lives on this stack frame while the package holds a pointer to it. A package must not be
    // kept beyond this call.
    U2B2_XJ_IO48TILE_RUN_CACHE run;
    // Gathered once for the tile, so the register routines find a pad by atom id without going to
    // the property table for each atom.
    run.m_pads = tile_pad_indices(tile);
    package.m_run = &run;
    for (const auto* it : tile->child_entries()) {
        const U2B2_CONFIG* child = it->second;
        // The chip's instance decides which routine a child goes to, not the child's name in the
        // record. Children of other types are passed over without an error.
        const BCM_SYMBOL type = block_type_of(package, child);
        if (type == s.io_lane_ddr_wrapper)
            port_map_io_12_lane_ddr_wrapper(package, child);
        else if (type == s.io_lane_lvds_wrapper)
            port_map_io_12_lane_lvds_wrapper(package, child);
        else if (type == s.io_center && !child->is_empty())
            port_map_io_center(package, child);
    }
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_io_12_lane_ddr_wrapper(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                             const U2B2_CONFIG* config) {
    const SYMBOLS& s = symbols();
    // Only lanes are looked for under this wrapper. The LVDS wrapper below takes serializer blocks
    // as well.
    for (const auto* it : config->child_entries())
        if (block_type_of(package, it->second) == s.io_12_lane_type) port_map_io_12_lane(package, it->second);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_io_12_lane_lvds_wrapper(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                              const U2B2_CONFIG* config) {
    const SYMBOLS& s = symbols();
    for (const auto* it : config->child_entries()) {
        const BCM_SYMBOL type = block_type_of(package, it->second);
        // A lane is entered even when it holds no atoms, because its children still have to be
        // walked. A serializer without atoms has nothing to map and is skipped.
        if (type == s.io_12_lane_type)
            port_map_io_12_lane(package, it->second);
        else if (type == s.io_serdes_dpa_type && !it->second->is_empty())
            port_map_io_serdes_dpa(package, it->second);
    }
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_io_12_lane(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                 const U2B2_CONFIG* config) {
    const SYMBOLS& s = symbols();
    // Guards only the lane's own atom. The register children below are walked either way, so a
    // lane that is used just for its GPIO registers still gets them mapped.
    if (!config->is_empty()) {
        U2B2_XJ_IO48TILE_PORT_INFO info;
        info.m_port_map_db = package.m_port_map_db;
        info.m_device = package.m_chip->get_device();
        info.m_block_path = block_path(package, config);
        info.m_top_level = package.m_top_level;
        // Each atom is checked to be an io_12_lane. The node left in info afterwards, the last one
        // visited, is the one mapped.
        for (unsigned atom : *config) {
            NODE_PTR node = node_of(package.m_netlist, atom);
            if (node->get_basic_type() != s.io_12_lane)
                VX_INTERNAL_ERRORF("io_12_lane has unknown atom %s", node->get_basic_type().cname());
            info.m_node = node;
        }
        // The lane number goes into the formatted port names. It is read only here, where the
        // record is known to hold an atom.
        const int lane = config->properties().get_int32(s.io_lane_idx);
        map_block_terms(IO48_LANE, info, 0, lane, false);
    }
    // The package is handed on unchanged, so the registers below share the run's pad list and tile
    // path.
    for (const auto* it : config->child_entries())
        if (block_type_of(package, it->second) == s.io_ioereg_top) port_map_io_ioereg(package, it->second);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_io_serdes_dpa(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                    const U2B2_CONFIG* config) {
    const SYMBOLS& s = symbols();
    U2B2_XJ_IO48TILE_PORT_INFO info;
    info.m_port_map_db = package.m_port_map_db;
    info.m_device = package.m_chip->get_device();
    info.m_block_path = block_path(package, config);
    info.m_top_level = package.m_top_level;
    // As in the lane routine, an atom of another type is an internal error and the last node
    // visited is mapped.
    for (unsigned atom : *config) {
        NODE_PTR node = node_of(package.m_netlist, atom);
        if (node->get_basic_type() != s.io_serdes_dpa)
            VX_INTERNAL_ERRORF("io_serdes_dpa has unknown atom %s", node->get_basic_type().cname());
        info.m_node = node;
    }
    // Without an atom there is no node whose terms could be walked, and the block's index and mode
    // are not read.
    if (!info.m_node.get()) return;
    const int idx = config->properties().get_int32(s.serdes_dpa_index);
    // Any mode other than tx_mode counts as not transmitting. The flag ends up as the 1 or 0 of
    // names that take IO48_ARGS_TX.
    const bool tx = config->properties().get_symbol(s.mode) == s.tx_mode;
    map_block_terms(IO48_SERDES, info, idx, 0, tx);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_iopll(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                            const U2B2_CONFIG* config) {
    const SYMBOLS& s = symbols();
    const BCM_HPATH* path = block_path(package, config);
    for (unsigned atom : *config) {
        NODE_PTR node = node_of(package.m_netlist, atom);
        // Unlike in the lane and serializer routines, atoms of other types are passed over here,
        // and each iopll atom gets its own info and its own walk.
        if (node->get_basic_type() != s.iopll) continue;
        U2B2_XJ_IO48TILE_PORT_INFO info;
        info.m_port_map_db = package.m_port_map_db;
        info.m_device = package.m_chip->get_device();
        info.m_block_path = path;
        info.m_top_level = package.m_top_level;
        info.m_node = node;
        // Index, lane and tx are all zero for a PLL, so only the term index can vary the names of
        // its ports.
        map_block_terms(IO48_IOPLL, info, 0, 0, false);
    }
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_block_terms(int block, const U2B2_XJ_IO48TILE_PORT_INFO& info,
                                                             int idx, int lane, bool tx) {
    // The walk below goes over the node's terms, not the table. Each term in use looks up its row
    // by direction and type, and the row's cell for the map being built says whether to map it,
    // unmap it or leave it alone.
    const ROW_SYMBOLS& rs = row_symbols();
    // Used only in the texts for unknown ports. A PLL does not reach them, since it skips terms
    // without a row, so two names are enough.
    const char* name = block == IO48_SERDES ? "serdes_dpa" : "io_12_lane";
    // The first row with the same block, direction and type wins. A second row for the same three
    // would have no effect.
    auto find_row = [&](bool input, const VSYM& type) -> const IO48_BLOCK_ROW* {
        for (int r = 0; r < k_io48_block_row_count; ++r) {
            const IO48_BLOCK_ROW& row = k_io48_block_rows[r];
            if (row.block == block && row.input == input && rs.block[r] == type) return &row;
        }
        return nullptr;
    };
    // The arguments of a port name for the term index i.
    auto args = [&](IO48_ARGS code, int i, int* a, int* b) {
        *a = *b = 0;
        // Codes that set one number leave the other at 0, and a name without a placeholder for it
        // ignores it.
        switch (code) {
            case IO48_ARGS_NONE: break;
            case IO48_ARGS_IDX:
            // Gives the same number as IO48_ARGS_IDX. The limit of 12 is applied in the cell
            // lambda before this is called.
            case IO48_ARGS_IDX_BELOW_12: *a = idx; break;
            case IO48_ARGS_I: *a = i; break;
            case IO48_ARGS_IDX_I: *a = idx, *b = i; break;
            case IO48_ARGS_LANE: *a = lane; break;
            case IO48_ARGS_LANE_I: *a = lane, *b = i; break;
            // Term index 3 gives 6.
            case IO48_ARGS_TWO_I: *a = 2 * i; break;
            // Splits a flat term index into a pin of the tile, 12 to a lane, and one of 8 bits.
            // Lane 2 with index 13 gives pin 12 * 2 + 13 / 8 = 25 and bit 13 % 8 = 5.
            case IO48_ARGS_PB8: *a = 12 * lane + i / 8, *b = i % 8; break;
            // The same split with 4 bits to a pin: lane 1 with index 6 gives pin 12 + 1 = 13 and
            // bit 2.
            case IO48_ARGS_PB4: *a = 12 * lane + i / 4, *b = i % 4; break;
            case IO48_ARGS_TX: *a = tx ? 1 : 0; break;
        }
    };
    // The action of a row's cell of the map being built: true when the term
    // is mapped to `port`, false when it is unmapped or left alone.
    auto cell = [&](const IO48_BLOCK_ROW& row, int i, BCM_SYMBOL* port, bool* unmap) {
        const IO48_BLOCK_CELL& c = info.m_top_level ? row.top : row.timing;
        *unmap = c.action == IO48_ACTION_UNMAP;
        // Reached with the unmap flag already set, so the caller can tell a row that unmaps from
        // one that does nothing.
        if (c.action != IO48_ACTION_MAP) return false;
        // The action is known to be a map here, so the unmap flag is false. For a block index of
        // 12 or more the term is neither mapped nor unmapped.
        if (c.args == IO48_ARGS_IDX_BELOW_12 && idx >= 12) return false;
        int a = 0, b = 0;
        args(c.args, i, &a, &b);
        *port = formatted_symbol(c.name, a, b);
        // Given only in the timing map, and only for a term that is really being mapped, since the
        // cases that return early have left by now.
        if (!info.m_top_level && row.warning) u2b2_netlist_debug("%s", row.warning);
        return true;
    };
    const NODE_PTR& node = info.m_node;
    for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
        ITERM_PTR term = it->get();
        // Inputs that nothing drives get no entry, and they are passed over before the row lookup,
        // so an unused input of an unknown type raises no error.
        if (!term.get() || !term->is_connected()) continue;
        const IO48_BLOCK_ROW* row = find_row(true, term->get_type());
        if (!row) {
            // The table need not list each PLL port. For lanes and serializers a connected port
            // without a row is an internal error.
            if (block == IO48_IOPLL) continue;
            VX_INTERNAL_ERRORF("Unknown %s iport %s", name, term->get_type().cname());
        }
        BCM_SYMBOL port;
        bool unmap = false;
        // The term index fills the placeholders, so one row serves a whole bus.
        if (cell(*row, term->get_index(), &port, &unmap))
            map_iterm(info, term, port);
        else if (unmap)
            unmap_iterm(info, term, true);
    }
    for (auto it = node->oterm_begin(), end = node->oterm_end(); it->not_equal(*end); it->next()) {
        OTERM_PTR term = it->get();
        // An output counts as used when it has fanout, where an input counts when it is connected.
        if (!term.get() || !term->has_fanout()) continue;
        const IO48_BLOCK_ROW* row = find_row(false, term->get_type());
        if (!row) {
            if (block == IO48_IOPLL) continue;
            VX_INTERNAL_ERRORF("Unknown %s oport %s", name, term->get_type().cname());
        }
        BCM_SYMBOL port;
        bool unmap = false;
        if (cell(*row, term->get_index(), &port, &unmap))
            map_oterm(info, term, port);
        else if (unmap)
            unmap_oterm(info, term, true);
    }
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_io_center(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                const U2B2_CONFIG* config) {
    const SYMBOLS& s = symbols();
    for (const auto* it : config->child_entries()) {
        // Comes before the type lookup, so the chip is not asked about records that have nothing
        // to map.
        if (it->second->is_empty()) continue;
        if (block_type_of(package, it->second) == s.pm_iopll) port_map_iopll(package, it->second);
    }
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_io_ioereg(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                const U2B2_CONFIG* config) {
    const SYMBOLS& s = symbols();
    for (const auto* it : config->child_entries()) {
        if (block_type_of(package, it->second) != s.io_gpio_wrapper) continue;
        // The register record is fetched by name and has to exist: a wrapper without one stops at
        // the assertion below.
        const U2B2_CONFIG* gpio_reg = it->second->get_child(s.gpio_reg);
        VX_ASSERT_TEXT(gpio_reg != NULL, "io_gpio_reg_config != NULL");
        port_map_io_gpio_reg(package, gpio_reg);
    }
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_io_gpio_reg(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                  const U2B2_CONFIG* config) {
    const SYMBOLS& s = symbols();
    // The children's records are asked for one after another below: their
    // loads are started together first.
    for (const auto* it : config->child_entries()) __builtin_prefetch(it->second);
    for (const auto* it : config->child_entries()) {
        if (it->second->is_empty()) continue;
        // Looked up only for children with atoms. Children of other types are ignored.
        const BCM_SYMBOL type = block_type_of(package, it->second);
        if (type == s.io_gpio_ireg)
            port_map_io_gpio_ireg(package, it->second);
        else if (type == s.io_gpio_oreg)
            port_map_io_gpio_oreg(package, it->second);
        else if (type == s.io_gpio_ereg)
            port_map_io_gpio_ereg(package, it->second);
    }
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_io_gpio_oreg(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                   const U2B2_CONFIG* config) {
    // The register code selects both the table rows and the mode checks, so the three registers
    // can share one routine.
    port_map_gpio_register(IO48_OREG, package, config);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_io_gpio_ireg(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                   const U2B2_CONFIG* config) {
    port_map_gpio_register(IO48_IREG, package, config);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_io_gpio_ereg(U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                   const U2B2_CONFIG* config) {
    port_map_gpio_register(IO48_EREG, package, config);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::port_map_gpio_register(int reg, U2B2_XJ_IO48TILE_PORT_PACKAGE package,
                                                                    const U2B2_CONFIG* config) {
    const SYMBOLS& s = symbols();
    const ROW_SYMBOLS& rs = row_symbols();
    // The tile's table is needed only as the fallback for pad indices. The modes and rates come
    // from the register's own record.
    const VSYM_PROPERTY_TABLE& tile_properties = package.m_tile_config->properties();
    const VSYM_PROPERTY_TABLE& properties = config->properties();
    const BCM_HPATH* path = block_path(package, config);
    // The record's mode and reset modes, kept on it while its table is
    // unwritten.
    const U2B2_CONFIG::KEPT_SYMBOLS* kept = config->find_kept_symbols();
    // The names are compared as well as the presence, because the positions 0, 1 and 2 are read
    // without names below. Three symbols kept under other names, or in another order, are
    // replaced.
    if (!kept || (*kept)[0].first != s.mode || (*kept)[1].first != s.sync_mode ||
        (*kept)[2].first != s.async_mode) {
        config->keep_symbols({{{s.mode, properties.get_symbol(s.mode)},
                               {s.sync_mode, properties.get_symbol(s.sync_mode)},
                               {s.async_mode, properties.get_symbol(s.async_mode)}}});
        // Fetched again so that the pointer refers to what the record now holds.
        kept = config->find_kept_symbols();
    }
    const VSYM mode = (*kept)[0].second;
    const VSYM sync_mode = (*kept)[1].second;
    const VSYM async_mode = (*kept)[2].second;
    // Read where they matter: the delay chain for a combinational mode, the
    // rate for a DDIO output.
    const bool combi_no_delay = mode == s.combi_mode && !properties.get_bool(s.has_delay_chain);
    // Reads the property on demand. It is called only for DDIO outputs, so other atoms do not
    // depend on it.
    auto fr_hr_of = [&]() { return properties.get_symbol(s.fr_hr); };
    const VSYM ddio_out = s.ddio_out, ddio_in = s.ddio_in, ff = s.ff;
    // Whether each row condition holds for this register record (they read
    // only the record's properties).
    bool holds[IO48_COND_HAS_PORT + 1];
    // The array has no initial values, so each condition a row can carry must be set here. Its
    // size rests on IO48_COND_HAS_PORT being the last one: a new condition belongs before it and
    // needs its own line below.
    holds[IO48_COND_ALWAYS] = true;
    // Whether the port exists depends on the atom, so the condition passes here and is tested in
    // the row loop, once the term has been fetched.
    holds[IO48_COND_HAS_PORT] = true;
    holds[IO48_COND_COMBI_NO_DELAY] = combi_no_delay;
    // The exact opposite of the condition above, so for each register record one of the two kinds
    // of row applies.
    holds[IO48_COND_OTHERWISE] = !combi_no_delay;
    // Clear and preset both count as a reset. A register in clear mode therefore satisfies this
    // condition and the clear one, and rows of both kinds apply.
    holds[IO48_COND_ASYNC_RESET] = async_mode == s.clear || async_mode == s.preset;
    holds[IO48_COND_SYNC_RESET] = sync_mode == s.clear || sync_mode == s.preset;
    holds[IO48_COND_ASYNC_CLEAR] = async_mode == s.clear;
    holds[IO48_COND_ASYNC_PRESET] = async_mode == s.preset;
    holds[IO48_COND_SYNC_CLEAR] = sync_mode == s.clear;
    holds[IO48_COND_SYNC_PRESET] = sync_mode == s.preset;
    holds[IO48_COND_REG_MODE] = mode == s.reg_mode;
    holds[IO48_COND_NOT_REG_MODE] = mode != s.reg_mode;

    for (unsigned atom : *config) {
        U2B2_XJ_IO48TILE_PORT_INFO info;
        info.m_port_map_db = package.m_port_map_db;
        info.m_device = package.m_chip->get_device();
        info.m_block_path = path;
        info.m_top_level = package.m_top_level;
        info.m_node = node_of(package.m_netlist, atom);
        const VSYM type = info.m_node->get_basic_type();
        const std::vector<ROW_SYMBOLS::TYPE_ROWS::KEY>* type_rows = nullptr;
        // A type appears once per register in this list, so at most one entry matches.
        for (const ROW_SYMBOLS::TYPE_ROWS& t : rs.by_register[reg])
            if (t.type == type) type_rows = &t.keys;
        // An atom type without rows in this register is left out before any pad lookup or mode
        // check, so it cannot raise either error.
        if (!type_rows) continue;

        auto fetch_pad = [&]() {
            int32_t pad_idx = -1;
            // The run's list answers first. The tile's property table is asked only when the list
            // has no entry for this atom.
            if (!run_pad_idx(package, atom, pad_idx)) pad_idx = get_pad_idx(atom, tile_properties);
            // Whichever way it was found, a missing pad index stops here and does not end up as -1
            // in a port name.
            VX_ASSERT_TEXT(pad_idx != -1, "pad_idx != -1");
            return pad_idx;
        };
        // The two properties hold atom ids, not flags. With hr_ddio_hi at 70, atom 70 is the high
        // half. The id is cast because the property is a signed 32-bit value.
        auto is_hi = [&]() { return properties.get_int32(s.hr_ddio_hi) == static_cast<int32_t>(atom); };
        auto is_lo = [&]() { return properties.get_int32(s.hr_ddio_lo) == static_cast<int32_t>(atom); };
        int pad_idx = -1;
        // Left as it is for atoms other than DDIO, which then get only the rows marked for no case
        // or for all cases.
        IO48_GPIO_CASE rate_case = IO48_CASE_NONE;
        if (reg == IO48_OREG) {
            if (type == ddio_out) {
                pad_idx = fetch_pad();
                const VSYM fr_hr = fr_hr_of();
                VX_ASSERT_TEXT(mode == s.ddr_mode, "mode_symbol == DDR_MODE");
                VX_ASSERT_TEXT(fr_hr == s.full_rate || fr_hr == s.half_rate, "fr_hr_symbol == HALF_RATE");
                // Full rate has a single case and does not look at the halves. At half rate the
                // high half is tested first, then the low one, and an atom that is neither takes
                // the OTHER rows.
                rate_case = fr_hr == s.full_rate
                                ? IO48_CASE_FULL_RATE
                                : (is_hi() ? IO48_CASE_HALF_RATE_HI
                                           : (is_lo() ? IO48_CASE_HALF_RATE_LO : IO48_CASE_HALF_RATE_OTHER));
            } else if (type == ff) {
                // In the output register a plain flip-flop belongs to single data rate, as a DDIO
                // output belongs to ddr_mode above.
                VX_ASSERT_TEXT(mode == s.sdr_mode, "mode_symbol == SDR_MODE");
                pad_idx = fetch_pad();
            } else if (type == s.io_obuf) {
                pad_idx = fetch_pad();
            }
        } else if (reg == IO48_IREG) {
            if (type == ddio_in) {
                // In register mode a DDIO input gets no entries at all. This has to come before
                // the assertion on the mode, which would otherwise fail for it.
                if (mode == s.reg_mode) continue;
                pad_idx = fetch_pad();
                VX_ASSERT_TEXT(mode == s.fr_mode || mode == s.hr_mode, "mode_symbol == HR_MODE");
                // Chosen as for the DDIO output: one case at full rate, otherwise by whether the
                // atom is named as the high or the low half.
                rate_case = mode == s.fr_mode
                                ? IO48_CASE_FR_MODE
                                : (is_hi() ? IO48_CASE_HR_MODE_HI
                                           : (is_lo() ? IO48_CASE_HR_MODE_LO : IO48_CASE_HR_MODE_OTHER));
            } else if (type == ff) {
                // The counterpart of the skip above: in the input register a flip-flop occurs only
                // in the mode in which the DDIO inputs are passed over.
                VX_ASSERT_TEXT(mode == s.reg_mode, "mode_symbol == REG_MODE");
                pad_idx = fetch_pad();
            } else if (type == s.io_ibuf) {
                pad_idx = fetch_pad();
            }
        } else {
            // Here each atom type that has rows needs a pad, so it is fetched before the type is
            // looked at.
            pad_idx = fetch_pad();
            if (type == ddio_out) {
                // Only checks: the rate case stays at none for the output-enable register, so its
                // rows are not divided by rate.
                VX_ASSERT_TEXT(mode == s.reg_dly_mode, "mode_symbol == REG_DLY_MODE");
                VX_ASSERT_TEXT(fr_hr_of() == s.half_rate, "fr_hr_symbol == HALF_RATE");
            }
        }

        // The rows of the atom's case whose condition holds, in table order,
        // gathered without a branch per row.
        const ROW_SYMBOLS::TYPE_ROWS::KEY* applying[k_io48_gpio_row_count];
        std::size_t count = 0;
        for (const ROW_SYMBOLS::TYPE_ROWS::KEY& key : *type_rows) {
            const bool in_case =
                key.rate_case == IO48_CASE_NONE || key.rate_case == IO48_CASE_ALL || key.rate_case == rate_case;
            // Each key is written to the next free slot, but the count moves on only if the key
            // applies, so a rejected key is overwritten by the next. With keys no, yes, no, slot 0
            // holds the first and then the second, and the count ends at 1. The count cannot
            // exceed the number of keys already seen, so the array is large enough.
            applying[count] = &key;
            // A plain & of two bools evaluates both sides, which keeps the loop free of a branch.
            // Using && could bring one back.
            count += static_cast<std::size_t>(in_case & holds[key.cond]);
        }
        // The table row itself is read only for its texts.
        for (std::size_t k = 0; k < count; ++k) {
            const ROW_SYMBOLS::TYPE_ROWS::KEY& key = *applying[k];
            const int r = key.row;
            const IO48_CELL_KIND kind = package.m_top_level ? key.top_kind : key.timing_kind;
            // Only one of the two is filled, by the direction of the row, and the other stays
            // null.
            ITERM_PTR iterm;
            OTERM_PTR oterm;
            if (key.input)
                iterm = info.m_node->get_iterm_by_type(key.port, 0);
            else
                oterm = info.m_node->get_oterm_by_type(key.port, 0);
            const bool present = key.input ? iterm.get() != nullptr : oterm.get() != nullptr;
            // For these rows an absent port is normal. It has to be passed over before the error
            // for missing ports below.
            if (key.cond == IO48_COND_HAS_PORT && !present) continue;
            // Rows that ask for a connection are dropped when the port is absent, and also when an
            // input is unconnected or an output has no fanout.
            if (key.connected && !(key.input ? present && iterm->is_connected() : present && oterm->has_fanout()))
                continue;
            // Also ahead of the missing-port error, so a row that does nothing in this map does
            // not complain about its port.
            if (kind == IO48_CELL_NOTHING) continue;
            // Raised only for rows that carry a text for it. For a row without one, the assertion
            // in the map or unmap helper catches the null term.
            if (!present && k_io48_gpio_rows[r].missing) VX_INTERNAL_ERROR(k_io48_gpio_rows[r].missing);
            if (kind == IO48_CELL_UNMAPPED) {
                if (key.input)
                    unmap_iterm(info, iterm, package.m_top_level);
                else
                    unmap_oterm(info, oterm, package.m_top_level);
            } else if (kind == IO48_CELL_PORT) {
                // The port sits on the path in info, which is the block's own in the timing map
                // and the tile's in the top-level map.
                const BCM_SYMBOL port = gpio_port_symbol(r, package.m_top_level, pad_idx);
                if (key.input)
                    map_iterm(info, iterm, port);
                else
                    map_oterm(info, oterm, port);
            } else {
                // The remaining kind names a port of a child block. The row gives the child's name
                // and a port name that is used as it stands, without the pad index.
                const IO48_GPIO_CELL& c = package.m_top_level ? k_io48_gpio_rows[r].top : k_io48_gpio_rows[r].timing;
                const U2B2_CONFIG* child = config->get_child(text_symbol(c.child));
                // The text is chosen from the child's name, so the error tells which block the
                // record lacks.
                if (!child) VX_INTERNAL_ERROR(child_error(c.child));
                if (key.input)
                    map_iterm_gpio_internal(info, child, ITERM_SYMBOL(key.port), text_symbol(c.name));
                else
                    map_oterm_gpio_internal(info, child, OTERM_SYMBOL(key.port), text_symbol(c.name));
            }
        }
    }
}

// ---- record helpers ---------------------------------------------------------------------

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_iterm(const U2B2_XJ_IO48TILE_PORT_INFO& info,
                                                       const ITERM_PTR& iterm, BCM_SYMBOL port) const {
    // The other map_iterm overloads end up in this one, so this check covers their null terms as
    // well.
    VX_ASSERT_TEXT(iterm.get() != nullptr, "!iterm.is_null()");
    // The database key is the atom id with the term's type and index. Building it the same way in
    // the map, unmap and rpi_map code is what lets one find the entry of another.
    const U2B2_LOGICAL_PORT logical(info.m_node->get_id(), iterm->get_type(), iterm->get_index());
    // The device turns path and port name into an id, and the run's map kind decides which of the
    // two maps receives it.
    info.m_port_map_db->map(logical, info.m_device->get_port_id(info.m_block_path, port),
                            info.m_top_level ? TOP_LEVEL : TIMING);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_oterm(const U2B2_XJ_IO48TILE_PORT_INFO& info,
                                                       const OTERM_PTR& oterm, BCM_SYMBOL port) const {
    VX_ASSERT_TEXT(oterm.get() != nullptr, "!oterm.is_null()");
    const U2B2_LOGICAL_PORT logical(info.m_node->get_id(), oterm->get_type(), oterm->get_index());
    info.m_port_map_db->map(logical, info.m_device->get_port_id(info.m_block_path, port),
                            info.m_top_level ? TOP_LEVEL : TIMING);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_iterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, ITERM_SYMBOL type,
                                                       BCM_SYMBOL port) const {
    // Takes the term with index 0 of the type. If the node has none, the null is caught by the
    // assertion in the overload called.
    map_iterm(info, info.m_node->get_iterm_by_type(type, 0), port);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_oterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, OTERM_SYMBOL type,
                                                       BCM_SYMBOL port) const {
    map_oterm(info, info.m_node->get_oterm_by_type(type, 0), port);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_iterm(const U2B2_XJ_IO48TILE_PORT_INFO& info,
                                                       const ITERM_PTR& iterm, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    // The text is made here because the variable arguments can be read only in the function that
    // received them. It is cut at 127 characters by format_text.
    const std::string text = format_text(format, args);
    va_end(args);
    map_iterm(info, iterm, BCM_SYMBOL(text));
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_oterm(const U2B2_XJ_IO48TILE_PORT_INFO& info,
                                                       const OTERM_PTR& oterm, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    const std::string text = format_text(format, args);
    va_end(args);
    map_oterm(info, oterm, BCM_SYMBOL(text));
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_iterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, ITERM_SYMBOL type,
                                                       const char* format, ...) const {
    va_list args;
    va_start(args, format);
    const std::string text = format_text(format, args);
    va_end(args);
    // Goes on to the overload that looks up the term by type, which in turn calls the one taking a
    // term.
    map_iterm(info, type, BCM_SYMBOL(text));
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_oterm(const U2B2_XJ_IO48TILE_PORT_INFO& info, OTERM_SYMBOL type,
                                                       const char* format, ...) const {
    va_list args;
    va_start(args, format);
    const std::string text = format_text(format, args);
    va_end(args);
    map_oterm(info, type, BCM_SYMBOL(text));
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_iterm_gpio_internal(const U2B2_XJ_IO48TILE_PORT_INFO& info,
                                                                     const U2B2_CONFIG* config, ITERM_SYMBOL type,
                                                                     BCM_SYMBOL port) const {
    U2B2_XJ_IO48TILE_PORT_INFO below;
    below.m_port_map_db = info.m_port_map_db;
    below.m_device = info.m_device;
    // The port is looked up on the child record's own path, in both map kinds, and not on the
    // block path in info. The logical side remains the atom in info.
    below.m_block_path = static_cast<const BCM_HPATH*>(config->get_hpath());
    below.m_top_level = info.m_top_level;
    ITERM_PTR iterm = info.m_node->get_iterm_by_type(type, 0);
    VX_ASSERT_TEXT(iterm.get() != nullptr, "!iterm.is_null()");
    const U2B2_LOGICAL_PORT logical(info.m_node->get_id(), iterm->get_type(), iterm->get_index());
    info.m_port_map_db->map(logical, info.m_device->get_port_id(below.m_block_path, port),
                            info.m_top_level ? TOP_LEVEL : TIMING);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::map_oterm_gpio_internal(const U2B2_XJ_IO48TILE_PORT_INFO& info,
                                                                     const U2B2_CONFIG* config, OTERM_SYMBOL type,
                                                                     BCM_SYMBOL port) const {
    OTERM_PTR oterm = info.m_node->get_oterm_by_type(type, 0);
    VX_ASSERT_TEXT(oterm.get() != nullptr, "!oterm.is_null()");
    const U2B2_LOGICAL_PORT logical(info.m_node->get_id(), oterm->get_type(), oterm->get_index());
    // As for inputs, the physical port lies on the child's path while the atom and the map kind
    // come from info.
    info.m_port_map_db->map(logical,
                            info.m_device->get_port_id(static_cast<const BCM_HPATH*>(config->get_hpath()), port),
                            info.m_top_level ? TOP_LEVEL : TIMING);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::unmap_iterm(const U2B2_XJ_IO48TILE_PORT_INFO& info,
                                                         const ITERM_PTR& iterm, bool top_level) const {
    VX_ASSERT_TEXT(iterm.get() != nullptr, "!iterm.is_null()");
    const U2B2_LOGICAL_PORT logical(info.m_node->get_id(), iterm->get_type(), iterm->get_index());
    // The map to clear is chosen by the argument, not by info.m_top_level, so the caller decides
    // whether unmap or timing_unmap is used.
    if (top_level)
        info.m_port_map_db->unmap(logical);
    else
        info.m_port_map_db->timing_unmap(logical);
}

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::unmap_oterm(const U2B2_XJ_IO48TILE_PORT_INFO& info,
                                                         const OTERM_PTR& oterm, bool top_level) const {
    VX_ASSERT_TEXT(oterm.get() != nullptr, "!oterm.is_null()");
    const U2B2_LOGICAL_PORT logical(info.m_node->get_id(), oterm->get_type(), oterm->get_index());
    if (top_level)
        info.m_port_map_db->unmap(logical);
    else
        info.m_port_map_db->timing_unmap(logical);
}

// ---- inversion bits ---------------------------------------------------------------------

void U2B2_XJ_IO48TILE_CONFIG_CREATOR_MODULE::rpi_map(const U2B2_PORT_MAP_DB* db, const U2B2_CONFIG* tile,
                                                     DBCM_CHIP* chip) {
    // As in port_map, this comes before the netlist is asked for, so an empty tile needs no
    // bridge.
    if (tile->is_empty()) return;
    NETLIST* netlist = atom_netlist_of(tile);
    for (unsigned atom : *tile) {
        const NODE_PTR node = node_of(netlist, atom);
        // Only inputs are visited. Outputs get no inversion setting here.
        for (auto it = node->iterm_begin(), end = node->iterm_end(); it->not_equal(*end); it->next()) {
            const ITERM_PTR term = it->get();
            if (!term.get() || !term->is_connected()) continue;
            const U2B2_LOGICAL_PORT logical(atom, term->get_type(), term->get_index());
            const U2B2_PORT_MAP_DB::ID_VECTOR& ids = db->get(logical, TOP_LEVEL);
            // The setting needs one definite port. A term without an entry has none, and one
            // mapped to several ports gives no single choice, so both are left alone. The entries
            // are those of the top-level map, which must have been filled before.
            if (ids.size() == 1) set_rpi_for_iterm(node, term, ids[0], chip);
        }
    }
}
