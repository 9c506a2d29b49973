// Container kinds of the generated persistence scheme: vectors and lists,
// keyed collections (standard maps and the in-house hashes), pairs, bit
// vectors and owned pointers to containers.
//
// A keyed container type C is moved through PDB_KEYED_TRAITS<C>; a bit
// vector type through PDB_BOOL_VECTOR_TRAITS<V>. A container not known here
// is made persistent by specialising its traits next to its definition; the
// in-house VTL_HASH and VTL_BOOL_VECTOR have theirs in pdb_vtl_sys.h.
#pragma once

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pdb_sys.h"

// Moves the element count of a collection and checks the scheme's limits:
// a count that does not fit in 32 bits, and a count of PDB_MAX_COLLECTION_SIZE
// or more, end the transfer.
inline unsigned pdb_move_collection_count(PDB_SEGMENT& s, std::size_t size) {
    if (!s.is_reading() && static_cast<unsigned long long>(size) > UINT_MAX) pdb_internal_error("stsize <= UINT_MAX");
    unsigned n = s.move_count(static_cast<unsigned>(size));
    if (n >= PDB_MAX_COLLECTION_SIZE) pdb_internal_error("size < PDB_MAX_COLLECTION_SIZE");
    return n;
}

// The same, and reading also checks that the elements fit in what remains of
// the segment (each takes at least min_bytes).
inline unsigned pdb_collection_count(PDB_SEGMENT& s, std::size_t size, unsigned min_bytes) {
    unsigned n = pdb_move_collection_count(s, size);
    s.require_bytes(static_cast<std::uint64_t>(n) * std::max(min_bytes, 1u));
    return n;
}

// What the collection kinds leave behind of an empty collection read (its
// elements begun and ended), when they take its count of 0 at once.
// (stl_begin then stl_end: the index of the level below the current depth
// is reset; the depth, never negative, is the same afterwards.)
inline void pdb_empty_collection(PDB_SEGMENT& s) {
    const int depth = s.m_depth;
    if (depth >= 0 && depth < PDB_SEGMENT::MAX_DEPTH) s.m_element_index[depth] = -1;
}

// A vector of values that are their own bytes moves them as one block.
template <class K, class M>
struct PDB_SEQUENCE_BLOCK {
    static bool take(PDB_SEGMENT&, M&) { return false; }
    static bool xfer(PDB_SEGMENT&, M&, unsigned) { return false; }
};
template <class K, class E, class A>
struct PDB_SEQUENCE_BLOCK<K, std::vector<E, A>> {
    // Reading in place: the count and the n elements at once where they are
    // all there (the same as the general path, elements begun and ended);
    // false with nothing taken otherwise.
    static bool take(PDB_SEGMENT& s, std::vector<E, A>& m) {
        if constexpr (PDB_K_IS_RAW<K, E>::value) {
            std::uint32_t n;
            if (!s.peek_count(n) || n >= PDB_MAX_COLLECTION_SIZE) return false;
            const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(E);
            const unsigned char* p = s.take_run(4 + bytes);
            if (!p) return false;
            m.clear();
            m.resize(n);
            if (n) std::memcpy(m.data(), p + 4, bytes);
            pdb_empty_collection(s);
            return true;
        } else {
            (void)s;
            (void)m;
            return false;
        }
    }
    // Writing: moves the elements as one block; false when the segment
    // moves them one by one (and on reading, which take() does at once).
    static bool xfer(PDB_SEGMENT& s, std::vector<E, A>& m, unsigned n) {
        (void)n;
        if constexpr (PDB_K_IS_RAW<K, E>::value) {
            if (s.is_reading()) return false;
            return s.move_bytes(m.data(), m.size() * sizeof(E));
        } else {
            (void)s;
            (void)m;
            (void)n;
            return false;
        }
    }
};

// vector and list: the count, then each element as its kind.
template <class K>
struct PDB_K_SEQUENCE : PDB_K_BY_TYPE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        using E = typename M::value_type;
        if (s.is_releasing()) {
            for (E& e : m) K::xfer(s, e);
            return;
        }
        if (s.take_empty_count()) {
            // Read empty: the same as the general path for a count of 0.
            m.clear();
            pdb_empty_collection(s);
            return;
        }
        if (PDB_SEQUENCE_BLOCK<K, M>::take(s, m)) return;
        unsigned n = pdb_collection_count(s, m.size(), K::template min_bytes<E>());
        PDB_DISTANCE_SCOPE keep(s);
        s.stl_begin();
        if (s.is_reading()) m.clear();
        if (PDB_SEQUENCE_BLOCK<K, M>::xfer(s, m, n)) {
            s.stl_end();
            return;
        }
        if (s.is_reading()) m.resize(n);
        bool first = true;
        for (auto it = m.begin(); it != m.end(); ++it) {
            E& e = *it;
            if constexpr (std::is_pointer<E>::value) {
                // (Writing: the next element's slot of the object table is fetched ahead.)
                auto next = std::next(it);
                if (next != m.end()) s.prefetch_object(*next);
            }
            s.m_ref_distance = first ? pdb_address_distance(&e, PDB_SEGMENT::neutral_item())
                                     : -static_cast<std::ptrdiff_t>(sizeof(E));
            first = false;
            pdb_next_element(s);
            K::xfer(s, e);
        }
        s.stl_end();
    }
};
template <class K>
using PDB_K_VECTOR = PDB_K_SEQUENCE<K>;
template <class K>
using PDB_K_LIST = PDB_K_SEQUENCE<K>;

// set and hash set: the count, then each key as its kind; reading empties the
// set and inserts each key read.
template <class K>
struct PDB_K_SET : PDB_K_BY_TYPE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        using E = typename M::value_type;
        if (s.is_releasing()) return;
        unsigned n = pdb_collection_count(s, m.size(), K::template min_bytes<E>());
        PDB_DISTANCE_SCOPE keep(s);
        s.stl_begin();
        if (s.is_reading()) {
            m.clear();
            for (unsigned i = 0; i < n; ++i) {
                pdb_next_element(s);
                E e{};
                s.m_ref_distance = pdb_address_distance(&e, PDB_SEGMENT::neutral_item());
                K::xfer(s, e);
                m.insert(e);
            }
        } else {
            for (const E& k : m) {
                pdb_next_element(s);
                E e(k);
                s.m_ref_distance = pdb_address_distance(&k, PDB_SEGMENT::neutral_item());
                K::xfer(s, e);
            }
        }
        s.stl_end();
    }
};

// ---- keyed collections -----------------------------------------------------

// What the keyed kind needs of a container: key and value types, size, an
// emptying that prepares for n entries, find-or-insert of a key, and a walk
// over the entries in the container's own order.
template <class C, class = void>
struct PDB_KEYED_TRAITS;

// The traits most containers share: C maps K to V, tells its size(), empties
// by clear() (and, where RESERVE, is then sized for the count by reserve(n))
// and finds or inserts a key by operator[].
template <class C, class K, class V, bool RESERVE>
struct PDB_KEYED_TRAITS_COMMON {
    using key_type = K;
    using mapped_type = V;
    static std::size_t size(const C& c) { return c.size(); }
    static void reset(C& c, unsigned n) {
        c.clear();
        if constexpr (RESERVE)
            c.reserve(n);
        else
            (void)n;
    }
    // The key read is moved into the container (a string's characters are
    // not copied again).
    static V& find_or_insert(C& c, K&& k) { return c[std::move(k)]; }
};

// The standard keyed containers walk their (key, value) pairs.
template <class C, class K, class V, bool RESERVE>
struct PDB_STD_KEYED_TRAITS : PDB_KEYED_TRAITS_COMMON<C, K, V, RESERVE> {
    template <class F>
    static void for_each(C& c, F f) {
        for (auto& e : c) f(e.first, e.second);
    }
};

// A map is written in its own order: each key read is inserted with the end
// as its hint, which takes constant time for keys in that order.
template <class K, class V, class CMP, class A>
struct PDB_KEYED_TRAITS<std::map<K, V, CMP, A>> : PDB_STD_KEYED_TRAITS<std::map<K, V, CMP, A>, K, V, false> {
    static V& find_or_insert(std::map<K, V, CMP, A>& c, K&& k) { return c.try_emplace(c.end(), std::move(k))->second; }
};

template <class K, class V, class H, class EQ, class A>
struct PDB_KEYED_TRAITS<std::unordered_map<K, V, H, EQ, A>>
    : PDB_STD_KEYED_TRAITS<std::unordered_map<K, V, H, EQ, A>, K, V, true> {};

// A multimap inserts every entry read after those of an equal key, so equal
// keys keep the order in which they were written.
template <class K, class V, class CMP, class A>
struct PDB_KEYED_TRAITS<std::multimap<K, V, CMP, A>>
    : PDB_STD_KEYED_TRAITS<std::multimap<K, V, CMP, A>, K, V, false> {
    static V& find_or_insert(std::multimap<K, V, CMP, A>& c, K&& k) {
        return c.emplace_hint(c.end(), std::move(k), V())->second;
    }
};

// Whether the traits' for_each fetches the writer's table slots of the
// entries ahead on its own (a static constexpr bool prefetches_ahead): the
// keyed kind then leaves that to it.
template <class T, class = void>
struct PDB_KEYED_PREFETCHES_AHEAD : std::false_type {};
template <class T>
struct PDB_KEYED_PREFETCHES_AHEAD<T, std::void_t<decltype(T::prefetches_ahead)>>
    : std::integral_constant<bool, T::prefetches_ahead> {};

// Whether the traits take a block of n raw entries at once (a static
// take_block(C&, const unsigned char*, unsigned n)): the keyed kind then
// hands them the block instead of inserting entry by entry.
template <class T, class C, class = void>
struct PDB_KEYED_TAKES_BLOCK : std::false_type {};
template <class T, class C>
struct PDB_KEYED_TAKES_BLOCK<
    T, C, std::void_t<decltype(T::take_block(std::declval<C&>(), std::declval<const unsigned char*>(), 0u))>>
    : std::true_type {};

// Whether the traits read a run of entries in two passes (a static
// constexpr bool reads_in_batches): the keys and values of a run are read
// into temporaries first, the entries looked up and inserted after. The
// lookups of a run are independent of one another, so the processor waits
// on the table's memory for them together rather than once per entry.
template <class T, class = void>
struct PDB_KEYED_READS_IN_BATCHES : std::false_type {};
template <class T>
struct PDB_KEYED_READS_IN_BATCHES<T, std::void_t<decltype(T::reads_in_batches)>>
    : std::integral_constant<bool, T::reads_in_batches> {};

// Whether a member of kind K and type M holds nothing that a failed read
// must release (no pointer, no object of the archive): its own bytes, a bool,
// or a vector of such bytes. Only such values are read into a temporary
// before their entry exists.
template <class K, class M>
struct PDB_K_HOLDS_NO_OBJECT : PDB_K_RAW_MEMBER<K, M> {};
template <>
struct PDB_K_HOLDS_NO_OBJECT<PDB_K_BOOL, bool> : std::true_type {};
template <class K, class E, class A>
struct PDB_K_HOLDS_NO_OBJECT<PDB_K_SEQUENCE<K>, std::vector<E, A>> : PDB_K_IS_RAW<K, E> {};

// Whether kind K owns the object a value refers to (own, body, vown).
template <class K>
struct PDB_K_OWNS : std::false_type {};
template <class T, bool REQUIRED>
struct PDB_K_OWNS<PDB_K_POINTER<T, true, REQUIRED>> : std::true_type {};
template <class R>
struct PDB_K_OWNS<PDB_K_VIRTUAL_POINTER<R, true>> : std::true_type {};

// Keyed collection: the count, then per entry the key (kind KK) and the value
// (kind VK). Reading empties the container, reads each key into a temporary,
// finds or inserts it (moving the temporary in) and moves the value in place;
// a key repeated where the values own objects refuses the archive.
template <class KK, class VK>
struct PDB_K_KEYED : PDB_K_BY_TYPE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        using T = PDB_KEYED_TRAITS<M>;
        using KT = typename T::key_type;
        using VT = typename T::mapped_type;
        if (s.is_releasing()) {
            T::for_each(m, [&](const KT&, VT& value) { VK::xfer(s, value); });
            return;
        }
        if (s.take_empty_count()) {
            // Read empty: the same as the general path for a count of 0.
            T::reset(m, 0);
            pdb_empty_collection(s);
            return;
        }
        unsigned n = pdb_collection_count(s, T::size(m), KK::template min_bytes<KT>() + VK::template min_bytes<VT>());
        PDB_DISTANCE_SCOPE keep(s);
        s.stl_begin();
        const void* previous = PDB_SEGMENT::neutral_item();
        if (s.is_reading()) {
            T::reset(m, n);
            // Keys and values that are their own bytes are taken as one block
            // where the segment reads in place (the count has been checked
            // against the bytes that remain, and such a value's fewest bytes
            // are its size).
            const unsigned char* block = nullptr;
            if constexpr (PDB_K_RAW_MEMBER<KK, KT>::value && PDB_K_RAW_MEMBER<VK, VT>::value)
                block = s.take_run(static_cast<std::size_t>(n) * (sizeof(KT) + sizeof(VT)));
            if constexpr (PDB_KEYED_TAKES_BLOCK<T, M>::value) {
                if (block) {
                    T::take_block(m, block, n);
                    s.stl_end();
                    return;
                }
            }
            if constexpr (PDB_KEYED_READS_IN_BATCHES<T>::value && !std::is_pointer<KT>::value &&
                          PDB_K_HOLDS_NO_OBJECT<VK, VT>::value) {
                if (!block) {
                    read_in_batches<T, KK, VK>(s, m, n);
                    s.stl_end();
                    return;
                }
            }
            for (unsigned i = 0; i < n; ++i) {
                pdb_next_element(s);
                KT key{};
                s.m_ref_distance = pdb_address_distance(&key, previous);
                if (block) {
                    std::memcpy(static_cast<void*>(&key), block, sizeof(KT));
                    block += sizeof(KT);
                } else {
                    KK::xfer(s, key);
                }
                const std::size_t before = PDB_K_OWNS<VK>::value ? T::size(m) : 0;
                VT& value = T::find_or_insert(m, std::move(key));
                // A key read twice would drop the object its first value
                // owns (no writer repeats a key): the archive is damaged.
                if constexpr (PDB_K_OWNS<VK>::value)
                    if (T::size(m) == before) s.fail("A keyed collection repeats a key whose value it owns");
                s.m_ref_distance = pdb_address_distance(&value, previous);
                if (block) {
                    std::memcpy(static_cast<void*>(&value), block, sizeof(VT));
                    block += sizeof(VT);
                } else {
                    VK::xfer(s, value);
                }
                previous = &value;
            }
        } else {
            auto move_entry = [&](const KT& k, VT& value) {
                pdb_next_element(s);
                KT key(k);
                s.m_ref_distance = pdb_address_distance(&k, previous);
                KK::xfer(s, key);
                s.m_ref_distance = pdb_address_distance(&value, previous);
                VK::xfer(s, value);
                previous = &value;
            };
            if constexpr ((std::is_pointer<KT>::value || std::is_pointer<VT>::value) &&
                          !PDB_KEYED_PREFETCHES_AHEAD<T>::value) {
                // Pointers are looked up in the writer's object table, in an
                // order unrelated to where they lie: each entry is moved one
                // step behind the walk, which fetches the next entry's table
                // slots meanwhile. (The walk hands the container's own entries.)
                const KT* pending_key = nullptr;
                VT* pending_value = nullptr;
                T::for_each(m, [&](const KT& k, VT& value) {
                    if constexpr (std::is_pointer<KT>::value) s.prefetch_object(k);
                    if constexpr (std::is_pointer<VT>::value) s.prefetch_object(value);
                    if (pending_key) move_entry(*pending_key, *pending_value);
                    pending_key = &k;
                    pending_value = &value;
                });
                if (pending_key) move_entry(*pending_key, *pending_value);
            } else {
                T::for_each(m, move_entry);
            }
        }
        s.stl_end();
    }

private:
    // Reads the n entries of a keyed collection whose traits read in
    // batches, a run of BATCH at a time: each key and value of the run is
    // read in stream order into a temporary, then every key of the run is
    // looked for in the container (one found is a key written twice), then
    // each entry is inserted and its value moved in. The run's lookups do not
    // depend on one another, so their waits on memory overlap; the inserts
    // then find the table's slots in cache. (The values hold nothing that a
    // failed read must release, so a run left in the temporaries by a
    // failure needs no more than their destructors.)
    template <class T, class KKIND, class VKIND, class M>
    static void read_in_batches(PDB_SEGMENT& s, M& m, unsigned n) {
        using KT = typename T::key_type;
        using VT = typename T::mapped_type;
        constexpr unsigned BATCH = 16;
        KT keys[BATCH]{};
        VT values[BATCH]{};
        const void* previous = PDB_SEGMENT::neutral_item();
        for (unsigned first = 0; first < n; first += BATCH) {
            const unsigned run = std::min(BATCH, n - first);
            for (unsigned j = 0; j < run; ++j) {
                pdb_next_element(s);
                keys[j] = KT{};
                s.m_ref_distance = pdb_address_distance(&keys[j], previous);
                KKIND::xfer(s, keys[j]);
                s.m_ref_distance = pdb_address_distance(&values[j], previous);
                VKIND::xfer(s, values[j]);
                previous = &values[j];
            }
            bool repeated = false;
            for (unsigned j = 0; j < run; ++j) repeated |= T::contains(m, keys[j]);
            if (repeated) T::refuse_repeated_key();
            for (unsigned j = 0; j < run; ++j) {
                VT& value = T::insert_new(m, std::move(keys[j]));
                using std::swap;
                swap(value, values[j]);
            }
        }
    }
};
template <class KK, class VK>
using PDB_K_MAP = PDB_K_KEYED<KK, VK>;
template <class KK, class VK>
using PDB_K_HASH = PDB_K_KEYED<KK, VK>;

// A standard pair: first, then second, under the names "p.first" and
// "p.second".
template <class KA, class KB>
struct PDB_K_PAIR : PDB_K_BY_TYPE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        const char* name = s.m_member_name;
        s.m_member_name = "p.first";
        KA::xfer(s, m.first);
        s.m_member_name = "p.second";
        KB::xfer(s, m.second);
        s.m_member_name = name;
    }
    template <class M>
    static unsigned min_bytes() {
        return KA::template min_bytes<typename M::first_type>() + KB::template min_bytes<typename M::second_type>();
    }
};

// ---- bit vectors -----------------------------------------------------------

// What the bit-vector kind needs of a bit vector type: its bit count, a
// resize to n bits (new bits clear) and its 32-bit words.
template <class V, class = void>
struct PDB_BOOL_VECTOR_TRAITS;

// The bit count as a collection size, then the (count + 31) / 32 words;
// reading clears the bits of the last word beyond the count.
struct PDB_K_BOOLVEC : PDB_K_BY_TYPE {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        using T = PDB_BOOL_VECTOR_TRAITS<M>;
        if (s.is_releasing()) return;
        // In place, the count and the words at once where they are all there
        // (the same as the general path below).
        std::uint32_t count;
        if (s.peek_count(count) && count < PDB_MAX_COLLECTION_SIZE) {
            const std::size_t bytes = (static_cast<std::size_t>(count) + 31) / 32 * 4;
            if (const unsigned char* p = s.take_run(4 + bytes)) {
                T::resize(m, count);
                if (bytes) {
                    unsigned* w = T::words(m);
                    std::memcpy(w, p + 4, bytes);
                    if ((count % 32) != 0) w[bytes / 4 - 1] &= (1u << (count % 32)) - 1u;
                }
                pdb_empty_collection(s);
                return;
            }
        }
        // Writing in place, the same at once.
        if (!s.is_reading()) {
            const std::size_t bits = T::bit_count(m);
            if (bits < PDB_MAX_COLLECTION_SIZE &&
                s.put_counted_bytes(static_cast<std::uint32_t>(bits), T::words(m), (bits + 31) / 32 * 4)) {
                pdb_empty_collection(s);
                return;
            }
        }
        unsigned n = pdb_move_collection_count(s, T::bit_count(m));
        unsigned words = static_cast<unsigned>((static_cast<std::uint64_t>(n) + 31) / 32);
        s.require_bytes(static_cast<std::uint64_t>(words) * 4);
        PDB_DISTANCE_SCOPE keep(s);
        s.stl_begin();
        if (s.is_reading()) T::resize(m, n);
        unsigned* w = T::words(m);
        // The words move as one block where the segment allows it.
        if (!words || !s.move_bytes(w, static_cast<std::size_t>(words) * 4)) {
            for (unsigned i = 0; i < words; ++i) {
                pdb_next_element(s);
                w[i] = static_cast<unsigned>(s.xfer_int(static_cast<int>(w[i])));
            }
        }
        if (s.is_reading() && (n % 32) != 0) w[words - 1] &= (1u << (n % 32)) - 1u;
        s.stl_end();
    }
};

// ---- owned pointers to containers ------------------------------------------

// One presence byte (1 or 0), then the container as kind CK. Reading builds a
// new container when the byte is 1, then deletes the one the member held.
// (Releasing a failed read visits the container in place.)
template <class CK>
struct PDB_K_OWNED {
    template <class M>
    static void xfer(PDB_SEGMENT& s, M& m) {
        static_assert(std::is_pointer<M>::value, "owned container member");
        using C = typename std::remove_pointer<M>::type;
        if (s.is_releasing()) {
            if (m) CK::xfer(s, *m);
            return;
        }
        if (s.is_reading()) {
            unsigned char flag = s.read_flag();
            std::unique_ptr<C> fresh;
            if (flag) {
                fresh.reset(new C());
                CK::xfer(s, *fresh);
            }
            delete m;
            m = fresh.release();
        } else {
            s.write_flag(m ? 1 : 0);
            if (m) CK::xfer(s, *m);
        }
    }
    template <class M>
    static unsigned hash(unsigned h) {
        return pdb_hash_pointer_step<typename std::remove_pointer<M>::type>(h);
    }
    template <class M>
    static unsigned min_bytes() {
        return 1;
    }
};
