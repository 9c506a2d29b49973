// Static initialisation of mapnetlist, in load order: the memory initialiser
// with the module tag, then the port-type translator of the value wrappers.
#include "heapsvc.h"
#include "portstrings.h"
#include "u2b2_atom_netlist_abstraction.h"

namespace {

MEM_INITIALIZER s_u2b2_cdb_memory_initializer("U2B2_CDB");

const DBS_TRANSLATOR s_u2b2_cdb_port_type_translator;

}  // namespace

const DBS_TRANSLATOR& U2B2_NETLIST::u2b2_port_type_translator() { return s_u2b2_cdb_port_type_translator; }
