// The power-setting check and the fallback of an unset setting to setting 0,
// shared by the delay elements and the body.
#pragma once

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
