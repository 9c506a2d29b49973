// Static initialisation of partbase, in load order: the memory initialiser
// with the module tag, the Tcl package, then the persisted classes. Every
// static object whose construction depends on another is here, so that the
// order does not depend on the linker.
#include "dev_tcl_args_auto.h"
#include "heapsvc.h"
#include "partbase__pdb_auto.h"

namespace {

MEM_INITIALIZER s_dev_memory_initializer("DEV");

// Makes ::vornexa::device a static package of Tcl, unless Tcl is loading
// the library itself.
struct DEV_TCL_PACKAGE_REGISTRATION {
    DEV_TCL_PACKAGE_REGISTRATION() { dev_ddb_static_init(); }
};
DEV_TCL_PACKAGE_REGISTRATION s_dev_tcl_package_registration;

// Announces every persisted class of partbase to persiststore before any
// archive can be read or written.
struct DEV_PDB_CLASS_REGISTRATION {
    DEV_PDB_CLASS_REGISTRATION() { partbase_pdb_register_classes(); }
};
DEV_PDB_CLASS_REGISTRATION s_dev_pdb_class_registration;

}  // namespace
