// The transmitter driver getters of Simbra V: the legal levels of the main
// tap and of the first post tap under the driver's electrical test.
#include "rbc_getters_auto.h"
#include "rbc_hssi_pma_tx.h"

namespace {

// Finds which levels of a driver tap pass the electrical test at a given data rate. Each getter
// checks its flag and inputs, then hands rbc_pma_tx_push_legal_levels a callback that varies one
// tap and holds the other fixed. The callback goes through check_driver_levels, which rejects
// levels out of range before turning them into strengths for driver_is_legal.
constexpr const char* k_source = "db/rbc/rbc_simbrav_hssi_pma_tx";

// The step is 0.0002 rounded to single precision, then widened.
const RBC_PMA_TX_TAP_STEP k_main_tap = {static_cast<double>(0.0002f), 64};
// The count is exclusive: post-tap levels run from 0 to 31, main-tap levels from 0 to 63.
const RBC_PMA_TX_TAP_STEP k_post_tap = {static_cast<double>(0.0002f), 32};

// The level the main-tap getter asks first.
constexpr uint32_t k_main_tap_first = 10;

bool driver_is_legal(const BIG_TIME& data_rate, double main_strength, double post_strength) {
    const double swing = main_strength + post_strength;
    // Negative when the post tap is stronger than the main tap. Strengths 0.006 and 0.002 give a
    // swing of 0.008 and a difference of 0.004.
    const double difference = main_strength - post_strength;
    // The last bound depends on the rate: 0.00165 for a fast one, 0.001 otherwise.
    return rbc_pma_tx_swing_is_legal(swing, difference, 0.012, rbc_pma_tx_rate_is_fast(data_rate) ? 0.00165 : 0.001);
}

RBC_DRIVER_LEVEL_CHECK check_driver_levels(BIG_TIME data_rate, uint32_t main_level, uint32_t post_level) {
    if (main_level >= k_main_tap.level_count || post_level >= k_post_tap.level_count) return RBC_DRIVER_LEVELS_OUTSIDE;
    return driver_is_legal(data_rate, rbc_pma_tx_strength(k_main_tap, main_level),
                           rbc_pma_tx_strength(k_post_tap, post_level))
               ? RBC_DRIVER_LEVELS_LEGAL
               : RBC_DRIVER_LEVELS_FAILED;
}

}  // namespace

namespace rbc_get_check_pm_tx_vod_switching_ctrl_main_tap_simbrav_hssi_config_legal_values_rule {

__attribute__((flatten)) bool body(RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* param_values, const RBC_ACF_VALUES*,
          const RBC_CONNECT_STATES*, const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(param_values->is_data_rate_valid)) return false;
    const BIG_TIME& rate = param_values->data_rate;
    // The main tap is judged with the post tap held at level 0, so a level accepted here can still
    // fail with a higher post level.
    return rbc_pma_tx_push_legal_levels(
        k_main_tap.level_count, true, k_main_tap_first,
        [&](uint32_t level) { return check_driver_levels(rate, level, 0); }, legal_values, k_source);
}

}  // namespace rbc_get_check_pm_tx_vod_switching_ctrl_main_tap_simbrav_hssi_config_legal_values_rule

namespace rbc_get_check_pm_tx_pre_emp_switching_ctrl_1st_post_tap_simbrav_hssi_config_legal_values_rule {

__attribute__((flatten)) bool body(RBCGEN_FLOW_TYPE_ENUM, const RBC_PARAM_VALUES* param_values, const RBC_ACF_VALUES*,
          const RBC_CONNECT_STATES*, const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(param_values->is_main_tap_level_valid) ||
        !rbc_byte_is_set(param_values->is_data_rate_valid))
        return false;
    const BIG_TIME& rate = param_values->data_rate;
    // A negative level wraps to a large unsigned value, so check_driver_levels reports it as
    // outside instead of computing a strength from it.
    const uint32_t main_level = static_cast<uint32_t>(param_values->main_tap_level);
    return rbc_pma_tx_push_legal_levels(
        k_post_tap.level_count, false, 0, [&](uint32_t level) { return check_driver_levels(rate, main_level, level); },
        legal_values, k_source);
}

}  // namespace rbc_get_check_pm_tx_pre_emp_switching_ctrl_1st_post_tap_simbrav_hssi_config_legal_values_rule
