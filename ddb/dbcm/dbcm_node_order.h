// Maps keyed by path nodes are written in the order in which their nodes were
// made. Their own order follows the nodes' addresses (the table hashes them,
// the ordered map compares them), which change from run to run: written in
// it, the same model would give other bytes each time. Readers take the
// entries in any order. The nodes' order also keeps the writer's accesses
// close together, since nodes and the objects made with them lie about in
// that order.
#pragma once

#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

#include "pdb_vtl_sys.h"
#include "symboltable.h"
#include "vtl_hash_lite_sys.h"
#include "vx_export.h"

// One entry of such a map: its key's creation order and where key and value
// lie (the walk hands the container's own entries).
struct DBCM_NODE_ORDER_ENTRY {
    std::uint64_t order;
    const void* key;
    void* value;
};

// What a value's own transfer reads next to its object, when the value is a
// pointer to one: the object it names first (its table slot is fetched ahead
// too) and the storage its members hold elsewhere (fetched ahead by
// prefetch_parts, once the object is there). Nothing unless a class says so.
template <class V>
struct DBCM_NODE_ORDER_VALUE {
    static const void* referent(const V&) { return nullptr; }
    static void prefetch_parts(const V&) {}
};

// Sorts the entries by creation order. Entries of distinct keys whose orders
// lie close together (the usual case: the nodes of one tree) are placed by
// their orders in one pass; others go through a radix sort.
VX_EXPORT void dbcm_sort_by_node_order(std::vector<DBCM_NODE_ORDER_ENTRY>& entries);

// Calls f(key, value) on each entry (key, value) that `walk` hands, in the
// order in which the key nodes were made. The walk and the order lie apart in
// memory: the nodes are fetched a few entries ahead each time.
template <class K, class V, class WALK, class F>
void dbcm_for_each_in_node_order(std::size_t count, WALK walk, F f) {
    static_assert(std::is_pointer<K>::value, "maps keyed by path nodes");
    constexpr std::size_t AHEAD = 6;
    std::vector<DBCM_NODE_ORDER_ENTRY> entries;
    entries.reserve(count);
    // (The key node's address stands in the order until its order is read.)
    walk([&](const K& key, V& value) {
        entries.push_back(DBCM_NODE_ORDER_ENTRY{reinterpret_cast<std::uintptr_t>(key), &key, &value});
    });
    const std::size_t n = entries.size();
    // (This loop does little else than wait for the nodes: it fetches further ahead.)
    constexpr std::size_t ORDER_AHEAD = 32;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + ORDER_AHEAD < n)
            if (const K ahead = reinterpret_cast<K>(entries[i + ORDER_AHEAD].order)) ahead->prefetch_creation_order();
        const K key = reinterpret_cast<K>(entries[i].order);
        entries[i].order = key ? key->creation_order() : 0;
    }
    dbcm_sort_by_node_order(entries);
    // The entries lie in the container's order and each value's object
    // elsewhere: an entry is fetched three steps ahead, then the table slots
    // of a writer for its key (written before, with its tree) and its value's
    // object, then the slot of the object the value names and the value's
    // parts.
    const PDB_SEGMENT* writer = pdb_current_writer();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 3 * AHEAD < n) {
            __builtin_prefetch(entries[i + 3 * AHEAD].key);
            __builtin_prefetch(entries[i + 3 * AHEAD].value);
        }
        if (writer) {
            if (i + 2 * AHEAD < n) {
                const DBCM_NODE_ORDER_ENTRY& e = entries[i + 2 * AHEAD];
                writer->prefetch_slot(*static_cast<const K*>(e.key));
                if constexpr (std::is_pointer<V>::value) writer->prefetch_object(*static_cast<V*>(e.value));
            }
            if (i + AHEAD < n) {
                const V& ahead = *static_cast<V*>(entries[i + AHEAD].value);
                if (const void* r = DBCM_NODE_ORDER_VALUE<V>::referent(ahead)) writer->prefetch_slot(r);
                DBCM_NODE_ORDER_VALUE<V>::prefetch_parts(ahead);
            }
        }
        f(*static_cast<const K*>(entries[i].key), *static_cast<V*>(entries[i].value));
    }
}

// The same over a hash map keyed by path nodes.
template <class V, class F>
void dbcm_for_each_in_node_order(const VTL_HASH_LITE<const BCM_HPATH*, V, VTL_OPS<const BCM_HPATH*>>& c, F f) {
    dbcm_for_each_in_node_order<const BCM_HPATH*, V>(
        c.count(),
        [&c](auto&& g) {
            // (The nodes in the order they were made lie one after the
            // other: read so, they come without waiting on memory.)
            if (!c.for_each_entry_in_pool_order(g)) c.for_each_entry(g);
        },
        f);
}

template <class V>
struct PDB_KEYED_TRAITS<VTL_HASH_LITE<const BCM_HPATH*, V, VTL_OPS<const BCM_HPATH*>>>
    : PDB_VTL_HASH_LITE_TRAITS<const BCM_HPATH*, V, VTL_OPS<const BCM_HPATH*>> {
    using C = VTL_HASH_LITE<const BCM_HPATH*, V, VTL_OPS<const BCM_HPATH*>>;
    using key_type = const BCM_HPATH*;
    // (The walk fetches the entries' table slots ahead itself.)
    static constexpr bool prefetches_ahead = true;
    template <class F>
    static void for_each(C& c, F f) {
        dbcm_for_each_in_node_order(c, f);
    }
};

template <class V, class A>
struct PDB_KEYED_TRAITS<std::map<const BCM_HPATH*, V, std::less<const BCM_HPATH*>, A>>
    : PDB_STD_KEYED_TRAITS<std::map<const BCM_HPATH*, V, std::less<const BCM_HPATH*>, A>, const BCM_HPATH*, V,
                           false> {
    using C = std::map<const BCM_HPATH*, V, std::less<const BCM_HPATH*>, A>;
    // (As above.)
    static constexpr bool prefetches_ahead = true;
    // Keys come in any order (the end is the hint that was right for keys in
    // address order; a wrong hint costs one search).
    static V& find_or_insert(C& c, const BCM_HPATH* const& k) { return c.try_emplace(c.end(), k)->second; }
    template <class F>
    static void for_each(C& c, F f) {
        dbcm_for_each_in_node_order<const BCM_HPATH*, V>(
            c.size(),
            [&c](auto&& g) {
                for (auto& e : c) g(e.first, e.second);
            },
            f);
    }
};
