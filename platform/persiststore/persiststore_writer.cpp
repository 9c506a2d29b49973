// The segment writer: the identity map of the objects moved, the output
// buffers kept per thread, streaming to the file and the root's write.

#include "persiststore_detail.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "diagpost.h"
#include "heapsvc.h"

using namespace pdb_detail;

namespace {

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
    // The descriptor belongs to `file`, which a stream that is not released
    // abandons.
    OUTPUT_STREAM(int fd, std::string tmp, FIO_FILE_WRITER* file) : m_fd(fd), m_tmp(std::move(tmp)), m_file(file) {}
    ~OUTPUT_STREAM() {
        stop();
        if (m_fd >= 0 && m_file) m_file->abandon();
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
    FIO_FILE_WRITER* m_file;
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
        pdb_internal_error("Class %s has no transfer and cannot be written", plain_class_name(cls->name()).c_str());
    if (!kind_fits(cls->segment_kind(), m_kind))
        fail("Class %s belongs in a %s segment, not in a %s segment", plain_class_name(cls->name()).c_str(),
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
    std::unique_ptr<OUTPUT_STREAM> stream(new OUTPUT_STREAM(fd, tmp, archive.m_commit.get()));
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

void PDB_SEGMENT_WRITER::begin_output() {
    m_id_slots = nullptr;
    m_impl.reset(new IMPL());
    if (!m_out_begin && !OUTPUT_SPARE::s_gone && OUTPUT_SPARE::s_spare.bytes) {
        OUTPUT_SPARE& spare = OUTPUT_SPARE::s_spare;
        m_out_begin = spare.bytes;
        m_out_end = spare.bytes + spare.size;
        spare.bytes = nullptr;
        spare.size = 0;
    }
    m_out_pos = m_out_begin;
    m_object_depth = 0;
    put_u32(0);  // stream size, patched by end_output
}

void PDB_SEGMENT_WRITER::end_output() {
    IMPL& impl = *m_impl;
    m_id_slots = nullptr;
    std::uint64_t stream = output_size() - 4;
    if (stream > 0xFFFFFFFFull) pdb_internal_error("The segment exceeds 4 GiB");
    std::uint32_t stream32 = static_cast<std::uint32_t>(stream);
    std::memcpy(m_out_begin, &stream32, 4);
    put_u32(impl.object_count);
    put_u32(static_cast<std::uint32_t>(impl.classes.size()));
    for (PDB_CLASS_INFO* cls : impl.classes) {
        put_u32(static_cast<std::uint32_t>(cls->name().size()));
        put(cls->name().data(), cls->name().size());
        put_u32(cls->layout_hash());
        put_u32(cls->segment_kind());
    }
}

std::size_t pdb_persist_in_memory(PDB_SEGMENT_WRITER& writer, PDB_ROOT_FN root_fn, void*& root,
                                  std::vector<unsigned char>* payload) {
    writer.begin_output();
    // The output is the writer's buffer alone (never streamed to a file);
    // it is kept for the thread's next write afterwards, failed or not.
    auto give_back = [&writer]() {
        writer.m_id_slots = nullptr;
        give_output(writer.m_out_begin, static_cast<std::size_t>(writer.m_out_end - writer.m_out_begin));
        writer.m_out_begin = writer.m_out_pos = writer.m_out_end = nullptr;
    };
    std::size_t size = 0;
    try {
        {
            CURRENT_WRITER_SCOPE current(&writer);
            root_fn(writer, root);
        }
        writer.end_output();
        size = writer.output_size();
        if (payload) payload->assign(writer.m_out_begin, writer.m_out_pos);
    } catch (...) {
        give_back();
        throw;
    }
    give_back();
    return size;
}

bool pdb_write_ptr(PDB_SEGMENT_WRITER& writer, PDB_ROOT_FN root_fn, void*& root, int level,
                   CLW_COMPRESSION_TYPE type) {
    if (type != CLW_COMPRESSION_NONE && type != CLW_COMPRESSION_ZLIB)
        pdb_internal_error("Unsupported compression type %d", static_cast<int>(type));
    if (level < -1 || level > 9) pdb_internal_error("Unsupported compression level %d", level);
    PDB_ARCHIVE_BASE& archive = writer.m_archive;
    if (!archive.is_open()) pdb_internal_error("The archive is not open");

    writer.begin_output();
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
        writer.end_output();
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
