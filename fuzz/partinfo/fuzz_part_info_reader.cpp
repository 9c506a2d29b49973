// Fuzz target of the PART_INFO text reader: the first byte chooses plain or
// zlib-compressed input, the rest is the file, written in the scratch
// directory of the process. An internal error is
// an accepted outcome; a failed read must leave no body behind.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dev_part_info.h"
#include "diagpost.h"
#include "../../tests/vx_test_zlib.h"
#include "../../tests/vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string path = vxtest::PROCESS_SCRATCH::get("fuzz_part_info_reader").path("input.part_info");
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) text = vxtest::deflate_text(text, 6);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    DEV_PART_INFO info;
    try {
        info.load_from_ascii(FIO_PATH(path));
    } catch (const ERR_MSG_EXCEPTION&) {
        if (info.is_initialized()) __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
