// Static initialisation of mapstore, in load order: the memory initialiser
// with the module tag, then the persisted classes.
#include "heapsvc.h"
#include "mapstore__pdb_auto.h"

namespace {

MEM_INITIALIZER s_u2b2_cfg_memory_initializer("U2B2_CFG");

struct U2B2_CFG_PDB_CLASS_REGISTRATION {
    U2B2_CFG_PDB_CLASS_REGISTRATION() { mapstore_pdb_register_classes(); }
};
U2B2_CFG_PDB_CLASS_REGISTRATION s_u2b2_cfg_pdb_class_registration;

}  // namespace
