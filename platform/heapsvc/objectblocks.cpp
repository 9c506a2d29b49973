// Blocks for the objects an archive read creates (mem_object_alloc and
// mem_object_free in heapsvc.h).
//
// A block is BLOCK_SIZE bytes taken from the heap at an address that is a
// multiple of its size; a header at its start counts its live objects. The
// objects are cut from the block by moving a pointer. Whether a pointer lies
// in a block is told by one bit per possible block over the user address
// space: the bitmap is reserved once without backing store, so that only the
// pages covering addresses in use are ever touched, and no memory outside the
// bitmap and the blocks themselves is read.
#include "heapsvc.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define VX_HEAPSVC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_HEAPSVC_ASAN 1
#endif
#endif

namespace {

constexpr unsigned BLOCK_SHIFT = 16;
constexpr std::size_t BLOCK_SIZE = std::size_t(1) << BLOCK_SHIFT;
// Objects above a quarter block take ::operator new.
constexpr std::size_t LARGEST_OBJECT = BLOCK_SIZE / 4;
// User addresses on the machines we run on have at most this many bits; a
// block taken above them is handed back and never used.
constexpr unsigned ADDRESS_BITS = 47;
constexpr std::size_t MAP_WORDS = (std::size_t(1) << (ADDRESS_BITS - BLOCK_SHIFT)) / 64;

// The header of a block, in its first cache line. `live` is the number of
// objects freed so far taken negatively, plus (once the run that cuts the
// block has moved on) the number the run handed out: it reaches zero exactly
// when the last object of a finished block goes.
struct alignas(64) BLOCK_HEADER {
    std::atomic<long> live;
};
constexpr std::size_t FIRST_OBJECT = sizeof(BLOCK_HEADER);

std::atomic<long> g_blocks{0};
std::atomic<std::atomic<std::uint64_t>*> g_map{nullptr};

// The bitmap, reserved on first use; null when it cannot be (then every
// object takes ::operator new).
std::atomic<std::uint64_t>* block_map() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* m = ::mmap(nullptr, MAP_WORDS * sizeof(std::uint64_t), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (m != MAP_FAILED) g_map.store(static_cast<std::atomic<std::uint64_t>*>(m), std::memory_order_release);
    });
    return g_map.load(std::memory_order_acquire);
}

inline std::uint64_t block_bit(std::uintptr_t a) { return std::uint64_t(1) << ((a >> BLOCK_SHIFT) & 63); }
inline std::size_t block_word(std::uintptr_t a) { return a >> (BLOCK_SHIFT + 6); }

void release_block(BLOCK_HEADER* h) noexcept {
    const auto a = reinterpret_cast<std::uintptr_t>(h);
    g_map.load(std::memory_order_relaxed)[block_word(a)].fetch_and(~block_bit(a), std::memory_order_relaxed);
    h->~BLOCK_HEADER();
    std::free(h);
    g_blocks.fetch_sub(1, std::memory_order_relaxed);
}

// The run of blocks of one thread: the block being cut, the free room in it
// and how many objects it has handed out. Plain data, so that it is never
// destroyed while the thread may still allocate; RUN_END ends the run when
// the thread ends.
enum RUN_STATE : unsigned char { RUN_FRESH, RUN_OPEN, RUN_OVER };
struct RUN {
    BLOCK_HEADER* block;
    std::uintptr_t pos;
    std::uintptr_t end;
    long handed;
    RUN_STATE state;
};
// Initial-exec: the libraries are loaded with the program, and the run is
// reached on every object a read creates.
__attribute__((tls_model("initial-exec"))) thread_local RUN t_run{nullptr, 0, 0, 0, RUN_FRESH};

void end_run(RUN& run) noexcept {
    BLOCK_HEADER* h = run.block;
    if (!h) return;
    const long handed = run.handed;
    run.block = nullptr;
    run.pos = run.end = 0;
    run.handed = 0;
    if (h->live.fetch_add(handed, std::memory_order_acq_rel) + handed == 0) release_block(h);
}

struct RUN_END {
    bool armed;
    ~RUN_END() {
        end_run(t_run);
        t_run.state = RUN_OVER;
    }
};
thread_local RUN_END t_run_end;

// A new block for the run, or null when none can be had.
BLOCK_HEADER* new_block(RUN& run) {
    std::atomic<std::uint64_t>* map = block_map();
    if (!map) return nullptr;
    void* m = std::aligned_alloc(BLOCK_SIZE, BLOCK_SIZE);
    if (!m) return nullptr;
    const auto a = reinterpret_cast<std::uintptr_t>(m);
    if (a >> ADDRESS_BITS) {
        std::free(m);
        return nullptr;
    }
    if (run.state == RUN_FRESH) {
        t_run_end.armed = true;  // registers the end of the run with the thread
        run.state = RUN_OPEN;
    }
    auto* h = new (m) BLOCK_HEADER{{0}};
    map[block_word(a)].fetch_or(block_bit(a), std::memory_order_relaxed);
    g_blocks.fetch_add(1, std::memory_order_relaxed);
    run.block = h;
    run.pos = a + FIRST_OBJECT;
    run.end = a + BLOCK_SIZE;
    run.handed = 0;
    return h;
}

// Sizes are rounded up to 8 bytes; a size that is a multiple of 16 may hold a
// type of that alignment and gets it (as ::operator new gives 16).
inline std::uintptr_t object_start(std::uintptr_t pos, std::size_t n) {
    return (n & 15) ? pos : (pos + 15) & ~std::uintptr_t(15);
}

void* alloc_slow(RUN& run, std::size_t size, std::size_t n) {
    if (n > LARGEST_OBJECT || run.state == RUN_OVER) return ::operator new(size);
    end_run(run);
    if (!new_block(run)) return ::operator new(size);
    const std::uintptr_t p = object_start(run.pos, n);
    run.pos = p + n;
    ++run.handed;
    return reinterpret_cast<void*>(p);
}

}  // namespace

#ifdef VX_HEAPSVC_ASAN
// Under AddressSanitizer every object takes ::operator new of its own, so
// that the sanitizer keeps seeing each object (overflows, use after free,
// leaks).
void* mem_object_alloc(std::size_t size) { return ::operator new(size); }
void mem_object_free(void* ptr, std::size_t size) noexcept { ::operator delete(ptr, size); }
#else
void* mem_object_alloc(std::size_t size) {
    RUN& run = t_run;
    const std::size_t n = size ? (size + 7) & ~std::size_t(7) : 8;
    const std::uintptr_t p = object_start(run.pos, n);
    if (n <= LARGEST_OBJECT && p + n <= run.end) {
        run.pos = p + n;
        ++run.handed;
        return reinterpret_cast<void*>(p);
    }
    return alloc_slow(run, size, n);
}

void mem_object_free(void* ptr, std::size_t size) noexcept {
    const auto a = reinterpret_cast<std::uintptr_t>(ptr);
    std::atomic<std::uint64_t>* map = g_map.load(std::memory_order_acquire);
    if (map && !(a >> ADDRESS_BITS) && (map[block_word(a)].load(std::memory_order_relaxed) & block_bit(a))) {
        auto* h = reinterpret_cast<BLOCK_HEADER*>(a & ~(BLOCK_SIZE - 1));
        if (h->live.fetch_sub(1, std::memory_order_acq_rel) == 1) release_block(h);
        return;
    }
    ::operator delete(ptr, size);
}
#endif

long mem_object_block_count() { return g_blocks.load(std::memory_order_relaxed); }

void mem_object_end_thread_run() noexcept { end_run(t_run); }
