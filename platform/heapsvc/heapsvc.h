// heapsvc stand-in: the suite allocator, the standard-container allocator and
// the per-library memory initialiser.
#pragma once

#include <cstddef>
#include <cstdarg>
#include <new>
#include <string>
#include <vector>

// Allocation with a record of the allocated type and the source file; this
// stand-in keeps only counters.
void* mem_malloc_wrapper(std::size_t size, const char* type_name, const char* file);
void mem_free_wrapper(void* ptr);

// Number of live allocations made through mem_malloc_wrapper (for tests).
long mem_live_allocation_count();

// Storage for the objects an archive read creates. Small objects are cut
// from blocks the calling thread takes from the heap one after another; each
// object is still freed one by one (from any thread, in any order) through
// mem_object_free, and a block goes back to the heap with its last object.
// Large objects, and every object under AddressSanitizer, come from
// ::operator new. The storage is aligned as ::operator new aligns it.
void* mem_object_alloc(std::size_t size);
// Frees storage of `size` bytes of an object of a persisted class: storage of
// a block goes back to its block, anything else to ::operator delete.
void mem_object_free(void* ptr, std::size_t size) noexcept;

// For tests: the blocks currently taken from the heap, and the end of the
// calling thread's run of blocks (its current block then goes back to the
// heap as soon as its objects are all freed; a thread's run also ends when
// the thread ends).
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
