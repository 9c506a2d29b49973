// The report commands of ::vornexa::device: fixed-layout reports of a part,
// a device and a family, printed line by line for a person at the console.
#include <set>
#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_family_manager.h"
#include "dev_family_info_mgr_body.h"
#include "dev_part_manager.h"
#include "dev_tcl_common.h"
#include "diagpost.h"

using namespace dev_tcl;

namespace {

// Prints three console reports, for one part, one device or one family. Each handler parses its
// words with DEV_TCL_OPEN and refuses an unknown name through fail before it prints a line. It
// then reads the catalogue through the managers and sends text to ktcl_print_msg, setting no Tcl
// result of its own on success. The device and family reports both take their parts from
// filter_parts, asked for the whole family, and narrow or group that list themselves.
const char* const RULE = "------------------------------------------------------";
const char* const NOT_LISTED_LINE = "\tNOT_LISTED: Cannot be selected using the Vornexa (GUI)";

// The line travels as the argument of "%s", so a percent sign inside it is printed as it stands
// and not read as a format.
void print(const char* line) { ktcl_print_msg("%s", line); }

// Ordered byte-wise, a string before every longer string that begins with it.
void print_section(const char* heading, const std::set<std::string>& members) {
    // An empty set still prints its heading and the closing blank line; leaving a section out is
    // the caller's decision.
    print(heading);
    for (const std::string& m : members) ktcl_print_msg("\t%s", m.c_str());
    print("");
}

}  // namespace

int dev_tcl_report_part_info(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_REPORT_PART_INFO);
    const char* part_name = args.get_one_arg_pos_option(0);
    if (!dstr_exists_dev_part_enum_by_string(part_name)) return fail(interp, MSG_PART, part_name);
    const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string(part_name);
    DEV_PART_MANAGER pm;
    const DEV_FAMILY_ENUM family = pm.get_internal_family_view()->get_internal_family_of(part);
    const DEV_DEVICE_ENUM device = pm.get_device_of(part);
    const DEV_PKG_ENUM package = pm.get_pkg_of(part);
    const DEV_SPEED_ENUM speed = pm.get_speed_of(part);
    const int io_count = pm.get_device_resource_count_of(part, DEV_RESOURCE_IO);
    // Fewer than one I/O is accepted only for a part with the NO_DATA_FILES trait. For other parts
    // it is an internal error, raised before the first report line is printed.
    if (io_count < 1 && !pm.test_part_trait_of(part, DEV_PART_TRAIT_NO_DATA_FILES))
        VX_INTERNAL_ERRORF("Missing user IO count for part %s", user_string(dstr_get_user_string(part)));
    const int pin_count = pm.get_pin_count_of(part);
    const int lcell_count = pm.get_lcell_count_of(part);
    const bool not_listed = pm.test_part_trait_of(part, DEV_PART_TRAIT_NOT_LISTED);
    const bool no_pof = pm.test_part_trait_of(part, DEV_PART_TRAIT_NO_POF);
    const bool no_pin_out = pm.test_part_trait_of(part, DEV_PART_TRAIT_NO_PIN_OUT);
    const bool advanced = pm.test_part_trait_of(part, DEV_PART_TRAIT_ADVANCED_INFO);

    print(RULE);
    ktcl_print_msg("Part Name  : %s", user_string(dstr_get_user_string(part)));
    print(RULE);
    ktcl_print_msg("Family Name  : %s", user_string(dstr_get_user_string(family)));
    ktcl_print_msg("Device Name  : %s", user_string(dstr_get_user_string(device)));
    ktcl_print_msg("Package Name : %s", user_string(dstr_get_user_string(package)));
    ktcl_print_msg("Pin Count    : %d", pin_count);
    ktcl_print_msg("Speed Grade  : %s", user_string(dstr_get_user_string(speed)));
    ktcl_print_msg("I/O Count    : %d", io_count);
    ktcl_print_msg("Lcell Count  : %d", lcell_count);
    print("");
    print("Additional Information:");
    if (not_listed) print(NOT_LISTED_LINE);
    if (no_pof) print("\tNO_POF: No programming file can be generated for this part");
    if (no_pin_out) print("\tNO_PIN_OUT: No pin out information exist for this part");
    // The closing sentence needs all four traits to be clear: the else rules out ADVANCED_INFO and
    // its condition the other three. A part with NOT_LISTED and NO_POF prints those two lines and
    // nothing after them.
    if (advanced)
        print("\tADVANCED_INFO: Specifications for this part are subject to change");
    else if (!not_listed && !no_pof && !no_pin_out)
        print("\tThere is no additional information for this part");
    print(RULE);
    return TCL_OK;
}

int dev_tcl_report_device_info(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_REPORT_DEVICE_INFO);
    const char* device_name = args.get_one_arg_pos_option(0);
    if (!dstr_exists_dev_device_enum_by_string(device_name)) return fail(interp, MSG_DEVICE, device_name);
    const DEV_DEVICE_ENUM device = dstr_get_dev_device_enum_by_string(device_name);
    DEV_PART_MANAGER pm;
    const DEV_FAMILY_ENUM family = pm.get_internal_family_view()->get_internal_family_of(device);
    // user_string turns a null pointer into "", which matters because filter_parts builds a
    // std::string from this name.
    const char* family_name = user_string(dstr_get_user_string(family));

    // The filter runs first, so that a failing catalogue prints nothing.
    std::vector<DEV_PART_ENUM> parts;
    // The device argument is "any", so this returns parts of the whole family, and the loop below
    // keeps those of the one device. The two true flags are exclude_not_listed and installed_only.
    const bool found = filter_parts(&parts, family_name, "any", "", "", "", true, true);

    print(RULE);
    ktcl_print_msg("Device Name  : %s", user_string(dstr_get_user_string(device)));
    print(RULE);
    print("");
    ktcl_print_msg("Family Name  : %s", family_name);
    print("");
    print("Available Part Names  :");
    // When the filter finds nothing, the heading above stands without names and the blank line
    // after the list is dropped as well.
    if (found) {
        for (DEV_PART_ENUM part : parts)
            if (pm.get_device_of(part) == device) ktcl_print_msg("\t%s", user_string(dstr_get_user_string(part)));
        print("");
    }
    print("Use \"report_part_info\" to see detailed information on a given part");
    print("");
    print(RULE);
    return TCL_OK;
}

int dev_tcl_report_family_info(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_REPORT_FAMILY_INFO);
    const char* family_name = args.get_one_arg_pos_option(0);
    if (!dstr_exists_dev_family_enum_by_string(family_name)) return fail(interp, MSG_FAMILY, family_name);
    const DEV_FAMILY_ENUM family = dstr_get_dev_family_enum_by_string(family_name);
    const char* user_name = user_string(dstr_get_user_string(family));
    DEV_PART_MANAGER pm;
    DEV_FAMILY_MANAGER fm;

    // Everything is gathered before the first line is printed.
    std::vector<DEV_PART_ENUM> parts;
    const bool found = filter_parts(&parts, user_name, "any", "", "", "", true, true);
    std::set<std::string> devices, packages, pin_counts, speeds;
    for (DEV_PART_ENUM part : parts) {
        // Many parts share a device, package or speed grade; the sets reduce them to one line
        // each.
        devices.insert(user_string(dstr_get_user_string(pm.get_device_of(part))));
        packages.insert(user_string(dstr_get_user_string(pm.get_pkg_of(part))));
        // Counts are kept as text and therefore sort byte-wise: 1152 is listed before 484, and 484
        // before 780.
        pin_counts.insert(gen_itoa(pm.get_pin_count_of(part)));
        speeds.insert(user_string(dstr_get_user_string(pm.get_speed_of(part))));
    }
    std::vector<const char*> traits;
    // INSTALLED and COMPILER_SUPPORT are reported when they are missing, the remaining traits when
    // they are present.
    if (!fm.test_trait_of(family, DEV_FAMILY_TRAIT_INSTALLED)) traits.push_back("\tNOT_INSTALLED: Family is not installed");
    if (fm.test_trait_of(family, DEV_FAMILY_TRAIT_NOT_LISTED)) traits.push_back(NOT_LISTED_LINE);
    if (!fm.test_trait_of(family, DEV_FAMILY_TRAIT_COMPILER_SUPPORT))
        traits.push_back("\tNO_COMPILER_SUPPORT: Family is not supported by the Vornexa compiler");
    if (fm.test_trait_of(family, DEV_FAMILY_TRAIT_HAS_FENWOLD_SUPPORT))
        traits.push_back("\tFENWOLD: Supports Fenwold Technology");
    if (fm.test_trait_of(family, DEV_FAMILY_TRAIT_HAS_TESSARY_SUPPORT))
        traits.push_back("\tTESSARY: Supports TESSARY Technology");
    if (fm.test_trait_of(family, DEV_FAMILY_TRAIT_HAS_FITTER_ECO_SUPPORT))
        traits.push_back("\tFITTER_ECO: Supports incremental placement and routing ECOs");
    // The else belongs to this last test alone: the "no additional information" line is added when
    // this trait is missing and no earlier test added a line. So the list is never empty when it
    // is printed.
    if (fm.test_trait_of(family, DEV_FAMILY_TRAIT_HAS_VISTREL_SUPPORT))
        traits.push_back("\tVISTREL_II: Supports Vistrel II Technology");
    else if (traits.empty())
        traits.push_back("\tThere is no additional information for this family");

    print(RULE);
    ktcl_print_msg("Family Name  : %s", user_name);
    print(RULE);
    print("");
    // Without parts all four sections are left out, while the traits below are still printed.
    if (found) {
        print_section("Available Devices:", devices);
        print_section("Available Packages:", packages);
        print_section("Available Speed Grades:", speeds);
        print_section("Available Pin Counts:", pin_counts);
    }
    print("Use \"report_device_info\" to see available combinations for a given device");
    print("");
    print("Additional Information:");
    for (const char* line : traits) print(line);
    print(RULE);
    return TCL_OK;
}
