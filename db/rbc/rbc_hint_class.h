// The class of a protocol hint in place, for the generated class rules: the
// classes are their own hints and every other hint is class 7. Hints 2 to 5
// are no class: they end in the internal errors of
// rbc_get_protocol_hint_class (rbc_hssi_util.h).
#pragma once

#include <cstdint>

// Reports the internal error of a hint without a class (2 to 5).
[[noreturn]] void rbc_report_protocol_hint_without_class(int32_t hint);

inline int32_t rbc_protocol_hint_class(int32_t hint) {
    const uint32_t h = static_cast<uint32_t>(hint);
    if (h - 2u < 4u) rbc_report_protocol_hint_without_class(hint);
    // One bit per class, by hint: 0, 1, 7, 8, 9, 10, 20 and 21.
    constexpr uint32_t k_classes = 0x300783u;
    return h < 22u && ((k_classes >> h) & 1u) != 0 ? hint : 7;
}
