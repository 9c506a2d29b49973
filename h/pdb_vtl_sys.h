// The in-house containers as persisted collections: VTL_HASH as a keyed
// collection (walked bucket by bucket, each chain from its head; reading
// sizes the hash for the count by its own reserve), VTL_HASH_LITE likewise
// and VTL_BOOL_VECTOR as a bit vector.
#pragma once

#include "pdb_stl_sys.h"
#include "vtl_bool_vector_sys.h"
#include "vtl_hash_lite_sys.h"
#include "vtl_hash_sys.h"

template <class K, class V, class OPS>
struct PDB_KEYED_TRAITS<VTL_HASH<K, V, OPS>> : PDB_KEYED_TRAITS_COMMON<VTL_HASH<K, V, OPS>, K, V, true> {
    using C = VTL_HASH<K, V, OPS>;
    template <class F>
    static void for_each(C& c, F f) {
        for (auto it = c.begin(); !it.is_end(); ++it) f(it.get_key(), it.get_value());
    }
};

// VTL_HASH_LITE: written bucket by bucket, each chain from its head. Reading
// puts the table back to its starting size, regrows it once for the count
// and refuses a key that occurs twice (only a damaged archive holds one).
// (The reading half is its own base, for traits that only walk otherwise.)
template <class K, class V, class OPS>
struct PDB_VTL_HASH_LITE_TRAITS {
    using C = VTL_HASH_LITE<K, V, OPS>;
    using key_type = K;
    using mapped_type = V;
    static std::size_t size(const C& c) { return c.count(); }
    static void reset(C& c, unsigned n) {
        c.clear(false, false);
        c.reserve_for(n);
    }
    // (One lookup: a key already there leaves the count as it was.)
    static V& find_or_insert(C& c, const K& k) { return insert_new(c, k); }
    // Reading in batches (see PDB_KEYED_READS_IN_BATCHES): whether a key is
    // there, the refusal of one that is, and the insertion of one that is
    // not (refused as well when the run itself repeats it).
    static constexpr bool reads_in_batches = true;
    static bool contains(const C& c, const K& k) { return c.contains(k); }
    [[noreturn]] static void refuse_repeated_key() {
        throw PDB_DATABASE_EXCEPTION("Damaged archive: a key of a hash occurs twice");
    }
    static V& insert_new(C& c, const K& k) {
        const std::uint32_t before = c.count();
        V& value = c[k];
        if (c.count() == before) refuse_repeated_key();
        return value;
    }
};
template <class K, class V, class OPS>
struct PDB_KEYED_TRAITS<VTL_HASH_LITE<K, V, OPS>> : PDB_VTL_HASH_LITE_TRAITS<K, V, OPS> {
    using C = VTL_HASH_LITE<K, V, OPS>;
    template <class F>
    static void for_each(C& c, F f) {
        for (auto it = c.begin(); !it.is_end(); ++it) f(it.get_key(), it.get_value());
    }
};

template <>
struct PDB_BOOL_VECTOR_TRAITS<VTL_BOOL_VECTOR> {
    static std::size_t bit_count(const VTL_BOOL_VECTOR& v) { return v.size(); }
    static void resize(VTL_BOOL_VECTOR& v, unsigned n) { v.resize(n); }
    static unsigned* words(VTL_BOOL_VECTOR& v) { return v.get_words(); }
};
