// VTL_HASH_LITE: the chained hash map of the block configuration model. Its
// nodes come from a memory pool of containerkit, one pool per table, and are
// never freed one by one: a value slot keeps its address for the table's
// whole life. New nodes stand at the head of their chain; iteration walks
// the buckets in index order and each chain from its head.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "containerkit.h"
#include "diagpost.h"
#include "heapsvc.h"
#include "vtl_hash_sys.h"

// Path-node (and other object) addresses as keys: the address folded to 32
// bits as ((low half << 1) ^ (high half >> 1)).
template <class T>
struct VTL_OPS<T*> {
    static uint32_t hash(T* const& key) {
        const uint64_t p = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        const uint32_t low = static_cast<uint32_t>(p);
        const uint32_t high = static_cast<uint32_t>(p >> 32);
        return static_cast<uint32_t>((low << 1) ^ (high >> 1));
    }
    static bool equal(T* const& a, T* const& b) { return a == b; }
};

// The memory-pool setup of a table's node pool: alignment 4, then 512, 4096,
// 4, 7. A table that needs other numbers specialises this for its three types
// before the table is instantiated.
template <class K, class V, class OPS>
struct VTL_HASH_LITE_POOL_SETUP {
    static const VTL_MEM_POOL_SETUP_TABLE& get() {
        static const VTL_MEM_POOL_SETUP_TABLE setup = {4, 512, 4096, 4, 7};
        return setup;
    }
};

template <class K, class V>
struct VTL_HASH_LITE_NODE {
    K m_key;
    V m_value;
    VTL_HASH_LITE_NODE* m_next;
};

template <class K, class V, class OPS>
class VTL_HASH_LITE;

template <class K, class V, class OPS>
class VTL_HASH_LITE_CONST_ITERATOR {
public:
    using NODE = VTL_HASH_LITE_NODE<K, V>;
    using HASH = VTL_HASH_LITE<K, V, OPS>;

    // The end iterator: all zero.
    VTL_HASH_LITE_CONST_ITERATOR() = default;

    VTL_HASH_LITE_CONST_ITERATOR& operator++() {
        advance();
        return *this;
    }
    const K& get_key() const { return m_node->m_key; }
    V& get_value() const { return m_node->m_value; }
    const K& key() const { return m_node->m_key; }
    V& value() const { return m_node->m_value; }
    // At the end when there is no current node.
    bool is_end() const { return m_node == nullptr; }

    bool operator==(const VTL_HASH_LITE_CONST_ITERATOR& other) const {
        VX_ASSERT_TEXT(m_hash != 0, "hash != 0");
        return m_node == other.m_node;
    }
    bool operator!=(const VTL_HASH_LITE_CONST_ITERATOR& other) const { return !(*this == other); }

private:
    friend class VTL_HASH_LITE<K, V, OPS>;
    VTL_HASH_LITE_CONST_ITERATOR(const HASH* hash, NODE* prev, NODE* node, uint32_t bucket)
        : m_hash(hash), m_prev(prev), m_node(node), m_bucket(bucket), m_bucket_cnt(hash->bucket_count()) {}

    void advance();

    const HASH* m_hash = nullptr;
    NODE* m_prev = nullptr;
    NODE* m_node = nullptr;
    uint32_t m_bucket = 0;
    uint32_t m_bucket_cnt = 0;
};

template <class K, class V, class OPS>
class VTL_HASH_LITE {
public:
    using NODE = VTL_HASH_LITE_NODE<K, V>;
    using const_iterator = VTL_HASH_LITE_CONST_ITERATOR<K, V, OPS>;
    using iterator = const_iterator;
    using key_type = K;
    using mapped_type = V;

    VTL_HASH_LITE() { reset_sizes(); }

    VTL_HASH_LITE(const VTL_HASH_LITE& other) {
        m_bucket_count = other.m_bucket_count;
        m_resize_threshold = other.m_resize_threshold;
        copy_nodes_from(other);
    }

    VTL_HASH_LITE& operator=(const VTL_HASH_LITE& other) {
        if (this == &other) return *this;
        release_pool();
        if (m_buckets) {
            free_buckets();
            reset_sizes();
        }
        m_count = 0;
        m_free_list = nullptr;
        if (other.m_count == 0) return *this;
        m_bucket_count = other.m_bucket_count;
        m_resize_threshold = other.m_resize_threshold;
        copy_nodes_from(other);
        return *this;
    }

    ~VTL_HASH_LITE() {
        release_pool();
        free_buckets();
    }

    // Exchanges the contents (entries, sizes, pools) of two tables.
    void swap(VTL_HASH_LITE& other) noexcept {
        std::swap(m_count, other.m_count);
        std::swap(m_bucket_count, other.m_bucket_count);
        std::swap(m_resize_threshold, other.m_resize_threshold);
        std::swap(m_buckets, other.m_buckets);
        std::swap(m_free_list, other.m_free_list);
        std::swap(m_pool, other.m_pool);
    }

    uint32_t count() const { return m_count; }
    uint32_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    uint32_t bucket_count() const { return m_bucket_count; }
    uint32_t resize_threshold() const { return m_resize_threshold; }

    // False (nothing changed) when the key is present.
    bool insert(const K& key, const V& value) {
        if (!m_buckets) create_storage();
        const uint32_t b = bucket_of(key);
        for (NODE* n = m_buckets[b]; n; n = n->m_next)
            if (OPS::equal(n->m_key, key)) return false;
        link_new_node(b, key, value);
        return true;
    }

    // The value slot of the key; a new key's value starts as zero.
    V& operator[](const K& key) {
        if (!m_buckets) create_storage();
        const uint32_t b = bucket_of(key);
        for (NODE* n = m_buckets[b]; n; n = n->m_next)
            if (OPS::equal(n->m_key, key)) return n->m_value;
        return link_new_node(b, key, V())->m_value;
    }

    const_iterator find(const K& key) const {
        if (m_count == 0) return const_iterator(this, nullptr, nullptr, 0);
        const uint32_t b = bucket_of(key);
        NODE* prev = nullptr;
        for (NODE* n = m_buckets[b]; n; prev = n, n = n->m_next)
            if (OPS::equal(n->m_key, key)) return const_iterator(this, prev, n, b);
        return const_iterator(this, nullptr, nullptr, b);
    }
    bool contains(const K& key) const { return !find(key).is_end(); }

    const_iterator begin() const {
        if (m_buckets)
            for (uint32_t b = 0; b < m_bucket_count; ++b)
                if (m_buckets[b]) return const_iterator(this, nullptr, m_buckets[b], b);
        return const_iterator(this, nullptr, nullptr, m_bucket_count);
    }
    const_iterator end() const { return const_iterator(); }
    // Calls f(key, value) on every entry in the iterators' order, fetching
    // the head of the chain some buckets ahead: for long walks that do
    // little with each entry, whose nodes lie anywhere in the pool.
    template <class F>
    void for_each_entry(F f) const {
        if (!m_buckets) return;
        constexpr uint32_t AHEAD = 8;
        for (uint32_t b = 0; b < m_bucket_count; ++b) {
            if (b + AHEAD < m_bucket_count)
                if (const NODE* ahead = m_buckets[b + AHEAD]) __builtin_prefetch(ahead);
            for (NODE* n = m_buckets[b]; n; n = n->m_next) f(static_cast<const K&>(n->m_key), n->m_value);
        }
    }

    // Calls f(key, value) on every entry in the order in which their nodes
    // were made, reading the nodes where they lie in the pool, one after the
    // other, instead of chain by chain: true. False, with nothing called,
    // while the pool holds a node that is no entry (one unlinked and kept for
    // reuse, or one whose entry could not be made).
    template <class F>
    bool for_each_entry_in_pool_order(F f) const {
        if (!m_pool) return m_count == 0;
        if (m_free_list) return false;
        const std::size_t stride = m_pool->stride(sizeof(NODE));
        std::size_t nodes = 0;
        m_pool->for_each_handed([&](const char*, std::size_t bytes) { nodes += bytes / stride; });
        if (nodes != m_count) return false;
        m_pool->for_each_handed([&](const char* begin, std::size_t bytes) {
            for (std::size_t at = 0; at + stride <= bytes; at += stride) {
                NODE* n = reinterpret_cast<NODE*>(const_cast<char*>(begin + at));
                f(static_cast<const K&>(n->m_key), n->m_value);
            }
        });
        return true;
    }

    // Unlinks the key's node and keeps it for reuse; false when absent.
    bool erase(const K& key) {
        if (m_count == 0) return false;
        const uint32_t b = bucket_of(key);
        NODE* prev = nullptr;
        for (NODE* n = m_buckets[b]; n; prev = n, n = n->m_next) {
            if (!OPS::equal(n->m_key, key)) continue;
            (prev ? prev->m_next : m_buckets[b]) = n->m_next;
            n->m_key = K();
            n->m_value = V();
            n->m_next = m_free_list;
            m_free_list = n;
            --m_count;
            return true;
        }
        return false;
    }

    // Empties the table. keep_buckets: the bucket array stays (else it goes
    // and the sizes return to their starting values); keep_nodes: the nodes
    // go onto the free list (else they and the pool are released).
    void clear(bool keep_buckets, bool keep_nodes) {
        if (m_pool) {
            if (keep_nodes) {
                for (uint32_t b = 0; m_buckets && b < m_bucket_count; ++b) {
                    NODE* n = m_buckets[b];
                    while (n) {
                        NODE* next = n->m_next;
                        n->m_key = K();
                        n->m_value = V();
                        n->m_next = m_free_list;
                        m_free_list = n;
                        n = next;
                    }
                }
            } else {
                release_pool();
            }
        }
        if (m_buckets) {
            if (keep_buckets) {
                std::memset(m_buckets, 0, sizeof(NODE*) * m_bucket_count);
            } else {
                free_buckets();
                reset_sizes();
            }
        }
        if (m_buckets && !m_pool) create_pool();
        if (m_pool && !m_buckets) m_buckets = alloc_buckets(m_bucket_count);
        m_count = 0;
    }

    // Grows to `n` buckets (0: the next size after the current one).
    void grow(uint32_t n = 0) {
        const uint32_t m = n != 0 ? n : vtl_hash_lite_50_percent_increase_size(m_bucket_count);
        const uint32_t old = m_bucket_count;
        m_bucket_count = m;
        m_resize_threshold = vtl_hash_load_factor_to_resize.apply_to(m, false);
        if (!m_buckets) return;
        NODE** table = alloc_buckets(m);
        for (uint32_t b = 0; b < old; ++b) {
            NODE* node = m_buckets[b];
            while (node) {
                NODE* next = node->m_next;
                const uint32_t nb = OPS::hash(node->m_key) % m;
                node->m_next = table[nb];
                table[nb] = node;
                node = next;
            }
        }
        mem_free_wrapper(m_buckets);
        m_buckets = table;
    }

    // Makes room for `n` entries at once (the archive reader's regrowth).
    void reserve_for(uint32_t n) {
        if (n > m_resize_threshold)
            grow(vtl_hash_lite_get_next_prime(vtl_hash_load_factor_to_resize.apply_to_reversely(n, true)));
    }

    bool has_bucket_array() const { return m_buckets != nullptr; }
    bool has_pool() const { return m_pool != nullptr; }
    // The setup this table's pool is made with.
    static const VTL_MEM_POOL_SETUP_TABLE& pool_setup() { return VTL_HASH_LITE_POOL_SETUP<K, V, OPS>::get(); }

private:
    friend class VTL_HASH_LITE_CONST_ITERATOR<K, V, OPS>;

    void reset_sizes() {
        m_bucket_count =
            vtl_hash_lite_get_next_prime(vtl_hash_load_factor_to_resize.apply_to_reversely(48, true));
        m_resize_threshold = vtl_hash_load_factor_to_resize.apply_to(m_bucket_count, false);
    }

    uint32_t bucket_of(const K& key) const { return OPS::hash(key) % m_bucket_count; }

    static NODE** alloc_buckets(uint32_t n) {
        const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(NODE*);
        void* p = mem_malloc_wrapper(bytes, "VTL_HASH_LITE_NODE*", "vtl_hash_lite_sys");
        std::memset(p, 0, bytes);
        return static_cast<NODE**>(p);
    }
    void free_buckets() {
        mem_free_wrapper(m_buckets);
        m_buckets = nullptr;
    }
    void create_pool() {
        void* p = mem_malloc_wrapper(sizeof(VTL_MEM_POOL), "VTL_MEM_POOL", "vtl_hash_lite_sys");
        m_pool = new (p) VTL_MEM_POOL(pool_setup());
    }
    void create_storage() {
        m_buckets = alloc_buckets(m_bucket_count);
        try {
            create_pool();
        } catch (...) {
            free_buckets();
            throw;
        }
    }
    // Every node (in the chains and on the free list) is destroyed with the pool.
    void release_pool() {
        if (!m_pool) return;
        if (!std::is_trivially_destructible<K>::value || !std::is_trivially_destructible<V>::value) {
            for (uint32_t b = 0; m_buckets && b < m_bucket_count; ++b)
                for (NODE* n = m_buckets[b]; n; n = n->m_next) destroy_node(n);
            for (NODE* n = m_free_list; n; n = n->m_next) destroy_node(n);
        }
        if (m_buckets) std::memset(m_buckets, 0, sizeof(NODE*) * m_bucket_count);
        m_free_list = nullptr;
        m_pool->~VTL_MEM_POOL();
        mem_free_wrapper(m_pool);
        m_pool = nullptr;
    }
    static void destroy_node(NODE* n) {
        n->m_key.~K();
        n->m_value.~V();
    }

    NODE* link_new_node(uint32_t b, const K& key, const V& value) {
        NODE* n;
        if (m_free_list) {
            n = m_free_list;
            m_free_list = n->m_next;
            n->m_key = key;
            n->m_value = value;
        } else {
            n = static_cast<NODE*>(m_pool->allocate(sizeof(NODE)));
            new (&n->m_key) K(key);
            new (&n->m_value) V(value);
        }
        n->m_next = m_buckets[b];
        m_buckets[b] = n;
        ++m_count;
        if (m_count > m_resize_threshold) grow();
        return n;
    }

    // Inserts the nodes of `other` in its iteration order at the heads of
    // their buckets (no growth): the sizes are already those of `other`.
    void copy_nodes_from(const VTL_HASH_LITE& other) {
        if (other.m_count == 0) return;
        create_storage();
        for (const_iterator it = other.begin(); !it.is_end(); ++it) {
            const uint32_t b = bucket_of(it.get_key());
            NODE* n = static_cast<NODE*>(m_pool->allocate(sizeof(NODE)));
            new (&n->m_key) K(it.get_key());
            new (&n->m_value) V(it.get_value());
            n->m_next = m_buckets[b];
            m_buckets[b] = n;
            ++m_count;
        }
    }

    uint32_t m_count = 0;
    uint32_t m_bucket_count = 0;      // a prime
    uint32_t m_resize_threshold = 0;  // the table grows when the count exceeds it
    OPS m_ops{};
    NODE** m_buckets = nullptr;       // made at the first insertion
    NODE* m_free_list = nullptr;      // unlinked nodes, reused first
    VTL_MEM_POOL* m_pool = nullptr;   // made together with the bucket array
};

template <class K, class V, class OPS>
void VTL_HASH_LITE_CONST_ITERATOR<K, V, OPS>::advance() {
    VX_ASSERT_TEXT((m_hash != 0) && (m_bucket_cnt == m_hash->bucket_count()),
                   "(m_hash != 0) && (m_bucket_cnt == m_hash->bucket_count())");
    if (!m_node) return;
    if (m_node->m_next) {
        m_prev = m_node;
        m_node = m_node->m_next;
        return;
    }
    m_prev = nullptr;
    m_node = nullptr;
    for (uint32_t b = m_bucket + 1; b < m_bucket_cnt; ++b) {
        if (m_hash->m_buckets[b]) {
            m_bucket = b;
            m_node = m_hash->m_buckets[b];
            return;
        }
    }
    m_bucket = m_bucket_cnt;
}
