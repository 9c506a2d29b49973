// ACF_STRING_POOL: one shared copy of each distinct text, handed out to the
// assignments that hold equal texts, with use counters and a debug dump. The
// library has one general pool, "GENERAL_POOL". Used from one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vx_export.h"

class VX_EXPORT ACF_STRING_POOL {
public:
    explicit ACF_STRING_POOL(const char* name);
    ~ACF_STRING_POOL();
    ACF_STRING_POOL(const ACF_STRING_POOL&) = delete;
    ACF_STRING_POOL& operator=(const ACF_STRING_POOL&) = delete;

    // The pool's copy of the text (made on first request); null for a null or
    // empty text. The copy lives until the pool is cleared or destroyed.
    const std::string* get_pooled_string(const char* text);
    // Deletes every pooled string and zeroes the counters.
    void clear();
    // Writes the counters (and, with the massive-dump switch, every string) to
    // the debug channel.
    void print_statistics() const;

    const std::string& get_name() const { return m_name; }
    uint32_t get_misses() const { return m_misses; }
    uint32_t get_hits() const { return m_hits; }
    uint32_t get_same() const { return m_same; }
    std::size_t size() const { return m_size; }

    // h = h * 17 + byte over the bytes before the NUL, each byte signed, modulo 2^32.
    static uint32_t hash(const char* text);

private:
    // Open addressing with linear probing; a slot holds the text's hash and
    // the pooled string (null when free). At most half the slots are used.
    struct SLOT {
        uint32_t hash;
        std::string* text;
    };
    void grow();

    std::string m_name;
    std::vector<SLOT> m_slots;
    std::size_t m_size = 0;
    uint32_t m_misses = 0;
    uint32_t m_hits = 0;
    uint32_t m_same = 0;
};

// The general pool, made on first use when it does not exist yet.
VX_EXPORT ACF_STRING_POOL* acf_get_general_string_pool();
// Makes the general pool when it does not exist (at load).
VX_EXPORT void acf_create_general_string_pool();
// Clears the general pool when it exists.
VX_EXPORT void acf_clear_general_string_pool();
// Clears, destroys and forgets the general pool (at unload).
VX_EXPORT void acf_delete_general_string_pool();
// The general pool when it exists, else null (for tests).
VX_EXPORT ACF_STRING_POOL* acf_peek_general_string_pool();
