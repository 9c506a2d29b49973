// The 8B/10B modes of the Harpex transmitter as an inline switch, shared by
// the PCS benchmark and the floor library it binds.
#pragma once

#include <cstdint>
#include <vector>

#include "heapsvc.h"

using RBC_BENCH_CODES = std::vector<int32_t, MEM_STL_ALLOCATOR<int32_t>>;

inline bool rbc_bench_enc_switch(int32_t hint, RBC_BENCH_CODES* out) {
    switch (hint) {
        case 0: case 1: case 9: case 19: out->push_back(1); break;
        case 16: case 17: case 20: out->push_back(0); break;
        case 21: out->push_back(2); out->push_back(1); break;
        case 8: out->push_back(0); out->push_back(1); out->push_back(2); break;
        case 7: out->push_back(0); out->push_back(1); break;
        default: break;
    }
    return true;
}
