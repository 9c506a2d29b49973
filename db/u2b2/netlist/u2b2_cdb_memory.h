// The library's allocator of the small wrapper objects that the netlist
// views hand out by the million: per thread, freed objects wait in a free
// list of their size class and are handed out again; storage is taken from
// the heap in blocks that stay with the process. Objects above 128 bytes,
// and every object under AddressSanitizer, come from ::operator new.
#pragma once

#include <cstddef>

#include "vx_export.h"

VX_EXPORT void* u2b2_cdb_allocate(std::size_t size);
VX_EXPORT void u2b2_cdb_free(void* pointer, std::size_t size) noexcept;

// Inside the library the wrappers reach the same allocator without the
// exported names' indirection.
#ifdef U2B2_CDB_LIBRARY
__attribute__((visibility("hidden"))) void* u2b2_cdb_allocate_here(std::size_t size);
__attribute__((visibility("hidden"))) void u2b2_cdb_free_here(void* pointer, std::size_t size) noexcept;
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
