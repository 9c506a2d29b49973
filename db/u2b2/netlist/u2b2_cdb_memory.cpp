// The wrapper allocator: size classes of 8 bytes up to 128, a free list per
// class and thread, 64 KB blocks.
#include "u2b2_cdb_memory.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define U2B2_CDB_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define U2B2_CDB_PLAIN_HEAP 1
#endif
#endif

namespace {

constexpr std::size_t kClasses = 16;
constexpr std::size_t kLargest = kClasses * 8;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FREE_OBJECT {
    FREE_OBJECT* next;
};

// The blocks of every thread stay reachable here for the life of the process.
std::mutex& blocks_lock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}
std::vector<void*>& all_blocks() {
    static std::vector<void*>* blocks = new std::vector<void*>();
    return *blocks;
}

struct THREAD_POOL {
    FREE_OBJECT* free[kClasses] = {};
    char* pos = nullptr;
    char* end = nullptr;

    void* cut(std::size_t bytes) {
        if (static_cast<std::size_t>(end - pos) < bytes) {
            char* block = static_cast<char*>(::operator new(kBlockBytes));
            {
                std::lock_guard<std::mutex> hold(blocks_lock());
                all_blocks().push_back(block);
            }
            pos = block;
            end = block + kBlockBytes;
        }
        void* p = pos;
        pos += bytes;
        return p;
    }
};

// Initial-exec: the library is loaded with the program, and the pool is
// reached on every wrapper made.
thread_local THREAD_POOL t_pool __attribute__((tls_model("initial-exec")));

}  // namespace

void* u2b2_cdb_allocate_here(std::size_t size) {
#ifdef U2B2_CDB_PLAIN_HEAP
    return ::operator new(size);
#else
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t c = (size - 1) / 8;
    THREAD_POOL& pool = t_pool;
    if (FREE_OBJECT* f = pool.free[c]) {
        pool.free[c] = f->next;
        return f;
    }
    return pool.cut((c + 1) * 8);
#endif
}

void u2b2_cdb_free_here(void* pointer, std::size_t size) noexcept {
    if (!pointer) return;
#ifdef U2B2_CDB_PLAIN_HEAP
    (void)size;
    ::operator delete(pointer);
#else
    if (size == 0 || size > kLargest) {
        ::operator delete(pointer);
        return;
    }
    const std::size_t c = (size - 1) / 8;
    FREE_OBJECT* f = static_cast<FREE_OBJECT*>(pointer);
    f->next = t_pool.free[c];
    t_pool.free[c] = f;
#endif
}

void* u2b2_cdb_allocate(std::size_t size) { return u2b2_cdb_allocate_here(size); }

void u2b2_cdb_free(void* pointer, std::size_t size) noexcept { u2b2_cdb_free_here(pointer, size); }
