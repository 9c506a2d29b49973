// What the QVR receiver and transmitter PMA checks share: whether signal
// detection is on for a channel.
#pragma once

#include <cstdint>

#include "widetime.h"

// The inputs of the signal-detection test: the protocol hint, the data rate,
// the 8B/10B mode (-1 counts as 0), the advanced switch (only traced) and
// whether the debug channel is on (the caller asked it once).
struct RBC_SD_QUERY {
    int32_t hint;
    BIG_TIME rate;
    int32_t mode;
    bool advanced;
    bool traced;
};

// On for hint 7 with an 8B/10B mode and for the PCI Express hints 9 and 10;
// traces its inputs when the query says the debug channel is on.
bool is_rbc_sd_enabled(RBC_SD_QUERY query);

// The driver current of a VOD setting (0..7; 0 for any other setting).
int32_t rbc_qvr_get_vod_current(int32_t setting);

// The strength of a tap setting at a termination (30..33; 0 for any other):
// the setting's ratio times the termination's resistance, rounded half up.
// Tap 0 is the pre-tap, 1 the first and 2 the second post-tap.
int32_t rbc_qvr_get_preemp_tap_strength(int32_t termination, int32_t setting, int32_t tap);
