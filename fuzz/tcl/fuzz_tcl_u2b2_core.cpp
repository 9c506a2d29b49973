// Fuzz target of ::vornexa::u2b2_core: argument lists of its three commands,
// without a device or compilation (the interface object made and destroyed,
// the run refused until a netlist is bound, the argument framework). Every
// answer must come back as a completion code; a crash, hang, leak or exit is
// a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "u2b2_core_tcl_args_auto.h"
#include "vx_fuzz_tcl.h"

namespace {

std::vector<std::string> command_names() {
    std::vector<std::string> names;
    for (const KTCL_CALLBACK* row = u2b2_core_u2b2_core_command_table; row->name != nullptr; ++row)
        names.push_back(row->name);
    return names;
}

Tcl_Interp* host() {
    static Tcl_Interp* interp = vxfuzz::tcl_host("load {} U2b2_core; namespace import ::vornexa::u2b2_core::*");
    return interp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> names = command_names();
    Tcl_Interp* interp = host();
    if (interp == nullptr || size == 0) return 0;
    vxfuzz::tcl_call(interp, "::vornexa::u2b2_core", names, data, size);
    return 0;
}
