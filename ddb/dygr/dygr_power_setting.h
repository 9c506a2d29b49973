// The power-setting check and the fallback of an unset setting to setting 0,
// shared by the delay elements and the body.
#pragma once

#include <cstring>

#include "diagpost.h"
#include "dygr_delay.h"

inline void dygr_check_setting(int s) {
    VX_ASSERT_TEXT(s >= 0 && s < CDB_PWR_TILE_SETTING_MAX, "pwr_setting >= 0 && pwr_setting < CDB_PWR_TILE_SETTING_MAX");
}

// The delay of a setting, or the setting-0 delay when that one is not legal.
inline const DYGR_DELAY& dygr_delay_with_fallback(const DYGR_MULTI_DELAY& d, int setting) {
    return d[setting].is_legal() ? d[setting] : d[CDB_PWR_TILE_SETTING_MAX_SETTING];
}

// The identifier pair of a setting when both are set, else the pair of setting 0.
inline const DYGR_DELAY_ID_PAIR& dygr_ids_with_fallback(const DYGR_MULTI_DELAY_ID_PAIR& ids, int setting) {
    return ids[setting].is_legal() ? ids[setting] : ids[CDB_PWR_TILE_SETTING_MAX_SETTING];
}

// The names of the power settings in FDI text, until blockenumtext serves
// them: the debug string of a setting ("" outside the two) and the setting of
// a name.
inline const char* dygr_power_setting_name(int setting) {
    static const char* const k_names[CDB_PWR_TILE_SETTING_MAX] = {"MAX_SETTING", "LOW_POWER"};
    return setting >= 0 && setting < CDB_PWR_TILE_SETTING_MAX ? k_names[setting] : "";
}
inline bool dygr_power_setting_exists(const char* name) {
    for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s)
        if (std::strcmp(name, dygr_power_setting_name(s)) == 0) return true;
    return false;
}
inline CDB_PWR_TILE_SETTING_ENUM dygr_power_setting_by_name(const char* name) {
    for (int s = 0; s < CDB_PWR_TILE_SETTING_MAX; ++s)
        if (std::strcmp(name, dygr_power_setting_name(s)) == 0) return static_cast<CDB_PWR_TILE_SETTING_ENUM>(s);
    return CDB_PWR_TILE_SETTING_MAX;
}
