// The delay builder's route experiments: a route described by the element
// types of its steps, adapted to the device and searched depth first along
// the routing graph's fanouts, from every element of its first type.
#include <cstdlib>
#include <string>
#include <vector>

#include "diagpost.h"
#include "dygr_fitter_delay_info_builder.h"
#include "routinggraph.h"

namespace {

const int k_open = -1;
const uint32_t k_num_switch_types = 426;

}  // namespace

void DYGR_FITTER_DELAY_INFO_BUILDER::ROUTE_EXPERIMENT::reset() {
    m_name = "UNKNOWN";
    std::vector<DEV_ELEMENT_ENUM>().swap(m_route_elements);
    m_forbidden_switches.resize(0);
    m_forbidden_switches.resize(k_num_switch_types, false);
    m_full_length_element = DEV_ELEMENT_MAX;
    m_offset_x = m_offset_y = 0;
    m_idx_start = m_idx_end = k_open;
    m_start_x = m_start_y = k_open;
    m_check_offset = false;
    m_check_lab_at_end = false;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::ROUTE_EXPERIMENT::add_step(DEV_ELEMENT_ENUM type, bool mark) {
    if (mark) {
        const int index = static_cast<int>(m_route_elements.size());
        if (m_idx_start == k_open) {
            m_idx_start = index;
        } else {
            VX_ASSERT_TEXT(m_idx_end == k_open, "m_idx_end == OPEN");
            m_idx_end = index;
        }
    }
    m_route_elements.push_back(type);
}

void DYGR_FITTER_DELAY_INFO_BUILDER::ROUTE_EXPERIMENT::add_wire_step(DEV_ELEMENT_ENUM type, bool mark) {
    if (!m_has_wire_mux) {
        add_step(type, mark);
        return;
    }
    const bool start_open = m_idx_start == k_open;
    add_step(DEV_ELEMENT_WIRE_MUX, mark && start_open);
    add_step(type, mark && !start_open);
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::prepare_route_experiment(ROUTE_EXPERIMENT& exp) const {
    VX_ASSERT_TEXT(exp.m_idx_start >= 0, "exp.m_idx_start >= 0");
    VX_ASSERT_TEXT(exp.m_idx_end != k_open && exp.m_idx_end < static_cast<int>(exp.m_route_elements.size()),
                   "exp.m_idx_end != OPEN && exp.m_idx_end < static_cast<int>(exp.m_route_elements.size())");
    const int base = m_base_family;
    if (base == 6 || base == 51 || base == 50 || base == 42) {
        exp.m_forbidden_switches.set(DEV_ROUTING_SWITCH_FDIM_SEG4H);
        exp.m_forbidden_switches.set(DEV_ROUTING_SWITCH_FDIM_SEG4V);
        exp.m_forbidden_switches.set(DEV_ROUTING_SWITCH_LIM_SNEAK);
    }
    const int nx = m_place_info->get_nx(), ny = m_place_info->get_ny();
    // An offset that no route inside the grid can have is dropped, unless a full-length wire fixes the route.
    if (exp.m_full_length_element == DEV_ELEMENT_MAX && (std::abs(exp.m_offset_x) >= nx - 2 || std::abs(exp.m_offset_y) >= ny - 2)) {
        exp.m_check_offset = false;
        exp.m_offset_x = exp.m_offset_y = 0;
    }
    for (DEV_ELEMENT_ENUM type : exp.m_route_elements)
        if (m_dygr_route_info->get_num_element(type) == 0) return false;
    return true;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::run_route_experiment(int max_candidates, bool distinct_only) {
    ROUTE_EXPERIMENT* exp = m_current_route_experiment;
    VX_ASSERT_TEXT(exp != nullptr, "m_current_route_experiment != 0");
    VX_ASSERT_TEXT(exp->m_route_elements.size() > 0, "exp->m_route_elements.size() > 0");
    VX_ASSERT_TEXT(m_temp_route.size() == exp->m_route_elements.size(), "m_temp_route.size() == exp->m_route_elements.size()");
    const DEV_ELEMENT_ENUM first = exp->m_route_elements[0];
    const unsigned n = m_dygr_route_info->get_num_element(first);
    const int nx = m_place_info->get_nx(), ny = m_place_info->get_ny();
    for (int sweep = 0; sweep < 2; ++sweep) {
        const bool relaxed = sweep == 1;
        int tried = 0;
        int last_x = -1, last_y = -1;
        for (unsigned k = 0; k < n; ++k) {
            const unsigned gid = m_dygr_route_info->get_global_id(first, k);
            const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
            const int x = re.get_x(), y = re.get_y();
            if (exp->m_check_lab_at_end && exp->m_check_offset &&
                (x + exp->m_offset_x < 1 || x + exp->m_offset_x > nx - 2 || y + exp->m_offset_y < 1 ||
                 y + exp->m_offset_y > ny - 2))
                continue;
            exp->m_start_x = x;
            exp->m_start_y = y;
            if (search_route_experiment(gid, 0, relaxed)) return true;
            if (!distinct_only || x != last_x || y != last_y) {
                last_x = x;
                last_y = y;
                ++tried;
            }
            if (tried > max_candidates) break;
        }
    }
    return false;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::search_route_experiment(unsigned gid, int s, bool relaxed) {
    ROUTE_EXPERIMENT* exp = m_current_route_experiment;
    VX_ASSERT_TEXT(exp != nullptr, "m_current_route_experiment != 0");
    const int m = static_cast<int>(exp->m_route_elements.size());
    const DYGR_ROUTE_ELEMENT& re = get_route_element(gid);
    const DEV_ELEMENT_ENUM type = re.get_element_enum();
    if (type != exp->m_route_elements[s]) return false;
    if (!relaxed && s >= exp->m_idx_start && s <= exp->m_idx_end && !is_element_valid_for_sampling(gid)) return false;
    if (type == exp->m_full_length_element) {
        const int row = element_row_of(type);
        if (row == k_open || re.get_length() != m_element_info[row].m_representative_length) return false;
    }
    if (s < m - 1) {
        for (int e = 0; e < re.get_first_purely_redundant_edge(); ++e) {
            const unsigned t = re.get_fanout_incl_purely_redundant_edges(e);
            const int driver = edge_driver_type(gid, re, e);
            if (driver >= 0 && static_cast<uint32_t>(driver) < exp->m_forbidden_switches.size() &&
                exp->m_forbidden_switches.test(static_cast<uint32_t>(driver)))
                continue;
            if (search_route_experiment(t, s + 1, relaxed)) {
                m_temp_route[s] = gid;
                return true;
            }
        }
        return false;
    }
    if (exp->m_check_lab_at_end && !has_lab_at_location(re.get_x(), re.get_y())) return false;
    if (exp->m_check_offset &&
        (re.get_x() != exp->m_start_x + exp->m_offset_x || re.get_y() != exp->m_start_y + exp->m_offset_y))
        return false;
    m_temp_route[s] = gid;
    return true;
}

bool DYGR_FITTER_DELAY_INFO_BUILDER::has_lab_at_location(int x, int y) const {
    const int z = m_arch_use_z_coordinates ? 0 : -1;
    const DYGR_PLACE_BLOCK* block = m_place_info->get_place_block(m_place_info->get_global_id_at(x, y, z));
    return block && block->get_element_enum() == DEV_ELEMENT_LAB;
}
