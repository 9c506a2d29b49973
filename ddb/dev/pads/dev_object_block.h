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

template <class T>
class DEV_OBJECT_BLOCK {
public:
    DEV_OBJECT_BLOCK() = default;
    // Every object made here must have been destroyed before.
    ~DEV_OBJECT_BLOCK() { release(); }
    DEV_OBJECT_BLOCK(const DEV_OBJECT_BLOCK&) = delete;
    DEV_OBJECT_BLOCK& operator=(const DEV_OBJECT_BLOCK&) = delete;

    // Room for n more objects, made by the next n calls of make().
    void reserve(std::size_t n) {
        if (n == 0) return;
        m_chunks.reserve(m_chunks.size() + 1);
        m_chunks.push_back(CHUNK{static_cast<T*>(::operator new(n * sizeof(T))), 0, n});
    }

    // A new object in the room reserved, or on the heap when there is none.
    template <class... A>
    T* make(A&&... args) {
        if (m_chunks.empty() || m_chunks.back().used == m_chunks.back().size) return new T(std::forward<A>(args)...);
        CHUNK& c = m_chunks.back();
        T* object = new (c.first + c.used) T(std::forward<A>(args)...);
        ++c.used;
        return object;
    }

    // Whether p is an object made in this block's storage.
    bool holds(const void* p) const {
        const auto a = reinterpret_cast<std::uintptr_t>(p);
        for (const CHUNK& c : m_chunks) {
            const auto first = reinterpret_cast<std::uintptr_t>(c.first);
            if (a >= first && a < first + c.used * sizeof(T)) return true;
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
    }

private:
    struct CHUNK {
        T* first;
        std::size_t used;
        std::size_t size;
    };
    std::vector<CHUNK> m_chunks;
};
