// Static initialisation of legalrules, in load order: the memory initialiser
// with the module tag first; the start-up tables of the rules are constructed
// here after it, so that the order does not depend on the linker.
#include "heapsvc.h"

namespace {

MEM_INITIALIZER s_rbc_memory_initializer("RBC");

}  // namespace
