// rulecasts stand-in: the device utility of the rules. The family follows
// the current device of familyhelper (its basic data's family code), 58
// (after the last family) without a device or basic data naming its device; a test may set a
// fixed answer.
#pragma once

#include <cstdint>

class RBC_DEVICE_UTILITY {
public:
    static int32_t get_family_enum();

    // For tests: answer `family` whatever the device; a negative value
    // follows the current device again.
    static void set_family_enum_for_test(int32_t family);
};

constexpr int32_t RBC_NO_FAMILY = 58;
