// Fuzz target of the project packages (::vornexa::project, ::vornexa::misc)
// and the atom netlist command (::vornexa::atoms): argument lists of every
// command found in their namespaces, help options included. Every answer
// must come back as a completion code; a crash, hang, leak or exit is a
// fault. No word may hold a '/', so that nothing outside the scratch
// directory of the process (the working directory) is read or written.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../tests/vx_test_support.h"
#include "netlistscript.h"
#include "vx_fuzz_tcl.h"

namespace {

struct HOST {
    Tcl_Interp* interp = nullptr;
    std::vector<std::string> commands;  // "vornexa::project::project_open", in the order the namespaces list them
};

HOST& host() {
    static HOST* h = [] {
        HOST* made = new HOST;
        if (chdir(vxtest::PROCESS_SCRATCH::get("fuzz_tcl_project").dir().c_str()) != 0) __builtin_trap();
        made->interp = vxfuzz::tcl_host("load {} Vxprojectpkg");
        ctcl_register_tcl_commands();
        const char* const spaces[] = {"::vornexa::project", "::vornexa::misc", "::vornexa::atoms"};
        for (const char* ns : spaces) {
            const std::string script = std::string("lsort [info commands ") + ns + "::*]";
            if (Tcl_EvalEx(made->interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK) __builtin_trap();
            Tcl_Obj* list = Tcl_GetObjResult(made->interp);
            int n = 0;
            Tcl_ListObjLength(nullptr, list, &n);
            for (int i = 0; i < n; ++i) {
                Tcl_Obj* item = nullptr;
                Tcl_ListObjIndex(nullptr, list, i, &item);
                // Kept without the leading "::", which the harness puts before the namespace.
                made->commands.emplace_back(Tcl_GetString(item) + 2);
            }
        }
        if (made->commands.empty()) __builtin_trap();
        return made;
    }();
    return *h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HOST& h = host();
    if (h.interp == nullptr || size == 0 || std::memchr(data, '/', size) != nullptr) return 0;
    vxfuzz::tcl_call(h.interp, "", h.commands, data, size);
    // The project commands record every call: the record is emptied, so that it does not grow without end.
    Tcl_EvalEx(h.interp, "::vornexa::project::recorded_project_commands -clear", -1, TCL_EVAL_GLOBAL);
    Tcl_ResetResult(h.interp);
    return 0;
}
