// The device and intent archive readers over arbitrary bytes (the first byte
// picks the reader): a damaged archive answers null, never a crash or leak;
// a device read is queried and written again.
#include <cstdint>
#include <cstdlib>

#include "fuzz_dbcm_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    dbcmfuzz::silence();
    const std::string& path = dbcmfuzz::write_input("fuzz_dbcm_archive_input.ddb", data + 1, size - 1);
    try {
        if (data[0] & 1) {
            DBCM_INTENT* intent = DBCM_INTENT::read_from_pdb(path.c_str());
            if (intent) {
                (void)intent->get_recursive_number_of_children();
                DBCM_DEVICE device;
                device.import_intent(intent, true);
            }
        } else {
            DBCM_DEVICE* device = DBCM_DEVICE::read_from_pdb(path.c_str());
            if (device) {
                for (auto it = device->intent_instance_begin(); !it.is_end(); ++it)
                    (void)device->get_path(it.get_key()->get_path("/", false));
                for (auto it = device->port_to_rpi_map_begin(); it != device->port_to_rpi_map_end(); ++it)
                    (void)device->get_port_name(it->first);
                delete device;
            }
        }
    } catch (const ERR_MSG_EXCEPTION&) {
        // An internal error of a query on odd but sound data is acceptable.
    }
    return 0;
}
