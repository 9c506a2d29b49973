// The frame shared by the hand-written CDR and LC PLL getters: the rule
// flags, the bandwidth preset of the assignment record, the connection-state
// copies handed to the utility, the transmit-side select snapshot and the
// VCO frequency.
#pragma once

#include <cstdint>

#include "rbc_caldrix_hssi_util.h"
#include "rbc_getter_types.h"
#include "rbc_veltorv_hssi_util.h"
#include "widetime.h"

namespace rbc_pll_frame {

// True when neither rule flag 0 nor rule flag 1 is set.
inline bool flags_clear(const RBC_RULE_FLAGS* flags) {
    return !rbc_flag_is_set(flags, 0) && !rbc_flag_is_set(flags, 1);
}

// The bandwidth preset of an assignment value: 0 when the value is not valid
// or negative, else its cast. A value the cast refuses writes the condition
// on the "RBC" debug channel and answers false (the getter then answers false).
bool cast_bandwidth_preset(const RBC_ACF_VALUE& value, int32_t* preset);

// `frequency` times `factor`; false (and `out` untouched) when the product
// does not fit the count, so that no record value can end the process.
bool scaled_frequency(const BIG_TIME& frequency, int64_t factor, BIG_TIME* out);

// The transmit-side snapshot of a record whose values carry the usual names:
// flag A, the first and second TX block select, mode, select-2 and extra
// values and the first direct code value. Without `select2` (a transmit
// side that knows only block select 0) the select-2 and direct-code valid
// bytes are false and the select-2 values 0.
template <class V, bool select2 = true>
RBC_PCS_PMA_SIDE tx_select_of(const V* v) {
    RBC_PCS_PMA_SIDE s{};
    s.first_shared = rbc_byte_is_set(v->is_flag_a_valid);
    s.second_shared = rbc_byte_is_set(v->flag_a);
    s.select_first = rbc_byte_is_set(v->is_first_select_valid);
    s.first_block_select = v->first_select;
    s.second_block_select = v->second_select;
    s.first_block0 = rbc_byte_is_set(v->is_first_mode_valid);
    s.second_block0 = rbc_byte_is_set(v->is_second_mode_valid);
    s.first_value1 = v->first_mode;
    s.second_value1 = v->second_mode;
    s.first_value3 = v->first_extra;
    s.second_value3 = v->second_extra;
    if constexpr (select2) {
        s.first_block2 = rbc_byte_is_set(v->is_first_select2_valid);
        s.second_block2 = rbc_byte_is_set(v->is_second_select2_valid);
        s.block3 = rbc_byte_is_set(v->is_first_code_valid);
        s.first_value2 = v->first_select2;
        s.second_value2 = v->second_select2;
    }
    return s;
}

// The transmit-side protocol code of a checked snapshot and the record's
// two direct code values.
template <class V>
int32_t tx_protocol_code(const RBC_PCS_PMA_SIDE& s, const V* v) {
    const bool first = rbc_byte_is_set(v->is_first_code_valid);
    const bool second = rbc_byte_is_set(v->is_second_code_valid);
    return rbc_get_tx_protocol_code(s.selected_block_select, s.selected_value1, s.selected_value2,
                                    s.selected_value3, first, first ? v->first_code : -1, second,
                                    second ? v->second_code : -1);
}

}  // namespace rbc_pll_frame

namespace rbc_pll_frame {

// The PLL role of a CDR PLL from one connect-state entry, as the utility
// gives it from a copy of the entry: unchanged (-1) when the entry is not
// valid or empty, else 1 when its last state is 2 and 0 otherwise; true
// when the role is known.
inline bool role_of(const RBC_CONNECT_STATE_ENTRY& entry, int32_t* role) {
    return rbc_get_connect_state_flag(rbc_byte_is_set(entry.is_valid), entry.states, role);
}

// The single-connection check of an LC PLL on connect-state entries 0 and 1;
// `*entry1` says whether entry 1 is the connected one.
template <class C>
bool exactly_one_connected(const C* connect, bool* entry1) {
    return rbc_differs_connect_state_2(rbc_byte_is_set(connect->ports[0].is_valid), connect->ports[0].states,
                                       rbc_byte_is_set(connect->ports[1].is_valid), connect->ports[1].states, entry1);
}

// The receive-side check and protocol code of a record with the usual
// receive-side names; `use_select2` and `use_code_first` say whether the
// family's check and code read the select-2 value and the first direct code.
template <class V>
bool rx_select_passes(const V* v, bool use_select2) {
    return rbc_check_pcs_pma_block_usage(v->rx_select, rbc_byte_is_set(v->is_rx_mode1_valid),
                                         rbc_byte_is_set(v->is_rx_mode2_valid), rbc_byte_is_set(v->is_rx_flag_valid),
                                         rbc_byte_is_set(v->rx_flag),
                                         use_select2 && rbc_byte_is_set(v->is_rx_select2_valid),
                                         use_select2 && rbc_byte_is_set(v->is_rx_code_first_valid));
}

template <class V>
int32_t rx_protocol_code(const V* v) {
    const bool first = rbc_byte_is_set(v->is_rx_code_first_valid);
    const bool second = rbc_byte_is_set(v->is_rx_code_second_valid);
    return rbc_get_rx_protocol_code(v->rx_select, v->rx_mode1, v->rx_select2, v->rx_mode2, first,
                                    first ? v->rx_code_first : -1, second, second ? v->rx_code_second : -1);
}

}  // namespace rbc_pll_frame

namespace rbc_pll_frame {

// The PFD limits of the kind, the preset and the bandwidth (or, with
// `charge_pump`, the charge-pump) values of the transceiver utility; false
// when the utility answers false or the preset is refused (then `*refused`).
template <bool charge_pump, class OUT>
bool push_loop_setting(const BIG_TIME& refclk, const BIG_TIME& vco, RBC_HSSI_PLL_TYPE kind, int32_t code,
                       int32_t counter1, int32_t counter2, const RBC_ACF_VALUE& preset_value,
                       const RBC_ACF_VALUE& second, OUT* out, RBC_HSSI_FAMILY_CLASS family, bool* refused) {
    BIG_TIME low, high;
    rbc_get_hssi_pll_vco_max_frequency(kind, 0, BIG_TIME::MEGAHERTZ, &low);
    rbc_get_hssi_pll_vco_max_frequency(kind, 1, BIG_TIME::MEGAHERTZ, &high);
    int32_t preset = 0;
    *refused = !cast_bandwidth_preset(preset_value, &preset);
    if (*refused) return false;
    const bool preset_valid = rbc_byte_is_set(preset_value.is_valid);
    const bool second_valid = rbc_byte_is_set(second.is_valid);
    if constexpr (charge_pump)
        return rbc_get_charge_pump_current_settings(&refclk, &vco, &low, &high, kind, code, counter1, counter2,
                                                    preset_valid, preset, second_valid, second.value, out, family);
    else
        return rbc_get_loop_filter_resistor_settings(&refclk, &vco, &low, &high, kind, counter1, counter2,
                                                     preset_valid, preset, second_valid, second.value, out, family);
}

}  // namespace rbc_pll_frame

namespace rbc_pll_frame {

// The output-clock ranges of a CDR PLL for the role of connect-state entry 0
// and the reference clock as it stands; true when nothing was asked.
template <class V, class C, class OUT>
bool cdr_output_clock(const V* v, const C* cs, bool frequency, bool data_rate, OUT* out) {
    int32_t role = -1;
    const bool have_role = role_of(cs->ports[0], &role);
    const bool have = rbc_is_positive_value(rbc_byte_is_set(v->is_reference_valid), v->reference);
    if (!have_role || !have) return true;
    return rbc_get_supported_output_clock_frequencies(true, v->reference, role, false, out, frequency, data_rate);
}

// The PD bandwidth of a CDR PLL: 600, 240 or 300 by the preset (61, 62,
// other or not valid) when the receive side passed, then exactly {300} for
// role 0 (the container's storage released).
template <class OUT>
void push_pd_bandwidth(int32_t role, bool receive_side, const RBC_ACF_VALUE& preset, OUT* out) {
    if (receive_side) {
        const bool valid = rbc_byte_is_set(preset.is_valid);
        out->push_back(valid && preset.value == 61 ? 600 : valid && preset.value == 62 ? 240 : 300);
    }
    if (role == 0) {
        OUT().swap(*out);
        out->push_back(300);
    }
}

// The PD bandwidth getter of a CDR PLL: the preset's bandwidth when the
// family's receive-side check passes (F the family's steps).
template <class F, class V, class A, class C, class OUT>
bool cdr_pd_bw_ctrl(int32_t flow, const V* v, const A* acf, const C* cs, const RBC_RULE_FLAGS* flags, OUT* out) {
    const bool ok = flags_clear(flags);
    int32_t role = -1;
    const bool receive_side = role_of(cs->ports[0], &role) && rbc_byte_is_set(v->is_rx_select_valid) && F::rx_passes(v);
    push_pd_bandwidth(role, receive_side, acf->values[0], out);
    return ok && rbc_is_supported_flow_type(flow);
}

// The PCIe frequency control of a CDR PLL: 0 at 100 MHz and 1 at 125 MHz for
// the receive role whose protocol code is 1 to the family's last PCIe code;
// always false.
template <class F, class V, class C, class OUT>
bool cdr_pcie_freq_control(const V* v, const C* cs, OUT* out) {
    int32_t role = -1;
    bool good = role_of(cs->ports[0], &role) &&
                rbc_is_positive_value(rbc_byte_is_set(v->is_reference_valid), v->reference);
    if (role == 1) good = good && rbc_byte_is_set(v->is_rx_select_valid);
    int32_t code = -1;
    if (good && role == 1 && F::rx_passes(v)) code = F::rx_code(v);
    if (code >= 1 && code <= F::last_pcie_code) {
        using T = typename OUT::value_type;
        if (v->reference == BIG_TIME("100 Mhz", true))
            out->push_back(static_cast<T>(0));
        else if (v->reference == BIG_TIME("125 Mhz", true))
            out->push_back(static_cast<T>(1));
    }
    return false;
}

}  // namespace rbc_pll_frame

namespace rbc_pll_frame {

// The loop-setting road of a CDR PLL getter after its gate `good`: the
// reference clock (always taken), the two counters, the VCO frequency, then
// the limits, the preset of assignment value 0 and the utility. `*ran` says
// whether the road reached the utility, `*refused` whether the preset was
// refused; the answer is the utility's.
template <bool charge_pump, class V, class A, class OUT>
bool cdr_loop_road(const V* v, const A* acf, int32_t role, int32_t code, bool good, OUT* out,
                   RBC_HSSI_FAMILY_CLASS family, bool* ran, bool* refused) {
    BIG_TIME refclk, vco;
    *ran = false;
    *refused = false;
    good = rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, &refclk) && good;
    good = good && rbc_byte_is_set(v->is_counter1_valid) && rbc_byte_is_set(v->is_counter2_valid);
    if (!good || !scaled_frequency(refclk, v->counter2, &vco)) return true;
    *ran = true;
    return push_loop_setting<charge_pump>(refclk, vco, role, code, v->counter1, v->counter2, acf->values[0],
                                          acf->values[1], out, family, refused);
}

}  // namespace rbc_pll_frame

namespace rbc_pll_frame {

// The steps of the counter and charge-pump getters that differ by family,
// for records with the usual names: the transmit-side snapshot and code, the
// receive-side check and code, the transmit selects pd_l_counter requires
// clear, and the scale factor of the fallback search. These are Veltor V's.
struct VELTORV_STEPS {
    // ref_clk_div starts the code at -1 like the other counters.
    static constexpr bool zero_code_start = false;
    // pcie_freq_control answers for the receive-side codes 1 to 3.
    static constexpr int32_t last_pcie_code = 3;

    template <class V>
    static RBC_PCS_PMA_SIDE tx_select(const V* v) {
        return tx_select_of(v);
    }
    template <class V>
    static int32_t tx_code(const RBC_PCS_PMA_SIDE& s, const V* v) {
        return tx_protocol_code(s, v);
    }
    template <class V>
    static bool rx_passes(const V* v) {
        return rx_select_passes(v, true);
    }
    template <class V>
    static int32_t rx_code(const V* v) {
        return rx_protocol_code(v);
    }
    template <class V>
    static bool tx_selects_clear(const V* v) {
        return !rbc_byte_is_set(v->is_second_select_valid) && !rbc_byte_is_set(v->is_first_select_valid);
    }
    // For role 0 with width value 3: half the halved input, then times the multiplier.
    template <class V, class C>
    static void scale_factor(const V* v, int32_t role, int32_t code, const C* cs, bool* use, int32_t* factor) {
        (void)code;
        *use = false;
        *factor = 0;
        if (role == 0 && rbc_byte_is_set(v->is_width_valid) && v->width == 3) {
            *use = true;
            rbc_get_fixed_m_value(cs->ports[1].states, rbc_byte_is_set(v->is_halved_valid), v->halved,
                                  rbc_byte_is_set(v->is_unused_valid), v->unused,
                                  rbc_byte_is_set(v->is_multiplier_valid), v->multiplier, factor);
        }
    }
};

// The gate of the inputs and the protocol code of a counter or charge-pump
// getter: `good` the gate, `code` -1, 0 or the computed code.
struct CODE {
    bool good;
    int32_t code;
};

// `flag_values` says whether flags A and B count by their values (charge
// pump) or by their valid bytes alone (counters); with `zero_start` a code
// that is not computed on the transmit side is 0 rather than -1.
template <class F, class V>
CODE protocol_code(const V* v, int32_t role, bool good, bool flag_values, bool zero_start = false) {
    const bool a_valid = rbc_byte_is_set(v->is_flag_a_valid), b_valid = rbc_byte_is_set(v->is_flag_b_valid);
    const bool flagged = flag_values ? (a_valid && rbc_byte_is_set(v->flag_a)) || (b_valid && rbc_byte_is_set(v->flag_b))
                                     : a_valid || b_valid;
    const bool tx_path = role == 0 && !flagged;
    RBC_PCS_PMA_SIDE snapshot = F::tx_select(v);
    if (good) {
        if (tx_path)
            good = rbc_select_pcs_pma_side(&snapshot);
        else if (role == 1)
            good = F::rx_passes(v);
    }
    int32_t code = -1;
    if (good && tx_path)
        code = F::tx_code(snapshot, v);
    else if (flagged || zero_start)
        code = 0;
    if (good && role == 1) code = F::rx_code(v);
    return {good, code};
}

template <class V>
bool role_inputs(const V* v, int32_t role) {
    return rbc_check_cdr_pll_usage(role, rbc_byte_is_set(v->is_second_select_valid),
                                   rbc_byte_is_set(v->is_flag_a_valid), rbc_byte_is_set(v->flag_a),
                                   rbc_byte_is_set(v->is_flag_b_valid), rbc_byte_is_set(v->flag_b),
                                   rbc_byte_is_set(v->is_first_select_valid), rbc_byte_is_set(v->is_rx_select_valid));
}

// The gate and code of ref_clk_div, m_counter and pfd_l_counter: the role,
// the reference clock (taken into `refclk`), the output value and the role
// inputs, then the block-select checks.
template <class F, class V, class C>
CODE counter_inputs(const V* v, const C* cs, int32_t* role, BIG_TIME* refclk, bool zero_start = false) {
    const bool have_role = role_of(cs->ports[0], role);
    const bool have_ref =
        rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, refclk);
    const bool have_out = rbc_is_positive_value(rbc_byte_is_set(v->is_output_valid), v->output);
    const bool inputs = role_inputs(v, *role);
    return protocol_code<F>(v, *role, have_role && have_ref && have_out && inputs, false, zero_start);
}

// The road of ref_clk_div, m_counter and pfd_l_counter: once the inputs and
// the counter keys (`keys`) are there, the protocol-based table, then the
// search when it gave nothing; `lookup` and `search` take the reference
// clock, the role and the code.
template <class F, class V, class C, class OUT, class LOOKUP, class SEARCH>
bool cdr_counter(RBCGEN_FLOW_TYPE_ENUM flow, const V* v, const C* cs, const RBC_RULE_FLAGS* flags, bool zero_start,
                 bool keys, OUT* out, LOOKUP lookup, SEARCH search) {
    bool ok = flags_clear(flags);
    int32_t role = -1;
    BIG_TIME refclk;
    const CODE c = counter_inputs<F>(v, cs, &role, &refclk, zero_start);
    if (c.good && keys) {
        ok = lookup(refclk, role, c.code) && ok;
        if (ok && out->empty()) ok = search(refclk, role, c.code) && ok;
    }
    return ok && rbc_is_supported_flow_type(flow);
}

// The counter getters; ref_clk_div and m_counter hand the search the
// family's scale factor.
template <class F, class V, class C, class OUT>
bool cdr_ref_clk_div(RBCGEN_FLOW_TYPE_ENUM flow, const V* v, const C* cs, const RBC_RULE_FLAGS* flags, OUT* out) {
    return cdr_counter<F>(
        flow, v, cs, flags, F::zero_code_start, true, out,
        [&](const BIG_TIME& refclk, int32_t role, int32_t code) {
            return rbc_get_protocol_n_counters(&refclk, &v->output, role, code, out);
        },
        [&](const BIG_TIME& refclk, int32_t role, int32_t code) {
            bool use;
            int32_t factor;
            F::scale_factor(v, role, code, cs, &use, &factor);
            return rbc_get_supported_n_counters(&refclk, &v->output, role, false, out, use, factor);
        });
}

template <class F, class V, class C, class OUT>
bool cdr_m_counter(RBCGEN_FLOW_TYPE_ENUM flow, const V* v, const C* cs, const RBC_RULE_FLAGS* flags, OUT* out) {
    const bool keys = rbc_byte_is_set(v->is_counter_n_valid) && rbc_byte_is_set(v->is_counter_pfd_l_valid);
    return cdr_counter<F>(
        flow, v, cs, flags, false, keys, out,
        [&](const BIG_TIME& refclk, int32_t role, int32_t code) {
            return rbc_get_protocol_m_counters(&refclk, &v->output, role, code, v->counter_n, v->counter_pfd_l, false,
                                               out);
        },
        [&](const BIG_TIME& refclk, int32_t role, int32_t code) {
            bool use;
            int32_t factor;
            F::scale_factor(v, role, code, cs, &use, &factor);
            return rbc_get_supported_m_counters(&refclk, &v->output, role, v->counter_n, v->counter_pfd_l, false, 0,
                                                out, use, factor);
        });
}

template <class F, class V, class C, class OUT>
bool cdr_pfd_l_counter(RBCGEN_FLOW_TYPE_ENUM flow, const V* v, const C* cs, const RBC_RULE_FLAGS* flags, OUT* out) {
    const bool keys = rbc_byte_is_set(v->is_counter_n_valid) && rbc_byte_is_set(v->is_counter_b_valid);
    return cdr_counter<F>(
        flow, v, cs, flags, false, keys, out,
        [&](const BIG_TIME& refclk, int32_t role, int32_t code) {
            return rbc_get_protocol_pfd_l_counters(&refclk, &v->output, role, code, v->counter_n, out);
        },
        [&](const BIG_TIME& refclk, int32_t role, int32_t) {
            return rbc_get_supported_pfd_l_counters(&refclk, &v->output, role, v->counter_n, false, out);
        });
}

// Role 0 gives {1} whatever the inputs; role 1 needs the receive side alone
// (the family's transmit selects clear, the receive select valid).
template <class F, class V, class C, class OUT>
bool cdr_pd_l_counter(RBCGEN_FLOW_TYPE_ENUM flow, const V* v, const C* cs, const RBC_RULE_FLAGS* flags, OUT* out) {
    bool ok = flags_clear(flags);
    int32_t role = -1;
    BIG_TIME refclk;
    bool good = role_of(cs->ports[0], &role);
    good = rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, &refclk) && good;
    good = rbc_is_positive_value(rbc_byte_is_set(v->is_output_valid), v->output) && good;
    if (role == 0) {
        out->push_back(1);
        return ok && rbc_is_supported_flow_type(flow);
    }
    good = good && F::tx_selects_clear(v) && rbc_byte_is_set(v->is_rx_select_valid);
    int32_t code = -1;
    if (good) good = F::rx_passes(v);
    if (good) code = F::rx_code(v);
    good = good && rbc_byte_is_set(v->is_counter_n_valid) && rbc_byte_is_set(v->is_counter_m_valid) &&
           rbc_byte_is_set(v->is_counter_pfd_l_valid);
    if (good && role == 1) {
        ok = rbc_get_protocol_pd_l_counters(&refclk, &v->output, 1, code, v->counter_n, v->counter_m,
                                            v->counter_pfd_l, false, out) &&
             ok;
        if (ok && out->empty())
            ok = rbc_get_supported_pd_l_counters(&refclk, &v->output, role, v->counter_n, v->counter_m,
                                                 v->counter_pfd_l, false, 0, out) &&
                 ok;
    }
    return ok && rbc_is_supported_flow_type(flow);
}

// The bandwidth and charge-pump getters: the family first, then (charge
// pump) the code, the inputs, the VCO frequency, the limits and the preset
// of assignment value 0. `after` runs inside the road once it reached the
// utility, whatever the utility answered (Simbra V's 3200 in front).
template <class F, bool charge_pump, class V, class A, class C, class OUT, class AFTER>
bool cdr_loop_setting(RBCGEN_FLOW_TYPE_ENUM flow, const V* v, const A* acf, const C* cs, const RBC_RULE_FLAGS* flags,
                      OUT* out, AFTER after) {
    const RBC_HSSI_FAMILY_CLASS family = rbc_get_hssi_family_class();
    bool ok = flags_clear(flags);
    int32_t role = -1;
    bool good = role_of(cs->ports[0], &role);
    int32_t code = -1;
    if constexpr (charge_pump) {
        const CODE c = protocol_code<F>(v, role, good && role_inputs(v, role), true);
        good = c.good;
        code = c.code;
    }
    bool ran, refused;
    const bool pushed = cdr_loop_road<charge_pump>(v, acf, role, code, good, out, family, &ran, &refused);
    if (refused) return false;
    if (ran) {
        ok = pushed && ok;
        after(role);
    }
    return ok && rbc_is_supported_flow_type(flow);
}

template <class F, bool charge_pump, class V, class A, class C, class OUT>
bool cdr_loop_setting(RBCGEN_FLOW_TYPE_ENUM flow, const V* v, const A* acf, const C* cs, const RBC_RULE_FLAGS* flags,
                      OUT* out) {
    return cdr_loop_setting<F, charge_pump>(flow, v, acf, cs, flags, out, [](int32_t) {});
}

}  // namespace rbc_pll_frame

// The CDR PLL bodies that Simbra V and Veltor V share, written once: the
// counters and the charge-pump current from the family's STEPS, and the
// output clock ranges. GETTER is the family's body-definition macro (its
// export names stay its own); the bodies that differ (reference clock,
// bandwidths, feedback selection, PCI Express frequency) stay in each
// family's source.
#define RBC_CDR_PLL_SHARED_BODIES(GETTER, STEPS)                                                   \
    GETTER(pd_bw_ctrl) { return cdr_pd_bw_ctrl<STEPS>(flow, v, acf, cs, flags, out); }             \
    /* Pushes for its codes and answers false. */                                                  \
    GETTER(pcie_freq_control) {                                                                    \
        (void)acf, (void)flags, (void)flow;                                                        \
        return cdr_pcie_freq_control<STEPS>(v, cs, out);                                           \
    }                                                                                              \
    GETTER(ref_clk_div) {                                                                          \
        (void)acf;                                                                                 \
        return cdr_ref_clk_div<STEPS>(flow, v, cs, flags, out);                                    \
    }                                                                                              \
    GETTER(m_counter) {                                                                            \
        (void)acf;                                                                                 \
        return cdr_m_counter<STEPS>(flow, v, cs, flags, out);                                      \
    }                                                                                              \
    GETTER(pfd_l_counter) {                                                                        \
        (void)acf;                                                                                 \
        return cdr_pfd_l_counter<STEPS>(flow, v, cs, flags, out);                                  \
    }                                                                                              \
    GETTER(pd_l_counter) {                                                                         \
        (void)acf;                                                                                 \
        return cdr_pd_l_counter<STEPS>(flow, v, cs, flags, out);                                   \
    }                                                                                              \
    GETTER(pfd_charge_pump_current_ctrl) { return cdr_loop_setting<STEPS, true>(flow, v, acf, cs, flags, out); } \
    GETTER(output_clock_frequency_and_datarate) {                                                  \
        (void)acf;                                                                                 \
        const bool ok = flags_clear(flags);                                                        \
        return cdr_output_clock(v, cs, true, true, out) && ok && rbc_is_supported_flow_type(flow); \
    }                                                                                              \
    /* Pushes the ranges and answers false whatever was pushed. */                                 \
    GETTER(output_clock_frequency) {                                                               \
        (void)acf, (void)flags, (void)flow;                                                        \
        cdr_output_clock(v, cs, true, false, out);                                                 \
        return false;                                                                              \
    }                                                                                              \
    GETTER(output_clock_datarate) {                                                                \
        (void)acf, (void)flags, (void)flow;                                                        \
        cdr_output_clock(v, cs, false, true, out);                                                 \
        return false;                                                                              \
    }
