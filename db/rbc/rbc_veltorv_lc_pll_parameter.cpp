// The getters of the Veltor V LC (ATX) PLL written by hand (the fixed lists
// are generated from h/data/rbc/rbc_cdr_lc_pll_fixed_getters.tsv): the PLL is
// always kind 2, exactly one of connect-state entries 0 and 1 must be
// connected, and the entry-1 flag makes the reference clock the VCO frequency.
#include <cstddef>

#include "rbc_cdr_pll_frame.h"
#include "rbc_getters_auto.h"
#include "rbc_veltorv_hssi_util.h"

using namespace rbc_pll_frame;

namespace {

// Handed as the PLL type to each limit lookup, counter search and protocol lookup below, so that
// they answer for the ATX PLL.
constexpr RBC_HSSI_PLL_TYPE k_lc = 2;

// The VCO frequency: the reference clock times the multiplier, or the
// reference clock itself when entry 1 is the connected one.
bool vco_frequency(const BIG_TIME& refclk, int32_t multiplier, bool entry1, BIG_TIME* vco) {
    // The multiplier is not read on this path and the clock is copied untested, so callers must
    // have checked that it is valid and positive first.
    if (entry1) {
        *vco = refclk;
        return true;
    }
    return scaled_frequency(refclk, multiplier, vco);
}

// The transmit-side protocol code: -1 with the entry-1 flag or a failed
// gate, 0 when flag A or B is valid, else the code of the checked snapshot.
template <class V>
int32_t protocol_code(const V* v, RBC_PCS_PMA_SIDE snapshot, bool entry1, bool* good) {
    // The entry-1 flag leaves good untouched, so the getter goes on and queries its lookup with
    // code -1. A failed gate also gives -1, but there the false good stops the getter.
    if (entry1 || !*good) return -1;
    // Only the valid bytes count here; the values of the two flags are not looked at.
    if (rbc_byte_is_set(v->is_flag_a_valid) || rbc_byte_is_set(v->is_flag_b_valid)) return 0;
    *good = *good && rbc_select_pcs_pma_side(&snapshot);
    // A snapshot that fails its check clears good as well, so the caller skips its search rather
    // than running it with -1. The snapshot is a by-value copy, so the selected outputs written
    // into it are lost on return.
    return *good ? tx_protocol_code(snapshot, v) : -1;
}

// The scale factor of the fallback searches: used when the width value is
// valid and 1, half the halved input, multiplied by the multiplier.
template <class V, class C>
void scale_factor(const V* v, bool width_valid, int32_t width, const C* connect, bool* use, int32_t* factor) {
    *use = false;
    *factor = 0;
    // For any other width, or an invalid one, use stays false and factor 0, and the search is told
    // that no fixed m applies.
    if (width_valid && width == 1) {
        *use = true;
        // The states of connect entry 2 are passed without a look at that entry's valid byte. The
        // constant pair false, 1 switches off the middle adjustment of rbc_get_fixed_m_value.
        rbc_get_fixed_m_value(connect->ports[2].states, rbc_byte_is_set(v->is_halved_valid), v->halved, false, 1,
                              rbc_byte_is_set(v->is_multiplier_valid), v->multiplier, factor);
    }
}

}  // namespace

// The four snapshot builders of the transmit-side block-select inputs.
static RBC_PCS_PMA_SIDE rbc_lc_pll_tx_select_from_cp_current_ctrl(
    const rbc_get_veltorv_lc_pll_cp_current_ctrl_veltorv_hssi_config_legal_values_rule::RBC_PARAM_VALUES* v) {
    return tx_select_of(v);
}
static RBC_PCS_PMA_SIDE rbc_lc_pll_tx_select_from_l_counter(
    const rbc_get_veltorv_lc_pll_l_counter_veltorv_hssi_config_legal_values_rule::RBC_PARAM_VALUES* v) {
    return tx_select_of(v);
}
static RBC_PCS_PMA_SIDE rbc_lc_pll_tx_select_from_m_counter(
    const rbc_get_veltorv_lc_pll_m_counter_veltorv_hssi_config_legal_values_rule::RBC_PARAM_VALUES* v) {
    return tx_select_of(v);
}
static RBC_PCS_PMA_SIDE rbc_lc_pll_tx_select_from_ref_clk_div(
    const rbc_get_veltorv_lc_pll_ref_clk_div_veltorv_hssi_config_legal_values_rule::RBC_PARAM_VALUES* v) {
    return tx_select_of(v);
}

// Defines the body member of one generated rule. The braces after each use are the function body,
// and the names flow, v, acf, cs, flags and out used there come from this parameter list.
#define RBC_LC_GETTER(part)                                                                                  \
    bool rbc_get_veltorv_lc_pll_##part##_veltorv_hssi_config_legal_values_rule::body(                        \
        RBCGEN_FLOW_TYPE_ENUM flow,                                                                          \
        const rbc_get_veltorv_lc_pll_##part##_veltorv_hssi_config_legal_values_rule::RBC_PARAM_VALUES* v,    \
        const rbc_get_veltorv_lc_pll_##part##_veltorv_hssi_config_legal_values_rule::RBC_ACF_VALUES* acf,    \
        const rbc_get_veltorv_lc_pll_##part##_veltorv_hssi_config_legal_values_rule::RBC_CONNECT_STATES* cs, \
        const RBC_RULE_FLAGS* flags,                                                                         \
        rbc_get_veltorv_lc_pll_##part##_veltorv_hssi_config_legal_values_rule::LEGAL_VALUES* out)
#define RBC_LC_RECORD(part) rbc_get_veltorv_lc_pll_##part##_veltorv_hssi_config_legal_values_rule::RBC_PARAM_VALUES

// The record positions the rule engine lays out.
static_assert(offsetof(RBC_LC_RECORD(output_clock_frequency), is_reference_valid) == 42, "values fill 42 bytes");
// These checks stop the build when a field ahead of a tested one is added, removed or resized so
// that its offset shifts. Here flag_b and is_reference_valid must sit on the neighbouring bytes 65
// and 66.
static_assert(offsetof(RBC_LC_RECORD(cp_current_ctrl), flag_b) == 65 &&
                  offsetof(RBC_LC_RECORD(cp_current_ctrl), is_reference_valid) == 66,
              "15 values, bools last");
static_assert(offsetof(RBC_LC_RECORD(l_counter), flag_a) == 80 && sizeof(RBC_LC_RECORD(l_counter)) == 104,
              "16 values");
static_assert(offsetof(RBC_LC_RECORD(m_counter), halved) == 84 && offsetof(RBC_LC_RECORD(m_counter), flag_b) == 93,
              "19 values");
static_assert(offsetof(RBC_LC_RECORD(ref_clk_div), halved) == 76 &&
                  offsetof(RBC_LC_RECORD(ref_clk_div), is_output_valid) == 86,
              "17 values");

RBC_LC_GETTER(reference_clock_frequency) {
    (void)acf;
    // The flag result starts the answer and does not stop the work: the search below still runs
    // and may fill out when the answer is already false.
    bool ok = flags_clear(flags);
    bool entry1 = false;
    const bool single = exactly_one_connected(cs, &entry1);
    BIG_TIME output;
    const bool have_output = rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_output_valid), v->output, &output);
    // Missing inputs, or entries 0 and 1 not connected exactly one at a time, are no error:
    // nothing is pushed and the answer rests on the flags and the flow alone.
    if (single && have_output) {
        bool use = false;
        int32_t factor = 0;
        scale_factor(v, rbc_byte_is_set(v->is_width_valid), v->width, cs, &use, &factor);
        // The search stands left of the && so that it runs even when ok is already false; swapping
        // the operands would leave out unfilled in that case.
        ok = rbc_get_supported_reference_clock_frequencies(true, output, k_lc, entry1, out, use, factor) && ok;
    }
    return ok && rbc_is_supported_flow_type(flow);
}

namespace {

// Shared by the three output-clock getters, which differ in the frequency and data_rate switches
// they pass on and in how they use the answer.
template <class V, class C, class OUT>
bool output_clock(const V* v, const C* cs, const RBC_RULE_FLAGS* flags, bool frequency, bool data_rate, OUT* out) {
    bool entry1 = false;
    const bool single = exactly_one_connected(cs, &entry1);
    // The reference is only tested for being positive and goes to the search in its own unit,
    // unlike in the counter getters, which convert it to MHz first.
    const bool have = rbc_is_positive_value(rbc_byte_is_set(v->is_reference_valid), v->reference);
    bool ok = flags_clear(flags);
    if (single && have)
        ok = rbc_get_supported_output_clock_frequencies(true, v->reference, k_lc, entry1, out, frequency, data_rate) &&
             ok;
    return ok;
}

}  // namespace

RBC_LC_GETTER(output_clock_frequency_and_datarate) {
    (void)acf;
    // The flow is tested after the push, so out is filled for an unsupported flow too.
    return output_clock(v, cs, flags, true, true, out) && rbc_is_supported_flow_type(flow);
}

// Pushes the ranges and answers false whatever was pushed.
RBC_LC_GETTER(output_clock_frequency) {
    (void)acf;
    (void)flow;
    output_clock(v, cs, flags, true, false, out);
    return false;
}

RBC_LC_GETTER(output_clock_datarate) {
    (void)acf;
    (void)flow;
    // The answer of the search is dropped here as well: out keeps what was pushed, and the getter
    // answers false for every input.
    output_clock(v, cs, flags, false, true, out);
    return false;
}

namespace {

// The bandwidth and charge-pump getters: the family first, then the code
// (charge pump only), the inputs, the VCO frequency, the limits and the preset.
template <bool charge_pump, class V, class A, class C, class OUT>
bool loop_setting(RBCGEN_FLOW_TYPE_ENUM flow, const V* v, const A* acf, const C* cs, const RBC_RULE_FLAGS* flags,
                  OUT* out) {
    const RBC_HSSI_FAMILY_CLASS family = rbc_get_hssi_family_class();
    bool ok = flags_clear(flags);
    bool entry1 = false;
    bool good = exactly_one_connected(cs, &entry1);
    int32_t code = -1;
    // Must stay if constexpr: the snapshot builder accepts only the cp_current_ctrl record, so the
    // bandwidth instantiation would not compile with a plain if. That instantiation keeps code at
    // -1.
    if constexpr (charge_pump) code = protocol_code(v, rbc_lc_pll_tx_select_from_cp_current_ctrl(v), entry1, &good);
    BIG_TIME refclk, vco;
    // The conversion comes last in the chain, so refclk is written only once the other gates have
    // passed. It must not be read while good is false.
    good = good && rbc_byte_is_set(v->is_counter1_valid) && rbc_byte_is_set(v->is_counter2_valid) &&
           rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, &refclk);
    // counter2 doubles as the multiplier of the VCO frequency and is also passed on as a counter
    // below. A missing input or a failed scaling ends here without a push, and the flags and the
    // flow decide the answer.
    if (!good || !vco_frequency(refclk, v->counter2, entry1, &vco)) return ok && rbc_is_supported_flow_type(flow);
    bool refused = false;
    // The two ACF values go in with index 1 ahead of index 0; keep that order when changing the
    // call.
    const bool pushed = push_loop_setting<charge_pump>(refclk, vco, k_lc, code, v->counter1, v->counter2, acf->values[1], acf->values[0], out,
                                                       family, &refused);
    // A refusal answers false at once, whatever the flags and the flow say, whereas a push that
    // merely fails goes through ok.
    if (refused) return false;
    ok = pushed && ok;
    return ok && rbc_is_supported_flow_type(flow);
}

}  // namespace

RBC_LC_GETTER(cp_current_ctrl) {
    return loop_setting<true>(flow, v, acf, cs, flags, out);
}

RBC_LC_GETTER(lpf_rxpll_pfd_bw_ctrl) {
    return loop_setting<false>(flow, v, acf, cs, flags, out);
}

RBC_LC_GETTER(l_counter) {
    (void)acf;
    bool ok = flags_clear(flags);
    bool entry1 = false;
    BIG_TIME refclk;
    bool good = exactly_one_connected(cs, &entry1) && rbc_is_positive_value(rbc_byte_is_set(v->is_output_valid), v->output) &&
                rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, &refclk);
    // Called before the counter gates because it both reads and updates good: a failed snapshot
    // check must still be able to stop the searches.
    const int32_t code = protocol_code(v, rbc_lc_pll_tx_select_from_l_counter(v), entry1, &good);
    // counter_b has to be valid although its value is passed to neither search; only counter_n is.
    good = good && rbc_byte_is_set(v->is_counter_n_valid) && rbc_byte_is_set(v->is_counter_b_valid);
    if (good) {
        // The protocol lookup has priority. The general search runs only if the lookup succeeds
        // and leaves out empty, which also relies on out being empty on entry. With rule flags
        // set, ok is false here, so the lookup may push values but the fallback is skipped.
        ok = rbc_get_protocol_pfd_l_counters(&refclk, &v->output, k_lc, code, v->counter_n, out) && ok;
        if (ok && out->empty())
            ok = rbc_get_supported_pfd_l_counters(&refclk, &v->output, k_lc, v->counter_n, entry1, out) && ok;
    }
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_LC_GETTER(m_counter) {
    (void)acf;
    bool ok = flags_clear(flags);
    bool entry1 = false;
    BIG_TIME refclk;
    bool good = exactly_one_connected(cs, &entry1) && rbc_is_positive_value(rbc_byte_is_set(v->is_output_valid), v->output) &&
                rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, &refclk);
    const int32_t code = protocol_code(v, rbc_lc_pll_tx_select_from_m_counter(v), entry1, &good);
    // Both counters are inputs of the m search, so nothing is offered until n and the PFD L
    // counter are valid.
    good = good && rbc_byte_is_set(v->is_counter_n_valid) && rbc_byte_is_set(v->is_counter_pfd_l_valid);
    if (good) {
        ok = rbc_get_protocol_m_counters(&refclk, &v->output, k_lc, code, v->counter_n, v->counter_pfd_l, false, out) &&
             ok;
        if (ok && out->empty()) {
            bool use = false;
            int32_t factor = 0;
            // The factor is needed by the fallback alone; the protocol lookup takes no fixed m.
            scale_factor(v, rbc_byte_is_set(v->is_width_valid), v->width, cs, &use, &factor);
            ok = rbc_get_supported_m_counters(&refclk, &v->output, k_lc, v->counter_n, v->counter_pfd_l, entry1, 0,
                                              out, use, factor) &&
                 ok;
        }
    }
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_LC_GETTER(ref_clk_div) {
    (void)acf;
    bool ok = flags_clear(flags);
    bool entry1 = false;
    BIG_TIME refclk;
    bool good = exactly_one_connected(cs, &entry1) && rbc_is_positive_value(rbc_byte_is_set(v->is_output_valid), v->output) &&
                rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, &refclk);
    const int32_t code = protocol_code(v, rbc_lc_pll_tx_select_from_ref_clk_div(v), entry1, &good);
    // No counter is required here, unlike in l_counter and m_counter, which take n as an input.
    if (good) {
        ok = rbc_get_protocol_n_counters(&refclk, &v->output, k_lc, code, out) && ok;
        if (ok && out->empty()) {
            bool use = false;
            int32_t factor = 0;
            scale_factor(v, rbc_byte_is_set(v->is_width_valid), v->width, cs, &use, &factor);
            // use and factor constrain the n search with the same fixed m that m_counter hands to
            // its own search, so both getters must derive it through scale_factor.
            ok = rbc_get_supported_n_counters(&refclk, &v->output, k_lc, entry1, out, use, factor) && ok;
        }
    }
    return ok && rbc_is_supported_flow_type(flow);
}

// Gear 0 is kept while the VCO frequency stays at or below the upper gear
// limit (12500 MHz off production, 12800 MHz with rule flag 2); another gear
// while it stays at or above the lower one. Without the deciding limit
// nothing is pushed and the answer is false. The flow is not tested.
RBC_LC_GETTER(lcvco_gear_sel) {
    (void)acf;
    (void)flow;
    bool ok = flags_clear(flags);
    bool entry1 = false;
    BIG_TIME refclk, vco;
    const bool good = exactly_one_connected(cs, &entry1) &&
                      rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, &refclk) &&
                      rbc_byte_is_set(v->is_multiplier_valid) && rbc_byte_is_set(v->is_gear_valid);
    // Without usable inputs no gear is pushed and the answer is just the state of the flags.
    if (!good || !vco_frequency(refclk, v->multiplier, entry1, &vco)) return ok;
    BIG_TIME limit;
    if (v->gear == 0) {
        bool have = rbc_get_hssi_pll_vco_gear_limit(k_lc, 1, BIG_TIME::MEGAHERTZ, &limit);
        // Replaces the looked-up limit and also makes up for a failed lookup, since have becomes
        // true.
        if (!rbc_is_production_device()) {
            limit = BIG_TIME("12500.0 Mhz", true);
            have = true;
        }
        // Stands after the device test so that it wins on every device. With a VCO of 12800 MHz
        // off production, the limit 12500 pushes 0; with flag 2 the limit is 12800, the VCO is no
        // longer above it, and 1 is pushed.
        if (rbc_flag_is_set(flags, 2)) {
            limit = BIG_TIME("12800.0 Mhz", true);
            have = true;
        }
        if (!have) return false;
        out->push_back(static_cast<CDB_LCVCO_GEAR_SEL_ENUM>(vco > limit ? 0 : 1));
    } else {
        // This branch uses the band 0 limit with neither the off-production nor the flag 2
        // replacement, so a failed lookup always ends it.
        if (!rbc_get_hssi_pll_vco_gear_limit(k_lc, 0, BIG_TIME::MEGAHERTZ, &limit)) return false;
        // A VCO exactly at the limit is not below it and pushes 0, while a tie in the gear 0
        // branch pushes 1.
        out->push_back(static_cast<CDB_LCVCO_GEAR_SEL_ENUM>(vco < limit ? 1 : 0));
    }
    return ok;
}

// VCO select 0 above the lower PFD limit (11000 MHz off production), else
// 1; the limit is read whatever the inputs. The flow is not tested.
RBC_LC_GETTER(lcvco_sel) {
    (void)acf;
    (void)flow;
    bool ok = flags_clear(flags);
    bool entry1 = false;
    BIG_TIME refclk, vco, limit;
    const bool good = exactly_one_connected(cs, &entry1) && rbc_byte_is_set(v->is_multiplier_valid) &&
                      rbc_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, &refclk);
    // The limit is the band 0 maximum of the VCO lookup. Its failure clears ok even off
    // production, where the next line replaces the value, so nothing is pushed then.
    ok = rbc_get_hssi_pll_vco_max_frequency(k_lc, 0, BIG_TIME::MEGAHERTZ, &limit) && ok;
    if (!rbc_is_production_device()) limit = BIG_TIME("11000.0 Mhz", true);
    // Unlike the gear getter, this one pushes nothing when the flags are not clear, because ok is
    // part of the condition. Off production a VCO of 11000 MHz is not above the limit and gives 1.
    if (good && ok && vco_frequency(refclk, v->multiplier, entry1, &vco))
        out->push_back(static_cast<CDB_LCVCO_SEL_ENUM>(vco > limit ? 0 : 1));
    return ok;
}

// Read without their valid bytes.
RBC_LC_GETTER(vreg1_lcvco_volt_inc) {
    (void)acf;
    (void)cs;
    // All three lists hold the values 1 to 8 and end in 1, 2, 6, 7; only the order of the first
    // four tells the cases apart, so the order must be kept.
    static const int32_t k_first_zero[] = {8, 5, 4, 3, 1, 2, 6, 7};
    static const int32_t k_second_zero[] = {3, 4, 8, 5, 1, 2, 6, 7};
    static const int32_t k_neither_zero[] = {8, 4, 5, 3, 1, 2, 6, 7};
    // The test of first comes first, so when both inputs are 0 the list k_first_zero is used.
    const int32_t* list = v->first == 0 ? k_first_zero : v->second == 0 ? k_second_zero : k_neither_zero;
    for (int i = 0; i < 8; ++i) out->push_back(static_cast<CDB_VREG1_LCVCO_VOLT_INC_ENUM>(list[i]));
    return flags_clear(flags) && rbc_is_supported_flow_type(flow);
}

namespace {

// The two lists share no value: 9 to 16 for production devices, 1 to 8 otherwise. Both need eight
// entries, the count fixed in the loop of volt_sel.
const int32_t k_volt_sel_production[] = {9, 10, 11, 12, 13, 14, 15, 16};
const int32_t k_volt_sel_other[] = {8, 6, 7, 1, 2, 3, 4, 5};

template <class E, class OUT>
bool volt_sel(RBCGEN_FLOW_TYPE_ENUM flow, const RBC_RULE_FLAGS* flags, OUT* out) {
    // The list depends on the device alone; flags and flow affect only the answer, after all eight
    // values are pushed.
    const int32_t* list = rbc_is_production_device() ? k_volt_sel_production : k_volt_sel_other;
    for (int i = 0; i < 8; ++i) out->push_back(static_cast<E>(list[i]));
    return flags_clear(flags) && rbc_is_supported_flow_type(flow);
}

// 1 when rule flag 0 is clear and the entry is valid and holds a state 2,
// else 0; rule flag 1 is not tested.
template <class E, class OUT>
bool sel_buf(RBCGEN_FLOW_TYPE_ENUM flow, const RBC_RULE_FLAGS* flags, const RBC_CONNECT_STATE_ENTRY& entry, OUT* out) {
    const bool ok = !rbc_flag_is_set(flags, 0);
    bool connected = false;
    // The states are read only when the entry is valid and flag 0 is clear. One state equal to 2
    // is enough, and an empty list counts as not connected.
    if (ok && rbc_byte_is_set(entry.is_valid))
        for (RBCGEN_CONNECT_STATE_ENUM s : entry.states) connected = connected || static_cast<int32_t>(s) == 2;
    // One value is pushed in every case, so with flag 0 set out holds 0 while the answer is false.
    out->push_back(static_cast<E>(connected ? 1 : 0));
    return ok && rbc_is_supported_flow_type(flow);
}

}  // namespace

RBC_LC_GETTER(vreg2_lcpll_volt_sel) {
    (void)v, (void)acf, (void)cs;
    return volt_sel<CDB_VREG2_LCPLL_VOLT_SEL_ENUM>(flow, flags, out);
}

// Offers the same numbers as vreg2_lcpll_volt_sel, cast to its own enum, so a change to the shared
// lists affects both.
RBC_LC_GETTER(vreg3_lcpll_volt_sel) {
    (void)v, (void)acf, (void)cs;
    return volt_sel<CDB_VREG3_LCPLL_VOLT_SEL_ENUM>(flow, flags, out);
}

RBC_LC_GETTER(sel_buf8g) {
    (void)v, (void)acf;
    return sel_buf<CDB_PM_LC_CMU_SEL_BUF8G_ENUM>(flow, flags, cs->ports[0], out);
}

// Looks at entry 1 as sel_buf8g looks at entry 0. Neither requires that exactly one of them is
// connected, so both can push 1.
RBC_LC_GETTER(sel_buf14g) {
    (void)v, (void)acf;
    return sel_buf<CDB_PM_LC_CMU_SEL_BUF14G_ENUM>(flow, flags, cs->ports[1], out);
}
