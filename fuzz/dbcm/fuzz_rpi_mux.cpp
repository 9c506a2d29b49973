// The RPI-mux reader over arbitrary text, on a small device: short lines and
// lines naming no node or port are skipped, never a crash.
#include <cstdint>

#include "fuzz_dbcm_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dbcmfuzz::silence();
    static std::unique_ptr<DBCM_DEVICE> device = dbcmfuzz::small_device();
    const std::string& path = dbcmfuzz::write_input("fuzz_rpi_mux_input.txt", data, size);
    DBCM_DEVICE fresh("fuzz");
    (void)fresh.create_port_to_rpi_mux_mapping(path.c_str());
    (void)device->create_port_to_rpi_mux_mapping(path.c_str());
    for (auto it = device->port_to_rpi_map_begin(); it != device->port_to_rpi_map_end(); ++it) {
        std::string mux, signal, full;
        if (!it->second.empty()) device->get_rpi_mux_and_signal_name(it->first, mux, signal);
        device->load_full_path(it->first, full);
    }
    return 0;
}
