// What the PLL fuzzers share: the head of the input, a member's size in the
// clockcalc records, and a getter called with the container its element
// names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "clockcalc.h"
#include "rbc_fuzz_input.h"
#include "rbc/rbc_harness.h"
#include "rulecasts.h"

namespace rbcfuzz {

// The first eight bytes of an input: which target (two bytes), the flow
// (four), a control byte, and the family of the current device (set here).
struct HEAD {
    std::size_t pick;
    int32_t flow;
    uint8_t control;
};
inline HEAD read_head(INPUT* input) {
    unsigned char b[8];
    input->take(8, b);
    HEAD h{static_cast<std::size_t>(b[0] | b[1] << 8), 0, b[6]};
    std::memcpy(&h.flow, b + 2, 4);
    RBC_DEVICE_UTILITY::set_family_enum_for_test(b[7] % 60);
    return h;
}

// The size of `member` in the clockcalc record `record`.
inline std::size_t member_size(const std::string& record, const std::string& member) {
    for (int i = 0; i < k_clockcalc_record_count; ++i)
        if (record == k_clockcalc_records[i].name)
            for (uint32_t m = 0; m < k_clockcalc_records[i].member_count; ++m)
                if (member == k_clockcalc_records[i].members[m].name) return k_clockcalc_records[i].members[m].size;
    std::abort();
}

template <class VECTOR>
void run(rbctest::GETTER g, int32_t flow, const void* params, const void* acf, const void* connect,
         const unsigned char* flags) {
    VECTOR v;
    g(flow, params, acf, connect, flags, nullptr, &v);
}

// Calls the getter with a container of the element (bool, int, unsigned int,
// an enumeration, BIG_TIME, range, port); false for another element.
inline bool run_with_container(const std::string& element, rbctest::GETTER g, int32_t flow, const void* params,
                               const void* acf, const void* connect, const unsigned char* flags) {
    if (element == "bool")
        run<std::vector<bool, MEM_STL_ALLOCATOR<bool>>>(g, flow, params, acf, connect, flags);
    else if (element == "int" || element.rfind("CDB_", 0) == 0 || element == "unsigned int")
        run<rbctest::ENUM_VECTOR>(g, flow, params, acf, connect, flags);
    else if (element == "BIG_TIME")
        run<std::vector<BIG_TIME, MEM_STL_ALLOCATOR<BIG_TIME>>>(g, flow, params, acf, connect, flags);
    else if (element == "range")
        run<std::vector<std::pair<BIG_TIME, BIG_TIME>, MEM_STL_ALLOCATOR<std::pair<BIG_TIME, BIG_TIME>>>>(
            g, flow, params, acf, connect, flags);
    else if (element == "port")
        run<rbctest::PORT_VECTOR>(g, flow, params, acf, connect, flags);
    else
        return false;
    return true;
}

}  // namespace rbcfuzz
