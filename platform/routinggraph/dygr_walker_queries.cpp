// What the block walker of the mapping netlist asks of the routing graph:
// interface ports of blocks, the atom ports that routing elements are, and
// the top-level blocks of a coordinate. The port tables are filled by hand.
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "dygr_periphery_walker_auto.h"
#include "routinggraph.h"
#include "vgl_types.h"

// Two 32-bit key fields as one hashed key (dygr_mapping_queries.cpp).
uint64_t dygr_pack_key(unsigned high, unsigned low);

class DYGR_WALKER_PORT_TABLE {
public:
    struct BLC_ID {
        DEV_ELEMENT_ENUM block_element;
        std::string direction;
        std::string port;
    };
    struct ATOM_INPUT {
        unsigned place_gid;
        DB_INPUT_PORT_TYPE type;
        unsigned short index;
    };
    // Asked for every node of a walk: hashed (element and index packed as dygr_pack_key does).
    std::unordered_map<uint64_t, BLC_ID> icd_names;
    std::map<std::tuple<unsigned, std::string, std::string>, unsigned> icd_gids;
    std::unordered_map<unsigned, ATOM_INPUT> inputs;
    std::map<std::tuple<unsigned, int, int>, unsigned> outputs;
};

void DYGR_PLACE_INFO::get_top_level_blocks_at_coordinate(int x, int y, std::vector<unsigned>& gids) const {
    gids.clear();
    for (const unsigned gid : get_blocks_at_coordinate(x, y)) {
        const DYGR_PLACE_BLOCK* block = get_place_block(gid);
        if (block && block->is_contained()) continue;
        if (m_hierarchy.get_parent(gid) >= 0) continue;
        gids.push_back(gid);
    }
}

unsigned DYGR_PLACE_INFO::add_top_level_block(DEV_ELEMENT_ENUM type, int x, int y, int z) {
    // Blocks point at their parents inside the vector: keep each parent as an
    // index while the vector grows.
    std::vector<long> parents;
    parents.reserve(m_place_blocks.size());
    for (const DYGR_PLACE_BLOCK& block : m_place_blocks)
        parents.push_back(block.m_parent ? static_cast<long>(block.m_parent - m_place_blocks.data()) : -1);
    const unsigned gid = DYGR_DIE_INFO_BODY::DYGR_PLACE_BLOCK_GID_TAG | static_cast<unsigned>(m_place_blocks.size());
    m_place_blocks.emplace_back(gid, type, x, y, z, nullptr);
    for (std::size_t i = 0; i < parents.size(); ++i)
        m_place_blocks[i].m_parent = parents[i] < 0 ? nullptr : &m_place_blocks[static_cast<std::size_t>(parents[i])];
    const int block_type = get_block_type(type);
    if (block_type >= 0) {
        const DYGR_BLK_TYPE_INFO& info = m_blk_types[static_cast<std::size_t>(block_type)];
        const auto& impls = info.get_physical_implementation_list();
        m_place_blocks.back().set_block_type_data(z, &info, impls.empty() ? nullptr : &impls[0]);
    }
    add_block(gid, x, y, z);
    index_blocks();
    return gid;
}

unsigned DYGR_ROUTE_INFO::get_global_id(int graph_type, const VGL::UID32& value) const {
    return graph_type == 0 ? value.m_val : DEV_ILLEGAL_GLOBAL_ID;
}

bool DYGR_ROUTE_INFO::get_blc_icd_port_name(DEV_ELEMENT_ENUM element, int index, DEV_ELEMENT_ENUM& block_element,
                                            std::string& direction, std::string& port) const {
    if (!m_walker_ports) return false;
    const auto it = m_walker_ports->icd_names.find(dygr_pack_key(element, static_cast<unsigned>(index)));
    if (it == m_walker_ports->icd_names.end()) return false;
    block_element = it->second.block_element;
    direction = it->second.direction;
    port = it->second.port;
    return true;
}

void DYGR_ROUTE_INFO::set_blc_icd_port_name(DEV_ELEMENT_ENUM element, int index, DEV_ELEMENT_ENUM block_element,
                                            const std::string& direction, const std::string& port) {
    if (!m_walker_ports) m_walker_ports = std::make_shared<DYGR_WALKER_PORT_TABLE>();
    m_walker_ports->icd_names[dygr_pack_key(element, static_cast<unsigned>(index))] = {block_element, direction, port};
}

unsigned DYGR_ROUTE_INFO::get_block_icd_port_gid(unsigned place_gid, const std::string& direction,
                                                 const std::string& port) const {
    if (!m_walker_ports) return DEV_ILLEGAL_GLOBAL_ID;
    const auto it = m_walker_ports->icd_gids.find(std::make_tuple(place_gid, direction, port));
    return it == m_walker_ports->icd_gids.end() ? DEV_ILLEGAL_GLOBAL_ID : it->second;
}

void DYGR_ROUTE_INFO::set_block_icd_port_gid(unsigned place_gid, const std::string& direction, const std::string& port,
                                             unsigned re_gid) {
    if (!m_walker_ports) m_walker_ports = std::make_shared<DYGR_WALKER_PORT_TABLE>();
    m_walker_ports->icd_gids[std::make_tuple(place_gid, direction, port)] = re_gid;
}

void DYGR_ROUTE_INFO::get_block_port_info(unsigned re_gid, unsigned& place_gid, DB_INPUT_PORT_TYPE& type,
                                          unsigned short& index) const {
    place_gid = DEV_ILLEGAL_GLOBAL_ID;
    if (!m_walker_ports) return;
    const auto it = m_walker_ports->inputs.find(re_gid);
    if (it == m_walker_ports->inputs.end()) return;
    place_gid = it->second.place_gid;
    type = it->second.type;
    index = it->second.index;
}

void DYGR_ROUTE_INFO::set_block_port_info(unsigned re_gid, unsigned place_gid, DB_INPUT_PORT_TYPE type,
                                          unsigned short index) {
    if (!m_walker_ports) m_walker_ports = std::make_shared<DYGR_WALKER_PORT_TABLE>();
    m_walker_ports->inputs[re_gid] = {place_gid, type, index};
}

unsigned DYGR_ROUTE_INFO::get_block_port_gid(unsigned place_gid, DB_OUTPUT_PORT_TYPE type, short index) const {
    if (!m_walker_ports) return DEV_ILLEGAL_GLOBAL_ID;
    const auto it = m_walker_ports->outputs.find(std::make_tuple(place_gid, static_cast<int>(type), static_cast<int>(index)));
    return it == m_walker_ports->outputs.end() ? DEV_ILLEGAL_GLOBAL_ID : it->second;
}

void DYGR_ROUTE_INFO::set_block_port_gid(unsigned place_gid, DB_OUTPUT_PORT_TYPE type, short index, unsigned re_gid) {
    if (!m_walker_ports) m_walker_ports = std::make_shared<DYGR_WALKER_PORT_TABLE>();
    m_walker_ports->outputs[std::make_tuple(place_gid, static_cast<int>(type), static_cast<int>(index))] = re_gid;
}

// The periphery blocks' routing elements as the block walker asks them: each
// row's element (index `index` of the block's element type) placed at the
// block or its sub-block, its block identifier, its interface port and the
// atom port it is. Only the first block of a type has the type's rows (its
// routing elements are the type's own); a row beyond the type's elements is
// left out. Runs once, at a load that finds the place information loaded
// (it loads the route information).
void DYGR_DIE_INFO::fill_periphery_walker_tables() {
    if (m_periphery_filled) return;
    DYGR_PLACE_INFO* place = get_place_info();
    DYGR_ROUTE_INFO* route = get_route_info();
    if (!place || !route || place->get_periphery_blocks().empty()) return;
    if (!place->load_data() || !route->load_data()) return;
    m_periphery_filled = true;
    std::set<int> done;
    for (const unsigned gid : place->get_periphery_blocks()) {
        const DYGR_PLACE_BLOCK* block = place->get_place_block(gid);
        if (!block || !done.insert(block->get_element_enum()).second) continue;
        const DEV_ELEMENT_ENUM type = block->get_element_enum();
        const int x = block->get_x(), y = block->get_y(), z = block->get_z();
        std::map<std::string, int> sub_z;
        for (const DYGR_PERIPHERY_SUB_ROW& sub : DYGR_PERIPHERY_SUBS) {
            if (sub.element != type) continue;
            const unsigned sub_gid = place->get_global_id(0, x, y, sub.z);
            const DYGR_PLACE_BLOCK* sub_block = place->get_place_block(sub_gid);
            if (!sub_block || sub_block->get_parent() != block) continue;
            set_element_name(sub_gid, 13, sub.name);
            sub_z[sub.name] = sub.z;
        }
        for (const DYGR_PERIPHERY_PORT_ROW& row : DYGR_PERIPHERY_PORTS) {
            if (row.element != type) continue;
            const unsigned re_gid = route->get_global_id(type, static_cast<unsigned>(row.index));
            if (re_gid == DEV_ILLEGAL_GLOBAL_ID) continue;
            int at_z = z;
            if (row.sub) {
                const auto found = sub_z.find(row.sub);
                if (found == sub_z.end()) continue;
                at_z = found->second;
            }
            set_location(re_gid, x, y, at_z);
            set_location_index(re_gid, row.index);
            route->set_blc_identifiers(type, row.index, type, row.direction, row.port);
            if (row.icd_direction) {
                route->set_blc_icd_port_name(type, row.index, type, row.direction, row.port);
                route->set_block_icd_port_gid(gid, row.icd_direction, row.icd_port, re_gid);
            }
            if (row.atom_kind == 1)
                route->set_block_port_info(re_gid, gid, static_cast<DB_INPUT_PORT_TYPE>(row.atom_type),
                                           static_cast<unsigned short>(row.atom_index));
            else if (row.atom_kind == 2)
                route->set_block_port_gid(gid, static_cast<DB_OUTPUT_PORT_TYPE>(row.atom_type),
                                          static_cast<short>(row.atom_index), re_gid);
        }
    }
}
