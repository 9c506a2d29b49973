// The node-level delay queries of the body (switch, wire, LEIM, LAB output
// and fanout-effect delays), the electrical summary of one node, the range
// of gid-based delays of an element pair, the cached clock-path delays, the
// family-trait questions and the facade's forwarders of these.
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_family_manager.h"
#include "diagpost.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_power_setting.h"
#include "spiceengine.h"
#include "startupopts.h"

namespace {

// These values are compared with driver types or passed to the electrical engine in find_node_rc.
// An edge whose driver is SWITCH_NIL adds no load there, and the other three name the driver whose
// input capacitance is counted where the timing node is not asked.
constexpr DEV_ROUTING_SWITCH_ENUM SWITCH_NIL = static_cast<DEV_ROUTING_SWITCH_ENUM>(2);
constexpr DEV_ROUTING_SWITCH_ENUM SWITCH_SEG16V = static_cast<DEV_ROUTING_SWITCH_ENUM>(22);
constexpr DEV_ROUTING_SWITCH_ENUM SWITCH_SEG12V = static_cast<DEV_ROUTING_SWITCH_ENUM>(24);
constexpr DEV_ROUTING_SWITCH_ENUM SWITCH_LEIMA = static_cast<DEV_ROUTING_SWITCH_ENUM>(74);

// The answer of the queries when a node, element or table entry is missing. It is an ordinary
// zero, not ILLEGAL_DYGR_DELAY, so a caller can add it to a sum without changing the sum.
const DYGR_DELAY ZERO_DELAY(0.0f, 0.0f);

bool is_one_of(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

}  // namespace

// ---- node helpers ---------------------------------------------------------------

const DYGR_ROUTE_ELEMENT* DYGR_FITTER_DELAY_INFO_BODY::get_route_element_unprotected(unsigned gid) const {
    // The tag bits are masked off and not checked, so a gid with another tag reaches the element
    // with the same index. The result is null beyond the end of the list, and also while no query
    // data is bound, because clearing the data resets the list pointer.
    const DYGR_ROUTE_ELEMENT_LIST* list = m_query_data.vec_of_route_elements_ptr;
    const unsigned index = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
    return list && index < list->size() ? &(*list)[index] : nullptr;
}

// Stricter than get_route_element_unprotected: a gid beyond the graph fails the assertion instead
// of giving null. Callers that may hold such a gid use the unprotected lookup and test its result.
DEV_ELEMENT_ENUM DYGR_FITTER_DELAY_INFO_BODY::get_re_node_type(unsigned gid) const {
    VX_ASSERT_TEXT(m_query_data_loaded, "m_query_data_loaded");
    const DYGR_ROUTE_ELEMENT* re = get_route_element_unprotected(gid);
    VX_ASSERT_TEXT(re != nullptr, "re != NULL");
    return re->get_element_enum();
}

// The wire class of a node of a type: -1 without an RC element or beyond its vector.
int16_t DYGR_FITTER_DELAY_INFO_BODY::get_re_node_wcid(unsigned gid, DEV_ELEMENT_ENUM type) const {
    const std::vector<const std::vector<int16_t>*>& vectors = m_query_data.wire_class_id_vectors;
    const std::vector<int16_t>* wcids = static_cast<std::size_t>(type) < vectors.size() ? vectors[type] : nullptr;
    if (!wcids) return -1;
    // The vector is indexed by position within the type. With first_index 100, masked index 105
    // reads entry 5. A node that lies before first_index wraps to a huge unsigned value, fails the
    // size test below and gives -1.
    const unsigned index = (gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK) -
                           (*m_query_data.vec_of_route_element_list_info_ptr)[type].first_index;
    return index < wcids->size() ? (*wcids)[index] : static_cast<int16_t>(-1);
}

// The switch delay of an identifier pair; (0, 0) for an identifier outside the lookup.
DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::switch_delay_of(const DYGR_DELAY_ID_PAIR& ids) const {
    // The cast to 16 unsigned bits keeps a negative identifier from becoming a huge index by sign
    // extension: -1 becomes 65535, which the size test rejects when the lookup is shorter than
    // that.
    const std::size_t rise = static_cast<uint16_t>(ids.rise_delay_id);
    const std::size_t fall = static_cast<uint16_t>(ids.fall_delay_id);
    if (rise >= m_switch_delay_lookup.size() || fall >= m_switch_delay_lookup.size()) return ZERO_DELAY;
    // Rise and fall are looked up separately, so they may come from different entries. An entry of
    // 250 becomes 2.5e-10.
    return DYGR_DELAY(static_cast<float>(m_switch_delay_lookup[rise]) * 1e-12f,
                      static_cast<float>(m_switch_delay_lookup[fall]) * 1e-12f);
}

// ---- queries ----------------------------------------------------------------------

DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::query_switch_delay(unsigned from_gid, unsigned to_gid,
                                                           CDB_PWR_TILE_SETTING_ENUM first_setting,
                                                           CDB_PWR_TILE_SETTING_ENUM second_setting) const {
    return query_switch_delay_direct(from_gid, to_gid, first_setting, second_setting);
}

// The switch query over the flat indexes: two node records, the element
// pair's entry, and at most three open-addressing probes. Gids of another tag
// or beyond the graph, and a model whose switch tables have changed since the
// data was built, take the maps' road.
DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::query_switch_delay_direct(unsigned from_gid, unsigned to_gid,
                                                                  CDB_PWR_TILE_SETTING_ENUM first_setting,
                                                                  CDB_PWR_TILE_SETTING_ENUM second_setting) const {
    const DELAY_QUERY_DATA& q = m_query_data;
    const DELAY_QUERY_DATA::NODE *from, *to;
    // from and to have no value until this lookup fills them, so nothing may read them before the
    // null test on pair.
    const DELAY_QUERY_DATA::SWITCH_PAIR* pair = q.indexed_switch_pair(from_gid, to_gid, from, to);
    if (!pair) return query_switch_delay_by_maps(from_gid, to_gid, first_setting, second_setting);
    const CDB_PWR_TILE_SETTING_ENUM setting = pair->setting_of(first_setting, second_setting);
    // The check has to come before the setting is used as an index into the identifier pairs and
    // into pair->answers.
    dygr_check_setting(setting);

    // index_delay_query_data gives a road only to pairs sampled by gid or by wire class. A LAB
    // clock pair that is lumped gets none and keeps its (0, 0) answers, so
    // m_lump_labclk_delay_to_ff needs no test here; it was read when the index was built.
    if (pair->road == DYGR_SWITCH_SAMPLING_TYPE_GID) {
        if (const DYGR_MULTI_DELAY_ID_PAIR* entry = q.gid_switches.find_value(GID_PAIR(from_gid, to_gid))) {
            const DYGR_DELAY_ID_PAIR& ids = dygr_ids_with_fallback(*entry, setting);
            // The fallback to setting 0 has already been applied, so an illegal pair here means
            // that neither setting has identifiers, and the query drops to the element pair's
            // answer. A legal identifier that lies outside the lookup still returns (0, 0) and
            // does not drop through.
            if (ids.is_legal()) return switch_delay_of(ids);
        }
    } else if (pair->road == DYGR_SWITCH_SAMPLING_TYPE_RC && from->wcid != -1 && to->wcid != -1) {
        // Only destination classes are refined in both switch queries. A model with refined source
        // classes would be looked up under the wrong key, so it stops here.
        VX_ASSERT_TEXT(m_refined_src_wire_class_id_map.empty(), "m_refined_src_wire_class_id_map.empty()");
        int16_t dest = to->wcid;
        // The same destination class can stand for several refined ones, told apart by the driver
        // of the edge. If an edge runs from class 12 to class 30 with driver 5, and (30, 5) is
        // refined to 41, the lookup below uses (12, 41). Without a recorded driver or a refined
        // entry, it stays (12, 30).
        if (!q.refined_dest_wcids.empty()) {
            if (const DEV_ROUTING_SWITCH_ENUM* driver = q.rc_edge_driver_map.find_value(GID_PAIR(from_gid, to_gid)))
                if (const int16_t* refined = q.refined_dest_wcids.find_value(WCID_SWITCH(dest, *driver))) dest = *refined;
        }
        if (const DYGR_MULTI_DELAY_ID_PAIR* entry = q.rc_switches.find_value(WCID_PAIR(from->wcid, dest))) {
            const DYGR_DELAY_ID_PAIR& ids = dygr_ids_with_fallback(*entry, setting);
            if (ids.is_legal()) return switch_delay_of(ids);
        }
    }
    // Worked out at indexing time from the element pair's property, with the fallback to setting 0
    // already applied, and (0, 0) where no legal identifiers exist.
    return pair->answers[setting];
}

// Gives the switch delay from the model's own maps, going from the most specific entry to the most
// general: the gid pair or wire-class pair, then the element pair, then (0, 0).
// query_switch_delay_direct and index_delay_query_data repeat this order and these fallbacks, so a
// change to one must be made in the others, or the answer would depend on which road a gid takes.
DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::query_switch_delay_by_maps(unsigned from_gid, unsigned to_gid,
                                                                   CDB_PWR_TILE_SETTING_ENUM first_setting,
                                                                   CDB_PWR_TILE_SETTING_ENUM second_setting) const {
    VX_ASSERT_TEXT(m_query_data_loaded, "m_query_data_loaded");
    // Data loaded without timing has no lumped-front table, and indexing it below would run past
    // an empty vector. This assertion stops such a query first.
    VX_ASSERT_TEXT(m_query_data.route_timing_info != nullptr, "query_data->route_timing_info != 0");
    const DYGR_ROUTE_ELEMENT* from_re = get_route_element_unprotected(from_gid);
    const DYGR_ROUTE_ELEMENT* to_re = get_route_element_unprotected(to_gid);
    if (!from_re || !to_re) return ZERO_DELAY;
    const DEV_ELEMENT_ENUM from_type = from_re->get_element_enum();
    const DEV_ELEMENT_ENUM to_type = to_re->get_element_enum();
    // One setting serves the whole query. With first setting 0 and second setting 1, a lumped pair
    // is answered for 0 and another pair for 1. A pair that is not in m_switch_list has a false
    // bit and so takes the second setting.
    const CDB_PWR_TILE_SETTING_ENUM setting =
        m_query_data.front_delay_lumped_table[from_type][to_type] ? first_setting : second_setting;
    dygr_check_setting(setting);

    // This return must stay ahead of the map lookups, because the model may still hold switch
    // entries for these pairs.
    if (m_lump_labclk_delay_to_ff && (from_type == DEV_ELEMENT_BLK_CLK_BUF || from_type == DEV_ELEMENT_LAB_SEC_MUX) &&
        to_type == DEV_ELEMENT_LAB_CLK_INTERNAL)
        return ZERO_DELAY;

    const DYGR_ELEM_PAIR pair(from_type, to_type);
    auto type_i = m_elem_pair_switch_type_map.find(pair);
    // A pair needs a sampling type to have any delay. One that appears only in m_switch_map is
    // answered (0, 0) here, which is why the index fills in answers only for pairs that have a
    // sampling type.
    if (type_i == m_elem_pair_switch_type_map.end()) return ZERO_DELAY;

    if (type_i->second == DYGR_SWITCH_SAMPLING_TYPE_GID) {
        auto gid_i = m_gid_based_switch_map.find(GID_PAIR(from_gid, to_gid));
        if (gid_i != m_gid_based_switch_map.end()) {
            const DYGR_DELAY_ID_PAIR& ids = dygr_ids_with_fallback(gid_i->second, setting);
            if (ids.is_legal()) return switch_delay_of(ids);
        }
    } else if (type_i->second == DYGR_SWITCH_SAMPLING_TYPE_RC) {
        const int16_t src = get_re_node_wcid(from_gid, from_type);
        int16_t dest = get_re_node_wcid(to_gid, to_type);
        // A node without a wire class cannot form a key, so the query goes on to the element
        // pair's property.
        if (src != -1 && dest != -1) {
            VX_ASSERT_TEXT(m_refined_src_wire_class_id_map.empty(), "m_refined_src_wire_class_id_map.empty()");
            if (!m_refined_dest_wire_class_id_map.empty()) {
                // The driver map is filled at load time and leaves out edges with a driver index
                // below 1 and purely redundant edges. Such an edge keeps its unrefined class.
                if (const DEV_ROUTING_SWITCH_ENUM* driver =
                        m_query_data.rc_edge_driver_map.find_value(GID_PAIR(from_gid, to_gid))) {
                    auto refined_i = m_refined_dest_wire_class_id_map.find(WCID_SWITCH(dest, *driver));
                    if (refined_i != m_refined_dest_wire_class_id_map.end()) dest = refined_i->second;
                }
            }
            auto rc_i = m_rc_based_switch_map.find(WCID_PAIR(src, dest));
            if (rc_i != m_rc_based_switch_map.end()) {
                const DYGR_DELAY_ID_PAIR& ids = dygr_ids_with_fallback(rc_i->second, setting);
                if (ids.is_legal()) return switch_delay_of(ids);
            }
        }
    }

    // Reached from either road when the specific entry is missing or has no legal identifiers, and
    // also for a sampling type that is neither of the two.
    auto prop_i = m_switch_map.find(pair);
    if (prop_i == m_switch_map.end()) return ZERO_DELAY;
    const DYGR_DELAY_ID_PAIR& ids = dygr_ids_with_fallback(prop_i->second.delay_id, setting);
    return ids.is_legal() ? switch_delay_of(ids) : ZERO_DELAY;
}

DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::query_wire_delay(unsigned wire_gid, CDB_PWR_TILE_SETTING_ENUM setting) const {
    return query_wire_delay_direct(wire_gid, setting);
}

// The wire query over the flat indexes: the node's answer slot and its
// answer. Gids of another tag (ID groups are keyed by the whole gid) or
// beyond the graph, and data not indexed (no slots), take the maps' road.
DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::query_wire_delay_direct(unsigned wire_gid,
                                                                CDB_PWR_TILE_SETTING_ENUM setting) const {
    const DELAY_QUERY_DATA& q = m_query_data;
    // An answer that depends on nothing but the index comes back from this call. The rest of the
    // method deals with entries that index_delay_query_data marked in by_maps.
    if (const DYGR_DELAY* answer = q.indexed_wire_delay(wire_gid, setting)) return *answer;
    // The answers that need a check against the model.
    const std::size_t index = wire_gid - q.gid_tag;
    // The index is the gid less the tag, so a gid with a smaller value wraps round and fails the
    // bound, as any gid does while num_wire_slots is 0. A negative setting also becomes large when
    // cast to unsigned; it then goes on to the range assertion in query_wire_delay_by_maps.
    if (index < q.num_wire_slots && static_cast<unsigned>(setting) < CDB_PWR_TILE_SETTING_MAX) {
        const uint32_t slot = q.wire_slots[index];
        const DELAY_QUERY_DATA::WIRE_DELAY& answer = q.wire_delays[slot];
        // A type without element answers (0, 0) while the model has gained no element.
        if (slot == 0) {
            if (m_vector_of_contained_elements.size() == q.num_elements) return ZERO_DELAY;
        } else if (answer.groups->size() == answer.num_groups && answer.delays[setting].is_legal()) {
            // For an ID element this is the average given to a node that was in no group at
            // indexing time. A group entry added since then might belong to this very gid, so the
            // average holds only while the map still has the size that was recorded.
            return answer.delays[setting];
        }
    }
    return query_wire_delay_by_maps(wire_gid, setting);
}

// Takes the node's own delay where its element's timing pattern offers one, and the element's
// average otherwise. index_delay_query_data works out the same choices in advance, so the two must
// change together.
DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::query_wire_delay_by_maps(unsigned wire_gid,
                                                                 CDB_PWR_TILE_SETTING_ENUM setting) const {
    VX_ASSERT_TEXT(m_query_data_loaded, "m_query_data_loaded");
    VX_ASSERT_TEXT(wire_gid != DEV_ILLEGAL_GLOBAL_ID, "wire_gid != DEV_ILLEGAL_GLOBAL_ID");
    VX_ASSERT_TEXT(setting >= 0 && setting < CDB_PWR_TILE_SETTING_MAX,
                   "pwr_state >= 0 && pwr_state < CDB_PWR_TILE_SETTING_MAX");
    VX_ASSERT_TEXT(m_query_data.route_timing_info != nullptr, "query_data->route_timing_info != 0");
    const DYGR_ROUTE_ELEMENT* re = get_route_element_unprotected(wire_gid);
    // A gid beyond the graph, or a type without a delay element, costs nothing and is no error;
    // only the illegal gid is rejected by assertion.
    if (!re) return ZERO_DELAY;
    const DEV_ELEMENT_ENUM type = re->get_element_enum();
    auto element_i = m_fitter_delay_element_hash.find(type);
    if (element_i == m_fitter_delay_element_hash.end() || !element_i->second) return ZERO_DELAY;
    const DYGR_FITTER_DELAY_ELEMENT* element = element_i->second;

    switch (element->get_timing_pattern_type()) {
    case DYGR_TIMING_PATTERN_RC: {
        // Nodes of one wire class share a delay, so the lookup goes from gid to class to delay.
        // Class -1, or a class that had no sample at load time, leaves the average to answer.
        const int16_t wcid = get_re_node_wcid(wire_gid, type);
        const DYGR_MULTI_DELAY* delays = wcid == -1 ? nullptr : m_query_data.wire_class_delay_map.find(wcid);
        if (delays) {
            // The order of preference is the class delay at this setting, the class delay at
            // setting 0, then the element's average. If class 7 has a delay only for setting 0, a
            // query for setting 1 gets that delay and not the average.
            const DYGR_DELAY& delay = dygr_delay_with_fallback(*delays, setting);
            if (delay.is_legal()) return delay;
        }
        break;
    }
    case DYGR_TIMING_PATTERN_ID: {
        // One lookup of the gid's group in place of has_simple_delays and get_simple_delays.
        const DYGR_FITTER_DELAY_ELEMENT_ID* id = element->cast_to_id_pattern();
        if (!id) break;
        auto group_i = id->get_gid_to_group_id_map().find(wire_gid);
        // Being in a group is not enough, since the group itself may have no simple delays; the
        // node then takes the average.
        if (group_i != id->get_gid_to_group_id_map().end() && id->has_simple_delays_by_group_id(group_i->second)) {
            const DYGR_DELAY& delay = id->get_simple_delays_by_group_id(group_i->second, setting);
            if (delay.is_legal()) return delay;
        }
        break;
    }
    default:
        break;
    }
    // Also the answer for patterns other than RC and ID. The index leaves settings without a legal
    // average marked for this road, so that this call is still the one that reports them.
    return element->get_average_linear_delays(setting);
}

// Finds the delay adjustment of one LEIM fed by a LAB line. The line's grid position gives the LAB
// interface, leim_index gives the input port on it, and the port gives the adjustment at the
// second setting. The first setting plays no part.
DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::query_leim_delta_delay(unsigned gid, int leim_index, CDB_PWR_TILE_SETTING_ENUM,
                                                               CDB_PWR_TILE_SETTING_ENUM second_setting) const {
    VX_ASSERT_TEXT(m_query_data_loaded, "m_query_data_loaded");
    VX_ASSERT_TEXT(m_query_data.route_timing_info != nullptr, "query_data->route_timing_info != 0");
    const DYGR_ROUTE_ELEMENT* re = get_route_element_unprotected(gid);
    if (!re || re->get_element_enum() != DEV_ELEMENT_LAB_LINE) return ZERO_DELAY;
    const std::size_t x = static_cast<std::size_t>(re->get_x()), y = static_cast<std::size_t>(re->get_y());
    const auto& grid = m_query_data.rb_iface_grid;
    // The signs are tested on the original coordinates because the casts above turn a negative
    // value into a large one. A null cell is a place whose interface is not named "LAB" or was not
    // found.
    if (re->get_x() < 0 || re->get_y() < 0 || x >= grid.size() || y >= grid[x].size() || !grid[x][y]) return ZERO_DELAY;
    auto iter = m_query_data.rb_iface_to_vec_of_iport_map.find(grid[x][y]);
    // Loading adds a port list for each distinct interface that it puts in the grid, so a non-null
    // cell without a list means that the two tables no longer match.
    VX_ASSERT_TEXT(iter != m_query_data.rb_iface_to_vec_of_iport_map.end(),
                   "iter != query_data->rb_iface_to_vec_of_iport_map.end()");
    if (leim_index < 0 || static_cast<std::size_t>(leim_index) >= iter->second.size()) return ZERO_DELAY;
    const int32_t input_port = iter->second[leim_index];
    // Loading fills the list with DB_MAX_INPUT_PORT_TYPE and overwrites the entries of LEIMs whose
    // names carry a known alias. An index inside the list that was never overwritten fails here,
    // whereas an index past its end has just been answered (0, 0).
    VX_ASSERT_TEXT(input_port != DB_MAX_INPUT_PORT_TYPE, "input_port != DB_MAX_INPUT_PORT_TYPE");
    if (!has_leim_switch_adjustment_delay(input_port)) return ZERO_DELAY;
    return get_leim_switch_adjustment_delay(input_port, second_setting);
}

// Gives the extra delay of a LAB output port by its mode, but only when the block sits inside a
// LAB and the node is an LE buffer or a local line. The third and fifth arguments are ignored, and
// no timing data is needed, only the place and route views.
DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::query_oterm_delta_delay(unsigned block_id, DB_OUTPUT_PORT_TYPE output_port,
                                                                unsigned, unsigned gid, CDB_PWR_TILE_SETTING_ENUM,
                                                                CDB_PWR_TILE_SETTING_ENUM setting) const {
    VX_ASSERT_TEXT(m_query_data_loaded, "m_query_data_loaded");
    const DYGR_PLACE_BLOCK* place_block = m_query_data.place_info->get_place_block(block_id);
    VX_ASSERT_TEXT(place_block != nullptr, "place_block != 0");
    // Bounded, so that a cycle in a host's parent links ends.
    for (int steps = 0; place_block->get_parent() && steps < 1024; ++steps) place_block = place_block->get_parent();
    // place_block is now the outermost ancestor, not the block that was passed in. A block nested
    // two levels down in a LAB passes this test, and one inside anything else has no delta.
    if (place_block->get_element_enum() != DEV_ELEMENT_LAB) return ZERO_DELAY;
    const DYGR_ROUTE_ELEMENT* re = get_route_element_unprotected(gid);
    if (!re || (re->get_element_enum() != DEV_ELEMENT_LE_BUFFER && re->get_element_enum() != DEV_ELEMENT_LOCAL))
        return ZERO_DELAY;
    if (!has_lab_output_mode_delta_delay(output_port)) return ZERO_DELAY;
    return get_lab_output_mode_delta_delay(output_port, setting);
}

// Depends only on the element types of the two nodes: the gids serve to find the types, and both
// settings are ignored. Two edges between nodes of the same types therefore get the same delay.
DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::query_fanout_effect_delay(unsigned from_gid, unsigned to_gid,
                                                                  CDB_PWR_TILE_SETTING_ENUM,
                                                                  CDB_PWR_TILE_SETTING_ENUM) const {
    VX_ASSERT_TEXT(m_query_data_loaded, "m_query_data_loaded");
    const DYGR_ROUTE_ELEMENT* from_re = get_route_element_unprotected(from_gid);
    const DYGR_ROUTE_ELEMENT* to_re = get_route_element_unprotected(to_gid);
    if (!from_re || !to_re) return ZERO_DELAY;
    auto element_i = m_fitter_delay_element_hash.find(from_re->get_element_enum());
    if (element_i == m_fitter_delay_element_hash.end() || !element_i->second) return ZERO_DELAY;
    const DYGR_FITTER_DELAY_ELEMENT* element = element_i->second;
    if (!element->has_fanout_effect_delay_of_element(to_re->get_element_enum())) return ZERO_DELAY;
    return element->get_fanout_effect_delay_of_element(to_re->get_element_enum());
}

// ---- electrical summary of one node ------------------------------------------------

bool DYGR_FITTER_DELAY_INFO_BODY::find_node_rc(unsigned gid, NODE_RC_PROPERTIES& out) const {
    // Sums the wire's own capacitance and the input capacitance of what it drives, then derives
    // one delay figure from the totals. It reads the die's views directly and not the query data,
    // so it does not ask for load_delay_query_data first. Missing views or nodes fail assertions,
    // and the return value is true whenever the end is reached.
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    VX_ASSERT_TEXT(m_die_info != nullptr, "m_die_info != NULL");
    const DYGR_ROUTE_INFO* route_info = m_die_info->get_route_info();
    VX_ASSERT_TEXT(route_info != nullptr, "route_info != NULL");
    const DYGR_ROUTE_ELEMENT* ire = route_info->get_route_element(gid);
    VX_ASSERT_TEXT(ire != nullptr, "ire != NULL");
    const DYGR_ROUTE_TIMING_INFO* timing_info = m_die_info->get_route_timing_info();
    const DYGR_ROUTE_TIMING_NODE* tnode = timing_info ? timing_info->get_timing_node(gid) : nullptr;
    // A missing timing view also arrives here as a null node, so this one assertion covers both
    // cases.
    VX_ASSERT_TEXT(tnode != nullptr, "timing_node != NULL");

    const float r = tnode->get_resistance_per_micron();
    const float c = tnode->get_capacitance_per_micron();
    const float length = static_cast<float>(tnode->get_length());
    // The length here is the timing node's, while out.length below takes the route element's; the
    // two are kept apart. The factor 1e-15 applies to capacitance only: length 200 at 0.2 per
    // micron gives 4e-14.
    out.resistance = length * r;
    out.wire_capacitance = length * c * 1e-15f;
    out.length = ire->get_length();
    out.driver_type = tnode->get_driver_type(0);
    out.capacitance = out.wire_capacitance;

    const NLSPC_ENGINE* engine = NLSPC_ENGINE::get_nlspc_engine(0);
    double elmore = 0.0;
    const bool seg12 = is_one_of(m_internal_family, {7, 9, 42, 48, 50, 51});
    for (int i = 0; i < ire->get_num_edges(); ++i) {
        // Purely redundant edges count as load here, unlike in the edge driver map built at load
        // time. The edge number i also indexes the timing node's loads below, so both must be
        // walked in the same order.
        const unsigned f = ire->get_fanout_incl_purely_redundant_edges(i);
        const DYGR_ROUTE_ELEMENT* fe = route_info->get_route_element(f);
        if (!fe) continue;
        DEV_ROUTING_SWITCH_ENUM d;
        // For a wire mux the driver is fixed by the family, and the fanout's timing node is not
        // consulted. For other fanouts the edge's driver index selects one of the drivers of the
        // fanout's timing node.
        if (fe->get_element_enum() == DEV_ELEMENT_WIRE_MUX) {
            d = seg12 ? SWITCH_SEG12V : SWITCH_SEG16V;
        } else {
            const DYGR_ROUTE_TIMING_NODE* fnode = timing_info->get_timing_node(f);
            if (!fnode) continue;
            d = fnode->get_driver_type(tnode->get_load_idriver(i));
            if (d == SWITCH_NIL) continue;
        }
        const double cin = engine->get_input_capacitance_for_driver(d, 1, 0);
        out.capacitance += static_cast<float>(cin);
        // Each load is charged through the wire resistance up to its own position. A load at 100
        // with r of 2 and cin of 1e-15 adds 2e-13.
        if (m_use_elmore_for_rc) elmore += tnode->get_load(i).first * cin * r;
    }
    const DEV_ELEMENT_ENUM type = ire->get_element_enum();
    if (type == DEV_ELEMENT_LAB_LINE || type == DEV_ELEMENT_LOCAL) {
        // LEIM inputs are counted by a separate call and added to the edges' load. For the Elmore
        // sum the n inputs are taken together at the far end, using the route element's full
        // length.
        const int n = route_info->get_body()->get_num_leim_fanout_from_lab_or_local_line(gid);
        if (n > 0) {
            const double cl = n * engine->get_input_capacitance_for_driver(SWITCH_LEIMA, 1, 0);
            out.capacitance += static_cast<float>(cl);
            if (m_use_elmore_for_rc) elmore += ire->get_length() * r * cl;
        }
    }
    // The order of the cases matters. A node with neither resistance nor load gets a tiny value
    // made from its type number, so type 37 gives 3.7e-14. With zero resistance alone, a product
    // would lose the load, so the capacitance itself is used. The Elmore form takes half the
    // wire's own product, as its capacitance is spread along it, plus the load terms. It uses the
    // unscaled c, hence the 1e-15: length 100, r 2 and c 0.2 give 0.5 * 1e-15 * 200 * 20 = 2e-12.
    if (out.resistance == 0.0f && out.capacitance == 0.0f)
        out.rc_delay = static_cast<float>(type) * 1e-15f;
    else if (out.resistance == 0.0f)
        out.rc_delay = out.capacitance;
    else if (m_use_elmore_for_rc)
        out.rc_delay = static_cast<float>(0.5 * 1e-15 * (static_cast<double>(out.resistance) * c * length) + elmore);
    else
        out.rc_delay = out.resistance * out.capacitance;
    return true;
}

// ---- gid-based delay range and cached clock paths ----------------------------------

void DYGR_FITTER_DELAY_INFO_BODY::get_range_for_gid_based_re_delay(DEV_ELEMENT_ENUM from_type, DEV_ELEMENT_ENUM to_type,
                                                                   DYGR_DELAY& min, DYGR_DELAY& max) const {
    // Each candidate is a switch delay from the gid-based list plus the delay of the node that
    // drives it, both at setting 0. The pair must be sampled by gid, since other pairs have no
    // entries of their own to range over.
    VX_ASSERT_TEXT(m_query_data_loaded, "m_query_data_loaded");
    auto map_iter = m_elem_pair_switch_type_map.find(DYGR_ELEM_PAIR(from_type, to_type));
    VX_ASSERT_TEXT(map_iter != m_elem_pair_switch_type_map.end() && (*map_iter).second == DYGR_SWITCH_SAMPLING_TYPE_GID,
                   "map_iter != m_elem_pair_switch_type_map.end() && (*map_iter).second == DYGR_SWITCH_SAMPLING_TYPE_GID");
    // These starting values remain if no listed pair has the two types.
    min = DYGR_DELAY::ILLEGAL_DYGR_DELAY;
    max = DYGR_DELAY(-1e30f, -1e30f);
    for (const GID_PAIR& key : m_gid_based_switch_list) {
        // The whole list is walked and filtered by type on each call, so the cost grows with the
        // number of gid-based switches and not with the matches.
        if (get_re_node_type(key.first) != from_type || get_re_node_type(key.second) != to_type) continue;
        const DYGR_DELAY_ID_PAIR& ids = get_gid_based_switch_property(key.first, key.second, CDB_PWR_TILE_SETTING_MAX_SETTING);
        VX_ASSERT_TEXT(has_fitter_delay_element(from_type), "has_fitter_delay_element(from_re_type)");
        const DYGR_FITTER_DELAY_ELEMENT* element = get_fitter_delay_element(from_type);
        const DYGR_FITTER_DELAY_ELEMENT_ID* id = element->cast_to_id_pattern();
        // An ID element may hold a delay for this very node, and that one is preferred; otherwise
        // the element's average stands in for it.
        const DYGR_DELAY node = id && id->has_simple_delays(key.first)
                                    ? id->get_simple_delays(key.first, CDB_PWR_TILE_SETTING_MAX_SETTING)
                                    : element->get_average_linear_delays(CDB_PWR_TILE_SETTING_MAX_SETTING);
        DYGR_DELAY candidate = switch_delay_of(ids);
        candidate += node;
        // Candidates are ranked by rise delay alone and copied whole, so the fall delay is that of
        // the chosen candidate and not an extreme itself. From (3, 9) and (4, 1), min is (3, 9)
        // and max is (4, 1).
        if (min.rise_delay > candidate.rise_delay) min = candidate;
        if (candidate.rise_delay > max.rise_delay) max = candidate;
    }
}

// Despite its name it stores nothing: each call builds the list of elements for the path kind and
// sums it, taking the largest delay for the first hop and averages for the rest.
DYGR_DELAY DYGR_FITTER_DELAY_INFO_BODY::get_cached_path_delay(DYGR_FITTER_DELAY_INFO::PATH_DELAY_TYPE type) const {
    VX_ASSERT_TEXT(m_query_data_loaded, "m_query_data_loaded");
    if (!is_one_of(m_internal_family, {6, 7, 14, 15, 40, 42, 44, 46, 47, 50, 51, 53}))
        VX_INTERNAL_ERROR("Unsupported architecture");
    // The upper bound also protects the table of networks below: kind 15 gives (15 - 6) / 2 = 4,
    // its last entry.
    if (type < 0 || type > 15) VX_INTERNAL_ERROR("Unsupported path delay type");

    std::vector<DEV_ELEMENT_ENUM> path;
    // path[0] must be the element that has gid-based switches to path[1], because the range lookup
    // at the end asserts it.
    path.push_back(has_fitter_delay_element(DEV_ELEMENT_CLKBUF_OUT) ? DEV_ELEMENT_CLKBUF_OUT : DEV_ELEMENT_CLK_BUFFER);
    // The end of a path by the last digit of its kind: LAB clock, left-right IO clock, top-bottom IO clock.
    auto add_end = [&](int end) {
        if (end == 0) {
            path.push_back(DEV_ELEMENT_LAB_CLK);
        } else if (end == 1) {
            // The driver stage is included only in models that have an element for it, and it must
            // precede the IO clock because switch delays are taken between neighbours in the path.
            if (has_fitter_delay_element(DEV_ELEMENT_LR_IO_CLK_DRIVER)) path.push_back(DEV_ELEMENT_LR_IO_CLK_DRIVER);
            path.push_back(DEV_ELEMENT_LR_IO_CLK);
        } else {
            path.push_back(DEV_ELEMENT_TB_IO_CLK);
        }
    };
    if (type <= 2) {
        path.push_back(DEV_ELEMENT_GLOBAL_CLK_H);
        if (has_fitter_delay_element(DEV_ELEMENT_GLOBAL_CLK_V)) path.push_back(DEV_ELEMENT_GLOBAL_CLK_V);
        add_end(type);
    } else if (type <= 5) {
        path.push_back(DEV_ELEMENT_LOCAL_CLK_H);
        path.push_back(DEV_ELEMENT_LOCAL_CLK_V);
        add_end(type - 3);
    } else {
        static const DEV_ELEMENT_ENUM networks[] = {DEV_ELEMENT_GLOBAL_CLOCK, DEV_ELEMENT_GLOBAL_CLOCK_FEEDBACK,
                                                    DEV_ELEMENT_PERIPHERY_CLOCK, DEV_ELEMENT_QUADRANT_CLOCK,
                                                    DEV_ELEMENT_QUADRANT_CLOCK_FEEDBACK};
        // Kinds from 6 up come in pairs, one network for each two numbers, even offsets ending at
        // the LAB clock and odd ones at the top-bottom IO clock. Kind 11 has offset 5, so it uses
        // entry 2, the periphery clock, with end 2.
        path.push_back(networks[(type - 6) / 2]);
        path.push_back(DEV_ELEMENT_SPINE_CLOCK);
        add_end((type - 6) % 2 == 0 ? 0 : 2);
    }
    // Appended after whichever end was chosen, so it follows an IO clock as well as a LAB clock.
    if (has_fitter_delay_element(DEV_ELEMENT_BLK_CLK_BUF)) path.push_back(DEV_ELEMENT_BLK_CLK_BUF);
    if (cfg_is_on("vpr_route_test_spr275166", false)) path.push_back(DEV_ELEMENT_LAB_CLK_INTERNAL);

    VX_ASSERT_TEXT(path.size() >= 2, "path.size() >= 2");
    DYGR_DELAY min, max;
    get_range_for_gid_based_re_delay(path[0], path[1], min, max);
    DYGR_DELAY result = max;
    // max already holds the delay of path[0] and of the switch into path[1]. Step 1 therefore adds
    // only the element delay of path[1], and switch averages start at step 2. A path of three
    // gives max + element 1 + element 2 + switch 1 to 2.
    for (std::size_t i = 1; i < path.size(); ++i) {
        result += get_average_re_delay(path[i]);
        if (i >= 2) result += get_average_switch_delay(path[i - 1], path[i]);
    }
    return result;
}

// ---- the die's family -----------------------------------------------------------

const DEV_BASIC_INFO* DYGR_FITTER_DELAY_INFO_BODY::get_basic_info() const {
    // Null when no die is bound or the die has no device. set_transient_data_members tolerates
    // that, while the trait questions assert.
    const DEV_DEVICE* device = m_die_info ? m_die_info->get_body()->get_device() : nullptr;
    return device ? device->get_basic_info() : nullptr;
}

// Must run before find_node_rc and get_cached_path_delay, which use the die and the family stored
// here. If the new die has no family view, m_internal_family keeps its earlier value.
void DYGR_FITTER_DELAY_INFO_BODY::set_transient_data_members(DYGR_DIE_INFO* die_info) {
    m_die_info = die_info;
    const DEV_BASIC_INFO* basic = get_basic_info();
    if (basic && basic->get_internal_family_view())
        m_internal_family = basic->get_internal_family_view()->get_internal_family_enum();
}

namespace {

// Reads the family from the die each time and not from m_internal_family, so a die without family
// information fails an assertion instead of being answered from a stored value.
DEV_FAMILY_ENUM internal_family_of(const DYGR_DIE_INFO* die, const DEV_BASIC_INFO* basic_info) {
    VX_ASSERT_TEXT(die != nullptr, "m_die_info != 0");
    VX_ASSERT_TEXT(basic_info != nullptr, "basic_info != 0");
    VX_ASSERT_TEXT(basic_info->get_internal_family_view() != nullptr, "basic_info != 0");
    return basic_info->get_internal_family_view()->get_internal_family_enum();
}

}  // namespace

bool DYGR_FITTER_DELAY_INFO_BODY::has_multiple_operating_conditions() const {
    const DEV_FAMILY_ENUM family = internal_family_of(m_die_info, get_basic_info());
    DEV_FAMILY_MANAGER families;
    return families.test_trait_of(family, DEV_FAMILY_TRAIT_HAS_TIMING_OPERATING_CONDITIONS);
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_risefall_support() const {
    const DEV_FAMILY_ENUM family = internal_family_of(m_die_info, get_basic_info());
    DEV_FAMILY_MANAGER families;
    // Both traits are needed: a family that supports separate rise and fall delays but hides that
    // support answers false.
    return families.test_trait_of(family, DEV_FAMILY_TRAIT_HAS_RISEFALL_DELAY_SUPPORT) &&
           !families.test_trait_of(family, DEV_FAMILY_TRAIT_RISEFALL_SUPPORT_IS_HIDDEN);
}

// ---- facade forwarders ------------------------------------------------------------

DYGR_DELAY DYGR_FITTER_DELAY_INFO::get_cached_path_delay(PATH_DELAY_TYPE type) const {
    return body().get_cached_path_delay(type);
}

void DYGR_FITTER_DELAY_INFO::load_delay_query_data(bool need_timing_data) {
    VX_ASSERT_TEXT(m_body != nullptr, "m_body != NULL");
    m_body->load_delay_query_data(need_timing_data);
}

void DYGR_FITTER_DELAY_INFO::free_delay_query_data() {
    VX_ASSERT_TEXT(m_body != nullptr, "m_body != NULL");
    m_body->free_delay_query_data();
}

DYGR_DELAY DYGR_FITTER_DELAY_INFO::query_oterm_delta_delay(unsigned block_id, DB_OUTPUT_PORT_TYPE output_port,
                                                           unsigned unused, unsigned gid,
                                                           CDB_PWR_TILE_SETTING_ENUM unused_setting,
                                                           CDB_PWR_TILE_SETTING_ENUM setting) const {
    return body().query_oterm_delta_delay(block_id, output_port, unused, gid, unused_setting, setting);
}

DYGR_DELAY DYGR_FITTER_DELAY_INFO::query_switch_delay_out_of_line(unsigned from_gid, unsigned to_gid,
                                                                  CDB_PWR_TILE_SETTING_ENUM first_setting,
                                                                  CDB_PWR_TILE_SETTING_ENUM second_setting) const {
    VX_ASSERT_TEXT(m_body != nullptr, "m_body != NULL");
    // Goes straight to the indexed query, which itself turns to the maps for gids it cannot
    // answer, so the result equals that of the body's query_switch_delay.
    return m_body->query_switch_delay_direct(from_gid, to_gid, first_setting, second_setting);
}

// The facade keeps its own pointer to the body's query data, so the two must be changed together,
// and a null body clears both. Loading and freeing change that data in place, so neither requires
// a new call. The body that is replaced is not deleted here.
void DYGR_FITTER_DELAY_INFO::set_body(DYGR_FITTER_DELAY_INFO_BODY* body) {
    m_body = body;
    m_query_data = body ? &body->get_delay_query_data() : nullptr;
}

DYGR_DELAY DYGR_FITTER_DELAY_INFO::query_wire_delay_out_of_line(unsigned gid, CDB_PWR_TILE_SETTING_ENUM setting) const {
    VX_ASSERT_TEXT(m_body != nullptr, "m_body != NULL");
    return m_body->query_wire_delay_direct(gid, setting);
}

DYGR_DELAY DYGR_FITTER_DELAY_INFO::query_leim_delta_delay(unsigned gid, int leim_index,
                                                          CDB_PWR_TILE_SETTING_ENUM first_setting,
                                                          CDB_PWR_TILE_SETTING_ENUM second_setting) const {
    return body().query_leim_delta_delay(gid, leim_index, first_setting, second_setting);
}

DYGR_DELAY DYGR_FITTER_DELAY_INFO::query_fanout_effect_delay(unsigned from_gid, unsigned to_gid,
                                                             CDB_PWR_TILE_SETTING_ENUM first_setting,
                                                             CDB_PWR_TILE_SETTING_ENUM second_setting) const {
    return body().query_fanout_effect_delay(from_gid, to_gid, first_setting, second_setting);
}
