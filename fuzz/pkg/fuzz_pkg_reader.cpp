// Fuzz target of the PKG text reader: the first byte chooses plain or
// zlib-compressed input, the rest is the file, written in the scratch
// directory of the process. A read may end in an internal error, never a
// crash, a hang or a leak; what was read is written, read again and written
// once more, and the two texts must be the same. A file may ask for up to
// 2^18 pins of a few kilobytes each, more than the sanitizers' memory limit
// allows: inputs asking for more than MAX_PINS are passed over.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dev_pkg_info.h"
#include "dev_pkg_parser.h"
#include "diagpost.h"
#include "../../tests/vx_test_support.h"
#include "../../tests/vx_test_zlib.h"

namespace {

constexpr long MAX_PINS = 4096;

// Whether a pin count of the text asks for more than MAX_PINS pins.
bool asks_for_many_pins(const std::string& text) {
    for (std::size_t at = text.find("INT_NUM_PINS"); at != std::string::npos; at = text.find("INT_NUM_PINS", at + 1)) {
        std::size_t i = at + 12;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '=')) ++i;
        long n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n <= MAX_PINS) n = n * 10 + (text[i++] - '0');
        if (n > MAX_PINS) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("fuzz_pkg_reader");
    static const std::string input = scratch.path("input.pkg");
    static const std::string first = scratch.path("first.pkg");
    static const std::string second = scratch.path("second.pkg");
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (asks_for_many_pins(text)) return 0;
    if (data[0] & 1) text = vxtest::deflate_text(text, 6);
    vxtest::write_file(input, text);
    DEV_PKG_INFO_BODY body;
    bool read = true;
    try {
        DEV_PKG_PARSER parser(&body);
        parser.parse(FIO_PATH(input));
        dev_write_pkg_file(&body, FIO_PATH(first), 0);
    } catch (const ERR_MSG_EXCEPTION&) {
        read = false;
    }
    if (read) {
        DEV_PKG_INFO_BODY again;
        DEV_PKG_PARSER parser(&again);
        parser.parse(FIO_PATH(first));
        dev_write_pkg_file(&again, FIO_PATH(second), 0);
        if (vxtest::read_file(first) != vxtest::read_file(second)) {
            std::fprintf(stderr, "the written text reads back to a different package\n");
            std::abort();
        }
    }
    std::remove(input.c_str());
    std::remove(first.c_str());
    std::remove(second.c_str());
    return 0;
}
