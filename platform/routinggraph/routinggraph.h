// routinggraph stand-in: the die of a device's routing graph. The die keeps a
// back reference to the device's delay-model facade (not owned), which the
// delay model checks when its body is bound to the die, and owns its place
// information (place blocks, their hierarchy, block interfaces, the grid),
// its route information (routing elements with edges and global ids, route
// block interfaces with their node groups) and its route-timing information
// (one timing node per routing element: drivers, loads, resistance and
// capacitance per micron).
//
// Hosts and tests may fill the place tables by hand; a die given a
// DYGR_GRAPH_SHAPE (or the one derived from its device's basic data) serves a
// deterministic synthetic graph instead, built on the first load_data.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dev_die_info.h"
#include "dev_location.h"
#include "dstr_enum_translators.h"
#include "dstr_translator.h"

class DEV_BASIC_INFO;
class DEV_ELEMENT_DESC;
class DYGR_BLC_IDENTIFIER_TABLE;
class DYGR_WALKER_PORT_TABLE;
enum DB_INPUT_PORT_TYPE : int;
enum DB_OUTPUT_PORT_TYPE : int;
namespace VGL {
struct UID32;
}
class DYGR_DIE_NAME_TABLE;
class DYGR_FITTER_DELAY_INFO;
class DYGR_ROUTING_GRAPH;
struct DYGR_DIE_TABLES;
class DYGR_BLK_PHYSICAL_IMPLEMENTATION;
class DYGR_BLK_TYPE_INFO;

// Kinds of block interfaces; the LAB interfaces are kind 1.
enum DYGR_BLOCK_INTERFACE_TYPE : int { DYGR_BLOCK_INTERFACE_TYPE_NONE = 0, DYGR_BLOCK_INTERFACE_TYPE_LAB = 1 };

// What a synthetic graph holds. Each kind is one element type with its
// number of nodes; node i of a kind sits at grid position i mod (nx * ny),
// column by column. Edge e of a node of kind k leads to a node of kind
// (k + 1 + e) mod (number of kinds).
struct DYGR_GRAPH_SHAPE {
    struct KIND {
        DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
        unsigned count = 0;
        int max_length = 8;       // lengths run from 1 to max_length; 0: every length 0
        unsigned fanout = 3;      // edges before the purely redundant ones
        unsigned redundant = 1;   // purely redundant edges after them
        int driver = -1;          // every driver of the kind's nodes; -1: varied per node
    };
    int nx = 0;
    int ny = 0;
    std::vector<KIND> kinds;
    unsigned les_per_lab = 2;     // LE blocks inside each LAB block (each holding one FF block)
    // The element type of the LAB's cells: LE, or MP_LAB_COMB on a device of the mapping flow.
    DEV_ELEMENT_ENUM lab_cell = DEV_ELEMENT_LE;
    // Sub-locations of a LAB (and a memory LAB): false: the LAB at z 0, its cells at 1 .. L, their
    // FFs at L + 1 .. 2L; true: the cells at 0 .. L - 1 (where carry chains' clusters start), the
    // FFs at L .. 2L - 1, the LAB itself at 2L.
    bool cells_from_zero = false;
    // The top-level blocks of the memory columns, row y taking entry (y - 1) mod size: MEDIUM_EAB
    // (a memory), MP_MLAB (a memory LAB of MP_MLAB_COMB cells, each holding an FF), MP_MAC (a DSP),
    // UIB_WDRC (a UIB holding its UIB_RDRC side). Empty: the memory columns have no place blocks.
    std::vector<DEV_ELEMENT_ENUM> column_blocks;
    // The 48-pad IO tiles of the left border column, row y taking entry y - 1 (IO_48_DDR_TILE,
    // IO_48_LVDS_TILE): a tile block at z 0 holding, for each of its 48 pads, twelve IO blocks at
    // z 1 + 12 pad + slot, slots 8, 9 and 10 implementing IO_OUT_FF, IO_OE_FF and IO_IN_FF, and
    // eight IO blocks without a pad after them (z 577 to 584).
    std::vector<DEV_ELEMENT_ENUM> border_tiles;
    // The IO register cells: each IO cell of the left and right border columns (x 0 and nx - 1,
    // y 1 .. ny - 2) holds eight IO blocks, IO k at z 10 k with its output, input and output-enable
    // paths at z + 1, z + 4, z + 7, each path holding an FF and an MP_DDIO_OUT block one and two
    // above it, and a strobe logic block (DQS_LOGIC) at z 80 holding a delay-chain path at z 81
    // with its DQS delay chain at z 82. The cells are numbered down the left column, then down the
    // right one; IO k of cell c is in x4 group 4 c + k / 2 + 1, pin k mod 2.
    bool io_register_cells = false;
    // Top-level blocks outside the grid (clock tiles and transceivers of the
    // periphery): an element type at (x, y, z), in the order given.
    struct PLACE {
        DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
        int x = 0, y = 0, z = 0;
    };
    std::vector<PLACE> periphery_blocks;
    // Further sub-location places of the grid's top-level blocks of a type:
    // each such block holds a place block at every z of first .. last that
    // none of its blocks takes (of the LAB's cell type in a LAB or memory
    // LAB, of the block's own type elsewhere), after all other blocks.
    struct SUB_PLACES {
        DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
        int first = 0, last = 0;
    };
    std::vector<SUB_PLACES> sub_places;
    unsigned leims_per_lab = 12;  // LEIM nodes of the LAB interface
    // When not empty, the names of the LAB interface's LEIM nodes in LEIM
    // index order (in place of leims_per_lab generated names).
    std::vector<std::string> leim_names;
    unsigned seed = 0;

    // The graph of a device: the grid and element types of its basic data,
    // each type with (its INT_KEY_002 + 1) * (nx + ny) nodes. The place blocks
    // of the mapping flow come with the element types whose descriptors have a
    // location prefix (string key 4): MP_LAB_COMB cells (then items 31 * 23
    // cells a LAB, numbered from z 0), the memory columns' blocks and the border IO tiles above;
    // an element type with a location prefix and places (2D_INT_PLACES, rows
    // {x y z}) has a top-level block at each place outside the grid (rows
    // not of three coordinates in 0 .. 32767 are skipped); the IO register cells come with location
    // prefixes on the IO paths, FF, MP_DDIO_OUT, DQS_LOGIC, the delay-chain path and the DQS delay
    // chain. The cell element's INT_LAB_CELLS, when given (1 .. 64), is the LAB's cell count in place
    // of items 31 * 23; a top-level element's 2D_INT_SUB_PLACES rows {first last} (0 <= first <= last
    // <= 4095, others skipped) are its sub_places. Null-safe: an empty shape for a missing basic data.
    static DYGR_GRAPH_SHAPE from_basic_info(const DEV_BASIC_INFO* basic);
    unsigned num_nodes() const;
};

// ---- place information -----------------------------------------------------

// Parents of place blocks; -1 for a block without one.
class DYGR_PLACE_HIERARCHY {
public:
    virtual ~DYGR_PLACE_HIERARCHY() = default;
    virtual int get_parent(unsigned gid) const;
    // The outermost ancestor (the block itself when it has no parent).
    virtual unsigned get_top_level_parent(unsigned gid) const;
    // The first child of a block and the next child of its parent, in the
    // order the children were given their parent; DEV_ILLEGAL_GLOBAL_ID when none.
    virtual unsigned get_first_child(unsigned gid) const;
    virtual unsigned get_next_sibling(unsigned gid) const;
    // A block given its parent again keeps its place among the children; one
    // given another parent becomes that parent's last child.
    void set_parent(unsigned gid, unsigned parent);

private:
    std::unordered_map<unsigned, unsigned> m_parents;
    std::unordered_map<unsigned, std::vector<unsigned>> m_children;
};

// ---- block types (ports, implementations, sub-blocks) ----------------------

struct DYGR_BLK_PORT_INFO {
    int kind = 0;  // 0 input, 1 output
    int type = 0;  // DB_INPUT_PORT_TYPE or DB_OUTPUT_PORT_TYPE
    DEV_ELEMENT_ENUM element = DEV_ELEMENT_INVALID;  // the routing element type of the port
    int get_kind() const { return kind; }
    int get_type() const { return type; }
    DEV_ELEMENT_ENUM get_element_enum() const { return element; }
};

// A block inside a composite block, at offsets from the block's place.
struct DYGR_BLK_SUBBLOCK_INFO {
    DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
    DEV_PHYS_IMPL_ENUM impl = DEV_PHYS_IMPL_INVALID;
    int dx = 0, dy = 0, dz = 0;
    DEV_ELEMENT_ENUM get_element_enum() const { return type; }
    DEV_PHYS_IMPL_ENUM get_phys_impl_enum() const { return impl; }
    int get_x_offset() const { return dx; }
    int get_y_offset() const { return dy; }
    int get_z_offset() const { return dz; }
};

class DYGR_BLK_PHYSICAL_IMPLEMENTATION {
public:
    DEV_PHYS_IMPL_ENUM get_phys_impl_enum() const { return m_impl; }
    int get_width() const { return m_width; }
    int get_height() const { return m_height; }
    const std::vector<DYGR_BLK_PORT_INFO>& get_ports() const { return m_ports; }
    const std::vector<DYGR_BLK_SUBBLOCK_INFO>& get_subblocks() const { return m_subblocks; }
    // The base implementation the mapping flow names (DEFAULT unless set).
    DEV_PHYS_IMPL_ENUM get_base_phys_impl_enum() const { return m_base; }
    void set_base_phys_impl_enum(DEV_PHYS_IMPL_ENUM value) { m_base = value; }

    DEV_PHYS_IMPL_ENUM m_impl = DEV_PHYS_IMPL_INVALID;
    DEV_PHYS_IMPL_ENUM m_base = static_cast<DEV_PHYS_IMPL_ENUM>(1);
    int m_width = 1, m_height = 1;
    std::vector<DYGR_BLK_PORT_INFO> m_ports;
    std::vector<DYGR_BLK_SUBBLOCK_INFO> m_subblocks;
};

class DYGR_BLK_TYPE_INFO {
public:
    DEV_ELEMENT_ENUM get_element_enum() const { return m_type; }
    bool is_composite() const { return m_composite; }
    const std::vector<DYGR_BLK_PHYSICAL_IMPLEMENTATION>& get_physical_implementation_list() const { return m_impls; }
    // A block type that hosts atoms of other element types (those of its
    // element's table 29).
    bool is_multi_purpose() const { return m_multi_purpose; }

    DEV_ELEMENT_ENUM m_type = DEV_ELEMENT_INVALID;
    bool m_composite = false;
    bool m_multi_purpose = false;
    std::vector<DYGR_BLK_PHYSICAL_IMPLEMENTATION> m_impls;
};

// One place block: its global id, element type, place and parent (null for
// an outermost block).
class DYGR_PLACE_BLOCK {
public:
    DYGR_PLACE_BLOCK(unsigned gid, DEV_ELEMENT_ENUM type, int x, int y, int z, const DYGR_PLACE_BLOCK* parent)
        : m_gid(gid), m_type(type), m_x(x), m_y(y), m_z(z), m_parent(parent) {}
    unsigned get_global_id() const { return m_gid; }
    DEV_ELEMENT_ENUM get_element_enum() const { return m_type; }
    int get_x() const { return m_x; }
    int get_y() const { return m_y; }
    int get_z() const { return m_z; }
    const DYGR_PLACE_BLOCK* get_parent() const { return m_parent; }
    // The block's place within its tile (its z unless set apart).
    int get_sub_location() const { return m_sub_location; }
    bool is_contained() const { return m_parent != nullptr; }
    // The block type's answer (false without a block type).
    bool is_composite() const;
    // The block's implementation: one given to this block alone, else that of
    // its block type, else a default one (DEFAULT, one tile, no ports).
    const DYGR_BLK_PHYSICAL_IMPLEMENTATION* get_physical_implementation() const {
        return m_own_impl ? m_own_impl.get() : m_impl ? m_impl : &default_physical_implementation();
    }
    // The block type's implementation (null without a block type).
    const DYGR_BLK_PHYSICAL_IMPLEMENTATION* get_type_physical_implementation() const { return m_impl; }
    void set_block_type_data(int sub_location, const DYGR_BLK_TYPE_INFO* type_info,
                             const DYGR_BLK_PHYSICAL_IMPLEMENTATION* impl) {
        m_sub_location = sub_location;
        m_type_info = type_info;
        m_impl = impl;
    }

private:
    friend class DYGR_PLACE_INFO;
    static const DYGR_BLK_PHYSICAL_IMPLEMENTATION& default_physical_implementation();
    std::shared_ptr<const DYGR_BLK_PHYSICAL_IMPLEMENTATION> m_own_impl;
    unsigned m_gid;
    DEV_ELEMENT_ENUM m_type;
    int m_x, m_y, m_z;
    const DYGR_PLACE_BLOCK* m_parent;
    int m_sub_location = m_z;
    const DYGR_BLK_TYPE_INFO* m_type_info = nullptr;
    const DYGR_BLK_PHYSICAL_IMPLEMENTATION* m_impl = nullptr;
};

// The block-interface name of each grid position ("LAB" for the LAB
// interfaces of kind 1; of a die of tables also the name of the LIM
// interface of kind 0; empty outside the grid and for other kinds).
class DYGR_BLK_INTERFACES_INFO {
public:
    explicit DYGR_BLK_INTERFACES_INFO(const DYGR_ROUTING_GRAPH* graph) : m_graph(graph) {}
    const std::string& get_interface_name(DYGR_BLOCK_INTERFACE_TYPE type, int x, int y) const;

private:
    const DYGR_ROUTING_GRAPH* m_graph;
};

class DYGR_PLACE_INFO {
public:
    DYGR_PLACE_INFO();
    explicit DYGR_PLACE_INFO(std::shared_ptr<DYGR_ROUTING_GRAPH> graph);
    virtual ~DYGR_PLACE_INFO();
    DYGR_PLACE_INFO(const DYGR_PLACE_INFO&) = delete;
    DYGR_PLACE_INFO& operator=(const DYGR_PLACE_INFO&) = delete;

    // Builds the synthetic graph's blocks once; true also for hand-filled
    // tables. False when the graph cannot be built (no grid).
    virtual bool load_data();
    // The global id of the place block at (x, y, z) of a kind of place block
    // (0: the blocks); DEV_ILLEGAL_GLOBAL_ID when there is none.
    virtual unsigned get_global_id(int kind, int x, int y, int z) const;
    virtual const DYGR_PLACE_HIERARCHY* get_hierarchy_info() const { return &m_hierarchy; }
    DYGR_PLACE_HIERARCHY* get_hierarchy_info() { return &m_hierarchy; }
    void add_block(unsigned gid, int x, int y, int z) { m_blocks[std::make_tuple(x, y, z)] = gid; }

    // The place block of a global id (null when unknown).
    const DYGR_PLACE_BLOCK* get_place_block(unsigned gid) const;
    // The grid size (0 before load_data or without a synthetic graph).
    int get_nx() const;
    int get_ny() const;
    // Null without a synthetic graph.
    const DYGR_BLK_INTERFACES_INFO* get_blk_interfaces_info() const { return m_interfaces.get(); }
    // The x4 group (numbered from 1 over the die) and pin (0 or 1) of an IO
    // block of an IO register cell of the synthetic graph; false for any
    // other gid.
    bool get_io_register_pin(unsigned gid, int& group, int& pin) const;
    // Sets the physical implementation of a synthetic place block; false for
    // a gid that names none (see the mapping block below).
    bool set_physical_implementation(unsigned gid, DEV_PHYS_IMPL_ENUM value);

    // ---- blocks by type, place and overlap (routinggraph_place.cpp) ----
    // The block types in a fixed order, and the index of an element type's
    // block type in it (-1 when it is none).
    const std::vector<DYGR_BLK_TYPE_INFO>& get_blk_type_info_list() const { return m_blk_types; }
    int get_block_type(DEV_ELEMENT_ENUM type) const;
    // The DEV_LOCATION_ENUM of the place z (15: blocks of a tile told apart by z).
    int get_third_dimension_enum() const { return m_third_dimension; }
    // The gid of the block of a type at (x, y) and sub-location, of the block
    // at (x, y, z), or of the `index`-th block of a type; DEV_ILLEGAL_GLOBAL_ID when none.
    unsigned get_block_global_id(DEV_ELEMENT_ENUM type, int x, int y, int sub_location) const;
    unsigned get_global_id_at(int x, int y, int z) const;
    unsigned get_block_global_id_by_index(DEV_ELEMENT_ENUM type, unsigned index) const;
    // The blocks placed at a coordinate, and the blocks placed elsewhere that
    // cover it, each in a fixed order (empty outside the grid).
    const std::vector<unsigned>& get_blocks_at_coordinate(int x, int y) const;
    const std::vector<unsigned>& get_block_overlaps(int x, int y) const;
    // The blocks directly inside a block, in order.
    const std::vector<unsigned>& get_subblocks_of(unsigned gid) const;
    // The synthetic graph's top-level blocks outside the grid (periphery
    // places), in the shape's order; those of the first place of a type hold
    // the sub-blocks of the periphery walker table.
    const std::vector<unsigned>& get_periphery_blocks() const { return m_periphery; }

    // ---- what the block walker asks (dygr_walker_queries.cpp) ----
    // The blocks placed at (x, y) that lie inside no other block, in the
    // order of get_blocks_at_coordinate.
    void get_top_level_blocks_at_coordinate(int x, int y, std::vector<unsigned>& gids) const;
    // Adds a place block of a type at (x, y, z) inside no other block, after
    // the loaded ones, and returns its gid. Pointers to place blocks taken
    // before the call do not stay valid.
    unsigned add_top_level_block(DEV_ELEMENT_ENUM type, int x, int y, int z);

    // ---- what the mapping run's location steps ask (dygr_location_queries.cpp) ----
    // The number of place blocks of an element type (0 for none), and the
    // gid of the `index`-th of them (DEV_ILLEGAL_GLOBAL_ID when there is none).
    unsigned get_num_element(DEV_ELEMENT_ENUM type) const;
    unsigned get_global_id(DEV_ELEMENT_ENUM type, unsigned index) const;

private:
    void index_blocks();
    void index_places(int nx, int ny);
    bool load_tables(const DYGR_DIE_TABLES& tables);
    void load_synthetic_block_types();

    std::vector<DYGR_BLK_TYPE_INFO> m_blk_types;
    std::vector<int> m_blk_type_index;
    int m_third_dimension = 0;
    std::map<std::pair<int, int>, std::vector<unsigned>> m_at_coordinate;
    std::map<std::pair<int, int>, std::vector<unsigned>> m_overlaps;
    std::unordered_map<unsigned, std::vector<unsigned>> m_children;
    // Packed (type, x, y, sub-location) keys: hashed lookups for the path ends.
    std::unordered_map<uint64_t, unsigned> m_by_type_place;
    // The block answering each (x, y, z): for a grid tile a dense run of gids
    // over the tile's z range (one tile record and one gid read per lookup,
    // as every path end asks), for places outside the grid and for tiles
    // whose z range is wider than both k_dense_z_span and twice their block
    // count (sparse z values) the packed (x, y, z) key hashed.
    struct PLACE_TILE {
        uint32_t first = 0;   // the tile's first entry in m_place_gids
        int16_t z_min = 0;    // the z of that entry
        uint16_t count = 0;   // entries (z_min ... z_min + count - 1); k_hashed_tile: see m_by_place
    };
    static constexpr int k_dense_z_span = 64;
    static constexpr uint16_t k_hashed_tile = 0xFFFF;
    std::vector<PLACE_TILE> m_place_tiles;  // x * ny + y over the grid
    std::vector<unsigned> m_place_gids;
    std::unordered_map<uint64_t, unsigned> m_by_place;
    int m_place_nx = 0, m_place_ny = 0;
    bool m_places_indexed = false;
    std::vector<std::vector<unsigned>> m_by_type;

    std::shared_ptr<DYGR_ROUTING_GRAPH> m_graph;
    std::unique_ptr<DYGR_BLK_INTERFACES_INFO> m_interfaces;
    // The block at each (x, y, z), hashed: every atom's place is looked up here.
    struct XYZ_HASH {
        std::size_t operator()(const std::tuple<int, int, int>& k) const {
            uint64_t h = static_cast<uint32_t>(std::get<0>(k));
            h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(std::get<1>(k));
            h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(std::get<2>(k));
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    std::unordered_map<std::tuple<int, int, int>, unsigned, XYZ_HASH> m_blocks;
    DYGR_PLACE_HIERARCHY m_hierarchy;
    std::vector<DYGR_PLACE_BLOCK> m_place_blocks;  // synthetic blocks, indexed by gid without the mask bits
    std::vector<unsigned> m_periphery;
    bool m_loaded = false;
};

// ---- route information -----------------------------------------------------

// One routing node. Its edges lead to fanout nodes; edges from
// get_first_purely_redundant_edge on are purely redundant.
class DYGR_ROUTE_ELEMENT {
public:
    DEV_ELEMENT_ENUM get_element_enum() const { return static_cast<DEV_ELEMENT_ENUM>(m_type); }
    int get_x() const { return m_x; }
    int get_y() const { return m_y; }
    int get_length() const { return m_length; }
    int get_z() const { return m_z; }
    int get_index() const { return m_index; }
    // DEV_DIRECTION_ENUM: 0 none, 1 LEFT, 2 RIGHT, 3 UP, 4 DOWN.
    int get_direction() const { return m_direction; }
    int get_fanout_size() const { return m_num_edges; }
    int get_num_edges() const { return m_num_edges; }
    int get_first_purely_redundant_edge() const { return m_first_redundant; }
    // The gid at the end of edge `edge` (DEV_ILLEGAL_GLOBAL_ID outside the edges).
    unsigned get_fanout_incl_purely_redundant_edges(int edge) const {
        return edge >= 0 && edge < m_num_edges ? m_fanouts[edge] : DEV_ILLEGAL_GLOBAL_ID;
    }

private:
    friend class DYGR_ROUTING_GRAPH;
    const unsigned* m_fanouts = nullptr;
    uint16_t m_type = 0;
    int16_t m_x = 0;
    int16_t m_y = 0;
    uint16_t m_length = 0;
    uint8_t m_num_edges = 0;
    uint8_t m_first_redundant = 0;
    int16_t m_z = 0;
    int16_t m_index = 0;
    uint8_t m_direction = 0;
};

using DYGR_ROUTE_ELEMENT_LIST = std::vector<DYGR_ROUTE_ELEMENT>;

// Where the nodes of one element type lie in the element list.
struct DYGR_ROUTE_ELEMENT_LIST_INFO {
    unsigned first_index = 0;
    unsigned num_elements = 0;
};

// A node of a route block interface: its name ("%d_%s": a number and a LAB
// input alias for LEIM nodes) and its 16-bit LEIM index.
struct DYGR_ROUTE_BLOCK_INTERFACE_NODE {
    std::string name;
    uint16_t leim_index = 0;
    // What the node connects: nodes of another group of the block interfaces, by element type and index.
    struct CONNECTION {
        DEV_ELEMENT_ENUM type = DEV_ELEMENT_INVALID;
        unsigned index = 0;
        DEV_ELEMENT_ENUM get_element_enum() const { return type; }
        unsigned get_index() const { return index; }
    };
    std::vector<CONNECTION> connections;
    const std::string& get_name() const { return name; }
    uint16_t get_leim_index() const { return leim_index; }
    const std::vector<CONNECTION>& get_connections() const { return connections; }
};

class DYGR_ROUTE_BLOCK_INTERFACE {
public:
    using NODE_GROUP = std::vector<DYGR_ROUTE_BLOCK_INTERFACE_NODE>;
    explicit DYGR_ROUTE_BLOCK_INTERFACE(std::string name) : m_name(std::move(name)) {}
    const std::string& get_name() const { return m_name; }
    // The interface's nodes of an element type (empty when it has none).
    const NODE_GROUP& get_node_group(DEV_ELEMENT_ENUM type) const;
    void add_node(DEV_ELEMENT_ENUM type, DYGR_ROUTE_BLOCK_INTERFACE_NODE node) { m_groups[type].push_back(std::move(node)); }
    // Every node group by element type, in ascending type order.
    const std::map<int, NODE_GROUP>& get_node_groups() const { return m_groups; }

private:
    std::string m_name;
    std::map<int, NODE_GROUP> m_groups;
};

class DYGR_ROUTE_INFO_BODY {
public:
    explicit DYGR_ROUTE_INFO_BODY(DYGR_ROUTING_GRAPH* graph) : m_graph(graph) {}
    // Per element type (DEV_ELEMENT_MAX entries once loaded).
    const std::vector<DYGR_ROUTE_ELEMENT_LIST_INFO>* get_route_element_list_info() const;
    // The name of a routing element's gid ("<element type>:<index within the
    // type>"; empty for an unknown gid) and the gid of such a name
    // (DEV_ILLEGAL_GLOBAL_ID when it names none).
    std::string get_string_representation(unsigned gid) const;
    unsigned get_global_id(const std::string& name) const;
    unsigned get_global_id(const char* name) const { return get_global_id(std::string(name ? name : "")); }
    // LEIM loads of a LAB_LINE or LOCAL node (0 for other nodes).
    int get_num_leim_fanout_from_lab_or_local_line(unsigned gid) const;
    // The routing element of a type at (x, y) with an index within its tile
    // (DEV_ILLEGAL_GLOBAL_ID when there is none; routinggraph_coordinates.cpp).
    // `sub_location` names a block's place within the tile, which the
    // routing elements of this graph do not carry: it is not compared.
    unsigned get_global_id(DEV_ELEMENT_ENUM type, int x, int y, int sub_location, int index) const;

private:
    DYGR_ROUTING_GRAPH* m_graph;  // built on first use
};

class DYGR_ROUTE_INFO {
public:
    explicit DYGR_ROUTE_INFO(std::shared_ptr<DYGR_ROUTING_GRAPH> graph);
    virtual ~DYGR_ROUTE_INFO();
    DYGR_ROUTE_INFO(const DYGR_ROUTE_INFO&) = delete;
    DYGR_ROUTE_INFO& operator=(const DYGR_ROUTE_INFO&) = delete;

    // Builds the graph once; false when it cannot be built. The accessors
    // build it on first use as well.
    virtual bool load_data();
    DYGR_ROUTE_INFO_BODY* get_body() { return &m_body; }
    const DYGR_ROUTE_INFO_BODY* get_body() const { return &m_body; }
    // Indexed by gid without the mask bits.
    const DYGR_ROUTE_ELEMENT_LIST* get_element_list() const;
    // The gid of node `index` of an element type (DEV_ILLEGAL_GLOBAL_ID beyond its nodes).
    unsigned get_global_id(DEV_ELEMENT_ENUM type, unsigned index) const;
    unsigned get_global_id(const std::string& name) const { return m_body.get_global_id(name); }
    unsigned get_num_element(DEV_ELEMENT_ENUM type) const;
    // The routing element of a gid; null for a gid that names none.
    const DYGR_ROUTE_ELEMENT* get_route_element(unsigned gid) const;
    // The route block interface of a kind and name (null when there is none).
    const DYGR_ROUTE_BLOCK_INTERFACE* get_block_interface(DYGR_BLOCK_INTERFACE_TYPE type, const std::string& name) const;
    // The interface of kind 0 (LIM) or 1 (LEIM) of a name (null when there is none).
    const DYGR_ROUTE_BLOCK_INTERFACE* get_block_interface(int kind, const std::string& name) const;
    // The input ports (each with the sink's gid), and the LEIM names, that a
    // LAB or local line reaches in a sink; empty for other elements.
    std::multimap<int, unsigned> get_list_of_ports_reachable_from_lab_or_local_line(unsigned gid,
                                                                                  unsigned sink_gid) const;
    std::set<std::string> get_list_of_leims_reachable_from_lab_or_local_line(unsigned gid, unsigned sink_gid) const;

    // ---- what the mapping netlist asks (dygr_mapping_queries.cpp) ----
    // The block-level identity of routing element `index` of an element
    // type: the block element, the direction text and the port text; false
    // when the element has none.
    bool get_blc_identifiers(DEV_ELEMENT_ENUM element, int index, DEV_ELEMENT_ENUM& block_element,
                             std::string& direction, std::string& port) const;
    void set_blc_identifiers(DEV_ELEMENT_ENUM element, int index, DEV_ELEMENT_ENUM block_element,
                             const std::string& direction, const std::string& port);

    // ---- what the block walker asks (dygr_walker_queries.cpp) ----
    // The routing element of a forest value of a graph type (0: the value is
    // the element's gid); DEV_ILLEGAL_GLOBAL_ID for another type.
    unsigned get_global_id(int graph_type, const VGL::UID32& value) const;
    // The block-interface identity of routing element `index` of a type
    // (block element, direction, port); false when it is no interface port.
    bool get_blc_icd_port_name(DEV_ELEMENT_ENUM element, int index, DEV_ELEMENT_ENUM& block_element,
                               std::string& direction, std::string& port) const;
    void set_blc_icd_port_name(DEV_ELEMENT_ENUM element, int index, DEV_ELEMENT_ENUM block_element,
                               const std::string& direction, const std::string& port);
    // The routing element of an interface port (direction, port) of a place
    // block; DEV_ILLEGAL_GLOBAL_ID when there is none.
    unsigned get_block_icd_port_gid(unsigned place_gid, const std::string& direction, const std::string& port) const;
    void set_block_icd_port_gid(unsigned place_gid, const std::string& direction, const std::string& port,
                                unsigned re_gid);
    // The place block and atom input that a routing element is; the place
    // block is DEV_ILLEGAL_GLOBAL_ID when it is none.
    void get_block_port_info(unsigned re_gid, unsigned& place_gid, DB_INPUT_PORT_TYPE& type,
                             unsigned short& index) const;
    void set_block_port_info(unsigned re_gid, unsigned place_gid, DB_INPUT_PORT_TYPE type, unsigned short index);
    // The routing element of an atom output of a place block;
    // DEV_ILLEGAL_GLOBAL_ID when there is none.
    unsigned get_block_port_gid(unsigned place_gid, DB_OUTPUT_PORT_TYPE type, short index) const;
    void set_block_port_gid(unsigned place_gid, DB_OUTPUT_PORT_TYPE type, short index, unsigned re_gid);

private:
    std::shared_ptr<DYGR_ROUTING_GRAPH> m_graph;
    DYGR_ROUTE_INFO_BODY m_body;
    std::shared_ptr<DYGR_BLC_IDENTIFIER_TABLE> m_blc_identifiers;
    std::shared_ptr<DYGR_WALKER_PORT_TABLE> m_walker_ports;
};

// ---- route-timing information ---------------------------------------------

// The timing view of one routing node: its drivers (index 0 first), and per
// edge of its routing element the driver index at the load and the load's
// position along this node.
class DYGR_ROUTE_TIMING_NODE {
public:
    float get_resistance_per_micron() const { return m_r; }
    float get_capacitance_per_micron() const { return m_c; }
    int get_length() const { return m_length; }
    int get_num_drivers() const { return m_num_drivers; }
    // NONE (0) outside the drivers.
    DEV_ROUTING_SWITCH_ENUM get_driver_type(int idriver) const {
        return static_cast<DEV_ROUTING_SWITCH_ENUM>(idriver >= 0 && idriver < m_num_drivers ? m_drivers[idriver] : 0);
    }
    int get_num_loads() const { return m_num_loads; }
    // The driver index, at the load of edge `edge`, that this node drives (-1 outside the loads).
    int get_load_idriver(int edge) const { return edge >= 0 && edge < m_num_loads ? m_idrivers[edge] : -1; }
    // (position of the load along this node, the load's gid); (0, DEV_ILLEGAL_GLOBAL_ID) outside.
    std::pair<int, unsigned> get_load(int edge) const;
    // The position of a driver along this node (0 for drivers other than 0).
    int get_driver_pos(int idriver) const { return idriver == 0 ? m_driver_pos : 0; }

private:
    friend class DYGR_ROUTING_GRAPH;
    const uint8_t* m_idrivers = nullptr;
    const uint16_t* m_positions = nullptr;
    const unsigned* m_loads = nullptr;
    float m_r = 0;
    float m_c = 0;
    uint16_t m_length = 0;
    uint16_t m_drivers[3] = {0, 0, 0};
    uint8_t m_num_drivers = 0;
    uint8_t m_num_loads = 0;
    uint16_t m_driver_pos = 0;
};

class DYGR_ROUTE_TIMING_INFO {
public:
    explicit DYGR_ROUTE_TIMING_INFO(std::shared_ptr<DYGR_ROUTING_GRAPH> graph);
    virtual ~DYGR_ROUTE_TIMING_INFO();
    DYGR_ROUTE_TIMING_INFO(const DYGR_ROUTE_TIMING_INFO&) = delete;
    DYGR_ROUTE_TIMING_INFO& operator=(const DYGR_ROUTE_TIMING_INFO&) = delete;

    virtual bool load_data();
    // The timing nodes can be read (the graph builds).
    bool is_data_loaded() const;
    // Null for a gid that names no routing node.
    const DYGR_ROUTE_TIMING_NODE* get_timing_node(unsigned gid) const;

private:
    std::shared_ptr<DYGR_ROUTING_GRAPH> m_graph;
};

// ---- the die ---------------------------------------------------------------

class DYGR_DIE_INFO_BODY : public DEV_DIE_INFO_BODY {
public:
    // The bits of a global id above the element index.
    static const unsigned DYGR_ROUTE_INFO_ELEMENT_MASK;
    // The tag bits of routing-element and of place-block gids.
    static const unsigned DYGR_ROUTE_ELEMENT_GID_TAG;
    static const unsigned DYGR_PLACE_BLOCK_GID_TAG;
    // The gid names a routing element (never a block).
    static bool is_router_id(unsigned gid) { return (gid & DYGR_ROUTE_INFO_ELEMENT_MASK) == DYGR_ROUTE_ELEMENT_GID_TAG; }
};

// The die of the routing graph: a DEV_DIE_INFO that answers itself to
// cast_to_wrz_die_info and owns its place, route and route-timing information.
class DYGR_DIE_INFO : public DEV_DIE_INFO {
public:
    DYGR_DIE_INFO();
    ~DYGR_DIE_INFO() override;

    DYGR_DIE_INFO* cast_to_wrz_die_info() override { return this; }
    const DYGR_DIE_INFO* cast_to_wrz_die_info() const override { return this; }

    DYGR_FITTER_DELAY_INFO* get_fitter_delay_info() const { return m_fitter_delay_info; }
    void set_fitter_delay_info(DYGR_FITTER_DELAY_INFO* fdi) { m_fitter_delay_info = fdi; }

    // The die's graph becomes the synthetic graph of `shape` (new place,
    // route and route-timing information, built on their first load_data).
    void set_graph_shape(const DYGR_GRAPH_SHAPE& shape);
    // The die of the device the die belongs to: the profile die of its base
    // family at its basic data's grid for a served base family
    // (set_profile_die_from_device), else the synthetic graph of the basic
    // data's shape; false (and nothing changed) when the die has no device or
    // the device no basic data.
    bool set_graph_shape_from_device();
    // The die's graph becomes the die of explicit tables; false (and nothing
    // changed) for tables that describe no die (DYGR_DIE_TABLES::check).
    bool set_die_tables(const DYGR_DIE_TABLES& tables);
    // The profile die of the base family of the basic data's family at its
    // grid; false (and nothing changed) outside the served base families.
    bool set_profile_die_from_device(const DEV_BASIC_INFO& basic);
    // The die's body (the routing graph's die body).
    DYGR_DIE_INFO_BODY* get_dygr_body() const { return static_cast<DYGR_DIE_INFO_BODY*>(get_body()); }

    // Null when the die has no such information.
    virtual DYGR_PLACE_INFO* get_place_info() const { return m_place_info; }
    void set_place_info(DYGR_PLACE_INFO* info);
    virtual DYGR_ROUTE_INFO* get_route_info() const { return m_route_info.get(); }
    virtual DYGR_ROUTE_TIMING_INFO* get_route_timing_info() const { return m_route_timing_info.get(); }
    // Fills `location` with the X, Y and Z of the element of a global id
    // (left as it is for an unknown id).
    virtual void get_location(unsigned gid, DEV_LOCATION& location) const;
    void set_location(unsigned gid, int x, int y, int z) { m_locations[gid] = std::make_tuple(x, y, z); }

    // The die's answers to DEV_DIE_INFO's per-gid questions: the element
    // descriptor (get_element_desc), the location (get_location; a null
    // location is left alone) and the name at a naming level (get_element_name:
    // level 1 the x4 IO group's name after a three-character prefix, level 12
    // the IO's x1 name, each as set by hand on the die, else the made name;
    // an IO of an IO register cell is "io_g<group>" and "io_g<group>_<pin>").
    const DEV_ELEMENT_DESC* get_element_desc_of_gid(unsigned gid) const override { return get_element_desc(gid); }
    void get_location_of_gid(unsigned gid, DEV_LOCATION* location) const override {
        if (location) get_location(gid, *location);
    }
    std::string get_icd_name(unsigned gid, int level) const override { return get_element_name(gid, level); }

    // ---- what the mapping netlist asks (dygr_mapping_queries.cpp) ----
    // The element type of a global id: a type set by hand, else that of the
    // place block or routing element it names (DEV_ELEMENT_INVALID for none).
    DEV_ELEMENT_ENUM get_element_enum(unsigned gid) const;
    void set_element_enum(unsigned gid, DEV_ELEMENT_ENUM element);
    // The descriptor of that element type in the basic data of the die's
    // device; null when there is none.
    const DEV_ELEMENT_DESC* get_element_desc(unsigned gid) const;
    // The name of a global id in a name kind (0 the full name, 1 the element
    // name, 12 the sub-location name, 13 the sub-block instance name): a name
    // set by hand, else one made from the element and its location (an IO of
    // an IO register cell: kind 1 its x4 group's name "io_g<group>", kind 12
    // its x1 name "io_g<group>_<pin>"; "" for an unknown gid or another kind).
    std::string get_element_name(unsigned gid, int kind) const;
    void set_element_name(unsigned gid, int kind, const std::string& name);
    // The global id of a place block of the element's type at the location's
    // x and y (its z first, then the others from 0); DEV_ILLEGAL_GLOBAL_ID
    // when there is none.
    unsigned get_global_id(const DEV_ELEMENT_DESC* element, const DEV_LOCATION& location) const;
    // The INDEX coordinate that get_location gives a hand-placed gid.
    void set_location_index(unsigned gid, int index);
    // The INDEX coordinate of get_location alone (one lookup for a hand-set index).
    int get_location_index(unsigned gid) const;

    // ---- what the mapping flow loads (dygr_location_queries.cpp) ----
    // Loads one part of the die's data: 1 the place, 2 the route, 4 the
    // route-timing information; false when that part is missing or cannot be
    // built, or for another kind. A load that finds the place information
    // of a die with periphery blocks loaded loads the route information too
    // and fills (once) the block walker's tables of those blocks (the periphery walker
    // table of h/data/routinggraph: their routing elements' places, block
    // identifiers, interface ports and atom ports, their sub-blocks' names).
    virtual bool load(int kind);

private:
    void fill_periphery_walker_tables();
    bool m_periphery_filled = false;
    // The location of a synthetic place block or routing element (false for none).
    bool get_graph_location(unsigned gid, DEV_LOCATION& location) const;
    void add_location_index(unsigned gid, DEV_LOCATION& location) const;
    std::shared_ptr<DYGR_DIE_NAME_TABLE> m_name_table;

    DYGR_FITTER_DELAY_INFO* m_fitter_delay_info = nullptr;
    DYGR_PLACE_INFO* m_place_info = nullptr;
    std::unique_ptr<DYGR_ROUTE_INFO> m_route_info;
    std::unique_ptr<DYGR_ROUTE_TIMING_INFO> m_route_timing_info;
    std::unordered_map<unsigned, std::tuple<int, int, int>> m_locations;
};

// The blocks directly inside a place block, in order.
class DYGR_PLACE_SUBBLOCK_ITERATOR {
public:
    DYGR_PLACE_SUBBLOCK_ITERATOR(const DYGR_PLACE_INFO* place_info, unsigned gid)
        : m_list(&place_info->get_subblocks_of(gid)) {}
    bool done() const { return m_pos >= m_list->size(); }
    unsigned get_gid() const { return done() ? DEV_ILLEGAL_GLOBAL_ID : (*m_list)[m_pos]; }
    DYGR_PLACE_SUBBLOCK_ITERATOR& operator++() {
        ++m_pos;
        return *this;
    }

private:
    const std::vector<unsigned>* m_list;
    std::size_t m_pos = 0;
};
