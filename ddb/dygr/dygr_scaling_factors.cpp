// Scaling factors of the delay-model body: eight tables of [low, high] pairs
// (sums and counts of four kinds) per power setting, route type and corner,
// filled in range mode (extremes) or average mode (derated means).
#include <algorithm>

#include "diagpost.h"
#include "dygr_power_setting.h"
#include "dygr_fitter_delay_info_body.h"
#include "startupopts.h"

namespace {

constexpr int NUM_CORNERS = 4;

bool is_one_of(int family, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), family) != list.end();
}

bool uses_average_mode(int family) {
    return is_one_of(family, {7, 9, 14, 16, 42, 44, 48, 49, 50, 51}) ||
           cfg_is_on("dygr_compute_average_scaling_factors", false);
}

// The derating constants (x1, x2) of a family in average mode.
std::pair<float, float> derating_constants(int family) {
    if (is_one_of(family, {7, 9, 42, 48, 50})) return {0.92f, 0.975f};
    if (is_one_of(family, {14, 16, 44, 49})) return {0.94f, 0.96f};
    if (family == 51) return {0.94f, 0.975f};
    return {1.0f, 1.0f};
}

}  // namespace

DYGR_FITTER_DELAY_INFO_BODY::SCALING_TABLE* DYGR_FITTER_DELAY_INFO_BODY::sum_table(bool fall_based, bool rising) {
    if (fall_based) return rising ? &m_fall_based_rising_scaling_factors_sum : &m_fall_based_falling_scaling_factors_sum;
    return rising ? &m_rise_based_rising_scaling_factors_sum : &m_rise_based_falling_scaling_factors_sum;
}

const DYGR_FITTER_DELAY_INFO_BODY::SCALING_TABLE* DYGR_FITTER_DELAY_INFO_BODY::sum_table(bool fall_based,
                                                                                       bool rising) const {
    return const_cast<DYGR_FITTER_DELAY_INFO_BODY*>(this)->sum_table(fall_based, rising);
}

DYGR_FITTER_DELAY_INFO_BODY::SCALING_TABLE* DYGR_FITTER_DELAY_INFO_BODY::count_table(bool fall_based, bool rising) {
    if (fall_based)
        return rising ? &m_fall_based_rising_scaling_factors_count : &m_fall_based_falling_scaling_factors_count;
    return rising ? &m_rise_based_rising_scaling_factors_count : &m_rise_based_falling_scaling_factors_count;
}

const DYGR_FITTER_DELAY_INFO_BODY::SCALING_TABLE* DYGR_FITTER_DELAY_INFO_BODY::count_table(bool fall_based,
                                                                                         bool rising) const {
    return const_cast<DYGR_FITTER_DELAY_INFO_BODY*>(this)->count_table(fall_based, rising);
}

void DYGR_FITTER_DELAY_INFO_BODY::init_scaling_factors() {
    for (int ifactor = 0; ifactor < 4; ++ifactor) {
        VX_ASSERT_TEXT(ifactor >= 0 && ifactor < 4, "ifactor >= 0 && ifactor < 4");
        bool fall_based = ifactor >= 2;
        bool rising = ifactor % 2 == 0;
        for (SCALING_TABLE* t : {sum_table(fall_based, rising), count_table(fall_based, rising)})
            for (auto& per_setting : *t)
                per_setting.assign(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_MAX,
                                   std::vector<FLOAT_PAIR>(NUM_CORNERS, FLOAT_PAIR(1e30f, 0.0f)));
    }
}

void DYGR_FITTER_DELAY_INFO_BODY::check_cell(const SCALING_TABLE* sum, int setting, int route_type, int corner) const {
    dygr_check_setting(setting);
    VX_ASSERT_TEXT(route_type >= 0 && route_type < (int)(*sum)[setting].size(), "route_type < (int)(*sum).size()");
    VX_ASSERT_TEXT(corner >= 0 && corner < (int)(*sum)[setting][route_type].size(),
                   "corner < (int)(*sum)[route_type].size()");
}

bool DYGR_FITTER_DELAY_INFO_BODY::has_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route_type,
                                                            dat_timing_models corner, bool fall_based,
                                                            CDB_PWR_TILE_SETTING_ENUM setting, bool rising) const {
    const SCALING_TABLE* sum = sum_table(fall_based, rising);
    check_cell(sum, setting, route_type, corner);
    // Every set or updated cell counts at least one sample at both ends; the
    // initial cell (1e30, 0) counts none.
    const FLOAT_PAIR& count = (*count_table(fall_based, rising))[setting][route_type][corner];
    return count.first > 0 && count.second > 0;
}

std::pair<float, float> DYGR_FITTER_DELAY_INFO_BODY::get_delay_scaling_factors(
    DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route_type, dat_timing_models corner, bool fall_based,
    CDB_PWR_TILE_SETTING_ENUM setting, bool rising) const {
    if (!has_delay_scaling_factors(route_type, corner, fall_based, setting, rising)) {
        msg_local_debug("DYGR_FDI", MSG_D_LEVEL_2, "%s",
                         "dygr_fitter_delay_info_body::get_delay_scaling_factors - warning, asked for scaling factor, "
                         "but have no data, returning ILLEGAL_DELAY");
        return {DYGR_DELAY::ILLEGAL_DELAY, 0.0f};
    }
    const FLOAT_PAIR& sum = (*sum_table(fall_based, rising))[setting][route_type][corner];
    const FLOAT_PAIR& count = (*count_table(fall_based, rising))[setting][route_type][corner];
    return {sum.first / count.first, sum.second / count.second};
}

void DYGR_FITTER_DELAY_INFO_BODY::set_delay_scaling_factors(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route_type,
                                                            dat_timing_models corner, bool fall_based, bool rising,
                                                            std::pair<float, float> factors,
                                                            CDB_PWR_TILE_SETTING_ENUM setting) {
    SCALING_TABLE* sum = sum_table(fall_based, rising);
    check_cell(sum, setting, route_type, corner);
    (*sum)[setting][route_type][corner] = factors;
    (*count_table(fall_based, rising))[setting][route_type][corner] = FLOAT_PAIR(1.0f, 1.0f);
}

void DYGR_FITTER_DELAY_INFO_BODY::update_delay_scaling_factors(int route_type, int corner, bool fall_based, bool rising,
                                                               float value, CDB_PWR_TILE_SETTING_ENUM setting) {
    SCALING_TABLE* sum = sum_table(fall_based, rising);
    check_cell(sum, setting, route_type, corner);
    FLOAT_PAIR& cell = (*sum)[setting][route_type][corner];
    if (value < cell.first) cell.first = value;
    if (value > cell.second) cell.second = value;
    (*count_table(fall_based, rising))[setting][route_type][corner] = FLOAT_PAIR(1.0f, 1.0f);
}

void DYGR_FITTER_DELAY_INFO_BODY::update_scaling_factors_with_delays(
    DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE rt, CDB_PWR_TILE_SETTING_ENUM p, const DYGR_DELAY& d,
    const DYGR_DELAY& m, bool risefall) {
    int family = m_internal_family;
    float v = std::min(m.rise_delay, m.fall_delay) / std::max(d.rise_delay, d.fall_delay);
    if (!uses_average_mode(family)) {
        update_delay_scaling_factors(rt, 0, false, true, 1.0f, p);
        if (risefall) {
            update_delay_scaling_factors(rt, 0, false, true, d.fall_delay / d.rise_delay, p);
            update_delay_scaling_factors(rt, 1, false, true, m.rise_delay / d.rise_delay, p);
            update_delay_scaling_factors(rt, 1, false, true, m.fall_delay / d.rise_delay, p);
            update_delay_scaling_factors(rt, 0, true, true, 1.0f, p);
            update_delay_scaling_factors(rt, 0, true, true, d.rise_delay / d.fall_delay, p);
            update_delay_scaling_factors(rt, 1, true, true, m.rise_delay / d.fall_delay, p);
            update_delay_scaling_factors(rt, 1, true, true, m.fall_delay / d.fall_delay, p);
        } else {
            update_delay_scaling_factors(rt, 0, true, true, 1.0f, p);
            update_delay_scaling_factors(rt, 1, false, true, v, p);
            update_delay_scaling_factors(rt, 1, true, true, v, p);
        }
        return;
    }
    if (!risefall) {
        set_delay_scaling_factors(rt, 0, false, true, FLOAT_PAIR(1.0f, 1.0f), p);
        set_delay_scaling_factors(rt, 0, true, true, FLOAT_PAIR(1.0f, 1.0f), p);
        set_delay_scaling_factors(rt, 1, false, true, FLOAT_PAIR(v, v), p);
        set_delay_scaling_factors(rt, 1, true, true, FLOAT_PAIR(v, v), p);
        return;
    }
    std::pair<float, float> x = derating_constants(family);
    float k = 0.0f;
    if (rt == 0)
        k = x.first;
    else if (rt == 1)
        k = 0.25f * x.first + 0.75f * x.second;
    else
        VX_INTERNAL_ERROR("Unexpected scaling factor route type");
    for (int corner = 0; corner < 2; ++corner) {
        const DYGR_DELAY& n = corner == 0 ? d : m;
        const float ratios[4] = {n.rise_delay / d.rise_delay, n.fall_delay / d.rise_delay,
                                 n.rise_delay / d.fall_delay, n.fall_delay / d.fall_delay};
        for (int ifactor = 0; ifactor < 4; ++ifactor) {
            bool fall_based = ifactor >= 2;
            bool rising = ifactor % 2 == 0;
            SCALING_TABLE* sum = sum_table(fall_based, rising);
            check_cell(sum, p, rt, corner);
            FLOAT_PAIR& s = (*sum)[p][rt][corner];
            FLOAT_PAIR& c = (*count_table(fall_based, rising))[p][rt][corner];
            c.second += 1.0f;
            s.second += ratios[ifactor];
            c.first = c.second;
            s.first = k * s.second;
        }
    }
}

void DYGR_FITTER_DELAY_INFO_BODY::add_scaling_factor_computation_data(
    DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_TYPE route_type, CDB_PWR_TILE_SETTING_ENUM setting,
    DYGR_DELAY& delay) {
    VX_ASSERT_TEXT(route_type >= 0 && route_type < DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_MAX,
                   "route_type >= 0 && route_type < DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_MAX");
    dygr_check_setting(setting);
    VX_ASSERT_TEXT(delay.is_legal(), "delay.is_legal()");
    if (m_scaling_factor_computation_data.empty())
        m_scaling_factor_computation_data.assign(DYGR_FITTER_DELAY_INFO::SCALING_FACTOR_ROUTE_MAX,
                                                 std::vector<std::vector<DYGR_DELAY>>(CDB_PWR_TILE_SETTING_MAX));
    m_scaling_factor_computation_data[route_type][setting].push_back(delay);
}
