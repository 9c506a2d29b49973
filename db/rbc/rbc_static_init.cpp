// Static initialisation of legalrules, in load order: the memory initialiser
// with the module tag first; the start-up tables of the rules are constructed
// here after it, so that the order does not depend on the linker.
#include "heapsvc.h"
#include "rbc_protocol_based_pll.h"

namespace {

MEM_INITIALIZER s_rbc_memory_initializer("RBC");

// Built QVR, Veltor V, Simbra V; destroyed in the reverse order at unload.
RBC_PROTOCOL_BASED_PLL_TABLES s_rbc_protocol_based_pll_tables;

}  // namespace
