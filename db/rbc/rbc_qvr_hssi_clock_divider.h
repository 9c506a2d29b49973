// What the QVR clock-divider and transceiver-PLL getters share: the cap of
// the effective data-rate ranges on a device that migrates to family 32.
#pragma once

#include <cstddef>

#include "rbc_hssi_util.h"

// When the current device has migratable parts and one of them is of family
// 32, the ranges appended from `first` on are replaced by the first of them
// with its upper bound lowered to 6500 Mbps when it was higher. Ranges before
// `first` (the caller's own) stay.
void rbc_qvr_cap_family32_migration(RBC_TIME_RANGES* ranges, std::size_t first);
