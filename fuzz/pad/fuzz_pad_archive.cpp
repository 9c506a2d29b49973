// Fuzz target of the pad archive reader: any bytes as a ".ddb" file. A
// damaged archive may raise PDB_DATABASE_EXCEPTION or an internal error; it
// must never crash, hang or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "dev_pad_info.h"
#include "diagpost.h"
#include "persiststore.h"
#include "../../tests/vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = vxtest::PROCESS_SCRATCH::get("fuzz_pad_archive").path("input_pad.ddb");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        delete DEV_PAD_INFO_BODY::load_pad_from_pdb(FIO_PATH(path));
    } catch (const PDB_DATABASE_EXCEPTION&) {
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    std::remove(path.c_str());
    return 0;
}
