// Transient buffers of a read or write, kept per thread, and the mappings of
// archive files.

#include "persiststore_detail.h"

#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

#include <sys/mman.h>

using namespace pdb_detail;

namespace pdb_detail {

// Bytes of a file, a stream or a segment: malloc'ed without being cleared
// (they are always written in full before being read), freed by the shared
// owner (the segments of a file share the file's bytes).
unsigned char* alloc_bytes(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return static_cast<unsigned char*>(p);
}
std::shared_ptr<const unsigned char> own_bytes(unsigned char* p) {
    return std::shared_ptr<const unsigned char>(p, [](const unsigned char* q) {
        std::free(const_cast<unsigned char*>(q));
    });
}

}  // namespace pdb_detail

namespace {

// A transient buffer of `n` bytes that are written in full before being read
// (an inflated payload, the object table of a read, the bytes of a file
// read). A large one is mapped apart from the heap, in huge pages where the
// system allows, and populated at once: it is released as a whole, without
// faulting in page by page, and without growing the heap that the objects
// read live in. Released buffers are kept for the next read of the same
// thread (a few of each kind, up to a bound), so that reading archive after
// archive neither maps nor clears their pages again, and a smaller one never
// asks the heap for a large block right after the objects of the previous
// read were freed (which makes the heap merge all their chunks at once).
constexpr std::size_t MAX_KEPT_BUFFER = std::size_t(256) << 20;

// Set once the thread's cache is gone (a buffer released later, at the exit
// of the thread or the process, is released at once).
thread_local bool t_buffers_gone = false;

void release_buffer(void* p, std::size_t n, bool mapped) {
    if (mapped)
        ::munmap(p, n);
    else
        std::free(p);
}

class BUFFER_CACHE {
public:
    ~BUFFER_CACHE() {
        t_buffers_gone = true;
        for (SPARE& b : m_spare)
            if (b.p) release_buffer(b.p, b.n, b.mapped);
    }
    // A kept buffer of the kind (mapped or from the heap) of at least `n`
    // bytes (and not over twice that), or null.
    void* take(std::size_t n, bool mapped, std::size_t& size) {
        SPARE* best = nullptr;
        for (SPARE& b : m_spare)
            if (b.p && b.mapped == mapped && b.n >= n && b.n / 2 <= n && (!best || b.n < best->n)) best = &b;
        if (!best) return nullptr;
        void* p = best->p;
        size = best->n;
        *best = SPARE{};
        return p;
    }
    // Keeps the buffer of `n` bytes at `p` in an empty place of its kind or
    // in place of a smaller one, or releases it.
    void give(void* p, std::size_t n, bool mapped) {
        SPARE* slot = nullptr;
        for (std::size_t i = mapped ? 0 : KEPT; i < (mapped ? KEPT : 2 * KEPT); ++i) {
            SPARE& b = m_spare[i];
            if (!slot || !b.p || (slot->p && b.n < slot->n)) slot = &b;
        }
        if (n <= MAX_KEPT_BUFFER && (!slot->p || slot->n < n)) {
            if (slot->p) release_buffer(slot->p, slot->n, slot->mapped);
            *slot = SPARE{p, n, mapped};
            return;
        }
        release_buffer(p, n, mapped);
    }

private:
    static constexpr std::size_t KEPT = 3;  // per kind
    struct SPARE {
        void* p = nullptr;
        std::size_t n = 0;
        bool mapped = false;
    };
    SPARE m_spare[2 * KEPT];  // the mapped ones first
};
thread_local BUFFER_CACHE t_buffers;

}  // namespace

namespace pdb_detail {

std::shared_ptr<unsigned char> transient_bytes(std::size_t n, bool* heap_fresh) {
    const bool large = n >= LARGE_BUFFER;
    std::size_t size = 0;
    void* p = t_buffers.take(n, large, size);
    if (heap_fresh) *heap_fresh = false;
    if (!p && large) {
        size = n;
        p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            ::madvise(p, n, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
            ::madvise(p, n, MADV_POPULATE_WRITE);  // where unknown, pages come as they are written
#endif
        } else {
            p = nullptr;
        }
    }
    bool mapped = p != nullptr && large;
    if (!p) {
        p = alloc_bytes(n);
        size = n ? n : 1;
        mapped = false;
        if (heap_fresh) *heap_fresh = true;
    }
    // (Should the shared owner fail to be made, it returns the bytes.)
    return std::shared_ptr<unsigned char>(static_cast<unsigned char*>(p), [size, mapped](unsigned char* q) {
        if (t_buffers_gone)
            release_buffer(q, size, mapped);
        else
            t_buffers.give(q, size, mapped);
    });
}

}  // namespace pdb_detail

namespace {

// The unmapping of a file's bytes.
struct FILE_MAPPING {
    std::size_t size;
    void operator()(const unsigned char* q) const { ::munmap(const_cast<unsigned char*>(q), size); }
};

}  // namespace

namespace pdb_detail {

// The `n` bytes of the open file `fd` mapped read-only, or null. The archive
// writer never changes a file in place (it renames a new file over it), so
// the mapping keeps the bytes the file had when opened.
std::shared_ptr<const unsigned char> map_file(int fd, std::size_t n) {
    // (Not populated: a rewrite of one of its segments never reads the
    // bytes it replaces.)
    void* p = ::mmap(nullptr, n, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return nullptr;
    return std::shared_ptr<const unsigned char>(static_cast<const unsigned char*>(p), FILE_MAPPING{n});
}

// Lets go of the bytes of a file that a write has just replaced. When they
// are the last hold on a mapping of it, the file goes with them and the
// kernel frees its pages there and then, which for a large file takes a
// while: a thread of its own does that, so that the write returns at once.
// (It touches nothing but the mapping, which nothing else can reach.)
void release_replaced_file(std::shared_ptr<const unsigned char>& bytes) {
    if (bytes.use_count() != 1 || !std::get_deleter<FILE_MAPPING>(bytes)) {
        bytes.reset();
        return;
    }
    // (Without a thread, the closure that took the bytes lets them go here.)
    try {
        std::thread([held = std::move(bytes)]() mutable { held.reset(); }).detach();
    } catch (const std::system_error&) {
    }
}

}  // namespace pdb_detail
