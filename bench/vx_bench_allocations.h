// Counting replacements of the global allocation functions, for a benchmark
// program that reports heap allocations: g_vx_bench_allocations counts every
// operator new of the process (shared libraries included). Include it in one
// source of the program only.
#ifndef VX_BENCH_ALLOCATIONS_H
#define VX_BENCH_ALLOCATIONS_H

#include <cstddef>
#include <cstdlib>
#include <new>

std::size_t g_vx_bench_allocations = 0;

// Kept out of line, so that the compiler pairs them as new and delete, not as
// malloc and free.
__attribute__((noinline)) void* operator new(std::size_t n) {
    ++g_vx_bench_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#endif
