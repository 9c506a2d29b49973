// Static initialisation of wiredelay, in load order: the memory initialiser
// with the module tag. Every static object whose construction depends on
// another is here, so that the order does not depend on the linker.
#include "heapsvc.h"

namespace {

MEM_INITIALIZER s_dygr_memory_initializer("DYGR_FDI");

}  // namespace
