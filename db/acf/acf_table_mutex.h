// Internal to settingstore: the mutex of one lazily built catalogue table and
// allocation of the tables through the memory service.
#pragma once

#include <new>

#include "diagpost.h"
#include "heapsvc.h"
#include "lockkit.h"

// A function-local static of this type is constructed on first use, and its
// destruction is registered as an exit handler then.
class ACF_TABLE_MUTEX {
public:
    ACF_TABLE_MUTEX() : m_mutex(thr_mutex_create()) {}
    ~ACF_TABLE_MUTEX() { thr_mutex_destroy(m_mutex); }
    ACF_TABLE_MUTEX(const ACF_TABLE_MUTEX&) = delete;
    ACF_TABLE_MUTEX& operator=(const ACF_TABLE_MUTEX&) = delete;
    void lock() { thr_mutex_lock(m_mutex); }
    void unlock() { thr_mutex_unlock(m_mutex); }

private:
    THR_MUTEX m_mutex;
};

// A default-constructed T on the memory service's heap; a failed allocation
// is the internal error "tmp_map != NULL".
template <class T>
T* acf_table_heap_new(const char* type_name) {
    void* p = mem_malloc_wrapper(sizeof(T), type_name, "db/acf/acf_table");
    VX_ASSERT_TEXT(p != nullptr, "tmp_map != NULL");
    return new (p) T();
}

template <class T>
void acf_table_heap_delete(T* object) {
    if (!object) return;
    object->~T();
    mem_free_wrapper(object);
}
