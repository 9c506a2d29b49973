// The getters of the Veltor V CDR PLL written by hand (the fixed lists are
// generated from h/data/rbc/rbc_cdr_lc_pll_fixed_getters.tsv): the PLL role
// (0 transmit, 1 receive) comes from connect-state entry 0 and is the PLL
// kind handed to the transceiver utility; the counters come from the
// protocol-based table first and from the search when it gives nothing.
#include <cstddef>

#include "rbc_cdr_pll_frame.h"
#include "rbc_getters_auto.h"
#include "rbc_veltorv_hssi_util.h"

using namespace rbc_pll_frame;

#define RBC_CDR_NS(part) rbc_get_veltorv_cdr_pll_##part##_veltorv_hssi_config_legal_values_rule
#define RBC_CDR_GETTER(part)                                                                                 \
    bool RBC_CDR_NS(part)::body(RBCGEN_FLOW_TYPE_ENUM flow, const RBC_CDR_NS(part)::RBC_PARAM_VALUES* v,   \
                                const RBC_CDR_NS(part)::RBC_ACF_VALUES* acf,                               \
                                const RBC_CDR_NS(part)::RBC_CONNECT_STATES* cs, const RBC_RULE_FLAGS* flags, \
                                RBC_CDR_NS(part)::LEGAL_VALUES* out)

// The record positions the rule engine lays out.
static_assert(offsetof(RBC_CDR_NS(output_clock_frequency)::RBC_PARAM_VALUES, is_reference_valid) == 67,
              "values fill 67 bytes");
static_assert(offsetof(RBC_CDR_NS(ref_clk_div)::RBC_PARAM_VALUES, flag_a) == 124 &&
                  offsetof(RBC_CDR_NS(ref_clk_div)::RBC_PARAM_VALUES, is_output_valid) == 127,
              "28 values");
static_assert(offsetof(RBC_CDR_NS(m_counter)::RBC_PARAM_VALUES, rx_flag) == 134, "30 values");
static_assert(offsetof(RBC_CDR_NS(pd_l_counter)::RBC_PARAM_VALUES, rx_flag) == 112, "23 values");
static_assert(offsetof(RBC_CDR_NS(pfd_charge_pump_current_ctrl)::RBC_PARAM_VALUES, flag_a) == 88, "22 values");
static_assert(offsetof(RBC_CDR_NS(pcie_freq_control)::RBC_PARAM_VALUES, rx_flag) == 42, "10 values");

RBC_CDR_GETTER(pfd_bw_ctrl) { return cdr_loop_setting<VELTORV_STEPS, false>(flow, v, acf, cs, flags, out); }

RBC_CDR_GETTER(reference_clock_frequency) {
    (void)acf;
    bool ok = flags_clear(flags);
    int32_t role = -1;
    const bool have_role = role_of(cs->ports[0], &role);
    BIG_TIME output;
    const bool have_out = rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_output_valid), v->output, &output);
    if (have_role && have_out) {
        bool use;
        int32_t factor;
        VELTORV_STEPS::scale_factor(v, role, -1, cs, &use, &factor);
        ok = rbc_get_supported_reference_clock_frequencies(true, output, role, false, out, use, factor) && ok;
    }
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_CDR_PLL_SHARED_BODIES(RBC_CDR_GETTER, VELTORV_STEPS)

// The flags are tested first here: with one set nothing is pushed.
RBC_CDR_GETTER(clklow_fref_to_ppm_div_sel) {
    (void)acf;
    const bool ok = flags_clear(flags);
    int32_t role = -1;
    if (ok && role_of(cs->ports[0], &role) && rbc_byte_is_set(v->is_divisor_valid) &&
        rbc_is_positive_value(rbc_byte_is_set(v->is_reference_valid), v->reference))
        rbc_get_ppm_divider_candidates(role, &v->reference, v->divisor, out);
    return ok && rbc_is_supported_flow_type(flow);
}

// {3, 2} for role 0 (from entry 3) with one of the three atom-type and
// port-type pairs in the first elements of entries 1 and 2 (the first pair
// with entry 0 valid), else {2}; the flow is not tested.
RBC_CDR_GETTER(fb_sel) {
    (void)v, (void)acf, (void)flow;
    const bool ok = flags_clear(flags);
    int32_t role = -1;
    role_of(cs->ports[3], &role);
    const auto& atom = cs->ports[1].states;
    const auto& port = cs->ports[2].states;
    bool pair = false;
    if (!atom.empty() && !port.empty()) {
        const int32_t a = static_cast<int32_t>(atom.front()), p = static_cast<int32_t>(port.front());
        pair = (rbc_byte_is_set(cs->ports[0].is_valid) && a == 708 && p == 7813) || (a == 707 && p == 7799) ||
               (a == 703 && p == 7749);
    }
    if (role == 0 && pair) out->push_back(static_cast<CDB_CDR_PLL_FB_SEL_ENUM>(3));
    out->push_back(static_cast<CDB_CDR_PLL_FB_SEL_ENUM>(2));
    return ok;
}

// 6 for the receive role above 6250 MHz, else 4, then 7 in every case.
RBC_CDR_GETTER(regulator_volt_inc) {
    (void)acf;
    const bool ok = flags_clear(flags);
    int32_t role = -1;
    if (role_of(cs->ports[0], &role))
        out->push_back(static_cast<CDB_ATT_CDR_REGULATOR_VOLT_INC_ENUM>(
            role == 1 && v->reference > BIG_TIME("6250 Mhz", true) ? 6 : 4));
    out->push_back(static_cast<CDB_ATT_CDR_REGULATOR_VOLT_INC_ENUM>(7));
    return ok && rbc_is_supported_flow_type(flow);
}

// true for role 0, false for role 1, nothing without a role; always false.
RBC_CDR_GETTER(cgb_clk_enable) {
    (void)v, (void)acf, (void)flags, (void)flow;
    int32_t role = -1;
    if (role_of(cs->ports[0], &role)) out->push_back(role == 0);
    return false;
}
