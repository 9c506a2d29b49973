#include "persiststore.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "diagpost.h"
#include "heapsvc.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the archive format is little-endian");

namespace {

constexpr unsigned char FILE_MAGIC[8] = {'V', 'X', 'P', 'D', 'B', '\r', '\n', 0x1a};
// Version 2: the stored bytes carry the two-word-step checksum.
constexpr std::uint32_t FORMAT_VERSION = 2;
constexpr std::uint32_t SEGMENT_MAGIC = 0x4d474553;  // "SEGM"
constexpr std::uint32_t NEW_OBJECT = PDB_SEGMENT::PDB_NEW_OBJECT_TAG;
// The longest type name accepted in a class table.
constexpr std::uint32_t MAX_CLASS_NAME = 4096;

// A format the C library cannot expand stands as its own text.
std::string vformat(const char* format, va_list args) { return msg_vformat(format, args, format); }

[[noreturn]] void raise(const char* format, ...) __attribute__((format(printf, 1, 2)));
void raise(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    throw PDB_DATABASE_EXCEPTION(text);
}

inline std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

// Checksum of the stored bytes of a segment: four lanes, each taking two
// words a step by x -> rotl((x ^ w0) * P2, 31) + w1. A step is a bijection of
// the lane in either word and in the lane's state, and the final mix is a
// bijection in each lane, so any change of a single word (a flipped byte)
// always changes the result. Two words per multiplication keep it well
// ahead of reading the bytes.
std::uint64_t payload_checksum(const unsigned char* p, std::size_t n) {
    const std::uint64_t P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full;
    std::uint64_t a = P1 ^ n, b = P2, c = P1 + P2, d = ~P1;
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        std::uint64_t w[8];
        std::memcpy(w, p + i, 64);
        a = rotl((a ^ w[0]) * P2, 31) + w[1];
        b = rotl((b ^ w[2]) * P2, 31) + w[3];
        c = rotl((c ^ w[4]) * P2, 31) + w[5];
        d = rotl((d ^ w[6]) * P2, 31) + w[7];
    }
    for (; i < n; ++i) a = rotl((a ^ p[i]) * P1, 23);
    std::uint64_t h = a;
    h = rotl(h, 7) ^ (b * P1);
    h = rotl(h, 11) ^ (c * P2);
    h = rotl(h, 13) ^ (d * P1);
    return h ^ (h >> 29);
}

std::uint32_t crc(const unsigned char* p, std::size_t n) {
    return static_cast<std::uint32_t>(crc32(0L, p, static_cast<uInt>(n)));
}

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
constexpr std::size_t LARGE_BUFFER = std::size_t(4) << 20;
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

std::shared_ptr<unsigned char> transient_bytes(std::size_t n) {
    const bool large = n >= LARGE_BUFFER;
    std::size_t size = 0;
    void* p = t_buffers.take(n, large, size);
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
    }
    // (Should the shared owner fail to be made, it returns the bytes.)
    return std::shared_ptr<unsigned char>(static_cast<unsigned char*>(p), [size, mapped](unsigned char* q) {
        if (t_buffers_gone)
            release_buffer(q, size, mapped);
        else
            t_buffers.give(q, size, mapped);
    });
}

// The unmapping of a file's bytes.
struct FILE_MAPPING {
    std::size_t size;
    void operator()(const unsigned char* q) const { ::munmap(const_cast<unsigned char*>(q), size); }
};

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

// Whether the `in_size` bytes at `in` can hold a zlib stream: a header of a
// deflate stream in a window of at most 32 KiB without a preset dictionary,
// and room for the trailer.
bool zlib_header_ok(const unsigned char* in, std::size_t in_size) {
    if (in_size < 6) return false;
    const unsigned cmf = in[0], flg = in[1];
    return (cmf & 0x0F) == Z_DEFLATED && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0 && (flg & 0x20) == 0;
}

// Inflates the zlib stream of `in_size` bytes at `in` into exactly `out_size`
// bytes at `out`: Z_OK, or why not (Z_DATA_ERROR for a bad stream header or
// a stream that does not end with its 4-byte trailer). The Adler-32 of the
// trailer is not recomputed: the stored bytes have passed the segment
// checksum, which catches any damage to them, and inflating given bytes
// always gives the same result.
int inflate_exact(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size) {
    if (!zlib_header_ok(in, in_size)) return Z_DATA_ERROR;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return Z_MEM_ERROR;
    const unsigned char* in_end = in + in_size;
    unsigned char* out_end = out + out_size;
    z.next_in = const_cast<unsigned char*>(in + 2);
    z.next_out = out;
    int rc;
    do {
        std::size_t in_left = static_cast<std::size_t>(in_end - z.next_in);
        std::size_t out_left = static_cast<std::size_t>(out_end - z.next_out);
        z.avail_in = static_cast<uInt>(std::min<std::size_t>(in_left, 0xFFFFFFFFu));
        z.avail_out = static_cast<uInt>(std::min<std::size_t>(out_left, 0xFFFFFFFFu));
        rc = inflate(&z, Z_NO_FLUSH);
    } while (rc == Z_OK);
    const bool exact = z.next_out == out_end && in_end - z.next_in == 4;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return rc;
    return exact ? Z_OK : Z_DATA_ERROR;
}

// The calling thread's whole-buffer decompressor (made on first use, freed
// with the thread), or null when it cannot be had.
libdeflate_decompressor* thread_decompressor() {
    struct HOLDER {
        libdeflate_decompressor* d = nullptr;
        ~HOLDER() { libdeflate_free_decompressor(d); }
    };
    static thread_local HOLDER holder;
    if (!holder.d) holder.d = libdeflate_alloc_decompressor();
    return holder.d;
}

// inflate_exact at the speed of a whole-buffer inflater: the stream is
// inflated in one call, which must fill `out` exactly and leave exactly the
// trailer. A stream it refuses goes to zlib, so that a damaged one is
// refused with zlib's own code (and one zlib takes is taken).
int inflate_whole(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size) {
    if (!zlib_header_ok(in, in_size)) return Z_DATA_ERROR;
    if (libdeflate_decompressor* d = thread_decompressor()) {
        std::size_t used = 0;
        if (libdeflate_deflate_decompress_ex(d, in + 2, in_size - 2, out, out_size, &used, nullptr) ==
                LIBDEFLATE_SUCCESS &&
            used == in_size - 6)
            return Z_OK;
    }
    return inflate_exact(in, in_size, out, out_size);
}

void put_bytes(std::vector<unsigned char>& out, const void* p, std::size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    out.insert(out.end(), b, b + n);
}
void put32(std::vector<unsigned char>& out, std::uint32_t v) { put_bytes(out, &v, 4); }
void put64(std::vector<unsigned char>& out, std::uint64_t v) { put_bytes(out, &v, 8); }

// A bounded cursor over bytes of a file or payload.
struct CURSOR {
    const unsigned char* pos;
    const unsigned char* end;
    const char* what;
    std::size_t left() const { return static_cast<std::size_t>(end - pos); }
    void need(std::uint64_t n) const {
        if (n > left()) raise("Truncated archive: %s needs %llu bytes, %zu remain", what,
                              static_cast<unsigned long long>(n), left());
    }
    std::uint32_t u32() {
        need(4);
        std::uint32_t v;
        std::memcpy(&v, pos, 4);
        pos += 4;
        return v;
    }
    std::uint64_t u64() {
        need(8);
        std::uint64_t v;
        std::memcpy(&v, pos, 8);
        pos += 8;
        return v;
    }
    unsigned char u8() {
        need(1);
        return *pos++;
    }
    std::string str(std::uint32_t max) {
        std::uint32_t n = u32();
        if (n > max) raise("Damaged archive: a %s of %u bytes exceeds the limit of %u", what, n, max);
        need(n);
        std::string s(reinterpret_cast<const char*>(pos), n);
        pos += n;
        return s;
    }
};

std::vector<unsigned char> file_header(std::uint32_t segments) {
    unsigned char head[20];
    std::memcpy(head, FILE_MAGIC, sizeof FILE_MAGIC);
    std::memcpy(head + 8, &FORMAT_VERSION, 4);
    std::memcpy(head + 12, &segments, 4);
    const std::uint32_t sum = crc(head, 16);
    std::memcpy(head + 16, &sum, 4);
    return std::vector<unsigned char>(head, head + sizeof head);
}

std::vector<unsigned char> record_header(unsigned kind, const std::string& name, const std::string& extension,
                                         unsigned char compression, unsigned char level, std::uint64_t raw_size,
                                         std::size_t stored_size, std::uint64_t checksum) {
    std::vector<unsigned char> rec;
    put32(rec, SEGMENT_MAGIC);
    put32(rec, kind);
    put32(rec, static_cast<std::uint32_t>(name.size()));
    put_bytes(rec, name.data(), name.size());
    put32(rec, static_cast<std::uint32_t>(extension.size()));
    put_bytes(rec, extension.data(), extension.size());
    rec.push_back(compression);
    rec.push_back(level);
    rec.push_back(0);
    rec.push_back(0);
    put64(rec, raw_size);
    put64(rec, stored_size);
    put64(rec, checksum);
    put32(rec, crc(rec.data(), rec.size()));
    return rec;
}

// Writes n bytes at offset `at` of the file; false, with errno set, when the
// file refuses them.
bool pwrite_all(int fd, const unsigned char* p, std::size_t n, std::uint64_t at) {
    while (n) {
        const ssize_t w = ::pwrite(fd, p, n, static_cast<off_t>(at));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        at += static_cast<std::uint64_t>(w);
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// A segment with its record at `at` of the file; `at` then lies past it.
template <class SEGMENT>
bool write_segment_at(int fd, const SEGMENT& s, std::uint64_t& at) {
    const std::vector<unsigned char> rec =
        record_header(s.kind, s.name, s.extension, s.compression, s.level, s.raw_size, s.stored_size, s.checksum);
    if (!pwrite_all(fd, rec.data(), rec.size(), at) || !pwrite_all(fd, s.stored, s.stored_size, at + rec.size()))
        return false;
    at += rec.size() + s.stored_size;
    return true;
}

// Registry of classes, kept for the life of the process.
std::unordered_map<std::string, PDB_CLASS_INFO*>& registry() {
    static auto* r = new std::unordered_map<std::string, PDB_CLASS_INFO*>();
    return *r;
}

const char* kind_name(unsigned kind) {
    switch (kind) {
    case PDB_KIND_ANY: return "any";
    case PDB_KIND_DDB: return "device database";
    case PDB_KIND_CDB: return "compiler database";
    default: return "unknown";
    }
}

bool kind_fits(PDB_SEGMENT_KIND class_kind, PDB_SEGMENT_KIND segment_kind) {
    return class_kind == PDB_KIND_ANY || class_kind == segment_kind;
}

// The largest object table and output buffer kept for a thread's next write.
constexpr std::size_t MAX_KEPT_WRITE_BUFFER = std::size_t(64) << 20;

// Identity map of the writer: object address -> id and class index, open
// addressing over PDB_SEGMENT::pdb_identity_slot, and the objects in the
// order of their ids. Its tables are kept from one write to the next of the
// same thread and start at the size that the last write's objects took, so
// that a series of writes of like size neither regrows its tables nor faults
// their pages in again. A kept table is not cleared either: its slots hold
// ids above a base, the last id that an earlier write of the table gave out,
// and a slot at or below the base is free.
class IDENTITY_MAP {
public:
    using SLOT = PDB_SEGMENT::ID_SLOT;
    // (One empty slot until the first insert sizes the table.)
    IDENTITY_MAP() : m_slots(1, SLOT{nullptr, 0, 0}) {}
    ~IDENTITY_MAP() {
        if (SPARE::s_gone || m_count == 0) return;
        SPARE::s_last_count = m_count;
        // The larger tables are kept (up to a bound), the others freed; the
        // slots of this write stay, below the next write's ids.
        SPARE& spare = SPARE::s_spare;
        if (m_slots.capacity() * sizeof(SLOT) <= MAX_KEPT_WRITE_BUFFER &&
            m_slots.capacity() > spare.slots.capacity()) {
            m_slots.swap(spare.slots);
            spare.base = m_base + m_top;
        }
        keep(m_by_id, spare.by_id);
    }
    IDENTITY_MAP(const IDENTITY_MAP&) = delete;
    IDENTITY_MAP& operator=(const IDENTITY_MAP&) = delete;
    // The entry of `key` (taken() answers true), or the free slot where it
    // goes (room for it made first); the free slot stays so until the next
    // insert.
    SLOT* probe(const void* key) {
        // (At most two thirds full: a smaller table is more of it in cache.)
        if (__builtin_expect(m_count >= m_full, 0)) grow();
        const std::uint32_t base = m_base;
        for (std::size_t i = PDB_SEGMENT::pdb_identity_slot(key) & m_mask;; i = (i + 1) & m_mask) {
            SLOT& s = m_slots[i];
            if (s.id <= base || s.key == key) return &s;
        }
    }
    bool taken(const SLOT* s) const { return s->id > m_base; }
    // The id of the object of a taken slot.
    std::uint32_t id_of(const SLOT* s) const { return s->id - m_base; }
    // Fills the free slot that probe(key) answered.
    void claim(SLOT* free, const void* key, std::uint32_t id, std::uint32_t class_index) {
        if (id >= PDB_SEGMENT::PDB_NEW_OBJECT_TAG - m_base) pdb_internal_error("The segment holds too many objects");
        *free = SLOT{key, m_base + id, class_index};
        ++m_count;
        if (id > m_top) m_top = id;
    }
    const SLOT* slots() const { return m_slots.data(); }
    std::size_t mask() const { return m_mask; }

    // The object of the next id (ids count from 1 in the order objects are
    // first met) and its class index.
    void record(const void* object, std::uint32_t class_index) {
        if (m_by_id.empty() && m_by_id.capacity() == 0) {
            if (!SPARE::s_gone) m_by_id.swap(SPARE::s_spare.by_id);
            m_by_id.reserve(SPARE::s_last_count);
        }
        m_by_id.push_back(SLOT{object, static_cast<std::uint32_t>(m_by_id.size() + 1), class_index});
    }
    // The entry of object `id`, or null beyond the objects recorded.
    const SLOT* by_id(std::uint32_t id) const { return id - 1u < m_by_id.size() ? &m_by_id[id - 1u] : nullptr; }

private:
    // The slots (with the base of their ids) and the objects by id kept for
    // the thread's next write, and the object count of its last one;
    // `s_gone` once the thread's spare has been destroyed.
    struct SPARE {
        std::vector<SLOT> slots;
        std::uint32_t base = 0;
        std::vector<SLOT> by_id;
        ~SPARE() { s_gone = true; }
        static thread_local SPARE s_spare;
        static thread_local std::size_t s_last_count;
        static thread_local bool s_gone;
    };
    // A kept table is cleared once its base passes this, so that the ids of
    // a write always fit above it.
    static constexpr std::uint32_t MAX_BASE = 0x7FFFFFFFu;
    static void keep(std::vector<SLOT>& mine, std::vector<SLOT>& spare) {
        if (mine.capacity() * sizeof(SLOT) <= MAX_KEPT_WRITE_BUFFER && mine.capacity() > spare.capacity()) {
            mine.clear();
            mine.swap(spare);
        }
    }
    // (Out of line: the probes that need no room stay short.)
    __attribute__((noinline)) void grow() {
        grow_to_fit();
        m_full = m_slots.size() * 2 / 3;
    }
    void grow_to_fit() {
        if (m_count != 0) {
            rehash(m_slots.size() * 2);
            return;
        }
        std::size_t n = 1024;
        while (n * 2 < SPARE::s_last_count * 3 + 3) n *= 2;
        SPARE& spare = SPARE::s_spare;
        if (!SPARE::s_gone && spare.slots.size() >= n && spare.base <= MAX_BASE) {
            // The kept table as it stands: its slots are all free for this write.
            m_slots.swap(spare.slots);
            m_base = spare.base;
        } else {
            if (!SPARE::s_gone && spare.slots.capacity() >= n) m_slots.swap(spare.slots);
            m_slots.assign(n, SLOT{nullptr, 0, 0});
            m_base = 0;
        }
        m_mask = m_slots.size() - 1;
    }
    void rehash(std::size_t n) {
        std::vector<SLOT> old(n, SLOT{nullptr, 0, 0});
        old.swap(m_slots);
        m_mask = n - 1;
        for (const SLOT& s : old) {
            if (s.id <= m_base) continue;
            std::size_t i = PDB_SEGMENT::pdb_identity_slot(s.key) & m_mask;
            while (m_slots[i].id > m_base) i = (i + 1) & m_mask;
            m_slots[i] = s;
        }
    }
    std::vector<SLOT> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
    std::size_t m_full = 0;  // the count at which the table grows
    std::uint32_t m_base = 0;
    std::uint32_t m_top = 0;
    std::vector<SLOT> m_by_id;
};
thread_local IDENTITY_MAP::SPARE IDENTITY_MAP::SPARE::s_spare;
thread_local std::size_t IDENTITY_MAP::SPARE::s_last_count = 0;
thread_local bool IDENTITY_MAP::SPARE::s_gone = false;

// The output buffer of a thread's last write (malloc'ed), kept for its next
// write, so that writing archive after archive does not fault the pages of a
// new buffer in each time: a segment that holds the buffer gives it back when
// the archive lets the segment go.
struct OUTPUT_SPARE {
    unsigned char* bytes = nullptr;
    std::size_t size = 0;
    ~OUTPUT_SPARE() {
        s_gone = true;
        std::free(bytes);
    }
    static thread_local OUTPUT_SPARE s_spare;
    static thread_local bool s_gone;
};
thread_local OUTPUT_SPARE OUTPUT_SPARE::s_spare;
thread_local bool OUTPUT_SPARE::s_gone = false;

// Keeps the buffer of `size` bytes at `bytes` when it is larger than the kept
// one (and within the bound), else frees it.
void give_output(unsigned char* bytes, std::size_t size) {
    OUTPUT_SPARE& spare = OUTPUT_SPARE::s_spare;
    if (OUTPUT_SPARE::s_gone || size > MAX_KEPT_WRITE_BUFFER || size <= spare.size) {
        std::free(bytes);
        return;
    }
    std::free(spare.bytes);
    spare.bytes = bytes;
    spare.size = size;
}

}  // namespace

// ---- errors ----------------------------------------------------------------

void PDB_DATABASE_EXCEPTION::post() const {
    std::string t = "Persistent database error: " + m_text;
    msg_post(MSG_POST_ERROR, 0, t.c_str());
}

void pdb_internal_error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    throw PDB_DATABASE_EXCEPTION(text);
}

unsigned pdb_type_id_hash(unsigned h, const std::type_info& type) {
    const char* name = type.name();
    if (*name == '*') ++name;  // a local type's name may carry a leading marker
    std::uint32_t v = h;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        v ^= *p;
        v *= 16777619u;
    }
    return v;
}

// ---- segment kinds ---------------------------------------------------------

PDB_SEGMENT_INFO PDB_ANY_SEG_BASE::s_segment_info = {PDB_KIND_ANY, "any"};
PDB_SEGMENT_INFO PDB_DDB_SEG_BASE::s_segment_info = {PDB_KIND_DDB, "ddb"};
PDB_SEGMENT_INFO PDB_CDB_SEG_BASE::s_segment_info = {PDB_KIND_CDB, "cdb"};

// ---- classes ---------------------------------------------------------------

PDB_CLASS_INFO* PDB_CLASS_INFO::register_class(const std::type_info& type, const std::type_info& root_type,
                                               std::size_t object_size, unsigned layout_hash,
                                               const PDB_SEGMENT_INFO& segment_info,
                                               PDB_OBJECT_INFO** object_info, PDB_CONSTRUCT_FN construct,
                                               PDB_TRANSFER_FN transfer, PDB_DESTROY_FN destroy,
                                               PDB_VIRTUAL_BASE_FN to_virtual_base) {
    auto& reg = registry();
    std::string name = type.name();
    auto it = reg.find(name);
    if (it != reg.end()) {
        // Two libraries may register one class; its layout must be the same.
        if (it->second->m_hash != layout_hash)
            throw PDB_DATABASE_EXCEPTION("Class " + name + " registered twice with different layout hashes");
        if (object_info && !*object_info) *object_info = it->second->m_object_info;
        return it->second;
    }
    PDB_CLASS_INFO* info = new PDB_CLASS_INFO();
    info->m_name = name;
    info->m_hash = layout_hash;
    info->m_size = object_size ? object_size : 1;
    info->m_kind = segment_info.kind;
    info->m_construct = construct;
    info->m_transfer = transfer;
    info->m_destroy = destroy;
    info->m_to_virtual_base = to_virtual_base;
    if (type == root_type) {
        PDB_OBJECT_INFO* oi;
        if (to_virtual_base || !construct) {
            // A family root (abstract roots register without callbacks).
            oi = new PDB_VIRTUAL_OBJECT_INFO();
            oi->is_virtual = to_virtual_base != nullptr || !construct;
        } else {
            oi = new PDB_OBJECT_INFO();
            oi->is_virtual = false;
        }
        oi->class_info = info;
        info->m_object_info = oi;
    } else {
        auto root = reg.find(root_type.name());
        if (root == reg.end())
            pdb_internal_error("Class %s is registered before the root %s of its family", type.name(),
                               root_type.name());
        info->m_object_info = root->second->m_object_info;
        info->m_object_info->is_virtual = true;
    }
    if (object_info) *object_info = info->m_object_info;
    reg.emplace(name, info);
    return info;
}

PDB_CLASS_INFO* PDB_CLASS_INFO::find(const char* type_name) {
    auto& reg = registry();
    auto it = reg.find(type_name);
    return it == reg.end() ? nullptr : it->second;
}

// ---- segment base ----------------------------------------------------------

PDB_SEGMENT::PDB_SEGMENT(PDB_ARCHIVE_BASE& archive, const PDB_SEGMENT_INFO& info, const char* name,
                         const char* extension, bool reading)
    : m_archive(archive), m_kind(info.kind), m_name(name ? name : ""), m_extension(extension ? extension : ""),
      m_is_reading(reading) {}

PDB_SEGMENT::~PDB_SEGMENT() { std::free(m_out_begin); }

const void* PDB_SEGMENT::neutral_item() {
    static const std::uint64_t item = 0;
    return &item;
}

void PDB_SEGMENT::grow_output(std::size_t n) {
    if (!take_output(n)) grow_buffer(n);
}

void PDB_SEGMENT::grow_buffer(std::size_t n) {
    const std::size_t used = output_size();
    const std::size_t capacity = static_cast<std::size_t>(m_out_end - m_out_begin);
    if (n > SIZE_MAX / 2 - used) throw std::bad_alloc();
    const std::size_t wanted = std::max({capacity * 2, used + n, static_cast<std::size_t>(1) << 16});
    void* p = std::realloc(m_out_begin, wanted);
    if (!p) throw std::bad_alloc();
    m_out_begin = static_cast<unsigned char*>(p);
    m_out_pos = m_out_begin + used;
    m_out_end = m_out_begin + wanted;
}

void PDB_SEGMENT::fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    text += " (member ";
    text += m_member_name ? m_member_name : "";
    text += ", ";
    text += m_source_file ? m_source_file : "";
    text += " line " + std::to_string(m_source_line) + ", segment \"" + m_name + "\" of " + m_archive.path() + ")";
    throw PDB_DATABASE_EXCEPTION(text);
}

void PDB_SEGMENT::fail_truncated() { fail("Truncated archive: the segment ends inside a member"); }

void PDB_SEGMENT::fail_length(std::uint32_t length) {
    fail("Damaged archive: a length of %u exceeds the %zu bytes that remain", length,
         static_cast<std::size_t>(m_end - m_pos));
}

// ---- writer ----------------------------------------------------------------

namespace {
// A segment written without compression goes to the archive's temporary
// file while it is being written once its output reaches STREAM_MIN bytes in
// a buffer that has more room (the thread's last write was larger): a helper
// thread writes each stretch of about STREAM_CHUNK bytes once it is filled,
// so that the file takes the bytes while the next ones are made.
constexpr std::size_t STREAM_MIN = std::size_t(4) << 20;
constexpr std::size_t STREAM_CHUNK = std::size_t(1) << 20;

// The temporary file of such a write and its helper. The file is laid out as
// commit() lays it out; what is known only at the end (the segment's record,
// the stream size in the first four bytes of its payload, the segments after
// it) is written last. The helper reads only output bytes handed to it, which
// are not changed after (the first four are never handed over).
class OUTPUT_STREAM {
public:
    OUTPUT_STREAM(int fd, std::string tmp) : m_fd(fd), m_tmp(std::move(tmp)) {}
    ~OUTPUT_STREAM() {
        stop();
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_tmp.c_str());
        }
    }
    OUTPUT_STREAM(const OUTPUT_STREAM&) = delete;
    OUTPUT_STREAM& operator=(const OUTPUT_STREAM&) = delete;

    // Starts the helper over the output buffer at `base`; false when no
    // thread can be had.
    bool start(const unsigned char* base) {
        m_base = base;
        m_ready = m_written = 4;
        try {
            m_helper = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }
    // Hands the helper the output bytes up to `used`.
    void publish(std::size_t used) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (used <= m_ready) return;
        m_ready = used;
        m_wake.notify_one();
    }
    // Waits until the helper has written all it was handed; it then reads
    // the buffer no more until the next publish.
    void drain() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_written == m_ready; });
    }
    void rebase(const unsigned char* base) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_base = base;
    }
    // Waits for the helper to write the rest and end; false, with errno set,
    // when the file refused bytes.
    bool finish() {
        stop();
        errno = m_error;
        return m_error == 0;
    }
    int fd() const { return m_fd; }
    const std::string& tmp() const { return m_tmp; }
    // Gives the file up (end_commit closes it).
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    std::uint64_t payload_at = 0;  // where the payload starts in the file
    unsigned char* cap = nullptr;  // the output buffer's real end

private:
    void stop() {
        if (!m_helper.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
            m_wake.notify_one();
        }
        m_helper.join();
    }
    void run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_ready > m_written || m_closing; });
            if (m_ready == m_written) return;
            const unsigned char* base = m_base;
            const std::size_t from = m_written, to = m_ready;
            lock.unlock();
            bool ok = m_error == 0 && pwrite_all(m_fd, base + from, to - from, payload_at + from);
            // The file system's writing out starts here too: a rename over
            // an existing file would start it for the whole file at once.
            if (ok) ::sync_file_range(m_fd, static_cast<off_t>(payload_at + from), static_cast<off_t>(to - from),
                                      SYNC_FILE_RANGE_WRITE);
            const int error = ok ? 0 : errno;
            lock.lock();
            if (!ok && m_error == 0) m_error = error;
            m_written = to;
            m_idle.notify_all();
        }
    }
    int m_fd;
    std::string m_tmp;
    std::thread m_helper;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    const unsigned char* m_base = nullptr;
    std::size_t m_ready = 0, m_written = 0;
    bool m_closing = false;
    int m_error = 0;  // written by the helper only, read once it has ended
};
}  // namespace

struct PDB_SEGMENT_WRITER::IMPL {
    IDENTITY_MAP ids;
    std::uint32_t object_count = 0;
    // The file that takes the output while it is written, if any; before it
    // starts, the output's end is set at STREAM_MIN (the buffer's real end
    // kept in `out_cap`), where the segment's place among the archive's
    // segments (`stream_index` of `stream_count`) is where it goes.
    std::unique_ptr<OUTPUT_STREAM> stream;
    bool stream_pending = false;
    unsigned char* out_cap = nullptr;
    std::size_t stream_index = 0, stream_count = 0;
    // Walks often name objects of a kind in the order (or against the order)
    // in which they were first met, or one object twice in a row: per
    // pointer target (a few, by address), the object named last and its two
    // neighbours by id are tried before the table, whose slots lie scattered.
    struct GUESS {
        const PDB_OBJECT_INFO* info = nullptr;
        std::uint32_t last = 0;
    };
    GUESS guesses[8];
    GUESS& guess_of(const PDB_OBJECT_INFO* info) {
        return guesses[(reinterpret_cast<std::uintptr_t>(info) >> 4) & 7];
    }
    // The entry of `object` when it is one of the guesses for `info`, else null.
    const ID_SLOT* guessed(const PDB_OBJECT_INFO* info, const void* object) {
        const GUESS& g = guess_of(info);
        if (g.info != info) return nullptr;
        for (std::uint32_t id : {g.last, g.last + 1, g.last - 1})
            if (const ID_SLOT* e = ids.by_id(id))
                if (e->key == object) return e;
        return nullptr;
    }
    void named(const PDB_OBJECT_INFO* info, std::uint32_t id) {
        GUESS& g = guess_of(info);
        g.info = info;
        g.last = id;
    }
    // Files a new object under the next id.
    std::uint32_t add_object(ID_SLOT* free, const void* object, std::uint32_t class_index) {
        const std::uint32_t id = ++object_count;
        ids.claim(free, object, id, class_index);
        ids.record(object, class_index);
        return id;
    }
    std::vector<PDB_CLASS_INFO*> classes;
    std::unordered_map<PDB_CLASS_INFO*, std::uint32_t> class_index;
    PDB_CLASS_INFO* last_class = nullptr;
    std::uint32_t last_index = 0;

    std::uint32_t index_of(PDB_CLASS_INFO* cls) {
        if (cls == last_class) return last_index;
        auto it = class_index.find(cls);
        std::uint32_t idx;
        if (it == class_index.end()) {
            idx = static_cast<std::uint32_t>(classes.size());
            classes.push_back(cls);
            class_index.emplace(cls, idx);
        } else {
            idx = it->second;
        }
        last_class = cls;
        last_index = idx;
        return idx;
    }
};

PDB_SEGMENT_WRITER::PDB_SEGMENT_WRITER(PDB_ARCHIVE_BASE& archive, const PDB_SEGMENT_INFO& info,
                                       const char* segment_name, const char* extension)
    : PDB_SEGMENT(archive, info, segment_name, extension, false), m_impl(new IMPL()) {
    m_fast = FAST_WRITE;
}

PDB_SEGMENT_WRITER::~PDB_SEGMENT_WRITER() = default;

inline void PDB_SEGMENT_WRITER::put(const void* bytes, std::size_t n) { put_raw(bytes, n); }
// A scalar is written as its bytes (the archive's widths: 1, 2, 4 or 8).
template <class T>
inline T PDB_SEGMENT_WRITER::put_value(T value) {
    static_assert(sizeof(short) == 2 && sizeof(int) == 4 && sizeof(float) == 4 && sizeof(double) == 8,
                  "archive scalars have fixed widths");
    put(&value, sizeof value);
    return value;
}
inline void PDB_SEGMENT_WRITER::put_u32(std::uint32_t v) { put_raw(&v, 4); }

void PDB_SEGMENT_WRITER::write_object(void* object, PDB_CLASS_INFO* cls, std::uint32_t class_index) {
    if (!cls->transfer_fn())
        pdb_internal_error("Class %s has no transfer and cannot be written", cls->name().c_str());
    if (!kind_fits(cls->segment_kind(), m_kind))
        fail("Class %s belongs in a %s segment, not in a %s segment", cls->name().c_str(),
             kind_name(cls->segment_kind()), kind_name(m_kind));
    if (m_object_depth >= MAX_OBJECT_NESTING)
        fail("Objects are nested more than %d deep", MAX_OBJECT_NESTING);
    const std::uint32_t head[2] = {NEW_OBJECT, class_index};
    put(head, 8);
    ++m_object_depth;
    cls->transfer_fn()(*this, object);
    --m_object_depth;
}

void PDB_SEGMENT_WRITER::xfer_pointer(void*& ptr, PDB_OBJECT_INFO* info) {
    if (!ptr) {
        if (m_required) fail("A required pointer is null");
        put_u32(0);
        return;
    }
    if (!info || !info->class_info) pdb_internal_error("Pointer member %s names no registered class", m_member_name);
    if (info->is_virtual) pdb_internal_error("Pointer member %s names a polymorphic family", m_member_name);
    IMPL& impl = *m_impl;
    // (An owner's object is most often new: the guesses are for references.)
    if (!m_owning)
        if (const ID_SLOT* e = impl.guessed(info, ptr)) {
            impl.named(info, e->id);
            put_u32(e->id);
            return;
        }
    ID_SLOT* slot = impl.ids.probe(ptr);
    m_id_slots = impl.ids.slots();
    m_id_mask = impl.ids.mask();
    if (impl.ids.taken(slot)) {
        const std::uint32_t id = impl.ids.id_of(slot);
        impl.named(info, id);
        put_u32(id);
        return;
    }
    write_new_object(slot, ptr, info);
}

// (Out of line: the transfers of pointers to objects already moved, the
// commoner kind, stay short.)
void PDB_SEGMENT_WRITER::write_new_object(ID_SLOT* slot, void* ptr, PDB_OBJECT_INFO* info) {
    IMPL& impl = *m_impl;
    const std::uint32_t ci = impl.index_of(info->class_info);
    impl.named(info, impl.add_object(slot, ptr, ci));
    write_object(ptr, info->class_info, ci);
}

// An object of a family is found by the address of its virtual base first,
// so that an object already moved is not looked at again; its complete
// address (where the base is not at the start) finds it too.
void PDB_SEGMENT_WRITER::xfer_virtual_pointer(PDB_VIRTUAL_OBJECT_BASE*& ptr, PDB_VIRTUAL_OBJECT_INFO* info) {
    if (!ptr) {
        if (m_required) fail("A required pointer is null");
        put_u32(0);
        return;
    }
    IMPL& impl = *m_impl;
    // The id and class index of the object when it has been moved before.
    std::uint32_t seen_id = 0, seen_class = 0;
    ID_SLOT* slot = nullptr;
    if (const ID_SLOT* e = m_owning ? nullptr : impl.guessed(info, ptr)) {
        seen_id = e->id;
        seen_class = e->class_index;
    } else {
        slot = impl.ids.probe(ptr);
        m_id_slots = impl.ids.slots();
        m_id_mask = impl.ids.mask();
        if (impl.ids.taken(slot)) {
            seen_id = impl.ids.id_of(slot);
            seen_class = slot->class_index;
        }
    }
    if (seen_id) {
        if (!info || impl.classes[seen_class]->object_info() != info)
            pdb_internal_error("Polymorphic member %s holds an object outside its family", m_member_name);
        impl.named(info, seen_id);
        put_u32(seen_id);
        return;
    }
    write_new_virtual_object(slot, ptr, info);
}

void PDB_SEGMENT_WRITER::write_new_virtual_object(ID_SLOT* slot, PDB_VIRTUAL_OBJECT_BASE* ptr,
                                                  PDB_VIRTUAL_OBJECT_INFO* info) {
    IMPL& impl = *m_impl;
    PDB_CLASS_INFO* cls = ptr->pdb_class_info();
    if (!info || !cls || cls->object_info() != info)
        pdb_internal_error("Polymorphic member %s holds an object outside its family", m_member_name);
    const std::uint32_t ci = impl.index_of(cls);
    void* object = dynamic_cast<void*>(ptr);
    if (object == ptr) {
        // The usual case, the base at the start: the free slot found takes it.
        impl.named(info, impl.add_object(slot, ptr, ci));
        write_object(object, cls, ci);
        return;
    }
    // The complete object may have been moved through another base.
    ID_SLOT* whole = impl.ids.probe(object);
    const bool moved = impl.ids.taken(whole);
    const std::uint32_t id = moved ? impl.ids.id_of(whole) : impl.add_object(whole, object, ci);
    impl.ids.claim(impl.ids.probe(ptr), ptr, id, ci);
    m_id_slots = impl.ids.slots();
    m_id_mask = impl.ids.mask();
    impl.named(info, id);
    if (moved) {
        put_u32(id);
        return;
    }
    write_object(object, cls, ci);
}

void PDB_SEGMENT_WRITER::write_flag(unsigned char flag) { put(&flag, 1); }
void PDB_SEGMENT_WRITER::write_length(unsigned length) { put_u32(length); }
unsigned char PDB_SEGMENT_WRITER::read_flag() { pdb_internal_error("read_flag on a segment writer"); }
unsigned PDB_SEGMENT_WRITER::read_length() { pdb_internal_error("read_length on a segment writer"); }
unsigned char PDB_SEGMENT_WRITER::xfer_uchar(unsigned char value) { return put_value(value); }
short PDB_SEGMENT_WRITER::xfer_short(short value) { return put_value(value); }
int PDB_SEGMENT_WRITER::xfer_int(int value) { return put_value(value); }
std::uint64_t PDB_SEGMENT_WRITER::xfer_uint64(std::uint64_t value) { return put_value(value); }
void PDB_SEGMENT_WRITER::xfer_chars(char* chars, unsigned count) {
    if (count) put(chars, count);
}
unsigned PDB_SEGMENT_WRITER::xfer_count(unsigned count) {
    put_u32(count);
    return count;
}
float PDB_SEGMENT_WRITER::xfer_float(float value) { return put_value(value); }
double PDB_SEGMENT_WRITER::xfer_double(double value) { return put_value(value); }
bool PDB_SEGMENT_WRITER::xfer_bool(bool value) {
    unsigned char b = value ? 1 : 0;
    put(&b, 1);
    return value;
}
void PDB_SEGMENT_WRITER::xfer_bool_ptr(bool* value) { xfer_bool(*value); }
int PDB_SEGMENT_WRITER::xfer_enum(int value) { return xfer_int(value); }

namespace {
thread_local const PDB_SEGMENT* s_current_writer = nullptr;
// The thread's current writer while a root is moved (the previous one after).
struct CURRENT_WRITER_SCOPE {
    const PDB_SEGMENT* previous;
    explicit CURRENT_WRITER_SCOPE(const PDB_SEGMENT* w) : previous(s_current_writer) { s_current_writer = w; }
    ~CURRENT_WRITER_SCOPE() { s_current_writer = previous; }
    CURRENT_WRITER_SCOPE(const CURRENT_WRITER_SCOPE&) = delete;
    CURRENT_WRITER_SCOPE& operator=(const CURRENT_WRITER_SCOPE&) = delete;
};
}  // namespace

const PDB_SEGMENT* pdb_current_writer() { return s_current_writer; }

// Starts streaming the writer's output to a temporary file of its archive,
// where the segment goes at position `index` of the archive's segments;
// nothing when the file cannot be had (the commit then fails in its turn).
void PDB_SEGMENT_WRITER::start_stream(std::size_t index, std::size_t count) {
    PDB_ARCHIVE_BASE& archive = m_archive;
    std::string tmp;
    int fd;
    try {
        fd = archive.begin_commit(tmp);
    } catch (const PDB_DATABASE_EXCEPTION&) {
        return;
    }
    std::unique_ptr<OUTPUT_STREAM> stream(new OUTPUT_STREAM(fd, tmp));
    const std::vector<unsigned char> head = file_header(static_cast<std::uint32_t>(count));
    std::uint64_t at = head.size();
    if (!pwrite_all(fd, head.data(), head.size(), 0)) return;
    for (std::size_t i = 0; i < index; ++i)
        if (!write_segment_at(fd, archive.m_segments[i], at)) return;
    // (The segment's record, whose size its name gives, is written last.)
    stream->payload_at = at + record_header(m_kind, m_name, m_extension, 0, 0, 0, 0, 0).size();
    if (!stream->start(m_out_begin)) return;
    stream->cap = m_out_end;
    m_out_end = m_out_pos + std::min<std::size_t>(static_cast<std::size_t>(m_out_end - m_out_pos), STREAM_CHUNK);
    m_impl->stream = std::move(stream);
}

bool PDB_SEGMENT_WRITER::take_output(std::size_t n) {
    IMPL* impl = m_impl.get();
    if (!impl) return false;
    if (impl->stream_pending) {
        impl->stream_pending = false;
        m_out_end = impl->out_cap;
        start_stream(impl->stream_index, impl->stream_count);
        // (Without a file to take them, the bytes stay in the buffer.)
        if (!impl->stream) return n <= static_cast<std::size_t>(m_out_end - m_out_pos);
    }
    OUTPUT_STREAM* s = impl->stream.get();
    if (!s) return false;
    s->publish(output_size());
    if (n > static_cast<std::size_t>(s->cap - m_out_pos)) {
        // The buffer moves: the helper must be done with it first.
        s->drain();
        m_out_end = s->cap;
        grow_buffer(n);
        s->cap = m_out_end;
        s->rebase(m_out_begin);
    }
    m_out_end = m_out_pos + std::min(static_cast<std::size_t>(s->cap - m_out_pos), std::max(n, STREAM_CHUNK));
    return true;
}

bool pdb_write_ptr(PDB_SEGMENT_WRITER& writer, PDB_ROOT_FN root_fn, void*& root, int level,
                   CLW_COMPRESSION_TYPE type) {
    if (type != CLW_COMPRESSION_NONE && type != CLW_COMPRESSION_ZLIB)
        pdb_internal_error("Unsupported compression type %d", static_cast<int>(type));
    if (level < -1 || level > 9) pdb_internal_error("Unsupported compression level %d", level);
    PDB_ARCHIVE_BASE& archive = writer.m_archive;
    if (!archive.is_open()) pdb_internal_error("The archive is not open");

    writer.m_id_slots = nullptr;
    writer.m_impl.reset(new PDB_SEGMENT_WRITER::IMPL());
    PDB_SEGMENT_WRITER::IMPL& impl = *writer.m_impl;
    // The segments the file keeps are checked before they are written again
    // (the one replaced is never read): with a damaged one, the archive is
    // damaged and written anew, as when the file itself is.
    try {
        for (PDB_ARCHIVE_BASE::SEGMENT& s : archive.m_segments)
            if (s.kind != writer.m_kind || s.name != writer.m_name) archive.verify(s);
    } catch (const PDB_DATABASE_EXCEPTION& e) {
        archive.m_error = e.text();
        archive.m_segments.clear();
    }
    if (!writer.m_out_begin && !OUTPUT_SPARE::s_gone && OUTPUT_SPARE::s_spare.bytes) {
        OUTPUT_SPARE& spare = OUTPUT_SPARE::s_spare;
        writer.m_out_begin = spare.bytes;
        writer.m_out_end = spare.bytes + spare.size;
        spare.bytes = nullptr;
        spare.size = 0;
    }
    writer.m_out_pos = writer.m_out_begin;
    writer.m_object_depth = 0;
    writer.put_u32(0);  // stream size, patched below
    const PDB_ARCHIVE_BASE::SEGMENT* replaced = archive.find(writer.m_kind, writer.m_name);
    const std::size_t index = replaced ? static_cast<std::size_t>(replaced - archive.m_segments.data())
                                       : archive.m_segments.size();
    if (type == CLW_COMPRESSION_NONE && !archive.m_foreign &&
        static_cast<std::size_t>(writer.m_out_end - writer.m_out_begin) > STREAM_MIN) {
        impl.stream_pending = true;
        impl.out_cap = writer.m_out_end;
        impl.stream_index = index;
        impl.stream_count = archive.m_segments.size() + (replaced ? 0 : 1);
        writer.m_out_end = writer.m_out_begin + STREAM_MIN;
    }
    // The buffer's real end, once the output is complete or has failed.
    auto real_end = [&]() {
        if (impl.stream_pending) writer.m_out_end = impl.out_cap;
        impl.stream_pending = false;
        if (impl.stream) writer.m_out_end = impl.stream->cap;
    };
    try {
        {
            CURRENT_WRITER_SCOPE current(&writer);
            root_fn(writer, root);
        }
        writer.m_id_slots = nullptr;
        std::uint64_t stream = writer.output_size() - 4;
        if (stream > 0xFFFFFFFFull) pdb_internal_error("The segment exceeds 4 GiB");
        std::uint32_t stream32 = static_cast<std::uint32_t>(stream);
        std::memcpy(writer.m_out_begin, &stream32, 4);
        writer.put_u32(impl.object_count);
        writer.put_u32(static_cast<std::uint32_t>(impl.classes.size()));
        for (PDB_CLASS_INFO* cls : impl.classes) {
            writer.put_u32(static_cast<std::uint32_t>(cls->name().size()));
            writer.put(cls->name().data(), cls->name().size());
            writer.put_u32(cls->layout_hash());
            writer.put_u32(cls->segment_kind());
        }
    } catch (...) {
        real_end();
        impl.stream.reset();
        throw;
    }
    real_end();
    // The helper takes the rest while the checksum is made (it is done
    // with the bytes before the segment that holds them can go).
    PDB_ARCHIVE_BASE::SEGMENT seg;
    std::unique_ptr<OUTPUT_STREAM> streamed = std::move(impl.stream);
    if (streamed) streamed->publish(writer.output_size());
    seg.kind = writer.m_kind;
    seg.name = writer.m_name;
    seg.extension = writer.m_extension;
    const std::size_t raw = writer.output_size();
    seg.raw_size = raw;
    if (type == CLW_COMPRESSION_ZLIB) {
        uLongf bound = compressBound(static_cast<uLong>(raw));
        unsigned char* packed = alloc_bytes(bound);
        seg.bytes = own_bytes(packed);
        int rc = compress2(packed, &bound, writer.m_out_begin, static_cast<uLong>(raw),
                           level == -1 ? Z_DEFAULT_COMPRESSION : level);
        if (rc != Z_OK) pdb_internal_error("Compression of segment \"%s\" failed (%d)", seg.name.c_str(), rc);
        seg.stored = packed;
        seg.stored_size = bound;
        seg.compression = 1;
        seg.level = static_cast<unsigned char>(level == -1 ? 6 : level);
    } else {
        // The segment takes the output bytes over.
        unsigned char* bytes = writer.m_out_begin;
        const std::size_t capacity = static_cast<std::size_t>(writer.m_out_end - bytes);
        writer.m_out_begin = writer.m_out_pos = writer.m_out_end = nullptr;
        seg.bytes = std::shared_ptr<const unsigned char>(bytes, [capacity](const unsigned char* q) {
            give_output(const_cast<unsigned char*>(q), capacity);
        });
        seg.stored = bytes;
        seg.stored_size = raw;
        seg.compression = 0;
        seg.level = 0;
    }
    give_output(writer.m_out_begin, static_cast<std::size_t>(writer.m_out_end - writer.m_out_begin));
    writer.m_out_begin = writer.m_out_pos = writer.m_out_end = nullptr;
    seg.checksum = payload_checksum(seg.stored, seg.stored_size);
    // A streamed file is complete once the helper is done and the parts
    // known only now are in: the stream size, the segment's record and the
    // segments after it.
    auto commit = [&]() {
        if (!streamed) {
            archive.commit();
            return;
        }
        const PDB_ARCHIVE_BASE::SEGMENT& mine = archive.m_segments[index];
        const int fd = streamed->fd();
        const std::uint64_t payload_at = streamed->payload_at;
        bool ok = streamed->finish() && pwrite_all(fd, mine.stored, 4, payload_at);
        if (ok) {
            const std::vector<unsigned char> rec = record_header(mine.kind, mine.name, mine.extension, 0, 0,
                                                                 mine.raw_size, mine.stored_size, mine.checksum);
            ok = pwrite_all(fd, rec.data(), rec.size(), payload_at - rec.size());
        }
        std::uint64_t at = payload_at + raw;
        for (std::size_t i = index + 1; ok && i < archive.m_segments.size(); ++i)
            ok = write_segment_at(fd, archive.m_segments[i], at);
        archive.end_commit(streamed->release(), streamed->tmp(), ok, errno);
    };
    PDB_ARCHIVE_BASE::SEGMENT* old = archive.find(seg.kind, seg.name);
    if (old) {
        std::swap(*old, seg);
        try {
            commit();
        } catch (...) {
            std::swap(*old, seg);  // the archive keeps what the file holds
            throw;
        }
        // (`seg` now holds the bytes of the file replaced.)
        release_replaced_file(seg.bytes);
    } else {
        archive.m_segments.push_back(std::move(seg));
        try {
            commit();
        } catch (...) {
            archive.m_segments.pop_back();
            throw;
        }
    }
    return true;
}

// ---- reader ----------------------------------------------------------------

// A table of trivially copied values with room reserved ahead (a read
// reserves the count its archive declares), in a transient buffer.
template <class T>
class READ_TABLE {
public:
    void reserve(std::size_t capacity) {
        if (capacity <= m_capacity) return;
        std::shared_ptr<unsigned char> bytes = transient_bytes(capacity * sizeof(T));
        if (m_size) std::memcpy(bytes.get(), m_data, m_size * sizeof(T));
        m_bytes = std::move(bytes);
        m_data = reinterpret_cast<T*>(m_bytes.get());
        m_capacity = capacity;
    }
    // Appends within the room reserved (the caller has checked that there is).
    void append_reserved(const T& value) { m_data[m_size++] = value; }
    std::size_t capacity() const { return m_capacity; }
    const T* data() const { return m_data; }
    T* data() { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    void clear() { m_size = 0; }
    // Empties the table and gives its buffer back.
    void release() {
        m_bytes.reset();
        m_data = nullptr;
        m_size = m_capacity = 0;
    }

private:
    std::shared_ptr<unsigned char> m_bytes;
    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

struct PDB_SEGMENT_READER::IMPL {
    // One object read: its storage and class; its state is in `flags`
    // (kept apart, so that the table of a large segment stays small).
    using ENTRY = PDB_READ_ENTRY;
    enum : unsigned char {
        CONSTRUCTED = PDB_READ_CONSTRUCTED,  // its constructor has completed
        OWNED = 2,        // an owning member holds it
        CLAIMED = 4,      // while releasing: an object keeps it
        NO_DESTROY = 8,   // while releasing: freed without its destructor
    };
    // While releasing: lets the object being emptied keep object `i` when no
    // other object keeps it and keeping it makes no cycle of owners (a cycle
    // would never be destroyed). An object not kept is emptied from the
    // member and destroyed by the reader itself.
    bool claim(std::size_t i) {
        if ((flags[i] & CLAIMED) || !(flags[i] & CONSTRUCTED)) return false;
        std::size_t o = clearing_index;
        for (int steps = 0; steps < 100000; ++steps) {
            if (o == i) return false;
            if (!(flags[o] & CLAIMED)) {
                flags[i] |= CLAIMED;
                owner[i] = clearing_index;
                return true;
            }
            o = owner[o];
        }
        return false;
    }
    // While releasing: the index of the object read at `p`, or -1.
    std::ptrdiff_t find_index(const void* p) const {
        auto it = std::lower_bound(index_of.begin(), index_of.end(), p,
                                   [](const std::pair<const void*, std::size_t>& e, const void* k) {
                                       return std::less<const void*>()(e.first, k);
                                   });
        if (it == index_of.end() || it->first != p) return -1;
        return static_cast<std::ptrdiff_t>(it->second);
    }
    // Releasing a failed read, a pointer member naming `object` (or null):
    // each object stays in at most one owning member and every other pointer
    // that names an object read is emptied; the object holding a required
    // member left empty is not destroyed. True when the member is to be emptied.
    bool release_pointer(const void* object, bool owning, bool required) {
        if (object) {
            std::ptrdiff_t at = find_index(object);
            if (at < 0) return false;  // not an object of this read
            if ((owning || required) && claim(static_cast<std::size_t>(at))) return false;
        }
        if (required) flags[clearing_index] |= NO_DESTROY;
        return object != nullptr;
    }
    void free_inflated() { inflated.reset(); }
    READ_TABLE<ENTRY> objects;
    READ_TABLE<unsigned char> flags;  // per object
    std::vector<std::size_t> owner;    // while releasing: the object that keeps each one
    std::vector<PDB_CLASS_INFO*> classes;
    std::uint32_t declared_objects = 0;
    std::shared_ptr<unsigned char> inflated;  // the payload of a compressed segment
    // Releasing a failed read: the objects' members are emptied first.
    bool clearing = false;
    std::size_t clearing_index = 0;
    // While releasing: (storage, index) of every object read, by storage.
    std::vector<std::pair<const void*, std::size_t>> index_of;
};

PDB_SEGMENT_READER::PDB_SEGMENT_READER(PDB_ARCHIVE_BASE& archive, const PDB_SEGMENT_INFO& info,
                                       const char* segment_name, const char* extension)
    : PDB_SEGMENT(archive, info, segment_name, extension, true), m_impl(new IMPL()) {
    m_fast = FAST_READ;
}

PDB_SEGMENT_READER::~PDB_SEGMENT_READER() { release_objects(); }

inline void PDB_SEGMENT_READER::get(void* bytes, std::size_t n) { std::memcpy(bytes, take(n), n); }
inline std::uint32_t PDB_SEGMENT_READER::get_u32() {
    std::uint32_t v;
    get(&v, 4);
    return v;
}
// A scalar is read as its bytes in the archive; while a failed read is being
// released nothing is read and the value passed stays.
template <class T>
inline T PDB_SEGMENT_READER::get_value(T value) {
    if (m_impl->clearing) return value;
    get(&value, sizeof value);
    return value;
}

void* PDB_SEGMENT_READER::read_ref(PDB_OBJECT_INFO* info, PDB_CLASS_INFO** cls_out) {
    IMPL& impl = *m_impl;
    const bool owning = m_owning || m_required;
    std::uint32_t tag = get_u32();
    if (tag == 0) {
        if (m_required) fail("A required pointer is null");
        *cls_out = nullptr;
        return nullptr;
    }
    if (tag != NEW_OBJECT) {
        if (tag > impl.objects.size()) fail("Bad pointer id %u (%zu objects read so far)", tag, impl.objects.size());
        const IMPL::ENTRY& e = impl.objects[tag - 1];
        if (e.cls->object_info() != info)
            fail("Object %u of class %s is not of the class this pointer holds", tag, e.cls->name().c_str());
        if (owning) {
            unsigned char& f = impl.flags[tag - 1];
            if (f & IMPL::OWNED) fail("Object %u of class %s is owned by two members", tag, e.cls->name().c_str());
            f |= IMPL::OWNED;
        }
        *cls_out = e.cls;
        return e.storage;
    }
    std::uint32_t ci = get_u32();
    if (ci >= impl.classes.size()) fail("Bad class index %u", ci);
    PDB_CLASS_INFO* cls = impl.classes[ci];
    if (cls->object_info() != info)
        fail("An object of class %s is not of the class this pointer holds", cls->name().c_str());
    if (!cls->construct_fn()) fail("Class %s is abstract and cannot be read", cls->name().c_str());
    if (impl.objects.size() >= impl.declared_objects)
        fail("The segment holds more objects than its table declares (%u)", impl.declared_objects);
    if (m_object_depth >= MAX_OBJECT_NESTING) fail("Objects are nested more than %d deep", MAX_OBJECT_NESTING);
    *cls_out = cls;
    return build_read_object(cls, owning);
}

void* PDB_SEGMENT::build_read_object(PDB_CLASS_INFO* cls, bool owned) {
    PDB_SEGMENT_READER::IMPL& impl = *static_cast<PDB_SEGMENT_READER&>(*this).m_impl;
    // Storage cut from the heap service's blocks; the owner frees the object
    // with delete, which the persisted classes hand back to mem_object_free.
    void* storage = mem_object_alloc(cls->object_size());
    // The tables have room for every object the segment declares (checked
    // by the callers), so the entry goes in without growing them. The entry
    // is the last of the table while its construct callback runs: its
    // transfer marks it constructed as it begins (serialize_begin).
    const std::size_t idx = impl.objects.size();
    impl.flags.append_reserved(owned ? PDB_SEGMENT_READER::IMPL::OWNED : 0);
    impl.objects.append_reserved(PDB_READ_ENTRY{storage, cls});
    m_read_count = idx + 1;
    ++m_object_depth;
    try {
        cls->construct_fn()(*this, storage);
    } catch (...) {
        --m_object_depth;
        throw;
    }
    --m_object_depth;
    impl.flags[idx] |= PDB_READ_CONSTRUCTED;
    return storage;
}

void PDB_SEGMENT_READER::xfer_pointer(void*& ptr, PDB_OBJECT_INFO* info) {
    IMPL& impl = *m_impl;
    if (impl.clearing) {
        if (impl.release_pointer(ptr, m_owning, m_required)) ptr = nullptr;
        return;
    }
    if (!info || !info->class_info) pdb_internal_error("Pointer member %s names no registered class", m_member_name);
    PDB_CLASS_INFO* cls;
    ptr = read_ref(info, &cls);
}

void PDB_SEGMENT_READER::xfer_virtual_pointer(PDB_VIRTUAL_OBJECT_BASE*& ptr, PDB_VIRTUAL_OBJECT_INFO* info) {
    IMPL& impl = *m_impl;
    if (impl.clearing) {
        if (impl.release_pointer(ptr, m_owning, m_required)) ptr = nullptr;
        return;
    }
    if (!info || !info->class_info) pdb_internal_error("Pointer member %s names no registered class", m_member_name);
    PDB_CLASS_INFO* cls;
    void* storage = read_ref(info, &cls);
    if (!storage) {
        ptr = nullptr;
        return;
    }
    if (!cls->virtual_base_fn()) fail("Class %s is not polymorphic", cls->name().c_str());
    ptr = cls->virtual_base_fn()(storage);
}

void PDB_SEGMENT_READER::write_flag(unsigned char) { pdb_internal_error("write_flag on a segment reader"); }
void PDB_SEGMENT_READER::write_length(unsigned) { pdb_internal_error("write_length on a segment reader"); }
unsigned char PDB_SEGMENT_READER::read_flag() {
    if (m_impl->clearing) return 0;
    unsigned char f;
    get(&f, 1);
    if (f > 1) fail("Bad presence byte %u", f);
    return f;
}
unsigned PDB_SEGMENT_READER::read_length() {
    if (m_impl->clearing) return 0;
    std::uint32_t n = get_u32();
    if (n > static_cast<std::size_t>(m_end - m_pos))
        fail("Damaged archive: a length of %u exceeds the %zu bytes that remain", n,
             static_cast<std::size_t>(m_end - m_pos));
    return n;
}
unsigned char PDB_SEGMENT_READER::xfer_uchar(unsigned char value) { return get_value(value); }
short PDB_SEGMENT_READER::xfer_short(short value) { return get_value(value); }
int PDB_SEGMENT_READER::xfer_int(int value) { return get_value(value); }
std::uint64_t PDB_SEGMENT_READER::xfer_uint64(std::uint64_t value) { return get_value(value); }
void PDB_SEGMENT_READER::xfer_chars(char* chars, unsigned count) {
    if (m_impl->clearing || !count) return;
    get(chars, count);
}
unsigned PDB_SEGMENT_READER::xfer_count(unsigned count) {
    if (m_impl->clearing) return 0;
    (void)count;
    return get_u32();
}
float PDB_SEGMENT_READER::xfer_float(float value) { return get_value(value); }
double PDB_SEGMENT_READER::xfer_double(double value) { return get_value(value); }
bool PDB_SEGMENT_READER::xfer_bool(bool value) {
    if (m_impl->clearing) return value;
    unsigned char b;
    get(&b, 1);
    if (b > 1) fail("Bad bool value %u", b);
    return b != 0;
}
void PDB_SEGMENT_READER::xfer_bool_ptr(bool* value) { *value = xfer_bool(*value); }
int PDB_SEGMENT_READER::xfer_enum(int value) { return xfer_int(value); }

void PDB_SEGMENT_READER::forget_read_tables() {
    m_read_objects = nullptr;
    m_read_flags = nullptr;
    m_read_count = 0;
    m_read_classes = nullptr;
    m_read_class_count = 0;
    m_declared_objects = 0;
}

void PDB_SEGMENT_READER::release_objects() noexcept {
    IMPL& impl = *m_impl;
    if (impl.objects.empty()) return;
    try {
        // Visit the members of every object that was built, leaving each
        // object in at most one owning member and emptying every other
        // pointer between them; then destroy the objects no owner keeps (an
        // owner's destructor destroys the rest).
        impl.owner.assign(impl.objects.size(), 0);
        impl.index_of.clear();
        impl.index_of.reserve(impl.objects.size());
        // An object of a polymorphic family is also found by the address of
        // its virtual base, so that a member naming it is matched by value
        // alone: a pointer that was not read yet may hold anything.
        for (std::size_t i = 0; i < impl.objects.size(); ++i) {
            const IMPL::ENTRY& e = impl.objects[i];
            impl.index_of.emplace_back(e.storage, i);
            if (PDB_VIRTUAL_BASE_FN to_base = e.cls->virtual_base_fn()) {
                const void* base = to_base(e.storage);
                if (base != e.storage) impl.index_of.emplace_back(base, i);
            }
        }
        std::sort(impl.index_of.begin(), impl.index_of.end(),
                  [](const std::pair<const void*, std::size_t>& a, const std::pair<const void*, std::size_t>& b) {
                      return std::less<const void*>()(a.first, b.first);
                  });
        impl.clearing = true;
        m_releasing = true;
        m_fast = FAST_NONE;
        m_pos = m_end = nullptr;
        m_depth = 0;
        for (std::size_t i = 0; i < impl.objects.size(); ++i) {
            IMPL::ENTRY& e = impl.objects[i];
            if (!(impl.flags[i] & IMPL::CONSTRUCTED) || !e.cls->transfer_fn()) continue;
            impl.clearing_index = i;
            e.cls->transfer_fn()(*this, e.storage);
        }
        for (std::size_t i = 0; i < impl.objects.size(); ++i) {
            IMPL::ENTRY e = impl.objects[i];
            const unsigned char f = impl.flags[i];
            if (f & IMPL::CLAIMED) continue;
            if ((f & IMPL::CONSTRUCTED) && !(f & IMPL::NO_DESTROY) && e.cls->destroy_fn())
                e.cls->destroy_fn()(e.storage);
            mem_object_free(e.storage, e.cls->object_size());
        }
    } catch (...) {
        // An object that cannot be emptied is left behind rather than freed
        // while something may still point to it.
    }
    impl.clearing = false;
    m_releasing = false;
    m_fast = FAST_READ;
    impl.objects.release();
    impl.flags.release();
    forget_read_tables();
    std::vector<std::size_t>().swap(impl.owner);
    std::vector<std::pair<const void*, std::size_t>>().swap(impl.index_of);
}

bool pdb_read_ptr(PDB_SEGMENT_READER& reader, PDB_ROOT_FN root_fn, void*& root) {
    PDB_ARCHIVE_BASE& archive = reader.m_archive;
    if (!archive.is_open()) return false;
    if (!archive.m_error.empty()) throw PDB_DATABASE_EXCEPTION(archive.m_error);
    PDB_ARCHIVE_BASE::SEGMENT* seg = archive.find(reader.m_kind, reader.m_name);
    if (!seg) return false;
    archive.verify(*seg);

    PDB_SEGMENT_READER::IMPL& impl = *reader.m_impl;
    reader.release_objects();
    impl.classes.clear();
    impl.free_inflated();
    const unsigned char* data;
    std::size_t size;
    if (seg->compression == 1) {
        // Inflated straight into a buffer of the size the record gives.
        size = static_cast<std::size_t>(seg->raw_size);
        impl.inflated = transient_bytes(size);
        int rc = inflate_whole(seg->stored, seg->stored_size, impl.inflated.get(), size);
        if (rc != Z_OK) {
            impl.free_inflated();
            raise("Damaged archive %s: segment \"%s\" does not decompress (%d)", archive.m_path.c_str(),
                  seg->name.c_str(), rc);
        }
        data = impl.inflated.get();
    } else {
        data = seg->stored;
        size = seg->stored_size;
    }

    CURSOR head{data, data + size, "segment payload"};
    std::uint32_t stream = head.u32();
    head.need(stream);
    const unsigned char* stream_begin = head.pos;
    head.pos += stream;
    impl.declared_objects = head.u32();
    // Every object takes at least 8 bytes of the stream.
    if (impl.declared_objects > stream / 8)
        raise("Damaged archive %s: %u objects cannot fit in %u bytes", archive.m_path.c_str(),
              impl.declared_objects, stream);
    std::uint32_t nclasses = head.u32();
    if (nclasses > head.left() / 12)
        raise("Damaged archive %s: a class table of %u classes exceeds the segment", archive.m_path.c_str(),
              nclasses);
    for (std::uint32_t i = 0; i < nclasses; ++i) {
        head.what = "class table";
        std::string name = head.str(MAX_CLASS_NAME);
        std::uint32_t hash = head.u32();
        std::uint32_t kind = head.u32();
        PDB_CLASS_INFO* cls = PDB_CLASS_INFO::find(name.c_str());
        if (!cls) raise("Archive %s holds objects of unknown class %s", archive.m_path.c_str(), name.c_str());
        if (cls->layout_hash() != hash)
            raise("Archive %s: the layout of class %s does not match (archive %u, program %u)",
                  archive.m_path.c_str(), name.c_str(), hash, cls->layout_hash());
        if (kind != cls->segment_kind() || !kind_fits(cls->segment_kind(), reader.m_kind))
            raise("Archive %s: class %s is stored with the wrong segment kind", archive.m_path.c_str(),
                  name.c_str());
        impl.classes.push_back(cls);
    }
    if (head.left() != 0) raise("Damaged archive %s: %zu bytes follow the class table", archive.m_path.c_str(),
                                head.left());

    reader.m_pos = stream_begin;
    reader.m_end = stream_begin + stream;
    reader.m_object_depth = 0;
    reader.m_depth = 0;
    impl.objects.reserve(impl.declared_objects);
    impl.flags.reserve(impl.declared_objects);
    reader.m_read_objects = impl.objects.data();
    reader.m_read_flags = impl.flags.data();
    reader.m_read_count = 0;
    reader.m_read_classes = impl.classes.data();
    reader.m_read_class_count = impl.classes.size();
    reader.m_declared_objects = impl.declared_objects;
    void* result = nullptr;
    try {
        root_fn(reader, result);
        if (reader.m_pos != reader.m_end)
            reader.fail("%zu bytes follow the last object", static_cast<std::size_t>(reader.m_end - reader.m_pos));
        if (impl.objects.size() != impl.declared_objects)
            reader.fail("The segment holds %zu objects, its table declares %u", impl.objects.size(),
                        impl.declared_objects);
    } catch (...) {
        reader.release_objects();
        reader.forget_read_tables();
        root = nullptr;
        impl.free_inflated();
        reader.m_pos = reader.m_end = nullptr;
        throw;
    }
    // The objects now belong to the caller.
    impl.objects.release();
    impl.flags.release();
    reader.forget_read_tables();
    impl.free_inflated();
    reader.m_pos = reader.m_end = nullptr;
    root = result;
    return true;
}

// ---- archives --------------------------------------------------------------

PDB_ARCHIVE_BASE::PDB_ARCHIVE_BASE() = default;
PDB_ARCHIVE_BASE::~PDB_ARCHIVE_BASE() = default;

bool PDB_ARCHIVE_BASE::open(const char* path) {
    close();
    if (!path || !*path) return false;
    m_path = path;
    struct stat st;
    // Opened first and then asked what it is (one path walk, not two); not
    // blocking, so that opening a FIFO or a device never waits.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return false;
        }
        // The file's bytes are read once, into the buffer its segments keep;
        // a large file is mapped instead.
        const std::size_t want = static_cast<std::size_t>(st.st_size);
        std::shared_ptr<const unsigned char> bytes;
        const unsigned char* buffer = nullptr;
        std::size_t got = 0;
        bool read_error = false;
        if (want >= LARGE_BUFFER && (bytes = map_file(fd, want))) {
            buffer = bytes.get();
            got = want;
        } else {
            std::shared_ptr<unsigned char> owner = transient_bytes(want);
            bytes = owner;
            buffer = owner.get();
        }
        while (got < want) {
            ssize_t r = ::read(fd, const_cast<unsigned char*>(buffer) + got, want - got);
            if (r < 0) {
                if (errno == EINTR) continue;
                read_error = true;
                break;
            }
            if (r == 0) break;
            got += static_cast<std::size_t>(r);
        }
        ::close(fd);
        if (read_error) return false;
        m_exists = true;
        if (got < sizeof FILE_MAGIC || std::memcmp(buffer, FILE_MAGIC, sizeof FILE_MAGIC) != 0) {
            // An empty file is a damaged archive (a write replaces it); any
            // other file is not ours and is never overwritten.
            m_foreign = got != 0;
            m_error = m_foreign ? "File " + m_path + " is not an archive" : "Archive " + m_path + " is empty";
        } else {
            try {
                parse(bytes, buffer, got);
            } catch (const PDB_DATABASE_EXCEPTION& e) {
                m_error = e.text();
                m_segments.clear();
            }
        }
    } else {
        // An existing file that cannot be read is refused; a missing one may
        // be created in an existing directory.
        if (::stat(path, &st) == 0) return false;
        std::string dir = m_path;
        std::size_t slash = dir.find_last_of('/');
        dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    m_open = true;
    return true;
}

bool PDB_ARCHIVE_BASE::close() {
    bool was_open = m_open;
    m_open = false;
    m_exists = false;
    m_foreign = false;
    m_error.clear();
    m_segments.clear();
    return was_open;
}

void PDB_ARCHIVE_BASE::parse(const std::shared_ptr<const unsigned char>& bytes, const unsigned char* file,
                             std::size_t size) {
    CURSOR c{file, file + size, "file header"};
    c.need(20);
    std::uint32_t header_crc = crc(file, 16);
    c.pos += 8;
    std::uint32_t version = c.u32();
    std::uint32_t count = c.u32();
    if (c.u32() != header_crc) raise("Damaged archive %s: the file header is corrupt", m_path.c_str());
    if (version != FORMAT_VERSION)
        raise("Archive %s has format version %u; this program reads version %u", m_path.c_str(), version,
              FORMAT_VERSION);
    // Each segment record takes at least 52 bytes.
    if (count > c.left() / 52) raise("Damaged archive %s: %u segments cannot fit in the file", m_path.c_str(), count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* record = c.pos;
        c.what = "segment record";
        if (c.u32() != SEGMENT_MAGIC) raise("Damaged archive %s: segment record %u is corrupt", m_path.c_str(), i);
        SEGMENT s;
        s.kind = c.u32();
        s.name = c.str(0xFFFF);
        s.extension = c.str(0xFFFF);
        s.compression = c.u8();
        s.level = c.u8();
        c.u8();
        c.u8();
        s.raw_size = c.u64();
        std::uint64_t stored = c.u64();
        std::uint64_t sum = c.u64();
        std::uint32_t record_crc = crc(record, static_cast<std::size_t>(c.pos - record));
        if (c.u32() != record_crc)
            raise("Damaged archive %s: the record of segment %u is corrupt", m_path.c_str(), i);
        if (s.compression > 1)
            raise("Damaged archive %s: segment \"%s\" has unknown compression %u", m_path.c_str(), s.name.c_str(),
                  s.compression);
        c.what = "segment data";
        c.need(stored);
        // A zlib stream expands at most about 1032 times; anything more is damage.
        if (s.compression == 0 ? s.raw_size != stored : (s.raw_size > stored * 1032 + 64 || s.raw_size > 0xFFFFFFFFull))
            raise("Damaged archive %s: segment \"%s\" claims %llu bytes from %llu stored", m_path.c_str(),
                  s.name.c_str(), static_cast<unsigned long long>(s.raw_size),
                  static_cast<unsigned long long>(stored));
        s.bytes = bytes;
        s.stored = c.pos;
        s.stored_size = static_cast<std::size_t>(stored);
        s.checksum = sum;
        s.verified = false;
        c.pos += stored;
        m_segments.push_back(std::move(s));
    }
    if (c.left() != 0) raise("Damaged archive %s: %zu bytes follow the last segment", m_path.c_str(), c.left());
}

PDB_ARCHIVE_BASE::SEGMENT* PDB_ARCHIVE_BASE::find(unsigned kind, const std::string& name) {
    for (SEGMENT& s : m_segments)
        if (s.kind == kind && s.name == name) return &s;
    return nullptr;
}

void PDB_ARCHIVE_BASE::verify(SEGMENT& segment) const {
    if (segment.verified) return;
    if (payload_checksum(segment.stored, segment.stored_size) != segment.checksum)
        raise("Damaged archive %s: the data of segment \"%s\" is corrupt", m_path.c_str(), segment.name.c_str());
    segment.verified = true;
}

int PDB_ARCHIVE_BASE::begin_commit(std::string& tmp) {
    if (m_foreign) raise("File %s exists and is not an archive; it is not overwritten", m_path.c_str());
    tmp = m_path + ".tmpXXXXXX";
    const int fd = ::mkstemp(&tmp[0]);
    if (fd < 0) raise("Cannot write archive %s: %s", m_path.c_str(), std::strerror(errno));
    return fd;
}

void PDB_ARCHIVE_BASE::end_commit(int fd, const std::string& tmp, bool ok, int saved) {
    if (!m_error.empty()) {
        // The damaged segments could not be kept; the archive was written anew.
        msg_local_debug("PDB", MSG_D_LEVEL_2, "Replacing damaged archive %s: %s", m_path.c_str(), m_error.c_str());
        m_error.clear();
    }
    if (ok) {
        // The new file gets the mode of the one it replaces, else 0666 less the umask.
        struct stat st;
        mode_t mode;
        if (::stat(m_path.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        if (::fchmod(fd, mode) != 0) {
            ok = false;
            saved = errno;
        }
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(tmp.c_str(), m_path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        raise("Cannot write archive %s: %s", m_path.c_str(), std::strerror(saved));
    }
    m_exists = true;
}

void PDB_ARCHIVE_BASE::commit() {
    std::string tmp;
    const int fd = begin_commit(tmp);
    std::vector<unsigned char> head = file_header(static_cast<std::uint32_t>(m_segments.size()));
    bool ok = pwrite_all(fd, head.data(), head.size(), 0);
    std::uint64_t at = head.size();
    for (std::size_t i = 0; ok && i < m_segments.size(); ++i) ok = write_segment_at(fd, m_segments[i], at);
    end_commit(fd, tmp, ok, errno);
}

PDB_ARCHIVE::PDB_ARCHIVE(const char* path) {
    if (path && *path) open(path);
}

PDB_ARCHIVE::~PDB_ARCHIVE() = default;

// ---- archive images --------------------------------------------------------

std::vector<unsigned char> pdb_archive_image(const PDB_SEGMENT_INFO& info, const char* segment_name,
                                             const char* extension, const std::vector<unsigned char>& payload,
                                             bool compress) {
    std::vector<unsigned char> stored = payload;
    if (compress) {
        uLongf bound = compressBound(static_cast<uLong>(payload.size()));
        stored.resize(bound);
        if (compress2(stored.data(), &bound, payload.data(), static_cast<uLong>(payload.size()), 6) != Z_OK)
            raise("Compression failed");
        stored.resize(bound);
    }
    std::vector<unsigned char> image = file_header(1);
    std::vector<unsigned char> rec = record_header(info.kind, segment_name ? segment_name : "",
                                                   extension ? extension : "", compress ? 1 : 0, compress ? 6 : 0,
                                                   payload.size(), stored.size(),
                                                   payload_checksum(stored.data(), stored.size()));
    image.insert(image.end(), rec.begin(), rec.end());
    image.insert(image.end(), stored.begin(), stored.end());
    return image;
}

std::vector<unsigned char> pdb_segment_stored(const std::vector<unsigned char>& image, const PDB_SEGMENT_INFO& info,
                                              const char* segment_name, std::uint64_t* raw_size, bool* compressed) {
    PDB_ARCHIVE_BASE archive;
    if (image.size() < sizeof FILE_MAGIC || std::memcmp(image.data(), FILE_MAGIC, sizeof FILE_MAGIC) != 0)
        raise("The image is not an archive");
    archive.parse(nullptr, image.data(), image.size());
    PDB_ARCHIVE_BASE::SEGMENT* s = archive.find(info.kind, segment_name ? segment_name : "");
    if (!s) raise("The image has no such segment");
    archive.verify(*s);
    if (raw_size) *raw_size = s->raw_size;
    if (compressed) *compressed = s->compression != 0;
    return std::vector<unsigned char>(s->stored, s->stored + s->stored_size);
}

std::vector<unsigned char> pdb_segment_payload(const std::vector<unsigned char>& image, const PDB_SEGMENT_INFO& info,
                                               const char* segment_name) {
    std::uint64_t raw_size = 0;
    bool compressed = false;
    std::vector<unsigned char> stored = pdb_segment_stored(image, info, segment_name, &raw_size, &compressed);
    if (!compressed) return stored;
    std::vector<unsigned char> out(static_cast<std::size_t>(raw_size));
    uLongf n = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &n, stored.data(), static_cast<uLong>(stored.size())) != Z_OK || n != out.size())
        raise("The segment does not decompress");
    return out;
}

int pdb_inflate_stored(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size,
                       PDB_INFLATER inflater) {
    return inflater == PDB_INFLATE_ZLIB ? inflate_exact(in, in_size, out, out_size)
                                        : inflate_whole(in, in_size, out, out_size);
}
