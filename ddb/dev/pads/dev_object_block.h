// Storage for the records that a count line of a text file makes by the
// thousand (INT_NUM_PINS pins, INT_PAD_COUNT pads): one allocation holds them
// side by side, where each on its own would cost an allocation and a free
// and lie apart from the next. The record list that holds them still owns
// each one and ends it with destroy(); the storage goes with the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

// Asks for the cache lines of n bytes at p, to be written when `write`:
// the records of a long list lie far apart in memory and are read or
// filled one after the other, so the next one is fetched while the current
// one is handled.
inline void dev_prefetch_bytes(const void* p, std::size_t n, bool write = false) {
    const char* bytes = static_cast<const char*>(p);
    for (std::size_t b = 0; b < n; b += 64) {
        if (write)
            __builtin_prefetch(bytes + b, 1);
        else
            __builtin_prefetch(bytes + b, 0);
    }
}

template <class T>
class DEV_OBJECT_BLOCK {
public:
    DEV_OBJECT_BLOCK() = default;
    // Every object made here must have been destroyed before.
    ~DEV_OBJECT_BLOCK() { release(); }
    DEV_OBJECT_BLOCK(const DEV_OBJECT_BLOCK&) = delete;
    DEV_OBJECT_BLOCK& operator=(const DEV_OBJECT_BLOCK&) = delete;

    // Room for n more objects, made by the next n calls of make(). The room
    // comes in chunks of at most CHUNK_BYTES: a larger block would be mapped
    // afresh from the system (and its pages faulted in) every time.
    void reserve(std::size_t n) {
        const std::size_t per_chunk = sizeof(T) >= CHUNK_BYTES ? 1 : CHUNK_BYTES / sizeof(T);
        m_chunks.reserve(m_chunks.size() + (n + per_chunk - 1) / per_chunk);
        for (std::size_t left = n; left > 0;) {
            const std::size_t size = left < per_chunk ? left : per_chunk;
            m_chunks.push_back(CHUNK{static_cast<T*>(::operator new(size * sizeof(T))), 0, size});
            left -= size;
        }
    }

    // A new object in the room reserved, or on the heap when there is none.
    template <class... A>
    T* make(A&&... args) {
        while (m_next < m_chunks.size() && m_chunks[m_next].used == m_chunks[m_next].size) ++m_next;
        if (m_next == m_chunks.size()) return new T(std::forward<A>(args)...);
        CHUNK& c = m_chunks[m_next];
        T* object = new (c.first + c.used) T(std::forward<A>(args)...);
        ++c.used;
        return object;
    }

    // Whether p is an object made in this block's storage. The objects are
    // mostly asked for in the order they were made, so the search starts at
    // the chunk of the last one found.
    bool holds(const void* p) const {
        const auto a = reinterpret_cast<std::uintptr_t>(p);
        const std::size_t n = m_chunks.size();
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t at = (m_last_found + k) % n;
            const CHUNK& c = m_chunks[at];
            const auto first = reinterpret_cast<std::uintptr_t>(c.first);
            if (a >= first && a < first + c.used * sizeof(T)) {
                m_last_found = at;
                return true;
            }
        }
        return false;
    }

    // Ends an object: in place when it lies in this block, else by delete.
    void destroy(T* p) {
        if (holds(p))
            p->~T();
        else
            delete p;
    }

    // Frees the storage; every object made in it must have been destroyed.
    void release() {
        for (const CHUNK& c : m_chunks) ::operator delete(c.first);
        m_chunks.clear();
        m_next = 0;
        m_last_found = 0;
    }

private:
    static constexpr std::size_t CHUNK_BYTES = 64 * 1024;

    struct CHUNK {
        T* first;
        std::size_t used;
        std::size_t size;
    };
    std::vector<CHUNK> m_chunks;
    std::size_t m_next = 0;                // the first chunk that may have room
    mutable std::size_t m_last_found = 0;  // where holds() starts
};
