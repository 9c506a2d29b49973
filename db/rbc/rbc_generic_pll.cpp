// The generic PLL getters: the chosen settings of one output counter (or of
// all output clocks) go with the current device's settings to clockcalc, and
// its result is cast into the caller's container. Every getter answers false,
// also after it has filled the container.
#include <string>

#include "clockcalc.h"
#include "rbc_getter_types.h"
#include "rbc_report.h"
#include "rulecasts.h"
#include "vx_export.h"

namespace rbc_generic_pll {

const char* const k_source = "db/rbc/rbc_generic_pll";
constexpr int32_t k_pll_type_fpll = 118;
constexpr int k_outputs = 18;

// One output clock's values in a dependency record; the last one of a record
// is followed directly by the valid bytes, so its members stand apart.
struct CLOCK {
    BIG_TIME frequency;
    BIG_TIME phase_shift;
    int32_t duty_cycle;
};

// The output-counter getters: 56 values, then 56 valid bytes.
struct COUNTER_PARAM_VALUES {
    // The valid bytes follow the order of the values: 0 to 4 belong to the five before outclk, 5
    // to 52 to output clocks 1 to 16 with three each, and 53 to 55 to output clock 17. Byte 4, for
    // pll_setting, is not consulted.
    BIG_TIME this_cga_time_reference_clock_frequency;
    BIG_TIME this_cga_time_output_clock_frequency;
    BIG_TIME this_cga_time_phase_shift;
    int32_t this_duty_cycle;
    bool pll_setting;
    CLOCK outclk[16];  // output clocks 1 to 16
    BIG_TIME outclk17_frequency;
    BIG_TIME outclk17_phase_shift;
    int32_t outclk17_duty_cycle;
    bool valid[56];
};
// This pins the layout that the caller fills. A CLOCK is two 16-byte times and a 4-byte integer,
// padded to 40, so sixteen of them run from 56 to 696 and the 36 bytes of output clock 17 end at
// 732. As a CLOCK, its padding would push the valid bytes to 736.
static_assert(offsetof(COUNTER_PARAM_VALUES, outclk) == 56 && offsetof(COUNTER_PARAM_VALUES, valid) == 732,
              "the output-counter record's values and valid bytes");

// The PLL output clock getter: 57 values, then 57 valid bytes.
struct OUTPUT_PARAM_VALUES {
    // Here valid bytes 0 to 2 belong to the reference clock, pll_setting and dpaclk, 3 to 53 to
    // output clocks 0 to 16, and 54 to 56 to output clock 17. Byte 1, for pll_setting, is not
    // consulted.
    BIG_TIME this_cga_time_reference_clock_frequency;
    bool pll_setting;
    BIG_TIME dpaclk_cga_time_output_clock_frequency;
    CLOCK outclk[17];  // output clocks 0 to 16
    BIG_TIME outclk17_frequency;
    BIG_TIME outclk17_phase_shift;
    int32_t outclk17_duty_cycle;
    bool valid[57];
};
static_assert(offsetof(OUTPUT_PARAM_VALUES, outclk) == 40 && offsetof(OUTPUT_PARAM_VALUES, valid) == 756,
              "the PLL output record's values and valid bytes");

// The reference-clock getter reads the boolean alone.
struct REFCLK_PARAM_VALUES {
    // The fractional getters have a record of the same name with an integer and a valid byte; the
    // namespaces keep the two layouts apart.
    bool pll_setting;
};

struct ACF_VALUES {
    int32_t pll_type;
    bool is_pll_type_valid;
    BIG_TIME this_pll_channel_spacing;
    bool is_this_pll_channel_spacing_valid;
};
// The PLL output clock getter's assignment record: two pairs it does not
// read, then the assigned output frequency.
struct OUTPUT_ACF_VALUES {
    int32_t pll_type;
    bool is_pll_type_valid;
    BIG_TIME this_pll_channel_spacing;
    bool is_this_pll_channel_spacing_valid;
    int32_t a2;
    bool is_a2_valid;
    int32_t a3;
    bool is_a3_valid;
    BIG_TIME output_clock_frequency;
    bool is_output_clock_frequency_valid;
};

using TIME_VALUES = RBC_LEGAL_VALUES<BIG_TIME>;
using TIME_RANGES = RBC_LEGAL_RANGES<BIG_TIME>;
using INT_VALUES = RBC_LEGAL_VALUES<int>;

bool fpll(const ACF_VALUES* a) { return rbc_byte_is_set(a->is_pll_type_valid) && a->pll_type == k_pll_type_fpll; }

// Families 8, 9, 17 and 48 as filled, 10 and 41 with the PLL kind word 6.
bool device_settings_for(int32_t family, PLL_VELTORV_DEVICE_SETTINGS* device) {
    // The settings are filled before the switch, so that the mode set there is not overwritten. A
    // false answer can leave the settings filled; the callers then stop without using them.
    if (!RBC_DEVICE_UTILITY::get_device_settings(device)) return false;
    switch (family) {
        case 8: case 9: case 17: case 48: return true;
        case 10: case 41: device->mode = 6; return true;
        default: return false;
    }
}

// A clear valid byte leaves `out` at the start value its caller gave it. `text` is the failed
// expression as the internal error shows it, which for the table entries is put together at run
// time.
void frequency(bool valid, const BIG_TIME& in, PLL_FREQUENCY_VALUE_TYPE* out, const std::string& text) {
    if (valid && !RBC_CAST_UTILITY::cast(in, out)) RBC_INTERNAL_ERROR(text.c_str(), k_source);
}
void phase(bool valid, const BIG_TIME& in, PLL_PHASE_VALUE_TYPE* out, const std::string& text) {
    if (valid && !RBC_CAST_UTILITY::cast(in, out)) RBC_INTERNAL_ERROR(text.c_str(), k_source);
}

// The three 18-entry tables, at their start values.
struct TABLES {
    PLL_FREQUENCY_ARRAY_18 frequencies;
    PLL_PHASE_ARRAY_18 phases;
    PLL_INT_ARRAY_18 duty_cycles;
    // fill replaces only values whose valid byte is set, so an output clock that has none set
    // reaches the library with a zero frequency, phase {0, 1, 0} and duty cycle 50.
    TABLES() {
        for (int i = 0; i < k_outputs; ++i) {
            frequencies[i] = {0, 0, 0};
            phases[i] = {0, 1, 0};
            duty_cycles[i] = 50;
        }
    }
    // Output clock `number` with its three valid bytes into entry `entry`.
    void fill(int number, int entry, const BIG_TIME& f, const BIG_TIME& p, int32_t d, const bool* valid) {
        // `number` only names the output clock in the error texts; `entry` alone decides where it
        // is stored. The two differ by one in the output-counter getters.
        const std::string n = std::to_string(number);
        frequency(rbc_byte_is_set(valid[0]), f, &frequencies[entry],
                  "RBC_CAST_UTILITY::cast(param_values.outclk" + n +
                      "_cga_time_output_clock_frequency, &pll_output_counter_output_clock_frequency_array[index])");
        phase(rbc_byte_is_set(valid[1]), p, &phases[entry],
              "RBC_CAST_UTILITY::cast(param_values.outclk" + n +
                  "_cga_time_phase_shift, &pll_output_counter_phase_shift_array[index])");
        if (rbc_byte_is_set(valid[2])) duty_cycles[entry] = d;
    }
};

// The output-counter getters' inputs, converted.
struct COUNTER_INPUTS {
    PLL_FREQUENCY_VALUE_TYPE reference_clock_frequency = {0, 2, 0};
    PLL_FREQUENCY_VALUE_TYPE channel_spacing = {0, 1, 0};
    PLL_FREQUENCY_VALUE_TYPE desired_output_clock_frequency = {0, 2, 0};
    PLL_PHASE_VALUE_TYPE desired_phase_shift = {0, 1, 0};
    int32_t desired_duty_cycle = 50;
    // COUNTER_PARAM_VALUES has no dpaclk value, so the library always receives this start value
    // from the output-counter getters.
    PLL_FREQUENCY_VALUE_TYPE dpa_clock = {0, 2, 0};
    TABLES tables;

    COUNTER_INPUTS(const COUNTER_PARAM_VALUES* p, const ACF_VALUES* a) {
        frequency(rbc_byte_is_set(p->valid[0]), p->this_cga_time_reference_clock_frequency, &reference_clock_frequency,
                  "RBC_CAST_UTILITY::cast(param_values.this_cga_time_reference_clock_frequency, "
                  "&reference_clock_frequency)");
        frequency(rbc_byte_is_set(a->is_this_pll_channel_spacing_valid), a->this_pll_channel_spacing, &channel_spacing,
                  "RBC_CAST_UTILITY::cast(acf_values.this_pll_channel_spacing, &channel_spacing)");
        frequency(rbc_byte_is_set(p->valid[1]), p->this_cga_time_output_clock_frequency,
                  &desired_output_clock_frequency,
                  "RBC_CAST_UTILITY::cast(param_values.this_cga_time_output_clock_frequency, "
                  "&desired_output_clock_frequency)");
        phase(rbc_byte_is_set(p->valid[2]), p->this_cga_time_phase_shift, &desired_phase_shift,
              "RBC_CAST_UTILITY::cast(param_values.this_cga_time_phase_shift, &desired_phase_shift)");
        if (rbc_byte_is_set(p->valid[3])) desired_duty_cycle = p->this_duty_cycle;
        // Output clock N (1 to 17) fills entry N - 1: the last entry keeps its start values.
        for (int n = 1; n <= 16; ++n) {
            const CLOCK& c = p->outclk[n - 1];
            // Output clock 3 goes to entry 2 with valid bytes 11 to 13 (5 + 3 * 2); output clock
            // 16 ends at byte 52, just before those of output clock 17.
            tables.fill(n, n - 1, c.frequency, c.phase_shift, c.duty_cycle, &p->valid[5 + 3 * (n - 1)]);
        }
        tables.fill(17, 16, p->outclk17_frequency, p->outclk17_phase_shift, p->outclk17_duty_cycle, &p->valid[53]);
    }
};

// The common path of the three output-counter getters: convert, test the gate and the family, call
// the library, cast its result. The getter has to name RESULT, the array type whose address `call`
// takes last. A refusal at any of these tests leaves legal_values as it came, and nothing is
// returned because the getters answer false either way.
template <class RESULT, class CONTAINER, class CALL>
void counter(const COUNTER_PARAM_VALUES* p, const ACF_VALUES* a, bool gate, CONTAINER* legal_values, CALL call,
             const char* text) {
    const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
    // The conversion stands before the gate, so a value that cannot be cast raises its internal
    // error even when the gate is closed or the family is not supported.
    COUNTER_INPUTS in(p, a);
    if (!gate) return;
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!device_settings_for(family, &device)) return;
    RESULT result = {};
    const PLL_BOOLEAN flag = rbc_cast_to_pll_boolean(rbc_byte_is_set(p->pll_setting));
    if (!call(&device, &in.reference_clock_frequency, flag, &in.channel_spacing, &in.dpa_clock,
              &in.desired_output_clock_frequency, &in.desired_phase_shift, in.desired_duty_cycle, &in.tables.frequencies,
              &in.tables.phases, &in.tables.duty_cycles, &result))
        return;
    if (!RBC_CAST_UTILITY::cast(result, legal_values)) RBC_INTERNAL_ERROR(text, k_source);
}

}  // namespace rbc_generic_pll

using namespace rbc_generic_pll;

// Converts the spacing first, so its cast error shows for other PLL types too, then needs type 118
// and a supported family. The answer stays false even with a range in legal_values, unlike the
// fractional getter, which answers true once the library has been asked.
extern "C" VX_EXPORT bool rbc_get_reference_clock_frequency_generic_pll_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const REFCLK_PARAM_VALUES* param_values, const ACF_VALUES* acf_values, const void*,
    const RBC_RULE_FLAGS*, void*, TIME_RANGES* legal_values) {
    const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
    PLL_FREQUENCY_VALUE_TYPE channel_spacing = {0, 0, 0};
    frequency(rbc_byte_is_set(acf_values->is_this_pll_channel_spacing_valid), acf_values->this_pll_channel_spacing,
              &channel_spacing, "RBC_CAST_UTILITY::cast(acf_values.this_pll_channel_spacing, &channel_spacing)");
    if (!fpll(acf_values)) return false;
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!device_settings_for(family, &device)) return false;
    PLL_FREQUENCY_RANGE_TYPE legal_range = {};
    if (!pll_get_reference_clock_frequency_range(
            &device, rbc_cast_to_pll_boolean(rbc_byte_is_set(param_values->pll_setting)), &channel_spacing, &legal_range))
        return false;
    if (!RBC_CAST_UTILITY::cast(legal_range, legal_values))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(legal_range, legal_values)", k_source);
    return false;
}

extern "C" VX_EXPORT bool rbc_get_output_clock_frequency_generic_pll_legal_values(
    RBCGEN_FLOW_TYPE_ENUM flow, const COUNTER_PARAM_VALUES* param_values, const ACF_VALUES* acf_values, const void*,
    const RBC_RULE_FLAGS*, void*, TIME_VALUES* legal_values) {
    using FREQUENCIES = PLL_FREQUENCY_VALUE_TYPE[6];
    // A flow other than 0 opens the gate for any PLL type; in flow 0 only a valid type of 118
    // does. The phase-shift and duty-cycle getters below have no such exception.
    counter<FREQUENCIES>(param_values, acf_values, fpll(acf_values) || flow != 0, legal_values,
                         pll_get_veltorv_counter_output_clock_frequency_values,
                         "RBC_CAST_UTILITY::cast(frequency_array, legal_values)");
    return false;
}

extern "C" VX_EXPORT bool rbc_get_phase_shift_generic_pll_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const COUNTER_PARAM_VALUES* param_values, const ACF_VALUES* acf_values, const void*,
    const RBC_RULE_FLAGS*, void*, TIME_VALUES* legal_values) {
    using PHASES = PLL_PHASE_VALUE_TYPE[6];
    counter<PHASES>(param_values, acf_values, fpll(acf_values), legal_values,
                    pll_get_veltorv_counter_phase_shift_values, "RBC_CAST_UTILITY::cast(phase_array, legal_values)");
    return false;
}

extern "C" VX_EXPORT bool rbc_get_duty_cycle_generic_pll_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const COUNTER_PARAM_VALUES* param_values, const ACF_VALUES* acf_values, const void*,
    const RBC_RULE_FLAGS*, void*, INT_VALUES* legal_values) {
    using INTS = int32_t[4097];
    // The 4097 integers, 16388 bytes, live on the stack of `counter` during the call. Their number
    // has to match the library function's declaration, since the array is passed by a pointer to
    // the whole of it.
    counter<INTS>(param_values, acf_values, fpll(acf_values), legal_values, pll_get_veltorv_counter_duty_cycle_values,
                  "RBC_CAST_UTILITY::cast(int_array, legal_values)");
    return false;
}

// Works on all output clocks together instead of one counter. Neither the flow nor the PLL type is
// tested, so the library is called for any PLL type once the family is supported and no output
// frequency is assigned.
extern "C" VX_EXPORT bool rbc_get_pll_output_clock_frequency_generic_pll_legal_values(
    RBCGEN_FLOW_TYPE_ENUM, const OUTPUT_PARAM_VALUES* p, const OUTPUT_ACF_VALUES* a, const void*,
    const RBC_RULE_FLAGS*, void*, TIME_VALUES* legal_values) {
    const int32_t family = RBC_DEVICE_UTILITY::get_family_enum();
    PLL_FREQUENCY_VALUE_TYPE reference_clock_frequency = {0, 0, 0}, channel_spacing = {0, 0, 0},
                             dpa_clock_frequency = {0, 0, 0};
    frequency(rbc_byte_is_set(p->valid[0]), p->this_cga_time_reference_clock_frequency, &reference_clock_frequency,
              "RBC_CAST_UTILITY::cast(param_values.this_cga_time_reference_clock_frequency, &reference_clock_frequency)");
    frequency(rbc_byte_is_set(a->is_this_pll_channel_spacing_valid), a->this_pll_channel_spacing, &channel_spacing,
              "RBC_CAST_UTILITY::cast(acf_values.this_pll_channel_spacing, &channel_spacing)");
    frequency(rbc_byte_is_set(p->valid[2]), p->dpaclk_cga_time_output_clock_frequency, &dpa_clock_frequency,
              "RBC_CAST_UTILITY::cast(param_values.dpaclk_cga_time_output_clock_frequency, &dpa_clock_frequency)");
    // Output clock N (0 to 17) fills entry N.
    TABLES tables;
    // The entries are not shifted as in COUNTER_INPUTS: output clock 3 goes to entry 3 with valid
    // bytes 12 to 14 (3 + 3 * 3), and together with output clock 17 all 18 entries are covered.
    for (int n = 0; n <= 16; ++n)
        tables.fill(n, n, p->outclk[n].frequency, p->outclk[n].phase_shift, p->outclk[n].duty_cycle,
                    &p->valid[3 + 3 * n]);
    tables.fill(17, 17, p->outclk17_frequency, p->outclk17_phase_shift, p->outclk17_duty_cycle, &p->valid[54]);
    // An assigned output frequency is the answer, without computing.
    if (rbc_byte_is_set(a->is_output_clock_frequency_valid)) {
        // This comes before the family test, so an assigned frequency is answered for unsupported
        // families too. The conversions above have already run, so their cast errors still show.
        legal_values->push_back(a->output_clock_frequency);
        return false;
    }
    PLL_VELTORV_DEVICE_SETTINGS device = {};
    if (!device_settings_for(family, &device)) return false;
    PLL_FREQUENCY_VALUE_TYPE frequency_array[512] = {};
    if (!pll_get_veltorv_pll_output_clock_frequency_values(
            &device, &reference_clock_frequency, rbc_cast_to_pll_boolean(rbc_byte_is_set(p->pll_setting)),
            &channel_spacing, &dpa_clock_frequency, &tables.frequencies, &tables.phases, &tables.duty_cycles,
            &frequency_array))
        return false;
    if (!RBC_CAST_UTILITY::cast(frequency_array, legal_values))
        RBC_INTERNAL_ERROR("RBC_CAST_UTILITY::cast(frequency_array, legal_values)", k_source);
    return false;
}
