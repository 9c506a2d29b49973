// The solver tests that write "netlist.dot" run in a fresh directory below
// the build tree and go back to the previous working directory at scope end.
#pragma once

#include <unistd.h>

#include <climits>
#include <string>

#include "vx_test_support.h"

namespace soltest {

class SCOPED_WORK_DIR {
public:
    explicit SCOPED_WORK_DIR(const std::string& tag) : m_dir(vxtest::make_temp_dir(tag)) {
        m_entered = !m_dir.empty() && getcwd(m_back, sizeof m_back) && chdir(m_dir.c_str()) == 0;
    }
    ~SCOPED_WORK_DIR() {
        if (m_entered && chdir(m_back) != 0) m_entered = false;
    }
    SCOPED_WORK_DIR(const SCOPED_WORK_DIR&) = delete;
    SCOPED_WORK_DIR& operator=(const SCOPED_WORK_DIR&) = delete;
    bool entered() const { return m_entered; }

private:
    std::string m_dir;
    char m_back[PATH_MAX] = {};
    bool m_entered = false;
};

}  // namespace soltest
