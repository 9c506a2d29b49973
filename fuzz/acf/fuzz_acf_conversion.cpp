// An old project converted from arbitrary bytes: the input is the old
// project file, and after a 0x1D byte the project settings file, and after a
// second one the workspace file (a compiler settings file "alpha" is always
// there). The revisions it lists are read, the conversion is planned and
// run. Nothing appears outside the project directory (its parent holds the
// same entries afterwards), and inside it only the old files, the project
// file and settings files (with their default-settings files) remain: no file
// kept aside by the conversion is left behind.
#include <dirent.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <set>
#include <string>

#include "acf/acf_no_project.h"
#include "acf_manager.h"
#include "acf_manager_conversion.h"
#include "diagpost.h"
#include "vx_test_support.h"

namespace {
struct FUZZ_MANAGER : ACF_MANAGER {
    using ACF_REVISION_MANAGER::get_storage;
};

std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) out.insert(e->d_name);
        ::closedir(d);
    }
    return out;
}

void clear(const std::string& dir) {
    for (const std::string& e : entries(dir))
        if (e != "." && e != "..") std::remove((dir + "/" + e).c_str());
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void write(const std::string& path, const std::string& text) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    acftest::setup_without_project();
    static MSG_CAPTURE* quiet = new MSG_CAPTURE();  // messages are expected; keep them off stderr
    static vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("fuzz_acf_conversion");
    static const std::string outer = scratch.dir();
    static const std::string dir = [] {
        const std::string d = scratch.dir() + "/project";
        ::mkdir(d.c_str(), 0700);
        return d;
    }();
    quiet->clear();
    std::string parts[3];
    std::size_t part = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1d && part < 2) ++part;
        else parts[part] += static_cast<char>(data[i]);
    }
    const std::set<std::string> before = entries(outer);
    write(dir + "/board.vornexa", parts[0]);
    if (part >= 1) write(dir + "/board.psf", parts[1]);
    if (part >= 2) write(dir + "/board.vws", parts[2]);
    write(dir + "/alpha.csf", "COMPILER_SETTINGS { FAMILY = F; }\n");
    const std::set<std::string> old_files = entries(dir);
    {
        FUZZ_MANAGER manager;  // its null storage binds what is read
        std::list<std::string> listed;
        manager.get_list_of_revisions_for_project((dir + "/board.vornexa").c_str(), &listed);
        for (const std::string& r : listed)
            if (!ACF_MANAGER::is_legal_file_name(r.c_str())) std::abort();
        ACF_ASSIGNMENT_FACTORY factory(manager.get_storage());
        ACF_CONVERT_PROJECT conversion(&factory);
        conversion.convert_project(dir + "/board.vornexa", "");
    }
    if (entries(outer) != before) std::abort();
    for (const std::string& e : entries(dir)) {
        if (old_files.count(e) || ends_with(e, ".vpf") || ends_with(e, ".vsf") || ends_with(e, ".vdf")) continue;
        std::abort();
    }
    clear(dir);
    return 0;
}
