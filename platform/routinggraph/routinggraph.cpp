// The die of the routing-graph stand-in, its place blocks and their hierarchy.
#include "routinggraph.h"

const unsigned DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK = 0xFF000000u;

int DYGR_PLACE_HIERARCHY::get_parent(unsigned gid) const {
    auto it = m_parents.find(gid);
    return it == m_parents.end() ? -1 : static_cast<int>(it->second);
}

unsigned DYGR_PLACE_HIERARCHY::get_top_level_parent(unsigned gid) const {
    // Bounded by the table's size, so a cycle in a host's table ends.
    for (std::size_t steps = 0; steps <= m_parents.size(); ++steps) {
        auto it = m_parents.find(gid);
        if (it == m_parents.end()) break;
        gid = it->second;
    }
    return gid;
}

unsigned DYGR_PLACE_INFO::get_global_id(int kind, int x, int y, int z) const {
    if (kind != 0) return DEV_ILLEGAL_GLOBAL_ID;
    auto it = m_blocks.find(std::make_tuple(x, y, z));
    return it == m_blocks.end() ? DEV_ILLEGAL_GLOBAL_ID : it->second;
}

DYGR_DIE_INFO::DYGR_DIE_INFO() : DEV_DIE_INFO(new DYGR_DIE_INFO_BODY()) {}

DYGR_DIE_INFO::~DYGR_DIE_INFO() { delete m_place_info; }

void DYGR_DIE_INFO::set_place_info(DYGR_PLACE_INFO* info) {
    if (info == m_place_info) return;
    delete m_place_info;
    m_place_info = info;
}

void DYGR_DIE_INFO::get_location(unsigned gid, DEV_LOCATION& location) const {
    auto it = m_locations.find(gid);
    if (it == m_locations.end()) return;
    location[DEV_LOCATION_X] = std::get<0>(it->second);
    location[DEV_LOCATION_Y] = std::get<1>(it->second);
    location[DEV_LOCATION_Z] = std::get<2>(it->second);
}
