// Arbitrary bytes read as a revision's settings file into a write-locked
// storage, applied as a revision reads its own file. A 0x1D byte splits the
// input into the settings file and a second file, which the settings file
// reaches through the word "@inc" (a `source` pair). The read must end with
// the storage's invariants intact; writing back (into a directory that does
// not exist) must fail cleanly.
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
    acftest::setup_without_project();
    static vxtest::MEMORY_FILE main_file("settings");
    static vxtest::MEMORY_FILE include_file("include");
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string include;
    const std::size_t split = input.find('\x1d');
    if (split != std::string::npos) {
        include = input.substr(split + 1);
        input.resize(split);
    }
    for (std::size_t at = input.find("@inc"); at != std::string::npos; at = input.find("@inc", at + 1))
        input.replace(at, 4, include_file.path());
    if (!main_file.assign(input) || !include_file.assign(include)) return 0;

    ACF_MANAGER_STORAGE_REAL storage("/fuzz/project/top.vpf", "top", nullptr, true);
    ACF_REVISION_MANAGER manager(&storage);
    if (!storage.write_lock(true)) std::abort();
    ACF_READ_OPTIONS options;
    options.apply = options.report_errors = options.clear_collection = options.record_file_names = true;
    options.fail_on_error = (size & 1) != 0;
    storage.read_settings_file(main_file.path().c_str(), false, &options);
    std::string why;
    if (!storage.verify_invariants(&why)) {
        std::fprintf(stderr, "after the read: %s\n", why.c_str());
        std::abort();
    }
    if (storage.write_settings_files(true, true)) std::abort();  // no such directory
    storage.post_deferred_messages();
    storage.write_unlock();
    return 0;
}
