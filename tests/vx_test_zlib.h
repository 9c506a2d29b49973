// zlib helpers shared by the tests and fuzzers of compressed files.
#pragma once

#include <zlib.h>

#include <string>

namespace vxtest {

// The text deflated whole at the level, as zlib's compress2 gives it.
inline std::string deflate_text(const std::string& text, int level) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), level);
    out.resize(size);
    return out;
}

}  // namespace vxtest
