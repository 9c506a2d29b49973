// Helpers of the catalogue tests: temporary files and directories, and the
// text of an internal error raised by a call.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "diagpost.h"

namespace cattest {

// A fresh directory below the system's temporary directory.
inline std::string make_temp_dir() {
    char pattern[] = "/tmp/vx_catalogue_XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    return dir ? std::string(dir) : std::string();
}

inline std::string write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of the internal error that `fn` raises, or "" when it returns.
inline std::string internal_error_of(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ERR_MSG_EXCEPTION& e) {
        return e.text();
    }
    return std::string();
}

inline bool copy_file(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return static_cast<bool>(out);
}

}  // namespace cattest
