// The two gid tables of an ID element.
//
// The gids of an ID element by delay group, as a std::multimap<int, unsigned>
// would hold them (pairs ordered by group, the gids of one group in the
// order they were added), kept in one array of (group, gid) pairs: a model of
// 10^6 nodes then reads from its archive in one copy instead of 10^6 tree
// nodes. Pairs are added at the end; pairs added out of group order are
// sorted, stably, the next time the pairs are looked at (once, under a lock:
// looking is const and may happen on several threads; adding may not happen
// beside looking, as with any container).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdb_stl_sys.h"

// The small blocks of one container (the nodes of a hash map of 10^6 gids):
// carved from large blocks in turn, a freed one kept on a list by its size
// for the next of that size, and all given back together when the container
// and its allocators go. Requests above kMaxSmall bytes go to operator new.
class DYGR_NODE_POOL {
public:
    static constexpr std::size_t kMaxSmall = 64;
    DYGR_NODE_POOL() = default;
    DYGR_NODE_POOL(const DYGR_NODE_POOL&) = delete;
    DYGR_NODE_POOL& operator=(const DYGR_NODE_POOL&) = delete;
    ~DYGR_NODE_POOL() {
        for (void* b : m_blocks) ::operator delete(b);
    }
    void* take(std::size_t bytes) {
        if (bytes > kMaxSmall) return ::operator new(bytes);
        const std::size_t slot = slot_of(bytes);
        if (FREE* f = m_free[slot]) {
            m_free[slot] = f->next;
            return f;
        }
        const std::size_t size = (slot + 1) * kAlign;
        if (static_cast<std::size_t>(m_end - m_next) < size) grow();
        void* p = m_next;
        m_next += size;
        return p;
    }
    void give(void* p, std::size_t bytes) noexcept {
        if (bytes > kMaxSmall) {
            ::operator delete(p);
            return;
        }
        const std::size_t slot = slot_of(bytes);
        FREE* f = static_cast<FREE*>(p);
        f->next = m_free[slot];
        m_free[slot] = f;
    }

private:
    struct FREE {
        FREE* next;
    };
    static constexpr std::size_t kAlign = alignof(std::max_align_t) < 8 ? 8 : alignof(std::max_align_t);
    static std::size_t slot_of(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kAlign; }
    void grow() {
        // Blocks double from 16 KiB up to 1 MiB.
        const std::size_t size = m_blocks.empty() ? (std::size_t{16} << 10)
                                                  : std::min(m_last_block * 2, std::size_t{1} << 20);
        m_blocks.reserve(m_blocks.size() + 1);
        char* b = static_cast<char*>(::operator new(size));
        m_blocks.push_back(b);
        m_last_block = size;
        m_next = b;
        m_end = b + size;
    }

    std::vector<void*> m_blocks;
    std::size_t m_last_block = 0;
    char* m_next = nullptr;
    char* m_end = nullptr;
    FREE* m_free[kMaxSmall / kAlign] = {};
};

// The allocator of one container over its own DYGR_NODE_POOL (the copies a
// container makes of it, for its nodes and buckets, share that pool). A
// container copied gets a pool of its own; one moved or swapped takes its
// pool along.
template <class T>
class DYGR_NODE_ALLOCATOR {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    DYGR_NODE_ALLOCATOR() : m_pool(std::make_shared<DYGR_NODE_POOL>()) {}
    // (No move of its own: an allocator moved from keeps its pool, so that a
    // container moved from stays usable.)
    DYGR_NODE_ALLOCATOR(const DYGR_NODE_ALLOCATOR&) noexcept = default;
    DYGR_NODE_ALLOCATOR& operator=(const DYGR_NODE_ALLOCATOR&) noexcept = default;
    template <class U>
    DYGR_NODE_ALLOCATOR(const DYGR_NODE_ALLOCATOR<U>& other) noexcept : m_pool(other.m_pool) {}
    DYGR_NODE_ALLOCATOR select_on_container_copy_construction() const { return DYGR_NODE_ALLOCATOR(); }

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(m_pool->take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { m_pool->give(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const DYGR_NODE_ALLOCATOR<U>& other) const noexcept {
        return m_pool == other.m_pool;
    }
    template <class U>
    bool operator!=(const DYGR_NODE_ALLOCATOR<U>& other) const noexcept {
        return m_pool != other.m_pool;
    }

private:
    template <class U>
    friend class DYGR_NODE_ALLOCATOR;
    std::shared_ptr<DYGR_NODE_POOL> m_pool;
};

// An ID element's group by gid, its nodes in a pool of the map's own.
using DYGR_GID_TO_GROUP_MAP = std::unordered_map<unsigned, int, std::hash<unsigned>, std::equal_to<unsigned>,
                                                 DYGR_NODE_ALLOCATOR<std::pair<const unsigned, int>>>;

// Archives hold it as they held the plain std::unordered_map<unsigned, int>
// it was: the layout hash steps over that type.
template <>
struct PDB_LAYOUT_TYPE<DYGR_GID_TO_GROUP_MAP, void> {
    using type = std::unordered_map<unsigned, int>;
};

class DYGR_GID_GROUPS {
public:
    using key_type = int;
    using mapped_type = unsigned;
    using value_type = std::pair<int, unsigned>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;
    // Archives hold these pairs as they held the multimap this stands for:
    // the layout hash steps over that type.
    using pdb_layout_type = std::multimap<int, unsigned>;

    DYGR_GID_GROUPS() = default;
    DYGR_GID_GROUPS(const DYGR_GID_GROUPS& other) : m_pairs(other.pairs()) {}
    DYGR_GID_GROUPS(DYGR_GID_GROUPS&& other) noexcept
        : m_pairs(std::move(other.m_pairs)), m_unsorted(other.m_unsorted.load(std::memory_order_relaxed)) {
        other.m_pairs.clear();
        other.m_unsorted.store(false, std::memory_order_relaxed);
    }
    DYGR_GID_GROUPS& operator=(const DYGR_GID_GROUPS& other) {
        if (this != &other) {
            m_pairs = other.pairs();
            m_unsorted.store(false, std::memory_order_relaxed);
        }
        return *this;
    }
    DYGR_GID_GROUPS& operator=(DYGR_GID_GROUPS&& other) noexcept {
        if (this != &other) {
            m_pairs = std::move(other.m_pairs);
            m_unsorted.store(other.m_unsorted.load(std::memory_order_relaxed), std::memory_order_relaxed);
            other.m_pairs.clear();
            other.m_unsorted.store(false, std::memory_order_relaxed);
        }
        return *this;
    }

    // Adds gid as the last of its group.
    void add(int group, unsigned gid) {
        note_order(group);
        m_pairs.emplace_back(group, gid);
    }
    void clear() {
        m_pairs.clear();
        m_unsorted.store(false, std::memory_order_relaxed);
    }
    void reserve(std::size_t n) { m_pairs.reserve(n); }

    std::size_t size() const { return m_pairs.size(); }
    bool empty() const { return m_pairs.empty(); }
    const_iterator begin() const { return pairs().begin(); }
    const_iterator end() const { return pairs().end(); }
    // The pairs of one group, in the order their gids were added.
    std::pair<const_iterator, const_iterator> equal_range(int group) const {
        const std::vector<value_type>& p = pairs();
        auto first = std::lower_bound(p.begin(), p.end(), group,
                                      [](const value_type& e, int g) { return e.first < g; });
        auto last = std::upper_bound(first, p.end(), group, [](int g, const value_type& e) { return g < e.first; });
        return {first, last};
    }
    std::size_t count(int group) const {
        auto range = equal_range(group);
        return static_cast<std::size_t>(range.second - range.first);
    }
    friend bool operator==(const DYGR_GID_GROUPS& a, const DYGR_GID_GROUPS& b) { return a.pairs() == b.pairs(); }
    friend bool operator!=(const DYGR_GID_GROUPS& a, const DYGR_GID_GROUPS& b) { return !(a == b); }

private:
    friend struct PDB_KEYED_TRAITS<DYGR_GID_GROUPS>;

    void note_order(int group) {
        if (!m_pairs.empty() && m_pairs.back().first > group) m_unsorted.store(true, std::memory_order_relaxed);
    }
    // The pairs in group order.
    const std::vector<value_type>& pairs() const {
        if (m_unsorted.load(std::memory_order_acquire)) {
            std::lock_guard<std::mutex> lock(m_sorting);
            if (m_unsorted.load(std::memory_order_relaxed)) {
                std::stable_sort(m_pairs.begin(), m_pairs.end(),
                                 [](const value_type& a, const value_type& b) { return a.first < b.first; });
                m_unsorted.store(false, std::memory_order_release);
            }
        }
        return m_pairs;
    }

    mutable std::vector<value_type> m_pairs;
    mutable std::atomic<bool> m_unsorted{false};
    mutable std::mutex m_sorting;
};

// Moved as a keyed collection of (i32 group, u32 gid) entries in group order,
// the bytes a multimap of them gives; read in one copy.
template <>
struct PDB_KEYED_TRAITS<DYGR_GID_GROUPS> {
    using key_type = int;
    using mapped_type = unsigned;
    static std::size_t size(const DYGR_GID_GROUPS& c) { return c.size(); }
    static void reset(DYGR_GID_GROUPS& c, unsigned n) {
        c.clear();
        c.reserve(n);
    }
    static unsigned& find_or_insert(DYGR_GID_GROUPS& c, int&& group) {
        c.add(group, 0);
        return c.m_pairs.back().second;
    }
    template <class F>
    static void for_each(DYGR_GID_GROUPS& c, F f) {
        c.pairs();
        for (auto& e : c.m_pairs) f(static_cast<const int&>(e.first), e.second);
    }
    // n entries of a group and a gid, four bytes each, as one block.
    static void take_block(DYGR_GID_GROUPS& c, const unsigned char* block, unsigned n) {
        static_assert(sizeof(DYGR_GID_GROUPS::value_type) == 8, "a pair is its two words");
        c.m_pairs.resize(n);
        std::vector<DYGR_GID_GROUPS::value_type>& p = c.m_pairs;
        for (unsigned i = 0; i < n; ++i, block += 8) {
            std::memcpy(&p[i].first, block, 4);
            std::memcpy(&p[i].second, block + 4, 4);
        }
        for (unsigned i = 1; i < n; ++i)
            if (p[i - 1].first > p[i].first) {
                c.m_unsorted.store(true, std::memory_order_relaxed);
                break;
            }
    }
};
