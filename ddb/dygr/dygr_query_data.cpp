// The delay-query data of the body: binding to the die's place, route and
// route-timing views, and the tables that the node-level queries read (the
// lumped-front bits, the wire classes of RC nodes and their wire delays, the
// drivers of edges between RC nodes, the LAB interfaces of the grid and the
// input port of each LEIM).
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "diagpost.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_leim_aliases_auto.h"

void DYGR_DELAY_QUERY_DATA::WIRE_CLASS_DELAY_MAP::set(int16_t wcid, const DYGR_MULTI_DELAY& delays) {
    if (m_present.empty()) {
        m_delays.assign(0x10000, DYGR_MULTI_DELAY());
        m_present.assign(0x10000, false);
    }
    const std::size_t i = static_cast<uint16_t>(wcid);
    if (!m_present[i]) ++m_size;
    m_present[i] = true;
    m_delays[i] = delays;
}

void DYGR_DELAY_QUERY_DATA::WIRE_CLASS_DELAY_MAP::clear() {
    std::vector<DYGR_MULTI_DELAY>().swap(m_delays);
    std::vector<bool>().swap(m_present);
    m_size = 0;
}

void DYGR_DELAY_QUERY_DATA::clear() {
    place_info = nullptr;
    route_info = nullptr;
    route_timing_info = nullptr;
    vec_of_route_elements_ptr = nullptr;
    vec_of_route_element_list_info_ptr = nullptr;
    std::vector<TYPE_BITS>().swap(front_delay_lumped_table);
    std::vector<const std::vector<int16_t>*>().swap(wire_class_id_vectors);
    EDGE_DRIVER_MAP().swap(rc_edge_driver_map);
    wire_class_delay_map.clear();
    std::vector<std::vector<const DYGR_ROUTE_BLOCK_INTERFACE*>>().swap(rb_iface_grid);
    IFACE_PORTS_MAP().swap(rb_iface_to_vec_of_iport_map);
}

namespace {

// LAB input alias to input port type (h/data/dygr/leim_alias_ports.tsv).
const std::map<std::string, int32_t>& alias_port_map() {
    static const std::map<std::string, int32_t> map = [] {
        std::map<std::string, int32_t> m;
        for (const DYGR_LEIM_ALIAS_ROW& row : DYGR_LEIM_ALIASES) m.emplace(row.alias, row.input_port);
        return m;
    }();
    return map;
}

// A LEIM node name "<number>_<alias>": false when it does not begin with a
// number and an underscore.
bool split_leim_name(const std::string& name, long& number, std::string& alias) {
    const std::size_t underscore = name.find('_');
    if (underscore == std::string::npos || underscore == 0) return false;
    const std::string digits = name.substr(0, underscore);
    char* end = nullptr;
    number = std::strtol(digits.c_str(), &end, 10);
    if (end == digits.c_str() || *end != '\0') return false;
    alias = name.substr(underscore + 1);
    return true;
}

}  // namespace

void DYGR_FITTER_DELAY_INFO_BODY::free_delay_query_data() {
    m_query_data.clear();
    m_query_data_loaded = false;
}

void DYGR_FITTER_DELAY_INFO_BODY::load_delay_query_data(bool need_timing_data) {
    DELAY_QUERY_DATA* query_data = &m_query_data;
    if (m_query_data_loaded) {
        VX_ASSERT_TEXT((need_timing_data && query_data->route_timing_info) || (!need_timing_data && query_data->route_info),
                       "need_timing_data && query_data->route_timing_info || !need_timing_data && query_data->route_info");
        return;
    }
    free_delay_query_data();

    VX_ASSERT_TEXT(m_die_info != nullptr, "m_die_info != 0");
    query_data->place_info = m_die_info->get_place_info();
    VX_ASSERT_TEXT(query_data->place_info != nullptr, "query_data->place_info != 0");
    VX_ASSERT_TEXT(query_data->place_info->load_data(), "query_data->place_info->load_data()");
    query_data->route_info = m_die_info->get_route_info();
    VX_ASSERT_TEXT(query_data->route_info != nullptr, "query_data->route_info != 0");
    VX_ASSERT_TEXT(query_data->route_info->load_data(), "query_data->route_info->load_data()");
    query_data->vec_of_route_elements_ptr = query_data->route_info->get_element_list();
    VX_ASSERT_TEXT(query_data->vec_of_route_elements_ptr != nullptr, "query_data->vec_of_route_elements_ptr != 0");
    query_data->vec_of_route_element_list_info_ptr = query_data->route_info->get_body()->get_route_element_list_info();
    VX_ASSERT_TEXT(query_data->vec_of_route_element_list_info_ptr != nullptr,
                   "query_data->vec_of_route_element_list_info_ptr != 0");
    m_query_data_loaded = true;
    if (!need_timing_data) return;

    query_data->route_timing_info = m_die_info->get_route_timing_info();
    VX_ASSERT_TEXT(query_data->route_timing_info != nullptr, "query_data->route_timing_info != 0");
    VX_ASSERT_TEXT(query_data->route_timing_info->load_data(), "query_data->route_timing_info->load_data()");

    // Which of the two settings of a switch query applies, by element pair.
    query_data->front_delay_lumped_table.assign(DEV_ELEMENT_MAX, DELAY_QUERY_DATA::TYPE_BITS());
    for (const DYGR_ELEM_PAIR& pair : m_switch_list) {
        if (pair.from < 0 || pair.from >= DEV_ELEMENT_MAX || pair.to < 0 || pair.to >= DEV_ELEMENT_MAX) continue;
        query_data->front_delay_lumped_table[pair.from][pair.to] = get_switch_property(pair.from, pair.to).is_front_delay_lumped;
    }

    // Wire classes of the RC elements' nodes and the wire delay of each class.
    query_data->wire_class_id_vectors.assign(DEV_ELEMENT_MAX, nullptr);
    DELAY_QUERY_DATA::TYPE_BITS rc_types;
    for (DEV_ELEMENT_ENUM type : m_vector_of_contained_elements) {
        const DYGR_FITTER_DELAY_ELEMENT_RC* rc = get_fitter_delay_element(type)->cast_to_rc_pattern();
        if (!rc) continue;
        rc_types[type] = true;
        query_data->wire_class_id_vectors[type] = rc->get_vec_of_wire_class_id();
        // Drivers in a fixed order, so that a class found in several samples always keeps the same value.
        const std::set<int> drivers(rc->get_set_of_valid_drivers().begin(), rc->get_set_of_valid_drivers().end());
        for (int d : drivers) {
            const auto driver = static_cast<DEV_ROUTING_SWITCH_ENUM>(d);
            for (int length = rc->get_maximum_length(); length >= 0; --length) {
                if (!rc->is_length_driver_pair_used_for_simple_delays(length, driver)) continue;
                const DYGR_FITTER_DELAY_ELEMENT_RC::SAMPLE_LIST& samples = rc->get_rc_to_delays_function(length, driver);
                for (auto it = samples.rbegin(); it != samples.rend(); ++it)
                    query_data->wire_class_delay_map.set(it->second.first, it->second.second);
            }
        }
    }

    // Drivers of the edges between nodes of RC types.
    const DYGR_ROUTE_INFO& route = *query_data->route_info;
    const DYGR_ROUTE_TIMING_INFO& timing = *query_data->route_timing_info;
    for (int t = 0; t < DEV_ELEMENT_MAX; ++t) {
        if (!rc_types[t]) continue;
        const auto type = static_cast<DEV_ELEMENT_ENUM>(t);
        const unsigned first = route.get_global_id(type, 0);
        const unsigned count = route.get_num_element(type);
        for (unsigned i = 0; i < count; ++i) {
            const unsigned gid = first + i;
            const DYGR_ROUTE_TIMING_NODE* tnode = timing.get_timing_node(gid);
            const DYGR_ROUTE_ELEMENT* re = get_route_element_unprotected(gid);
            VX_ASSERT_TEXT(re != nullptr && tnode != nullptr, "re != NULL");
            for (int e = 0; e < re->get_first_purely_redundant_edge(); ++e) {
                const unsigned f = re->get_fanout_incl_purely_redundant_edges(e);
                const DYGR_ROUTE_ELEMENT* fe = get_route_element_unprotected(f);
                if (!fe || !rc_types[fe->get_element_enum()]) continue;
                const int idriver = tnode->get_load_idriver(e);
                if (idriver < 1) continue;
                const DYGR_ROUTE_TIMING_NODE* fnode = timing.get_timing_node(f);
                if (!fnode) continue;
                query_data->rc_edge_driver_map[std::make_pair(gid, f)] = fnode->get_driver_type(idriver);
            }
        }
    }

    // The LAB interfaces of the grid and the input port of each of their LEIMs.
    const DYGR_BLK_INTERFACES_INFO* blk_interfaces_info = query_data->place_info->get_blk_interfaces_info();
    VX_ASSERT_TEXT(blk_interfaces_info != nullptr, "blk_interfaces_info != 0");
    const int nx = query_data->place_info->get_nx();
    const int ny = query_data->place_info->get_ny();
    query_data->rb_iface_grid.assign(nx > 0 ? nx : 0,
                                     std::vector<const DYGR_ROUTE_BLOCK_INTERFACE*>(ny > 0 ? ny : 0, nullptr));
    std::vector<const DYGR_ROUTE_BLOCK_INTERFACE*> interfaces;
    for (int x = 0; x < nx; ++x)
        for (int y = 0; y < ny; ++y) {
            const std::string& name = blk_interfaces_info->get_interface_name(DYGR_BLOCK_INTERFACE_TYPE_LAB, x, y);
            if (name != "LAB") continue;
            const DYGR_ROUTE_BLOCK_INTERFACE* iface = route.get_block_interface(DYGR_BLOCK_INTERFACE_TYPE_LAB, name);
            query_data->rb_iface_grid[x][y] = iface;
            if (iface && std::find(interfaces.begin(), interfaces.end(), iface) == interfaces.end())
                interfaces.push_back(iface);
        }
    for (const DYGR_ROUTE_BLOCK_INTERFACE* iface : interfaces) {
        const DYGR_ROUTE_BLOCK_INTERFACE::NODE_GROUP& leims = iface->get_node_group(DEV_ELEMENT_LEIM);
        std::vector<int32_t> ports(leims.size(), DB_MAX_INPUT_PORT_TYPE);
        for (const DYGR_ROUTE_BLOCK_INTERFACE_NODE& node : leims) {
            long number = 0;
            std::string alias;
            // A name without a leading number is not a LEIM of a LAB input: skipped like number -1.
            if (!split_leim_name(node.get_name(), number, alias) || number == -1) continue;
            auto iter = alias_port_map().find(alias);
            VX_ASSERT_TEXT(iter != alias_port_map().end(), "iter != alias_port_map.end()");
            // LEIM indexes beyond the group's size would not fit the vector: the vector grows to hold them.
            if (node.get_leim_index() >= ports.size()) ports.resize(node.get_leim_index() + 1u, DB_MAX_INPUT_PORT_TYPE);
            ports[node.get_leim_index()] = iter->second;
        }
        query_data->rb_iface_to_vec_of_iport_map[iface] = std::move(ports);
    }
}
