// Arbitrary names given to open_project (as the revision, and after a 0x1D
// byte as the project name) and to add_revision_to_project. Every call
// answers 31 or succeeds, and no file ever appears outside the project
// directory: the directory's parent holds the same entries afterwards.
#include <dirent.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "acf/acf_no_project.h"
#include "acf_manager.h"
#include "vx_test_support.h"

namespace {
struct FUZZ_MANAGER : ACF_MANAGER {};

// Takes names only, "." and ".." included, and does not descend. A directory that cannot be opened
// gives the empty set, the same as one with no entries.
std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) out.insert(e->d_name);
        ::closedir(d);
    }
    return out;
}

// Works on a copy of the listing, so removing files does not disturb the walk. std::remove fails
// on a subdirectory that still has content, and that result is ignored.
void clear(const std::string& dir) {
    for (const std::string& e : entries(dir))
        if (e != "." && e != "..") std::remove((dir + "/" + e).c_str());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    acftest::setup_without_project();
    static vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("fuzz_acf_project_names");
    static const std::string outer = scratch.dir();
    // Made once, before the first snapshot of the parent, so "project" itself stands in both sets
    // compared below.
    static const std::string dir = [] {
        const std::string d = scratch.dir() + "/project";
        ::mkdir(d.c_str(), 0700);
        return d;
    }();
    std::string revision(reinterpret_cast<const char*>(data), size);
    std::string project = "chip";
    const std::size_t split = revision.find('\x1d');
    // The project name is copied out before the resize cuts it off: "r", 0x1D, "p" gives revision
    // "r" and project "p". Without the byte the project stays "chip".
    if (split != std::string::npos) {
        project = revision.substr(split + 1);
        revision.resize(split);
    }
    const std::set<std::string> before = entries(outer);
    {
        // The inner scope destroys the manager before the parent is listed again, so whatever its
        // destructor does on disk is checked too.
        FUZZ_MANAGER manager;
        using ES = ACF_REVISION_MANAGER::ERROR_STATUS;
        const ES opened = manager.open_project(dir, project, revision, false, true, false, false, false);
        const bool ok = opened == ES::NO_ERROR_STATUS || opened == ES::ILLEGAL_CHARACTERS_IN_NAME ||
                        opened == ES::EMPTY_NAME;
        if (!ok) std::abort();
        if (opened == ES::NO_ERROR_STATUS) {
            if (manager.write_lock(false)) {
                manager.commit_files_to_disk(false, false);
                manager.write_unlock(false);
            }
            // The name was just opened as the revision, so an answer that it is already in the
            // project is accepted here.
            const ES added = manager.add_revision_to_project(revision.c_str(), false, nullptr);
            if (added != ES::NO_ERROR_STATUS && added != ES::ILLEGAL_CHARACTERS_IN_NAME &&
                added != ES::EMPTY_NAME && added != ES::REVISION_ALREADY_IN_PROJECT)
                std::abort();
            manager.close_project(true);
        }
    }
    if (entries(outer) != before) std::abort();
    // Keeps one input's files from being found by the next, since the directory lasts for the
    // whole process.
    clear(dir);
    return 0;
}
