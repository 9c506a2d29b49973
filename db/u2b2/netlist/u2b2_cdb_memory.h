// The library's allocator of the small wrapper objects that the netlist
// views hand out by the million: per thread, freed objects wait in a free
// list of their size class and are handed out again; storage is taken from
// the heap in blocks that stay with the process. Objects above 128 bytes,
// and every object under AddressSanitizer, come from ::operator new.
#pragma once

#include <cstddef>
#include <new>

#include "vx_export.h"

VX_EXPORT void* u2b2_cdb_allocate(std::size_t size);
VX_EXPORT void u2b2_cdb_free(void* pointer, std::size_t size) noexcept;

// Inside the library the wrappers reach the same allocator without the
// exported names' indirection, its free lists inline (a walk makes and frees
// several wrappers per term).
#ifdef U2B2_CDB_LIBRARY
#if defined(__SANITIZE_ADDRESS__)
#define U2B2_CDB_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define U2B2_CDB_PLAIN_HEAP 1
#endif
#endif

namespace u2b2_cdb_pool {
constexpr std::size_t kClasses = 16;
constexpr std::size_t kLargest = kClasses * 8;
struct FREE_OBJECT {
    FREE_OBJECT* next;
};
// One thread's free lists and the rest of its current block; zero at the
// start of each thread.
struct THREAD_POOL {
    FREE_OBJECT* free[kClasses];
    char* pos;
    char* end;
};
// Initial-exec: the library is loaded with the program, and the pool is
// reached on every wrapper made.
extern __thread THREAD_POOL t_pool __attribute__((tls_model("initial-exec"), visibility("hidden")));
// An object of a size with an empty free list (or outside the classes).
__attribute__((visibility("hidden"))) void* allocate_slow(std::size_t size);
}  // namespace u2b2_cdb_pool

inline void* u2b2_cdb_allocate_here(std::size_t size) {
#ifndef U2B2_CDB_PLAIN_HEAP
    using namespace u2b2_cdb_pool;
    if (size != 0 && size <= kLargest) {
        FREE_OBJECT*& head = t_pool.free[(size - 1) / 8];
        if (FREE_OBJECT* f = head) {
            head = f->next;
            return f;
        }
    }
#endif
    return u2b2_cdb_pool::allocate_slow(size);
}

inline void u2b2_cdb_free_here(void* pointer, std::size_t size) noexcept {
    if (!pointer) return;
#ifdef U2B2_CDB_PLAIN_HEAP
    (void)size;
    ::operator delete(pointer);
#else
    using namespace u2b2_cdb_pool;
    if (size == 0 || size > kLargest) {
        ::operator delete(pointer);
        return;
    }
    FREE_OBJECT*& head = t_pool.free[(size - 1) / 8];
    FREE_OBJECT* f = static_cast<FREE_OBJECT*>(pointer);
    f->next = head;
    head = f;
#endif
}
#define U2B2_CDB_ALLOCATE u2b2_cdb_allocate_here
#define U2B2_CDB_FREE u2b2_cdb_free_here
#else
#define U2B2_CDB_ALLOCATE u2b2_cdb_allocate
#define U2B2_CDB_FREE u2b2_cdb_free
#endif

// Gives a class the library's allocator (its deleting destructor passes the
// size of the object deleted).
#define U2B2_CDB_ALLOCATED_OBJECT                                                             \
    static void* operator new(std::size_t size) { return U2B2_CDB_ALLOCATE(size); }          \
    static void operator delete(void* pointer, std::size_t size) noexcept { U2B2_CDB_FREE(pointer, size); }
