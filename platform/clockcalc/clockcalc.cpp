// The scriptable fake behind the clockcalc functions.
#include "clockcalc.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

struct SCRIPT {
    std::map<std::string, int> answers;
    std::map<std::string, std::map<uint32_t, std::string>> members;  // record -> offset -> bytes
    std::map<std::string, std::string> results;                      // function -> bytes
    std::vector<CLOCKCALC_FAKE::CALL> calls;
    CLOCKCALC_FAKE::TABLES tables;
};

SCRIPT& script() {
    static SCRIPT* s = new SCRIPT();
    return *s;
}

// The result size of each function that has one.
const std::map<std::string, std::size_t>& result_sizes() {
    static const std::map<std::string, std::size_t> sizes = {
        {"pll_get_reference_clock_frequency_range", sizeof(PLL_FREQUENCY_RANGE_TYPE)},
        {"pll_get_veltorv_counter_output_clock_frequency_values", 6 * sizeof(PLL_FREQUENCY_VALUE_TYPE)},
        {"pll_get_veltorv_counter_phase_shift_values", 6 * sizeof(PLL_PHASE_VALUE_TYPE)},
        {"pll_get_veltorv_counter_duty_cycle_values", 4097 * sizeof(int32_t)},
        {"pll_get_veltorv_pll_output_clock_frequency_values", 512 * sizeof(PLL_FREQUENCY_VALUE_TYPE)},
        {"pll_get_veltorv_dpa_output_clock_frequency_values", 6 * sizeof(PLL_FREQUENCY_VALUE_TYPE)},
        {"pll_get_caldrix_cmu_fpll_vco_frequency_values", 256 * sizeof(PLL_FREQUENCY_VALUE_TYPE)},
        {"pll_get_caldrix_cmu_fpll_output_clock_frequency_values", 6 * sizeof(PLL_FREQUENCY_VALUE_TYPE)},
        {"pll_bw_obtain_r_value", sizeof(int)},
        {"pll_bw_obtain_cp_current_value", sizeof(int)},
    };
    return sizes;
}


const CLOCKCALC_RECORD* record_named(const std::string& name) {
    for (int i = 0; i < k_clockcalc_record_count; ++i)
        if (name == k_clockcalc_records[i].name) return &k_clockcalc_records[i];
    return nullptr;
}

int answer(const char* function, int fallback) {
    const auto it = script().answers.find(function);
    return it == script().answers.end() ? fallback : it->second;
}

// Logs the call, fills the record's scripted members, gives the answer.
template <class RECORD>
int fill(const char* function, const PLL_VELTORV_DEVICE_SETTINGS* device, const char* record_name, RECORD* record,
         int fallback = 1) {
    script().calls.push_back({function, device ? device->mode : -1});
    const auto it = script().members.find(record_name);
    if (it != script().members.end())
        for (const auto& m : it->second)
            std::memcpy(reinterpret_cast<unsigned char*>(record) + m.first, m.second.data(), m.second.size());
    return answer(function, fallback);
}

void empty(PLL_FREQUENCY_VALUE_TYPE* values, int n) {
    for (int i = 0; i < n; ++i) values[i] = {0, PLL_NO_VALUE_CODE, 0};
}
void empty(PLL_PHASE_VALUE_TYPE* values, int n) {
    for (int i = 0; i < n; ++i) values[i] = {0, PLL_NO_VALUE_CODE, 0};
}

// Logs the call, empties the result, copies the scripted bytes, answers.
template <class T>
int result(const char* function, const PLL_VELTORV_DEVICE_SETTINGS* device, T* out, std::size_t size) {
    script().calls.push_back({function, device ? device->mode : -1});
    const auto it = script().results.find(function);
    if (it != script().results.end()) std::memcpy(out, it->second.data(), std::min(size, it->second.size()));
    return answer(function, 1);
}

}  // namespace

void CLOCKCALC_FAKE::reset() {
    SCRIPT& s = script();
    s.answers.clear();
    s.members.clear();
    s.results.clear();
    s.calls.clear();
}

void CLOCKCALC_FAKE::set_answer(const std::string& function, int answer) { script().answers[function] = answer; }

bool CLOCKCALC_FAKE::set_member(const std::string& record, const std::string& member, const void* bytes,
                                std::size_t size) {
    const CLOCKCALC_RECORD* r = record_named(record);
    if (!r) return false;
    for (uint32_t i = 0; i < r->member_count; ++i)
        if (member == r->members[i].name) {
            if (size != r->members[i].size) return false;
            script().members[record][r->members[i].offset] = std::string(static_cast<const char*>(bytes), size);
            return true;
        }
    return false;
}

bool CLOCKCALC_FAKE::set_result(const std::string& function, const void* bytes, std::size_t size) {
    const auto it = result_sizes().find(function);
    if (it == result_sizes().end() || size > it->second) return false;
    script().results[function] = std::string(static_cast<const char*>(bytes), size);
    return true;
}

const std::vector<CLOCKCALC_FAKE::CALL>& CLOCKCALC_FAKE::calls() { return script().calls; }

const CLOCKCALC_FAKE::TABLES& CLOCKCALC_FAKE::last_tables() { return script().tables; }

namespace {
// Keeps the tables a counter or PLL output function was handed.
void keep_tables(PLL_BOOLEAN flag, int duty_cycle, const PLL_FREQUENCY_ARRAY_18* frequencies,
                 const PLL_PHASE_ARRAY_18* phases, const PLL_INT_ARRAY_18* duty_cycles) {
    CLOCKCALC_FAKE::TABLES& t = script().tables;
    std::memcpy(t.frequencies, *frequencies, sizeof(t.frequencies));
    std::memcpy(t.phases, *phases, sizeof(t.phases));
    std::memcpy(t.duty_cycles, *duty_cycles, sizeof(t.duty_cycles));
    t.flag = flag;
    t.duty_cycle = duty_cycle;
}
}  // namespace

extern "C" {

int pll_get_veltorv_fractional_pll_settings(PLL_VELTORV_DEVICE_SETTINGS* device,
                                            PLL_VELTORV_FRACTIONAL_PLL_SETTINGS* settings) {
    return fill(__func__, device, "PLL_VELTORV_FRACTIONAL_PLL_SETTINGS", settings);
}

int pll_get_caldrix_iopll_settings(PLL_VELTORV_DEVICE_SETTINGS* device, PLL_CALDRIX_IOPLL_SETTINGS* settings) {
    return fill(__func__, device, "PLL_CALDRIX_IOPLL_SETTINGS", settings);
}

int pll_get_caldrix_cmu_fpll_settings(PLL_VELTORV_DEVICE_SETTINGS* device, PLL_CALDRIX_CMU_FPLL_SETTINGS* settings) {
    return fill(__func__, device, "PLL_CALDRIX_CMU_FPLL_SETTINGS", settings);
}

int pll_get_caldrix_cmu_fpll_refclk_select_settings(PLL_VELTORV_DEVICE_SETTINGS* device,
                                                    PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS* settings) {
    return fill(__func__, device, "PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS", settings);
}

int pll_get_veltorv_pll_lvds_output_settings(PLL_VELTORV_PLL_LVDS_OUTPUT_SETTINGS* settings) {
    return fill(__func__, nullptr, "PLL_VELTORV_PLL_LVDS_OUTPUT_SETTINGS", settings);
}

int pll_get_reference_clock_frequency_range(PLL_VELTORV_DEVICE_SETTINGS* device, PLL_BOOLEAN flag,
                                            const PLL_FREQUENCY_VALUE_TYPE*, PLL_FREQUENCY_RANGE_TYPE* range) {
    script().tables.flag = flag;
    *range = {0, 0, PLL_NO_VALUE_CODE, 0};
    return result(__func__, device, range, sizeof(*range));
}

int pll_get_veltorv_counter_output_clock_frequency_values(
    PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE*, PLL_BOOLEAN flag, const PLL_FREQUENCY_VALUE_TYPE*,
    const PLL_FREQUENCY_VALUE_TYPE*, const PLL_FREQUENCY_VALUE_TYPE*, const PLL_PHASE_VALUE_TYPE*, int duty_cycle,
    const PLL_FREQUENCY_ARRAY_18* frequencies, const PLL_PHASE_ARRAY_18* phases, const PLL_INT_ARRAY_18* duty_cycles,
    PLL_FREQUENCY_VALUE_TYPE (*out)[6]) {
    keep_tables(flag, duty_cycle, frequencies, phases, duty_cycles);
    empty(*out, 6);
    return result(__func__, device, *out, sizeof(*out));
}

int pll_get_veltorv_counter_phase_shift_values(
    PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE*, PLL_BOOLEAN flag, const PLL_FREQUENCY_VALUE_TYPE*,
    const PLL_FREQUENCY_VALUE_TYPE*, const PLL_FREQUENCY_VALUE_TYPE*, const PLL_PHASE_VALUE_TYPE*, int duty_cycle,
    const PLL_FREQUENCY_ARRAY_18* frequencies, const PLL_PHASE_ARRAY_18* phases, const PLL_INT_ARRAY_18* duty_cycles, PLL_PHASE_VALUE_TYPE (*out)[6]) {
    keep_tables(flag, duty_cycle, frequencies, phases, duty_cycles);
    empty(*out, 6);
    return result(__func__, device, *out, sizeof(*out));
}

int pll_get_veltorv_counter_duty_cycle_values(
    PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE*, PLL_BOOLEAN flag, const PLL_FREQUENCY_VALUE_TYPE*,
    const PLL_FREQUENCY_VALUE_TYPE*, const PLL_FREQUENCY_VALUE_TYPE*, const PLL_PHASE_VALUE_TYPE*, int duty_cycle,
    const PLL_FREQUENCY_ARRAY_18* frequencies, const PLL_PHASE_ARRAY_18* phases, const PLL_INT_ARRAY_18* duty_cycles, int32_t (*out)[4097]) {
    keep_tables(flag, duty_cycle, frequencies, phases, duty_cycles);
    (*out)[0] = 0;
    return result(__func__, device, *out, sizeof(*out));
}

int pll_get_veltorv_pll_output_clock_frequency_values(PLL_VELTORV_DEVICE_SETTINGS* device,
                                                      const PLL_FREQUENCY_VALUE_TYPE*, PLL_BOOLEAN flag,
                                                      const PLL_FREQUENCY_VALUE_TYPE*, const PLL_FREQUENCY_VALUE_TYPE*,
                                                      const PLL_FREQUENCY_ARRAY_18* frequencies, const PLL_PHASE_ARRAY_18* phases,
                                                      const PLL_INT_ARRAY_18* duty_cycles, PLL_FREQUENCY_VALUE_TYPE (*out)[512]) {
    keep_tables(flag, -1, frequencies, phases, duty_cycles);
    empty(*out, 512);
    return result(__func__, device, *out, sizeof(*out));
}

int pll_get_device_limits(PLL_VELTORV_DEVICE_SETTINGS* device, PLL_VELTORV_DEVICE_LIMITS* limits) {
    return fill(__func__, device, "PLL_VELTORV_DEVICE_LIMITS", limits);
}

int pll_get_veltorv_dpa_output_clock_frequency_values(PLL_VELTORV_DEVICE_SETTINGS* device,
                                                      const PLL_FREQUENCY_VALUE_TYPE*,
                                                      PLL_FREQUENCY_VALUE_TYPE (*out)[6]) {
    empty(*out, 6);
    return result(__func__, device, *out, sizeof(*out));
}

int pll_get_veltorv_pll_dpa_output_settings(PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE*,
                                            PLL_VELTORV_PLL_DPA_OUTPUT_SETTINGS* settings) {
    return fill(__func__, device, "PLL_VELTORV_PLL_DPA_OUTPUT_SETTINGS", settings);
}

int pll_get_veltorv_pll_output_counter_settings(PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE*,
                                                PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings) {
    return fill(__func__, device, "PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS", settings);
}

int pll_output_counter_divider_settings(const PLL_FREQUENCY_VALUE_TYPE*, const PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS*,
                                        int, PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings) {
    return fill(__func__, nullptr, "PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS", settings, 0);
}

int pll_output_counter_phase_shift_settings(const PLL_FREQUENCY_VALUE_TYPE*, const PLL_PHASE_VALUE_TYPE*,
                                            const PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS*,
                                            PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS* settings) {
    return fill(__func__, nullptr, "PLL_VELTORV_PLL_OUTPUT_COUNTER_SETTINGS", settings, 0);
}

// The CMU fPLL calls log their flag, then the four clocks' frequencies,
// phase shifts and duty cycles (the output function its desired three first).
static void log_cmu_clocks(std::vector<int64_t> args, const PLL_FREQUENCY_VALUE_TYPE (*f)[4],
                           const PLL_PHASE_VALUE_TYPE (*p)[4], const int32_t (*d)[4]) {
    for (int k = 0; k < 4; ++k) args.push_back(static_cast<int64_t>((*f)[k].hertz));
    for (int k = 0; k < 4; ++k) args.push_back((*p)[k].picoseconds);
    for (int k = 0; k < 4; ++k) args.push_back((*d)[k]);
    script().calls.back().args = args;
}

int pll_get_caldrix_cmu_fpll_vco_frequency_values(PLL_VELTORV_DEVICE_SETTINGS* device,
                                                  const PLL_FREQUENCY_VALUE_TYPE*, int flag,
                                                  const PLL_FREQUENCY_VALUE_TYPE*,
                                                  const PLL_FREQUENCY_VALUE_TYPE (*f)[4], const PLL_PHASE_VALUE_TYPE (*p)[4],
                                                  const int32_t (*d)[4], PLL_FREQUENCY_VALUE_TYPE (*out)[256]) {
    empty(*out, 256);
    const int answer = result(__func__, device, *out, sizeof(*out));
    log_cmu_clocks({flag}, f, p, d);
    return answer;
}

int pll_get_caldrix_cmu_fpll_output_clock_frequency_values(
    PLL_VELTORV_DEVICE_SETTINGS* device, const PLL_FREQUENCY_VALUE_TYPE*, int flag, const PLL_FREQUENCY_VALUE_TYPE*,
    const PLL_FREQUENCY_VALUE_TYPE* desired_frequency, const PLL_PHASE_VALUE_TYPE* desired_phase, int desired_duty_cycle,
    const PLL_FREQUENCY_VALUE_TYPE (*f)[4], const PLL_PHASE_VALUE_TYPE (*p)[4], const int32_t (*d)[4],
    PLL_FREQUENCY_VALUE_TYPE (*out)[6]) {
    empty(*out, 6);
    const int answer = result(__func__, device, *out, sizeof(*out));
    log_cmu_clocks({flag, static_cast<int64_t>(desired_frequency->hertz), desired_phase->picoseconds, desired_duty_cycle},
                   f, p, d);
    return answer;
}

}  // extern "C"

// ---- loop bandwidth --------------------------------------------------------------

namespace {

int max_division_of(int mode) {
    switch (mode) {
        case 1: return 400;
        case 2: return 200;
        case 4: return 100;
        case 5: return 250;
        default: return 0;
    }
}

bool division_is_valid(int division, int mode) { return division >= 1 && division <= max_division_of(mode); }

int band_of(int division) { return division <= 20 ? 0 : division <= 80 ? 1 : 2; }

const int k_r_by_band[3] = {12, 8, 4};
const int k_cp_by_band[3] = {30, 20, 10};

// Logs the call with its arguments; the table's value, or the scripted one.
int bandwidth_value(const char* function, int division, int setting, int mode, int* result, int family_class,
                    int value) {
    script().calls.push_back({function, -1, {division, setting, mode, family_class}});
    const bool ok = division_is_valid(division, mode) && setting >= 0 && setting <= 3;
    const int answer_value = answer(function, ok ? 1 : 0);
    if (answer_value == 0 || !result) return answer_value;
    const auto it = script().results.find(function);
    if (it != script().results.end())
        std::memcpy(result, it->second.data(), std::min(sizeof(int), it->second.size()));
    else
        *result = value;
    return answer_value;
}

}  // namespace

int pll_bw_valid(int division, int mode, int family_class) {
    script().calls.push_back({"pll_bw_valid", -1, {division, mode, family_class}});
    return answer("pll_bw_valid", division_is_valid(division, mode) ? 1 : 0);
}

int pll_bw_obtain_r_value(int division, int setting, int mode, int* result, int family_class) {
    const int value = division_is_valid(division, mode) ? k_r_by_band[band_of(division)] + setting + (mode == 4 ? 20 : 0) : 0;
    return bandwidth_value("pll_bw_obtain_r_value", division, setting, mode, result, family_class, value);
}

int pll_bw_obtain_cp_current_value(int division, int setting, int mode, int* result, int family_class) {
    const int value = division_is_valid(division, mode) ? k_cp_by_band[band_of(division)] * (setting + 1) : 0;
    return bandwidth_value("pll_bw_obtain_cp_current_value", division, setting, mode, result, family_class, value);
}
