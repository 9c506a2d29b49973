// The Elmore model of the rcmodeler stand-in.
#include "rcmodeler.h"

#include <utility>

#include "diagpost.h"
#include "dygr_delay.h"
#include "routinggraph.h"
#include "spiceengine.h"

// Delays are in seconds and come from the number's remainder: switch 20 gives 20 % 17 = 3, so 30
// ps + 3 * 2 ps = 36 ps.
double TAPI_ADVANCED_SPICE_RC::switch_delay(int routing_switch) { return 30e-12 + (routing_switch % 17) * 2e-12; }
double TAPI_ADVANCED_SPICE_RC::output_port_delay(int output_port) { return 60e-12 + (output_port % 13) * 4e-12; }
double TAPI_ADVANCED_SPICE_RC::input_port_delay(int input_port) { return 15e-12 + (input_port % 7) * 1e-12; }

// Unnamed parameters are ignored. Every tile starts at setting 0, which annotation scales by 1.0,
// and the die stays null until set_die_info, so annotating before that call fails its assertion.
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
    const DYGR_DIE_INFO* die = m_die;
    // Placement is not part of this check: without it block nodes simply stay on tile 0.
    VX_ASSERT_TEXT(die != nullptr && die->get_route_info() && die->get_route_timing_info(),
                   "the RC model was handed no die with a routing graph");
    const DYGR_ROUTE_INFO* routes = die->get_route_info();
    const DYGR_ROUTE_TIMING_INFO* timing = die->get_route_timing_info();
    const DYGR_PLACE_INFO* place = die->get_place_info();
    const NLSPC_ENGINE* engine = NLSPC_ENGINE::get_nlspc_engine(m_timing_model);

    // Nodes in pre-order (parents before children) with their parents' places, with an explicit stack.
    SCRATCH& w = m_scratch;
    // Clearing keeps the tables' capacity for the next tree. They belong to the model, so one
    // model can annotate only one tree at a time.
    w.order.clear();
    w.parent.clear();
    w.stack.clear();
    w.stack.emplace_back(root, static_cast<std::size_t>(-1));
    while (!w.stack.empty()) {
        const std::pair<s_tim_delay_tree_node*, std::size_t> top = w.stack.back();
        w.stack.pop_back();
        const std::size_t here = w.order.size();
        w.order.push_back(top.first);
        w.parent.push_back(top.second);
        // Children are pushed last to first so that they pop in their own order. A root A with
        // children B and C, where B has child D, gives order A, B, D, C and parents none, 0, 1, 0.
        for (uint32_t i = top.first->num_children; i-- > 0;) w.stack.emplace_back(top.first->children[i], here);
    }
    std::vector<s_tim_delay_tree_node*>& order = w.order;
    std::vector<std::size_t>& parent = w.parent;
    const std::size_t count = order.size();
    // The root's marker becomes count once the walk has fixed it, so p < count means "has a
    // parent" below.
    for (std::size_t& p : parent)
        if (p == static_cast<std::size_t>(-1)) p = count;
    // The tables still hold the previous tree's values, and the loops below skip some entries, so
    // each one is reset here.
    w.views.assign(count, RE_VIEW_DATA());
    w.cdown.assign(count, 0.0);
    w.intrinsic.assign(count, 0.0);
    w.resistance.assign(count, 0.0);
    w.cin.assign(count, 0.0);
    w.tile.assign(count, 0);
    std::vector<RE_VIEW_DATA>& views = w.views;
    std::vector<double>& cdown = w.cdown;
    std::vector<double>& intrinsic = w.intrinsic;
    std::vector<double>& resistance = w.resistance;
    std::vector<double>& cin = w.cin;
    std::vector<int>& tile = w.tile;

    for (std::size_t k = 0; k < count; ++k) {
        s_tim_delay_tree_node* n = order[k];
        if (DYGR_DIE_INFO_BODY::is_router_id(n->gid)) {
            views[k].re = routes->get_route_element(n->gid);
            views[k].tn = timing->get_timing_node(n->gid);
            VX_ASSERT_TEXT(views[k].re && views[k].tn, "the RC model found no routing element of a routing node");
            tile[k] = views[k].re->get_x();
        } else if (place) {
            const DYGR_PLACE_BLOCK* block = place->get_place_block(n->gid);
            tile[k] = block ? block->get_x() : 0;
        }
        // The second modulo brings a negative column into range: -3 % 8 is -3, plus 8 gives tile
        // 5; column 19 gives tile 3.
        tile[k] = ((tile[k] % NUM_TILES) + NUM_TILES) % NUM_TILES;
    }
    // Drivers, resistances and input capacitances.
    for (std::size_t k = 0; k < count; ++k) {
        const s_tim_delay_tree_node* n = order[k];
        const std::size_t p = parent[k];
        if (views[k].re) {
            const DYGR_ROUTE_TIMING_NODE* tn = views[k].tn;
            resistance[k] = static_cast<double>(tn->get_length()) * tn->get_resistance_per_micron();
            // This starts as the wire's own capacitance; the load of the children is added in the
            // reverse pass.
            cdown[k] = static_cast<double>(tn->get_length()) * tn->get_capacitance_per_micron() * 1e-15;
            int idriver = 0;
            // A routing node at the root has no parent and takes the else branch too, so its stage
            // starts from an output port delay.
            if (p < count && views[p].re) {
                for (int e = 0; e < views[p].re->get_num_edges(); ++e)
                    if (views[p].re->get_fanout_incl_purely_redundant_edges(e) == n->gid) {
                        // The first matching edge decides which driver feeds this node; if none
                        // matches, driver 0 is used.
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
            // A block at the root skips this and keeps zeros, so its stage is 0.
            intrinsic[k] = input_port_delay(n->iport_type);
            cin[k] = BLOCK_INPUT_CAPACITANCE;
        }
    }
    // Capacitance below each node: children after parents in pre-order.
    for (std::size_t k = count; k-- > 1;) {
        // Going backwards, a node's own sum is complete before it is passed up. A wire of 10 fF
        // feeding two blocks of 2 fF each ends at 14 fF. The root has nowhere to pass its sum, so
        // the loop stops at 1.
        const std::size_t p = parent[k];
        if (p < count) cdown[p] += cin[k] + cdown[k];
    }
    // A routing node's stage: its driver and its wire charging all capacitance below it. A node's
    // arrival is the time the signal reaches its driver, so the stage lies between the node and
    // its children, and a node that drives more load delays everything after it. A block under a
    // routing node adds its input port to its own arrival.
    const double kind_factor = m_timing_model == 1 ? FAST_FACTOR : 1.0;
    w.arrival.assign(count, 0.0);
    std::vector<double>& arrival = w.arrival;
    w.stage.assign(count, 0.0);
    std::vector<double>& stage = w.stage;
    for (std::size_t k = 0; k < count; ++k) {
        const double tile_factor = m_tile_settings[static_cast<std::size_t>(tile[k])] == 1 ? LOW_POWER_FACTOR : 1.0;
        // The full wire resistance sees the whole load, its own wire included: 36 ps + 500 ohm *
        // 14 fF = 43 ps, or 34.4 ps with the fast factor.
        stage[k] = kind_factor * tile_factor * (intrinsic[k] + resistance[k] * cdown[k]);
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t p = parent[k];
        // Pre-order means the parent's arrival is already final. Under a root block a routing node
        // arrives at 0; if its stage is 43 ps, a block below it with a 17 ps input port arrives at
        // 60 ps. A parent block adds no stage here, since its own arrival already includes it.
        if (p < count) arrival[k] = arrival[p] + (views[p].re ? stage[p] : 0.0) + (views[k].re ? 0.0 : stage[k]);
        order[k]->rise_delay = static_cast<float>(arrival[k]);
        order[k]->fall_delay = static_cast<float>(arrival[k] * FALL_RATIO);
    }
    (void)m_family;
}
