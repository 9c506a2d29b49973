#include "lockkit.h"

#include <dlfcn.h>
#include <atomic>
#include <mutex>

#include "filepaths.h"
#include "startupopts.h"

struct THR_MUTEX_OBJ {
    std::mutex m;
};

struct THR_DRL_OBJ {
    void* handle;
};

namespace {
thread_local std::string t_error;
std::atomic<long> g_lock_count{0};

std::string own_directory() {
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&thr_drl_resolve_path), &info) && info.dli_fname) {
        std::string p(info.dli_fname);
        std::size_t slash = p.rfind('/');
        if (slash != std::string::npos) return p.substr(0, slash);
    }
    return ".";
}
}  // namespace

THR_MUTEX thr_mutex_create() { return new THR_MUTEX_OBJ(); }
void thr_mutex_lock(THR_MUTEX mutex) {
    ++g_lock_count;
    mutex->m.lock();
}
long thr_mutex_lock_count() { return g_lock_count.load(); }
void thr_mutex_unlock(THR_MUTEX mutex) { mutex->m.unlock(); }
void thr_mutex_destroy(THR_MUTEX mutex) { delete mutex; }

std::string thr_drl_resolve_path(const char* name) {
    std::string n = name ? name : "";
    if (n.find('/') != std::string::npos) return n;
    std::string configured;
    if (cfg_get_value(("drl_path_" + n).c_str(), configured) && !configured.empty()) return configured;
    return own_directory() + "/lib" + n + ".so";
}

THR_DRL_HANDLE thr_drl_load(const char* name) {
    t_error.clear();
    if (!name || !*name) {
        t_error = "empty library name";
        return nullptr;
    }
    std::string path = thr_drl_resolve_path(name);
    // A regular file only: dlopen of a FIFO or a device would block or never end.
    const std::string refusal = fio_read_refusal(FIO_PATH(path));
    if (!refusal.empty()) {
        t_error = path + ": " + refusal;
        return nullptr;
    }
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* e = dlerror();
        t_error = e ? e : ("cannot load " + path);
        return nullptr;
    }
    return new THR_DRL_OBJ{h};
}

void* thr_drl_find_function(THR_DRL_HANDLE handle, const char* symbol) {
    t_error.clear();
    if (!handle || !symbol) {
        t_error = "no library or no symbol";
        return nullptr;
    }
    dlerror();
    void* f = dlsym(handle->handle, symbol);
    if (!f) {
        const char* e = dlerror();
        t_error = e ? e : (std::string("symbol not found: ") + symbol);
    }
    return f;
}

void thr_drl_unload(THR_DRL_HANDLE handle) {
    if (!handle) return;
    dlclose(handle->handle);
    delete handle;
}

const char* thr_drl_get_error() { return t_error.c_str(); }
