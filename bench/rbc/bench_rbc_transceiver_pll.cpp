// The hand-written transceiver PLL getters bound by name against the same
// utility calls made inline: the Veltor V CDR reference divider on its table
// road and on its search road, a constant getter against an inline switch,
// and the Caldrix combined counter getter against its four single counter
// getters in a row. The clock-rules library is the fake, its results
// scripted; 1024 calls per iteration.
#include <cstdlib>
#include <new>
#include <vector>

#include "clockrules.h"
#include "rbc/rbc_getters_auto.h"
#include "rbc_caldrix_hssi_util.h"
#include "rbc_cdr_pll_frame.h"
#include "rbc_getter_types.h"
#include "rbc_harness.h"
#include "rbc_hssi_device.h"
#include "rbc_veltorv_hssi_util.h"
#include "vx_bench_ratio.h"

namespace {

using rbctest::GETTER;
using INTS = RBC_LEGAL_VALUES<int32_t>;

GETTER bind(const char* name) {
    static const rbctest::LIBRARY library(RBC_LIBRARY);
    const GETTER g = library.getter(name);
    if (!g) std::abort();
    return g;
}

constexpr int k_calls = 1024;
const unsigned char k_flags[7] = {0, 0, 0, 0, 0, 0, 0};

// Connect-state entry 0 with the role's state (1 transmit, 2 receive), entry 1 empty.
std::vector<RBC_CONNECT_STATE_ENTRY> role_entries(int32_t state) {
    std::vector<RBC_CONNECT_STATE_ENTRY> e(2);
    e[0].states.push_back(static_cast<RBCGEN_CONNECT_STATE_ENUM>(state));
    e[0].is_valid = true;
    return e;
}

// ---- Veltor V CDR reference divider --------------------------------------------

using VREF = rbc_get_veltorv_cdr_pll_ref_clk_div_veltorv_hssi_config_legal_values_rule::RBC_PARAM_VALUES;

// The transmit role's first TX block select 0 with mode 0 and direct code 0
// (code 1, a row of the table at 100 MHz and 1250 MHz); with flag A valid
// the code is 0 and the search decides.
VREF* reference_divider_record(bool flagged) {
    VREF* v = static_cast<VREF*>(std::calloc(1, sizeof(VREF)));
    new (&v->output) BIG_TIME(flagged ? "2500 MHz" : "1250 MHz", true);
    new (&v->reference) BIG_TIME("100 MHz", true);
    v->is_output_valid = v->is_reference_valid = true;
    v->first_select = 0;
    v->is_first_select_valid = true;
    v->is_first_mode_valid = true;
    v->is_first_code_valid = true;
    v->is_flag_a_valid = flagged;
    return v;
}

__attribute__((noinline)) bool reference_divider_inline(int32_t flow, const VREF* v, const RBC_CONNECT_STATE_ENTRY* cs,
                                                        const unsigned char* flags, INTS* out) {
    bool ok = !flags[0] && !flags[1];
    int32_t role = -1;
    const bool have_role = rbc_get_connect_state_flag(cs[0].is_valid, cs[0].states, &role);
    BIG_TIME refclk;
    const bool have_ref = rbc_get_positive_value_in_mhz(v->is_reference_valid, v->reference, &refclk);
    const bool have_out = rbc_is_positive_value(v->is_output_valid, v->output);
    const bool inputs = rbc_check_cdr_pll_usage(role, v->is_second_select_valid, v->is_flag_a_valid, v->flag_a,
                                                v->is_flag_b_valid, v->flag_b, v->is_first_select_valid,
                                                v->is_rx_select_valid);
    bool good = have_role && have_ref && have_out && inputs;
    const bool flagged = v->is_flag_a_valid || v->is_flag_b_valid;
    const bool tx = role == 0 && !flagged;
    RBC_PCS_PMA_SIDE s = rbc_pll_frame::tx_select_of(v);
    if (good && tx) good = rbc_select_pcs_pma_side(&s);
    int32_t code = flagged ? 0 : -1;
    if (good && tx)
        code = rbc_get_tx_protocol_code(s.selected_block_select, s.selected_value1, s.selected_value2,
                                        s.selected_value3, v->is_first_code_valid, v->first_code,
                                        v->is_second_code_valid, v->second_code);
    if (good) {
        ok = rbc_get_protocol_n_counters(&refclk, &v->output, role, code, out) && ok;
        if (ok && out->empty()) ok = rbc_get_supported_n_counters(&refclk, &v->output, role, false, out, false, 0) && ok;
    }
    return ok && rbc_is_supported_flow_type(flow);
}

void script_reference_divider() {
    CLOCKRULES_FAKE::reset();
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_check_n_is_legal", 1, {}, 0);
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_check_vco_post_scale_is_legal", 1, {}, 0);
    CLOCKRULES_FAKE::set_result("rbc_hssi_pll_get_supported_n", 1, {2, 4}, 2);
}

template <bool getter>
void reference_divider(benchmark::State& state, bool flagged) {
    const rbctest::HSSI_DEVICE device;
    script_reference_divider();
    const GETTER g = bind("rbc_get_veltorv_cdr_pll_ref_clk_div_veltorv_hssi_config_legal_values");
    VREF* v = reference_divider_record(flagged);
    const std::vector<RBC_CONNECT_STATE_ENTRY> cs = role_entries(1);
    INTS out;
    out.reserve(16);
    // The inline road gives the getter's answer: checked once before the timing.
    {
        INTS got, expected;
        CLOCKRULES_FAKE::clear_calls();
        const bool answer = g(0, v, nullptr, cs.data(), k_flags, nullptr, &got);
        CLOCKRULES_FAKE::clear_calls();
        const bool inline_answer = reference_divider_inline(0, v, cs.data(), k_flags, &expected);
        if (got.empty() || answer != inline_answer || got != expected) {
            state.SkipWithError(got.empty() ? "the road gave no divider" : "the inline road does not give the getter's answer");
            std::free(v);
            CLOCKRULES_FAKE::reset();
            return;
        }
    }
    for (auto _ : state) {
        CLOCKRULES_FAKE::clear_calls();
        for (int i = 0; i < k_calls; ++i) {
            out.clear();  // each call appends to an empty list, not to one that grows
            if constexpr (getter)
                benchmark::DoNotOptimize(g(0, v, nullptr, cs.data(), k_flags, nullptr, &out));
            else
                benchmark::DoNotOptimize(reference_divider_inline(0, v, cs.data(), k_flags, &out));
        }
    }
    std::free(v);
    CLOCKRULES_FAKE::reset();
}

void BM_reference_divider_table_dlsym(benchmark::State& state) { reference_divider<true>(state, false); }
void BM_reference_divider_table_inline(benchmark::State& state) { reference_divider<false>(state, false); }
void BM_reference_divider_search_dlsym(benchmark::State& state) { reference_divider<true>(state, true); }
void BM_reference_divider_search_inline(benchmark::State& state) { reference_divider<false>(state, true); }

// ---- a constant getter -----------------------------------------------------------

__attribute__((noinline)) bool lock_to_reference_inline(int32_t flow, const unsigned char* flags, INTS* out) {
    static const int32_t k_values[] = {0, 1, 2};
    out->insert(out->end(), k_values, k_values + 3);
    switch (flow) {
        case 0:
        case 2:
        case 3: return !flags[0] && !flags[1];
        default: return false;
    }
}

// The flows and rule flags of 1024 calls, as the rule engine mixes them.
struct CONSTANT_INPUTS {
    CONSTANT_INPUTS() {
        uint32_t x = 48;
        for (int i = 0; i < k_calls; ++i) {
            x = x * 1103515245u + 12345u;
            flows[i] = static_cast<int32_t>((x >> 16) % 6);
            for (int f = 0; f < 7; ++f) flags[i][f] = ((x >> (20 + f)) & 7) == 0;
        }
    }
    int32_t flows[k_calls];
    unsigned char flags[k_calls][7];
};

template <bool getter>
void constant(benchmark::State& state) {
    const GETTER g = bind("rbc_get_veltorv_cdr_pll_gpon_lock2ref_ctrl_veltorv_hssi_config_legal_values");
    static const CONSTANT_INPUTS in;
    INTS out;
    out.reserve(8);
    // The inline constant gives the getter's answers: checked once, call by call.
    for (int i = 0; i < k_calls; ++i) {
        INTS got, expected;
        const bool answer = g(in.flows[i], nullptr, nullptr, nullptr, in.flags[i], nullptr, &got);
        if (answer != lock_to_reference_inline(in.flows[i], in.flags[i], &expected) || got != expected) {
            state.SkipWithError("the inline constant does not give the getter's answer");
            return;
        }
    }
    for (auto _ : state)
        for (int i = 0; i < k_calls; ++i) {
            out.clear();
            if constexpr (getter)
                benchmark::DoNotOptimize(g(in.flows[i], nullptr, nullptr, nullptr, in.flags[i], nullptr, &out));
            else
                benchmark::DoNotOptimize(lock_to_reference_inline(in.flows[i], in.flags[i], &out));
        }
}

void BM_constant_dlsym(benchmark::State& state) { constant<true>(state); }
void BM_constant_inline(benchmark::State& state) { constant<false>(state); }

// ---- Caldrix combined counters ---------------------------------------------------

#define RBC_XC(part) rbc_get_caldrix_hssi_pma_cdr_pll_##part##_caldrix_hssi_config_legal_values_rule::RBC_PARAM_VALUES

// The clocks of a record whose first values are the output and reference clocks.
template <class V>
V* clock_record() {
    V* v = static_cast<V*>(std::calloc(1, sizeof(V)));
    new (&v->output) BIG_TIME("2500 MHz", true);
    new (&v->reference) BIG_TIME("100 MHz", true);
    v->is_output_valid = v->is_reference_valid = true;
    return v;
}

struct CALDRIX_RECORDS {
    CALDRIX_RECORDS()
        : n(clock_record<RBC_XC(ref_clk_div)>()),
          l(clock_record<RBC_XC(pfd_l_counter)>()),
          m(clock_record<RBC_XC(m_counter)>()),
          pd(clock_record<RBC_XC(pd_l_counter)>()),
          combined(clock_record<RBC_XC(n_lpfd_m_lpd_counters)>()) {
        l->counter_n = m->counter_n = pd->counter_n = 4;
        m->counter_pfd_l = pd->counter_pfd_l = 2;
        pd->counter_m = 40;
        l->is_counter_n_valid = m->is_counter_n_valid = pd->is_counter_n_valid = true;
        m->is_counter_pfd_l_valid = pd->is_counter_pfd_l_valid = pd->is_counter_m_valid = true;
    }
    ~CALDRIX_RECORDS() {
        std::free(n), std::free(l), std::free(m), std::free(pd), std::free(combined);
    }
    CALDRIX_RECORDS(const CALDRIX_RECORDS&) = delete;
    CALDRIX_RECORDS& operator=(const CALDRIX_RECORDS&) = delete;
    RBC_XC(ref_clk_div) * n;
    RBC_XC(pfd_l_counter) * l;
    RBC_XC(m_counter) * m;
    RBC_XC(pd_l_counter) * pd;
    RBC_XC(n_lpfd_m_lpd_counters) * combined;
};

void script_caldrix_counters() {
    CLOCKRULES_FAKE::reset();
    CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_get_supported_n", 1, {4, 1}, 2);
    CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_get_supported_pfd_vco_post_scale", 1, {2}, 1);
    CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_get_supported_m", 1, {40, 20}, 2);
    CLOCKRULES_FAKE::set_result("rbc_xj_hssi_pll_get_supported_pd_vco_post_scale", 1, {8}, 1);
}

void BM_caldrix_combined(benchmark::State& state) {
    rbctest::HSSI_DEVICE device;
    RBC_DEVICE_UTILITY::set_family_enum_for_test(41);
    script_caldrix_counters();
    const GETTER g = bind("rbc_get_caldrix_hssi_pma_cdr_pll_n_lpfd_m_lpd_counters_caldrix_hssi_config_legal_values");
    const CALDRIX_RECORDS r;
    const std::vector<RBC_CONNECT_STATE_ENTRY> cs = role_entries(2);
    INTS out;
    out.reserve(64);
    for (auto _ : state) {
        CLOCKRULES_FAKE::clear_calls();
        for (int i = 0; i < k_calls; ++i) benchmark::DoNotOptimize(g(0, r.combined, nullptr, cs.data(), k_flags, nullptr, &out));
    }
    if (out.size() != 4) state.SkipWithError("the combined getter chose no counters");
    CLOCKRULES_FAKE::reset();
}

void BM_caldrix_four_singles(benchmark::State& state) {
    rbctest::HSSI_DEVICE device;
    RBC_DEVICE_UTILITY::set_family_enum_for_test(41);
    script_caldrix_counters();
    const GETTER n = bind("rbc_get_caldrix_hssi_pma_cdr_pll_ref_clk_div_caldrix_hssi_config_legal_values");
    const GETTER l = bind("rbc_get_caldrix_hssi_pma_cdr_pll_pfd_l_counter_caldrix_hssi_config_legal_values");
    const GETTER m = bind("rbc_get_caldrix_hssi_pma_cdr_pll_m_counter_caldrix_hssi_config_legal_values");
    const GETTER pd = bind("rbc_get_caldrix_hssi_pma_cdr_pll_pd_l_counter_caldrix_hssi_config_legal_values");
    const CALDRIX_RECORDS r;
    const std::vector<RBC_CONNECT_STATE_ENTRY> cs = role_entries(2);
    INTS on, ol, om, opd;
    for (INTS* o : {&on, &ol, &om, &opd}) o->reserve(64);
    for (auto _ : state) {
        CLOCKRULES_FAKE::clear_calls();
        for (int i = 0; i < k_calls; ++i) {
            benchmark::DoNotOptimize(n(0, r.n, nullptr, cs.data(), k_flags, nullptr, &on));
            benchmark::DoNotOptimize(l(0, r.l, nullptr, cs.data(), k_flags, nullptr, &ol));
            benchmark::DoNotOptimize(m(0, r.m, nullptr, cs.data(), k_flags, nullptr, &om));
            benchmark::DoNotOptimize(pd(0, r.pd, nullptr, cs.data(), k_flags, nullptr, &opd));
        }
    }
    if (on.empty() || ol.empty() || om.empty() || opd.empty()) state.SkipWithError("a single getter found nothing");
    CLOCKRULES_FAKE::reset();
}

void print_ratios(const VX_BENCH_RATIO_REPORTER& rep) {
    rep.print_ratio("Veltor V CDR reference divider, table road, via dlsym / inline",
                    "BM_reference_divider_table_dlsym", "BM_reference_divider_table_inline", 1.3);
    rep.print_ratio("Veltor V CDR reference divider, search road, via dlsym / inline",
                    "BM_reference_divider_search_dlsym", "BM_reference_divider_search_inline", 1.3);
    rep.print_ratio("constant getter via dlsym / inline switch", "BM_constant_dlsym", "BM_constant_inline", 1.3);
    rep.print_ratio("Caldrix combined counters / four single counter getters", "BM_caldrix_combined",
                    "BM_caldrix_four_singles", 1.2);
}

}  // namespace

BENCHMARK(BM_reference_divider_table_dlsym);
BENCHMARK(BM_reference_divider_table_inline);
BENCHMARK(BM_reference_divider_search_dlsym);
BENCHMARK(BM_reference_divider_search_inline);
BENCHMARK(BM_constant_dlsym);
BENCHMARK(BM_constant_inline);
BENCHMARK(BM_caldrix_combined);
BENCHMARK(BM_caldrix_four_singles);

int main(int argc, char** argv) {
    return vx_bench_ratio_main(argc, argv, print_ratios, VX_BENCH_RATIO_REPORTER::CLOCK::CPU);
}
