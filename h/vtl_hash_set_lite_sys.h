// VTL_HASH_SET_LITE: a light hash set whose nodes come from a memory pool of
// containerkit. An empty set holds no table and no pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "containerkit.h"
#include "heapsvc.h"
#include "vtl_hash_sys.h"

template <class K>
struct VTL_HASH_SET_LITE_NODE {
    K m_key;
    VTL_HASH_SET_LITE_NODE* m_next;  // next node of the chain
};

template <class K, class OPS = VTL_OPS<K>>
class VTL_HASH_SET_LITE {
public:
    using NODE = VTL_HASH_SET_LITE_NODE<K>;

    // Bucket count for 48 keys at the load factor, rounded up to a prime;
    // no table or pool yet.
    VTL_HASH_SET_LITE()
        : m_count(0), m_bucket_count(0), m_resize_threshold(0), m_table(nullptr), m_free_list(nullptr),
          m_pool(nullptr) {
        const int32_t f1 = vtl_hash_load_factor_to_resize.m_numerator;
        const int32_t f2 = vtl_hash_load_factor_to_resize.m_denominator;
        m_bucket_count = vtl_hash_lite_get_next_prime(static_cast<uint32_t>((f1 + 48 * f2 - 1) / f1));
        m_resize_threshold = threshold_for(m_bucket_count);
    }

    ~VTL_HASH_SET_LITE() {
        if (!std::is_trivially_destructible<K>::value && m_table) {
            for (uint32_t b = 0; b < m_bucket_count; ++b)
                for (NODE* n = m_table[b]; n; n = n->m_next) n->m_key.~K();
        }
        if (m_pool) {
            m_pool->~VTL_MEM_POOL();
            mem_free_wrapper(m_pool);
        }
        mem_free_wrapper(m_table);
    }

    VTL_HASH_SET_LITE(const VTL_HASH_SET_LITE&) = delete;
    VTL_HASH_SET_LITE& operator=(const VTL_HASH_SET_LITE&) = delete;

    uint32_t size() const { return m_count; }
    uint32_t get_bucket_count() const { return m_bucket_count; }

    // True when the key was added, false when it was present.
    bool insert(const K& key) {
        if (!m_table) create_storage();
        const uint32_t b = OPS::hash(key) % m_bucket_count;
        for (NODE* n = m_table[b]; n; n = n->m_next)
            if (OPS::equal(n->m_key, key)) return false;
        NODE* n;
        if (m_free_list) {
            n = m_free_list;
            m_free_list = n->m_next;
        } else {
            n = static_cast<NODE*>(m_pool->allocate(sizeof(NODE)));
        }
        new (&n->m_key) K(key);
        n->m_next = m_table[b];
        m_table[b] = n;
        ++m_count;
        if (m_count > static_cast<uint32_t>(m_resize_threshold)) grow();
        return true;
    }

    bool contains(const K& key) const {
        if (m_count == 0) return false;
        for (NODE* n = m_table[OPS::hash(key) % m_bucket_count]; n; n = n->m_next)
            if (OPS::equal(n->m_key, key)) return true;
        return false;
    }

private:
    // (f1 x bucket count) / f2 in signed arithmetic, held in 64 bits so that a
    // large bucket count cannot overflow into a negative threshold.
    static int32_t threshold_for(uint32_t buckets) {
        const int64_t f1 = vtl_hash_load_factor_to_resize.m_numerator;
        const int64_t f2 = vtl_hash_load_factor_to_resize.m_denominator;
        const int64_t t = (f1 * static_cast<int64_t>(buckets)) / f2;
        return t > INT32_MAX ? INT32_MAX : static_cast<int32_t>(t);
    }

    static NODE** alloc_table(uint32_t n) {
        const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(NODE*);
        void* p = mem_malloc_wrapper(bytes, "VTL_HASH_SET_LITE_NODE*", "vtl_hash_set_lite_sys");
        std::memset(p, 0, bytes);
        return static_cast<NODE**>(p);
    }

    void create_storage() {
        NODE** table = alloc_table(m_bucket_count);
        void* p = nullptr;
        try {
            p = mem_malloc_wrapper(sizeof(VTL_MEM_POOL), "VTL_MEM_POOL", "vtl_hash_set_lite_sys");
            static const VTL_MEM_POOL_SETUP_TABLE setup = {4, 256, 4096, 4, 7};
            m_pool = new (p) VTL_MEM_POOL(setup);
        } catch (...) {
            mem_free_wrapper(p);
            mem_free_wrapper(table);
            throw;
        }
        m_table = table;
    }

    // The next bucket count; every node moves onto the head of its new
    // bucket, old buckets in index order and each chain from its head.
    void grow() {
        const uint32_t m = vtl_hash_lite_50_percent_increase_size(m_bucket_count);
        NODE** table = m_table ? alloc_table(m) : nullptr;
        if (m_table) {
            for (uint32_t b = 0; b < m_bucket_count; ++b) {
                NODE* n = m_table[b];
                while (n) {
                    NODE* next = n->m_next;
                    const uint32_t nb = OPS::hash(n->m_key) % m;
                    n->m_next = table[nb];
                    table[nb] = n;
                    n = next;
                }
            }
            mem_free_wrapper(m_table);
            m_table = table;
        }
        m_bucket_count = m;
        m_resize_threshold = threshold_for(m);
    }

    uint32_t m_count;
    uint32_t m_bucket_count;     // a prime
    int32_t m_resize_threshold;  // the set grows when the count exceeds it
    NODE** m_table;              // allocated at the first insertion
    NODE* m_free_list;           // nodes ready for reuse
    VTL_MEM_POOL* m_pool;        // created together with the table
};
