// The commands of ::vornexa::u2b2_core: make and destroy the mapping Tcl
// interface object, and run the mapping director over the chip database
// entry it holds, writing the chips to the project database.
#include <string>
#include <vector>

#include "dbcm_db.h"
#include "diagpost.h"
#include "netlistscript.h"
#include "scriptbind.h"
#include "u2b2_cdb_tcl_impl.h"
#include "u2b2_core_tcl_args_auto.h"
#include "u2b2_director.h"

namespace {

// The opening of every handler: parse the words through the command's object;
// a framework error or an answered help option ends the handler.
#define U2B2_CORE_TCL_OPEN(command)                                                        \
    KTCL_ARGS args;                                                                        \
    bool help = false;                                                                     \
    {                                                                                      \
        const int rc = u2b2_core_tcl_process_arguments(args, command, &help, argc, argv); \
        if (rc != 0 || help) return rc;                                                    \
    }

// Every refusal of the package is a command given in the wrong order.
int fail(Tcl_Interp* interp, const std::string& text) {
    Tcl_ResetResult(interp);
    ktcl_error_msg(interp, "%s", text.c_str());
    ktcl_set_error_code(KTCL_ERR_STATE, nullptr);
    return TCL_ERROR;
}

// Why the archive `file` was not written: the cause that follows the file in
// the archive's message ("Cannot open archive FILE for writing: CAUSE",
// "Cannot write archive FILE: CAUSE"), else that message as it is.
std::string write_cause(const std::string& file, const std::string& error) {
    for (const std::string& lead :
         {"Cannot open archive " + file + " for writing: ", "Cannot write archive " + file + ": "}) {
        const std::string::size_type at = error.find(lead);
        if (at != std::string::npos && error.size() > at + lead.size()) return error.substr(at + lead.size());
    }
    return error.empty() ? "the archive could not be written" : error;
}

int set_one(Tcl_Interp* interp) {
    Tcl_SetIntObj(Tcl_GetObjResult(interp), 1);
    return TCL_OK;
}

}  // namespace

int u2b2_core_tcl_u2b2_initialize(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CORE_TCL_OPEN(U2B2_CORE_TCL_CMD_U2B2_INITIALIZE)
    if (U2B2_TCL_INTERFACE::get_instance())
        return fail(interp, "The mapping interface exists already: call u2b2_uninitialize first (s_instance == NULL)");
    U2B2_TCL_INTERFACE::create_instance(nullptr);
    return set_one(interp);
}

int u2b2_core_tcl_u2b2_uninitialize(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CORE_TCL_OPEN(U2B2_CORE_TCL_CMD_U2B2_UNINITIALIZE)
    U2B2_TCL_INTERFACE::destroy_instance();
    return set_one(interp);
}

int u2b2_core_tcl_u2b2_run_prototype(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CORE_TCL_OPEN(U2B2_CORE_TCL_CMD_U2B2_RUN_PROTOTYPE)
    U2B2_TCL_INTERFACE* tcl = U2B2_TCL_INTERFACE::get_instance();
    // Without a bound entry there is nothing to map.
    if (!tcl || !tcl->get_chip_db_entry()) return fail(interp, "Load netlists first");
    // A design netlistscript read is mapped only while it is the one read last.
    CDB_CHIP_DB_ENTRY* entry = tcl->get_chip_db_entry();
    if (ctcl_is_tcl_atom_netlist_chip_db_entry(entry) && entry != ctcl_get_tcl_atom_netlist_chip_db_entry())
        return fail(interp,
                    "Load netlists first: the atom netlist read last was refused, so no design is loaded (read one "
                    "with ::vornexa::atoms::read_atom_netlist and bind it with u2b2_read_atom_netlist)");
    U2B2_DIRECTOR director;
    try {
        director.work(entry);
    } catch (const ERR_MSG_EXCEPTION& e) {
        // A design without its routing netlist cannot be mapped: the user has a step to take.
        if (e.text() == "route_netlist != NULL")
            return fail(interp, "The design has no routing netlist: read its routing constraints with "
                                "u2b2_read_re_netlist FILE.rcf before u2b2_run_prototype (" + e.text() + ")");
        // A cluster of atoms is placed whole: its first atom was given a place of its own (u2b2_set_location).
        if (e.text() == "A2C cluster contains a placed block")
            return fail(interp, "The first atom of a cluster of atoms that are placed together has a location of its "
                                "own (set with u2b2_set_location): read and bind the atom netlist again and leave "
                                "that atom unplaced, since the cluster is placed whole (" + e.text() + ")");
        throw;
    }
    // The archive's own message (the file and the system's cause) is the
    // error's, not posted apart.
    std::vector<MSG_POSTED> posted;
    const MSG_POST_SINK previous = msg_set_post_sink([&](const MSG_POSTED& m) { posted.push_back(m); });
    std::string error, file;
    bool written = false;
    try {
        written = DBCM_DB_MANAGER::write_bcm_db_manager(&error, &file);
    } catch (...) {
        msg_set_post_sink(previous);
        throw;
    }
    msg_set_post_sink(previous);
    if (written)
        for (const MSG_POSTED& m : posted) msg_post_record(m);
    if (!written) {
        fail(interp, "Could not write the chips to \"" + ktcl_echo_text(file) + "\": " + write_cause(file, error));
        ktcl_set_error_code(KTCL_ERR_FILE, file.c_str());
        return TCL_ERROR;
    }
    return set_one(interp);
}
