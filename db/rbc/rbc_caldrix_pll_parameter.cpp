// The getters of the Caldrix CDR and LC PLLs written by hand (the constant
// ones are generated from h/data/rbc/rbc_cdr_lc_pll_fixed_getters.tsv). The
// CDR PLL takes its role from connect-state entry 0 and its protocol hint
// straight from the record; the LC PLL (kind 2) needs exactly one of
// entries 0 and 1 connected. The combined getters choose one value per
// counter in turn and answer the chosen values together.
#include <cstddef>
#include <cstdio>

#include "rbc_caldrix_hssi_util.h"
#include "rbc_cdr_pll_frame.h"
#include "rbc_getters_auto.h"

using namespace rbc_pll_frame;

#define RBC_XC_NS(part) rbc_get_caldrix_hssi_pma_cdr_pll_##part##_caldrix_hssi_config_legal_values_rule
#define RBC_XL_NS(part) rbc_get_caldrix_hssi_pma_lc_pll_##part##_caldrix_hssi_config_legal_values_rule
#define RBC_XJ_GETTER(NS)                                                                                          \
    bool NS::body(RBCGEN_FLOW_TYPE_ENUM flow, const NS::RBC_PARAM_VALUES* v, const NS::RBC_ACF_VALUES* acf,     \
                  const NS::RBC_CONNECT_STATES* cs, const RBC_RULE_FLAGS* flags, NS::LEGAL_VALUES* out)
#define RBC_XC_GETTER(part) RBC_XJ_GETTER(RBC_XC_NS(part))
#define RBC_XL_GETTER(part) RBC_XJ_GETTER(RBC_XL_NS(part))

// The record positions the rule engine lays out.
static_assert(offsetof(RBC_XC_NS(pd_l_counter)::RBC_PARAM_VALUES, is_output_valid) == 52, "7 values");
static_assert(offsetof(RBC_XC_NS(chgpmp_current_pfd)::RBC_PARAM_VALUES, is_first_valid) == 16 &&
                  offsetof(RBC_XC_NS(chgpmp_current_pfd)::RBC_PARAM_VALUES, is_second_valid) == 17 &&
                  sizeof(RBC_XC_NS(chgpmp_current_pfd)::RBC_PARAM_VALUES) == 20,
              "four values, the two bytes after the first 16 their first valid bytes");
static_assert(offsetof(RBC_XL_NS(ref_clk_div)::RBC_PARAM_VALUES, fixed_mode) == 48, "value 6");
static_assert(offsetof(RBC_XL_NS(m_counter)::RBC_PARAM_VALUES, fixed_mode) == 56, "value 8");

namespace {

using INT_VALUES = RBC_LEGAL_VALUES<int32_t>;

constexpr RBC_HSSI_PLL_TYPE k_lc = 2;

// One step per counter: the protocol-based table (the CDR PLL only), then
// the search when the table gave nothing; the answer is ok AND theirs.
bool n_step(bool ok, bool lookup, const BIG_TIME& refclk, const BIG_TIME& output, RBC_HSSI_PLL_TYPE role,
            int32_t hint, bool entry1, bool use, int32_t factor, INT_VALUES* out) {
    if (lookup) ok = rbc_caldrix_get_protocol_n_counters(&refclk, &output, role, hint, out) && ok;
    if (!lookup || (ok && out->empty()))
        ok = rbc_caldrix_get_supported_n_counters(&refclk, &output, role, entry1, out, use, factor) && ok;
    return ok;
}

bool pfd_l_step(bool ok, bool lookup, const BIG_TIME& refclk, const BIG_TIME& output, RBC_HSSI_PLL_TYPE role,
                int32_t hint, int32_t n, bool entry1, INT_VALUES* out) {
    if (lookup) ok = rbc_caldrix_get_protocol_pfd_l_counters(&refclk, &output, role, hint, n, out) && ok;
    if (!lookup || (ok && out->empty()))
        ok = rbc_caldrix_get_supported_pfd_l_counters(&refclk, &output, role, n, entry1, out) && ok;
    return ok;
}

bool m_step(bool ok, bool lookup, const BIG_TIME& refclk, const BIG_TIME& output, RBC_HSSI_PLL_TYPE role,
            int32_t hint, int32_t n, int32_t pfd_l, bool entry1, bool use, int32_t factor, INT_VALUES* out) {
    if (lookup) ok = rbc_caldrix_get_protocol_m_counters(&refclk, &output, role, hint, n, pfd_l, false, out) && ok;
    if (!lookup || (ok && out->empty()))
        ok = rbc_caldrix_get_supported_m_counters(&refclk, &output, role, n, pfd_l, entry1, false, out, use,
                                                  factor) &&
             ok;
    return ok;
}

bool pd_l_step(bool ok, const BIG_TIME& refclk, const BIG_TIME& output, RBC_HSSI_PLL_TYPE role, int32_t hint,
               int32_t n, int32_t m, int32_t pfd_l, INT_VALUES* out) {
    ok = rbc_caldrix_get_protocol_pd_l_counters(&refclk, &output, role, hint, n, m, pfd_l, false, out) && ok;
    if (ok && out->empty())
        ok = rbc_caldrix_get_supported_pd_l_counters(&refclk, &output, role, n, m, pfd_l, false, false, out) && ok;
    return ok;
}

// The gate of the CDR PLL counters: the role, the reference clock (taken
// into `refclk`) and a positive output value.
template <class V, class C>
bool cdr_inputs(const V* v, const C* cs, int32_t* role, BIG_TIME* refclk) {
    bool good = role_of(cs->ports[0], role);
    good = rbc_caldrix_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, refclk) &&
           good;
    return rbc_is_positive_value(rbc_byte_is_set(v->is_output_valid), v->output) && good;
}

// The gate of the LC PLL counters: the single connection (and its entry-1
// flag), a positive output value and the reference clock.
template <class V, class C>
bool lc_inputs(const V* v, const C* cs, bool* entry1, BIG_TIME* refclk) {
    return exactly_one_connected(cs, entry1) &&
           rbc_is_positive_value(rbc_byte_is_set(v->is_output_valid), v->output) &&
           rbc_caldrix_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, refclk);
}

// The fixed-mode factor of the LC searches: used when the fixed-mode value
// is valid and 0, the product of the two scale inputs (1 for one not valid).
// The product wraps as the utility's own factor does, so no record value
// can overflow it.
template <class V>
void lc_scale_factor(const V* v, bool* use, int32_t* factor) {
    *use = rbc_byte_is_set(v->is_fixed_mode_valid) && v->fixed_mode == 0;
    if (!*use) {
        *factor = 0;
        return;
    }
    const uint32_t b = rbc_byte_is_set(v->is_scale_b_valid) ? static_cast<uint32_t>(v->scale_b) : 1u;
    const uint32_t a = rbc_byte_is_set(v->is_scale_a_valid) ? static_cast<uint32_t>(v->scale_a) : 1u;
    *factor = static_cast<int32_t>(b * a);
}

// The first counter of a step's list into `*value`; false for an empty list.
bool first_of(const INT_VALUES& list, int32_t* value) {
    if (list.empty()) return false;
    *value = list.front();
    return true;
}

}  // namespace

// ---- the CDR PLL -------------------------------------------------------------------

RBC_XC_GETTER(reference_clock_frequency) {
    (void)acf;
    bool ok = flags_clear(flags);
    int32_t role = -1;
    const bool have_role = role_of(cs->ports[0], &role);
    BIG_TIME output;
    const bool have_out =
        rbc_caldrix_get_positive_value_in_mhz(rbc_byte_is_set(v->is_output_valid), v->output, &output);
    if (have_role && have_out)
        ok = rbc_caldrix_get_supported_reference_clock_frequencies(true, output, role, false, out, false, 0) && ok;
    return ok && rbc_is_supported_flow_type(flow);
}

// Pushes the frequency ranges and answers false whatever was pushed.
RBC_XC_GETTER(output_clock_frequency) {
    (void)acf, (void)flags, (void)flow;
    int32_t role = -1;
    const bool have_role = role_of(cs->ports[0], &role);
    if (have_role && rbc_is_positive_value(rbc_byte_is_set(v->is_reference_valid), v->reference))
        rbc_caldrix_get_supported_output_clock_frequencies(true, v->reference, role, false, out, true, false);
    return false;
}

RBC_XC_GETTER(ref_clk_div) {
    (void)acf;
    bool ok = flags_clear(flags);
    int32_t role = -1;
    BIG_TIME refclk;
    if (cdr_inputs(v, cs, &role, &refclk)) ok = n_step(ok, true, refclk, v->output, role, v->hint, false, false, 0, out);
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_XC_GETTER(pfd_l_counter) {
    (void)acf;
    bool ok = flags_clear(flags);
    int32_t role = -1;
    BIG_TIME refclk;
    if (cdr_inputs(v, cs, &role, &refclk) && rbc_byte_is_set(v->is_counter_n_valid))
        ok = pfd_l_step(ok, true, refclk, v->output, role, v->hint, v->counter_n, false, out);
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_XC_GETTER(m_counter) {
    (void)acf;
    bool ok = flags_clear(flags);
    int32_t role = -1;
    BIG_TIME refclk;
    if (cdr_inputs(v, cs, &role, &refclk) && rbc_byte_is_set(v->is_counter_n_valid) &&
        rbc_byte_is_set(v->is_counter_pfd_l_valid))
        ok = m_step(ok, true, refclk, v->output, role, v->hint, v->counter_n, v->counter_pfd_l, false, false, 0, out);
    return ok && rbc_is_supported_flow_type(flow);
}

// The transmitting CDR PLL has no PD L counter: role 0 answers false.
RBC_XC_GETTER(pd_l_counter) {
    (void)acf;
    bool ok = flags_clear(flags);
    int32_t role = -1;
    BIG_TIME refclk;
    const bool good = cdr_inputs(v, cs, &role, &refclk);
    if (role == 0) return false;
    if (good && rbc_byte_is_set(v->is_counter_n_valid) && rbc_byte_is_set(v->is_counter_m_valid) &&
        rbc_byte_is_set(v->is_counter_pfd_l_valid))
        ok = pd_l_step(ok, refclk, v->output, role, v->hint, v->counter_n, v->counter_m, v->counter_pfd_l, out);
    return ok && rbc_is_supported_flow_type(flow);
}

// N, the PFD L counter, M and (receiving role only, else 0) the PD L
// counter, each the first of its step's list; nothing when a step finds
// none. The answer needs flow 0.
RBC_XC_GETTER(n_lpfd_m_lpd_counters) {
    (void)acf;
    bool ok = flags_clear(flags);
    int32_t role = -1, n = 0, l = 0, m = 0, lpd = 0;
    BIG_TIME refclk;
    bool good = cdr_inputs(v, cs, &role, &refclk);
    if (good) {
        ok = n_step(ok, true, refclk, v->output, role, v->hint, false, false, 0, out);
        good = first_of(*out, &n);
    }
    if (good) {
        ok = pfd_l_step(ok, true, refclk, v->output, role, v->hint, n, false, out);
        good = first_of(*out, &l);
    }
    if (good) {
        ok = m_step(ok, true, refclk, v->output, role, v->hint, n, l, false, false, 0, out);
        good = first_of(*out, &m);
    }
    if (good && role == 1) {
        ok = pd_l_step(ok, refclk, v->output, 1, v->hint, n, m, l, out);
        good = first_of(*out, &lpd);
    }
    out->clear();
    if (good) out->insert(out->end(), {n, l, m, lpd});
    return ok && flow == 0;
}

// 0 for a known role when the valid bytes of values 0 and 1 are both set.
RBC_XC_GETTER(chgpmp_current_pfd) {
    (void)acf;
    const bool ok = flags_clear(flags);
    int32_t role = -1;
    if (role_of(cs->ports[0], &role) && rbc_byte_is_set(v->is_first_valid) && rbc_byte_is_set(v->is_second_valid))
        out->push_back(0);
    return ok && rbc_is_supported_flow_type(flow);
}

// ---- the LC PLL --------------------------------------------------------------------

RBC_XL_GETTER(reference_clock_frequency) {
    (void)acf;
    bool ok = flags_clear(flags);
    bool entry1 = false;
    const bool single = exactly_one_connected(cs, &entry1);
    BIG_TIME output;
    const bool have_out =
        rbc_caldrix_get_positive_value_in_mhz(rbc_byte_is_set(v->is_output_valid), v->output, &output);
    if (single && have_out)
        ok = rbc_caldrix_get_supported_reference_clock_frequencies(true, output, k_lc, false, out, false, 0) && ok;
    return ok && rbc_is_supported_flow_type(flow);
}

// The search alone, with the entry-1 flag and the fixed-mode factor.
RBC_XL_GETTER(ref_clk_div) {
    (void)acf;
    bool ok = flags_clear(flags);
    bool entry1 = false;
    BIG_TIME refclk;
    if (exactly_one_connected(cs, &entry1) &&
        rbc_caldrix_get_positive_value_in_mhz(rbc_byte_is_set(v->is_reference_valid), v->reference, &refclk)) {
        bool use;
        int32_t factor;
        lc_scale_factor(v, &use, &factor);
        ok = n_step(ok, false, refclk, v->output, k_lc, 0, entry1, use, factor, out);
    }
    return ok && rbc_is_supported_flow_type(flow);
}

// l_counter and m_counter search only with the flags clear and an empty
// container on entry.
RBC_XL_GETTER(l_counter) {
    (void)acf;
    bool ok = flags_clear(flags);
    bool entry1 = false;
    BIG_TIME refclk;
    const bool good = lc_inputs(v, cs, &entry1, &refclk) && rbc_byte_is_set(v->is_counter_n_valid);
    if (good && ok && out->empty()) ok = pfd_l_step(ok, false, refclk, v->output, k_lc, 0, v->counter_n, entry1, out);
    return ok && rbc_is_supported_flow_type(flow);
}

RBC_XL_GETTER(m_counter) {
    (void)acf;
    bool ok = flags_clear(flags);
    bool entry1 = false;
    BIG_TIME refclk;
    const bool good = lc_inputs(v, cs, &entry1, &refclk) && rbc_byte_is_set(v->is_counter_n_valid) &&
                      rbc_byte_is_set(v->is_counter_pfd_l_valid);
    if (good && ok && out->empty()) {
        bool use;
        int32_t factor;
        lc_scale_factor(v, &use, &factor);
        ok = m_step(ok, false, refclk, v->output, k_lc, 0, v->counter_n, v->counter_pfd_l, entry1, use, factor, out);
    }
    return ok && rbc_is_supported_flow_type(flow);
}

// N, the PFD L counter and M by search alone (the entry-1 flag not handed
// on); a step that finds nothing prints its line on standard output and
// ends the chain with an empty list. Rule flags 0 and 2 decide here; the
// answer needs flow 0.
RBC_XL_GETTER(n_lpfd_m_counters) {
    (void)acf;
    bool ok = !rbc_flag_is_set(flags, 0) && !rbc_flag_is_set(flags, 2);
    bool entry1 = false;
    int32_t n = 0, l = 0, m = 0;
    BIG_TIME refclk;
    bool good = lc_inputs(v, cs, &entry1, &refclk);
    if (good) {
        ok = n_step(ok, false, refclk, v->output, k_lc, 0, false, false, 0, out);
        good = first_of(*out, &n);
        if (!good) printf("\nERROR: N Value is empty!");
    }
    if (good) {
        ok = pfd_l_step(ok, false, refclk, v->output, k_lc, 0, n, false, out);
        good = first_of(*out, &l);
        if (!good) printf("\nERROR: L Value is empty!");
    }
    if (good) {
        ok = m_step(ok, false, refclk, v->output, k_lc, 0, n, l, false, false, 0, out);
        good = first_of(*out, &m);
        if (!good) printf("\nERROR: M Value is empty!");
    }
    out->clear();
    if (good) out->insert(out->end(), {n, l, m});
    return ok && flow == 0;
}
