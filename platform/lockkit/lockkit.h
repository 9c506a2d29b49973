// lockkit stand-in: mutexes, read-write semaphores and run-time library
// loading.
#pragma once

#include <shared_mutex>
#include <string>

struct THR_MUTEX_OBJ;
using THR_MUTEX = THR_MUTEX_OBJ*;

THR_MUTEX thr_mutex_create();
void thr_mutex_lock(THR_MUTEX mutex);
void thr_mutex_unlock(THR_MUTEX mutex);
void thr_mutex_destroy(THR_MUTEX mutex);
// Number of thr_mutex_lock calls in this process so far (for tests).
long thr_mutex_lock_count();

// A read-write semaphore: many readers or one writer.
class THR_READ_WRITE_SEMAPHORE {
public:
    void read_lock() { m_mutex.lock_shared(); }
    void read_unlock() { m_mutex.unlock_shared(); }
    void write_lock() { m_mutex.lock(); }
    void write_unlock() { m_mutex.unlock(); }
    bool try_write_lock() { return m_mutex.try_lock(); }

private:
    std::shared_mutex m_mutex;
};

// Run-time loading of a library. A name without a slash is resolved to a full
// path, never searched: the ini value `drl_path_<name>` when set, otherwise
// `lib<name>.so` in the directory that holds this library. A name with a slash
// is taken as a path. Returns null on failure (see thr_drl_get_error).
struct THR_DRL_OBJ;
using THR_DRL_HANDLE = THR_DRL_OBJ*;

THR_DRL_HANDLE thr_drl_load(const char* name);
void* thr_drl_find_function(THR_DRL_HANDLE handle, const char* symbol);
void thr_drl_unload(THR_DRL_HANDLE handle);
// The text of the last failure of this thread's calls ("" when none).
const char* thr_drl_get_error();
// The full path thr_drl_load would open for `name`.
std::string thr_drl_resolve_path(const char* name);
