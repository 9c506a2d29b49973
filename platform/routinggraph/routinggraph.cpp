// The die of the routing-graph stand-in, its place blocks and hierarchy, and
// the synthetic routing graph that its place, route and timing views share.
#include "routinggraph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "dygr_leim_aliases_auto.h"
#include "dygr_periphery_walker_auto.h"
#include "routinggraph_graph.h"

// The top byte of a gid tells its kind and the low 24 bits are an index: 0x02000005 is entry 5 of
// the place blocks.
const unsigned DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK = 0xFF000000u;
const unsigned DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG = 0x01000000u;
const unsigned DYGR_DIE_INFO_BODY::DYGR_PLACE_BLOCK_GID_TAG = 0x02000000u;

namespace {

// The names are objects of static lifetime because interface_name() returns references to them.
const std::string EMPTY_NAME;
const std::string LAB_NAME = "LAB";
const std::string IO_NAME = "IO";
const std::string MEM_NAME = "MEM";
const DYGR_ROUTE_BLOCK_INTERFACE::NODE_GROUP EMPTY_GROUP;

// The largest index that fits beside the tag in a gid, 16777215.
constexpr unsigned MAX_INDEX = 0x00FFFFFFu;
constexpr int ROUTING_SWITCH_NIL = 2;
// Varied drivers run over the switch values from 3 on.
constexpr unsigned FIRST_VARIED_SWITCH = 3;
// The varied values are therefore 3 to 422; driver_type() draws from them.
constexpr unsigned NUM_VARIED_SWITCHES = 420;
// A border IO tile: pads, IO blocks a pad, and the slots of its IO registers
// (IO_OUT_FF, IO_OE_FF, IO_IN_FF).
constexpr int TILE_PADS = 48;
// Pad p has the z values 1 + 12 * p to 12 + 12 * p of its tile, z 0 being the tile itself.
constexpr int TILE_SLOTS = 12;
// Counted from a pad's first slot, so the registers of pad 0 are at z 9, 10 and 11.
constexpr int TILE_FIRST_FF_SLOT = 8;
// IO blocks of a tile without a pad (its serializers, lanes, IO PLL, clock tree), after the pads'.
constexpr int TILE_FREE_BLOCKS = 8;
// The order is that of the FF slots: load_data() gives slot 8 + i of a pad the implementation i.
constexpr DEV_PHYS_IMPL_ENUM TILE_FF_IMPLS[3] = {DEV_PHYS_IMPL_IO_OUT_FF, DEV_PHYS_IMPL_IO_OE_FF,
                                                 DEV_PHYS_IMPL_IO_IN_FF};

// An IO register cell: eight IO blocks ten z apart, each with its three
// paths (output, input, output enable) three apart, each path with its FF
// and MP_DDIO_OUT; the strobe logic after the IOs.
constexpr int REGISTER_CELL_IOS = 8;
// An IO at z takes z itself and its nine path blocks z + 1 to z + 9, which fills the stride
// exactly.
constexpr int REGISTER_CELL_IO_STRIDE = 10;
// With eight IOs the strobe logic starts at z 80, just behind the last IO's blocks at 70 to 79.
constexpr int REGISTER_CELL_DQS_Z = REGISTER_CELL_IOS * REGISTER_CELL_IO_STRIDE;
constexpr DEV_ELEMENT_ENUM REGISTER_CELL_PATHS[3] = {DEV_ELEMENT_IO_OUTPUT_PATH, DEV_ELEMENT_IO_INPUT_PATH,
                                                     DEV_ELEMENT_IO_OUTPUT_ENABLE_PATH};
// The blocks a register cell adds to the cell's one IO block: seven IOs, their
// paths with two blocks each, the strobe logic with its path and chain.
constexpr std::size_t REGISTER_CELL_NEW_BLOCKS = (REGISTER_CELL_IOS - 1) + REGISTER_CELL_IOS * 3 * 3 + 3;

// The number of the IO register cell at (x, y) (down the left border column,
// then down the right one), or -1.
int io_register_cell(const DYGR_GRAPH_SHAPE& shape, int x, int y) {
    // The corner rows have no cell. With ny 10 the left column has the numbers 0 to 7 for y 1 to 8
    // and the right column 8 to 15.
    if (!shape.io_register_cells || y < 1 || y > shape.ny - 2) return -1;
    if (x == 0) return y - 1;
    if (x == shape.nx - 1) return (shape.ny - 2) + (y - 1);
    return -1;
}

// The border tile at (x, y), or DEV_ELEMENT_INVALID.
DEV_ELEMENT_ENUM border_tile(const DYGR_GRAPH_SHAPE& shape, int x, int y) {
    // Tiles stand in column 0 from y 1 upwards in the order of border_tiles, one tile a row.
    if (x != 0 || y < 1 || static_cast<std::size_t>(y) > shape.border_tiles.size()) return DEV_ELEMENT_INVALID;
    return shape.border_tiles[static_cast<std::size_t>(y - 1)];
}

}  // namespace

// ---- the shape --------------------------------------------------------------

DYGR_GRAPH_SHAPE DYGR_GRAPH_SHAPE::from_basic_info(const DEV_BASIC_INFO* basic) {
    DYGR_GRAPH_SHAPE shape;
    if (!basic) return shape;
    int rows = 0, cols = 0;
    // Item 0 is the number of rows and item 1 the number of columns. The limit of 32767 is that of
    // the 16-bit coordinates in DYGR_ROUTE_ELEMENT. On failure the shape goes back with its
    // defaults.
    if (!basic->get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(0), &rows) ||
        !basic->get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(1), &cols) || rows <= 0 || cols <= 0 ||
        rows > 32767 || cols > 32767)
        return shape;
    shape.nx = cols;
    shape.ny = rows;
    // The seed depends on the grid alone, so two devices with equal grids and equal kinds get the
    // same generated nodes and edges.
    shape.seed = static_cast<unsigned>(rows * 31 + cols);
    for (const DEV_ELEMENT_DESC* element : basic->get_element_descs()) {
        if (!element) continue;
        KIND kind;
        kind.type = element->get_element_enum();
        const auto size_key = static_cast<DEV_ELEMENT_DESC_INT_DATA_ENUM>(2);
        int size = element->is_valid_int_enum(size_key) ? element->get_int_data(size_key) : 0;
        // A size outside 0 to 64 counts as 0, which still gives the kind one element per row and
        // column.
        if (size < 0 || size > 64) size = 0;
        // Size 3 on 100 columns and 80 rows gives 4 * 180 = 720 elements. The largest case, 65 *
        // 65534, stays well inside the 24-bit index.
        kind.count = static_cast<unsigned>(size + 1) * static_cast<unsigned>(cols + rows);
        shape.kinds.push_back(kind);
    }
    // An element type takes part in the placement when the device describes it and its string item
    // 4 is valid.
    auto placed = [basic](DEV_ELEMENT_ENUM type) {
        const DEV_ELEMENT_DESC* desc = basic->get_element_by_enum(type);
        return desc && desc->is_valid_string_enum(static_cast<DEV_ELEMENT_DESC_STRING_DATA_ENUM>(4));
    };
    if (placed(DEV_ELEMENT_MP_LAB_COMB)) {
        // A carry chain's clusters take z 0 .. items 31 * 23 - 1 of a LAB: its cells.
        shape.lab_cell = DEV_ELEMENT_MP_LAB_COMB;
        // Cells from z 0 leave no room there for the LAB block itself, so load_data() puts it at z
        // 2 * les_per_lab, behind the cells and their FFs.
        shape.cells_from_zero = true;
        int a = 0, b = 0;
        if (basic->get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(31), &a) &&
            basic->get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(23), &b) && a > 0 && b > 0 && a * b <= 64)
            shape.les_per_lab = static_cast<unsigned>(a * b);
        // A LAB whose carry span (items 31 * 23) is larger than its cells names its cell count.
        const DEV_ELEMENT_DESC* cell = basic->get_element_by_enum(DEV_ELEMENT_MP_LAB_COMB);
        const auto cells_key = DEV_ELEMENT_DESC_INT_LAB_CELLS;
        if (cell->is_valid_int_enum(cells_key)) {
            // Runs after the product of the two items so that the named count wins; a count
            // outside 1 to 64 leaves the earlier value.
            const int cells = cell->get_int_data(cells_key);
            if (cells > 0 && cells <= 64) shape.les_per_lab = static_cast<unsigned>(cells);
        }
    }
    // The order of these entries is the order in which the blocks repeat down a memory column. A
    // type that needs a partner joins only when both are placed: the memory LAB with its cells,
    // the UIB_WDRC with the UIB_RDRC that load_data() puts under it.
    if (placed(DEV_ELEMENT_MEDIUM_EAB)) shape.column_blocks.push_back(DEV_ELEMENT_MEDIUM_EAB);
    if (placed(DEV_ELEMENT_MP_MLAB) && placed(DEV_ELEMENT_MP_MLAB_COMB)) shape.column_blocks.push_back(DEV_ELEMENT_MP_MLAB);
    if (placed(DEV_ELEMENT_MP_MAC)) shape.column_blocks.push_back(DEV_ELEMENT_MP_MAC);
    if (placed(DEV_ELEMENT_UIB_WDRC) && placed(DEV_ELEMENT_UIB_RDRC)) shape.column_blocks.push_back(DEV_ELEMENT_UIB_WDRC);
    // The list order fixes the row: with both types placed the DDR tile is at y 1 and the LVDS
    // tile at y 2, while a single one is at y 1.
    for (DEV_ELEMENT_ENUM tile : {DEV_ELEMENT_IO_48_DDR_TILE, DEV_ELEMENT_IO_48_LVDS_TILE})
        if (placed(tile)) shape.border_tiles.push_back(tile);
    // One type missing from the placement turns the register cells off, since load_data() creates
    // blocks of these types in each cell.
    shape.io_register_cells = true;
    for (DEV_ELEMENT_ENUM type : {DEV_ELEMENT_IO_OUTPUT_PATH, DEV_ELEMENT_IO_INPUT_PATH, DEV_ELEMENT_IO_OUTPUT_ENABLE_PATH,
                                  DEV_ELEMENT_FF, DEV_ELEMENT_MP_DDIO_OUT, DEV_ELEMENT_DQS_LOGIC,
                                  DEV_ELEMENT_DQS_DELAY_CHAIN_PATH, DEV_ELEMENT_DQS_DELAY_CHAIN})
        shape.io_register_cells = shape.io_register_cells && placed(type);
    const auto places_key = DEV_ELEMENT_DESC_2D_INT_PLACES;
    for (const DEV_ELEMENT_DESC* element : basic->get_element_descs()) {
        if (!element || !placed(element->get_element_enum()) || !element->is_valid_2d_int_enum(places_key)) continue;
        for (const auto& row : element->get_2d_int_data(places_key)) {
            // A row is x, y, z; a row of another length is passed over without an error.
            if (row.size() != 3) continue;
            bool inside = true;
            for (const int c : row) inside = inside && c >= 0 && c <= 32767;
            // A place inside the grid is a cell's: the grid's blocks stand there.
            if (!inside || (row[0] < cols && row[1] < rows)) continue;
            PLACE place;
            place.type = element->get_element_enum();
            place.x = row[0];
            place.y = row[1];
            place.z = row[2];
            shape.periphery_blocks.push_back(place);
        }
    }
    const auto sub_key = DEV_ELEMENT_DESC_2D_INT_SUB_PLACES;
    for (const DEV_ELEMENT_DESC* element : basic->get_element_descs()) {
        if (!element || !placed(element->get_element_enum()) || !element->is_valid_2d_int_enum(sub_key)) continue;
        for (const auto& row : element->get_2d_int_data(sub_key)) {
            // A row is the first and last z of a range, both included, so {5, 5} is one place. The
            // upper limit bounds the blocks that load_data() reserves for it.
            if (row.size() != 2 || row[0] < 0 || row[0] > row[1] || row[1] > 4095) continue;
            SUB_PLACES sub;
            sub.type = element->get_element_enum();
            sub.first = row[0];
            sub.last = row[1];
            shape.sub_places.push_back(sub);
        }
    }
    return shape;
}

unsigned DYGR_GRAPH_SHAPE::num_nodes() const {
    unsigned long long total = 0;
    for (const KIND& k : kinds) total += k.count;
    // The sum is taken in 64 bits and capped one above the largest index, so valid_shape() still
    // sees an oversized graph as too large after the narrowing.
    return total > MAX_INDEX ? MAX_INDEX + 1 : static_cast<unsigned>(total);
}

// ---- the graph -------------------------------------------------------------

unsigned DYGR_ROUTING_GRAPH::mix(unsigned index, unsigned salt) const {
    // A 32-bit finaliser: the same shape always gives the same graph.
    unsigned h = index * 0x9E3779B1u ^ (salt + 0x7F4A7C15u) * 0x85EBCA77u ^ m_shape.seed * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Gives 1 to 3 from the index alone. build_tables() relies on that: it asks for the driver count
// of edge targets whose timing nodes are not filled yet.
unsigned DYGR_ROUTING_GRAPH::num_drivers(unsigned index) const { return 1 + mix(index, 2) % 3; }

uint16_t DYGR_ROUTING_GRAPH::driver_type(unsigned index, unsigned idriver, int fixed) const {
    if (fixed >= 0) return static_cast<uint16_t>(fixed);
    const unsigned h = mix(index, 3 + idriver);
    // One hash in eight gives the nil switch. The rest use the bits above those three, so h 17
    // gives 3 + 2 = 5.
    return static_cast<uint16_t>(h % 8 == 0 ? ROUTING_SWITCH_NIL : FIRST_VARIED_SWITCH + (h >> 3) % NUM_VARIED_SWITCHES);
}

bool DYGR_ROUTING_GRAPH::valid_shape() const {
    if (m_shape.nx <= 0 || m_shape.ny <= 0 || m_shape.nx > 32767 || m_shape.ny > 32767 || m_shape.kinds.empty())
        return false;
    // The 16-bit limit on the LEIMs is that of leim_index, which numbers them within the
    // interface.
    if (m_shape.num_nodes() > MAX_INDEX || m_shape.les_per_lab > 64 || m_shape.leims_per_lab > 0xFFFF ||
        m_shape.leim_names.size() > 0xFFFF)
        return false;
    // Place-block gids have the same 24-bit index field: every cell may hold a LAB with its LEs and FFs.
    const unsigned long long cells = static_cast<unsigned long long>(m_shape.nx) * static_cast<unsigned long long>(m_shape.ny);
    // With 16 LEs a cell counts 33 blocks, so a grid of up to 508400 cells passes. The product is
    // 64-bit and cannot wrap at these limits.
    if (cells * (1 + 2ull * m_shape.les_per_lab) > MAX_INDEX + 1ull) return false;
    std::vector<bool> seen(DEV_ELEMENT_MAX, false);
    for (const DYGR_GRAPH_SHAPE::KIND& k : m_shape.kinds) {
        // list_info has one range per type, so a type listed twice would overwrite its first
        // range.
        if (k.type <= DEV_ELEMENT_INVALID || k.type >= DEV_ELEMENT_MAX || seen[k.type]) return false;
        seen[k.type] = true;
        // The edge count of a node is stored in 8 bits, its length and driver type in 16. A
        // negative driver is allowed and makes driver_type() vary the switch.
        if (k.max_length < 0 || k.max_length > 0xFFFF || k.fanout + k.redundant > 255 || k.driver > 0xFFFF) return false;
    }
    return true;
}

bool DYGR_ROUTING_GRAPH::build_tables() {
    if (m_from_tables) return m_tables && !m_failed && build_from_tables();
    if (m_failed || !valid_shape()) {
        // The failure is remembered, so later calls return false without checking the shape again.
        m_failed = true;
        return false;
    }
    const std::vector<DYGR_GRAPH_SHAPE::KIND>& kinds = m_shape.kinds;
    const unsigned num_kinds = static_cast<unsigned>(kinds.size());
    const unsigned cells = static_cast<unsigned>(m_shape.nx) * static_cast<unsigned>(m_shape.ny);

    // Indexed by element type rather than by kind; types that the shape does not have keep a
    // default entry.
    list_info.assign(DEV_ELEMENT_MAX, DYGR_ROUTE_ELEMENT_LIST_INFO());
    std::vector<unsigned> first(num_kinds);
    unsigned total = 0;
    std::size_t total_edges = 0;
    for (unsigned k = 0; k < num_kinds; ++k) {
        // The kinds lie one behind the other in the element list, so a node's index is its kind's
        // first index plus its number within the kind.
        first[k] = total;
        list_info[kinds[k].type] = {total, kinds[k].count};
        total += kinds[k].count;
        total_edges += static_cast<std::size_t>(kinds[k].count) * (kinds[k].fanout + kinds[k].redundant);
    }
    elements.assign(total, DYGR_ROUTE_ELEMENT());
    timing_nodes.assign(total, DYGR_ROUTE_TIMING_NODE());
    m_fanouts.clear();
    m_fanouts.reserve(total_edges);
    m_idrivers.clear();
    m_idrivers.reserve(total_edges);
    m_positions.clear();
    m_positions.reserve(total_edges);
    std::vector<std::size_t> edge_begin(total + 1, 0);

    for (unsigned k = 0; k < num_kinds; ++k) {
        const DYGR_GRAPH_SHAPE::KIND& kind = kinds[k];
        for (unsigned i = 0; i < kind.count; ++i) {
            const unsigned n = first[k] + i;
            DYGR_ROUTE_ELEMENT& re = elements[n];
            DYGR_ROUTE_TIMING_NODE& tn = timing_nodes[n];
            // Elements fill the grid column by column and start over when there are more elements
            // than cells. With ny 10, element 23 is at x 2, y 3.
            const unsigned cell = i % cells;
            re.m_type = static_cast<uint16_t>(kind.type);
            re.m_x = static_cast<int16_t>(cell / static_cast<unsigned>(m_shape.ny));
            re.m_y = static_cast<int16_t>(cell % static_cast<unsigned>(m_shape.ny));
            // The length is 1 to max_length, or 0 for a kind without length. The zero case is
            // tested first because it would be a division by zero.
            re.m_length = static_cast<uint16_t>(kind.max_length > 0 ? 1 + mix(n, 1) % kind.max_length : 0);
            tn.m_length = re.m_length;
            // Resistance and capacitance depend on the element type alone: 0.02 to 0.14 in seven
            // steps and 0.1 to 0.5 in five.
            tn.m_r = 0.02f * static_cast<float>(1 + kind.type % 7);
            tn.m_c = 0.1f * static_cast<float>(1 + kind.type % 5);
            tn.m_num_drivers = static_cast<uint8_t>(num_drivers(n));
            for (unsigned d = 0; d < tn.m_num_drivers; ++d) tn.m_drivers[d] = driver_type(n, d, kind.driver);

            // Offsets are kept instead of pointers while the edge vectors grow;
            // point_nodes_into_edges() turns them into pointers at the end.
            edge_begin[n] = m_fanouts.size();
            unsigned regular = 0;
            for (unsigned e = 0; e < kind.fanout + kind.redundant; ++e) {
                const bool redundant = e >= kind.fanout;
                // Edges go round the kinds, starting behind the node's own, and the redundant ones
                // start the round again. With four kinds, a node of kind 1 and fanout 3 drives
                // kinds 2, 3 and 0.
                const unsigned tk = (k + 1 + (redundant ? e - kind.fanout : e)) % num_kinds;
                // An edge to an empty kind is dropped, as there is no element to choose and the
                // modulo would divide by zero. The counts below therefore come from the edges
                // stored, not from the fanout.
                if (kinds[tk].count == 0) continue;
                const unsigned target = first[tk] + mix(n, 10 + e) % kinds[tk].count;
                m_fanouts.push_back(gid_of(target));
                // Taken modulo the target's own driver count, so the number is a valid index into
                // the target's m_drivers.
                m_idrivers.push_back(static_cast<uint8_t>(mix(n, 20 + e) % num_drivers(target)));
                // The position runs from 0 to the node's length, both ends included; a node of
                // length 0 has its loads at 0.
                m_positions.push_back(static_cast<uint16_t>(mix(n, 30 + e) % (re.m_length + 1u)));
                if (!redundant) ++regular;
            }
            re.m_num_edges = static_cast<uint8_t>(m_fanouts.size() - edge_begin[n]);
            // Regular edges are stored before the redundant ones, so their count is also the index
            // of the first redundant edge. It equals m_num_edges when the node has none.
            re.m_first_redundant = static_cast<uint8_t>(regular);
            tn.m_num_loads = re.m_num_edges;
        }
    }
    // Must follow the last push_back: a vector that grew afterwards would leave the nodes with
    // dangling pointers.
    point_nodes_into_edges(edge_begin);

    // The route block interfaces: LAB with its LEIM nodes, IO and MEM without nodes.
    interfaces.clear();
    auto lab = std::make_unique<DYGR_ROUTE_BLOCK_INTERFACE>(LAB_NAME);
    const std::vector<std::string>& names = m_shape.leim_names;
    // Given names replace the generated ones and their number replaces leims_per_lab.
    const unsigned leims = names.empty() ? m_shape.leims_per_lab : static_cast<unsigned>(names.size());
    for (unsigned k = 0; k < leims; ++k) {
        DYGR_ROUTE_BLOCK_INTERFACE_NODE node;
        node.leim_index = static_cast<uint16_t>(k);
        // The last generated node has the number -1: a LEIM without a LAB input.
        const int number = k + 1 == leims && k > 0 ? -1 : static_cast<int>(k);
        node.name = names.empty() ? std::to_string(number) + "_" + DYGR_LEIM_ALIASES[k % DYGR_NUM_LEIM_ALIASES].alias
                                  : names[k];
        lab->add_node(DEV_ELEMENT_LEIM, std::move(node));
    }
    interfaces[LAB_NAME] = std::move(lab);
    interfaces[IO_NAME] = std::make_unique<DYGR_ROUTE_BLOCK_INTERFACE>(IO_NAME);
    interfaces[MEM_NAME] = std::make_unique<DYGR_ROUTE_BLOCK_INTERFACE>(MEM_NAME);
    // Set last, because interface_name() answers with an empty name until the tables are complete.
    m_built = true;
    return true;
}

void DYGR_ROUTING_GRAPH::point_nodes_into_edges(const std::vector<std::size_t>& edge_begin) {
    // The fanouts of an element and the loads of its timing node are the same memory. A node
    // without edges points where the next one begins, so the pointers mean nothing without the
    // edge count.
    for (std::size_t n = 0; n < elements.size(); ++n) {
        const std::size_t b = edge_begin[n];
        elements[n].m_fanouts = m_fanouts.data() + b;
        timing_nodes[n].m_loads = m_fanouts.data() + b;
        timing_nodes[n].m_idrivers = m_idrivers.data() + b;
        timing_nodes[n].m_positions = m_positions.data() + b;
    }
}

// Border cells are IO, every fifth column MEM, the rest LAB.
const std::string& DYGR_ROUTING_GRAPH::interface_name(int x, int y) const {
    if (!m_built || x < 0 || y < 0 || x >= m_shape.nx || y >= m_shape.ny) return EMPTY_NAME;
    // Names from tables are stored row by row, x + nx * y, unlike the generated elements, which
    // run down the columns.
    if (m_from_tables) return cell_names[static_cast<std::size_t>(x) + static_cast<std::size_t>(m_shape.nx) * y];
    // The border test comes first, so a border cell in column 4, 9, 14 and so on is IO and not
    // MEM.
    if (x == 0 || y == 0 || x == m_shape.nx - 1 || y == m_shape.ny - 1) return IO_NAME;
    return x % 5 == 4 ? MEM_NAME : LAB_NAME;
}

int DYGR_ROUTING_GRAPH::leim_fanout(unsigned gid) const {
    const long n = index_of(gid);
    if (n < 0) return 0;
    const DEV_ELEMENT_ENUM type = elements[n].get_element_enum();
    // LAB lines and local lines drive 0 to 2 LEIMs, drawn from the index; other elements and
    // foreign gids have none.
    if (type != DEV_ELEMENT_LAB_LINE && type != DEV_ELEMENT_LOCAL) return 0;
    return static_cast<int>(mix(static_cast<unsigned>(n), 40) % 3);
}

// ---- place information -----------------------------------------------------

int DYGR_PLACE_HIERARCHY::get_parent(unsigned gid) const {
    // -1 means no parent. A place-block gid with its tag 0x02 stays positive as an int, so callers
    // may test for a value of at least 0.
    auto it = m_parents.find(gid);
    return it == m_parents.end() ? -1 : static_cast<int>(it->second);
}

// Keeps the two tables in step: a block is in the child list of its current parent once and in no
// other list. Setting the same parent again changes nothing, so the block also keeps its place
// among its siblings.
void DYGR_PLACE_HIERARCHY::set_parent(unsigned gid, unsigned parent) {
    auto it = m_parents.find(gid);
    if (it != m_parents.end()) {
        if (it->second == parent) return;
        std::vector<unsigned>& old = m_children[it->second];
        old.erase(std::find(old.begin(), old.end(), gid));
    }
    m_parents[gid] = parent;
    // Children are appended, so the order of these calls is the order that get_first_child() and
    // get_next_sibling() walk.
    m_children[parent].push_back(gid);
}

unsigned DYGR_PLACE_HIERARCHY::get_first_child(unsigned gid) const {
    auto it = m_children.find(gid);
    // The list may exist and be empty, after set_parent() has moved its last child away.
    return it == m_children.end() || it->second.empty() ? DEV_ILLEGAL_GLOBAL_ID : it->second.front();
}

unsigned DYGR_PLACE_HIERARCHY::get_next_sibling(unsigned gid) const {
    auto parent = m_parents.find(gid);
    if (parent == m_parents.end()) return DEV_ILLEGAL_GLOBAL_ID;
    // at() finds the list because set_parent() writes both tables together.
    const std::vector<unsigned>& siblings = m_children.at(parent->second);
    // The last sibling falls through to the illegal gid, which ends a walk. The search is linear,
    // so walking n children this way takes on the order of n * n steps.
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i] == gid) return siblings[i + 1];
    return DEV_ILLEGAL_GLOBAL_ID;
}

unsigned DYGR_PLACE_HIERARCHY::get_top_level_parent(unsigned gid) const {
    // Bounded by the table's size, so a cycle in a host's table ends.
    for (std::size_t steps = 0; steps <= m_parents.size(); ++steps) {
        // A gid without a parent is its own top level and comes back unchanged, even one that the
        // table does not know.
        auto it = m_parents.find(gid);
        if (it == m_parents.end()) break;
        gid = it->second;
    }
    return gid;
}

const std::string& DYGR_BLK_INTERFACES_INFO::get_interface_name(DYGR_BLOCK_INTERFACE_TYPE type, int x, int y) const {
    // Kind 0 names the LIM interfaces, which only a die of tables has.
    if (type == DYGR_BLOCK_INTERFACE_TYPE_NONE && m_graph->from_tables()) return m_graph->interface_name(x, y);
    if (type != DYGR_BLOCK_INTERFACE_TYPE_LAB) return EMPTY_NAME;
    return m_graph->interface_name(x, y);
}

DYGR_PLACE_INFO::DYGR_PLACE_INFO() = default;

DYGR_PLACE_INFO::DYGR_PLACE_INFO(std::shared_ptr<DYGR_ROUTING_GRAPH> graph) : m_graph(std::move(graph)) {
    if (m_graph) m_interfaces = std::make_unique<DYGR_BLK_INTERFACES_INFO>(m_graph.get());
}

DYGR_PLACE_INFO::~DYGR_PLACE_INFO() = default;

bool DYGR_PLACE_INFO::load_data() {
    // Without a graph there is nothing to generate, so the call succeeds and leaves blocks added
    // by hand as they are. A second call does not build the blocks again.
    if (!m_graph || m_loaded) return true;
    if (!m_graph->build()) return false;
    if (m_graph->from_tables()) {
        m_loaded = m_graph->tables() && load_tables(*m_graph->tables());
        return m_loaded;
    }
    const DYGR_GRAPH_SHAPE& shape = m_graph->shape();
    const unsigned tag = DYGR_DIE_INFO_BODY::DYGR_PLACE_BLOCK_GID_TAG;
    // Reserved whole first: blocks point at their parents inside the vector.
    std::size_t count = 0;
    // The tile, its 48 * 12 pad slots and 8 free blocks: 585.
    const std::size_t tile_blocks = 1 + TILE_PADS * TILE_SLOTS + TILE_FREE_BLOCKS;
    for (int x = 0; x < shape.nx; ++x)
        for (int y = 0; y < shape.ny; ++y) {
            const std::string& name = m_graph->interface_name(x, y);
            // A memory column's block has at most as many sub-blocks as a LAB.
            count += name == LAB_NAME || (name == MEM_NAME && !shape.column_blocks.empty()) ? 1 + 2 * shape.les_per_lab
                     : border_tile(shape, x, y) != DEV_ELEMENT_INVALID                     ? tile_blocks
                     : name == IO_NAME                                                    ? 1
                                                                                          : 0;
        }
    // An upper bound: the sub-block rows of a type are added once, for its first block, and places
    // already taken are skipped.
    count += shape.periphery_blocks.size() + sizeof DYGR_PERIPHERY_SUBS / sizeof DYGR_PERIPHERY_SUBS[0];
    for (int x = 0; x < shape.nx; ++x)
        for (int y = 0; y < shape.ny; ++y)
            // (one more: the IO at z 0, should the cell have none)
            if (io_register_cell(shape, x, y) >= 0 && border_tile(shape, x, y) == DEV_ELEMENT_INVALID)
                count += REGISTER_CELL_NEW_BLOCKS + 1;
    // At most every sub-place at every block of the grid.
    std::size_t sub_places = 0;
    for (const DYGR_GRAPH_SHAPE::SUB_PLACES& sub : shape.sub_places)
        sub_places += static_cast<std::size_t>(sub.last - sub.first + 1);
    count += sub_places * static_cast<std::size_t>(shape.nx) * static_cast<std::size_t>(shape.ny);
    m_place_blocks.clear();
    m_periphery.clear();
    // A reallocation would leave the parent pointers dangling, so the count must cover each add()
    // below. A new sort of block here needs its share in the count above.
    m_place_blocks.reserve(count);
    // The gid carries the block's index in the vector, which get_place_block() uses directly, so
    // blocks must not be reordered or removed. The parent is recorded twice, as a pointer in the
    // block and as a gid in the hierarchy.
    auto add = [&](DEV_ELEMENT_ENUM type, int x, int y, int z, const DYGR_PLACE_BLOCK* parent) {
        const unsigned gid = tag | static_cast<unsigned>(m_place_blocks.size());
        m_place_blocks.emplace_back(gid, type, x, y, z, parent);
        add_block(gid, x, y, z);
        if (parent) m_hierarchy.set_parent(gid, parent->get_global_id());
        return &m_place_blocks.back();
    };
    // A LAB or memory LAB with its cells, each holding an FF.
    const int cell_z = shape.cells_from_zero ? 0 : 1;
    const int les = static_cast<int>(shape.les_per_lab);
    auto add_lab = [&](DEV_ELEMENT_ENUM type, DEV_ELEMENT_ENUM cell_type, int x, int y) {
        // With 20 cells from zero, the cells have z 0 to 19, their FFs 20 to 39 and the LAB 40.
        // Otherwise the LAB has z 0, the cells 1 to 20 and the FFs 21 to 40.
        const DYGR_PLACE_BLOCK* lab = add(type, x, y, shape.cells_from_zero ? 2 * les : 0, nullptr);
        for (int i = 0; i < les; ++i) {
            const DYGR_PLACE_BLOCK* cell = add(cell_type, x, y, cell_z + i, lab);
            add(DEV_ELEMENT_FF, x, y, cell_z + les + i, cell);
        }
    };
    for (int x = 0; x < shape.nx; ++x)
        for (int y = 0; y < shape.ny; ++y) {
            const std::string& name = m_graph->interface_name(x, y);
            const DEV_ELEMENT_ENUM tile_type = border_tile(shape, x, y);
            // Tested before the interface name, because a tile stands in a border cell that is
            // named IO as well.
            if (tile_type != DEV_ELEMENT_INVALID) {
                const DYGR_PLACE_BLOCK* tile = add(tile_type, x, y, 0, nullptr);
                for (int z = 1; z <= TILE_PADS * TILE_SLOTS + TILE_FREE_BLOCKS; ++z) add(DEV_ELEMENT_IO, x, y, z, tile);
            } else if (name == IO_NAME) {
                add(DEV_ELEMENT_IO, x, y, 0, nullptr);
            } else if (name == LAB_NAME) {
                add_lab(DEV_ELEMENT_LAB, shape.lab_cell, x, y);
            } else if (name == MEM_NAME && !shape.column_blocks.empty() && y > 0 && y < shape.ny - 1) {
                // The types repeat down the column: with three of them y 1, 2 and 3 take one each
                // and y 4 starts again with the first.
                const std::size_t row = static_cast<std::size_t>(y - 1) % shape.column_blocks.size();
                const DEV_ELEMENT_ENUM type = shape.column_blocks[row];
                if (type == DEV_ELEMENT_MP_MLAB) {
                    add_lab(type, DEV_ELEMENT_MP_MLAB_COMB, x, y);
                    continue;
                }
                const DYGR_PLACE_BLOCK* top = add(type, x, y, 0, nullptr);
                if (type == DEV_ELEMENT_UIB_WDRC) {
                    add(DEV_ELEMENT_UIB_RDRC, x, y, 1, top);
                }
            }
        }
    // The periphery's blocks, each place once (a repeated place keeps its
    // first block); the first block of a type holds the sub-blocks that the
    // periphery walker table gives the type, at its x and y (a taken place is
    // skipped).
    std::set<int> with_subs;
    for (const DYGR_GRAPH_SHAPE::PLACE& p : shape.periphery_blocks) {
        if (m_blocks.find(std::make_tuple(p.x, p.y, p.z)) != m_blocks.end()) continue;
        const DYGR_PLACE_BLOCK* block = add(p.type, p.x, p.y, p.z, nullptr);
        m_periphery.push_back(block->get_global_id());
        // fill_periphery_walker_tables() also serves just the first block of a type, so the
        // sub-blocks it looks for must hang on that one.
        if (!with_subs.insert(p.type).second) continue;
        for (const DYGR_PERIPHERY_SUB_ROW& sub : DYGR_PERIPHERY_SUBS)
            if (sub.element == p.type && m_blocks.find(std::make_tuple(p.x, p.y, sub.z)) == m_blocks.end())
                add(p.type, p.x, p.y, sub.z, block);
    }
    // The IO register cells, after every other block (the others keep their
    // gids): the cell's IO at z 0 and seven more, their paths and registers,
    // the strobe logic.
    for (int x = 0; x < shape.nx; ++x)
        for (int y = 0; y < shape.ny; ++y) {
            // A border tile already uses these z values for its own IO blocks, so its cell gets no
            // register cell.
            if (io_register_cell(shape, x, y) < 0 || border_tile(shape, x, y) != DEV_ELEMENT_INVALID) continue;
            for (int k = 0; k < REGISTER_CELL_IOS; ++k) {
                const int z = k * REGISTER_CELL_IO_STRIDE;
                // The IO at z 0 exists from the grid pass; creating a second one would put two
                // blocks at one place.
                const unsigned io_gid = k == 0 ? get_global_id(0, x, y, 0) : DEV_ILLEGAL_GLOBAL_ID;
                const DYGR_PLACE_BLOCK* io = io_gid != DEV_ILLEGAL_GLOBAL_ID ? get_place_block(io_gid)
                                                                            : add(DEV_ELEMENT_IO, x, y, z, nullptr);
                for (int p = 0; p < 3; ++p) {
                    // The IO at z 10 has its output path at 11 with FF 12 and MP_DDIO_OUT 13, its
                    // input path at 14 and its output enable path at 17, each followed by its two
                    // blocks in the same way.
                    const DYGR_PLACE_BLOCK* path = add(REGISTER_CELL_PATHS[p], x, y, z + 1 + 3 * p, io);
                    add(DEV_ELEMENT_FF, x, y, z + 2 + 3 * p, path);
                    add(DEV_ELEMENT_MP_DDIO_OUT, x, y, z + 3 + 3 * p, path);
                }
            }
            const DYGR_PLACE_BLOCK* dqs = add(DEV_ELEMENT_DQS_LOGIC, x, y, REGISTER_CELL_DQS_Z, nullptr);
            const DYGR_PLACE_BLOCK* chain_path = add(DEV_ELEMENT_DQS_DELAY_CHAIN_PATH, x, y, REGISTER_CELL_DQS_Z + 1, dqs);
            add(DEV_ELEMENT_DQS_DELAY_CHAIN, x, y, REGISTER_CELL_DQS_Z + 2, chain_path);
        }
    // The sub-places of the grid's top-level blocks, after every other block, so that those keep their gids.
    if (!shape.sub_places.empty()) {
        // The number is taken before the loop, as add() appends to the vector being walked. The
        // pointer to the top block stays valid during that because the vector was reserved whole.
        const std::size_t grid_blocks = m_place_blocks.size();
        for (std::size_t i = 0; i < grid_blocks; ++i) {
            const DYGR_PLACE_BLOCK* top = &m_place_blocks[i];
            const int x = top->get_x(), y = top->get_y();
            // Skips sub-blocks and the periphery blocks that stand outside the grid.
            if (top->get_parent() || x >= shape.nx || y >= shape.ny) continue;
            const DEV_ELEMENT_ENUM type = top->get_element_enum();
            // LABs take further cells as children; a block of another type takes children of its
            // own type.
            const DEV_ELEMENT_ENUM child = type == DEV_ELEMENT_LAB       ? shape.lab_cell
                                           : type == DEV_ELEMENT_MP_MLAB ? DEV_ELEMENT_MP_MLAB_COMB
                                                                         : type;
            for (const DYGR_GRAPH_SHAPE::SUB_PLACES& sub : shape.sub_places) {
                if (sub.type != type) continue;
                for (int z = sub.first; z <= sub.last; ++z)
                    if (m_blocks.find(std::make_tuple(x, y, z)) == m_blocks.end()) add(child, x, y, z, top);
            }
        }
    }
    load_synthetic_block_types();
    // The IO register blocks of the border tiles implement the IO registers.
    for (std::size_t row = 0; row < shape.border_tiles.size(); ++row)
        for (int pad = 0; pad < TILE_PADS; ++pad)
            for (int ff = 0; ff < 3; ++ff)
                set_physical_implementation(
                    get_global_id(0, 0, static_cast<int>(row) + 1, 1 + TILE_SLOTS * pad + TILE_FIRST_FF_SLOT + ff),
                    TILE_FF_IMPLS[ff]);
    // Runs once the blocks of this load are all in place; add_top_level_block() calls it again
    // after adding one.
    index_blocks();
    m_loaded = true;
    return true;
}

unsigned DYGR_PLACE_INFO::get_global_id(int kind, int x, int y, int z) const {
    // Kind 0 is the one that is answered; other kinds get the illegal gid, just like an empty
    // place.
    if (kind != 0) return DEV_ILLEGAL_GLOBAL_ID;
    auto it = m_blocks.find(std::make_tuple(x, y, z));
    return it == m_blocks.end() ? DEV_ILLEGAL_GLOBAL_ID : it->second;
}

const DYGR_PLACE_BLOCK* DYGR_PLACE_INFO::get_place_block(unsigned gid) const {
    // Without the tag check the gid of another kind would pass as an index and return an unrelated
    // block.
    if ((gid & DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK) != DYGR_DIE_INFO_BODY::DYGR_PLACE_BLOCK_GID_TAG)
        return nullptr;
    const unsigned index = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    return index < m_place_blocks.size() ? &m_place_blocks[index] : nullptr;
}

// Finds the pin of a register cell's top-level IO block; group and pin are written only when the
// result is true.
bool DYGR_PLACE_INFO::get_io_register_pin(unsigned gid, int& group, int& pin) const {
    if (!m_graph || !m_loaded || m_graph->from_tables()) return false;
    const DYGR_PLACE_BLOCK* block = get_place_block(gid);
    if (!block || block->get_parent() || block->get_element_enum() != DEV_ELEMENT_IO) return false;
    const int cell = io_register_cell(m_graph->shape(), block->get_x(), block->get_y());
    const int z = block->get_z();
    // The IOs of a cell stand at z 0, 10 and so on to 70, so another z belongs to no IO of the
    // cell.
    if (cell < 0 || z < 0 || z % REGISTER_CELL_IO_STRIDE != 0 || z >= REGISTER_CELL_DQS_Z) return false;
    const int k = z / REGISTER_CELL_IO_STRIDE;
    // A cell has four groups of two pins, and groups count from 1 across the cells. The IO at z 50
    // of cell 2 is k 5, which gives group 8 + 2 + 1 = 11 and pin 1.
    group = 4 * cell + k / 2 + 1;
    pin = k % 2;
    return true;
}

int DYGR_PLACE_INFO::get_nx() const { return m_graph && m_loaded ? m_graph->shape().nx : 0; }

int DYGR_PLACE_INFO::get_ny() const { return m_graph && m_loaded ? m_graph->shape().ny : 0; }

// ---- route information -----------------------------------------------------

const DYGR_ROUTE_BLOCK_INTERFACE::NODE_GROUP& DYGR_ROUTE_BLOCK_INTERFACE::get_node_group(DEV_ELEMENT_ENUM type) const {
    auto it = m_groups.find(type);
    return it == m_groups.end() ? EMPTY_GROUP : it->second;
}

const std::vector<DYGR_ROUTE_ELEMENT_LIST_INFO>* DYGR_ROUTE_INFO_BODY::get_route_element_list_info() const {
    return m_graph && m_graph->build() ? &m_graph->list_info : nullptr;
}

// Writes the type's debug string, a colon and the number within the type, the form that
// get_global_id(name) reads back. A gid that is no element gives an empty string.
std::string DYGR_ROUTE_INFO_BODY::get_string_representation(unsigned gid) const {
    if (!m_graph || !m_graph->build()) return std::string();
    const long n = m_graph->index_of(gid);
    if (n < 0) return std::string();
    const DEV_ELEMENT_ENUM type = m_graph->elements[n].get_element_enum();
    return std::string(dstr_get_debug_string(type)) + ":" +
           std::to_string(static_cast<unsigned>(n) - m_graph->list_info[type].first_index);
}

unsigned DYGR_ROUTE_INFO_BODY::get_global_id(const std::string& name) const {
    if (!m_graph || !m_graph->build()) return DEV_ILLEGAL_GLOBAL_ID;
    const std::size_t colon = name.rfind(':');
    // At most eight digits may follow the last colon, so the index is at most 99999999 and cannot
    // overflow in the loop below.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= name.size() || name.size() - colon > 9)
        return DEV_ILLEGAL_GLOBAL_ID;
    unsigned index = 0;
    for (std::size_t i = colon + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return DEV_ILLEGAL_GLOBAL_ID;
        index = index * 10 + static_cast<unsigned>(name[i] - '0');
    }
    const std::string type_name = name.substr(0, colon);
    if (!dstr_exists_dev_element_enum_by_string(type_name.c_str())) return DEV_ILLEGAL_GLOBAL_ID;
    const DEV_ELEMENT_ENUM type = dstr_get_dev_element_enum_by_string(type_name.c_str());
    // Only the type's own debug string names it, so that a name and its gid map one to one.
    if (type <= DEV_ELEMENT_INVALID || type >= DEV_ELEMENT_MAX || type_name != dstr_get_debug_string(type))
        return DEV_ILLEGAL_GLOBAL_ID;
    const DYGR_ROUTE_ELEMENT_LIST_INFO& info = m_graph->list_info[type];
    return index < info.num_elements ? m_graph->gid_of(info.first_index + index) : DEV_ILLEGAL_GLOBAL_ID;
}

int DYGR_ROUTE_INFO_BODY::get_num_leim_fanout_from_lab_or_local_line(unsigned gid) const {
    return m_graph && m_graph->build() ? m_graph->leim_fanout(gid) : 0;
}

// m_body borrows the raw pointer of the graph that m_graph keeps alive. Members are initialised in
// the order of their declaration, so m_graph has to be declared before m_body.
DYGR_ROUTE_INFO::DYGR_ROUTE_INFO(std::shared_ptr<DYGR_ROUTING_GRAPH> graph)
    : m_graph(std::move(graph)), m_body(m_graph.get()) {}

DYGR_ROUTE_INFO::~DYGR_ROUTE_INFO() = default;

bool DYGR_ROUTE_INFO::load_data() { return m_graph && m_graph->build(); }

const DYGR_ROUTE_ELEMENT_LIST* DYGR_ROUTE_INFO::get_element_list() const {
    return m_graph && m_graph->build() ? &m_graph->elements : nullptr;
}

unsigned DYGR_ROUTE_INFO::get_global_id(DEV_ELEMENT_ENUM type, unsigned index) const {
    // The type is checked before it indexes list_info, which has no entry for DEV_ELEMENT_INVALID
    // or DEV_ELEMENT_MAX.
    if (!m_graph || !m_graph->build() || type <= DEV_ELEMENT_INVALID || type >= DEV_ELEMENT_MAX)
        return DEV_ILLEGAL_GLOBAL_ID;
    const DYGR_ROUTE_ELEMENT_LIST_INFO& info = m_graph->list_info[type];
    return index < info.num_elements ? m_graph->gid_of(info.first_index + index) : DEV_ILLEGAL_GLOBAL_ID;
}

unsigned DYGR_ROUTE_INFO::get_num_element(DEV_ELEMENT_ENUM type) const {
    if (!m_graph || !m_graph->build() || type <= DEV_ELEMENT_INVALID || type >= DEV_ELEMENT_MAX) return 0;
    return m_graph->list_info[type].num_elements;
}

const DYGR_ROUTE_ELEMENT* DYGR_ROUTE_INFO::get_route_element(unsigned gid) const {
    if (!m_graph || !m_graph->build()) return nullptr;
    const long n = m_graph->index_of(gid);
    return n < 0 ? nullptr : &m_graph->elements[n];
}

const DYGR_ROUTE_BLOCK_INTERFACE* DYGR_ROUTE_INFO::get_block_interface(DYGR_BLOCK_INTERFACE_TYPE type,
                                                                      const std::string& name) const {
    if (!m_graph || !m_graph->build() || type != DYGR_BLOCK_INTERFACE_TYPE_LAB) return nullptr;
    auto it = m_graph->interfaces.find(name);
    return it == m_graph->interfaces.end() ? nullptr : it->second.get();
}

// ---- route-timing information ---------------------------------------------

std::pair<int, unsigned> DYGR_ROUTE_TIMING_NODE::get_load(int edge) const {
    // An edge outside the node's loads gives position 0, which is also a valid position, so
    // callers have to test the gid.
    if (edge < 0 || edge >= m_num_loads) return std::make_pair(0, DEV_ILLEGAL_GLOBAL_ID);
    return std::make_pair(static_cast<int>(m_positions[edge]), m_loads[edge]);
}

DYGR_ROUTE_TIMING_INFO::DYGR_ROUTE_TIMING_INFO(std::shared_ptr<DYGR_ROUTING_GRAPH> graph) : m_graph(std::move(graph)) {}

DYGR_ROUTE_TIMING_INFO::~DYGR_ROUTE_TIMING_INFO() = default;

bool DYGR_ROUTE_TIMING_INFO::load_data() { return m_graph && m_graph->build(); }

const DYGR_ROUTE_TIMING_NODE* DYGR_ROUTE_TIMING_INFO::get_timing_node(unsigned gid) const {
    if (!m_graph || !m_graph->build()) return nullptr;
    const long n = m_graph->index_of(gid);
    return n < 0 ? nullptr : &m_graph->timing_nodes[n];
}

// ---- the die ---------------------------------------------------------------

DYGR_DIE_INFO::DYGR_DIE_INFO() : DEV_DIE_INFO(new DYGR_DIE_INFO_BODY()) {}

// The place information is held by a plain pointer that the die owns; the route and timing views
// are held by unique_ptr.
DYGR_DIE_INFO::~DYGR_DIE_INFO() { delete m_place_info; }

// Takes ownership and deletes the former object, so pointers to its blocks end here. Passing the
// current object must change nothing, or it would be deleted while still in use.
void DYGR_DIE_INFO::set_place_info(DYGR_PLACE_INFO* info) {
    if (info == m_place_info) return;
    delete m_place_info;
    m_place_info = info;
    // Lets fill_periphery_walker_tables() run again, since its one run per place information was
    // for the old blocks.
    m_periphery_filled = false;
}

void DYGR_DIE_INFO::set_graph_shape(const DYGR_GRAPH_SHAPE& shape) {
    // The three views share this one graph, so that a gid means the same element in each of them.
    // It is not built here but when a view first needs it.
    auto graph = std::make_shared<DYGR_ROUTING_GRAPH>(shape);
    set_place_info(new DYGR_PLACE_INFO(graph));
    m_route_info = std::make_unique<DYGR_ROUTE_INFO>(graph);
    m_route_timing_info = std::make_unique<DYGR_ROUTE_TIMING_INFO>(graph);
}

bool DYGR_DIE_INFO::set_graph_shape_from_device() {
    const DEV_DEVICE* device = get_body()->get_device();
    const DEV_BASIC_INFO* basic = device ? device->get_basic_info() : nullptr;
    // Without a device or its basic data the die keeps the views it has.
    if (!basic) return false;
    // The served base families have a profile die at the basic data's grid.
    if (set_profile_die_from_device(*basic)) return true;
    // True says that a shape was set, not that it can be built; an invalid shape shows as a false
    // load_data() of the views.
    set_graph_shape(DYGR_GRAPH_SHAPE::from_basic_info(basic));
    return true;
}

void DYGR_DIE_INFO::get_location(unsigned gid, DEV_LOCATION& location) const {
    auto it = m_locations.find(gid);
    // An entry in m_locations takes precedence over the location that the graph gives.
    if (it == m_locations.end()) {
        get_graph_location(gid, location);
        return;
    }
    location[DEV_LOCATION_X] = std::get<0>(it->second);
    location[DEV_LOCATION_Y] = std::get<1>(it->second);
    location[DEV_LOCATION_Z] = std::get<2>(it->second);
    add_location_index(gid, location);
}
