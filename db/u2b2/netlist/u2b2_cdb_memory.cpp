// The wrapper allocator: size classes of 8 bytes up to 128, a free list per
// class and thread, 64 KB blocks. The free lists are reached inline
// (u2b2_cdb_memory.h); a new object is cut from the block here.
#include "u2b2_cdb_memory.h"

#include <mutex>
#include <new>
#include <vector>

namespace u2b2_cdb_pool {

__thread THREAD_POOL t_pool __attribute__((tls_model("initial-exec")));

#ifndef U2B2_CDB_PLAIN_HEAP
namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

// The blocks of every thread stay reachable here for the life of the process.
std::mutex& blocks_lock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}
std::vector<void*>& all_blocks() {
    static std::vector<void*>* blocks = new std::vector<void*>();
    return *blocks;
}

}  // namespace
#endif

void* allocate_slow(std::size_t size) {
#ifdef U2B2_CDB_PLAIN_HEAP
    return ::operator new(size);
#else
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t bytes = ((size - 1) / 8 + 1) * 8;
    THREAD_POOL& pool = t_pool;
    if (static_cast<std::size_t>(pool.end - pool.pos) < bytes) {
        char* block = static_cast<char*>(::operator new(kBlockBytes));
        {
            std::lock_guard<std::mutex> hold(blocks_lock());
            all_blocks().push_back(block);
        }
        pool.pos = block;
        pool.end = block + kBlockBytes;
    }
    void* p = pool.pos;
    pool.pos += bytes;
    return p;
#endif
}

}  // namespace u2b2_cdb_pool

void* u2b2_cdb_allocate(std::size_t size) { return u2b2_cdb_allocate_here(size); }

void u2b2_cdb_free(void* pointer, std::size_t size) noexcept { u2b2_cdb_free_here(pointer, size); }
