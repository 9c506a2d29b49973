// Fuzz target of ::vornexa::dbcm: argument lists of its 46 commands over a
// fixture device (with RPI muxes) and chip, rebuilt whenever an input has dropped them. Every
// answer must come back as a completion code; a crash, hang, leak or exit is
// a fault. Files are written only in the scratch directory of the process
// (the working directory of the interpreter): the commands that write take no
// name holding a '/'.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../tests/vx_test_support.h"
#include "dbcm_tcl_args_auto.h"
#include "vx_fuzz_tcl.h"

namespace {

const char* const FIXTURE =
    "catch delete_bcm_chip\n"
    "catch delete_bcm_device\n"
    "create_bcm_device -part fuzz\n"
    "load_ihc_file -filename " VX_FUZZ_DBCM_FIXTURE_DIR "/lab.ddb\n"
    "add_bcm_intent -type lab\n"
    "add_bcm_attribute -bcm lab -attribute mode -type CUSTOM -settings 2 -bits 1\n"
    "add_bcm_bit_setting -bcm lab -attribute mode -setting fast -bit 0 -value 1\n"
    "add_bcm_attribute -bcm lab -attribute delay -type DIRECT -settings 0 -bits 0 -size 4\n"
    "add_bcm_attribute -bcm le -attribute inv -type DIRECT -settings 0 -bits 0 -size 2\n"
    "add_bcm_intent_instance -name lab0 -type lab\n"
    "add_logical_to_physical_mapping -name lab0 -x 1 -y 1 -z 0\n"
    "catch {add_port_to_rpi_mux_mapping -filename fuzz_rpi_mux.txt}\n"
    "create_bcm_chip\n";

// RPI muxes on a port of the top-level instance and on one below it; an input
// may overwrite the file, so the fixture only tries to read it.
const char* const RPI_MUX = "RPI 0 MUX_A:SIG_A lab0:clk\nRPI 1 MUX_B:SIG_B lab0/le0:clk\n";

std::vector<std::string> command_names() {
    std::vector<std::string> names;
    for (const KTCL_CALLBACK* row = dbcm_bcm_device_command_table; row->name != nullptr; ++row)
        names.push_back(row->name);
    return names;
}

Tcl_Interp* host() {
    static Tcl_Interp* interp = [] {
        if (chdir(vxtest::PROCESS_SCRATCH::get("fuzz_tcl_dbcm").dir().c_str()) != 0) __builtin_trap();
        if (FILE* f = std::fopen("fuzz_rpi_mux.txt", "w")) {
            std::fputs(RPI_MUX, f);
            std::fclose(f);
        }
        return vxfuzz::tcl_host("load {} Bcm_device; namespace import ::vornexa::dbcm::*");
    }();
    return interp;
}

bool writes_files(const std::string& name) {
    return name.compare(0, 6, "write_") == 0 || name.compare(0, 15, "dbcm_write_dot_") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> names = command_names();
    Tcl_Interp* interp = host();
    if (interp == nullptr || size == 0) return 0;
    if (writes_files(names[data[0] % names.size()]) && std::memchr(data, '/', size) != nullptr) return 0;
    if (Tcl_EvalEx(interp, "expr {[exists bcm_chip] && [exists bcm_device]}", -1, TCL_EVAL_GLOBAL) != TCL_OK ||
        std::strcmp(Tcl_GetStringResult(interp), "1") != 0) {
        if (Tcl_EvalEx(interp, FIXTURE, -1, TCL_EVAL_GLOBAL) != TCL_OK) __builtin_trap();
    }
    vxfuzz::tcl_call(interp, "::vornexa::dbcm", names, data, size);
    return 0;
}
