// Static initialisation of enumtext, in load order: the memory initialiser
// with the module tag, then whatever must exist before the first lookup.
#include "heapsvc.h"

namespace {
MEM_INITIALIZER s_dstr_memory_initializer("DSTR");
}  // namespace
