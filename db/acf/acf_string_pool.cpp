#include "acf_string_pool.h"

#include <cstring>

#include "acf_string_helpers.h"
#include "startupopts.h"

namespace {

ACF_STRING_POOL* g_general_pool = nullptr;

}  // namespace

uint32_t ACF_STRING_POOL::hash(const char* text) {
    uint32_t h = 0;
    for (const char* p = text; *p; ++p) h = h * 17u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return h;
}

bool ACF_STRING_POOL::EQUAL::operator()(const char* a, const char* b) const { return std::strcmp(a, b) == 0; }

ACF_STRING_POOL::ACF_STRING_POOL(const char* name) : m_name(name ? name : "UNNAMED_POOL") {}

ACF_STRING_POOL::~ACF_STRING_POOL() {
    if (cfg_is_on("acf_debug_string_pool", false))
        acf_debug_printf("ACF_STRING_POOL '%s' (%p) IS BEING DESTROYED!!!", m_name.c_str(), static_cast<void*>(this));
    clear();
}

const std::string* ACF_STRING_POOL::get_pooled_string(const char* text) {
    if (text == nullptr || *text == '\0') return nullptr;
    auto it = m_strings.find(text);
    if (it != m_strings.end()) {
        ++m_hits;
        if (it->second->c_str() == text) ++m_same;
        return it->second;
    }
    std::string* copy = new std::string(text);
    m_strings.emplace(copy->c_str(), copy);
    ++m_misses;
    return copy;
}

void ACF_STRING_POOL::clear() {
    if (cfg_is_on("acf_debug_string_pool", false)) print_statistics();
    for (auto& entry : m_strings) delete entry.second;
    m_strings.clear();
    m_misses = m_hits = m_same = 0;
}

void ACF_STRING_POOL::print_statistics() const {
    // The dump switch is read once per process.
    static const bool massive_dump = cfg_is_on("ACF_STRING_POOL_MASSIVE_DUMP", false);
    acf_debug_printf("STATS FOR ACF_STRING_POOL '%s' (%p)", m_name.c_str(), static_cast<const void*>(this));
    acf_debug_printf("  Misses: %u", m_misses);
    acf_debug_printf("  Hits  : %u", m_hits);
    acf_debug_printf("  Same  : %u", m_same);
    acf_debug_printf("  Curr Size: %u", static_cast<unsigned>(m_strings.size()));
    if (massive_dump) {
        acf_debug_printf("  Get ready for it, here are your strings!");
        for (const auto& entry : m_strings) acf_debug_printf("%s", entry.first);
    }
}

ACF_STRING_POOL* acf_get_general_string_pool() {
    if (!g_general_pool) g_general_pool = new ACF_STRING_POOL("GENERAL_POOL");
    return g_general_pool;
}

void acf_create_general_string_pool() { acf_get_general_string_pool(); }

void acf_clear_general_string_pool() {
    if (g_general_pool) g_general_pool->clear();
}

void acf_delete_general_string_pool() {
    if (!g_general_pool) return;
    g_general_pool->clear();
    delete g_general_pool;
    g_general_pool = nullptr;
}

ACF_STRING_POOL* acf_peek_general_string_pool() { return g_general_pool; }
