// Helpers of the part-information tests: the text of an internal error, and
// part information built in memory.
#pragma once

#include <functional>
#include <string>

#include "dev_part_info.h"
#include "diagpost.h"

namespace pitest {

inline std::string error_of(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return std::string();
}

inline DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM table(int k) { return static_cast<DEV_POWER_SUPPLY_DESC_2D_INT_DATA_ENUM>(k); }

// A supply added to an initialised body.
// A supply added to a body; one the body refuses is freed here.
inline DEV_POWER_SUPPLY_DESC* add_supply(DEV_PART_INFO_BODY* body, int supply) {
    auto* desc = new DEV_POWER_SUPPLY_DESC(new DEV_POWER_SUPPLY_DESC_BODY(static_cast<DEV_POWER_SUPPLY_ENUM>(supply)));
    try {
        body->add_power_supply(desc);
    } catch (...) {
        delete desc;
        throw;
    }
    return desc;
}

inline DEV_PART_INFO_BODY* new_initialized_body() {
    auto* body = new DEV_PART_INFO_BODY();
    body->set_initialized(true);
    return body;
}

}  // namespace pitest
