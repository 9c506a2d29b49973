// The segment reader: the object and class tables of a read, the members
// moved in place, the release of a failed read and the root's read.

#include "persiststore_detail.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#include "diagpost.h"
#include "heapsvc.h"

using namespace pdb_detail;

// ---- reader ----------------------------------------------------------------

// A table of trivially copied values with room reserved ahead (a read
// reserves the count its archive declares), in a transient buffer that it
// may share with other tables.
template <class T>
class READ_TABLE {
public:
    // Takes room for `capacity` values at `data`, within the buffer `bytes`
    // holds (the values so far are copied over).
    void adopt(std::shared_ptr<unsigned char> bytes, unsigned char* data, std::size_t capacity) {
        if (m_size) std::memcpy(data, m_data, m_size * sizeof(T));
        m_bytes = std::move(bytes);
        m_data = reinterpret_cast<T*>(data);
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
    void free_inflated() {
        inflated.reset();
        give_back_at = nullptr;
    }
    // Gives the whole pages of the inflated payload that the read has left
    // more than GIVE_BACK_LAG behind back to the system (their contents are
    // not read again: the stream is read front to back, and the bytes that
    // the in-place reads hand out are used before the next object begins).
    // Keeps a load from holding the whole payload beside the objects built
    // from it. Done only with a payload buffer that the read took new from
    // the heap: a buffer kept from an earlier read was resident before this
    // one and is kept for the next (giving its pages back would only make
    // every later read fault them in again), and a large mapped one is
    // populated at once by design. The pages return, cleared, when the
    // buffer is next written.
    void give_back_consumed(const unsigned char* pos) {
        static const std::uintptr_t page = [] {
            const long p = ::sysconf(_SC_PAGESIZE);
            return static_cast<std::uintptr_t>(p > 0 ? p : 4096);
        }();
        const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(give_back_at) + page - 1) & ~(page - 1);
        const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(pos) - GIVE_BACK_LAG) & ~(page - 1);
        if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
        give_back_at = reinterpret_cast<const unsigned char*>(to > from ? to : from);
    }
    // Room in the object table and the flags for `n` objects, in one
    // transient buffer: the entries, then the flags. (One buffer, not two:
    // the thread keeps a few buffers for the next read, and with the file's
    // bytes and the payload a read asks for them all.)
    void reserve_tables(std::size_t n) {
        if (n <= objects.capacity() && n <= flags.capacity()) return;
        const std::size_t entries = n * sizeof(ENTRY);
        std::shared_ptr<unsigned char> bytes = transient_bytes(entries + n);
        objects.adopt(bytes, bytes.get(), n);
        flags.adopt(bytes, bytes.get() + entries, n);
    }
    static constexpr std::ptrdiff_t GIVE_BACK_LAG = 16 << 10;
    static constexpr std::ptrdiff_t GIVE_BACK_STEP = 32 << 10;
    READ_TABLE<ENTRY> objects;
    READ_TABLE<unsigned char> flags;  // per object
    std::vector<std::size_t> owner;    // while releasing: the object that keeps each one
    std::vector<PDB_CLASS_INFO*> classes;
    std::vector<std::size_t> class_counts;  // objects built of each class of `classes`
    std::uint32_t declared_objects = 0;
    std::shared_ptr<unsigned char> inflated;  // the payload of a compressed segment
    // The first byte of `inflated` not given back yet; null when the stream
    // read is not an inflated payload of its own.
    const unsigned char* give_back_at = nullptr;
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

namespace {

// The class a pointer member holds (the root of its family), for messages.
std::string wanted_class_name(const PDB_OBJECT_INFO* info) {
    return info && info->class_info ? plain_class_name(info->class_info->name())
                                    : std::string("(an unregistered class)");
}

}  // namespace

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
            fail("Object %u of class %s is not of the class %s this pointer holds", tag,
                 plain_class_name(e.cls->name()).c_str(), wanted_class_name(info).c_str());
        if (owning) {
            unsigned char& f = impl.flags[tag - 1];
            if (f & IMPL::OWNED)
                fail("Object %u of class %s is owned by two members", tag, plain_class_name(e.cls->name()).c_str());
            f |= IMPL::OWNED;
        }
        *cls_out = e.cls;
        return e.storage;
    }
    std::uint32_t ci = get_u32();
    if (ci >= impl.classes.size()) fail("Bad class index %u", ci);
    PDB_CLASS_INFO* cls = impl.classes[ci];
    if (cls->object_info() != info) {
        // At the root (no object is being read yet) the archive as a whole
        // is of another class: a file given to the wrong reader.
        if (m_object_depth == 0)
            raise("Archive %s holds a %s, not the %s this read takes", m_archive.path().c_str(),
                  plain_class_name(cls->name()).c_str(), wanted_class_name(info).c_str());
        fail("An object of class %s is not of the class %s this pointer holds",
             plain_class_name(cls->name()).c_str(), wanted_class_name(info).c_str());
    }
    if (!cls->construct_fn()) fail("Class %s is abstract and cannot be read", plain_class_name(cls->name()).c_str());
    if (impl.objects.size() >= impl.declared_objects)
        fail("The segment holds more objects than its table declares (%u)", impl.declared_objects);
    if (m_object_depth >= MAX_OBJECT_NESTING) fail("Objects are nested more than %d deep", MAX_OBJECT_NESTING);
    *cls_out = cls;
    return build_read_object(ci, owning);
}

void* PDB_SEGMENT::build_read_object(std::uint32_t class_index, bool owned) {
    PDB_SEGMENT_READER::IMPL& impl = *static_cast<PDB_SEGMENT_READER&>(*this).m_impl;
    PDB_CLASS_INFO* cls = impl.classes[class_index];
    ++impl.class_counts[class_index];
    if (impl.give_back_at && m_pos - impl.give_back_at >=
                                  PDB_SEGMENT_READER::IMPL::GIVE_BACK_LAG + PDB_SEGMENT_READER::IMPL::GIVE_BACK_STEP)
        impl.give_back_consumed(m_pos);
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
    if (!cls->virtual_base_fn()) fail("Class %s is not polymorphic", plain_class_name(cls->name()).c_str());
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

std::size_t PDB_SEGMENT_READER::objects_read_of(const PDB_OBJECT_INFO* info) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < m_impl->class_counts.size(); ++i)
        if (m_impl->classes[i]->object_info() == info) n += m_impl->class_counts[i];
    return n;
}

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
    bool refused = false;
    return pdb_read_checked_ptr(reader, root_fn, nullptr, root, refused);
}

bool pdb_read_checked_ptr(PDB_SEGMENT_READER& reader, PDB_ROOT_FN root_fn, PDB_ROOT_CHECK check, void*& root,
                          bool& refused) {
    refused = false;
    PDB_ARCHIVE_BASE& archive = reader.m_archive;
    if (!archive.is_open()) return false;
    if (!archive.m_error.empty()) throw PDB_DATABASE_EXCEPTION(archive.m_error);
    PDB_ARCHIVE_BASE::SEGMENT* seg = archive.find(reader.m_kind, reader.m_name);
    if (!seg) return false;
    archive.verify(*seg);

    PDB_SEGMENT_READER::IMPL& impl = *reader.m_impl;
    reader.release_objects();
    impl.classes.clear();
    impl.class_counts.clear();
    impl.free_inflated();
    const unsigned char* data;
    std::size_t size;
    bool heap_fresh = false;
    if (seg->compression == 1) {
        // Inflated straight into a buffer of the size the record gives.
        size = static_cast<std::size_t>(seg->raw_size);
        impl.inflated = transient_bytes(size, &heap_fresh);
        int rc = pdb_inflate_stored(seg->stored, seg->stored_size, impl.inflated.get(), size, reader.m_inflater);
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
        if (!cls)
            raise("Archive %s holds objects of unknown class %s", archive.m_path.c_str(),
                  plain_class_name(name).c_str());
        if (cls->layout_hash() != hash)
            raise("Archive %s: the layout of class %s does not match (archive %u, program %u)",
                  archive.m_path.c_str(), plain_class_name(cls->name()).c_str(), hash, cls->layout_hash());
        if (kind != cls->segment_kind() || !kind_fits(cls->segment_kind(), reader.m_kind))
            raise("Archive %s: class %s is stored with the wrong segment kind", archive.m_path.c_str(),
                  plain_class_name(cls->name()).c_str());
        impl.classes.push_back(cls);
    }
    if (head.left() != 0) raise("Damaged archive %s: %zu bytes follow the class table", archive.m_path.c_str(),
                                head.left());
    impl.class_counts.assign(impl.classes.size(), 0);

    reader.m_pos = stream_begin;
    reader.m_end = stream_begin + stream;
    reader.m_object_depth = 0;
    reader.m_depth = 0;
    impl.reserve_tables(impl.declared_objects);
    reader.m_read_objects = impl.objects.data();
    reader.m_read_flags = impl.flags.data();
    reader.m_read_count = 0;
    reader.m_read_classes = impl.classes.data();
    reader.m_read_class_count = impl.classes.size();
    reader.m_declared_objects = impl.declared_objects;
    if (impl.inflated && heap_fresh) impl.give_back_at = data;
    void* result = nullptr;
    auto discard = [&] {
        reader.release_objects();
        reader.forget_read_tables();
        root = nullptr;
        impl.free_inflated();
        reader.m_pos = reader.m_end = nullptr;
    };
    try {
        root_fn(reader, result);
        if (reader.m_pos != reader.m_end)
            reader.fail("%zu bytes follow the last object", static_cast<std::size_t>(reader.m_end - reader.m_pos));
        if (impl.objects.size() != impl.declared_objects)
            reader.fail("The segment holds %zu objects, its table declares %u", impl.objects.size(),
                        impl.declared_objects);
        refused = check && result && !check(result, reader);
    } catch (...) {
        discard();
        throw;
    }
    if (refused) {
        // Freed as a failed read is: every object, owned or not.
        discard();
        return false;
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
