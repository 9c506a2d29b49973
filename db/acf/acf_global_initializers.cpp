// Static initialisation of settingstore. The objects of this one translation
// unit are constructed in the order they are written and destroyed in reverse
// order; the memory initialiser comes first, so it is destroyed last. Every
// catalogue table is constant data and needs no constructor.
#include "heapsvc.h"

namespace {

MEM_INITIALIZER s_acf_memory_initializer("ACF");

}  // namespace
