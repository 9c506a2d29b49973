// Unloading ::vornexa::dbcm: the unload entry point always takes the package
// out of the interpreter; the handler that runs when the library goes away
// (at process exit) does so only under the Qt user interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "basicutil.h"
#include "dbcm_tcl_args_auto.h"
#include "scriptbind.h"
#include "vx_test_support.h"

namespace {

std::string eval_ok(Tcl_Interp* interp, const std::string& script) {
    const int rc = Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    EXPECT_EQ(TCL_OK, rc) << script << ": " << Tcl_GetStringResult(interp);
    return Tcl_GetStringResult(interp);
}

Tcl_Interp* host_with_package() {
    Tcl_Interp* interp = ktcl_create_interpreter();
    eval_ok(interp, "load {} Bcm_device");
    return interp;
}

// A command of the package being deleted ends the process with code 3, so
// that a child's exit code tells whether the package was unregistered.
constexpr int UNREGISTERED = 3;
void exit_when_deleted(ClientData, Tcl_Interp*, const char*, const char*, int) { _exit(UNREGISTERED); }

struct EXIT_CASE {
    bool is_qt;
    int exit_code;
};

class DbcmTclUnloadAtExit : public ::testing::TestWithParam<EXIT_CASE> {};

TEST_P(DbcmTclUnloadAtExit, UnregistersOnlyUnderTheQtInterface) {
    const EXIT_CASE c = GetParam();
    EXPECT_EXIT(
        {
            Tcl_Interp* interp = host_with_package();
            if (eval_ok(interp, "llength [info commands ::vornexa::dbcm::*]") != "46") _exit(1);
            Tcl_TraceCommand(interp, "::vornexa::dbcm::exists", TCL_TRACE_DELETE, exit_when_deleted, nullptr);
            gen_set_is_qt(c.is_qt);
            std::exit(0);
        },
        ::testing::ExitedWithCode(c.exit_code), "");
}

INSTANTIATE_TEST_SUITE_P(Interfaces, DbcmTclUnloadAtExit,
                         ::testing::Values(EXIT_CASE{false, 0}, EXIT_CASE{true, UNREGISTERED}),
    vxtest::CASE_INDEX_NAME());

TEST(DbcmTclUnload, TheUnloadEntryPointUnregistersWithoutQt) {
    gen_set_is_qt(false);
    Tcl_Interp* interp = host_with_package();
    EXPECT_EQ("46", eval_ok(interp, "llength [info commands ::vornexa::dbcm::*]"));
    EXPECT_EQ(0, Bcm_device_Unload(interp, 0));
    EXPECT_EQ("0", eval_ok(interp, "namespace exists ::vornexa::dbcm"));
    EXPECT_EQ("1", eval_ok(interp, "catch {package present ::vornexa::dbcm}"));
    ktcl_delete_interpreter();
}

}  // namespace
