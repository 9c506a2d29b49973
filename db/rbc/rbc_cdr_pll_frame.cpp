// The bandwidth preset cast and the VCO frequency of the PLL getters.
#include "rbc_cdr_pll_frame.h"

#include "diagpost.h"
#include "rulecasts.h"

namespace rbc_pll_frame {

bool cast_bandwidth_preset(const RBC_ACF_VALUE& value, int32_t* preset) {
    *preset = 0;
    // A negative value gives the same 0 and true as an invalid one; push_loop_setting passes the
    // valid byte on beside the preset.
    if (!rbc_byte_is_set(value.is_valid) || value.value < 0) return true;
    PLL_BANDWIDTH_PRESET_ENUM cast_preset;
    if (!RBC_CAST_UTILITY::cast(static_cast<ACF_ENUM_VALUE_ENUM>(value.value), &cast_preset)) {
        msg_local_debug("RBC", MSG_D_LEVEL_2, "%s",
                        "RBC_CAST_UTILITY::cast(acf_values.this_pll_bandwidth_preset, &bw_preset)");
        // push_loop_setting reports this as `*refused`, and cdr_loop_setting then answers false
        // without running `after`.
        return false;
    }
    *preset = static_cast<int32_t>(cast_preset);
    return true;
}

bool scaled_frequency(const BIG_TIME& frequency, int64_t factor, BIG_TIME* out) {
    // Widened before multiplying, so the range test sees the true product: 2^62 times 2 is one
    // past INT64_MAX and refused, 2^62 times -2 is INT64_MIN and passes.
    const __int128 v = static_cast<__int128>(frequency.get_time_value()) * factor;
    if (v > static_cast<__int128>(INT64_MAX) || v < static_cast<__int128>(INT64_MIN)) return false;
    *out = frequency * factor;
    return true;
}

}  // namespace rbc_pll_frame
