// Fuzz target of the catalogue archive reader: any bytes as a ".ddb" file. A
// damaged archive answers null or raises PDB_DATABASE_EXCEPTION or an
// internal error; it must never crash, hang or leak. A catalogue it gives
// back owns nothing of the manager yet, so it is freed with its descriptors.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dev_catalogue_pdb.h"
#include "dev_family_info.h"
#include "diagpost.h"
#include "persiststore.h"
#include "vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vxtest::MEMORY_FILE file("fuzz_catalogue_archive");
    if (!file.assign(data, size)) return 0;
    try {
        std::unique_ptr<DEV_FAMILY_INFO> info(dev_catalogue_read_archive(file.path()));
        if (info) info->delete_descriptors_and_lists();
    } catch (const PDB_DATABASE_EXCEPTION&) {
    } catch (const ERR_MSG_EXCEPTION&) {
    }
    return 0;
}
