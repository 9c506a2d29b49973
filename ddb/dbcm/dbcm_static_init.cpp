// Static initialisation of blockintent, in load order: the memory
// initialiser with the module tag, the persisted classes, the static symbols
// of DBCM_ATTRIBUTE, then the Tcl package ::vornexa::dbcm. Every static object whose construction depends on
// another is here, so that the order does not depend on the linker.
#include "blockintent__pdb_auto.h"
#include "dbcm_attribute.h"
#include "dbcm_tcl_args_auto.h"
#include "heapsvc.h"
#include "vgl_types.h"

namespace {

MEM_INITIALIZER s_dbcm_memory_initializer("DBCM");

struct DBCM_PDB_CLASS_REGISTRATION {
    DBCM_PDB_CLASS_REGISTRATION() {
        VGL::NULL_DATA::pdb_register();
        VGL::NULL_COORD::pdb_register();
        GEN_COORD::pdb_register();
        blockintent_pdb_register_classes();
    }
};
DBCM_PDB_CLASS_REGISTRATION s_dbcm_pdb_class_registration;

}  // namespace

const BCM_SYMBOL DBCM_ATTRIBUTE::CUSTOM("CUSTOM");
const BCM_SYMBOL DBCM_ATTRIBUTE::DIRECT("DIRECT");
const BCM_SYMBOL DBCM_ATTRIBUTE::SIMPLE_DIRECT("SIMPLE_DIRECT");
const BCM_SYMBOL DBCM_ATTRIBUTE::ZERO("0");
const BCM_SYMBOL DBCM_ATTRIBUTE::ONE("1");
const BCM_SYMBOL DBCM_ATTRIBUTE::DONT_CARE_ZERO("<0>");
const BCM_SYMBOL DBCM_ATTRIBUTE::DONT_CARE_ONE("<1>");
const BCM_SYMBOL DBCM_ATTRIBUTE::DONT_CARE("?");

namespace {

// Makes ::vornexa::dbcm a static package of Tcl, unless Tcl is loading the
// library itself; last, as its commands need everything above.
struct DBCM_TCL_PACKAGE_REGISTRATION {
    DBCM_TCL_PACKAGE_REGISTRATION() { dbcm_bcm_device_static_init(); }
};
DBCM_TCL_PACKAGE_REGISTRATION s_dbcm_tcl_package_registration;

}  // namespace
