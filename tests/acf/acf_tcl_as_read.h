// The text Tcl reads back from a word of a settings-file line: a TAB as four
// blanks, every other control character as one blank.
#pragma once

#include <string>

namespace acftest {

inline std::string as_read(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out.append(4, ' ');
        else
            out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
    }
    return out;
}

}  // namespace acftest
