// The chip archive reader and the project-database reader of the chip
// database manager over arbitrary bytes (the first byte picks the reader):
// a damaged archive answers null (the manager stays absent), never a crash
// or leak; what reads back is validated, flattened where it can be and
// resolved.
#include <cstdint>
#include <cstdlib>

#include "basicutil.h"
#include "dbcm_db.h"
#include "fuzz_dbcm_support.h"
#include "hiername.h"

namespace {

void exercise(DBCM_CHIP& chip) {
    try {
        (void)chip.validate();
        for (auto it = chip.rpi_map_begin(); it != chip.rpi_map_end(); ++it)
            for (auto b = it->second->rpi_begin(); !b.is_end(); ++b) (void)it->second->get_rpi_bit(b.get_key());
        const DBCM_DEVICE* device = chip.get_device();
        for (auto it = device->top_level_intent_instance_begin(); !it.is_end(); ++it)
            (void)chip.propagate_resolve_and_validate(chip.get_instance(it.get_key()));
    } catch (const ERR_MSG_EXCEPTION&) {
        // An internal error of a query on odd but sound data is acceptable.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    dbcmfuzz::silence();
    // The project database of revision "fuzz" in the scratch directory; the
    // chip reader reads the same file.
    static HDB_SECTION compiler("fuzz");
    static HDB_NAME_MGR names(&compiler);
    hdb_set_current_name_mgr(&names);
    gen_set_project_db_directory(vxtest::PROCESS_SCRATCH::get("fuzz_dbcm").dir().c_str());
    const std::string& path = dbcmfuzz::write_input("fuzz.bcm_chip_mgr.ddb", data + 1, size - 1);
    if (data[0] & 1) {
        DBCM_CHIP_HOLDER chip = DBCM_CHIP::read_from_pdb(path);
        if (chip) exercise(*chip.get());
    } else {
        DBCM_DB_MANAGER* manager = DBCM_DB_MANAGER::get_or_create_instance();
        for (uint32_t l = 0; l < manager->get_num_chips(); ++l)
            if (DBCM_CHIP* chip = manager->get_chip(l)) exercise(*chip);
        DBCM_DB_MANAGER::destroy_instance();
    }
    return 0;
}
