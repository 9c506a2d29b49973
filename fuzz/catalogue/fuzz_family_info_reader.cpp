// Fuzz target of the family-information text reader: any bytes as a file,
// read into the catalogue. An internal error is an accepted outcome.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dev_family_info_mgr_body.h"
#include "diagpost.h"
#include "vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vxtest::MEMORY_FILE file("fuzz_family_info");
    if (!file.assign(data, size)) return 0;
    try {
        DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(FIO_PATH(file.path()));
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    return 0;
}
