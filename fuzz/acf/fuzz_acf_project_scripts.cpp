// Project commands inside scripts that a settings file sources, through a
// real Tcl interpreter with the project command package and the settings
// library's process-wide manager. The input is read as two command lists:
// up to the first 0x1D byte, the commands of the script that the revision
// "base" of project "a" sources (each caught); after it, the shell's own
// commands. Each byte picks a command (opening, creating or closing a
// project or a revision in either letter case, setting an assignment, with
// control characters and refused values, a nested source, an error) and the
// next byte its argument. Whatever the order, no storage may be freed while in
// use (the sanitizers watch), the shell's commands end, and a project left
// open can be closed.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acf_manager.h"
#include "diagpost.h"
#include "scriptbind.h"
#include "vx_test_support.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// The Tcl word of a text, braced (the texts hold no braces or backslashes).
std::string word(const std::string& text) { return "{" + text + "}"; }

// One command picked by `pick`, its argument chosen by `arg`.
std::string command_of(unsigned pick, unsigned arg, const std::string& dir) {
    static const char* const k_revisions[] = {"base", "fast", "BASE", "Fast", "none"};
    static const char* const k_values[] = {"lib", "a\tb", "a\001b", "No Such Family", "NOPE", "x y", ""};
    const std::string revision = k_revisions[arg % 5];
    const std::string project = dir + (arg & 8 ? "/b/chip" : "/a/chip");
    const std::string value = k_values[arg % 7];
    const std::string p = "::vornexa::project::";
    switch (pick % 12) {
        case 0: return p + "project_open " + word(project + ".vpf") + " -revision " + revision;
        case 1: return p + "project_open " + word(project);
        case 2: return p + "project_new " + word(dir + "/c/new" + std::to_string(arg % 3)) + " -revision r";
        case 3: return p + "project_new " + word(project) + " -revision " + revision;
        case 4: return p + "project_close";
        case 5: return p + "project_close -dont_commit";
        case 6: return p + "set_global_assignment -name SEARCH_PATH " + word(value);
        case 7: return p + "set_global_assignment -name " + (arg & 1 ? "FAMILY " : "DEVICE ") + word(value);
        case 8: return p + "set_location_assignment PIN_" + std::to_string(arg % 9) + " -to " + word(value);
        case 9: return "source " + word(dir + "/nested.tcl");
        case 10: return "error " + word(value);
        default: return p + "set_global_assignment -name SEARCH_PATH x -remove";
    }
}

// The script of the bytes; the nested script sources nothing (a script that
// sources itself twice would run without end in Tcl alone).
std::string script_of(const std::string& bytes, const std::string& dir, bool nested) {
    std::string script;
    for (std::size_t i = 0; i + 1 < bytes.size() && i < 64; i += 2) {
        const unsigned pick = static_cast<unsigned char>(bytes[i]);
        if (nested && pick % 12 == 9) continue;
        script += "catch {" + command_of(pick, static_cast<unsigned char>(bytes[i + 1]), dir) + "}\n";
    }
    return script;
}

void write_project(const std::string& dir, const std::string& name, const std::string& base_extra) {
    ::mkdir((dir + "/" + name).c_str(), 0700);
    vxtest::write_file(dir + "/" + name + "/chip.vpf", "PROJECT_REVISION = \"base\"\nPROJECT_REVISION = \"fast\"\n");
    vxtest::write_file(dir + "/" + name + "/base.vsf", "set_global_assignment -name SEARCH_PATH base_lib\n" + base_extra);
    vxtest::write_file(dir + "/" + name + "/fast.vsf", "set_global_assignment -name SEARCH_PATH fast_lib\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Tcl_Interp* interp = [] {
        msg_set_post_sink([](const MSG_POSTED&) {});
        msg_set_prompt_sink([](const MSG_POSTED&) {});
        Tcl_Interp* made = ktcl_create_interpreter();
        if (made == nullptr || ktcl_package_require(made, "project", nullptr, true, true) != TCL_OK) std::abort();
        return made;
    }();
    static vxtest::PROCESS_SCRATCH& scratch = vxtest::PROCESS_SCRATCH::get("fuzz_acf_project_scripts");
    const std::string dir = scratch.dir();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\x1d');
    const std::string hook = input.substr(0, split);
    const std::string shell = split == std::string::npos ? std::string() : input.substr(split + 1);

    // Each run starts with no project open and fresh files: a project closed
    // by the last run is opened anew (another project file frees the cache).
    Tcl_Eval(interp, "catch {::vornexa::project::project_close -dont_commit}");
    write_project(dir, "a", "source " + dir + "/hook.tcl\n");
    write_project(dir, "b", "");
    vxtest::write_file(dir + "/hook.tcl", script_of(hook, dir, false));
    vxtest::write_file(dir + "/nested.tcl", script_of(hook.substr(hook.size() / 2), dir, true));
    Tcl_Eval(interp, ("catch {::vornexa::project::project_open " + word(dir + "/b/chip.vpf") + "}").c_str());
    Tcl_Eval(interp, "catch {::vornexa::project::project_close -dont_commit}");

    Tcl_Eval(interp, ("catch {::vornexa::project::project_open " + word(dir + "/a/chip.vpf") + " -revision base}").c_str());
    for (std::size_t i = 0; i + 1 < shell.size() && i < 32; i += 2) {
        const std::string command =
            command_of(static_cast<unsigned char>(shell[i]), static_cast<unsigned char>(shell[i + 1]), dir);
        Tcl_Eval(interp, ("catch {" + command + "}").c_str());
    }
    if (ACF_MANAGER_ACTIVITY::current() != "") fail("work left under way", ACF_MANAGER_ACTIVITY::current());
    Tcl_Eval(interp, "catch {::vornexa::project::project_close -dont_commit}");
    ACF_MANAGER* manager = ACF_MANAGER::peek_acf_manager();
    if (manager != nullptr && manager->is_project_open()) fail("the project stayed open", "project_close");
    Tcl_ResetResult(interp);
    return 0;
}
