// The delay builder's groundwork for wire-class switches: the driver point of
// every wire of a type with length, the element types that may drive or be
// driven by a wire-class switch, where on a driving wire a switch sits, and
// the table of switch delays by id.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "diagpost.h"
#include "blockenumtext.h"
#include "dygr_builder_indexed.h"
#include "dygr_fitter_delay_element.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"
#include "startupopts.h"

namespace {

// Delay ids travel as int16_t, so 32767 is the last index the table may hand out; the table can
// therefore grow to 32768 delays.
const int k_max_delay_id = 32767;
// The numbers are compared with what get_direction() of a routing element returns. Values left out
// here, such as 5 and 6, end in the error branch of make_driver_info.
enum { DIR_NONE = 0, DIR_LEFT = 1, DIR_RIGHT = 2, DIR_UP = 3, DIR_DOWN = 4, DIR_MIDDLE = 7 };

// Being listed here lets a type start a wire-class switch but does not give it a position along
// the wire. LOCAL, the buffers and IO_DATAIN have no entry among the wires with length, so
// partial_wire_position answers -1 for them.
const DEV_ELEMENT_ENUM k_wc_switch_src[] = {
    DEV_ELEMENT_LOCAL, DEV_ELEMENT_LE_BUFFER, DEV_ELEMENT_H4,  DEV_ELEMENT_H8,  DEV_ELEMENT_H20,
    DEV_ELEMENT_H24,   DEV_ELEMENT_V4,        DEV_ELEMENT_V8,  DEV_ELEMENT_V12, DEV_ELEMENT_V16,
    DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_SMALL_EAB_BUFFER, DEV_ELEMENT_MEDIUM_EAB_BUFFER, DEV_ELEMENT_MEGA_RAM_BUFFER,
    DEV_ELEMENT_MAC_BUFFER, DEV_ELEMENT_IO_DATAIN};
// Each type here gets two marks in init_wire_class_sampling_tables: destination of a wire-class
// switch and wire with driver records. WIRE_MUX has both marks though it is no switch source.
const DEV_ELEMENT_ENUM k_wires_with_length[] = {DEV_ELEMENT_H4,  DEV_ELEMENT_H8,  DEV_ELEMENT_H20,
                                                DEV_ELEMENT_H24, DEV_ELEMENT_V4,  DEV_ELEMENT_V8,
                                                DEV_ELEMENT_V12, DEV_ELEMENT_V16, DEV_ELEMENT_LAB_LINE,
                                                DEV_ELEMENT_WIRE_MUX};

}  // namespace

// Columns are doubled so that a driver can sit between two columns without fractions; rows stay
// single. With x = 5, y = 3 and length 4, a right-going wire is driven at 9 (just before column
// 5), a left-going one at 17 (just past its far end), an up-going one at column 11, row 2, and a
// down-going one at column 11, row 7. partial_wire_position halves the column distances again.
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

// The tables outlive the power setting that builds them. The caller runs this in the first
// setting, and the size checks stop a second run from appending to or resizing filled tables.
// m_element_info must be filled before, because the driver records have one row for each of its
// rows.
void DYGR_FITTER_DELAY_INFO_BUILDER::init_wire_class_sampling_tables() {
    VX_ASSERT_TEXT(m_driver_info.size() == 0, "m_driver_info.size() == 0");
    VX_ASSERT_TEXT(m_is_wc_switch_src.size() == 0, "m_is_wc_switch_src.size() == 0");
    VX_ASSERT_TEXT(m_is_wc_switch_dest.size() == 0, "m_is_wc_switch_dest.size() == 0");
    VX_ASSERT_TEXT(m_is_wire_with_length.size() == 0, "m_is_wire_with_length.size() == 0");
    // An empty element table would give an empty m_driver_info, which partial_wire_position takes
    // as a table that was not built.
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
    // The wire-type table may be shorter or longer than the element enum, so both sizes bound the
    // loop. Interface types become destinations without being marked as wires with length here;
    // partial_wire_position turns them away before it looks for a driver record.
    for (std::size_t t = 0; t < m_wire_type.size() && t < static_cast<std::size_t>(DEV_ELEMENT_MAX); ++t)
        if (m_wire_type[t] == WIRE_TYPE_INTERFACE) m_is_wc_switch_dest.set(static_cast<uint32_t>(t));
    // Record k of a row belongs to the element with index k in its type, which is how
    // partial_wire_position and the sampling loops index it later. Rows of types without length
    // keep an empty vector, so a caller must test the type before indexing.
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        const ELEMENT_INFO& info = m_element_info[row];
        if (!m_is_wire_with_length.test(info.m_re_type)) continue;
        std::vector<DRIVER_INFO>& records = m_driver_info[row];
        // A negative element count cast to size_t would ask for an enormous reservation; the loop
        // below simply does not run for it.
        records.reserve(static_cast<std::size_t>(std::max(info.m_nelem, 0)));
        for (int k = 0; k < info.m_nelem; ++k) {
            const DYGR_ROUTE_ELEMENT& re =
                get_route_element(m_dygr_route_info->get_global_id(info.m_re_type, static_cast<unsigned>(k)));
            records.push_back(make_driver_info(re.get_x(), re.get_y(), re.get_length(), re.get_direction()));
        }
    }
}

// H8, V8 and LAB_LINE have a length and driver records too but are not sampled by position. For
// base family 56 no type is, which switches off the partial-wire statistics for it.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_partial_wire_type(DEV_ELEMENT_ENUM type) const {
    if (static_cast<int>(m_base_family) == 56) return false;
    switch (type) {
    case DEV_ELEMENT_H4: case DEV_ELEMENT_H20: case DEV_ELEMENT_H24:
    case DEV_ELEMENT_V4: case DEV_ELEMENT_V12: case DEV_ELEMENT_V16: return true;
    default: return false;
    }
}

int DYGR_FITTER_DELAY_INFO_BUILDER::get_partial_wire_position(unsigned from, unsigned to) const {
    return partial_wire_position(from, get_element_type(from), to, get_element_type(to));
}

// Tells how many columns or rows from its driver point a wire meets the target's driver point. The
// answer runs from 0 to length - 1; -1 stands for no position: a source without length, an
// interface target, or a target at or past the wire's end.
int DYGR_FITTER_DELAY_INFO_BUILDER::partial_wire_position(unsigned from, DEV_ELEMENT_ENUM from_type, unsigned to,
                                                          DEV_ELEMENT_ENUM to_type) const {
    // Both type tables must be built and must admit the pair. A destination is either a wire with
    // length or an interface type, so once interface targets are turned away below, the target's
    // row has driver records.
    VX_ASSERT_TEXT(m_is_wc_switch_src.size() > 0 && m_is_wc_switch_dest.size() > 0 &&
                       m_is_wc_switch_src.test(from_type) && m_is_wc_switch_dest.test(to_type),
                   "m_is_wc_switch_src[from_re_type] && m_is_wc_switch_dest[to_re_type]");
    const int from_row = indexed_element_row(from_type), to_row = indexed_element_row(to_type);
    VX_ASSERT_TEXT(from_row != -1, "from_itype != OPEN");
    VX_ASSERT_TEXT(to_row != -1, "to_itype != OPEN");
    VX_ASSERT_TEXT(m_driver_info.size() > 0, "m_driver_info.size() > 0");
    // This test has to come before the records are read: the row of a type without length is
    // empty, and indexing it would run outside the vector.
    if (!m_is_wire_with_length.test(from_type)) return -1;
    if (static_cast<std::size_t>(to_type) < m_wire_type.size() && m_wire_type[to_type] == WIRE_TYPE_INTERFACE)
        return -1;
    // The index in the type from the type's list (get_index_in_type, with its error, outside the list).
    auto index_of = [this](unsigned g, DEV_ELEMENT_ENUM type) {
        const DYGR_ROUTE_ELEMENT_LIST_INFO& info = (*m_vector_route_element_list_info_ptr)[type];
        const unsigned n = g & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
        // Testing n < first_index first keeps the unsigned subtraction from wrapping, and
        // comparing the difference with num_elements avoids a sum that could overflow.
        if (n < info.first_index || n - info.first_index >= info.num_elements) return get_index_in_type(g);
        return static_cast<int>(n - info.first_index);
    };
    const DRIVER_INFO& f = m_driver_info[from_row][static_cast<std::size_t>(index_of(from, from_type))];
    const DRIVER_INFO& t = m_driver_info[to_row][static_cast<std::size_t>(index_of(to, to_type))];
    int d = 0;
    // Distance counts along the source's own axis. A right-going wire at x = 5 with length 4 is
    // driven at 9: an up-going wire in column 7 is driven at 15, giving (15 - 9) / 2 = 3, while a
    // right-going wire starting at x = 9 is driven at 17, giving 4. A source with direction
    // DIR_NONE has no axis and is an error.
    switch (f.direction) {
    case DIR_LEFT: case DIR_RIGHT: d = std::abs(t.x - f.x) / 2; break;
    case DIR_UP: case DIR_DOWN: d = std::abs(t.y - f.y); break;
    default: VX_INTERNAL_ERROR("Invalid direction");
    }
    // A distance equal to the length means the target takes over at the wire's end, not along it.
    // In the example above 3 is returned as it is and 4 becomes -1.
    return d < f.length ? d : -1;
}

// The cast truncates toward zero: 12.9 ps becomes 12 and -0.7 ps becomes 0. Delays that agree
// after this step share one switch-delay id, so the table holds whole picoseconds.
int DYGR_FITTER_DELAY_INFO_BUILDER::delay_to_ps(float seconds) {
    return static_cast<int>(seconds / 1e-12f);
}

// An id is the index of the delay in m_switch_delay_lookup, given out in order of first request;
// the map from picoseconds to ids makes a repeated value return its old id. If 20, 35 and 20 ps
// are asked for on an empty table, the answers are 0, 1 and 0. The value may be negative, since
// switch delays are differences.
int16_t DYGR_FITTER_DELAY_INFO_BUILDER::get_switch_delay_id(int ps) {
    auto it = m_switch_delay_ids.find(ps);
    if (it != m_switch_delay_ids.end()) return it->second;
    const int size = static_cast<int>(m_switch_delay_lookup.size());
    // The size before the push is the new id, so it is checked here, before the table changes and
    // before the cast to int16_t could wrap.
    VX_ASSERT_TEXT(size >= 0 && size <= k_max_delay_id, "delay_size >= 0 && delay_size <= MAX_DELAY_ID");
    m_switch_delay_lookup.push_back(static_cast<float>(ps) * 1e-12f);
    const int16_t id = static_cast<int16_t>(size);
    m_switch_delay_ids[ps] = id;
    return id;
}

// The ids must index the uncompressed table. Those stored in the switch maps do so until
// finish_switch_delays renumbers them to compressed ids; after that a lookup here would give
// another delay or fail the range check.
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

int16_t DYGR_FITTER_DELAY_INFO_BUILDER::raw_wire_class_id(unsigned gid) const {
    // The id comes straight from the RC element, before any filter for classes without a legal
    // delay. get_node_delay relies on that difference to find the record of such a class.
    const int row = element_row_of(get_element_type(gid));
    VX_ASSERT_TEXT(row != -1, "itype != OPEN");
    if (m_element_info[row].m_sampling_method != 2) return NO_WIRE_CLASS_ID;
    // One pointer per element row is kept so that the element lookup and the cast happen once per
    // row. A change in the number of rows drops all the pointers. They point into the RC elements,
    // so those id vectors must stay where they are while this table is in use.
    if (m_row_wire_class_ids.size() != m_element_info.size()) m_row_wire_class_ids.assign(m_element_info.size(), nullptr);
    // The reference to the stored pointer is what makes the assignment below fill the table; a
    // plain pointer copy would repeat the lookup at each call.
    const std::vector<int16_t>*& known = m_row_wire_class_ids[static_cast<std::size_t>(row)];
    if (!known) {
        const DYGR_FITTER_DELAY_ELEMENT* element = m_delays->get_fitter_delay_element(m_element_info[row].m_re_type);
        const DYGR_FITTER_DELAY_ELEMENT_RC* rc = element ? element->cast_to_rc_pattern() : nullptr;
        VX_ASSERT_TEXT(rc != nullptr, "delay_element != 0");
        known = rc->get_vec_of_wire_class_id();
    }
    const DYGR_FITTER_DELAY_ELEMENT_RC::WIRE_CLASS_VECTOR& ids = *known;
    const int index = get_index_in_type(gid);
    VX_ASSERT_TEXT(index >= 0 && static_cast<std::size_t>(index) < ids.size(), "node index inside the wire-class ids");
    return ids[static_cast<std::size_t>(index)];
}

// Answers from the sweep's table if it is filled, otherwise from the RC element, with the ids in
// m_unsampled_wcids turned into NO_WIRE_CLASS_ID. Both ways must give the same id, so
// index_sweep_base_wire_class_ids applies the same filter.
int16_t DYGR_FITTER_DELAY_INFO_BUILDER::get_base_wire_class_id(unsigned gid) const {
    if (!m_sweep_base_ids.empty() && DYGR_DIE_INFO_BODY::is_router_id(gid)) {
        const unsigned n = gid & ~DYGR_DIE_INFO_BODY::DYGR_ROUTE_INFO_ELEMENT_MASK;
        // SWEEP_ASK_BASE_ID marks an entry the table could not settle. It differs from
        // NO_WIRE_CLASS_ID, which is a settled answer and is returned from here.
        if (n < m_sweep_base_ids.size() && m_sweep_base_ids[n] != SWEEP_ASK_BASE_ID) return m_sweep_base_ids[n];
    }
    const int16_t id = raw_wire_class_id(gid);
    return !m_unsampled_wcids.empty() && m_unsampled_wcids.count(id) ? NO_WIRE_CLASS_ID : id;
}

// Spreads the ids of the RC elements into one array by routing-element index, so that the sweep
// gets a base id with one read. The filter for unsampled classes is baked in, so m_unsampled_wcids
// must not change while the array is in use.
void DYGR_FITTER_DELAY_INFO_BUILDER::index_sweep_base_wire_class_ids() {
    // Element index first_index + k of a type's list is its node k; an
    // element of another type there, a type without a row, a row without an
    // RC element or an index beyond the row's ids stay with the plain lookup.
    m_sweep_base_ids.assign(m_element_type_by_index.size(), SWEEP_ASK_BASE_ID);
    for (std::size_t row = 0; row < m_element_info.size(); ++row) {
        const DEV_ELEMENT_ENUM type = m_element_info[row].m_re_type;
        if (type <= DEV_ELEMENT_INVALID || type >= DEV_ELEMENT_MAX) continue;
        const DYGR_ROUTE_ELEMENT_LIST_INFO& list = (*m_vector_route_element_list_info_ptr)[type];
        // A null pointer past the next block means that the row's sampling method has no wire
        // classes, and its nodes then get NO_WIRE_CLASS_ID. A missing RC element leaves the loop
        // body earlier, so those nodes keep the ask mark and reach the assertion in
        // raw_wire_class_id.
        const std::vector<int16_t>* ids = nullptr;
        if (m_element_info[row].m_sampling_method == 2) {
            const DYGR_FITTER_DELAY_ELEMENT* element = m_delays->get_fitter_delay_element(type);
            const DYGR_FITTER_DELAY_ELEMENT_RC* rc = element ? element->cast_to_rc_pattern() : nullptr;
            if (!rc) continue;
            ids = rc->get_vec_of_wire_class_id();
            if (!ids) continue;
        }
        for (std::size_t k = 0; k < list.num_elements; ++k) {
            const std::size_t n = list.first_index + k;
            if (n >= m_sweep_base_ids.size() || m_element_type_by_index[n] != type) continue;
            if (!ids) {
                m_sweep_base_ids[n] = NO_WIRE_CLASS_ID;
            } else if (k < ids->size()) {
                const int16_t id = (*ids)[k];
                m_sweep_base_ids[n] = !m_unsampled_wcids.empty() && m_unsampled_wcids.count(id) ? NO_WIRE_CLASS_ID : id;
            }
        }
    }
}

// Finds the edge by a linear search that stops at the first match, so the lowest index wins if a
// target appears twice. The index must count edges of this same source, because
// refine_dest_wire_class_id passes it to the source's timing node. A target reached just by a
// purely redundant edge fails the assertion.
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
    // Refined classes are numbered on from the basic ones in the same int16_t space. The counter
    // is the builder's own, taken by reference, so source and destination refinements draw from
    // one sequence and cannot share an id.
    VX_ASSERT_TEXT(counter < DYGR_FITTER_DELAY_INFO_BUILDER::MAX_WIRE_CLASS_ID, "wire_class_id < MAX_WIRE_CLASS_ID");
    return static_cast<int16_t>(counter++);
}

}  // namespace

// The position read on the way is dropped here; the sweep uses the longer form to keep it.
int16_t DYGR_FITTER_DELAY_INFO_BUILDER::refine_src_wire_class_id(unsigned from, unsigned to) {
    if (get_base_wire_class_id(from) == NO_WIRE_CLASS_ID) return NO_WIRE_CLASS_ID;
    int position = NO_POSITION_READ;
    return refine_src_wire_class_id(from, get_element_type(from), to, get_element_type(to), position);
}

// Splits a source class by where along the wire the switch sits, since one class would otherwise
// mix near and far loads. The first request for a pair of base id and position draws a new id.
// With base 12, position 3 and the counter at 40 it returns 40, and a later request for (12, 3)
// returns 40 again. With refinement off, or without a position, the base id itself is the answer.
int16_t DYGR_FITTER_DELAY_INFO_BUILDER::refine_src_wire_class_id(unsigned from, DEV_ELEMENT_ENUM from_type, unsigned to,
                                                                 DEV_ELEMENT_ENUM to_type, int& position_read) {
    // NO_POSITION_READ tells the caller that no position was computed, while -1 says that it was
    // computed and there is none. The sweep computes the position itself in the first case.
    position_read = NO_POSITION_READ;
    const int16_t base = indexed_base_wire_class_id(from);
    if (base == NO_WIRE_CLASS_ID) return NO_WIRE_CLASS_ID;
    int position = -1;
    // partial_wire_position asserts that its tables are built and that both types are admitted, so
    // these conditions are tested here first; other pairs go on with the base id.
    if (m_is_wc_switch_src.size() > 0 && m_is_wc_switch_src.test(from_type) && m_is_wc_switch_dest.test(to_type)) {
        position = partial_wire_position(from, from_type, to, to_type);
        position_read = position;
    }
    if (!m_options.m_use_refined_wire_class_ids || position == -1) return base;
    const std::pair<int16_t, int16_t> key(base, static_cast<int16_t>(position));
    auto it = m_refined_src_wire_class_id_map.find(key);
    if (it != m_refined_src_wire_class_id_map.end()) return it->second;
    const int16_t id = next_wire_class_id(m_num_basic_wcids);
    m_refined_src_wire_class_id_map[key] = id;
    // choose_wcid_pairs groups pairs by the element types it reads from this map, so a new id must
    // be entered or its switches would fall under type 0.
    m_wcid_to_re_type_map[id] = from_type;
    return id;
}

int16_t DYGR_FITTER_DELAY_INFO_BUILDER::refine_dest_wire_class_id(unsigned from, unsigned to, int edge) {
    const DYGR_ROUTE_TIMING_NODE* node = nullptr;
    return refine_dest_wire_class_id(from, to, edge, node);
}

// Splits a destination class by the driver through which the switch enters. The base id stays for
// driver 0 and for a driver that is_forbidden_driver does not report for the source type;
// otherwise the pair of base id and driver type gets an id of its own, reused at later requests.
int16_t DYGR_FITTER_DELAY_INFO_BUILDER::refine_dest_wire_class_id(unsigned from, unsigned to, int edge,
                                                                  const DYGR_ROUTE_TIMING_NODE*& node) {
    const int16_t base = get_base_wire_class_id(to);
    if (base == NO_WIRE_CLASS_ID) return NO_WIRE_CLASS_ID;
    // The node pointer belongs to the caller: it comes in null at first and is kept for further
    // edges of the same source. Passing one that was read for another source would make the edge
    // index point at the wrong loads.
    if (!node) node = m_dygr_route_timing_info->get_timing_node(from);
    const DYGR_ROUTE_TIMING_NODE* fanout = m_dygr_route_timing_info->get_timing_node(to);
    if (!node || !fanout)
        VX_INTERNAL_ERROR(("routing element " + std::to_string(node ? to : from) + " has no timing node").c_str());
    // The source's node says which driver of the target this edge feeds, and the target's node
    // gives that driver's type. So the edge index counts the source's edges, while the driver
    // index is bounded by the target's drivers.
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

// Lists the switches that start at one element, looking through transitive elements: an edge to
// one becomes a switch for each of its outputs. Three edges of which one leads to a mux with two
// outputs give four entries. The source class is refined toward the element it drives directly,
// which is the mux where there is one, and the destination class from the element that drives it.
void DYGR_FITTER_DELAY_INFO_BUILDER::get_wire_class_switches(unsigned gid, std::vector<WIRE_CLASS_SWITCH>& out) {
    out.clear();
    // A target of an RC row with a base id refines it (refine_dest_wire_class_id answers no id without one).
    auto refines_dest = [this](unsigned g, DEV_ELEMENT_ENUM type) {
        const int row = indexed_element_row(type);
        return row != -1 && m_element_info[row].m_sampling_method == 2 &&
               indexed_base_wire_class_id(g) != NO_WIRE_CLASS_ID;
    };
    const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
    // The source's base id is one for all its edges: without one no edge refines it.
    const bool has_base = indexed_base_wire_class_id(gid) != NO_WIRE_CLASS_ID;
    const DEV_ELEMENT_ENUM from_type = indexed_element_type(gid);
    // The timing nodes of the source and of a mux, read at the first destination refined through them.
    const DYGR_ROUTE_TIMING_NODE* node = nullptr;
    // The bound leaves out the purely redundant edges; edge indices below it are the ones the
    // timing node is asked about.
    for (int e = 0; e < re.get_first_purely_redundant_edge(); ++e) {
        const unsigned t = re.get_fanout_incl_purely_redundant_edges(e);
        const DEV_ELEMENT_ENUM t_type = indexed_element_type(t);
        int position = NO_POSITION_READ;
        const int16_t src =
            has_base ? refine_src_wire_class_id(gid, from_type, t, t_type, position) : NO_WIRE_CLASS_ID;
        if (m_is_transitive_re.test(t_type)) {
            const DYGR_ROUTE_ELEMENT& mux = get_route_element(t);
            const DYGR_ROUTE_TIMING_NODE* mux_node = nullptr;
            for (int j = 0; j < mux.get_first_purely_redundant_edge(); ++j) {
                const unsigned u = mux.get_fanout_incl_purely_redundant_edges(j);
                const DEV_ELEMENT_ENUM u_type = indexed_element_type(u);
                // The expansion goes one level deep, so two transitive elements in a row would
                // lose the real target; the assertion makes sure there are none.
                VX_ASSERT_TEXT(!m_is_transitive_re.test(u_type), "!m_is_transitive_re[mux_to_type]");
                WIRE_CLASS_SWITCH s;
                s.to = u;
                s.mux = t;
                s.src = src;
                s.to_type = u_type;
                s.position = position;
                // The mux drives the target here, so the edge index is j and the timing node is
                // the mux's. That node is reset for each mux and shared by its outputs.
                s.dest = refines_dest(u, u_type) ? refine_dest_wire_class_id(t, u, j, mux_node) : NO_WIRE_CLASS_ID;
                out.push_back(s);
            }
        } else {
            WIRE_CLASS_SWITCH s;
            s.to = t;
            s.src = src;
            s.to_type = t_type;
            s.position = position;
            // For a direct edge the driver is the swept element itself, so its own timing node is
            // shared across all its direct edges.
            s.dest = refines_dest(t, t_type) ? refine_dest_wire_class_id(gid, t, e, node) : NO_WIRE_CLASS_ID;
            out.push_back(s);
        }
    }
}

// A null answer covers both an element outside any class and one whose class is in
// m_unsampled_wcids, because the base id is already filtered. An id that passes the filter must
// have a class record.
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
    // The sampling method of the element's type decides the source: 0 takes the type's average, 1
    // a delay stored per element, 2 the delay of the wire class. Whatever the source, a delay that
    // is not legal gives way to the type's average. The switch sampling subtracts this value from
    // a simulated node delay, so it has to be settled before switches are sampled.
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
        // A class whose representative gave no legal delay still has its record: its delay is not
        // legal, so the node gets the type's average (a sampled route may cross such a node).
        if (!c) {
            // The raw id is needed because the filtered lookup has just hidden the class. An id
            // that is not among the unsampled ones leaves c null, and the assertion below reports
            // it.
            const int16_t id = raw_wire_class_id(gid);
            auto it = m_unsampled_wcids.count(id) ? m_id_to_wire_class_map.find(id) : m_id_to_wire_class_map.end();
            if (it != m_id_to_wire_class_map.end()) c = it->second;
        }
        VX_ASSERT_TEXT(c != nullptr, "rc_class != NULL");
        delay = c->delay;
        break;
    }
    default: VX_INTERNAL_ERROR("Unsupported sampling method");
    }
    return delay.is_legal() ? delay : info.m_average_delay;
}

// Extends a connection to a whole route, back to a route source and on to a route sink. If the
// backward walk gives a, b, from and the connection is from, mux, to, the route becomes a, b,
// from, mux, then the forward walk, which itself begins with to; neither end is doubled. On false
// the route may hold a part and must not be used.
bool DYGR_FITTER_DELAY_INFO_BUILDER::get_wire_class_switch_route(const std::vector<unsigned>& conn,
                                                                 std::vector<unsigned>& route) const {
    VX_ASSERT_TEXT(conn.size() >= 2, "a connection of two or three gids");
    // Both length checks are needed: the first ends the work before the forward walk, the second
    // covers the finished route. Exactly 50 gids still pass.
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
    // A walk also ends where the links run out, which need not be a source or a sink, so the types
    // at both ends are tested.
    if (!m_is_route_src.test(get_element_type(route.front())) || !m_is_route_sink.test(get_element_type(route.back())))
        return false;
    // The extra test on the source type applies if the route was extended backward. A connection
    // that itself starts at a route source is accepted without it.
    if (!fanins.empty() && !m_src_re_good_for_switch_sampling.test(get_element_type(route.front()))) return false;
    return true;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::is_wire_class_switch_sampleable(const std::vector<unsigned>& conn) const {
    std::vector<unsigned> route;
    return get_wire_class_switch_route(conn, route);
}

namespace {

// A walk is packed into one word: the top bit says walked, the next one beyond the budget, bits 16
// to 23 hold the number of gids, and the low 16 bits the type at the end. Five gids ending at type
// 12 give 0x8005000C. The top bit keeps a finished record apart from 0, which means not walked
// yet. The size field needs a path budget of at most 255.
const uint32_t k_walked = 0x80000000u;
const uint32_t k_beyond_budget = 0x40000000u;

}  // namespace

// Gives the size and end type of a sampling path without keeping the path. One walk also records
// the elements it passes, so the sweep, which asks from very many neighbouring elements, follows
// shared links once. Fanin and fanout walks have separate records because their stop types and
// links differ.
uint32_t DYGR_FITTER_DELAY_INFO_BUILDER::sweep_walk(unsigned gid, bool fanins) {
    std::vector<uint32_t>& walks = fanins ? m_sweep_fanin_walks : m_sweep_fanout_walks;
    const unsigned tag = DYGR_DIE_INFO_BODY::DYGR_ROUTE_ELEMENT_GID_TAG;
    // A gid below the tag wraps to a large unsigned number and so takes the branch for elements
    // outside the records.
    const unsigned n = gid - tag;
    if (n < walks.size() && walks[n] != 0) return walks[n];
    if (n >= walks.size()) {
        // Outside the walks' records: construct_sampling_path's own walk.
        std::vector<unsigned>& path = m_sweep_path;
        path.clear();
        if (construct_sampling_path(gid, path, !fanins, fanins) < 0) return k_walked | k_beyond_budget;
        return k_walked | static_cast<uint32_t>(path.size()) << 16 |
               static_cast<uint32_t>(get_element_type(fanins ? path.front() : path.back()));
    }
    // The links of construct_sampling_path one way from gid, to a stop type,
    // the end of the links or past the path budget; a non-stop element whose
    // own walk is known ends it too, that walk being the rest of this one.
    VX_ASSERT_TEXT(m_connection_lookup.size() != 0, "m_connection_lookup.size() != 0");
    const std::size_t k_path_budget = SAMPLING_PATH_BUDGET;
    const VTL_BOOL_VECTOR& stop = fanins ? m_is_route_src : m_is_route_sink;
    // An element without a lookup entry counts as having no further link, which ends the walk
    // there.
    auto next = [&](unsigned g) {
        const connection_lookup* c = indexed_lookup_entry(g);
        return c ? (fanins ? c->fanin : c->fanout) : DEV_ILLEGAL_GLOBAL_ID;
    };
    std::vector<unsigned>& chain = m_sweep_path;
    // The first gid is put in without a stop test, so an element that is itself a route source or
    // sink is still walked on from. This matters for joining below.
    chain.assign(1, gid);
    enum { END_OF_LINKS, AT_STOP, BEYOND_BUDGET, JOINED } how = END_OF_LINKS;
    uint32_t joined = 0;
    for (unsigned cur = next(gid); cur != DEV_ILLEGAL_GLOBAL_ID; cur = next(cur)) {
        chain.push_back(cur);
        // The budget is tested before the stop type, so a walk that reaches its stop one gid too
        // late still counts as beyond the budget.
        if (chain.size() > k_path_budget) {
            how = BEYOND_BUDGET;
            break;
        }
        // The stop test must come before the look at the known walks. A stop element may have a
        // record of its own, made when a walk started there, and that record runs on past it;
        // joining it would make this walk too long.
        if (stop.test(indexed_element_type(cur))) {
            how = AT_STOP;
            break;
        }
        const unsigned m = cur - tag;
        if (m < walks.size() && walks[m] != 0) {
            how = JOINED;
            joined = walks[m];
            break;
        }
    }
    // Just the starting element is recorded here. The walks of the later elements in the chain are
    // shorter and may fit the budget, so nothing can be said of them yet.
    if (how == BEYOND_BUDGET) return walks[n] = k_walked | k_beyond_budget;
    // The walk of chain[i] is chain[i..] (and the joined walk's rest): sizes count from there.
    const std::size_t last = chain.size() - 1;
    const bool joined_beyond = how == JOINED && (joined & k_beyond_budget);
    // The joined size counts the element where the walks meet, which is also the last of this
    // chain, hence the minus one. A joined walk beyond the budget has no size bits and leaves a
    // meaningless tail, so joined_beyond has to be tested before the size is used below.
    const std::size_t tail = how == JOINED ? ((joined >> 16) & 0xFFu) - 1 : 0;
    const uint32_t end_type = how == JOINED ? (joined & 0xFFFFu) : static_cast<uint32_t>(indexed_element_type(chain[last]));
    // chain[last] itself: its own walk when the links end there; a stop or a joined element is not walked here.
    const std::size_t own_last = how == END_OF_LINKS ? last : last - 1;
    for (std::size_t i = 0; i <= own_last && i <= last; ++i) {
        const unsigned m = chain[i] - tag;
        if (m >= walks.size() || walks[m] != 0) continue;
        // For a chain of a, b, c that joins at c, where c's walk has 4 gids, the tail is 3: a gets
        // 2 - 0 + 1 + 3 = 6 and b gets 5. The budget is checked again for each, because the joined
        // part may push a walk over it.
        const std::size_t size = last - i + 1 + tail;
        walks[m] = joined_beyond || size > k_path_budget
                       ? (k_walked | k_beyond_budget)
                       : (k_walked | static_cast<uint32_t>(size) << 16 | end_type);
    }
    // The loop above begins with the starting element, whose record was still 0, so this entry is
    // set by now.
    return walks[n];
}

// Must agree with get_wire_class_switch_route: a connection accepted here is counted, and
// simulate_wcid_pair later asserts that the same connection gives a route. A change to the limits
// or tests of one has to be made in the other.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_swept_switch_sampleable(const std::vector<unsigned>& conn) {
    // The tests of get_wire_class_switch_route in its order, on the walks' sizes and ends.
    VX_ASSERT_TEXT(conn.size() >= 2, "a connection of two or three gids");
    const std::size_t k_max_route = 50;
    const uint32_t in = sweep_walk(conn.front(), true);
    if (in & k_beyond_budget) return false;
    // With a fanin walk of 3 gids, a connection of 3 and a fanout walk of 4, the route has 2 + 2 +
    // 4 = 8 gids: the walks bring both ends of the connection, and just the middle and first come
    // from it.
    const std::size_t fanins = ((in >> 16) & 0xFFu) - 1;  // the first end comes with the connection
    if (fanins + conn.size() - 1 > k_max_route) return false;
    const uint32_t out = sweep_walk(conn.back(), false);
    if (out & k_beyond_budget) return false;
    if (fanins + conn.size() - 1 + ((out >> 16) & 0xFFu) > k_max_route) return false;
    const uint32_t front = in & 0xFFFFu, back = out & 0xFFFFu;
    if (!m_is_route_src.test(front) || !m_is_route_sink.test(back)) return false;
    if (fanins > 0 && !m_src_re_good_for_switch_sampling.test(front)) return false;
    return true;
}

// Finds the delay of a switch as what the annotated node delays leave unexplained: the simulated
// delay of a node on the whole route minus get_node_delay for it. A false answer means that no
// route could be built; the delay and first index are then not set. The switch map decides at
// which end the difference is taken.
bool DYGR_FITTER_DELAY_INFO_BUILDER::sample_wire_class_switch(const std::vector<unsigned>& conn, int counter,
                                                              bool add_source_excess, const SWITCH_MAP& switch_map,
                                                              int& out_first, SAMPLED_ROUTE& out_route,
                                                              DYGR_DELAY& out_delay) {
    out_route.clear();
    std::vector<unsigned> route;
    if (!get_wire_class_switch_route(conn, route)) return false;
    // Simulation is done over the whole route, since a node's delay depends on what drives and
    // loads it; the route and its delays stay index for index alike, which the assertion below
    // protects.
    out_route = simulate_route(route);
    if (counter % 100 == 0) msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "sampling path %d", counter + 1);
    VX_ASSERT_TEXT(out_route.size() == route.size(), "one node delay per route gid");
    // The fanin chain ends before the connection's first gid: its first place in the route.
    const int first = static_cast<int>(std::find(route.begin(), route.end(), conn.front()) - route.begin());
    // With a mux in between, the connection has three gids and the target stands two places after
    // the source; the mux's own delay is not added to the switch.
    const int to = first + (conn.size() == 3 ? 2 : 1);
    const unsigned from_gid = conn.front(), to_gid = conn.back();
    const DEV_ELEMENT_ENUM from_type = get_element_type(from_gid), to_type = get_element_type(to_gid);
    // The switch map holds the front-lumped pairs so far: a pair it lacks is not lumped.
    auto it = switch_map.find(DYGR_ELEM_PAIR(from_type, to_type));
    const bool lumped = it != switch_map.end() && it->second.is_front_delay_lumped;
    auto minus = [](const DYGR_DELAY& a, const DYGR_DELAY& b) {
        return DYGR_DELAY(a.rise_delay - b.rise_delay, a.fall_delay - b.fall_delay);
    };
    DYGR_DELAY delay;
    // For a front-lumped pair the switch shows up as extra delay on the source node, for any other
    // on the target node. Subtracting at the wrong end would lose the switch and count a part of
    // the wire instead.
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
    // H4 to LAB_LINE is the one pair of wires kept out of the source correction below.
    const bool h4_lab = from_type == DEV_ELEMENT_H4 && to_type == DEV_ELEMENT_LAB_LINE;
    // Loads at different places along a wire see different source delays, and the annotated value
    // is one for the whole class. The difference goes into the switch: target 120 ps simulated
    // against 100 annotated and source 85 against 80 give 20 + 5 = 25 ps. A lumped pair already
    // measured its source, so adding it again would count it twice.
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

// ---- the wire-class switch stage -------------------------------------------------

namespace {

// Rise and fall are subtracted separately, and either may come out negative when the simulated
// node is faster than its annotation.
DYGR_DELAY delay_difference(const DYGR_DELAY& a, const DYGR_DELAY& b) {
    return DYGR_DELAY(a.rise_delay - b.rise_delay, a.fall_delay - b.fall_delay);
}

// An entry can exist with ids for the other power setting alone, so finding the pair is not
// enough; the slot of this setting must be legal as well.
bool has_ids_for(const DYGR_FITTER_DELAY_INFO_BUILDER::WCID_SWITCH_MAP& map,
                 const DYGR_FITTER_DELAY_INFO_BUILDER::WCID_PAIR& pair, int setting) {
    auto it = map.find(pair);
    return it != map.end() && it->second[setting].is_legal();
}

// The pair's slot of the setting, the entry created with every other setting unset.
void set_ids_for(DYGR_FITTER_DELAY_INFO_BUILDER::WCID_SWITCH_MAP& map,
                 const DYGR_FITTER_DELAY_INFO_BUILDER::WCID_PAIR& pair, int setting, int16_t rise, int16_t fall) {
    map[pair][setting] = DYGR_DELAY_ID_PAIR(rise, fall);
}

// The delay passed in must already be the total of count samples, so that the sum divided by the
// count is a mean. Three switches of 10 ps go in as 30 ps with count 3. The first delay is
// assigned, not added, so the result does not depend on what a fresh entry holds.
void add_to_sums(DYGR_FITTER_DELAY_INFO_BUILDER::WC_SWITCH_DELAY_SUMS& sums, DEV_ELEMENT_ENUM from,
                 DEV_ELEMENT_ENUM to, const DYGR_DELAY& delay, int count) {
    auto& entry = sums[std::make_pair(static_cast<int16_t>(from), static_cast<int16_t>(to))];
    if (entry.second == 0) {
        entry.first = delay;
    } else {
        entry.first += delay;
    }
    entry.second += count;
}

// A partial-wire key adds one sample; a key without a sample starts with it.
void add_partial_sample(std::pair<DYGR_DELAY, int32_t>& stat, const DYGR_DELAY& delay) {
    if (stat.second == 0) {
        stat.first = delay;
    } else {
        stat.first += delay;
    }
    ++stat.second;
}

}  // namespace

// A connection read from the cache: two or three gids of routing elements of this die.
void DYGR_FITTER_DELAY_INFO_BUILDER::check_cached_connection(const std::vector<uint32_t>& conn) const {
    // These gids come from stored data and go on to index the element and driver tables, so they
    // are checked here before any lookup uses them.
    VX_ASSERT_TEXT(conn.size() == 2 || conn.size() == 3, "a cached connection of two or three gids");
    for (uint32_t gid : conn)
        VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID && m_dygr_route_info->get_route_element(gid) != nullptr &&
                           element_row_of(get_element_type(gid)) != -1,
                       "a cached connection of routing elements with element-table rows");
}

namespace {

// Both ids' bits spread over the low bits that index the slots.
inline std::size_t mix_pair_key(uint32_t key) {
    // The slot index uses the low bits, which are the destination id alone. Folding the upper half
    // down lets the source id take part; otherwise pairs with one destination and different
    // sources would all start at the same slot.
    key ^= key >> 16;
    key *= 0x45D9F3Bu;
    key ^= key >> 16;
    return key;
}

}  // namespace

// A hash table with open addressing in front of the ordered count map: the sweep asks for a count
// at each switch, and the map alone would be searched each time. The slots hold pointers to the
// map's values, which stay valid while a std::map grows but not once it is cleared or replaced, so
// the table must be dropped before that happens.
int32_t* DYGR_FITTER_DELAY_INFO_BUILDER::sweep_count_slot(const WCID_PAIR& wcids) {
    // The casts to uint16_t keep a negative id from spreading its sign over the half that belongs
    // to the other id.
    const uint32_t key =
        static_cast<uint32_t>(static_cast<uint16_t>(wcids.first)) << 16 | static_cast<uint16_t>(wcids.second);
    // Neighbouring switches often share a pair, so the last answer is tried first. A null slot
    // means that there is no last answer yet, as the key by itself may be any value.
    if (key == m_sweep_last_key && m_sweep_last_slot) return m_sweep_last_slot;
    // The table is kept at most half full, so each probe below meets an empty slot and ends. Sizes
    // start at 1024 and double, which keeps them powers of two as the mask requires; the 513th
    // pair, with 2 * 513 = 1026, makes the table grow to 2048.
    if (2 * (m_sweep_count_slots_used + 1) > m_sweep_count_slots.size()) {
        // Grown to twice the size (at least 1024), every pair entered again.
        std::vector<std::pair<uint32_t, int32_t*>> old(std::max<std::size_t>(1024, 2 * m_sweep_count_slots.size()),
                                                       std::make_pair(0u, nullptr));
        old.swap(m_sweep_count_slots);
        const std::size_t mask = m_sweep_count_slots.size() - 1;
        for (const auto& entry : old) {
            // A slot is empty when its pointer is null. The key cannot tell, because 0 is the
            // proper key of the pair (0, 0).
            if (!entry.second) continue;
            std::size_t i = mix_pair_key(entry.first) & mask;
            while (m_sweep_count_slots[i].second) i = (i + 1) & mask;
            m_sweep_count_slots[i] = entry;
        }
    }
    const std::size_t mask = m_sweep_count_slots.size() - 1;
    std::size_t i = mix_pair_key(key) & mask;
    while (m_sweep_count_slots[i].second && m_sweep_count_slots[i].first != key) i = (i + 1) & mask;
    if (!m_sweep_count_slots[i].second) {
        // Indexing the map creates the count as 0 for a new pair, and count_wire_class_switch
        // recognises a new pair by that 0.
        m_sweep_count_slots[i] = std::make_pair(key, &m_wc_run.wcid_switch_count[wcids]);
        ++m_sweep_count_slots_used;
    }
    m_sweep_last_key = key;
    m_sweep_last_slot = m_sweep_count_slots[i].second;
    return m_sweep_last_slot;
}

// Counts one more switch of a pair and keeps the connection of the first one as the pair's
// representative, which simulate_wcid_pair simulates later. Count and connection are entered
// together, so a counted pair has its connection.
void DYGR_FITTER_DELAY_INFO_BUILDER::count_wire_class_switch(const std::vector<unsigned>& conn, const WCID_PAIR& wcids) {
    int32_t* slot = nullptr;
    if (m_sweep_counting) {
        slot = sweep_count_slot(wcids);
    } else {
        slot = &m_wc_run.wcid_switch_count[wcids];
    }
    int32_t& count = *slot;
    if (count++ == 0) m_wc_run.wcid_switch_conn[wcids] = std::vector<uint32_t>(conn.begin(), conn.end());
}

// Does what the three flags ask for one switch: a partial-wire sample, a count for its class pair,
// an element-based sample. The answer is true if the switch was simulated here, which is what the
// sweep goes by when it stores the switch in the cache.
bool DYGR_FITTER_DELAY_INFO_BUILDER::process_wire_class_switch(const std::vector<unsigned>& conn,
                                                               const PARTIAL_WIRE_KEY& partial_key,
                                                               const WCID_PAIR& wcids, bool partial, bool wc, bool re,
                                                               const SWITCH_MAP& switch_map,
                                                               WC_SWITCH_DELAY_SUMS& sums) {
    // A switch wanted just for its class pair is counted, not simulated: choose_wcid_pairs later
    // simulates one connection for each chosen pair. It must still be sampleable, since the first
    // one counted becomes that connection. False here also keeps it out of the cache, where the
    // stored counts already stand for it.
    if (!partial && !re) {
        // The fanin walks have records during the sweep alone, so their being empty tells a
        // replay, which asks for the route in full.
        const bool sampleable =
            m_sweep_fanin_walks.empty() ? is_wire_class_switch_sampleable(conn) : is_swept_switch_sampleable(conn);
        if (sampleable) count_wire_class_switch(conn, wcids);
        return false;
    }
    int first = -1;
    SAMPLED_ROUTE sampled;
    DYGR_DELAY delay;
    // A switch without a route is dropped for all three purposes and does not count for its pair.
    if (!sample_wire_class_switch(conn, m_wc_run.num_sweep_samples, wc, switch_map, first, sampled, delay)) return false;
    ++m_wc_run.num_sweep_samples;
    const DEV_ELEMENT_ENUM from_type = get_element_type(conn.front()), to_type = get_element_type(conn.back());
    // The partial-wire statistic takes the source wire's whole simulated delay, not the difference
    // to its annotation; the mean per position becomes a wire delay.
    if (partial) add_partial_sample(m_wc_run.partial_wire_delay_stats[partial_key], sampled[first].second);
    // The returned ids are not used; the calls enter the delays into the switch-delay table, so
    // they affect the numbering of later ids and the later compression.
    get_switch_delay_id(delay_to_ps(delay.rise_delay));
    get_switch_delay_id(delay_to_ps(delay.fall_delay));
    if (wc) {
        // A direct connection has to pass is_valid_connection to enter the type-pair sums, while
        // one through a mux enters without it. The count for the class pair is taken in either
        // case.
        if (conn.size() == 3 || is_valid_connection(conn.front(), conn.back()))
            add_to_sums(sums, from_type, to_type, delay, 1);
        count_wire_class_switch(conn, wcids);
    }
    if (re) {
        // Three gids starting at place 2 of the route end at 4, and the cut covers 2 to 4
        // inclusive: the connection with its simulated delays, without the walks around it.
        const int last = first + static_cast<int>(conn.size()) - 1;
        SAMPLED_ROUTE part(sampled.begin() + first, sampled.begin() + last + 1);
        add_sampled_route(part);
        // Marking the type pair ends its element-based sampling: the sweep reads this set again
        // before it asks for another such sample.
        m_wc_run.re_pairs_sampled.insert(std::make_pair(static_cast<int32_t>(from_type), static_cast<int32_t>(to_type)));
    }
    return true;
}

// Gets switch ids out of routes simulated earlier, so that no new simulation is needed for the
// class pairs they contain. Each source and target on a route is matched with its classes, and its
// delay is the same difference that sample_wire_class_switch takes. The ids go straight into
// wcid_map for the current power setting.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_wire_class_switches_from_routes(WCID_SWITCH_MAP& wcid_map,
                                                                           const SWITCH_MAP& switch_map,
                                                                           WC_SWITCH_DELAY_SUMS& sums) {
    const int setting = m_current_sampling_power_mode;
    const bool checked_routes =
        m_base_family == DEV_FAMILY_MIRL || m_base_family == DEV_FAMILY_HARPEX;
    auto interface_type = [this](DEV_ELEMENT_ENUM t) {
        return static_cast<std::size_t>(t) < m_wire_type.size() && m_wire_type[t] == WIRE_TYPE_INTERFACE;
    };
    // Routes added by this loop's own samples would come after it: walk the routes there are now.
    const std::size_t num_routes = m_sampled_routes.size();
    for (std::size_t r = 0; r < num_routes; ++r) {
        const SAMPLED_ROUTE& route = m_sampled_routes[r];
        for (std::size_t i = 1; i < route.size(); ++i) {
            // For these two families the route must pass the same end tests as a route built by
            // get_wire_class_switch_route. The last test applies from i = 2 on, where the source
            // of the switch is no longer the start of the route.
            if (checked_routes) {
                if (route.empty() || !m_is_route_src.test(get_element_type(route.front().first)) ||
                    !m_is_route_sink.test(get_element_type(route.back().first)))
                    continue;
                if (i > 1 && !m_src_re_good_for_switch_sampling.test(get_element_type(route.front().first))) continue;
            }
            const unsigned from = route[i - 1].first;
            unsigned to = route[i].first;
            unsigned mux = DEV_ILLEGAL_GLOBAL_ID;
            std::size_t to_idx = i;
            // A step into a transitive element is read together with the step out of it as one
            // switch. The step that begins at such an element is then skipped, or the switch would
            // be handled twice.
            if (m_is_transitive_re.test(get_element_type(to))) {
                VX_ASSERT_TEXT(i < route.size() - 1, "inode < sampled_route.size() - 1");
                mux = to;
                to_idx = i + 1;
                to = route[to_idx].first;
            } else if (m_is_transitive_re.test(get_element_type(from))) {
                continue;
            }
            const DEV_ELEMENT_ENUM from_type = get_element_type(from), to_type = get_element_type(to);
            VX_ASSERT_TEXT(element_row_of(from_type) != -1 && element_row_of(to_type) != -1,
                           "from_type_idx != OPEN && to_type_idx != OPEN");
            if (!m_is_wc_switch_src.test(from_type) || !m_is_wc_switch_dest.test(to_type)) continue;
            // After the first setting is done, a switch is looked at again just if it touches a
            // low-power element.
            if (m_first_power_setting_done && !switch_touches_low_power_re(from_type, to_type)) continue;
            const bool to_interface = interface_type(to_type);
            // The source is refined by what it drives directly and the target by what drives it
            // directly, and with a mux these are both the mux. The edge index below must likewise
            // count the edges of that driver.
            const unsigned near = mux != DEV_ILLEGAL_GLOBAL_ID ? mux : to;
            const unsigned driver = mux != DEV_ILLEGAL_GLOBAL_ID ? mux : from;
            const int16_t from_wcid = to_interface ? get_base_wire_class_id(from) : refine_src_wire_class_id(from, near);
            const int16_t to_wcid =
                to_interface ? get_base_wire_class_id(to)
                             : refine_dest_wire_class_id(driver, to, get_fanout_edge_index(driver, to));
            if (from_wcid == NO_WIRE_CLASS_ID || to_wcid == NO_WIRE_CLASS_ID) continue;
            const WCID_PAIR pair(from_wcid, to_wcid);
            const int position = to_interface ? -1 : get_partial_wire_position(from, near);
            const bool h4_lab = from_type == DEV_ELEMENT_H4 && to_type == DEV_ELEMENT_LAB_LINE;

            bool partial_wanted = false;
            PARTIAL_WIRE_KEY key(from_type, 0);
            if (!m_use_new_wire_fragging && m_wc_run.partial && is_partial_wire_type(from_type) &&
                m_is_wire_with_length.test(from_type)) {
                const DRIVER_INFO& f =
                    m_driver_info[element_row_of(from_type)][static_cast<std::size_t>(get_index_in_type(from))];
                // Wires of another length are left out so that the statistics of a type describe
                // its representative length alone. A wire without a position toward this target is
                // filed under its full length: length 4 and position -1 go to key 4.
                if (f.length == m_element_info[element_row_of(from_type)].m_representative_length) {
                    key.second = static_cast<int16_t>(position != -1 ? position : f.length);
                    // Indexing enters the key even when the wire is then not sampled. The stage
                    // that averages these statistics skips entries with count 0 for this reason.
                    auto& stat = m_wc_run.partial_wire_delay_stats[key];  // entered illegal, count 0
                    partial_wanted = stat.second < m_options.m_wc_instance_threshold;
                }
            }
            const bool has_ids = has_ids_for(wcid_map, pair, setting);
            // Without refined ids one class pair would stand for loads at every position, so a
            // switch with a position is left to the element-based delays. H4 to LAB_LINE is taken
            // in spite of having a position.
            const bool wc_wanted = !has_ids && (m_options.m_use_refined_wire_class_ids || position == -1 || h4_lab);
            // The type pair is marked even if nothing is sampled below, since a route already
            // contains it; the sweep then asks for no element-based sample of it.
            m_wc_run.re_pairs_sampled.insert(std::make_pair(static_cast<int32_t>(from_type), static_cast<int32_t>(to_type)));
            const bool direct = mux != DEV_ILLEGAL_GLOBAL_ID || is_valid_connection(from, to);
            if (!partial_wanted && !wc_wanted) {
                // The pair has its delay from an earlier switch. That delay is added once more, so
                // that the type-pair mean weights each pair by how often it occurs on the routes.
                if (has_ids && (m_options.m_use_refined_wire_class_ids || position == -1) && direct) {
                    const DYGR_DELAY_ID_PAIR& ids = wcid_map[pair][setting];
                    add_to_sums(sums, from_type, to_type, get_switch_delay(ids.rise_delay_id, ids.fall_delay_id), 1);
                }
                continue;
            }
            auto lumped_it = switch_map.find(DYGR_ELEM_PAIR(from_type, to_type));
            const bool lumped = lumped_it != switch_map.end() && lumped_it->second.is_front_delay_lumped;
            DYGR_DELAY delay;
            if (lumped) {
                VX_ASSERT_TEXT(route[i - 1].second.is_legal(), "sampled_route[inode - 1].second.is_legal()");
                const DYGR_DELAY node = get_node_delay(from);
                VX_ASSERT_TEXT(node.is_legal(), "annotated_delay.is_legal()");
                delay = delay_difference(route[i - 1].second, node);
            } else {
                VX_ASSERT_TEXT(route[to_idx].second.is_legal(), "sampled_route[node_idx].second.is_legal()");
                const DYGR_DELAY node = get_node_delay(to);
                VX_ASSERT_TEXT(node.is_legal(), "annotated_curr_delay.is_legal()");
                delay = delay_difference(route[to_idx].second, node);
            }
            if (partial_wanted) {
                // The partial types are wires with length, which carry the source correction
                // below; on a front-lumped pair that correction would repeat the difference just
                // taken.
                VX_ASSERT_TEXT(!lumped, "!switch_map[switch_id].is_front_delay_lumped");
                const DYGR_DELAY prev = get_node_delay(from);
                VX_ASSERT_TEXT(prev.is_legal(), "annotated_prev_delay.is_legal()");
                delay += delay_difference(route[i - 1].second, prev);
                add_partial_sample(m_wc_run.partial_wire_delay_stats[key], route[i - 1].second);
            }
            // Both ids are requested even when the switch is wanted for the partial-wire statistic
            // alone; the delay then stands in the table with no map entry using it from here.
            const int16_t rise = get_switch_delay_id(delay_to_ps(delay.rise_delay));
            const int16_t fall = get_switch_delay_id(delay_to_ps(delay.fall_delay));
            if (wc_wanted) {
                if (direct) add_to_sums(sums, from_type, to_type, delay, 1);
                set_ids_for(wcid_map, pair, setting, rise, fall);
            }
        }
    }
}

void DYGR_FITTER_DELAY_INFO_BUILDER::install_refined_wire_class_maps() {
    // The source map is copied as it is. The destination map is keyed by a plain integer in the
    // builder and by the switch enum in the body, so its keys are rebuilt one by one.
    DYGR_FITTER_DELAY_INFO_BODY::REFINED_SRC_MAP src(m_refined_src_wire_class_id_map.begin(),
                                                   m_refined_src_wire_class_id_map.end());
    DYGR_FITTER_DELAY_INFO_BODY::REFINED_DEST_MAP dest;
    for (const auto& kv : m_refined_dest_wire_class_id_map)
        dest[std::make_pair(kv.first.first, static_cast<DEV_ROUTING_SWITCH_ENUM>(kv.first.second))] = kv.second;
    m_delays->set_refined_src_wire_class_id_map(src);
    m_delays->set_refined_dest_wire_class_id_map(dest);
}

// Goes through every element that has a wire class and through the switches it starts, counts the
// class pairs, and simulates the few switches wanted for partial wires or for type pairs not yet
// sampled. The counts, with one connection for each pair, are what choose_wcid_pairs works on. The
// caller must have emptied the counts before.
void DYGR_FITTER_DELAY_INFO_BUILDER::sweep_wire_class_switches(const SWITCH_MAP& switch_map,
                                                               WC_SWITCH_DELAY_SUMS& sums) {
    VTL_BOOL_VECTOR candidate;
    candidate.resize(DEV_ELEMENT_MAX, false);
    for (std::size_t t = 0; t < m_wire_type.size() && t < static_cast<std::size_t>(DEV_ELEMENT_MAX); ++t) {
        const int row = element_row_of(static_cast<DEV_ELEMENT_ENUM>(t));
        // A type takes part if its wire type is known, it has a row and its rows are sampled by
        // wire class. The two families below add one type each regardless of these tests.
        if (m_wire_type[t] != WIRE_TYPE_UNKNOWN && row != -1 && m_element_info[row].m_sampling_method == 2)
            candidate.set(static_cast<uint32_t>(t));
    }
    if (m_base_family == DEV_FAMILY_MIRL) candidate.set(DEV_ELEMENT_PLL_CLKIN);
    if (m_base_family == DEV_FAMILY_HARPEX) candidate.set(DEV_ELEMENT_CLKPIN_TO_PLLCLKIN_MUX);
    const bool first_setting = !m_first_power_setting_done;
    const bool lab_line_check = needs_lab_line_check();
    // The walks from the switches' ends, the base ids and the count slots, for this sweep only.
    struct SWEEP_RELEASE {
        // Releasing in a destructor covers any way out of the sweep. Swapping with an empty vector
        // gives the memory back, which clear() would not. The emptiness also matters to the logic:
        // get_base_wire_class_id and process_wire_class_switch go by it to choose the plain lookup
        // outside the sweep.
        DYGR_FITTER_DELAY_INFO_BUILDER* b;
        ~SWEEP_RELEASE() {
            std::vector<uint32_t>().swap(b->m_sweep_fanin_walks);
            std::vector<uint32_t>().swap(b->m_sweep_fanout_walks);
            std::vector<int16_t>().swap(b->m_sweep_base_ids);
            std::vector<unsigned>().swap(b->m_sweep_path);
            std::vector<std::pair<uint32_t, int32_t*>>().swap(b->m_sweep_count_slots);
            b->m_sweep_count_slots_used = 0;
            b->m_sweep_counting = false;
            b->m_sweep_last_slot = nullptr;
        }
    } release{this};
    // One word for each routing element and direction, 0 meaning not walked yet.
    m_sweep_fanin_walks.assign(m_vector_route_elements_ptr->size(), 0);
    m_sweep_fanout_walks.assign(m_vector_route_elements_ptr->size(), 0);
    // This must be done before the first base id is asked for below; until the array is filled
    // each lookup takes the long way through the RC element.
    index_sweep_base_wire_class_ids();
    m_sweep_count_slots.clear();
    m_sweep_count_slots_used = 0;
    m_sweep_last_slot = nullptr;
    // From here counts go through the slots, which point into the count map. The map may grow
    // during the sweep but must not be cleared or assigned until the flag is down again.
    m_sweep_counting = true;
    std::vector<WIRE_CLASS_SWITCH> switches;
    std::vector<unsigned> conn;
    // Per target type, for the source type swept: whether the element pair
    // is sampled element-based (0 not read, 1 sampled, 2 not yet), read again
    // after each switch that may have sampled it.
    std::vector<uint8_t> re_pair_state(static_cast<std::size_t>(DEV_ELEMENT_MAX), 0);
    // Per partial-wire position of the source type: 1 once its key holds enough samples (counts only grow).
    std::vector<uint8_t> partial_done;
    for (uint32_t tt = 0; tt < static_cast<uint32_t>(DEV_ELEMENT_MAX); ++tt) {
        // A transitive element is not a switch source; its outputs are reached from the element
        // that drives it.
        if (!candidate.test(tt) || m_is_transitive_re.test(tt)) continue;
        const DEV_ELEMENT_ENUM t = static_cast<DEV_ELEMENT_ENUM>(tt);
        const int row = element_row_of(t);
        // A type without a row has no wire class: none of its nodes starts a switch here.
        if (row == -1) continue;
        // Both tables describe the source type being swept, so they start afresh with each type.
        std::fill(re_pair_state.begin(), re_pair_state.end(), 0);
        partial_done.clear();
        const bool t_src = m_is_wc_switch_src.test(t);
        const unsigned n = m_dygr_route_info->get_num_element(t);
        for (unsigned k = 0; k < n; ++k) {
            const unsigned gid = m_dygr_route_info->get_global_id(t, k);
            if (indexed_base_wire_class_id(gid) == NO_WIRE_CLASS_ID) continue;
            get_wire_class_switches(gid, switches);
            for (const WIRE_CLASS_SWITCH& s : switches) {
                const DEV_ELEMENT_ENUM to_type = s.to_type;
                if (!candidate.test(to_type)) continue;
                if (lab_line_check && (to_type == DEV_ELEMENT_LAB_LINE || to_type == DEV_ELEMENT_LOCAL) &&
                    !is_usable_lab_line(s.to))
                    continue;
                const bool mux_exists = s.mux != DEV_ILLEGAL_GLOBAL_ID;
                const bool pair_of_classes = t_src && m_is_wc_switch_dest.test(to_type);
                int position = -1;
                bool h4_lab = false;
                if (pair_of_classes) {
                    // Refining the source read the position toward the same edge target, if it did.
                    position = s.position != NO_POSITION_READ ? s.position
                                                              : get_partial_wire_position(gid, mux_exists ? s.mux : s.to);
                    h4_lab = t == DEV_ELEMENT_H4 && to_type == DEV_ELEMENT_LAB_LINE;
                    // The ids are required just where both types admit a class pair. A switch of
                    // other types goes on without them, as it may still be wanted for its element
                    // types.
                    if (s.src == NO_WIRE_CLASS_ID || s.dest == NO_WIRE_CLASS_ID) continue;
                    // Behind a mux the target must have kept its base class, that is, the mux
                    // entered it through a driver that calls for no refinement.
                    VX_ASSERT_TEXT(!mux_exists || s.dest == get_base_wire_class_id(s.to),
                                   "!mux_exist || to_wire_class_id == get_base_wire_class_id (to_gid)");
                }
                bool partial_wanted = false;
                PARTIAL_WIRE_KEY key(static_cast<DEV_ELEMENT_ENUM>(0), 0);
                if (!m_use_new_wire_fragging && first_setting && is_partial_wire_type(t) &&
                    m_is_wire_with_length.test(t)) {
                    const DRIVER_INFO& f = m_driver_info[row][k];
                    if (f.length == m_element_info[row].m_representative_length) {
                        const int at = position != -1 ? position : f.length;
                        const PARTIAL_WIRE_KEY wanted(t, static_cast<int16_t>(at));
                        // Once a position has enough samples it stays so, and the flag saves the
                        // map search for each further switch. A negative position has no flag.
                        const bool known = at >= 0 && static_cast<std::size_t>(at) < partial_done.size() &&
                                           partial_done[static_cast<std::size_t>(at)];
                        if (!known) {
                            // Searching instead of indexing leaves no empty entry behind; a
                            // missing key simply means that no sample was taken yet.
                            auto it = m_wc_run.partial_wire_delay_stats.find(wanted);
                            partial_wanted = it == m_wc_run.partial_wire_delay_stats.end() ||
                                             it->second.second < m_options.m_wc_instance_threshold;
                            // The limit of 4096 bounds the flag vector. A larger position still
                            // works but is searched in the map each time.
                            if (!partial_wanted && at >= 0 && at < 4096) {
                                if (partial_done.size() <= static_cast<std::size_t>(at))
                                    partial_done.resize(static_cast<std::size_t>(at) + 1, 0);
                                partial_done[static_cast<std::size_t>(at)] = 1;
                            }
                        }
                        if (partial_wanted) key = wanted;
                    }
                }
                // Unlike the pass over the routes, this does not ask whether the pair already has
                // ids: the count has to cover all switches, and choose_wcid_pairs leaves out the
                // pairs that have a delay.
                const bool wc_wanted =
                    pair_of_classes && (m_options.m_use_refined_wire_class_ids || position == -1 || h4_lab);
                uint8_t& re_state = re_pair_state[static_cast<std::size_t>(to_type)];
                if (re_state == 0)
                    re_state = m_wc_run.re_pairs_sampled.count(
                                   std::make_pair(static_cast<int32_t>(t), static_cast<int32_t>(to_type)))
                                   ? 1
                                   : 2;
                const bool re_wanted = re_state == 2;
                // A switch sampled element-based may add its pair: read again at the next one.
                if (re_wanted) re_state = 0;
                if (!re_wanted && !partial_wanted && !wc_wanted) continue;
                // The order source, mux, target matters: the size of 3 tells later steps that a
                // mux is there, and the ends are taken by front() and back().
                conn.assign(1, gid);
                if (mux_exists) conn.push_back(s.mux);
                conn.push_back(s.to);
                const WCID_PAIR wcids(s.src, s.dest);
                // False means counted or dropped, not simulated. Such a switch gets no cache
                // object, as a replay would have nothing to sample for it.
                if (!process_wire_class_switch(conn, key, wcids, partial_wanted, wc_wanted, re_wanted, switch_map, sums))
                    continue;
                if (!m_fdi_cache) continue;
                // The object keeps the connection, the class pair, the partial-wire key and the
                // three flags as they were decided here, so a replay can sample the same switches
                // without sweeping the device.
                auto* object = new DYGR_FDI_PATH_WIRECLASS_SWITCH();
                object->set_path(std::vector<uint32_t>(conn.begin(), conn.end()));
                object->set_from_wcid(s.src);
                object->set_to_wcid(s.dest);
                object->set_sample_partial_wire(partial_wanted);
                object->set_sample_wc_based_switch(wc_wanted);
                object->set_sample_re_based_switch(re_wanted);
                object->set_partial_wire(key);
                m_fdi_cache->add_object(object);
            }
        }
    }
}

// Repeats the simulated switches of an earlier sweep from the cache, in the order in which the
// cache lists them, so that delays, sums and statistics are filled again without visiting every
// element.
void DYGR_FITTER_DELAY_INFO_BUILDER::replay_wire_class_switches(const SWITCH_MAP& switch_map,
                                                                WC_SWITCH_DELAY_SUMS& sums) {
    // The loaded counts already include the replayed switches, and process_wire_class_switch
    // counts them again. A pair loaded with 7 would end at 8 after one replayed switch, so the
    // copies are put back at the end.
    const std::map<WCID_PAIR, int32_t> counts = m_wc_run.wcid_switch_count;
    const std::map<WCID_PAIR, std::vector<uint32_t>> conns = m_wc_run.wcid_switch_conn;
    std::vector<unsigned> conn;
    for (const DYGR_FDI_CACHE_OBJECT* object : m_fdi_cache->get_objects(DYGR_FDI_CACHE_TYPE_PATH_WIRECLASS_SWITCH)) {
        const DYGR_FDI_PATH* base = object ? object->cast_to_path() : nullptr;
        const DYGR_FDI_PATH_WIRECLASS_SWITCH* path = base ? base->cast_to_wireclass_switch() : nullptr;
        VX_ASSERT_TEXT(path != nullptr, "a cached wire-class switch path");
        check_cached_connection(path->get_path());
        conn.assign(path->get_path().begin(), path->get_path().end());
        // The partial flag was decided in the run that filled the cache; it is honoured just if
        // the current setting gathers partial-wire statistics.
        process_wire_class_switch(conn, path->get_partial_wire(), WCID_PAIR(path->get_from_wcid(), path->get_to_wcid()),
                                  m_wc_run.partial && path->get_sample_partial_wire(), path->get_sample_wc_based_switch(),
                                  path->get_sample_re_based_switch(), switch_map, sums);
    }
    m_wc_run.wcid_switch_count = counts;
    m_wc_run.wcid_switch_conn = conns;
}

// Simulates the one connection kept for a counted pair and gives its delay to the whole pair at
// the current setting. The ids must not be there yet, so a caller has to test has_ids_for first.
void DYGR_FITTER_DELAY_INFO_BUILDER::simulate_wcid_pair(const WCID_PAIR& pair, WCID_SWITCH_MAP& wcid_map,
                                                        const SWITCH_MAP& switch_map, WC_SWITCH_DELAY_SUMS& sums,
                                                        bool sum_h4_lab_line) {
    const int setting = m_current_sampling_power_mode;
    auto conn_it = m_wc_run.wcid_switch_conn.find(pair);
    auto count_it = m_wc_run.wcid_switch_count.find(pair);
    VX_ASSERT_TEXT(conn_it != m_wc_run.wcid_switch_conn.end() && count_it != m_wc_run.wcid_switch_count.end(),
                   "a counted wcid pair with its connection");
    // A copy converts the stored uint32_t gids to the vector type that the sampling takes.
    const std::vector<unsigned> conn(conn_it->second.begin(), conn_it->second.end());
    int first = -1;
    SAMPLED_ROUTE sampled;
    DYGR_DELAY delay;
    // The source correction is asked for, as a class pair should hold the switch's full excess. A
    // failure is not expected, because a switch is counted after its route was found possible.
    const bool success = conn.size() >= 2 && sample_wire_class_switch(conn, m_wc_run.num_paths_sampled, true,
                                                                      switch_map, first, sampled, delay);
    VX_ASSERT_TEXT(success, "success");
    const int16_t rise = get_switch_delay_id(delay_to_ps(delay.rise_delay));
    const int16_t fall = get_switch_delay_id(delay_to_ps(delay.fall_delay));
    auto entry = wcid_map.find(pair);
    if (entry != wcid_map.end())
        VX_ASSERT_TEXT(!entry->second[setting].is_legal(), "!multi_delay_id_pair[m_current_sampling_power_mode].is_legal()");
    set_ids_for(wcid_map, pair, setting, rise, fall);
    auto type_of = [this](int16_t id) {
        auto it = m_wcid_to_re_type_map.find(id);
        // An id without an entry gives type 0, the same answer as in choose_wcid_pairs, so both
        // place the pair in the same group.
        return it == m_wcid_to_re_type_map.end() ? static_cast<DEV_ELEMENT_ENUM>(0) : it->second;
    };
    const DEV_ELEMENT_ENUM from_re = type_of(pair.first), to_re = type_of(pair.second);
    const bool h4_lab = from_re == DEV_ELEMENT_H4 && to_re == DEV_ELEMENT_LAB_LINE;
    if ((sum_h4_lab_line || !h4_lab) && (conn.size() == 3 || is_valid_connection(conn.front(), conn.back()))) {
        DYGR_DELAY weighted = delay;
        // The one simulated delay stands for all switches counted for the pair: 15 ps with a count
        // of 40 enters the sums as 600 ps over 40 samples.
        weighted *= static_cast<float>(count_it->second);
        add_to_sums(sums, from_re, to_re, weighted, count_it->second);
    }
}

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_wcid_pair(const WCID_PAIR& pair, WCID_SWITCH_MAP& wcid_map,
                                                      const SWITCH_MAP& switch_map, WC_SWITCH_DELAY_SUMS& sums) {
    // H4 to LAB_LINE pairs chosen by the total rule get their ids but stay out of the type-pair
    // sums; the share rule calls simulate_wcid_pair itself and includes them.
    simulate_wcid_pair(pair, wcid_map, switch_map, sums, false);
}

// Decides which counted class pairs are worth a simulation of their own. One rule takes each pair
// with a large enough share of its type pair, the other the most frequent pairs until enough
// switches are covered; the base family or a setting selects the rule. Under both, the second
// power setting follows up the pairs that got ids in the first.
void DYGR_FITTER_DELAY_INFO_BUILDER::choose_wcid_pairs(WCID_SWITCH_MAP& wcid_map, const SWITCH_MAP& switch_map,
                                                       WC_SWITCH_DELAY_SUMS& sums) {
    const int setting = m_current_sampling_power_mode;
    const bool first_setting = !m_first_power_setting_done;
    const int base = m_base_family;
    const bool use_total = base == DEV_FAMILY_CORVASH || base == DEV_FAMILY_VELTORV || base == DEV_FAMILY_QVR ||
                           base == DEV_FAMILY_OSKEL || cfg_is_on("fdi_wcid_sampling_use_total_switch_threshold");
    const bool stats = cfg_is_on("fdi_builder_print_wcid_based_switch_stats");
    auto type_of = [this](int16_t id) {
        auto it = m_wcid_to_re_type_map.find(id);
        return static_cast<int>(it == m_wcid_to_re_type_map.end() ? 0 : it->second);
    };
    std::map<std::pair<int, int>, double> totals;
    double grand = 0.0;
    for (const auto& kv : m_wc_run.wcid_switch_count) {
        // The totals are over all class pairs of the same two element types, so a share compares a
        // pair with its own kind and not with the whole device.
        totals[std::make_pair(type_of(kv.first.first), type_of(kv.first.second))] += kv.second;
        grand += kv.second;
    }
    auto has_delay = [&](const WCID_PAIR& p) { return has_ids_for(wcid_map, p, setting); };
    auto legal_in_first = [&](const WCID_PAIR& p) { return has_ids_for(wcid_map, p, CDB_PWR_TILE_SETTING_MAX_SETTING); };
    double covered = 0.0;
    if (!use_total) {
        // A copy: simulating a pair adds to the map being walked otherwise.
        const std::map<WCID_PAIR, int32_t> counts = m_wc_run.wcid_switch_count;
        for (const auto& kv : counts) {
            const std::pair<int, int> group(type_of(kv.first.first), type_of(kv.first.second));
            const double t = totals[group];
            if (stats)
                msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%d : %d->%d / %d %d->%d\n", kv.second, kv.first.first,
                                kv.first.second, static_cast<int>(t), group.first, group.second);
            // The comparison is strict: with a total of 1000 and a threshold of 0.25, a count of
            // 250 is left out and 251 is simulated. In a later setting the share no longer
            // matters, since the pairs of the first setting are taken over.
            const bool simulate =
                first_setting ? static_cast<float>(kv.second) > static_cast<float>(t) * m_options.m_wc_switch_share_threshold &&
                                    !has_delay(kv.first)
                              : legal_in_first(kv.first) && !has_delay(kv.first);
            if (!simulate) {
                // A pair with a delay from the routes or from an earlier step is covered without a
                // new simulation.
                if (has_delay(kv.first)) covered += kv.second;
                continue;
            }
            covered += kv.second;
            simulate_wcid_pair(kv.first, wcid_map, switch_map, sums, true);
            ++m_wc_run.num_paths_sampled;
        }
    } else {
        std::map<std::pair<int, int>, std::vector<std::pair<WCID_PAIR, int32_t>>> groups;
        for (const auto& kv : m_wc_run.wcid_switch_count)
            groups[std::make_pair(type_of(kv.first.first), type_of(kv.first.second))].push_back(kv);
        for (auto& g : groups) {
            // Largest counts come first, so few simulations cover many switches. The stable sort
            // leaves equal counts in the order of their ids, which keeps the choice the same from
            // run to run.
            std::stable_sort(g.second.begin(), g.second.end(),
                             [](const std::pair<WCID_PAIR, int32_t>& a, const std::pair<WCID_PAIR, int32_t>& b) {
                                 return a.second > b.second;
                             });
            const double t = totals[g.first];
            const bool h4_lab = g.first.first == DEV_ELEMENT_H4 && g.first.second == DEV_ELEMENT_LAB_LINE;
            bool active = true;
            double group_count = 0.0;
            int group_pairs = 0;
            for (const auto& kv : g.second) {
                auto entry = wcid_map.find(kv.first);
                const bool has_entry = entry != wcid_map.end();
                // Three grounds to simulate: the group is still open and the pair is new, the pair
                // has an entry without ids for this setting, or it had ids in the first setting.
                // The last two hold even after the group has been closed.
                const bool simulate = (first_setting && active && !has_entry) || (has_entry && !has_delay(kv.first)) ||
                                      (!first_setting && legal_in_first(kv.first) && !has_delay(kv.first));
                if (stats)
                    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%d : %d->%d / %d %d->%d %s\n", kv.second,
                                    kv.first.first, kv.first.second, static_cast<int>(t), g.first.first, g.first.second,
                                    simulate ? "(sampled)" : "");
                if (!simulate) {
                    if (has_delay(kv.first)) covered += kv.second;
                    continue;
                }
                sample_wcid_pair(kv.first, wcid_map, switch_map, sums);
                group_count += kv.second;
                covered += kv.second;
                ++group_pairs;
                ++m_wc_run.num_paths_sampled;
                // Both limits must be passed to close a group. With a ratio of 0.5, a count limit
                // of 2 and counts 500, 300, 100, 100, the second pair reaches 0.8 but is just the
                // second; the third closes the group and the fourth is not simulated. H4 to
                // LAB_LINE groups stay open to the end.
                if (static_cast<float>(group_count) / static_cast<float>(t) > m_options.m_wc_ratio_threshold &&
                    static_cast<float>(group_pairs) > m_options.m_wc_count_threshold && !h4_lab)
                    active = false;
            }
        }
    }
    m_wc_run.covered = covered;
    m_wc_run.total = grand;
}

// Runs the stage for one power setting: class pairs are read from the routes already sampled, the
// rest of the device is swept or replayed from the cache, the partial-wire means go to the delay
// elements, and the chosen pairs are simulated. The order matters, as each step leaves out what an
// earlier one has settled.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_wire_class_based_switch_delays(WCID_SWITCH_MAP& wcid_map,
                                                                           SWITCH_MAP& re_pair_map,
                                                                           WC_SWITCH_DELAY_SUMS& sums) {
    const bool first_setting = !m_first_power_setting_done;
    const bool corvash = m_base_family == DEV_FAMILY_CORVASH;
    m_wc_run = WC_SWITCH_RUN();
    // Partial wires are gathered in one of the settings: the first, or for the family CORVASH the
    // one after it.
    m_wc_run.partial = corvash ? !first_setting : first_setting;
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "Start of wire class based delay sampling");
    if (first_setting) init_wire_class_sampling_tables();
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "Extracting wire class based switches from previous sampled routes");
    // The refined ids must be restored before any class is refined, or the same base id and
    // position would draw a new number that does not match the stored counts and paths.
    if (m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA)) {
        const DYGR_FDI_CACHE_OBJECT* object = m_fdi_cache->get_next_object(DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA);
        const DYGR_FDI_WIRECLASS_SAMPLING_DATA* data = object ? object->cast_to_wireclass_sampling_data() : nullptr;
        VX_ASSERT_TEXT(data != nullptr, "a cached wire-class sampling record");
        m_refined_src_wire_class_id_map = data->get_refined_src_wire_class_id_map();
        m_refined_dest_wire_class_id_map.clear();
        for (const auto& kv : data->get_refined_dest_wire_class_id_map())
            m_refined_dest_wire_class_id_map[std::make_pair(kv.first.first, static_cast<int32_t>(kv.first.second))] =
                kv.second;
        m_wcid_to_re_type_map = data->get_wcid_to_re_map();
        m_wc_run.wcid_switch_count = data->get_wcid_switch_count();
        m_wc_run.wcid_switch_conn = data->get_wcid_switch_conn();
        for (const auto& kv : m_wc_run.wcid_switch_conn) check_cached_connection(kv.second);
        // Ids the cache handed out are taken: new ones follow them.
        for (const auto& kv : m_wcid_to_re_type_map) m_num_basic_wcids = std::max(m_num_basic_wcids, kv.first + 1);
    }
    const std::map<WCID_PAIR, int32_t> cached_counts = m_wc_run.wcid_switch_count;
    const std::map<WCID_PAIR, std::vector<uint32_t>> cached_conns = m_wc_run.wcid_switch_conn;
    // This comes before the sweep so that type pairs and class pairs found on existing routes need
    // no simulation again.
    sample_wire_class_switches_from_routes(wcid_map, re_pair_map, sums);

    if (m_options.m_use_wire_class_switch_sampling) {
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "Gathering wire class based switches from the rest of the chip");
        m_wc_run.swept = true;
        if (m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_WIRECLASS_SWITCH)) {
            m_wc_run.replayed = true;
            // In a replay the refined maps come from the cache and are complete already, so they
            // can be installed first. After a sweep they are installed at its end, because the
            // sweep itself creates refined ids.
            if (first_setting) install_refined_wire_class_maps();
            m_wc_run.wcid_switch_count = cached_counts;
            m_wc_run.wcid_switch_conn = cached_conns;
            replay_wire_class_switches(re_pair_map, sums);
        } else {
            // The sweep counts afresh.
            m_wc_run.wcid_switch_count.clear();
            m_wc_run.wcid_switch_conn.clear();
            sweep_wire_class_switches(re_pair_map, sums);
            if (first_setting) install_refined_wire_class_maps();
            if (m_fdi_cache) {
                // A later call that finds this type loaded takes the replay branch. The sampling
                // record added below belongs with the paths: it holds the refined ids and the
                // counts that a replay does not recompute.
                m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_WIRECLASS_SWITCH);
                auto* data = new DYGR_FDI_WIRECLASS_SAMPLING_DATA();
                data->set_refined_src_wire_class_id_map(m_refined_src_wire_class_id_map);
                std::map<DYGR_FDI_WIRECLASS_SAMPLING_DATA::WCID_SWITCH, int16_t> dest;
                for (const auto& kv : m_refined_dest_wire_class_id_map)
                    dest[std::make_pair(kv.first.first, static_cast<DEV_ROUTING_SWITCH_ENUM>(kv.first.second))] =
                        kv.second;
                data->set_refined_dest_wire_class_id_map(dest);
                data->set_wcid_to_re_map(m_wcid_to_re_type_map);
                data->set_wcid_switch_count(m_wc_run.wcid_switch_count);
                data->set_wcid_switch_conn(m_wc_run.wcid_switch_conn);
                m_fdi_cache->add_object(data);
                m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_WIRECLASS_SAMPLING_DATA);
                m_fdi_cache->set_data_loaded(true);
            }
        }
        if (m_wc_run.partial) {
            if (m_use_new_wire_fragging) {
                // The newer method enters each key once and asserts that it is not there yet, so
                // the statistics must start empty; the other passes leave them alone when it is in
                // use.
                VX_ASSERT_TEXT(m_wc_run.partial_wire_delay_stats.size() == 0, "partial_wire_delay_stats.size() == 0");
                sample_partial_wires(m_wc_run.partial_wire_delay_stats);
            }
            for (const auto& kv : m_wc_run.partial_wire_delay_stats) {
                if (kv.second.second <= 0) continue;  // entered, never sampled
                DYGR_FITTER_DELAY_ELEMENT* element = m_delays->get_mutable_fitter_delay_element(kv.first.first);
                VX_ASSERT_TEXT(element != nullptr, "a delay element for every partial-wire type");
                DYGR_DELAY mean = kv.second.first;
                // The entry holds a sum and its number of samples. The newer method stores a
                // finished mean with the number 1, so this division suits both.
                mean /= static_cast<float>(kv.second.second);
                element->add_wire_position_delay(kv.first.second, mean);
            }
        }
        // The choice needs the final counts, so it runs after the sweep has finished or the replay
        // has put the loaded counts back.
        choose_wcid_pairs(wcid_map, re_pair_map, sums);
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%d paths sampled", m_wc_run.num_paths_sampled);
        // No wire-class switch counted: nothing is left uncovered, the share prints 0.00.
        const float share = m_wc_run.total > 0.0
                                ? static_cast<float>(m_wc_run.covered) / static_cast<float>(m_wc_run.total) * 100.0f
                                : 0.0f;
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%.2f%% switches are using wcid->wcid sampling",
                        static_cast<double>(share));
    }
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "total number of wcids = %d\n", m_num_basic_wcids);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "End of wire class based delay sampling");
}

// ---- partial wires --------------------------------------------------------------

uint16_t DYGR_FITTER_DELAY_INFO_BUILDER::get_logical_load_position(unsigned from, unsigned to) const {
    // Turns the electrical position of a load on a wire into a logical one between 0 and the
    // wire's length. The largest load position divided by the number of logical steps gives the
    // size of a step, and the load's position is rounded to it. A target behind a wire mux takes
    // the mux's position.
    VX_ASSERT_TEXT(from != DEV_ILLEGAL_GLOBAL_ID, "from_gid != DEV_ILLEGAL_GLOBAL_ID");
    VX_ASSERT_TEXT(to != DEV_ILLEGAL_GLOBAL_ID, "to_gid != DEV_ILLEGAL_GLOBAL_ID");
    const DYGR_ROUTE_ELEMENT* re = m_dygr_route_info->get_route_element(from);
    VX_ASSERT_TEXT(re != nullptr, "src_re != NULL");
    const int length = re->get_length();
    const bool vertical = re->get_direction() == DIR_UP || re->get_direction() == DIR_DOWN;
    // A vertical wire is divided into one step more than its length, and one is taken off the
    // result below to make up for it.
    const int n = vertical ? length + 1 : length;
    const DYGR_ROUTE_TIMING_NODE* node = m_dygr_route_timing_info->get_timing_node(from);
    if (!node) VX_INTERNAL_ERROR(("routing element " + std::to_string(from) + " has no timing node").c_str());
    const int timing_length = node->get_length();
    const int edges = re->get_first_purely_redundant_edge();
    if (edges < 1) return NO_LOAD_POSITION;
    int max_pos = -1, pos = 0;
    bool found = false;
    for (int e = 0; e < edges; ++e) {
        const unsigned f = re->get_fanout_incl_purely_redundant_edges(e);
        const int p = get_load_position(from, f);
        // All edges are visited, even after the target is found, because the step size needs the
        // largest position.
        max_pos = std::max(max_pos, p);
        if (f == to) {
            // A direct edge sets the position whenever it is met, so it also replaces one found
            // earlier through a mux; a mux counts just while nothing has been found.
            found = true;
            pos = p;
        } else if (!found && get_element_type(f) == DEV_ELEMENT_WIRE_MUX && get_load_position(f, to) >= 0) {
            found = true;
            pos = p;
        }
    }
    if (!found) return NO_LOAD_POSITION;
    if (length == 0) return 0;
    // If the loads reach less than one step per unit of length, the integer division gives 0, and
    // the length from the timing node is used instead.
    int segment = n > 0 ? max_pos / n : 0;
    if (segment == 0) segment = n > 0 ? timing_length / n : 0;
    VX_ASSERT_TEXT(segment != 0, "segment_size != 0");
    // Half a step is added so that the truncation rounds to the nearest. For a horizontal wire of
    // length 4 with its last load at 40, a step is 10 and a load at 23 gives (5 + 23) / 10 = 2.8,
    // so 2. For a vertical one with its last load at 50 the same load gives 2 - 1 = 1, and a load
    // at 2 gives -1.
    const float numerator = static_cast<float>(static_cast<double>(segment) * 0.5 + pos);
    int logical = static_cast<int>(numerator / static_cast<float>(segment));
    if (vertical) --logical;
    if (logical >= 0 && logical <= length) return static_cast<uint16_t>(logical);
    // A load in a vertical wire's first segment reads as position 0.
    if (logical == -1) return 0;
    VX_INTERNAL_ERROR("logical_pos >= 0 && logical_pos <= logical_length");
}

// Picks one load of a wire at a logical position. Of several loads that are not muxes the last one
// wins; a mux is taken if no load has been chosen so far and the caller allows it, and a later
// plain load replaces it. The answer is -1 if there is none.
int32_t DYGR_FITTER_DELAY_INFO_BUILDER::get_load_at_position(unsigned gid, int position, bool avoid_mux) const {
    VX_ASSERT_TEXT(gid != DEV_ILLEGAL_GLOBAL_ID, "gid != DEV_ILLEGAL_GLOBAL_ID");
    const DYGR_ROUTE_ELEMENT* re = m_dygr_route_info->get_route_element(gid);
    VX_ASSERT_TEXT(re != nullptr, "re != NULL");
    const int length = re->get_length();
    VX_ASSERT_TEXT(length > 0, "logical_length > 0");
    const int edges = re->get_first_purely_redundant_edge();
    if (edges < 1) return -1;
    const DYGR_ROUTE_TIMING_NODE* node = m_dygr_route_timing_info->get_timing_node(gid);
    if (!node) VX_INTERNAL_ERROR(("routing element " + std::to_string(gid) + " has no timing node").c_str());
    int32_t chosen = -1;
    for (int e = 0; e < edges; ++e) {
        const unsigned f = re->get_fanout_incl_purely_redundant_edges(e);
        const DYGR_ROUTE_TIMING_NODE* fanout = m_dygr_route_timing_info->get_timing_node(f);
        const DEV_ROUTING_SWITCH_ENUM driver =
            fanout ? fanout->get_driver_type(node->get_load_idriver(e)) : static_cast<DEV_ROUTING_SWITCH_ENUM>(0);
        const int load_pos = static_cast<int16_t>(get_logical_load_position(gid, f));
        VX_ASSERT_TEXT(load_pos >= 0 && load_pos <= length, "cur_load_pos >= 0 && cur_load_pos <= logical_length");
        // Loads entered through these three driver types are passed over even at the right
        // position.
        if (load_pos != position || driver == DEV_ROUTING_SWITCH_MEAB_LIM || driver == DEV_ROUTING_SWITCH_MAC_LIM ||
            driver == DEV_ROUTING_SWITCH_MRAM_LIM)
            continue;
        if (get_element_type(f) != DEV_ELEMENT_WIRE_MUX) {
            chosen = static_cast<int32_t>(f);
        } else if (!avoid_mux && chosen == -1) {
            chosen = static_cast<int32_t>(f);
        }
    }
    return chosen;
}

// Tells whether a wire can represent its type for position sampling: it has the representative
// length, a load other than a mux at its far end, and a place off the outer columns and rows. The
// far-end load is essential because sample_partial_wires scales every position by the delay there.
bool DYGR_FITTER_DELAY_INFO_BUILDER::is_partial_wire_sampleable(unsigned gid) const {
    const DYGR_ROUTE_ELEMENT* re =
        gid == DEV_ILLEGAL_GLOBAL_ID ? nullptr : m_dygr_route_info->get_route_element(gid);
    VX_ASSERT_TEXT(re != nullptr, "re != NULL");
    const int length = re->get_length();
    if (length < 1) return false;
    const int row = element_row_of(re->get_element_enum());
    // The driver records of a type without length form an empty row, so this has to be ruled out
    // before the record is indexed.
    if (row == -1 || m_driver_info.empty() || m_driver_info[row].empty()) return false;
    if (m_driver_info[row][static_cast<std::size_t>(get_index_in_type(gid))].length !=
        m_element_info[row].m_representative_length)
        return false;
    if (get_load_at_position(gid, length, true) == -1) return false;
    const int x = re->get_x(), y = re->get_y();
    return x != 0 && x != m_place_info->get_nx() && y != 0 && y != m_place_info->get_ny();
}

// Measures the delay of a wire to each position along it, for one wire of each class, and averages
// the curves for each wire type. The curves themselves go into m_wire_pos_delay_map by class and
// position; the averages go into the caller's statistics.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_partial_wires(
    std::map<PARTIAL_WIRE_KEY, std::pair<DYGR_DELAY, int32_t>>& stats) {
    const std::size_t k_max_route = 50;
    for (uint32_t tt = 0; tt < static_cast<uint32_t>(DEV_ELEMENT_MAX); ++tt) {
        const DEV_ELEMENT_ENUM t = static_cast<DEV_ELEMENT_ENUM>(tt);
        if (!is_partial_wire_type(t) || m_dygr_route_info->get_num_element(t) == 0 || !m_is_wire_with_length.test(t))
            continue;
        const int row = element_row_of(t);
        if (row == -1) continue;  // no row, no wire classes
        const ELEMENT_INFO& info = m_element_info[row];
        const int rep = std::max(info.m_representative_length, 0);
        // One slot for each position from 0 to the representative length, both included, hence the
        // extra one.
        std::vector<DYGR_DELAY> sums(static_cast<std::size_t>(rep) + 1, DYGR_DELAY(0.0f, 0.0f));
        std::vector<int32_t> counts(static_cast<std::size_t>(rep) + 1, 0);
        std::set<int16_t> visited;
        const unsigned n = m_dygr_route_info->get_num_element(t);
        for (unsigned k = 0; k < n; ++k) {
            const unsigned gid = m_dygr_route_info->get_global_id(t, k);
            const WIRE_RC_CLASS* wire_class = get_wire_class_of_node(gid);
            // An element without a class has nothing to stand for.
            if (!wire_class) continue;
            const int16_t w = get_or_create_wire_class_id(wire_class);
            // One element stands for its class. The class is marked with the first element met,
            // before that element's fitness is tested, so later elements of the class are not
            // tried.
            if (!visited.insert(w).second) continue;
            const DYGR_ROUTE_ELEMENT* re = m_dygr_route_info->get_route_element(gid);
            VX_ASSERT_TEXT(re != nullptr, "re != NULL");
            if (!is_partial_wire_sampleable(gid)) continue;
            const int length = re->get_length();
            std::vector<DYGR_DELAY> delay(static_cast<std::size_t>(length) + 1, DYGR_DELAY::ILLEGAL_DYGR_DELAY);
            bool rising = true;
            int top = 0;
            // Positions are visited from the driver outward, and the fall delay is expected not to
            // drop. The first drop ends the loop.
            for (int p = 0; p <= length && rising; ++p) {
                const int32_t to = get_load_at_position(gid, p, true);
                // A position in the middle may have no load and is left out of the curve. The far
                // end was checked by is_partial_wire_sampleable, so a missing load there is an
                // error.
                if (to == -1) {
                    VX_ASSERT_TEXT(p != length, "to_gid != DEV_ILLEGAL_GLOBAL_ID");
                    continue;
                }
                std::vector<unsigned> route;
                const int i = construct_sampling_path(gid, route, false, true);
                // The test for i <= 0 protects the index i - 1 further down, where the element
                // before the wire is compared with the preferred fanin type.
                if (route.empty() || i <= 0 || route.size() > k_max_route) continue;
                std::vector<unsigned> back;
                if (construct_sampling_path(static_cast<unsigned>(to), back, true, false) < 0) continue;
                route.insert(route.end(), back.begin(), back.end());
                if (route.size() > k_max_route) continue;
                // The route must run from a route source to a route sink and enter the wire from
                // the type's preferred fanin, so that the curves of different classes are measured
                // under like conditions.
                if (!m_is_route_src.test(get_element_type(route.front())) ||
                    !m_is_route_sink.test(get_element_type(route.back())) ||
                    get_element_type(route[static_cast<std::size_t>(i) - 1]) != info.m_preferred_fanin_re_type)
                    continue;
                const DYGR_DELAY d = simulate_path_delay(route, i, false);
                VX_ASSERT_TEXT(d.is_legal(), "delay.is_legal()");
                const int ps = delay_to_ps(d.fall_delay);
                // Equal picosecond values are accepted, since truncation can make two close
                // positions look the same. A lower one is not stored.
                if (ps >= top) {
                    delay[static_cast<std::size_t>(p)] = d;
                    top = ps;
                } else {
                    rising = false;
                }
            }
            for (int p = 0; p <= length; ++p) {
                if (!delay[static_cast<std::size_t>(p)].is_legal()) continue;
                const std::pair<int16_t, int16_t> key(w, static_cast<int16_t>(p));
                // Each class is visited once, so a key already there would mean that two curves
                // are written into one.
                VX_ASSERT_TEXT(m_wire_pos_delay_map.find(key) == m_wire_pos_delay_map.end(),
                               "m_wire_pos_delay_map.find (wire_class_pos_pair) == m_wire_pos_delay_map.end()");
                m_wire_pos_delay_map[key] = delay[static_cast<std::size_t>(p)];
            }
            const DYGR_DELAY full = delay[static_cast<std::size_t>(length)];
            // A class with a falling curve or no far-end delay keeps the positions stored above
            // but stays out of the type's average, which needs the far end as its divisor.
            if (!rising || !full.is_legal()) continue;
            // The class counts with the number of its nodes, so a common class shapes the average
            // more than a rare one.
            const float weight = static_cast<float>(wire_class->num_nodes);
            for (int p = 0; p <= length && p <= rep; ++p) {
                DYGR_DELAY d = delay[static_cast<std::size_t>(p)];
                if (!d.is_legal()) continue;
                // The curve is used for its shape: each position becomes a fraction of the far-end
                // delay, applied to the type's average. With 60 ps at a position, 80 ps at the end
                // and an average of 100 ps, the position gives 75 ps. Rise and fall are scaled
                // apart.
                d.rise_delay = d.rise_delay / full.rise_delay * info.m_average_representative_delay.rise_delay;
                d.fall_delay = d.fall_delay / full.fall_delay * info.m_average_representative_delay.fall_delay;
                d *= weight;
                sums[static_cast<std::size_t>(p)] += d;
                counts[static_cast<std::size_t>(p)] += wire_class->num_nodes;
            }
        }
        for (int p = 0; p <= rep; ++p) {
            // Positions at which no class had a load get no entry, so the division below has a
            // positive count.
            if (counts[static_cast<std::size_t>(p)] <= 0) continue;
            const PARTIAL_WIRE_KEY key(t, static_cast<int16_t>(p));
            VX_ASSERT_TEXT(stats.find(key) == stats.end(),
                           "partial_wire_stats.find(partial_wire) == partial_wire_stats.end()");
            DYGR_DELAY mean = sums[static_cast<std::size_t>(p)];
            mean /= static_cast<float>(counts[static_cast<std::size_t>(p)]);
            // The mean is complete here, so it is stored as a single sample; the caller divides by
            // that 1 and skips entries with a count of 0 or less.
            stats[key] = std::make_pair(mean, 1);
        }
    }
    // Handed over once, after all the wire types have added their curves.
    m_delays->set_wire_pos_delay_map(m_wire_pos_delay_map);
}
