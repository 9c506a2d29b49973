// Helpers of the device-core tests: a scratch directory inside the build
// tree that is removed with everything in it, a catalogue fixture written at
// run time from enumeration values (so no product name is spelled here), and
// the text of the internal error a call raises.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "diagpost.h"
#include "vx_test_support.h"

namespace devtest {

// A fresh directory below the build tree's directory of test files
// (vxtest::make_temp_dir), removed when the object goes out of scope.
class SCRATCH_DIR {
public:
    explicit SCRATCH_DIR(const std::string& tag) : m_path(vxtest::make_temp_dir("scratch_" + tag)) {}
    ~SCRATCH_DIR() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    SCRATCH_DIR(const SCRATCH_DIR&) = delete;
    SCRATCH_DIR& operator=(const SCRATCH_DIR&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Writes a file below `root`, making the directories on the way.
inline std::string put_file(const std::string& root, const std::string& relative, const std::string& bytes = "") {
    const std::filesystem::path full = std::filesystem::path(root) / relative;
    std::filesystem::create_directories(full.parent_path());
    return vxtest::write_file(full.string(), bytes);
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

}  // namespace devtest
