// Fuzz target of the PAD text reader: the first byte chooses plain or
// zlib-compressed input, the rest is the file, read into the pad information
// of a fixture device with basic data; it lives in the scratch directory of
// the process. An internal error is an accepted outcome;
// a crash, hang or leak is not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dev_basic_info.h"
#include "dev_basic_info_body.h"
#include "dev_device.h"
#include "dev_pad_info.h"
#include "diagpost.h"
#include "../../tests/vx_test_zlib.h"
#include "../../tests/vx_test_support.h"

namespace {

DEV_DEVICE* fixture_device() {
    static DEV_DEVICE* device = [] {
        auto* body = new DEV_DEVICE_BODY;
        auto* basic = new DEV_BASIC_INFO_BODY;
        basic->set_enum_data(static_cast<DEV_BASIC_INFO_ENUM_DATA_ENUM>(0), 1);
        body->set_basic_info(new DEV_BASIC_INFO(basic));
        return new DEV_DEVICE(body);
    }();
    return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string path = vxtest::PROCESS_SCRATCH::get("fuzz_pad_reader").path("input.pad");
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) text = vxtest::deflate_text(text, 6);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    DEV_PAD_INFO_BODY info(0);
    info.set_device(fixture_device());
    try {
        info.read_pad_file(FIO_PATH(path));
        // What was read writes and reads back.
        static const std::string copy = vxtest::PROCESS_SCRATCH::get("fuzz_pad_reader").path("copy.pad");
        info.write_pad_file(FIO_PATH(copy), 0);
        DEV_PAD_INFO_BODY again(0);
        again.set_device(fixture_device());
        again.read_pad_file(FIO_PATH(copy));
        std::remove(copy.c_str());
        if (again.get_pad_list().size() != info.get_pad_list().size()) __builtin_trap();
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    std::remove(path.c_str());
    return 0;
}
