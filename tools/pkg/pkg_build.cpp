// Turns the generated PKG text of every distinct device, package and pin
// count of the sample parts into the package archive where the part search
// looks for it, with the system's own reader and archive writer; the
// packages of one family (that of the first device) also get the compressed
// PKG text that the writer gives. The packages are dealt to JOBS worker
// processes (the reader is not reentrant).
//
// usage: vornexa_pkg_build FAMILY_INFO_TEXT DDB_DIR TEXT_DIR JOBS
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_manager.h"
#include "dev_path.h"
#include "dev_pkg_info.h"
#include "diagpost.h"
#include "vx_sample_build.h"

namespace {

struct PACKAGE {
    std::string text;      // the generated PKG text
    FIO_PATH archive;      // where the part search finds it
    bool compressed_text;  // also written as compressed text beside
};

// One worker: its share of the packages; false on the first failure.
bool build(const std::vector<PACKAGE>& packages, std::size_t first, std::size_t step) {
    for (std::size_t i = first; i < packages.size(); i += step) {
        const PACKAGE& p = packages[i];
        DEV_PKG_INFO_BODY body;
        body.read_pkg_file(FIO_PATH(p.text));
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(p.archive.fullpath()).parent_path(), ec);
        if (!body.write_pkg_to_pdb(p.archive, 6)) return vxsample::fail("failed writing %s", p.archive.fullpath().c_str());
        if (p.compressed_text) {
            std::string text = p.archive.fullpath();
            text.replace(text.size() - 8, 8, ".pkg");  // "_pkg.ddb"
            body.write_pkg_file(FIO_PATH(text), 6);
        }
    }
    return true;
}

// The packages to write, each once, where the part search looks.
bool plan(const std::vector<std::string>& args, std::vector<PACKAGE>& packages) {
    DEV_FAMILY_INFO_MGR_BODY* body = vxsample::open_catalogue(args[0], args[1]);
    if (!body) return false;
    const DEV_FAMILY_ENUM text_family = body->get_family_of(static_cast<DEV_DEVICE_ENUM>(1));
    // One part per device, package and pin count, an engineering sample
    // only when the triple has no other part (the others' name is the
    // one every part of the triple finds).
    DEV_PART_MANAGER parts;
    const auto engineering_sample = static_cast<DEV_PART_TRAIT_ENUM>(13);
    std::map<std::tuple<int, int, int>, DEV_PART_ENUM> chosen;
    std::vector<std::tuple<int, int, int>> order;
    for (int p = 1; p <= DEV_CATALOGUE_NUM_PARTS; ++p) {
        const DEV_PART_ENUM part = dev_make_part(p);
        const DEV_PART_DESC* desc = body->get_desc_of(part);
        const auto key = std::make_tuple(static_cast<int>(desc->device), static_cast<int>(desc->package),
                                         desc->pin_count);
        auto it = chosen.find(key);
        if (it == chosen.end()) {
            chosen[key] = part;
            order.push_back(key);
        } else if (parts.test_part_trait_of(it->second, engineering_sample) &&
                   !parts.test_part_trait_of(part, engineering_sample)) {
            it->second = part;
        }
    }
    // The archive goes where the part search looks: beside the empty
    // text file that marks an installed part, else at the search's
    // default name. Triples whose search ends at one file share it.
    std::set<std::string> targets;
    for (const auto& key : order) {
        const DEV_PART_ENUM part = chosen[key];
        const DEV_PART_DESC* desc = body->get_desc_of(part);
        FIO_PATH found;
        const bool exists = DEV_PATH::get_existing_device_file_path(part, "pkg", &found, false, false);
        std::string target = found.fullpath();
        if (exists && !DEV_PATH::is_pdb_file(found)) target.replace(target.size() - 4, 4, "_pkg.ddb");  // ".pkg"
        if (!targets.insert(target).second) continue;
        std::string name = std::string(dstr_get_debug_string(desc->device)) +
                           dstr_get_debug_string(desc->package) + std::to_string(desc->pin_count);
        gen_tolower(name);
        PACKAGE pkg;
        pkg.text = args[2] + "/" + name + ".pkg";
        pkg.archive = FIO_PATH(target);
        pkg.compressed_text = body->get_family_of(desc->device) == text_family;
        packages.push_back(pkg);
    }
    return true;
}

// Deals the packages to `jobs` worker processes; true when every one succeeded.
bool build_in_workers(const std::vector<PACKAGE>& packages, int jobs) {
    std::fflush(nullptr);
    std::vector<pid_t> workers;
    for (int k = 0; k < jobs; ++k) {
        const pid_t pid = ::fork();
        if (pid < 0) return vxsample::fail("cannot start a worker process");
        if (pid == 0) {
            bool ok = false;
            try {
                ok = build(packages, static_cast<std::size_t>(k), static_cast<std::size_t>(jobs));
            } catch (const ERR_MSG_EXCEPTION& e) {
                vxsample::fail("%s", e.text().c_str());
            }
            std::fflush(nullptr);
            ::_exit(ok ? 0 : 1);
        }
        workers.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : workers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    return vxsample::run(argc, argv, "vornexa_pkg_build", "FAMILY_INFO_TEXT DDB_DIR TEXT_DIR JOBS",
                         [](const std::vector<std::string>& args) {
        const int jobs = std::atoi(args[3].c_str());
        if (jobs < 1 || jobs > 64) return vxsample::fail("JOBS must be 1 to 64, not %s", args[3].c_str());
        std::vector<PACKAGE> packages;
        return plan(args, packages) && build_in_workers(packages, jobs);
    });
}
