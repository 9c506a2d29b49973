// What the transmitter driver getters of Simbra V and Veltor V share: the tap
// step records, the answers of a level check and the loop of a level getter.
#pragma once

#include <cstdint>

#include "rbc_getter_types.h"
#include "rbc_report.h"

// A tap's step (its strength per level, in amperes) and its number of levels.
struct RBC_PMA_TX_TAP_STEP {
    double step;
    uint32_t level_count;
};

// The strength of a level: the level as a double times the tap's step.
inline double rbc_pma_tx_strength(const RBC_PMA_TX_TAP_STEP& tap, uint32_t level) {
    return static_cast<double>(level) * tap.step;
}

enum RBC_DRIVER_LEVEL_CHECK : int32_t {
    RBC_DRIVER_LEVELS_LEGAL = 0,     // the levels pass the electrical test
    RBC_DRIVER_LEVELS_FAILED = 1,    // within the tables, but the test fails
    RBC_DRIVER_LEVELS_OUTSIDE = 2    // a level or the selector lies outside its table
};

// The electrical test shared by the drivers, on the output swing S and the
// pre-emphasis difference D: S within its bound, D above the floor, and the
// ratio S / D - 1 below 6. A result that is not a number fails.
inline bool rbc_pma_tx_swing_is_legal(double swing, double difference, double swing_max, double difference_min) {
    return swing <= swing_max && difference > difference_min && swing / difference - 1.0 < 6.0;
}

// Appends the levels 0 to level_count - 1 that `check(level)` finds legal:
// the first level (when has_first) ahead of the ascending rest, which skips
// it. A level outside its table answers false at once (what was appended
// stays); otherwise true, also when nothing was appended.
template <class ELEMENT, class CHECK>
bool rbc_pma_tx_push_legal_levels(uint32_t level_count, bool has_first, uint32_t first, CHECK check,
                                  RBC_LEGAL_VALUES<ELEMENT>* legal_values, const char* source) {
    auto visit = [&](uint32_t level) {
        const RBC_DRIVER_LEVEL_CHECK answer = check(level);
        switch (answer) {
            case RBC_DRIVER_LEVELS_LEGAL: legal_values->push_back(static_cast<ELEMENT>(level)); return true;
            case RBC_DRIVER_LEVELS_FAILED: return true;
            case RBC_DRIVER_LEVELS_OUTSIDE: return false;
        }
        RBC_INTERNAL_ERROR("", source);
    };
    if (has_first && !visit(first)) return false;
    for (uint32_t level = 0; level < level_count; ++level) {
        if (has_first && level == first) continue;
        if (!visit(level)) return false;
    }
    return true;
}

// A data rate is fast from 5 Gbps on (its count as a signed 64-bit number).
inline bool rbc_pma_tx_rate_is_fast(const BIG_TIME& data_rate) {
    return data_rate.get_time_value() >= INT64_C(5000000000);
}
