// The profile dies of the served base families: per tile the routing
// elements of the family's profile rows (sources, local lines, wires, LAB
// lines, periphery and clock types), wired so that paths run from block
// outputs through wires to LAB lines; LABs (composite, with their family's
// sub-blocks), IO blocks on the border and two-tile MAC blocks.
#include <algorithm>

#include "dygr_leim_aliases_auto.h"
#include "dygr_profile_dies_auto.h"
#include "routinggraph_tables.h"

namespace {

enum TILE_KIND { TILE_IO, TILE_LAB, TILE_MAC, TILE_MAC_COVER };

const DYGR_PROFILE_FAMILY_ROW* family_row(int base_family) {
    for (const DYGR_PROFILE_FAMILY_ROW& row : DYGR_PROFILE_FAMILIES)
        if (row.family == base_family) return &row;
    return nullptr;
}

bool composite_io(int family) {
    return family == 14 || family == 42 || family == 44 || family == 48 || family == 50 || family == 51;
}

struct BUILD {
    const DYGR_PROFILE_FAMILY_ROW* family;
    DYGR_DIE_TABLES t;
    std::vector<TILE_KIND> tiles;
    // Per profile row and tile, the first element index (or -1).
    std::vector<std::vector<int>> first;
    std::vector<const DYGR_PROFILE_ELEMENT_ROW*> rows;

    TILE_KIND tile(int x, int y) const { return tiles[static_cast<std::size_t>(x) + static_cast<std::size_t>(t.nx) * y]; }
    int at(std::size_t row, int x, int y) const {
        if (x < 0 || y < 0 || x >= t.nx || y >= t.ny) return -1;
        return first[row][static_cast<std::size_t>(x) + static_cast<std::size_t>(t.nx) * y];
    }
    // Element k (modulo the count) of a row at a tile; -1 when the row has none there.
    int element(std::size_t row, int x, int y, int k) const {
        const int base = at(row, x, y);
        return base < 0 ? -1 : base + k % rows[row]->per_tile;
    }
};

void add_edge(DYGR_DIE_TABLES::ELEMENT& from, int target, const DYGR_DIE_TABLES& t) {
    if (target < 0 || from.edges.size() >= 250) return;
    DYGR_DIE_TABLES::EDGE edge;
    edge.target = static_cast<unsigned>(target);
    const std::size_t drivers = std::max<std::size_t>(1, t.elements[static_cast<std::size_t>(target)].drivers.size());
    edge.idriver = static_cast<int>(from.edges.size() % drivers);
    edge.load_pos = static_cast<int>((from.index + from.edges.size()) % static_cast<std::size_t>(from.length + 1));
    from.edges.push_back(edge);
}

// The length a wire driven at a tile keeps: wires run right or up along the
// core's rows and columns and end at its last column or row at the latest
// (0: no wire there).
int fitted_length(const DYGR_PROFILE_ELEMENT_ROW& row, int x, int y, int nx, int ny) {
    if (row.direction == 1 || row.direction == 2) return y >= 1 && y <= ny - 2 ? std::min(row.length, nx - 2 - x) : 0;
    if (row.direction == 3 || row.direction == 4) return x >= 1 && x <= nx - 2 ? std::min(row.length, ny - 2 - y) : 0;
    return row.length;
}

bool placed_at(const DYGR_PROFILE_ELEMENT_ROW& row, TILE_KIND kind, int x, int y, int nx, int ny) {
    switch (row.role) {
    // A wire that would have no length at the border is not there.
    // The IO tiles have none: their sources drive the wires of the core tile inward.
    case DYGR_PROFILE_ROLE_WIRE: return kind != TILE_IO && fitted_length(row, x, y, nx, ny) >= 1;
    // Receiver outputs lie two rows above the block they come from.
    case DYGR_PROFILE_ROLE_IO_SOURCE: return kind == TILE_IO && (row.element != DEV_ELEMENT_IQPCSRXOUT || y >= 2);
    case DYGR_PROFILE_ROLE_IO_SINK: return kind == TILE_IO;
    case DYGR_PROFILE_ROLE_CLOCK: return kind == TILE_LAB && y % 16 == 8;
    // A clock leaf lies within reach of a clock row (a die too small for one has none).
    case DYGR_PROFILE_ROLE_CLOCK_LEAF:
        if (kind != TILE_LAB) return false;
        for (int c = 8; c <= ny - 2; c += 16)
            if (y >= c - 8 && y < c + 8) return true;
        return false;
    default: return kind == TILE_LAB;
    }
}

void add_block_types(BUILD& b) {
    const int f = b.family->family;
    const int les = b.family->les_per_lab;
    using BT = DYGR_DIE_TABLES::BLOCK_TYPE;
    auto simple = [&](int type, std::vector<int> impls, std::vector<DYGR_DIE_TABLES::PORT> ports) {
        BT bt;
        bt.type = static_cast<DEV_ELEMENT_ENUM>(type);
        for (int i : impls) {
            DYGR_DIE_TABLES::IMPL impl;
            impl.impl = i;
            impl.ports = ports;
            bt.impls.push_back(impl);
        }
        b.t.block_types.push_back(bt);
    };
    BT lab;
    lab.type = DEV_ELEMENT_LAB;
    lab.composite = true;
    DYGR_DIE_TABLES::IMPL lab_impl;
    lab_impl.impl = 390;
    lab_impl.ports = {{0, 15}, {0, 17}, {1, 10}};
    for (int k = 0; k < les; ++k) {
        if (f == 56) {
            lab_impl.subblocks.push_back({DEV_ELEMENT_LE, 1, 0, 0, 2 * k});
        } else if (f == 6 || f == 15) {
            lab_impl.subblocks.push_back({DEV_ELEMENT_LE_FF, 1, 0, 0, 2 * k});
            lab_impl.subblocks.push_back({DEV_ELEMENT_LE_COMB, 1, 0, 0, 2 * k + 1});
        } else {
            lab_impl.subblocks.push_back({DEV_ELEMENT_FF, 390, 0, 0, 2 * k});
            lab_impl.subblocks.push_back({DEV_ELEMENT_LE_COMB, 1, 0, 0, 2 * k + 1});
        }
    }
    lab.impls.push_back(lab_impl);
    b.t.block_types.push_back(lab);
    // The logic cells take every LAB data input (A .. F0), so each one can be measured apart.
    const std::vector<DYGR_DIE_TABLES::PORT> data_inputs = {{0, 12}, {0, 13}, {0, 14}, {0, 15}, {0, 16}, {0, 17}};
    auto cell_ports = [&data_inputs](int output) {
        std::vector<DYGR_DIE_TABLES::PORT> ports = data_inputs;
        ports.push_back({1, output});
        return ports;
    };
    if (f == 56) {
        simple(7, {1}, cell_ports(10));
    } else if (f == 6 || f == 15) {
        simple(509, {1}, {{0, 19}, {1, 10}});
        simple(508, {1}, cell_ports(9));
    } else {
        simple(596, {390, 394}, {{0, 19}, {1, 10}});
        simple(508, {1}, cell_ports(9));
    }
    // The families whose LABs are built of LE_COMB cells but whose LAB input
    // measurements name the whole logic cell LE list that type too (no block
    // is of it: the LAB's sink stays its LE_COMB).
    if (f != 14 && f != 15 && f != 44 && f != 56) simple(7, {1}, cell_ports(9));
    if (composite_io(f)) {
        BT io;
        io.type = DEV_ELEMENT_IO;
        io.composite = true;
        DYGR_DIE_TABLES::IMPL impl;
        impl.impl = 1;
        impl.subblocks = {{DEV_ELEMENT_FF, 394, 0, 0, 0}, {DEV_ELEMENT_IO_OUTPUT_BUFFER, 1, 0, 0, 1}};
        io.impls.push_back(impl);
        b.t.block_types.push_back(io);
        simple(600, {1}, {{0, 9}, {1, 114}});
    } else {
        simple(163, {1}, {{0, 19}, {1, 10}});
    }
    // The MAC: one block with its own ports in family 48, else composite with its output and multiplier.
    BT mac;
    mac.type = DEV_ELEMENT_MAC;
    mac.composite = f != 48;
    DYGR_DIE_TABLES::IMPL mac_impl;
    mac_impl.impl = 1;
    mac_impl.height = 2;
    if (mac.composite) mac_impl.subblocks = {{DEV_ELEMENT_MAC_OUT, 1, 0, 0, 0}, {DEV_ELEMENT_MAC_MULT, 1, 0, 0, 1}};
    else mac_impl.ports = {{0, 12}, {1, 3}};
    mac.impls.push_back(mac_impl);
    b.t.block_types.push_back(mac);
    if (mac.composite) {
        simple(282, {1}, {{1, 3}});
        simple(281, {1}, {{0, 12}});
    }
}

int type_impl_index(const DYGR_DIE_TABLES& t, int type, int impl) {
    for (const DYGR_DIE_TABLES::BLOCK_TYPE& bt : t.block_types)
        if (bt.type == type)
            for (std::size_t i = 0; i < bt.impls.size(); ++i)
                if (bt.impls[i].impl == impl) return static_cast<int>(i);
    return 0;
}

void add_blocks(BUILD& b) {
    const bool z = b.family->z_coordinates;
    const int top_z = z ? 0 : -1;
    DYGR_DIE_TABLES& t = b.t;
    auto add = [&](int type, int x, int y, int bz, int parent, int impl) {
        DYGR_DIE_TABLES::BLOCK block;
        block.type = static_cast<DEV_ELEMENT_ENUM>(type);
        block.x = x;
        block.y = y;
        block.z = bz;
        // Sub-blocks of one LE share its even sub-location (the LEIM names count by it).
        block.sub_location = bz < 0 ? 0 : parent >= 0 ? bz & ~1 : bz;
        block.parent = parent;
        block.impl = type_impl_index(t, type, impl);
        t.blocks.push_back(block);
        return static_cast<int>(t.blocks.size() - 1);
    };
    auto add_children = [&](int parent, int type) {
        for (const DYGR_DIE_TABLES::BLOCK_TYPE& bt : t.block_types)
            if (bt.type == type)
                for (const DYGR_DIE_TABLES::SUBBLOCK& sb : bt.impls[0].subblocks)
                    add(sb.type, t.blocks[static_cast<std::size_t>(parent)].x + sb.dx,
                        t.blocks[static_cast<std::size_t>(parent)].y + sb.dy, sb.dz, parent, sb.impl);
    };
    for (int y = 0; y < t.ny; ++y)
        for (int x = 0; x < t.nx; ++x) {
            switch (b.tile(x, y)) {
            case TILE_LAB: add_children(add(DEV_ELEMENT_LAB, x, y, top_z, -1, 390), DEV_ELEMENT_LAB); break;
            case TILE_IO:
                if (composite_io(b.family->family)) add_children(add(DEV_ELEMENT_IO, x, y, top_z, -1, 1), DEV_ELEMENT_IO);
                else add(DEV_ELEMENT_IO, x, y, top_z, -1, 1);
                break;
            case TILE_MAC: add_children(add(DEV_ELEMENT_MAC, x, y, top_z, -1, 1), DEV_ELEMENT_MAC); break;

            case TILE_MAC_COVER: break;
            }
        }
}

}  // namespace

const std::vector<int>& dygr_profile_families() {
    static const std::vector<int> families = [] {
        std::vector<int> all;
        for (const DYGR_PROFILE_FAMILY_ROW& row : DYGR_PROFILE_FAMILIES) all.push_back(row.family);
        std::sort(all.begin(), all.end());
        return all;
    }();
    return families;
}

DEV_ELEMENT_ENUM dygr_profile_block_of(int base_family, DEV_ELEMENT_ENUM type) {
    for (const DYGR_PROFILE_ELEMENT_ROW& row : DYGR_PROFILE_ELEMENTS) {
        if (row.family != base_family || row.element != type) continue;
        switch (row.role) {
        case DYGR_PROFILE_ROLE_SOURCE: case DYGR_PROFILE_ROLE_LOCAL: case DYGR_PROFILE_ROLE_LAB_LINE:
        case DYGR_PROFILE_ROLE_CLOCK: case DYGR_PROFILE_ROLE_CLOCK_LEAF: case DYGR_PROFILE_ROLE_LAB_INPUT:
        case DYGR_PROFILE_ROLE_LAB_INTERFACE:
            return DEV_ELEMENT_LAB;
        default: return DEV_ELEMENT_INVALID;
        }
    }
    return DEV_ELEMENT_INVALID;
}

DYGR_DIE_TABLES dygr_profile_die(int base_family, int nx, int ny) {
    BUILD b;
    b.family = family_row(base_family);
    if (!b.family || nx < 4 || ny < 4 || nx > 4096 || ny > 4096) return DYGR_DIE_TABLES();
    DYGR_DIE_TABLES& t = b.t;
    t.nx = nx;
    t.ny = ny;
    t.third_dimension = b.family->z_coordinates ? 15 : 0;
    b.tiles.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), TILE_LAB);
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            TILE_KIND& kind = b.tiles[static_cast<std::size_t>(x) + static_cast<std::size_t>(nx) * y];
            // No MAC column on the core's last column: the wires fitted to the die end there, and a
            // MAC tile has no LAB lines and no wire that leaves the column, so every wire ending
            // there would be dead (at 16 columns all H24s of a family without IO sinks).
            if (x == 0 || y == 0 || x == nx - 1 || y == ny - 1) kind = TILE_IO;
            else if (x % 5 == 4 && x < nx - 2 && y % 2 == 1 && y + 1 < ny - 1) kind = TILE_MAC;
            else if (x % 5 == 4 && y % 2 == 0 && b.tile(x, y - 1) == TILE_MAC) kind = TILE_MAC_COVER;
        }
    add_block_types(b);
    add_blocks(b);

    for (const DYGR_PROFILE_ELEMENT_ROW& row : DYGR_PROFILE_ELEMENTS)
        if (row.family == base_family) b.rows.push_back(&row);
    b.first.assign(b.rows.size(), std::vector<int>(b.tiles.size(), -1));
    // The tiles where a wire ends: their LAB lines are driven by wires.
    std::vector<bool> wire_end(b.tiles.size(), false);
    for (const DYGR_PROFILE_ELEMENT_ROW* row : b.rows) {
        if (row->role != DYGR_PROFILE_ROLE_WIRE) continue;
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                if (!placed_at(*row, b.tile(x, y), x, y, nx, ny)) continue;
                const int length = fitted_length(*row, x, y, nx, ny);
                const bool horizontal = row->direction == 1 || row->direction == 2;
                const int ex = horizontal ? x + length : x;
                const int ey = horizontal ? y : y + length;
                wire_end[static_cast<std::size_t>(ex) + static_cast<std::size_t>(nx) * ey] = true;
            }
    }
    // The elements, row by row and tile by tile.
    for (std::size_t r = 0; r < b.rows.size(); ++r) {
        const DYGR_PROFILE_ELEMENT_ROW& row = *b.rows[r];
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                if (!placed_at(row, b.tile(x, y), x, y, nx, ny)) continue;
                // A LAB's interface elements lie where wires drive its LAB lines: the first valid
                // LAB line at an interface element is then a data line, not a clock-fed one.
                if (row.role == DYGR_PROFILE_ROLE_LAB_INTERFACE &&
                    !wire_end[static_cast<std::size_t>(x) + static_cast<std::size_t>(nx) * y])
                    continue;
                b.first[r][static_cast<std::size_t>(x) + static_cast<std::size_t>(nx) * y] =
                    static_cast<int>(t.elements.size());
                for (int k = 0; k < row.per_tile; ++k) {
                    DYGR_DIE_TABLES::ELEMENT e;
                    e.type = static_cast<DEV_ELEMENT_ENUM>(row.element);
                    e.x = x;
                    e.y = y;
                    e.z = k;
                    e.index = k;
                    e.direction = row.direction;
                    // Long wires fit the die: they end at its border.
                    const int length = fitted_length(row, x, y, nx, ny);
                    e.length = length;
                    // Three RC classes per length.
                    const float spread = 1.0f + 0.25f * static_cast<float>(k % 3);
                    e.timing_length = std::max(1, length) * 100 + 10 * (k % 3);
                    e.r_per_micron = row.r_per_micron * spread;
                    e.c_per_micron = row.c_per_micron * spread;
                    e.drivers.push_back(row.driver);
                    if (row.driver + 1 < 426) e.drivers.push_back(row.driver + 1);
                    e.driver_pos = (k * 37 + x + y) % e.timing_length;
                    t.elements.push_back(e);
                }
            }
    }
    auto row_of = [&](int role) {
        std::vector<std::size_t> found;
        for (std::size_t r = 0; r < b.rows.size(); ++r)
            if (b.rows[r]->role == role) found.push_back(r);
        return found;
    };
    const std::vector<std::size_t> locals = row_of(DYGR_PROFILE_ROLE_LOCAL), wires = row_of(DYGR_PROFILE_ROLE_WIRE),
                                   lab_lines = row_of(DYGR_PROFILE_ROLE_LAB_LINE),
                                   io_sinks = row_of(DYGR_PROFILE_ROLE_IO_SINK),
                                   leaves = row_of(DYGR_PROFILE_ROLE_CLOCK_LEAF),
                                   lab_inputs = row_of(DYGR_PROFILE_ROLE_LAB_INPUT),
                                   clock_inputs = row_of(DYGR_PROFILE_ROLE_CLOCK_INPUT),
                                   clocks = row_of(DYGR_PROFILE_ROLE_CLOCK);
    const int le_comb_input = b.family->lab_data_inputs == 4 ? 17 : 15;
    // What drives the clock buffers of a row: its first left-border input (of the first IO source type), or in
    // a family without IO sources the first LE output of the row's first core column.
    const std::vector<std::size_t> io_sources = row_of(DYGR_PROFILE_ROLE_IO_SOURCE);
    const int clock_driver = io_sources.empty() ? DEV_ELEMENT_LE_BUFFER : b.rows[io_sources[0]]->element;
    const int clock_driver_x = io_sources.empty() ? 1 : 0;
    // The edges: sources to local lines and wires, wires on to LAB lines,
    // periphery sinks and further wires, clocks to their leaves.
    for (std::size_t r = 0; r < b.rows.size(); ++r) {
        const int role = b.rows[r]->role;
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                const int base = b.at(r, x, y);
                if (base < 0) continue;
                for (int k = 0; k < b.rows[r]->per_tile; ++k) {
                    DYGR_DIE_TABLES::ELEMENT& e = t.elements[static_cast<std::size_t>(base + k)];
                    switch (role) {
                    case DYGR_PROFILE_ROLE_SOURCE:
                    case DYGR_PROFILE_ROLE_IO_SOURCE:
                        for (std::size_t l : locals) add_edge(e, b.element(l, x, y, k), t);
                        if (role == DYGR_PROFILE_ROLE_IO_SOURCE) {
                            const int wx = x == 0 ? 1 : x == nx - 1 ? nx - 2 : x;
                            const int wy = x == 0 || x == nx - 1 ? y : y == 0 ? 1 : ny - 2;
                            for (std::size_t w : wires) add_edge(e, b.element(w, wx, wy, k), t);
                        } else {
                            for (std::size_t w : wires) add_edge(e, b.element(w, x, y, k), t);
                        }
                        if (x == clock_driver_x && k == 0 && e.type == clock_driver)
                            for (std::size_t c : clocks)
                                for (int cx = 1; cx < nx - 1; ++cx) add_edge(e, b.element(c, cx, y, 0), t);
                        break;
                    case DYGR_PROFILE_ROLE_LOCAL:
                        for (std::size_t l : lab_lines) add_edge(e, b.element(l, x, y, k), t);
                        e.reachable_leims = {std::to_string(2 * k) + "_C", std::to_string(2 * k) + "_E0"};
                        break;
                    case DYGR_PROFILE_ROLE_WIRE: {
                        // A wire's loads lie at its end, the tile length tiles on: LAB lines, the
                        // periphery sinks beside the core's last column or row, the wire of its own
                        // row that goes on from there and the other wires.
                        const bool horizontal = e.direction == 1 || e.direction == 2;
                        const int ex = horizontal ? x + e.length : x;
                        const int ey = horizontal ? y : y + e.length;
                        // Wire k drives the LAB lines k, k + n, ... there (n wires of its row a
                        // tile), the further ones through the LAB line's first driver, so that
                        // every LAB line has a wire driving it.
                        for (std::size_t l : lab_lines)
                            for (int j = k; j < b.rows[l]->per_tile; j += b.rows[r]->per_tile) {
                                const std::size_t before = e.edges.size();
                                add_edge(e, b.element(l, ex, ey, j), t);
                                if (j != k && e.edges.size() > before) e.edges.back().idriver = 0;
                            }
                        for (std::size_t s : io_sinks) {
                            if (ex == nx - 2) add_edge(e, b.element(s, nx - 1, ey, k), t);
                            if (ey == ny - 2) add_edge(e, b.element(s, ex, ny - 1, k), t);
                        }
                        add_edge(e, b.element(r, ex, ey, k), t);
                        for (std::size_t w : wires)
                            if (w != r) add_edge(e, b.element(w, ex, ey, k), t);
                        break;
                    }
                    case DYGR_PROFILE_ROLE_LAB_LINE:
                        e.reachable_ports = {k % 2 ? 14 : le_comb_input, 16};
                        for (std::size_t l : lab_inputs) add_edge(e, b.element(l, x, y, k), t);
                        for (std::size_t l : clock_inputs) add_edge(e, b.element(l, x, y, k), t);
                        break;
                    case DYGR_PROFILE_ROLE_CLOCK:
                        for (std::size_t l : leaves)
                            for (int cy = std::max(0, y - 8); cy < std::min(ny, y + 8); ++cy)
                                add_edge(e, b.element(l, x, cy, k), t);
                        break;
                    case DYGR_PROFILE_ROLE_CLOCK_LEAF:
                        // The tile's last LAB line: its first one stays a data line, driven by wires.
                        for (std::size_t l : lab_lines) add_edge(e, b.element(l, x, y, b.rows[l]->per_tile - 1), t);
                        break;
                    default:
                        break;
                    }
                    // One purely redundant edge after the others: the first LAB line of the tile.
                    e.first_redundant = static_cast<unsigned>(e.edges.size());
                    // (A LAB's interface elements and the clock inputs drive nothing of the core.)
                    if (!lab_lines.empty() && role != DYGR_PROFILE_ROLE_LAB_LINE && role != DYGR_PROFILE_ROLE_CLOCK &&
                        role != DYGR_PROFILE_ROLE_LAB_INPUT && role != DYGR_PROFILE_ROLE_LAB_INTERFACE &&
                        role != DYGR_PROFILE_ROLE_CLOCK_INPUT)
                        add_edge(e, b.element(lab_lines[0], x, y, 0), t);
                }
            }
    }
    // The LAB interfaces: LEIM nodes by sub-location and LAB input alias, one without a LAB input; LIM nodes alike.
    for (int s = 0; s < b.family->les_per_lab; ++s)
        for (int a = 0; a < DYGR_NUM_LEIM_ALIASES; ++a)
            t.leim_names.push_back(std::to_string(2 * s) + "_" + DYGR_LEIM_ALIASES[a].alias);
    t.leim_names.push_back(std::string("-1_") + DYGR_LEIM_ALIASES[0].alias);
    for (int s = 0; s < 2 * b.family->les_per_lab; ++s) t.lim_names.push_back(std::to_string(s) + "_LIM");
    t.lim_names.push_back("-1_LIM");
    // Each LIM node of a LAB line connects two LEIM nodes, so that the LAB lines of a tile reach every LAB input.
    t.lim_connections.assign(t.lim_names.size() - 1, 2);
    // The local lines of a LAB are connected by its LIM interface too.
    for (std::size_t l : locals)
        for (int k = 0; k < b.rows[l]->per_tile; ++k)
            t.lim_group_nodes.push_back({DEV_ELEMENT_LOCAL, std::to_string(k) + "_LOCAL_LIM", 1});
    return t;
}
