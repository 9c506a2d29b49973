// The commands of ::vornexa::u2b2_cdb: binding the post-fit data of a
// compilation or an atom netlist read by netlistscript, reading and writing
// the routing-element netlist, moving an atom, the netlist-interface proxy
// test, and the port-map queries over the current bundle.
#include "u2b2_cdb_tcl_impl.h"

#include <unistd.h>

#include <memory>
#include <string>

#include "cellnetlist.h"
#include "chipentries.h"
#include "dbcm_bundle.h"
#include "dbcm_db.h"
#include "dbcm_device.h"
#include "dev_basic_info.h"
#include "dev_device.h"
#include "dev_part_info.h"
#include "diagpost.h"
#include "familyhelper.h"
#include "filepaths.h"
#include "flowfacade.h"
#include "netlistscript.h"
#include "placenames.h"
#include "projectctl.h"
#include "routeconstraints.h"
#include "routinggraph.h"
#include "routingnetlist.h"
#include "scriptbind.h"
#include "symboltable.h"
#include "u2b2_a2c_interface.h"
#include "u2b2_atom_netlist_local_data.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cdb_shared.h"
#include "u2b2_cdb_tcl_args_auto.h"
#include "u2b2_logical_port.h"
#include "u2b2_netlist_debug.h"
#include "u2b2_port_map_db.h"
#include "u2b2_port_mapping_coverage_check_op.h"

// ---- the interface object --------------------------------------------------

U2B2_TCL_INTERFACE* U2B2_TCL_INTERFACE::s_instance = nullptr;

U2B2_TCL_INTERFACE* U2B2_TCL_INTERFACE::create_instance(CDB_CHIP_DB_ENTRY* entry) {
    VX_ASSERT_TEXT(s_instance == nullptr, "s_instance == NULL");
    s_instance = new U2B2_TCL_IMPL(entry);
    return s_instance;
}

void U2B2_TCL_INTERFACE::destroy_instance() {
    delete s_instance;
    s_instance = nullptr;
}

CDB_ATOM_NETLIST* U2B2_TCL_IMPL::get_atom_netlist() { return m_entry ? m_entry->get_atom_netlist() : nullptr; }

CDB_RE_NETLIST* U2B2_TCL_IMPL::get_re_netlist() { return m_entry ? m_entry->get_re_netlist() : nullptr; }

CDB_ATOM_NODE* U2B2_TCL_IMPL::get_atom_node(unsigned atom_id) {
    CDB_ATOM_NETLIST* netlist = get_atom_netlist();
    if (!netlist) return nullptr;
    for (auto it = netlist->begin_node_list(); it != netlist->end_node_list(); ++it)
        if (*it && (*it)->get_id() == atom_id) return *it;
    return nullptr;
}

// ---- shared steps ----------------------------------------------------------

namespace {

const char* const MSG_NO_INTERFACE = "Must call u2b2_initialize first";
const char* const MSG_BUNDLE_TAKEN = "Cannot create second DBCM_BUNDLE_SINGLETON";

// Keeps the interface object's entry as it was when a step ends in an internal error.
class ENTRY_GUARD {
public:
    explicit ENTRY_GUARD(U2B2_TCL_INTERFACE* tcl) : m_tcl(tcl), m_entry(tcl->get_chip_db_entry()) {}
    ~ENTRY_GUARD() {
        if (!m_done) m_tcl->set_chip_db_entry(m_entry);
    }
    void done() { m_done = true; }

private:
    U2B2_TCL_INTERFACE* m_tcl;
    CDB_CHIP_DB_ENTRY* m_entry;
    bool m_done = false;
};

// The chip entry of the Tcl atom netlist with its device current and a
// bundle installed (made of a new layer-0 chip, the netlist, a new port-map
// database and a new walker when there is none); null without netlist.
CDB_CHIP_DB_ENTRY* bind_tcl_atom_netlist() {
    CDB_CHIP_DB_ENTRY* entry = ctcl_get_tcl_atom_netlist_chip_db_entry();
    if (!entry) return nullptr;
    const std::string& device_name = entry->get_device_name();
    VX_ASSERT_TEXT(dstr_exists_dev_part_enum_by_string(device_name.c_str()),
                   "::dstr_exists_dev_part_enum_by_string( device_name.c_str() )");
    const DEV_PART_ENUM part = dstr_get_dev_part_enum_by_string(device_name.c_str());
    if (const DEV_DEVICE* device = DMGR_UTILITY::get_current_device()) {
        const DEV_PART_INFO* part_info = device->get_part_info();
        if (part_info) {
            VX_ASSERT_TEXT(part_info->get_part() == part, "part_info->get_part() == part");
        } else {
            // A device made from basic data alone names its part there.
            VX_ASSERT_TEXT(device->get_basic_info() && device->get_basic_info()->get_part_enum() == part,
                           "part_info != NULL");
        }
    } else {
        DMGR_UTILITY::create_device(part);
    }
    if (!DBCM_BUNDLE_SINGLETON::get_bundle()) {
        DBCM_DB_MANAGER* manager = DBCM_DB_MANAGER::get_or_create_instance();
        // The chips an earlier session stored in the project database are read with the manager;
        // this run maps anew and writes them again, so they make room for a new chip.
        manager->delete_chip();
        DBCM_CHIP* chip = manager->create_chip(u2b2_get_part_enum());
        // The director needs all four: a port-map database and a walker are made beside chip and netlist.
        DBCM_BUNDLE_SINGLETON::create_instance(
            new DBCM_BUNDLE(chip, entry->get_atom_netlist(), new U2B2_PORT_MAP_DB(), new U2B2_BLC_WALKER()));
        A2C_INTERFACE::get_or_create_instance();
    } else {
        u2b2_bind_bundle_atom_netlist(entry->get_atom_netlist());
    }
    return entry;
}

}  // namespace

bool u2b2_load_post_fit_db() {
    U2B2_TCL_INTERFACE* tcl = U2B2_TCL_INTERFACE::get_instance();
    if (!tcl) return false;
    // One bundle a process: refused before anything is read or made.
    if (DBCM_BUNDLE_SINGLETON::get_bundle()) VX_INTERNAL_ERROR(MSG_BUNDLE_TAKEN);
    PJC_PROJECT_HANDLE project = PJC_PROJECT::get_current_project();
    VX_ASSERT_TEXT(project != nullptr, "project != NULL");
    PJC_REVISION_HANDLE revision = project->get_active_revision();
    VX_ASSERT_TEXT(revision != nullptr, "revision != NULL");
    const std::string& path = project->get_project_path();
    std::unique_ptr<CMP_FACADE> facade(vcu_create_facade(path.c_str(), vcu_get_project_db_path(path.c_str()).c_str(),
                                                         project->get_name().c_str()));
    VX_ASSERT_TEXT(facade != nullptr, "facade != NULL");
    HDB_CMP_ACTION_PT_INSTANCE* cap_inst = facade->get_cmp_action_point_instance(project->get_name().c_str(), 0);
    VX_ASSERT_TEXT(cap_inst != nullptr, "cap_inst != NULL");
    facade->release_cmp_action_point_instance(cap_inst, 0);
    CDB_DB_ENTRIES* db_entries = CDB_CMP_ENTRY::get_db_entries(cap_inst);
    VX_ASSERT_TEXT(db_entries != nullptr, "db_entries != NULL");
    CDB_CHIP_DB_ENTRY* chip_entry = db_entries->get_chip_db_entry(0);
    VX_ASSERT_TEXT(chip_entry != nullptr, "chip_entry != NULL");
    const bool success = DMGR_UTILITY::create_device(chip_entry->get_part_enum());
    VX_ASSERT_TEXT(success, "success");
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    VX_ASSERT_TEXT(device != nullptr, "device != NULL");
    DEV_DIE_INFO* die_info = device->get_die_info();
    VX_ASSERT_TEXT(die_info != nullptr, "die_info != NULL");
    DYGR_DIE_INFO* wrz_die_info = die_info->cast_to_wrz_die_info();
    VX_ASSERT_TEXT(wrz_die_info != nullptr, "wrz_die_info != NULL");
    const bool loaded = wrz_die_info->load(4) && wrz_die_info->load(2) && wrz_die_info->load(1);

    ENTRY_GUARD guard(tcl);
    tcl->set_chip_db_entry(chip_entry);
    DBCM_DB_MANAGER* mgr = DBCM_DB_MANAGER::get_or_create_instance();
    VX_ASSERT_TEXT(mgr != nullptr, "mgr != NULL");
    DBCM_CHIP* chip = mgr->read_chip();
    VX_ASSERT_TEXT(chip != nullptr, "chip != NULL");
    U2B2_PORT_MAP_DB* port_map_db = U2B2_PORT_MAP_DB::read_from_pdb();
    VX_ASSERT_TEXT(port_map_db != nullptr, "port_map_db != NULL");
    U2B2_BLC_WALKER* blc_walker = new U2B2_BLC_WALKER();
    DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(chip, chip_entry->get_atom_netlist(), port_map_db, blc_walker));
    A2C_INTERFACE::get_or_create_instance();
    guard.done();
    return loaded;
}

bool u2b2_read_re_netlist(const char* file_name, CDB_ATOM_NETLIST* atom_netlist, CDB_RE_NETLIST* re_netlist,
                          std::string* error) {
    VX_ASSERT_TEXT(atom_netlist != nullptr, "atom_netlist != NULL");
    VX_ASSERT_TEXT(re_netlist != nullptr, "re_netlist != NULL");
    std::unique_ptr<RCF_DRL_RCF_WRAPPER> rcf(rcf_drl_rcf_wrapper_factory());
    VX_ASSERT_TEXT(rcf != nullptr, "rcf != NULL");
    const bool read = rcf->read_file(file_name, 0, 0) && rcf->build_netlist(atom_netlist, re_netlist, 0);
    if (!read) {
        if (error) *error = rcf->get_error();
        return false;
    }
    u2b2_netlist_debug("Successfully read RCF file");
    return true;
}

bool u2b2_write_re_netlist(const char* file_name, CDB_CHIP_DB_ENTRY* entry, std::string* error) {
    CDB_ATOM_NETLIST* atom_netlist = entry->get_atom_netlist();
    VX_ASSERT_TEXT(atom_netlist != nullptr, "atom_netlist != NULL");
    std::unique_ptr<RCF_DRL_RCF_WRAPPER> rcf(rcf_drl_rcf_wrapper_factory());
    VX_ASSERT_TEXT(rcf != nullptr, "rcf != NULL");
    rcf->set_chip_db_entry(entry, 0);
    rcf->set_atom_netlist(atom_netlist, 4);
    const bool written = rcf->write_file(file_name, 1, 0, atom_netlist, 0);
    if (!written && error) *error = rcf->get_error();
    return written;
}

// ---- the command handlers ----------------------------------------------------

namespace {

// The opening of every handler: parse the words through the command's object;
// a framework error or an answered help option ends the handler.
#define U2B2_CDB_TCL_OPEN(command)                                                        \
    KTCL_ARGS args;                                                                       \
    bool help = false;                                                                    \
    {                                                                                     \
        const int rc = u2b2_cdb_tcl_process_arguments(args, command, &help, argc, argv); \
        if (rc != 0 || help) return rc;                                                   \
    }

// The kind goes into the errorCode: most refusals are commands given in the wrong order.
int fail(Tcl_Interp* interp, const std::string& text, const char* kind = KTCL_ERR_STATE) {
    Tcl_ResetResult(interp);
    ktcl_error_msg(interp, "%s", text.c_str());
    ktcl_set_error_code(kind, nullptr);
    return TCL_ERROR;
}

// The post-fit load's refusals that a user can mend (no project, no
// compilation): the sentence saying what to do, with the internal text in
// parentheses; "" for any other text.
std::string post_fit_state_text(const std::string& text, const char* command) {
    if (text == "project != NULL" || text == "revision != NULL")
        return std::string("No project is open: open one with ::vornexa::project::open_project NAME REVISION before ") +
               command + " (" + text + ")";
    if (text == "cap_inst != NULL")
        return std::string("The open project has no compiled design to bind: compile it before ") + command +
               ", or read an atom netlist with ::vornexa::atoms::read_atom_netlist and bind it with "
               "u2b2_read_atom_netlist (" + text + ")";
    return std::string();
}

// Runs the post-fit load for a command; a refusal the user can mend is a
// state error, any other internal error goes on to the framework.
int run_post_fit_load(Tcl_Interp* interp, const char* command, bool* loaded) {
    try {
        *loaded = u2b2_load_post_fit_db();
    } catch (const ERR_MSG_EXCEPTION& e) {
        const std::string text = post_fit_state_text(e.text(), command);
        if (text.empty()) throw;
        return fail(interp, text);
    }
    return TCL_OK;
}

// The interface object is made once a process until u2b2_uninitialize.
const char* const MSG_INTERFACE_EXISTS =
    "The mapping interface exists already: call u2b2_uninitialize first (s_instance == NULL)";

int set_int(Tcl_Interp* interp, int value) {
    Tcl_SetIntObj(Tcl_GetObjResult(interp), value);
    return TCL_OK;
}

// "A/B/P" texts of the block ports: the owning instance's path, "/", the port's name; null for none.
Tcl_Obj* make_port_name_list(const DBCM_DEVICE* device, const std::vector<VGL::UID32>& ids) {
    if (ids.empty()) return nullptr;
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const VGL::UID32& id : ids) {
        const std::string text = device->get_port_path(id)->get_path("/", true) + "/" + device->get_port_name(id);
        Tcl_ListObjAppendElement(nullptr, list, Tcl_NewStringObj(text.c_str(), -1));
    }
    return list;
}

// The current bundle of the queries over all port maps, or the text of what it lacks.
const char* const MSG_NO_BUNDLE =
    "No bundle: bind a design with u2b2_load_post_fit_db or u2b2_read_atom_netlist first";

const char* missing_for_queries(const DBCM_BUNDLE** bundle) {
    *bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    if (!*bundle) return MSG_NO_BUNDLE;
    // A bundle without chip has no device (asking it would be the chip model's internal error).
    if (!(*bundle)->get_chip() || !(*bundle)->get_device()) return "No device";
    if (!(*bundle)->get_port_map_db()) return "No port map";
    return nullptr;
}

// The port symbol of a logical port's text: its full name "<namespace>::<text>"
// in the ITERM, OTERM or REGISTER namespace; the null symbol for any other text.
BCM_SYMBOL port_symbol_of(const std::string& text) {
    const std::size_t sep = text.find("::");
    if (sep == std::string::npos || sep + 2 >= text.size()) return BCM_SYMBOL();
    const std::string name_space = text.substr(0, sep);
    if (name_space != "ITERM" && name_space != "OTERM" && name_space != "REGISTER") return BCM_SYMBOL();
    return BCM_SYMBOL(VSYM::use(VSYM::use_namespace(name_space.c_str()), text.c_str() + sep + 2));
}

}  // namespace

int u2b2_cdb_tcl_u2b2_load_post_fit_db(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CDB_TCL_OPEN(U2B2_CDB_TCL_CMD_U2B2_LOAD_POST_FIT_DB)
    if (!U2B2_TCL_INTERFACE::get_instance()) return fail(interp, MSG_NO_INTERFACE);
    // One bundle a process: a second load is refused before anything is read.
    if (DBCM_BUNDLE_SINGLETON::get_bundle())
        return fail(interp, std::string("A design is bound already and a process holds one: start a new process to "
                                        "load the post-fit database (") + MSG_BUNDLE_TAKEN + ")");
    bool loaded = false;
    if (run_post_fit_load(interp, "u2b2_load_post_fit_db", &loaded) != TCL_OK) return TCL_ERROR;
    return set_int(interp, loaded ? 1 : 0);
}

int u2b2_cdb_tcl_u2b2_read_atom_netlist(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CDB_TCL_OPEN(U2B2_CDB_TCL_CMD_U2B2_READ_ATOM_NETLIST)
    U2B2_TCL_INTERFACE* tcl = U2B2_TCL_INTERFACE::get_instance();
    if (!tcl) return fail(interp, MSG_NO_INTERFACE);
    // Nothing of the design read before survives a new read: should this one
    // fail, no run maps, and no query lists, the earlier design's data.
    tcl->set_chip_db_entry(nullptr);
    u2b2_forget_mapped_design();
    // A file named here is read as ::vornexa::atoms::read_atom_netlist reads it.
    if (args.is_option_specified_by_user(U2B2_CDB_AUTO_ARGUMENT_FILENAME)) {
        std::string error;
        const char* kind = KTCL_ERR_FORMAT;
        if (!ctcl_read_atom_netlist_file(args.get_one_arg_pos_option(U2B2_CDB_AUTO_ARGUMENT_FILENAME), &error, &kind))
            return fail(interp, "Could not read the atom netlist: " + error, kind);
    }
    CDB_CHIP_DB_ENTRY* entry = nullptr;
    try {
        entry = bind_tcl_atom_netlist();
    } catch (const ERR_MSG_EXCEPTION& e) {
        // The chip of the design is named after the open project's revision: the user has a step to take.
        if (e.text() != "Could not get revision name from HDB or PJC") throw;
        return fail(interp, "No project is open: open one with ::vornexa::project::open_project NAME REVISION "
                            "before u2b2_read_atom_netlist (" + e.text() + ")");
    }
    if (!entry) return fail(interp, "Call ::vornexa::atoms::read_atom_netlist first");
    tcl->set_chip_db_entry(entry);
    return set_int(interp, 1);
}

int u2b2_cdb_tcl_u2b2_read_re_netlist(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CDB_TCL_OPEN(U2B2_CDB_TCL_CMD_U2B2_READ_RE_NETLIST)
    U2B2_TCL_INTERFACE* tcl = U2B2_TCL_INTERFACE::get_instance();
    if (!tcl) return fail(interp, MSG_NO_INTERFACE);
    if (!tcl->get_atom_netlist()) return fail(interp, "Call u2b2_read_atom_netlist first");
    // The design's routing netlist is read once: a netlistscript design keeps
    // it while it is bound again (u2b2_uninitialize does not take it away).
    if (tcl->get_re_netlist() && tcl->get_re_netlist()->has_nodes())
        return fail(interp, "The design has its routing netlist already: read the atom netlist again with "
                            "::vornexa::atoms::read_atom_netlist and bind it with u2b2_read_atom_netlist before "
                            "reading another (Could not read the RE netlist: the routing netlist already has nodes)");
    const char* file = args.get_one_arg_pos_option(U2B2_CDB_AUTO_ARGUMENT_FILENAME);
    // Only a regular file is read (a FIFO or a device would block or never end).
    const std::string refusal = fio_read_refusal(FIO_PATH(file ? file : ""));
    if (!refusal.empty())
        return fail(interp, "Could not read the RE netlist: " + ktcl_echo_text(file ? file : "") + ": " + refusal,
                    KTCL_ERR_FILE);
    std::string error;
    if (!u2b2_read_re_netlist(file, tcl->get_atom_netlist(), tcl->get_re_netlist(), &error))
        return fail(interp, "Could not read the RE netlist: " + ktcl_echo_text(error), KTCL_ERR_FORMAT);
    return set_int(interp, 1);
}

int u2b2_cdb_tcl_u2b2_write_re_netlist(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CDB_TCL_OPEN(U2B2_CDB_TCL_CMD_U2B2_WRITE_RE_NETLIST)
    U2B2_TCL_INTERFACE* tcl = U2B2_TCL_INTERFACE::get_instance();
    if (!tcl) return fail(interp, MSG_NO_INTERFACE);
    if (!tcl->get_re_netlist()) return fail(interp, "Must call u2b2_load_post_fit_db first");
    const char* file = args.get_one_arg_pos_option(U2B2_CDB_AUTO_ARGUMENT_FILENAME);
    std::string error;
    if (!u2b2_write_re_netlist(file, tcl->get_chip_db_entry(), &error))
        return fail(interp, "Could not write the RE netlist: " + ktcl_echo_text(error), KTCL_ERR_FILE);
    return set_int(interp, 1);
}

int u2b2_cdb_tcl_u2b2_set_location(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CDB_TCL_OPEN(U2B2_CDB_TCL_CMD_U2B2_SET_LOCATION)
    const DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    if (!device) return fail(interp, "Device is not loaded");
    const DEV_BASIC_INFO* basic = device->get_basic_info();
    if (!basic) return fail(interp, "Could not get part info");
    const DLOC_TRANSLATOR* translator = dloc_get_translator(basic->get_part_enum());
    VX_ASSERT_TEXT(translator != nullptr, "translator != NULL");
    const char* location = args.get_one_arg_pos_option(U2B2_CDB_AUTO_ARGUMENT_LOCATION);
    DEV_ELEMENT_ENUM element = DEV_ELEMENT_INVALID;
    unsigned gid = 0;
    if (!translator->get_location_from_name(location ? location : "", &element, &gid)) return set_int(interp, 0);
    U2B2_TCL_INTERFACE* tcl = U2B2_TCL_INTERFACE::get_instance();
    if (!tcl) return fail(interp, MSG_NO_INTERFACE);
    if (!tcl->get_atom_netlist()) return fail(interp, "Call u2b2_read_atom_netlist first");
    const unsigned atom_id = args.get_uint_arg_option(U2B2_CDB_AUTO_ARGUMENT_ATOM_ID, nullptr);
    CDB_ATOM_NODE* atom = tcl->get_atom_node(atom_id);
    if (!atom) return set_int(interp, 0);
    atom->set_location(element, gid);
    return set_int(interp, 1);
}

int u2b2_cdb_tcl_u2b2_atom_netlist_proxy_test(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CDB_TCL_OPEN(U2B2_CDB_TCL_CMD_U2B2_ATOM_NETLIST_PROXY_TEST)
    if (U2B2_TCL_INTERFACE::get_instance()) return fail(interp, MSG_INTERFACE_EXISTS);
    U2B2_TCL_INTERFACE* tcl = U2B2_TCL_INTERFACE::create_instance(nullptr);
    bool loaded = false;
    int rc = TCL_ERROR;
    try {
        rc = run_post_fit_load(interp, "u2b2_atom_netlist_proxy_test", &loaded);
    } catch (const ERR_MSG_EXCEPTION&) {
        // The test made the interface object: a failed load leaves none, as before the command.
        U2B2_TCL_INTERFACE::destroy_instance();
        throw;
    }
    if (rc != TCL_OK) {
        U2B2_TCL_INTERFACE::destroy_instance();
        return rc;
    }
    std::unique_ptr<U2B2_NETLIST::ATOM_NETLIST_PROTOTYPE> prototype(
        new U2B2_NETLIST::ATOM_NETLIST_PROTOTYPE(tcl->get_chip_db_entry(), 1));
    std::string ids;
    U2B2_NETLIST::NODE_ITERATOR_PTR it = prototype->node_begin();
    U2B2_NETLIST::NODE_ITERATOR_PTR end = prototype->node_end();
    for (; it->not_equal(*end); it->next()) {
        U2B2_NETLIST::NODE_PTR node = it->get();
        if (node.get()) ids += std::to_string(node->get_id());
    }
    // Through the interpreter's own channel, so that it stays in order with the script's output.
    if (Tcl_Channel out = Tcl_GetStdChannel(TCL_STDOUT)) {
        Tcl_WriteChars(out, ids.data(), static_cast<int>(ids.size()));
        Tcl_Flush(out);
    }
    return set_int(interp, 1);
}

int u2b2_cdb_tcl_get_port_mapping(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CDB_TCL_OPEN(U2B2_CDB_TCL_CMD_GET_PORT_MAPPING)
    const DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    if (!bundle) return fail(interp, MSG_NO_BUNDLE);
    const DBCM_DEVICE* device = bundle->get_device();
    U2B2_PORT_MAP_DB* db = bundle->get_port_map_db();
    if (!db) return fail(interp, "No port map");
    U2B2_PORT_MAP_TYPE_ENUM type;
    if (args.get_no_arg_option(U2B2_CDB_AUTO_ARGUMENT_TIMING))
        type = TIMING;
    else if (args.get_no_arg_option(U2B2_CDB_AUTO_ARGUMENT_TOP_LEVEL))
        type = TOP_LEVEL;
    else
        return fail(interp, "Must specify timing or top-level map", KTCL_ERR_USAGE);
    const char* port = args.get_one_arg_option(U2B2_CDB_AUTO_ARGUMENT_PORT);
    const BCM_SYMBOL symbol = port_symbol_of(port ? port : "");
    if (symbol.is_null())
        return fail(interp,
                    "Port name " + ktcl_echo_text(port ? port : "") +
                        " is not a REGISTER, ITERM or OTERM port (ITERM::<type>, OTERM::<type>, REGISTER::<name>)",
                    KTCL_ERR_USAGE);
    const U2B2_LOGICAL_PORT logical(args.get_uint_arg_option(U2B2_CDB_AUTO_ARGUMENT_ATOM_ID, nullptr), symbol,
                                    args.get_uint_arg_option(U2B2_CDB_AUTO_ARGUMENT_OFFSET, nullptr));
    const std::vector<VGL::UID32>& ids = db->get(logical, type);
    if (ids.empty()) return set_int(interp, 0);
    Tcl_SetObjResult(interp, make_port_name_list(device, ids));
    return TCL_OK;
}

int u2b2_cdb_tcl_get_all_port_mappings(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CDB_TCL_OPEN(U2B2_CDB_TCL_CMD_GET_ALL_PORT_MAPPINGS)
    const DBCM_BUNDLE* bundle = nullptr;
    if (const char* missing = missing_for_queries(&bundle)) return fail(interp, missing);
    const DBCM_DEVICE* device = bundle->get_device();
    const U2B2_PORT_MAP_DB* db = bundle->get_port_map_db();
    const bool timing = args.get_no_arg_option(U2B2_CDB_AUTO_ARGUMENT_TIMING);
    if (!timing && !args.get_no_arg_option(U2B2_CDB_AUTO_ARGUMENT_TOP_LEVEL))
        return fail(interp, "Must specify timing or top-level map", KTCL_ERR_USAGE);
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (auto it = timing ? db->begin_timing_port_map() : db->begin_top_level_port_map(); !it.is_end(); ++it)
        if (Tcl_Obj* names = make_port_name_list(device, it.value())) Tcl_ListObjAppendElement(nullptr, list, names);
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

int u2b2_cdb_tcl_run_port_map_check(ClientData, Tcl_Interp* interp, int argc, const char** argv) {
    U2B2_CDB_TCL_OPEN(U2B2_CDB_TCL_CMD_RUN_PORT_MAP_CHECK)
    const DBCM_BUNDLE* bundle = nullptr;
    if (const char* missing = missing_for_queries(&bundle)) return fail(interp, missing);
    const bool timing = args.get_no_arg_option(U2B2_CDB_AUTO_ARGUMENT_TIMING);
    const bool top_level = args.get_no_arg_option(U2B2_CDB_AUTO_ARGUMENT_TOP_LEVEL);
    if (timing == top_level) return fail(interp, "Must specify either timing or top_level", KTCL_ERR_USAGE);
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    {
        U2B2_PORT_MAP_COVERAGE_CHECK_OP check(bundle);
        if (top_level) {
            u2b2_netlist_debug("Running top-level port map check");
            check.work(TOP_LEVEL);
        } else {
            u2b2_netlist_debug("Running timing port map check");
            check.work(TIMING);
        }
        for (auto it = check.begin(); !it.is_end(); ++it) {
            Tcl_Obj* counts[2] = {Tcl_NewIntObj(static_cast<int>(it.value().first)),
                                  Tcl_NewIntObj(static_cast<int>(it.value().second))};
            Tcl_Obj* row[2] = {Tcl_NewStringObj(it.key().cname(), -1), Tcl_NewListObj(2, counts)};
            Tcl_ListObjAppendElement(nullptr, list, Tcl_NewListObj(2, row));
        }
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}
