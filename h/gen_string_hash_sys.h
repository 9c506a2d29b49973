// GEN_STRING_HASH: a string-keyed hash whose buckets are red-black trees,
// with every entry also on one list in insertion order. Keys are passed as
// zero-terminated strings and copied; they are compared exactly. The bucket
// table holds the trees themselves (a tree is made, its sentinel allocated,
// when a key first falls into its bucket), so a search reaches the root of
// its bucket in one step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "basicutil.h"
#include "diagpost.h"
#include "gen_string_rbtree_sys.h"
#include "heapsvc.h"
#include "vtl_hash_sys.h"

template <class V>
class GEN_STRING_HASH {
public:
    using NODE = GEN_STRING_RBTREE_NODE<V>;
    using TREE = GEN_STRING_RBTREE<V>;

    GEN_STRING_HASH() : GEN_STRING_HASH(1021, true) {}
    // A table of n_buckets buckets (at least 1); auto_grow false keeps it at
    // that size unless resize is called.
    GEN_STRING_HASH(int32_t n_buckets, bool auto_grow)
        : m_bucket_count(n_buckets), m_count(0), m_auto_grow(auto_grow ? 1 : 0), m_first(nullptr), m_last(nullptr),
          m_table(nullptr) {
        if (!(n_buckets > 0))
            MSG_INTERNAL_ERROR::report("n_buckets > 0", VX_MODULE_TAG, "gen_string_hash_sys", __LINE__);
        m_table = alloc_table(n_buckets);
    }

    ~GEN_STRING_HASH() { free_table(m_table, m_bucket_count); }

    GEN_STRING_HASH(const GEN_STRING_HASH&) = delete;
    GEN_STRING_HASH& operator=(const GEN_STRING_HASH&) = delete;

    uint32_t size() const { return m_count; }
    int32_t get_bucket_count() const { return m_bucket_count; }
    bool get_auto_grow() const { return m_auto_grow == 1; }
    // Oldest and newest entries; iteration follows get_next() from get_first().
    NODE* get_first() const { return m_first; }
    NODE* get_last() const { return m_last; }
    // The tree of bucket i (null until a key first fell into it), for walks in
    // bucket order. Growth moves the trees: the pointer holds until resize.
    TREE* get_tree(int32_t i) const { return m_table[i].is_made() ? &m_table[i] : nullptr; }

    NODE* find(const char* key) const {
        std::size_t len;
        const uint32_t h = vtl_cstring_hash(key, &len);
        return find_hashed(key, len, h);
    }
    // The same for the key made of the len bytes at key (it need not be
    // zero-terminated).
    NODE* find(const char* key, std::size_t len) const { return find_hashed(key, len, vtl_string_hash(key, len)); }
    // The same for a caller that has already computed the string hash of the
    // key, hash == vtl_string_hash(key, len) (for instance while copying it).
    NODE* find_hashed(const char* key, std::size_t len, uint32_t hash) const {
        const TREE& t = m_table[hash % static_cast<uint32_t>(m_bucket_count)];
        NODE* n = t.find(key, len);
        return n == t.nil() ? nullptr : n;
    }

    // The value of the key, added with the value 0 when absent.
    V& operator[](const char* key) {
        std::size_t len;
        const uint32_t h = vtl_cstring_hash(key, &len);
        TREE& slot = m_table[h % static_cast<uint32_t>(m_bucket_count)];
        NODE* n = slot.find(key, len);
        if (n != slot.nil()) return n->m_pair->m_value;
        return add(slot, key, len, V())->m_pair->m_value;
    }

    // The entry of the key made of the len bytes at key (it need not be
    // zero-terminated), whose string hash the caller has computed (hash ==
    // vtl_string_hash(key, len)): the entry found, or one added with `value`
    // when the key is absent, which *added tells. Adding grows the table as
    // operator[] does.
    NODE* find_or_add_hashed(const char* key, std::size_t len, uint32_t hash, const V& value, bool* added) {
        TREE& slot = m_table[hash % static_cast<uint32_t>(m_bucket_count)];
        NODE* n = slot.find(key, len);
        *added = n == slot.nil();
        return *added ? add(slot, key, len, value) : n;
    }

    // Overwrites the value of a present key, or adds the key with the value.
    NODE* set(const char* key, const V& value) {
        std::size_t len;
        const uint32_t h = vtl_cstring_hash(key, &len);
        TREE& slot = m_table[h % static_cast<uint32_t>(m_bucket_count)];
        NODE* n = slot.find(key, len);
        if (n != slot.nil()) {
            n->m_pair->m_value = value;
            return n;
        }
        return add(slot, key, len, value);
    }

    // Rehashes into n buckets when n is above the bucket count; the table
    // never shrinks, and bucket i keeps its tree (its sentinel). Every tree
    // needed is made before anything moves, so a failed allocation leaves the
    // hash as it was.
    void resize(int32_t n) {
        if (!(n > m_bucket_count)) return;
        TREE* table = alloc_table(n);
        try {
            for (NODE* e = m_first; e; e = e->m_next) {
                const uint32_t b = bucket_of(e, n);
                if (b < static_cast<uint32_t>(m_bucket_count) && m_table[b].is_made()) continue;
                if (!table[b].is_made()) table[b].make();
            }
        } catch (...) {
            free_table(table, n);
            throw;
        }
        for (int32_t i = 0; i < m_bucket_count; ++i)
            if (m_table[i].is_made()) {
                m_table[i].detach_nodes();
                table[i].take_sentinel(m_table[i]);
            }
        free_table(m_table, m_bucket_count);
        m_table = table;
        m_bucket_count = n;
        for (NODE* e = m_first; e; e = e->m_next) {
            TREE& t = m_table[bucket_of(e, n)];
            e->m_parent = e->m_left = e->m_right = t.nil();
            e->m_tree = &t;
            t.insert(e);
        }
    }

    // Destroys every entry and gives the table n_buckets empty buckets (at
    // least 1) and the growth flag, as a new table of that shape.
    void reset(int32_t n_buckets, bool auto_grow) {
        if (!(n_buckets > 0))
            MSG_INTERNAL_ERROR::report("n_buckets > 0", VX_MODULE_TAG, "gen_string_hash_sys", __LINE__);
        TREE* table = alloc_table(n_buckets);
        free_table(m_table, m_bucket_count);
        m_table = table;
        m_bucket_count = n_buckets;
        m_auto_grow = auto_grow ? 1 : 0;
        m_first = m_last = nullptr;
        m_count = 0;
    }

    // Destroys every entry; the trees stay allocated and empty, the bucket
    // count stays.
    void clear() {
        for (int32_t i = 0; i < m_bucket_count; ++i)
            if (m_table[i].is_made()) m_table[i].destroy_nodes();
        m_first = m_last = nullptr;
        m_count = 0;
    }

private:
    // A table of n unmade trees.
    static TREE* alloc_table(int32_t n) {
        void* p = mem_malloc_wrapper(static_cast<std::size_t>(n) * sizeof(TREE), "GEN_STRING_RBTREE", "gen_string_hash_sys");
        TREE* table = static_cast<TREE*>(p);
        for (int32_t i = 0; i < n; ++i) new (table + i) TREE(typename TREE::UNMADE());
        return table;
    }
    // Destroys the trees of a table (their nodes and sentinels) and the table.
    static void free_table(TREE* table, int32_t n) {
        for (int32_t i = 0; i < n; ++i) table[i].~TREE();
        mem_free_wrapper(table);
    }
    static uint32_t bucket_of(const NODE* e, int32_t n) {
        const std::string& k = e->m_pair->m_key;
        return vtl_string_hash(k.data(), k.size()) % static_cast<uint32_t>(n);
    }

    // Adds an absent key to the tree of its bucket (made when missing),
    // appends it to the insertion-order list and grows the table when the
    // count reaches the bucket count.
    template <class VV>
    NODE* add(TREE& t, const char* key, std::size_t len, VV&& value) {
        if (!t.is_made()) t.make();
        NODE* n = NODE::create(key, len, std::forward<VV>(value));
        n->m_parent = n->m_left = n->m_right = t.nil();
        n->m_tree = &t;
        t.insert(n);
        if (!m_last) {
            m_first = m_last = n;
        } else {
            n->m_prev = m_last;
            m_last->m_next = n;
            m_last = n;
        }
        ++m_count;
        if (m_auto_grow == 1 && static_cast<int32_t>(m_count) >= m_bucket_count)
            resize(static_cast<int32_t>(static_cast<uint32_t>(gen_hash_next_size(static_cast<uint32_t>(2u * m_count)))));
        return n;
    }

    int32_t m_bucket_count;  // never below 1
    uint32_t m_count;
    uint8_t m_auto_grow;  // the table grows by itself only while this is exactly 1
    NODE* m_first;        // oldest entry of the insertion-order list
    NODE* m_last;         // newest entry
    TREE* m_table;        // one tree per bucket, made when a key first falls into it
};
