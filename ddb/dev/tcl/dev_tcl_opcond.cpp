// The operating-condition commands of ::vornexa::device: the valid voltages
// of a power supply and the temperatures of a part, and the default voltage
// that get_part_info reports.
#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_tcl_common.h"
#include "diagpost.h"

using namespace dev_tcl;

namespace {

// The catalogue of this build has no operating-condition facade yet; its
// questions answer this internal error until it has.
[[noreturn]] void no_operating_conditions() { VX_INTERNAL_ERROR("Operating conditions are not available"); }

}  // namespace

const char* dev_tcl_default_voltage_of(DEV_PART_ENUM) { no_operating_conditions(); }

int dev_tcl_get_voltage_info(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_VOLTAGE_INFO);
    const char* part_name = args.get_one_arg_option(DEV_AUTO_ARGUMENT_PART);
    if (!dstr_exists_dev_part_enum_by_string(part_name)) return fail(interp, MSG_PART, part_name);
    no_operating_conditions();
}

int dev_tcl_get_temperature_option(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_TEMPERATURE_OPTION);
    const int given = int(args.get_no_arg_option(DEV_AUTO_ARGUMENT_DEFAULT_MAX)) +
                      int(args.get_no_arg_option(DEV_AUTO_ARGUMENT_DEFAULT_MIN)) +
                      int(args.get_no_arg_option(DEV_AUTO_ARGUMENT_LIST_MAX)) +
                      int(args.get_no_arg_option(DEV_AUTO_ARGUMENT_LIST_MIN));
    if (given == 0) return fail(interp, MSG_AT_LEAST, "one");
    if (given > 1) return fail(interp, MSG_EXCLUSIVE);
    const char* part_name = args.get_one_arg_pos_option(0);
    if (*part_name == '\0') return TCL_OK;
    if (!dstr_exists_dev_part_enum_by_string(part_name)) return fail(interp, MSG_PART, part_name);
    no_operating_conditions();
}
