// Internal to enumtext: the shared code every generated enumeration translator is
// made of (the name hash and how it is filled and searched, the value check,
// and the creation of a translator under its enumeration's lock).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "diagpost.h"
#include "heapsvc.h"
#include "lockkit.h"
#include "vtl_enum_translator.h"
#include "vtl_hash_sys.h"

// From each name (pointing into the constant string tables, never copied) to
// its value.
using DSTR_NAME_HASH = VTL_HASH<const char*, int, VTL_CASE_INSENSITIVE_CSTRING_OPS>;

// A name a translator adds after its tables.
struct DSTR_ENUM_TRANSLATOR_EXTRA_NAME {
    const char* name;
    int value;
};

// Sets the entry of each non-null table string to its position; a name present
// already, in any letter case, takes the later value and keeps its first
// spelling.
inline void dstr_fill_name_hash(DSTR_NAME_HASH& hash, const char* const* table, int count) {
    for (int v = 0; v < count; ++v)
        if (table[v] != nullptr) hash[table[v]] = v;
}

// Adds names that are not present yet, in any letter case; present ones keep
// their value.
inline void dstr_insert_extra_names(DSTR_NAME_HASH& hash, const DSTR_ENUM_TRANSLATOR_EXTRA_NAME* extras,
                                    int count) {
    for (int i = 0; i < count; ++i) hash.insert(extras[i].name, extras[i].value);
}

// The value of `name`, or -1 when the hash does not hold it.
inline int dstr_find_name(const DSTR_NAME_HASH& hash, const char* name) {
    const auto it = hash.find(name);
    return it.is_end() ? -1 : it.get_value();
}

// Internal error `text` (naming the translator's source file) unless value lies
// in 0 to count - 1; negative values fail as the large unsigned numbers they are.
inline void dstr_check_value(int value, int count, const char* text, const char* file, int line) {
    if (static_cast<uint32_t>(value) > static_cast<uint32_t>(count - 1))
        MSG_INTERNAL_ERROR::report(text, VX_MODULE_TAG, file, line);
}

// Holds a lockkit mutex for its lifetime, so that an exception leaves it
// unlocked.
class DSTR_ENUM_TRANSLATOR_LOCK {
public:
    explicit DSTR_ENUM_TRANSLATOR_LOCK(THR_MUTEX mutex) : m_mutex(mutex) { thr_mutex_lock(m_mutex); }
    ~DSTR_ENUM_TRANSLATOR_LOCK() { thr_mutex_unlock(m_mutex); }
    DSTR_ENUM_TRANSLATOR_LOCK(const DSTR_ENUM_TRANSLATOR_LOCK&) = delete;
    DSTR_ENUM_TRANSLATOR_LOCK& operator=(const DSTR_ENUM_TRANSLATOR_LOCK&) = delete;

private:
    THR_MUTEX m_mutex;
};

// The translator of one enumeration, created on first use:
// 1. when the ready flag is set the stored translator is answered at once,
//    without locking;
// 2. otherwise, under the enumeration's mutex, the first caller constructs and
//    stores the translator (the flag stays clear) and a later caller that finds
//    one stored sets the flag; from then on no caller locks.
// Flag and pointer are stored with release and loaded with acquire ordering, so
// whoever sees either also sees the finished translator. When construction
// throws, its storage is given back, nothing is stored, the mutex is unlocked
// and the exception goes on to the caller.
template <class T>
const T* dstr_get_or_create_translator(THR_MUTEX mutex, std::atomic<bool>& ready, std::atomic<const T*>& stored) {
    if (ready.load(std::memory_order_acquire)) return stored.load(std::memory_order_acquire);
    DSTR_ENUM_TRANSLATOR_LOCK lock(mutex);
    const T* translator = stored.load(std::memory_order_acquire);
    if (translator == nullptr) {
        translator = new T();
        stored.store(translator, std::memory_order_release);
    } else {
        ready.store(true, std::memory_order_release);
    }
    return translator;
}
