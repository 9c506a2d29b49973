// ::vornexa::project::open_project.
#include <string>

#include "projectctl.h"
#include "scriptbind.h"

bool pjc_is_valid_name(const std::string& name) {
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (unsigned char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    return true;
}

namespace {

int open_project(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    Tcl_ResetResult(interp);
    if (argc != 3) {
        ktcl_error_msg(interp, "wrong # args: should be \"::vornexa::project::open_project name revision\"");
        ktcl_set_error_code(KTCL_ERR_USAGE, nullptr);
        return TCL_ERROR;
    }
    for (int i = 1; i < 3; ++i)
        if (!pjc_is_valid_name(argv[i])) {
            ktcl_error_msg(interp, "The %s \"%s\" is not a name (letters, digits, '_', '-' and '.', not first)",
                           i == 1 ? "project name" : "revision name", ktcl_echo_text(argv[i]).c_str());
            ktcl_set_error_code(KTCL_ERR_USAGE, nullptr);
            return TCL_ERROR;
        }
    PJC_PROJECT_HANDLE project = std::make_shared<PJC_PROJECT>(argv[1]);
    project->set_active_revision(std::make_shared<PJC_REVISION>(argv[2]));
    PJC_PROJECT::set_current_project(project);
    Tcl_SetObjResult(interp, Tcl_NewIntObj(1));
    return TCL_OK;
}

KTCL_CALLBACK s_commands[] = {
    {open_project, "open_project", 0},
    {nullptr, nullptr, 0},
};

}  // namespace

void pjc_register_tcl_commands() {
    ktcl_begin_package_setup("::vornexa::project", "1.0", nullptr, nullptr, false);
    ktcl_set_package_module_tag("PJC");
    ktcl_register_callbacks(s_commands);
    ktcl_end_package_setup();
    ktcl_set_command_usage("::vornexa::project", "open_project", "::vornexa::project::open_project name revision");
}

// The entry point Tcl calls when an interpreter loads the command from the
// library (the package index does so for every interpreter that requires
// ::vornexa::u2b2_cdb). The command joins the namespace ::vornexa::project,
// but the package of that name is the project command package's: providing
// it here would let a later `package require ::vornexa::project` answer
// without loading the project commands.
extern "C" __attribute__((visibility("default"))) int Project_Init(Tcl_Interp*) {
    pjc_register_tcl_commands();
    return TCL_OK;
}
