// The stages of one sampling pass, run one by one on a builder whose setup
// has run, and the pass state they read.
#pragma once

#include <cstdint>
#include <vector>

#include "dygr_fitter_delay_info_builder.h"

struct DYGR_BUILDER_STAGE_ACCESS {
    using BUILDER = DYGR_FITTER_DELAY_INFO_BUILDER;
    static void wire_types(BUILDER& b) { b.assign_wire_types(); }
    static void periphery(BUILDER& b) { b.sample_periphery_switch_delays(); }
    static void lumped_pairs(BUILDER& b, BUILDER::SWITCH_MAP& map) { b.add_lumped_switch_pairs(map); }
    static void special(BUILDER& b) { b.sample_special_re_to_re_switches(); }
    static void classify(BUILDER& b) { b.classify_switch_sampling_types(); }
    static void annotate(BUILDER& b, BUILDER::WCID_SWITCH_MAP& wcid, BUILDER::GID_SWITCH_MAP& gid,
                         BUILDER::SWITCH_MAP& re_pair, BUILDER::WC_SWITCH_DELAY_SUMS& sums) {
        b.annotate_switch_delays(wcid, gid, re_pair, sums);
    }
    static void clear_sampled_routes(BUILDER& b) { b.m_sampled_routes.clear(); }
    // The setting the pass samples; a later setting marks the first one done.
    static void set_setting(BUILDER& b, int setting) {
        b.m_current_sampling_power_mode = static_cast<CDB_PWR_TILE_SETTING_ENUM>(setting);
        b.m_first_power_setting_done = setting != 0;
    }
    static void set_num_general_routes(BUILDER& b, int n) { b.m_num_general_routes_sampled = n; }
    static std::vector<VTL_BOOL_VECTOR>& periphery_conn_matrix(BUILDER& b) { return b.m_periphery_conn_matrix; }
    // The wire-class stage up to its chip sweep, as the pass runs it: the run's
    // tables afresh, the sampling tables in the first setting, the switches
    // taken from the routes sampled so far.
    static void wire_class_routes(BUILDER& b, BUILDER::WCID_SWITCH_MAP& wcid, BUILDER::SWITCH_MAP& re_pair,
                                  BUILDER::WC_SWITCH_DELAY_SUMS& sums) {
        const bool first = !b.m_first_power_setting_done;
        b.m_wc_run = BUILDER::WC_SWITCH_RUN();
        b.m_wc_run.partial = b.m_base_family == DEV_FAMILY_CORVASH ? !first : first;
        if (first) b.init_wire_class_sampling_tables();
        b.sample_wire_class_switches_from_routes(wcid, re_pair, sums);
    }
    // The chip sweep alone, counting afresh (no FDI cache replayed).
    static void wire_class_sweep(BUILDER& b, const BUILDER::SWITCH_MAP& re_pair, BUILDER::WC_SWITCH_DELAY_SUMS& sums) {
        b.m_wc_run.swept = true;
        b.m_wc_run.wcid_switch_count.clear();
        b.m_wc_run.wcid_switch_conn.clear();
        b.sweep_wire_class_switches(re_pair, sums);
    }
    static BUILDER::WC_SWITCH_RUN& wc_run(BUILDER& b) { return b.m_wc_run; }
    // The sweep's walks one way from the given gids, taken in their order
    // from no walk known, as a sweep keeps them.
    static std::vector<uint32_t> sweep_walks(BUILDER& b, bool fanins, const std::vector<unsigned>& gids) {
        std::vector<uint32_t>& walks = fanins ? b.m_sweep_fanin_walks : b.m_sweep_fanout_walks;
        walks.assign(b.m_vector_route_elements_ptr->size(), 0);
        std::vector<uint32_t> out;
        for (unsigned g : gids) out.push_back(b.sweep_walk(g, fanins));
        std::vector<uint32_t>().swap(walks);
        return out;
    }
    // The element of a type the periphery stage's index by place finds at (x, y, index).
    static unsigned element_at(const BUILDER& b, DEV_ELEMENT_ENUM type, int x, int y, int index) {
        return BUILDER::find_element_at(b.make_element_place_index(type), x, y, index);
    }
};
