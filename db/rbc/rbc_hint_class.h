// The class of a protocol hint in place, for the generated class rules: the
// classes are their own hints and every other hint is class 7. Hints 2 to 5
// are no class: they end in the internal errors of
// rbc_get_protocol_hint_class (rbc_hssi_util.h).
#pragma once

#include <cstdint>

// Reports the internal error of a hint without a class (2 to 5).
[[noreturn]] void rbc_report_protocol_hint_without_class(int32_t hint);

// One bit per class, by hint: 0, 1, 7, 8, 9, 10, 20 and 21.
constexpr uint32_t k_rbc_protocol_hint_classes = 0x300783u;

constexpr bool rbc_is_protocol_hint_class(int32_t hint) {
    return static_cast<uint32_t>(hint) < 22u && ((k_rbc_protocol_hint_classes >> hint) & 1u) != 0;
}

inline int32_t rbc_protocol_hint_class(int32_t hint) {
    if (static_cast<uint32_t>(hint) - 2u < 4u) rbc_report_protocol_hint_without_class(hint);
    return rbc_is_protocol_hint_class(hint) ? hint : 7;
}

// rbc_protocol_hint_class(hint) == klass, for a constant `klass`: a class
// other than 7 is only its own hint, so the hint is compared directly (after
// the internal errors of hints 2 to 5, as the classification raises them);
// class 7 is hint 7 and every hint that is no class of its own.
inline bool rbc_protocol_hint_class_is(int32_t hint, int32_t klass) {
    if (static_cast<uint32_t>(hint) - 2u < 4u) rbc_report_protocol_hint_without_class(hint);
    if (klass == 7) return hint == 7 || !rbc_is_protocol_hint_class(hint);
    return rbc_is_protocol_hint_class(klass) && hint == klass;
}
