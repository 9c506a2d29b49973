// Helpers of the catalogue's tests: the text of an internal error and the
// rows of a registry table.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "diagpost.h"
#include "vx_test_support.h"

namespace acftest {

// The text of the internal error `f` raises ("" when none), with its module tag.
template <class F>
std::string internal_error(F f, std::string* tag = nullptr) {
    try {
        f();
    } catch (const ERR_MSG_EXCEPTION& e) {
        if (tag) *tag = e.module_tag();
        return e.text();
    }
    return "";
}

// The cells of every row of h/data/<path> after its header line (a blank
// line is no row).
inline std::vector<std::vector<std::string>> registry_rows(const std::string& path) {
    std::ifstream in(std::string(ACF_REGISTRY_DIR) + "/" + path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
        if (!line.empty()) rows.push_back(vxtest::split(line, '\t'));
    return rows;
}

}  // namespace acftest
