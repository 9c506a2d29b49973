// Helpers of the wiredelay tests: the text of an internal error and delays in
// nanoseconds.
#pragma once

#include <functional>
#include <string>

#include "diagpost.h"
#include "dygr_delay.h"

namespace dygrtest {

// The text of the internal error that `fn` raises, or "" when it returns.
inline std::string internal_error_of(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return std::string();
}

inline DYGR_DELAY ns(float rise, float fall) { return DYGR_DELAY(rise * 1e-9f, fall * 1e-9f); }

constexpr CDB_PWR_TILE_SETTING_ENUM S0 = CDB_PWR_TILE_SETTING_MAX_SETTING;
constexpr CDB_PWR_TILE_SETTING_ENUM S1 = CDB_PWR_TILE_SETTING_LOW_POWER;

}  // namespace dygrtest
