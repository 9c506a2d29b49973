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
#include "dygr_power_setting.h"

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
    rc_edge_driver_map.clear();
    wire_class_delay_map.clear();
    std::vector<std::vector<const DYGR_ROUTE_BLOCK_INTERFACE*>>().swap(rb_iface_grid);
    IFACE_PORTS_MAP().swap(rb_iface_to_vec_of_iport_map);
    indexed = false;
    std::vector<NODE>().swap(nodes);
    num_wire_slots = 0;
    std::vector<uint32_t>().swap(wire_slots);
    num_type_slots = 0;
    std::vector<uint32_t>().swap(pair_index);
    std::vector<SWITCH_PAIR>().swap(switch_pairs);
    gid_switches.clear();
    rc_switches.clear();
    refined_dest_wcids.clear();
    std::vector<WIRE_DELAY>().swap(wire_delays);
    num_elements = 0;
    indexed_switch_table_changes = 0;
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
    index_delay_query_data();
}

void DYGR_FITTER_DELAY_INFO_BODY::note_switch_table_change() { ++m_query_data.switch_table_changes; }

namespace {

// The average delay of an element in each setting as the wire query answers
// it; illegal where get_average_linear_delays would raise its internal error.
DYGR_MULTI_DELAY average_answers(const DYGR_FITTER_DELAY_ELEMENT& element) {
    DYGR_MULTI_DELAY answers;
    for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
        const DYGR_DELAY& d = dygr_delay_with_fallback(element.get_average_linear_delays(), s);
        answers[s] = d.is_legal() ? d : DYGR_DELAY::ILLEGAL_DYGR_DELAY;
    }
    return answers;
}

// Own delays where legal, the average elsewhere.
DYGR_MULTI_DELAY own_or_average(const DYGR_MULTI_DELAY& own, const DYGR_MULTI_DELAY& average) {
    DYGR_MULTI_DELAY answers;
    for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
        const DYGR_DELAY& d = dygr_delay_with_fallback(own, s);
        answers[s] = d.is_legal() ? d : average[s];
    }
    return answers;
}

}  // namespace

// The flat indexes of the switch and wire queries: one record per node, one
// slot per element type of the graph that the model knows, a dense table of
// element pairs, open-addressing copies of the gid, wire-class and refined
// destination maps, and the wire query's answers per class, group and element.
void DYGR_FITTER_DELAY_INFO_BODY::index_delay_query_data() {
    DELAY_QUERY_DATA& q = m_query_data;
    const DYGR_ROUTE_ELEMENT_LIST& elements = *q.vec_of_route_elements_ptr;
    const std::vector<DYGR_ROUTE_ELEMENT_LIST_INFO>& list_info = *q.vec_of_route_element_list_info_ptr;
    const std::size_t n = elements.size();

    // Types of the graph that have a delay element or a switch get a slot.
    std::vector<bool> in_graph(DEV_ELEMENT_MAX, false), known(DEV_ELEMENT_MAX, false);
    for (const DYGR_ROUTE_ELEMENT& re : elements)
        if (re.get_element_enum() >= 0 && re.get_element_enum() < DEV_ELEMENT_MAX) in_graph[re.get_element_enum()] = true;
    for (DEV_ELEMENT_ENUM type : m_vector_of_contained_elements) known[type] = true;
    auto mark = [&](const DYGR_ELEM_PAIR& pair) {
        if (pair.from >= 0 && pair.from < DEV_ELEMENT_MAX) known[pair.from] = true;
        if (pair.to >= 0 && pair.to < DEV_ELEMENT_MAX) known[pair.to] = true;
    };
    for (const auto& kv : m_elem_pair_switch_type_map) mark(kv.first);
    for (const auto& kv : m_switch_map) mark(kv.first);
    std::vector<uint16_t> slot_of_type(DEV_ELEMENT_MAX, 0);
    uint16_t num_slots = 1;
    for (int t = 0; t < DEV_ELEMENT_MAX; ++t)
        if (in_graph[t] && known[t]) slot_of_type[t] = num_slots++;
    q.num_type_slots = num_slots;

    // Element pairs: entry 0 answers (0, 0) after the second setting's check.
    const std::size_t k = q.num_type_slots;
    const DYGR_DELAY zero(0.0f, 0.0f);
    DELAY_QUERY_DATA::SWITCH_PAIR no_pair;
    no_pair.answers[CDB_PWR_TILE_SETTING_MAX_SETTING] = zero;
    no_pair.answers[CDB_PWR_TILE_SETTING_LOW_POWER] = zero;
    q.pair_index.assign(k * k, 0);
    q.switch_pairs.assign(1, no_pair);
    auto pair_of = [&](const DYGR_ELEM_PAIR& pair) -> DELAY_QUERY_DATA::SWITCH_PAIR* {
        if (pair.from < 0 || pair.from >= DEV_ELEMENT_MAX || pair.to < 0 || pair.to >= DEV_ELEMENT_MAX) return nullptr;
        const uint16_t from = slot_of_type[pair.from], to = slot_of_type[pair.to];
        if (from == 0 || to == 0) return nullptr;
        uint32_t& index = q.pair_index[from * k + to];
        if (index == 0) {
            index = static_cast<uint32_t>(q.switch_pairs.size());
            DELAY_QUERY_DATA::SWITCH_PAIR entry = no_pair;
            entry.front_delay_lumped = q.front_delay_lumped_table[pair.from][pair.to];
            q.switch_pairs.push_back(entry);
        }
        return &q.switch_pairs[index];
    };
    // Only pairs with a sampling type answer anything but (0, 0).
    for (const auto& kv : m_elem_pair_switch_type_map) {
        DELAY_QUERY_DATA::SWITCH_PAIR* entry = pair_of(kv.first);
        const bool lab_clock = (kv.first.from == DEV_ELEMENT_BLK_CLK_BUF || kv.first.from == DEV_ELEMENT_LAB_SEC_MUX) &&
                               kv.first.to == DEV_ELEMENT_LAB_CLK_INTERNAL;
        if (!entry || (m_lump_labclk_delay_to_ff && lab_clock)) continue;
        if (kv.second == DYGR_SWITCH_SAMPLING_TYPE_GID || kv.second == DYGR_SWITCH_SAMPLING_TYPE_RC) entry->road = kv.second;
        auto property_i = m_switch_map.find(kv.first);
        if (property_i == m_switch_map.end()) continue;
        for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s) {
            const DYGR_DELAY_ID_PAIR& ids = dygr_ids_with_fallback(property_i->second.delay_id, s);
            entry->answers[s] = ids.is_legal() ? switch_delay_of(ids) : zero;
        }
    }
    for (const auto& kv : m_switch_map) pair_of(kv.first);

    // Switch maps keyed by gids, wire classes and refined destinations.
    q.gid_switches.reserve(m_gid_based_switch_map.size());
    for (const auto& kv : m_gid_based_switch_map) q.gid_switches[kv.first] = kv.second;
    q.rc_switches.reserve(m_rc_based_switch_map.size());
    for (const auto& kv : m_rc_based_switch_map) q.rc_switches[kv.first] = kv.second;
    q.refined_dest_wcids.reserve(m_refined_dest_wire_class_id_map.size());
    for (const auto& kv : m_refined_dest_wire_class_id_map) q.refined_dest_wcids[kv.first] = kv.second;

    // Nodes and the wire query's answers.
    q.nodes.assign(n, DELAY_QUERY_DATA::NODE());
    // Moved into the data last: the wire query takes its road by this table's size (num_wire_slots) alone.
    std::vector<uint32_t> wire_slots(n, 0);
    q.wire_delays.assign(1, DELAY_QUERY_DATA::WIRE_DELAY());
    q.wire_delays[0].delays[CDB_PWR_TILE_SETTING_MAX_SETTING] = DYGR_DELAY(0.0f, 0.0f);
    q.wire_delays[0].delays[CDB_PWR_TILE_SETTING_LOW_POWER] = DYGR_DELAY(0.0f, 0.0f);
    const uint32_t all_settings = (1u << CDB_PWR_TILE_SETTING_MAX) - 1;
    auto add_wire_delay = [&](const DYGR_MULTI_DELAY& delays, const DYGR_FITTER_DELAY_ELEMENT_ID* id_average) {
        DELAY_QUERY_DATA::WIRE_DELAY entry;
        entry.delays = delays;
        for (int setting = 0; setting < CDB_PWR_TILE_SETTING_MAX; ++setting)
            if (!delays[setting].is_legal()) entry.by_maps |= 1u << setting;
        if (id_average) {
            entry.groups = &id_average->get_gid_to_group_id_map();
            entry.num_groups = static_cast<uint32_t>(entry.groups->size());
            entry.by_maps = all_settings;
        }
        q.wire_delays.push_back(entry);
        return static_cast<uint32_t>(q.wire_delays.size() - 1);
    };
    q.wire_delays[0].by_maps = all_settings;
    std::vector<uint32_t> average_slot(DEV_ELEMENT_MAX, 0), group_base(DEV_ELEMENT_MAX, 0);
    for (int t = 0; t < DEV_ELEMENT_MAX; ++t) {
        if (!in_graph[t]) continue;
        auto element_i = m_fitter_delay_element_hash.find(t);
        if (element_i == m_fitter_delay_element_hash.end() || !element_i->second) continue;
        const DYGR_FITTER_DELAY_ELEMENT& element = *element_i->second;
        const DYGR_FITTER_DELAY_ELEMENT_ID* id = element.cast_to_id_pattern();
        const DYGR_MULTI_DELAY average = average_answers(element);
        average_slot[t] = add_wire_delay(average, id);
        if (!id) continue;
        group_base[t] = static_cast<uint32_t>(q.wire_delays.size());
        // A node in a group stays in it: the group's answer needs no check.
        for (unsigned g = 0; g < id->get_num_group_ids(); ++g)
            add_wire_delay(id->has_simple_delays_by_group_id(static_cast<int>(g))
                               ? own_or_average(id->get_simple_delays()[g], average)
                               : average,
                           nullptr);
    }
    // Per RC type, the answer slot of each wire class that has a wire delay.
    std::unordered_map<uint32_t, uint32_t> class_slot;
    for (std::size_t i = 0; i < n; ++i) {
        const int t = elements[i].get_element_enum();
        if (t < 0 || t >= DEV_ELEMENT_MAX) continue;
        DELAY_QUERY_DATA::NODE& node = q.nodes[i];
        node.type_slot = slot_of_type[t];
        wire_slots[i] = average_slot[t];
        const std::vector<int16_t>* wcids = q.wire_class_id_vectors[t];
        if (!wcids) continue;
        const std::size_t local = static_cast<unsigned>(i) - list_info[t].first_index;
        node.wcid = local < wcids->size() ? (*wcids)[local] : static_cast<int16_t>(-1);
        const DYGR_MULTI_DELAY* delays = node.wcid == -1 ? nullptr : q.wire_class_delay_map.find(node.wcid);
        if (!delays || average_slot[t] == 0) continue;
        uint32_t& slot = class_slot[static_cast<uint32_t>(t) << 16 | static_cast<uint16_t>(node.wcid)];
        if (slot == 0) slot = add_wire_delay(own_or_average(*delays, q.wire_delays[average_slot[t]].delays), nullptr);
        wire_slots[i] = slot;
    }
    // ID nodes whose gid (with the routing-element tag) is in a group of their type's element.
    const unsigned mask = DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    for (int t = 0; t < DEV_ELEMENT_MAX; ++t) {
        if (group_base[t] == 0) continue;
        const DYGR_FITTER_DELAY_ELEMENT_ID* id = get_fitter_delay_element(static_cast<DEV_ELEMENT_ENUM>(t))->cast_to_id_pattern();
        for (const auto& kv : id->get_gid_to_group_id_map()) {
            const std::size_t i = kv.first & ~mask;
            if ((kv.first & mask) != DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG || i >= n ||
                elements[i].get_element_enum() != t)
                continue;
            if (kv.second >= 0 && static_cast<unsigned>(kv.second) < id->get_num_group_ids())
                wire_slots[i] = group_base[t] + static_cast<uint32_t>(kv.second);
        }
    }

    q.gid_tag = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
    q.num_elements = m_vector_of_contained_elements.size();
    q.indexed_switch_table_changes = q.switch_table_changes;
    q.wire_slots.swap(wire_slots);
    q.num_wire_slots = q.wire_slots.size();
    q.indexed = true;
}
