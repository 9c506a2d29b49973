// scriptbind's package requires and evaluations of a host: linked packages
// loaded from the process and imported into the global namespace, unknown
// packages and bad arguments answered with errors, the evaluation at global
// level, and a second library adding commands to a namespace that already
// has some.
#include <gtest/gtest.h>

#include <string>

#include "projectpkg.h"
#include "scriptbind.h"

namespace {

int answer_one(ClientData, Tcl_Interp* interp, int, const char**) {
    Tcl_SetObjResult(interp, Tcl_NewIntObj(1));
    return TCL_OK;
}
int answer_two(ClientData, Tcl_Interp* interp, int, const char**) {
    Tcl_SetObjResult(interp, Tcl_NewIntObj(2));
    return TCL_OK;
}
KTCL_CALLBACK s_first[] = {{answer_one, "first_cmd", 0}, {nullptr, nullptr, 0}};
KTCL_CALLBACK s_second[] = {{answer_two, "first_cmd", 0}, {answer_two, "second_cmd", 0}, {nullptr, nullptr, 0}};

std::string eval(Tcl_Interp* interp, const char* script) {
    const int rc = Tcl_Eval(interp, script);
    return std::to_string(rc) + ":" + Tcl_GetStringResult(interp);
}

TEST(ScriptbindRequire, LinkedPackagesLoadAndImportTheirCommands) {
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(interp, nullptr);
    EXPECT_EQ(ktcl_package_require(interp, "misc", nullptr, true, false), TCL_OK);
    EXPECT_STREQ(Tcl_PkgPresent(interp, "::vornexa::misc", nullptr, 0), "1.0");
    EXPECT_EQ(eval(interp, "info commands enable_natural_bus_naming"), "0:");
    EXPECT_EQ(ktcl_package_require(interp, "::vornexa::project", "1.0", true, true), TCL_OK);
    EXPECT_EQ(eval(interp, "namespace origin project_open"), "0:::vornexa::project::project_open");
    // Asked again, nothing changes.
    EXPECT_EQ(ktcl_package_require(interp, "project", nullptr, true, true), TCL_OK);
    EXPECT_EQ(ktcl_tcl_eval(interp, "project_open a"), TCL_OK);
    EXPECT_EQ(prj_get_command_log().size(), 1u);
}

TEST(ScriptbindRequire, FailuresAnswerErrors) {
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(interp, nullptr);
    EXPECT_EQ(ktcl_package_require(nullptr, "misc", nullptr, true, true), TCL_ERROR);
    EXPECT_EQ(ktcl_package_require(interp, nullptr, nullptr, true, true), TCL_ERROR);
    EXPECT_STREQ(Tcl_GetStringResult(interp), "ktcl_package_require: no package name");
    EXPECT_EQ(ktcl_package_require(interp, "no_such_pkg_qx", nullptr, true, true), TCL_ERROR);
    EXPECT_NE(std::string(Tcl_GetStringResult(interp)).find("::vornexa::no_such_pkg_qx"), std::string::npos);
    // A linked package asked for in a version it does not have.
    EXPECT_EQ(ktcl_package_require(interp, "misc", "7.0", true, true), TCL_ERROR);
    EXPECT_EQ(ktcl_tcl_eval(nullptr, "set a 1"), TCL_ERROR);
    EXPECT_EQ(ktcl_tcl_eval(interp, nullptr), TCL_ERROR);
}

TEST(ScriptbindRequire, EvaluationRunsAtGlobalLevel) {
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(interp, nullptr);
    ASSERT_EQ(Tcl_Eval(interp, "proc from_proc {} { ::vornexa_eval_hook }"), TCL_OK);
    Tcl_CreateObjCommand(
        interp, "::vornexa_eval_hook",
        [](ClientData, Tcl_Interp* i, int, Tcl_Obj* const[]) { return ktcl_tcl_eval(i, "set level_var [info level]"); },
        nullptr, nullptr);
    EXPECT_EQ(eval(interp, "from_proc"), "0:0");
    EXPECT_EQ(eval(interp, "set ::level_var"), "0:0");
}

TEST(ScriptbindRequire, SecondLibraryAddsItsNewCommandsToTheNamespace) {
    Tcl_Interp* interp = ktcl_create_interpreter();
    ASSERT_NE(interp, nullptr);
    for (KTCL_CALLBACK* table : {s_first, s_second}) {
        ktcl_begin_package_setup("::vornexa::shared_ns", "1.0", nullptr, nullptr, false);
        ktcl_register_callbacks(table);
        ktcl_end_package_setup();
    }
    EXPECT_EQ(ktcl_get_package_command_count("::vornexa::shared_ns"), 2);
    // The first library's command stays its own; the second's new one is there.
    EXPECT_EQ(eval(interp, "::vornexa::shared_ns::first_cmd"), "0:1");
    EXPECT_EQ(eval(interp, "::vornexa::shared_ns::second_cmd"), "0:2");
}

}  // namespace
