// ::vornexa::atoms::read_atom_netlist.
#include "netlistscript.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cdb_atom_text.h"
#include "cellnetlist.h"
#include "chipentries.h"
#include "dstr_translator.h"
#include "dev_device.h"
#include "familyhelper.h"
#include "filepaths.h"
#include "routinggraph.h"
#include "routingnetlist.h"
#include "scriptbind.h"

namespace {

struct ENTRIES {
    std::vector<std::unique_ptr<CDB_CHIP_DB_ENTRY>> all;
    CDB_CHIP_DB_ENTRY* current = nullptr;
};

ENTRIES& entries() {
    static ENTRIES* e = new ENTRIES();
    return *e;
}

// The part named by the text's part line ("" when it has none before its first atom).
std::string part_line_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, name;
        words >> first;
        if (first == "atom") break;
        if (first == "part" && (words >> name)) return name;
    }
    return std::string();
}

int fail(Tcl_Interp* interp, const std::string& text, const char* kind) {
    Tcl_ResetResult(interp);
    ktcl_error_msg(interp, "%s", text.c_str());
    ktcl_set_error_code(kind, nullptr);
    return TCL_ERROR;
}


int read_atom_netlist(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    if (argc != 2)
        return fail(interp, "wrong # args: should be \"::vornexa::atoms::read_atom_netlist file\"", KTCL_ERR_USAGE);
    std::string error;
    const char* kind = KTCL_ERR_FORMAT;
    if (!ctcl_read_atom_netlist_file(argv[1], &error, &kind))
        return fail(interp, "Could not read the atom netlist: " + error, kind);
    Tcl_SetObjResult(interp, Tcl_NewIntObj(1));
    return TCL_OK;
}

KTCL_CALLBACK s_commands[] = {
    {read_atom_netlist, "read_atom_netlist", 0},
    {nullptr, nullptr, 0},
};

}  // namespace

bool ctcl_read_atom_netlist_file(const std::string& path, std::string* error, const char** kind) {
    // Whatever the outcome, the design read before is no longer the one to map.
    entries().current = nullptr;
    const std::string problem = fio_read_refusal(FIO_PATH(path));
    if (!problem.empty()) {
        *error = ktcl_echo_text(path) + ": " + problem;
        *kind = KTCL_ERR_FILE;
        return false;
    }
    const std::string part_name = part_line_of(path);
    if (!DMGR_UTILITY::get_current_device() && !part_name.empty() && part_name != "-" &&
        dstr_exists_dev_part_enum_by_string(part_name.c_str()) &&
        DMGR_UTILITY::create_device(dstr_get_dev_part_enum_by_string(part_name.c_str()))) {
        // Placements are read against the device's place blocks.
        DEV_DIE_INFO* die = DMGR_UTILITY::get_current_device()->get_die_info();
        if (DYGR_DIE_INFO* routing_die = die ? die->cast_to_wrz_die_info() : nullptr) {
            routing_die->load(1);
            routing_die->load(2);
        }
    }
    std::unique_ptr<CDB_CHIP_DB_ENTRY> entry(cdb_read_atom_netlist(path.c_str(), error));
    *kind = KTCL_ERR_FORMAT;
    if (!entry) return false;
    if (entry->get_part_enum() == DEV_PART_INVALID) {
        *error = ktcl_echo_text(path) + " names no part";
        return false;
    }
    entry->set_device_name(dstr_get_debug_string(entry->get_part_enum()));
    CDB_RE_NETLIST* re_netlist = new CDB_RE_NETLIST();
    re_netlist->set_associated_atom_netlist(entry->get_atom_netlist());
    entry->set_re_netlist(re_netlist);
    ctcl_set_tcl_atom_netlist_chip_db_entry(entry.release());
    return true;
}

bool ctcl_is_tcl_atom_netlist_chip_db_entry(const CDB_CHIP_DB_ENTRY* entry) {
    for (const auto& kept : entries().all)
        if (entry != nullptr && kept.get() == entry) return true;
    return false;
}

CDB_CHIP_DB_ENTRY* ctcl_get_tcl_atom_netlist_chip_db_entry() { return entries().current; }

void ctcl_set_tcl_atom_netlist_chip_db_entry(CDB_CHIP_DB_ENTRY* entry) {
    ENTRIES& e = entries();
    if (entry) {
        bool held = false;
        for (const auto& kept : e.all) held = held || kept.get() == entry;
        if (!held) e.all.emplace_back(entry);
    }
    e.current = entry;
}

void ctcl_register_tcl_commands() {
    ktcl_begin_package_setup("::vornexa::atoms", "1.0", nullptr, nullptr, false);
    ktcl_set_package_module_tag("CTCL");
    ktcl_register_callbacks(s_commands);
    ktcl_end_package_setup();
    ktcl_set_command_usage("::vornexa::atoms", "read_atom_netlist", "::vornexa::atoms::read_atom_netlist file");
}

// The entry point Tcl calls when an interpreter loads these commands from the
// library (the package index does so for every interpreter that requires
// ::vornexa::u2b2_cdb).
extern "C" __attribute__((visibility("default"))) int Atoms_Init(Tcl_Interp* interp) {
    ctcl_register_tcl_commands();
    return interp ? Tcl_PkgProvide(interp, "::vornexa::atoms", "1.0") : TCL_OK;
}
