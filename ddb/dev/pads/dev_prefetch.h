// Asks for the cache lines of n bytes at p, to be written when `write`: the
// records of a long list lie far apart in memory and are read or filled one
// after the other, so the next one is fetched while the current one is
// handled.
#pragma once

#include <cstddef>

inline void dev_prefetch_bytes(const void* p, std::size_t n, bool write = false) {
    const char* bytes = static_cast<const char*>(p);
    for (std::size_t b = 0; b < n; b += 64) {
        if (write)
            __builtin_prefetch(bytes + b, 1);
        else
            __builtin_prefetch(bytes + b, 0);
    }
}
