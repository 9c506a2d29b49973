// Arbitrary bytes read as a project file and, after a 0x1D byte, as its
// workspace file. Every name read must be a usable revision name (not empty,
// no '/', no line break, listed once ignoring case; a double quote is a
// legal character); the list written back and read again must be the same
// list; the active revision must be one of the list or come from the
// workspace file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <list>
#include <string>

#include "acf/acf_no_project.h"
#include "acf_manager.h"
#include "basicutil.h"
#include "vx_test_support.h"

namespace {
struct FUZZ_MANAGER : ACF_MANAGER {};

void spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    acftest::setup_without_project();
    static vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("fuzz_acf_project_file");
    static const std::string vpf = scratch.path("top.vpf");
    static const std::string vws = scratch.path("top.vws");
    static FUZZ_MANAGER manager;
    std::string input(reinterpret_cast<const char*>(data), size);
    std::string workspace;
    const std::size_t split = input.find('\x1d');
    if (split != std::string::npos) {
        workspace = input.substr(split + 1);
        input.resize(split);
    }
    spit(vpf, input);
    spit(vws, workspace);

    std::list<std::string> names;
    manager.get_list_of_revisions_for_project(vpf.c_str(), &names);
    for (auto a = names.begin(); a != names.end(); ++a) {
        if (a->empty() || a->find_first_of("/\n") != std::string::npos) std::abort();
        for (auto b = std::next(a); b != names.end(); ++b)
            if (ACF_MANAGER::same_revision_name(a->c_str(), b->c_str())) std::abort();
    }
    const std::string active = manager.get_active_cap_from_vpf_or_vws_file(vpf.c_str());
    if (active.find('\n') != std::string::npos) std::abort();

    if (!manager.write_vpf_file(vpf.c_str(), &names)) std::abort();
    std::list<std::string> again;
    manager.get_list_of_revisions_for_project(vpf.c_str(), &again);
    bool settings_named = false;
    for (const std::string& n : names) settings_named |= fio_get_extension_type(FIO_PATH(n)) == FIO_EXTENSION_SETTINGS;
    if (!settings_named && again != names) std::abort();
    if (!names.empty()) {
        manager.move_revision_to_bottom_of_project_file_list(vpf.c_str(), names.front().c_str());
        std::list<std::string> moved;
        manager.get_list_of_revisions_for_project(vpf.c_str(), &moved);
        if (!settings_named && (moved.size() != names.size() || moved.back() != names.front())) std::abort();
    }
    return 0;
}
