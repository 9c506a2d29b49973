// The open project's library paths and output directory, and the name of
// the running executable.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "basicutil.h"

namespace {

struct PROJECT_STATE {
    std::mutex mutex;
    std::vector<std::string> library_paths;
    std::string output_directory;
    std::string executable_name;  // set by a test; empty: the real one
};

PROJECT_STATE& state() {
    static PROJECT_STATE* s = new PROJECT_STATE;  // never destroyed: used by exit handlers
    return *s;
}

std::vector<std::string> split_paths(const char* paths) {
    std::vector<std::string> out;
    if (paths == nullptr) return out;
    std::string one;
    for (const char* p = paths;; ++p) {
        if (*p == ';' || *p == '\0') {
            const size_t b = one.find_first_not_of(" \t");
            const size_t e = one.find_last_not_of(" \t");
            if (b != std::string::npos) out.push_back(one.substr(b, e - b + 1));
            one.clear();
            if (*p == '\0') break;
        } else {
            one.push_back(*p);
        }
    }
    return out;
}

}  // namespace

void gen_append_project_library_paths(const char* paths) {
    PROJECT_STATE& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (std::string& p : split_paths(paths))
        if (std::find(s.library_paths.begin(), s.library_paths.end(), p) == s.library_paths.end())
            s.library_paths.push_back(p);
}

void gen_set_project_library_paths(const char* paths) {
    {
        PROJECT_STATE& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.library_paths.clear();
    }
    gen_append_project_library_paths(paths);
}

void gen_remove_project_library_paths(const char* paths) {
    PROJECT_STATE& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (std::string& p : split_paths(paths))
        s.library_paths.erase(std::remove(s.library_paths.begin(), s.library_paths.end(), p), s.library_paths.end());
}

std::vector<std::string> gen_get_project_library_paths() {
    PROJECT_STATE& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.library_paths;
}

void gen_set_project_output_directory(const char* directory) {
    PROJECT_STATE& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.output_directory = directory ? directory : "";
}

std::string gen_get_project_output_directory() {
    PROJECT_STATE& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.output_directory;
}

std::string gen_get_executable_base_name() {
    PROJECT_STATE& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.executable_name.empty()) return s.executable_name;
    }
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void gen_test_set_executable_name(const char* name) {
    PROJECT_STATE& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.executable_name = name ? name : "";
}

bool gen_get_is_vornexa_exe() { return strcasecmp(gen_get_executable_base_name().c_str(), "vornexa") == 0; }

std::string gen_get_legal_text(const char* prefix) {
    const char* lines[] = {"Copyright (C) The Vornexa design suite developers. All rights reserved.",
                           "Use of this file is governed by the licence that came with the suite."};
    std::string out;
    for (const char* line : lines) out += std::string(prefix ? prefix : "") + line + "\n";
    return out;
}
