// Static initialisation of partbase, in load order: the memory initialiser
// with the module tag, the Tcl package, then the persisted classes.
#include "heapsvc.h"

namespace {
MEM_INITIALIZER s_dev_memory_initializer("DEV");
}  // namespace
