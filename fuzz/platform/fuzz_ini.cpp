// The ini reader and the number helpers over arbitrary bytes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "basicutil.h"
#include "startupopts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    char path[] = "/tmp/fuzz_ini_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return 0;
    if (write(fd, text.data(), text.size()) < 0) {}
    close(fd);
    cfg_test_load_file(path);
    unlink(path);
    cfg_is_on("debug_level");
    cfg_get_int_value("ddb_compression_level", 9);
    int v = 0;
    gen_atoi(text.c_str(), v);
    std::string t = text;
    gen_remove_leading_and_trailing_white_spaces(t);
    return 0;
}
