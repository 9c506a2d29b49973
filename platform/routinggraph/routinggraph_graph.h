// The synthetic routing graph behind a die's place, route and route-timing
// information: flat tables built once from a DYGR_GRAPH_SHAPE.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "routinggraph.h"
#include "routinggraph_tables.h"

class DYGR_ROUTING_GRAPH {
public:
    explicit DYGR_ROUTING_GRAPH(DYGR_GRAPH_SHAPE shape) : m_shape(std::move(shape)) {}
    // The graph of explicit tables (checked by the caller).
    explicit DYGR_ROUTING_GRAPH(std::shared_ptr<const DYGR_DIE_TABLES> tables);
    // Null for a synthetic graph.
    const DYGR_DIE_TABLES* tables() const { return m_tables.get(); }

    // Builds the tables on the first call (the route and timing views call it
    // on first use, so that a caller may skip their load_data); false for a shape that describes
    // no graph (no grid, no kinds, an invalid or repeated element type, or
    // sizes beyond the gid and edge fields).
    bool build() { return m_built || build_tables(); }
    bool is_built() const { return m_built; }
    const DYGR_GRAPH_SHAPE& shape() const { return m_shape; }

    // The element index of a routing-element gid, or -1: the gid's index bits.
    long index_of(unsigned gid) const {
        if ((gid & DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK) != DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG)
            return -1;
        const unsigned index = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
        return index < elements.size() ? static_cast<long>(index) : -1;
    }
    unsigned gid_of(unsigned index) const { return DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG | index; }
    const std::string& interface_name(int x, int y) const;
    int leim_fanout(unsigned gid) const;

    std::vector<DYGR_ROUTE_ELEMENT> elements;
    std::vector<DYGR_ROUTE_TIMING_NODE> timing_nodes;
    std::vector<DYGR_ROUTE_ELEMENT_LIST_INFO> list_info;
    std::map<std::string, std::unique_ptr<DYGR_ROUTE_BLOCK_INTERFACE>> interfaces;
    // Of a die of tables: the LIM interfaces (kind 0), the gid of each table
    // element, the interface name of each cell and what each element reaches.
    std::map<std::string, std::unique_ptr<DYGR_ROUTE_BLOCK_INTERFACE>> lim_interfaces;
    std::vector<unsigned> table_gids;
    std::vector<std::string> cell_names;
    std::vector<int> reach_index;  // by element index: index into the table elements

private:
    bool build_tables();
    bool build_from_tables();
    std::shared_ptr<const DYGR_DIE_TABLES> m_tables;
    bool valid_shape() const;
    unsigned num_drivers(unsigned index) const;
    uint16_t driver_type(unsigned index, unsigned idriver, int fixed) const;
    unsigned mix(unsigned index, unsigned salt) const;

    DYGR_GRAPH_SHAPE m_shape;
    bool m_built = false;
    bool m_failed = false;
    std::vector<unsigned> m_fanouts;
    std::vector<uint8_t> m_idrivers;
    std::vector<uint16_t> m_positions;
};
