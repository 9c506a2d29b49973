/*
 * Keeps one heap copy of each distinct text in a hash table, so that equal texts share one
 * pointer. A lookup hashes the text, probes from the slot the hash selects, and either returns the
 * copy it finds or adds one, doubling the table first when it would pass half full. Growth moves
 * slot entries and not strings, so pointers already handed out stay valid until clear() or the
 * destructor deletes the strings. The free functions manage the general pool through one global
 * pointer, set at load or on first use and reset to null at unload.
 */
#include "acf_string_pool.h"

#include <cstring>

#include "acf_string_helpers.h"
#include "acf_table_lifetime.h"
#include "startupopts.h"

namespace {

ACF_STRING_POOL* g_general_pool = nullptr;

}  // namespace

uint32_t ACF_STRING_POOL::hash(const char* text) {
    // h * 17 + byte, four bytes a step: h * 17^4 + b0 * 17^3 + b1 * 17^2 +
    // b2 * 17 + b3 gives the same value with a shorter chain of multiplies.
    auto byte = [](char c) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c))); };
    const std::size_t n = std::strlen(text);
    uint32_t h = 0;
    std::size_t i = 0;
    // For "abcd" this step gives 97 * 4913 + 98 * 289 + 99 * 17 + 100 = 506666, the same as four
    // single-byte steps.
    for (; i + 4 <= n; i += 4)
        h = h * 83521u + byte(text[i]) * 4913u + byte(text[i + 1]) * 289u + byte(text[i + 2]) * 17u + byte(text[i + 3]);
    for (; i < n; ++i) h = h * 17u + byte(text[i]);
    return h;
}

ACF_LOAD_TIME_CODE ACF_STRING_POOL::ACF_STRING_POOL(const char* name) : m_name(name ? name : "UNNAMED_POOL") {}

ACF_LOAD_TIME_CODE ACF_STRING_POOL::~ACF_STRING_POOL() {
    if (cfg_is_on("acf_debug_string_pool", false))
        acf_debug_printf("ACF_STRING_POOL '%s' (%p) IS BEING DESTROYED!!!", m_name.c_str(), static_cast<void*>(this));
    clear();
}

const std::string* ACF_STRING_POOL::get_pooled_string(const char* text) {
    if (text == nullptr || *text == '\0') return nullptr;
    const std::size_t n = std::strlen(text);
    const uint32_t h = hash(text);
    // Must come before the mask: with no slots, size() - 1 would wrap round and index nothing
    // valid.
    if (m_slots.empty()) grow();
    const std::size_t mask = m_slots.size() - 1;
    // The table size is a power of two, so the mask wraps the probe. At least half the slots stay
    // free, so the loop ends.
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        SLOT& slot = m_slots[i];
        if (slot.text == nullptr) {
            // With 64 slots the 33rd string triggers growth, since 2 * 33 > 64. Growing replaces
            // the slots, so the reference is stale and the search starts again.
            if (2 * (m_size + 1) > m_slots.size()) {
                grow();
                return get_pooled_string(text);
            }
            slot.hash = h;
            slot.text = new std::string(text, n);
            ++m_size;
            ++m_misses;
            return slot.text;
        }
        if (slot.hash == h && slot.text->size() == n && std::memcmp(slot.text->data(), text, n) == 0) {
            ++m_hits;
            // Counts hits where the caller passed the pool's own copy back in.
            if (slot.text->c_str() == text) ++m_same;
            return slot.text;
        }
    }
}

void ACF_STRING_POOL::grow() {
    std::vector<SLOT> old;
    old.swap(m_slots);
    m_slots.assign(old.empty() ? 64 : old.size() * 2, SLOT{0, nullptr});
    const std::size_t mask = m_slots.size() - 1;
    for (const SLOT& s : old) {
        if (!s.text) continue;
        // The stored hash gives the new position without reading the text again.
        std::size_t i = s.hash & mask;
        while (m_slots[i].text) i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

ACF_LOAD_TIME_CODE void ACF_STRING_POOL::clear() {
    if (cfg_is_on("acf_debug_string_pool", false)) print_statistics();
    for (SLOT& s : m_slots) delete s.text;
    // Leaves no slots at all; the next lookup allocates 64 again.
    m_slots.clear();
    m_size = 0;
    m_misses = m_hits = m_same = 0;
}

void ACF_STRING_POOL::print_statistics() const {
    // The dump switch is read once per process.
    static const bool massive_dump = cfg_is_on("ACF_STRING_POOL_MASSIVE_DUMP", false);
    acf_debug_printf("STATS FOR ACF_STRING_POOL '%s' (%p)", m_name.c_str(), static_cast<const void*>(this));
    acf_debug_printf("  Misses: %u", m_misses);
    acf_debug_printf("  Hits  : %u", m_hits);
    acf_debug_printf("  Same  : %u", m_same);
    acf_debug_printf("  Curr Size: %u", static_cast<unsigned>(m_size));
    if (massive_dump) {
        acf_debug_printf("  Get ready for it, here are your strings!");
        for (const SLOT& s : m_slots)
            if (s.text) acf_debug_printf("%s", s.text->c_str());
    }
}

ACF_STRING_POOL* acf_get_general_string_pool() {
    if (!g_general_pool) g_general_pool = new ACF_STRING_POOL("GENERAL_POOL");
    return g_general_pool;
}

// The same as the first acf_get_general_string_pool(), kept beside the
// other load-time code rather than calling into the body of the library.
ACF_LOAD_TIME_CODE void acf_create_general_string_pool() {
    if (!g_general_pool) g_general_pool = new ACF_STRING_POOL("GENERAL_POOL");
}

void acf_clear_general_string_pool() {
    if (g_general_pool) g_general_pool->clear();
}

ACF_LOAD_TIME_CODE void acf_delete_general_string_pool() {
    if (!g_general_pool) return;
    g_general_pool->clear();
    delete g_general_pool;
    g_general_pool = nullptr;
}

ACF_STRING_POOL* acf_peek_general_string_pool() { return g_general_pool; }
