// DEV_ARCHIVE reading arbitrary bytes, plain or compressed: the first byte
// chooses how the rest becomes the file (as is, deflated whole, deflated and
// cut short, deflated and damaged). Whole deflated texts must read back
// unchanged and cut ones must end in an internal error; everything else may
// end in one, never in a crash.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../tests/vx_test_support.h"
#include "../../tests/vx_test_zlib.h"
#include "dev_archive.h"
#include "diagpost.h"

namespace {
using vxtest::deflate_text;

vxtest::MEMORY_FILE& input_file() {
    static vxtest::MEMORY_FILE file("fuzz_textlayer_archive");
    return file;
}

std::string read_by_lines(const std::string& path, int delimiter, bool keep) {
    DEV_ARCHIVE ar;
    std::string text;
    try {
        if (!ar.open(FIO_PATH(path), DEV_ARCHIVE::READ)) std::abort();
        MEM_STRING line;
        for (;;) {
            const bool r = ar.getline(&line, delimiter, keep);
            text.append(line.data(), line.size());
            if (!r) break;
            if (!keep) text += static_cast<char>(delimiter);
        }
    } catch (const ERR_MSG_EXCEPTION&) {
        text = "<error>";
    }
    ar.close(true);
    return text;
}

std::string read_by_chars(const std::string& path) {
    DEV_ARCHIVE ar;
    std::string text;
    try {
        if (!ar.open(FIO_PATH(path), DEV_ARCHIVE::READ)) std::abort();
        for (;;) {
            char c;
            ar.get(c);
            if (ar.eof()) break;
            text += c;
        }
    } catch (const ERR_MSG_EXCEPTION&) {
        text = "<error>";
    }
    ar.close(true);
    return text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int mode = data[0] % 5;
    const int level = data[1] % 9 + 1;
    const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string bytes;
    switch (mode) {
    case 0:
        bytes = std::string(reinterpret_cast<const char*>(data), size);
        break;
    case 1:
    case 4:
        bytes = deflate_text(rest, level);
        break;
    case 2:
        bytes = deflate_text(rest, level);
        bytes.resize(bytes.size() * data[1] / 256);
        break;
    case 3:
        bytes = deflate_text(rest, level);
        bytes[(data[1] * 7919u) % bytes.size()] ^= static_cast<char>(data[1] | 1);
        break;
    }
    // The archive writes a real file (a temporary beside it, renamed into
    // place), which a memory file's /proc path cannot take.
    static const std::string written = vxtest::PROCESS_SCRATCH::get("fuzz_textlayer_archive").path("written.txt");
    const std::string& path = mode == 4 ? written : input_file().path();
    if (path.empty()) return 0;
    if (mode == 4) {
        // Written by the archive itself, in chunks.
        DEV_ARCHIVE ar(level);
        if (!ar.open(FIO_PATH(path), DEV_ARCHIVE::WRITE)) std::abort();
        for (std::size_t p = 0; p < rest.size(); ++p) ar.sprintf("%c", rest[p]);
        ar.close(true);
    } else if (!input_file().assign(bytes)) {
        return 0;
    }

    const std::string by_chars = read_by_chars(path);
    const std::string by_lines = read_by_lines(path, '\n', true);
    read_by_lines(path, data[1], false);
    // A stream cut short (from its two-byte header on) is damage, never text.
    if (mode == 2 && bytes.size() >= 2 && (by_chars != "<error>" || by_lines != "<error>")) std::abort();
    if (mode == 1 || mode == 4) {
        // A whole stream is the text, byte for byte, whichever way it is read.
        if (by_chars != rest) std::abort();
        if (by_lines != rest && rest.find("\r\n") == std::string::npos) std::abort();
    }
    return 0;
}
