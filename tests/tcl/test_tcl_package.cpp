// The registration of ::vornexa::device in a C++ host, the generated option
// lookups and command objects, and internal errors turned into Tcl errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basicutil.h"
#include "dev_family_info_mgr_body.h"
#include "dev_tcl_args_auto.h"
#include "diagpost.h"
#include "scriptbind.h"

namespace {

const char* const NS = "::vornexa::device";

Tcl_Interp* host() {
    gen_set_device_db_fullpath(VX_SAMPLE_DDB_DIR);
    Tcl_Interp* interp = ktcl_create_interpreter();
    EXPECT_NE(nullptr, interp);
    return interp;
}

// Evaluates a script; the result text, with the code in *rc.
std::string eval(Tcl_Interp* interp, const std::string& script, int* rc = nullptr) {
    const int code = Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    if (rc) *rc = code;
    return Tcl_GetStringResult(interp);
}

std::string eval_ok(Tcl_Interp* interp, const std::string& script) {
    int rc = 0;
    std::string result = eval(interp, script, &rc);
    EXPECT_EQ(TCL_OK, rc) << script << ": " << result;
    return result;
}

Tcl_Interp* host_with_package() {
    Tcl_Interp* interp = host();
    eval_ok(interp, "load {} Ddb");
    return interp;
}

}  // namespace

TEST(TclRegistration, MissingInterpreterIsFoundAfterTheTableWasHandedOver) {
    ASSERT_EQ(nullptr, ktcl_get_interpreter());
    EXPECT_EQ(-1, ktcl_get_package_command_count(NS));
    try {
        dev_ddb_register_tcl();
        FAIL() << "no internal error";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ("A Tcl interpreter must exist before registering ::vornexa::device!", e.text());
        EXPECT_EQ("DEV", e.module_tag());
        EXPECT_EQ("ddb/dev/dev_tcl_args_auto", e.file());
    }
    EXPECT_EQ(21, ktcl_get_package_command_count(NS));
    // Commands handed over without an interpreter appear in the first one made.
    Tcl_Interp* interp = host();
    EXPECT_EQ("21", eval_ok(interp, "llength [info commands ::vornexa::device::*]"));
}

TEST(TclRegistration, MissingInterpreterIsFoundBeforeUnregistering) {
    try {
        dev_ddb_unregister_tcl();
        FAIL() << "no internal error";
    } catch (const ERR_MSG_EXCEPTION& e) {
        EXPECT_EQ("A Tcl interpreter must exist before unregistering ::vornexa::device!", e.text());
        EXPECT_EQ("DEV", e.module_tag());
    }
    EXPECT_EQ(-1, ktcl_get_package_command_count(NS));
    // Ddb_Init cannot throw through Tcl: the error is the passed interpreter's result.
    Tcl_Interp* other = Tcl_CreateInterp();
    EXPECT_EQ(TCL_ERROR, Ddb_Init(other));
    EXPECT_STREQ("ERROR: A Tcl interpreter must exist before registering ::vornexa::device!",
                 Tcl_GetStringResult(other));
    Tcl_DeleteInterp(other);
}

TEST(TclRegistration, HostLoadsTheStaticPackage) {
    EXPECT_FALSE(ktcl_is_dynamically_loading());
    Tcl_Interp* interp = host_with_package();
    EXPECT_EQ("1.0", eval_ok(interp, "package present ::vornexa::device"));
    EXPECT_EQ("1.0", eval_ok(interp, "package require ::vornexa::device"));
    EXPECT_EQ("21", eval_ok(interp, "llength [info commands ::vornexa::device::*]"));
    EXPECT_NE("", eval_ok(interp, "::vornexa::device::get_family_list"));
    // Unloading removes the commands and the namespace.
    EXPECT_EQ(0, Ddb_Unload(interp, 0));
    EXPECT_EQ("0", eval_ok(interp, "namespace exists ::vornexa::device"));
    ktcl_delete_interpreter();
}

TEST(TclRegistration, InitRegistersInTheFrameworksInterpreterAndAnswersZero) {
    Tcl_Interp* interp = host();
    Tcl_Interp* other = Tcl_CreateInterp();
    // A provided version that differs makes Tcl_PkgProvide fail.
    eval_ok(interp, "package provide ::vornexa::device 2.0");
    EXPECT_EQ(TCL_ERROR, dev_ddb_register_tcl());
    EXPECT_EQ(0, Ddb_Init(other));
    EXPECT_EQ("2.0", eval_ok(interp, "package present ::vornexa::device"));
    EXPECT_EQ("21", eval_ok(interp, "llength [info commands ::vornexa::device::*]"));
    EXPECT_EQ("0", eval_ok(other, "llength [info commands ::vornexa::device::*]"));
    Tcl_DeleteInterp(other);
}

// ---- the generated option layer ---------------------------------------------------

TEST(TclOptions, EnumerationHoldsEveryNameInByteOrderAfterTheHelpOptions) {
    const std::vector<std::string> names = {
        "h", "help", "long_help", "all", "debug", "debug_names", "default_max", "default_min", "default_voltage",
        "device", "device_folder", "family", "family1", "family2", "family_variant", "include_hidden",
        "include_not_installed", "kp_library_family", "list_max", "list_min", "migration_families", "package",
        "package_suffix_string", "part", "pin_count", "pof_id", "power_model_status", "power_supply", "resource",
        "speed_grade", "temperature_grade", "trait"};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(names[i], dev_auto_argument_enum_to_name(static_cast<int32_t>(i + 1)));
        EXPECT_EQ(static_cast<int32_t>(i + 1), dev_auto_argument_enum_by_name(names[i].c_str()));
    }
    EXPECT_EQ(33, DEV_AUTO_ARGUMENT_END);
    EXPECT_EQ(DEV_AUTO_ARGUMENT_END, dev_auto_argument_enum_by_name(nullptr));
    EXPECT_EQ(DEV_AUTO_ARGUMENT_END, dev_auto_argument_enum_by_name(""));
    EXPECT_EQ(0, dev_auto_argument_enum_by_name("Family"));
    for (int32_t bad : {0, 33, -1}) {
        try {
            dev_auto_argument_enum_to_name(bad);
            FAIL() << bad;
        } catch (const ERR_MSG_EXCEPTION& e) {
            EXPECT_EQ("The calling function has passed an illegal DEV_AUTO_ARGUMENT_ENUM", e.text());
            EXPECT_EQ("DEV", e.module_tag());
        }
    }
}

struct PREFIX_CASE {
    DEV_TCL_COMMAND_ENUM command;
    const char* word;
    int32_t expected;
};

class TclOptionPrefix : public ::testing::TestWithParam<PREFIX_CASE> {};

TEST_P(TclOptionPrefix, SelectsTheUniqueOptionOnly) {
    const PREFIX_CASE& c = GetParam();
    EXPECT_EQ(c.expected, dev_auto_argument_enum_of_command(c.command, c.word)) << c.word;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TclOptionPrefix,
    ::testing::Values(
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "h", DEV_AUTO_ARGUMENT_H},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "he", DEV_AUTO_ARGUMENT_HELP},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "hel", DEV_AUTO_ARGUMENT_HELP},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "help", DEV_AUTO_ARGUMENT_HELP},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "long_help", DEV_AUTO_ARGUMENT_LONG_HELP},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "package_", DEV_AUTO_ARGUMENT_PACKAGE_SUFFIX_STRING},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "package", DEV_AUTO_ARGUMENT_PACKAGE},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "pi", DEV_AUTO_ARGUMENT_PIN_COUNT},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "pof", DEV_AUTO_ARGUMENT_POF_ID},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "pow", DEV_AUTO_ARGUMENT_POWER_MODEL_STATUS},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "def", DEV_AUTO_ARGUMENT_DEFAULT_VOLTAGE},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "p", 0}, PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "pa", 0},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "po", 0}, PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "d", 0},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "de", 0},
        // The positional part neither claims prefixes nor is a named option.
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "part", 0},
        // An exact name wins over a longer option it begins.
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "family", DEV_AUTO_ARGUMENT_FAMILY},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "family_", DEV_AUTO_ARGUMENT_FAMILY_VARIANT},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "Pin_count", 0},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "", DEV_AUTO_ARGUMENT_END},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_INFO, "pin_counts", 0},
        PREFIX_CASE{DEV_TCL_CMD_GET_PART_LIST, "l", DEV_AUTO_ARGUMENT_LONG_HELP},
        PREFIX_CASE{DEV_TCL_CMD_GET_TEMPERATURE_OPTION, "l", 0},
        PREFIX_CASE{DEV_TCL_CMD_GET_TEMPERATURE_OPTION, "lo", DEV_AUTO_ARGUMENT_LONG_HELP},
        PREFIX_CASE{DEV_TCL_CMD_GET_TEMPERATURE_OPTION, "list_ma", DEV_AUTO_ARGUMENT_LIST_MAX},
        PREFIX_CASE{DEV_TCL_CMD_GET_TEMPERATURE_OPTION, "list_m", 0},
        PREFIX_CASE{DEV_TCL_CMD_GET_DSTR_STRING, "pa", DEV_AUTO_ARGUMENT_PART},
        // Another command's option is nothing here unless it is a unique prefix.
        PREFIX_CASE{DEV_TCL_CMD_GET_FAMILY_LIST, "trait", 0},
        PREFIX_CASE{DEV_TCL_CMD_GET_FAMILY_LIST, "a", DEV_AUTO_ARGUMENT_ALL},
        PREFIX_CASE{DEV_TCL_CMD_TEST_PART_TRAIT_OF, "t", DEV_AUTO_ARGUMENT_TRAIT},
        PREFIX_CASE{DEV_TCL_CMD_ENUMERATE_FAMILY_TRAITS, "l", DEV_AUTO_ARGUMENT_LONG_HELP}),
    [](const ::testing::TestParamInfo<PREFIX_CASE>& info) { return "case" + std::to_string(info.index); });

TEST(TclOptions, CommandObjectsAreMadeOnceAndFreedAtUnload) {
    Tcl_Interp* interp = host_with_package();
    EXPECT_EQ(0, dev_tcl_command_object_count());
    const long before = KTCL_CMD::live_count();
    eval_ok(interp, "::vornexa::device::get_family_list");
    eval_ok(interp, "::vornexa::device::get_family_list -all");
    eval_ok(interp, "::vornexa::device::enumerate_family_traits");
    KTCL_CMD* first = dev_tcl_command_object(DEV_TCL_CMD_GET_FAMILY_LIST);
    eval_ok(interp, "::vornexa::device::get_family_list");
    EXPECT_EQ(first, dev_tcl_command_object(DEV_TCL_CMD_GET_FAMILY_LIST));
    EXPECT_EQ(2, dev_tcl_command_object_count());
    EXPECT_EQ(before + 2, KTCL_CMD::live_count());
    dev_tcl_free_command_objects();
    EXPECT_EQ(0, dev_tcl_command_object_count());
    EXPECT_EQ(before, KTCL_CMD::live_count());
    eval_ok(interp, "::vornexa::device::get_family_list");
    EXPECT_EQ(1, dev_tcl_command_object_count());
}

// ---- internal errors ----------------------------------------------------------------

TEST(TclInternalErrors, BecomeTclErrorsAndTheNextCommandWorks) {
    Tcl_Interp* interp = host_with_package();
    const std::string family = eval_ok(interp, "lindex [::vornexa::device::get_family_list] end");
    const std::string part = eval_ok(interp, "lindex [::vornexa::device::get_part_list -family {" + family + "}] 0");
    ASSERT_NE("", part);
    const std::string pins = eval_ok(interp, "::vornexa::device::get_part_info {" + part + "} -pin_count");
    DEV_FAMILY_INFO_MGR_BODY::get_instance()->set_dev_resource_for_part(dstr_get_dev_part_enum_by_string(part.c_str()),
                                                                        DEV_RESOURCE_IO, -1);
    testing::internal::CaptureStdout();
    int rc = 0;
    const std::string result = eval(interp, "::vornexa::device::report_part_info {" + part + "}", &rc);
    eval(interp, "flush stdout");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ(TCL_ERROR, rc);
    EXPECT_EQ("ERROR: Missing user IO count for part " + part, result);
    EXPECT_EQ("VORNEXA INTERNAL DEV", eval_ok(interp, "set ::errorCode"));
    EXPECT_EQ(pins, eval_ok(interp, "::vornexa::device::get_part_info {" + part + "} -pin_count"));
}
