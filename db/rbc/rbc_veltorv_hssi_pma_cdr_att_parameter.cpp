// The getters of the ATT clock and data recovery of Veltor V written by hand
// (the fixed lists are generated from h/data/rbc/rbc_veltorv_cdr_att_getters.tsv):
// the bandwidth preset getter, and the frequency, counter, divider and
// bandwidth getters that check their inputs and hand them to the PLL
// searches with the PLL type of the ATT CDR.
#include "rbc_cdr_pll_frame.h"
#include "rbc_getters_auto.h"
#include "rbc_veltorv_hssi_util.h"

namespace {

// The assignment value HIGH of the bandwidth preset.
constexpr int32_t k_preset_high = 61;

}  // namespace

// 140 when the bandwidth preset is HIGH, else 320; the value is appended
// whatever the flags and the flow say.
bool rbc_get_veltorv_hssi_pma_cdr_att_pd_bw_ctrl_veltorv_hssi_config_legal_values_rule::body(
    RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES*, const RBC_ACF_VALUES* acf_values, const RBC_CONNECT_STATES*,
    const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values) {
    const bool ok = !rbc_flag_is_set(flags, 0) && !rbc_flag_is_set(flags, 1);
    const RBC_ACF_VALUE& preset = acf_values->values[0];
    legal_values->push_back(rbc_byte_is_set(preset.is_valid) && preset.value == k_preset_high ? 140 : 320);
    return ok && rbc_is_supported_flow_type(flow);
}

namespace {

constexpr RBC_HSSI_PLL_TYPE k_att = 3;

// A time value of a record is usable when valid, above zero and a frequency
// or a data rate whose double still counts (a bare count has no frequency to
// derive, and no record value may end the process).
bool usable(bool valid, const BIG_TIME& t) {
    const int32_t unit = static_cast<int32_t>(t.get_time_unit());
    const bool rate_or_frequency = (unit >= 7 && unit <= 10) || (unit >= 12 && unit <= 14);
    return rbc_is_positive_value(valid, t) && rate_or_frequency && t.get_time_value() <= INT64_MAX / 2 &&
           rbc_check_time_value(&t);
}

// The CDR frequency in MHz of a usable time value (a data rate is halved).
BIG_TIME cdr_frequency(const BIG_TIME& t) {
    BIG_TIME f;
    rbc_convert_frequency_data_rate(&t, BIG_TIME::MEGAHERTZ, &f);
    return f;
}

bool flags_clear(const RBC_RULE_FLAGS* flags) { return !rbc_flag_is_set(flags, 0) && !rbc_flag_is_set(flags, 1); }

// The inputs of the two bandwidth getters; false when the preset cannot be
// cast (reported on the debug channel).
template <class V, class A>
bool bandwidth_inputs(const V* v, const A* acf, bool* run, BIG_TIME* cdr, BIG_TIME* vco, int32_t* preset) {
    *run = usable(rbc_byte_is_set(v->is_time_value_valid), v->time_value) &&
           rbc_byte_is_set(v->is_counter_m_valid) && rbc_byte_is_set(v->is_counter_l_valid);
    if (!*run) return true;
    *cdr = cdr_frequency(v->time_value);
    // The VCO frequency takes no part in the settings; one that does not fit stays without value.
    const int64_t count = cdr->get_time_value();
    const int64_t l = static_cast<int64_t>(v->counter_l);
    if (l == 0 || (count <= INT64_MAX / (l < 0 ? -l : l) && count >= -(INT64_MAX / (l < 0 ? -l : l))))
        *vco = *cdr * l;
    return rbc_pll_frame::cast_bandwidth_preset(acf->values[0], preset);
}

}  // namespace

#define RBC_ATT_GETTER(part)                                                                                        \
    bool rbc_get_veltorv_hssi_pma_cdr_att_##part##_veltorv_hssi_config_legal_values_rule::body(                     \
        RBCGEN_FLOW_TYPE_ENUM flow,                                                                                 \
        const rbc_get_veltorv_hssi_pma_cdr_att_##part##_veltorv_hssi_config_legal_values_rule::RBC_PARAM_VALUES* v, \
        const rbc_get_veltorv_hssi_pma_cdr_att_##part##_veltorv_hssi_config_legal_values_rule::RBC_ACF_VALUES* acf, \
        const rbc_get_veltorv_hssi_pma_cdr_att_##part##_veltorv_hssi_config_legal_values_rule::RBC_CONNECT_STATES*, \
        const RBC_RULE_FLAGS* flags,                                                                                \
        rbc_get_veltorv_hssi_pma_cdr_att_##part##_veltorv_hssi_config_legal_values_rule::LEGAL_VALUES* out)

RBC_ATT_GETTER(reference_clock_frequency) {
    (void)acf;
    bool ok = flags_clear(flags);
    const bool use = usable(rbc_byte_is_set(v->is_time_value_valid), v->time_value);
    const BIG_TIME cdr = use ? cdr_frequency(v->time_value) : BIG_TIME();
    ok &= rbc_get_supported_reference_clock_frequencies(use, cdr, k_att, false, out, false, 0);
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_ATT_GETTER(output_clock_frequency) {
    (void)acf;
    bool ok = flags_clear(flags);
    const bool use = usable(rbc_byte_is_set(v->is_time_value_valid), v->time_value);
    ok &= rbc_get_supported_output_clock_frequencies(use, v->time_value, k_att, false, out, true, true);
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_ATT_GETTER(ref_clk_div) {
    (void)acf;
    bool ok = flags_clear(flags);
    if (usable(rbc_byte_is_set(v->is_reference_valid), v->reference) &&
        usable(rbc_byte_is_set(v->is_time_value_valid), v->time_value)) {
        const BIG_TIME cdr = cdr_frequency(v->time_value);
        ok &= rbc_get_supported_n_counters(&v->reference, &cdr, k_att, false, out, false, 0);
    }
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_ATT_GETTER(m_counter) {
    (void)acf;
    bool ok = flags_clear(flags);
    if (usable(rbc_byte_is_set(v->is_reference_valid), v->reference) &&
        usable(rbc_byte_is_set(v->is_time_value_valid), v->time_value) && rbc_byte_is_set(v->is_counter_a_valid) &&
        rbc_byte_is_set(v->is_counter_b_valid)) {
        const BIG_TIME cdr = cdr_frequency(v->time_value);
        ok &= rbc_get_supported_m_counters(&v->reference, &cdr, k_att, v->counter_a, v->counter_b, false, 0, out,
                                           false, 0);
    }
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_ATT_GETTER(pfd_l_counter) {
    (void)acf;
    bool ok = flags_clear(flags);
    if (usable(rbc_byte_is_set(v->is_reference_valid), v->reference) &&
        usable(rbc_byte_is_set(v->is_time_value_valid), v->time_value) && rbc_byte_is_set(v->is_counter_a_valid) &&
        rbc_byte_is_set(v->is_counter_b_valid)) {
        const BIG_TIME cdr = cdr_frequency(v->time_value);
        ok &= rbc_get_supported_pfd_l_counters(&v->reference, &cdr, k_att, v->counter_a, false, out);
    }
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_ATT_GETTER(pd_l_counter) {
    (void)acf;
    bool ok = flags_clear(flags);
    if (usable(rbc_byte_is_set(v->is_reference_valid), v->reference) &&
        usable(rbc_byte_is_set(v->is_time_value_valid), v->time_value) && rbc_byte_is_set(v->is_counter_a_valid) &&
        rbc_byte_is_set(v->is_counter_b_valid) && rbc_byte_is_set(v->is_counter_c_valid)) {
        const BIG_TIME cdr = cdr_frequency(v->time_value);
        ok &= rbc_get_supported_pd_l_counters(&v->reference, &cdr, k_att, v->counter_a, v->counter_b, v->counter_c,
                                              false, 0, out);
    }
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_ATT_GETTER(clklow_fref_to_ppm_div_sel) {
    (void)acf;
    const bool ok = flags_clear(flags);
    if (ok && usable(rbc_byte_is_set(v->is_reference_valid), v->reference) && rbc_byte_is_set(v->is_divisor_valid))
        rbc_get_ppm_divider_candidates(k_att, &v->reference, v->divisor, out);
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_ATT_GETTER(pfd_bw_ctrl) {
    const RBC_HSSI_FAMILY_CLASS family_class = rbc_get_hssi_family_class();
    bool ok = flags_clear(flags);
    bool run = false;
    BIG_TIME cdr, vco;
    int32_t preset = 0;
    if (!bandwidth_inputs(v, acf, &run, &cdr, &vco, &preset)) return false;
    if (run) {
        const BIG_TIME zero_a("0 Mhz", true), zero_b("0 Mhz", true);
        const RBC_ACF_VALUE& p = acf->values[0];
        const RBC_ACF_VALUE& second = acf->values[1];
        ok &= rbc_get_loop_filter_resistor_settings(&cdr, &vco, &zero_a, &zero_b, k_att, v->counter_m, v->counter_l,
                                                    rbc_byte_is_set(p.is_valid), preset,
                                                    rbc_byte_is_set(second.is_valid), second.value, out, family_class);
    }
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_ATT_GETTER(pfd_charge_pump_current_ctrl) {
    const RBC_HSSI_FAMILY_CLASS family_class = rbc_get_hssi_family_class();
    bool ok = flags_clear(flags);
    bool run = false;
    BIG_TIME cdr, vco;
    int32_t preset = 0;
    if (!bandwidth_inputs(v, acf, &run, &cdr, &vco, &preset)) return false;
    if (run) {
        const BIG_TIME zero_a("0 Mhz", true), zero_b("0 Mhz", true);
        const RBC_ACF_VALUE& p = acf->values[0];
        const RBC_ACF_VALUE& second = acf->values[1];
        ok &= rbc_get_charge_pump_current_settings(&cdr, &vco, &zero_a, &zero_b, k_att, -1, v->counter_m,
                                                   v->counter_l, rbc_byte_is_set(p.is_valid), preset,
                                                   rbc_byte_is_set(second.is_valid), second.value, out, family_class);
    }
    return ok && rbc_is_supported_flow_type(flow);
}
