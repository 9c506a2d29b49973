// ::vornexa::u2b2_cdb in a C++ host over a test device: the commands' texts
// in each state of the interface object, binding a netlist, moving an atom,
// the post-fit load with its refusals, the proxy test's output, the
// routing-netlist files and the port-map queries with their results.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "blockgraphs.h"
#include "dbcm_db.h"
#include "diagpost.h"
#include "flowfacade.h"
#include "hdb_action_point.h"
#include "netlistscript.h"
#include "projectctl.h"
#include "routingnetlist.h"
#include "scriptbind.h"
#include "u2b2_blc_walker.h"
#include "u2b2_cdb_tcl_args_auto.h"
#include "u2b2_cdb_tcl_impl.h"
#include "u2b2_logical_port.h"
#include "u2b2_mapping_test_support.h"
#include "vx_test_support.h"

namespace {

using u2test::MAP_ENV;

// Returns the interpreter's result whatever the return code, so a failing script yields its error
// message. The text is copied into a std::string because Tcl replaces its own result buffer at the
// next evaluation. A null rc means the caller does not care whether the script failed.
std::string eval(Tcl_Interp* interp, const std::string& script, int* rc = nullptr) {
    // The length -1 makes Tcl measure the script itself, and the global flag runs it in the global
    // namespace, where the fixture imports the commands.
    const int code = Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
    if (rc) *rc = code;
    return Tcl_GetStringResult(interp);
}

// For scripts that must succeed. The check is non-fatal: on a failure the error text is still
// returned, so the caller's own comparison then shows what came back instead.
std::string ok(Tcl_Interp* interp, const std::string& script) {
    int rc = 0;
    const std::string result = eval(interp, script, &rc);
    EXPECT_EQ(TCL_OK, rc) << script << ": " << result;
    return result;
}

// The counterpart of ok() for scripts that must fail. It returns the message for the caller to
// compare. A command that answers "0" with TCL_OK does not count as failing here.
std::string error(Tcl_Interp* interp, const std::string& script) {
    int rc = 0;
    const std::string result = eval(interp, script, &rc);
    EXPECT_EQ(TCL_ERROR, rc) << script << ": " << result;
    return result;
}

// A host interpreter with the package, the test device current, and a
// working directory of its own (the project database is "db" there).
class U2b2CdbTcl : public testing::Test {
protected:
    // The ASSERTs are fatal, so without the working directory or the interpreter the test body
    // does not run. The import must follow the load, because a namespace import picks up just the
    // commands that exist at that moment.
    void SetUp() override {
        ASSERT_TRUE(m_dir.entered());
        interp = ktcl_create_interpreter();
        ASSERT_NE(nullptr, interp);
        // An empty file name tells Tcl to look for a package linked into the program, so no shared
        // library is opened.
        ok(interp, "load {} U2b2_cdb");
        ok(interp, "namespace import ::vornexa::u2b2_cdb::*");
    }
    void TearDown() override {
        // The interface object is a singleton that outlives the fixture. One left behind would
        // make the next test's create_instance stop with "s_instance == NULL". The call also runs
        // after tests that made no object, so it has to accept that state.
        U2B2_TCL_INTERFACE::destroy_instance();
    }
    // Atoms 3 and 12 placed in the two LABs, atom 5 unplaced (node-list order 3, 12, 5).
    void make_design() {
        env.lcell(3, true, 1, 0, 1);
        env.lcell(12, true, 2, 0, 1);
        env.lcell(5);
        // Joins the first node of the list to the second, so it depends on the order 3, 12 set up
        // above. The sink's input port type 13 is the one the port-map test fetches and names
        // ITERM::DATAB in its scripts.
        MAP_ENV::connect(env.netlist->begin_node_list().operator*(), 3, *(++env.netlist->begin_node_list()), 13);
    }
    // Declared first, so it is entered before the other members are made and left after they are
    // destroyed. Relative names such as f.rcf resolve inside it.
    u2test::WORKING_DIR m_dir{"u2b2_cdb_tcl"};
    MAP_ENV env;
    Tcl_Interp* interp = nullptr;
};

TEST_F(U2b2CdbTcl, WithoutInterfaceObjectEveryCommandSaysSo) {
    // No f.rcf is ever made here, and yet the message is about initialization: the interface
    // object is tested before a file is opened. The set_location script uses a well-formed place
    // name, so that it gets as far as that test.
    for (const char* script : {"u2b2_load_post_fit_db", "u2b2_read_atom_netlist", "u2b2_read_re_netlist f.rcf",
                               "u2b2_write_re_netlist f.rcf", "u2b2_set_location -atom_id 3 LE_COMB_X1_Y0_N1"})
        EXPECT_EQ("Must call u2b2_initialize first", error(interp, script)) << script;
    // An unknown place is an ordinary "0" result, not a Tcl error, and it is reported even though
    // there is no interface object.
    EXPECT_EQ("0", ok(interp, "u2b2_set_location -atom_id 3 NO_SUCH_PLACE")) << "the name is tested first";
}

TEST_F(U2b2CdbTcl, InterfaceObjectWithoutEntry) {
    // A null entry gives an object that exists but has nothing bound, the state between
    // u2b2_initialize and a first binding.
    U2B2_TCL_INTERFACE::create_instance(nullptr);
    EXPECT_EQ("Call u2b2_read_atom_netlist first", error(interp, "u2b2_read_re_netlist f.rcf"));
    EXPECT_EQ("Must call u2b2_load_post_fit_db first", error(interp, "u2b2_write_re_netlist f.rcf"));
    EXPECT_EQ("Call u2b2_read_atom_netlist first", error(interp, "u2b2_set_location -atom_id 3 LE_COMB_X1_Y0_N1"));
    // This answer needs netlistscript to hold no entry. Tests that register one therefore set it
    // back to null at their end.
    EXPECT_EQ("Call ::vornexa::atoms::read_atom_netlist first", error(interp, "u2b2_read_atom_netlist"));
    // The refused commands leave the object as it was, still without an entry.
    EXPECT_EQ(nullptr, U2B2_TCL_INTERFACE::get_instance()->get_chip_db_entry());
}

TEST_F(U2b2CdbTcl, BindingANetlistKeepsTheBundleAndMovesAtoms) {
    make_design();
    // The fixture gives up ownership here, so env.entry is null from now on and the test has to
    // use the raw pointer.
    CDB_CHIP_DB_ENTRY* entry = env.entry.release();
    entry->set_device_name("CDX_01_FBGA1152_C2");
    // u2b2_read_atom_netlist takes no argument. It finds the netlist through this registration, so
    // it has to be made before the command runs.
    ctcl_set_tcl_atom_netlist_chip_db_entry(entry);
    U2B2_TCL_INTERFACE::create_instance(nullptr);
    // Taken before the binding, so that the pointer comparison below can tell a kept bundle from a
    // replaced one.
    DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    EXPECT_EQ("1", ok(interp, "u2b2_read_atom_netlist"));
    EXPECT_EQ(entry, U2B2_TCL_INTERFACE::get_instance()->get_chip_db_entry());
    EXPECT_EQ(bundle, DBCM_BUNDLE_SINGLETON::get_bundle()) << "an existing bundle stays";
    EXPECT_EQ("1", ok(interp, "u2b2_read_atom_netlist")) << "the same entry again";
    EXPECT_EQ(entry, U2B2_TCL_INTERFACE::get_instance()->get_chip_db_entry());
    // The place is valid but the atom is not in the design; as with an unknown place, the answer
    // is "0" with TCL_OK.
    EXPECT_EQ("0", ok(interp, "u2b2_set_location -atom_id 7 LE_COMB_X2_Y0_N2")) << "no atom 7";
    // The option may be shortened to -a as long as it stays unique. Atom 5 starts out unplaced, so
    // this gives it a first location.
    EXPECT_EQ("1", ok(interp, "u2b2_set_location -a 5 LE_COMB_X2_Y0_N2"));
    CDB_ATOM_NODE* moved = U2B2_TCL_INTERFACE::get_instance()->get_atom_node(5);
    // The X, Y and N parts of the place name are the three arguments of env.gid: LE_COMB_X2_Y0_N2
    // becomes gid(2, 0, 2).
    EXPECT_EQ(env.gid(2, 0, 2), moved->get_location_index());
    EXPECT_EQ(DEV_ELEMENT_LE_COMB, moved->get_element_type());
    EXPECT_EQ("0", ok(interp, "u2b2_set_location -atom_id 5 LE_COMB_X9_Y9_N0")) << "no such place";
    // The failed move left the location from the successful one; a bad name does not unplace the
    // atom.
    EXPECT_EQ(env.gid(2, 0, 2), moved->get_location_index());
    // Entries belong to netlistscript: the interface object frees none.
    ctcl_set_tcl_atom_netlist_chip_db_entry(nullptr);
}

// The interface object's states reached in every order of three steps drawn
// from: make it (as u2b2_initialize does), bind the Tcl atom netlist, delete
// it (as u2b2_uninitialize does). After each step every command that needs
// the object answers for the state it is in.
TEST_F(U2b2CdbTcl, StateTableInEveryOrder) {
    make_design();
    CDB_CHIP_DB_ENTRY* entry = env.entry.release();
    entry->set_device_name("CDX_01_FBGA1152_C2");
    // In the bound state u2b2_write_re_netlist is expected to answer "1", so the entry carries an
    // RE netlist, empty here.
    entry->set_re_netlist(new CDB_RE_NETLIST());
    ctcl_set_tcl_atom_netlist_chip_db_entry(entry);
    enum STEP { MAKE, BIND, DELETE };
    // Three steps with three choices give 3 * 3 * 3 = 27 orders. The number is read in base 3,
    // lowest digit first: order 5 has 5 % 3 = 2, 5 / 3 % 3 = 1 and 5 / 9 = 0, which is DELETE,
    // BIND, MAKE.
    for (int order = 0; order < 27; ++order) {
        // Starts each order from the unmade state, whatever the order before it left behind.
        U2B2_TCL_INTERFACE::destroy_instance();
        // The expected state, kept beside the real one. bound is set only while made is true and
        // is cleared together with it, so bound implies made.
        bool made = false, bound = false;
        const STEP steps[3] = {STEP(order % 3), STEP(order / 3 % 3), STEP(order / 9)};
        for (STEP step : steps) {
            const std::string at = "order " + std::to_string(order) + " step " + std::to_string(step);
            if (step == MAKE) {
                // A second MAKE must raise the internal error without harming the existing object.
                // The netlist bound to it stays bound, which is why this branch does not touch
                // bound.
                const std::string e = devtest::internal_error_of([] { U2B2_TCL_INTERFACE::create_instance(nullptr); });
                // made still holds the state before this step. For MAKE, MAKE the first step
                // expects no error text and the second expects the failed condition.
                EXPECT_EQ(made ? "s_instance == NULL" : "", e) << at;
                made = true;
            } else if (step == BIND) {
                if (made) {
                    EXPECT_EQ("1", ok(interp, "u2b2_read_atom_netlist")) << at;
                    bound = true;
                } else {
                    // A refused BIND leaves no trace for later. Order 1 is BIND, MAKE, MAKE: after
                    // its second step the object exists but is unbound, although the Tcl netlist
                    // was registered all along.
                    EXPECT_EQ("Must call u2b2_initialize first", error(interp, "u2b2_read_atom_netlist")) << at;
                }
            } else {
                // Also reached with no object made, as in order 26, which is three deletes.
                U2B2_TCL_INTERFACE::destroy_instance();
                made = bound = false;
            }
            const std::string none = "Must call u2b2_initialize first";
            // Plain eval is used because the return code differs by state: an error while unmade
            // or unbound, a normal result once bound. The text alone tells the states apart.
            EXPECT_EQ(!made ? none : bound ? "1" : "Must call u2b2_load_post_fit_db first",
                      eval(interp, "u2b2_write_re_netlist state.rcf")) << at;
            // Atom 99 is not in the design, so even the bound state answers "0" and moves nothing.
            // The design stays the same through all 27 orders.
            EXPECT_EQ(!made ? none : bound ? "0" : "Call u2b2_read_atom_netlist first",
                      eval(interp, "u2b2_set_location -atom_id 99 LE_COMB_X1_Y0_N1")) << at;
            // get_instance returns null while no object is made, so the entry is asked for only
            // when made is true.
            EXPECT_EQ(bound ? entry : nullptr,
                      made ? U2B2_TCL_INTERFACE::get_instance()->get_chip_db_entry() : nullptr) << at;
        }
    }
    // The registration lives outside the fixture and has to be cleared by hand, or a later test
    // would find this entry.
    ctcl_set_tcl_atom_netlist_chip_db_entry(nullptr);
}

TEST_F(U2b2CdbTcl, ArgumentsPrefixesAndUnsignedValues) {
    U2B2_TCL_INTERFACE::create_instance(nullptr);
    struct CASE {
        const char* script;
        bool fails;
    };
    // Help answers at once; "l" is long_help for u2b2_set_location (location is positional).
    EXPECT_EQ("", ok(interp, "u2b2_set_location -l"));
    // The required -atom_id, -offset and -port are missing, yet this succeeds: help is answered
    // before required arguments are tested.
    EXPECT_EQ("", ok(interp, "get_port_mapping -he"));
    // Covers a negative and a non-numeric atom id, missing options and positionals, the prefix -t
    // that fits both -timing and -top_level, and a surplus argument. Only the presence of a
    // message is tested, not its wording.
    for (const char* bad : {"u2b2_set_location -atom_id -1 LE_COMB_X1_Y0_N1", "u2b2_set_location -atom_id abc X",
                            "u2b2_set_location LE_COMB_X1_Y0_N1", "u2b2_set_location -atom_id 3",
                            "u2b2_read_re_netlist", "u2b2_write_re_netlist", "get_port_mapping -t -atom_id 1 -offset 0 -port ITERM::DATAB",
                            "get_port_mapping -offset 0 -port ITERM::DATAB -timing", "u2b2_load_post_fit_db extra"})
        EXPECT_NE("", error(interp, bad)) << bad;
    // A prefix counts when exactly one option of the command begins with it. "ti" leaves just
    // timing, while "t" in the next check also fits top_level and gives 0, the answer for no
    // argument.
    EXPECT_EQ(U2B2_CDB_AUTO_ARGUMENT_TIMING, u2b2_cdb_auto_argument_enum_of_command(U2B2_CDB_TCL_CMD_GET_PORT_MAPPING, "ti"));
    EXPECT_EQ(0, u2b2_cdb_auto_argument_enum_of_command(U2B2_CDB_TCL_CMD_GET_PORT_MAPPING, "t"));
    EXPECT_EQ(U2B2_CDB_AUTO_ARGUMENT_TOP_LEVEL,
              u2b2_cdb_auto_argument_enum_of_command(U2B2_CDB_TCL_CMD_RUN_PORT_MAP_CHECK, "top_leve"));
    // One letter is enough here, because no other option of get_port_mapping competes for "o" or,
    // below, for "p".
    EXPECT_EQ(U2B2_CDB_AUTO_ARGUMENT_OFFSET, u2b2_cdb_auto_argument_enum_of_command(U2B2_CDB_TCL_CMD_GET_PORT_MAPPING, "o"));
    EXPECT_EQ(U2B2_CDB_AUTO_ARGUMENT_PORT, u2b2_cdb_auto_argument_enum_of_command(U2B2_CDB_TCL_CMD_GET_PORT_MAPPING, "p"));
    EXPECT_EQ(U2B2_CDB_AUTO_ARGUMENT_LONG_HELP, u2b2_cdb_auto_argument_enum_of_command(U2B2_CDB_TCL_CMD_U2B2_SET_LOCATION, "l"));
    EXPECT_EQ(11, u2b2_cdb_auto_argument_enum_by_name(""));
    // An unknown name gives 0 rather than an internal error. The opposite direction is stricter:
    // the number 10 still has a name, but 11 raises an error.
    EXPECT_EQ(0, u2b2_cdb_auto_argument_enum_by_name("nosuch"));
    EXPECT_EQ(std::string("top_level"), u2b2_cdb_auto_argument_enum_to_name(10));
    EXPECT_EQ(devtest::internal_error_of([] { u2b2_cdb_auto_argument_enum_to_name(11); }),
              "The calling function has passed an illegal U2B2_CDB_AUTO_ARGUMENT_ENUM");
}

TEST_F(U2b2CdbTcl, PortMapQueriesOverTheBundle) {
    make_design();
    const VGL::UID32 datab = env.lab_port(2, "datab");
    const VGL::UID32 ena = env.lab_port(2, "ena");
    // The second node of the list is atom 12, the one placed in the LAB at X2.
    CDB_ATOM_NODE* sink = *(++env.netlist->begin_node_list());
    // Input type 13 at offset 0 is the port the scripts below call ITERM::DATAB with -offset 0.
    // Script and map meet only if both name the same atom, type and offset.
    const U2B2_LOGICAL_PORT port(sink->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(13), 0));
    // The top-level map gets two device ports for this logical port and the timing map gets one,
    // so an answer shows which map was read.
    env.port_map_db.map(port, datab, TOP_LEVEL);
    env.port_map_db.map(port, ena, TOP_LEVEL);
    env.port_map_db.map(port, datab, TIMING);
    EXPECT_EQ("LAB_X2_Y0/datab LAB_X2_Y0/ena",
              ok(interp, "get_port_mapping -atom_id 12 -offset 0 -port ITERM::DATAB -top_level"));
    EXPECT_EQ("LAB_X2_Y0/datab", ok(interp, "get_port_mapping -atom_id 12 -offset 0 -port ITERM::DATAB -top -timing"))
        << "both flags: the timing map";
    // A port without a mapping is a normal "0" result. The errors below are kept for arguments
    // that make no sense.
    EXPECT_EQ("0", ok(interp, "get_port_mapping -atom_id 12 -offset 1 -port ITERM::DATAB -top_level"));
    EXPECT_EQ("Must specify timing or top-level map", error(interp, "get_port_mapping -atom_id 12 -offset 0 -port ITERM::DATAB"));
    EXPECT_NE(std::string::npos, error(interp, "get_port_mapping -atom_id 12 -offset 0 -port DATAB -timing")
                                     .find("is not a REGISTER, ITERM or OTERM port"));
    // The result is a list with one element per logical port, and that element is itself a list of
    // device ports. The braces keep the two names of the single mapped port together.
    EXPECT_EQ("{LAB_X2_Y0/datab LAB_X2_Y0/ena}", ok(interp, "get_all_port_mappings -top_level"));
    EXPECT_EQ("Must specify timing or top-level map", error(interp, "get_all_port_mappings"));
    EXPECT_EQ("Must specify either timing or top_level", error(interp, "run_port_map_check"));
    // Unlike get_port_mapping, which takes the timing map when both flags are given, the check
    // insists on exactly one of them.
    EXPECT_EQ("Must specify either timing or top_level", error(interp, "run_port_map_check -timing -top_level"));
    // make_design leaves atom 5 unplaced, so it gets a location in the manager before the check
    // runs.
    U2B2_CFG_DB_MANAGER::get_instance()->set_location(5, GEN_COORD(1, 0, 0, 0));
    const std::string counts = ok(interp, "run_port_map_check -top_level");
    // A search rather than a full comparison, so entries for other block types do not matter to
    // this test.
    EXPECT_NE(std::string::npos, counts.find("{la_lab {1 2}}")) << counts;
    // Every script in the loop below carries a valid flag, so the message about a missing flag
    // cannot be what answers.
    DBCM_BUNDLE_SINGLETON::destroy_instance();
    for (const char* script : {"get_port_mapping -atom_id 1 -offset 0 -port ITERM::DATAB -timing",
                               "get_all_port_mappings -timing", "run_port_map_check -timing"})
        EXPECT_EQ("No bundle: bind a design with u2b2_load_post_fit_db or u2b2_read_atom_netlist first",
                  error(interp, script))
            << script;
    // A bundle with a device and a netlist but no port map. The next bundle has the map and lacks
    // the device. Each missing piece has its own message.
    DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(env.chip, env.netlist, nullptr));
    EXPECT_EQ("No port map", error(interp, "get_all_port_mappings -timing"));
    // The singleton refuses a second bundle, so the first has to go before its replacement is
    // created.
    DBCM_BUNDLE_SINGLETON::destroy_instance();
    DBCM_BUNDLE_SINGLETON::create_instance(new DBCM_BUNDLE(nullptr, env.netlist, &env.port_map_db));
    EXPECT_EQ("No device", error(interp, "run_port_map_check -timing"));
}

// The compilation's data as the post-fit load finds it: the current project
// "fdi_build" of revision "rev", its action point with the chip entries, the
// port-map archive of the revision.
class PostFit : public U2b2CdbTcl {
protected:
    void SetUp() override {
        // The base comes first: it enters the working directory, in which "./db" below is
        // resolved, and makes the interpreter.
        U2b2CdbTcl::SetUp();
        auto project = std::make_shared<PJC_PROJECT>("fdi_build");
        project->set_active_revision(std::make_shared<PJC_REVISION>("rev"));
        PJC_PROJECT::set_current_project(project);
        // Repeats the project and revision names used above. The fixture owns the action point;
        // the facade below gets the raw pointer and is gone when SetUp returns.
        action_point.reset(HDB_CMP_ACTION_PT_INSTANCE::create("fdi_build", "fdi_build", "UNKNOWN", "rev"));
        CMP_FACADE facade(".", "./db", "fdi_build");
        facade.set_cmp_action_point_instance(action_point.get(), 0);
        entries.reset(new CDB_DB_ENTRIES(action_point.get()));
        // Puts the test entry at index 0, the chip the load looks for. env.entry keeps ownership,
        // since get() hands out a plain pointer.
        entries->set_chip_db_entry(0, env.entry.get());
        env.entry->set_part_enum(static_cast<DEV_PART_ENUM>(4829));
        CDB_CMP_ENTRY::set_db_entries(action_point.get(), entries.get());
        // An empty map is enough: the load needs an archive it can read, not mappings in it.
        U2B2_PORT_MAP_DB archived;
        U2B2_PORT_MAP_DB::write_to_pdb(&archived);
        // The load refuses to run while a bundle exists, so the one already there is removed.
        DBCM_BUNDLE_SINGLETON::destroy_instance();
    }
    void TearDown() override {
        // The registrations are static and outlive the test. They are cleared while the action
        // point is still alive, because the members are destroyed only after TearDown.
        CDB_CMP_ENTRY::set_db_entries(action_point.get(), nullptr);
        PJC_PROJECT::set_current_project(nullptr);
        U2b2CdbTcl::TearDown();
    }
    std::unique_ptr<HDB_CMP_ACTION_PT_INSTANCE> action_point;
    // Built from the action point and declared after it, so it is destroyed before it.
    std::unique_ptr<CDB_DB_ENTRIES> entries;
};

TEST_F(PostFit, BindsTheCompilationOnceAndTheProxyTestPrintsTheIds) {
    make_design();
    U2B2_TCL_INTERFACE::create_instance(nullptr);
    EXPECT_EQ("1", ok(interp, "u2b2_load_post_fit_db"));
    EXPECT_EQ(env.entry.get(), U2B2_TCL_INTERFACE::get_instance()->get_chip_db_entry());
    // SetUp removed the earlier bundle, so whatever is found here was made by the load.
    DBCM_BUNDLE* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    ASSERT_NE(nullptr, bundle);
    EXPECT_EQ(env.chip, bundle->get_chip());
    EXPECT_EQ(env.netlist, bundle->get_atom_netlist());
    EXPECT_NE(nullptr, bundle->get_port_map_db());
    EXPECT_NE(nullptr, bundle->get_blc_walker());
    // A second load is refused before it changes anything.
    EXPECT_EQ("A design is bound already and a process holds one: start a new process to load the post-fit database "
              "(Cannot create second DBCM_BUNDLE_SINGLETON)",
              error(interp, "u2b2_load_post_fit_db"));
    // Besides the message the command sets errorCode, which a script can test without parsing
    // text. Reading the variable succeeds and leaves its value alone.
    EXPECT_EQ("VORNEXA U2B2_CDB STATE", ok(interp, "set ::errorCode"));
    EXPECT_EQ(bundle, DBCM_BUNDLE_SINGLETON::get_bundle());
    // The bundle does not free its port map and walker, so the test must. Both pointers are
    // fetched first because the bundle cannot be asked once it is destroyed.
    U2B2_PORT_MAP_DB* db = bundle->get_port_map_db();
    U2B2_BLC_WALKER* walker = bundle->get_blc_walker();
    DBCM_BUNDLE_SINGLETON::destroy_instance();
    delete db;
    delete walker;

    // With the object and the bundle both gone, the proxy test has to make its own interface
    // object and run the load itself.
    U2B2_TCL_INTERFACE::destroy_instance();
    testing::internal::CaptureStdout();
    EXPECT_EQ("1", ok(interp, "u2b2_atom_netlist_proxy_test"));
    // Atom ids 3, 12 and 5 in node-list order, printed without separators. They go to standard
    // output, while the Tcl result is the separate "1".
    EXPECT_EQ("3125", testing::internal::GetCapturedStdout());
    // The proxy test leaves the bundle it loaded in place, so the same cleanup is needed a second
    // time.
    bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
    db = bundle->get_port_map_db();
    walker = bundle->get_blc_walker();
    DBCM_BUNDLE_SINGLETON::destroy_instance();
    delete db;
    delete walker;
}

TEST_F(PostFit, MissingPiecesAreTclErrorsThatLeaveTheStateAsBefore) {
    make_design();
    // No interface object: the proxy test makes one and takes it back when the load fails.
    PJC_PROJECT::set_current_project(nullptr);
    // The message names the command that was called and ends with the failed condition in
    // parentheses.
    EXPECT_EQ("No project is open: open one with ::vornexa::project::open_project NAME REVISION before "
              "u2b2_atom_netlist_proxy_test (project != NULL)",
              error(interp, "u2b2_atom_netlist_proxy_test"));
    EXPECT_EQ("VORNEXA U2B2_CDB STATE", ok(interp, "set ::errorCode"));
    EXPECT_EQ(nullptr, U2B2_TCL_INTERFACE::get_instance());
    // No layer-0 chip: the entry held before is kept.
    auto project = std::make_shared<PJC_PROJECT>("fdi_build");
    // A new project with the same names as in SetUp, so that the next load gets past the project
    // test and fails at the chip.
    project->set_active_revision(std::make_shared<PJC_REVISION>("rev"));
    PJC_PROJECT::set_current_project(project);
    U2B2_TCL_INTERFACE::create_instance(nullptr);
    // A fresh manager for the same revision holds no chip, which is what makes the next load fail.
    DBCM_DB_MANAGER::destroy_instance();
    DBCM_DB_MANAGER::create_instance("rev");
    EXPECT_EQ("ERROR: chip != NULL", error(interp, "u2b2_load_post_fit_db"));
    EXPECT_EQ(nullptr, U2B2_TCL_INTERFACE::get_instance()->get_chip_db_entry());
    // A failed load leaves no bundle behind. One left here would turn the next attempt into the
    // "bound already" refusal.
    EXPECT_EQ(nullptr, DBCM_BUNDLE_SINGLETON::get_bundle());
}

TEST_F(U2b2CdbTcl, RoutingNetlistFilesReadAndWriteBack) {
    make_design();
    // The raw pointer is kept to look at the netlist after the read. The entry receives it on the
    // next line and the test does not delete it.
    CDB_RE_NETLIST* re = new CDB_RE_NETLIST();
    env.entry->set_re_netlist(re);
    // Passing the entry at creation binds it directly, so u2b2_read_atom_netlist is not needed.
    U2B2_TCL_INTERFACE::create_instance(env.entry.get());
    // Two nodes, one plain and one with a type and a name. The name's space is written as %20 and
    // must come back in that form. Atom 12 on the last line exists in make_design.
    const std::string text =
        "vornexa-rcf 1\nnode 7\ninput DATAB 0\noutput\nnode 9 LE_COMB lut%20b\ninput DATAA 0\n"
        "connect 0 0 1 0\natom_iterm 12 DATAB 0 0 0\n";
    { std::ofstream("in.rcf") << text; }
    // The block around the output stream has ended, so the text is flushed and the file closed
    // before the command opens it.
    EXPECT_EQ("1", ok(interp, "u2b2_read_re_netlist in.rcf"));
    EXPECT_EQ(2u, re->size());
    EXPECT_EQ("1", ok(interp, "u2b2_write_re_netlist out.rcf"));
    std::ifstream in("out.rcf");
    std::stringstream back;
    back << in.rdbuf();
    // Compared as a whole, so the order of lines, the escapes and the final newline must all
    // survive the round trip.
    EXPECT_EQ(text, back.str());
    EXPECT_NE(std::string::npos, error(interp, "u2b2_read_re_netlist in.rcf").find("Could not read the RE netlist"))
        << "a netlist is read once";
    EXPECT_NE(std::string::npos,
              error(interp, "u2b2_write_re_netlist missing_dir/out.rcf").find("Could not write the RE netlist"));
    // The failed write creates neither the directory nor the file.
    EXPECT_FALSE(std::ifstream("missing_dir/out.rcf").good());
}

}  // namespace
