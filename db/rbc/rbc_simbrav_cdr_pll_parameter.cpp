// The getters of the Simbra V CDR PLL written by hand: the plan of the
// Veltor V bodies (the shared roads of rbc_cdr_pll_frame.h) with their own
// record positions; both sides know only block select 0 here.
#include <cstddef>

#include "rbc_cdr_pll_frame.h"
#include "rbc_getters_auto.h"
#include "rbc_veltorv_hssi_util.h"

using namespace rbc_pll_frame;

#define RBC_SV_NS(part) rbc_get_simbrav_cdr_pll_##part##_simbrav_hssi_config_legal_values_rule
#define RBC_SV_GETTER(part)                                                                                \
    bool RBC_SV_NS(part)::body(RBCGEN_FLOW_TYPE_ENUM flow, const RBC_SV_NS(part)::RBC_PARAM_VALUES* v,   \
                               const RBC_SV_NS(part)::RBC_ACF_VALUES* acf,                               \
                               const RBC_SV_NS(part)::RBC_CONNECT_STATES* cs, const RBC_RULE_FLAGS* flags, \
                               RBC_SV_NS(part)::LEGAL_VALUES* out)

static_assert(offsetof(RBC_SV_NS(output_clock_frequency)::RBC_PARAM_VALUES, is_reference_valid) == 48,
              "values fill 48 bytes");
static_assert(offsetof(RBC_SV_NS(fb_sel)::RBC_PARAM_VALUES, is_divider0_valid) == 35, "11 values");
static_assert(offsetof(RBC_SV_NS(ref_clk_div)::RBC_PARAM_VALUES, flag_a) == 88 &&
                  offsetof(RBC_SV_NS(ref_clk_div)::RBC_PARAM_VALUES, is_output_valid) == 91,
              "19 values");
static_assert(offsetof(RBC_SV_NS(m_counter)::RBC_PARAM_VALUES, rx_flag) == 98, "21 values");
static_assert(offsetof(RBC_SV_NS(pfd_l_counter)::RBC_PARAM_VALUES, rx_flag) == 86, "18 values");
static_assert(offsetof(RBC_SV_NS(pd_l_counter)::RBC_PARAM_VALUES, rx_flag) == 96 &&
                  offsetof(RBC_SV_NS(pd_l_counter)::RBC_PARAM_VALUES, is_rx_flag_valid) == 115,
              "19 values");
static_assert(offsetof(RBC_SV_NS(pfd_charge_pump_current_ctrl)::RBC_PARAM_VALUES, flag_a) == 68, "17 values");

namespace {

// The receive-side check (block select 0 only) and code of a record with
// one receive-side direct code value.
template <class V>
bool rx_select0_passes(const V* v) {
    return rbc_check_pcs_pma_block_usage(v->rx_select, rbc_byte_is_set(v->is_rx_mode1_valid),
                                         rbc_byte_is_set(v->is_rx_mode2_valid), rbc_byte_is_set(v->is_rx_flag_valid),
                                         rbc_byte_is_set(v->rx_flag), false, false);
}

template <class V>
int32_t rx_code(const V* v) {
    const bool valid = rbc_byte_is_set(v->is_rx_code_valid);
    return rbc_get_rx_protocol_code(v->rx_select, v->rx_mode1, -1, v->rx_mode2, false, -1, valid,
                                    valid ? v->rx_code : -1);
}

// The family steps of the counter and charge-pump getters: both sides know
// only block select 0, each has one direct code value; ref_clk_div starts
// its code at 0; the scale factor needs code 9 and is never multiplied.
struct SIMBRAV_STEPS {
    static constexpr bool zero_code_start = true;
    // pcie_freq_control answers for the receive-side codes 1 and 2 only.
    static constexpr int32_t last_pcie_code = 2;

    template <class V>
    static RBC_PCS_PMA_SIDE tx_select(const V* v) {
        return tx_select_of<V, false>(v);
    }
    template <class V>
    static int32_t tx_code(const RBC_PCS_PMA_SIDE& s, const V* v) {
        const bool valid = rbc_byte_is_set(v->is_tx_code_valid);
        return rbc_get_tx_protocol_code(s.selected_block_select, s.selected_value1, s.selected_value2,
                                        s.selected_value3, false, -1, valid, valid ? v->tx_code : -1);
    }
    template <class V>
    static bool rx_passes(const V* v) {
        return rx_select0_passes(v);
    }
    template <class V>
    static int32_t rx_code(const V* v) {
        return ::rx_code(v);
    }
    template <class V>
    static bool tx_selects_clear(const V* v) {
        return !rbc_byte_is_set(v->is_first_select_valid);
    }
    // For role 0 with code 9: half the halved input (the multiplier passed as not valid).
    template <class V, class C>
    static void scale_factor(const V* v, int32_t role, int32_t code, const C* cs, bool* use, int32_t* factor) {
        *use = false;
        *factor = 0;
        if (role == 0 && code == 9) {
            *use = true;
            rbc_get_fixed_m_value(cs->ports[1].states, rbc_byte_is_set(v->is_halved_valid), v->halved,
                                  rbc_byte_is_set(v->is_unused_valid), v->unused, false, 0, factor);
        }
    }
};

}  // namespace

// No scale factor.
RBC_SV_GETTER(reference_clock_frequency) {
    (void)acf;
    bool ok = flags_clear(flags);
    int32_t role = -1;
    const bool have_role = role_of(cs->ports[0], &role);
    BIG_TIME output;
    const bool have_out = rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_output_valid), v->output, &output);
    if (have_role && have_out)
        ok = rbc_get_supported_reference_clock_frequencies(true, output, role, false, out, false, 0) && ok;
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_CDR_PLL_SHARED_BODIES(RBC_SV_GETTER, SIMBRAV_STEPS)

// Role 0 (from entry 3) with one of the two atom-type and port-type pairs:
// 3 when the transmit code is 9 and value 0 equals value 1 (value 2 = 1) or
// half of it (truncated), else nothing; otherwise 2.
RBC_SV_GETTER(fb_sel) {
    (void)acf;
    const bool ok = flags_clear(flags) && rbc_is_supported_flow_type(flow);
    int32_t role = -1;
    role_of(cs->ports[3], &role);
    if (role != 0) {
        out->push_back(static_cast<CDB_CDR_PLL_FB_SEL_ENUM>(2));
        return ok;
    }
    int32_t code = -1;
    if (!rbc_byte_is_set(v->is_blocked_valid) && rbc_byte_is_set(v->is_select_valid) && v->select == 0 &&
        rbc_byte_is_set(v->is_mode_valid) && rbc_byte_is_set(v->is_companion_valid)) {
        const bool code_valid = rbc_byte_is_set(v->is_code_valid);
        code = rbc_get_tx_protocol_code(0, v->mode, -1, v->companion, false, -1, code_valid, v->code);
    }
    const auto& atom = cs->ports[1].states;
    const auto& port = cs->ports[2].states;
    bool pair = false;
    if (rbc_byte_is_set(cs->ports[0].is_valid) && !atom.empty() && !port.empty()) {
        const int32_t a = static_cast<int32_t>(atom.front()), p = static_cast<int32_t>(port.front());
        pair = (a == 530 && p == 7813) || (a == 529 && p == 7799);
    }
    if (!pair) {
        out->push_back(static_cast<CDB_CDR_PLL_FB_SEL_ENUM>(2));
        return ok;
    }
    if (code == 9 && rbc_byte_is_set(v->is_divider0_valid) && rbc_byte_is_set(v->is_divider1_valid) &&
        rbc_byte_is_set(v->is_divider2_valid) && v->divider0 == (v->divider2 == 1 ? v->divider1 : v->divider1 / 2))
        out->push_back(static_cast<CDB_CDR_PLL_FB_SEL_ENUM>(3));
    return ok;
}

// 5 for a known role.
RBC_SV_GETTER(pd_charge_pump_current_ctrl) {
    (void)v, (void)acf;
    int32_t role = -1;
    if (role_of(cs->ports[0], &role)) out->push_back(5);
    return flags_clear(flags) && rbc_is_supported_flow_type(flow);
}

// Role 0: true then false; role 1: false.
RBC_SV_GETTER(txpll_hclk_driver_enable) {
    (void)v, (void)acf;
    int32_t role = -1;
    if (role_of(cs->ports[0], &role)) {
        if (role == 0) out->push_back(true);
        out->push_back(false);
    }
    return flags_clear(flags) && rbc_is_supported_flow_type(flow);
}

// True for role 0, false for role 1; the common answer.
RBC_SV_GETTER(cgb_clk_enable) {
    (void)v, (void)acf;
    int32_t role = -1;
    if (role_of(cs->ports[0], &role)) out->push_back(role == 0);
    return flags_clear(flags) && rbc_is_supported_flow_type(flow);
}

// The bandwidth of the Veltor V body; for role 1 with value 3 valid and 1,
// 3200 goes in front of whatever the push gave.
RBC_SV_GETTER(pfd_bw_ctrl) {
    return cdr_loop_setting<SIMBRAV_STEPS, false>(flow, v, acf, cs, flags, out, [&](int32_t role) {
        if (role == 1 && rbc_byte_is_set(v->is_d3_valid) && v->d3 == 1) out->insert(out->begin(), 3200);
    });
}
