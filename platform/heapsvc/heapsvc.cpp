#include "heapsvc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <mutex>

#include "diagpost.h"

namespace {
std::atomic<long> g_live{0};

std::mutex& tags_mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& tags() {
    static std::vector<std::string> t;
    return t;
}
}  // namespace

void* mem_malloc_wrapper(std::size_t size, const char*, const char*) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    ++g_live;
    return p;
}

void mem_free_wrapper(void* ptr) {
    if (!ptr) return;
    --g_live;
    std::free(ptr);
}

long mem_live_allocation_count() { return g_live.load(); }

long long MEM_MANAGER::current_total_memory() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks) + static_cast<long long>(info.hblkhd);
}

MEM_INITIALIZER::MEM_INITIALIZER(const char* module_tag) : m_module_tag(module_tag) {
    std::lock_guard<std::mutex> lock(tags_mutex());
    tags().emplace_back(module_tag ? module_tag : "");
}

MEM_INITIALIZER::~MEM_INITIALIZER() = default;

std::vector<std::string> mem_registered_module_tags() {
    std::lock_guard<std::mutex> lock(tags_mutex());
    return tags();
}

bool mem_msg_local_vdebug(const char* module_tag, const char* format, va_list args) {
    return msg_local_vdebug(module_tag, MSG_D_LEVEL_2, format, args);
}

void stl_vsprintf(MEM_STRING& out, const char* format, va_list args) {
    va_list probe;
    va_copy(probe, args);
    // First try into the room the string already has.
    std::size_t room = out.capacity() < 64 ? 64 : out.capacity();
    out.resize(room);
    int n = std::vsnprintf(&out[0], room + 1, format, probe);
    va_end(probe);
    if (n < 0) {
        out.clear();
        return;
    }
    if (static_cast<std::size_t>(n) > room) {
        out.resize(static_cast<std::size_t>(n));
        va_list again;
        va_copy(again, args);
        std::vsnprintf(&out[0], static_cast<std::size_t>(n) + 1, format, again);
        va_end(again);
    }
    out.resize(static_cast<std::size_t>(n));
}
