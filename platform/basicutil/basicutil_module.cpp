// The module path: the directory of the suite's libraries, where the
// installation keeps files that belong with them.
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "basicutil.h"

namespace {
std::mutex g_module_mutex;
bool g_module_override = false;
std::string g_module_path;
}  // namespace

std::string gen_get_module_path() {
    {
        std::lock_guard<std::mutex> lock(g_module_mutex);
        if (g_module_override) return g_module_path;
    }
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&gen_get_module_path), &info) && info.dli_fname) {
        std::string p(info.dli_fname);
        const std::size_t slash = p.rfind('/');
        if (slash != std::string::npos) return slash == 0 ? std::string("/") : p.substr(0, slash);
    }
    return ".";
}

void gen_test_set_module_path(const char* directory) {
    std::lock_guard<std::mutex> lock(g_module_mutex);
    g_module_override = directory != nullptr;
    g_module_path = directory ? directory : "";
    while (g_module_path.size() > 1 && g_module_path.back() == '/') g_module_path.pop_back();
}
