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

namespace {

constexpr unsigned BLOCK_SHIFT = 16;
constexpr std::size_t BLOCK_SIZE = std::size_t(1) << BLOCK_SHIFT;
// Objects above a quarter block take ::operator new.
static_assert(MEM_OBJECT_LARGEST == BLOCK_SIZE / 4, "the inline cut knows the block size");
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

// Empty blocks kept for the next blocks any thread takes, at most
// KEPT_BLOCKS of them (4 MiB): a body freed and read again (a device loaded
// anew) then reuses its blocks, where blocks handed back to the heap would be
// trimmed off its top and their pages faulted in afresh by the next read.
// A kept block is not in the bitmap: it holds no object.
constexpr int KEPT_BLOCKS = 64;
std::mutex g_kept_mutex;
void* g_kept[KEPT_BLOCKS];
int g_kept_count = 0;

void release_block(BLOCK_HEADER* h) noexcept {
    const auto a = reinterpret_cast<std::uintptr_t>(h);
    g_map.load(std::memory_order_relaxed)[block_word(a)].fetch_and(~block_bit(a), std::memory_order_relaxed);
    h->~BLOCK_HEADER();
    g_blocks.fetch_sub(1, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(g_kept_mutex);
        if (g_kept_count < KEPT_BLOCKS) {
            g_kept[g_kept_count++] = h;
            return;
        }
    }
    std::free(h);
}

// A kept empty block, or a new one from the heap; null when none can be had.
void* take_block() {
    {
        std::lock_guard<std::mutex> lock(g_kept_mutex);
        if (g_kept_count > 0) return g_kept[--g_kept_count];
    }
    return std::aligned_alloc(BLOCK_SIZE, BLOCK_SIZE);
}

// The run of a thread is plain data, so that it is never destroyed while the
// thread may still allocate; RUN_END ends the run when the thread ends.
enum RUN_STATE : unsigned char { RUN_FRESH, RUN_OPEN, RUN_OVER };
using RUN = MEM_OBJECT_RUN;

void end_run(RUN& run) noexcept {
    auto* h = static_cast<BLOCK_HEADER*>(run.block);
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
        end_run(mem_t_object_run);
        mem_t_object_run.state = RUN_OVER;
    }
};
thread_local RUN_END t_run_end;

// A new block for the run; false when none can be had.
bool new_block(RUN& run) {
    std::atomic<std::uint64_t>* map = block_map();
    if (!map) return false;
    void* m = take_block();
    if (!m) return false;
    const auto a = reinterpret_cast<std::uintptr_t>(m);
    if (a >> ADDRESS_BITS) {
        std::free(m);
        return false;
    }
    if (run.state == RUN_FRESH) {
        t_run_end.armed = true;  // registers the end of the run with the thread
        run.state = RUN_OPEN;
    }
    new (m) BLOCK_HEADER{{0}};
    map[block_word(a)].fetch_or(block_bit(a), std::memory_order_relaxed);
    g_blocks.fetch_add(1, std::memory_order_relaxed);
    run.block = m;
    run.pos = a + FIRST_OBJECT;
    run.end = a + BLOCK_SIZE;
    run.handed = 0;
    return true;
}

}  // namespace

thread_local MEM_OBJECT_RUN mem_t_object_run{nullptr, 0, 0, 0, RUN_FRESH};

// The current block has no room for the object (or there is none yet): the
// run moves on to a new block.
void* mem_object_alloc_slow(std::size_t size) {
    RUN& run = mem_t_object_run;
    if (size > MEM_OBJECT_LARGEST || run.state == RUN_OVER) return ::operator new(size);
    end_run(run);
    if (!new_block(run)) return ::operator new(size);
    return mem_object_alloc(size);  // fits: a fresh block holds more than three of the largest
}

#ifdef VX_HEAPSVC_ASAN
// Under AddressSanitizer every object came from ::operator new.
void mem_object_free(void* ptr, std::size_t) noexcept { ::operator delete(ptr); }
#else
void mem_object_free(void* ptr, std::size_t) noexcept {
    const auto a = reinterpret_cast<std::uintptr_t>(ptr);
    std::atomic<std::uint64_t>* map = g_map.load(std::memory_order_acquire);
    if (map && !(a >> ADDRESS_BITS) && (map[block_word(a)].load(std::memory_order_relaxed) & block_bit(a))) {
        auto* h = reinterpret_cast<BLOCK_HEADER*>(a & ~(BLOCK_SIZE - 1));
        if (h->live.fetch_sub(1, std::memory_order_acq_rel) == 1) release_block(h);
        return;
    }
    ::operator delete(ptr);
}
#endif

long mem_object_block_count() { return g_blocks.load(std::memory_order_relaxed); }

void mem_object_end_thread_run() noexcept { end_run(mem_t_object_run); }
