// The frame of a Tcl evaluation with arbitrary revision names and file
// names: the input is split at the first zero byte into the revision name
// (any bytes) and the name of an include file (of kind vnp) written into the
// process's scratch directory. Through a real Tcl 8.6 interpreter with the project
// command package, the start command must carry the name and the full path
// as one word each, the file must see its own directory in
// ::vornexa(vnp_path), its assignment must reach the storage carrying its
// path, and nothing of either text may run as script (no new global
// variable or command).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acf/acf_no_project.h"
#include "acf_assignment.h"
#include "acf_manager_storage_real.h"
#include "acf_revision_manager.h"
#include "projectpkg.h"
#include "scriptbind.h"
#include "vx_test_support.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

int count_of(Tcl_Interp* interp, const char* script) {
    if (Tcl_Eval(interp, script) != TCL_OK) fail("count", script);
    return std::atoi(Tcl_GetStringResult(interp));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    acftest::setup_without_project();
    static Tcl_Interp* interp = ktcl_create_interpreter();
    static vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("fuzz_acf_tcl_framing");
    if (interp == nullptr) std::abort();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string revision = input.substr(0, split);
    std::string name = split == std::string::npos ? "include" : input.substr(split + 1, 120);
    // A file name is a name the system can open and a settings file could
    // hold: bytes above 127 folded into ASCII, '/' and control characters '_'.
    for (char& c : name) {
        c = static_cast<char>(static_cast<unsigned char>(c) & 0x7F);
        if (c == '/' || c < 0x20 || c == 0x7F) c = '_';
    }
    if (name.empty() || name == "." || name == "..") name += "x";
    const std::string path = scratch.dir() + "/" + name;
    vxtest::write_file(path, "set ::framing_seen $::vornexa(vnp_path)\n"
                             "set_global_assignment -name VXP_FILE framed.v\n");

    ACF_MANAGER_STORAGE_REAL storage((scratch.dir() + "/top.vpf").c_str(), revision.c_str(), nullptr, true);
    ACF_REVISION_MANAGER manager(&storage);
    if (!storage.get_option_flag() || !storage.write_lock(true)) std::abort();
    Tcl_UnsetVar(interp, "framing_seen", TCL_GLOBAL_ONLY);
    // The frame's own loop variable and the array of include paths are
    // globals from the first run on; anything else would be the input's.
    const char* k_vars = "llength [lsearch -all -inline -not -regexp [info vars ::*] {^(::)?(__vsf_reader__|vornexa)$}]";
    const int vars = count_of(interp, k_vars);
    const int commands = count_of(interp, "llength [info commands ::*]");
    prj_clear_command_log();
    if (!storage.evaluate_tcl_file(path.c_str(), ACF_MANAGER_STORAGE_REAL::TCL_VNP_FILE))
        fail("evaluation failed", path);
    ::unlink(path.c_str());

    const std::vector<PRJ_COMMAND_RECORD>& log = prj_get_command_log();
    const std::vector<std::string> start = {"set_vsf_mode", "-start", "-revision", revision, "-vnp", path};
    if (log.size() != 5 || log[1].words != start || log[2].code != TCL_OK) fail("start command", revision);
    const char* seen = Tcl_GetVar(interp, "framing_seen", TCL_GLOBAL_ONLY);
    if (seen == nullptr || scratch.dir() != seen) fail("include directory", seen ? seen : "<unset>");
    if (count_of(interp, k_vars) != vars + 1) fail("a global variable appeared", revision);
    if (count_of(interp, "llength [info commands ::*]") != commands) fail("a command appeared", revision);
    ACF_ASSIGNMENT_LIST all;
    storage.get_all_assignments(&all, false, true, true, true);
    const ACF_ASSIGNMENT* a = nullptr;
    for (const ACF_ASSIGNMENT* x : all)
        if (x->get_type() == ACF_VARIABLE_TYPE_VXP_FILE) a = x;
    if (a == nullptr || a->get_argument_value(ACF_ARGUMENT_TYPE_VNP) == nullptr ||
        path != a->get_argument_value(ACF_ARGUMENT_TYPE_VNP))
        fail("assignment of the include file", path);
    storage.write_unlock();
    return 0;
}
