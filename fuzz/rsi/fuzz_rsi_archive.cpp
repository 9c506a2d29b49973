// The routing-switch archive reader over arbitrary bytes: a damaged archive
// raises PDB_DATABASE_EXCEPTION or an internal error, never a crash, a leak
// or a huge allocation. A body read is written and read back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "../../tests/rsi/rsi_test_support.h"
#include "../../tests/vx_test_support.h"
#include "diagpost.h"
#include "pdb_sys.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const std::string input = vxtest::PROCESS_SCRATCH::get("fuzz_rsi_archive").path("input_rsi.ddb");
    static const std::string again = vxtest::PROCESS_SCRATCH::get("fuzz_rsi_archive").path("output_rsi.ddb");
    vxtest::write_file(input, std::string(reinterpret_cast<const char*>(bytes), size));
    std::unique_ptr<DEV_ROUTING_SWITCH_INFO_BODY> body;
    try {
        body.reset(DEV_ROUTING_SWITCH_INFO_BODY::load_rsi_from_pdb(FIO_PATH(input)));
    } catch (const PDB_DATABASE_EXCEPTION&) {
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    std::remove(input.c_str());
    if (!body) return 0;
    try {
        if (body->write_rsi_to_pdb(FIO_PATH(again), 6)) {
            std::unique_ptr<DEV_ROUTING_SWITCH_INFO_BODY> back(DEV_ROUTING_SWITCH_INFO_BODY::load_rsi_from_pdb(FIO_PATH(again)));
            if (!back || !rsitest::difference(*body, *back).empty()) std::abort();
        }
    } catch (const ERR_MSG_EXCEPTION&) {
        // An archive may hold a body the writer refuses (such as an internal
        // inconsistency the reader does not check).
    }
    std::remove(again.c_str());
    return 0;
}
