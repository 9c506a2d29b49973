// The generated persistence scheme: bases of persisted classes, the members
// the generator defines for each class, the transfer scope of one object, the
// scalar, string and pointer member kinds, and the root functions of archive
// readers and writers. Containers are in pdb_stl_sys.h.
//
// A persisted class derives from PDB_OBJECT<T> (or, in a polymorphic family,
// from PDB_VIRTUAL_OBJECT<ROOT>), puts PDB_PERSISTENT_CLASS(T, BASE) (or
// PDB_VIRTUAL_CLASS(T, BASE)) in its body, and lists its persisted members in
// a declaration file that tools/pdb/pdb_gen.py turns into the definitions.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "diagpost.h"
#include "heapsvc.h"
#include "persiststore.h"

constexpr unsigned PDB_HASH_PRIME = 16777619u;

// The segment as the transfer function of a class of segment base B sees it.
template <class B>
class PDB_SEGMENT_TEMPLATE : public B {
public:
    explicit PDB_SEGMENT_TEMPLATE(PDB_SEGMENT& segment) : m_segment(segment) {}
    PDB_SEGMENT& segment() const { return m_segment; }
    PDB_SEGMENT* operator->() const { return &m_segment; }
    bool is_reading() const { return m_segment.is_reading(); }

private:
    PDB_SEGMENT& m_segment;
};

// Class and object information of a persisted class, filled by registration.
template <class T>
struct PDB_BASE_CLASS_THUNK {
    PDB_CLASS_INFO* m_class_info;
    PDB_OBJECT_INFO* m_object_info;
};

// Base of a persisted class without virtual operations.
template <class T>
class PDB_OBJECT {
public:
    PDB_OBJECT() = default;
    PDB_OBJECT(const PDB_OBJECT&) = default;
    ~PDB_OBJECT() {}
    PDB_OBJECT& operator=(const PDB_OBJECT&) { return *this; }
};

// Base of a persisted polymorphic family rooted at ROOT.
template <class ROOT>
class PDB_VIRTUAL_OBJECT : public PDB_VIRTUAL_OBJECT_BASE {
public:
    PDB_VIRTUAL_OBJECT() {}
    ~PDB_VIRTUAL_OBJECT() override {}
};

// Objects of a persisted class may come from an archive read, whose storage
// is cut from blocks of the heap service: every delete of one hands the
// storage back through it (storage from ::operator new goes back there).
// `new` stays the global one.
#define PDB_OBJECT_DELETE                                                            \
    static void operator delete(void* p, std::size_t size) noexcept { mem_object_free(p, size); }

// The generated members of a class (declared in the class body).
#define PDB_PERSISTENT_CLASS(T, BASE)                                                \
public:                                                                              \
    PDB_OBJECT_DELETE                                                                \
    typedef BASE pdb_seg_base;                                                       \
    static PDB_BASE_CLASS_THUNK<T> s_base_thunk;                                     \
    void operator<<(PDB_SEGMENT_TEMPLATE<BASE>& segment);                            \
    void serialize(PDB_SEGMENT& segment);                                            \
    PDB_CLASS_INFO* pdb_class_info() const;                                          \
    void operator<<(const PDB_SET_LAST_THIS_PTR& last);                              \
    unsigned pdb_class_body_hash() const;                                            \
    bool is_auto_match_pdb_xfr(const T* other, PDB_MATCH_DATA* data) const;          \
    static unsigned pdb_compute_body_hash();                                         \
    static unsigned pdb_min_bytes();                                                 \
    static void pdb_construct(PDB_SEGMENT& segment, void* storage);                  \
    static void pdb_transfer(PDB_SEGMENT& segment, void* object);                    \
    static void pdb_destroy(void* object);                                           \
    static void pdb_register();

// The same for a member of a polymorphic family (the root included).
#define PDB_VIRTUAL_CLASS(T, BASE)                                                   \
public:                                                                              \
    PDB_OBJECT_DELETE                                                                \
    typedef BASE pdb_seg_base;                                                       \
    static PDB_BASE_CLASS_THUNK<T> s_base_thunk;                                     \
    void operator<<(PDB_SEGMENT_TEMPLATE<BASE>& segment);                            \
    PDB_CLASS_INFO* pdb_class_info() override;                                       \
    PDB_CLASS_INFO* pdb_class_info() const override;                                 \
    void serialize(PDB_SEGMENT& segment) override;                                   \
    bool is_auto_match_pdb_xfr(const PDB_VIRTUAL_OBJECT_BASE* other, PDB_MATCH_DATA* data) const override; \
    void operator<<(const PDB_SET_LAST_THIS_PTR& last);                              \
    unsigned pdb_class_body_hash() const;                                            \
    static unsigned pdb_compute_body_hash();                                         \
    static unsigned pdb_min_bytes();                                                 \
    static void pdb_construct(PDB_SEGMENT& segment, void* storage);                  \
    static void pdb_transfer(PDB_SEGMENT& segment, void* object);                    \
    static void pdb_destroy(void* object);                                           \
    static PDB_VIRTUAL_OBJECT_BASE* pdb_to_virtual_base(void* object);               \
    static void pdb_register();

// ---- the transfer of one object --------------------------------------------

inline std::ptrdiff_t pdb_address_distance(const void* from, const void* to) {
    return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(from) -
                                       reinterpret_cast<std::uintptr_t>(to));
}

// Brackets the transfer of one object: keeps the segment's reference
// distance, module tag and source file, opens the object, and on leaving
// restores them, records the object as its class's last and closes it.
class PDB_TRANSFER_SCOPE {
public:
    PDB_TRANSFER_SCOPE(PDB_SEGMENT& s, PDB_CLASS_INFO* info, void* object, const char* tag, const char* file)
        : m_s(s), m_info(info), m_object(object), m_distance(s.m_ref_distance), m_tag(s.m_module_tag),
          m_file(s.m_source_file) {
        s.serialize_begin(info, object);
        s.m_module_tag = tag;
        s.m_source_file = file;
        const void* last = info ? info->last_this() : nullptr;
        s.m_ref_distance = pdb_address_distance(object, last ? last : PDB_SEGMENT::neutral_item());
    }
    ~PDB_TRANSFER_SCOPE() {
        m_s.m_ref_distance = m_distance;
        if (m_info) m_info->set_last_this(m_object);
        m_s.m_module_tag = m_tag;
        m_s.m_source_file = m_file;
        m_s.serialize_end();
    }
    PDB_TRANSFER_SCOPE(const PDB_TRANSFER_SCOPE&) = delete;
    PDB_TRANSFER_SCOPE& operator=(const PDB_TRANSFER_SCOPE&) = delete;

private:
    PDB_SEGMENT& m_s;
    PDB_CLASS_INFO* m_info;
    void* m_object;
    std::ptrdiff_t m_distance;
    const char* m_tag;
    const char* m_file;
};

// Keeps the reference distance across a collection or an array.
class PDB_DISTANCE_SCOPE {
public:
    explicit PDB_DISTANCE_SCOPE(PDB_SEGMENT& s) : m_s(s), m_distance(s.m_ref_distance) {}
    ~PDB_DISTANCE_SCOPE() { m_s.m_ref_distance = m_distance; }
    PDB_DISTANCE_SCOPE(const PDB_DISTANCE_SCOPE&) = delete;
    PDB_DISTANCE_SCOPE& operator=(const PDB_DISTANCE_SCOPE&) = delete;

private:
    PDB_SEGMENT& m_s;
    std::ptrdiff_t m_distance;
};

inline void pdb_next_element(PDB_SEGMENT& s) {
    if (s.m_depth > 0 && s.m_depth <= PDB_SEGMENT::MAX_DEPTH) ++s.m_element_index[s.m_depth - 1];
}

// ---- layout hash steps -----------------------------------------------------

inline unsigned pdb_hash_size_step(unsigned h, unsigned size) { return (h ^ size) * PDB_HASH_PRIME; }
// The type whose name continues the layout hash for a member of type M: M
// itself, or for a container that stands in memory for another type and
// is moved as that type is (its member type pdb_layout_type), that type, so
// that its archives keep their layout hash.
template <class M, class = void>
struct PDB_LAYOUT_TYPE {
    using type = M;
};
template <class M>
struct PDB_LAYOUT_TYPE<M, std::void_t<typename M::pdb_layout_type>> {
    using type = typename M::pdb_layout_type;
};

template <class M>
unsigned pdb_hash_type_step(unsigned h) {
    return pdb_type_id_hash(h, typeid(typename PDB_LAYOUT_TYPE<M>::type));
}
template <class P>
unsigned pdb_hash_pointer_step(unsigned h) {
    return pdb_type_id_hash(h, typeid(P)) * PDB_HASH_PRIME;
}

// ---- member kinds ----------------------------------------------------------
// Each kind moves a member of that kind (xfer), continues the layout hash
// over the member's declared type M (hash) and tells the fewest bytes a value
// of the kind takes in an archive (min_bytes), with which counts read are
// checked before anything is allocated. A kind whose values are their own
// bytes (RAW_BYTES of them, no check on reading) lets runs of them be moved
// at once (see PDB_K_IS_RAW). Releasing a failed read only empties
// pointers: the scalar kinds never touch their member then, since a member not
// yet read may hold any bytes.

// The layout part of most kinds: the member's declared type continues the
// hash, and a value takes at least four bytes (an integer, a length or a
// count). A kind derives from it and declares its own min_bytes where a value
// takes more or fewer.
struct PDB_K_BY_TYPE {
    template <class M>
    static unsigned hash(unsigned h) {
        return pdb_hash_type_step<M>(h);
    }
    template <class M>
    static unsigned min_bytes() {
        return 4;
    }
};

// The layout part of the pointer kinds: the class pointed to continues the
// hash, and a value is a reference of four bytes.
struct PDB_K_BY_POINTEE {
    template <class M>
    static unsigned hash(unsigned h) {
        return pdb_hash_pointer_step<typename std::remove_cv<typename std::remove_pointer<M>::type>::type>(h);
    }
    template <class M>
    static unsigned min_bytes() {
        return 4;
    }
};

template <unsigned SIZE>
struct PDB_K_PRIMITIVE {
    static constexpr unsigned RAW_BYTES = 0;
    template <class M>
    static unsigned hash(unsigned h) {
        static_assert(sizeof(M) == SIZE, "member size does not match its kind");
        return pdb_hash_size_step(h, SIZE);
    }
    template <class M>
    static unsigned min_bytes() {
        return SIZE;
    }
};

struct PDB_K_BOOL : PDB_K_PRIMITIVE<1> {
    static void xfer(PDB_SEGMENT& s, bool& m) {
        if (!s.is_releasing()) m = s.move_bool(m);
    }
};
// A bool moved through its address (values of a lite hash).
struct PDB_K_BOOL_PTR : PDB_K_PRIMITIVE<1> {
    static void xfer(PDB_SEGMENT& s, bool& m) {
        if (!s.is_releasing()) s.move_bool_ptr(&m);
    }
};
struct PDB_K_U8 : PDB_K_PRIMITIVE<1> {
    static constexpr unsigned RAW_BYTES = 1;
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        static_assert(sizeof(M) == 1, "u8 member");
        if (s.is_releasing()) return;
        m = static_cast<M>(s.move_uchar(static_cast<unsigned char>(m)));
    }
};
struct PDB_K_I16 : PDB_K_PRIMITIVE<2> {
    static constexpr unsigned RAW_BYTES = 2;
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        static_assert(sizeof(M) == 2, "16-bit member");
        if (s.is_releasing()) return;
        m = static_cast<M>(s.move_short(static_cast<short>(m)));
    }
};
struct PDB_K_I32 : PDB_K_PRIMITIVE<4> {
    static constexpr unsigned RAW_BYTES = 4;
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        static_assert(sizeof(M) == 4 && std::is_integral<M>::value, "32-bit integer member");
        if (s.is_releasing()) return;
        m = static_cast<M>(s.move_int(static_cast<int>(m)));
    }
};
struct PDB_K_U64 : PDB_K_PRIMITIVE<8> {
    static constexpr unsigned RAW_BYTES = 8;
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        static_assert(sizeof(M) == 8 && std::is_integral<M>::value, "64-bit integer member");
        if (s.is_releasing()) return;
        m = static_cast<M>(s.move_uint64(static_cast<std::uint64_t>(m)));
    }
};
struct PDB_K_FLOAT : PDB_K_PRIMITIVE<4> {
    static constexpr unsigned RAW_BYTES = 4;
    static void xfer(PDB_SEGMENT& s, float& m) {
        if (!s.is_releasing()) m = s.move_float(m);
    }
};
struct PDB_K_DOUBLE : PDB_K_PRIMITIVE<8> {
    static constexpr unsigned RAW_BYTES = 8;
    static void xfer(PDB_SEGMENT& s, double& m) {
        if (!s.is_releasing()) m = s.move_double(m);
    }
};

// Whether values of type E moved as kind K are their own bytes: an
// arithmetic type other than bool, of the kind's size. A run of them moves
// as one block of bytes (same bytes as one by one).
template <class K, class E, class = void>
struct PDB_K_IS_RAW : std::false_type {};
template <class K, class E>
struct PDB_K_IS_RAW<K, E, typename std::enable_if<(K::RAW_BYTES > 0)>::type>
    : std::integral_constant<bool, std::is_arithmetic<E>::value && !std::is_same<E, bool>::value &&
                                       sizeof(E) == K::RAW_BYTES> {};

// The values an enumeration member may take in an archive. An enumeration
// with a fixed underlying type may hold every value of that type; one without
// (where any other value is undefined) names its first and last enumerator by
// specialising PDB_ENUM_RANGE next to its definition.
template <class E, class = void>
struct PDB_ENUM_HAS_FIXED_TYPE : std::false_type {};
template <class E>
struct PDB_ENUM_HAS_FIXED_TYPE<E, decltype(void(E{std::declval<typename std::underlying_type<E>::type>()}))>
    : std::true_type {};

template <class E>
struct PDB_ENUM_RANGE {
    static_assert(PDB_ENUM_HAS_FIXED_TYPE<E>::value,
                  "an enumeration without a fixed underlying type needs a PDB_ENUM_RANGE specialisation");
    using U = typename std::underlying_type<E>::type;
    static constexpr long long first = static_cast<long long>(std::numeric_limits<U>::min());
    static constexpr long long last = static_cast<long long>(std::numeric_limits<U>::max());
};

// An enumeration, moved as a 32-bit integer through its underlying type, so
// that no value is ever loaded as the enumeration before it is checked.
// Reading refuses a value outside PDB_ENUM_RANGE; releasing leaves it alone.
struct PDB_K_ENUM : PDB_K_BY_TYPE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        static_assert(std::is_enum<M>::value && sizeof(M) <= 4, "enumeration member");
        if (s.is_releasing()) return;
        using U = typename std::underlying_type<M>::type;
        U raw;
        std::memcpy(&raw, &m, sizeof raw);
        const int v = s.move_enum(static_cast<int>(raw));
        if (!s.is_reading()) return;
        // The 32 bits as the type holds them: unsigned where it has values
        // beyond those of int.
        const long long value =
            PDB_ENUM_RANGE<M>::last > INT_MAX ? static_cast<long long>(static_cast<unsigned>(v)) : v;
        if (value < PDB_ENUM_RANGE<M>::first || value > PDB_ENUM_RANGE<M>::last)
            s.fail("Enumeration value %lld is outside the range %lld..%lld of its type", value,
                   PDB_ENUM_RANGE<M>::first, PDB_ENUM_RANGE<M>::last);
        raw = static_cast<U>(value);
        std::memcpy(&m, &raw, sizeof raw);
    }
};

// A standard string: its length as 32 bits, then its characters.
struct PDB_K_STRING : PDB_K_BY_TYPE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        if (s.is_releasing()) return;
        if (s.is_reading()) {
            // In place, the length and the characters at once where they are
            // all there.
            std::uint32_t length;
            if (s.peek_count(length)) {
                if (const unsigned char* p = s.take_run(4 + static_cast<std::size_t>(length))) {
                    // (Emptied and appended: cheaper than assign, which allows
                    // for characters of its own.)
                    m.clear();
                    if (length) m.append(reinterpret_cast<const char*>(p + 4), length);
                    return;
                }
            }
            unsigned n = s.move_length(0);
            if (n == 0) {
                m.clear();
                return;
            }
            m.resize(n);
            if (n) s.xfer_chars(&m[0], n);
        } else {
            if (m.size() > 0xFFFFFFFFull) pdb_internal_error("stsize <= UINT_MAX");
            unsigned n = static_cast<unsigned>(m.size());
            if (s.put_counted_bytes(n, m.data(), n)) return;
            s.move_length(n);
            if (n) s.xfer_chars(&m[0], n);
        }
    }
};

// Pointers to an object of a registered class T: a reference (PDB_K_PTR),
// the one owner of the object (PDB_K_OWN), or the owner that must hold an
// object (PDB_K_BODY, a facade's body).
template <class T, bool OWNING, bool REQUIRED>
struct PDB_K_POINTER : PDB_K_BY_POINTEE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        static_assert(std::is_pointer<M>::value, "pointer member");
        void* p = const_cast<void*>(static_cast<const void*>(m));
        s.move_pointer<OWNING, REQUIRED>(p, T::s_base_thunk.m_object_info);
        m = static_cast<M>(p);
    }
};
template <class T>
using PDB_K_PTR = PDB_K_POINTER<T, false, false>;
// Whether kind K is a reference (PDB_K_PTR), whose runs a reader takes in
// place (PDB_SEGMENT::take_references_in_place).
template <class K>
struct PDB_K_IS_REFERENCE : std::false_type {};
template <class T>
struct PDB_K_IS_REFERENCE<PDB_K_POINTER<T, false, false>> : std::true_type {
    static PDB_OBJECT_INFO* object_info() { return T::s_base_thunk.m_object_info; }
};
template <class T>
using PDB_K_OWN = PDB_K_POINTER<T, true, false>;
template <class T>
using PDB_K_BODY = PDB_K_POINTER<T, true, true>;

// Pointers to a member of the polymorphic family rooted at R.
template <class R, bool OWNING>
struct PDB_K_VIRTUAL_POINTER : PDB_K_BY_POINTEE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        static_assert(std::is_pointer<M>::value, "pointer member");
        using P = typename std::remove_cv<typename std::remove_pointer<M>::type>::type;
        PDB_VIRTUAL_OBJECT_BASE* b = const_cast<P*>(m);
        s.m_owning = OWNING;
        s.m_required = false;
        s.xfer_virtual_pointer(b, static_cast<PDB_VIRTUAL_OBJECT_INFO*>(R::s_base_thunk.m_object_info));
        s.m_owning = false;
        if (s.is_releasing()) {
            if (!b) m = nullptr;  // emptied; otherwise never looked at
            return;
        }
        if (s.is_reading()) {
            P* typed = b ? dynamic_cast<P*>(b) : nullptr;
            if (b && !typed) s.fail("An object of the family is not of the member's class");
            m = typed;
        }
    }
};
template <class R>
using PDB_K_VPTR = PDB_K_VIRTUAL_POINTER<R, false>;
template <class R>
using PDB_K_VOWN = PDB_K_VIRTUAL_POINTER<R, true>;

// An embedded object of a registered class (or of an outside class with its
// own transfer), moved by its own transfer function.
struct PDB_K_OBJ : PDB_K_BY_TYPE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        PDB_SEGMENT_TEMPLATE<typename M::pdb_seg_base> t(s);
        m << t;
    }
    template <class M>
    static unsigned min_bytes() {
        return M::pdb_min_bytes();
    }
};

// A member that keeps a fixed array in a form of its own (most slots empty)
// names the array as `pdb_array_type` and gives it out and takes it back
// (pdb_array_out, pdb_array_in): it moves, and hashes, as that array. A
// table of references also takes a reader's slots one by one in slot order
// (pdb_array_in_begin empties it, pdb_array_in_slot sets a slot).
template <class M, class = void>
struct PDB_ARRAY_OF {
    using type = M;
};
template <class M>
struct PDB_ARRAY_OF<M, std::void_t<typename M::pdb_array_type>> {
    using type = typename M::pdb_array_type;
};

// A fixed array of elements of kind K, in index order.
template <class K>
struct PDB_K_ARRAY {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        if constexpr (!std::is_array<M>::value) {
            // Otherwise the array on the stack: the references of a read
            // resolve at once (an archive names only objects read before),
            // so none keeps the address of a slot.
            using A = typename PDB_ARRAY_OF<M>::type;
            std::size_t first = 0;
            if constexpr (PDB_K_IS_REFERENCE<K>::value) {
                // A reader takes the set slots in place, straight into the
                // table; from a slot it does not take on, the array goes
                // the general way.
                if (s.is_reading() && !s.is_releasing()) {
                    m.pdb_array_in_begin();
                    first = s.take_set_references_in_place(
                        std::extent<A>::value, PDB_K_IS_REFERENCE<K>::object_info(),
                        [&m](std::size_t slot, void* object) { m.pdb_array_in_slot(slot, object); });
                    if (first == std::extent<A>::value) return;
                }
            }
            A a;
            m.pdb_array_out(a);
            xfer_array(s, a, first);
            if (s.is_reading() || s.is_releasing()) m.pdb_array_in(a);
        } else {
            xfer_array(s, m);
        }
    }
    // The array from element `first` on (a reader has taken those before).
    template <class M>
    static void xfer_array(PDB_SEGMENT& s, M& m, std::size_t first = 0) {
        static_assert(std::is_array<M>::value, "array member");
        using E = typename std::remove_extent<M>::type;
        if constexpr (PDB_K_IS_RAW<K, E>::value) {
            if (!s.is_releasing() && s.move_bytes(&m[0], sizeof(M))) return;
        }
        PDB_DISTANCE_SCOPE keep(s);
        if constexpr (PDB_K_IS_REFERENCE<K>::value) {
            // A table of references, most of them null (slots by an
            // enumeration): the runs a reader resolves in place are taken at
            // once, each other element one by one as below.
            if (!s.is_releasing()) {
                constexpr std::size_t n = std::extent<M>::value;
                std::size_t i = first + s.take_references_in_place(m + first, n - first, PDB_K_IS_REFERENCE<K>::object_info());
                while (i < n) {
                    if (i >= 1) s.m_ref_distance = -static_cast<std::ptrdiff_t>(sizeof(E));
                    K::xfer(s, m[i]);
                    ++i;
                    i += s.take_references_in_place(m + i, n - i, PDB_K_IS_REFERENCE<K>::object_info());
                }
                return;
            }
        }
        for (std::size_t i = 0; i < std::extent<M>::value; ++i) {
            if (i == 1) s.m_ref_distance = -static_cast<std::ptrdiff_t>(sizeof(E));
            K::xfer(s, m[i]);
        }
    }
    template <class M>
    static unsigned hash(unsigned h) {
        using A = typename PDB_ARRAY_OF<M>::type;
        using E = typename std::remove_extent<A>::type;
        h = K::template hash<E>(h);
        return (h ^ (26214u ^ static_cast<unsigned>(std::extent<A>::value))) * PDB_HASH_PRIME;
    }
    template <class M>
    static unsigned min_bytes() {
        using A = typename PDB_ARRAY_OF<M>::type;
        using E = typename std::remove_extent<A>::type;
        return static_cast<unsigned>(std::extent<A>::value) * K::template min_bytes<E>();
    }
};

// Whether a member of type M moved as kind K is its own bytes: a value, or
// a fixed array of values, that PDB_K_IS_RAW lets move as one block.
template <class K, class M>
struct PDB_K_RAW_MEMBER : PDB_K_IS_RAW<K, M> {};
template <class K, class E, std::size_t N>
struct PDB_K_RAW_MEMBER<PDB_K_ARRAY<K>, E[N]> : PDB_K_RAW_MEMBER<K, E> {};

// One member of a run (see PDB_K_RUN): its bytes in the stream, whether
// the value there may be taken, and its take. A member of its own bytes is
// taken as it is; an enumeration is a 32-bit value taken only when it is
// within its range (PDB_K_ENUM's check: a value outside is left to PDB_K_ENUM,
// which refuses it).
template <class K, class M>
struct PDB_K_RUN_MEMBER : PDB_K_RAW_MEMBER<K, M> {
    static constexpr std::size_t BYTES = sizeof(M);
    static bool fits(const unsigned char*) { return true; }
    static void put(M& m, const unsigned char* p) { std::memcpy(static_cast<void*>(&m), p, sizeof(M)); }
};
template <class M>
struct PDB_K_RUN_MEMBER<PDB_K_ENUM, M> : std::integral_constant<bool, std::is_enum<M>::value && sizeof(M) <= 4> {
    static constexpr std::size_t BYTES = 4;
    static long long value_at(const unsigned char* p) {
        int v;
        std::memcpy(&v, p, 4);
        return PDB_ENUM_RANGE<M>::last > INT_MAX ? static_cast<long long>(static_cast<unsigned>(v)) : v;
    }
    static bool fits(const unsigned char* p) {
        const long long value = value_at(p);
        return value >= PDB_ENUM_RANGE<M>::first && value <= PDB_ENUM_RANGE<M>::last;
    }
    static void put(M& m, const unsigned char* p) {
        using U = typename std::underlying_type<M>::type;
        const U raw = static_cast<U>(value_at(p));
        std::memcpy(&m, &raw, sizeof raw);
    }
};

// A run of members of the fixed-size kinds and enumerations KS (one kind
// per member, in order). Reading in place, when every member is its own
// bytes or an enumeration, the run's bytes are all there and every
// enumeration is within its range, take() reads them at once (the same
// values as one by one); false, with nothing taken, anywhere else: the
// members are then moved one by one (and what is refused is reported so).
template <class... KS>
struct PDB_K_RUN {
    template <class... MS>
    static bool take(PDB_SEGMENT& s, MS&... m) {
        static_assert(sizeof...(KS) == sizeof...(MS), "one kind per member");
        if constexpr ((PDB_K_RUN_MEMBER<KS, MS>::value && ...)) {
            constexpr std::size_t bytes = (PDB_K_RUN_MEMBER<KS, MS>::BYTES + ...);
            const unsigned char* p = s.peek_run(bytes);
            if (!p) return false;
            const unsigned char* q = p;
            bool fit = true;
            ((fit = fit && PDB_K_RUN_MEMBER<KS, MS>::fits(q), q += PDB_K_RUN_MEMBER<KS, MS>::BYTES), ...);
            if (!fit) return false;
            s.take_run(bytes);
            ((PDB_K_RUN_MEMBER<KS, MS>::put(m, p), p += PDB_K_RUN_MEMBER<KS, MS>::BYTES), ...);
            return true;
        } else {
            (void)s;
            ((void)m, ...);
            return false;
        }
    }
};

// ---- registration and root functions ---------------------------------------

// Registers T with its generated callbacks.
template <class T>
void pdb_register_class() {
    T::pdb_register();
}

// Root functions: move the root pointer of an archive as the member "ptr",
// the one owner of the root object.
template <class P>
void pdb_begin_root_member(PDB_SEGMENT& s) {
    static const PDB_MEMBER_DESC desc = {&typeid(P), sizeof(P), __LINE__};
    s.m_module_tag = VX_MODULE_TAG;
    s.m_source_file = "h/pdb_sys";
    s.set_member("ptr", __LINE__, &desc);
    s.m_owning = true;
    s.m_required = false;
}

template <class T>
void pdb_root_ptr_fn(PDB_SEGMENT& s, void*& root) {
    pdb_begin_root_member<T*>(s);
    s.xfer_pointer(root, T::s_base_thunk.m_object_info);
    s.m_owning = false;
}

template <class R>
void pdb_virtual_root_ptr_fn(PDB_SEGMENT& s, void*& root) {
    pdb_begin_root_member<R*>(s);
    R* typed = static_cast<R*>(root);
    PDB_VIRTUAL_OBJECT_BASE* b = typed;
    s.xfer_virtual_pointer(b, static_cast<PDB_VIRTUAL_OBJECT_INFO*>(R::s_base_thunk.m_object_info));
    s.m_owning = false;
    if (s.is_reading()) {
        typed = b ? dynamic_cast<R*>(b) : nullptr;
        if (b && !typed) s.fail("The root object is not of the family's class");
        root = typed;
    }
}

// Typed forms of pdb_read_ptr and pdb_write_ptr for a root of class T moved
// by the root function fn.
template <class T>
bool pdb_read_typed_root(PDB_SEGMENT_READER& reader, PDB_ROOT_FN fn, T*& root) {
    void* p = nullptr;
    bool ok = pdb_read_ptr(reader, fn, p);
    root = static_cast<T*>(p);
    return ok;
}
template <class T>
bool pdb_write_typed_root(PDB_SEGMENT_WRITER& writer, PDB_ROOT_FN fn, T* root, int level, CLW_COMPRESSION_TYPE type) {
    void* p = root;
    return pdb_write_ptr(writer, fn, p, level, type);
}

// The root of class T, or of the polymorphic family rooted at R.
template <class T>
bool pdb_read_root(PDB_SEGMENT_READER& reader, T*& root) {
    return pdb_read_typed_root(reader, &pdb_root_ptr_fn<T>, root);
}
template <class T>
bool pdb_write_root(PDB_SEGMENT_WRITER& writer, T* root, int level, CLW_COMPRESSION_TYPE type) {
    return pdb_write_typed_root(writer, &pdb_root_ptr_fn<T>, root, level, type);
}
template <class R>
bool pdb_read_virtual_root(PDB_SEGMENT_READER& reader, R*& root) {
    return pdb_read_typed_root(reader, &pdb_virtual_root_ptr_fn<R>, root);
}
template <class R>
bool pdb_write_virtual_root(PDB_SEGMENT_WRITER& writer, R* root, int level, CLW_COMPRESSION_TYPE type) {
    return pdb_write_typed_root(writer, &pdb_virtual_root_ptr_fn<R>, root, level, type);
}
