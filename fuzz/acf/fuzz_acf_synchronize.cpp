// Arbitrary bytes as another program's edit of a loaded revision's settings
// file: the next lock re-reads it. The storage's invariants must hold, and
// no line is lost: every line the storage keeps verbatim (comments and
// lines that fail) stands in the file afterwards, whether the file was left
// as edited or rewritten.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acf/acf_no_project.h"
#include "acf_asgn_storage.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "basicutil.h"
#include "diagpost.h"
#include "vx_test_support.h"

namespace {

const char* const k_loaded =
    "# the revision as it was loaded\n"
    "set_global_assignment -name SEARCH_PATH lib_one\n"
    "set_global_assignment -name SMART_RECOMPILE On\n"
    "set_location_assignment PIN_A1 -to clk\n"
    "set_instance_assignment -name IO_STANDARD ON -to clk\n";

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// Writes the bytes, pushing the time stamp forward so the edit is seen.
void write_edit(const std::string& path, const std::string& bytes, long long stamp) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string edit(reinterpret_cast<const char*>(data), size);
    // A `source` line would reach files outside the scratch directory, which
    // the rewrite may write: such edits are not tried.
    if (edit.find("source") != std::string::npos) return 0;
    acftest::setup_without_project();
    static vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("fuzz_acf_synchronize");
    static const std::string settings = scratch.path("rev_a.vsf");
    static const std::string project = scratch.dir() + "/chip.vpf";
    static long long stamp = 1700000000;
    gen_test_set_module_path(scratch.dir().c_str());  // no installation file

    write_edit(settings, k_loaded, ++stamp);
    ACF_MANAGER_STORAGE_REAL storage(project.c_str(), "rev_a", nullptr, true);
    ACF_REVISION_MANAGER manager(&storage);
    if (!manager.write_lock(false)) std::abort();
    manager.write_unlock(false);

    write_edit(settings, edit, ++stamp);
    if (!manager.write_lock(false)) std::abort();
    std::string why;
    if (!storage.verify_invariants(&why)) fail("after the re-read", why);
    const std::string on_disk = vxtest::read_file(settings);
    for (const ACF_ASGN_STORAGE_COMMENT_ASSIGNMENT* entry : storage.get_asgn_storage()->file_order()) {
        if (entry->m_assignment != nullptr || entry->m_comment == nullptr) continue;
        if (entry->m_file_name != nullptr && settings != entry->m_file_name) continue;
        if (on_disk.find(entry->m_comment) == std::string::npos) fail("a kept line is not in the file", entry->m_comment);
    }
    storage.post_deferred_messages();
    manager.write_unlock(false);
    ::unlink(settings.c_str());
    return 0;
}
