// Static initialisation of mapnetlist, in load order: the memory initialiser
// with the module tag, the static Tcl package ::vornexa::u2b2_cdb with the
// commands that come with it (::vornexa::atoms, ::vornexa::project), the namespace constants of the logical ports, the mutex
// of the port-map type translator (destroyed at exit), the persisted classes
// (logical port, then port-map database), then the port-type translator of the
// value wrappers.
#include "heapsvc.h"
#include "lockkit.h"
#include "mapnetlist__pdb_auto.h"
#include "netlistscript.h"
#include "projectctl.h"
#include "u2b2_cdb_tcl_args_auto.h"
#include "portstrings.h"
#include "u2b2_atom_netlist_abstraction.h"
#include "startupopts.h"
#include "u2b2_logical_port.h"
#include "u2b2_xj_hssi_common_module.h"

namespace {

MEM_INITIALIZER s_u2b2_cdb_memory_initializer("U2B2_CDB");

struct U2B2_CDB_TCL_PACKAGE_REGISTRATION {
    U2B2_CDB_TCL_PACKAGE_REGISTRATION() {
        u2b2_cdb_u2b2_cdb_static_init();
        ctcl_register_tcl_commands();
        pjc_register_tcl_commands();
    }
};
U2B2_CDB_TCL_PACKAGE_REGISTRATION s_u2b2_cdb_tcl_package_registration;

}  // namespace

const VSYM U2B2_LOGICAL_PORT::ITERM = VSYM::use_namespace("ITERM");
const VSYM U2B2_LOGICAL_PORT::OTERM = VSYM::use_namespace("OTERM");
const VSYM U2B2_LOGICAL_PORT::REGISTER = VSYM::use_namespace("REGISTER");
const unsigned U2B2_LOGICAL_PORT::ILLEGAL = 4294967295u;

// The transceiver module's switches (read once, here).
bool U2B2_XJ_HSSI_COMMON_MODULE::m_debug = cfg_is_on("u2b2_xj_hssi_debug", false);
bool U2B2_XJ_HSSI_COMMON_MODULE::m_disable_timing_maps = cfg_is_on("u2b2_xj_hssi_disable_timing_maps", true);

extern THR_MUTEX g_u2b2_cdb_u2b2_port_map_type_enum_translator_mutex;

namespace {

struct U2B2_CDB_PORT_MAP_TYPE_MUTEX {
    U2B2_CDB_PORT_MAP_TYPE_MUTEX() { g_u2b2_cdb_u2b2_port_map_type_enum_translator_mutex = thr_mutex_create(); }
    ~U2B2_CDB_PORT_MAP_TYPE_MUTEX() {
        thr_mutex_destroy(g_u2b2_cdb_u2b2_port_map_type_enum_translator_mutex);
        g_u2b2_cdb_u2b2_port_map_type_enum_translator_mutex = nullptr;
    }
};
U2B2_CDB_PORT_MAP_TYPE_MUTEX s_u2b2_cdb_port_map_type_mutex;

struct U2B2_CDB_PDB_CLASS_REGISTRATION {
    U2B2_CDB_PDB_CLASS_REGISTRATION() { mapnetlist_pdb_register_classes(); }
};
U2B2_CDB_PDB_CLASS_REGISTRATION s_u2b2_cdb_pdb_class_registration;

const DBS_TRANSLATOR s_u2b2_cdb_port_type_translator;

}  // namespace

const DBS_TRANSLATOR& U2B2_NETLIST::u2b2_port_type_translator() { return s_u2b2_cdb_port_type_translator; }
