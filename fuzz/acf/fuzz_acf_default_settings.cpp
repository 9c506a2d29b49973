// Arbitrary bytes as a revision's default-settings file, read and merged
// into the revision's defaults at its first load. The load must end with
// the storage's invariants intact, every default record holding a value,
// and the defaults answering queries.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acf/acf_no_project.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "basicutil.h"
#include "diagpost.h"
#include "vx_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A `source` line would read files outside the scratch directory.
    if (text.find("source") != std::string::npos) return 0;
    acftest::setup_without_project();
    static vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("fuzz_acf_default_settings");
    static const std::string defaults = scratch.path("rev_a_assignment_defaults.vdf");
    static const std::string project = scratch.dir() + "/chip.vpf";
    gen_test_set_module_path(scratch.dir().c_str());  // no installation file
    FILE* f = std::fopen(defaults.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    ACF_MANAGER_STORAGE_REAL storage(project.c_str(), "rev_a", nullptr, true);
    ACF_REVISION_MANAGER manager(&storage);
    if (!manager.write_lock(false)) std::abort();
    std::string why;
    if (!storage.verify_invariants(&why)) {
        std::fprintf(stderr, "after the load: %s\n", why.c_str());
        std::abort();
    }
    for (const auto& entry : storage.get_default_records())
        if (entry.second == nullptr || entry.second->value() == nullptr) std::abort();
    for (ACF_VARIABLE_TYPE_ENUM v : {ACF_VARIABLE_TYPE_SMART_RECOMPILE, ACF_VARIABLE_TYPE_FAMILY, ACF_VARIABLE_TYPE_ROOT,
                                     ACF_VARIABLE_TYPE_OPTIMIZE_HOLD_TIMING})
        for (bool entity : {false, true}) (void)storage.get_assignment_default_value(v, nullptr, entity, DEV_FAMILY_GENERIC);
    storage.post_deferred_messages();
    manager.write_unlock(false);
    return 0;
}
