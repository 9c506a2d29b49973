// The Elmore model of the rcmodeler stand-in.
#include "rcmodeler.h"

#include <unordered_map>
#include <utility>

#include "dev_device.h"
#include "dev_die_info.h"
#include "diagpost.h"
#include "dygr_delay.h"
#include "familyhelper.h"
#include "routinggraph.h"
#include "spiceengine.h"

namespace {

const DYGR_DIE_INFO* current_die() {
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    const DEV_DIE_INFO* die = device ? device->get_die_info() : nullptr;
    return die ? die->cast_to_wrz_die_info() : nullptr;
}

// What the model needs of a routing element.
struct RE_VIEW {
    const DYGR_ROUTE_ELEMENT* re = nullptr;
    const DYGR_ROUTE_TIMING_NODE* tn = nullptr;
};

}  // namespace

double TAPI_ADVANCED_SPICE_RC::switch_delay(int routing_switch) { return 30e-12 + (routing_switch % 17) * 2e-12; }
double TAPI_ADVANCED_SPICE_RC::output_port_delay(int output_port) { return 60e-12 + (output_port % 13) * 4e-12; }
double TAPI_ADVANCED_SPICE_RC::input_port_delay(int input_port) { return 15e-12 + (input_port % 7) * 1e-12; }

TAPI_ADVANCED_SPICE_RC::TAPI_ADVANCED_SPICE_RC(DEV_FAMILY_ENUM family, int, const void*, const void*, int timing_model,
                                               bool, bool)
    : m_family(family),
      m_timing_model(timing_model),
      m_tile_settings(NUM_TILES, static_cast<CDB_PWR_TILE_SETTING_ENUM>(0)) {}

TAPI_ADVANCED_SPICE_RC::~TAPI_ADVANCED_SPICE_RC() = default;

void TAPI_ADVANCED_SPICE_RC::set_pwr_setting_of_tile(int tile, CDB_PWR_TILE_SETTING_ENUM setting) {
    VX_ASSERT_TEXT(tile >= 0 && tile < NUM_TILES, "tile >= 0 && tile < get_num_pwr_setting_tiles()");
    VX_ASSERT_TEXT(setting >= 0 && setting < CDB_PWR_TILE_SETTING_MAX,
                   "setting >= 0 && setting < CDB_PWR_TILE_SETTING_MAX");
    m_tile_settings[static_cast<std::size_t>(tile)] = setting;
}

CDB_PWR_TILE_SETTING_ENUM TAPI_ADVANCED_SPICE_RC::get_pwr_setting_of_tile(int tile) const {
    VX_ASSERT_TEXT(tile >= 0 && tile < NUM_TILES, "tile >= 0 && tile < get_num_pwr_setting_tiles()");
    return m_tile_settings[static_cast<std::size_t>(tile)];
}

void TAPI_ADVANCED_SPICE_RC::annotate_vpr_delay_tree(s_tim_delay_tree_node* root) {
    VX_ASSERT_TEXT(root != nullptr, "delay_tree != NULL");
    const DYGR_DIE_INFO* die = current_die();
    VX_ASSERT_TEXT(die != nullptr && die->get_route_info() && die->get_route_timing_info(),
                   "the RC model needs a current device with a routing graph");
    const DYGR_ROUTE_INFO* routes = die->get_route_info();
    const DYGR_ROUTE_TIMING_INFO* timing = die->get_route_timing_info();
    const DYGR_PLACE_INFO* place = die->get_place_info();
    const NLSPC_ENGINE* engine = NLSPC_ENGINE::get_nlspc_engine(m_timing_model);

    // Nodes in pre-order (parents before children), with an explicit stack.
    std::vector<s_tim_delay_tree_node*> order;
    std::vector<s_tim_delay_tree_node*> stack{root};
    while (!stack.empty()) {
        s_tim_delay_tree_node* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        for (uint32_t i = n->num_children; i-- > 0;) stack.push_back(n->children[i]);
    }
    const std::size_t count = order.size();
    std::vector<RE_VIEW> views(count);
    std::vector<std::size_t> parent(count, count);
    std::vector<double> cdown(count, 0.0), intrinsic(count, 0.0), resistance(count, 0.0), cin(count, 0.0);
    std::vector<int> tile(count, 0);
    std::unordered_map<const s_tim_delay_tree_node*, std::size_t> position;
    position.reserve(count);
    for (std::size_t k = 0; k < count; ++k) position[order[k]] = k;

    for (std::size_t k = 0; k < count; ++k) {
        s_tim_delay_tree_node* n = order[k];
        if (n->u.parent) parent[k] = position.at(n->u.parent);
        if (DYGR_DIE_INFO_BODY::is_router_id(n->gid)) {
            views[k].re = routes->get_route_element(n->gid);
            views[k].tn = timing->get_timing_node(n->gid);
            VX_ASSERT_TEXT(views[k].re && views[k].tn, "the RC model found no routing element of a routing node");
            tile[k] = views[k].re->get_x();
        } else if (place) {
            const DYGR_PLACE_BLOCK* block = place->get_place_block(n->gid);
            tile[k] = block ? block->get_x() : 0;
        }
        tile[k] = ((tile[k] % NUM_TILES) + NUM_TILES) % NUM_TILES;
    }
    // Drivers, resistances and input capacitances.
    for (std::size_t k = 0; k < count; ++k) {
        const s_tim_delay_tree_node* n = order[k];
        const std::size_t p = parent[k];
        if (views[k].re) {
            const DYGR_ROUTE_TIMING_NODE* tn = views[k].tn;
            resistance[k] = static_cast<double>(tn->get_length()) * tn->get_resistance_per_micron();
            cdown[k] = static_cast<double>(tn->get_length()) * tn->get_capacitance_per_micron() * 1e-15;
            int idriver = 0;
            if (p < count && views[p].re) {
                for (int e = 0; e < views[p].re->get_num_edges(); ++e)
                    if (views[p].re->get_fanout_incl_purely_redundant_edges(e) == n->gid) {
                        idriver = views[p].tn->get_load_idriver(e);
                        break;
                    }
                const DEV_ROUTING_SWITCH_ENUM sw = tn->get_driver_type(idriver);
                intrinsic[k] = switch_delay(sw);
                cin[k] = engine->get_input_capacitance_for_driver(sw, 1, 0);
            } else {
                // Driven by a block: its output port.
                intrinsic[k] = output_port_delay(n->oport_type);
                cin[k] = engine->get_input_capacitance_for_driver(tn->get_driver_type(0), 1, 0);
            }
        } else if (p < count) {
            intrinsic[k] = input_port_delay(n->iport_type);
            cin[k] = BLOCK_INPUT_CAPACITANCE;
        }
    }
    // Capacitance below each node: children after parents in pre-order.
    for (std::size_t k = count; k-- > 1;) {
        const std::size_t p = parent[k];
        if (p < count) cdown[p] += cin[k] + cdown[k];
    }
    const double kind_factor = m_timing_model == 1 ? FAST_FACTOR : 1.0;
    std::vector<double> arrival(count, 0.0);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t p = parent[k];
        const double tile_factor = m_tile_settings[static_cast<std::size_t>(tile[k])] == 1 ? LOW_POWER_FACTOR : 1.0;
        const double increment = p < count ? kind_factor * tile_factor * (intrinsic[k] + resistance[k] * cdown[k]) : 0.0;
        arrival[k] = (p < count ? arrival[p] : 0.0) + increment;
        order[k]->rise_delay = static_cast<float>(arrival[k]);
        order[k]->fall_delay = static_cast<float>(arrival[k] * FALL_RATIO);
    }
    (void)m_family;
}
