// Fuzz target of the PKG text reader: the first byte chooses plain or
// zlib-compressed input, the rest is the file. Files of the same run may be
// included by name ("fuzz_pkg_<pid>.pkg"). What reads writes and reads back
// to the same pins. An internal error is an accepted outcome; a crash, hang
// or leak is not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dev_pkg_info.h"
#include "diagpost.h"
#include "../../tests/vx_test_zlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string path = "fuzz_pkg_" + std::to_string(::getpid()) + ".pkg";
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) text = vxtest::deflate_text(text, 6);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    DEV_PKG_INFO_BODY body;
    try {
        body.read_pkg_file(FIO_PATH(path));
        const std::string copy = path + ".copy.pkg";
        body.write_pkg_file(FIO_PATH(copy), 0);
        DEV_PKG_INFO_BODY again;
        again.read_pkg_file(FIO_PATH(copy));
        std::remove(copy.c_str());
        if (again.get_number_of_pins() != body.get_number_of_pins()) __builtin_trap();
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    std::remove(path.c_str());
    return 0;
}
