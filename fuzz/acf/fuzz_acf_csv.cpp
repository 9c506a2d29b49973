// Arbitrary bytes imported as a CSV pin table into a write-locked storage,
// applied and collected (the first byte chooses which). The import must end
// with the storage's invariants intact and its lock as the caller holds it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acf/acf_no_project.h"
#include "acf_manager_seam.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "diagpost.h"
#include "vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    acftest::setup_without_project();
    static vxtest::MEMORY_FILE file("pins");
    if (!file.assign(std::string(reinterpret_cast<const char*>(data + 1), size - 1))) return 0;
    ACF_MANAGER_STORAGE_REAL storage("/fuzz/project/top.vpf", "top", nullptr, true);
    ACF_REVISION_MANAGER manager(&storage);
    const bool locked = (data[0] & 4) == 0;
    if (locked && !storage.write_lock(true)) std::abort();
    ACF_READ_OPTIONS options;
    options.apply = (data[0] & 1) == 0;
    options.collect = (data[0] & 2) != 0;
    options.record_file_names = true;
    storage.read_csv_file(file.path().c_str(), false, &options);
    if (storage.is_write_locked() != locked) {
        std::fprintf(stderr, "the import left the write lock %s\n", locked ? "released" : "held");
        std::abort();
    }
    std::string why;
    if (!storage.verify_invariants(&why)) {
        std::fprintf(stderr, "after the import: %s\n", why.c_str());
        std::abort();
    }
    if (locked) storage.write_unlock();
    return 0;
}
