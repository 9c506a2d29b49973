// The input of the legalrules fuzz targets: bytes taken from the front, zero
// bytes past the end (so that a short input still reaches every call), the
// times of the transceiver records, and the items that pre-fill a container
// before a getter runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "widetime.h"

namespace rbcfuzz {

struct INPUT {
    const uint8_t* data;
    std::size_t size;

    // The next byte.
    uint8_t byte() {
        if (!size) return 0;
        --size;
        return *data++;
    }

    // The next n bytes into out.
    void take(std::size_t n, unsigned char* out) {
        const std::size_t used = n < size ? n : size;
        if (used) std::memcpy(out, data, used);
        if (n > used) std::memset(out + used, 0, n - used);
        data += used;
        size -= used;
    }

    // A value of T from the next sizeof(T) bytes, in the machine's order.
    template <class T>
    T value() {
        unsigned char bytes[sizeof(T)];
        take(sizeof(T), bytes);
        T v;
        std::memcpy(&v, bytes, sizeof(T));
        return v;
    }
};

// A time of a random count (an everyday clock's, or any) in a frequency or
// data-rate unit (7 to 14, 11 being no unit of the table), no unit at all,
// or a unit of time.
inline BIG_TIME any_time(INPUT& in) {
    static const int32_t k_units[] = {7, 8, 9, 10, 11, 12, 13, 14, 3, 0};
    const uint8_t pick = in.byte();
    int64_t count = in.value<int64_t>();
    if (pick & 0x80) count %= 20000000000LL;
    return BIG_TIME(count, static_cast<BIG_TIME::TIME_UNIT>(k_units[(pick & 0x7f) % 10]));
}

// An element of a pre-filled container from one byte: a small signed value,
// a bool from the low bit, a small range. A target adds the elements of its
// own containers.
template <class T>
T item(uint8_t b) {
    return static_cast<T>(static_cast<int8_t>(b));
}
template <>
inline bool item<bool>(uint8_t b) {
    return b & 1;
}
template <>
inline std::pair<int32_t, int32_t> item<std::pair<int32_t, int32_t>>(uint8_t b) {
    return {b & 15, b};
}

// A container of up to five items read from the input, the same for both
// calls of a getter.
template <class VECTOR>
VECTOR prefilled(INPUT& in) {
    VECTOR v;
    for (int n = in.byte() % 6; n > 0; --n) v.push_back(item<typename VECTOR::value_type>(in.byte()));
    return v;
}

}  // namespace rbcfuzz
