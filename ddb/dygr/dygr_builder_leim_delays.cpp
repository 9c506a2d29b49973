// The delay builder's measurements at the entry into and the exit from the
// logic cells of a LAB: routes from a LEIM to every type it drives
// implicitly, the extra delay of each LAB data input through its LEIM, and
// the change of the LAB output delay with the cell's output mode.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "dev_basic_info.h"
#include "dev_device.h"
#include "diagpost.h"
#include "dygr_fdi_cache.h"
#include "dygr_fitter_delay_info_body.h"
#include "dygr_fitter_delay_info_builder.h"
#include "dygr_tim_interface.h"
#include "routinggraph.h"

namespace {

// Measures delays around the logic cells of a LAB by asking the timing interface for the same node
// under different port and cell preferences. Those preferences are shared state that outlasts a
// measurement, so the two adjustment samplers reset them when they finish. Both work at one LAB
// found by a fixed scan, and store relative values, not absolute delays, for the current power
// mode. Routes from a LEIM to the ports it drives are simulated separately and can be replayed
// from the cache.
const DEV_BASIC_INFO_INT_DATA_ENUM k_lab_inputs_key = static_cast<DEV_BASIC_INFO_INT_DATA_ENUM>(31);
const int k_first_data_input = 12;  // DB_DATA_A
const int k_register_input = 19;
enum { MODE_SUM = 8, MODE_COMB = 9, MODE_REG = 10 };
const DEV_PHYS_IMPL_ENUM k_any_impl = static_cast<DEV_PHYS_IMPL_ENUM>(0);
const DEV_PHYS_IMPL_ENUM k_lab_impl = static_cast<DEV_PHYS_IMPL_ENUM>(390);

// Subtracts rise from rise and fall from fall, so a result may be negative in one part and
// positive in the other.
DYGR_DELAY minus(const DYGR_DELAY& a, const DYGR_DELAY& b) {
    return DYGR_DELAY(a.rise_delay - b.rise_delay, a.fall_delay - b.fall_delay);
}

}  // namespace

// True for an input count of 4 as well as 6, and false when the device holds no valid value for
// the key. The answer selects the port names, the number of data inputs and the first column
// searched for a LAB.
bool DYGR_FITTER_DELAY_INFO_BUILDER::has_six_input_lab() const {
    VX_ASSERT_TEXT(m_dev_device != nullptr, "m_dev_device != 0");
    const DEV_BASIC_INFO* basic = m_dev_device->get_basic_info();
    VX_ASSERT_TEXT(basic != nullptr, "dev_basic_info != 0");
    if (!basic->is_valid_int_enum(k_lab_inputs_key)) return false;
    const int inputs = basic->get_int_data(k_lab_inputs_key);
    return inputs == 4 || inputs == 6;
}

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_res_implicitly_driven_by_leims() {
    note_call("sample_res_implicitly_driven_by_leims");
    auto sample = [this](const std::vector<unsigned>& route) {
        SAMPLED_ROUTE delays = simulate_route(route);
        add_sampled_route(delays);
    };
    // The cache holds routes and not delays, so a replay simulates each stored path again.
    // Returning here keeps the same routes from being added to the cache a second time.
    if (m_fdi_cache && m_fdi_cache->get_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_LEIMDRIVEN_SWITCH)) {
        for (const DYGR_FDI_CACHE_OBJECT* object : m_fdi_cache->get_objects(DYGR_FDI_CACHE_TYPE_PATH_LEIMDRIVEN_SWITCH)) {
            const DYGR_FDI_PATH* path = object ? object->cast_to_path() : nullptr;
            VX_ASSERT_TEXT(path != nullptr, "path != NULL");
            sample(std::vector<unsigned>(path->get_path().begin(), path->get_path().end()));
        }
        return;
    }
    for (uint32_t t = 1; t < m_is_leim_driven_port_re.size(); ++t) {
        if (!m_is_leim_driven_port_re.test(t)) continue;
        const unsigned leim = m_dygr_route_info->get_global_id(DEV_ELEMENT_LEIM, 0);
        if (leim == DEV_ILLEGAL_GLOBAL_ID)
            VX_INTERNAL_ERROR((std::string("the device has no LEIM routing element to drive ") +
                               dstr_get_debug_string(static_cast<DEV_ELEMENT_ENUM>(t)))
                                  .c_str());
        // Element 0 stands for its whole type on both sides. The port side needs no check because
        // init_block_port_types flags only types that are present.
        const std::vector<unsigned> route{leim, m_dygr_route_info->get_global_id(static_cast<DEV_ELEMENT_ENUM>(t), 0)};
        sample(route);
        if (m_fdi_cache) {
            auto* object = new DYGR_FDI_PATH_LEIMDRIVEN_SWITCH();
            object->set_path(std::vector<uint32_t>(route.begin(), route.end()));
            m_fdi_cache->add_object(object);
        }
    }
    // Marked after the loop, once all routes are in, and also when no type was flagged; a later
    // replay then simply has nothing to simulate.
    if (m_fdi_cache) {
        m_fdi_cache->set_cache_type_loaded(DYGR_FDI_CACHE_TYPE_PATH_LEIMDRIVEN_SWITCH);
        m_fdi_cache->set_data_loaded(true);
    }
}

// Scans column by column and returns the first LAB, so repeated calls on one device agree and the
// measurements share a location. The two outermost positions at the far edges are left out: with
// nx 10 the last column tried is 8. Finding none is an internal error.
unsigned DYGR_FITTER_DELAY_INFO_BUILDER::find_sampling_lab() const {
    const int z = m_arch_use_z_coordinates ? 0 : -1;
    for (int x = has_six_input_lab() ? 6 : 2; x <= m_place_info->get_nx() - 2; ++x)
        for (int y = 2; y <= m_place_info->get_ny() - 2; ++y) {
            const unsigned gid = m_place_info->get_global_id_at(x, y, z);
            const DYGR_PLACE_BLOCK* block = m_place_info->get_place_block(gid);
            if (block && block->get_element_enum() == DEV_ELEMENT_LAB) return gid;
        }
    VX_INTERNAL_ERROR("We could not find a single sampling point, very bad!");
}

// Samples one LAB line twice, first without preferences and then with the given input preferred;
// the difference is the result. The preference is still set on return, so the caller has to reset
// it.
DYGR_DELAY DYGR_FITTER_DELAY_INFO_BUILDER::compute_extra_leim_delay(unsigned lab, int input_code) {
    static const std::map<int, const char*> k_six = {{12, "A"}, {13, "B"}, {14, "DC0"}, {15, "DC1"}, {16, "E0"}, {17, "F0"}};
    static const std::map<int, const char*> k_four = {{12, "A"}, {13, "B"}, {14, "C"}, {15, "D"}};
    const std::map<int, const char*>& names = has_six_input_lab() ? k_six : k_four;
    auto iter = names.find(input_code);
    // Codes outside the chosen map stop here: 12 to 17 are accepted when has_six_input_lab holds,
    // otherwise 12 to 15.
    VX_ASSERT_TEXT(iter != names.end(), "iter != map.end()");
    const std::string port = iter->second;
    const DYGR_ROUTE_BLOCK_INTERFACE* lim = m_dygr_route_info->get_block_interface(0, "LAB");
    VX_ASSERT_TEXT(lim != nullptr, "lim_interface != 0");
    const DYGR_ROUTE_BLOCK_INTERFACE* leim = m_dygr_route_info->get_block_interface(1, "LAB");
    VX_ASSERT_TEXT(leim != nullptr, "leim_interface != 0");
    // The first LAB-line node of the LIM interface connected to a LEIM whose alias names the port.
    const DYGR_ROUTE_BLOCK_INTERFACE::NODE_GROUP& lims = lim->get_node_group(DEV_ELEMENT_LAB_LINE);
    bool found = false;
    std::size_t ilim = 0;
    for (; ilim < lims.size() && !found; ++ilim)
        for (const DYGR_ROUTE_BLOCK_INTERFACE_NODE::CONNECTION& c : lims[ilim].get_connections()) {
            const DYGR_ROUTE_BLOCK_INTERFACE::NODE_GROUP& group = leim->get_node_group(c.get_element_enum());
            VX_ASSERT_TEXT(c.get_index() < group.size(), "lim_interface_node != 0");
            const std::string& alias = group[c.get_index()].get_name();
            if (alias.find(port) != std::string::npos && alias.find("-1") == std::string::npos) {
                found = true;
                break;
            }
        }
    VX_ASSERT_TEXT(found, "found");
    // The loop steps ilim once more after a match before it tests found, so a match at 3 leaves 4
    // and this brings it back to 3.
    --ilim;
    const DYGR_PLACE_BLOCK* block = m_place_info->get_place_block(lab);
    VX_ASSERT_TEXT(block != nullptr, "lab != NULL");
    // The position within the LIM node group serves as the element index of the LAB line at this
    // block's coordinates.
    const unsigned line = m_dygr_route_info->get_body()->get_global_id(DEV_ELEMENT_LAB_LINE, block->get_x(),
                                                                          block->get_y(), 0, static_cast<int>(ilim));
    // Without this, the preference left by the previous input would enter the baseline and distort
    // the difference.
    m_tim_interface_ptr->reset_block_type_preferences();
    DYGR_DELAY base;
    sample_node_delay(base, line, false, false, false, false);
    const DEV_ELEMENT_ENUM cell =
        (m_base_family == 15 || m_base_family == 14 || m_base_family == 44) ? DEV_ELEMENT_LE_COMB : DEV_ELEMENT_LE;
    m_tim_interface_ptr->set_preferred_port_types(cell, static_cast<DB_OUTPUT_PORT_TYPE>(MODE_COMB),
                                                  static_cast<DB_INPUT_PORT_TYPE>(input_code));
    DYGR_DELAY now;
    // Same node and same flags as the baseline, so that the preferred input is all that differs
    // between the samples.
    sample_node_delay(now, line, false, false, false, false);
    VX_ASSERT_TEXT(now.is_legal(), "new_delay.is_legal()");
    const DYGR_DELAY extra = minus(now, base);
    VX_ASSERT_TEXT(extra.is_legal(), "extra_leim_delay.is_legal()");
    return extra;
}

// Only the differences between inputs are kept. The smallest rise and fall are taken off, so rises
// of 30, 10, 25 and 10 are stored as 20, 0, 15 and 0.
void DYGR_FITTER_DELAY_INFO_BUILDER::sample_leim_switch_adjustment_delays() {
    note_call("sample_leim_switch_adjustment_delays");
    const int n = has_six_input_lab() ? 6 : 4;
    const unsigned lab = find_sampling_lab();
    std::vector<DYGR_DELAY> extra;
    for (int k = 0; k < n; ++k) extra.push_back(compute_extra_leim_delay(lab, k_first_data_input + k));
    // Rise and fall have separate minimums, which may belong to different inputs, so no single
    // input need end up with zero for both.
    float min_rise = extra[0].rise_delay, min_fall = extra[0].fall_delay;
    for (const DYGR_DELAY& d : extra) {
        min_rise = std::min(min_rise, d.rise_delay);
        min_fall = std::min(min_fall, d.fall_delay);
    }
    for (int k = 0; k < n; ++k) {
        extra[k] = DYGR_DELAY(extra[k].rise_delay - min_rise, extra[k].fall_delay - min_fall);
        // Stored under the input code, 12 for the first input, and not under the loop index.
        m_delays->set_leim_switch_adjustment_delay(k_first_data_input + k, extra[k], m_current_sampling_power_mode);
    }
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    for (int k = 0; k < n; ++k)
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "LEIM switch additional delay for DB_DATA_%c is (%g,%g)", 'A' + k,
                        static_cast<double>(extra[k].rise_delay), static_cast<double>(extra[k].fall_delay));
    // Clears the preference left by the last input so that later measurements do not inherit it.
    m_tim_interface_ptr->reset_block_type_preferences();
}

void DYGR_FITTER_DELAY_INFO_BUILDER::sample_lab_output_mode_delta_delays() {
    note_call("sample_lab_output_mode_delta_delays");
    const bool six = has_six_input_lab();
    const int base = m_base_family;
    // This is the highest data input code in the matching map of compute_extra_leim_delay.
    const int input = six ? 17 : 15;
    const DYGR_PLACE_BLOCK* block = m_place_info->get_place_block(find_sampling_lab());
    VX_ASSERT_TEXT(block != nullptr, "lab != NULL");
    const DYGR_ROUTE_INFO_BODY* route = m_dygr_route_info->get_body();
    const unsigned at[2] = {route->get_global_id(DEV_ELEMENT_LOCAL, block->get_x(), block->get_y(), 0, 0),
                            route->get_global_id(DEV_ELEMENT_LE_BUFFER, block->get_x(), block->get_y(), 0, 0)};
    // Steers the timing interface to one output mode. Base family 56 needs port types alone; the
    // other supported families also choose source and sink cells, and an unlisted family is an
    // error.
    auto prefer = [this, base, input](int mode) {
        using TIM = DYGR_TIM_INTERFACE;
        auto ports = [this](DEV_ELEMENT_ENUM cell, int out, int in) {
            m_tim_interface_ptr->set_preferred_port_types(cell, static_cast<DB_OUTPUT_PORT_TYPE>(out),
                                                          static_cast<DB_INPUT_PORT_TYPE>(in));
        };
        auto cells = [this](const TIM::SUBBLOCK_TYPE& src, const TIM::SUBBLOCK_TYPE& sink) {
            m_tim_interface_ptr->set_preferred_subblocks(DEV_ELEMENT_LAB, src, sink);
        };
        const TIM::SUBBLOCK_TYPE comb(DEV_ELEMENT_LE_COMB, k_any_impl);
        switch (base) {
        case 56: ports(DEV_ELEMENT_LE, mode, input); return;
        case 6: case 14: case 15: case 42: case 44: case 48: case 50: case 51: break;
        default: VX_INTERNAL_ERROR("Unsupported family!");
        }
        // Both combinational modes run from LE_COMB to LE_COMB and differ only in the output port.
        // Register mode changes the source to a flip-flop type that depends on the family and
        // keeps LE_COMB as the sink.
        if (mode != MODE_REG) {
            cells(comb, comb);
            ports(DEV_ELEMENT_LE_COMB, mode, input);
        } else if (base == 6 || base == 15) {
            cells(TIM::SUBBLOCK_TYPE(DEV_ELEMENT_LE_FF, k_any_impl), comb);
            ports(DEV_ELEMENT_LE_FF, MODE_REG, k_register_input);
        } else {
            cells(TIM::SUBBLOCK_TYPE(DEV_ELEMENT_FF, k_lab_impl), comb);
            ports(DEV_ELEMENT_FF, MODE_REG, k_register_input);
        }
    };
    // The illegal value marks a mode that was not sampled. When has_six_input_lab is false, SUM
    // keeps it and is passed over by the scaling, the storing and the message.
    std::map<int, DYGR_DELAY> result{{MODE_COMB, DYGR_DELAY::ILLEGAL_DYGR_DELAY},
                                     {MODE_REG, DYGR_DELAY::ILLEGAL_DYGR_DELAY},
                                     {MODE_SUM, DYGR_DELAY::ILLEGAL_DYGR_DELAY}};
    std::vector<int> modes{MODE_COMB, MODE_REG};
    if (six) modes.push_back(MODE_SUM);
    for (int mode : modes) {
        DYGR_DELAY total(0.0f, 0.0f);
        for (unsigned gid : at) {
            // Set before every sample, so neither node depends on what the previous one left
            // behind.
            prefer(mode);
            DYGR_DELAY d;
            sample_node_delay(d, gid, false, false, false, false);
            VX_ASSERT_TEXT(d.is_legal(), "delay.is_legal()");
            total += d;
        }
        result[mode] = total;
    }
    // A copy is needed because the loop below overwrites the map in key order: COMB (9) becomes
    // zero before REG (10) is reached, and REG would then be compared with zero.
    const DYGR_DELAY comb = result[MODE_COMB];
    // Each total sums two nodes, so halving gives the mean change per node: totals of 200 for COMB
    // and 260 for REG yield 0 and 30. A mode faster than COMB gets a negative value.
    for (auto& r : result)
        if (r.second.is_legal()) r.second = DYGR_DELAY(0.5f * (r.second.rise_delay - comb.rise_delay),
                                                       0.5f * (r.second.fall_delay - comb.fall_delay));
    m_delays->set_lab_output_mode_delta_delay(MODE_COMB, result[MODE_COMB], m_current_sampling_power_mode);
    m_delays->set_lab_output_mode_delta_delay(MODE_REG, result[MODE_REG], m_current_sampling_power_mode);
    if (six) m_delays->set_lab_output_mode_delta_delay(MODE_SUM, result[MODE_SUM], m_current_sampling_power_mode);
    msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s", "");
    const std::pair<int, const char*> names[] = {{MODE_COMB, "COMB"}, {MODE_REG, "REG"}, {MODE_SUM, "SUM"}};
    for (const auto& m : names)
        if (result[m.first].is_legal())
            msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "LAB output port delay for mode %s is (%g,%g)", m.second,
                            static_cast<double>(result[m.first].rise_delay),
                            static_cast<double>(result[m.first].fall_delay));
    m_tim_interface_ptr->reset_block_type_preferences();
}
