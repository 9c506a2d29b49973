// Fuzz target of the family-information text reader: any bytes as a file,
// read into the catalogue. An internal error is an accepted outcome.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dev_family_info_mgr_body.h"
#include "diagpost.h"

namespace {
std::string input_path() {
    static const std::string path = "/tmp/vx_fuzz_family_info_" + std::to_string(::getpid()) + ".part";
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = input_path();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(FIO_PATH(path));
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    return 0;
}
