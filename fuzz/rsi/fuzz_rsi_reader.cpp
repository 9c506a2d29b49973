// The RSI reader over arbitrary bytes, read plain or as one zlib stream (the
// first byte chooses): reading may end in an internal error, never crash or
// hang. What was read, listed and read again gives the same body.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "../../tests/rsi/rsi_test_support.h"
#include "../../tests/vx_test_support.h"
#include "../../tests/vx_test_zlib.h"
#include "dev_rsi_parser.h"
#include "diagpost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    // The reader's warnings for unknown switch names go to stdout.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const std::string input = vxtest::PROCESS_SCRATCH::get("fuzz_rsi_reader").path("input.rsi");
    static const std::string listing = vxtest::PROCESS_SCRATCH::get("fuzz_rsi_reader").path("listing.rsi");
    std::string text(reinterpret_cast<const char*>(bytes), size);
    if (size > 0 && (bytes[0] & 1)) text = vxtest::deflate_text(text.substr(1), 6);
    vxtest::write_file(input, text);

    std::unique_ptr<DEV_ROUTING_SWITCH_INFO_BODY> body(new DEV_ROUTING_SWITCH_INFO_BODY());
    try {
        body->read_rsi_file(FIO_PATH(input));
    } catch (const ERR_MSG_EXCEPTION&) {
        std::remove(input.c_str());
        return 0;
    }
    if (DEV_GRAMMAR_INCLUDE_SCOPE::depth() != 0) std::abort();
    body->write_rsi_file(FIO_PATH(listing), 0);
    std::unique_ptr<DEV_ROUTING_SWITCH_INFO_BODY> back(new DEV_ROUTING_SWITCH_INFO_BODY());
    back->read_rsi_file(FIO_PATH(listing));
    if (!rsitest::difference(*body, *back).empty()) std::abort();
    std::remove(input.c_str());
    std::remove(listing.c_str());
    return 0;
}
