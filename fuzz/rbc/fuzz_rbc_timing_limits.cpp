// The timing-limit reader over arbitrary bytes: it answers a table or null
// with "<name>:<line>: <what>", and a table it answers holds every limit of
// the text as written.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "timingdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::unique_ptr<DTM_TIMING_INFO> info(DTM_TIMING_INFO::read_text(text, "fuzz.txt", &error));
    if (!info) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    // Lines that are not blank or comments each hold one limit.
    std::size_t lines = 0, from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        if (end > from && text[from] != '#') ++lines;
        from = end + 1;
    }
    if (info->size() != lines) std::abort();
    return 0;
}
