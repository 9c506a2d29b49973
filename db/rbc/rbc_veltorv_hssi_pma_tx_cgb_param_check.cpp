// The parameter getters of the Veltor V transmit clock generation block: the
// X1 and xN clock-source selectors, the data rate, the serialisation widths,
// the X1 divider and the auto-negotiation flag (shared with Simbra V).
#include "rbc_getters_auto.h"
#include "rbc_hssi_pma_tx_cgb.h"
#include "rbc_veltorv_hssi_util.h"

namespace {

constexpr const char* k_source = "db/rbc/rbc_veltorv_hssi_pma_tx_cgb_param_check";
constexpr int32_t k_single_source[] = {4, 3, 1, 2, 12, 11, 5, 0, 7, 9, 8, 6};
constexpr int32_t k_dual_source[] = {25, 27, 26, 21, 24, 23, 22, 17, 20, 19, 18, 48, 47,
                                     50, 49, 44, 43, 46, 45, 40, 42, 41, 13, 16, 15, 14};

// The clock record of the data-rate and divider rules from their values [1]..
template <class V>
RBC_CGB_X1_CLOCK_RECORD clock_record(const V* v) {
    RBC_CGB_X1_CLOCK_RECORD r;
    r.x1_sel = v->d1;
    r.aux = v->d2;
    r.mode_a = v->d3;
    r.mode_b = v->d4;
    r.frequencies[0] = v->d5;
    r.frequencies[1] = v->d6;
    r.frequencies[2] = v->d7;
    r.frequencies[3] = v->d8;
    r.frequencies[4] = v->d9;
    r.frequencies[5] = v->d10;
    r.frequencies[6] = v->d11;
    r.frequencies[7] = v->d12;
    r.frequencies[8] = v->d13;
    r.frequencies[9] = v->d14;
    r.frequencies[10] = v->d15;
    r.frequencies[11] = v->d16;
    r.frequencies[12] = v->d17;
    r.frequencies[13] = v->d18;
    r.frequencies[14] = v->d19;
    r.frequencies[15] = v->d20;
    r.frequencies[16] = v->d21;
    r.frequencies[17] = v->d22;
    r.frequencies[18] = v->d23;
    r.frequencies[19] = v->d24;
    r.frequencies[20] = v->d25;
    r.frequencies[21] = v->d26;
    r.frequencies[22] = v->d27;
    r.frequencies[23] = v->d28;
    r.valid[0] = rbc_byte_is_set(v->is_d1_valid);
    r.valid[1] = rbc_byte_is_set(v->is_d2_valid);
    r.valid[2] = rbc_byte_is_set(v->is_d3_valid);
    r.valid[3] = rbc_byte_is_set(v->is_d4_valid);
    r.valid[4] = rbc_byte_is_set(v->is_d5_valid);
    r.valid[5] = rbc_byte_is_set(v->is_d6_valid);
    r.valid[6] = rbc_byte_is_set(v->is_d7_valid);
    r.valid[7] = rbc_byte_is_set(v->is_d8_valid);
    r.valid[8] = rbc_byte_is_set(v->is_d9_valid);
    r.valid[9] = rbc_byte_is_set(v->is_d10_valid);
    r.valid[10] = rbc_byte_is_set(v->is_d11_valid);
    r.valid[11] = rbc_byte_is_set(v->is_d12_valid);
    r.valid[12] = rbc_byte_is_set(v->is_d13_valid);
    r.valid[13] = rbc_byte_is_set(v->is_d14_valid);
    r.valid[14] = rbc_byte_is_set(v->is_d15_valid);
    r.valid[15] = rbc_byte_is_set(v->is_d16_valid);
    r.valid[16] = rbc_byte_is_set(v->is_d17_valid);
    r.valid[17] = rbc_byte_is_set(v->is_d18_valid);
    r.valid[18] = rbc_byte_is_set(v->is_d19_valid);
    r.valid[19] = rbc_byte_is_set(v->is_d20_valid);
    r.valid[20] = rbc_byte_is_set(v->is_d21_valid);
    r.valid[21] = rbc_byte_is_set(v->is_d22_valid);
    r.valid[22] = rbc_byte_is_set(v->is_d23_valid);
    r.valid[23] = rbc_byte_is_set(v->is_d24_valid);
    r.valid[24] = rbc_byte_is_set(v->is_d25_valid);
    r.valid[25] = rbc_byte_is_set(v->is_d26_valid);
    r.valid[26] = rbc_byte_is_set(v->is_d27_valid);
    r.valid[27] = rbc_byte_is_set(v->is_d28_valid);
    return r;
}

// The frequencies of the record's clock; a fault goes to the debug channel.
template <class V>
bool frequencies(const V* v, RBC_LEGAL_VALUES<BIG_TIME>* out, const char* getter) {
    return rbc_cgb_frequencies(clock_record(v), out, getter);
}

}  // namespace

// The dual-source list when the mode switches between two clocks, else the
// single-source list, inserted in front; 10 appended unless value [0] is 5.
bool rbc_get_veltorv_hssi_pma_tx_cgb_x1_clock_source_sel_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid)) return false;
    const int32_t mode = rbc_select_valid_value(rbc_byte_is_set(v->is_d1_valid), rbc_byte_is_set(v->is_d2_valid),
                                                v->d1, v->d2);
    if (v->d0 != 5) legal_values->push_back(static_cast<CDB_VELTORV_CGB_X1_CLOCK_SOURCE_SEL_ENUM>(10));
    if (mode == 1 || mode == 10)
        rbc_cgb_insert_front(legal_values, k_dual_source);
    else
        rbc_cgb_insert_front(legal_values, k_single_source);
    return true;
}

// The bonded selectors in front, after 4 and 6 unless value [0] is 10.
bool rbc_get_veltorv_hssi_pma_tx_cgb_xn_clock_source_sel_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid)) return false;
    static constexpr int32_t k_more[] = {4, 6};
    static constexpr int32_t k_front[] = {1, 3, 2, 0};
    if (v->d0 != 10) rbc_cgb_insert_front(legal_values, k_more);
    rbc_cgb_insert_front(legal_values, k_front);
    return true;
}

// The data rate of the one X1 clock divided by value [0]; the answer is
// always false (the value, when there is one, is appended).
bool rbc_get_veltorv_hssi_pma_tx_cgb_data_rate_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    if (static_cast<int32_t>(flow) < 2 || !rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid)) return false;
    RBC_LEGAL_VALUES<BIG_TIME> clocks;
    if (frequencies(v, &clocks, "rbc_get_veltorv_hssi_pma_tx_cgb_data_rate_veltorv_hssi_config_legal_values") && clocks.size() == 1) {
        BIG_TIME rate;
        if (rbc_cgb_data_rate(clocks[0], v->d0, &rate)) legal_values->push_back(rate);
    }
    return false;
}

// 1, 2, 4 or 8 when the doubled clock over the data rate is one of them,
// else all four; false with two clocks.
bool rbc_get_veltorv_hssi_pma_tx_cgb_x1_div_m_sel_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid) || !rbc_byte_is_set(v->is_d1_valid) ||
        !rbc_byte_is_set(v->is_d2_valid))
        return false;
    RBC_LEGAL_VALUES<BIG_TIME> clocks;
    if (!frequencies(v, &clocks, "rbc_get_veltorv_hssi_pma_tx_cgb_x1_div_m_sel_veltorv_hssi_config_legal_values") || clocks.size() != 1) return false;
    return rbc_cgb_x1_dividers(clocks[0], v->d0, legal_values);
}

namespace {

template <class V>
bool all_valid(const V* v) {
    return rbc_byte_is_set(v->is_d0_valid) && rbc_byte_is_set(v->is_d1_valid) && rbc_byte_is_set(v->is_d2_valid) &&
           rbc_byte_is_set(v->is_d3_valid) && rbc_byte_is_set(v->is_d4_valid) && rbc_byte_is_set(v->is_d5_valid);
}

}  // namespace

// The 8G width of the code in value [4] (value [5] 0 selects this mode).
bool rbc_get_veltorv_hssi_pma_tx_cgb_mode_8g_bonded_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !all_valid(v) || v->d5 != 0) return false;
    RBC_CGB_FAULT fault;
    RBC_LEGAL_VALUES<int32_t> widths;
    const bool ok = rbc_get_cgb_mode_width(v->d3 != 12 && v->d4 != 4, false, v->d1, v->d4, 0, &widths, k_source,
                                           &fault);
    if (!rbc_cgb_answer(ok, fault, "rbc_get_veltorv_hssi_pma_tx_cgb_mode_8g_bonded_veltorv_hssi_config_legal_values")) return false;
    legal_values->insert(legal_values->end(), widths.begin(), widths.end());
    return true;
}

// The 10G width of the code in value [3] (value [5] 2 selects this mode).
bool rbc_get_veltorv_hssi_pma_tx_cgb_mode_10g_bonded_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !all_valid(v) || v->d5 != 2) return false;
    RBC_CGB_FAULT fault;
    RBC_LEGAL_VALUES<int32_t> widths;
    const bool ok = rbc_get_cgb_mode_width(false, v->d4 != 14, v->d1, 0, v->d3, &widths, k_source, &fault);
    if (!rbc_cgb_answer(ok, fault, "rbc_get_veltorv_hssi_pma_tx_cgb_mode_10g_bonded_veltorv_hssi_config_legal_values")) return false;
    legal_values->insert(legal_values->end(), widths.begin(), widths.end());
    return true;
}

// True when the mode (value [1]) switches between two clocks (1 or 10).
bool rbc_get_veltorv_hssi_pma_tx_cgb_mode_auto_negotiation_bonded_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid) || !rbc_byte_is_set(v->is_d1_valid)) return false;
    legal_values->push_back(v->d1 == 1 || v->d1 == 10);
    return true;
}
