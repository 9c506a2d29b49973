// The delay builder's groundwork for wire-class switches: the driver point of
// every wire of a type with length, the element types that may drive or be
// driven by a wire-class switch, where on a driving wire a switch sits, and
// the table of switch delays by id.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagpost.h"
#include "blockenumtext.h"
#include "dygr_fitter_delay_element.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"

namespace {

const int k_max_delay_id = 32767;
enum { DIR_NONE = 0, DIR_LEFT = 1, DIR_RIGHT = 2, DIR_UP = 3, DIR_DOWN = 4, DIR_MIDDLE = 7 };

const DEV_ELEMENT_ENUM k_wc_switch_src[] = {
    DEV_ELEMENT_LOCAL, DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_H4,  DEV_ELEMENT_H8,  DEV_ELEMENT_H20,
    DEV_ELEMENT_H24,   DEV_ELEMENT_V4,        DEV_ELEMENT_V8,  DEV_ELEMENT_V12, DEV_ELEMENT_V16,
    DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_SMALL_EAB_BUFFER, DEV_ELEMENT_MEDIUM_EAB_BUFFER, DEV_ELEMENT_MEGA_RAM_BUFFER,
    DEV_ELEMENT_MAC_BUFFER, DEV_ELEMENT_IO_DATAIN};
const DEV_ELEMENT_ENUM k_wires_with_length[] = {DEV_ELEMENT_H4,  DEV_ELEMENT_H8,  DEV_ELEMENT_H20,
                                                DEV_ELEMENT_H24, DEV_ELEMENT_V4,  DEV_ELEMENT_V8,
                                                DEV_ELEMENT_V12, DEV_ELEMENT_V16, DEV_ELEMENT_LAB_LINE,
                                                DEV_ELEMENT_WIRE_MUX};

}  // namespace

DYGR_FITTER_DELAY_INFO_BUILDER::DRIVER_INFO DYGR_FITTER_DELAY_INFO_BUILDER::make_driver_info(int x, int y, int length,
                                                                                            int direction) {
    DRIVER_INFO d;
    d.direction = direction;
    d.length = length;
    switch (direction) {
    case DIR_NONE: d.x = 2 * x; d.y = y; break;
    case DIR_LEFT: d.x = 2 * (x + length) - 1; d.y = y; break;
    case DIR_RIGHT: d.x = 2 * x - 1; d.y = y; break;
    case DIR_UP: d.x = 2 * x + 1; d.y = y - 1; break;
    case DIR_DOWN: d.x = 2 * x + 1; d.y = y + length; break;
    case DIR_MIDDLE: VX_INTERNAL_ERROR("invalid direction");
    default: VX_INTERNAL_ERROR("Unrecognized DEV_DIRECTION_ENUM");
    }
    return d;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::init_wire_class_sampling_tables() {
    VX_ASSERT_TEXT(m_driver_info.size() == 0, "m_driver_info.size() == 0");
    VX_ASSERT_TEXT(m_is_wc_switch_src.size() == 0, "m_is_wc_switch_src.size() == 0");
    VX_ASSERT_TEXT(m_is_wc_switch_dest.size() == 0, "m_is_wc_switch_dest.size() == 0");
    VX_ASSERT_TEXT(m_is_wire_with_length.size() == 0, "m_is_wire_with_length.size() == 0");
    VX_ASSERT_TEXT(m_element_info.size() > 0, "m_element_info.size() > 0");
    m_driver_info.resize(m_element_info.size());
    m_is_wc_switch_src.resize(DEV_ELEMENT_MAX, false);
    m_is_wc_switch_dest.resize(DEV_ELEMENT_MAX, false);
    m_is_wire_with_length.resize(DEV_ELEMENT_MAX, false);
    for (DEV_ELEMENT_ENUM t : k_wc_switch_src) m_is_wc_switch_src.set(t);
    for (DEV_ELEMENT_ENUM t : k_wires_with_length) {
        m_is_wc_switch_dest.set(t);
        m_is_wire_with_length.set(t);
    }
    for (std::size_t t = 0; t < m_wire_type.size() && t < static_cast<std::size_t>(DEV_ELEMENT_MAX); ++t)
        if (m_wire_type[t] == WIRE_TYPE_INTERFACE) m_is_wc_switch_dest.set(static_cast<uint32_t>(t));
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        const ELEMENT_INFO& info = m_element_info[row];
        if (!m_is_wire_with_length.test(info.m_re_type)) continue;
        std::vector<DRIVER_INFO>& records = m_driver_info[row];
        records.reserve(static_cast<std::size_t>(std::max(info.m_nelem, 0)));
        for (int k = 0; k < info.m_nelem; ++k) {
            const DYGR_ROUTE_ELEMENT& re =
                get_route_element(m_dygr_route_info->get_global_id(info.m_re_type, static_cast<unsigned>(k)));
            records.push_back(make_driver_info(re.get_x(), re.get_y(), re.get_length(), re.get_direction()));
        }
    }
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::is_partial_wire_type(DEV_ELEMENT_ENUM type) const {
    if (static_cast<int>(m_base_family) == 56) return false;
    switch (type) {
    case DEV_ELEMENT_H4: case DEV_ELEMENT_H20: case DEV_ELEMENT_H24:
    case DEV_ELEMENT_V4: case DEV_ELEMENT_V12: case DEV_ELEMENT_V16: return true;
    default: return false;
    }
}

int DYGR_FITTER_DELAY_INFO_BUILDER::get_partial_wire_position(unsigned from, unsigned to) const {
    const DEV_ELEMENT_ENUM from_type = get_element_type(from), to_type = get_element_type(to);
    VX_ASSERT_TEXT(m_is_wc_switch_src.size() > 0 && m_is_wc_switch_dest.size() > 0 &&
                       m_is_wc_switch_src.test(from_type) && m_is_wc_switch_dest.test(to_type),
                   "m_is_wc_switch_src[from_re_type] && m_is_wc_switch_dest[to_re_type]");
    const int from_row = element_row_of(from_type), to_row = element_row_of(to_type);
    VX_ASSERT_TEXT(from_row != -1, "from_itype != OPEN");
    VX_ASSERT_TEXT(to_row != -1, "to_itype != OPEN");
    VX_ASSERT_TEXT(m_driver_info.size() > 0, "m_driver_info.size() > 0");
    if (!m_is_wire_with_length.test(from_type)) return -1;
    if (static_cast<std::size_t>(to_type) < m_wire_type.size() && m_wire_type[to_type] == WIRE_TYPE_INTERFACE)
        return -1;
    const DRIVER_INFO& f = m_driver_info[from_row][static_cast<std::size_t>(get_index_in_type(from))];
    const DRIVER_INFO& t = m_driver_info[to_row][static_cast<std::size_t>(get_index_in_type(to))];
    int d = 0;
    switch (f.direction) {
    case DIR_LEFT: case DIR_RIGHT: d = std::abs(t.x - f.x) / 2; break;
    case DIR_UP: case DIR_DOWN: d = std::abs(t.y - f.y); break;
    default: VX_INTERNAL_ERROR("Invalid direction");
    }
    return d < f.length ? d : -1;
}

int DYGR_FITTER_DELAY_INFO_BUILDER::delay_to_ps(float seconds) {
    return static_cast<int>(seconds / 1e-12f);
}

int16_t DYGR_FITTER_DELAY_INFO_BUILDER::get_switch_delay_id(int ps) {
    auto it = m_switch_delay_ids.find(ps);
    if (it != m_switch_delay_ids.end()) return it->second;
    const int size = static_cast<int>(m_switch_delay_lookup.size());
    VX_ASSERT_TEXT(size >= 0 && size <= k_max_delay_id, "delay_size >= 0 && delay_size <= MAX_DELAY_ID");
    m_switch_delay_lookup.push_back(static_cast<float>(ps) * 1e-12f);
    const int16_t id = static_cast<int16_t>(size);
    m_switch_delay_ids[ps] = id;
    return id;
}

DYGR_DELAY DYGR_FITTER_DELAY_INFO_BUILDER::get_switch_delay(int16_t rise_id, int16_t fall_id) const {
    VX_ASSERT_TEXT(!m_switch_delay_lookup.empty(), "!switch_delay_lookup.empty()");
    // An id the table never gave out would read past it.
    const int size = static_cast<int>(m_switch_delay_lookup.size());
    VX_ASSERT_TEXT(rise_id >= 0 && rise_id < size && fall_id >= 0 && fall_id < size,
                   "switch delay id inside the switch-delay table");
    return DYGR_DELAY(m_switch_delay_lookup[static_cast<std::size_t>(rise_id)],
                      m_switch_delay_lookup[static_cast<std::size_t>(fall_id)]);
}

// ---- wire-class ids of the two ends of a switch ------------------------------------

int16_t DYGR_FITTER_DELAY_INFO_BUILDER::get_base_wire_class_id(unsigned gid) const {
    const int row = element_row_of(get_element_type(gid));
    VX_ASSERT_TEXT(row != -1, "itype != OPEN");
    if (m_element_info[row].m_sampling_method != 2) return NO_WIRE_CLASS_ID;
    const DYGR_FITTER_DELAY_ELEMENT* element = m_delays->get_fitter_delay_element(m_element_info[row].m_re_type);
    const DYGR_FITTER_DELAY_ELEMENT_RC* rc = element ? element->cast_to_rc_pattern() : nullptr;
    VX_ASSERT_TEXT(rc != nullptr, "delay_element != 0");
    const DYGR_FITTER_DELAY_ELEMENT_RC::WIRE_CLASS_VECTOR& ids = *rc->get_vec_of_wire_class_id();
    const int index = get_index_in_type(gid);
    VX_ASSERT_TEXT(index >= 0 && static_cast<std::size_t>(index) < ids.size(), "node index inside the wire-class ids");
    const int16_t id = ids[static_cast<std::size_t>(index)];
    return m_unsampled_wcids.count(id) ? NO_WIRE_CLASS_ID : id;
}

int DYGR_FITTER_DELAY_INFO_BUILDER::get_fanout_edge_index(unsigned from, unsigned to) const {
    const DYGR_ROUTE_ELEMENT& re = get_route_element(from);
    const int n = re.get_first_purely_redundant_edge();
    int e = 0;
    while (e < n && re.get_fanout_incl_purely_redundant_edges(e) != to) ++e;
    VX_ASSERT_TEXT(e < n, "ifanout < fanout_size");
    return e;
}

namespace {

// The next wire-class id of the builder's counter, for a refined class.
int16_t next_wire_class_id(int& counter) {
    VX_ASSERT_TEXT(counter < DYGR_FITTER_DELAY_INFO_BUILDER::MAX_WIRE_CLASS_ID, "wire_class_id < MAX_WIRE_CLASS_ID");
    return static_cast<int16_t>(counter++);
}

}  // namespace

int16_t DYGR_FITTER_DELAY_INFO_BUILDER::refine_src_wire_class_id(unsigned from, unsigned to) {
    const int16_t base = get_base_wire_class_id(from);
    if (base == NO_WIRE_CLASS_ID) return NO_WIRE_CLASS_ID;
    const DEV_ELEMENT_ENUM from_type = get_element_type(from), to_type = get_element_type(to);
    int position = -1;
    if (m_is_wc_switch_src.size() > 0 && m_is_wc_switch_src.test(from_type) && m_is_wc_switch_dest.test(to_type))
        position = get_partial_wire_position(from, to);
    if (!m_options.m_use_refined_wire_class_ids || position == -1) return base;
    const std::pair<int16_t, int16_t> key(base, static_cast<int16_t>(position));
    auto it = m_refined_src_wire_class_id_map.find(key);
    if (it != m_refined_src_wire_class_id_map.end()) return it->second;
    const int16_t id = next_wire_class_id(m_num_basic_wcids);
    m_refined_src_wire_class_id_map[key] = id;
    m_wcid_to_re_type_map[id] = from_type;
    return id;
}

int16_t DYGR_FITTER_DELAY_INFO_BUILDER::refine_dest_wire_class_id(unsigned from, unsigned to, int edge) {
    const int16_t base = get_base_wire_class_id(to);
    if (base == NO_WIRE_CLASS_ID) return NO_WIRE_CLASS_ID;
    const DYGR_ROUTE_TIMING_NODE* node = m_dygr_route_timing_info->get_timing_node(from);
    const DYGR_ROUTE_TIMING_NODE* fanout = m_dygr_route_timing_info->get_timing_node(to);
    if (!node || !fanout)
        VX_INTERNAL_ERROR(("routing element " + std::to_string(node ? to : from) + " has no timing node").c_str());
    const int load_driver = node->get_load_idriver(edge);
    if (load_driver == 0) return base;
    VX_ASSERT_TEXT(load_driver > 0 && load_driver < fanout->get_num_drivers(),
                   "load_driver < fanout_timing_node.get_num_drivers()");
    const DEV_ROUTING_SWITCH_ENUM driver = fanout->get_driver_type(load_driver);
    const DEV_ELEMENT_ENUM to_type = get_element_type(to);
    if (!is_forbidden_driver(driver, get_element_type(from))) return base;
    const std::pair<int16_t, int32_t> key(base, static_cast<int32_t>(driver));
    auto it = m_refined_dest_wire_class_id_map.find(key);
    if (it != m_refined_dest_wire_class_id_map.end()) return it->second;
    const int16_t id = next_wire_class_id(m_num_basic_wcids);
    m_refined_dest_wire_class_id_map[key] = id;
    m_wcid_to_re_type_map[id] = to_type;
    return id;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::get_wire_class_switches(unsigned gid, std::vector<WIRE_CLASS_SWITCH>& out) {
    out.clear();
    auto rc_row = [this](unsigned g) {
        const int row = element_row_of(get_element_type(g));
        return row != -1 && m_element_info[row].m_sampling_method == 2;
    };
    const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
    for (int e = 0; e < re.get_first_purely_redundant_edge(); ++e) {
        const unsigned t = re.get_fanout_incl_purely_redundant_edges(e);
        const int16_t src = refine_src_wire_class_id(gid, t);
        if (m_is_transitive_re.test(get_element_type(t))) {
            const DYGR_ROUTE_ELEMENT& mux = get_route_element(t);
            for (int j = 0; j < mux.get_first_purely_redundant_edge(); ++j) {
                const unsigned u = mux.get_fanout_incl_purely_redundant_edges(j);
                VX_ASSERT_TEXT(!m_is_transitive_re.test(get_element_type(u)), "!m_is_transitive_re[mux_to_type]");
                WIRE_CLASS_SWITCH s;
                s.to = u;
                s.mux = t;
                s.src = src;
                s.dest = rc_row(u) ? refine_dest_wire_class_id(t, u, j) : NO_WIRE_CLASS_ID;
                out.push_back(s);
            }
        } else {
            WIRE_CLASS_SWITCH s;
            s.to = t;
            s.src = src;
            s.dest = rc_row(t) ? refine_dest_wire_class_id(gid, t, e) : NO_WIRE_CLASS_ID;
            out.push_back(s);
        }
    }
}

const DYGR_FITTER_DELAY_INFO_BUILDER::WIRE_RC_CLASS* DYGR_FITTER_DELAY_INFO_BUILDER::get_wire_class_of_node(
    unsigned gid) const {
    const int16_t id = get_base_wire_class_id(gid);
    if (id == NO_WIRE_CLASS_ID) return nullptr;
    auto it = m_id_to_wire_class_map.find(id);
    VX_ASSERT_TEXT(it != m_id_to_wire_class_map.end(), "map_iter != m_id_to_wire_class_map.end()");
    return it->second;
}

// ---- the delay of a node and the route of a connection ---------------------------

DYGR_DELAY DYGR_FITTER_DELAY_INFO_BUILDER::get_node_delay(unsigned gid) const {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    const DYGR_ROUTE_ELEMENT* re = m_dygr_route_info->get_route_element(gid);
    VX_ASSERT_TEXT(re != nullptr, "re != NULL");
    const int row = element_row_of(re->get_element_enum());
    VX_ASSERT_TEXT(row != -1, "type_idx != OPEN");
    const ELEMENT_INFO& info = m_element_info[row];
    DYGR_DELAY delay = DYGR_DELAY::ILLEGAL_DYGR_DELAY;
    switch (info.m_sampling_method) {
    case 0: delay = info.m_average_delay; break;
    case 1: {
        const int index = get_index_in_type(gid);
        VX_ASSERT_TEXT(static_cast<std::size_t>(row) < m_cached_all_route_delay.size() && index >= 0 &&
                           index < static_cast<int>(m_cached_all_route_delay[row].size()),
                       "index < (int)m_cached_all_route_delay[type_idx].size()");
        delay = m_cached_all_route_delay[row][static_cast<std::size_t>(index)];
        break;
    }
    case 2: {
        const WIRE_RC_CLASS* c = get_wire_class_of_node(gid);
        VX_ASSERT_TEXT(c != nullptr, "rc_class != NULL");
        delay = c->delay;
        break;
    }
    default: VX_INTERNAL_ERROR("Unsupported sampling method");
    }
    return delay.is_legal() ? delay : info.m_average_delay;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::get_wire_class_switch_route(const std::vector<unsigned>& conn,
                                                                 std::vector<unsigned>& route) const {
    VX_ASSERT_TEXT(conn.size() >= 2, "a connection of two or three gids");
    const std::size_t k_max_route = 50;
    route.clear();
    std::vector<unsigned> fanins;
    if (construct_sampling_path(conn.front(), fanins, false, true) < 0) return false;
    fanins.pop_back();  // the first gid itself comes with the connection
    route = fanins;
    route.insert(route.end(), conn.begin(), conn.end() - 1);
    if (route.size() > k_max_route) return false;
    std::vector<unsigned> fanouts;
    if (construct_sampling_path(conn.back(), fanouts, true, false) < 0) return false;
    route.insert(route.end(), fanouts.begin(), fanouts.end());
    if (route.size() > k_max_route) return false;
    if (!m_is_route_src.test(get_element_type(route.front())) || !m_is_route_sink.test(get_element_type(route.back())))
        return false;
    if (!fanins.empty() && !m_src_re_good_for_switch_sampling.test(get_element_type(route.front()))) return false;
    return true;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::is_wire_class_switch_sampleable(const std::vector<unsigned>& conn) const {
    std::vector<unsigned> route;
    return get_wire_class_switch_route(conn, route);
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::sample_wire_class_switch(const std::vector<unsigned>& conn, int counter,
                                                              bool add_source_excess, const SWITCH_MAP& switch_map,
                                                              int& out_first, SAMPLED_ROUTE& out_route,
                                                              DYGR_DELAY& out_delay) {
    out_route.clear();
    std::vector<unsigned> route;
    if (!get_wire_class_switch_route(conn, route)) return false;
    out_route = simulate_route(route);
    if (counter % 100 == 0) msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "sampling path %d", counter + 1);
    VX_ASSERT_TEXT(out_route.size() == route.size(), "one node delay per route gid");
    // The fanin chain ends before the connection's first gid: its first place in the route.
    const int first = static_cast<int>(std::find(route.begin(), route.end(), conn.front()) - route.begin());
    const int to = first + (conn.size() == 3 ? 2 : 1);
    const unsigned from_gid = conn.front(), to_gid = conn.back();
    const DEV_ELEMENT_ENUM from_type = get_element_type(from_gid), to_type = get_element_type(to_gid);
    auto it = switch_map.find(DYGR_ELEM_PAIR(from_type, to_type));
    if (it == switch_map.end())
        VX_INTERNAL_ERROR((std::string("the switch map has no switch ") + dstr_get_debug_string(from_type) + " -> " +
                           dstr_get_debug_string(to_type))
                              .c_str());
    const bool lumped = it->second.is_front_delay_lumped;
    auto minus = [](const DYGR_DELAY& a, const DYGR_DELAY& b) {
        return DYGR_DELAY(a.rise_delay - b.rise_delay, a.fall_delay - b.fall_delay);
    };
    DYGR_DELAY delay;
    if (lumped) {
        VX_ASSERT_TEXT(out_route[first].second.is_legal(), "sampled_route[first_node_idx].second.is_legal()");
        const DYGR_DELAY node = get_node_delay(from_gid);
        VX_ASSERT_TEXT(node.is_legal(), "annotated_delay.is_legal()");
        delay = minus(out_route[first].second, node);
    } else {
        VX_ASSERT_TEXT(out_route[to].second.is_legal(), "sampled_route[to_node_idx].second.is_legal()");
        const DYGR_DELAY node = get_node_delay(to_gid);
        VX_ASSERT_TEXT(node.is_legal(), "annotated_delay.is_legal()");
        delay = minus(out_route[to].second, node);
    }
    const bool h4_lab = from_type == DEV_ELEMENT_H4 && to_type == DEV_ELEMENT_LAB_LINE;
    if (add_source_excess && m_is_wire_with_length.size() > 0 && m_is_wire_with_length.test(from_type) && !h4_lab) {
        VX_ASSERT_TEXT(!lumped, "!switch_map[switch_id].is_front_delay_lumped");
        const DYGR_DELAY prev = get_node_delay(from_gid);
        VX_ASSERT_TEXT(prev.is_legal(), "annotated_prev_delay.is_legal()");
        delay += minus(out_route[first].second, prev);
    }
    out_first = first;
    out_delay = delay;
    return true;
}
