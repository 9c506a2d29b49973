// Static initialisation of wiredelay, in load order: the memory initialiser
// with the module tag, then the persisted classes. Every static object whose
// construction depends on another is here, so that the order does not depend
// on the linker.
#include "heapsvc.h"
#include "wiredelay__pdb_auto.h"

namespace {

MEM_INITIALIZER s_dygr_memory_initializer("DYGR_FDI");

struct DYGR_PDB_CLASS_REGISTRATION {
    DYGR_PDB_CLASS_REGISTRATION() { wiredelay_pdb_register_classes(); }
};
DYGR_PDB_CLASS_REGISTRATION s_dygr_pdb_class_registration;

}  // namespace
