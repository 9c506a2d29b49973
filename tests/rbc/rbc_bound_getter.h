// The getter library of a test (its RBC_LIBRARY), loaded once, and its
// getters by name: a name it does not export is an error.
#pragma once

#include <stdexcept>
#include <string>

#include "rbc_harness.h"

namespace rbctest {

inline LIBRARY& test_library() {
    static LIBRARY* l = new LIBRARY(RBC_LIBRARY);
    return *l;
}
inline GETTER bound_getter(const std::string& name) {
    GETTER g = test_library().getter(name);
    if (!g) throw std::runtime_error("not exported: " + name);
    return g;
}

}  // namespace rbctest
