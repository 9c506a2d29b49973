// Fuzz target of ::vornexa::device: argument lists of its commands over a
// small fixture catalogue. Every answer, error or not, must come back as a
// completion code; a crash, hang, leak or exit is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "dev_tcl_args_auto.h"
#include "diagpost.h"
#include "vx_fuzz_tcl.h"

namespace {

std::vector<std::string> command_names() {
    std::vector<std::string> names;
    for (const KTCL_CALLBACK* row = dev_ddb_command_table; row->name != nullptr; ++row) names.push_back(row->name);
    return names;
}

Tcl_Interp* host() {
    static Tcl_Interp* interp = [] {
        gen_set_device_db_fullpath(VX_FUZZ_CATALOGUE_DIR);
        DEV_FAMILY_INFO_MGR_BODY::get_instance()->read_family_data(FIO_PATH(VX_FUZZ_CATALOGUE_DIR "/small.part"));
        return vxfuzz::tcl_host("load {} Ddb");
    }();
    return interp;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> names = command_names();
    vxfuzz::tcl_call(host(), "::vornexa::device", names, data, size);
    return 0;
}
