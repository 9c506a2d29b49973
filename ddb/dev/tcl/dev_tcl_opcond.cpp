// The operating-condition commands of ::vornexa::device: the valid voltages
// of a power supply and the temperatures of a part, and the default voltage
// that get_part_info reports.
#include <string>
#include <vector>

#include "astr_functions_auto.h"
#include "basicutil.h"
#include "dev_operating_conditions.h"
#include "dev_tcl_common.h"
#include "dev_voltage_info.h"
#include "diagpost.h"

using namespace dev_tcl;

namespace {

const char* const MSG_POWER_SUPPLY = "ERROR: Illegal power supply name: %s. Specify a legal power supply name.";

}  // namespace

const char* dev_tcl_default_voltage_of(DEV_PART_ENUM part) {
    DEV_OPERATING_CONDITIONS oc;
    return dstr_get_user_string(oc.get_default_voltage(part));
}

int dev_tcl_get_voltage_info(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_VOLTAGE_INFO);
    const char* part_name = args.get_one_arg_option(DEV_AUTO_ARGUMENT_PART);
    const char* supply_name = args.get_one_arg_option(DEV_AUTO_ARGUMENT_POWER_SUPPLY);
    if (!dstr_exists_dev_part_enum_by_string(part_name)) return fail(interp, MSG_PART, part_name);
    // The voltage query accepts only supplies within its range: an unknown
    // name is the user's error, not the catalogue's.
    const DEV_POWER_SUPPLY_ENUM supply = astr_get_dev_power_supply_enum_by_string(supply_name);
    if (supply < DEV_POWER_SUPPLY_BEGIN || supply >= DEV_POWER_SUPPLY_END)
        return fail(interp, MSG_POWER_SUPPLY, supply_name);
    const DEV_VOLTAGE_INFO::INT_VECTOR millivolts =
        DEV_VOLTAGE_INFO::get_valid_voltages_of_power_supply(dstr_get_dev_part_enum_by_string(part_name), supply);
    std::vector<const char*> names;
    for (int mv : millivolts) names.push_back(dstr_get_user_string(dev_mv_to_voltage_enum(mv)));
    for (const char* name : names) append(interp, name);
    return TCL_OK;
}

int dev_tcl_get_temperature_option(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_TEMPERATURE_OPTION);
    const bool default_max = args.get_no_arg_option(DEV_AUTO_ARGUMENT_DEFAULT_MAX);
    const bool default_min = args.get_no_arg_option(DEV_AUTO_ARGUMENT_DEFAULT_MIN);
    const bool list_max = args.get_no_arg_option(DEV_AUTO_ARGUMENT_LIST_MAX);
    const bool list_min = args.get_no_arg_option(DEV_AUTO_ARGUMENT_LIST_MIN);
    const int given = int(default_max) + int(default_min) + int(list_max) + int(list_min);
    if (given == 0) return fail(interp, MSG_AT_LEAST, "one");
    if (given > 1) return fail(interp, MSG_EXCLUSIVE);
    const char* part_name = args.get_one_arg_pos_option(0);
    // An empty name is refused like any name that is no part.
    if (!dstr_exists_dev_part_enum_by_string(part_name)) return fail(interp, MSG_PART, part_name);
    const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string(part_name);
    DEV_OPERATING_CONDITIONS oc;
    if (default_max) {
        set_int(interp, oc.get_default_max_temp(part));
    } else if (default_min) {
        set_int(interp, oc.get_default_min_temp(part));
    } else {
        for (int t : list_max ? oc.get_max_temp_list(part) : oc.get_min_temp_list(part))
            append(interp, gen_itoa(t).c_str());
    }
    return TCL_OK;
}
