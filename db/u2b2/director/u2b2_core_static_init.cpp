// Static initialisation of mapdirector, in load order: the memory initialiser
// with the module tag, the static Tcl package ::vornexa::u2b2_core, then the
// module registrars in the order the registry asks them.
#include "heapsvc.h"
#include "u2b2_core_tcl_args_auto.h"
#include "u2b2_module.h"

namespace {

MEM_INITIALIZER s_u2b2_core_memory_initializer("U2B2_CORE");

struct U2B2_CORE_TCL_PACKAGE_REGISTRATION {
    U2B2_CORE_TCL_PACKAGE_REGISTRATION() { u2b2_core_u2b2_core_static_init(); }
};
U2B2_CORE_TCL_PACKAGE_REGISTRATION s_u2b2_core_tcl_package_registration;

}  // namespace
