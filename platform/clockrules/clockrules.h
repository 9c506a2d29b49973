// clockrules stand-in: which counters and frequencies of a transceiver PLL
// are legal. Frequencies are 64-bit counts in Hz; a counter list is an array
// and its count; the six limits are output_clock_min, output_clock_max,
// vco_min, vco_max, vco_band1_min, vco_band1_max, the eleven limits
// ref_clock_min, ref_clock_max, ppm_clock_max, then those six, then pfd_min,
// pfd_max.
//
// The arithmetic: for counters N, M and PFD L the PFD frequency is
// reference / N (N > 0, truncated), the VCO frequency PFD x M x PFD L and the
// output clock PFD x M. A combination fits when the PFD lies within
// [pfd_min, pfd_max] (the eleven-limit functions; the six-limit ones do not
// test it), the VCO within [vco_min, vco_max] or, when vco_band1_max is above
// zero, within [vco_band1_min, vco_band1_max], and the output clock equals the
// given one (an output clock of 0 takes any). A PD L divides the output clock
// once more: legal when output / PD L lies within [output_clock_min,
// output_clock_max]. The restrict flag, the family class and the auxiliary
// value are taken and logged but change no verdict.
//
// Every function writes at most `*result_count` (its capacity on entry)
// values into `result` in the order of the lists and the count it wrote back
// into `*result_count`; the two checks answer 1 for legal and 0 otherwise;
// the others answer 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
int rbc_hssi_pll_get_supported_n(int64_t reference_clock, int64_t output_clock, int32_t pll_type,
                                 const int64_t (*limits)[11], const int32_t* n, int32_t n_count, const int32_t* m,
                                 int32_t m_count, const int32_t* pfd_l, int32_t pfd_l_count, const int32_t* pd_l,
                                 int32_t pd_l_count, int32_t* result, int32_t* result_count, bool fixed_m,
                                 int32_t fixed_m_value, int32_t family_class, bool restrict_flag);
int rbc_hssi_pll_get_supported_pfd_vco_post_scale(int64_t reference_clock, int64_t output_clock, int32_t pll_type,
                                                  const int64_t (*limits)[6], const int32_t* m, int32_t m_count,
                                                  const int32_t* pfd_l, int32_t pfd_l_count, const int32_t* pd_l,
                                                  int32_t pd_l_count, int32_t n, int32_t* result,
                                                  int32_t* result_count, int32_t family_class, bool restrict_flag);
int rbc_hssi_pll_get_supported_m(int64_t reference_clock, int64_t output_clock, int32_t pll_type,
                                 const int64_t (*limits)[6], const int32_t* m, int32_t m_count, const int32_t* pd_l,
                                 int32_t pd_l_count, int32_t n, int32_t pfd_l, int32_t auxiliary, int32_t* result,
                                 int32_t* result_count, bool fixed_m, int32_t fixed_m_value, int32_t family_class,
                                 bool restrict_flag);
int rbc_hssi_pll_get_supported_pd_vco_post_scale(int64_t reference_clock, int64_t output_clock, int32_t pll_type,
                                                 const int64_t (*limits)[6], const int32_t* pd_l, int32_t pd_l_count,
                                                 int32_t n, int32_t m, int32_t pfd_l, int32_t auxiliary,
                                                 int32_t* result, int32_t* result_count, int32_t family_class,
                                                 bool restrict_flag);
// The reference clocks output x N / M (where whole) of every combination that fits.
int rbc_hssi_pll_get_supported_reference_clock_frequency(int64_t output_clock, int32_t pll_type,
                                                         const int64_t (*limits)[11], const int32_t* n,
                                                         int32_t n_count, const int32_t* m, int32_t m_count,
                                                         const int32_t* pfd_l, int32_t pfd_l_count,
                                                         const int32_t* pd_l, int32_t pd_l_count, int64_t* result,
                                                         int32_t* result_count, int32_t family_class,
                                                         bool restrict_flag);
// The output clocks PFD x M within the output limits of every combination that fits.
int rbc_hssi_pll_get_supported_output_clock_frequency(int64_t reference_clock, int32_t pll_type,
                                                      const int64_t (*limits)[11], const int32_t* n, int32_t n_count,
                                                      const int32_t* m, int32_t m_count, const int32_t* pfd_l,
                                                      int32_t pfd_l_count, const int32_t* pd_l, int32_t pd_l_count,
                                                      int64_t* result, int32_t* result_count, int32_t family_class,
                                                      bool restrict_flag);
int rbc_hssi_pll_check_vco_post_scale_is_legal(int64_t reference_clock, int64_t output_clock, int64_t vco_min,
                                               int64_t vco_max, int64_t vco_band1_min, int64_t vco_band1_max,
                                               int64_t output_clock_min, int64_t output_clock_max, int32_t pll_type,
                                               int32_t n, int32_t m, int32_t pfd_l, int32_t pd_l, bool auxiliary,
                                               int32_t family_class, bool restrict_flag);
// Legal when the reference lies in the reference range, reference / N in the
// PFD range and, when the PPM limit is above zero, reference / N not above it.
int rbc_hssi_pll_check_n_is_legal(int64_t reference_clock, int64_t output_clock, int64_t reference_min,
                                  int64_t reference_max, int64_t pfd_min, int64_t pfd_max, int64_t ppm_clock_max,
                                  int32_t pll_type, int32_t n);

// The Caldrix functions: the arithmetic above, without restrict flag; the
// callers pass the family class 3 last (the check of N takes none).
int rbc_xj_hssi_pll_get_supported_n(int64_t reference_clock, int64_t output_clock, int32_t pll_type,
                                    const int64_t (*limits)[11], const int32_t* n, int32_t n_count, const int32_t* m,
                                    int32_t m_count, const int32_t* pfd_l, int32_t pfd_l_count, const int32_t* pd_l,
                                    int32_t pd_l_count, int32_t* result, int32_t* result_count, bool fixed_m,
                                    int32_t fixed_m_value, int32_t family_class);
int rbc_xj_hssi_pll_get_supported_pfd_vco_post_scale(int64_t reference_clock, int64_t output_clock, int32_t pll_type,
                                                     const int64_t (*limits)[6], const int32_t* m, int32_t m_count,
                                                     const int32_t* pfd_l, int32_t pfd_l_count, const int32_t* pd_l,
                                                     int32_t pd_l_count, int32_t n, int32_t* result,
                                                     int32_t* result_count, int32_t family_class);
int rbc_xj_hssi_pll_get_supported_m(int64_t reference_clock, int64_t output_clock, int32_t pll_type,
                                    const int64_t (*limits)[6], const int32_t* m, int32_t m_count,
                                    const int32_t* pd_l, int32_t pd_l_count, int32_t n, int32_t pfd_l,
                                    int32_t auxiliary, int32_t* result, int32_t* result_count, bool fixed_m,
                                    int32_t fixed_m_value, int32_t family_class);
int rbc_xj_hssi_pll_get_supported_pd_vco_post_scale(int64_t reference_clock, int64_t output_clock, int32_t pll_type,
                                                    const int64_t (*limits)[6], const int32_t* pd_l,
                                                    int32_t pd_l_count, int32_t n, int32_t m, int32_t pfd_l,
                                                    int32_t auxiliary, int32_t* result, int32_t* result_count,
                                                    int32_t family_class);
int rbc_xj_hssi_pll_get_supported_reference_clock_frequency(int64_t output_clock, int32_t pll_type,
                                                            const int64_t (*limits)[11], const int32_t* n,
                                                            int32_t n_count, const int32_t* m, int32_t m_count,
                                                            const int32_t* pfd_l, int32_t pfd_l_count,
                                                            const int32_t* pd_l, int32_t pd_l_count, int64_t* result,
                                                            int32_t* result_count, int32_t family_class);
int rbc_xj_hssi_pll_get_supported_output_clock_frequency(int64_t reference_clock, int32_t pll_type,
                                                         const int64_t (*limits)[11], const int32_t* n,
                                                         int32_t n_count, const int32_t* m, int32_t m_count,
                                                         const int32_t* pfd_l, int32_t pfd_l_count,
                                                         const int32_t* pd_l, int32_t pd_l_count, int64_t* result,
                                                         int32_t* result_count, int32_t family_class);
int rbc_xj_hssi_pll_check_vco_post_scale_is_legal(int64_t reference_clock, int64_t output_clock, int64_t vco_min,
                                                  int64_t vco_max, int64_t vco_band1_min, int64_t vco_band1_max,
                                                  int64_t output_clock_min, int64_t output_clock_max,
                                                  int32_t pll_type, int32_t n, int32_t m, int32_t pfd_l, int32_t pd_l,
                                                  int32_t auxiliary, int32_t family_class);
int rbc_xj_hssi_pll_check_n_is_legal(int64_t reference_clock, int64_t output_clock, int64_t reference_min,
                                     int64_t reference_max, int64_t pfd_min, int64_t pfd_max, int64_t ppm_clock_max,
                                     int32_t pll_type, int32_t n);
}

// The script and the call log. Not thread-safe: tests set it up before calling.
class CLOCKRULES_FAKE {
public:
    struct CALL {
        std::string function;
        // Every argument in order: a number as one value, a list as its
        // values, the limits as their values, a result as its capacity.
        std::vector<std::vector<int64_t>> args;
    };
    // Back to the arithmetic, an empty log.
    static void reset();
    // The function answers `answer` and writes `values` (at most its
    // capacity) with the count `count` written back, whatever it computes.
    static void set_result(const std::string& function, int answer, const std::vector<int64_t>& values,
                           int32_t count);
    static const std::vector<CALL>& calls();
    // An empty log, the script kept (benchmarks call in a loop).
    static void clear_calls();
};
