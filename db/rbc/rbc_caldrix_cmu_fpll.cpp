// The CMU fPLL frequency getters (VCO and output clocks 0-3) and its
// reference-clock-switch getters: false on every path, the values in the
// container only.
#include "rbc_pll_util.h"
#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace {

const char* const k_module = "db/rbc/rbc_caldrix_cmu_fpll";

// Values laid out one by one: a clock's duty cycle is followed directly by
// the next value at its own alignment.
struct VCO_PARAM_VALUES {
    // The caller passes a bare pointer, so the order and types of the members are the interface.
    // With a 16-byte BIG_TIME the two leading times fill 0 to 31, mode sits at 32, and f0 starts
    // at 40 after four bytes of padding.
    BIG_TIME this_cga_time_reference_clock_frequency;
    BIG_TIME this_cga_time_hssi_output_clock_frequency;
    int32_t mode;
    BIG_TIME f0, p0;
    int32_t d0;
    BIG_TIME f1, p1;
    int32_t d1;
    BIG_TIME f2, p2;
    int32_t d2;
    BIG_TIME f3, p3;
    int32_t d3;
    // One byte per value in declaration order: 0 and 1 for the two leading times, 2 in the place
    // of mode, then three for each clock, so clock 3 has bytes 12 to 14.
    bool valid[15];
};
// Reference clock, VCO, clock N, mode, then the three other clocks in order.
struct OUTPUT_PARAM_VALUES {
    BIG_TIME this_cga_time_reference_clock_frequency;
    BIG_TIME this_cga_time_vco_frequency;
    BIG_TIME fn, pn;
    int32_t dn;
    // Here mode follows dn directly, 4 bytes after it at offset 68, so no padding comes between
    // them. Moving mode to where VCO_PARAM_VALUES has it would shift the values after it and trip
    // the assertion below.
    int32_t mode;
    BIG_TIME fa, pa;
    int32_t da;
    BIG_TIME fb, pb;
    int32_t db;
    BIG_TIME fc, pc;
    int32_t dc;
    // Bytes 2 to 4 belong to clock n, 5 is in the place of mode, and the three other clocks take 6
    // to 8, 9 to 11 and 12 to 14.
    bool valid[15];
};
// Guards the layout at compile time: a member added, dropped or resized before one of the checked
// offsets stops the build instead of making the getters read the wrong bytes.
static_assert(offsetof(VCO_PARAM_VALUES, f0) == 40 && offsetof(VCO_PARAM_VALUES, valid) == 196 &&
                  offsetof(OUTPUT_PARAM_VALUES, mode) == 68 && offsetof(OUTPUT_PARAM_VALUES, valid) == 188,
              "values at their natural alignment, then the valid bytes");

// Frequency and phase are references into the caller's parameter record, so an object of this type
// must not outlive that record. The duty cycle is a copy.
struct CLOCK_VALUES {
    const BIG_TIME& frequency;
    const BIG_TIME& phase_shift;
    int32_t duty_cycle;
};

// The clock arrays handed to the library, with their defaults.
struct CLOCK_ARRAYS {
    // These defaults are what the library sees for a clock value whose valid byte is not set: a
    // zeroed frequency, the phase {0, 1, 0} and a duty cycle of 50. convert_clock overwrites
    // single entries and leaves the others as they are.
    PLL_FREQUENCY_VALUE_TYPE frequencies[4] = {};
    PLL_PHASE_VALUE_TYPE phases[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    int32_t duty_cycles[4] = {50, 50, 50, 50};
};

// Entry k from `c`, each value only when its valid byte (at `valid`) is set.
void convert_clock(int k, const CLOCK_VALUES& c, const bool* valid, CLOCK_ARRAYS* a) {
    // Indexed by the clock number k, so that the internal error names the clock whose value could
    // not be cast. The entries must stay in clock order, as must the phase texts below.
    static const char* const frequency_texts[4] = {
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_0, "
        "&pll_output_counter_output_clock_frequency_array[index])",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_1, "
        "&pll_output_counter_output_clock_frequency_array[index])",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_2, "
        "&pll_output_counter_output_clock_frequency_array[index])",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_3, "
        "&pll_output_counter_output_clock_frequency_array[index])"};
    static const char* const phase_texts[4] = {
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift_0, &pll_output_counter_phase_shift_array[index])",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift_1, &pll_output_counter_phase_shift_array[index])",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift_2, &pll_output_counter_phase_shift_array[index])",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift_3, &pll_output_counter_phase_shift_array[index])"};
    // `valid` points at three consecutive bytes, for frequency, phase and duty cycle. The byte is
    // tested before the cast, so a value that is not set is never cast, raises no error and leaves
    // the default in entry k.
    if (rbc_byte_is_set(valid[0]) && !RBC_CAST_UTILITY::cast(c.frequency, &a->frequencies[k]))
        RBC_INTERNAL_ERROR(frequency_texts[k], k_module);
    if (rbc_byte_is_set(valid[1]) && !RBC_CAST_UTILITY::cast(c.phase_shift, &a->phases[k]))
        RBC_INTERNAL_ERROR(phase_texts[k], k_module);
    // The duty cycle is a plain integer on both sides, so it is copied without a cast and has no
    // error text.
    if (rbc_byte_is_set(valid[2])) a->duty_cycles[k] = c.duty_cycle;
}

// When `valid` is false, `out` keeps what the caller put there; both callers initialise it first.
void convert_reference(bool valid, const BIG_TIME& t, PLL_FREQUENCY_VALUE_TYPE* out) {
    if (valid && !RBC_CAST_UTILITY::cast(t, out))
        RBC_INTERNAL_ERROR(
            "RBC_CAST_UTILITY::cast(param_values.this_cga_time_reference_clock_frequency, &reference_clock_frequency)",
            k_module);
}

// The mode is assigned after the device query, so whatever the query stores in that member is
// replaced. On failure the mode is not set, and the callers return without asking the library.
bool cmu_device(PLL_VELTORV_DEVICE_SETTINGS* device) {
    if (!RBC_DEVICE_UTILITY::get_device_settings(device)) return false;
    device->mode = RBC_CMU_FPLL_DEVICE_MODE;
    return true;
}

// N is deduced from the caller's array: 256 entries for the VCO search, 6 for an output clock. The
// whole array goes to the cast, including entries the library did not fill, which are still zero
// because the callers initialise it.
template <std::size_t N>
void cast_result(const PLL_FREQUENCY_VALUE_TYPE (&frequency_array)[N], RBC_LEGAL_VALUES<BIG_TIME>* legal_values) {
    if (!RBC_CAST_UTILITY::cast(frequency_array, legal_values))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(frequency_array, legal_values)", k_module);
}

bool vco_frequency(const VCO_PARAM_VALUES* p, RBC_LEGAL_VALUES<BIG_TIME>* legal_values) {
    PLL_FREQUENCY_VALUE_TYPE reference_clock_frequency = {}, hssi_output_clock_frequency = {};
    CLOCK_ARRAYS a;
    convert_reference(rbc_byte_is_set(p->valid[0]), p->this_cga_time_reference_clock_frequency,
                      &reference_clock_frequency);
    if (rbc_byte_is_set(p->valid[1]) &&
        !RBC_CAST_UTILITY::cast(p->this_cga_time_hssi_output_clock_frequency, &hssi_output_clock_frequency))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(param_values.this_cga_time_hssi_output_clock_frequency, "
                           "&hssi_output_clock_frequency)",
                           k_module);
    // Listed in clock order, because the index in the loop below selects the values, the valid
    // bytes and the destination entry together.
    const CLOCK_VALUES clocks[4] = {{p->f0, p->p0, p->d0}, {p->f1, p->p1, p->d1}, {p->f2, p->p2, p->d2},
                                   {p->f3, p->p3, p->d3}};
    // The first three valid bytes belong to the leading values, hence the offset of 3. For clock 2
    // it gives 3 + 3 * 2 = 9, so bytes 9, 10 and 11 guard f2, p2 and d2.
    for (int k = 0; k < 4; ++k) convert_clock(k, clocks[k], &p->valid[3 + 3 * k], &a);
    // The device is queried only after the parameters are converted, so a value that cannot be
    // cast is reported even when no device settings are available.
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!cmu_device(&device)) return false;
    PLL_FREQUENCY_VALUE_TYPE frequency_array[256] = {};
    // The mode is reduced to a flag: 1 is passed as 1, and every other value as 0. If the library
    // finds nothing, the container stays untouched.
    if (!pll_get_caldrix_cmu_fpll_vco_frequency_values(&device, &reference_clock_frequency, p->mode == 1 ? 1 : 0,
                                                       &hssi_output_clock_frequency, &a.frequencies, &a.phases,
                                                       &a.duty_cycles, &frequency_array))
        return false;
    cast_result(frequency_array, legal_values);
    return false;
}

// The record has the same layout for every n: the requested clock comes first and the rest follow
// in ascending order. So n only picks the error texts and the array entry that the clock's own
// values go to.
bool output_clock_frequency(int n, const OUTPUT_PARAM_VALUES* p, RBC_LEGAL_VALUES<BIG_TIME>* legal_values) {
    static const char* const desired_frequency_texts[4] = {
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_0, &desired_output_clock_frequency)",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_1, &desired_output_clock_frequency)",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_2, &desired_output_clock_frequency)",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency_3, &desired_output_clock_frequency)"};
    static const char* const desired_phase_texts[4] = {
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift_0, &desired_phase_shift)",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift_1, &desired_phase_shift)",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift_2, &desired_phase_shift)",
        "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift_3, &desired_phase_shift)"};
    // These starting values are what the library receives for inputs whose valid byte is not set.
    PLL_FREQUENCY_VALUE_TYPE reference_clock_frequency = {0, 2, 0}, pll_vco_frequency = {0, 2, 0},
                             desired_output_clock_frequency = {0, 2, 0};
    PLL_PHASE_VALUE_TYPE desired_phase_shift = {0, 1, 0};
    int32_t desired_duty_cycle = 50;
    CLOCK_ARRAYS a;
    convert_reference(rbc_byte_is_set(p->valid[0]), p->this_cga_time_reference_clock_frequency,
                      &reference_clock_frequency);
    if (rbc_byte_is_set(p->valid[1]) && !RBC_CAST_UTILITY::cast(p->this_cga_time_vco_frequency, &pll_vco_frequency))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(param_values.this_cga_time_vco_frequency, &pll_vco_frequency)",
                           k_module);
    if (rbc_byte_is_set(p->valid[2]) && !RBC_CAST_UTILITY::cast(p->fn, &desired_output_clock_frequency))
        RBC_INTERNAL_ERROR(desired_frequency_texts[n], k_module);
    if (rbc_byte_is_set(p->valid[3]) && !RBC_CAST_UTILITY::cast(p->pn, &desired_phase_shift))
        RBC_INTERNAL_ERROR(desired_phase_texts[n], k_module);
    if (rbc_byte_is_set(p->valid[4])) desired_duty_cycle = p->dn;
    // The requested clock is converted twice, because the library takes it both as the desired
    // values above and as entry n of the arrays.
    const CLOCK_VALUES own = {p->fn, p->pn, p->dn};
    const CLOCK_VALUES others[3] = {{p->fa, p->pa, p->da}, {p->fb, p->pb, p->db}, {p->fc, p->pc, p->dc}};
    // Entry n from positions 3-5, the others from where the record holds them.
    for (int k = 0, other = 0; k < 4; ++k) {
        if (k == n) {
            convert_clock(k, own, &p->valid[2], &a);
        } else {
            convert_clock(k, others[other], &p->valid[6 + 3 * other], &a);
            ++other;
        }
    }
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!cmu_device(&device)) return false;
    PLL_FREQUENCY_VALUE_TYPE frequency_array[6] = {};
    if (!pll_get_caldrix_cmu_fpll_output_clock_frequency_values(
            &device, &reference_clock_frequency, p->mode == 1 ? 1 : 0, &pll_vco_frequency,
            &desired_output_clock_frequency, &desired_phase_shift, desired_duty_cycle, &a.frequencies, &a.phases,
            &a.duty_cycles, &frequency_array))
        return false;
    cast_result(frequency_array, legal_values);
    return false;
}

// One reference-clock-select record per thread (16 KB with its delay
// table), zeroed at every call.
PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS& refclk_select_scratch() {
    // Static storage keeps the large record off the stack, and thread_local keeps threads from
    // overwriting each other's. The returned reference is to the same object each time, so a
    // second call on the thread wipes what the first caller was reading.
    static thread_local PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS record;
    record = PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS{};
    return record;
}

// The member pointer picks the setting, so one body serves the single switches and the delay
// table, and the container type selects the matching cast. If the settings cannot be read, the
// container is left alone and no error is raised.
template <typename MEMBER, typename CONTAINER>
bool refclk_switch(MEMBER PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS::*member, CONTAINER* legal_values,
                   const char* text) {
    PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS& legal_settings = refclk_select_scratch();
    if (rbc_get_cmu_fpll_refclk_select_settings(&legal_settings) &&
        !RBC_CAST_UTILITY::cast(legal_settings.*member, legal_values))
        RBC_INTERNAL_ERROR(text, k_module);
    return false;
}

}  // namespace

// Gives each getter the same exported C signature, in which only the parameter record and the
// container type vary. The unnamed arguments are ignored. The getters that need no parameters use
// void as the record type.
#define RBC_CMU_GETTER(name, params, container)                                                                \
    extern "C" VX_EXPORT bool name(RBCGEN_FLOW_TYPE_ENUM, const params* param_values, const void*, const void*, \
                                   const RBC_RULE_FLAGS*, void*, container* legal_values)

RBC_CMU_GETTER(rbc_get_cmu_fpll_vco_frequency_caldrix_pll_config_legal_values, VCO_PARAM_VALUES,
               RBC_LEGAL_VALUES<BIG_TIME>) {
    return vco_frequency(param_values, legal_values);
}
// The digit is used twice, pasted into the exported name and passed as the clock index, so the
// name and the array entry cannot drift apart.
#define RBC_CMU_OUTPUT_CLOCK(n)                                                                                \
    RBC_CMU_GETTER(rbc_get_cmu_fpll_output_clock_frequency_##n##_caldrix_pll_config_legal_values,              \
                   OUTPUT_PARAM_VALUES, RBC_LEGAL_VALUES<BIG_TIME>) {                                          \
        return output_clock_frequency(n, param_values, legal_values);                                          \
    }
RBC_CMU_OUTPUT_CLOCK(0)
RBC_CMU_OUTPUT_CLOCK(1)
RBC_CMU_OUTPUT_CLOCK(2)
RBC_CMU_OUTPUT_CLOCK(3)

#define RBC_CMU_SWITCH(member, container)                                                                      \
    RBC_CMU_GETTER(rbc_get_cmu_fpll_refclk_select_##member##_caldrix_pll_config_legal_values, void, container) { \
        (void)param_values;                                                                                    \
        return refclk_switch(&PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS::member, legal_values,               \
                             "RBC_CAST_UTILITY::cast(legal_settings." #member ", legal_values)");              \
    }
RBC_CMU_SWITCH(pll_manu_clk_sw_en, RBC_LEGAL_VALUES<bool>)
RBC_CMU_SWITCH(pll_auto_clk_sw_en, RBC_LEGAL_VALUES<bool>)
RBC_CMU_SWITCH(pll_clk_loss_sw_en, RBC_LEGAL_VALUES<bool>)
RBC_CMU_SWITCH(pll_clk_sw_dly, RBC_LEGAL_VALUES<int>)

// The reference-clock-select pair: the enumeration value appended, false.
#define RBC_CMU_SELECT_VALUE(member)                                                                           \
    RBC_CMU_GETTER(rbc_get_cmu_fpll_refclk_select_##member##_caldrix_pll_config_legal_values, void,            \
                   RBC_LEGAL_VALUES<int>) {                                                                    \
        (void)param_values;                                                                                    \
        PLL_CALDRIX_CMU_FPLL_REFCLK_SELECT_SETTINGS& legal_settings = refclk_select_scratch();                 \
        if (rbc_get_cmu_fpll_refclk_select_settings(&legal_settings))                                          \
            legal_values->push_back(static_cast<int>(legal_settings.member));                                  \
        return false;                                                                                          \
    }
RBC_CMU_SELECT_VALUE(pll_clk_loss_edge)
RBC_CMU_SELECT_VALUE(pll_sw_refclk_src)
