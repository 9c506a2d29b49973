// The ini reader and the number helpers over arbitrary bytes.
#include <cstdint>
#include <string>

#include "basicutil.h"
#include "startupopts.h"
#include "vx_test_support.h"

// Loads the input as an ini file from memory, then looks up two options; results are dropped, as
// only the calls themselves matter.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    static vxtest::MEMORY_FILE file("fuzz_ini");
    if (!file.assign(text)) return 0;
    cfg_test_load_file(file.path().c_str());
    cfg_is_on("debug_level");
    cfg_get_int_value("ddb_compression_level", 9);
    int v = 0;
    // Sees the text up to its first zero byte; the trimming below gets all of it.
    gen_atoi(text.c_str(), v);
    std::string t = text;
    gen_remove_leading_and_trailing_white_spaces(t);
    return 0;
}
