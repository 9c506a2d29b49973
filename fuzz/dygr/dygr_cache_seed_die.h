// The die and device that the FDI cache fuzzer reads its inputs against and
// that its seed maker builds. A whole build needs a LAB that the LAB
// measurements can sample at: the family's LABs have six data inputs, so the
// search starts at column 6, and the LAB found there must drive wires out of
// its tile (a LAB in the core's last column and row drives none, its output is
// dead). 8 x 8 is the smallest square profile die of the family that builds.
#pragma once

#include "dygr/dygr_builder_test_support.h"

namespace dygrtest {

const int k_cache_seed_grid = 8;

inline PROFILE_OPTIONS cache_seed_options() {
    PROFILE_OPTIONS o = family_options(6);
    o.nx = o.ny = k_cache_seed_grid;
    return o;
}

}  // namespace dygrtest
