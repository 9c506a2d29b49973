// The query commands of the Tcl package ::vornexa::device: lists of
// families, devices and parts, trait enumerations and tests, single facts of
// a part, family or device, name translation and database directories. Every
// answer comes from the catalogue facades; nothing in the catalogue changes.
#include <set>
#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_catalogue_enums.h"
#include "dev_family_info_mgr_body.h"
#include "dev_family_manager.h"
#include "dev_part_manager.h"
#include "dev_tcl_args_auto.h"
#include "dev_tcl_common.h"
#include "diagpost.h"

namespace dev_tcl {

const char* const MSG_FAMILY = "ERROR: Illegal family name: %s. Specify a legal family name.";
const char* const MSG_DEVICE = "ERROR: Illegal device name: %s. Specify a legal device name.";
const char* const MSG_PART =
    "ERROR: Illegal part name: %s. Specify a legal part name. Use \"report_family_info\", \"report_device_info\", "
    "or \"get_part_list\" to find available parts.";
const char* const MSG_FAMILY_VARIANT = "ERROR: Illegal family variant: %s. Specify a legal family variant name.";
const char* const MSG_RESOURCE = "ERROR: Illegal resource name: %s. Specify a legal resource name.";
const char* const MSG_FAMILY_TRAIT = "ERROR: Illegal family trait. Specify a legal family trait name.";
const char* const MSG_DEVICE_TRAIT = "ERROR: Illegal device trait. Specify a legal device trait name.";
const char* const MSG_PART_TRAIT = "ERROR: Illegal part trait. Specify a legal part trait name.";
const char* const MSG_THREE_TOGETHER =
    "ERROR: Options cannot be specified together: -%s, -%s and -%s. Specify only one of the three options.";
const char* const MSG_THREE_NONE = "ERROR: Specify one option of the three options: -%s, -%s or -%s.";
const char* const MSG_EXCLUSIVE =
    "ERROR: Options are mutually exclusive and cannot be specified together. Specify only one of the options.";
const char* const MSG_AT_LEAST = "ERROR: At least %s option(s) must be specified.";
const char* const MSG_ILLEGAL_VALUE = "ERROR: Illegal or missing %s value, '%s'. Specify a legal value.";

// The messages of options given wrongly are usage errors; the others name
// something the catalogue does not know.
const char* kind_of(const char* message) {
    for (const char* usage : {MSG_THREE_TOGETHER, MSG_THREE_NONE, MSG_EXCLUSIVE, MSG_AT_LEAST, MSG_ILLEGAL_VALUE})
        if (message == usage) return KTCL_ERR_USAGE;
    return KTCL_ERR_NOT_FOUND;
}

int fail(Tcl_Interp* interp, const char* message, const char* value) {
    Tcl_ResetResult(interp);
    ktcl_error_msg(interp, message, ktcl_echo_text(value ? value : "").c_str());
    ktcl_set_error_code(kind_of(message), nullptr);
    return TCL_ERROR;
}

int fail(Tcl_Interp* interp, const char* message) {
    Tcl_ResetResult(interp);
    ktcl_error_msg(interp, "%s", message);
    ktcl_set_error_code(kind_of(message), nullptr);
    return TCL_ERROR;
}

bool is_blank(const char* text) {
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t') return false;
    return true;
}

bool is_any(const char* text) { return gen_stricmp(text, "any") == 0; }

bool is_pin_count(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    return std::stol(text) > 0;
}

const char* option_name(DEV_AUTO_ARGUMENT_ENUM option) { return dev_auto_argument_enum_to_name(option); }

void append(Tcl_Interp* interp, const char* text) { Tcl_AppendElement(interp, text ? text : ""); }

void set_string(Tcl_Interp* interp, const std::string& text) {
    Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), static_cast<int>(text.size())));
}

void set_int(Tcl_Interp* interp, int value) { Tcl_SetObjResult(interp, Tcl_NewIntObj(value)); }

const char* user_string(const char* text) { return text ? text : ""; }

bool filter_parts(std::vector<DEV_PART_ENUM>* parts, const std::string& family, const std::string& device,
                  const std::string& package, const std::string& pin_count, const std::string& speed,
                  bool exclude_not_listed, bool installed_only) {
    parts->reserve(static_cast<size_t>(DEV_PART_MAX.m_value));
    DEV_PART_MANAGER pm;
    const bool found =
        pm.filter_part_list(parts, family, device, package, pin_count, speed, exclude_not_listed, installed_only);
    if (found) VX_ASSERT(!parts->empty());
    return found;
}

}  // namespace dev_tcl

using namespace dev_tcl;

namespace {

// A trait name the enumeration knows and the catalogue's trait test accepts
// (1 to last); false otherwise.
template <class E>
bool trait_of(const char* name, bool (*exists)(const char*), E (*get)(const char*), int32_t last, E* trait) {
    if (!exists(name)) return false;
    *trait = get(name);
    return static_cast<int32_t>(*trait) >= 1 && static_cast<int32_t>(*trait) <= last;
}

template <class E>
void append_valid_debug_strings(Tcl_Interp* interp, int last, bool (*is_valid)(E)) {
    for (int v = 0; v <= last; ++v)
        if (is_valid(static_cast<E>(v))) append(interp, dstr_get_debug_string(static_cast<E>(v)));
}

}  // namespace

int dev_tcl_get_family_list(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_FAMILY_LIST);
    const bool all = args.get_no_arg_option(DEV_AUTO_ARGUMENT_ALL);
    DEV_FAMILY_MANAGER fm;
    std::vector<DEV_FAMILY_ENUM> families;
    families.reserve(59);
    if (!fm.filter_family_list(&families, DEV_FAMILY_INVALID, nullptr, !all)) return TCL_OK;
    Tcl_ResetResult(interp);
    VX_ASSERT(!families.empty());
    for (DEV_FAMILY_ENUM family : families) {
        if (!all && !fm.test_trait_of(family, DEV_FAMILY_TRAIT_COMPILER_SUPPORT)) continue;
        append(interp, dstr_get_user_string(family));
    }
    return TCL_OK;
}

int dev_tcl_enumerate_family_traits(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_ENUMERATE_FAMILY_TRAITS);
    append_valid_debug_strings<DEV_FAMILY_TRAIT_ENUM>(interp, DEV_FAMILY_TRAIT_GENERIC,
                                                      dstr_is_valid_dev_family_trait_enum);
    return TCL_OK;
}

int dev_tcl_enumerate_traits(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_ENUMERATE_TRAITS);
    const bool family = args.get_no_arg_option(DEV_AUTO_ARGUMENT_FAMILY);
    const bool device = args.get_no_arg_option(DEV_AUTO_ARGUMENT_DEVICE);
    const bool part = args.get_no_arg_option(DEV_AUTO_ARGUMENT_PART);
    const int given = int(family) + int(device) + int(part);
    if (given > 1) {
        Tcl_ResetResult(interp);
        ktcl_error_msg(interp, MSG_THREE_TOGETHER, option_name(DEV_AUTO_ARGUMENT_FAMILY),
                       option_name(DEV_AUTO_ARGUMENT_DEVICE), option_name(DEV_AUTO_ARGUMENT_PART));
        ktcl_set_error_code(KTCL_ERR_USAGE, nullptr);
        return TCL_ERROR;
    }
    if (family) {
        append_valid_debug_strings<DEV_FAMILY_TRAIT_ENUM>(interp, DEV_FAMILY_TRAIT_GENERIC,
                                                          dstr_is_valid_dev_family_trait_enum);
    } else if (device) {
        append_valid_debug_strings<DEV_DEVICE_TRAIT_ENUM>(interp, DEV_DEVICE_TRAIT_GENERIC,
                                                          dstr_is_valid_dev_device_trait_enum);
    } else if (part) {
        append_valid_debug_strings<DEV_PART_TRAIT_ENUM>(interp, DEV_PART_TRAIT_GENERIC,
                                                        dstr_is_valid_dev_part_trait_enum);
    } else {
        Tcl_ResetResult(interp);
        ktcl_error_msg(interp, MSG_THREE_NONE, option_name(DEV_AUTO_ARGUMENT_FAMILY),
                       option_name(DEV_AUTO_ARGUMENT_DEVICE), option_name(DEV_AUTO_ARGUMENT_PART));
        ktcl_set_error_code(KTCL_ERR_USAGE, nullptr);
        return TCL_ERROR;
    }
    return TCL_OK;
}

int dev_tcl_test_family_trait_of(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_TEST_FAMILY_TRAIT_OF);
    const char* family_name = args.get_one_arg_option(DEV_AUTO_ARGUMENT_FAMILY);
    const char* trait_name = args.get_one_arg_option(DEV_AUTO_ARGUMENT_TRAIT);
    if (!dstr_exists_dev_family_enum_by_string(family_name)) return fail(interp, MSG_FAMILY, family_name);
    DEV_FAMILY_TRAIT_ENUM trait;
    if (!trait_of(trait_name, dstr_exists_dev_family_trait_enum_by_string, dstr_get_dev_family_trait_enum_by_string,
                  DEV_CATALOGUE_NUM_FAMILY_TRAITS, &trait))
        return fail(interp, MSG_FAMILY_TRAIT);
    DEV_FAMILY_MANAGER fm;
    set_int(interp, fm.test_trait_of(dstr_get_dev_family_enum_by_string(family_name), trait) ? 1 : 0);
    return TCL_OK;
}

int dev_tcl_test_device_trait_of(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_TEST_DEVICE_TRAIT_OF);
    const char* device_name = args.get_one_arg_option(DEV_AUTO_ARGUMENT_DEVICE);
    const char* trait_name = args.get_one_arg_option(DEV_AUTO_ARGUMENT_TRAIT);
    if (!dstr_exists_dev_device_enum_by_string(device_name)) return fail(interp, MSG_DEVICE, device_name);
    DEV_DEVICE_TRAIT_ENUM trait;
    if (!trait_of(trait_name, dstr_exists_dev_device_trait_enum_by_string, dstr_get_dev_device_trait_enum_by_string,
                  DEV_CATALOGUE_NUM_DEVICE_TRAITS, &trait))
        return fail(interp, MSG_DEVICE_TRAIT);
    DEV_PART_MANAGER pm;
    set_int(interp, pm.test_device_trait_of(dstr_get_dev_device_enum_by_string(device_name), trait) ? 1 : 0);
    return TCL_OK;
}

int dev_tcl_test_part_trait_of(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_TEST_PART_TRAIT_OF);
    const char* part_name = args.get_one_arg_pos_option(0);
    const char* trait_name = args.get_one_arg_option(DEV_AUTO_ARGUMENT_TRAIT);
    if (!dstr_exists_dev_part_enum_by_string(part_name)) return fail(interp, MSG_PART, part_name);
    DEV_PART_TRAIT_ENUM trait;
    if (!trait_of(trait_name, dstr_exists_dev_part_trait_enum_by_string, dstr_get_dev_part_trait_enum_by_string,
                  DEV_CATALOGUE_NUM_PART_TRAITS, &trait))
        return fail(interp, MSG_PART_TRAIT);
    DEV_PART_MANAGER pm;
    Tcl_SetObjResult(interp,
                     Tcl_NewBooleanObj(pm.test_part_trait_of(dstr_get_dev_part_enum_by_string(part_name), trait)));
    return TCL_OK;
}

int dev_tcl_check_device_family_equivalence(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_CHECK_DEVICE_FAMILY_EQUIVALENCE);
    const char* first = args.get_one_arg_option(DEV_AUTO_ARGUMENT_FAMILY1);
    const char* second = args.get_one_arg_option(DEV_AUTO_ARGUMENT_FAMILY2);
    if (!dstr_exists_dev_family_enum_by_string(first)) return fail(interp, MSG_FAMILY, first);
    if (!dstr_exists_dev_family_enum_by_string(second)) return fail(interp, MSG_FAMILY, second);
    set_int(interp, dstr_get_dev_family_enum_by_string(first) == dstr_get_dev_family_enum_by_string(second) ? 1 : 0);
    return TCL_OK;
}

int dev_tcl_get_part_list(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_PART_LIST);
    std::string family = args.get_one_arg_option(DEV_AUTO_ARGUMENT_FAMILY);
    std::string device = args.get_one_arg_option(DEV_AUTO_ARGUMENT_DEVICE);
    const std::string package = args.get_one_arg_option(DEV_AUTO_ARGUMENT_PACKAGE);
    const std::string pin_count = args.get_one_arg_option(DEV_AUTO_ARGUMENT_PIN_COUNT);
    const std::string speed = args.get_one_arg_option(DEV_AUTO_ARGUMENT_SPEED_GRADE);
    const bool debug_names = args.get_no_arg_option(DEV_AUTO_ARGUMENT_DEBUG_NAMES);
    const bool include_hidden = args.get_no_arg_option(DEV_AUTO_ARGUMENT_INCLUDE_HIDDEN);
    if (family.empty()) family = "ANY";
    if (device.empty()) device = "ANY";

    auto checked = [](const std::string& value) { return !is_blank(value.c_str()) && !is_any(value.c_str()); };
    if (checked(device) && !dstr_exists_dev_device_enum_by_string(device.c_str()))
        return fail(interp, MSG_DEVICE, device.c_str());
    if (checked(family) && !dstr_exists_dev_family_enum_by_string(family.c_str()))
        return fail(interp, MSG_FAMILY, family.c_str());
    if (checked(package) && !dstr_exists_dev_pkg_enum_by_string(package.c_str()) &&
        !dstr_exists_dev_part_trait_enum_by_string(package.c_str())) {
        Tcl_ResetResult(interp);
        ktcl_error_msg(interp, MSG_ILLEGAL_VALUE, option_name(DEV_AUTO_ARGUMENT_PACKAGE), ktcl_echo_text(package).c_str());
        ktcl_set_error_code(KTCL_ERR_USAGE, nullptr);
        return TCL_ERROR;
    }
    if (checked(speed) && !dstr_exists_dev_speed_enum_by_string(speed.c_str()) &&
        !dstr_exists_dev_part_trait_enum_by_string(speed.c_str())) {
        Tcl_ResetResult(interp);
        ktcl_error_msg(interp, MSG_ILLEGAL_VALUE, option_name(DEV_AUTO_ARGUMENT_SPEED_GRADE), ktcl_echo_text(speed).c_str());
        ktcl_set_error_code(KTCL_ERR_USAGE, nullptr);
        return TCL_ERROR;
    }
    if (checked(pin_count) && !is_pin_count(pin_count)) {
        Tcl_ResetResult(interp);
        ktcl_error_msg(interp, MSG_ILLEGAL_VALUE, option_name(DEV_AUTO_ARGUMENT_PIN_COUNT), ktcl_echo_text(pin_count).c_str());
        ktcl_set_error_code(KTCL_ERR_USAGE, nullptr);
        return TCL_ERROR;
    }

    std::vector<DEV_PART_ENUM> parts;
    if (!filter_parts(&parts, family, device, package, pin_count, speed, !include_hidden, true)) return TCL_OK;
    DEV_PART_MANAGER pm;
    for (DEV_PART_ENUM part : parts) {
        if (pm.test_part_trait_of(part, DEV_PART_TRAIT_INTERNAL_USE_ONLY)) continue;
        append(interp, debug_names ? dstr_get_debug_string(part) : dstr_get_user_string(part));
    }
    return TCL_OK;
}

int dev_tcl_get_device_list(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_DEVICE_LIST);
    std::string family = args.get_one_arg_option(DEV_AUTO_ARGUMENT_FAMILY);
    const bool debug_names = args.get_no_arg_option(DEV_AUTO_ARGUMENT_DEBUG_NAMES);
    const bool include_hidden = args.get_no_arg_option(DEV_AUTO_ARGUMENT_INCLUDE_HIDDEN);
    const bool include_not_installed = args.get_no_arg_option(DEV_AUTO_ARGUMENT_INCLUDE_NOT_INSTALLED);
    if (family.empty()) family = "ANY";
    if (!is_blank(family.c_str()) && !is_any(family.c_str()) && !dstr_exists_dev_family_enum_by_string(family.c_str()))
        return fail(interp, MSG_FAMILY, family.c_str());
    std::vector<DEV_PART_ENUM> parts;
    if (!filter_parts(&parts, family, "ANY", "", "", "", !include_hidden, !include_not_installed)) return TCL_OK;
    DEV_PART_MANAGER pm;
    std::set<std::string> devices;
    for (DEV_PART_ENUM part : parts) {
        if (pm.test_part_trait_of(part, DEV_PART_TRAIT_INTERNAL_USE_ONLY)) continue;
        const DEV_DEVICE_ENUM device = pm.get_device_of(part);
        devices.insert(user_string(debug_names ? dstr_get_debug_string(device) : dstr_get_user_string(device)));
    }
    for (const std::string& name : devices) append(interp, name.c_str());
    return TCL_OK;
}

int dev_tcl_get_part_info(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    KTCL_ARGS args;
    bool help = false;
    const int rc = dev_tcl_process_arguments(args, DEV_TCL_CMD_GET_PART_INFO, &help, argc, argv);
    // The usage says what the option table cannot: the order of the answer.
    if (rc == 0 && help)
        ktcl_print_msg("The answer lists the facts asked for in this order, whatever the order of the options: "
                       "-family -device -package -package_suffix_string -pin_count -speed_grade -default_voltage "
                       "-temperature_grade -family_variant -power_model_status -pof_id -resource.");
    if (rc != 0 || help) return rc;
    const char* part_name = args.get_one_arg_pos_option(0);
    if (!dstr_exists_dev_part_enum_by_string(part_name)) return TCL_OK;
    const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string(part_name);
    DEV_PART_MANAGER pm;
    auto given = [&](DEV_AUTO_ARGUMENT_ENUM option) { return args.get_no_arg_option(option); };
    if (given(DEV_AUTO_ARGUMENT_FAMILY))
        append(interp, dstr_get_user_string(pm.get_internal_family_view()->get_internal_family_of(part)));
    if (given(DEV_AUTO_ARGUMENT_DEVICE)) append(interp, dstr_get_user_string(pm.get_device_of(part)));
    if (given(DEV_AUTO_ARGUMENT_PACKAGE)) append(interp, dstr_get_user_string(pm.get_pkg_of(part)));
    if (given(DEV_AUTO_ARGUMENT_PACKAGE_SUFFIX_STRING))
        append(interp, pm.get_ddb_package_file_suffix_of(part).c_str());
    if (given(DEV_AUTO_ARGUMENT_PIN_COUNT)) append(interp, gen_itoa(pm.get_pin_count_of(part)).c_str());
    if (given(DEV_AUTO_ARGUMENT_SPEED_GRADE)) append(interp, dstr_get_user_string(pm.get_speed_of(part)));
    if (given(DEV_AUTO_ARGUMENT_DEFAULT_VOLTAGE)) append(interp, dev_tcl_default_voltage_of(part));
    if (given(DEV_AUTO_ARGUMENT_TEMPERATURE_GRADE))
        append(interp, dstr_get_user_string(pm.get_temperature_grade_of(part)));
    if (given(DEV_AUTO_ARGUMENT_FAMILY_VARIANT)) {
        const DEV_FAMILY_VARIANT_ENUM variant = pm.get_family_variant_of(part);
        if (dstr_is_valid_dev_family_variant_enum(variant)) append(interp, dstr_get_user_string(variant));
    }
    if (given(DEV_AUTO_ARGUMENT_POWER_MODEL_STATUS)) {
        DEV_POWER_MODEL_STATUS_ENUM status = pm.get_power_model_status(part);
        if (status == 0) status = DEV_POWER_MODEL_STATUS_PRELIMINARY;
        append(interp, dstr_get_user_string(status));
    }
    if (given(DEV_AUTO_ARGUMENT_POF_ID)) append(interp, gen_itoa(pm.get_pof_id_of(part)).c_str());
    const char* resource_name = args.get_one_arg_option(DEV_AUTO_ARGUMENT_RESOURCE);
    if (*resource_name != '\0') {
        // The elements appended so far stay; the message replaces them.
        if (!dstr_exists_dev_resource_enum_by_string(resource_name)) return fail(interp, MSG_RESOURCE, resource_name);
        const DEV_RESOURCE_ENUM resource = dstr_get_dev_resource_enum_by_string(resource_name);
        append(interp, gen_itoa(pm.get_device_resource_count_of(part, resource)).c_str());
    }
    return TCL_OK;
}

int dev_tcl_get_family_info(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_FAMILY_INFO);
    const char* family_name = args.get_one_arg_pos_option(0);
    if (!dstr_exists_dev_family_enum_by_string(family_name)) return fail(interp, MSG_FAMILY, family_name);
    const DEV_FAMILY_ENUM family = dstr_get_dev_family_enum_by_string(family_name);
    DEV_FAMILY_MANAGER fm;
    if (args.get_no_arg_option(DEV_AUTO_ARGUMENT_DEVICE_FOLDER)) {
        std::string path;
        DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_ddb_fullpath_of(family, &path);
        set_string(interp, path);
    } else if (args.get_no_arg_option(DEV_AUTO_ARGUMENT_MIGRATION_FAMILIES)) {
        std::vector<DEV_FAMILY_ENUM> families;
        if (fm.get_tech_migration_families_of(family, &families))
            for (DEV_FAMILY_ENUM f : families) append(interp, dstr_get_user_string(f));
    } else if (args.get_no_arg_option(DEV_AUTO_ARGUMENT_KP_LIBRARY_FAMILY)) {
        const DEV_FAMILY_ENUM kp = fm.get_kp_library_family_of(family);
        set_string(interp, kp == DEV_FAMILY_INVALID ? "" : user_string(dstr_get_user_string(kp)));
    }
    return TCL_OK;
}

int dev_tcl_get_dstr_string(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_DSTR_STRING);
    const char* device = args.get_one_arg_option(DEV_AUTO_ARGUMENT_DEVICE);
    const char* family = args.get_one_arg_option(DEV_AUTO_ARGUMENT_FAMILY);
    const char* part = args.get_one_arg_option(DEV_AUTO_ARGUMENT_PART);
    const char* variant = args.get_one_arg_option(DEV_AUTO_ARGUMENT_FAMILY_VARIANT);
    const bool debug = args.get_no_arg_option(DEV_AUTO_ARGUMENT_DEBUG);
    const int given = int(*device != '\0') + int(*family != '\0') + int(*part != '\0') + int(*variant != '\0');
    if (given != 1) {
        Tcl_ResetResult(interp);
        ktcl_error_msg(interp, given == 0 ? MSG_THREE_NONE : MSG_THREE_TOGETHER,
                       option_name(DEV_AUTO_ARGUMENT_DEVICE), option_name(DEV_AUTO_ARGUMENT_FAMILY),
                       option_name(DEV_AUTO_ARGUMENT_PART));
        ktcl_set_error_code(KTCL_ERR_USAGE, nullptr);
        return TCL_ERROR;
    }
    const char* text = nullptr;
    if (*device != '\0') {
        if (!dstr_exists_dev_device_enum_by_string(device)) return fail(interp, MSG_DEVICE, device);
        const DEV_DEVICE_ENUM v = dstr_get_dev_device_enum_by_string(device);
        text = debug ? dstr_get_debug_string(v) : dstr_get_user_string(v);
    } else if (*family != '\0') {
        if (!dstr_exists_dev_family_enum_by_string(family)) return fail(interp, MSG_FAMILY, family);
        const DEV_FAMILY_ENUM v = dstr_get_dev_family_enum_by_string(family);
        text = debug ? dstr_get_debug_string(v) : dstr_get_user_string(v);
    } else if (*part != '\0') {
        if (!dstr_exists_dev_part_enum_by_string(part)) return fail(interp, MSG_PART, part);
        const DEV_PART_ENUM v = dstr_get_dev_part_enum_by_string(part);
        text = debug ? dstr_get_debug_string(v) : dstr_get_user_string(v);
    } else {
        if (!dstr_exists_dev_family_variant_enum_by_string(variant)) return fail(interp, MSG_FAMILY_VARIANT, variant);
        const DEV_FAMILY_VARIANT_ENUM v = dstr_get_dev_family_variant_enum_by_string(variant);
        text = debug ? dstr_get_debug_string(v) : dstr_get_user_string(v);
    }
    set_string(interp, user_string(text));
    return TCL_OK;
}

int dev_tcl_get_auto_default_part_of(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_AUTO_DEFAULT_PART_OF);
    const char* family_name = args.get_one_arg_pos_option(0);
    if (!dstr_exists_dev_family_enum_by_string(family_name)) return fail(interp, MSG_FAMILY, family_name);
    DEV_FAMILY_MANAGER fm;
    const DEV_PART_ENUM part = fm.get_auto_default_part_of(dstr_get_dev_family_enum_by_string(family_name));
    set_string(interp, part == DEV_PART_INVALID ? "" : user_string(dstr_get_user_string(part)));
    return TCL_OK;
}

int dev_tcl_get_install_path_of(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_INSTALL_PATH_OF);
    const char* family_name = args.get_one_arg_pos_option(0);
    if (!dstr_exists_dev_family_enum_by_string(family_name)) return fail(interp, MSG_FAMILY, family_name);
    std::string path;
    DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_ddb_fullpath_of(dstr_get_dev_family_enum_by_string(family_name),
                                                                  &path);
    set_string(interp, path);
    return TCL_OK;
}

int dev_tcl_get_device_install_path_of(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_DEVICE_INSTALL_PATH_OF);
    const char* device_name = args.get_one_arg_pos_option(0);
    if (!dstr_exists_dev_device_enum_by_string(device_name)) return fail(interp, MSG_DEVICE, device_name);
    std::string path;
    DEV_FAMILY_INFO_MGR_BODY::get_instance()->get_ddb_fullpath_of(dstr_get_dev_device_enum_by_string(device_name),
                                                                  &path);
    set_string(interp, path);
    return TCL_OK;
}

int dev_tcl_get_base_device_of(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    DEV_TCL_OPEN(DEV_TCL_CMD_GET_BASE_DEVICE_OF);
    const char* device_name = args.get_one_arg_pos_option(0);
    if (!dstr_exists_dev_device_enum_by_string(device_name)) return fail(interp, MSG_DEVICE, device_name);
    DEV_PART_MANAGER pm;
    const DEV_DEVICE_ENUM base = pm.get_base_device_of(dstr_get_dev_device_enum_by_string(device_name));
    set_string(interp, base == DEV_DEVICE_INVALID ? "" : user_string(dstr_get_debug_string(base)));
    return TCL_OK;
}
