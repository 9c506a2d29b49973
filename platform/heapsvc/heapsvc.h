// heapsvc stand-in: the suite allocator, the standard-container allocator and
// the per-library memory initialiser.
#pragma once

#include <cstddef>
#include <cstdarg>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Allocation with a record of the allocated type and the source file; this
// stand-in keeps only counters.
void* mem_malloc_wrapper(std::size_t size, const char* type_name, const char* file);
void mem_free_wrapper(void* ptr);

// Number of live allocations made through mem_malloc_wrapper (for tests).
long mem_live_allocation_count();

#if defined(__SANITIZE_ADDRESS__)
#define VX_HEAPSVC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_HEAPSVC_ASAN 1
#endif
#endif

// The run of blocks of the calling thread that mem_object_alloc cuts objects
// from: the free room of the current block and how many objects the block
// has handed out (objectblocks.cpp keeps the rest).
struct MEM_OBJECT_RUN {
    void* block;
    std::uintptr_t pos;
    std::uintptr_t end;
    long handed;
    unsigned char state;
};
// Initial-exec: the library is loaded with the program, and the run is
// reached on every object a read creates.
extern thread_local MEM_OBJECT_RUN mem_t_object_run __attribute__((tls_model("initial-exec")));
constexpr std::size_t MEM_OBJECT_LARGEST = std::size_t(1) << 14;  // a quarter block
void* mem_object_alloc_slow(std::size_t size);

// Storage for the objects an archive read creates. Small objects are cut
// from blocks the calling thread takes from the heap one after another; each
// object is still freed one by one (from any thread, in any order) through
// mem_object_free, and a block is given up with its last object (a few empty
// blocks are kept for the next ones, the rest go back to the heap).
// Large objects, and every object under AddressSanitizer (so that it keeps
// seeing each one), come from ::operator new. The storage is aligned as
// ::operator new aligns it: sizes are rounded up to 8 bytes, and a size that
// is a multiple of 16 may hold a type of that alignment and gets it. The cut
// is inline: a read makes one call for every object.
inline void* mem_object_alloc(std::size_t size) {
#ifdef VX_HEAPSVC_ASAN
    return ::operator new(size);
#else
    MEM_OBJECT_RUN& run = mem_t_object_run;
    const std::size_t n = size ? (size + 7) & ~std::size_t(7) : 8;
    const std::uintptr_t p = (n & 15) ? run.pos : (run.pos + 15) & ~std::uintptr_t(15);
    if (n <= MEM_OBJECT_LARGEST && p + n <= run.end) {
        run.pos = p + n;
        ++run.handed;
        return reinterpret_cast<void*>(p);
    }
    return mem_object_alloc_slow(size);
#endif
}
// Frees storage of `size` bytes of an object of a persisted class: storage of
// a block goes back to its block, anything else to ::operator delete.
void mem_object_free(void* ptr, std::size_t size) noexcept;

// A new T in the storage of mem_object_alloc, for the records a reader makes
// by the thousand. Only for persisted classes: their delete hands the storage
// back to mem_object_free.
template <class T, class... A>
T* mem_object_new(A&&... args) {
    void* p = mem_object_alloc(sizeof(T));
    try {
        return new (p) T(std::forward<A>(args)...);
    } catch (...) {
        mem_object_free(p, sizeof(T));
        throw;
    }
}

// For tests: the blocks currently holding objects, and the end of the
// calling thread's run of blocks (its current block is then given up as soon
// as its objects are all freed; a thread's run also ends when the thread
// ends).
long mem_object_block_count();
void mem_object_end_thread_run() noexcept;

// The process-wide memory figures of the allocator.
struct MEM_MANAGER {
    // Bytes the process has allocated from the heap and not yet freed.
    static long long current_total_memory();
};

// Debug output without a level (forwards to diagpost's debug sink at level 2).
bool mem_msg_local_vdebug(const char* module_tag, const char* format, va_list args);

// The memory initialiser of one library, constructed first among the
// library's static objects; it records the library's module tag.
class MEM_INITIALIZER {
public:
    explicit MEM_INITIALIZER(const char* module_tag);
    ~MEM_INITIALIZER();
    MEM_INITIALIZER(const MEM_INITIALIZER&) = delete;
    MEM_INITIALIZER& operator=(const MEM_INITIALIZER&) = delete;
    const char* module_tag() const { return m_module_tag; }

private:
    const char* m_module_tag;
};

// Tags of the libraries whose memory initialiser has run, in order.
std::vector<std::string> mem_registered_module_tags();

// The allocator of every standard container of the system.
template <class T>
class MEM_STL_ALLOCATOR {
public:
    using value_type = T;
    MEM_STL_ALLOCATOR() noexcept = default;
    template <class U>
    MEM_STL_ALLOCATOR(const MEM_STL_ALLOCATOR<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }
    template <class U>
    bool operator==(const MEM_STL_ALLOCATOR<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const MEM_STL_ALLOCATOR<U>&) const noexcept { return false; }
};

using MEM_STRING = std::basic_string<char, std::char_traits<char>, MEM_STL_ALLOCATOR<char>>;

// Formats a variable argument list like vsprintf into `out`, replacing its
// content (the string keeps its capacity from call to call).
void stl_vsprintf(MEM_STRING& out, const char* format, va_list args);
