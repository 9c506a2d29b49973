// The walker's name helpers over arbitrary text: a malformed indexed name
// is an internal error (an exception), never a crash; contained_in answers
// for any block path and name.
#include <cstdint>
#include <string>

#include "diagpost.h"
#include "u2b2_blc_walker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        ready = true;
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_debug_sink([](const char*, int, const std::string&) {});
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The first NUL (or the middle) splits the block path from the name.
    std::size_t cut = text.find('\0');
    if (cut == std::string::npos) cut = size / 2;
    const std::string path = text.substr(0, cut);
    const std::string name = cut < size ? text.substr(cut + 1) : std::string();
    try {
        std::string part;
        int index = 0;
        U2B2_BLC_WALKER::parse_indexed_name(text, &part, &index);
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    unsigned index = 0;
    std::string prefix;
    if (U2B2_BLC_WALKER::contained_in(path, name, &index, &prefix) && prefix.size() > path.size()) __builtin_trap();
    return 0;
}
