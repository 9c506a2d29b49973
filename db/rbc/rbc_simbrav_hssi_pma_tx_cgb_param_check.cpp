// The parameter getters of the Simbra V transmit clock generation block: the
// X1 and xN clock-source selectors, the data rate, the serialisation widths,
// the X1 divider.
#include "rbc_getters_auto.h"
#include "rbc_hssi_pma_tx_cgb.h"
#include "rbc_veltorv_hssi_util.h"

namespace {

constexpr const char* k_source = "db/rbc/rbc_simbrav_hssi_pma_tx_cgb_param_check";
constexpr int32_t k_single_source[] = {4, 3, 1, 2, 12, 11, 5, 0, 7, 9, 8, 6};

// The clock record of the data-rate and divider rules from their values [1]..
template <class V>
RBC_QM_CGB_X1_CLOCK_RECORD clock_record(const V* v) {
    RBC_QM_CGB_X1_CLOCK_RECORD r;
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
    return r;
}

// The frequencies of the record's clock; a fault goes to the debug channel.
template <class V>
bool frequencies(const V* v, RBC_LEGAL_VALUES<BIG_TIME>* out, const char* getter) {
    return rbc_cgb_frequencies(clock_record(v), out, getter);
}

}  // namespace

// The single-source list inserted in front (the mode is not consulted); 10
// appended unless value [0] is 5.
bool rbc_get_simbrav_hssi_pma_tx_cgb_x1_clock_source_sel_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid)) return false;
    if (v->d0 != 5) legal_values->push_back(static_cast<CDB_VELTORV_CGB_X1_CLOCK_SOURCE_SEL_ENUM>(10));
    rbc_cgb_insert_front(legal_values, k_single_source);
    return true;
}

// The bonded selectors in front, after 4 and 6 unless value [0] is 10.
bool rbc_get_simbrav_hssi_pma_tx_cgb_xn_clock_source_sel_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid)) return false;
    static constexpr int32_t k_more[] = {4, 6};
    static constexpr int32_t k_front[] = {1, 3, 2, 0, 4, 5};
    if (v->d0 != 10) rbc_cgb_insert_front(legal_values, k_more);
    rbc_cgb_insert_front(legal_values, k_front);
    return true;
}

// The data rate of the one X1 clock divided by value [0]; the answer is
// always false (the value, when there is one, is appended).
bool rbc_get_simbrav_hssi_pma_tx_cgb_data_rate_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid)) return false;
    RBC_LEGAL_VALUES<BIG_TIME> clocks;
    if (frequencies(v, &clocks, "rbc_get_simbrav_hssi_pma_tx_cgb_data_rate_simbrav_hssi_config_legal_values") && clocks.size() == 1) {
        BIG_TIME rate;
        if (rbc_cgb_data_rate(clocks[0], v->d0, &rate)) legal_values->push_back(rate);
    }
    return false;
}

// 1, 2, 4 or 8 when the doubled clock over the data rate is one of them,
// else all four; false with two clocks.
bool rbc_get_simbrav_hssi_pma_tx_cgb_x1_div_m_sel_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid) || !rbc_byte_is_set(v->is_d1_valid) ||
        !rbc_byte_is_set(v->is_d2_valid))
        return false;
    RBC_LEGAL_VALUES<BIG_TIME> clocks;
    if (!frequencies(v, &clocks, "rbc_get_simbrav_hssi_pma_tx_cgb_x1_div_m_sel_simbrav_hssi_config_legal_values") || clocks.size() != 1) return false;
    return rbc_cgb_x1_dividers(clocks[0], v->d0, legal_values);
}

namespace {

// The 8G width (values [0] to [4] needed), then with value [5] true every
// width of the bonded modes as well; `keep_list` adds them also when the
// width was not computed.
template <class V, class C>
bool width_8g(const V* v, const RBC_RULE_FLAGS* flags, C* legal_values, bool keep_list, const char* getter) {
    const bool usable = rbc_cgb_flag_clear(flags) && rbc_byte_is_set(v->is_d0_valid) && rbc_byte_is_set(v->is_d1_valid) &&
                        rbc_byte_is_set(v->is_d2_valid) && rbc_byte_is_set(v->is_d3_valid) &&
                        rbc_byte_is_set(v->is_d4_valid);
    if (!usable && !keep_list) return false;
    bool result = false;
    RBC_LEGAL_VALUES<int32_t> widths;
    if (usable) {
        RBC_CGB_FAULT fault;
        const bool ok =
            rbc_get_cgb_mode_width(v->d3 != 12 && v->d4 != 4, false, v->d1, v->d4, 0, &widths, k_source, &fault);
        if (fault.text != nullptr) return rbc_cgb_answer(ok, fault, getter);
        result = ok;
    }
    legal_values->insert(legal_values->end(), widths.begin(), widths.end());
    if (rbc_byte_is_set(v->d5)) {
        static constexpr int32_t k_all[] = {8, 10, 16, 20, 64, 80};
        legal_values->insert(legal_values->end(), k_all, k_all + 6);
    }
    return result;
}

}  // namespace

bool rbc_get_simbrav_hssi_pma_tx_cgb_mode_8g_single_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return width_8g(v, flags, legal_values, false, "rbc_get_simbrav_hssi_pma_tx_cgb_mode_8g_single_simbrav_hssi_config_legal_values");
}

bool rbc_get_simbrav_hssi_pma_tx_cgb_mode_8g_bonded_simbrav_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    (void)flow;
    return width_8g(v, flags, legal_values, true, "rbc_get_simbrav_hssi_pma_tx_cgb_mode_8g_bonded_simbrav_hssi_config_legal_values");
}
