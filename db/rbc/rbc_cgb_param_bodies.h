// The parameter getters that the transmit clock generation blocks of Simbra V
// and Veltor V share, written once: the X1 and xN clock-source selectors, the
// data rate and the X1 divider follow one rule for both families. What the
// families do differently in these four getters is the one traits struct per
// family below (the number of candidate frequencies, whether the mode picks a
// dual-source list, the xN front list, the data rate's flow test). A family
// source expands RBC_CGB_SHARED_PARAM_BODIES with its name; its width rules,
// which differ, stay in its own source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rbc_getters_auto.h"
#include "rbc_hssi_pma_tx_cgb.h"

template <RBC_CGB_FAMILY FAMILY>
struct RBC_CGB_PARAM_FAMILY;

template <>
struct RBC_CGB_PARAM_FAMILY<RBC_CGB_FAMILY::VELTORV> {
    using CLOCK_RECORD = RBC_CGB_X1_CLOCK_RECORD;  // three banks of eight frequencies
    static constexpr bool k_mode_picks_dual_list = true;
    static constexpr int32_t k_xn_front[] = {1, 3, 2, 0};
    static constexpr bool k_data_rate_needs_flow_2 = true;
};

template <>
struct RBC_CGB_PARAM_FAMILY<RBC_CGB_FAMILY::SIMBRAV> {
    using CLOCK_RECORD = RBC_QM_CGB_X1_CLOCK_RECORD;  // one bank of six frequencies
    static constexpr bool k_mode_picks_dual_list = false;
    static constexpr int32_t k_xn_front[] = {1, 3, 2, 0, 4, 5};
    static constexpr bool k_data_rate_needs_flow_2 = false;
};

// The parameter record of the data-rate and X1-divider getters: value [0]
// (FIRST: the divider, or the data rate), the X1 selector, the auxiliary
// value, mode a, mode b, the N candidate frequencies, then one valid byte per
// value. The generated records of both families' getters have this layout;
// rbc_cgb_clock_params checks it for each.
template <class FIRST, int N>
struct RBC_CGB_CLOCK_PARAMS {
    FIRST d0;
    int32_t x1_sel;
    int32_t aux;
    int32_t mode_a;
    int32_t mode_b;
    BIG_TIME frequencies[N];
    bool valid[5 + N];
};

template <class V, int N>
const RBC_CGB_CLOCK_PARAMS<decltype(V::d0), N>* rbc_cgb_clock_params(const V* v) {
    using P = RBC_CGB_CLOCK_PARAMS<decltype(V::d0), N>;
    static_assert(sizeof(V) == sizeof(P) && offsetof(V, d1) == offsetof(P, x1_sel) &&
                      offsetof(V, d5) == offsetof(P, frequencies) && offsetof(V, is_d0_valid) == offsetof(P, valid),
                  "value [0], four integers, the candidate frequencies, then their valid bytes");
    return reinterpret_cast<const P*>(v);
}

template <RBC_CGB_FAMILY FAMILY>
struct RBC_CGB_PARAM_STEPS {
    using TRAITS = RBC_CGB_PARAM_FAMILY<FAMILY>;
    using CLOCK_RECORD = typename TRAITS::CLOCK_RECORD;
    static constexpr int k_frequencies = CLOCK_RECORD::k_frequencies;

    static constexpr int32_t k_single_source[] = {4, 3, 1, 2, 12, 11, 5, 0, 7, 9, 8, 6};
    static constexpr int32_t k_dual_source[] = {25, 27, 26, 21, 24, 23, 22, 17, 20, 19, 18, 48, 47,
                                                50, 49, 44, 43, 46, 45, 40, 42, 41, 13, 16, 15, 14};

    // The clock record of the data-rate and divider getters, from their
    // values [1] on: its times are constructed and copied on the stack.
    template <class V>
    static CLOCK_RECORD clock_record(const V* v) {
        const auto* p = rbc_cgb_clock_params<V, k_frequencies>(v);
        CLOCK_RECORD r;
        r.x1_sel = p->x1_sel;
        r.aux = p->aux;
        r.mode_a = p->mode_a;
        r.mode_b = p->mode_b;
        for (int k = 0; k < k_frequencies; ++k) r.frequencies[k] = p->frequencies[k];
        for (int k = 0; k < 4 + k_frequencies; ++k) r.valid[k] = rbc_byte_is_set(p->valid[1 + k]);
        return r;
    }

    // The single-source list inserted in front, or the dual-source list when
    // the family consults the mode and it switches between two clocks (1 or
    // 10); 10 appended first unless value [0] is 5.
    template <class V, class C>
    static bool x1_selector(const V* v, const RBC_RULE_FLAGS* flags, C* legal_values) {
        if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid)) return false;
        bool dual = false;
        if (TRAITS::k_mode_picks_dual_list) {
            const int32_t mode = rbc_select_valid_value(rbc_byte_is_set(v->is_d1_valid),
                                                        rbc_byte_is_set(v->is_d2_valid), v->d1, v->d2);
            dual = mode == 1 || mode == 10;
        }
        if (v->d0 != 5) legal_values->push_back(static_cast<CDB_VELTORV_CGB_X1_CLOCK_SOURCE_SEL_ENUM>(10));
        if (dual)
            rbc_cgb_insert_front(legal_values, k_dual_source);
        else
            rbc_cgb_insert_front(legal_values, k_single_source);
        return true;
    }

    // The bonded selectors in front (the family's list), after 4 and 6 unless
    // value [0] is 10.
    template <class V, class C>
    static bool xn_selector(const V* v, const RBC_RULE_FLAGS* flags, C* legal_values) {
        if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid)) return false;
        static constexpr int32_t k_more[] = {4, 6};
        if (v->d0 != 10) rbc_cgb_insert_front(legal_values, k_more);
        rbc_cgb_insert_front(legal_values, TRAITS::k_xn_front);
        return true;
    }

    // The data rate of the one X1 clock divided by value [0]; the answer is
    // always false (the value, when there is one, is appended).
    template <class V>
    static bool data_rate(int32_t flow, const V* v, const RBC_RULE_FLAGS* flags, RBC_LEGAL_VALUES<BIG_TIME>* out,
                          const char* getter) {
        if (TRAITS::k_data_rate_needs_flow_2 && flow < 2) return false;
        if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid)) return false;
        RBC_LEGAL_VALUES<BIG_TIME> clocks;
        if (rbc_cgb_frequencies(clock_record(v), &clocks, getter) && clocks.size() == 1) {
            BIG_TIME rate;
            if (rbc_cgb_data_rate(clocks[0], v->d0, &rate)) out->push_back(rate);
        }
        return false;
    }

    // 1, 2, 4 or 8 when the doubled clock over the data rate is one of them,
    // else all four; false with two clocks.
    template <class V>
    static bool x1_dividers(const V* v, const RBC_RULE_FLAGS* flags, RBC_LEGAL_VALUES<int32_t>* out,
                            const char* getter) {
        if (!rbc_cgb_flag_clear(flags) || !rbc_byte_is_set(v->is_d0_valid) || !rbc_byte_is_set(v->is_d1_valid) ||
            !rbc_byte_is_set(v->is_d2_valid))
            return false;
        RBC_LEGAL_VALUES<BIG_TIME> clocks;
        if (!rbc_cgb_frequencies(clock_record(v), &clocks, getter) || clocks.size() != 1) return false;
        return rbc_cgb_x1_dividers(clocks[0], v->d0, out);
    }
};

// The generated body of parameter `param` of family `fam` (simbrav, veltorv).
#define RBC_CGB_PARAM_BODY(fam, param)                                                                         \
    bool rbc_get_##fam##_hssi_pma_tx_cgb_##param##_##fam##_hssi_config_legal_values_rule::body(               \
        RBCGEN_FLOW_TYPE_ENUM flow, const RBC_PARAM_VALUES* v, const RBC_ACF_VALUES*,                         \
        const RBC_CONNECT_STATES*, const RBC_RULE_FLAGS* flags, LEGAL_VALUES* legal_values)

// The export name of parameter `param` of family `fam`, as the debug channel names it.
#define RBC_CGB_PARAM_GETTER(fam, param) \
    "rbc_get_" #fam "_hssi_pma_tx_cgb_" #param "_" #fam "_hssi_config_legal_values"

// The four shared bodies of family `fam`; PARAM_STEPS is RBC_CGB_PARAM_STEPS
// of that family.
#define RBC_CGB_SHARED_PARAM_BODIES(fam)                                                                      \
    RBC_CGB_PARAM_BODY(fam, x1_clock_source_sel) {                                                            \
        (void)flow;                                                                                           \
        return PARAM_STEPS::x1_selector(v, flags, legal_values);                                              \
    }                                                                                                         \
    RBC_CGB_PARAM_BODY(fam, xn_clock_source_sel) {                                                            \
        (void)flow;                                                                                           \
        return PARAM_STEPS::xn_selector(v, flags, legal_values);                                              \
    }                                                                                                         \
    RBC_CGB_PARAM_BODY(fam, data_rate) {                                                                      \
        return PARAM_STEPS::data_rate(static_cast<int32_t>(flow), v, flags, legal_values,                     \
                                      RBC_CGB_PARAM_GETTER(fam, data_rate));                                  \
    }                                                                                                         \
    RBC_CGB_PARAM_BODY(fam, x1_div_m_sel) {                                                                   \
        (void)flow;                                                                                           \
        return PARAM_STEPS::x1_dividers(v, flags, legal_values, RBC_CGB_PARAM_GETTER(fam, x1_div_m_sel));     \
    }
