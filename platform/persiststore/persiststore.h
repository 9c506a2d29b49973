// persiststore stand-in: archives of persistent objects, segment by segment.
//
// An archive file holds named segments; each segment holds one object graph
// moved by the generated transfer functions of its classes. The same transfer
// function reads and writes: the segment says which (is_reading).
//
// File format (all integers little-endian):
//   file header    "VXPDB\r\n\x1a", u32 format version, u32 segment count,
//                  u32 CRC-32 of the preceding 16 bytes
//   per segment    u32 "SEGM", u32 segment kind, u32 name length + name,
//                  u32 extension length + extension, u8 compression (0 none,
//                  1 zlib), u8 level, u16 0, u64 payload size, u64 stored size,
//                  u64 checksum of the stored bytes, u32 CRC-32 of this record
//                  header, then the stored bytes
//   payload        u32 stream size, the member stream of the root pointer,
//                  then u32 object count, u32 class count and per class: u32
//                  name length + type name, u32 layout hash, u32 segment kind
//   pointer        u32 0 (null), u32 id (an object already moved, 1-based) or
//                  u32 0xFFFFFFFF, u32 class index, then the object's members
//
// Every count and length read is checked against the bytes that remain before
// anything is allocated; a damaged archive raises PDB_DATABASE_EXCEPTION.
// A write goes to a temporary file in the target's directory that is renamed
// over the target only when complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "filepaths.h"

// ---- errors ----------------------------------------------------------------

// Raised by every failed archive operation.
class PDB_DATABASE_EXCEPTION : public std::exception {
public:
    explicit PDB_DATABASE_EXCEPTION(std::string text) : m_text(std::move(text)) {}
    const char* what() const noexcept override { return m_text.c_str(); }
    const std::string& text() const { return m_text; }
    // Posts the message as an error message for the user.
    void post() const;

private:
    std::string m_text;
};

// Reports a broken limit: raises PDB_DATABASE_EXCEPTION with the formatted
// text, since no transfer may go on past it.
[[noreturn]] void pdb_internal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Continues the 32-bit hash `h` over a type (FNV-1a over the bytes of its
// mangled name, which is the same in every library and every run).
unsigned pdb_type_id_hash(unsigned h, const std::type_info& type);

// ---- segment kinds ---------------------------------------------------------

enum CLW_COMPRESSION_TYPE : int { CLW_COMPRESSION_NONE = 0, CLW_COMPRESSION_ZLIB = 1 };  // any int: writers refuse others

// Collections hold fewer elements than this.
constexpr unsigned PDB_MAX_COLLECTION_SIZE = 0x3FFFFFFFu;

enum PDB_SEGMENT_KIND : unsigned { PDB_KIND_ANY = 0, PDB_KIND_DDB = 1, PDB_KIND_CDB = 2 };

struct PDB_SEGMENT_INFO {
    PDB_SEGMENT_KIND kind;
    const char* name;
};

// Segment bases: a class is moved over the segment template of its base. A
// class of the any-kind base can be moved in a segment of any kind.
struct PDB_ANY_SEG_BASE {
    static PDB_SEGMENT_INFO s_segment_info;
    static const PDB_SEGMENT_INFO& segment_info() { return s_segment_info; }
    static const char* extension() { return "pdb"; }
};
struct PDB_DDB_SEG_BASE {
    static PDB_SEGMENT_INFO s_segment_info;
    static const PDB_SEGMENT_INFO& segment_info() { return s_segment_info; }
    static const char* extension() { return "ddb"; }
};
struct PDB_CDB_SEG_BASE {
    static PDB_SEGMENT_INFO s_segment_info;
    static const PDB_SEGMENT_INFO& segment_info() { return s_segment_info; }
    static const char* extension() { return "cdb"; }
};

// ---- classes ---------------------------------------------------------------

class PDB_SEGMENT;
class PDB_CLASS_INFO;
struct PDB_MATCH_DATA;

// Base of every polymorphic persisted family (virtual slots in this order).
class PDB_VIRTUAL_OBJECT_BASE {
public:
    virtual PDB_CLASS_INFO* pdb_class_info() = 0;
    virtual PDB_CLASS_INFO* pdb_class_info() const = 0;
    virtual void serialize(PDB_SEGMENT& segment) = 0;
    virtual bool is_auto_match_pdb_xfr(const PDB_VIRTUAL_OBJECT_BASE* other, PDB_MATCH_DATA* data) const = 0;
    virtual ~PDB_VIRTUAL_OBJECT_BASE() {}
};

// What a pointer transfer names: the class (or, for a polymorphic family, the
// family's root class) whose objects the pointer may hold.
struct PDB_OBJECT_INFO {
    PDB_CLASS_INFO* class_info;
    bool is_virtual;
};
struct PDB_VIRTUAL_OBJECT_INFO : PDB_OBJECT_INFO {};

using PDB_CONSTRUCT_FN = void (*)(PDB_SEGMENT& segment, void* storage);
using PDB_TRANSFER_FN = void (*)(PDB_SEGMENT& segment, void* object);
using PDB_DESTROY_FN = void (*)(void* object);
using PDB_VIRTUAL_BASE_FN = PDB_VIRTUAL_OBJECT_BASE* (*)(void* object);

class PDB_CLASS_INFO {
public:
    // Registers a class (once; a second registration of the same type with
    // the same layout hash answers the first, one with another hash raises
    // PDB_DATABASE_EXCEPTION). `object_info` receives the object information pointer
    // transfers use; for a member of a polymorphic family (root_type differs
    // from type) it is the family root's slot, which then already holds the
    // family's information. `to_virtual_base` converts an object of a
    // polymorphic class to its virtual base (null for other classes). A class
    // without construct callback can never be built from an archive.
    static PDB_CLASS_INFO* register_class(const std::type_info& type, const std::type_info& root_type,
                                          std::size_t object_size, unsigned layout_hash,
                                          const PDB_SEGMENT_INFO& segment_info, PDB_OBJECT_INFO** object_info,
                                          PDB_CONSTRUCT_FN construct, PDB_TRANSFER_FN transfer,
                                          PDB_DESTROY_FN destroy, PDB_VIRTUAL_BASE_FN to_virtual_base = nullptr);
    // The registered class of a type name, or null.
    static PDB_CLASS_INFO* find(const char* type_name);

    const std::string& name() const { return m_name; }
    unsigned layout_hash() const { return m_hash; }
    std::size_t object_size() const { return m_size; }
    PDB_SEGMENT_KIND segment_kind() const { return m_kind; }
    PDB_OBJECT_INFO* object_info() const { return m_object_info; }
    PDB_CONSTRUCT_FN construct_fn() const { return m_construct; }
    PDB_TRANSFER_FN transfer_fn() const { return m_transfer; }
    PDB_DESTROY_FN destroy_fn() const { return m_destroy; }
    PDB_VIRTUAL_BASE_FN virtual_base_fn() const { return m_to_virtual_base; }
    // The class's last transferred object (kept for the reference distance).
    void* last_this() const { return m_last_this; }
    void set_last_this(void* object) { m_last_this = object; }

private:
    PDB_CLASS_INFO() = default;
    std::string m_name;
    unsigned m_hash = 0;
    std::size_t m_size = 0;
    PDB_SEGMENT_KIND m_kind = PDB_KIND_ANY;
    PDB_OBJECT_INFO* m_object_info = nullptr;
    PDB_CONSTRUCT_FN m_construct = nullptr;
    PDB_TRANSFER_FN m_transfer = nullptr;
    PDB_DESTROY_FN m_destroy = nullptr;
    PDB_VIRTUAL_BASE_FN m_to_virtual_base = nullptr;
    void* m_last_this = nullptr;
};

// ---- segments --------------------------------------------------------------

// Static description of one persisted member.
struct PDB_MEMBER_DESC {
    const std::type_info* type;
    std::size_t size;
    int line;
};

// One object of a read: its storage and class.
struct PDB_READ_ENTRY {
    void* storage;
    PDB_CLASS_INFO* cls;
};

struct PDB_SET_LAST_THIS_PTR {
    void* ptr;
};

class PDB_ARCHIVE_BASE;

class PDB_SEGMENT {
public:
    static constexpr int MAX_DEPTH = 32;
    // The tag of a pointer to an object that follows. Objects nested deeper
    // than MAX_OBJECT_NESTING (an object reached first through a member of an
    // object that is itself still being moved) are refused: deeper graphs
    // would exhaust the stack.
    static constexpr std::uint32_t PDB_NEW_OBJECT_TAG = 0xFFFFFFFFu;
    static constexpr int MAX_OBJECT_NESTING = 1000;

    PDB_SEGMENT(const PDB_SEGMENT&) = delete;
    PDB_SEGMENT& operator=(const PDB_SEGMENT&) = delete;
    virtual ~PDB_SEGMENT();

    bool is_reading() const { return m_is_reading; }
    // Releasing the objects of a failed read: each transfer visits its
    // members in place (collections keep their elements, owned containers
    // stay, scalars are neither read nor written), so that the reader can
    // empty the pointers between the objects before it destroys them.
    bool is_releasing() const { return m_releasing; }
    PDB_SEGMENT_KIND kind() const { return m_kind; }

    // Member context, set before each transfer (used in error texts).
    int m_source_line = 0;
    const char* m_member_name = "";
    const char* m_module_tag = "";
    const char* m_source_file = "";
    const PDB_MEMBER_DESC* m_member_desc = nullptr;
    int m_depth = 0;
    int m_element_index[MAX_DEPTH] = {};
    std::ptrdiff_t m_ref_distance = 0;
    // Set by the generated code before a pointer transfer: the member owns
    // the object (an object has at most one owner in an archive), and the
    // member must not be null.
    bool m_owning = false;
    bool m_required = false;

    void set_member(const char* name, int line, const PDB_MEMBER_DESC* desc) {
        m_member_name = name;
        m_source_line = line;
        m_member_desc = desc;
    }
    // The item that the first element of a collection is compared with.
    static const void* neutral_item();

    // Reading: the object whose transfer begins has been constructed. The
    // object last entered in the read table is the one whose construct
    // callback runs (its constructor has completed once its transfer begins).
    void serialize_begin(PDB_CLASS_INFO* info, void* object) {
        (void)info;
        if (m_fast == FAST_READ && m_read_count && object == m_read_objects[m_read_count - 1].storage)
            m_read_flags[m_read_count - 1] |= PDB_READ_CONSTRUCTED;
    }
    void serialize_end() {}
    // A collection's elements begin and end (their indexes name them in
    // error texts).
    void stl_begin() {
        ++m_depth;
        if (m_depth > 0 && m_depth <= MAX_DEPTH) m_element_index[m_depth - 1] = -1;
    }
    void stl_end() {
        if (m_depth > 0 && m_depth <= MAX_DEPTH) m_element_index[m_depth - 1] = -1;
        if (m_depth > 0) --m_depth;
    }
    // Reading: fails unless `bytes` more bytes remain (counts and lengths are
    // checked with this before anything is allocated). Writing: no effect.
    void require_bytes(std::uint64_t bytes) {
        if (m_is_reading && bytes > static_cast<std::uint64_t>(m_end - m_pos)) fail_truncated();
    }

    // The transfers of the generated member kinds. The archive reader and
    // writer move the bytes in place here (same bytes, same checks and
    // messages as their virtual transfers); any other segment, and a reader
    // releasing a failed read, go through the virtual transfers below.
    unsigned char move_uchar(unsigned char v) { return move_fixed(v) ? v : xfer_uchar(v); }
    short move_short(short v) { return move_fixed(v) ? v : xfer_short(v); }
    int move_int(int v) { return move_fixed(v) ? v : xfer_int(v); }
    int move_enum(int v) { return move_fixed(v) ? v : xfer_enum(v); }
    std::uint64_t move_uint64(std::uint64_t v) { return move_fixed(v) ? v : xfer_uint64(v); }
    float move_float(float v) { return move_fixed(v) ? v : xfer_float(v); }
    double move_double(double v) { return move_fixed(v) ? v : xfer_double(v); }
    unsigned move_count(unsigned n) { return move_fixed(n) ? n : xfer_count(n); }
    bool move_bool(bool v) {
        if (m_fast == FAST_READ) {
            unsigned char b = *take(1);
            if (b > 1) fail("Bad bool value %u", b);
            return b != 0;
        }
        if (m_fast == FAST_WRITE) {
            unsigned char b = v ? 1 : 0;
            put_raw(&b, 1);
            return v;
        }
        return xfer_bool(v);
    }
    void move_bool_ptr(bool* v) {
        if (m_fast == FAST_NONE) xfer_bool_ptr(v);
        else *v = move_bool(*v);
    }
    // A string's length (reading: checked against the bytes that remain).
    unsigned move_length(unsigned n) {
        if (m_fast == FAST_READ) {
            std::uint32_t v;
            std::memcpy(&v, take(4), 4);
            if (v > static_cast<std::size_t>(m_end - m_pos)) fail_length(v);
            return v;
        }
        if (m_fast == FAST_WRITE) {
            put_raw(&n, 4);
            return n;
        }
        if (m_is_reading) return read_length();
        write_length(n);
        return n;
    }
    // Reading in place: true, with the count taken, when the next count of
    // the stream is 0 (an empty collection, which no check refuses); false
    // with nothing taken otherwise, and on any other segment.
    bool take_empty_count() {
        if (m_fast != FAST_READ || m_end - m_pos < 4) return false;
        std::uint32_t v;
        std::memcpy(&v, m_pos, 4);
        if (v != 0) return false;
        m_pos += 4;
        return true;
    }
    // Reading in place: the next count (or length) of the stream, not taken;
    // false when fewer than four bytes remain, and on any other segment. A
    // collection whose count and elements are all there is then taken at once
    // by take_run; otherwise it is moved as any other (and refused as such).
    bool peek_count(std::uint32_t& n) const {
        if (m_fast != FAST_READ || m_end - m_pos < 4) return false;
        std::memcpy(&n, m_pos, 4);
        return true;
    }
    // Reading in place: the `n` bytes of a run of fixed-size members, taken
    // when they are all there; null with nothing taken otherwise (the members
    // are then moved one by one, and the one that runs out is reported).
    const unsigned char* take_run(std::size_t n) {
        if (m_fast != FAST_READ || n > static_cast<std::size_t>(m_end - m_pos)) return nullptr;
        const unsigned char* p = m_pos;
        m_pos += n;
        return p;
    }
    // Reading in place: the same `n` bytes, not taken (null where take_run
    // would give none).
    const unsigned char* peek_run(std::size_t n) const {
        if (m_fast != FAST_READ || n > static_cast<std::size_t>(m_end - m_pos)) return nullptr;
        return m_pos;
    }
    // Reading in place: the next `n` bytes of the stream (checked), or null
    // when this segment does not read in place.
    const unsigned char* read_in_place(std::size_t n) { return m_fast == FAST_READ ? take(n) : nullptr; }
    // The `n` bytes at `p` moved as they are (a run of fixed-size values);
    // false when this segment moves them one by one. (Inlined: the block
    // moves of short runs, bit vectors among them, are on every object's path.)
    __attribute__((always_inline)) bool move_bytes(void* p, std::size_t n) {
        if (m_fast == FAST_READ) {
            if (n) std::memcpy(p, take(n), n);
            return true;
        }
        if (m_fast == FAST_WRITE) {
            if (n) put_raw(p, n);
            return true;
        }
        return false;
    }

    // Writing in place: a count or length `count`, then the `n` bytes at `p`
    // (a string's characters, a bit vector's words), as move_length and
    // move_bytes write them; false when this segment moves them otherwise.
    bool put_counted_bytes(std::uint32_t count, const void* p, std::size_t n) {
        if (m_fast != FAST_WRITE) return false;
        if (4 + n > static_cast<std::size_t>(m_out_end - m_out_pos)) grow_output(4 + n);
        std::memcpy(m_out_pos, &count, 4);
        copy_bytes(m_out_pos + 4, p, n);
        m_out_pos += 4 + n;
        return true;
    }

    // Writing: a hint that a pointer to `object` is about to be moved (the
    // object and its entry of the writer's object table are fetched ahead).
    // No effect on other segments.
    void prefetch_object(const void* object) const {
        if (m_id_slots) {
            __builtin_prefetch(m_id_slots + (pdb_identity_slot(object) & m_id_mask));
            __builtin_prefetch(object);
        }
    }
    // Writing: the same for an object that has been moved before (only its
    // table entry is fetched).
    void prefetch_slot(const void* object) const {
        if (m_id_slots) __builtin_prefetch(m_id_slots + (pdb_identity_slot(object) & m_id_mask));
    }
    // The home slot of an object's address in the writer's object table.
    // Objects allocated one after the other lie close together: a hash that
    // keeps their order keeps the table's accesses close together too; the
    // high bits folded in spread objects of distant arenas.
    static std::size_t pdb_identity_slot(const void* p) {
        std::uint64_t v = reinterpret_cast<std::uintptr_t>(p) >> 3;
        return static_cast<std::size_t>(v ^ (v >> 23) * 0x9E3779B1u);
    }
    struct ID_SLOT {
        const void* key;
        std::uint32_t id;
        std::uint32_t class_index;
    };

    // Reading in place, a run of up to `n` references: takes the leading
    // ones that are a null or an object already read of the pointer's
    // class, stores them at `out` and answers how many it took (the same
    // checks as read_reference_in_place; 0 on any other segment). The caller
    // moves the next one through move_pointer, which reports what is refused.
    template <class P>
    std::size_t take_references_in_place(P* out, std::size_t n, PDB_OBJECT_INFO* info) {
        if (m_fast != FAST_READ || !info) return 0;
        const std::size_t there = static_cast<std::size_t>(m_end - m_pos) / 4;
        if (n > there) n = there;
        const unsigned char* p = m_pos;
        std::size_t i = 0;
        for (; i < n; ++i) {
            std::uint32_t tag;
            std::memcpy(&tag, p + 4 * i, 4);
            if (tag == 0) {
                out[i] = nullptr;
                continue;
            }
            if (tag - 1u >= m_read_count) break;
            const PDB_READ_ENTRY& e = m_read_objects[tag - 1u];
            if (e.cls->object_info() != info) break;
            out[i] = static_cast<P>(e.storage);
        }
        m_pos += 4 * i;
        return i;
    }

    // Reading in place, a table of up to `n` references most of which are
    // null, kept in a form of its own: as take_references_in_place, but the
    // nulls are passed over (eight, else two at a time) and `put(index,
    // object)` is called for each object taken; answers how many slots it
    // took.
    template <class PUT>
    std::size_t take_set_references_in_place(std::size_t n, PDB_OBJECT_INFO* info, PUT&& put) {
        if (m_fast != FAST_READ || !info) return 0;
        const std::size_t there = static_cast<std::size_t>(m_end - m_pos) / 4;
        if (n > there) n = there;
        const unsigned char* p = m_pos;
        std::size_t i = 0;
        while (i < n) {
            if (i + 8 <= n) {
                std::uint64_t w[4];
                std::memcpy(w, p + 4 * i, 32);
                if ((w[0] | w[1] | w[2] | w[3]) == 0) {
                    i += 8;
                    continue;
                }
            }
            if (i + 2 <= n) {
                std::uint64_t pair;
                std::memcpy(&pair, p + 4 * i, 8);
                if (pair == 0) {
                    i += 2;
                    continue;
                }
            }
            std::uint32_t tag;
            std::memcpy(&tag, p + 4 * i, 4);
            if (tag != 0) {
                if (tag - 1u >= m_read_count) break;
                const PDB_READ_ENTRY& e = m_read_objects[tag - 1u];
                if (e.cls->object_info() != info) break;
                put(i, e.storage);
            }
            ++i;
        }
        m_pos += 4 * i;
        return i;
    }

    // A pointer member, a reference (neither OWNING nor REQUIRED), an owner
    // or an owner that must hold an object: as xfer_pointer with m_owning and
    // m_required set so, but a reader resolves in place a null or a reference
    // to an object already read, and an owner's new object of the pointer's
    // class (the same checks; anything else, a failure included, goes through
    // xfer_pointer, which reports it).
    template <bool OWNING, bool REQUIRED>
    void move_pointer(void*& ptr, PDB_OBJECT_INFO* info) {
        if (m_fast == FAST_READ && (OWNING || REQUIRED ? read_owner_in_place(ptr, info, REQUIRED)
                                                        : read_reference_in_place(ptr, info)))
            return;
        m_owning = OWNING;
        m_required = REQUIRED;
        xfer_pointer(ptr, info);
        m_owning = false;
        m_required = false;
    }

    // Transfers, in slot order. The value forms answer the value read (or the
    // value given, when writing).
    virtual void xfer_virtual_pointer(PDB_VIRTUAL_OBJECT_BASE*& ptr, PDB_VIRTUAL_OBJECT_INFO* info) = 0;
    virtual void xfer_pointer(void*& ptr, PDB_OBJECT_INFO* info) = 0;
    virtual void write_flag(unsigned char flag) = 0;
    virtual void write_length(unsigned length) = 0;
    virtual unsigned char read_flag() = 0;
    virtual unsigned read_length() = 0;
    virtual unsigned char xfer_uchar(unsigned char value) = 0;
    virtual short xfer_short(short value) = 0;
    virtual int xfer_int(int value) = 0;
    virtual std::uint64_t xfer_uint64(std::uint64_t value) = 0;
    virtual void xfer_chars(char* chars, unsigned count) = 0;
    virtual unsigned xfer_count(unsigned count) = 0;
    virtual float xfer_float(float value) = 0;
    virtual double xfer_double(double value) = 0;
    virtual bool xfer_bool(bool value) = 0;
    virtual void xfer_bool_ptr(bool* value) = 0;
    virtual int xfer_enum(int value) = 0;

    // Raises PDB_DATABASE_EXCEPTION naming the current member.
    [[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

protected:
    PDB_SEGMENT(PDB_ARCHIVE_BASE& archive, const PDB_SEGMENT_INFO& info, const char* name, const char* extension,
                bool reading);
    // The state of an object read (PDB_SEGMENT_READER keeps one per object):
    // its constructor has completed.
    static constexpr unsigned char PDB_READ_CONSTRUCTED = 1;

    // Reading in place, a reference: a null or an object already read of the
    // pointer's class, taken; false with nothing taken otherwise.
    bool read_reference_in_place(void*& ptr, PDB_OBJECT_INFO* info) {
        if (m_end - m_pos < 4) return false;
        std::uint32_t tag;
        std::memcpy(&tag, m_pos, 4);
        if (tag == 0) {
            m_pos += 4;
            ptr = nullptr;
            return true;
        }
        if (tag - 1u < m_read_count && info) {
            const PDB_READ_ENTRY& e = m_read_objects[tag - 1u];
            if (e.cls->object_info() == info) {
                m_pos += 4;
                ptr = e.storage;
                return true;
            }
        }
        return false;
    }
    // Reading in place, an owner: a null (unless required) or a new object
    // of the pointer's class that the table has room for, built and read;
    // false with nothing taken otherwise (xfer_pointer then reports what is
    // refused). The commonest pointer of an archive.
    bool read_owner_in_place(void*& ptr, PDB_OBJECT_INFO* info, bool required) {
        if (m_end - m_pos < 4) return false;
        std::uint32_t tag;
        std::memcpy(&tag, m_pos, 4);
        if (tag == 0 && !required) {
            m_pos += 4;
            ptr = nullptr;
            return true;
        }
        if (tag != PDB_NEW_OBJECT_TAG || m_end - m_pos < 8) return false;
        std::uint32_t ci;
        std::memcpy(&ci, m_pos + 4, 4);
        if (ci >= m_read_class_count) return false;
        PDB_CLASS_INFO* cls = m_read_classes[ci];
        if (cls->object_info() != info || !info || !info->class_info || !cls->construct_fn() ||
            m_read_count >= m_declared_objects || m_object_depth >= MAX_OBJECT_NESTING)
            return false;
        m_pos += 8;
        ptr = build_read_object(ci, true);
        return true;
    }
    // Reading: builds an object of the class at `class_index` of the read's
    // class table that the read table has room for, enters it (as owned
    // when `owned`), counts it and reads its members.
    void* build_read_object(std::uint32_t class_index, bool owned);
    [[noreturn]] void fail_truncated();
    [[noreturn]] void fail_length(std::uint32_t length);

    enum FAST_MODE : unsigned char { FAST_NONE, FAST_READ, FAST_WRITE };
    template <class V>
    bool move_fixed(V& v) {
        if (m_fast == FAST_READ) {
            std::memcpy(&v, take(sizeof(V)), sizeof(V));
            return true;
        }
        if (m_fast == FAST_WRITE) {
            put_raw(&v, sizeof(V));
            return true;
        }
        return false;
    }
    const unsigned char* take(std::size_t n) {
        if (n > static_cast<std::size_t>(m_end - m_pos)) fail_truncated();
        const unsigned char* p = m_pos;
        m_pos += n;
        return p;
    }
    // The n bytes (W's size to twice that) as two words of type W, the
    // first and the last, which overlap unless n is twice W's size.
    template <class W>
    static void copy_ends(unsigned char* to, const unsigned char* p, std::size_t n) {
        W first, last;
        std::memcpy(&first, p, sizeof(W));
        std::memcpy(&last, p + n - sizeof(W), sizeof(W));
        std::memcpy(to, &first, sizeof(W));
        std::memcpy(to + n - sizeof(W), &last, sizeof(W));
    }
    void put_raw(const void* bytes, std::size_t n) {
        if (n > static_cast<std::size_t>(m_out_end - m_out_pos)) grow_output(n);
        copy_bytes(m_out_pos, bytes, n);
        m_out_pos += n;
    }
    // Copies n bytes; the short runs of unknown size that make most of an
    // archive (names, small bit vectors) without a call to memcpy.
    static void copy_bytes(unsigned char* to, const void* from, std::size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(from);
        if (__builtin_constant_p(n) || n > 16) {
            std::memcpy(to, p, n);
        } else if (n >= 8) {
            copy_ends<std::uint64_t>(to, p, n);
        } else if (n >= 4) {
            copy_ends<std::uint32_t>(to, p, n);
        } else if (n) {
            to[0] = p[0];
            to[n / 2] = p[n / 2];
            to[n - 1] = p[n - 1];
        }
    }
    // Writing: makes room for `n` more output bytes.
    // Makes room for n more output bytes: those written so far may be taken
    // (take_output), else the buffer grows (grow_buffer).
    void grow_output(std::size_t n);
    void grow_buffer(std::size_t n);
    // Called when the output reaches m_out_end: true when the segment has
    // taken the bytes written so far and set a new end with room for n more.
    virtual bool take_output(std::size_t n) {
        (void)n;
        return false;
    }
    std::size_t output_size() const { return static_cast<std::size_t>(m_out_pos - m_out_begin); }

    // How the member kinds' transfers move bytes (see move_int).
    FAST_MODE m_fast = FAST_NONE;
    // Reading: the objects read so far and their states, the classes of the
    // segment's class table and the object count it declares (for
    // move_pointer).
    const PDB_READ_ENTRY* m_read_objects = nullptr;
    unsigned char* m_read_flags = nullptr;
    std::size_t m_read_count = 0;
    PDB_CLASS_INFO* const* m_read_classes = nullptr;
    std::size_t m_read_class_count = 0;
    std::size_t m_declared_objects = 0;
    // Writing: the writer's object table (for prefetch_object).
    const ID_SLOT* m_id_slots = nullptr;
    std::size_t m_id_mask = 0;

    PDB_ARCHIVE_BASE& m_archive;
    PDB_SEGMENT_KIND m_kind;
    std::string m_name;
    std::string m_extension;
    bool m_is_reading;
    bool m_releasing = false;
    int m_object_depth = 0;
    // Reading: the bytes of the member stream still to read.
    const unsigned char* m_pos = nullptr;
    const unsigned char* m_end = nullptr;
    // Writing: the member stream and tables being built (malloc'ed).
    unsigned char* m_out_begin = nullptr;
    unsigned char* m_out_pos = nullptr;
    unsigned char* m_out_end = nullptr;
};

using PDB_ROOT_FN = void (*)(PDB_SEGMENT& segment, void*& root);

class PDB_SEGMENT_WRITER;
class PDB_SEGMENT_READER;
bool pdb_read_ptr(PDB_SEGMENT_READER& reader, PDB_ROOT_FN root_fn, void*& root);
// A judge of a root just read, asked while the reader still holds every
// object of the read (so that `reader` answers how many of a class it read).
using PDB_ROOT_CHECK = bool (*)(const void* root, const PDB_SEGMENT_READER& reader);
// As pdb_read_ptr, then `check` judges the root read (a null root is not
// judged): a root it refuses is released with every object of the read,
// those that no member owns included (deleting the root alone would leave
// them behind); the read then answers false with root null and `refused`
// raised.
bool pdb_read_checked_ptr(PDB_SEGMENT_READER& reader, PDB_ROOT_FN root_fn, PDB_ROOT_CHECK check, void*& root,
                          bool& refused);
bool pdb_write_ptr(PDB_SEGMENT_WRITER& writer, PDB_ROOT_FN root_fn, void*& root, int level,
                   CLW_COMPRESSION_TYPE type);
// Moves the root into the writer's output as pdb_write_ptr does, and stops
// there: the archive is neither read nor written (it need not be open). The
// size of the payload made, whose bytes (copied to *payload when given) are
// those that pdb_write_ptr would store uncompressed. For benchmarks that time
// the persistence of objects apart from the writing of the file.
std::size_t pdb_persist_in_memory(PDB_SEGMENT_WRITER& writer, PDB_ROOT_FN root_fn, void*& root,
                                  std::vector<unsigned char>* payload = nullptr);
// The segment that the calling thread writes now, or null: a walk that knows
// its entries well ahead hands them to its prefetch_object early.
const PDB_SEGMENT* pdb_current_writer();

class PDB_SEGMENT_WRITER : public PDB_SEGMENT {
public:
    PDB_SEGMENT_WRITER(PDB_ARCHIVE_BASE& archive, const PDB_SEGMENT_INFO& info, const char* segment_name,
                       const char* extension);
    ~PDB_SEGMENT_WRITER() override;

    void xfer_virtual_pointer(PDB_VIRTUAL_OBJECT_BASE*& ptr, PDB_VIRTUAL_OBJECT_INFO* info) override;
    void xfer_pointer(void*& ptr, PDB_OBJECT_INFO* info) override;
    void write_flag(unsigned char flag) override;
    void write_length(unsigned length) override;
    unsigned char read_flag() override;
    unsigned read_length() override;
    unsigned char xfer_uchar(unsigned char value) override;
    short xfer_short(short value) override;
    int xfer_int(int value) override;
    std::uint64_t xfer_uint64(std::uint64_t value) override;
    void xfer_chars(char* chars, unsigned count) override;
    unsigned xfer_count(unsigned count) override;
    float xfer_float(float value) override;
    double xfer_double(double value) override;
    bool xfer_bool(bool value) override;
    void xfer_bool_ptr(bool* value) override;
    int xfer_enum(int value) override;

private:
    friend bool pdb_write_ptr(PDB_SEGMENT_WRITER&, PDB_ROOT_FN, void*&, int, CLW_COMPRESSION_TYPE);
    friend std::size_t pdb_persist_in_memory(PDB_SEGMENT_WRITER&, PDB_ROOT_FN, void*&, std::vector<unsigned char>*);
    struct IMPL;
    // The start of a write's output (a new object table, the thread's kept
    // buffer, the stream size to come) and its end once the root is moved
    // (the stream size, the object count and the class table).
    void begin_output();
    void end_output();
    void put(const void* bytes, std::size_t n);
    template <class T>
    T put_value(T value);
    void put_u32(std::uint32_t v);
    void write_object(void* object, PDB_CLASS_INFO* cls, std::uint32_t class_index);
    // The first transfer of an object: filed in the free table slot found
    // for it, then written.
    __attribute__((noinline)) void write_new_object(ID_SLOT* slot, void* ptr, PDB_OBJECT_INFO* info);
    __attribute__((noinline)) void write_new_virtual_object(ID_SLOT* slot, PDB_VIRTUAL_OBJECT_BASE* ptr,
                                                            PDB_VIRTUAL_OBJECT_INFO* info);
    bool take_output(std::size_t n) override;
    void start_stream(std::size_t index, std::size_t count);
    std::unique_ptr<IMPL> m_impl;
};

// How a compressed segment is inflated: with the whole-buffer inflater, as a
// read of an archive does unless told otherwise, or with zlib's streamed
// inflate alone (which the whole-buffer one falls back on to say why a
// stream is refused).
enum PDB_INFLATER { PDB_INFLATE_AS_READ, PDB_INFLATE_ZLIB };

class PDB_SEGMENT_READER : public PDB_SEGMENT {
public:
    PDB_SEGMENT_READER(PDB_ARCHIVE_BASE& archive, const PDB_SEGMENT_INFO& info, const char* segment_name,
                       const char* extension);
    ~PDB_SEGMENT_READER() override;

    // The module tag and heapsvc allocation record under which the reader
    // creates objects (kept for diagnostics).
    void set_module_tag(const char* tag) { m_alloc_tag = tag ? tag : ""; }
    void set_allocation_record(const char* record) { m_alloc_record = record ? record : ""; }
    const std::string& allocation_module_tag() const { return m_alloc_tag; }
    // The inflater of the segment's stored bytes (PDB_INFLATE_AS_READ unless
    // set): a segment of fixed-size records, whose stream is mostly short
    // matches a record back, inflates faster with zlib's. The bytes read and
    // the objects built do not depend on it.
    void set_inflater(PDB_INFLATER inflater) { m_inflater = inflater; }

    void xfer_virtual_pointer(PDB_VIRTUAL_OBJECT_BASE*& ptr, PDB_VIRTUAL_OBJECT_INFO* info) override;
    void xfer_pointer(void*& ptr, PDB_OBJECT_INFO* info) override;
    void write_flag(unsigned char flag) override;
    void write_length(unsigned length) override;
    unsigned char read_flag() override;
    unsigned read_length() override;
    unsigned char xfer_uchar(unsigned char value) override;
    short xfer_short(short value) override;
    int xfer_int(int value) override;
    std::uint64_t xfer_uint64(std::uint64_t value) override;
    void xfer_chars(char* chars, unsigned count) override;
    unsigned xfer_count(unsigned count) override;
    float xfer_float(float value) override;
    double xfer_double(double value) override;
    bool xfer_bool(bool value) override;
    void xfer_bool_ptr(bool* value) override;
    int xfer_enum(int value) override;

    // The number of objects that the current read has built of the class
    // whose pointers carry `info` (while a root is judged: PDB_ROOT_CHECK).
    std::size_t objects_read_of(const PDB_OBJECT_INFO* info) const;

private:
    friend class PDB_SEGMENT;
    friend bool pdb_read_ptr(PDB_SEGMENT_READER&, PDB_ROOT_FN, void*&);
    friend bool pdb_read_checked_ptr(PDB_SEGMENT_READER&, PDB_ROOT_FN, PDB_ROOT_CHECK, void*&, bool&);
    struct IMPL;
    void get(void* bytes, std::size_t n);
    template <class T>
    T get_value(T value);
    std::uint32_t get_u32();
    // Reads a pointer: the object's storage and class, or null.
    void* read_ref(PDB_OBJECT_INFO* info, PDB_CLASS_INFO** cls);
    void release_objects() noexcept;
    // Empties the read tables that the in-place transfers see.
    void forget_read_tables();
    std::unique_ptr<IMPL> m_impl;
    std::string m_alloc_tag;
    std::string m_alloc_record;
    PDB_INFLATER m_inflater = PDB_INFLATE_AS_READ;
};

// ---- archives --------------------------------------------------------------

class PDB_ARCHIVE_BASE {
public:
    PDB_ARCHIVE_BASE();
    PDB_ARCHIVE_BASE(const PDB_ARCHIVE_BASE&) = delete;
    PDB_ARCHIVE_BASE& operator=(const PDB_ARCHIVE_BASE&) = delete;
    virtual ~PDB_ARCHIVE_BASE();

    // Opens the archive at `path`: an existing file is read (a damaged one is
    // reported by the first read of a segment), a missing one is created by
    // the first write. False when the path is empty, the file cannot be read
    // or its directory does not exist.
    bool open(const char* path);
    bool close();
    bool is_open() const { return m_open; }
    const std::string& path() const { return m_path; }

private:
    friend class PDB_SEGMENT_READER;
    friend class PDB_SEGMENT_WRITER;
    friend bool pdb_read_ptr(PDB_SEGMENT_READER&, PDB_ROOT_FN, void*&);
    friend bool pdb_read_checked_ptr(PDB_SEGMENT_READER&, PDB_ROOT_FN, PDB_ROOT_CHECK, void*&, bool&);
    friend bool pdb_write_ptr(PDB_SEGMENT_WRITER&, PDB_ROOT_FN, void*&, int, CLW_COMPRESSION_TYPE);
    friend std::vector<unsigned char> pdb_segment_stored(const std::vector<unsigned char>&, const PDB_SEGMENT_INFO&,
                                                         const char*, std::uint64_t*, bool*);
    struct SEGMENT {
        unsigned kind;
        std::string name;
        std::string extension;
        unsigned char compression;
        unsigned char level;
        std::uint64_t raw_size;
        // The stored bytes: `stored_size` bytes at `stored`, held by `bytes`
        // (the segment's own bytes, or those of the file it was read from,
        // shared by the file's segments), and their checksum.
        std::shared_ptr<const unsigned char> bytes;
        const unsigned char* stored = nullptr;
        std::size_t stored_size = 0;
        std::uint64_t checksum = 0;
        // Whether the stored bytes are known to match the checksum: those of
        // a file are checked when a read or a rewrite of the file first needs
        // them, not when the file is opened.
        bool verified = true;
    };
    // Reads the segments of the `size` file bytes at `file`, held by `bytes`.
    void parse(const std::shared_ptr<const unsigned char>& bytes, const unsigned char* file, std::size_t size);
    SEGMENT* find(unsigned kind, const std::string& name);
    // Checks the segment's stored bytes against its checksum (once); raises
    // when they do not match.
    void verify(SEGMENT& segment) const;
    // Writes the file anew from the segments: a temporary file in its
    // directory, renamed over it once complete.
    void commit();
    // The parts of commit(): the file's writer (FIO_FILE_WRITER, held in
    // m_commit; its descriptor is returned, `tmp` gets the archive's path)
    // and, once written (`ok`, else errno `saved`), its close and rename; a
    // failure drops the temporary, leaves the archive as it was and raises. (A damaged file that the
    // write replaces is noted in the debug output.)
    int begin_commit(std::string& tmp);
    void end_commit(int fd, const std::string& tmp, bool ok, int saved);

    bool m_open = false;
    std::string m_path;
    // The file being written between begin_commit and end_commit.
    std::unique_ptr<FIO_FILE_WRITER> m_commit;
    bool m_exists = false;
    bool m_foreign = false;  // the file exists but is not an archive
    std::string m_error;     // damage found when the file was read
    std::vector<SEGMENT> m_segments;
};

class PDB_ARCHIVE : public PDB_ARCHIVE_BASE {
public:
    // Opens `path` unless it is empty.
    explicit PDB_ARCHIVE(const char* path);
    ~PDB_ARCHIVE() override;
};

// ---- archive images (for tests and fuzzing) --------------------------------

// The bytes of an archive file holding one segment whose payload (the
// decompressed content: stream size, member stream, object and class table)
// is `payload`, zlib-compressed when `compress`.
std::vector<unsigned char> pdb_archive_image(const PDB_SEGMENT_INFO& info, const char* segment_name,
                                             const char* extension, const std::vector<unsigned char>& payload,
                                             bool compress);
// The payload of segment `segment_name` of kind `info` in an archive image;
// raises PDB_DATABASE_EXCEPTION when the image is damaged or lacks it.
std::vector<unsigned char> pdb_segment_payload(const std::vector<unsigned char>& image, const PDB_SEGMENT_INFO& info,
                                               const char* segment_name);
// The bytes that segment stores, as written: a zlib stream of its payload
// when `compressed` is set, else the payload itself; `raw_size` is the size
// of the payload (either may be null). What a reader inflates, for
// benchmarks that time inflating alone. Raises as pdb_segment_payload.
std::vector<unsigned char> pdb_segment_stored(const std::vector<unsigned char>& image, const PDB_SEGMENT_INFO& info,
                                              const char* segment_name, std::uint64_t* raw_size, bool* compressed);
// Inflates the stored bytes of a compressed segment (as pdb_segment_stored
// gives them) into exactly `out_size` bytes at `out`: 0, or the zlib code of
// why not (the code a read's error text gives).
int pdb_inflate_stored(const unsigned char* in, std::size_t in_size, unsigned char* out, std::size_t out_size,
                       PDB_INFLATER inflater);
