#include "rbc_caldrix_hssi_util.h"

#include "diagpost.h"
#include "rbc_hssi_util.h"
#include "rbc_protocol_based_pll.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

constexpr BIG_TIME::TIME_UNIT MHZ = BIG_TIME::MEGAHERTZ;

// The timing node of a PLL type: 219 for CMU and CDR, 220 for ATX.
int32_t node_of(RBC_HSSI_PLL_TYPE type) {
    if (type == 0 || type == 1) return 219;
    if (type == 2) return 220;
    VX_INTERNAL_ERROR("Unsupported pll type");
}

bool lookup(int32_t kind, RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    const int32_t node = node_of(type);
    const DTM_TIMING_INFO* info = rbc_get_current_timing_info();
    if (!info) return false;
    const int32_t v = info->get_micro_node_delay(static_cast<DTM_ENUM>(kind), 20, node, 0, 0, 0, 0, 0, 0, 0, 0);
    if (v == RBC_NO_NODE_DELAY) return false;
    return out->set_time(static_cast<int64_t>(v), unit);
}

// The limits in MHz by field order; the ATX column where it differs.
struct LIMIT_ROW {
    const char* other;
    const char* atx;
};
constexpr LIMIT_ROW k_limits[11] = {
    {"100 Mhz", "100 Mhz"},     {"6400 Mhz", "6400 Mhz"},   {"800 Mhz", "800 Mhz"},     {"2400 Mhz", "500 Mhz"},
    {"16000 Mhz", "16000 Mhz"}, {"8000 Mhz", "8000 Mhz"},   {"16000 Mhz", "10500 Mhz"}, {"0 Mhz", "10000 Mhz"},
    {"0 Mhz", "16000 Mhz"},     {"100 Mhz", "100 Mhz"},     {"350 Mhz", "800 Mhz"}};

constexpr int32_t k_m_candidates[32] = {200, 160, 128, 120, 100, 96, 80, 72, 64, 60, 50, 48, 40, 36, 32, 30,
                                        25,  24,  20,  18,  16,  15, 12, 10, 9,  8,  6,  5,  4,  3,  2,  1};

}  // namespace

extern "C" {

VX_EXPORT bool rbc_caldrix_get_pll_pfd_min(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    return lookup(503, type, unit, out);
}

VX_EXPORT bool rbc_caldrix_get_pll_pfd_max(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    return lookup(504, type, unit, out);
}

VX_EXPORT bool rbc_caldrix_get_pll_ppm_clock_max(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit, BIG_TIME* out) {
    return lookup(1062, type, unit, out);
}

VX_EXPORT bool rbc_caldrix_add_pll_pfd_range(RBC_HSSI_PLL_TYPE type, BIG_TIME::TIME_UNIT unit,
                                             RBC_LEGAL_RANGES<BIG_TIME>* out) {
    BIG_TIME low, high;
    if (!rbc_caldrix_get_pll_pfd_min(type, unit, &low) || !rbc_caldrix_get_pll_pfd_max(type, unit, &high))
        return false;
    out->push_back({low, high});
    return true;
}

VX_EXPORT bool rbc_caldrix_add_pll_ref_clock_range(RBC_HSSI_PLL_TYPE, BIG_TIME::TIME_UNIT,
                                                   RBC_LEGAL_RANGES<BIG_TIME>* out) {
    out->push_back({BIG_TIME("400 Mhz", true), BIG_TIME("875 Mhz", true)});
    return true;
}

VX_EXPORT bool rbc_caldrix_get_pll_limits(RBC_HSSI_PLL_LIMITS* limits, RBC_HSSI_PLL_TYPE type) {
    BIG_TIME* fields[11] = {&limits->ref_clock_min, &limits->ref_clock_max,    &limits->ppm_clock_max,
                            &limits->output_clock_min, &limits->output_clock_max, &limits->vco_min,
                            &limits->vco_max,       &limits->vco_band1_min, &limits->vco_band1_max,
                            &limits->pfd_min,       &limits->pfd_max};
    for (int k = 0; k < 11; ++k) *fields[k] = BIG_TIME(type == 2 ? k_limits[k].atx : k_limits[k].other, true);
    return true;
}

VX_EXPORT void rbc_caldrix_get_n_counter_candidates(const BIG_TIME* reference_clock, const BIG_TIME*,
                                                    const BIG_TIME* pfd_max, RBC_HSSI_PLL_TYPE type,
                                                    RBC_LEGAL_VALUES<int32_t>* out, bool fixed) {
    out->clear();
    if (fixed) {
        out->push_back(1);
        return;
    }
    if (type != 2) {
        for (int32_t n = 1; n <= 31; ++n) out->push_back(n);
        return;
    }
    // The smallest divider that brings the reference clock down to the PFD maximum, and the larger ones.
    const BIG_TIME& r = *reference_clock;
    int32_t first = 1;
    if (r > *pfd_max * 4)
        first = 8;
    else if (r > *pfd_max * 2)
        first = 4;
    else if (r > *pfd_max)
        first = 2;
    for (int32_t n = first; n <= 8; n *= 2) out->push_back(n);
}

VX_EXPORT void rbc_caldrix_get_m_counter_candidates(RBC_HSSI_PLL_TYPE, RBC_LEGAL_VALUES<int32_t>* out) {
    out->assign(k_m_candidates, k_m_candidates + 32);
}

VX_EXPORT void rbc_caldrix_get_pfd_l_counter_candidates(const BIG_TIME* output_clock, RBC_HSSI_PLL_TYPE type, bool,
                                                        RBC_LEGAL_VALUES<int32_t>* out, bool) {
    out->clear();
    if (type != 2) {
        out->assign({1, 2, 4, 8, 16});
        return;
    }
    // An output clock without value is below every bound.
    const BIG_TIME& f = *output_clock;
    const auto below = [&f](const char* bound) { return !f.is_set() || f < BIG_TIME(bound, true); };
    if (below("1000 MHz")) out->push_back(16);
    if (below("2000 MHz")) out->push_back(8);
    if (below("4000 MHz")) out->push_back(4);
    out->push_back(below("8000 MHz") ? 2 : 1);
}

VX_EXPORT void rbc_caldrix_get_pd_l_counter_candidates(RBC_HSSI_PLL_TYPE, RBC_LEGAL_VALUES<int32_t>* out, bool) {
    out->assign({1, 2, 4, 8, 16});
}

VX_EXPORT bool rbc_get_connect_state_flag(bool valid, RBC_LEGAL_VALUES<RBCGEN_CONNECT_STATE_ENUM> states,
                                          int32_t* flag) {
    if (valid)
        for (RBCGEN_CONNECT_STATE_ENUM s : states) *flag = static_cast<int32_t>(s) == 2 ? 1 : 0;
    return *flag != -1;
}

VX_EXPORT void rbc_caldrix_convert_frequency_data_rate(const BIG_TIME* in, BIG_TIME::TIME_UNIT target, BIG_TIME* out) {
    rbc_convert_frequency_data_rate(in, target, out);
}

VX_EXPORT void rbc_caldrix_convert_time_unit(BIG_TIME* time, BIG_TIME::TIME_UNIT unit) {
    rbc_convert_time_unit(time, unit);
}

VX_EXPORT bool rbc_caldrix_get_positive_value_in_mhz(bool valid, BIG_TIME value, BIG_TIME* out) {
    return rbc_get_positive_value_in_mhz(valid, value, out);
}

VX_EXPORT void rbc_caldrix_convert_ranges_to_data_rate(const RBC_LEGAL_RANGES<BIG_TIME>* in,
                                                       RBC_LEGAL_RANGES<BIG_TIME>* out) {
    rbc_convert_ranges_to_data_rate(in, out);
}

VX_EXPORT int32_t* rbc_caldrix_vector_to_int_array(const RBC_LEGAL_VALUES<int32_t>* vec) {
    return rbc_vector_to_int_array(vec);
}

VX_EXPORT bool rbc_caldrix_has_protocol_based_pll_rows(int32_t protocol) {
    const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
    if (family == RBC_NO_FAMILY) return false;
    RBC_PROTOCOL_BASED_PLL_QUERY query;
    query.set_query_field(0, protocol);
    RBC_PROTOCOL_BASED_PLL_ROWS rows;
    query.find_matching_params(family, &rows);
    return !rows.empty();
}

}  // extern "C"
