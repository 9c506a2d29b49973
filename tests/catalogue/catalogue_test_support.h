// Helpers of the catalogue tests: temporary files and directories, the text
// of an internal error raised by a call, and runs in a child process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "diagpost.h"
#include "vx_test_support.h"

namespace cattest {

using vxtest::read_file;
using vxtest::write_file;

// A fresh directory for the test's files (removed when the test ends).
inline std::string make_temp_dir() { return vxtest::make_temp_dir("catalogue"); }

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

// Runs `fn` in a child process (a catalogue of its own); true when it
// returned true. Its internal errors and exceptions are printed by the child
// and make the result false.
inline bool in_child(const std::function<bool()>& fn) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        bool ok = false;
        try {
            ok = fn();
        } catch (const ERR_MSG_EXCEPTION& e) {
            std::fprintf(stderr, "child: internal error %s\n", e.text().c_str());
        } catch (...) {
            std::fprintf(stderr, "child: exception\n");
        }
        std::fflush(nullptr);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace cattest
