// Helpers shared by the tests and fuzzers: temporary directories, whole-file
// reads and writes, ASCII lower case, splitting lines into fields and names of
// table-driven cases.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace vxtest {

// A fresh directory below /tmp whose name begins with "vx_<tag>_"; "" when it
// cannot be made.
inline std::string make_temp_dir(const std::string& tag) {
    std::string pattern = "/tmp/vx_" + tag + "_XXXXXX";
    return ::mkdtemp(&pattern[0]) ? pattern : std::string();
}

// Writes the bytes as the whole file (made or truncated); gives the path.
inline std::string write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return path;
}

// The bytes of a whole file; "" when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text with 'A'..'Z' lower-cased (whatever the locale).
inline std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The fields of a line between the separators (one field more than separators).
inline std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == separator) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// Names a parameterised case by its place in the table: "case0", "case1", ...
// (use as the name generator of INSTANTIATE_TEST_SUITE_P).
struct CASE_INDEX_NAME {
    template <typename INFO>
    std::string operator()(const INFO& info) const {
        return "case" + std::to_string(info.index);
    }
};

}  // namespace vxtest
