// The hard-cell text readers over arbitrary bytes: as an information file
// (first byte even) or as a library file included by a fixed information
// file (first byte odd). A read may end in an internal error, never a crash;
// what was read is written and read again to the same cells.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tests/vx_test_support.h"
#include "dev_kp_info.h"
#include "diagpost.h"

namespace {

std::string scratch(const char* tag) {
    return vxtest::PROCESS_SCRATCH::get("fuzz_kp_text").path(std::string(tag) + ".txt");
}

const char* const k_head =
    "STRING_VERSION = 1\nINT_FAMILY_ENUM = ALBREK\nrecord_0 CHLE\n\tINT_WYSIWYG_TYPE_ENUM = VX_HLE_COMB\n"
    "\tINT_VEC_VALID_FIELDS = {INT_ID INT_FIELD_01 INT_INPUT_COUNT QWORD_LUTMASK STRING_NAME INT_FIELD_18}\n"
    "end_record\nrecord_1 DFF\n\tINT_WYSIWYG_TYPE_ENUM = VX_HLE_REG\n"
    "\tINT_VEC_VALID_FIELDS = {INT_ID STRING_FIELD_15 STRING_NAME BOOL_FIELD_08}\nend_record\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    msg_set_debug_sink([](const char*, int, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    const std::string data = scratch("data"), info = scratch("info"), libs = scratch("libs");
    const std::string text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    vxtest::write_file(data, text);
    if (bytes[0] & 1)
        vxtest::write_file(info, std::string(k_head) + "include \"" + data + "\"\n");
    DEV_KP_INFO_BODY body;
    const std::string info2 = scratch("info2");
    try {
        body.read_kp_info_file(FIO_PATH(bytes[0] & 1 ? info : data));
        // A body whose libraries lack an atom type cannot be written (an
        // internal error of the writer); every other one reads back.
        if (body.write_libraries(FIO_PATH(libs), 0, false) && body.write_kp_info_file(FIO_PATH(info2), 0)) {
            DEV_KP_INFO_BODY again;
            again.read_kp_info_file(FIO_PATH(info2));
            again.read_library_file(FIO_PATH(libs));
        }
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    std::remove(info2.c_str());
    std::remove(data.c_str());
    std::remove(info.c_str());
    std::remove(libs.c_str());
    return 0;
}
