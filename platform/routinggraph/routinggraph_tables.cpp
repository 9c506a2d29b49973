// A die of explicit tables, and the block queries of the place information
// (block types, blocks by place, type and overlap, sub-blocks) for both
// kinds of die.
#include <algorithm>
#include <climits>
#include <numeric>

#include "dev_basic_info.h"
#include "dev_family_manager.h"
#include "routinggraph.h"
#include "routinggraph_graph.h"
#include "routinggraph_tables.h"

namespace {

// The most elements, or blocks, a die may list: 16777215. The highest index is then 16777214, so
// an index stays within the low 24 bits and leaves the bits above them free for the tag that is
// ORed on to make a gid.
constexpr unsigned MAX_INDEX = 0x00FFFFFFu;

// 16 bits per field (each offset to be non-negative).
uint64_t pack(int a, int b, int c, int d) {
    // Adding 32768 maps -32768..32767 onto 0..65535, so fields within that range give distinct
    // keys: -1 becomes 0x7FFF and 0 becomes 0x8000. Beyond it the cast wraps, and 65536 gives the
    // same bits as 0, which is why both lookups that build a key from their arguments test the
    // ranges first.
    auto f = [](int v) { return static_cast<uint64_t>(static_cast<uint16_t>(v + 32768)); };
    return f(a) << 48 | f(b) << 32 | f(c) << 16 | f(d);
}
// What the list queries hand back on a miss. They return references, so the empty list has to
// outlive the call.
const std::vector<unsigned> NO_GIDS;
const std::string EMPTY_NAME;

}  // namespace

// ---- the tables ---------------------------------------------------------------

std::string DYGR_DIE_TABLES::check() const {
    // The answer is the first complaint found, or an empty string for tables that can be built.
    // Most limits below mirror the narrow fields into which build_from_tables casts without
    // looking again: an x of 40000, let through here, would turn negative in the int16_t m_x.
    if (nx <= 0 || ny <= 0 || nx > 32767 || ny > 32767) return "the grid is empty or too large";
    if (elements.empty()) return "there are no routing elements";
    if (elements.size() > MAX_INDEX || blocks.size() > MAX_INDEX) return "more elements or blocks than gids";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const ELEMENT& e = elements[i];
        const std::string where = "element " + std::to_string(i);
        if (e.type <= DEV_ELEMENT_INVALID || e.type >= DEV_ELEMENT_GENERIC) return where + " has no element type";
        if (e.x < -32768 || e.x > 32767 || e.y < -32768 || e.y > 32767 || e.z < -32768 || e.z > 32767 ||
            e.index < -32768 || e.index > 32767)
            return where + " lies outside the coordinates";
        // A tile length of 0 is accepted, a timing length of 0 is not; both end in uint16_t
        // fields.
        if (e.length < 0 || e.length > 0xFFFF || e.timing_length <= 0 || e.timing_length > 0xFFFF)
            return where + " has a bad length";
        if (e.direction < 0 || e.direction > 8) return where + " has a bad direction";
        if (e.drivers.size() > 3) return where + " has more than three drivers";
        for (int d : e.drivers)
            if (d < 0 || d > 0xFFFF) return where + " has a bad driver type";
        if (e.driver_pos < 0 || e.driver_pos > 0xFFFF) return where + " has a bad driver position";
        // The edge count and first_redundant are stored as uint8_t, hence 255. first_redundant may
        // equal the edge count, which says that no edge is redundant; the LAB lines of a profile
        // die are like that.
        if (e.edges.size() > 255 || e.first_redundant > e.edges.size()) return where + " has bad edges";
        for (const EDGE& edge : e.edges) {
            // A target is a position in this table, not a gid. build_from_tables uses it unchecked
            // as a subscript of table_gids.
            if (edge.target >= elements.size()) return where + " leads to no element";
            if (edge.idriver < 0 || edge.idriver > 255) return where + " has a bad driver index";
            if (edge.load_pos < 0 || edge.load_pos > 0xFFFF) return where + " has a bad load position";
        }
    }
    // The marks serve twice: they catch a type listed again, and further down they show whether a
    // block's type was described at all. load_tables needs both, since it keeps one position per
    // type and follows it for every block.
    std::vector<bool> seen(DEV_ELEMENT_MAX, false);
    for (const BLOCK_TYPE& t : block_types) {
        if (t.type <= DEV_ELEMENT_INVALID || t.type >= DEV_ELEMENT_GENERIC || seen[t.type])
            return "a block type is no element type or is listed twice";
        seen[t.type] = true;
        if (t.impls.empty()) return "a block type has no implementation";
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const BLOCK& b = blocks[i];
        const std::string where = "block " + std::to_string(i);
        if (b.type <= DEV_ELEMENT_INVALID || b.type >= DEV_ELEMENT_GENERIC || !seen[b.type])
            return where + " has no block type";
        // Stricter than for elements, whose coordinates may lie off the grid: a block's place
        // becomes a subscript of cell_names.
        if (b.x < 0 || b.y < 0 || b.x >= nx || b.y >= ny) return where + " lies outside the grid";
        // Block 5 may name blocks 0 to 4 as its parent, or -1 for none. This order rules out
        // cycles and lets load_tables find the parent already made when it reaches the child.
        if (b.parent >= static_cast<int>(i) || b.parent < -1) return where + " has a parent not listed before it";
        for (const BLOCK_TYPE& t : block_types)
            if (t.type == b.type && (b.impl < 0 || b.impl >= static_cast<int>(t.impls.size())))
                return where + " has no implementation of its type";
    }
    if (leim_names.size() > 0xFFFF || lim_names.size() > 0xFFFF) return "too many interface nodes";
    for (const BLOCK_TYPE& t : block_types)
        for (const IMPL& i : t.impls)
            for (const PORT& p : i.ports)
                if (p.element < DEV_ELEMENT_INVALID || p.element >= DEV_ELEMENT_MAX) return "a port has no element type";
    // Connections are counted per node: 0xFFFF bounds what a node lists.
    if (lim_group_nodes.size() > 0xFFFF || lim_connections.size() > lim_names.size()) return "too many interface nodes";
    for (int c : lim_connections)
        if (c < 0 || c > 0xFFFF) return "an interface node has a bad connection count";
    for (const LIM_NODE& n : lim_group_nodes) {
        if (n.group <= DEV_ELEMENT_INVALID || n.group >= DEV_ELEMENT_MAX) return "an interface node has no element type";
        if (n.connections < 0 || n.connections > 0xFFFF) return "an interface node has a bad connection count";
    }
    return std::string();
}

// ---- the graph of tables --------------------------------------------------------

DYGR_ROUTING_GRAPH::DYGR_ROUTING_GRAPH(std::shared_ptr<const DYGR_DIE_TABLES> tables)
    : m_tables(std::move(tables)), m_from_tables(true) {
    // Only the grid size goes into the shape; index_blocks reads nx and ny from there for both
    // kinds of die.
    m_shape.nx = m_tables->nx;
    m_shape.ny = m_tables->ny;
}

bool DYGR_ROUTING_GRAPH::build_from_tables() {
    const DYGR_DIE_TABLES& t = *m_tables;
    if (!t.check().empty()) {
        m_failed = true;
        return false;
    }
    const std::size_t total = t.elements.size();
    // The gids of a type are consecutive: elements in type order, stable.
    std::vector<unsigned> order(total);
    std::iota(order.begin(), order.end(), 0u);
    // For table elements of types 5, 3, 5 the order becomes 1, 0, 2: element 1 gets index 0,
    // element 0 index 1 and element 2 index 2. Stability keeps elements of one type in their table
    // order, so the gids do not depend on the sort's implementation.
    std::stable_sort(order.begin(), order.end(),
                     [&](unsigned a, unsigned b) { return t.elements[a].type < t.elements[b].type; });
    table_gids.assign(total, 0);
    // This is filled completely before any edge is read, because an edge may lead to an element
    // that comes later in the order.
    for (unsigned n = 0; n < total; ++n) table_gids[order[n]] = gid_of(n);
    reach_ports.clear();
    reach_leims.clear();

    list_info.assign(DEV_ELEMENT_MAX, DYGR_ROUTE_ELEMENT_LIST_INFO());
    elements.assign(total, DYGR_ROUTE_ELEMENT());
    timing_nodes.assign(total, DYGR_ROUTE_TIMING_NODE());
    m_fanouts.clear();
    m_idrivers.clear();
    m_positions.clear();
    // Where each element's edges start in the three parallel edge vectors. Offsets are kept while
    // these grow, since a push_back may move their storage; the nodes are tied to the edges only
    // after the loop.
    std::vector<std::size_t> edge_begin(total + 1, 0);
    for (unsigned n = 0; n < total; ++n) {
        const DYGR_DIE_TABLES::ELEMENT& e = t.elements[order[n]];
        // The key is the new index n, not the position in the tables, because the queries come in
        // with a gid and go through index_of. Elements that reach nothing get no entry.
        if (!e.reachable_ports.empty()) reach_ports[n] = e.reachable_ports;
        if (!e.reachable_leims.empty()) reach_leims[n] = e.reachable_leims;
        DYGR_ROUTE_ELEMENT_LIST_INFO& info = list_info[e.type];
        // Elements of one type follow each other, so the first index and a count describe them
        // all. With the types 3, 5, 5 in order, type 5 starts at index 1 and counts 2.
        if (info.num_elements == 0) info.first_index = n;
        ++info.num_elements;
        DYGR_ROUTE_ELEMENT& re = elements[n];
        DYGR_ROUTE_TIMING_NODE& tn = timing_nodes[n];
        re.m_type = static_cast<uint16_t>(e.type);
        re.m_x = static_cast<int16_t>(e.x);
        re.m_y = static_cast<int16_t>(e.y);
        re.m_z = static_cast<int16_t>(e.z);
        re.m_index = static_cast<int16_t>(e.index);
        re.m_direction = static_cast<uint8_t>(e.direction);
        re.m_length = static_cast<uint16_t>(e.length);
        tn.m_length = static_cast<uint16_t>(e.timing_length);
        tn.m_r = e.r_per_micron;
        tn.m_c = e.c_per_micron;
        tn.m_num_drivers = static_cast<uint8_t>(e.drivers.size());
        for (std::size_t d = 0; d < e.drivers.size(); ++d) tn.m_drivers[d] = static_cast<uint16_t>(e.drivers[d]);
        tn.m_driver_pos = static_cast<uint16_t>(e.driver_pos);
        edge_begin[n] = m_fanouts.size();
        for (const DYGR_DIE_TABLES::EDGE& edge : e.edges) {
            m_fanouts.push_back(table_gids[edge.target]);
            m_idrivers.push_back(static_cast<uint8_t>(edge.idriver));
            m_positions.push_back(static_cast<uint16_t>(edge.load_pos));
        }
        re.m_num_edges = static_cast<uint8_t>(e.edges.size());
        re.m_first_redundant = static_cast<uint8_t>(e.first_redundant);
        // The loads are the edges one to one, redundant ones included.
        tn.m_num_loads = re.m_num_edges;
    }
    point_nodes_into_edges(edge_begin);

    cell_names.assign(static_cast<std::size_t>(t.nx) * static_cast<std::size_t>(t.ny), std::string());
    for (const DYGR_DIE_TABLES::BLOCK& b : t.blocks) {
        // Only the tile a top-level block is placed at gets a name, not the further tiles it
        // covers. A LAB overwrites whatever is there and an IO takes only an unnamed cell, so a
        // cell holding both is named LAB whichever is listed first.
        if (b.parent >= 0) continue;
        std::string& name = cell_names[static_cast<std::size_t>(b.x) + static_cast<std::size_t>(t.nx) * b.y];
        if (b.type == DEV_ELEMENT_LAB) name = "LAB";
        else if (b.type == DEV_ELEMENT_IO && name.empty()) name = "IO";
    }

    interfaces.clear();
    lim_interfaces.clear();
    auto leim = std::make_unique<DYGR_ROUTE_BLOCK_INTERFACE>("LAB");
    for (std::size_t k = 0; k < t.leim_names.size(); ++k)
        leim->add_node(DEV_ELEMENT_LEIM, DYGR_ROUTE_BLOCK_INTERFACE_NODE{t.leim_names[k], static_cast<uint16_t>(k), {}});
    interfaces["LAB"] = std::move(leim);
    auto lim = std::make_unique<DYGR_ROUTE_BLOCK_INTERFACE>("LAB");
    // One counter runs through all the LIM nodes, so each connection to a LEIM node gets the next
    // number. With connection counts 2, 2 and a third node without a count, which gets 1, the
    // nodes connect to 0 and 1, 2 and 3, and 4. Connections to another element type count from 0
    // again in every node.
    unsigned next_leim = 0;
    auto connected = [&next_leim](const std::string& name, std::size_t k, int count, DEV_ELEMENT_ENUM to) {
        DYGR_ROUTE_BLOCK_INTERFACE_NODE node{name, static_cast<uint16_t>(k), {}};
        for (int c = 0; c < count; ++c)
            node.connections.push_back({to, to == DEV_ELEMENT_LEIM ? next_leim++ : static_cast<unsigned>(c)});
        return node;
    };
    for (std::size_t k = 0; k < t.lim_names.size(); ++k)
        lim->add_node(DEV_ELEMENT_LAB_LINE, connected(t.lim_names[k], k,
                                                      k < t.lim_connections.size() ? t.lim_connections[k] : 1,
                                                      DEV_ELEMENT_LEIM));
    // These nodes connect to their own group's element type. Their index k is the position in the
    // whole list, across groups, and starts from 0 again after the LAB line nodes.
    for (std::size_t k = 0; k < t.lim_group_nodes.size(); ++k)
        lim->add_node(t.lim_group_nodes[k].group, connected(t.lim_group_nodes[k].name, k,
                                                            t.lim_group_nodes[k].connections, t.lim_group_nodes[k].group));
    lim_interfaces["LAB"] = std::move(lim);
    m_built = true;
    return true;
}

// ---- place information: blocks of tables ------------------------------------------

bool DYGR_PLACE_INFO::load_tables(const DYGR_DIE_TABLES& tables) {
    m_third_dimension = tables.third_dimension;
    m_blk_types.clear();
    for (const DYGR_DIE_TABLES::BLOCK_TYPE& t : tables.block_types) {
        DYGR_BLK_TYPE_INFO info;
        info.m_type = t.type;
        info.m_composite = t.composite;
        info.m_multi_purpose = t.multi_purpose;
        for (const DYGR_DIE_TABLES::IMPL& i : t.impls) {
            DYGR_BLK_PHYSICAL_IMPLEMENTATION impl;
            impl.m_impl = static_cast<DEV_PHYS_IMPL_ENUM>(i.impl);
            impl.m_width = i.width;
            impl.m_height = i.height;
            for (const DYGR_DIE_TABLES::PORT& p : i.ports)
                impl.m_ports.push_back(DYGR_BLK_PORT_INFO{p.kind, p.type, p.element});
            for (const DYGR_DIE_TABLES::SUBBLOCK& sb : i.subblocks)
                impl.m_subblocks.push_back(
                    DYGR_BLK_SUBBLOCK_INFO{sb.type, static_cast<DEV_PHYS_IMPL_ENUM>(sb.impl), sb.dx, sb.dy, sb.dz});
            info.m_impls.push_back(std::move(impl));
        }
        m_blk_types.push_back(std::move(info));
    }
    // Maps an element type to its position in m_blk_types, -1 for a type without a description. It
    // has to be complete before the blocks are made, since each block looks up its type through
    // it.
    m_blk_type_index.assign(DEV_ELEMENT_MAX, -1);
    for (std::size_t i = 0; i < m_blk_types.size(); ++i) m_blk_type_index[m_blk_types[i].m_type] = static_cast<int>(i);

    const unsigned tag = DYGR_DIE_INFO_BODY::DYGR_PLACE_BLOCK_GID_TAG;
    m_place_blocks.clear();
    // The reserve is needed for correctness, not just speed: parent points into this vector and is
    // still used after the emplace_back, so the storage must not move while the blocks are added.
    m_place_blocks.reserve(tables.blocks.size());
    for (const DYGR_DIE_TABLES::BLOCK& b : tables.blocks) {
        const unsigned gid = tag | static_cast<unsigned>(m_place_blocks.size());
        const DYGR_PLACE_BLOCK* parent = b.parent >= 0 ? &m_place_blocks[static_cast<std::size_t>(b.parent)] : nullptr;
        m_place_blocks.emplace_back(gid, b.type, b.x, b.y, b.z, parent);
        // Blocks keep pointers to their type and implementation inside m_blk_types, so that list
        // must not change after this loop without the blocks being made again. The two subscripts
        // rely on the tables having passed check().
        const DYGR_BLK_TYPE_INFO& type_info = m_blk_types[static_cast<std::size_t>(m_blk_type_index[b.type])];
        m_place_blocks.back().set_block_type_data(b.sub_location, &type_info,
                                                  &type_info.m_impls[static_cast<std::size_t>(b.impl)]);
        add_block(gid, b.x, b.y, b.z);
        if (parent) m_hierarchy.set_parent(gid, parent->get_global_id());
    }
    // Indexing comes last: it needs the implementations set above for the sizes, and the parents
    // to tell top-level blocks from sub-blocks.
    index_blocks();
    return true;
}

// The synthetic graph's blocks: LAB (composite: its cells, LE or MP_LAB_COMB, each with an FF),
// the cells, FF and IO; with memory columns, their blocks (MEDIUM_EAB; MP_MLAB of MP_MLAB_COMB
// cells, each with an FF; MP_MAC; UIB_WDRC holding UIB_RDRC); the border IO tiles; the periphery's simple blocks.
void DYGR_PLACE_INFO::load_synthetic_block_types() {
    const DYGR_GRAPH_SHAPE& shape = m_graph->shape();
    const unsigned les = shape.les_per_lab;
    m_blk_types.clear();
    m_blk_types.reserve(16);
    // The returned pointer leads into a vector that later calls extend and may move. Every use
    // below therefore adds a type's sub-blocks before the next type is added.
    auto add_type = [&](DEV_ELEMENT_ENUM type, bool composite, DEV_PHYS_IMPL_ENUM impl) {
        DYGR_BLK_TYPE_INFO info;
        info.m_type = type;
        info.m_composite = composite;
        DYGR_BLK_PHYSICAL_IMPLEMENTATION i;
        i.m_impl = impl;
        info.m_impls.push_back(i);
        m_blk_types.push_back(info);
        return &m_blk_types.back();
    };
    auto sub = [](DYGR_BLK_TYPE_INFO* type, DEV_ELEMENT_ENUM element, int z) {
        type->m_impls[0].m_subblocks.push_back(DYGR_BLK_SUBBLOCK_INFO{element, DEV_PHYS_IMPL_DEFAULT, 0, 0, z});
    };
    DYGR_BLK_TYPE_INFO* lab = add_type(DEV_ELEMENT_LAB, true, DEV_PHYS_IMPL_LAB);
    // The LAB hosts the element types its element's table 29 names.
    lab->m_multi_purpose = true;
    // With 10 cells per LAB they get z 0 to 9, or 1 to 10 when the shape does not count from zero.
    // The MP_MLAB cells further down follow the same rule.
    const int cell_z = shape.cells_from_zero ? 0 : 1;
    for (unsigned i = 0; i < les; ++i) sub(lab, shape.lab_cell, cell_z + static_cast<int>(i));
    sub(add_type(shape.lab_cell, true, DEV_PHYS_IMPL_DEFAULT), DEV_ELEMENT_FF, static_cast<int>(les));
    add_type(DEV_ELEMENT_FF, false, DEV_PHYS_IMPL_DEFAULT);
    DYGR_BLK_TYPE_INFO* io = add_type(DEV_ELEMENT_IO, shape.io_register_cells, DEV_PHYS_IMPL_DEFAULT);
    if (shape.io_register_cells) {
        // The IO register cells' IO with its three paths, each path with its
        // two registers; the strobe logic with its delay-chain path and chain.
        const DEV_ELEMENT_ENUM paths[3] = {DEV_ELEMENT_IO_OUTPUT_PATH, DEV_ELEMENT_IO_INPUT_PATH,
                                           DEV_ELEMENT_IO_OUTPUT_ENABLE_PATH};
        // The paths get z 1, 4 and 7, leaving two numbers free after each.
        for (int p = 0; p < 3; ++p) sub(io, paths[p], 1 + 3 * p);
        for (DEV_ELEMENT_ENUM path : paths) {
            DYGR_BLK_TYPE_INFO* type = add_type(path, true, DEV_PHYS_IMPL_DEFAULT);
            sub(type, DEV_ELEMENT_FF, 1);
            sub(type, DEV_ELEMENT_MP_DDIO_OUT, 2);
        }
        add_type(DEV_ELEMENT_MP_DDIO_OUT, false, DEV_PHYS_IMPL_DEFAULT);
        sub(add_type(DEV_ELEMENT_DQS_LOGIC, true, DEV_PHYS_IMPL_DEFAULT), DEV_ELEMENT_DQS_DELAY_CHAIN_PATH, 1);
        sub(add_type(DEV_ELEMENT_DQS_DELAY_CHAIN_PATH, true, DEV_PHYS_IMPL_DEFAULT), DEV_ELEMENT_DQS_DELAY_CHAIN, 1);
        add_type(DEV_ELEMENT_DQS_DELAY_CHAIN, false, DEV_PHYS_IMPL_DEFAULT);
    }
    for (DEV_ELEMENT_ENUM type : shape.column_blocks) {
        if (type == DEV_ELEMENT_MP_MLAB) {
            DYGR_BLK_TYPE_INFO* mlab = add_type(type, true, DEV_PHYS_IMPL_DEFAULT);
            for (unsigned i = 0; i < les; ++i) sub(mlab, DEV_ELEMENT_MP_MLAB_COMB, cell_z + static_cast<int>(i));
            sub(add_type(DEV_ELEMENT_MP_MLAB_COMB, true, DEV_PHYS_IMPL_DEFAULT), DEV_ELEMENT_FF, static_cast<int>(les));
        } else if (type == DEV_ELEMENT_UIB_WDRC) {
            sub(add_type(type, true, DEV_PHYS_IMPL_DEFAULT), DEV_ELEMENT_UIB_RDRC, 1);
            add_type(DEV_ELEMENT_UIB_RDRC, false, DEV_PHYS_IMPL_DEFAULT);
        } else {
            add_type(type, false, DEV_PHYS_IMPL_DEFAULT);
        }
    }
    // The border IO tiles, composite, holding IO blocks.
    for (DEV_ELEMENT_ENUM type : shape.border_tiles) add_type(type, true, DEV_PHYS_IMPL_DEFAULT);
    // The periphery's element types: simple blocks, each type once.
    for (const DYGR_GRAPH_SHAPE::PLACE& p : shape.periphery_blocks) {
        // Several places may share a type, or name one added above. A second entry would take over
        // in m_blk_type_index, where the last one wins, and hide the first with its sub-blocks.
        bool known = false;
        for (const DYGR_BLK_TYPE_INFO& info : m_blk_types) known = known || info.m_type == p.type;
        if (!known) add_type(p.type, false, DEV_PHYS_IMPL_DEFAULT);
    }
    m_blk_type_index.assign(DEV_ELEMENT_MAX, -1);
    for (std::size_t i = 0; i < m_blk_types.size(); ++i) m_blk_type_index[m_blk_types[i].m_type] = static_cast<int>(i);
    // The blocks receive their pointers only now that m_blk_types has its final size. Each block's
    // type must be among those added above, since the position is used without a test for -1. A
    // synthetic block's sub-location is simply its z.
    for (DYGR_PLACE_BLOCK& block : m_place_blocks) {
        const DYGR_BLK_TYPE_INFO& info = m_blk_types[static_cast<std::size_t>(m_blk_type_index[block.get_element_enum()])];
        block.set_block_type_data(block.get_z(), &info, &info.m_impls[0]);
    }
}

void DYGR_PLACE_INFO::index_blocks() {
    m_at_coordinate.clear();
    m_overlaps.clear();
    m_children.clear();
    m_by_type_place.clear();
    m_by_type_place.reserve(m_place_blocks.size());
    m_by_type.assign(DEV_ELEMENT_MAX, std::vector<unsigned>());
    // Without a graph the grid counts as empty: no overlaps are recorded, and index_places puts
    // every block into the hashed map.
    const int nx = m_graph ? m_graph->shape().nx : 0;
    const int ny = m_graph ? m_graph->shape().ny : 0;
    for (const DYGR_PLACE_BLOCK& block : m_place_blocks) {
        const unsigned gid = block.get_global_id();
        m_at_coordinate[std::make_pair(block.get_x(), block.get_y())].push_back(gid);
        // emplace leaves an existing key alone, so of several blocks with the same type, place and
        // sub-location the first listed answers get_block_global_id. m_by_type below keeps them
        // all, in listing order.
        m_by_type_place.emplace(
            pack(static_cast<int>(block.get_element_enum()), block.get_x(), block.get_y(), block.get_sub_location()), gid);
        m_by_type[block.get_element_enum()].push_back(gid);
        if (block.get_parent()) {
            // A sub-block is filed under its direct parent only. It takes no part in the overlaps,
            // which describe top-level blocks.
            m_children[block.get_parent()->get_global_id()].push_back(gid);
            continue;
        }
        // A top-level block wider or taller than a tile covers the tiles after its place.
        const DYGR_BLK_PHYSICAL_IMPLEMENTATION* impl = block.get_physical_implementation();
        if (!impl) continue;
        for (int dx = 0; dx < impl->get_width(); ++dx)
            for (int dy = 0; dy < impl->get_height(); ++dy) {
                const int x = block.get_x() + dx, y = block.get_y() + dy;
                // A block of width 1 and height 2 at (4, 1) is listed for (4, 2) only; its own
                // tile is left to m_at_coordinate. Tiles past the right or upper border are
                // dropped.
                if ((dx || dy) && x < nx && y < ny) m_overlaps[std::make_pair(x, y)].push_back(gid);
            }
    }
    index_places(nx, ny);
}

void DYGR_PLACE_INFO::index_places(int nx, int ny) {
    m_place_tiles.clear();
    m_place_gids.clear();
    m_by_place.clear();
    m_place_nx = std::max(nx, 0);
    m_place_ny = std::max(ny, 0);
    // Without blocks the flag stays false and get_global_id_at goes to get_global_id instead of
    // these tables.
    m_places_indexed = !m_place_blocks.empty();
    const auto in_grid = [&](const DYGR_PLACE_BLOCK& b) {
        return b.get_x() >= 0 && b.get_x() < m_place_nx && b.get_y() >= 0 && b.get_y() < m_place_ny;
    };
    // Fields beyond 16 bits are never asked for (get_global_id_at refuses them).
    const auto in_range = [](const DYGR_PLACE_BLOCK& b) {
        return b.get_x() >= -32768 && b.get_x() <= 32767 && b.get_y() >= -32768 && b.get_y() <= 32767 &&
               b.get_z() >= -32768 && b.get_z() <= 32767;
    };
    const std::size_t tiles = static_cast<std::size_t>(m_place_nx) * static_cast<std::size_t>(m_place_ny);
    // The z range of each grid tile.
    std::vector<int> z_min(tiles, INT_MAX), z_max(tiles, INT_MIN);
    std::vector<unsigned> blocks(tiles, 0);
    for (const DYGR_PLACE_BLOCK& block : m_place_blocks) {
        if (!in_range(block) || !in_grid(block)) continue;
        // Tiles are numbered column by column, x * ny + y, unlike cell_names, which runs row by
        // row. The fill below and get_global_id_at must use the same formula.
        const std::size_t t = static_cast<std::size_t>(block.get_x()) * m_place_ny + block.get_y();
        z_min[t] = std::min(z_min[t], block.get_z());
        z_max[t] = std::max(z_max[t], block.get_z());
        ++blocks[t];
    }
    m_place_tiles.assign(tiles, PLACE_TILE());
    std::size_t entries = 0;
    for (std::size_t t = 0; t < tiles; ++t) {
        PLACE_TILE& tile = m_place_tiles[t];
        // Each tile owns a run of m_place_gids with one slot per z from its lowest to its highest.
        // A LAB at z -1 with cells at 0 to 19 takes 21 slots, and z 3 is found at first + 4.
        tile.first = static_cast<uint32_t>(entries);
        // The range is still inverted when no block was counted here, so an empty tile takes no
        // slots.
        if (z_min[t] > z_max[t]) continue;
        const long span = static_cast<long>(z_max[t]) - z_min[t] + 1;
        // A wide, thinly filled range goes to the hashed map instead: two blocks at z 0 and 1000
        // would need 1001 slots. Both tests must hold, so a long but well-filled run stays dense.
        // k_hashed_tile is itself the mark stored in count, hence no real span may reach it.
        if ((span > k_dense_z_span && span > 2l * blocks[t]) || span >= k_hashed_tile) {
            tile.count = k_hashed_tile;
            continue;
        }
        tile.z_min = static_cast<int16_t>(z_min[t]);
        tile.count = static_cast<uint16_t>(span);
        entries += static_cast<std::size_t>(span);
    }
    m_place_gids.assign(entries, DEV_ILLEGAL_GLOBAL_ID);
    for (const DYGR_PLACE_BLOCK& block : m_place_blocks) {
        if (!in_range(block)) continue;
        unsigned* slot = nullptr;
        if (in_grid(block)) {
            const PLACE_TILE& tile =
                m_place_tiles[static_cast<std::size_t>(block.get_x()) * m_place_ny + block.get_y()];
            if (tile.count != k_hashed_tile) slot = &m_place_gids[tile.first + (block.get_z() - tile.z_min)];
        }
        // Reached by blocks off the grid and by those on hashed tiles. A new key starts out as the
        // illegal gid, so the test below treats both kinds of slot alike.
        if (!slot) slot = &m_by_place.emplace(pack(0, block.get_x(), block.get_y(), block.get_z()),
                                              DEV_ILLEGAL_GLOBAL_ID).first->second;
        // A place answers its top-level block: a sub-block sharing the LAB's z
        // never hides it; among blocks of one level the last, as add_block keeps.
        if (*slot == DEV_ILLEGAL_GLOBAL_ID || !block.get_parent() || get_place_block(*slot)->get_parent())
            *slot = block.get_global_id();
    }
}

int DYGR_PLACE_INFO::get_block_type(DEV_ELEMENT_ENUM type) const {
    // The result is a position in m_blk_types, or -1 for a type that is out of range or not
    // described.
    if (type < 0 || type >= static_cast<int>(m_blk_type_index.size())) return -1;
    return m_blk_type_index[type];
}

unsigned DYGR_PLACE_INFO::get_block_global_id(DEV_ELEMENT_ENUM type, int x, int y, int sub_location) const {
    // Fields beyond 16 bits name no block (the grid and the types are smaller).
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767 || sub_location < -32768 || sub_location > 32767 ||
        type < 0 || type > 32767)
        return DEV_ILLEGAL_GLOBAL_ID;
    // The key holds the sub-location, not z; the two may differ on a die of tables.
    auto it = m_by_type_place.find(pack(static_cast<int>(type), x, y, sub_location));
    return it == m_by_type_place.end() ? DEV_ILLEGAL_GLOBAL_ID : it->second;
}

unsigned DYGR_PLACE_INFO::get_global_id_at(int x, int y, int z) const {
    if (!m_places_indexed) return get_global_id(0, x, y, z);
    if (x >= 0 && x < m_place_nx && y >= 0 && y < m_place_ny) {
        const PLACE_TILE& tile = m_place_tiles[static_cast<std::size_t>(x) * m_place_ny + y];
        if (tile.count != k_hashed_tile) {
            // A dense tile settles the question alone: z below its range makes k negative, z above
            // it reaches count, and a gap within it holds the illegal gid. Only hashed tiles and
            // places off the grid go on to the map.
            const long k = static_cast<long>(z) - tile.z_min;
            return k >= 0 && k < tile.count ? m_place_gids[tile.first + static_cast<std::size_t>(k)]
                                            : DEV_ILLEGAL_GLOBAL_ID;
        }
    }
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767 || z < -32768 || z > 32767) return DEV_ILLEGAL_GLOBAL_ID;
    auto it = m_by_place.find(pack(0, x, y, z));
    return it == m_by_place.end() ? DEV_ILLEGAL_GLOBAL_ID : it->second;
}

unsigned DYGR_PLACE_INFO::get_block_global_id_by_index(DEV_ELEMENT_ENUM type, unsigned index) const {
    if (type < 0 || type >= static_cast<int>(m_by_type.size())) return DEV_ILLEGAL_GLOBAL_ID;
    // The index counts the blocks of this type in listing order, so it stays the same only as long
    // as the blocks are not loaded anew.
    const std::vector<unsigned>& list = m_by_type[type];
    return index < list.size() ? list[index] : DEV_ILLEGAL_GLOBAL_ID;
}

const std::vector<unsigned>& DYGR_PLACE_INFO::get_blocks_at_coordinate(int x, int y) const {
    // Lists every block placed at exactly this tile, sub-blocks included. A taller block reaching
    // in from another tile is found through get_block_overlaps instead.
    auto it = m_at_coordinate.find(std::make_pair(x, y));
    return it == m_at_coordinate.end() ? NO_GIDS : it->second;
}

const std::vector<unsigned>& DYGR_PLACE_INFO::get_block_overlaps(int x, int y) const {
    auto it = m_overlaps.find(std::make_pair(x, y));
    return it == m_overlaps.end() ? NO_GIDS : it->second;
}

const std::vector<unsigned>& DYGR_PLACE_INFO::get_subblocks_of(unsigned gid) const {
    // Direct children only; for deeper levels the caller asks again with each child's gid.
    auto it = m_children.find(gid);
    return it == m_children.end() ? NO_GIDS : it->second;
}

// False until set_block_type_data has given the block its type.
bool DYGR_PLACE_BLOCK::is_composite() const { return m_type_info && m_type_info->is_composite(); }

// ---- route information of tables ----------------------------------------------------

const DYGR_ROUTE_BLOCK_INTERFACE* DYGR_ROUTE_INFO::get_block_interface(int kind, const std::string& name) const {
    if (kind == DYGR_BLOCK_INTERFACE_TYPE_LAB) return get_block_interface(DYGR_BLOCK_INTERFACE_TYPE_LAB, name);
    // Kind 0 is looked up in lim_interfaces, which exist only once the graph is built, so the
    // first query may trigger the build. A failed build or an unknown name gives null.
    if (kind != 0 || !m_graph || !m_graph->build()) return nullptr;
    auto it = m_graph->lim_interfaces.find(name);
    return it == m_graph->lim_interfaces.end() ? nullptr : it->second.get();
}

std::multimap<int, unsigned> DYGR_ROUTE_INFO::get_list_of_ports_reachable_from_lab_or_local_line(unsigned gid,
                                                                                              unsigned sink_gid) const {
    std::multimap<int, unsigned> ports;
    if (!m_graph || !m_graph->build()) return ports;
    const long n = m_graph->index_of(gid);
    auto it = n < 0 ? m_graph->reach_ports.end() : m_graph->reach_ports.find(static_cast<unsigned>(n));
    if (it == m_graph->reach_ports.end()) return ports;
    // Every port is paired with the caller's sink_gid, which is passed through unchecked. A LAB
    // line reaching ports 17 and 16 gives (16, sink) and (17, sink). A gid that is no routing
    // element, or one without listed ports, gives an empty result.
    for (int port : it->second) ports.emplace(port, sink_gid);
    return ports;
}

std::set<std::string> DYGR_ROUTE_INFO::get_list_of_leims_reachable_from_lab_or_local_line(unsigned gid,
                                                                                        unsigned) const {
    if (!m_graph || !m_graph->build()) return std::set<std::string>();
    const long n = m_graph->index_of(gid);
    auto it = n < 0 ? m_graph->reach_leims.end() : m_graph->reach_leims.find(static_cast<unsigned>(n));
    return it == m_graph->reach_leims.end() ? std::set<std::string>() : it->second;
}

// Asking builds the graph if that has not happened yet, so the first call can be slow, and false
// means there is no graph or it cannot be built.
bool DYGR_ROUTE_TIMING_INFO::is_data_loaded() const { return m_graph && m_graph->build(); }

// ---- the die -------------------------------------------------------------------------

bool DYGR_DIE_INFO::set_die_tables(const DYGR_DIE_TABLES& tables) {
    // Tested before anything is replaced, so refused tables leave the die's present information in
    // place.
    if (!tables.check().empty()) return false;
    // The graph gets its own copy of the tables, and the place, route and timing views then share
    // this one graph.
    auto graph = std::make_shared<DYGR_ROUTING_GRAPH>(std::make_shared<const DYGR_DIE_TABLES>(tables));
    if (!graph->build()) return false;
    set_place_info(new DYGR_PLACE_INFO(graph));
    m_route_info = std::make_unique<DYGR_ROUTE_INFO>(graph);
    m_route_timing_info = std::make_unique<DYGR_ROUTE_TIMING_INFO>(graph);
    // By now the old views are gone, so a false from here on leaves the die with the new ones.
    const bool loaded = get_place_info()->load_data();
    // Everything is built from the tables: the die keeps its own, compact, form only.
    graph->release_tables();
    return loaded;
}

bool DYGR_DIE_INFO::set_profile_die_from_device(const DEV_BASIC_INFO& basic) {
    // False means that a size is not available, the family is out of range or has no profile, or
    // the die could not be set up.
    int rows = 0, cols = 0;
    if (!basic.get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(0), &rows) ||
        !basic.get_int_data(static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(1), &cols))
        return false;
    const DEV_FAMILY_ENUM family = basic.get_family_enum();
    if (family <= 0 || family >= DEV_FAMILY_MAX) return false;
    // The profile rows are kept per base family, so a derived family is served by the rows of its
    // base.
    const int base = DEV_FAMILY_MANAGER().get_base_family_enum(family);
    const std::vector<int>& served = dygr_profile_families();
    if (std::find(served.begin(), served.end(), base) == served.end()) return false;
    // Columns come first here, as nx, although the rows are read first above. For a side below 4
    // or above 4096 the result is default-made tables, which the test of nx is there to stop.
    const DYGR_DIE_TABLES tables = dygr_profile_die(base, cols, rows);
    return tables.nx > 0 && set_die_tables(tables);
}
