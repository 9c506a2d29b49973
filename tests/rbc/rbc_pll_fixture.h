// What the PLL getter tests, benchmarks and fuzzers share: a current device
// whose basic data names a device (so that device settings exist), the
// fractional-PLL getters' records, and a table reader.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "clockcalc.h"
#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "familyhelper.h"
#include "rulecasts.h"

namespace rbctest {

inline DEV_DEVICE* new_pll_device() {
    DEV_DEVICE_BODY* body = new DEV_DEVICE_BODY();
    DEV_BASIC_INFO_BODY* basic = new DEV_BASIC_INFO_BODY();
    basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), 5);
    body->set_basic_info(new DEV_BASIC_INFO(basic));
    return new DEV_DEVICE(body);
}

// The current device of one test (none without `with_device`), the family
// the rules see (a negative one follows the device); the fake and the test
// switches start and end reset.
class PLL_DEVICE {
public:
    explicit PLL_DEVICE(bool with_device = true, int32_t family = -1) {
        CLOCKCALC_FAKE::reset();
        RBC_DEVICE_UTILITY::set_family_enum_for_test(family);
        if (!with_device) return;
        device.reset(new_pll_device());
        DMGR_UTILITY::set_current_device(device.get());
    }
    ~PLL_DEVICE() {
        DMGR_UTILITY::set_current_device(nullptr);
        RBC_DEVICE_UTILITY::set_family_enum_for_test(-1);
        RBC_CAST_UTILITY::set_fail_for_test(false);
        RBC_CAST_UTILITY::set_fail_after_for_test(-1);
        CLOCKCALC_FAKE::reset();
    }
    PLL_DEVICE(const PLL_DEVICE&) = delete;
    PLL_DEVICE& operator=(const PLL_DEVICE&) = delete;
    std::unique_ptr<DEV_DEVICE> device;
};

// The fractional-PLL member getters' records: three values then their valid
// bytes; five pairs of a value and its valid byte.
struct FRACTIONAL_PARAMS {
    BIG_TIME reference_clock_frequency, output_clock_frequency;
    int32_t uses_fractional_vco_multiplier;
    bool valid[3];
};
struct FRACTIONAL_ACF {
    bool auto_reset, auto_reset_valid;
    int32_t bandwidth_preset;
    bool bandwidth_preset_valid;
    BIG_TIME channel_spacing;
    bool channel_spacing_valid;
    int32_t compensation_mode;
    bool compensation_mode_valid;
    int32_t feedback_clock_signal;
    bool feedback_clock_signal_valid;
};
static_assert(offsetof(FRACTIONAL_ACF, channel_spacing) == 16 &&
                  offsetof(FRACTIONAL_ACF, feedback_clock_signal_valid) == 48,
              "pairs at their natural alignment");

// The non-empty lines of a text file.
inline std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

}  // namespace rbctest
