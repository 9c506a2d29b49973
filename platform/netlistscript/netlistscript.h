// netlistscript stand-in: Tcl access to an atom netlist.
// ::vornexa::atoms::read_atom_netlist file reads the ".atoms" text into a
// chip database entry netlistscript owns (with an empty routing-element
// netlist beside it) and makes it the Tcl atom netlist's entry. Entries read
// earlier stay alive until the process ends, since the mapping flow may hold
// them. Without a current device the part's device is made current first, so
// that placements can be read.
#pragma once

#include <string>

class CDB_CHIP_DB_ENTRY;

// The entry of the atom netlist the Tcl commands loaded last, or null.
CDB_CHIP_DB_ENTRY* ctcl_get_tcl_atom_netlist_chip_db_entry();
// Hosts and tests: the entry from now on (taken, null: none).
void ctcl_set_tcl_atom_netlist_chip_db_entry(CDB_CHIP_DB_ENTRY* entry);
// Reads the ".atoms" file and makes its entry the Tcl atom netlist's entry,
// as ::vornexa::atoms::read_atom_netlist does. A file that cannot be read
// leaves no entry current (a design read earlier is no longer the one to
// map); the cause goes into `error` and its kind (the framework's
// KTCL_ERR_FILE or KTCL_ERR_FORMAT) into `kind`.
bool ctcl_read_atom_netlist_file(const std::string& path, std::string* error, const char** kind);
// True for an entry that netlistscript read (the current one or an earlier one).
bool ctcl_is_tcl_atom_netlist_chip_db_entry(const CDB_CHIP_DB_ENTRY* entry);
// Registers ::vornexa::atoms::read_atom_netlist.
void ctcl_register_tcl_commands();
