// The run-time tables of the node-level delay queries: the die's place,
// route and route-timing views, and the tables derived from them and from the
// model's delay elements. Never persisted; built by load_delay_query_data.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dygr_delay.h"
#include "routinggraph.h"

// Key (from gid, to gid) of a routing edge; hashes to to-gid * 37 + from-gid.
struct DYGR_EDGE_KEY_HASH {
    std::size_t operator()(const std::pair<unsigned, unsigned>& k) const {
        return static_cast<std::size_t>(k.second) * 37u + k.first;
    }
};

struct DYGR_DELAY_QUERY_DATA {
    using TYPE_BITS = std::bitset<DEV_ELEMENT_MAX>;
    using EDGE_DRIVER_MAP = std::unordered_map<std::pair<unsigned, unsigned>, DEV_ROUTING_SWITCH_ENUM, DYGR_EDGE_KEY_HASH>;
    using IFACE_PORTS_MAP = std::unordered_map<const DYGR_ROUTE_BLOCK_INTERFACE*, std::vector<int32_t>>;

    // A hash map from 16-bit wire-class ids: direct addressing over all 65536 ids.
    class WIRE_CLASS_DELAY_MAP {
    public:
        bool empty() const { return m_size == 0; }
        std::size_t size() const { return m_size; }
        const DYGR_MULTI_DELAY* find(int16_t wcid) const {
            const std::size_t i = static_cast<uint16_t>(wcid);
            return m_present.empty() || !m_present[i] ? nullptr : &m_delays[i];
        }
        void set(int16_t wcid, const DYGR_MULTI_DELAY& delays);
        void clear();

    private:
        std::vector<DYGR_MULTI_DELAY> m_delays;
        std::vector<bool> m_present;
        std::size_t m_size = 0;
    };

    DYGR_PLACE_INFO* place_info = nullptr;
    DYGR_ROUTE_INFO* route_info = nullptr;
    DYGR_ROUTE_TIMING_INFO* route_timing_info = nullptr;
    const DYGR_ROUTE_ELEMENT_LIST* vec_of_route_elements_ptr = nullptr;
    const std::vector<DYGR_ROUTE_ELEMENT_LIST_INFO>* vec_of_route_element_list_info_ptr = nullptr;
    // [from type] bit to type: the element-pair switch has is_front_delay_lumped.
    std::vector<TYPE_BITS> front_delay_lumped_table;
    // [element type]: the RC element's per-node wire-class ids, or null.
    std::vector<const std::vector<int16_t>*> wire_class_id_vectors;
    EDGE_DRIVER_MAP rc_edge_driver_map;
    WIRE_CLASS_DELAY_MAP wire_class_delay_map;
    // [x][y]: the LAB interface at the grid position, or null.
    std::vector<std::vector<const DYGR_ROUTE_BLOCK_INTERFACE*>> rb_iface_grid;
    // Per interface, the input port of each LEIM index (DB_MAX_INPUT_PORT_TYPE where none).
    IFACE_PORTS_MAP rb_iface_to_vec_of_iport_map;

    // Forgets the five views and empties the six tables.
    void clear();
};
