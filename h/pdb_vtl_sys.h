// The in-house containers as persisted collections: VTL_HASH as a keyed
// collection (walked bucket by bucket, each chain from its head; reading
// sizes the hash for the count by its own reserve) and VTL_BOOL_VECTOR as a
// bit vector.
#pragma once

#include "pdb_stl_sys.h"
#include "vtl_bool_vector_sys.h"
#include "vtl_hash_sys.h"

template <class K, class V, class OPS>
struct PDB_KEYED_TRAITS<VTL_HASH<K, V, OPS>> : PDB_KEYED_TRAITS_COMMON<VTL_HASH<K, V, OPS>, K, V, true> {
    using C = VTL_HASH<K, V, OPS>;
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
