// Static initialisation of mapstore, in load order: the memory initialiser
// with the module tag, then the persisted classes: the graph library's empty
// classes and coordinate (which blockintent registers as well, with the same
// layouts), then the manager.
#include "heapsvc.h"
#include "mapstore__pdb_auto.h"
#include "vgl_types.h"

namespace {

MEM_INITIALIZER s_u2b2_cfg_memory_initializer("U2B2_CFG");

struct U2B2_CFG_PDB_CLASS_REGISTRATION {
    U2B2_CFG_PDB_CLASS_REGISTRATION() {
        VGL::NULL_DATA::pdb_register();
        VGL::NULL_COORD::pdb_register();
        GEN_COORD::pdb_register();
        mapstore_pdb_register_classes();
    }
};
U2B2_CFG_PDB_CLASS_REGISTRATION s_u2b2_cfg_pdb_class_registration;

}  // namespace
