// Fuzz target of ::vornexa::u2b2_cdb: argument lists of its nine commands,
// without a device or compilation (each command's refusals and the argument
// framework). Every answer must come back as a completion code; a crash, hang,
// leak or exit is a fault. Files are written only in the scratch directory
// of the process: the command that writes takes no name holding a '/'.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../tests/vx_test_support.h"
#include "u2b2_cdb_tcl_args_auto.h"
#include "vx_fuzz_tcl.h"

namespace {

std::vector<std::string> command_names() {
    std::vector<std::string> names;
    for (const KTCL_CALLBACK* row = u2b2_cdb_u2b2_cdb_command_table; row->name != nullptr; ++row)
        names.push_back(row->name);
    return names;
}

Tcl_Interp* host() {
    static Tcl_Interp* interp = [] {
        if (chdir(vxtest::PROCESS_SCRATCH::get("fuzz_tcl_u2b2_cdb").dir().c_str()) != 0) __builtin_trap();
        return vxfuzz::tcl_host("load {} U2b2_cdb; namespace import ::vornexa::u2b2_cdb::*");
    }();
    return interp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> names = command_names();
    Tcl_Interp* interp = host();
    if (interp == nullptr || size == 0) return 0;
    // The commands that read or write a file take no name outside the scratch directory.
    const std::string& name = names[data[0] % names.size()];
    if ((name == "u2b2_write_re_netlist" || name == "u2b2_read_re_netlist" || name == "u2b2_read_atom_netlist") &&
        std::memchr(data, '/', size) != nullptr)
        return 0;
    vxfuzz::tcl_call(interp, "::vornexa::u2b2_cdb", names, data, size);
    return 0;
}
