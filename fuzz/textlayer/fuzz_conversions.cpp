// The string conversions, tokenizers and regular expressions over arbitrary
// text: no crash, hang or sanitizer report; internal errors are acceptable.
#include <cstdint>
#include <string>
#include <vector>

#include "dev_utility.h"
#include "diagpost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DEV_STRING text(reinterpret_cast<const char*>(data), size);

    int i = 0;
    bool b = false;
    dev_string_is_integer(text);
    dev_string_is_float(text);
    dev_string_to_int(text, i);
    dev_string_to_bool(text, b);
    std::vector<double, MEM_STL_ALLOCATOR<double>> doubles;
    dev_string_to_vec_double(text, doubles);
    std::vector<DEV_STRING, MEM_STL_ALLOCATOR<DEV_STRING>> strings;
    dev_string_to_vec_string(text, strings);
    dev_letters_to_number(text.c_str());
    try {
        dev_number_to_letters(size > 0 ? static_cast<int8_t>(data[0]) : 0);
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    DEV_STRING copy(text);
    dev_string_chomp(copy, size > 0 ? data[0] : '\n');

    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    DEV_STRTOK strtok(size > 1 ? std::string(1, static_cast<char>(data[1] | 1)).c_str() : ",", size % 2 == 0);
    strtok.set_string(buffer.data());
    while (strtok.get_token()) {
    }
    DEV_TOKENIZER tokenizer;
    tokenizer.init(text, "{}, ", size % 3 == 0, size % 5 == 0);
    DEV_STRING token;
    while (tokenizer.get_token(token)) {
    }

    // Fixed patterns of the readers over the text.
    static DEV_REGEXP key("^\\s*(BOOL_\\w+)\\s*=\\s*(\\w+)\\s*$", true);
    static DEV_REGEXP lazy("\\(.+?\\)\\s*([^=]*)=", true);
    key.match(text);
    DEV_STRING g;
    key.group(1, g);
    lazy.search(text, g);
    DEV_STRING replaced(text);
    lazy.replace(replaced, 0, DEV_REGEXP::npos, "<\\1\\\\\\x>", true);

    // The text itself as a pattern (kept short: the engine's own limits
    // bound the work of a pathological pattern). A pattern whose found match
    // does not match again where it starts (one with \K) ends in an
    // internal error.
    if (size <= 128) {
        try {
            DEV_REGEXP any(text, true);
            DEV_STRING subject("BOOL_A = true {1, 2} \"x y\" -> z");
            any.match(subject);
            any.search(subject, g);
            any.replace(subject, 0, DEV_REGEXP::npos, "\\0\\1", true);
            DEV_REGEXP raw(text, false);
            raw.match(subject);
        } catch (const ERR_MSG_EXCEPTION&) {
        }
    }
    return 0;
}
