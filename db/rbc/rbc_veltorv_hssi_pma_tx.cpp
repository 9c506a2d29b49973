// The transmitter driver getters of Veltor V: the legal levels of the main,
// first post, pre and second post taps under the driver's electrical test,
// the levels of the three-tap `att` driver, and the `att` driver switches
// that a tap level enables.
#include "rbc_getters_auto.h"
#include "rbc_hssi_pma_tx.h"

namespace {

// The level getters pass this string to rbc_pma_tx_push_legal_levels; the switch getters have no
// use for it.
constexpr const char* k_source = "db/rbc/rbc_veltorv_hssi_pma_tx";

// Each entry pairs a step with a level count, and the count is an exclusive bound: the main tap
// takes levels 0 to 63, and the check functions below answer OUTSIDE from 64 up.
const RBC_PMA_TX_TAP_STEP k_main_tap = {0.0002, 64};
const RBC_PMA_TX_TAP_STEP k_first_post_tap = {0.0002, 32};
const RBC_PMA_TX_TAP_STEP k_pre_tap = {0.0002, 16};
const RBC_PMA_TX_TAP_STEP k_second_post_tap = {0.0002, 16};
// The step of 0.002 makes the strength key rise by 20 a level in att_push_switch_enable, so levels
// 0 to 5 give keys 0, 20, 40, 60, 80 and 100, one for each row of the switch table. A change of
// step or count has to keep that match.
const RBC_PMA_TX_TAP_STEP k_att_main_tap = {0.002, 6};
// With a step of 0.0002 the key rises by only 2 a level, so several levels share a row: level 10
// gives key 20 and takes row 20, level 11 gives 22 and takes row 40, and the top level 31 gives 62
// and takes row 80.
const RBC_PMA_TX_TAP_STEP k_att_post_tap = {0.0002, 32};
const RBC_PMA_TX_TAP_STEP k_att_pre_tap = {0.0002, 32};

// The termination resistance in ohms, by termination selector 0 to 3.
const double k_termination_ohms[] = {150.0, 120.0, 100.0, 85.0};
// Derived from the array, so the bound tested before the lookup follows when a resistance is added
// or removed.
constexpr uint32_t k_termination_count = sizeof(k_termination_ohms) / sizeof(k_termination_ohms[0]);

// The levels the getters ask first.
constexpr uint32_t k_main_tap_first = 50;
constexpr uint32_t k_att_main_tap_first = 3;
constexpr uint32_t k_att_post_tap_first = 5;

// The flows the `att` getters act in.
constexpr int32_t k_att_level_flow = 2;
// Differs from the level flow, so no `att` getter answers in both: the level getters return false
// in flow 3 and the switch getters in flow 2.
constexpr int32_t k_att_switch_flow = 3;

// The driver switches to enable, by strength key (the first column, the
// first row whose key is at least the tap's) and column selector; -1 where
// the combination is not allowed. The columns are stored for the selectors
// 7, 6, 5, 4, 3, 2, 1, 0 (k_switch_columns).
const int32_t att_driver_switch_count_table[6][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {20, 1, 1, 1, 1, 1, 1, 2, 2},
    {40, 1, 2, 2, 2, 2, 2, 4, -1},
    {60, 2, 2, 2, 3, -1, -1, -1, -1},
    {80, 2, 3, 4, -1, -1, -1, -1, -1},
    {100, 3, 4, -1, -1, -1, -1, -1, -1},
};
// Position c here belongs to row[1 + c] of the table, so selector 7 reads row[1] and selector 0
// reads row[8]. Reordering one without the other would pair selectors with the wrong counts.
const uint32_t k_switch_columns[8] = {7, 6, 5, 4, 3, 2, 1, 0};

// Takes tap strengths, not levels, and turns them into two products with the resistance, which are
// then tested together. For 100 ohms, main 0.01, first post 0.002 and the other taps zero, the
// swing is 100 * (0.0005 + 0.01) = 1.05 and the difference is 100 * 0.008 = 0.8.
bool driver_is_legal(const BIG_TIME& data_rate, double resistance, double main, double first_post, double pre,
                     double second_post) {
    // The three emphasis taps count for a quarter here but in full in the difference below. The
    // grouping fixes the order of the floating-point operations; another order may round
    // differently and change the answer for a level right at a limit.
    const double swing = resistance * (((first_post + pre) + second_post) * 0.25 + main);
    const double difference = resistance * (((main - pre) - first_post) - second_post);
    // Only the last limit depends on the data rate: 0.165 for a fast rate, 0.1 otherwise.
    return rbc_pma_tx_swing_is_legal(swing, difference, 1.4, rbc_pma_tx_rate_is_fast(data_rate) ? 0.165 : 0.1);
}

// Turns four levels and a termination selector into one of three answers, keeping arguments that
// are out of range (OUTSIDE) apart from a combination that fails the electrical test (FAILED).
RBC_DRIVER_LEVEL_CHECK check_driver_levels(BIG_TIME data_rate, uint32_t termination, uint32_t main,
                                           uint32_t first_post, uint32_t pre, uint32_t second_post) {
    // Must come before the lookup below, since termination indexes k_termination_ohms. The
    // arguments are unsigned, so a negative value cast by a getter arrives as a huge number and is
    // caught here too.
    if (main >= k_main_tap.level_count || first_post >= k_first_post_tap.level_count ||
        pre >= k_pre_tap.level_count || second_post >= k_second_post_tap.level_count ||
        termination >= k_termination_count)
        return RBC_DRIVER_LEVELS_OUTSIDE;
    return driver_is_legal(data_rate, k_termination_ohms[termination], rbc_pma_tx_strength(k_main_tap, main),
                           rbc_pma_tx_strength(k_first_post_tap, first_post), rbc_pma_tx_strength(k_pre_tap, pre),
                           rbc_pma_tx_strength(k_second_post_tap, second_post))
               ? RBC_DRIVER_LEVELS_LEGAL
               : RBC_DRIVER_LEVELS_FAILED;
}

bool att_driver_is_legal(double main, double post, double pre) {
    return rbc_pma_tx_swing_is_legal((main + post) + pre, (main - post) - pre, 0.012, 0.00165);
}

RBC_DRIVER_LEVEL_CHECK att_check_driver_levels(uint32_t main, uint32_t post, uint32_t pre) {
    if (main >= k_att_main_tap.level_count || post >= k_att_post_tap.level_count || pre >= k_att_pre_tap.level_count)
        return RBC_DRIVER_LEVELS_OUTSIDE;
    return att_driver_is_legal(rbc_pma_tx_strength(k_att_main_tap, main), rbc_pma_tx_strength(k_att_post_tap, post),
                               rbc_pma_tx_strength(k_att_pre_tap, pre))
               ? RBC_DRIVER_LEVELS_LEGAL
               : RBC_DRIVER_LEVELS_FAILED;
}

// The switch state of one driver switch of a tap at a level: the switches
// are enabled from switch 0 up to the table's count. A combination the table
// does not allow answers true with nothing appended for switch 0 and false
// for the others.
template <class ELEMENT>
bool att_push_switch_enable(const RBC_PMA_TX_TAP_STEP& tap, uint32_t level, uint32_t column_select,
                            uint32_t switch_index, uint32_t switch_count, RBC_LEGAL_VALUES<ELEMENT>* legal_values) {
    // The key is the strength in units of 1/10000, which is the scale of the table's first column:
    // main level 3 gives 30000 * 0.002 = 60.
    const double scaled = static_cast<double>(level * 10000u) * tap.step;
    const uint32_t key = static_cast<uint32_t>(static_cast<int64_t>(scaled));
    // Stays -1 when the key is above the last row: main level 6 would give key 120, past 100.
    int32_t count = -1;
    // The search stops at the first row that is large enough, so the rows must stay in ascending
    // order of their keys.
    for (const auto& row : att_driver_switch_count_table)
        if (static_cast<uint32_t>(row[0]) >= key) {
            // A row was found; 0 holds unless a column matches the selector.
            count = 0;
            for (int c = 0; c < 8; ++c)
                if (k_switch_columns[c] == column_select) count = row[1 + c];
            break;
        }
    // A selector above 7 has no column and means no switch enabled, even when no row matched; 0 is
    // then appended for the switch.
    if (column_select > 7) count = 0;
    // The cast turns -1 into 4294967295, so this one comparison refuses both a forbidden
    // combination and a count larger than the tap has switches. Post level 30 with selector 4
    // reads 3 from row 60 and is refused with two switches, while main level 3 with the same
    // selector passes with four.
    if (static_cast<uint32_t>(count) > switch_count) return switch_index == 0;
    // With a count of 3, switches 0, 1 and 2 get 1 and switch 3 gets 0.
    legal_values->push_back(static_cast<ELEMENT>(switch_index < static_cast<uint32_t>(count) ? 1 : 0));
    return true;
}

// The level or switch of a getter of the `att` driver in its own flow only.
bool in_flow(RBCGEN_FLOW_TYPE_ENUM flow, int32_t wanted) { return static_cast<int32_t>(flow) == wanted; }

// A template because each switch getter has its own parameter record type; the records need only
// share the member names read here.
template <class RULE_VALUES, class LEGAL>
bool att_switch(RBCGEN_FLOW_TYPE_ENUM flow, const RULE_VALUES* v, const RBC_RULE_FLAGS* flags,
                const RBC_PMA_TX_TAP_STEP& tap, uint32_t switch_index, uint32_t switch_count, LEGAL* legal_values) {
    // The validity bytes are tested before the level and selector are read; a failed test returns
    // false with nothing appended.
    if (!in_flow(flow, k_att_switch_flow) || rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(v->is_tap_level_valid) ||
        !rbc_byte_is_set(v->is_column_select_valid))
        return false;
    return att_push_switch_enable(tap, static_cast<uint32_t>(v->tap_level), static_cast<uint32_t>(v->column_select),
                                  switch_index, switch_count, legal_values);
}

}  // namespace

// flatten: the level checks are expanded into each body, as the loop of one getter.
#define RBC_PMA_TX_GETTER(name)                                                                                   \
    __attribute__((flatten)) bool name##_rule::body(RBCGEN_FLOW_TYPE_ENUM flow, const name##_rule::RBC_PARAM_VALUES* param_values,        \
                           const name##_rule::RBC_ACF_VALUES*, const name##_rule::RBC_CONNECT_STATES*,            \
                           const RBC_RULE_FLAGS* flags, name##_rule::LEGAL_VALUES* legal_values)

// ---- the four taps -------------------------------------------------------------

RBC_PMA_TX_GETTER(rbc_get_check_pm_tx_vod_switching_ctrl_main_tap_veltorv_hssi_config_legal_values) {
    (void)flow;
    const auto* v = param_values;
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(v->is_termination_select_valid) ||
        !rbc_byte_is_set(v->is_data_rate_valid))
        return false;
    const uint32_t termination = static_cast<uint32_t>(v->termination_select);
    // The other three taps are held at level 0, so a main level is judged on its own. The later
    // getters take the levels already chosen and fill in one more tap each.
    return rbc_pma_tx_push_legal_levels(
        k_main_tap.level_count, true, k_main_tap_first,
        [&](uint32_t level) { return check_driver_levels(v->data_rate, termination, level, 0, 0, 0); }, legal_values,
        k_source);
}

RBC_PMA_TX_GETTER(rbc_get_check_pm_tx_pre_emp_switching_ctrl_1st_post_tap_veltorv_hssi_config_legal_values) {
    (void)flow;
    const auto* v = param_values;
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(v->is_termination_select_valid) ||
        !rbc_byte_is_set(v->is_main_tap_level_valid) || !rbc_byte_is_set(v->is_data_rate_valid))
        return false;
    const uint32_t termination = static_cast<uint32_t>(v->termination_select);
    const uint32_t main = static_cast<uint32_t>(v->main_tap_level);
    // Main is now a fixed input, while pre and second post are still 0.
    return rbc_pma_tx_push_legal_levels(
        k_first_post_tap.level_count, false, 0,
        [&](uint32_t level) { return check_driver_levels(v->data_rate, termination, main, level, 0, 0); },
        legal_values, k_source);
}

RBC_PMA_TX_GETTER(rbc_get_check_pm_tx_pre_emp_switching_ctrl_pre_tap_veltorv_hssi_config_legal_values) {
    (void)flow;
    const auto* v = param_values;
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(v->is_termination_select_valid) ||
        !rbc_byte_is_set(v->is_main_tap_level_valid) || !rbc_byte_is_set(v->is_first_post_tap_level_valid) ||
        !rbc_byte_is_set(v->is_data_rate_valid))
        return false;
    const uint32_t termination = static_cast<uint32_t>(v->termination_select);
    const uint32_t main = static_cast<uint32_t>(v->main_tap_level);
    const uint32_t first_post = static_cast<uint32_t>(v->first_post_tap_level);
    // A level listed here is legal only for the given main and first post levels, with second post
    // at 0.
    return rbc_pma_tx_push_legal_levels(
        k_pre_tap.level_count, false, 0,
        [&](uint32_t level) { return check_driver_levels(v->data_rate, termination, main, first_post, level, 0); },
        legal_values, k_source);
}

RBC_PMA_TX_GETTER(rbc_get_check_pm_tx_pre_emp_switching_ctrl_2nd_post_tap_veltorv_hssi_config_legal_values) {
    (void)flow;
    const auto* v = param_values;
    if (rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(v->is_termination_select_valid) ||
        !rbc_byte_is_set(v->is_main_tap_level_valid) || !rbc_byte_is_set(v->is_first_post_tap_level_valid) ||
        !rbc_byte_is_set(v->is_pre_tap_level_valid) || !rbc_byte_is_set(v->is_data_rate_valid))
        return false;
    const uint32_t termination = static_cast<uint32_t>(v->termination_select);
    const uint32_t main = static_cast<uint32_t>(v->main_tap_level);
    const uint32_t first_post = static_cast<uint32_t>(v->first_post_tap_level);
    const uint32_t pre = static_cast<uint32_t>(v->pre_tap_level);
    // The last tap of the chain: the test now sees all four real levels, so the answer holds for
    // the complete setting.
    return rbc_pma_tx_push_legal_levels(
        k_second_post_tap.level_count, false, 0,
        [&](uint32_t level) { return check_driver_levels(v->data_rate, termination, main, first_post, pre, level); },
        legal_values, k_source);
}

// ---- the `att` driver levels (flow 2) --------------------------------------------

RBC_PMA_TX_GETTER(rbc_get_check_pm_tx_att_vod_switching_ctrl_main_tap_veltorv_hssi_config_legal_values) {
    (void)param_values;
    // No parameter is read, so the list depends on the flow and flag 0 alone.
    if (!in_flow(flow, k_att_level_flow) || rbc_flag_is_set(flags, 0)) return false;
    return rbc_pma_tx_push_legal_levels(
        k_att_main_tap.level_count, true, k_att_main_tap_first,
        [&](uint32_t level) { return att_check_driver_levels(level, 0, 0); }, legal_values, k_source);
}

RBC_PMA_TX_GETTER(rbc_get_check_pm_tx_att_pre_emp_ctrl_post_tap_level_veltorv_hssi_config_legal_values) {
    const auto* v = param_values;
    if (!in_flow(flow, k_att_level_flow) || rbc_flag_is_set(flags, 0) || !rbc_byte_is_set(v->is_att_main_tap_level_valid))
        return false;
    const uint32_t main = static_cast<uint32_t>(v->att_main_tap_level);
    // Pre is held at 0 here; the pre tap getter below tests it against the chosen main and post
    // levels.
    return rbc_pma_tx_push_legal_levels(
        k_att_post_tap.level_count, true, k_att_post_tap_first,
        [&](uint32_t level) { return att_check_driver_levels(main, level, 0); }, legal_values, k_source);
}

RBC_PMA_TX_GETTER(rbc_get_check_pm_tx_att_pre_emp_switching_ctrl_pre_tap_veltorv_hssi_config_legal_values) {
    const auto* v = param_values;
    if (!in_flow(flow, k_att_level_flow) || rbc_flag_is_set(flags, 0) ||
        !rbc_byte_is_set(v->is_att_main_tap_level_valid) || !rbc_byte_is_set(v->is_att_post_tap_level_valid))
        return false;
    const uint32_t main = static_cast<uint32_t>(v->att_main_tap_level);
    const uint32_t post = static_cast<uint32_t>(v->att_post_tap_level);
    return rbc_pma_tx_push_legal_levels(
        k_att_pre_tap.level_count, false, 0, [&](uint32_t level) { return att_check_driver_levels(main, post, level); },
        legal_values, k_source);
}

// ---- the `att` driver switches (flow 3) --------------------------------------------

#define RBC_PMA_TX_SWITCH_GETTER(name, tap, index, count) \
    RBC_PMA_TX_GETTER(name) { return att_switch(flow, param_values, flags, tap, index, count, legal_values); }

// The last two arguments are the switch index and the number of switches of the tap. The getters
// of one tap must agree on that number, or they would judge the same combination differently: post
// level 31 with selector 6 needs 3 switches and is refused with 2.
RBC_PMA_TX_SWITCH_GETTER(rbc_get_check_pm_tx_att_main_driver_switch_en_0_veltorv_hssi_config_legal_values,
                         k_att_main_tap, 0, 4)
RBC_PMA_TX_SWITCH_GETTER(rbc_get_check_pm_tx_att_main_driver_switch_en_1_veltorv_hssi_config_legal_values,
                         k_att_main_tap, 1, 4)
RBC_PMA_TX_SWITCH_GETTER(rbc_get_check_pm_tx_att_main_driver_switch_en_2_veltorv_hssi_config_legal_values,
                         k_att_main_tap, 2, 4)
RBC_PMA_TX_SWITCH_GETTER(rbc_get_check_pm_tx_att_main_driver_switch_en_3_veltorv_hssi_config_legal_values,
                         k_att_main_tap, 3, 4)
RBC_PMA_TX_SWITCH_GETTER(rbc_get_check_pm_tx_att_post_driver_switch_en_0_veltorv_hssi_config_legal_values,
                         k_att_post_tap, 0, 2)
RBC_PMA_TX_SWITCH_GETTER(rbc_get_check_pm_tx_att_post_driver_switch_en_1_veltorv_hssi_config_legal_values,
                         k_att_post_tap, 1, 2)
RBC_PMA_TX_SWITCH_GETTER(rbc_get_check_pm_tx_att_pre_driver_switch_en_0_veltorv_hssi_config_legal_values,
                         k_att_pre_tap, 0, 2)
RBC_PMA_TX_SWITCH_GETTER(rbc_get_check_pm_tx_att_pre_driver_switch_en_1_veltorv_hssi_config_legal_values,
                         k_att_pre_tap, 1, 2)
