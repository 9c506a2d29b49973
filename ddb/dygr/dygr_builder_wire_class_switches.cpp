// The delay builder's groundwork for wire-class switches: the driver point of
// every wire of a type with length, the element types that may drive or be
// driven by a wire-class switch, where on a driving wire a switch sits, and
// the table of switch delays by id.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "diagpost.h"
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
