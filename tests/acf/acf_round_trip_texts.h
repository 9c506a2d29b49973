// The texts of a settings-file line for the round trips through Tcl and
// through the settings store's own reader: keyword, value, source, target,
// entity, section identifier, comment and three argument values, made from
// fuzz input or random pieces, and the freeform assignment that holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "acf_assignment.h"
#include "acf_test_storage.h"

namespace acftest {

// Empty texts are left out of the assignment.
struct ROUND_TRIP_TEXTS {
    std::string texts[10];
};

// The input split at zero bytes into the ten texts, bytes above 127 folded
// into ASCII.
inline ROUND_TRIP_TEXTS texts_from_bytes(const uint8_t* data, std::size_t size) {
    ROUND_TRIP_TEXTS t;
    int field = 0;
    for (std::size_t i = 0; i < size && field < 10; ++i) {
        if (data[i] == 0) {
            ++field;
            continue;
        }
        const char c = static_cast<char>(data[i] & 0x7f);
        if (c != 0) t.texts[field].push_back(c);
    }
    return t;
}

// The freeform assignment of the texts, made over the storage; null when the
// texts give no line (a line has a name and a value).
inline ACF_ASSIGNMENT* make_round_trip_assignment(ACF_TEST_STORAGE& storage, const ROUND_TRIP_TEXTS& t) {
    using A = ACF_ASSIGNMENT_TEST_ACCESS;
    const std::string* x = t.texts;
    if (x[0].empty() || x[1].empty()) return nullptr;
    ACF_ASSIGNMENT* a = storage.make(ACF_VARIABLE_TYPE_NONE, x[0].c_str(), x[2].c_str(), x[3].c_str(), x[1].c_str(),
                                     x[6].c_str());
    if (!x[4].empty()) A::set_entity_name(a, x[4].c_str());
    if (!x[5].empty()) A::set_section_identifier(a, x[5].c_str());
    const ACF_ARGUMENT_TYPE_ENUM arguments[] = {ACF_ARGUMENT_TYPE_HDL_VERSION, ACF_ARGUMENT_TYPE_CREATED_BY,
                                                ACF_ARGUMENT_TYPE_LIBRARY};
    for (int i = 0; i < 3; ++i)
        if (!x[7 + i].empty()) a->add_argument(arguments[i], x[7 + i].c_str());
    return a;
}

}  // namespace acftest
