// Helpers of the wiredelay tests: delays in nanoseconds, the two power
// settings and (from the device-core tests) the text of an internal error.
#pragma once

#include "devcore/devcore_test_support.h"
#include "dygr_delay.h"

namespace dygrtest {

using devtest::internal_error_of;

inline DYGR_DELAY ns(float rise, float fall) { return DYGR_DELAY(rise * 1e-9f, fall * 1e-9f); }

constexpr CDB_PWR_TILE_SETTING_ENUM S0 = CDB_PWR_TILE_SETTING_MAX_SETTING;
constexpr CDB_PWR_TILE_SETTING_ENUM S1 = CDB_PWR_TILE_SETTING_LOW_POWER;

}  // namespace dygrtest
