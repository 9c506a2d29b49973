// Arbitrary texts as every word of a settings-file line, read back by a Tcl
// 8.6 interpreter: the input is split at zero bytes into keyword, value,
// source, target, entity, section identifier, comment and three argument
// values (bytes above 127 folded into ASCII). Each word must read back as
// the assignment's text and nothing of a text may run as a command.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acf/acf_tcl_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static acftest::TCL_RECORDER tcl;
    const acftest::ROUND_TRIP_TEXTS texts = acftest::texts_from_bytes(data, size);
    ACF_TEST_STORAGE storage;
    std::string why;
    if (!acftest::round_trip(storage, tcl, texts, &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::abort();
    }
    return 0;
}
