// VTL_HASH: chained hash map with doubly linked bucket chains and pluggable
// key operations. Header code, instantiated by every library that uses it;
// the bucket-count rule comes from containerkit, storage from heapsvc. The
// bucket array is allocated at the first insertion: an empty hash holds no
// heap memory, though it reports its bucket count all along.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "basicutil.h"
#include "containerkit.h"
#include "heapsvc.h"

// ---- the string hash shared by every string-keyed container -----------------

// h starts at 0; for each character c (its byte read as a signed 8-bit value
// and sign-extended) h = h ^ ((h << 5) + (h >> 2) + c), all in wrapping
// unsigned 32-bit arithmetic.
namespace vtl_detail {
inline uint32_t hash_step(uint32_t h, char ch) {
    return h ^ ((h << 5) + (h >> 2) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(ch))));
}
}  // namespace vtl_detail

inline uint32_t vtl_string_hash(const char* s, std::size_t n) {
    uint32_t h = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        h = vtl_detail::hash_step(h, s[i]);
        h = vtl_detail::hash_step(h, s[i + 1]);
        h = vtl_detail::hash_step(h, s[i + 2]);
        h = vtl_detail::hash_step(h, s[i + 3]);
    }
    for (; i < n; ++i) h = vtl_detail::hash_step(h, s[i]);
    return h;
}

// Lower-casing as the C library does it in the C locale on a signed char
// value: only 'A' to 'Z' change, every other value (negative ones included)
// stays as it is.
inline int32_t vtl_lower_signed_char(char ch) {
    const int32_t c = static_cast<signed char>(ch);
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

inline uint32_t vtl_string_hash_nocase(const char* s, std::size_t n) {
    uint32_t h = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t c = static_cast<uint32_t>(vtl_lower_signed_char(s[i]));
        h ^= (h << 5) + (h >> 2) + c;
    }
    return h;
}

// The same over a zero-terminated string; its length is stored in *len when
// len is not null.
inline uint32_t vtl_cstring_hash(const char* s, std::size_t* len = nullptr) {
    const std::size_t n = std::strlen(s);
    if (len) *len = n;
    return vtl_string_hash(s, n);
}

inline uint32_t vtl_cstring_hash_nocase(const char* s) {
    uint32_t h = 0;
    for (; *s; ++s) {
        const uint32_t c = static_cast<uint32_t>(vtl_lower_signed_char(*s));
        h ^= (h << 5) + (h >> 2) + c;
    }
    return h;
}

// ---- key operations -------------------------------------------------------

// Integer and enumeration keys. Keys of up to 32 bits hash to themselves taken
// as unsigned 32-bit numbers; 64-bit keys fold to ((key >> 33) ^ (key << 1))
// truncated to 32 bits.
template <class T>
struct VTL_OPS {
    static_assert(std::is_integral<T>::value || std::is_enum<T>::value,
                  "VTL_OPS takes integer or enumeration keys");
    static uint32_t hash(const T& key) {
        if constexpr (sizeof(T) > 4) {
            const uint64_t k = static_cast<uint64_t>(key);
            return static_cast<uint32_t>((k >> 33) ^ (k << 1));
        } else {
            return static_cast<uint32_t>(key);
        }
    }
    static bool equal(const T& a, const T& b) { return a == b; }
};

struct VTL_STL_STRING_OPS {
    static uint32_t hash(const std::string& key) { return vtl_string_hash(key.data(), key.size()); }
    static bool equal(const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
    }
};

// Equal as gen_stricmp finds them: up to the first zero byte, with 'A' to
// 'Z' taken as 'a' to 'z'. Inline, for the lookups that compare keys of one
// length; texts of two lengths can only be equal when the longer one holds
// a zero byte within the shorter one's length and its end (gen_stricmp then).
struct VTL_CASE_INSENSITIVE_STL_STRING_OPS {
    static uint32_t hash(const std::string& key) { return vtl_string_hash_nocase(key.data(), key.size()); }
    static bool equal(const std::string& a, const std::string& b) {
        const std::size_t n = a.size();
        if (n != b.size()) {
            const std::string& longer = n > b.size() ? a : b;
            const std::size_t shorter = n > b.size() ? b.size() : n;
            if (std::memchr(longer.data(), 0, shorter + 1) == nullptr) return false;
            return gen_stricmp(a.c_str(), b.c_str()) == 0;
        }
        const unsigned char* p = reinterpret_cast<const unsigned char*>(a.data());
        const unsigned char* q = reinterpret_cast<const unsigned char*>(b.data());
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned x = p[i], y = q[i];
            if (x == y) {
                if (x == 0) return true;  // gen_stricmp stops at a zero byte
                continue;
            }
            // Only a letter pair that differs in the case bit folds together.
            if ((x ^ y) != 0x20 || static_cast<unsigned>((x | 0x20) - 'a') > 'z' - 'a') return false;
        }
        return true;
    }
};

// C-string keys: the hash holds the pointer only; the characters belong to
// the caller and must outlive the hash.
struct VTL_CSTRING_OPS {
    static uint32_t hash(const char* key) { return vtl_cstring_hash(key); }
    // Most keys of a chain differ from the one sought in their first byte.
    static bool equal(const char* a, const char* b) { return *a == *b && gen_strcmp(a, b) == 0; }
};

struct VTL_CASE_INSENSITIVE_CSTRING_OPS {
    static uint32_t hash(const char* key) { return vtl_cstring_hash_nocase(key); }
    static bool equal(const char* a, const char* b) { return gen_stricmp(a, b) == 0; }
};

// ---- nodes, iterator, hash --------------------------------------------------

template <class K, class V>
struct VTL_HASH_NODE {
    K m_key;
    V m_value;
    VTL_HASH_NODE* m_next;  // following node of the chain; null at its end
    VTL_HASH_NODE* m_prev;  // preceding node; null at the head

    template <class KK, class VV>
    VTL_HASH_NODE(KK&& key, VV&& value)
        : m_key(std::forward<KK>(key)), m_value(std::forward<VV>(value)), m_next(nullptr), m_prev(nullptr) {}
};

template <class K, class V, class OPS>
class VTL_HASH;

// A position in a VTL_HASH. Advancing after the hash grew recomputes the
// bucket index of the current node from its key.
template <class K, class V, class OPS>
class VTL_HASH_ITERATOR {
public:
    using HASH = VTL_HASH<K, V, OPS>;
    using NODE = VTL_HASH_NODE<K, V>;

    VTL_HASH_ITERATOR() : m_hash(nullptr), m_bucket(0), m_bucket_count(0), m_node(nullptr) {}
    VTL_HASH_ITERATOR(const HASH* hash, uint32_t bucket, uint32_t bucket_count, NODE* node)
        : m_hash(hash), m_bucket(bucket), m_bucket_count(bucket_count), m_node(node) {}

    const K& get_key() const { return m_node->m_key; }
    V& get_value() const { return m_node->m_value; }
    NODE* get_node() const { return m_node; }
    uint32_t get_bucket_index() const { return m_bucket; }
    bool is_end() const { return m_node == nullptr; }

    VTL_HASH_ITERATOR& operator++() {
        if (!m_node) return *this;
        if (m_hash->m_bucket_count != m_bucket_count) {
            m_bucket_count = m_hash->m_bucket_count;
            m_bucket = OPS::hash(m_node->m_key) % m_bucket_count;
        }
        if (m_node->m_next) {
            m_node = m_node->m_next;
            return *this;
        }
        for (uint32_t b = m_bucket + 1; b < m_bucket_count; ++b) {
            if (m_hash->m_table[b]) {
                m_bucket = b;
                m_node = m_hash->m_table[b];
                return *this;
            }
        }
        m_node = nullptr;
        return *this;
    }
    VTL_HASH_ITERATOR operator++(int) {
        VTL_HASH_ITERATOR old(*this);
        ++*this;
        return old;
    }

    bool operator==(const VTL_HASH_ITERATOR& o) const { return m_node == o.m_node; }
    bool operator!=(const VTL_HASH_ITERATOR& o) const { return m_node != o.m_node; }

private:
    const HASH* m_hash;
    uint32_t m_bucket;        // bucket index of the current node
    uint32_t m_bucket_count;  // the hash's bucket count when m_bucket was computed
    NODE* m_node;             // null at the end
};

template <class K, class V, class OPS>
class VTL_HASH {
public:
    using NODE = VTL_HASH_NODE<K, V>;
    using ITERATOR = VTL_HASH_ITERATOR<K, V, OPS>;
    using iterator = ITERATOR;

    VTL_HASH() : m_bucket_count(61), m_count(0), m_table(nullptr), m_collisions(0) {}
    explicit VTL_HASH(uint32_t size_hint)
        : m_bucket_count(vtl_hash_50_percent_increase_size(size_hint)), m_count(0), m_table(nullptr),
          m_collisions(0) {}

    VTL_HASH(const VTL_HASH& other)
        : m_bucket_count(other.m_bucket_count), m_count(0), m_table(nullptr), m_collisions(0) {
        try {
            copy_pairs_from(other);
        } catch (...) {
            release();
            throw;
        }
    }

    // Equal copy of the other hash: same bucket count, same pairs. Built aside
    // first so that a failed allocation leaves this hash as it was.
    VTL_HASH& operator=(const VTL_HASH& other) {
        if (this == &other) return *this;
        VTL_HASH copy(other);
        // The cleared table keeps its collision count; the copied insertions add theirs.
        copy.m_collisions += m_collisions;
        swap_with(copy);
        return *this;
    }

    ~VTL_HASH() { release(); }

    uint32_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    uint32_t get_bucket_count() const { return m_bucket_count; }
    uint32_t get_collision_count() const { return m_collisions; }

    V& operator[](const K& key) {
        const uint32_t h = OPS::hash(key);
        NODE* n = find_node(key, h % m_bucket_count);
        if (n) return n->m_value;
        return add(key, V(), h)->m_value;
    }
    // The same, an absent key moved into its node (the key is left as it was
    // when it is present).
    V& operator[](K&& key) {
        const uint32_t h = OPS::hash(key);
        NODE* n = find_node(key, h % m_bucket_count);
        if (n) return n->m_value;
        return add(std::move(key), V(), h)->m_value;
    }

    std::pair<ITERATOR, bool> insert(const K& key, const V& value) {
        const uint32_t h = OPS::hash(key);
        const uint32_t b = h % m_bucket_count;
        NODE* n = find_node(key, b);
        if (n) return std::make_pair(ITERATOR(this, b, m_bucket_count, n), false);
        n = add(key, value, h);
        return std::make_pair(ITERATOR(this, h % m_bucket_count, m_bucket_count, n), true);
    }

    ITERATOR find(const K& key) const { return find_hashed(key, OPS::hash(key)); }
    // The same for a key whose OPS::hash is already known (one hash of a key
    // looked up in several tables of the same OPS).
    ITERATOR find_hashed(const K& key, uint32_t hash) const {
        const uint32_t b = hash % m_bucket_count;
        NODE* n = find_node(key, b);
        if (!n) return end();
        return ITERATOR(this, b, m_bucket_count, n);
    }

    bool contains(const K& key) const { return find_node(key, OPS::hash(key) % m_bucket_count) != nullptr; }

    void erase(const K& key) {
        const uint32_t b = OPS::hash(key) % m_bucket_count;
        NODE* n = find_node(key, b);
        if (!n) return;
        if (n->m_prev)
            n->m_prev->m_next = n->m_next;
        else
            m_table[b] = n->m_next;
        if (n->m_next) n->m_next->m_prev = n->m_prev;
        destroy_node(n);
        --m_count;
    }

    // Destroys every node and releases the bucket array; the bucket count
    // and the collision count stay.
    void clear() { release(); }

    // Makes room for n entries: grows as an insertion bringing the count to n
    // would. Without a bucket array yet only the count changes.
    void reserve(uint32_t n) {
        const uint32_t r = (n / 4) * 5;
        if (r <= m_bucket_count) return;
        const uint32_t m = vtl_hash_50_percent_increase_size(r);
        if (m_table == nullptr) {
            m_bucket_count = m;
            m_collisions = 0;
            return;
        }
        rehash_into(alloc_table(m), m);
    }

    ITERATOR begin() const {
        if (m_table == nullptr) return end();
        for (uint32_t b = 0; b < m_bucket_count; ++b)
            if (m_table[b]) return ITERATOR(this, b, m_bucket_count, m_table[b]);
        return end();
    }
    ITERATOR end() const { return ITERATOR(this, 0, m_bucket_count, nullptr); }

private:
    friend class VTL_HASH_ITERATOR<K, V, OPS>;

    static NODE** alloc_table(uint32_t n) {
        void* p = mem_malloc_wrapper(static_cast<std::size_t>(n) * sizeof(NODE*), "VTL_HASH_NODE*", "vtl_hash_sys");
        std::memset(p, 0, static_cast<std::size_t>(n) * sizeof(NODE*));
        return static_cast<NODE**>(p);
    }
    static void free_table(NODE** t) { mem_free_wrapper(t); }

    template <class KK, class VV>
    static NODE* make_node(KK&& key, VV&& value) {
        void* p = mem_malloc_wrapper(sizeof(NODE), "VTL_HASH_NODE", "vtl_hash_sys");
        try {
            return new (p) NODE(std::forward<KK>(key), std::forward<VV>(value));
        } catch (...) {
            mem_free_wrapper(p);
            throw;
        }
    }
    static void destroy_node(NODE* n) {
        n->~NODE();
        mem_free_wrapper(n);
    }

    NODE* find_node(const K& key, uint32_t b) const {
        if (m_table == nullptr) return nullptr;
        for (NODE* n = m_table[b]; n; n = n->m_next)
            if (OPS::equal(n->m_key, key)) return n;
        return nullptr;
    }

    // Adds an absent key (its hash h) at the head of its bucket, then runs the
    // growth check with the new count. The first bucket array and the grown
    // one are allocated before anything changes, so a failed allocation
    // leaves the hash as it was.
    template <class KK, class VV>
    NODE* add(KK&& key, VV&& value, uint32_t h) {
        const uint32_t n1 = m_count + 1;
        const uint32_t r = (n1 / 4) * 5;
        NODE** first = m_table == nullptr ? alloc_table(m_bucket_count) : nullptr;
        NODE** grown = nullptr;
        uint32_t m = 0;
        NODE* n;
        try {
            if (r > m_bucket_count) {
                m = vtl_hash_50_percent_increase_size(r);
                grown = alloc_table(m);
            }
            n = make_node(std::forward<KK>(key), std::forward<VV>(value));
        } catch (...) {
            if (grown) free_table(grown);
            if (first) free_table(first);
            throw;
        }
        if (first) m_table = first;
        link_head(m_table, h % m_bucket_count, n, true);
        m_count = n1;
        if (grown) rehash_into(grown, m);
        return n;
    }

    void link_head(NODE** table, uint32_t b, NODE* n, bool count_collision) {
        NODE* head = table[b];
        if (head) {
            if (count_collision) ++m_collisions;
            head->m_prev = n;
        }
        n->m_prev = nullptr;
        n->m_next = head;
        table[b] = n;
    }

    // Moves every node, old buckets in index order and each chain from its
    // head, onto the head of its bucket in the new table; then the old table
    // is released and the collision count restarts at 0.
    void rehash_into(NODE** table, uint32_t m) {
        for (uint32_t b = 0; b < m_bucket_count; ++b) {
            NODE* n = m_table[b];
            while (n) {
                NODE* next = n->m_next;
                link_head(table, OPS::hash(n->m_key) % m, n, false);
                n = next;
            }
        }
        free_table(m_table);
        m_table = table;
        m_bucket_count = m;
        m_collisions = 0;
    }

    // Destroys every node and frees the bucket array; the counts of buckets
    // and collisions stay.
    void release() {
        if (m_table == nullptr) return;
        for (uint32_t b = 0; m_count != 0 && b < m_bucket_count; ++b) {
            NODE* n = m_table[b];
            while (n) {
                NODE* next = n->m_next;
                destroy_node(n);
                --m_count;
                n = next;
            }
        }
        free_table(m_table);
        m_table = nullptr;
        m_count = 0;
    }

    // Stores every pair of the other hash, in its iteration order, with
    // operator[] and the other's value. The other hash never holds more keys
    // than its bucket count allows without growth, so this table keeps its size.
    void copy_pairs_from(const VTL_HASH& other) {
        for (ITERATOR it = other.begin(); it != other.end(); ++it) (*this)[it.get_key()] = it.get_value();
    }

    void swap_with(VTL_HASH& o) noexcept {
        std::swap(m_bucket_count, o.m_bucket_count);
        std::swap(m_count, o.m_count);
        std::swap(m_table, o.m_table);
        std::swap(m_collisions, o.m_collisions);
    }

    uint32_t m_bucket_count;  // never 0
    uint32_t m_count;
    NODE** m_table;  // m_bucket_count chain heads; null until the first insertion
    uint32_t m_collisions;  // insertions into an occupied bucket since construction or the last growth
};
